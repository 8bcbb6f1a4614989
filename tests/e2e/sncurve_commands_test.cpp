// The SN-curve, earthquake-function and rainflow commands of the
// environment and fatigue library given with their values from a command
// file in line mode, on the sample jacket transferred into a new database:
// each is carried out, prints what it made, and is journalled.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

using e2e::ExpectInOrder;
using e2e::Outcome;
using e2e::Read;
namespace fs = std::filesystem;

class LibraryCommands : public e2e::JacketProgramTest {
 protected:
  // A new database T, the jacket opened and transferred, then COMMANDS from
  // the command file; the keyboard gives TYPED once the file is read.
  Outcome Run(const std::string& commands, const std::string& typed = "") {
    std::ofstream(dir_ / "session.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                           "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                                        << commands;
    std::ofstream(dir_ / "typed.txt") << typed;
    return RunCommandFile({.input = "typed.txt", .fresh = true});
  }
};

// What no command of these tables may say: a refused input, a callback
// refused by its handler, a dialog field of another kind in the store.
void ExpectNoRefusal(const std::string& out) {
  for (const char* bad : {"does not match alternative list", "Cannot match", "Cannot understand",
                          "is illegal", "contains TVC data", "contains TXT data", "Error from"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

const std::string kUserC1 =
    "CREATE SN-CURVE USER-C1 USER 'Slope 3 through 100 MPa at 1E7 cycles' 3 100E6 7 "
    "DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
const std::string kSpectrum =
    "CREATE EARTHQUAKE-SPECTRUM EQS1 'Design spectrum' ACCELERATION ( 2.0 0.5 1.0 0.3 ) ;\n";
const std::string kDamping =
    "CREATE EARTHQUAKE-DAMPING-FUNCTION EQD1 'Five percent' CONSTANT 0.05\n"
    "CREATE EARTHQUAKE-DAMPING-FUNCTION EQD2 'By frequency' FREQUENCY-DEPENDENT "
    "( 3.0 0.04 1.0 0.02 ) ;\n";

TEST_F(LibraryCommands, EachCommandIsCarriedOutWithItsValues) {
  struct Case {
    const char* what;
    std::string commands;
    std::vector<std::string> printed;  // in this order
    std::vector<std::string> journal;  // the commands carried out
  };
  const Case cases[] = {
      // Ryxmark X: m 4.1 through S = 3.4E7 at log N = 8.30103, so
      // log A = 4.1 log(3.4E7) + 8.30103 = 4.1 x 7.53148 + 8.30103 = 39.180,
      // and log K = log A + 2 x 0.4 = 39.980; a horizontal tail after it.
      {"a built-in curve",
       "PRINT SN-CURVE RYX-X\n",
       {"RYX-X            Ryxmark X-curve",
        "First      4.100  0.340E+08   8.301  39.180  39.980  0.4000",
        "Second     Horisontal tail", "Thickness correction: None"},
       {"PRINT SN-CURVE INCLUDE RYX-X"}},
      // m 3 through 1E8 at 1E7: log A = 3 x 8 + 7 = 31; the default tail
      // has m = 2 x 3 - 1 = 5 and log A = 31 + (5 - 3) x 8 = 47.
      {"a user curve and the sorted print of a library group",
       kUserC1 + "PRINT SN-CURVE ( RYX-X USER-C1 )\nPRINT SN-CURVE-SORTED RYX OLDER RYX-X\n",
       {"SN-curve USER-C1 created", "RYX-X            Ryxmark X-curve", "USER-C1          Slope 3",
        "First      3.000  0.100E+09   7.000  31.000  31.000  None",
        "Second     5.000                     47.000", "RYX-X            Ryxmark X-curve"},
       {"CREATE SN-CURVE USER-C1", "PRINT SN-CURVE", "PRINT SN-CURVE-SORTED RYX OLDER"}},
      // An arbitrary second branch of m 5 to log N 8, then a horizontal
      // tail: S1 = 10^(8 - (8 - 7) / 5) = 10^7.8 = 0.631E+08.
      {"a change to an arbitrary tail",
       kUserC1 + "CHANGE SN-CURVE USER-C1 USER 'Changed' 3 100E6 7 ARBITRARY-TAIL 5 "
                 "HORISONTAL-TAIL 8\nPRINT SN-CURVE USER-C1\n",
       {"SN-curve USER-C1 modified", "USER-C1          Changed",
        "First      3.000  0.100E+09   7.000  31.000  31.000  None",
        "Second     5.000  0.631E+08   8.000  47.000", "Third      Horisontal tail"},
       {"CHANGE SN-CURVE USER-C1 USER 'Changed'"}},
      // log K0 12.5 with a deviation of 0.2: log A0 = 12.5 - 0.4 = 12.1,
      // S0 = 10^((12.1 - 7) / 3) = 10^1.7 = 50.1, the tail's log A =
      // 12.1 + 2 x 1.7 = 15.5; the curve keeps its description.  A LogA
      // curve of log A 13 at log N 7 and m 3 goes through S0 = 10^2.
      {"a change to a stochastic curve and to a LogA curve",
       kUserC1 + "CHANGE SN-CURVE USER-C1 STOCHASTIC 3 12.5 0.2 7 DEFAULT-TAIL\n"
                 "PRINT SN-CURVE USER-C1\n"
                 "CHANGE SN-CURVE USER-C1 LOGA 'Log A curve' 3 13 7 HORISONTAL-TAIL\n"
                 "PRINT SN-CURVE-SORTED USER USER-C1\n",
       {"USER-C1          Slope 3", "First      3.000  0.501E+02   7.000  12.100  12.500  0.2000",
        "Second     5.000                     15.500", "USER-C1          Log A curve",
        "First      3.000  0.100E+03   7.000  13.000  13.000  None", "Second     Horisontal tail"},
       {"CHANGE SN-CURVE USER-C1 STOCHASTIC", "CHANGE SN-CURVE USER-C1 LOGA",
        "PRINT SN-CURVE-SORTED USER"}},
      // Three segments: m0 3 through 80 MPa at log N 6.5, m1 4.5 to log N
      // 8.2, then m2 6.  log10 8E7 = 7.90309, so log A0 = 3 x 7.90309 +
      // 6.5 = 30.209, log A1 = 30.20927 + (4.5 - 3) x 7.90309 = 42.064,
      // log10 S1 = 7.90309 - (8.2 - 6.5) / 4.5 = 7.52531, S1 = 0.335E+08,
      // log A2 = 42.06390 + (6 - 4.5) x 7.52531 = 53.352.  The same first
      // two segments with a horizontal tail at log N 8.2 end at S1.
      {"user curves of three segments",
       "CREATE SN-CURVE USER-3S USER 'Three segments' 3 80E6 6.5 ARBITRARY-TAIL 4.5 "
       "ARBITRARY-TAIL 8.2 6\n"
       "CREATE SN-CURVE USER-HT USER 'Horizontal third' 3 80E6 6.5 ARBITRARY-TAIL 4.5 "
       "HORISONTAL-TAIL 8.2\n"
       "PRINT SN-CURVE ( USER-3S USER-HT )\n",
       {"SN-curve USER-3S created", "SN-curve USER-HT created", "USER-3S          Three segments",
        "First      3.000  0.800E+08   6.500  30.209  30.209  None",
        "Second     4.500  0.335E+08   8.200  42.064", "Third      6.000                     53.352",
        "USER-HT          Horizontal third", "First      3.000  0.800E+08   6.500  30.209  30.209  None",
        "Second     4.500  0.335E+08   8.200  42.064", "Third      Horisontal tail"},
       {"CREATE SN-CURVE USER-3S USER 'Three segments' 3 80E6 6.5 ARBITRARY-TAIL 4.5\n"
        "    ARBITRARY-TAIL 8.2 6\n",
        "CREATE SN-CURVE USER-HT"}},
      // A LogA curve: log A0 13.4 at log N 6.8 and m0 3.2 goes through
      // log10 S0 = (13.4 - 6.8) / 3.2 = 2.0625, S0 = 115.5; m1 4.7 gives
      // log A1 = 13.4 + 1.5 x 2.0625 = 16.494 and, at log N 8.6,
      // log10 S1 = 2.0625 - 1.8 / 4.7 = 1.67952, S1 = 47.8.  A stochastic
      // curve: log K0 12.6 with a deviation of 0.22 gives log A0 =
      // 12.6 - 0.44 = 12.160, log10 S0 = (12.16 - 6.9) / 3.1 = 1.69677,
      // S0 = 49.7; m1 5.2 gives log A1 = 12.16 + 2.1 x 1.69677 = 15.723
      // and, at log N 9.3, log10 S1 = 1.69677 - 2.4 / 5.2 = 1.23523,
      // S1 = 17.2.  Each curve keeps the description given in its own set,
      // whichever is made first.
      {"a LogA and a stochastic curve of three segments",
       "CREATE SN-CURVE LOGA-3S LOGA 'Log A' 3.2 13.4 6.8 ARBITRARY-TAIL 4.7 HORISONTAL-TAIL 8.6\n"
       "CREATE SN-CURVE STO-3S STOCHASTIC 'Stochastic three' 3.1 12.6 0.22 6.9 ARBITRARY-TAIL 5.2 "
       "HORISONTAL-TAIL 9.3\n"
       "CREATE SN-CURVE LOGA-2 LOGA 'Log A after' 3.2 13.4 6.8 HORISONTAL-TAIL "
       "ALIGNED-WITH-SECOND\n"
       "PRINT SN-CURVE ( LOGA-3S STO-3S LOGA-2 )\n",
       {"SN-curve LOGA-3S created", "SN-curve STO-3S created", "SN-curve LOGA-2 created",
        "LOGA-2           Log A after", "LOGA-3S          Log A\n",
        "First      3.200  0.115E+03   6.800  13.400  13.400  None",
        "Second     4.700  0.478E+02   8.600  16.494", "Third      Horisontal tail",
        "STO-3S           Stochastic three",
        "First      3.100  0.497E+02   6.900  12.160  12.600  0.2200",
        "Second     5.200  0.172E+02   9.300  15.723", "Third      Horisontal tail"},
       {"CREATE SN-CURVE LOGA-3S LOGA", "CREATE SN-CURVE STO-3S STOCHASTIC 'Stochastic three'",
        "CREATE SN-CURVE LOGA-2 LOGA 'Log A after'"}},
      // The curve made again under its name: it was deleted.
      {"a delete",
       kUserC1 + "DELETE SN-CURVE USER-C1\n" + kUserC1,
       {"SN-curve USER-C1 created", "SN-curve USER-C1 deleted", "SN-curve USER-C1 created"},
       {"DELETE SN-CURVE"}},
      // The name list of the print and the name field of the assignment
      // share the Ident "Name".
      {"a thickness correction",
       kUserC1 + "PRINT SN-CURVE USER-C1\n"
                 "ASSIGN THICKNESS-CORRECTION USER-C1 STANDARD-T-CURVE 25\n"
                 "PRINT SN-CURVE USER-C1\n"
                 "ASSIGN THICKNESS-CORRECTION USER-C1 ARBITRARY 32 16 0.2\n"
                 "PRINT SN-CURVE USER-C1\n",
       {"Thickness correction: None", "Thickness correction assigned to SN-curve USER-C1",
        "Thickness correction: Standard T curve ThickRef 25.0",
        "Thickness correction assigned to SN-curve USER-C1",
        "Thickness correction: Arbitrary      ThickRef   32.0", "ThickCut   16.0",
        "Exponent   0.2"},
       {"ASSIGN THICKNESS-CORRECTION USER-C1 STANDARD-T-CURVE",
        "ASSIGN THICKNESS-CORRECTION USER-C1 ARBITRARY"}},
      // The pairs come out by ascending frequency.
      {"earthquake functions made and printed",
       kSpectrum + kDamping +
           "PRINT EARTHQUAKE-SPECTRUM EQS1\nPRINT EARTHQUAKE-DAMPING-FUNCTION ( EQD1 EQD2 )\n",
       {"Print of response spectrum/function: EQS1", "Design spectrum",
        " 0.100E+01  0.300E+00  0.200E+01  0.500E+00", "Print of constant damping function: EQD1",
        "Damping as fraction of critical damping:  5.0E-02",
        "Print of response spectrum/function: EQD2",
        " 0.100E+01  0.200E-01  0.300E+01  0.400E-01"},
       {"CREATE EARTHQUAKE-SPECTRUM EQS1", "CREATE EARTHQUAKE-DAMPING-FUNCTION EQD2",
        "PRINT EARTHQUAKE-DAMPING-FUNCTION"}},
      // A damping function first makes the direction with no spectrum;
      // the spectrum then keeps the damping.
      {"earthquake functions assigned to a direction",
       kSpectrum + kDamping +
           "ASSIGN EARTHQUAKE-DAMPING-FUNCTION Z EQD1\nPRINT EARTHQUAKE-CHECK-TYPE\n"
           "ASSIGN EARTHQUAKE-SPECTRUM Z EQS1 1.5\nASSIGN EARTHQUAKE-SPECTRUM Y EQS1 0.5\n"
           "PRINT EARTHQUAKE-CHECK-TYPE\n",
       {"Z    EQD1      UNDEFINE  1.000E+00", "Y    UNDEFINE  EQS1      5.000E-01",
        "Z    EQD1      EQS1      1.500E+00"},
       {"ASSIGN EARTHQUAKE-DAMPING-FUNCTION Z EQD1", "ASSIGN EARTHQUAKE-SPECTRUM Z EQS1 1.5"}},
      // The functions made again under their names: they were deleted.
      {"earthquake functions deleted",
       kSpectrum + kDamping +
           "DELETE EARTHQUAKE-SPECTRUM EQS1\nDELETE EARTHQUAKE-DAMPING-FUNCTION ( EQD1 EQD2 )\n" +
           kSpectrum + kDamping + "PRINT EARTHQUAKE-SPECTRUM EQS1\n",
       {"Print of response spectrum/function: EQS1"},
       {"DELETE EARTHQUAKE-SPECTRUM", "DELETE EARTHQUAKE-DAMPING-FUNCTION"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome s = Run(c.commands + "EXIT\n");
    EXPECT_EQ(s.code, 0) << s.out;
    ExpectInOrder(s.out, c.printed);
    ExpectNoRefusal(s.out);
    const std::string journal = Body("T");
    for (const std::string& j : c.journal)
      EXPECT_NE(journal.find(j), std::string::npos) << j << "\n" << journal;
  }
}

// A curve whose segments do not follow one another is not made: every
// inconsistent value is named, the run ends with 2 and nothing is
// journalled.
TEST_F(LibraryCommands, AnInconsistentCurveIsNotCreated) {
  struct Case {
    std::string tail;                // the segments after the first
    std::vector<std::string> lines;  // what the refusal says
  };
  const Case cases[] = {
      {"ARBITRARY-TAIL 4.5 ARBITRARY-TAIL 6.5 4",
       {"Non-consistent value of logN1    =   6.50     <= logN0",
        "Non-consistent value of M2       =   4.00     <= m1"}},
      {"ARBITRARY-TAIL 2.5 HORISONTAL-TAIL 8.2", {"Non-consistent value of M1       =   2.50     <= m0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    const Outcome s = Run("CREATE SN-CURVE BAD1 USER 'Bad' 3 80E6 6.5 " + c.tail + "\nEXIT\n");
    EXPECT_EQ(s.code, 2) << s.out;
    std::vector<std::string> said = c.lines;
    said.push_back("SN-curve BAD1 is NOT created");
    ExpectInOrder(s.out, said);
    EXPECT_EQ(s.out.find("SN-curve BAD1 created"), std::string::npos) << s.out;
    EXPECT_EQ(Body("T").find("BAD1"), std::string::npos) << Body("T");
  }
}

// The rainflow options are kept as settings: the dialog opened again shows
// them as its answers, and with the counting off it keeps the values it had.
TEST_F(LibraryCommands, RainflowParametersAreKept) {
  const std::string ask = "DEFINE FATIGUE-RAINFLOW-COUNTING\n\n\n\n\nEXIT\n";
  const Outcome on = Run("DEFINE FATIGUE-RAINFLOW-COUNTING ON 0.25 12 7\n", ask);
  EXPECT_EQ(on.code, 0) << on.out;
  ExpectInOrder(on.out, {"Rainflow Counting? /ON/Time Step? /0.25/Step Exponent? /12/Seed? /7/"});
  ExpectNoRefusal(on.out);
  EXPECT_NE(Body("T").find("DEFINE FATIGUE-RAINFLOW-COUNTING ON 0.25 12 7"), std::string::npos);

  const Outcome off = Run("DEFINE FATIGUE-RAINFLOW-COUNTING ON 0.5 10 3\n"
                          "DEFINE FATIGUE-RAINFLOW-COUNTING OFF\n",
                          "DEFINE FATIGUE-RAINFLOW-COUNTING\nON\n\n\n\nEXIT\n");
  EXPECT_EQ(off.code, 0) << off.out;
  ExpectInOrder(off.out,
                {"Rainflow Counting? /OFF/", "Time Step? /0.5/Step Exponent? /10/Seed? /3/"});
  ExpectNoRefusal(off.out);
}

// Each display takes its values from the command file (its list offers the
// name given) and draws its graph into the PostScript plot file: the
// axis titles, the user's title line 1, the display's title and the curve's
// name reach the file, Ghostscript renders it, the display is journalled
// and the rest of the command file is carried out.
TEST_F(LibraryCommands, DisplaysTakeTheirValuesAndDrawTheirGraph) {
  struct Case {
    std::string commands;
    std::string listed;               // a line of the list that "?" shows
    std::vector<std::string> texts;  // in the plot file
    std::string journalled;
  };
  const Case cases[] = {
      {kUserC1 + "DISPLAY SN-CURVE ? USER-C1\n", "USER-C1",
       {"(Number of cycles)", "(Stress)", "(Jacket A)", "(SN curve)", "(USER-C1)", "(1.0E+04)"},
       "DISPLAY SN-CURVE INCLUDE USER-C1"},
      // Three segments over thirteen decades: the decade labels turn
      // across the axis and the axis title still stands below them.
      {"CREATE SN-CURVE USER-3S USER 'three' 3 1E6 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 8 9\n"
       "DISPLAY SN-CURVE ? USER-3S\n", "USER-3S",
       {"(Number of cycles)", "(Stress)", "(USER-3S)", "(1.0E+04)", "(1.0E+17)"},
       "DISPLAY SN-CURVE INCLUDE USER-3S"},
      {"DISPLAY SN-CURVE-SORTED RYX OLDER ? RYX-X\n", "RYX-X", {"(SN curve)", "(RYX-X, Deterministic)", "(RYX-X, Stochastic mean)"},
       "DISPLAY SN-CURVE-SORTED RYX OLDER INCLUDE RYX-X"},
      {kSpectrum + "DISPLAY EARTHQUAKE-SPECTRUM ? EQS1\n", "EQS1", {"(Earthquake Spectrum)", "(EQS1)"},
       "DISPLAY EARTHQUAKE-SPECTRUM INCLUDE EQS1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    fs::remove(dir_ / "GRAPH.PS");
    const Outcome s = Run(e2e::PlotToFile("GRAPH") + "SET TITLE 'Jacket A' ' ' ' ' ' '\n" + c.commands +
                          "PRINT SN-CURVE RYX-X\nEXIT\n");
    EXPECT_EQ(s.code, 0) << s.out;
    ExpectInOrder(s.out, {"Available values", c.listed, "Opened plot file: ./GRAPH.PS", "Ryxmark X-curve",
                          "Closed plot file: ./GRAPH.PS"});
    ExpectNoRefusal(s.out);
    const std::string ps = Read(dir_ / "GRAPH.PS");
    for (const std::string& t : c.texts) EXPECT_NE(ps.find(t), std::string::npos) << t;
    const std::string journal = e2e::Unwrapped(Body("T"));
    EXPECT_NE(journal.find(c.journalled), std::string::npos) << journal;
    KV_EXPECT_GS_RENDERS(dir_ / "GRAPH.PS", dir_ / "GRAPH.png");
  }
}

}  // namespace
