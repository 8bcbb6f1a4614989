// The load-path shares of a brace end and the joint strength factors,
// against values worked by hand for a brace of d 0.5 on a chord of D 1.0,
// T 0.025 (beta 0.5, gamma 20) with a gap of 0.05 unless a case says
// otherwise.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kolvanter/src/checks/joint.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace chktest {
namespace {

namespace checks = kolvanter::checks;
using checks::JointName;

// Emitted lines, leading blanks dropped: the stars before the text give
// the level of the message.
std::vector<std::string> jntfacLines;
// Keeps a copy of each non-blank line whose level is negative. The copy is needed because the text
// is a view that may not outlive the call, while the tests read the lines afterwards.
void JntfacCapture(int level, int, std::string_view text) {
  if (level >= 0) return;
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos) jntfacLines.emplace_back(strlib::Trimmed(text.substr(first)));
}

// Sink for the death tests: EXPECT_DEATH matches its pattern against the child's stderr, so text
// collected in jntfacLines would not be seen. The precision argument bounds the print, since a
// string_view need not end in a null character.
void JntfacToStderr(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// A joint-type list of up to 3 names with their shares.
struct JntfacList {
  std::array<JointName, 3> names{};
  std::array<float, 3> shares{};
  std::int32_t n = 0;
  // Fills the slots from the front and counts them in n, so the order of the braces in a test is
  // the order of the shares and of the expected values. Slots past n keep an empty name and share
  // 0.
  JntfacList(std::initializer_list<std::pair<std::string_view, float>> types) {
    for (const auto& [name, share] : types) {
      names[n].assign(name);
      shares[n++] = share;
    }
  }
};

// The line buffer is shared by the whole file, so it is emptied before each test; otherwise the
// message counts would depend on which test ran earlier. TearDown takes the capture out again.
class JointFactors : public ::testing::Test {
 protected:
  void SetUp() override {
    int nstars = 3, mstars = 3;
    notika::MSGINI(6, nstars, mstars);
    notika::MsgSetOutput(JntfacCapture);
    jntfacLines.clear();
  }
  void TearDown() override { notika::MsgSetOutput(nullptr); }
};

// ---- load path ------------------------------------------------------------------------

TEST_F(JointFactors, LoadPathSharesFollowThePatternOfTheList) {
  // The expected shares stand in list order, not in a fixed order of types, so {40, 60} for K, YT
  // becomes {30, 50, 20} once X stands between them.
  struct Case {
    const char* what;
    JntfacList list;
    float qcurr, qnear2, qnear3, qfar;
    std::array<float, 3> expected;
  };
  // Shares are percentages of qcurr, taken in turn from what is left. In the K, X, YT row the near
  // brace takes 3 of 10, the far brace 5 of the remaining 7, and YT gets the last 2. With -8
  // against 9 the near brace is capped at 8, so X finds nothing. In the KTT row both near braces
  // oppose: 3 + 4 gives 70.
  const Case cases[] = {
      {"near brace balances 4 of 10", {{"K", 0}, {"YT", 0}}, 10, -4, 0, 0, {40, 60, 0}},
      {"near brace of the same sign", {{"K", 0}, {"YT", 0}}, 10, 4, 0, 0, {0, 100, 0}},
      {"near brace takes it all", {{"K", 0}, {"YT", 0}}, 10, -15, 0, 0, {100, 0, 0}},
      {"K, then X, then the chord", {{"K", 0}, {"X", 0}, {"YT", 0}}, 10, -3, 0, -5, {30, 50, 20}},
      {"K first leaves X nothing", {{"K", 0}, {"X", 0}, {"YT", 0}}, -8, 9, 0, 5, {100, 0, 0}},
      {"KT: only the opposing near brace", {{"KTK", 0}, {"YT", 0}}, 10, -3, 4, 0, {30, 70, 0}},
      {"KT: both near braces oppose", {{"KTT", 0}, {"YT", 0}}, 10, -3, -4, 0, {70, 30, 0}},
      {"X without force, far braces pull", {{"X", 0}, {"YT", 0}}, 0, 0, 0, -1, {100, 0, 0}},
      {"YT alone", {{"YT", 0}}, 7, -7, -7, -7, {100, 0, 0}},
  };
  for (const Case& c : cases) {
    JntfacList l = c.list;
    // A start value no result can have: JBALAN must clear the shares itself, as a leftover -1
    // would shift a result by far more than the tolerance.
    l.shares.fill(-1.0f);
    checks::JBALAN(c.qcurr, c.qnear2, c.qnear3, c.qfar, 0.0f, l.n, l.names, l.shares);
    for (std::int32_t i = 0; i < l.n; ++i) EXPECT_NEAR(l.shares[i], c.expected[i], 1e-4f) << c.what << " " << i;
    EXPECT_TRUE(jntfacLines.empty()) << c.what;
  }
}

// With no force anywhere neither X nor YT earns a share, unlike the row above where a far force of
// -1 gives X 100. YT is then raised to 100, so the shares still sum to 100 for the strength
// factors.
TEST_F(JointFactors, AnUnbalancedSumIsGivenToYtWithAMessage) {
  JntfacList l{{"X", 0}, {"YT", 0}};
  checks::JBALAN(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, l.n, l.names, l.shares);
  EXPECT_EQ(l.shares[0], 0.0f);
  EXPECT_EQ(l.shares[1], 100.0f);
  ASSERT_EQ(jntfacLines.size(), 1u);
  // Level 0: no star before the text.
  EXPECT_EQ(jntfacLines[0], "Sum of percentages is    0.0, adjusting YT contribution");
}

TEST_F(JointFactors, AShareGivenTwiceIsReportedAndRedone) {
  JntfacList l{{"K", 0}, {"YT", 0}};
  // A share of 25 already present for K is what triggers the message. The new 4 / 10 = 40 percent
  // replaces it; adding would have given 65.
  l.shares = {25.0f, 0.0f, 0.0f};
  // r is the force still to be balanced and is reduced in place, 10 to 6; c returns the amount
  // this call balanced.
  float r = 10.0f, c = 0.0f;
  checks::QBALAN(l.n, l.names, l.shares, 1, 10.0f, -4.0f, r, c);
  // The sum on entry (25) still counts against the cap.
  EXPECT_EQ(c, 4.0f);
  EXPECT_EQ(r, 6.0f);
  EXPECT_NEAR(l.shares[0], 40.0f, 1e-5f);
  ASSERT_EQ(jntfacLines.size(), 1u);
  EXPECT_EQ(jntfacLines[0], "** Contribution from K   already included");
}

using JointFactorsDeathTest = JointFactors;

// Runs in the death test's child process. It replaces the fixture's message set-up, and takes the
// list by value because JBALAN writes the shares.
void JntfacBalanceStop(JntfacList l) {
  int nstars = 0, mstars = 0;
  notika::MSGINI(6, nstars, mstars);
  notika::MsgSetOutput(JntfacToStderr);
  checks::JBALAN(10.0f, -4.0f, 0.0f, 0.0f, 0.0f, l.n, l.names, l.shares);
}

// The routine named in the message tells how far a list got: JBALAN refuses the pattern itself,
// while K, X has an accepted length and fails later, in QBALAN, when a type is looked up and not
// found.
TEST_F(JointFactorsDeathTest, AListTheClassificationCannotUseStopsTheProgram) {
  const JntfacList lists[] = {
      {{"X", 0}, {"K", 0}, {"YT", 0}},   // X pattern of three names
      {{"YT", 0}, {"X", 0}},             // YT pattern of two
      {{"K", 0}, {"KTK", 0}, {"YT", 0}}, // two of the K family
      {{"K", 0}, {"Y", 0}},              // a name of no type
      {{"K", 0}},                        // K pattern of one
  };
  for (const JntfacList& l : lists)
    EXPECT_DEATH(JntfacBalanceStop(l), "SYSTEM ERROR IN ROUTINE: JBALAN") << l.names[0].str() << l.n;
  // A type the pattern needs that is missing from the list.
  EXPECT_DEATH(JntfacBalanceStop(JntfacList{{"K", 0}, {"X", 0}}), "SYSTEM ERROR IN ROUTINE: QBALAN");
}

// ---- strength factors -----------------------------------------------------------------

TEST_F(JointFactors, GeometryAndGapFactors) {
  // The factor is exactly 1 up to and including 0.6. Beyond that the values fit 0.3 / (beta (1 -
  // 0.833 beta)), which at 0.61 is just under 1, so the small dip is expected.
  EXPECT_EQ(checks::JointQbeta(0.6f), 1.0f);
  EXPECT_NEAR(checks::JointQbeta(0.61f), 0.999864f, 1e-5f);
  EXPECT_NEAR(checks::JointQbeta(0.8f), 1.124101f, 1e-5f);
  // The gap factor shows through the K tension factor (3.4 + 19 beta) Q_g.
  struct Case {
    float tc, gap, qg;
  };
  // For the first row g/T = 2 gives 1.8 - 0.2. In the second g/T is 2.5 and would give 1.55, so
  // 1.6 shows that the g/D form was used. In the third 1.8 - 0.1 * 20 = -0.2 is raised to 1.
  const Case cases[] = {
      {0.025f, 0.05f, 1.6f},   // gamma 20 is not above 20: 1.8 - 0.1 g/T
      {0.02f, 0.05f, 1.6f},    // gamma 25: 1.8 - 4 g/D
      {0.025f, 0.5f, 1.0f},    // never below 1
      {0.025f, 0.0f, 1.8f},    // no gap
      {0.025f, -0.02f, 1.8f},  // overlap
  };
  const JntfacList k{{"K", 100}};
  for (const Case& c : cases) {
    float qut = 0, quc = 0, quip = 0, quop = 0;
    checks::APIFQU(0.5f, 0.0125f, 1.0f, c.tc, k.n, k.names, k.shares, c.gap, qut, quc, quip, quop);
    EXPECT_NEAR(qut, 12.9f * c.qg, 1e-4f) << c.tc << " " << c.gap;
  }
}

TEST_F(JointFactors, ApiFactorsByTypeAndMixed) {
  struct Case {
    JntfacList list;
    float qut, quc;
  };
  // The K value is 12.9 * 1.6 = 20.64, from the gap factor at g/T 2. A mixed joint takes the mean
  // weighted by share: half of 20.64 and half of 12.9 is 16.77. X differs from YT in compression
  // only, so the last row leaves qut at 12.9.
  const Case cases[] = {
      {{{"K", 100}}, 20.64f, 20.64f},
      {{{"KTT", 100}}, 20.64f, 20.64f},
      {{{"X", 100}}, 12.9f, 9.9f},
      {{{"YT", 100}}, 12.9f, 12.9f},
      {{{"K", 50}, {"YT", 50}}, 16.77f, 16.77f},
      {{{"X", 30}, {"YT", 70}}, 12.9f, 0.3f * 9.9f + 0.7f * 12.9f},
  };
  for (const Case& c : cases) {
    float qut = 0, quc = 0, quip = 0, quop = 0;
    checks::APIFQU(0.5f, 0.0125f, 1.0f, 0.025f, c.list.n, c.list.names, c.list.shares, 0.05f, qut,
                   quc, quip, quop);
    EXPECT_NEAR(qut, c.qut, 1e-4f) << c.list.names[0].str();
    EXPECT_NEAR(quc, c.quc, 1e-4f) << c.list.names[0].str();
    // The bending factors carry no type or gap term here: 3.4 + 19 * 0.5 in plane and 3.4 + 7 *
    // 0.5 out of plane.
    EXPECT_NEAR(quip, 12.9f, 1e-5f);
    EXPECT_NEAR(quop, 6.9f, 1e-5f);
  }
  EXPECT_TRUE(jntfacLines.empty());
}

TEST_F(JointFactors, LrfdResistanceFactorsBySignAndType) {
  std::array<float, 23> lrfd{};
  // Numbering the table makes each result name the entry it was read from: 12 to 15 serve the K
  // family, 16 to 19 YT and 20 to 23 X, each in the order tension, compression, in-plane,
  // out-of-plane.
  for (int i = 0; i < 23; ++i) lrfd[i] = static_cast<float>(i + 1);  // each value its number
  struct Case {
    JntfacList list;
    float n, ax, ip, op;
  };
  // An axial force of 0 takes the compression entry, 17 for YT. The mixed row averages entries:
  // (12 + 20) / 2 = 16, (14 + 22) / 2 = 18 and (15 + 23) / 2 = 19.
  const Case cases[] = {
      {{{"K", 100}}, 1.0f, 12, 14, 15},  {{{"KTK", 100}}, -1.0f, 13, 14, 15},
      {{{"YT", 100}}, 1.0f, 16, 18, 19}, {{{"YT", 100}}, 0.0f, 17, 18, 19},
      {{{"X", 100}}, 1.0f, 20, 22, 23},  {{{"X", 100}}, -1.0f, 21, 22, 23},
      {{{"K", 50}, {"X", 50}}, 1.0f, 16, 18, 19},
  };
  for (const Case& c : cases) {
    float ax = 0, ip = 0, op = 0;
    checks::APIPHI(c.list.n, c.list.names, c.list.shares, c.n, lrfd, ax, ip, op);
    EXPECT_FLOAT_EQ(ax, c.ax) << c.list.names[0].str() << c.n;
    EXPECT_FLOAT_EQ(ip, c.ip) << c.list.names[0].str();
    EXPECT_FLOAT_EQ(op, c.op) << c.list.names[0].str();
  }
}

TEST_F(JointFactors, NpdFactors) {
  struct Case {
    JntfacList list;
    float quax;
  };
  const Case cases[] = {{{{"YT", 100}}, 12.0f}, {{{"K", 100}}, 18.0f}, {{{"X", 100}}, 9.2f}};
  for (const Case& c : cases) {
    float quax = 0, quip = 0, quop = 0;
    checks::NPDFQU(0.5f, 1.0f, 0.025f, c.list.n, c.list.names, c.list.shares, 0.05f, quax, quip, quop);
    EXPECT_NEAR(quax, c.quax, 1e-4f) << c.list.names[0].str();
    // In-plane bending fits 5 sqrt(gamma) beta = 5 * 4.472136 * 0.5, and is the same for the three
    // types.
    EXPECT_NEAR(quip, 11.18034f, 1e-4f);
    EXPECT_NEAR(quop, 5.378151f, 1e-5f);
  }
}

TEST_F(JointFactors, NorsokStrengthFactors) {
  struct Case {
    const char* what;
    JntfacList list;
    float d, n, gap, phi, quax;
  };
  // The K gap factor at g/T 2 is 1.9 - sqrt(0.05) = 1.676393. At g/T -2 it is 0.13 + 0.65 phi
  // sqrt(20), or 3.036888 for phi 1 and 1.583444 for phi 0.5. Gap 0 lies midway between the two
  // ends, hence (1.676393 + 3.036888) / 2 = 2.356640. For X tension, 23 * 0.95 would be 21.85, so
  // 27.0 shows the separate branch for high beta. Zero force counts as tension here, the opposite
  // of APIPHI.
  const Case cases[] = {
      {"K with g/T 2", {{"K", 100}}, 0.5f, -1, 0.05f, 1, 11.4f * 1.676393f},
      {"YT compression", {{"YT", 100}}, 0.5f, -1, 0.05f, 1, 11.4f},
      {"YT tension", {{"YT", 100}}, 0.5f, 1, 0.05f, 1, 15.0f},
      {"X tension (0 counts)", {{"X", 100}}, 0.5f, 0, 0.05f, 1, 11.5f},
      {"X compression", {{"X", 100}}, 0.5f, -1, 0.05f, 1, 9.8f},
      {"X tension, beta 0.95", {{"X", 100}}, 0.95f, 1, 0.05f, 1, 27.0f},
      {"K with g/T 0", {{"K", 100}}, 0.5f, 1, 0.0f, 1, 11.4f * 2.356640f},
      {"K overlapping, phi 0.5", {{"K", 100}}, 0.5f, 1, -0.05f, 0.5f, 11.4f * 1.583444f},
      {"half K, half YT", {{"K", 50}, {"YT", 50}}, 0.5f, -1, 0.05f, 1, 0.5f * (19.11088f + 11.4f)},
  };
  for (const Case& c : cases) {
    float quax = 0, quip = 0, quop = 0;
    std::array<float, 3> quaxt{};
    checks::NSOFQU(c.d, 1.0f, 0.025f, c.phi, c.n, c.list.n, c.list.names, c.list.shares, c.gap, quax,
                   quip, quop, quaxt);
    EXPECT_NEAR(quax, c.quax, 2e-4f) << c.what;
    // The bending values below were worked for beta 0.5, so the row with d 0.95 checks the axial
    // factor alone.
    if (c.d == 0.5f) {
      EXPECT_NEAR(quip, 10.06231f, 1e-4f) << c.what;
      EXPECT_NEAR(quop, 4.653486f, 1e-5f) << c.what;
    }
  }
  // The axial factor of each type comes back beside the mean.
  const JntfacList mix{{"K", 50}, {"YT", 50}};
  // NSOFRN needs the factors type by type, since it pairs each with that type's own chord factor
  // before mixing; the weighted mean alone would not do.
  float quax = 0, quip = 0, quop = 0;
  std::array<float, 3> quaxt{};
  checks::NSOFQU(0.5f, 1.0f, 0.025f, 1.0f, -1.0f, mix.n, mix.names, mix.shares, 0.05f, quax, quip,
                 quop, quaxt);
  EXPECT_NEAR(quaxt[0], 19.11088f, 1e-4f);
  EXPECT_NEAR(quaxt[1], 11.4f, 1e-5f);
}

TEST_F(JointFactors, NorsokChordActionFactors) {
  const JntfacList mix{{"YT", 50}, {"X", 50}};
  float qfax = 0, qfip = 0, qfop = 0, a2 = 0;
  std::array<float, 3> qfaxt{};
  // Side 1: a 0.1, b 0.05; side 2: a 0.2, b 0.
  checks::NSOFQF(0.1f, 0.05f, 0.2f, 0.0f, mix.n, mix.names, mix.shares, 0.5f, qfax, qfip, qfop, qfaxt,
                 a2);
  // Per-type factors follow the list, YT before X; the axial mean is 0.5 * 0.85 + 0.5 * 0.88 =
  // 0.865.
  EXPECT_NEAR(qfaxt[0], 0.85f, 1e-6f);
  EXPECT_NEAR(qfaxt[1], 0.88f, 1e-6f);
  EXPECT_NEAR(qfax, 0.865f, 1e-6f);
  EXPECT_NEAR(qfip, 0.775f, 1e-6f);
  EXPECT_NEAR(qfop, 0.895f, 1e-6f);
  EXPECT_NEAR(a2, 4.763158f, 1e-5f);

  // High chord stresses: every factor floored at 0.0001, never 0.
  checks::NSOFQF(2.0f, 0.0f, 0.0f, 0.0f, mix.n, mix.names, mix.shares, 0.5f, qfax, qfip, qfop, qfaxt,
                 a2);
  for (float q : {qfaxt[0], qfaxt[1], qfax, qfip, qfop}) EXPECT_EQ(q, 0.0001f);

  // No chord stress: factors 1 and a combined value of 0, not 0/0.
  checks::NSOFQF(0.0f, 0.0f, 0.0f, 0.0f, mix.n, mix.names, mix.shares, 0.5f, qfax, qfip, qfop, qfaxt,
                 a2);
  EXPECT_EQ(qfax, 1.0f);
  EXPECT_EQ(qfip, 1.0f);
  EXPECT_EQ(a2, 0.0f);
}

TEST_F(JointFactors, NorsokAxialCapacityMixedOverTheTypes) {
  const JntfacList l{{"YT", 60}, {"K", 40}};
  const std::array<float, 2> quaxt = {11.4f, 19.1109f}, qfaxt = {0.85f, 0.88f};
  float nrd = 0;
  // The 0.9 reduces the YT term and leaves K alone. Capacities are mixed after each is complete,
  // giving about 11959.6.
  checks::NSOFRN(1000.0f, 0.9f, l.n, l.names, l.shares, qfaxt, quaxt, nrd);
  // YT 1000 * 11.4 * 0.85 * 0.9 = 8721; K 1000 * 19.1109 * 0.88 = 16817.59.
  EXPECT_NEAR(nrd, 0.6f * 8721.0f + 0.4f * 16817.592f, 0.05f);
}

TEST_F(JointFactors, AnUnknownTypeCountsAsYtAndIsReported) {
  const JntfacList l{{"ZZ", 100}};
  float qut = 0, quc = 0, quip = 0, quop = 0;
  checks::APIFQU(0.5f, 0.0125f, 1.0f, 0.025f, l.n, l.names, l.shares, 0.05f, qut, quc, quip, quop);
  // Compression is the value that tells the types apart: X would give 9.9 and K 20.64, while in
  // tension X and YT agree.
  EXPECT_NEAR(quc, 12.9f, 1e-5f);
  ASSERT_EQ(jntfacLines.size(), 1u);
  EXPECT_EQ(jntfacLines[0], "* Unknown joint type ZZ , assumes YT");
}

// The case numbers must keep the order of the names array in the test below, which pairs them by
// index.
void JntfacSumStop(int routine) {
  int nstars = 0, mstars = 0;
  notika::MSGINI(6, nstars, mstars);
  notika::MsgSetOutput(JntfacToStderr);
  // Both shares are 0 though the types are valid, so the stop comes from the zero sum and not from
  // an unknown name.
  const JntfacList l{{"YT", 0}, {"X", 0}};
  std::array<float, 23> lrfd{};
  std::array<float, 3> v{};
  float a = 0, b = 0, c = 0, e = 0;
  switch (routine) {
    case 0: checks::APIFQU(0.5f, 0.01f, 1, 0.025f, l.n, l.names, l.shares, 0, a, b, c, e); break;
    case 1: checks::APIPHI(l.n, l.names, l.shares, 1, lrfd, a, b, c); break;
    case 2: checks::NPDFQU(0.5f, 1, 0.025f, l.n, l.names, l.shares, 0, a, b, c); break;
    case 3: checks::NSOFQF(0, 0, 0, 0, l.n, l.names, l.shares, 0.5f, a, b, c, v, e); break;
    case 4: checks::NSOFQU(0.5f, 1, 0.025f, 1, 1, l.n, l.names, l.shares, 0, a, b, c, v); break;
    default: checks::NSOFRN(1, 1, l.n, l.names, l.shares, v, v, a); break;
  }
}

TEST_F(JointFactorsDeathTest, SharesSummingToZeroStopTheProgram) {
  const char* names[] = {"APIFQU", "APIPHI", "NPDFQU", "NSOFQF", "NSOFQU", "NSOFRN"};
  // The pattern lets other text and line breaks stand between the routine's name and the reason,
  // but requires both, in that order.
  for (int i = 0; i < 6; ++i)
    EXPECT_DEATH(JntfacSumStop(i),
                 std::string("SYSTEM ERROR IN ROUTINE: ") + names[i] + "(.|\n)*Sum of JPER = 0.0")
        << names[i];
}

}  // namespace
}  // namespace chktest
