// The modelling commands given from a command file in line mode, on the
// sample jacket transferred into a new database: each run either carries
// its commands out (exit 0, the record they make shown by a print into the
// print file or by the message they give, the commands in the journal) or
// refuses the first it cannot carry out (exit 2, the reason said, the rest
// of the file dropped).
//
// The jacket (examples/jacket.txt): legs 101 to 104 from the sea-bed joints
// 1 to 4 up to the top joints 5 to 8, braces 105 (5-6), 106 (6-7), 107
// (7-8) and 108 (8-5) round the top; legs of section LEG, braces of section
// BRACE, all of material S355.  A leg runs from (-15,-15,-50) to
// (-10,-10,0): its length is sqrt(5^2 + 5^2 + 50^2) = sqrt(2550) = 50.4975.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tools/jacket/jacket.h"

namespace {

namespace fs = std::filesystem;
using e2e::Read;

using e2e::Outcome;

// One run: its commands, the exit status, texts the output must hold and
// lines the print file must hold (each whole, from its first character).
struct Case {
  const char* what;
  std::string commands;
  int code;
  std::vector<std::string> said;
  std::vector<std::string> printed;
};

class ModellingRun : public e2e::ProgramTest {
 protected:
  // The sample jacket's results file as JACKET.QIN in the test folder.
  // With WAVES both of its load cases are made waves from one direction:
  // the deck weight case a wave of height 10 m, the storm case one of 5 m,
  // both from 30 degrees (0.5235988 rad), of which the transfer makes one
  // deterministic wave direction of two wave heights.
  void WriteJacket(bool waves = false) {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), model, error))
        << error;
    for (jacket::Record& r : model.records) {
      if (!waves || r.group != "RDRESREF") continue;
      // Words: length, result case, 0, load case, type, complex flag, the
      // number of attribute triplets, then the triplets (code, id, value).
      ASSERT_EQ(r.words.size(), 7u);
      const float height = r.words[1] == 1.0f ? 10.0f : 5.0f;
      r.words[6] = 2.0f;
      r.words.insert(r.words.end(), {5.0f, 0.0f, 0.5235988f, 6.0f, 0.0f, height});
      r.words[0] = static_cast<float>(r.words.size());
    }
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error), 0) << error;
  }

  // COMMANDS on a new database T with the jacket transferred and the
  // print file T.LIS open.
  Outcome Run(const std::string& commands) {
    return RunCommands({kStart, commands, "\nEXIT\n"}, {.print = "T.LIS", .journal = true, .fresh = true});
  }

  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    const Outcome r = Run(c.commands);
    // What the run said after its start.
    const std::string said = r.out.substr(std::min(r.out.find("SET PRINT FILE"), r.out.size()));
    EXPECT_EQ(r.code, c.code) << said;
    for (const std::string& s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << said;
    for (const std::string& p : c.printed)
      EXPECT_NE(r.print.find("\n" + p + "\n"), std::string::npos) << p << "\n" << r.print;
    // A run carried out journals every command it was given (the journal
    // writes the values in its own form: the command words are checked);
    // a refused command is not journalled.
    std::vector<std::string> words;
    for (std::size_t at = 0; at <= c.commands.size();) {
      const std::size_t end = std::min(c.commands.find('\n', at), c.commands.size());
      words.push_back(Words(c.commands.substr(at, end - at)));
      at = end + 1;
    }
    if (c.code == 0) {
      for (const std::string& w : words) EXPECT_NE(r.body.find(w), std::string::npos) << w << "\n" << r.body;
    } else {
      EXPECT_EQ(r.body.find(words.back()), std::string::npos) << r.body;
    }
  }

  // The first three words of a command line.
  static std::string Words(const std::string& line) {
    std::size_t end = 0;
    for (int i = 0; i < 3 && end != std::string::npos; ++i) end = line.find(' ', end + (i > 0 ? 1 : 0));
    return line.substr(0, end);
  }

  static constexpr const char* kStart =
      "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
      "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
      "SET PRINT FILE LANDSCAPE ./ T\n";
};

TEST_F(ModellingRun, CreateMember) {
  WriteJacket();
  const Case cases[] = {
      {"a member over the leg 101: the leg is combined into it",
       "CREATE MEMBER SINGLE M9 'The leg at joint 5' 1 5\nPRINT MEMBER GEOMETRY-AND-MATERIAL M9",
       0,
       {"Number of members combined........... :      1"},
       {" M9       5.050E+01 1        S355     3.550E+08 LEG      PIPE 1.600E+00 4.000E-02",
        "                    5        S355     3.550E+08 LEG      PIPE 1.600E+00 4.000E-02"}},
      {"every pair of aligned members combined: the jacket has none",
       "CREATE MEMBER COMBINE-AUTOMATIC",
       0,
       {"Number of joints searched ........... :      8",
        "Number of joints with aligned members :      0"},
       {}},
      {"the name of a member that exists", "CREATE MEMBER SINGLE 101 'Again' 1 5", 2,
       {"* Member      101 already exist."}, {}},
      {"a joint that does not exist", "CREATE MEMBER SINGLE M9 'Into the sea' 1 99", 2,
       {"* Joint       99 does not exist."}, {}},
  };
  for (const Case& c : cases) Check(c);
}

// At the top joint 5 the leg 101 meets the braces 105 and 108.  The brace
// 105 made the chord: 108 is at right angles to it, and the leg, running
// from 5 down along (-5,-5,-50), has the cosine -100/(50.4975 x 20) =
// -0.099 with it, so that both are braces of 105.
TEST_F(ModellingRun, AssignChord) {
  WriteJacket();
  const Case cases[] = {
      {"the automatic chords of the transfer kept", "ASSIGN CHORD AUTO 5\nPRINT CHORD-AND-BRACE 5", 0,
       {},
       {" 5        101      CHORD 1.600E+00 4.00E-02 3.55E+08",
        "          105      BRACE 8.000E-01 2.00E-02 3.55E+08 101"}},
      {"a brace made the chord of the joint", "ASSIGN CHORD GLOBAL 5 105\nPRINT CHORD-AND-BRACE 5", 0,
       {"Member      105 is the............................. CHORD",
        "Member      101 assigned as a...................... BRACE",
        "Member      108 assigned as a...................... BRACE"},
       {" 5        105      CHORD 8.000E-01 2.00E-02 3.55E+08",
        "          101      BRACE 1.600E+00 4.00E-02 3.55E+08 105",
        "          108      BRACE 8.000E-01 2.00E-02 3.55E+08 105"}},
      {"one brace given its own chord",
       "ASSIGN CHORD GLOBAL 5 105\nASSIGN CHORD LOCAL 5 101 108\nPRINT CHORD-AND-BRACE 5", 0,
       {"Member      101 is assigned as a local............. CHORD",
        "Member      108 is assigned as its local........... BRACE"},
       {"          108      BRACE 8.000E-01 2.00E-02 3.55E+08 101"}},
      {"the None dialog has nothing to carry out", "ASSIGN CHORD NONE 5", 2,
       {"* This command does nothing in this version of the program."}, {}},
      {"a chord that does not meet the joint", "ASSIGN CHORD GLOBAL 5 106", 2,
       {"* Member is not connected to Joint        5"}, {}},
      {"a joint that does not exist", "ASSIGN CHORD AUTO 99", 2, {"* Joint       99 does not exist."}, {}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ModellingRun, ChangeHotspots) {
  WriteJacket();
  const Case cases[] = {
      // Of the 24 hot spots of the tube only the three picked stay in the
      // code checks, and the description is the one given.
      {"the code-check hot spots of a section",
       "CHANGE HOTSPOTS LEG 'Leg tube' CODE-CHECK ( 1 5 9 )\nPRINT MEMBER YIELD-CHECK-DATA 101\n"
       "PRINT SECTION GEOMETRY LEG",
       0,
       {},
       {" 101      5.050E+01 1            3 3.550E+08 PIPE     1.600E+00 4.000E-02",
        " LEG      PIPE (Leg tube)"}},
      {"a combination rule for a section that is not General",
       "CHANGE HOTSPOTS LEG 'Leg tube' SHEAR-COMBINATION ( 1 ) COMBINATION-RULE-3", 0,
       {"* Combination rule may only be specified for GENERAL sections.\n      The command is ignored."},
       {}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ModellingRun, AssignPositions) {
  WriteJacket();
  const Case cases[] = {
      // The rows are stored in the order of their values.
      {"code-check positions by relative distance",
       "ASSIGN POSITIONS 101 CODE-CHECK RELATIVE ( 'Bottom' 0 'Quarter' 0.25 'Top' 1 'Middle' 0.5 ) ;\n"
       "PRINT MEMBER YIELD-CHECK-DATA 101",
       0,
       {"Code check Positions assigned to Member      101 ."},
       {" 101      5.050E+01 1           24 3.550E+08 PIPE     1.600E+00 4.000E-02",
        "                    0.25        24 3.550E+08 PIPE     1.600E+00 4.000E-02",
        "                    0.50        24 3.550E+08 PIPE     1.600E+00 4.000E-02",
        "                    5           24 3.550E+08 PIPE     1.600E+00 4.000E-02"}},
      // The ends and the midpoint; no transitions, element ends or
      // interval points.
      {"code-check positions by the options",
       "ASSIGN POSITIONS 102 CODE-CHECK OPTIONS ON ON ON OFF OFF OFF 0.4 0.2\n"
       "PRINT MEMBER YIELD-CHECK-DATA 102",
       0,
       {"Code check Positions assigned to Member      102 ."},
       {" 102      5.050E+01 2           24 3.550E+08 PIPE     1.600E+00 4.000E-02",
        "                    0.50        24 3.550E+08 PIPE     1.600E+00 4.000E-02",
        "                    6           24 3.550E+08 PIPE     1.600E+00 4.000E-02"}},
      {"the default fatigue positions: chord and brace side at both ends",
       "ASSIGN POSITIONS 105 FATIGUE-CHECK DEFAULT\nPRINT MEMBER FATIGUE-CHECK-POSITIONS 105", 0,
       {"Fatigue check Positions assigned to Member      105 ."},
       {" 105      5        PIPE  CHORD-SIDE-0.0000", "          5        PIPE  BRACE-SIDE-0.0000",
        "          6        PIPE  BRACE-SIDE-1.0000", "          6        PIPE  CHORD-SIDE-1.0000"}},
      {"fatigue positions with their labels, sorted by value",
       "ASSIGN POSITIONS 106 FATIGUE-CHECK RELATIVE ( 'Top' 1 'Bottom' 0 'Middle' 0.5 ) ;\n"
       "PRINT MEMBER FATIGUE-CHECK-POSITIONS 106",
       0,
       {"Fatigue check Positions assigned to Member      106 ."},
       {" 106      6        PIPE  Bottom-0.0000", "          0.50     PIPE  Middle-0.5000",
        "          7        PIPE  Top-1.0000"}},
      {"a member that does not exist", "ASSIGN POSITIONS M99 CODE-CHECK DEFAULT", 2,
       {"Member      M99 does not exist."}, {}},
  };
  for (const Case& c : cases) Check(c);
}

// The SN curve, the safety factor and the part damage of the brace ends at
// joint 5, where 105 is made the chord: the braces 101 and 108.  The
// brace DEFAULT is the member selection that "Select Brace" leaves.
TEST_F(ModellingRun, FatigueDataAtJoints) {
  WriteJacket();
  const std::string chord =
      "SELECT JOINTS ONLY ALL ;\nASSIGN CHORD GLOBAL 5 105\n"
      "CREATE SN-CURVE USER-C1 USER 'Slope 3 through 100 MPa at 1E7 cycles' 3 100E6 7 DEFAULT-TAIL "
      "ALIGNED-WITH-SECOND\n";
  const Case cases[] = {
      {"an SN curve and a safety factor for every brace end",
       chord + "ASSIGN SN-CURVE JOINT 5 ALL USER-C1\nASSIGN FATIGUE-SAFETY-FACTOR JOINT 5 ALL 2.5\n"
               "PRINT MEMBER FATIGUE-CHECK-DATA 108",
       0,
       {"SN curve assigned to    2 Connections.", "Fatigue Safety Factor assigned to  2 Connections."},
       {" 108      8        PIPE  BOTH-SIDES  RYX-X              1.0  20.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          5        PIPE  BOTH-SIDES  USER-C1            2.5  50.0 GLOBAL                  "
        "                      Specif.   0.000E+00"}},
      {"an SN curve for the members picked in the selection",
       chord + "SELECT MEMBERS ONLY 101 ;\nASSIGN SN-CURVE JOINT 5 DEFAULT USER-C1\n"
               "PRINT MEMBER FATIGUE-CHECK-DATA 101",
       0,
       {"SN curve assigned to Joint        5."},
       {"          5        PIPE  BOTH-SIDES  USER-C1            1.0  20.0 GLOBAL                  "
        "                      Specif.   0.000E+00"}},
      {"a part damage for the members picked in the selection",
       chord + "SELECT MEMBERS ONLY 108 ;\n"
               "ASSIGN FATIGUE-PART-DAMAGE JOINT 5 DEFAULT 'Earlier service' LOCAL BOTH-SIDES UNIFORM 0.1\n"
               "PRINT MEMBER FATIGUE-CHECK-DATA 108",
       0,
       {"Fatigue Part Damage assigned to Joint        5."},
       {"          5        PIPE  BOTH-SIDES  RYX-X              1.0  20.0 GLOBAL                  "
        "                      Specif.   1.000E-01"}},
      {"an SN curve that does not exist", chord + "ASSIGN SN-CURVE JOINT 5 ALL NOSUCH", 2,
       {"* SN curve NOSUCH does not exist."}, {}},
      // The stub and can dialogs of the SCF menu ask nothing, do nothing
      // and say so: the first is refused and ends the run.
      {"the stub and can SCF dialogs",
       "ASSIGN SCF STUB/BRACE-CONNECTION\nASSIGN SCF CAN/CHORD-CONNECTION", 2,
       {"* This command does nothing in this version of the program.",
        "Command refused at line 4 of file session.jnl: ASSIGN SCF STUB/BRACE-CONNECTION"},
       {}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ModellingRun, DeleteRingStiffener) {
  WriteJacket();
  const Case cases[] = {
      {"the rings of every brace end at a joint",
       "DELETE RING-STIFFENER 7 ALL\nPRINT JOINT RING-STIFFENERS 7", 0,
       {"Ring stiffeners removed from 2 Braces."},
       {" 7        106      none     none     none     none",
        "          107      none     none     none     none"}},
      {"the rings of one brace end", "DELETE RING-STIFFENER 7 106", 0,
       {"Ring stiffeners removed from Joint        7."}, {}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ModellingRun, AssignWaveLoadFactor) {
  WriteJacket(true);
  const Case cases[] = {
      {"one factor for both wave heights", "ASSIGN WAVE-LOAD-FACTOR 30 SAME 1.2\nPRINT WAVE-LOAD-FACTORS", 0,
       {"Wave direction      30.00 updated"},
       {"     30.000  1.000E+01  1.200E+00", "             5.000E+00  1.200E+00"}},
      {"a factor for each wave height",
       "ASSIGN WAVE-LOAD-FACTOR 30 INDIVIDUAL 1.3 0.8\nPRINT WAVE-LOAD-FACTORS", 0,
       {"Wave direction      30.00 updated"},
       {"     30.000  1.000E+01  1.300E+00", "             5.000E+00  8.000E-01"}},
      {"a direction the waves do not come from", "ASSIGN WAVE-LOAD-FACTOR 45 SAME 1.2", 2,
       {"Input: 45 does not match alternative list"}, {}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ModellingRun, AssignWaveLoadFactorWithoutWaves) {
  WriteJacket();
  Check({"the jacket has no deterministic waves", "ASSIGN WAVE-LOAD-FACTOR 30 SAME 1.2", 2,
         {"** No deterministic wave directions exist"}, {}});
}

}  // namespace
