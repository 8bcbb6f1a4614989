// Byte-stream layer over POSIX descriptors.
//
// Invariants: every descriptor in the table was returned by CioOpen and is
// still open; a descriptor is never 0 (a 0 from open is moved up with dup);
// every descriptor is opened close-on-exec.  Scratch files (status 5) are
// created exclusively, so that a planted link cannot be followed, and are
// unlinked at once: the name is gone but the data lives until the close.
//
// A descriptor read a few times gets a read-only shared map of its file
// (platform/fio/filemap.h), and its reads copy out of the map: a copy costs
// no call of the system.  The map sees the layer's own writes, which go to
// the same pages, and the layer's writes raise the length that the file is
// known to hold.  A copy that the file, cut since by someone else, no
// longer holds is made again by a plain read, which gives the count that
// the file really has.
#include "velkor/cio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/notika.h"

namespace velkor {

namespace fio = platform::fio;

namespace {

// The name without trailing blanks, keeping at least one character.
std::string_view TrimName(std::string_view name) {
  std::size_t n = name.size();
  while (n > 1 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
  return name.substr(0, n);
}

CioDescriptor* Find(std::int64_t fd) {
  if (fd <= 0 || fd > INT_MAX) return nullptr;
  auto it = cioFiles.open.find(static_cast<int>(fd));
  return it == cioFiles.open.end() ? nullptr : &it->second;
}

// The open descriptor `fd`, with `err` and `out` cleared; for one that is not
// open, nullptr with EBADF and -1.
CioDescriptor* Known(std::int64_t fd, std::int64_t& err, std::int64_t& out) {
  err = 0;
  out = 0;
  CioDescriptor* d = Find(fd);
  if (d == nullptr) {
    err = EBADF;
    out = -1;
  }
  return d;
}

// Reverse the bytes within each group of 4 over the first `bytes` bytes.
void SwapGroups(unsigned char* p, std::size_t bytes) {
  for (std::size_t g = 0; g < bytes; g += 4) {
    std::swap(p[g], p[g + 3]);
    std::swap(p[g + 1], p[g + 2]);
  }
}

bool ValidPosition(std::int64_t pos, std::int64_t nWords) {
  return pos >= 0 && nWords >= 0 && pos <= (LLONG_MAX / 8) - nWords;
}

// Move `total` bytes at byte offset 8 * pos, as far as the file allows.
// Returns the bytes moved, or -1 with err set.
std::int64_t MoveBytes(bool write, int fd, unsigned char* p, std::size_t total, std::int64_t pos,
                       std::int64_t& err) {
  std::size_t done = 0;
  while (done < total) {
    const off_t at = static_cast<off_t>(pos * 8 + static_cast<std::int64_t>(done));
    const ssize_t r = write ? ::pwrite(fd, p + done, total - done, at)
                            : ::pread(fd, p + done, total - done, at);
    if (r < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace

void CioOpen(std::int64_t status, std::int64_t& err, std::int64_t& fd, std::int64_t& lenWords,
             std::string_view name) {
  err = 0;
  lenWords = 0;
  std::string_view used = TrimName(name);
  if (used.size() > kCioMaxName) {
    fd = -1;
    return;
  }
  if (used.find('\0') != std::string_view::npos) {
    fd = -1;
    err = EINVAL;
    return;
  }
  int flags = O_CLOEXEC;
  switch (status) {
    case 1: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case 2: flags |= O_RDWR; break;
    case 3: flags |= O_RDWR | O_CREAT; break;
    case 5: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case 6: flags |= O_RDONLY; break;
    default:
      fd = -1;
      err = EINVAL;
      return;
  }
  std::string path(used);
  int d = ::open(path.c_str(), flags, 0666);
  if (d < 0) {
    fd = d;
    err = errno;
    return;
  }
  if (d == 0) {
    int up = ::fcntl(d, F_DUPFD_CLOEXEC, 1);
    int e = errno;
    ::close(d);
    if (up < 0) {
      fd = up;
      err = e;
      return;
    }
    d = up;
  }
  struct stat st {};
  if (::fstat(d, &st) != 0) {
    err = errno;
    ::close(d);
    fd = -1;
    return;
  }
  if (status == 5) ::unlink(path.c_str());
  lenWords = static_cast<std::int64_t>(st.st_size) / 8;
  // A number that the system gives again comes without the old map.
  CioDescriptor& slot = cioFiles.open[d];
  slot = CioDescriptor{};
  slot.name = path;
  slot.readOnly = status == 6;
  slot.mapped.CopyWhenMapped(slot.readOnly && cioFiles.copyAhead);
  fd = d;
}

std::string CioName(std::int64_t fd) {
  const CioDescriptor* d = Find(fd);
  return d != nullptr ? d->name : std::string();
}

void CioTellWriteFailure(std::int64_t fd, std::int64_t err) {
  CioDescriptor* d = Find(fd);
  if (d == nullptr || d->writeFailureTold) return;
  d->writeFailureTold = true;
  notika::MsgTellWriteFailure(d->name, fio::IosFromErrno(static_cast<int>(err), false, true));
}

void CioSetSwap(std::int64_t fd, std::int64_t flag) {
  if (CioDescriptor* d = Find(fd)) d->swap = flag != 0;
}

void CioWrite(std::int64_t fd, std::int64_t pos, std::span<const std::int64_t> buf,
              std::int64_t& err, std::int64_t& moved) {
  CioDescriptor* d = Known(fd, err, moved);
  if (d == nullptr) return;
  const std::int64_t nWords = static_cast<std::int64_t>(buf.size());
  if (!ValidPosition(pos, nWords)) {
    err = EINVAL;
    moved = -1;
    return;
  }
  // pwrite does not change the bytes; a swapped file gets a swapped copy.
  const std::size_t total = buf.size() * 8;
  unsigned char* src = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(buf.data()));
  std::vector<unsigned char> swapped;
  if (d->swap && total > 0) {
    swapped.assign(src, src + total);
    SwapGroups(swapped.data(), total);
    src = swapped.data();
  }
  const std::int64_t done = MoveBytes(true, static_cast<int>(fd), src, total, pos, err);
  if (done > 0) d->mapped.Wrote(pos * 8 + done);
  moved = done < 0 ? -1 : done / 8;
}

void CioTransfer(std::int64_t fd, std::int64_t op, std::int64_t pos, std::int64_t nWords,
                 std::span<std::int64_t> buf, std::int64_t& err, std::int64_t& moved) {
  err = 0;
  moved = 0;
  if (nWords < 0 || static_cast<std::uint64_t>(nWords) > buf.size()) {
    err = EINVAL;
    moved = -1;
    return;
  }
  std::span<std::int64_t> words = buf.first(static_cast<std::size_t>(nWords));
  if (op == 1) CioWrite(fd, pos, words, err, moved);
  else CioRead(fd, pos, words, err, moved);
}

void CioRead(std::int64_t fd, std::int64_t pos, std::span<std::int64_t> buf, std::int64_t& err,
             std::int64_t& moved) {
  CioDescriptor* d = Known(fd, err, moved);
  if (d == nullptr) return;
  if (!ValidPosition(pos, static_cast<std::int64_t>(buf.size()))) {
    err = EINVAL;
    moved = -1;
    return;
  }
  unsigned char* dst = reinterpret_cast<unsigned char*>(buf.data());
  const std::size_t total = buf.size() * 8;
  const auto at = static_cast<std::size_t>(pos) * 8;
  const int f = static_cast<int>(fd);
  const std::int64_t done = d->mapped.Copy(f, dst, static_cast<std::int64_t>(at), total)
                                ? static_cast<std::int64_t>(total)
                                : MoveBytes(false, f, dst, total, pos, err);
  if (done < 0) {
    moved = -1;
    return;
  }
  // Groups that the bytes moved cover; a partial last group stays as read.
  if (d->swap && done > 0) SwapGroups(dst, static_cast<std::size_t>(done) / 4 * 4);
  moved = done / 8;
}

bool CioReadMapped(std::int64_t fd, std::int64_t pos, std::span<std::int64_t> buf) {
  std::int64_t err = 0;
  std::int64_t moved = 0;
  CioDescriptor* d = Known(fd, err, moved);
  if (d == nullptr || !d->readOnly || buf.empty() || !ValidPosition(pos, static_cast<std::int64_t>(buf.size())))
    return false;
  unsigned char* dst = reinterpret_cast<unsigned char*>(buf.data());
  const std::size_t total = buf.size() * 8;
  if (!d->mapped.Copy(static_cast<int>(fd), dst, pos * 8, total)) return false;
  if (d->swap) SwapGroups(dst, total);
  return true;
}

bool CioReadOnly(std::int64_t fd) {
  const CioDescriptor* d = Find(fd);
  return d != nullptr && d->readOnly;
}

namespace {

// The map of a file open for reading only and not swapped, or null.
const platform::fio::MappedReads* LookAheadMap(std::int64_t fd) {
  const CioDescriptor* d = Find(fd);
  return d != nullptr && d->readOnly && !d->swap ? &d->mapped : nullptr;
}

}  // namespace

bool CioPeek(std::int64_t fd, std::int64_t at, void* to, std::size_t n) {
  const platform::fio::MappedReads* m = LookAheadMap(fd);
  return m != nullptr && m->Peek(to, at, n);
}

void CioPrefetch(std::int64_t fd, std::int64_t at, std::size_t n) {
  if (const platform::fio::MappedReads* m = LookAheadMap(fd)) m->Prefetch(at, n);
}

void CioVector(std::int64_t fd, bool write, std::int64_t pos,
               std::span<const std::span<std::int64_t>> pieces, std::int64_t& err,
               std::int64_t& moved) {
  CioDescriptor* d = Known(fd, err, moved);
  if (d == nullptr) return;
  std::vector<iovec> iov;
  iov.reserve(pieces.size());
  std::int64_t nWords = 0;
  for (const std::span<std::int64_t> piece : pieces) {
    if (piece.empty()) continue;
    iov.push_back({piece.data(), piece.size() * 8});
    nWords += static_cast<std::int64_t>(piece.size());
  }
  if (d->swap || iov.size() > IOV_MAX || !ValidPosition(pos, nWords)) {
    err = EINVAL;
    moved = -1;
    return;
  }
  // A transfer that stops short goes on from the first byte not moved.
  std::size_t first = 0;
  std::int64_t done = 0;
  while (first < iov.size()) {
    const off_t at = static_cast<off_t>(pos * 8 + done);
    const int count = static_cast<int>(iov.size() - first);
    const ssize_t r = write ? ::pwritev(static_cast<int>(fd), &iov[first], count, at)
                            : ::preadv(static_cast<int>(fd), &iov[first], count, at);
    if (r < 0) {
      if (errno == EINTR) continue;
      err = errno;
      moved = -1;
      return;
    }
    if (r == 0) break;
    done += r;
    if (write) d->mapped.Wrote(pos * 8 + done);
    for (std::size_t left = static_cast<std::size_t>(r); left > 0 && first < iov.size();) {
      const std::size_t take = std::min(left, iov[first].iov_len);
      iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + take;
      iov[first].iov_len -= take;
      left -= take;
      if (iov[first].iov_len == 0) ++first;
    }
  }
  moved = done / 8;
}

void CioCommit(std::int64_t fd, std::int64_t& err, std::int64_t& result) {
  if (Known(fd, err, result) == nullptr) return;
  if (::fsync(static_cast<int>(fd)) != 0) {
    err = errno;
    result = -1;
  }
}

void CioClose(std::int64_t fd, std::int64_t& err, std::int64_t& result) {
  CioDescriptor* d = Known(fd, err, result);
  if (d == nullptr) return;
  cioFiles.open.erase(static_cast<int>(fd));
  if (::close(static_cast<int>(fd)) != 0) {
    err = errno;
    result = -1;
  }
}

void CioRename(std::string_view oldName, std::string_view newName, std::int64_t& err,
               std::int64_t& result) {
  err = 0;
  std::string_view from = TrimName(oldName);
  std::string_view to = TrimName(newName);
  if (from.size() > kCioMaxName || to.size() > kCioMaxName ||
      from.find('\0') != std::string_view::npos || to.find('\0') != std::string_view::npos) {
    result = -17;
    return;
  }
  const std::string f(from);
  const std::string t(to);
  if (::access(f.c_str(), F_OK) != 0) {
    // No file to move aside; an existence test that fails for another
    // reason leaves the decision to the open that follows.
    result = errno == ENOENT ? 1 : 0;
    return;
  }
  if (::access(f.c_str(), W_OK) != 0) {
    err = errno;
    result = -18;
    return;
  }
  if (::access(t.c_str(), F_OK) == 0 && ::unlink(t.c_str()) != 0) {
    err = errno;
    result = -16;
    return;
  }
  if (::rename(f.c_str(), t.c_str()) != 0) {
    err = errno;
    result = -1;
    return;
  }
  result = 0;
}

void CioReleaseMapEntries() {
  try {
    std::vector<const platform::fio::MappedReads*> maps;
    for (const auto& [d, desc] : cioFiles.open) maps.push_back(&desc.mapped);
    platform::fio::ReleaseEntriesBeside(maps);
  } catch (const std::bad_alloc&) {
    // No memory for the list: the entries stay until the maps' close.
  }
}

void CioCopyAhead(bool on) { cioFiles.copyAhead = on; }

void CioCopiesRead(bool on) {
  for (auto& [d, desc] : cioFiles.open) {
    if (!on) desc.mapped.CopyLeft();
    else if (desc.readOnly) desc.mapped.UseCopy(d);
  }
}

void CioForkChild() {
  for (auto& [d, desc] : cioFiles.open) desc.mapped.CopyForgotten();
}

void CioResetForTest() {
  for (auto& [d, desc] : cioFiles.open) {
    desc.mapped.Reset();
    ::close(d);
  }
  cioFiles.open.clear();
  cioFiles.copyAhead = false;
}

}  // namespace velkor
