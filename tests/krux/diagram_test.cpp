// The diagram package on the recording driver: ranges and number formats,
// the scale update and the coordinate conversions, hatching, markers, axes,
// grids and labels, and the errors that stop the program.
#include <gtest/gtest.h>

#include <bit>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "krux/diagram.h"
#include "krux/krxdgc.h"
#include "tests/krux/krux_fixture.h"

namespace {

using krux::krxdia;
using krux_test::fake;
using krux_test::Kernel;
using krux_test::Report;

// A point command of the recording driver: sub-code 1 move, 3 draw.
struct Pt {
  int sub;
  float x, y;
};

std::vector<Pt> Points() {
  std::vector<Pt> pts;
  for (const auto& c : fake.commands) {
    if (c.empty() || c[0] % 16 != 5) continue;
    pts.push_back({(c[0] / 16) % 16, std::bit_cast<float>(c[1]), std::bit_cast<float>(c[2])});
  }
  return pts;
}

// Drawn segments, each from the point before it.
struct Seg {
  float x1, y1, x2, y2;
};
std::vector<Seg> Segments() {
  std::vector<Seg> segs;
  const std::vector<Pt> pts = Points();
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (pts[i].sub == 3) segs.push_back({pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y});
  }
  return segs;
}

class Diagram : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    krux::KrxDiagramResetForTest();
    // One normalised unit is 0.2 m: a millimetre is 0.005 page units.
    fake.reals = {1.0f, 1.0f, 1.0f, 0.2f};
  }
  void Open() {
    krux::NITDEV(8);
    krux::BGNPIC(1);
    fake.commands.clear();
  }
};

// The package with a picture open on the recording driver.
class OpenDiagram : public Diagram {
 protected:
  void SetUp() override {
    Diagram::SetUp();
    Open();
  }
};

TEST_F(Diagram, RangesWithStepsOfOneTwoOrFive) {
  const struct {
    float vmin, vmax;
    float start, end, step;
  } cases[] = {{0.3f, 9.6f, 0, 10, 2}, {0, 1, 0, 1, 0.2f}, {-10, -0.5f, -10, 2, 2}, {1, 100, 0, 100, 20}};
  for (const auto& c : cases) {
    float s = 0, e = 0, st = 0;
    krux::NICLAB(c.vmin, c.vmax, 5, s, e, st);
    EXPECT_NEAR(s, c.start, 1e-6f) << c.vmin;
    EXPECT_NEAR(e, c.end, 1e-5f) << c.vmin;
    EXPECT_NEAR(st, c.step, 1e-6f) << c.vmin;
  }
  float s = 0, e = 0;
  krux::NIGLAB(-1.3f, 2.2f, s, e);
  EXPECT_EQ(s, -2.0f);
  EXPECT_EQ(e, 3.0f);
  krux::NIGLAB(-1.0f, 2.0f, s, e);
  EXPECT_EQ(s, -1.0f);
  EXPECT_EQ(e, 2.0f);
}

TEST_F(Diagram, AxesFromDataRunEitherWay) {
  const float data[] = {4.0f, 0.3f, 1.0e30f, 9.6f};
  krux::DEFAXA(data, 4, 1);
  EXPECT_EQ(krxdia.as[0], 0.0f);
  EXPECT_EQ(krxdia.ae[0], 10.0f);
  EXPECT_EQ(krxdia.ts[0], 2.0f);
  krux::DEFAXA(data, -4, 1);
  EXPECT_EQ(krxdia.as[0], 10.0f);
  EXPECT_EQ(krxdia.ae[0], 0.0f);
  EXPECT_EQ(krxdia.ts[0], -2.0f);
  const float exponents[] = {-1.3f, 0.5f, 2.2f};
  krux::DEFAXX(exponents, 3, 2);
  EXPECT_EQ(krxdia.as[1], -2.0f);
  EXPECT_EQ(krxdia.ae[1], 3.0f);
  EXPECT_EQ(krxdia.ts[1], 1.0f);
  float lo = 0, hi = 0;
  const float undefined[] = {1.0e30f, 2.0e30f};
  krux::MIMATB(undefined, 2, 1, lo, hi);
  EXPECT_EQ(lo, 1.0e30f);
  EXPECT_EQ(hi, -1.0e30f);
  krux::MIMATB(data, 4, 3, lo, hi);  // elements 1 and 4; the rest lie past the table
  EXPECT_EQ(lo, 4.0f);
  EXPECT_EQ(hi, 9.6f);
}

TEST_F(Diagram, NumberFormatsShowTheValuesExactlyEnough) {
  const struct {
    float v1, v2, v3;
    int kind, width, decs;
  } cases[] = {{0, 10, 2, 1, 2, 0},          {0, 1, 0.2f, 2, 3, 1},    {1.0e6f, 1.0e9f, 1.0e6f, 3, 7, 1},
               {-5, 5, 2.5f, 2, 4, 1},       {0.001f, 10, 0.001f, 2, 6, 3}, {-100, 100, 50, 1, 4, 0}};
  for (const auto& c : cases) {
    int k = 0, w = 0, d = 0;
    krux::NICFMT(c.v1, c.v2, c.v3, k, w, d);
    EXPECT_EQ(std::vector<int>({k, w, d}), std::vector<int>({c.kind, c.width, c.decs})) << c.v1 << " " << c.v2;
  }
  int k = 0, w = 0, d = 0;
  krux::NIGFMT(-3, 1, k, w, d);
  EXPECT_EQ(std::vector<int>({k, w, d}), std::vector<int>({2, 6, 3}));
}

TEST_F(Diagram, NumberWriters) {
  const struct {
    float value;
    int kind, width, decs;
    std::string text;
  } cases[] = {
      {0.5f, 2, 2, 1, ".5"},          {0.5f, 2, 3, 1, "0.5"},       {-0.5f, 2, 3, 1, "-.5"},
      {-0.5f, 2, 4, 1, "-0.5"},       {2.5f, 1, 1, 0, "3"},         {-2.5f, 1, 2, 0, "-3"},
      {0.004f, 2, 4, 2, "0.00"},      {0.006f, 2, 4, 2, "0.01"},    {0.0f, 2, 4, 2, "0.00"},
      {10.0f, 2, 3, 0, "10."},        {99.96f, 2, 5, 1, "100.0"},   {1.0e38f, 3, 7, 1, "1.0E+38"},
      {-1.5e-3f, 3, 9, 2, "-1.50E-03"}, {0.0f, 3, 8, 2, "0.00E+00"},
      {1.0e30f, 2, 4, 2, std::string(30, '*')},
      // A pie's data format keeps whatever decimals its caller gave.
      {0.0f, 2, 2, -1, "0."},
  };
  for (const auto& c : cases) {
    std::array<char, 30> buf{};
    float width = 0;
    const int first = krux::KRXLBF(c.value, c.kind, c.width, c.decs, buf, width);
    EXPECT_EQ(std::string(buf.data() + first, buf.size() - static_cast<std::size_t>(first)), c.text) << c.value;
  }
  // One character too short for a negative exponential number: -.ddd with
  // the exponent one higher.
  std::array<char, 8> small{};
  EXPECT_EQ(krux::KRXFMF(-1.5e-3f, 'E', 2, small), 0);
  EXPECT_EQ(std::string(small.data(), small.size()), "-.15E-02");
  std::array<char, 4> hex{};
  EXPECT_EQ(krux::KRXFMI(255, 16, hex), 2);
  EXPECT_EQ(std::string(hex.data(), 4), "  FF");
  EXPECT_EQ(krux::KRXFMI(-12345, 10, hex), -1);
  EXPECT_EQ(std::string(hex.data(), 4), "****");
  EXPECT_EQ(krux::KRXFMI(5, 17, hex), -2);
}

TEST_F(Diagram, ScaleUpdateAndConversions) {
  krux::DEFPAG(0.2f, 0.8f, 1);
  krux::DEFAX(0, 10, 2, 1);
  krux::DEFAX(0, 1, 0.2f, 2);
  float x = 0, y = 0;
  krux::PAGPLO(0.5f, 0.5f, x, y);
  EXPECT_NEAR(x, 5.0f, 1e-5f);
  EXPECT_NEAR(y, 0.5f, 1e-6f);
  float px = 0, py = 0;
  krux::PLOPAG(5.0f, 0.5f, px, py);
  EXPECT_NEAR(px, 0.5f, 1e-6f);
  EXPECT_NEAR(py, 0.5f, 1e-6f);

  const struct {
    float as, ae, ts;
    float vt;
    int nt;
  } ticks[] = {{0, 1, 0.3f, 0, 4}, {0.05f, 1, 0.1f, 0.1f, 10}, {10, 0, -2, 10, 6}, {-0.95f, 1, 0.5f, -0.5f, 4}};
  for (const auto& t : ticks) {
    krux::DEFAX(t.as, t.ae, t.ts, 1);
    krux::PAGPLO(0.5f, 0.5f, x, y);
    EXPECT_NEAR(krxdia.vt[0], t.vt, 1e-6f) << t.as;
    EXPECT_EQ(krxdia.nt[0], t.nt) << t.as;
  }
  float u = 0;
  krux::UNDEF(u);
  EXPECT_EQ(u, 1.0e30f);
  EXPECT_EQ(Out(), "");
}

TEST_F(Diagram, MillimetreLengthsByKeyword) {
  Open();
  float x = 0, y = 0;
  for (const char* key : {"NDC", "ndc", "Ndc "}) {
    x = y = 0;
    krux::MMLENG(key, x, y);
    EXPECT_NEAR(x, 0.005f, 1e-7f) << key;
    EXPECT_NEAR(y, 0.005f, 1e-7f) << key;
  }
  krux::MMLENG("PAGE", x, y);
  EXPECT_NEAR(x, 0.005f, 1e-7f);
  krux::DEFAX(0, 10, 1, 1);
  krux::DEFAX(0, 10, 1, 2);
  krux::MMLENG("PLO", x, y);  // one plot unit is 0.07 page units
  EXPECT_NEAR(x, 0.005f / 0.07f, 1e-5f);
  EXPECT_EQ(Out(), "");
  x = y = -7.0f;
  krux::MMLENG("MM", x, y);
  EXPECT_EQ(x, -7.0f);
  EXPECT_EQ(y, -7.0f);
  EXPECT_EQ(Out(), krux_test::Joined(Report(68, 2, 10, 699, 0, -1)));
  // A device that gives no size for its unit: the lengths are 1.0E6, not a
  // division by zero.
  fake.reals = {1.0f, 1.0f, 1.0f, 0.0f};
  krux::MMLENG("NDC", x, y);
  EXPECT_EQ(x, 1.0e6f);
  EXPECT_EQ(y, 1.0e6f);
}

TEST_F(Diagram, KeywordsMatchExactlyFirstThenWithoutCase) {
  const struct {
    const char* text;
    int index;
  } cases[] = {{"BOT", 1}, {"BOTTOM", 1}, {"cen", 5}, {"Las", 2}, {"BO", 0}, {"XYZ", 0}, {"NONE", 4}};
  for (const auto& c : cases) EXPECT_EQ(krux::KRXKEY("BOTLASFIRNONCEN", 5, c.text, 3), c.index) << c.text;
  // An entry with a blank is significant up to it.
  EXPECT_EQ(krux::KRXKEY("A  BB ", 2, "BBX", 3), 2);
  EXPECT_EQ(krux::KRXKEY("A  BB ", 2, "AX", 3), 1);
}

TEST_F(Diagram, ErrorsThatStopTheProgram) {
  const krux_test::StopCase cases[] = {
      {"step of the wrong sign", [] { krux::DEFAX(0, 10, -2, 1); }, Report(62, 3, 1, 601, 3, 0)},
      {"empty axis", [] { krux::DEFAX(5, 5, 1, 1); }, Report(62, 3, 1, 601, 2, 0)},
      {"direction outside the table", [] { krux::DEFAX(0, 1, 1, 4); }, Report(11, 3, 1, 601, 4, 4)},
      {"inverted page", [] { krux::DEFPAG(0.5f, 0.5f, 2); }, Report(62, 3, 1, 600, 2, 0)},
      {"empty range", [] {
         float s, e, st;
         krux::NICLAB(1, 1, 5, s, e, st);
       }, Report(11, 3, 1, 642, 1, 0)},
      {"no y axis", [] {
         krux::DEFAX(0, 1, 1, 1);
         float x, y;
         krux::PAGPLO(0, 0, x, y);
       }, Report(61, 3, 2, 651, 0, 2)},
      {"grid without an axis", [] { krux::AXGRD(1, 1); }, Report(63, 3, 1, 617, 0, 0)},
      {"label without an axis", [] { krux::AXLAB(1, 1, 0); }, Report(63, 3, 1, 611, 0, 0)},
      {"axis three", [] {
         krux::DEFAX(0, 1, 1, 1);
         krux::DEFAX(0, 1, 1, 2);
         krux::SELAX(3);
       }, Report(11, 3, 3, 603, 1, 3)},
      {"too many points", [] {
         float v[1] = {};
         krux::PLOTAB(v, v, 10001, 1);
       }, Report(11, 3, 1, 621, 3, 10001)},
  };
  KRUX_EXPECT_STOPS(cases);
}

TEST_F(Diagram, HatchLinesOfASquare) {
  Open();
  std::vector<float> x = {0, 10, 10, 0}, y = {0, 0, 10, 10};
  auto hatch = [&](float angle, int n1, float r1, int n2, float ref = 0.0f) {
    krxdia.hatchN1 = n1, krxdia.hatchR1 = r1, krxdia.hatchN2 = n2, krxdia.hatchR2 = 0;
    fake.commands.clear();
    krux::DgArea a{x, y, 4, {}, 0, ref, ref, 2.0f, angle, 1};
    EXPECT_EQ(krux::KRXGHA(a), 0);
    EXPECT_EQ(x, (std::vector<float>{0, 10, 10, 0}));
    EXPECT_EQ(y, (std::vector<float>{0, 0, 10, 10}));
    return Segments();
  };
  // The line through the bottom edge finds no crossing; the top one lies
  // along the edge.  Lines alternate in direction.
  const std::vector<Seg> plain = hatch(0, 1, 0, 0);
  ASSERT_EQ(plain.size(), 5u);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_NEAR(plain[i].y1, 2.0f * static_cast<float>(i + 1), 1e-5f);
    EXPECT_NEAR(plain[i].y2, plain[i].y1, 1e-5f);
    EXPECT_NEAR(plain[i].x1, i % 2 == 0 ? 0.0f : 10.0f, 1e-5f);
    EXPECT_NEAR(plain[i].x2, i % 2 == 0 ? 10.0f : 0.0f, 1e-5f);
  }
  const std::vector<Seg> half = hatch(std::numbers::pi_v<float>, 1, 0, 0);
  ASSERT_EQ(half.size(), plain.size());
  for (std::size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i].y1, plain[i].y1, 1e-4f);
  // Vertical lines either way round, through the reference point.
  auto columns = [](const std::vector<Seg>& segs) {
    std::vector<float> xs;
    for (const Seg& s : segs) {
      EXPECT_NEAR(s.x1, s.x2, 1e-4f);
      xs.push_back(std::round(s.x1 * 1000.0f) / 1000.0f);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  const std::vector<float> up = columns(hatch(std::numbers::pi_v<float> / 2, 1, 0, 0, 0.5f));
  EXPECT_EQ(up, (std::vector<float>{0.5f, 2.5f, 4.5f, 6.5f, 8.5f}));
  EXPECT_EQ(columns(hatch(-std::numbers::pi_v<float> / 2, 1, 0, 0, 0.5f)), up);
  // Three lines per position over half the spacing, and cross-hatching.
  const std::vector<Seg> triple = hatch(0, 3, 0.5f, 0);
  EXPECT_NEAR(triple[0].y1, 1.5f, 1e-5f);
  EXPECT_NEAR(triple[1].y1, 3.5f, 1e-5f);
  EXPECT_EQ(triple.size(), 5u + 5u + 5u);
  EXPECT_EQ(hatch(0, 1, 0, 1, 0.5f).size(), 10u);
}

TEST_F(Diagram, InnerRingStaysFreeAndOddCrossingsAreReported) {
  Open();
  std::vector<float> x = {0, 10, 10, 0, 4, 6, 6, 4}, y = {0, 0, 10, 10, 4, 4, 6, 6};
  const int rings[] = {5};
  krux::DgArea a{x, y, 8, rings, 1, 0.0f, 0.0f, 1.0f, 0.0f, 1};
  EXPECT_EQ(krux::KRXGHA(a), 0);
  for (const Seg& s : Segments()) {
    if (s.y1 > 4.0f && s.y1 <= 6.0f) {
      const float lo = std::min(s.x1, s.x2), hi = std::max(s.x1, s.x2);
      EXPECT_TRUE(hi <= 4.0f + 1e-5f || lo >= 6.0f - 1e-5f) << s.y1 << " " << lo << " " << hi;
    }
  }
  // A comb whose teeth cross a hatch line more than 40 times: that line and
  // the rest of its family are left out, the lines below it stay drawn.
  std::vector<float> cx = {0, 42}, cy = {0, 0};
  for (int i = 42; i >= 0; --i) {
    cx.push_back(static_cast<float>(i));
    cy.push_back(i % 2 == 0 ? 10.0f : 2.0f);
  }
  fake.commands.clear();
  krux::DgArea comb{cx, cy, static_cast<int>(cx.size()), {}, 0, 0.0f, 0.5f, 1.0f, 0.0f, 1};
  EXPECT_EQ(krux::KRXGHA(comb), -1);
  const std::vector<Seg> drawn = Segments();
  ASSERT_EQ(drawn.size(), 2u);  // the lines at 0.5 and 1.5 only
  EXPECT_NEAR(drawn[1].y1, 1.5f, 1e-5f);
}

TEST_F(Diagram, MarkerNumbersShareTheirFigures) {
  Open();
  auto drawn = [](int m) {
    fake.commands.clear();
    float size = 0.08f;
    krux::KRXGMK(m, 0.5f, 0.5f, size);
    return fake.commands;
  };
  const struct {
    int a, b;
  } same[] = {{95, 0}, {195, 140}, {103, 3}, {-4, 0}, {112, 12}};
  for (const auto& s : same) EXPECT_EQ(drawn(s.a), drawn(s.b)) << s.a << " " << s.b;
  // Marker 0 is a closed square of side 40 table units; 140 is filled.
  const std::vector<Pt> square = (drawn(0), Points());
  ASSERT_EQ(square.size(), 5u);
  EXPECT_NEAR(square[0].x, 0.5f - 0.02f, 1e-6f);
  EXPECT_NEAR(square[2].y, 0.5f + 0.02f, 1e-6f);
  EXPECT_GT(drawn(140).size(), drawn(0).size());
  // The default size: 3 mm when the kernel's marker size is 0.
  fake.commands.clear();
  float size = -1.0f;
  krux::KRXGMK(2, 0.5f, 0.5f, size);
  EXPECT_NEAR(size, 0.015f, 1e-6f);
}

TEST_F(Diagram, CurvesBreakAtUndefinedValuesAndEndAtThePageEdge) {
  Open();
  krux::DEFAX(0, 10, 1, 1);
  krux::DEFAX(0, 10, 1, 2);
  fake.commands.clear();
  const float x[] = {1, 2, 3, 4, 5}, y[] = {1, 2, 1.0e30f, 4, 5};
  krux::PLOTAB(x, y, 5, 1);
  const std::vector<Seg> segs = Segments();
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_NEAR(segs[0].x1, 0.22f, 1e-6f);
  EXPECT_NEAR(segs[1].x2, 0.50f, 1e-6f);
  EXPECT_NEAR(krux::krxcom.lin.current[0], 0.85f, 1e-6f);
  fake.commands.clear();
  krux::PLOTAB(x, y, 5, -1);
  EXPECT_TRUE(Segments().empty());
  // Markers where every point is undefined: the pen ends at (0.85, 0.5).
  const float u[] = {1.0e30f, 1.0e30f};
  krux::PLOMAR(u, u, 2, 1);
  EXPECT_TRUE(Segments().empty());
  EXPECT_NEAR(krux::krxcom.lin.current[0], 0.85f, 1e-6f);
  EXPECT_NEAR(krux::krxcom.lin.current[1], 0.5f, 1e-6f);
  EXPECT_EQ(Out(), "");
}

TEST_F(Diagram, AxisTicksGridsAndLabels) {
  Open();
  krux::CSIZES(0.01f, 0.02f);
  krux::DEFAX(0, 10, 2, 1);
  krux::DEFAX(10, 0, -2, 2);
  krux::AXIS(1, 1);
  std::vector<Seg> segs = Segments();
  ASSERT_EQ(segs.size(), 7u);  // the line and 6 ticks, each H/2 down
  EXPECT_NEAR(segs[0].y1, 0.15f, 1e-6f);
  for (std::size_t i = 1; i < segs.size(); ++i) {
    EXPECT_NEAR(segs[i].x1, 0.15f + 0.14f * static_cast<float>(i - 1), 1e-5f);
    EXPECT_NEAR(segs[i].y2 - segs[i].y1, -0.01f, 1e-6f);
  }
  EXPECT_NEAR(krxdia.offset, -0.01f, 1e-7f);
  fake.commands.clear();
  krux::AXIS(2, 1);  // continues outward
  EXPECT_NEAR(Segments()[1].y1, 0.14f, 1e-6f);
  EXPECT_NEAR(krxdia.offset, -0.02f, 1e-7f);

  // Labels in the middle of each interval: 5 texts for 6 ticks.
  krux::SOFCHA(0);
  krux::AXANOT("cen", 1);
  fake.commands.clear();
  krux::AXLAB(1, 2, 0);
  int texts = 0;
  for (const auto& c : fake.commands) texts += c[0] % 16 == 7 ? 1 : 0;
  EXPECT_EQ(texts, 5);

  // Grid lines within decades at 1, 2, ... 9 times the decade.
  krux::DEFAX(0, 2, 1, 1);
  krux::AXIS(-1, 1);
  fake.commands.clear();
  krux::AXGGRD(9, 1);
  segs = Segments();
  ASSERT_EQ(segs.size(), 19u);
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(segs[static_cast<std::size_t>(k)].x1, 0.15f + 0.35f * std::log10(1.0f + static_cast<float>(k)), 1e-5f);
  }
  EXPECT_EQ(Out(), "");

  // A keyword not in the table and an oblique title are reported only.
  krux::AXANOT("MID", 1);
  krux::CROTAD(45);
  fake.commands.clear();
  krux::AXTIT("Stress");
  EXPECT_TRUE(fake.commands.empty());
  EXPECT_EQ(Out(), krux_test::Joined(Report(68, 2, 14, 605, 0, -1)) +
                       krux_test::Joined(Report(65, 1, 16, 614, 0, 0)));
}

}  // namespace

namespace {

using krux::krxdia;
using krux_test::fake;
using krux_test::Report;

class Charts : public OpenDiagram {};

TEST_F(Charts, PercentagesRoundedOrMadeToAddUp) {
  const float thirds[] = {1, 1, 1};
  krux::PIEDEF(thirds, 3);
  EXPECT_EQ(std::vector<float>(krxdia.piePercent.begin(), krxdia.piePercent.begin() + 3),
            (std::vector<float>{33.3f, 33.3f, 33.3f}));
  const std::int32_t on[] = {1};
  krux::PIESET("SUM", on, {});
  krux::PIEDEF(thirds, 3);
  EXPECT_EQ(std::vector<float>(krxdia.piePercent.begin(), krxdia.piePercent.begin() + 3),
            (std::vector<float>{33.4f, 33.3f, 33.3f}));
  // An excess is taken from the segment rounded up most.
  const float sixths[] = {1, 1, 1, 1, 1, 1};
  const std::int32_t whole[] = {1, 3, 0};
  krux::PIESET("PFORM", whole, {});
  krux::PIEDEF(sixths, 6);  // 17 x 6 = 102
  EXPECT_EQ(std::vector<float>(krxdia.piePercent.begin(), krxdia.piePercent.begin() + 6),
            (std::vector<float>{16, 16, 17, 17, 17, 17}));
  // Angles are cumulative, negative values keep their sign.
  const float mixed[] = {1, -1, 2};
  krux::PIEDEF(mixed, 3);
  EXPECT_NEAR(krxdia.pieAngles[1], std::numbers::pi_v<float> / 2, 1e-6f);
  EXPECT_NEAR(krxdia.pieAngles[2], -std::numbers::pi_v<float>, 1e-6f);
  EXPECT_NEAR(krxdia.pieAngles[3], 2 * std::numbers::pi_v<float>, 1e-6f);
  EXPECT_EQ(Out(), "");
}

TEST_F(Charts, PieOptionsByKeyword) {
  const std::int32_t colour[] = {5};
  krux::PIESET("textcolour", colour, {});
  EXPECT_EQ(krxdia.pie.textColour, 5);
  krux::PIESET("PREFIX Mass: ", {}, {});
  EXPECT_EQ(std::string(krxdia.pie.pre.data(), static_cast<std::size_t>(krxdia.pie.preLen)), "Mass:");
  const std::int32_t mode[] = {2};
  const float deg[] = {90};
  krux::PIESET("ANG", mode, deg);
  EXPECT_NEAR(krxdia.pie.startAngle, std::numbers::pi_v<float> / 2, 1e-6f);
  const float none[] = {-1};
  krux::PIESET("ARRSIZ", {}, none);
  EXPECT_EQ(krxdia.pie.arrowSize, 0.3f);
  krux::PIESET("DEF", {}, {});
  EXPECT_EQ(krxdia.pie.textColour, -1);
  EXPECT_EQ(krxdia.pieOptionsState, 1);
  krux::PIESET("WOBBLE", {}, {});
  EXPECT_EQ(Out(), krux_test::Joined(Report(68, 2, 8, 666, 1, -1)));
  // The hatch repetition pattern clamps its bands.
  krux::HACREP(3, 2.0f, 1, 0.5f);
  EXPECT_EQ(krxdia.hatchR1, 1.0f);
  EXPECT_EQ(krxdia.hatchR2, 0.0f);
}

TEST_F(Charts, SegmentWithoutAPieDrawsNothing) {
  krux::HACSEG(1, "A", 45);
  EXPECT_TRUE(fake.commands.empty());
  EXPECT_EQ(Out(), krux_test::Joined(Report(66, 2, 3, 667, 0, 0)));
}

TEST_F(Charts, OutsideLabelsAlignedOnALine) {
  krux::CSIZES(0.01f, 0.015f);
  krux::DEFPIE(0.5f, 0.5f, 0.25f);
  const float v[] = {1, 1, 1, 1};
  krux::PIEDEF(v, 4);
  const std::int32_t outside[] = {0}, on[] = {1};
  const float at[] = {0.4f};
  krux::PIESET("INS", outside, {});
  krux::PIESET("JUS", on, at);
  krux::PIESET("ARROW", outside, {});
  fake.commands.clear();
  for (int i = 1; i <= 4; ++i) krux::HACSEG(-i, "Leg", 0);
  // Every box stands on the line 0.4 from the centre: right-hand boxes start
  // at x = 0.9, left-hand ones end at x = 0.1.
  int right = 0, left = 0;
  for (const Seg& s : Segments()) {
    if (std::fabs(s.x1 - s.x2) > 1e-6f) continue;
    right += std::fabs(s.x1 - 0.9f) < 1e-5f ? 1 : 0;
    left += std::fabs(s.x1 - 0.1f) < 1e-5f ? 1 : 0;
  }
  EXPECT_EQ(right, 2);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(Out(), "");
}

TEST_F(Charts, LabelLinesJustifiedEachOnTheirOwn) {
  krux::CSIZES(0.01f, 0.015f);
  krux::DEFPIE(0.5f, 0.5f, 0.25f);
  const float v[] = {1};
  krux::PIEDEF(v, 1);
  const std::int32_t off[] = {0};
  krux::PIESET("PER", off, {});
  float wide = 0.0f, narrow = 0.0f;
  int lines = 0;
  krux::DATCXC("Wide", wide, lines);
  krux::DATCXC("L", narrow, lines);
  // Both letters start with a stroke at their origin: the left end of a
  // line's strokes is where the line starts.
  const struct {
    int textju;
    float shift;  // of the second line's start against the first's
  } cases[] = {{1, 0.0f}, {2, 0.5f}, {3, 1.0f}};
  for (const auto& c : cases) {
    const std::int32_t ju[] = {c.textju};
    krux::PIESET("TEXTJU", ju, {});
    fake.commands.clear();
    krux::HACSEG(-1, "Wide*NL", 0);
    float first = 1.0f, second = 1.0f;
    for (const Pt& p : Points()) {
      if (p.sub != 1) continue;
      if (p.y > 0.505f) first = std::min(first, p.x);
      if (p.y < 0.5f && p.y > 0.485f) second = std::min(second, p.x);
    }
    EXPECT_NEAR(second - first, c.shift * (wide - narrow), 1e-5f) << c.textju;
  }
  EXPECT_EQ(Out(), "");
}

TEST_F(Charts, PieAndBarErrorsThatStop) {
  const krux_test::StopCase cases[] = {
      {"all values zero", [] {
         const float zero[] = {0, 0};
         krux::PIEDEF(zero, 2);
       }, Report(11, 3, 3, 665, 1, 0)},
      {"thirty-one segments", [] {
         const float v[31] = {};
         krux::PIEDEF(v, 31);
       }, Report(11, 3, 3, 665, 2, 31)},
      {"segment 0", [] {
         const float v[] = {1, 2};
         krux::PIEDEF(v, 2);
         krux::HACSEG(0, "A", 0);
       }, Report(11, 3, 4, 667, 1, 0)},
      {"101 bars", [] {
         const float v[1] = {};
         krux::HACBAR(v, v, v, 101, 1, 0, 1);
       }, Report(11, 3, 3, 627, 4, 101)},
      {"bars along axis 3", [] {
         const float v[1] = {};
         krux::FILBAR(v, v, v, 1, 1, 2, 3);
       }, Report(11, 3, 3, 682, 7, 3)},
  };
  KRUX_EXPECT_STOPS(cases);
}

TEST_F(Charts, BarsAreRectanglesFromBothEnds) {
  krux::DEFAX(0, 10, 1, 1);
  krux::DEFAX(0, 10, 1, 2);
  const float p[] = {2, 5, 8}, a[] = {0, 6, 1.0e30f}, b[] = {4, 2, 3};
  fake.commands.clear();
  krux::PLOBAR(p, a, b, 3, 1, 1);
  const std::vector<Pt> outline = Points();
  fake.commands.clear();
  krux::HACBAR(p, a, b, 3, 1, -5, 1);
  EXPECT_EQ(Points().size(), outline.size());  // a negative angle is an outline only
  ASSERT_EQ(Segments().size(), 8u);           // two bars of four sides; the undefined one is left out
  // The second bar runs from 6 down to 2: the same rectangle as 2 up to 6.
  EXPECT_NEAR(Segments()[4].y1, 0.15f + 0.07f * 6, 1e-6f);
  EXPECT_NEAR(Segments()[6].y1, 0.15f + 0.07f * 2, 1e-6f);
  // Filled with style 1 the bars have no frame; with style 2 each has one.
  fake.commands.clear();
  krux::FILBAR(p, a, b, 2, 1, 1, 1);
  const std::size_t solid = Segments().size();
  fake.commands.clear();
  krux::FILBAR(p, a, b, 2, 1, 2, 1);
  const std::size_t framed = Segments().size();
  fake.commands.clear();
  const float x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  krux::POLY(x, y, 4, 2);
  krux::POLY(x, y, 4, 2);
  EXPECT_EQ(framed - Segments().size(), 8u);
  fake.commands.clear();
  krux::POLY(x, y, 4, 1);
  krux::POLY(x, y, 4, 1);
  EXPECT_EQ(solid, Segments().size());
  EXPECT_EQ(krxdia.dataAxis, (std::array<int, 3>{1, 2, 3}));
  // Hatched along axis 2 at 45 degrees: lines at 135 degrees on the page.
  fake.commands.clear();
  const float q[] = {5}, lo[] = {0}, hi[] = {10};
  krux::HACBAR(q, lo, hi, 1, 4, 45, 2);
  const Seg first = Segments()[0];
  EXPECT_NEAR((first.y2 - first.y1) / (first.x2 - first.x1), -1.0f, 1e-3f);
  EXPECT_EQ(Out(), "");
}

TEST_F(Charts, AreaLegendBoxAndText) {
  krux::CSIZES(0.015f, 0.02f);  // a character width of 3 mm
  krux::LINE(0.1f, 0.5f, 0);
  krux::SOFCHA(0);
  fake.commands.clear();
  krux::BARLEG(0, -1, "Deck");
  const std::vector<Seg> box = Segments();
  ASSERT_EQ(box.size(), 4u);
  EXPECT_NEAR(box[0].x1, 0.1f + 0.015f, 1e-6f);  // 3 mm right of the point
  EXPECT_NEAR(box[0].x2, 0.1f + 0.045f, 1e-6f);  // 6 mm wide
  EXPECT_NEAR(box[1].y2, 0.5f + 0.015f, 1e-6f);  // 3 mm high
  EXPECT_NEAR(krux::krxcom.lin.current[1], 0.5f - 1.5f * 0.02f, 1e-6f);  // the next entry
  EXPECT_NEAR(krux::krxcom.lin.current[0], 0.1f, 1e-6f);
}

TEST_F(Charts, GriddingOfScatteredAndIrregularPoints) {
  // Two points of values 1 and 3 at equal distance from node (2, 2).
  std::array<float, 16> z{}, w{};
  const float xp[] = {0.5f, 1.5f}, yp[] = {1.0f, 1.0f}, vp[] = {1, 3};
  krux::PTSMAT(xp, yp, vp, 2, z, 4, 4, w, 0, 3, 0, 3);
  EXPECT_NEAR(z[1 + 4 * 1], 2.0f, 1e-6f);
  // A point on a node dominates it.
  const float xo[] = {1.0f, 1.5f}, yo[] = {1.0f, 1.0f}, vo[] = {7, 3};
  krux::PTSMAT(xo, yo, vo, 2, z, 4, 4, w, 0, 3, 0, 3);
  EXPECT_NEAR(z[1 + 4 * 1], 7.0f, 1e-4f);
  EXPECT_GE(w[1 + 4 * 1], 1.0e6f);
  // Nodes that no point reaches are undefined; 2.5 steps left still reaches
  // column 1, three steps left reaches nothing.
  const float far[] = {-2.5f}, mid[] = {1.0f}, one[] = {5};
  krux::PTSMAT(far, mid, one, 1, z, 4, 4, w, 0, 3, 0, 3);
  EXPECT_NEAR(z[0 + 4 * 1], 5.0f, 1e-6f);
  EXPECT_EQ(z[1 + 4 * 1], 1.0e30f);
  const float farther[] = {-3.0f};
  krux::PTSMAT(farther, mid, one, 1, z, 4, 4, w, 0, 3, 0, 3);
  for (float v : z) EXPECT_EQ(v, 1.0e30f);

  // The regular grid itself as the irregular one gives its values back.
  const float xi[] = {0, 1, 2, 3}, yi[] = {10, 20, 30};
  std::array<float, 12> zi{};
  for (std::size_t i = 0; i < zi.size(); ++i) zi[i] = static_cast<float>(i * i) * 0.5f;
  std::array<float, 12> out{};
  std::array<std::int32_t, 7> iw{};
  krux::IRRMAT(xi, 4, yi, 3, zi, out, 4, 3, iw, 0, 3, 10, 30);
  for (std::size_t i = 0; i < zi.size(); ++i) EXPECT_NEAR(out[i], zi[i], 1e-4f) << i;
  EXPECT_EQ(iw, (std::array<std::int32_t, 7>{1, 2, 3, 3, 1, 2, 2}));
  // Outside the irregular grid the first and last intervals extrapolate.
  const float coarse[] = {1, 2}, rows[] = {0, 1};
  const float plane[] = {1, 2, 1, 2};  // z = x
  std::array<float, 4> ext{};
  std::array<std::int32_t, 4> iw2{};
  krux::IRRMAT(coarse, 2, rows, 2, plane, ext, 2, 2, iw2, 0, 3, 0, 1);
  EXPECT_NEAR(ext[0], 0.0f, 1e-6f);
  EXPECT_NEAR(ext[1], 3.0f, 1e-6f);
}

TEST_F(Charts, FirstThreeDimensionalCallSetsThePackageUp) {
  krux::VUSCA(2.0f, 3);
  EXPECT_EQ(krxdia.plo, (std::array<float, 3>{0.15f, 0.15f, 0.15f}));
  EXPECT_EQ(krxdia.d3State, 1);
  EXPECT_FALSE(krxdia.viewValid);
  krux::VUAND(30, 20, -1);
  EXPECT_EQ(krxdia.viewType, 4);
  EXPECT_EQ(Out(), krux_test::Joined(Report(11, 2, 4, 724, 3, -1)));
}

}  // namespace

namespace {

using krux::krxdia;
using krux_test::fake;
using krux_test::Report;

class Surfaces : public OpenDiagram {
 protected:
  // A bump exp(-r^2) over -2..2 in both directions.
  static std::vector<float> Bump(int n) {
    std::vector<float> z(static_cast<std::size_t>(n * n));
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const float x = -2.0f + 4.0f * static_cast<float>(i) / static_cast<float>(n - 1);
        const float y = -2.0f + 4.0f * static_cast<float>(j) / static_cast<float>(n - 1);
        z[static_cast<std::size_t>(i + j * n)] = std::exp(-(x * x + y * y));
      }
    }
    return z;
  }
  static int Code(std::span<const std::int32_t> iw, int k) {
    return static_cast<int>((static_cast<std::uint32_t>(iw[static_cast<std::size_t>(k / 16)]) >> (2 * (k % 16))) & 3u);
  }
};

TEST_F(Surfaces, OneCellDrawsTwoLinesEachWay) {
  const float z[] = {0, 1, 2, 3};
  std::array<std::int32_t, 1> iw{};
  krux::PLOMA3(z, 2, 2, 0, 1, 0, 1, iw, 1);
  EXPECT_EQ(Segments().size(), 4u);
  EXPECT_EQ(krxdia.as[2], 0.0f);
  EXPECT_EQ(krxdia.ae[2], 3.0f);
  EXPECT_EQ(Out(), "");
}

TEST_F(Surfaces, NodesSeenFromAboveAndBehindTheRidge) {
  std::vector<float> z = Bump(9);
  std::array<std::int32_t, 6> iw{};
  krux::VUAND(0, 89, 0);  // from straight above: every node is seen from above
  krux::PLOMA3(z, 9, 9, -2, 2, -2, 2, iw, 6);
  for (int k = 0; k < 81; ++k) EXPECT_EQ(Code(iw, k), 1) << k;
  // From low in front the nodes just behind the bump are hidden.
  krux::VUAND(0, 5, 0);
  krux::PLOMA3(z, 9, 9, -2, 2, -2, 2, iw, 6);
  EXPECT_EQ(Code(iw, 4 + 9 * 0), 1);  // front edge
  EXPECT_EQ(Code(iw, 4 + 9 * 6), 0);  // behind the top
  // From below the underside is seen.
  krux::VUAND(0, -60, 0);
  krux::PLOMA3(z, 9, 9, -2, 2, -2, 2, iw, 6);
  EXPECT_EQ(Code(iw, 4 + 9 * 4), 2);
  EXPECT_EQ(Out(), "");
}

TEST_F(Surfaces, ArgumentErrorsStopTheKernel) {
  const krux_test::StopCase cases[] = {
      {"code array one word short", [] {
         std::vector<float> z(32 * 32, 0.0f);
         std::vector<std::int32_t> iw(64);
         krux::PLOMA3(z, 32, 32, 0, 1, 0, 1, iw, 63);
       }, Report(71, 4, 3, 700, 9, 64)},
      {"code array shorter than it is said to be", [] {
         std::vector<float> z(32 * 32, 0.0f);
         std::vector<std::int32_t> iw(10);
         krux::PLOMA3(z, 32, 32, 0, 1, 0, 1, iw, 64);
       }, Report(71, 4, 3, 700, 9, 64)},
      {"x range", [] {
         const float z[4] = {};
         std::array<std::int32_t, 1> iw{};
         krux::PLOMA3(z, 2, 2, 1, 1, 0, 1, iw, 1);
       }, Report(11, 4, 3, 700, 4, 0)},
  };
  KRUX_EXPECT_STOPS(cases);
}

}  // namespace

namespace {

using krux_test::fake;
using krux_test::Report;

class ContourLines : public OpenDiagram {
 protected:
  void SetUp() override {
    OpenDiagram::SetUp();
    krux::SOFCHA(0);
    fake.commands.clear();
  }
  static int Texts() {
    int n = 0;
    for (const auto& c : fake.commands) n += c[0] % 16 == 7 ? 1 : 0;
    return n;
  }
};

TEST_F(ContourLines, PeakGivesAClosedLabelledLine) {
  // A peak of 1 in the middle of a 3 by 3 matrix of zeros.
  const float z[] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  std::vector<std::int32_t> iw(200);
  krux::CSIZES(0.3f, 0.4f);  // a label longer than the line
  krux::PLOCON(z, 3, 3, 0.5f, 0.5f, 0.1f, 1, iw, 200);
  const std::vector<Pt> pts = Points();
  ASSERT_EQ(pts.size(), 5u);
  // The four crossings half way to the middle node, back to the first.
  EXPECT_NEAR(pts.back().x, pts.front().x, 1e-6f);
  EXPECT_NEAR(pts.back().y, pts.front().y, 1e-6f);
  for (const Pt& p : pts) EXPECT_NEAR(std::fabs(p.x - 0.5f) + std::fabs(p.y - 0.5f), 0.175f, 1e-5f);
  EXPECT_EQ(Texts(), 0);
  // With small characters the ring gets its label at its start, the line
  // broken under it.
  fake.commands.clear();
  krux::CSIZES(0.01f, 0.02f);
  krux::PLOCON(z, 3, 3, 0.5f, 0.5f, 0.1f, 1, iw, 200);
  EXPECT_EQ(Texts(), 1);
  EXPECT_GT(Points().size(), 5u);
  // Levels beyond the values draw nothing and report nothing; IPEN 0 draws
  // no lines.
  fake.commands.clear();
  krux::PLOCON(z, 3, 3, 2.0f, 3.0f, 0.5f, 1, iw, 200);
  krux::PLOCON(z, 3, 3, 0.5f, 0.5f, 0.1f, 0, iw, 200);
  EXPECT_TRUE(Segments().empty());
  EXPECT_EQ(Out(), "");
}

TEST_F(ContourLines, ReportedArgumentsDrawNothing) {
  const float z[] = {0, 1, 2, 3};
  std::vector<std::int32_t> iw(200);
  krux::PLOCON(z, 2, 2, 1.0f, 0.0f, 0.1f, 1, iw, 200);   // levels the wrong way
  krux::PLOCON(z, 4, 1, 0.0f, 1.0f, 0.1f, 1, iw, 200);   // a single row
  krux::PLOCON(z, 2, 2, 0.0f, 1.0f, 0.1f, 1, iw, 40);    // no room for the points
  krux::PLOCON(z, 2, 2, 0.0f, 1.0f, 0.1f, 1, iw, 500);   // more words than the array has
  EXPECT_TRUE(Segments().empty());
  EXPECT_EQ(Out(), krux_test::Joined(Report(15, 2, 4, 740, 6, 1000)) +
                       krux_test::Joined(Report(73, 2, 5, 740, 3, 1)) +
                       krux_test::Joined(Report(71, 2, 6, 740, 9, 40)) +
                       krux_test::Joined(Report(71, 2, 7, 740, 9, 500)));
}

}  // namespace

namespace {

using krux::krxdia;
using krux_test::fake;

class Annotations : public OpenDiagram {
 protected:
  static std::array<float, 2> Apply(const krux::Matrix& m, float x, float y, float z) {
    std::array<float, 4> r{};
    krux::KRXMXV({x, y, z, 1.0f}, m, r);
    return {r[0] / r[3], r[1] / r[3]};
  }
};

TEST_F(Annotations, LegendEntriesStepDownByTheirLines) {
  krux::CSIZES(0.01f, 0.02f);
  krux::LINE(0.2f, 0.8f, 0);
  const char twoLines[] = {'F', 'i', 'r', 's', 't', '*', 'N', 'S', 'e', 'c', 'o', 'n', 'd'};
  krux::TABLEG(1, -1, std::string_view(twoLines, sizeof twoLines));
  EXPECT_NEAR(krux::krxcom.lin.current[1], 0.8f - 2.5f * 0.02f, 1e-6f);
  krux::TABLEG(1, 3, "One");
  EXPECT_NEAR(krux::krxcom.lin.current[1], 0.8f - 4.0f * 0.02f, 1e-6f);
  EXPECT_EQ(Out(), "");
}

TEST_F(Annotations, ArrowHeadLongerThanTheArrowHasNoShaft) {
  krux::CSIZES(0.01f, 0.02f);
  fake.commands.clear();
  krux::PLARRW(0.1f, 0.1f, 0.2f, 0.1f, 1.0f, 0.5f, false);  // head 0.02 of 0.1
  EXPECT_EQ(Segments().size(), 4u);  // three sides of the head and the shaft
  fake.commands.clear();
  krux::PLARRW(0.1f, 0.1f, 0.2f, 0.1f, 10.0f, 0.5f, false);  // head 0.2
  EXPECT_EQ(Segments().size(), 3u);
  EXPECT_NEAR(Segments()[1].x2, 0.1f, 1e-6f);  // the head reaches back to the start
}

TEST_F(Annotations, BoxAxesLieOnTheEdgesFacingTheEye) {
  krux::DEFAX(0, 10, 2, 1);
  krux::DEFAX(0, 4, 1, 2);
  krux::DEFAX(0, 1, 0.5f, 0);  // direction 3 through table entry 0
  krux::CSIZES(0.01f, 0.02f);
  krux::AXIS3(1);  // the default view: from the front right, above
  // Its start is the front bottom corner (AS(1), AS(2), AS(3)).
  const std::array<float, 2> start = Apply(krxdia.axisMatrix, 0, 0, 0);
  const std::array<float, 2> corner = Apply(krxdia.view, 0, 0, 0);
  EXPECT_NEAR(start[0], corner[0], 1e-5f);
  EXPECT_NEAR(start[1], corner[1], 1e-5f);
  EXPECT_EQ(krxdia.axis.nt, 6);
  EXPECT_EQ(krxdia.flag3d, 0);
  krux::AXIS3(-1);  // the back top edge
  const std::array<float, 2> back = Apply(krxdia.axisMatrix, 0, 0, 0);
  const std::array<float, 2> backCorner = Apply(krxdia.view, 0, 4, 1);
  EXPECT_NEAR(back[0], backCorner[0], 1e-5f);
  EXPECT_NEAR(back[1], backCorner[1], 1e-5f);
  // Grids with no lines per interval draw nothing.
  const float z[4] = {0, 0, 0, 0};
  std::array<std::int32_t, 1> iw{};
  fake.commands.clear();
  krux::M3GRID(0, 0, 0, 0, 0, 0, z, 2, iw);
  EXPECT_TRUE(Segments().empty());
  EXPECT_EQ(Out(), "");
}

}  // namespace
