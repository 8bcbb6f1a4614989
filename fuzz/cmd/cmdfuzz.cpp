// Running a command file through the program on a small model database.
//
// The program keeps what a session built in areas that outlive the
// session, and it ends every run through its exit item, so the state
// cannot be reset between inputs: each input runs in a child forked from
// this process, which calls the program's entry itself (the code the
// fuzzer instruments, not a program started afresh) and ends through the
// exit hook.  Before it ends, the child copies the coverage counters it
// raised into a mapping shared with this process, which takes them over
// after the child is gone: the fuzzer sees what the input reached.  The
// database is made once per process (by a child as well) and copied
// before each run, so that no run sees what an earlier one changed.
#include "fuzz/cmd/cmdfuzz.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "program/frame.h"
#include "platform/sys/sys.h"

// Where the sanitizers write their reports, when the build has them: a
// report of the child goes to a file of its own, not into the output,
// which echoes the command file and so any text an input holds.
extern "C" void __sanitizer_set_report_path(const char* path) __attribute__((weak));

#ifdef KV_CMDFUZZ_COUNTERS
// The inline coverage counters of the instrumented code, bounded by the
// linker.
extern "C" {
extern std::uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern std::uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
}
#endif

namespace cmdfuzz {
namespace {

namespace fs = std::filesystem;

// The sample jacket transferred (the selections are a session's own).
constexpr std::string_view kMake =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'Sample jacket'\n"
    "EXIT\n";

// The coverage counters of this process (empty without instrumentation)
// and the shared copy a child leaves them in.
std::span<std::uint8_t> Counters() {
#ifdef KV_CMDFUZZ_COUNTERS
  if (__start___sancov_cntrs != nullptr && __stop___sancov_cntrs > __start___sancov_cntrs)
    return {__start___sancov_cntrs, static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs)};
#endif
  return {};
}

std::uint8_t* SharedCounters() {
  static std::uint8_t* const shared = []() -> std::uint8_t* {
    const std::span<std::uint8_t> c = Counters();
    if (c.empty()) return nullptr;
    void* m = ::mmap(nullptr, c.size(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return m == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(m);
  }();
  return shared;
}

// In the child, as it ends: its counters into the shared copy.
void LeaveCounters() {
  const std::span<std::uint8_t> c = Counters();
  if (std::uint8_t* shared = SharedCounters(); shared != nullptr) std::memcpy(shared, c.data(), c.size());
}

// In this process, after the child: what the child raised.
void TakeCounters() {
  const std::span<std::uint8_t> c = Counters();
  const std::uint8_t* shared = SharedCounters();
  if (shared == nullptr) return;
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = std::max(c[i], shared[i]);
}

// The sanitizers' reports of a child are files DIR/kReport.PID.
constexpr const char* kReport = "sanitizer";

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The child's part: the program's entry on ARGS in folder DIR, its output
// in out.txt, its standard input empty.  Never returns.
[[noreturn]] void Child(const fs::path& dir, const std::vector<std::string>& args) {
  if (::chdir(dir.c_str()) != 0) std::_Exit(127);
  std::FILE* in = std::freopen("/dev/null", "r", stdin);
  std::FILE* out = std::freopen("out.txt", "w", stdout);
  if (in == nullptr || out == nullptr || ::dup2(::fileno(stdout), 2) < 0) std::_Exit(127);
  if (__sanitizer_set_report_path != nullptr) __sanitizer_set_report_path((dir / kReport).c_str());
  platform::sys::SetExitHook([](int code) {
    LeaveCounters();
    std::_Exit(code);
  });
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  kolvanter::WinMain(static_cast<int>(args.size()), argv.data());
  // The entry does not come back; should it, the run did not end soundly.
  LeaveCounters();
  std::_Exit(kReturnedStatus);
}

// ARGS run in folder DIR; killed after kSeconds.
Outcome Run(const fs::path& dir, const std::vector<std::string>& args) {
  Outcome o;
  std::fflush(nullptr);
  if (std::uint8_t* shared = SharedCounters(); shared != nullptr) std::memset(shared, 0, Counters().size());
  const pid_t pid = ::fork();
  if (pid < 0) return o;
  if (pid == 0) Child(dir, args);
  o.run = true;
  int status = 0;
  for (int waited = 0;; ++waited) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (waited >= kSeconds * 200) {
      o.hung = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    ::usleep(5000);
  }
  TakeCounters();
  if (!o.hung && WIFEXITED(status)) o.status = WEXITSTATUS(status);
  if (!o.hung && WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  o.output = Read(dir / "out.txt");
  o.terminated = o.output.find("Your KOLVANTER session is terminated") != std::string::npos;
  // The child's reports, kept after its output and taken away.
  std::error_code ec;
  std::vector<fs::path> reports;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().starts_with(std::string(kReport) + ".")) reports.push_back(e.path());
  for (const fs::path& r : reports) {
    o.sanitizer = true;
    o.output += Read(r);
    fs::remove(r, ec);
  }
  return o;
}

std::vector<std::string> Program(const std::string& status, const std::string& file) {
  return {"kolvanter", "/INTERFACE=LINE", "/PREFIX=./", "/NAME=T", "/STATUS=" + status, "/COMMAND-FILE=" + file};
}

// A folder that goes with everything in it at the program's end.
struct Scratch {
  fs::path path;
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// The folder of this process's runs, with the database made: empty when
// it could not be made.
const fs::path& Folder() {
  static const fs::path dir = [] {
    std::error_code ec;
    fs::path d = fs::temp_directory_path(ec) / ("cmdfuzz_" + std::to_string(::getpid()));
    fs::remove_all(d, ec);
    fs::create_directories(d, ec);
    static const Scratch goes{d};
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
  return o.run && !o.hung && o.signal == 0 && o.status >= 0 && o.status <= 2 && o.terminated && !o.sanitizer;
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
