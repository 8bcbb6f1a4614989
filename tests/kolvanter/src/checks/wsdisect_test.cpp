// The WSD yield and stability checks of I/H and unsymmetric I sections
// with stresses that differ from stress point to stress point: flanges of
// their own width and thickness, compression in one flange only, negative
// moments, zero bending stresses and shear with torsion, against numbers
// worked out by hand.  Material M (E 210000, Fy 345, so s = sqrt(E/Fy) =
// 24.6718, the compact flange limit 0.37245 s = 9.1891 and the rolled
// non-compact limit 0.54434 s = 13.4297); Eref 30458, Cb 1 (MANUAL), d 500,
// tw 16; every allowable below is before FACLIM 1.
#include <array>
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
using Stresses = std::array<float, 6>;  // SigXX, TauXY, TauXZ, TauTX, SigBYX, SigBZX

// The stresses of one flange: SigXX, SigBYX, and SigBZX at the +y and the
// -y tips (the points at the web have no SigBZX).
struct Flange {
  float sxx, by, bzPlus, bzMinus;
};

// The 13 stress points of an I section (the unsymmetric I section reads
// the first 9): 1-3 top flange (+y tip, at the web, -y tip), 4-6 web, 7-9
// bottom flange, 10-11 and 12-13 the outer fibres of the top and bottom
// tips.  The web points carry SigXX -50 only.
std::vector<Stresses> FlangePoints(const Flange& top, const Flange& bot) {
  auto at = [](const Flange& f, float bz) { return Stresses{f.sxx, 0, 0, 0, f.by, bz}; };
  const Stresses web = {-50, 0, 0, 0, 0, 0};
  return {at(top, top.bzPlus), at(top, 0), at(top, top.bzMinus), web, web, web,
          at(bot, bot.bzPlus), at(bot, 0), at(bot, bot.bzMinus),
          at(top, top.bzPlus), at(top, top.bzMinus), at(bot, bot.bzPlus), at(bot, bot.bzMinus)};
}

// The sections: flanges of width B, +y outstand B1 (half the width for
// the I/H section) and thickness T.
struct IGeometry {
  float bt, b1, tt, bb, b2, tb;
};

enum class Kind { Ih, Ui };

class WsdISection : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    ctx = PlatedContext(true);
    // Stability: Cm 0.85 (MANUAL), KL/r 80 about both axes, so that
    // Fa = 133.799 and F'e = 12 pi^2 E/(23*6400) = 168.963.
    ctx->Mtxt(7).assign("MANUAL");
    ctx->Mdat(8) = ctx->Mdat(9) = 0.85f;
    ctx->Mdat(12) = ctx->Mdat(13) = ctx->Mdat(14) = 80.0f;
  }

  // Position 1 of KIND with section G, the stresses of point k the k-th
  // of POINTS (each force one, each stress factor the stress itself).
  static void Position(Kind kind, const IGeometry& g, const std::vector<Stresses>& points) {
    const int n = kind == Kind::Ih ? 13 : 9;
    UnitStressPosition(kind == Kind::Ih ? "GIORHR" : "GUSYI", {1, 1, 1, 1, 1, 1}, n, 4);
    for (int k = 1; k <= n; ++k)
      for (int m = 1; m <= 6; ++m)
        stress::safac.Hs(m, k, 1) = points[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(m - 1)];
    const std::vector<float> geo = kind == Kind::Ih
                                       ? std::vector<float>{500, 16, g.bt, g.tt, g.bb, g.tb}
                                       : std::vector<float>{500, 16, g.bt, g.b1, g.tt, g.bb, g.b2, g.tb};
    for (std::size_t k = 0; k < geo.size(); ++k) kvmpro.sgeo[Kvmpro::At(static_cast<int>(k) + 1, 1)] = geo[k];
  }

  void Yield(Kind kind) const {
    if (kind == Kind::Ih)
      checks::YAAWIH(*ctx);
    else
      checks::YAAWUI(*ctx);
  }
  void Stability(Kind kind) const {
    if (kind == Kind::Ih)
      checks::SAAWIH(*ctx);
    else
      checks::SAAWUI(*ctx);
  }

  std::unique_ptr<MemberRunContext> ctx;
};

// A wide top flange 300 x 16 (Af 4800; the I section's +y outstand 100,
// -y outstand 200) over a bottom flange 200 x 20 (Af 4000), or the two the
// other way up; h = 464 for both.
constexpr IGeometry kWideTopUi = {300, 100, 16, 200, 100, 20};
constexpr IGeometry kWideTopIh = {300, 150, 16, 200, 100, 20};
constexpr IGeometry kNarrowTopUi = {200, 100, 16, 300, 100, 20};
constexpr IGeometry kNarrowTopIh = {200, 100, 16, 300, 150, 20};

std::string PointName(std::string_view pt) { return "   " + std::string(pt) + std::string(13 - pt.size(), ' '); }

TEST_F(WsdISection, YieldTakesEachPointsFlange) {
  // Top flange in compression (SigBYX -100), bottom in tension (+80),
  // SigBZX +20 at the +y and -20 at the -y tips, SigXX -50: widths differ,
  // so the usage is |fa/Fa + fby/Fby + fbz/Fbz| with Fa = Fbz = 0.6 Fy = 207.
  const std::vector<Stresses> points = FlangePoints({-50, -100, 20, -20}, {-50, 80, 20, -20});
  struct Case {
    const char* what;
    Kind kind;
    IGeometry g;
    float lb;
    std::string_view point;
    float u, fby;
  };
  const Case cases[] = {
      // Lb 2000 below Lc = min(B/2.296 s, 0.6566 Af/d s^2) of both flanges
      // (3223.6 and 2149.1).  Point 3: -y outstand 200/16 = 12.5 non
      // compact, Fby = (0.79 - 0.349*12.5/s) Fy = 211.5465;
      // |-50/207 - 100/211.5465 - 20/207| = 0.81087.
      {"unsymmetric, supported", Kind::Ui, kWideTopUi, 2000, "3", 0.81087f, 211.5465f},
      // The I/H section classes by the half width 150/16 = 9.375: Fby =
      // (0.79 - 0.349*9.375/s) Fy = 226.7974 at the top tips; point 11
      // (the outer fibre of the -y tip) ties with 3, which comes first:
      // |-50/207 - 100/226.7974 - 20/207| = 0.77909.
      {"I/H, supported", Kind::Ih, kWideTopIh, 2000, "3", 0.77909f, 226.7974f},
      // Lb 12000 above Lc: the top flange buckles.  rT = sqrt(IT/AT) with
      // IT = (300^3*16 + 464/6*16^3)/12 = 3.60264E7, AT = 4800 + 16*464/6 =
      // 6037.33: rT 77.2481, lambda 155.344 above lambda2 = sqrt(16.7445) s
      // = 100.957: (170000/Eref) E/lambda^2 = 48.571; Afc 4800 >= Afo 4000
      // gives F3 = (12000/Eref) E/(12000*500/4800) = 66.1895, which decides;
      // |-50/207 - 100/66.1895 - 20/207| = 1.84898.
      {"unsymmetric, F3 of the larger compression flange", Kind::Ui, kWideTopUi, 12000, "3", 1.84898f,
       66.1895f},
      {"I/H, F3 of the larger compression flange", Kind::Ih, kWideTopIh, 12000, "3", 1.84898f, 66.1895f},
      // The narrow flange on top: Afc 3200 < Afo 6000, no F3; rT 49.0897,
      // lambda 244.451: Fby = (170000/Eref) E/lambda^2 = 19.6148; point 3
      // compact (100/16 = 6.25); |-50/207 - 100/19.6148 - 20/207| = 5.43635.
      {"unsymmetric, no F3 of the smaller compression flange", Kind::Ui, kNarrowTopUi, 12000, "3",
       5.43635f, 19.6148f},
      {"I/H, no F3 of the smaller compression flange", Kind::Ih, kNarrowTopIh, 12000, "3", 5.43635f,
       19.6148f},
  };
  MemberRunContext& c = *ctx;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c.Mdat(1) = k.lb;
    Position(k.kind, k.g, points);
    Yield(k.kind);
    EXPECT_NEAR(c.Resv(1, 1), k.u, 1e-4f * k.u);
    EXPECT_NEAR(c.Resv(9, 1), 207.0f, 1e-4f);
    EXPECT_NEAR(c.Resv(10, 1), k.fby, 1e-4f * k.fby);
    EXPECT_NEAR(c.Resv(11, 1), 207.0f, 1e-4f);
    EXPECT_EQ(c.Resv(3, 1), -50.0f);
    EXPECT_EQ(c.Resv(4, 1), -100.0f);
    EXPECT_EQ(c.Resv(5, 1), -20.0f);
    EXPECT_EQ(c.Rtxt(7, 1).view(), PointName(k.point));
    EXPECT_EQ(c.Pmsg(1).trimmed(), k.u > 1.0f ? "**Fail**" : "");
  }
}

TEST_F(WsdISection, YieldTiesOfTheTwoSections) {
  MemberRunContext& c = *ctx;
  struct Case {
    const char* what;
    Kind kind;
    IGeometry g;
    Flange top, bot;
    float lb, u, fby, fbz;
  };
  const Case cases[] = {
      // No SigBYX at all, SigBZX +-60, Lb 6000 (status FAIL).  The I/H
      // check takes a zero SigBYX as the tension side: Fby 0.6 Fy = 207.
      // Point 3 governs: |-50/207 - 60/207| = 0.53140.
      {"I/H, zero SigBYX", Kind::Ih, kWideTopIh, {-50, 0, 60, -60}, {-50, 0, 60, -60}, 6000, 0.53140f, 207.0f,
       207.0f},
      // The unsymmetric check buckles there: point 3 (fb -60) makes the
      // top flange current, rT 77.2481, lambda 77.672 between lambda1 =
      // sqrt(3.34888) s = 45.149 and lambda2: (2/3 - lambda^2*0.01991/s^2)
      // Fy = 161.9204 above F3 = 12000/Eref*E/(6000*500/4800) = 132.379.
      {"unsymmetric, zero SigBYX", Kind::Ui, kWideTopUi, {-50, 0, 60, -60}, {-50, 0, 60, -60}, 6000, 0.53140f,
       161.9204f, 207.0f},
      // Flanges 200 x 16 over 200 x 16.01, symmetric within 1/1000: Fbz
      // 0.75 Fy = 258.75 and the sum of absolute ratios.  Lb 12000, top
      // flange in compression: rT = sqrt(IT/AT) = sqrt(1.08321E7/4437.33)
      // = 49.0314, lambda 244.741, (170000/Eref) E/lambda^2 = 19.5683.  Afc
      // 3200 < Afo 3202: only the I/H check forms F3 for its symmetric
      // section, (12000/Eref) E/(12000*500/3200) = 44.1263, and takes it.
      // Point 1: 50/207 + 100/44.1263 + 20/258.75 = 2.58506.
      {"I/H, F3 of a symmetric section", Kind::Ih, {200, 100, 16, 200, 100, 16.01f}, {-50, -100, 20, -20},
       {-50, 80, 20, -20}, 12000, 2.58506f, 44.1263f, 258.75f},
      // 50/207 + 100/19.5683 + 20/258.75 = 5.42914.
      {"unsymmetric, no F3 of a symmetric section", Kind::Ui, {200, 100, 16, 200, 100, 16.01f},
       {-50, -100, 20, -20}, {-50, 80, 20, -20}, 12000, 5.42914f, 19.5683f, 258.75f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c.Mdat(1) = k.lb;
    Position(k.kind, k.g, FlangePoints(k.top, k.bot));
    Yield(k.kind);
    EXPECT_NEAR(c.Resv(1, 1), k.u, 1e-4f * k.u);
    EXPECT_NEAR(c.Resv(10, 1), k.fby, 1e-4f * k.fby);
    EXPECT_NEAR(c.Resv(11, 1), k.fbz, 1e-4f * k.fbz);
  }
}

TEST_F(WsdISection, YieldShearWithAndWithoutTorsion) {
  // Shear only, at points 4, 5 (web) and 3 (top flange); h/tw 29 keeps Fv
  // at 0.4 Fy = 138.  The I/H check adds the torsion to TauXZ on the web
  // and TauXZ and the torsion to TauXY on the flanges, each with the sign
  // of the first: 4: 30 + 10 = 40; 5: -35 - 12 = -47; 3: -20 - 15 - 14 = -49.
  // The unsymmetric check counts TauXZ on the web and TauXY on the
  // flanges alone: 30, -35, -20.
  std::vector<Stresses> points(13, Stresses{});
  points[3] = {0, 0, 30, -10, 0, 0};
  points[4] = {0, 0, -35, 12, 0, 0};
  points[2] = {0, -20, 15, 14, 0, 0};
  struct Case {
    Kind kind;
    float us, fv;
    std::string_view point;
  };
  const Case cases[] = {{Kind::Ih, 49.0f / 138.0f, -49.0f, "3"}, {Kind::Ui, 35.0f / 138.0f, -35.0f, "5"}};
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 2000.0f;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind == Kind::Ih ? "I/H" : "unsymmetric");
    Position(k.kind, kWideTopUi, points);
    Yield(k.kind);
    EXPECT_NEAR(c.Resv(2, 1), k.us, 1e-6f);
    EXPECT_NEAR(c.Resv(6, 1), k.fv, 1e-5f);
    EXPECT_NEAR(c.Resv(12, 1), 138.0f, 1e-4f);
    EXPECT_EQ(c.Rtxt(8, 1).view(), PointName(k.point));
  }
}

TEST_F(WsdISection, StabilityTakesEachPointsFlange) {
  MemberRunContext& c = *ctx;
  // Ufa = 50/133.799 = 0.373694; the amplification 1 - 50/168.963 =
  // 0.704078 divides both bending usages.
  struct Case {
    const char* what;
    Kind kind;
    IGeometry g;
    std::vector<Stresses> points;
    float lb, u, fby, fbz, by, bz;
  };
  const Case cases[] = {
      // Flanges 300 x 16 both offset by 100 (alike, doubly symmetric).
      // Point 3 (-y outstand 200/16 = 12.5, non compact) takes Fby =
      // 211.5465 and Fbz from its own outstand, (1.075 - 0.87261*12.5/s)
      // Fy = 218.3471: 0.373694 + 0.85*100/(0.704078*211.5465) +
      // 0.85*20/(0.704078*218.3471) = 1.05495.
      {"unsymmetric, the outstand in Fbz", Kind::Ui, {300, 100, 16, 300, 100, 16},
       FlangePoints({-50, -100, 20, -20}, {-50, 80, 20, -20}), 2000, 1.05495f, 211.5465f, 218.3471f, -100, -20},
      // Point 1 alone compresses (fb -80); 3 (-30 + 40), 7 and 9 (-10 +
      // 30, -10 + 200) buckle without being compression points.  Point 7
      // makes the bottom flange the current one for point 9: rT =
      // sqrt(IT/AT) of 200 x 20 = 50.5061, lambda 118.798: (2/3 -
      // lambda^2*0.01991/s^2) Fy = 83.0523 below F3 (Afc 4800 of point 1
      // >= Afo 4000) = (12000/Eref) E/(6000*500/4000) = 110.3158.  Point 9
      // governs: 0.373694 + 0.85*10/(0.704078*110.3158) +
      // 0.85*200/(0.704078*207) = 1.64956.
      {"unsymmetric, the flange of the point before", Kind::Ui, kWideTopUi,
       {{-50, 0, 0, 0, -100, 20}, {}, {-50, 0, 0, 0, -30, 40}, {-50, 0, 0, 0, 0, 0}, {-50, 0, 0, 0, 0, 0},
        {-50, 0, 0, 0, 0, 0}, {-50, 0, 0, 0, -10, 30}, {}, {-50, 0, 0, 0, -10, 200}},
       6000, 1.64956f, 110.3158f, 207.0f, -10, 200},
      // The I/H section at its outer fibres 10-13: point 10 with the half
      // width 9.375, Fby 226.7974, Fbz 0.6 Fy (widths differ):
      // 0.373694 + 0.85*100/(0.704078*226.7974) + 0.85*20/(0.704078*207)
      // = 1.02264 (11 ties and comes later).
      {"I/H, supported", Kind::Ih, kWideTopIh, FlangePoints({-50, -100, 20, -20}, {-50, 80, 20, -20}), 2000,
       1.02264f, 226.7974f, 207.0f, -100, 20},
      // No SigBYX, SigBZX +-60, Lb 6000: a zero SigBYX goes on to the
      // buckling rule.  Point 10 (fb +60) comes first, before any
      // compression point: the bottom flange of the support test, rT
      // 50.5061, 83.0523 below F3 with Afc = Afo = 0, 110.3158.  All four
      // points tie: 0.373694 + 0.85*60/(0.704078*207) = 0.72362.
      {"I/H, zero SigBYX", Kind::Ih, kWideTopIh, FlangePoints({-50, 0, 60, -60}, {-50, 0, 60, -60}), 6000,
       0.72362f, 110.3158f, 207.0f, 0, 60},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Stresses> points = k.points;
    points.resize(13);
    c.Mdat(1) = k.lb;
    Position(k.kind, k.g, points);
    Stability(k.kind);
    EXPECT_NEAR(c.Resv(1, 1), k.u, 1e-4f * k.u);
    EXPECT_NEAR(c.Resv(2, 1), 0.373694f, 2e-5f);
    EXPECT_NEAR(c.Resv(10, 1), 133.799f, 1e-3f);
    EXPECT_NEAR(c.Resv(11, 1), k.fby, 1e-4f * k.fby);
    EXPECT_NEAR(c.Resv(12, 1), k.fbz, 1e-4f * k.fbz);
    EXPECT_EQ(c.Resv(4, 1), k.by);
    EXPECT_EQ(c.Resv(5, 1), k.bz);
    EXPECT_EQ(c.Resv(20, 1), k.lb);
    EXPECT_EQ(c.Nres(1), 20);
    EXPECT_EQ(c.Pmsg(1).trimmed(), k.u > 1.0f ? "**Fail**" : "");
  }
}

}  // namespace
}  // namespace chktest
