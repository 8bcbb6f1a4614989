// The vortex-shedding response of a member against closed forms worked by
// hand: the first eigenvalue of a beam with end springs, the mode's peak
// and mode factor, the lift coefficient and lock-in amplitudes, the
// hot-spot stresses of the mode, the speed bins of a direction, the damage
// of one cycle and of a year, the shift of an SN curve, and the small
// helpers of the vortex and combined runs.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "tests/kavul/kavul_fixture.h"
#include "kavul/kwscf.h"
#include "envfat/efsnparse.h"
#include "kavul/kwvort.h"

namespace kavultest {
namespace {

using kavul::kavulVortex;
constexpr double kPi = 3.14159265358979323846;

class VortexTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    kavul::KavulVortexResetForTest();
  }
  void TearDown() override {
    kavul::KavulVortexResetForTest();
    KavulTest::TearDown();
  }
};

struct BeamCase {
  float kap1, kap2;
  double lambda;
};

class BeamTest : public VortexTest, public ::testing::WithParamInterface<BeamCase> {};

// The roots of the frequency equations: pinned-pinned pi, fixed-fixed
// cosh l cos l = 1, pinned-fixed tan l = tanh l, fixed-free cosh l cos l =
// -1, and springs of stiffness 1 (fixity 0.5) at both ends.
TEST_P(BeamTest, TheFirstEigenvalueIsTheRootOfTheFrequencyEquation) {
  const BeamCase& c = GetParam();
  double lambda = 0.0;
  kavul::Mat24 bc1{}, bc2{};
  kavul::Mat44 m{};
  kavul::KWFREQ(c.kap1, c.kap2, lambda, bc1, bc2, m);
  EXPECT_NEAR(lambda, c.lambda, 2e-5);
  EXPECT_NEAR(kavul::KWDET4(m), 0.0, 1e-6 * std::cosh(lambda) * std::cosh(lambda));
  EXPECT_TRUE(Records(15).empty());  // converged without a warning
}

INSTANTIATE_TEST_SUITE_P(Ends, BeamTest,
                         ::testing::Values(BeamCase{0.0f, 0.0f, kPi}, BeamCase{1e20f, 1e20f, 4.730041},
                                           BeamCase{0.0f, 1e20f, 3.926602}, BeamCase{1e20f, 0.0f, 3.926602},
                                           BeamCase{1.0f, 1.0f, 3.39880}, BeamCase{1e20f, -1.0f, 1.875104},
                                           BeamCase{-1.0f, 1e20f, 1.875104}));

TEST_F(VortexTest, ThePinnedModeIsASineWithItsPeakAtMidLength) {
  double lambda = 0.0;
  kavul::Mat24 bc1{}, bc2{};
  kavul::Mat44 m{};
  kavul::KWFREQ(0.0f, 0.0f, lambda, bc1, bc2, m);
  kavul::Vec4 v{};
  int st = 9;
  kavul::VECITR(m, v, st);
  EXPECT_EQ(st, 0);
  int ipeak = 0;
  double gamma = 0.0;
  kavul::KWMODE(v, ipeak, lambda, gamma);
  EXPECT_EQ(ipeak, 50);
  EXPECT_NEAR(std::fabs(v[0]), 1.0, 1e-6);
  for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(v[k], 0.0, 1e-5);
  EXPECT_NEAR(gamma, std::sqrt(4.0 / 3.0), 1e-4);  // sqrt(int sin^2 / int sin^4)
}

TEST_F(VortexTest, TheCantileverModePeaksAtItsFreeEnd) {
  double lambda = 0.0;
  kavul::Mat24 bc1{}, bc2{};
  kavul::Mat44 m{};
  kavul::KWFREQ(1e20f, -1.0f, lambda, bc1, bc2, m);
  kavul::Vec4 v{};
  int st = 9, ipeak = 0;
  double gamma = 0.0;
  kavul::VECITR(m, v, st);
  kavul::KWMODE(v, ipeak, lambda, gamma);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(ipeak, 100);
  // phi = 0 and phi' = 0 at the fixed end.
  EXPECT_NEAR(v[1] + v[2], 0.0, 1e-6);
  EXPECT_NEAR(v[0] + v[3], 0.0, 1e-6);
}

TEST_F(VortexTest, ASingularFrequencyMatrixHasNoMode) {
  kavul::Vec4 v{};
  int st = 0;
  kavul::VECITR(kavul::Mat44{}, v, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Has(Records(15), " *** ERROR *** DETERMINANT ZERO IN VECITR"));
  EXPECT_EQ(Joined(Messages()), "Error in VECITR. Determinant of frequency equation matrix is zero");
}

TEST_F(VortexTest, DeterminantsAndBasisRows) {
  const kavul::Mat44 m = {2, 1, 0, 3, 1, 3, 2, 0, 0, 1, 4, 1, 5, 0, 1, 2};
  // Worked by cofactors (rows 2 1 0 5 / 1 3 1 0 / 0 2 4 1 / 3 0 1 2).
  EXPECT_NEAR(kavul::KWDET4(m), -136.0, 1e-9);
  EXPECT_NEAR(kavul::KWCDET({2, 1, 0, 3}, {1, 3, 2, 0}, {0, 1, 4, 1}, {5, 0, 1, 2}), -136.0, 1e-9);
  kavul::Mat44 p{}, q{};
  kavul::KWBFUN(0.3, 2.0, p);
  EXPECT_NEAR(p[3], -8.0 * std::cos(0.6), 1e-12);       // row 4, column 1
  EXPECT_NEAR(p[4 * 2 + 2], 4.0 * std::cosh(0.6), 1e-12);  // row 3, column 3
  kavul::KWBDER(0.3, q);
  EXPECT_NEAR(q[1], -std::sin(0.3), 1e-12);
  EXPECT_NEAR(q[12], std::cosh(0.3), 1e-12);
  // An elastic spring: phi'' = kappa phi' at end 1, -kappa phi' at end 2.
  kavul::Mat24 bc{};
  kavul::KWBCON(1.0f, bc, 1);
  EXPECT_NEAR(-bc[3] / bc[5], 1.0, 1e-7);
  kavul::KWBCON(1.0f, bc, 2);
  EXPECT_NEAR(-bc[3] / bc[5], -1.0, 1e-7);
}

TEST_F(VortexTest, LiftCoefficientOverTheReynoldsRange) {
  EXPECT_NEAR(kavul::KWCLFT(1e4f, 1.0f), 0.375339f, 2e-6f);
  EXPECT_NEAR(kavul::KWCLFT(1e5f, 1.0f), 0.420000f, 2e-6f);
  EXPECT_EQ(kavul::KWCLFT(1e6f, 1.0f), 0.15f);
  EXPECT_NEAR(kavul::KWCLFT(287346.47f, 1.0f), 0.415972f, 2e-6f);
}

// The steel tube D 0.5, t 0.02, L 20 with pinned ends in air.
constexpr float kMe = 236.99095f, kFn = 3.4481576f, kZeta = 0.00151776f, kUcrit = 8.6203941f;

TEST_F(VortexTest, LockInAmplitudesAroundTheCriticalSpeed) {
  const float gamma = 1.1547005f, re = 287346.47f;
  float an = -1, ab = -1, uc = 0;
  kavul::AMPCAL(1, kMe, 1.225f, 0.5f, 0.2f, gamma, 1.0f, re, kZeta, kUcrit, kFn, 0.1f, an, ab, uc);
  EXPECT_NEAR(uc, 8.62039f, 1e-4f);
  // Single precision holds A0 to about 1e-5 of itself.
  EXPECT_NEAR(ab, 0.0331554f, 4e-7f);  // A0: at the critical speed both bands peak
  EXPECT_NEAR(an, 0.0331554f, 4e-7f);
  kavul::AMPCAL(1, kMe, 1.225f, 0.5f, 0.2f, gamma, 1.0f, re, kZeta, 0.9f * uc, kFn, 0.1f, an, ab, uc);
  EXPECT_NEAR(ab, 0.0249315f, 3e-7f);
  EXPECT_NEAR(an, 0.0222082f, 3e-7f);
  an = ab = -1.0f;
  kavul::AMPCAL(2, kMe, 1.225f, 0.5f, 0.2f, gamma, 1.0f, re, kZeta, kUcrit, kFn, 0.1f, an, ab, uc);
  EXPECT_EQ(an, -1.0f);  // an unknown method leaves the amplitudes
  EXPECT_TRUE(Has(Records(15), " INVALID METHOD IN AMPCAL      2"));
  for (float r : {0.6f, 1.4f, 0.3f}) {
    const float u = r * (kFn * 0.5f / 0.2f);
    kavul::AMPCAL(1, kMe, 1.225f, 0.5f, 0.2f, gamma, 1.0f, re, kZeta, u, kFn, 0.1f, an, ab, uc);
    EXPECT_EQ(an, 0.0f) << r;
    EXPECT_EQ(ab, 0.0f) << r;
  }
}

// The mode (0, 0, 1, 0), a cosh, with l = 2 and its peak at mid-length:
// k0 = 4, kp = 4 cosh 1; amplitude 0.01, E 2e11, D 0.5, L 10: the stress
// factor 0.5 A E D / L^2 = 5e6.  Chord side SCFs 2 (in plane) and 3 (out of
// plane), brace side 1.5 and 2.5, centre 1.6.
class HotSpotStressTest : public VortexTest {
 protected:
  void Stress(float theta, bool lorien) {
    std::array<float, 16> ipb{}, opb{};
    std::array<float, 8> mid{};
    for (int p = 0; p < 8; ++p) {
      const double psi = p * kPi / 4.0;
      ipb[static_cast<std::size_t>(p)] = static_cast<float>(2.0 * std::cos(psi));
      opb[static_cast<std::size_t>(p)] = static_cast<float>(3.0 * std::sin(psi));
      ipb[static_cast<std::size_t>(p + 8)] = static_cast<float>(1.5 * std::cos(psi));
      opb[static_cast<std::size_t>(p + 8)] = static_cast<float>(2.5 * std::sin(psi));
      mid[static_cast<std::size_t>(p)] = 1.6f;
    }
    kavul::KWVSTR({0, 0, 1, 0}, 50, ipb, opb, mid, 0.5f, 2.0, 2e11f, send, scen, 0.01f, 10.0f, theta, lorien);
  }
  std::array<float, 16> send{};
  std::array<float, 8> scen{};
};

TEST_F(HotSpotStressTest, TheAngleAroundTheBraceEntersOnceThroughTheScfs) {
  Stress(static_cast<float>(kPi / 6), false);  // 30 degrees from the plane normal
  EXPECT_NEAR(send[1], 5.0884482e7f, 40.0f);   // 2e7 (1.41421 x 0.5 + 2.12132 x 0.86603)
  EXPECT_NEAR(send[9], 4.1225224e7f, 40.0f);
  // Out of plane only (vibration along the normal): the saddle at 90
  // degrees carries the full out-of-plane stress, 2e7 x 3.
  Stress(0.0f, false);
  EXPECT_NEAR(send[2], 6.0e7f, 40.0f);
  EXPECT_NEAR(send[0], 0.0f, 1.0f);
  // The joint at the element's second end turns the vibration angle.
  Stress(static_cast<float>(kPi / 6), true);
  EXPECT_NEAR(send[1], -2.2600211e7f, 40.0f);
}

TEST_F(HotSpotStressTest, TheCentreStressPeaksAtTheVibrationDirection) {
  Stress(static_cast<float>(kPi / 6), false);
  EXPECT_NEAR(scen[1], 4.7696046e7f, 40.0f);  // 5e6 kp (0.5 cos 45 + 0.866 sin 45) 1.6
  // At 45 degrees the bending plane lies between positions 1 and 3: the
  // largest centre stress is the full 5e6 kp 1.6 at position 2, never
  // sqrt 2 times it.
  Stress(static_cast<float>(kPi / 4), false);
  float big = 0.0f;
  for (float s : scen) big = std::max(big, std::fabs(s));
  EXPECT_NEAR(big, 4.9378580e7f, 40.0f);
  EXPECT_NEAR(scen[1], 4.9378580e7f, 40.0f);
  EXPECT_NEAR(scen[0], 4.9378580e7f * 0.70710678f, 40.0f);
  kavul::KWVSTR({0, 0, 1, 0}, 50, send, send, scen, 0.5f, 2.0, 2e11f, send, scen, 0.0f, 10.0f, 0.3f, false);
  for (float s : send) EXPECT_EQ(s, 0.0f);
  for (float s : scen) EXPECT_EQ(s, 0.0f);
}

// The pinned tube horizontal along y, the wind along x at the reference
// height (API profile, speed ratio 1): vibration vertical, plane normal
// vertical, so the vibration is out of plane.
class ResponseTest : public VortexTest {
 protected:
  void SetUp() override {
    VortexTest::SetUp();
    kavul::kavulState.ZREF = 10.0f;
    kavul::kavulState.ZBASE = 10.0f;
    m.xyz = {0, 0, 0, 0, 20, 0};
    m.d = 0.5f;
    m.t = 0.02f;
    m.e = 2.1e11f;
    m.rhos = 7850.0f;
    m.alpha = 0.1f;
    m.wdir = {1, 0, 0};
    m.rhoa = 1.225f;
    m.nu = 1.5e-5f;
    m.ca = 1.0f;
    m.st = 0.2f;
    m.rtr = 1.0f;
    m.ti = 0.1f;
    m.pnorm = {0, 0, 1};
    m.iband = 3;
    m.scfmid.fill(1.0f);
  }
  kavul::VortexMember m;
  kavul::VortexStress out;
};

TEST_F(ResponseTest, FrequencyCriticalSpeedAndCentreStressOfThePinnedTube) {
  const std::array<float, 2> bins = {8.6203941f, 20.0f};
  float fn = 0, uc = 0;
  bool ln = false;
  int st = 9;
  kavul::VORFAT(m, 0.0f, 0.0f, bins, 2, out, fn, uc, ln, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(fn, 3.44816f, 2e-5f);
  EXPECT_NEAR(uc, 8.62039f, 5e-5f);
  EXPECT_FLOAT_EQ(out.umem[0], 8.6203941f);
  // 0.5 A0 E D / L^2 times the curvature -pi^2 at mid-length, at 90 degrees.
  EXPECT_NEAR(std::fabs(out.strcen[0][2]), 4.2949076e7f, 4e7f * 2e-4f);
  EXPECT_NEAR(out.strcen[0][0], 0.0f, 1e2f);
  for (float s : out.strend[0]) EXPECT_NEAR(s, 0.0f, 1e3f);  // pinned: no end curvature
  for (float s : out.strcen[1]) EXPECT_EQ(s, 0.0f);          // 20 m/s is past lock-in
  // Narrow-band excitation is flagged where the chosen amplitude is the
  // narrow band's: at the critical speed both bands are A0, at 0.9 of it
  // the broad band is the larger.
  EXPECT_TRUE(ln);
  m.iband = 1;
  const std::array<float, 1> below = {0.9f * 8.6203941f};
  ln = false;
  kavul::VORFAT(m, 0.0f, 0.0f, below, 1, out, fn, uc, ln, st);
  EXPECT_FALSE(ln);
  const float broad = out.strcen[0][2];
  m.iband = 2;
  kavul::VORFAT(m, 0.0f, 0.0f, below, 1, out, fn, uc, ln, st);
  EXPECT_TRUE(ln);
  // A band code the commands never set counts as broad and narrow.
  m.iband = 7;
  kavul::VORFAT(m, 0.0f, 0.0f, below, 1, out, fn, uc, ln, st);
  EXPECT_EQ(out.strcen[0][2], broad);
}

TEST_F(ResponseTest, NoStressWithoutCrossWindOrFrequency) {
  const std::array<float, 1> bins = {8.6203941f};
  float fn = 0, uc = 0;
  bool ln = false;
  int st = 9;
  m.wdir = {0, 1, 0};  // along the member
  kavul::VORFAT(m, 0.0f, 0.0f, bins, 1, out, fn, uc, ln, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out.umem[0], 0.0f);
  for (float s : out.strcen[0]) EXPECT_EQ(s, 0.0f);
  // An axial force beyond buckling: the warning lines, status 0 and no
  // stress, whatever the arrays held before.
  m.wdir = {1, 0, 0};
  for (auto& r : out.strcen) r.fill(7.0f);
  const float inertia = static_cast<float>(kPi / 64 * (std::pow(0.5, 4) - std::pow(0.46, 4)));
  m.pax = 2.0f * 2.1e11f * inertia * static_cast<float>(kPi * kPi);
  kavul::VORFAT(m, 0.0f, 0.0f, bins, 1, out, fn, uc, ln, st);
  EXPECT_EQ(st, 0);
  for (float s : out.strcen[0]) EXPECT_EQ(s, 0.0f);
  const auto r = Records(15);
  EXPECT_TRUE(Has(r, " *** ERROR *** EIGENVALUE NEGATIVE"));
  EXPECT_TRUE(Has(r, " ** WARNING ** AXIAL FORCE MODIFIES EIGENVALUE BY MORE"));
}

TEST_F(ResponseTest, AZeroLengthOrMassIsAnError) {
  const std::array<float, 1> bins = {8.0f};
  float fn = 0, uc = 0;
  bool ln = false;
  int st = 0;
  m.xyz = {1, 2, 3, 1, 2, 3};
  kavul::VORFAT(m, 0.0f, 0.0f, bins, 1, out, fn, uc, ln, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Has(Records(15), " *** ERROR *** MEMBER LENGTH IS ZERO"));
  EXPECT_EQ(Joined(Messages()), "Error in VORFAT. Member with zero length is found");
  m.xyz = {0, 0, 0, 0, 20, 0};
  m.rhos = -8000.0f;
  m.rhoa = 0.0f;
  st = 0;
  kavul::VORFAT(m, 0.0f, 0.0f, bins, 1, out, fn, uc, ln, st);
  EXPECT_EQ(st, 1);
  EXPECT_NE(Joined(Messages()).find("Error in VORFAT. Effective mass per unit length is not postive:"),
            std::string::npos);
}

TEST_F(VortexTest, SpeedBinsSpreadEachClassUniformly) {
  const std::array<float, 2> v = {5, 15}, p = {0.6f, 0.4f};
  std::array<float, 50> u{}, pb{};
  kavul::KWSPDB(v, p, 2, u, pb, 50, 15.0f);
  EXPECT_NEAR(u[0], 0.15f, 1e-6f);
  EXPECT_NEAR(u[49], 14.85f, 2e-5f);
  EXPECT_NEAR(pb[0], 0.018f, 1e-6f);
  EXPECT_NEAR(pb[33], 0.022f, 1e-6f);  // the bin 9.9 ... 10.2 straddles two classes
  EXPECT_NEAR(pb[49], 0.024f, 1e-6f);
  EXPECT_NEAR(std::accumulate(pb.begin(), pb.end(), 0.0f), 1.0f, 1e-6f);
}

TEST_F(VortexTest, ClassesWithoutWidthLendNoTime) {
  std::array<float, 50> u{}, pb{};
  // All speeds 0: no bin has any time, and nothing is 0 / 0.
  const std::array<float, 2> zero = {0, 0}, p = {0.5f, 0.5f};
  kavul::KWSPDB(zero, p, 2, u, pb, 50, 0.0f);
  for (float x : pb) EXPECT_EQ(x, 0.0f);
  // A repeated last speed: its class is empty, the others keep theirs.
  const std::array<float, 3> v = {5, 15, 15}, q = {0.5f, 0.3f, 0.2f};
  kavul::KWSPDB(v, q, 3, u, pb, 50, 15.0f);
  for (float x : pb) EXPECT_TRUE(std::isfinite(x));
  EXPECT_NEAR(std::accumulate(pb.begin(), pb.end(), 0.0f), 0.8f, 1e-6f);
}

struct CycleCase {
  std::array<float, 10> par;
  double ds, g;
};

class CycleDamageTest : public VortexTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleDamageTest, DamageOfOneCycleOnItsSegment) {
  const CycleCase& c = GetParam();
  double g = -1.0;
  int st = 9;
  kavul::KWSNDM(c.par, c.ds, 1.0, g, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(g, c.g, c.g * 1e-5 + 1e-30);
}

constexpr std::array<float, 10> kCutOffAt20 = {3, 20, 0, 12, 0, 0, 0, 0, 0, 0};
constexpr std::array<float, 10> kTwoSlopes = {3, 50, 0, 12, 5, 0, 0, 15.39794f, 0, 0};
constexpr std::array<float, 10> kThree = {3, 100, 0, 12, 5, 20, 0, 14.0f, 7, 16.6f};

INSTANTIATE_TEST_SUITE_P(
    Curves, CycleDamageTest,
    ::testing::Values(CycleCase{kCutOffAt20, 20.0, 0.0}, CycleCase{kCutOffAt20, 40.0, 6.4e-8},
                      CycleCase{kTwoSlopes, 100.0, 1e-6}, CycleCase{kTwoSlopes, 20.0, 1.28e-9},
                      // Three segments: above S1 the first, between S2 and S1
                      // the second, below S2 the third.
                      CycleCase{kThree, 200.0, 8e-6}, CycleCase{kThree, 50.0, std::pow(50.0, 5) / 1e14},
                      CycleCase{kThree, 10.0, 1e7 / std::pow(10.0, 16.6)}));

TEST_F(VortexTest, AnInvalidCurveIsRefused) {
  double g = 0.0;
  int st = 0;
  kavul::KWSNDM(std::array<float, 10>{-3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, 40.0, 1.0, g, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Joined(Messages()), "Slope of SN-curve is negative or null");
  kavul::KWSNDM(std::array<float, 10>{3, -5, 0, 12, 5, 0, 0, 15, 0, 0}, 40.0, 1.0, g, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Joined(Messages()), "S at intersection of SN-curve segments is negative or null.");
}

TEST_F(VortexTest, ACurveIsShiftedToTheModulusAndTheModelUnit) {
  // A library curve at E = 2.1e11 keeps its stresses; its intercept comes
  // from the first intersection.
  std::array<float, 10> lib = {3, 52.63e6f, 7, 0, 5, 0, 0, 0, 0, 0};
  EXPECT_FLOAT_EQ(sealb::SnShift(true, {sealb::SnUnits::Metric, 2.1e11f, 0.001f}, lib), 1.0f);
  EXPECT_FLOAT_EQ(lib[1], 52.63e6f);
  EXPECT_NEAR(lib[3], 3 * std::log10(52.63e6) + 7, 1e-5);
  EXPECT_NEAR(lib[7], lib[3] + 2 * std::log10(52.63e6), 1e-5);
  // A user curve in N/mm^2 of a model in millimetres at E = 2.0e11.
  std::array<float, 10> user = {3, 52.63f, 7, 0, 0, 0, 0, 0, 0, 1.5f};
  EXPECT_NEAR(sealb::SnShift(false, {sealb::SnUnits::Metric, 2.0e11f, 0.001f}, user), 2.0 / 2.1 * 1e6, 1.0);
  EXPECT_NEAR(user[1], 5.0123810e7f, 10.0f);
  EXPECT_NEAR(user[3], 30.100132f, 1e-5f);
  EXPECT_EQ(user[7], 0.0f);    // no second segment
  EXPECT_EQ(user[9], 1.5f);    // left as read
}

TEST_F(VortexTest, AYearOfSheddingCyclesInEachBin) {
  // One slope m = 3, log a = 12: a range of 100 costs 1e-6 a cycle.
  kavulVortex.SNPAR = {0, 3, 0, 0, 12, 0, 0, 0, 0, 0, 0};
  const std::array<float, 4> s = {50.0f, -25.0f, 0.0f, 50.0f};  // two points, two bins
  const std::array<float, 2> pb = {0.5f, 0.25f}, u = {8.0f, 12.0f};
  std::array<float, 2> dam = {9, 9};
  int st = 9;
  kavul::VortexDamageSum(s, 2, 2, dam, pb, 1.0f, 2.0f, 10.0f, u, st);
  EXPECT_EQ(st, 0);
  // 0.5 x 31557600 x 1e-6 x 2 x 8 / 10, and 0.5 x ... x 0.125e-6 + 0.25
  // x 31557600 x 1e-6 x 2 x 12 / 10.
  EXPECT_NEAR(dam[0], 25.24608f, 1e-4f);
  EXPECT_NEAR(dam[1], 25.24608f / 8 + 18.935f, 1e-3f);
}

TEST_F(VortexTest, FixityBoundsAndPercentages) {
  kavulVortex.NVFIX = 2;
  kavulVortex.IVFXND = {{}, {0, 105, 201, 3}, {0, 105, 301, 1}};
  kavulVortex.VFXBND = {{}, {0, 0.2f, 0.8f, 0.1f, 0.5f}, {0, -1, -1, 1, 1}};
  float a = 0, b = 0, c = 0, d = 0;
  int nf = 0;
  kavul::KWVFIX(0.3f, 0.7f, 4, 2, 201, 105, a, b, c, d, nf);  // reversed: the pairs swap
  EXPECT_EQ((std::array<float, 4>{a, c, b, d}), (std::array<float, 4>{0.1f, 0.5f, 0.2f, 0.8f}));
  EXPECT_EQ(nf, 3);
  kavul::KWVFIX(0.3f, 0.7f, 4, 2, 105, 999, a, b, c, d, nf);
  EXPECT_EQ((std::array<float, 5>{a, b, c, d, static_cast<float>(nf)}), (std::array<float, 5>{0.3f, 0.3f, 0.7f, 0.7f, 4}));
  int p1 = 0, p2 = 0;
  kavul::KWFXPC(0.0f, 0.0f, 1.0f, 1.0f, 5, 3, 5, p1, p2);
  EXPECT_EQ(p1, 50);
  EXPECT_EQ(p2, 100);
  kavul::KWFXPC(-1.0f, 1.0f, -1.0f, 1.0f, 1, 1, 1, p1, p2);  // a free end
  EXPECT_EQ(p1, -99);
  EXPECT_EQ(p2, 100);
  EXPECT_EQ(kavul::SpringOfFixity(1.0f), 1e20f);
  EXPECT_NEAR(kavul::SpringOfFixity(0.5f), 1.0f, 1e-6f);
  EXPECT_EQ(kavul::SpringOfFixity(-1.0f), -1.0f);
  EXPECT_EQ(kavul::SpringOfFixity(0.0f), 0.0f);
}

TEST_F(VortexTest, TheLargestDamageAndItsPlace) {
  std::vector<float> dam(400, 0.0f);
  std::array<std::int32_t, 7> id{};
  float dmax = 5.0f;
  kavul::KWDMAX(dmax, dam, 2, id);  // all zero: position 1, side 1, levels 5 and 5
  EXPECT_EQ(dmax, 0.0f);
  EXPECT_EQ(id, (std::array<std::int32_t, 7>{0, 0, 0, 1, 1, 5, 5}));
  // Equal maxima: the highest k, then the highest j, then side 1, then the
  // lowest position wins.
  auto at = [](int h, int j, int k) { return static_cast<std::size_t>((h - 1) + 16 * ((j - 1) + 5 * (k - 1))); };
  dam[at(12, 2, 3)] = 4.0f;
  dam[at(6, 4, 3)] = 4.0f;
  dam[at(3, 1, 1)] = 2.0f;
  kavul::KWDMAX(dmax, dam, 2, id);
  EXPECT_EQ(dmax, 4.0f);
  EXPECT_EQ(id, (std::array<std::int32_t, 7>{0, 0, 0, 6, 1, 4, 3}));
  EXPECT_EQ(dam[at(3, 1, 1)], 0.5f);
  EXPECT_EQ(dam[at(12, 2, 3)], 1.0f);
}

TEST_F(VortexTest, ScfBlocksAndMemberDimensions) {
  kavul::kavulState.NOBRV = 1;
  kavul::kavulScf.SCIPCH[1] = 2.0f;
  kavul::kavulScf.SCIPBR[1] = 3.0f;
  kavul::kavulScf.SCOPCH[1] = 4.0f;
  kavul::kavulScf.SCOPBR[1] = 5.0f;
  std::array<std::array<float, 16>, kavul::kMaxJointElems + 1> ipb{}, opb{};
  kavul::KWSCFB(ipb, opb);
  // The buffeting numbering: point 1 at the saddle, where the out-of-plane
  // bending is greatest, point 3 at the crown, where the in-plane bending
  // is; points 45 degrees apart.
  EXPECT_NEAR(ipb[1][0], 0.0f, 1e-6f);
  EXPECT_NEAR(ipb[1][2], 2.0f, 1e-6f);
  EXPECT_NEAR(ipb[1][9], 3.0f * 0.70710678f, 1e-6f);  // brace side, 45 degrees
  EXPECT_NEAR(ipb[1][14], -3.0f, 1e-6f);              // brace side, 270 degrees
  EXPECT_NEAR(opb[1][0], 4.0f, 1e-6f);
  EXPECT_NEAR(opb[1][2], 0.0f, 1e-6f);
  EXPECT_NEAR(opb[1][12], -5.0f, 1e-6f);  // brace side, 180 degrees
  EXPECT_NEAR(opb[1][11], -5.0f * 0.70710678f, 1e-6f);  // 135 degrees
  kavul::KavulScfResetForTest();
  kavulVortex.NVLEN = 1;
  kavulVortex.IVLNND = {{}, {0, 201, 105}};
  kavulVortex.VLNDIM = {{}, {0, 10.0f, 0.0f, 0.03f}};
  std::array<float, 6> xyz = {1, 2, 3, 7, 10, 3};  // 10 long about (4, 6, 3)
  float d = 0.5f, t = 0.02f;
  kavul::KWVLEN(xyz, d, t, 105, 201);
  EXPECT_EQ(d, 0.5f);
  EXPECT_EQ(t, 0.03f);
  kavulVortex.VLNDIM[1][1] = 5.0f;
  kavul::KWVLEN(xyz, d, t, 105, 201);
  for (std::size_t c = 0; c < 6; ++c) EXPECT_NEAR(xyz[c], (std::array<float, 6>{2.5f, 4, 3, 5.5f, 8, 3})[c], 1e-5f);
}

}  // namespace
}  // namespace kavultest
