// The Efthymiou equation groups against values worked out independently:
// the T/Y, X and K groups with the short-chord factors, and the
// proportionality and limits of the OPB groups.
#include <gtest/gtest.h>

#include <cmath>

#include "scf/scgrp.h"
#include "tests/scf/scf_fixture.h"

namespace {

using scftest::Close;

using scftest::kDeg;

struct Joint {
  float beta, gamma, tau, thetaDeg, alpha, c;
  bool ring;
};

// The eight T/Y SCFs in the order chord saddle, chord crown, brace saddle,
// brace crown (axial), chord IPB, brace IPB, chord OPB, brace OPB.
std::array<float, 8> TyGroups(const Joint& j) {
  std::array<float, 8> v{};
  const float th = j.thetaDeg * kDeg;
  scf::SCGTYA(j.beta, j.gamma, j.tau, th, j.alpha, j.c, j.ring, v[0], v[1], v[2], v[3]);
  scf::SCGTYI(j.beta, j.gamma, j.tau, th, v[4], v[5]);
  scf::SCGTYO(j.beta, j.gamma, j.tau, th, j.alpha, j.ring, v[6], v[7]);
  return v;
}

TEST(ScfGroups, TyJointTable) {
  struct Case {
    const char* what;
    Joint joint;
    double want[8];
  };
  const Case cases[] = {
      // Long chord: every factor 1; at 90 degrees the fixity term of the
      // chord saddle vanishes.
      {"90 deg", {0.5f, 20, 0.5f, 90, 20, 0.7f, false},
       {10.3455, 3.5147, 9.8673, 2.4530, 2.9050, 3.0356, 7.8437, 7.4618}},
      {"45 deg", {0.5f, 20, 0.5f, 45, 20, 0.7f, false},
       {6.3749, 3.2218, 4.9021, 2.4530, 2.2792, 3.0076, 4.5051, 4.2857}},
      {"fixity 0.5", {0.5f, 20, 0.5f, 90, 20, 0.5f, false},
       {10.3455, 3.0147, 9.8673, 2.2530, 2.9050, 3.0356, 7.8437, 7.4618}},
      {"fixity 1.0", {0.5f, 20, 0.5f, 90, 20, 1.0f, false},
       {10.3455, 4.2647, 9.8673, 2.7530, 2.9050, 3.0356, 7.8437, 7.4618}},
      // Short chord alpha 5: F1 (0.5623) below a fixity of 0.8 on the
      // general-fixity form, F2 (0.6587) from 0.8 on, F3 (0.7787) on OPB.
      // The brace crown 1.3249 carries no floor here.
      {"short chord, F1", {0.6f, 25, 0.8f, 60, 5, 0.7f, false},
       {9.4518, 0, 5.1853, 1.3249, 0, 0, 10.9364, 7.5449}},
      {"short chord, F2", {0.6f, 25, 0.8f, 60, 5, 0.8f, false},
       {11.0271, 0, 6.0745, 0, 0, 0, 10.9364, 7.5449}},
      // A ring-stiffened joint takes factor 1 whatever alpha is.
      {"ring stiffened", {0.6f, 25, 0.8f, 60, 5, 0.7f, true},
       {16.8103, 0, 9.2222, 1.3249, 0, 0, 14.0440, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const auto got = TyGroups(k.joint);
    for (int i = 0; i < 8; ++i) {
      if (k.want[i] != 0) {
        EXPECT_TRUE(Close(got[i], k.want[i])) << "slot " << i + 1;
      }
    }
  }
}

TEST(ScfGroups, ShortChordFactors) {
  EXPECT_TRUE(Close(scf::SCQF1(0.6f, 25, 5), 0.5623));
  EXPECT_TRUE(Close(scf::SCQF2(0.6f, 25, 5), 0.6587));
  EXPECT_TRUE(Close(scf::SCQF3(0.6f, 25, 5), 0.7787));
  for (auto f : {scf::SCQF1, scf::SCQF2, scf::SCQF3, scf::SCQF4}) {
    EXPECT_EQ(f(0.6f, 25, 12), 1.0f);
    EXPECT_LT(f(0.6f, 25, 11.9f), 1.0f);
  }
  // Just below a fixity of 0.8 F1 applies, at 0.8 F2.
  float a1 = 0, a2 = 0, b1 = 0, b2 = 0, x = 0;
  const float th = 60 * kDeg;
  scf::SCGTYA(0.6f, 25, 0.8f, th, 5, 0.7999f, false, a1, x, b1, x);
  scf::SCGTYA(0.6f, 25, 0.8f, th, 5, 0.7999f, true, a2, x, b2, x);
  EXPECT_TRUE(Close(b1, b2 * scf::SCQF1(0.6f, 25, 5)));
  scf::SCGTYA(0.6f, 25, 0.8f, th, 5, 0.8f, false, a1, x, b1, x);
  scf::SCGTYA(0.6f, 25, 0.8f, th, 5, 0.8f, true, a2, x, b2, x);
  EXPECT_TRUE(Close(b1, b2 * scf::SCQF2(0.6f, 25, 5)));
  // A brace as wide as the chord: the fixity term vanishes.  So it does for
  // a wider one, which the validity step leaves alone with the limits off,
  // and the chord saddle stays a number.
  const float base = scf::SCQTCS(1.0f, 20, 0.5f, 45 * kDeg);
  EXPECT_FLOAT_EQ(scf::SCQTCF(1.0f, 0.5f, 45 * kDeg, 20, 1.0f, base), base);
  const float wide = scf::SCQTCS(1.2f, 20, 0.5f, 45 * kDeg);
  EXPECT_FLOAT_EQ(scf::SCQTCF(1.2f, 0.5f, 45 * kDeg, 20, 1.0f, wide), wide);
  float saddle = 0, crown = 0, braceSaddle = 0, braceCrown = 0;
  scf::SCGTYA(1.2f, 20, 0.5f, 45 * kDeg, 20, 1.0f, false, saddle, crown, braceSaddle, braceCrown);
  EXPECT_FALSE(std::isnan(saddle));
}

TEST(ScfGroups, XJointTable) {
  struct Case {
    float thetaDeg;
    double want[6];  // chord saddle, chord crown, brace saddle, brace crown, chord OPB, brace OPB
  };
  const Case cases[] = {
      {90, {15.7282, 1.7647, 12.2633, 2.0530, 7.3813, 7.0218}},
      {45, {8.7257, 1.9843, 5.7357, 2.0530, 4.2394, 4.0330}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.thetaDeg);
    float v[6] = {};
    const float th = k.thetaDeg * kDeg;
    scf::SCGXJA(0.5f, 20, 0.5f, th, 20, 0.7f, false, v[0], v[1], v[2], v[3]);
    scf::SCGXJO(0.5f, 20, 0.5f, th, 20, false, v[4], v[5]);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Close(v[i], k.want[i])) << "slot " << i + 1;
  }
  // The short-chord factors reach the saddle values only.
  float s1 = 0, c1 = 0, bs1 = 0, bc1 = 0, s2 = 0, c2 = 0, bs2 = 0, bc2 = 0;
  scf::SCGXJA(0.6f, 25, 0.8f, 60 * kDeg, 5, 0.7f, false, s1, c1, bs1, bc1);
  scf::SCGXJA(0.6f, 25, 0.8f, 60 * kDeg, 5, 0.7f, true, s2, c2, bs2, bc2);
  EXPECT_TRUE(Close(s1, s2 * 0.5623));
  EXPECT_TRUE(Close(bs1, bs2 * 0.5623));
  EXPECT_EQ(c1, c2);
  EXPECT_EQ(bc1, bc2);
}

TEST(ScfGroups, KJointTable) {
  // betaA = betaB 0.5, gamma 20, tau 0.5, both at 45 degrees.
  struct Case {
    float zeta, cov;
    double chord, brace;
  };
  const Case cases[] = {
      {0.05f, 0, 3.0225, 2.6980},
      {0.05f, 1, 3.0225, 2.8006},
      {0, 0, 2.7792, 0},
  };
  const float th = 45 * kDeg;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.zeta);
    float cs = 0, cc = 0, bs = 0, bc = 0;
    scf::SCGKJA(0.5f, 0.5f, 20, 0.5f, th, th, k.zeta, k.cov, cs, cc, bs, bc);
    EXPECT_TRUE(Close(cs, k.chord));
    EXPECT_EQ(cs, cc);
    EXPECT_EQ(bs, bc);
    if (k.brace != 0) {
      EXPECT_TRUE(Close(bs, k.brace));
    }
  }
  // IPB: a small overlap raises the brace value by 0.9 + 0.4 betaA; the
  // chord value rises by 1.2 only below -0.3 betaMax / sin(thetaMax).
  const float chord = scf::SCQICC(0.5f, 20, 0.5f, th), brace = scf::SCQIBC(0.5f, 20, 0.5f, th);
  struct IpbCase {
    float zeta;
    double chord, brace;
  };
  const IpbCase ipb[] = {
      {0.1f, chord, brace},
      {-0.05f, chord, brace * 1.1},
      {-0.25f, chord * 1.2, brace * 1.1},
  };
  for (const IpbCase& k : ipb) {
    float c = 0, b = 0;
    scf::SCGKJI(0.5f, 0.5f, 20, 0.5f, th, th, k.zeta, c, b);
    EXPECT_TRUE(Close(c, k.chord)) << k.zeta;
    EXPECT_TRUE(Close(b, k.brace)) << k.zeta;
  }
}

TEST(ScfGroups, OpbGroupsOfKAndKtJoints) {
  // Far apart (large gaps, long chord) the K and KT chord OPB values are the
  // T/Y one; the brace value is the brace factor times the chord value.
  const float b = 0.5f, g = 20, t = 0.5f, th = 60 * kDeg;
  const float ty = scf::SCQTOC(b, g, t, th);
  float cs = 0, bs = 0;
  scf::SCGKJO(b, b, g, t, t, th, th, 20, 50, false, cs, bs);
  EXPECT_TRUE(Close(cs, ty));
  EXPECT_TRUE(Close(bs, scf::SCQOBS(b, g, t, ty)));
  scf::SCGKTO(b, b, b, g, t, t, t, th, th, th, 20, 50, 50, false, cs, bs);
  EXPECT_TRUE(Close(cs, ty));
  scf::SCGKTC(b, b, b, g, t, t, t, th, th, th, 20, 50, 50, false, cs, bs);
  EXPECT_TRUE(Close(cs, ty));
  // Close braces: the carry-over of the loaded neighbours adds to the own
  // term; F4 applies on a short chord unless the joint is ring stiffened,
  // and reaches the brace value too.
  float k1 = 0, kb1 = 0, k2 = 0, kb2 = 0;
  scf::SCGKJO(b, b, g, t, t, th, th, 6, 0.05f, true, k1, kb1);
  scf::SCGKJO(b, b, g, t, t, th, th, 6, 0.05f, false, k2, kb2);
  EXPECT_TRUE(Close(k2, k1 * scf::SCQF4(b, g, 6)));
  EXPECT_TRUE(Close(kb2 / k2, kb1 / k1));
  EXPECT_GT(k1, ty);
  float o = 0, ob = 0, c = 0, cb = 0;
  scf::SCGKTO(0.4f, 0.5f, 0.6f, g, t, t, t, th, th, th, 6, 0.05f, 0.05f, false, o, ob);
  scf::SCGKTC(0.4f, 0.5f, 0.6f, g, t, t, t, th, th, th, 6, 0.05f, 0.05f, false, c, cb);
  EXPECT_TRUE(Close(ob, scf::SCQOBS(0.4f, g, t, o)));
  EXPECT_TRUE(Close(cb, scf::SCQOBS(0.5f, g, t, c)));
  // The central brace's factor uses its own beta.
  float cr = 0, cbr = 0;
  scf::SCGKTC(0.4f, 0.5f, 0.6f, g, t, t, t, th, th, th, 6, 0.05f, 0.05f, true, cr, cbr);
  EXPECT_TRUE(Close(c, cr * scf::SCQF4(0.5f, g, 6)));
}

}  // namespace
