// A joint check on a generated jacket whose database outgrows the page pool
// while the run stores its rows: the rows are sorted at the end of the run
// and every one of them is kept.
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

class JointRowsTest : public ProgramTest {
 protected:
  // The generated jacket of MEMBERS members and CASES load cases as
  // JACKET.QIN; the writer's exit status.
  int Generate(int members, int cases) const {
    std::string cmd = "cd '";
    cmd += dir_.string();
    cmd += "' && '";
    cmd += MAKE_JACKET_EXE;
    cmd += "' --size ";
    cmd += std::to_string(members);
    cmd += " ";
    cmd += std::to_string(cases);
    cmd += " JACKET >/dev/null 2>&1";
    return ExitCode(std::system(cmd.c_str()));
  }
  // A new database NAME with the jacket, its load cases, every joint
  // punching checked as P1 and the run printed.
  Outcome Check(const std::string& name) const {
    return RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                        "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
                        "SELECT LOAD-SET LOADS\n"
                        "SELECT LOAD-CASE ONLY ALL ;\n"
                        "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
                        "SELECT JOINTS ONLY ALL ;\n"
                        "RUN PUNCH-CHECK P1 'Punching shear check'\n"
                        "PRINT RUN\n"
                        "EXIT\n"},
                       {.name = name, .fresh = true});
  }
  // The count of joints checked that PRINT RUN gives, "" when none.
  static std::string JointsChecked(const std::string& out) {
    const std::string label = "Number of joints checked ........................ : ";
    const std::size_t at = out.find(label);
    if (at == std::string::npos) return "";
    const std::size_t end = out.find('\n', at);
    return out.substr(at + label.size(), end - at - label.size());
  }
};

TEST_F(JointRowsTest, EveryRowOfARunPastThePagePoolIsKept) {
#ifndef NDEBUG
  GTEST_SKIP() << "a model of this size takes minutes without the optimiser: "
                  "the test runs in the optimised build";
#endif
  // 1000 members with 60 load cases: the rows of the run (one per brace
  // end and load case) are written while the database no longer fits in
  // the page pool, into a key index whose leaves span several pages.
  // The joints checked do not depend on the number of load cases, so the
  // same jacket with 50, whose database stays within the pool, gives the
  // count to expect.
  ASSERT_EQ(Generate(1000, 50), 0);
  const Outcome small = Check("SMALL");
  ASSERT_EQ(small.code, 0) << small.out;
  const std::string expected = JointsChecked(small.out);
  ASSERT_NE(expected, "") << small.out;
  ASSERT_NE(expected.find_first_not_of(" 0"), std::string::npos) << "no joint checked:\n" << small.out;

  ASSERT_EQ(Generate(1000, 60), 0);
  const Outcome big = Check("BIG");
  EXPECT_EQ(big.code, 0) << big.out;
  EXPECT_EQ(big.out.find("DAMAGED"), std::string::npos) << big.out;
  ExpectInOrder(big.out, {"The number of loadcases to be checked is... :     60",
                          "Code check completed - Sorting Results......: Please Wait",
                          "All Joints that have been checked have passed the Code check", "Run Name : P1"});
  EXPECT_EQ(JointsChecked(big.out), expected);
}

}  // namespace
}  // namespace e2e
