// The application's menu description.
#pragma once

#include <span>

namespace kolvanter {
// The application's compiled-in menu description, one entry per line.
std::span<const char* const> MenuText();
}  // namespace kolvanter
