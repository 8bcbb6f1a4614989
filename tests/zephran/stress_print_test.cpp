// The stress print options of the wind fatigue run's dump.
#include <gtest/gtest.h>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

// Accept puts ten dialog values into the dialog and runs the accept command; a test then compares
// windState, flag 19 and the printed lines. SetUp fixes six directions and two analysis planes,
// and these are the limits the range tests work against, so changing them changes the messages and
// the clamped values expected below.
class WindStressPrintTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
    windState.NWDIR = 6;
    windState.NPLAN = 2;
  }
  // The dialog's values: the two switches, then directions, nodes, planes
  // and hot spots, first and last of each.
  static int Accept(bool str, bool pow, std::array<int, 8> v) {
    int vs = 0;
    lorvix::XSPLOG("WndRunPriStr", strlib::ToLogical(str), vs);
    lorvix::XSPLOG("WndRunPriPow", strlib::ToLogical(pow), vs);
    const char* ids[] = {"PriWndDir1", "PriWndDir2", "PriNod1", "PriNod2", "PriAnaPln1", "PriAnaPln2", "PriHot1", "PriHot2"};
    for (std::size_t k = 0; k < 8; ++k) lorvix::XSPINT(ids[k], v[k], vs);
    // The tests expect 0 or 1, so a status the command never set would show up as -5.
    int status = -5;
    zephran::KWFCOM("Ass+Wnd+Str+Acc", status);
    return status;
  }
};

// Only the nodes are given in falling order: 40 and 20 must come back as 20 and 40, with no
// complaint.
TEST_F(WindStressPrintTest, GoodRangesAreStoredAndNodesPutInOrder) {
  EXPECT_EQ(Accept(true, false, {1, 6, 40, 20, 1, 2, 1, 16}), 0);
  EXPECT_FALSE(Contains(Lines(), "ASSIGN"));
  const auto& w = windState;
  EXPECT_TRUE(w.LPRSTR);
  EXPECT_FALSE(w.LPRPOW);
  EXPECT_EQ(w.IPNOD1, 20);
  EXPECT_EQ(w.IPNOD2, 40);
  EXPECT_EQ(w.IPDIR2, 6);
  EXPECT_EQ(w.IPHOT2, 16);
  EXPECT_TRUE(LGIVEN(19));
  // The dialog's update shows the switches.
  int status = -5;
  zephran::KWFCOM("Ass+Wnd+Str+Upd", status);
  EXPECT_EQ(status, 0);
  // Both variables start as the reverse of what is expected, so a get that stored nothing would
  // fail.
  strlib::Logical str = 0, pow = -1;
  int vs = 0;
  lorvix::XSGLOG("WndRunPriStr", str, vs);
  lorvix::XSGLOG("WndRunPriPow", pow, vs);
  EXPECT_TRUE(strlib::IsTrue(str));
  EXPECT_FALSE(strlib::IsTrue(pow));
}

// With both switches off nothing is checked, clamped or reordered: node 555 stays first although
// the last node is -1, and flag 19 is still set.
TEST_F(WindStressPrintTest, SwitchesOffStoreAnyRangesSilently) {
  EXPECT_EQ(Accept(false, false, {9, 3, 555, -1, 40, 0, 99, 0}), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(windState.IPNOD1, 555);
  EXPECT_EQ(windState.IPHOT1, 99);
  EXPECT_TRUE(LGIVEN(19));
}

// Each wrong range is told at level 1; the prints are switched off, the
// flag cleared, and the directions and planes clamped to those defined.
TEST_F(WindStressPrintTest, WrongRangesSwitchThePrintsOff) {
  // The told list must not be empty, since its first message is used to look up the level. The
  // fields dir2 and pln2 are the last direction and last plane expected after clamping.
  struct Case {
    std::array<int, 8> values;
    std::vector<std::string> told;
    int dir2, pln2;
  };
  // Direction 7 against six defined ones ends as 6. In the case of planes 11 to 1, the last plane
  // is already within the limit of two and stays 1, although the first one draws three messages.
  const std::vector<Case> cases = {
      {{1, 7, 10, 40, 1, 2, 1, 16},
       {"ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS: Wind direction 7 is out of range.",
        "ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS: Wind direction 7 is not defined. 6 wind directions are present."},
       6, 2},
      {{1, 1, 10, 40, 1, 2, 1, 17}, {"ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS: Hotspot 17 is out of range. Must be 16 or less."}, 1, 2},
      {{1, 1, 77, 40, 1, 2, 1, 16}, {"ASSIGN STRESS PRINT OPTIONS: Node 77 is out of range."}, 1, 2},
      {{3, 2, 10, 40, 1, 2, 1, 16},
       {"ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS: First direction 3 can not be larger than last wind direction 2"}, 2, 2},
      {{1, 1, 10, 40, 2, 3, 1, 16},
       {"ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS: Analysis plane 3 is not defined. 2 analysis planes are present."}, 1, 2},
      {{1, 1, 10, 40, 11, 1, 1, 16},
       {"ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS: First analysis plane 11 can not be larger than last analysis plane 1",
        "ASSIGN STRESS PRINT OPTIONS: Analysis plane 11 is out of range.",
        "ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS: Analysis plane 11 is not defined. 2 analysis are present."},
       1, 1},
      {{1, 1, 10, 40, 1, 2, 5, 4},
       {"ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS: First hotspot 5 can not be larger than hotspot 4"}, 1, 2},
  };
  for (const Case& c : cases) {
    // The status is 0 even for refused ranges; the refusal shows in the printed lines and the
    // cleared switches.
    EXPECT_EQ(Accept(true, true, c.values), 0);
    // The level is looked up before Lines, which empties the captured output. Forty characters are
    // enough to cover the long command prefix.
    const int level = LevelOf(c.told.front().substr(0, 40));
    const std::string said = Joined(Lines());
    for (const std::string& t : c.told) EXPECT_NE(said.find(t), std::string::npos) << t << "\n" << said;
    EXPECT_NE(said.find("-- Error in input data. Re-enter input --"), std::string::npos);
    EXPECT_EQ(level, 1) << said;
    EXPECT_FALSE(windState.LPRSTR);
    EXPECT_FALSE(windState.LPRPOW);
    EXPECT_FALSE(LGIVEN(19));
    EXPECT_EQ(windState.IPDIR2, c.dir2) << said;
    EXPECT_EQ(windState.IPPLN2, c.pln2) << said;
  }
}

TEST_F(WindStressPrintTest, MissingDialogValueIsNotAnAccept) {
  int vs = 0;
  lorvix::XSPLOG("WndRunPriStr", strlib::kTrue, vs);
  // Starting from 0 makes sure that the 1 expected below was set by the command.
  int status = 0;
  zephran::KWFCOM("Ass+Wnd+Str+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(LGIVEN(19));
}

}  // namespace
}  // namespace windtest
