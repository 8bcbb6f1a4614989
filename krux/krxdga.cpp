// Diagram axes: their definition from explicit values or from data, the
// selection of the current axis, the axis line with its ticks, grid lines
// and the axis title.
//
// Everything drawn for an axis is placed in axis-local coordinates: u along
// the axis from its start, v across it, measured outward from the axis line
// through the side factor.  Ticks, label rows and the title stack outward
// through the annotation offset.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

constexpr std::size_t Ix(int d) { return static_cast<std::size_t>(d - 1); }

// The axis matrix of direction d with its line at page coordinate pos of
// the other direction.
void SetAxisMatrix(int d, float pos) {
  KrxDiagram& g = D();
  Matrix m = kIdentity;
  if (d == 1) {
    m[12] = g.plo[0];
    m[13] = pos;
  } else {
    m[0] = 0.0f, m[1] = 1.0f;
    m[4] = -1.0f, m[5] = 0.0f;
    m[12] = pos;
    m[13] = g.plo[1];
  }
  g.axisMatrix = m;
}

// An axis-local point on the page.
void AxisPoint(float u, float v, float& x, float& y) {
  const Matrix& m = D().axisMatrix;
  x = m[0] * u + m[4] * v + m[12];
  y = m[1] * u + m[5] * v + m[13];
}

void AxisLine(float u1, float v1, float u2, float v2, int pen) {
  float x[2], y[2];
  AxisPoint(u1, v1, x[0], y[0]);
  AxisPoint(u2, v2, x[1], y[1]);
  KRXGPL(x, y, 2, false, pen);
}

void KRXDAD(int d) {
  KrxDiagram& g = D();
  g.valuesChanged[Ix(d)] = true;
  g.defined[Ix(d)] = true;
  g.mapsValid = false;
  DgSaveEdgeOffset();
  g.curDir = 0;
  // Axes are mostly defined before the picture opens: the pen is moved only
  // when there is one to move in, so that no missing-picture report follows.
  if (krxcom.pic.open > 0) KRXGMV(0.5f, 1.0f, 0);
}

// The axis line and its ticks.
void KRXAXT() {
  KrxDiagram& g = D();
  std::int32_t ints[1] = {};
  float reals[2] = {};
  DATCHR(ints, 0, reals, 2);
  const float t = g.sideFactor * reals[1] * 0.5f;
  AxisLine(0.0f, g.offset, g.axis.length, g.offset, g.axisPen);
  for (int i = 1; i <= g.axis.nt; ++i) {
    const float u = g.axis.of + static_cast<float>(i - 1) * g.axis.sp;
    AxisLine(u, g.offset, u, g.offset + t, g.axisPen);
  }
  g.offset += t;
}

// Grid lines of the current axis: fraction f of a tick interval, linear or
// within decades.
void KRXGRD(int n, float f, bool decades, int ipen) {
  KrxDiagram& g = D();
  const int d = g.curDir;
  const int o = d == 1 ? 2 : 1;
  const float length = g.axis.length;
  const float sp = g.axis.sp;
  bool forward = true;
  bool stepDown = true;
  float markerSize = -1.0f;
  for (float b = g.axis.of - sp; b <= length + 0.001f; b += sp) {
    for (int k = 0; k < n; ++k) {
      float u = 0.0f;
      const float kf = static_cast<float>(k) * f;
      if (!decades) {
        u = b + kf * sp;
      } else {
        const float l = std::log10(1.0f + kf);
        u = g.axis.ts < 0.0f ? b + (1.0f - l) * sp : b + l * sp;
      }
      if (u < 0.0f || u > length + 0.001f) continue;
      const float at = g.plo[Ix(d)] + u;
      const float lo = g.plo[Ix(o)], hi = g.phi[Ix(o)];
      if (ipen != 2 && ipen != -1) {
        const float from = forward ? hi : lo, to = forward ? lo : hi;
        const float x[2] = {d == 1 ? at : from, d == 1 ? at : to};
        const float y[2] = {d == 1 ? from : at, d == 1 ? to : at};
        KRXGPL(x, y, 2, false, ipen);
        if (ipen == 1) forward = !forward;
        continue;
      }
      // Points along the grid line, one per tick of the other direction.
      const float osp = g.sp[Ix(o)];
      const int count = g.nt[Ix(o)];
      for (int p = 0; p < count; ++p) {
        const float dist = stepDown ? (hi - lo) - static_cast<float>(p) * osp
                                    : (hi - lo) - static_cast<float>(count - 1 - p) * osp;
        const float across = lo + dist;
        const float px = d == 1 ? at : across;
        const float py = d == 1 ? across : at;
        if (ipen == 2) {
          LINE(px, py, 0);
          LINE(px, py, 1);
        } else {
          KRXGMK(3, px, py, markerSize);
        }
      }
      stepDown = !stepDown;
    }
    if (sp <= 0.0f) break;
  }
}

void Grid(int routine, int n, int ipen, bool decades) {
  KRXDGE(routine);
  DgExit exit;
  KRXDGA(1);
  n = KRXRNG(n, 1, 100);
  KRXDGA(2);
  ipen = KRXRNG(ipen, -1, 255);
  KRXDGA(0);
  if (ipen == 0) return;
  if (D().curDir == 0) {
    DgError(633, 0, 0);
    return;
  }
  const float f = decades ? 9.0f / static_cast<float>(n) : 1.0f / static_cast<float>(n);
  KRXGRD(n, f, decades, ipen);
}

void DefineFromData(int routine, std::span<const float> vals, int n, int idir, bool decades) {
  KRXDGE(routine);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(2);
  if (std::abs(n) < 1 || std::abs(n) > 10000) DgError(113, n, 2);
  KRXDGA(3);
  idir = KRXRNG(idir, 1, 3);
  KRXDGA(0);
  float vmin = 0.0f, vmax = 0.0f;
  MIMATB(vals, std::abs(n), 1, vmin, vmax);
  float start = 0.0f, end = 0.0f, step = 1.0f;
  if (decades) {
    NIGLAB(vmin, vmax, start, end);
  } else {
    NICLAB(vmin, vmax, 5, start, end, step);
  }
  const int d = g.dirTable[static_cast<std::size_t>(idir)];
  const std::size_t i = Ix(d);
  if (n > 0) {
    g.as[i] = start, g.ae[i] = end, g.ts[i] = step;
  } else {
    g.as[i] = end, g.ae[i] = start, g.ts[i] = -step;
  }
  g.kind[i] = 0;
  KRXDAD(d);
}

}  // namespace

void DEFAX(float vstart, float vend, float vstep, int idir) {
  KRXDGE(601);
  DgExit exit;
  KrxDiagram& g = D();
  // The direction table has four entries: an argument outside them is a
  // range error, as a table entry outside 1..3 is.
  KRXDGA(4);
  idir = KRXRNG(idir, 0, 3);
  const int d = KRXRNG(g.dirTable[static_cast<std::size_t>(idir)], 1, 3);
  if (vstart == vend) {
    DgError(623, 0, 2);
    return;
  }
  const std::size_t i = Ix(d);
  g.as[i] = vstart;
  g.ae[i] = vend;
  if ((vend > vstart && vstep <= 0.0f) || (vstart > vend && vstep >= 0.0f)) {
    DgError(623, 0, 3);
    return;
  }
  g.ts[i] = vstep;
  g.kind[i] = 0;
  KRXDAD(d);
}

void DEFAXA(std::span<const float> vals, int n, int idir) { DefineFromData(670, vals, n, idir, false); }
void DEFAXX(std::span<const float> vals, int n, int idir) { DefineFromData(671, vals, n, idir, true); }

void SELAX(int iax) {
  KRXDGE(603);
  DgExit exit;
  KrxDiagram& g = D();
  DgSaveEdgeOffset();
  KRXDGA(1);
  const int a = std::abs(iax);
  if (a < 1 || a > 3 || g.dirTable[static_cast<std::size_t>(a)] >= 3) {
    DgError(113, iax, 1);
    return;
  }
  const int d = g.dirTable[static_cast<std::size_t>(a)];
  g.curDir = d;
  g.curSide = iax < 0 ? 2 : 1;
  if (d == 1) {
    g.sideFactor = iax > 0 ? -1.0f : 1.0f;
  } else {
    g.sideFactor = iax > 0 ? 1.0f : -1.0f;
  }
  g.offset = g.savedOffset[static_cast<std::size_t>(g.curSide - 1)][Ix(d)];
  const int o = d == 1 ? 2 : 1;
  SetAxisMatrix(d, g.curSide == 1 ? g.plo[Ix(o)] : g.phi[Ix(o)]);
  g.flag3d = 1;
  const std::size_t i = Ix(d);
  g.axis = {g.as[i], g.ae[i], g.ts[i], g.vt[i], g.nt[i], g.sp[i], g.of[i], g.phi[i] - g.plo[i]};
}

void AXIS(int imode, int iax) {
  KRXDGE(610);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(1);
  imode = KRXRNG(imode, -3, 3);
  KRXDGA(0);
  DgMapsCurrent();
  int m = std::abs(imode);
  if (m == 3) m = 0;
  SELAX(iax);
  const int d = g.curDir;
  if (d == 0) return;
  const std::size_t side = static_cast<std::size_t>(g.curSide - 1);
  if (m == 2) {
    if (g.drawn[side][Ix(d)]) {
      g.offset = g.savedOffset[side][Ix(d)];
    } else {
      DgError(642, 2, 0);
      m = 1;
    }
  }
  const int o = d == 1 ? 2 : 1;
  float pos = g.curSide == 1 ? g.plo[Ix(o)] : g.phi[Ix(o)];
  if (m == 1) {
    g.drawn[side][Ix(d)] = true;
    g.savedOffset[side][Ix(d)] = 0.0f;
    g.offset = 0.0f;
  } else if (m == 0) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    DATUSR(x, y, z);
    pos = d == 1 ? y : x;
    g.curSide = 0;
    g.offset = 0.0f;
  }
  SetAxisMatrix(d, pos);
  if (imode >= 0) KRXAXT();
}

void AXANOT(std::string_view key, int idir) {
  KRXDGE(605);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(2);
  idir = KRXRNG(idir, 1, 3);
  KRXDGA(0);
  const int mode = KRXKEY("BOTLASFIRNONCEN", 5, key, 3);
  if (mode == 0) {
    DgError(682, -1, 0);
    return;
  }
  g.annMode[Ix(g.dirTable[static_cast<std::size_t>(idir)])] = mode - 1;
}

void AXGRD(int n, int ipen) { Grid(617, n, ipen, false); }
void AXGGRD(int n, int ipen) { Grid(618, n, ipen, true); }

void AXTIT(std::string_view title) {
  KRXDGE(614);
  DgExit exit;
  KrxDiagram& g = D();
  if (g.curDir == 0) {
    DgError(633, 0, 0);
    return;
  }
  std::int32_t ints[1] = {};
  float r[10] = {};
  DATCHR(ints, 0, r, 10);
  const float h = r[1], rc = r[3], ey = r[4], ex = r[5], jh = r[8], jv = r[9];
  if (std::fabs(ex) > 0.05f && std::fabs(ex) < 0.95f) {
    DgError(651, 0, 0);
    return;
  }
  const float len = g.axis.length;
  std::string_view text = title.substr(0, static_cast<std::size_t>(std::max(KRXLEN(title), 1)));
  if (text.empty()) text = " ";
  float w = 0.0f;
  int lines = 1;
  DATCXC(text, w, lines);
  const float nl = static_cast<float>(lines - 1);
  const float gg = g.sideFactor * h;
  const float o = g.offset + 0.25f * gg;
  float v = o;
  if (std::fabs(ey) < 0.5f) {
    CJUST(len * ex < 0.0f ? 0.0f : 1.0f, (rc - nl) / 2.0f);
    v = o + 0.5f * (rc + nl) * gg;
    g.offset = o + (rc + nl) * gg;
  } else {
    CJUST(gg * ey > 0.0f ? 0.0f : 1.0f, len * ey >= 0.0f ? -nl : rc);
    v = o;
    g.offset = o + w * g.sideFactor;
  }
  BGNTRN();
  MODTRN(0);
  COMP(g.axisMatrix);
  LINE3(len, v, 0.0f, 0);
  CHARC(text);
  ENDTRN();
  g.offset += 0.5f * gg;
  CJUST(jh, jv);
}

}  // namespace krux
