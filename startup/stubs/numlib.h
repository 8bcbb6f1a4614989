// Version routines of the numerical libraries.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "startup/stubs/record.h"

namespace numlb {
KV_VERSION_ROUTINE(VERSION_12);
}  // namespace numlb

namespace veklib {
KV_VERSION_ROUTINE(VERSION_13);
}  // namespace veklib

namespace sepro {
KV_VERSION_ROUTINE(VERSION_21);
}  // namespace sepro
