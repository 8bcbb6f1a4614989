// Axis labels and number formats: the choice of axis ranges and of a
// number format that shows a set of values exactly enough, the number
// writers, and the labels along the current axis.
//
// A number format is (kind, width, decimals): kind 1 integer, 2 fixed
// point, 3 exponential.  Numbers are written right-aligned into their field
// and used from the first written character; a number that does not fit
// fills its field with asterisks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

// The routines here share the one diagram record krxdia. Labels takes the current axis from it and
// moves its offset, so a call depends on what earlier calls left there.
KrxDiagram& D() { return krxdia; }

constexpr int kLabelField = 30;
// Turn given to labels that would otherwise run into each other. It is added to the current
// character angle, in the same unit as the quarter turn of pi / 2 used for axis direction 3.
constexpr float kTurn = 0.5340708f;

void Stars(std::span<char> field) { std::fill(field.begin(), field.end(), '*'); }

// Writes TEXT right-aligned at the end of FIELD; the first position, or -1
// with the field filled with asterisks when it does not fit.
int RightAlign(std::string_view text, std::span<char> field) {
  // A text exactly as long as the field still fits and starts at position 0.
  if (text.size() > field.size()) {
    Stars(field);
    return -1;
  }
  const std::size_t first = field.size() - text.size();
  std::copy(text.begin(), text.end(), field.begin() + static_cast<std::ptrdiff_t>(first));
  return static_cast<int>(first);
}

// 10 to a whole power, in single precision.
float Pow10(int e) { return std::pow(10.0f, static_cast<float>(e)); }

}  // namespace

// Returns the position of the first written character, -1 with asterisks when the number is too
// long, or -2 with a blank field when the radix is outside 2 to 16. KRXLBF treats a negative
// result as position 0.
int KRXFMI(std::int32_t n, int radix, std::span<char> field) {
  std::fill(field.begin(), field.end(), ' ');
  if (radix < 2 || radix > 16) return -2;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Widened to 64 bits before the sign is dropped, because the lowest 32-bit value has no positive
  // counterpart in 32 bits.
  std::int64_t v = n < 0 ? -static_cast<std::int64_t>(n) : n;
  // The remainders come lowest digit first, so each goes in at the front: 255 in radix 16 gives F,
  // then FF. The test at the end of the loop lets n = 0 still produce one digit.
  do {
    text.insert(text.begin(), kDigits[v % radix]);
    v /= radix;
  } while (v > 0);
  if (n < 0) text.insert(text.begin(), '-');
  return RightAlign(text, field);
}

int KRXFMF(float x, char letter, int decimals, std::span<char> field) {
  std::fill(field.begin(), field.end(), ' ');
  const bool negative = x < 0.0f;
  const float ax = std::fabs(x);
  // Tiny values count as zero, which keeps log10 away from 0 and drops the minus sign.
  const bool zero = ax <= 1.0e-30f;
  const bool fixed = letter == 'F';
  int e = 0;
  double m = 0.0;
  if (!zero) {
    e = static_cast<int>(std::floor(std::log10(static_cast<double>(ax))));
    m = static_cast<double>(ax) / std::pow(10.0, e);
    // The logarithm can land just beside a whole number, so the mantissa is brought back into
    // range here and in the next step.
    if (m >= 10.0) m /= 10.0, ++e;
    if (m < 1.0) m *= 10.0, --e;
    // Number of mantissa digits kept after the first one. In fixed point the power shifts it:
    // 12.346 with 2 decimals keeps 3, one before the point and two after.
    const int k = fixed ? decimals + e : decimals;
    m += 0.5000001 * std::pow(10.0, -k);
    // Rounding can carry into a new digit: 9.996 with 2 decimals becomes 10.001, so m = 1.0001 and
    // e = 1, which prints 10.00.
    if (m >= 10.0) m /= 10.0, ++e;
  }
  // Digits one by one by truncation from the rounded mantissa.
  auto digit = [&m]() {
    // The clamp guarantees a character from 0 to 9 even if floating-point residue pushes m
    // slightly out of range.
    const int d = std::clamp(static_cast<int>(m), 0, 9);
    m = (m - d) * 10.0;
    return static_cast<char>('0' + d);
  };
  if (fixed) {
    std::string text;
    if (zero) {
      // No decimals for a negative count, as for any other value.
      text = "0.";
      text.append(static_cast<std::size_t>(std::max(decimals, 0)), '0');
    } else if (e >= 0) {
      // A power e means e + 1 digits before the point.
      for (int i = 0; i <= e; ++i) text += digit();
      text += '.';
      for (int i = 0; i < decimals; ++i) text += digit();
    } else {
      text = "0.";
      // Between the point and the first significant digit stand -e - 1 zeros: 0.05 has e = -2 and
      // with 3 decimals gives 0.050. The digit function is not called for those zeros, so the
      // mantissa stays unused until its place is reached.
      for (int i = 0; i < decimals; ++i) text += i < -e - 1 ? '0' : digit();
    }
    if (negative && !zero) text.insert(text.begin(), '-');
    // The leading 0 is left out when the field has no room for it.
    if (text.size() == field.size() + 1) {
      // The sign, when present, is stepped over, so -0.50 in a field of 4 becomes -.50.
      const std::size_t at = negative && !zero ? 1 : 0;
      if (text.compare(at, 2, "0.") == 0) text.erase(at, 1);
    }
    return RightAlign(text, field);
  }
  // Exponential: [-]m.ddd followed by the letter, the exponent's sign and
  // two digits; one character short for a negative value, -.ddd with the
  // exponent one higher.
  const bool shortForm = negative && !zero && static_cast<std::size_t>(decimals) + 7 == field.size() + 1;
  std::string text = negative && !zero ? "-" : "";
  if (shortForm) {
    text += '.';
    for (int i = 0; i < decimals; ++i) text += digit();
    // The point now stands before the first digit instead of after it, so the power must rise by
    // one to keep the value.
    ++e;
  } else {
    text += digit();
    text += '.';
    for (int i = 0; i < decimals; ++i) text += digit();
  }
  const int ae = std::abs(e);
  text += letter;
  text += e < 0 ? '-' : '+';
  text += static_cast<char>('0' + (ae / 10) % 10);
  text += static_cast<char>('0' + ae % 10);
  return RightAlign(text, field);
}

// Writes the value into buffer by kind, returns where its text starts, and sets width to the
// length DATCXC measures from there to the end of the buffer. Callers must pass on the text from
// the returned position, not the whole buffer.
int KRXLBF(float value, int kind, int widthArg, int decimals, std::span<char> buffer, float& width) {
  int first = 0;
  if (kind == 1) {
    // Halves are rounded away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    const float r = value < 0.0f ? -std::floor(-value + 0.5f) : std::floor(value + 0.5f);
    // Keeps the value inside the 32-bit range, since converting a larger float to an integer is
    // undefined.
    const float clamped = std::clamp(r, -2.147e9f, 2.147e9f);
    first = KRXFMI(static_cast<std::int32_t>(clamped), 10, buffer);
  } else if (kind == 2) {
    first = KRXFMF(value, 'F', decimals, buffer);
    if (first >= 0) {
      const auto f = static_cast<std::size_t>(first);
      // The buffer may be wider than the requested format, so KRXFMF has no cause to drop the
      // leading zero. Here the requested width decides: width 3 with 2 decimals leaves no room for
      // it, and 0.25 starts at its point.
      if (widthArg - decimals == 1 && value > 0.0f && value < 1.0f && buffer[f] == '0') {
        ++first;
      } else if (widthArg - decimals == 2 && value > -1.0f && value < 0.0f && f + 1 < buffer.size() &&
                 buffer[f] == '-' && buffer[f + 1] == '0') {
        // The minus sign overwrites the zero and the start moves up by one: -0.25 with width 4 and
        // 2 decimals is used as -.25.
        buffer[f + 1] = '-';
        ++first;
      }
    }
  } else {
    first = KRXFMF(value, 'E', decimals, buffer);
  }
  // After a failed conversion the text starts at 0, so the asterisks are measured and shown.
  if (first < 0) first = 0;
  int lines = 1;
  const std::string_view text(buffer.data() + first, buffer.size() - static_cast<std::size_t>(first));
  DATCXC(text, width, lines);
  return first;
}

// Finds the smallest and largest of n values taken inc apart, skipping those at or above the
// undefined value. With no defined value, vmin stays at the undefined value and vmax at its
// negative.
void MIMATB(std::span<const float> tab, int n, int inc, float& vmin, float& vmax) {
  KRXDGE(640);
  DgExit exit;
  // The number set before KRXRNG is the position of the checked argument, here n as the second; it
  // is set back to 0 afterwards.
  KRXDGA(2);
  n = KRXRNG(n, 1, 10000);
  KRXDGA(0);
  const float u = D().undefined;
  vmin = u;
  vmax = -u;
  std::ptrdiff_t at = 0;
  for (int i = 0; i < n; ++i, at += inc) {
    // Ends the scan at the first index outside tab, whether inc runs past the end or, when
    // negative, before the start.
    if (at < 0 || static_cast<std::size_t>(at) >= tab.size()) break;
    const float v = tab[static_cast<std::size_t>(at)];
    if (v >= u) continue;
    vmin = std::min(vmin, v);
    vmax = std::max(vmax, v);
  }
}

// Picks a step of 1, 2, 5 or 10 times a power of ten near the range divided by nint, then widens
// the range to multiples of it. From 0.3 to 9.7 with nint = 5 the raw step is 1.88, the step
// becomes 2 and the range 0 to 10. The number of intervals can therefore differ from nint.
void NICLAB(float vmin, float vmax, int nint, float& start, float& end, float& step) {
  KRXDGE(642);
  DgExit exit;
  KRXDGA(3);
  nint = KRXRNG(nint, 1, 1000);
  // An empty or reversed range leaves start, end and step as the caller had them.
  if (vmin >= vmax) {
    DgError(113, 0, 1);
    return;
  }
  const float d = (vmax - vmin) / static_cast<float>(nint);
  const float lg = std::trunc(std::log10(d));
  // Truncation moves a negative logarithm towards zero, so steps below 1 need one power less: 0.3
  // gives lg = 0, p = 0.1 and m = 3.
  const float p = std::pow(10.0f, d < 1.0f ? lg - 1.0f : lg);
  const float m = d / p;
  float f = 10.0f;
  if (m < 1.4142140f) {
    f = 1.0f;
  } else if (m < 3.1622779f) {
    f = 2.0f;
  } else if (m < 7.0710678f) {
    f = 5.0f;
  }
  step = p * f;
  const float a = vmin / step;
  float i = std::trunc(a);
  if (a < 0.0f) i -= 1.0f;
  // Brings back a whole number that was stepped down too far, and accepts one missed by rounding:
  // a = -2 becomes -3 above and -2 again here.
  if (std::fabs(1.0f - a + i) < 2.0e-5f) i += 1.0f;
  // The tolerance may put the multiple slightly above vmin; the minimum keeps vmin inside the
  // range.
  start = std::min(i * step, vmin);
  const float b = vmax / step;
  float j = b >= -1.0f ? std::trunc(b) + 1.0f : std::trunc(b);
  // A vmax already on a multiple would gain a needless interval: b = 5 gives j = 6, which returns
  // to 5.
  if (std::fabs(b + 1.0f - j) < 2.0e-5f) j -= 1.0f;
  end = std::max(j * step, vmax);
}

// Widens a range of exponents to whole decades. The tolerance stops rounding noise from adding a
// decade: -1.000005 starts at -1, not -2, and 3.000005 ends at 3, not 4.
void NIGLAB(float emin, float emax, float& start, float& end) {
  KRXDGE(643);
  DgExit exit;
  if (emin >= emax) {
    DgError(113, 0, 1);
    return;
  }
  const float ti = std::trunc(emin);
  start = std::fabs(emin - ti) <= 1.0e-5f ? ti : std::floor(emin);
  const float ta = std::trunc(emax);
  end = std::fabs(emax - ta) <= 1.0e-5f ? ta : std::ceil(emax);
}

// Counts the significant digits and places the values need, then takes integer, fixed or
// exponential form by width. v3 is handled first because its power of ten is the reference for the
// others; AXALAB passes the axis step there. For 0.5, 1.5 and 0.25 the result is kind 2, width 4,
// 2 decimals.
void NICFMT(float v1, float v2, float v3, int& kind, int& width, int& decs) {
  KRXDGE(644);
  DgExit exit;
  const std::array<float, 3> values = {v3, v2, v1};
  int dmax = 0, imax = 0, smax = 0;
  bool haveRef = false;
  int e3 = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const float v = values[k];
    const float x = std::fabs(v);
    if (x < 1.0e-30f) continue;
    // The small addition keeps exact powers of ten from falling just below a whole logarithm.
    const float t = std::log10(x) + 0.0001f;
    int e = static_cast<int>(std::trunc(t));
    // Truncation rounds negative logarithms up, so values below 1 need one less: 0.25 gives -1.
    if (x < 1.0f && t != std::trunc(t)) --e;
    if (k == 0) {
      e3 = e;
      // Values with a lower power of ten than v3 then do not influence the format. When v3 is zero
      // there is no reference and nothing is dropped on this ground.
      haveRef = true;
    } else if (haveRef && e < e3) {
      continue;
    }
    float m = x * Pow10(-e);
    int n = 1;
    float tau = 0.0001f;
    float f = m - std::trunc(m);
    // Shifts the mantissa left until its fraction is within tau of a whole number. tau grows with
    // it because the error in m is multiplied by ten as well; six digits is the limit.
    while (f >= tau && f <= 1.0f - tau) {
      m *= 10.0f;
      tau *= 10.0f;
      ++n;
      if (n >= 6) break;
      f = m - std::trunc(m);
    }
    dmax = std::max(dmax, n - e - 1);
    imax = std::max(imax, std::max(e + 1, 1) + (v < 0.0f ? 1 : 0));
    smax = std::max(smax, n);
  }
  if (v1 < 0.0f) imax = std::max(imax, 1);
  // smax digits in exponential form take smax + 5 characters: the point, the letter, the sign and
  // two exponent digits are added. Integer or fixed form is kept while it is no wider than that.
  const int limit = smax + 5;
  if (imax <= limit) {
    if (dmax == 0) {
      kind = 1, width = imax, decs = 0;
      return;
    }
    const int w = dmax + imax + 1;
    if (w <= limit) {
      kind = 2, width = w, decs = dmax;
      return;
    }
  }
  kind = 3;
  // A single digit is still written with one decimal, so it needs 7 characters, not 6: 20000000
  // becomes 2.0E+07. A negative v1 adds room for its sign.
  width = (smax + 5 == 6 ? 7 : smax + 5) + (v1 < 0.0f ? 1 : 0);
  decs = std::max(smax - 1, 1);
}

// The arguments are exponents, turned into the powers of ten to be shown. The first also serves as
// the reference value: 0 and 3 stand for 1 and 1000 and give an integer of width 4.
void NIGFMT(float e1, float e2, int& kind, int& width, int& decs) {
  KRXDGE(645);
  DgExit exit;
  const float a = Pow10(static_cast<int>(std::trunc(e1)));
  const float b = Pow10(static_cast<int>(std::trunc(e2)));
  NICFMT(a, b, a, kind, width, decs);
}

namespace {

// The window point of an axis-local point of the current axis.
void AxisWindow(float u, float v, float& xw, float& yw) {
  const Matrix& m = D().axisMatrix;
  const std::array<float, 4> p = {u, v, 0.0f, 1.0f};
  std::array<float, 4> r{};
  KRXMXV(p, m, r);
  float zw = 0.0f;
  USRWIN(r[0], r[1], r[2], xw, yw, zw);
}

// The labels of the current axis: decades when DECADE is set.
void Labels(int routine, int kind, int widthArg, int decs, bool decade) {
  KRXDGE(routine);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(1);
  kind = KRXRNG(kind, 1, 3);
  if (kind >= 2) {
    KRXDGA(3);
    decs = KRXRNG(decs, 0, 29);
  }
  KRXDGA(0);
  // Without a current axis nothing is drawn and the offset is not moved.
  if (g.curDir == 0) {
    DgError(633, 0, 0);
    return;
  }
  const DgAxisRecord a = g.axis;
  const int mode = g.annMode[static_cast<std::size_t>(g.curDir - 1)];
  // Mode 0 labels each mark, 1 leaves out the first, 2 the last, 3 both. Mode 4 labels the gaps
  // between marks, one fewer than the marks, and position shifts those labels by half a step.
  auto selected = [&](int i) {
    if (a.nt == 1) return mode == 0;
    if (mode == 4) return i < a.nt;
    return (i > 1 || mode == 0 || mode == 2) && (i < a.nt || mode == 0 || mode == 1);
  };
  auto position = [&](int i) {
    const float base = a.of + static_cast<float>(i - 1) * a.sp;
    return mode == 4 ? base + 0.5f * a.sp : base;
  };
  const float firstDecade = Pow10(static_cast<int>(std::lround(a.vt)));
  auto value = [&](int i) {
    if (!decade) return a.vt + static_cast<float>(i - 1) * a.ts;
    float v = firstDecade;
    // On a decade axis vt is the exponent of the first label and the sign of ts alone decides
    // between rising and falling decades: vt = 2 gives 100, 1000, 10000.
    for (int k = 1; k < i; ++k) v *= a.ts >= 0.0f ? 10.0f : 0.1f;
    return v;
  };

  std::int32_t ints[1] = {};
  float r[10] = {};
  // The character settings are read first, both to judge whether the labels fit and to restore
  // angle and justification at the end.
  DATCHR(ints, 0, r, 10);
  const float w0 = r[0], h = r[1], rc = r[3], angle = r[7], jh = r[8], jv = r[9];
  float ey = r[4], ex = r[5];
  std::array<char, kLabelField> buf{};
  bool turned = false;
  if (std::fabs(ey) < 0.05f && a.nt >= 1) {
    float wa = 0.0f, wb = 0.0f;
    KRXLBF(value(1), kind, widthArg, decs, buf, wa);
    KRXLBF(value(a.nt), kind, widthArg, decs, buf, wb);
    // The first and last label stand for the rest. If the wider one plus the spacing term fills
    // the distance between marks, the labels are turned.
    if (std::max(wa, wb) + w0 >= std::fabs(a.sp)) {
      float delta = 0.0f;
      if (g.flag3d == 1) {
        delta = g.curDir == 1 ? kTurn : -kTurn;
      } else if (g.curDir == 3) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        AxisWindow(a.of, 0.0f, x0, y0);
        AxisWindow(a.of, h * g.sideFactor, x1, y1);
        delta = x1 > x0 ? 0.5f * std::numbers::pi_v<float> : -0.5f * std::numbers::pi_v<float>;
      } else {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        AxisWindow(a.of, 0.0f, x0, y0);
        AxisWindow(a.of + a.sp, 0.0f, x1, y1);
        // The sign of the product tells whether the axis rises or falls in the window, and the
        // turn goes the opposite way on each.
        delta = (x1 - x0) * (y1 - y0) >= 0.0f ? -kTurn : kTurn;
      }
      CROTA(angle + delta);
      turned = true;
      // The direction values depend on the character angle, so they are read again before the
      // placement below is chosen.
      DATCHR(ints, 0, r, 10);
      ey = r[4], ex = r[5];
    }
  }
  BGNTRN();
  MODTRN(0);
  COMP(g.axisMatrix);
  const float gg = h * g.sideFactor;
  // sideFactor carries the side of the axis as a sign, so adding to the offset moves away from the
  // axis on either side.
  g.offset += 0.25f * gg;
  enum class Place { Along, Across, Oblique };
  const Place place = std::fabs(ey) < 0.05f ? Place::Along : std::fabs(ex) < 0.05f ? Place::Across : Place::Oblique;
  float jhUse = 0.5f;
  // Text standing across the axis begins or ends at it, so that it grows outwards whichever side
  // is used.
  if (place == Place::Across) jhUse = g.sideFactor * ey > 0.0f ? 0.0f : 1.0f;
  CJUST(jhUse, 0.5f * rc);
  float extent = place == Place::Along ? rc * gg : 0.0f;
  for (int i = 1; i <= a.nt; ++i) {
    if (!selected(i)) continue;
    float tw = 0.0f;
    const int first = KRXLBF(value(i), kind, widthArg, decs, buf, tw);
    float v = g.offset;
    if (place == Place::Along) {
      v = g.offset + 0.5f * rc * gg;
    } else if (place == Place::Across) {
      extent = std::max(extent, tw);
    } else {
      // Depth of a slanted text box measured across the axis: the height and width contributions
      // added. The label is centred on half of it.
      const float e = rc * h * std::fabs(ex) + std::fabs(ey) * tw;
      v = g.offset + 0.5f * e * g.sideFactor;
      extent = std::max(extent, e);
    }
    LINE3(position(i), v, 0.0f, 0);
    CHARC(std::string_view(buf.data() + first, buf.size() - static_cast<std::size_t>(first)));
  }
  ENDTRN();
  // For text along the axis the extent already carries the sign through gg; the other two are
  // plain lengths and get it here.
  if (place != Place::Along) extent *= g.sideFactor;
  // Leaves the offset beyond the deepest label, where later annotation of this axis can start.
  g.offset += 0.5f * gg + extent;
  if (turned) CROTA(angle);
  CJUST(jh, jv);
}

}  // namespace

void AXLAB(int kind, int width, int decs) { Labels(611, kind, width, decs, false); }
void AXGLAB(int kind, int width, int decs) { Labels(613, kind, width, decs, true); }

void AXALAB() {
  KRXDGE(672);
  DgExit exit;
  const DgAxisRecord& a = D().axis;
  int kind = 1, width = 1, decs = 0;
  // The second value lies one step past the last label, so the width chosen covers the last label
  // too.
  NICFMT(a.vt, a.vt + static_cast<float>(a.nt) * a.ts, a.ts, kind, width, decs);
  AXLAB(kind, width, decs);
}

void AXXLAB() {
  KRXDGE(673);
  DgExit exit;
  const DgAxisRecord& a = D().axis;
  int kind = 1, width = 1, decs = 0;
  NIGFMT(a.vt, a.vt + static_cast<float>(a.nt) * a.ts, kind, width, decs);
  AXGLAB(kind, width, decs);
}

}  // namespace krux
