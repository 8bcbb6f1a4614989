// The library's start, its display table, the state check and the world
// window of a display.
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Displays : public SkizraTest {};

TEST_F(Displays, StartMakesTheReservedGraphDisplayAndTheVersionIsTheLibrarys) {
  int st = 9;
  skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(krec::Calls("KRUX").size(), 1u);
  EXPECT_EQ(skizra::szdis.nxtidx, (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(skizra::Display(1, 1).name.trimmed(), "SKIZRA RESERVED");
  EXPECT_EQ(skizra::szdis.selknd, 0);
  EXPECT_EQ(skizra::szdis.plotName.trimmed(), "KOLVANTER");
  EXPECT_EQ(skizra::szdis.escape, '@');
  EXPECT_EQ(krec::Calls("CESCAP").at(0).text, "@");
  EXPECT_TRUE(Lines().empty());

  std::array<std::string, 6> v;
  for (auto& t : v) t.assign(12, '#');
  skizra::VERSION_3(v[0], v[1], v[2], v[3], v[4], v[5]);
  EXPECT_EQ(v, (std::array<std::string, 6>{"SKIZRA      ", std::string(12, ' '), "2.3-10      ",
                                           std::string(12, ' '), std::string(12, ' '), "30-MAY-2011 "}));
  // A program name with a blank names the plot files after the library.
  skizra::SZINIT("MY PROG", "1", "", 77, st);
  EXPECT_EQ(skizra::szdis.plotName.trimmed(), "SKIZRA");
}

TEST_F(Displays, TheTableHoldsFiveGraphDisplaysBesideTheReservedOneAndFourOfTheOthers) {
  Started();
  for (int i = 2; i <= 6; ++i) Made("GRAPH", "G" + std::to_string(i));
  int st = 0;
  skizra::SZNDIS("GRAPH", "G7", st);
  EXPECT_EQ(st, 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("No more GRAPH displays available. Cannot initialize new display."));
  for (int i = 1; i <= 4; ++i) Made("3D", "M" + std::to_string(i));
  st = 0;
  skizra::SZNDIS("3D", "M5", st);
  EXPECT_EQ(st, 1);
  // The same name under another kind is another display; the same kind and
  // name again is refused, and so is a kind in lower case.
  Made("2D", "G2");
  st = 0;
  skizra::SZNDIS("GRAPH", "G2", st);
  EXPECT_EQ(st, 6);
  Lines();
  st = 0;
  skizra::SZNDIS("graph", "X", st);
  EXPECT_EQ(st, 4);
  EXPECT_THAT(Lines(), ElementsAre("ERROR: SZNDIS called with illegal display type: graph"));
  int k = 0, n = 0;
  st = 0;
  skizra::SZWFND("GRAPH", "G4  ", k, n, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 4);
  // A name is kept to 40 characters.
  Made("2D", std::string(40, 'N') + "TAIL");
  st = 0;
  skizra::SZWFND("2D", std::string(40, 'N') + "TAIL", k, n, st);
  EXPECT_EQ(st, 2);
  st = 0;
  skizra::SZWFND("2D", std::string(40, 'N'), k, n, st);
  EXPECT_EQ(st, 0);
}

TEST_F(Displays, StartRefusesAPlotUnitOutsideTheRangeAndARestartForgetsTheDisplays) {
  int st = 0;
  skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 0, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Lines(), ElementsAre("Error in SZINIT:", "Illegal plot file unit specified :   0",
                                   "Unit should be in range [1,99]."));
  EXPECT_FALSE(skizra::szdis.initialised);
  skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 100, st);
  EXPECT_EQ(st, -1);
  Lines();
  skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 99, st);
  EXPECT_EQ(st, 0);
  Made("3D", "KCDISP");
  krec::recorder.log.clear();
  skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(krec::Calls("KRUX").empty());
  int k = 0, n = 0;
  st = 0;
  skizra::SZWFND("3D", "KCDISP", k, n, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(skizra::szdis.nxtidx, (std::array<int, 3>{2, 1, 1}));
}

TEST_F(Displays, StateCheckReportsMisuseAndUnknownStates) {
  EXPECT_EQ(skizra::SZWCHK("Foo", strlib::kTrue, strlib::kTrue, "SZTEST"), strlib::kTrue);
  EXPECT_THAT(Lines(), ElementsAre("Illegal OPTION used in call to SZWCHK: Foo"));
  EXPECT_EQ(skizra::SZWCHK("Initialized", strlib::kFalse, strlib::kTrue, "SZEXIT"), strlib::kTrue);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZEXIT",
                                   "Skizra has not been initialized"));
  Started();
  // Abbreviated and in any case; no report when the state is allowed, or
  // when none is asked for.
  EXPECT_EQ(skizra::SZWCHK("init", strlib::kFalse, strlib::kTrue, "X"), strlib::kFalse);
  EXPECT_EQ(skizra::SZWCHK("Colour", strlib::kFalse, strlib::kTrue, " "), strlib::kFalse);
  EXPECT_EQ(skizra::SZWCHK("Selected DIS", strlib::kFalse, strlib::kFalse, "X"), strlib::kTrue);
  EXPECT_TRUE(Lines().empty());
  Made("3D", "A");
  Select("3D", "A");
  EXPECT_EQ(skizra::SZWCHK("Selected 3D", strlib::kTrue, strlib::kTrue, " "), strlib::kTrue);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra", "A 3D display is currently selected"));
}

TEST_F(Displays, TheWindowOfTheSelectedDisplayCannotBeChanged) {
  Started();
  Made("3D", "A");
  Made("3D", "B");
  Select("3D", "A");
  int st = 0;
  const std::array<float, 6> w = {5, 1, 0, 2, 3, -3};
  skizra::SZSWIN("3D", "A", w, st);
  EXPECT_EQ(st, 3);
  // The pieces joined as the message library fills its lines.
  EXPECT_THAT(Lines(), ElementsAre("Illegal attempt to change the window of 3D display with ID 1. The window",
                                   "cannot be changed while the", "display is selected or being drawn."));
  EXPECT_EQ(skizra::Display(3, 1).defwin, (std::array<float, 6>{-1, 1, -1, 1, -1, 1}));
  skizra::Display(3, 2).eyeNew = false;
  skizra::SZSWIN("3D", "B", w, st);
  EXPECT_EQ(st, 0);
  const skizra::SzDisplay& b = skizra::Display(3, 2);
  EXPECT_EQ(b.defwin, (std::array<float, 6>{1, 5, 0, 2, -3, 3}));
  EXPECT_EQ(b.frmwin, b.defwin);
  EXPECT_EQ(b.tmpwin, b.defwin);
  EXPECT_EQ(b.cen, (std::array<float, 3>{3, 1, 0}));
  EXPECT_TRUE(b.eyeNew);
  // A model of one joint has no extent: the window is widened about it, so
  // that selecting the display fits a window instead of ending the program.
  skizra::SZSWIN("3D", "B", std::array<float, 6>{2, 2, 3, 3, 4, 4}, st);
  EXPECT_EQ(b.defwin, (std::array<float, 6>{1, 3, 2, 4, 3, 5}));
  Select("3D", "B");
  // Looked up first: the kind and the name.
  skizra::SZSWIN("2D", "B", w, st);
  EXPECT_EQ(st, 2);
  EXPECT_THAT(Lines(), ElementsAre("There is no 2D display with name: B", "Please call SZNDIS before SZSWIN."));
}

TEST_F(Displays, ClearingKeepsTheSelectionAsItWas) {
  Started();
  Made("3D", "A");
  Made("2D", "P");
  // No display selected: none afterwards.
  int st = 9;
  skizra::SZIDIS("3D", "A", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::szdis.selknd, 0);
  // Another selected: selected again afterwards, its view saved and loaded.
  Select("2D", "P");
  krec::recorder.log.clear();
  skizra::SZIDIS("3D", "A", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::szdis.selknd, 2);
  EXPECT_EQ(skizra::szdis.selidx, 1);
  EXPECT_EQ(krec::Calls("TRAN").size(), 2u);
  // While one is being drawn only that one may be cleared.
  skizra::szdis.drwknd = 2;
  skizra::SZIDIS("3D", "A", st);
  EXPECT_EQ(st, 3);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine SZIDIS",
                                   "Cannot initialize a display while it is being drawn"));
  st = 9;
  skizra::SZSDIS("3D", "A", st);
  EXPECT_EQ(st, 3);
  EXPECT_THAT(Lines(), ElementsAre("Another display is currently being drawn.",
                                   "Cannot select 3D display with name: A"));
  skizra::SZIDIS("2D", "P", st);
  EXPECT_EQ(st, 0);
}

TEST_F(Displays, SelectingFitsTheWindowToTheScaledViewportAndAppliesTheEye) {
  Started();
  Made("3D", "A");
  Select("3D", "A");
  const auto vport = krec::Calls("VPORT");
  ASSERT_EQ(vport.size(), 1u);
  EXPECT_THAT(vport[0].reals, ElementsAre(0.0F, 1.0F, 0.0F, 0.97F));
  const skizra::SzDisplay& a = skizra::Display(3, 1);
  EXPECT_NEAR(a.tmpwin[0], -1.030928F, 1e-5);
  EXPECT_NEAR(a.tmpwin[5] - a.tmpwin[4], 2.061856F, 1e-5);
  EXPECT_EQ(skizra::szdis.curwin, a.tmpwin);
  EXPECT_FALSE(a.eyeNew);
  EXPECT_EQ(krec::Calls("IDEN").size(), 2u);  // made, then the eye direction's view
  // The reserved display takes the whole device.
  krec::recorder.log.clear();
  Select("GRAPH", "SKIZRA RESERVED");
  EXPECT_THAT(krec::Calls("VPORT").at(0).reals, ElementsAre(0.0F, 1.0F, 0.0F, 1.0F));
}

TEST_F(Displays, TheEndReleasesTheReadyDevicesWithoutPlotOutput) {
  skizra::SZEXIT();
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZEXIT",
                                   "Skizra has not been initialized"));
  Started();
  int st = 0;
  skizra::SZSDEV(72, st);
  strlib::Logical on = strlib::kTrue;
  skizra::SZWDEV("PUTini", on);
  skizra::SZSDEV(90, st);
  skizra::SZEXIT();
  EXPECT_THAT(krec::Names(), ElementsAre("SELDEV", "SELDEV", "CLRDEV", "RLSDEV"));
  EXPECT_THAT(krec::Calls("RLSDEV").at(0).ints, ElementsAre(72));
  EXPECT_TRUE(skizra::szdis.initialised);
}

}  // namespace
}  // namespace sztest
