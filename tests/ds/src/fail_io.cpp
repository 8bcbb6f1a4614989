// The pwrite and fdatasync of the test program (see fail_io.h).
#include "tests/ds/src/fail_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace dstest::failio {
namespace {

std::string armed;       // path of the file whose calls may fail
int writesLeft = -1;     // pwrites let through before they fail (-1: none fails)
int syncsLeft = -1;      // fdatasyncs let through before they fail (-1: none fails)
int failedWrites = 0, failedSyncs = 0;
int stopLeft = -1;       // pwrites let through before the program stops (-1: never)
bool stopTorn = false;

bool OnArmedFile(int fd) {
  if (armed.empty()) return false;
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  return !ec && p == armed;
}

// Whether a call with LEFT calls to let through fails now.
bool FailsNow(int& left) {
  if (left < 0) return false;
  if (left == 0) return true;
  --left;
  return false;
}

bool WriteFails(int fd) {
  if (!OnArmedFile(fd) || !FailsNow(writesLeft)) return false;
  ++failedWrites;
  return true;
}

// At the write that stops the program: its first half first when torn.
void StopHere(int fd, const void* buf, size_t n, off_t off) {
  if (FailsNow(stopLeft)) {
    if (stopTorn) syscall(SYS_pwrite64, fd, buf, n / 2, off);
    _exit(kStopStatus);
  }
}

bool SyncFails(int fd) {
  if (!OnArmedFile(fd) || !FailsNow(syncsLeft)) return false;
  ++failedSyncs;
  return true;
}

}  // namespace

void Arm(const std::string& path, int writes, int syncs) {
  armed = std::filesystem::absolute(path).lexically_normal().string();
  writesLeft = writes;
  syncsLeft = syncs;
  failedWrites = failedSyncs = 0;
}

void Disarm() {
  armed.clear();
  writesLeft = syncsLeft = -1;
}

void StopAt(int writes, bool torn) {
  stopLeft = writes;
  stopTorn = torn;
}

bool RanStoppedAt(int writes, bool torn, const std::function<bool()>& setup, const std::function<int()>& work) {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  EXPECT_GE(pid, 0);
  if (pid < 0) return false;
  if (pid == 0) {
    ::dup2(::open("/dev/null", O_WRONLY), 1);
    const auto parts = [] {
      return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    };
    const int before = parts();
    if (!setup() || parts() != before) ::_exit(2);
    StopAt(writes, torn);
    ::_exit(work() == 0 ? 0 : 3);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kStopStatus)
      << "the program ended with status " << WEXITSTATUS(status);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int FailedWrites() { return failedWrites; }
int FailedSyncs() { return failedSyncs; }

}  // namespace dstest::failio

extern "C" ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
  dstest::failio::StopHere(fd, buf, n, off);
  if (dstest::failio::WriteFails(fd)) {
    errno = EIO;
    return -1;
  }
  return syscall(SYS_pwrite64, fd, buf, n, off);
}

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) { return pwrite(fd, buf, n, off); }

extern "C" int fdatasync(int fd) {
  if (dstest::failio::SyncFails(fd)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fdatasync, fd));
}
