// Gauss quadrature rules and the vector kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "numlib/numlb.h"
#include "stop_capture.h"

namespace {


// Checks GAUSSQ against rules known in closed form, and SSCAL and DCOPY against short vectors
// worked by hand. Gauss sizes the arrays, runs GAUSSQ and hands back nodes and weights, which
// ExpectRule compares entry by entry, so the order of the nodes is tested along with their values.
// The two stopping tests run the call in a child process and compare the lines it wrote before it
// ended. Every test builds its own data, so they can run in any order.
struct Rule {
  std::vector<double> t, w;
};

// kpts counts the end points to be fixed, and e1 and e2 supply them; with kpts 1 the tests give e1
// alone. b is work space and is dropped on return.
Rule Gauss(int kind, int n, double alpha = 0.0, double beta = 0.0, int kpts = 0,
           double e1 = 0.0, double e2 = 0.0) {
  Rule r{std::vector<double>(n), std::vector<double>(n)};
  std::vector<double> b(n);
  const double endpts[2] = {e1, e2};
  numlb::GAUSSQ(kind, n, alpha, beta, kpts, endpts, b, r.t, r.w);
  return r;
}

// The ASSERT leaves this helper but not the calling test; it keeps the loop from reading past r.t.
// w must be as long as t. tol is absolute, and 0.0 demands equal values.
void ExpectRule(const Rule& r, const std::vector<double>& t, const std::vector<double>& w,
                double tol, const std::string& what) {
  ASSERT_EQ(r.t.size(), t.size()) << what;
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_NEAR(r.t[i], t[i], tol) << what << " node " << i + 1;
    EXPECT_NEAR(r.w[i], w[i], tol) << what << " weight " << i + 1;
  }
}

TEST(GaussRules, LegendreOneAndTwoPoints) {
  ExpectRule(Gauss(1, 1), {0.0}, {2.0}, 1e-15, "N 1");
  ExpectRule(Gauss(1, 2), {-0.5773502691896258, 0.5773502691896258}, {1.0, 1.0}, 1e-15, "N 2");
}

TEST(GaussRules, KindsOutsideTheTableAreLegendre) {
  for (int kind : {0, 7, -3}) {
    const Rule ref = Gauss(1, 5);
    const Rule r = Gauss(kind, 5);
    // Tolerance 0.0: an unknown kind must give the very same numbers as kind 1, not merely close
    // ones.
    ExpectRule(r, ref.t, ref.w, 0.0, "kind " + std::to_string(kind));
  }
}

TEST(GaussRules, ChebyshevFirstKind) {
  for (int n : {1, 3, 6}) {
    std::vector<double> t, w;
    // k runs downwards because the cosine falls as k grows, and GAUSSQ returns ascending nodes.
    // For n = 3 this gives -0.866, 0, 0.866.
    for (int k = n; k >= 1; --k) {
      t.push_back(std::cos((2 * k - 1) * std::numbers::pi / (2 * n)));
      w.push_back(std::numbers::pi / n);
    }
    ExpectRule(Gauss(2, n), t, w, 2e-15, "N " + std::to_string(n));
  }
}

TEST(GaussRules, OtherClassicalWeights) {
  // Chebyshev second kind: cos(k pi/(n+1)), pi/(n+1) sin^2.
  ExpectRule(Gauss(3, 2), {-0.5, 0.5}, {std::numbers::pi / 4, std::numbers::pi / 4}, 2e-15, "Chebyshev 2");
  // Hermite: +-1/sqrt(2), sqrt(pi)/2.
  ExpectRule(Gauss(4, 2), {-std::sqrt(0.5), std::sqrt(0.5)},
             {std::sqrt(std::numbers::pi) / 2, std::sqrt(std::numbers::pi) / 2}, 2e-15, "Hermite");
  // Laguerre: 2 -+ sqrt(2), (2 +- sqrt(2))/4.
  const double s2 = std::sqrt(2.0);
  ExpectRule(Gauss(6, 2), {2 - s2, 2 + s2}, {(2 + s2) / 4, (2 - s2) / 4}, 4e-15, "Laguerre");
  // Jacobi with ALPHA = BETA = 0 is Legendre.
  const Rule leg = Gauss(1, 4);
  ExpectRule(Gauss(5, 4), leg.t, leg.w, 4e-15, "Jacobi 0 0");
  // Jacobi (1-x) on one point: node -1/3, weight 2.
  ExpectRule(Gauss(5, 1, 1.0, 0.0), {-1.0 / 3.0}, {2.0}, 2e-15, "Jacobi 1 0");
}

TEST(GaussRules, OnePointJacobiWithOppositeExponents) {
  // ALPHA + BETA = 0 on one point: the diagonal stays (BETA-ALPHA)/2.
  ExpectRule(Gauss(5, 1), {0.0}, {2.0}, 2e-15, "Jacobi 0 0");
  // The node is (-0.5 - 0.5)/2 = -0.5, so a diagonal wrongly set to zero when the exponents cancel
  // would show here.
  const Rule r = Gauss(5, 1, 0.5, -0.5);
  EXPECT_NEAR(r.t[0], -0.5, 2e-15);
  EXPECT_NEAR(r.w[0], std::numbers::pi, 2e-15);  // integral of sqrt((1-x)/(1+x))
}

TEST(GaussRules, LobattoAndRadauFixTheirEndPoints) {
  // Both ends are fixed, which for three points gives Simpson's rule.
  ExpectRule(Gauss(1, 3, 0, 0, 2, -1.0, 1.0), {-1.0, 0.0, 1.0}, {1.0 / 3, 4.0 / 3, 1.0 / 3},
             2e-15, "Lobatto 3");
  const double r5 = 1.0 / std::sqrt(5.0);
  ExpectRule(Gauss(1, 4, 0, 0, 2, -1.0, 1.0), {-1.0, -r5, r5, 1.0},
             {1.0 / 6, 5.0 / 6, 5.0 / 6, 1.0 / 6}, 2e-15, "Lobatto 4");
  // One fixed end. The weights add up to 2 and the first moment is -0.5 + 1.5/3 = 0, as for the
  // integral over [-1, 1].
  ExpectRule(Gauss(1, 2, 0, 0, 1, -1.0), {-1.0, 1.0 / 3}, {0.5, 1.5}, 2e-15, "Radau 2");
  // One point: nothing to modify, the Gauss point stays.
  ExpectRule(Gauss(1, 1, 0, 0, 2, -1.0, 1.0), {0.0}, {2.0}, 0.0, "Lobatto 1");
}

TEST(GaussRules, SixtyPointLegendreIntegratesPolynomialsExactly) {
  const Rule r = Gauss(1, 60);
  double sum = 0.0, even = 0.0, odd = 0.0;
  for (int i = 0; i < 60; ++i) {
    sum += r.w[i];
    // Sixty points are exact up to degree 119, so 118 is the highest even power to try; its
    // integral over [-1, 1] is 2/119.
    even += r.w[i] * std::pow(r.t[i], 118);
    odd += r.w[i] * std::pow(r.t[i], 117);
    if (i > 0) {
      EXPECT_LT(r.t[i - 1], r.t[i]);
    }
    EXPECT_NEAR(r.t[i], -r.t[59 - i], 1e-15);
  }
  EXPECT_NEAR(sum, 2.0, 1e-14);
  EXPECT_NEAR(even, 2.0 / 119.0, 1e-14);
  EXPECT_NEAR(odd, 0.0, 1e-14);
}

TEST(GaussRulesDeath, UnconvergedRuleIsReported) {
  std::vector<std::string> lines;
  // The NaN goes in as a fixed end point. It needs a rule of more than one point, since a
  // one-point rule is not modified.
  NUMLIB_EXPECT_STOP(Gauss(1, 3, 0, 0, 2, std::nan(""), 1.0), 1, lines);
  std::string msg = "GAUSSQ  NO CONVERGENCE IN 30 ITERATIONS OF GBTQL2";
  // The captured lines keep their trailing blanks, so the expected text must be padded as well.
  msg.resize(72, ' ');
  EXPECT_EQ(lines, (std::vector<std::string>{" ERROR    1 IN ", "+              " + msg}));
}

TEST(GaussRulesDeath, LaguerreWeightWithoutAMomentStops) {
  // ALPHA = -1: the zeroth moment gamma(ALPHA + 1) does not exist.
  std::vector<std::string> lines;
  // The exit status is 1 although the report carries number 4; the two are checked separately.
  NUMLIB_EXPECT_STOP(Gauss(6, 3, -1.0), 1, lines);
  std::string msg = "DGAMMA  X IS 0";
  msg.resize(72, ' ');
  EXPECT_EQ(lines, (std::vector<std::string>{" ERROR    4 IN ", "+              " + msg}));
}

TEST(GaussRules, RuleOfNoPointsTouchesNothing) {
  // The 7.0 marks would reveal a write to the first node or weight.
  std::vector<double> b{7.0}, t{7.0}, w{7.0};
  const double endpts[2] = {0, 0};
  numlb::GAUSSQ(1, 0, 0, 0, 0, endpts, b, t, w);
  EXPECT_EQ(t[0], 7.0);
  EXPECT_EQ(w[0], 7.0);
}

TEST(VectorKernels, SscalSpecialFactors) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> v{1.0f, inf, std::nanf(""), -2.0f};
  numlb::SSCAL(4, 1.0f, v, 1);
  EXPECT_EQ(v[1], inf);
  EXPECT_TRUE(std::isnan(v[2]));
  // Zero has to be stored, not multiplied in: 0 * inf is NaN, and a NaN would stay NaN.
  numlb::SSCAL(4, 0.0f, v, 1);
  for (float x : v) EXPECT_EQ(x, 0.0f);
}

TEST(VectorKernels, SscalMatchesThePlainLoop) {
  for (float sa : {-1.0f, 0.0f, 2.5f, -0.3f}) {
    for (int n : {1, 5, 6, 7, 13, 20}) {
      std::vector<float> v(n), ref(n);
      for (int i = 0; i < n; ++i) v[i] = ref[i] = 0.1f * (i + 1) - 0.7f;
      for (float& x : ref) x = sa * x;
      numlb::SSCAL(n, sa, v, 1);
      // Exact comparison: SSCAL must round like one float product per element at all these
      // lengths.
      for (int i = 0; i < n; ++i) EXPECT_EQ(v[i], ref[i]) << "sa " << sa << " n " << n;
    }
  }
}

TEST(VectorKernels, SscalWithStrides) {
  std::vector<float> v{1, 2, 3, 4, 5, 6, 7};
  // Elements 0, 3 and 6 are scaled: 1, 4, 7 become 2, 8, 14.
  numlb::SSCAL(3, 2.0f, v, 3);
  EXPECT_EQ(v, (std::vector<float>{2, 2, 3, 8, 5, 6, 14}));
  numlb::SSCAL(3, 2.0f, v, 0);   // no stride: nothing
  numlb::SSCAL(3, 2.0f, v, -1);  // negative stride: nothing
  numlb::SSCAL(0, 2.0f, v, 1);
  EXPECT_EQ(v, (std::vector<float>{2, 2, 3, 8, 5, 6, 14}));
}

TEST(VectorKernels, DcopyUnitAndOtherStrides) {
  std::vector<double> x(16);
  for (int i = 0; i < 16; ++i) x[i] = i + 1;
  std::vector<double> y(16, 0.0);
  numlb::DCOPY(16, x, 1, y, 1);
  EXPECT_EQ(y, x);

  std::vector<double> rev(4, 0.0);
  // A negative stride starts at the far end, here x[3], and walks back to x[0].
  numlb::DCOPY(4, x, -1, rev, 1);
  EXPECT_EQ(rev, (std::vector<double>{4, 3, 2, 1}));

  std::vector<double> spread(7, 0.0);
  // Reads x[0], x[2], x[4] and writes to 0, 3 and 6; seven elements are just enough, (3 - 1) * 3 +
  // 1.
  numlb::DCOPY(3, x, 2, spread, 3);
  EXPECT_EQ(spread, (std::vector<double>{1, 0, 0, 3, 0, 0, 5}));

  std::vector<double> back(4, 0.0);
  numlb::DCOPY(4, x, 1, back, -1);
  EXPECT_EQ(back, (std::vector<double>{4, 3, 2, 1}));

  std::vector<double> none{9.0};
  numlb::DCOPY(0, x, 1, none, 1);
  EXPECT_EQ(none[0], 9.0);
}

}  // namespace
