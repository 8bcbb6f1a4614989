// Pie charts: the pie's place, its segments with their angles, value
// format and rounded percentages, the options by keyword, the hatch
// repetition pattern, and the drawing of one segment with its label.
//
// The pie works in page coordinates.  Cumulative angles run from 0 to 2 pi;
// angle i is stored negative when value i is negative.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
// Each key takes six characters, padded with blanks, and its place in the list is the case number
// in PIESET. Keys and cases must therefore keep the same order and number.
constexpr std::string_view kPieKeys =
    "INS   ROT   EXP   BOXDI ARROW ANG   JUS   DAT   PER   PRE   TEXTCOBOXCO FRAMECTEXTBOFRAMEBSUM   "
    "OUTLINPIEDI ARRCOLSEGBLADFORM PFORM TEXTJUDEF   ARRLENBOXWI ARRSIZBOXPOS";

// Pads with blanks and cuts text beyond 20 characters; length holds what was kept.
void SetText(std::array<char, 20>& field, int& length, std::string_view text) {
  field.fill(' ');
  const std::size_t n = std::min(text.size(), field.size());
  std::copy_n(text.begin(), n, field.begin());
  length = static_cast<int>(n);
}

}  // namespace

// Restores the default pie options. Data from PIEDEF is cleared only in state 0, the first use, so
// a later reset by the DEF keyword keeps the segments already defined.
void KRXGPD() {
  KrxDiagram& g = D();
  g.pie = DgPieOptions{};
  SetText(g.pie.datText, g.pie.datLen, " ");
  SetText(g.pie.perText, g.pie.perLen, "%");
  SetText(g.pie.pre, g.pie.preLen, " ");
  if (g.pieOptionsState == 0) {
    g.pieCount = 0;
    g.pieScale = 0.0f;
  }
  g.pieOptionsState = 1;
}

namespace {

// Sets the options on first use, so PIEDEF and PIESET can be called in either order without the
// second wiping out the first.
void Defaults() {
  if (D().pieOptionsState == 0) KRXGPD();
}

// A value the caller did not supply counts as 0, here and in Rval.
int Ival(std::span<const std::int32_t> ival, std::size_t i) { return i < ival.size() ? ival[i] : 0; }
float Rval(std::span<const float> rval, std::size_t i) { return i < rval.size() ? rval[i] : 0.0f; }

}  // namespace

void DEFPIE(float x, float y, float r) {
  KRXDGE(660);
  DgExit exit;
  D().pieCentre = {x, y};
  D().pieRadius = r;
}

void HACREP(int n1, float r1, int n2, float r2) {
  KRXDGE(689);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(1);
  n1 = KRXRNG(n1, 1, 9);
  KRXDGA(3);
  n2 = KRXRNG(n2, 0, 9);
  KRXDGA(0);
  g.hatchN1 = n1;
  // With a single line there is no group to space, so the distance is dropped; otherwise it is
  // held between 0 and 1. The second group below works likewise, from two lines up.
  g.hatchR1 = n1 == 1 ? 0.0f : std::clamp(r1, 0.0f, 1.0f);
  g.hatchN2 = n2;
  g.hatchR2 = n2 < 2 ? 0.0f : std::clamp(r2, 0.0f, 1.0f);
}

// Turns the values into cumulative angles, a number format and rounded percentages, all stored in
// the shared record. Shares are taken from magnitudes, so negative values also get a segment.
void PIEDEF(std::span<const float> v, int n) {
  KRXDGE(665);
  DgExit exit;
  KrxDiagram& g = D();
  Defaults();
  KRXDGA(2);
  n = KRXRNG(n, 1, kPieSegments);
  KRXDGA(0);
  const auto count = static_cast<std::size_t>(n);
  float sum = 0.0f;
  for (std::size_t i = 0; i < count; ++i) sum += std::fabs(v[i]);
  // A sum near zero would make the divisions below meaningless. Leaving here keeps the previous
  // pie.
  if (sum < g.epsilon) {
    DgError(113, 0, 1);
    return;
  }
  g.pieCount = n;
  // Amount of value per radian, so that dividing a value by it gives its angle.
  g.pieScale = sum / kTwoPi;
  g.pieAngles[0] = 0.0f;
  for (std::size_t i = 1; i < count; ++i) {
    // The sign on a stored angle is only a mark and is removed before adding on. Values 1, -1, 2
    // give 0, pi / 2, -pi and the closing 2 pi.
    const float a = std::fabs(g.pieAngles[i - 1]) + std::fabs(v[i - 1]) / g.pieScale;
    g.pieAngles[i] = v[i - 1] < 0.0f ? -a : a;
  }
  // Set directly instead of summed, so the circle closes without accumulated rounding error.
  g.pieAngles[count] = kTwoPi;

  // Kind 0 asks for an automatic format: the largest kind, width and decimals that the segments
  // need one by one.
  if (g.pie.dataFormat[0] == 0) {
    std::array<int, 3> f{};
    for (std::size_t i = 0; i < count; ++i) {
      int k = 0, w = 0, d = 0;
      NICFMT(v[i], v[i], v[i], k, w, d);
      f = {std::max(f[0], k), std::max(f[1], w), std::max(f[2], d)};
    }
    g.pieDataFormat = f;
  } else {
    g.pieDataFormat = g.pie.dataFormat;
  }

  const int p = g.pie.percentFormat[0] >= 2 ? g.pie.percentFormat[2] : 0;
  // Percentages are handled as whole counts of the last shown decimal: with one decimal, 100 % is
  // 1000.
  const float scale = std::pow(10.0f, static_cast<float>(p));
  std::array<int, kPieSegments> q{}, r{};
  std::array<bool, kPieSegments> taken{};
  int total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float x = std::fabs(v[i]) / sum * 100.0f * scale;
    q[i] = static_cast<int>(std::trunc(x + 0.5f));
    // What rounding left over, in thousandths of a count: 33.6 rounds to 34 and leaves about -400,
    // so negative means rounded up.
    r[i] = static_cast<int>(std::trunc((x - static_cast<float>(q[i])) * 1000.0f));
    total += q[i];
  }
  if (g.pie.sum == 1) {
    // Largest remainders: an excess is taken from the segments rounded up
    // most, a shortfall given to those rounded down most.
    const int d = total - static_cast<int>(std::lround(100.0f * scale));
    // One search serves both directions, the sign turning it round. Three equal values give 33
    // each, d = -1 and sigma = -1, and the first is raised to 34.
    const int sigma = d > 0 ? 1 : -1;
    for (int t = 0; t < std::abs(d); ++t) {
      std::size_t best = count;
      for (std::size_t i = 0; i < count; ++i) {
        if (taken[i]) continue;
        // The strict comparison lets the earlier segment win a tie.
        if (best == count || sigma * r[i] < sigma * r[best]) best = i;
      }
      if (best == count) break;
      q[best] -= sigma;
      // A segment is corrected at most once, which spreads the difference over several.
      taken[best] = true;
    }
  }
  for (std::size_t i = 0; i < count; ++i) g.piePercent[i] = static_cast<float>(q[i]) / scale;
}

// Finds the keyword in kPieKeys and stores its values in the pie options. Integers come from ival,
// reals from rval, and a label text follows the keyword after a blank. Formats set here take
// effect at the next PIEDEF.
void PIESET(std::string_view option, std::span<const std::int32_t> ival, std::span<const float> rval) {
  KRXDGE(666);
  DgExit exit;
  KrxDiagram& g = D();
  Defaults();
  const int key = KRXKEY(kPieKeys, 28, option, 6);
  if (key == 0) {
    DgError(682, -1, 1);
    return;
  }
  DgPieOptions& o = g.pie;
  auto checked = [&](int low, int high) {
    KRXDGA(2);
    const int v = KRXRNG(Ival(ival, 0), low, high);
    KRXDGA(0);
    return v;
  };
  // The text of a keyword: OPTION after its first blank.
  const std::size_t blank = option.find(' ');
  std::string_view text = blank == std::string_view::npos ? std::string_view() : option.substr(blank + 1);
  text = text.substr(0, static_cast<std::size_t>(KRXLEN(text)));
  // An empty text becomes one blank, so the stored length is at least 1.
  if (text.empty()) text = " ";
  const float r1 = Rval(rval, 0);
  switch (key) {
    case 1: o.ins = checked(0, 2); break;
    case 2: o.rot = checked(0, 1); break;
    // The distance counts only when switched on; 0 means not pulled out.
    case 3: o.explode = checked(0, 1) == 1 ? r1 : 0.0f; break;
    case 4: o.boxGap = r1; break;
    case 5: o.arrow = checked(0, 2); break;
    case 6:
      o.angMode = checked(0, 3);
      // The caller gives degrees, while the stored angle is in radians like the segment angles.
      o.startAngle = r1 * kPi / 180.0f;
      break;
    case 7:
      o.jus = checked(0, 1);
      o.jusDist = r1;
      break;
    case 8:
      o.dat = checked(0, 1);
      SetText(o.datText, o.datLen, text);
      break;
    case 9:
      o.per = checked(0, 1);
      SetText(o.perText, o.perLen, text);
      break;
    case 10: SetText(o.pre, o.preLen, text); break;
    case 11: o.textColour = checked(-1, 32767); break;
    case 12: o.boxColour = checked(-8191, 32767); break;
    case 13: o.frameColour = checked(-1, 32767); break;
    case 14: o.textBox = checked(0, 1); break;
    case 15: o.frameBox = checked(0, 1); break;
    case 16: o.sum = checked(0, 1); break;
    case 17: o.outline = checked(-1, 32767); break;
    case 18:
      // 1 sets the inner distance, 2 the outer, and other numbers both.
      if (Ival(ival, 0) == 1) {
        o.inside = r1;
      } else if (Ival(ival, 0) == 2) {
        o.outside = r1;
      } else {
        o.inside = o.outside = r1;
      }
      break;
    case 19: o.arrowColour = checked(-1, 32767); break;
    case 20: o.segBlank = checked(0, 1); break;
    case 21: {
      const int kind = checked(0, 3);
      // Parts that the kind does not use are stored as 0. Kind 0 leaves the choice to PIEDEF.
      o.dataFormat = {kind, kind >= 1 ? Ival(ival, 1) : 0, kind >= 2 ? Ival(ival, 2) : 0};
      break;
    }
    case 22: {
      const int kind = checked(0, 3);
      if (kind == 0) {
        o.percentFormat = {2, 3, 1};
      } else {
        int decs = 0;
        if (kind >= 2) {
          KRXDGA(2);
          // The limit of 4 keeps the power of ten in PIEDEF small: 100 % is then at most 1000000
          // counts.
          decs = KRXRNG(Ival(ival, 2), 0, 4);
          KRXDGA(0);
        }
        o.percentFormat = {kind, Ival(ival, 1), decs};
      }
      break;
    }
    case 23: o.justify = checked(0, 5); break;
    case 24:
      // A state other than 0 tells KRXGPD to keep the segment count and scale; it sets the state
      // to 1 itself.
      g.pieOptionsState = 2;
      KRXGPD();
      break;
    case 25:
      // Arguments 0 and 1 both mean mode 0, 2 means 1 and 3 means 2.
      o.arrLenMode = std::max(checked(0, 3) - 1, 0);
      o.arrLen1 = r1;
      o.arrLen2 = Rval(rval, 1);
      break;
    case 26:
      o.boxWidthMode = checked(0, 2);
      // Modes 0 and 1 leave an earlier width untouched.
      if (o.boxWidthMode == 2) o.boxWidth = r1;
      break;
    // Zero, a negative number or a missing value selects the default size 0.3.
    case 27: o.arrowSize = r1 <= 0.0f ? 0.3f : r1; break;
    case 28: o.boxPos = checked(0, 2); break;
    default: break;
  }
}

}  // namespace krux
