// The SCFs at the hot spots of a member's positions: mirror maps, global
// SCFs, local records with their mirroring, the merge of the two sides of
// one weld, and the positions that get no SCFs.
#include "kolvanter/src/access/access.h"
#include "scf/kuang.h"
#include "scf/hotspot.h"
#include "scf/scgrp.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

using kolvanter::access::MIRMAP;

TEST_F(FatigueTest, MirrorMapsOfTheSymmetryOptions) {
  struct Case {
    const char* sectyp;
    const char* option;
    int n;
    std::vector<std::pair<int, int>> expected;  // (hot spot, source)
  };
  const Case cases[] = {
      {"GPIPE", "SYMMETRIC", 24, {{8, 6}, {13, 1}, {14, 24}, {18, 20}, {1, 0}, {7, 0}, {19, 0}, {24, 0}}},
      {"GPIPE", "CROWN-SADDLE", 24, {{14, 2}, {18, 6}, {19, 7}, {24, 2}, {8, 6}, {1, 0}, {7, 0}}},
      {"GPIPE", "BI-SYMMETRIC", 24, {{14, 2}, {24, 2}}},
      {"GBOX", "UNIFORM", 1, {{1, 0}}},
      {"GBOX", "MAXIMUM", 4, {{1, 0}, {2, 1}, {4, 1}}},
      {"GPIPE", "NON-SYMMETRIC", 24, {{2, 0}, {24, 0}}},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 24> map;
    map.fill(-5);
    std::int32_t st = 0;
    MIRMAP(c.sectyp, c.option, c.n, map, st);
    EXPECT_EQ(st, 0) << c.option;
    for (auto [h, s] : c.expected) EXPECT_EQ(map[static_cast<std::size_t>(h - 1)], s) << c.option << " " << h;
  }
  // UNIFORM with one hot spot writes that one entry only.
  std::array<std::int32_t, 24> one;
  one.fill(-5);
  std::int32_t st = 0;
  MIRMAP("GPIPE", "UNIFORM", 1, one, st);
  EXPECT_EQ(one[0], 0);
  EXPECT_EQ(one[1], -5);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(FatigueTest, MirrorMapRefusals) {
  std::array<std::int32_t, 24> map{};
  std::int32_t st = 0;
  MIRMAP("GBOX", "SYMMETRIC", 24, map, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(Level("Cannot mirror SYMMETRIC         for GBOX     section"), 2);
  Lines();
  st = 0;
  MIRMAP("GPIPE", "                ", 24, map, st);
  EXPECT_EQ(st, -1);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Cannot mirror                   (unknown option)");
  for (std::int32_t v : map) EXPECT_EQ(v, 0);
}

TEST_F(FatigueTest, GlobalScfsWithoutRecords) {
  const std::int32_t m = Tube10("      M1");
  Positions(m, {0.0f, 0.0f, 0.5f}, {"CHORD-SIDE", "BRACE-SIDE", "Midpoint"}, {"D", "D", "D"}, {-1, -1, -1});
  FatArrays a;
  ASSERT_EQ(Scfs(m, a, 100), 0);
  for (int p = 1; p <= 3; ++p) {
    for (int h = 1; h <= 24; ++h) {
      EXPECT_FLOAT_EQ(a.Scf(1, h, p), 2.5f);
      EXPECT_FLOAT_EQ(a.Scf(5, h, p), 2.0f);
      EXPECT_FLOAT_EQ(a.Scf(6, h, p), 1.5f);
      for (int c : {2, 3, 4}) EXPECT_EQ(a.Scf(c, h, p), 0.0f);
    }
    EXPECT_EQ(a.Text(a.rule, 16, p), "GLOBAL");
    EXPECT_EQ(a.Text(a.symmetry, 16, p), "UNIFORM");
    EXPECT_EQ(a.Text(a.jointType, 7, p), "");
    EXPECT_FLOAT_EQ(a.reduction[static_cast<std::size_t>(p - 1)], 1.0f);
  }
  // The two sides at the member end share no record and no part damage.
  EXPECT_EQ(a.Text(a.posText, 16, 1), "BOTH-SIDES");
  EXPECT_EQ(a.Text(a.posText, 16, 2), "BOTH-SIDES");
  EXPECT_EQ(a.Text(a.posText, 16, 3), "Midpoint");
  // The tube's own wall at the midpoint: no joint there.
  EXPECT_FLOAT_EQ(a.jointPar[fat::JparAt(5, 3)], 1.0f);
  EXPECT_FLOAT_EQ(a.jointPar[fat::JparAt(6, 3)], 0.05f);
  EXPECT_FLOAT_EQ(a.snThickness[2], 0.05f);
  EXPECT_EQ(Level("Brace       M1 at Midpoint. Neutral coordinate 0.5"), 0);
}

TEST_F(FatigueTest, LocalCrownSaddleRecordIsDerivedAndMirrored) {
  const std::int32_t m = Tube10("      M1");
  // Hot spots 1 (saddle) and 7 (crown), components 1, 5 and 6.
  const std::int32_t r = ScfRecord("GPIPE", "LOCAL", "CROWN-SADDLE", {1, 7}, {1, 5, 6}, {3.0f, 2.2f, 1.8f, 5.0f, 2.6f, 1.4f});
  Positions(m, {0.5f}, {"Midpoint"}, {"D"}, {r});
  FatArrays a;
  ASSERT_EQ(Scfs(m, a, 100), 0);
  EXPECT_FLOAT_EQ(a.Scf(1, 4, 1), (3.0f + 5.0f) / 2.0f);
  EXPECT_FLOAT_EQ(a.Scf(5, 4, 1), 2.6f);  // in-plane of the crown
  EXPECT_FLOAT_EQ(a.Scf(6, 4, 1), 1.8f);  // out-of-plane of the saddle
  // Mirrored: 13 takes 1, 19 takes 7, 10 takes 4, 22 takes 4.
  for (int c : {1, 5, 6}) {
    EXPECT_EQ(a.Scf(c, 13, 1), a.Scf(c, 1, 1)) << c;
    EXPECT_EQ(a.Scf(c, 19, 1), a.Scf(c, 7, 1)) << c;
    EXPECT_EQ(a.Scf(c, 10, 1), a.Scf(c, 4, 1)) << c;
    EXPECT_EQ(a.Scf(c, 22, 1), a.Scf(c, 4, 1)) << c;
  }
  EXPECT_EQ(a.Scf(2, 1, 1), 0.0f);
  EXPECT_EQ(a.Text(a.rule, 16, 1), "LOCAL");
  EXPECT_EQ(a.Text(a.symmetry, 16, 1), "CROWN-SADDLE");
}

TEST_F(FatigueTest, ShortRecordFillsZerosAndTellsSo) {
  const std::int32_t m = Tube10("      M1");
  const std::int32_t r = ScfRecord("GPIPE", "LOCAL", "NON-SYMMETRIC", {1, 2}, {1, 5}, {4.0f, 3.0f, 2.0f});
  Positions(m, {0.5f}, {"Midpoint"}, {"D"}, {r});
  FatArrays a;
  ASSERT_EQ(Scfs(m, a, 0), 0);
  EXPECT_FLOAT_EQ(a.Scf(1, 1, 1), 4.0f);
  EXPECT_FLOAT_EQ(a.Scf(5, 1, 1), 3.0f);
  EXPECT_FLOAT_EQ(a.Scf(1, 2, 1), 2.0f);
  EXPECT_EQ(a.Scf(5, 2, 1), 0.0f);
  EXPECT_EQ(Level("SCF specification of member       M1 holds 3 of 4 values. The missing"), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SCF specification of member       M1 holds 3 of 4 values. The missing",
                                               "values are set to 0.0"}));
}

TEST_F(FatigueTest, RecordOnOneSideOnlyDropsTheOtherSide) {
  const std::int32_t m = Tube10("      M1");
  const std::int32_t r = ScfRecord("GPIPE", "LOCAL", "UNIFORM", {1}, {1}, {3.5f});
  Positions(m, {1.0f, 1.0f, 0.0f, 0.0f}, {"CHORD-SIDE", "BRACE-SIDE", "CHORD-SIDE", "BRACE-SIDE"},
            {"D", "D", "D", "D"}, {-1, r, r, -1});
  FatArrays a;
  ASSERT_EQ(Scfs(m, a, 0), 0);
  EXPECT_EQ(a.Text(a.posText, 16, 1), "$NONE");
  EXPECT_EQ(a.Text(a.posText, 16, 2), "BRACE-SIDE");
  EXPECT_EQ(a.Text(a.posText, 16, 3), "CHORD-SIDE");
  EXPECT_EQ(a.Text(a.posText, 16, 4), "$NONE");
  EXPECT_FLOAT_EQ(a.Scf(1, 24, 2), 3.5f);
}

TEST_F(FatigueTest, DifferentPartDamagesKeepBothSides) {
  const std::int32_t m = Tube10("      M1");
  Positions(m, {0.0f, 0.0f}, {"CHORD-SIDE", "BRACE-SIDE"}, {"D", "D"}, {-1, -1});
  FatArrays a;
  a.partDamage[fat::HotAt(3, 1)] = 0.1f;
  a.partDamage[fat::HotAt(3, 2)] = 0.2f;
  ASSERT_EQ(Scfs(m, a, 0), 0);
  EXPECT_EQ(a.Text(a.posText, 16, 1), "CHORD-SIDE");
  EXPECT_EQ(a.Text(a.posText, 16, 2), "BRACE-SIDE");
}

TEST_F(FatigueTest, ParametricRuleOnAMemberThatIsNoBrace) {
  const std::int32_t m = Tube10("      M1");
  const std::int32_t r = ScfRecord("GPIPE", "EFTHYMIOU", "CROWN-SADDLE", {}, {}, {});
  Positions(m, {0.0f, 0.5f}, {"CHORD-SIDE", "Midpoint"}, {"D", "D"}, {r, -1});
  FatArrays a;
  // A refusal: the position has no SCFs and no result, the call goes on.
  ASSERT_EQ(Scfs(m, a, 0), 0);
  EXPECT_EQ(Level("Cannot compute parametric SCFs since member is not a BRACE"), 2);
  for (int h = 1; h <= 24; ++h) EXPECT_EQ(a.Scf(1, h, 1), 0.0f);
  EXPECT_EQ(a.Text(a.posText, 16, 1), "$NONE");
  EXPECT_EQ(a.Text(a.rule, 16, 1), "");  // outputs unwritten
  EXPECT_FLOAT_EQ(a.Scf(1, 5, 2), 2.5f);
}

TEST_F(FatigueTest, MirrorFailureIsReturnedAfterTheLastPosition) {
  const std::int32_t m = Tube10("      M1");
  const std::int32_t bad = ScfRecord("GPIPE", "GLOBAL", "SIDEWAYS", {}, {}, {});
  Positions(m, {0.3f, 0.6f}, {"Neutral", "Neutral"}, {"D", "D"}, {bad, -1});
  FatArrays a;
  EXPECT_EQ(Scfs(m, a, 0), -1);
  EXPECT_EQ(a.Scf(1, 1, 1), 0.0f);
  EXPECT_EQ(a.Text(a.posText, 16, 1), "$NONE");
  // The position after the failure still gets its global SCFs.
  EXPECT_FLOAT_EQ(a.Scf(1, 1, 2), 2.5f);
  EXPECT_EQ(a.Text(a.rule, 16, 2), "GLOBAL");
}

TEST_F(FatigueTest, SinglePositionLeavesTheOthers) {
  const std::int32_t m = Tube10("      M1");
  Positions(m, {0.2f, 0.5f, 0.8f}, {"A", "B", "C"}, {"D", "D", "D"}, {-1, -1, -1});
  FatArrays a;
  ASSERT_EQ(Scfs(m, a, 102), 0);
  EXPECT_EQ(a.Scf(1, 1, 1), -9.0f);
  EXPECT_FLOAT_EQ(a.Scf(1, 1, 2), 2.5f);
  EXPECT_EQ(a.Scf(1, 1, 3), -9.0f);
  EXPECT_EQ(a.Text(a.rule, 16, 1), "");
}

TEST_F(FatigueTest, SectionTypeOfTheRecordDiffers) {
  const std::int32_t m = Tube10("      M1");
  const std::int32_t r = ScfRecord("GBOX", "GLOBAL", "UNIFORM", {}, {}, {});
  Positions(m, {0.5f}, {"Midpoint"}, {"D"}, {r});
  FatArrays a;
  ASSERT_EQ(Scfs(m, a, 0), 0);
  EXPECT_EQ(Level("Member       M1 has section type GPIPE while SCF specification has been"), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Member       M1 has section type GPIPE while SCF specification has been",
                                               "created for section type GBOX"}));
  EXPECT_FLOAT_EQ(a.Scf(6, 24, 1), 1.5f);
}

}  // namespace
}  // namespace fattest

namespace fattest {
namespace {

// A brace B1 from J101 to J103 on the chord C1 from J101 to J102: 7 long
// along (0.8, 0.6, 0), at arccos 0.8 = 0.6435011 radians to the chord (an
// angle whose sine and cosine differ).
class BraceEnd : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    Tube("      P2", 2.0f, 0.08f);
    chord = Member("      C1", j1, j2, {{1, 10, "      P2", "    S355"}}, {1, 1});
    const std::int32_t j3 = Joint("    J103", {5.6f, 4.2f, 0});
    brace = Member("      B1", j1, j3, {{2, 7.0f, "      P1", "    S355"}}, {2, 0});
    SetInts("MEM.CHO", brace, {chord, -1});
    SetInts("JNT.CHO", j1, {chord, -1});
    std::string jdf = strlib::Padded("GEOMETRY", 8) + strlib::Padded("GEOMETRY", 8);
    const dbx::Fld f = dbx::Resolve("MEM.JDF");
    std::int32_t n = 2, nc = 8;
    ds::DSCA01(ds::JPUT, f.tab, brace, f.fld, ds::DsTexts{jdf, 8}, 2, n, nc);
    ChordLengths({-1.0f, -1.0f});  // none given
    Lines();
  }
  void ChordLengths(std::array<float, 2> cle) {
    const dbx::Fld f = dbx::Resolve("MEM.CLE");
    std::int32_t n = 2;
    ds::DSRA01(ds::JPUT, f.tab, brace, f.fld, cle, 2, n);
  }
  std::int32_t chord = 0, brace = 0;
};

TEST_F(BraceEnd, JointDataAndTheKuangRule) {
  const std::int32_t kuang = ScfRecord("GPIPE", "KUANG", "CROWN-SADDLE", {}, {}, {});
  const std::int32_t local = ScfRecord("GPIPE", "LOCAL", "UNIFORM", {1}, {1}, {3.0f});
  Positions(brace, {0.0f, 0.0f}, {"CHORD-SIDE", "BRACE-SIDE"}, {"D", "D"}, {kuang, local});
  FatArrays a;
  EXPECT_EQ(Scfs(brace, a, 100), 0);
  EXPECT_EQ(Level("Brace       B1 at position BRACE-SIDE in joint     J101"), 0);
  // The chord side of the T/Y joint: the Kuang equations with the call's
  // minima, the same at the saddle, the mean and the crown.
  EXPECT_EQ(a.Text(a.posText, 16, 1), "CHORD-SIDE");
  std::array<float, 18> geo{};
  for (int j = 1; j <= 18; ++j) geo[static_cast<std::size_t>(j - 1)] = a.jointPar[fat::JparAt(j, 1)];
  float sx = 0, sy = 0, sz = 0;
  scf::SCTYJ(0, scf::Geometry(geo), 1, 1, 1, false, false, sx, sy, sz);
  ASSERT_GT(sx, 1.0f);
  for (int h : {1, 4, 7}) {
    EXPECT_FLOAT_EQ(a.Scf(1, h, 1), sx) << h;
    EXPECT_FLOAT_EQ(a.Scf(5, h, 1), sy) << h;
    EXPECT_FLOAT_EQ(a.Scf(6, h, 1), sz) << h;
  }
  // The brace side: the joint of one brace on its chord.
  EXPECT_EQ(a.Text(a.posText, 16, 2), "BRACE-SIDE");
  EXPECT_EQ(a.Text(a.jointType, 7, 2), "YT");
  EXPECT_FLOAT_EQ(a.Scf(1, 13, 2), 3.0f);
  const auto jp = [&](int j) { return a.jointPar[fat::JparAt(j, 2)]; };
  EXPECT_FLOAT_EQ(jp(1), 2.0f);    // chord diameter
  EXPECT_FLOAT_EQ(jp(2), 0.08f);   // chord wall
  EXPECT_FLOAT_EQ(jp(3), 10.0f);   // chord length, no aligned chord
  EXPECT_FLOAT_EQ(jp(4), 1.0f);
  EXPECT_FLOAT_EQ(jp(5), 1.0f);    // the brace in slot A
  EXPECT_FLOAT_EQ(jp(6), 0.05f);
  EXPECT_NEAR(jp(7), 0.6435011f, 1e-5f);  // arccos 0.8 to the chord
  EXPECT_FLOAT_EQ(a.snThickness[1], 0.05f);   // the brace side keeps the brace wall
}

TEST_F(BraceEnd, InterpolationRecordsOfAManualJoint) {
  std::string jdf = strlib::Padded("MANUAL", 8) + strlib::Padded("GEOMETRY", 8);
  const dbx::Fld f = dbx::Resolve("MEM.JDF");
  std::int32_t n = 2, nc = 8;
  ds::DSCA01(ds::JPUT, f.tab, brace, f.fld, ds::DsTexts{jdf, 8}, 2, n, nc);
  struct Case {
    std::vector<float> shares;
    bool record;
    const char* jointType;
    const char* message;
    int level;
  };
  // One brace on its chord: no far brace, no second or third near brace.
  const Case cases[] = {
      {{50, 50, 0, 0, 0}, true, "YT", "Illegal joint type interpolation given, YT used", 2},
      {{100, 0, 0, 0, 0}, true, "YT", "INTERPOLATE option not supported, YT used", 1},
      {{100, 0, 0, 0, 0}, false, "ITP", nullptr, 0},
  };
  for (const Case& c : cases) {
    const dbx::Fld typ = dbx::Resolve("JTP.TYP"), per = dbx::Resolve("JTP.PER");
    const std::int32_t sizes[] = {5, 5}, fields[] = {typ.fld, per.fld};
    std::int32_t jtp = -1, st = 0;
    ds::DSRECV(typ.tab, 2, sizes, fields, jtp, st);
    ASSERT_EQ(st, 0);
    std::string types = "YT X  K  KTTKTK";
    std::vector<float> shares = c.shares;
    n = 5;
    nc = 3;
    ds::DSCA01(ds::JPUT, typ.tab, jtp, typ.fld, ds::DsTexts{types, 3}, 5, n, nc);
    n = 5;
    ds::DSRA01(ds::JPUT, per.tab, jtp, per.fld, shares, 5, n);
    SetInts("MEM.JTP", brace, {jtp, -1});
    const std::int32_t r = c.record ? ScfRecord("GPIPE", "LOCAL", "UNIFORM", {1}, {1}, {2.0f}) : -1;
    Positions(brace, {0.0f}, {"BRACE-SIDE"}, {"D"}, {r});
    FatArrays a;
    ASSERT_EQ(Scfs(brace, a, 0), 0);
    EXPECT_EQ(a.Text(a.jointType, 7, 1), c.jointType) << c.shares[0];
    if (c.message) {
      EXPECT_EQ(Level(c.message), c.level) << c.message;
    }
    Lines();
  }
}

TEST_F(BraceEnd, EfthymiouThroughTheScfStep) {
  // Brace B1 (d 1.0, t 0.05) at arccos 0.8 on C1 (D 2.0, T 0.08): beta 0.5,
  // gamma 12.5, tau 0.625; a chord length of 20 given for the brace end
  // (alpha 20) and the chord's larger effective-length factor 0.7 as C.
  ChordLengths({20.0f, -1.0f});
  std::array<float, 11> rbk{};
  rbk[3] = 0.7f;
  rbk[4] = 0.6f;
  const dbx::Fld f = dbx::Resolve("MEM.RBK");
  std::int32_t n = 11;
  ds::DSRA01(ds::JPUT, f.tab, chord, f.fld, rbk, 11, n);
  const std::int32_t eft = ScfRecord("GPIPE", "EFTHYMIOU", "CROWN-SADDLE", {}, {}, {});
  Positions(brace, {0.0f, 0.0f}, {"CHORD-SIDE", "BRACE-SIDE"}, {"D", "D"}, {eft, eft});
  FatArrays a;
  ASSERT_EQ(Scfs(brace, a, 100), 0);
  EXPECT_FLOAT_EQ(a.jointPar[fat::JparAt(3, 1)], 20.0f);
  EXPECT_FLOAT_EQ(a.jointPar[fat::JparAt(4, 1)], 0.7f);
  scf::HotSpots h;
  const float th = 0.6435011f;
  scf::SCGTYA(0.5f, 12.5f, 0.625f, th, 20, 0.7f, false, h.chAxSa, h.chAxCr, h.brAxSa, h.brAxCr);
  scf::SCGTYI(0.5f, 12.5f, 0.625f, th, h.chIpbCr, h.brIpbCr);
  scf::SCGTYO(0.5f, 12.5f, 0.625f, th, 20, false, h.chOpbSa, h.brOpbSa);
  struct Side {
    int p;
    float saddle, crown, ipb, opb;
  };
  // The call's minima are 1.0, which none of them reaches.
  for (const Side& s : {Side{1, h.chAxSa, h.chAxCr, h.chIpbCr, h.chOpbSa},
                        Side{2, h.brAxSa, h.brAxCr, h.brIpbCr, h.brOpbSa}}) {
    SCOPED_TRACE(s.p);
    ASSERT_GT(std::min({s.saddle, s.crown, s.ipb, s.opb}), 1.0f);
    EXPECT_NEAR(a.Scf(1, 1, s.p), s.saddle, 1e-4f * s.saddle);
    EXPECT_NEAR(a.Scf(1, 7, s.p), s.crown, 1e-4f * s.crown);
    EXPECT_NEAR(a.Scf(1, 4, s.p), (s.saddle + s.crown) / 2, 1e-4f * s.saddle);
    for (int hs : {1, 4, 7}) {
      EXPECT_NEAR(a.Scf(5, hs, s.p), s.ipb, 1e-4f * s.ipb) << hs;
      EXPECT_NEAR(a.Scf(6, hs, s.p), s.opb, 1e-4f * s.opb) << hs;
    }
  }
}

TEST_F(BraceEnd, ChordSideTakesTheChordWall) {
  Positions(brace, {0.0f, 0.0f}, {"CHORD-SIDE", "BRACE-SIDE"}, {"D", "D"}, {-1, -1});
  FatArrays a;
  ASSERT_EQ(Scfs(brace, a, 0), 0);
  EXPECT_FLOAT_EQ(a.snThickness[0], 0.08f);
  EXPECT_FLOAT_EQ(a.snThickness[1], 0.05f);
  EXPECT_EQ(a.Text(a.posText, 16, 1), "BOTH-SIDES");
  EXPECT_FLOAT_EQ(a.jointPar[fat::JparAt(3, 1)], 10.0f);
  // A chord length the user gave for the brace end replaces the chord's.
  ChordLengths({12.5f, -1.0f});
  ASSERT_EQ(Scfs(brace, a, 0), 0);
  EXPECT_FLOAT_EQ(a.jointPar[fat::JparAt(3, 1)], 12.5f);
}

}  // namespace
}  // namespace fattest

namespace fattest {
namespace {

// Two braces on one side of the chord C1 at J101: B1 at 45 degrees towards
// J102 and B2 at 135 degrees, given a gap of 0.1 and an overlap of 0.05.
class KJoint : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    Tube("      P2", 2.0f, 0.08f);
    Tube("      P3", 0.8f, 0.04f);
    chord = Member("      C1", j1, j2, {{1, 10, "      P2", "    S355"}}, {1, 1});
    b1 = Member("      B1", j1, Joint("    J103", {5, 5, 0}), {{2, 7.0710678f, "      P1", "    S355"}}, {2, 0});
    b2 = Member("      B2", j1, Joint("    J104", {-5, 5, 0}), {{3, 7.0710678f, "      P3", "    S355"}}, {2, 0});
    SetInts("JNT.CHO", j1, {chord, -1});
    for (std::int32_t b : {b1, b2}) OnChord(b);
    Gap(b1, {0.1f, 0, 0, 0, 0, 1, 0});
    Gap(b2, {-0.05f, 0.01f, 0.3f, 2.5f, 0.07f, 1, 0.5f});
    Lines();
  }
  // Brace B on the chord, its joints defined by their geometry, no chord
  // length given.
  void OnChord(std::int32_t b) {
    SetInts("MEM.CHO", b, {chord, -1});
    std::string jdf = strlib::Padded("GEOMETRY", 8) + strlib::Padded("GEOMETRY", 8);
    const dbx::Fld f = dbx::Resolve("MEM.JDF");
    std::int32_t n = 2, nc = 8;
    ds::DSCA01(ds::JPUT, f.tab, b, f.fld, ds::DsTexts{jdf, 8}, 2, n, nc);
    std::array<float, 2> cle = {-1.0f, -1.0f};
    const dbx::Fld c = dbx::Resolve("MEM.CLE");
    n = 2;
    ds::DSRA01(ds::JPUT, c.tab, b, c.fld, cle, 2, n);
  }
  static void Gap(std::int32_t b, std::array<float, 7> end1) {
    std::array<float, 14> g{};
    std::copy(end1.begin(), end1.end(), g.begin());
    const dbx::Fld f = dbx::Resolve("MEM.JGP");
    std::int32_t n = 14;
    ds::DSRA01(ds::JPUT, f.tab, b, f.fld, g, 14, n);
  }
  std::int32_t chord = 0, b1 = 0, b2 = 0;
};

TEST_F(KJoint, SlotsAndGapsOfEachBrace) {
  struct Case {
    std::int32_t* brace;
    float dA, tA, dB, tB, gapA, gapB;
  };
  // Slot A the brace at hand, slot B the other; the overlap as a negative gap.
  const Case cases[] = {{&b1, 1.0f, 0.05f, 0.8f, 0.04f, 0.1f, -0.05f},
                        {&b2, 0.8f, 0.04f, 1.0f, 0.05f, -0.05f, 0.1f}};
  for (const Case& c : cases) {
    Positions(*c.brace, {0.0f}, {"BRACE-SIDE"}, {"D"}, {ScfRecord("GPIPE", "LOCAL", "UNIFORM", {1}, {1}, {2.0f})});
    FatArrays a;
    ASSERT_EQ(Scfs(*c.brace, a, 0), 0);
    const auto jp = [&](int j) { return a.jointPar[fat::JparAt(j, 1)]; };
    EXPECT_EQ(a.Text(a.jointType, 7, 1), "K");
    EXPECT_FLOAT_EQ(jp(5), c.dA);
    EXPECT_FLOAT_EQ(jp(6), c.tA);
    EXPECT_FLOAT_EQ(jp(8), c.dB);
    EXPECT_FLOAT_EQ(jp(9), c.tB);
    EXPECT_NEAR(jp(7), 3.1415927f / 4, 1e-5f);
    EXPECT_NEAR(jp(10), 3.1415927f / 4, 1e-5f);
    EXPECT_FLOAT_EQ(jp(14), c.gapA);
    EXPECT_FLOAT_EQ(jp(15), c.gapB);
  }
}

TEST_F(KJoint, AutomaticGapUnderTheGapControls) {
  // Automatic gaps: the gap between the braces from the joint geometry.
  Gap(b1, {0, 0, 0, 0, 0, 2, 0});
  Gap(b2, {0, 0, 0, 0, 0, 2, 0});
  std::array<float, 14> geo{};
  std::int32_t st = 0;
  kolvanter::access::BRCGEO(b1, b2, chord, j1, geo, st);
  ASSERT_GE(st, 0);
  const float g = geo[0];
  ASSERT_GT(g, 0.5f);  // the braces' toes apart on the chord
  Lines();
  struct Case {
    const char* control;
    float minimum, expected;
  };
  const Case cases[] = {{"ALL ", 50.0f, 50.0f}, {"GAP ", 50.0f, 50.0f}, {"NONE", 50.0f, g}, {"ALL ", 0.5f, g}};
  for (const Case& c : cases) {
    Positions(b1, {0.0f}, {"BRACE-SIDE"}, {"D"}, {ScfRecord("GPIPE", "LOCAL", "UNIFORM", {1}, {1}, {2.0f})});
    FatArrays a;
    ASSERT_EQ(Scfs(b1, a, 0, {2.5f, 2.0f, 1.5f}, c.control, c.minimum), 0);
    EXPECT_FLOAT_EQ(a.jointPar[fat::JparAt(14, 1)], c.expected) << c.control;
    EXPECT_FLOAT_EQ(a.jointPar[fat::JparAt(15, 1)], c.expected) << c.control;
  }
}

// Three braces on one side of the chord at J101: B1 at 45 degrees, B2
// square to the chord and B3 at 135 degrees, of diameters 1.0, 0.8 and
// 0.6, with the given gaps 0.1, 0.2 and 0.3.
class KtJoint : public KJoint {
 protected:
  void SetUp() override {
    KJoint::SetUp();
    Tube("      P4", 0.6f, 0.03f);
    b3 = Member("      B3", j1, Joint("    J105", {-5, 5, 0}), {{4, 7.0710678f, "      P4", "    S355"}}, {2, 0});
    // B2 square to the chord.
    const std::int32_t top = Joint("    J106", {0, 5, 0});
    SetInts("MEM.JNT", b2, {j1, top});
    OnChord(b3);
    Gap(b1, {0.1f, 0, 0, 0, 0, 1, 0});
    Gap(b2, {0.2f, 0, 0, 0, 0, 1, 0});
    Gap(b3, {0.3f, 0, 0, 0, 0, 1, 0});
    Lines();
  }
  // The joint parameters of a brace-side position at B's end at J101.
  std::vector<float> Params(std::int32_t b, std::string& type) {
    Positions(b, {0.0f}, {"BRACE-SIDE"}, {"D"}, {ScfRecord("GPIPE", "LOCAL", "UNIFORM", {1}, {1}, {2.0f})});
    FatArrays a;
    EXPECT_EQ(Scfs(b, a, 0), 0);
    type = a.Text(a.jointType, 7, 1);
    return std::vector<float>(a.jointPar.begin(), a.jointPar.begin() + 18);
  }
  std::int32_t b3 = 0;
};

TEST_F(KtJoint, SlotsOfTheThreeBraces) {
  std::string type;
  // B1: not steeper than both others, a KTK joint; slot B the steeper of
  // the other two (B2), slot C the third.
  std::vector<float> jp = Params(b1, type);
  EXPECT_EQ(type, "KTK");
  EXPECT_FLOAT_EQ(jp[4], 1.0f);
  EXPECT_FLOAT_EQ(jp[7], 0.8f);
  EXPECT_FLOAT_EQ(jp[10], 0.6f);
  EXPECT_NEAR(jp[9], 3.1415927f / 2, 1e-5f);
  EXPECT_FLOAT_EQ(jp[13], 0.1f);
  EXPECT_FLOAT_EQ(jp[14], 0.2f);
  EXPECT_FLOAT_EQ(jp[15], 0.2f);
  EXPECT_FLOAT_EQ(jp[16], 0.3f);
  // B2: steeper than both others, a KTT joint; the brace at hand moves to
  // slot B.
  jp = Params(b2, type);
  EXPECT_EQ(type, "KTT");
  EXPECT_FLOAT_EQ(jp[7], 0.8f);
  EXPECT_NEAR(jp[9], 3.1415927f / 2, 1e-5f);
  EXPECT_FLOAT_EQ(jp[14], 0.2f);
  EXPECT_FLOAT_EQ(jp[15], 0.2f);
  // Slots A and C hold the other two, each with its own gap.
  const float gapOf = jp[4] == 1.0f ? 0.1f : 0.3f;
  EXPECT_TRUE(jp[4] == 1.0f || jp[4] == 0.6f) << jp[4];
  EXPECT_FLOAT_EQ(jp[10], jp[4] == 1.0f ? 0.6f : 1.0f);
  EXPECT_FLOAT_EQ(jp[13], gapOf);
  EXPECT_FLOAT_EQ(jp[16], gapOf == 0.1f ? 0.3f : 0.1f);
}

}  // namespace
}  // namespace fattest
