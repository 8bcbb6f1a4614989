// Lines and clipping: the current point, the line pipeline that every
// point of a line, of an unclipped polygon outline and of a text position
// passes through, the segment clipper and the line width.
#include <algorithm>
#include <bit>
#include <cmath>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

// Turns absolute and relative line calls into device point commands. Each entry loads the working
// point and line type; KRXLIN then updates the untransformed current point and hands over to
// KRXCLP. KRXCLP transforms the point, clips the segment from the previous point and sends what is
// left. The previous point is kept transformed and homogeneous, apart from the current point. A
// pending-move flag records that the device's position no longer matches the previous point.
constexpr float kNear = 1.0e-6f;

KrxLine& L() { return krxcom.lin; }

std::array<float, 3> Divided(const std::array<float, 4>& p) {
  if (p[3] == 1.0f) return {p[0], p[1], p[2]};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

// Move P along the segment to Q on to the boundary plane that the highest
// set bit of c picks.
void KRXCBD(std::array<float, 3>& p, const std::array<float, 3>& q, int c) {
  const std::array<float, 6>& lim = krxcom.win.limits;
  int axis = 0;
  float bound = 0.0f;
  if (c == 1) {
    axis = 0, bound = lim[0];
  } else if (c < 4) {
    axis = 0, bound = lim[1];
  } else if (c < 8) {
    axis = 1, bound = lim[2];
  } else if (c < 16) {
    axis = 1, bound = lim[3];
  } else if (c < 32) {
    axis = 2, bound = lim[4];
  } else {
    axis = 2, bound = lim[5];
  }
  const auto a = static_cast<std::size_t>(axis);
  // The caller picks a plane that p is beyond and q is not, so the divisor is not zero. With p =
  // -2, q = 6 and bound 0, t is -2 / -8 = 0.25.
  const float t = (p[a] - bound) / (p[a] - q[a]);
  // Stored exactly, not computed, so that KRXOCD's strict comparisons no longer flag this plane.
  p[a] = bound;
  for (std::size_t o = 0; o < 3; ++o) {
    if (o != a) p[o] = p[o] + (q[o] - p[o]) * t;
  }
}

// The common line routine: the working point holds the step.
void KRXLIN(int routine, bool relative, int ltypeArg) {
  KrxLine& l = L();
  if (relative) {
    for (std::size_t k = 0; k < 3; ++k) l.current[k] += l.work[k];
    l.stepKind = 1;
    // A step has w = 0: KRXCLP adds the previous point, and w then comes from there. From (10, 10,
    // 0, 1), a step of (2, 3) gives (12, 13, 0, 1).
    l.work[3] = 0.0f;
  } else {
    l.current = {l.work[0], l.work[1], l.work[2]};
    l.stepKind = 0;
    l.work[3] = 1.0f;
  }
  if (!KRXCHK(routine, ClassOf(routine))) return;
  if (l.ltype < 0 || l.ltype > 255) {
    krxcom.err.argument = ltypeArg;
    KRXRNG(l.ltype, 0, 255);
  }
  KRXCLP();
}

}  // namespace

void KrxSendPoint(int sub, const std::array<float, 3>& p) {
  const std::int32_t words[3] = {std::bit_cast<std::int32_t>(p[0]), std::bit_cast<std::int32_t>(p[1]),
                                 std::bit_cast<std::int32_t>(p[2])};
  KRXCMA(5, sub, words, 3);
}

int KRXOCD(const std::array<float, 3>& p) {
  const std::array<float, 6>& lim = krxcom.win.limits;
  int c = 0;
  if (p[0] < lim[0]) c += 1;
  if (p[0] > lim[1]) c += 2;
  if (p[1] < lim[2]) c += 4;
  if (p[1] > lim[3]) c += 8;
  if (krxcom.win.dim != 2) {
    if (p[2] < lim[4]) c += 16;
    if (p[2] > lim[5]) c += 32;
  }
  return c;
}

// Cuts s and e in place. The outcode passes leave clipCode 0 for no cut, 1 for a cut start, 2 for
// a cut end, 3 for both; 4 means nothing is to be drawn.
void KRXCSG() {
  KrxLine& l = L();
  const float w0 = l.prev[3];
  const float w1 = l.work[3];
  if (krxcom.win.dim != 2) {
    const float zh = krxcom.win.limits[5];
    // The crossing of the homogeneous segment with z/w = zh.
    auto crossing = [&]() -> std::array<float, 3> {
      const std::array<float, 4>& p1 = l.work;
      const std::array<float, 4>& p0 = l.prev;
      const float a = w1 * zh - p1[2];
      // With zh = 1, p0 having z = 0, w = 1 and p1 having z = 2, w = -1: a = -3, t = -3 / -4 =
      // 0.75, w = 0.5, z = 0.5, so z/w is 1 as wanted.
      const float t = a / (p0[2] - zh * w0 + a);
      const float w = w1 + (w0 - w1) * t;
      return {(p1[0] + (p0[0] - p1[0]) * t) / w, (p1[1] + (p0[1] - p1[1]) * t) / w, zh};
    };
    if (w0 >= kNear && w1 < kNear) {
      if (l.s[2] > zh) {
        l.clipCode = 4;
        return;
      }
      l.e = crossing();
    } else if (w0 < kNear) {
      if (w1 < kNear || l.e[2] > zh) {
        l.clipCode = 4;
        return;
      }
      l.s = crossing();
    }
  }
  int c0 = KRXOCD(l.s);
  int c1 = KRXOCD(l.e);
  if (c0 == 0 && c1 == 0) {
    l.clipCode = 0;
    return;
  }
  int a = 0;
  if (c0 != 0) {
    for (int pass = 0; pass < 3 && c0 != 0; ++pass) {
      // Tested again after each cut, since the moved end can land beyond a plane that the other
      // end is also beyond. In a unit square, (-1, 0.5) to (0.5, 3) starts with codes 1 and 8; cut
      // at x = 0, the start has y = 2.17 and code 8.
      if ((c0 & c1) != 0) {
        l.clipCode = 4;
        return;
      }
      KRXCBD(l.s, l.e, c0);
      c0 = KRXOCD(l.s);
    }
    a = 1;
  }
  if (c1 != 0) {
    for (int pass = 0; pass < 3 && c1 != 0; ++pass) {
      KRXCBD(l.e, l.s, c1);
      c1 = KRXOCD(l.e);
    }
    l.clipCode = a + 2;
  } else {
    l.clipCode = a;
  }
}

void KRXCLP() {
  KrxLine& l = L();
  if (krxcom.trn.on) KRXTPT();
  if (l.stepKind > 0) {
    for (std::size_t k = 0; k < 4; ++k) l.work[k] += l.prev[k];
  }
  // A negative kind marks an absolute point, so the sign is dropped only after the test above.
  l.stepKind = std::abs(l.stepKind);
  l.clipCode = 0;
  if (l.ltype != 0) {
    l.e = Divided(l.work);
    const bool clip = krxcom.win.clip;
    if (clip || l.moveNeeded) {
      l.s = Divided(l.prev);
      if (clip) KRXCSG();
    }
    if (l.clipCode != 4) {
      if (l.moveNeeded || l.clipCode == 1 || l.clipCode == 3) KrxSendPoint(1, l.s);
      if (l.ltype != l.deviceLtype) {
        l.deviceLtype = l.ltype;
        KRXCMC(8, 1, l.ltype);
      }
      const int sub = l.stepKind == 2 ? 5 : l.stepKind == 3 ? 9 : 3;
      KrxSendPoint(sub, l.e);
      l.moveNeeded = false;
      if (l.stepKind == 3) return;
    }
  }
  l.prev = l.work;
  // The device stopped short of the new point or was sent nothing, so the next drawn segment must
  // begin with a move.
  if (l.clipCode >= 2 || l.ltype == 0) l.moveNeeded = true;
}

void LINE3(float x, float y, float z, int ltype) {
  L().work = {x, y, z, 1.0f};
  L().ltype = ltype;
  KRXLIN(104, false, 4);
}

void LINE(float x, float y, int ltype) {
  L().work = {x, y, L().current[2], 1.0f};
  L().ltype = ltype;
  KRXLIN(106, false, 3);
}

void LINER(float dx, float dy, int ltype) {
  L().work = {dx, dy, 0.0f, 0.0f};
  L().ltype = ltype;
  KRXLIN(107, true, 3);
}

void LINWID(float width) {
  if (!KRXCHK(188, ClassOf(188))) return;
  krxcom.err.argument = 1;
  // Kept within int before the check, so that a huge width is reported,
  // not converted out of range.
  const float tenths = std::trunc(width * 10.0f + 0.5f);
  const int given = std::isnan(tenths) ? -1 : static_cast<int>(std::clamp(tenths, -1000.0f, 1000.0f));
  const int k = KRXRNG(given, 0, 255);
  L().width = k;
  KRXCMC(12, 2, k);
}

}  // namespace krux
