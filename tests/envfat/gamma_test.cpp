// The library's gamma and incomplete gamma functions.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "numlib/numlb.h"
#include "tests/envfat/num_fixture.h"

namespace eftest {
namespace {

TEST(EnvfatGamma, GammaValuesAndRange) {
  const struct {
    double x, expected;
  } cases[] = {{5.0, 24.0},
               {0.5, 1.7724538509055159},
               {1.0, 1.0},
               {3.7, 4.170651783796603},
               {34.0, 8.68331761881189e36}};
  for (const auto& c : cases) {
    double v = -1.0;
    std::int32_t code = 9;
    sealb::EFGAMA(c.x, v, code);
    EXPECT_EQ(code, 0) << c.x;
    EXPECT_NEAR(v / c.expected, 1.0, 1e-10) << c.x;
  }
  const struct {
    double x;
    std::int32_t code;
  } bad[] = {{34.0001, 2}, {0.0, 1}, {-2.0, 1}, {1e-39, 1}};
  for (const auto& b : bad) {
    double v = -7.0;
    std::int32_t code = 0;
    sealb::EFGAMA(b.x, v, code);
    EXPECT_EQ(code, b.code) << b.x;
    EXPECT_EQ(v, -7.0) << b.x;  // untouched
  }
}

TEST(EnvfatGamma, IncompleteGammaInItsThreeRanges) {
  // Gamma(1, x) = e^-x: quadrature (weights sum to 1) and expansion exact
  // to rounding, the series within its stopping rule.
  double v = 0.0;
  std::int32_t code = 9;
  sealb::EFGAMI(1.0, 10.0, v, code);
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(v / std::exp(-10.0), 1.0, 1e-12);
  sealb::EFGAMI(1.0, 30.0, v, code);
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(v / std::exp(-30.0), 1.0, 1e-14);
  sealb::EFGAMI(1.0, 2.0, v, code);
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(v, 0.1353436, 5e-8);  // the series stops at n = 9
  EXPECT_NEAR(v, std::exp(-2.0), 1e-4);

  // The range boundaries: x = 5 is still the series, 5.0001 the quadrature;
  // 25 is the quadrature, 25.0001 the four-term expansion.
  sealb::EFGAMI(1.0, 5.0, v, code);
  EXPECT_GT(std::abs(v - std::exp(-5.0)), 1e-9);
  sealb::EFGAMI(1.0, 5.0001, v, code);
  EXPECT_NEAR(v / std::exp(-5.0001), 1.0, 1e-12);
  sealb::EFGAMI(5.5, 25.0, v, code);
  EXPECT_NEAR(v / numlb::DGAMIC(5.5, 25.0), 1.0, 1e-6);
  sealb::EFGAMI(5.5, 25.0001, v, code);
  EXPECT_GT(std::abs(v / numlb::DGAMIC(5.5, 25.0001) - 1.0), 1e-5);
  // A value against the reference function in the series range.
  sealb::EFGAMI(2.5, 1.5, v, code);
  EXPECT_NEAR(v / numlb::DGAMIC(2.5, 1.5), 1.0, 1e-4);
  // Given Gamma(a), the same value in every range.
  for (const double x : {1.5, 10.0, 30.0}) {
    double g = 0.0, w = 0.0;
    std::int32_t gc = 0, known = 9;
    sealb::EFGAMA(2.5, g, gc);
    sealb::EFGAMI(2.5, x, v, code);
    sealb::EFGAMI(2.5, x, g, gc, w, known);
    EXPECT_EQ(known, code) << x;
    EXPECT_EQ(w, v) << x;
  }
}

TEST(EnvfatGamma, IncompleteGammaErrorCodes) {
  const struct {
    double a, x;
    std::int32_t code;
    double value;  // -7 untouched
  } cases[] = {{0.0, 1.0, 1, -7.0},  {-1.0, 1.0, 1, -7.0}, {1.0, 0.0, 2, -7.0},
               {1.0, 100.0, 3, 0.0}, {40.0, 1.0, 7, -7.0}, {1e-39, 1.0, 6, -7.0}};
  for (const auto& c : cases) {
    double v = -7.0;
    std::int32_t code = 0;
    sealb::EFGAMI(c.a, c.x, v, code);
    EXPECT_EQ(code, c.code) << c.a << " " << c.x;
    // Given Gamma(a) as EFGAMA has it, the same code and value.
    double g = 0.0, w = -7.0;
    std::int32_t gc = 0, known = 0;
    sealb::EFGAMA(c.a, g, gc);
    sealb::EFGAMI(c.a, c.x, g, gc, w, known);
    EXPECT_EQ(known, code) << c.a << " " << c.x;
    EXPECT_EQ(w, v) << c.a << " " << c.x;
    EXPECT_EQ(v, c.value) << c.a << " " << c.x;
  }
}

TEST(EnvfatGamma, SharedXGivesTheValuesOfOneCallToTheBit) {
  // Gamma(a, x) in the series, quadrature and expansion ranges and at
  // their edges, and at x so small that Gamma(a) is the answer, as bit patterns that EFGAMI gave when every call took its
  // own logarithms (this machine's libm, -ffp-contract=off).  Each a alone
  // and all three a at one prepared x must give them.
  const struct {
    double a, x;
    std::uint64_t bits;
    std::int32_t code;
  } cases[] = {
      {2.5, 1.5, 0x3fedc6d4f2eff537ULL, 0},
      {2.5, 5, 0x3fb99db7921c9130ULL, 0},
      {2.5, 5.0001, 0x3fb999f989a0b0abULL, 0},
      {2.5, 12.3, 0x3f2cff6d254eec74ULL, 0},
      {2.5, 25, 0x3e1fa610b8874c9bULL, 0},
      {2.5, 30, 0x3db1c3f23946adaeULL, 0},
      {3.5, 1.5, 0x400787885f47d034ULL, 0},
      {3.5, 5, 0x3fe40e2d2b5782f8ULL, 0},
      {3.5, 5.0001, 0x3fe40d9565011f02ULL, 0},
      {3.5, 12.3, 0x3f6850ce836dff32ULL, 0},
      {3.5, 25, 0x3e69c5cce202e198ULL, 0},
      {3.5, 30, 0x3e013cd00aa9cb21ULL, 0},
      {4, 1.5, 0x40166cb236eb0c23ULL, 0},
      {4, 5, 0x3ff971c3e3f0532cULL, 0},
      {4, 5.0001, 0x3ff970ee9233a414ULL, 0},
      {4, 12.3, 0x3f86526209d909abULL, 0},
      {4, 25, 0x3e9074995b21593aULL, 0},
      {4, 30, 0x3e2805d4a60d4b8dULL, 0},
      // Lower parts far below the last bit of Gamma(a), and near it.
      {2.5, 1e-09, 0x3ff544fa6d48d66fULL, 0},
      {3.5, 1e-06, 0x400a9639089b0c0bULL, 0},
      {1, 1e-18, 0x3ff000000002644dULL, 0},
      {1, 1e-17, 0x3ff000000002644dULL, 0},
      {2.5, 1e-07, 0x3ff544fa6d48d66fULL, 0},
      {2.5, 1e-06, 0x3ff544fa6d48d66dULL, 0},
      {0.5, 1e-30, 0x3ffc5bf891b67336ULL, 0},
      {5.5, 0.001, 0x404a2be024789fdbULL, 0},
  };
  for (const auto& c : cases) {
    double g = 0.0, v = 0.0;
    std::int32_t gc = 0, code = 9;
    sealb::EFGAMA(c.a, g, gc);
    sealb::EFGAMI(c.a, c.x, g, gc, v, code);
    EXPECT_EQ(code, c.code) << c.a << " " << c.x;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v), c.bits) << c.a << " " << c.x;
    sealb::EFGAMI(c.a, c.x, v, code);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v), c.bits) << c.a << " " << c.x;
  }
  for (const auto& one : cases) {
    const double x = one.x;
    sealb::GammaAtX at;
    sealb::EFGAMX(x, at);
    for (const auto& c : cases) {
      if (c.x != x) continue;
      double g = 0.0, v = 0.0;
      std::int32_t gc = 0, code = 9;
      sealb::EFGAMA(c.a, g, gc);
      sealb::EFGAMI(c.a, at, g, gc, v, code);
      EXPECT_EQ(code, c.code) << c.a << " " << x;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(v), c.bits) << c.a << " " << x;
    }
  }
  // The error codes at a prepared x are those of EFGAMI on it.
  const struct {
    double a, x;
    std::int32_t code;
  } bad[] = {{0.0, 1.0, 1}, {2.5, 0.0, 2}, {2.5, -3.0, 2}, {1.0, 100.0, 3}, {40.0, 1.0, 7}, {60.0, 12.0, 3}};
  for (const auto& b : bad) {
    sealb::GammaAtX at;
    sealb::EFGAMX(b.x, at);
    double g = 0.0, v = -7.0, w = -7.0;
    std::int32_t gc = 0, code = 0, one = 0;
    sealb::EFGAMA(b.a, g, gc);
    sealb::EFGAMI(b.a, at, g, gc, v, code);
    sealb::EFGAMI(b.a, b.x, g, gc, w, one);
    EXPECT_EQ(code, b.code) << b.a << " " << b.x;
    EXPECT_EQ(one, b.code) << b.a << " " << b.x;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(w)) << b.a << " " << b.x;
  }
}

TEST(EnvfatGamma, QuadratureByRootsLiesWithinItsBoundOfTheLogarithms) {
  // Every a of a whole number of quarters from 1 to 17 over the
  // quadrature range and its edges: EFGAMI's code is 0 and its value
  // within the bound, the bound no wider than 1e-12 of the value; outside
  // the range, at other a and at a beyond 17 nothing is set.
  for (int q = 0; q <= 64; ++q) {
    const double a = 1.0 + q / 4.0;
    for (int i = 0; i <= 400; ++i) {
      const double x = i == 0 ? std::nextafter(5.0, 6.0) : 5.0 + 20.0 * i / 400.0;
      sealb::GammaRootsAtX at;
      sealb::EFGAMR(x, at);
      double quick = 0.0, bound = -1.0, v = 0.0;
      ASSERT_TRUE(sealb::EFGAMQ(a, at, quick, bound)) << a << " " << x;
      std::int32_t code = 9;
      sealb::EFGAMI(a, x, v, code);
      ASSERT_EQ(code, 0) << a << " " << x;
      EXPECT_LE(std::abs(quick - v), bound) << a << " " << x;
      EXPECT_LE(bound, 1e-12 * quick) << a << " " << x;
      // Far inside the bound: the two lie within 5e-14 of each other.
      EXPECT_LE(std::abs(quick - v), 5e-14 * v) << a << " " << x;
    }
  }
  const struct {
    double a, x;
  } refused[] = {{2.5, 5.0}, {2.5, 25.0001}, {2.5, 1.0}, {2.5, 30.0}, {2.4, 10.0}, {0.75, 10.0},
                 {17.25, 10.0}, {std::nan(""), 10.0}, {2.5, std::nan("")}};
  for (const auto& r : refused) {
    sealb::GammaRootsAtX at;
    sealb::EFGAMR(r.x, at);
    double v = -7.0, b = -7.0;
    EXPECT_FALSE(sealb::EFGAMQ(r.a, at, v, b)) << r.a << " " << r.x;
    EXPECT_EQ(v, -7.0);
    EXPECT_EQ(b, -7.0);
  }
}

TEST(EnvfatGamma, SeriesByReciprocalsLiesWithinItsBoundOfTheDivisions) {
  // Half-whole a from 1 to 17 and a = 2.7 (x^a by pow) over x from 1e-30
  // to 5, 96 to a factor of ten: where EFGAMS answers, EFGAMI's code is 0
  // and its value within the bound; it answers nearly everywhere, and not
  // where EFGAMI takes Gamma(a) itself or its exponent leaves its limits.
  for (const double a : {1.0, 1.5, 2.0, 2.5, 3.5, 4.0, 5.5, 9.0, 17.0, 2.7}) {
    sealb::GammaOfA ga;
    sealb::EFGAMK(a, ga);
    int answered = 0, cases = 0;
    for (int i = -30 * 96; i <= 67; ++i) {
      const double x = std::min(5.0, std::pow(10.0, i / 96.0));
      double quick = 0.0, bound = -1.0, v = 0.0;
      std::int32_t code = 9;
      sealb::EFGAMI(a, x, v, code);
      ++cases;
      if (!sealb::EFGAMS(ga, x, std::exp(-x), quick, bound)) continue;
      ++answered;
      ASSERT_EQ(code, 0) << a << " " << x;
      EXPECT_LE(std::abs(quick - v), bound) << a << " " << x;
    }
    // Gamma(a) itself is EFGAMI's answer below x of about e^(-41 / a); the
    // binary exponent leaves a factor 2^(1 / a) unsure above it.
    const double shortcut = -41.0 / a / 2.302585092994046;
    EXPECT_GT(answered, static_cast<int>((cases - 96 * (30 + shortcut + 0.31)) * 0.98)) << a;
  }
  const struct {
    double a, x;
  } refused[] = {{2.5, 0.0}, {2.5, -1.0}, {2.5, 5.0001}, {2.5, std::nan("")}, {40.0, 1.0}, {2.5, 1e-30}};
  for (const auto& r : refused) {
    sealb::GammaOfA ga;
    sealb::EFGAMK(r.a, ga);
    double v = -7.0, b = -7.0;
    EXPECT_FALSE(sealb::EFGAMS(ga, r.x, std::exp(-r.x), v, b)) << r.a << " " << r.x;
    EXPECT_EQ(v, -7.0);
  }
}

}  // namespace
}  // namespace eftest
