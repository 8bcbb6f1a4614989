// The program on a command file that names things the model does not
// have: a selection or print that did nothing because what it names does
// not exist was not carried out (exit status 2), while a note about what
// a command found, or did not find, among things that exist is
// information (exit status 0).
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace {

using e2e::Outcome;

class MissingNames : public e2e::JacketProgramTest {
 protected:
  // COMMANDS on a new database of the sample jacket, both load cases
  // selected.
  Outcome RunOnJacket(const std::string& commands) const {
    return RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'Sample jacket'\n"
                        "SELECT LOAD-SET LOADS\nSELECT LOAD-CASE ONLY ALL ;\n",
                        commands, "EXIT\n"},
                       {.fresh = true});
  }
};

TEST_F(MissingNames, ACommandThatFoundNothingItNamesWasNotCarriedOut) {
  struct Case {
    const char* commands;
    int code;
    const char* told;     // a line of the output
    const char* missing;  // a text the output does not hold, when given
  };
  const Case cases[] = {
      // Selections of a member or joint that does not exist: refused.
      {"SELECT MEMBERS INCLUDE NaN ;\n", 2, "* Member / Pile      NAN does not exist.", nullptr},
      {"SELECT JOINTS INCLUDE NaN ;\n", 2, "* Joint      NAN does not exist.", nullptr},
      {"PRINT JOINT COORDINATES NaN\n", 2, "* Joint      NAN does not exist.", nullptr},
      // A joint force print with no selection of joints to print: refused,
      // and the rest of the file is dropped.
      {"PRINT JOINT REACTION-FORCES CURRENT FULL GLOBAL\nSELECT JOINTS ONLY ALL ;\n", 2,
       "* No joints selected.", "No forces found for selected joints"},
      {"PRINT JOINT REACTION-FORCES CURRENT FULL GLOBAL\nSELECT JOINTS ONLY ALL ;\n", 2,
       "Print of forces terminated", "Number of Joints in"},
      // With the joints selected the same print is carried out.
      {"SELECT JOINTS ONLY ALL ;\nPRINT JOINT REACTION-FORCES CURRENT BRIEF GLOBAL\n", 0,
       " Joint =        1       Loadcase =        1", "Print of forces terminated"},
      // A range of member names that holds none: the count says so, the
      // command was carried out.
      {"SELECT MEMBERS INCLUDE GROUP 900 910 1 ;\n", 0,
       "Number of Members / Piles in  DEFAULT selection....:      0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    const Outcome r = RunOnJacket(c.commands);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.told), std::string::npos) << r.out;
    if (c.missing != nullptr) {
      EXPECT_EQ(r.out.find(c.missing), std::string::npos) << r.out;
    }
  }
}

}  // namespace
