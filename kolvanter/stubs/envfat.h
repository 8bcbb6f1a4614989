// The environment and fatigue library's callbacks, their registration and
// its version routine.  The library's work is not in this program: each
// routine records its call, and a callback answers that the command is not
// available.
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
