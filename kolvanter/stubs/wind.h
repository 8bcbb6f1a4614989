// Stand-ins of the wind-induced fatigue module's callbacks and version routine.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace zephran {
KV_CALLBACK(KWFCOM);
KV_CALLBACK(KWCLST);
KV_VERSION_ROUTINE(VERSION_22);
}  // namespace zephran
