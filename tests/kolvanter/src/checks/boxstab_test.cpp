// The WSD yield and stability checks of box sections against numbers
// worked out by hand: the effective section of a narrowed flange or web,
// the seismic width limits, the lateral class from the end moments and
// the stability interaction with tension, Euler stress and moment
// reduction factors.  Each stress point carries the section forces with
// factors of 1 (or a sign per point for the bending parts), so that each
// stress is a force given; material M (E 210000, Fy 345).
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
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

using kolvanter::access::Kvmpro;
using kolvanter::access::kvmpro;
using rowstore::MemberRunContext;

// The sign of the bending parts about y and z at the 16 box points.
struct BoxSigns {
  std::array<float, 16> y, z;
};
constexpr BoxSigns kBoxUniform = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                  {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};

// A box HZ, TY, TB, TT, BY with the gross moduli WY, WZ at positions 1 to
// N, the forces F[i] at position i.
struct BoxShape {
  float hz, ty, tb, tt, by, wy, wz;
};
void BoxPositions(const BoxShape& g, const std::vector<std::array<float, 6>>& f,
                  const BoxSigns& sign = kBoxUniform) {
  auto& fs = stress::kvfsar;
  auto& sf = stress::safac;
  const int n = static_cast<int>(f.size());
  fs.npos = sf.npossf = n;
  for (int i = 1; i <= n; ++i) {
    const std::size_t p = static_cast<std::size_t>(i - 1);
    const float geo[] = {g.hz, g.ty, g.tb, g.tt, g.by};
    for (int k = 1; k <= 5; ++k) kvmpro.sgeo[Kvmpro::At(k, i)] = geo[k - 1];
    kvmpro.spro[Kvmpro::At(8, i)] = g.wy;
    kvmpro.spro[Kvmpro::At(9, i)] = g.wz;
    kvmpro.smat[Kvmpro::At(1, i)] = 210000.0f;
    kvmpro.smat[Kvmpro::At(6, i)] = 345.0f;
    fs.nhspos[p] = 16;
    std::copy_n("GBOX    ", 8, fs.sectyp.begin() + static_cast<std::ptrdiff_t>(8 * p));
    sf.Nhs(i) = 16;
    for (int c = 1; c <= 6; ++c) sf.Ext(c, i) = 1.0f;
    for (int k = 1; k <= 16; ++k) {
      fs.icfl[stress::FlagAt(k, i)] = 1;
      fs.iadd[stress::FlagAt(k, i)] = 4;
      sf.Nparts(k, i) = 1;
      sf.Part(1, k, i) = 1;
      for (int m = 1; m <= 6; ++m) sf.Hs(m, k, i) = 1.0f;
      sf.Hs(5, k, i) = sign.y[static_cast<std::size_t>(k - 1)];
      sf.Hs(6, k, i) = sign.z[static_cast<std::size_t>(k - 1)];
    }
    std::copy_n(f[p].begin(), 6, fs.pfrc.begin() + static_cast<std::ptrdiff_t>(6 * p));
  }
}

// HZ 400, TY 10, TT = TB 20, BY 300: compact, b = 280 (gross WYMIN and
// WZMIN as the box properties give them).
constexpr BoxShape kBoxCompact = {400.0f, 10.0f, 20.0f, 20.0f, 300.0f, 2.5568e6f, 1.6096e6f};

class BoxCheck : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    ctx = PlatedContext(false);
    ctx->Mdat(1) = 2000.0f;
  }
  void Near(int j, int i, float want) {
    EXPECT_NEAR(ctx->Resv(j, i), want, 3e-5f * std::max(1.0f, std::fabs(want))) << "slot " << j << " position " << i;
  }
  std::unique_ptr<MemberRunContext> ctx;
};

TEST_F(BoxCheck, YieldWithANarrowedTopFlange) {
  // HZ 380, TY 10, TT 8, TB 20, BY 300: the top flange b/t = 35 is above
  // 1.36374 s = 33.646, the web h/t = 35.2 below 1.4497 s.  fa 10, fby
  // -210 on the top (+210 on the bottom), fbz +-10 at the corners only.
  // Top flange centre f5 = -200: be = 1.4497 8 sqrt(1050) (1 - 0.288
  // sqrt(1050)/35) = 275.602; Q = (15440 - 4.398 x 8)/15440 = 0.997721.
  // Gross WYMIN 1.436429E6; the narrowed flange (BT 295.602) gives
  // WTOP 1.425459E6, so fby = -210 x 1.436429/1.425459 = -211.616.
  // Corner 7: |10/206.528 - 211.616/207 - 10/207| = 1.02219 governs.
  BoxSigns sign{};
  for (int k : {3, 4, 5, 6, 7}) sign.y[static_cast<std::size_t>(k - 1)] = 1.0f;
  for (int k : {11, 12, 13, 14, 15}) sign.y[static_cast<std::size_t>(k - 1)] = -1.0f;
  sign.z[2] = sign.z[14] = 1.0f;   // 3, 15
  sign.z[6] = sign.z[10] = -1.0f;  // 7, 11
  BoxPositions({380.0f, 10.0f, 20.0f, 8.0f, 300.0f, 1.436429e6f, 1.407164e6f}, {{10, 0, 0, 0, -210, 10}}, sign);
  checks::YAAWBX(*ctx);
  MemberRunContext& c = *ctx;
  Near(1, 1, 1.02219f);
  Near(3, 1, 10.0f);
  Near(4, 1, -211.616f);
  Near(5, 1, -10.0f);
  Near(9, 1, 206.528f);
  Near(10, 1, 207.0f);
  Near(11, 1, 207.0f);
  EXPECT_EQ(c.Rtxt(7, 1).view(), "   7            ");
  EXPECT_EQ(c.Pmsg(1).trimmed(), "**Fail**");
}

TEST_F(BoxCheck, YieldWithANarrowedWeb) {
  // HZ 420, TY 10, TT = TB 12, BY 300: compact flanges, web h/t = 39.6
  // above 1.4497 s, c = 0.254 (the flanges are thicker than the webs).
  // fa -10 and fbz -210 on the right web (+210 on the left): f1 = -220,
  // be = 1.4497 10 sqrt(954.545) (1 - 0.254 sqrt(954.545)/39.6) = 359.136;
  // the flanges (f = -10) keep their width at the lower bound 403.8.
  // Q = (15120 - 36.864 x 10)/15120 = 0.975619, Fa = 201.953.  The box
  // turned (webs as flanges, BT = 383.136) has WYMIN 1.384140E6 against
  // the gross WZMIN 1.470560E6: fbz = -223.111 at corner 3, which governs
  // with |-10/201.953 - 223.111/227.7| = 1.02936.
  BoxSigns sign{};
  for (int k : {16, 1, 2, 3, 15}) sign.z[static_cast<std::size_t>(k - 1)] = 1.0f;
  for (int k : {8, 9, 10, 7, 11}) sign.z[static_cast<std::size_t>(k - 1)] = -1.0f;
  BoxPositions({420.0f, 10.0f, 12.0f, 12.0f, 300.0f, 2.0e6f, 1.470560e6f}, {{-10, 0, 0, 0, 0, -210}}, sign);
  checks::YAAWBX(*ctx);
  Near(1, 1, 1.02936f);
  Near(5, 1, -223.111f);
  Near(9, 1, 201.953f);
  Near(10, 1, 227.7f);
  Near(11, 1, 227.7f);
  EXPECT_EQ(ctx->Rtxt(7, 1).view(), "   3            ");
}

TEST_F(BoxCheck, YieldSeismicWidthLimits) {
  // Under "QUAKE" the compact limit of both the webs and the flanges is
  // 0.64 s = 15.790; FACLIM 1.7.  A flange b/t = 400/20 = 20 and a web
  // h/t = 360/10 = 36 are compact otherwise.
  struct Case {
    BoxShape box;
    std::string_view limsta;
    float faclim, fb;
  };
  const BoxShape flange = {300.0f, 20.0f, 20.0f, 20.0f, 440.0f, 4.0e6f, 4.0e6f};  // web h/t 13
  const Case cases[] = {
      {flange, "NORMAL", 1.0f, 227.7f},
      {flange, "QUAKE ", 1.7f, 351.9f},
      {kBoxCompact, "NORMAL", 1.0f, 227.7f},
      {kBoxCompact, "QUAKE ", 1.7f, 351.9f},
      {kBoxCompact, "STORM ", 1.7f, 387.09f},  // the factor alone
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.limsta << " BY " << k.box.by);
    ctx->limsta.assign(k.limsta);
    ctx->faclim = k.faclim;
    BoxPositions(k.box, {{-10, 0, 0, 0, -100, 0}});
    checks::YAAWBX(*ctx);
    Near(10, 1, k.fb);
    Near(11, 1, k.fb);
    Near(9, 1, 207.0f * k.faclim);
  }
}

TEST_F(BoxCheck, YieldLateralClassFromTheEndMoments) {
  // Two positions with the moments M1, M2 about y: Lc = (1950 + 1200
  // Msmall/Mbig) 280 x 608.696/30458, Mbig the larger magnitude (the one
  // at the last position on a tie).  Lc below Lb: 0.6 Fy, else 0.66 Fy.
  struct Case {
    float m1, m2, lb, fb;
  };
  const Case cases[] = {
      {100, -100, 5000, 207.0f},     // Lc 4196.80: reverse curvature
      {100, -100, 4000, 227.7f},
      {100, 100, 17000, 227.7f},     // Lc 17626.55: single curvature
      {-50, 100, 10000, 207.0f},     // Lc 7554.28
      {50, 100, 10000, 227.7f},      // Lc 14269.37
      {100, 50, 14000, 227.7f},      // the larger at position 1
      {100, 50, 14500, 207.0f},
      {0, 0, 1.0e6f, 227.7f},        // no end moments: supported
  };
  ctx->npos = 2;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.m1 << " " << k.m2 << " Lb " << k.lb);
    ctx->Mdat(1) = k.lb;
    BoxPositions(kBoxCompact, {{-10, 0, 0, 0, k.m1, 0}, {-10, 0, 0, 0, k.m2, 0}});
    checks::YAAWBX(*ctx);
    Near(10, 1, k.fb);
    Near(10, 2, k.fb);
  }
}

// ---- stability -------------------------------------------------------------------------------

class BoxStability : public BoxCheck {
 protected:
  void SetUp() override {
    BoxCheck::SetUp();
    MemberRunContext& c = *ctx;
    c.Mtxt(7).assign("MANUAL");
    const float mdat[] = {2000, 0, 1, 1, 1, 20690, 20690, 0.85f, 0.85f, 0, 0, 60, 60, 60};
    for (int k = 1; k <= 14; ++k) c.Mdat(k) = mdat[k - 1];
  }
};

TEST_F(BoxStability, InteractionOfACompactBox) {
  // KL/r 60: Fa = 158.426, F'e = 300.379, amplification 1/(1 - 50/300.379);
  // fa -50, fby -100, fbz 20 with Fb 0.66 Fy:
  // 50/158.426 + 0.85 (100 + 20) 1.19975/227.7 = 0.31560 + 0.44784 + 0.08957.
  // The factors of "API-B" from uniform moments are the same 0.85.
  for (std::string_view kind : {"MANUAL", "API-B"}) {
    SCOPED_TRACE(kind);
    ctx->Mtxt(7).assign(kind);
    BoxPositions(kBoxCompact, {{-50, 0, 0, 0, -100, 20}});
    checks::SAAWBX(*ctx);
    MemberRunContext& c = *ctx;
    const float want[18] = {0.853018f, 0.315604f, -50, -100, 20, 300.379f, 1, 20690, 0.447845f,
                            158.426f,  227.7f,    227.7f, 300.379f, 1, 20690, 0.0895689f, 0.85f, 0.85f};
    for (int j = 1; j <= 18; ++j) Near(j, 1, want[j - 1]);
    EXPECT_EQ(c.Nres(1), 18);
    EXPECT_TRUE(c.Pmsg(1).blank());
    EXPECT_NEAR(c.ufmax, 0.853018f, 3e-5f);
    EXPECT_EQ(c.iworst, 1);
    EXPECT_EQ(c.Ipf(1, 18), 3);
    EXPECT_EQ(c.Ipf(2, 18), 5);
    EXPECT_EQ(c.Ipf(1, 9), 2);
    EXPECT_EQ(c.Ipf(2, 9), 2);
    EXPECT_EQ(c.Rtxt(1, 1).view(), "**              ");
  }
}

TEST_F(BoxStability, MomentFactorsFromTheEndMoments) {
  // "API-B" with My -100 and +100 at the ends: Cmy = 0.6 - 0.4 = 0.2,
  // raised to 0.4; Mz 20 at both: 0.85.  U = 0.31560 + 0.21075 + 0.08957.
  ctx->Mtxt(7).assign("API-B");
  ctx->npos = 2;
  BoxPositions(kBoxCompact, {{-50, 0, 0, 0, -100, 20}, {-50, 0, 0, 0, 100, 20}});
  checks::SAAWBX(*ctx);
  for (int i = 1; i <= 2; ++i) {
    Near(1, i, 0.615924f);
    Near(17, i, 0.4f);
    Near(18, i, 0.85f);
  }
  EXPECT_EQ(ctx->iworst, 1);
}

TEST_F(BoxStability, TensionAndEulerStress) {
  MemberRunContext& c = *ctx;
  BoxPositions(kBoxCompact, {{10, 0, 0, 0, -100, 20}});
  checks::SAAWBX(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "Member under axial tensile stress - No stability check performed");
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.Ufpos(1), 0.0f);
  EXPECT_EQ(c.ufmax, 0.0f);

  // fa -310 at position 1 reaches F'e 300.379; position 2 is still
  // checked, and the member keeps the failure mark.
  c.npos = 2;
  c.iworst = 0;
  BoxPositions(kBoxCompact, {{-310, 0, 0, 0, -100, 20}, {-50, 0, 0, 0, -100, 20}});
  checks::SAAWBX(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), rowstore::kEulerFailure);
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.iworst, 0);
  EXPECT_EQ(c.Nres(2), 18);
  Near(1, 2, 0.853018f);
  EXPECT_TRUE(c.Pmsg(2).blank());
}

TEST_F(BoxStability, ANarrowedWebLowersTheColumnAllowable) {
  // The web of the yield case: Q = 0.975619, so Cc = sqrt(2 pi^2 E/(Q Fy))
  // = 110.975, lambda = 60/Cc = 0.540663, Fa = Q Fy (1 - lambda^2/2) /
  // (5/3 + 3 lambda/8 - lambda^3/8) = 155.376 (below 0.6 Fy Q); fbz at
  // corner 3 -223.111 with Fb 227.7.
  BoxSigns sign{};
  for (int k : {16, 1, 2, 3, 15}) sign.z[static_cast<std::size_t>(k - 1)] = 1.0f;
  for (int k : {8, 9, 10, 7, 11}) sign.z[static_cast<std::size_t>(k - 1)] = -1.0f;
  BoxPositions({420.0f, 10.0f, 12.0f, 12.0f, 300.0f, 2.0e6f, 1.470560e6f}, {{-10, 0, 0, 0, 0, -210}}, sign);
  checks::SAAWBX(*ctx);
  Near(10, 1, 155.376f);
  Near(5, 1, -223.111f);
  Near(12, 1, 227.7f);
}

}  // namespace
}  // namespace chktest
