// The Define command's dispatch and its Constants and Joint Parameters
// dialogs.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "tests/kolvanter/src/define/define_fixture.h"

namespace definetest {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using Lines_t = std::vector<std::string>;

class Constants : public DefineTest {};

// Radians of whole and fractional degrees, worked out by hand with pi =
// 3.14159274: 15 degrees = 0.2617994, 30 degrees = 0.5235988.
TEST_F(Constants, PhaseAnglesAreSortedAndNearDuplicatesMerged) {
  const struct {
    std::vector<float> typed;
    std::vector<float> stored;
  } cases[] = {
      {{30.0f, 0.0f, 30.005f, 15.0f}, {0.0f, 0.2617994f, 0.5235988f}},
      // Each within 0.01 of its sorted neighbour: the run collapses to its first.
      {{0.0f, 0.006f, 0.012f, 0.018f}, {0.0f}},
      {{345.0f, 90.0f}, {1.5707964f, 6.0213861f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    ASSERT_EQ(Call("Def+Def+Upd"), 0);
    PutReals("Phi", c.typed);
    EXPECT_EQ(Call("Def+Def+Acc"), 0);
    const std::vector<float> got = Reals("PHASE ANGLES");
    ASSERT_EQ(got.size(), c.stored.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.stored[k], 1e-6f) << k;
  }
}

TEST_F(Constants, AnEmptyMatrixAfterAFillThatFoundAnglesLeavesNoSetting) {
  ASSERT_EQ(Call("Def+Def+Upd"), 0);
  EXPECT_EQ(FieldReals("Phi").size(), 24u);  // the installed 0, 15, ... 345
  EXPECT_NEAR(FieldReals("Phi")[23], 345.0f, 1e-4f);
  PutReals("Phi", {});
  Call("Def+Def+Acc");
  std::vector<float> v(50, 0.0f);
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("PHASE ANGLES", 50, 1, n, v, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(n, 0);
}

// Without a fill first (a command that gives only the accept), the angles
// of the earlier list beyond the new count do not stay behind.
TEST_F(Constants, AnAcceptWithoutAFillReplacesTheWholeList) {
  ASSERT_EQ(Reals("PHASE ANGLES").size(), 24u);
  PutReal("MFac", 1.15f);
  PutReal("Gra", 9.81f);
  PutReal("Ang", 15.0f);
  PutReals("Phi", {45.0f, 0.0f});
  EXPECT_EQ(Call("Def+Def+Acc"), 0);
  EXPECT_THAT(Reals("PHASE ANGLES"), ElementsAre(FloatEq(0.0f), FloatEq(0.7853982f)));
}

TEST_F(Constants, BraceAngleIsKeptInRadiansAndShownInDegrees) {
  ASSERT_EQ(Call("Def+Def+Upd"), 0);
  EXPECT_NEAR(FieldReal("Ang"), 15.0f, 1e-5f);
  EXPECT_FLOAT_EQ(FieldReal("MFac"), 1.15f);
  EXPECT_FLOAT_EQ(FieldReal("Gra"), 9.81f);
  PutReal("Ang", 30.0f);
  PutReal("MFac", 1.3f);
  EXPECT_EQ(Call("Def+Def+Acc"), 0);
  EXPECT_NEAR(Real("BRACE TOLERANCE"), 0.5235988f, 1e-7f);
  EXPECT_FLOAT_EQ(Real("MATERIAL FACTOR"), 1.3f);
  ASSERT_EQ(Call("Def+Def+Upd"), 0);
  EXPECT_NEAR(FieldReal("Ang"), 30.0f, 1e-5f);
}

// A field without a value (here the material factor) leaves its setting as
// it was instead of storing 0; the others are stored.
TEST_F(Constants, AFieldWithoutAValueLeavesItsSetting) {
  ASSERT_EQ(Call("Def+Def+Upd"), 0);
  NoValue("MFac");
  PutReal("Gra", 9.80665f);
  EXPECT_EQ(Call("Def+Def+Acc"), 0);
  EXPECT_FLOAT_EQ(Real("MATERIAL FACTOR"), 1.15f);
  EXPECT_FLOAT_EQ(Real("GRAVITY"), 9.80665f);
}

TEST_F(Constants, GapControlIsShownWithInitialCapitalsAndStoredUpperCase) {
  setlb::DACHTC("MIN. GAP CONTROL", "GAP");
  ASSERT_EQ(Call("Def+JPm+Upd"), 0);
  EXPECT_EQ(FieldText("GMROpt"), "Gap");
  EXPECT_FLOAT_EQ(FieldReal("CFrac"), 0.25f);
  PutText("GMROpt", "All");
  PutReal("MFrac", 2.5f);
  EXPECT_EQ(Call("Def+JPm+Acc"), 0);
  EXPECT_EQ(Text("MIN. GAP CONTROL"), "ALL");
  EXPECT_FLOAT_EQ(Real("MERGE FRACTION"), 2.5f);
  // Without a chosen alternative the setting stays and the dialog too.
  NoValue("GMROpt");
  EXPECT_EQ(Call("Def+JPm+Acc"), 1);
  EXPECT_EQ(Text("MIN. GAP CONTROL"), "ALL");
}

TEST_F(Constants, ConeFabricationTolerance) {
  ASSERT_EQ(Call("Def+CPm+Upd"), 0);
  EXPECT_FLOAT_EQ(FieldReal("FTole"), 0.005f);
  PutReal("FTole", 0.01f);
  EXPECT_EQ(Call("Def+CPm+Acc"), 0);
  EXPECT_FLOAT_EQ(Real("CONE FAB TOLER"), 0.01f);
}

TEST_F(Constants, ActionTextsSelectTheirBranchOrAreRefused) {
  // Trailing blanks do not count.
  EXPECT_EQ(Call("Def+Def+Upd      "), 0);
  EXPECT_NEAR(FieldReal("Ang"), 15.0f, 1e-5f);
  Lines();
  for (const char* text : {"Def+Xyz+Upd", "Def+Def", "Def+Def+Fil", "def+def+upd"}) {
    EXPECT_EQ(Call(text), 1) << text;
    EXPECT_EQ(Level("Callback to S/R KCSDEF is illegal. Action code : " + std::string(text)), 5)
        << text;
    EXPECT_EQ(Lines(), Lines_t{"Callback to S/R KCSDEF is illegal. Action code : " + std::string(text)});
  }
  // A text that begins with "Def+FET" and holds "+Upd" further on reaches
  // the time-history fill whatever stands between.
  EXPECT_EQ(Call("Def+FETanything+Upd"), 1);
  EXPECT_EQ(Lines(), Lines_t{"No time history load cases have been read"});
  EXPECT_EQ(Call("Def+FET+Nothing"), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Constants, UnitsAreReportedAndPrintFilterStoresNothing) {
  PutText("Length", "M");
  PutText("Force", "KN");
  PutText("Temp", "C");
  EXPECT_EQ(Call("Def+Uni+Acc"), 0);
  EXPECT_EQ(Level("Length unit      :  M"), 0);
  EXPECT_EQ(Level("Callback to S/R KCSDEF is not implemented. Action code : Def+Uni+Acc"), 5);
  EXPECT_EQ(Lines(), (Lines_t{"Length unit      :  M", "Force unit       :  KN",
                              "Temperature unit :  C",
                              "Callback to S/R KCSDEF is not implemented. Action code : Def+Uni+Acc"}));
  PutText("Phase", "Scan");
  PutReal("Max", 1.0f);
  NoValue("Min");
  EXPECT_EQ(Call("Def+Pri+Acc"), 1);  // the status of the last get
  EXPECT_EQ(Text("STRESS FILTER"), "SCAN");
}

}  // namespace
}  // namespace definetest
