// Polygons: the polygon processor, the reentrant polygon clipper, the
// device hatch and pattern definitions and the software scan-line filler.
//
// Styles 1 and 2 go to the device as a polygon it fills itself; styles 3
// to 127 are hatches (fill mode 3) or, on a device whose capability word
// has bit 5, patterns (fill mode 4), filled by the device when it can and
// otherwise by the kernel: hatch lines 0.01 window units apart, or pattern
// pixels row by row in raster units.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

using Vertex = std::array<float, 3>;
using Point4 = std::array<float, 4>;

// Checks a polygon, clips it and fills it on the device or in the kernel. POLY and POLY3 enter
// KRXPOL, which either sends the outline while the vertices are read or collects them for KRXHAT
// and KRXPTF. Those two use the device's own hatch or pattern facility when its capability bits
// and limits allow, and otherwise let KRXSCN cut the polygon into spans. Style, clip stages and
// clipped vertices are shared through the one polygon record, so only one polygon can be in
// progress. Collected vertices are untransformed, and the fillers apply the transformation
// themselves.
constexpr float kPi = 3.14159265f;
constexpr std::array<float, kStyles> kHatchAngle = {3 * kPi / 4, kPi / 2, kPi / 4, 0.0f,
                                                    7 * kPi / 8, 5 * kPi / 8, 3 * kPi / 8, kPi / 8};
constexpr float kHatchSpacing = 0.01f;
// With their leading words this limit and the next both come to 119 arguments, 3 + 116 and 2 +
// 117. KRXCMA cuts longer lists without a report, so larger values must fit its word limit.
constexpr int kDefinitionCells = 116;
constexpr int kRowCells = 117;

struct Pattern {
  int nx, ny;
  std::array<std::int32_t, 16> cells;  // row 1 first, each row from column 1
};
constexpr std::array<Pattern, kStyles> kPatterns = {{
    {2, 2, {0, 1, 1, 0}},
    {2, 2, {0, 1, 0, 1}},
    {2, 2, {1, 2, 3, 4}},
    {4, 4, {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0}},
    {4, 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}},
    {4, 4, {0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0}},
    {4, 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    {4, 4, {0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0}},
}};

KrxPolygon& P() { return krxcom.pol; }

// Styles above 10 use the tables of 3..10 in turn.
int Folded(int q) {
  if (q < 3) return 3;
  // Style 11 gives 3, 18 gives 10 and 19 gives 3 again.
  if (q > 10) return 3 + (q - 11) % 8;
  return q;
}

// The % operator keeps the sign of a, so -1 % 4 is -1; this gives 3, which is usable as a table
// position.
int NonNegativeMod(int a, int n) { return ((a % n) + n) % n; }

void SetLineTypeOne() {
  // Hatch lines and clipped outlines bypass KRXCLP, so the recorded line type is updated here too;
  // otherwise KRXCLP would later leave out a needed change.
  if (krxcom.lin.deviceLtype != 1) {
    krxcom.lin.deviceLtype = 1;
    KRXCMC(8, 1, 1);
  }
}

// ---- the reentrant clipper -------------------------------------------------

bool KRXPIN(int plane, const Point4& p) {
  const std::array<float, 6>& lim = krxcom.win.limits;
  const auto axis = static_cast<std::size_t>((plane - 1) / 2);
  // The limit is scaled by w, so the test needs no division. Odd planes are lower limits and even
  // ones upper: planes 1 and 2 are x, 3 and 4 y, 5 and 6 z. A point on the plane is inside.
  const float bound = lim[static_cast<std::size_t>(plane - 1)] * p[3];
  return plane % 2 == 1 ? p[axis] >= bound : p[axis] <= bound;
}

Point4 KRXPIS(int plane, const Point4& s, const Point4& p) {
  const auto axis = static_cast<std::size_t>((plane - 1) / 2);
  const float b = krxcom.win.limits[static_cast<std::size_t>(plane - 1)];
  const float dp = b * p[3] - p[axis];
  const float ds = b * s[3] - s[axis];
  // Called only for points on opposite sides, so dp and ds differ. With limit 0, p = -2, s = 6 and
  // w = 1: dp = 2, ds = -6, t = 0.25, and the crossing is -2 + 8 x 0.25 = 0.
  const float t = dp / (dp - ds);
  Point4 i{};
  for (std::size_t k = 0; k < 4; ++k) i[k] = p[k] + (s[k] - p[k]) * t;
  i[axis] = b * i[3];
  return i;
}

void Output(const Vertex& q, bool draw) {
  KrxPolygon& pol = P();
  if (!pol.collect) KrxSendPoint(draw ? 3 : 1, q);
  // Vertices beyond the table are dropped here; KRXPOL notices the full count and reports it.
  if (pol.collect && pol.clippedCount < kMaxVertices) pol.clipped[static_cast<std::size_t>(pol.clippedCount++)] = q;
}

// Clips against plane k and passes the result down to k - 1; stage 0 divides by w and puts the
// vertex out. Each stage remembers only its first and previous vertex, so no intermediate polygon
// is stored.
void Stage(int k, const Point4& p) {
  KrxPolygon& pol = P();
  if (k == 0) {
    const Vertex q = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
    if (pol.outState == 1) {
      pol.firstOut = q;
      SetLineTypeOne();
    }
    Output(q, pol.outState == 3);
    pol.outState = 3;
    return;
  }
  KrxClipStage& st = pol.stages[static_cast<std::size_t>(k - 1)];
  if (!st.hasFirst) {
    st.hasFirst = true;
    st.first = p;
    st.previous = p;
    if (KRXPIN(k, p)) Stage(k - 1, p);
    return;
  }
  // The crossing goes on before the vertex itself, which keeps the outline in order.
  if (KRXPIN(k, st.previous) != KRXPIN(k, p)) Stage(k - 1, KRXPIS(k, st.previous, p));
  if (KRXPIN(k, p)) Stage(k - 1, p);
  st.previous = p;
}

int Planes() { return krxcom.win.dim == 2 ? 4 : 6; }

// One vertex (line type 0 the first, -1 the closing call).
void KRXPCL(int ltype, const Point4& p) {
  KrxPolygon& pol = P();
  const int np = Planes();
  if (ltype == 0) {
    for (KrxClipStage& st : pol.stages) st.hasFirst = false;
    pol.outState = 1;
  }
  if (ltype != -1) {
    Stage(np, p);
    return;
  }
  // Stages close from the highest plane down, because a crossing found by one stage becomes the
  // previous vertex of the next lower one and must arrive before that stage closes.
  for (int k = np; k >= 1; --k) {
    KrxClipStage& st = pol.stages[static_cast<std::size_t>(k - 1)];
    if (st.hasFirst && KRXPIN(k, st.previous) != KRXPIN(k, st.first)) {
      Stage(k - 1, KRXPIS(k, st.previous, st.first));
    }
  }
  // Repeats the first vertex, so a clipped outline is one longer than its vertex count. If nothing
  // was visible, outState is still 1 and nothing is added.
  if (pol.outState == 3) Output(pol.firstOut, true);
}

// ---- device definitions ----------------------------------------------------

void KRXFDF(int kind, int style) {
  if (kind == 1) {
    // The angle is sent in whole hundredths of a radian: style 5, at pi / 4, gives 78. The index
    // requires a style from 3 to 10.
    const std::int32_t args[2] = {style, static_cast<std::int32_t>(std::trunc(100.0f * kHatchAngle[static_cast<std::size_t>(style - 3)]))};
    KRXCMA(11, 3, args, 2);
    return;
  }
  const Pattern& pt = kPatterns[static_cast<std::size_t>(style - 3)];
  const int cells = pt.nx * pt.ny;
  for (int done = 0; done < cells;) {
    const int count = std::min(kDefinitionCells, cells - done);
    std::array<std::int32_t, 3 + kDefinitionCells> args{};
    // Adding 256 marks that more cells of the same pattern follow.
    args[0] = style + (done + count < cells ? 256 : 0);
    args[1] = pt.nx;
    args[2] = pt.ny;
    std::copy_n(pt.cells.begin() + done, count, args.begin() + 3);
    KRXCMA(11, 2, args, 3 + count);
    done += count;
  }
}

// The outline of a polygon the device fills, in window coordinates.
void DeviceOutline(int style, const std::vector<Vertex>& v) {
  KRXCMC(8, 11, style);
  KrxSendPoint(1, v[0]);
  for (std::size_t i = 1; i < v.size(); ++i) KrxSendPoint(3, v[i]);
  KrxSendPoint(3, v[0]);
  KRXCMC(8, 11, 0);
}

void Transform(std::vector<Vertex>& v, const Matrix& m) {
  for (Vertex& q : v) {
    Point4 p = {q[0], q[1], q[2], 1.0f};
    KRXMXV(p, m, p);
    q = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
  }
}

// ---- the scan-line filler --------------------------------------------------

void KRXPRW(float xa, float xb, float y) {
  const Pattern& pt = kPatterns[static_cast<std::size_t>(Folded(P().style) - 3)];
  const int a = static_cast<int>(std::trunc(xa + 0.5f));
  // Rounding the two ends differently keeps spans that meet from sharing a pixel: an end at 6
  // gives 5, a start at 6 gives 6. A span from 2.3 to 6.8 covers pixels 2 to 6.
  const int b = static_cast<int>(std::trunc(xb - 0.5f));
  const int count = b - a + 1;
  if (count < 1) return;
  const int r = static_cast<int>(std::trunc(y + 0.5f));
  // Row 1 is the top one while raster rows count upwards: with four rows, r = 0 uses row 4 and r =
  // 3 row 1.
  const int row = pt.ny - NonNegativeMod(r, pt.ny);
  for (int start = a; start <= b; start += kRowCells) {
    const int n = std::min(kRowCells, b - start + 1);
    std::array<std::int32_t, 2 + kRowCells> args{};
    args[0] = start;
    args[1] = r;
    for (int i = 0; i < n; ++i) {
      // Taken from the raster position and not from the span start, so the pattern runs on across
      // split rows and neighbouring polygons.
      const int col = NonNegativeMod(start + i, pt.nx) + 1;
      args[static_cast<std::size_t>(2 + i)] = pt.cells[static_cast<std::size_t>((row - 1) * pt.nx + (col - 1))];
    }
    KRXCMA(11, 6, args, 2 + n);
  }
}

struct Crossing {
  float x, z;
};

void KRXSCN(int kind, std::vector<Vertex> v, bool deviceSpans) {
  const int m = static_cast<int>(v.size());
  float c = 1.0f, s = 0.0f, d = 1.0f, y0 = 0.0f;
  if (kind == 1) {
    const float a = kHatchAngle[static_cast<std::size_t>(Folded(P().style) - 3)];
    c = std::cos(a);
    s = std::sin(a);
    // Turned by minus the hatch angle, the hatch lines become horizontal and can be handled like
    // scan lines.
    for (Vertex& q : v) q = {c * q[0] + s * q[1], -s * q[0] + c * q[1], q[2]};
    y0 = -s * 0.0f + c * 0.0f;
    d = kHatchSpacing;
  }
  float ylow = v[0][1], yhigh = v[0][1];
  for (const Vertex& q : v) {
    ylow = std::min(ylow, q[1]);
    yhigh = std::max(yhigh, q[1]);
  }
  std::vector<float> lines;
  if (kind == 1) {
    const float span = (yhigh - y0) / d;
    // Keeps the conversion to int below in range and refuses infinities and NaN.
    if (!std::isfinite(span) || std::fabs(span) > 1.0e7f) return;
    // Lines lie at multiples of the spacing from the origin, not from the polygon, so hatches of
    // adjoining polygons line up. A top of 0.537 starts at i = 53; the two loops after this
    // correct rounding in the division.
    int i = static_cast<int>(std::floor(span));
    while (y0 + static_cast<float>(i) * d > yhigh) --i;
    while (y0 + static_cast<float>(i + 1) * d <= yhigh) ++i;
    for (; y0 + static_cast<float>(i) * d >= ylow; --i) lines.push_back(y0 + static_cast<float>(i) * d);
  } else {
    // Written as a negated comparison so that NaN is refused too.
    if (!(yhigh - ylow < 1.0e7f)) return;
    for (float y = yhigh; y >= ylow - 0.1f; y -= 1.0f) lines.push_back(y);
  }
  std::vector<Crossing> xs;
  int lineNo = 0;
  for (const float y : lines) {
    xs.clear();
    for (int j = 0; j < m; ++j) {
      const Vertex& p = v[static_cast<std::size_t>(j)];
      const Vertex& q = v[static_cast<std::size_t>((j + 1) % m)];
      // A vertex exactly on the line counts as above it. A vertex the outline passes through is
      // thus counted once and a peak twice or not at all, which keeps the count even. Horizontal
      // edges are skipped, so the division below has a nonzero divisor.
      if ((p[1] < y) == (q[1] < y)) continue;
      const float t = (y - p[1]) / (q[1] - p[1]);
      xs.push_back({p[0] + (q[0] - p[0]) * t, p[2] + (q[2] - p[2]) * t});
    }
    if (xs.size() % 2 != 0) {
      KRXERR(543, 0);
      return;
    }
    std::stable_sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    if (kind == 1) {
      auto send = [&](int sub, const Crossing& x) {
        // Turns the crossing back by the hatch angle into window coordinates.
        KrxSendPoint(sub, {c * x.x - s * y, s * x.x + c * y, x.z});
      };
      // Every other line is drawn from right to left, so both the pairs and their ends are taken
      // in reverse. With four crossings the order is 3 to 2, then 1 to 0.
      const bool fromLeft = lineNo % 2 == 0;
      const int n = static_cast<int>(xs.size());
      for (int k = 0; k + 1 < n; k += 2) {
        if (fromLeft) {
          send(1, xs[static_cast<std::size_t>(k)]);
          send(3, xs[static_cast<std::size_t>(k + 1)]);
        } else {
          send(1, xs[static_cast<std::size_t>(n - 1 - k)]);
          send(3, xs[static_cast<std::size_t>(n - 2 - k)]);
        }
      }
    } else {
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        if (deviceSpans) {
          const std::int32_t args[3] = {static_cast<std::int32_t>(std::trunc(xs[k].x)),
                                        static_cast<std::int32_t>(std::trunc(xs[k + 1].x)),
                                        static_cast<std::int32_t>(std::trunc(y))};
          KRXCMA(11, 8, args, 3);
        } else {
          KRXPRW(xs[k].x, xs[k + 1].x, y);
        }
      }
    }
    ++lineNo;
  }
}

// ---- hatched and patterned polygons ---------------------------------------

bool CapBit(int bit) { return (krxcom.dev.current().capability & (1 << bit)) != 0; }

void KRXHAT(std::vector<Vertex> v) {
  KrxSlot& slot = krxcom.dev.current();
  const int style = P().style;
  if (krxcom.trn.on) Transform(v, krxcom.trn.m);
  if (CapBit(4) && style <= slot.hatchLimit) {
    // A definition goes out once for each style and device slot; styles above 10 have no entry in
    // the sent table.
    if (style <= 10 && !slot.hatchSent[static_cast<std::size_t>(style - 3)]) {
      KRXFDF(1, style);
      slot.hatchSent[static_cast<std::size_t>(style - 3)] = true;
    }
    DeviceOutline(style, v);
    return;
  }
  SetLineTypeOne();
  KRXSCN(1, v, false);
}

// Window to raster units of the current device.
Matrix KRXDVM() {
  KrxCom& k = krxcom;
  // Preset to 1, so a value that the inquiry leaves alone reads as 1 and not as an old command
  // word.
  for (int i = 0; i < 7; ++i) k.cmd.setR(kRealFirst + i, 1.0f);
  k.ctl.p(1) = 0;
  k.ctl.p(2) = 1;
  k.ctl.p(3) = 7;
  k.ctl.p(4) = kRealFirst;
  KRXCTL(4, 65);
  float r7 = k.cmd.r(kRealFirst + 6);
  if (r7 > 0.99f) r7 = k.cmd.r(kRealFirst + 4);
  // The reciprocal gives the raster size: 0.0009765625 gives 1024.
  const float dx = std::trunc(1.0f / k.cmd.r(kRealFirst + 4));
  const float dy = std::trunc(1.0f / r7);
  const KrxWindow& w = k.win;
  Matrix p = kIdentity;
  const float sx = w.vp[0] * dx / w.wc[0];
  const float sy = w.vp[2] * dy / w.wc[2];
  p[0] = sx;
  p[5] = sy;
  // Puts the window's lower x limit on the left edge of the viewport. With viewport width 1 and
  // centre 0.5, dx = 1024, window width 2 and lower limit -1: sx = 512 and the offset is 0 + 512,
  // so x = -1 maps to 0 and x = 1 to 1024.
  p[12] = (w.vp[1] - w.vp[0] / 2.0f) * dx - w.limits[0] * sx;
  p[13] = (w.vp[3] - w.vp[2] / 2.0f) * dy - w.limits[2] * sy;
  return p;
}

void KRXPTF(std::vector<Vertex> v) {
  KrxSlot& slot = krxcom.dev.current();
  const int style = P().style;
  const bool a = CapBit(3) && style <= slot.patternLimit;
  const bool b = CapBit(2) && style <= slot.patternLimit;
  if ((a || b) && style <= 10 && !slot.patternSent[static_cast<std::size_t>(style - 3)]) {
    KRXFDF(2, style);
    slot.patternSent[static_cast<std::size_t>(style - 3)] = true;
  }
  if (a) {
    if (krxcom.trn.on) Transform(v, krxcom.trn.m);
    DeviceOutline(style, v);
    return;
  }
  const Matrix raster = KRXDVM();
  Matrix cm = raster;
  if (krxcom.trn.on) KRXMUL(raster, krxcom.trn.m, cm);
  Transform(v, cm);
  // Whole y values make KRXSCN, which steps down from the top by 1, land on raster rows.
  for (Vertex& q : v) q[1] = std::trunc(q[1]);
  if (!b) KRXCMC(12, 0, 1);
  KRXSCN(0, v, b);
  if (!b) KRXCMC(12, 0, 0);
}

void KRXPOL(int routine, std::span<const float> x, std::span<const float> y,
            std::span<const float> z, int n, int style) {
  if (!KRXCHK(routine, ClassOf(routine))) return;
  KrxCom& k = krxcom;
  KrxPolygon& pol = P();
  const bool flat = routine == 134;
  k.err.argument = flat ? 3 : 4;
  n = KRXRNG(n, 3, kMaxVertices);
  // The arrays must hold the n vertices they are said to hold.
  const std::size_t held = std::min({x.size(), y.size(), flat ? x.size() : z.size()});
  if (static_cast<std::size_t>(n) > held) KRXRNG(n, 3, static_cast<int>(std::max<std::size_t>(held, 2)));
  k.err.argument = flat ? 4 : 5;
  style = KRXRNG(style, 1, 127);
  pol.clippedCount = 0;

  int mode = style <= 2 ? style : CapBit(5) ? 4 : 3;
  pol.fillMode = mode;
  pol.style = style;
  if (style >= 3) KRXCMC(12, 1, mode == 3 ? 1 : 2);
  const bool clip = k.win.clip;
  // Switched off until the end of the method, where the saved value is put back; a return added in
  // between would leave clipping off.
  k.win.clip = false;

  int deviceStyle = 0;
  if (mode <= 2) {
    deviceStyle = style;
  } else if (mode == 4 && (k.dev.current().capability & 14) == 0) {
    // A device with none of capability bits 1 to 3 gets a pattern style as style 2.
    deviceStyle = 2;
  }
  pol.collect = deviceStyle == 0;
  if (deviceStyle != 0) KRXCMC(8, 11, deviceStyle);

  KrxLine& l = k.lin;
  l.stepKind = 0;
  auto vertex = [&](int i) -> Vertex {
    const auto u = static_cast<std::size_t>(i);
    return {x[u], y[u], flat ? l.current[2] : z[u]};
  };
  const Vertex first = vertex(0);
  l.current = first;
  std::vector<Vertex> collected;
  for (int step = 0; step <= n; ++step) {
    const Vertex q = vertex(step == n ? 0 : step);
    if (!clip) {
      if (pol.collect) {
        // Step 0 is skipped since step n delivers vertex 0 again, so each vertex is collected once
        // and KRXSCN closes the ring itself.
        if (step >= 1) collected.push_back(q);
      } else {
        l.work = {q[0], q[1], q[2], 1.0f};
        l.ltype = step == 0 ? 0 : 1;
        l.stepKind = 0;
        KRXCLP();
      }
      continue;
    }
    const int ltype = step == 0 ? 0 : step == n ? -1 : 1;
    l.work = {q[0], q[1], q[2], 1.0f};
    // KRXPCL does not transform, unlike KRXCLP on the other branch.
    if (k.trn.on) KRXTPT();
    KRXPCL(ltype, l.work);
    if (pol.collect && pol.clippedCount >= kMaxVertices) {
      KRXERR(512, step);
      break;
    }
  }
  l.current = first;

  if (pol.collect) {
    int m = n;
    if (clip) {
      // Leaves out the repeated closing vertex. When all was clipped away the count is 0, m is -1
      // and nothing is filled.
      m = pol.clippedCount - 1;
      collected.clear();
      if (m >= 3) {
        Matrix inverse = k.trn.m;
        if (k.trn.on) {
          int status = 0;
          KRXINV(inverse, status);
          if (status != 0) KRXERR(503, 0);
        }
        for (int i = 0; i < m; ++i) {
          Vertex q = pol.clipped[static_cast<std::size_t>(i)];
          if (k.trn.on) {
            Point4 p = {q[0], q[1], q[2], 1.0f};
            // The clipper worked on transformed vertices, but KRXHAT and KRXPTF transform again,
            // so the transformation is taken back first.
            KRXMXV(p, inverse, p);
            q = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
          }
          collected.push_back(q);
        }
      }
    }
    if (m >= 3) {
      if (mode == 3) {
        KRXHAT(collected);
      } else {
        KRXPTF(collected);
      }
    }
  }
  if (deviceStyle != 0) KRXCMC(8, 11, 0);
  k.win.clip = clip;
}

}  // namespace

void POLY3(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n,
           int style) {
  KRXPOL(132, x, y, z, n, style);
}

void POLY(std::span<const float> x, std::span<const float> y, int n, int style) {
  // No z array is passed: each vertex takes the z of the current point.
  KRXPOL(134, x, y, {}, n, style);
}

}  // namespace krux
