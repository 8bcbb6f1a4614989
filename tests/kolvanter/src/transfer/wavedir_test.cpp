// The wave directions derived from the transferred load cases: the fatigue
// check type chosen, the DWD and FWD records, the time and step tables and
// the flags of kvfati, and the limits.
#include <cmath>

#include "kolvanter/src/transfer/kvfati.h"
#include "tests/kolvanter/src/transfer/transfer_fixture.h"

namespace trxtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr float kRad = 3.1415927f / 180.0f;

class WaveDirections : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    kolvanter::transfer::KvfatiResetForTest();
    Table("RDRESREF", {2000});
  }
  // Result case RC, real or COMPLEX, of type TYPE with its triplets; its
  // load-case number is RC + lcOffset_.
  void Case(std::vector<float> triplets, bool complex = false, int type = 0) {
    ++rc_;
    std::vector<float> w = {static_cast<float>(rc_), 0, static_cast<float>(rc_ + lcOffset_),
                            static_cast<float>(type), complex ? 1.0f : 0.0f,
                            static_cast<float>(triplets.size() / 3)};
    w.insert(w.end(), triplets.begin(), triplets.end());
    Put("RDRESREF", w);
  }
  // A wave case of direction DEG (degrees) with a height.
  void Wave(float deg, float height) { Case({5, 0, deg * kRad, 6, 0, height}); }

  struct Run {
    std::int32_t status = -1;
    std::vector<std::int32_t> recs;  // the RES records in file order
    std::vector<std::string> lines;
  };
  // The cases into RES, then the derivation called from the superelement
  // directory 2, as the transfer driver does.
  static Run Derive() {
    ReadBack();
    Dir(1);
    Run r;
    std::int32_t nlc = 0, st = 0;
    kolvanter::transfer::KVCLCS(1, nlc, r.recs, st);
    Dir(2);
    Lines();
    kolvanter::transfer::DIRLCS(r.status);
    // The messages stay recorded for Level().
    const auto calls = msgtest::record.calls;
    r.lines = Lines();
    msgtest::record.calls = calls;
    EXPECT_EQ(dbx::CurrentDir(), 2);
    Dir(1);
    return r;
  }
  static std::string Check() { return sesstest::SessionTest::Text("FATIGUE CHECK"); }
  static std::int32_t Key(std::string_view table, std::int32_t key) {
    const dbx::Fld f = dbx::Resolve(std::string(table) + ".DIR");
    std::int32_t ipos = 0, rec = -1;
    ds::DSKEYI(f.tab, f.fld, key, ipos, rec);
    return rec;
  }

  int rc_ = 0;
  int lcOffset_ = 0;  // a case's load-case number less its result-case number
};

TEST_F(WaveDirections, StaticCasesGiveNoFatigueAnalysis) {
  Case({});
  Case({});
  const Run r = Derive();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Level("You may NOT perform a fatigue analysis"), 1);
  EXPECT_TRUE(Has(r.lines, "Fatigue check type is set to ........ : NONE"));
  EXPECT_EQ(Check(), "NONE");
  EXPECT_TRUE(Chain("DWD.DIR").empty());
}

TEST_F(WaveDirections, NothingToDeriveFrom) {
  // An empty load-case table, and a check type already "NONE".
  {
    const Run r = Derive();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Level("No results exists in database"), 1);
    EXPECT_EQ(Check(), "NONE");
  }
  Wave(0.0f, 3.0f);
  const Run r = Derive();
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.lines, ElementsAre("Fatigue check type is set to ........ : NONE"));
  EXPECT_TRUE(Chain("DWD.DIR").empty());
}

TEST_F(WaveDirections, DirectionsWithoutHeightsFrequenciesOrTimes) {
  Case({5, 0, 0.0f});
  const Run r = Derive();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.lines, "Number of wave directions found ..... :    1"));
  EXPECT_EQ(Level("No wave frequencies/wave heights/time instants associated with results"), 1)
      << ::testing::PrintToString(r.lines);
  EXPECT_EQ(Check(), "NONE");
  EXPECT_TRUE(Chain("DWD.DIR").empty());
}

TEST_F(WaveDirections, DeterministicHeightsLargestFirst) {
  // Heights 2, 8, 5 at 45.000 and 45.005 degrees: one direction; two
  // steps of height 8; a second direction at -90 degrees.
  Wave(45.0f, 2.0f);
  Wave(45.005f, 8.0f);
  Wave(45.0f, 5.0f);
  Wave(45.0f, 8.004f);
  Wave(-90.0f, 1.0f);
  const Run r = Derive();
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Has(r.lines, "Number of wave directions found ..... :    2")) << ::testing::PrintToString(r.lines);
  EXPECT_TRUE(Has(r.lines, "Maximum number of wave directions ... :   36"));
  EXPECT_TRUE(Has(r.lines, "Fatigue check type is set to ........ : DETERMINISTIC"));
  EXPECT_EQ(Check(), "DETERMINISTIC");
  EXPECT_EQ(Chain("DWD.DIR").size(), 2u);
  const std::int32_t d = Key("DWD", 40500);
  ASSERT_GT(d, 0);
  EXPECT_NEAR(dbx::GetReal(dbx::Resolve("DWD.ANG"), d), 45.0f * kRad, 1e-6f);
  EXPECT_EQ(strlib::Trimmed(Txt("DWD.DIS", d, 72)), "PIECEWISE");
  EXPECT_EQ(strlib::Trimmed(Txt("DWD.TXT", d, 72)), "NONE");
  EXPECT_THAT(Reals("DWD.HGT", d), ElementsAre(8.0f, 5.0f, 2.0f));
  EXPECT_THAT(Ints("DWD.NST", d), ElementsAre(2, 1, 1));
  EXPECT_THAT(Ints("DWD.RES", d), ElementsAre(r.recs[1], r.recs[3], r.recs[2], r.recs[0]));
  EXPECT_THAT(Reals("DWD.PER", d), ElementsAre(0.0f, 0.0f, 0.0f));
  EXPECT_THAT(Reals("DWD.OCC", d), ElementsAre(0.0f, 0.0f, 0.0f));
  EXPECT_THAT(Reals("DWD.DAF", d), ElementsAre(1.0f, 1.0f, 1.0f));
  const std::int32_t w = Key("DWD", 27000);
  ASSERT_GT(w, 0);
  EXPECT_THAT(Ints("DWD.RES", w), ElementsAre(r.recs[4]));
  EXPECT_TRUE(kolvanter::transfer::kvfati.waveHeightsFound);
  EXPECT_FALSE(kolvanter::transfer::kvfati.frequenciesFound);
}

TEST_F(WaveDirections, StochasticFrequenciesAscending) {
  // Complex cases at frequencies 0.3, 0.1, 0.2; a real wave case of the
  // same direction is passed over.
  for (float f : {0.3f, 0.1f, 0.2f}) Case({5, 0, 0.5f, 7, 0, f}, true);
  Case({5, 0, 0.5f, 6, 0, 4.0f});
  const Run r = Derive();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Check(), "STOCHASTIC");
  const std::int32_t f = Key("FWD", 36000 + static_cast<int>(std::lround(0.5f / kRad * 100.0f)));
  ASSERT_GT(f, 0);
  EXPECT_THAT(Reals("FWD.OMG", f), ElementsAre(0.1f, 0.2f, 0.3f));
  EXPECT_THAT(Ints("FWD.RES", f), ElementsAre(r.recs[1], r.recs[2], r.recs[0]));
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("FWD.PRB"), f), 0.0f);
  EXPECT_EQ(Txt("FWD.STA", f, 8), "$NONE   ");
  EXPECT_TRUE(kolvanter::transfer::kvfati.frequenciesFound);
  EXPECT_TRUE(Chain("DWD.DIR").empty());
}

TEST_F(WaveDirections, TimeSeriesFillTheTimeAndStepTables) {
  // 20 steps at 0, 0.5, ..., 9.5 at 30 degrees, heights 0 (none) and 3.
  for (int s = 1; s <= 20; ++s)
    Case({5, 7, 30.0f * kRad, 2, static_cast<float>(s), 0.5f * static_cast<float>(s - 1), 6, 0,
          s > 10 ? 3.0f : 0.0f});
  const Run r = Derive();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Check(), "TIME HISTORY");
  EXPECT_TRUE(Has(r.lines, "Number of time series found ......... :     1")) << ::testing::PrintToString(r.lines);
  EXPECT_TRUE(Has(r.lines, "Time steps of longest time series ....:    20"));
  const std::int32_t d = Key("DWD", 39000);
  ASSERT_GT(d, 0);
  EXPECT_THAT(Reals("DWD.HGT", d), ElementsAre(0.0f, 3.0f));
  EXPECT_THAT(Reals("DWD.TIM", d),
              ElementsAre(0.0f, 9.5f, 0.5f, 20.0f, 7.0f, 1.0f, 0.0f, 9.5f, 1.0f, 20.0f, 1.0f, 1.0e-4f,
                          0.0f, 0.0f, 0.0f));
  ASSERT_EQ(kolvanter::transfer::kvfati.times.size(), 1u);
  EXPECT_EQ(kolvanter::transfer::kvfati.times[0][1], 9.5f);
  EXPECT_EQ(kolvanter::transfer::kvfati.stepRows, 20);
  EXPECT_THAT(kolvanter::transfer::kvfati.steps[0], ElementsAreArray(r.recs));
  EXPECT_TRUE(kolvanter::transfer::kvfati.timeHistoriesFound);
}

TEST_F(WaveDirections, TimeHistoriesFoundFromElevenSteps) {
  // Direction 10 with 10 steps and, when ELEVEN, direction 20 with 11.
  for (const bool eleven : {false, true}) {
    SCOPED_TRACE(eleven);
    TearDown();
    SetUp();
    rc_ = 0;
    for (int s = 1; s <= 10; ++s) Case({5, 1, 10.0f * kRad, 2, 0, static_cast<float>(s)});
    if (eleven) {
      for (int s = 1; s <= 11; ++s) Case({5, 2, 20.0f * kRad, 2, 0, static_cast<float>(s)});
    }
    setlb::DACHTC("FATIGUE CHECK", "TIME HISTORY");
    const Run r = Derive();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(kolvanter::transfer::kvfati.timeHistoriesFound, eleven);
    EXPECT_EQ(kolvanter::transfer::kvfati.stepRows, eleven ? 11 : 10);
    ASSERT_EQ(kolvanter::transfer::kvfati.steps.size(), eleven ? 2u : 1u);
    EXPECT_EQ(kolvanter::transfer::kvfati.steps[0][9], r.recs[9]);
    if (eleven) {
      EXPECT_EQ(kolvanter::transfer::kvfati.steps[1][10], r.recs[20]);
    }
  }
}

TEST_F(WaveDirections, WindCasesStopTheDerivation) {
  Wave(0.0f, 2.0f);
  Case({}, false, 10);
  const Run r = Derive();
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.lines, ElementsAre("Fatigue check type is set to ........ : WIND"));
  EXPECT_EQ(Check(), "AUTO");
  EXPECT_TRUE(Chain("DWD.DIR").empty());
}

TEST_F(WaveDirections, LimitsEndTheDerivationWithNoFatigueCheck) {
  struct Limit {
    const char* what;
    int cases;          // cases of direction 2
    bool heights;       // each of them a new height, else one height
    const char* first;  // the first line of the limit's message
    int level;
  };
  const Limit limits[] = {
      {"11 heights", 11, true, "Max number of of waves exceeded for direction .. :    10.000", 1},
      {"37 steps", 37, false, "Max number of steps exceeded for wave heigth ... :     4.000", 2},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.what);
    TearDown();
    SetUp();
    rc_ = 0;
    Wave(0.0f, 1.0f);
    for (int i = 0; i < l.cases; ++i) Wave(10.0f, l.heights ? 1.0f + static_cast<float>(i) : 4.0f);
    const Run r = Derive();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.lines, l.first)) << ::testing::PrintToString(r.lines);
    EXPECT_EQ(Level(l.first), l.level);
    EXPECT_EQ(Level("You may NOT perform a fatigue analysis"), 1);
    EXPECT_EQ(Check(), "NONE");
    // The direction written before the limit stays.
    EXPECT_GT(Key("DWD", 36000), 0);
    EXPECT_EQ(Key("DWD", 37000), -1);
  }
}

TEST_F(WaveDirections, AStaticCaseSilencesTheLimitMessages) {
  // While the type is still "AUTO", a case that is no wave case switches
  // the limit messages off; the limit still ends the derivation.
  Case({});
  for (int i = 0; i < 11; ++i) Wave(10.0f, 1.0f + static_cast<float>(i));
  const Run r = Derive();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Level("Max number of of waves exceeded for direction .. :    10.000"), -1);
  EXPECT_EQ(Check(), "NONE");
}

TEST_F(WaveDirections, MoreThan36DirectionsKeepTheFirst36) {
  for (int d = 0; d < 38; ++d) Wave(static_cast<float>(d), 2.0f);
  const Run r = Derive();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Level("Maximum number of wave directions exceeded ..... :      36"), 1);
  EXPECT_EQ(Chain("DWD.DIR").size(), 36u);
  EXPECT_GT(Key("DWD", 39500), 0);
  EXPECT_EQ(Key("DWD", 39600), -1);
}

TEST_F(WaveDirections, ASecondDerivationReplacesItsDirections) {
  Wave(45.0f, 2.0f);
  Wave(45.0f, 6.0f);
  Derive();
  Lines();
  // The same direction again, as from a second load set.
  std::int32_t status = -1;
  kolvanter::transfer::DIRLCS(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Level("Wave direction       45.000 already exists"), 1);
  EXPECT_EQ(Chain("DWD.DIR").size(), 1u);
  EXPECT_THAT(Reals("DWD.HGT", Key("DWD", 40500)), ElementsAre(6.0f, 2.0f));
}

// A session on a database whose transfer ran earlier derives the time,
// step and time-series tables the transfer made, under each naming
// convention of the load cases.
TEST_F(WaveDirections, AnEarlierTransferGivesTheSameTimeHistoryTables) {
  namespace kt = kolvanter::transfer;
  for (const int conv : {0, 3}) {
    SCOPED_TRACE(conv);
    TearDown();
    SetUp();
    rc_ = 0;
    lcOffset_ = 100;
    Setting("LOAD NAME CONV", conv);
    // A static case; 12 steps at 30 degrees, then 14 at 120 degrees whose
    // series 9 is broken by series 8 after step 5; a complex wave case
    // at 200 degrees is passed over.
    Case({});
    for (int s = 1; s <= 12; ++s) Case({5, 7, 30.0f * kRad, 2, 0, 0.25f * static_cast<float>(s)});
    for (int s = 1; s <= 14; ++s)
      Case({5, s == 6 ? 8.0f : 9.0f, 120.0f * kRad, 2, 0, 1.0f + 0.5f * static_cast<float>(s), 6, 0, 2.0f});
    Case({5, 0, 200.0f * kRad, 7, 0, 0.5f}, true);
    const Run r = Derive();
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(kt::kvfati.timeHistoriesFound);
    const kt::Kvfati made = kt::kvfati;
    // The series as the transfer found them: the first step of each.
    const int byNumber = conv == 3 ? lcOffset_ : 0;
    EXPECT_THAT(made.dirlc, ElementsAre(ElementsAre(2, 2 + byNumber), ElementsAre(14, 14 + byNumber),
                                        ElementsAre(19, 19 + byNumber), ElementsAre(20, 20 + byNumber)));
    kt::KvfatiResetForTest();
    Dir(2);
    EXPECT_TRUE(kt::StoredTimeHistories());
    EXPECT_EQ(dbx::CurrentDir(), 2);
    Dir(1);
    EXPECT_TRUE(kt::kvfati.timeHistoriesFound);
    EXPECT_EQ(kt::kvfati.times, made.times);
    EXPECT_EQ(kt::kvfati.steps, made.steps);
    EXPECT_EQ(kt::kvfati.dirlc, made.dirlc);
    // Set already: nothing changes.
    kt::kvfati.times[0][8] = 3.0f;
    EXPECT_TRUE(kt::StoredTimeHistories());
    EXPECT_EQ(kt::kvfati.times[0][8], 3.0f);
  }
}

TEST_F(WaveDirections, NoTimeHistoriesAreDerivedFromShortSeries) {
  namespace kt = kolvanter::transfer;
  // Ten steps are no time history; neither are static cases only, nor
  // time histories with a wind case.
  for (const char* what : {"ten steps", "static cases", "wind"}) {
    SCOPED_TRACE(what);
    TearDown();
    SetUp();
    rc_ = 0;
    const std::string_view kind = what;
    if (kind == "static cases") Case({});
    const int steps = kind == "ten steps" ? 10 : kind == "wind" ? 12 : 0;
    for (int s = 1; s <= steps; ++s) Case({5, 1, 0.5f, 2, 0, static_cast<float>(s)});
    if (kind == "wind") Case({}, false, 10);
    ReadBack();
    Dir(1);
    std::vector<std::int32_t> recs;
    std::int32_t nlc = 0, st = 0;
    kt::KVCLCS(1, nlc, recs, st);
    kt::KvfatiResetForTest();
    kt::kvfati.stepRows = 7;
    EXPECT_FALSE(kt::StoredTimeHistories());
    EXPECT_FALSE(kt::kvfati.timeHistoriesFound);
    EXPECT_TRUE(kt::kvfati.times.empty());
    EXPECT_EQ(kt::kvfati.stepRows, 7);
    EXPECT_EQ(dbx::CurrentDir(), 1);
  }
}

}  // namespace
}  // namespace trxtest
