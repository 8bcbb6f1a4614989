// The menu's commands that no other run from a command file gives, each
// given with its values from a command file in line mode on the sample
// jacket: every run opens the results file, transfers the superelement,
// selects its load set and all its load cases and sends prints to the file
// JACKET.LIS; then what the command needs first and the command itself.  A
// command that is carried out ends with exit 0, stands in the journal as
// given and leaves what it did on the screen or in the print file (read
// back through a print where the command itself prints nothing).
//
// The numbers come from the sample's description (examples/jacket.txt):
// legs of tube 1.6 x 0.04 from the bottom joints 1 to 4 to the top joints 5
// to 8, braces 0.8 x 0.02 from each top joint to its neighbours, steel S355
// of yield 355 MPa.  Leg 101 is the chord at joint 5, braces 105 and 108
// meet it there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace command_table {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::Read;
using e2e::Unwrapped;

// A command (after what it needs) and what it gives.
struct Case {
  std::string needs;                  // commands given before it
  std::string command;                // the command line, as journalled
  std::vector<std::string> screen;    // texts of the terminal output
  std::string then{};                 // commands after it that show what it did
  std::vector<std::string> printed{};  // lines (or their starts) of the print file
  std::vector<std::string> absent{};   // lines the print file must not hold
};

const char* kStart =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
    "SELECT LOAD-SET LOADS\n"
    "SELECT LOAD-CASE ONLY ALL ;\n"
    "SET PRINT FILE LANDSCAPE ./ JACKET\n";

// A material and a thick tube of its own for the modelling commands.
const std::string kS420 = "CREATE MATERIAL S420 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 4.2E8 0\n";
const std::string kTube = "CREATE SECTION P1800X50 'Leg tube 1800 x 50' PIPE 1.8 0.05\n";
const std::string kCan = "CREATE SECTION C1800X80 'Can tube 1800 x 80' PIPE 1.8 0.08\n";

// A command line as the journal holds it: without the closing ";" of a
// selection.
std::string AsJournalled(std::string command) {
  if (command.size() > 2 && command.compare(command.size() - 2, 2, " ;") == 0) command.resize(command.size() - 2);
  return command + "\n";
}

class CommandTable : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const std::string cmd = std::string("'") + MAKE_JACKET_EXE + "' '" +
                            (source_ / "examples/jacket.txt").string() + "' '" +
                            (dir_ / "JACKET").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }

  // The program in line mode on a new database with the common start and
  // COMMANDS, then EXIT.
  Outcome Run(const std::string& commands) {
    return RunCommands({kStart, commands, "EXIT\n"}, {.print = "JACKET.LIS", .journal = true, .fresh = true});
  }

  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command);
      const Outcome s = Run(c.needs + c.command + "\n" + c.then);
      EXPECT_EQ(s.code, 0) << s.out;
      EXPECT_NE(Unwrapped(s.body).find(AsJournalled(c.command)), std::string::npos) << s.body;
      // What the command said, looked for after the command's own echo.
      const std::size_t echo = s.out.find(c.command + "\n");
      ASSERT_NE(echo, std::string::npos) << s.out;
      for (const std::string& t : c.screen)
        EXPECT_NE(s.out.find(t, echo), std::string::npos) << t << "\n" << s.out;
      for (const std::string& l : c.printed)
        EXPECT_NE(s.print.find("\n" + l), std::string::npos) << l << "\n" << s.print;
      for (const std::string& l : c.absent)
        EXPECT_EQ(s.print.find("\n" + l), std::string::npos) << l << "\n" << s.print;
    }
  }
};

TEST_F(CommandTable, MaterialAndSectionChangesAndDeletions) {
  Check({
      // The yield strength of S420 raised to 460 MPa.
      {kS420, "CHANGE MATERIAL S420 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 4.6E8 0",
       {"Material     S420 properties changed"},
       "PRINT MATERIAL PROPERTY S420\n",
       {" S420     LIN   4.600E+08"}},
      {kS420, "DELETE MATERIAL S420", {"Material     S420 Deleted."},
       "PRINT MATERIAL PROPERTY *\n",
       {" S355     LIN   3.550E+08"},
       {" S420 "}},
      // The wall of the tube thickened from 50 to 60 mm, with its new
      // description.
      {kTube, "CHANGE SECTION P1800X50 'Leg tube 1800 x 60' PIPE 1.8 0.06", {},
       "PRINT SECTION GEOMETRY P1800X50\n",
       {" P1800X50 PIPE (Leg tube 1800 x 60)",
        " T        Thickness of tube                                        6.000E-02"}},
      // Typed properties take effect for general beams only: a tube takes
      // the new description, and its properties stay those of its
      // geometry, area pi/4 (1.8^2 - 1.7^2) = 0.27489 m2.
      {kTube,
       "CHANGE SECTION-PROPERTY P1800X50 'Changed tube' 0.5 1.5 2.5 3.5 0.0 0.1 0.2 0.3 0.4 0.45"
       " 0 0 0.6 0.7",
       {},
       "PRINT SECTION PROPERTY P1800X50\n",
       {" P1800X50 PIPE (Changed tube)",
        " AREA     Cross section area                                       2.749E-01"}},
      {kTube, "DELETE SECTION P1800X50", {"Section P1800X50 deleted."},
       "PRINT SECTION GEOMETRY *\n",
       {" BRACE    PIPE"},
       {" P1800X50 "}},
  });
}

TEST_F(CommandTable, CansAndStubsAtTheJoints) {
  // The chord at joint 5 and its two braces, as transferred.
  const std::string braces =
      "          105      BRACE 8.000E-01 2.00E-02 3.55E+08 101\n"
      "          108      BRACE 8.000E-01 2.00E-02 3.55E+08 101";
  Check({
      // Stubs of 1.5 m on both braces at joint 5: their ends take the
      // stub's tube and steel.
      {kCan + kS420, "ASSIGN STUB JOINT 5 C1800X80 S420 MANUAL 1.5",
       {"Stub Properties assigned to    2 Braces."},
       "PRINT CHORD-AND-BRACE 5\n",
       {"          105      BRACE 1.800E+00 8.00E-02 4.20E+08 101      C1800X80 1.500E+00",
        "          108      BRACE 1.800E+00 8.00E-02 4.20E+08 101      C1800X80 1.500E+00"}},
      {kCan + kS420 + "ASSIGN STUB JOINT 5 C1800X80 S420 MANUAL 1.5\n", "ASSIGN STUB NONE 5 ALL",
       {"Stub Properties removed from    2 Braces."},
       "PRINT CHORD-AND-BRACE 5\n",
       {braces},
       {"          105      BRACE 1.800E+00"}},
      // A can of 2 m on the chord 101 at joint 5.
      {kCan + kS420, "ASSIGN CAN CHORD 5 101 C1800X80 S420 MANUAL 2.0",
       {"Can Properties assigned to Chord Member      101."},
       "PRINT CHORD-AND-BRACE 5\n",
       {" 5        101      CHORD 1.800E+00 8.00E-02 4.20E+08          C1800X80 2.000E+00"}},
      {kCan + kS420 + "ASSIGN CAN CHORD 5 101 C1800X80 S420 MANUAL 2.0\n", "ASSIGN CAN NONE 5 101",
       {"Can Properties removed from Joint        5."},
       "PRINT CHORD-AND-BRACE 5\n",
       {" 5        101      CHORD 1.600E+00 4.00E-02 3.55E+08\n" + braces}},
  });
}

// Buckling lengths of 12 and 14 m with factors 0.8 and 0.9 on the leg 103,
// a tube of 1.6 x 0.04 of radius of gyration sqrt(1.6^2 + 1.52^2) / 4 =
// 0.55172 m: slenderness 0.8 x 12 / 0.55172 = 17.400 and 0.9 x 14 /
// 0.55172 = 22.837.
TEST_F(CommandTable, StabilityPropertiesOfAMember) {
  Check({
      {"",
       "ASSIGN STABILITY 103 MANUAL 12 14 0.8 0.9 AUTO LENGTH-BETWEEN-JOINTS LENGTH-BETWEEN-JOINTS"
       " NONE NONE API-A NONE NONE NONE",
       {"Stability Properties assigned to Member."},
       "PRINT MEMBER STABILITY-CHECK-DATA 103\n",
       {" Effective length factor ................ Ky    :  0.800",
        "                                          Kz    :  0.900",
        " Moment amplification reduction factor ..       :  API-A",
        " Buckling length ........................ Ly    :  1.200E+01",
        "                                          Lz    :  1.400E+01",
        "                                          Sly   :  17.400",
        "                                          Slz   :  22.837"}},
  });
}

// Joints are merged into a master along its chord, within the chord's
// diameter times the merge fraction: joint 1, the far end of the leg 101
// from joint 5, lies 50.5 m away and is left as it is.
TEST_F(CommandTable, JointsMergedIntoAMaster) {
  Check({
      {"", "CREATE JOINT EXTENSION-SELECT J9 'Extension' 5 1 5",
       {"* Skipping joint        1. Max distance from master exceeded.", "No joints merged."},
       "PRINT JOINT COORDINATES ALL\n",
       {" 1        -1.500E+01 -1.500E+01 -5.000E+01", " 5        -1.000E+01 -1.000E+01  0.000E+00"},
       {" J9 "}},
  });
}

TEST_F(CommandTable, DefinitionsAndSelections) {
  Check({
      {"", "DEFINE FATIGUE-CONSTANTS TARGET-FATIGUE-LIFE 25", {},
       "PRINT FATIGUE-CHECK-TYPE\n",
       {" Target Fatigue Life ................ : 25.00"}},
      {"", "DEFINE FATIGUE-CONSTANTS GLOBAL-FATIGUE-PART-DAMAGE 0.2", {},
       "PRINT FATIGUE-CHECK-TYPE\n",
       {" Global Fatigue Part Damage ......... : 0.20000"}},
      {"", "SELECT FATIGUE-CHECK-TYPE STOCHASTIC", {},
       "PRINT FATIGUE-CHECK-TYPE\n",
       {" Current Fatigue Check Type is ...... : STOCHASTIC"}},
      {"", "SELECT FATIGUE-CHECK-TYPE DETERMINISTIC", {},
       "PRINT FATIGUE-CHECK-TYPE\n",
       {" Current Fatigue Check Type is ...... : DETERMINISTIC"}},
      {"", "SELECT FATIGUE-CHECK-TYPE TIME-HISTORY", {},
       "PRINT FATIGUE-CHECK-TYPE\n",
       {" Current Fatigue Check Type is ...... : TIME HISTORY"}},
      {"SELECT FATIGUE-CHECK-TYPE STOCHASTIC\n", "SELECT FATIGUE-CHECK-TYPE NONE", {},
       "PRINT FATIGUE-CHECK-TYPE\n",
       {" Current Fatigue Check Type is ...... : NONE"}},
      {"", "DEFINE HOTSPOTS ON", {},
       "PRINT ACTIVE-SETTINGS\n",
       {" Define hotspots in extreme fibre........... : ON"}},
      // One factor changed, its neighbours kept.
      {"", "DEFINE LRFD-RESISTANCE-FACTORS PIPE-TENSION 0.9", {},
       "PRINT LRFD-RESISTANCE-FACTORS\n",
       {" Pipe section, tension......... : 0.900", " Pipe section, compression..... : 0.850"}},
      {"", "DEFINE MEMBER-CHECK-PARAMETERS REFERENCE-YOUNGS-MODULUS-KSI 29000", {},
       "PRINT ACTIVE-SETTINGS\n",
       {" Reference Youngs Modulus, ksi.............. : 29000.0"}},
      {"", "SELECT CODE-OF-PRACTICE NPD-NS3472", {},
       "PRINT CODE-OF-PRACTICE\n",
       {" Current Code of Practice is ........ : NPD-NS3472"}},
      {"", "SELECT SET MEMBERS ONLY ALL ;",
       {"Number of Members / Piles in     ONLY selection....:      8"}},
      {"", "SELECT SET JOINTS ONLY ALL ;",
       {"Number of Joints in     ONLY selection so far......:      8"}},
      // The set entries of the Select menu name the set on the command line,
      // and a selection of the set then takes what it holds.
      {"", "SELECT MEMBER-SET LEGS ONLY GROUP 101 104 1 ;",
       {"Number of Members / Piles in     LEGS selection....:      4",
        "Number of Members / Piles in  DEFAULT selection....:      4"},
       "SELECT MEMBERS ONLY SET LEGS ;\n"},
      {"", "SELECT JOINT-SET TOPS ONLY GROUP 5 8 1 ;",
       {"Number of Joints in     TOPS selection so far......:      4",
        "Number of Joints in  DEFAULT selection so far......:      4"},
       "SELECT JOINTS ONLY SET TOPS ;\n"},
  });
}

// The switches of the checks and of their presentation that no listing
// shows, given one after the other in one command file: each is taken
// (the run ends with exit 0, so none was refused) and journalled as given.
TEST_F(CommandTable, SwitchesOfTheChecksAndTheirPresentation) {
  const std::vector<std::string> switches = {
      "DEFINE ECCENTRICITY ON",
      "DEFINE SECTION-OVERRULE ON",
      "DEFINE POSITION-BOTH-SIDES ON",
      "DEFINE GEOMETRY-VALIDITY-RANGE ON",
      "DEFINE BEAM-SPLIT STRUCTURE ALL-JOINTS",
      "DEFINE CONE-PARAMETERS 0.004",
      "DEFINE LRFD-CODE-CHECK YIELD-CHECK-COMPRESSIVE-STRENGTH YIELD",
      "DEFINE PARAMETRIC-SCF LIMITATION-METHOD-SCF MAXIMUM",
      "DEFINE FATIGUE-PARAMETERS OPTIONAL",
      "DEFINE FATIGUE-SAFETY-FACTOR ON",
      "DEFINE FATIGUE-DUMP DUMP-FILE-NAME 'MYDUMP'",
      "DEFINE JOINT-TYPE-VALIDATE ON",
      "DEFINE READ-CONCEPTS ON",
      "DEFINE READ-NAMED-SETS JOINTS-ONLY",
      "DEFINE BUCKLING-LENGTH-DUMP ON",
      "DEFINE MEMBER-CODE-CHECK-DUMP ON",
      "DEFINE LOAD LOAD-CASE-NAME",
      "DEFINE PRESENTATION PRINT SIMPLIFIED ON",
      "DEFINE PRESENTATION STRESS PHASE-ANGLE MAX",
      "DEFINE PRESENTATION RESULT PRINT-MEMBER-RESULT SELECTED",
      "DEFINE PRESENTATION FORCE SUMMARY EACH-LOAD-CASE",
      "DEFINE PRESENTATION SUPPORT-REACTION SUMMARY ON",
      "DEFINE PRESENTATION DISPLAY TENSION-LABEL OFF",
      "SELECT EARTHQUAKE-CHECK-TYPE SRSS DISPLACEMENT",
  };
  std::string commands;
  for (const std::string& c : switches) commands += c + "\n";
  const Outcome s = Run(commands);
  EXPECT_EQ(s.code, 0) << s.out;
  for (const std::string& c : switches)
    EXPECT_NE(Unwrapped(s.body).find(AsJournalled(c)), std::string::npos) << c << "\n" << s.body;
}

// Each combination rule with each kind of output, one after the other in
// one command file, each shown by the print of the earthquake check that
// follows it.
TEST_F(CommandTable, EveryEarthquakeCheckTypeIsSelected) {
  std::string commands;
  std::vector<std::string> printed;
  for (const char* rule : {"CQC", "APIC", "SRSS", "ABS", "NRL"})
    for (const char* output : {"FORCE", "DISPLACEMENT", "VELOCITY", "ACCELERATION"}) {
      commands += std::string("SELECT EARTHQUAKE-CHECK-TYPE ") + rule + " " + output + "\nPRINT EARTHQUAKE-CHECK-TYPE\n";
      printed.push_back(std::string("Current Modal Combination Rule is .... : ") + rule + "\n");
      printed.push_back(std::string("Type of Output generated is .......... : ") + output + "\n");
    }
  const Outcome s = Run(commands);
  EXPECT_EQ(s.code, 0) << s.out;
  e2e::ExpectInOrder(s.print, printed);
  e2e::ExpectInOrder(Unwrapped(s.body), {"SELECT EARTHQUAKE-CHECK-TYPE CQC FORCE\n",
                                         "SELECT EARTHQUAKE-CHECK-TYPE NRL ACCELERATION\n"});
}

TEST_F(CommandTable, RunsTheirPrintsAndDeletion) {
  const std::string members = "SELECT MEMBERS ONLY ALL ;\n";
  const std::string yield = members + "RUN YIELD-CHECK YIELD1 'WSD yield check'\n";
  Check({
      {members, "RUN STABILITY-CHECK STAB1 'WSD stability check'",
       {"The Type of Check you Selected is...........: STABILITY",
        "The number of members to be checked is......:      8",
        "All members that have been checked have passed the Code check"},
       "PRINT RUN\n",
       {" Run Name : STAB1", " Run Type : API-AISC-WSD      STABILITY"}},
      {members + "DEFINE HYDROSTATIC-DATA WATER-DEPTH 50\nDEFINE HYDROSTATIC-DATA WATER-PLANE Z-AXIS 0 UP\n",
       "RUN HYDROSTATIC-CHECK HYD1 'WSD hydrostatic check'",
       {"The Type of Check you Selected is...........: HYDROSTATIC",
        "The number of members to be checked is......:      8"},
       "PRINT RUN\n",
       {" Run Name : HYD1", " Run Type : API-AISC-WSD      HYDROSTATIC"}},
      // The sample has no cone: none is checked, and the run stands.
      {members, "RUN CONE-CHECK CONE1 'WSD cone check'",
       {"The Type of Check you Selected is...........: CONE",
        "Number of cylinder/cone transitions checked :      0"},
       "PRINT RUN\n",
       {" Run Name : CONE1"}},
      // The only run deleted: the list of runs is empty.
      {yield, "DELETE CODE-CHECK-RESULTS YIELD1", {"* No Runs exist."},
       "PRINT RUN\n",
       {},
       {" Run Name : YIELD1"}},
      {yield, "PRINT RUN", {},
       "",
       {" Run Name : YIELD1", " Run Text : WSD yield check",
        " Number of members checked ....................... : 8"}},
  });
}

TEST_F(CommandTable, ListingsOfTheSession) {
  Check({
      {"", "PRINT LOAD-SET", {}, "",
       {" Your Current Loadset is ........ : LOADS", " Loadset Name : LOADS",
        " Loadset Text : The sample jacket"}},
      {"", "PRINT DATABASE-HISTORY", {}, "",
       {" Program    : KOLVANTER", " Database   : ./T.MOD"}},
      {"", "PRINT LRFD-RESISTANCE-FACTORS", {}, "",
       {" Pipe section, tension......... : 0.950", " Punch Weld.................... : 0.540"}},
      // The sample's members meet their joints at their ends: no offsets.
      {"", "PRINT MEMBER ECCENTRICITY-DATA 101", {}, "",
       {" 101             1  0.000E+00  0.000E+00  0.000E+00        5  0.000E+00  0.000E+00  0.000E+00"}},
  });
}

}  // namespace command_table
