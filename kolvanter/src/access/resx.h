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

// The integer a word stands for: the nearest, halves away from zero, as
// lround gives it.  Below 2^24 the part after the point is exact, so the
// sum stays in the processor; beyond, and for what is no number, lround.
inline int Nint(float v) {
  if (!(std::fabs(v) < 16777216.0f)) return static_cast<int>(std::lround(v));
  const int i = static_cast<int>(v);
  const float f = v - static_cast<float>(i);
  return f >= 0.5f ? i + 1 : f <= -0.5f ? i - 1 : i;
}

}  // namespace kolvanter::access
