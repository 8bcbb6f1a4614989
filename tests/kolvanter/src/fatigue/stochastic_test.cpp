// The stochastic environment of a fatigue run built from wave directions,
// scatter diagrams, spectrum shapes and spreading functions of a small
// database, and the narrow-band damage and exceedance of one sea state,
// against values worked by hand.
#include <cmath>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "envfat/efnum.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

class StochasticTest : public FatigueTest, public StochasticBuilders {
 public:
  void SetUp() override {
    FatigueTest::SetUp();
    fat::KvfatiResetForTest();
    Lines();
  }
  void TearDown() override {
    fat::KvfatiResetForTest();
    FatigueTest::TearDown();
  }
  // One long-crested sea state of Hs 4 in the Pierson-Moskowitz form (5,
  // 4) for Tz 10, over 15 wave frequencies from 0.2 to 3.0 rad/s.
  static void HandSea() {
    Function("G54", "WAV-SHA-GAMMA", {0, 5, 4});
    Scatter("S1", "SCATTER", {{4.0f, 10.0f, 1.0f, "G54", "NONE"}});
    Direction(1, 20.0f, 1.0f, "S1", Omegas(0.2f, 3.0f, 15));
    fat::FatigueEnvironment env;
    ASSERT_EQ(fat::STOENV(env), 0);
  }
  static std::vector<float> Omegas(float from, float to, int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(from + static_cast<float>(i) * (to - from) / static_cast<float>(n - 1));
    return v;
  }
  // The moments of HS^2 times the ordinates of pair J over the grid.
  static float ZerothMoment(int j, float hs) {
    const fat::StochasticTables& t = fat::kvfati.sto;
    std::vector<float> s(t.periods[static_cast<std::size_t>(j - 1)].ordinates.begin(),
                         t.periods[static_cast<std::size_t>(j - 1)].ordinates.end());
    for (float& v : s) v *= hs * hs;
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, sig = 0, tz = 0, eps = 0;
    sealb::EFMOMS(fat::kStoGrid, t.grid, t.grid, s, m0, m1, m2, m4, sig, tz, eps);
    return m0;
  }
};

TEST_F(StochasticTest, PairsOfPeriodShapeAndDirectionSpreading) {
  Function("PM", "WAV-SHA-PM", {0});
  Function("COS2", "WAV-SPR-COS", {2});
  Scatter("S1", "SCATTER",
          {{1.0f, 8.000f, 0.25f, "PM", "COS2"},
           {2.0f, 8.005f, 0.25f, "PM", "COS2"},  // the same pair as 8.000
           {3.0f, 8.010f, 0.5f, "PM", "COS2"}});  // |dTz| = 0.01 > 0.001 Tz: a new pair
  Direction(1, 0.0f, 0.5f, "S1", Omegas(0.2f, 3.0f, 20));
  Direction(2, 0.005f, 0.5f, "S1", Omegas(0.2f, 3.0f, 20));  // 0.005 degree: the same spreading pair
  fat::FatigueEnvironment env;
  ASSERT_EQ(fat::STOENV(env), 0);
  EXPECT_EQ(env.directions, 2);
  EXPECT_EQ(env.seaStates, 6);
  EXPECT_EQ(env.periodPairs, 2);
  EXPECT_EQ(env.spreadingPairs, 1);
  EXPECT_EQ(env.frequencies, 20);
  EXPECT_EQ(env.gridPoints, 201);
  const fat::StochasticTables& t = fat::kvfati.sto;
  EXPECT_EQ(t.seaStates[1].period, 1);
  EXPECT_EQ(t.seaStates[2].period, 2);
  EXPECT_FLOAT_EQ(t.seaStates[2].probability, 0.25f);
  EXPECT_EQ(t.seaStates[5].direction, 2);
  EXPECT_TRUE(t.sharedStatistics);
  EXPECT_FLOAT_EQ(t.grid[200], 3.0f);
  EXPECT_FLOAT_EQ(t.grid[100], 1.6f);
  // PM in the gamma form (5, 4) for the pair's Tz: B = (2 pi / Tz)^4 / pi.
  const double b = std::pow(2 * 3.14159265358979 / 8.0, 4) / 3.14159265358979;
  EXPECT_NEAR(t.periods[0].b, b, 1e-6);
  EXPECT_NEAR(t.periods[0].a, b / 4, 1e-6);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(StochasticTest, OchiHubbleCellsKeepTheirOwnSwellHeight) {
  // Two cells of one period and shape but Hs 2 and 4, swell height 1: each
  // cell's spectrum, scaled by its Hs^2, holds (Hs^2 + 1) / 16 (0.3125 and
  // 1.0625).  Shared, the second cell would get 16 (1 + 0.5^2) / 16 = 1.25.
  Function("OH", "WAV-SHA-OCHIHUBB", {0, 2.0f, 1.0f, 14.0f, 2.0f});
  Scatter("S1", "SCATTER", {{2.0f, 7.0f, 0.5f, "OH", "NONE"}, {4.0f, 7.0f, 0.5f, "OH", "NONE"}});
  const std::int32_t fwd = Direction(1, 30.0f, 1.0f, "S1", Omegas(0.05f, 6.0f, 60));
  fat::FatigueEnvironment env;
  ASSERT_EQ(fat::STOENV(env), 0);
  ASSERT_EQ(env.periodPairs, 2);
  EXPECT_NEAR(ZerothMoment(1, 2.0f), 0.3125f, 0.3125f * 0.02f);
  EXPECT_NEAR(ZerothMoment(2, 4.0f), 1.0625f, 1.0625f * 0.02f);
  // A single-peak shape keeps one pair over both heights.
  fat::KvfatiResetForTest();
  Function("PM", "WAV-SHA-PM", {0});
  Scatter("S2", "SCATTER", {{2.0f, 7.0f, 0.5f, "PM", "NONE"}, {4.0f, 7.0f, 0.5f, "PM", "NONE"}});
  dbx::DirGuard g;
  g.set(1);
  dbx::PutText(dbx::Resolve("FWD.STA"), fwd, "S2", 8);
  ASSERT_EQ(fat::STOENV(env), 0);
  EXPECT_EQ(env.periodPairs, 1);
}

TEST_F(StochasticTest, RefusalsAndWarnings) {
  fat::FatigueEnvironment env;
  EXPECT_EQ(fat::STOENV(env), -1);
  EXPECT_EQ(Level("No frequency wave directions found"), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"No frequency wave directions found",
                                               "Cannot perform a fatigue analysis"}));

  Function("PM", "WAV-SHA-PM", {0});
  Scatter("S1", "SCATTER", {{1.0f, 8.0f, 1.0f, "PM", "$NONE"}});
  Direction(1, 0.0f, 0.5f, "S1", {0.5f, 1.0f, 1.5f});
  Direction(2, 90.0f, 0.45f, "S1", {0.5f, 1.0f, 1.5f});
  ASSERT_EQ(fat::STOENV(env), 0);
  EXPECT_EQ(Level("Sum of wave direction probabilities is        0.950 but shall"), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Sum of wave direction probabilities is        0.950 but shall",
                                               "usually be 1.000 . Interprete results with care"}));
}

// A direction that the set-up refuses, in a database of its own.
struct StochasticRefusal {
  const char* what;
  void (*make)();
  std::vector<std::string> lines;
};
class StochasticRefusalTest : public StochasticTest, public ::testing::WithParamInterface<StochasticRefusal> {};

TEST_P(StochasticRefusalTest, DirectionsThatCannotBeUsed) {
  Function("PM", "WAV-SHA-PM", {0});
  Scatter("S1", "SCATTER", {{1.0f, 8.0f, 1.0f, "PM", "NONE"}});
  Scatter("N1", "NORDENSTROM", {{1.0f, 8.0f, 1.0f, "PM", "NONE"}});
  GetParam().make();
  Lines();
  fat::FatigueEnvironment env;
  EXPECT_EQ(fat::STOENV(env), -1);
  EXPECT_EQ(Lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StochasticRefusalTest,
    ::testing::Values(
        StochasticRefusal{"frequencies differ in number",
                          [] {
                            StochasticBuilders::Direction(1, 0.0f, 0.5f, "S1", {0.5f, 1.0f, 1.5f});
                            StochasticBuilders::Direction(2, 45.0f, 0.5f, "S1", {0.5f, 1.0f});
                          },
                          {"Number of wave frequencies must be the same for all wave directions,",
                           "but is varying,      2 for direction     45.00 and     3 for previous"}},
        StochasticRefusal{"no wave statistics",
                          [] { StochasticBuilders::Direction(1, 30.0f, 1.0f, "NONE", {0.5f, 1.0f}); },
                          {"Wave statistics have not been assigned to wave direction    30.00",
                           "Cannot perform a fatigue analysis"}},
        StochasticRefusal{"unknown wave statistics",
                          [] { StochasticBuilders::Direction(1, 30.0f, 1.0f, "S9", {0.5f, 1.0f}); },
                          {"Wave statistics with name S9               does not exist",
                           "but is referred from direction   30.000.", "Cannot perform a fatigue analysis"}},
        StochasticRefusal{"statistics of another type",
                          [] { StochasticBuilders::Direction(1, 30.0f, 1.0f, "N1", {0.5f, 1.0f}); },
                          {"Wave statistics with name N1 is referred from direction 30.0 and is type",
                           "NORDENSTROM but must be SCATTER for fatigue.", "Cannot perform a fatigue analysis."}},
        StochasticRefusal{"more directions than the tables hold",
                          [] {
                            for (int d = 1; d <= 37; ++d)
                              StochasticBuilders::Direction(d, static_cast<float>(d), 1.0f / 37, "S1", {0.5f, 1.0f});
                          },
                          {"Number of frequency wave directions is    37 but must not exceed    36",
                           "Cannot perform a fatigue analysis"}},
        StochasticRefusal{"more period pairs than the tables hold",
                          [] {
                            // Periods 0.2 % apart never share a pair: 4 x 625 of them.
                            for (int k = 0; k < 4; ++k) {
                              std::vector<StochasticBuilders::Cell> cells;
                              for (int i = 0; i < 625; ++i)
                                cells.push_back({1.0f, std::pow(1.002f, static_cast<float>(625 * k + i)), 1.0f / 625,
                                                 "PM", "NONE"});
                              const std::string name = "T" + std::to_string(k);
                              StochasticBuilders::Scatter(name, "SCATTER", cells);
                              StochasticBuilders::Direction(k + 1, 90.0f * static_cast<float>(k), 0.25f, name,
                                                            {0.5f, 1.0f});
                            }
                          },
                          {"Total number of TZ-values/wave spectrum shape too large.",
                           "Number of different pairs values must be less than  2000.",
                           "Cannot perform a fatigue analysis"}}),
    [](const ::testing::TestParamInfo<StochasticRefusal>& i) {
      std::string n;
      for (const char* c = i.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
      return n;
    });

TEST_F(StochasticTest, ProbabilitiesSummingToZero) {
  Function("PM", "WAV-SHA-PM", {0});
  Scatter("S1", "SCATTER", {{1.0f, 8.0f, 1.0f, "PM", "NONE"}});
  Direction(1, 0.0f, 0.0005f, "S1", {0.5f, 1.0f});
  fat::FatigueEnvironment env;
  EXPECT_EQ(fat::STOENV(env), -1);
  EXPECT_EQ(Level("Sum of wave direction probabilities is zero"), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Sum of wave direction probabilities is zero",
                                               "Cannot perform a fatigue analysis"}));
}

TEST_F(StochasticTest, TheClosedFormTakesOneFrequencyLessThanTheTables) {
  // 360 frequencies fill the tables, but the closed-form moments of the
  // gamma-form shapes hold 359: the set-up refuses the run before any
  // member; with the rainflow option the moments come from the grid.  (359
  // pass the closed form's own check.)
  Function("PM", "WAV-SHA-PM", {0});
  Scatter("S1", "SCATTER", {{1.0f, 8.0f, 1.0f, "PM", "NONE"}});
  Direction(1, 0.0f, 1.0f, "S1", Omegas(0.1f, 3.69f, 360));
  fat::FatigueEnvironment env;
  EXPECT_EQ(fat::STOENV(env), -1);
  EXPECT_EQ(Level("Number of wave frequencies is  360 , but at most  359 are allowed"), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Number of wave frequencies is  360 , but at most  359 are allowed",
                                               "for the spectrum shapes of the gamma form",
                                               "Cannot perform a fatigue analysis"}));
  setlb::DACHIC("RAINFLOW OPTION", 1);
  EXPECT_EQ(fat::STOENV(env), 0);
  EXPECT_TRUE(fat::kvfati.sto.periods[0].g3.empty());
  setlb::DACHIC("RAINFLOW OPTION", 0);
}

TEST_F(StochasticTest, TooManySeaStates) {
  // Twelve directions sharing a diagram of 625 cells give 7500 sea states,
  // which pass; one cell more in a thirteenth direction stops the set-up.
  Function("PM", "WAV-SHA-PM", {0});
  Scatter("S1", "SCATTER", std::vector<Cell>(625, Cell{1.0f, 8.0f, 1.0f / 625, "PM", "NONE"}));
  Scatter("S2", "SCATTER", {{1.0f, 8.0f, 1.0f, "PM", "NONE"}});
  for (int d = 1; d <= 12; ++d) Direction(d, 30.0f * static_cast<float>(d - 1), 1.0f / 12, "S1", {0.5f, 1.0f});
  fat::FatigueEnvironment env;
  ASSERT_EQ(fat::STOENV(env), 0);
  EXPECT_EQ(env.seaStates, 7500);
  EXPECT_EQ(env.periodPairs, 1);
  EXPECT_EQ(env.spreadingPairs, 12);
  Lines();
  Direction(13, 15.0f, 0.0001f, "S2", {0.5f, 1.0f});
  EXPECT_EQ(fat::STOENV(env), -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Total number of seastates when summed over all wave directions", "is too large.",
                         "Number must be less than   7500, or about   576 seastates in",
                         "each scatter diagram when  13 directions.", "Cannot perform a fatigue analysis."}));
}

TEST_F(StochasticTest, EqualFrequenciesAreToldOncePerProgram) {
  Function("PM", "WAV-SHA-PM", {0});
  Scatter("S1", "SCATTER", {{1.0f, 8.0f, 1.0f, "PM", "NONE"}});
  Direction(1, 0.0f, 1.0f, "S1", {0.5f, 1.0f, 1.0f, 1.5f});
  fat::FatigueEnvironment env;
  ASSERT_EQ(fat::STOENV(env), 0);
  EXPECT_TRUE(fat::kvfati.sto.equalFrequencies);
  // The line's own stars follow the one of level 1.
  EXPECT_EQ(Level("WARNING ***"), 4);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "WARNING ***",
                                               "Two or more wave frequencies are of are equal magnitude.",
                                               "Number of frequencies = 4 :",
                                               "0.500000   1.000000   1.000000   1.500000",
                                               "Equal frequencies:      1.000000", ""}));
  ASSERT_EQ(fat::STOENV(env), 0);
  EXPECT_TRUE(fat::kvfati.sto.equalFrequencies);
  EXPECT_TRUE(Lines().empty());
}

TEST(FatigueNarrowBand, DamageOfOneSeaState) {
  // m0 = 100, Tz = 10 s (m2 = m0 (2 pi / 10)^2), 20 years, one straight
  // line log A 12.164, m 3: D = 0.1 * 20 * 3.1536e7 * (2 sqrt(200))^3 *
  // Gamma(2.5) / 10^12.164 = 1.30049.  The curve as two aligned segments
  // meeting at S0 52.642 gives the same.
  const float m2 = 39.478418f;
  const std::vector<float> line = {3, 0, 7, 12.164f, 0, 0, 0, 0, 0, 0};
  const std::vector<float> aligned = {3, 52.642f, 7, 12.164f, 3, 0, 0, 12.164f, 0, 0};
  for (const auto& par : {line, aligned}) {
    float d = -1;
    std::int32_t st = -5;
    fat::DELDAM(20.0f, 100.0f, 0.0f, m2, par, d, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(d, 1.30049f, 2e-5f);
    // Twice the life, twice the damage; stresses t times larger, t^3.
    fat::DELDAM(40.0f, 100.0f, 0.0f, m2, par, d, st);
    EXPECT_NEAR(d, 2.60098f, 4e-5f);
    fat::DELDAM(20.0f, 100.0f * 1.3f * 1.3f, 0.0f, m2 * 1.3f * 1.3f, par, d, st);
    EXPECT_NEAR(d, 2.857182f, 5e-5f);
  }
}

TEST(FatigueNarrowBand, DamageOnTwoSlopeCurves) {
  // sigma 10, nu0 0.1 Hz, 20 years on the curve m 3 / log A 12.164 down to
  // S 52.642, then m 5 / log A 15.606: the lower slope running to 0 (also
  // as earlier versions stored it, the third slope equal to the second
  // and no intersection), cut off at S 20, and no lower slope at all
  // (cut-off at 52.642).
  const float m2 = 39.478418f;
  const struct {
    std::vector<float> par;
    float d;
  } cases[] = {
      {{3, 52.642f, 7, 12.164f, 5, 0, 0, 15.606f, 0, 0}, 0.82376f},
      {{3, 52.642f, 7, 12.164f, 5, 0, 0, 15.606f, 5, 0}, 0.82376f},
      {{3, 52.642f, 7, 12.164f, 5, 20, 0, 15.606f, 0, 0}, 0.81890f},
      {{3, 52.642f, 7, 12.164f, 0, 0, 0, 0, 0, 0}, 0.29399f},
  };
  for (const auto& c : cases) {
    float d = -1;
    std::int32_t st = -5;
    fat::DELDAM(20.0f, 100.0f, 0.0f, m2, c.par, d, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(d, c.d, c.d * 1e-4f) << c.par[4] << " " << c.par[5];
  }
}

TEST(FatigueNarrowBand, ExceedanceOfHalfAYear) {
  // P 0.5 of a year: 1.5768e6 cycles, above 20, 30, 40 N exp(-S^2 / 200).
  const float m2 = 39.478418f;
  std::vector<float> result(3, -1.0f);
  float n = -1;
  fat::RAYEXC("PROBEX", 100.0f, m2, 0.5f, 1.0f, 3, std::vector<float>{20.0f, 30.0f, 40.0f}, result, n);
  EXPECT_NEAR(n, 1.5768e6f, 1.0f);
  EXPECT_NEAR(result[0], 2.1340e5f, 2.1340e5f * 1e-4f);
  EXPECT_NEAR(result[1], 1.7517e4f, 1.7517e4f * 1e-4f);
  EXPECT_NEAR(result[2], 528.96f, 528.96f * 1e-4f);
  // A zero-crossing rate from m2 at the float epsilon counts no cycles.
  fat::RAYEXC("PROBEX", 100.0f, 1.1920929e-07f, 1.0f, 1.0f, 1, std::vector<float>{0.0f}, result, n);
  EXPECT_EQ(n, 0.0f);
}

TEST_F(StochasticTest, NarrowBandRefusals) {
  // Too small a response, a negative slope, an intersection at 0.
  const struct {
    float m0;
    std::vector<float> par;
    std::vector<std::string> lines;
  } cases[] = {
      {1.0e-6f, {3, 0, 7, 12, 0, 0, 0, 0, 0, 0}, {}},
      {100.0f, {3, 50, 7, 12, -1, 0, 0, 0, 0, 0}, {"Slope of SN-curve is negative or null"}},
      {100.0f, {3, 0, 7, 12, 5, 0, 0, 16, 0, 0}, {"S at intersection of SN-curve segments is negative or null"}},
  };
  for (const auto& c : cases) {
    float d = -1;
    std::int32_t st = 0;
    fat::DELDAM(1.0f, c.m0, 0.0f, 39.5f, c.par, d, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(Lines(), c.lines);
  }
  // 1.3e-6 is computed.
  float d = -1;
  std::int32_t st = -5;
  fat::DELDAM(1.0f, 1.3e-6f, 0.0f, 1.3e-6f * 0.3948f, std::vector<float>{3, 0, 7, 12, 0, 0, 0, 0, 0, 0}, d, st);
  EXPECT_EQ(st, 0);
  EXPECT_GT(d, 0.0f);
}

TEST(FatigueNarrowBand, RayleighCyclesAndExceedance) {
  // m0 100, 1 year, Tz 10: Ns = 3.1536e7 / 10; the most probable largest
  // amplitude sqrt(2 m0 ln Ns) = 54.7066; above 20: Ns exp(-20^2 / 200).
  const float m2 = 39.478418f;
  std::vector<float> result(2, -1.0f);
  float n = -1;
  fat::RAYEXC("STRESS", 100.0f, m2, 1.0f, 1.0f, 1, std::vector<float>{0.0f}, result, n);
  EXPECT_NEAR(n, 3153600.0f, 1.0f);
  EXPECT_NEAR(result[0], 54.7066f, 1e-3f);
  fat::RAYEXC("PROBEX", 100.0f, m2, 1.0f, 1.0f, 2, std::vector<float>{20.0f, 0.0f}, result, n);
  EXPECT_NEAR(result[0], 426793.3f, 0.5f);
  EXPECT_FLOAT_EQ(result[1] / n, 1.0f);  // level 0 is exceeded by every cycle
  // Tz of 1 s or less counts no cycles; m0 not above 1e-30 writes nothing.
  fat::RAYEXC("PROBEX", 100.0f, 100.0f * 39.5f, 1.0f, 1.0f, 1, std::vector<float>{0.0f}, result, n);
  EXPECT_EQ(n, 0.0f);
  n = -7;
  fat::RAYEXC("STRESS", 1e-31f, m2, 1.0f, 1.0f, 1, std::vector<float>{0.0f}, result, n);
  EXPECT_EQ(n, -7.0f);
}

TEST(FatigueSpectralNumbers, GammaFormAndMomentsByHand) {
  // PM in the gamma form for Tz 10 and unit Hs: B = (2 pi / Tz)^4 / pi,
  // A = B / 4, m0 = A / (4 B) = 1/16.
  double a = 0, b = 0;
  sealb::EFGAMP(10.0, 5.0, 4.0, a, b);
  EXPECT_NEAR(b, 0.0496100, 1e-7);
  EXPECT_NEAR(a, 0.0124025, 1e-7);
  EXPECT_NEAR(a / (4 * b), 0.0625, 1e-9);
  // The ISSC period factor is Gamma(3/4) / pi^(1/4).
  EXPECT_NEAR(std::tgamma(0.75) / std::pow(3.14159265358979, 0.25), 0.92044175, 1e-7);
  // Trapezoids over (1, 2, 3) of S = 1.
  const std::vector<float> w = {1, 2, 3}, s = {1, 1, 1};
  float m0 = 0, m1 = 0, m2 = 0, m4 = 0, sig = 0, tz = 0, eps = 0;
  sealb::EFMOMS(3, w, w, s, m0, m1, m2, m4, sig, tz, eps);
  EXPECT_FLOAT_EQ(m0, 2.0f);
  EXPECT_FLOAT_EQ(m1, 4.0f);
  EXPECT_FLOAT_EQ(m2, 9.0f);
  EXPECT_FLOAT_EQ(m4, 57.0f);
  EXPECT_NEAR(sig, 5.656854f, 1e-5f);
  EXPECT_NEAR(tz, 2.961922f, 1e-5f);
  EXPECT_NEAR(eps, 0.538028f, 1e-5f);
}

TEST_F(StochasticTest, ResponseMomentsAndDamageOfAHotSpot) {
  // |H| = 1 over 0.2 .. 3.0 rad/s, the Pierson-Moskowitz form (5, 4) for
  // Tz 10, long-crested: the 201-point trapezoid of the unit-height
  // spectrum gives m0 0.0624617, m1 0.0359926, m2 0.0239851, m4 0.0211506
  // (response Tz 10.1395 s).
  ASSERT_NO_FATAL_FAILURE(HandSea());
  const fat::StochasticTables& t = fat::kvfati.sto;
  const std::vector<float> h(15, 1.0f);
  std::vector<float> r(201);
  const fat::Moments m = fat::PairMoments(t, 1, h, r);
  EXPECT_NEAR(m.m0, 0.0624617f, 2e-7f);
  EXPECT_NEAR(m.m1, 0.0359926f, 2e-7f);
  EXPECT_NEAR(m.m2, 0.0239851f, 2e-7f);
  EXPECT_NEAR(m.m4, 0.0211506f, 2e-7f);
  EXPECT_NEAR(2 * 3.1415927f * std::sqrt(m.m0 / m.m2), 10.1395f, 1e-4f);

  // Hs 4 over 20 years on one line log A 12, m 3: m0 = 16 x 0.0624617,
  // m2 = 16 x 0.0239851, D = nu0 T (2 sqrt(2 m0))^3 Gamma(2.5) / 10^12 =
  // 1.86936e-3 and N = T / 10.1395 = 6.22043e7.  Twice the life doubles
  // both; stresses 1.5 times larger give 1.5^3 the damage and the same
  // cycles; the part damage is added.
  //
  // The closed form of the gamma-form pair integrates the interpolated
  // |H|^2 from 0 to infinity: rising linearly to 1 at 0.2 rad/s, 1 up to
  // 3.0 and (3 / w)^4 beyond.  By Simpson's rule over the three parts, m0 =
  // 0.0624809 and m2 = 0.0242147 (response Tz 10.0928 s), so D =
  // 1.878861e-3 and N = 6.249178e7.
  const std::vector<float> line = {3, 0, 7, 12.0f, 0, 0, 0, 0, 0, 0};
  fat::StochasticTables numerical = t;
  for (fat::PeriodPair& p : numerical.periods) p.g3.clear();
  ASSERT_FALSE(t.periods[0].g3.empty());
  const struct {
    float life, thickness, part, d, n, closedD, closedN;
  } cases[] = {
      {20.0f, 1.0f, 0.0f, 1.86936e-3f, 6.22043e7f, 1.878861e-3f, 6.249178e7f},
      {40.0f, 1.0f, 0.0f, 3.73872e-3f, 12.44087e7f, 3.757722e-3f, 12.498356e7f},
      {20.0f, 1.5f, 0.0f, 6.30909e-3f, 6.22043e7f, 6.341155e-3f, 6.249178e7f},
      {20.0f, 1.0f, 0.25f, 0.25186936f, 6.22043e7f, 0.2518789f, 6.249178e7f},
  };
  for (const auto& c : cases) {
    fat::HotSpotData in;
    in.life = c.life;
    in.snPar = line;
    in.thickness = c.thickness;
    in.partDamage = c.part;
    float d = -1, n = -1;
    EXPECT_EQ(fat::HotSpotDamage(numerical, h, in, d, n), 0);
    EXPECT_NEAR(d, c.d, c.d * 2e-5f) << c.life << " " << c.thickness;
    EXPECT_NEAR(n, c.n, c.n * 2e-5f) << c.life << " " << c.thickness;
    EXPECT_EQ(fat::HotSpotDamage(t, h, in, d, n), 0);
    EXPECT_NEAR(d, c.closedD, c.closedD * 5e-5f) << c.life << " " << c.thickness;
    EXPECT_NEAR(n, c.closedN, c.closedN * 5e-5f) << c.life << " " << c.thickness;
  }
}

// Positions of the texts TEXTS on the line log A 12, m 3 over 20 years,
// without safety factors or part damage, and the damage input over them.
struct LinePositions {
  std::string text;
  std::vector<float> par = std::vector<float>(10 * 300, 0.0f), tcf = std::vector<float>(300, 1.0f),
                     safety = std::vector<float>(300, 0.0f), part = std::vector<float>(24 * 300, 0.0f);
  fat::DamageInput in;
  explicit LinePositions(const std::vector<std::string>& texts) {
    for (std::size_t p = 0; p < texts.size(); ++p) {
      text += strlib::Padded(texts[p], 16);
      par[10 * p] = 3;
      par[10 * p + 3] = 12.0f;
    }
    in.npos = static_cast<std::int32_t>(texts.size());
    in.posText = {text, 16};
    in.life = 20.0f;
    in.snPar = par;
    in.tcf = tcf;
    in.safety = safety;
    in.partDamage = part;
  }
  LinePositions(const LinePositions&) = delete;
  LinePositions& operator=(const LinePositions&) = delete;
};

TEST_F(StochasticTest, WorstHotSpotOfEachPosition) {
  // The sea of the hot-spot case in closed form: |H| = 1 gives D =
  // 1.878861e-3 and N = 6.249178e7 over 20 years; |H| = 1.5 gives 1.5^3
  // that damage.
  ASSERT_NO_FATAL_FAILURE(HandSea());
  LinePositions pos({"$NONE", "BRACE-SIDE", "CHORD-SIDE"});
  pos.safety[1] = 2.0f;               // position 2: twice the life
  pos.part[fat::HotAt(2, 3)] = 0.01f;  // position 3: an inactive hot spot's part damage
  std::vector<float> damage(300, -1.0f), cycles(300, -1.0f);
  std::vector<std::int32_t> worst(300, -1);
  const fat::DamageOutputs out{damage, cycles, worst};
  // Position 2: amplitudes 1, 1.5 and 1.5 at its three hot spots.
  const auto transfer = [](int p, std::span<float> h) {
    for (int k = 0; k < 3; ++k)
      std::fill_n(h.begin() + 15 * k, 15, p == 2 && k > 0 ? 1.5f : 1.0f);
    return 0;
  };
  const auto nhot = [](int p) { return p == 3 ? 2 : 3; };
  const auto active = [](int k, int p) { return !(p == 3 && k == 2); };
  ASSERT_EQ(fat::StochasticPositions(pos.in, out, fat::kvfati.sto, {}, nhot, active, transfer), 0);
  EXPECT_EQ(worst[0], 1);
  EXPECT_EQ(damage[0], 0.0f);
  EXPECT_EQ(cycles[0], 0.0f);
  EXPECT_EQ(worst[1], 2);  // the first of two equal damages
  EXPECT_NEAR(damage[1], 2 * 6.341155e-3f, 2 * 6.341155e-3f * 5e-5f);
  EXPECT_NEAR(cycles[1], 12.498356e7f, 12.498356e7f * 5e-5f);
  EXPECT_EQ(worst[2], 2);  // the inactive hot spot by its part damage alone
  EXPECT_FLOAT_EQ(damage[2], 0.01f);
  EXPECT_EQ(cycles[2], 0.0f);
  EXPECT_EQ(damage[3], -1.0f);
}

TEST_F(StochasticTest, AnAmplitudeThatIsNotANumberStopsItsHotSpot) {
  // The sea of the hot-spot case: |H| = 1 gives D = 1.878861e-3 over 20
  // years in closed form.  Hot spot 2 of position 1 has BAD at its eighth
  // frequency: its damage, NaN, governs the position, whose hot spot 1 has
  // a finite damage; position 2 keeps its own.
  ASSERT_NO_FATAL_FAILURE(HandSea());
  LinePositions pos({"CHORD-SIDE", "BRACE-SIDE"});
  pos.in.member = "      M1";
  for (const float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    std::vector<float> damage(300, -1.0f), cycles(300, -1.0f);
    std::vector<std::int32_t> worst(300, -1);
    const fat::DamageOutputs out{damage, cycles, worst};
    const auto transfer = [bad](int p, std::span<float> h) {
      std::fill_n(h.begin(), 30, 1.0f);
      if (p == 1) h[15 + 7] = bad;
      return 0;
    };
    ASSERT_EQ(fat::StochasticPositions(pos.in, out, fat::kvfati.sto, {}, [](int) { return 2; },
                                       [](int, int) { return true; }, transfer),
              0);
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           "Member       M1, position   1, hot spot  2: stress or damage not finite"});
    EXPECT_TRUE(std::isnan(damage[0])) << damage[0];
    EXPECT_EQ(worst[0], 2);
    EXPECT_EQ(cycles[0], 0.0f);
    EXPECT_NEAR(damage[1], 1.878861e-3f, 1.878861e-3f * 5e-5f);
    // The hot spot alone: its status says why it has no damage.
    fat::HotSpotData hot;
    hot.life = 20.0f;
    hot.snPar = std::span<const float>(pos.par).first(10);
    std::vector<float> h(15, 1.0f);
    h[7] = bad;
    float d = 0.0f, n = -1.0f;
    EXPECT_EQ(fat::HotSpotDamage(fat::kvfati.sto, h, hot, d, n), fat::kHotSpotNotFinite);
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(n, 0.0f);
  }
}

TEST_F(StochasticTest, ARefusedCurveStopsItsHotSpotsAndIsToldOncePerMember) {
  // Positions 1 and 3 on a curve whose third segment has no intersection
  // with the second, which the narrow-band damage refuses; position 2 on
  // the line of the hot-spot case (D = 1.878861e-3).  Every refused hot
  // spot gets NaN and its position the refusal mark; the member is told
  // once, not once per sea state, position or hot spot.
  ASSERT_NO_FATAL_FAILURE(HandSea());
  LinePositions pos({"CHORD-SIDE", "BRACE-SIDE", "CHORD-SIDE"});
  pos.in.member = "      M1";
  const std::vector<float> bad = {3, 50, 7, 12, 5, 0, 0, 16, 7, 0};
  for (const std::size_t p : {0u, 2u}) std::copy(bad.begin(), bad.end(), pos.par.begin() + 10 * p);
  std::string names = strlib::Padded("BAD", 16) + strlib::Padded("LINE", 16) + strlib::Padded("BAD", 16);
  pos.in.snName = {names, 16};
  std::vector<float> damage(300, -1.0f), cycles(300, -1.0f);
  std::vector<std::int32_t> worst(300, -1);
  std::vector<std::uint8_t> refused(300, 7);
  const fat::DamageOutputs out{damage, cycles, worst, refused};
  const auto transfer = [](int, std::span<float> h) {
    std::fill_n(h.begin(), 30, 1.0f);
    return 0;
  };
  ASSERT_EQ(fat::StochasticPositions(pos.in, out, fat::kvfati.sto, {}, [](int) { return 2; },
                                     [](int, int) { return true; }, transfer),
            0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Member       M1, position   1, hot spot  1: SN curve BAD refused",
                         "S at intersection of SN-curve segments is negative or null",
                         "and 3 more hot spots of the member on the curve"}));
  for (const std::size_t p : {0u, 2u}) {
    EXPECT_TRUE(std::isnan(damage[p])) << p;
    EXPECT_EQ(cycles[p], 0.0f) << p;
    EXPECT_EQ(refused[p], 1) << p;
  }
  EXPECT_NEAR(damage[1], 1.878861e-3f, 1.878861e-3f * 5e-5f);
  EXPECT_EQ(refused[1], 0);
  // The hot spot alone: refused, not reported, NaN.
  fat::HotSpotData hot;
  hot.life = 20.0f;
  hot.snPar = bad;
  const std::vector<float> h(15, 1.0f);
  float d = 0.0f, n = -1.0f;
  EXPECT_EQ(fat::HotSpotDamage(fat::kvfati.sto, h, hot, d, n), fat::kHotSpotRefused);
  EXPECT_TRUE(std::isnan(d));
  EXPECT_EQ(n, 0.0f);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace fattest
