// The joint force print in its reaction and member force kinds, printed
// to a print file for members whose end forces a table of the test hands
// out in place of the results file.
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/resread.h"
#include "tests/kolvanter/src/prints/joint_prints_fixture.h"
#include "tests/kolvanter/src/prints/result_prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using JointForceLines = std::vector<std::string>;

struct JointForceResult {
  std::int32_t status = 0, cal = 0, cpx = 0;
  std::array<float, 6> rf{};
  std::array<float, 12> cf{};
};
// Keyed by (member record, load-case record, end 1 or 2); a key not held
// has no forces (status 2).
inline std::map<std::tuple<std::int32_t, std::int32_t, int>, JointForceResult> jointForceResults;

void JointForceKvgres(std::int32_t, std::span<const std::int32_t>, std::span<const float> rpos,
                      std::int32_t imem, std::int32_t ires, std::int32_t& ical, std::int32_t& icpx,
                      std::span<char> name, std::span<float> rf, std::span<float> cf,
                      std::int32_t& status) {
  ResultCaseName(ires, name);
  const int end = rpos[0] < 0.5f ? 1 : 2;
  const auto it = jointForceResults.find({imem, ires, end});
  JointForceResult r;
  r.status = 2;
  if (it != jointForceResults.end()) r = it->second;
  ical = r.cal;
  icpx = r.cpx;
  std::copy(r.rf.begin(), r.rf.end(), rf.begin());
  std::copy(r.cf.begin(), r.cf.end(), cf.begin());
  status = r.status;
}

class JointForcePrints : public ResultPrintsTest {
 protected:
  void SetUp() override {
    ResultPrintsTest::SetUp();
    jointForceResults.clear();
    prints::resultReaders.kvgres = JointForceKvgres;
    j1 = Joint("      J1", {0, 0, 0});
    j2 = Joint("      J2", {10, 0, 0});
    j3 = Joint("      J3", {10, 0, 5});
    m1 = Member("      M1", j1, j2, OneElement("      P1", 10.0f));
    m2 = Member("      M2", j2, j3, OneElement("      P1", 5.0f));
    Cosines(m1, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    Cosines(m2, {0, 0, 1, 0, 1, 0, -1, 0, 0});
  }
  // The current joint selection of RECS.
  static void JointSelection(const std::vector<std::int32_t>& recs) {
    kolvanter::access::kvcset.isjnt = NewJointSet(recs);
  }
  static void Forces(std::int32_t mem, std::int32_t ires, int end, std::array<float, 6> rf) {
    JointForceResult r;
    r.rf = rf;
    jointForceResults[{mem, ires, end}] = r;
  }
  static int Print(std::string_view type, std::string_view format) {
    int istat = 77;
    prints::PRIJFR(type, format, istat);
    return istat;
  }
  std::int32_t j1 = 0, j2 = 0, j3 = 0, m1 = 0, m2 = 0;
};

// The rows of the reaction print of J1 and J2 under LC1 with the forces
// of the fixture's three member ends, in global axes.  By hand: M1 end 1
// (1, 2, 3) turns to (-1, 2, -3); M1 end 2 (-1, -2, -3, 0, 0, 30) to the
// same force and MZ 30; M2 end 1 axial 4 along global Z to PZ -4; the
// total moments are J2's r = (10, 0, 0) cross (-1, 2, -7) plus MZ 30.
const JointForceLines kJointForceRows = {
    "J1       LC1      M1         -1.000E+00  2.000E+00 -3.000E+00  0.000E+00  0.000E+00  0.000E+00",
    std::string(94, '-'),
    "",
    "J2       LC1      M1         -1.000E+00  2.000E+00 -3.000E+00  0.000E+00  0.000E+00  3.000E+01",
    "                  M2          0.000E+00  0.000E+00 -4.000E+00  0.000E+00  0.000E+00  0.000E+00",
    std::string(94, '-'),
    "J2       LC1      Sum        -1.000E+00  2.000E+00 -7.000E+00  0.000E+00  0.000E+00  3.000E+01",
    std::string(94, '-'),
    "",
    "-------- Total sum of unbalanced forces and resulting moments in selected joints -------------",
    "Selected LC1      Total      -2.000E+00  4.000E+00 -1.000E+01  0.000E+00  7.000E+01  5.000E+01",
    std::string(94, '='),
    ""};

TEST_F(JointForcePrints, ReactionSumsInGlobalAxes) {
  setlb::DACHIC("PRINT ORIENT", 1);
  JointSelection({j1, j2});
  const auto lc = Cases({"LC1"});
  Forces(m1, lc[0], 1, {1, 2, 3, 0, 0, 0});
  Forces(m1, lc[0], 2, {-1, -2, -3, 0, 0, 30});
  Forces(m2, lc[0], 1, {4, 0, 0, 0, 0, 0});
  EXPECT_EQ(Print("REAC", "FULL"), 0);
  const JointForceLines all = TableLines();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0], TitleLine("Joint forces"));
  const auto heading = std::find(all.begin(), all.end(),
                                 "Joint    Loadcase Member   D     PX         PY         PZ         MX         MY         MZ");
  ASSERT_NE(heading, all.end());
  EXPECT_EQ(heading[1], std::string(94, '-'));
  EXPECT_EQ(JointForceLines(heading + 2, all.end()), kJointForceRows);
  EXPECT_EQ(Lines(), (JointForceLines{"Note that node loads applied to fixed joints",
                                      "are not included in sum of reaction forces."}));
  // "BRIEF": one row per joint, carrying the member's name where it has
  // one member end.
  EXPECT_EQ(Print("REAC", "BRIEF"), 0);
  EXPECT_EQ(Rows(), (JointForceLines{kJointForceRows[0], kJointForceRows[6], "", kJointForceRows[9],
                                     kJointForceRows[10], kJointForceRows[11], ""}));
}

TEST_F(JointForcePrints, ReactionsInLocalAxes) {
  setlb::DACHIC("PRINT ORIENT", 1);
  JointSelection({j1});
  const auto lc = Cases({"LC1"});
  // Axial -5 at end 1: a force of 5 along global X.
  Forces(m1, lc[0], 1, {-5, 0, 0, 0, 0, 0});
  int st = 0;
  lorvix::XSPTXA("Axes", "Local", st);
  lorvix::XSPREA("X1", 0.0f, st);
  lorvix::XSPREA("Y1", 1.0f, st);
  lorvix::XSPREA("Z1", 0.0f, st);
  lorvix::XSPREA("X2", 0.0f, st);
  lorvix::XSPREA("Y2", 0.0f, st);
  lorvix::XSPREA("Z2", 1.0f, st);
  EXPECT_EQ(Print("REAC", "BRIEF"), 0);
  const JointForceLines rows = Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "J1       LC1      M1          0.000E+00 -5.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00");
  Lines();
  // A second point on the x-axis: no system.
  lorvix::XSPREA("X2", 0.0f, st);
  lorvix::XSPREA("Y2", 2.0f, st);
  lorvix::XSPREA("Z2", 0.0f, st);
  EXPECT_EQ(Print("REAC", "BRIEF"), 1);
  EXPECT_EQ(Lines(), (JointForceLines{"Note that node loads applied to fixed joints",
                                      "are not included in sum of reaction forces.",
                                      "Local coordinate system not defined", "Print of forces terminated"}));
  EXPECT_TRUE(Rows().empty());
}

TEST_F(JointForcePrints, MomentsAboutTheOriginOfGlobalAndLocalAxes) {
  // M4 from J4 (2.5, -1.5, 4) along (0.6, 0, 0.8), its y along global Y
  // and its z along (-0.8, 0, 0.6).  End 1 forces (2, -3, 5) and moments
  // (2.5, -1, 3) turn by the end-1 signs (-, +, -) to (-2, -3, -5) and
  // (-2.5, -1, -3) in member axes, so in global axes
  //   F = -2 x - 3 y - 5 z = (2.8, -3, -4.6),
  //   M = -2.5 x - 1 y - 3 z = (0.9, -1, -3.8).
  // The total moment is M + p x F at the joint's point p:
  //   MX = MX + FZ py - FY pz, MY = MY + FX pz - FZ px, MZ = MZ + FY px - FX py.
  // Global axes, p = (2.5, -1.5, 4):
  //   MX = 0.9 + 6.9 + 12 = 19.8, MY = -1 + 11.2 + 11.5 = 21.7,
  //   MZ = -3.8 - 7.5 + 4.2 = -7.1.
  // Local axes of origin (1, 2, -1), x towards (4, 6, -1) (along (0.6,
  // 0.8, 0)), the x-z plane through (2.5, 4, 1): z = Z, y = (-0.8, 0.6, 0).
  // p = R (1.5, -3.5, 5) = (-1.9, -3.3, 5), F = (-0.72, -4.04, -4.6),
  // M = (-0.26, -1.32, -3.8):
  //   MX = -0.26 + 15.18 + 20.2 = 35.12, MY = -1.32 - 3.6 - 8.74 = -13.66,
  //   MZ = -3.8 + 7.676 - 2.376 = 1.5.
  setlb::DACHIC("PRINT ORIENT", 1);
  const std::int32_t j4 = Joint("      J4", {2.5f, -1.5f, 4.0f}), j5 = Joint("      J5", {5.5f, -1.5f, 8.0f});
  const std::int32_t m4 = Member("      M4", j4, j5, OneElement("      P1", 5.0f));
  Cosines(m4, {0.6f, 0, 0.8f, 0, 1, 0, -0.8f, 0, 0.6f});
  JointSelection({j4});
  const auto lc = Cases({"LC1"});
  Forces(m4, lc[0], 1, {2, -3, 5, 2.5f, -1, 3});
  struct Case {
    std::string axes;
    std::array<float, 9> points;
    std::string joint, total;
  } cases[] = {
      {"Global", {},
       "J4       LC1      M4          2.800E+00 -3.000E+00 -4.600E+00  9.000E-01 -1.000E+00 -3.800E+00",
       "Selected LC1      Total       2.800E+00 -3.000E+00 -4.600E+00  1.980E+01  2.170E+01 -7.100E+00"},
      {"Local", {1, 2, -1, 4, 6, -1, 2.5f, 4, 1},
       "J4       LC1      M4         -7.200E-01 -4.040E+00 -4.600E+00 -2.600E-01 -1.320E+00 -3.800E+00",
       "Selected LC1      Total      -7.200E-01 -4.040E+00 -4.600E+00  3.512E+01 -1.366E+01  1.500E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axes);
    int st = 0;
    lorvix::XSPTXA("Axes", c.axes, st);
    const char* ids[] = {"X0", "Y0", "Z0", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};
    for (std::size_t k = 0; k < 9; ++k) lorvix::XSPREA(ids[k], c.points[k], st);
    EXPECT_EQ(Print("REAC", "BRIEF"), 0);
    const JointForceLines rows = Rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], c.joint);
    EXPECT_EQ(rows[3], c.total);
  }
}

TEST_F(JointForcePrints, TotalsOfThreeLoadCases) {
  setlb::DACHIC("PRINT ORIENT", 1);
  JointSelection({j1});
  const auto lc = Cases({"LC1", "LC2", "LC3"});
  for (std::size_t k = 0; k < 3; ++k) Forces(m1, lc[k], 1, {-1.0f * static_cast<float>(k + 1), 0, 0, 0, 0, 0});
  EXPECT_EQ(Print("REAC", "TOTAL"), 0);
  EXPECT_EQ(Rows(), (JointForceLines{
                        "-------- Total sum of unbalanced forces and resulting moments in selected joints -------------",
                        "Selected LC1      Total       1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
                        "Selected LC2      Total       2.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
                        "Selected LC3      Total       3.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00"}));
}

TEST_F(JointForcePrints, NothingToPrint) {
  JointSelection({j1});
  // No load-case selection.
  EXPECT_EQ(Print("REAC", "FULL"), 1);
  EXPECT_EQ(Lines(), (JointForceLines{"A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE.", "No load cases selected.",
                                      "Print of forces terminated"}));
  // No forces at all: the note still comes first.
  Cases({"LC1"});
  EXPECT_EQ(Print("REAC", "FULL"), 0);
  EXPECT_EQ(Lines(), (JointForceLines{"Note that node loads applied to fixed joints",
                                      "are not included in sum of reaction forces.",
                                      "No forces found for selected joints", "Print table terminated"}));
  EXPECT_EQ(Print("FORCE", "FULL"), 0);
  EXPECT_EQ(Lines(), (JointForceLines{"No forces found for selected joints", "Print table terminated"}));
}

TEST_F(JointForcePrints, MemberForcesAtTheJoints) {
  setlb::DACHIC("PRINT ORIENT", 1);
  JointSelection({j2});
  const auto lc = Cases({"LC1", "LC2"});
  Forces(m1, lc[0], 2, {-1, -2, -3, 0, 0, 30});
  Forces(m2, lc[0], 1, {4, 0, 0, 0, 0, 0});
  Forces(m1, lc[1], 2, {2, 0, 0, 0, 0, -40});
  Forces(m2, lc[1], 1, {-6, 0, 0, 0, 0, 0});
  EXPECT_EQ(Print("FORCE", "FULL"), 0);
  JointForceLines rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0].starts_with("J2       LC1      M1         -1.000E+00")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("                  M2          4.000E+00")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("J2       LC2      M1          2.000E+00")) << rows[2];
  // The summary with search "Max and Min": two rows per member end over
  // the load cases, without phase rows.
  setlb::DACHIC("RESULT SUM OPTION", 1);
  setlb::DACHIC("RESULT FORCE COMP", 1);
  setlb::DACHIC("RESULT FORCE SEARCH", 4);
  EXPECT_EQ(Print("FORCE", "FULL"), 0);
  rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0].starts_with("J2       Maximum  M1          2.000E+00")) << rows[0];
  EXPECT_TRUE(rows[0].ends_with("3.000E+01")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("         Minimum             -1.000E+00")) << rows[1];
  EXPECT_TRUE(rows[1].ends_with("-4.000E+01")) << rows[1];
  EXPECT_TRUE(rows[2].find("Maximum  M2          4.000E+00") != std::string::npos) << rows[2];
  EXPECT_TRUE(rows[3].find("Minimum             -6.000E+00") != std::string::npos) << rows[3];
}

}  // namespace
}  // namespace printstest
