// Rainflow counting, fatigue damage of a series and of a series simulated
// from a response spectrum, and the pieces of that simulation.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "tests/envfat/num_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pointwise;

std::vector<float> TurningPoints(const std::vector<float>& x) {
  std::vector<float> tp(x.size() + 1, -99.0f);
  std::int32_t n = -1;
  sealb::EFTURN(x, static_cast<std::int32_t>(x.size()), tp, n);
  tp.resize(static_cast<std::size_t>(n));
  return tp;
}

std::vector<float> Ranges(const std::vector<float>& p) {
  std::vector<float> r(p.size() + 1, -99.0f);
  std::int32_t n = -1;
  sealb::EFRFLW(p, static_cast<std::int32_t>(p.size()), r, n);
  r.resize(static_cast<std::size_t>(n));
  return r;
}

TEST(EnvfatRainflow, TurningPoints) {
  const struct {
    std::vector<float> x, tp;
  } cases[] = {{{0, 2, 1, 3, 0}, {2, 1, 3}},
               {{1, 0, 4, 1, 3, 0, 5, -1, 0}, {0, 4, 1, 3, 0, 5, -1}},
               {{0, 1, 1, 0}, {1}},  // a flat top is one turning point
               {{0, 1, 2, 3}, {}},
               {{5, 1}, {}},
               {{}, {}}};
  for (const auto& c : cases) EXPECT_EQ(TurningPoints(c.x), c.tp);
}

TEST(EnvfatRainflow, CountingRule) {
  const struct {
    std::vector<float> p, ranges;
  } cases[] = {
      // 2 and 4 in the main pass, 5 when the start is fed again; -1 unread.
      {{0, 4, 1, 3, 0, 5, -1}, {2, 4, 5}},
      {{0, 2, 1, 3, 0}, {1, 3}},
      {{0, 5, 0}, {5}},
      {{2, 2, 2, 2}, {}},
      {{1, 1, 1, 7}, {}},  // only the last point differs
      {{3}, {}},
      // Equal ranges close, except at the start of the main pass, which
      // the residue pass closes.
      {{0, 2, 0, 2, 0, 2, 0}, {2, 2, 2}},
      // Growing swings stay open until the residue pass, which counts them
      // as the repeated history -6, 1, -2, 3, -4, 5 would be counted.
      {{0, 1, -2, 3, -4, 5, -6, 7}, {3, 7, 11}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ranges(c.p), c.ranges) << ::testing::PrintToString(c.p);
}

TEST(EnvfatRainflow, ManyOpenPointsNeedNoFixedStack) {
  // 3000 ever-growing swings keep every point open in the main pass.
  std::vector<float> p;
  for (int i = 0; i < 3000; ++i) p.push_back(static_cast<float>((i % 2 == 0 ? 1 : -1) * i));
  p.push_back(0.0f);
  const std::vector<float> r = Ranges(p);
  ASSERT_FALSE(r.empty());
  EXPECT_LE(*std::max_element(r.begin(), r.end()), 2 * 2999.0f);
  EXPECT_EQ(r.size(), 1499u + 1u);
}

// The series of the example with its turning points (0, 4, 1, 3, 0, 5, -1).
const std::vector<float> kSeries = {1, 0, 4, 1, 3, 0, 5, -1, 0};

struct Damage {
  float d = -5;
  std::int32_t nc = -1, status = -1;
  std::vector<float> ranges = std::vector<float>(16, -9.0f);
};
Damage Count(const std::vector<float>& x, std::int32_t nseg, std::array<float, 9> seg, float f,
             std::int32_t option = 1, float dt = 1.0f) {
  Damage r;
  sealb::rfcdam(x, static_cast<std::int32_t>(x.size()), dt, nseg, seg, f, r.d, r.nc, option,
                r.ranges, r.status);
  r.ranges.resize(static_cast<std::size_t>(std::max(r.nc, 0)));
  return r;
}

TEST(EnvfatRainflow, DamageOfASeries) {
  const std::array<float, 9> one = {0, 3, 0, 0, 0, 0, 0, 0, 0};
  Damage a = Count(kSeries, 1, one, 1.0f);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.nc, 3);
  EXPECT_NEAR(a.d, (8 + 64 + 125) / 9.0f, 1e-4f);
  EXPECT_THAT(a.ranges, ElementsAre(2.0f, 4.0f, 5.0f));
  // The damage uses the scaled ranges, the returned ranges stay unscaled.
  Damage b = Count(kSeries, 1, one, 2.0f);
  EXPECT_NEAR(b.d, 175.111f, 1e-3f);
  EXPECT_THAT(b.ranges, ElementsAre(2.0f, 4.0f, 5.0f));
  // The time step and a0 divide.
  std::array<float, 9> a2 = one;
  a2[0] = 2.0f;
  Damage c = Count(kSeries, 1, a2, 1.0f, 0, 0.5f);
  EXPECT_NEAR(c.d, 197.0f / (100 * 9 * 0.5f), 1e-5f);

  // Segment bounds: S1 itself belongs to the second segment; the cut-off
  // range counts, one just below it does not.
  const std::array<float, 9> two = {0, 3, 0, 5, 4, 0, 0, 0, 2};
  EXPECT_NEAR(Count(kSeries, 2, two, 1.0f).d, (125 + 1024 + 32) / 9.0f, 1e-3f);
  std::array<float, 9> two2 = two;
  two2[8] = 2.0001f;
  EXPECT_NEAR(Count(kSeries, 2, two2, 1.0f).d, (125 + 1024) / 9.0f, 1e-3f);
  const std::array<float, 9> three = {1, 3, 2, 4, 4.5f, 3, 5, 3, 0};
  EXPECT_NEAR(Count(kSeries, 3, three, 1.0f).d, (12.5f + 2.56f + 0.032f) / 9, 1e-5f);
  // Non-integer slopes go through the general power.
  const std::array<float, 9> frac = {0, 3.5f, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_NEAR(Count(kSeries, 1, frac, 1.0f).d,
              (std::pow(2.0f, 3.5f) + std::pow(4.0f, 3.5f) + std::pow(5.0f, 3.5f)) / 9, 1e-3f);
}

TEST(EnvfatRainflow, SegmentSumsAreMeansOverAllRanges) {
  const std::array<float, 4> r = {1, 2, 4, 5};
  double e1 = -1, e2 = -1, e3 = -1;
  sealb::EFDSG1(r, 4, 2.0f, 2.0f, e1);  // 1 is below the cut-off but counts in the mean
  EXPECT_DOUBLE_EQ(e1, (4.0 + 16 + 25) / 4);
  sealb::EFDSG2(r, 4, 4.0f, 1.0f, 2.0f, 2.0f, e1, e2);
  EXPECT_DOUBLE_EQ(e1, 5.0 / 4);
  EXPECT_DOUBLE_EQ(e2, (4.0 + 16) / 4);
  sealb::EFDSG3(r, 4, 4.0f, 2.0f, 1.0f, 2.0f, 3.0f, 1.0f, e1, e2, e3);
  EXPECT_DOUBLE_EQ(e1, 5.0 / 4);
  EXPECT_DOUBLE_EQ(e2, 16.0 / 4);
  EXPECT_DOUBLE_EQ(e3, (1.0 + 8) / 4);
  e1 = e2 = e3 = -1;
  sealb::EFDSG3(r, 0, 4.0f, 2.0f, 1.0f, 2.0f, 3.0f, 1.0f, e1, e2, e3);
  EXPECT_EQ(e1 + e2 + e3, -3.0);  // no range: left as they were
}

TEST(EnvfatRainflow, DamageAgreesWithItsKernelsOnALongSeries) {
  // 10000 samples of a seeded sequence span several blocks of the
  // turning-point search.
  std::vector<float> x(10000);
  std::int32_t state = -3;
  for (float& v : x) v = (sealb::RAN2(state) - 0.5f) * 100.0f;
  const std::vector<float> p = TurningPoints(x);
  const std::vector<float> expected = Ranges(p);
  ASSERT_GT(expected.size(), 1000u);
  const std::array<float, 9> two = {8, 3, 11, 5, 20, 0, 0, 0, 1};
  Damage r;
  r.ranges.assign(x.size(), 0.0f);
  sealb::rfcdam(x, static_cast<std::int32_t>(x.size()), 0.1f, 2, two, 1.5f, r.d, r.nc, 1,
                r.ranges, r.status);
  r.ranges.resize(static_cast<std::size_t>(r.nc));
  EXPECT_EQ(r.ranges, expected);
  std::vector<float> scaled = expected;
  for (float& v : scaled) v *= 1.5f;
  double e1 = 0, e2 = 0;
  sealb::EFDSG2(scaled, static_cast<std::int32_t>(scaled.size()), 20, 3, 5, 1, e1, e2);
  const double d = (e1 / 1e8 + e2 / 1e11) * static_cast<double>(scaled.size()) / (10000 * 0.1f);
  EXPECT_NEAR(r.d / d, 1.0, 1e-6);
}

TEST(EnvfatRainflow, SeriesWithoutCycles) {
  const std::array<float, 9> one = {0, 3, 0, 0, 0, 0, 0, 0, 0};
  for (const std::vector<float>& x : {std::vector<float>{}, std::vector<float>{1, 2},
                                      std::vector<float>{3, 3, 3, 3, 3},
                                      std::vector<float>{1, 2, 3, 4, 5}}) {
    const Damage r = Count(x, 1, one, 1.0f);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.nc, 0);
    EXPECT_EQ(r.d, 0.0f);
  }
}

class EnvfatSimulation : public EnvfatNumTest {};

TEST_F(EnvfatSimulation, ExhaustedMemoryIsReported) {
  const std::array<float, 9> one = {0, 3, 0, 0, 0, 0, 0, 0, 0};
  sealb::EfFailAllocationsForTest(1);
  Damage a = Count(kSeries, 1, one, 1.0f);
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.d, -5.0f);  // as the caller set it
  EXPECT_THAT(Lines(), ElementsAre("** /rfcdam/ ERROR IN MEMORY ALLOCATION"));

  const std::array<float, 2> s = {1, 1}, w = {0, 10};
  float d = -5;
  std::int32_t nc = 0, st = 0;
  std::vector<float> ranges(10);
  sealb::EfFailAllocationsForTest(1);
  sealb::fd_rfcdam(s, w, 2, 1, 4, 0.5f, 1, one, 1.0f, d, nc, 0, ranges, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(d, -5.0f);
  EXPECT_THAT(Lines(), ElementsAre("** /fd_rfcdam/ ERROR IN MEMORY ALLOCATION"));
  // A later array that cannot be had: the counting's own arrays.
  sealb::EfFailAllocationsForTest(0);
  sealb::fd_rfcdam(s, w, 2, 1, 4, 0.5f, 1, one, 1.0f, d, nc, 0, ranges, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(EnvfatSimulation, SameSeedSameDamage) {
  // A narrow-band response spectrum around 1 rad/s.
  const std::array<float, 5> w = {0.0f, 0.8f, 1.0f, 1.2f, 3.0f}, s = {0.0f, 0.0f, 4.0f, 0.0f, 0.0f};
  const std::array<float, 9> one = {12, 3, 0, 0, 0, 0, 0, 0, 0};
  auto run = [&](std::int32_t seed, std::int32_t nexp) {
    Damage r;
    r.ranges.assign(1 << 14, 0.0f);
    sealb::fd_rfcdam(s, w, 5, seed, nexp, 0.2f, 1, one, 1.0f, r.d, r.nc, 1, r.ranges, r.status);
    r.ranges.resize(static_cast<std::size_t>(std::max(r.nc, 0)));
    return r;
  };
  const Damage a = run(123456, 14), b = run(123456, 14);
  EXPECT_EQ(a.status, 0);
  EXPECT_GT(a.nc, 100);
  EXPECT_GT(a.d, 0.0f);
  EXPECT_EQ(a.d, b.d);
  EXPECT_EQ(a.ranges, b.ranges);
  // A draw in between does not change the series.
  std::int32_t state = -5;
  sealb::RAN2(state);
  EXPECT_EQ(run(123456, 14).d, a.d);
  EXPECT_NE(run(654321, 14).d, a.d);
  // Narrow band: the mean range is near 2 sqrt(2 pi/4 ...) -- about
  // sqrt(2 pi) sigma for a Rayleigh peak distribution, sigma^2 = m0 = 0.8.
  double mean = 0.0;
  for (float r : a.ranges) mean += r;
  mean /= a.nc;
  EXPECT_NEAR(mean, std::sqrt(2 * std::numbers::pi * 0.8), 0.25);
  // No steps: no counting.
  const Damage z = run(123456, 0);
  EXPECT_EQ(z.d, 0.0f);
  EXPECT_EQ(z.nc, 0);
  EXPECT_EQ(z.status, 0);
}

TEST_F(EnvfatSimulation, InverseTransformScalingAndPhases) {
  // One spectral line at k = 5 of M = 64: a cosine of amplitude
  // sqrt(2 S dw) with the line's phase.
  constexpr std::int32_t m = 64, k = m / 2 + 1;
  const float dt = 0.5f, dw = 6.2831855f / (m * dt);
  std::vector<float> s(k, 0.0f), ph(k, 0.0f), coef(m + 2, 0.0f);
  s[5] = 3.0f;
  ph[5] = 0.7f;
  sealb::EFFCOF(k, dw, ph, s, coef);
  EXPECT_NEAR(coef[10], std::sqrt(3.0f * dw * m / 2) * std::cos(0.7f), 1e-5f);
  sealb::EFIFFT(coef, m, 0);
  const float amp = std::sqrt(2 * 3.0f * dw);
  for (int j = 0; j < m; ++j)
    ASSERT_NEAR(coef[static_cast<std::size_t>(j)], amp * std::cos(5 * dw * j * dt + 0.7f), 1e-5f)
        << j;
  // Forward then inverse gives the series back.
  std::vector<float> x(m + 2, 0.0f);
  for (int j = 0; j < m; ++j) x[static_cast<std::size_t>(j)] = std::sin(0.3f * j) + 0.1f * j;
  std::vector<float> y = x;
  sealb::EFIFFT(y, m, 1);
  sealb::EFIFFT(y, m, 0);
  EXPECT_THAT(std::span<const float>(y).first(m),
              Pointwise(FloatNear(1e-4f), std::span<const float>(x).first(m)));

  // Phases: on [0, 2 pi], the same for the same seed whatever came
  // before, also for a seed of 0 or below.
  for (std::int32_t seed : {123456, 0, -17, 2000000}) {
    std::vector<float> p1(50), p2(50);
    sealb::EFRPHS(50, seed, p1);
    std::int32_t st = 99;
    for (int i = 0; i < 7; ++i) sealb::RAN2(st);
    sealb::EFRPHS(50, seed, p2);
    EXPECT_EQ(p1, p2) << seed;
    for (float v : p1) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 6.2831855f);
    }
  }
  std::vector<float> a(20), b(20);
  sealb::EFRPHS(20, 1, a);
  sealb::EFRPHS(20, 2, b);
  EXPECT_NE(a, b);
}

// The generator worked by hand from its rule, apart from the library:
// table entries 1 .. 97, start (150889 - argument) mod 714025 on a
// negative argument or a fresh generator, index 1 + 97 last / 714025.
class HandGenerator {
 public:
  float Draw(std::int64_t& arg) {
    if (arg < 0 || !started_) {
      started_ = true;
      arg = ((150889 - arg) % 714025 + 714025) % 714025;
      for (int j = 1; j <= 97; ++j) table_[j] = arg = (1366 * arg + 150889) % 714025;
      last_ = arg = (1366 * arg + 150889) % 714025;
    }
    const std::int64_t j = 1 + (97 * last_) / 714025;
    last_ = table_[j];
    arg = (1366 * arg + 150889) % 714025;
    table_[j] = arg;
    return static_cast<float>(last_) * 1.4005112e-6f;
  }
  // One draw with the negated seed, thrown away; then M draws from the seed.
  std::vector<float> Phases(std::int64_t seed, int m) {
    std::int64_t copy = -seed;
    Draw(copy);
    std::vector<float> p;
    for (int i = 0; i < m; ++i) p.push_back(Draw(seed) * 6.2831855f);
    return p;
  }

 private:
  bool started_ = false;
  std::int64_t table_[98] = {}, last_ = 0;
};

TEST_F(EnvfatSimulation, PhasesFollowTheGeneratorRule) {
  // The first phases of three seeds, worked by hand.  For 123456 the start
  // is 150889 + 123456 = 274345, the table and last output come from 98
  // steps of it; the thrown-away draw takes table entry 1 + 97 last /
  // 714025 and puts the stepped start there; the phases then step the
  // sequence from 123456 itself.
  const struct {
    std::int32_t seed;
    std::array<float, 5> first;
  } cases[] = {
      {123456, {1.52057445f, 1.19117641f, 3.74114513f, 0.69329977f, 5.19656658f}},
      {1, {1.04987121f, 3.51976323f, 1.43663442f, 2.88556194f, 0.24480687f}},
      {987654, {4.01773643f, 3.78267097f, 5.93303776f, 3.93636584f, 2.29224420f}},
  };
  for (const auto& c : cases) {
    std::vector<float> p(50);
    sealb::EFRPHS(50, c.seed, p);
    EXPECT_THAT(std::span<const float>(p).first(5), Pointwise(FloatEq(), c.first)) << c.seed;
    EXPECT_THAT(p, Pointwise(FloatEq(), HandGenerator().Phases(c.seed, 50))) << c.seed;
  }
  // Whatever was drawn before, also for a seed of 0 (which restarts as a
  // fresh generator does), below 0 and beyond the 32-bit products.
  for (std::int32_t seed : {0, -17, 2000000}) {
    std::int32_t st = -99;
    for (int i = 0; i < 7; ++i) sealb::RAN2(st);
    std::vector<float> p(50);
    sealb::EFRPHS(50, seed, p);
    EXPECT_THAT(p, Pointwise(FloatEq(), HandGenerator().Phases(seed, 50))) << seed;
  }
  // The uniform value: LOW + r (HIGH - LOW); the flag below 1 draws with a
  // negated copy and leaves the seed alone.
  std::int32_t seed = 5;
  const float a = sealb::EFRUNI(2.0f, 4.0f, -1, seed);
  EXPECT_EQ(seed, 5);
  const float b = sealb::EFRUNI(2.0f, 4.0f, 1, seed);
  EXPECT_EQ(seed, (1366 * 5 + 150889) % 714025);
  HandGenerator h;
  std::int64_t copy = -5, five = 5;
  EXPECT_FLOAT_EQ(a, 2.0f + h.Draw(copy) * 2.0f);
  EXPECT_FLOAT_EQ(b, 2.0f + h.Draw(five) * 2.0f);
}

TEST_F(EnvfatSimulation, DamageOfTheSimulatedSeriesFollowsItsPhases) {
  // The series summed line by line, x(t) = sum sqrt(2 S dw) cos(w t +
  // phase) with the hand-worked phases, and counted: the damage of the
  // rainflow option is the damage of that series.
  const std::array<float, 5> w = {0.0f, 0.8f, 1.0f, 1.2f, 3.0f}, s = {0.0f, 0.0f, 4.0f, 0.0f, 0.0f};
  const std::array<float, 9> one = {12, 3, 0, 0, 0, 0, 0, 0, 0};
  constexpr int nexp = 12, m = 1 << nexp, k = m / 2 + 1;
  constexpr float dt = 0.2f;
  const double dw = 6.2831855f / (m * dt);
  for (std::int32_t seed : {123456, 987654}) {
    const std::vector<float> phase = HandGenerator().Phases(seed, k);
    std::vector<float> x(m, 0.0f);
    for (int j = 0; j < m; ++j) {
      double v = 0.0;
      for (int i = 1; i < k - 1; ++i) {
        const double wi = i * dw;
        const double si = wi <= 0.8 || wi >= 1.2 ? 0.0 : 4.0 * (1.0 - std::fabs(wi - 1.0) / 0.2);
        if (si > 0.0)
          v += std::sqrt(2 * si * dw) * std::cos(wi * j * dt + phase[static_cast<std::size_t>(i)]);
      }
      x[static_cast<std::size_t>(j)] = static_cast<float>(v);
    }
    const Damage want = Count(x, 1, one, 1.0f, 0, dt);
    ASSERT_GT(want.nc, 100);
    Damage got;
    sealb::fd_rfcdam(s, w, 5, seed, nexp, dt, 1, one, 1.0f, got.d, got.nc, 0, got.ranges,
                     got.status);
    EXPECT_EQ(got.status, 0);
    EXPECT_NEAR(got.d / want.d, 1.0, 2e-3) << seed;
  }
}

TEST_F(EnvfatSimulation, ValuesThatAreNotFiniteAreRefused) {
  const std::array<float, 9> one = {0, 3, 0, 0, 0, 0, 0, 0, 0};
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr const char* kNotFinite = "** /rfcdam/ STRESS SERIES, FACTOR OR TIME STEP NOT FINITE";
  const struct {
    const char* what;
    std::size_t at;  // the sample replaced, or past the series for none
    float value, f, dt;
  } cases[] = {
      {"NaN turning point", 3, nan, 1.0f, 1.0f},
      {"NaN first sample", 0, nan, 1.0f, 1.0f},
      {"NaN last sample", 8, nan, 1.0f, 1.0f},
      {"+inf", 6, inf, 1.0f, 1.0f},
      {"-inf", 2, -inf, 1.0f, 1.0f},
      {"NaN factor", 99, 0.0f, nan, 1.0f},
      {"infinite factor", 99, 0.0f, inf, 1.0f},
      {"NaN time step", 99, 0.0f, 1.0f, nan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> x = kSeries;
    if (c.at < x.size()) x[c.at] = c.value;
    const Damage r = Count(x, 1, one, c.f, 1, c.dt);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.nc, 0);
    EXPECT_EQ(r.d, -5.0f);  // as the caller set it
    EXPECT_THAT(Lines(), ElementsAre(kNotFinite));
  }
  // A spectrum ordinate that is not finite makes the simulated series so.
  const std::array<float, 3> w = {0.5f, 1.0f, 1.5f}, s = {0.0f, nan, 0.0f};
  Damage r;
  sealb::fd_rfcdam(s, w, 3, 123456, 8, 0.5f, 1, one, 1.0f, r.d, r.nc, 0, r.ranges, r.status);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.nc, 0);
  EXPECT_THAT(Lines(), ElementsAre(kNotFinite));
}

TEST(EnvfatInterpolation, InsideAndOutsideTheTable) {
  const std::array<float, 3> x = {1, 2, 4}, y = {10, 20, 0};
  const struct {
    float at;
    std::int32_t lowopt, highopt;
    float expected;
  } cases[] = {{1.5f, 3, 3, 15},  {4.0f, 3, 3, 0},   {1.0f, 3, 3, 10},  {0.0f, 1, 3, 0},
               {0.0f, 2, 3, 10},  {0.0f, 3, 3, -1},  {5.0f, 3, 1, -10}, {5.0f, 3, 2, 0},
               {5.0f, 3, 3, -2},  {3.0f, 1, 1, 10}};
  for (const auto& c : cases) {
    float v = 99;
    sealb::EFSPIN(x, y, 3, c.at, -1.0f, -2.0f, c.lowopt, c.highopt, v);
    EXPECT_FLOAT_EQ(v, c.expected) << c.at << " " << c.lowopt << c.highopt;
  }
  float v = 0;
  sealb::EFSPIN(x, y, 1, 100.0f, 0, 0, 3, 3, v);
  EXPECT_EQ(v, 10.0f);  // a one-point table everywhere
  const std::array<float, 3> xd = {5, 3, 1}, yd = {50, 30, 10};
  sealb::EFSPIN(xd, yd, 3, 3.0f, 0, 0, 3, 3, v);
  EXPECT_EQ(v, 30.0f);
  sealb::EFSPIN(xd, yd, 3, 2.0f, 0, 0, 3, 3, v);
  EXPECT_EQ(v, 20.0f);
}

// ---- the kernels under the names the rainflow damage calls them by -------------

TEST(EnvfatKernels, TurningPointsAndPlateaus) {
  const struct {
    std::vector<float> x, tp;
  } cases[] = {
      {{0, 2, 1, 3, 0}, {2, 1, 3}},
      // A run of equal samples that is a top or a bottom turns once, at its
      // first sample; one inside a rising or falling stretch does not.
      {{0, 1, 1, 0}, {1}},
      {{0, 3, 3, 3, 1, 1, 4, 0}, {3, 1, 4}},
      {{0, 1, 1, 2, 0}, {2}},
      {{3, 2, 2, 1, 4}, {1}},
      // A run holding the first or the last sample does not turn.
      {{2, 2, 0, 3}, {0}},
      {{0, 2, 2}, {}},
      {{1, 1, 1}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TurningPoints(c.x), c.tp) << ::testing::PrintToString(c.x);
}

TEST(EnvfatKernels, RainflowRanges) {
  const struct {
    std::vector<float> p, ranges;
  } cases[] = {
      {{0, 4, 1, 3, 0, 5, -1}, {2, 4, 5}},
      {{0, 2, 1, 3, 0}, {1, 3}},
      {{0, 5, 0}, {5}},
      {{4, 4, 4, 4, 4}, {}},
      // A reference history of nine reversals taken as
      // points: by the counting rule 4 and then, in the residue pass, 3, 7
      // and 9, all full cycles (sum of cubes 1163); half-cycle counting of
      // the same history would give a sum of 1094 instead.
      {{-2, 1, -3, 5, -1, 3, -4, 4, -2}, {4, 3, 7, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ranges(c.p), c.ranges) << ::testing::PrintToString(c.p);
  double sum = -1;
  const std::vector<float> r = Ranges({-2, 1, -3, 5, -1, 3, -4, 4, -2});
  sealb::EFRDM1(r, static_cast<std::int32_t>(r.size()), 3.0f, 0.0f, sum);
  EXPECT_DOUBLE_EQ(sum * 4, 1163.0);
}

TEST(EnvfatKernels, SegmentSums) {
  // Ranges 2, 4, 5, 1: S0 = 4 belongs to the lower segment, the cut-off
  // 1.5 drops the range 1, which still counts in the mean.
  const std::vector<float> r = {2, 4, 5, 1};
  double a = -1, b = -1, c = -1;
  sealb::EFRDM2(r, 4, 4.0f, 3.0f, 5.0f, 1.5f, a, b);
  EXPECT_DOUBLE_EQ(a, 125.0 / 4);
  EXPECT_DOUBLE_EQ(b, (32.0 + 1024.0) / 4);
  sealb::EFRDM3(r, 4, 4.0f, 2.0f, 3.0f, 4.0f, 5.0f, 1.5f, a, b, c);
  EXPECT_DOUBLE_EQ(a, 125.0 / 4);
  EXPECT_DOUBLE_EQ(b, 256.0 / 4);
  EXPECT_DOUBLE_EQ(c, 32.0 / 4);
  // No range: the sums are left as they were.
  sealb::EFRDM1(r, 0, 3.0f, 0.0f, a);
  EXPECT_DOUBLE_EQ(a, 125.0 / 4);
}

TEST(EnvfatKernels, LocateAndInterpolate) {
  const std::vector<float> down = {5, 3, 1}, up = {1, 2, 4};
  EXPECT_EQ(sealb::EFLOCT(down, 3, 3.0f), 2);
  EXPECT_EQ(sealb::EFLOCT(down, 3, 6.0f), 0);
  EXPECT_EQ(sealb::EFLOCT(up, 3, 0.5f), 0);
  EXPECT_EQ(sealb::EFLOCT(up, 3, 4.0f), 3);
  EXPECT_EQ(sealb::EFLOCT(up, 3, 2.5f), 2);
  EXPECT_FLOAT_EQ(sealb::EFLINT(1.0f, 10.0f, 3.0f, 20.0f, 2.5f), 17.5f);
  EXPECT_FLOAT_EQ(sealb::EFLINT(2.0f, 7.0f, 2.0f, 9.0f, 5.0f), 7.0f);  // equal abscissae

  const std::vector<float> y = {10, 30, 70};
  const struct {
    float x;
    std::int32_t below, above;
    float want;
  } cases[] = {
      {0.0f, 3, 3, 0.0f},   {5.0f, 3, 3, 0.0f},  {3.0f, 3, 3, 50.0f},
      {0.0f, 1, 3, -10.0f}, {0.0f, 2, 3, 10.0f}, {5.0f, 3, 1, 90.0f},
      {5.0f, 3, 2, 70.0f},  {4.0f, 3, 3, 70.0f},
  };
  for (const auto& c : cases) {
    float v = -1;
    sealb::EFINTX(up, y, 3, c.x, 0.0f, 0.0f, c.below, c.above, v);
    EXPECT_FLOAT_EQ(v, c.want) << c.x << " " << c.below << " " << c.above;
  }
}

TEST(EnvfatKernels, DamageRateOfASeries) {
  // Turning points (0, 4, 1, 3, 0, 5, -1), ranges 2, 4, 5; one segment
  // log a 3, m 3, cut-off 1: rate = 3 / (9 * 1) * (8 + 64 + 125) / 3 / 10^3.
  const std::vector<float> x = {2, 0, 4, 1, 3, 0, 5, -1, 2};
  const std::array<float, 9> seg = {3, 3, 0, 0, 0, 0, 0, 0, 1};
  for (const auto& [f, rate] : {std::pair{1.0f, 0.0218889f}, std::pair{2.0f, 0.175111f}}) {
    float d = -1;
    std::int32_t nc = -1, status = -1;
    std::vector<float> ranges(8, -9.0f);
    sealb::rfcdam(x, 9, 1.0f, 1, seg, f, d, nc, 1, ranges, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nc, 3);
    EXPECT_NEAR(d, rate, 1e-6f) << f;
    EXPECT_THAT(std::span<const float>(ranges).first(3), ElementsAre(2.0f, 4.0f, 5.0f));
  }
}

TEST(EnvfatKernels, SineWithFlatPeaksCountsItsCycles) {
  // Eight samples a period at (j + 1/2) 45 degrees: every top and bottom
  // falls on two equal samples.  33 samples give the points a, -a four
  // times (a = sin 67.5 degrees); the last takes no part, the main pass
  // closes two ranges 2a and the residue pass a third.
  std::vector<float> x;
  for (int j = 0; j < 33; ++j) x.push_back(std::sin(0.7853982f * (static_cast<float>(j) + 0.5f)));
  float d = -1;
  std::int32_t nc = -1, status = -1;
  std::vector<float> ranges(8, -9.0f);
  const std::array<float, 9> seg = {0, 3, 0, 0, 0, 0, 0, 0, 0};
  sealb::rfcdam(x, 33, 1.0f, 1, seg, 1.0f, d, nc, 1, ranges, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nc, 3);
  EXPECT_NEAR(ranges[0], 1.847759f, 1e-5f);
  EXPECT_NEAR(d, 0.5735131f, 1e-5f);  // 3 (2a)^3 / 33
}

class EnvfatFour2 : public EnvfatNumTest {
 protected:
  void SetUp() override {
    EnvfatNumTest::SetUp();
    platform::fio::OpenMemory(6, platform::fio::Form::Formatted);
  }
  void TearDown() override {
    platform::fio::FioResetForTest();
    EnvfatNumTest::TearDown();
  }
};

TEST_F(EnvfatFour2, SingleLineSynthesis) {
  // N = 8, dt = 1: dw = 2 pi / 8; a spectrum of 1 at w = dw alone with
  // phase 0 gives a1 = sqrt(S N dw / 2) = sqrt(pi) and the samples
  // 2 a1 / sqrt(8) cos(2 pi j / 8); the series variance is S dw.
  const float dw = 0.7853982f;
  const std::vector<float> s = {0, 1, 0, 0, 0}, ph(5, 0.0f);
  std::vector<float> coef(10, -7.0f);
  sealb::EFFCOF(5, dw, ph, s, coef);
  EXPECT_NEAR(coef[2], 1.772454f, 1e-6f);
  sealb::EFIFFT(coef, 8, 0);
  EXPECT_THAT(std::span<const float>(coef).first(8),
              Pointwise(FloatNear(2e-6f), std::vector<float>{1.253314f, 0.886227f, 0.0f, -0.886227f,
                                                             -1.253314f, -0.886227f, 0.0f,
                                                             0.886227f}));
  double var = 0;
  for (int j = 0; j < 8; ++j) var += static_cast<double>(coef[static_cast<std::size_t>(j)]) * coef[static_cast<std::size_t>(j)];
  EXPECT_NEAR(var / 8, 0.785398, 1e-6);

  // FOUR2 of the same half spectrum with sign +1 and form -1 gives the
  // same samples.
  std::vector<float> half = {0, 0, 1.772454f, 0, 0, 0, 0, 0, 0, 0};
  const std::int32_t n8 = 8;
  sealb::FOUR2(half, std::span(&n8, 1), 1, 1, -1);
  EXPECT_THAT(std::span<const float>(half).first(8),
              Pointwise(FloatNear(2e-6f), std::span<const float>(coef).first(8)));
  EXPECT_EQ(platform::fio::MemoryContents(6), "");
}

// The transform by its definition, one dimension after the other.
std::vector<std::complex<double>> NaiveDft(std::vector<std::complex<double>> c,
                                           const std::vector<int>& dims, int sign) {
  std::size_t stride = 1;
  for (int len : dims) {
    const std::size_t l = static_cast<std::size_t>(len), block = stride * l;
    std::vector<std::complex<double>> out(c.size());
    for (std::size_t i = 0; i < c.size(); ++i) {
      const std::size_t base = (i / block) * block + i % stride, k = (i / stride) % l;
      std::complex<double> acc = 0;
      for (std::size_t j = 0; j < l; ++j)
        acc += c[base + j * stride] *
               std::polar(1.0, sign * 2.0 * 3.14159265358979 * static_cast<double>(j * k) / len);
      out[i] = acc / std::sqrt(static_cast<double>(len));
    }
    c = out;
    stride = block;
  }
  return c;
}

TEST_F(EnvfatFour2, AgreesWithTheDefinition) {
  const auto value = [](std::size_t i) { return std::sin(0.37 * static_cast<double>(i) + 0.2) + 0.05 * static_cast<double>(i % 7); };
  // Complex data of one and of two dimensions, both signs.
  for (const std::vector<int>& dims : {std::vector<int>{16}, std::vector<int>{4, 8}, std::vector<int>{2, 4, 2}}) {
    for (int sign : {-1, 1}) {
      std::size_t total = 1;
      for (int d : dims) total *= static_cast<std::size_t>(d);
      std::vector<std::complex<double>> c(total);
      std::vector<float> data(2 * total);
      for (std::size_t i = 0; i < total; ++i) {
        c[i] = {value(i), value(i + 40)};
        data[2 * i] = static_cast<float>(c[i].real());
        data[2 * i + 1] = static_cast<float>(c[i].imag());
      }
      const std::vector<std::complex<double>> want = NaiveDft(c, dims, sign);
      sealb::FOUR2(data, dims, static_cast<std::int32_t>(dims.size()), sign, 1);
      for (std::size_t i = 0; i < total; ++i) {
        ASSERT_NEAR(data[2 * i], want[i].real(), 1e-5) << i;
        ASSERT_NEAR(data[2 * i + 1], want[i].imag(), 1e-5) << i;
      }
    }
  }
  // Real data of 32 values: the first 17 values of the complex transform,
  // and back again.
  std::vector<std::complex<double>> c(32);
  std::vector<float> data(34, 0.0f);
  for (std::size_t i = 0; i < 32; ++i) {
    c[i] = value(i);
    data[i] = static_cast<float>(value(i));
  }
  const std::vector<float> original = data;
  const std::vector<std::complex<double>> want = NaiveDft(c, {32}, -1);
  const std::int32_t n32 = 32;
  sealb::FOUR2(data, std::span(&n32, 1), 1, -1, 0);
  for (std::size_t k = 0; k <= 16; ++k) {
    ASSERT_NEAR(data[2 * k], want[k].real(), 1e-5) << k;
    ASSERT_NEAR(data[2 * k + 1], want[k].imag(), 1e-5) << k;
  }
  sealb::FOUR2(data, std::span(&n32, 1), 1, 1, -1);
  EXPECT_THAT(std::span<const float>(data).first(32),
              Pointwise(FloatNear(1e-5f), std::span<const float>(original).first(32)));
}

TEST_F(EnvfatFour2, IllegalArgumentsLeaveTheData) {
  const std::vector<float> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  const struct {
    std::vector<std::int32_t> nn;
    std::int32_t ndim, sign, form;
    std::string line;
  } cases[] = {
      {{12}, 1, 1, -1, "ERROR IN FOUR2.  N( 1) =         12 IS NOT A POWER OF TWO."},
      {{4, 3}, 2, 1, 1, "ERROR IN FOUR2.  N( 2) =          3 IS NOT A POWER OF TWO."},
      {{4}, 1, 2, 1,
       "ERROR IN FOUR2.  EITHER NDIM =         1 OR ISIGN =         2 OR IFORM =         1 HAS AN "
       "ILLEGAL VALUE."},
      {{4}, 0, 1, 1,
       "ERROR IN FOUR2.  EITHER NDIM =         0 OR ISIGN =         1 OR IFORM =         1 HAS AN "
       "ILLEGAL VALUE."},
      {{4}, 1, -1, 2,
       "ERROR IN FOUR2.  EITHER NDIM =         1 OR ISIGN =        -1 OR IFORM =         2 HAS AN "
       "ILLEGAL VALUE."},
  };
  for (const auto& c : cases) {
    platform::fio::OpenMemory(6, platform::fio::Form::Formatted);
    std::vector<float> d = data;
    sealb::FOUR2(d, c.nn, c.ndim, c.sign, c.form);
    EXPECT_EQ(d, data) << c.line;
    EXPECT_EQ(platform::fio::MemoryContents(6), "\n" + c.line + "\n");
  }
}

}  // namespace
}  // namespace eftest
