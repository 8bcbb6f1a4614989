// The brace and chord data of a joint member: the member's role at the
// joint, the data of brace and chord, and the minimum-gap rules of an
// automatically computed K gap.
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/prints/printsx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace jpd = kolvanter::prints::jpd;

class JointMemberRoles : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    Material("    S355", 355.0f);
    Tube("    CAN1", 1.2f, 0.06f);
    Tube("      P1", 0.5f, 0.02f);
    j1 = Joint("      J1", {0, 0, 0});
    const std::int32_t j0 = Joint("      J0", {-10, 0, 0}), j2 = Joint("      J2", {10, 0, 0}),
                       j3 = Joint("      J3", {0, 5, 0});
    chord = Member("     C12", j1, j2, {{1, 10.0f, "    CAN1", "    S355"}}, {1, 0});
    aligned = Member("     A01", j0, j1, {{2, 10.0f, "    CAN1", "    S355"}}, {0, 1});
    brace = Member("     B13", j1, j3, {{3, 5.0f, "      P1", "    S355"}}, {2, 0});
    SetInts("MEM.CHO", brace, {chord, -1});
    SetInts("JNT.CHO", j1, {chord, aligned});
    // A given gap of 0.05 at the brace's end 1, joint type by hand.
    std::string jdf = "MANUAL  MANUAL  ";
    const kolvanter::dbx::Fld f = kolvanter::dbx::Resolve("MEM.JDF");
    std::int32_t n = 2, nchr = 8;
    ds::DSCA01(ds::JPUT, f.tab, brace, f.fld, ds::DsTexts{jdf, 8}, n, n, nchr);
    SetInts("MEM.JTP", brace, {-1, -1});
    std::vector<float> jgp(14, 0.0f);
    jgp[0] = 0.05f;
    jgp[1] = 0.01f;
    jgp[5] = 1.0f;
    const kolvanter::dbx::Fld g = kolvanter::dbx::Resolve("MEM.JGP");
    n = 14;
    ds::DSRA01(ds::JPUT, g.tab, brace, g.fld, jgp, 14, n);
  }

  prints::JointMemberData Data(std::int32_t member) const {
    prints::JointMemberData d;
    prints::JPDMEM(j1, member, 0.2f, "ALL", 0.1f, d);
    return d;
  }

  std::int32_t j1 = 0, chord = 0, aligned = 0, brace = 0;
};

TEST_F(JointMemberRoles, ChordRolesAndTheirBraces) {
  const prints::JointMemberData c = Data(chord), a = Data(aligned);
  EXPECT_EQ(c.role.trimmed(), "CHORD");
  EXPECT_EQ(a.role.trimmed(), "ALIGN");
  // B13 meets C12; none meets the aligned chord.
  EXPECT_EQ(c.braces, 1);
  EXPECT_EQ(a.braces, 0);
  EXPECT_FLOAT_EQ(c.diameter[1], 1.2f);
  EXPECT_FLOAT_EQ(c.thickness[1], 0.06f);
  EXPECT_FLOAT_EQ(c.diameter[0], 0.0f);
}

TEST_F(JointMemberRoles, ABraceWithAGivenGapKeepsIt) {
  const prints::JointMemberData b = Data(brace);
  EXPECT_EQ(b.role.trimmed(), "BRACE");
  EXPECT_EQ(b.chord, chord);
  EXPECT_EQ(b.definition.trimmed(), "MANUAL");
  EXPECT_FLOAT_EQ(b.diameter[0], 0.5f);
  EXPECT_FLOAT_EQ(b.diameter[1], 1.2f);
  EXPECT_FLOAT_EQ(b.ratio, 0.5f / 1.2f);
  // The minimum gap of 0.1 under "ALL" does not touch a given gap.
  EXPECT_FLOAT_EQ(b.gap[0], 0.05f);
  EXPECT_FLOAT_EQ(b.gap[1], 0.01f);
  EXPECT_EQ(b.overlap, 0);
  EXPECT_NEAR(b.theta, 90.0f, 1e-3f);
}

TEST_F(JointMemberRoles, AStatusOutsideTheRolesLeavesTheData) {
  SetInts("MEM.STA", brace, {7, 0});
  prints::JointMemberData d;
  d.role.assign("AS PASSED");
  prints::JPDMEM(j1, brace, 0.2f, "ALL", 0.1f, d);
  EXPECT_EQ(d.role.trimmed(), "AS PASSED");
  EXPECT_EQ(d.chord, 0);
}

TEST_F(JointMemberRoles, AnAutomaticKGapTakesTheMinimumGap) {
  // A second brace in the plane of B13 on the same side: a K joint.
  const std::int32_t j4 = Joint("      J4", {-3, 5, 0});
  const std::int32_t other = Member("     B14", j1, j4, {{4, 5.8f, "      P1", "    S355"}}, {2, 0});
  SetInts("MEM.CHO", other, {chord, -1});
  SetInts("MEM.CHO", brace, {chord, -1});
  std::string jdf = "GEOMETRYGEOMETRY";
  const kolvanter::dbx::Fld f = kolvanter::dbx::Resolve("MEM.JDF");
  std::int32_t n = 2, nchr = 8;
  for (std::int32_t m : {brace, other}) ds::DSCA01(ds::JPUT, f.tab, m, f.fld, ds::DsTexts{jdf, 8}, n, n, nchr);
  std::vector<float> jgp(14, 0.0f);
  jgp[0] = 0.05f;
  jgp[1] = 0.01f;
  jgp[5] = 2.0f;
  const kolvanter::dbx::Fld g = kolvanter::dbx::Resolve("MEM.JGP");
  n = 14;
  ds::DSRA01(ds::JPUT, g.tab, brace, g.fld, jgp, 14, n);
  prints::JointMemberData d;
  prints::JPDMEM(j1, brace, 0.2f, "ALL", 5.0f, d);
  EXPECT_EQ(d.role.trimmed(), "BRACE");
  ASSERT_EQ(d.ntyp, 1);
  EXPECT_EQ(d.types[0].trimmed(), "K");
  EXPECT_FLOAT_EQ(d.shares[0], 100.0f);
  // The computed gap lies below the minimum of 5: the minimum replaces it
  // and the overlap data are cleared.
  EXPECT_FLOAT_EQ(d.gap[0], 5.0f);
  for (std::size_t k : {1u, 2u, 3u, 4u, 6u}) EXPECT_FLOAT_EQ(d.gap[k], 0.0f) << k;
  EXPECT_FLOAT_EQ(d.gap[5], 2.0f);
  EXPECT_EQ(d.overlap, 0);
}

TEST(JointMemberGap, MinimumGapRules) {
  // A brace of diameter 1.4 at 0.9 radians to its chord.
  constexpr float kTheta = 0.9f, kDiameter = 1.4f;
  const struct {
    std::string_view control;
    float minGap, gap, l1, l2, weld;
    int overlap;
  } cases[] = {
      // A prescribed overlap m = -0.5 over a gap of -0.8: sin 0.9 =
      // 0.7833269, x = arccos(-2 m sin / 1.4 - 1) = arccos(-0.4404808) =
      // 2.0269305, L1 = 1.4 (1 / 0.7833269 + 1) / 2 x = 3.2301657, L2 =
      // 0.2 m / g = 0.125.
      {"ALL", -0.5f, -0.8f, 3.2301657f, 0.125f, 0.01f, 1},
      // A positive minimum above the gap replaces it and clears the rest.
      {"ALL", 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0},
      // "GAP" raises a positive gap only.
      {"GAP", 0.1f, 0.05f, 0.3f, 0.2f, 0.01f, 0},
      {"GAP", 0.1f, 0.0f, 0.3f, 0.2f, 0.01f, 0},
      // A gap above the minimum stays.
      {"ALL", 0.1f, 0.2f, 0.3f, 0.2f, 0.01f, 0},
  };
  for (const auto& c : cases) {
    std::vector<float> gap = {c.gap, 0.01f, 0.3f, 0.5f, 0.2f, 2.0f, 1.0f};
    std::int32_t overlap = 0;
    jpd::MinimumGap(gap, c.control, c.minGap, kTheta, kDiameter, overlap);
    const float expectGap = (c.control == "ALL" && c.minGap > c.gap) ||
                                    (c.control == "GAP" && c.gap > 0.0f && c.gap < c.minGap)
                                ? c.minGap
                                : c.gap;
    EXPECT_FLOAT_EQ(gap[0], expectGap) << c.control << " " << c.gap;
    EXPECT_NEAR(gap[2], c.l1, 1e-6f) << c.control << " " << c.gap;
    EXPECT_NEAR(gap[4], c.l2, 1e-6f) << c.control << " " << c.gap;
    EXPECT_FLOAT_EQ(gap[1], c.weld) << c.control << " " << c.gap;
    EXPECT_EQ(overlap, c.overlap) << c.control << " " << c.gap;
  }
}

TEST(JointMemberGap, KConnections) {
  const struct {
    std::vector<std::string> types;
    std::vector<float> shares;
    bool k, ktt;
  } cases[] = {
      {{"K"}, {0.4f}, false, false},  // 0.4 percent is no K connection
      {{"K", "T"}, {60.0f, 40.0f}, true, false},
      {{"T", "KTK"}, {50.0f, 50.0f}, true, false},
      {{"KTT"}, {0.6f}, true, true},
      {{"X", "T"}, {50.0f, 50.0f}, false, false},
  };
  for (const auto& c : cases) {
    bool ktt = false;
    EXPECT_EQ(jpd::KConnection(c.types, c.shares, ktt), c.k) << c.types[0];
    EXPECT_EQ(ktt, c.ktt) << c.types[0];
  }
}

}  // namespace
}  // namespace printstest
