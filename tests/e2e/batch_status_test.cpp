// The program run as a script or scheduler runs it: on a command file, with
// no terminal, on the program's own menus and a real model database.  Its
// exit status says whether every command was carried out (0), whether it
// stopped on an error (1: a database that could not be opened, made or
// saved), or whether input was refused or dropped (2).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::Read;

using e2e::ExitCode;

using e2e::Outcome;

class BatchRun : public e2e::ProgramTest {
 protected:
  // The sample jacket's results file as JACKET.QIN in the test folder.
  void WriteJacket() {
    ASSERT_EQ(MakeJacket(), 0);
  }
};

const char* kOpen = "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n";
const char* kTransfer = "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n";
const char* kTransferred = "Number of Loadcases Transferred...... :      2";

TEST_F(BatchRun, TheStatusSaysWhetherEveryCommandOfTheFileWasCarriedOut) {
  WriteJacket();
  struct Case {
    std::string commands;
    int code;
    const char* message;
    bool transferred;
  };
  const Case cases[] = {
      // The sample session: every command carried out.
      {std::string(kOpen) + kTransfer + "EXIT\n", 0, "Your KOLVANTER session is terminated", true},
      // Without EXIT the end of the input ends the session normally.
      {std::string(kOpen) + kTransfer, 0, "END OF INPUT  --  FORCED EXIT", true},
      // A command that fails drops the rest of the file.
      {std::string("FILE OPEN QIN-DIRECT-ACCESS ./ MISSING\n") + kTransfer + "EXIT\n", 2,
       "** Results file cannot be found", false},
      // So does a FILE OPEN that names no file.
      {std::string("FILE OPEN QIN-DIRECT-ACCESS ./ ''\n") + kTransfer + "EXIT\n", 2, "", false},
      // An earthquake run that ends before it starts (the sample has no
      // mode shapes) was not carried out.
      {std::string(kOpen) + kTransfer + "SELECT LOAD-SET LOADS\n" +
           "RUN EARTHQUAKE-CHECK EQ1 'quake' ALL CURRENT\nEXIT\n",
       2, "Earthquake analysis terminated", true},
  };
  // Asked for the window interface where no display can show it, the run
  // is a line-mode run and keeps every rule of one.
  const std::string windowRun = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                KOLVANTER_EXE + "' /INTERFACE=WINDOWS /PREFIX=./ /NAME=T /STATUS=New " +
                                "/COMMAND-FILE=session.jnl </dev/null >out.txt 2>&1";
  for (const bool window : {false, true}) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    SCOPED_TRACE(window ? "window asked" : "line mode");
    fs::remove(dir_ / "T.MOD");
    fs::remove(dir_ / "T.JNL");
    std::ofstream(dir_ / "session.jnl") << c.commands;
    Outcome r;
    if (window) {
      r.code = ExitCode(std::system(windowRun.c_str()));
      r.out = Read(dir_ / "out.txt");
      EXPECT_NE(r.out.find("; line mode is used.\n"), std::string::npos) << r.out;
    } else {
      r = RunCommandFile();
    }
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(kTransferred) != std::string::npos, c.transferred) << r.out;
    // The journal has its footer, and holds the commands carried out only.
    const std::string body = Body("T");
    EXPECT_NE(body, "<none>");
    EXPECT_EQ(body.find("FILE TRANSFER") != std::string::npos, c.transferred) << body;
  }
  }
}

// Output that nobody reads any more (the program's standard output a pipe
// whose reader ended early) loses the output only: the command file is
// carried out to its end, the status is 0 and the database holds the run.
// What a shell escape starts still ends where its own reader ends.
TEST_F(BatchRun, OutputThatNobodyReadsLosesNothingButTheOutput) {
  WriteJacket();
  std::ofstream(dir_ / "session.jnl") << kOpen << kTransfer
                                      << "SELECT LOAD-SET LOADS\n"
                                         "SELECT LOAD-CASE ONLY GROUP 1 2 ;\n"
                                         "SELECT MEMBERS ONLY ALL ;\n"
                                         "RUN YIELD-CHECK YIELD1 'Unread output'\n"
                                         "PRINT RUN\n"
                                         "! yes | head -1 >yes.txt\n"
                                         "! touch done.txt\n"
                                         "EXIT\n";
  // The reader takes the head of the output and ends.
  const std::string cmd = "cd '" + dir_.string() + "' && { " +
                          LineCommand("/PREFIX=./ /NAME=T /STATUS=New /COMMAND-FILE=session.jnl") +
                          " </dev/null 2>err.txt; echo $? >status.txt; } | head -c 2000 >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(Read(dir_ / "status.txt"), "0\n") << Read(dir_ / "err.txt");
  EXPECT_TRUE(fs::exists(dir_ / "done.txt"));
  EXPECT_EQ(Read(dir_ / "yes.txt"), "y\n");
  EXPECT_EQ(Read(dir_ / "err.txt").find("Broken pipe"), std::string::npos) << Read(dir_ / "err.txt");
  std::ofstream(dir_ / "runs.jnl") << "PRINT RUN\nEXIT\n";
  const Outcome again = RunLine("/PREFIX=./ /NAME=T /STATUS=Old /COMMAND-FILE=runs.jnl");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_NE(again.out.find("Run Name : YIELD1"), std::string::npos) << again.out;
}

TEST_F(BatchRun, ADatabaseThatCannotBeOpenedOrMadeEndsWithOne) {
  std::ofstream(dir_ / "session.jnl") << "FILE INTERROGATE ./ JACKET QIN-DIRECT-ACCESS\nEXIT\n";
  fs::create_directories(dir_ / "FOLDER.MOD");
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"/PREFIX=./nosuch/ /NAME=T /STATUS=New", "Database file does not exist"},
      {"/PREFIX=./ /NAME=FOLDER /STATUS=New", "Database file does not exist"},
      {"/PREFIX=./ /NAME=MISSING /STATUS=Old", "29:FILE NOT FOUND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = RunLine(std::string(c.args) + " /COMMAND-FILE=session.jnl");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    // The dialog asked again, met the end of the input, and the command
    // file was never read.
    EXPECT_NE(r.out.find("Database File Prefix?"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("END OF INPUT  --  FORCED EXIT"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Reading from file"), std::string::npos) << r.out;
  }
  // No database named at all: the command file was dropped.
  const Outcome none = RunLine("/COMMAND-FILE=session.jnl");
  EXPECT_EQ(none.code, 2) << none.out;
  EXPECT_EQ(none.out.find("Reading from file"), std::string::npos) << none.out;
}

// A command file whose last command reads it again from its start: after
// 100 restarts the reading is refused, and the session still ends through
// its exit, with the journal's footer and the commands it carried out.
TEST_F(BatchRun, ACommandFileThatOpensItselfEndsWithTwo) {
  const std::string command = "DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 20\n";
  // The file named as it was opened, and by another path to the same file.
  const std::string names[] = {"session.jnl", (dir_ / "session.jnl").string()};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    fs::remove(dir_ / "T.MOD");
    fs::remove(dir_ / "T.JNL");
    std::ofstream(dir_ / "session.jnl") << command << "@ '" << name << "'\n";
    const Outcome r = RunCommandFile();
    // The end of the output: the restarts before it are many lines.
    const std::string end = r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    EXPECT_EQ(r.code, 2) << end;
    EXPECT_NE(r.out.find(name + "  has been read from its start 100 times in one reading\n"
                                "It is not possible to read recursively from the same file.\n"),
              std::string::npos)
        << end;
    EXPECT_NE(end.find("Your KOLVANTER session is terminated"), std::string::npos) << end;
    // The first reading and its 100 restarts each carried out the command.
    std::string want;
    for (int i = 0; i < 101; ++i) want += command;
    EXPECT_EQ(Body("T"), want);
  }
}

// A command file that opens, through another file, the file that opened
// it: the reading is refused and the rest of both files dropped, and the
// run says so by its status 2 however it ends (at the end of its input, or
// by an EXIT that follows on the standard input), with the journal's footer
// and the commands carried out.  A run that asked for the window interface
// runs in line mode and counts alike.
TEST_F(BatchRun, AFileOpenedAgainBelowItselfEndsWithTwo) {
  std::ofstream(dir_ / "a.jnl") << "DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 20\n@ b.jnl\nEXIT\n";
  std::ofstream(dir_ / "b.jnl") << "DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 21\n@ a.jnl\n";
  std::ofstream(dir_ / "typed.txt") << "@ a.jnl\nEXIT\n";
  struct Case {
    const char* how;
    std::string command;
  };
  const std::string exe = std::string("'") + KOLVANTER_EXE + "' ";
  const std::string db = "/PREFIX=./ /NAME=T /STATUS=New";
  const Case cases[] = {
      {"line mode, command file", LineCommand(db + " /COMMAND-FILE=a.jnl") + " </dev/null"},
      {"window asked, command file", exe + db + " /COMMAND-FILE=a.jnl </dev/null"},
      {"line mode, standard input", LineCommand(db) + " <typed.txt"},
      {"window asked, standard input", exe + db + " <typed.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fs::remove(dir_ / "T.MOD");
    fs::remove(dir_ / "T.JNL");
    const std::string cmd = "cd '" + dir_.string() + "' && " + c.command + " >out.txt 2>&1";
    const int code = ExitCode(std::system(cmd.c_str()));
    const std::string out = Read(dir_ / "out.txt");
    EXPECT_EQ(code, 2) << out;
    EXPECT_NE(out.find("a.jnl  is already in use as an input file\n"
                       "It is not possible to read recursively from the same file.\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Your KOLVANTER session is terminated"), std::string::npos) << out;
    EXPECT_EQ(Body("T"),
              "DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 20\nDEFINE CONSTANTS MINIMUM-BRACE-ANGLE 21\n");
  }
}

// A small folder of its own (a memory file system in a mount namespace of
// the runs) that the sample session fills: at 780 KiB while it saves the
// database at its end, at 300 KiB while it transfers the elements.  Either
// way the new database never had its first save, and opening it again ends
// with 1 as well.
TEST_F(BatchRun, ADatabaseOutOfSpaceEndsWithOne) {
  WriteJacket();
  std::ofstream(dir_ / "session.jnl") << std::string(kOpen) + kTransfer + "EXIT\n";
  struct Case {
    const char* size;
    const char* message;
    bool transferred;
    const char* oldCode;  // of the database opened again afterwards
  };
  const Case cases[] = {
      {"780k", "The model database could not be saved:", true, "1\n"},
      {"300k", "Failed to ALLOCATE DISC SPACE for DATABASE file", false, "1\n"},
      // Room for no more than the first pages: the start-up itself fails.
      {"64k", "Failed to ALLOCATE DISC SPACE for DATABASE file", false, "1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    fs::remove_all(dir_ / "small");
    fs::create_directories(dir_ / "small");
    const std::string script = std::string("mount -t tmpfs -o size=") + c.size +
                               " tmpfs small || exit 99\n" +
                               LineCommand("/PREFIX=./small/ /NAME=T /STATUS=New /COMMAND-FILE=session.jnl") +
                               " </dev/null >new.txt 2>&1\necho $? >new.code\n" +
                               LineCommand("/PREFIX=./small/ /NAME=T /STATUS=Old") +
                               " </dev/null >old.txt 2>&1\necho $? >old.code\n";
    std::ofstream(dir_ / "full.sh") << script;
    const std::string cmd = "cd '" + dir_.string() + "' && unshare -m sh full.sh >/dev/null 2>&1";
    const int st = ExitCode(std::system(cmd.c_str()));
    if (st != 0) {
      // No private mount here (not root, or no unshare): the case cannot be set up.
      const char* ci = std::getenv("CI");
      if (ci != nullptr && std::string(ci) == "true")
        FAIL() << "cannot mount a small memory file system (status " << st << ")";
      GTEST_SKIP() << "cannot mount a small memory file system";
    }
    const std::string made = Read(dir_ / "new.txt");
    EXPECT_EQ(Read(dir_ / "new.code"), "1\n") << made;
    EXPECT_NE(made.find(c.message), std::string::npos) << made;
    EXPECT_NE(made.find("608:NO SPACE LEFT ON DEVICE"), std::string::npos) << made;
    EXPECT_EQ(made.find(kTransferred) != std::string::npos, c.transferred) << made;
    EXPECT_EQ(made.find("Programming error"), std::string::npos) << made;
    EXPECT_EQ(Read(dir_ / "old.code"), c.oldCode) << Read(dir_ / "old.txt");
  }
}

}  // namespace
