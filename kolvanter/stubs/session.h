// The results-file command callback, whose work is not in this program, and
// the application's menu description.  The callback records its call and
// answers that the command is not available.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace kolvanter {
KV_CALLBACK(KCRESF);
// The application's compiled-in menu description, one entry per line.
std::span<const char* const> MenuText();
}  // namespace kolvanter
