// The leaves the checks share, each against numbers worked out by hand:
// the WSD tube and column allowables, the moment reduction factor, the
// print alternatives of complex results, the forces at a phase and the
// stresses at the check points.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"

namespace chktest {
namespace {

namespace checks = kolvanter::checks;
namespace runs = kolvanter::runs;
namespace stress = kolvanter::stress;
using kolvanter::access::Kvmpro;
using kolvanter::access::kvmpro;

constexpr float kLeavesPi = 3.1415927f;

// One tube position: E 210000, Fy 345, outer diameter D, wall T.
void LeafTube(float d, float t, float e = 210000.0f, float fy = 345.0f) {
  kolvanter::access::KvmproResetForTest();
  kvmpro.smat[Kvmpro::At(1, 1)] = e;
  kvmpro.smat[Kvmpro::At(6, 1)] = fy;
  kvmpro.sgeo[Kvmpro::At(2, 1)] = d;
  kvmpro.sgeo[Kvmpro::At(3, 1)] = t;
}

struct Allowables {
  float fa = 0.0f, fb = 0.0f, fv = 0.0f;
};
Allowables Tube(std::string_view kind, float faclim, float klr = 0.0f) {
  std::array<float, 16> mdat{};
  mdat[13] = klr;
  Allowables a;
  checks::ALTUBE(kind, faclim, 1, mdat, a.fa, a.fb, a.fv);
  return a;
}

TEST(WsdTubeAllowables, BendingByDiameterOverThicknessAndLimitState) {
  struct Case {
    float d, t, faclim, fa, fb, fv;
  };
  // E/Fy = 608.696: the compact limit 0.049245 E/Fy = 29.975, the second
  // 59.950.
  const Case cases[] = {
      // D/t 40: (0.84 - 1.74*345*1000/(210000*25)) * 345 = 250.352
      {1000, 25, 1.0f, 207.0f, 250.3517f, 138.0f},
      // storm: everything times 1.3333334, 333.80 stays below Fy
      {1000, 25, 1.3333334f, 276.0f, 333.8023f, 184.0f},
      // D/t 20, compact: 0.75 Fy = 258.75, storm 345.00002 cut to Fy
      {500, 25, 1.3333334f, 276.0f, 345.0f, 184.0f},
      // quake: 258.75 * 1.7 = 439.875, no cut
      {500, 25, 1.7f, 351.9f, 439.875f, 234.6f},
      // D/t 80: (0.72 - 0.58*345*80/210000) * 345 = 222.101
      {2000, 25, 1.0f, 207.0f, 222.1011f, 138.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << "/" << c.t << " x" << c.faclim);
    LeafTube(c.d, c.t);
    const Allowables a = Tube("YIELD", c.faclim);
    EXPECT_NEAR(a.fa, c.fa, 1e-3f);
    EXPECT_NEAR(a.fb, c.fb, 2e-3f);
    EXPECT_NEAR(a.fv, c.fv, 1e-3f);
  }
}

TEST(WsdTubeAllowables, ALimitOfDiameterOverThicknessBelongsToTheLowerRange) {
  // E 2000, Fy 1: the compact limit is 0.049245 * 2000 = 98.49 exactly in
  // float; D/t 98.49 is compact, the next float above it is not.
  const float limit = 0.049245f * (2000.0f / 1.0f);
  LeafTube(limit, 1.0f, 2000.0f, 1.0f);
  EXPECT_EQ(Tube("YIELD", 1.0f).fb, 0.75f);
  // Just above it the second form, which starts above 0.75 Fy.
  const float above = std::nextafter(limit, 1e9f);
  LeafTube(above, 1.0f, 2000.0f, 1.0f);
  EXPECT_FLOAT_EQ(Tube("YIELD", 1.0f).fb, 0.84f - 1.74f * above / 2000.0f);
}

TEST(WsdTubeAllowables, BucklingFormTakesTheColumnAllowableAndNoShear) {
  // D/t 40 (below 60): Fy' = min(Fy, 0.6 E/(D/t) = 3150) = 345; KL/r 0
  // gives 0.6 Fy' = 207.
  LeafTube(1000, 25);
  Allowables a = Tube("STABILITY", 1.0f, 0.0f);
  EXPECT_NEAR(a.fa, 207.0f, 1e-3f);
  EXPECT_EQ(a.fv, 0.0f);
  // D/t 61: Fxc = Fy (1.64 - 0.23 * 61^(1/4)) = 345 * (1.64 - 0.64060) = 344.79
  LeafTube(61.0f, 1.0f);
  a = Tube("STABILITY", 1.0f, 0.0f);
  EXPECT_NEAR(a.fa, 0.6f * 345.0f * (1.64f - 0.23f * 2.794682f), 2e-3f);
  // D/t 60 exactly still takes Fy.
  LeafTube(60.0f, 1.0f);
  EXPECT_NEAR(Tube("STABILITY", 1.0f, 0.0f).fa, 207.0f, 1e-3f);
}

TEST(WsdTubeAllowables, EachCallHasTheAllowablesOfItsOwnSlendernessKindAndTube) {
  // The same tube asked for in turn as a member's positions and load
  // cases ask: what one call gave never stands for another's.
  struct Call {
    std::string_view kind;
    float d, faclim, klr;
  };
  const Call calls[] = {{"STABILITY", 1000, 1.0f, 50.0f}, {"STABILITY", 1000, 1.0f, 50.0f},
                        {"STABILITY", 1000, 1.0f, 120.0f}, {"YIELD", 1000, 1.0f, 120.0f},
                        {"STABILITY", 1000, 1.0f, 120.0f}, {"STABILITY", 1000, 1.3333334f, 120.0f},
                        {"STABILITY", 500, 1.3333334f, 120.0f}, {"YIELD", 500, 1.3333334f, 0.0f},
                        {"STABILITY", 1000, 1.0f, 50.0f}};
  for (const Call& c : calls) {
    SCOPED_TRACE(testing::Message() << c.kind << " D " << c.d << " x" << c.faclim << " KL/r " << c.klr);
    LeafTube(c.d, 25.0f);
    const Allowables a = Tube(c.kind, c.faclim, c.klr);
    if (c.kind == "YIELD") {
      EXPECT_EQ(a.fa, 0.6f * 345.0f * c.faclim);
      EXPECT_EQ(a.fv, 0.4f * 345.0f * c.faclim);
      continue;
    }
    // D/t 40 and 20: Fy' = Fy.
    float fa = 0.0f;
    checks::ALCOMP(345.0f, 210000.0f, c.klr, 1.0f, fa);
    EXPECT_EQ(a.fa, fa * c.faclim);
    EXPECT_EQ(a.fv, 0.0f);
  }
}

TEST(WsdColumnAllowable, InelasticAndElasticRanges) {
  // Cc = sqrt(2 pi^2 E / (Q Fy)) = 109.61 for E 210000, Fy 345, Q 1.
  const float cc = std::sqrt(2.0f * kLeavesPi * kLeavesPi * 210000.0f / 345.0f);
  float fa = 0.0f;
  checks::ALCOMP(345.0f, 210000.0f, 0.0f, 0.8f, fa);
  EXPECT_NEAR(fa, 0.6f * 0.8f * 345.0f, 1e-3f);
  // KL/r 50: lambda 0.456147, Fy (1 - l^2/2)/(5/3 + 3l/8 - l^3/8) = 169.2946
  checks::ALCOMP(345.0f, 210000.0f, 50.0f, 1.0f, fa);
  EXPECT_NEAR(fa, 169.2946f, 0.02f);
  // At Cc the elastic formula: 12 pi^2 E / (23 Cc^2) = 12 * 345 / 46 = 90.0
  checks::ALCOMP(345.0f, 210000.0f, cc, 1.0f, fa);
  EXPECT_NEAR(fa, 90.0f, 1e-2f);
}

TEST(MomentReductionFactor, KindsAndEndMoments) {
  struct Case {
    std::string_view kind;
    float m1, m2, fa, fe, cm;
  };
  const Case cases[] = {
      {"API-A", 3.0f, -7.0f, 10.0f, 100.0f, 0.85f},
      // single curvature, uniform moment: 1.0 before the cap
      {"API-B", 100.0f, 100.0f, 0.0f, 1.0f, 0.85f},
      // reverse curvature of equal moments: 0.2, raised to 0.4
      {"API-B", 100.0f, -100.0f, 0.0f, 1.0f, 0.4f},
      // |M2| larger: ML -60, MS -30, r = 30/-60 = -0.5 -> 0.8
      {"API-B", -30.0f, -60.0f, 0.0f, 1.0f, 0.8f},
      // ML 60, MS -15: r = 0.25 -> 0.5; on a tie M1 is the larger
      {"API-B", 60.0f, -15.0f, 0.0f, 1.0f, 0.5f},
      {"API-B", -40.0f, 40.0f, 0.0f, 1.0f, 0.4f},
      {"API-B", 0.0f, 0.0f, 0.0f, 1.0f, 0.85f},
      // amplification form: 1 - 0.4 * 30/80 = 0.85; 1 - 0.4 * 60/80 = 0.7
      {"API-C", 0.0f, 0.0f, -30.0f, 80.0f, 0.85f},
      {"NONE", 0.0f, 0.0f, 60.0f, 80.0f, 0.7f},
      {"API-C", 0.0f, 0.0f, 400.0f, 80.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.m1 << " " << c.m2);
    float cm = -5.0f;
    checks::CMFACT(strlib::Padded(c.kind, 21), c.m1, c.m2, c.fa, c.fe, cm);
    EXPECT_NEAR(cm, c.cm, 1e-6f);
  }
}

// ---- print alternatives ------------------------------------------------------------

struct Alt {
  std::array<float, 6> v{}, ph{};
};
Alt Prialt(std::string_view alt, int kind, std::array<float, 6> s, std::array<float, 12> d,
           std::array<float, 6> params = {}) {
  Alt a;
  a.v.fill(77.0f);
  a.ph = params;
  stress::PRIALT(alt, kind, s, d, a.v, a.ph);
  return a;
}

TEST(PrintAlternatives, ComplexMaximumAndPhase) {
  // Kind 2, r = -1, m = 0: s 2 gives 3 at phase pi, s -2 gives -3 at 0.
  Alt a = Prialt("Maximum", 2, {2, -2, 0, 0, 0, 0}, {-1, -1, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(a.v[0], 3.0f);
  EXPECT_FLOAT_EQ(a.ph[0], kLeavesPi);
  EXPECT_FLOAT_EQ(a.v[1], -3.0f);
  EXPECT_FLOAT_EQ(a.ph[1], 0.0f);
  EXPECT_EQ(a.v[2], 0.0f);  // no amplitude: the static value, phase 0
  EXPECT_EQ(a.ph[2], 0.0f);
  // Kind 1: the amplitude sqrt(3^2 + 4^2) at atan2(4, 3).
  a = Prialt("Maximum", 1, {}, {3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(a.v[0], 5.0f);
  EXPECT_FLOAT_EQ(a.ph[0], std::atan2(4.0f, 3.0f));
}

TEST(PrintAlternatives, ScansOfThePhase) {
  // Kind 1 "Summary" q 2 on r 1: the minimum -1 at the 37th angle, pi.
  Alt a = Prialt("Summary", 1, {}, {1, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(a.v[0], -1.0f);
  EXPECT_FLOAT_EQ(a.ph[0], 36.0f / 72.0f * 2.0f * kLeavesPi);
  EXPECT_FLOAT_EQ(a.ph[5], a.ph[0]);
  // "Dispmax" without translations leaves what the caller had.
  a = Prialt("Dispmax", 1, {}, {0, 0, 0, 5, 5, 5}, {9, 9, 9, 9, 9, 9});
  EXPECT_EQ(a.v[3], 77.0f);
  EXPECT_EQ(a.ph[0], 9.0f);
  // "Onephase" at 0.3 rad: r cos - m sin (+ s).
  a = Prialt("Onephase", 2, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}, {0.3f});
  EXPECT_FLOAT_EQ(a.v[0], 1.0f + 2.0f * std::cos(0.3f) - 3.0f * std::sin(0.3f));
  EXPECT_FLOAT_EQ(a.ph[4], 0.3f);
}

TEST(PrintAlternatives, StaticPlusAmplitudeAndSignLess) {
  // "M...": the static value plus or minus the amplitude, larger magnitude.
  Alt a = Prialt("Maximum", 3, {-4, 4, 0, 0, 0, 0}, {1, -1, 2, 0, 0, 0});
  EXPECT_EQ(a.v[0], -5.0f);
  EXPECT_EQ(a.v[1], 5.0f);
  EXPECT_EQ(a.v[2], 2.0f);  // a tie takes static + amplitude
  // A check kind: the design forces, compressive axial for "S".
  a = Prialt("STABILITY", 3, {4, -4, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0});
  EXPECT_EQ(a.v[0], 3.0f);
  EXPECT_EQ(a.v[1], -5.0f);
  a = Prialt("YIELD", 3, {4, -4, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0});
  EXPECT_EQ(a.v[0], 5.0f);
  // Sign-less, "Summary" q 2: minus the magnitude of component 2.
  a = Prialt("Summary", 4, {1, 3, 0, 0, 0, 0}, {}, {2, 2, 0, 0, 0, 0});
  EXPECT_EQ(a.v[1], -3.0f);
  EXPECT_EQ(a.v[0], 1.0f);
  // Sign-less "Summary" on a component of 0: 0 under every rule.
  for (float q : {1.0f, 2.0f, 3.0f}) {
    a = Prialt("Summary", 4, {1, 0, 0, 0, 0, 0}, {}, {2, q, 0, 0, 0, 0});
    EXPECT_EQ(a.v[1], 0.0f) << q;
  }
  // Complex maximum of a zero amplitude: 0 at phase 0.
  a = Prialt("Maximum", 1, {}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {7, 7, 7, 7, 7, 7});
  EXPECT_EQ(a.v[0], 0.0f);
  EXPECT_EQ(a.ph[0], 0.0f);
  EXPECT_EQ(a.ph[1], 0.0f);
  // An unknown kind leaves everything.
  a = Prialt("Maximum", 5, {1, 1, 1, 1, 1, 1}, {}, {4, 4, 4, 4, 4, 4});
  EXPECT_EQ(a.v[0], 77.0f);
  EXPECT_EQ(a.ph[0], 4.0f);
}

// ---- forces at a phase and stresses at the check points ----------------------------

// Position 1 of a tube whose factors give, for the forces (1000, 500,
// 250, 100, 100, 400), the extreme stresses (10, 10, 10, 2, 5, 10): A 100,
// WXMIN 50, WYMIN 20, WZMIN 40, SHARY 50, SHARZ 25.
class LeafStresses : public ::testing::Test {
 protected:
  void SetUp() override {
    kolvanter::access::KvmproResetForTest();
    stress::StressResetForTest();
    rowstore::RowstoreResetForTest();
    const float pro[] = {0, 100, 80, 400, 400, 0, 50, 20, 40, 50, 25};
    for (int k = 1; k <= 11; ++k) kvmpro.spro[Kvmpro::At(k, 1)] = pro[k - 1];
    kvmpro.sgeo[Kvmpro::At(2, 1)] = 20.0f;
    kvmpro.sgeo[Kvmpro::At(3, 1)] = 1.0f;
    auto& f = stress::kvfsar;
    f.npos = 1;
    f.nhspos[0] = 24;
    std::fill_n(f.icfl.begin(), 24, 1);
    std::fill_n(f.iadd.begin(), 24, 1);
    std::copy_n("GPIPE   ", 8, f.sectyp.begin());
    stress::SFPIPE(1, kvmpro.sgeo, kvmpro.spro, 24, f.hscoor, f.icfl);
    stress::safac.npossf = 1;
    const float forces[] = {1000, 500, 250, 100, 100, 400};
    std::copy_n(forces, 6, f.pfrc.begin());
  }
  static std::array<float, 7> Stresses(std::string_view hspec, int jphase = 1) {
    std::array<float, 7> s{};
    s[6] = -7.0f;
    std::array<std::int32_t, 2> ipnt{};
    stress::CODSTR("YIELD", 1, hspec, jphase, s, ipnt);
    return s;
  }
};

TEST_F(LeafStresses, ExtremeFibreAndNumberedStressPoint) {
  EXPECT_EQ(Stresses("MAX"), (std::array<float, 7>{10, 10, 10, 2, 5, 10, -7}));
  // Stress point 7 at 90 degrees: shear along y, bending about y only.
  const auto p7 = Stresses("7 ");
  EXPECT_NEAR(p7[0], 10.0f, 1e-5f);
  EXPECT_NEAR(p7[1], 10.0f, 1e-5f);
  EXPECT_NEAR(p7[2], 0.0f, 1e-5f);
  EXPECT_NEAR(p7[3], 2.0f, 1e-5f);
  EXPECT_NEAR(p7[4], -5.0f, 1e-5f);
  EXPECT_NEAR(p7[5], 0.0f, 1e-5f);
  EXPECT_NEAR(p7[6], 5.0f, 1e-5f);
  // A blank selection computes and returns nothing.
  EXPECT_EQ(Stresses("   "), (std::array<float, 7>{0, 0, 0, 0, 0, 0, -7}));
}

TEST_F(LeafStresses, HydrostaticPressureEntersTheEquivalentStress) {
  // Hoop stress -D/(2t) * p = -10 * 2 = -20 at every point.
  stress::kvwpre.hpres[0] = 2.0f;
  const auto e = Stresses("EQU");
  EXPECT_EQ(stress::kvfsar.pres[0], 2.0f);
  EXPECT_GT(e[6], 0.0f);
  stress::kvwpre.hpres[0] = 0.0f;
  const auto e0 = Stresses("EQU");
  EXPECT_NE(e[6], e0[6]);
}

void ToStderrLeaves(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

using LeafStressesDeathTest = LeafStresses;

void StressPointStop(std::string_view spec) {
  int nstars = 0, mstars = 0;
  notika::MSGINI(6, nstars, mstars);
  notika::MsgSetOutput(ToStderrLeaves);
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  stress::CODSTR("YIELD", 1, spec, 1, s, ipnt);
}

TEST_F(LeafStressesDeathTest, AStressPointOutsideThePositionStopsTheProgram) {
  for (std::string_view spec : {"0 ", "25", "A ", "ALL"}) {
    EXPECT_DEATH(StressPointStop(spec),
                 "SYSTEM ERROR IN ROUTINE: CODSTR(.|\n)*Unknown hot spot index detected in S/R CODSTR:")
        << spec;
  }
}

TEST_F(LeafStresses, ForcesAtAPhaseByComponentMode) {
  auto& f = stress::kvfsar;
  f.phlist[1] = 0.5f;
  for (int i = 0; i < 6; ++i) {
    f.pfrc2[static_cast<std::size_t>(i)] = 10.0f * static_cast<float>(i + 1);
    f.pfrc2[static_cast<std::size_t>(i + 6)] = 100.0f * static_cast<float>(i + 1);
  }
  f.pfrc[0] = -1000.0f;
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  struct Case {
    int kcomp;
    float axial, shear;  // components 1 and 2
  };
  const Case cases[] = {
      {0, -1000.0f, 500.0f},
      {1, 10.0f * c - 100.0f * s, 20.0f * c - 200.0f * s},
      {2, -1000.0f + 10.0f * c - 100.0f * s, 500.0f + 20.0f * c - 200.0f * s},
      // static plus or minus the amplitude, with the static value's sign
      {3, -1010.0f, 520.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kcomp);
    f.kcomp = k.kcomp;
    std::array<float, 6> fsec{};
    stress::PHSFRC(1, 2, fsec);
    EXPECT_FLOAT_EQ(fsec[0], k.axial);
    EXPECT_FLOAT_EQ(fsec[1], k.shear);
  }
  // Mode 3 with the amplitude in the force set: the yield check takes the
  // larger magnitude of the axial force, the stability check the
  // compression.
  f.kcomp = 3;
  std::fill_n(f.pfrc2.begin(), 12, 0.0f);
  f.pfrc2[0] = 500.0f;  // axial amplitude 500 on a static 1000
  f.pfrc[0] = 1000.0f;
  std::array<float, 7> s7{};
  std::array<std::int32_t, 2> ipnt{};
  stress::CODSTR("YIELD", 1, "MAX", 0, s7, ipnt);
  EXPECT_FLOAT_EQ(s7[0], 15.0f);
  stress::CODSTR("STABILITY", 1, "MAX", 0, s7, ipnt);
  EXPECT_FLOAT_EQ(s7[0], 5.0f);
}

}  // namespace
}  // namespace chktest
