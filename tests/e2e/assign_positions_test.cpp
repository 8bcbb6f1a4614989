// The brace and position lists of the modelling Assign dialogs given with
// their values from a command file in line mode, on the sample jacket
// transferred into a new database: the stub of brace ends at a joint, and
// the fatigue check positions of members that part damage and SCFs are
// given to.  Each run says what it assigned and prints what the database
// now holds.
//
// As transferred, leg 101 is the chord at the top joint 5 and the braces
// 105 and 108 (tubes 0.8 x 0.02 of S355, yield 355 MPa) meet it there.  A
// brace has four fatigue check positions: chord and brace side at each
// end, listed as CHORD-SIDE-0.0000, BRACE-SIDE-0.0000, BRACE-SIDE-1.0000
// and CHORD-SIDE-1.0000; the print shows the two sides of one end on one
// row (BOTH-SIDES) while their data are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace assign_positions {

using e2e::Outcome;

// One run: the commands (each on a line of its own), the exit status, texts
// the output must hold and lines the print file must hold, in this order
// and each whole.
struct Case {
  const char* what;
  std::string commands;
  int code;
  std::vector<std::string> said;
  std::vector<std::string> printed;
};

const char* kStart =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
    "SET PRINT FILE LANDSCAPE ./ T\n";

// A steel of yield 420 MPa and a thicker brace tube for the stubs.
const std::string kStubData =
    "CREATE MATERIAL S420 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 4.2E8 0\n"
    "CREATE SECTION C1000X30 'Stub tube 1000 x 30' PIPE 1.0 0.03\n";

// Member 106 given three fatigue check positions of its own.
const std::string kOwnPositions =
    "ASSIGN POSITIONS 106 FATIGUE-CHECK RELATIVE ( 'Top' 1 'Bottom' 0 'Middle' 0.5 ) ;\n";

// A row of the fatigue check data print: member (blank on a member's later
// rows), joint or position, weld side, and from the SCF rule on.
std::string FatigueRow(const char* member, const char* at, const char* side, const std::string& scf,
                       const char* damage) {
  std::string row = " ";
  row += member;
  row.resize(10, ' ');
  row += at;
  row.resize(19, ' ');
  row += "PIPE  ";
  row += side;
  row.resize(37, ' ');
  row += "RYX-X              1.0  20.0 ";
  row += scf;
  row.resize(112, ' ');
  row += "Specif.   ";
  row += damage;
  return row;
}

const std::string kGlobalScf = "GLOBAL";

// The rows of the fatigue check data print, without its page headings.
std::string FatigueRows(const std::string& print) {
  std::string rows;
  for (std::size_t from = 0; from < print.size();) {
    const std::size_t end = std::min(print.find('\n', from), print.size());
    const std::string line = print.substr(from, end - from);
    if (line.size() > 25 && line.compare(19, 6, "PIPE  ") == 0) rows += line + "\n";
    from = end + 1;
  }
  return rows;
}

class AssignPositions : public e2e::JacketProgramTest {
 protected:
  Outcome Run(const std::string& commands) {
    return RunCommands({kStart, commands, "EXIT\n"}, {.print = "T.LIS", .journal = true, .fresh = true});
  }

  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    const Outcome r = Run(c.commands);
    const std::string said = r.out.substr(std::min(r.out.find("SET PRINT FILE"), r.out.size()));
    EXPECT_EQ(r.code, c.code) << said;
    for (const std::string& s : c.said) EXPECT_NE(said.find(s), std::string::npos) << s << "\n" << said;
    std::size_t at = 0;
    for (const std::string& p : c.printed) {
      const std::size_t found = r.print.find("\n" + p + "\n", at);
      ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << p << "\n" << r.print;
      at = found + p.size();
    }
    if (c.code != 0) return;
    for (const char* bad : {"does not match alternative list", "Cannot match", "Cannot understand"})
      EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  }
};

// The chord and braces print: the diameter, wall and yield of a brace end
// are those of its stub, with the stub's section and length.
TEST_F(AssignPositions, StubsOfBraces) {
  const Case cases[] = {
      {"a stub on one brace at the joint",
       kStubData + "ASSIGN STUB BRACE 5 108 C1000X30 S420 MANUAL 1.5\nPRINT CHORD-AND-BRACE 5\n", 0,
       {"Stub Properties assigned to Brace Member      108."},
       {" 5        101      CHORD 1.600E+00 4.00E-02 3.55E+08",
        "          105      BRACE 8.000E-01 2.00E-02 3.55E+08 101",
        "          108      BRACE 1.000E+00 3.00E-02 4.20E+08 101      C1000X30 1.500E+00"}},
      {"stubs on every brace of the joint, then the one of 108 taken away",
       kStubData +
           "ASSIGN STUB BRACE 5 ALL C1000X30 S420 MANUAL 1.2\nASSIGN STUB NONE 5 108\n"
           "PRINT CHORD-AND-BRACE 5\n",
       0,
       {"Stub Properties assigned to    2 Braces.", "Stub Properties removed from Joint        5."},
       {"          105      BRACE 1.000E+00 3.00E-02 4.20E+08 101      C1000X30 1.200E+00",
        "          108      BRACE 8.000E-01 2.00E-02 3.55E+08 101"}},
      {"a stub section that does not exist", kStubData + "ASSIGN STUB BRACE 5 108 C9 S420 MANUAL 1.5\n", 2,
       {"Section       C9 does not exist."},
       {}},
  };
  for (const Case& c : cases) Check(c);
}

// The part damage column of the fatigue check data print.
TEST_F(AssignPositions, PartDamageOfMemberPositions) {
  const std::string local = " 'Earlier service' LOCAL UNIFORM ";
  const Case cases[] = {
      // The list is that of the member named, not that of the first member
      // of the current selection (101, with the four default positions).
      {"a position of the member's own list",
       kOwnPositions + "ASSIGN FATIGUE-PART-DAMAGE MEMBER 106 MIDDLE-0.5000" + local +
           "0.1\nPRINT MEMBER FATIGUE-CHECK-DATA 106\n",
       0,
       {"Fatigue Part Damage assigned to 1 Positions on member      106 ."},
       {FatigueRow("106", "6", "Bottom", kGlobalScf, "0.000E+00"),
        FatigueRow("", "0.50", "Middle", kGlobalScf, "1.000E-01"),
        FatigueRow("", "7", "Top", kGlobalScf, "0.000E+00")}},
      // The second command names one position: the two of the first stay
      // as they were.
      {"the positions a command names, not those of the command before",
       "ASSIGN FATIGUE-PART-DAMAGE MEMBER 107 ( CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 )" + local + "0.3\n" +
           "ASSIGN FATIGUE-PART-DAMAGE MEMBER 107 BRACE-SIDE-1.0000" + local + "0.2\n" +
           "PRINT MEMBER FATIGUE-CHECK-DATA 107\n",
       0,
       {"Fatigue Part Damage assigned to 2 Positions on member      107 .",
        "Fatigue Part Damage assigned to 1 Positions on member      107 ."},
       {FatigueRow("107", "7", "BOTH-SIDES", kGlobalScf, "3.000E-01"),
        FatigueRow("", "8", "BRACE-SIDE", kGlobalScf, "2.000E-01"),
        FatigueRow("", "8", "CHORD-SIDE", kGlobalScf, "0.000E+00")}},
      {"several positions closed by a semicolon",
       "ASSIGN FATIGUE-PART-DAMAGE MEMBER 105 CHORD-SIDE-1.0000 BRACE-SIDE-1.0000 ;" + local +
           "0.25\nPRINT MEMBER FATIGUE-CHECK-DATA 105\n",
       0,
       {"Fatigue Part Damage assigned to 2 Positions on member      105 ."},
       {FatigueRow("105", "5", "BOTH-SIDES", kGlobalScf, "0.000E+00"),
        FatigueRow("", "6", "BOTH-SIDES", kGlobalScf, "2.500E-01")}},
      {"a position the member does not have",
       "ASSIGN FATIGUE-PART-DAMAGE MEMBER 105 MIDDLE-0.5000" + local + "0.1\n", 2,
       {"Position: Cannot match: MIDDLE-0.5000"},
       {}},
  };
  for (const Case& c : cases) Check(c);
}

// The SCF columns of the fatigue check data print: the rule and, for a
// local uniform SCF, the axial, in-plane and out-of-plane SCF.
TEST_F(AssignPositions, ScfsOfMemberPositions) {
  const Case cases[] = {
      {"both sides of one end closed by a semicolon",
       "ASSIGN SCF MEMBER 106 CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 ; 'Butt weld' BUTT-WELD WITH-SLOPE 4\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA 106\n",
       0,
       {"SCF Distribution assigned to 2 Positions on Member      106 ."},
       {FatigueRow("106", "6", "BOTH-SIDES", "BUTT     SLOPE          4.000", "0.000E+00"),
        FatigueRow("", "7", "BOTH-SIDES", kGlobalScf, "0.000E+00")}},
      {"an action word before the positions",
       "ASSIGN SCF MEMBER 107 ONLY CHORD-SIDE-1.0000 BRACE-SIDE-1.0000 ; 'Local' LOCAL UNIFORM 2.5 2.0 3.0\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA 107\n",
       0,
       {"SCF Distribution assigned to 2 Positions on Member      107 ."},
       {FatigueRow("107", "7", "BOTH-SIDES", kGlobalScf, "0.000E+00"),
        FatigueRow("", "8", "BOTH-SIDES", "LOCAL    UNIFORM    1   2.500   2.000   3.000", "0.000E+00")}},
      // After one position a semicolon takes the defaults that follow, as
      // it always did: the description has none and takes the next value.
      // The positions of the command before are not picked again.
      {"one position closed by a semicolon, after a command with two",
       "ASSIGN SCF MEMBER 105 CHORD-SIDE-1.0000 BRACE-SIDE-1.0000 ; 'Local' LOCAL UNIFORM 2.5 2.0 3.0\n"
       "ASSIGN SCF MEMBER 105 CHORD-SIDE-0.0000 ; 'Local' LOCAL UNIFORM 1.5 1.5 1.5\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA 105\n",
       0,
       {"SCF Distribution assigned to 1 Positions on Member      105 ."},
       {FatigueRow("105", "5", "CHORD-SIDE", "LOCAL    UNIFORM    1   1.500   1.500   1.500", "0.000E+00"),
        FatigueRow("", "6", "BOTH-SIDES", "LOCAL    UNIFORM    1   2.500   2.000   3.000", "0.000E+00")}},
  };
  for (const Case& c : cases) Check(c);
}

// The journal of positions given without parentheses holds them in
// parentheses, and run as a command file it assigns the same.
TEST_F(AssignPositions, JournalOfPositionsReplays) {
  const std::string commands =
      "ASSIGN SCF MEMBER 106 CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 ; 'Butt weld' BUTT-WELD WITH-SLOPE 4\n"
      "ASSIGN FATIGUE-PART-DAMAGE MEMBER 107 BRACE-SIDE-1.0000 CHORD-SIDE-1.0000 ; 'x' LOCAL UNIFORM 0.4\n"
      "PRINT MEMBER FATIGUE-CHECK-DATA ALL\n";
  const Outcome first = Run(commands);
  ASSERT_EQ(first.code, 0) << first.out;
  e2e::ExpectInOrder(first.body, {"ASSIGN SCF MEMBER 106 ( ONLY CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 ) ",
                                  "ASSIGN FATIGUE-PART-DAMAGE MEMBER 107 ( ONLY BRACE-SIDE-1.0000"});
  const std::string rows = FatigueRows(first.print);
  ASSERT_NE(rows.find(FatigueRow("", "8", "BOTH-SIDES", kGlobalScf, "4.000E-01")), std::string::npos) << rows;

  const Outcome again = RunCommands({e2e::Read(dir_ / "T.JNL"), "EXIT\n"},
                                    {.name = "R", .file = "replay.jnl", .print = "T.LIS", .fresh = true});
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(FatigueRows(again.print), rows);
}

}  // namespace assign_positions
