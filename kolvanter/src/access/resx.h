// Words of a results-file record read into a float buffer: integers travel
// there as float values.  Internal to the access layer.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>

namespace kolvanter::access {

// Word K (1-based) of a record buffer; 0 beyond it.
inline float W(std::span<const float> b, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= b.size() ? b[static_cast<std::size_t>(k - 1)] : 0.0f;
}

// The integer a word stands for.
inline int Nint(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace kolvanter::access
