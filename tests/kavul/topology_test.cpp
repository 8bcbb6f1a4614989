// The analysis planes, the joint connections and the chords and braces of
// a joint, on small wind models built in the test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/kavul/kavul_fixture.h"

namespace kavultest {
namespace {

using kavul::kavulState;

class PlaneTest : public KavulTest {};

TEST_F(PlaneTest, ThreeNodesAtARightAngleGiveTheUnitNormal) {
  Model({{1, {2, 1, 3}}, {2, {6, 1, 3}}, {3, {2, 3.5f, 3}}}, {});
  std::array<float, 3> n{};
  int st = -5;
  kavul::PLNORN(1, 1, 2, 3, n, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(n[0], 0.0f);
  EXPECT_FLOAT_EQ(n[1], 0.0f);
  EXPECT_FLOAT_EQ(n[2], 1.0f);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PlaneTest, NearlyCollinearNodesAreReportedAndRefused) {
  Model({{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {2, 0.01f, 0}}}, {});
  std::array<float, 3> n{};
  int st = 0;
  kavul::PLNORN(4, 1, 2, 3, n, st);
  EXPECT_EQ(st, 1);
  const std::vector<std::string> m = Messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(Joined({m[0]}).rfind("Error in PLNORN. The angle between the vectors from node 1 to node 2", 0), 0u) << m[0];
  EXPECT_NE(Joined(m).find("analysis plane 4 as vectors are nearly parallel."), std::string::npos) << Joined(m);
  const std::vector<std::string> r = Records(15);
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0], "");
  EXPECT_EQ(r[1], " THE ANGLE BETWEEN THE VECTORS FROM NODE        1");
  EXPECT_EQ(r[2], " TO NODE        2 AND NODE        1 TO NODE        3");
  // The angle (atan(0.005), as the single-precision arc cosine gives it) in
  // 1PE15.4 after " IS ".
  ASSERT_EQ(r[3].size(), 90u);
  EXPECT_EQ(r[3].substr(0, 8), " IS     ");
  EXPECT_NEAR(std::stod(r[3].substr(4, 15)), 0.0049999583, 5e-6);
  EXPECT_EQ(r[3].substr(19), " RADIANS.  AS VECTORS ARE NEARLY PARALLEL CANNOT CALCULATE PLANE NORMAL");
}

TEST_F(PlaneTest, CoincidentNodesSpanNoPlane) {
  // The angle of a zero vector is a right angle: without the length test
  // the plane would pass with a normal of zero length.
  Model({{1, {0, 0, 0}}, {2, {0, 0, 0}}, {3, {0, 1, 0}}}, {});
  std::array<float, 3> n{};
  int st = 0;
  kavul::PLNORN(2, 1, 2, 3, n, st);
  EXPECT_EQ(st, 1);
  EXPECT_NE(Joined(Messages()).find("Cannot calculate plane normal"), std::string::npos);
}

class ConnectionTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    kavulState.ANGTOL = 5.0f;
    Plane(1, {0, 0, 1});
    Plane(2, {0, 1, 0});
  }
};

TEST_F(ConnectionTest, RowFiveCountsTheConnectionsOfAJointInAPlane) {
  // Elements 1 and 2 lie in plane 1 (XY), element 3 in plane 2 (XZ);
  // element 4 has no length.
  Model({{10, {0, 0, 0}}, {11, {1, 2, 0}}, {12, {-1, 3, 0}}, {13, {0.5f, 0, 2}}, {14, {0, 0, 0}}},
        {{1, 10, 11, 1, 0.1f}, {2, 12, 10, 1, 0.1f}, {3, 10, 13, 1, 0.1f}, {4, 10, 14, 1, 0.1f}});
  Joints({10});
  ASSERT_EQ(Connections(1, 2), 3);
  const std::array<std::array<int, 5>, 3> want = {{{10, 11, 1, 1, 2}, {10, 12, 2, 1, 2}, {10, 13, 3, 2, 1}}};
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 5; ++r)
      EXPECT_EQ(kavulState.JCON(r, c), want[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r - 1)])
          << r << "," << c;
}

TEST_F(ConnectionTest, LookupsFollowTheTableAlsoWhenWrittenInPlace) {
  // Joint 10 to 11 in planes 1 and 2, to 12 and to 13 in plane 1 only.
  Model({{10, {0, 0, 0}}, {11, {3, 0, 0}}, {12, {0, 2, 0}}, {13, {-1, -1, 0}}},
        {{7, 11, 10, 1, 0.1f}, {8, 10, 12, 1, 0.1f}, {9, 13, 10, 1, 0.1f}});
  Joints({10});
  const int n = Connections(1, 2);
  ASSERT_EQ(n, 4);
  std::vector<std::array<int, 2>> listed;
  for (int c = 1; c <= n; ++c) listed.push_back({kavulState.JCON(2, c), kavulState.JCON(4, c)});
  ASSERT_EQ(listed, (std::vector<std::array<int, 2>>{{11, 1}, {11, 2}, {12, 1}, {13, 1}}));
  EXPECT_EQ(kavulState.JCON(5, 1), 3);
  EXPECT_EQ(kavulState.JCON(5, 2), 1);
  struct Case {
    int joint, other, ncon, after, want;
  };
  auto check = [](const std::vector<Case>& cases, const char* what) {
    for (const Case& c : cases)
      EXPECT_EQ(kavul::KwConnectionAfter(c.joint, c.other, c.ncon, c.after), c.want)
          << what << ": " << c.joint << "-" << c.other << " up to " << c.ncon << " after " << c.after;
  };
  check({{10, 11, 4, 0, 1}, {10, 11, 4, 1, 2}, {10, 11, 4, 2, 0}, {10, 13, 4, 0, 4}, {10, 13, 3, 0, 0},
         {10, 12, 4, -3, 3}, {11, 10, 4, 0, 0}, {10, 11, 9, 2, 0}},
        "as listed");
  // Columns written over in place: 3 to joint 11, then 4 to joint 12.
  kavulState.JCON(2, 3) = 11;
  check({{10, 11, 4, 2, 3}, {10, 12, 4, 0, 0}}, "column 3 written");
  kavulState.JCON(2, 4) = 12;
  check({{10, 12, 4, 0, 4}, {10, 12, 4, 4, 0}, {10, 13, 4, 0, 0}, {10, 11, 4, 0, 1}}, "column 4 written");
}

TEST_F(ConnectionTest, AnElementInTwoPlanesIsListedOncePerPlane) {
  Model({{10, {0, 0, 0}}, {11, {3, 0, 0}}}, {{7, 11, 10, 1, 0.1f}});
  Joints({10});
  ASSERT_EQ(Connections(1, 2), 2);
  EXPECT_EQ(kavulState.JCON(4, 1), 1);
  EXPECT_EQ(kavulState.JCON(4, 2), 2);
  EXPECT_EQ(kavulState.JCON(2, 1), 11);
  EXPECT_EQ(kavulState.JCON(5, 1), 1);
}

TEST_F(ConnectionTest, TheAngularToleranceIsStrict) {
  // Elements at 85.0 and 85.1 degrees to the normal of plane 1.
  const double rad = 3.14159265358979323846 / 180.0;
  auto at = [&](double deg) {
    return std::array<float, 3>{static_cast<float>(-10.0 * std::sin(deg * rad)), 0.0f,
                                static_cast<float>(-10.0 * std::cos(deg * rad))};
  };
  Model({{10, {0, 0, 0}}, {20, at(85.0)}, {30, at(85.1)}}, {{1, 10, 20, 1, 0.1f}, {2, 10, 30, 1, 0.1f}});
  Joints({10});
  ASSERT_EQ(Connections(1, 1), 1);
  EXPECT_EQ(kavulState.JCON(2, 1), 30);
}

TEST_F(ConnectionTest, NoConnectionAtAllIsMinusOne) {
  Model({{10, {0, 0, 0}}, {20, {1, 1, 1}}}, {{1, 10, 20, 1, 0.1f}});
  Joints({10});
  kavulState.IPLANF = kavulState.IPLANL = 1;
  int ncon = 9, st = 0;
  kavul::KWNCON(ncon, st);
  EXPECT_EQ(ncon, 0);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Joined(Messages()), "No connections found");
}

// The element table holds the members in the module's order, which need
// not be ascending: the connections are those of the same elements kept in
// ascending order.
TEST_F(ConnectionTest, ElementsOutOfOrderInTheTableGiveTheSameConnections) {
  Model({{10, {0, 0, 0}}, {11, {1, 2, 0}}, {12, {-1, 3, 0}}}, {{1, 10, 11, 1, 0.1f}, {2, 12, 10, 1, 0.1f}});
  Joints({10});
  ASSERT_EQ(Connections(1, 1), 2);
  std::array<std::array<int, 5>, 2> ascending{};
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 5; ++r) ascending[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r - 1)] = kavulState.JCON(r, c);
  // The same two elements with their table columns swapped.
  for (int r = 1; r <= kavulState.ELTAB.extent(0); ++r) std::swap(kavulState.ELTAB(r, 1), kavulState.ELTAB(r, 2));
  for (int r = 1; r <= kavulState.ELDATA.extent(0); ++r) std::swap(kavulState.ELDATA(r, 1), kavulState.ELDATA(r, 2));
  kavulState.ELSIDX(1) = 2;
  kavulState.ELSIDX(2) = 1;
  ASSERT_EQ(Connections(1, 1), 2);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 5; ++r) {
      // Row 3 is the element's column in the table, which moved.
      const int want = ascending[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r - 1)];
      EXPECT_EQ(kavulState.JCON(r, c), r == 3 ? 3 - want : want) << r << "," << c;
    }
}

// Counts larger than the tables bound to the analysis (a module whose
// counts ran ahead of its arrays) are held to the tables: the search reads
// no node or element past them and still finds what they hold.
TEST_F(ConnectionTest, CountsPastTheBoundTablesAreHeldToThem) {
  Model({{10, {0, 0, 0}}, {11, {1, 2, 0}}}, {{1, 10, 11, 1, 0.1f}});
  Joints({10});
  kavulState.NNODT += 50;
  kavulState.NELT += 50;
  ASSERT_EQ(Connections(1, 1), 1);
  EXPECT_EQ(kavulState.JCON(2, 1), 11);
}

TEST_F(ConnectionTest, WithoutJointCountTheFirstEntryIsSearched) {
  Model({{10, {0, 0, 0}}, {20, {1, 1, 0}}}, {{1, 10, 20, 1, 0.1f}});
  Joints({10});
  kavulState.NJCHK = 0;
  EXPECT_EQ(Connections(1, 1), 1);
}

// A K joint: chord 104 - 105 - 106 of D 1.2, braces to 201 and 202 of
// D 0.6 in plane 1, the first at 120 degrees to the line from the joint
// to node 104.
class ChordTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    kavulState.ANGTOL = 1.0f;
    kavulState.RUNTYP.assign("BUFFET");
    kavulState.IWDIR = 1;
    kavulState.IPLANE = 1;
    kavulState.NPLANE = 1;
    kavulState.PRTMOD.assign("NO_PRINT");
    Plane(1, {0, 0, 1});
  }
  void KJoint(float d1 = 1.2f, float t1 = 0.05f, float d2 = 1.2f, float t2 = 0.05f) {
    const float c = std::cos(2.0943951f), s = std::sin(2.0943951f);
    Model({{105, {0, 0, 0}}, {104, {-5, 0, 0}}, {106, {5, 0, 0}}, {201, {-4 * c, 4 * s, 0}}, {202, {-3, 3, 0}}},
          {{11, 104, 105, d1, t1}, {12, 105, 106, d2, t2}, {21, 105, 201, 0.6f, 0.02f}, {22, 202, 105, 0.6f, 0.02f}});
    Joints({105});
    Connections(1, 1);
  }
};

TEST_F(ChordTest, AStraightChordWithTwoBracesIsAKJoint) {
  KJoint();
  int st = -1, ierr = 0;
  kavul::KWJTCH(105, kavulState.NCON, st, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(kavulState.JBSTAT, 0);
  EXPECT_EQ(kavulState.NBRJC, 2);
  EXPECT_EQ(kavulState.NOBRV, 2);
  EXPECT_EQ(Records(16), (std::vector<std::string>{
                             "Jnt 105     Pln 1: 2 chord elements and  2 braces meet at the joint within the "
                             "analysis plane (K joint tried)."}));
  EXPECT_EQ(kavulState.CHND1, 104);
  EXPECT_EQ(kavulState.CHND2, 106);
  EXPECT_FLOAT_EQ(kavulState.CHLEN, 10.0f);
  EXPECT_EQ(kavulState.JBREND[1], 201);
  EXPECT_EQ(kavulState.BRELEM[1], 21);
  EXPECT_NEAR(kavulState.THETA[1], 1.0471976f, 2e-6f);
  EXPECT_NEAR(kavulState.THDEG[1], 60.0f, 1e-4f);
  // 202 lies at 135 degrees to the chord line: 45 degrees.
  EXPECT_NEAR(kavulState.THETA[2], 0.7853982f, 2e-6f);
  // The tube of a brace of D 0.6 and t 0.02.
  EXPECT_NEAR(kavulState.BRAREA[1], 0.0364425f, 1e-7f);
  EXPECT_NEAR(kavulState.BRINER[1], 0.00153423f, 1e-8f);
  const double d = 0.6, t = 0.02, pi = 3.14159265358979323846;
  EXPECT_NEAR(kavulState.BRINER[1], pi * (std::pow(d, 4) - std::pow(d - 2 * t, 4)) / 64.0, 1e-8);
  EXPECT_FLOAT_EQ(kavulState.XYZNBV[1][1], kavulState.COORD(1, 4));
}

struct ChordCase {
  float d1, t1, d2, t2;
  float chdia, chthk;
};

class ChordDimensionTest : public ChordTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(ChordDimensionTest, TheLargerDiameterLeadsAndNearlyEqualOnesShareTheThickness) {
  const ChordCase& c = GetParam();
  KJoint(c.d1, c.t1, c.d2, c.t2);
  int ierr = 0;
  kavul::JOINT_CHORDS(105, ierr);
  kavul::KWJTBP(105, kavulState.NCON, ierr);
  kavul::JOINT_CHORDS(105, ierr);
  EXPECT_FLOAT_EQ(kavulState.CHDIA, c.chdia);
  EXPECT_FLOAT_EQ(kavulState.CHTHK, c.chthk);
}

INSTANTIATE_TEST_SUITE_P(Chords, ChordDimensionTest,
                         ::testing::Values(ChordCase{1.005f, 0.05f, 1.0f, 0.06f, 1.005f, 0.06f},
                                           ChordCase{1.02f, 0.05f, 1.0f, 0.06f, 1.02f, 0.05f},
                                           ChordCase{1.0f, 0.06f, 1.02f, 0.05f, 1.02f, 0.05f}));

TEST_F(ChordTest, MoreThanSixBracesBesidesTheChordAreNotEvaluated) {
  std::vector<Node> nodes = {{1, {0, 0, 0}}, {2, {-5, 0, 0}}, {3, {5, 0, 0}}};
  std::vector<Tube> tubes = {{1, 2, 1, 1.2f, 0.05f}, {2, 1, 3, 1.2f, 0.05f}};
  for (int k = 0; k < 7; ++k) {
    const float a = 0.4f + 0.3f * static_cast<float>(k);
    nodes.push_back({10 + k, {4 * std::cos(a), 4 * std::sin(a), 0}});
    tubes.push_back({10 + k, 1, 10 + k, 0.5f, 0.02f});
  }
  Model(nodes, tubes);
  Joints({1});
  Connections(1, 1);
  int st = 0, ierr = 0;
  kavul::KWJTCH(1, kavulState.NCON, st, ierr);
  EXPECT_EQ(st, 3);
  EXPECT_EQ(Records(16), (std::vector<std::string>{"Jnt 1       Pln 1: 2 chord elements and  7 braces meet at the "
                                                   "joint within the analysis plane Impossible number of braces. "
                                                   "No Damage calculated."}));
}

TEST_F(ChordTest, AnEleventhInPlaneElementLeavesTheJointUnevaluated) {
  // The brace table holds ten elements: the joint is not evaluated and
  // nothing is stored beyond the table.
  std::vector<Node> nodes = {{1, {0, 0, 0}}};
  std::vector<Tube> tubes;
  for (int k = 0; k < 11; ++k) {
    const float a = 0.5f * static_cast<float>(k);
    nodes.push_back({10 + k, {4 * std::cos(a), 4 * std::sin(a), 0}});
    tubes.push_back({10 + k, 1, 10 + k, 0.5f, 0.02f});
  }
  Model(nodes, tubes);
  Joints({1});
  ASSERT_EQ(Connections(1, 1), 11);
  kavulState.JBMSG = 1;
  int st = 0, ierr = 0;
  kavul::KWJTCH(1, kavulState.NCON, st, ierr);
  EXPECT_EQ(st, 3);
  EXPECT_EQ(kavulState.NBRACE, 10);
  EXPECT_EQ(kavulState.NOBRV, 0);
  EXPECT_TRUE(Has(Records(15), " TOO MANY BRACES CONNECTED TO THE JOINT"));
}

TEST_F(ChordTest, AJointWithoutInPlaneElementsIsReportedOncePerJoint) {
  KJoint();
  kavulState.IPLANE = 2;  // no connection in plane 2
  int st = 0, ierr = 0;
  kavul::KWJTCH(105, kavulState.NCON, st, ierr);
  EXPECT_EQ(st, 3);
  kavul::KWJTCH(105, kavulState.NCON, st, ierr);
  EXPECT_EQ(Records(16), (std::vector<std::string>{"Jnt 105     Pln 2: 0 elements of the joint are within the "
                                                   "analysis plane. No damage calculated."}));
  // No diagnostics after the first direction.
  kavulState.IWDIR = 2;
  kavul::KWJTCH(104, kavulState.NCON, st, ierr);
  EXPECT_EQ(Records(16).size(), 1u);
}

TEST_F(ChordTest, AnElementOfNoLengthStopsTheClassification) {
  Model({{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {0, 1, 0}}}, {{1, 1, 2, 1, 0.1f}, {2, 1, 3, 1, 0.1f}});
  kavulState.NBRACE = 3;
  kavulState.JBREND = {0, 2, 3, 1};
  int ierr = 0;
  kavul::JOINT_CHORDS(1, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(Has(Records(15), " UNBELIEVABLE ERROR IN ANGLES"));
  EXPECT_NE(Joined(Messages()).find("One or both of the lines have zero length."), std::string::npos);
}

}  // namespace
}  // namespace kavultest
