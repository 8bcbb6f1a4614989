// The kernel side of the screen and printer drivers.
#include "krux/drivers/krxdwin/krxdwin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krxcom.h"

namespace krux {

namespace {

namespace gfx = krux::gfx;

// The polyline buffer: a line goes to the layer in pieces of at most
// kLineMax points; a polygon is collected whole, up to the kernel's largest
// polygon, a point beyond that replacing the last.
constexpr int kLineMax = 200;
// Append refuses points from this size on, so the polygon branch of Command drops the last point
// before it adds another. Lines stay far below it, because DrawTo flushes at kLineMax.
constexpr int kPolygonMax = kMaxVertices;

// Default colours 2..19 (R, G, B).
constexpr std::array<std::array<int, 3>, 18> kDefaultColours = {{
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0},
    {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219}, {204, 127, 50}, {204, 50, 50},
    {142, 35, 107}, {165, 42, 42}, {0, 0, 0}, {192, 192, 192}, {128, 128, 128}, {255, 255, 255},
}};

// Marker strokes on the 5 x 5 grid: (i, j) pairs, i = -1 before a move.
struct Stroke {
  // A move makes Marker send the strokes so far and start a new line at this point.
  bool move;
  int i, j;
};
constexpr Stroke M(int i, int j) { return {true, i, j}; }
constexpr Stroke D(int i, int j) { return {false, i, j}; }
// Indexed by marker type 0..7. Shapes 3 (upright cross) and 4 (diagonal cross) are also drawn
// together for a type outside that range.
const std::array<std::vector<Stroke>, 8> kMarkers = {{
    {M(1, 1), D(1, 3), D(3, 3), D(3, 1), D(1, 1)},
    {M(0, 0), D(4, 0), D(2, 4), D(0, 0)},
    {M(2, 0), D(4, 4), D(0, 4), D(2, 0)},
    {M(2, 0), D(2, 4), M(0, 2), D(4, 2)},
    {M(0, 0), D(4, 4), M(0, 4), D(4, 0)},
    {M(0, 0), D(4, 0), D(4, 4), D(0, 4), D(0, 0)},
    {M(2, 0), D(4, 2), D(2, 4), D(0, 2), D(2, 0)},
    {M(1, 0), D(3, 0), D(4, 1), D(4, 3), D(3, 4), D(1, 4), D(0, 3), D(0, 1), D(1, 0)},
}};

// National replacements of # $ @ [ \ ] ^ ` { | } ~ for sets 2..11 (0 keeps).
constexpr std::array<unsigned char, 12> kNationalCodes = {'#', '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'};
// The row is the set number less 2 and the column follows kNationalCodes: set 4 reads row 2, where
// @ becomes 167, [ becomes 196 and # stays.
constexpr std::array<std::array<int, 12>, 10> kNational = {{
    {0, 0, 0, 198, 216, 197, 0, 0, 230, 248, 229, 175},
    {0, 164, 0, 196, 214, 197, 0, 0, 228, 246, 229, 175},
    {0, 0, 167, 196, 214, 220, 0, 0, 228, 246, 252, 223},
    {163, 0, 224, 176, 231, 167, 0, 0, 233, 249, 232, 168},
    {163, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 175},
    {163, 0, 167, 176, 231, 233, 0, 249, 224, 242, 232, 236},
    {163, 0, 167, 161, 209, 191, 0, 0, 176, 241, 231, 0},
    {0, 0, 167, 195, 199, 213, 0, 0, 227, 231, 245, 176},
    {167, 0, 0, 198, 216, 197, 0, 0, 230, 248, 229, 0},
    {0, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},
}};

struct WinRec {
  int kind = 0;  // 0 not open, 1 top-level, 3 child
  int background = 0;
  int w = 0, h = 0;
  float s = 0.0f;
  // Set when the window is opened or cleared. While it is set the size in this record may be out
  // of date, so users call Renew first, and ClearAll does not clear the window again. Begin takes
  // it back.
  bool clear = false;
};

// A single slot: a second save overwrites the first, and a restore without a save brings these
// defaults.
struct Saved {
  std::array<float, 2> pen{};
  float hfac = 1.0f;
  int ltype = 1, width = 0, colour = 1, markerHalf = 0, font = 0, nat = 0;
};

// One driver state; the screen and the printer differ where `printer` says.
struct Driver {
  bool printer = false;
  // Null until initialisation; drawing helpers test it and drop their output without a layer.
  gfx::Surface* target = nullptr;

  // Device data.
  int scrW1 = 0, scrH1 = 0, mm = 0, m = 1, devFlag = 235;
  bool colourDevice = false;
  // Windows (the screen) or the page (the printer: its W, H and S in win[0]).
  std::array<WinRec, gfx::kWindows + 1> win{};
  // Commands address the current window, while selected is the one last selected in the layer.
  // They may differ until Begin or DeviceData brings them together.
  int current = 0, selected = 0, keep1 = 0;
  // True from a page eject until something marks the page as used; it keeps NewPage from ejecting
  // twice in a row.
  bool pageBlank = false;
  // Mapping.
  std::array<float, 2> wnW{1.0f, 1.0f}, wnC{0.5f, 0.5f}, vpW{1.0f, 1.0f}, vpC{0.5f, 0.5f};
  // A device coordinate is the world coordinate times ax (ay) plus bx (by), as set by Recompute.
  float ax = 0, bx = 0, ay = 0, by = 0;
  // A viewport change makes this false, and the next Begin with a positive level recomputes the
  // mapping.
  bool valid = false;
  float s = 1.0f, wOverS = 1.0f, hOverS = 1.0f, mpu = 0.0f, invS = 1.0f;
  // Points and pen.
  std::array<float, 2> pen{}, p1{}, p2{};
  // 0 continues the buffered line, 1 follows a text with alignment 0 that ended at cont, 2 makes
  // the next line start at pen.
  int penState = 0;
  int level = 0;
  // Polyline buffer: its first n points count.
  std::vector<int> bx_, by_;
  int n = 0;
  // The attributes of the points now in the buffer, which may lag behind the requested ones below;
  // -1 differs from a requested value and so forces a reload in DrawTo.
  gfx::LineAttr battr{-1, -1, -1};
  // Attributes.
  int colour = 1, ltype = 1, width = 0, markerHalf = 0, font = 0, nat = 0, fill = 0, highlight = 0;
  float align = 0.0f, wfac = 1.0f, hfac = 1.0f;
  Saved saved;
  std::array<int, 2> cont{};
  // Holds an error number until control 67 hands it over and sets it back to 0.
  int status = 0;
  // Input: the locator and pick positions, sample mode, the window of the
  // last input.
  std::array<float, 2> loc{0.5f, 0.5f}, pick{0.5f, 0.5f};
  bool sample = false;
  int lastWindow = 0;
};

Driver screen;
Driver prn;

// ---- helpers -----------------------------------------------------------------

int Trunc(float v) { return static_cast<int>(std::trunc(v)); }

void Hook() { gfx::LxNoop(); }

// Maps window centre to viewport centre, scaled by S dots per unit. The added 0.5 turns the later
// truncation into rounding for positive values: with the default window and viewport and S = 600,
// ax is 600 and bx 0.5, so 0.251 gives 151.1 and dot 151. The window widths are divisors and must
// not be zero.
void Recompute(Driver& d) {
  d.ax = d.vpW[0] / d.wnW[0] * d.s;
  d.ay = d.vpW[1] / d.wnW[1] * d.s * 1.0f;
  d.bx = d.vpC[0] * d.s - d.wnC[0] * d.ax + 0.5f;
  d.by = d.vpC[1] * d.s * 1.0f - d.wnC[1] * d.ay + 0.5f;
  d.valid = true;
}

// Sends the buffer with battr, not with the requested attributes, so callers change battr after
// flushing. State 2 makes the next DrawTo begin at pen, which joins the pieces of a long line.
void Flush(Driver& d) {
  if (d.target != nullptr) d.target->KrxPolyline(d.bx_, d.by_, d.n, d.battr);
  d.n = 0;
  d.penState = 2;
}
// Fewer than two points make no line; they are not sent, and buffer and pen state stay as they
// are.
void Flush2(Driver& d) {
  if (d.n >= 2) Flush(d);
}
// The vectors grow when needed and keep their size after a flush, so n and not size() says how
// many points count. Beyond the limit the point is dropped.
void Append(Driver& d, int x, int y) {
  if (d.n >= kPolygonMax) return;
  const auto at = static_cast<std::size_t>(d.n);
  if (at == d.bx_.size()) {
    d.bx_.push_back(x);
    d.by_.push_back(y);
  } else {
    d.bx_[at] = x;
    d.by_[at] = y;
  }
  ++d.n;
}

// The device data of the current window (or the page) from its record.
void TakeScale(Driver& d, const WinRec& r) {
  // The other figures depend on this scale, and Recompute uses it too, so it has to run after
  // TakeScale.
  d.s = r.s;
  d.wOverS = r.s > 0 ? static_cast<float>(r.w) / r.s : 1.0f;
  d.hOverS = r.s > 0 ? static_cast<float>(r.h) / r.s : 1.0f;
  if (d.printer) {
    // Metres per unit: a page 200 mm and 2000 dots wide with S = 1500 gives 200 * 1500 / 2000 /
    // 1000 = 0.15.
    d.mpu = r.w > 0 ? static_cast<float>(d.mm) * r.s / static_cast<float>(r.w) / 1000.0f : 0.0f;
    d.invS = r.s > 0 ? 1.0f / r.s : 1.0f;
  } else {
    d.mpu = static_cast<float>(d.mm) * r.s / static_cast<float>(d.scrW1 + 1) / 1000.0f;
    // The 0.1 keeps the divisor above zero for a window of size 0.
    d.invS = 1.0f / (r.s + 0.1f);
  }
}

// Reads the window's present size from the layer and takes the shorter side as S; the position is
// not kept.
void Renew(WinRec& r, int number) {
  int x0 = 0, y0 = 0;
  gfx::Screen().KrxWinSize(1, number, 1, r.w, r.h, x0, y0);
  r.s = static_cast<float>(std::min(r.w, r.h));
}

// The order matters: the size is renewed before the scale is taken from it, and the mapping is
// computed from that scale. The clear flag stays set here; Begin lowers it.
void SelectIntoLayer(Driver& d, int w) {
  WinRec& r = d.win[static_cast<std::size_t>(w)];
  if (r.clear) Renew(r, w);
  TakeScale(d, r);
  d.selected = w;
  Recompute(d);
  gfx::Screen().KrxWinSelect(w);
}

WinRec& Page(Driver& d) { return d.win[0]; }

// A level of 0 or less ends a drawing sequence and just sends what is pending. A positive one
// makes the mapping valid, selects the current window if needed, and sets line type, width and
// colour back to their defaults.
void Begin(Driver& d, int v) {
  if (v <= 0) {
    Flush2(d);
    Hook();
    return;
  }
  if (d.printer) {
    if (!d.valid) Recompute(d);
  } else {
    WinRec& r = d.win[static_cast<std::size_t>(d.current)];
    // A window that is already selected and was not cleared keeps its size and scale, so at most
    // the mapping is computed again.
    if (d.current == d.selected && !r.clear) {
      if (!d.valid) Recompute(d);
    } else {
      SelectIntoLayer(d, d.current);
      r.clear = false;
    }
  }
  d.ltype = 1;
  d.width = 0;
  // Under highlight the drawing colour is the erasing one: 0 on the printer, the window's
  // background on the screen.
  if (d.printer) d.colour = d.highlight != 0 ? 0 : 1;
  else d.colour = d.highlight == 1 ? d.win[static_cast<std::size_t>(d.current)].background : 1;
}

int EraseColour(const Driver& d) {
  return d.printer ? 0 : d.win[static_cast<std::size_t>(d.current)].background;
}

// Adds a line from pen to (x, y). Pending points leave with the old attributes before battr
// changes. At 200 points the buffer is flushed, and the state that Flush sets makes the new piece
// start with the last point again, so no gap appears. The caller must move pen to (x, y)
// afterwards.
void DrawTo(Driver& d, float x, float y) {
  if (d.colour != d.battr.colour || d.width != d.battr.width) {
    Flush2(d);
    d.battr.colour = d.colour;
    d.battr.width = d.width;
  }
  if (d.n >= kLineMax) Flush(d);
  if (d.ltype != d.battr.ltype) {
    Flush2(d);
    d.battr.ltype = d.ltype;
  }
  // After a move or a text the old line is sent first and the new one gets pen as its first point.
  if (d.penState == 1 || d.penState == 2) {
    Flush2(d);
    d.n = 0;
    Append(d, Trunc(d.pen[0]), Trunc(d.pen[1]));
  }
  Append(d, Trunc(x), Trunc(y));
  d.penState = 0;
}

// Fills with the requested colour; battr plays no part. The buffer is shared with lines, so it is
// emptied and the next line starts afresh at pen.
void EndPolygon(Driver& d) {
  if (d.target != nullptr) d.target->KrxFillArea(d.bx_, d.by_, d.n, d.colour);
  d.n = 0;
  d.fill = 0;
  d.penState = 2;
}

// While a polygon is being collected, a call with any c closes and fills it. Otherwise 1 starts
// collecting, 2 leaves the outline to be drawn as lines, 0 does nothing, and other values collect
// only under highlight 1.
void Polygon(Driver& d, int c) {
  if (d.printer) d.pageBlank = false;
  if (d.fill > 0) {
    EndPolygon(d);
    return;
  }
  if (c == 0) return;
  d.fill = c == 2 ? 0 : (c == 1 || d.highlight == 1) ? 1 : 0;
  Flush2(d);
  // A point left over from a line must not become the polygon's first vertex.
  if (d.fill == 1) d.n = 0;
}

// The size comes in units and is judged in millimetres; below 0.5 mm it becomes 2.5 mm. With mpu
// 0.15 and S 1500, 0.021 is 3.15 mm or 31 dots, so the half is 15.
void MarkerSize(Driver& d, float a1) {
  float mmSize = a1 * 1000.0f * d.mpu;
  if (mmSize < 0.5f) mmSize = 2.5f;
  const float perUnit = 1000.0f * d.mpu;
  d.markerHalf = perUnit > 0 ? Trunc(mmSize / perUnit * d.s) / 2 : 0;
}

void Marker(Driver& d, int type) {
  if (d.printer) d.pageBlank = false;
  Flush2(d);
  d.n = 0;
  // Markers are drawn with line type 1 and width 0 whatever was requested; the next DrawTo notices
  // the difference and sets battr again.
  d.battr = {d.colour, 1, 0};
  const int x = Trunc(d.pen[0]), y = Trunc(d.pen[1]);
  // One grid step. A half size of 15 gives 7, so the five grid positions run from 14 dots below
  // pen to 14 above it. A half size under 2 puts the whole shape on one point.
  const int g = d.markerHalf / 2;
  auto strokes = [&](const std::vector<Stroke>& shape) {
    for (const Stroke& s : shape) {
      const int px = x - 2 * g + s.i * g, py = y - 2 * g + s.j * g;
      if (s.move) {
        Flush2(d);
        d.n = 0;
      }
      Append(d, px, py);
    }
    Flush2(d);
    d.n = 0;
  };
  if (type >= 0 && type <= 7) {
    strokes(kMarkers[static_cast<std::size_t>(type)]);
  } else {
    strokes(kMarkers[3]);
    strokes(kMarkers[4]);
  }
  d.penState = 2;
}

// Replaces characters in place by the low byte of their code. Sets below 2 change nothing and sets
// above 11 use the last row. The break keeps a replaced character from being compared again.
void National(const Driver& d, std::span<std::int32_t> chars) {
  if (d.nat < 2) return;
  const auto& row = kNational[static_cast<std::size_t>(std::min(d.nat, 11) - 2)];
  for (std::int32_t& c : chars)
    for (std::size_t k = 0; k < kNationalCodes.size(); ++k)
      if ((c & 255) == kNationalCodes[k] && row[k] != 0) {
        c = row[k];
        break;
      }
}

// Steps 2 to 6 of drawing a text: with baseline B and up vector U; answers
// whether it was drawn and its width.
struct TextResult {
  bool drawn = false;
  int width = 0;
  // Degrees from 0 up to 360, or -1 for a baseline shorter than one dot in both directions.
  float theta = 0;
  std::array<int, 2> start{};
};
// With draw 0 it measures and neither continues an earlier text nor depends on where it ended.
// National codes are put into the caller's characters.
TextResult TextCore(Driver& d, std::span<std::int32_t> chars, int count, std::array<float, 2> b,
                    std::array<float, 2> u, const std::array<float, 2>& origin, int draw) {
  TextResult t;
  const float len = std::max(std::sqrt(b[0] * b[0] + b[1] * b[1]), 1.0f);
  const float adv = len / static_cast<float>(std::max(count, 1));
  const float cross = b[0] * u[1] - b[1] * u[0];
  // The height is the part of U at right angles to the baseline: B = (100, 0) and U = (5, 20) give
  // 2000 / 100 = 20 before hfac. Parallel or clockwise vectors and heights under one dot leave the
  // result undrawn with width 0.
  const float h = cross / len * d.hfac;
  if (h < 1.0f || cross < 1.0f) return t;
  float theta = std::atan2(b[1], b[0]) * 57.29578f;
  if (theta < 0) theta += 360.0f;
  if (theta > 359.995f) theta = 0;
  if (std::fabs(b[0]) < 1 && std::fabs(b[1]) < 1) theta = -1;
  // Whole degrees in tenths, so 45.7 is passed as 450.
  const int esc = Trunc(theta) * 10;
  National(d, chars);
  // A text directly after one with alignment 0 starts where that one really ended, not at the
  // nominal position.
  if (d.penState == 1 && draw != 0) {
    t.start = d.cont;
  } else {
    // The alignment's share of the baseline, less the part of one character cell that wfac leaves
    // free: length 100, ten characters, wfac 0.8 and alignment 0.5 give 0.98 * 0.5 = 0.49.
    const float f = (len - adv * (1.0f - d.wfac)) / len * d.align;
    t.start = {Trunc(origin[0] + b[0] * f), Trunc(origin[1] + b[1] * f)};
  }
  // The quotient is the tangent of the lean of U along the baseline; more than 0.1, or a font from
  // 8 on, asks for slanted letters.
  const int slant = ((b[0] * u[0] + b[1] * u[1]) / cross > 0.1f || d.font >= 8) ? 1 : 0;
  const gfx::TextParams p = {t.start[0], t.start[1], d.colour, d.font, Trunc(h), slant, Trunc(d.align * 1000.0f)};
  t.width = d.target != nullptr ? d.target->KrxText(chars, count, p, esc, draw) : 0;
  t.drawn = true;
  t.theta = theta;
  return t;
}

void Text(Driver& d, int count) {
  if (d.printer) d.pageBlank = false;
  Flush2(d);
  d.n = 0;
  count = std::clamp(count, 0, 2 * (kCmdWords - 1));
  std::vector<std::int32_t> chars(static_cast<std::size_t>(count));
  KrxCommand& c = krxcom.cmd;
  for (int i = 0; i < count; ++i) {
    const std::int32_t w = c.w(2 + i / 2);
    // Two characters share a word, the high byte first: 0x4142 holds 65 and then 66.
    chars[static_cast<std::size_t>(i)] = i % 2 == 0 ? (w >> 8) & 255 : w & 255;
  }
  // Pen is the text's origin, p1 the end of its baseline and p2 the tip of its up vector, so both
  // points must be set before the text command.
  const std::array<float, 2> b = {d.p1[0] - d.pen[0], d.p1[1] - d.pen[1]};
  const std::array<float, 2> u = {d.p2[0] - d.pen[0], d.p2[1] - d.pen[1]};
  const TextResult t = TextCore(d, chars, count, b, u, d.pen, 1);
  // With alignment 0 the measured width gives the true end, from which a following text goes on; a
  // move or a flushed line cancels this.
  if (t.drawn && d.align == 0.0f) {
    const float r = t.theta * 2.0f * 3.1415926535f / 360.0f;
    d.penState = 1;
    d.cont = {Trunc(static_cast<float>(t.start[0]) + std::cos(r) * static_cast<float>(t.width)),
              Trunc(static_cast<float>(t.start[1]) + std::sin(r) * static_cast<float>(t.width))};
  } else {
    d.penState = 2;
  }
  // Pen goes to the nominal end of the baseline even when nothing was drawn.
  d.pen = d.p1;
}

// The character count comes as a negative number in control word 1; the vectors are in units, and
// the width goes back in units through real 2.
void Measure(Driver& d) {
  KrxControl& c = krxcom.ctl;
  const int count = -c.p(1);
  if (count <= 0) return;
  if (!d.printer) {
    WinRec& r = d.win[static_cast<std::size_t>(d.current)];
    if (r.clear && r.kind != 0) {
      Renew(r, d.current);
      TakeScale(d, r);
    }
  }
  std::vector<std::int32_t> chars;
  // Here a word holds one character, unlike the packed words of Text.
  for (int i = 1; i <= std::min(count, kCmdWords); ++i) chars.push_back(krxcom.cmd.w(i));
  const std::array<float, 2> b = {c.pr(2) * d.s, c.pr(3) * d.s};
  const std::array<float, 2> u = {c.pr(4) * d.s, c.pr(5) * d.s};
  const TextResult t = TextCore(d, chars, static_cast<int>(chars.size()), b, u, {0.0f, 0.0f}, 0);
  c.setPr(2, d.s > 0 ? static_cast<float>(t.width) / d.s : 0.0f);
  c.setPr(3, 0.0f);
}

void ColourTable(Driver& d) {
  KrxCommand& c = krxcom.cmd;
  const int f = c.w(2);
  const int n = (c.length - 2) / 3;
  // Indices beyond the device's highest are cut off: length 8 from index 2 brings two colours, but
  // with m = 2 only the first is set.
  if (f > d.m || d.m == 1 || n <= 0 || f < 0) return;
  Flush2(d);
  const int count = std::min(f + n - 1, d.m) - f + 1;
  const std::span<const std::int32_t> rgb(c.words.data() + 2, static_cast<std::size_t>(3 * count));
  if (d.target != nullptr) d.target->KrxSetPalette(f, rgb, count);
  if (d.level == 0) Hook();
}

// The position is in device dots and is not mapped. Under highlight 1 the row is erased by a line
// in the background colour; otherwise indices above m become 1 and the row goes out in pieces, 450
// pixels as 200, 200 and 50.
void PixelRow(Driver& d) {
  if (d.printer) d.pageBlank = false;
  KrxCommand& c = krxcom.cmd;
  const int x = c.w(2), y = c.w(3);
  const int n = std::clamp(c.length - 3, 0, kCmdWords - 3);
  Flush2(d);
  if (d.target == nullptr || n == 0) return;
  if (d.highlight == 1) {
    const std::array<int, 2> lx = {x, x + n - 1}, ly = {y, y};
    d.target->KrxPolyline(lx, ly, 2, {EraseColour(d), 1, 0});
    return;
  }
  std::vector<std::int32_t> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::int32_t p = c.w(4 + i);
    v[static_cast<std::size_t>(i)] = p > d.m ? 1 : p;
  }
  for (int at = 0; at < n; at += kLineMax)
    d.target->KrxPixelRow(x + at, y, std::span<const std::int32_t>(v).subspan(static_cast<std::size_t>(at)),
                          std::min(kLineMax, n - at));
}

void ClearAll(Driver& d) {
  for (int w = 1; w <= gfx::kWindows; ++w) {
    WinRec& r = d.win[static_cast<std::size_t>(w)];
    if (r.kind == 0) continue;
    // A window still marked as clear has nothing to remove, so the layer is not called again.
    if (!r.clear) gfx::Screen().KrxWinClear(w);
    r.clear = true;
  }
}

void CloseAll(Driver& d) {
  for (int w = 1; w <= gfx::kWindows; ++w) {
    WinRec& r = d.win[static_cast<std::size_t>(w)];
    // keep1 changes just the last argument for window 1; its record is wiped like the others.
    if (r.kind == 1 || r.kind == 3) gfx::Screen().KrxWinCtl(1, w, (w == 1 && d.keep1 == 1) ? 0 : 1);
    r = WinRec{};
  }
  d.selected = 0;
  gfx::Screen().KrxFontFree();
}

void NewPage(Driver& d) {
  if (!d.pageBlank) {
    gfx::Printer().KrxPrnNewPage();
    d.pageBlank = true;
  }
  // These values make the next DrawTo load its attributes again.
  d.battr.colour = -1;
  d.battr.ltype = -1;
  d.markerHalf = -1;
}

// Sends pending lines and then goes through Begin, so line type, width and colour fall back to
// their defaults here too.
void Update(Driver& d) {
  Flush2(d);
  Hook();
  const int keep = d.level;
  Begin(d, 1);
  d.level = keep;
  d.penState = 2;
  if (d.printer) d.pageBlank = false;
}

// Any c other than 1 restores. Alignment, width factor, fill and highlight are not part of the
// saved set.
void SaveRestore(Driver& d, int c) {
  if (c == 1) {
    d.saved = {d.pen, d.hfac, d.ltype, d.width, d.colour, d.markerHalf, d.font, d.nat};
    return;
  }
  Flush2(d);
  d.pen = d.saved.pen;
  d.hfac = d.saved.hfac;
  d.ltype = d.saved.ltype;
  d.width = d.saved.width;
  d.colour = d.saved.colour;
  d.markerHalf = d.saved.markerHalf;
  d.font = d.saved.font;
  d.nat = d.saved.nat;
  d.penState = 2;
  if (d.printer) {
    d.pageBlank = false;
  } else if (d.current != d.selected && d.win[static_cast<std::size_t>(d.current)].kind != 0) {
    d.selected = d.current;
    gfx::Screen().KrxWinSelect(d.current);
  }
  Hook();
}

// The low four bits of the first word choose the family, the next four the function, and the rest
// is its value: 1303 is 5 * 256 + 1 * 16 + 7, a text of five characters. Unknown combinations are
// ignored.
void Command(Driver& d) {
  KrxCommand& k = krxcom.cmd;
  const std::int32_t w = k.w(1);
  const int a = w & 15;
  const int b = (w >> 4) & 15;
  const int c = w >> 8;
  switch (a) {
    case 0:
      return;
    case 2:
      if (b == 3 && !d.printer) {
        if (c > gfx::kWindows) d.status = 1051;
        else if (c < 1 || d.win[static_cast<std::size_t>(c)].kind == 0) d.status = 1001;
        else d.current = c;
      }
      return;
    case 4:
      switch (b) {
        case 4: d.align = k.r(2); break;
        case 6: MarkerSize(d, k.r(2)); break;
        case 7:
          d.wfac = k.r(2);
          d.hfac = k.r(3);
          break;
        case 9:
          d.vpW = {k.r(2), k.r(4)};
          d.vpC = {k.r(3), k.r(5)};
          // The old mapping stays in use until Begin, whereas a window change in the next case
          // takes effect at once.
          d.valid = false;
          break;
        case 11:
          d.wnW = {k.r(2), k.r(4)};
          d.wnC = {k.r(3), k.r(5)};
          Recompute(d);
          break;
        default: break;
      }
      return;
    case 5: {
      const float x = k.r(2) * d.ax + d.bx, y = k.r(3) * d.ay + d.by;
      switch (b) {
        case 1:
          // Inside a polygon a move changes pen but adds no vertex, so the first corner has to
          // arrive as a draw.
          if (d.fill == 0) d.penState = 2;
          d.pen = {x, y};
          break;
        case 3:
          if (d.fill > 0) {
            if (d.n >= kPolygonMax) --d.n;
            Append(d, Trunc(x), Trunc(y));
          } else {
            DrawTo(d, x, y);
            if (d.printer) d.pageBlank = false;
          }
          d.pen = {x, y};
          break;
        case 5: d.p1 = {x, y}; break;
        case 9: d.p2 = {x, y}; break;
        default: break;
      }
      return;
    }
    case 7:
      if (b == 1) Text(d, w / 256);
      return;
    case 8:
      switch (b) {
        case 0: Marker(d, c); break;
        case 1: d.ltype = c > 10 ? 1 : c; break;
        case 4:
          if (d.printer) {
            if (c < 255) NewPage(d);
          } else if (c < 255) {
            ClearAll(d);
          } else {
            CloseAll(d);
          }
          break;
        case 11: Polygon(d, c); break;
        case 12: d.nat = std::min(c, 11); break;
        case 13: d.font = c > 15 ? 0 : c; break;
        default: break;
      }
      return;
    case 10:
      // The level is all of the word above the family bits: 26 gives level 1, 10 gives level 0 and
      // ends the sequence.
      d.level = w >> 4;
      Begin(d, d.level);
      return;
    case 11:
      if (b == 0) {
        // Highlight fixes the colour, so requests are ignored while it is on; an index above m
        // becomes 1.
        if (d.highlight == 0) d.colour = k.w(2) > d.m ? 1 : k.w(2);
      } else if (b == 1) {
        ColourTable(d);
      } else if (b == 6) {
        PixelRow(d);
      }
      return;
    case 12:
      if (b == 2) {
        // The value is in tenths: 25 gives 2, 100 is held to 6, and anything below 20 becomes 0.
        d.width = std::min(c / 10, 6);
        if (d.width <= 1) d.width = 0;
      }
      return;
    case 13:
      switch (b) {
        case 0:
          if (d.printer) NewPage(d);
          else ClearAll(d);
          break;
        case 1: Update(d); break;
        case 2: SaveRestore(d, c); break;
        case 3:
          // The drawing colour itself follows at the next Begin.
          d.highlight = c;
          Flush2(d);
          break;
        default: break;
      }
      return;
    default:
      return;
  }
}

// ---- initialisation and device data ---------------------------------------

struct Options {
  std::array<std::int32_t, 16> ints{};
  std::array<char, kTextOptionLen> title{}, program{};
  std::array<std::int32_t, 2> lengths{};
  // Option numbers count from 1.
  int o(int k) const { return ints[static_cast<std::size_t>(k - 1)]; }
};

Options ReadOptions(int ni) {
  Options o;
  const std::span<char> texts[2] = {std::span<char>(o.title), std::span<char>(o.program)};
  KRXOPT(o.ints, ni, {}, 0, o.lengths, texts, 2);
  return o;
}

// Forgets the window records without closing anything in the layer. It also wipes the printer's
// page in win[0] and the status, so both are set after it.
void Reset(Driver& d) {
  d.wnW = {1.0f, 1.0f};
  d.wnC = {0.5f, 0.5f};
  d.vpW = {1.0f, 1.0f};
  d.vpC = {0.5f, 0.5f};
  d.valid = false;
  d.n = 0;
  d.penState = 0;
  d.level = 0;
  d.highlight = 0;
  d.status = 0;
  d.fill = 0;
  d.battr = {-1, -1, -1};
  d.font = 0;
  for (WinRec& r : d.win) r = WinRec{};
  d.selected = 0;
}

void OpenWindow1(Driver& d, const Options& o, int kind, std::int32_t parent) {
  gfx::WindowLayer& layer = gfx::Screen();
  int pw = d.scrW1, ph = d.scrH1;
  if (kind == 3) {
    int x0 = 0, y0 = 0;
    layer.KrxWinSize(3, parent, 0, pw, ph, x0, y0);
  }
  const int s = std::min(pw, ph);
  d.keep1 = o.o(13);
  std::string title(o.title.data(), static_cast<std::size_t>(std::clamp(o.lengths[0], 0, kTextOptionLen)));
  while (!title.empty() && title.back() == ' ') title.pop_back();
  if (title.empty()) title = "KRUX-F 01";
  const std::string program(o.program.data(), static_cast<std::size_t>(std::clamp(o.lengths[1], 0, kTextOptionLen)));
  const int background = std::clamp(o.o(2) > d.m ? 0 : o.o(2), -3, 256);
  int x0 = o.o(3), x1 = o.o(4), y0 = o.o(5), y1 = o.o(6);
  // A last digit of 0 means percent of the shorter side; otherwise the corners are dots. The tens
  // go to the layer.
  if (o.o(7) % 10 == 0) {
    x0 = x0 * s / 100;
    x1 = x1 * s / 100;
    y0 = y0 * s / 100;
    y1 = y1 * s / 100;
  }
  // An empty or reversed rectangle takes the default. On a 1920 x 1080 screen s is 1079, so a
  // top-level window gets x 431 to 1294 and y 0 to 647.
  if (x1 <= x0 || y1 <= y0) {
    if (kind == 1) {
      x0 = 40 * s / 100, x1 = 120 * s / 100, y0 = 0, y1 = 60 * s / 100;
    } else {
      x0 = 20 * s / 100, x1 = 80 * s / 100, y0 = 25 * s / 100, y1 = 75 * s / 100;
    }
  }
  const int edge = (o.o(12) <= 0 || o.o(12) > d.m) ? 1 : o.o(12);
  // The options measure y upwards, the layer downwards, so the top edge is ph - y1.
  const std::array<int, 12> g = {o.o(1), background, x0, ph - y1, x1 - x0, y1 - y0,
                                 o.o(7) / 10, o.o(8) % 10, o.o(8) / 10, o.o(9), o.o(11), edge};
  layer.KrxWinOpen(1, kind, parent, g, title, program);
  WinRec& r = d.win[1];
  r.kind = kind;
  r.background = background;
  r.clear = true;
  d.current = 1;
  Renew(r, 1);
}

// The table starts at colour 2, hence the offset; last must not exceed 19. Devices with a single
// colour keep their own.
void DefaultColours(Driver& d, int last) {
  if (!d.colourDevice || d.target == nullptr) return;
  const int hi = std::min(d.m, last);
  std::vector<std::int32_t> rgb;
  for (int i = 2; i <= hi; ++i)
    for (const int v : kDefaultColours[static_cast<std::size_t>(i - 2)]) rgb.push_back(v);
  if (hi >= 2) d.target->KrxSetPalette(2, rgb, hi - 1);
}

void InitScreen(Driver& d) {
  d.loc = {0.5f, 0.5f};
  d.pick = {0.5f, 0.5f};
  d.sample = false;
  d.lastWindow = 0;
  KrxControl& c = krxcom.ctl;
  d.nat = c.p(3) & 255;
  c.p(4) = 4;
  c.p(5) = 417;
  c.p(6) = 35;
  const Options o = ReadOptions(16);
  gfx::WindowLayer& layer = gfx::Screen();
  d.target = &layer;
  layer.KrxScrInit(o.o(14), o.o(15));
  std::array<int, 5> answer{};
  int status = 0;
  layer.KrxScrOpen(o.o(10), o.o(9), answer, status);
  // Leaving before Reset keeps status 234 for control 67.
  if (status != 0) {
    d.status = 234;
    return;
  }
  // The layer answers counts, while the driver works with the highest dot number.
  d.scrW1 = answer[0] - 1;
  d.scrH1 = answer[1] - 1;
  d.mm = answer[2];
  d.m = answer[3];
  d.devFlag = answer[4];
  d.colourDevice = d.m > 1;
  Reset(d);
  if (o.o(16) == 0) OpenWindow1(d, o, 1, 0);
  else OpenWindow1(d, o, 3, o.o(14));
  d.current = 1;
  layer.KrxFontInit();
  DefaultColours(d, 19);
}

void InitPrinter(Driver& d) {
  KrxControl& c = krxcom.ctl;
  d.nat = c.p(3) & 255;
  c.p(4) = 4;
  c.p(5) = 289;
  c.p(6) = 35;
  const Options o = ReadOptions(15);
  gfx::PrinterLayer& layer = gfx::Printer();
  d.target = &layer;
  layer.KrxPrnInit(o.o(14), o.o(15));
  std::array<int, 5> answer{};
  int status = 0;
  layer.KrxPrnOpen(o.o(10), o.o(9), answer, status);
  if (status != 0) {
    d.status = 234;
    return;
  }
  d.mm = answer[2];
  d.m = answer[3];
  d.colourDevice = d.m > 1;
  Reset(d);
  // The page is filled in after Reset, which would wipe it, and before TakeScale, which reads it.
  WinRec& page = Page(d);
  page.w = answer[0] - 1;
  page.h = answer[1] - 1;
  page.s = static_cast<float>(std::min(page.w, page.h));
  TakeScale(d, page);
  layer.KrxPrnFontInit();
  DefaultColours(d, 15);
}

// The caller states in control words 1 and 3 how many integers and reals it wants; larger requests
// are cut to what the device has.
void DeviceData(Driver& d) {
  KrxControl& c = krxcom.ctl;
  KrxCommand& k = krxcom.cmd;
  const int mOne = d.m == 1 ? 1 : 0;
  std::array<int, 27> ints{};
  int count = 0;
  if (d.printer) {
    ints = {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3, mOne, d.m, d.m == 1 ? 0 : 2, 2, 0, 0, 1, 4095, 1};
    count = 25;
  } else {
    ints = {0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2, mOne, d.m,
            d.m == 1 ? 0 : (d.devFlag < 1 ? 1 : 2), 2, 0, 0, 1, 4095, 0, 30, 235};
    count = 27;
  }
  const int ni = std::clamp(c.p(1), 0, count);
  for (int i = 0; i < ni; ++i) k.w(i + 1) = ints[static_cast<std::size_t>(i)];
  const int nr = std::clamp(c.p(3), 0, 6);
  if (nr == 0) return;
  if (!d.printer) {
    const WinRec& r = d.win[static_cast<std::size_t>(d.current)];
    // The reals below depend on the window's scale, so a cleared or unselected window is brought
    // up to date first.
    if (r.kind != 0 && (d.current != d.selected || r.clear)) SelectIntoLayer(d, d.current);
  }
  const std::array<float, 6> reals = {d.wOverS, d.hOverS, 10000.0f, d.mpu, d.invS, 0.1f};
  for (int i = 0; i < nr; ++i) k.setR(kRealFirst + i, reals[static_cast<std::size_t>(i)]);
}

// Control 70: wait for the locator in the current window.
void Wait(Driver& d) {
  KrxControl& c = krxcom.ctl;
  if (d.level != 0 && d.n >= 2) Flush2(d);
  WinRec& r = d.win[static_cast<std::size_t>(d.current)];
  if (r.clear && r.kind != 0) Renew(r, d.current);
  c.p(3) = 1;
  const int list[1] = {d.current};
  int x = 0, y = 0, pos = 0;
  gfx::WindowLayer& layer = gfx::Screen();
  layer.KrxLocate(list, x, y, pos);
  if (layer.answeredIdle) KRXMSG("KRXDWIN: no input events, locator at the last pointer position", 0);
  // The position counts from 1 within the list; 0 stands for the current window.
  const int w = pos > 0 ? list[pos - 1] : d.current;
  const WinRec& a = d.win[static_cast<std::size_t>(w)];
  // Pointer y runs downwards and the locator upwards: in a 600 x 600 window the dot (150, 150)
  // becomes (0.25, 0.75).
  if (a.s > 0) d.loc = {static_cast<float>(x) / a.s, (static_cast<float>(a.h) - static_cast<float>(y)) / a.s};
  d.lastWindow = w;
  d.penState = 2;
}

// Control 72: the locator's data, or the sampled pick.
void Fetch(Driver& d) {
  KrxControl& c = krxcom.ctl;
  KrxCommand& k = krxcom.cmd;
  d.status = 0;
  const int word = c.p(1);
  // The high byte counts hundreds: 513 is 2 * 256 + 1 and gives 201.
  const int tool = (word / 256) * 100 + word % 256;
  // One word less than the area, because the window number follows the n answers.
  const int n = std::clamp(c.p(2), 0, kIntArea - 1);
  const int m = std::clamp(c.p(4), 0, kRealArea);
  if (tool == 201) {
    k.w(1) = d.lastWindow;
    if (m >= 1) k.setR(kRealFirst, d.loc[0]);
    if (m >= 2) k.setR(kRealFirst + 1, d.loc[1]);
  } else if (tool == 3) {
    int x = 0, y = 0, w = 0;
    gfx::Screen().KrxSample(x, y, w);
    // A pointer over another window counts as no hit, which answers 0 instead of -1 and the pick
    // (0, 0).
    if (w != d.current) w = 0;
    bool hit = false;
    if (w == 0) {
      d.pick = {0.0f, 0.0f};
    } else {
      WinRec& r = d.win[static_cast<std::size_t>(w)];
      if (r.clear) Renew(r, w);
      if (r.s > 0) d.pick = {static_cast<float>(x) / r.s, (static_cast<float>(r.h) - static_cast<float>(y)) / r.s};
      hit = true;
    }
    d.lastWindow = w;
    for (int i = 1; i <= n; ++i) k.w(i) = hit ? -1 : 0;
    k.w(n + 1) = w;
    if (m >= 1) k.setR(kRealFirst, d.pick[0]);
    if (m >= 2) k.setR(kRealFirst + 1, d.pick[1]);
    if (w >= 1 && m >= 4) {
      const float s = d.win[static_cast<std::size_t>(w)].s;
      // Three millimetres in units: a screen 300 mm wide with scrW1 2000 and S 1000 has 150 mm per
      // unit, which gives 0.02.
      const float mm3 = d.mm > 0 && s > 0 ? 3.0f / (static_cast<float>(d.mm) * s / static_cast<float>(d.scrW1)) : 0.0f;
      k.setR(kRealFirst + 2, mm3);
      k.setR(kRealFirst + 3, mm3);
    }
  }
  d.sample = false;
}

// Control numbers start at 64, so the remainder is the number less 64.
void Control(Driver& d) {
  KrxControl& c = krxcom.ctl;
  switch (c.word % 64) {
    case 0:  // 64
      if (d.printer) InitPrinter(d);
      else InitScreen(d);
      return;
    case 1:  // 65
      DeviceData(d);
      return;
    case 3:  // 67
      c.p(1) = d.status;
      d.status = 0;
      return;
    case 7:  // 71
      if (!d.printer && d.fill > 0) EndPolygon(d);
      else Flush2(d);
      Hook();
      return;
    case 6:  // 70
      if (!d.printer) Wait(d);
      return;
    case 8:  // 72
      if (!d.printer) Fetch(d);
      return;
    case 9:  // 73
      d.status = 0;
      if (!d.printer) {
        const int word = c.p(1);
        if ((word / 256) * 100 + word % 256 == 3 && c.p(2) == 1 && krxcom.cmd.w(1) == -2) d.sample = true;
        if (d.level != 0 && d.n >= 2) Flush2(d);
      } else if (d.level > 0) {
        Flush2(d);
      }
      return;
    case 10:  // 74
      Measure(d);
      return;
    default:
      return;
  }
}

}  // namespace

// Code 2 carries a command and code 4 a control; other codes return 0 without effect.
int KRXDWIN(int& code) {
  screen.printer = false;
  if (code == 2) Command(screen);
  else if (code == 4) Control(screen);
  return 0;
}

// Shares Command and Control with the screen but works on its own state; code 3 also closes the
// printer layer.
int KRXDPRN(int& code) {
  prn.printer = true;
  if (code == 2) Command(prn);
  else if (code == 4) Control(prn);
  else if (code == 3) gfx::Printer().KrxPrnClose();
  return 0;
}

void KrxdwinResetForTest() {
  screen = Driver{};
  prn = Driver{};
  prn.printer = true;
}

}  // namespace krux
