// An lp of the tests' own first on the PATH, and a spool folder as TMPDIR,
// for the life of the object: the tests of what goes to a print queue.
// The lp writes its arguments to args() and copies the file it is given
// (its last argument) to taken(), and ends with 0.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kvtest {

class FakeLp {
 public:
  // Its files in DIR, which is made.
  explicit FakeLp(const std::filesystem::path& dir) : dir_(dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_ / "bin");
    fs::create_directories(spool());
    std::ofstream(dir_ / "bin" / "lp") << "#!/bin/sh\necho \"$@\" > '" << args().string()
                                       << "'\nfor a; do f=\"$a\"; done\ncp \"$f\" '" << taken().string() << "'\n";
    fs::permissions(dir_ / "bin" / "lp", fs::perms::owner_all);
    path_ = Get("PATH");
    tmpdir_ = Get("TMPDIR");
    ::setenv("PATH", ((dir_ / "bin").string() + ":" + path_.value_or("")).c_str(), 1);
    ::setenv("TMPDIR", spool().c_str(), 1);
  }
  FakeLp(const FakeLp&) = delete;
  FakeLp& operator=(const FakeLp&) = delete;
  ~FakeLp() {
    Restore("PATH", path_);
    Restore("TMPDIR", tmpdir_);
  }

  std::filesystem::path args() const { return dir_ / "args"; }
  std::filesystem::path taken() const { return dir_ / "taken"; }
  std::filesystem::path spool() const { return dir_ / "spool"; }

 private:
  static std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  }

  std::filesystem::path dir_;
  std::optional<std::string> path_, tmpdir_;
};

}  // namespace kvtest
