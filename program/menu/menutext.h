// The application's menu description, compiled in from kolvanter.mnu
// beside this header.
#pragma once

#include <span>

namespace kolvanter {
// The compiled-in menu description, one entry per line.
std::span<const char* const> MenuText();
}  // namespace kolvanter
