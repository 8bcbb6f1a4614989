// The levels of the messages of the run and wave direction prints when
// there is nothing to print.
#include <string>
#include <vector>

#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

class NothingToPrint : public PrintsTest {};

TEST_F(NothingToPrint, NoRunsIsToldAtLevelOne) {
  int istat = 77;
  prints::PRIRUN(istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(Level(""), 0);
  EXPECT_EQ(Level("No Runs exist. To perform a post-processing check, use command:"), 1);
}

TEST_F(NothingToPrint, NoWaveDirectionsOfAnUnknownTypeIsToldAtLevelOne) {
  int istat = 77;
  prints::PRIDIR("XYZ", istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(Level("No fatigue wave directions found"), 1);
}

}  // namespace
}  // namespace printstest
