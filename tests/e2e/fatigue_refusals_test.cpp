// The fatigue runs on generated jackets of 40 members whose results file
// the test changes first: a wave case with an end force that is not a
// number, and a section that no structure can have; and an SN curve that
// the damage cannot use.  None may give a member a passing damage row.
// One curve written in two equivalent forms gives one damage.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/generated_fatigue.h"
#include "tools/jacket/jacket.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace fatigue_refusals {

using e2e::Outcome;

// The three fatigue check types with the generated waves each runs on and
// the commands that set up its environment.
struct FatigueType {
  std::string type;
  jacket::Dynamics waves;
  std::string setUp;
};

std::vector<FatigueType> FatigueTypes() {
  jacket::Dynamics frequencies, heights, series;
  frequencies.frequencyDirections = 4;
  frequencies.frequencies = 12;
  heights.heightDirections = 2;
  heights.heights = 3;
  heights.heightSteps = 4;
  series.seriesDirections = 2;
  series.seriesSteps = 24;
  return {{"STOCHASTIC", frequencies, e2e::FourDirectionStatistics()},
          {"DETERMINISTIC", heights, "ASSIGN INDIVIDUAL-WAVE 0 LINEAR 1E8\nASSIGN INDIVIDUAL-WAVE 180 LINEAR 1E8\n"},
          {"TIME HISTORY", series, ""}};
}

// The number of times TEXT stands in OUT.
std::size_t Count(const std::string& out, const std::string& text) {
  std::size_t n = 0;
  for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) ++n;
  return n;
}

class FatigueRefusals : public e2e::ProgramTest {
 protected:
  // A generated jacket of 40 members, 2 static cases and WAVES as
  // JACKET.QIN, its model first changed by EDIT.  After a few files in one
  // process the interface-file writer answers a text record with the
  // status of an extended pointer table, which the sample jacket's writer
  // takes as a failure: each file is written by a process of its own.
  template <typename Edit>
  void WriteJacket(const jacket::Dynamics& waves, Edit edit) {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::Generate(40, 2, waves, model, error)) << error;
    edit(model);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int st = jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error);
      if (st != 0) std::fprintf(stderr, "%s\n", error.c_str());
      std::_Exit(st == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(e2e::ExitCode(status), 0);
  }

  // The transfer of JACKET.QIN, SETUP, then the fatigue run FAT1 of every
  // member on a curve low enough for damage (CURVES, when given, make
  // their own), and the print of its results to OUT.LIS.
  Outcome RunFatigue(const std::string& setUp, const std::string& curves = "") {
    const std::string fatigue = curves.empty() ? e2e::LowCurveOnMembers(40) : curves;
    return RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                        "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
                        "SET PRINT FILE LANDSCAPE ./ OUT\n",
                        setUp, fatigue,
                        "SELECT MEMBERS ONLY ALL ;\n"
                        "RUN FATIGUE-CHECK FAT1 'Fatigue of the generated jacket'\n"
                        "PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS "
                        "ABOVE 0.0 1.0 0.0 1.0\n"
                        "EXIT\n"},
                       {.print = "OUT.LIS", .fresh = true});
  }
};

// The forces of leg 1 (element 1, in the lowest bay) in the first wave
// case (case 3) not numbers: the axial force at both its ends, of a wave
// frequency case its real and its imaginary part.  Every fatigue type
// stops the hot spots of the leg's positions, marks its row failed, counts
// it after the summary and ends with a failing status.
TEST_F(FatigueRefusals, ForcesThatAreNotNumbersFailTheMember) {
  const struct {
    const char* name;
    float value;
  } values[] = {{"NaN", std::numeric_limits<float>::quiet_NaN()}, {"infinite", std::numeric_limits<float>::infinity()}};
  for (const FatigueType& t : FatigueTypes()) {
    for (const auto& v : values) {
      SCOPED_TRACE(t.type + ", " + v.name);
      ASSERT_NO_FATAL_FAILURE(WriteJacket(t.waves, [&](jacket::Model& m) {
        int changed = 0;
        const bool complex = t.waves.frequencies > 0;
        for (jacket::Record& r : m.records) {
          if (r.group != "RVFORCES" || r.words[1] != 3.0f || r.words[2] != 1.0f) continue;
          for (std::size_t w : complex ? std::vector<std::size_t>{5, 6, 17, 18} : std::vector<std::size_t>{5, 11})
            r.words[w] = v.value;
          ++changed;
        }
        ASSERT_EQ(changed, 1);
      }));
      const Outcome r = RunFatigue(t.setUp);
      EXPECT_EQ(r.code, 2) << r.out;
      // One message for each of the leg's four positions, with the count
      // of its hot spots after the first.
      std::vector<std::string> told = {"Element results not finite: member        1, load case        3",
                                       "The type of FATIGUE check you selected is...: " + t.type};
      for (const char* p : {"1", "2", "3", "4"})
        told.insert(told.end(), {std::string("Member        1, position   ") + p +
                                     ", hot spot  1: stress or damage not finite",
                                 "and  7 more hot spots of the position"});
      told.insert(told.end(), {"Fatigue check completed",
                               "Note: Member        1, load case NONE    , usage factor is not a number",
                               "|         1   |  NONE       |  *Not finite*, not checked  |",
                               "Members not checked, forces or stresses not finite:      1"});
      e2e::ExpectInOrder(r.out, told);
      EXPECT_EQ(Count(r.out, "stress or damage not finite"), 4u) << r.out;
      EXPECT_EQ(r.out.find("$NONE"), std::string::npos) << r.out;
      e2e::ExpectInOrder(r.print, {"\n 1            PIPE     1        *Not finite*\n"});
    }
  }
}

// The section LEG of the four legs of the lowest bay (members 1 to 4)
// with a wall thicker than half its diameter: the transfer says that its
// members will not be checked, and the fatigue run keeps to that as the
// member run does.  It tells each of them, lists them as not checked,
// counts them after the summary and gives them no row.
TEST_F(FatigueRefusals, ASectionNoStructureCanHaveIsNotChecked) {
  const FatigueType t = FatigueTypes().front();
  ASSERT_NO_FATAL_FAILURE(WriteJacket(t.waves, [&](jacket::Model& m) {
    float section = 0.0f;
    for (const jacket::Record& r : m.records)
      if (r.group == "GELREF1" && r.words[1] == 1.0f) section = r.words[9];
    int changed = 0;
    for (jacket::Record& r : m.records)
      if (r.group == "GPIPE" && r.words[1] == section) {
        r.words[4] = 0.6f * r.words[3];
        ++changed;
      }
    ASSERT_EQ(changed, 1);
  }));
  const Outcome r = RunFatigue(t.setUp);
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<std::string> told = {"Section      LEG has a value no structure can have:",
                                   "must not exceed half the diameter", "Members that use it will not be checked.",
                                   "The type of FATIGUE check you selected is...: STOCHASTIC"};
  std::vector<std::string> listed = {"Fatigue check completed"};
  for (const char* m : {"1", "2", "3", "4"}) {
    const std::string member = std::string("       ") + m;
    told.insert(told.end(), {"Section      LEG of member " + member + ":", "must not exceed half the diameter",
                             "No results calculated for member " + member});
    listed.push_back("Member " + member + " not checked: invalid section LEG");
    EXPECT_EQ(r.print.find("\n " + std::string(m) + "            PIPE "), std::string::npos) << r.print;
  }
  listed.push_back("Members not checked for invalid material or section data:      4");
  e2e::ExpectInOrder(r.out, told);
  e2e::ExpectInOrder(r.out, listed);
  // The other members have their rows.
  e2e::ExpectInOrder(r.print, {"\n 5            PIPE "});
}

// The print's result rows: its lines from the first member's row on,
// without the date and time of the page heads.
std::string ResultRows(const std::string& print) {
  const std::size_t at = print.find("\n 1            PIPE ");
  if (at == std::string::npos) return {};
  std::string rows;
  for (std::size_t from = at + 1, end; from < print.size(); from = end + 1) {
    end = std::min(print.find('\n', from), print.size());
    const std::string line = print.substr(from, end - from);
    if (line.rfind(" DATE:", 0) != 0) rows += line + "\n";
  }
  return rows;
}

// The curve LOW written with an arbitrary tail of slope 5 whose second
// segment runs on is the curve of the default tail (5 = 2 x 3 - 1): every
// fatigue type gives every member the same damage with both, and neither
// is refused.
TEST_F(FatigueRefusals, TwoFormsOfOneCurveGiveOneDamage) {
  for (const FatigueType& t : FatigueTypes()) {
    SCOPED_TRACE(t.type);
    ASSERT_NO_FATAL_FAILURE(WriteJacket(t.waves, [](jacket::Model&) {}));
    std::vector<std::string> rows;
    for (const char* tail : {"DEFAULT-TAIL ALIGNED-WITH-SECOND", "ARBITRARY-TAIL 5 ALIGNED-WITH-SECOND"}) {
      SCOPED_TRACE(tail);
      const Outcome r = RunFatigue(t.setUp, e2e::LowCurveOnMembers(40, tail));
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_EQ(r.out.find("SN-curve segments"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("refused"), std::string::npos) << r.out;
      rows.push_back(ResultRows(r.print));
      // The leg heads the rows with a damage, not the floor of none.
      EXPECT_EQ(rows.back().substr(0, rows.back().find('\n')).find("1.00E-10"), std::string::npos) << r.print;
      EXPECT_NE(rows.back().find("\n 40           PIPE "), std::string::npos) << r.print;
    }
    EXPECT_EQ(rows[0], rows[1]);
  }
}

// A curve of three segments whose stored stress at the second
// intersection is gone, as a database of an earlier program or a damaged
// one may hold it: the stochastic damage cannot use it.  Leg 1 on it, the
// other members on LOW.  The leg is not taken for a member without
// stress: it is told once with the curve, its first position and hot spot
// and why (not once per sea state), its row says it was refused, the run
// lists and counts it as not checked and ends with a failing status.
TEST_F(FatigueRefusals, ARefusedCurveLeavesItsMemberNotChecked) {
  const FatigueType t = FatigueTypes().front();
  ASSERT_NO_FATAL_FAILURE(WriteJacket(t.waves, [](jacket::Model&) {}));
  // log A0 = 3 x 6 + 7 = 25, log A1 = 25 + 2 x 6 = 37.
  const Outcome made = RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                    "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n",
                                    t.setUp, e2e::LowCurveOnMembers(40),
                                    "CREATE SN-CURVE BAD USER 'Three segments' 3 1E6 7 ARBITRARY-TAIL 5 "
                                    "ARBITRARY-TAIL 8 7\n"
                                    "ASSIGN SN-CURVE MEMBER 1 SAME BAD\n"
                                    "EXIT\n"},
                                   {.fresh = true});
  ASSERT_EQ(made.code, 0) << made.out;
  {
    const std::filesystem::path db = dir_ / "T.MOD";
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::vector<float> known = {3, 1e6f, 7, 25, 5, -1, 8, 37, 7};
    int found = 0;
    for (std::size_t at = 0; at + 4 * known.size() <= bytes.size(); at += 4) {
      bool same = true;
      for (std::size_t k = 0; k < known.size() && same; ++k) {
        float v = 0.0f;
        std::memcpy(&v, bytes.data() + at + 4 * k, 4);
        same = k == 5 || v == known[k];
      }
      if (!same) continue;
      const float none = 0.0f;
      f.seekp(static_cast<std::streamoff>(at + 4 * 5));
      f.write(reinterpret_cast<const char*>(&none), 4);
      ++found;
    }
    ASSERT_EQ(found, 1);
  }
  // In this process and shared out over three workers.
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    const std::string run = "FAT" + std::to_string(workers);
    std::string prints;
    for (const char* format : {"FULL", "MEDIUM", "BRIEF", "SUMMARY"})
      for (const char* by : {"MEMBER", "JOINT"})
        prints += "PRINT FATIGUE-CHECK-RESULTS " + run + " " + format + " " + by +
                  " WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n";
    ::setenv("KOLVANTER_WORKERS", std::to_string(workers).c_str(), 1);
    const Outcome r = RunCommands({"SET PRINT FILE LANDSCAPE ./ OUT\n"
                                   "SELECT MEMBERS ONLY ALL ;\n"
                                   "RUN FATIGUE-CHECK " + run + " 'Fatigue of the generated jacket'\n",
                                   prints, "EXIT\n"},
                                  {.status = "Old", .print = "OUT.LIS"});
    ::unsetenv("KOLVANTER_WORKERS");
    EXPECT_EQ(r.code, 2) << r.out;
    e2e::ExpectInOrder(r.out, {"The type of FATIGUE check you selected is...: STOCHASTIC",
                               "Member        1, position   1, hot spot  1: SN curve BAD refused",
                               "S at intersection of SN-curve segments is negative or null",
                               "and 31 more hot spots of the member on the curve", "Fatigue check completed",
                               "|         1   |  NONE       |  *Refused*, not checked     |",
                               "Member        1 not checked: refused curve BAD",
                               "Members not checked, SN curve refused:      1"});
    EXPECT_EQ(Count(r.out, "SN curve BAD refused"), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "S at intersection of SN-curve segments"), 1u) << r.out;
    EXPECT_EQ(r.out.find("forces or stresses not finite"), std::string::npos) << r.out;
    EXPECT_EQ(r.print.find("*Not finite*"), std::string::npos) << r.print;
    // Each of the four prints by member shows the leg's row refused; the
    // prints by joint list braces, which the leg is not.  None shows a
    // damage of the refused positions.
    e2e::ExpectInOrder(r.print, {"\n 1            PIPE     1        *Refused*\n", "\n 2            PIPE "});
    EXPECT_EQ(Count(r.print, "\n 1            PIPE     1        *Refused*"), 4u) << r.print;
    for (const char* bad : {"NaN", "Inf"}) EXPECT_EQ(r.print.find(bad), std::string::npos) << bad;
  }
}

}  // namespace fatigue_refusals
