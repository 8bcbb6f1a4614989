// The wind probabilities and drag correction factors of each pair of wind
// speed and direction.
#include <gtest/gtest.h>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

// Each test sets the table size with States, fills the dialog and runs a command, then looks at
// windState and flag 4. The tables are indexed by speed first and direction second, both from 1,
// so the last cell of a 12 by 6 table is [12][6].
class WindStatesTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
  }
  // Only the two counts change here. The tables keep their old contents, so a test can change the
  // size and see what the next command does with them.
  static void States(int speeds, int dirs) {
    windState.NWSPD = speeds;
    windState.NWDIR = dirs;
  }
  static int Command(std::string_view action) {
    int status = -5;
    zephran::KWFCOM(action, status);
    return status;
  }
  // Puts n copies of one value into the dialog and accepts them. The choice is compared by its
  // characters; anything other than EntPrb goes the way of the drag factors.
  static int Variable(const char* choice, const char* ident, int n, float value) {
    int vs = 0, nstored = 0;
    lorvix::XSPTXT(choice == std::string_view("EntPrb") ? "EntPrb" : "EntFac",
                   choice == std::string_view("EntPrb") ? "Variable probabilities" : "Variable factors", vs);
    std::vector<float> v(static_cast<std::size_t>(n), value);
    lorvix::XSPRVC(ident, v, n, nstored, vs);
    return Command(choice == std::string_view("EntPrb") ? "Def+Wnd+Wnp+Prb+Acc" : "Def+Wnd+Wnp+Drg+Acc");
  }
};

TEST_F(WindStatesTest, VariableProbabilitiesMustFillTheTable) {
  // Twelve speeds times six directions need 72 values, so 73 is one too many and 71 one too few.
  // Both are refused with status 0.
  States(12, 6);
  EXPECT_EQ(Variable("EntPrb", "Prob", 73, 0.01f), 0);
  EXPECT_TRUE(Contains(Lines(), "The number of probabilities can not exceed 72. 73 wind probabilities are defined."));
  EXPECT_FALSE(LGIVEN(4));
  EXPECT_EQ(Variable("EntPrb", "Prob", 71, 0.01f), 0);
  EXPECT_TRUE(Contains(Lines(), "71 probabilities are defined. 72 values should have been defined (number of speeds "
                                "times number of wind directions). No data saved. Re-enter input."));
  EXPECT_FALSE(LGIVEN(4));
  EXPECT_EQ(windState.NWPROB, 0);
  EXPECT_EQ(Variable("EntPrb", "Prob", 72, 0.125f), 0);
  // Each direction sums to 12 * 0.125 = 1.5. That is told at level 0 and the table is stored all
  // the same.
  const int level = LevelOf("Wind direction 1: Sum of wind speed associated");
  EXPECT_TRUE(Contains(Lines(), "Wind direction 6: Sum of wind speed associated probabilities = 1.5"));
  EXPECT_EQ(level, 0);
  EXPECT_TRUE(LGIVEN(4));
  EXPECT_EQ(windState.NWPROB, 72);
  EXPECT_EQ(windState.WPROB[12][6], 0.125f);
}

TEST_F(WindStatesTest, NoProbabilitiesLeaveZeros) {
  States(2, 1);
  // The 0.5 is a mark: it must be gone afterwards, which shows that an accept with no values
  // clears the cell.
  windState.WPROB[1][1] = 0.5f;
  EXPECT_EQ(Variable("EntPrb", "Prob", 0, 0.0f), 0);
  EXPECT_TRUE(Contains(Lines(), "No wind probabilities are defined."));
  EXPECT_FALSE(LGIVEN(4));
  EXPECT_EQ(windState.WPROB[1][1], 0.0f);
}

TEST_F(WindStatesTest, TablesBeforeSpeedsAndDirectionsAreRefused) {
  States(0, 0);
  int vs = 0;
  lorvix::XSPTXT("EntPrb", "Equal probabilities", vs);
  lorvix::XSPREA("EqlPrb", 0.5f, vs);
  EXPECT_EQ(Command("Def+Wnd+Wnp+Prb+Acc"), 0);
  EXPECT_TRUE(Contains(Lines(), "Define wind speeds and wind directions before entering probabilities."));
  EXPECT_FALSE(LGIVEN(4));
  EXPECT_EQ(windState.NWPROB, 0);
  // With three speeds but no directions, the message for the drag factors asks for directions
  // alone.
  States(3, 0);
  EXPECT_EQ(Command("Def+Wnd+Wnp+Drg+Upd"), 0);
  EXPECT_TRUE(Contains(Lines(), "Define wind directions before entering drag reduction factors."));
}

// The steps build on each other: each opening finds the counts and tables the step before left, so
// their order matters.
TEST_F(WindStatesTest, FirstOpeningInstallsTheDefaults) {
  States(4, 2);
  EXPECT_EQ(Command("Def+Wnd+Wnp+Drg+Upd"), 0);
  std::vector<float> shown;
  int count = 0;
  lorvix::LxAiGetRvc("DrgCorFac", shown, count);
  // Four speeds times two directions give eight factors, each 1.
  EXPECT_EQ(shown, std::vector<float>(8, 1.0f));
  float eql = 0.0f;
  int vs = 0;
  lorvix::XSGREA("EqlFac", eql, vs);
  EXPECT_EQ(eql, 1.0f);
  EXPECT_EQ(windState.WDRAG[4][2], 1.0f);
  // Probabilities accepted for 6 speeds; 8 speeds then give 1/8 at the
  // next opening.
  States(6, 2);
  EXPECT_EQ(Command("Def+Wnd+Wnp+Prb+Upd"), 0);
  // The default is one over the number of speeds, so the six values of a direction add up to 1.
  EXPECT_FLOAT_EQ(windState.WPROB[6][2], 1.0f / 6.0f);
  lorvix::XSPTXT("EntPrb", "Equal probabilities", vs);
  lorvix::XSPREA("EqlPrb", 0.2f, vs);
  EXPECT_EQ(Command("Def+Wnd+Wnp+Prb+Acc"), 0);
  EXPECT_EQ(windState.WPROB[6][2], 0.2f);
  EXPECT_EQ(Command("Def+Wnd+Wnp+Prb+Upd"), 0);
  EXPECT_EQ(windState.WPROB[6][2], 0.2f) << "same numbers: the accepted table stays";
  // A changed number of speeds drops the accepted 0.2 everywhere, also in cells that existed
  // before, such as [1][1].
  States(8, 2);
  EXPECT_EQ(Command("Def+Wnd+Wnp+Prb+Upd"), 0);
  EXPECT_EQ(windState.WPROB[8][2], 0.125f);
  EXPECT_EQ(windState.WPROB[1][1], 0.125f);
  lorvix::LxAiGetRvc("Prob", shown, count);
  // Eight speeds times two directions give 16 values in the dialog.
  EXPECT_EQ(shown, std::vector<float>(16, 0.125f));
}

}  // namespace
}  // namespace windtest
