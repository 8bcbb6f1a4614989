// Results files whose element forces are not numbers, written by the
// sample jacket's writer with a NaN or an infinite end force on one brace
// in one load case or in all of them: what the transfer tells, and the
// yield, member and punching runs that cannot check that brace, and their
// prints, from a command file to the program in line mode.  The outcome
// text of the brace stands in its rows; no column shows a number that is
// not one.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tools/jacket/jacket.h"

namespace {

using e2e::Outcome;

class NotFiniteForces : public e2e::ProgramTest {
 protected:
  // The sample jacket as JACKET.QIN with VALUE as the axial force at both
  // ends of brace 105 (element 5) in the load cases CASES: two values
  // that are not finite in each of these element results.
  void WriteJacket(float value, const std::vector<int>& cases) {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), model, error)) << error;
    std::size_t changed = 0;
    for (jacket::Record& r : model.records) {
      // Word 1 the length, then the case, the element, two words, and
      // the six forces of end 1 and of end 2.
      if (r.group != "RVFORCES" || r.words.size() < 17 || r.words[2] != 5.0f) continue;
      bool chosen = false;
      for (int c : cases) chosen = chosen || r.words[1] == static_cast<float>(c);
      if (!chosen) continue;
      r.words[5] = value;
      r.words[11] = value;
      ++changed;
    }
    ASSERT_EQ(changed, cases.size());
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error), 0) << error;
  }
};

// Each text of EXPECTED somewhere in OUT.
void ExpectEach(const std::string& out, const std::vector<std::string>& expected) {
  for (const std::string& e : expected) EXPECT_NE(out.find(e), std::string::npos) << "missing: " << e << "\n" << out;
}

// A number that is not one, as the formatters would write it, or a field
// filled with asterisks because its value did not fit.
void ExpectNoBadNumber(const std::string& out) {
  static const std::regex bad("\\b(NaN|nan|NAN|Inf|inf|INF|Infinity|infinity)\\b|\\*\\*\\*");
  std::smatch m;
  EXPECT_FALSE(std::regex_search(out, m, bad)) << "\"" << m.str() << "\" in\n" << out;
}

TEST_F(NotFiniteForces, NoRunPassesABraceWhoseForcesAreNotNumbers) {
  const std::string open =
      "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
      "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n";
  const std::string select =
      "SELECT LOAD-SET LOADS\n"
      "SELECT LOAD-CASE ONLY ALL ;\n"
      "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
      "SELECT MEMBERS ONLY ALL ;\n"
      "SELECT JOINTS ONLY ALL ;\n";
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    float value;
    std::vector<int> cases;
  } files[] = {{"NaN in load case 2", nan, {2}},
               {"NaN in every load case", nan, {1, 2}},
               {"infinite in load case 2", inf, {2}},
               {"minus infinite in every load case", -inf, {1, 2}}};
  // The prints of each member run: every format, the worst load case and
  // every selected one.
  const auto memberPrints = [](const std::string& run) {
    std::string p;
    for (const char* format : {"FULL", "MEDIUM", "BRIEF", "SUMMARY"})
      for (const char* priority : {"WORST-LOADCASE", "SELECTED-MEMBERS-AND-LOADCASES", "MEMBER-AND-WORST-LOADCASE"})
        p += "PRINT CODE-CHECK-RESULTS " + run + " " + format + " " + priority + " ABOVE 0.0 1.0 0.0 1.0\n";
    return p;
  };
  std::string punchPrints;
  for (const char* format : {"FULL", "BRIEF", "SUMMARY"})
    for (const char* priority : {"WORST-LOADCASE", "SELECTED-JOINTS-AND-LOADCASES", "WORST-LOADCASE-ALL-BRACES"})
      punchPrints += std::string("PRINT CODE-CHECK-RESULTS P1 ") + format + " " + priority + " ABOVE 0.0 1.0 0.0 1.0\n";

  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_NO_FATAL_FAILURE(WriteJacket(f.value, f.cases));
    const Outcome made = RunCommands({open, "EXIT\n"}, {.fresh = true});
    EXPECT_EQ(made.code, 0) << made.out;
    // The worst load case of the brace is its first one that is not finite.
    const std::string worst = std::to_string(f.cases.front());
    std::vector<std::string> told, memberTold, jointTold;
    for (int c : f.cases) {
      const std::string lc = std::string(8 - std::to_string(c).size(), ' ') + std::to_string(c);
      told.push_back("Element results not finite: member      105, load case " + lc + ",      2 values");
      memberTold.push_back("Member      105, load case " + lc + ":      9 forces not finite, not checked");
      for (const char* joint : {"5", "6"})
        jointTold.push_back(std::string("Joint        ") + joint + ", brace      105, case " + lc +
                            ": forces not finite, not checked");
    }
    told.push_back("The checks store these members and load cases as failures.");
    e2e::ExpectInOrder(made.out, told);

    struct Run {
      std::string command;
      std::vector<std::string> told;     // anywhere in the output
      std::vector<std::string> printed;  // in this order
    };
    const std::string memberRow = "|       105   |         " + worst + "   |  *Not finite*, not checked  |";
    const std::string memberPrint = "\n105      " + worst + "        OPR PIPE     5        *Not finite*";
    const std::vector<Run> runs = {
        // The brace's 9 check positions each have 6 forces, the axial one
        // interpolated from the ends.  The print of the usages above 0
        // shows it first, with its outcome, and no usage.
        {"RUN YIELD-CHECK Y1 'Yield check'\n" + memberPrints("Y1"),
         memberTold,
         {memberRow, "Members not checked, forces or stresses not finite:      1",
          "PRINT CODE-CHECK-RESULTS Y1 FULL WORST-LOADCASE", " " + memberPrint.substr(1)}},
        {"RUN MEMBER-CHECK M1 'Member check'\n" + memberPrints("M1"),
         memberTold,
         {memberRow, "Members not checked, forces or stresses not finite:      1",
          "PRINT CODE-CHECK-RESULTS M1 FULL WORST-LOADCASE", memberPrint,
          // The short formats end their first line with the outcome: whole.
          "PRINT CODE-CHECK-RESULTS M1 MEDIUM WORST-LOADCASE", memberPrint + "\n",
          "PRINT CODE-CHECK-RESULTS M1 BRIEF WORST-LOADCASE", memberPrint + "\n",
          "PRINT CODE-CHECK-RESULTS M1 SUMMARY WORST-LOADCASE", memberPrint}},
        // The same for the factored loads of the other code.
        {"SELECT CODE-OF-PRACTICE API-AISC-LRFD\nRUN MEMBER-CHECK L1 'LRFD member check'\n" + memberPrints("L1"),
         memberTold,
         {memberRow, "Members not checked, forces or stresses not finite:      1",
          "PRINT CODE-CHECK-RESULTS L1 FULL WORST-LOADCASE", "\n105      " + worst}},
        // The brace meets the leg tops 5 and 6.
        {"RUN PUNCH-CHECK P1 'Punching shear check'\n" + punchPrints,
         jointTold,
         {"|         6       105  |         " + worst + "  |*Not finite*, not checked|",
          "|         5       105  |         " + worst + "  |*Not finite*, not checked|",
          "Joints not checked, forces or stresses not finite:      2",
          "PRINT CODE-CHECK-RESULTS P1 FULL WORST-LOADCASE",
          "\n6        105      " + worst + "        OPR YT /100  *Not finite*\n",
          "\n5        105      " + worst + "        OPR YT /100  *Not finite*\n",
          "PRINT CODE-CHECK-RESULTS P1 BRIEF WORST-LOADCASE",
          "\n6        105      " + worst + "        OPR YT /100  *Not finite*\n",
          "\n5        105      " + worst + "        OPR YT /100  *Not finite*\n"}},
    };
    for (const Run& r : runs) {
      SCOPED_TRACE(r.command.substr(0, r.command.find('\n')));
      const Outcome run = RunCommands({select, r.command, "EXIT\n"}, {.status = "Old"});
      EXPECT_NE(run.code, 0) << run.out;
      ExpectEach(run.out, r.told);
      e2e::ExpectInOrder(run.out, r.printed);
      EXPECT_EQ(run.out.find("passed the Code check"), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find("UC < 1.0E-10"), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find("Input file error"), std::string::npos) << run.out;
      // From the first command on: the start banner draws with asterisks.
      ExpectNoBadNumber(run.out.substr(std::min(run.out.find("SELECT LOAD-SET"), run.out.size())));
    }
  }
}

}  // namespace
