// The wind directions with the water depth, and the wind speeds, of the
// wind fatigue run.
#include <gtest/gtest.h>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

// Drives the direction and speed dialogs as a user would: values go into the value store, an
// action text goes through KWFCOM, and the outcome is read from windState, the LGIVEN flags and
// the message lines. Tests that need known directions or depths call Listed first, because a
// selection is matched against those arrays. A refused selection still returns status 0, so the
// tests tell refusal from acceptance by the message, the flag and the untouched state.
class WindDirectionsTest : public WindTest {
 protected:
  // The file's directions 0, 45 and 90, and its depths 30 and 50 when
  // DEPTHS.
  void Listed(bool depths) {
    auto& w = windState;
    w.NWDIRF = 3;
    // The lists count from 1, as do WDIRS and WSPD, so element 0 is not filled here.
    w.rawdir[1] = 0.0f;
    w.rawdir[2] = 45.0f;
    w.rawdir[3] = 90.0f;
    w.NDEPTH = depths ? 2 : 0;
    w.rawdep[1] = 30.0f;
    w.rawdep[2] = 50.0f;
  }
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
  }
  static int Directions(std::vector<float> d, std::optional<float> depth = std::nullopt) {
    int nstored = 0, vs = 0;
    lorvix::XSPRVC("WindAng", d, static_cast<int>(d.size()), nstored, vs);
    // Without a depth the field WatDepth is not written at all, which is the case of no depth
    // selected.
    if (depth) lorvix::XSPREA("WatDepth", *depth, vs);
    // The -5 is a value the tests never expect, so a handler that leaves the status unset fails
    // the check for 0.
    int status = -5;
    zephran::KWFCOM("Def+Wnd+Wnp+Dir+Acc", status);
    return status;
  }
  static int Speeds(std::vector<float> v) {
    int nstored = 0, vs = 0;
    lorvix::XSPRVC("Speed", v, static_cast<int>(v.size()), nstored, vs);
    int status = -5;
    zephran::KWFCOM("Def+Wnd+Wnp+Spd+Acc", status);
    return status;
  }
  static std::vector<int> Cases() {
    // Two directions' worth of load cases, three to a direction; places not filled by the
    // selection read 0.
    return std::vector<int>(windState.iawdlc.v.begin(), windState.iawdlc.v.begin() + 6);
  }
};

TEST_F(WindDirectionsTest, DirectionsAtADepthPickTheirLoadCases) {
  Listed(true);
  EXPECT_EQ(Directions({45.0f, 90.0f}, 50.0f), 0);
  const int level = LevelOf("Accepted wind directions of input selection:");
  const auto lines = Lines();
  // Each depth holds 3 directions of 3 cases, so depth 50, the second, starts after 9. Direction
  // 45 is second there: 9 + 3 = 12 cases precede it, giving 13 to 15, and 90 follows with 16 to
  // 18.
  EXPECT_EQ(Cases(), (std::vector<int>{13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(windState.NWDIR, 2);
  EXPECT_EQ(windState.WD, 50.0f);
  EXPECT_TRUE(LGIVEN(2));
  EXPECT_EQ(level, 0);
  EXPECT_TRUE(Contains(lines, "Direction 2 = 90.0 degrees to global X-axis")) << Joined(lines);
  EXPECT_TRUE(Contains(lines, "Selected water depth: 50.0"));
}

TEST_F(WindDirectionsTest, TheSelectedValueIsKeptNotTheFilesOne) {
  Listed(false);
  // 45.005 is close enough to match the file's 45. The cases follow the order of selection, not
  // that of the file: 4 to 6 for 45, then 1 to 3 for 0.
  EXPECT_EQ(Directions({45.005f, 0.0f}), 0);
  EXPECT_EQ(windState.WDIRS[1], 45.005f);
  EXPECT_EQ(Cases(), (std::vector<int>{4, 5, 6, 1, 2, 3}));
  const std::string said = Joined(Lines());
  EXPECT_NE(said.find("Direction 1 = 45.0 degrees to global X-axis"), std::string::npos) << said;  // three digits
}

TEST_F(WindDirectionsTest, SevenDirectionsAreRefused) {
  Listed(false);
  // A count from an earlier accept, to show that the refusal leaves it standing.
  windState.NWDIR = 1;
  EXPECT_EQ(Directions({0, 45, 90, 0, 45, 90, 0}), 0);
  const std::string said = Joined(Lines());
  EXPECT_TRUE(said.starts_with("The number of wind directions can not exceed 6.")) << said;
  EXPECT_TRUE(said.ends_with("No data saved. Re-enter input.")) << said;
  EXPECT_FALSE(LGIVEN(2));
  EXPECT_EQ(windState.NWDIR, 1);
}

TEST_F(WindDirectionsTest, NoDepthSelectedTakesTheFirst) {
  Listed(true);
  EXPECT_EQ(Directions({0.0f}), 0);
  // The level is asked for before Lines, since reading the lines also removes them.
  const int level = LevelOf("No water depth is selected.");
  EXPECT_TRUE(Contains(Lines(), "No water depth is selected. Water depth 30.0 is applied"));
  EXPECT_EQ(level, 0);
  EXPECT_EQ(windState.WD, 30.0f);
  EXPECT_EQ(Cases(), (std::vector<int>{1, 2, 3, 0, 0, 0}));
  EXPECT_TRUE(LGIVEN(2));
}

TEST_F(WindDirectionsTest, DirectionOrDepthNotOnTheFileChangesNothing) {
  Listed(true);
  windState.NWDIR = 1;
  windState.WDIRS[1] = 90.0f;
  EXPECT_EQ(Directions({30.0f}, 30.0f), 0);
  const std::string said = Joined(Lines());
  EXPECT_NE(said.find("The wind direction 30.0 is not found on the Results Interface File"), std::string::npos) << said;
  EXPECT_FALSE(LGIVEN(2));
  EXPECT_EQ(windState.WDIRS[1], 90.0f);
  // Here the direction is on the file and only the depth is wrong. WDIRS[1] staying 90 shows that
  // nothing is stored until both are found.
  EXPECT_EQ(Directions({45.0f}, 40.0f), 0);
  EXPECT_TRUE(Contains(Lines(), "The water depth 40.0 is not found on the Results Interface File"));
  EXPECT_FALSE(LGIVEN(2));
  EXPECT_EQ(windState.WDIRS[1], 90.0f);
}

TEST_F(WindDirectionsTest, UpdateOffersTheFilesDirectionsAndDepths) {
  Listed(true);
  windState.UNITF = 2.0f;
  int status = -5;
  zephran::KWFCOM("Def+Wnd+Wnp+Dir+Upd", status);
  EXPECT_EQ(status, 0);
  std::vector<float> dirs, depths;
  int count = 0;
  lorvix::LxAiGetRvc("WindDirection", dirs, count);
  lorvix::LxAiGetRvc("WaterDepth", depths, count);
  EXPECT_EQ(dirs, (std::vector<float>{0, 45, 90}));
  // Depths are divided by UNITF for display, 30 / 2 = 15 and 50 / 2 = 25; directions are angles
  // and stay as they are.
  EXPECT_EQ(depths, (std::vector<float>{15, 25}));
}

TEST_F(WindDirectionsTest, SpeedsAreStoredInTheFilesUnits) {
  windState.UNITF = 2.0f;
  std::vector<float> thirteen(13, 5.0f);
  EXPECT_EQ(Speeds(thirteen), 0);
  EXPECT_TRUE(Contains(Lines(), "The number of speeds can not exceed 12. 13 wind speeds are defined. No data saved. "
                                "Re-enter input."));
  EXPECT_EQ(windState.NWSPD, 0);
  EXPECT_FALSE(LGIVEN(3));
  EXPECT_EQ(Speeds({5, 10, 15, 20, 25, 30}), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(windState.NWSPD, 6);
  // The second speed, 10 as entered, times UNITF 2.
  EXPECT_EQ(windState.WSPD[2], 20.0f);
  EXPECT_TRUE(LGIVEN(3));
  // Going from no speeds to 6 gave no message; changing a count already set does, as the
  // probabilities and drag factors go by the number of speeds. It is a notice only: the 8 speeds
  // are stored.
  EXPECT_EQ(Speeds({5, 10, 15, 20, 25, 30, 35, 40}), 0);
  const int level = LevelOf("The number of wind speeds is changed");
  EXPECT_TRUE(Contains(Lines(), "The number of wind speeds is changed from 6 to 8. Change wind probabilities and "
                                "drag reduction factors correspondingly."));
  EXPECT_EQ(level, 0);
  EXPECT_EQ(windState.NWSPD, 8);
  int status = -5;
  zephran::KWFCOM("Def+Wnd+Wnp+Spd+Upd", status);
  std::vector<float> shown;
  int count = 0;
  lorvix::LxAiGetRvc("Speed", shown, count);
  // The stored speeds are divided by UNITF again, so the dialog shows what was typed.
  EXPECT_EQ(shown, (std::vector<float>{5, 10, 15, 20, 25, 30, 35, 40}));
}

}  // namespace
}  // namespace windtest
