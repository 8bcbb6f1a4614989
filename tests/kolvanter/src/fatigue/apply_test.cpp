// The SN thickness by section type, the thickness correction factors and
// the SCFs applied to the hot-spot stress factors.
#include <cmath>

#include "ds/settings/setlb.h"
#include "kolvanter/src/stress/stress.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

namespace stress = kolvanter::stress;

// FATTHK gets one flat array per quantity, with room for 300 positions: 20 geometry values and 8
// type characters each, so case p starts at (p - 1) * 20 and (p - 1) * 8. A section type either
// sets the thickness from its geometry or leaves the entry as it was.
TEST_F(FatigueTest, ThicknessBySectionType) {
  struct Case {
    const char* type;
    std::vector<float> geo;
    float expected;
  };
  // For the plated sections the thickest wall governs: GBOX takes 16 out of 10, 16 and 14. Both
  // GBARM rows fit the smaller of the first value and the larger of the other two: min(40, 60) =
  // 40 and min(80, 60) = 60, so the 50 does not govern there.
  const Case cases[] = {
      {"GIORH", {400, 12, 200, 20, 200, 25}, 25.0f},  // web 12, flanges 20 and 25
      {"GIORHR", {400, 30, 200, 20, 200, 25}, 30.0f},
      {"GBARM", {40, 60, 50}, 40.0f},                  // least dimension
      {"GBARM", {80, 60, 50}, 60.0f},
      {"GBOX", {300, 10, 16, 14}, 16.0f},
      {"GUSYI", {300, 8, 0, 0, 15, 0, 0, 22}, 22.0f},
      {"GCHANR", {200, 9, 0, 11}, 11.0f},
      {"GLSEC", {100, 12, 0, 10}, 12.0f},
      {"GPIPE", {950, 1000, 25}, 7.0f},                // the pipe's thickness stays
  };
  const int n = static_cast<int>(std::size(cases));
  // The 7 is a marker that no geometry row expects. It shows both that the other types overwrite
  // the entry and that GPIPE does not.
  std::vector<float> geo(20 * 300, 0.0f), t(300, 7.0f);
  std::string types(8 * 300, ' ');
  for (int p = 1; p <= n; ++p) {
    const Case& c = cases[p - 1];
    std::copy(c.geo.begin(), c.geo.end(), geo.begin() + (p - 1) * 20);
    strlib::AssignPadded(std::span<char>(types).subspan(static_cast<std::size_t>((p - 1) * 8), 8), c.type);
  }
  fat::FATTHK(n, geo, {types, 8}, t);
  for (int p = 1; p <= n; ++p) EXPECT_FLOAT_EQ(t[static_cast<std::size_t>(p - 1)], cases[p - 1].expected) << cases[p - 1].type;
}

// Two positions of 24 hot spots whose stress factors and SCFs all start at 1. Whatever Sf returns
// after Apply is therefore the factor SCFAPL applied, and a test sets just the entries it is
// about.
class StressFactors : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    stress::Safac& sa = stress::safac;
    sa.npossf = 2;
    for (int p = 1; p <= 2; ++p) {
      sa.Nhs(p) = 24;
      for (int h = 1; h <= 24; ++h) {
        sa.Nparts(h, p) = 1;
        // The 30 entries are 5 groups k of 6 components l, the layout Sf indexes with 6 * (k - 1)
        // + l.
        for (int k = 1; k <= 30; ++k) sa.Hs(k, h, p) = 1.0f;
      }
    }
    for (int p = 1; p <= 2; ++p) {
      strlib::AssignPadded(std::span<char>(a.secType).subspan(static_cast<std::size_t>((p - 1) * 8), 8), "GPIPE");
      for (int h = 1; h <= 24; ++h)
        for (int c = 1; c <= 6; ++c) a.scf[fat::ScfAt(c, h, p)] = 1.0f;
    }
  }
  void Name(int p, std::string_view name) {
    strlib::AssignPadded(std::span<char>(a.snName).subspan(static_cast<std::size_t>((p - 1) * 16), 16), name);
  }
  void Sym(int p, std::string_view sym) {
    strlib::AssignPadded(std::span<char>(a.symmetry).subspan(static_cast<std::size_t>((p - 1) * 16), 16), sym);
  }
  // The status goes in as a selector and comes back as the result: 0 handles both positions, 102
  // position 2 alone.
  std::int32_t Apply(std::int32_t status, std::array<float, 2> bending = {1.0f, 1.0f}) {
    fat::SCFAPL(a.SecTypes(), {a.symmetry, 16}, bending, a.scf, {a.snName, 16}, a.tcf, status);
    return status;
  }
  // SF(l, k, h, p) of the area.
  static float Sf(int l, int k, int h, int p) { return stress::safac.Hs(6 * (k - 1) + l, h, p); }
  FatArrays a;
};

// The thickness factor enters a second time, to the power 0.2, where the SCF is high: 1.2^0.2 =
// 1.037137, times 12 gives 12.44565. The SCF of 3 at the same hot spot stays as it is.
TEST_F(StressFactors, HighScfOfTheNoThicknessCurve) {
  Name(1, "NO-T-S");
  Name(2, "NO-T-S");
  a.tcf[0] = 1.2f;
  // Without the tolerance the result would be about 12.00012, which EXPECT_FLOAT_EQ would tell
  // apart from 12.
  a.tcf[1] = 1.00005f;  // within 1e-4 of 1
  for (int p = 1; p <= 2; ++p) {
    a.scf[fat::ScfAt(1, 3, p)] = 12.0f;
    a.scf[fat::ScfAt(5, 3, p)] = 3.0f;
  }
  EXPECT_EQ(Apply(0), 0);
  // 12 x 1.2^0.2 by hand.
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(Sf(1, k, 3, 1), 12.44565f, 2e-5f) << k;
  EXPECT_FLOAT_EQ(Sf(5, 1, 3, 1), 3.0f);
  EXPECT_FLOAT_EQ(Sf(1, 1, 3, 2), 12.0f);
  EXPECT_FLOAT_EQ(Sf(1, 1, 4, 1), 1.0f);
}

TEST_F(StressFactors, BendingFactorsAtTheCrownSaddleDiagonals) {
  Sym(1, "CROWN-SADDLE");
  Sym(2, "UNIFORM");
  EXPECT_EQ(Apply(0, {1.0f, 1.0f}), 0);
  for (int h = 1; h <= 24; ++h) {
    // The four diagonals lie six hot spots apart, a quarter of the 24. The factor there is the
    // square root of 2.
    const bool diagonal = h == 4 || h == 10 || h == 16 || h == 22;
    EXPECT_FLOAT_EQ(Sf(5, 1, h, 1), diagonal ? 1.4142135f : 1.0f) << h;
    EXPECT_FLOAT_EQ(Sf(6, 1, h, 1), diagonal ? 1.4142135f : 1.0f) << h;
    EXPECT_FLOAT_EQ(Sf(1, 1, h, 1), 1.0f);
    EXPECT_FLOAT_EQ(Sf(5, 1, h, 2), 1.0f);  // no scaling for "UNIFORM"
  }
  // Only the hot spot's own entries are scaled.
  EXPECT_FLOAT_EQ(Sf(5, 2, 4, 1), 1.0f);
}

TEST_F(StressFactors, SinglePositionOnly) {
  // Both positions get the SCF, so the 1 left at position 1 can come only from the selection.
  for (int p = 1; p <= 2; ++p) a.scf[fat::ScfAt(2, 7, p)] = 4.0f;
  EXPECT_EQ(Apply(102), 0);
  EXPECT_FLOAT_EQ(Sf(2, 1, 7, 2), 4.0f);
  EXPECT_FLOAT_EQ(Sf(2, 1, 7, 1), 1.0f);
}

class ThicknessFactor : public FatigueTest {
 protected:
  // Returns the factor of a single position. THI holds two thicknesses, the reference and the
  // lower limit, and then the exponent; T is the actual thickness. SCF is placed at one hot spot,
  // which is enough to change the exponent of the whole position.
  float Factor(fat::ThicknessForm form, std::string_view name, std::array<float, 3> thi, float t, float scf = 1.0f) {
    FatArrays a;
    strlib::AssignPadded(std::span<char>(a.snName).first(16), name);
    std::vector<float> th(3 * 300, 0.0f);
    std::copy(thi.begin(), thi.end(), th.begin());
    a.snThickness[0] = t;
    // 144 is 6 components times 24 hot spots. The fill has to come before the single SCF is set,
    // or it would wipe it out.
    std::fill(a.scf.begin(), a.scf.begin() + 144, 1.0f);
    a.scf[fat::ScfAt(5, 9, 1)] = scf;
    EXPECT_EQ(fat::ThicknessFactors(form, 1, {a.snName, 16}, th, a.snThickness, a.scf, a.tcf), 0);
    return a.tcf[0];
  }
};

TEST_F(ThicknessFactor, FactorsOfTheRunAndOfTheCollector) {
  using F = fat::ThicknessForm;
  // The last three rows pin the limit: an SCF of exactly 10 keeps the curve's exponent 0.25, 10.01
  // raises it to 0.3 in the run, and the collector form keeps 0.25 even then.
  struct Case {
    F form;
    const char* name;
    std::array<float, 3> thi;
    float t, scf, expected;
  };
  // By hand: (0.05 / 0.025)^k.
  const Case cases[] = {
      {F::kRun, "D", {0.025f, 0.025f, 0.2f}, 0.05f, 1.0f, 1.148698f},   // 2^0.2
      {F::kRun, "D", {0.025f, 0.025f, 0.2f}, 0.02f, 1.0f, 1.0f},        // below the smallest thickness
      {F::kRun, "D", {0.0f, 0.0f, 0.2f}, 0.05f, 1.0f, 1.0f},            // no reference
      {F::kRun, "RYX2020_T-AIR", {0.025f, 0.025f, 0.25f}, 0.05f, 10.0f, 1.189207f},   // 2^0.25
      {F::kRun, "RYX2020_T-AIR", {0.025f, 0.025f, 0.25f}, 0.05f, 10.01f, 1.231144f},  // 2^0.3
      {F::kCollector, "RYX2020_T-AIR", {0.025f, 0.025f, 0.25f}, 0.05f, 10.01f, 1.189207f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Factor(c.form, c.name, c.thi, c.t, c.scf), c.expected, 2e-6f) << c.name << " " << c.scf;
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ThicknessFactor, MissingThicknessGoesOn) {
  EXPECT_FLOAT_EQ(Factor(fat::ThicknessForm::kRun, "D", {0.025f, 0.025f, 0.2f}, 0.0f), 1.0f);
  EXPECT_EQ(Level("SN curve with thickness correction, but no nominal thickness"), 2);
}

TEST_F(ThicknessFactor, LibraryThicknessInTheModelsLengthUnit) {
  // A millimetre model: 1000 model lengths per metre.
  setlb::DACHRC("UNIT LEN FACTOR", 1000.0f);
  // The two curves differ only in name and source, so a different treatment of their thicknesses
  // comes from those alone. They must exist before Factor is called with their names.
  Curve("D-AIR", "LIBRARY-RYXRPC203-2010", {3, 5.2642e7f, 7, 30.164f, 5, 0, 0, 45.606f, 0, 0});
  Curve("MINE", "USER", {3, 5.2642e7f, 7, 30.164f, 5, 0, 0, 45.606f, 0, 0});
  // A library curve's metres scaled: (50 / 25)^0.2; a user curve's data as
  // the user gave them: (50 / 25)^0.2 too, in millimetres.
  EXPECT_NEAR(Factor(fat::ThicknessForm::kRun, "D-AIR", {0.025f, 0.025f, 0.2f}, 50.0f), 1.148698f, 2e-6f);
  EXPECT_NEAR(Factor(fat::ThicknessForm::kRun, "MINE", {25.0f, 25.0f, 0.2f}, 50.0f), 1.148698f, 2e-6f);
  // The user's 0.025 is not scaled to 25, so the ratio is 50 / 0.025 = 2000 and the factor about
  // 4.57.
  EXPECT_NEAR(Factor(fat::ThicknessForm::kRun, "MINE", {0.025f, 0.025f, 0.2f}, 50.0f), std::pow(2000.0f, 0.2f), 1e-5f);
}

}  // namespace
}  // namespace fattest

namespace fattest {
namespace {

TEST_F(FatigueTest, MemberScfDataOutsideARun) {
  Curve("D-AIR", "LIBRARY-RYXRPC203-2010", {3, 5.2642e7f, 7, 30.164f, 5, 0, 0, 45.606f, 0, 0}, {0.025f, 0.025f, 0.2f});
  const std::int32_t m = Tube10("      M1");
  Positions(m, {0.25f, 0.75f}, {"Neutral", "Neutral"}, {"D-AIR", "D-AIR"}, {-1, -1});
  FatArrays a;
  std::string secName(8 * 300, ' ');
  // The bundle refers to the arrays of a, which is where the checks below read the results.
  const fat::MemberScfData out{a.Outputs(), a.tcf, {a.snName, 16}};
  std::int32_t npos = 0;
  fat::SCFMEM(m, npos, a.rel, out, {secName, 8}, a.SecTypes());
  // Stops here on a wrong count, since the checks below read position 2. Text and Scf count
  // positions from 1, the plain arrays from 0.
  ASSERT_EQ(npos, 2);
  EXPECT_FLOAT_EQ(a.rel[1], 0.75f);
  EXPECT_EQ(a.Text(a.secType, 8, 2), "GPIPE");
  EXPECT_EQ(a.Text(secName, 8, 2), "      P1");
  EXPECT_EQ(a.Text(a.snName, 16, 1), "D-AIR");
  EXPECT_EQ(a.Text(a.rule, 16, 2), "GLOBAL");
  // "GLOBAL SCF" of the defaults: 1.0 for the three components.
  EXPECT_FLOAT_EQ(a.Scf(6, 20, 2), 1.0f);
  // The tube's wall 0.05 against 0.025: 2^0.2.
  EXPECT_NEAR(a.tcf[0], 1.148698f, 2e-6f);
  EXPECT_NEAR(a.tcf[1], 1.148698f, 2e-6f);
}

}  // namespace
}  // namespace fattest
