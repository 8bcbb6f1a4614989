// The program run on a command file in line mode, on a model database of a
// jacket whose three load cases are named by their numbers: the selections
// of groups of load cases and members, and what the exit status says of a
// command file that ends inside a command.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::Read;

using e2e::Outcome;

class LineModeRules : public e2e::ProgramTest {
 protected:
  // The sample jacket with three load cases named 1, 2 and 3 (the deck
  // weight of case 1, its half and its quarter), transferred into the new
  // database T.
  void SetUp() override {
    ProgramTest::SetUp();
    std::ifstream in(source_ / "examples/jacket.txt");
    std::ofstream desc(dir_ / "jacket3.txt");
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("CASE ") && !line.starts_with("LOAD ")) desc << line << "\n";
    }
    const char* forces[] = {"-4.0E6", "-2.0E6", "-1.0E6"};
    for (int c = 1; c <= 3; ++c) {
      desc << "CASE " << c << " " << c << " Deck weight, part " << c << "\n";
      for (int node = 5; node <= 8; ++node)
        desc << "LOAD " << c << " " << node << " 0 0 " << forces[c - 1] << "\n";
    }
    desc.close();
    ASSERT_EQ(MakeJacket(dir_ / "jacket3.txt"), 0);
    const Outcome made = Run("New",
                             "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                             "FILE TRANSFER 1 JACKET LOADS 'Three load cases'\nEXIT\n");
    ASSERT_EQ(made.code, 0) << made.out;
    ASSERT_NE(made.out.find("Number of Loadcases Transferred...... :      3"), std::string::npos)
        << made.out;
  }

  // The program in line mode on the database T (STATUS New or Old) with
  // COMMANDS as its command file, its standard input empty.
  Outcome Run(const std::string& status, const std::string& commands) {
    return RunCommands({commands}, {.status = status});
  }

  // The names PRINT LOAD-CASE BRIEF listed, in order.
  static std::vector<std::string> Listed(const std::string& out) {
    std::vector<std::string> names;
    static const std::regex row("\n(\\S+) +OPERATING ");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), row); it != std::sregex_iterator();
         ++it) {
      names.push_back((*it)[1].str());
    }
    return names;
  }

  // A selection command run after all load cases were selected: its last
  // count, the load cases listed after it and what the journal holds.
  struct Selected {
    const char* command;
    const char* count;  // the selection's count message
    std::vector<std::string> listed;
    const char* journalled;
  };
  void ExpectSelected(const Selected& c) {
    SCOPED_TRACE(c.command);
    const char* lc = "Number of Loadcases selected so far is.............:    ";
    const char* mem = "Number of Members / Piles in  DEFAULT selection....:      ";
    fs::remove(dir_ / "T.JNL");
    const std::string command = c.command;
    // The load cases all selected first, so that a member selection lists
    // all three.
    const Outcome r = Run("Old", "SELECT LOAD-SET LOADS\nSELECT LOAD-CASE ONLY ALL ;\n" + command +
                                     "\nPRINT LOAD-CASE BRIEF\nEXIT\n");
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string after = r.out.substr(r.out.find(command + "\n"));
    const std::string count = (command.find("MEMBERS") != std::string::npos ? mem : lc) +
                              std::string(c.count) + "\n";
    // The last count the command gave.
    const std::size_t listing = after.find("PRINT LOAD-CASE BRIEF");
    EXPECT_NE(after.rfind(count, listing), std::string::npos) << after;
    EXPECT_EQ(Listed(after), c.listed) << after;
    EXPECT_NE(Body("T").find(std::string("\n") + c.journalled + "\n"), std::string::npos)
        << Body("T");
  }
};

// A group takes its first, last and step in that order (";" takes the step
// of 1): every number of the range is selected, as the count and the
// listing of the selected load cases show, and the journal holds the
// command with all three.
TEST_F(LineModeRules, AGroupSelectsEveryNumberOfItsRange) {
  const std::vector<std::string> all = {"1", "2", "3"};
  const Selected cases[] = {
      {"SELECT LOAD-CASE ONLY GROUP 1 3 ;", "3", all, "SELECT LOAD-CASE ONLY GROUP 1 3 1"},
      {"SELECT LOAD-CASE ONLY GROUP 1 3 2", "2", {"1", "3"}, "SELECT LOAD-CASE ONLY GROUP 1 3 2"},
      // Numbers without a load case of that name are passed over.
      {"SELECT LOAD-CASE ONLY GROUP 2 19 ;", "2", {"2", "3"}, "SELECT LOAD-CASE ONLY GROUP 2 19 1"},
      {"SELECT LOAD-CASE ( ONLY ALL EXCLUDE GROUP 2 2 1 )", "2", {"1", "3"},
       "SELECT LOAD-CASE ( ONLY ALL EXCLUDE GROUP 2 2 1 )"},
      {"SELECT MEMBERS ONLY GROUP 101 103 ;", "3", all, "SELECT MEMBERS ONLY GROUP 101 103 1"},
      // Of the eight members, the even ones from 102 to 108 are taken out.
      {"SELECT MEMBERS ( ONLY ALL EXCLUDE GROUP 102 108 2 )", "4", all,
       "SELECT MEMBERS ( ONLY ALL EXCLUDE GROUP 102 108 2 )"},
  };
  for (const Selected& c : cases) ExpectSelected(c);
}

// Several operations on one line, without parentheses: an operation that
// is complete goes on with the next one when the line continues with an
// action word, and the journal holds them as typed.  A ";" stops taking
// defaults where the next operation begins; buttons with fields of their
// own (a group, a name) still take the values after them.
TEST_F(LineModeRules, SeveralOperationsFollowOneAnotherOnOneLine) {
  const std::vector<std::string> all = {"1", "2", "3"};
  const Selected cases[] = {
      {"SELECT LOAD-CASE ONLY ALL EXCLUDE 2 ;", "2", {"1", "3"},
       "SELECT LOAD-CASE ONLY ALL EXCLUDE 2"},
      {"SELECT LOAD-CASE ( ONLY ALL EXCLUDE 2 )", "2", {"1", "3"},
       "SELECT LOAD-CASE ( ONLY ALL EXCLUDE 2 )"},
      {"SELECT LOAD-CASE ONLY 1 INCLUDE 3", "2", {"1", "3"}, "SELECT LOAD-CASE ONLY 1 INCLUDE 3"},
      {"SELECT LOAD-CASE ONLY GROUP 1 3 ; EXCLUDE 2", "2", {"1", "3"},
       "SELECT LOAD-CASE ONLY GROUP 1 3 1 EXCLUDE 2"},
      {"SELECT LOAD-CASE EXCLUDE ALL INCLUDE GROUP 2 3 1 EXCLUDE 3", "1", {"2"},
       "SELECT LOAD-CASE EXCLUDE ALL INCLUDE GROUP 2 3 1 EXCLUDE 3"},
      // Of the eight members, the even ones from 102 to 108 are taken out.
      {"SELECT MEMBERS ONLY ALL EXCLUDE GROUP 102 108 2 ;", "4", all,
       "SELECT MEMBERS ONLY ALL EXCLUDE GROUP 102 108 2"},
  };
  for (const Selected& c : cases) ExpectSelected(c);
}

// A command file ends with 0 only when every command of it was carried
// out: one that ends inside a command (a dialog still waiting for a value)
// ends with 2, and the command is not in the journal.  A selection of ALL
// is complete without its ";", so the EXIT that follows it ends the session.
TEST_F(LineModeRules, AnInputThatEndsInsideACommandEndsWithTwo) {
  struct Case {
    const char* commands;
    int code;
    const char* message;
    const char* journalled;  // the last command in the journal
  };
  const Case cases[] = {
      {"SELECT MEMBERS ONLY ALL\nEXIT\n", 0, "Your KOLVANTER session is terminated",
       "SELECT MEMBERS ONLY ALL\n"},
      {"SELECT MEMBERS ONLY ALL\n", 0, "END OF INPUT  --  FORCED EXIT", "SELECT MEMBERS ONLY ALL\n"},
      // EXIT is the end joint's name; the tolerance is still asked for.
      {"SELECT MEMBERS ONLY ALL\nSELECT MEMBERS ONLY LINE 1\nEXIT\n", 2, "Tolerance? /1.0/",
       "SELECT MEMBERS ONLY ALL\n"},
      {"SELECT MEMBERS ONLY ALL\nDEFINE CONSTANTS MINIMUM-BRACE-ANGLE\n", 2,
       "Minimum Brace Angle? /15.0/", "SELECT MEMBERS ONLY ALL\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    fs::remove(dir_ / "T.JNL");
    const Outcome r = Run("Old", c.commands);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Your KOLVANTER session is terminated"), std::string::npos) << r.out;
    EXPECT_EQ(Body("T"), c.journalled);
  }
}

}  // namespace
