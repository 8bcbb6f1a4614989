// Single-precision helpers of the library's equations.  Every power takes a
// float base and a float exponent, so that nothing is promoted to double.
#pragma once

#include <cmath>

namespace tublib::detail {

inline float P(float base, float exponent) { return std::pow(base, exponent); }
inline float S(float angle) { return std::sin(angle); }
inline float E(float u) { return std::exp(u); }
// alpha^2.5 as the equations write it.
inline float Pow25(float a) { return a * a * std::sqrt(a); }

}  // namespace tublib::detail
