// A failing disk for the end-to-end runs: a small shared library that the
// test loads into the real program with LD_PRELOAD, so that writes to some
// files fail as they would on a file system that is full or read-only,
// with no mounting and no special rights.
//
// It stands in front of the C library's write, pwrite, pwrite64, writev,
// fsync, fdatasync and ftruncate, and of open, open64, openat and creat.
// The C library's streams open and write through calls of their own that
// no library can stand in front of: a stream opened for writing (fopen,
// fopen64) is refused as an open is, and one on a matching file (from
// fopen, fopen64 or fdopen) is handed out as a stream of this library's,
// whose writes meet the same budget.
// A call on a descriptor whose file matches is let through until the
// budget is spent, then fails with the chosen errno.  Descriptors 0 to 2
// (the terminal, or the files the test sent the output to) are never
// touched.  Set by the environment:
//
//   KV_FAILDISK_PATH   comma-separated texts; a file matches when its path
//                      (as /proc/self/fd shows it) contains one of them, or,
//                      for a text that ends in "$", ends with the rest of
//                      it.  Unset or empty: no file matches, nothing fails.
//   KV_FAILDISK_BYTES  bytes that may still be written to matching files,
//                      all together; a write that crosses the limit writes
//                      what fits (a short write) and the next one fails.
//   KV_FAILDISK_CALLS  write calls on matching files that succeed; the
//                      ones after them fail.  With neither budget set,
//                      every write to a matching file fails.
//   KV_FAILDISK_ERRNO  the errno of a failed write, fsync or ftruncate: a
//                      number or ENOSPC (the default), EDQUOT, EIO, EROFS.
//   KV_FAILDISK_OPEN   comma-separated texts; opening a file whose path
//                      contains one of them for writing fails with EACCES,
//                      as for a file without write permission (root may
//                      write on any file, so a test run as root needs it).
//
// Once a write has failed, fsync, fdatasync and a growing ftruncate of a
// matching file fail too: a full disk stays full.
//
// Built without the sanitizers: the program's own interceptors (where it
// has them) come first and reach these through the next definition, and
// these reach the C library's through dlsym(RTLD_NEXT).
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1
#endif
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

struct Budget {
  bool ready = false;
  bool bytesSet = false;
  bool callsSet = false;
  long long bytes = 0;
  long long calls = 0;
  int err = ENOSPC;
  bool full = false;  // a write has failed: the disk is full from now on
};

Budget budget;

long long Number(const char* name, bool& set) {
  const char* v = getenv(name);
  set = v != nullptr && *v != '\0';
  return set ? strtoll(v, nullptr, 10) : 0;
}

int ErrnoFrom(const char* v) {
  if (v == nullptr || *v == '\0') return ENOSPC;
  if (strcmp(v, "ENOSPC") == 0) return ENOSPC;
  if (strcmp(v, "EDQUOT") == 0) return EDQUOT;
  if (strcmp(v, "EIO") == 0) return EIO;
  if (strcmp(v, "EROFS") == 0) return EROFS;
  const int n = atoi(v);
  return n > 0 ? n : ENOSPC;
}

Budget& B() {
  if (!budget.ready) {
    budget.ready = true;
    budget.bytes = Number("KV_FAILDISK_BYTES", budget.bytesSet);
    budget.calls = Number("KV_FAILDISK_CALLS", budget.callsSet);
    budget.err = ErrnoFrom(getenv("KV_FAILDISK_ERRNO"));
  }
  return budget;
}

// Whether PATH contains one of the comma-separated texts of variable NAME.
bool Listed(const char* name, const char* path) {
  const char* list = getenv(name);
  if (list == nullptr || *list == '\0' || path == nullptr) return false;
  char item[512];
  for (const char* p = list; *p != '\0';) {
    const char* end = strchr(p, ',');
    size_t n = end != nullptr ? static_cast<size_t>(end - p) : strlen(p);
    if (n > 0 && n < sizeof item) {
      memcpy(item, p, n);
      item[n] = '\0';
      if (item[n - 1] == '$') {
        const size_t len = strlen(path);
        if (n - 1 <= len && memcmp(path + len - (n - 1), item, n - 1) == 0) return true;
      } else if (strstr(path, item) != nullptr) {
        return true;
      }
    }
    if (end == nullptr) break;
    p = end + 1;
  }
  return false;
}

bool Matches(int fd) {
  if (fd <= 2) return false;
  const char* list = getenv("KV_FAILDISK_PATH");
  if (list == nullptr || *list == '\0') return false;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  return Listed("KV_FAILDISK_PATH", path);
}

// How many of N bytes a write on FD may move: N when the file does not
// match; 0 with errno set when it fails.
size_t Allowed(int fd, size_t n) {
  if (n == 0 || !Matches(fd)) return n;
  Budget& b = B();
  if (b.full) return 0;
  if (!b.bytesSet && !b.callsSet) {
    b.full = true;
    return 0;
  }
  if (b.callsSet) {
    if (b.calls <= 0) {
      b.full = true;
      return 0;
    }
    --b.calls;
  }
  if (b.bytesSet) {
    if (b.bytes <= 0) {
      b.full = true;
      return 0;
    }
    if (static_cast<long long>(n) > b.bytes) n = static_cast<size_t>(b.bytes);
    b.bytes -= static_cast<long long>(n);
  }
  return n;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool ForWriting(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

// Whether an open of PATH (relative to the directory DIRFD) for writing is
// refused: its absolute path holds a text of KV_FAILDISK_OPEN.
bool Refused(int dirfd, const char* path, int flags) {
  if (!ForWriting(flags) || path == nullptr) return false;
  const char* list = getenv("KV_FAILDISK_OPEN");
  if (list == nullptr || *list == '\0') return false;
  char full[2 * 4096 + 2];
  if (path[0] == '/') {
    snprintf(full, sizeof full, "%s", path);
  } else {
    char dir[4096];
    if (dirfd == AT_FDCWD) {
      if (getcwd(dir, sizeof dir) == nullptr) return false;
    } else {
      char link[64];
      snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
      const ssize_t n = readlink(link, dir, sizeof dir - 1);
      if (n <= 0) return false;
      dir[n] = '\0';
    }
    snprintf(full, sizeof full, "%s/%s", dir, path);
  }
  return Listed("KV_FAILDISK_OPEN", full);
}

// Whether a write of N bytes on FD fails; when not, N becomes what it may
// move.
bool Fails(int fd, size_t& n) {
  const size_t take = Allowed(fd, n);
  if (take == 0 && n > 0) {
    errno = B().err;
    return true;
  }
  n = take;
  return false;
}

// Whether a sync or a growing cut of FD fails: the disk is full.
bool Full(int fd) {
  if (!B().full || !Matches(fd)) return false;
  errno = B().err;
  return true;
}

using OpenFn = int (*)(const char*, int, ...);

int OpenAt(int dirfd, const char* path, int flags, mode_t mode, OpenFn real) {
  if (Refused(dirfd, path, flags)) {
    errno = EACCES;
    return -1;
  }
  return real(path, flags, mode);
}

// A stream on a matching file: its bytes go to the descriptor of the
// stream the C library opened, through the budget.
// A short count is an error of the stream to the C library, which then
// leaves errno as it was: it is set to the budget's, so that the reason
// reaches the program.
ssize_t CookieWrite(void* cookie, const char* buf, size_t n) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  const int fd = fileno(static_cast<FILE*>(cookie));
  const size_t asked = n;
  if (Fails(fd, n)) return -1;
  const ssize_t done = real(fd, buf, n);
  if (done >= 0 && static_cast<size_t>(done) < asked) errno = B().err;
  return done;
}

ssize_t CookieRead(void* cookie, char* buf, size_t n) {
  return read(fileno(static_cast<FILE*>(cookie)), buf, n);
}

int CookieSeek(void* cookie, off64_t* at, int whence) {
  const off64_t to = lseek64(fileno(static_cast<FILE*>(cookie)), *at, whence);
  if (to < 0) return -1;
  *at = to;
  return 0;
}

int CookieClose(void* cookie) {
  static auto real = Next<int (*)(FILE*)>("fclose");
  return real(static_cast<FILE*>(cookie));
}

// Whether a stream open of PATH for writing (MODE) is refused, errno set.
bool StreamRefused(const char* path, const char* mode) {
  if (mode == nullptr || strpbrk(mode, "wa+") == nullptr || !Refused(AT_FDCWD, path, O_WRONLY)) return false;
  errno = EACCES;
  return true;
}

FILE* Stream(FILE* inner, const char* mode) {
  if (inner == nullptr || mode == nullptr || strpbrk(mode, "wa+") == nullptr) return inner;
  if (!Matches(fileno(inner))) return inner;
  cookie_io_functions_t io{CookieRead, CookieWrite, CookieSeek, CookieClose};
  FILE* outer = fopencookie(inner, mode, io);
  return outer != nullptr ? outer : inner;
}

}  // namespace

// The mode argument of an open, read where the flags say it was given.
#define KV_OPEN_MODE(flags, mode)                                                \
  mode_t mode = 0;                                                               \
  if (((flags) & (O_CREAT | O_TMPFILE)) != 0) {                                  \
    va_list ap;                                                                  \
    va_start(ap, flags);                                                         \
    mode = static_cast<mode_t>(va_arg(ap, int));                                 \
    va_end(ap);                                                                  \
  }

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return Fails(fd, n) ? -1 : real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return Fails(fd, n) ? -1 : real(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  return Fails(fd, n) ? -1 : real(fd, buf, n, at);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  size_t n = 0;
  for (int i = 0; i < count; ++i) n += iov[i].iov_len;
  const size_t whole = n;
  // A vector write on a matching file goes whole or not at all.
  if (Fails(fd, n)) return -1;
  if (n != whole) {
    errno = B().err;
    return -1;
  }
  return real(fd, iov, count);
}

int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  return Full(fd) ? -1 : real(fd);
}

int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  return Full(fd) ? -1 : real(fd);
}

int ftruncate(int fd, off_t size) {
  static auto real = Next<int (*)(int, off_t)>("ftruncate");
  struct stat st;
  if (fstat(fd, &st) == 0 && size > st.st_size && Full(fd)) return -1;
  return real(fd, size);
}

int open(const char* path, int flags, ...) {
  static auto real = Next<OpenFn>("open");
  KV_OPEN_MODE(flags, mode)
  return OpenAt(AT_FDCWD, path, flags, mode, real);
}

int open64(const char* path, int flags, ...) {
  static auto real = Next<OpenFn>("open64");
  KV_OPEN_MODE(flags, mode)
  return OpenAt(AT_FDCWD, path, flags, mode, real);
}

int openat(int dirfd, const char* path, int flags, ...) {
  static auto real = Next<int (*)(int, const char*, int, ...)>("openat");
  KV_OPEN_MODE(flags, mode)
  if (Refused(dirfd, path, flags)) {
    errno = EACCES;
    return -1;
  }
  return real(dirfd, path, flags, mode);
}

// The C library opens a stream's file with a call of its own: a refused
// open is refused here.
FILE* fopen(const char* path, const char* mode) {
  static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
  if (StreamRefused(path, mode)) return nullptr;
  return Stream(real(path, mode), mode);
}

FILE* fopen64(const char* path, const char* mode) {
  static auto real = Next<FILE* (*)(const char*, const char*)>("fopen64");
  if (StreamRefused(path, mode)) return nullptr;
  return Stream(real(path, mode), mode);
}

int creat(const char* path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

// A stream made on a descriptor of a matching file (a file opened with
// open and then given a stream, as the journal is) writes through the
// budget as a stream from fopen does.
FILE* fdopen(int fd, const char* mode) {
  static auto real = Next<FILE* (*)(int, const char*)>("fdopen");
  return Stream(real(fd, mode), mode);
}

}  // extern "C"
