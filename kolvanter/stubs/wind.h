// The wind-induced fatigue module's callbacks and version routine.  The
// module's work is not in this program: each routine records its call, and
// a callback answers that the command is not available.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace zephran {
KV_CALLBACK(KWFCOM);
KV_CALLBACK(KWCLST);
KV_VERSION_ROUTINE(VERSION_22);
}  // namespace zephran
