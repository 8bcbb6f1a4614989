// The hot-spot dialog of the section callback: the code-check and fatigue
// selections, the shear combination rule and the coordinates of General
// sections, and what a section without hot spots shows and stores.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;

// Runs the Change Hotspots page through the section callback: a test fills dialog fields, sends an
// action through Sec and compares the status, the messages and the SEC record. SetUp stores one
// General and one Pipe section, because the shear rule and the coordinates are accepted for the
// former and refused for the latter. Open picks the section that a later Accept works on, so it
// comes before the Accept calls that are meant to store something.
class HotSpotCommands : public ModellingTest {
 protected:
  // A failed assertion here keeps the test body from running. The closing Lines() drops the
  // messages of the two creations, so a test sees its own alone.
  void SetUp() override {
    ModellingTest::SetUp();
    ASSERT_EQ(CreateSection("GENERAL1", "General", GeneralProperties()), 0);
    ASSERT_EQ(CreateSection("P1000X05", "Pipe", {{"Diam", 1.0f}, {"Thick", 0.05f}}), 0);
    Lines();
  }
  // The Change Hotspots dialog opened on NAME.
  static void Open(std::string_view name) {
    Text("SecNam", name);
    ASSERT_EQ(Sec("Cha+Sec+Sel+Acc"), 0);
    ASSERT_EQ(Sec("Cha+Sec+Sel+Hot+Upd"), 0);
  }
  static int Accept(std::string_view option) {
    Text("HotOpt", option);
    return Sec("Cha+Sec+Sel+Hot+Acc");
  }
  static std::int32_t General() { return Rec("SEC", "GENERAL1"); }
};

TEST_F(HotSpotCommands, UpdateShowsTheStoredSelectionsAndTheFirstHotSpot) {
  Open("GENERAL1");
  EXPECT_THAT(List("CodeHot", 2), ElementsAre("1", "2", "3", "4"));
  EXPECT_THAT(List("AddWay", 2), ElementsAre("1", "2", "3", "4"));
  EXPECT_THAT(List("FatigueHot", 2), ElementsAre("1", "2", "3", "4"));
  // Sixteen reals are eight hot spots as y, z pairs: hot spot n sits at 2(n-1) and the place after
  // it, so number 3 is at 4 and 5.
  const std::vector<float> hsc = Reals("SEC.HSC", General());
  ASSERT_EQ(hsc.size(), 16u);
  EXPECT_EQ(Shown("HSCoor"), " 1");
  EXPECT_FLOAT_EQ(ShownReal("YCoor"), hsc[0]);
  EXPECT_FLOAT_EQ(ShownReal("ZCoor"), hsc[1]);
  Text("HSCoor", "3");
  EXPECT_EQ(Sec("Cha+Sec+Sel+Hot+Coo+Upd"), 0);
  EXPECT_FLOAT_EQ(ShownReal("YCoor"), hsc[4]);
  EXPECT_FLOAT_EQ(ShownReal("ZCoor"), hsc[5]);
  // The fill replaces the four stored selections by all eight hot spots that can be picked.
  EXPECT_EQ(Sec("Cha+Sec+Sel+Hot+Fat+Fil"), 0);
  EXPECT_THAT(List("FatigueHot", 2), ElementsAre("1", "2", "3", "4", "5", "6", "7", "8"));
  EXPECT_THAT(Lines(), ElementsAre());
}

// An accept replaces the whole row of flags: after the picks 2 and 5, the next case leaves hot
// spot 5 alone at 1, and an empty pick gives eight zeros.
TEST_F(HotSpotCommands, SelectionsSetTheFlagsOfTheMatchedHotSpotsOnly) {
  struct Case {
    const char* option;
    const char* list;
    const char* field;
    std::vector<std::string> selected;
    std::vector<std::int32_t> flags;
  };
  const Case cases[] = {
      {"Code Check", "CodeHot", "SEC.CFL", {"2", "5"}, {0, 1, 0, 0, 1, 0, 0, 0}},
      // Out of hot-spot order only the entries that follow in order match.
      {"Code Check", "CodeHot", "SEC.CFL", {"5", "2"}, {0, 0, 0, 0, 1, 0, 0, 0}},
      {"Fatigue", "FatigueHot", "SEC.FFL", {"1", "8"}, {1, 0, 0, 0, 0, 0, 0, 1}},
      {"Fatigue", "FatigueHot", "SEC.FFL", {}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Open("GENERAL1");
    if (c.selected.empty())
      Clear(c.list);
    else
      Texts(c.list, c.selected);
    // The section text is stored along with the selection; one check after the loop is enough,
    // since each round writes the same text.
    Text("SecTxt", "Edited");
    EXPECT_EQ(Accept(c.option), 0) << c.option;
    EXPECT_EQ(Ints(c.field, General()), c.flags) << c.option;
  }
  EXPECT_EQ(Field("SEC.TXT", General(), 72), "Edited");
  EXPECT_THAT(Lines(), ElementsAre());
}

TEST_F(HotSpotCommands, ShearCombinationRuleForGeneralSectionsOnly) {
  Open("GENERAL1");
  Texts("AddWay", {"3", "4"});
  Text("ComRul", "Combination Rule 3");
  EXPECT_EQ(Accept("Shear Combination"), 0);
  // Unlike the check flags, the unpicked hot spots keep their rule: 3 and 4 change to 3, the other
  // six stay at 1.
  EXPECT_EQ(Ints("SEC.ADD", General()), (std::vector<std::int32_t>{1, 1, 3, 3, 1, 1, 1, 1}));
  // A rule naming no number keeps the one used last.
  Open("GENERAL1");
  Texts("AddWay", {"8"});
  Text("ComRul", "Combination Rule");
  EXPECT_EQ(Accept("Shear Combination"), 0);
  EXPECT_EQ(Ints("SEC.ADD", General()), (std::vector<std::int32_t>{1, 1, 3, 3, 1, 1, 1, 3}));
  EXPECT_THAT(Lines(), ElementsAre());

  Open("P1000X05");
  Texts("AddWay", {"1"});
  Text("ComRul", "Combination Rule 2");
  Text("SecTxt", "Not stored");
  // The refusal still returns 0, so the message and the unchanged record are what tell it from a
  // success. Even the section text is left alone.
  EXPECT_EQ(Accept("Shear Combination"), 0);
  EXPECT_EQ(Level("Combination rule may only be specified for GENERAL sections."), 1);
  EXPECT_THAT(Lines(), ElementsAre("Combination rule may only be specified for GENERAL sections.",
                                   "The command is ignored."));
  const std::int32_t pipe = Rec("SEC", "P1000X05");
  EXPECT_EQ(Ints("SEC.ADD", pipe), std::vector<std::int32_t>(24, 1));
  EXPECT_EQ(Field("SEC.TXT", pipe, 72), "None");
}

TEST_F(HotSpotCommands, CoordinatesOfOneHotSpotOfAGeneralSection) {
  const std::vector<float> before = Reals("SEC.HSC", General());
  Open("GENERAL1");
  Text("HSCoor", "3");
  Value("YCoor", 1.5f);
  Value("ZCoor", -2.5f);
  EXPECT_EQ(Accept("Coordinates"), 0);
  // Changing two places of a copy also proves that the other fourteen coordinates stay as they
  // were.
  std::vector<float> expected = before;
  expected[4] = 1.5f;
  expected[5] = -2.5f;
  EXPECT_EQ(Reals("SEC.HSC", General()), expected);

  Open("P1000X05");
  Text("HSCoor", "3");
  EXPECT_EQ(Accept("Coordinates"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Hotspot coordinates may only be changed for GENERAL sections.",
                                   "The command is ignored."));
}

TEST_F(HotSpotCommands, StoringTheGeometryAgainResetsTheFlags) {
  Open("P1000X05");
  Texts("CodeHot", {"1"});
  ASSERT_EQ(Accept("Code Check"), 0);
  // Hot spot 2 was not picked, so its flag must be 0 here; otherwise the 24 ones at the end would
  // prove nothing.
  ASSERT_EQ(Ints("SEC.CFL", Rec("SEC", "P1000X05"))[1], 0);
  Sec("Cha+Sec+Sel+Geo+Upd");
  ASSERT_EQ(Sec("Cha+Sec+Sel+Geo+Acc"), 0);
  EXPECT_EQ(Ints("SEC.CFL", Rec("SEC", "P1000X05")), std::vector<std::int32_t>(24, 1));
}

// With no hot spots the accept still succeeds and stores the text, but the flag field stays empty.
TEST_F(HotSpotCommands, ARingStiffenerHasNoHotSpots) {
  ASSERT_EQ(CreateSection("RINGT001", "Ring stiffener T",
                          {{"THeigth", 0.3f}, {"TWidth", 0.15f}, {"TFlaThick", 0.02f}, {"TWebThick", 0.012f}}),
            0);
  Lines();
  Open("RINGT001");
  EXPECT_THAT(List("CodeHot", 2), ElementsAre());
  EXPECT_EQ(Sec("Cha+Sec+Sel+Hot+Cod+Fil"), 0);
  EXPECT_THAT(List("CodeHot", 2), ElementsAre());
  Text("SecTxt", "Ring");
  EXPECT_EQ(Accept("Code Check"), 0);
  EXPECT_EQ(Field("SEC.TXT", Rec("SEC", "RINGT001"), 72), "Ring");
  EXPECT_TRUE(Ints("SEC.CFL", Rec("SEC", "RINGT001")).empty());
  EXPECT_THAT(Lines(), ElementsAre());
}

TEST_F(HotSpotCommands, AnUnknownSectionIsAFailure) {
  Text("SecNam", "NOSECTIO");
  // The status of the selection is not looked at; the error is expected from the hot-spot actions
  // that follow.
  Sec("Cre+Sec+Sel+Acc");
  EXPECT_EQ(Sec("Cre+Sec+Sel+Hot+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("KCCSEC Error in Section property calculation."));
  EXPECT_EQ(Accept("Code Check"), 1);
  EXPECT_THAT(Lines(), ElementsAre("KCCSEC Error in Section property calculation."));
}

}  // namespace
}  // namespace modtest
