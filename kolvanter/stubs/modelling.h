// Command callbacks of the modelling and fatigue-data commands, whose work
// is not in this program.  Each records its call and answers that the
// command is not available.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace kolvanter {
}  // namespace kolvanter
