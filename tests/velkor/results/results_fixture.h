// The results-file interface over a data handling system started through
// the toolkit.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/velkor/file_fixture.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace velkor::test {

// A data handling system started through the toolkit, as the application
// starts it, with a fresh interface state.
class ResultsTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    VkrsltResetForTest();
  }
  void TearDown() override {
    VkrsltResetForTest();
    FileTest::TearDown();
  }

  // QIFTOL with NMD MD-files reserved for a later open; nothing printed.
  void Qiftol(int NMD, int NCDA = 20) {
    std::vector<int> units;
    for (int i = 1; i <= NMD; ++i) units.push_back(-11 - i);
    const std::array<int, 2> cd{10, 11};
    int ierr = 0;
    ::testing::internal::CaptureStdout();
    QIFTOL(6, -1, NCDA, cd, NMD, units, ierr);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(ierr, 0);
    ClearOut();
  }

  // OPEN73 of MD-file `file` under `name`; the status back, trimmed.
  static std::string Open73(int file, const std::string& name, const std::string& status) {
    std::array<char, 8> s;
    strlib::AssignPadded(s, status);
    OPEN73(file, "", name, "", s);
    return std::string(strlib::Trimmed(std::string_view(s.data(), s.size())));
  }
};

}  // namespace velkor::test
