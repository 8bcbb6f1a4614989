// The gust spectra of the three gust components against their published
// forms and variances, the frequency bands and reference peaks worked out
// independently (bisection on f S(f) at 1/100 of its true peak), the
// polynomial root finder, the quadrature and spectral moments, and the
// coherence of the wind-loaded nodes against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/kavul/gust_fixture.h"

namespace kavultest {
namespace {

using kavul::kavulGust;
using kavul::kavulState;

// Wind parameters of a point: A = ROUGH U^2 = 0.5 (U 10, ROUGH 0.005),
// L' = XLU / U, B, and the NPD values D and C at HREL 1.
void Point(int igust, int ispec, float lprime, float b) {
  kavulState.IGUST = igust;
  kavulState.ISPEC = ispec;
  kavulGust.WSPARC = {0.0f, 0.5f, lprime, 1.0f, b, 320.0f, 172.0f};
}

struct Ordinate {
  int igust, ispec;
  float lprime, b, f;
  double s;
};

class GustOrdinateTest : public GustTest, public ::testing::WithParamInterface<Ordinate> {};

TEST_P(GustOrdinateTest, PublishedForms) {
  const Ordinate& c = GetParam();
  Point(c.igust, c.ispec, c.lprime, c.b);
  if (c.s == 0.0)
    EXPECT_EQ(kavul::KWGSPC(c.f), 0.0f);
  else
    EXPECT_NEAR(kavul::KWGSPC(c.f), c.s, 2e-6 * c.s) << c.igust << " " << c.ispec << " f " << c.f;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, GustOrdinateTest,
    ::testing::Values(Ordinate{1, 1, 180, 0, 0.01f, 90.5440177}, Ordinate{1, 1, 180, 0, 0.1f, 2.89704006},
                      Ordinate{2, 2, 120, 0, 0.01f, 87.6743832}, Ordinate{1, 2, 120, 0, 0.1f, 3.78066751},
                      Ordinate{1, 3, 0, 0, 0.01f, 16.7653053}, Ordinate{1, 3, 0, 0, 0.1f, 1.21189007},
                      Ordinate{3, 1, 0, 1, 0.01f, 6.44719884}, Ordinate{4, 1, 0, 1, 0.01f, 1.67223816},
                      // f = 0, and codes outside the known terms.
                      Ordinate{1, 1, 180, 0, 0.0f, 0}, Ordinate{1, 2, 120, 0, 0.0f, 0}, Ordinate{1, 3, 0, 0, 0.0f, 0},
                      Ordinate{3, 1, 0, 1, 0.0f, 0}, Ordinate{4, 1, 0, 1, 0.0f, 0}, Ordinate{1, 4, 120, 1, 0.1f, 0},
                      Ordinate{5, 1, 120, 1, 0.1f, 0}));

struct Variance {
  int igust, ispec;
  float lprime, b;
  double variance;  // integral of S over all frequencies, worked in closed form
};

class GustVarianceTest : public GustTest, public ::testing::WithParamInterface<Variance> {};

// The integral of the load spectrum (SLFAC 1) decade by decade from 1e-8
// to 1e8 Hz through the moment integrand of order 0.
TEST_P(GustVarianceTest, SpectrumIntegratesToItsVariance) {
  const Variance& c = GetParam();
  Point(c.igust, c.ispec, c.lprime, c.b);
  kavulGust.SLFAC = 1.0f;
  double total = 0.0;
  for (int t = -8; t < 8; ++t) {
    double part = 0.0;
    kavul::KWGAUS(t, t + 1, kavul::KWIM0, part);
    total += part;
  }
  EXPECT_NEAR(total, c.variance, 2e-5 * c.variance) << c.igust << " " << c.ispec;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, GustVarianceTest,
    ::testing::Values(
        // Harris: 4 A 2^(-1/3) sqrt(pi) Gamma(1/3) / (2 Gamma(5/6)).
        Variance{1, 1, 180, 0, 3.33873802},
        // Davenport: 6 A.
        Variance{1, 2, 120, 0, 3.0},
        // NPD: (D / C) (1/n) Beta(1/n, 2/(3 n)), n = 0.468.
        Variance{1, 3, 0, 0, 1.05529696},
        // Panofsky lateral: 15 A (3/2) / 9.5; vertical: 3.36 A 10^(-3/5) (3 pi/5) / sin(3 pi/5).
        Variance{3, 1, 0, 2, 1.18421053}, Variance{4, 1, 0, 2, 0.83638085}));

struct Band {
  const char* what;
  int igust, ispec;
  float xlu, vfac, zjoint;
  double zcfreq, rate1, rate2;
};

class GustBandTest : public GustTest, public ::testing::WithParamInterface<Band> {};

TEST_P(GustBandTest, LimitsAtOneHundredthOfThePeak) {
  const Band& c = GetParam();
  kavulState.IGUST = c.igust;
  kavulState.ISPEC = c.ispec;
  kavulGust.WSCUR = 10.0f;
  kavulGust.XLU = c.xlu;
  kavulGust.VFAC = c.vfac;
  kavulState.ZJOINT = c.zjoint;
  EXPECT_EQ(kavul::KWSLIM(), 0) << c.what;
  EXPECT_NEAR(kavulGust.ZCFREQ, c.zcfreq, 1e-6 * c.zcfreq + 1e-12) << c.what;
  EXPECT_NEAR(kavulGust.RATE1, c.rate1, 1e-5 * c.rate1) << c.what;
  EXPECT_NEAR(kavulGust.RATE2, c.rate2, 1e-5 * c.rate2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Spectra, GustBandTest,
    ::testing::Values(
        // Davenport: f S peaks at (L' f)^2 = 3; the band holds the roots of
        // (27/256) 1e-6 (1 + y)^4 = y^3.
        Band{"Davenport", 1, 2, 1200, 0, 0, 0.0144337567, 5.74618246e-4, 25.6600066},
        // Harris: the lower end from the fifth-order series, the upper from
        // three steps from x0 = 3279.98.
        Band{"Harris", 1, 1, 1800, 0, 0, 0.00962250449, 4.48418207e-5, 18.2221266},
        Band{"lateral", 3, 1, 0, 1, 10, 0.157894737, 3.44747424e-4, 565.962441},
        Band{"vertical", 4, 2, 0, 1, 10, 0.15, 3.27510052e-4, 537.664319},
        Band{"NPD", 1, 3, 0, 0, 10, 0.0138272217, 6.09113154e-6, 203.496484},
        // NPD at sea level keeps its default band.
        Band{"NPD at sea level", 2, 3, 0, 0, 0, 0.0, 1e-6, 100.0}));

// A cut-off below 1 asks for a level above the peak: no band, reported to
// the caller instead of a lower limit of 1e31 times the frequency scale.
// (The Harris lower end comes from a series, which has a root there.)
TEST_F(GustTest, NoBandBelowThePeakIsReported) {
  kavulGust.WSCUR = 10.0f;
  kavulGust.XLU = 1200.0f;
  kavulGust.VFAC = 1.0f;
  kavulGust.SPCUT = kavulGust.SPCUTN = 0.5f;
  kavulState.ZJOINT = 10.0f;
  for (auto [igust, ispec] : {std::pair{1, 2}, {1, 3}, {3, 1}, {4, 1}}) {
    kavulState.IGUST = igust;
    kavulState.ISPEC = ispec;
    EXPECT_EQ(kavul::KWSLIM(), 1) << igust << " " << ispec;
  }
}

TEST_F(GustTest, PolynomialRoots) {
  std::vector<double> cof(40), rr(40), ri(40);
  int ier = -1;
  const std::vector<double> quad = {2, -3, 1};
  kavul::KWPRTS(quad, cof, 2, rr, ri, ier);
  EXPECT_EQ(ier, 0);
  std::vector<double> got = {rr[0], rr[1]};
  std::sort(got.begin(), got.end());
  EXPECT_NEAR(got[0], 1.0, 1e-12);
  EXPECT_NEAR(got[1], 2.0, 1e-12);
  EXPECT_EQ(ri[0], 0.0);
  EXPECT_EQ(ri[1], 0.0);

  // x^3 - 1: one real root and a complex pair; x^2 - x: a zero root first.
  const std::vector<double> cube = {-1, 0, 0, 1};
  kavul::KWPRTS(cube, cof, 3, rr, ri, ier);
  EXPECT_EQ(ier, 0);
  int real = 0;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(std::hypot(rr[static_cast<std::size_t>(k)], ri[static_cast<std::size_t>(k)]), 1.0, 1e-9);
    if (ri[static_cast<std::size_t>(k)] == 0.0) {
      ++real;
      EXPECT_NEAR(rr[static_cast<std::size_t>(k)], 1.0, 1e-9);
    } else {
      EXPECT_NEAR(rr[static_cast<std::size_t>(k)], -0.5, 1e-9);
      EXPECT_NEAR(std::fabs(ri[static_cast<std::size_t>(k)]), std::sqrt(3.0) / 2.0, 1e-9);
    }
  }
  EXPECT_EQ(real, 1);
  const std::vector<double> zero = {0, -1, 1};
  kavul::KWPRTS(zero, cof, 2, rr, ri, ier);
  EXPECT_EQ(ier, 0);
  EXPECT_EQ(rr[0], 0.0);
  EXPECT_NEAR(rr[1], 1.0, 1e-12);

  // The statuses that refuse a polynomial.
  const std::vector<double> lead0 = {2, -3, 0};
  kavul::KWPRTS(lead0, cof, 2, rr, ri, ier);
  EXPECT_EQ(ier, 4);
  const std::vector<double> one = {1};
  kavul::KWPRTS(one, cof, 0, rr, ri, ier);
  EXPECT_EQ(ier, 1);
  const std::vector<double> big(38, 1.0);
  kavul::KWPRTS(big, cof, 37, rr, ri, ier);
  EXPECT_EQ(ier, 2);
}

TEST_F(GustTest, FunReportsANegativeDiscriminant) {
  // x = 1, r = 1: B = -4/9, A g = (5/9)(3^(5/6) - 1) > B^2 / 4.
  EXPECT_EQ(kavul::FUN(1.0, 1.0), -9999.999);
  const std::string line = " ERROR IN FUN - VALUE SET TO -9999.999";
  EXPECT_EQ(Records(6), std::vector<std::string>{line});
  EXPECT_EQ(Records(15), std::vector<std::string>{line});
}

TEST_F(GustTest, GaussLegendreRule) {
  double res = 0.0;
  kavul::KWGAUS(0.0, 1.0, [](double t) { return t * t * t * t * t; }, res);
  EXPECT_NEAR(res, 1.0 / 6.0, 1e-12);
  std::vector<double> at;
  kavul::KWGAUS(-1.0, 1.0, [&](double t) { at.push_back(t); return 0.0; }, res);
  ASSERT_EQ(at.size(), 32u);
  EXPECT_NEAR(at[0], 0.9972638618, 1e-10);
  EXPECT_NEAR(at[1], -0.9972638618, 1e-10);
}

struct Moments {
  double flo, fhi, m0, m2, m4;
};

class GustMomentsTest : public GustTest, public ::testing::WithParamInterface<Moments> {};

// The Davenport load spectrum of U 10, XLU 1200 (SLFAC 400) between two
// limits; the moments worked by adaptive quadrature of f^n SL(f).
TEST_P(GustMomentsTest, DavenportLoadSpectrum) {
  const Moments& c = GetParam();
  Point(1, 2, 120, 0);
  kavulGust.SLFAC = 400.0f;
  double m0 = 0, m2 = 0, m4 = 0;
  kavul::KWMOMS(c.flo, c.fhi, m0, m2, m4);
  EXPECT_NEAR(m0, c.m0, 2e-5 * c.m0);
  EXPECT_NEAR(m2, c.m2, 2e-5 * c.m2);
  EXPECT_NEAR(m4, c.m4, 2e-5 * c.m4);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, GustMomentsTest,
    ::testing::Values(
        // The band of the true peak.
        Moments{5.74618246e-4, 25.6600066, 1192.43449, 1866.42470, 491601.050},
        // A wider band (the one of (L' f)^2 = 3/7).
        Moments{4.30859159e-4, 60.6160783, 1195.73616, 5872.25596, 8630775.80}));

TEST_F(GustTest, LoadSpectrumAtTheReferencePeak) {
  Point(1, 2, 120, 0);
  kavulGust.SLFAC = 400.0f;
  EXPECT_NEAR(kavul::KWLSPC(0.0144337567f), 26186.9673, 3e-6 * 26186.9673);
}

TEST_F(GustTest, IllegalLimitsLeaveTheMoments) {
  Point(1, 2, 120, 0);
  kavulGust.SLFAC = 400.0f;
  double m0 = 7, m2 = 8, m4 = 9;
  kavul::KWMOMS(-1.0, 5.0, m0, m2, m4);
  kavul::KWMOMS(0.0025, 0.0, m0, m2, m4);
  EXPECT_EQ(m0, 7);
  EXPECT_EQ(m2, 8);
  EXPECT_EQ(m4, 9);
  EXPECT_EQ(Records(6), (std::vector<std::string>{"ILLEGAL LIMITS OF INTEGRATION  -1.000     AND   5.000",
                                                  "ILLEGAL LIMITS OF INTEGRATION  2.5000E-03 AND   0.000"}));
}

// ---- coherence ----------------------------------------------------------------------------------------

struct CoherenceModel {
  const char* what;
  int icohf, ispec;
  float angle;
  double coh;
};

class CoherenceModelTest : public GustTest, public ::testing::WithParamInterface<CoherenceModel> {};

// Two nodes 10 m apart along X at 10 m (API profile at its reference
// level, so VP = 1), U = 20, f = 0.5.
TEST_P(CoherenceModelTest, TwoNodes) {
  const CoherenceModel& c = GetParam();
  WindNodes({{0, 0, 10}, {10, 0, 10}}, {3, 3}, {0.5f}, 1, {20.0f});
  WindCase(20, 10, 0.1f, 0, 0, 1, 1);
  kavulGust.WPROF = 0;
  kavulGust.HEXP = 0.1f;
  kavulGust.GUSTF = 1.0f;
  kavulState.ZREF = 10.0f;
  kavulGust.CCOH = 1.0f;
  kavulGust.EPSCOH = 0.01f;
  kavulState.ICOHF = c.icohf;
  kavulState.ISPEC = c.ispec;
  kavulState.CGEN[1][1] = 10.0f;
  kavulState.CGEN[2][1] = 5.0f;
  kavulState.CGEN[3][1] = 3.0f;
  kavulState.ICOHS = {0, 1, 1, 1};
  kavulState.IWDIRF = 1;
  kavulState.IWDIR = 2;  // coherence only
  int ierr = -1;
  kavul::KWSPCO(c.angle, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(kavul::KwCoherenceOf(2, 1, 1), c.coh, 2e-6 * c.coh) << c.what;
  EXPECT_EQ(kavul::KwCoherenceOf(1, 1, 1), 1.0f);
  EXPECT_EQ(kavul::KwCoherenceOf(3, 1, 1), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Models, CoherenceModelTest,
    ::testing::Values(
        // exp(-(2 R - Dz) f / U) = exp(-0.5).
        CoherenceModel{"KAVUL", 0, 2, 0, 0.606530660},
        // exp(-sqrt(256 Dx^2) f / U) = exp(-4).
        CoherenceModel{"Davenport", 1, 2, 0, 0.0183156389},
        // exp(-10 Dx f / U) = exp(-2.5); across the wind exp(-5 Dy f / U).
        CoherenceModel{"General along", 2, 2, 0, 0.0820849986}, CoherenceModel{"General across", 2, 2, 90, 0.286504797},
        // exp(-(0.5 / U) sqrt((2.9 Dx)^2 f^1.84)).
        CoherenceModel{"NPD", 3, 2, 0, 0.681697656},
        // Harris with KAVUL along the wind: only the height difference counts.
        CoherenceModel{"KAVUL Harris", 0, 1, 0, 1.0}));

// KAVUL coherence of nodes at 10 and 20 m, 10 m apart along X (2 R - Dz =
// 18.2843), U 20, f 0.5, by wind profile: the mean-velocity factor VP of
// the pair is (1 + 2^0.1)/2 (API), 1 + 0.0685 ln 2 - 0.047 ln 0.5 (NORSOK
// normal) and the mean of the NORSOK extreme factors at the two heights.
class CoherenceProfileTest : public GustTest, public ::testing::WithParamInterface<std::pair<float, double>> {};

TEST_P(CoherenceProfileTest, MeanVelocityFactorOfThePair) {
  WindNodes({{0, 0, 10}, {10, 0, 20}}, {1, 1}, {0.5f}, 1, {20.0f});
  kavulGust.WPROF = GetParam().first;
  kavulGust.HEXP = 0.1f;
  kavulGust.GUSTF = 1.0f;
  kavulState.TRATIO = 0.5f;
  kavulState.ZREF = 10.0f;
  kavulGust.CCOH = 1.0f;
  kavulGust.EPSCOH = 0.01f;
  kavulState.ICOHF = 0;
  kavulState.ISPEC = 2;
  kavulState.IWDIRF = 1;
  kavulState.IWDIR = 2;
  int ierr = -1;
  kavul::KWSPCO(0.0f, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(kavul::KwCoherenceOf(2, 1, 1), GetParam().second, 2e-6);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CoherenceProfileTest,
                         ::testing::Values(std::pair{0.0f, 0.643218366}, std::pair{1.0f, 0.654931850},
                                           std::pair{1.9f, 0.652348859}));

// Nodes at one position are fully coherent in every model; with the limit
// 1 no pair off the diagonal is.
TEST_F(GustTest, CoherenceAtZeroSeparationAndAtTheLimit) {
  for (int icohf : {0, 1, 2, 3}) {
    for (float eps : {0.0f, 0.01f, 1.0f}) {
      WindNodes({{3, 4, 12}, {3, 4, 12}, {9, -2, 20}}, {1, 1, 1}, {0.05f, 0.12f}, 2, {15.0f, 25.0f});
      kavulGust.WPROF = 0;
      kavulGust.HEXP = 0.12f;
      kavulGust.GUSTF = 1.0f;
      kavulState.ZREF = 10.0f;
      kavulGust.CCOH = 8.0f;
      kavulGust.EPSCOH = eps;
      kavulState.ICOHF = icohf;
      kavulState.ISPEC = 2;
      kavulState.CGEN[1][1] = kavulState.CGEN[2][1] = kavulState.CGEN[3][1] = 6.0f;
      kavulState.ICOHS = {0, 1, 1, 1};
      kavulState.IWDIRF = 1;
      kavulState.IWDIR = 2;
      int ierr = -1;
      kavul::KWSPCO(30.0f, ierr);
      ASSERT_EQ(ierr, 0);
      EXPECT_EQ(kavulGust.EPSCOH, eps > 0.0f ? eps : 1.0e-20f) << "the limit is left clamped";
      for (int c = 1; c <= 4; ++c) {
        for (int p : {1, 3, 6}) EXPECT_EQ(kavul::KwCoherenceOf(p, c, 1), 1.0f) << icohf << " diagonal " << p;
        EXPECT_EQ(kavul::KwCoherenceOf(2, c, 1), eps < 1.0f ? 1.0f : 0.0f) << icohf << " column " << c;
        for (int p : {4, 5}) {
          if (eps < 1.0f) {
            EXPECT_GT(kavul::KwCoherenceOf(p, c, 1), 0.0f) << icohf;
            EXPECT_LT(kavul::KwCoherenceOf(p, c, 1), 1.0f) << icohf;
          } else {
            EXPECT_EQ(kavul::KwCoherenceOf(p, c, 1), 0.0f) << icohf;
          }
        }
      }
    }
  }
}

TEST_F(GustTest, UnknownProfileCodeIsRefused) {
  WindNodes({{0, 0, 10}, {10, 0, 10}}, {1, 1}, {0.5f}, 1, {20.0f});
  kavulGust.WPROF = 3.0f;
  int ierr = 0;
  kavul::KWSPCO(0.0f, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(Contains(Messages(), "/KWSPCO/ WIND PROFILE CODE 3 IS NOT 0, 1 OR 2"));
}

}  // namespace
}  // namespace kavultest
