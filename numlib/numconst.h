// The single-precision constants of the system's real arithmetic: pi and
// the machine epsilon.  Every routine that computes in real takes them from
// here, so that an angle converted in one library and compared in another
// went through the same bits.  Double-precision code uses std::numbers::pi
// and std::numeric_limits<double> directly.
#pragma once

#include <limits>
#include <numbers>

namespace numlb {

// Pi rounded to single precision (3.14159274f).
inline constexpr float kPiSingle = std::numbers::pi_v<float>;
// The single-precision machine epsilon, 2**-23 (1.1920929e-07f): the
// spacing of reals just above 1.
inline constexpr float kEpsSingle = std::numeric_limits<float>::epsilon();

static_assert(kPiSingle == 3.14159274f && kEpsSingle == 1.1920929e-07f);

}  // namespace numlb
