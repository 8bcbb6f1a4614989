// Routines of the data definitions and the results interface files that
// the program frame calls and whose work is not in this program: each
// records its call.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace velkor {
KV_VERSION_ROUTINE(VERSION_11);
// Closes the results interface files; the windup passes 0.
void CLOS73(int argument, int& status);
}  // namespace velkor
