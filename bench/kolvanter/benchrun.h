// What the benchmarks that run the program itself share: the end of a
// benchmark that cannot go on, the start of a program with its output into
// files, and the reading of a file the program left.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace benchrun {

// WHY on standard error after the benchmark's NAME; exit status 1.
[[noreturn]] inline void Die(std::string_view name, const std::string& why) {
  std::fputs((std::string(name) + ": " + why + "\n").c_str(), stderr);
  std::exit(1);
}

// The whole of file P; empty when it cannot be read.
inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ARGV started in folder DIR with standard input empty and its output
// into the files OUT and ERR; its process, -1 when it could not be started.
inline pid_t Start(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                   const std::filesystem::path& out, const std::filesystem::path& err) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int in = ::open("/dev/null", O_RDONLY);
  const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) _exit(127);
  ::dup2(in, 0), ::dup2(o, 1), ::dup2(e, 2);
  ::execv(args[0], args.data());
  _exit(127);
}

// The program's command CMD on the command file KEY.jnl of folder DIR, on
// a new database BENCH: the database and journal of a run before removed.
inline std::vector<std::string> FreshSession(const std::vector<std::string>& cmd,
                                             const std::filesystem::path& dir, const std::string& key) {
  std::filesystem::remove(dir / "BENCH.MOD");
  std::filesystem::remove(dir / "BENCH.JNL");
  std::vector<std::string> argv = cmd;
  argv.push_back("/COMMAND-FILE=" + key + ".jnl");
  return argv;
}

}  // namespace benchrun
