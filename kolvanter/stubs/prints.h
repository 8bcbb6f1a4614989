// Command callbacks of the print commands and report tables.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace kolvanter {
KV_CALLBACK(KCPMTO);
KV_CALLBACK(KCPRIM);
KV_CALLBACK(KCPRIR);
KV_CALLBACK(KCPRIU);
KV_CALLBACK(KCPRIW);
}  // namespace kolvanter
