// Death tests of the library's stopping paths: the statement runs in a
// child process with unit 6 connected to a file, so that the parent can
// read back every line written before the program stopped.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/fio.h"

namespace numlib_test {

// A message line as the library writes it: padded to 72 columns.
inline std::string Pad72(std::string_view s) {
  std::string line(s.substr(0, 72));
  line.resize(72, ' ');
  return line;
}

// The message line of an error report: the "+" of its carriage control,
// the indent, and the message padded to 72 columns.
inline std::string ReportLine(std::string_view s) {
  std::string line = "+              ";
  line.append(Pad72(s));
  return line;
}

inline std::string CapturePath() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return testing::TempDir() + "numlib_" + std::to_string(::getpid()) + "_" + name + ".out";
}

inline void ConnectUnit6(const std::string& path) {
  platform::fio::OpenSpec spec;
  spec.path = path;
  spec.status = platform::fio::OpenStatus::New;
  platform::fio::Open(6, spec);
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace numlib_test

// Run STATEMENT in a child with unit 6 on a file; expect it to end with
// exit status CODE; leave the lines it wrote in the vector LINES.
#define NUMLIB_EXPECT_STOP(statement, code, lines)                                     \
  do {                                                                                 \
    const std::string numlibPath_ = numlib_test::CapturePath();                        \
    std::remove(numlibPath_.c_str());                                                  \
    EXPECT_EXIT(                                                                       \
        {                                                                              \
          numlib_test::ConnectUnit6(numlibPath_);                                      \
          statement;                                                                   \
        },                                                                             \
        testing::ExitedWithCode(code), "");                                            \
    lines = numlib_test::ReadLines(numlibPath_);                                       \
    std::remove(numlibPath_.c_str());                                                  \
  } while (0)
