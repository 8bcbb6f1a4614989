// Stand-ins of the model database, set and settings libraries that the program frame calls.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "startup/stubs/record.h"

namespace ds {
KV_CALLBACK(DACSET);
KV_VERSION_ROUTINE(VERSION_7);
KV_VERSION_ROUTINE(VERSION_16);
KV_VERSION_ROUTINE(VERSION_18);
// Closes a model database file; the windup passes file 0, disposition 0.
void DSDBFS(int file, int disposition, int& status);
// Registers the settings-dialog callback DACSET.
void DARGCB();
}  // namespace ds
