// Process and system services on a POSIX system.
//
// Configuration files: a profile (ini) file given by a bare name is taken
// from $QUELM_INI when that is set, else from $HOME/.config/<name>, else from
// /etc/<name>; the first of them that exists is the one read.  The
// installation's configuration lines are <QUELM_HOME>/etc/installation.cfg,
// QUELM_HOME coming from the environment or else from quelm.ini (section
// "Quelm", key "QUELM_HOME").
//
// Child processes: a command that is not waited for is started through an
// intermediate child that ends at once, so that the command belongs to init
// and never stays behind as a zombie of this process.
#include "platform/sys/sys.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <utility>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"

extern char** environ;

namespace platform::sys {
namespace fio = platform::fio;

namespace {

constexpr std::size_t kIniValueMax = 255;
constexpr std::size_t kInstallationLineMax = 70;
constexpr std::size_t kLoginMax = 20;
constexpr std::size_t kHostMax = 50;
constexpr std::size_t kCwdLimit = 1000;

bool HasNul(std::string_view s) { return s.find('\0') != std::string_view::npos; }

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n";
  std::size_t b = s.find_first_not_of(blanks);
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string Cut(std::string s, std::size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

std::optional<std::string> FindIniFile(std::string_view file) {
  if (file.find('/') != std::string_view::npos) return std::string(file);
  if (auto ini = GetEnv("QUELM_INI"); ini && !ini->empty()) {
    if (IsRegularFile(*ini)) return ini;
  }
  std::vector<std::string> candidates;
  if (auto home = GetEnv("HOME"); home && !home->empty())
    candidates.push_back(*home + "/.config/" + std::string(file));
  candidates.push_back("/etc/" + std::string(file));
  for (const std::string& c : candidates) {
    if (IsRegularFile(c)) return c;
  }
  return std::nullopt;
}

// Ends a child: the exit status, 128 + signal when it was killed, -1 when
// waiting failed.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// A pipe whose write end closes at exec: the child reports a failed start
// by writing its errno; the parent reads nothing when the start succeeded.
struct StartPipe {
  int fd[2] = {-1, -1};
  bool Open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
  void CloseRead() { CloseEnd(0); }
  void CloseWrite() { CloseEnd(1); }
  ~StartPipe() {
    CloseEnd(0);
    CloseEnd(1);
  }
  // In the child: report errno and end.  Only async-signal-safe calls.
  [[noreturn]] void Fail(int err) {
    ssize_t ignored = ::write(fd[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  // In the parent: true when the child started its program.
  bool Started() {
    CloseWrite();
    int err = 0;
    ssize_t n;
    do {
      n = ::read(fd[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    return n == 0;
  }

 private:
  void CloseEnd(int i) {
    if (fd[i] >= 0) ::close(fd[i]);
    fd[i] = -1;
  }
};

// Run `start` in a child (waiting for it) or in a grandchild through an
// intermediate child (not waiting).  `start` replaces the process image or
// returns an errno.
template <typename Start>
int RunChild(bool wait, Start start) {
  // What this process has buffered must come before the child's output.
  std::fflush(nullptr);
  StartPipe pipe;
  if (!pipe.Open()) return -1;
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    pipe.CloseRead();
    // The program writes on where a reader has gone; what it starts ends
    // there, as programs started from a shell do.
    ::signal(SIGPIPE, SIG_DFL);
    if (!wait) {
      pid_t grandchild = ::fork();
      if (grandchild < 0) pipe.Fail(errno);
      if (grandchild > 0) ::_exit(0);
    }
    pipe.Fail(start());
  }
  bool started = pipe.Started();
  if (!wait) {
    WaitFor(pid);
    return started ? 0 : -1;
  }
  int status = WaitFor(pid);
  return started ? status : -1;
}

// A number as the system version shows it, without blanks.
std::string Whole(std::int64_t n) {
  const std::string t = fio::EditI(n, 20);
  return t.substr(t.find_first_not_of(' '));
}

}  // namespace

// ---- environment and configuration -------------------------------------

std::optional<std::string> GetEnv(std::string_view name) {
  if (name.empty() || HasNul(name) || name.find('=') != std::string_view::npos) return std::nullopt;
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<std::string> IniGet(std::string_view section, std::string_view key,
                                  std::string_view file) {
  if (file.empty() || HasNul(file)) return std::nullopt;
  std::optional<std::string> path = FindIniFile(file);
  if (!path) return std::nullopt;
  std::ifstream in(*path);
  if (!in) return std::nullopt;
  section = Trim(section);
  key = Trim(key);
  bool inSection = false;
  std::string line;
  while (std::getline(in, line)) {
    std::string_view l = Trim(line);
    if (l.empty() || l.front() == ';') continue;
    if (l.front() == '[') {
      std::size_t close = l.find(']');
      inSection = close != std::string_view::npos && EqualNoCase(Trim(l.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    std::size_t eq = l.find('=');
    if (eq == std::string_view::npos || !EqualNoCase(Trim(l.substr(0, eq)), key)) continue;
    return Cut(std::string(Trim(l.substr(eq + 1))), kIniValueMax);
  }
  return std::nullopt;
}

std::vector<std::string> InstallationLines() {
  std::optional<std::string> home = GetEnv("QUELM_HOME");
  if (!home || Trim(*home).empty()) home = IniGet("Quelm", "QUELM_HOME", "quelm.ini");
  if (!home || Trim(*home).empty()) return {};
  std::string dir(Trim(*home));
  if (dir.back() != '/') dir += '/';
  std::ifstream in(dir + "etc/installation.cfg");
  std::vector<std::string> lines;
  std::string line;
  while (in && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(Cut(std::move(line), kInstallationLineMax));
  }
  return lines;
}

// ---- who and where -----------------------------------------------------

std::string LoginName() {
  long max = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(max > 0 ? static_cast<std::size_t>(max) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
      found->pw_name && *found->pw_name)
    return Cut(found->pw_name, kLoginMax);
  if (auto user = GetEnv("USER")) return Cut(*user, kLoginMax);
  return {};
}

std::string HostName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return Cut(buf, kHostMax);
}

int ProcessId() { return static_cast<int>(::getpid()); }

std::string ExecutablePath() {
  std::vector<char> buf(256);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

std::optional<std::string> Cwd() {
  // The directory is asked for with room for 50, 100, 150 ... characters; a
  // path that needs 1000 or more is not returned.
  for (std::size_t size = 50; size < kCwdLimit; size += 50) {
    std::vector<char> buf(size);
    if (::getcwd(buf.data(), buf.size())) return std::string(buf.data());
    if (errno != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}

int ProcessorTypeNumber() {
  utsname u{};
  if (::uname(&u) != 0) return 0;
  std::string_view m = u.machine;
  if (m == "x86_64") return 8664;
  if (m.size() == 4 && m[0] == 'i' && m.substr(2) == "86" && m[1] >= '3' && m[1] <= '6') return 586;
  return 0;
}

std::string OsVersion() {
  utsname u{};
  unsigned v[3] = {0, 0, 0};
  if (::uname(&u) == 0) {
    const char* p = u.release;
    const char* end = p + std::char_traits<char>::length(p);
    for (unsigned& part : v) {
      auto [next, ec] = std::from_chars(p, end, part);
      if (ec != std::errc()) break;
      p = next;
      if (p == end || *p != '.') break;
      ++p;
    }
  }
  return "Linux " + Whole(v[0]) + "." + Whole(v[1]) + " [" + Whole(v[2]) + "]";
}

std::vector<std::vector<std::uint8_t>> MacAddresses() {
  std::vector<std::vector<std::uint8_t>> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> guard(list, ::freeifaddrs);
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    if (ll->sll_halen != 6) continue;
    std::vector<std::uint8_t> mac(ll->sll_addr, ll->sll_addr + 6);
    if (std::all_of(mac.begin(), mac.end(), [](std::uint8_t b) { return b == 0; })) continue;
    out.push_back(std::move(mac));
  }
  return out;
}

// ---- clocks ------------------------------------------------------------

LocalTime Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  if (!::localtime_r(&t, &tm)) return LocalTime{1970, 1, 1, 0, 0, 0};
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

namespace {
double ClockSeconds(clockid_t id) {
  timespec ts{};
  if (::clock_gettime(id, &ts) != 0) return 0.0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

double CpuSeconds() { return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// Elapsed time is measured on a clock that setting the date does not move.
double WallSeconds() { return ClockSeconds(CLOCK_MONOTONIC); }

// ---- files -------------------------------------------------------------

namespace {

// The status of `path` into `st`; false for an empty name, one with a NUL
// byte, or one that cannot be looked up.
bool StatOf(std::string_view path, struct stat& st) {
  return !path.empty() && !HasNul(path) && ::stat(std::string(path).c_str(), &st) == 0;
}

}  // namespace

bool Exists(std::string_view path) {
  struct stat st {};
  return StatOf(path, st);
}

bool IsRegularFile(std::string_view path) {
  struct stat st {};
  return StatOf(path, st) && S_ISREG(st.st_mode);
}

bool IsDirectory(std::string_view path) {
  struct stat st {};
  return StatOf(path, st) && S_ISDIR(st.st_mode);
}

bool IsLink(std::string_view path) {
  struct stat st {};
  return !path.empty() && !HasNul(path) && ::lstat(std::string(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Access(std::string_view path, std::string_view mode) {
  if (path.empty() || HasNul(path)) return false;
  int how = F_OK;
  for (char ch : mode) {
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (u == 'R' || u == 'X') how |= R_OK;
    if (u == 'W') how |= W_OK;
  }
  return ::access(std::string(path).c_str(), how) == 0;
}

bool IsExecutable(std::string_view path) {
  if (path.empty() || HasNul(path)) return false;
  std::string p(path);
  return IsRegularFile(p) && ::access(p.c_str(), X_OK) == 0;
}

int Rename(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty() || HasNul(from) || HasNul(to)) return EINVAL;
  return ::rename(std::string(from).c_str(), std::string(to).c_str()) == 0 ? 0 : errno;
}

int Remove(std::string_view path) {
  if (path.empty() || HasNul(path)) return EINVAL;
  return ::unlink(std::string(path).c_str()) == 0 ? 0 : errno;
}

// ---- commands ----------------------------------------------------------

int RunShell(std::string_view command, bool wait) {
  if (HasNul(command)) return -1;
  // Everything the child needs is made before the fork.
  std::string cmd(command);
  char sh[] = "/bin/sh";
  char name[] = "sh";
  char dashc[] = "-c";
  char* argv[] = {name, dashc, cmd.data(), nullptr};
  return RunChild(wait, [&]() -> int {
    ::execv(sh, argv);
    return errno;
  });
}

int Spawn(std::string_view path, const std::vector<std::string>& args, bool wait) {
  if (path.empty() || HasNul(path)) return -1;
  for (const std::string& a : args) {
    if (HasNul(a)) return -1;
  }
  std::string program(path);
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The spawned program ends where its reader has gone (RunChild).
  posix_spawnattr_t attr;
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  const bool attrMade = ::posix_spawnattr_init(&attr) == 0;
  if (attrMade) {
    ::posix_spawnattr_setsigdefault(&attr, &pipeSignal);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  }
  struct AttrEnd {
    posix_spawnattr_t* a;
    ~AttrEnd() {
      if (a != nullptr) ::posix_spawnattr_destroy(a);
    }
  } attrEnd{attrMade ? &attr : nullptr};
  auto spawn = [&](pid_t& pid) {
    return ::posix_spawn(&pid, program.c_str(), nullptr, attrMade ? &attr : nullptr, argv.data(), environ);
  };
  if (wait) {
    std::fflush(nullptr);
    pid_t pid = 0;
    if (spawn(pid) != 0) return -1;
    return WaitFor(pid);
  }
  // Not waited for: spawned from an intermediate child, which ends at once.
  return RunChild(true, [&]() -> int {
    pid_t pid = 0;
    int err = spawn(pid);
    if (err == 0) ::_exit(0);
    return err;
  }) == 0 ? 0 : -1;
}

std::optional<std::string> FindProgram(std::string_view name) {
  if (name.empty() || HasNul(name) || name.find('/') != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> path = GetEnv("PATH");
  if (!path) return std::nullopt;
  std::size_t from = 0;
  while (from <= path->size()) {
    std::size_t to = path->find(':', from);
    if (to == std::string::npos) to = path->size();
    // An empty entry is the current folder.
    std::string dir = path->substr(from, to - from);
    if (dir.empty()) dir = ".";
    std::string file = dir + "/" + std::string(name);
    if (IsExecutable(file)) return file;
    from = to + 1;
  }
  return std::nullopt;
}

// ---- user notices ------------------------------------------------------

void MessageBox(std::string_view caption, std::string_view text) {
  std::string line;
  if (!caption.empty()) {
    line.append(caption);
    line.append(": ");
  }
  line.append(text);
  line.push_back('\n');
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// ---- ending the program ------------------------------------------------

void Exit(int code) {
  // Closing the files may be what loses work: the status is taken after.
  fio::CloseAll();
  if (code == 0) code = sysState.raisedStatus;
  std::fflush(nullptr);
  // Copied, so that a hook that replaces itself does not destroy the
  // function while it runs.
  std::function<void(int)> hook = sysState.exitHook;
  if (hook) hook(code);
  std::exit(code);
}

void RaiseExitStatus(int code) {
  if (sysState.raisedStatus == 0) sysState.raisedStatus = code;
}

void SetExitHook(std::function<void(int)> hook) { sysState.exitHook = std::move(hook); }

}  // namespace platform::sys
