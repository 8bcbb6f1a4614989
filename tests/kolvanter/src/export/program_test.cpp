// The export journal written by the program at EXIT, in line mode, after
// the small results file has been opened and transferred: only when the
// Define switch asks for it, under the print-file prefix.
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/folder.h"
#include "tests/kolvanter/src/transfer/small_file.h"

namespace {

namespace fs = std::filesystem;

class ExportProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kvtest::FreshTestFolder("export_");
    ASSERT_EQ(smallfile::WriteFresh(smallfile::Model(), (dir_ / "R1").string()), 0);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The program on a new database MODEL with COMMANDS after the opening
  // and transfer of the small results file; its exit code.
  int Run(const std::string& commands) {
    std::ofstream(dir_ / "commands.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ R1\n"
                                            "FILE TRANSFER 1 JACKET LOADS 'Test'\n"
                                         << commands << "EXIT\n";
    const std::string cmd = "cd '" + dir_.string() + "' && '" + KOLVANTER_EXE +
                            "' /INTERFACE=LINE /PREFIX=./ /NAME=MODEL /STATUS=New "
                            "/COMMAND-FILE=commands.jnl </dev/null >out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::vector<std::string> Journal() const {
    std::ifstream in(dir_ / "KV2TX.JNL");
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
  std::string Output() const {
    std::ifstream in(dir_ / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(ExportProgram, JournalAtExitOnlyWhenAskedFor) {
  ASSERT_EQ(Run(""), 0) << Output();
  EXPECT_FALSE(fs::exists(dir_ / "KV2TX.JNL"));

  ASSERT_EQ(Run("DEFINE TORNELUX-INPUT ON\n"), 0) << Output();
  const std::vector<std::string> lines = Journal();
  // The header of the one session and the results file; the small model
  // is the file's own: its section, material and two beams need nothing.
  ASSERT_EQ(lines.size(), 16u) << ::testing::PrintToString(lines) << Output();
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 79u) << l;
  EXPECT_EQ(lines[3].substr(0, 61), "%% Journal file for updating of TORNELUX based on differences");
  EXPECT_EQ(lines[14].substr(0, 31), "%%   File name       : ./R1.QIN");
}

}  // namespace
