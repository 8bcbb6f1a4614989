// The drawing of a graph: the check of its curves, the axis limits, the
// layout of plot area, titles, legend and text box (shrinking the
// characters until they fit), the axes through the kernel's diagram
// package, and each curve as points and lines, histogram bars, a surface,
// contour lines or a pie.
//
// Coordinates: L, R, B, T are the limits of the current window (0..1 for a
// GRAPH display); cw and ch the current character width and height.  Curve
// data are copied out of the pool for the drawing of one curve only, in
// log10 on a logarithmic axis.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "skizra/src/graph.h"
#include "skizra/src/graphint.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"

namespace skizra {
namespace {

using internal::CurrentGraph;
using internal::CurrentOptions;

// Fill styles of bars and pie segments. An entry whose fill is negative has none of its own: the
// drawing routines then take solid when colour is on and hollow when it is off.
constexpr int kHollow = 0, kHatched = 1, kSolid = 2;
// A pie with more segments than this is still drawn, but cut to the first 30 with a message.
constexpr int kMaxSegments = 30;
// The largest real of the machine constants, where a limit search starts.
constexpr float kLargest = 1.7014118e38F;

// POSITION counts from 1, as the messages to the user do. A graph must be selected, since the
// pointer is not tested here; the callers check that first through Drawing or SZWCHK.
GraphEntry& Entry(int position) { return CurrentGraph()->entries[static_cast<std::size_t>(position - 1)]; }

const GraphCurveRecord& RecordOf(const GraphEntry& e) {
  // Stands in for a curve number without a record. Its vectors are all -1 and its legend is blank,
  // so callers can chain Vector, SZGLEN and Legend without a null test and simply find length 0.
  static const GraphCurveRecord none;
  const GraphCurveRecord* r = internal::CurveRecord(e.curve);
  return r == nullptr ? none : *r;
}

int Vector(const GraphEntry& e, int which) { return RecordOf(e).vectors[static_cast<std::size_t>(which)]; }

// The text is a view into the curve table, so it holds only as long as the record is left
// unchanged.
std::string_view Legend(const GraphEntry& e) { return RecordOf(e).legend.trimmed(); }

CurveType TypeOf(const GraphEntry& e) { return static_cast<CurveType>(e.type); }

// The closing lines of an entry left out: WHAT ("Graph", "Curve", "Pie")
// number POSITION with its legend; the message emitted at level 2 and the
// entry's drawn flag cleared.
void LeftOut(std::string_view what, int position) {
  // The caller has already put the reason as the first lines of the message and must not emit it
  // itself; MSGUSE below sends reason and closing lines together.
  GraphEntry& e = Entry(position);
  notika::MSGPUT(std::string(what) + " number");
  notika::MSGADI(1, position);
  if (!Legend(e).empty()) {
    notika::MSGADT(1, "with legend:");
    notika::MSGADT(1, Legend(e));
  }
  notika::MSGADT(1, "will not be drawn.");
  notika::MSGUSE(2);
  // From here on the axis limits, the layout, the legend count and the drawing loops pass over
  // this entry.
  e.drawn = false;
}

// The values of real vector NUMBER (empty when it has none); false when no
// memory could be had.
bool Values(int number, std::vector<float>& v, bool& readable) {
  // Two results are kept apart: the return value speaks of memory only, READABLE says whether the
  // values could be fetched. A missing or empty vector is neither failure; it gives an empty V,
  // which is how absent Y, Z or width vectors reach the drawing code.
  readable = true;
  v.clear();
  const int n = SZGLEN(number);
  if (n <= 0) return true;
  try {
    v.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  int got = n, st = 0;
  SZGVEC(number, 1, got, v, st);
  if (st != 0 || got != n) readable = false;
  return true;
}

void Log10(std::vector<float>& v) {
  for (float& x : v) x = std::log10(x);
}

// A text of the graph at the window point (X, Y).
void TextAt(float x, float y, std::string_view text) {
  const std::array<float, 3> p{x, y, 0.0F};
  const std::array<std::string_view, 1> lines{text};
  int st = 0;
  SZDTXL(0, p, lines, 1, st);
}

void MoveTo(float x, float y) { krux::LINE(x, y, 0); }

// The drawing index (count of drawn entries up to POSITION) and the legend
// line (drawn entries with a legend before it).
void Counts(int position, int& index, int& legendLine) {
  index = legendLine = 0;
  for (int i = 1; i <= position; ++i) {
    const GraphEntry& e = Entry(i);
    if (!e.drawn) continue;
    ++index;
    if (i < position && !Legend(e).empty()) ++legendLine;
  }
}

// The first drawn entry of CURVE, 0 when there is none.
int DrawnEntry(int curve) {
  const GraphRecord& r = *CurrentGraph();
  for (int i = 1; i <= r.count; ++i)
    if (r.entries[static_cast<std::size_t>(i - 1)].curve == curve && r.entries[static_cast<std::size_t>(i - 1)].drawn)
      return i;
  return 0;
}

// SZWCHK answers true when the wanted state is not there, so the result is turned round: true here
// means a GRAPH display is being drawn.
bool Drawing(std::string_view routine) {
  return !strlib::IsTrue(SZWCHK("Drawing GRA", strlib::kFalse, strlib::kTrue, routine));
}

// One bar per point, with the widths of the histogram rule.
void Bars(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& w, int fill) {
  // Without given widths, neighbouring bars meet halfway between their points. For x = 1, 2, 4 the
  // middle bar has centre 0.25 * (1 + 4 + 4) = 2.25 and width 0.5 * (4 - 1) = 1.5, so it runs from
  // 1.5 to 3; the outer bars run from 0.5 to 1.5 and from 3 to 5. SZGLIM works out the X limits by
  // the same rule, so change both together.
  const std::size_t n = x.size();
  for (std::size_t j = 0; j < n; ++j) {
    float centre = x[j], width = 1.0F;
    if (!w.empty()) {
      // A width vector shorter than the data repeats its last value; a single width serves all
      // bars.
      width = w[std::min(j, w.size() - 1)];
    } else if (n > 1) {
      if (j == 0) width = x[1] - x[0];
      else if (j == n - 1) width = x[n - 1] - x[n - 2];
      else {
        centre = 0.25F * (x[j - 1] + 2.0F * x[j] + x[j + 1]);
        width = 0.5F * (x[j + 1] - x[j - 1]);
      }
    }
    // Each bar goes to the kernel in a call of its own, because the width is one number per call
    // and may differ from bar to bar.
    const std::array<float, 1> p{centre}, a{0.0F}, b{y[j]};
    if (fill == kHollow) krux::PLOBAR(p, a, b, 1, width, 1);
    else if (fill == kHatched) krux::HACBAR(p, a, b, 1, width, 45.0F, 1);
    else krux::FILBAR(p, a, b, 1, width, 1, 1);
  }
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

// The surface or contour of one curve: false when no memory could be had.
bool Matrix(const GraphEntry& e, const std::vector<float>& x, const std::vector<float>& y,
            const std::vector<float>& z, int line, int marker, int position, int& status) {
  // X must hold at least one value, since its extremes are read through iterators; SZDCUR has
  // turned away an empty X vector before. A mismatch of lengths also returns true, with STATUS 1
  // and its message already sent; false is left for lack of memory, which the caller reports.
  const SzGraphOptions& o = *CurrentOptions();
  const auto [xlo, xhi] = std::minmax_element(x.begin(), x.end());
  const float x1 = *xlo, x2 = *xhi;
  float y1 = 0.0F, y2 = 0.0F;
  if (!y.empty()) {
    const auto [ylo, yhi] = std::minmax_element(y.begin(), y.end());
    y1 = *ylo;
    y2 = *yhi;
  }
  // Z is either a full grid over X and Y or one value per scattered point. With 5 X and 4 Y
  // values, 20 Z values make a grid; 20 values in each of the three are scattered points; 5, 4 and
  // 12 match neither and the curve is left out.
  const bool grid = z.size() == x.size() * y.size();
  if (!grid && (y.size() != x.size() || z.size() != x.size())) {
    notika::MSGPUT("The number of points specified on the X Y and");
    notika::MSGADT(1, "Z axis do not match each other.");
    LeftOut("Curve", position);
    status = 1;
    return true;
  }
  int nx = 0, ny = 0;
  std::vector<float> m, work;
  std::vector<std::int32_t> iw;
  try {
    if (grid) {
      // The matrix has twice as many columns and rows as the data grid: 5 by 4 values give 10 by 8
      // cells and an index work space of 18.
      nx = 2 * static_cast<int>(x.size());
      ny = 2 * static_cast<int>(y.size());
      m.resize(static_cast<std::size_t>(nx * ny));
      iw.resize(static_cast<std::size_t>(nx + ny));
      krux::IRRMAT(x, static_cast<int>(x.size()), y, static_cast<int>(y.size()), z, m, nx, ny, iw, x1, x2, y1, y2);
    } else {
      // Scattered points get a square matrix sized by the root of their count: 20 points give
      // round(4.47) = 4, doubled to 8 by 8.
      nx = ny = 2 * Round(std::sqrt(static_cast<float>(x.size())));
      m.resize(static_cast<std::size_t>(nx * ny));
      work.resize(m.size());
      krux::PTSMAT(x, y, z, static_cast<int>(x.size()), m, nx, ny, work, x1, x2, y1, y2);
    }
    if (TypeOf(e) == CurveType::Surface) {
      const int niw = nx * ny + 100;
      iw.assign(static_cast<std::size_t>(niw), 0);
      // The matrix and the work space IW are passed on to M3GRID below, so neither may be resized
      // or refilled in between.
      krux::PLOMA3(m, nx, ny, x1, x2, y1, y2, iw, niw);
      // Data points are marked only while there are at most 40 of them.
      if (z.size() <= 40) {
        krux::BGNTRN();
        krux::MODTRN(1);
        krux::M3TRN();
        for (std::size_t i = 0; i < z.size(); ++i) {
          // In a grid X runs fastest: with 5 X values, i = 7 is x[2], y[1]. Scattered points use
          // the same index in all three vectors.
          const float px = grid ? x[i % x.size()] : x[i], py = grid ? y[i / x.size()] : y[i];
          krux::LINE3(px, py, z[i], 0);
          // With the markers option off MARKER arrives as -1, so the points of a surface then get
          // type 1.
          krux::MARKER(std::max(marker, 1));
        }
        krux::ENDTRN();
      }
      if (o.grid != 0) {
        // The curve's own colour has been set by SZDCUR; the grid lines go back to the foreground
        // colour.
        SZWSCO(0, szdis.fgIndex);
        const int sx = o.axes[0].log ? -9 : 1, sy = o.axes[1].log ? -9 : 1, sz = o.axes[2].log ? -9 : 1;
        krux::M3GRID(32, sx, sy, sz, 1, 1, m, nx, iw);
        krux::M3GRID(64, sx, sy, sz, 2, 1, m, nx, iw);
      }
    } else {
      constexpr float first = 0.0F, last = 0.2F, step = 1.0F;
      const int niw = nx * ny + 300 * Round((last - first) / step);
      iw.assign(static_cast<std::size_t>(std::max(niw, 1)), 0);
      krux::PLOCON(m, nx, ny, first, last, step, line, iw, niw);
      if (z.size() <= 40 && marker > 0 && !y.empty()) {
        const std::size_t n = std::min(x.size(), y.size());
        krux::PLOMAR(x, y, static_cast<int>(n), marker);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  status = 0;
  return true;
}

// The character width and height of the drawing in hand.
float Cw() { return szdis.chrwid; }
// The size is asked for afresh because SZSCHS changes it during the layout; a copy in a local
// variable holds only until the next such call.
float Ch() { return szdis.chrhgt; }

// The decades a logarithmic axis spans between its limits (which are the
// exponents of ten); 0 for an axis that is not logarithmic.
float Decades(const SzAxisOptions& x, const std::array<float, 2>& lim) {
  // Limits are widened to whole decades, and their order does not matter: exponents 0.3 and 4.2
  // count as 0 to 5, five decades.
  if (!x.log) return 0.0F;
  return std::fabs(std::ceil(std::max(lim[0], lim[1])) - std::floor(std::min(lim[0], lim[1])));
}

// The decade labels of a logarithmic X axis ("1.0E+04", seven characters)
// are turned across the axis by the kernel when one with a character's
// room is wider than a decade.  They then reach this much further below
// the axis than one line of labels, and the band below the graph must
// hold it, or the axis title under them falls outside the window.
float TurnedLabelDepth(const SzAxisOptions& x, const std::array<float, 2>& lim, float length) {
  constexpr float kLabelChars = 7.0F;
  // Five decades on a length of 0.8 leave 0.16 each. At a character width of 0.015 a label with
  // its room takes 0.12 and stays level, giving 0; at 0.025 it takes 0.2 and is turned, giving
  // 0.175 less one character height. The test for fewer than one decade also keeps the division
  // from meeting zero.
  const float decades = Decades(x, lim);
  if (decades < 1.0F || (kLabelChars + 1.0F) * Cw() < length / decades) return 0.0F;
  return kLabelChars * Cw() - Ch();
}

// The lines of a logarithmic axis's grid in each decade: the nine of
// every digit while a decade has room for them, else the decade's line
// alone, so that a grid over many decades does not hide the curves.
int GridLinesPerDecade(const SzAxisOptions& x, const std::array<float, 2>& lim, float length) {
  // With decades 0.16 long, a character height of 0.03 asks for 0.12 and gets nine lines; a height
  // of 0.05 asks for 0.2 and gets one.
  const float decades = Decades(x, lim);
  return decades >= 1.0F && length / decades < 4.0F * Ch() ? 1 : 9;
}

}  // namespace

void SZGDMK(int n, int& marker) {
  constexpr std::array<int, 7> cycle = {1, 3, 5, 2, 4, 6, 7};
  // Only a negative type is replaced, so a type set by the user stays, 0 (no marker) included. The
  // cycle starts again after seven curves: N = 8 gets type 1, as N = 1 does, and N below 1 counts
  // as 1.
  if (marker < 0) marker = cycle[static_cast<std::size_t>((std::max(n, 1) - 1) % 7)];
}

void SZGDLT(int n, int& line) {
  constexpr std::array<int, 4> cycle = {1, 4, 3, 5};
  if (line >= 0) return;
  // With colour on every curve gets line type 1; without colour the four types take turns, so the
  // fifth curve looks like the first.
  line = szdis.colourOn ? 1 : cycle[static_cast<std::size_t>((std::max(n, 1) - 1) % 4)];
}

void SZGLIM(std::string_view axis, int curve, float& low, float& high, int& status) {
  // Covers the early returns for an unknown curve, axis or vector, which leave LOW and HIGH as the
  // caller had them.
  status = 2;
  const int position = internal::EntryOf(curve);
  if (position == 0) return;
  const GraphEntry& e = Entry(position);
  const std::string_view a = strlib::Trimmed(axis);
  const int which = a == "X" ? kVecX : a == "Y" ? kVecY : a == "Z" ? kVecZ : -1;
  if (which < 0) return;
  const GraphSlot* s = internal::Slot(Vector(e, which));
  if (s == nullptr) return;
  status = 0;
  if (s->kind == 2) {
    low = high = 0.0F;
    status = 1;
    return;
  }
  const int number = s->number;
  // The limits of a histogram reach half a bar beyond the outer points, so that the outer bars are
  // not cut. For x = 1, 2, 4 without widths they are 0.5 and 5, the edges that Bars draws.
  if (which == kVecX && TypeOf(e) == CurveType::Histogram) {
    const int n = SZGLEN(number), w = Vector(e, kVecWidth), m = SZGLEN(w);
    std::array<float, 2> first{}, last{};
    std::array<float, 1> w1{}, wm{};
    int got = 2;
    SZGVEC(number, 1, got, first, status);
    if (status != 0) return;
    got = 2;
    SZGVEC(number, n - 1, got, last, status);
    if (status != 0) return;
    const float xn = n >= 2 ? last[1] : first[0];
    if (m > 0) {
      got = 1;
      SZGVEC(w, 1, got, w1, status);
      if (status != 0) return;
      got = 1;
      SZGVEC(w, m, got, wm, status);
      if (status != 0) return;
      low = first[0] - 0.5F * w1[0];
      // The last width is taken, whatever the number of bars; with fewer widths than bars, Bars
      // gives the last bar that same width.
      high = xn + 0.5F * wm[0];
    } else if (n >= 2) {
      low = first[0] - 0.5F * (first[1] - first[0]);
      high = xn + 0.5F * (last[1] - last[0]);
    } else {
      // One bar without a width is one unit wide.
      low = first[0] - 0.5F;
      high = first[0] + 0.5F;
    }
    return;
  }
  // The search starts with the limits the wrong way round, so the first value read replaces both.
  low = kLargest;
  high = -kLargest;
  std::array<float, 40> chunk{};
  // The vector is read in pieces of 40, which needs no memory beyond the fixed buffer. A piece
  // that comes back short ends the loop; a vector of exactly 80 values takes a third, empty read.
  for (int from = 1;; from += 40) {
    int got = 40;
    SZGVEC(number, from, got, chunk, status);
    for (int i = 0; i < got; ++i) {
      low = std::min(low, chunk[static_cast<std::size_t>(i)]);
      high = std::max(high, chunk[static_cast<std::size_t>(i)]);
    }
    if (got < 40) break;
  }
  status = 0;
  const CurveType t = TypeOf(e);
  // Bars stand on zero, so zero must lie within the limits: values from 3 to 9 give 0 to 9, values
  // from -5 to -2 give -5 to 0.
  if (which == kVecY && (t == CurveType::Histogram || t == CurveType::Bar2D || t == CurveType::Bar3D)) {
    if (low > 0.0F) low = 0.0F;
    else if (high < 0.0F) high = 0.0F;
  }
}

void SZWAXE(std::string_view axis, std::span<float, 2> limits, float& step, int& status) {
  const std::string_view a = strlib::Trimmed(axis);
  if (a != "X" && a != "Y" && a != "Z") {
    notika::MSGPUT("SZWAXE called with illegal AXIS value:");
    notika::MSGADT(1, axis);
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  // Stays in force for each early return below; it becomes 0 only at the end, once limits and step
  // are complete.
  status = 1;
  if (strlib::IsTrue(SZWCHK("Selected GRA", strlib::kFalse, strlib::kTrue, "SZWAXE"))) return;
  const SzAxisOptions& o = CurrentOptions()->axes[static_cast<std::size_t>(internal::AxisNumber(a))];
  GraphRecord& r = *CurrentGraph();
  // For a fixed axis these are the limits. For a free axis they are only a start, replaced by the
  // first drawn curve and left standing when there is none.
  limits[0] = o.low;
  limits[1] = o.high;
  bool merged = false;
  if (!o.fixed) {
    for (int i = 1; i <= r.count; ++i) {
      GraphEntry& e = r.entries[static_cast<std::size_t>(i - 1)];
      if (!e.drawn) continue;
      float lo = 0.0F, hi = 0.0F;
      int st = 0;
      SZGLIM(a, e.curve, lo, hi, st);
      if (st != 0) {
        notika::MSGPUT("Internal storage confusion. Cannot find ID");
        notika::MSGADT(1, "for");
        notika::MSGADT(1, a);
        notika::MSGADT(1, "vector in graph number");
        notika::MSGADI(1, i);
        notika::MSGUSE(5);
        status = 1;
        return;
      }
      // A logarithm needs positive values, so the curve is taken out of the whole graph, not only
      // off this axis. The loop goes on, and the remaining curves still set the limits.
      if (o.log && lo <= 0.0F) {
        notika::MSGPUT("One or more values on the");
        notika::MSGADT(1, a);
        notika::MSGADT(1, "axis is 0 or");
        notika::MSGADT(1, "negative.");
        LeftOut("Graph", i);
        continue;
      }
      // The first curve replaces the option limits instead of widening them; otherwise old limits
      // of 0 to 100 would squeeze data lying between 3 and 5.
      if (!merged) {
        limits[0] = lo;
        limits[1] = hi;
        merged = true;
      } else {
        limits[0] = std::min(limits[0], lo);
        limits[1] = std::max(limits[1], hi);
      }
    }
    step = 0.1F * (limits[1] - limits[0]);
  } else if (!o.log) {
    step = o.step;
    if (step <= 0.0F) {
      notika::MSGPUT("The step between ticks on the");
      notika::MSGADT(1, a);
      notika::MSGADT(1, "axis is not");
      notika::MSGADT(1, "positive. A default value has been used.");
      notika::MSGUSE(2);
      step = 0.1F * (limits[1] - limits[0]);
    }
  } else if (limits[0] <= 0.0F || limits[1] <= 0.0F) {
    notika::MSGPUT("The fixed limits on the");
    notika::MSGADT(1, a);
    notika::MSGADT(1, "axis are not");
    notika::MSGADT(1, "both positive. Please change the limits or");
    notika::MSGADT(1, "select a linear axis.");
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  if (o.log) {
    // From here on the limits are exponents of ten: 100 and 10000 become 2 and 4, and a step of 1
    // is one decade. This must come after the tests for positive values above.
    for (float& l : limits)
      if (l > 0.0F) l = std::log10(l);
    step = 1.0F;
  }
  // A free axis without a drawn curve has no data to widen: the graph is
  // not drawn, and the limits are not worth a word.
  if (limits[0] == limits[1] && (o.fixed || merged)) {
    // Equal limits would give an axis of length zero. Both at 4 become 2 and 6, both at -4 become
    // -6 and -3, both at 0 become -1 and 1. On a logarithmic axis it is the exponent that is
    // widened: data all at 100 give 1 to 3, that is 10 to 1000.
    const float v = limits[0];
    const auto set = [&limits](float lo, float hi) {
      limits[0] = lo;
      limits[1] = hi;
    };
    if (v < 0.0F) set(1.5F * v, 0.75F * v);
    else if (v > 0.0F) set(0.5F * v, 1.5F * v);
    else set(-1.0F, 1.0F);
    notika::MSGPUT("The");
    notika::MSGADT(1, a);
    notika::MSGADT(1, "values are all identical.");
    notika::MSGADT(1, "Using axis limits:");
    notika::MSGADR(2, limits[0], "Pretty", 0);
    notika::MSGADR(1, limits[1], "Pretty", 0);
    notika::MSGUSE(1);
  }
  status = 0;
}

void SZDCUR(int curve, int& status) {
  if (!Drawing("SZDCUR")) return;
  const int position = DrawnEntry(curve);
  if (position == 0) {
    status = 2;
    return;
  }
  // The order below matters: all tests of the raw data come first, then the copies, then the
  // logarithms, and only then colours and drawing, so a curve left out by the early tests has
  // changed no drawing setting.
  const GraphEntry& e = Entry(position);
  const SzGraphOptions& o = *CurrentOptions();
  int index = 0, legendLine = 0;
  Counts(position, index, legendLine);
  for (int a = 0; a < 2; ++a) {
    if (!o.axes[static_cast<std::size_t>(a)].log) continue;
    float lo = 0.0F, hi = 0.0F;
    int st = 0;
    SZGLIM(a == 0 ? "X" : "Y", curve, lo, hi, st);
    // LO starts at 0, so a logarithmic axis whose limits SZGLIM could not find also leads to the
    // curve being left out.
    if (lo > 0.0F) continue;
    notika::MSGPUT(a == 0 ? "One or more values on the X axis is 0 or" : "One or more values on the Y axis is 0 or");
    notika::MSGADT(1, "negative.");
    LeftOut("Curve", position);
    status = 1;
    return;
  }
  if (SZGLEN(Vector(e, kVecX)) == 0) {
    notika::MSGPUT("The length of the X vector is 0");
    LeftOut("Curve", position);
    status = 1;
    return;
  }
  std::vector<float> x, y, z, w;
  bool readable = true;
  const std::array<std::vector<float>*, 4> into = {&x, &y, &z, &w};
  const std::array<int, 4> which = {kVecX, kVecY, kVecZ, kVecWidth};
  // The four vectors are fetched alike. Those the curve does not have come back empty; lengths are
  // compared later, by curve type.
  for (std::size_t k = 0; k < into.size(); ++k) {
    bool ok = true;
    if (!Values(Vector(e, which[k]), *into[k], ok)) {
      notika::MSGPUT("Not enough memory.");
      LeftOut("Curve", position);
      status = 1;
      return;
    }
    readable = readable && ok;
  }
  if (!readable) {
    status = 1;
    return;
  }
  if (o.axes[0].log) Log10(x);
  if (o.axes[1].log) Log10(y);
  if (o.axes[2].log) Log10(z);

  // INDEX counts drawn entries only, so a curve left out does not use up one of the default marker
  // or line types chosen from it below.
  SZWSCO(-index, e.colour);
  const float cw = Cw(), ch = Ch();
  krux::CSIZES(cw, ch);
  krux::CFONT(internal::Selected()->font);
  const std::string_view legend = Legend(e);
  const float lx = graph.legendAnchor[0], ly = graph.legendAnchor[1] - static_cast<float>(legendLine) * 1.05F * ch;
  // A legend line that would fall within one character height of the window's bottom is not
  // written; the curve itself still is.
  const bool legendShown = !legend.empty() && ly > ch;

  int marker = -1;
  if (o.markers) {
    // The marker and line types are stored by the entry's position in the graph, while the default
    // for an unset one follows the count of drawn curves.
    marker = o.markerTypes[static_cast<std::size_t>(position - 1)];
    SZGDMK(index, marker);
    if (marker > 0 && o.markerSize > 0.0F) {
      float mx = 0.0F, my = 0.0F;
      krux::MMLENG("NDC", mx, my);
      krux::MSIZE(mx * o.markerSize);
    }
  }
  int line = o.lineTypes[static_cast<std::size_t>(position - 1)];
  SZGDLT(index, line);

  const CurveType type = TypeOf(e);
  if (type == CurveType::Points || type == CurveType::Histogram) {
    if (x.size() != y.size()) {
      notika::MSGPUT("The length of the X and Y vector is not the");
      notika::MSGADT(1, "same");
      LeftOut("Curve", position);
      status = 1;
      return;
    }
    const int n = static_cast<int>(x.size());
    if (type == CurveType::Points) {
      if (marker > 0) {
        // Long curves with a line get just five markers, spread evenly. For 100 points these are
        // points 10, 30, 50, 70 and 90; for 21 points, the fewest that come here, they are 2, 6,
        // 10, 14 and 18. Without a line every point is marked, as nothing else would show the
        // curve.
        if (n <= 20 || line == 0) {
          krux::PLOMAR(x, y, n, marker);
        } else {
          std::array<float, 5> mx{}, my{};
          for (std::size_t u = 0; u < 5; ++u) {
            const auto j = static_cast<std::size_t>(((2 * static_cast<int>(u) + 1) * n) / 10);
            mx[u] = x[j - 1];
            my[u] = y[j - 1];
          }
          krux::PLOMAR(mx, my, 5, marker);
        }
      }
      if (line > 0 && n > 1) krux::PLOTAB(x, y, n, line);
      if (legendShown) {
        // The legend routines take no position of their own, so the pen is moved there just before
        // the call.
        MoveTo(lx, ly);
        krux::TABLEG(std::max(line, 0), marker, legend);
      }
    } else {
      int fill = e.fill;
      if (fill < 0) fill = szdis.colourOn ? kSolid : kHollow;
      Bars(x, y, w, fill);
      if (legendShown) {
        MoveTo(lx, ly);
        if (fill == kHollow) krux::BARLEG(0.0F, -1.0F, legend);
        else if (fill == kHatched) krux::BARLEG(0.0F, 45.0F, legend);
        else krux::FILLEG(0.0F, 1, legend);
      }
    }
  } else if (type == CurveType::Surface || type == CurveType::Contour) {
    if (!Matrix(e, x, y, z, line, marker, position, status)) {
      notika::MSGPUT("Not enough memory.");
      LeftOut("Curve", position);
      status = 1;
      return;
    }
    // Matrix has already sent the message for data that do not match.
    if (status != 0) return;
  }
  status = 0;
}

void SZWPIE(int curve, float left, float right, float top, float bottom, int& status) {
  status = 3;
  if (!Drawing("SZWPIE")) return;
  const GraphRecord& r = *CurrentGraph();
  int pies = 0, q = 0, p = 0;
  // The loop does not stop at the curve it looks for: the grid of cells depends on the number of
  // all drawn pies. P ends as the pie's place among them, from 0.
  for (int i = 1; i <= r.count; ++i) {
    const GraphEntry& e = r.entries[static_cast<std::size_t>(i - 1)];
    if (!e.drawn || TypeOf(e) != CurveType::Pie2D) continue;
    if (q == 0 && e.curve == curve) {
      q = i;
      p = pies;
    }
    ++pies;
  }
  if (q == 0) {
    status = 2;
    return;
  }
  GraphEntry& e = Entry(q);
  const SzGraphOptions& o = *CurrentOptions();
  const std::string_view legend = Legend(e);
  const auto leftOut = [&] {
    LeftOut("Pie", q);
    status = 1;
  };
  int v = SZGLEN(Vector(e, kVecX));
  const int labelVector = Vector(e, kVecLabel);
  int nl = SZGLEN(labelVector);
  if (v == 0) {
    notika::MSGPUT("No pie segment sizes defined.");
    return leftOut();
  }
  // Labels may be missing altogether, but a label vector that exists must have one label per
  // value. The test comes before the cut to 30 segments, so it compares the full lengths.
  if (nl > 0 && nl != v) {
    notika::MSGPUT("Number of pie segment labels does not match");
    notika::MSGADT(1, "number of values");
    return leftOut();
  }
  if (v > kMaxSegments) {
    notika::MSGPUT("The number of segments in a pie cannot be larger");
    notika::MSGADT(1, "than");
    notika::MSGADI(1, kMaxSegments);
    notika::MSGPUT("Only the first");
    notika::MSGADI(1, kMaxSegments);
    notika::MSGADT(1, "segments will be drawn");
    if (!legend.empty()) {
      notika::MSGADT(1, "for pie:");
      notika::MSGADT(1, legend);
    }
    notika::MSGUSE(1);
    v = kMaxSegments;
  }
  std::vector<float> values;
  try {
    values.resize(static_cast<std::size_t>(v));
  } catch (const std::bad_alloc&) {
    notika::MSGPUT("Not enough memory.");
    return leftOut();
  }
  int got = v, st = 0;
  SZGVEC(Vector(e, kVecX), 1, got, values, st);
  if (st != 0 || got != v) {
    notika::MSGPUT("Cannot access pie segment values.");
    return leftOut();
  }
  std::vector<std::string> labels(static_cast<std::size_t>(v), std::string(60, ' '));
  if (nl > 0) {
    std::string all(static_cast<std::size_t>(v) * 60, ' ');
    int n = v;
    SZGTXT(labelVector, 1, n, all, st, 60);
    // Labels cut to 60 characters (status 4) are accepted.
    if (st != 0 && st != 4) {
      status = 1;
      return;
    }
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = all.substr(i * 60, 60);
  }

  // Pies fill the cells row by row: 5 pies take 3 columns and 2 rows, 13 take 4 by 4. Beyond that
  // the rows stay at four and the columns grow; 17 pies take 5 by 4.
  int columns = 1, rows = 1;
  if (pies == 2) columns = 2;
  else if (pies <= 4 && pies >= 3) columns = rows = 2;
  else if (pies <= 6 && pies >= 5) {
    columns = 3;
    rows = 2;
  } else if (pies >= 7 && pies <= 9) columns = rows = 3;
  else if (pies >= 10) {
    columns = (pies + 3) / 4;
    rows = 4;
  }
  const float cwd = (right - left) / static_cast<float>(columns), chg = (top - bottom) / static_cast<float>(rows);
  const int row = (p / columns) % rows;
  float cellLeft = left + static_cast<float>(p % columns) * cwd;
  const auto shift = [&](float f) { cellLeft += f * cwd; };
  // Centres an incomplete last row by moving its pies half a cell for each empty cell. Five pies
  // leave one of six cells empty, a shift of 0.5; seven leave two, a shift of 1; thirteen leave
  // three, a shift of 1.5.
  if ((pies == 3 && p == 2) || (pies == 5 && p > 2) || (pies == 8 && p > 5) || (pies == 11 && p > 8) ||
      (pies == 15 && p > 11))
    shift(0.5F);
  else if ((pies == 7 && p == 6) || (pies == 10 && p > 8) || (pies == 14 && p > 11))
    shift(1.0F);
  else if (pies == 13 && p == 12)
    shift(1.5F);
  const float cellTop = top - static_cast<float>(row) * chg;
  const float cx = cellLeft + 0.5F * cwd;
  const int k = std::min(columns - 1, 3);
  // The more columns, the smaller the share of the cell the pie takes: 0.75 for one column, 0.65
  // for two, 0.55 for three, and 0.45 from four on.
  const float f = 0.75F - 0.1F * static_cast<float>(k);
  const float radius = f * 0.5F * std::min(cwd, chg);
  // The centre lies a little above the middle of the cell, which leaves more room below for the
  // legend.
  const float cy = cellTop - 0.5F * chg + 0.5F * radius * (1.0F - f);
  krux::DEFPIE(cx, cy, radius);
  krux::PIEDEF(values, v);

  int fill = e.fill;
  if (fill < 0) fill = szdis.colourOn ? kSolid : kHollow;
  // The segment to pull out is named by its label, looked up among the labels just read. 0 matches
  // no segment, as they count from 1.
  int explode = 0;
  if (!o.explode.blank()) {
    std::vector<std::string_view> table(labels.begin(), labels.end());
    explode = internal::Key(o.explode.view(), table);
  }
  const float distance = 0.04F / static_cast<float>(rows);
  const float cw = Cw(), ch = Ch();
  if (!legend.empty()) {
    const float lx = cx - 0.5F * cw * static_cast<float>(legend.size());
    // The legend lies three character heights under the pie but no lower than the bottom of its
    // cell.
    const float ly = std::max(cy - radius - 3.0F * ch, cellTop - chg);
    TextAt(lx, ly, legend);
  }
  const std::array<std::int32_t, 1> off{0}, on{1}, fg{szdis.fgIndex};
  const std::array<float, 1> none{0.0F};
  krux::PIESET("DEFAULT", off, none);
  // Percentages appear only when both labels and values are asked for.
  if (!o.pieLabels || !o.pieValues) {
    krux::PIESET("PERCENT", off, none);
    krux::PIESET("DATA", off, none);
  } else {
    krux::PIESET("DATA", off, none);
    krux::PIESET("PERCENT", on, none);
  }
  krux::PIESET("INSIDE", std::array<std::int32_t, 1>{o.pieInside}, none);
  krux::PIESET("ROTATE", std::array<std::int32_t, 1>{o.pieRotate}, none);
  for (std::string_view key : {"OUTLINE", "FRAMECOL", "TEXTCOL"}) krux::PIESET(key, fg, none);
  float angle = 30.0F;
  for (int i = 1; i <= v; ++i) {
    SZWSCO(-i, -1);
    const std::string label = o.pieLabels ? labels[static_cast<std::size_t>(i - 1)] : std::string(60, ' ');
    const std::array<float, 1> d{distance};
    krux::PIESET("EXPLODE", i == explode ? on : off, i == explode ? std::span<const float>(d) : none);
    if (fill == kHollow) {
      krux::HACSEG(i, label, -1.0F);
    } else if (fill == kHatched) {
      // Neighbouring segments differ both in the hatch pattern, which alternates, and in the
      // angle, which grows by 15 degrees. After twelve segments the angle is 210, the same
      // direction as the first 30.
      if (i % 2 == 1) krux::HACREP(1, 0.0F, 1, 0.0F);
      else krux::HACREP(1, 0.0F, 0, 0.0F);
      krux::HACSEG(i, label, angle);
      angle += 15.0F;
    } else {
      krux::FILSEG(i, label, 1);
    }
  }
  status = 0;
}

void SZDGRA(int& status) {
  status = 3;
  if (!Drawing("SZDGRA")) return;
  status = 0;
  SzDis& s = szdis;
  SzDisplay& d = *internal::Selected();
  GraphRecord& r = *CurrentGraph();
  const SzGraphOptions& o = d.graph;
  SZWSCO(0, s.fgIndex);
  krux::CFONT(d.font);

  // The first entry decides the layout for the whole graph, even if it is left out later. A graph
  // without entries counts as points and ends at the message about legal data below.
  const CurveType kind = r.count > 0 ? TypeOf(r.entries[0]) : CurveType::Points;
  const bool pie = kind == CurveType::Pie2D, surface = kind == CurveType::Surface;
  const bool xy = !pie && !surface && kind != CurveType::Contour;
  // Bad entries must be marked before SZWAXE runs, because it merges the limits of every entry
  // still flagged as drawn.
  for (int i = 1; i <= r.count; ++i) {
    const GraphEntry& e = Entry(i);
    const int n = SZGLEN(Vector(e, kVecX));
    if (n == 0) {
      notika::MSGPUT("The length of the X vector is 0");
      LeftOut("Graph", i);
    } else if (xy && SZGLEN(Vector(e, kVecY)) != n) {
      notika::MSGPUT("The length of the X and Y vector is not");
      notika::MSGADT(1, "the same");
      LeftOut("Graph", i);
    }
  }
  if (!pie) {
    for (int a = 0; a < (surface ? 3 : 2); ++a) {
      int st = 0;
      constexpr std::array<std::string_view, 3> names = {"X", "Y", "Z"};
      SZWAXE(names[static_cast<std::size_t>(a)], graph.limits[static_cast<std::size_t>(a)],
             graph.steps[static_cast<std::size_t>(a)], st);
      if (st != 0) {
        status = 1;
        return;
      }
    }
  }
  // Counted only now, since SZWAXE may have left out curves that do not suit a logarithmic axis.
  int drawn = 0;
  for (int i = 1; i <= r.count; ++i) drawn += Entry(i).drawn ? 1 : 0;
  if (drawn == 0) {
    notika::MSGPUT("There is no graph with legal data.");
    notika::MSGADT(1, "No display has been performed.");
    notika::MSGUSE(2);
    status = 1;
    return;
  }

  const float L = s.curwin[0], R = s.curwin[1], B = s.curwin[2], T = s.curwin[3];
  int nl = 0;
  float wl = 0.0F, wt = 0.0F;
  if (xy) {
    for (int i = 1; i <= r.count; ++i) {
      const GraphEntry& e = Entry(i);
      if (!e.drawn || Legend(e).empty()) continue;
      ++nl;
      // Four characters are added to each legend for the sample line or bar in front of it.
      wl = std::max(wl, static_cast<float>(Legend(e).size() + 4) * Cw());
    }
    for (int i = 0; i < r.textLines; ++i)
      wt = std::max(wt, static_cast<float>(r.text[static_cast<std::size_t>(i)].trimmed().size()) * Cw());
  }
  const float wmax = std::max(wl, wt);
  const int textLines = xy ? r.textLines : 0;

  std::vector<std::string_view> titles;
  std::size_t longest = 0;
  for (const auto& t : s.titles)
    if (!t.blank()) {
      titles.push_back(t.trimmed());
      longest = std::max(longest, t.trimmed().size());
    }
  const int nt = static_cast<int>(titles.size());
  // Titles are padded to the longest one so that each is centred within the same width: two
  // characters among six get two blanks on either side. They are written enlarged, and the
  // display's own character factor is set again afterwards.
  const auto drawTitles = [&](float baseline) {
    if (nt == 0) return;
    const float cw = Cw();
    SZSCHS("RELATIVE", 1.25F);
    const float x = 0.5F - 0.5F * cw * static_cast<float>(longest);
    float y = baseline;
    for (std::string_view t : titles) {
      std::string line(longest, ' ');
      line.replace((longest - t.size()) / 2, t.size(), t);
      TextAt(x, y, line);
      y -= Ch();
    }
    SZSCHS("ABSOLUTE", d.chrfac);
  };

  float xl = 0.0F, xr = 0.0F, yb = 0.0F, yt = 0.0F;
  if (pie) {
    xl = L + 2.0F * Cw();
    xr = R - 2.0F * Cw();
    yb = B + Ch();
    yt = T - Ch();
    // Room for the enlarged titles and a gap: two titles take 1.25 * 3.5 = 4.375 character
    // heights.
    if (nt > 0) yt -= 1.25F * (static_cast<float>(nt) + 1.5F) * Ch();
    drawTitles(T - 2.0F * Ch());
    for (int i = 1; i <= r.count; ++i) {
      if (!Entry(i).drawn) continue;
      int st = 0;
      // A pie that is left out does not change the status of the graph.
      SZWPIE(Entry(i).curve, xl, xr, yt, yb, st);
    }
    return;
  }

  enum class Place { None, Right, Below };
  // Up to 7 legends and 8 text lines go below the graph; more of either moves both to its right.
  // Surfaces and contours have neither, since both counts were taken for the other types only.
  const Place place = nl == 0 && textLines == 0        ? Place::None
                      : nl > 7 || textLines > 8 ? Place::Right
                                                : Place::Below;
  const bool adjust = r.adjust == 1;
  const float before = d.chrfac;
  float e = 0.0F;
  // Works out the plot area with the current characters and, while it has no width or height,
  // shrinks them to 0.8 and starts over. After ten reductions the old size is set again and the
  // graph is given up.
  for (int reductions = 0;; ++reductions) {
    const float cw = Cw(), ch = Ch();
    // The kernel's labels and axis title take two and a half character
    // heights beside an axis, more than the band of two heights that an
    // adjusted graph with an axis title would leave: the title would lie
    // outside the window and be lost, so the band is kept for every graph.
    xl = L + 4.0F * ch;
    xr = R - 5.0F * cw;
    // An adjusted graph gives the legend the width it needs; a fixed one sets aside 26 characters
    // whatever the texts, so the plot area does not move with them.
    if (place == Place::Right) xr = adjust ? R - 9.0F * cw - wmax : R - 26.0F * cw;
    bool fits = xl < xr;
    if (fits) {
      krux::DEFPAG(xl, xr, 1);
      yt = T - 2.0F * ch;
      if (nt > 0) yt -= 1.25F * (static_cast<float>(nt) + 1.5F) * ch;
      e = ch;
      yb = B + 2.0F * ch + e;
      if (!surface) yb += TurnedLabelDepth(o.axes[0], graph.limits[0], xr - xl);
      // Legend and text box stand side by side here, so the longer one counts: 5 legends and 3
      // text lines take 7 heights. A fixed graph keeps 9.
      if (place == Place::Below)
        yb += adjust ? (static_cast<float>(std::max(textLines, nl)) + 2.0F) * ch : 9.0F * ch;
      fits = yb < yt;
      if (fits) krux::DEFPAG(yb, yt, 2);
    }
    if (fits) break;
    if (reductions == 0) {
      notika::MSGPUT("Viewport is too small -");
      notika::MSGADT(1, "adjusting character size.");
      notika::MSGUSE(1);
    }
    if (reductions == 10) {
      notika::MSGPUT("Viewport is too small -");
      notika::MSGADT(1, "adjustment of character size failed.");
      notika::MSGUSE(2);
      SZSCHS("ABSOLUTE", before);
      status = 1;
      return;
    }
    SZSCHS("ABSOLUTE", d.chrfac * 0.8F);
  }

  for (int a = 0; a < (surface ? 3 : 2); ++a) {
    const SzAxisOptions& x = o.axes[static_cast<std::size_t>(a)];
    const std::array<float, 2>& lim = graph.limits[static_cast<std::size_t>(a)];
    // A fixed axis keeps its limits and step exactly; the other two calls are given the limits
    // alone, without a step.
    if (x.fixed) krux::DEFAX(lim[0], lim[1], graph.steps[static_cast<std::size_t>(a)], a + 1);
    else if (x.log) krux::DEFAXX(lim, 2, a + 1);
    else krux::DEFAXA(lim, 2, a + 1);
  }
  if (surface) {
    const auto span = [](int a) {
      const std::array<float, 2>& l = graph.limits[static_cast<std::size_t>(a)];
      return l[1] - l[0];
    };
    const float dx = span(0), dy = span(1), dz = span(2);
    // Y is stretched to the length of X, and Z to half of it. Spans of 10, 5 and 4 give factors 2
    // and 1.25, so the box measures 10 by 10 by 5.
    krux::VUSCA(std::fabs(dx) / std::fabs(dy), 2);
    krux::VUSCA(0.5F * std::fabs(dx) / std::fabs(dz), 3);
    krux::VUAND(50.0F, 40.0F, 1.0F / (5.0F * std::sqrt(dx * dx + dy * dy + dz * dz)));
  }
  drawTitles(T - 3.0F * Ch());

  const float cw = Cw(), ch = Ch();
  // SZDCUR reads this anchor for its legend lines, so it must be set before the curves are drawn.
  if (place == Place::Below) graph.legendAnchor = {L + 3.0F * cw, yb - 3.5F * ch - e};
  else if (place == Place::Right) graph.legendAnchor = {xr + 3.0F * cw, yt - ch};
  const float ax = graph.legendAnchor[0], ay = graph.legendAnchor[1];

  if (textLines > 0) {
    float tx = ax, ty = ay;
    if (place == Place::Right) {
      // The text box goes under the legend; three legends push it down by 4.4 character heights.
      if (nl > 0) ty -= static_cast<float>(nl + 1) * 1.1F * ch;
    } else {
      tx = R - wt - 3.0F * cw;
    }
    krux::PLOREC(tx - cw, tx + wt + cw, ty - (static_cast<float>(textLines) - 0.5F) * ch, ty + ch, 1);
    for (int i = 0; i < textLines; ++i)
      TextAt(tx, ty - static_cast<float>(i) * ch, r.text[static_cast<std::size_t>(i)].view());
  }

  // The axes take the foreground colour and are drawn before the curves, each of which sets its
  // own.
  SZWSCO(0, s.fgIndex);
  for (int a = 0; a < (surface ? 3 : 2); ++a) {
    const SzAxisOptions& x = o.axes[static_cast<std::size_t>(a)];
    if (surface) {
      krux::AXIS3(a + 1);
    } else {
      SZSCHS("RELATIVE", 1.0F);
      krux::AXIS(1, a + 1);
    }
    const bool firstAxis = a == 0;
    switch (x.format) {
      case 0: x.log ? krux::AXXLAB() : krux::AXALAB(); break;
      case 1: x.log ? krux::AXGLAB(1, 8, 0) : krux::AXLAB(1, 8, 0); break;
      case 2: x.log ? krux::AXGLAB(2, 8, 3) : krux::AXLAB(2, 8, 3); break;
      default:
        if (firstAxis) krux::AXANOT("LAST", a + 1);
        x.log ? krux::AXGLAB(3, 8, 1) : krux::AXLAB(3, 8, 1);
        if (firstAxis && !x.log) krux::AXANOT("BOTH", a + 1);
        break;
    }
    if (o.grid != 0 && !surface) {
      // The length along the axis decides how many grid lines a logarithmic decade can hold.
      const float length = a == 0 ? xr - xl : yt - yb;
      const std::array<float, 2>& lim = graph.limits[static_cast<std::size_t>(a)];
      x.log ? krux::AXGGRD(GridLinesPerDecade(x, lim, length), o.grid) : krux::AXGRD(1, o.grid);
    }
    SZSCHS("ABSOLUTE", d.chrfac);
    krux::AXTIT(x.title.view());
  }

  // A curve that SZDCUR leaves out sends its own message; the graph still counts as drawn.
  for (int i = 1; i <= r.count; ++i) {
    if (!Entry(i).drawn) continue;
    int st = 0;
    SZDCUR(Entry(i).curve, st);
  }
  if (nl > 0) {
    SZWSCO(0, s.fgIndex);
    // The frame's height uses the line spacing of 1.05 from SZDCUR; if one changes, the other must
    // follow, or the lines leave the frame.
    krux::PLOREC(ax - cw, ax + wl + cw, ay - (static_cast<float>(nl) - 0.5F) * 1.05F * ch, ay + ch, 1);
  }
  status = 0;
}

}  // namespace skizra
