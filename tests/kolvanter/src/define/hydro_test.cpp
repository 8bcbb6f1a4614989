// The hydrostatic data with its water plane, and the fatigue dump
// switches.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/define/define_fixture.h"

namespace definetest {
namespace {

using Lines_t = std::vector<std::string>;
using kolvanter::define::KCDHYD;
using kolvanter::define::KCDUMP;
using kolvanter::session::kvunit;

// Calls KCDHYD and KCDUMP directly instead of going through KCSDEF. The hydrostatic accept stores
// the sea data first and then turns the chosen plane into four numbers, a unit normal and the
// distance along it, next to the input needed to show the dialog again. The dump accept picks its
// group of fields by the FATIGUE CHECK setting and turns them mostly into switches in kvunit.
// Those switches outlive an accept, so the dump tests put every field that could affect a result
// before each call.
class Hydrostatic : public DefineTest {
 protected:
  void SetUp() override {
    DefineTest::SetUp();
    ASSERT_EQ(Call("Def+Hyd+Upd", KCDHYD), 0);
  }
};

// A point x lies on the plane when normal * x equals the fourth number. "Down" gives the normal
// along the positive axis and "Up" reverses all four numbers: X at 12.5 with "Up" is {-1, 0, 0,
// -12.5}, still the plane x = 12.5.
TEST_F(Hydrostatic, PlanesNormalToAnAxis) {
  const struct {
    const char* choice;
    const char* distance;
    const char* direction;
    float d;
    const char* dir;
    const char* defined;
    std::array<float, 4> plane;
  } cases[] = {
      {"Z axis", "DZ", "DirZ", 10.0f, "Down", "Z-AXIS", {0, 0, 1, 10}},
      {"Z axis", "DZ", "DirZ", 0.0f, "Up", "Z-AXIS", {0, 0, -1, 0}},
      {"X axis", "DX", "DirX", 12.5f, "Up", "X-AXIS", {-1, 0, 0, -12.5f}},
      {"Y axis", "DY", "DirY", -4.0f, "Down", "Y-AXIS", {0, 1, 0, -4.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + " " + c.dir);
    // Set to INACTIVE in each round, so that ACTIVE shows the accept itself turned the pressure
    // on.
    setlb::DACHTC("HYDRO PRESSURE", "INACTIVE");
    PutText("Plane", c.choice);
    PutReal(c.distance, c.d);
    PutText(c.direction, c.dir);
    EXPECT_EQ(Call("Def+Hyd+Acc", KCDHYD), 0);
    EXPECT_EQ(Text("WPLANE DEFINED"), c.defined);
    EXPECT_EQ(Text("HYDRO PRESSURE"), "ACTIVE");
    const std::vector<float> plane = Reals("WATER PLANE");
    ASSERT_EQ(plane.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(plane[k], c.plane[k]) << k;
    // Of the nine coordinates an axis plane uses only the first, which holds the distance as
    // typed, without the change of sign that "Up" makes in the plane.
    std::vector<float> coor(9, 0.0f);
    coor[0] = c.d;
    EXPECT_EQ(Reals("WPLANE COOR"), coor);
    // Shown again as it was given.
    for (const char* id : {"Plane", c.distance, c.direction}) NoValue(id);
    // The three fields were emptied, so the values shown come from the settings. In the row with
    // distance 0 and "Up" the distance has no sign to go by, and the direction must still come
    // back.
    ASSERT_EQ(Call("Def+Hyd+Upd", KCDHYD), 0);
    EXPECT_EQ(FieldText("Plane"), c.choice);
    EXPECT_FLOAT_EQ(FieldReal(c.distance), c.d);
    EXPECT_EQ(FieldText(c.direction), c.dir);
  }
}

TEST_F(Hydrostatic, SeaDataAndNoPlane) {
  EXPECT_FLOAT_EQ(FieldReal("Gra"), 9.81f);
  EXPECT_FLOAT_EQ(FieldReal("Wat+Den"), 1025.0f);
  EXPECT_EQ(FieldText("Plane"), "None");
  PutReal("Wat+Dep", 85.0f);
  PutReal("Wav+Hig", 12.0f);
  NoValue("Gra");
  PutText("Plane", "None");
  EXPECT_EQ(Call("Def+Hyd+Acc", KCDHYD), 0);
  EXPECT_FLOAT_EQ(Real("WATER DEPTH"), 85.0f);
  EXPECT_FLOAT_EQ(Real("WAVE HEIGHT"), 12.0f);
  EXPECT_FLOAT_EQ(Real("GRAVITY"), 9.81f);  // no value: kept, not 0
  EXPECT_EQ(Text("WPLANE DEFINED"), "NONE");
  // Choosing no plane overwrites the four numbers with zeros.
  EXPECT_EQ(Reals("WATER PLANE"), std::vector<float>(4, 0.0f));
}

// A plane through three general points: it holds each of them and its
// normal is a unit vector.
TEST_F(Hydrostatic, ArbitraryPlaneThroughThreePoints) {
  // Three points, each as x, y, z, in the same order as the idents below.
  const float p[] = {1.5f, -2.0f, 3.0f, 4.0f, 6.5f, 2.5f, -2.5f, 5.0f, 7.5f};
  const char* idents[] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "X3", "Y3", "Z3"};
  for (int k = 0; k < 9; ++k) PutReal(idents[k], p[k]);
  PutText("Plane", "Arbitrary");
  EXPECT_EQ(Call("Def+Hyd+Acc", KCDHYD), 0);
  // The stored word is not the text of the field; the fill at the end of this test must turn it
  // back into "Arbitrary".
  EXPECT_EQ(Text("WPLANE DEFINED"), "ABITRARY");
  const std::vector<float> n = Reals("WATER PLANE");
  ASSERT_EQ(n.size(), 4u);
  // Unit length is what makes the fourth number a true distance, as it is for the axis planes.
  EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 1e-6f);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(n[0] * p[3 * i] + n[1] * p[3 * i + 1] + n[2] * p[3 * i + 2], n[3], 1e-5f) << i;
  EXPECT_EQ(Reals("WPLANE COOR"), std::vector<float>(p, p + 9));
  NoValue("Plane");
  NoValue("Y3");
  ASSERT_EQ(Call("Def+Hyd+Upd", KCDHYD), 0);
  EXPECT_EQ(FieldText("Plane"), "Arbitrary");
  EXPECT_FLOAT_EQ(FieldReal("Y3"), 5.0f);
}

// The points are 1, 2 and 3 times (1, 2, 3). The differences from the first, (1, 2, 3) and (2, 4,
// 6), are parallel, so their cross product is zero and gives no normal.
TEST_F(Hydrostatic, CollinearPointsAreRefused) {
  // A value that neither the default nor an arbitrary plane would leave, so a write by the refused
  // accept would show.
  setlb::DACHTC("WPLANE DEFINED", "X-AXIS");
  const float p[] = {1.0f, 2.0f, 3.0f, 2.0f, 4.0f, 6.0f, 3.0f, 6.0f, 9.0f};
  const char* idents[] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "X3", "Y3", "Z3"};
  for (int k = 0; k < 9; ++k) PutReal(idents[k], p[k]);
  PutText("Plane", "Arbitrary");
  PutReal("Wat+Dep", 40.0f);
  EXPECT_EQ(Call("Def+Hyd+Acc", KCDHYD), 1);
  EXPECT_EQ(Lines(), Lines_t{"The three points you have given do NOT form a plane - Try again"});
  EXPECT_EQ(Text("WPLANE DEFINED"), "X-AXIS");
  EXPECT_FLOAT_EQ(Real("WATER DEPTH"), 40.0f);  // stored before the plane
  Call("Def+Hyd+Acc", KCDHYD);
  EXPECT_EQ(Level("The three points you have given do NOT form a plane - Try again"), 1);
}

// KCDHYD reports the action text on a line of its own, where KCSDEF puts both on one line. The
// level is asked for by the first of the two.
TEST_F(Hydrostatic, OtherActionTextsAreIllegal) {
  EXPECT_EQ(Call("Def+Hyd+Fil", KCDHYD), 1);
  EXPECT_EQ(Lines(), (Lines_t{"Callback to KCDHYD is illegal. Action code:", "Def+Hyd+Fil"}));
  Call("Def+Hyd+Fil", KCDHYD);
  EXPECT_EQ(Level("Callback to KCDHYD is illegal. Action code:"), 5);
}

// Starts each test with a file name in its field, since the accept takes it whatever the check
// type is.
class FatigueDump : public DefineTest {
 protected:
  void SetUp() override {
    DefineTest::SetUp();
    PutText("DumpNam", "JACKETDMP");
  }
  // Stores the check type before the call, because the accept reads it from the setting and not
  // from a field of the dialog.
  static int Accept(const char* type) {
    setlb::DACHTC("FATIGUE CHECK", type);
    return Call("Def+Dmp+Acc", KCDUMP);
  }
};

// The exceedance levels are cut off at 200, so 250 gives 200 while 50 stays 50. With the
// exceedance print off the count is 0, although the field still holds 50.
TEST_F(FatigueDump, StochasticSwitchesAndLevelCounts) {
  const struct {
    const char* exceedance;
    std::int32_t excLevels;
    const char* ranges;
    std::int32_t rangeLevels;
    bool transfer;
    std::int32_t nexclv;
    bool any;
  } cases[] = {
      {"On", 250, "On", 20, false, 200, true},
      // The exceedance print alone sets no switch of LDMPON.
      {"On", 50, "Off", 20, false, 50, false},
      {"Off", 50, "Off", 20, true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.excLevels) + c.ranges);
    PutText("ProExc", c.exceedance);
    PutInt("ExcLev", c.excLevels);
    PutText("StrRan", c.ranges);
    PutInt("StrLev", c.rangeLevels);
    // The other stochastic switches are held off, so that ldmpon depends only on what the row
    // sets: the ranges in the first, the transfer function in the third.
    for (const char* id : {"MRS", "DamSea", "DamHot", "DamDir"}) PutLogical(id, false);
    PutLogical("HSTF", c.transfer);
    EXPECT_EQ(Accept("STOCHASTIC"), 0);
    EXPECT_EQ(kvunit.nexclv, c.nexclv);
    // Position 0 of ldmp is the exceedance print, 10 the stress ranges and 1 the transfer
    // function.
    EXPECT_EQ(strlib::IsTrue(kvunit.ldmp[0]), std::string(c.exceedance) == "On");
    EXPECT_EQ(strlib::IsTrue(kvunit.ldmp[10]), std::string(c.ranges) == "On");
    EXPECT_EQ(strlib::IsTrue(kvunit.ldmp[1]), c.transfer);
    EXPECT_EQ(strlib::IsTrue(kvunit.ldmpon), c.any);
    EXPECT_EQ(kvunit.dmpnam.trimmed(), "JACKETDMP");
  }
}

TEST_F(FatigueDump, OnlyTheSwitchesOfTheCheckTypeChange) {
  for (const char* id : {"HSR", "DamD", "DamH"}) PutLogical(id, false);
  PutLogical("SRD", true);
  EXPECT_EQ(Accept("DETERMINISTIC"), 0);
  EXPECT_TRUE(strlib::IsTrue(kvunit.ldmp[9]));
  EXPECT_TRUE(strlib::IsTrue(kvunit.ldmpon));
  // Another type changes only the file name and recomputes LDMPON.
  PutLogical("SRD", false);
  PutText("DumpNam", "OTHER");
  // With type NONE the accept does not read SRD, so the switch set by the first accept would stay
  // on. It is cleared by hand to let ldmpon come out false.
  kvunit.ldmp[9] = strlib::kFalse;
  EXPECT_EQ(Accept("NONE"), 0);
  EXPECT_EQ(kvunit.dmpnam.trimmed(), "OTHER");
  EXPECT_FALSE(strlib::IsTrue(kvunit.ldmpon));
}

// Either series choice turns ltimst on, and only "Worst Hotspot" stores 0 for all. Both range
// choices turn ltimrg on, but only "Sorted" sets lsort. One of the two groups is enough for
// ltimon.
TEST_F(FatigueDump, TimeHistorySwitches) {
  const struct {
    const char* series;
    const char* ranges;
    std::int32_t all;
    bool st, rg, sort, on;
  } cases[] = {
      {"Worst Hotspot", "Off", 0, true, false, false, true},
      {"All Hotspots", "Sorted", 1, true, true, true, true},
      {"Off", "Unsorted", 1, false, true, false, true},
      {"Off", "Off", 1, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.series) + " " + c.ranges);
    // 7 is not a code the accept stores, so finding 0 or 1 proves that it wrote the setting, also
    // when the series is "Off".
    setlb::DACHIC("DUMP TIME STRESS ALL", 7);
    PutLogical("TimDam", false);
    PutText("TimStr", c.series);
    PutText("TimRng", c.ranges);
    EXPECT_EQ(Accept("TIME HISTORY"), 0);
    EXPECT_EQ(Int("DUMP TIME STRESS ALL"), c.all);
    EXPECT_EQ(strlib::IsTrue(kvunit.ltimst), c.st);
    EXPECT_EQ(strlib::IsTrue(kvunit.ltimrg), c.rg);
    EXPECT_EQ(strlib::IsTrue(kvunit.lsort), c.sort);
    EXPECT_EQ(strlib::IsTrue(kvunit.ltimon), c.on);
  }
}

TEST_F(FatigueDump, TheFillSetsTheGroupOfTheCheckTypeAndBadTextsAreRefused) {
  setlb::DACHTC("FATIGUE CHECK", "TIME HISTORY");
  EXPECT_EQ(Call("Def+Dmp+Upd", KCDUMP), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Call("Def+Dmp+Xyz", KCDUMP), 1);
  EXPECT_EQ(Lines(), (Lines_t{"Callback to KCDUMP is illegal. Action code:", "Def+Dmp+Xyz"}));
  Call("Def+Dmp+Xyz", KCDUMP);
  // An illegal action text is reported at level 3 here, not at 5 as in KCDHYD and KCSDEF.
  EXPECT_EQ(Level("Callback to KCDUMP is illegal. Action code:"), 3);
}

}  // namespace
}  // namespace definetest
