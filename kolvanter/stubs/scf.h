// Version routine of the parametric stress concentration factor library.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace tublib {
KV_VERSION_ROUTINE(VERSION_23);
}  // namespace tublib
