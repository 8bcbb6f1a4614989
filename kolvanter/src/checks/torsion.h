// Internal to the checks library: what torsional shear leaves of a wall's
// strength, one rule for every code check that reduces a strength by the
// torsion (the Eurocode and the NORSOK member checks).
//
// By von Mises the strength F under the shear TAU falls to
// sqrt(F^2 - 3 TAU^2).  Where the torsion alone exceeds the strength the
// square root has no real value: a small positive strength of a thousandth
// of F remains, so that every value formed with it is a finite number; but
// a usage formed with it means nothing there (it only grows with that
// thousandth), so the torsion's own usage sqrt(3) |TAU| / F, a number above
// 1 that a print shows, stands for it: the position fails readably.
#pragma once

#include <algorithm>
#include <cmath>

namespace kolvanter::checks {

// The strength F reduced by the torsional shear TAU, never below F / 1000.
inline float TorsionReducedStrength(float f, float tau) {
  const float r = f * f - 3.0f * tau * tau;
  return std::max(std::sqrt(std::max(r, 0.0f)), 1.0e-3f * f);
}

// The torsion's own usage of the strength F: above 1 where the torsion
// alone exceeds it.
inline float TorsionUsage(float f, float tau) { return std::sqrt(3.0f) * std::fabs(tau) / f; }

// The usage U of an equation formed with the strength F reduced by TAU:
// the torsion's own usage where the torsion exceeds the strength.
inline float TorsionFailingUsage(float u, float f, float tau) {
  const float own = TorsionUsage(f, tau);
  return own > 1.0f ? own : u;
}

}  // namespace kolvanter::checks
