// Command callbacks of analysis control, selection and definition, whose
// work is not in this program.  Each records its call and answers that the
// command is not available.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace kolvanter {
// Writes the frame modeller's journal when its switch is on; not in this
// program: records the call and returns status 0.
void KV2TX(int& status);
}  // namespace kolvanter
