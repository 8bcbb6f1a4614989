// Gamma, log-gamma and incomplete gamma against exact identities and
// reference values computed independently to 20 significant digits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numlib/numlb.h"
#include "stop_capture.h"

namespace {

using Lines = std::vector<std::string>;

constexpr double kSqrtPi = 1.7724538509055160273;

double RelErr(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

using numlib_test::ReportLine;

TEST(ChebyshevTables, TermCountsForTheLibraryAccuracy) {
  // GAMCS to 0.1 * eps3 (about 1.1e-17) needs 23 of its 42 terms; ALGMCS to
  // eps3 needs 6 of its 15: the running sum from the end first exceeds the
  // accuracy at those terms.
  EXPECT_EQ(numlb::GamcsTable().size(), 42u);
  EXPECT_EQ(numlb::AlgmcsTable().size(), 15u);
  EXPECT_EQ(numlb::INITDS(numlb::GamcsTable(), 42, 0.1f * static_cast<float>(numlb::DMCONS(3))),
            23);
  EXPECT_EQ(numlb::INITDS(numlb::AlgmcsTable(), 15, static_cast<float>(numlb::DMCONS(3))), 6);
}

TEST(ChebyshevTables, ClenshawSumOfKnownSeries) {
  // T0/2 + T1 + T2 at x: 0.5 + x + (2x^2 - 1).
  const double c[3] = {1.0, 1.0, 1.0};
  for (double x : {-1.0, -0.3, 0.0, 0.7, 1.05}) {
    EXPECT_NEAR(numlb::DCSEVL(x, c, 3), 0.5 + x + (2 * x * x - 1), 1e-15) << x;
  }
}

TEST(Gamma, FactorialsExactly) {
  // Up to 10 the series branch, beyond it Stirling's formula, whose
  // exponent of about 40 costs a few units of the last place.
  double fact = 1.0;
  for (int n = 1; n <= 20; ++n) {
    EXPECT_LE(RelErr(numlb::DGAMMA(n), fact), n <= 10 ? 1e-15 : 6e-15) << "Gamma(" << n << ")";
    fact *= n;
  }
  EXPECT_EQ(numlb::DGAMMA(1.0), 1.0);
  EXPECT_NEAR(numlb::DGAMMA(10.0), 362880.0, 362880.0 * 1e-15);
}

TEST(Gamma, HalfIntegersFromTheSquareRootOfPi) {
  EXPECT_LE(RelErr(numlb::DGAMMA(0.5), kSqrtPi), 2e-16);
  EXPECT_LE(RelErr(numlb::DGAMMA(-0.5), -2.0 * kSqrtPi), 4e-16);
  EXPECT_NEAR(numlb::DGAMMA(-0.5), -3.544907701811032, 1e-15);
  // Gamma(n + 1/2) = (2n)! / (4^n n!) sqrt(pi).
  double g = kSqrtPi;
  for (int n = 1; n <= 15; ++n) {
    g *= n - 0.5;
    EXPECT_LE(RelErr(numlb::DGAMMA(n + 0.5), g), n < 10 ? 2e-15 : 8e-15) << n;
  }
}

struct Ref {
  double x;
  double value;
  double tol;
};

TEST(Gamma, ReferenceValues) {
  const Ref refs[] = {
      {0.1, 9.5135076986687318363, 2e-15},
      {1e-5, 99999.422794225567673, 2e-15},
      {1.0 / 3.0, 2.6789385347077477889, 2e-15},
      {0.25, 3.6256099082219083119, 2e-15},
      {3.7, 4.1706517837966031654, 2e-15},
      {9.99, 354802.01701983092735, 4e-15},
      {10.5, 1133278.3889487855673, 1e-14},  // Stirling branch
      {-1.5, 2.3632718012073547031, 2e-15},
      {-2.5, -0.94530872048294188123, 2e-15},
      {-9.5, 2.7721279115751021321e-6, 1e-14},
      {-10.5, -2.6401218205477163162e-7, 1e-14},
      {-20.3, -6.4354662049893512025e-19, 1e-13},
      {25.25, 1.3821549138373969086e+24, 1e-14},
      // The exponent of Stirling's formula (360, 707) carries its rounding
      // into the result.
      {100.1, 1.4784544946515136799e+156, 2e-13},
      {171.5, 9.4833675668247993363e+307, 2e-13},
  };
  for (const Ref& r : refs) EXPECT_LE(RelErr(numlb::DGAMMA(r.x), r.value), r.tol) << r.x;
}

TEST(LogGamma, ReferenceValuesAndBranches) {
  const Ref refs[] = {
      {2.5, 0.28468287047291915963, 2e-15},
      {12.0, 17.502307845873885839, 2e-15},
      {200.0, 857.93366982585743682, 2e-15},  // Stirling branch
      {1000.5, 5908.6741758486774887, 2e-15},
      {1e6, 12815504.56914761166, 2e-15},
      {-10.5, -15.147270590717841146, 2e-14},  // reflection branch
      {-30.25, -74.022397450355477464, 2e-14},
  };
  for (const Ref& r : refs) EXPECT_LE(RelErr(numlb::DLNGAM(r.x), r.value), r.tol) << r.x;
  // log(199!) summed directly.
  long double lf = 0.0L;
  for (int k = 2; k < 200; ++k) lf += std::log(static_cast<long double>(k));
  EXPECT_LE(RelErr(numlb::DLNGAM(200.0), static_cast<double>(lf)), 2e-15);
}

TEST(LogGamma, SignOfGamma) {
  struct Case {
    double x;
    double sign;
  } cases[] = {{3.5, 1}, {-0.5, -1}, {-1.5, 1}, {-2.5, -1}, {-11.5, 1}, {-12.5, -1}};
  for (const Case& c : cases) {
    double lg = 0.0, sg = 0.0;
    numlb::DLGAMS(c.x, lg, sg);
    EXPECT_EQ(sg, c.sign) << c.x;
    EXPECT_EQ(lg, numlb::DLNGAM(c.x));
  }
}

TEST(IncompleteGamma, ExactIdentities) {
  // x = 0: Gamma(a).
  EXPECT_NEAR(numlb::DGAMIC(2.0, 0.0), 1.0, 1e-15);
  EXPECT_LE(RelErr(numlb::DGAMIC(5.0, 0.0), 24.0), 2e-15);
  // a = 1: exp(-x), so P(1, x) = 1 - exp(-x).
  for (double x : {0.1, 0.5, 0.99, 1.0, 2.0, 7.5, 30.0}) {
    EXPECT_LE(RelErr(numlb::DGAMIC(1.0, x), std::exp(-x)), 4e-15) << x;
    EXPECT_NEAR(1.0 - numlb::DGAMIC(1.0, x), -std::expm1(-x), 4e-16) << x;
  }
  EXPECT_NEAR(numlb::DGAMIC(1.0, 2.0), 0.1353352832366127, 2e-16);
  // a = 2: (1 + x) exp(-x); a = 1/2: sqrt(pi) erfc(sqrt(x)).
  for (double x : {0.25, 0.5, 1.5, 4.0}) {
    EXPECT_LE(RelErr(numlb::DGAMIC(2.0, x), (1.0 + x) * std::exp(-x)), 4e-15) << x;
    EXPECT_LE(RelErr(numlb::DGAMIC(0.5, x), kSqrtPi * std::erfc(std::sqrt(x))), 8e-15) << x;
  }
}

TEST(IncompleteGamma, ReferenceValuesOnEveryRoute) {
  struct Case {
    double a, x, value;
    double tol = 2e-14;
  } cases[] = {
      {0.5, 2.0, 0.080647117960317690789},      // continued fraction, a < x
      {3.0, 2.0, 1.3533528323661269189},        // Tricomi's function, a >= x >= 1
      {10.0, 3.0, 362479.92910734369471},
      {30.0, 31.0, 3.5778382572702151942e+30},
      {5.0, 20.0, 0.00040667385432161721369},
      {0.3, 5.0, 0.001948464975748744369},
      {-2.5, 3.0, 0.0005294328305010099745},
      {2.0, 0.5, 0.90979598956895013541},       // Taylor series, x < 1
      {2.5, 0.7, 1.228726964865296512},
      {0.5, 0.25, 0.84989183807993112979},
      // h = 1 - x^a gamma*(a, x) is about 2e-4 here: four digits cancel.
      {1e-4, 0.1, 1.8227254466517034066, 2e-12},
      {-0.5, 0.5, 0.5906913067325993444},
      {-1.5, 0.5, 0.74989097545920949904},      // second series, a < -1/2
      {-0.9995, 0.3, 1.56319324274110057, 1e-13},
      {0.0, 0.5, 0.55977359477616081175},       // a at a non-positive integer
      {0.0, 1.0, 0.21938393439552027368},
      {-1.0, 0.5, 0.65328772464910603546},
      {-1.0, 1.0, 0.14849550677592204792},
      {-2.0, 0.5, 0.88641745710071382948},
      {-3.0, 0.2, 31.180903777291983387},
  };
  for (const Case& c : cases)
    EXPECT_LE(RelErr(numlb::DGAMIC(c.a, c.x), c.value), c.tol) << c.a << ", " << c.x;
}

struct Fatal {
  const char* what;
  double (*call)();
  int nerr;
  const char* text;
};

TEST(GammaDeath, ErrorsPrintTheirMessageAndStop) {
  const Fatal cases[] = {
      {"DGAMMA(0)", [] { return numlb::DGAMMA(0.0); }, 4, "DGAMMA  X IS 0"},
      {"DGAMMA(-3)", [] { return numlb::DGAMMA(-3.0); }, 4, "DGAMMA  X IS A NEGATIVE INTEGER"},
      {"DGAMMA(-20)", [] { return numlb::DGAMMA(-20.0); }, 1,
       "DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER"},
      {"DGAMMA(-2.0000000001)", [] { return numlb::DGAMMA(-2.0000000001); }, 1,
       "DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
      {"DGAMMA(200)", [] { return numlb::DGAMMA(200.0); }, 3,
       "DGAMMA  X SO BIG GAMMA OVERFLOWS"},
      {"DGAMMA(-200.5)", [] { return numlb::DGAMMA(-200.5); }, 2,
       "DGAMMA  X SO SMALL GAMMA UNDERFLOWS"},
      // sin(12 pi) is not exactly 0 in double precision: the precision test
      // reports the negative integer.
      {"DLNGAM(-12)", [] { return numlb::DLNGAM(-12.0); }, 1,
       "DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
      {"DLNGAM(1e306)", [] { return numlb::DLNGAM(1e306); }, 2,
       "DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS"},
      {"D9LGMC(9)", [] { return numlb::D9LGMC(9.0); }, 1, "D9LGMC  X MUST BE GE 10"},
      {"DGAMIC(-1,0)", [] { return numlb::DGAMIC(-1.0, 0.0); }, 3,
       "DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED"},
      {"DGAMIC(1,-1)", [] { return numlb::DGAMIC(1.0, -1.0); }, 2, "DGAMIC  X IS NEGATIVE"},
      {"DCSEVL(1.2)", [] { return numlb::DCSEVL(1.2, numlb::GamcsTable(), 10); }, 1,
       "DCSEVL  X OUTSIDE (-1,+1)"},
      {"DCSEVL(n=0)", [] { return numlb::DCSEVL(0.5, numlb::GamcsTable(), 0); }, 2,
       "DCSEVL  NUMBER OF TERMS LE 0"},
      {"INITDS(eta)",
       [] { return static_cast<double>(numlb::INITDS(numlb::AlgmcsTable(), 15, 1e-40f)); }, 1,
       "INITDS  ETA MAY BE TOO SMALL"},
      {"D9LGIT(x>a)", [] { return numlb::D9LGIT(1.0, 2.0, 0.0); }, 2,
       "D9LGIT  X SHOULD BE GT 0.0 AND LE A"},
      {"D9GMIC(a>0)", [] { return numlb::D9GMIC(0.5, 0.5, std::log(0.5)); }, 2,
       "D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER"},
      // Next to 0 gamma passes the largest number.
      {"DGAMMA(smallest)", [] { return numlb::DGAMMA(std::numeric_limits<double>::denorm_min()); },
       3, "DGAMMA  X SO BIG GAMMA OVERFLOWS"},
      {"DGAMMA(-smallest)",
       [] { return numlb::DGAMMA(-std::numeric_limits<double>::denorm_min()); }, 3,
       "DGAMMA  X SO BIG GAMMA OVERFLOWS"},
      // A beyond every 32-bit integer, x below 1: x^a e^-x / |a| passes the
      // largest number.
      {"DGAMIC(-3e9,0.5)", [] { return numlb::DGAMIC(-3e9, 0.5); }, 5,
       "D9GMIC  RESULT OVERFLOWS"},
  };
  for (const Fatal& f : cases) {
    Lines lines;
    NUMLIB_EXPECT_STOP(f.call(), 1, lines);
    ASSERT_EQ(lines.size(), 2u) << f.what;
    EXPECT_EQ(lines[0], " ERROR " + std::string(4 - std::to_string(f.nerr).size(), ' ') +
                            std::to_string(f.nerr) + " IN ")
        << f.what;
    EXPECT_EQ(lines[1], ReportLine(f.text)) << f.what;
  }
}

TEST(IncompleteGamma, NothingIsLeftBeyondAnInfiniteX) {
  for (double a : {1.0, 0.5, 0.0, -2.5, -3.0, 40.0})
    EXPECT_EQ(numlb::DGAMIC(a, HUGE_VAL), 0.0) << a;
}

TEST(IncompleteGamma, TricomiSeriesBeyondThirtyTwoBits) {
  // With ALGAP1 = 0, SGNGAM = 1 and x = 1 the result is
  // e^-1 s + e^(log S - log gamma(1 + aeps)), where only the fraction aeps
  // of a enters S and the second series s is 1 + O(1/|a|).
  const double x = 1.0;
  const double ae = -0.25;
  long double S = 1.0L, te = ae;
  for (int k = 1; k <= 40; ++k) {
    te = -x * te / k;
    S += te / (ae + k);
  }
  const double want = std::exp(-1.0) + std::exp(std::log(static_cast<double>(S)) -
                                                 std::lgamma(1.0 + ae));
  for (double a : {-1.25, -3e9 - 0.25, -1e12 - 0.25}) {
    const double got = numlb::D9GMIT(a, x, 0.0, 1.0, 0.0);
    EXPECT_LE(RelErr(got, want), a == -1.25 ? 1e-14 : 1e-9) << a;
  }
}

TEST(Gamma, NanIsHandedBack) {
  EXPECT_TRUE(std::isnan(numlb::DGAMMA(std::nan(""))));
  EXPECT_TRUE(std::isnan(numlb::DLNGAM(std::nan(""))));
  EXPECT_TRUE(std::isnan(numlb::DGAMIC(std::nan(""), 1.0)));
  EXPECT_TRUE(std::isnan(numlb::DGAMIC(1.0, std::nan(""))));
}

}  // namespace
