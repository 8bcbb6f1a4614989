// The punching-shear checks of one brace end worked by hand on a YT joint
// (brace d 0.5, t 0.0125, chord D 1.0, T 0.025, both Fy 3.55E8, the brace
// at 90 degrees, no chord forces, one phase, N -1.0E6), the result rows
// they are stored in, and the gap of a K joint recomputed from the joint
// geometry with its message.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/checks/punching.h"
#include "kolvanter/src/runs/punch.h"
#include "startup/msg/notika.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

constexpr float kPunchPi = 3.1415927f;
constexpr std::int32_t kPunchBrace = 11, kPunchChord = 21;
// "LRFD RES FACTORS" as the program installs them.
constexpr std::array<float, 23> kPunchLrfd = {0.95f, 0.85f, 0.95f, 0.95f, 0.8f, 0.9f, 0.85f, 0.9f,
                                              0.9f,  0.95f, 0.54f, 0.95f, 0.95f, 0.95f, 0.95f, 0.9f,
                                              0.95f, 0.95f, 0.95f, 0.9f, 0.95f, 0.95f, 0.95f};

runs::PunchCall PunchYtCall() {
  runs::PunchCall c;
  c.brace[0] = 0.5f;
  c.brace[1] = 0.0125f;
  c.brace[2] = 3.55e8f;
  c.brace[6] = 1.15f;
  c.brace[9] = 0.0125f;
  c.brace[10] = 3.55e8f;
  c.chord[0] = 1.0f;
  c.chord[1] = 0.025f;
  c.chord[2] = 3.55e8f;
  c.chord[4] = 0.0766f;
  c.chord[5] = 0.0182f;
  c.chord[9] = 0.025f;
  c.chord[10] = 3.55e8f;
  c.chordMember = kPunchChord;
  c.braceMember = kPunchBrace;
  c.nbr = 2;
  c.braces[0] = kPunchBrace;
  c.braces[1] = kPunchChord;
  c.codes[0] = 1;
  c.theta[0] = kPunchPi / 2.0f;
  c.jdf.assign("MANUAL");
  c.ntyp = 1;
  c.types[0].assign("YT");
  c.shares[0] = 100.0f;
  c.resfac = kPunchLrfd;
  c.joint.assign("JOINT001");
  return c;
}

// The brace's end force (N, M_ip, M_op) and an unloaded chord.
void PunchStoreForces(float n, float mip, float mop) {
  checks::KvjntfResetForTest();
  auto& f = checks::kvjntf;
  f.nphase = 1;
  f.kind = 0;
  f.members = {kPunchBrace, kPunchChord};
  f.stat = {{n, 0, 0, 0, mip, mop}, {}};
  f.dyn1 = f.dyn2 = {{}, {}};
}

class PunchCheck : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    checks::KvjntfResetForTest();
  }
  void TearDown() override {
    checks::KvjntfResetForTest();
    CheckRun::TearDown();
  }
};

std::string_view PunchFlagOf(const runs::PunchCall& c) { return c.msg.view().substr(0, 8); }

// A 1-based result value of a check and its number worked by hand.
struct PunchValue {
  int value;
  float v;
};
void PunchExpectValues(const runs::PunchCall& c, const std::vector<PunchValue>& values) {
  for (const PunchValue& e : values) {
    const float got = c.res[static_cast<std::size_t>(e.value - 1)];
    EXPECT_NEAR(got, e.v, std::abs(e.v) * 5e-6f + 3e-6f) << "value " << e.value;
  }
}

TEST_F(PunchCheck, ApiAndNpdChecksWorkedByHand) {
  struct Case {
    const char* what;
    void (*check)(runs::PunchCall&);
    float mip, mop;
    std::int32_t nres;
    float uf;
    std::vector<PunchValue> values;
  };
  // P = 12.9 Fy T^2 / 1.7; U1 = 20 * 0.5 / (11 + 3).
  const Case cases[] = {
      {"WSD axial", checks::PAAWPI, 0.0f, 0.0f, 24, 0.593951f,
       {{1, 0.714286f}, {2, -1.0e6f}, {9, 0.0f}, {10, 1.68364e6f}, {11, 6.73456e5f}, {12, 3.60221e5f},
        {13, 90.0f}, {14, 12.9f}, {15, 1.0f}, {16, 1.0f}, {17, 0.593951f}, {18, 1.0f}, {24, 0.5f}}},
      {"WSD with moments", checks::PAAWPI, 2.0e5f, 1.0e5f, 24, 0.860469f,
       {{9, 0.165261f}, {17, 0.860469f}}},
      {"LRFD with moments", checks::PAALPI, 2.0e5f, 1.0e5f, 21, 0.413993f,
       {{9, 0.413993f}, {10, 2.86219e6f}, {17, 1.0f}, {21, 0.5f}}},
      {"NPD axial", checks::PNPDPI, 0.0f, 0.0f, 20, 0.431925f,
       {{1, 0.431925f}, {6, 12.0f}, {9, 2.6625e6f}, {13, 11.1803f}, {18, 5.37815f}, {20, 0.5f}}},
      {"NPD with moments", checks::PNPDPI, 2.0e5f, 1.0e5f, 20, 0.654573f, {{1, 0.654573f}}},
      {"NORSOK with moments", checks::PNSOPI, 2.0e5f, 1.0e5f, 24, 0.719872f,
       {{1, 0.719872f}, {6, 11.4f}, {8, 0.0f}, {9, 0.454658f}, {10, 2.19946e6f}, {11, 9.70684e5f},
        {12, 4.48910e5f}, {16, 1.0f}, {17, 0.265214f}, {18, 1.0f}, {19, 3.55e8f}, {20, 1.15f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PunchStoreForces(-1.0e6f, k.mip, k.mop);
    runs::PunchCall c = PunchYtCall();
    k.check(c);
    EXPECT_EQ(c.nres, k.nres);
    EXPECT_NEAR(c.uf, k.uf, k.uf * 5e-6f);
    EXPECT_EQ(PunchFlagOf(c), "        ");
    EXPECT_EQ(c.iphase, 1);
    PunchExpectValues(c, k.values);
  }
}

// The punching checks at a general angle: the brace at 47 degrees to the
// chord, its axes turned 23 degrees into the brace plane, end forces N
// -1.0E6, M_y 2.0E5, M_z -1.5E5, and a chord whose ultimate strength sets
// the strength F_y' = min(F_y, 2 F_u / 3): F_u 4.5E8 gives 3.0E8 (below
// F_y 3.55E8), F_u 6.0E8 gives 4.0E8, so F_y 3.55E8 stays.  By hand:
//   sin 47 = 0.731354; M_ip = M_y cos 23 + M_z sin 23 = 125491.3,
//   M_op = -M_y sin 23 + M_z cos 23 = -216222.0;
//   U1 = F_yb gamma tau sin 47 / (F_y' (11 + 1.5 / beta)) = 2.596306E9 /
//   (14 F_y');
//   Qu 12.9 (axial, in-plane), 6.9 (out-of-plane), Qf 1 (no chord load);
//   WSD: P = 12.9 F_y' T^2 / (1.7 sin 47), M_ip,a = 12.9 F_y' 0.8 d T^2 /
//   (1.7 sin 47), M_op,a = 6.9 F_y' 0.8 d T^2 / (1.7 sin 47),
//   U2 = (M_ip/M_ip,a)^2 + (M_op/M_op,a)^2,
//   U3 = |N|/P + 2/pi asin(sqrt(U2));
//   LRFD: the same capacities without 1.7, phi 0.95 on each,
//   r = |N| / (0.95 P), U = 1 - cos(pi r / 2) + sqrt((M_ip / 0.95
//   M_ip,a)^2 + (M_op / 0.95 M_op,a)^2).
// F_y' 3.0E8: U1 0.618168; WSD P 1.945425E6, M_ip,a 778170.2, M_op,a
// 416230.6, U2 0.295862, U3 0.880156; LRFD P 3.307223E6, M_ip,a
// 1.322889E6, M_op,a 707592.0, r 0.318283, U 0.459197.
// F_y' 3.55E8: U1 0.522396; WSD P 2.302087E6, M_ip,a 920834.7, M_op,a
// 492539.5, U2 0.211288, U3 0.738447; LRFD P 3.913548E6, M_ip,a
// 1.565419E6, M_op,a 837317.2, U 0.372553.
// NPD-NS3472 takes F_y itself whatever F_u: Qu 12, 5 beta sqrt(gamma) =
// 11.18034 and 3.2 / (1 - 0.81 beta) = 5.378151, N_k = 12 F_y T^2 / sin 47
// = 3.640509E6, M_ip,k = 11.18034 F_y d T^2 / sin 47 = 1.695922E6, M_op,k
// = 5.378151 F_y d T^2 / sin 47 = 815800.4, U = 1.15 (|N|/N_k +
// (M_ip/M_ip,k)^2 + |M_op/M_op,k|) = 0.626986.
// The forces and the call of that joint with the chord's F_u.
runs::PunchCall PunchGeneralCall(float fu) {
  PunchStoreForces(-1.0e6f, 2.0e5f, -1.5e5f);
  runs::PunchCall c = PunchYtCall();
  c.chord[7] = fu;
  c.theta[0] = 47.0f * kPunchPi / 180.0f;
  c.phi[0] = 23.0f * kPunchPi / 180.0f;
  return c;
}

TEST_F(PunchCheck, ChecksAtAGeneralAngleWithTheChordStrength) {
  struct Case {
    const char* what;
    void (*check)(runs::PunchCall&);
    float fu, uf;
    std::vector<PunchValue> values;
  };
  const Case cases[] = {
      {"WSD, 2 Fu/3 below Fy", checks::PAAWPI, 4.5e8f, 0.880156f,
       {{1, 0.618168f}, {2, -1.0e6f}, {3, 125491.3f}, {4, -216222.0f}, {5, 23.0f}, {6, 12.9f}, {7, 1.0f},
        {9, 0.295862f}, {10, 1.945425e6f}, {11, 778170.2f}, {12, 416230.6f}, {13, 47.0f}, {17, 0.880156f}}},
      {"WSD, 2 Fu/3 above Fy", checks::PAAWPI, 6.0e8f, 0.738447f,
       {{1, 0.522396f}, {9, 0.211288f}, {10, 2.302087e6f}, {11, 920834.7f}, {12, 492539.5f}, {17, 0.738447f}}},
      {"LRFD, 2 Fu/3 below Fy", checks::PAALPI, 4.5e8f, 0.459197f,
       {{1, 0.618168f}, {9, 0.459197f}, {10, 3.307223e6f}, {11, 1.322889e6f}, {12, 707592.0f}}},
      {"LRFD, 2 Fu/3 above Fy", checks::PAALPI, 6.0e8f, 0.372553f,
       {{9, 0.372553f}, {10, 3.913548e6f}, {11, 1.565419e6f}, {12, 837317.2f}}},
      {"NPD, Fu not used", checks::PNPDPI, 4.5e8f, 0.626986f,
       {{1, 0.626986f}, {3, 125491.3f}, {4, -216222.0f}, {9, 3.640509e6f}, {10, 1.695922e6f}, {11, 815800.4f},
        {12, 47.0f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    runs::PunchCall c = PunchGeneralCall(k.fu);
    k.check(c);
    EXPECT_NEAR(c.uf, k.uf, k.uf * 5e-6f);
    EXPECT_EQ(PunchFlagOf(c), "        ");
    PunchExpectValues(c, k.values);
  }
}

TEST_F(PunchCheck, PrintPositionsOfTheResultRows) {
  PunchStoreForces(-1.0e6f, 0.0f, 0.0f);
  struct Case {
    void (*check)(runs::PunchCall&);
    std::vector<std::array<int, 3>> at;  // value, row, column
  };
  const Case cases[] = {
      {checks::PAAWPI, {{1, 1, 1}, {8, 1, 8}, {9, 2, 1}, {17, 3, 1}, {24, 3, 8}}},
      {checks::PAALPI, {{16, 2, 8}, {17, 3, 4}, {21, 3, 8}}},
      {checks::PNPDPI, {{8, 1, 8}, {9, 2, 2}, {15, 2, 8}, {16, 3, 4}, {20, 3, 8}}},
      {checks::PNSOPI, {{9, 2, 1}, {17, 3, 1}, {24, 3, 8}}},
  };
  for (const Case& k : cases) {
    runs::PunchCall c = PunchYtCall();
    k.check(c);
    for (const auto& [v, row, col] : k.at) {
      const std::size_t i = static_cast<std::size_t>(v - 1);
      EXPECT_EQ(c.ipf[2 * i], row) << v;
      EXPECT_EQ(c.ipf[2 * i + 1], col) << v;
    }
  }
}

TEST_F(PunchCheck, FlagsOfFailureAndGeometry) {
  // Twice the axial force fails the allowable-stress check; a thick brace
  // (tau 1.5, U1 2.14) fails the geometry ratio, which counts in the usage
  // only with "GEOMETRY VALIDITY" 1.
  PunchStoreForces(-2.0e6f, 0.0f, 0.0f);
  runs::PunchCall c = PunchYtCall();
  checks::PAAWPI(c);
  EXPECT_EQ(PunchFlagOf(c), "**Fail**");
  EXPECT_NEAR(c.uf, 1.187902f, 5e-6f);

  PunchStoreForces(-1.0e6f, 0.0f, 0.0f);
  for (const std::int32_t validity : {0, 1}) {
    setlb::DACHIC("GEOMETRY VALIDITY", validity);
    c = PunchYtCall();
    c.brace[9] = 0.0375f;
    checks::PAAWPI(c);
    EXPECT_EQ(PunchFlagOf(c), "*G-Fail*");
    EXPECT_NEAR(c.res[0], 2.142857f, 5e-6f);
    EXPECT_NEAR(c.uf, validity == 1 ? 2.142857f : 0.593951f, 5e-6f) << validity;
  }
}

TEST_F(PunchCheck, ApiOverlapAgainstWeldAndChordContact) {
  // An overlap with l_1 0.1 of L 1.5708, t_w 0.01, l_2 0.05: W = P l_1/L +
  // 0.8 Fy t_w l_2 (WSD) or 0.95 P_n l_1/L + 2 * 0.54 Fy t_w l_2 (LRFD),
  // U2 = |N| / W.  A footprint circumference of 0 leaves the weld alone
  // instead of an infinite capacity that would pass any load.
  struct Case {
    void (*check)(runs::PunchCall&);
    float len, u2;
  };
  const Case cases[] = {{checks::PAAWPI, 1.5708f, 4.013105f}, {checks::PAALPI, 1.5708f, 2.741217f},
                        {checks::PAAWPI, 0.0f, 7.042254f}, {checks::PAALPI, 0.0f, 5.216484f}};
  for (const Case& k : cases) {
    PunchStoreForces(-1.0e6f, 2.0e5f, 1.0e5f);
    runs::PunchCall c = PunchYtCall();
    c.gap = {0.05f, 0.01f, 0.1f, k.len, 0.05f};
    k.check(c);
    EXPECT_NEAR(c.res[8], k.u2, k.u2 * 5e-6f) << k.len;
    EXPECT_NEAR(c.uf, k.u2, k.u2 * 5e-6f) << k.len;
    EXPECT_EQ(PunchFlagOf(c), "**Fail**");
    // The overlap is checked with a negative gap.
    EXPECT_NEAR(c.res[c.nres == 24 ? 20 : 17], -0.05f, 1e-7f);
  }
}

// The overlap of the general-angle joint above (47 degrees, F_y' 3.0E8
// for the API checks): l_1 0.1 of L 1.5708, t_w 0.01, l_2 0.05, U =
// sin 47 |N| / W with
//   WSD  W = P sin 47 l_1/L + 0.8 F_y' t_w l_2 = 1.945425E6 * 0.731354 *
//        0.0636618 + 1.2E5 = 210577.7, U 3.473083;
//   LRFD W = 0.95 P sin 47 l_1/L + 2 * 0.54 F_y' t_w l_2 = 308282.9,
//        U 2.372346 (P 3.307223E6);
//   NPD  W = N_k / 1.15 sin 47 l_1/L + 2 F_y t_w l_2 / (1.15 sqrt 3) =
//        325616.5, U 2.246059 (N_k 3.640509E6).
TEST_F(PunchCheck, OverlapAtAGeneralAngle) {
  struct Case {
    void (*check)(runs::PunchCall&);
    int value;  // 1-based result value of the usage
    float u;
  };
  const Case cases[] = {{checks::PAAWPI, 9, 3.473083f}, {checks::PAALPI, 9, 2.372346f}, {checks::PNPDPI, 1, 2.246059f}};
  for (const Case& k : cases) {
    runs::PunchCall c = PunchGeneralCall(4.5e8f);
    c.gap = {0.05f, 0.01f, 0.1f, 1.5708f, 0.05f};
    k.check(c);
    EXPECT_NEAR(c.res[static_cast<std::size_t>(k.value - 1)], k.u, k.u * 5e-6f) << k.value;
    EXPECT_NEAR(c.uf, k.u, k.u * 5e-6f) << k.value;
    EXPECT_EQ(PunchFlagOf(c), "**Fail**");
  }
}

TEST_F(PunchCheck, ChordStressAndCanOfTheApiCapacity) {
  // Chord side A: N_c 1.532E6 over A 0.0766 gives 2.0E7 in tension with no
  // bending, so the chord counts as unloaded (A 0, Qf 1); in compression
  // f = 2.0E7 gives A = 2.0E7 / (0.6 Fy) = 0.0938967 and
  // Qf_ax = 1 - 0.030 * 20 * A^2 = 0.994710.
  struct Case {
    float nc, k;
    float qfax;
  };
  // Under the earthquake factor 1.7, A = min(2 f, Fym) / (1.7 Fy) = 0.0662801.
  const Case cases[] = {{1.532e6f, 1.0f, 1.0f}, {-1.532e6f, 1.0f, 0.994710f}, {-1.532e6f, 1.7f, 0.997364f}};
  for (const Case& k : cases) {
    PunchStoreForces(-1.0e6f, 0.0f, 0.0f);
    checks::kvjntf.stat[1][0] = k.nc;
    runs::PunchCall c = PunchYtCall();
    c.faclim = k.k;
    checks::PAAWPI(c);
    EXPECT_NEAR(c.res[6], k.qfax, 2e-6f) << k.nc << " " << k.k;
  }
  // An X joint on a can of 1.25 D with beta 0.5 takes the axial capacity
  // half-way between the nominal chord (T_n 0.02) and the can: X QuC 9.9,
  // P = 9.9 Fy (0.02^2 + 0.025^2) / 2 / 1.7.
  PunchStoreForces(-1.0e6f, 0.0f, 0.0f);
  runs::PunchCall c = PunchYtCall();
  c.types[0].assign("X");
  c.chord[3] = 1.25f;
  c.chord[9] = 0.02f;
  checks::PAAWPI(c);
  EXPECT_NEAR(c.res[9], 1.059518e6f, 6.0f);
}

TEST_F(PunchCheck, NorsokValidityRanges) {
  // gamma 60 (T = 1/120) is out of range; the usage is the penalty only
  // with "GEOMETRY VALIDITY" 1, and the phase is still chosen by U.  The
  // switch changed between two calls is seen at the second, either way.
  PunchStoreForces(-1.0e6f, 0.0f, 0.0f);
  for (const std::int32_t validity : {0, 1, 0, 1}) {
    setlb::DACHIC("GEOMETRY VALIDITY", validity);
    runs::PunchCall c = PunchYtCall();
    c.chord[1] = 1.0f / 120.0f;
    checks::PNSOPI(c);
    EXPECT_EQ(PunchFlagOf(c), "**Gam>50");
    if (validity == 1) {
      EXPECT_EQ(c.uf, 996.0f);
      EXPECT_EQ(c.res[0], 996.0f);
    } else {
      EXPECT_LT(c.uf, 10.0f);
    }
  }
  // Two ranges failed (beta 0.1, theta 20 degrees): the first one in order.
  setlb::DACHIC("GEOMETRY VALIDITY", 1);
  runs::PunchCall c = PunchYtCall();
  c.brace[0] = 0.1f;
  c.theta[0] = 20.0f / 57.295776f;
  checks::PNSOPI(c);
  EXPECT_EQ(PunchFlagOf(c), "**Bta<.2");
  EXPECT_EQ(c.uf, 999.0f);
}

TEST_F(PunchCheck, NorsokChordCanFactor) {
  // A free can e 0.5 beyond the footprint with the thickness ratio 0.8:
  // L' = 2e + d = 1.5, r = L'/2.5 = 0.6, c_f = 0.6 + 0.4 * 0.64 = 0.856, so
  // N_Rd = 0.856 * 2.19946E6 and u_a = 0.531141.  Without a can (and no
  // overlap) c_f is 1 and e is reported as 0.
  struct Case {
    float can, ratio, e, cf, ua;
  };
  const Case cases[] = {{0.5f, 0.8f, 0.5f, 0.856f, 0.531141f}, {0.0005f, 0.8f, 0.0f, 1.0f, 0.454658f}};
  for (const Case& k : cases) {
    PunchStoreForces(-1.0e6f, 0.0f, 0.0f);
    runs::PunchCall c = PunchYtCall();
    c.canLength = k.can;
    c.canRatio = k.ratio;
    checks::PNSOPI(c);
    EXPECT_NEAR(c.res[7], k.e, 1e-7f) << k.can;
    EXPECT_NEAR(c.res[15], k.cf, 1e-6f) << k.can;
    EXPECT_NEAR(c.res[8], k.ua, 3e-6f) << k.can;
  }
}

TEST_F(PunchCheck, NorsokOverlapChecks) {
  // The other brace of the overlap, OVERLAP1: d 0.5, t 0.0125, Fy 3.55E8,
  // at 45 degrees to the chord on the side of the brace under check (90
  // degrees), in compression with N_j -0.5E6; the brace overlaps with
  // l_1 0.1 and a stored gap of 0.05, checked as -0.05.
  Material("  MAT355", 3.55e8f);
  Tube("   TUBEO", 0.5f, 0.0125f);
  const std::int32_t other = Member("OVERLAP1", j1, j2, {{31, 10.0f, "   TUBEO", "  MAT355"}});
  const auto call = [&](float g7, bool partner) {
    checks::KvjntfResetForTest();
    auto& f = checks::kvjntf;
    f.nphase = 1;
    f.members = {kPunchBrace, other, kPunchChord};
    f.stat = {{-1.0e6f, 0, 0, 0, 0, 0}, {-0.5e6f, 0, 0, 0, 0, 0}, {}};
    f.dyn1 = f.dyn2 = {{}, {}, {}};
    runs::PunchCall c = PunchYtCall();
    c.nbr = 3;
    c.braces[1] = other;
    c.braces[2] = kPunchChord;
    c.codes[1] = partner ? 2 : 0;
    c.theta[1] = kPunchPi / 4.0f;
    c.gap = {0.05f, 0.01f, 0.1f, 1.5708f, 0.05f, 1.0f, g7};
    checks::PNSOPI(c);
    return c;
  };
  // Without a near brace the overlap is checked as a plain brace (c_f 1
  // from the brace footprint alone).
  runs::PunchCall c = call(0.5f, false);
  EXPECT_EQ(PunchFlagOf(c), "        ");
  EXPECT_NEAR(c.uf, 0.454658f, 3e-6f);
  EXPECT_NEAR(c.res[20], -0.05f, 1e-7f);

  // The brace is the through brace: OVLGEO gives the overlapped part of
  // the other brace's perimeter, l_j = 1.571223 of P_j = 1.896119, so
  // N_ov = N_j cos 45 (P_j - l_j)/P_j = -60580.66 and the combined load
  // -1.0605807E6 governs with 0.482201; the shear of the overlap is 0.101.
  c = call(1.0f, true);
  EXPECT_EQ(PunchFlagOf(c), "Othr com");
  EXPECT_NEAR(c.uf, 0.482201f, 3e-6f);
  EXPECT_NEAR(c.res[1], -1.0605807e6f, 2.0f);
  // The brace overlaps the other one, checked with it as the chord:
  // beta' = 1, gamma' = 20, Qu' = 20.9 Q_beta(1)^0.5 = 28.01229, Qf' =
  // 1 - 0.030 * 25 (N_j/A_j/F_y)^2 with A_j 0.01914408, S' = sin 45:
  // u = 0.525475, beta reported 1.0 and A2 = 0.1353176.
  c = call(0.5f, true);
  EXPECT_EQ(PunchFlagOf(c), "Oove Yot");
  EXPECT_NEAR(c.uf, 0.525475f, 1e-5f);
  EXPECT_NEAR(c.res[23], 1.0f, 1e-6f);
  EXPECT_NEAR(c.res[4], 0.1353176f, 2e-5f);
}

TEST_F(PunchCheck, TheWorstPhaseIsKept) {
  // A complex case, N = R cos(a) - I sin(a) with R -0.5E6, I -1.0E6 at
  // the phases 0, pi/2 and pi: N = -0.5E6, +1.0E6, +0.5E6.
  struct Case {
    float re, im;
    std::int32_t phase;
    float uf;
  };
  // With I = 0 and R -1.0E6 phases 1 and 3 tie; the first is kept.
  const Case cases[] = {{-0.5e6f, -1.0e6f, 2, 0.431925f}, {-1.0e6f, 0.0f, 1, 0.431925f}};
  for (const Case& k : cases) {
    PunchStoreForces(0.0f, 0.0f, 0.0f);
    auto& f = checks::kvjntf;
    f.kind = 1;
    f.nphase = 3;
    f.phases = {0.0f, kPunchPi / 2.0f, kPunchPi};
    f.dyn1[0] = {k.re, 0, 0, 0, 0, 0};
    f.dyn2[0] = {k.im, 0, 0, 0, 0, 0};
    runs::PunchCall c = PunchYtCall();
    c.nphase = 3;
    checks::PNPDPI(c);
    EXPECT_EQ(c.iphase, k.phase) << k.re;
    EXPECT_NEAR(c.uf, k.uf, 2e-6f);
    EXPECT_NEAR(c.res[1], k.phase == 2 ? 1.0e6f : -1.0e6f, 1.0f);
  }
}

TEST_F(PunchCheck, LoadPathSharesOfTheWorstPhaseAreWrittenBack) {
  // A near brace whose force turns from +0.4E6 (balancing 40 % of the
  // brace's -1.0E6 as K) at phase 0 to -0.8E6 (no balance, 100 % YT) at
  // pi/2.  NPD-NS3472 K Qu = 12.5 * 0.9 * 1.8 = 20.25, YT 12: the second
  // phase governs with U = 0.431925; phase 1 mixes Qu to 15.3.
  constexpr std::int32_t kNear = 12;
  checks::KvjntfResetForTest();
  auto& f = checks::kvjntf;
  f.nphase = 2;
  f.phases = {0.0f, kPunchPi / 2.0f};
  f.kind = 2;
  f.members = {kPunchBrace, kNear, kPunchChord};
  f.stat = {{-1.0e6f, 0, 0, 0, 0, 0}, {}, {}};
  f.dyn1 = {{}, {0.4e6f, 0, 0, 0, 0, 0}, {}};
  f.dyn2 = {{}, {0.8e6f, 0, 0, 0, 0, 0}, {}};
  const auto check = [](std::int32_t nphase) {
    runs::PunchCall c = PunchYtCall();
    c.jdf.assign("LOADPATH");
    c.nbr = 3;
    c.braces[1] = kNear;
    c.braces[2] = kPunchChord;
    c.codes[1] = 2;
    c.theta[1] = kPunchPi / 2.0f;
    c.ntyp = 2;
    c.types[0].assign("K");
    c.types[1].assign("YT");
    c.shares = {100.0f, 0.0f};
    c.nphase = nphase;
    checks::PNPDPI(c);
    return c;
  };
  runs::PunchCall c = check(2);
  EXPECT_EQ(c.iphase, 2);
  EXPECT_NEAR(c.uf, 0.431925f, 2e-6f);
  EXPECT_EQ(c.shares[0], 0.0f);
  EXPECT_EQ(c.shares[1], 100.0f);
  EXPECT_EQ(c.res[15], 3.0f);  // classification mode LOADPATH
  // Only the first phase: K 40 %, YT 60 %.
  c = check(1);
  EXPECT_NEAR(c.shares[0], 40.0f, 1e-4f);
  EXPECT_NEAR(c.shares[1], 60.0f, 1e-4f);
  EXPECT_NEAR(c.res[5], 15.3f, 1e-5f);
}

// Row REC as the punch result reader gives it.
struct PunchReadBack {
  std::int32_t jnt = 0, brc = 0, lcs = 0, st = -1;
  runs::PunchResult out;
  std::string ltype = std::string(3, ' '), types = std::string(15, ' '), cms = std::string(72, ' ');
  std::array<float, 5> perc{};
  std::array<float, 50> res{};
  std::array<std::int32_t, 100> ipf{};
};
PunchReadBack ReadPunchRow(std::int32_t rec) {
  PunchReadBack r;
  r.jnt = rec;
  runs::PCHGET("REC", r.jnt, r.brc, r.lcs, " ", r.out, r.ltype, ds::DsTexts{r.types, 3}, r.perc, r.res, r.cms, r.ipf,
               r.st);
  return r;
}

// A row's print fields of slot after slot, eight places a line, are
// stored as one word and read back whole.
TEST_F(PunchCheck, PrintFieldsOfSlotAfterSlotAreStoredAsOneWord) {
  PunchStoreForces(-1.0e6f, 2.0e5f, 1.0e5f);
  runs::PunchCall c = PunchYtCall();
  checks::PNPDPI(c);
  ASSERT_EQ(c.nres, 20);
  for (int j = 0; j < 20; ++j) c.ipf[static_cast<std::size_t>(2 * j)] = 1 + j / 8, c.ipf[static_cast<std::size_t>(2 * j + 1)] = 1 + j % 8;
  const runs::PunchRecord in{7, kPunchBrace, lc, 3, kPunchChord, 0.25f, "NORMAL", &c};
  std::int32_t rec = -1;
  checks::PCHPUT(in, rec);
  ASSERT_GT(rec, 0);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("PCH.IPF"), rec, 100), std::vector<std::int32_t>{-20});
  const PunchReadBack r = ReadPunchRow(rec);
  ASSERT_EQ(r.st, 0);
  EXPECT_TRUE(std::equal(r.ipf.begin(), r.ipf.begin() + 40, c.ipf.begin()));
  EXPECT_TRUE(std::all_of(r.ipf.begin() + 40, r.ipf.end(), [](std::int32_t v) { return v == 0; }));
}

// The rows of the check, read back through the punch result reader.
TEST_F(PunchCheck, ResultRowsAreStoredAndReadBack) {
  PunchStoreForces(-1.0e6f, 2.0e5f, 1.0e5f);
  struct Case {
    const char* limsta;
    const char* code;
  };
  const Case cases[] = {{"QUAKE ", "EQU"}, {"STORM ", "STO"}, {"NORMAL", "OPR"}, {"WINTER", "WIN"}};
  for (const Case& k : cases) {
    runs::PunchCall c = PunchYtCall();
    c.ntyp = 2;
    c.types[1].assign("K");
    c.shares = {60.0f, 40.0f};
    checks::PNPDPI(c);
    const runs::PunchRecord in{7, kPunchBrace, lc, 3, kPunchChord, 0.25f, k.limsta, &c};
    std::int32_t rec = -1;
    checks::PCHPUT(in, rec);
    ASSERT_GT(rec, 0);
    EXPECT_EQ(dbx::GetInt(dbx::Resolve("PCH.IDX"), rec), 20);
    EXPECT_EQ(dbx::GetInts(dbx::Resolve("PCH.NAM"), rec, 4), (std::vector<std::int32_t>{3, 7, kPunchBrace, lc}));

    const PunchReadBack r = ReadPunchRow(rec);
    ASSERT_EQ(r.st, 0);
    EXPECT_EQ(r.ltype, k.code);
    EXPECT_EQ(r.jnt, 7);
    EXPECT_EQ(r.out.nres, 20);
    EXPECT_EQ(r.out.njt, 2);
    EXPECT_EQ(r.types.substr(0, 6), "YT K  ");
    EXPECT_EQ(r.perc[1], 40.0f);
    EXPECT_EQ(r.out.chord, kPunchChord);
    EXPECT_EQ(r.out.phase, 0.25f);
    EXPECT_EQ(r.out.usf, c.uf);
    EXPECT_EQ(r.res[19], 0.5f);
    // Twenty pairs, two a word after their count.
    EXPECT_EQ(dbx::GetInts(dbx::Resolve("PCH.IPF"), rec, 100).size(), 11u);
    EXPECT_EQ(r.ipf[38], 3);
    EXPECT_EQ(r.ipf[39], 8);
  }
}

TEST_F(PunchCheck, BracesUsedRowOnlyForANonZeroUsage) {
  float umax = 0.25f;
  checks::USBPUT("JOINT", "JOINT001", "MEMB0001", "LCASE001", 0.0f, 5, umax);
  std::int32_t n = 0;
  ds::DSNREC(dbx::Resolve("USB.REA").tab, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(umax, 0.25f);
  checks::USBPUT("JOINT", "JOINT001", "MEMB0001", "LCASE001", -0.5f, 5, umax);
  ds::DSNREC(dbx::Resolve("USB.REA").tab, n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(umax, 0.5f);
  std::int32_t cur = -1;
  ds::DSADAD(dbx::Resolve("USB.REA").tab, ds::JALLNX, cur);
  EXPECT_EQ(dbx::GetText(dbx::Resolve("USB.JNT"), cur, 8), "JOINT001");
  EXPECT_EQ(dbx::GetText(dbx::Resolve("USB.RES"), cur, 8), "LCASE001");
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("USB.REA"), cur), -0.5f);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("USB.REC"), cur), 5);
}

void PunchToStderr(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// A check of a brace that is not in the call's member list, with the
// messages on standard error.
void PunchMissingBrace(void (*check)(runs::PunchCall&)) {
  int nstars = 0, mstars = 0;
  notika::MSGINI(6, nstars, mstars);
  notika::MsgSetOutput(PunchToStderr);
  runs::PunchCall c = PunchYtCall();
  c.braceMember = 99;
  check(c);
}

TEST(PunchStopDeathTest, MissingBraceEndsTheProgram) {
  struct Case {
    void (*check)(runs::PunchCall&);
    const char* name;
  };
  const Case cases[] = {{checks::PAAWPI, "PAAWPI"}, {checks::PAALPI, "PAALPI"},
                        {checks::PNPDPI, "PNPDPI"}, {checks::PNSOPI, "PNSOPI"}};
  for (const Case& k : cases) EXPECT_DEATH(PunchMissingBrace(k.check), std::string("SYSTEM ERROR IN ROUTINE: ") + k.name);
}

}  // namespace
}  // namespace chktest
