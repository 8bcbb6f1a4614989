// Preloaded into the program by the tests of a program killed part way
// through its saves: its pwrite, fdatasync, fsync and ftruncate stand in for
// the system's, count the steps they take on the files whose names end in
// one of the endings of KV_STOP_FILES (separated by ":"), and at the step
// numbered KV_STOP_AT (from 1) kill the program with SIGKILL before the
// step, so that nothing of it runs after; with KV_STOP_TORN set, a write is
// killed once the first half of its bytes are on the file.  The file
// KV_STOP_COUNT, when given, gets one letter a step: "w" a write, "s" a
// sync, "t" a truncation.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int seen = 0;

bool Watched(int fd) {
  const char* endings = std::getenv("KV_STOP_FILES");
  if (endings == nullptr) return false;
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
  if (n <= 0) return false;
  const std::string file(path, static_cast<std::size_t>(n));
  for (const char* e = endings; *e != '\0';) {
    const char* end = std::strchr(e, ':');
    const std::string ending(e, end != nullptr ? static_cast<std::size_t>(end - e) : std::strlen(e));
    if (!ending.empty() && file.size() >= ending.size() &&
        file.compare(file.size() - ending.size(), ending.size(), ending) == 0)
      return true;
    if (end == nullptr) break;
    e = end + 1;
  }
  return false;
}

// Step KIND on FD: counted, and the program killed when it is the one.
// True when the step is to be carried out whole.
bool Step(int fd, char kind, const void* buf = nullptr, size_t n = 0, off_t off = 0) {
  if (!Watched(fd)) return true;
  ++seen;
  if (const char* count = std::getenv("KV_STOP_COUNT")) {
    const int c = ::open(count, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (c >= 0) {
      if (::write(c, &kind, 1) != 1) ::unlink(count);
      ::close(c);
    }
  }
  const char* at = std::getenv("KV_STOP_AT");
  if (at == nullptr || std::atoi(at) != seen) return true;
  if (kind == 'w' && std::getenv("KV_STOP_TORN") != nullptr) ::syscall(SYS_pwrite64, fd, buf, n / 2, off);
  ::kill(::getpid(), SIGKILL);
  return false;
}

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
  Step(fd, 'w', buf, n, off);
  return ::syscall(SYS_pwrite64, fd, buf, n, off);
}

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) { return pwrite(fd, buf, n, off); }

extern "C" int fdatasync(int fd) {
  Step(fd, 's');
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd) {
  Step(fd, 's');
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int ftruncate(int fd, off_t length) {
  Step(fd, 't');
  return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

extern "C" int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }
