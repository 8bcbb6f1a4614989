// Results files whose element forces are not numbers, written by the
// sample jacket's writer with a NaN or an infinite end force on one brace
// in one load case: what the transfer tells, and the yield, member and
// punching runs that cannot check that brace, from a command file to the
// program in line mode.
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
  // ends of brace 105 (element 5) in load case 2: two values that are
  // not finite in one element result.
  void WriteJacket(float value) {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), model, error)) << error;
    int changed = 0;
    for (jacket::Record& r : model.records) {
      // Word 1 the length, then the case, the element, two words, and
      // the six forces of end 1 and of end 2.
      if (r.group != "RVFORCES" || r.words.size() < 17 || r.words[1] != 2.0f || r.words[2] != 5.0f) continue;
      r.words[5] = value;
      r.words[11] = value;
      ++changed;
    }
    ASSERT_EQ(changed, 1);
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error), 0) << error;
  }
};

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
  struct Run {
    std::string command;
    std::vector<std::string> printed;  // in this order
  };
  const std::vector<Run> runs = {
      // The brace's 9 check positions each have 6 forces, the axial one
      // interpolated from the ends.  The print of the usages above 0 shows
      // it first, with its outcome, and no usage.
      {"RUN YIELD-CHECK Y1 'Yield check'\n"
       "PRINT CODE-CHECK-RESULTS Y1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0",
       {"Member      105, load case        2:      9 forces not finite, not checked",
        "Note: Member      105, load case        2, usage factor is not a number",
        "|       105   |         2   |       NaN   |  ** Fail **   |",
        "Members not checked, forces or stresses not finite:      1",
        "\n105      2        OPR PIPE     5        *Not finite*\n"}},
      {"RUN MEMBER-CHECK M1 'Member check'\n"
       "PRINT CODE-CHECK-RESULTS M1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0",
       {"Member      105, load case        2:      9 forces not finite, not checked",
        "Note: Member      105, load case        2, usage factor is not a number",
        "|       105   |         2   |       NaN   |  ** Fail **   |",
        "Members not checked, forces or stresses not finite:      1",
        "\n105      2        OPR PIPE     5        *Not finite*\n"}},
      // The same for the factored loads of the other code.
      {"SELECT CODE-OF-PRACTICE API-AISC-LRFD\nRUN MEMBER-CHECK L1 'LRFD member check'",
       {"Member      105, load case        2:      9 forces not finite, not checked",
        "|       105   |         2   |       NaN   |  ** Fail **   |",
        "Members not checked, forces or stresses not finite:      1"}},
      // The brace meets the leg tops 5 and 6.
      {"RUN PUNCH-CHECK P1 'Punching shear check'\n"
       "PRINT CODE-CHECK-RESULTS P1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0",
       {"Joint        5, brace      105, case        2: forces not finite, not checked",
        "Joint        6, brace      105, case        2: forces not finite, not checked",
        "|         6       105  |         2  |       NaN  | ** Fail ** |",
        "|         5       105  |         2  |       NaN  | ** Fail ** |",
        "Joints not checked, forces or stresses not finite:      2",
        "\n6        105      2        OPR YT /100  *Not finite*\n",
        "\n5        105      2        OPR YT /100  *Not finite*\n"}},
  };
  const struct {
    const char* name;
    float value;
  } files[] = {{"NaN", std::numeric_limits<float>::quiet_NaN()}, {"infinite", std::numeric_limits<float>::infinity()}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_NO_FATAL_FAILURE(WriteJacket(f.value));
    const Outcome made = RunCommands({open, "EXIT\n"}, {.fresh = true});
    EXPECT_EQ(made.code, 0) << made.out;
    e2e::ExpectInOrder(made.out, {"Element results not finite: member      105, load case        2,      2 values",
                                  "The checks store these members and load cases as failures."});
    for (const Run& r : runs) {
      SCOPED_TRACE(r.command);
      const Outcome run = RunCommands({select, r.command, "\nEXIT\n"}, {.status = "Old"});
      EXPECT_NE(run.code, 0) << run.out;
      e2e::ExpectInOrder(run.out, r.printed);
      EXPECT_EQ(run.out.find("passed the Code check"), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find("UC < 1.0E-10"), std::string::npos) << run.out;
    }
  }
}

}  // namespace
