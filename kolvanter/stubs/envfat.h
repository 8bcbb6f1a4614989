// The environment and fatigue library's display and print callbacks, which
// the program hands to the library for registration.  Their work is not in
// this program: each records its call and answers that the command is not
// available.  The display callback is also what the library's display
// replay calls.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace sealb {
KV_CALLBACK(EFCDIS);
KV_CALLBACK(EFCPRI);
}  // namespace sealb
