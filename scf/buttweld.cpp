// SCFs of butt welds and cone junctions inside a tubular member.
#include "scf/buttweld.h"

#include <algorithm>
#include <cmath>

namespace scf {

float ButtWeldScf(float D, float t, float T, float delta, float L) {
  const float r = T / t;
  // Equal walls give r = 1 and f = 0.5, so with L = 0 the result is 1 + 3 delta/t; a thicker T
  // lowers f.
  const float f = 1.0f / (1.0f + r * r * std::sqrt(r));
  const float b = 1.82f * L / std::sqrt(D * t) * f;
  return 1.0f + 6.0f * (delta / t) * f * std::exp(-b);
}

float ConeScf(float a, float tc, float t, float dj, float ring, bool widening, ConeFace face) {
  const float k = 1.0f + 1.1f * t * std::sqrt(dj * t) / ring;
  const float q = 0.91f * dj * tc / ring * std::tan(a);
  // When narrowing, q above 0.54 makes the term negative and the inside face governs: q = 1, k = 1
  // gives -0.46, so outside 0.54 and inside 1.46.
  const float term = widening ? (q + 0.54f) / k : (0.54f - q) / k;
  const float outside = std::fabs(1.0f + term), inside = std::fabs(1.0f - term);
  switch (face) {
    case ConeFace::kOutside: return outside;
    case ConeFace::kInside: return inside;
    case ConeFace::kMaximum: break;
  }
  return std::max(outside, inside);
}

}  // namespace scf
