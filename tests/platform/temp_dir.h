// A private directory for one test, removed with everything in it at the end.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace kvtest {

class TempDir {
 public:
  TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/kvtestXXXXXX";
    if (char* made = ::mkdtemp(base.data())) path_ = made;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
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
