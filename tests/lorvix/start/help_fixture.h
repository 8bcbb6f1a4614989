// Shared set-up of the help tests: the line-mode areas back to their start,
// the help state cleared, and help files written into a private directory.
#pragma once

#include <string>

#include "tests/platform/temp_dir.h"
#include "tests/lorvix/tty/tty_fixture.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/calc.h"

namespace kvtest {

class Help : public LineMode {
 protected:
  void SetUp() override {
    LineMode::SetUp();
    lorvix::HelpResetForTest();
    lorvix::CalcResetForTest();
  }
  void TearDown() override {
    lorvix::HelpResetForTest();
    LineMode::TearDown();
  }
  // Writes `text` as a help file and makes it the help file.
  std::string UseHelpFile(const std::string& text, const std::string& name = "kv.hlp") {
    const std::string path = dir_.File(name);
    WriteFileBytes(path, text);
    EXPECT_EQ(lorvix::LxHelpSetFile(path), 1);
    return path;
  }
  TempDir dir_;
};

}  // namespace kvtest
