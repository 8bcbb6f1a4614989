// A private directory for one test, removed with everything in it at the end.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace kvtest {

class TempDir {
 public:
  TempDir() {
    // The child of a death test run afresh (its "threadsafe" style) makes
    // its directory inside the one of the test that runs it, which takes
    // it away: the child may end by a signal, before any destructor.
    const char* outer = ::getenv(kOuter);
    const bool child = outer != nullptr && !GTEST_FLAG_GET(internal_run_death_test).empty();
    std::string base = (child ? std::string(outer) : std::filesystem::temp_directory_path().string()) + "/kvtestXXXXXX";
    if (char* made = ::mkdtemp(base.data())) path_ = made;
    if (child || path_.empty()) return;
    if (outer != nullptr) before_ = outer;
    ::setenv(kOuter, path_.c_str(), 1);
    outer_ = true;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    if (outer_) {
      if (before_.empty()) ::unsetenv(kOuter);
      else ::setenv(kOuter, before_.c_str(), 1);
    }
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  static constexpr const char* kOuter = "KVTEST_TEMP_OUTER";
  std::string path_;
  std::string before_;
  bool outer_ = false;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A mark of this run of a test program, the same in a death test's child
// (started with the parent's environment) as in the parent: files named
// with it in the shared temporary folder meet no other run's, of this
// build or another one on the same machine.
inline const std::string& RunTag() {
  static const std::string tag = [] {
    if (const char* given = std::getenv("KV_TEST_RUN")) return std::string(given);
    std::string made = std::to_string(::getpid());
    ::setenv("KV_TEST_RUN", made.c_str(), 1);
    return made;
  }();
  return tag;
}

}  // namespace kvtest
