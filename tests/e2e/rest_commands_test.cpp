// The joint data commands of the Assign menu given with their values from
// a command file in line mode, on the sample jacket transferred into a new
// database: the gap and overlap, the joint type, the chord length and the
// ring stiffeners of the brace ends at a joint; the SN curves and safety
// factors of the check positions of members; the SCFs of brace ends and
// of member positions.  Each run is carried out
// (exit 0), says what it assigned and prints what the database now holds.
//
// At the top joint 5 the leg 101 meets the braces 105 and 108; with 105
// made the chord, 101 and 108 are its braces (tubes of diameter 1.6 and
// 0.8), so that ALL assigns to two brace ends and 108 to one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

using e2e::Read;

using e2e::Outcome;

// One run: its commands, texts the output must hold, and lines the print
// file must hold in this order (each whole).
struct Case {
  const char* what;
  std::string commands;
  std::vector<std::string> said;
  std::vector<std::string> printed;
};

class JointDataRun : public e2e::JacketProgramTest {
 protected:
  Outcome Run(const std::string& commands) {
    return RunCommands({kStart, commands, "\nEXIT\n"}, {.print = "T.LIS", .journal = true, .fresh = true});
  }

  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    const Outcome r = Run(c.commands);
    const std::string said = r.out.substr(std::min(r.out.find("ASSIGN CHORD"), r.out.size()));
    EXPECT_EQ(r.code, 0) << said;
    for (const char* bad : {"does not match alternative list", "Cannot match", "Cannot understand",
                            "Action not implemented", "Action: ", "Error from"})
      EXPECT_EQ(r.out.find(bad), std::string::npos) << bad << "\n" << said;
    for (const std::string& s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << said;
    std::size_t at = 0;
    for (const std::string& p : c.printed) {
      const std::size_t found = r.print.find("\n" + p + "\n", at);
      ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << p << "\n" << r.print;
      at = found + p.size();
    }
    // Every command given is in the journal (its words; the journal writes
    // the values in its own form).
    for (std::size_t from = 0; from < c.commands.size();) {
      const std::size_t end = std::min(c.commands.find('\n', from), c.commands.size());
      const std::string line = c.commands.substr(from, end - from);
      const std::string words = line.substr(0, line.find(' ', line.find(' ') + 1));
      EXPECT_NE(r.body.find(words), std::string::npos) << words << "\n" << r.body;
      from = end + 1;
    }
  }

  static constexpr const char* kStart =
      "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
      "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
      "SET PRINT FILE LANDSCAPE ./ T\n"
      "SELECT JOINTS ONLY ALL ;\n"
      "ASSIGN CHORD GLOBAL 5 105\n";
};

// The punch check data print shows the joint type and the gap or overlap
// of each brace end.
TEST_F(JointDataRun, GapOverlapAndJointType) {
  const Case cases[] = {
      {"a gap for every brace end, an overlap for one",
       "ASSIGN JOINT-GAP 5 ALL GAP 0.05\n"
       "ASSIGN JOINT-OVERLAP 5 108 OVERLAP 0.1 0.01 0.5 0.6 0.3\n"
       "PRINT JOINT PUNCH-CHECK-DATA 5",
       {"Gap Properties assigned to 2 Braces.", "Gap Properties assigned to Joint        5."},
       // 108's overlap: L1/L = 0.5/0.6 = 0.83.
       {"           Member ..: 101", "                      Gap ...........:  5.000E-02",
        "           Member ..: 108", "                      Overlap .......:  1.000E-01",
        "                                        Weld throat thickness    : 1.000E-02",
        "                                        Actual circumference   L1: 5.000E-01",
        "                                        Circumference          L : 6.000E-01",
        "                                        Projected chord length L2: 3.000E-01",
        "                                        Ratio L1/L               : 0.83"}},
      // 40 + 40 + 40 = 120: each weight becomes 40 x 100/120 = 33.3.
      {"joint types mixed by percentage, then one fixed type",
       "ASSIGN JOINT-TYPE 5 ALL INTERPOLATE 40 40 40 0 0\nASSIGN JOINT-TYPE 5 108 K\n"
       "PRINT JOINT PUNCH-CHECK-DATA 5",
       {"Sum of percentages is   120.000, weights are normalised", "JointType assigned to    2 Braces.",
        "Joint Type assigned to Brace      108."},
       {"           Member ..: 101", "                      Joint type ....:  YT /33",
        "                                        X  /33", "                                        K  /33",
        "           Member ..: 108", "                      Joint type ....:  K  /MANU"}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(JointDataRun, ChordLengthAndRingStiffeners) {
  const std::string ring = "CREATE SECTION RING1 'Ring' RING-STIFFENER-T 0.3 0.012 0.15 0.02\n"
                           "CREATE SECTION RING2 'Ring' RING-STIFFENER-T 0.4 0.012 0.15 0.02\n";
  const Case cases[] = {
      {"a chord length given, then the default again for one brace",
       "ASSIGN JOINT-CHORD-LENGTH 5 ALL CHORD 12.5\nASSIGN JOINT-CHORD-LENGTH 5 108 DEFAULT",
       {"Chord Lengths assigned to 2 Braces.", "Chord Lengths assigned to Joint        5."},
       {}},
      {"two rings of one section with their separation",
       ring + "ASSIGN JOINT-RING-STIFFENER 5 ALL 2 SAME RING1 SEPARATION 0.6\n"
              "PRINT JOINT RING-STIFFENERS 5",
       {"Ring stiffeners assigned to 2 Braces."},
       {" 5        101      RING1    RING1    none     none           0.6",
        "          108      RING1    RING1    none     none           0.6"}},
      {"three rings at one brace end, the separation left to the run",
       ring + "ASSIGN JOINT-RING-STIFFENER 5 108 3 SAME RING2 AUTOMATIC\n"
              "PRINT JOINT RING-STIFFENERS 5",
       {"Ring stiffeners assigned to Joint        5."},
       {" 5        101      none     none     none     none",
        "          108      RING2    RING2    RING2    none     Automatic"}},
  };
  for (const Case& c : cases) Check(c);
}

// A brace has four check positions: chord and brace side at each end.
// The print lists the SN curve and the safety factor of each position.
TEST_F(JointDataRun, FatigueDataOfMembers) {
  const std::string curve =
      "CREATE SN-CURVE USER-C1 USER 'Slope 3' 3 100E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
  const Case cases[] = {
      {"one SN curve for every position of a member",
       curve + "ASSIGN SN-CURVE MEMBER 105 SAME USER-C1\nPRINT MEMBER FATIGUE-CHECK-DATA 105",
       {"SN curve assigned to 4 Positions on Member      105."},
       {" 105      5        PIPE  BOTH-SIDES  USER-C1            1.0  20.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          6        PIPE  BOTH-SIDES  USER-C1            1.0  20.0 GLOBAL                  "
        "                      Specif.   0.000E+00"}},
      {"one safety factor, then one for each position",
       "ASSIGN FATIGUE-SAFETY-FACTOR MEMBER 106 SAME 2.5\n"
       "ASSIGN FATIGUE-SAFETY-FACTOR MEMBER 107 INDIVIDUAL 1.5 2 3 4\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA ALL",
       {"Fatigue Safety Factors assigned to 4 positions on Member      106.",
        "Fatigue Safety Factors assigned to 4 positions on Member      107."},
       {" 106      6        PIPE  BOTH-SIDES  RYX-X              2.5  50.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        " 107      7        PIPE  CHORD-SIDE  RYX-X              1.5  30.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          7        PIPE  BRACE-SIDE  RYX-X              2.0  40.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          8        PIPE  BRACE-SIDE  RYX-X              3.0  60.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          8        PIPE  CHORD-SIDE  RYX-X              4.0  80.0 GLOBAL                  "
        "                      Specif.   0.000E+00"}},
  };
  for (const Case& c : cases) Check(c);
}

// The SCF column of the print: the kind of SCF at each check position
// and, for a local uniform one, the axial, in-plane and out-of-plane SCF.
TEST_F(JointDataRun, Scfs) {
  const Case cases[] = {
      {"local SCFs at both weld sides of every brace end, a rule at one",
       "ASSIGN SCF JOINT 5 ALL 'Brace SCFs' LOCAL BOTH-SIDES UNIFORM 2.5 2.0 3.0\n"
       "ASSIGN SCF JOINT 5 108 'Parametric' PARAMETRIC EFTHYMIOU\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA ALL",
       {"SCF Distribution assigned to    2 Brace ends.", "SCF Distribution assigned to Joint        5."},
       {" 101      1        PIPE  BOTH-SIDES  RYX-X              1.0  20.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          5        PIPE  BOTH-SIDES  RYX-X              1.0  20.0 LOCAL    UNIFORM    1   "
        "2.500   2.000   3.000 Specif.   0.000E+00",
        " 108      8        PIPE  BOTH-SIDES  RYX-X              1.0  20.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          5        PIPE  BOTH-SIDES  RYX-X              1.0  20.0 EFTHYMIO                "
        "                      Specif.   0.000E+00"}},
      {"a butt weld SCF at the two check positions of one end of a member",
       "SELECT MEMBERS ONLY 106 ;\n"
       "ASSIGN SCF MEMBER 106 ( CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 ) 'Butt weld' BUTT-WELD WITH-SLOPE 4\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA 106",
       {"SCF Distribution assigned to 2 Positions on Member      106 ."},
       {" 106      6        PIPE  BOTH-SIDES  RYX-X              1.0  20.0 BUTT     SLOPE          "
        "4.000                 Specif.   0.000E+00",
        "          7        PIPE  BOTH-SIDES  RYX-X              1.0  20.0 GLOBAL                  "
        "                      Specif.   0.000E+00"}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
