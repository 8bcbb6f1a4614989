// The moment-gradient factor Cb of lateral-torsional buckling from the
// moments at the two ends and at mid-length of the unbraced member.  A pure
// function of its arguments, in single precision.
#include <cmath>

#include "kolvanter/src/checks/checks.h"
#include "numlib/numlb.h"

namespace kolvanter::checks {

void CBFACT(float m1, float m2, float mmid, float& cb) {
  const float eps = numlb::SMCONS(4);
  const bool second = std::fabs(m2) > std::fabs(m1);
  const float ms = second ? m1 : m2, ml = second ? m2 : m1;
  // The parabola through (0, M1), (0.5, MMID), (1, M2): a moment inside the
  // span larger than both end moments means uniform-like bending.
  const float a = 2.0f * m1 - 4.0f * mmid + 2.0f * m2;
  const float b = -3.0f * m1 + 4.0f * mmid - m2;
  float mx = 0.0f;
  if (a != 0.0f) {
    const float x0 = -b / (2.0f * a);
    if (x0 > 0.0f && x0 < 1.0f) mx = a * x0 * x0 + b * x0 + m1;
  }
  if (std::fabs(mx) > std::fabs(ml)) {
    cb = 1.0f;
    return;
  }
  if (std::fabs(ms) < eps) {
    cb = 1.75f;
    return;
  }
  const float r = -ms / ml;
  cb = 1.75f + 1.05f * r + 0.3f * r * r;
  if (cb > 2.3f) cb = 2.3f;
}

}  // namespace kolvanter::checks
