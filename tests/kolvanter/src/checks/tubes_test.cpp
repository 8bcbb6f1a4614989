// The tubular stability and hydrostatic checks (working-stress and LRFD),
// the LRFD yield check of tubes and the LRFD leaves, each against numbers
// worked out by hand for tube T (D 1000, t 25) of material M (E 210000,
// nu 0.3, Fy 345, Fu 450) under the extreme-fibre stresses fa -100,
// tau_xy 30, tau_xz 40, tau_t 10, fby 60, fbz 80 (scaled per case).
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace chktest {
namespace {

namespace checks = kolvanter::checks;
namespace runs = kolvanter::runs;
namespace rowstore = kolvanter::rowstore;
namespace stress = kolvanter::stress;
using kolvanter::access::Kvmpro;
using kolvanter::access::kvmpro;

constexpr float kTubesPi = 3.1415927f;

// Filled by TubesCapture and emptied in SetUp. A test that compares it a second time has to clear
// it itself, or the lines of the earlier run are counted again.
std::vector<std::string> tubesMessages;
void TubesCapture(int, int, std::string_view text) {
  // A line of blanks is dropped and the rest lose their outer blanks, so the message tests compare
  // plain sentences and their line counts leave out spacing lines.
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos) tubesMessages.emplace_back(strlib::Trimmed(text.substr(first)));
}

// The section forces of the fixture that give the stresses above on tube T.
constexpr std::array<float, 6> kTubesForces = {-7.657632e6f, 1.148645e6f, 1.531526e6f,
                                               3.642161e8f,  1.092648e9f, 1.456865e9f};

// NPOS positions of tube T, the fixture's forces times AXIAL (axial
// force) and BEND (the other components) at every position, a context of
// a member with MANUAL buckling, KL/r 60, Cm kind "API-A", NORMAL, and
// the default LRFD resistance factors.
class TubeChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The section data, the stress blocks and the row store outlive a test, so they are reset
    // first. Load has to come after the resets because it writes into kvmpro, kvfsar and safac.
    kolvanter::access::KvmproResetForTest();
    stress::StressResetForTest();
    rowstore::RowstoreResetForTest();
    int nstars = 0, mstars = 0;
    notika::MSGINI(6, nstars, mstars);
    notika::MsgSetOutput(TubesCapture);
    tubesMessages.clear();
    Load(3, 1.0f, 1.0f);
    c.npos = 3;
    c.nphase = 1;
    c.Mtxt(5).assign("MANUAL");
    c.Mtxt(7).assign("API-A");
    c.Mtxt(12).assign("MEMB0001");
    c.Mtxt(13).assign("LCASE001");
    // The member length enters the hydrostatic checks: M = L/D sqrt(2 D/t) = 10 sqrt(80) = 89.44.
    // It is also reported there, in slot 17 (WSD) or 18 (LRFD).
    c.Mdat(2) = 10000.0f;
    c.Mdat(4) = c.Mdat(5) = 1.0f;
    // KL/r 60 gives F'e = 12 pi^2 E/(23 x 3600) = 300.379 in the WSD checks and Fe = pi^2 E/3600 =
    // 575.727 in the LRFD ones.
    c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 60.0f;
    c.limsta.assign("NORMAL");
    c.faclim = 1.0f;
    c.resfac[0] = 0.95f;
    // Divides axial compression in the LRFD checks, as in 100/(0.85 x 293.315) = 0.40109. Bending
    // and axial tension take 0.95 and the hoop stress 0.80.
    c.resfac[1] = 0.85f;
    c.resfac[2] = 0.95f;
    c.resfac[3] = 0.95f;
    c.resfac[4] = 0.80f;
  }

  // Takes the capture hook away so that messages of later tests do not end up in tubesMessages.
  void TearDown() override { notika::MsgSetOutput(nullptr); }

  // Each force is a stress times its section constant. With a = 76576.3 and w = 1.82108E7, fa -100
  // needs -100 a = -7.657632E6, tau_xy 30 needs 30 a/2 = 1.148645E6, tau_t 10 needs 10 x 2w =
  // 3.642161E8 and fby 60 needs 60 w = 1.092648E9. AXIAL and BEND therefore scale the stresses
  // directly. The pressures are left as they are.
  static void Load(int npos, float axial, float bend) {
    const float d = 1000.0f, di = 950.0f;
    const float a = kTubesPi / 4.0f * (d * d - di * di);
    const float w = kTubesPi * (d * d * d * d - di * di * di * di) / (32.0f * d);
    const float in = w * d / 2.0f;
    auto& f = stress::kvfsar;
    f.npos = npos;
    for (int i = 1; i <= npos; ++i) {
      // In slot order 1 to 11: the area in 2, the second moments in 3 to 5 (torsion twice
      // bending), the moduli in 7 to 9 in the same way, and the shear areas a/2 in 10 and 11.
      // Slots 1 and 6 stay zero.
      const float pro[] = {0, a, 2 * in, in, in, 0, 2 * w, w, w, a / 2, a / 2};
      for (int k = 1; k <= 11; ++k) kvmpro.spro[Kvmpro::At(k, i)] = pro[k - 1];
      kvmpro.sgeo[Kvmpro::At(2, i)] = d;
      kvmpro.sgeo[Kvmpro::At(3, i)] = 25.0f;
      kvmpro.smat[Kvmpro::At(1, i)] = 210000.0f;
      kvmpro.smat[Kvmpro::At(2, i)] = 0.3f;
      kvmpro.smat[Kvmpro::At(6, i)] = 345.0f;
      kvmpro.smat[Kvmpro::At(7, i)] = 450.0f;
      const std::size_t p = static_cast<std::size_t>(i - 1);
      // The kvfsar arrays hold the positions end to end with fixed strides: 24 flags, 8 characters
      // and 6 forces. Position 3 thus has its flags from index 48 and its forces from index 12.
      f.nhspos[p] = 24;
      std::fill_n(f.icfl.begin() + static_cast<std::ptrdiff_t>(24 * p), 24, 1);
      std::fill_n(f.iadd.begin() + static_cast<std::ptrdiff_t>(24 * p), 24, 1);
      std::copy_n("GPIPE   ", 8, f.sectyp.begin() + static_cast<std::ptrdiff_t>(8 * p));
      // Comes after the geometry, the section properties and the flags of the position have been
      // stored, since it is handed all three.
      stress::SFPIPE(i, kvmpro.sgeo, kvmpro.spro, 24, f.hscoor, f.icfl);
      for (int k = 0; k < 6; ++k)
        f.pfrc[6 * p + static_cast<std::size_t>(k)] = kTubesForces[static_cast<std::size_t>(k)] * (k == 0 ? axial : bend);
    }
    stress::safac.npossf = npos;
  }

  static void Pressure(float p) {
    // Covers the three positions that the fixture loads. Load does not touch hpres, so a pressure
    // set once holds through later loads of the same test.
    for (std::size_t i = 0; i < 3; ++i) stress::kvwpre.hpres[i] = p;
  }

  std::string Msg(int i) { return std::string(c.Pmsg(i).trimmed()); }
  // Slots FIRST.. of position I against WANT, relatively to 2E-5.
  void Slots(int i, std::initializer_list<std::pair<int, float>> want) {
    // The bound is relative above 1 and absolute below: 300.379 may be off by 0.006, while 0.30538
    // may be off by 0.00002. Slots left out of the list are not looked at.
    for (const auto& [j, v] : want)
      EXPECT_NEAR(c.Resv(j, i), v, 2e-5f * std::max(1.0f, std::fabs(v))) << "slot " << j;
  }

  rowstore::MemberRunContext c;
};

// ---- WSD stability --------------------------------------------------------------------

TEST_F(TubeChecks, WsdStabilityAmplifiedInteraction) {
  // The axial usage is 100/158.426 = 0.63121. The bending usages 0.85 x 60 x 1.49905/250.352 =
  // 0.30538 and 0.40717 combine as the root of their squares, 0.50896, and the sum is 1.14017.
  checks::SAAWPI(c);
  // Fa = 345 (1 - 0.14981)/(1.66667 + 0.20527 - 0.02050), F'e = 300.379,
  // amplification 1.49905, FB = 250.352.
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.Nres(i), 18);
    EXPECT_EQ(Msg(i), "**Fail**");
    Slots(i, {{1, 1.14017f}, {2, 0.63121f}, {3, -100.0f}, {4, 60.0f}, {5, 80.0f}, {6, 300.379f},
              {7, 1.0f}, {9, 0.30538f}, {10, 158.426f}, {11, 250.352f}, {12, 250.352f},
              {13, 300.379f}, {14, 1.0f}, {16, 0.40717f}, {17, 0.85f}, {18, 0.85f}});
    EXPECT_NEAR(c.Ufpos(i), 1.14017f, 2e-5f);
    EXPECT_EQ(c.Iphase(i), 1);
  }
  EXPECT_NEAR(c.ufmax, 1.14017f, 2e-5f);
  // The three positions have equal usages, so 1 means that the first of equals is kept.
  EXPECT_EQ(c.iworst, 1);
  EXPECT_EQ(c.Ipf(1, 17), 3);
  EXPECT_EQ(c.Ipf(2, 17), 4);
  EXPECT_EQ(c.Ipf(2, 8), 8);
}

TEST_F(TubeChecks, WsdStabilityTensionAndEulerFailure) {
  Load(3, -0.1f, 1.0f);  // fa = +10
  checks::SAAWPI(c);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Msg(i), "Member under axial tensile stress - No stability check performed");
    EXPECT_EQ(c.Nres(i), 0);
    EXPECT_EQ(c.Ufpos(i), 0.0f);
  }
  EXPECT_EQ(c.ufmax, 0.0f);
  // With no position checked there is no worst one, and the index stays 0.
  EXPECT_EQ(c.iworst, 0);

  // fa = -310 at or above F'e = 300.379 everywhere.
  Load(3, 3.1f, 1.0f);
  // SetUp fills a context but does not empty it, so a new one is assigned first. SetUp also loads
  // the unscaled forces, which is why the load of this case has to follow it.
  c = rowstore::MemberRunContext{};
  SetUp();
  Load(3, 3.1f, 1.0f);
  checks::SAAWPI(c);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Msg(i), "**Fail** Euler buckling stress exceeded");
    EXPECT_EQ(c.Nres(i), 0);
    // -99 is a mark for a position past its buckling stress, not a usage. It is carried into
    // ufmax, while iworst stays 0 as if no position had been checked.
    EXPECT_EQ(c.Ufpos(i), -99.0f);
  }
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.iworst, 0);
}

TEST_F(TubeChecks, WsdStabilityManualCmAndAFailedAutomaticLength) {
  c.Mtxt(7).assign("MANUAL");
  c.Mdat(8) = 0.6f;
  c.Mdat(9) = 0.4f;
  checks::SAAWPI(c);
  // With the given Cm the first bending usage is 0.6 x 60 x 1.49905/250.352 = 0.21556. Slots 17
  // and 18 give back the two factors taken from Mdat(8) and Mdat(9).
  Slots(1, {{17, 0.6f}, {18, 0.4f}, {9, 0.6f * 60.0f * 1.49905f / 250.352f}});
  // An automatic method without element factors keeps the member's own
  // data, after saying so; the result is unchanged.
  c.Mtxt(5).assign("AUTOMATIC");
  // Brings Cm back to 0.85, without which the usage could not return to 1.14017.
  c.Mtxt(7).assign("API-A");
  c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 60.0f;
  checks::SAAWPI(c);
  EXPECT_NEAR(c.ufmax, 1.14017f, 2e-5f);
  EXPECT_EQ(c.Mdat(14), 60.0f);
  EXPECT_EQ(tubesMessages, (std::vector<std::string>{
                               "Automatic buckling length calculation has failed for member",
                               "MEMB0001, loadcase LCASE001. Member length used."}));
  // With two phases the phase is named.
  tubesMessages.clear();
  c.nphase = 2;
  checks::SAAWPI(c);
  // The notice takes two lines and is given once per phase, so index 3 is the second line for
  // phase 2.
  ASSERT_EQ(tubesMessages.size(), 4u);
  EXPECT_EQ(tubesMessages[3], "MEMB0001, loadcase LCASE001, phase no.  2. Member length used.");
}

// ---- WSD hydrostatic ------------------------------------------------------------------

TEST_F(TubeChecks, WsdHydrostaticCompressionForm) {
  Pressure(0.5f);
  // The hoop usage is 10 x 2/115.5 = 0.17316. Half the hoop stress joins the axial stress in the
  // governing term: (100 + 5) 1.85143/345 + 100 x 1.37806/345 = 0.96292, where 100 is the
  // resultant of the bending stresses 60 and 80.
  checks::HAAWPI(c);
  // M = 89.443 >= 64: Ch = 0.011, Fhe = Fhc = 115.5, fh = 10, SFx 1.85143.
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.Nres(i), 18);
    EXPECT_EQ(Msg(i), "");
    Slots(i, {{1, 0.96292f}, {2, 0.17316f}, {3, 0.5f}, {4, -100.0f}, {5, 60.0f}, {6, 115.5f},
              {7, 345.0f}, {8, 1.85143f}, {9, 0.96292f}, {11, 10.0f}, {12, 80.0f}, {13, 115.5f},
              {14, 3150.0f}, {15, 1.37806f}, {16, 0.13529f}, {17, 10000.0f}, {18, 2.0f}});
  }
  EXPECT_NEAR(c.ufmax, 0.96292f, 2e-5f);
  EXPECT_EQ(c.iworst, 1);
  EXPECT_EQ(c.Ipf(1, 17), 3);
  EXPECT_EQ(c.Ipf(2, 17), 6);
}

TEST_F(TubeChecks, WsdHydrostaticTensionFormAndDryPositions) {
  Pressure(0.5f);
  // Index 2 is position 3. It is cleared after Pressure, which would fill it again.
  stress::kvwpre.hpres[2] = 0.0f;
  Load(3, -1.0f, 1.0f);  // fa = +100
  // The tension form gives A^2 + B^2 + 2 nu A B = 0.89097 + 0.02998 + 0.09807 = 1.01903 with nu
  // 0.3. Slot 16 belongs to the compression form and is zero here.
  checks::HAAWPI(c);
  // A = (100 + 100 - 5) 1.67/345 = 0.94391, B = 0.17316.
  Slots(1, {{1, 1.01903f}, {9, 1.01903f}, {8, 1.67f}, {16, 0.0f}});
  EXPECT_EQ(Msg(1), "**Fail**");
  EXPECT_EQ(Msg(3), "Member above M.W.L - No hydrostatic check performed");
  EXPECT_EQ(c.Nres(3), 0);
  EXPECT_EQ(c.Ufpos(3), 0.0f);
}

TEST_F(TubeChecks, WsdHydrostaticSafetyFactorsByLimitState) {
  Pressure(0.5f);
  struct Case {
    const char* limsta;
    float sfh, sfx, sfb;
  };
  // OTHER, a limit state with no factors of its own, gets the values that NORMAL has in the
  // compression test. The hoop usage follows the factor: 10 x 1.5/115.5 = 0.12987 for STORM.
  for (const Case k : {Case{"STORM ", 1.5f, 1.5f, 0.75f * 1.37806f}, Case{"QUAKE ", 1.2f, 1.2f, 1.0f},
                       Case{"OTHER ", 2.0f, 1.85143f, 1.37806f}}) {
    SCOPED_TRACE(k.limsta);
    c.limsta.assign(k.limsta);
    checks::HAAWPI(c);
    Slots(1, {{18, k.sfh}, {8, k.sfx}, {15, k.sfb}, {2, 10.0f * k.sfh / 115.5f}});
  }
}

// ---- LRFD yield -----------------------------------------------------------------------

TEST_F(TubeChecks, LrfdYieldCosineInteraction) {
  // Fbn = (1.13 - 2.58 x 0.065714) 345 x 1.30531 = 432.526, Fvn = 199.186.
  checks::YAALPI(c);
  // Bending gives 100/(0.95 x 432.526) = 0.24337 and compression 1 - cos(pi/2 x 100/(0.85 x 345))
  // = 0.14006, together 0.38343. The shear stress is the resultant of 30 and 40 plus the torsion
  // 10, so slot 2 is 60/(0.95 x 199.186) = 0.31708.
  Slots(1, {{1, 0.38343f}, {2, 0.31708f}, {3, -100.0f}, {6, 60.0f}, {7, 0.0f}, {8, 345.0f},
            {9, 432.526f}, {10, 432.526f}, {11, 199.186f}});
  EXPECT_EQ(c.Nres(1), 11);
  EXPECT_EQ(Msg(1), "");
  EXPECT_EQ(c.Rtxt(7, 1).view(), std::string(16, ' '));
  EXPECT_NEAR(c.ufmax, 0.38343f, 2e-5f);
  Load(3, -1.0f, 1.0f);
  checks::YAALPI(c);
  // Tension: UFa = 100/(0.95 x 345) = 0.30511.
  Slots(1, {{1, 0.35603f}});
  EXPECT_NEAR(1.0f - std::cos(kTubesPi / 2.0f * 0.30511f) + 0.24337f, 0.35603f, 2e-5f);
}

// ---- LRFD stability -------------------------------------------------------------------

TEST_F(TubeChecks, LrfdStabilityBeamColumnGoverns) {
  // The axial usage 100/(0.85 x 293.315) = 0.40109 and the resultant 0.25999 of the two amplified
  // bending usages add up to 0.66109.
  checks::SAALPI(c);
  // Fcn = 293.315, Fe = 575.727, amplification 1.25683.
  Slots(1, {{1, 0.66109f}, {2, 0.40109f}, {6, 575.727f}, {9, 0.15599f}, {10, 293.315f},
            {11, 432.526f}, {13, 575.727f}, {16, 0.20799f}, {17, 0.85f}, {18, 0.85f}});
  EXPECT_EQ(c.Nres(1), 18);
  EXPECT_EQ(Msg(1), "");
  EXPECT_NEAR(c.ufmax, 0.66109f, 2e-5f);
}

TEST_F(TubeChecks, LrfdStabilityLocalBucklingTermsWhenTheyGovern) {
  // A stocky member in strong bending: with Cm 0.85 and hardly any
  // amplification the plain bending terms of the local buckling
  // interaction are the larger, and those terms are reported.
  c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 5.0f;
  Load(3, 0.1f, 3.0f);  // fa -10, fby 180, fbz 240
  // The local buckling sum is 0.00143 + 0.73011 = 0.73154, against about 0.655 for the beam-column
  // sum, in which Cm cuts the bending part. Slots 9 and 16 must then hold bending usages without
  // Cm or amplification.
  checks::SAALPI(c);
  const float ufx = 10.0f / (0.85f * 345.0f);
  const float b0 = 300.0f / (0.95f * 432.526f);
  Slots(1, {{2, ufx}, {9, 180.0f / (0.95f * 432.526f)}, {16, 240.0f / (0.95f * 432.526f)},
            {1, 1.0f - std::cos(kTubesPi / 2.0f * ufx) + b0}});
}

TEST_F(TubeChecks, LrfdStabilityEulerMarkWhereTheAmplifierVanishes) {
  // phi_c Fe = 489.37: -480 is checked with a finite amplifier, -490 fails
  // (the limit Fe/phi_c = 677.33 would divide by a negative amplifier).
  Load(3, 4.8f, 1.0f);
  checks::SAALPI(c);
  EXPECT_EQ(c.Nres(1), 18);
  EXPECT_TRUE(std::isfinite(c.Resv(1, 1)));
  // At -480 the amplifier is 1/(1 - 480/489.37), about 52: large but still positive, so the
  // bending usage keeps its sign.
  EXPECT_GT(c.Resv(9, 1), 0.0f);
  Load(3, 4.9f, 1.0f);
  checks::SAALPI(c);
  EXPECT_EQ(Msg(1), "**Fail** Euler buckling stress exceeded");
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.ufmax, -99.0f);
  Load(3, -1.0f, 1.0f);
  checks::SAALPI(c);
  EXPECT_EQ(Msg(2), "Member under axial tensile stress - No stability check performed");
  // The same context held -99 from the run before, so this also shows that ufmax is formed anew by
  // each run.
  EXPECT_EQ(c.ufmax, 0.0f);
}

// ---- LRFD hydrostatic -----------------------------------------------------------------

TEST_F(TubeChecks, LrfdHydrostaticFormsAndLoadFactor) {
  Pressure(0.5f);
  // The load factor 1.3 raises the hoop stress from 10 to 13, and 13/(0.8 x 115.5) = 0.14069
  // governs. Slot 9 belongs to the tension form and is zero under compression.
  checks::HAALPI(c);
  Slots(1, {{1, 0.14069f}, {2, 0.14069f}, {6, 3150.0f}, {7, 0.95f}, {8, 0.85f}, {9, 0.0f},
            {11, 13.0f}, {13, 115.5f}, {14, 0.8f}, {15, 0.95f}, {16, 0.08071f}, {17, 1.3f},
            {18, 10000.0f}});
  Load(3, -1.0f, 1.0f);
  checks::HAALPI(c);
  // A = 0.59039, B = 0.14069, eta = 3.66087.
  Slots(1, {{9, 0.39840f}, {16, 0.0f}, {1, 0.39840f}});
  c.limsta.assign("STORM ");
  checks::HAALPI(c);
  Slots(1, {{2, 0.11905f}, {11, 11.0f}, {17, 1.1f}});
  Pressure(0.0f);
  checks::HAALPI(c);
  EXPECT_EQ(Msg(1), "Member above M.W.L - No hydrostatic check performed");
  EXPECT_EQ(c.ufmax, 0.0f);
}

// ---- LRFD leaves ------------------------------------------------------------------------

TEST_F(TubeChecks, TubeStrengthsByKind) {
  std::array<float, 16> mdat{};
  mdat[13] = 60.0f;
  // The -1 in fxc is a marker: the YIELD kind must leave it untouched, while STABILITY overwrites
  // it.
  float fcn = 0, fbn = 0, fvn = 0, fxc = -1.0f;
  checks::NSTUBE("YIELD", 1, mdat, fcn, fbn, fvn, fxc);
  EXPECT_EQ(fcn, 345.0f);
  EXPECT_EQ(fxc, -1.0f);
  EXPECT_NEAR(fbn, 432.526f, 2e-3f);
  EXPECT_NEAR(fvn, 199.186f, 2e-3f);
  checks::NSTUBE("STABILITY", 1, mdat, fcn, fbn, fvn, fxc);
  EXPECT_EQ(fxc, 345.0f);
  EXPECT_NEAR(fcn, 293.315f, 2e-3f);
  // D/t 80: reduced local buckling strength.
  kvmpro.sgeo[Kvmpro::At(3, 1)] = 12.5f;
  checks::NSTUBE("STABILITY", 1, mdat, fcn, fbn, fvn, fxc);
  EXPECT_NEAR(fxc, 345.0f * (1.64f - 0.23f * std::pow(80.0f, 0.25f)), 1e-3f);
}

TEST(LrfdLeaves, MomentFactorWebShearHoopAndPlateBuckling) {
  struct Cm {
    const char* kind;
    float m1, m2, fe, want;
  };
  // API-B takes the smaller moment over the larger with its sign: -50/100 gives 0.6 - 0.4 x 0.5 =
  // 0.4 and 50/100 gives 0.8. Two zero moments have no ratio and fall back to 0.85.
  for (const Cm k : {Cm{"API-A", 1, 2, 500, 0.85f}, Cm{"API-B", 100, -50, 500, 0.4f},
                     Cm{"API-B", 100, 50, 500, 0.8f}, Cm{"API-B", 0, 0, 500, 0.85f},
                     Cm{"NONE", 0, 0, 500, 0.85f},
                     Cm{"API-C", 0, 0, 100, 1.0f - 0.4f * 100.0f / (0.85f * 100.0f)}}) {
    float cm = 0;
    checks::CMFACL(k.kind, k.m1, k.m2, -100.0f, k.fe, 0.85f, cm);
    EXPECT_NEAR(cm, k.want, 1e-6f) << k.kind << " " << k.m1 << " " << k.m2;
  }
  float fv = 0, fvmax = 0;
  checks::FVWEB(0.0f, 500.0f, 20.0f, 345.0f, 210000.0f, fv, fvmax);  // kv 5, stocky
  EXPECT_EQ(fv, 0.6f * 345.0f);
  EXPECT_EQ(fvmax, 0.6f * 345.0f);
  checks::FVWEB(1000.0f, 500.0f, 5.0f, 345.0f, 210000.0f, fv, fvmax);  // kv 6.25, slender
  EXPECT_NEAR(fv, 0.91f * 210000.0f * 6.25f / (100.0f * 100.0f), 1e-3f);
  // Here a/h = 2 exceeds (260/250)^2 = 1.08, so kv drops back to 5 instead of 5 + 5/2^2 = 6.25,
  // giving 15.288.
  checks::FVWEB(1000.0f, 500.0f, 2.0f, 345.0f, 210000.0f, fv, fvmax);  // a/h beyond (260/(h/tw))^2
  EXPECT_NEAR(fv, 0.91f * 210000.0f * 5.0f / (250.0f * 250.0f), 1e-3f);

  float fhc = 0, fhe = 0, fxe = 0;
  checks::HOOPBK(10000.0f, 345.0f, 210000.0f, 1000.0f, 25.0f, fhc, fhe, fxe);
  EXPECT_NEAR(fhe, 115.5f, 1e-3f);
  EXPECT_NEAR(fhc, 115.5f, 1e-3f);
  EXPECT_NEAR(fxe, 3150.0f, 1e-2f);
  // M = 0.1 sqrt(80) = 0.894 selects Ch 0.8. The elastic stress 8400 lies above 6.2 Fy = 2139, so
  // the hoop strength is capped at Fy.
  checks::HOOPBK(100.0f, 345.0f, 210000.0f, 1000.0f, 25.0f, fhc, fhe, fxe);  // M < 1.5
  EXPECT_NEAR(fhe, 2.0f * 0.8f * 210000.0f / 40.0f, 1e-1f);
  EXPECT_EQ(fhc, 345.0f);

  float k = 0, psi = 0;
  checks::KSIGMA(-1.0f, -1.0f, 1, k, psi);
  EXPECT_NEAR(k, 4.0f, 1e-5f);
  EXPECT_EQ(psi, 1.0f);
  // The third argument selects the plate case. For uniform stress, case 1 gives 8.2/(1.05 + 1) = 4
  // and case 2 gives 0.578/(1 + 0.34) = 0.431.
  checks::KSIGMA(-1.0f, -1.0f, 2, k, psi);
  EXPECT_NEAR(k, 0.578f / 1.34f, 1e-6f);
  checks::KSIGMA(0.0f, 0.0f, 1, k, psi);  // no stress: taken as uniform
  EXPECT_NEAR(k, 4.0f, 1e-5f);
  checks::KSIGMA(-1.0f, 1.0f, 1, k, psi);
  EXPECT_EQ(psi, -1.0f);
  EXPECT_NEAR(k, 7.81f + 6.29f + 9.78f, 1e-4f);
}

}  // namespace
}  // namespace chktest
