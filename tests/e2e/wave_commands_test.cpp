// The wave environment of the fatigue runs given from a command file in
// line mode, on a real model database: wave statistics (scatter diagrams,
// ISSC and all-parameter diagrams, Nordenstrom models) and spreading
// functions created, changed, printed and deleted; wave statistics,
// direction probabilities, spreading functions, spectrum shapes and
// individual wave heights assigned to the wave directions and sea states
// that the transfer made.  Each command's print is checked in the part of
// the output that follows its echo.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

constexpr float kDegree = 3.1415927f / 180.0f;

// One load case of the sample jacket made a wave case: its direction in
// degrees and its frequency (rad/s) or its wave height (m).
struct WaveCase {
  float direction;
  float frequency;  // 0: none
  float height;     // 0: none
};

using e2e::Outcome;

class WaveCommands : public e2e::ProgramTest {
 protected:
  // The sample jacket as JACKET.QIN, its load cases those of CASES in
  // order: a case with a frequency is a complex (frequency-domain) case,
  // one with a height a real (deterministic) one.
  void WriteJacket(const std::vector<WaveCase>& cases) {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), model, error))
        << error;
    ASSERT_EQ(static_cast<int>(cases.size()), model.cases);
    int c = 0;
    for (jacket::Record& r : model.records) {
      if (r.group != "RDRESREF") continue;
      const WaveCase& w = cases[static_cast<std::size_t>(c++)];
      const bool complex = w.frequency > 0.0f;
      // The length, the case, its result case, static, real or complex,
      // then two attribute triplets: 5 the direction, 7 a frequency or 6
      // a height.
      const float rc = r.words[1];
      r.words = {13, rc, 0, rc, 0, complex ? 1.0f : 0.0f, 2, 5, 0, w.direction * kDegree,
                 complex ? 7.0f : 6.0f, 0, complex ? w.frequency : w.height};
    }
    // The results-file toolkit is started once in the test program.
    static bool started = false;
    const std::string name = (dir_ / "JACKET").string();
    const int st = started ? jacket::WriteResults(model, name, error)
                           : jacket::WriteFile(model, name, 6, error);
    started = true;
    ASSERT_EQ(st, 0) << error;
  }

  // The program in line mode on a new database T, the jacket opened and
  // transferred, then COMMANDS; its standard input empty.
  Outcome Run(const std::string& commands) {
    std::ofstream(dir_ / "session.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                           "FILE TRANSFER 1 JACKET LOADS 'Waves'\n"
                                        << commands;
    return Start("T", "session.jnl");
  }
  // The program on a new database NAME with the command file FILE.
  Outcome Start(const std::string& name, const std::string& file) {
    return RunCommandFile({.name = name, .file = file, .fresh = true});
  }
};

// The output a command gave: from its echo to the echo of the next
// command of the file (to the end for the last).
std::string After(const std::string& out, const std::string& command, const std::string& next) {
  const std::size_t from = out.find(command + "\n");
  if (from == std::string::npos) return "<no echo of " + command + ">";
  const std::size_t body = from + command.size() + 1;
  const std::size_t to = next.empty() ? std::string::npos : out.find(next + "\n", body);
  return out.substr(body, to == std::string::npos ? std::string::npos : to - body);
}

// One step of a session: a command line of the file and the lines its
// output must hold, in this order (a page heading may come between them).
struct Step {
  std::string command;
  std::vector<std::string> lines;
};

// The position after the whole lines of WANT found in TEXT in their order
// from FROM; npos when one is missing.
std::size_t FindInOrder(const std::string& text, const std::string& want, std::size_t from) {
  const std::string padded = "\n" + text;
  std::size_t at = from;
  std::size_t begin = 0;
  while (begin <= want.size()) {
    const std::size_t end = std::min(want.find('\n', begin), want.size());
    at = padded.find("\n" + want.substr(begin, end - begin) + "\n", at);
    if (at == std::string::npos) return at;
    at += end - begin + 1;
    begin = end + 1;
  }
  return at;
}

// Each step's lines in its own output; every command carried out, so the
// run ends with 0.
void ExpectSession(const Outcome& r, const std::vector<Step>& steps) {
  EXPECT_EQ(r.code, 0) << r.out;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string next = i + 1 < steps.size() ? steps[i + 1].command : "EXIT";
    const std::string got = After(r.out, steps[i].command, next);
    std::size_t at = 0;
    for (const std::string& line : steps[i].lines) {
      at = FindInOrder(got, line, at);
      EXPECT_NE(at, std::string::npos)
          << steps[i].command << "\n--- wanted:\n" << line << "\n--- got:\n" << got;
      if (at == std::string::npos) break;
    }
  }
}

// The lines of every step found in OUT in the steps' order.
void ExpectPrinted(const std::string& out, const std::vector<Step>& steps) {
  std::size_t at = 0;
  for (const Step& s : steps)
    for (const std::string& line : s.lines) {
      const std::size_t found = FindInOrder(out, line, at);
      EXPECT_NE(found, std::string::npos) << s.command << "\n--- wanted:\n" << line;
      if (found != std::string::npos) at = found;
    }
}

std::string Commands(const std::vector<Step>& steps) {
  std::string all;
  for (const Step& s : steps) all += s.command + "\n";
  return all + "EXIT\n";
}

// Two frequency-domain directions, 0 and 90 degrees, one load case each.
const std::vector<WaveCase> kStochastic = {{0.0f, 0.5f, 0.0f}, {90.0f, 0.5f, 0.0f}};

// Wave statistics of every kind and spreading functions of both types
// made, assigned to the directions and sea states, printed, changed and
// deleted.  The weights of the cosine-power prints are the integral of
// cos^n over each direction's sector divided by the integral over -90 to
// 90 degrees, worked by hand with F4(x) = 3x/8 + sin 2x/4 + sin 4x/32 and
// F2(x) = x/2 + sin 2x/4:
//   cos^4, sectors of 30 degrees around 0, 30, 60, 90, F4(90) = 3 pi/16:
//     2 F4(15) / (3 pi/8) = 0.500476 / 1.178097 = 0.4248
//     (F4(45) - F4(15)) / (3 pi/8) = (0.544524 - 0.250238) / 1.178097 = 0.2498
//     (F4(75) - F4(45)) / (3 pi/8) = 0.044287 / 1.178097 = 0.0376
//     (F4(90) - F4(75)) / (3 pi/8) = 0.000238 / 1.178097 = 0.000202
//   cos^2, sectors of 90 degrees around 0 and 90:
//     2 F2(45) / (pi/2) = 1.285398 / 1.570796 = 0.8183
//     (F2(90) - F2(45)) / (pi/2) = 0.142699 / 1.570796 = 0.0908
TEST_F(WaveCommands, TheStochasticEnvironmentFromACommandFile) {
  WriteJacket(kStochastic);
  const std::vector<Step> steps = {
      {"CREATE WAVE-STATISTICS WS1 'Three sea states' SCATTER-DIAGRAM PROBABILITY "
       "( ONLY 1.5 5.5 0.2 2.5 6.5 0.3 2.5 7.5 0.5 )",
       {"      Total probability of scatter diagram WS1 is:   1.00"}},
      {"CREATE WAVE-STATISTICS OC1 'Occurrences' SCATTER-DIAGRAM OCCURENCE "
       "( ONLY 1.5 5.5 10 2.5 6.5 30 3.5 7.5 60 )",
       {}},
      {"CREATE WAVE-STATISTICS IS1 'ISSC' ISSC-SCATTER-DIAGRAM PROBABILITY "
       "( ONLY 2.0 6.0 0.4 3.0 7.0 0.6 )",
       {"      Total probability of scatter diagram IS1 is:   1.00"}},
      // The weather rows, then every parameter given (none at its default).
      {"CREATE WAVE-STATISTICS NO1 'Weather model' NORDENSTROM "
       "( ONLY 6.0 0.5 0.1 0.2 1.0 8.0 0.5 0.2 0.3 1.1 ) 15 LOG-NORMAL 4 2.5 0.5 0.1 9 18.0 1.5 "
       "0.8 0.12",
       {}},
      {"CREATE WAVE-STATISTICS AP1 'Two peaks' ALL-PARAM-SCATTER OCHI-HUBBLE PROBABILITY "
       "( ONLY 1.0 12.0 2.0 2.0 6.0 1.5 0.3 1.5 14.0 3.0 2.5 7.0 1.0 0.7 )",
       {"      Total probability of all parameter scatter AP1 is:   1.00"}},
      {"CREATE WAVE-SPREADING-FUNCTION COS4 'Cosine power 4' COSINE-POWER 4", {}},
      {"CREATE WAVE-SPREADING-FUNCTION USR1 'Three directions' USER-DEFINED "
       "( ONLY 90 0.2 -30 0.3 0 0.5 )",
       {}},
      {"ASSIGN WAVE-STATISTICS 0 WS1", {}},
      {"ASSIGN WAVE-STATISTICS 90 OC1", {}},
      {"ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.6", {}},
      {"ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.4", {}},
      // Cells inside the bounds only: Hs 2.5 exactly, any Tz.
      {"ASSIGN WAVE-SPREADING-FUNCTION WS1 COS4 PART 2.5 2.5 0 10", {}},
      {"ASSIGN WAVE-SPREADING-FUNCTION OC1 USR1 ALL", {}},
      {"ASSIGN WAVE-SPECTRUM-SHAPE WS1 JONSWAP 3.3 0.07 0.09 PART 2.5 2.5 0 10", {}},
      {"ASSIGN WAVE-SPECTRUM-SHAPE WS1 GENERAL-GAMMA 5.0 4.0 PART 0 2 0 6", {}},
      {"PRINT WAVE-DIRECTIONS",
       {"   Dir     WavSta        Prob\n"
        "--------------------------------\n"
        "     0.000 WS1         6.000E-01\n"
        "    90.000 OC1         4.000E-01",
        "Total probability:     1.00"}},
      // A row names its shape and spreading function where they change.
      {"PRINT WAVE-STATISTICS WS1",
       {"Name:       WS1", "Decription: Three sea states",
        "0.150E+01   5.500 0.200E+00 Gam  5.000   4.000                        NONE\n"
        "0.250E+01   6.500 0.300E+00 JON                   3.300  0.070  0.090 COS4\n"
        "0.250E+01   7.500 0.500E+00",
        "Total probability: 1.0", "Number of statistics points: 3"}},
      // The picked ones in the order of the list.
      {"PRINT WAVE-STATISTICS ( OC1 IS1 NO1 AP1 )",
       {"0.100E+01  12.000    2.000  0.200E+01   6.000   1.500 0.300E+00 O-H\n"
        "0.150E+01  14.000    3.000  0.250E+01   7.000   1.000 0.700E+00 O-H",
        "0.200E+01   6.0000  0.400E+00 ISSC NONE\n"
        "0.300E+01   7.0000  0.600E+00",
        "    6.000       0.500      0.100      0.200      1.000\n"
        "    8.000       0.500      0.200      0.300      1.100",
        "     Probability Distribution of Tz: Log-Normal",
        "   15          4         0.100      2.500     0.500",
        "    9        18.000      0.120     1.500     0.800",
        "0.150E+01   5.500       10 P-M                                       USR1\n"
        "0.250E+01   6.500       30\n"
        "0.350E+01   7.500       60",
        "Total number of occurences: 100"}},
      // The directions sorted, the weights as entered.
      {"PRINT WAVE-SPREADING-FUNCTION USR1",
       {"USR1       -30.000  0.300E+00 Three directions\n"
        "             0.000  0.500E+00\n"
        "            90.000  0.200E+00"}},
      {"PRINT WAVE-SPREADING-FUNCTION COS4 30",
       {"COS4       -90.000  0.202E-03 Cosine power 4\n"
        "           -60.000  0.376E-01\n"
        "           -30.000  0.250E+00\n"
        "             0.000  0.425E+00\n"
        "            30.000  0.250E+00\n"
        "            60.000  0.376E-01\n"
        "            90.000  0.202E-03"}},
      // A change of type both ways; ":" keeps the description.
      {"CHANGE WAVE-SPREADING-FUNCTION USR1 'Changed to power 2' COSINE-POWER 2", {}},
      {"CHANGE WAVE-SPREADING-FUNCTION COS4 : USER-DEFINED ( ONLY -45 0.5 45 0.5 )", {}},
      {"PRINT WAVE-SPREADING-FUNCTION USR1 90",
       {"USR1       -90.000  0.908E-01 Changed to power 2\n"
        "             0.000  0.818E+00\n"
        "            90.000  0.908E-01"}},
      {"PRINT WAVE-SPREADING-FUNCTION COS4",
       {"COS4       -45.000  0.500E+00 Cosine power 4\n"
        "            45.000  0.500E+00"}},
      {"DELETE WAVE-STATISTICS ( IS1 NO1 )", {}},
      {"DELETE WAVE-SPREADING-FUNCTION COS4", {}},
      {"PRINT WAVE-STATISTICS ( OC1 AP1 )", {"Name:       AP1", "Name:       OC1"}},
      {"PRINT WAVE-SPREADING-FUNCTION USR1 90", {"             0.000  0.818E+00"}},
  };
  const Outcome r = Run(Commands(steps));
  ExpectSession(r, steps);
  // The deleted ones are gone from the prints' lists.
  const std::string printed =
      After(r.out, "PRINT WAVE-STATISTICS ( OC1 AP1 )", "PRINT WAVE-SPREADING-FUNCTION USR1 90");
  EXPECT_EQ(printed.find("Name:       IS1"), std::string::npos) << printed;
  // The journal replayed on a new database makes the same prints.
  fs::copy_file(dir_ / "T.JNL", dir_ / "replay.jnl");
  const Outcome replay = Start("U", "replay.jnl");
  EXPECT_EQ(replay.code, 0) << replay.out;
  ExpectPrinted(replay.out, steps);
}

// A change loads the statistics into its dialog, which then offers the
// branch of its kind and the matrix of its input only.  The load sets
// application states while their pending lists are marked undefined, as
// they are at the start of every callback.
TEST_F(WaveCommands, ChangedWaveStatisticsKeepTheirKindAndInput) {
  WriteJacket(kStochastic);
  const std::vector<Step> steps = {
      {"CREATE WAVE-STATISTICS WS1 'Two sea states' SCATTER-DIAGRAM PROBABILITY "
       "( ONLY 1.5 5.5 0.5 2.5 6.5 0.5 )",
       {}},
      {"CREATE WAVE-STATISTICS OC1 'Occurrences' SCATTER-DIAGRAM OCCURENCE "
       "( ONLY 1.5 5.5 10 2.5 6.5 30 3.5 7.5 60 )",
       {}},
      {"CREATE WAVE-SPREADING-FUNCTION COS4 'Cosine power 4' COSINE-POWER 4", {}},
      {"ASSIGN WAVE-SPREADING-FUNCTION WS1 COS4 ALL", {}},
      // Another number of cells: a new record; the spreading function of
      // the last old cell goes to the new one.
      {"CHANGE WAVE-STATISTICS WS1 'Three sea states' SCATTER-DIAGRAM "
       "( ONLY 1.5 5.5 0.2 2.5 6.5 0.3 3.5 7.5 0.5 )",
       {"      Total probability of scatter diagram WS1 is:   1.00",
        "      The number of wave statistics data for WS1 has changed. Check assigned\n"
        "      wave spreading."}},
      // The same number of cells, given as occurrences again.
      {"CHANGE WAVE-STATISTICS OC1 : SCATTER-DIAGRAM ( ONLY 1.5 5.5 20 2.5 6.5 30 3.5 7.5 50 )",
       {}},
      {"PRINT WAVE-STATISTICS ( WS1 OC1 )",
       {"Name:       OC1", "Decription: Occurrences",
        "0.150E+01   5.500       20 P-M                                       NONE\n"
        "0.250E+01   6.500       30\n"
        "0.350E+01   7.500       50",
        "Total number of occurences: 100",
        "Name:       WS1", "Decription: Three sea states",
        "0.150E+01   5.500 0.200E+00 P-M                                       COS4\n"
        "0.250E+01   6.500 0.300E+00\n"
        "0.350E+01   7.500 0.500E+00"}},
  };
  ExpectSession(Run(Commands(steps)), steps);
}

// Wave heights of a deterministic direction of 30 degrees (heights 10
// and 5 m): occurrences given piece by piece, then on the log-linear
// exceedance line of 1000 waves: 1000 at 10 m and 1000 - 10^((1 - 5/10) x
// log10 1000) = 1000 - 10^1.5 = 968.4 at 5 m, 31.62 waves between.
TEST_F(WaveCommands, IndividualWavesFromACommandFile) {
  WriteJacket({{30.0f, 0.0f, 10.0f}, {30.0f, 0.0f, 5.0f}});
  const std::vector<Step> steps = {
      {"ASSIGN INDIVIDUAL-WAVE 30 PIECEWISE 500 100", {"      Wave direction      30.00 updated"}},
      {"PRINT WAVE-DIRECTIONS",
       {"    30.000 PIECEWISE   5.000E+02  1.000E+01  5.000E+02  1.000E+00\n"
        "                                  5.000E+00  1.000E+02  4.000E+02",
        "Total number of waves: 500."}},
      {"ASSIGN INDIVIDUAL-WAVE 30 LINEAR 1000", {"      Wave direction      30.00 updated"}},
      {"PRINT WAVE-DIRECTIONS ",
       {"    30.000 LINEAR      1.000E+03  1.000E+01  1.000E+03  1.000E+00\n"
        "                                  5.000E+00  9.684E+02  3.162E+01"}},
  };
  ExpectSession(Run(Commands(steps)), steps);
}

// A command refused: the run says why, drops the rest of the file and
// ends with 2.
TEST_F(WaveCommands, ARefusedCommandSaysWhy) {
  WriteJacket(kStochastic);
  struct Case {
    std::string commands;
    std::vector<std::string> lines;
  };
  const std::string scatter = "CREATE WAVE-STATISTICS WS1 'a' SCATTER-DIAGRAM PROBABILITY ( ONLY 1 5 1 )\n";
  const std::string issc = "CREATE WAVE-STATISTICS IS1 'a' ISSC-SCATTER-DIAGRAM PROBABILITY ( ONLY 1 5 1 )\n";
  const Case cases[] = {
      {scatter + scatter, {"Wave Statistics Name: WS1 matches the name of an existing Wave Statistics."}},
      {issc + "ASSIGN WAVE-SPECTRUM-SHAPE IS1 JONSWAP 3.3 0.07 0.09 ALL\n",
       {"    * Wave statistics IS1 is of type ISSC-SCATTER and can not be assiged to",
        "      Jonswap spectrum."}},
      {scatter + "ASSIGN WAVE-SPECTRUM-SHAPE WS1 ISSC ALL\n",
       {"    * Wave statistics WS1 is not of type ISSC-SCATTER. Assign wave statistics",
        "      of correct type for the ISSC spectrum."}},
      {"CREATE WAVE-SPREADING-FUNCTION E1 'none' USER-DEFINED ( ONLY )\n",
       {"   ** No wave directions specified", "      The wave spreading function is not stored"}},
      // A deleted statistics is no longer offered.
      {issc + "DELETE WAVE-STATISTICS IS1\nPRINT WAVE-STATISTICS IS1\n",
       {"Wave Statistics Name: Cannot match: IS1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    const Outcome r = Run(c.commands + "EXIT\n");
    EXPECT_EQ(r.code, 2) << r.out;
    for (const std::string& line : c.lines)
      EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("Your KOLVANTER session is terminated\n"), r.out.rfind("Your KOLVANTER session is terminated\n"));
  }
}

// A display takes its values from the command file (the spacing only for a
// cosine-power function) and draws its graph into the PostScript plot
// file, which Ghostscript renders; the rest of the file is carried out.
TEST_F(WaveCommands, ADisplayTakesItsValuesAndDrawsItsGraph) {
  WriteJacket(kStochastic);
  const std::string made =
      "CREATE WAVE-SPREADING-FUNCTION COS4 'Cosine power 4' COSINE-POWER 4\n"
      "CREATE WAVE-SPREADING-FUNCTION USR1 'Two directions' USER-DEFINED ( ONLY -45 0.5 45 0.5 )\n";
  struct Case {
    std::string display;
    std::vector<std::string> texts;  // in the plot file
  };
  const Case cases[] = {
      {"DISPLAY WAVE-SPREADING-FUNCTION COS4 30", {"(Wave Spreading function: COS4, Cos**4)", "(Weight)"}},
      {"DISPLAY WAVE-SPREADING-FUNCTION USR1", {"(Wave Spreading function: USR1)", "(Relative wave direction \\(Deg\\))"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    std::filesystem::remove(dir_ / "WSF.PS");
    const Outcome r = Run(e2e::PlotToFile("WSF") + made + c.display + "\nPRINT WAVE-SPREADING-FUNCTION USR1\nEXIT\n");
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string after = After(r.out, c.display, "");
    for (const char* refused : {"not a numerical value", "does not match", "Cannot match"})
      EXPECT_EQ(after.find(refused), std::string::npos) << after;
    e2e::ExpectInOrder(after, {"Opened plot file: ./WSF.PS", "PRINT WAVE-SPREADING-FUNCTION USR1"});
    const std::string ps = e2e::Read(dir_ / "WSF.PS");
    for (const std::string& t : c.texts) EXPECT_NE(ps.find(t), std::string::npos) << t;
    KV_EXPECT_GS_RENDERS(dir_ / "WSF.PS", dir_ / "WSF.png");
  }
}
}  // namespace
