// The LRFD checks of I/H, box, general and bar sections and the LRFD
// member check, against numbers worked out by hand.  The stresses come
// from stress factors of one unit at position 1, so that every stress
// point carries the section forces given; material M (E 210000, Fy 345,
// reference modulus 30458).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/lrfdcaps.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvunit.h"
#include "platform/fio/fio.h"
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

// ---- I/H section properties -------------------------------------------------------------

TEST(LrfdIhProperties, EqualAndUnequalFlanges) {
  std::array<float, 22> p{};
  checks::IHPROP(500, 10, 200, 16, 200, 16, 0, 0, -1, -1, p);
  struct Slot {
    int k;
    float v, tol;
  };
  const Slot equal[] = {{1, 11080.0f, 0.01f},      {2, 912773.3f, 0.5f},   {3, 4.603655e8f, 200.0f},
                        {4, 2.137233e7f, 10.0f},   {5, 0.0f, 0.0f},        {6, 57048.3f, 0.1f},
                        {7, 1.841462e6f, 1.0f},    {8, 213723.3f, 0.2f},   {9, 4123.69f, 0.01f},
                        {10, 4392.05f, 0.01f},     {12, 0.0f, 1e-3f},      {13, 1048180.0f, 1.0f},
                        {14, 165850.0f, 0.1f},     {15, 100.0f, 0.0f},     {16, 250.0f, 1e-3f},
                        {17, 250.0f, 1e-3f},       {18, 2096360.0f, 2.0f}, {19, 331700.0f, 0.2f},
                        {20, 1548800.0f, 1.0f},    {21, 1.841462e6f, 1.0f}, {22, 1.841462e6f, 1.0f}};
  for (const Slot& s : equal) EXPECT_NEAR(p[s.k - 1], s.v, s.tol) << s.k;

  // A wider, thicker top flange: zc 282.424, plastic axis at 338.
  checks::IHPROP(500, 10, 250, 20, 200, 16, 0, 0, -1, -1, p);
  EXPECT_NEAR(p[15], 282.424f, 1e-3f);
  EXPECT_NEAR(p[17], 2435240.0f, 2.0f);
  EXPECT_NEAR(p[18], 484100.0f, 0.5f);
  EXPECT_NEAR(p[11], 67.517f, 1e-3f);
  EXPECT_EQ(p[14], 100.0f);                   // half the bottom flange
  EXPECT_NEAR(p[7], 2.0f * p[3] / 250.0f, 1e-2f);  // the wider flange

  // Equal plate thicknesses: t^3 (hw + BT + BB - 1.2 t)/3.
  checks::IHPROP(500, 16, 200, 16, 200, 16, 0, 0, -1, -1, p);
  EXPECT_NEAR(p[1], 4096.0f * (468.0f + 400.0f - 19.2f) / 3.0f, 1.0f);
  EXPECT_NEAR(p[5], p[1] / 16.0f, 0.1f);

  // An ineffective web zone lowers the area, keeps the torsion constant
  // and leaves the slots it does not compute at zero.
  std::array<float, 22> r{};
  checks::IHPROP(500, 10, 200, 16, 200, 16, 0, 0, 100, 50, r);
  EXPECT_NEAR(r[0], 10580.0f, 0.01f);
  EXPECT_NEAR(r[1], 912773.3f, 0.5f);
  for (int k : {9, 10, 12, 13, 14, 18, 19, 20}) EXPECT_EQ(r[k - 1], 0.0f) << k;
}

TEST(LrfdIhProperties, PlasticAxisInsideAHeavyFlange) {
  // A bottom flange of 400 x 40 holds more than half the area 21500: the
  // axis lies in it, at 10750/400 = 26.875 above the bottom face.
  std::array<float, 22> p{};
  checks::IHPROP(500, 10, 100, 10, 400, 40, 0, 0, -1, -1, p);
  const float zp = 26.875f;
  const float zy = 400.0f * zp * zp / 2.0f + 400.0f * (40.0f - zp) * (40.0f - zp) / 2.0f +
                   10.0f * 450.0f * (40.0f + 225.0f - zp) + 100.0f * 10.0f * (495.0f - zp);
  EXPECT_NEAR(p[17], zy, zy * 1e-5f);
}

// ---- one position with unit stress factors ------------------------------------------------

// Position 1 of type TYPE with NPNT stress points whose stresses are the
// forces F, the same forces at the mid position 2.
void LrfdUnitPosition(std::string_view type, const std::array<float, 6>& f, int npnt) {
  UnitStressPosition(type, f, npnt, 4);
  std::copy_n(f.begin(), 6, stress::kvfsar.pfrc.begin() + 6);
}

// The I/H section (500, 10, 200, 16, 200, 16) with its properties.
void LrfdIhSection() {
  const float g[] = {500, 10, 200, 16, 200, 16};
  for (int k = 1; k <= 6; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  kvmpro.sgeo[Kvmpro::At(9, 1)] = kvmpro.sgeo[Kvmpro::At(10, 1)] = 0.0f;
  kvmpro.spro[Kvmpro::At(2, 1)] = 11080.0f;
  kvmpro.spro[Kvmpro::At(4, 1)] = 4.603655e8f;
  kvmpro.spro[Kvmpro::At(5, 1)] = 2.137233e7f;
  kvmpro.spro[Kvmpro::At(8, 1)] = 1.841462e6f;
  kvmpro.spro[Kvmpro::At(9, 1)] = 213723.3f;
}

class LrfdPlated : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    setlb::DACHIC("LRFD USE FC", 0);
    setlb::DACHIC("LRFD SCT H2", 0);
    ctx = PlatedContext(true);
    MemberRunContext& c = *ctx;
    c.Mtxt(7).assign("API-A");
    const float res[] = {0.95f, 0.85f, 0.95f, 0.95f, 0.8f, 0.9f, 0.85f, 0.9f, 0.9f};
    std::copy(std::begin(res), std::end(res), c.resfac.begin());
  }
  std::unique_ptr<MemberRunContext> ctx;
};

TEST_F(LrfdPlated, IhCapacitiesByCase) {
  LrfdIhSection();
  LrfdUnitPosition("GIORHR", {-100, 0, 0, 0, -150, 30}, 13);
  std::array<float, 3> fsl{}, lsl{}, wsl = {46.8f, 55.0f, 100.0f};
  checks::ClassText fclass, ltbcls;
  bool itens = true;
  float bfc = 0.0f, tfc = 0.0f;
  checks::FLCLIH(1, 1, 345.0f, 210000.0f, "ROLLED", "NORMAL", 200, 16, 200, 16, 46.8f, bfc, tfc, fsl,
                 fclass, itens);
  EXPECT_EQ(fclass.trimmed(), "COMPACT");
  EXPECT_FALSE(itens);
  EXPECT_NEAR(fsl[0], 6.25f, 1e-5f);
  EXPECT_NEAR(fsl[1], 9.3753f, 1e-3f);
  EXPECT_NEAR(fsl[2], 22.892f, 1e-3f);
  EXPECT_EQ(bfc, 200.0f);
  // Seismic flange limit.
  checks::FLCLIH(1, 1, 345.0f, 210000.0f, "ROLLED", "QUAKEB", 200, 16, 200, 16, 46.8f, bfc, tfc, fsl,
                 fclass, itens);
  EXPECT_NEAR(fsl[1], 0.3f * 24.6718f, 1e-3f);

  float cw = 0, x1 = 0, x2 = 0, rz = 0, xlr = 0, xmr = 0;
  checks::LTBLIH(1, 4000.0f, "ROLLED", cw, x1, x2, rz, lsl, ltbcls, xlr, xmr);
  EXPECT_NEAR(cw, 1.247086e12f, 1e7f);
  EXPECT_NEAR(x1, 13857.5f, 0.5f);
  EXPECT_NEAR(x2, 2.46093e-4f, 1e-8f);
  EXPECT_NEAR(rz, 43.9194f, 1e-3f);
  EXPECT_NEAR(xlr, 5144.31f, 0.2f);
  EXPECT_NEAR(xmr, 5.08340e8f, 2e3f);
  EXPECT_NEAR(lsl[1], 43.4223f, 1e-3f);
  EXPECT_NEAR(lsl[2], 117.131f, 5e-3f);
  EXPECT_EQ(ltbcls.trimmed(), "PASS");

  std::array<float, 16> mdat{};
  mdat[11] = 40.0f;
  mdat[12] = 100.0f;
  float fcr = 0, fby = 0, fbz = 0;
  // Case C, Lb 4000 between Lp and Lr; the stability kind: the smallest
  // column strength (flexural about z 171.888 under torsional 250.842).
  checks::NSIORH("STABILITY", "ROLLED", 1, rz, xlr, xmr, 4000.0f, 1.0f, "COMPACT", "COMPACT", "PASS", cw,
                 tfc, bfc, true, mdat, false, x1, x2, wsl, fsl, lsl, fcr, fby, fbz);
  EXPECT_NEAR(fby, 317.305f, 2e-3f);
  EXPECT_NEAR(fbz, 517.5f, 1e-3f);
  EXPECT_NEAR(fcr, 171.888f, 2e-3f);
  // A short column about z: the torsional strength 250.842 governs.
  mdat[12] = 40.0f;
  checks::NSIORH("STABILITY", "ROLLED", 1, rz, xlr, xmr, 4000.0f, 1.0f, "COMPACT", "COMPACT", "PASS", cw,
                 tfc, bfc, true, mdat, false, x1, x2, wsl, fsl, lsl, fcr, fby, fbz);
  EXPECT_NEAR(fcr, 250.842f, 5e-3f);
  // Case A beyond Lr: Mcr 1.515476E8.
  checks::LTBLIH(1, 12000.0f, "ROLLED", cw, x1, x2, rz, lsl, ltbcls, xlr, xmr);
  EXPECT_EQ(ltbcls.trimmed(), "FAIL");
  checks::NSIORH("YIELD", "ROLLED", 1, rz, xlr, xmr, 12000.0f, 1.0f, "COMPACT", "COMPACT", "FAIL", cw, tfc,
                 bfc, true, mdat, false, x1, x2, wsl, fsl, lsl, fcr, fby, fbz);
  EXPECT_NEAR(fby, 82.297f, 2e-3f);
  EXPECT_EQ(fcr, 345.0f);
  // Case S: no corner compressed in a yield check: the plastic strengths.
  checks::NSIORH("YIELD", "ROLLED", 1, rz, xlr, xmr, 12000.0f, 1.0f, "COMPACT", "COMPACT", "FAIL", cw, tfc,
                 bfc, true, mdat, true, x1, x2, wsl, fsl, lsl, fcr, fby, fbz);
  EXPECT_NEAR(fby, 392.755f, 2e-3f);
  EXPECT_NEAR(fbz, 517.5f, 1e-3f);
}

TEST_F(LrfdPlated, IhYieldAtOnePoint) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 1500.0f;  // below Lp 1907.08: Mp/Sy
  LrfdIhSection();
  LrfdUnitPosition("GIORHR", {-100, 0, 0, 0, -150, 30}, 13);
  checks::YAALIH(c);
  EXPECT_NEAR(c.Resv(9, 1), 345.0f, 1e-4f);
  EXPECT_NEAR(c.Resv(10, 1), 392.755f, 2e-3f);
  EXPECT_NEAR(c.Resv(11, 1), 517.5f, 1e-3f);
  // ra -0.34101, rby -0.42435, rbz 0.06441: |ra + 8/9 (rby + rbz)|.
  EXPECT_NEAR(c.Resv(1, 1), 0.66095f, 2e-5f);
  EXPECT_EQ(c.Resv(3, 1), -100.0f);
  EXPECT_EQ(c.Resv(4, 1), -150.0f);
  EXPECT_EQ(c.Resv(5, 1), 30.0f);
  EXPECT_EQ(c.Rtxt(7, 1).view(), "   1            ");
  EXPECT_EQ(c.Nres(1), 12);
  EXPECT_NEAR(c.ufmax, 0.66095f, 2e-5f);
  EXPECT_TRUE(c.Pmsg(1).blank());
  EXPECT_EQ(c.Ipf(2, 12), 7);

  // With "LRFD USE FC" and compression at mid-length the column strength
  // 171.888 is the axial strength: ra -0.68442 and u 0.94942.
  setlb::DACHIC("LRFD USE FC", 1);
  c.Mdat(12) = 40.0f;
  c.Mdat(13) = 100.0f;
  checks::YAALIH(c);
  EXPECT_NEAR(c.Resv(9, 1), 171.888f, 2e-3f);
  EXPECT_NEAR(c.Resv(1, 1), 100.0f / (0.85f * 171.888f) + 0.8888889f * (0.42435f - 0.06441f), 5e-5f);
}

TEST_F(LrfdPlated, IhStabilityAmplifiedInteractionTensionAndEuler) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 4000.0f;
  c.Mdat(4) = 1.0f;
  c.Mdat(6) = 4000.0f;
  c.Mdat(12) = 40.0f;
  c.Mdat(13) = 100.0f;
  LrfdIhSection();
  LrfdUnitPosition("GIORHR", {-60, 0, 0, 0, -120, 20}, 13);
  checks::SAALIH(c);
  EXPECT_NEAR(c.Resv(10, 1), 171.888f, 2e-3f);
  EXPECT_NEAR(c.Resv(11, 1), 317.305f, 2e-3f);
  EXPECT_NEAR(c.Resv(12, 1), 517.5f, 1e-3f);
  EXPECT_NEAR(c.Resv(6, 1), 1295.39f, 0.01f);
  EXPECT_NEAR(c.Resv(13, 1), 207.262f, 1e-3f);
  EXPECT_NEAR(c.Resv(2, 1), 0.41066f, 2e-5f);
  EXPECT_NEAR(c.Resv(9, 1), 0.42021f, 2e-5f);   // B1y raised to 1.0
  EXPECT_NEAR(c.Resv(16, 1), 0.05137f, 2e-5f);  // B1z 1.19632
  EXPECT_NEAR(c.Resv(1, 1), 0.82984f, 3e-5f);
  EXPECT_EQ(c.Resv(17, 1), 0.85f);
  EXPECT_EQ(c.Resv(19, 1), 1.0f);
  EXPECT_EQ(c.Resv(20, 1), 4000.0f);
  EXPECT_EQ(c.Nres(1), 20);
  EXPECT_TRUE(c.Pmsg(1).blank());

  LrfdUnitPosition("GIORHR", {60, 0, 0, 0, -120, 20}, 13);
  checks::SAALIH(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "Member under axial tensile stress - No stability check performed");
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.ufmax, 0.0f);

  // |fa| 207.262 at the smaller Euler stress fails the position.
  LrfdUnitPosition("GIORHR", {-207.262f, 0, 0, 0, -120, 20}, 13);
  c.Mdat(13) = 100.0f;
  checks::SAALIH(c);
  EXPECT_EQ(c.Pmsg(1).trimmed(), rowstore::kEulerFailure);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.Nres(1), 0);
}

// ---- box and general sections -------------------------------------------------------------

TEST(LrfdBoxLeaves, EffectiveWidthAndWebShear) {
  float be = 0.0f;
  checks::EFFWID(40.0f, -300.0f, 210000.0f, 400.0f, 10.0f, be);
  EXPECT_NEAR(be, 378.32f, 0.01f);
  checks::EFFWID(13.5f, -300.0f, 210000.0f, 400.0f, 10.0f, be);
  EXPECT_EQ(be, 400.0f);
  checks::EFFWID(40.0f, 300.0f, 210000.0f, 400.0f, 10.0f, be);  // tension
  EXPECT_EQ(be, 400.0f);
  struct Case {
    float a, h, fv;
  };
  const Case cases[] = {{0, 500, 207.0f}, {1000, 500, 207.0f}, {0, 700, 179.453f}, {0, 1000, 95.55f}};
  for (const Case& k : cases) {
    float fv = 0.0f, fvmax = 0.0f;
    checks::FVWEB(k.a, k.h, 10.0f, 345.0f, 210000.0f, fv, fvmax);
    EXPECT_NEAR(fv, k.fv, 2e-3f) << k.h;
  }
}

TEST_F(LrfdPlated, GeneralYieldPlasticReductionAndStability) {
  MemberRunContext& c = *ctx;
  // Sy 1000, first moment 600: Zy 1200; Sz 500, first moment 200: Zz
  // below Sz, no reduction about z.
  kvmpro.spro[Kvmpro::At(8, 1)] = 1000.0f;
  kvmpro.spro[Kvmpro::At(9, 1)] = 500.0f;
  kvmpro.spro[Kvmpro::At(14, 1)] = 600.0f;
  kvmpro.spro[Kvmpro::At(15, 1)] = 200.0f;
  LrfdUnitPosition("GBEAMG", {-60, 20, 10, 15, 120, 40}, 8);
  checks::YAALGE(c);
  // Points 6 and 8 keep the full bending about y: |-60/293.25 + 160/310.5|
  // above the reduced 140 of points 1 to 4; point 6 comes first.
  const float un = std::fabs(-60.0f / 293.25f + 160.0f / 310.5f);
  EXPECT_NEAR(c.Resv(1, 1), un, 2e-5f);
  EXPECT_EQ(c.Resv(4, 1), -60.0f);
  EXPECT_NEAR(c.Resv(5, 1), 120.0f, 1e-4f);
  EXPECT_NEAR(c.Resv(6, 1), 40.0f, 1e-4f);
  EXPECT_EQ(c.Rtxt(9, 1).view(), "   6            ");
  // Shear by adding magnitudes: 45 over 0.54 Fy, first at point 1.
  EXPECT_NEAR(c.Resv(2, 1), 45.0f / 186.3f, 2e-5f);
  EXPECT_EQ(c.Rtxt(10, 1).view(), "   1            ");
  EXPECT_NEAR(c.Resv(12, 1), 293.25f, 1e-3f);
  EXPECT_NEAR(c.Resv(13, 1), 310.5f, 1e-3f);
  EXPECT_NEAR(c.Resv(15, 1), 186.3f, 1e-3f);
  EXPECT_EQ(c.Resv(16, 1), 345.0f);
  EXPECT_EQ(c.Nres(1), 16);
  // Combined at point 6: (-60/0.85 + 160/0.9, 45/0.54), over Fy.
  const float sn = -60.0f / 0.85f + 160.0f / 0.9f, tc = 45.0f / 0.54f;
  const float uc = std::sqrt(sn * sn + tc * tc) / 345.0f;
  EXPECT_NEAR(c.Resv(3, 1), uc, 2e-5f);
  EXPECT_NEAR(c.Ufpos(1), uc, 2e-5f);
  // The combined-stress floor |fa + fby + fbz|/(phi_t Fy) only raises.
  setlb::DACHIC("LRFD SCT H2", 1);
  checks::YAALGE(c);
  EXPECT_NEAR(c.Resv(1, 1), std::max(un, 100.0f / 310.5f), 2e-5f);
}

// ---- channel and box sections --------------------------------------------------------------

// A singly symmetric channel section at position 1: A 5000, J 1E5, Iy
// 5E7, Iz 5E6, the shear centre 40 off the centroid, lightly compressed.
void LrfdChannelFtSection() {
  kvmpro.spro[Kvmpro::At(2, 1)] = 5000.0f;
  kvmpro.spro[Kvmpro::At(3, 1)] = 1.0e5f;
  kvmpro.spro[Kvmpro::At(4, 1)] = 5.0e7f;
  kvmpro.spro[Kvmpro::At(5, 1)] = 5.0e6f;
  kvmpro.spro[Kvmpro::At(8, 1)] = 2.0e5f;
  kvmpro.spro[Kvmpro::At(12, 1)] = 40.0f;
  const float g[] = {300, 10, 100, 12};
  for (int k = 1; k <= 4; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  LrfdUnitPosition("GCHANR", {-10, 0, 0, 0, 0, 0}, 11);
}

TEST_F(LrfdPlated, ChannelFlexuralTorsionalSearch) {
  // Short flexural lengths: Ey = Ez = 5181.7.
  LrfdChannelFtSection();
  std::array<float, 16> mdat{};
  mdat[11] = mdat[12] = 20.0f;
  const std::array<float, 3> zero{};
  const float cw = 1.0e11f, lb = 4000.0f;
  float fcr = 0.0f, fby = 0.0f;
  checks::NSCHAN("STABILITY", "ROLLED", 1, 50.0f, 1.0e5f, 1.0e8f, lb, 1.0f, "COMPACT", "COMPACT", "PASS", cw,
                 12.0f, 100.0f, mdat, false, 1.0f, 1.0f, zero, zero, zero, fcr, fby);
  // The smallest root of (1 - c) F^2 - (Ey + Et) F + Ey Et, worked out in
  // closed form; the search takes the middle of the step that passes it.
  const double pi = 3.14159265358979, e = 210000.0, fy = 345.0;
  const double ey = pi * pi * e / 400.0, r02 = 1600.0 + 5.5e7 / 5000.0, c = 1600.0 / r02;
  const double et = (pi * pi * e * 1.0e11 / (4000.0 * 4000.0) + 1.0e5 * e / 2.6) / (5000.0 * r02);
  const double root = ((ey + et) - std::sqrt((ey + et) * (ey + et) - 4.0 * (1.0 - c) * ey * et)) / (2.0 * (1.0 - c));
  const double d = fy / 200.0, fe = (std::ceil(root / d) - 0.5) * d;
  const double lam = std::sqrt(fy / fe);
  EXPECT_NEAR(fcr, fy * std::pow(0.658, lam * lam), 0.01);

  // The shear centre on the centroid: the cubic changes sign only at Et,
  // which the search does not pass: the flexural strength 335.49 governs.
  kvmpro.spro[Kvmpro::At(12, 1)] = 0.0f;
  checks::NSCHAN("STABILITY", "ROLLED", 1, 50.0f, 1.0e5f, 1.0e8f, lb, 1.0f, "COMPACT", "COMPACT", "PASS", cw,
                 12.0f, 100.0f, mdat, false, 1.0f, 1.0f, zero, zero, zero, fcr, fby);
  const double lf = (20.0 / pi) * std::sqrt(fy / e);
  EXPECT_NEAR(fcr, fy * std::pow(0.658, lf * lf), 0.01);
}

// The box 400 x 300 of walls 20 at position 1, with its properties worked
// out by hand: A 26400, Iy 5.8912E8, Iz 3.73008E8; plastic moduli 3576000
// about y and 2916000 about z.
void LrfdBoxSection() {
  const float g[] = {400, 20, 20, 20, 300};
  for (int k = 1; k <= 5; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  const float pro[] = {26400.0f, 6.85e8f, 5.8912e8f, 3.73008e8f};
  for (int k = 2; k <= 5; ++k) kvmpro.spro[Kvmpro::At(k, 1)] = pro[k - 2];
  kvmpro.spro[Kvmpro::At(8, 1)] = 5.8912e8f / 200.0f;
  kvmpro.spro[Kvmpro::At(9, 1)] = 3.73008e8f / 150.0f;
}

TEST_F(LrfdPlated, BoxYieldAndStabilityCompactWalls) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 1000.0f;  // well below Lp: the plastic moments
  c.Mdat(4) = 1.0f;
  c.Mdat(6) = 4000.0f;
  c.Mdat(12) = c.Mdat(13) = 40.0f;
  LrfdBoxSection();
  LrfdUnitPosition("GBOX", {-50, 0, 0, 0, -100, 40}, 16);
  checks::YAALBX(c);
  const float fby = 345.0f * 3576000.0f / (5.8912e8f / 200.0f);  // 418.84
  const float fbz = 345.0f * 2916000.0f / (3.73008e8f / 150.0f); // 404.55
  EXPECT_NEAR(c.Resv(9, 1), 345.0f, 1e-4f);
  EXPECT_NEAR(c.Resv(10, 1), fby, 0.01f);
  EXPECT_NEAR(c.Resv(11, 1), fbz, 0.01f);
  // |ra| 0.17050 below 0.2: |ra/2 + rby + rbz|.
  const float ra = -50.0f / (0.85f * 345.0f);
  EXPECT_NEAR(c.Resv(1, 1), std::fabs(ra / 2.0f - 100.0f / (0.9f * fby) + 40.0f / (0.9f * fbz)), 3e-5f);
  EXPECT_EQ(c.Rtxt(7, 1).view(), "   3            ");
  // The combined-stress floor 110/(0.9 Fy) raises it.
  setlb::DACHIC("LRFD SCT H2", 1);
  checks::YAALBX(c);
  EXPECT_NEAR(c.Resv(1, 1), 110.0f / 310.5f, 2e-5f);

  // Stability: the column strength 308.608 with every wall effective;
  // amplification below 1 raised to 1; ra 0.19062 below 0.2.
  checks::SAALBX(c);
  EXPECT_NEAR(c.Resv(10, 1), 308.608f, 2e-3f);
  EXPECT_NEAR(c.Resv(11, 1), fby, 0.01f);
  EXPECT_NEAR(c.Resv(12, 1), fbz, 0.01f);
  const float rs = 50.0f / (0.85f * 308.608f);
  EXPECT_NEAR(c.Resv(2, 1), rs, 2e-5f);
  EXPECT_NEAR(c.Resv(1, 1), rs / 2.0f + 100.0f / (0.9f * fby) + 40.0f / (0.9f * fbz), 3e-5f);
  EXPECT_EQ(c.Nres(1), 20);

  // A seismic load case classifies the webs by 0.64 sqrt(E/Fy) = 15.79:
  // hw/tw 18 is no longer compact, and web buckling lowers Fby to
  // [Mp - (Mp - Mr)(18 - 15.79)/(123.87 - 15.79)]/Sy; the limit state is
  // handed back unchanged.
  c.limsta.assign("QUAKE");
  checks::YAALBX(c);
  const float s = 24.671804f, lp = 0.64f * s, lr = 5.7f * s * (1.0f - 0.74f * 50.0f / 310.5f);
  const float sy = 5.8912e8f / 200.0f, mp = 345.0f * 3576000.0f, mr = 345.0f * sy;
  EXPECT_NEAR(c.Resv(10, 1), (mp - (mp - mr) * (18.0f - lp) / (lr - lp)) / sy, 0.01f);
  EXPECT_EQ(c.limsta.view(), "QUAKE ");
}

TEST_F(LrfdPlated, ChannelYieldBendsAboutZAgainstFy) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 500.0f;  // below Lp = 1.76 rz sqrt(E/Fy) = 868
  // Channel 300 x 10, flanges 100 x 12, no radius: compact web (27.6) and
  // flange (b/t 8.33); Zx = 2*100*12*144 + 10*276^2/4 = 536040.
  const float g[] = {300, 10, 100, 12};
  for (int k = 1; k <= 4; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  const float pro[] = {5000.0f, 1.0e5f, 6.7287e7f, 2.0e6f};
  for (int k = 2; k <= 5; ++k) kvmpro.spro[Kvmpro::At(k, 1)] = pro[k - 2];
  kvmpro.spro[Kvmpro::At(8, 1)] = 4.4858e5f;
  LrfdUnitPosition("GCHANR", {-40, 0, 0, 0, -80, 30}, 11);
  checks::YAALCH(c);
  const float fby = 345.0f * 536040.0f / 4.4858e5f;  // 412.27
  EXPECT_NEAR(c.Resv(10, 1), fby, 0.01f);
  EXPECT_EQ(c.Resv(11, 1), 345.0f);
  const float ra = -40.0f / (0.85f * 345.0f);
  EXPECT_NEAR(c.Resv(1, 1), std::fabs(ra / 2.0f - 80.0f / (0.9f * fby) + 30.0f / (0.9f * 345.0f)), 3e-5f);
  EXPECT_EQ(c.Rtxt(7, 1).view(), "   1            ");
  EXPECT_EQ(c.Nres(1), 12);
}

TEST_F(LrfdPlated, ClassificationDumpOfTheIhChecks) {
  MemberRunContext& c = *ctx;
  c.Mdat(1) = 1500.0f;
  c.Mtxt(12).assign("MEMB0001");
  c.Mtxt(13).assign("LCASE001");
  c.nphase = 2;
  LrfdIhSection();
  LrfdUnitPosition("GIORHR", {-100, 0, 0, 0, -150, 30}, 13);
  auto& u = kolvanter::session::kvunit;
  u.dump1 = strlib::kTrue;
  u.scratch2 = 89;
  ASSERT_EQ(platform::fio::OpenMemory(89, platform::fio::Form::Formatted), 0);
  checks::YAALIH(c);
  const std::string dump = platform::fio::MemoryContents(89);
  platform::fio::Close(89);
  u.dump1 = strlib::kFalse;
  // Web slenderness 46.8 against 1.12 s (2.33 - 0.32206) = 55.48 and
  // 5.7 s (1 - 0.74 * 0.32206) = 107.11; flange 6.25 against 9.38 and 22.89.
  const std::string row = "  1  COMPACT       6.25     9.38   22.89  COMPACT      46.80    55.48   107.11";
  const std::string expected = " \n Member: MEMB0001 (type I/H, yield check) LoadcaseLCASE001\n" +
                               std::string(77, '-') +
                               "\nPos FLclass      FLwtr  FLlam_p FLlam_r  Webclass    Webwtr Weblam_p Weblam_r\n"
                               " Phase no.   1\n" + row + "\n Phase no.   2\n" + row + "\n";
  EXPECT_EQ(dump, expected);
}

TEST_F(LrfdPlated, IhSlenderWebWithoutACompressedCornerTakesTheSmallerFlange) {
  MemberRunContext& c = *ctx;
  c.Mtxt(3).assign("WELDED");
  c.Mdat(1) = 1000.0f;
  // Web 1464 x 8 (h/tw 183, slender under fa -100); flanges 300 x 20 on top
  // and 250 x 16 below, every corner in tension.
  const float g[] = {1500, 8, 300, 20, 250, 16};
  for (int k = 1; k <= 6; ++k) kvmpro.sgeo[Kvmpro::At(k, 1)] = g[k - 1];
  const float pro[] = {21712.0f, 0.0f, 7.0e9f, 6.58e7f};
  for (int k = 2; k <= 5; ++k) kvmpro.spro[Kvmpro::At(k, 1)] = pro[k - 2];
  kvmpro.spro[Kvmpro::At(8, 1)] = 9.0e6f;
  kvmpro.spro[Kvmpro::At(9, 1)] = 4.4e5f;
  LrfdUnitPosition("GIORHR", {-100, 0, 0, 0, 0, 0}, 13);
  for (int k = 10; k <= 13; ++k) stress::safac.Hs(1, k, 1) = -1.0f;
  checks::YAALIH(c);
  // The plate-girder rules with the bottom flange, the one of smaller
  // area: ar = 8*1464/4000 = 2.928, Fcr = Fy (rT 59.18, b/2t 7.81), so
  // Rpg = 1 - 2.928/(1200 + 878.4)*(183 - 5.7*24.6718) = 0.94031; the top
  // flange would give 0.95368.
  const float ar = 8.0f * 1464.0f / 4000.0f;
  const float rpg = 1.0f - ar / (1200.0f + 300.0f * ar) * (183.0f - 5.7f * std::sqrt(210000.0f / 345.0f));
  EXPECT_NEAR(c.Resv(10, 1), rpg * 345.0f, 0.01f);
}

TEST_F(LrfdPlated, ChannelBucklingSearchEndsWithoutABound) {
  // No flexural or unbraced length: every buckling stress is infinite, and
  // the search ends at once with Fy.
  LrfdChannelFtSection();
  const std::array<float, 16> mdat{};
  const std::array<float, 3> zero{};
  float fcr = 0.0f, fby = 0.0f;
  checks::NSCHAN("STABILITY", "ROLLED", 1, 50.0f, 1.0e5f, 1.0e8f, 0.0f, 1.0f, "COMPACT", "COMPACT", "PASS",
                 1.0e11f, 12.0f, 100.0f, mdat, false, 1.0f, 1.0f, zero, zero, zero, fcr, fby);
  EXPECT_EQ(fcr, 345.0f);
}

// ---- the member check -----------------------------------------------------------------------

// Sub-checks that fill their slots with 100 + slot number (stability
// 200 +) and the usage factors given.
float gLrfdYieldUsage = 0.0f, gLrfdStabUsage = 0.0f;
void LrfdFakeRows(MemberRunContext& c, float base, float u, int n) {
  for (int j = 1; j <= n; ++j) c.Resv(j, 1) = base + static_cast<float>(j);
  c.Ufpos(1) = u;
  c.ufmax = u;
  c.iworst = 1;
  c.Nres(1) = n;
  c.Iphase(1) = 1;
}
void LrfdFakeYield(MemberRunContext& c) { LrfdFakeRows(c, 100.0f, gLrfdYieldUsage, 16); }
void LrfdFakeStab(MemberRunContext& c) {
  LrfdFakeRows(c, 200.0f, gLrfdStabUsage, 20);
  if (gLrfdStabUsage < 0.0f) c.Pmsg(1).assign(rowstore::kEulerFailure);
}
int gLrfdHydroCalls = 0;
void LrfdFakeHydro(MemberRunContext& c) {
  ++gLrfdHydroCalls;
  LrfdFakeRows(c, 300.0f, 0.0f, 18);
}

class LrfdMemberCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    runs::checkRoutines = runs::CheckRoutines{};
    auto& r = runs::checkRoutines;
    r.YAALPI = r.YAALIH = r.YAALBX = r.YAALCH = r.YAALGE = LrfdFakeYield;
    r.SAALPI = r.SAALIH = r.SAALBX = r.SAALCH = r.SAALGE = LrfdFakeStab;
    r.HAALPI = LrfdFakeHydro;
    stress::kvwpre = stress::Kvwpre{};
    gLrfdHydroCalls = 0;
    ctx = std::make_unique<MemberRunContext>();
    ctx->npos = ctx->nphase = 1;
    for (int k = 1; k <= 13; ++k) ctx->Mdat(k) = static_cast<float>(k);
  }
  void TearDown() override { runs::checkRoutines = runs::CheckRoutines{}; }
  MemberRunContext& Run(std::string_view stypm, float yield, float stab) {
    gLrfdYieldUsage = yield;
    gLrfdStabUsage = stab;
    ctx->stypm.assign(stypm);
    checks::LRFCHK(*ctx);
    return *ctx;
  }
  std::unique_ptr<MemberRunContext> ctx;
};

TEST_F(LrfdMemberCheck, YieldGovernedRowsByFamily) {
  struct Case {
    std::string_view type;
    float s11, s21, s22, s24;
  };
  // Tube: Fn y8, Fvn y11, stiffener spacing M(2); I/H: y9, y12, Cb M(3),
  // Lb M(1); box: no Cb or Lb; general: y12, y15.
  const Case cases[] = {{"GPIPE", 108, 111, 2, 0},  {"GIORHR", 109, 112, 3, 1}, {"GCHANR", 109, 112, 3, 1},
                        {"GBOX", 109, 112, 0, 0},   {"GBEAMG", 112, 115, 0, 0}};
  for (const Case& k : cases) {
    MemberRunContext& c = Run(k.type, 1.5f, 0.5f);
    EXPECT_EQ(c.Pmsg(1).trimmed(), "*Fa Yld") << k.type;
    EXPECT_EQ(c.Resv(1, 1), 102.0f) << k.type;  // the larger of y1, y2
    EXPECT_EQ(c.Resv(9, 1), 101.0f) << k.type;
    EXPECT_EQ(c.Resv(11, 1), k.s11) << k.type;
    EXPECT_EQ(c.Resv(21, 1), k.s21) << k.type;
    EXPECT_EQ(c.Resv(22, 1), k.s22) << k.type;
    EXPECT_EQ(c.Resv(24, 1), k.s24) << k.type;
    EXPECT_EQ(c.Resv(7, 1), 4.0f * 6.0f) << k.type;
    EXPECT_EQ(c.Resv(19, 1), 0.0f) << k.type;
    EXPECT_EQ(c.Nres(1), 24);
    EXPECT_EQ(c.ufmax, 1.5f);
  }
  EXPECT_EQ(gLrfdHydroCalls, 0);  // no position below the water plane
}

TEST_F(LrfdMemberCheck, StabilityTiesEulerAndHydrostatic) {
  // Equal usage: stability; exactly 1.0 keeps the blank prefix.
  MemberRunContext& c = Run("GBOX", 1.0f, 1.0f);
  EXPECT_EQ(c.Pmsg(1).view().substr(0, 8), "    Stab");
  EXPECT_EQ(c.Resv(7, 1), 207.0f * 208.0f);
  EXPECT_EQ(c.Resv(22, 1), 219.0f);
  EXPECT_EQ(c.Resv(24, 1), 220.0f);
  // A channel shows its unsupported flange length under Lb.
  Run("GCHANR", 0.2f, 0.5f);
  EXPECT_EQ(c.Resv(24, 1), 1.0f);

  // The Euler mark stays, with the stability row in the member layout.
  Run("GIORHR", 0.5f, -99.0f);
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  EXPECT_EQ(c.Pmsg(1).trimmed(), rowstore::kEulerFailure);
  EXPECT_EQ(c.Resv(1, 1), 201.0f);

  // A wet tube runs the hydrostatic check; its press lands in slot 19.
  stress::kvwpre.hpres[0] = 0.1f;
  Run("GPIPE", 0.2f, 0.1f);
  EXPECT_EQ(gLrfdHydroCalls, 1);
  EXPECT_EQ(c.Pmsg(1).trimmed(), "    Yld");
}

}  // namespace
}  // namespace chktest
