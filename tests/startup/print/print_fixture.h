// Shared set-up of the page and print-table tests: a fresh module state, a
// scratch directory as the working directory, and readers of what was
// written.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/print/zentas.h"
#include "startup/print/zentax.h"
#include "startup/util/args.h"

namespace printtest {

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

inline std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return SplitLines(ss.str());
}

// A line of `n` characters: the digits 1..9,0 repeated.
inline std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + (i + 1) % 10);
  return s;
}

// What a full screen page answers: 1 go on, 2 stop, 0 abort; the print
// window's answer in the program.
struct PageEndAnswer {
  int answer = 1;
};
inline PageEndAnswer pageEnd;
inline void AnswerPageEnd(int answer) { pageEnd.answer = answer; }
inline int PageEndHook() { return pageEnd.answer; }

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the test and the process that runs it first, so that the
    // child of a death test, which runs the test again with its parent's
    // environment, works in the same directory, and two test runs at once
    // on one machine do not share it.
    if (std::getenv("KV_PRINT_TEST_RUN") == nullptr)
      ::setenv("KV_PRINT_TEST_RUN", std::to_string(::getpid()).c_str(), 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("kvprint-") + std::getenv("KV_PRINT_TEST_RUN") + "-" +
            info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    platform::fio::FioResetForTest();
    notika::MsgResetForTest();
    int nstars = 5, mstaru = 2;
    notika::MSGINI(6, nstars, mstaru);
    utilka::ArgResetForTest();
    zentas::PageResetForTest();
    zentax::PtResetForTest();
    AnswerPageEnd(1);
    zentas::SetScreenOutput(nullptr, PageEndHook);
  }
  void TearDown() override {
    platform::fio::FioResetForTest();
    zentas::SetScreenOutput(nullptr, nullptr);
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, old_;
};

}  // namespace printtest
