// The SCF equations, the SCF set-up with its hot spots, the joint-type
// drivers, the member forces at a joint and the joint command of the wind
// analysis.  Expected values are worked by hand from the equations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/kavul/kavul_fixture.h"
#include "kavul/kwscf.h"

namespace {

using kavul::kavulScf;
using kavul::kavulState;
using kavultest::KavulTest;

constexpr float kHalfPi = 1.5707963f;

class ScfTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    kavul::KavulScfResetForTest();
    kavulState.PRTMOD.assign("NO_PRINT");
  }
  void TearDown() override {
    kavul::KavulScfResetForTest();
    KavulTest::TearDown();
  }
  // Chord D = 1, T = 0.025 (gamma 20) of length L.
  static void Chord(float length) {
    kavulState.CHDIA = 1.0f;
    kavulState.CHTHK = 0.025f;
    kavulState.CHLEN = length;
  }
};

void ExpectScfs(const std::array<float, 9>& got, const std::array<float, 9>& want, float tol = 6e-5f) {
  for (std::size_t j = 1; j <= 8; ++j) {
    if (want[j] != 0.0f) {
      EXPECT_NEAR(got[j] / want[j], 1.0f, tol) << "S" << j;
    }
  }
}

// ---- T and Y joints ---------------------------------------------------------------

struct TeeCase {
  float chlen;
  std::array<float, 9> s;
};

class EfthymiouTeeTest : public ScfTest, public ::testing::WithParamInterface<TeeCase> {};

TEST_P(EfthymiouTeeTest, TheCrownAndSaddleSetsFollowTheChordLength) {
  Chord(GetParam().chlen);
  float theta = kHalfPi;  // limited to 1.57 and written back
  std::array<float, 9> s{};
  kavul::KWTEFC(0.5f, 0.0125f, theta, s[1], s[2], s[3], s[4], 7, 1);
  EXPECT_FLOAT_EQ(theta, 1.57f);
  kavul::KWTEFS(0.5f, 0.0125f, theta, s[5], s[6], s[7], s[8], 7, 1);
  ExpectScfs(s, GetParam().s);
}

INSTANTIATE_TEST_SUITE_P(
    ChordLengths, EfthymiouTeeTest,
    ::testing::Values(
        // alpha 20: no short-chord factor.
        TeeCase{10.0f, {0, 3.51465f, 2.45295f, 2.90497f, 3.03562f, 10.3455f, 9.86730f, 7.84375f, 7.46177f}},
        // alpha 8: F1 0.843453 on the saddles, F3 0.939460 on the out-of-plane set.
        TeeCase{4.0f, {0, 2.46465f, 2.03295f, 2.90497f, 3.03562f, 8.72592f, 7.68991f, 7.36889f, 7.01004f}}));

TEST_F(ScfTest, ShortChordFactorsApplyUpToAnAlphaOfTwelve) {
  float f3 = 0.0f, cs = 0.0f, bs = 0.0f;
  kavul::KWETOP(0.5f, 20.0f, 0.5f, 1.57f, 8.0f, f3, cs, bs);
  EXPECT_NEAR(f3, 0.939460f, 2e-6f);
  kavul::KWETOP(0.5f, 20.0f, 0.5f, 1.57f, 12.0f, f3, cs, bs);
  EXPECT_LT(f3, 1.0f);  // evaluated at 12 itself
  kavul::KWETOP(0.5f, 20.0f, 0.5f, 1.57f, 12.5f, f3, cs, bs);
  EXPECT_EQ(f3, 1.0f);
}

TEST_F(ScfTest, EfthymiouAnglesAreLimitedInTheCallersArgument) {
  Chord(10.0f);
  float s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  float theta = 0.2f;
  kavul::KWTEFC(0.5f, 0.0125f, theta, s1, s2, s3, s4, 7, 2);
  EXPECT_FLOAT_EQ(theta, 0.349f);
}

TEST_F(ScfTest, LloydsTeeBraceWithoutChordRatioUsesAlphaEight) {
  Chord(10.0f);
  std::array<float, 9> s{};
  kavul::KWTLLI(0.5f, 0.0125f, 1.57f, s[1], s[2], s[3], s[4], 7, 1);
  kavul::KWTLLO(0.5f, 0.0125f, 1.57f, 0.0f, s[5], s[6], s[7], s[8], 7, 1);
  ExpectScfs(s, {0, 3.25148f, 3.04843f, 3.04230f, 2.91665f, 11.2019f, 8.05718f, 7.82031f, 5.92680f});
}

TEST_F(ScfTest, OutOfRangeTeeParametersKeepTheLargerOfBothPasses) {
  // gamma 40 is out of range: the repeat at gamma 32 may only raise the SCFs.
  kavulState.CHDIA = 1.0f;
  kavulState.CHTHK = 0.0125f;
  std::array<float, 9> s{};
  kavul::KWTLLI(0.5f, 0.00625f, 1.2f, s[1], s[2], s[3], s[4], 7, 2);
  kavulState.CHTHK = 1.0f / 64.0f;  // gamma 32
  std::array<float, 9> r{};
  kavul::KWTLLI(0.5f, 0.5f / 64.0f, 1.2f, r[1], r[2], r[3], r[4], 7, 2);
  EXPECT_GE(s[1], r[1] * (1.0f - 1e-6f));
  EXPECT_NEAR(s[2], 1.0f + 0.63f * s[1], 1e-5f);
  EXPECT_NEAR(s[4], 1.0f + 0.63f * s[3], 1e-5f);
}

// ---- K joints ---------------------------------------------------------------------------

TEST_F(ScfTest, LloydsKBraceSetAndTheRepeatForAZeroGap) {
  Chord(10.0f);
  std::array<float, 9> s{};
  const float deg45 = 0.78539816f;
  kavul::KWKLLI(0.5f, 0.0125f, deg45, 0.1f, s[1], s[2], s[3], s[4], 7, 1);
  ExpectScfs(s, {0, 2.71520f, 3.30291f, 2.08183f, 2.37721f, 0, 0, 0, 0});
  // zeta 0: the first pass gives S1 = 0, the repeat at zeta 0.01 the result.
  std::array<float, 9> z{}, r{};
  kavul::KWKLLI(0.5f, 0.0125f, deg45, 0.0f, z[1], z[2], z[3], z[4], 7, 2);
  kavul::KWKLLI(0.5f, 0.0125f, deg45, 0.01f, r[1], r[2], r[3], r[4], 7, 2);
  EXPECT_GT(z[1], 0.0f);
  EXPECT_FLOAT_EQ(z[1], r[1]);
  EXPECT_FLOAT_EQ(z[2], r[2]);
}

TEST_F(ScfTest, KJointAxialSetHasOneChordAndOneBraceValue) {
  float c1 = 0, c2 = 0, b1 = 0, b2 = 0;
  kavul::KWEKAX(0.5f, 0.5f, 20.0f, 0.5f, 0.3f, 0.8f, 0.8f, 0.0f, c1, c2, b1, b2);
  EXPECT_EQ(c1, c2);
  EXPECT_EQ(b1, b2);
  // Equal braces: the angle and diameter ratio terms are 1.
  const float chord = std::pow(0.5f, 0.9f) * std::sqrt(20.0f) * (0.67f - 0.25f + 0.58f) * std::sin(0.8f) *
                      (1.64f + 0.29f * std::pow(0.5f, -0.38f) * std::atan(2.4f));
  EXPECT_NEAR(c1, chord, 1e-4f);
  EXPECT_NEAR(b1, 1.0f + (1.97f - 1.57f * std::pow(0.5f, 0.25f)) * std::pow(0.5f, -0.14f) *
                             std::pow(std::sin(0.8f), 0.7f) * chord,
              1e-4f);
}

TEST_F(ScfTest, XJointScfsAreRaisedToTheirMinima) {
  Chord(10.0f);
  // A very thin small brace: every raw SCF is small.
  const std::array<float, 11> dia{0, 0.2f, 0.2f}, thk{0, 0.005f, 0.005f}, ang{0, 0.4f, 0.4f};
  std::array<float, 9> s{};
  kavul::KWXEFT(1, dia, thk, ang, s, 7, 2);
  for (std::size_t j = 1; j <= 8; ++j) EXPECT_GE(s[j], j % 2 == 1 ? 1.0f : 1.6f) << j;
}

TEST_F(ScfTest, KJointSaddleSetFoldsTheFirstAngle) {
  Chord(10.0f);
  std::array<float, 2> ang{2.0f, 0.8f};
  float s5 = 0, s6 = 0, s7 = 0, s8 = 0;
  kavul::KWKEFS({0.5f, 0.5f}, {0.0125f, 0.0125f}, ang, 0.2f, 2, s5, s6, s7, s8, 7, 2);
  EXPECT_NEAR(ang[0], 1.1415927f, 1e-6f);
}

// ---- KT joints ------------------------------------------------------------------------------

TEST_F(ScfTest, KtRolesComeFromTheAnglesAndNodeNumbers) {
  Chord(10.0f);
  const std::array<int, 4> nodes{0, 10, 20, 30};
  const std::array<float, 4> dia{0, 0.5f, 0.5f, 0.5f}, thk{0, 0.0125f, 0.0125f, 0.0125f};
  std::array<float, 4> ang{0, 0.8f, 1.5f, 0.9f};
  // Brace 2 is central; as the central brace with g1 = g2 it pairs with e
  // (brace 1) at zeta1, so its axial SCFs are those of the K pair (2, 1).
  float s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  kavul::KWQEFC(2, 2, nodes, dia, thk, ang, 0.1f, 0.1f, s1, s2, s3, s4, 2);
  float c1 = 0, c2 = 0, b1 = 0, b2 = 0;
  kavul::KWEKAX(0.5f, 0.5f, 20.0f, 0.5f, 0.1f, 1.5f, 0.8f, 0.0f, c1, c2, b1, b2);
  EXPECT_FLOAT_EQ(s1, c1);
  // Outer brace 3 (c) pairs with brace 1 (e) across the central brace.
  kavul::KWQEFC(3, 3, nodes, dia, thk, ang, 0.1f, 0.1f, s1, s2, s3, s4, 2);
  const float across = 0.1f + 0.1f + 0.5f / std::sin(1.5f);
  kavul::KWEKAX(0.5f, 0.5f, 20.0f, 0.5f, across, 0.9f, 0.8f, 0.0f, c1, c2, b1, b2);
  EXPECT_FLOAT_EQ(s1, c1);
}

TEST_F(ScfTest, CentralBraceOpbIsSymmetricInItsOuterBraces) {
  float c1 = 0, b1 = 0, c2 = 0, b2 = 0;
  kavul::KWEQOB(0.4f, 0.5f, 0.6f, 20.0f, 0.4f, 0.5f, 0.6f, 0.1f, 0.2f, 0.7f, 1.5f, 0.9f, 20.0f, 1, 1, 1, c1, b1);
  kavul::KWEQOB(0.6f, 0.5f, 0.4f, 20.0f, 0.6f, 0.5f, 0.4f, 0.2f, 0.1f, 0.9f, 1.5f, 0.7f, 20.0f, 1, 1, 1, c2, b2);
  EXPECT_NEAR(c1, c2, 1e-5f * c1);
  EXPECT_NEAR(b1, b2, 1e-5f * b1);
}

TEST_F(ScfTest, OrderedKtArraysPutTheBraceConsideredFirst) {
  const std::array<float, 4> thk{0, 0.01f, 0.02f, 0.03f}, dia{0, 0.3f, 0.4f, 0.5f}, ang{0, 0.7f, 1.5f, 0.8f};
  std::array<float, 3> od{}, ot{}, oa{}, og{};
  struct Case {
    int k;
    std::array<float, 3> d, g;
  };
  // Central brace 2, neighbours 1 (gap 0.1) and 3 (gap 0.2).
  for (const Case& c : {Case{2, {0.4f, 0.3f, 0.5f}, {0.7f, 0.1f, 0.2f}}, Case{1, {0.3f, 0.4f, 0.5f}, {0.1f, 0.7f, 0.2f}},
                        Case{3, {0.5f, 0.4f, 0.3f}, {0.2f, 0.7f, 0.1f}}}) {
    kavul::KWQORD(od, ot, oa, og, c.k, 2, 1, 3, thk, dia, ang, 0.1f, 0.2f);
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_FLOAT_EQ(od[j], c.d[j]) << c.k;
      EXPECT_FLOAT_EQ(og[j], c.g[j]) << c.k;
    }
  }
}

TEST_F(ScfTest, LloydsKtOuterBraceChoosesItsFormulaAtFortyFiveDegrees) {
  Chord(10.0f);
  float a1 = 0, a2 = 0, a3 = 0, a4 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0;
  const float at = 45.0f * 0.017453292f, below = 44.9f * 0.017453292f;
  kavul::KWQLLI(0.5f, 0.0125f, below, 1.5f, 0.7f, 0.3f, a1, a2, a3, a4, 7, 2);
  kavul::KWQLLI(0.5f, 0.0125f, at, 1.5f, 0.7f, 0.3f, b1, b2, b3, b4, 7, 2);
  const float common = std::pow(20.0f, 0.1f) * std::pow(0.5f, 0.68f) * std::pow(0.5f, -0.36f) * std::pow(0.3f, 0.126f);
  EXPECT_NEAR(a2, 6.06f * common * std::pow(std::sin(below), 0.5f), 1e-4f);
  EXPECT_NEAR(b2, 13.8f * common * std::pow(std::sin(at), 2.88f), 1e-4f);
}

// ---- set-up and hot spots --------------------------------------------------------------------

class SetUpTest : public ScfTest {
 protected:
  void SetUp() override {
    ScfTest::SetUp();
    kavulScf.applied.assign(4, kavul::ScfApplied{});
    kavulState.IPLANE = 1;
    kavulState.JBREND[1] = 20;
    kavulState.BRAREA[1] = 2.0f;
    kavulState.BRDIA[1] = 2.0f;
    kavulState.BRINER[1] = 1.0f;
    kavulScf.BRSIDE[2][1] = 1.0f;
    kavulScf.JCPASS = 1;
  }
  // One evaluation of brace 1 with S and the member forces of mode 1.
  static int Evaluate(const std::array<float, 9>& s, float ax, float ipb, float opb,
                      std::string_view scheme = "EFTHYMIOU", std::string_view jtype = "T") {
    kavulScf.BRFAX[1][1] = ax;
    kavulScf.BRFIP[1][1] = ipb;
    kavulScf.BRFOP[1][1] = opb;
    int neval = 0;
    float cha = 0.0f;
    kavul::KWSCFU(1, 1, neval, 0.0f, cha, s, 10, scheme, jtype);
    return neval;
  }
  static std::array<float, 8> Chordside(int n = 1) {
    std::array<float, 8> v{};
    for (std::size_t k = 0; k < 8; ++k) v[k] = kavulScf.HSTRS[k + 1][static_cast<std::size_t>(n)];
    return v;
  }
};

TEST_F(SetUpTest, PureAxialLoadVariesFromSaddleToCrown) {
  // sn = 4 / 2 = 2.
  ASSERT_EQ(Evaluate({0, 2, 1, 0, 0, 5, 1, 0, 0}, 4.0f, 0, 0), 1);
  const std::array<float, 8> want{5, 3.5f, 2, 3.5f, 5, 3.5f, 2, 3.5f};
  const std::array<float, 8> got = Chordside();
  for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(got[k], 2.0f * want[k], 1e-5f) << k + 1;
  EXPECT_FLOAT_EQ(kavulScf.HSMAX[1][1], 10.0f);  // first of the equal saddles
}

TEST_F(SetUpTest, BendingAloneFollowsTheSineAndCosine) {
  // sb = -(-1) 2 / 2 = 1 with S3 = 1, so = 1 with S7 = 0.5: Bi = 1, Bo = 0.5.
  Evaluate({0, 0, 0, 1, 0, 0, 0, 0.5f, 0}, 0.0f, -1.0f, 1.0f);
  const std::array<float, 8> want{0.5f, 1.06066f, 1.0f, 0.353553f, -0.5f, -1.06066f, -1.0f, -0.353553f};
  const std::array<float, 8> got = Chordside();
  for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(got[k], want[k], 2e-6f) << k + 1;
  // A brace pointing the other way turns the out-of-plane stress round.
  kavulScf.BRSIDE[2][1] = -1.0f;
  Evaluate({0, 0, 0, 1, 0, 0, 0, 0.5f, 0}, 0.0f, -1.0f, 1.0f);
  EXPECT_NEAR(Chordside()[0], -0.5f, 2e-6f);
}

TEST_F(SetUpTest, MinimumScfsRaiseTheStressButNotTheUserScfsRecorded) {
  kavulScf.SCFMIN = {0, 1.6f, 1.6f, 1.6f};
  for (const char* scheme : {"EFTHYMIOU", "RD/LOCAL"}) {
    Evaluate({0, 2, 2, 1.2f, 2, 2, 2, 2, 2}, 0.0f, -1.0f, 0.0f, scheme);
    const bool user = std::string_view(scheme) == "RD/LOCAL";
    EXPECT_FLOAT_EQ(kavulScf.row(1).scf[3], user ? 1.2f : 1.6f) << scheme;
    EXPECT_FLOAT_EQ(kavulScf.SCIPCH[1], user ? 1.2f : 1.6f) << scheme;
    EXPECT_NEAR(kavulScf.HSTRS[3][1], 1.6f, 1e-6f) << scheme;  // the crown carries Bi alone
    EXPECT_EQ(kavulScf.row(1).rule.trimmed(), scheme);
  }
  EXPECT_EQ(kavulScf.NSCFAP, 1);  // the same brace found its row again
}

TEST_F(ScfTest, AppliedRowsAreFoundAgainOrTakenInTurn) {
  // Three rows; the brace's row, else the first free one, else the last.
  struct Case {
    std::array<int, 3> brace;  // joint, brace end, plane
    int row, inUse;            // the row given and NSCFAP from it on
  };
  const std::vector<Case> cases = {
      {{5, 6, 1}, 1, 1}, {{5, 7, 1}, 2, 2}, {{5, 6, 1}, 1, 2}, {{5, 6, 2}, 3, 3},
      // Full: the last row is given over, and its brace is not found again.
      {{8, 9, 1}, 3, 3}, {{5, 6, 2}, 3, 3}, {{5, 7, 1}, 2, 3},
      // Joint 0 frees the last row, which the next brace takes.
      {{0, 0, 0}, 3, 3}, {{8, 9, 1}, 3, 3}, {{8, 9, 1}, 3, 3}, {{5, 6, 1}, 1, 3},
  };
  kavulScf.applied.assign(3, kavul::ScfApplied{});
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    int r = 0;
    kavul::ScfApplied* row = kavul::AppliedRow(c.brace[0], c.brace[1], c.brace[2], r);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(r, c.row) << "call " << k + 1;
    EXPECT_EQ(row, &kavulScf.row(r));
    EXPECT_EQ((std::array<int, 3>{row->joint, row->brace, row->plane}), c.brace);
    kavul::AppliedRowsUpTo(r);
    EXPECT_EQ(kavulScf.NSCFAP, c.inUse) << "call " << k + 1;
  }
  // The table made free again in place (a new run) is taken from row 1.
  kavulScf.applied.assign(3, kavul::ScfApplied{});
  int r = 0;
  kavul::AppliedRow(5, 7, 1, r);
  EXPECT_EQ(r, 1);
  kavul::AppliedRow(5, 6, 1, r);
  EXPECT_EQ(r, 2);
  kavul::AppliedRow(5, 7, 1, r);
  EXPECT_EQ(r, 1);
  kavulScf.applied.clear();
  EXPECT_EQ(kavul::AppliedRow(5, 7, 1, r), nullptr);
  EXPECT_EQ(r, 0);
}

TEST_F(SetUpTest, TheSnCurveComesFromTheBraceTheBentCanOrTheDefault) {
  kavulScf.DEFWSN.assign("$NONE");
  Evaluate({0, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 0, 0);
  EXPECT_EQ(kavulScf.row(1).sncurve.trimmed(), "DOE-T");
  kavulScf.DEFWSN.assign("DEFCURVE");
  kavulScf.JSNJNT = 10;
  kavulScf.NJSNB = 2;
  kavulScf.JSNBR[1] = 21;
  kavulScf.JSNBR[2] = 20;
  kavulScf.JSNNAM[2].assign("BRACECURVE");
  Evaluate({0, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 0, 0);
  EXPECT_EQ(kavulScf.row(1).sncurve.trimmed(), "BRACECURVE");
  // A bent can keeps its SCFs unraised and takes the joint's bent-can curve.
  kavulScf.SCFMIN = {0, 1.6f, 1.6f, 1.6f};
  kavulScf.BCSNJ = {9, 10};
  kavulScf.BCSNN = {kavul::Text16("OTHER"), kavul::Text16("CANCURVE")};
  Evaluate({0, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 0, 0, "BENTCAN", "BC");
  EXPECT_EQ(kavulScf.row(1).sncurve.trimmed(), "CANCURVE");
  EXPECT_FLOAT_EQ(kavulScf.row(1).scf[1], 1.0f);
}

TEST_F(SetUpTest, AGivenCheckPositionGivesBothValuesFromItsHotSpot) {
  kavulState.IHSPOS = 4;
  kavulState.IWSIDE = 2;
  Evaluate({0, 2, 3, 1, 1, 5, 6, 1, 1}, 4.0f, -1.0f, 1.0f);
  EXPECT_FLOAT_EQ(kavulScf.HSMAX[1][1], kavulScf.HSTRS[12][1]);
  EXPECT_FLOAT_EQ(kavulScf.HSMAX[2][1], kavulScf.HSTRS[12][1]);
}

TEST_F(SetUpTest, OrigHasNoOutOfPlaneTermAndMovesChordStressesFromZero) {
  kavulScf.SCFTYP.assign("ORIG");
  kavulScf.BRFAX[1][1] = 4.0f;  // sn 2
  kavulScf.BRFOP[1][1] = 5.0f;
  int neval = 0;
  float cha = 2.0f;
  kavul::KWSCFU(1, 1, neval, -6.0f, cha, {0, 2, 1, 0, 0, 5, 1, 3, 3}, 10, "ORIG", "T");  // sc = 3
  for (std::size_t k = 1; k <= 8; ++k) {
    EXPECT_NEAR(kavulScf.HSTRS[k][1], 2.0f * 2.0f + 3.0f, 1e-5f) << k;
    EXPECT_NEAR(kavulScf.HSTRS[k + 8][1], 2.0f, 1e-5f) << k;
  }
}

TEST_F(SetUpTest, TheLaterOfEqualWorstBracesWinsTheStaticPass) {
  kavulState.JBREND[2] = 30;
  kavulState.BRAREA[2] = 2.0f;
  kavulState.BRDIA[2] = 2.0f;
  kavulState.BRINER[2] = 1.0f;
  kavulScf.BRFAX[1][1] = kavulScf.BRFAX[1][2] = 4.0f;
  ASSERT_TRUE(kavulState.SCFTAB.allocate({16, 3, 6, 1}));
  ASSERT_TRUE(kavulState.MODAMP.allocate({3, 1, 1, 1}));
  int neval = 0;
  float cha = 1.0f, worst = 0.0f;
  const std::array<float, 9> s{0, 2, 1, 0, 0, 5, 1, 0, 0};
  kavul::KWSCFU(1, 1, neval, 0.0f, cha, s, 10, "EFTHYMIOU", "K");
  kavul::KWSCFU(1, 2, neval, 0.0f, cha, s, 10, "EFTHYMIOU", "K");
  kavulState.IGUST = 3;
  kavul::KWWHSS(1, 1, neval, worst);
  EXPECT_FLOAT_EQ(worst, 10.0f);
  EXPECT_EQ(kavulScf.HSBNOD, 30);
  EXPECT_EQ(kavulScf.HSSIDE, 1);
  EXPECT_EQ(kavulScf.HSPSEL, 5);  // the later of the equal saddles of the chord side
  EXPECT_FLOAT_EQ(kavulState.SCFTAB(1, 2, 2), 10.0f);
  EXPECT_FLOAT_EQ(kavulState.MODAMP(1), 10.0f);
  EXPECT_EQ(kavulState.NHSBR, 2);
}

// ---- drivers -----------------------------------------------------------------------------------

class DriverTest : public ScfTest {
 protected:
  void SetUp() override {
    ScfTest::SetUp();
    kavulState.PRTMOD.assign("");
    kavulState.RUNTYP.assign("BUFFET");
    kavulState.IWDIR = 1;
    kavulState.IPLANE = 1;
    kavulState.NPLANE = 1;
    kavulState.CHAREA = 0.08f;
    kavulScf.applied.assign(8, kavul::ScfApplied{});
    kavulScf.SCFTYP.assign("EFTHYMIOU");
    kavulScf.JCPASS = 1;
    Chord(10.0f);
  }
  static void Braces(std::vector<float> degrees, float d) {
    kavulState.NBRJC = static_cast<int>(degrees.size());
    for (std::size_t i = 1; i <= degrees.size(); ++i) {
      kavulState.THDEG[i] = degrees[i - 1];
      kavulState.THETA[i] = degrees[i - 1] * 0.017453292f;
      kavulState.BRDIA[i] = d;
      kavulState.BRTHK[i] = 0.0125f;
      kavulState.BRAREA[i] = 0.02f;
      kavulState.BRINER[i] = 0.003f;
      kavulState.JBREND[i] = 20 + static_cast<int>(i);
    }
  }
  // The records on the diagnostics file that hold TEXT.
  static int Notes(std::string_view text) {
    int n = 0;
    for (const std::string& l : Records(16)) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(DriverTest, AKJointWithTooBigAGapFallsBackAndShortensTheChord) {
  Braces({30.0f, 30.0f}, 0.1f);  // g = (cos 30 - 0.1) / sin 30 = 1.53205
  int neval = 0, lfallb = 0;
  float cha = 0.0f;
  kavul::KWXKJT(1, 0, 1, 0.0f, cha, neval, lfallb);
  EXPECT_EQ(lfallb, 1);
  EXPECT_EQ(neval, 0);
  EXPECT_NEAR(kavulState.CHLEN, (10.0f - 1.53205f) / 2.0f, 1e-5f);
  EXPECT_TRUE(Has(Records(16), "                   K-joint has too big gap. Gap/diam. 1.53 (> 1.0). T-joint Scf "
                               "used. Alt. try 'Read' Scfs option."));
  // A later mode does not shorten it again, nor repeat the note.
  lfallb = 0;
  kavul::KWXKJT(1, 0, 2, 0.0f, cha, neval, lfallb);
  EXPECT_EQ(lfallb, 1);
  EXPECT_NEAR(kavulState.CHLEN, (10.0f - 1.53205f) / 2.0f, 1e-5f);
  EXPECT_EQ(Notes("K-joint has too big gap"), 1);
}

TEST_F(DriverTest, AKJointWithAModestGapIsAccepted) {
  Braces({45.0f, 45.0f}, 0.5f);  // g = 0.292893
  int neval = 0, lfallb = 0;
  float cha = 0.0f;
  kavul::KWXKJT(1, 0, 1, 0.0f, cha, neval, lfallb);
  EXPECT_EQ(lfallb, 0);
  EXPECT_EQ(neval, 2);
  EXPECT_EQ(kavulState.JTYPE.trimmed(), "K");
  EXPECT_FLOAT_EQ(cha, 0.08f);
  // The LLOYDS crown set of brace 1 saw the gap 0.292893.
  float s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  kavulScf.SCFTYP.assign("LLOYDS");
  neval = 0;
  kavul::KWXKJT(1, 0, 1, 0.0f, cha, neval, lfallb);
  kavul::KWKLLI(0.5f, 0.0125f, kavulState.THETA[1], 0.292893f, s1, s2, s3, s4, 21, 2);
  EXPECT_NEAR(kavulScf.row(1).scf[1], s1, 1e-5f * s1);
}

TEST_F(DriverTest, AnIrregularKtJointFallsBack) {
  struct Case {
    float mid;
    int fallback;
  };
  int notes = 0;
  for (const Case& c : {Case{84.0f, 1}, Case{86.0f, 0}}) {
    kavulState.NANPAS += 1;  // a new pass, so the note may be given again
    Braces({45.0f, c.mid, 45.0f}, 0.2f);
    int neval = 0, lfallb = 0;
    float cha = 0.0f;
    kavul::KWKTJT(1, 0, 1, 0.0f, cha, neval, lfallb);
    EXPECT_EQ(lfallb, c.fallback) << c.mid;
    notes += c.fallback;
    EXPECT_EQ(Notes("Irregular KT-joint. Mid-brace  6.000 deg. skew to chord (> 5). T-joint Scf used. Alt. try "
                    "'Read' Scf option."),
              notes)
        << c.mid;
    EXPECT_EQ(neval, c.fallback == 1 ? 0 : 3) << c.mid;
  }
}

TEST_F(DriverTest, ReadTakesTheUserPairAndTheDefaultSchemeOtherwise) {
  kavulScf.SCFTYP.assign("READ");
  kavulScf.SCFDEF.assign("LLOYDS");
  kavul::ScfUserPair p;
  p.joint = 1;
  p.brace = 21;
  p.scf = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  p.scope.assign("LOCAL");
  kavulScf.userPairs = {p};
  Braces({90.0f, 80.0f, 70.0f, 60.0f, 50.0f}, 0.5f);
  int neval = 0;
  kavul::KWTYJT(1, 22, 1, 0.0f, neval);
  EXPECT_EQ(kavulState.JTYPE.trimmed(), "NS");
  EXPECT_EQ(neval, 1);  // only the brace asked for keeps its hot spots
  EXPECT_EQ(kavulScf.NSCFAP, 5);
  EXPECT_EQ(kavulScf.row(1).rule.trimmed(), "RD/LOCAL");
  EXPECT_FLOAT_EQ(kavulScf.row(1).scf[7], 7.0f);
  EXPECT_EQ(kavulScf.row(2).rule.trimmed(), "LLOYDS");
  EXPECT_EQ(kavulScf.HSNODE[1], 22);
}

TEST_F(DriverTest, OrigLeavesTheSaddleSlotsToTheMinimumScfs) {
  kavulScf.SCFTYP.assign("ORIG");
  kavulScf.SCFMIN = {0, 1.1f, 1.2f, 1.3f};
  Braces({60.0f}, 0.5f);
  int neval = 0;
  kavul::KWTYJT(1, 0, 1, 0.0f, neval);
  EXPECT_EQ(kavulState.JTYPE.trimmed(), "T");
  const kavul::ScfApplied& r = kavulScf.row(1);
  EXPECT_EQ(r.rule.trimmed(), "ORIG");
  EXPECT_FLOAT_EQ(r.scf[5], 1.1f);
  EXPECT_FLOAT_EQ(r.scf[6], 1.1f);
  EXPECT_FLOAT_EQ(r.scf[7], 1.3f);
  EXPECT_FLOAT_EQ(r.scf[8], 1.3f);
  EXPECT_GT(r.scf[1], 1.1f);
}

// ---- member forces and the joint command ----------------------------------------------------------

// A bent can at node 1 on the chord elements 10 (1-2) and 11 (1-3) along x,
// in the plane z = 0.
class JointTest : public ScfTest {
 protected:
  void SetUp() override {
    ScfTest::SetUp();
    Model({{1, {0, 0, 0}}, {2, {-5, 0, 0}}, {3, {5, 0, 0}}}, {{10, 1, 2, 1.0f, 0.025f}, {11, 1, 3, 1.0f, 0.025f}});
    Plane(1, {0, 0, 1});
    kavul::KavulState& k = kavulState;
    k.IPLANE = 1;
    jcon.allocate({5, 2, 1, 1});
    for (int j = 1; j <= 2; ++j) {
      jcon(1, j) = 1;
      jcon(2, j) = j + 1;
      jcon(3, j) = j;
      jcon(4, j) = 1;
    }
    k.JCON.v = jcon.v;
    k.JCON.ext = jcon.ext;
    k.JCON.allocated = true;
    stwlc.allocate({12, 2, 1, 1});
    modfrc.allocate({12, 2, 3, 1});
    k.STWLC = stwlc.view();
    k.MODFRC = modfrc.view();
    k.ISLC = 1;
    k.JBSTAT = 1;
    k.NBRACE = 2;
    k.BRELEM[1] = 10;
    k.BRELEM[2] = 11;
    k.JBREND[1] = 2;
    k.JBREND[2] = 3;
    for (std::size_t i = 1; i <= 2; ++i) {
      k.BRAREA[i] = 0.5f;
      k.BRDIA[i] = 1.0f;
      k.BRINER[i] = 0.05f;
    }
    k.NMODE = 3;
    k.MODAMP.allocate({3, 1, 1, 1});
    k.MODSTR.allocate({3, 16, 6, 1});
    k.SCFTAB.allocate({16, 3, 6, 1});
    k.NPLANE = 1;
    kavulScf.GLBSCF = {0, 1, 1, 1};
    kavulScf.applied.assign(4, kavul::ScfApplied{});
  }
  kavul::KArray<float> stwlc, modfrc;
  kavul::KArray<std::int32_t> jcon;
};

TEST_F(JointTest, TheMemberForcesOfBothPassesAtTheJointEnd) {
  stwlc(1, 1) = 8.0f;  // N at end 1 of element 10
  stwlc(5, 1) = 2.0f;  // My
  stwlc(6, 1) = 3.0f;  // Mz
  for (int m = 1; m <= 3; ++m) {
    modfrc(1, 2, m) = 10.0f * static_cast<float>(m);
  }
  kavulScf.UMEAN = 2.0f;
  kavulScf.JCPASS = 1;
  std::array<float, 16> ax{}, ipb{}, opb{};
  int st = -1;
  kavul::JOINT_AXBEND(10, 1, 2, 1, 2, ax, ipb, opb, st);
  ASSERT_EQ(st, 0);
  EXPECT_FLOAT_EQ(ax[0], 2.0f);  // 8 / 2^2
  // Element along -x: y = z x ex, so n = (0,0,1) lies along the local z
  // axis and in-plane bending is -Mz.
  EXPECT_NEAR(ipb[0], -0.75f, 1e-6f);
  kavulScf.JCPASS = 2;
  ax = {};
  kavul::JOINT_AXBEND(11, 1, 3, 103, 2, ax, ipb, opb, st);
  EXPECT_FLOAT_EQ(ax[0], 30.0f);
  EXPECT_EQ(ax[1], 0.0f);
  kavul::JOINT_AXBEND(11, 1, 2, 3, 2, ax, ipb, opb, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Has(Records(15), "  JOINT_AXBEND ERROR ELEMENT      11 NODES        1,       2 NOT FOUND"));
}

TEST_F(JointTest, BraceSidesFollowTheAngleToTheFirstChordElement) {
  // Braces from joint 1 (chord towards node 2 at -x), each on its own
  // element in the plane z = 0; w = u x n points along +y.
  Model({{1, {0, 0, 0}}, {2, {-5, 0, 0}}, {3, {5, 0, 0}}, {4, {0.5f, 5, 0}}, {5, {0.1f, -5, 0}}, {6, {-3, 4, 0}}},
        {{10, 1, 2, 1.0f, 0.025f}, {11, 1, 3, 1.0f, 0.025f}, {12, 1, 4, 0.5f, 0.02f}, {13, 5, 1, 0.5f, 0.02f},
         {14, 1, 6, 0.5f, 0.02f}});
  kavul::KavulState& k = kavulState;
  jcon.allocate({5, 3, 1, 1});
  for (int j = 1; j <= 3; ++j) {
    jcon(1, j) = 1;
    jcon(2, j) = j + 3;
    jcon(3, j) = j + 2;
    jcon(4, j) = 1;
  }
  k.JCON.v = jcon.v;
  k.JCON.ext = jcon.ext;
  k.CHND1 = 2;
  k.NBRJC = 3;
  k.JBREND[1] = 4;
  k.JBREND[2] = 5;
  k.JBREND[3] = 6;
  kavul::KWBSID(1, 3);
  // Node 4: cos = -0.5 / 5.025 leans away from node 2 by more than 2.5
  // degrees; node 5 stands square within them on the other side, its
  // element running towards the joint; node 6 leans towards node 2.
  EXPECT_FLOAT_EQ(kavulScf.BRSIDE[1][1], 4.001f);
  EXPECT_FLOAT_EQ(kavulScf.BRSIDE[2][1], 1.0f);
  EXPECT_FLOAT_EQ(kavulScf.BRSIDE[1][2], 2.001f);
  EXPECT_FLOAT_EQ(kavulScf.BRSIDE[2][2], -1.0f);
  EXPECT_FLOAT_EQ(kavulScf.BRSIDE[1][3], 6.001f);
}

TEST_F(JointTest, ABentCanTakesItsOwnScfsForEveryElement) {
  kavul::BentCanScf b;
  b.joint = 1;
  b.scf[1] = {0, 2.0f, 3.0f, 4.0f, 5.0f};
  kavulScf.bentCanScfs = {b};
  kavulScf.SCFMIN = {0, 2.5f, 2.5f, 2.5f};
  stwlc(1, 1) = 1.0f;
  stwlc(1, 2) = 1.0f;
  kavulScf.JCPASS = 1;
  int st = -1;
  kavul::KWJSCF(1, 0, 2, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(kavulState.JTYPE.trimmed(), "BC");
  EXPECT_EQ(kavulScf.NSCFAP, 2);  // both chord elements are evaluated as braces
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(kavulScf.row(r).rule.trimmed(), "BENTCAN");
    EXPECT_EQ(kavulScf.row(r).scf, (std::array<float, 9>{0, 2, 2, 3, 3, 4, 4, 5, 5}));  // not raised
  }
  EXPECT_EQ(kavulState.NHSBR, 2);
  // The stresses use the raised SCFs: 2.5 x sn (2) at the crowns.
  EXPECT_NEAR(kavulScf.HSTRS[3][1], 5.0f, 1e-5f);
}

TEST_F(JointTest, AZeroStaticStressSkipsTheModalPass) {
  stwlc(1, 1) = 0.5f * 1e-11f;  // sn 1e-11 everywhere around the weld
  kavulState.MODAMP(2) = 5.0f;
  int st = -1;
  kavul::KWJHSS({1, 0}, 2, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(kavulState.JERR, 99);
  EXPECT_FLOAT_EQ(kavulState.SCFCUR, 1e-11f);
  for (int m = 1; m <= 3; ++m) EXPECT_EQ(kavulState.MODAMP(m), 0.0f);
  for (float v : kavulScf.HSSTA) EXPECT_EQ(v, 0.0f);
  // "NO_PRINT": the command writes on no unit.
  for (int unit : {6, 15, 16}) EXPECT_TRUE(Records(unit).empty()) << unit;
}

TEST_F(JointTest, TheModeTableHasAFullRowPerEigenmode) {
  kavulState.PRTMOD.assign("");
  kavulScf.SCFMIN = {0, 1.6f, 1.6f, 1.6f};
  stwlc(1, 1) = 1.0f;  // sn 2, SCFs raised to 1.6
  for (int m = 1; m <= 3; ++m) modfrc(1, 1, m) = static_cast<float>(m);
  int st = -1;
  kavul::KWJHSS({1, 0}, 2, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(kavulState.JERR, 0);
  EXPECT_NEAR(kavulState.SCFCUR, 3.2f, 1e-6f);
  EXPECT_NEAR(kavulState.MODAMP(3), 3.0f * 2.0f * 1.6f, 1e-5f);
  const std::vector<std::string> out = Records(6), print = Records(15), diag = Records(16);
  EXPECT_TRUE(Has(diag, "       SCF MINIMUM IS   1.60 ALL SCFS LESS THAN THIS WILL BE RESET TO THIS VALUE"));
  // All sixteen hot spots are equal: the brace side, visited last, and its
  // last position hold the worst.
  EXPECT_TRUE(Has(out, " MAX HOT SPOT STATIC STRESS =   3.2000E+00 IS  BRACE  SIDE AT POSITION 8"));
  std::vector<std::string> rows;
  for (const std::string& l : out)
    if (l.size() > 40 && (l.substr(31, 5) == "CHORD" || l.substr(31, 5) == "BRACE")) rows.push_back(l);
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0], "  1          3.2000E+00        CHORD  1             3.2000E+00");
  EXPECT_EQ(rows[2], "  3          9.6000E+00        CHORD  3             3.2000E+00");
  EXPECT_EQ(rows[3].substr(0, 36), std::string(31, ' ') + "CHORD");
  EXPECT_EQ(print.size(), out.size());
}

TEST_F(JointTest, AnAppliedRecordWithZeroScfsGetsANote) {
  kavulState.NBRJC = 3;
  kavulState.JBREND[3] = 7;
  kavulState.NPLANE = 1;
  stwlc(1, 1) = 1.0f;
  kavul::ScfApplied& r = kavulScf.row(3);
  r.joint = 1;
  r.brace = 7;
  r.plane = 1;
  r.jtype.assign("KT");
  r.sncurve.assign("CURVE-A");
  r.rule.assign("EFTHYMIOU");
  r.scf = {0, 0.0f, 1.5f, -1.0f, 2.0f, 0.0f, 3.0f, 4.0f, 5.0f};
  kavulScf.NSCFAP = 3;
  kavulState.RUNTYP.assign("BUFFET");
  kavulState.IWDIR = 1;
  int st = -1;
  kavul::KWJHSS({1, 0}, 2, st);
  const std::vector<std::string> diag = Records(16);
  const std::string line = std::string(19, ' ') + "BrcEnds 1       7       SNcrv CURVE-A          KT-jnt   Scf EFTHYMIOU" +
                           "  0.00  1.50 -1.00  2.00  0.00  3.00  4.00  5.00";
  EXPECT_TRUE(Has(diag, line));
  EXPECT_TRUE(Has(diag, std::string(71, ' ') + "NOTE! 3 Scfs are 0.0"));
}

}  // namespace
