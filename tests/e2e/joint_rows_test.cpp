// A joint check on generated jackets whose database outgrows the page pool
// while the run stores its rows: the rows are sorted at the end of the run
// and every one of them is kept, one per brace end and load case, each
// found again by its key.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

class JointRowsTest : public ProgramTest {
 protected:
  // The generated jacket of MEMBERS members and CASES load cases as
  // JACKET.QIN; the writer's exit status.
  int Generate(int members, int cases) const {
    std::string options = "--size ";
    options += std::to_string(members);
    options += " ";
    options += std::to_string(cases);
    return ExitCode(GenerateJacket(options));
  }
  // A new database with the jacket, its load cases, every joint punching
  // checked as P1, the run printed, and every row of the run printed: the
  // print of selected joints and load cases finds each brace end's row of
  // each load case by its key.
  Outcome Check() const {
    return RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                        "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
                        "SELECT LOAD-SET LOADS\n"
                        "SELECT LOAD-CASE ONLY ALL ;\n"
                        "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
                        "SELECT JOINTS ONLY ALL ;\n"
                        "RUN PUNCH-CHECK P1 'Punching shear check'\n"
                        "PRINT RUN\n"
                        "PRINT CODE-CHECK-RESULTS P1 SUMMARY SELECTED-JOINTS-AND-LOADCASES "
                        "ABOVE 0.0 1.0 0.0 1.0\n"
                        "EXIT\n"},
                       {.fresh = true});
  }
  // The text after LABEL up to the end of its line, "" when OUT lacks it.
  static std::string After(const std::string& out, std::string_view label) {
    const std::size_t at = out.find(label);
    if (at == std::string::npos) return "";
    const std::size_t from = at + label.size();
    return out.substr(from, out.find('\n', from) - from);
  }
  // The brace ends of the transferred jacket, -1 when not given.
  static long BraceEnds(const std::string& out) {
    const std::string n = After(out, "Number of joint brace assignments.... :");
    return n.empty() ? -1 : std::stol(n);
  }
  // The rows of the result print: lines whose third column (columns 19-27)
  // holds a load case number, followed by its three-letter condition,
  // whether or not the joint and brace are repeated.
  static long PrintedRows(const std::string& out) {
    const auto isRow = [](std::string_view line) {
      if (line.size() < 31 || line[30] != ' ') return false;
      const std::string_view lc = line.substr(18, 9), cnd = line.substr(27, 3);
      const std::size_t end = lc.find(' ');
      const std::string_view number = lc.substr(0, end);
      return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos &&
             (end == std::string_view::npos || lc.find_first_not_of(' ', end) == std::string_view::npos) &&
             cnd.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
    };
    long rows = 0;
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = std::min(out.find('\n', at), out.size());
      rows += isRow(std::string_view(out).substr(at, end - at)) ? 1 : 0;
      at = end + 1;
    }
    return rows;
  }
};

TEST_F(JointRowsTest, EveryRowOfARunPastThePagePoolIsKept) {
#ifndef NDEBUG
  GTEST_SKIP() << "a model of this size takes minutes without the optimiser: "
                  "the test runs in the optimised build";
#endif
  // The rows of a run (one per brace end and load case) are written into a
  // key index whose leaves span several pages and sorted at the end of the
  // run.  With 1000 members and 50 load cases the database stays within
  // the page pool; with 60 it has just outgrown it, and the sort's scratch
  // pages are had only by putting out pages of the database; 100 cases
  // take it well past; 250 members with 300 cases make the rows of a brace
  // end many.  The joints checked do not depend on the number of load
  // cases.
  const struct {
    int members, cases;
  } sizes[] = {{1000, 50}, {1000, 60}, {1000, 100}, {250, 300}};
  std::string joints1000;
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.members) + " members, " + std::to_string(s.cases) + " load cases");
    ASSERT_EQ(Generate(s.members, s.cases), 0);
    const Outcome run = Check();
    // What the run said, without the rows printed after it.
    const std::string said = run.out.substr(0, run.out.find("\nPRINT CODE-CHECK-RESULTS"));
    EXPECT_EQ(run.code, 0) << said;
    EXPECT_EQ(run.out.find("DAMAGED"), std::string::npos) << said;
    std::string cases = std::to_string(s.cases);
    cases.insert(0, 7 - cases.size(), ' ');
    ExpectInOrder(said, {"The number of loadcases to be checked is... :" + cases,
                         "Code check completed - Sorting Results......: Please Wait",
                         "To print the results from the Run       P1, use command:", "Run Name : P1"});
    const long braces = BraceEnds(run.out);
    ASSERT_GT(braces, 0) << said;
    EXPECT_EQ(PrintedRows(run.out), braces * s.cases);
    const std::string joints = After(run.out, "Number of joints checked ........................ : ");
    ASSERT_NE(joints.find_first_not_of(" 0"), std::string::npos) << "no joint checked";
    if (s.members != 1000) continue;
    if (joints1000.empty()) joints1000 = joints;
    EXPECT_EQ(joints, joints1000);
  }
}

}  // namespace
}  // namespace e2e
