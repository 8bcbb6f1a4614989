// The NPD-NS3472 checks against numbers worked out by hand: the yield
// check, the equivalent moment and the tube wall's buckling stresses, the
// stability checks of tubes and of the other section types, and the check
// of a cylinder/cone junction.  Units are N and m: tube D 1.0, t 0.025 of
// E 2.1E11, nu 0.3, Fy 3.55E8, material factor 1.15.  The stresses come
// from stress factors of one, so that every stress equals its force.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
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

constexpr float kNpdPi = 3.1415927f;
constexpr float kNpdFy = 3.55e8f, kNpdE = 2.1e11f;

void NpdTube(int i, float d, float t) { UnitTube(i, d, t); }

// NPOS positions of section type TYPE, 8 stress points each with all
// stress factors one, the material above; position I has the forces F(I).
void NpdUnitPositions(std::string_view type, const std::vector<std::array<float, 6>>& f) {
  for (int i = 1; i <= static_cast<int>(f.size()); ++i) {
    kvmpro.smat[Kvmpro::At(1, i)] = kNpdE;
    kvmpro.smat[Kvmpro::At(2, i)] = 0.3f;
    kvmpro.smat[Kvmpro::At(6, i)] = kNpdFy;
  }
  UnitStressPositions(type, f);
}

// The shared areas emptied and the messages captured.
void NpdResetAreas() { CheckResetAreas(); }

// The checks called directly on the shared areas; the fixture's member
// (check positions 0, 0.5, 1) gives the positions of a member-level check.
class NpdChecks : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    NpdResetAreas();
    ctx = std::make_unique<MemberRunContext>();
    MemberRunContext& c = *ctx;
    c.nphase = 1;
    for (auto& t : c.rtxt) t.assign("**");
    c.imem = mem;
    c.Mtxt(12).assign("MEMB0001");
    c.Mdat(15) = 1.15f;
  }
  void TearDown() override {
    notika::MsgSetOutput(nullptr);
    CheckRun::TearDown();
  }

  // Three positions of the tube, axial stress SA and moments MY, MZ (at
  // p1, pm, p2), Ky = Kz = 1, Ly = Lz = 20, slenderness 58, curves CY, CZ.
  void Pipe(float sa, std::array<float, 3> my = {}, std::array<float, 3> mz = {}, std::string_view cy = "A",
            std::string_view cz = "A") {
    std::vector<std::array<float, 6>> f(3);
    for (std::size_t i = 0; i < 3; ++i) {
      f[i] = {sa, 0, 0, 0, my[i], mz[i]};
      NpdTube(static_cast<int>(i) + 1, 1.0f, 0.025f);
    }
    NpdUnitPositions("GPIPE", f);
    MemberRunContext& c = *ctx;
    c.npos = 3;
    c.Mtxt(1).assign(cy);
    c.Mtxt(2).assign(cz);
    c.Mdat(4) = c.Mdat(5) = 1.0f;
    c.Mdat(6) = c.Mdat(7) = 20.0f;
    c.Mdat(11) = 20.0f;
    c.Mdat(12) = c.Mdat(13) = c.Mdat(14) = 58.0f;
  }

  void Near(int j, float want, int i = 1) {
    EXPECT_NEAR(ctx->Resv(j, i), want, 2e-5f * std::max(1.0f, std::fabs(want))) << "slot " << j << " position " << i;
  }
  std::string Flag(int i = 1) { return std::string(ctx->Pmsg(i).trimmed()); }

  std::unique_ptr<MemberRunContext> ctx;
};

// ---- yield -----------------------------------------------------------------------------

TEST_F(NpdChecks, YieldUsageOfEveryPositionAndTheWorst) {
  MemberRunContext& c = *ctx;
  c.npos = 3;
  NpdUnitPositions("GPIPE", {{2.0e8f, 0, 0, 0, 0, 0}, {2.0e8f, 0, 0, 0, 0, 0}, {2.0e8f, 0, 0, 0, 0, 0}});
  checks::YNPDPI(c);
  for (int i = 1; i <= 3; ++i) {
    Near(1, 0.647887f, i);
    Near(2, 2.0e8f, i);
    Near(3, 3.55e8f, i);
    Near(4, 1.15f, i);
    Near(5, 2.0e8f, i);
    EXPECT_EQ(c.Resv(7, i), 1.0f) << i;  // the first stress point
    EXPECT_EQ(c.Nres(i), 11) << i;
    EXPECT_EQ(c.Iphase(i), 1) << i;
    EXPECT_EQ(c.Pmsg(i).view(), std::string(72, ' ')) << i;
    EXPECT_EQ(c.Rtxt(7, i).view().substr(0, 2), "**") << i;
  }
  EXPECT_EQ(c.npos, 3);
  EXPECT_EQ(c.iworst, 1);  // the first of equal positions
  EXPECT_NEAR(c.ufmax, 0.647887f, 2e-6f);
  EXPECT_EQ(c.Ipf(1, 7), 2);
  EXPECT_EQ(c.Ipf(2, 7), 1);
  EXPECT_EQ(c.Ipf(1, 11), 3);
  EXPECT_EQ(c.Ipf(2, 11), 6);

  // A larger stress at position 2 fails there and governs the member.
  stress::kvfsar.pfrc[6] = 3.1e8f;
  checks::YNPDPI(c);
  Near(1, 1.004225f, 2);
  EXPECT_EQ(c.Pmsg(2).view(), strlib::Padded("**Fail**", 72));
  EXPECT_EQ(Flag(1), "");
  EXPECT_EQ(c.iworst, 2);
  EXPECT_NEAR(c.ufmax, 1.004225f, 2e-6f);

  // YNPDGE is the same check for the other section types; the material
  // factor enters linearly.
  c.Mdat(15) = 2.3f;
  checks::YNPDGE(c);
  Near(1, 2.0f * 0.647887f, 1);
}

TEST_F(NpdChecks, YieldUsageOfExactlyOneAndTheFirstOfEqualPhases) {
  MemberRunContext& c = *ctx;
  // 1.25 x 2.56E8 / 3.2E8 is 1.0 in single precision: it passes; the
  // next larger stress fails.
  c.Mdat(15) = 1.25f;
  c.npos = 1;
  const float s = 2.56e8f;
  for (const float sx : {s, std::nextafter(s, 1.0e9f)}) {
    NpdUnitPositions("GBOX", {{sx, 0, 0, 0, 0, 0}});
    kvmpro.smat[Kvmpro::At(6, 1)] = 3.2e8f;
    checks::YNPDGE(c);
    EXPECT_EQ(Flag(), sx == s ? "" : "**Fail**") << c.Resv(1, 1);
    if (sx == s) {
      EXPECT_EQ(c.Resv(1, 1), 1.0f);
    }
  }
  // Two phases of a complex case giving the same usage: the first stays.
  NpdUnitPositions("GBOX", {{0, 0, 0, 0, 0, 0}});
  stress::kvfsar.kcomp = 1;
  stress::kvfsar.phlist[0] = 0.0f;
  stress::kvfsar.phlist[1] = kNpdPi;
  stress::kvfsar.pfrc2[0] = 1.0e8f;  // real part: +1E8 at phase 0, -1E8 at pi
  c.nphase = 2;
  checks::YNPDGE(c);
  EXPECT_EQ(c.Iphase(1), 1);
  Near(1, 1.25f * 1.0e8f / 3.55e8f);
  // No stress: a row of zeros from phase 1 still.
  stress::kvfsar.pfrc2[0] = 0.0f;
  c.iworst = 0;
  checks::YNPDGE(c);
  EXPECT_EQ(c.Nres(1), 11);
  EXPECT_EQ(c.Resv(1, 1), 0.0f);
  EXPECT_EQ(c.Iphase(1), 1);
  EXPECT_EQ(c.iworst, 0);
}

// ---- leaves -----------------------------------------------------------------------------

TEST(NpdEquivalentMoment, EndAndSpanMoments) {
  struct Case {
    std::array<float, 3> m;
    float meq, mmax;
  };
  const Case cases[] = {
      {{100, 0, -100}, 40.0f, 100.0f},     // opposite ends: Cm 0.4 is the floor
      {{100, 100, 100}, 100.0f, 100.0f},   // uniform: Cm 1.0
      {{100, 50, 0}, 60.0f, 100.0f},       // linear: Cm 0.6, no span load
      {{0, 100, 0}, 100.0f, 100.0f},       // span load only: limited to the maximum
      {{-100, -100, -100}, -100.0f, -100.0f},  // the sign of the maximum
      {{100, 150, 100}, 150.0f, 150.0f},   // same sign, span above: C + dM, the vertex
      {{100, -50, -100}, -50.0f, -100.0f}, // rho < 0, Mm opposite Me: dM 50 above |C| 40;
                                           // the vertex at end 2 gives the sign
      {{100, -100, 100}, -100.0f, -100.0f},  // opposite span moment, rho > 0: the vertex
  };
  for (const Case& k : cases) {
    float meq = 0.0f, mmax = 0.0f;
    checks::EQVMOM(k.m, meq, mmax);
    EXPECT_NEAR(meq, k.meq, 1e-4f) << k.m[0] << " " << k.m[1] << " " << k.m[2];
    EXPECT_NEAR(mmax, k.mmax, 1e-4f) << k.m[0] << " " << k.m[1] << " " << k.m[2];
  }
}

TEST(NpdWallBuckling, ShortAndLongTubes) {
  // r 0.5, t 0.025, l 1: Z = 2/0.0125 x 0.953939 = 76.3151; C0 =
  // pi^2 2.1E11/(12 x 0.91) x 0.025^2 = 1.18617E8.
  float fea = 0.0f, fem = 0.0f, feh = 0.0f;
  checks::CYLBUC(kNpdE, kNpdFy, 0.3f, 1.0f, 0.025f, 1.0f, fea, fem, feh);
  const double z = 76.315131, c0 = 9.8696044 * 2.1e11 / 10.92 * 0.000625;
  const double xa = 0.5 / std::sqrt(1.0 + 20.0 / 150.0) * 0.702 * z;
  const double xm = 0.5 / std::sqrt(1.0 + 20.0 / 300.0) * 0.702 * z;
  const double xh = 0.6 * 1.04 * std::sqrt(z) / 2.0;
  EXPECT_NEAR(fea, std::sqrt(1.0 + xa * xa) * c0, 1e-5 * fea);
  EXPECT_NEAR(fem, std::sqrt(1.0 + xm * xm) * c0, 1e-5 * fem);
  EXPECT_NEAR(feh, 2.0 * std::sqrt(1.0 + xh * xh) * c0, 1e-5 * feh);
  // l/r 40 above 2.25 sqrt(20): the long-tube hoop stress 0.25 E (t/r)^2.
  checks::CYLBUC(kNpdE, kNpdFy, 0.3f, 1.0f, 0.025f, 20.0f, fea, fem, feh);
  EXPECT_NEAR(feh, 0.25 * 2.1e11 * 0.0025, 1e-5 * feh);
}

// ---- tube stability -----------------------------------------------------------------------

TEST_F(NpdChecks, PipeStabilityColumnBucklingAndAmplification) {
  MemberRunContext& c = *ctx;
  // lambda-bar 0.759071, chi 0.818242, fk 2.90476E8, fEy 6.16118E8.
  Pipe(-1.0e8f);
  checks::SNPDPI(c);
  EXPECT_EQ(c.npos, 1);
  EXPECT_EQ(c.Nres(1), 19);
  Near(1, 0.374628f);
  Near(2, 0.323944f);
  Near(9, 0.050684f);
  Near(15, 0.0f);
  Near(3, -1.0e8f);
  Near(5, 2.90476e8f);
  Near(6, 6.16118e8f);
  Near(12, 6.16118e8f);
  Near(10, kNpdFy);
  Near(16, kNpdFy);  // thick wall: no shell buckling
  Near(17, 0.0f);
  EXPECT_EQ(c.Resv(7, 1), 1.0f);
  EXPECT_EQ(c.Resv(8, 1), 20.0f);
  EXPECT_EQ(c.Rtxt(18, 1).view(), strlib::Padded("   A    ", 16));
  EXPECT_EQ(c.Rtxt(19, 1).view(), strlib::Padded(" A      ", 16));
  EXPECT_EQ(c.Rtxt(17, 1).view().substr(0, 2), "**");
  EXPECT_EQ(Flag(), "");
  EXPECT_EQ(c.iworst, 1);
  EXPECT_NEAR(c.ufmax, 0.374628f, 2e-5f);
  EXPECT_EQ(c.Ipf(1, 17), 3);
  EXPECT_EQ(c.Ipf(2, 17), 4);
  EXPECT_EQ(c.Ipf(1, 19), 3);
  EXPECT_EQ(c.Ipf(2, 19), 8);

  // Curve C on both axes; "A0" and a blank count as C.
  for (const std::string_view curve : {"C", "A0", ""}) {
    Pipe(-1.0e8f, {}, {}, curve, curve);
    checks::SNPDPI(c);
    Near(1, 0.438953f);
    EXPECT_EQ(c.Rtxt(18, 1).view(), strlib::Padded("   C    ", 16)) << curve;
    EXPECT_EQ(c.Rtxt(19, 1).view(), strlib::Padded(" C      ", 16)) << curve;
  }
}

TEST_F(NpdChecks, PipeStabilityBendingTermAndManualMomentFactors) {
  MemberRunContext& c = *ctx;
  // Equal end moments about y: Meq 1E6, sigma_by = 1E6/W.
  Pipe(-1.0e8f, {1.0e6f, 1.0e6f, 1.0e6f});
  checks::SNPDPI(c);
  const float w = kvmpro.spro[Kvmpro::At(8, 2)];
  const float ay = 1.0f / (1.0f - 1.0e8f / 6.16118e8f);
  Near(4, 1.0e6f);
  Near(15, 1.15f * ay * (1.0e6f / w) / kNpdFy);
  Near(1, 0.374628f + 1.15f * ay * (1.0e6f / w) / kNpdFy);
  // MANUAL: Cmy times the maximum moment.
  c.Mtxt(7).assign("MANUAL");
  c.Mdat(8) = 0.5f;
  checks::SNPDPI(c);
  Near(4, 0.5e6f);
}

TEST_F(NpdChecks, PipeStabilityTensionEulerAndWall) {
  MemberRunContext& c = *ctx;
  // Tension without pressure: no stability check.
  Pipe(1.0e8f);
  checks::SNPDPI(c);
  EXPECT_EQ(Flag(), "Member under axial tensile stress - No stability check performed");
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.Ufpos(1), 0.0f);
  EXPECT_EQ(c.ufmax, 0.0f);

  // A compressed later phase replaces the tensile note with its row.
  Pipe(0.0f);
  stress::kvfsar.kcomp = 1;
  stress::kvfsar.phlist[0] = 0.0f;
  stress::kvfsar.phlist[1] = kNpdPi;
  for (int i = 0; i < 3; ++i) stress::kvfsar.pfrc2[static_cast<std::size_t>(12 * i)] = 1.0e8f;
  c.nphase = 2;
  checks::SNPDPI(c);
  EXPECT_EQ(c.Nres(1), 19);
  EXPECT_EQ(c.Iphase(1), 2);
  Near(1, 0.374628f);
  EXPECT_EQ(Flag(), "");
  c.nphase = 1;
  stress::kvfsar.kcomp = 0;

  // At the Euler stress: no values, -99.
  Pipe(-6.2e8f);
  checks::SNPDPI(c);
  EXPECT_EQ(Flag(), "**Fail** Euler buckling stress exceeded");
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  EXPECT_EQ(c.ufmax, -99.0f);

  // A thin wall under a pressure it cannot carry: no real solution.
  Pipe(-1.0e7f);
  for (int i = 1; i <= 3; ++i) NpdTube(i, 1.0f, 0.004f);
  for (std::size_t i = 0; i < 3; ++i) stress::kvwpre.hpres[i] = 1.0e7f;
  checks::SNPDPI(c);
  EXPECT_EQ(Flag(), "**Fail** Pipe wall thickness to small");
  EXPECT_EQ(c.Nres(1), 0);
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  const std::vector<std::string> want = {"Pipe wall thickness to small", "No results calculated for member MEMB0001"};
  EXPECT_EQ(checkMessages, want);
}

TEST_F(NpdChecks, PipeStabilityUnderPressure) {
  MemberRunContext& c = *ctx;
  // Tension with a pressure: the von Mises usage alone.  sigma_h =
  // -2E5 x 1/0.05 = -4E6; with the pressure at mid-length D/t 40 is
  // above 0.5 sqrt(E/Fy) = 12.16, so the wall's buckling reduces fcr.
  Pipe(1.0e8f);
  for (std::size_t i = 0; i < 3; ++i) stress::kvwpre.hpres[i] = 2.0e5f;
  checks::SNPDPI(c);
  ASSERT_EQ(c.Nres(1), 19);
  for (int j : {2, 5, 6, 9, 12, 15}) EXPECT_EQ(c.Resv(j, 1), 0.0f) << j;
  Near(17, -4.0e6f);
  const float sh = -4.0e6f, sc = 1.0e8f;
  const float fcr = c.Resv(16, 1);
  EXPECT_LE(fcr, kNpdFy);
  EXPECT_GT(fcr, 0.0f);
  // The shell factor is between 1 and 1.25.
  const float uvm = std::sqrt(sc * sc - sc * sh + sh * sh) / fcr;
  EXPECT_GE(c.Resv(1, 1), 1.15f * uvm * (1.0f - 1e-5f));
  EXPECT_LE(c.Resv(1, 1), 1.15f * 1.25f * uvm * (1.0f + 1e-5f));
  // The pressure is the largest over all positions, even at one end only.
  Pipe(1.0e8f);
  stress::kvwpre.hpres = {};
  stress::kvwpre.hpres[2] = 2.0e5f;
  checks::SNPDPI(c);
  Near(17, -4.0e6f);
}

// ---- stability of the other section types ----------------------------------------------------

// A box (no lateral buckling) of A 0.02, Iy 4E-4, Iz 2E-4, W 2E-3, 1E-3
// at three positions; Ky = Kz = 1, Ly = Lz = 10, curves B/B.
void NpdBox() {
  for (int i = 1; i <= 3; ++i) {
    const float pro[] = {0, 0.02f, 3.0e-4f, 4.0e-4f, 2.0e-4f, 0, 0, 2.0e-3f, 1.0e-3f, 0.01f, 0.01f};
    for (int k = 1; k <= 11; ++k) kvmpro.spro[Kvmpro::At(k, i)] = pro[k - 1];
  }
}

TEST_F(NpdChecks, GeneralStabilityOfABoxInCompression) {
  MemberRunContext& c = *ctx;
  NpdUnitPositions("GBOX", {{-5.0e7f, 0, 0, 0, 0, 0}, {-5.0e7f, 0, 0, 0, 0, 0}, {-5.0e7f, 0, 0, 0, 0, 0}});
  NpdBox();
  c.npos = 3;
  c.Mtxt(1).assign("B");
  c.Mtxt(2).assign("B");
  c.Mtxt(14).assign("GBOX");
  c.Mdat(4) = c.Mdat(5) = 1.0f;
  c.Mdat(6) = c.Mdat(7) = 10.0f;
  checks::SNPDGE(c);
  // iz = 0.1: lambda-bar z = 100 sqrt(355/210000)/pi = 1.30870, phi =
  // 1.54466, chi = 0.42210; iy = 0.141421: 0.92539, chi = 0.63062.
  const auto chi = [](double a, double l) {
    const double phi = (1.0 + a * (l - 0.2) + l * l) / (2.0 * l * l);
    return phi - std::sqrt(phi * phi - 1.0 / (l * l));
  };
  const double root = std::sqrt(3.55e8 / 2.1e11) / 3.1415927;
  const double chiy = chi(0.34, 10.0 / std::sqrt(0.02) * root), chiz = chi(0.34, 100.0 * root);
  const double fkz = chiz * 3.55e8;
  EXPECT_EQ(c.npos, 1);
  EXPECT_EQ(c.Nres(1), 20);
  Near(1, static_cast<float>(1.15 * 5.0e7 / fkz));  // the z sum governs: no moments
  Near(2, static_cast<float>(1.15 * 5.0e7 / fkz));
  Near(5, static_cast<float>(fkz));
  EXPECT_GT(chiy, chiz);
  Near(6, static_cast<float>(9.8696044 * 2.1e11 * 4.0e-4 / (100.0 * 1.15)));
  Near(13, static_cast<float>(9.8696044 * 2.1e11 * 2.0e-4 / (100.0 * 1.15)));
  EXPECT_EQ(c.Resv(12, 1), 0.0f);  // no lateral buckling for a box
  EXPECT_EQ(c.Rtxt(19, 1).view(), strlib::Padded("   B    ", 16));
  EXPECT_EQ(c.Rtxt(20, 1).view(), strlib::Padded("   B    ", 16));
  EXPECT_EQ(c.iworst, 1);
  EXPECT_EQ(c.Ipf(1, 12), 2);
  EXPECT_EQ(c.Ipf(2, 12), 5);
  EXPECT_EQ(c.Ipf(1, 20), 3);
  EXPECT_EQ(c.Ipf(2, 20), 8);

  // Tension: the tensile note, no values.
  stress::kvfsar.pfrc[6] = 5.0e7f;
  c.npos = 3;
  checks::SNPDGE(c);
  EXPECT_EQ(Flag(), "Member under axial tensile stress - No stability check performed");
  EXPECT_EQ(c.Nres(1), 0);

  // N at the design Euler load about z: -99 and no values.
  const float nez = static_cast<float>(9.8696044 * 2.1e11 * 2.0e-4 / (100.0 * 1.15));
  stress::kvfsar.pfrc[6] = -nez / 0.02f * 1.0001f;
  c.npos = 3;
  checks::SNPDGE(c);
  EXPECT_EQ(Flag(), "**Fail** Euler buckling stress exceeded");
  EXPECT_EQ(c.ufmax, -99.0f);
  EXPECT_EQ(c.Ufpos(1), -99.0f);
  EXPECT_EQ(c.Nres(1), 0);
}

// A rolled I (GIORHR) h 0.4, tw 0.01, flanges 0.2 x 0.02 (top) and BB x TB
// (bottom), with its properties; Lb 6, Cb 1.
void NpdIBeam(int npos, float bb, float tb) {
  const float h = 0.4f, tw = 0.01f, bt = 0.2f, tt = 0.02f;
  const float hw = h - tt - tb;
  const float a = bt * tt + hw * tw + bb * tb;
  const float zc = (bt * tt * (h - tt / 2) + hw * tw * (tb + hw / 2) + bb * tb * tb / 2) / a;
  const auto part = [](float b, float t, float z) { return b * t * t * t / 12 + b * t * z * z; };
  const float iy = part(bt, tt, h - tt / 2 - zc) + part(tw, hw, tb + hw / 2 - zc) + part(bb, tb, tb / 2 - zc);
  const float iz = tt * bt * bt * bt / 12 + hw * tw * tw * tw / 12 + tb * bb * bb * bb / 12;
  const float it = (bt * tt * tt * tt + hw * tw * tw * tw + bb * tb * tb * tb) / 3;
  for (int i = 1; i <= npos; ++i) {
    const float pro[] = {0, a, it, iy, iz, 0, 0, iy / (h - zc), 2 * iz / std::max(bt, bb), hw * tw, a - hw * tw};
    for (int k = 1; k <= 11; ++k) kvmpro.spro[Kvmpro::At(k, i)] = pro[k - 1];
    const float geo[] = {h, tw, bt, tt, bb, tb};
    for (int k = 1; k <= 6; ++k) kvmpro.sgeo[Kvmpro::At(k, i)] = geo[k - 1];
  }
}

TEST_F(NpdChecks, GeneralStabilityLateralAndTorsionalBuckling) {
  MemberRunContext& c = *ctx;
  const std::array<float, 6> f = {-2.0e7f, 0, 0, 0, 1.0e5f, 0};
  NpdUnitPositions("GIORHR", {f, f, f});
  NpdIBeam(3, 0.2f, 0.02f);
  c.npos = 3;
  c.Mtxt(1).assign("A");
  c.Mtxt(2).assign("B");
  c.Mtxt(3).assign("ROLLED");
  c.Mtxt(14).assign("GIORHR");
  c.Mdat(1) = 6.0f;
  c.Mdat(3) = 1.0f;
  c.Mdat(4) = c.Mdat(5) = 1.0f;
  c.Mdat(6) = c.Mdat(7) = 6.0f;
  c.npos = 3;
  checks::SNPDGE(c);
  ASSERT_EQ(c.Nres(1), 20);
  // Equal flanges: no flexural-torsional reduction, and sigma_v from
  // the doubly symmetric form (a = 0).
  const float sv = c.Resv(12, 1);
  EXPECT_GT(sv, 0.0f);
  EXPECT_LT(sv, kNpdFy);
  {
    const double e = 2.1e11, iz = kvmpro.spro[Kvmpro::At(5, 2)], git = e * kvmpro.spro[Kvmpro::At(3, 2)] / 2.6;
    const double hs = 0.38, i1 = 0.2 * 0.2 * 0.2 * 0.02 / 12.0, iw = hs * hs * i1 * i1 / iz;
    const double kappa = 3.1415927 / 6.0;
    const double b = std::sqrt(1.0 + kappa * kappa * e * iw / git);
    const double sige = kappa * std::sqrt(e * iz * git) * b / kvmpro.spro[Kvmpro::At(8, 2)];
    const double l2 = 3.55e8 / sige;
    EXPECT_NEAR(sv, 3.55e8 / std::sqrt(1.0 + l2 * l2), 1e-4 * sv);
  }
  EXPECT_EQ(c.Resv(17, 1), 6.0f);
  EXPECT_EQ(c.Resv(18, 1), 1.0f);
  Near(4, 1.0e5f);
  const float symmetric = c.Resv(5, 1);

  // Welded: the other resistance form, a smaller sigma_v.
  c.Mtxt(3).assign("WELDED");
  c.npos = 3;
  checks::SNPDGE(c);
  EXPECT_LT(c.Resv(12, 1), sv);

  c.Mtxt(3).assign("ROLLED");
  EXPECT_GT(symmetric, 0.0f);
  // A smaller bottom flange as GUSYI: no torsional reduction and no
  // lateral buckling; as GIORHR the flexural-torsional reduction lowers
  // fkz.
  NpdIBeam(3, 0.1f, 0.02f);
  c.Mtxt(14).assign("GUSYI");
  c.npos = 3;
  checks::SNPDGE(c);
  EXPECT_EQ(c.Resv(12, 1), 0.0f);
  const float flexural = c.Resv(5, 1);
  c.Mtxt(14).assign("GIORHR");
  c.npos = 3;
  checks::SNPDGE(c);
  EXPECT_LT(c.Resv(5, 1), flexural);

  // Cb below 1E-5 switches lateral buckling off.
  c.Mdat(3) = 0.0f;
  c.npos = 3;
  checks::SNPDGE(c);
  EXPECT_EQ(c.Resv(12, 1), 0.0f);

  // In tension, a bending stress beyond the axial tension: a lateral
  // buckling row with no axial term.
  c.Mdat(3) = 1.0f;
  NpdIBeam(3, 0.2f, 0.02f);
  const std::array<float, 6> t = {1.0e6f, 0, 0, 0, 1.0e5f, 0};
  NpdUnitPositions("GIORHR", {t, t, t});
  c.npos = 3;
  checks::SNPDGE(c);
  ASSERT_EQ(c.Nres(1), 20);
  EXPECT_EQ(c.Resv(2, 1), 0.0f);
  const float wy = kvmpro.spro[Kvmpro::At(8, 2)];
  Near(9, (1.0e5f / wy - 1.0e6f) * 1.15f / c.Resv(12, 1));
  // ... and with the tension above the bending stress, the tensile note.
  const std::array<float, 6> big = {1.0e9f, 0, 0, 0, 1.0e5f, 0};
  NpdUnitPositions("GIORHR", {big, big, big});
  c.npos = 3;
  checks::SNPDGE(c);
  EXPECT_EQ(Flag(), "Member under axial tensile stress - No stability check performed");

  // A member of one position: the leaves read that position, not stale
  // data of a second one.
  NpdUnitPositions("GIORHR", {f});
  for (int k = 1; k <= 20; ++k) kvmpro.spro[Kvmpro::At(k, 2)] = 0.0f;
  c.npos = 1;
  checks::SNPDGE(c);
  ASSERT_EQ(c.Nres(1), 20);
  EXPECT_TRUE(std::isfinite(c.Resv(1, 1)));
  EXPECT_NEAR(c.Resv(12, 1), sv, 1e-4f * sv);
}

// ---- through the member check run ------------------------------------------------------

// The fixture's tube (mm, N) with Ky = Kz = 1, Ly = Lz = 60 r, curves A.
class NpdRun : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    const float l = static_cast<float>(60.0 * 344.82808);
    Buckling(mem, {2000, 10000, 1, 1, 1, l, l, 0, 0, 0, 0}, {"A", "A"});
  }
  std::vector<std::int32_t> Run(std::string_view type, std::string_view run) {
    Settings(type, "NPD-NS3472");
    setlb::DACHTC("RUN NAME", run);
    runs::RUNCCK();
    last = Lines();
    const std::int32_t irun = dbx::FindByName(dbx::Resolve("RUN.NAM"), run);
    return irun > 0 ? dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun) : std::vector<std::int32_t>{};
  }
  std::vector<std::string> last;
};

TEST_F(NpdRun, YieldRowsPerPositionAndOneStabilityRowForTheMember) {
  struct Case {
    std::string_view type, run;
    std::size_t npos;
    std::int32_t slots;
  };
  for (const Case k : {Case{"YIELD", "RUN00001", 3, 11}, Case{"STABILITY", "RUN00002", 1, 19}}) {
    SCOPED_TRACE(k.type);
    const auto rows = Run(k.type, k.run);
    EXPECT_FALSE(Has(last, "not in this build")) << ::testing::PrintToString(last);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.POS"), rows[0]), static_cast<std::int32_t>(k.npos));
    const std::vector<std::int32_t> idx = ValueCounts(rows[0]);
    EXPECT_EQ(idx, std::vector<std::int32_t>(k.npos, k.slots));
    EXPECT_EQ(dbx::GetReals(dbx::Resolve("CHK.UFA"), rows[0], 300).size(), k.npos);
    const float usf = dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]);
    EXPECT_GT(usf, 0.0f);
    EXPECT_LT(usf, 2.0f);
  }
  // At the Euler stress (fEy = pi^2 E/60^2 = 575.7): the row's usage is
  // -99 and its one position carries the flag.
  std::array<float, 6> f = kTubeForces;
  f[0] = -600.0f * 76576.32f;
  const std::int32_t euler = StoredCase("LCASE002", 3, 0);
  Forces(3, 1, f);
  Select({mem}, {euler});
  const auto rows = Run("STABILITY", "RUN00003");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]), -99.0f);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.POS"), rows[0]), 1);
  EXPECT_EQ(dbx::GetReals(dbx::Resolve("CHK.UFA"), rows[0], 300), std::vector<float>{-99.0f});
}

// ---- cone -------------------------------------------------------------------------------------

// The check of one junction with the settings of a database open.
class NpdCone : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    NpdResetAreas();
    for (auto& t : c.rtxt) t.assign("**");
    c.npos = 2;
    c.nphase = 1;
    c.Mdat(15) = 1.15f;
    setlb::DACHRC("CONE FAB TOLER", 0.005f);
  }
  void TearDown() override {
    notika::MsgSetOutput(nullptr);
    CheckRun::TearDown();
  }
  // Both positions tube D, T under axial stress SA and bending FBY.
  void Load(float sa, float fby = 0.0f) {
    const std::array<float, 6> f = {sa, 0, 0, 0, fby, 0};
    NpdUnitPositions("GPIPE", {f, f});
    for (int i = 1; i <= 2; ++i) NpdTube(i, 1.0f, 0.025f);
  }
  void Near(int j, int i, float want) {
    EXPECT_NEAR(c.Resv(j, i), want, 2e-5f * std::max(1.0f, std::fabs(want))) << "slot " << j << " position " << i;
  }
  MemberRunContext c;
};

TEST_F(NpdCone, PressureHoopStressOnBothSides) {
  Load(0.0f);
  stress::kvwpre.hpres[0] = 1.0e6f;
  const checks::ConeJunction j{0.0f, "CYL     ", "C1_A    ", 1.0f, 1.0f};
  checks::CNPDPI(c, j);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(c.Nres(i), 16) << i;
    Near(1, i, 0.138068f);
    Near(4, i, 1.25f);
    Near(12, i, -2.0e7f);
    Near(16, i, -1.40968e7f);
    Near(7, i, 0.138068f);
    Near(13, i, 0.138068f);
    Near(6, i, 0.0f);
    Near(15, i, 0.0f);
    Near(8, i, 1.0f);
    Near(14, i, 0.0f);
    EXPECT_EQ(std::string(c.Pmsg(i).trimmed()), "") << i;
  }
  EXPECT_EQ(c.iworst, 1);  // equal usages: the first position
  EXPECT_NEAR(c.ufmax, 0.138068f, 2e-6f);
  EXPECT_EQ(c.Ipf(1, 16), 3);
  EXPECT_EQ(c.Ipf(2, 16), 6);
  // Without pressure and stresses every usage is 0, and the rows are kept.
  stress::kvwpre.hpres[0] = 0.0f;
  checks::CNPDPI(c, j);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(c.Nres(i), 16);
    EXPECT_EQ(c.Resv(1, i), 0.0f);
  }
}

TEST_F(NpdCone, SidesBendingSignsAndAnUnusedSide) {
  // Neither section a cone section: both sides are cylinders, slot 7
  // keeps 0 and slot 13 the maximum.
  Load(-1.0e8f, 5.0e7f);
  const checks::ConeJunction cyl{0.2f, "CYL1    ", "CYL2    ", 1.0f, 0.8f};
  checks::CNPDPI(c, cyl);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(c.Resv(7, i), 0.0f);
    EXPECT_GT(c.Resv(13, i), 0.0f);
    Near(14, i, 0.2f * 180.0f / kNpdPi);
  }
  // sigma_a + sigma_b: the sign of sigma_b that gives the larger usage is
  // kept, here -5E7 with the compression (|-1.5E8| > |-5E7|).
  Near(11, 1, -5.0e7f);
  const float ta = std::tan(0.2f);
  Near(6, 1, 0.6f * 0.025f * std::sqrt(0.05f) / (0.025f * 0.025f) * (-1.5e8f) * ta);

  // A cone section at position 2: that side's maximum goes to slot 7,
  // the cylinder's to slot 13, both on both rows.
  const checks::ConeJunction coneAt2{0.2f, "CYL1    ", "C2_B    ", 1.0f, 0.8f};
  checks::CNPDPI(c, coneAt2);
  EXPECT_GT(c.Resv(7, 1), 0.0f);
  EXPECT_EQ(c.Resv(7, 1), c.Resv(7, 2));
  EXPECT_EQ(c.Resv(13, 1), c.Resv(13, 2));
  EXPECT_EQ(c.Resv(7, 2), c.Resv(1, 2));
  EXPECT_EQ(c.Resv(13, 1), c.Resv(1, 1));
}

TEST_F(NpdCone, ARingBeyondItsBucklingStressFailsWithAFiniteUsage) {
  // A hoop stress above the ring's buckling stress: the out-of-roundness
  // bending has no finite value; the usage is the largest float.
  Load(0.0f);
  stress::kvwpre.hpres[0] = 1.0e7f;  // sigma_h 2E8 above fE 1.31727E8
  const checks::ConeJunction j{0.0f, "CYL     ", "C1_A    ", 1.0f, 1.0f};
  checks::CNPDPI(c, j);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(c.Resv(1, i), std::numeric_limits<float>::max()) << i;
    EXPECT_EQ(std::string(c.Pmsg(i).trimmed()), "**Fail**");
  }
  EXPECT_EQ(c.ufmax, std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace chktest
