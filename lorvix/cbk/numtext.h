// Whole numbers as the texts of the user-interface library's messages,
// dumps and traces ("%d", and "%<w>d" right-aligned, widened when needed).
#pragma once

#include <cstdint>
#include <string>

#include "startup/text/strlib.h"

namespace lorvix {

inline std::string NumText(std::int64_t n) {
  return strlib::TxtFromInt(static_cast<std::int32_t>(n)).value_or("0");
}

inline std::string NumRight(std::int64_t n, int width) {
  std::string s = NumText(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace lorvix
