// Validity checks and influence SCFs of K and KT joints.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scf/tublib/tublib.h"
#include "tests/scf/scf_fixture.h"

namespace {

using scftest::Close;
using tublib::Scf8;

using scftest::kDeg;

class Influence : public scftest::ScfTest {};

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectVector(const Scf8& got, const double (&want)[8]) {
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Close(got[i], want[i])) << "slot " << i + 1;
}

TEST_F(Influence, ValidityOfTheJointParameters) {
  struct VCase {
    const char* what;
    float beta, gamma, tau, theta, alpha;
    int status;
    float beta2, gamma2, tau2, theta2, alpha2;
  };
  const float th = 60 * kDeg;
  const VCase cases[] = {
      {"inside", 0.5f, 20, 0.5f, th, 8, 0, 0.5f, 20, 0.5f, th, 8},
      {"short chord", 0.5f, 20, 0.5f, th, 3, 7, 0.5f, 20, 0.5f, th, 4},
      {"long chord is no violation", 0.5f, 20, 0.5f, th, 50, 0, 0.5f, 20, 0.5f, th, 50},
      {"narrow brace", 0.1f, 20, 0.5f, th, 8, 1, 0.13f, 20, 0.5f, th, 8},
      {"wide brace", 1.1f, 20, 0.5f, th, 8, 2, 1.0f, 20, 0.5f, th, 8},
      {"last violation counts", 0.1f, 40, 0.1f, 0.2f, 8, 9, 0.13f, 35, 0.25f, 0.5236f, 8},
      {"steep", 0.5f, 5, 1.5f, 1.6f, 8, 10, 0.5f, 10, 1.0f, 1.5708f, 8},
      // Values that are not finite are violations: NaN and an infinity with
      // no upper bound take the lower bound.
      {"beta not a number", kNan, 20, 0.5f, th, 8, 1, 0.13f, 20, 0.5f, th, 8},
      {"gamma not a number", 0.5f, kNan, 0.5f, th, 8, 5, 0.5f, 10, 0.5f, th, 8},
      {"infinite tau", 0.5f, 20, kInf, th, 8, 4, 0.5f, 20, 1.0f, th, 8},
      {"infinite alpha", 0.5f, 20, 0.5f, th, kInf, 7, 0.5f, 20, 0.5f, th, 4},
      {"theta not a number", 0.5f, 20, 0.5f, kNan, 8, 9, 0.5f, 20, 0.5f, 0.5236f, 8},
  };
  for (const VCase& k : cases) {
    SCOPED_TRACE(k.what);
    float b = k.beta, g = k.gamma, t = k.tau, theta = k.theta, a = k.alpha;
    int status = 0;
    tublib::SCIVAL(true, false, b, g, t, theta, a, status);
    EXPECT_EQ(status, k.status);
    EXPECT_FLOAT_EQ(b, k.beta2);
    EXPECT_FLOAT_EQ(g, k.gamma2);
    EXPECT_FLOAT_EQ(t, k.tau2);
    EXPECT_FLOAT_EQ(theta, k.theta2);
    EXPECT_FLOAT_EQ(a, k.alpha2);
  }
  EXPECT_TRUE(Lines().empty());
  // Check off: nothing changes.
  float b = 0.05f, g = 50, t = 2, theta = 0, a = 1;
  int status = -3;
  tublib::SCIVAL(false, true, b, g, t, theta, a, status);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(b, 0.05f);
  EXPECT_EQ(theta, 0.0f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Influence, ValidityOfTheGap) {
  struct ZCase {
    float zeta;
    int status;
    float zeta2;
    const char* line;
  };
  const ZCase cases[] = {
      {0.5f, 0, 0.5f, nullptr},
      {1.3f, 12, 1.0f, "    * ZETA =    1.300 above upper limit of    1.000"},
      {-0.2f, 11, 0.0f, "    * ZETA =   -0.200 below lower limit of    0.000"},
      {kNan, 11, 0.0f, "    * ZETA =      NaN below lower limit of    0.000"},
      {-kInf, 11, 0.0f, "    * ZETA =     -Inf below lower limit of    0.000"},
  };
  for (const ZCase& k : cases) {
    SCOPED_TRACE(k.zeta);
    float b = 0.5f, theta = 1, z = k.zeta;
    int status = 0;
    tublib::SCIZET(true, true, b, theta, z, status);
    EXPECT_EQ(status, k.status);
    EXPECT_FLOAT_EQ(z, k.zeta2);
    const std::vector<std::string> lines = Lines();
    if (k.line == nullptr)
      EXPECT_TRUE(lines.empty());
    else
      EXPECT_EQ(lines, std::vector<std::string>{k.line});
  }
}

TEST_F(Influence, BaseVectorOfASimpleJoint) {
  Scf8 t{};
  tublib::SCITYB(0.5f, 20, 0.5f, 90 * kDeg, t);
  ExpectVector(t, {10.1952, 2.0936, 7.6447, 1.9247, 6.8438, 5.2745, 2.5304, 2.3494});
  // A brace as wide as the chord takes the effective beta 0.98755 in the
  // slots marked for it and plain beta elsewhere.
  const float bEff = 0.98755f, g = 20, tau = 0.5f;
  tublib::SCITYB(1.0f, g, tau, 90 * kDeg, t);
  EXPECT_TRUE(Close(t[0], std::pow(g, 1.2) * tau * bEff * (2.12 - 2 * bEff)));
  EXPECT_TRUE(Close(t[1], std::pow(g, 0.2) * tau * (3.5 - 2.4)));
  EXPECT_TRUE(Close(t[3], 2.6 * std::pow(g, 0.3 - 0.5)));
}

TEST_F(Influence, KJointSingleAndBalanced) {
  // betaA = betaB 0.5, gamma 20, tau 0.5, theta 45 both, zeta 0.05, alpha 20,
  // fixity 0.7.
  const float b = 0.5f, g = 20, t = 0.5f, th = 45 * kDeg, z = 0.05f, a = 20, c = 0.7f;
  Scf8 r{};
  tublib::SCIKSB(b, b, g, t, t, th, th, z, a, c, false, r);
  ExpectVector(r, {5.3019, 4.3496, 4.3365, 3.2164, 2.1487, 2.1087, 3.9155, 3.5066});
  tublib::SCIKBB(b, b, g, t, t, th, th, z, a, c, false, r);
  ExpectVector(r, {2.5900, 4.3992, 1.6747, 4.1419, 2.6679, 2.0907, 5.6588, 4.5023});
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Influence, FarNeighboursHaveNoEffect) {
  const float b = 0.5f, g = 20, t = 0.5f, th = 45 * kDeg;
  float s = 0, c = 0;
  tublib::SCIRDF(b, b, g, t, t, th, th, 10, s, c);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(c, 1.0f);
  Scf8 i{};
  tublib::SCIIFN(b, b, g, t, t, th, th, 100, i);
  for (float v : i) EXPECT_NEAR(v, 0.0f, 1e-6f);
  // A loaded-alone brace then has the design factors times its base SCFs.
  Scf8 base{}, r{};
  tublib::SCITYB(b, g, t, th, base);
  tublib::SCIKSB(b, b, g, t, t, th, th, 10, 20, 0.7f, false, r);
  EXPECT_TRUE(Close(r[tublib::kChAxSa], 1.18 * base[0]));
  EXPECT_TRUE(Close(r[tublib::kBrAxCr], 1.23 * base[3]));
  EXPECT_TRUE(Close(r[tublib::kChIpbCr], 1.15 * base[6]));
  EXPECT_TRUE(Close(r[tublib::kBrOpbSa], 1.18 * base[5]));
}

TEST_F(Influence, SteeperNeighbourSelectsTheOtherExponents) {
  // Slot 1 scales with (SA/SB)^k1: k1 = 1 for an equal or flatter neighbour,
  // 5 for a steeper one; the rest of the slot does not depend on thetaY.
  const float b = 0.5f, g = 20, t = 0.5f, thX = 45 * kDeg, z = 0.1f;
  Scf8 same{}, flat{}, steep{};
  tublib::SCIIFN(b, b, g, t, t, thX, thX, z, same);
  tublib::SCIIFN(b, b, g, t, t, thX, 40 * kDeg, z, flat);
  tublib::SCIIFN(b, b, g, t, t, thX, 60 * kDeg, z, steep);
  const double rFlat = std::sin(45 * kDeg) / std::sin(40 * kDeg);
  const double rSteep = std::sin(45 * kDeg) / std::sin(60 * kDeg);
  EXPECT_TRUE(Close(flat[0], same[0] * rFlat));
  EXPECT_TRUE(Close(steep[0], same[0] * std::pow(rSteep, 5)));
  EXPECT_TRUE(Close(flat[2], same[2] * rFlat * rFlat));
  EXPECT_TRUE(Close(steep[2], same[2] * std::pow(rSteep, 4)));
}

TEST_F(Influence, KtJointsReduceToTheKJointFarFromTheThirdBrace) {
  const float b = 0.5f, g = 20, t = 0.5f, th = 45 * kDeg, z = 0.05f, a = 20, c = 0.7f;
  const float far = 10;
  Scf8 k{}, kt{};
  // Outer brace alone, C far away: the K joint with A loaded alone.
  tublib::SCIKSB(b, b, g, t, t, th, th, z, a, c, false, k);
  tublib::SCIKTK(b, b, g, t, t, t, th, th, z, far, a, c, b, th, false, kt);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Close(kt[i], k[i])) << i;
  // Central brace alone, C far away: the K joint with B loaded alone.
  tublib::SCIKTT(b, b, g, t, t, t, th, th, z, far, a, c, b, th, false, kt);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Close(kt[i], k[i])) << i;
  // Outer brace, all loaded, C far away: the OPB results are those of the
  // balanced K joint.
  tublib::SCIKBB(b, b, g, t, t, th, th, z, a, c, false, k);
  tublib::SCIKTO(b, b, g, t, t, t, th, th, z, far, far, a, c, b, th, false, kt);
  EXPECT_TRUE(Close(kt[tublib::kChOpbSa], k[tublib::kChOpbSa]));
  EXPECT_TRUE(Close(kt[tublib::kBrOpbSa], k[tublib::kBrOpbSa]));
  // Central brace, all loaded, C far away: the IPB and OPB results are those
  // of the balanced K joint seen from B (the IPB influence adds, so the A
  // side governs).
  tublib::SCIKTC(b, b, g, t, t, t, th, th, z, far, far, a, c, b, th, false, kt);
  for (int slot : {tublib::kChIpbCr, tublib::kBrIpbCr, tublib::kChOpbSa, tublib::kBrOpbSa})
    EXPECT_TRUE(Close(kt[slot], k[slot])) << slot;
}

TEST_F(Influence, CentralBraceTakesTheLargerSide) {
  // A narrower brace C close to B influences B more than A does: each axial
  // and IPB result is the larger of the two sides, so swapping the outer
  // braces leaves the central brace's SCFs unchanged.
  const float g = 20, t = 0.5f, th = 45 * kDeg, a = 20, c = 0.7f;
  Scf8 one{}, two{};
  tublib::SCIKTC(0.5f, 0.4f, g, t, t, t, th, th, 0.05f, 0.9f, 0.3f, a, c, 0.6f, th, false, one);
  tublib::SCIKTC(0.4f, 0.5f, g, t, t, t, th, th, 0.3f, 0.9f, 0.05f, a, c, 0.6f, th, false, two);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Close(one[i], two[i])) << i;
}

TEST_F(Influence, TraceNamesTheCaseAndItsVectors) {
  const float b = 0.5f, g = 20, t = 0.5f, th = 45 * kDeg;
  Scf8 r{};
  tublib::SCIKSB(b, b, g, t, t, th, th, 0.05f, 20, 0.7f, true, r);
  const std::vector<std::string> want = {
      "    * K-joint, single brace loaded",
      "    * TA: 5.09758 1.8869 4.09986 1.92467 3.79681 3.37142 1.86846 1.80233",
      "    * SAB: 0.88143 1.35866",
      "    * BA: 1.2121 1.19849",
      "    * FA: 1.0 1.0 1.0",
      "    * SCFs: 5.30193 4.34961 4.33649 3.2164 2.14873 2.10873 3.91555 3.50657"};
  EXPECT_EQ(Lines(), want);
  std::vector<std::string> lines;
  tublib::SCIKTC(b, b, g, t, t, t, th, th, 0.05f, 0.6f, 0.05f, 20, 0.7f, b, th, true, r);
  lines = Lines();
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[4], "    * IFBA(1-4): 0.527519 8.054133E-02 0.586228 -0.257074");
  EXPECT_EQ(lines.front(), "    * KT-joint, Central brace (KTT)");
  EXPECT_EQ(lines.back().substr(0, 12), "    * SCFs: ");
}

}  // namespace
