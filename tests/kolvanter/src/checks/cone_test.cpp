// The junction terms of cylinder/cone transitions and the WSD and LRFD
// checks of one junction, against numbers worked out by hand: cylinder
// D 1000, t 25 meeting a cone of wall 20 that narrows to D 600 over 600
// (tan alpha = 1/3), material M (E 210000, Fy 345, Fu 450), cylinder
// stresses fa -100 and fb 50.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"

namespace chktest {
namespace {

namespace checks = kolvanter::checks;
namespace runs = kolvanter::runs;
namespace rowstore = kolvanter::rowstore;
namespace stress = kolvanter::stress;
using kolvanter::access::Kvmpro;
using kolvanter::access::kvmpro;

constexpr float kConeAlpha = 0.32175055f;  // atan(200/600)

struct JunctionTerms {
  float fbm = 0, ftot = 0, fh = 0, fdelta = 0, fe = 0;
};
JunctionTerms Terms(float ts, float fa, float fb, float fhp, float alpha, float delta, bool small) {
  JunctionTerms r;
  checks::CONJNC(1000.0f, 25.0f, 20.0f, ts, fa, fb, fhp, alpha, 210000.0f, delta, small, r.fbm, r.ftot,
                 r.fh, r.fdelta, r.fe);
  return r;
}

TEST(ConeJunctionTerms, SidesSignsAndTheRingAmplifier) {
  // -fb round, large end: fbm = -150 x 5.09117/3 (cylinder), 7.95495/3 (cone).
  JunctionTerms j = Terms(25.0f, -100.0f, -50.0f, 0.0f, kConeAlpha, 0.0f, false);
  EXPECT_NEAR(j.fbm, -254.558f, 2e-3f);
  EXPECT_NEAR(j.ftot, -404.558f, 2e-3f);
  EXPECT_NEAR(j.fh, 142.303f, 2e-3f);
  EXPECT_EQ(j.fdelta, 0.0f);
  EXPECT_NEAR(j.fe, 101.4f, 0.1f);
  j = Terms(20.0f, -100.0f, -50.0f, 0.0f, kConeAlpha, 0.0f, false);
  EXPECT_NEAR(j.fbm, -397.748f, 2e-3f);
  // The sign of the hoop stress by the axial stress and the cone end.
  struct Sign {
    float fa;
    bool small;
    float sign;
  };
  for (const Sign k : {Sign{100, true, 1}, Sign{100, false, -1}, Sign{-100, true, -1}, Sign{-100, false, 1},
                       Sign{0, true, 1}, Sign{0, false, 1}}) {
    const JunctionTerms s = Terms(25.0f, k.fa, 50.0f, 3.0f, kConeAlpha, 0.0f, k.small);
    const float h = 0.45f * std::sqrt(40.0f) * std::fabs(k.fa + 50.0f) / 3.0f;
    EXPECT_NEAR(s.fh, k.sign * h - 3.0f, 2e-3f) << k.fa << " " << k.small;
  }
  // No taper: no localized bending, only the pressure in the hoop.
  j = Terms(25.0f, -100.0f, 50.0f, 7.0f, 0.0f, 0.0f, true);
  EXPECT_EQ(j.fbm, 0.0f);
  EXPECT_EQ(j.ftot, -50.0f);
  EXPECT_EQ(j.fh, -7.0f);
  // A tolerance with a hoop stress beyond the ring's buckling stress gives
  // the largest stress of that sign, not a division by zero or a flip.
  j = Terms(25.0f, -100.0f, -50.0f, 0.0f, kConeAlpha, 5.0f, false);
  EXPECT_EQ(j.fdelta, std::numeric_limits<float>::max());
  j = Terms(25.0f, -10.0f, 0.0f, 0.0f, kConeAlpha, 5.0f, false);
  EXPECT_TRUE(std::isfinite(j.fdelta));
  EXPECT_GT(j.fdelta, 0.0f);
}

// Positions 1 and 2 of a junction: diameters D1, D2, walls T1, T2; the
// cylinder stresses fa -100 and fb 50 (fby 30, fbz 40) at both.
class ConeCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    kolvanter::access::KvmproResetForTest();
    stress::StressResetForTest();
    rowstore::RowstoreResetForTest();
    c.npos = 2;
    c.nphase = 1;
    c.limsta.assign("NORMAL");
    c.faclim = 1.0f;
    c.resfac[0] = 0.95f;
    c.resfac[4] = 0.80f;
  }
  // Both positions with their geometry; the stresses come from extreme
  // fibre factors of 1 (forces equal stresses).
  void Load(float d1, float t1, float d2, float t2) {
    auto& f = stress::kvfsar;
    f.npos = 2;
    const float geo[2][2] = {{d1, t1}, {d2, t2}};
    for (int i = 1; i <= 2; ++i) {
      const std::size_t p = static_cast<std::size_t>(i - 1);
      kvmpro.sgeo[Kvmpro::At(2, i)] = geo[p][0];
      kvmpro.sgeo[Kvmpro::At(3, i)] = geo[p][1];
      kvmpro.smat[Kvmpro::At(1, i)] = 210000.0f;
      kvmpro.smat[Kvmpro::At(6, i)] = 345.0f;
      kvmpro.smat[Kvmpro::At(7, i)] = 450.0f;
      const float pro[] = {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
      for (int k = 1; k <= 11; ++k) kvmpro.spro[Kvmpro::At(k, i)] = pro[k - 1];
      f.nhspos[p] = 24;
      std::fill_n(f.icfl.begin() + static_cast<std::ptrdiff_t>(24 * p), 24, 1);
      std::fill_n(f.iadd.begin() + static_cast<std::ptrdiff_t>(24 * p), 24, 1);
      std::copy_n("GPIPE   ", 8, f.sectyp.begin() + static_cast<std::ptrdiff_t>(8 * p));
      stress::SFPIPE(i, kvmpro.sgeo, kvmpro.spro, 24, f.hscoor, f.icfl);
      const float forces[] = {-100, 0, 0, 0, 30, 40};
      std::copy_n(forces, 6, f.pfrc.begin() + static_cast<std::ptrdiff_t>(6 * p));
    }
    stress::safac.npossf = 2;
  }
  void Near(int j, int i, float want) {
    EXPECT_NEAR(c.Resv(j, i), want, 2e-5f * std::max(1.0f, std::fabs(want))) << "slot " << j << " position " << i;
  }
  rowstore::MemberRunContext c;
};

TEST_F(ConeCheck, WsdLargeEndCylinderThenCone) {
  Load(1000, 25, 1000, 20);
  const checks::ConeJunction large{kConeAlpha, "TUB1    ", "C1_1    ", 1000.0f, 600.0f};
  checks::CAAWPI(c, large);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(c.Nres(i), 16);
    Near(7, i, 1.21722f);
    Near(13, i, 0.89902f);
    Near(14, i, 18.4349f);
    Near(16, i, 343.875f);
    Near(8, i, 1000.0f);
    Near(9, i, 25.0f);
    Near(10, i, 20.0f);
    Near(11, i, -50.0f);
  }
  // Cylinder side: ultimate 404.558/450 over axial-bending 150/207 and
  // hoop 142.303/207.
  Near(1, 1, 0.89902f);
  Near(6, 1, -254.558f);
  Near(12, 1, 142.303f);
  Near(15, 1, -404.558f);
  EXPECT_EQ(std::string(c.Pmsg(1).trimmed()), "");
  Near(1, 2, 1.21722f);
  Near(15, 2, -547.748f);
  EXPECT_EQ(std::string(c.Pmsg(2).trimmed()), "**Fail**");
  EXPECT_NEAR(c.ufmax, 1.21722f, 2e-5f);
  EXPECT_EQ(c.iworst, 2);
  EXPECT_EQ(c.Ipf(1, 15), 3);
  EXPECT_EQ(c.Ipf(2, 15), 5);
  // A storm factor raises only the axial-bending allowable.
  c.faclim = 1.3333334f;
  checks::CAAWPI(c, large);
  Near(13, 1, 0.89902f);
}

TEST_F(ConeCheck, WsdSmallEndUsesTheHoopBucklingAllowable) {
  Load(1000, 20, 600, 25);
  const checks::ConeJunction small{kConeAlpha, "C1_1    ", "TUB2    ", 1000.0f, 600.0f};
  checks::CAAWPI(c, small);
  // Cylinder D 600: Fhe = 3500 > 6.2 Fy, so Fhc = Fy.
  Near(16, 2, 345.0f);
  Near(12, 2, -110.227f);
  Near(15, 2, -347.180f);
  Near(1, 2, 0.77151f);
  Near(1, 1, 1.01799f);
  Near(15, 1, -458.094f);
  EXPECT_EQ(std::string(c.Pmsg(1).trimmed()), "**Fail**");
  EXPECT_EQ(c.iworst, 1);
}

TEST_F(ConeCheck, LrfdHoopByTheSignOfTheHoopStress) {
  Load(1000, 25, 1000, 20);
  const checks::ConeJunction large{kConeAlpha, "TUB1    ", "C1_1    ", 1000.0f, 600.0f};
  checks::CAALPI(c, large);
  Near(16, 1, 345.0f);
  Near(4, 1, 0.0f);
  Near(1, 1, 0.89902f);
  Near(1, 2, 1.21722f);
  // With no bending the hoop usage 0.45 sqrt(40) 100/3/(0.95 Fy) governs.
  for (std::size_t p = 0; p < 2; ++p) stress::kvfsar.pfrc[6 * p + 4] = stress::kvfsar.pfrc[6 * p + 5] = 0.0f;
  checks::CAALPI(c, large);
  Near(1, 1, std::max(0.45f * std::sqrt(40.0f) * 100.0f / 3.0f / (0.95f * 345.0f),
                      (100.0f + 5.09117f * 100.0f / 3.0f) / 450.0f));
  // Pressure 0.5, NORMAL: fhp = 1.3 x 0.5 (1000/cos alpha) 0.5/25 = 13.703.
  stress::kvwpre.hpres[0] = 0.5f;
  checks::CAALPI(c, large);
  Near(12, 1, 0.45f * std::sqrt(40.0f) * 100.0f / 3.0f - 13.703f);
}

}  // namespace
}  // namespace chktest
