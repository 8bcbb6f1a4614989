// The Efthymiou equations of the SCF library against values worked out
// independently, their short-chord factors and floors, the overlap
// classification, the trace printer and the version routine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scf/tublib/tublib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "tests/scf/scf_fixture.h"

namespace {

using scftest::Close;

using scftest::kDeg;

class Equations : public scftest::ScfTest {};

// A simple joint and its eight T/Y SCFs in the order chord axial saddle,
// chord axial crown, brace axial saddle, brace axial crown, chord IPB crown,
// brace IPB crown, chord OPB saddle, brace OPB saddle.
struct TyCase {
  const char* what;
  float beta, gamma, tau, thetaDeg, alpha, c;
  double want[8];
};

TEST_F(Equations, TyJointTable) {
  const TyCase cases[] = {
      // Long chord (alpha 20): no short-chord factor; theta 90 degrees makes
      // the fixity term vanish (sin 2theta = 0).
      {"long chord, 90 deg", 0.5f, 20, 0.5f, 90, 20, 0.7f,
       {10.3455, 3.5147, 9.8673, 2.4530, 2.9050, 3.0356, 7.8437, 7.4618}},
      {"long chord, 45 deg", 0.5f, 20, 0.5f, 45, 20, 0.7f,
       {6.3749, 3.2218, 4.9021, 2.4530, 2.2792, 3.0076, 4.5051, 4.2857}},
      {"fixity 0.5", 0.5f, 20, 0.5f, 90, 20, 0.5f,
       {10.3455, 3.0147, 9.8673, 2.2530, 2.9050, 3.0356, 7.8437, 7.4618}},
      {"fixity 1.0", 0.5f, 20, 0.5f, 90, 20, 1.0f,
       {10.3455, 4.2647, 9.8673, 2.7530, 2.9050, 3.0356, 7.8437, 7.4618}},
  };
  for (const TyCase& k : cases) {
    SCOPED_TRACE(k.what);
    const float th = k.thetaDeg * kDeg;
    float beta = k.beta;
    const float got[8] = {
        tublib::SCETACS(k.gamma, k.tau, beta, th, k.alpha, true, k.c, 0),
        tublib::SCETACC(k.gamma, k.tau, k.beta, th, k.alpha, k.c),
        tublib::SCETABS(k.gamma, k.tau, k.beta, th, k.alpha, true, k.c, 0),
        tublib::SCETABC(k.gamma, k.tau, k.beta, k.alpha, k.c),
        tublib::SCETICC(k.gamma, k.tau, k.beta, th),
        tublib::SCETIBC(k.gamma, k.tau, k.beta, th),
        tublib::SCETOCS(k.gamma, k.tau, k.beta, th),
        tublib::SCETOBS(k.gamma, k.tau, k.beta, th, k.alpha, true)};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Close(got[i], k.want[i])) << "slot " << i + 1;
  }
}

TEST_F(Equations, ShortChordFactorsAndFloors) {
  // beta 0.6, gamma 25, tau 0.8, alpha 5, theta 60 degrees.
  const float b = 0.6f, g = 25, t = 0.8f, a = 5, th = 60 * kDeg;
  EXPECT_TRUE(Close(tublib::SCESCF1(b, g, a), 0.5623));
  EXPECT_TRUE(Close(tublib::SCESCF2(b, g, a), 0.6587));
  EXPECT_TRUE(Close(tublib::SCESCF3(b, g, a), 0.7787));
  float beta = b;
  // F1 below a fixity of 0.8, F2 from 0.8 on, applied to the general-fixity
  // form; F3 reaches the brace OPB value, while the chord OPB value is left
  // to the callers.
  EXPECT_TRUE(Close(tublib::SCETACS(g, t, beta, th, a, true, 0.7f, 0), 9.4518));
  EXPECT_TRUE(Close(tublib::SCETACS(g, t, beta, th, a, true, 0.8f, 0), 11.0271));
  EXPECT_TRUE(Close(tublib::SCETABS(g, t, b, th, a, true, 0.7f, 0), 5.1853));
  EXPECT_TRUE(Close(tublib::SCETABS(g, t, b, th, a, true, 0.8f, 0), 6.0745));
  EXPECT_TRUE(Close(tublib::SCETOCS(g, t, b, th), 14.0440));
  EXPECT_TRUE(Close(tublib::SCETOBS(g, t, b, th, a, true), 7.5449));
  // The brace crown evaluates to 1.3249 and is floored at 1.6.
  EXPECT_FLOAT_EQ(tublib::SCETABC(g, t, b, a, 0.7f), 1.6f);
  // At alpha 12 the switch makes no difference; at 11.9 it applies F1 below
  // a fixity of 0.8 and F2 from there on.
  EXPECT_FLOAT_EQ(tublib::SCETACS(g, t, beta, th, 12, true, 0.7f, 0),
                  tublib::SCETACS(g, t, beta, th, 12, false, 0.7f, 0));
  for (float c : {0.7f, 0.8f}) {
    const float plain = tublib::SCETACS(g, t, beta, th, 11.9f, false, c, 0);
    const float f = c < 0.8f ? tublib::SCESCF1(b, g, 11.9f) : tublib::SCESCF2(b, g, 11.9f);
    EXPECT_TRUE(Close(tublib::SCETACS(g, t, beta, th, 11.9f, true, c, 0), plain * f)) << c;
  }
  // The opposite brace x = 1 multiplies the axial saddle values by 0.74.
  EXPECT_TRUE(Close(tublib::SCETACS(g, t, beta, th, a, true, 0.7f, 1), 0.74 * 9.4518));
  EXPECT_TRUE(Close(tublib::SCETABS(g, t, b, th, a, true, 0.7f, 1), 0.74 * 5.1853));
  // Values below their floors: 1 for chord saddles, 1.6 for brace saddles.
  EXPECT_FLOAT_EQ(tublib::SCETACS(g, t, beta, 1 * kDeg, 20, false, 0.7f, 0), 1.0f);
  EXPECT_FLOAT_EQ(tublib::SCETABS(8, 0.2f, 0.2f, 5 * kDeg, 20, false, 0.7f, 0), 1.6f);
}

TEST_F(Equations, WideBraceIsLimitedInTheCallersVariable) {
  float beta = 1.2f;
  const float v = tublib::SCETACS(20, 0.5f, beta, 45 * kDeg, 20, false, 1.0f, 0);
  EXPECT_EQ(beta, 1.0f);
  // At beta 1 the fixity term vanishes: the value is the fixed-end one.
  float one = 1.0f;
  EXPECT_FLOAT_EQ(v, tublib::SCETACS(20, 0.5f, one, 45 * kDeg, 20, false, 0.5f, 0));
  beta = 1.2f;
  tublib::SCEXYCS(20, 0.5f, beta, 45 * kDeg, 20, false, 1.0f, 0);
  EXPECT_EQ(beta, 1.0f);
}

TEST_F(Equations, XJointTable) {
  struct XCase {
    float thetaDeg;
    double want[6];  // chord saddle, chord crown, brace saddle, brace crown, chord OPB, brace OPB
  };
  const XCase cases[] = {
      {90, {15.7282, 1.7647, 12.2633, 2.0530, 7.3813, 7.0218}},
      {45, {8.7257, 1.9843, 5.7357, 2.0530, 4.2394, 4.0330}},
  };
  const float b = 0.5f, g = 20, t = 0.5f, a = 20;
  for (const XCase& k : cases) {
    SCOPED_TRACE(k.thetaDeg);
    const float th = k.thetaDeg * kDeg;
    const float got[6] = {tublib::SCEXACS(g, t, b, th, a, true, 0.7f),
                          tublib::SCEXACC(g, t, b, th),
                          tublib::SCEXABS(g, t, b, th, a, true, 0.7f),
                          tublib::SCEXABC(g, b),
                          tublib::SCEXOCS(g, t, b, th, a, true),
                          tublib::SCEXOBS(g, t, b, th, a, true)};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Close(got[i], k.want[i])) << "slot " << i + 1;
  }
  // The T/Y forms of the X joint take F2 whatever the fixity: at 0.7 the
  // general-fixity chord saddle value times F2.
  const float sb = 0.6f, sg = 25, st = 0.8f, sa = 5, sth = 60 * kDeg;
  float beta = sb;
  EXPECT_TRUE(Close(tublib::SCEXYCS(sg, st, beta, sth, sa, true, 0.7f, 0), 11.0727));
  EXPECT_TRUE(Close(tublib::SCEXYCS(sg, st, beta, sth, sa, true, 0.8f, 0), 11.0271));
  EXPECT_TRUE(Close(tublib::SCEXYBS(sg, st, sb, sth, sa, true, 0), 6.0745));
  // The X forms apply F1 below a fixity of 0.8.
  EXPECT_TRUE(Close(tublib::SCEXACS(sg, st, sb, sth, sa, true, 0.7f),
                    tublib::SCEXACS(sg, st, sb, sth, 20, true, 0.7f) *
                        tublib::SCESCF1(sb, sg, sa)));
  EXPECT_TRUE(Close(tublib::SCEXOCS(sg, st, sb, sth, sa, true),
                    tublib::SCEXOCS(sg, st, sb, sth, sa, false) * tublib::SCESCF3(sb, sg, sa)));
}

TEST_F(Equations, KJointBalancedAxial) {
  // betaA = betaB 0.5, gamma 20, tau 0.5, both braces at 45 degrees.
  const float b = 0.5f, g = 20, t = 0.5f, th = 45 * kDeg;
  struct KCase {
    float zeta, cov;
    double chord, brace;
  };
  const KCase cases[] = {
      {0.05f, 0, 3.0225, 2.6980},
      {0.05f, 1, 3.0225, 2.8006},
      {0.0f, 0, 2.7792, 0},  // atan 0: the chord term 1.64
  };
  for (const KCase& k : cases) {
    SCOPED_TRACE(k.zeta);
    EXPECT_TRUE(Close(tublib::SCEKACH(b, t, k.zeta, g, th, th, th, b, b), k.chord));
    if (k.brace > 0) {
      EXPECT_TRUE(Close(tublib::SCEKABR(b, t, k.zeta, g, th, th, th, b, b, k.cov), k.brace));
    }
  }
  // Braces whose angles add up to more than 180 degrees give a finite value,
  // the same as their mirror image.
  const float steep = 100 * kDeg;
  const float v = tublib::SCEKABR(b, t, 0.05f, g, th, steep, steep, b, b, 1);
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_TRUE(Close(v, tublib::SCEKABR(b, t, 0.05f, g, th, 80 * kDeg, 80 * kDeg, b, b, 1)));
}

TEST_F(Equations, KAndKtOpbTendToTheSimpleJointFarApart) {
  // With the neighbours far away the reductions and carry-overs vanish: the
  // own terms become the T/Y chord OPB value times F3 (or F4 for the brace
  // SCF of SCEKOBS), and the brace value follows by the brace factor.
  const float b = 0.5f, g = 20, t = 0.5f, th = 60 * kDeg, a = 8, far = 50;
  const float ty = tublib::SCETOCS(g, t, b, th);
  const float f3 = tublib::SCESCF3(b, g, a), f4 = tublib::SCESCF4(b, g, a);
  EXPECT_TRUE(Close(tublib::SCEKOCO(g, t, b, b, th, a, far, true), ty * f3));
  EXPECT_TRUE(Close(tublib::SCEKOCS(b, b, t, t, far, a, g, th, th, b), ty));
  EXPECT_TRUE(Close(tublib::SCEKTCS(b, b, b, t, far, far, a, true, g, th), ty * f3));
  EXPECT_TRUE(Close(tublib::SCEKTOS(b, b, b, t, far, far, a, true, g, th), ty * f3));
  const float braceFactor = tublib::SCETOBS(g, t, b, th, 20, false) / ty;
  EXPECT_TRUE(Close(tublib::SCEKOBO(g, t, b, b, th, a, far, true), braceFactor * ty * f3));
  EXPECT_TRUE(Close(tublib::SCEKOBS(b, b, t, t, far, a, true, g, th, th, b), braceFactor * ty * f4));
  // Close neighbours lower the own term.
  EXPECT_LT(tublib::SCEKTOS(b, b, b, t, 0.05f, 0.05f, a, true, g, th), ty * f3);
  EXPECT_LT(tublib::SCEKTCS(b, b, b, t, 0.05f, 0.05f, a, true, g, th), ty * f3);
}

TEST_F(Equations, OverlapClassification) {
  struct OCase {
    const char* what;
    int option;
    float theta, g, t1, t2, d1, d2;
    int cls;
    float cov, factor;  // factor in 1.0
  };
  const OCase cases[] = {
      {"overlapping brace", 1, 45 * kDeg, -10, 10, 20, 500, 500, 1, 0.5f, 1.0f},
      {"through brace", 2, 45 * kDeg, -10, 10, 20, 500, 500, 2, 1.0f, 1.0f},
      {"thicker brace runs through", 0, 45 * kDeg, -10, 20, 10, 400, 500, 2, 1.0f, 1.0f},
      {"thinner brace overlaps", 0, 45 * kDeg, -10, 10, 20, 600, 500, 1, 0.5f, 1.0f},
      {"band, larger diameter", 0, 45 * kDeg, -10, 10, 10.05f, 600, 500, 2, 1.0f, 1.0f},
      {"band, smaller diameter", 0, 45 * kDeg, -10, 10, 9.95f, 400, 500, 1, 0.5f, 1.0f},
      {"equal braces", 0, 45 * kDeg, -10, 10, 10, 500, 500, 2, 1.0f, 1.0f},
      // -(g/d1) cos(theta) above 0.3 gives the factor 1.2.
      {"deep overlap", 1, 0, -200, 10, 20, 500, 500, 1, 0.5f, 1.2f},
      {"overlap at the bound", 2, 0, -150, 10, 20, 500, 500, 2, 1.0f, 1.0f},
  };
  for (const OCase& k : cases) {
    SCOPED_TRACE(k.what);
    int cls = 0;
    float cov = 0, factor = 1.0f;
    tublib::OVLAP(k.option, k.theta, k.g, k.t1, k.t2, k.d1, k.d2, cls, cov, factor);
    EXPECT_EQ(cls, k.cls);
    EXPECT_EQ(cov, k.cov);
    EXPECT_EQ(factor, k.factor);
  }
  // The factor keeps the value it came with below the bound.
  int cls = 0;
  float cov = 0, factor = 0.7f;
  tublib::OVLAP(1, 0, -10, 1, 1, 500, 500, cls, cov, factor);
  EXPECT_EQ(factor, 0.7f);
}

void UnknownOption() {
  int cls = 0;
  float cov = 0, factor = 1;
  tublib::OVLAP(3, 0, -10, 1, 1, 500, 500, cls, cov, factor);
}

TEST_F(Equations, UnknownOverlapOptionEndsThroughTheSystemErrorExit) {
  // The program's windup (which closes the model database) runs before the
  // stop.
  notika::MsgSetWindup([] {
    std::fputs("windup ran\n", stderr);
    return 0;
  });
  EXPECT_EXIT(UnknownOption(), ::testing::ExitedWithCode(1), "windup ran");
}

TEST_F(Equations, TracePrinterLine) {
  const float v[3] = {10.1952f, 0.5f, 2.0f};
  tublib::SCEPRNV("TA:", v);
  EXPECT_EQ(Lines(), std::vector<std::string>{"    * TA: 10.1952 0.5 2.0"});
  // Values that pass column 80 are left out.
  const std::vector<float> many(20, 1.23456f);
  tublib::SCEPRNV("SCFs:", many);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 22), "    * SCFs: 1.23456 1.");
  EXPECT_LE(lines[0].size(), 86u);
}

TEST_F(Equations, VersionRecord) {
  strlib::FText<40> module, subtitle, version, update, fifth, date;
  tublib::VERSION_23(module.span(), subtitle.span(), version.span(), update.span(), fifth.span(),
                     date.span());
  EXPECT_EQ(module.str(), "TUBLIB");
  EXPECT_EQ(subtitle.str(), "Parametric SCFs for tubular joints");
  EXPECT_EQ(version.str(), "1.0-02");
  EXPECT_EQ(update.view().substr(0, 1), " ");
  EXPECT_EQ(fifth.view().substr(0, 1), " ");
  EXPECT_EQ(date.str(), "30-MAY-2011");
}

}  // namespace
