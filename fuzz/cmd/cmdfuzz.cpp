// Running a command file through the program on a small model database.
//
// The program ends every run through its exit item, so each input is a
// process of its own: the database is made once per process of the fuzzer
// and copied before each run, so that no run sees what an earlier one
// changed.
#include "fuzz/cmd/cmdfuzz.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace cmdfuzz {
namespace {

namespace fs = std::filesystem;

// The sample jacket transferred (the selections are a session's own).
constexpr std::string_view kMake =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'Sample jacket'\n"
    "EXIT\n";

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ARGS run in folder DIR with the program's output in out.txt, its
// standard input empty; killed after kSeconds.
Outcome Run(const fs::path& dir, const std::vector<std::string>& args) {
  Outcome o;
  const pid_t pid = ::fork();
  if (pid < 0) return o;
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const std::string sanitizers = "exitcode=" + std::to_string(kSanitizerStatus);
    ::setenv("ASAN_OPTIONS", (sanitizers + ":detect_leaks=0").c_str(), 1);
    ::setenv("UBSAN_OPTIONS", (sanitizers + ":halt_on_error=1").c_str(), 1);
    std::FILE* in = std::freopen("/dev/null", "r", stdin);
    std::FILE* out = std::freopen("out.txt", "w", stdout);
    if (in == nullptr || out == nullptr || ::dup2(::fileno(stdout), 2) < 0) ::_exit(127);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  o.run = true;
  int status = 0;
  for (int waited = 0;; ++waited) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (waited >= kSeconds * 20) {
      o.hung = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    ::usleep(50000);
  }
  if (!o.hung && WIFEXITED(status)) o.status = WEXITSTATUS(status);
  if (!o.hung && WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  o.output = Read(dir / "out.txt");
  o.terminated = o.output.find("Your KOLVANTER session is terminated") != std::string::npos;
  return o;
}

std::vector<std::string> Program(const std::string& status, const std::string& file) {
  return {KOLVANTER_EXE, "/INTERFACE=LINE", "/PREFIX=./", "/NAME=T", "/STATUS=" + status, "/COMMAND-FILE=" + file};
}

// The folder of this process's runs, with the database made: empty when
// it could not be made.
const fs::path& Folder() {
  static const fs::path dir = [] {
    std::error_code ec;
    fs::path d = fs::temp_directory_path(ec) / ("cmdfuzz_" + std::to_string(::getpid()));
    fs::remove_all(d, ec);
    fs::create_directories(d, ec);
    const std::string jacket = std::string("'") + MAKE_JACKET_EXE + "' '" + KV_SOURCE_DIR +
                               "/examples/jacket.txt' '" + (d / "JACKET").string() + "' >/dev/null 2>&1";
    if (std::system(jacket.c_str()) != 0) return fs::path();
    std::ofstream(d / "make.jnl") << kMake;
    const Outcome made = Run(d, Program("New", "make.jnl"));
    if (made.status != 0 || !fs::copy_file(d / "T.MOD", d / "T0.MOD", ec)) return fs::path();
    return d;
  }();
  return dir;
}

}  // namespace

bool Sound(const Outcome& o) {
  return o.run && !o.hung && o.signal == 0 && o.status >= 0 && o.status <= 2 && o.terminated;
}

Outcome RunCommandFile(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return {};
  const fs::path& dir = Folder();
  if (dir.empty()) return {};
  std::error_code ec;
  fs::copy_file(dir / "T0.MOD", dir / "T.MOD", fs::copy_options::overwrite_existing, ec);
  fs::remove(dir / "T.JNL", ec);
  if (ec) return {};
  std::ofstream(dir / "input.jnl", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return Run(dir, Program("Old", "input.jnl"));
}

}  // namespace cmdfuzz
