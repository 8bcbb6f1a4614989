// A folder of its own for the running test.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace kvtest {

// The running test's name as one level of a path: a parameterised test's
// name holds a slash, which would make its folder two levels deep, and
// removing the folder would leave the outer level behind.
inline std::string TestFolderName() {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// PREFIX, the process and the test's name, below the test temporary
// folder; emptied and made anew.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   (prefix + std::to_string(::getpid()) + "_" + TestFolderName());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace kvtest
