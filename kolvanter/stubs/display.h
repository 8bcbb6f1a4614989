// Command callbacks of the graphic display of model and results, whose work
// is not in this program.  Each records its call and answers that the
// command is not available; KCNONE echoes its action.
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
