// The NOR-EURO member check against numbers worked out by hand: the
// buckling curves, classes and moment factors of its section and formula
// leaves, the interaction of a compact I, and the rows of the member check
// of a tube D 1.0, t 0.025 (N, m; E 2.1E11, Fy 3.55E8, material factor
// 1.15) whose stresses come from stress factors of one, so that every
// stress equals its force.  Then the same check through the member run.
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
#include "kolvanter/src/checks/eurocode.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvunit.h"
#include "platform/fio/fio.h"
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

constexpr float kEurPi = 3.1415927f;
constexpr float kEurFy = 3.55e8f, kEurE = 2.1e11f;
// The tube's area and the axial force of a stress of -1E8.
constexpr float kEurArea = 0.0765763f, kEurN = -7.65763e6f;

void EurMaterial(int i, float e, float fy) {
  kvmpro.smat[Kvmpro::At(1, i)] = e;
  kvmpro.smat[Kvmpro::At(2, i)] = 0.3f;
  kvmpro.smat[Kvmpro::At(6, i)] = fy;
}

// Tube D, T of the material above at position I.
void EurTube(int i, float d, float t) {
  UnitTube(i, d, t);
  EurMaterial(i, kEurE, kEurFy);
}

// A rolled I at position 1: h 400, flanges 200 x 20, web 10 (mm).
void EurRolledI(float fy) {
  const float g[] = {400, 10, 200, 20, 200, 20, 0, 0, 0, 0};
  for (int k = 1; k <= 10; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  EurMaterial(1, 210000.0f, fy);
}

// ---- leaves ----------------------------------------------------------------------------------

class EurLeaves : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    kolvanter::access::KvmproResetForTest();
  }
};

TEST_F(EurLeaves, AutomaticBucklingCurves) {
  struct Case {
    std::string_view type, fab;
    float fy;
    std::string_view y, z;
  };
  const Case cases[] = {
      {"GIORHR", "ROLLED", 355.0f, "A", "B"},   // h/b 2, t_f 0.02 m
      {"GIORHR", "ROLLED", 460.0f, "A0", "A0"}, // high strength
      {"GIORHR", "WELDED", 355.0f, "B", "C"},   // welded, whatever the strength
      {"GIORHR", "WELDED", 460.0f, "B", "C"},
      {"GPIPE", "ROLLED", 355.0f, "A", "A"},
      {"GCHANR", "ROLLED", 355.0f, "C", "C"},
  };
  for (const Case& k : cases) {
    EurRolledI(k.fy);
    strlib::FText<2> cy, cz;
    checks::EURBCV(1, k.type, 1000.0f, k.fab, k.fy, 210000.0f, cy, cz);
    EXPECT_EQ(cy.trimmed(), k.y) << k.type << " " << k.fab << " " << k.fy;
    EXPECT_EQ(cz.trimmed(), k.z) << k.type << " " << k.fab << " " << k.fy;
  }
}

TEST_F(EurLeaves, PipeClassesAndTorsionReducedStrength) {
  // fy,ref 355: eps^2 0.661972, limits 33.099, 46.338 and 59.577.
  const std::array<float, 16> rbk{};
  const checks::EurMember m{"GPIPE", "ROLLED", rbk};
  struct Case {
    float dt;
    int cls;
  };
  for (const Case k : {Case{33.0f, 1}, Case{40.0f, 2}, Case{50.0f, 3}, Case{60.0f, 4}}) {
    EurTube(1, 1.0f, 1.0f / k.dt);
    checks::EurSection s;
    checks::EURCLS(1, m, {0, 0, 0, 0, 0, 0}, "ROLLED", 0, s);
    EXPECT_EQ(s.iclass[0], k.cls) << k.dt;
    EXPECT_EQ(s.iclass[2], k.cls) << k.dt;
    EXPECT_EQ(s.fyred, kEurFy);
  }
  // "ELAST CAPA ONLY" makes the compact tube elastic.
  EurTube(1, 1.0f, 1.0f / 33.0f);
  checks::EurSection s;
  checks::EURCLS(1, m, {0, 0, 0, 0, 0, 0}, "ROLLED", 1, s);
  EXPECT_EQ(s.iclass[2], 3);
  // Torsion: tau = Mx/(2 pi t rm^2) with rm 0.4875; fy,red = sqrt(fy^2 - 3 tau^2).
  EurTube(1, 1.0f, 0.025f);
  const float rm = 0.4875f, tau = 1.0e8f, mx = tau * 2.0f * kEurPi * 0.025f * rm * rm;
  checks::EURCLS(1, m, {0, 0, 0, mx, 0, 0}, "ROLLED", 0, s);
  EXPECT_NEAR(s.fyred, std::sqrt(kEurFy * kEurFy - 3.0e16f), 1.0e3f);
  // Torsion beyond the yield strength leaves a small, finite strength.
  checks::EURCLS(1, m, {0, 0, 0, 10.0f * mx, 0, 0}, "ROLLED", 0, s);
  EXPECT_GT(s.fyred, 0.0f);
  EXPECT_LE(s.fyred, 1.0e-3f * kEurFy * 1.0001f);
}

TEST(EurMomentFactors, EquivalentUniformMomentAndC1) {
  struct Case {
    float m0, mm, m1, beta;
  };
  const Case cases[] = {
      {100, 0, -100, 2.5f},   // psi -1, M_Q 0
      {100, 100, 100, 1.1f},  // psi 1, M_Q 0
      {100, 50, 0, 1.3f},     // one end zero: psi 0, M_Q/dM = 100/100
      {100, 150, 100, 1.3f},  // same signs, span above: M_Q 50, dM max(150, 100) = 150 ...
      {0, 100, 0, 1.3f},      // span load only: M_Q/dM 1
      {0, -100, 0, 1.3f},     // ... bending the other way, the same
  };
  for (const Case& k : cases) {
    float b = 0.0f;
    checks::EURBTM(k.m0, k.mm, k.m1, b);
    const float want = k.m0 == 100 && k.mm == 150 ? 1.1f + (50.0f / 150.0f) * (1.3f - 1.1f) : k.beta;
    EXPECT_NEAR(b, want, 1e-5f) << k.m0 << " " << k.mm << " " << k.m1;
  }
  // C1 = 1.88 - 1.4 psi + 0.52 psi^2, cut to 2.7; RBK(3) by hand.
  kolvanter::access::KvmproResetForTest();
  EurRolledI(355.0f);
  kvmpro.spro[Kvmpro::At(3, 1)] = 1.0f;
  kvmpro.spro[Kvmpro::At(5, 1)] = 1.0f;
  std::array<float, 16> rbk{};
  rbk[0] = 5000.0f;
  rbk[2] = 1.7f;
  const checks::EurMember m{"GIORHR", "ROLLED", rbk};
  float c1 = 0.0f, mcr = 0.0f;
  checks::EURMCR(100, 0, -100, 1, m, false, c1, mcr);
  EXPECT_NEAR(c1, 2.7f, 1e-6f);
  checks::EURMCR(100, 100, 100, 1, m, false, c1, mcr);
  EXPECT_NEAR(c1, 1.0f, 1e-6f);
  checks::EURMCR(100, 50, 0, 1, m, true, c1, mcr);
  EXPECT_EQ(c1, 1.7f);
  // Mcr = C1 (pi/L)^2 E Iz sqrt(Iw/Iz + (L/pi)^2 0.38 It/Iz), Iw = hs^2 If/2
  // of equal flanges If = 200^3 20/12.
  const double hs = 380.0, i1 = 200.0 * 200.0 * 200.0 * 20.0 / 12.0, iw = hs * hs * i1 / 2.0;
  const double pl = 3.1415927 / 5000.0;
  EXPECT_NEAR(mcr, 1.7 * pl * pl * 210000.0 * std::sqrt(iw + 0.38 / (pl * pl)), 1e-4 * mcr);
}

TEST_F(EurLeaves, SlenderWeldedWebEffectiveAreaAndShearBuckling) {
  // A welded I: h 1000, web 6, flanges 300 x 20 (mm; Fy 355, eps 0.813616).
  const float g[] = {1000, 6, 300, 20, 300, 20, 0, 0, 0, 0};
  for (int k = 1; k <= 10; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  const float iy = 3.3241e9f, iz = 9.0e7f;
  const float pro[] = {0, 17760, 1.0e6f, iy, iz, 0, 0, iy / 500.0f, iz / 150.0f, 5760, 12000};
  for (int k = 1; k <= 11; ++k) kvmpro.spro[Kvmpro::At(k, 1)] = pro[k - 1];
  EurMaterial(1, 210000.0f, 355.0f);
  std::array<float, 16> rbk{};
  rbk[10] = 5000.0f;  // member length L
  const checks::EurMember m{"GIORHR", "WELDED", rbk};
  const checks::EurForces f = {-1000.0f, 0, 0, 0, 1.0e-10f, 1.0e-10f};
  checks::EurSection s;
  checks::EURCLS(1, m, f, "WELDED", 0, s);
  // Web 960/6 = 160 in compression: above 42 eps, class 4; outstands 7.35
  // above 9 eps (7.32), within 10 eps: class 2.
  EXPECT_EQ(s.iclass, (std::array<int, 3>{4, 2, 4}));
  // A web without a compressed edge is class 1, also when an edge stress
  // is exactly zero (no ratio of the edge stresses is formed then).
  checks::EurSection t;
  checks::EURCLS(1, m, {0, 0, 0, 0, 0, 0}, "WELDED", 0, t);
  EXPECT_EQ(t.iclass[0], 1);
  checks::EURRES(1, m, f, 1.15f, s);
  // lambda_p = 160/(28.4 eps 2) = 3.46220, rho 0.270480: the web loses
  // 6 (960 - 259.661); beta_A = (5760 - 4202.03 + 12000)/17760.
  EXPECT_NEAR(s.R(7), 0.763399f, 2e-5f);
  EXPECT_NEAR(s.R(2), s.R(7) * s.R(1), 1.0f);
  EXPECT_NEAR(s.eccen, 0.0f, 1e-3f);  // the web is reduced symmetrically
  // Shear: no stiffener within the member (spacing 0): lambda_w =
  // 160/(86.4 eps) = 2.27609, chi_w = 1.37/(0.7 + lambda_w) = 0.460336,
  // V_b = fy/gM/sqrt(3) chi_w 6 960 below f_yd/sqrt(3) A_v.
  const float fv = 355.0f / 1.15f / std::sqrt(3.0f);
  EXPECT_NEAR(s.R(5), fv * 0.460336f * 5760.0f, 2.0f);
  // Stiffeners 1000 apart in a member of 5000: k_tau = 5.34 + 4 (0.96)^2,
  // lambda_w = 160/(37.4 eps sqrt(k_tau)) = 1.75013, chi_w 0.559153.
  rbk[1] = 1000.0f;
  checks::EURRES(1, m, f, 1.15f, s);
  EXPECT_NEAR(s.R(5), fv * 0.559153f * 5760.0f, 2.0f);
  // Stiffeners further apart than the member is long: the unstiffened web.
  rbk[1] = 6000.0f;
  checks::EURRES(1, m, f, 1.15f, s);
  EXPECT_NEAR(s.R(5), fv * 0.460336f * 5760.0f, 2.0f);
}

TEST(EurCurves, ReductionFactorAtUnitSlenderness) {
  struct Case {
    std::string_view curve;
    float chi;
  };
  for (const Case k : {Case{"A0", 0.72534f}, Case{"A", 0.66560f}, Case{"B", 0.59702f}, Case{"C", 0.53994f},
                       Case{"D", 0.46709f}, Case{"None", 0.53994f}, Case{"", 0.53994f}}) {
    EXPECT_NEAR(checks::BucklingChi(checks::EurCurveAlpha(k.curve), 1.0f), k.chi, 2e-5f) << k.curve;
  }
}

TEST(EurInteraction, CompactIAndTheOtherSections) {
  // A compact I with a = 0.4 and resistances 1000: n 0.3, my 0.5.
  checks::EurSection s;
  s.iclass = {1, 1, 1};
  for (int k : {1, 2, 3, 4, 5}) s.R(k) = 1000.0f;
  s.R(5) = 1.0e9f;
  s.R(6) = 0.4f;
  std::array<float, 6> u{};
  strlib::FText<8> label;
  checks::EURINT("GIORHR", {300.0f, 0, 0, 0, 500.0f, 1.0e-10f}, s, u, label);
  // r_y = 0.7/0.8 = 0.875, (0.5/0.875)^2 = 0.327 < n^2 + my = 0.59.
  EXPECT_NEAR(u[0], 0.59f, 1e-6f);
  EXPECT_NEAR(u[1], 0.09f, 1e-6f);
  EXPECT_EQ(label.view(), "    My+A");
  checks::EURINT("GIORHR", {-300.0f, 0, 0, 0, 500.0f, 1.0e-10f}, s, u, label);
  EXPECT_EQ(label.view(), "    My-A");
  // Pure axial compression: the axial term alone.
  checks::EURINT("GIORHR", {-300.0f, 0, 0, 0, 1.0e-10f, 1.0e-10f}, s, u, label);
  EXPECT_EQ(label.view(), "    -AxL");
  EXPECT_NEAR(u[0], 0.3f, 1e-6f);
  // A tube takes the linear sum whatever its class.
  checks::EURINT("GPIPE", {-300.0f, 0, 0, 0, 500.0f, 100.0f}, s, u, label);
  EXPECT_NEAR(u[0], 0.9f, 1e-6f);
  EXPECT_EQ(label.view(), "    M-Ax");
  // A channel in high shear: v 0.75, rho 0.25, f_v = 1 - 0.25 A_v^2/(4 t_w W) .
  s.iclass = {3, 3, 3};
  s.R(5) = 1000.0f;
  s.R(6) = 20.0f;
  s.R(8) = 1.0f;
  s.R(9) = 100.0f;
  s.tw = 1.0f;
  checks::EURINT("GCHANR", {100.0f, 0, 750.0f, 0, 500.0f, 1.0e-10f}, s, u, label);
  EXPECT_EQ(label.view(), "    RM+A");
  EXPECT_NEAR(s.R(3), 1000.0f * (1.0f - 0.25f * 400.0f / 400.0f), 1e-3f);
  EXPECT_NEAR(u[0], 0.1f + 500.0f / 750.0f, 1e-5f);
}

// ---- the member check -----------------------------------------------------------------------

class EurChecks : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    CheckResetAreas();
    ctx = std::make_unique<MemberRunContext>();
    MemberRunContext& c = *ctx;
    for (auto& t : c.rtxt) t.assign("**");
    c.imem = mem;
    c.nphase = 1;
    c.Mtxt(12).assign("MEMB0001");
    c.Mtxt(13).assign("LCASE001");
    c.Mtxt(14).assign("GPIPE");
    c.Mtxt(3).assign("ROLLED");
    c.Mtxt(1).assign("AUTO");
    c.Mtxt(2).assign("Auto");
    c.Mdat(1) = 0.0f;
    c.Mdat(3) = 1.0f;
    c.Mdat(4) = c.Mdat(5) = 1.0f;
    c.Mdat(6) = c.Mdat(7) = 20.0f;
    c.Mdat(11) = 20.0f;
    c.Mdat(15) = 1.15f;
    for (int i = 1; i <= 3; ++i) c.iext[static_cast<std::size_t>(i - 1)] = 100 + i;
  }
  void TearDown() override {
    notika::MsgSetOutput(nullptr);
    CheckRun::TearDown();
  }
  // Three positions of the tube with the same forces F.
  void Tube(const std::array<float, 6>& f) {
    for (int i = 1; i <= 3; ++i) EurTube(i, 1.0f, 0.025f);
    UnitStressPositions("GPIPE", {f, f, f});
    ctx->npos = 3;
  }
  void Near(int j, float want, int i) {
    EXPECT_NEAR(ctx->Resv(j, i), want, 2e-5f * std::max(1.0f, std::fabs(want))) << "slot " << j << " position " << i;
  }
  std::string Label(int i) { return std::string(ctx->Pmsg(i).view().substr(0, 8)); }
  std::unique_ptr<MemberRunContext> ctx;
};

TEST_F(EurChecks, TubeInCompressionBucklesAtTheMiddlePosition) {
  Tube({kEurN, 0, 0, 0, 0, 0});
  MemberRunContext& c = *ctx;
  checks::EURCHK(c);
  EXPECT_EQ(c.status, 0);
  // The automatic curves are written back into the member's texts.
  EXPECT_EQ(c.Mtxt(1).trimmed(), "A");
  EXPECT_EQ(c.Mtxt(2).trimmed(), "A");
  // lambda-bar 0.759071, chi 0.818243, N_b = chi A fy/1.15 = 1.93423E7.
  Near(1, 0.395902f, 2);
  EXPECT_EQ(c.Pmsg(2).view(), strlib::Padded("    Stab", 72));
  Near(2, 0.395902f, 2);
  Near(3, kEurN, 2);
  Near(4, 1.93423e7f, 2);
  Near(11, 1.93423e7f, 2);
  Near(6, kEurFy / 1.15f * 2.0f * 0.0118854f, 2);
  Near(7, 1.0f, 2);
  Near(8, 20.0f, 2);
  Near(10, kEurFy, 2);
  Near(17, 1.15f, 2);
  Near(18, -kEurN, 2);  // the von Mises stress: the axial force, by the unit factors
  Near(20, 0.0f, 2);
  Near(23, 102.0f, 2);
  EXPECT_EQ(c.Rtxt(21, 2).view(), strlib::Padded(" A , A  ", 16));
  EXPECT_EQ(c.Rtxt(22, 2).view(), strlib::Padded("2 , 2", 16));
  EXPECT_EQ(c.Nres(2), 23);
  // The ends: the cross-section interaction |N|/Ndcomp = 0.323944.
  for (int i : {1, 3}) {
    Near(1, 0.323944f, i);
    EXPECT_EQ(Label(i), "    M-Ax") << i;
    Near(4, 2.36388e7f, i);
    Near(11, 2.36388e7f, i);
  }
  EXPECT_EQ(c.iworst, 2);
  EXPECT_NEAR(c.ufmax, 0.395902f, 2e-6f);
  EXPECT_EQ(c.Rtxt(5, 2).view().substr(0, 2), "**");
  // The print fields: slots 1-8 on line 1, 9-15 from field 2 of line 2.
  EXPECT_EQ(c.Ipf(1, 8), 1);
  EXPECT_EQ(c.Ipf(2, 8), 8);
  EXPECT_EQ(c.Ipf(1, 9), 2);
  EXPECT_EQ(c.Ipf(2, 9), 2);
  EXPECT_EQ(c.Ipf(1, 22), 3);
  EXPECT_EQ(c.Ipf(2, 22), 8);
}

TEST_F(EurChecks, SwitchesChooseTheChecks) {
  MemberRunContext& c = *ctx;
  Tube({kEurN, 0, 0, 0, 0, 0});
  // Von Mises and section checks off: only the middle position is checked.
  setlb::DACHIC("INCL VMIS CHECK", 1);
  setlb::DACHIC("SECT CAPA CHECK", 1);
  checks::EURCHK(c);
  for (int i : {1, 3}) {
    EXPECT_EQ(c.Pmsg(i).trimmed(), "No check performed, no data stored") << i;
    EXPECT_EQ(c.Nres(i), 0) << i;
    EXPECT_EQ(c.Ufpos(i), 0.0f) << i;
  }
  EXPECT_EQ(Label(2), "    Stab");
  Near(18, 0.0f, 2);
  // A later phase in tension, with no lateral-torsional buckling to check,
  // keeps the middle position's row of the phase in compression.
  stress::kvfsar.kcomp = 1;
  stress::kvfsar.phlist[0] = 0.0f;
  stress::kvfsar.phlist[1] = kEurPi;
  for (std::size_t i = 0; i < 3; ++i) {
    stress::kvfsar.pfrc[6 * i] = 0.0f;
    stress::kvfsar.pfrc2[12 * i] = kEurN;  // compression at phase 0, tension at pi
  }
  c.nphase = 2;
  checks::EURCHK(c);
  EXPECT_EQ(Label(2), "    Stab");
  EXPECT_EQ(c.Nres(2), 23);
  EXPECT_EQ(c.Iphase(2), 1);
  Near(1, 0.395902f, 2);
  stress::kvfsar.kcomp = 0;
  c.nphase = 1;
  Tube({kEurN, 0, 0, 0, 0, 0});
  // ... with the stability check off as well, no position is checked.
  setlb::DACHIC("STABIL CAP CHECK", 1);
  checks::EURCHK(c);
  EXPECT_EQ(c.Pmsg(2).trimmed(), "No check performed, no data stored");
  // ... and on AUTO the section checks come back for the call.
  setlb::DACHIC("STABIL CAP CHECK", 2);
  checks::EURCHK(c);
  EXPECT_EQ(Label(1), "    M-Ax");
  EXPECT_EQ(Label(2), "    Stab");
  // Von Mises alone: every row is von Mises, its terms 0, no stability.
  setlb::DACHIC("STABIL CAP CHECK", 0);
  setlb::DACHIC("SECT CAPA CHECK", 0);
  setlb::DACHIC("INCL VMIS CHECK", 2);
  checks::EURCHK(c);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Label(i), "    vMis") << i;
    Near(1, -kEurN * 1.15f / kEurFy, i);
    for (int j : {2, 9, 16}) Near(j, 0.0f, i);
  }
}

TEST_F(EurChecks, FlagsOverTheLabel) {
  MemberRunContext& c = *ctx;
  setlb::DACHIC("INCL VMIS CHECK", 2);
  c.Mdat(15) = 1.0f;
  // Exactly the yield strength: U = 1.0 and no flag; just above, "*Fa".
  for (const float s : {kEurFy, 1.0001f * kEurFy}) {
    Tube({s, 0, 0, 0, 0, 0});
    checks::EURCHK(c);
    EXPECT_EQ(Label(1), s == kEurFy ? "    vMis" : "*Fa vMis") << c.Resv(1, 1);
  }
  setlb::DACHIC("INCL VMIS CHECK", 0);
  c.Mdat(15) = 1.15f;
  // Beyond N_E,y = pi^2 E I/(Lk^2 gM) = 4.10261E7: 997 over every label at
  // the middle, the Euler loads in slots 4 and 11.
  Tube({-5.0e7f, 0, 0, 0, 0, 0});
  checks::EURCHK(c);
  EXPECT_EQ(c.Resv(1, 2), 997.0f);
  EXPECT_EQ(Label(2), "*Euler!*");
  Near(4, 4.10261e7f, 2);
  Near(11, 4.10261e7f, 2);
  EXPECT_EQ(c.ufmax, 997.0f);
  EXPECT_EQ(Label(1), "*Fa M-Ax");
  // A slenderness above 250 (Ly 100: 290): only flagged, and only on rows
  // stored after the middle position ...
  c.Mdat(6) = c.Mdat(7) = 100.0f;
  Tube({-1.0e6f, 0, 0, 0, 0, 0});
  checks::EURCHK(c);
  EXPECT_LT(c.Resv(1, 2), 1.0f);
  EXPECT_EQ(Label(1), "    M-Ax");
  EXPECT_EQ(Label(2), "*Sl Stab");
  EXPECT_EQ(Label(3), "*Sl M-Ax");
  // ... or, with "GEOMETRY VALIDITY", the usage 995.
  setlb::DACHIC("GEOMETRY VALIDITY", 1);
  checks::EURCHK(c);
  EXPECT_EQ(c.Resv(1, 2), 995.0f);
  EXPECT_EQ(Label(2), "*Sl Stab");
  setlb::DACHIC("GEOMETRY VALIDITY", 0);
}

TEST_F(EurChecks, TorsionBeyondTheStrengthFailsWithFiniteUsages) {
  MemberRunContext& c = *ctx;
  // Torsion of 1E8 (Mx = tau 2 pi t rm^2): the resistances take
  // fy,red = sqrt(fy^2 - 3 tau^2) = 3.09839E8, the von Mises check the
  // unreduced strength.
  setlb::DACHIC("INCL VMIS CHECK", 1);
  const float rm = 0.4875f, mx = 1.0e8f * 2.0f * kEurPi * 0.025f * rm * rm;
  const float fyred = std::sqrt(kEurFy * kEurFy - 3.0e16f);
  Tube({kEurN, 0, 0, mx, 0, 0});
  checks::EURCHK(c);
  Near(4, fyred / 1.15f * kEurArea, 1);
  Near(1, -kEurN / (fyred / 1.15f * kEurArea), 1);
  setlb::DACHIC("INCL VMIS CHECK", 2);
  checks::EURCHK(c);
  EXPECT_EQ(Label(1), "    vMis");
  EXPECT_GT(c.Resv(18, 1), 0.0f);
  Near(1, c.Resv(18, 1) * 1.15f / kEurFy, 1);
  setlb::DACHIC("INCL VMIS CHECK", 0);
  // Torsion beyond the strength: every position fails, finitely.
  Tube({kEurN, 0, 0, 1.0e9f, 0, 0});
  checks::EURCHK(c);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(std::isfinite(c.Ufpos(i))) << i;
    EXPECT_GT(c.Ufpos(i), 1.0f) << i;
    EXPECT_EQ(c.Pmsg(i).view().substr(0, 3), "*Fa") << i;
    EXPECT_EQ(c.Nres(i), 23) << i;
  }
}

// Torsion just past the strength, tau = 2.1E8 > fy / sqrt 3 = 2.04959E8
// (Mx = tau 2 pi t rm^2 with rm 0.4875): the reduced strength is gone and
// every position fails with the torsion's own usage sqrt(3) 2.1E8 / fy =
// 1.024594, with the axial load of the tube and without any other force.
TEST_F(EurChecks, TorsionPastTheStrengthFailsWithItsOwnUsage) {
  MemberRunContext& c = *ctx;
  const float rm = 0.4875f, mx = 2.1e8f * 2.0f * kEurPi * 0.025f * rm * rm;
  for (const float n : {kEurN, 0.0f}) {
    SCOPED_TRACE(n);
    Tube({n, 0, 0, mx, 0, 0});
    checks::EURCHK(c);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(c.Ufpos(i), 1.024594f, 2e-5f) << i;
      Near(1, 1.024594f, i);
      EXPECT_EQ(c.Pmsg(i).view().substr(0, 3), "*Fa") << i;
    }
    EXPECT_NEAR(c.ufmax, 1.024594f, 2e-5f);
  }
}

TEST_F(EurChecks, StaticCaseWithAmplitudeRunsTwoPasses) {
  MemberRunContext& c = *ctx;
  // An extreme-fibre axial stress factor of 2/A: the second pass takes N
  // as the largest normal stress times A, twice the force, and that row
  // is kept.
  Tube({kEurN, 0, 0, 0, 0, 0});
  for (int i = 1; i <= 3; ++i) stress::safac.Ext(1, i) = 2.0f / kEurArea;
  setlb::DACHIC("INCL VMIS CHECK", 1);
  checks::EURCHK(c);
  Near(3, kEurN, 1);
  Near(1, 0.323944f, 1);
  c.icpx = 3;
  checks::EURCHK(c);
  Near(3, 2.0f * kEurN, 1);
  Near(1, 2.0f * 0.323944f, 1);
  Near(1, 2.0f * 0.395902f, 2);
  EXPECT_EQ(c.Iphase(1), 1);
}

TEST_F(EurChecks, MemberCodeCheckDump) {
  MemberRunContext& c = *ctx;
  namespace fio = platform::fio;
  auto& u = kolvanter::session::kvunit;
  u.dump2 = strlib::kTrue;
  u.scratch1 = 31;
  ASSERT_EQ(fio::OpenMemory(31, fio::Form::Formatted), 0);
  Tube({kEurN, 0, 0, 0, 0, 0});
  checks::EURCHK(c);
  const std::string all = fio::MemoryContents(31);
  fio::Close(31);
  u.dump2 = strlib::kFalse;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find('\n', at);
    lines.emplace_back(all.substr(at, end - at));
    at = end == std::string::npos ? all.size() : end + 1;
  }
  // Three blocks: a blank line, the heading, the dashes, 4 x 2 lines of
  // values and one of the interaction terms, the middle position 6 more,
  // and a closing blank line.
  ASSERT_EQ(lines.size(), 3u * 13u + 6u) << all;
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Member: MEMB0001 Scttyp: GPIPE    Loadcase: LCASE001 Position: 1");
  EXPECT_EQ(lines[2], " " + std::string(65, '-'));
  EXPECT_EQ(lines[3], " Fx       = -7.6576E+06 Fy       =      0.0000 Fz       =      0.0000");
  EXPECT_EQ(lines[6], " E-mod    =  2.1000E+11 Fy       =  3.5500E+08 Gamma_m  =      1.1500");
  EXPECT_EQ(lines[11], " n        =      0.3239 my       =      0.0000 mz       =      0.0000");
  EXPECT_EQ(lines[12], "");
  const std::size_t mid = 13;
  EXPECT_EQ(lines[mid + 1], " Member: MEMB0001 Scttyp: GPIPE    Loadcase: LCASE001 Position: 2");
  EXPECT_EQ(lines[mid + 14], " lamdab_y =      0.7591 phi_y    =      0.8468 chi_y    =      0.8182");
  EXPECT_EQ(lines[mid + 15], " lamdab_z =      0.7591 phi_z    =      0.8468 chi_z    =      0.8182");
  EXPECT_EQ(lines[mid + 12].substr(0, 23), " Mcr      =      0.0000");
}

// A rolled I (mm, N; E 210000, Fy 355): h 400, web 12, flanges 200 x 20.
class EurIChecks : public EurChecks {
 protected:
  void SetUp() override {
    EurChecks::SetUp();
    ctx->Mtxt(14).assign("GIORHR");
  }
  void Section(int npos, const std::array<float, 6>& f) {
    for (int i = 1; i <= npos; ++i) {
      const float g[] = {400, 12, 200, 20, 200, 20, 0, 0, 0, 0};
      for (int k = 1; k <= 10; ++k) kvmpro.sgeo[Kvmpro::At(k, i)] = g[k - 1];
      const float iy = 3.357227e8f, iz = 2.671851e7f;
      const float pro[] = {0, 12320, 1.2e6f, iy, iz, 0, 0, iy / 200.0f, iz / 100.0f, 4800, 4320};
      for (int k = 1; k <= 11; ++k) kvmpro.spro[Kvmpro::At(k, i)] = pro[k - 1];
      EurMaterial(i, 210000.0f, 355.0f);
    }
    UnitStressPositions("GIORHR", std::vector<std::array<float, 6>>(static_cast<std::size_t>(npos), f));
    ctx->npos = npos;
  }
};

TEST_F(EurIChecks, ClassesResistancesAndTheTorsionWarning) {
  const std::array<float, 16> rbk{};
  const checks::EurMember m{"GIORHR", "ROLLED", rbk};
  Section(1, {-1.0e6f, 0, 0, 0, 1.0e-10f, 1.0e-10f});
  // Web 360/12 = 30 in compression: above 33 eps (26.85), within 38 eps
  // (30.92): class 2; flange outstands 4.7 within 10 eps: class 1.
  checks::EurSection s;
  checks::EURCLS(1, m, {-1.0e6f, 0, 0, 0, 1.0e-10f, 1.0e-10f}, "ROLLED", 0, s);
  EXPECT_EQ(s.iclass, (std::array<int, 3>{2, 1, 2}));
  checks::EURRES(1, m, {-1.0e6f, 0, 0, 0, 1.0e-10f, 1.0e-10f}, 1.15f, s);
  // W_pl,y = 200 20 380 + 12 360^2/4 = 1.9088E6; a = 4320/12320.
  EXPECT_NEAR(s.R(9), 1.9088e6f, 1.0f);
  EXPECT_NEAR(s.R(8), 1.0f, 1e-7f);
  EXPECT_NEAR(s.R(6), 4320.0f / 12320.0f, 1e-6f);
  EXPECT_NEAR(s.R(1), 355.0f / 1.15f * 12320.0f, 1.0f);
  // Elastic capacities only: class 3, W_el/W_pl and the shear area
  // A - 2 b t_f + t_w t_f = 4560.
  checks::EURCLS(1, m, {-1.0e6f, 0, 0, 0, 1.0e-10f, 1.0e-10f}, "ROLLED", 1, s);
  EXPECT_EQ(s.iclass[2], 3);
  checks::EURRES(1, m, {-1.0e6f, 0, 0, 0, 1.0e-10f, 1.0e-10f}, 1.15f, s);
  EXPECT_NEAR(s.R(8), 3.357227e8f / 200.0f / 1.9088e6f, 1e-5f);
  EXPECT_NEAR(s.R(6), 4560.0f, 1e-2f);
  EXPECT_EQ(s.R(15), 0.0f);  // no buckling lengths: no torsional slenderness, and no NaN

  // Through the check: pure compression of the compact I at its ends is
  // the axial load label; the torsion (stress 1000 > 0.5 fy/gM) is
  // warned of once for the member and load case.
  MemberRunContext& c = *ctx;
  setlb::DACHIC("INCL VMIS CHECK", 1);
  Section(3, {-1.0e6f, 0, 0, 1000.0f, 0, 0});
  checks::EURCHK(c);
  EXPECT_EQ(Label(1), "    -AxL");
  Near(1, 1.0e6f / (355.0f / 1.15f * 12320.0f), 1);
  EXPECT_EQ(c.Rtxt(22, 1).view().substr(0, 5), "2 , 1");
  EXPECT_EQ(c.Rtxt(21, 1).view().substr(0, 8), " B , C  ");  // rolled, h/b 2, t_f 20 m
  EXPECT_EQ(std::count(checkMessages.begin(), checkMessages.end(),
                       "Warning: Torsion stress in member MEMB0001, load case LCASE001"),
            1)
      << ::testing::PrintToString(checkMessages);
  EXPECT_EQ(std::count(checkMessages.begin(), checkMessages.end(), "exceeds 50% of material strength (fy/ym)"), 1);
}

TEST_F(EurIChecks, LateralTorsionalBucklingInCompressionAndInTension) {
  // L = Lb = 5000 about both axes, uniform My 1E8: C1 1.0, beta_M 1.1;
  // lambda_T 0.856068 raises lambda-bar_z 1.405154 no further; Mcr
  // 6.23620E8, lambda-bar_LT 1.042400, chi_LT 0.635929 (curve a), chi_y
  // 0.927497 (b), chi_z 0.347316 (c); k_LT/chi_LT 1.555556 is above k_y
  // 1.028419, so lateral-torsional buckling governs.
  MemberRunContext& c = *ctx;
  setlb::DACHIC("INCL VMIS CHECK", 1);
  c.Mdat(1) = 5000.0f;
  c.Mdat(6) = c.Mdat(7) = c.Mdat(11) = 5000.0f;
  c.Mdat(12) = 30.289005f;
  c.Mdat(13) = 107.36661f;
  Section(3, {-2.0e5f, 0, 0, 0, 1.0e8f, 0});
  checks::EURCHK(c);
  const auto rel = [&](int j, double want) {
    EXPECT_NEAR(c.Resv(j, 2), want, 1e-4 * std::fabs(want)) << "slot " << j;
  };
  EXPECT_EQ(Label(2), "    StaL");
  rel(1, 0.4154076);
  rel(2, 0.1514133);
  rel(9, 0.2639944);
  rel(4, 3.527391e6);
  rel(11, 1.320888e6);
  rel(5, 9.892233e7);
  rel(6, 3.747138e8);
  EXPECT_EQ(c.Resv(20, 2), 1.0f);
  EXPECT_EQ(c.Rtxt(21, 2).view().substr(0, 8), " B , C  ");
  EXPECT_EQ(c.Rtxt(22, 2).view().substr(0, 5), "1 , 1");
  // In tension: s = 0.8 N/A - My/W_pl = -39.4022, M_eff 7.52104E7 against
  // M_b = chi_LT W_pl fy/gM = 3.74714E8.
  Section(3, {2.0e5f, 0, 0, 0, 1.0e8f, 0});
  checks::EURCHK(c);
  EXPECT_EQ(Label(2), "    Lbck");
  rel(1, 0.2007142);
  rel(9, 0.2007142);
  rel(4, 3.803130e6);
  rel(11, 3.803130e6);
  rel(5, 7.521039e7);
  rel(6, 3.747138e8);
  // Without an unsupported length there is nothing to check in tension:
  // with the section checks off the middle position stores nothing.
  setlb::DACHIC("SECT CAPA CHECK", 1);
  c.Mdat(1) = 0.0f;
  checks::EURCHK(c);
  EXPECT_EQ(c.Pmsg(2).trimmed(), "No check performed, no data stored");
  EXPECT_EQ(c.Nres(2), 0);
}

TEST_F(EurLeaves, BoxFlangesInCompressionAndInBending) {
  // A welded box b 300, webs 12, flanges 8.5: c_f/t = 276/8.5 = 39.9 eps.
  const float g[] = {400, 12, 8.5f, 8.5f, 300};
  for (int k = 1; k <= 5; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  kvmpro.spro[Kvmpro::At(2, 1)] = 14292.0f;
  kvmpro.spro[Kvmpro::At(4, 1)] = 4.0e8f;
  EurMaterial(1, 210000.0f, 355.0f);
  const std::array<float, 16> rbk{};
  const checks::EurMember m{"GBOX", "WELDED", rbk};
  checks::EurSection s;
  // Uniform compression: 42 eps for classes 1 to 3, so class 1.
  checks::EURCLS(1, m, {-1000.0f, 0, 0, 0, 1.0e-10f, 0}, "WELDED", 0, s);
  EXPECT_EQ(s.iclass[1], 1);
  // Bending governing the top flange's stress: 33, 38, 42 eps, class 3.
  checks::EURCLS(1, m, {0.0f, 0, 0, 0, 1.0e8f, 0}, "WELDED", 0, s);
  EXPECT_EQ(s.iclass[1], 3);
}

// ---- through the member check run --------------------------------------------------------

class EurRun : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    const float l = static_cast<float>(60.0 * 344.82808);
    Buckling(mem, {0, 10000, 1, 1, 1, l, l, 0, 0, 0, 0}, {"AUTO", "AUTO", "ROLLED"});
  }
};

TEST_F(EurRun, OneRowOfThreePositionsPerLoadCase) {
  Settings("MEMBER", "NOR-EURO");
  runs::RUNCCK();
  const std::vector<std::string> last = Lines();
  EXPECT_FALSE(Has(last, "not in this build")) << ::testing::PrintToString(last);
  const std::int32_t irun = RunRecord();
  ASSERT_GT(irun, 0);
  const std::vector<std::int32_t> rows = dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.POS"), rows[0]), 3);
  EXPECT_EQ(ValueCounts(rows[0]), std::vector<std::int32_t>(3, 23));
  const float usf = dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]);
  EXPECT_GT(usf, 0.0f);
  EXPECT_LT(usf, 5.0f);
}

}  // namespace
}  // namespace chktest
