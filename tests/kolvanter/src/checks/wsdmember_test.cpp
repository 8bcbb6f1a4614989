// The lateral buckling factor, the WSD checks of general sections and the
// WSD member check, against numbers worked out by hand.  The stresses come
// from stress factors of one unit at position 1, so that each stress
// equals the section force given; material M (E 210000, Fy 345).
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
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

// ---- moment-gradient factor --------------------------------------------------------------

TEST(MomentGradientFactor, EndAndMidMoments) {
  struct Case {
    float m1, m2, mmid, cb;
  };
  const Case cases[] = {
      {100, 100, 100, 1.0f},   // uniform moment, r = -1
      {100, -100, 0, 2.3f},    // reverse curvature: 3.1 cut to 2.3
      {100, 50, 75, 1.3f},     // linear, r = -0.5
      {0, 0, 100, 1.0f},       // vertex at mid-span above both ends
      {0, 0, 0, 1.75f},        // no moment
      {100, 0, 50, 1.75f},     // small end moment below epsilon
      {-100, 100, 0, 2.3f},    // |M1| = |M2|: M1 is the large one, r = 1
      {0, 100, 0, 1.75f},      // vertex at x0 = 0 is no interior extreme
      {100, 50, 90, 1.0f},     // an interior maximum of 100.0417 over both ends
  };
  for (const Case& k : cases) {
    float cb = -1.0f;
    checks::CBFACT(k.m1, k.m2, k.mmid, cb);
    EXPECT_NEAR(cb, k.cb, 1e-6f) << k.m1 << " " << k.m2 << " " << k.mmid;
  }
}

TEST(MomentGradientFactor, MomentReductionOfTheTwoEnds) {
  float cm = 0.0f;
  checks::CMFACT("API-B", 100.0f, -100.0f, 0.0f, 1.0f, cm);
  EXPECT_NEAR(cm, 0.4f, 1e-6f);
  checks::CMFACT("API-B", 100.0f, 100.0f, 0.0f, 1.0f, cm);
  EXPECT_NEAR(cm, 0.85f, 1e-6f);
  checks::CMFACT("API-B", 0.0f, 0.0f, 0.0f, 1.0f, cm);
  EXPECT_NEAR(cm, 0.85f, 1e-6f);
}

// ---- one position with unit stress factors -----------------------------------------------

std::string gWsdMemberMessages;
void WsdMemberOutput(int, int, std::string_view text) {
  gWsdMemberMessages.append(text);
  gWsdMemberMessages.push_back('\n');
}

// Position 1 of section type TYPE with NPNT stress points, each of whose
// stresses are the forces F; way of adding WAY at every point.
void WsdUnitPosition(std::string_view type, const std::array<float, 6>& f, int npnt = 8,
                     std::int32_t way = 4) {
  UnitStressPosition(type, f, npnt, way);
}

class WsdSectionChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    kolvanter::access::KvmproResetForTest();
    stress::StressResetForTest();
    rowstore::RowstoreResetForTest();
    int nstars = 0, mstars = 0;
    notika::MSGINI(6, nstars, mstars);
    notika::MsgSetOutput(WsdMemberOutput);
    gWsdMemberMessages.clear();
    ctx = std::make_unique<MemberRunContext>();
    ctx->npos = 1;
    ctx->nphase = 1;
    for (auto& t : ctx->rtxt) t.assign("**");
  }
  void TearDown() override { runs::checkRoutines = runs::CheckRoutines{}; }

  static void Position(std::string_view type, const std::array<float, 6>& f, int npnt = 8,
                       std::int32_t way = 4) {
    WsdUnitPosition(type, f, npnt, way);
  }

  std::unique_ptr<MemberRunContext> ctx;
};

TEST_F(WsdSectionChecks, GeneralYieldNormalShearAndCombined) {
  Position("GBEAMG", {-60, 20, 10, 15, 80, 40});
  checks::YAAWGE(*ctx);
  MemberRunContext& c = *ctx;
  EXPECT_NEAR(c.Resv(1, 1), 0.23715f, 2e-5f);  // |-60/207 + 120/227.7|
  EXPECT_NEAR(c.Resv(2, 1), 0.32609f, 2e-5f);  // 45/138
  EXPECT_NEAR(c.Resv(3, 1), 0.40321f, 2e-5f);  // 139.106/345
  EXPECT_EQ(c.Resv(4, 1), -60.0f);
  EXPECT_EQ(c.Resv(5, 1), 80.0f);
  EXPECT_EQ(c.Resv(6, 1), 40.0f);
  EXPECT_NEAR(c.Resv(7, 1), 45.0f, 1e-4f);
  EXPECT_NEAR(c.Resv(8, 1), 139.106f, 1e-3f);
  EXPECT_NEAR(c.Resv(12, 1), 207.0f, 1e-4f);
  EXPECT_NEAR(c.Resv(13, 1), 227.7f, 1e-4f);
  EXPECT_NEAR(c.Resv(14, 1), 227.7f, 1e-4f);
  EXPECT_NEAR(c.Resv(15, 1), 138.0f, 1e-4f);
  EXPECT_NEAR(c.Resv(16, 1), 345.0f, 1e-4f);
  // Every point alike: the first point names all three.
  for (int j : {9, 10, 11}) EXPECT_EQ(c.Rtxt(j, 1).view(), "   1            ") << j;
  EXPECT_EQ(c.Nres(1), 16);
  EXPECT_NEAR(c.ufmax, 0.40321f, 2e-5f);
  EXPECT_EQ(c.iworst, 1);
  EXPECT_TRUE(c.Pmsg(1).blank());
  EXPECT_EQ(c.Ipf(1, 3), 1);
  EXPECT_EQ(c.Ipf(2, 3), 3);
  EXPECT_EQ(c.Ipf(1, 16), 2);
  EXPECT_EQ(c.Ipf(2, 16), 8);
  EXPECT_TRUE(gWsdMemberMessages.empty()) << gWsdMemberMessages;
}

TEST_F(WsdSectionChecks, GeneralYieldWaysOfAddingTheShear) {
  struct Case {
    std::int32_t way;
    float tau, comb;  // shear stress and combined stress
  };
  // Txy 20, Txz -10, Ttx 15; normal part -100 + 181.818 = 81.818.
  const float n = -100.0f + 120.0f / 0.66f;
  const Case cases[] = {
      {1, 25.0f, std::sqrt(n * n + 62.5f * 62.5f)},                   // signed sum
      {2, 35.0f, std::sqrt(n * n + std::sqrt(35.f * 35.f + 100.f) / 0.4f * (std::sqrt(1325.f) / 0.4f))},
      {3, 20.0f, std::sqrt(n * n + std::sqrt(25.f + 400.f) / 0.4f * (std::sqrt(425.f) / 0.4f))},
      {4, 35.0f, std::sqrt(n * n + 62.5f * 62.5f)},                   // magnitudes
      {7, 0.0f, n},                                                   // unknown: no shear
  };
  for (const Case& k : cases) {
    gWsdMemberMessages.clear();
    Position("GBARM", {-60, 20, -10, 15, 80, 40}, 8, k.way);
    checks::YAAWGE(*ctx);
    EXPECT_NEAR(ctx->Resv(7, 1), k.tau, 1e-4f) << k.way;
    EXPECT_NEAR(ctx->Resv(8, 1), k.comb, 2e-3f) << k.way;
    EXPECT_EQ(gWsdMemberMessages.find("YAAWGE: Error in ADDWAY") != std::string::npos, k.way == 7)
        << k.way << gWsdMemberMessages;
  }
}

TEST_F(WsdSectionChecks, GeneralStabilityInteractionTensionAndEuler) {
  MemberRunContext& c = *ctx;
  c.Mtxt(7).assign("API-A");
  c.Mdat(4) = 1.0f;
  c.Mdat(5) = 0.8f;
  c.Mdat(6) = 4000.0f;
  c.Mdat(7) = 3000.0f;
  c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 80.0f;
  Position("GBEAMG", {-80, 0, 0, 0, 50, 30});
  checks::SAAWGE(c);
  EXPECT_NEAR(c.Resv(10, 1), 133.799f, 1e-3f);  // Fa
  EXPECT_NEAR(c.Resv(6, 1), 168.963f, 1e-3f);   // F'ey
  EXPECT_NEAR(c.Resv(13, 1), 168.963f, 1e-3f);  // F'ez
  EXPECT_NEAR(c.Resv(1, 1), 1.22182f, 2e-5f);
  EXPECT_NEAR(c.Resv(2, 1), 80.0f / 133.799f, 2e-5f);
  EXPECT_NEAR(c.Resv(17, 1), 0.85f, 1e-6f);
  EXPECT_EQ(c.Resv(7, 1), 1.0f);
  EXPECT_EQ(c.Resv(8, 1), 4000.0f);
  EXPECT_EQ(c.Resv(14, 1), 0.8f);
  EXPECT_EQ(c.Resv(15, 1), 3000.0f);
  EXPECT_NEAR(c.Resv(11, 1), 207.0f, 1e-4f);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "**Fail**");
  EXPECT_EQ(c.Nres(1), 18);
  EXPECT_EQ(c.Ipf(1, 9), 2);
  EXPECT_EQ(c.Ipf(2, 9), 2);
  EXPECT_EQ(c.Ipf(2, 18), 5);
  EXPECT_NEAR(c.ufmax, 1.22182f, 2e-5f);

  // Tension: the message, no slots, no usage.
  Position("GBEAMG", {80, 0, 0, 0, 50, 30});
  checks::SAAWGE(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "Member under axial tensile stress - No stability check performed");
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.Ufpos(1), 0.0f);
  EXPECT_EQ(c.ufmax, 0.0f);

  // KL/r 200: F'e 27.03 below |fa|.
  c.Mdat(12) = 200.0f;
  Position("GBEAMG", {-80, 0, 0, 0, 50, 30});
  checks::SAAWGE(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), rowstore::kEulerFailure);
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  EXPECT_EQ(c.Nres(1), 0);
}

// ---- the member check ----------------------------------------------------------------------

// Stand-in sub-checks writing fixed rows at position 1.
float gWsdStabUsage = 0.0f;
void WsdFakeStability(MemberRunContext& c) {
  for (int j = 1; j <= 18; ++j) c.Resv(j, 1) = static_cast<float>(100 + j);
  c.Resv(1, 1) = gWsdStabUsage;
  c.Nres(1) = 18;
  c.Ufpos(1) = gWsdStabUsage;
  c.Iphase(1) = 1;
  c.ufmax = gWsdStabUsage;
  c.iworst = 1;
  if (gWsdStabUsage == -99.0f) c.Pmsg(1).assign(rowstore::kEulerFailure);
}
void WsdFakeHydrostatic(MemberRunContext& c) {
  for (int j = 1; j <= 18; ++j) c.Resv(j, 1) = static_cast<float>(200 + j);
  c.Resv(1, 1) = 2.0f;
  c.Ufpos(1) = 2.0f;
  c.Iphase(1) = 1;
  c.ufmax = 2.0f;
  c.iworst = 1;
}

class WsdMemberCheck : public WsdSectionChecks {
 protected:
  void SetUp() override {
    WsdSectionChecks::SetUp();
    checks::InstallCheckRoutines();
    runs::checkRoutines.SAAWPI = WsdFakeStability;
    runs::checkRoutines.SAAWGE = WsdFakeStability;
    runs::checkRoutines.HAAWPI = WsdFakeHydrostatic;
    MemberRunContext& c = *ctx;
    c.stypm.assign("GPIPE");
    for (int k = 1; k <= 16; ++k) c.Mdat(k) = static_cast<float>(k);
  }
  // Tube T: the stresses fa, tau_xy 30, tau_xz 40, tau_t 10, fby 60, fbz 80.
  static void TubeT(float fa) {
    Position("GPIPE", {fa, 30, 40, 10, 60, 80}, 1);
    kvmpro.sgeo[Kvmpro::At(2, 1)] = 1000.0f;
    kvmpro.sgeo[Kvmpro::At(3, 1)] = 25.0f;
  }
};

TEST_F(WsdMemberCheck, StabilityOverYieldOfTheTube) {
  MemberRunContext& c = *ctx;
  TubeT(-100.0f);
  gWsdStabUsage = 1.14017f;
  checks::WSDCHK(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "*Fa Stab");
  EXPECT_EQ(c.Resv(1, 1), 1.14017f);
  EXPECT_EQ(c.Resv(2, 1), 102.0f);          // UsfAx
  EXPECT_EQ(c.Resv(7, 1), 107.0f * 108.0f);  // Ky*Ly of the row
  EXPECT_EQ(c.Resv(8, 1), 12.0f);
  EXPECT_EQ(c.Resv(9, 1), 0.0f);
  EXPECT_EQ(c.Resv(10, 1), 109.0f);         // UsfMy
  EXPECT_EQ(c.Resv(15, 1), 114.0f * 115.0f);
  EXPECT_EQ(c.Resv(18, 1), 116.0f);
  EXPECT_EQ(c.Resv(20, 1), 117.0f);
  EXPECT_EQ(c.Resv(21, 1), 118.0f);
  EXPECT_EQ(c.Resv(22, 1), 2.0f);           // MDAT(2) of a tube
  EXPECT_EQ(c.Resv(23, 1), 11.0f);          // MemLen
  EXPECT_EQ(c.Resv(24, 1), 0.0f);
  EXPECT_EQ(c.Nres(1), 24);
  EXPECT_EQ(c.ufmax, 1.14017f);
  for (int j = 1; j <= 24; ++j) {
    EXPECT_EQ(c.Ipf(1, j), (j - 1) / 8 + 1);
    EXPECT_EQ(c.Ipf(2, j), (j - 1) % 8 + 1);
  }
}

TEST_F(WsdMemberCheck, YieldGovernsTiesKeepStability) {
  MemberRunContext& c = *ctx;
  // Yield of tube T: 100/207 + 100/250.3479 = 0.88253, shear 60/138.
  TubeT(100.0f);
  gWsdStabUsage = 0.0f;
  checks::WSDCHK(c);
  EXPECT_EQ(c.Pmsg(1).view().substr(0, 8), "    Yld ");
  EXPECT_TRUE(c.Pmsg(1).view().substr(8).find_first_not_of(' ') == std::string_view::npos);
  EXPECT_NEAR(c.Resv(1, 1), 0.88253f, 2e-5f);
  EXPECT_NEAR(c.Resv(9, 1), 0.88253f, 2e-5f);
  EXPECT_NEAR(c.Resv(17, 1), 60.0f / 138.0f, 2e-5f);
  EXPECT_EQ(c.Resv(3, 1), 100.0f);
  EXPECT_NEAR(c.Resv(20, 1), 60.0f, 1e-4f);   // fv
  EXPECT_NEAR(c.Resv(21, 1), 138.0f, 1e-4f);  // Fv
  EXPECT_NEAR(c.Resv(11, 1), 207.0f, 1e-4f);
  EXPECT_EQ(c.Resv(7, 1), 4.0f * 6.0f);
  EXPECT_EQ(c.Resv(15, 1), 5.0f * 7.0f);
  EXPECT_NEAR(c.ufmax, 0.88253f, 2e-5f);

  // Equal usage keeps the stability row.
  gWsdStabUsage = c.Ufpos(1);
  checks::WSDCHK(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "    Stab");
  EXPECT_EQ(c.Resv(2, 1), 102.0f);
}

TEST_F(WsdMemberCheck, HydrostaticOnlyBelowTheWaterAndEulerKeepsItsMark) {
  MemberRunContext& c = *ctx;
  TubeT(-100.0f);
  gWsdStabUsage = 0.5f;
  stress::kvwpre.hpres[0] = 0.1f;
  checks::WSDCHK(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "*Fa Hydr");
  EXPECT_EQ(c.Resv(1, 1), 2.0f);
  EXPECT_EQ(c.Resv(19, 1), 203.0f);  // Press
  EXPECT_EQ(c.Resv(24, 1), 218.0f);  // Sfh
  EXPECT_EQ(c.ufmax, 2.0f);

  // The Euler failure of the stability check: -99 and its text stay, the
  // row shown by the stability column.
  gWsdStabUsage = -99.0f;
  stress::kvwpre.hpres[0] = 0.0f;
  checks::WSDCHK(c);
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.Pmsg(1).trimmed(), rowstore::kEulerFailure);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  EXPECT_EQ(c.Resv(2, 1), 102.0f);
  EXPECT_EQ(c.Resv(23, 1), 11.0f);
  EXPECT_EQ(c.Nres(1), 24);
}

TEST_F(WsdMemberCheck, GeneralSectionAndUncheckedType) {
  MemberRunContext& c = *ctx;
  c.stypm.assign("GBEAMG");
  Position("GBEAMG", {-60, 20, 10, 15, 80, 40});
  gWsdStabUsage = 0.1f;
  checks::WSDCHK(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "    Yld");
  EXPECT_NEAR(c.Resv(1, 1), 0.32609f, 2e-5f);  // the larger of UsfNorm, UsfSher
  EXPECT_NEAR(c.Resv(2, 1), 0.40321f, 2e-5f);  // UsfComb
  EXPECT_NEAR(c.Resv(6, 1), 139.106f, 1e-3f);  // MaxCom
  EXPECT_NEAR(c.Resv(14, 1), 345.0f, 1e-4f);   // FalCom
  EXPECT_EQ(c.Resv(22, 1), 0.0f);
  EXPECT_EQ(c.Resv(24, 1), 0.0f);
  EXPECT_NEAR(c.ufmax, 0.40321f, 2e-5f);

  c.stypm.assign("GXXXX");
  checks::WSDCHK(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "    Stab");
  for (int j = 1; j <= 24; ++j) EXPECT_EQ(c.Resv(j, 1), 0.0f) << j;
  EXPECT_EQ(c.ufmax, 0.0f);
}

// ---- I/H sections ---------------------------------------------------------------------------

// Member "MEMB0001" of the database fixture (for the mid position) with an
// I/H section at its one checked position: d, tw, flanges of width B and
// thickness T.
class WsdIhCheck : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    ctx = PlatedContext(true);
  }
  static void Ih(float d, float tw, float b, float t, const std::array<float, 6>& f) {
    WsdUnitPosition("GIORHR", f, 13);
    const float g[] = {d, tw, b, t, b, t};
    for (int k = 1; k <= 6; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  }
  std::unique_ptr<MemberRunContext> ctx;
};

TEST_F(WsdIhCheck, CompactRolledBeamLaterallySupported) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 2000.0f;  // below Lc = 2149.1
  Ih(500.0f, 16.0f, 200.0f, 16.0f, {-50, 0, 0, 0, -100, 20});
  checks::YAAWIH(c);
  EXPECT_NEAR(c.Resv(1, 1), 0.75801f, 2e-5f);  // 50/207 + 100/227.7 + 20/258.75
  EXPECT_NEAR(c.Resv(9, 1), 207.0f, 1e-4f);
  EXPECT_NEAR(c.Resv(10, 1), 227.7f, 1e-4f);
  EXPECT_NEAR(c.Resv(11, 1), 258.75f, 1e-4f);
  EXPECT_NEAR(c.Resv(12, 1), 138.0f, 1e-4f);  // h/tw 29.25: no web buckling
  EXPECT_EQ(c.Resv(2, 1), 0.0f);
  EXPECT_EQ(c.Resv(3, 1), -50.0f);
  EXPECT_EQ(c.Rtxt(7, 1).view(), "   1            ");
  EXPECT_EQ(c.Nres(1), 12);
  EXPECT_TRUE(c.Pmsg(1).blank());
  EXPECT_NEAR(c.ufmax, 0.75801f, 2e-5f);
  EXPECT_EQ(c.Ipf(2, 12), 7);
}

TEST_F(WsdIhCheck, LateralTorsionalBucklingAndSlenderWebShear) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 6000.0f;
  Ih(500.0f, 16.0f, 200.0f, 16.0f, {-50, 0, 0, 0, -100, 20});
  checks::YAAWIH(c);
  EXPECT_NEAR(c.Resv(10, 1), 88.253f, 2e-3f);  // F3 above the buckling value 78.273
  EXPECT_NEAR(c.Resv(1, 1), 1.45195f, 5e-5f);
  EXPECT_EQ(c.Pmsg(1).view(), strlib::Padded("**Fail**", 72));

  // d 1200, tw 8, stiffeners at a = h = 1168: kv 9.34, Cv 0.39405.
  c.Mdat(2) = 1168.0f;
  Ih(1200.0f, 8.0f, 200.0f, 16.0f, {-50, 0, 0, 0, -100, 20});
  checks::YAAWIH(c);
  EXPECT_NEAR(c.Resv(12, 1), 47.041f, 2e-3f);
}

TEST_F(WsdIhCheck, StabilityInteractionTensionAndEuler) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 2000.0f;
  c.Mtxt(7).assign("MANUAL");
  c.Mdat(8) = c.Mdat(9) = 0.85f;
  c.Mdat(4) = 1.0f;
  c.Mdat(6) = 3000.0f;
  c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 80.0f;
  Ih(500.0f, 16.0f, 200.0f, 16.0f, {-50, 0, 0, 0, -100, 20});
  checks::SAAWIH(c);
  // 50/133.799 + 0.85*100/(0.704078*227.7) + 0.85*20/(0.704078*258.75).
  EXPECT_NEAR(c.Resv(1, 1), 0.99720f, 5e-5f);
  EXPECT_NEAR(c.Resv(2, 1), 0.37370f, 2e-5f);
  EXPECT_NEAR(c.Resv(10, 1), 133.799f, 1e-3f);
  EXPECT_NEAR(c.Resv(11, 1), 227.7f, 1e-4f);
  EXPECT_NEAR(c.Resv(12, 1), 258.75f, 1e-4f);
  EXPECT_NEAR(c.Resv(6, 1), 168.963f, 1e-3f);
  EXPECT_EQ(c.Resv(7, 1), 1.0f);
  EXPECT_EQ(c.Resv(8, 1), 3000.0f);
  EXPECT_EQ(c.Resv(17, 1), 0.85f);
  EXPECT_EQ(c.Resv(19, 1), 1.0f);     // Cb
  EXPECT_EQ(c.Resv(20, 1), 2000.0f);  // Lb
  EXPECT_EQ(c.Nres(1), 20);
  EXPECT_TRUE(c.Pmsg(1).blank());
  EXPECT_EQ(c.Ipf(1, 20), 3);
  EXPECT_EQ(c.Ipf(2, 20), 8);

  // Tension: the note, no slots.
  Ih(500.0f, 16.0f, 200.0f, 16.0f, {50, 0, 0, 0, -100, 20});
  checks::SAAWIH(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "Member under axial tensile stress - No stability check performed");
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.ufmax, 0.0f);

  // Kz*Lz/rz 150: F'ez 48.05 below |fa| 50.
  c.Mdat(13) = 150.0f;
  Ih(500.0f, 16.0f, 200.0f, 16.0f, {-50, 0, 0, 0, -100, 20});
  checks::SAAWIH(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), rowstore::kEulerFailure);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.Nres(1), 0);
}

// ---- unsymmetric I sections ---------------------------------------------------------------

// GUSYI geometry: d 500, tw 16, flanges 16 thick of widths BT, BB whose +y
// outstands are B1, B2.
void WsdUnsymI(float bt, float b1, float bb, float b2, const std::array<float, 6>& f) {
  WsdUnitPosition("GUSYI", f, 9);
  const float g[] = {500.0f, 16.0f, bt, b1, 16.0f, bb, b2, 16.0f};
  for (int k = 1; k <= 8; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
}

TEST_F(WsdIhCheck, UnsymmetricIYieldByOutstandsAndSymmetry) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 2000.0f;
  const std::array<float, 6> f = {-50, 0, 0, 0, -100, 20};
  struct Case {
    float bt, b1, bb, b2, u, fby, fbz;
  };
  const Case cases[] = {
      // Centred equal flanges: the I/H numbers.
      {200, 100, 200, 100, 0.75801f, 227.7f, 258.75f},
      // Equal widths, offsets 0.6 and 0.55: not doubly symmetric, signed sum.
      {200, 120, 200, 110, 0.58410f, 227.7f, 207.0f},
      // Equal offsets of 100 on 300: alike; the -y outstand 200/16 is non
      // compact: Fby (0.79 - 0.349*12.5/s)Fy, Fbz from the half width 9.375.
      {300, 100, 300, 100, 0.79223f, 211.5465f, 256.4791f},
  };
  for (const Case& k : cases) {
    WsdUnsymI(k.bt, k.b1, k.bb, k.b2, f);
    checks::YAAWUI(c);
    EXPECT_NEAR(c.Resv(1, 1), k.u, 2e-5f) << k.bt << " " << k.b1 << " " << k.b2;
    EXPECT_NEAR(c.Resv(10, 1), k.fby, 1e-3f) << k.bt << " " << k.b1 << " " << k.b2;
    EXPECT_NEAR(c.Resv(11, 1), k.fbz, 1e-3f) << k.bt << " " << k.b1 << " " << k.b2;
  }
  // Torsion alone gives no shear usage.
  WsdUnsymI(200, 100, 200, 100, {-50, 0, 0, 40, 0, 0});
  checks::YAAWUI(c);
  EXPECT_EQ(c.Resv(2, 1), 0.0f);
}

TEST_F(WsdIhCheck, UnsymmetricIStabilityOfACentredSection) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 2000.0f;
  c.Mtxt(7).assign("MANUAL");
  c.Mdat(8) = c.Mdat(9) = 0.85f;
  c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 80.0f;
  WsdUnsymI(200, 100, 200, 100, {-50, 0, 0, 0, -100, 20});
  checks::SAAWUI(c);
  EXPECT_NEAR(c.Resv(1, 1), 0.99720f, 5e-5f);
  EXPECT_NEAR(c.Resv(12, 1), 258.75f, 1e-4f);
  // Any difference of the flange thicknesses: Fbz 0.6 Fy.
  kvmpro.sgeo[Kvmpro::At(8, 1)] = 16.001f;
  checks::SAAWUI(c);
  EXPECT_NEAR(c.Resv(12, 1), 207.0f, 1e-4f);
  WsdUnsymI(200, 100, 200, 100, {50, 0, 0, 0, -100, 20});
  checks::SAAWUI(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "Member under axial tensile stress - No stability check performed");
}

// ---- channels ---------------------------------------------------------------------------------

TEST_F(WsdIhCheck, ChannelYieldByLateralSupport) {
  MemberRunContext& c = *ctx;
  // HZ 300, TY 10, BY 100, TZ 15: compact web and flanges, Lc 1074.6.
  struct Case {
    float lb;
    std::array<float, 6> f;
    float fby, u;
  };
  const Case cases[] = {
      {1000.0f, {-50, 0, 0, 0, -100, 20}, 227.7f, 0.58410f},
      // Unsupported: (12000/30458)*E*Af/(Lb*HZ) = 137.895.
      {3000.0f, {-50, 0, 0, 0, -100, 20}, 137.895f, 0.87012f},
      // Unsupported, y-bending in tension at the point: 0.6 Fy.
      {3000.0f, {-50, 0, 0, 0, 100, -120}, 207.0f, 70.0f / 207.0f},
  };
  for (const Case& k : cases) {
    c.Mdat(1) = k.lb;
    WsdUnitPosition("GCHANR", k.f, 11);
    const float g[] = {300.0f, 10.0f, 100.0f, 15.0f};
    for (int j = 1; j <= 4; ++j) kvmpro.sgeo[Kvmpro::At(j, 1)] = g[j - 1];
    checks::YAAWCH(c);
    EXPECT_NEAR(c.Resv(10, 1), k.fby, 2e-3f) << k.lb;
    EXPECT_NEAR(c.Resv(11, 1), 207.0f, 1e-4f) << k.lb;
    EXPECT_NEAR(c.Resv(1, 1), k.u, 2e-5f) << k.lb;
    EXPECT_EQ(c.Rtxt(7, 1).view(), "   1            ");
    EXPECT_EQ(c.Nres(1), 12);
  }
}

TEST_F(WsdIhCheck, ChannelStabilityInteraction) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 1000.0f;
  c.Mtxt(7).assign("MANUAL");
  c.Mdat(8) = c.Mdat(9) = 0.85f;
  c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 80.0f;
  WsdUnitPosition("GCHANR", {-50, 0, 0, 0, -100, 20}, 11);
  const float g[] = {300.0f, 10.0f, 100.0f, 15.0f};
  for (int j = 1; j <= 4; ++j) kvmpro.sgeo[Kvmpro::At(j, 1)] = g[j - 1];
  checks::SAAWCH(c);
  // 50/133.799 + 0.85*100/(0.704078*227.7) + 0.85*20/(0.704078*207).
  EXPECT_NEAR(c.Resv(1, 1), 1.02053f, 5e-5f);
  EXPECT_NEAR(c.Resv(10, 1), 133.799f, 1e-3f);
  EXPECT_NEAR(c.Resv(11, 1), 227.7f, 1e-4f);
  EXPECT_NEAR(c.Resv(12, 1), 207.0f, 1e-4f);
  EXPECT_EQ(c.Resv(19, 1), 1.0f);
  EXPECT_EQ(c.Nres(1), 19);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "**Fail**");
  EXPECT_EQ(c.Ipf(2, 19), 6);
  // KL/r 150 about z: Euler.
  c.Mdat(13) = 150.0f;
  checks::SAAWCH(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), rowstore::kEulerFailure);
  EXPECT_EQ(c.ufmax, -99.0f);
}

// ---- boxes ----------------------------------------------------------------------------------

TEST_F(WsdIhCheck, BoxYieldByLateralSupport) {
  MemberRunContext& c = *ctx;
  // HZ 400, TY 10, TB = TT 20, BY 300: compact; equal end moments give
  // Lc = 3150*280*608.696/30458 = 17626.55.
  struct Case {
    float lb, fb, u;
  };
  const Case cases[] = {
      {2000.0f, 227.7f, 0.59289f},            // |-50/207 - 100/227.7 + 20/227.7|
      {20000.0f, 207.0f, 130.0f / 207.0f},    // unsupported: 0.6 Fy
  };
  for (const Case& k : cases) {
    c.Mdat(1) = k.lb;
    WsdUnitPosition("GBOX", {-50, 0, 0, 0, -100, 20}, 16);
    const float g[] = {400.0f, 10.0f, 20.0f, 20.0f, 300.0f};
    for (int j = 1; j <= 5; ++j) kvmpro.sgeo[Kvmpro::At(j, 1)] = g[j - 1];
    kvmpro.spro[Kvmpro::At(8, 1)] = 2.5568e6f;
    kvmpro.spro[Kvmpro::At(9, 1)] = 1.6096e6f;
    checks::YAAWBX(c);
    EXPECT_NEAR(c.Resv(10, 1), k.fb, 1e-4f) << k.lb;
    EXPECT_NEAR(c.Resv(11, 1), k.fb, 1e-4f) << k.lb;
    EXPECT_NEAR(c.Resv(9, 1), 207.0f, 1e-4f) << k.lb;
    EXPECT_NEAR(c.Resv(1, 1), k.u, 2e-5f) << k.lb;
    EXPECT_EQ(c.Rtxt(7, 1).view(), "   3            ");
  }
}

}  // namespace
}  // namespace chktest
