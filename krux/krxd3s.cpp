// Matrix surfaces in the 3-D view and their hidden lines.
//
// A surface z = f(x, y) over a regular grid is drawn as one line along x
// per row and one along y per column.  Visibility is decided point by
// point: the sight ray from the point to the eye is followed over the grid
// columns and rows and compared with the surface where it crosses them
// (code 0 hidden, 1 seen from above, 2 seen from below).  Undefined values
// stand at the base level, the edges of their holes as vertical walls.
//
// The code array holds two bits per node: node (i, j) occupies bits 2k and
// 2k + 1 counted from bit 0 of word 1, k = (i - c1) + (j - r1) * columns.
#include <algorithm>
#include <cmath>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

// The value matrix of the current surface.
struct Surface {
  std::span<const float> z;
  int nx = 0;
  float at(int i, int j) const {
    return z[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx)];
  }
  bool undefined(int i, int j) const { return at(i, j) >= D().undefined; }
};

// The node number of (i, j) in the code array.
int CodeNode(int i, int j) {
  const KrxDiagram& g = D();
  return (i - g.c1) + (j - g.r1) * (g.c2 - g.c1 + 1);
}

void KRXVCS(std::span<std::int32_t> iw, int i, int j, int code) { DgSetNodeBits(iw, CodeNode(i, j), code); }

int KRXVCG(std::span<const std::int32_t> iw, int i, int j) { return DgNodeBits(iw, CodeNode(i, j)); }

// One walk of the sight ray over the grid lines of one direction.  The
// walk runs along u (x for the column walk) with the cross coordinate v;
// value(k, m) is the matrix value at along-index k and cross-index m.
struct Walk {
  float u, v, z;             // the point
  float du, dv, dz;          // the sight direction
  float u1, u2, v1, v2, su, sv;
  int k1, k2, m1, m2;
  bool curtain;
};

// Decides the code of one point. Both walks and the test of the point's own cell add to the same
// pair of flags; as soon as the ray has been above the surface at one place and below it at
// another, it must have passed through, and the point is hidden.
class Visibility {
 public:
  Visibility(const Surface& s) : s_(s) {}

  int Code(float x, float y, float z) {
    const KrxDiagram& g = D();
    const std::array<float, 4>& e = g.eyePoint;
    // The eye is homogeneous: with e[3] = 1 this is the vector from the point to the eye, with
    // e[3] = 0 the same direction for every point.
    const float a = e[0] - e[3] * x, b = e[1] - e[3] * y, c = e[2] - e[3] * z;
    above_ = below_ = false;
    ownCell_ = true;
    Walk cols{x, y, z, a, b, c, g.x1, g.x2, g.y1, g.y2, g.dx, g.dy, g.c1, g.c2, g.r1, g.r2, g.curtain[0]};
    // A ray that does not move in x crosses no columns, and WalkOver divides by du. The row walk
    // below uses the same code with x and y swapped.
    if (std::fabs(a) >= 1.0e-6f && WalkOver(cols, false)) return 0;
    Walk rows{y, x, z, b, a, c, g.y1, g.y2, g.x1, g.x2, g.dy, g.dx, g.r1, g.r2, g.c1, g.c2, g.curtain[1]};
    if (std::fabs(b) >= 1.0e-6f && WalkOver(rows, true)) return 0;
    // Neither walk met a grid line through the point, so it is compared with the surface inside
    // its cell, interpolated first along x and then along y.
    if (ownCell_ && x > g.x1 && y > g.y1) {
      const int i = static_cast<int>(std::trunc((x - g.x1) / g.dx)) + g.c1;
      const int j = static_cast<int>(std::trunc((y - g.y1) / g.dy)) + g.r1;
      if (i >= g.c1 && i < g.c2 && j >= g.r1 && j < g.r2) {
        float h = g.base;
        if (!s_.undefined(i, j) && !s_.undefined(i + 1, j) && !s_.undefined(i, j + 1) && !s_.undefined(i + 1, j + 1)) {
          const float fx = (x - (g.x1 + static_cast<float>(i - g.c1) * g.dx)) / g.dx;
          const float fy = (y - (g.y1 + static_cast<float>(j - g.r1) * g.dy)) / g.dy;
          const float lo = s_.at(i, j) + (s_.at(i + 1, j) - s_.at(i, j)) * fx;
          const float hi = s_.at(i, j + 1) + (s_.at(i + 1, j + 1) - s_.at(i, j + 1)) * fx;
          h = lo + (hi - lo) * fy;
        }
        if (Compare(z, h)) return 0;
      }
    }
    return below_ ? 2 : 1;
  }

 private:
  float Value(bool swapped, int k, int m) const { return swapped ? s_.at(m, k) : s_.at(k, m); }
  bool Undef(bool swapped, int k, int m) const { return Value(swapped, k, m) >= D().undefined; }

  // Heights within the tolerance set neither flag, so a point lying on the surface does not hide
  // itself. The flags stay set between calls, which is how one crossing is combined with another.
  bool Compare(float hr, float h) {
    const float t = D().tolerance;
    if (hr > h + t) above_ = true;
    if (hr < h - t) below_ = true;
    return above_ && below_;
  }

  bool WalkOver(const Walk& w, bool swapped) {
    const KrxDiagram& g = D();
    float exitLow = 0.0f, exitHigh = 0.0f;
    if (std::fabs(w.dv) < 1.0e-6f) {
      exitLow = exitHigh = w.du < 0.0f ? w.u1 : w.u2;
    } else {
      const float ea = w.u + (w.v1 - w.v) * w.du / w.dv;
      const float eb = w.u + (w.v2 - w.v) * w.du / w.dv;
      exitLow = std::min(ea, eb);
      exitHigh = std::max(ea, eb);
    }
    int first = 0, last = 0;
    auto at = [&](int k) { return w.u1 + static_cast<float>(k - w.k1) * w.su; };
    if (w.du >= 0.0f) {
      if (w.u > w.u2 + 0.01f * w.su) return false;
      // The next grid line at or ahead of the point, with a hundredth of a step allowed for
      // rounding: 2.3 steps give k1 + 3, while 2.005 steps still give k1 + 2, which is then
      // treated as the line through the point.
      first = std::clamp(static_cast<int>(std::trunc((w.u - w.u1) / w.su + 0.99f)) + w.k1, w.k1, w.k2);
      if (at(first) < w.u - 0.01f * w.su) ++first;
      last = exitHigh >= w.u2 ? w.k2 : std::min(static_cast<int>(std::trunc((exitHigh - w.u1) / w.su + 0.01f)) + w.k1, w.k2);
    } else {
      if (w.u < w.u1 - 0.01f * w.su) return false;
      last = std::clamp(static_cast<int>(std::trunc((w.u - w.u1) / w.su + 0.01f)) + w.k1, w.k1, w.k2);
      if (at(last) > w.u + 0.01f * w.su) --last;
      first = exitLow <= w.u1 ? w.k1 : std::max(static_cast<int>(std::trunc((exitLow - w.u1) / w.su + 0.99f)) + w.k1, w.k1);
    }
    // Above zhi when rising, below zlo when falling, the ray meets nothing.
    const float slope = w.dz / w.du;
    // The ray's change of height per column in its direction of travel.
    const float rise = w.dz / std::fabs(w.du) * w.su;
    if (std::fabs(rise) > g.tolerance) {
      const float limit = w.dz > 0.0f ? g.zhi : g.zlo;
      // From z = 4 with rise = 2 and zhi = 10 the ray needs 6 / 2 = 3 columns to get out, plus one
      // spare, n = 4. The test on rise keeps a nearly level ray from dividing by about zero.
      const int n = static_cast<int>(std::ceil(std::max(0.0f, (limit - w.z) / rise))) + 1;
      if (w.du >= 0.0f) {
        last = std::min(last, first + n);
      } else {
        first = std::max(first, last - n);
      }
    }
    const float cross = w.dv / w.du;
    for (int k = first; k <= last; ++k) {
      const float uk = at(k);
      const float hr = w.z + slope * (uk - w.u);
      const float vr = w.v + cross * (uk - w.u);
      const float sIdx = (vr - w.v1) / w.sv + static_cast<float>(w.m1);
      // The bias of a hundredth snaps to the line ahead: 3.995 becomes m = 4 with f = -0.005 for
      // rising v. Crossings that fall just outside the grid are then pulled onto the border pair,
      // others are skipped.
      int m = static_cast<int>(std::trunc(w.dv >= 0.0f ? sIdx + 0.01f : sIdx - 0.01f));
      float f = sIdx - static_cast<float>(m);
      if (m < w.m1) {
        if (m == w.m1 - 1 && f > 0.99f) {
          m = w.m1, f = 0.0f;
        } else {
          continue;
        }
      }
      if (m > w.m2 - 1) {
        if (m == w.m2 && f < 0.01f) {
          m = w.m2 - 1, f = 1.0f;
        } else {
          continue;
        }
      }
      const bool undefinedPair = Undef(swapped, k, m) || Undef(swapped, k, m + 1);
      const float interp = undefinedPair ? g.base
                                         : Value(swapped, k, m) + (Value(swapped, k, m + 1) - Value(swapped, k, m)) * f;
      if (std::fabs(uk - w.u) >= 0.01f * w.su) {
        if (Compare(hr, interp)) return true;
        if (undefinedPair) continue;
        // The border test comes first, because k - 1 or k + 1 would leave the grid there.
        if (k == w.k1 || k == w.k2) {
          // The wall reaches from the surface down to zlo. The comparison before this sets below_
          // when the ray is under its top, this one above_ when it is over its foot; both together
          // mean that the ray hits the wall.
          if (w.curtain && Compare(hr, g.zlo)) return true;
        } else if (Undef(swapped, k - 1, m) || Undef(swapped, k - 1, m + 1) || Undef(swapped, k + 1, m) ||
                   Undef(swapped, k + 1, m + 1)) {
          if (Compare(hr, g.base)) return true;
        }
      } else {
        // The grid line through the point itself.
        if (swapped && !ownCell_) continue;
        // Clearing this drops the cell test in Code, and when the column walk has done it, the row
        // walk passes over its own line through the point.
        ownCell_ = false;
        float h = interp;
        const int next = w.du >= 0.0f ? k + 1 : k - 1;
        if (next >= w.k1 && next <= w.k2 && (Undef(swapped, next, m) || Undef(swapped, next, m + 1))) h = g.base;
        if (Compare(hr, h)) return true;
      }
    }
    return false;
  }

  const Surface& s_;
  bool above_ = false, below_ = false, ownCell_ = true;
};

int KRXVIS(const Surface& s, float x, float y, float z) { return Visibility(s).Code(x, y, z); }

// Transitions by previous code, visible side and new code.
constexpr int kTransition[3][3][3] = {
    {{0, 1, 2}, {0, 1, 0}, {0, 0, 2}},
    {{1, 3, -1}, {1, 3, 1}, {0, 0, 2}},
    {{2, -2, 3}, {0, 1, 0}, {2, 2, 3}},
};

// Draws the visible part of the line from the previous point to (x, y, z). The previous point and
// its code are kept in the diagram record, so a line must begin with a call with pen 0. i = 0 says
// that the point is no grid node, and its code is computed instead of read from iw.
void KRXHSG(const Surface& s, std::span<std::int32_t> iw, float x, float y, float z, int i, int j, int pen) {
  KrxDiagram& g = D();
  if (!g.hidden) {
    LINE3(x, y, z, pen);
    return;
  }
  int code = 0;
  if (i == 0) {
    code = KRXVIS(s, x, y, z);
  } else {
    const int stored = KRXVCG(iw, i, j);
    const float zn = s.at(i, j);
    if (std::fabs(z - zn) < std::fabs(zn) * 1.0e-5f) {
      code = stored;
    } else if (z >= zn) {
      // A point above a node that is seen from above is taken as visible too, which spares a walk;
      // a hidden node says nothing about points over it.
      code = stored == 1 ? 1 : KRXVIS(s, x, y, z);
    } else {
      code = stored == 2 ? 2 : KRXVIS(s, x, y, z);
    }
  }
  const std::array<float, 3> p0 = g.prevPoint;
  if (pen == 0) {
    // The pen stays where it is for a hidden start, as the first visible part then begins with its
    // own move to the boundary point.
    if (code != 0) LINE3(x, y, z, 0);
  } else {
    // 0 draws nothing and 3 the whole segment. 1 or 2 draws the part with that code, and a minus
    // sign draws the other part after it: from code 1 to code 2 with visibleSide 0 the entry is
    // -1, first the part with code 1, then the part with code 2.
    const int t = kTransition[g.prevCode][g.visibleSide][code];
    if (std::abs(t) == 3) {
      LINE3(x, y, z, pen);
    } else if (t != 0) {
      int k = std::abs(t);
      const int parts = t < 0 ? 2 : 1;
      for (int part = 0; part < parts; ++part, k = 3 - k) {
        std::array<float, 3> a = p0, b = {x, y, z}, m{};
        const bool aIsK = g.prevCode == k;
        // Bisection: a keeps the state of the previous point and b the other one. Ten halvings
        // bring them to 1/1024 of the segment, whatever its length.
        for (int step = 0; step < 10; ++step) {
          m = {0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1]), 0.5f * (a[2] + b[2])};
          const bool mIsK = KRXVIS(s, m[0], m[1], m[2]) == k;
          if (mIsK == aIsK) {
            a = m;
          } else {
            b = m;
          }
        }
        if (k == code) {
          LINE3(m[0], m[1], m[2], 0);
          LINE3(x, y, z, pen);
        } else {
          LINE3(p0[0], p0[1], p0[2], 0);
          LINE3(m[0], m[1], m[2], pen);
        }
      }
    }
  }
  g.prevPoint = {x, y, z};
  g.prevCode = code;
}

// The lines of one family: along x per row (rows true) or along y per
// column, alternating in direction.
void SurfaceLines(const Surface& s, std::span<std::int32_t> iw, bool alongX) {
  const KrxDiagram& g = D();
  const int lines = alongX ? g.r2 - g.r1 + 1 : g.c2 - g.c1 + 1;
  const int nodes = alongX ? g.c2 - g.c1 + 1 : g.r2 - g.r1 + 1;
  for (int l = 0; l < lines; ++l) {
    const bool forward = l % 2 == 0;
    auto node = [&](int n, int& i, int& j, float& x, float& y) {
      const int along = forward ? n : nodes - 1 - n;
      i = alongX ? g.c1 + along : g.c1 + l;
      j = alongX ? g.r1 + l : g.r1 + along;
      x = g.x1 + static_cast<float>(i - g.c1) * g.dx;
      y = g.y1 + static_cast<float>(j - g.r1) * g.dy;
    };
    int ia = 0, ja = 0;
    float xa = 0.0f, ya = 0.0f;
    node(0, ia, ja, xa, ya);
    const int pen = g.surfacePen;
    if (s.undefined(ia, ja)) {
      // Node numbers 0, 0 make KRXHSG work out the code at base level instead of comparing with
      // the undefined matrix value.
      KRXHSG(s, iw, xa, ya, g.base, 0, 0, 0);
    } else {
      KRXHSG(s, iw, xa, ya, s.at(ia, ja), ia, ja, 0);
    }
    for (int n = 1; n < nodes; ++n) {
      int ib = 0, jb = 0;
      float xb = 0.0f, yb = 0.0f;
      node(n, ib, jb, xb, yb);
      const bool ua = s.undefined(ia, ja), ub = s.undefined(ib, jb);
      if (!ua && !ub) {
        KRXHSG(s, iw, xb, yb, s.at(ib, jb), ib, jb, pen);
      } else if (!ua) {
        // Edge of a hole: down the wall at the last defined node, then along the base. In the next
        // case the line runs along the base first and climbs at the first defined node.
        KRXHSG(s, iw, xa, ya, g.base, 0, 0, pen);
        KRXHSG(s, iw, xb, yb, g.base, 0, 0, pen);
      } else if (!ub) {
        KRXHSG(s, iw, xb, yb, g.base, 0, 0, pen);
        KRXHSG(s, iw, xb, yb, s.at(ib, jb), ib, jb, pen);
      } else {
        KRXHSG(s, iw, xb, yb, g.base, 0, 0, pen);
      }
      ia = ib, ja = jb, xa = xb, ya = yb;
    }
  }
}

// Checks the arguments and fills the grid, limits and tolerance of the diagram record, on which
// KRXVIS and SurfaceLines depend. nx and ny are references, so PLOMA3 goes on with the values as
// ranged here.
void KRXSFP(std::span<const float> z, int& nx, int& ny, float x1, float x2, float y1, float y2,
            std::span<const std::int32_t> iw, int niw) {
  KrxDiagram& g = D();
  KRXDGA(2);
  nx = KRXRNG(nx, 2, 1000);
  KRXDGA(3);
  ny = KRXRNG(ny, 2, 1000);
  if (x1 >= x2) DgError(114, 0, 4);
  if (y1 >= y2) DgError(114, 0, 6);
  const int needed = (nx * ny + 15) / 16;
  // The array itself must hold the words it is said to hold.
  if (needed > niw || iw.size() < static_cast<std::size_t>(needed)) DgError(714, needed, 9);
  KRXDGA(0);
  g.c1 = 1, g.c2 = nx, g.r1 = 1, g.r2 = ny;
  g.x1 = x1, g.x2 = x2, g.y1 = y1, g.y2 = y2;
  g.dx = (x2 - x1) / static_cast<float>(nx - 1);
  g.dy = (y2 - y1) / static_cast<float>(ny - 1);
  g.hidden = true;
  const bool xDefined = g.valuesChanged[0], yDefined = g.valuesChanged[1];
  if (!xDefined) g.as[0] = x1, g.ae[0] = x2;
  if (!yDefined) g.as[1] = y1, g.ae[1] = y2;
  if (g.valuesChanged[2]) {
    g.zlo = g.as[2], g.zhi = g.ae[2];
  } else {
    float lo = g.undefined, hi = -g.undefined;
    for (std::size_t k = 0; k < static_cast<std::size_t>(nx * ny); ++k) {
      if (z[k] >= g.undefined) continue;
      lo = std::min(lo, z[k]);
      hi = std::max(hi, z[k]);
    }
    // A flat matrix would leave no z range, so the top is raised: lo = 5 and x2 - x1 = 10 give
    // max(5.005, 5.01) = 5.01.
    const float top = hi - lo < 1.0e-6f ? std::max(1.001f * lo, lo + 0.001f * (x2 - x1)) : hi;
    float step = 1.0f;
    NICLAB(lo, top, 5, g.zlo, g.zhi, step);
    g.as[2] = g.zlo, g.ae[2] = g.zhi, g.ts[2] = step;
  }
  g.tolerance = (g.zhi - g.zlo) * 0.0001f;
  g.base = g.zlo;
  float s = 0.0f, e = 0.0f, step = 1.0f;
  if (!xDefined) NICLAB(g.as[0], g.ae[0], 5, s, e, step), g.ts[0] = step;
  if (!yDefined) NICLAB(g.as[1], g.ae[1], 5, s, e, step), g.ts[1] = step;
}

}  // namespace

void PLOMA3(std::span<const float> z, int nx, int ny, float x1, float x2, float y1, float y2,
            std::span<std::int32_t> iw, int niw) {
  KRXD3E(700);
  DgExit exit;
  KrxDiagram& g = D();
  KRXSFP(z, nx, ny, x1, x2, y1, y2, iw, niw);
  KRXVUC();
  BGNTRN();
  MODTRN(0);
  COMP(g.view);
  const Surface s{z, nx};
  g.curtain = {false, false};
  if (g.hidden) {
    // The node codes are needed before the first line, since KRXHSG looks them up as it reaches
    // the nodes. An undefined node gets the code of its place on the base.
    for (int j = 1; j <= ny; ++j) {
      for (int i = 1; i <= nx; ++i) {
        const float x = g.x1 + static_cast<float>(i - 1) * g.dx;
        const float y = g.y1 + static_cast<float>(j - 1) * g.dy;
        const float v = s.undefined(i, j) ? g.base : s.at(i, j);
        KRXVCS(iw, i, j, KRXVIS(s, x, y, v));
      }
    }
  }
  SurfaceLines(s, iw, true);
  SurfaceLines(s, iw, false);
  ENDTRN();
}

// Draws a line that may cross many cells, from the previous point to (x, y, z). Its visibility is
// sampled where it crosses grid lines and, where the class changes between two crossings, in finer
// steps, so that KRXHSG halves a short piece around the change. Pens 0 and 2 go through in one
// piece.
void M3LIN(float x, float y, float z, int ipen, std::span<const float> zm, int nx, std::span<std::int32_t> iw) {
  KRXD3E(708);
  DgExit exit;
  KrxDiagram& g = D();
  const Surface s{zm, nx};
  if (!g.hidden) {
    LINE3(x, y, z, ipen);
    return;
  }
  if (ipen == 0 || ipen == 2) {
    KRXHSG(s, iw, x, y, z, 0, 0, ipen);
    return;
  }
  // A copy, because the KRXHSG calls below overwrite prevPoint.
  const std::array<float, 3> p0 = g.prevPoint;
  const float ddx = x - p0[0], ddy = y - p0[1], ddz = z - p0[2];
  if (std::fabs(ddx) <= 1.0e-6f && std::fabs(ddy) <= 1.0e-6f) {
    KRXHSG(s, iw, x, y, z, 0, 0, ipen);
    return;
  }
  // Reduces the code to what is drawn: a side that visibleSide leaves out counts as hidden, so a
  // change between two unseen states does not split the line.
  auto classOf = [&](int code) {
    if (code == 1) return g.visibleSide == 2 ? 0 : 1;
    if (code == 2) return g.visibleSide == 1 ? 0 : 2;
    return 0;
  };
  // Crossings of the grid columns and rows along the segment.
  auto firstCrossing = [](float from, float d, float origin, float step, float& tStep) {
    if (std::fabs(d) <= 1.0e-6f) {
      tStep = 1.0f;
      return 1.0f;
    }
    tStep = step / std::fabs(d);
    const float idx = (from - origin) / step;
    float next = d > 0.0f ? std::floor(idx) + 1.0f : std::ceil(idx) - 1.0f;
    // From 2.3 with d = 2, origin 0 and step 1 the next line is 3, t = 0.35 and tStep = 0.5. A
    // crossing at the start itself is skipped in favour of the next one.
    float t = (origin + next * step - from) / d;
    if (t <= 1.0e-6f) t += tStep;
    return t;
  };
  float sx = 0.0f, sy = 0.0f;
  float tx = firstCrossing(p0[0], ddx, g.x1, g.dx, sx);
  float ty = firstCrossing(p0[1], ddy, g.y1, g.dy, sy);
  const float ref = std::min(sx, sy);
  auto point = [&](float t) { return std::array<float, 3>{p0[0] + t * ddx, p0[1] + t * ddy, p0[2] + t * ddz}; };
  int current = classOf(g.prevCode);
  bool pending = false;
  float tLast = 0.0f;
  for (;;) {
    float t = std::min(tx, ty);
    if (t >= 1.0f) t = 1.0f;
    const std::array<float, 3> q = point(t);
    const int cls = classOf(KRXVIS(s, q[0], q[1], q[2]));
    if (cls == current) {
      pending = true;
    } else {
      const int n = std::min(static_cast<int>(std::trunc((t - tLast) * 10.0f / ref)) + 1, 10);
      for (int k = 1; k <= n; ++k) {
        const float ts = tLast + (t - tLast) * static_cast<float>(k) / static_cast<float>(n);
        const std::array<float, 3> sp = point(ts);
        const int scls = classOf(KRXVIS(s, sp[0], sp[1], sp[2]));
        if (scls != current) {
          if (pending) {
            const std::array<float, 3> before = point(tLast + (t - tLast) * static_cast<float>(k - 1) / static_cast<float>(n));
            KRXHSG(s, iw, before[0], before[1], before[2], 0, 0, ipen);
            pending = false;
          }
          KRXHSG(s, iw, sp[0], sp[1], sp[2], 0, 0, ipen);
          current = scls;
        } else {
          pending = true;
        }
      }
    }
    if (t >= 1.0f) break;
    tLast = t;
    if (tx <= ty) {
      tx += sx;
    } else {
      ty += sy;
    }
  }
  if (pending) KRXHSG(s, iw, x, y, z, 0, 0, ipen);
}

}  // namespace krux

// ---- axes and box grids of the 3-D diagram ----------------------------------

namespace krux {

namespace {

// Eye-side values: the sign tells on which side of the plane through
// AS(d) (e = 1) or AE(d) (e = 2) the eye lies.
float EyeSide(int d, int e) {
  const KrxDiagram& g = D();
  const auto k = static_cast<std::size_t>(d - 1);
  // In a parallel view the eye is a direction, so both limits give the same value and the product
  // of the two is not negative. Otherwise an eye at 5 between limits 0 and 10, with eyePoint[3] =
  // 1 and scale 1, gives 5 and -5: opposite signs mean that it is between the planes.
  if (g.axonometric) return g.eyePoint[k] * g.viewScale[k];
  const float limit = e == 1 ? g.as[k] : g.ae[k];
  return (g.eyePoint[k] - limit * g.eyePoint[3]) * g.viewScale[k];
}

void KRXA3L() {
  KrxDiagram& g = D();
  g.flag3d = 0;
  std::int32_t ints[1] = {};
  float r[2] = {};
  DATCHR(ints, 0, r, 2);
  const float t = g.sideFactor * r[1] * 0.5f;
  BGNTRN();
  MODTRN(0);
  COMP(g.axisMatrix);
  LINE3(0.0f, g.offset, 0.0f, 0);
  LINER(g.axis.length, 0.0f, g.axisPen);
  LINE(g.axis.of, g.offset, 0);
  for (int i = 0; i < g.axis.nt; ++i) {
    LINER(0.0f, t, g.axisPen);
    LINER(g.axis.sp, -t, 0);
  }
  ENDTRN();
  g.offset += t;
}

// Wall facing flags: 1 for a wall the eye sees from inside the box.
std::array<int, 4> KRXWFC(bool compute) {
  const KrxDiagram& g = D();
  std::array<int, 4> f{};
  if (!compute) return f;
  const std::array<float, 4>& e = g.eyePoint;
  if (g.axonometric) {
    f[e[0] > 0.0f ? 0 : 1] = 1;
    f[e[1] > 0.0f ? 2 : 3] = 1;
  } else {
    const float ex = e[0] / e[3], ey = e[1] / e[3];
    // The array index is the wall number less 1. An eye at x = 15 with limits 0 and 10 flags wall
    // 1 and not wall 2; an eye between the limits flags both.
    f = {ex > g.as[0] ? 1 : 0, g.ae[0] > ex ? 1 : 0, ey > g.as[1] ? 1 : 0, g.ae[1] > ey ? 1 : 0};
  }
  return f;
}

}  // namespace

// Places and draws one axis of the box. The size of iax is the direction and its sign picks one of
// two opposite edges; the position of the eye settles which edges these are and how the axis is
// turned. The result is stored in axisMatrix, which KRXA3L then draws with.
void AXIS3(int iax) {
  KRXD3E(710);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(1);
  iax = KRXRNG(iax, -3, 3);
  if (iax == 0) {
    DgError(113, 0, 1);
    return;
  }
  KRXDGA(0);
  if (!g.viewValid) KRXVUC();
  const int d = std::abs(iax);
  g.curDir = d;
  g.curSide = 0;
  const std::array<float, 3>& s = g.viewScale;
  auto lim = [&](int dir, int e) { return e == 1 ? g.as[static_cast<std::size_t>(dir - 1)] : g.ae[static_cast<std::size_t>(dir - 1)]; };
  BGNTRN();
  MODTRN(0);
  IDEN();
  for (int k = 1; k <= 3; ++k) SCAL(1.0f / s[static_cast<std::size_t>(k - 1)], k);
  bool flip = false;
  if (d == 3) {
    g.sideFactor = 1.0f;
    int ix = 0, iy = 0;
    if (EyeSide(1, 1) * EyeSide(1, 2) < 0.0f) {
      ix = EyeSide(2, 1) <= 0.0f ? 1 : 2;
      iy = EyeSide(1, ix) >= 0.0f ? 1 : 2;
    } else {
      iy = EyeSide(1, 1) >= 0.0f ? 1 : 2;
      ix = EyeSide(2, iy) <= 0.0f ? 1 : 2;
    }
    if (iax < 0) ix = 3 - ix, iy = 3 - iy;
    XLAT3(s[0] * lim(1, ix), s[1] * lim(2, iy), s[2] * g.as[2]);
    ROTAD(-90.0f, 2);
    const float dx = EyeSide(1, ix), dy = EyeSide(2, iy);
    float angle = 0.0f;
    if (std::fabs(dx) >= std::fabs(dy)) {
      angle = (dx > 0.0f && iax < 0) || (dx < 0.0f && iax > 0) ? 0.0f : 180.0f;
    } else {
      angle = (dy > 0.0f && iax > 0) || (dy < 0.0f && iax < 0) ? -90.0f : 90.0f;
    }
    ROTAD(angle, 1);
    if (iax < 0) ROTAD(180.0f, 2);
    // The turn reverses the axis direction while the origin stays at the lower limit, so flip
    // makes the lengths negative and the axis still runs to the upper limit.
    flip = iax < 0;
  } else {
    const int o = 3 - d;
    g.sideFactor = iax > 0 ? -1.0f : 1.0f;
    const int iz = iax > 0 ? 1 : 2;
    const bool inside = EyeSide(o, 1) * EyeSide(o, 2) < 0.0f;
    int e = 0;
    if (inside) {
      e = std::fabs(EyeSide(o, 1)) < std::fabs(EyeSide(o, 2)) ? 1 : 2;
    } else {
      e = EyeSide(o, 1) >= 0.0f ? 2 : 1;
    }
    int io = EyeSide(3, 1) >= 0.0f ? e : 3 - e;
    if (iax < 0) io = 3 - io;
    std::array<float, 3> at{};
    at[static_cast<std::size_t>(d - 1)] = s[static_cast<std::size_t>(d - 1)] * g.as[static_cast<std::size_t>(d - 1)];
    at[static_cast<std::size_t>(o - 1)] = s[static_cast<std::size_t>(o - 1)] * lim(o, io);
    at[2] = s[2] * lim(3, iz);
    XLAT3(at[0], at[1], at[2]);
    float angle = d == 1 ? 0.0f : -90.0f;
    flip = d == 2;
    const float dO = EyeSide(o, io);
    const bool turn = inside && iax > 0 ? dO < 0.0f : dO >= 0.0f;
    if (turn) angle += 180.0f, flip = !flip;
    ROTAD(angle, 3);
    const float dz = EyeSide(3, iz);
    if (std::fabs(dO) >= std::fabs(dz)) {
      ROTAD(90.0f, 1);
    } else if (dz <= 0.0f) {
      ROTAD(180.0f, 1);
    }
  }
  // The axis record in page units along the axis.
  const auto i = static_cast<std::size_t>(d - 1);
  const float k = s[i] * g.fit;
  DgAxisRecord& a = g.axis;
  a.as = g.as[i], a.ae = g.ae[i], a.ts = g.ts[i];
  // First multiple of the step not below the lower limit: with ts = 5, as = 3 gives trunc(1.5999)
  // = 1 and vt = 5, as = -3 gives trunc(-0.6001) = 0 and vt = 0. With ae = 20 and vt = 5, nt is 4.
  a.vt = (a.as >= 0.0f ? std::trunc(a.as / a.ts + 0.9999f) : std::trunc(a.as / a.ts - 0.0001f)) * a.ts;
  a.nt = static_cast<int>(std::trunc((a.ae - a.vt) / a.ts + 1.0001f));
  a.length = (a.ae - a.as) * k;
  a.sp = a.ts * k;
  a.of = (a.vt - a.as) * k;
  g.offset = 0.0f;
  if (flip) a.length = -a.length, a.sp = -a.sp, a.of = -a.of;
  Matrix placed{};
  SAVTRN(placed);
  TRAN(g.view);
  COMP(placed);
  // Undoes fit, as the first SCAL calls undo viewScale. A range of 10 with scale 2 and fit 0.5 has
  // length 10; divided by 0.5 and then by 2 it is 10 value units again.
  SCAL(1.0f / g.fit, 0);
  SAVTRN(g.axisMatrix);
  ENDTRN();
  KRXA3L();
}

void M3GRID(int mode, int n1, int n2, int n3, int side, int wall, std::span<const float> z, int nx,
            std::span<std::int32_t> iw) {
  KRXD3E(713);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(1);
  mode = KRXRNG(mode, 0, 127);
  const std::array<int*, 3> ns = {&n1, &n2, &n3};
  for (int k = 0; k < 3; ++k) {
    KRXDGA(2 + k);
    *ns[static_cast<std::size_t>(k)] = KRXRNG(*ns[static_cast<std::size_t>(k)], -100, 100);
  }
  KRXDGA(5);
  side = KRXRNG(side, 0, 2);
  KRXDGA(6);
  wall = KRXRNG(wall, 0, 2);
  KRXDGA(0);
  // No wall bit set means all four walls; the higher bits stay as they are, so 32 becomes 47.
  if ((mode & 15) == 0) mode += 15;
  if (!g.viewValid) KRXVUC();
  BGNTRN();
  MODTRN(0);
  COMP(g.view);
  std::array<bool, 4> selected{};
  for (int w = 0; w < 4; ++w) selected[static_cast<std::size_t>(w)] = (mode >> w) & 1;
  const bool front = (mode & 32) != 0, back = (mode & 64) != 0;
  std::array<int, 4> facing{};
  // Bit 32 keeps the walls with facing 1, bit 64 those with 0. Both or neither leave the selection
  // alone.
  if (front != back) {
    facing = KRXWFC(true);
    for (std::size_t w = 0; w < 4; ++w) {
      if (front && facing[w] == 0) selected[w] = false;
      if (back && facing[w] == 1) selected[w] = false;
    }
  } else {
    facing = KRXWFC(g.hidden);
  }
  bool cx = wall == 2, cy = wall == 2;
  if (wall == 1) {
    cx = (selected[0] && facing[0] == 0) || (selected[1] && facing[1] == 0);
    cy = (selected[2] && facing[2] == 0) || (selected[3] && facing[3] == 0);
  }
  const bool savedHidden = g.hidden;
  const int savedSide = g.visibleSide;
  g.visibleSide = side;
  const Surface s{z, nx};
  constexpr float eps = 1.0e-6f;
  for (int k = 1; k <= 3; ++k) {
    const int nk = *ns[static_cast<std::size_t>(k - 1)];
    if (nk == 0) continue;
    const auto i = static_cast<std::size_t>(k - 1);
    const float as = g.as[i], ae = g.ae[i], ts = g.ts[i];
    float b0 = (as >= 0.0f ? std::trunc(as / ts + 0.999f) : std::trunc(as / ts - 0.001f)) * ts;
    // Moves the start one step below as, and n is raised where the steps end short of ae, so that
    // subdivisions before the first and after the last full step are found. as = 3, ae = 22, ts =
    // 5 give b0 = 0 and n = 6, covering 0 to 25.
    if (as - eps < b0) b0 -= ts;
    int n = static_cast<int>(std::trunc((ae - b0) / ts + 1.001f));
    if (b0 + static_cast<float>(n - 1) * ts < ae - eps) ++n;
    g.axis.as = as, g.axis.ae = ae, g.axis.ts = ts, g.axis.vt = b0, g.axis.nt = n;
    // The grid values along k.
    std::vector<float> values;
    bool ended = false;
    for (int m = 1; m <= n - 1 && !ended; ++m) {
      const float b = b0 + static_cast<float>(m - 1) * ts;
      for (int q = 0; q < std::abs(nk); ++q) {
        // A positive nk divides the step evenly, a negative one by logarithms: nk = -9 gives
        // log10(1) to log10(9), so q = 1 lies at 0.301 of the step.
        const float v = nk > 0 ? b + static_cast<float>(q) * ts / static_cast<float>(nk)
                               : b + std::log10(1.0f + 9.0f * static_cast<float>(q) / static_cast<float>(-nk)) * ts;
        if (v > ae + eps) {
          ended = true;
          break;
        }
        if (v < as - eps) continue;
        values.push_back(v);
      }
    }
    const float lastValue = b0 + static_cast<float>(n - 1) * ts;
    if (!ended && lastValue <= ae + eps) values.push_back(lastValue);
    // Lines at fixed x lie on walls 3 and 4, at fixed y on walls 1 and 2, at fixed z on all four;
    // 0 is a filler.
    const std::array<int, 4> walls = k == 1 ? std::array<int, 4>{3, 4, 0, 0}
                                   : k == 2 ? std::array<int, 4>{1, 2, 0, 0}
                                            : std::array<int, 4>{1, 2, 3, 4};
    for (int w : walls) {
      if (w == 0 || !selected[static_cast<std::size_t>(w - 1)]) continue;
      if (facing[static_cast<std::size_t>(w - 1)] == 1) {
        g.hidden = savedHidden;
        g.curtain = side == 1 ? std::array<bool, 2>{false, false} : std::array<bool, 2>{cx, cy};
      } else {
        g.curtain = {false, false};
        g.hidden = side == 0 ? false : savedHidden;
      }
      // The wall's two ends in x and y.
      const float xa = w == 2 ? g.ae[0] : g.as[0];
      const float xb = w == 1 ? g.as[0] : g.ae[0];
      const float ya = w == 4 ? g.ae[1] : g.as[1];
      const float yb = w == 3 ? g.as[1] : g.ae[1];
      bool swap = false;
      for (float v : values) {
        if (k == 3) {
          const float fx = swap ? xb : xa, fy = swap ? yb : ya, tx = swap ? xa : xb, ty = swap ? ya : yb;
          // A line at fixed z can cross many grid lines and needs the search in M3LIN. The
          // vertical lines below stay over one x, y, and go to KRXHSG in one piece.
          M3LIN(fx, fy, v, 0, z, nx, iw);
          M3LIN(tx, ty, v, 1, z, nx, iw);
        } else {
          const float x = k == 1 ? v : xa;
          const float y = k == 2 ? v : ya;
          const float z0 = swap ? g.ae[2] : g.as[2], z1 = swap ? g.as[2] : g.ae[2];
          KRXHSG(s, iw, x, y, z0, 0, 0, 0);
          KRXHSG(s, iw, x, y, z1, 0, 0, 1);
        }
        swap = !swap;
      }
    }
  }
  // The loops above change these shared settings from wall to wall, so they are put back for later
  // drawing.
  g.visibleSide = savedSide;
  g.hidden = savedHidden;
  g.curtain = {false, false};
  ENDTRN();
}

}  // namespace krux
