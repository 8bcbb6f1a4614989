// The time-history window: moved onto the saved instants of the series and
// written into every series of the time-history table.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/transfer/kvfati.h"
#include "tests/kolvanter/src/define/define_fixture.h"

namespace definetest {
namespace {

using Lines_t = std::vector<std::string>;
using kolvanter::transfer::kvfati;

class TimeWindow : public DefineTest {
 protected:
  // Two series from 0 to 100 in steps of 0.5, as the load-case transfer
  // leaves them: the window is the whole series.
  void SetUp() override {
    DefineTest::SetUp();
    for (int c = 0; c < 2; ++c) {
      std::array<float, 15> t{};
      t[0] = 0.0f;
      t[1] = 100.0f;
      t[2] = 0.5f;
      t[3] = 201.0f;
      t[6] = 0.0f;
      t[7] = 100.0f;
      t[8] = 1.0f;
      t[9] = 201.0f;
      t[10] = 1.0f;
      t[11] = 1.0e-4f;
      kvfati.times.push_back(t);
    }
  }
  static float Row(std::size_t column, int row) { return kvfati.times[column][static_cast<std::size_t>(row - 1)]; }
  static int Accept(float start, float end, std::int32_t step) {
    PutText("FatExpTim", "Unit Time");
    PutReal("TRS", start);
    PutReal("TRE", end);
    PutInt("TSI", step);
    PutReal("TSSL", 2.0e-4f);
    return Call("Def+FET+Acc");
  }
};

TEST_F(TimeWindow, TimesMoveOntoTheSavedInstants) {
  const struct {
    float start, end;
    std::int32_t step;
    float first, from, last, to;
    std::int32_t interval;
  } cases[] = {
      // Within a tenth of a step above an instant falls back onto it.
      {10.02f, 20.0f, 1, 10.0f, 21.0f, 20.0f, 41.0f, 1},
      {10.1f, 20.0f, 1, 10.5f, 22.0f, 20.0f, 41.0f, 1},
      {-3.0f, 20.0f, 1, 0.0f, 1.0f, 20.0f, 41.0f, 1},
      {150.0f, 20.0f, 1, 100.0f, 201.0f, 100.0f, 201.0f, 1},
      {10.0f, 20.3f, 1, 10.0f, 21.0f, 20.0f, 41.0f, 1},
      // An end not above the start is the end of the series.
      {30.0f, 25.0f, 1, 30.0f, 61.0f, 100.0f, 201.0f, 1},
      {10.0f, 20.0f, 50, 10.0f, 21.0f, 20.0f, 41.0f, 20},
      {10.0f, 20.0f, 0, 10.0f, 21.0f, 20.0f, 41.0f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end) + " " + std::to_string(c.step));
    EXPECT_EQ(Accept(c.start, c.end, c.step), 0);
    for (std::size_t col = 0; col < 2; ++col) {
      EXPECT_FLOAT_EQ(Row(col, 7), c.first);
      EXPECT_FLOAT_EQ(Row(col, 9), c.from);
      EXPECT_FLOAT_EQ(Row(col, 8), c.last);
      EXPECT_FLOAT_EQ(Row(col, 10), c.to);
      EXPECT_FLOAT_EQ(Row(col, 11), static_cast<float>(c.interval));
      EXPECT_FLOAT_EQ(Row(col, 12), 2.0e-4f);
    }
    EXPECT_EQ(Int("TIME STEP INTERVAL"), c.interval);
    EXPECT_FALSE(Lines().empty());  // every case changed a value
  }
}

TEST_F(TimeWindow, AChangeIsReportedAndExactInstantsAreNot) {
  EXPECT_EQ(Accept(10.02f, 20.3f, 50), 0);
  const std::string m =
      "Time History Fatigue Time: Range values do not coincide with saved time instants. Time "
      "range changed to:";
  Lines_t expected = Wrapped(m);
  ASSERT_EQ(expected.size(), 2u);
  for (const char* l : {"Time Range Start   = 10.0", "Time Range End     = 20.0",
                        "Time Step Interval = 20"})
    expected.emplace_back(l);
  EXPECT_EQ(Lines(), expected);
  Accept(10.02f, 20.3f, 50);
  EXPECT_EQ(Level(m.substr(0, 78) + " &"), 1);
  Lines();
  EXPECT_EQ(Accept(10.0f, 20.0f, 2), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(TimeWindow, FillShowsTheWindowAndTheExposure) {
  Accept(10.0f, 20.0f, 3);
  setlb::DACHIC("FATIGUE TIME OPTION", 4);
  setlb::DACHRC("DURATION TIME FATIGUE DAMAGE", 2.5f);
  EXPECT_EQ(Call("Def+FET+Upd"), 0);
  EXPECT_EQ(FieldText("FatExpTim"), "User Time");
  EXPECT_FLOAT_EQ(FieldReal("UsrTim"), 2.5f);
  EXPECT_FLOAT_EQ(FieldReal("TRS"), 10.0f);
  EXPECT_FLOAT_EQ(FieldReal("TRE"), 20.0f);
  EXPECT_EQ(FieldInt("TSI"), 3);
  EXPECT_FLOAT_EQ(FieldReal("TSSL"), 2.0e-4f);
  setlb::DACHIC("FATIGUE TIME OPTION", 9);
  Call("Def+FET+Upd");
  EXPECT_EQ(FieldText("FatExpTim"), "Unit Time");
  // The exposure of "User Time" stores its years too.
  PutText("FatExpTim", "User Time");
  PutReal("UsrTim", 7.0f);
  Call("Def+FET+Acc");
  EXPECT_EQ(Int("FATIGUE TIME OPTION"), 4);
  EXPECT_FLOAT_EQ(Real("DURATION TIME FATIGUE DAMAGE"), 7.0f);
  PutText("FatExpTim", "Target Fatigue Life");
  Call("Def+FET+Acc");
  EXPECT_EQ(Int("FATIGUE TIME OPTION"), 3);
}

TEST_F(TimeWindow, TheRangeListAndAStressLevelWithoutAValue) {
  EXPECT_EQ(Call("TimRng+Fil"), 0);
  EXPECT_EQ(FieldReals("TimRng"), (std::vector<float>{0.0f, 100.0f, 0.5f}));
  PutText("FatExpTim", "Unit Time");
  PutReal("TRS", 10.0f);
  PutReal("TRE", 20.0f);
  PutInt("TSI", 1);
  NoValue("TSSL");
  Call("Def+FET+Acc");
  EXPECT_FLOAT_EQ(Row(1, 12), 1.0e-4f);
}

// Without time series the table has no rows: nothing is shown or stored.
TEST_F(TimeWindow, NoTimeHistoryLoadCasesAreRefused) {
  kvfati.times.clear();
  for (const char* action : {"Def+FET+Upd", "Def+FET+Acc", "TimRng+Fil"}) {
    SCOPED_TRACE(action);
    EXPECT_EQ(Call(action), 1);
    EXPECT_EQ(Lines(), Lines_t{"No time history load cases have been read"});
  }
  Call("TimRng+Fil");
  EXPECT_EQ(Level("No time history load cases have been read"), 1);
  EXPECT_EQ(Int("TIME STEP INTERVAL"), 1);
}

}  // namespace
}  // namespace definetest
