// Command callbacks of the graphic display of model and results.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace kolvanter {
KV_CALLBACK(KCDISP);
KV_CALLBACK(KCXMEM);
KV_CALLBACK(KCXJNT);
KV_CALLBACK(KCXBRA);
KV_CALLBACK(KCXCHO);
// Writes " Action: " and the action text to the output unit.
KV_CALLBACK(KCNONE);
}  // namespace kolvanter
