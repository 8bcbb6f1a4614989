// The parametric SCF rules called with argument vectors, against values
// worked out by hand from the equations (or from the equation groups and
// library routines, themselves checked by hand): EFTHYMIOU with its
// passes, rings, gap pairs and influence functions, LLOYDS with its
// library and negative-gap paths, and KUANG/WORDSWORTH with the Marshall
// reduction.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/fatigue/scfinf.h"
#include "kolvanter/src/fatigue/scfrules.h"
#include "kolvanter/src/session/kvunit.h"
#include "scf/kuang.h"
#include "scf/scgrp.h"
#include "scf/tublib/tublib.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

constexpr float kRuleDeg = 3.1415927f / 180.0f;

::testing::AssertionResult RuleClose(float got, double want) {
  const double tol = std::max(1e-4 * std::fabs(want), 6e-5);
  if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " differs from " << want;
}

void ExpectSlots(const std::array<float, 8>& got, const std::array<double, 8>& want) {
  for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(RuleClose(got[i], want[i])) << "slot " << i + 1;
}

fat::JointTypes RuleTypes(std::initializer_list<std::pair<const char*, float>> list) {
  fat::JointTypes t;
  for (const auto& [name, share] : list) {
    auto& ty = t.type[static_cast<std::size_t>(t.count)];
    ty = {' ', ' ', ' '};
    for (std::size_t i = 0; name[i] && i < 3; ++i) ty[i] = name[i];
    t.share[static_cast<std::size_t>(t.count++)] = share;
  }
  return t;
}

// The joint of the T/Y checks: D 1000, T 25, L 10000 (alpha 20), C 0.7,
// brace A d 500, t 12.5 at 90 degrees: beta 0.5, gamma 20, tau 0.5.
std::array<float, 18> TyJoint() {
  std::array<float, 18> jp{};
  jp[0] = 1000, jp[1] = 25, jp[2] = 10000, jp[3] = 0.7f;
  jp[4] = 500, jp[5] = 12.5f, jp[6] = 90 * kRuleDeg;
  return jp;
}

// Its SCFs in result order: chord axial crown, axial saddle, IPB, OPB,
// brace axial crown, axial saddle, IPB, OPB.
constexpr std::array<double, 8> kTySet = {3.5147, 10.3455, 2.9050, 7.8437, 2.4530, 9.8673, 3.0356, 7.4618};

// The K joint of the library checks: both braces beta 0.5, tau 0.5 at 45
// degrees on gamma 20, gaps 50 (zeta 0.05), alpha 20, C 0.7.
std::array<float, 18> KJoint45() {
  std::array<float, 18> jp = TyJoint();
  jp[6] = jp[9] = 45 * kRuleDeg;
  jp[7] = 500, jp[8] = 12.5f;
  jp[13] = jp[14] = 50;
  return jp;
}

class ScfRules : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    kolvanter::checks::kvjbal = {};
    kolvanter::session::kvunit.ldmpon = 0;
    Limits(2);
  }
  void TearDown() override {
    kolvanter::checks::kvjbal = {};
    FatigueTest::TearDown();
  }
  static void Limits(std::int32_t v) { setlb::DACHIC("PARAM SCF LIMITS", v); }
  fat::RuleInput Input(const fat::JointTypes& t, const std::array<float, 18>& jp, float minimum = 1.0f) {
    fat::RuleInput in;
    in.types = &t;
    in.minimumScf.fill(minimum);
    in.jointPar = jp;
    return in;
  }
  std::array<float, 8> Eft(fat::RuleInput in, std::int32_t& st) {
    std::array<float, 8> r{};
    st = 0;
    fat::SCFEFT(in, r, st);
    return r;
  }
  std::array<float, 8> Llo(fat::RuleInput in, std::int32_t& st) {
    std::array<float, 8> r{};
    st = 0;
    fat::SCFLLO(in, r, st);
    return r;
  }
};

TEST_F(ScfRules, EfthymiouSingleTypeUnderEveryLimitSetting) {
  const auto yt = RuleTypes({{"YT", 100}});
  const auto jp = TyJoint();
  // Nothing is clamped, so every setting gives the same set.
  for (std::int32_t limits : {0, 1, 2}) {
    SCOPED_TRACE(limits);
    Limits(limits);
    std::int32_t st = -1;
    ExpectSlots(Eft(Input(yt, jp), st), kTySet);
    EXPECT_EQ(st, 0);
  }
  EXPECT_TRUE(Lines().empty());
  // The fixity is used within 0.5 ... 1.0: the crown SCFs of 0.5 and 1.0.
  struct Case {
    float c;
    double chordCrown, braceCrown;
  };
  for (const Case& c : {Case{0.3f, 3.0147, 2.2530}, Case{1.4f, 4.2647, 2.7530}}) {
    auto j = jp;
    j[3] = c.c;
    std::int32_t st = 0;
    const auto r = Eft(Input(yt, j), st);
    EXPECT_TRUE(RuleClose(r[0], c.chordCrown)) << c.c;
    EXPECT_TRUE(RuleClose(r[4], c.braceCrown)) << c.c;
  }
}

TEST_F(ScfRules, EfthymiouMixOfTypesRaisesEachSetFirst) {
  auto jp = TyJoint();
  jp[7] = 500, jp[8] = 12.5f, jp[9] = 90 * kRuleDeg;
  jp[13] = jp[14] = 50;
  // A minimum of 3.0 binds on some slots of each set.
  const auto yt = RuleTypes({{"YT", 100}}), k = RuleTypes({{"K", 100}}), mix = RuleTypes({{"YT", 60}, {"K", 40}});
  std::int32_t st = 0;
  const auto a = Eft(Input(yt, jp, 3.0f), st), b = Eft(Input(k, jp, 3.0f), st);
  EXPECT_FLOAT_EQ(a[2], 3.0f);  // the chord IPB 2.9050 raised
  EXPECT_FLOAT_EQ(a[4], 3.0f);  // the brace axial crown 2.4530 raised
  const auto m = Eft(Input(mix, jp, 3.0f), st);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(RuleClose(m[i], 0.6 * a[i] + 0.4 * b[i])) << i;
  // Shares that sum to nothing: the minima, with the message.
  const auto none = RuleTypes({{"YT", 0.0005f}, {"K", 0.0f}});
  auto in = Input(none, jp);
  in.minimumScf = {1, 2, 3, 4, 5, 6, 7, 8};
  Lines();
  const auto r = Eft(in, st);
  EXPECT_EQ(r, (std::array<float, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Level("Sum of JPER = 0.0, Minimum SCFs used"), 2);
}

TEST_F(ScfRules, UnknownJointTypeCountsWithItsMinima) {
  const auto t = RuleTypes({{"YT", 50}, {"ZZ", 50}});
  const auto jp = TyJoint();
  std::int32_t st = 0;
  const auto r = Eft(Input(t, jp, 2.0f), st);
  EXPECT_EQ(st, 13);
  EXPECT_EQ(Level("Unknown joint-type: ZZ"), 2);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(RuleClose(r[i], (std::max(kTySet[i], 2.0) + 2.0) / 2)) << i;
}

TEST_F(ScfRules, RingStiffenedBrace) {
  // One flat ring hw 200, tw 20 over 80 per cent of the footprint, no
  // clamping: the T/Y ratios multiply the set, then the saddle-crown
  // maximum gives chord axial max(2.9999, 3.7279) and brace axial
  // max(5.0228, 4.7254).
  setlb::DACHIC("RING STIFF EFF", 0);
  setlb::DACHIC("RNG STIFF PAR", 0);
  Limits(0);
  const auto yt = RuleTypes({{"YT", 100}});
  const auto jp = TyJoint();
  auto in = Input(yt, jp);
  in.rings = 1;
  in.ringValues[0] = 20;   // web thickness
  in.ringValues[1] = 200;  // web height
  in.braceFoot = -80;
  in.ringFlag = in.unstiffSaddle = in.saddleCrownMax = true;
  std::array<float, 8> r{};
  std::int32_t st = 0;
  fat::SCFEFT(in, r, st);
  ExpectSlots(r, {3.7279, 3.7279, 2.8216, 1.6986, 5.0228, 5.0228, 3.4151, 3.2708});
  EXPECT_TRUE(in.ringFlag);
  // Neglected rings: the unstiffened set, and the caller's flag cleared.
  setlb::DACHIC("RING STIFF EFF", 2);
  fat::SCFEFT(in, r, st);
  ExpectSlots(r, kTySet);
  EXPECT_FALSE(in.ringFlag);
  // The floors of a ring-stiffened brace: 1.5 for the chord slots and the
  // brace IPB, 2.5 for the other brace slots, unless a minimum is larger.
  fat::ScfMix mix;
  std::array<float, 8> minimum{};
  minimum.fill(1.0f);
  minimum[3] = 2.0f;
  fat::AddShare(mix, std::array<float, 8>{1, 1, 1, 1, 1, 1, 1, 1}, minimum, true, 100.0f);
  fat::MixResult(mix, minimum, r);
  EXPECT_EQ(r, (std::array<float, 8>{1.5f, 1.5f, 1.5f, 2.0f, 2.5f, 2.5f, 1.5f, 2.5f}));
}

TEST_F(ScfRules, TwoPassesKeepTheLargerOfEachSlot) {
  auto jp = TyJoint();
  jp[4] = 1050;  // beta 1.05
  const auto yt = RuleTypes({{"YT", 100}});
  std::int32_t st = 0;
  Limits(0);
  const auto actual = Eft(Input(yt, jp), st);
  auto clamped = jp;
  clamped[4] = 1000;
  const auto limit = Eft(Input(yt, clamped), st);
  Limits(2);
  auto in = Input(yt, jp);
  in.notes = true;
  Lines();
  const auto r = Eft(in, st);
  EXPECT_EQ(st, 2);
  bool differ = false;
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(r[i], std::max(actual[i], limit[i])) << i;
    differ = differ || actual[i] != limit[i];
  }
  EXPECT_TRUE(differ);
  EXPECT_EQ(Level("Maximum SCF of either limit or actual parameter value"), 1);
  // One pass with limits: no closing line.
  Limits(1);
  Lines();
  (void)Eft(in, st);
  EXPECT_EQ(Level("Maximum SCF of either limit or actual parameter value"), -1);
  // A violation not accepted ends the rule with the other line.
  in.goOn = false;
  Lines();
  (void)Eft(in, st);
  EXPECT_EQ(Level("SCFs may not be computed due to geometric violations"), 2);
}

TEST_F(ScfRules, CentralKtBraceTakesThePairOfTheLargerGap) {
  // D 1000, T 40: the gaps of the two pairs are close when they differ by
  // less than min(D/20, T) = 40.  A and C differ, so the pairs differ.
  std::array<float, 18> jp{};
  jp[0] = 1000, jp[1] = 40, jp[2] = 10000, jp[3] = 0.7f;
  jp[4] = 400, jp[5] = 20, jp[6] = 45 * kRuleDeg;   // A
  jp[7] = 500, jp[8] = 20, jp[9] = 90 * kRuleDeg;   // B, central
  jp[10] = 600, jp[11] = 20, jp[12] = 60 * kRuleDeg;  // C
  const auto ktt = RuleTypes({{"KTT", 100}});
  Limits(0);
  const float g = 12.5f, bB = 0.5f, tB = 0.5f;
  struct Case {
    float gAB, gBC;
    bool both;
  };
  for (const Case& c : {Case{50, 52, true}, Case{50, 150, false}}) {
    SCOPED_TRACE(c.gBC);
    jp[13] = jp[14] = c.gAB;
    jp[15] = jp[16] = c.gBC;
    scf::HotSpots a, cc;
    scf::SCGKJA(bB, 0.4f, g, tB, 90 * kRuleDeg, 45 * kRuleDeg, c.gAB / 1000, 0, a.chAxSa, a.chAxCr, a.brAxSa, a.brAxCr);
    scf::SCGKJA(bB, 0.6f, g, tB, 90 * kRuleDeg, 60 * kRuleDeg, c.gBC / 1000, 0, cc.chAxSa, cc.chAxCr, cc.brAxSa,
                cc.brAxCr);
    ASSERT_NE(a.brAxSa, cc.brAxSa);
    const scf::HotSpots& want = c.both ? (cc.brAxSa > a.brAxSa ? cc : a) : cc;
    std::int32_t st = 0;
    const auto r = Eft(Input(ktt, jp), st);
    EXPECT_FLOAT_EQ(r[1], std::max(want.chAxSa, 1.0f));
    EXPECT_FLOAT_EQ(r[5], std::max(want.brAxSa, 1.0f));
  }
}

TEST_F(ScfRules, KtkShareOverlapsItsOuterBracesAcrossTheCentre) {
  // zeta_AC = zeta_AB + zeta_BC + beta_B / sin(theta_B): the overlap
  // parameter reaches the K brace equation only when it is negative.
  std::array<float, 18> jp{};
  jp[0] = 1000, jp[1] = 25, jp[2] = 10000, jp[3] = 0.7f;
  jp[4] = 500, jp[5] = 12.5f, jp[6] = 45 * kRuleDeg;
  jp[7] = 300, jp[8] = 12.5f, jp[9] = 90 * kRuleDeg;
  jp[10] = 500, jp[11] = 12.5f, jp[12] = 45 * kRuleDeg;
  const auto ktk = RuleTypes({{"KTK", 100}});
  Limits(0);
  struct Case {
    float g1, g2;
  };
  for (const Case& c : {Case{50, 50}, Case{-200, -200}}) {
    jp[13] = jp[14] = c.g1;
    jp[15] = jp[16] = c.g2;
    const float zac = c.g1 / 1000 + c.g2 / 1000 + 0.3f / std::sin(90 * kRuleDeg);
    scf::HotSpots h;
    scf::SCGKJA(0.5f, 0.5f, 20, 0.5f, 45 * kRuleDeg, 45 * kRuleDeg, zac, zac < 0 ? 1.0f : 0.0f, h.chAxSa, h.chAxCr,
                h.brAxSa, h.brAxCr);
    auto in = Input(ktk, jp);
    in.overlapRole = 1.0f;
    std::int32_t st = 0;
    const auto r = Eft(in, st);
    EXPECT_FLOAT_EQ(r[5], std::max(h.brAxSa, 1.0f)) << c.g1;
  }
}

TEST_F(ScfRules, LloydsKJointFromTheLibrary) {
  // Gaps 50 and 50: the balanced K joint of the library, in result order.
  const auto k = RuleTypes({{"K", 100}});
  const auto jp = KJoint45();
  std::int32_t st = 0;
  const auto r = Llo(Input(k, jp), st);
  ExpectSlots(r, {4.3992, 2.5900, 2.6679, 5.6588, 4.1419, 1.6747, 2.0907, 4.5023});
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ScfRules, LloydsNegativeGap) {
  const auto k = RuleTypes({{"K", 100}});
  auto jp = KJoint45();
  jp[13] = jp[14] = -50;
  const float th = 45 * kRuleDeg;
  // Limits off: the Efthymiou K groups at zeta -0.05, the message once.
  Limits(0);
  std::int32_t st = 0;
  auto r = Llo(Input(k, jp), st);
  scf::HotSpots h;
  scf::SCGKJA(0.5f, 0.5f, 20, 0.5f, th, th, -0.05f, 0, h.chAxSa, h.chAxCr, h.brAxSa, h.brAxCr);
  scf::SCGKJI(0.5f, 0.5f, 20, 0.5f, th, th, -0.05f, h.chIpbCr, h.brIpbCr);
  scf::SCGKJO(0.5f, 0.5f, 20, 0.5f, 0.5f, th, th, 20, -0.05f, false, h.chOpbSa, h.brOpbSa);
  const auto want = scf::ToResultOrder(h);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(r[i], std::max(want[i], 1.0f)) << i;
  EXPECT_EQ(Lines(), std::vector<std::string>{"Negative gap detected, Efthymiou will be used"});
  // Two passes: once per pass.
  Limits(2);
  r = Llo(Input(k, jp), st);
  EXPECT_EQ(Lines().size(), 1u);  // pass 2 clamps zeta and uses the library
  // Limits on: zeta clamped to 0 (status 11), the library's balanced K joint.
  Limits(1);
  r = Llo(Input(k, jp), st);
  EXPECT_EQ(st, 11);
  tublib::Scf8 lib{};
  tublib::SCIKBB(0.5f, 0.5f, 20, 0.5f, 0.5f, th, th, 0.0f, 20, 0.7f, false, lib);
  const auto wantLib = scf::ToResultOrder(scf::FromLibraryOrder(lib));
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(r[i], std::max(wantLib[i], 1.0f)) << i;
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ScfRules, LloydsYtShareOfAMixedJoint) {
  // YT beside K: the library's single loaded brace; YT beside X only: an
  // unknown joint type.
  const auto jp = KJoint45();
  std::int32_t st = 0;
  auto r = Llo(Input(RuleTypes({{"YT", 100}, {"K", 0}}), jp), st);
  tublib::Scf8 lib{};
  tublib::SCIKSB(0.5f, 0.5f, 20, 0.5f, 0.5f, 45 * kRuleDeg, 45 * kRuleDeg, 0.05f, 20, 0.7f, false, lib);
  ExpectSlots(r, {4.3496, 5.3019, 2.1487, 3.9155, 3.2164, 4.3365, 2.1087, 3.5066});
  EXPECT_EQ(st, 0);
  r = Llo(Input(RuleTypes({{"YT", 100}, {"X", 0}}), jp, 1.5f), st);
  EXPECT_EQ(st, 13);
  EXPECT_EQ(Level("Unknown joint-type: YT"), 2);
  for (float v : r) EXPECT_FLOAT_EQ(v, 1.5f);
}

// Influence functions: the brace list, classes and angles, with the
// forces of kvjbal.
struct InfluenceBraces {
  std::vector<std::int32_t> member, code;
  std::vector<float> theta, azimuth;
  fat::JointBraces View() const {
    return {static_cast<std::int32_t>(code.size()), member, code, theta, azimuth};
  }
};

TEST_F(ScfRules, InfluenceOfAnOppositeBraceGivesTheXJoint) {
  // The reference brace and one brace opposite, both at 90 degrees with
  // the same axial force and no OPB moment: the X-joint axial SCFs.
  const auto x = RuleTypes({{"X", 100}});
  const auto jp = TyJoint();
  const InfluenceBraces b{{0, 0}, {1, 4}, {90 * kRuleDeg, 90 * kRuleDeg}, {0.0f, 3.1415927f}};
  kolvanter::checks::kvjbal.axial[0] = kolvanter::checks::kvjbal.axial[1] = 120.0f;
  auto in = Input(x, jp);
  in.braces = b.View();
  in.influence1 = true;
  in.farRatio = 0.5f;
  Limits(0);
  std::int32_t st = -1;
  const auto r = Eft(in, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(RuleClose(r[1], 15.7282));  // SCEXACS
  EXPECT_TRUE(RuleClose(r[0], 1.7647));   // SCEXACC
  EXPECT_TRUE(RuleClose(r[5], 12.2633));  // SCEXABS
  EXPECT_TRUE(RuleClose(r[4], 2.0530));   // SCEXABC
  EXPECT_EQ(Level("OPB moment in reference brace close to zero,"), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"OPB moment in reference brace close to zero,",
                                               "may give inaccurate influence formulation"}));
  // Four braces opposite: refused, and the equation groups instead.
  const InfluenceBraces four{{0, 0, 0, 0, 0}, {1, 4, 4, 4, 4}, std::vector<float>(5, 90 * kRuleDeg),
                             std::vector<float>(5, 0.0f)};
  in.braces = four.View();
  const auto groups = Eft(in, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Level("Maximum 3 braces on opposite side exceeded,"), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Maximum 3 braces on opposite side exceeded,",
                                               "Efthymiou Model C will be used"}));
  in.influence1 = false;
  EXPECT_EQ(groups, Eft(in, st));
}

TEST_F(ScfRules, InfluenceTablesAndTrace) {
  const auto x = RuleTypes({{"X", 100}});
  auto jp = TyJoint();
  Limits(0);
  kolvanter::checks::kvjbal.axial[0] = kolvanter::checks::kvjbal.axial[1] = 120.0f;
  kolvanter::checks::kvjbal.outPlane[0] = 4.0f;
  auto in = Input(x, jp);
  in.influence1 = true;
  in.farRatio = 0.5f;
  std::int32_t st = 0;
  // Three braces on the same side are more than the table holds: refused.
  const InfluenceBraces same{{0, 0, 0, 0}, {1, 2, 3, 2}, std::vector<float>(4, 90 * kRuleDeg),
                             std::vector<float>(4, 0.0f)};
  in.braces = same.View();
  (void)Eft(in, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Maximum 2 braces on same side exceeded,",
                                               "Efthymiou Model C will be used"}));
  // A beta above 1 is used as 1 by every equation of the call.
  const std::int32_t other = Tube10("      B9");
  const InfluenceBraces pair{{0, other}, {1, 4}, {90 * kRuleDeg, 90 * kRuleDeg}, {0.0f, 3.1415927f}};
  in.braces = pair.View();
  auto wide = Input(x, jp);
  wide.influence1 = true;
  wide.farRatio = 0.5f;
  wide.braces = pair.View();
  jp[4] = 1000;
  const auto atOne = Eft(wide, st);
  jp[4] = 1050;
  EXPECT_EQ(Eft(wide, st), atOne);
  jp[4] = 500;
  // The trace of the fatigue dump: the load step, the reference brace,
  // then each other brace with its forces and contributions.
  kolvanter::session::kvunit.ldmpon = -1;
  Lines();
  (void)Eft(in, st);
  kolvanter::session::kvunit.ldmpon = 0;
  std::vector<std::string> labels;
  for (const std::string& l : Lines()) labels.push_back(l.substr(0, l.find(' ')));
  EXPECT_EQ(labels, (std::vector<std::string>{"---new", "Forces:", "SCF:", "Influence", "B9", "Forces:", "->",
                                              "SCFi:"}));
}

TEST_F(ScfRules, InfluenceOfNeighbourAndOutOfPlaneBraces) {
  const float th = 45 * kRuleDeg, g = 20, t = 0.5f, b = 0.5f, a = 20, c = 0.7f;
  Limits(0);
  std::int32_t st = 0;
  {
    // A K neighbour at the same angle with the opposite axial force: the
    // balanced K-joint axial SCFs.
    const auto k = RuleTypes({{"K", 100}});
    const auto jp = KJoint45();
    const InfluenceBraces br{{0, 0}, {1, 2}, {th, th}, {0.0f, 0.0f}};
    kolvanter::checks::kvjbal.axial[0] = 80.0f;
    kolvanter::checks::kvjbal.axial[1] = -80.0f;
    kolvanter::checks::kvjbal.outPlane[0] = 5.0f;
    auto in = Input(k, jp);
    in.braces = br.View();
    in.influence1 = true;
    const auto r = Eft(in, st);
    EXPECT_EQ(st, 0);
    const float kc = tublib::SCEKACH(b, t, 0.05f, g, th, th, th, b, b);
    const float kb = tublib::SCEKABR(b, t, 0.05f, g, th, th, th, b, b, 0.0f);
    EXPECT_TRUE(RuleClose(r[1], std::max(kc, 1.0f)));
    EXPECT_TRUE(RuleClose(r[0], std::max(kc, 1.0f)));
    EXPECT_TRUE(RuleClose(r[5], std::max(kb, 1.0f)));
    EXPECT_TRUE(RuleClose(r[4], std::max(kb, 1.0f)));
    EXPECT_TRUE(Lines().empty());
  }
  {
    // A brace out of the plane at 90 degrees around the chord, equal axial
    // force: -m1 and -m3 at the saddles, nothing at the crowns; counted
    // only with the out-of-plane flag.
    const auto yt = RuleTypes({{"YT", 100}});
    auto jp = TyJoint();
    jp[6] = th;
    const InfluenceBraces br{{0, 0}, {1, 0}, {th, 90 * kRuleDeg}, {0.3f, 0.3f + 90 * kRuleDeg}};
    kolvanter::checks::kvjbal = {};
    kolvanter::checks::kvjbal.axial[0] = kolvanter::checks::kvjbal.axial[1] = 50.0f;
    kolvanter::checks::kvjbal.outPlane[0] = 5.0f;
    auto in = Input(yt, jp);
    in.braces = br.View();
    in.influence1 = in.influence2 = true;
    const auto r = Eft(in, st);
    float bb = b;
    const float ownSaddle = tublib::SCETACS(g, t, bb, th, a, true, c, 0.0f);
    const float ownBrace = tublib::SCETABS(g, t, b, th, a, true, c, 0.0f);
    const float m1 = (tublib::SCEXACS(g, t, b, th, a, true, c) - ownSaddle) / std::sin(th);
    const float m3 = (tublib::SCEXABS(g, t, b, th, a, true, c) - ownBrace) / std::sin(th);
    EXPECT_TRUE(RuleClose(r[1], std::fabs(ownSaddle - m1)));
    EXPECT_TRUE(RuleClose(r[5], std::fabs(ownBrace - m3)));
    EXPECT_TRUE(RuleClose(r[0], tublib::SCETACC(g, t, b, th, a, c)));
    in.influence2 = false;
    const auto planar = Eft(in, st);
    EXPECT_TRUE(RuleClose(planar[1], ownSaddle));
  }
}

TEST_F(ScfRules, GapParameterLimits) {
  struct Case {
    float zeta;
    std::int32_t status;
    float used;
    const char* line;
  };
  const Case cases[] = {
      {-0.5f, 11, -0.3f, "ZETA =   -0.500 below lower limit of   -0.300 (-0.6*BETA/SIN THETA)"},
      {1.5f, 12, 1.0f, "ZETA =    1.500 above upper limit of    1.000"},
      {0.2f, 7, 0.2f, nullptr},
  };
  for (const Case& c : cases) {
    float z = c.zeta;
    std::int32_t st = 7;
    fat::SCFZLM(true, true, 0.5f, 90 * kRuleDeg, z, st);
    EXPECT_EQ(st, c.status);
    EXPECT_FLOAT_EQ(z, c.used);
    if (c.line) {
      EXPECT_EQ(Level(c.line), 1);
    }
    Lines();
    // Limits off: nothing is checked.
    z = c.zeta;
    st = 7;
    fat::SCFZLM(false, true, 0.5f, 90 * kRuleDeg, z, st);
    EXPECT_EQ(st, 7);
    EXPECT_FLOAT_EQ(z, c.zeta);
  }
  EXPECT_TRUE(Lines().empty());
}

// The Kuang rule on a K joint: D 1200, T 30, L 12000, both braces d 600,
// t 20 at 45 degrees, gaps 50.
std::array<float, 18> KuangJoint() {
  std::array<float, 18> jp{};
  jp[0] = 1200, jp[1] = 30, jp[2] = 12000, jp[3] = 1;
  jp[4] = 600, jp[5] = 20, jp[6] = 45 * kRuleDeg;
  jp[7] = 600, jp[8] = 20, jp[9] = 45 * kRuleDeg;
  jp[13] = jp[14] = 50;
  return jp;
}

TEST_F(ScfRules, KuangBraceSideReduction) {
  const auto k = RuleTypes({{"K", 100}});
  const auto jp = KuangJoint();
  const std::array<float, 3> none{0, 0, 0};
  std::array<float, 3> full{}, s{};
  float red = -1;
  std::int32_t st = 4;
  fat::SCFRUL("KUANG", "BRACE-SI", k, false, 1.0f, none, jp, full, red, st);
  EXPECT_FLOAT_EQ(red, 1.0f);
  EXPECT_EQ(st, 4);
  // f = exp(-(15 + 20) / sqrt(600 * 20 / 2)) = exp(-35/77.46) = 0.63646.
  const double f = std::exp(-35.0 / std::sqrt(6000.0));
  fat::SCFRUL("KUANG", "BRACE-SI", k, false, 0.5f, none, jp, s, red, st);
  EXPECT_TRUE(RuleClose(red, f));
  for (std::size_t m = 0; m < 3; ++m) EXPECT_TRUE(RuleClose(s[m], 1 + f * (full[m] - 1))) << m;
  // Bounded below by a Marshall factor of 0.8.
  fat::SCFRUL("KUANG", "BRACE-SI", k, false, 0.8f, none, jp, s, red, st);
  EXPECT_FLOAT_EQ(red, 0.8f);
  for (std::size_t m = 0; m < 3; ++m) EXPECT_TRUE(RuleClose(s[m], 1 + 0.8 * (full[m] - 1))) << m;
  // The reduced SCF is raised to the minimum of its mode.
  const std::array<float, 3> minimum{2.5f, 2.5f, 2.5f};
  fat::SCFRUL("KUANG", "BRACE-SI", k, false, 0.5f, minimum, jp, s, red, st);
  for (std::size_t m = 0; m < 3; ++m) EXPECT_TRUE(RuleClose(s[m], std::max(1 + f * (full[m] - 1), 2.5))) << m;
  // The chord side is not reduced.
  fat::SCFRUL("KUANG", "CHORD-SI", k, false, 0.5f, none, jp, s, red, st);
  EXPECT_FLOAT_EQ(red, 1.0f);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ScfRules, KuangRuleAndPositionMessages) {
  const auto jp = KuangJoint();
  const std::array<float, 3> none{0, 0, 0};
  std::array<float, 3> s{}, x{};
  float red = 0;
  std::int32_t st = 0;
  float sx = 0, sy = 0, sz = 0;
  const std::array<float, 18> geo = jp;
  scf::SCXJ(0, scf::Geometry(geo), 0, 0, 0, false, false, sx, sy, sz);
  Lines();
  fat::SCFRUL("KUANG", "CHORD-SI", RuleTypes({{"X", 100}}), true, 1.0f, none, jp, x, red, st);
  EXPECT_EQ(Level("Unknown parametric SCF rule KUANG           at joint"), 2);
  EXPECT_EQ(Level("WORDSWORTH is assumed for X joint"), 0);
  EXPECT_EQ(x, (std::array<float, 3>{sx, sy, sz}));
  Lines();
  fat::SCFRUL("WORDSWORTH", "CHORD-SI", RuleTypes({{"K", 100}}), true, 1.0f, none, jp, s, red, st);
  EXPECT_EQ(Level("KUANG is assumed for K    joint"), 0);
  Lines();
  // Both sides, and the mix of K and YT with its shares.
  const auto mix = RuleTypes({{"K", 60}, {"YT", 40}});
  std::array<float, 3> k{}, yt{};
  fat::SCFRUL("KUANG", "BOTH-SIDES", RuleTypes({{"K", 100}}), false, 1.0f, none, jp, k, red, st);
  fat::SCFRUL("KUANG", "BOTH-SIDES", RuleTypes({{"YT", 100}}), false, 1.0f, none, jp, yt, red, st);
  EXPECT_TRUE(Lines().empty());
  fat::SCFRUL("KUANG", "BOTH-SIDES", mix, true, 1.0f, none, jp, s, red, st);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Unknown fatigue check position name BOTH-SID        at joint"});
  for (std::size_t m = 0; m < 3; ++m) EXPECT_TRUE(RuleClose(s[m], 0.6 * k[m] + 0.4 * yt[m])) << m;
  // No shares: the minima.
  const std::array<float, 3> minimum{2.0f, 3.0f, 4.0f};
  fat::SCFRUL("KUANG", "CHORD-SI", RuleTypes({{"K", 0}}), false, 1.0f, minimum, jp, s, red, st);
  EXPECT_EQ(s, minimum);
  EXPECT_EQ(Level("Sum of JPER = 0.0, Minimum SCFs used"), 2);
  Lines();
  // An unknown joint type: the minima, or the floor 2.5 when none is given.
  fat::SCFRUL("KUANG", "CHORD-SI", RuleTypes({{"ZZ", 100}}), true, 1.0f, minimum, jp, s, red, st);
  EXPECT_EQ(s, minimum);
  EXPECT_EQ(Level("Unknown joint type ZZ              at joint"), 2);
  fat::SCFRUL("KUANG", "CHORD-SI", RuleTypes({{"ZZ", 100}}), false, 1.0f, none, jp, s, red, st);
  EXPECT_EQ(s, (std::array<float, 3>{2.5f, 2.5f, 2.5f}));
}

TEST_F(ScfRules, KuangTakesMaximumOfBothAsActual) {
  auto jp = KuangJoint();
  jp[1] = 15;  // gamma 40: outside the equations' range
  const auto k = RuleTypes({{"K", 100}});
  const std::array<float, 3> none{0, 0, 0};
  std::array<float, 3> actual{}, maximum{}, two{};
  float red = 0;
  std::int32_t st = 0;
  Limits(0);
  fat::SCFRUL("KUANG", "CHORD-SI", k, true, 1.0f, none, jp, actual, red, st);
  Lines();
  Limits(2);
  fat::SCFRUL("KUANG", "CHORD-SI", k, true, 1.0f, none, jp, maximum, red, st);
  EXPECT_EQ(maximum, actual);
  EXPECT_EQ(Level("Maximum SCF of either limit or actual parameter value"), -1);
  Lines();
  // Any other stored value: two passes and the closing line.
  Limits(3);
  fat::SCFRUL("KUANG", "CHORD-SI", k, true, 1.0f, none, jp, two, red, st);
  EXPECT_EQ(Level("Maximum SCF of either limit or actual parameter value"), 1);
  for (std::size_t m = 0; m < 3; ++m) EXPECT_GE(two[m], actual[m]);
}

}  // namespace
}  // namespace fattest
