// The program run on a command file in line mode on the sample jacket (load
// cases 1 and 2): the load-case properties given after the load-case name
// and the selection of the Assign dialog, and the exit status of a command
// file whose input, or a selection operation of it, was refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

// A refused command, whether its dialog refused it or a value of it was
// not taken, ends a run that no terminal drives at once: the message names
// the line and its source, the command as given, the field and the value,
// the command is dropped, nothing after it is read and the status is 2.
// The same holds for commands piped into the standard input.
TEST_F(LineModeRefusals, ARefusedCommandNamesItsLineAndEndsTheRun) {
  struct Case {
    const char* command;
    std::vector<std::string> said;  // after the command, in order
  };
  const Case cases[] = {
      {"DISPLAY FATIGUE-CHECK-RESULTS WIND1",
       {"* No Fatigue Check Results exist.", "Command refused at line 3 of @: DISPLAY FATIGUE-CHECK-RESULTS\n",
        "Field: Display   Value: FATIGUE-CHECK-RESULTS\n", "Not read: WIND1\n"}},
      {"DEFINE PRESENTATION DISPLAY LEVEL-1 RED 0.6",
       {"* Limit values must be in descending order",
        "Command refused at line 3 of @: DEFINE PRESENTATION DISPLAY LEVEL-1 RED 0.6\n", "Field: Limit value   Value: 0.6\n"}},
      {"DISPLAY SN-CURVE ( NOSUCH )", {"Name: Cannot match: NOSUCH", "Command refused at line 3 of @: DISPLAY SN-CURVE ( NOSUCH )\n"}},
      // The Properties dialog is complete with its description: the
      // condition is a word at the top.
      {"ASSIGN LOAD-CASE 1 PROPERTIES 'x' GALE 1.0",
       {"Input: GALE does not match alternative list", "Input file error. Please correct command.",
        "Command refused at line 3 of @: GALE\nValue: GALE\n", "Not read: 1.0\n"}},
      {"SELECT LOAD-CASE ONLY ALL\nEXCLUDE 2",
       {"Input: EXCLUDE does not match alternative list", "Command refused at line 4 of @: EXCLUDE\n"}},
      {"DEFINE CONSTANTS MINIMUM-BRACE-ANGLE TWENTY",
       {"Command refused at line 3 of @: DEFINE CONSTANTS MINIMUM-BRACE-ANGLE\n", "   Value: TWENTY\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string commands = std::string(kSelectBoth) + c.command + "\nPRINT LOAD-CASE BRIEF\nEXIT\n";
    Restore();
    const Outcome file = RunCommands({commands}, {.status = "Old"});
    Restore();
    std::ofstream(dir_ / "piped.txt") << commands;
    const Outcome piped = RunLine("/PREFIX=./ /NAME=T /STATUS=Old", "piped.txt");
    for (const auto& [r, place] : {std::pair{&file, "file session.jnl"}, std::pair{&piped, "the standard input"}}) {
      SCOPED_TRACE(place);
      EXPECT_EQ(r->code, 2) << r->out;
      std::vector<std::string> said = c.said;
      for (std::string& text : said) {
        if (const std::size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, place);
      }
      said.push_back("The command is not carried out, and the rest of the input is not read.");
      said.push_back("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM");
      said.push_back("Your KOLVANTER session is terminated");
      const std::size_t at = r->out.find("Number of Loadcases selected so far is");
      ASSERT_NE(at, std::string::npos) << r->out;
      ExpectInOrder(r->out.substr(at), said);
      for (const char* never : {"Condition  Type", "Forgot Exit", "END OF INPUT"})
        EXPECT_EQ(r->out.find(never, at), std::string::npos) << never << "\n" << r->out;
    }
  }
}

// A command file that ends without EXIT is told so, and only then; every
// command of it was carried out, so the status stays 0.
TEST_F(LineModeRefusals, OnlyAFileWithoutExitIsToldItForgotExit) {
  for (const bool exit : {false, true}) {
    SCOPED_TRACE(exit ? "with EXIT" : "without EXIT");
    Restore();
    const Outcome r = RunCommands({kSelectBoth, exit ? "EXIT\n" : ""}, {.status = "Old"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("Forgot Exit at end of input file or\nFORCED-EXIT on command line?") != std::string::npos,
              !exit)
        << r.out;
    EXPECT_EQ(r.out.find("END OF INPUT") != std::string::npos, !exit) << r.out;
  }
}

// The menu's commands that have no work in this version say so and are
// refused; a print with nothing selected is refused the same way whatever
// it prints, and names the SELECT command to give.
TEST_F(LineModeRefusals, CommandsWithoutWorkAndEmptySelectionsAreRefused) {
  struct Case {
    const char* command;
    std::vector<std::string> said;
  };
  const std::string none = "This command does nothing in this version of the program.";
  const Case cases[] = {
      {"ASSIGN CORROSION", {none}},
      {"ASSIGN SN-CURVE STUB/BRACE-CONNECTION", {none}},
      {"ASSIGN SN-CURVE CAN/CHORD-CONNECTION", {none}},
      {"ASSIGN SCF STUB/BRACE-CONNECTION", {none}},
      {"ASSIGN SCF CAN/CHORD-CONNECTION", {none}},
      {"ASSIGN CHORD NONE 5", {none}},
      {"PRINT LOAD-CASE FULL", {"* A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE."}},
      {"PRINT CHORD-AND-BRACE CURRENT", {"* A Selection of Joints is not defined.", "Select them first with SELECT JOINTS."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Restore();
    const std::string command = c.command;
    const Outcome r = RunCommands({"SELECT LOAD-SET LOADS\n", command, "\nPRINT LOAD-CASE BRIEF\nEXIT\n"}, {.status = "Old"});
    EXPECT_EQ(r.code, 2) << r.out;
    std::vector<std::string> said = {command + "\n"};
    said.insert(said.end(), c.said.begin(), c.said.end());
    said.push_back("Command refused at line 2 of file session.jnl: " + command + "\n");
    ExpectInOrder(r.out, said);
    EXPECT_EQ(r.out.find("Condition  Type"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Action not implemented"), std::string::npos) << r.out;
  }
}

// A plot format this build does not know leaves the one in use, and says
// which.
TEST_F(LineModeRefusals, AnUnknownPlotFormatNamesTheOneUsed) {
  Restore();
  const Outcome r = RunCommands({"EXIT\n"}, {.status = "Old", .args = "/PLOT-FORMAT=HPGL-7470"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("/PLOT-FORMAT=HPGL-7470 is not known in this program: POSTSCRIPT is used."), std::string::npos)
      << r.out;
}

// SN curves assigned member by member from a command file: each command
// says what it assigned and nothing about the rest of the selection, whose
// curves a person at the dialog would compare.
TEST_F(LineModeRefusals, AssignmentsMemberByMemberSayOnlyWhatTheyDid) {
  std::string commands = "CREATE SN-CURVE LOW USER 'Slope 3' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
                         "CREATE SN-CURVE HIGH USER 'Slope 5' 5 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
                         "SELECT MEMBERS ONLY ALL ;\n";
  std::vector<std::string> said;
  for (int m = 101; m <= 108; ++m) {
    const std::string command =
        "ASSIGN SN-CURVE MEMBER " + std::to_string(m) + " SAME " + (m % 2 == 0 ? "LOW" : "HIGH");
    commands += command + "\n";
    said.push_back(command + "\n      SN curve assigned to ");
  }
  Restore();
  const Outcome r = RunCommands({commands, "EXIT\n"}, {.status = "Old"});
  EXPECT_EQ(r.code, 0) << r.out;
  ExpectInOrder(r.out, said);
  EXPECT_EQ(r.out.find("different"), std::string::npos) << r.out;
}

// A plot to the printer with none named, or with a folder that is not
// there, is refused with why and how to name one, before the kernel is
// asked to open it; the run ends as a refusal does.  With a printer named
// in KOLVANTER_PRINTER, as the guide tells, the page is a picture in the
// folder it names.
TEST_F(LineModeRefusals, APrinterIsNamedForLineModeOrTheStopSaysWhy) {
  const fs::path pages = dir_ / "pages";
  fs::create_directories(pages);
  const std::string commands = "SELECT MEMBERS ONLY ALL ;\nSET PLOT FORMAT WINDOWS-PRINTER\nDISPLAY MEMBER\nPLOT\nEXIT\n";
  struct Case {
    std::string printer;
    int code;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {",,,", 2, {"PLOT\n", "No printer is set up.\n",
                  "The plot is not made. Name the printer in the environment variable\n",
                  "KOLVANTER_PRINTER, or as device= in the [windows] section of the\n",
                  "installation file quelm.ini, in the form <name>,<driver> <port>:\n",
                  "KOLVANTER_PRINTER=\"PAGES,png /home/me/pages\"\n",
                  "Command refused at line 6 of file session.jnl: PLOT\n",
                  "Your KOLVANTER session is terminated"}},
      {"PAGES,png /tmp/none-" + std::to_string(::getpid()), 2,
       {"The printer's folder /tmp/",
        "The plot is not made.", "Command refused at line 6 of file session.jnl: PLOT\n"}},
      {"PAGES,ink " + pages.string(), 2, {"The printer's driver ink is not known: png or lp.\n", "The plot is not made."}},
      {"KRUXPNG,png " + pages.string(), 0, {"Online printer connected", "Plot flushed to printer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    ::setenv("KOLVANTER_PRINTER", c.printer.c_str(), 1);
    Restore();
    const Outcome r = RunCommands({kSelectBoth, commands}, {.status = "Old"});
    ::unsetenv("KOLVANTER_PRINTER");
    EXPECT_EQ(r.code, c.code) << r.out;
    ExpectInOrder(r.out, c.said);
  }
  std::vector<fs::path> made;
  for (const auto& e : fs::directory_iterator(pages)) made.push_back(e.path());
  ASSERT_EQ(made.size(), 1U);
  EXPECT_EQ(made[0].extension(), ".png");
  EXPECT_GT(fs::file_size(made[0]), 0U);
}

}  // namespace
