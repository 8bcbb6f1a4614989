// The program run on a command file in line mode on the sample jacket (load
// cases 1 and 2): the load-case properties given after the load-case name
// and the selection of the Assign dialog, and the exit status of a command
// file whose input, or a selection operation of it, was refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::ExpectInOrder;
using e2e::Outcome;

class LineModeRefusals : public e2e::JacketProgramTest {
 protected:
  // The sample jacket transferred into T; a copy of the database as it
  // is then kept as T0.MOD, so that each case starts from it.
  void SetUp() override {
    JacketProgramTest::SetUp();
    if (HasFatalFailure()) return;
    const Outcome made = RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                      "FILE TRANSFER 1 JACKET LOADS 'Sample jacket'\nEXIT\n"});
    ASSERT_EQ(made.code, 0) << made.out;
    fs::copy_file(dir_ / "T.MOD", dir_ / "T0.MOD");
  }

  // The database as transferred, without a journal.
  void Restore() const {
    fs::copy_file(dir_ / "T0.MOD", dir_ / "T.MOD", fs::copy_options::overwrite_existing);
    fs::remove(dir_ / "T.JNL");
  }

  // COMMANDS after both load cases were selected, on the database as
  // transferred; the journal is read back.
  Outcome RunSelected(const std::string& commands) const {
    Restore();
    return RunCommands({kSelectBoth, commands, "EXIT\n"}, {.status = "Old", .journal = true});
  }

  static constexpr const char* kSelectBoth = "SELECT LOAD-SET LOADS\nSELECT LOAD-CASE ONLY ALL ;\n";
};

// The Properties button of the Assign Load Case dialog is named after the
// load-case name (and after the selection's operations, when any are
// given); its dialog takes the description, the condition and the yield
// factor.  Storm and earthquake store their own factors (4/3 and 1.7,
// whatever is typed), a user condition the factor given.  The full print
// shows the description, the condition and the factor of each load case,
// and the journal, replayed on the database as transferred, gives the
// same print.
TEST_F(LineModeRefusals, TheLoadCasePropertiesFollowTheNameAndTheSelection) {
  struct Case {
    const char* command;
    const char* message;
    std::vector<std::string> printed;  // of PRINT LOAD-CASE FULL, in order
  };
  const Case cases[] = {
      {"ASSIGN LOAD-CASE 2 PROPERTIES 'Storm from west' STORM 2.0",
       "Loadcase Properties assigned to Loadcase        2.",
       {"Name      : 1", "Text      : NONE", "Condition : OPERATING   Yield factor (API) :   1.000",
        "Name      : 2", "Text      : Storm from west",
        "Condition : STORM       Yield factor (API) :   1.333"}},
      {"ASSIGN LOAD-CASE 2 PROPERTIES 'Own factor' YIELD-FACTOR 1.25",
       "Loadcase Properties assigned to Loadcase        2.",
       {"Name      : 2", "Text      : Own factor",
        "Condition : USER        Yield factor (API) :   1.250"}},
      // An empty selection in parentheses before the button.
      {"ASSIGN LOAD-CASE 1 ( ) PROPERTIES 'Quake' EARTHQUAKE 2.0",
       "Loadcase Properties assigned to Loadcase        1.",
       {"Name      : 1", "Text      : Quake", "Condition : EARTHQUAKE  Yield factor (API) :   1.700",
        "Name      : 2", "Text      : NONE"}},
      // The current selection, changed by the dialog's selection first.
      {"ASSIGN LOAD-CASE CURRENT ONLY ALL PROPERTIES 'Both' STORM 1.0",
       "Loadcase Properties assigned to    2 Loadcases.",
       {"Name      : 1", "Text      : Both", "Condition : STORM       Yield factor (API) :   1.333",
        "Name      : 2", "Text      : Both", "Condition : STORM       Yield factor (API) :   1.333"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string command = c.command;
    const Outcome r = RunSelected(command + "\nSELECT LOAD-CASE ONLY ALL ;\nPRINT LOAD-CASE FULL\n");
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string after = r.out.substr(r.out.find(command + "\n"));
    std::vector<std::string> expected = {c.message};
    expected.insert(expected.end(), c.printed.begin(), c.printed.end());
    ExpectInOrder(after, expected);
    EXPECT_EQ(after.find("does not match"), std::string::npos) << after;
    ASSERT_NE(r.body.find("\n" + command + "\n"), std::string::npos) << r.body;

    // The journal as a command file, on the database as transferred.
    Restore();
    std::ofstream(dir_ / "replay.jnl") << r.body << "EXIT\n";
    const Outcome again = RunCommandFile({.status = "Old", .file = "replay.jnl"});
    EXPECT_EQ(again.code, 0) << again.out;
    ExpectInOrder(again.out.substr(again.out.find(command + "\n")), expected);
  }
}

// A command file ends with 2 when an input of it was refused, or when a
// selection operation was refused by its callback (the command goes on and
// the rest of the file is read, but the command was not carried out as
// asked).  A word that a name field takes, cut to its length, is not
// reported as refused by the alternatives tried before that field.  The
// same holds for commands piped into the standard input.
TEST_F(LineModeRefusals, ARefusedInputOrSelectionEndsTheRunWithTwo) {
  struct Case {
    const char* command;
    std::vector<std::string> said;  // after the command, in order
    bool readOn;                    // the commands after it were read
  };
  const char* truncated = "Load Case Name: LONGNAME12 has been truncated to LONGNAME (8 characters)";
  const Case cases[] = {
      // Not the button's word: a load-case name for the selection.
      {"ASSIGN LOAD-CASE 1 PROPERTY 'B' EARTHQUAKE 2.0",
       {"* Loadcase PROPERTY does not exist", "Loadcase Properties assigned to Loadcase        1."},
       true},
      {"SELECT LOAD-CASE ONLY LONGNAME12", {truncated, "* Loadcase LONGNAME does not exist"}, true},
      {"SELECT LOAD-CASE ( ONLY 1 INCLUDE 9 )", {"* Loadcase        9 does not exist"}, true},
      {"ASSIGN LOAD-CASE 1 PROPERTIES 'x' GALE 1.0",
       {"Input: GALE does not match alternative list", "INPUT FILE ERROR -- FORCED EXIT"}, false},
      // One operation completes a selection at the end of its line.
      {"SELECT LOAD-CASE ONLY ALL\nEXCLUDE 2",
       {"Input: EXCLUDE does not match alternative list", "INPUT FILE ERROR -- FORCED EXIT"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string command = c.command;
    const std::string commands =
        std::string(kSelectBoth) + command + "\nPRINT LOAD-CASE BRIEF\nEXIT\n";
    Restore();
    const Outcome file = RunCommands({commands}, {.status = "Old"});
    Restore();
    std::ofstream(dir_ / "piped.txt") << commands;
    const Outcome piped = RunLine("/PREFIX=./ /NAME=T /STATUS=Old", "piped.txt");
    // A command file's lines are echoed, piped ones are not: the output
    // after the first selection's count.
    const std::string count = "Number of Loadcases selected so far is";
    for (const Outcome& r : {file, piped}) {
      EXPECT_EQ(r.code, 2) << r.out;
      const std::size_t at = r.out.find(count);
      ASSERT_NE(at, std::string::npos) << r.out;
      const std::string after = r.out.substr(at + count.size());
      ExpectInOrder(after, c.said);
      if (c.said.front() == truncated) {
        EXPECT_EQ(after.find("does not match"), std::string::npos) << after;
      }
      EXPECT_EQ(after.find("Condition  Type") != std::string::npos, c.readOn) << after;
      EXPECT_NE(after.find("Your KOLVANTER session is terminated"), std::string::npos) << after;
    }
  }
}

}  // namespace
