// Validity limits of the Efthymiou equations, the ring parameters and
// ratios, the ring-stiffener correction and the orders of the eight SCFs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scf/hotspot.h"
#include "scf/scfpar.h"
#include "tests/scf/scf_fixture.h"

namespace {

using scftest::Close;

using scftest::kDeg;

class ScfPar : public scftest::ScfTest {};

TEST(HotSpotOrders, ConversionsKeepEachValueInItsSlot) {
  const scf::Scf8 result = {1, 2, 3, 4, 5, 6, 7, 8};
  const scf::HotSpots h = scf::FromResultOrder(result);
  EXPECT_EQ(h.chAxCr, 1);
  EXPECT_EQ(h.chAxSa, 2);
  EXPECT_EQ(h.chIpbCr, 3);
  EXPECT_EQ(h.chOpbSa, 4);
  EXPECT_EQ(h.brAxCr, 5);
  EXPECT_EQ(h.brAxSa, 6);
  EXPECT_EQ(h.brIpbCr, 7);
  EXPECT_EQ(h.brOpbSa, 8);
  EXPECT_EQ(scf::ToResultOrder(h), result);
  // Ring order: brace axial saddle, brace axial crown, brace IPB, brace OPB,
  // chord axial saddle, chord axial crown, chord IPB, chord OPB.
  EXPECT_EQ(scf::ToRingOrder(h), (scf::Scf8{6, 5, 7, 8, 2, 1, 3, 4}));
  EXPECT_EQ(scf::ToResultOrder(scf::FromRingOrder(scf::ToRingOrder(h))), result);
  // Influence equations: chord axial saddle, chord axial crown, brace axial
  // saddle, brace axial crown, chord IPB, chord OPB, brace IPB, brace OPB.
  EXPECT_EQ(scf::ToResultOrder(scf::FromEquationOrder({1, 2, 3, 4, 5, 6, 7, 8})),
            (scf::Scf8{2, 1, 5, 6, 4, 3, 7, 8}));
  // The library's K and KT results: as the equations, but chord IPB, brace
  // IPB, chord OPB, brace OPB.
  EXPECT_EQ(scf::ToResultOrder(scf::FromLibraryOrder({1, 2, 3, 4, 5, 6, 7, 8})),
            (scf::Scf8{2, 1, 5, 7, 4, 3, 6, 8}));
}

TEST_F(ScfPar, EfthymiouValidityLimits) {
  struct Case {
    const char* what;
    float beta, gamma, tau, thetaDeg, alpha;
    int status;
    float beta2, gamma2, tau2, alpha2;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"inside", 0.5f, 20, 0.5f, 60, 10, 0, 0.5f, 20, 0.5f, 10, {}},
      {"narrow brace", 0.15f, 20, 0.5f, 60, 10, 1, 0.2f, 20, 0.5f, 10,
       {"    * BETA =    0.150 below lower limit of    0.200"}},
      {"the last violation counts", 0.5f, 40, 1.2f, 60, 10, 6, 0.5f, 32, 1.0f, 10,
       {"    * TAU =    1.200 above upper limit of    1.000",
        "    * GAMMA =   40.000 above upper limit of   32.000"}},
      {"long chord", 0.5f, 20, 0.5f, 60, 45, 8, 0.5f, 20, 0.5f, 40,
       {"    * ALPHA =   45.000 above upper limit of   40.000"}},
      {"gamma not a number", 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 60, 10, 5,
       0.5f, 8, 0.5f, 10, {"    * GAMMA =      NaN below lower limit of    8.000"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    float b = k.beta, g = k.gamma, t = k.tau, th = k.thetaDeg * kDeg, a = k.alpha;
    int status = 0;
    scf::SCFVAL(true, true, b, g, t, th, a, status);
    EXPECT_EQ(status, k.status);
    EXPECT_FLOAT_EQ(b, k.beta2);
    EXPECT_FLOAT_EQ(g, k.gamma2);
    EXPECT_FLOAT_EQ(t, k.tau2);
    EXPECT_FLOAT_EQ(a, k.alpha2);
    EXPECT_EQ(Lines(), k.lines);
  }
  // A flat brace is clamped to the lower angle, quietly without trace.
  float b = 0.5f, g = 20, t = 0.5f, th = 0.1f, a = 10;
  int status = 0;
  scf::SCFVAL(true, false, b, g, t, th, a, status);
  EXPECT_EQ(status, 9);
  EXPECT_FLOAT_EQ(th, 0.3491f);
  EXPECT_TRUE(Lines().empty());
  // Limits off: every value and the status untouched, even theta 0.
  b = 5;
  g = 100;
  t = 3;
  th = 0;
  a = 1;
  status = -7;
  scf::SCFVAL(false, true, b, g, t, th, a, status);
  EXPECT_EQ(status, -7);
  EXPECT_EQ(b, 5.0f);
  EXPECT_EQ(g, 100.0f);
  EXPECT_EQ(t, 3.0f);
  EXPECT_EQ(th, 0.0f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_TRUE(Lines().empty());
}

// D 1000, T 25, d 500, t 12.5 at 90 degrees, one flat ring hw 200, tw 20
// spread over the footprint (spacing -80).
scf::RingSections OneFlatRing() {
  scf::RingSections r;
  r.n = 1;
  r.hw[0] = 200;
  r.tw[0] = 20;
  r.s = -80;
  return r;
}

TEST_F(ScfPar, RingParametersAndTyRatios) {
  float alpha = 10, theta = 90 * kDeg;
  scf::RingParams p;
  scf::RNGPAR(true, true, false, 1000, 500, 25, 12.5f, OneFlatRing(), alpha, theta, p);
  EXPECT_TRUE(Close(p.lf, 500));
  EXPECT_TRUE(Close(p.rtau, 0.8));
  EXPECT_TRUE(Close(p.rtaum, 0.8));
  EXPECT_TRUE(Close(p.k2, 4.3158));
  EXPECT_TRUE(Close(p.k2m, 4.3158));
  EXPECT_TRUE(Close(p.le, 174.413));
  EXPECT_TRUE(Close(p.k1[0], 0.33441));
  EXPECT_TRUE(Close(p.imod[0], 2.4179));
  EXPECT_EQ(p.k1[1], 0.0f);
  // A single ring: x = 0, so Nre1 ... Nre6 are 1 and Nre7 is the floor.
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(p.nre[i], 1.0f) << i;
  EXPECT_FLOAT_EQ(p.nre[6], 0.65f);
  scf::Scf8 r{};
  scf::RNGRTY(500, OneFlatRing(), p, theta, r);
  const double want[8] = {0.5090, 1.9264, 1.1250, 0.4383, 0.2900, 1.0607, 0.9713, 0.2165};
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Close(r[i], want[i])) << "ratio " << i + 1;
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ScfPar, RingRatiosOfTheOtherJointTypes) {
  float alpha = 10, theta = 60 * kDeg;
  scf::RingParams p;
  const scf::RingSections rings = OneFlatRing();
  scf::RNGPAR(true, true, false, 1000, 500, 25, 12.5f, rings, alpha, theta, p);
  scf::Scf8 ty{}, k{}, kt{}, x{};
  scf::RNGRTY(500, rings, p, theta, ty);
  scf::RNGRKJ(500, rings, p, theta, 45 * kDeg, k);
  // The K ratios refer to the other brace's angle; the KT ratios to the
  // smaller of the two when asked, else to the first.
  const double sRatio = std::sqrt(std::sin(60 * kDeg) / std::sin(45 * kDeg));
  EXPECT_TRUE(Close(k[7], ty[7] * 0.8 * sRatio));
  EXPECT_TRUE(Close(k[6], ty[6] * 1.2));
  EXPECT_TRUE(Close(k[3], ty[3] * 0.75 / std::pow(0.5, 0.2)));
  EXPECT_TRUE(Close(k[1], 0.5 * 0.25 + 0.8));
  EXPECT_TRUE(Close(k[5], 1.2 * std::pow(0.5, 0.3)));
  EXPECT_EQ(k[2], ty[2]);
  scf::RNGRKT(500, rings, 70 * kDeg, 45 * kDeg, true, p, theta, kt);
  EXPECT_EQ(kt, k);
  scf::RNGRKT(500, rings, 45 * kDeg, 70 * kDeg, false, p, theta, kt);
  EXPECT_EQ(kt, k);
  // X joint: the crown ratios of the brace are the T/Y ones; the chord IPB
  // ratio is 1 unless the brace is nearly square to the chord.
  scf::RNGRXJ(500, rings, p, theta, x);
  EXPECT_EQ(x[1], ty[1]);
  EXPECT_EQ(x[2], ty[2]);
  EXPECT_EQ(x[5], ty[5]);
  EXPECT_EQ(x[6], 1.0f);
  scf::RNGRXJ(500, rings, p, 88 * kDeg, x);
  EXPECT_NE(x[6], 1.0f);
}

TEST_F(ScfPar, RingMessages) {
  // Two rings 300 apart over a footprint of 500: the ring group is wider
  // than the footprint.  Geometry and parameters outside the ring ranges are
  // clamped and said with trace on.
  scf::RingSections r;
  r.n = 2;
  r.hw = {200, 200, 0, 0};
  r.tw = {20, 20, 0, 0};
  r.s = 600;
  float alpha = 20, theta = 90 * kDeg;
  scf::RingParams p;
  scf::RNGPAR(true, true, true, 1000, 500, 25, 12.5f, r, alpha, theta, p);
  EXPECT_EQ(alpha, 13.3f);
  EXPECT_EQ(p.spacing, 600.0f);
  const std::vector<std::string> lines = Lines();
  const std::vector<std::string> want = {
      "    * Alfa =   20.000 (ring stiffeners) outside validity range",
      "      Alfa =   13.300 used",
      "   ** Rings outside footprint length of  500.000",
      "      Check given ring stiffener separation value",
      "      Ring stiffener data, Nre (1->7) and SCFratios (1->8)",
  };
  ASSERT_GE(lines.size(), want.size() + 1);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]);
  // x = 600/500 for two rings.
  EXPECT_EQ(lines[want.size()], "        0.709  1.191  1.395  0.432  0.602  1.395  1.200");
  // Without trace nothing is said, but the values are clamped the same.
  alpha = 20;
  scf::RingParams q;
  scf::RNGPAR(true, true, false, 1000, 500, 25, 12.5f, r, alpha, theta, q);
  EXPECT_EQ(alpha, 13.3f);
  EXPECT_EQ(q.nre, p.nre);
  EXPECT_TRUE(Lines().empty());
  // More than four rings: the first four, with a note.
  r.n = 6;
  RNGPAR(false, false, false, 1000, 500, 25, 12.5f, r, alpha, theta, q);
  EXPECT_EQ(Lines(), std::vector<std::string>{"    * Only 4 ring stiffeners used"});
}

TEST_F(ScfPar, RingCorrectionOfTheHotSpotSCFs) {
  const scf::HotSpots unstiffened = scf::FromResultOrder({1, 2, 3, 4, 5, 6, 7, 8});
  scf::RingSwitches sw;
  sw.unstiffSaddle = false;
  sw.saddleCrownMax = false;
  scf::RingBrace brace{1000, 25, 500, 12.5f};
  float alpha = 10, theta = 90 * kDeg;
  scf::HotSpots h = unstiffened;
  scf::RNGCOR("YT", sw, brace, OneFlatRing(), alpha, theta, h);
  const scf::Scf8 got = scf::ToResultOrder(h);
  // The ratios in ring order (brace ax saddle, brace ax crown, brace IPB,
  // brace OPB, chord ax saddle, chord ax crown, chord IPB, chord OPB) reach
  // the SCFs of the result order (chord ax crown, chord ax saddle, chord
  // IPB, chord OPB, brace ax crown, brace ax saddle, brace IPB, brace OPB).
  float a2 = 10, th2 = 90 * kDeg;
  scf::RingParams p;
  scf::RNGPAR(true, true, false, 1000, 500, 25, 12.5f, OneFlatRing(), a2, th2, p);
  scf::Scf8 r{};
  scf::RNGRTY(500, OneFlatRing(), p, th2, r);
  const float want[8] = {1 * r[5], 2 * r[4], 3 * r[6], 4 * r[7],
                         5 * r[1], 6 * r[0], 7 * r[2], 8 * r[3]};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
  // The saddle-crown maximum gives both axial SCFs of a side the larger.
  sw.saddleCrownMax = true;
  h = unstiffened;
  scf::RNGCOR("YT  ", sw, brace, OneFlatRing(), alpha, theta, h);
  EXPECT_TRUE(Close(h.chAxCr, 1.0607));
  EXPECT_EQ(h.chAxSa, h.chAxCr);
  EXPECT_TRUE(Close(h.brAxCr, 5 * 1.9264));
  EXPECT_EQ(h.brAxSa, h.brAxCr);
  // A brace wider than 0.8 D keeps its unstiffened saddle SCFs when
  // "UNSTIFF SADDLE" is On; the crowns are still reduced.
  sw.saddleCrownMax = false;
  sw.unstiffSaddle = true;
  brace.d = 850;
  h = unstiffened;
  scf::RNGCOR("X", sw, brace, OneFlatRing(), alpha, theta, h);
  EXPECT_EQ(h.chAxSa, 2.0f);
  EXPECT_EQ(h.chOpbSa, 4.0f);
  EXPECT_EQ(h.brAxSa, 6.0f);
  EXPECT_EQ(h.brOpbSa, 8.0f);
  EXPECT_NE(h.chAxCr, 1.0f);
  EXPECT_NE(h.brAxCr, 5.0f);
  // With trace on, the ring data and then the eight ratios in ring order.
  sw.trace = true;
  brace.d = 500;
  h = unstiffened;
  scf::RNGCOR("YT", sw, brace, OneFlatRing(), alpha, theta, h);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "      Ring stiffener data, Nre (1->7) and SCFratios (1->8)");
  EXPECT_EQ(lines[1], "        1.000  1.000  1.000  1.000  1.000  1.000  0.650");
  EXPECT_EQ(lines[2], "       0.509  1.926  1.125  0.438  0.290  1.061  0.971  0.217");
  sw.trace = false;
  // No rings, or a joint type without ring ratios: nothing changes.
  for (const char* type : {"YT", "KXX"}) {
    scf::RingSections none = OneFlatRing();
    if (std::string(type) == "YT") none.n = 0;
    h = unstiffened;
    scf::RNGCOR(type, sw, brace, none, alpha, theta, h);
    EXPECT_EQ(scf::ToResultOrder(h), scf::ToResultOrder(unstiffened)) << type;
  }
}

TEST_F(ScfPar, RingDataThatGivesNoRatioIsRefused) {
  // Each of these would divide by zero or carry a value that is not a
  // number into the ratios: no ring parameters, and the unstiffened SCFs
  // stay as they are.
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float D, d, T, t, thetaDeg;
    bool geometryLimits;
    scf::RingSections rings;
  };
  scf::RingSections noWeb = OneFlatRing(), badHeight = OneFlatRing(), badSpacing = OneFlatRing();
  noWeb.tw[0] = 0;
  badHeight.hw[0] = nan;
  badSpacing.s = nan;
  const Case cases[] = {
      {"brace diameter 0", 1000, 0, 25, 12.5f, 90, true, OneFlatRing()},
      {"chord diameter 0", 0, 500, 25, 12.5f, 90, true, OneFlatRing()},
      {"chord wall 0", 1000, 500, 0, 12.5f, 90, true, OneFlatRing()},
      {"brace wall 0", 1000, 500, 25, 0, 90, true, OneFlatRing()},
      {"negative brace wall", 1000, 500, 25, -12.5f, 90, true, OneFlatRing()},
      {"brace diameter not a number", 1000, nan, 25, 12.5f, 90, true, OneFlatRing()},
      {"flat brace, angle kept", 1000, 500, 25, 12.5f, 0, false, OneFlatRing()},
      {"no ring web", 1000, 500, 25, 12.5f, 90, true, noWeb},
      {"ring height not a number", 1000, 500, 25, 12.5f, 90, true, badHeight},
      {"spacing not a number", 1000, 500, 25, 12.5f, 90, true, badSpacing},
  };
  const std::vector<std::string> refused = {
      "   ** Ring stiffener or joint dimension not above zero, no ring correction"};
  const scf::HotSpots unstiffened = scf::FromResultOrder({1, 2, 3, 4, 5, 6, 7, 8});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    float alpha = 10, theta = k.thetaDeg * kDeg;
    scf::RingParams p;
    p.k2 = p.nre[6] = -1;
    EXPECT_EQ(scf::RNGPAR(k.geometryLimits, true, false, k.D, k.d, k.T, k.t, k.rings, alpha,
                          theta, p),
              1);
    EXPECT_EQ(p.k2, 0.0f);
    EXPECT_EQ(p.nre[6], 0.0f);
    EXPECT_EQ(Lines(), refused);
    scf::RingSwitches sw;
    sw.geometryLimits = k.geometryLimits;
    scf::HotSpots h = unstiffened;
    scf::RNGCOR("YT", sw, scf::RingBrace{k.D, k.T, k.d, k.t}, k.rings, alpha, theta, h);
    EXPECT_EQ(scf::ToResultOrder(h), scf::ToResultOrder(unstiffened));
    EXPECT_EQ(Lines(), refused);
  }
  // A flat brace that the geometry limits raise to their lower angle still
  // has its ratios, all finite.
  float alpha = 10, theta = 0;
  scf::RingParams p;
  EXPECT_EQ(scf::RNGPAR(true, true, false, 1000, 500, 25, 12.5f, OneFlatRing(), alpha, theta, p),
            0);
  scf::Scf8 r{};
  scf::RNGRTY(500, OneFlatRing(), p, theta, r);
  for (float v : r) EXPECT_TRUE(std::isfinite(v));
  EXPECT_TRUE(Lines().empty());
}

TEST(RingMinimum, FloorsOfARingStiffenedBrace) {
  const scf::HotSpots given = scf::FromResultOrder({1, 2, 1, 1, 2, 3, 1, 1});
  EXPECT_EQ(scf::ToResultOrder(scf::RNGMIN(false, given)), scf::ToResultOrder(given));
  EXPECT_EQ(scf::ToResultOrder(scf::RNGMIN(true, given)),
            (scf::Scf8{1.5f, 2, 1.5f, 1.5f, 2.5f, 3, 1.5f, 2.5f}));
}

}  // namespace
