// The environment and fatigue library's command callbacks, whose work is
// not in this program: each records its call and answers that the command
// is not available.  The program hands them to the library, which
// registers them.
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
}  // namespace sealb
