// Session command callbacks (start-up database dialog, results files, end
// of session), whose work is not in this program, and the application's
// menu description.  Each callback records its call and answers that the
// command is not available.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace kolvanter {
KV_CALLBACK(KCINIT);
KV_CALLBACK(KCRESF);
KV_CALLBACK(KCEXIT);
// The application's compiled-in menu description, one entry per line.
std::span<const char* const> MenuText();
}  // namespace kolvanter
