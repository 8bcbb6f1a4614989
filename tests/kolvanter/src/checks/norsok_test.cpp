// The NORSOK N-004 member and cone checks against numbers worked out by
// hand.  Units are N and m: tube D 1.0, t 0.025 of E 2.1E11, Fy 3.55E8,
// material factor 1.15.  The stresses come from stress factors of one, so
// that every stress equals its force.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/norsok.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

namespace checks = kolvanter::checks;
namespace runs = kolvanter::runs;
namespace rowstore = kolvanter::rowstore;
namespace stress = kolvanter::stress;
using kolvanter::access::Kvmpro;
using kolvanter::access::kvmpro;
using rowstore::MemberRunContext;

constexpr float kNsoPi = 3.1415927f;
constexpr float kNsoFy = 3.55e8f, kNsoE = 2.1e11f;

std::vector<std::string> nsoMessages;
void NsoCapture(int, int, std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos) nsoMessages.emplace_back(strlib::Trimmed(text.substr(first)));
}

// Tube D, T at position I: properties, geometry and material.
void NsoTube(int i, float d, float t) {
  UnitTube(i, d, t);
  kvmpro.smat[Kvmpro::At(1, i)] = kNsoE;
  kvmpro.smat[Kvmpro::At(2, i)] = 0.3f;
  kvmpro.smat[Kvmpro::At(6, i)] = kNsoFy;
}

class NorsokChecks : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    kolvanter::access::KvmproResetForTest();
    stress::StressResetForTest();
    rowstore::RowstoreResetForTest();
    int nstars = 0, mstars = 0;
    notika::MSGINI(6, nstars, mstars);
    notika::MsgSetOutput(NsoCapture);
    nsoMessages.clear();
    ctx = std::make_unique<MemberRunContext>();
    MemberRunContext& c = *ctx;
    c.nphase = 1;
    for (auto& t : c.rtxt) t.assign("**");
    c.imem = mem;
    c.Mtxt(5).assign("LENGTH-BETWEEN-JOINTS");
    c.Mtxt(7).assign("NONE");
    c.Mtxt(12).assign("MEMB0001");
    c.Mtxt(13).assign("LCASE001");
    c.Mdat(2) = 20.0f;
    c.Mdat(4) = c.Mdat(5) = 1.0f;
    c.Mdat(6) = c.Mdat(7) = 20.0f;
    c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 58.0f;
    c.Mdat(15) = 1.15f;
    c.Mdat(16) = 1.0f;
  }
  void TearDown() override {
    notika::MsgSetOutput(nullptr);
    CheckRun::TearDown();
  }

  // Three positions of tube D, T (on elements 11, 12, 13) with the forces
  // F at each.
  void ThreePositions(const std::array<float, 6>& f, float d = 1.0f, float t = 0.025f) {
    for (int i = 1; i <= 3; ++i) NsoTube(i, d, t);
    UnitStressPositions("GPIPE", {f, f, f}, kNsoE, kNsoFy);
    ctx->npos = 3;
    for (std::size_t i = 0; i < 3; ++i) ctx->iext[i] = 11 + static_cast<std::int32_t>(i);
  }

  void Near(int j, float want, int i = 1) {
    EXPECT_NEAR(ctx->Resv(j, i), want, 2e-5f * std::max(1.0f, std::fabs(want))) << "slot " << j << " position " << i;
  }
  std::string Flag(int i = 1) { return std::string(ctx->Pmsg(i).trimmed()); }

  std::unique_ptr<MemberRunContext> ctx;
};

// ---- the tube's resistances and the tension and compression equations ------------------
// fcle = 0.6 E t / D = 3.15E9, so fcl = fy; Z/W = 1.30531, q = 0.067619,
// fm = (1.13 - 2.58 q) Z/W fy = 4.42786E8; lambda = 58/pi sqrt(fy/E) =
// 0.759071, fc = (1 - 0.28 lambda^2) fy = 2.97727E8; the shell slenderness
// 0.0946 keeps gamma_M at 1.15.  A = 0.0765763.
TEST_F(NorsokChecks, TubeInTensionAndCompression) {
  struct Case {
    float sa;
    std::string_view label;
    float u, axialPart, resistance;
  };
  const Case cases[] = {
      // u_1 = 1.15E8 / fy beats u_26 = u_1^1.75 = 0.139098; N_t,Rd = A fy / 1.15.
      {1.0e8f, "Tns 6.1", 0.323944f, 0.323944f, 2.36388e7f},
      // u_27 = 1.15E8 / fc beats u_28 = 1.15E8 / fy; N_c,Rd = fc A / 1.15.
      {-1.0e8f, "Cmp 6.27", 0.386260f, 0.386260f, 1.98251e7f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    ThreePositions({k.sa, 0, 0, 0, 0, 0});
    MemberRunContext& c = *ctx;
    checks::NSOKPI(c);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(c.Pmsg(i).view(), strlib::Padded(k.label, 72)) << i;
      Near(1, k.u, i);
      Near(9, k.axialPart, i);
      Near(15, k.resistance, i);
      Near(10, k.sa > 0 ? 7.65763e6f : -7.65763e6f, i);
      Near(2, kNsoFy, i);
      Near(3, 1.15f, i);
      Near(4, 20.0f, i);
      Near(6, 3.15e9f, i);
      Near(7, 0.0f, i);
      Near(11, 2.97727e8f, i);
      Near(12, 3.55e8f, i);
      Near(22, 4.42786e8f, i);
      Near(20, 1.0f, i);
      EXPECT_EQ(c.Nres(i), 25) << i;
      EXPECT_EQ(c.Resv(25, i), static_cast<float>(10 + i)) << i;
      EXPECT_NEAR(c.Ufpos(i), k.u, 1e-5f) << i;
    }
    EXPECT_NEAR(c.ufmax, k.u, 1e-5f);
    EXPECT_EQ(c.iworst, 1);  // the first of equal positions
    EXPECT_EQ(c.npos, 3);
  }
  // The 24 fields run in three lines of eight.
  EXPECT_EQ(ctx->Ipf(1, 1), 1);
  EXPECT_EQ(ctx->Ipf(2, 8), 8);
  EXPECT_EQ(ctx->Ipf(1, 9), 2);
  EXPECT_EQ(ctx->Ipf(2, 9), 1);
  EXPECT_EQ(ctx->Ipf(1, 24), 3);
  EXPECT_EQ(ctx->Ipf(2, 24), 8);
}

// A member whose area changes along it takes the column resistance of the
// non-prismatic rule: N_cl,min = A_1 fy = 2.71846E7 over the thinner
// ends, N_E,min = pi^2 E A_m / 58^2 = 5.63256E7 at the thicker middle
// (t 0.03), lambda_m^2 = 0.482633, N_c = N_cl,min (1 - 0.28 lambda_m^2) =
// 2.35109E7 for every position; slot 11 holds N_c / A of the position.
TEST_F(NorsokChecks, NonPrismaticMemberColumnResistance) {
  ThreePositions({-1.0e8f, 0, 0, 0, 0, 0});
  NsoTube(2, 1.0f, 0.03f);
  ctx->Mdat(16) = 0.0f;
  checks::NSOKPI(*ctx);
  EXPECT_EQ(Flag(1), "Cmp 6.27");
  Near(15, 2.35109e7f / 1.15f, 1);
  Near(15, 2.35109e7f / 1.15f, 2);
  Near(1, 0.374561f, 1);
  Near(1, 0.447168f, 2);
  Near(11, 3.07026e8f, 1);
  Near(11, 2.57174e8f, 2);
  // The same member as prismatic by option: each position its own f_c.
  ctx->Mdat(16) = 1.0f;
  checks::NSOKPI(*ctx);
  Near(11, 2.97727e8f, 1);
}

// A static case with a dynamic amplitude runs its one phase twice: the
// yield combination (static +- amplitude on the side of the static force)
// and the stability one (the compressive axial force).  The row is that
// of the combination that raised the position's maximum last.
TEST_F(NorsokChecks, StaticWithAmplitudeRunsBothCombinations) {
  struct Case {
    float stat, amp;
    std::string_view label;
    float u, axial;
  };
  const Case cases[] = {
      // Yield +1.6E8: u_1 = 0.518310; stability -1.4E8: u_27 = 0.540764.
      {0.1e8f, 1.5e8f, "Cmp 6.27", 0.540764f, -1.4e8f * 0.0765763f},
      // Yield +2.5E8: u_1 = 0.809859 stays; stability -0.5E8 is less.
      {1.0e8f, 1.5e8f, "Tns 6.1", 0.809859f, 2.5e8f * 0.0765763f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    ThreePositions({k.stat, 0, 0, 0, 0, 0});
    for (std::size_t i = 0; i < 3; ++i) stress::kvfsar.pfrc2[12 * i] = k.amp;
    stress::kvfsar.kcomp = 3;
    ctx->icpx = 3;
    checks::NSOKPI(*ctx);
    EXPECT_EQ(Flag(), k.label);
    Near(1, k.u);
    Near(10, k.axial);
    EXPECT_EQ(ctx->Iphase(1), 1);
  }
}

// A user's material factor replaces gamma_M for every resistance, the
// tension resistance included.
TEST_F(NorsokChecks, UserMaterialFactorReplacesTheShellFactor) {
  ThreePositions({1.0e8f, 0, 0, 0, 0, 0});
  ctx->Mdat(15) = 1.2f;
  checks::NSOKPI(*ctx);
  Near(3, 1.2f);
  Near(1, 1.2e8f / kNsoFy);
  Near(15, 0.0765763f * kNsoFy / 1.2f);
}

// The geometry validity: a wall under 6 mm is code 999, D/t of 120 or
// more 998; with "GEOMETRY VALIDITY" 1 the code replaces the usage, and
// the flag stands before the clause number either way.
TEST_F(NorsokChecks, GeometryValidityCodesAndFlags) {
  struct Case {
    float d, t;
    std::int32_t validity;
    float usage;
    std::string_view flag;
  };
  // t = 2^-7 is exact, so D = 0.9375 gives D/t = 120 exactly.
  const float tExact = 0.0078125f;
  const float u1 = 1.15e8f / kNsoFy;
  const Case cases[] = {
      {1.0f, 0.005f, 1, 999.0f, "*Thk6.1"},  {1.0f, 0.005f, 0, u1, "*Thk6.1"},
      {0.9375f, tExact, 1, 998.0f, "*D/t6.1"}, {0.9375f, tExact, 0, u1, "*D/t6.1"},
      {0.93671875f, tExact, 1, u1, "Tns 6.1"},  // D/t = 119.9
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.d << " " << k.t << " " << k.validity);
    setlb::DACHIC("GEOMETRY VALIDITY", k.validity);
    // Equal usages at the three positions: only position 1 has the
    // geometry in question, so it must govern the member by its code.
    ThreePositions({1.0e8f, 0, 0, 0, 0, 0});
    NsoTube(1, k.d, k.t);
    MemberRunContext& c = *ctx;
    checks::NSOKPI(c);
    EXPECT_EQ(Flag(1), k.flag);
    EXPECT_NEAR(c.Ufpos(1), k.usage, 1e-4f);
    EXPECT_NEAR(c.Resv(1, 1), k.usage, 1e-4f);
    EXPECT_EQ(Flag(2), "Tns 6.1");
    if (k.usage > 900.0f) {
      // Position 1 reaches the member's worst usage like any other.
      EXPECT_EQ(c.ufmax, k.usage);
      EXPECT_EQ(c.iworst, 1);
    }
  }
}

// N_Sd at the Euler force: code 997, "*Euler!*" over the whole label and
// the axial and bending parts cleared.
TEST_F(NorsokChecks, EulerForceReachedIsCode997) {
  // f_Ey = pi^2 E / 58^2 = 6.16129E8; a larger compressive stress.
  ThreePositions({-6.2e8f, 0, 0, 0, 0, 0});
  checks::NSOKPI(*ctx);
  EXPECT_EQ(Flag(), "*Euler!*");
  EXPECT_EQ(ctx->Resv(1, 1), 997.0f);
  EXPECT_EQ(ctx->Ufpos(1), 997.0f);
  EXPECT_EQ(ctx->Resv(9, 1), 0.0f);
  EXPECT_EQ(ctx->Resv(17, 1), 0.0f);
  EXPECT_EQ(ctx->ufmax, 997.0f);
}

// Shear with bending: v = V_Sd / V_Rd = tau_y (A / 2) 1.15 / (A fy / 2
// sqrt 3) = sqrt(3) 1.15 tau_y / fy.  From v = 0.4 on, u_31 = M_Sd / (M_Rd
// sqrt(1.4 - v)); from v = 1.4 on the root vanishes and the shear's own
// usage v stands for the equations formed with it (6.31, and 6.33 unless
// the torsion's own usage sqrt(3) tau_t / f_yd is larger), never the
// largest float.  A small axial tension of 1E7 keeps gamma_M at 1.15.
TEST_F(NorsokChecks, ShearWithBendingAndPastTheWallCapacity) {
  struct Case {
    float tauy, taut, smy;
    float u;
    std::string_view flag;
  };
  const Case cases[] = {
      // tau_y 1E8: v = 0.561087, root sqrt(0.838913) = 0.915922; u_31 =
      // 1E8 x 1.15 / (4.42786E8 x 0.915922) = 0.283560 beats u_26 =
      // 0.262193; u_33 (no torsion) ties with it and 6.31 keeps it.
      {1.0e8f, 0.0f, 1.0e8f, 0.283560f, "S+B 6.31"},
      // tau_y 3E8: v = sqrt(3) 1.15 x 3E8 / 3.55E8 = 1.683261, with or
      // without bending.
      {3.0e8f, 0.0f, 1.0e6f, 1.683261f, "*Fai6.31"},
      {3.0e8f, 0.0f, 0.0f, 1.683261f, "*Fai6.31"},
      // Torsion 4E8 as well: sqrt(3) 4E8 / 3.08696E8 = 2.244348 > v.
      {3.0e8f, 4.0e8f, 1.0e6f, 2.244348f, "*Fai6.33"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.tauy << " " << k.taut << " " << k.smy);
    ThreePositions({1.0e7f, k.tauy, 0, k.taut, k.smy, 0});
    MemberRunContext& c = *ctx;
    checks::NSOKPI(c);
    EXPECT_EQ(Flag(), k.flag);
    Near(1, k.u);
    Near(17, k.u);
    Near(3, 1.15f);
    EXPECT_NEAR(c.ufmax, k.u, 2e-5f * k.u);
  }
}

// Hydrostatic pressure 5E6 on the tube with rings 20 apart: sigma_p =
// p D / 2t = 1E8, sigma_q = 5E7; mu = 20 sqrt(80) = 178.9 >= 1.6 D/t, so
// C_h = 0.44 t / D = 0.011, f_he = 2 C_h E t / D = 1.155E8 = f_h (below
// 0.55 fy).  No axial stress: lambda_s = (sigma_p / f_h)^2 sqrt(fy / f_he)
// = 1.3142, gamma_M = 1.45, eta_h = sigma_p gamma_M / f_h = 1.25541
// ("Hyd 6.15"); a small axial tension of 1E7 keeps gamma_M.  Then B = 1
// and Phi = 0: the tension-with-pressure resistances vanish, the hoop
// fails and the position takes code 996.
TEST_F(NorsokChecks, HoopFailureUnderPressureIsCode996) {
  ThreePositions({1.0e7f, 0, 0, 0, 0, 0});
  for (std::size_t i = 0; i < 3; ++i) stress::kvwpre.hpres[i] = 5.0e6f;
  checks::NSOKPI(*ctx);
  MemberRunContext& c = *ctx;
  EXPECT_EQ(Flag(), "*Fai6.42");
  EXPECT_EQ(c.Resv(1, 1), 996.0f);
  EXPECT_EQ(c.Ufpos(1), 996.0f);
  EXPECT_EQ(c.Resv(9, 1), 0.0f);
  EXPECT_EQ(c.Resv(17, 1), 0.0f);
  Near(3, 1.45f);
  Near(7, 1.155e8f);
  Near(16, 1.155e8f);
  Near(8, 1.0e8f);
  Near(24, 5.0e7f);
  // The member's usage is the code too, never the runaway number of the
  // vanished resistance.
  EXPECT_EQ(c.ufmax, 996.0f);
  stress::kvwpre.hpres = {};
}

// The eta_h of the pressure alone governs while the tension equations
// keep their resistances: half the pressure.
TEST_F(NorsokChecks, HydrostaticPressureAlone) {
  ThreePositions({0, 0, 0, 0, 0, 0});
  for (std::size_t i = 0; i < 3; ++i) stress::kvwpre.hpres[i] = 2.5e6f;
  checks::NSOKPI(*ctx);
  // sigma_p = 5E7: lambda_s = (5E7 / 1.155E8)^2 sqrt(fy / f_he) = 0.328543,
  // gamma_M = 1.15; eta_h = 5E7 x 1.15 / 1.155E8.
  EXPECT_EQ(Flag(), "Hyd 6.15");
  Near(1, 0.497835f);
  Near(3, 1.15f);
  stress::kvwpre.hpres = {};
}

// The automatic buckling lengths of a member without a chain fail in
// every phase: each phase is told and checked with the member's own data.
TEST_F(NorsokChecks, FailedBucklingAnalysisUsesTheMemberData) {
  ThreePositions({-1.0e8f, 0, 0, 0, 0, 0});
  MemberRunContext& c = *ctx;
  c.imem = Member("MEMB0003", j1, j2, {});
  c.Mtxt(5).assign("AUTOMATIC");
  c.Mtxt(12).assign("MEMB0003");
  c.nphase = 2;
  c.icpx = 1;
  checks::NSOKPI(c);
  const std::vector<std::string> want = {"Automatic buckling length calculation has failed for member",
                                         "MEMB0003, loadcase LCASE001, phase no.  1. Member length used.",
                                         "Automatic buckling length calculation has failed for member",
                                         "MEMB0003, loadcase LCASE001, phase no.  2. Member length used."};
  EXPECT_EQ(nsoMessages, want);
  EXPECT_EQ(Flag(), "Cmp 6.27");
  Near(1, 0.386260f);
  Near(4, 20.0f);
}

// The moment reduction factor: r the smaller end moment over the larger,
// negative in single curvature.
TEST_F(NorsokChecks, MomentReductionFactor) {
  struct Case {
    std::string_view kind;
    std::array<float, 3> m;
    float nsd, ne, cm;
  };
  const Case cases[] = {
      {"NORSOK-A", {10, 15, 20}, 0, 1, 0.85f},
      {"NORSOK-B", {10, 15, 20}, 0, 1, 0.8f},     // r = -0.5
      {"NORSOK-B", {-10, 5, 20}, 0, 1, 0.4f},     // double curvature, r = +0.5
      {"NORSOK-B", {20, 0, 10}, 0, 1, 0.8f},      // the smaller end is either end
      {"NORSOK-B", {0, 5, 0}, 0, 1, 0.6f},        // no end moments: r = 0
      {"NORSOK-C", {10, 15, 20}, 3, 4, 0.7f},     // 1 - 0.4 x 0.75
      {"NORSOK-C", {10, 15, 20}, 1, 4, 0.85f},    // capped
      {"NORSOK-B-C", {10, 15.1f, 20}, 3, 4, 0.8f},  // |0.1| < 0.151: class B
      {"NORSOK-B-C", {10, 15.2f, 20}, 3, 4, 0.7f},  // |0.2| >= 0.152: class C
      {"MANUAL", {10, 15, 20}, 3, 4, 1.0f},
  };
  for (const Case& k : cases) {
    float cm = -1.0f;
    checks::NSOCMF(k.kind, k.m, k.nsd, k.ne, cm);
    EXPECT_NEAR(cm, k.cm, 1e-6f) << k.kind << " " << k.m[0] << " " << k.m[1] << " " << k.m[2];
  }
}

// The member's moments reach the factor through the section forces at its
// ends and middle.
TEST_F(NorsokChecks, MomentReductionFromTheMemberForces) {
  MemberRunContext& c = *ctx;
  c.Mtxt(7).assign("NORSOK-B-C");
  for (int i = 1; i <= 3; ++i) NsoTube(i, 1.0f, 0.025f);
  UnitStressPositions("GPIPE", {{-1.0e8f, 0, 0, 0, 10, 0}, {-1.0e8f, 0, 0, 0, 15.1f, 0}, {-1.0e8f, 0, 0, 0, 20, 0}}, kNsoE, kNsoFy);
  c.npos = 3;
  checks::NSOKPI(c);
  EXPECT_EQ(Flag(), "Cmp 6.27");
  Near(20, 0.8f);
  // The largest moment of the member, 20 x W, amplified.
  Near(18, 20.0f * 0.0182108f);
}

// With the moments of a member given (Cm by hand), equation 6.27 takes
// the moment of largest magnitude about each axis over all positions,
// with its sign, and stores it in the row.  Three positions of the tube
// under sigma_a -1E8 with bending stresses (My, Mz) of (4E7, -7E7),
// (-6E7, 2E7) and (5E7, 3E7); C_my 0.85, C_mz 0.9; slenderness 58 about
// y and 50 about z.  By hand, W = 0.0182108, A = 0.0765763:
//   M_y,max = -6E7 W = -1.092648E6, M_z,max = -7E7 W = -1.274756E6,
//   N_Sd = 7.65763E6, N_Ey = pi^2 E A / 58^2 = 4.71800E7,
//   N_Ez = pi^2 E A / 50^2 = 6.34854E7, M_Rd = f_m W / 1.15 = 7.01173E6,
//   a_y = 0.85 M_y,max / (1 - N_Sd/N_Ey) = -1.108701E6,
//   a_z = 0.9 M_z,max / (1 - N_Sd/N_Ez) = -1.304648E6,
//   bending part sqrt(a_y^2 + a_z^2) / M_Rd = 0.244178,
//   u_27 = 0.386260 + 0.244178 = 0.630438 at every position, above
//   u_28 (0.533336 at the first, which has the largest own moments).
// The largest signed moment (5E7, 3E7) would give other usages, a lost
// sign other slots.
TEST_F(NorsokChecks, NegativeGoverningMomentsKeepTheirSign) {
  MemberRunContext& c = *ctx;
  c.Mtxt(7).assign("MANUAL");
  c.Mdat(8) = 0.85f;
  c.Mdat(9) = 0.9f;
  c.Mdat(13) = 50.0f;
  for (int i = 1; i <= 3; ++i) NsoTube(i, 1.0f, 0.025f);
  UnitStressPositions("GPIPE",
                      {{-1.0e8f, 0, 0, 0, 4.0e7f, -7.0e7f}, {-1.0e8f, 0, 0, 0, -6.0e7f, 2.0e7f},
                       {-1.0e8f, 0, 0, 0, 5.0e7f, 3.0e7f}},
                      kNsoE, kNsoFy);
  c.npos = 3;
  checks::NSOKPI(c);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Flag(i), "Cmp 6.27");
    Near(1, 0.630438f, i);
    Near(9, 0.386260f, i);
    Near(13, 4.71800e7f, i);
    Near(14, 6.34854e7f, i);
    Near(17, 0.244178f, i);
    Near(18, -1.092648e6f, i);
    Near(19, -1.274756e6f, i);
    Near(20, 0.85f, i);
    Near(21, 0.9f, i);
  }
}

// Each phase of a complex case takes the largest moments of its own
// forces.  Static My (-3E7, 1E7, 0) with amplitudes (1E7, 1E7, 0) at the
// phases 0 and pi give the moments (-2E7, 2E7, 0) and (-4E7, 0, 0): the
// second phase, of the larger moment, governs every position, and its
// rows are those of a static case of its forces.
TEST_F(NorsokChecks, EveryPhaseTakesTheLargestMomentsOfItsOwnForces) {
  MemberRunContext& c = *ctx;
  c.Mtxt(7).assign("MANUAL");
  c.Mdat(8) = c.Mdat(9) = 1.0f;
  for (int i = 1; i <= 3; ++i) NsoTube(i, 1.0f, 0.025f);
  const auto run = [&](const std::vector<std::array<float, 6>>& f, const std::array<float, 3>& amplitude, int phases) {
    stress::StressResetForTest();
    rowstore::RowstoreResetForTest();
    UnitStressPositions("GPIPE", f, kNsoE, kNsoFy);
    c.npos = 3;
    c.nphase = phases;
    c.icpx = phases > 1 ? 1 : 0;
    if (phases > 1) {
      stress::kvfsar.kcomp = 2;
      stress::kvfsar.phlist[0] = 0.0f;
      stress::kvfsar.phlist[1] = kNsoPi;
      for (std::size_t i = 0; i < 3; ++i) stress::kvfsar.pfrc2[12 * i + 4] = amplitude[i];
    }
    checks::NSOKPI(c);
    std::vector<float> rows;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 25; ++j) rows.push_back(c.Resv(j, i));
    return rows;
  };
  const std::vector<float> complex =
      run({{-1.0e8f, 0, 0, 0, -3.0e7f, 0}, {-1.0e8f, 0, 0, 0, 1.0e7f, 0}, {-1.0e8f, 0, 0, 0, 0, 0}}, {1.0e7f, 1.0e7f, 0}, 2);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(c.Iphase(i), 2) << i;
    EXPECT_EQ(Flag(i), "Cmp 6.27") << i;
    Near(18, -4.0e7f * 0.0182108f, i);
  }
  const std::vector<float> second =
      run({{-1.0e8f, 0, 0, 0, -4.0e7f, 0}, {-1.0e8f, 0, 0, 0, 0, 0}, {-1.0e8f, 0, 0, 0, 0, 0}}, {}, 1);
  EXPECT_EQ(complex, second);
}

// Equations 6.27 and 6.28 of equal usage: the first governs.  A stub
// (slenderness 0.01) has lambda 1.3E-4, so that 1 - 0.28 lambda^2 rounds
// to 1 and N_c,Rd = N_cl,Rd = A f_y / 1.15 exactly, and Euler forces of
// 1.6E15, so that the amplification 1 / (1 - N_Sd/N_E) is exactly 1: with
// C_m 1 both equations become N_Sd / (A f_y / 1.15) + M_Sd / M_Rd.  With
// sigma_a -1E8 and the bending stresses (-5E7, 3E7): 0.323944 +
// sqrt(5E7^2 + 3E7^2) 1.15 / f_m = 0.323944 + 0.151440 = 0.475384.
TEST_F(NorsokChecks, TieOfTheCompressionEquationsGoesToTheFirst) {
  MemberRunContext& c = *ctx;
  c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 0.01f;
  ThreePositions({-1.0e8f, 0, 0, 0, -5.0e7f, 3.0e7f});
  checks::NSOKPI(c);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Flag(i), "Cmp 6.27") << i;
    Near(1, 0.475384f, i);
    Near(15, 0.0765763f * kNsoFy / 1.15f, i);
  }
}

// The local buckling and hoop rules at their bounds.
TEST_F(NorsokChecks, LocalBucklingAndHoopStrengthBounds) {
  EXPECT_EQ(checks::NorsokLocalBuckling(170.0f, 1000.0f), 170.0f);
  EXPECT_NEAR(checks::NorsokLocalBuckling(1911.0f, 1000.0f), (1.047f - 0.274f * 1.911f) * 1911.0f, 1e-2f);
  EXPECT_EQ(checks::NorsokLocalBuckling(3000.0f, 1000.0f), 1000.0f);
  EXPECT_EQ(checks::NorsokHoopStrength(300.0f, 100.0f), 100.0f);
  EXPECT_NEAR(checks::NorsokHoopStrength(100.0f, 100.0f), 70.0f, 1e-4f);
  EXPECT_EQ(checks::NorsokHoopStrength(50.0f, 100.0f), 50.0f);
  // mu = (l / D) sqrt(2 D / t) below 1.5 gives 0.8.
  EXPECT_EQ(checks::NorsokHoopCoefficient(0.1f, 1.0f, 0.025f), 0.8f);
  EXPECT_NEAR(checks::NorsokHoopCoefficient(1000.0f, 1.0f, 0.025f), 0.011f, 1e-6f);
}

// ---- the cone check ---------------------------------------------------------------------
// Cylinder (position 1) and cone (position 2) both D 1.0, t 0.025, an
// axial stress of -1E8 and no bending, alpha 0.2.  Worked by hand:
// sigma_ac = -1E8 A / (pi D_j t_c) = -9.99489E7 with D_j = D - t cos alpha,
// sigma_equ = sigma_ac / cos alpha = -1.01982E8; K = 0.6 t sqrt(D 2t),
// sigma_ml = K sigma_t tan alpha / t^2 = -1.08786E8; the hoop stress
// |0.45 sqrt(D/t) sigma_t tan alpha| = 5.76923E7.
TEST_F(NorsokChecks, ConeJunctionAtTheLargeAndTheSmallEnd) {
  struct Case {
    float d1, d2;
    std::string_view cylLabel, coneLabel;
    float cylU, coneU, shc;
  };
  const Case cases[] = {
      // Large end under compression: the hoop stress is tensile, yield.
      {1.0f, 0.8f, "YLD 6.67", "YLD 6.67", 0.786624f, 0.792908f, 5.76923e7f},
      // Small end: hoop compression, junction buckling against fcl.
      {0.8f, 1.0f, "JBU 6.71", "JBU 6.71", 0.676348f, 0.682768f, -5.76923e7f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cylLabel);
    NsoTube(1, 1.0f, 0.025f);
    NsoTube(2, 1.0f, 0.025f);
    UnitStressPositions("GPIPE", {{-1.0e8f, 0, 0, 0, 0, 0}, {-1.0e8f, 0, 0, 0, 0, 0}}, kNsoE, kNsoFy);
    MemberRunContext& c = *ctx;
    c.npos = 2;
    const checks::ConeJunction j{0.2f, "CYL     ", "C1_A    ", k.d1, k.d2};
    checks::CNSOPI(c, j);
    EXPECT_EQ(Flag(1), k.cylLabel);
    EXPECT_EQ(Flag(2), k.coneLabel);
    Near(1, k.cylU, 1);
    Near(1, k.coneU, 2);
    for (int i = 1; i <= 2; ++i) {
      Near(5, -9.99489e7f, i);
      Near(12, -1.0e8f, i);
      Near(14, k.shc, i);
      Near(13, -1.08786e8f, i);
      Near(21, -1.08786e8f, i);
      Near(18, 0.2f * 180.0f / kNsoPi, i);
      Near(17, k.cylU, i);  // the cylinder side's maximum in both rows
      Near(9, k.coneU, i);  // the cone side's
      Near(8, 0.0f, i);
      EXPECT_EQ(c.Nres(i), 23);
    }
    Near(4, -1.01982e8f, 2);
    Near(22, -1.0e8f - 1.08786e8f, 1);
    Near(22, -1.01982e8f - 1.08786e8f, 2);
    EXPECT_NEAR(c.ufmax, k.coneU, 1e-5f);
    EXPECT_EQ(c.iworst, 2);
    EXPECT_EQ(c.Ipf(1, 23), 3);
    EXPECT_EQ(c.Ipf(2, 23), 7);
  }
}

// A cone steeper than 30 degrees is flagged "*Ang", with the usage 999
// under "GEOMETRY VALIDITY" 1; 30 degrees exactly is not.
TEST_F(NorsokChecks, ConeAngleAboveThirtyDegrees) {
  struct Case {
    float degrees;
    std::int32_t validity;
    bool flagged;
    bool code;
  };
  const Case cases[] = {{30.0f, 1, false, false}, {30.01f, 1, true, true}, {30.01f, 0, true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.degrees << " " << k.validity);
    setlb::DACHIC("GEOMETRY VALIDITY", k.validity);
    NsoTube(1, 1.0f, 0.025f);
    NsoTube(2, 1.0f, 0.025f);
    UnitStressPositions("GPIPE", {{-4.0e7f, 0, 0, 0, 0, 0}, {-4.0e7f, 0, 0, 0, 0, 0}}, kNsoE, kNsoFy);
    MemberRunContext& c = *ctx;
    c.npos = 2;
    const checks::ConeJunction j{k.degrees * kNsoPi / 180.0f, "CYL     ", "C1_A    ", 1.0f, 0.8f};
    checks::CNSOPI(c, j);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(Flag(i).substr(0, 4), k.flagged ? "*Ang" : "YLD ") << i;
      EXPECT_EQ(c.Ufpos(i) == 999.0f, k.code) << i;
    }
    EXPECT_EQ(c.ufmax == 999.0f, k.code);
  }
}


// ---- usages past the wall's capacity ------------------------------------------------------
// Tube D 1.5, t 0.015 (D/t 100) under p = 1.2E6 in compression with
// bending: sigma_p = p D / 2t = 6E7, sigma_q = 3E7; mu = (20 / 1.5)
// sqrt(200) = 188.6 >= 1.6 D/t, C_h = 0.44 t / D = 0.0044, f_he = 2 C_h E
// t / D = 1.848E7 = f_h (below 0.55 fy).  lambda_s = (8E7 / f_cl) sqrt(fy
// / f_cle) + (6E7 / 1.848E7)^2 sqrt(fy / 1.848E7) > 1: gamma_M = 1.45;
// eta_h = 6E7 x 1.45 / 1.848E7 = 4.708 > 1, so B = 1 and Phi = 0: f_mh,Rd
// vanishes and the compression equations with pressure run away.  Both
// methods mark the position with the hoop failure code 996, the first
// equation of the pair keeping the tie (6.43 of method A, 6.50 of method
// B: sigma_ax 5E7 > sigma_q), and the hoop interaction (about 22) stays
// below it.
TEST_F(NorsokChecks, CompressionUnderPressureBeyondTheHoopStrengthIsCode996) {
  struct Case {
    std::int32_t method;
    std::string_view flag;
  };
  for (const Case& k : {Case{0, "*Fai6.43"}, Case{1, "*Fai6.50"}}) {
    SCOPED_TRACE(k.flag);
    setlb::DACHIC("CALC HYDRO METHOD", k.method);
    ThreePositions({-5.0e7f, 0, 0, 0, 3.0e7f, 0}, 1.5f, 0.015f);
    for (std::size_t i = 0; i < 3; ++i) stress::kvwpre.hpres[i] = 1.2e6f;
    MemberRunContext& c = *ctx;
    checks::NSOKPI(c);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(Flag(i), k.flag) << i;
      EXPECT_EQ(c.Resv(1, i), 996.0f) << i;
      EXPECT_EQ(c.Ufpos(i), 996.0f) << i;
      // The runaway bending part is cleared, the vanished resistance is 0.
      EXPECT_EQ(c.Resv(17, i), 0.0f) << i;
      EXPECT_EQ(c.Resv(23, i), 0.0f) << i;
      Near(3, 1.45f, i);
      Near(7, 1.848e7f, i);
      Near(8, 6.0e7f, i);
      Near(24, 3.0e7f, i);
    }
    EXPECT_EQ(c.ufmax, 996.0f);
  }
  setlb::DACHIC("CALC HYDRO METHOD", 1);
  stress::kvwpre.hpres = {};
}

// Torsion with bending: M_Red,Rd = W f_m sqrt(1 - 3 (tau_t / f_yd)^2) /
// gamma_M with f_yd = fy / 1.15 = 3.08696E8 (the shell slenderness stays
// below 0.5).  Past the wall's capacity, tau_t > f_yd / sqrt 3 = 1.78226E8,
// the reduced moment resistance vanishes and the torsion's own usage
// sqrt(3) tau_t / f_yd stands for the equation, with or without bending.
TEST_F(NorsokChecks, TorsionWithBendingAndPastTheWallCapacity) {
  struct Case {
    float taut, smy;
    float u;
    std::string_view flag;
  };
  const Case cases[] = {
      // tau_t 1E8: 1 - 3 (0.323944)^2 = 0.685185, root 0.827759; u_33 =
      // 1E8 x 1.15 / (4.42786E8 x 0.827759) = 0.313761 beats u_26 =
      // 0.032394^1.75 + 1.15E8 / 4.42786E8 = 0.262193.
      {1.0e8f, 1.0e8f, 0.313761f, "SBT 6.33"},
      // tau_t 2E8: sqrt(3) 2E8 / 3.08696E8 = 1.122172.
      {2.0e8f, 1.0e8f, 1.122172f, "*Fai6.33"},
      {2.0e8f, 0.0f, 1.122172f, "*Fai6.33"},
      // Opposite sense of torsion, the same usage.
      {-2.0e8f, 1.0e7f, 1.122172f, "*Fai6.33"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.taut << " " << k.smy);
    ThreePositions({1.0e7f, 0, 0, k.taut, k.smy, 0});
    MemberRunContext& c = *ctx;
    checks::NSOKPI(c);
    EXPECT_EQ(Flag(), k.flag);
    Near(1, k.u);
    Near(17, k.u);
    EXPECT_NEAR(c.ufmax, k.u, 2e-5f);
    EXPECT_GT(c.Resv(23, 1), 0.0f);
  }
}

}  // namespace
}  // namespace chktest
