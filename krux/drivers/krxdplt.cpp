// What the plot-file drivers share.
#include "krux/drivers/krxdplt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "krux/drivers/krxsys/krxsys.h"

namespace krux {

// Option 1 sits at p(7), as option k is read from p(6 + k) in PlotPaperOf. With option 1 at 8, a
// variant of 5 gives 8 and a variant of 12 gives 12; with both 0 the result is 1.
int PlotDescriptor(KrxControl& c) {
  const int variant = c.p(1) & 255;
  const int option1 = c.p(7);
  if (variant >= std::max(option1, 1)) return variant;
  return option1 > 0 ? option1 : 1;
}

PlotPaper PlotPaperOf(KrxControl& c) {
  PlotPaper p;
  auto option = [&](int k) { return c.p(6 + k); };
  p.fd = PlotDescriptor(c);
  p.eject = option(2) != 1;
  p.colour = option(3) == 1;
  int paper = option(4);
  // This must come before kPaper is indexed. The code also settles the rotation below, even when
  // options 6 and 7 replace the paper's size.
  if (paper > 3 || paper < 0) paper = 0;
  p.pixel = option(5) != 0 ? 300.0f / static_cast<float>(option(5)) : 2.0f;
  auto points = [](int mm) { return static_cast<int>(std::trunc(static_cast<float>(mm) / 25.4f * 72.0f + 0.5f)); };
  p.m1 = option(8) > 0 ? points(option(8)) : 20;
  p.m2 = option(9) > 0 ? points(option(9)) : 25;
  p.rotated = paper == 0 || paper == 2;
  constexpr float kPaper[4][2] = {{297, 210}, {210, 297}, {420, 297}, {297, 420}};
  if (option(6) > 0 && option(7) > 0) {
    p.widthMm = static_cast<float>(option(6));
    p.heightMm = static_cast<float>(option(7));
  } else {
    p.widthMm = kPaper[paper][0];
    p.heightMm = kPaper[paper][1];
  }
  // A turned page swaps the two margins between the axes. A4 landscape with default margins gives
  // 841 - 50 = 791 by 595 - 40 = 555 points, and 555 / 72 * 300 truncates to 2312 dots.
  p.wp = static_cast<int>(std::trunc(p.widthMm / 25.4f * 72.0f)) - 2 * (p.rotated ? p.m2 : p.m1);
  p.hp = static_cast<int>(std::trunc(p.heightMm / 25.4f * 72.0f)) - 2 * (p.rotated ? p.m1 : p.m2);
  p.s = static_cast<int>(std::trunc(static_cast<float>(std::min(p.wp, p.hp)) / 72.0f * 300.0f));
  return p;
}

void PlotPaperData(KrxControl& c, bool colour, int wp, int hp, int s, float pixel) {
  const std::int32_t ints[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 20, 1, 3,
                                 colour ? 0 : 1, 255, 1, 2, 5, 0, 1, 0};
  const float m = static_cast<float>(std::min(wp, hp));
  const float S = static_cast<float>(s);
  // The extents are relative to the shorter side, so 791 by 555 gives about 1.425 and 1. The
  // fourth value is S in metres, and the added 0.1 keeps the divisor above zero when S is 0.
  const float reals[6] = {static_cast<float>(wp) / m, static_cast<float>(hp) / m, 10000.0f,
                          S / 300.0f * 0.0254f, pixel / (S + 0.1f), 5.0f};
  PlotDeviceData(c, ints, reals);
}

void PlotWrite(int fd, std::string& text) {
  if (text.empty()) return;
  std::vector<std::int32_t> words(text.size());
  // Going through unsigned char keeps bytes above 127 from becoming negative words where char is
  // signed.
  for (std::size_t i = 0; i < text.size(); ++i) words[i] = static_cast<unsigned char>(text[i]);
  KrxWriteChars(fd, words, static_cast<int>(words.size()));
  text.clear();
}

bool PlotView(PlotMap& map, KrxCommand& c, int sub, float s, float ox, float oy) {
  if (sub == 9) {
    map.vp = {c.r(2), c.r(3), c.r(4), c.r(5)};
    // The coefficients stay as they were until a window command arrives, so the viewport has to be
    // sent first. Viewport width 0.5 and centre 0.25, window width 1 and centre 0.5, S 1000 and no
    // offset give ax 500 and bx 0.
    map.valid = false;
    return true;
  }
  if (sub == 11) {
    map.win = {c.r(2), c.r(3), c.r(4), c.r(5)};
    map.Compute(s, ox, oy);
    return true;
  }
  return false;
}

void PlotCommand(const PlotPen& pen, float s, KrxCommand& c) {
  const std::int32_t word = c.w(1);
  if (word == 0) return;
  const PlotWord w(word);
  switch (w.a) {
    case 4:
      if (w.b == 4) {
        pen.justify(c.r(2));
      } else if (w.b == 6) {
        const float half = c.r(2) * s * 0.5f;
        // A half size under 3 dots, zero and negative included, becomes 14.7: size 0.004 with S
        // 1000 gives 2 and so 14.7.
        pen.markerHalf(half < 3.0f ? 14.7f : half);
      } else if (w.b == 7) {
        pen.textFactors(c.r(2), c.r(3));
      } else {
        pen.view(c, w.b);
      }
      break;
    case 5:
      pen.point(w.b, c.r(2), c.r(3));
      break;
    case 7:
      // PlotTextCount limits the count to two characters for each word after the first, which
      // keeps HpLabelChars inside the record.
      if (w.b == 1) pen.text(c, PlotTextCount(w.v));
      break;
    case 8:
      switch (w.b) {
        case 0: pen.marker(w.v); break;
        case 1: pen.lineStyle(w.v > 9 || w.v < 1 ? 1 : w.v); break;
        case 4: pen.clear(w.v); break;
        case 11: pen.fill(w.v); break;
        case 12: pen.national(std::min(w.v, 11)); break;
        case 13: pen.font(w.v >= 20 || w.v < 0 ? 0 : w.v); break;
        default: break;
      }
      break;
    case 10:
      // Class 10 has no sub-code, so everything above the low four bits counts: word 26 begins a
      // picture, word 10 ends one.
      pen.picture((word >> 4) > 0);
      break;
    case 11:
      switch (w.b) {
        case 0: pen.colour(c.w(2)); break;
        case 1: pen.colourTable(c); break;
        case 2: pen.pattern(c); break;
        case 6: pen.pixels(c); break;
        default: break;
      }
      break;
    case 12:
      // The value is in tenths: word 3884 is class 12, sub-code 2, value 15, a factor of 1.5.
      if (w.b == 2) pen.width(static_cast<float>(w.v) / 10.0f);
      break;
    default:
      break;
  }
}

void PlotControl(const PlotPen& pen, KrxControl& c) {
  // The remainder folds the request into 64 to 127, so words 1 and 65 both ask for the device
  // data.
  switch (c.word % 64 + 64) {
    case 64:
      pen.initialise();
      break;
    case 65:
      pen.paper(c);
      break;
    case 67:
      c.p(1) = 0;
      break;
    case 71:
    case 73:
      pen.update(c.word % 64 + 64);
      break;
    default:
      break;
  }
}

int PlotEntry(int code, void (*command)(), void (*control)(), void (*release)()) {
  if (code == 2) {
    command();
  } else if (code == 4) {
    control();
  } else if (code == 3 && release != nullptr) {
    release();
  }
  return 0;
}

void PlotDeviceData(KrxControl& c, std::span<const std::int32_t> ints, std::span<const float> reals) {
  // The counts come from the caller; clamping them stops a negative or too large request from
  // reading past the tables. The answer overwrites the command record from word 1 on.
  const int ni = std::clamp(c.p(1), 0, static_cast<int>(ints.size()));
  const int nr = std::clamp(c.p(3), 0, static_cast<int>(reals.size()));
  for (int i = 0; i < ni; ++i) krxcom.cmd.w(1 + i) = ints[static_cast<std::size_t>(i)];
  for (int i = 0; i < nr; ++i) krxcom.cmd.setR(kRealFirst + i, reals[static_cast<std::size_t>(i)]);
}

std::array<int, 3> PlotInk(int r, int g, int b) {
  if (r < 200 || g < 200 || b > 80) return {r, g, b};
  // Full yellow (255, 255, 0) becomes (204, 153, 0), while a blue of 81 leaves the colour
  // untouched.
  return {r * 204 / 255, g * 153 / 255, b};
}

std::string PlotIntText(long long v) {
  std::string t;
  const bool negative = v < 0;
  // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
  // does not fit the signed type.
  unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    t.insert(t.begin(), static_cast<char>('0' + u % 10));
    u /= 10;
  } while (u != 0);
  if (negative) t.insert(t.begin(), '-');
  return t;
}

std::string HpInt(long long v) {
  // The remainder keeps the sign and drops leading zeros: -123456789 gives "-23456789" and
  // 100000005 gives "5".
  const long long kept = v % 100000000LL;
  return PlotIntText(kept);
}

std::string HpReal(float v) {
  std::string t;
  double a = std::isfinite(v) ? static_cast<double>(v) : 0.0;
  if (a < 0.0) {
    t.push_back('-');
    a = -a;
  }
  // Adding 0.0005 before truncating rounds to thousandths, and the cap holds the whole part to
  // eight digits. The sign is already out by now, so -0.0001 is written "-.0".
  a = std::min(a + 0.0005, 99999999.0);
  const double whole = std::trunc(a);
  const int thousandths = std::clamp(static_cast<int>((a - whole) * 1000.0), 0, 999);
  if (whole >= 1.0) t += PlotIntText(static_cast<long long>(whole));
  t.push_back('.');
  t.push_back(static_cast<char>('0' + thousandths / 100));
  if (thousandths % 100 != 0) {
    t.push_back(static_cast<char>('0' + thousandths / 10 % 10));
    if (thousandths % 10 != 0) t.push_back(static_cast<char>('0' + thousandths % 10));
  }
  return t;
}

HpLabelShape HpLabel(float bx, float by, float ux, float uy, int count, float fx, float fy) {
  HpLabelShape l;
  l.length = std::sqrt(bx * bx + by * by);
  // A baseline under one unit or an empty label returns only the length, with the rest zero; this
  // also guards the divisions below.
  if (l.length < 1.0f || count < 1) return l;
  const float n = bx * uy - by * ux;
  l.height = std::fabs(n / l.length) * fy / 400.0f;
  l.width = l.length / static_cast<float>(count) * fx / 400.0f;
  l.dx = bx;
  l.dy = by;
  const float big = std::max(std::fabs(bx), std::fabs(by));
  // Both components shrink by the same factor, which keeps the angle: (254, 127) becomes (127,
  // 63.5).
  if (big > 127.0f) {
    l.dx = bx / big * 127.0f;
    l.dy = by / big * 127.0f;
  }
  // Baseline (100, 0) with up vector (20, 80) gives n = 8000 and slant 2000 / 8000 = 0.25.
  // Parallel vectors make n zero and get no slant.
  l.slant = n != 0.0f ? (ux * bx + uy * by) / n : 0.0f;
  return l;
}

void HpLabelSize(PlotBuffer& out, HpLabelWritten& w, float width, float height, float sizeTolerance) {
  // The comparison is with the size last written, not last requested, so small changes add up
  // until they pass the tolerance.
  if (std::fabs(width - w.width) <= sizeTolerance && std::fabs(height - w.height) <= sizeTolerance) return;
  out.Put("SI");
  out.Put(HpReal(width));
  out.Put(',');
  out.Put(HpReal(height));
  w.width = width;
  w.height = height;
}

void HpLabelDirection(PlotBuffer& out, HpLabelWritten& w, float dx, float dy) {
  // The flag forces the first direction out, since the zeros in a fresh record are not a direction
  // the plotter was given.
  if (w.direction && std::fabs(dx - w.dx) <= 1.0f && std::fabs(dy - w.dy) <= 1.0f) return;
  out.Put("DI");
  out.Put(HpReal(dx));
  out.Put(',');
  out.Put(HpReal(dy));
  w.direction = true;
  w.dx = dx;
  w.dy = dy;
}

void HpLabelSlant(PlotBuffer& out, HpLabelWritten& w, float slant) {
  if (slant == w.slant) return;
  out.Put("SL");
  // SL without a parameter sets the slant back to zero, so slants under 0.01 are sent that way.
  if (std::fabs(slant) >= 0.01f) out.Put(HpReal(slant));
  w.slant = slant;
}

namespace {

using M = MarkerStroke;
// Grid coordinates run from 0 to 4 with the centre at (2, 2). Each table opens with a pen-up move,
// so no line is drawn from the previous position.
constexpr M kM0[] = {{false, 1, 1}, {true, 1, 3}, {true, 3, 3}, {true, 3, 1}, {true, 1, 1}};
constexpr M kM1[] = {{false, 0, 0}, {true, 4, 0}, {true, 2, 4}, {true, 0, 0}};
constexpr M kM2[] = {{false, 2, 0}, {true, 4, 4}, {true, 0, 4}, {true, 2, 0}};
constexpr M kM3[] = {{false, 2, 0}, {true, 2, 4}, {false, 0, 2}, {true, 4, 2}};
constexpr M kM4[] = {{false, 0, 0}, {true, 4, 4}, {false, 0, 4}, {true, 4, 0}};
constexpr M kM5[] = {{false, 0, 0}, {true, 4, 0}, {true, 4, 4}, {true, 0, 4}, {true, 0, 0}};
constexpr M kM6[] = {{false, 2, 0}, {true, 4, 2}, {true, 2, 4}, {true, 0, 2}, {true, 2, 0}};
constexpr M kM7[] = {{false, 1, 0}, {true, 3, 0}, {true, 4, 1}, {true, 4, 3}, {true, 3, 4},
                     {true, 1, 4},  {true, 0, 3}, {true, 0, 1}, {true, 1, 0}};
constexpr M kM8[] = {{false, 2, 0}, {true, 2, 4}, {false, 0, 2}, {true, 4, 2},
                     {false, 0, 0}, {true, 4, 4}, {false, 0, 4}, {true, 4, 0}};

}  // namespace

// The tables have static storage, so the span stays valid after the call. A type outside 1 to 8
// gets the small square of type 0.
std::span<const MarkerStroke> MarkerStrokes(int type) {
  switch (type) {
    case 1: return kM1;
    case 2: return kM2;
    case 3: return kM3;
    case 4: return kM4;
    case 5: return kM5;
    case 6: return kM6;
    case 7: return kM7;
    case 8: return kM8;
    default: return kM0;
  }
}

}  // namespace krux
