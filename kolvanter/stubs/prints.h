// Command callbacks of the print commands and report tables, whose work is
// not in this program.  Each records its call and answers that the command
// is not available.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace kolvanter {
// Sets up the print destination of a logical print device; not in this
// program: records the call and returns status 0.
void PRTOPN(std::string_view device, int& status);
}  // namespace kolvanter
