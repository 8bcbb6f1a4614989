// The environment and fatigue library's display callback, which the
// program hands to the library for registration.  Its work is not in this
// program: it records its call and answers that the command is not
// available.  It is also what the library's display replay calls.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace sealb {
KV_CALLBACK(EFCDIS);
}  // namespace sealb
