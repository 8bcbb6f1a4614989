// Curves, markers and curve legends of the diagram package: the value
// fetch through the axis maps, the diagram pen, the built-in markers and the
// legend entries that explain a curve.
#include <algorithm>
#include <cmath>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

// Marker number (0..89) to its parts: orientation * 25 + shape, two parts
// stored as first * 100 + second.
constexpr std::array<int, 90> kMarkerParts = {
    0, 1, 51, 7, 8, 2, 3, 4, 708, 703,
    700, 901, 5951, 1205, 3730, 702, 703, 704, 904, 5904,
    800, 901, 5951, 5, 30, 802, 1003, 1104, 104, 5104,
    1300, 1301, 1351, 1305, 1330, 1302, 1303, 1304, 504, 3004,
    0, 1, 51, 5, 30, 2, 3, 4, 1702, 4202,
    0, 1401, 6551, 2105, 630, 1602, 2203, 2304, 1804, 4304,
    0, 1501, 6451, 7105, 5630, 6602, 7203, 7304, 104, 5104,
    0, 1901, 7051, 8105, 9630, 9102, 9703, 9804, 504, 3004,
    0, 2001, 6951, 3105, 4630, 4102, 4703, 4804, 502, 3002,
};

// Shape to its stroke-list entries: first entry (from 1) * 100 + count.
constexpr std::array<int, 24> kShapes = {
    104, 503, 804, 1204, 1616, 3204, 3603, 3904, 4304, 4705,
    5204, 5604, 6004, 6404, 6803, 7104, 7504, 7906, 8512, 9703,
    10003, 10303, 10603, 10909,
};

// Stroke list: code * 10000 + (x + 40) * 100 + (y + 40), in table units of
// which 80 span the marker; code 0 adds a point, 1 ends an open stroke,
// 2 ends a closed figure.
constexpr std::array<int, 117> kStrokes = {
    2020, 2060, 6060, 26020, 620, 7420, 24080, 0, 8000, 8080,
    20080, 4000, 8040, 4080, 20040, 325, 1212, 2503, 4000, 5503,
    6812, 7725, 8040, 7755, 6868, 5577, 4080, 2577, 1268, 355,
    20040, 4015, 8040, 4065, 20040, 6540, 4080, 21540, 4000, 14080,
    40, 18040, 0, 18080, 80, 18000, 620, 4040, 17420, 4040,
    14080, 2020, 16060, 2060, 16020, 1212, 16868, 1268, 16812, 40,
    18040, 4065, 14015, 3838, 4238, 4242, 23842, 6340, 4080, 21740,
    1740, 620, 7420, 26340, 8040, 8080, 80, 20040, 0, 8000,
    4040, 8080, 80, 24040, 6868, 5577, 4080, 2577, 1268, 4040,
    1212, 2503, 4000, 5503, 6812, 24040, 620, 4020, 24080, 4020,
    7420, 24080, 8040, 4065, 20040, 8040, 4080, 20040, 8040, 7755,
    6868, 5577, 4080, 2577, 1268, 355, 20040,
};

// Room for one stroke. The longest entry in kShapes has 16 points, and KRXGMK drops points past
// this limit.
constexpr int kMarkerPoints = 32;

// Hook for markers defined by the caller: none are defined in this system.
void KRXGUM(int /*marker*/, std::span<float> /*x*/, std::span<float> /*y*/, std::span<int> /*codes*/,
            int& count) {
  count = 0;
}

}  // namespace

// Fetches value i, counted from 1, and maps it by the scale and offset of the axis that dataAxis
// assigns to it. The raw value is remembered in lastValue even when undefined.
float KRXGVL(int axis, std::span<const float> values, int i) {
  KrxDiagram& g = D();
  const float raw = values[static_cast<std::size_t>(i - 1)];
  g.lastValue[static_cast<std::size_t>(axis - 1)] = raw;
  // An undefined value goes back unscaled, so that callers can still recognise it by comparing
  // with g.undefined.
  if (raw >= g.undefined) return raw;
  const int d = g.dataAxis[static_cast<std::size_t>(axis - 1)];
  return raw * DgScale(d) + DgOffset(d);
}

// Pen -1 suppresses both the line and the update of penPoint; other pens record the new point.
void KRXGMV(float x, float y, int pen) {
  if (pen == -1) return;
  LINE(x, y, pen);
  D().penPoint = {x, y};
}

// Closes a curve: the assignment of data to axes returns to 1, 2, 3, and the pen moves to phi[0]
// at the height where drawing stopped. Whatever was drawn last therefore decides y.
void KRXGCE() {
  KrxDiagram& g = D();
  g.dataAxis = {1, 2, 3};
  float x = 0.0f, y = 0.0f, z = 0.0f;
  DATUSR(x, y, z);
  KRXGMV(g.phi[0], y, 0);
}

// Draws one marker centred on x, y from the stroke tables. A negative size is replaced by the
// computed one and handed back through the reference, so a caller drawing many markers pays for
// the lookup once.
void KRXGMK(int marker, float x, float y, float& size) {
  KrxDiagram& g = D();
  int k = 0;
  bool filled = false;
  if (marker < 0) {
    std::array<float, kMarkerPoints> ux{}, uy{};
    std::array<int, kMarkerPoints> codes{};
    int count = 0;
    // No points come back and k stays 0, so a negative marker number is drawn as marker 0,
    // unfilled.
    KRXGUM(marker, ux, uy, codes, count);
  } else {
    k = marker % 100;
    if (k > 89) k = 0;
    // Numbers from 40 are filled by themselves, while 0 to 7 are filled when a hundred is added: 3
    // is open and 103 filled.
    filled = k >= 40 || (marker >= 100 && k < 8);
  }
  if (size < 0.0f) {
    float ndc = 0.0f;
    DATMAR(ndc);
    float px = 0.0f, py = 0.0f;
    MMLENG("PAG", px, py);
    if (ndc != 0.0f) {
      float nx = 0.0f, ny = 0.0f;
      MMLENG("NDC", nx, ny);
      // Converts the marker size from NDC to page units through the two lengths MMLENG gives for
      // the same measure.
      size = ndc / nx * px;
    } else {
      size = 3.0f * px;
    }
  }
  const float u = size / 80.0f;
  // An entry of 100 or more names two parts, drawn one after the other: 708 gives parts 7 and 8,
  // while 51 is a single part.
  const int entry = kMarkerParts[static_cast<std::size_t>(k)];
  const int first = entry / 100;
  const std::array<int, 2> parts = {first >= 1 ? first : entry % 100, entry % 100};
  const int nparts = first >= 1 ? 2 : 1;
  for (int p = 0; p < nparts; ++p) {
    const int part = parts[static_cast<std::size_t>(p)];
    // A part splits into orientation and shape: 59 is orientation 2 with shape 9.
    const int o = part / 25;
    const int s = part % 25;
    const int shape = kShapes[static_cast<std::size_t>(s)];
    const int from = shape / 100;
    const int count = shape % 100;
    std::array<float, kMarkerPoints> sx{}, sy{};
    int n = 0;
    for (int e = from; e < from + count; ++e) {
      const int w = kStrokes[static_cast<std::size_t>(e - 1)];
      // A stroke number unpacks into code and shifted coordinates: 26020 is code 2 at x = 60 - 40
      // = 20 and y = 20 - 40 = -20. The point is added before its code is acted on, so it belongs
      // to the figure it ends.
      const int code = w / 10000;
      const float tx = static_cast<float>((w / 100) % 100 - 40) * u;
      const float ty = static_cast<float>(w % 100 - 40) * u;
      float px = x + tx, py = y + ty;
      // Quarter turns about the marker centre, made by swapping and negating the table offsets;
      // orientation 0 uses them as they are.
      switch (o) {
        case 1: px = x + ty, py = y - tx; break;
        case 2: px = x - tx, py = y - ty; break;
        case 3: px = x - ty, py = y + tx; break;
        default: break;
      }
      if (n < kMarkerPoints) {
        sx[static_cast<std::size_t>(n)] = px;
        sy[static_cast<std::size_t>(n)] = py;
        ++n;
      }
      if (code == 1) {
        KRXGPL(sx, sy, n, false, 1);
        // The point arrays are reused, so the count must restart before the next stroke of the
        // same shape.
        n = 0;
      } else if (code == 2) {
        // Only the first part is filled; a second part is drawn over it as an outline.
        if (filled && p == 0) {
          const int n1 = g.hatchN1, n2 = g.hatchN2;
          const float r1 = g.hatchR1, r2 = g.hatchR2;
          // The fill borrows the hatch pattern fields of the shared record for the call to KRXGHA.
          // They are put back right after it, so a pattern set through HACREP survives drawing a
          // marker.
          g.hatchN1 = 1, g.hatchR1 = 0.0f, g.hatchN2 = 0, g.hatchR2 = 0.0f;
          float fx = 0.0f, fy = 0.0f;
          DgPageMm(fx, fy);
          DgArea area{std::span<const float>(sx.data(), static_cast<std::size_t>(n)),
                      std::span<const float>(sy.data(), static_cast<std::size_t>(n)), n, {}, 0, x, y,
                      g.fineSpacingMm * fy, 0.0f, 1};
          KRXGHA(area);
          g.hatchN1 = n1, g.hatchR1 = r1, g.hatchN2 = n2, g.hatchR2 = r2;
        }
        // The outline follows the fill, so that it lies on top.
        KRXGPL(sx, sy, n, true, 1);
        n = 0;
      }
    }
  }
}

void KRXGTX(float x, float y, std::string_view text) {
  LINE(x, y, 0);
  CHARC(text);
}

// Notes the current position and character settings, then makes the text horizontal and unshifted
// for the legend entry. DgLegendEnd must follow with the same record, or the caller's angle and
// justification are lost.
DgLegend DgLegendBegin() {
  DgLegend e;
  float z0 = 0.0f;
  DATUSR(e.x0, e.y0, z0);
  std::int32_t ints[1] = {};
  float reals[10] = {};
  DATCHR(ints, 0, reals, 10);
  e.h = reals[0];
  e.s = reals[1];
  e.angle = reals[7];
  e.jh = reals[8], e.jv = reals[9];
  // Angle and justification are changed only if they differ from zero, and DgLegendEnd restores
  // them under the same conditions.
  if (e.angle != 0.0f) CROTA(0.0f);
  if (e.jh != 0.0f || e.jv != 0.0f) CJUST(0.0f, 0.0f);
  return e;
}

void DgLegendEnd(const DgLegend& e, float x, std::string_view text) {
  KRXGTX(x, e.y0, text);
  float width = 0.0f;
  int lines = 1;
  DATCXC(text, width, lines);
  // Returns to the left edge and goes down by the number of text lines plus a half, so entries
  // drawn in succession stack: a two-line text moves down 2.5 * s.
  KRXGMV(e.x0, e.y0 - (static_cast<float>(lines) + 0.5f) * e.s, 0);
  if (e.angle != 0.0f) CROTA(e.angle);
  if (e.jh != 0.0f || e.jv != 0.0f) CJUST(e.jh, e.jv);
}

// Joins the defined points of a curve. Pen 0 goes to the first point and to the first one after a
// gap, so no line crosses undefined values, and a lone point between two gaps leaves no line.
void PLOTAB(std::span<const float> x, std::span<const float> y, int n, int ipen) {
  KRXDGE(621);
  DgExit exit;
  KRXDGA(3);
  n = KRXRNG(n, 1, 10000);
  DgMapsCurrent();
  const KrxDiagram& g = D();
  int pen = 0;
  for (int i = 1; i <= n; ++i) {
    const float px = KRXGVL(1, x, i);
    const float py = KRXGVL(2, y, i);
    if (px < g.undefined && py < g.undefined) {
      KRXGMV(px, py, pen);
      // From the next point on the caller's pen draws, until an undefined value resets it.
      pen = ipen;
    } else {
      pen = 0;
    }
  }
  KRXGCE();
}

void PLOMAR(std::span<const float> x, std::span<const float> y, int n, int marker) {
  KRXDGE(624);
  DgExit exit;
  KRXDGA(3);
  n = KRXRNG(n, 1, 10000);
  KRXDGA(4);
  marker = KRXRNG(marker, -255, 255);
  KRXDGA(0);
  DgMapsCurrent();
  const KrxDiagram& g = D();
  // Computed by the first KRXGMK call and then kept, which gives the markers of one curve the same
  // size.
  float size = -1.0f;
  // Used as the end position when there is no defined point.
  std::array<float, 2> last = {0.5f, 0.5f};
  for (int i = 1; i <= n; ++i) {
    const float px = KRXGVL(1, x, i);
    const float py = KRXGVL(2, y, i);
    if (px < g.undefined && py < g.undefined) {
      KRXGMK(marker, px, py, size);
      last = {px, py};
    }
  }
  // The strokes of a marker can end away from its centre. Going back to the last data point first
  // lets KRXGCE take that point's height.
  LINE(last[0], last[1], 0);
  KRXGCE();
}

// Draws a sample of the curve and then its text, with distances in multiples of h from the current
// position. The text starts at 4 * h, clear of either sample.
void TABLEG(int ipen, int marker, std::string_view text) {
  KRXDGE(631);
  DgExit exit;
  KRXDGA(1);
  ipen = KRXRNG(ipen, 0, 255);
  KRXDGA(2);
  marker = KRXRNG(marker, -255, 255);
  KRXDGA(0);
  const DgLegend e = DgLegendBegin();
  const float x0 = e.x0, y0 = e.y0, h = e.h;
  // A negative marker means a curve without markers, so the sample is a straight line from h to 3
  // * h.
  if (marker < 0) {
    const float lx[2] = {x0 + h, x0 + 3.0f * h};
    const float ly[2] = {y0 + 0.5f * h, y0 + 0.5f * h};
    KRXGPL(lx, ly, 2, false, ipen);
  } else {
    float size = -1.0f;
    KRXGMK(marker, x0 + 2.0f * h, y0 + 0.5f * h, size);
    // The line rises to the marker and falls again, showing the pen and the marker together.
    const float lx[3] = {x0 + 0.5f * h, x0 + 2.0f * h, x0 + 3.5f * h};
    const float ly[3] = {y0, y0 + 0.5f * h, y0};
    KRXGPL(lx, ly, 3, false, ipen);
  }
  DgLegendEnd(e, x0 + 4.0f * h, text);
}

}  // namespace krux
