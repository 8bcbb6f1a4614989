// The external element numbers that a member check run gives its rows, in
// a session that changes the members between two runs: each run takes the
// numbers from the results file as it finds it, not from the run before.
//
// The sample jacket (examples/jacket.txt): element 1 (external number 101)
// is the leg from joint 1 to joint 5, the member 101 of the transfer.
// CREATE MEMBER SINGLE M9 from joint 1 to joint 5 combines that leg into
// the new member M9, and the member 101 goes; the Eurocode member check
// puts the external number of each position's element into its row (the
// EleNum field of the print).
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace {

class ElementNumbers : public e2e::JacketProgramTest {};

TEST_F(ElementNumbers, ARunAfterAMemberIsCreatedGivesItsElementsNumbers) {
  const e2e::Outcome r = RunCommands(
      {"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
       "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
       "SELECT LOAD-SET LOADS\n"
       "SELECT LOAD-CASE ONLY ALL ;\n"
       "SELECT CODE-OF-PRACTICE EUROCODE-NS3472\n"
       "SELECT MEMBERS ONLY ALL ;\n"
       "SET PRINT FILE LANDSCAPE ./ T\n"
       "RUN MEMBER-CHECK EURO1 'Before'\n"
       "PRINT CODE-CHECK-RESULTS EURO1 FULL WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0\n"
       "CREATE MEMBER SINGLE M9 'The leg at joint 5' 1 5\n"
       "SELECT MEMBERS ONLY ALL ;\n"
       "RUN MEMBER-CHECK EURO2 'After'\n"
       "PRINT CODE-CHECK-RESULTS EURO2 FULL WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0\n"
       "EXIT\n"},
      {.print = "T.LIS"});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("GTEEXT: Error"), std::string::npos) << r.out;
  // The member 101 of the first run and the member M9 of the second, each
  // on element 101; the leg 102 on element 102 in both.
  const std::string second = "EURO2     JACKET";
  const std::size_t at = r.print.find(second);
  ASSERT_NE(at, std::string::npos) << r.print;
  const std::string first = r.print.substr(0, at), then = r.print.substr(at);
  e2e::ExpectInOrder(first, {"EURO1     JACKET", "\n 101      ", "\n                       LEG      101 "});
  e2e::ExpectInOrder(first, {"\n 102      ", "\n                       LEG      102 "});
  e2e::ExpectInOrder(then, {"\n M9       ", "\n                       LEG      101 "});
  e2e::ExpectInOrder(then, {"\n 102      ", "\n                       LEG      102 "});
  EXPECT_EQ(then.find("\n 101      "), std::string::npos) << then;
  EXPECT_EQ(r.print.find("LEG      -1"), std::string::npos) << r.print;
}

}  // namespace
