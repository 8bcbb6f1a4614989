// Stand-in of the set library's version routine, which the program frame
// registers.  The set library replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "startup/stubs/record.h"

namespace ds {
KV_VERSION_ROUTINE(VERSION_16);
}  // namespace ds
