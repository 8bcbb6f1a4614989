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

void KRXVCS(std::span<std::int32_t> iw, int i, int j, int code) {
  const KrxDiagram& g = D();
  const int k = (i - g.c1) + (j - g.r1) * (g.c2 - g.c1 + 1);
  auto& word = iw[static_cast<std::size_t>(k / 16)];
  const int shift = 2 * (k % 16);
  auto u = static_cast<std::uint32_t>(word);
  u = (u & ~(3u << shift)) | (static_cast<std::uint32_t>(code & 3) << shift);
  word = static_cast<std::int32_t>(u);
}

int KRXVCG(std::span<const std::int32_t> iw, int i, int j) {
  const KrxDiagram& g = D();
  const int k = (i - g.c1) + (j - g.r1) * (g.c2 - g.c1 + 1);
  return static_cast<int>((static_cast<std::uint32_t>(iw[static_cast<std::size_t>(k / 16)]) >> (2 * (k % 16))) & 3u);
}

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

class Visibility {
 public:
  Visibility(const Surface& s) : s_(s) {}

  int Code(float x, float y, float z) {
    const KrxDiagram& g = D();
    const std::array<float, 4>& e = g.eyePoint;
    const float a = e[0] - e[3] * x, b = e[1] - e[3] * y, c = e[2] - e[3] * z;
    above_ = below_ = false;
    ownCell_ = true;
    Walk cols{x, y, z, a, b, c, g.x1, g.x2, g.y1, g.y2, g.dx, g.dy, g.c1, g.c2, g.r1, g.r2, g.curtain[0]};
    if (std::fabs(a) >= 1.0e-6f && WalkOver(cols, false)) return 0;
    Walk rows{y, x, z, b, a, c, g.y1, g.y2, g.x1, g.x2, g.dy, g.dx, g.r1, g.r2, g.c1, g.c2, g.curtain[1]};
    if (std::fabs(b) >= 1.0e-6f && WalkOver(rows, true)) return 0;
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
        if (k == w.k1 || k == w.k2) {
          if (w.curtain && Compare(hr, g.zlo)) return true;
        } else if (Undef(swapped, k - 1, m) || Undef(swapped, k - 1, m + 1) || Undef(swapped, k + 1, m) ||
                   Undef(swapped, k + 1, m + 1)) {
          if (Compare(hr, g.base)) return true;
        }
      } else {
        // The grid line through the point itself.
        if (swapped && !ownCell_) continue;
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
      code = stored == 1 ? 1 : KRXVIS(s, x, y, z);
    } else {
      code = stored == 2 ? 2 : KRXVIS(s, x, y, z);
    }
  }
  const std::array<float, 3> p0 = g.prevPoint;
  if (pen == 0) {
    if (code != 0) LINE3(x, y, z, 0);
  } else {
    const int t = kTransition[g.prevCode][g.visibleSide][code];
    if (std::abs(t) == 3) {
      LINE3(x, y, z, pen);
    } else if (t != 0) {
      int k = std::abs(t);
      const int parts = t < 0 ? 2 : 1;
      for (int part = 0; part < parts; ++part, k = 3 - k) {
        std::array<float, 3> a = p0, b = {x, y, z}, m{};
        const bool aIsK = g.prevCode == k;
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

void KRXSFP(std::span<const float> z, int& nx, int& ny, float x1, float x2, float y1, float y2, int niw) {
  KrxDiagram& g = D();
  KRXDGA(2);
  nx = KRXRNG(nx, 2, 1000);
  KRXDGA(3);
  ny = KRXRNG(ny, 2, 1000);
  if (x1 >= x2) DgError(114, 0, 4);
  if (y1 >= y2) DgError(114, 0, 6);
  const int needed = (nx * ny + 15) / 16;
  if (needed > niw) DgError(714, needed, 9);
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
  KRXSFP(z, nx, ny, x1, x2, y1, y2, niw);
  KRXVUC();
  BGNTRN();
  MODTRN(0);
  COMP(g.view);
  const Surface s{z, nx};
  g.curtain = {false, false};
  if (g.hidden) {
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
  const std::array<float, 3> p0 = g.prevPoint;
  const float ddx = x - p0[0], ddy = y - p0[1], ddz = z - p0[2];
  if (std::fabs(ddx) <= 1.0e-6f && std::fabs(ddy) <= 1.0e-6f) {
    KRXHSG(s, iw, x, y, z, 0, 0, ipen);
    return;
  }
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
