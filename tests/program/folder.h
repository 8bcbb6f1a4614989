// A folder of its own for the running test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace kvtest {

// PREFIX, the process and the test's name, below the test temporary
// folder; emptied and made anew.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   (prefix + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace kvtest
