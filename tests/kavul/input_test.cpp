// The joint entry of a run (its check, echo and list) and the wind state of
// a direction and gust load case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kavul/kavul_fixture.h"

namespace kavultest {
namespace {

using kavul::JointEntry;
using kavul::kavulState;

// Sets the state that the entry cases are measured against: two planes with unit normals, plane 1
// as the current one and a single wind direction. The refusals follow from these values. A plane
// number of 3 is beyond the two defined, and with NEIGP1 at 7 an entry may ask for six modes but
// not seven.
class JointEntryTest : public KavulTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the analysis state, which would wipe out the
    // planes and counts set below.
    KavulTest::SetUp();
    Plane(1, {0, 0, 1});
    Plane(2, {0, 1, 0});
    kavulState.IPLANE = 1;
    kavulState.NEIGP1 = 7;  // six eigenmodes on the file
    kavulState.IWDIRF = kavulState.IWDIRL = 1;
  }
  // The status starts at 5, which no case expects, so a check that returned without setting it
  // would fail the test.
  static int Check(const JointEntry& entry) {
    int st = 5;
    kavul::KWCHKI(entry, st);
    return st;
  }
};

// The printed records are compared whole and in order. Leading blanks count, trailing ones are
// stripped when the unit is read, and an empty list means that nothing may be printed.
struct EntryCase {
  JointEntry record;
  int status;
  std::vector<std::string> printed;  // records of the print file
};

class JointEntryCheckTest : public JointEntryTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(JointEntryCheckTest, RejectsWithTheReasons) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(Check(c.record), c.status);
  EXPECT_EQ(Records(15), c.printed);
  // The reasons reach the output unit as well.
  EXPECT_EQ(Records(6), c.printed);
}

// An entry reads: joint, other end node, range joint, position, brace/chord side flag, modes,
// first plane, last plane. The check goes on after a first fault: 105 with end node 210 and range
// joint 110 breaks two rules and prints both reasons, in the order listed. Status 0 with printed
// records is a warning, and the entry is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Records, JointEntryCheckTest,
    ::testing::Values(
        EntryCase{{105, 0, 0, 0, 0, 6, 1, 1}, 0, {}},
        EntryCase{{105, 0, 0, 3, 1, 6, 1, 1}, -1, {" WHEN END NODE = 0", " POSN & BRACE/CHORDSIDE FLAG MUST BE 0"}},
        EntryCase{{105, 210, 0, 9, 1, 6, 1, 1},
                  -1,
                  {" WHEN END NODE IS SPECIFIED AND", " RANGE NODE = 0;", " POSN MUST BE IN RANGE 1-8"}},
        EntryCase{{105, 210, 0, 4, 3, 6, 1, 1},
                  -1,
                  {" WHEN END NODE IS SPECIFIED AND", " RANGE NODE = 0;", " BRACE/CHORDSIDE FLAG MUST BE IN RANGE 1-2"}},
        EntryCase{{105, 210, 110, 4, 1, 6, 1, 1},
                  -1,
                  {" WHEN RANGE JOINT NO. > JOINT NO. THEN", " OTHER END NODE MUST BE ZERO",
                   " WHEN END NODE IS SPECIFIED AND", " NODE = RANGE NODE;", " POSN & BRACE/CHORDSIDE FLAG MUST BE 0"}},
        EntryCase{{105, 0, 100, 0, 0, 6, 1, 1}, -1, {" RANGE JOINT NO. MUST BE >= TO JOINT NO"}},
        EntryCase{{105, 105, 0, 1, 1, 6, 1, 1}, -1, {" OTHER END NODE MUST DIFFER FROM JOINT NO"}},
        EntryCase{{105, 0, 0, 0, 0, 6, 3, 2},
                  -1,
                  {"  SECOND PLANE NO. MUST BE >= TO FIRST", "  IPLANE > NO. OF PLANES DEFINED IN INPUT FILE"}},
        EntryCase{{105, 0, 0, 0, 0, 6, 11, 11},
                  -1,
                  {"  ERROR: IPLANE > 10", "  IPLANE > NO. OF PLANES DEFINED IN INPUT FILE"}},
        // Two directions or two planes with one brace are warnings only.
        EntryCase{{105, 210, 0, 4, 2, 6, 1, 2},
                  0,
                  {" CANNOT HAVE MORE THAN ONE WIND PLANE", " WITH OTHER END NODE NON-ZERO"}},
        // Modes: the file's count is accepted, one more is not, nor one.
        EntryCase{{105, 0, 0, 0, 0, 7, 1, 1}, -1, {" The number of eigenmodes is out of range"}},
        EntryCase{{105, 0, 0, 0, 0, 1, 1, 1}, -1, {" The number of eigenmodes is out of range"}}));

TEST_F(JointEntryTest, TheEchoShowsTheEntry) {
  EXPECT_EQ(Check({105, 0, 0, 0, 0, 6, 1, 2}), 0);
  // The whole diagnostics file is compared. The range node was given as 0 and is echoed as 105,
  // the joint itself.
  EXPECT_EQ(Records(16), (std::vector<std::string>{
                             " NO OF MODES                             6",
                             " RANGING FROM PLANE                      1",
                             "           TO PLANE                      2",
                             " JOINT NUMBER IS                       105",
                             " OTHER END NODE IS                       0",
                             " RANGE NODE IS                         105",
                         }));
  EXPECT_EQ(kavulState.JNOD3, 105);
  EXPECT_EQ(kavulState.IPLANF, 1);
  EXPECT_EQ(kavulState.IPLANL, 2);
  EXPECT_EQ(Check({105, 210, 0, 4, 2, 6, 1, 1}), 0);
  // Unit 16 is not reopened between the two checks, so only its last record is looked at. Side
  // flag 2 with position 4 gives the braceside line.
  EXPECT_EQ(Records(16).back(), " BRACESIDE SCF'S  AT POSITION            4");
}

// The ninth item, false, says that the record carried no planes. The 1 and 1 in the entry are then
// ignored and both ends of the plane range become the current plane, 2.
TEST_F(JointEntryTest, WithoutPlanesInTheRecordTheCurrentPlaneIsTaken) {
  kavulState.IPLANE = 2;
  EXPECT_EQ(Check({105, 0, 0, 0, 0, 6, 1, 1, false}), 0);
  EXPECT_EQ(kavulState.IPLANF, 2);
  EXPECT_EQ(kavulState.IPLANL, 2);
}

TEST_F(JointEntryTest, APlaneWithoutNormalIsRejected) {
  // Overwrites the normal from the set-up. NPLANE stays at 2, so the entry passes the plane count
  // and is refused for the zero normal alone.
  Plane(2, {0, 0, 0});
  EXPECT_EQ(Check({105, 0, 0, 0, 0, 6, 1, 2}), -1);
  EXPECT_EQ(Records(15), (std::vector<std::string>{" PLANE  2 HAS A ZERO PLANE NORMAL"}));
  EXPECT_EQ(Records(16).back(), " PLANE  2 HAS A ZERO PLANE NORMAL");
}

TEST_F(JointEntryTest, MoreModesThanAMemberHoldsAreRejected) {
  // The member arrays of the analysis hold sixteen modes.
  kavulState.NEIGP1 = 30;
  // With NEIGP1 at 30 the file's own count no longer binds at 16 or 17, so the limit of sixteen
  // decides.
  EXPECT_EQ(Check({105, 0, 0, 0, 0, 16, 1, 1}), 0);
  EXPECT_EQ(Check({105, 0, 0, 0, 0, 17, 1, 1}), -1);
  EXPECT_TRUE(Has(Records(15), " The number of eigenmodes is out of range"));
}

TEST_F(JointEntryTest, TheJointListTakesTheRangeAndPlaneDefaultsAndRefusesAThirdEntry) {
  kavulState.IPLANE = 2;
  const JointEntry entry{105, 0, 0, 0, 0, 6, 0, 1};
  ASSERT_TRUE(kavul::KWADDJ(entry));
  EXPECT_EQ(kavulState.NJENT, 1);
  // Range joint 0 has become the joint, 105. First plane 0 has put the current plane at both ends,
  // replacing the given last plane of 1 as well.
  EXPECT_EQ(kavul::KWRSTR(), (JointEntry{105, 0, 105, 0, 0, 6, 2, 2}));
  // Planes of its own and a range of its own are kept.
  EXPECT_TRUE(kavul::KWADDJ({105, 0, 110, 0, 0, 6, 1, 3}));
  EXPECT_EQ(kavul::KWRSTR(), (JointEntry{105, 0, 110, 0, 0, 6, 1, 3}));
  EXPECT_FALSE(kavul::KWADDJ(entry));
  EXPECT_EQ(kavulState.NJENT, 2);
  // The refused entry would have read back with range joint 105, so 110 shows that the second
  // entry is still the last.
  EXPECT_EQ(kavul::KWRSTR().rangeJoint, 110) << "the refused entry is not in the list";
  EXPECT_NE(Joined(Messages()).find("The analysis joint list is full"), std::string::npos);
}

// Six load case entries serve two directions with three gust cases each, so gust case g of
// direction d is entry g + 3(d - 1). LCNUM turns the entry into a case number, and row 8 of LCTAB
// at that case, rounded, becomes ISLC.
class WindStateTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    kavulState.NWDIR = 2;
    lctab.allocate({13, 6, 1, 1});
    lcnum.allocate({6, 1, 1, 1});
    for (int k = 1; k <= 6; ++k) {
      // The case numbers run backwards, 6 down to 1, so that using the entry where the case
      // belongs picks another slot.
      lcnum(k) = 7 - k;
      lctab(8, k) = static_cast<float>(10 * k);
    }
    // Halves of both signs show the rounding: 7.5 must give 8 and -7.5 must give -8, where
    // truncation would give 7 and -7.
    lctab(8, 3) = 7.5f;
    lctab(8, 4) = -7.5f;
    kavulState.LCTAB = lctab.view();
    kavulState.LCNUM = lcnum.view();
    // Only the second direction's column is filled, with a different value in each row, so a copy
    // from another row would show.
    for (std::size_t i = 1; i <= 12; ++i) {
      kavulState.WPROB[i][2] = 0.01f * static_cast<float>(i);
      kavulState.WDRAGF[i][2] = 1.0f + 0.1f * static_cast<float>(i);
    }
  }
  static int Select(int g, int d) {
    int st = 9;
    kavul::READIN({g, d}, st);
    return st;
  }
  kavul::KArray<float> lctab;
  kavul::KArray<std::int32_t> lcnum;
};

TEST_F(WindStateTest, TheGustCaseAndDirectionSelectTheStaticCase) {
  // Gust case 3 of direction 1: entry 3, case 4, slot -7.5.
  EXPECT_EQ(Select(3, 1), 0);
  EXPECT_EQ(kavulState.IWDIR, 1);
  EXPECT_EQ(kavulState.ISLC, -8);
  // Gust case 2: entry 2 + 3 = 5 of direction 2, case 2.
  EXPECT_EQ(Select(2, 2), 0);
  EXPECT_EQ(kavulState.ISLC, 20);
  EXPECT_EQ(Select(1, 2), 0);  // entry 4, case 3: 7.5
  EXPECT_EQ(kavulState.ISLC, 8);
  // The last request chose direction 2, so the current probabilities and drag factors must be that
  // direction's column.
  for (std::size_t i = 1; i <= 12; ++i) {
    EXPECT_EQ(kavulState.WPRCUR[i], kavulState.WPROB[i][2]);
    EXPECT_EQ(kavulState.DRGCOR[i], kavulState.WDRAGF[i][2]);
  }
  // 99 stands for gust case 1.
  EXPECT_EQ(Select(99, 1), 0);
  // Entry 1 is case 6, whose slot holds 60.
  EXPECT_EQ(kavulState.ISLC, 60);
}

TEST_F(WindStateTest, AGustCaseOrDirectionOutsideTheTablesIsRefused) {
  kavulState.ISLC = 123;
  // Gust case 4 of direction 1 would land on entry 4, which exists but belongs to direction 2. The
  // gust number itself has to be checked, not just the table's end.
  EXPECT_EQ(Select(4, 1), 1);
  EXPECT_EQ(Select(1, 3), 1);
  EXPECT_EQ(Select(1, 0), 1);
  // A refused request leaves the selected static case as it was.
  EXPECT_EQ(kavulState.ISLC, 123);
  EXPECT_NE(Joined(Messages()).find("READIN: Wind direction 3 is out of range"), std::string::npos);
}

// A request without a direction takes the current one.
TEST_F(WindStateTest, ARequestWithoutDirectionTakesTheCurrentOne) {
  kavulState.IWDIR = 2;
  int st = 9;
  kavul::READIN({3, 0}, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(kavulState.IWDIR, 2);
  EXPECT_EQ(kavulState.ISLC, 10);  // entry 3 + 3 = 6, case 1
  // The current direction is held to the same range as a given one: 3 is beyond the two
  // directions, so falling back on it is refused.
  kavulState.IWDIR = 3;
  kavul::READIN({1, 0}, st);
  EXPECT_EQ(st, 1);
}

TEST_F(KavulTest, TheLastJointEntryIsRefusedWithNodesBeyondTheModel) {
  EXPECT_EQ(kavul::KWRSTR(), JointEntry{}) << "an empty list gives an empty entry";
  kavulState.NJENT = 1;
  // Written straight into the list, whose entries count from 1, so the range joint stays 0 instead
  // of getting the default that KWADDJ fills in.
  kavulState.JENT[1] = {105, 210, 0, 4, 2, 6, 1, 2};
  const JointEntry e = kavul::KWRSTR();
  EXPECT_EQ(e, (JointEntry{105, 210, 0, 4, 2, 6, 1, 2}));
  int st = 5;
  kavul::KWGETR(e, st);
  EXPECT_EQ(st, 0);
  kavulState.NODMAX = 200;
  kavul::KWGETR(e, st);
  EXPECT_EQ(st, 1);
  EXPECT_NE(Joined(Messages()).find("Node number 210"), std::string::npos);
  kavul::KWGETR({105, 0, 201, 0, 0, 6, 1, 1}, st);
  EXPECT_EQ(st, 1) << "the last joint of a range is a node too";
  // The limit itself is still a valid node: 200 passes where 201 and 210 do not.
  kavul::KWGETR({200, 0, 0, 0, 0, 6, 1, 1}, st);
  EXPECT_EQ(st, 0);
}

// The error flag selects both the heading and the stars expected. An empty text stands for a
// status without an explanation, whose line is still emitted but holds nothing besides stars and
// blanks.
struct ReportCase {
  const char* routine;
  int status;
  bool error;
  const char* text;
};

class StatusReportTest : public KavulTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(StatusReportTest, WarningsAndErrorsWithTheirTexts) {
  const ReportCase& c = GetParam();
  // The names are passed padded with blanks, and the heading must show them trimmed.
  kavul::KWERRM(c.routine, "KWFDWP  ", "WndPar  ", c.status);
  const std::vector<std::string> m = Messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(Joined({m[0]}), std::string(c.error ? "ERROR MESSAGE FROM " : "WARNING FROM ") + c.routine +
                                " CALLED BY KWFDWP, Id = WndPar:");
  EXPECT_EQ(Joined({m[1]}), c.text);
  // An error is emitted at level 2, with its stars; a warning at level 0.
  EXPECT_EQ(m[0].find("** ") != std::string::npos, c.error) << m[0];
}

// The sign of the status does not settle the severity. GRES73 warns at 7351 but reports an error
// at 17, OPEN73 reports an error at 7309, and XSGDBL does so at 1.
INSTANTIATE_TEST_SUITE_P(
    Routines, StatusReportTest,
    ::testing::Values(
        ReportCase{"XSGINT", -3, true, "The string holding value of Id is too short. The value is truncated"},
        ReportCase{"XSGREA", -2, true, "Id holds a value of the wrong type"},
        ReportCase{"XSGTXT", -1, true, "The Id identifier is not recognized"},
        ReportCase{"XSGDBL", 1, true, "The Id value is undefined"}, ReportCase{"XSGINT", -99, true, "Out of memory"},
        ReportCase{"GRES73", 7351, false, "More records with same identification"},
        ReportCase{"GRES73", 7338, false, "Wrong number of Reference  value"},
        ReportCase{"GRES73", -7356, true, "Record is empty or destroyed"}, ReportCase{"GRES73", 17, true, ""},
        ReportCase{"GNRC73", 7331, false, "Unknown data group type"},
        ReportCase{"GNRC73", -7324, true, "Error reading pointer table"}, ReportCase{"OPEN73", 7309, true, ""}));

}  // namespace
}  // namespace kavultest
