#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "tests/platform/temp_dir.h"

namespace sys = platform::sys;
namespace fio = platform::fio;
using kvtest::ReadFileBytes;
using kvtest::WriteFileBytes;

namespace {

// Sets environment variables for one test and puts them back afterwards.
class EnvGuard {
 public:
  // Restores newest first, since one name may have been set twice. If QUELM_HOME was unset, then
  // set to a directory, then unset again, the saved values are "unset" and "directory". Going
  // backwards puts the directory back and then removes it, while going forwards would leave the
  // directory in place.
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      // An empty optional means the variable did not exist, which differs from one that existed
      // with an empty value.
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }
  // A nullopt value unsets the variable. The old value is copied into a string before the change,
  // because the pointer from getenv may not survive a later setenv or unsetenv.
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  // One entry for each Set call, in call order, with repeated names kept.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Reads what a started command writes into a pipe: the read returns once
// every writer (the command) has finished, so no waiting by the clock.
std::string ReadUntilClosed(int fd) {
  // The caller must close its own copy of the write end first. While that stays open the pipe
  // never reports its end and the loop blocks for good.
  std::string out;
  char buf[256];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt the read before data arrives; that is not the end of the stream, so
    // it tries again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

// With WNOHANG, waitpid gives 0 for a child still running and a process id for one that has ended,
// and fails with ECHILD only when there is no child at all. Both a running child and a zombie
// therefore count. A zombie found here is also reaped, so a second call may answer differently.
bool HasChildren() {
  int status = 0;
  return !(::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
}

// ---- ini files and configuration ---------------------------------------------

constexpr const char* kIni =
    "; family installation\n"
    "[Other]\n"
    "QUELM_HOME=/wrong\n"
    "  [ quelm ]  \r\n"
    "  Quelm_Home =  /opt/quelm  \r\n"
    "empty=\n"
    "; QUELM_HOME=/comment\n"
    "[Last]\n"
    "noequals\n";

TEST(IniGet, SectionAndKeyIgnoreCaseAndValueIsTrimmed) {
  kvtest::TempDir dir;
  std::string file = dir.File("quelm.ini");
  // The added line falls under [Last], the final section of the text. Its 300 characters exceed
  // what IniGet returns, which the check below expects to be cut to 255.
  WriteFileBytes(file, std::string(kIni) + "long=" + std::string(300, 'v') + "\n");
  EXPECT_EQ(sys::IniGet("Quelm", "QUELM_HOME", file), "/opt/quelm");
  EXPECT_EQ(sys::IniGet("QUELM", "quelm_home", file), "/opt/quelm");
  EXPECT_EQ(sys::IniGet("Other", "QUELM_HOME", file), "/wrong");
  // A key with nothing after the equals sign yields an empty string, distinct from the nullopt of
  // a missing key.
  EXPECT_EQ(sys::IniGet("Quelm", "empty", file), "");
  EXPECT_EQ(sys::IniGet("Last", "long", file), std::string(255, 'v'));
  EXPECT_EQ(sys::IniGet("Quelm", "noequals", file), std::nullopt);
  // The key does exist, but in other sections, so the lookup must not stray outside the one it was
  // asked for.
  EXPECT_EQ(sys::IniGet("Last", "QUELM_HOME", file), std::nullopt);
  EXPECT_EQ(sys::IniGet("Missing", "QUELM_HOME", file), std::nullopt);
  EXPECT_EQ(sys::IniGet("Quelm", "QUELM_HOME", dir.File("none.ini")), std::nullopt);
}

TEST(IniGet, BareFileNameIsSearchedForInItsPlaces) {
  kvtest::TempDir dir;
  // Declared after the directory, so it is destroyed first and the variables stop naming the
  // directory before that goes away.
  EnvGuard env;
  std::filesystem::create_directories(dir.File(".config"));
  WriteFileBytes(dir.File(".config/quelm.ini"), "[Quelm]\nQUELM_HOME=/from/home\n");
  WriteFileBytes(dir.File("chosen.ini"), "[Quelm]\nQUELM_HOME=/from/variable\n");
  env.Set("HOME", dir.path());
  // Cleared first because a value inherited from the tester's environment would be used ahead of
  // the file under HOME.
  env.Set("QUELM_INI", std::nullopt);
  EXPECT_EQ(sys::IniGet("Quelm", "QUELM_HOME", "quelm.ini"), "/from/home");
  // Both files exist now, so the result shows that the variable wins over the home directory.
  env.Set("QUELM_INI", dir.File("chosen.ini"));
  EXPECT_EQ(sys::IniGet("Quelm", "QUELM_HOME", "quelm.ini"), "/from/variable");
}

TEST(InstallationLines, ReadFromTheInstallationDirectory) {
  kvtest::TempDir dir;
  EnvGuard env;
  env.Set("QUELM_HOME", dir.path());
  EXPECT_TRUE(sys::InstallationLines().empty());
  std::filesystem::create_directories(dir.File("etc"));
  std::string wide(80, 'w');
  // Covers three rules at once: the carriage return is dropped, leading blanks stay, and a line of
  // 80 characters comes back as 70.
  WriteFileBytes(dir.File("etc/installation.cfg"), "INSTALLATION Test Site\r\n  continued\n" + wide + "\n");
  std::vector<std::string> lines = sys::InstallationLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "INSTALLATION Test Site");
  EXPECT_EQ(lines[1], "  continued");
  EXPECT_EQ(lines[2], std::string(70, 'w'));

  // Without the variable, the home comes from quelm.ini.
  WriteFileBytes(dir.File("q.ini"), "[Quelm]\nQUELM_HOME=" + dir.path() + "\n");
  env.Set("QUELM_HOME", std::nullopt);
  env.Set("QUELM_INI", dir.File("q.ini"));
  EXPECT_EQ(sys::InstallationLines().size(), 3u);
}

TEST(Environment, GetEnv) {
  EnvGuard env;
  env.Set("KV_SYS_TEST_VALUE", "some value ");
  env.Set("KV_SYS_TEST_UNSET", std::nullopt);
  EXPECT_EQ(sys::GetEnv("KV_SYS_TEST_VALUE"), "some value ");
  EXPECT_EQ(sys::GetEnv("KV_SYS_TEST_UNSET"), std::nullopt);
  EXPECT_EQ(sys::GetEnv(""), std::nullopt);
  // An equals sign separates name from value in the environment, so no variable can have this
  // name.
  EXPECT_EQ(sys::GetEnv("A=B"), std::nullopt);
}

// ---- who and where -------------------------------------------------------------

TEST(System, NamesAndVersions) {
  EXPECT_LE(sys::LoginName().size(), 20u);
  EXPECT_LE(sys::HostName().size(), 50u);
  EXPECT_EQ(sys::ProcessId(), static_cast<int>(::getpid()));
  EXPECT_EQ(sys::ExecutablePath(), std::filesystem::canonical("/proc/self/exe").string());
  EXPECT_TRUE(std::regex_match(sys::OsVersion(), std::regex(R"(Linux \d+\.\d+ \[\d+\])"))) << sys::OsVersion();
#if defined(__x86_64__)
  EXPECT_EQ(sys::ProcessorTypeNumber(), 8664);
#endif
  // A machine without any address passes, as the loop then has nothing to check.
  for (const auto& mac : sys::MacAddresses()) {
    EXPECT_EQ(mac.size(), 6u);
    EXPECT_NE(mac, std::vector<std::uint8_t>(6, 0));
  }
}

// The system version holds the kernel release's first three numbers as
// the release text has them.
TEST(System, OsVersionShowsTheKernelRelease) {
  utsname u{};
  ASSERT_EQ(::uname(&u), 0);
  unsigned major = 0, minor = 0, patch = 0;
  // Two numbers are enough; patch then keeps its 0. A release of "6.1.12-x" gives 6, 1 and 12, and
  // so "Linux 6.1 [12]".
  ASSERT_GE(std::sscanf(u.release, "%u.%u.%u", &major, &minor, &patch), 2) << u.release;
  EXPECT_EQ(sys::OsVersion(), "Linux " + std::to_string(major) + "." + std::to_string(minor) +
                                  " [" + std::to_string(patch) + "]");
}

TEST(System, CurrentDirectoryUpToItsLimit) {
  EXPECT_EQ(sys::Cwd(), std::filesystem::current_path().string());
  kvtest::TempDir dir;
  // Each step adds a separator and 60 letters, so the loop stops at a length from 1000 to 1060.
  // Short components keep each name within the file system's own limit.
  std::filesystem::path deep = dir.path();
  while (deep.string().size() < 1000) deep /= std::string(60, 'd');
  std::filesystem::create_directories(deep);
  std::filesystem::path here = std::filesystem::current_path();
  ASSERT_EQ(::chdir(deep.c_str()), 0);
  // The result is only stored here and checked after the return to the old directory, so that a
  // failed check cannot leave later tests in the deep one.
  std::optional<std::string> cwd = sys::Cwd();
  ASSERT_EQ(::chdir(here.c_str()), 0);
  EXPECT_EQ(cwd, std::nullopt);
}

TEST(System, Clocks) {
  sys::LocalTime t = sys::Now();
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  double c0 = sys::CpuSeconds(), w0 = sys::WallSeconds();
  // Being volatile, the sum must really be computed, so the loop uses some processor time between
  // the readings.
  volatile double sink = 0;
  for (int i = 0; i < 100000; ++i) sink = sink + i;
  EXPECT_GE(sys::CpuSeconds(), c0);
  EXPECT_GE(sys::WallSeconds(), w0);
  EXPECT_GT(c0, 0.0);
}

// ---- files -------------------------------------------------------------------------

TEST(Files, ExistsAccessRenameRemove) {
  kvtest::TempDir dir;
  std::string a = dir.File("a.txt"), b = dir.File("b.txt"), tool = dir.File("tool");
  EXPECT_FALSE(sys::Exists(a));
  EXPECT_FALSE(sys::Access(a, ""));
  WriteFileBytes(a, "new");
  WriteFileBytes(b, "old");
  EXPECT_TRUE(sys::Exists(a));
  EXPECT_TRUE(sys::Access(a, ""));
  EXPECT_TRUE(sys::Access(a, "rw"));
  EXPECT_TRUE(sys::Access(a, "X"));  // X is checked as read access
  EXPECT_FALSE(sys::IsExecutable(a));
  // A directory normally carries execute permission too, so the permission bits alone cannot
  // decide this.
  EXPECT_FALSE(sys::IsExecutable(dir.path()));
  WriteFileBytes(tool, "#!/bin/sh\n");
  ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
  EXPECT_TRUE(sys::IsExecutable(tool));

  EXPECT_EQ(sys::Rename(a, b), 0);  // replaces the older file
  EXPECT_FALSE(sys::Exists(a));
  EXPECT_EQ(ReadFileBytes(b), "new");
  EXPECT_EQ(sys::Rename(a, b), ENOENT);
  EXPECT_EQ(sys::Remove(b), 0);
  EXPECT_EQ(sys::Remove(b), ENOENT);
  EXPECT_FALSE(sys::Exists(b));
}

// ---- commands ------------------------------------------------------------------------

TEST(Commands, RunShellWaitsAndReportsTheStatus) {
  kvtest::TempDir dir;
  EXPECT_EQ(sys::RunShell("exit 3", true), 3);
  // The shell kills itself, since $$ is its own process id. Death by signal 9 is reported as 128 +
  // 9 = 137.
  EXPECT_EQ(sys::RunShell("kill -9 $$", true), 128 + 9);
  EXPECT_EQ(sys::RunShell("no_such_command_kv 2>/dev/null", true), 127);
  // The command is one argument of the shell, quotes and all, of any length.
  std::string out = dir.File("out.txt");
  std::string words(2000, 'w');
  // The shell's printf reuses its format for each argument, so every argument ends in a bar and a
  // wrongly split one would show.
  EXPECT_EQ(sys::RunShell("printf '%s|' 'a b' \"" + words + "\" > '" + out + "'", true), 0);
  EXPECT_EQ(ReadFileBytes(out), "a b|" + words + "|");
  EXPECT_FALSE(HasChildren());
}

TEST(Commands, SpawnPassesArgumentsWithoutAShell) {
  kvtest::TempDir dir;
  std::string out = dir.File("args.txt");
  // After the script, sh takes the next argument as $0, here the output file, and the rest as
  // "$@". The dollar name and the star arrive unexpanded because no shell reads them as source
  // text.
  EXPECT_EQ(sys::Spawn("/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$HOME", "*"}, true), 0);
  EXPECT_EQ(ReadFileBytes(out), "a b|$HOME|*|");
  EXPECT_EQ(sys::Spawn("/bin/sh", {"-c", "exit 5"}, true), 5);
  EXPECT_EQ(sys::Spawn(dir.File("missing"), {}, true), -1);
  // Failure to start is reported even when the caller does not wait.
  EXPECT_EQ(sys::Spawn(dir.File("missing"), {}, false), -1);
  EXPECT_FALSE(HasChildren());
}

TEST(Commands, FindProgramSearchesThePathInOrder) {
  kvtest::TempDir dir;
  const std::string a = dir.File("a"), b = dir.File("b");
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(b);
  std::ofstream(a + "/tool") << "not executable\n";
  std::ofstream(b + "/tool") << "#!/bin/sh\n";
  std::filesystem::permissions(b + "/tool", std::filesystem::perms::owner_all);
  // Directories are searchable and so look executable, yet must not be found as programs.
  std::filesystem::create_directories(a + "/dir");
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  ::setenv("PATH", (a + ":" + b).c_str(), 1);
  EXPECT_EQ(sys::FindProgram("tool"), b + "/tool");  // the one in a cannot run
  EXPECT_EQ(sys::FindProgram("dir"), std::nullopt);
  EXPECT_EQ(sys::FindProgram("missing"), std::nullopt);
  EXPECT_EQ(sys::FindProgram(b + "/tool"), std::nullopt);  // a path is no name
  EXPECT_EQ(sys::FindProgram(""), std::nullopt);
  ::setenv("PATH", saved.c_str(), 1);
}

// A command that is not waited for runs on, and leaves no child behind.
TEST(Commands, StartedWithoutWaitingLeavesNoZombie) {
  // Both ways of starting a command go through the same steps; the lambdas capture nothing, so
  // they convert to plain function pointers.
  struct Start {
    const char* what;
    int (*run)(const std::string& fd);
  } starts[] = {
      {"RunShell", [](const std::string& fd) { return sys::RunShell("echo started >&" + fd, false); }},
      {"Spawn", [](const std::string& fd) { return sys::Spawn("/bin/sh", {"-c", "echo started >&" + fd}, false); }},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.what);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int rc = s.run(std::to_string(fds[1]));
    ::close(fds[1]);
    // The command holds the last write end, inherited across its start. Reaching the end of the
    // pipe thus means it has finished, and the child check below is not made too early.
    std::string got = ReadUntilClosed(fds[0]);
    ::close(fds[0]);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(got, "started\n");
    EXPECT_FALSE(HasChildren());
  }
}

// ---- notices and the exit path ---------------------------------------------------------

TEST(MessageBox, BecomesALineOnStandardError) {
  ::testing::internal::CaptureStderr();
  sys::MessageBox("Error", "File not found");
  sys::MessageBox("", "No caption");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: File not found\nNo caption\n");
}

// Ends without the program's normal cleanup: only the exit path's own
// closing of the units can bring the buffered records to the disk.
[[noreturn]] void WriteAndExit(const std::string& text, const std::string& bin) {
  // _Exit skips static destructors and the flushing of stdio buffers, so neither can write the
  // records by accident.
  sys::SetExitHook([](int code) { std::_Exit(code); });
  fio::OpenSpec spec;
  spec.path = text;
  spec.status = fio::OpenStatus::New;
  // Status 99 marks a failed setup, which the parent sees as a mismatch with the expected 7.
  if (fio::Open(20, spec) != 0 || fio::WriteLine(20, "LAST RECORD  ") != 0) std::_Exit(99);
  spec.path = bin;
  spec.form = fio::Form::Unformatted;
  std::byte rec[3] = {std::byte{1}, std::byte{2}, std::byte{3}};
  if (fio::Open(21, spec) != 0 || fio::WriteRecord(21, rec) != 0) std::_Exit(99);
  sys::Exit(7);
}

// Were the first hook still in place, the process would end with 9 instead of 5.
[[noreturn]] void ExitAfterRestoringTheHook() {
  sys::SetExitHook([](int) { std::_Exit(9); });
  sys::SetExitHook(nullptr);
  sys::Exit(5);
}

TEST(ExitDeathTest, RecordsWrittenBeforeTheExitAreOnDisk) {
  kvtest::TempDir dir;
  std::string path = dir.File("last.lis");
  std::string bin = dir.File("last.bin");
  // The child process has ended when this returns, so the reads below see only what it left on
  // disk.
  EXPECT_EXIT(WriteAndExit(path, bin), ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(ReadFileBytes(path), "LAST RECORD  \n");
  // The three data bytes stand between two copies of their length, each four bytes with the lowest
  // first: 4 + 3 + 4 = 11. The size is passed explicitly because the text contains zero bytes.
  EXPECT_EQ(ReadFileBytes(bin), std::string("\3\0\0\0\1\2\3\3\0\0\0", 11));
}

// Work lost on the way makes an exit of 0 end with the status raised
// first; an exit that already says what went wrong keeps its own.
[[noreturn]] void ExitRaised(int code) {
  sys::RaiseExitStatus(2);
  sys::RaiseExitStatus(3);
  sys::Exit(code);
}

// Each exit runs in its own child process, so a status raised in the first cannot carry over to
// the second.
TEST(ExitDeathTest, ARaisedStatusReplacesOnlyASuccess) {
  EXPECT_EXIT(ExitRaised(0), ::testing::ExitedWithCode(2), "");
  EXPECT_EXIT(ExitRaised(1), ::testing::ExitedWithCode(1), "");
}

TEST(ExitDeathTest, DefaultEndsTheProcessWithTheCode) {
  EXPECT_EXIT(sys::Exit(4), ::testing::ExitedWithCode(4), "");
  EXPECT_EXIT(ExitAfterRestoringTheHook(), ::testing::ExitedWithCode(5), "");
}

}  // namespace
