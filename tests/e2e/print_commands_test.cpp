// The print commands given with their values from a command file in line
// mode, on the sample jacket: each run opens the results file, transfers
// the superelement, selects its load set and sends the print to the file
// JACKET.LIS; then the print command and its values.  A print that is
// carried out ends with exit 0, its command in the journal as given and its
// table in the print file; a print that finds nothing to print for its
// values says why and ends with exit 2.
//
// The numbers come from the sample's description (examples/jacket.txt):
// legs from (-15, -15, -50) to (-10, -10, 0), so of length sqrt(2550) =
// 50.498 m, pipes 1.6 x 0.04 (area pi/4 (1.6^2 - 1.52^2) = 0.19604 m2);
// braces 0.8 x 0.02 (0.049009 m2); steel S355 of 7850 kg/m3.  Case 1 puts
// 4 MN down on each leg top; case 2 adds 0.15 MN in +x on each top.  A leg
// takes its top's vertical load along its axis, 4 MN x 50.498 / 50 =
// 4.0398 MN of compression, whose horizontal part, 0.4 MN in x and in y,
// the two braces at the top balance (0.4 MN of compression each).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace print_commands {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::Read;

// One print command (with what it needs first) and what it gives.
struct Case {
  std::string commands;               // after the common start
  int code;                           // exit status
  std::vector<std::string> screen;    // texts of the terminal output
  std::vector<std::string> printed;   // lines (or their starts) of the print file
  std::vector<std::string> absent{};  // lines the print file must not hold
  std::string journal{};              // the print as journalled, when not as given
};

// The last line of COMMANDS, with its line end.
std::string LastLine(const std::string& commands) {
  const std::size_t from = commands.rfind('\n', commands.size() - 2);
  return commands.substr(from == std::string::npos ? 0 : from + 1);
}

const char* kStart =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
    "SELECT LOAD-SET LOADS\n"
    "SELECT LOAD-CASE ONLY ALL ;\n";

class PrintCommands : public e2e::JacketProgramTest {
 protected:
  // The program in line mode on a new database with the common start,
  // the print destination PAGE and COMMANDS, then EXIT.
  Outcome Run(const std::string& commands, const std::string& page = "LANDSCAPE") {
    return RunCommands({kStart, "SET PRINT FILE ", page, " ./ JACKET\n", commands, "EXIT\n"},
                       {.print = "JACKET.LIS", .journal = true, .fresh = true});
  }

  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.commands);
      const Outcome r = Run(c.commands);
      EXPECT_EQ(r.code, c.code) << r.out;
      for (const std::string& s : c.screen) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
      for (const std::string& l : c.printed)
        EXPECT_NE(r.print.find("\n" + l), std::string::npos) << l << "\n" << r.print;
      for (const std::string& l : c.absent)
        EXPECT_EQ(r.print.find("\n" + l), std::string::npos) << l << "\n" << r.print;
      // A print carried out stands in the journal with its values.
      const std::string journalled = c.journal.empty() ? LastLine(c.commands) : c.journal;
      if (c.code == 0) {
        EXPECT_NE(r.body.find(journalled), std::string::npos) << r.body;
      }
    }
  }
};

TEST_F(PrintCommands, ModelDataPrintsTakeTheirNamesFromTheCommandLine) {
  Check({
      // The material's row holds the values of its MATERIAL line.
      {"PRINT MATERIAL PROPERTY S355\n", 0,
       {},
       {"                                    MATERIAL PROPERTY",
        " S355     LIN   3.550E+08  3.941E+08  2.100E+11  7.850E+03  0.300   1.200E-05"},
       {},
       "PRINT MATERIAL PROPERTY INCLUDE S355\n"},
      // Material take-off of every member: the four legs are 4 x 50.498 =
      // 201.99 m of 0.19604 m2, 7850 x 0.19604 x 201.99 = 3.108E+05 kg.
      {"SELECT MEMBERS ONLY ALL ;\nPRINT MATERIAL TAKE-OFF\n", 0,
       {},
       {"                                    Material Take-Off",
        " S355     7.850E+03      LEG  1.960E-01  2.020E+02  1.015E+03  9.645E+02  3.108E+05"}},
      // Member take-off of the leg 101: 50.498 m of 0.19604 m2 of steel,
      // 7850 x 0.19604 x 50.498 = 7.771E+04 kg.
      {"SELECT MEMBERS ONLY 101 ;\nPRINT MEMBER TAKE-OFF\n", 0,
       {},
       {"                                    Member mass",
        "                                S355      LEG  5.050E+01  7.771E+04",
        " Grand Total:                                                        5.050E+01  7.771E+04"}},
      // Joint take-off of the support joint 1: its leg, no can or stub.
      {"SELECT JOINTS ONLY 1 ;\nPRINT JOINT TAKE-OFF\n", 0,
       {},
       {"                                    Joint Mass",
        "        1      101 LEG          S355      LEG"}},
      // The section prints of the pipe LEG: its geometry as described, and
      // its hot spots on the circle of radius 0.8, the fourth at 45 degrees
      // (0.8 cos 45 = 0.5657).
      {"PRINT SECTION GEOMETRY LEG\n", 0,
       {},
       {"                                    Cross section geometry",
        " DY       Outer diameter of tube                                   1.600E+00",
        " T        Thickness of tube                                        4.000E-02"},
       {},
       "PRINT SECTION GEOMETRY INCLUDE LEG\n"},
      {"PRINT SECTION HOTSPOTS LEG\n", 0,
       {},
       {"                                    Cross section hot spot coordinates",
        "           1   8.000E-01  0.000E+00 On           On",
        "           4   5.657E-01  5.657E-01 On           On"},
       {},
       "PRINT SECTION HOTSPOTS INCLUDE LEG\n"},
  });
}

TEST_F(PrintCommands, ForceAndStressPrintsTakeTheirOptionsFromTheCommandLine) {
  Check({
      // Reactions at the support joint 1, brief, in local axes whose x
      // runs along (3, 4, 0)/5 and z along global Z, so y = z x x =
      // (-0.8, 0.6, 0).  The leg gives the support (0.4, 0.4, 4.0) MN in
      // case 1, and in case 2 the same less its share of the storm,
      // 0.15 MN: (0.25, 0.4, 4.0) MN, with the moment of that share about
      // the support, r x F = (5, 5, 50) x (0.15, 0, 0) MN = (0, 7.5, -0.75)
      // MNm.  In the local axes: case 1 PX = 0.6 x 0.4 + 0.8 x 0.4 = 0.56,
      // PY = -0.8 x 0.4 + 0.6 x 0.4 = -0.08; case 2 PX = 0.15 + 0.32 =
      // 0.47, PY = -0.2 + 0.24 = 0.04, MX = 0.8 x 7.5 = 6.0, MY = 0.6 x 7.5
      // = 4.5, MZ = -0.75.  The frame analysis of the sample, its braces
      // pinned to the leg tops shortening under the push of the legs,
      // gives these within one percent (PY -0.0796, PX 0.4712, MX 6.061).
      {"SELECT JOINTS ONLY 1 ;\nPRINT JOINT REACTION-FORCES CURRENT BRIEF LOCAL 0 0 0 3 4 0 0 0 1\n", 0,
       {"Note that node loads applied to fixed joints"},
       {"                                    Joint forces",
        " 1        1        101         5.600E+05 -7.964E+04  4.000E+06",
        " 1        2        101         4.712E+05  4.124E+04  4.000E+06  6.061E+06  4.437E+06 -7.599E+05"}},
      // Local axes through three points in line are refused.
      {"PRINT JOINT REACTION-FORCES CURRENT FULL LOCAL 0 0 0 1 1 1 2 2 2\n", 2,
       {"Local coordinate system not defined", "Print of forces terminated"},
       {}},
      // The member end forces at joint 1 for the load case named in the
      // command only: the leg's axial force -4.0398 MN.
      {"SELECT JOINTS ONLY 1 ;\nPRINT JOINT MEMBER-FORCES 1\n", 0,
       {},
       {" 1        1        101        -4.040E+06 "},
       {" 1        2        101"}},
      // Member forces of the selection: the brace 105 carries 0.4 MN.
      {"SELECT MEMBERS ONLY 105 ;\nPRINT FORCE\n", 0,
       {},
       {"                                    Member forces", " 105      1        5"},
       {" 101"}},
      // The leg's axial stress, 4.0398 MN / 0.19604 m2 = 20.61 MPa of
      // compression, alone at its top (position 5), where no moment is;
      // full format with the components, brief with the equivalent stress
      // alone.
      {"SELECT MEMBERS ONLY 101 ;\nPRINT STRESS FULL NORMAL-STRESS\n", 0,
       {},
       {"                                    Member stresses",
        " 101      1        5         1       SigNor = -2.061E+07   SigXX = -2.061E+07"}},
      {"SELECT MEMBERS ONLY 101 ;\nPRINT STRESS BRIEF EQUIVALENT-STRESS\n", 0,
       {},
       {" 101      1        5         1       SigEqu =  2.061E+07\n"}},
  });
}

// The I-section stress print marks a row "**" when a stress reaches its
// threshold: the brace 105, given a symmetric I of 0.5 x 0.3 with flanges
// of 0.03 and a web of 0.02 (area 2 x 0.3 x 0.03 + 0.44 x 0.02 = 0.0268
// m2), carries 0.4 MN / 0.0268 m2 = 14.9 MPa (0.3997 MN in the frame
// analysis): marked with a normal stress threshold of 14, not with 16.
TEST_F(PrintCommands, StressCheckMarksTheThresholdsOfTheCommandLine) {
  const std::string section =
      "SELECT LOAD-CASE ONLY 1 ;\nSELECT MEMBERS ONLY 105 ;\n"
      "CREATE SECTION HEB500 'Symmetric I' SYMMETRIC-I 0.5 0.3 0.03 0.02 0.0\n"
      "ASSIGN SECTION HEB500 105\n";
  const std::string row =
      " 105      1        5        BT       -3.997E+05  0.000E+00  0.000E+00  -14.9    0.0    0.0    0.0  "
      "-14.9  -14.9   14.9   14.9";
  Check({
      {section + "PRINT STRESS-CHECK 1000 1000 14\n", 0, {}, {row + " **\n"}},
      {section + "PRINT STRESS-CHECK 1000 1000 16\n", 0, {}, {row + "\n"}, {row + " **"}},
  });
}

// The sample holds element forces, the joints' displacements and the
// supports' reactions of its static cases, and no velocities,
// accelerations or mode shapes.  The deflection prints give the points
// and the form asked for (none at the fixed foot of leg 101), the
// reactions of support 1 the leg's push (0.4, 0.4, 4.0) MN; the others
// say what is missing.
TEST_F(PrintCommands, MotionAndModePrintsReadTheirSelectionsFromTheCommandLine) {
  Check({
      // Five even points on each member: 0, 0.25 ... 1 of its length.
      {"SELECT MEMBERS ONLY 101 ;\nPRINT DEFLECTION EVEN-DISTRIBUTED 5 LOCAL RELATIVE\n", 0,
       {},
       {"                                    Member deflection",
        " 101      1        1          L Rel  0.000E+00  0.000E+00  0.000E+00\n",
        "                   0.25       L Rel", "                   0.75       L Rel",
        "                   5          L Rel"}},
      {"SELECT MEMBERS ONLY 101 ;\nPRINT DEFLECTION CODE-CHECK-POSITIONS GLOBAL TOTAL\n", 0,
       {},
       {" 101      1        1          G Tot  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "                   0.50       G Tot"},
       {"                   0.25"}},
      {"PRINT DEFLECTION EVEN-DISTRIBUTED 1 GLOBAL TOTAL\n", 2,
       {"Number of Points: 1 is too small. It must be >= 2.0 and <= 300.0."},
       {}},
      {"PRINT DISPLACEMENT ALL\n", 0,
       {},
       {"                                    DISPLACEMENT",
        " Joint    Loadcase D      X            Y            Z"}},
      {"PRINT DISPLACEMENT 99\n", 2, {"Joint       99 does not exist."}, {}},
      {"PRINT SUPPORT-REACTIONS 1\n", 0,
       {},
       {"                                    SUPPORT REACTIONS",
        " Loadsum  1           3.99738E+05  3.99738E+05  4.00000E+06"}},
      {"PRINT VELOCITY 5\n", 2, {"Node without Velocities:       5"}, {"                                    VELOCITY"}},
      {"PRINT ACCELERATION 5\n", 2, {"Node without Accelerations:       5"},
       {"                                    ACCELERATION"}},
      {"PRINT MODE-SHAPE M1\n", 2, {"Mode Shape       M1 does not exist.", "No mode shapes selected."}, {}},
      {"PRINT MODAL-MASS CURRENT\n", 2,
       {"A Selection of Mode Shapes is not defined.", "No mode shapes selected."},
       {}},
  });
}

// The damage-to-file settings: given once, they are what the dialog
// proposes the next time (";" takes every proposal), and "Off" keeps them.
TEST_F(PrintCommands, DamageToFileSettingsAreKeptAndProposed) {
  const Outcome r = Run(
      "DEFINE FATIGUE-DAMAGE-TO-FILE ON ./ F1 QIN-DIRECT-ACCESS\n"
      "DEFINE FATIGUE-DAMAGE-TO-FILE ;\n"
      "DEFINE FATIGUE-DAMAGE-TO-FILE OFF\n"
      "DEFINE FATIGUE-DAMAGE-TO-FILE ;\n"
      "DEFINE FATIGUE-DAMAGE-TO-FILE ON ;\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.body.find("DEFINE FATIGUE-DAMAGE-TO-FILE ON ./ F1 QIN-DIRECT-ACCESS\n"
                           "DEFINE FATIGUE-DAMAGE-TO-FILE ON ./ F1 QIN-DIRECT-ACCESS\n"
                           "DEFINE FATIGUE-DAMAGE-TO-FILE OFF\n"
                           "DEFINE FATIGUE-DAMAGE-TO-FILE OFF\n"
                           "DEFINE FATIGUE-DAMAGE-TO-FILE ON ./ F1 QIN-DIRECT-ACCESS\n"),
            std::string::npos)
      << r.body;
}

// The joint forces of every joint in both load cases run over several
// pages; every page of the table carries its column headings, also one
// that a separator or blank line begins, on either page length.
TEST_F(PrintCommands, EveryPageOfTheJointForcesCarriesTheHeadings) {
  // The column headings of both page layouts (landscape adds the joint
  // and load-case columns in front).
  const std::string heading = "Member   D     PX         PY         PZ";
  for (const char* page : {"LANDSCAPE", "PORTRAIT"}) {
    SCOPED_TRACE(page);
    const Outcome r =
        Run("SELECT JOINTS ONLY ALL ;\nPRINT JOINT REACTION-FORCES CURRENT FULL GLOBAL\n", page);
    EXPECT_EQ(r.code, 0) << r.out;
    // The pages, each from its page heading line.
    const std::string pageHeading = "PROGRAM: QUELM";
    std::vector<std::string> pages;
    for (std::size_t at = r.print.find(pageHeading); at != std::string::npos;) {
      const std::size_t next = r.print.find(pageHeading, at + 1);
      pages.push_back(r.print.substr(at, next == std::string::npos ? std::string::npos : next - at));
      at = next;
    }
    int tablePages = 0;
    for (const std::string& p : pages) {
      if (p.find("Joint forces") == std::string::npos) continue;
      ++tablePages;
      EXPECT_NE(p.find(heading), std::string::npos) << p;
    }
    EXPECT_GE(tablePages, 3) << r.print;
    // The print ran to its end: the totals of both load cases.
    const std::string total = "Total sum of unbalanced forces and resulting moments in selected joints";
    const std::size_t first = r.print.find(total);
    ASSERT_NE(first, std::string::npos) << r.print;
    EXPECT_NE(r.print.find(total, first + 1), std::string::npos) << r.print;
  }
}

}  // namespace print_commands
