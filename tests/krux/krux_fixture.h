// A fresh kernel for every test, a recording driver behind the dispatch,
// unit 6 on memory for the kernel's lines, and the stop of a fatal report
// run in a child process with unit 6 on a file.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "krux/krxcom.h"
#include "krux/krux.h"
#include "platform/fio/fio.h"
#include "tests/platform/temp_dir.h"

namespace krux_test {

namespace fio = platform::fio;

// What the recording driver saw: function code, current driver index,
// command word (code 2) or control word (code 4).
struct Call {
  int code;
  int driver;
  int word;
  bool operator==(const Call&) const = default;
};

struct FakeDriver {
  std::vector<Call> calls;
  std::int32_t kind = 0, feature = 0, capability = 0;
  std::int32_t pending = 0;      // answered to control 67
  std::int32_t status = 0;       // set on every command
  std::vector<float> reals;      // answered to control 65
  bool logToUnit6 = false;       // for death tests: the parent reads the log
  std::vector<std::vector<std::int32_t>> commands;  // words of each command
};
inline FakeDriver fake;

inline int FakeDispatch(int& code) {
  krux::KrxCom& k = krux::krxcom;
  const int word = code == 2 ? k.cmd.w(1) : code == 4 ? k.ctl.word : 0;
  fake.calls.push_back({code, k.dev.driver[0], word});
  if (fake.logToUnit6) {
    fio::WriteLine(6, "DRV " + std::to_string(code) + " " + std::to_string(k.dev.driver[0]) + " " +
                          std::to_string(word));
  }
  if (code == 2) {
    fake.commands.emplace_back(k.cmd.words.begin(), k.cmd.words.begin() + k.cmd.length);
    k.cmd.status = fake.status;
  }
  if (code == 4) {
    switch (k.ctl.word % 128) {
      case 64:
        k.ctl.p(4) = fake.kind;
        k.ctl.p(5) = fake.feature;
        k.ctl.p(6) = fake.capability;
        break;
      case 65:
        for (std::size_t i = 0; i < fake.reals.size() && static_cast<int>(i) < k.ctl.p(3); ++i)
          k.cmd.setR(krux::kRealFirst + static_cast<int>(i), fake.reals[i]);
        break;
      case 67:
        k.ctl.p(1) = fake.pending;
        fake.pending = 0;
        break;
      default:
        break;
    }
  }
  return 0;
}

class Kernel : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fio::FioResetForTest();
    krux::KrxComResetForTest();
    fake = FakeDriver{};
    krux::KrxSetDispatch(FakeDispatch);
    krux::KrxSetStopHook(nullptr);
    fio::OpenMemory(6, fio::Form::Formatted);
  }
  void TearDown() override {
    krux::KrxSetDispatch(nullptr);
    fio::FioResetForTest();
  }
  static std::string Out() { return fio::MemoryContents(6); }
};

// A float's bit pattern, as the pipeline carries it in an integer word.
inline std::int32_t Bits(float f) { return std::bit_cast<std::int32_t>(f); }

inline std::string CapturePath() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return testing::TempDir() + "krux_" + kvtest::RunTag() + "_" + name + ".out";
}

inline void ConnectUnit6(const std::string& path) {
  fio::OpenSpec spec;
  spec.path = path;
  spec.status = fio::OpenStatus::Unknown;
  fio::Open(6, spec);
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The seven lines of a report.
inline std::vector<std::string> Report(int error, int severity, int call, int routine,
                                       int argument, int value) {
  auto line = [](const char* label, int v) {
    std::string n = std::to_string(v);
    return std::string(" ") + label + " " + std::string(10 - n.size(), ' ') + n;
  };
  return {line("**KRUX ERROR   ", error), line("* SEVERITY     ", severity),
          line("* CALL NO.     ", call),  line("* ROUTINE NO.  ", routine),
          line("* ARGUMENT NO. ", argument), line("* VALUE        ", value),
          line("**KRUX VERSION ", 9408)};
}

// Report lines as the output unit holds them, one after the other.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// A misuse that stops the program, and the report it must print.
struct StopCase {
  const char* name;
  void (*run)();
  std::vector<std::string> report;
};

}  // namespace krux_test

// Run STATEMENT in a child with unit 6 on a file; expect exit status 1 and
// leave the lines written before the stop in LINES.
#define KRUX_EXPECT_STOP(statement, lines)                                  \
  do {                                                                      \
    const std::string kruxPath_ = krux_test::CapturePath();                 \
    std::remove(kruxPath_.c_str());                                         \
    EXPECT_EXIT(                                                            \
        {                                                                   \
          krux_test::ConnectUnit6(kruxPath_);                               \
          statement;                                                        \
        },                                                                  \
        testing::ExitedWithCode(1), "");                                    \
    lines = krux_test::ReadLines(kruxPath_);                                \
    std::remove(kruxPath_.c_str());                                         \
  } while (0)

// Run each case of a table of krux_test::StopCase as above.
#define KRUX_EXPECT_STOPS(cases)                      \
  for (const auto& kruxCase_ : cases) {               \
    SCOPED_TRACE(kruxCase_.name);                     \
    std::vector<std::string> kruxLines_;              \
    KRUX_EXPECT_STOP(kruxCase_.run(), kruxLines_);    \
    EXPECT_EQ(kruxLines_, kruxCase_.report);          \
  }
