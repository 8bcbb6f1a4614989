// The analysis planes of the wind fatigue run.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

// The planes are given as three joint columns, Nod1 to Nod3, where row k of the columns makes
// plane k. Accept() fills the columns and runs the accept command, and the tests then read the
// result from windState and the told lines.
class WindPlanesTest : public WindTest {
 protected:
  // Joints 10, 20, 30, 40 on the X axis, joint 30 moved to (10, 5, 0).
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
    // The second index is the internal joint number, so 3 means joint 30. With all four joints on
    // the X axis no three of them would span a plane.
    windState.racord(1, 3) = 10.0f;
    windState.racord(2, 3) = 5.0f;
  }
  static int Accept(std::vector<std::int32_t> n1, std::vector<std::int32_t> n2, std::vector<std::int32_t> n3) {
    int nstored = 0, vs = 0;
    lorvix::XSPIVC("Nod1", n1, static_cast<int>(n1.size()), nstored, vs);
    lorvix::XSPIVC("Nod2", n2, static_cast<int>(n2.size()), nstored, vs);
    lorvix::XSPIVC("Nod3", n3, static_cast<int>(n3.size()), nstored, vs);
    int status = -5;
    zephran::KWFCOM("Cre+Wnd+Pln+Acc", status);
    return status;
  }
};

TEST_F(WindPlanesTest, GoodPlanesGetTheirNormals) {
  EXPECT_EQ(Accept({10, 40}, {20, 30}, {30, 10}), 0);
  EXPECT_TRUE(Lines().empty());
  const auto& w = windState;
  EXPECT_EQ(w.NPLAN, 2);
  EXPECT_TRUE(LGIVEN(6));
  EXPECT_EQ(w.IPLANS, 1);
  // The first index counts planes from 1 and the second counts columns from 0. IPLJNT keeps the
  // joint name, here 40, and IPLNOD the internal number, here 3 for joint 30.
  EXPECT_EQ(w.IPLJNT[2][0], 40);
  EXPECT_EQ(w.IPLNOD[2][1], 3);
  // (10,0,0) x (10,5,0) from joint 10 at the origin: +Z.
  EXPECT_FLOAT_EQ(w.PLNRM[1][2], 1.0f);
  EXPECT_FLOAT_EQ(w.PLNRM[1][0], 0.0f);
  // From joint 40 at (30,0,0): (-20,5,0) x (-30,0,0) = (0,0,150): +Z.
  EXPECT_FLOAT_EQ(w.PLNRM[2][2], 1.0f);
  // The dialog shows them again.
  int status = -5;
  zephran::KWFCOM("Cre+Wnd+Pln+Upd", status);
  EXPECT_EQ(status, 0);
  std::vector<std::int32_t> shown;
  int count = 0;
  lorvix::LxAiGetIvc("Nod3", shown, count);
  EXPECT_EQ(shown, (std::vector<std::int32_t>{30, 10}));
}

TEST_F(WindPlanesTest, ColinearAndEqualJointsAreRefused) {
  struct Case {
    std::array<int, 3> joints;
    std::string told;
  };
  // The cases are three different joints on one line, two equal joints, and three equal ones. All
  // give a zero cross product, so one message serves for them.
  for (const Case& c : {Case{{10, 20, 40}, "The nodes 10, 20 and 40 defining analysis plane 1 are co-linear. One of the nodes must be changed."},
                        Case{{10, 30, 30}, "The nodes 10, 30 and 30 defining analysis plane 1 are co-linear. One of the nodes must be changed."},
                        Case{{20, 20, 20}, "The nodes 20, 20 and 20 defining analysis plane 1 are co-linear."}}) {
    EXPECT_EQ(Accept({c.joints[0]}, {c.joints[1]}, {c.joints[2]}), 0);
    const int level = LevelOf("The nodes");
    const auto lines = Lines();
    EXPECT_TRUE(Contains(lines, c.told)) << Joined(lines);
    EXPECT_TRUE(Contains(lines, c.told + (c.told.ends_with("changed.") ? " " : " One of the nodes must be changed. ") +
                                    "-- Re-enter input. No data saved. --"))
        << Joined(lines);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(windState.NPLAN, 0);
    EXPECT_FALSE(LGIVEN(6));
  }
}

TEST_F(WindPlanesTest, UnknownJointIsToldPerColumn) {
  // Joint 77 stands in two columns of plane 1, while plane 2 is good. One bad joint still keeps
  // both planes from being stored.
  EXPECT_EQ(Accept({77, 10}, {77, 20}, {30, 30}), 0);
  const auto lines = Lines();
  const std::string said = Joined(lines);
  const std::string one = "Node 77 given for definition of analysis plane 1 does not exist.";
  const std::size_t first = said.find(one);
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_NE(said.find(one, first + 1), std::string::npos) << "once per column";
  // Searching on from the second hit must find nothing, so the message comes exactly twice.
  EXPECT_EQ(said.find(one, said.find(one, first + 1) + 1), std::string::npos);
  EXPECT_EQ(windState.NPLAN, 0);
  EXPECT_FALSE(LGIVEN(6));
}

TEST_F(WindPlanesTest, ElevenPlanesKeepTheFirstTen) {
  // The parentheses matter: this makes eleven entries of 10, where braces would make the two
  // entries 11 and 10. The eleven planes are equal, so repeated planes are accepted too.
  const std::vector<std::int32_t> a(11, 10), b(11, 20), c(11, 30);
  EXPECT_EQ(Accept(a, b, c), 0);
  const int level = LevelOf("11 analysis planes are defined.");
  EXPECT_TRUE(Contains(Lines(), "11 analysis planes are defined. The number of planes can not exceed 10. Only the "
                                "first 10 defined analysis planes are being saved"));
  // Here level 1 does not mean a refusal: the first ten planes are stored and LGIVEN(6) is set.
  EXPECT_EQ(level, 1);
  EXPECT_EQ(windState.NPLAN, 10);
  EXPECT_TRUE(LGIVEN(6));
}

}  // namespace
}  // namespace windtest
