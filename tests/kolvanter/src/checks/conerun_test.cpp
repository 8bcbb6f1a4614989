// The cone check run end to end: a member of a cylinder D 1000, t 25
// (2000 long), a cone of wall 20 narrowing to D 600 over 600 and a
// cylinder D 600, t 25 (2000 long), material M, checked at its two
// junctions (positions 2000/4600 and 2600/4600).  The forces give the
// cylinders fa -100, fby 30, fbz 40 (fb 50), so that the junction numbers
// are those worked out by hand for the junction checks.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

class ConeRun : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    Tube("    TUB1", 1000.0f, 25.0f);
    Tube("    TUB2", 600.0f, 25.0f);
    Tube("    C1_1", 1000.0f, 20.0f);
    Tube("    C2_1", 600.0f, 20.0f);
    Settings("CONE", "API-AISC-WSD");
  }

  // The cylinder, cone, cylinder member on elements 11 to 13 with the
  // forces of case IRS.
  std::int32_t Transition(std::string_view name, std::int32_t irs, float factor = 1.0f) {
    const std::int32_t m = Segmented(name, {{"    TUB1", 2000.0f}, {"    C1_1", 600.0f}, {"    TUB2", 2000.0f}},
                                     {"", "    C2_1", ""}, 11);
    auto big = ConeRunForces(1000, 25), small = ConeRunForces(600, 25);
    for (float& v : big) v *= factor;
    for (float& v : small) v *= factor;
    Forces(irs, 11, big);
    Forces(irs, 12, big);
    Forces(irs, 13, small);
    return m;
  }

  static float Slot(const std::vector<float>& rrs, int pos, int slot) {
    return rrs[static_cast<std::size_t>(16 * (pos - 1) + slot - 1)];
  }
  static std::vector<float> RowReals(std::int32_t irow) { return RowValues(irow); }
};

TEST_F(ConeRun, BothJunctionsOfATransitionWsd) {
  const std::int32_t cone = Transition("MEMB0001", 1);
  std::array<float, 300> pos{};
  std::int32_t npos = 0;
  access::GTMPOS(cone, npos, pos);
  // The positions at the section changes lie within 0.00002 of the
  // junctions 0.434783 and 0.565217.
  for (const float x : {2000.0f / 4600.0f, 2600.0f / 4600.0f})
    EXPECT_TRUE(std::any_of(pos.begin(), pos.begin() + npos, [x](float p) { return std::fabs(p - x) < 0.00002f; }))
        << x;
  Select({cone}, {lc});
  runs::RUNCCK();
  const auto lines = Lines();
  const std::vector<std::string> tail = {
      "",
      "Code check completed - Sorting Results......: Please Wait",
      "Number of cylinder/cone transitions checked :      2",
      "",
      "----------------------------------------------------------",
      "|         H I G H E S T  U S A G E  F A C T O R S         |",
      "|---------------------------------------------------------|",
      "|   Member         Worst        Usage        Conclusion   |",
      "|                 Loadcase      Factor                    |",
      "|---------------------------------------------------------|",
      "|  MEMB0001   |  LCASE001   |     1.217   |  ** Fail **   |",
      "|  MEMB0001   |  LCASE001   |     1.018   |  ** Fail **   |",
      "|---------------------------------------------------------|",
      "",
      "To print the results from the Run RUN00001, use command:",
      "PRINT CODE-CHECK-RESULTS <run name> and select sorting method",
      "",
  };
  ASSERT_GE(lines.size(), tail.size()) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail)
      << ::testing::PrintToString(lines);
  const std::int32_t irun = RunRecord();
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), irun), 2);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{cone, cone}));
  EXPECT_EQ(RunList("RUN.LCS"), (std::vector<std::int32_t>{lc}));
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(RunList("RUN.RWS"), rows);

  // Junction 1, large end: cylinder 0.89902, cone 1.21722 in both
  // positions' slots 13 and 7; the cone side governs.
  const std::vector<float> r1 = RowReals(rows[0]);
  ASSERT_EQ(r1.size(), 32u);
  EXPECT_NEAR(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]), 1.21722f, 5e-5f);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.WST"), rows[0]), 2);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_NEAR(Slot(r1, p, 7), 1.21722f, 5e-5f) << p;
    EXPECT_NEAR(Slot(r1, p, 13), 0.89902f, 5e-5f) << p;
    EXPECT_NEAR(Slot(r1, p, 14), 18.4349f, 1e-3f) << p;
    EXPECT_NEAR(Slot(r1, p, 16), 343.875f, 2e-3f) << p;  // 1.31 Fy/(1.15 + Fy/2100)
  }
  EXPECT_NEAR(Slot(r1, 1, 1), 0.89902f, 5e-5f);
  EXPECT_NEAR(Slot(r1, 1, 15), -404.558f, 2e-2f);
  EXPECT_NEAR(Slot(r1, 2, 15), -547.748f, 2e-2f);
  const std::vector<float> pvl = dbx::GetReals(dbx::Resolve("CHK.PVL"), rows[0], 300);
  ASSERT_EQ(pvl.size(), 2u);
  EXPECT_NEAR(pvl[0], 2000.0f / 4600.0f - 0.00001f, 1e-7f);
  EXPECT_NEAR(pvl[1], 2000.0f / 4600.0f + 0.00001f, 1e-7f);

  // Junction 2, small end: the cylinder is now D 600 at position 2.
  const std::vector<float> r2 = RowReals(rows[1]);
  ASSERT_EQ(r2.size(), 32u);
  EXPECT_NEAR(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[1]), 1.01799f, 5e-5f);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.WST"), rows[1]), 1);
  EXPECT_NEAR(Slot(r2, 2, 1), 0.77151f, 5e-5f);
  EXPECT_NEAR(Slot(r2, 2, 12), -110.227f, 2e-2f);
  EXPECT_NEAR(Slot(r2, 2, 16), 345.0f, 1e-3f);  // Fhe 3500 > 6.2 Fy
  EXPECT_NEAR(Slot(r2, 1, 15), -458.094f, 2e-2f);
}

TEST_F(ConeRun, EachCodeReachesItsConeCheck) {
  const std::int32_t cone = Transition("MEMB0001", 1);
  Select({cone}, {lc});
  // The LRFD check of junction 1: the same ultimate usages, no
  // axial-bending allowable (slot 4 is 0).
  Settings("CONE", "API-AISC-LRFD");
  runs::RUNCCK();
  Lines();
  auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]), 1.21722f, 5e-5f);
  const std::vector<float> r1 = RowReals(rows[0]);
  ASSERT_EQ(r1.size(), 32u);
  EXPECT_EQ(Slot(r1, 1, 4), 0.0f);
  EXPECT_NEAR(Slot(r1, 1, 16), 345.0f, 1e-3f);
  // The NORSOK check of the same junctions: a row of 23 values per side.
  Settings("CONE", "NORSOK");
  setlb::DACHTC("RUN NAME", "RUN00002");
  runs::RUNCCK();
  Lines();
  const std::int32_t irun = dbx::FindByName(dbx::Resolve("RUN.NAM"), "RUN00002");
  ASSERT_GT(irun, 0);
  const auto nrows = dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun);
  ASSERT_EQ(nrows.size(), 2u);
  EXPECT_GT(dbx::GetReal(dbx::Resolve("CHK.USF"), nrows[0]), 0.0f);
  EXPECT_EQ(RowReals(nrows[0]).size(), 46u);
}

TEST_F(ConeRun, JunctionsOffTheCheckPositionsOrAtAnEndAreNotChecked) {
  // Check positions only at the ends and mid-spans: no junction matches.
  const std::int32_t off = Segmented("MEMB0002", {{"    TUB1", 2000.0f}, {"    C1_1", 600.0f}, {"    TUB2", 2000.0f}},
                                     {"", "    C2_1", ""}, 21, false);
  // A cone as the first segment: its first end is the member's end.
  const std::int32_t first = Segmented("MEMB0003", {{"    C1_1", 600.0f}, {"    TUB2", 2000.0f}}, {"    C2_1", ""}, 31);
  auto small = ConeRunForces(600, 25);
  for (std::int32_t el : {21, 22, 31}) Forces(1, el, ConeRunForces(1000, 25));
  Forces(1, 23, small);
  Forces(1, 32, small);
  // The straight tube of the fixture has no cone at all.
  Select({mem, off, first}, {lc});
  runs::RUNCCK();
  EXPECT_EQ(Level("Member MEMB0003 ends in a cone, the junction at its end is not checked"), 1);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Member MEMB0003 ends in a cone, the junction at its end is not checked"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Number of cylinder/cone transitions checked :      1"));
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{first}));
  // The small end at 600/2600: the cone's diameters 1000 and 600 over 600.
  const std::vector<float> r = RowReals(rows[0]);
  ASSERT_EQ(r.size(), 32u);
  EXPECT_NEAR(Slot(r, 1, 14), 18.4349f, 1e-3f);
  EXPECT_NEAR(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]), 1.01799f, 5e-5f);
}

TEST_F(ConeRun, AQuietLoadCaseGovernsNowhere) {
  // The second load case has no forces: its rows keep no governing
  // position of the first, and the junctions' usage records stay with
  // the first case.
  const std::int32_t calm = StoredCase("LCASE002", 2, 0);
  const std::int32_t cone = Transition("MEMB0001", 1);
  for (std::int32_t el : {11, 12, 13}) Forces(2, el, std::array<float, 6>{});
  Select({cone}, {lc, calm});
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "|  MEMB0001   |  LCASE001   |     1.217   |  ** Fail **   |"))
      << ::testing::PrintToString(lines);
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(RunList("RUN.LCS"), (std::vector<std::int32_t>{lc, calm}));
  const dbx::Fld wst = dbx::Resolve("CHK.WST"), usf = dbx::Resolve("CHK.USF");
  EXPECT_EQ(dbx::GetInt(wst, rows[0]), 2);
  EXPECT_EQ(dbx::GetInt(wst, rows[1]), 0);
  EXPECT_EQ(dbx::GetReal(usf, rows[1]), 0.0f);
  EXPECT_EQ(dbx::GetInt(wst, rows[3]), 0);
  // The usage records point at the rows of the first case.
  EXPECT_EQ(RunList("RUN.RWS"), (std::vector<std::int32_t>{rows[0], rows[2]}));
}

TEST_F(ConeRun, ForcesThatAreNotFiniteFailBothJunctions) {
  // The second load case has a NaN axial force on every element, the
  // third an infinite one: neither junction is checked in them, their
  // rows are failures of usage NaN, and the first of them governs both
  // junctions although the first case fails by 1.217.  The member is
  // counted once.
  const std::int32_t nan = StoredCase("LCASE002", 2, 0), inf = StoredCase("LCASE003", 3, 0);
  const std::int32_t cone = Transition("MEMB0001", 1);
  for (std::int32_t irs : {2, 3})
    for (std::int32_t el : {11, 12, 13}) {
      std::array<float, 6> f = ConeRunForces(el == 13 ? 600 : 1000, 25);
      f[0] = irs == 2 ? std::nanf("") : std::numeric_limits<float>::infinity();
      Forces(irs, el, f);
    }
  Select({cone}, {lc, nan, inf});
  runs::RUNCCK();
  const auto lines = Lines();
  for (const char* l : {"Member MEMB0001, load case LCASE002:      2 forces not finite, not checked",
                        "Member MEMB0001, load case LCASE003:      2 forces not finite, not checked",
                        "|  MEMB0001   |  LCASE002   |  *Not finite*, not checked  |",
                        "Members not checked, forces or stresses not finite:      1"})
    EXPECT_TRUE(Has(lines, l)) << l << "\n" << ::testing::PrintToString(lines);
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 6u);
  const dbx::Fld usf = dbx::Resolve("CHK.USF");
  for (std::size_t k : {1u, 2u, 4u, 5u}) EXPECT_TRUE(std::isnan(dbx::GetReal(usf, rows[k]))) << k;
  // The usage records point at the rows of the second case, which rank
  // alike.
  std::vector<std::int32_t> ranked = RunList("RUN.RWS");
  std::ranges::sort(ranked);
  std::vector<std::int32_t> second = {rows[1], rows[4]};
  std::ranges::sort(second);
  EXPECT_EQ(ranked, second);
}

TEST_F(ConeRun, TwoConesGiveFourJunctionsInMemberOrder) {
  // D 1000, a cone down to D 600, D 600, a cone back up to D 1000, D 1000.
  const std::int32_t twice = Segmented("MEMB0002",
                                       {{"    TUB1", 2000.0f},
                                        {"    C1_1", 600.0f},
                                        {"    TUB2", 2000.0f},
                                        {"    C2_1", 600.0f},
                                        {"    TUB1", 2000.0f}},
                                       {"", "    C2_1", "", "    C1_1", ""}, 41);
  const auto big = ConeRunForces(1000, 25), small = ConeRunForces(600, 25);
  for (std::int32_t el : {41, 42, 44, 45}) Forces(1, el, big);
  Forces(1, 43, small);
  Select({twice}, {lc});
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Number of cylinder/cone transitions checked :      4")) << ::testing::PrintToString(lines);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>(4, twice)));
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 4u);
  // The junctions in member order: at 2000, 2600, 4600 and 5200 of 7200.
  const float at[] = {2000.0f, 2600.0f, 4600.0f, 5200.0f};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::vector<float> pvl = dbx::GetReals(dbx::Resolve("CHK.PVL"), rows[k], 300);
    ASSERT_EQ(pvl.size(), 2u);
    EXPECT_NEAR(0.5f * (pvl[0] + pvl[1]), at[k] / 7200.0f, 1e-6f) << k;
    const std::vector<float> r = RowReals(rows[k]);
    ASSERT_EQ(r.size(), 32u);
    EXPECT_NEAR(Slot(r, 1, 14), 18.4349f, 1e-3f) << k;
  }
}

TEST_F(ConeRun, ACylinderBetweenEqualDiametersHasNoTaper) {
  // A "cone" of equal end diameters, also one without length, has the
  // angle 0: no localized bending, the usage that of the cylinder itself
  // (100 + 50)/207 at both sides.
  for (const float len : {600.0f, 0.0f}) {
    SCOPED_TRACE(len);
    const std::int32_t straight = Segmented("MEMB0002", {{"    TUB1", 2000.0f}, {"    C1_1", len}, {"    TUB1", 2000.0f}},
                                            {"", "    C1_1", ""}, len > 0.0f ? 51 : 61);
    for (std::int32_t el : {51, 52, 53, 61, 62, 63}) Forces(1, el, ConeRunForces(1000, 25));
    Select({straight}, {lc});
    setlb::DACHTC("RUN NAME", len > 0.0f ? "RUN00002" : "RUN00003");
    runs::RUNCCK();
    Lines();
    const std::int32_t irun = dbx::FindByName(dbx::Resolve("RUN.NAM"), len > 0.0f ? "RUN00002" : "RUN00003");
    const auto rows = dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun);
    ASSERT_FALSE(rows.empty());
    for (std::int32_t row : rows) {
      const std::vector<float> r = RowReals(row);
      ASSERT_EQ(r.size(), 32u);
      for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(Slot(r, p, 14), 0.0f);
        EXPECT_EQ(Slot(r, p, 6), 0.0f);
        EXPECT_NEAR(Slot(r, p, 1), 150.0f / 207.0f, 2e-5f);
      }
    }
  }
}

}  // namespace
}  // namespace chktest
