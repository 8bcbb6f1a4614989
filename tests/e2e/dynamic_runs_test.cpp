// The fatigue and earthquake runs on generated jackets of 40 members
// that carry the dynamic results of their kind, from a command file in
// line mode: the stochastic run on wave frequencies with the wave
// statistics of four directions, the deterministic run on wave heights
// with their occurrences, the time-history run on time series, and the
// earthquake run on eigen modes with a spectrum and damping for each
// direction, and a yield check under the forces of the earthquake.  Each
// run is carried out (the program ends with 0), the
// print of runs lists it, and the fatigue runs print a damage row for
// every member, with damage where the waves reach.  A database opened
// again runs the time-history check as the session of its transfer did.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/generated_fatigue.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace dynamic_runs {

namespace fs = std::filesystem;
using e2e::Outcome;
namespace fs = std::filesystem;

class DynamicRuns : public e2e::ProgramTest {
 protected:
  // A generated jacket of 40 members and 2 static cases with OPTIONS as
  // JACKET.QIN.
  void Generate(const std::string& options) {
    std::string all = "--size 40 2 ";
    all += options;
    EXPECT_EQ(e2e::ExitCode(GenerateJacket(all)), 0) << all;
  }
  // A generated jacket of 40 members and 2 static cases with OPTIONS as
  // JACKET.QIN, then COMMANDS after its transfer, the print to OUT.LIS.
  Outcome Run(const std::string& options, const std::string& commands) {
    Generate(options);
    return RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                        "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
                        "SET PRINT FILE LANDSCAPE ./ OUT\n",
                        commands, "PRINT RUN\nEXIT\n"},
                       {.print = "OUT.LIS"});
  }
};

// The damage of each member row of a fatigue print (member, type, joint,
// the outcome when it fails, damage, life).
std::vector<double> Damages(const std::string& print) {
  const std::regex row("\n [0-9]+ +PIPE +[0-9]+ +(?:\\*\\*Fail\\*\\* +)?([0-9]\\.[0-9]{2}E[-+][0-9]{2})  [0-9]\\.[0-9]{2}E[-+][0-9]{2} ");
  std::vector<double> d;
  for (auto it = std::sregex_iterator(print.begin(), print.end(), row); it != std::sregex_iterator(); ++it)
    d.push_back(std::stod((*it)[1].str()));
  return d;
}

// The same as the damage of each member by its name.
std::map<int, double> MemberDamages(const std::string& print) {
  const std::regex row("\n ([0-9]+) +PIPE +[0-9]+ +(?:\\*\\*Fail\\*\\* +)?([0-9]\\.[0-9]{2}E[-+][0-9]{2})  [0-9]\\.[0-9]{2}E[-+][0-9]{2} ");
  std::map<int, double> d;
  for (auto it = std::sregex_iterator(print.begin(), print.end(), row); it != std::sregex_iterator(); ++it)
    d[std::stoi((*it)[1].str())] = std::stod((*it)[2].str());
  return d;
}

TEST_F(DynamicRuns, EachFatigueRunIsCarriedOutOnItsWaves) {
  // A curve low enough for damage on every member.
  std::string fatigue = e2e::LowCurveOnMembers(40);
  fatigue +=
      "SELECT MEMBERS ONLY ALL ;\n"
      "RUN FATIGUE-CHECK FAT1 'Fatigue of the generated jacket'\n"
      "PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n";
  const std::string statistics = e2e::FourDirectionStatistics();
  struct Case {
    std::string options, setUp, type;
    std::vector<std::string> basis;  // the run's opening lines on what its damage stands on
  };
  const std::string applied = "Fatigue safety factors......................: Applied, each position's own";
  const Case cases[] = {
      {"--wave-frequencies 4 12 --modes 2", statistics, "STOCHASTIC",
       {"Damage for the fatigue life of..............: 20.0 years\n", applied}},
      // Heights of 20, 13.3 and 6.7 m from 0 and 180 degrees, 1E8 waves
      // on the log-linear line of each direction.
      {"--wave-heights 2 3 4", "ASSIGN INDIVIDUAL-WAVE 0 LINEAR 1E8\nASSIGN INDIVIDUAL-WAVE 180 LINEAR 1E8\n",
       "DETERMINISTIC",
       {"Damage for the fatigue life of..............: 20.0 years\n",
        "Wave counts for the exposure time of........: 20.0 years\n",
        "No fatigue exposure time is given: the fatigue life is taken", applied}},
      // The 24 steps of 0.5 s each.
      {"--time-histories 2 24 --modes 2", "", "TIME HISTORY",
       {"Fatigue exposure time.......................: Unit Time\n",
        "Exposure time in seconds....................: 1.0\n",
        "Fatigue safety factors......................: Not applied\n",
        "DEFINE FATIGUE-SAFETY-FACTOR ON applies the positions' factors",
        "Time window, steps..........................:      1 to     24 by      1\n",
        "Time window, time...........................: 0.0 s to 11.5 s, 24 steps\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const Outcome r = Run(c.options, c.setUp + fatigue);
    EXPECT_EQ(r.code, 0) << r.out;
    e2e::ExpectInOrder(r.out, {"Fatigue check type is set to ........ : " + c.type,
                               "The type of FATIGUE check you selected is...: " + c.type,
                               "The number of members to be checked is......:     40"});
    const std::size_t opening = r.out.find("Performing fatigue check");
    ASSERT_NE(opening, std::string::npos) << r.out;
    e2e::ExpectInOrder(r.out.substr(opening), c.basis);
    e2e::ExpectInOrder(r.out.substr(opening), {c.basis.back(), "Now starting to process member", "Fatigue check completed"});
    // A row for every member, and damage where the waves reach (a row
    // without damage holds the least, 1E-10).
    const std::vector<double> damage = Damages(r.print);
    EXPECT_EQ(damage.size(), 40u) << r.print;
    EXPECT_GT(*std::max_element(damage.begin(), damage.end()), 1e-6) << r.print;
    e2e::ExpectInOrder(r.print, {c.type, "fatigue check results", "Print of runs", " Run Name : FAT1\n",
                                 " Number of members checked ....................... : 40\n"});
  }
}

// A database opened again runs the time-history check that its transfer's
// session ran, as it stands and within a time window defined in the
// session: the same damage rows and the same report.
TEST_F(DynamicRuns, ADatabaseOpenedAgainRunsTheTimeHistoryCheck) {
  Generate("--time-histories 2 24 --modes 2");
  std::string setUp =
      "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
      "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
      "CREATE SN-CURVE LOW USER 'Slope 3 through 1 MPa at 1E7 cycles' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
  for (int m = 1; m <= 40; ++m) setUp += "ASSIGN SN-CURVE MEMBER " + std::to_string(m) + " SAME LOW\n";
  const Outcome made = RunCommands({setUp, "EXIT\n"});
  ASSERT_EQ(made.code, 0) << made.out;
  ASSERT_NE(made.out.find("Fatigue check type is set to ........ : TIME HISTORY"), std::string::npos) << made.out;
  fs::copy_file(dir_ / "T.MOD", dir_ / "KEPT.MOD");
  // The run writes its damage records to DAM.QIN as well.
  const std::string run =
      "SET PRINT FILE LANDSCAPE ./ OUT\n"
      "DEFINE FATIGUE-DAMAGE-TO-FILE ON ./ DAM QIN-DIRECT-ACCESS\n"
      "SELECT MEMBERS ONLY ALL ;\n"
      "RUN FATIGUE-CHECK FAT1 'Fatigue of the generated jacket'\n"
      "PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n"
      "EXIT\n";
  // What a run said from the start of the check on.
  const auto tail = [](const Outcome& r) {
    const std::size_t at = r.out.find("Performing fatigue check");
    return at == std::string::npos ? std::string() : r.out.substr(at);
  };
  // The commands before the run: none, and a window of every second step
  // from 1 s to 9 s of the series.
  const std::string windows[] = {"",
                                 "DEFINE TIME-HISTORY-FATIGUE-TIME TIME-START 1.0\n"
                                 "DEFINE TIME-HISTORY-FATIGUE-TIME TIME-END 9.0\n"
                                 "DEFINE TIME-HISTORY-FATIGUE-TIME TIME-STEP-INTERVAL 2\n"};
  std::vector<double> whole;
  for (const std::string& window : windows) {
    SCOPED_TRACE(window);
    const Outcome transferred = RunCommands({setUp, window, run}, {.print = "OUT.LIS"});
    const std::string records = e2e::Read(dir_ / "DAM.QIN");
    fs::remove(dir_ / "DAM.QIN");
    fs::copy_file(dir_ / "KEPT.MOD", dir_ / "T.MOD", fs::copy_options::overwrite_existing);
    const Outcome reopened = RunCommands({window, run}, {.status = "Old", .print = "OUT.LIS"});
    for (const Outcome* r : {&transferred, &reopened}) {
      EXPECT_EQ(r->code, 0) << r->out;
      e2e::ExpectInOrder(r->out, {"The type of FATIGUE check you selected is...: TIME HISTORY",
                                  "The number of members to be checked is......:     40", "Fatigue check completed"});
      EXPECT_EQ(r->out.find("has no identifiers"), std::string::npos) << r->out;
    }
    // The damage records name each direction's series by its result case
    // and load case.
    EXPECT_FALSE(records.empty());
    EXPECT_TRUE(e2e::Read(dir_ / "DAM.QIN") == records);
    const std::vector<double> damage = Damages(transferred.print);
    ASSERT_EQ(damage.size(), 40u) << transferred.print;
    EXPECT_GT(*std::max_element(damage.begin(), damage.end()), 1e-6) << transferred.print;
    EXPECT_EQ(Damages(reopened.print), damage) << reopened.print;
    EXPECT_EQ(tail(reopened), tail(transferred));
    // The window gives other damage than the whole series.
    if (whole.empty()) whole = damage;
    else EXPECT_NE(damage, whole);
  }
}

// The time-history settings that the engineer chose stay with the database:
// opened again it runs on the exposure time and the safety factors of the
// session that chose them, with the same damage, and its opening lines say
// so.  Member 16 takes a safety factor of 2 at each position.
TEST_F(DynamicRuns, ADatabaseOpenedAgainKeepsTheTimeHistorySettingsOfItsSession) {
  Generate("--time-histories 2 24 --modes 2");
  const auto run = [](const std::string& name) {
    return "SET PRINT FILE LANDSCAPE ./ OUT\n"
           "SELECT MEMBERS ONLY ALL ;\n"
           "RUN FATIGUE-CHECK " + name + " 'Fatigue of the generated jacket'\n"
           "PRINT FATIGUE-CHECK-RESULTS " + name +
           " FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n"
           "EXIT\n";
  };
  const std::string unit = "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                           "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n" +
                           e2e::LowCurveOnMembers(40) + "ASSIGN FATIGUE-SAFETY-FACTOR MEMBER 16 INDIVIDUAL 2 2 2 2\n";
  const Outcome perSecond = RunCommands({unit, run("FAT1")}, {.print = "OUT.LIS", .fresh = true});
  const Outcome chosen = RunCommands({unit,
                                      "DEFINE TIME-HISTORY-FATIGUE-TIME SELECT-FATIGUE-EXPOSURE-TIME USER-TIME 25\n"
                                      "DEFINE FATIGUE-SAFETY-FACTOR ON\n",
                                      run("FAT1")},
                                     {.print = "OUT.LIS", .fresh = true});
  const Outcome reopened = RunCommands({run("FAT2")}, {.status = "Old", .print = "OUT.LIS"});
  for (const Outcome* r : {&perSecond, &chosen, &reopened}) EXPECT_EQ(r->code, 0) << r->out;
  for (const Outcome* r : {&chosen, &reopened}) {
    e2e::ExpectInOrder(r->out, {"Performing fatigue check",
                                "Fatigue exposure time.......................: User Time, 25.0 years\n",
                                "Exposure time in seconds....................: 7.884E+08\n",
                                "Fatigue safety factors......................: Applied, each position's own\n",
                                "Time window, steps..........................:      1 to     24 by      1\n",
                                "Fatigue check completed"});
  }
  const std::map<int, double> once = MemberDamages(perSecond.print), damage = MemberDamages(chosen.print);
  ASSERT_EQ(once.size(), 40u) << perSecond.print;
  ASSERT_EQ(damage.size(), 40u) << chosen.print;
  EXPECT_EQ(MemberDamages(reopened.print), damage) << reopened.print;
  // 25 years of the damage per second of the series, member 16 twice that
  // (a member without damage keeps the least, 1E-10).
  int damaged = 0;
  for (const auto& [member, perSec] : once) {
    if (perSec <= 1e-9) continue;
    ++damaged;
    const double factor = (member == 16 ? 2.0 : 1.0) * 25.0 * 3.1536e7;
    EXPECT_NEAR(damage.at(member), perSec * factor, 0.01 * damage.at(member)) << "member " << member;
  }
  EXPECT_GT(damaged, 0);
  EXPECT_GT(damage.at(16), 1.0);
  EXPECT_NE(reopened.print.find("**Fail**"), std::string::npos);
}

// A default given to check positions when they are made, changed while
// positions exist, does not reach them; the command says how many keep
// their own and which command changes them.  A member's positions are made
// when its fatigue data is first given: the SN curve of every member of the
// generated jacket gives 160, four a member.
TEST_F(DynamicRuns, ADefaultChangedWhilePositionsExistSaysWhatItLeaves) {
  Generate("");
  const std::string factor = "The default fatigue safety factor is given to new check positions:";
  const std::string curve = "The default SN curve is given to new check positions:";
  const struct {
    std::string commands;
    std::vector<std::string> told;  // in this order; none: no such message
  } steps[] = {
      // No positions yet.
      {"DEFINE FATIGUE-CONSTANTS DEFAULT-FATIGUE-SAFETY-FACTOR 1.5\n", {}},
      {"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n" +
           e2e::LowCurveOnMembers(40) + "DEFINE FATIGUE-CONSTANTS DEFAULT-FATIGUE-SAFETY-FACTOR 2\n",
       {factor, "   160 check positions keep their own, which the fatigue runs use.",
        "ASSIGN FATIGUE-SAFETY-FACTOR ... changes them."}},
      {"ASSIGN FATIGUE-SAFETY-FACTOR MEMBER 1 INDIVIDUAL 3 3 3 3\n"
       "DEFINE FATIGUE-CONSTANTS DEFAULT-FATIGUE-SAFETY-FACTOR 3\n",
       {factor, "   156 check positions keep their own, which the fatigue runs use."}},
      // The same value again changes nothing.
      {"DEFINE FATIGUE-CONSTANTS DEFAULT-FATIGUE-SAFETY-FACTOR 3\n", {}},
      {"CREATE SN-CURVE LOWER USER 'Slope 3 through 1 MPa at 1E8 cycles' 3 1E6 8 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
       "DEFINE FATIGUE-CONSTANTS DEFAULT-SN-CURVE LOWER\n",
       {curve, "   160 check positions keep their own, which the fatigue runs use.", "ASSIGN SN-CURVE ... changes them."}},
      // The members' positions have this curve already.
      {"DEFINE FATIGUE-CONSTANTS DEFAULT-SN-CURVE LOW\n", {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.commands);
    const Outcome r = RunCommands({step.commands, "EXIT\n"}, {.status = &step == steps ? "New" : "Old",
                                                              .fresh = &step == steps});
    EXPECT_EQ(r.code, 0) << r.out;
    if (step.told.empty()) {
      EXPECT_EQ(r.out.find("given to new check positions"), std::string::npos) << r.out;
    } else {
      e2e::ExpectInOrder(r.out, step.told);
    }
  }
}

// A wave direction is picked by its number: with twelve directions 30 is
// direction 30.0 (not an abbreviation of 300.0 and 330.0), and 0.00 and 0
// are direction 0.0.
TEST_F(DynamicRuns, ADirectionIsPickedByItsNumber) {
  const Outcome r = Run("--wave-frequencies 12 2",
                        "CREATE WAVE-STATISTICS WS1 'One sea state' SCATTER-DIAGRAM PROBABILITY ( ONLY 2.5 6.5 1.0 )\n"
                        "ASSIGN WAVE-STATISTICS 30 WS1\n"
                        "ASSIGN WAVE-STATISTICS 0.00 WS1\n"
                        "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
                        "ASSIGN WAVE-DIRECTION-PROBABILITY 3E1 0.5\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("Ambiguous input"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("does not match alternative list"), std::string::npos) << r.out;
  // The journal holds the value picked, as the list gives it.
  e2e::ExpectInOrder(e2e::Read(dir_ / "T.JNL"), {"ASSIGN WAVE-STATISTICS 30", "ASSIGN WAVE-STATISTICS 0"});
}

TEST_F(DynamicRuns, TheEarthquakeRunIsCarriedOutOnTheModes) {
  std::string commands =
      "CREATE EARTHQUAKE-SPECTRUM EQS1 'Design spectrum' ACCELERATION ( 1.0 2.0 30.0 2.0 ) ;\n"
      "CREATE EARTHQUAKE-DAMPING-FUNCTION EQD1 'Five percent' CONSTANT 0.05\n";
  for (const char* dir : {"X", "Y", "Z"}) {
    commands += std::string("ASSIGN EARTHQUAKE-SPECTRUM ") + dir + " EQS1 1.0\n";
    commands += std::string("ASSIGN EARTHQUAKE-DAMPING-FUNCTION ") + dir + " EQD1\n";
  }
  commands +=
      "SELECT MODE-SHAPE ONLY ALL\n"
      "SELECT MEMBERS ONLY ALL ;\n"
      "PRINT MODAL-MASS CURRENT\n"
      "RUN EARTHQUAKE-CHECK EQ1 'Earthquake of the generated jacket' ALL CURRENT\n"
      // The forces of the run are a load case of their own: a yield check
      // under it.
      "SELECT LOAD-CASE ONLY EQ1 ;\n"
      "RUN YIELD-CHECK YLD1 'Yield under the earthquake'\n";
  const Outcome r = Run("--modes 6", commands);
  EXPECT_EQ(r.code, 0) << r.out;
  e2e::ExpectInOrder(r.out, {"Number of Modeshapes Transferred..... :      6", "Performing earthquake check",
                             "The FORCE         results of the earthquake check is saved",
                             "The number of loadcases to be checked is... :      1"});
  // The highest usage, under the earthquake: some, and well below 1.
  std::smatch usage;
  ASSERT_TRUE(std::regex_search(r.out, usage, std::regex("\\| +[0-9]+ +\\| +EQ1 +\\| +([0-9]\\.[0-9]{3}) +\\| +Pass +\\|")))
      << r.out;
  EXPECT_GT(std::stod(usage[1].str()), 0.001);
  EXPECT_LT(std::stod(usage[1].str()), 0.5);
  // A row of effective modal masses for each mode, named by its result
  // case, 3 to 8, then their sums.
  const std::regex row("\n [3-8] +[0-9]\\.[0-9]{3} +[0-9]\\.[0-9]{2}E[-+][0-9]{2} ");
  EXPECT_EQ(std::distance(std::sregex_iterator(r.print.begin(), r.print.end(), row), std::sregex_iterator()), 6)
      << r.print;
  e2e::ExpectInOrder(r.print, {"Effective Modal Mass", "Modal Mass      ", "Print of runs", " Run Name : EQ1\n",
                               " Run Type : CQC               FORCE\n", " Run Name : YLD1\n"});
}

// The wind cases of the generator are what the wind module reads: a wind
// command after the transfer reads the geometry, gives every member its
// local axes, and reads the modes and the static wind loads (BELOAD1) of
// both directions without a complaint.
TEST_F(DynamicRuns, TheWindModuleReadsTheGeneratedModesAndWindLoads) {
  const Outcome r = Run("--modes 4 --wind 2", "ASSIGN WIND-FATIGUE COHERENCE-MODEL NPD\n");
  EXPECT_EQ(r.code, 0) << r.out;
  e2e::ExpectInOrder(r.out, {"Reading geometry data from Results Interface File ./JACKET.QIN",
                             "Local Coordinate system assigned to 40 elements",
                             "Reading loads from Results Interface File ./JACKET.QIN. Please wait....",
                             "Reading of static wind loads from Results Interface File completed.",
                             "Reading of ./JACKET.QIN completed"});
  for (const char* complaint : {"No wind loads", "Error", "not properly", "does not exist"})
    EXPECT_EQ(r.out.find(complaint), std::string::npos) << complaint << "\n" << r.out;
}

// The time window of a time-history run, given one field per command from
// a command file, reaches the run: its damage dump heads each series with
// the steps, the increment, the start, the end and the duration of the
// window, the stress level and the exposure time.  The series of the
// generated jacket hold 24 steps of 0.5 s, from 0 to 11.5 s.  A window
// from 1.0 to 10.0 s every third step takes the instants 3, 6, ..., 21: 7
// steps 1.5 s apart over 9.0 s.  A start of 1.2 s is moved up to the next
// instant, 1.5 s (instant 4), an end of 10.2 s down to 10.0 s (instant 21),
// and an interval of 100 down to the 21 - 4 = 17 instants spanned: 2
// steps 8.5 s apart, each change told.
TEST_F(DynamicRuns, TheTimeWindowOfATimeHistoryRunReachesTheRun) {
  std::string fatigue = "CREATE SN-CURVE LOW USER 'Low' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
  for (int m = 1; m <= 40; ++m) fatigue += "ASSIGN SN-CURVE MEMBER " + std::to_string(m) + " SAME LOW\n";
  fatigue +=
      "DEFINE FATIGUE-DUMP DUMP-FILE-NAME 'TH'\n"
      "DEFINE FATIGUE-DUMP TIME-HISTORY TIME-HISTORY-FATIGUE-DAMAGE ON\n"
      "SELECT MEMBERS ONLY 1 ;\n"
      "RUN FATIGUE-CHECK FAT1 'Time history in a window'\n";
  const std::string define = "DEFINE TIME-HISTORY-FATIGUE-TIME ";
  struct Case {
    std::vector<std::string> window;  // the fields, one command each
    std::vector<std::string> told;    // on the screen, in this order; none: no change told
    std::vector<std::string> dumped;  // lines of the dump, in this order
  };
  const Case cases[] = {
      {{"SELECT-FATIGUE-EXPOSURE-TIME USER-TIME 2.5", "TIME-START 1.0", "TIME-END 10.0", "TIME-STEP-INTERVAL 3",
        "STRESS-LEVEL 2E-4"},
       {},
       {" 1         7      1.5        1.0        10.0       9.0        0.0\n",
        " 2         7      1.5        1.0        10.0       9.0        180.0\n",
        " Damage calculated for time series with stresses above:       2.000E-04\n",
        " Fatigue Damage for User Time = 2.5 Years:\n"}},
      {{"SELECT-FATIGUE-EXPOSURE-TIME TARGET-FATIGUE-LIFE", "TIME-START 1.2", "TIME-END 10.2",
        "TIME-STEP-INTERVAL 100"},
       {"Time range changed to:", "Time Range Start   = 1.5", "Time Range End     = 11.5",
        "Time range changed to:", "Time Range End     = 10.0", "Time Step Interval = 1",
        "Time range changed to:", "Time Range Start   = 1.5", "Time Range End     = 10.0",
        "Time Step Interval = 17"},
       {" 1         2      8.5        1.5        10.0       8.5        0.0\n",
        " Damage calculated for time series with stresses above:       1.000E-04\n",
        " Fatigue Damage for Target Fatigue Life = 20.0 Years:\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.front());
    std::string window;
    for (const std::string& w : c.window) window += define + w + "\n";
    const Outcome r = Run("--time-histories 2 24 --modes 2", window + fatigue);
    EXPECT_EQ(r.code, 0) << r.out;
    e2e::ExpectInOrder(r.out, c.told);
    if (c.told.empty()) {
      EXPECT_EQ(r.out.find("Time range changed to:"), std::string::npos) << r.out;
    }
    e2e::ExpectInOrder(r.out, {"The type of FATIGUE check you selected is...: TIME HISTORY", "Fatigue check completed"});
    std::vector<std::string> journalled;
    for (const std::string& w : c.window) journalled.push_back(define + w + "\n");
    e2e::ExpectInOrder(e2e::Unwrapped(e2e::Read(dir_ / "T.JNL")), journalled);
    e2e::ExpectInOrder(e2e::Read(dir_ / "TH.DMP"),
                       {" LoadCase Steps Increment TimeStart TimeEnd   Duration  WaveDirection\n"});
    e2e::ExpectInOrder(e2e::Read(dir_ / "TH.DMP"), c.dumped);
    fs::remove(dir_ / "T.MOD");
    fs::remove(dir_ / "T.JNL");
    fs::remove(dir_ / "TH.DMP");
  }
}

}  // namespace dynamic_runs
