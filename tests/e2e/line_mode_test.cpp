// The program driven in line mode with a small menu file: its callbacks
// report the action texts they receive, and the journal it writes replays
// the same session.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct ProgramRun {
  std::string out, err;
  int code = -1;
  long peakKb = 0;  // the program's largest resident size
};

class LineModeProgram : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    menu_ = source_ / "tests/e2e/line_mode.mnu";
  }

  ProgramRun Start(const std::string& args, const std::string& input) {
    std::ofstream(dir_ / "input.txt") << input;
    return Run(args);
  }
  // The program on the input file as it is.
  ProgramRun Run(const std::string& args) {
    std::string cmd = "cd '";
    cmd += dir_.string();
    cmd += "' && exec ";
    cmd += LineCommand("/MENUFILE='" + menu_.string() + "' " + args);
    cmd += " <input.txt >out.txt 2>err.txt";
    ProgramRun r;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    struct rusage use {};
    if (pid < 0 || ::wait4(pid, &status, 0, &use) != pid) return r;
    r.code = e2e::ExitCode(status);
    r.peakKb = use.ru_maxrss;
    r.out = Read(dir_ / "out.txt");
    r.err = Read(dir_ / "err.txt");
    return r;
  }

  // The action texts the callbacks received, in order: the menu's echoing
  // callback shows each on a line, a command not in this build names itself.
  static std::vector<std::string> Actions(const ProgramRun& r) {
    std::vector<std::string> a;
    static const std::regex re(" Action: ([^\n]*)|(K[A-Z]+): not in this build \\(([^)]*)\\)");
    const std::string both = r.out + r.err;
    for (auto it = std::sregex_iterator(both.begin(), both.end(), re); it != std::sregex_iterator();
         ++it) {
      a.push_back((*it)[1].matched ? "KCNONE " + (*it)[1].str() : (*it)[2].str() + " " + (*it)[3].str());
    }
    return a;
  }

  // Journal T replayed in a fresh run: the same calls with the same action
  // texts as `first`, and a journal with the same commands.
  ProgramRun ExpectReplay(const ProgramRun& first) {
    ProgramRun replay = Start("/NAME=U", "@ T\n");
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(Actions(replay), Actions(first));
    EXPECT_EQ(Body("U"), Body("T"));
    return replay;
  }

  fs::path menu_;
};

const char* kSession =
    "f com-in\n"
    "cre poi 5 'a title of some length' ABCDEFGHIJ of\n"
    "cre poi 7 'a much longer title that will surely need a second line in the journal' X1 on\n"
    "cre LOOP li li END\n";

TEST_F(LineModeProgram, StartsWritesTheJournalAndReplaysIt) {
  const ProgramRun first = Start("/NAME=T", kSession);
  EXPECT_EQ(first.code, 0);
  const std::vector<std::string> actions = Actions(first);
  const std::vector<std::string> expected = {
      "KCNONE Initiate+Upd", "KCNONE Initiate+Acc", "KCNONE Fil+Cmd+Acc", "KCNONE Cre+Poi+Acc",
      "KCNONE Cre+Poi+Acc",  "KCNONE Cre+Lin+Acc",  "KCNONE Cre+Lin+Acc", "KCNONE Fil+Exi+Acc"};
  EXPECT_EQ(actions, expected);
  EXPECT_NE(first.out.find("Tag: ABCDEFGHIJ has been truncated to ABCDEFGH (8 characters)\n"),
            std::string::npos);
  EXPECT_NE(first.err.find(" *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n"),
            std::string::npos);

  // A blank prefix: the journal is the name with the upper-case extension.
  const std::string jnl = Read(dir_ / "T.JNL");
  const std::regex header(
      "^%% \n%% Opened   : [0-9]{2}-[A-Z]{3}-[0-9]{4}  [0-9]{2}:[0-9]{2}:[0-9]{2}  by user: "
      "[^\n]+\n(%% [^\n]*\n)*%% \n");
  EXPECT_TRUE(std::regex_search(jnl, header)) << jnl;
  const std::string body =
      "FILE COMMAND-INPUT-FILE\n"
      "CREATE POINT 5 'a title of some length' ABCDEFGHIJ OFF\n"
      "CREATE POINT 7\n"
      "    'a much longer title that will surely need a second line in the journal'\n"
      "    X1 ON\n"
      "CREATE LINE\n"
      "CREATE LINE\n";
  EXPECT_NE(jnl.find("\n%% \n" + body + "%% \n%% Closed   : "), std::string::npos) << jnl;
  EXPECT_TRUE(std::regex_search(jnl, std::regex("%% Closed   : [^\n]+\n%% \n$")));

  // Replayed in a fresh run, the journal makes the same calls and a journal
  // with the same commands.
  const ProgramRun replay = Start("/NAME=U", "@ T\n");
  EXPECT_EQ(replay.code, 0);
  EXPECT_EQ(Actions(replay), expected);
  EXPECT_NE(Read(dir_ / "U.JNL").find("\n%% \n" + body + "%% \n%% Closed   : "),
            std::string::npos);

  // Status Old appends: a second run keeps the first session.
  Start("/NAME=T /STATUS=Old", "");
  const std::string again = Read(dir_ / "T.JNL");
  EXPECT_EQ(again.substr(0, jnl.size()), jnl);
  EXPECT_GT(again.size(), jnl.size());
}

TEST_F(LineModeProgram, TheOpenJournalIsNotReadBack) {
  const ProgramRun r = Start("/NAME=T", "f com-in\n@ T\n");
  // The refused "@" is input not carried out.
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("T.JNL  is the open journal file and cannot be read as an input file\n"),
            std::string::npos);
}

TEST_F(LineModeProgram, TheFirstRejectedInputEndsAPipedRun) {
  const ProgramRun r = Start("/NAME=T", "cre poi x\nf com-in\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("N: x is not a whole number.\n"), std::string::npos);
  // The refusal names the line, the command, the field and the value.
  EXPECT_NE(r.err.find("Input file error. Please correct command.\n"
                       "Command refused at line 1 of the standard input: CREATE POINT\n"
                       "Field: N   Value: x\n"
                       "The command is not carried out, and the rest of the input is not read.\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Forgot Exit"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n"),
            std::string::npos);
  const std::vector<std::string> a = Actions(r);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.back(), "KCNONE Fil+Exi+Acc");
  EXPECT_EQ(std::count(a.begin(), a.end(), "KCNONE Fil+Cmd+Acc"), 0);
  EXPECT_NE(Read(dir_ / "T.JNL").find("%% Closed   : "), std::string::npos);
}

TEST_F(LineModeProgram, ForcedExitAndCommandFileFromTheCommandLine) {
  std::ofstream(dir_ / "cmds.JNL") << "f com-in\n";
  const ProgramRun r = Start("/NAME=T /COMMAND-FILE=cmds /FORCED-EXIT=ON", "");
  EXPECT_EQ(r.code, 0);
  const std::vector<std::string> a = Actions(r);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[2], "KCNONE Fil+Cmd+Acc");
  EXPECT_NE(r.out.find("Program exit requested from command line\n"), std::string::npos);
}

TEST_F(LineModeProgram, ListsThatMenusTestAreFilledOnceAtTheStart) {
  // The Members menu is shown while the defined list Mem has values; the
  // list callback (the program's recording no-op) gives none.
  std::string text = Read(menu_);
  const std::string bar = "MenuBar {\n";
  const std::size_t at = text.find(bar);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + bar.size(),
              "  PullDownMenu \"Members\" ActTxt \"Mbr\" IfFlag \"Mem\" {\n"
              "    MenuButton \"List\" ActTxt \"+Lis\" CbkAcc KCNONE\n"
              "  }\n");
  text.insert(at, "DefineList \"Members\" Ident \"Mem\" ActTxt \"Mem\" CbkFil KCNONE\n");
  menu_ = dir_ / "lists.mnu";
  std::ofstream(menu_) << text;
  const ProgramRun r = Start("/NAME=T", "f com-in\nmemb list\n");
  const std::vector<std::string> a = Actions(r);
  ASSERT_GE(a.size(), 4u) << r.out << r.err;
  EXPECT_EQ(a[1], "KCNONE Initiate+Acc");
  EXPECT_EQ(a[2], "KCNONE Mem+Fil");
  EXPECT_EQ(a[3], "KCNONE Fil+Cmd+Acc");
  EXPECT_EQ(std::count(a.begin(), a.end(), "KCNONE Mem+Fil"), 1);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("Input: memb does not match alternative list\n"), std::string::npos) << r.err;
}

TEST_F(LineModeProgram, MatrixRowsReplayFromTheJournal) {
  const char* session =
      "cre tab ( INCLUDE A 1 B 2 )\n"
      "cre tab OVERWRITE A 1 C 3\n"
      "cre tab LIST :\n";
  const ProgramRun first = Start("/NAME=T", session);
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.out.find("Section   Priority\nC         3\nB         2\n"), std::string::npos)
      << first.out;
  const std::string jnl = Read(dir_ / "T.JNL");
  const std::size_t from = jnl.find("\n%% \n") + 5;
  const std::string body = jnl.substr(from, jnl.find("%% \n%% Closed") - from);
  EXPECT_NE(body.find("CREATE TABLE OVERWRITE A 1 C 3\n"), std::string::npos) << body;
  EXPECT_EQ(body.find("LIST"), std::string::npos) << body;

  const ProgramRun replay = Start("/NAME=U", "@ T\ncre tab LIST :\n");
  EXPECT_EQ(replay.code, 0) << replay.err;
  EXPECT_NE(replay.out.find("Section   Priority\nC         3\nB         2\n"), std::string::npos)
      << replay.out;
  EXPECT_NE(Read(dir_ / "U.JNL").find("\n%% \n" + body), std::string::npos);
}

TEST_F(LineModeProgram, AnInsertedCommandResumesTheUnfinishedOne) {
  // "#" in the middle of a command: the inserted command runs, then the
  // unfinished one takes its next field.
  const ProgramRun first = Start("/NAME=T", "cre poi 5 # f com-in\n'a title' TAG on\n");
  EXPECT_EQ(first.code, 0) << first.err;
  const std::vector<std::string> expected = {"KCNONE Initiate+Upd", "KCNONE Initiate+Acc",
                                             "KCNONE Fil+Cmd+Acc", "KCNONE Cre+Poi+Acc",
                                             "KCNONE Fil+Exi+Acc"};
  EXPECT_EQ(Actions(first), expected);
  EXPECT_NE(first.out.find("Title? /first try/"), std::string::npos) << first.out;
  EXPECT_EQ(Body("T"), "FILE COMMAND-INPUT-FILE\nCREATE POINT 5 'a title' TAG ON\n");
  ExpectReplay(first);
}

TEST_F(LineModeProgram, AbortAtALoopLevelLeavesNoWordsPending) {
  const ProgramRun first = Start("/NAME=T", "cre LOOP li <<<\nf com-in\n");
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(Body("T"), "CREATE LINE\nFILE COMMAND-INPUT-FILE\n");
  ExpectReplay(first);
}

TEST_F(LineModeProgram, AbortInsideMatrixParenthesesKeepsThemOpen) {
  const std::string list = "cre tab LIST :\n";
  const ProgramRun first = Start("/NAME=T", "cre tab ( INCLUDE C 3 D 4 E <<< X 5 )\n" + list);
  EXPECT_EQ(first.code, 0) << first.err;
  const std::string rows = "Section   Priority\nC         3\nD         4\nX         5\n";
  EXPECT_NE(first.out.find(rows), std::string::npos) << first.out;
  EXPECT_EQ(Body("T").find(" E "), std::string::npos) << Body("T");
  ExpectReplay(first);
  // The replayed rows are the same.
  const ProgramRun listed = Start("/NAME=V", "@ T\n" + list);
  EXPECT_NE(listed.out.find(rows), std::string::npos) << listed.out;
}

TEST_F(LineModeProgram, AFileThatReadsItselfAgainIsStopped) {
  std::ofstream(dir_ / "self.jnl") << "f com-in\n@ self.jnl\n";
  const ProgramRun r = Start("/NAME=T", "@ self.jnl\n");
  EXPECT_EQ(r.code, 2) << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find("self.jnl  has been read from its start 100 times in one reading\n"
                       "It is not possible to read recursively from the same file.\n"),
            std::string::npos)
      << r.err.substr(0, 2000);
  const std::vector<std::string> a = Actions(r);
  EXPECT_EQ(std::count(a.begin(), a.end(), "KCNONE Fil+Cmd+Acc"), 101);
  EXPECT_NE(Read(dir_ / "T.JNL").find("%% Closed   : "), std::string::npos);
}

TEST_F(LineModeProgram, ABatchRunThatCannotDoItsInputEndsWithStatusTwo) {
  struct Case {
    const char* args;
    std::string input;
    const char* message;
  };
  const Case cases[] = {
      // The command file named on the command line is missing.
      {"/COMMAND-FILE=missing /FORCED-EXIT=ON", "", "Cannot open file: missing.JNL\n"},
      // The expression fails: the rest of its line is never read.
      {"", "f com-in $zz+1$ cre li\n", ""},
      // A zero byte in a line.
      {"", std::string("f com\0-in\ncre li\n", 17), "the line holds a NUL character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args) + " / " + c.input);
    const std::string& input = c.input;
    const ProgramRun r = Start(std::string("/NAME=T ") + c.args, input);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.err.find(" *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n"),
              std::string::npos)
        << r.err;
    const std::vector<std::string> a = Actions(r);
    EXPECT_EQ(std::count(a.begin(), a.end(), "KCNONE Cre+Lin+Acc"), 0);
    EXPECT_NE(Read(dir_ / "T.JNL").find("%% Closed   : "), std::string::npos);
  }
}

// A line longer than 1 MiB is refused wherever it comes from, and is never
// held whole nor echoed: the run ends with status 2 and a closed journal.
// The files are written piece by piece, so that this process holds no long
// line either when it starts the program.
TEST_F(LineModeProgram, AnOverlongLineIsAnInputError) {
  const auto write = [&](const char* name, const char* head) {
    std::ofstream f(dir_ / name);
    f << head << "% ";
    const std::string piece(std::size_t{1} << 20, 'x');
    for (int i = 0; i < 48; ++i) f << piece;
    f << "\ncre li\n";
  };
  const ProgramRun small = Start("/NAME=T", "f com-in\n");
  write("long.JNL", "f com-in\n");
  struct Case {
    const char* stdinFile;  // null: the input below
    const char* input;
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "@ long\n", "Line 2 of file long.JNL is longer than 1048576 characters and is not read\n"},
      {"input.txt", "f com-in\n",
       "Line 2 of the standard input is longer than 1048576 characters and is not read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.stdinFile != nullptr) write(c.stdinFile, c.input);
    const ProgramRun r = c.stdinFile != nullptr ? Run("/NAME=T") : Start("/NAME=T", c.input);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_LT(r.out.size() + r.err.size(), std::size_t{1} << 16);
    // Well below the 48 MiB of the line.
    EXPECT_LT(r.peakKb, small.peakKb + (16 << 10));
    const std::vector<std::string> a = Actions(r);
    EXPECT_EQ(std::count(a.begin(), a.end(), "KCNONE Fil+Cmd+Acc"), 1);
    EXPECT_EQ(std::count(a.begin(), a.end(), "KCNONE Cre+Lin+Acc"), 0);
    EXPECT_NE(Read(dir_ / "T.JNL").find("%% Closed   : "), std::string::npos);
  }
}

TEST_F(LineModeProgram, ACommentFromAFileReplaysAsTheSameLine) {
  std::ofstream(dir_ / "c.JNL") << "% a note\nf com-in\n";
  const ProgramRun first = Start("/NAME=T", "@ c\n");
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(Body("T"), "% a note\nFILE COMMAND-INPUT-FILE\n");
  ExpectReplay(first);
}

}  // namespace
