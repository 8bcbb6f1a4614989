// The results of a deterministic fatigue run printed and deleted from a
// command file in line mode, on the sample jacket whose two load cases are
// made the two steps of one wave: 10 m high from 30 degrees, the first step
// the deck weight alone, the second with the storm load of 0.15 MN in +x on
// each leg top.  The wave's stress range is the difference of the steps.
//
// The damage of a leg, by hand.  A leg runs from (-15, -15, -50) to
// (-10, -10, 0): length L = sqrt(2550) = 50.498 m, its axis at
// cos a = 5 / L = 0.099015 to x.  The storm's 0.15 MN on the top splits
// into an axial part F cos a = 14,852 N and a part across the leg
// F sin a = 149,264 N, which the leg carries as a cantilever, so
// M = 149,264 x 50.498 = 7.5375E6 Nm at its foot.  Pipe 1.6 x 0.04:
// A = pi/4 (1.6^2 - 1.52^2) = 0.19604 m2, W = pi/32 (1.6^4 - 1.52^4) / 1.6 =
// 0.074595 m3; at the hot spot in the plane of bending, with SCFs of 1,
// S = 14,852 / 0.19604 + 7.5375E6 / 0.074595 = 75,762 + 1.01049E8 =
// 1.01125E8 Pa.
// 1E8 waves in 100 blocks of d = log10(1E8) / 100 = 0.08: block k holds
// n(k) = round((1 - 10^-0.08) 10^(0.08 k)) waves (1 for k = 1), at the range
// S (1 - (k - 0.5) / 100) of the log-linear line from S at 1 wave to 0 at
// 1E8.  The curve RYX-X: m 4.1, log A = 4.1 log10 3.4E7 + 8.30103 =
// 39.1801, and no damage below 3.4E7 Pa (its horizontal tail), so blocks 1
// to 66 count: D = sum n(k) S(k)^4.1 / 10^39.1801 = 2.105E-3, and the life
// 20 years / D = 9,500 years, 9.50E+03.  The frame analysis of the sample,
// its braces pinned to the leg tops, gives its legs a hair less than the
// cantilever (2.104E-3, printed 2.10E-03, 9,504 years): the rows take the
// hand figure to its last printed digit either way.  The braces, pin-ended,
// see only the axial parts (below the tail): no damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/pixmap.h"
#include "tools/jacket/jacket.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace fatigue_results {

namespace fs = std::filesystem;
using e2e::ExpectInOrder;
using e2e::Outcome;

// The wave's occurrences, then a yield run before the fatigue run.
const char* kRuns =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'One wave'\n"
    "ASSIGN INDIVIDUAL-WAVE 30 PIECEWISE 1E8\n"
    "SELECT MEMBERS ONLY ALL ;\n"
    "SELECT LOAD-CASE ONLY ALL ;\n"
    "RUN YIELD-CHECK YIELD1 'Yield check'\n"
    "RUN FATIGUE-CHECK FAT1 'Deterministic fatigue'\n";

// The rows of the member print of the four legs, each at its foot: the
// joint, damage and life, the worst hot spot and the number of waves.
const std::vector<std::string> kLegRows = {
    "\n 101 +PIPE +1 +2\\.1[01]E-03  9\\.50E\\+03 BOTH-SIDE +(7|19) GLOBAL +1\\.000 +1\\.000 +1\\.000 RYX-X\n"
    " +LEG +0\\.000 +UNIFORM .* 1\\.00E\\+08\n",
    "\n 102 +PIPE +2 +2\\.1[01]E-03  9\\.50E\\+03 BOTH-SIDE +(7|19) GLOBAL .*\n .* 1\\.00E\\+08\n",
    "\n 103 +PIPE +3 +2\\.1[01]E-03  9\\.50E\\+03 BOTH-SIDE +(7|19) GLOBAL .*\n .* 1\\.00E\\+08\n",
    "\n 104 +PIPE +4 +2\\.1[01]E-03  9\\.50E\\+03 BOTH-SIDE +(7|19) GLOBAL .*\n .* 1\\.00E\\+08\n"};
// A brace row: no damage, which a result row holds as its least, 1E-10,
// so a life of 20 / 1E-10 = 2E11 years.
const std::string kBraceRow = "\n 10[5-8] +PIPE +[5-8] +1\\.00E-10  2\\.00E\\+11 BOTH-SIDE ";

class FatigueResults : public e2e::ProgramTest {
 protected:
  // The jacket with its wave, the yield run YIELD1 and the fatigue run
  // FAT1 in the database KEPT, which every case starts from.
  void SetUp() override {
    ProgramTest::SetUp();
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), model, error)) << error;
    int c = 0;
    for (jacket::Record& r : model.records) {
      if (r.group != "RDRESREF") continue;
      // The case, its number, static and real; two attributes: the wave
      // direction (code 5) and the wave height (code 6), the same in both.
      const float rc = static_cast<float>(++c);
      r.words = {13, rc, 0, rc, 0, 0, 2, 5, 1, 30.0f * 3.1415927f / 180.0f, 6, 1, 10.0f};
    }
    ASSERT_EQ(c, 2);
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error), 0) << error;
    const Outcome made = RunCommands({kRuns, "EXIT\n"}, {.name = "KEPT"});
    ASSERT_EQ(made.code, 0) << made.out;
    ASSERT_TRUE(std::regex_search(made.out, std::regex("\\|       10[1-4]   \\|  NONE       \\|     0\\.002   \\|")))
        << made.out;
  }

  // COMMANDS on a copy of KEPT, the print going to JACKET.LIS; TYPED on
  // the keyboard once the file is read.
  Outcome Run(const std::string& commands, const std::string& typed = "", const std::string& args = "") {
    fs::copy_file(dir_ / "KEPT.MOD", dir_ / "T.MOD", fs::copy_options::overwrite_existing);
    fs::remove(dir_ / "T.JNL");
    fs::remove(dir_ / "JACKET.LIS");
    std::ofstream(dir_ / "typed.txt") << typed;
    return RunCommands({"SET PRINT FILE LANDSCAPE ./ JACKET\n", commands},
                       {.status = "Old", .input = "typed.txt", .args = args, .print = "JACKET.LIS", .journal = true});
  }
};

void ExpectRows(const std::string& print, const std::vector<std::string>& rows, bool present) {
  for (const std::string& row : rows)
    EXPECT_EQ(std::regex_search(print, std::regex(row)), present) << row << "\n" << print;
}

TEST_F(FatigueResults, ThePrintHoldsTheDamageOfTheRun) {
  struct Case {
    std::string commands;
    std::vector<std::string> present;  // patterns of the print file
    std::vector<std::string> absent{};
  };
  const std::string heading =
      " +DETERMINISTIC    fatigue check results\n"
      " +Run:      Superelement:     Loadset:\n"
      " +FAT1      JACKET            LOADS\n";
  std::vector<std::string> all = kLegRows;
  all.insert(all.begin(), heading + " +Priority\\.\\.\\.\\.: Worst Usage factor\n +Usage factor: Above   0\\.00 ");
  all.push_back(kBraceRow);
  const Case cases[] = {
      {"PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n",
       all},
      // The selected members, in the run's order, only those selected.
      {"SELECT MEMBERS ONLY 101 ;\nSELECT MEMBERS INCLUDE 105 ;\n"
       "PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER SELECTED-MEMBERS SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n",
       {heading + " +Priority\\.\\.\\.\\.: Selected Members\n", kLegRows[0], "\n 105 +PIPE +5 +1\\.00E-10 "},
       {kLegRows[1], kLegRows[2], kLegRows[3], "\n 10[678] +PIPE "}},
      // The limits of the range reach the print: the braces fall out.
      {"PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 1E-3 1.0 0.0 1.0\n",
       kLegRows, {kBraceRow}},
      {"PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS BETWEEN 0.0 1.0 "
       "1E-11 1E-9\n",
       {kBraceRow}, kLegRows},
      // Joint by joint: the braces at each selected joint (the legs are the
      // chords at the tops, and the feet have no brace).
      {"SELECT JOINTS ONLY 5 ;\nSELECT JOINTS INCLUDE 6 ;\n"
       "PRINT FATIGUE-CHECK-RESULTS FAT1 SUMMARY JOINT WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n",
       {heading + " +Priority\\.\\.\\.\\.: Selected Joints\n",
        "\n 5        105                      1\\.00E-10  2\\.00E\\+11 BOTH-SIDE         1 GLOBAL     1\\.000  1\\.000  1\\.000 RYX-X\n"
        " \n          108                      1\\.00E-10 ",
        "\n 6        105                      1\\.00E-10 .*\n \n          106                      1\\.00E-10 "},
       {"\n [78]        10[5-8] "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    const Outcome r = Run(c.commands + "EXIT\n");
    EXPECT_EQ(r.code, 0) << r.out;
    ExpectRows(r.print, c.present, true);
    ExpectRows(r.print, c.absent, false);
    // The print stands in the journal with its values, on a line of
    // continuation where it is long.
    EXPECT_NE(r.body.find("PRINT FATIGUE-CHECK-RESULTS FAT1 "), std::string::npos) << r.body;
  }
}

// The journal of a print replays on a new database: the same damage lines.
TEST_F(FatigueResults, AJournalledPrintReplays) {
  const Outcome r = Run(
      "PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 1E-3 1.0 0.0 1.0\n"
      "EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // The runs of KEPT made again first, then the print as journalled.
  std::string replay = kRuns;
  replay += "SET PRINT FILE LANDSCAPE ./ REPLAY\n";
  const std::string body = r.body;
  replay += body.substr(body.find("PRINT FATIGUE-CHECK-RESULTS"));
  const Outcome again = RunCommands({replay, "EXIT\n"}, {.name = "U", .print = "REPLAY.LIS", .fresh = true});
  EXPECT_EQ(again.code, 0) << again.out;
  ExpectRows(again.print, kLegRows, true);
  ExpectRows(again.print, {kBraceRow}, false);
}

// What the print refuses: the run says why, and ends with 2.
TEST_F(FatigueResults, APrintOfAnotherRunIsRefused) {
  const struct {
    std::string command;
    std::vector<std::string> said;
  } cases[] = {
      {"PRINT FATIGUE-CHECK-RESULTS NOSUCH FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0",
       {"The Run Name you have given does not exist. Please try again",
        "If in doubt use command : PRINT RUN to see all existing runs"}},
      {"PRINT FATIGUE-CHECK-RESULTS YIELD1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0",
       {"You have requested a print of member YIELD     check results",
        "Your sorting method is incompatible with your results. Please"}},
      {"PRINT CODE-CHECK-RESULTS FAT1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0",
       {"Please use command : PRINT FATIGUE-CHECK-RESULTS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome r = Run(c.command + "\nEXIT\n");
    EXPECT_EQ(r.code, 2) << r.out;
    ExpectInOrder(r.out, c.said);
    EXPECT_EQ(r.print.find("fatigue check results"), std::string::npos) << r.print;
  }
}

// A deletion takes the fatigue run away and keeps the yield run: the run
// list no longer holds it, a print finds no fatigue results, and a second
// deletion of it is refused.
TEST_F(FatigueResults, ADeletedRunIsGone) {
  const Outcome r = Run("DELETE FATIGUE-CHECK-RESULTS FAT1\nPRINT RUN\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.print.find("\n Run Name : YIELD1\n"), std::string::npos) << r.print;
  EXPECT_EQ(r.print.find("Run Name : FAT1"), std::string::npos) << r.print;
  EXPECT_NE(r.body.find("DELETE FATIGUE-CHECK-RESULTS FAT1\n"), std::string::npos) << r.body;

  const struct {
    std::string command;
    std::string said;
  } after[] = {
      {"PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0",
       "* No Fatigue Check Results exist."},
      {"DELETE FATIGUE-CHECK-RESULTS FAT1", "* No Fatigue Check Results exist."},
      {"DELETE CODE-CHECK-RESULTS FAT1", "The Run Name you have given does not exist. Please try again"},
  };
  for (const auto& c : after) {
    SCOPED_TRACE(c.command);
    const Outcome again = Run("DELETE FATIGUE-CHECK-RESULTS FAT1\n" + c.command + "\nPRINT RUN\nEXIT\n");
    EXPECT_EQ(again.code, 2) << again.out;
    EXPECT_NE(again.out.find(c.said), std::string::npos) << again.out;
    // The rest of the file is dropped.
    EXPECT_EQ(again.print.find("Print of runs"), std::string::npos) << again.print;
  }
}

// Typed without a run name, each dialog offers the fatigue run, also when
// a code check run was made before it: the answer offered deletes the
// fatigue results and nothing else.
TEST_F(FatigueResults, TheRunOfferedIsTheFatigueRun) {
  const Outcome r = Run("", "PRINT FATIGUE-CHECK-RESULTS\n\nFULL\n\n\n\n\n\n\n\n\nDELETE FATIGUE-CHECK-RESULTS\n\nPRINT RUN\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  // The first print's prompts follow those of the print settings' lines
  // that the command file's SET PRINT left to their values.
  ExpectInOrder(r.out, {"Run Name? /FAT1/Format? /SUMMARY/", "# Run Name? /FAT1/# "});
  ExpectRows(r.print, kLegRows, true);
  EXPECT_NE(r.print.find("\n Run Name : YIELD1\n"), std::string::npos) << r.print;
  EXPECT_EQ(r.print.find("Run Name : FAT1"), std::string::npos) << r.print;
}

// The code-check print proposes the first run that is not a fatigue run, as
// its fatigue counterpart proposes the fatigue run.
TEST_F(FatigueResults, TheCodeCheckPrintOffersTheCheckRun) {
  const Outcome r = Run("", "PRINT CODE-CHECK-RESULTS\n\nSUMMARY\n\n\n\n\n\n\n\n\nEXIT\n");
  EXPECT_NE(r.out.find("Run Name? /YIELD1/"), std::string::npos) << r.out;
}

// The fatigue life at each check position with colour coding on colours
// each member piece by piece, a life in the band of the usage it stands
// for: the design life (20 years) over the life.  A leg has two check
// positions: its foot, with the life of 9,500 years worked out above
// (usage 2.1E-03), and its top, where the storm's bending is nil and the
// axial stress stays below the curve's tail (no damage: the life 2E11
// years of the braces, usage 1E-10).  With usages above 1E-3 red, above
// 1E-6 yellow, else green, a leg is red at the sea bed and green at the
// deck; the braces are green throughout: the shortest life is the most
// alarming.  The legend gives the lives at the limits.
TEST_F(FatigueResults, LifeAtEachPositionColoursTheMembersPieceByPiece) {
  // The limits stay in descending order as they are lowered one by one
  // from the last level up.
  std::string levels = "DEFINE PRESENTATION DISPLAY COLOR-CODING ON\n";
  for (int level = 8; level >= 4; --level)
    levels += "DEFINE PRESENTATION DISPLAY LEVEL-" + std::to_string(level) + " GREEN 1E-" +
              std::to_string(level + 9) + "\n";
  const Outcome r = Run(
      levels + "DEFINE PRESENTATION DISPLAY LEVEL-3 GREEN 1E-9\n"
      "DEFINE PRESENTATION DISPLAY LEVEL-2 YELLOW 1E-6\nDEFINE PRESENTATION DISPLAY LEVEL-1 RED 1E-3\n"
      "DEFINE PRESENTATION DISPLAY COLOR-LEVELS-ACTIVE 3\n"
      "SELECT MEMBERS ONLY ALL ;\nSET PLOT FILE-PREFIX ./\nSET PLOT FILE-NAME LIFE\nSET DRAWING CHARACTERS HARDWARE\n"
      "DISPLAY FATIGUE-CHECK-RESULTS FAT1 LIFE-EACH-POSITION ABOVE 0.0\nPLOT\nEXIT\n",
      "", "/PLOT-FORMAT=POSTSCRIPT /DISPLAY-DEVICE=DUMMY /PLOT-COLOUR=ON");
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string ps = e2e::Read(dir_ / "LIFE.PS");
  // The life written at each position: four feet, the legs' tops and the
  // braces' ends; the legend's levels.
  const auto count = [&ps](const std::string& t) {
    std::size_t n = 0;
    for (std::size_t at = ps.find(t); at != std::string::npos; at = ps.find(t, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("(950"), 4u);
  EXPECT_EQ(count("(2.0E+11)"), 12u);
  for (const char* t : {"(Run      : FAT1)", "(Parameter: LifePos)", "(Life in years,)", "(usage = 20.0/life)",
                        "(< 2.0E+04)", "(< 2.0E+07)", "(else)"})
    EXPECT_NE(ps.find(t), std::string::npos) << t;
  KV_EXPECT_GS_RENDERS(dir_ / "LIFE.PS", dir_ / "LIFE.png");
  e2e::Pixmap pic;
  ASSERT_TRUE(e2e::RenderPixmap(dir_ / "LIFE.PS", dir_ / "LIFE.ppm", pic));
  const auto red = [](int r, int g, int b) { return r > 180 && g < 80 && b < 80; };
  const auto green = [](int r, int g, int b) { return g > 100 && g > r + 60 && g > b + 60; };
  // The page is turned: the feet stand at the left, the deck square with
  // the legs' tops at the right, the legend in the upper right corner.
  // Below the legend, by the feet only red, by the tops only green: each
  // leg changes colour half-way between its two check positions.
  EXPECT_GT(pic.Count(0.05f, 0.28f, 0.35f, 0.95f, red), 200);
  EXPECT_EQ(pic.Count(0.05f, 0.28f, 0.35f, 0.95f, green), 0);
  EXPECT_GT(pic.Count(0.62f, 0.80f, 0.40f, 0.95f, green), 500);
  EXPECT_EQ(pic.Count(0.62f, 0.80f, 0.40f, 0.95f, red), 0);
}

}  // namespace fatigue_results
