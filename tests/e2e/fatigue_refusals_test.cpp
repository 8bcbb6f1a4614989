// The fatigue runs on generated jackets of 40 members whose results file
// the test changes first: a wave case with an end force that is not a
// number, and a section that no structure can have.  Neither may give a
// member a passing damage row.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
  // member on a curve low enough for damage, and the print of its results
  // to OUT.LIS.
  Outcome RunFatigue(const std::string& setUp) {
    const std::string fatigue = e2e::LowCurveOnMembers(40);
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

}  // namespace fatigue_refusals
