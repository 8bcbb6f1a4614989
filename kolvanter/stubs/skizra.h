// Stand-ins of the drawing library's view-control callback, its registration and its version routine.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace skizra {
KV_CALLBACK(SZVIEW);
KV_VERSION_ROUTINE(VERSION_3);
// Registers the view-control callback SZVIEW.
void SZCBRG();
}  // namespace skizra
