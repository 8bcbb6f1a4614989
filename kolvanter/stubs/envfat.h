// Stand-ins of the environment and fatigue library: its callbacks, their registration and its version routine.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace sealb {
KV_CALLBACK(EFCASS);
KV_CALLBACK(EFCCRE);
KV_CALLBACK(EFCDEL);
KV_CALLBACK(EFCDIS);
KV_CALLBACK(EFCPRI);
KV_CALLBACK(EFCLST);
KV_VERSION_ROUTINE(VERSION_4);
// Registers the library's callbacks by name.
void EFCBRG();
}  // namespace sealb
