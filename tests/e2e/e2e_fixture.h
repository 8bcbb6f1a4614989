// What the end-to-end runs share: a folder of their own for each test (kept
// when the test fails), the reading of the files a run left, and the
// commands of a journal.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/program/folder.h"

namespace e2e {

namespace fs = std::filesystem;

// The exit status of a run that std::system reports; -1 when the program
// did not end by exiting.
inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

inline std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each text of EXPECTED in OUT, in that order.
inline void ExpectInOrder(const std::string& out, const std::vector<std::string>& expected) {
  std::size_t at = 0;
  for (const std::string& e : expected) {
    const std::size_t found = out.find(e, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << e << "\n" << out;
    at = found + e.size();
  }
}

// The commands that send the displays after them to the PostScript plot
// file NAME.PS in the folder of the run, their texts as strings.
inline std::string PlotToFile(const std::string& name) {
  return "SET DISPLAY DESTINATION FILE\nSET PLOT FILE-PREFIX ./\nSET PLOT FILE-NAME " + name +
         "\nSET DRAWING CHARACTERS HARDWARE\n";
}

// Ghostscript renders the plot file PS to the PNG picture PNG without a
// word; a missing Ghostscript fails under CI (CI=true) and skips the check
// elsewhere.
#define KV_EXPECT_GS_RENDERS(ps, png)                                                                  \
  do {                                                                                                 \
    if (std::system("command -v gs >/dev/null 2>&1") != 0) {                                           \
      const char* ci = std::getenv("CI");                                                              \
      if (ci != nullptr && std::string_view(ci) == "true") FAIL() << "gs is not installed, and CI renders every plot"; \
      GTEST_SKIP() << "gs is not installed: the rendering is not checked";                              \
    }                                                                                                  \
    const std::string said = ::e2e::GsRender(ps, png);                                                 \
    EXPECT_EQ(said, "exit 0\n");                                                                       \
    EXPECT_GT(::e2e::fs::file_size(png), 0U);                                                           \
  } while (false)

// What Ghostscript said rendering PS to PNG, then "exit" and its status.
inline std::string GsRender(const fs::path& ps, const fs::path& png) {
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -dEPSCrop -sOutputFile='" +
                          png.string() + "' '" + ps.string() + "' 2>&1; echo exit $?";
  std::string said;
  if (FILE* p = ::popen(cmd.c_str(), "r"); p != nullptr) {
    char b[256];
    while (std::fgets(b, sizeof b, p) != nullptr) said += b;
    ::pclose(p);
  }
  return said;
}

// The options that ./run.sh gives the jacket writer for the sample
// session (between "make_jacket " and " examples/jacket.txt" in
// SOURCE/run.sh); false when run.sh has no such line.
inline bool RunShJacketOptions(const fs::path& source, std::string& options) {
  const std::string script = Read(source / "run.sh");
  const std::string maker = "tools/jacket/make_jacket ", sample = " examples/jacket.txt";
  const std::size_t from = script.find(maker), to = script.find(sample, from);
  if (from == std::string::npos || to == std::string::npos) return false;
  options = script.substr(from + maker.size(), to - from - maker.size());
  return true;
}

// A journal as one line per command: the journal continues a long command
// on lines of its own, four spaces in.
inline std::string Unwrapped(std::string journal) {
  for (std::size_t at = journal.find("\n    "); at != std::string::npos; at = journal.find("\n    ", at))
    journal.replace(at, 5, " ");
  return journal;
}

// What a run of the program left: its exit status, its output (standard
// output and standard error together) and, when the run asked for them,
// its print file and the commands its journal holds.
struct Outcome {
  int code = -1;
  std::string out;
  std::string print;
  std::string body;
};

// A run of the program in line mode on a command file of the test folder:
// by default a new database T on session.jnl, its standard input empty.
struct Launch {
  std::string name = "T";            // the database
  std::string status = "New";        // New or Old
  std::string file = "session.jnl";  // the command file
  std::string input = "/dev/null";   // standard input: a file of the test folder
  std::string args{};                // further arguments
  std::string print{};               // the print file to read back, when any
  bool journal = false;              // read back the commands of the journal
  bool fresh = false;                // remove the database, its journal and the print file first
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kvtest::FreshTestFolder("e2e_");
    const char* src = std::getenv("KV_SOURCE_DIR");
    source_ = fs::path(src != nullptr ? src : ".");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

#ifdef MAKE_JACKET_EXE
  // The jacket of DESCRIPTION (the sample's when empty) written as
  // JACKET.QIN in the test folder by the sample jacket's writer; the
  // writer's status.  The command is built by appending: g++ 12 warns, at
  // -O2, of bounds it cannot see in a chain of "+" on temporary strings.
  int MakeJacket(const fs::path& description = {}) const {
    std::string cmd = "'";
    cmd += MAKE_JACKET_EXE;
    cmd += "' '";
    cmd += (description.empty() ? source_ / "examples/jacket.txt" : description).string();
    cmd += "' '";
    cmd += (dir_ / "JACKET").string();
    cmd += "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  // A jacket of the writer's generator with OPTIONS (its size and kinds of
  // cases) written as JACKET.QIN in the test folder; the writer's status.
  int GenerateJacket(const std::string& options) const {
    std::string cmd = "cd '";
    cmd += dir_.string();
    cmd += "' && '";
    cmd += MAKE_JACKET_EXE;
    cmd += "' ";
    cmd += options;
    cmd += " JACKET >/dev/null 2>&1";
    return std::system(cmd.c_str());
  }
#endif

#ifdef KOLVANTER_EXE
  // The shell command that starts the program in line mode with ARGS.
  static std::string LineCommand(const std::string& args) {
    std::string cmd = "'";
    cmd += KOLVANTER_EXE;
    cmd += "' /INTERFACE=LINE ";
    cmd += args;
    return cmd;
  }

  // The program in line mode with ARGS in the test folder, its standard
  // input INPUT, its output in out.txt.
  Outcome RunLine(const std::string& args, const std::string& input = "/dev/null") const {
    std::string cmd = "cd '";
    cmd += dir_.string();
    cmd += "' && ";
    cmd += LineCommand(args);
    cmd += " <";
    cmd += input;
    cmd += " >out.txt 2>&1";
    Outcome r;
    r.code = ExitCode(std::system(cmd.c_str()));
    r.out = Read(dir_ / "out.txt");
    return r;
  }

  // The program on the command file of RUN.
  Outcome RunCommandFile(const Launch& run = {}) const {
    if (run.fresh) {
      fs::remove(dir_ / (run.name + ".MOD"));
      fs::remove(dir_ / (run.name + ".JNL"));
      if (!run.print.empty()) fs::remove(dir_ / run.print);
    }
    std::string args = "/PREFIX=./ /NAME=";
    args += run.name;
    args += " /STATUS=";
    args += run.status;
    args += " /COMMAND-FILE=";
    args += run.file;
    if (!run.args.empty()) {
      args += " ";
      args += run.args;
    }
    Outcome r = RunLine(args, run.input);
    if (!run.print.empty()) r.print = Read(dir_ / run.print);
    if (run.journal) r.body = Body(run.name);
    return r;
  }
  // The program on a command file of PARTS, one after another, written
  // first as the command file of RUN.
  Outcome RunCommands(std::initializer_list<std::string_view> parts, const Launch& run = {}) const {
    std::ofstream file(dir_ / run.file);
    for (const std::string_view part : parts) file << part;
    file.close();
    return RunCommandFile(run);
  }
#endif

  // The commands of journal NAME.JNL: what lies between its header and its
  // footer ("<none>" without both).
  std::string Body(const std::string& name) const {
    const std::string j = Read(dir_ / (name + ".JNL"));
    const std::size_t from = j.find("\n%% \n");
    const std::size_t to = j.find("%% \n%% Closed   : ");
    if (from == std::string::npos || to == std::string::npos || to < from + 5) return "<none>";
    return j.substr(from + 5, to - from - 5);
  }

  fs::path dir_;
  fs::path source_;
};

#ifdef MAKE_JACKET_EXE
// A test that runs the program on the sample jacket, written as
// JACKET.QIN in the test folder before each test.
class JacketProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(MakeJacket(), 0);
  }
};
#endif

}  // namespace e2e
