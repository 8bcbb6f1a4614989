// Bar charts and the legend entries of hatched and filled areas.  Each bar
// spans, at a position along one diagram axis, the interval between two
// values on the other; its rectangle is handed to an area routine
// (hatching or filling) and then framed.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

constexpr float kRad = std::numbers::pi_v<float> / 180.0f;

// The orientation of a caller's axis number: axes 1 and 2 only; any other
// number is an argument error and never indexes the table.
int Orientation(int iaxis, int argument) {
  KRXDGA(argument);
  return KRXRNG(iaxis, 1, 2);
}

int CurrentColour() {
  std::int32_t ints[5] = {};
  float reals[1] = {};
  DATATR(ints, 5, reals, 0);
  return ints[4];
}

// The closed frame of a rectangle, left out for fill style 1.
void KRXGFR(float x, float y, float w, float h, int /*colour*/, int param) {
  if (param == 1) return;
  const float fx[4] = {x, x + w, x + w, x};
  const float fy[4] = {y, y, y + h, y + h};
  KRXGPL(fx, fy, 4, true, 1);
}

void KRXGBR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float width,
            float angle, int o, int param, DgAreaFn area) {
  KrxDiagram& g = D();
  const int colour = CurrentColour();
  DgMapsCurrent();
  g.dataAxis = {o, 3 - o, 3 - o};
  const float w = width * DgScale(o);
  float fx = 0.0f, fy = 0.0f;
  if (param == -1) DgPageMm(fx, fy);
  const float spacing = g.hatchSpacingMm * fx;
  for (int i = 1; i <= n; ++i) {
    const float vp = KRXGVL(1, p, i);
    const float va = KRXGVL(2, a, i);
    const float vb = KRXGVL(3, b, i);
    if (g.lastValue[0] >= g.undefined || g.lastValue[1] >= g.undefined || g.lastValue[2] >= g.undefined) continue;
    std::array<float, 4> x{}, y{};
    float cx = 0.0f, cy = 0.0f;
    if (o == 1) {
      x = {vp - 0.5f * w, vp + 0.5f * w, vp + 0.5f * w, vp - 0.5f * w};
      y = {vb, vb, va, va};
      cx = vp, cy = 0.5f * (va + vb);
    } else {
      x = {va, vb, vb, va};
      y = {vp + 0.5f * w, vp + 0.5f * w, vp - 0.5f * w, vp - 0.5f * w};
      cx = 0.5f * (va + vb), cy = vp;
    }
    if (param != 0) {
      DgArea r{x, y, 4, {}, 0, cx, cy, spacing, angle, param == -1 ? 1 : param};
      area(r);
    }
    if (o == 1) {
      KRXGFR(vp - 0.5f * w, va, w, vb - va, colour, param);
    } else {
      KRXGFR(va, vp - 0.5f * w, vb - va, w, colour, param);
    }
  }
  g.dataAxis = {1, 2, 3};
}

// A legend box with its text at the current point; the pen then moves to
// the place of the next entry.
void AreaLegend(float size, float angle, int style, bool filled, std::string_view text) {
  KrxDiagram& g = D();
  const DgLegend e = DgLegendBegin();
  const float x0 = e.x0, y0 = e.y0, h = e.h;
  const int colour = CurrentColour();
  const float w = size < 0.001f ? 2.0f * h : size;
  std::array<float, 4> x = {x0 + 0.5f * w, x0 + 1.5f * w, x0 + 1.5f * w, x0 + 0.5f * w};
  std::array<float, 4> y = {y0, y0, y0 + 0.5f * w, y0 + 0.5f * w};
  if (filled) {
    POLY(x, y, 4, style);
  } else if (angle >= 0.0f) {
    float fx = 0.0f, fy = 0.0f;
    DgPageMm(fx, fy);
    DgArea a{x, y, 4, {}, 0, x0 + w, y0 + 0.25f * w, g.hatchSpacingMm * fx, angle * kRad, 1};
    KRXGHA(a);
  }
  KRXGFR(x0 + 0.5f * w, y0, w, 0.5f * w, colour, filled ? style : 0);
  DgLegendEnd(e, x0 + 2.0f * w, text);
}

}  // namespace

void HACBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w, float angle,
            int iaxis) {
  KRXDGE(627);
  DgExit exit;
  KRXDGA(4);
  n = KRXRNG(n, 1, 100);
  const int o = Orientation(iaxis, 7);
  KRXDGA(0);
  if (angle >= 0.0f) {
    KRXGBR(p, a, b, n, w, (angle + (o == 2 ? 90.0f : 0.0f)) * kRad, o, -1, KRXGHA);
  } else {
    KRXGBR(p, a, b, n, w, -1.0f, o, 0, KRXGHA);
  }
}

void PLOBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w, int iaxis) {
  KRXDGE(626);
  DgExit exit;
  Orientation(iaxis, 6);
  KRXDGA(0);
  HACBAR(p, a, b, n, w, -1.0f, iaxis);
}

void FILBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w, int icol,
            int iaxis) {
  KRXDGE(682);
  DgExit exit;
  KRXDGA(4);
  n = KRXRNG(n, 1, 100);
  KRXDGA(6);
  icol = KRXRNG(icol, 1, 8191);
  const int o = Orientation(iaxis, 7);
  KRXDGA(0);
  KRXGBR(p, a, b, n, w, 0.0f, o, icol, KRXGFL);
}

void BARLEG(float size, float angle, std::string_view text) {
  KRXDGE(632);
  DgExit exit;
  AreaLegend(size, angle, 0, false, text);
}

void FILLEG(float size, int icol, std::string_view text) {
  KRXDGE(635);
  DgExit exit;
  KRXDGA(2);
  icol = KRXRNG(icol, 1, 8191);
  KRXDGA(0);
  AreaLegend(size, 0.0f, icol, true, text);
}

}  // namespace krux
