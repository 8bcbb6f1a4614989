// The diagram package's frame: its initialisation, the entry and exit
// bookkeeping of every diagram routine, the scale update from axis values to
// the page, the coordinate conversions, the keyword lookup, the package
// polyline, rectangles, arrows and the two area routines (software hatching
// and filling).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

// d must be 1 to 3. A current direction of 0 would wrap to a huge index, so callers test curDir
// first.
constexpr std::size_t Ix(int d) { return static_cast<std::size_t>(d - 1); }

// Element (i, j), from 1, of a column-major matrix.
float& At(Matrix& m, int i, int j) { return m[static_cast<std::size_t>((i - 1) + 4 * (j - 1))]; }

}  // namespace

// Clears only this record, not krxcom. FirstUse then finds initialised false and runs KRXGIN
// again, although krxcom still marks the diagram package as used.
void KrxDiagramResetForTest() { krxdia = KrxDiagram{}; }

// Reads the stored map as it is, so DgMapsCurrent has to run first wherever an axis or page
// definition may have changed.
float DgScale(int d) { return At(D().map, d, d); }
float DgOffset(int d) { return At(D().map, d, 4); }

void KRXGIN() {
  KrxDiagram& g = D();
  g.epsilon = 1.0e-6f;
  g.undefined = kDgUndefined;
  g.curDir = 0;
  g.curSide = 0;
  g.offset = 0.0f;
  g.savedOffset = {};
  g.drawn = {};
  g.annMode = {};
  g.flag3d = 1;
  g.axisPen = 1;
  // When either package has already set its defaults, a further run keeps the plot area, the axis
  // definitions, the map and the routine stack, and resets just the options around this block.
  if (g.initState == 0) {
    g.initState = 2;
    g.plo = {0.15f, 0.15f, 0.15f};
    g.phi = {0.85f, 0.85f, 0.85f};
    g.depth = 0;
    g.valuesChanged = {};
    g.pageChanged = {true, true, true};
    g.defined = {};
    g.mapsValid = false;
    KRXIDM(g.map);
  }
  g.dataAxis = {1, 2, 3};
  g.framePen = 1;
  g.hatchSpacingMm = 2.0f;
  g.dirTable = {3, 1, 2, 3};
  g.pieCentre = {0.5f, 0.5f};
  g.pieRadius = 0.35f;
  g.pieOptionsState = 0;
  g.hatchN1 = 1;
  g.hatchR1 = 0.0f;
  g.hatchN2 = 0;
  g.hatchR2 = 0.0f;
  g.fineSpacingMm = 0.3f;
}

namespace {

// The routine-number stack and the user-call count shared by the 2-D and
// 3-D entries.
void Enter(int routine) {
  KrxDiagram& g = D();
  KrxCom& k = krxcom;
  k.err.argument = 0;
  ++k.life.calls;
  k.err.routine = routine;
  if (g.depth >= kDgStackDepth) {
    KRXERR(163, g.depth);
    return;
  }
  g.stack[static_cast<std::size_t>(g.depth)] = routine;
  ++g.depth;
  if (g.depth == 1) g.savedCalls = k.life.calls;
}

// The kernel and, once per run, the package state.
void FirstUse() {
  KrxCom& k = krxcom;
  if (k.life.initialised == 0) {
    k.life.initialised = 1;
    KRXINI();
  }
  if (k.life.diagramFirstUse == 0 || !D().initialised) {
    k.life.diagramFirstUse = 1;
    D().initialised = true;
    KRXGIN();
  }
}

// The 3-D defaults of the view, the surfaces, the grids and the gridding.
void KRXD3I() {
  KrxDiagram& g = D();
  FirstUse();
  g.curtain = {};
  g.hidden = true;
  g.visibleSide = 0;
  g.viewType = 0;
  g.viewScaleSet = {};
  g.viewValid = false;
  g.shepardRx = 2;
  g.shepardRy = 2;
  g.shepardPower = 2.0f;
  g.surfacePen = 1;
}

}  // namespace

// FirstUse has to precede Enter: KRXGIN may zero the stack depth, which would lose a routine
// number pushed before it.
void KRXDGE(int routine) {
  FirstUse();
  Enter(routine);
}

void KRXD3E(int routine) {
  KrxDiagram& g = D();
  if (g.d3State != 1) {
    KRXD3I();
    g.d3State = 1;
    // Set after KRXD3I, because the KRXGIN run inside it may leave 2 here. Any non-zero value
    // keeps a later KRXGIN from resetting the axes and the plot area.
    g.initState = 1;
  }
  FirstUse();
  Enter(routine);
}

void KRXDGX() {
  KrxDiagram& g = D();
  KrxCom& k = krxcom;
  if (g.depth < 1) {
    KRXERR(163, g.depth);
    return;
  }
  k.life.calls = g.savedCalls;
  --g.depth;
  // Control returns to the calling diagram routine, so errors carry its number again: after HACBAR
  // (627) ends inside PLOBAR (626), the number is 626.
  if (g.depth > 0) k.err.routine = g.stack[static_cast<std::size_t>(g.depth - 1)];
  k.err.argument = 0;
}

// Set before an argument is checked, so that a report from KRXRNG can name it; 0 means no
// particular argument.
void KRXDGA(int argument) { krxcom.err.argument = argument; }

int DgError(int code, int value, int argument) {
  const KrxDiagram& g = D();
  KrxCom& k = krxcom;
  // With an empty stack there is no diagram routine to name, so the kernel's routine number and
  // call count stay as they are.
  if (g.depth > 0) {
    k.err.routine = g.stack[static_cast<std::size_t>(g.depth - 1)];
    k.life.calls = g.savedCalls;
  }
  k.err.argument = argument;
  return KRXERR(code, value);
}

// Works out scale, offset and ticks for x and y. For an axis from 2 to 12 with step 5 on the page
// range 0.15 to 0.85, the scale is 0.07, the offset 0.01 and the tick interval 0.35; the first
// tick is at value 5, 0.21 from the axis start, and there are 2 ticks (5 and 10). The divisions
// need as and ae to differ and ts to be non-zero.
void KRXDSC() {
  KrxDiagram& g = D();
  for (int d = 1; d <= 2; ++d) {
    const std::size_t i = Ix(d);
    if (!g.defined[i]) {
      DgError(613, d, 0);
      // mapsValid stays false, so the next DgMapsCurrent tries again and reports again until the
      // axis is defined.
      return;
    }
    if (g.valuesChanged[i] || g.pageChanged[i]) {
      const float scale = (g.phi[i] - g.plo[i]) / (g.ae[i] - g.as[i]);
      At(g.map, d, d) = scale;
      At(g.map, d, 4) = g.plo[i] - g.as[i] * scale;
      g.valuesChanged[i] = false;
      g.pageChanged[i] = false;
      g.sp[i] = g.ts[i] * scale;
    }
    if (g.kind[i] == 0) {
      const float q = g.as[i] / g.ts[i];
      // Rounds up to the next multiple of the step, while a start that is a multiple within
      // rounding error keeps its own tick. Above 1000 steps a float no longer resolves 0.0001,
      // hence the wider tolerance.
      const float r = std::fabs(q) > 1000.0f ? 0.99f : 0.9999f;
      if (std::fabs(q) < 32000.0f) {
        // trunc cuts towards zero, so negative quotients need the extra -1: a start of -7 with
        // step 5 gives -1.4, then trunc(-1.4001) = -1, and the first tick is at -5.
        g.vt[i] = (q >= 0.0f ? std::trunc(q + r) : std::trunc(q + r - 1.0f)) * g.ts[i];
      } else {
        g.vt[i] = g.as[i];
      }
    } else {
      g.vt[i] = 1.0f;
    }
    g.of[i] = DgScale(d) * (g.vt[i] - g.as[i]);
    // The extra 0.0001 keeps a last tick that falls on the axis end but computes slightly short of
    // it.
    g.nt[i] = static_cast<int>(std::trunc((g.ae[i] - g.vt[i]) / g.ts[i] + 1.0001f));
  }
  g.mapsValid = true;
}

void DgMapsCurrent() {
  if (!D().mapsValid) KRXDSC();
}

void DgSaveEdgeOffset() {
  KrxDiagram& g = D();
  // Side 0, an axis through the current point, has no slot in savedOffset and would index before
  // its start.
  if (g.curDir != 0 && g.curSide != 0) g.savedOffset[static_cast<std::size_t>(g.curSide - 1)][Ix(g.curDir)] = g.offset;
}

// Returns the entry's number from 1, or 0 when none fits. Text beyond the entry's length is
// ignored, so "plot" finds PLO, but text shorter than the entry fails. A blank ends an entry
// early. The first pass compares exactly, so an exact match later in the table wins over an
// earlier one that differs in case.
int KRXKEY(std::string_view table, int count, std::string_view text, int entryLength) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (int pass = 1; pass <= 2; ++pass) {
    for (int e = 0; e < count; ++e) {
      const std::string_view entry =
          table.substr(static_cast<std::size_t>(e * entryLength), static_cast<std::size_t>(entryLength));
      const std::size_t blank = entry.find(' ');
      const std::size_t sig = blank == std::string_view::npos ? entry.size() : blank;
      if (text.size() < sig) continue;
      bool match = true;
      for (std::size_t c = 0; c < sig && match; ++c) {
        const char t = pass == 1 ? text[c] : upper(text[c]);
        match = t == entry[c];
      }
      if (match) return e + 1;
    }
  }
  return 0;
}

void KRXGPL(std::span<const float> x, std::span<const float> y, int n, bool closed, int pen) {
  if (n < 1) return;
  LINE(x[0], y[0], 0);
  for (std::size_t i = 1; i < static_cast<std::size_t>(n); ++i) LINE(x[i], y[i], pen);
  if (closed) LINE(x[0], y[0], pen);
}

void DEFPAG(float pmin, float pmax, int idir) {
  KRXDGE(600);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(3);
  idir = KRXRNG(idir, 1, 3);
  const int d = g.dirTable[static_cast<std::size_t>(idir)];
  if (pmin >= pmax) {
    DgError(623, 0, 2);
    return;
  }
  g.plo[Ix(d)] = pmin;
  g.phi[Ix(d)] = pmax;
  g.pageChanged[Ix(d)] = true;
  g.mapsValid = false;
  // Must come before curDir is cleared, or the annotation offset reached on the current edge would
  // be lost.
  DgSaveEdgeOffset();
  g.curDir = 0;
}

void UNDEF(float& value) {
  KRXDGE(646);
  DgExit exit;
  value = D().undefined;
}

// Inverse of PLOPAG. With an x axis from 0 to 10 on the page range 0.15 to 0.85, page 0.5 gives
// (0.5 - 0.15) / 0.07 = 5.
void PAGPLO(float xpag, float ypag, float& xplo, float& yplo) {
  KRXDGE(651);
  DgExit exit;
  DgMapsCurrent();
  xplo = (xpag - DgOffset(1)) / DgScale(1);
  yplo = (ypag - DgOffset(2)) / DgScale(2);
}

void PLOPAG(float x, float y, float& xp, float& yp) {
  KRXDGE(650);
  DgExit exit;
  DgMapsCurrent();
  xp = x * DgScale(1) + DgOffset(1);
  yp = y * DgScale(2) + DgOffset(2);
}

namespace {

// The length in normalised device units of a page (user) vector.
float PageVectorNdc(float vx, float vy) {
  float ox = 0, oy = 0, oz = 0, px = 0, py = 0, pz = 0;
  float wx = 0, wy = 0, wz = 0;
  USRWIN(0.0f, 0.0f, 0.0f, wx, wy, wz);
  WINNDC(wx, wy, wz, ox, oy, oz);
  USRWIN(vx, vy, 0.0f, wx, wy, wz);
  WINNDC(wx, wy, wz, px, py, pz);
  return std::hypot(px - ox, py - oy);
}

}  // namespace

void MMLENG(std::string_view csys, float& xlen, float& ylen) {
  KRXDGE(699);
  DgExit exit;
  const int key = KRXKEY("PLOPAGWINNDC", 4, csys, 3);
  if (key == 0) {
    DgError(682, -1, 0);
    // xlen and ylen keep the caller's values when the keyword is unknown.
    return;
  }
  std::int32_t ints[1] = {};
  float reals[4] = {};
  DATDEV(ints, 0, reals, 4);
  const float m = reals[3];
  float ux = 1.0f, uy = 1.0f;
  switch (key) {
    case 1:
      DgMapsCurrent();
      ux = PageVectorNdc(DgScale(1), 0.0f);
      uy = PageVectorNdc(0.0f, DgScale(2));
      break;
    case 2:
      ux = PageVectorNdc(1.0f, 0.0f);
      uy = PageVectorNdc(0.0f, 1.0f);
      break;
    case 3: {
      float ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
      WINNDC(0.0f, 0.0f, 0.0f, ax, ay, az);
      WINNDC(1.0f, 1.0f, 0.0f, bx, by, bz);
      ux = std::fabs(bx - ax);
      uy = std::fabs(by - ay);
      break;
    }
    default:
      break;
  }
  // u is the device length of one unit and m the metres per device unit: u = 0.5 and m = 0.2 make
  // a unit 0.1 m long, so a millimetre is 0.01 units. A zero in either gives a huge length instead
  // of a division by zero.
  auto length = [m](float u) { return u == 0.0f || m == 0.0f ? 1.0e6f : 0.001f / m / u; };
  xlen = length(ux);
  ylen = length(uy);
}

// Runs the full MMLENG entry, so it takes one level of the routine stack while it works.
void DgPageMm(float& fx, float& fy) { MMLENG("PAG", fx, fy); }

void PLOREC(float x1, float x2, float y1, float y2, int ipen) {
  KRXDGE(676);
  DgExit exit;
  if (ipen == 0) return;
  KRXDGA(5);
  ipen = KRXRNG(ipen, 1, 255);
  const float xm = 0.5f * (x1 + x2);
  // The outline starts and ends in the middle of the y1 edge, so the pen passes through all four
  // corners without a break.
  const float x[6] = {xm, x2, x2, x1, x1, xm};
  const float y[6] = {y1, y1, y2, y2, y1, y1};
  KRXGPL(x, y, 6, false, ipen);
}

void PLARRW(float x1, float y1, float x2, float y2, float size, float width, bool filled) {
  KRXDGE(694);
  DgExit exit;
  std::int32_t ints[1] = {};
  float reals[2] = {};
  DATCHR(ints, 0, reals, 2);
  const float ch = reals[1];
  float fx = 0.0f, fy = 0.0f;
  DgPageMm(fx, fy);
  const float dist = std::hypot(x2 - x1, y2 - y1);
  // The lower bound of a tenth of a millimetre keeps the direction finite when both points
  // coincide.
  const float len = std::max(0.1f * fx, dist);
  const float ux = (x2 - x1) / len;
  const float uy = (y2 - y1) / len;
  const float hr = size * ch;
  // A head longer than the arrow is cut to the full length, and no shaft is drawn then.
  const float h = hr >= len ? len : hr;
  const float bx = x1 + (len - h) * ux;
  const float by = y1 + (len - h) * uy;
  const float w = 0.5f * width * h;
  if (filled && w > 0.0f) {
    const float step = 0.3f * fy;
    bool forward = true;
    // Strokes run parallel to the shaft from the head's base to its slanted edge, in alternating
    // directions to shorten pen travel. For length 10, h = 2 and w = 0.5, the stroke at o = 0.25
    // ends at 10 - 2 * 0.25 / 0.5 = 9.
    for (float o = -w + step; o < w; o += step) {
      const float along = len - h * std::fabs(o) / w;
      const float sx = bx - o * uy, sy = by + o * ux;
      const float ex = x1 + along * ux - o * uy, ey = y1 + along * uy + o * ux;
      const float lx[2] = {forward ? sx : ex, forward ? ex : sx};
      const float ly[2] = {forward ? sy : ey, forward ? ey : sy};
      KRXGPL(lx, ly, 2, false, 1);
      forward = !forward;
    }
  }
  const float hx[3] = {x2, bx + w * uy, bx - w * uy};
  const float hy[3] = {y2, by - w * ux, by + w * ux};
  KRXGPL(hx, hy, 3, true, 1);
  if (hr < len) {
    const float sx[2] = {bx, x1};
    const float sy[2] = {by, y1};
    KRXGPL(sx, sy, 2, false, 1);
  }
}

// ---- area routines ----------------------------------------------------------

namespace {

constexpr int kMaxCrossings = 40;

// One family of hatch lines over the polygon, seen turned by -angle about
// the reference point so that the lines are horizontal.  The caller's
// vertices are read, never changed.
int HatchFamily(const DgArea& a, int lines, float band, float cosA, float sinA) {
  float step = 0.0f;
  if (lines < 2) {
    lines = 1;
    band = 0.0f;
  } else {
    step = band / static_cast<float>(lines - 1);
  }
  auto tx = [&](int i) {
    const auto k = static_cast<std::size_t>(i);
    return (a.x[k] - a.cx) * cosA + (a.y[k] - a.cy) * sinA;
  };
  auto ty = [&](int i) {
    const auto k = static_cast<std::size_t>(i);
    return -(a.x[k] - a.cx) * sinA + (a.y[k] - a.cy) * cosA;
  };
  float ymin = ty(0), ymax = ymin;
  for (int i = 1; i < a.n; ++i) {
    ymin = std::min(ymin, ty(i));
    ymax = std::max(ymax, ty(i));
  }
  // Ring r runs from vertex starts[r] to starts[r + 1] - 1 (from 0).
  constexpr int kMaxRings = 64;
  std::array<int, kMaxRings + 1> starts{};
  int rings = 0;
  starts[0] = 0;
  ++rings;
  for (int r = 0; r < a.rings && rings < kMaxRings; ++r) {
    const int first = a.ringStarts[static_cast<std::size_t>(r)] - 1;
    // Starts must rise and lie inside the vertex list; others are skipped. With n = 8 and a ring
    // start of 5, the rings are vertices 0 to 3 and 4 to 7.
    if (first <= starts[static_cast<std::size_t>(rings - 1)] || first >= a.n) continue;
    starts[static_cast<std::size_t>(rings++)] = first;
  }
  starts[static_cast<std::size_t>(rings)] = a.n;

  float o = -0.5f * band;
  bool leftToRight = true;
  for (int l = 0; l < lines; ++l, o += step) {
    if (a.spacing <= 0.0f) break;
    // Lines lie at whole multiples of the spacing from the reference point, shifted by o: with
    // ymin = -1.3, spacing 0.5 and o = 0 the first is at -1.0.
    for (float kk = std::ceil((ymin - o) / a.spacing);; kk += 1.0f) {
      const float yl = kk * a.spacing + o;
      if (yl > ymax) break;
      std::array<float, kMaxCrossings> xs{};
      int count = 0;
      for (int r = 0; r < rings; ++r) {
        const int first = starts[static_cast<std::size_t>(r)];
        const int last = starts[static_cast<std::size_t>(r + 1)] - 1;
        for (int i = first; i <= last; ++i) {
          const int j = i == last ? first : i + 1;
          const float ya = ty(i), yb = ty(j);
          // A vertex on the line counts as above it. Horizontal edges are thus skipped, which
          // avoids dividing by zero below, and a closed ring is crossed an even number of times.
          if ((ya < yl) == (yb < yl)) continue;
          if (count >= kMaxCrossings) return -1;
          const float xa = tx(i), xb = tx(j);
          xs[static_cast<std::size_t>(count++)] = xa + (xb - xa) * (yl - ya) / (yb - ya);
        }
      }
      if (count % 2 != 0) return -2;
      std::sort(xs.begin(), xs.begin() + count);
      // Sorted crossings are joined in pairs, so inner rings stay unhatched.
      for (int p = 0; p + 1 < count; p += 2) {
        float sx = xs[static_cast<std::size_t>(p)], ex = xs[static_cast<std::size_t>(p + 1)];
        if (!leftToRight) std::swap(sx, ex);
        const float px[2] = {sx * cosA - yl * sinA + a.cx, ex * cosA - yl * sinA + a.cx};
        const float py[2] = {sx * sinA + yl * cosA + a.cy, ex * sinA + yl * cosA + a.cy};
        KRXGPL(px, py, 2, false, a.param);
      }
      // Lines that miss the polygon do not turn the direction, so successive strokes still run to
      // and fro.
      if (count > 0) leftToRight = !leftToRight;
    }
  }
  return 0;
}

float ReducedAngle(float angle) {
  constexpr float kPi = std::numbers::pi_v<float>;
  float r = std::fmod(angle, kPi);
  // Half a turn leaves a hatch direction unchanged: 135 degrees becomes -45.
  if (r > 0.5f * kPi) r -= kPi;
  return r;
}

}  // namespace

int KRXGHA(DgArea& a) {
  if (a.n < 1) return 0;
  const KrxDiagram& g = D();
  int result = 0;
  const std::array<float, 2> angles = {a.angle, a.angle + 0.5f * std::numbers::pi_v<float>};
  const std::array<int, 2> counts = {g.hatchN1, g.hatchN2};
  const std::array<float, 2> bands = {g.hatchR1 * a.spacing, g.hatchR2 * a.spacing};
  for (std::size_t f = 0; f < 2; ++f) {
    if (f == 1 && g.hatchN2 < 1) break;
    float r = ReducedAngle(angles[f]);
    // Makes the sine exactly 0, so nearly level hatching comes out level.
    if (std::fabs(r) < 0.001f) r = 0.0f;
    const int family = HatchFamily(a, counts[f], bands[f], std::cos(r), std::sin(r));
    // A failure in the first family does not stop the second, which crosses it at a right angle.
    if (family != 0) result = family;
  }
  return result;
}

// Has the same signature as KRXGHA, so KRXGBR can take either. Ring starts are not passed on: the
// vertices go to POLY as one polygon.
int KRXGFL(DgArea& a) {
  POLY(a.x, a.y, a.n, a.param);
  return 0;
}

}  // namespace krux
