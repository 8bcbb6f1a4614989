// The display settings read from the settings store of a model database
// and applied to the library and its displays.
#include "tests/ds/settings/settings_fixture.h"
#include "tests/skizra/src/krec.h"
#include "tests/skizra/src/messages_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

// Built on the settings store's fixture rather than on SkizraTest, so SetUp has to reset, equip
// and start the library itself.
class DisplaySettings : public settest::SettingsTest {
 protected:
  void SetUp() override {
    settest::SettingsTest::SetUp();
    msgtest::record = msgtest::OutputRecord{};
    msgtest::RegisterHooks();
    ResetLibrary();
    krec::Reset();
    // The destination test switches between 72 and 90, so the recording kernel must offer both.
    for (int code : {72, 1, 90}) krec::recorder.drivers[code] = 1;
    int st = 9;
    skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
    ASSERT_EQ(st, 0);
    // Drops the start's own messages, so that a later TakeLines shows only what the test caused.
    TakeLines();
  }
  void TearDown() override {
    ResetLibrary();
    krec::Reset();
    settest::SettingsTest::TearDown();
  }
  // Gives back the status of SZDSET: 0 when the settings were taken, 1 when the window or the
  // device was refused.
  static int Apply() {
    int st = 0;
    skizra::SZDSET(st);
    return st;
  }
};

TEST_F(DisplaySettings, TheDestinationChoosesTheDeviceAndTheInstalledValuesApply) {
  // DACHIC stores an integer, DACHRC a real and DACHTC a text under the key.
  setlb::DACHIC("DISP DEVICE", 72);
  setlb::DACHIC("PLOT DEVICE", 90);
  // Destination 1 gives the display device 72; 2, 0 and 3 end on the plot device 90.
  struct Case {
    int destination, device;
  } const cases[] = {{1, 72}, {2, 90}, {0, 90}, {3, 90}};
  for (const Case& c : cases) {
    setlb::DACHIC("DISP DESTINA", c.destination);
    EXPECT_EQ(Apply(), 0);
    int current = 0;
    skizra::SZWGDV(current);
    EXPECT_EQ(current, c.device) << c.destination;
  }
  EXPECT_TRUE(TakeLines().empty());
  // The installed values of a new database.
  const skizra::SzDis& s = skizra::szdis;
  EXPECT_EQ(s.wsWindow, (std::array<int, 4>{60, 120, 40, 100}));
  EXPECT_EQ(s.softChars, 1);
  EXPECT_EQ(s.fontMode, 2);
  EXPECT_EQ(s.pageSize, 4);
  EXPECT_TRUE(s.dispColour);
  EXPECT_FALSE(s.plotColour);
  EXPECT_EQ(s.defaultFills, (std::array<int, 3>{2, 0, 2}));
  // No display has been made here: the settings reach the slots of displays still to come.
  EXPECT_EQ(skizra::Display(3, 4).eye, (std::array<float, 3>{0.6F, -1.0F, 0.5F}));
  EXPECT_EQ(skizra::Display(1, 1).graph.grid, 3);
}

TEST_F(DisplaySettings, EyeFillsAndGrid) {
  setlb::DACHRC("DRAW EYE X", 1.0F);
  setlb::DACHRC("DRAW EYE Y", 2.0F);
  setlb::DACHRC("DRAW EYE Z", 3.0F);
  Apply();
  for (int k = 2; k <= 3; ++k)
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(skizra::Display(k, n).eye, (std::array<float, 3>{1, 2, 3}));
  // No direction: the eyes stay as they are.
  for (const char* key : {"DRAW EYE X", "DRAW EYE Y", "DRAW EYE Z"}) setlb::DACHRC(key, 0.0F);
  Apply();
  EXPECT_EQ(skizra::Display(2, 1).eye, (std::array<float, 3>{1, 2, 3}));

  // A negative setting gives fill 0, zero gives 2 and a positive one gives 1, so 7 acts like 1.
  struct Case {
    int setting, fill;
  } const fills[] = {{-1, 0}, {0, 2}, {1, 1}, {7, 1}};
  for (const Case& c : fills) {
    setlb::DACHIC("GRA HIS FILL", c.setting);
    setlb::DACHIC("GRA PIE FILL", c.setting);
    Apply();
    EXPECT_EQ(skizra::szdis.defaultFills[0], c.fill) << c.setting;
    EXPECT_EQ(skizra::szdis.defaultFills[2], c.fill) << c.setting;
  }
  setlb::DACHIC("DRAW GRID", 2);
  Apply();
  EXPECT_EQ(skizra::Display(1, 1).graph.grid, 2);
}

TEST_F(DisplaySettings, AxisTitlesAndLimitsReachEveryGraph) {
  int st = 0;
  skizra::SZNDIS("GRAPH", "A", st);
  skizra::SZNDIS("GRAPH", "B", st);
  skizra::SZNDIS("3D", "M", st);
  // One key holds both an integer, the title mode, and a text, the title itself.
  setlb::DACHIC("GRA X TITLE", 2);
  setlb::DACHTC("GRA X TITLE", "Cycles");
  setlb::DACHIC("GRA Y FIX/FR", 1);
  setlb::DACHRC("GRA Y MIN", 10.0F);
  setlb::DACHRC("GRA Y MAX", 30.0F);
  setlb::DACHIC("GRA Y LOGLIN", 2);
  setlb::DACHIC("DRAW FONT", 3);
  Apply();
  // Only graphs 1 and 2 were made; the third shows that an unused slot is set as well.
  for (int n = 1; n <= 3; ++n) {
    const skizra::SzGraphOptions& g = skizra::Display(1, n).graph;
    EXPECT_TRUE(g.axes[0].titleLocked);
    EXPECT_EQ(g.axes[0].title.trimmed(), "Cycles");
    EXPECT_TRUE(g.axes[1].fixed);
    EXPECT_FLOAT_EQ(g.axes[1].low, 10.0F);
    // The step is a tenth of the range: (30 - 10) / 10 = 2.
    EXPECT_FLOAT_EQ(g.axes[1].step, 2.0F);
    EXPECT_TRUE(g.axes[1].log);
    EXPECT_FALSE(g.axes[2].fixed);
    EXPECT_EQ(skizra::Display(1, n).font, 3);
  }
  EXPECT_EQ(skizra::Display(3, 1).font, 3);
  // Title 1: each graph keeps its own title.
  setlb::DACHIC("GRA X TITLE", 1);
  // Mode 1 only releases the lock: "Other" is stored but not copied, so "Cycles" from the first
  // Apply stays.
  setlb::DACHTC("GRA X TITLE", "Other");
  Apply();
  EXPECT_FALSE(skizra::Display(1, 2).graph.axes[0].titleLocked);
  EXPECT_EQ(skizra::Display(1, 2).graph.axes[0].title.trimmed(), "Cycles");
}

TEST_F(DisplaySettings, ARefusedWindowOrDeviceWarnsAndTheRestIsApplied) {
  // A left edge of 200 lies beyond the right edge at 120, so the window is refused as a whole: the
  // third value stays 30 and does not become the installed 40.
  setlb::DACHIC("DISP WI LEFT", 200);
  setlb::DACHTC("TITLE USER 1", "Jacket A");
  setlb::DACHTC("COMPANY NAME", "Northsea Steel");
  // Planted so that the blank setting can be seen to overwrite an earlier title.
  skizra::szdis.titles[6].assign("old");
  EXPECT_EQ(Apply(), 1);
  // Levels are read before the lines, because TakeLines clears the record.
  EXPECT_THAT(MessageLevels(), ElementsAre(1));
  EXPECT_THAT(TakeLines(), ElementsAre("WARNING: Workstation-Window setting is in error"));
  EXPECT_EQ(skizra::szdis.wsWindow, (std::array<int, 4>{50, 120, 30, 100}));
  EXPECT_EQ(skizra::szdis.titles[0].trimmed(), "Jacket A");
  EXPECT_TRUE(skizra::szdis.titles[6].blank());
  EXPECT_EQ(skizra::szdis.company.trimmed(), "Northsea Steel");
  // A drawing open: the device cannot change.
  setlb::DACHIC("DISP WI LEFT", 60);
  // Set directly instead of through SZBDRW; the reset in TearDown undoes it.
  skizra::szdis.drwknd = 0;
  EXPECT_EQ(Apply(), 1);
  const std::vector<std::string> lines = TakeLines();
  ASSERT_FALSE(lines.empty());
  // Only the last line is compared, which leaves room for other messages before it.
  EXPECT_EQ(lines.back(), "WARNING: Display device setting is in error");
  // The corrected window is applied even though the device was refused.
  EXPECT_EQ(skizra::szdis.wsWindow, (std::array<int, 4>{60, 120, 40, 100}));
}

}  // namespace
}  // namespace sztest
