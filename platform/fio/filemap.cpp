// File maps and the guarded copy out of them.
//
// The guard is a handler of SIGBUS, set once with the first map; it is set
// with SA_NODEFER, so that the jump out of it leaves the signal unblocked
// without saving and restoring the signal mask on every copy.  While no
// copy is under way in this thread, or for a fault elsewhere, the handler
// gives the signal to the handler it replaced (a default action comes
// back, and the fault that raised the signal raises it again; a signal
// sent by someone is raised again, or ignored where it was ignored).
#include "platform/fio/filemap.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fio/pages.h"

namespace platform::fio {

namespace {

// The least map of a file, so that a small file growing is not mapped
// again at every few pages.
constexpr std::size_t kMapLeast = std::size_t{1} << 20;  // bytes

struct Guard {
  sigjmp_buf jump;
  const unsigned char* first;  // the bytes that the copy reads
  const unsigned char* end;
};

// The copy under way in this thread.  The handler reads it, which the
// compiler does not see: without volatile and the fences around the copy it
// may drop the store before the copy, or move the copy across it.
thread_local Guard* volatile tActive = nullptr;
struct sigaction gBefore {};

void OnBusError(int sig, siginfo_t* info, void* context) {
  Guard* g = tActive;
  // A signal that someone sent has no faulting address, and no fault that
  // raises it again once the action before is back.
  const bool sent = info == nullptr || info->si_code <= 0;
  const auto* at = static_cast<const unsigned char*>(sent ? nullptr : info->si_addr);
  if (g != nullptr && at >= g->first && at < g->end) {
    tActive = nullptr;
    siglongjmp(g->jump, 1);
  }
  if ((gBefore.sa_flags & SA_SIGINFO) != 0 && gBefore.sa_sigaction != nullptr) {
    gBefore.sa_sigaction(sig, info, context);
    return;
  }
  if (gBefore.sa_handler != SIG_DFL && gBefore.sa_handler != SIG_IGN) {
    gBefore.sa_handler(sig);
    return;
  }
  if (sent && gBefore.sa_handler == SIG_IGN) return;
  ::sigaction(SIGBUS, &gBefore, nullptr);
  if (sent) ::raise(sig);
}

void SetGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_sigaction = OnBusError;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &gBefore);
  });
}

// The thread that gives back the entries of maps (ReleaseEntriesBeside).
// Never destroyed: a map given back at the program's exit, after this
// file's statics, still finds it.
struct EntryReleases {
  std::mutex lock;
  std::thread thread;
};

EntryReleases& Releases() {
  static auto* r = new EntryReleases;
  return *r;
}

}  // namespace

void ReleaseEntriesBeside(std::span<const MappedReads* const> maps) {
  EntryReleases& r = Releases();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (r.thread.joinable()) r.thread.join();
  try {
    std::vector<std::pair<void*, std::size_t>> ranges;
    for (const MappedReads* m : maps)
      if (m != nullptr && m->map_ != nullptr) ranges.emplace_back(m->map_, m->mapBytes_);
    if (ranges.empty()) return;
    r.thread = std::thread([ranges = std::move(ranges)] {
      // A shared map of a file: only this process's entries go, the
      // file's pages and every other process's entries stay.
      for (const auto& [at, bytes] : ranges) ::madvise(at, bytes, MADV_DONTNEED);
    });
  } catch (...) {
    // No thread (or no memory for the list): the entries stay until the
    // maps are given back.
  }
}

void JoinEntryReleases() {
  EntryReleases& r = Releases();
  const std::lock_guard<std::mutex> hold(r.lock);
  if (r.thread.joinable()) r.thread.join();
}

void* MapFile(int fd, std::size_t bytes) {
  if (bytes == 0) return nullptr;
  SetGuard();
  void* p = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void* GrowMap(void* map, std::size_t bytes, std::size_t newBytes) {
  void* p = ::mremap(map, bytes, newBytes, MREMAP_MAYMOVE);
  return p == MAP_FAILED ? nullptr : p;
}

void UnmapFile(void* map, std::size_t bytes) {
  if (map != nullptr) ::munmap(map, bytes);
}

// Not inlined, so that nothing of the caller lives across the jump.
[[gnu::noinline]] bool CopyFromMap(void* to, const void* from, std::size_t n) {
  Guard g;
  g.first = static_cast<const unsigned char*>(from);
  g.end = g.first + n;
  if (sigsetjmp(g.jump, 0) != 0) return false;
  tActive = &g;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tActive = nullptr;
  return true;
}

// ---- the copy of a file -----------------------------------------------------
//
// The thread backs the block a large page at a time (MADV_POPULATE_WRITE,
// so that the read into it does not fault for each small page) and reads
// the file's bytes into it; it looks at its stop between large pages.

struct FileCopy {
  unsigned char* block = nullptr;
  std::size_t bytes = 0;
  struct stat began {};  // the file as the copy began
  std::atomic<bool> stop{false};
  std::atomic<int> state{0};  // 0 being made, 1 whole, -1 not to be had
  std::thread thread;
};

namespace {

// The bytes of the copies that exist.
std::atomic<std::size_t> gCopyBytes{0};
// Copies are kept from becoming whole (tests).
std::atomic<bool> gCopiesHeld{false};

void MakeCopy(FileCopy* c, int fd) {
  constexpr std::size_t kStep = std::size_t{2} << 20;
  for (std::size_t at = 0; at < c->bytes;) {
    if (c->stop.load(std::memory_order_relaxed)) {
      c->state.store(-1, std::memory_order_release);
      return;
    }
    const std::size_t n = std::min(kStep - at % kStep, c->bytes - at);
#ifdef MADV_POPULATE_WRITE
    ::madvise(c->block + at, n, MADV_POPULATE_WRITE);  // refused: the read backs the pages
#endif
    for (std::size_t done = 0; done < n;) {
      const ssize_t r = ::pread(fd, c->block + at + done, n - done, static_cast<off_t>(at + done));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        c->state.store(-1, std::memory_order_release);  // a short file or a failed read
        return;
      }
      done += static_cast<std::size_t>(r);
    }
    at += n;
  }
  while (gCopiesHeld.load(std::memory_order_relaxed) && !c->stop.load(std::memory_order_relaxed))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  c->state.store(c->stop.load(std::memory_order_relaxed) ? -1 : 1, std::memory_order_release);
}

// The thread stopped, its block given back.
void EndCopy(FileCopy* c) {
  if (c == nullptr) return;
  c->stop.store(true, std::memory_order_relaxed);
  if (c->thread.joinable()) c->thread.join();
  GivePages(c->block, c->bytes);
  gCopyBytes.fetch_sub(c->bytes, std::memory_order_relaxed);
  delete c;
}

}  // namespace

void FileCopiesHeldForTest(bool held) { gCopiesHeld.store(held, std::memory_order_relaxed); }

std::size_t FileCopyMost() {
  static const std::size_t most = [] {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    return pages > 0 ? static_cast<std::size_t>(pages) / 8 * PageSize() : std::size_t{0};
  }();
  return most;
}

void MappedReads::CopyStart(int fd) {
  const std::size_t bytes = known_;
  if (bytes == 0 || bytes > FileCopyMost() / 2) return;
  std::size_t had = gCopyBytes.load(std::memory_order_relaxed);
  do {
    if (bytes > FileCopyMost() - had) return;
  } while (!gCopyBytes.compare_exchange_weak(had, had + bytes, std::memory_order_relaxed));
  auto* c = new (std::nothrow) FileCopy;
  void* block = c == nullptr ? nullptr : TakePages(bytes);
  if (block == nullptr || ::fstat(fd, &c->began) != 0) {
    if (block != nullptr) GivePages(block, bytes);
    delete c;
    gCopyBytes.fetch_sub(bytes, std::memory_order_relaxed);
    return;
  }
  c->block = static_cast<unsigned char*>(block);
  c->bytes = bytes;
  try {
    c->thread = std::thread(MakeCopy, c, fd);
  } catch (const std::system_error&) {
    EndCopy(c);  // no thread to be had: no copy
    return;
  }
  copy_ = c;
}

bool MappedReads::UseCopy(int fd) {
  FileCopy* c = copy_;
  if (c == nullptr) return false;
  const int state = c->state.load(std::memory_order_acquire);
  if (state == 0) return false;  // not yet whole: the map serves this time
  if (c->thread.joinable()) c->thread.join();
  struct stat now {};
  const bool same = state == 1 && ::fstat(fd, &now) == 0 && now.st_dev == c->began.st_dev &&
                    now.st_ino == c->began.st_ino && now.st_size == c->began.st_size &&
                    now.st_mtim.tv_sec == c->began.st_mtim.tv_sec && now.st_mtim.tv_nsec == c->began.st_mtim.tv_nsec;
  if (!same) {
    CopyDropped();  // changed since, or not to be had
    return false;
  }
  reading_ = c->block;
  readingBytes_ = c->bytes;
  return true;
}

void MappedReads::CopyForgotten() {
  // The thread stayed behind in the process forked from: the copy is let
  // go unjoined, and its block stays with this process to its end.
  if (copy_ != nullptr && copy_->thread.joinable()) {
    copy_ = nullptr;
    CopyLeft();
  }
}

void MappedReads::CopyDropped() {
  CopyLeft();
  EndCopy(std::exchange(copy_, nullptr));
}

bool MappedReads::CopyWhole() const {
  return copy_ != nullptr && copy_->state.load(std::memory_order_acquire) == 1;
}

MappedReads& MappedReads::operator=(MappedReads&& o) noexcept {
  if (this != &o) {
    Reset();
    reads_ = o.reads_;
    map_ = o.map_;
    mapBytes_ = o.mapBytes_;
    known_ = o.known_;
    refused_ = o.refused_;
    copyWhenMapped_ = o.copyWhenMapped_;
    copy_ = std::exchange(o.copy_, nullptr);
    reading_ = std::exchange(o.reading_, nullptr);
    readingBytes_ = std::exchange(o.readingBytes_, 0);
    o.map_ = nullptr;
    o.mapBytes_ = 0;
    o.known_ = 0;
  }
  return *this;
}

void MappedReads::Reset() {
  CopyDropped();
  if (map_ != nullptr) JoinEntryReleases();
  UnmapFile(map_, mapBytes_);
  map_ = nullptr;
  mapBytes_ = 0;
  known_ = 0;
}

// The file's length now, into known_; false when the system does not tell.
bool MappedReads::AskLength(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return false;
  known_ = static_cast<std::size_t>(st.st_size);
  return true;
}

// Whether the bytes up to END can be copied out of the map; the file is
// mapped, or its map grown, where that is due.
bool MappedReads::Serves(int fd, std::size_t end) {
  if (map_ != nullptr && end <= known_ && end <= mapBytes_) return true;
  if (refused_ || (map_ == nullptr && ++reads_ < kReadsBeforeMap)) return false;
  if (end > known_ && (!AskLength(fd) || end > known_)) return false;
  if (end <= mapBytes_) return true;
  // An eighth to spare for a growing file, so that a large file takes
  // little more of the address space than itself.
  const std::size_t want = std::max(known_ + known_ / 8, kMapLeast);
  if (map_ != nullptr) JoinEntryReleases();  // the map may move
  void* p = map_ == nullptr ? MapFile(fd, want) : GrowMap(map_, mapBytes_, want);
  if (p == nullptr) {
    if (map_ == nullptr) refused_ = true;
    return false;
  }
  if (map_ == nullptr && copyWhenMapped_) CopyStart(fd);
  map_ = static_cast<unsigned char*>(p);
  mapBytes_ = want;
  return true;
}

// Whether the N bytes at AT lie within the map and the file's known length.
bool MappedReads::Holds(std::int64_t at, std::size_t n) const {
  if (map_ == nullptr || at < 0 || n == 0) return false;
  const auto from = static_cast<std::size_t>(at);
  return from <= SIZE_MAX - n && from + n <= known_ && from + n <= mapBytes_;
}

bool MappedReads::Peek(void* to, std::int64_t at, std::size_t n) const {
  if (const unsigned char* c = FromCopy(at, n)) {
    std::memcpy(to, c, n);
    return true;
  }
  return Holds(at, n) && CopyFromMap(to, map_ + static_cast<std::size_t>(at), n);
}

void MappedReads::Prefetch(std::int64_t at, std::size_t n) const {
  const unsigned char* p = FromCopy(at, n);
  if (p == nullptr && !Holds(at, n)) return;
  if (p == nullptr) p = map_ + static_cast<std::size_t>(at);
  constexpr std::size_t kLine = 64;
  for (std::size_t k = 0; k < n; k += kLine) __builtin_prefetch(p + k);
  __builtin_prefetch(p + n - 1);
}

bool MappedReads::Copy(int fd, void* to, std::int64_t at, std::size_t n) {
  if (n == 0 || at < 0) return false;
  if (const unsigned char* c = FromCopy(at, n)) {
    std::memcpy(to, c, n);
    return true;
  }
  const auto from = static_cast<std::size_t>(at);
  if (from > SIZE_MAX - n || !Serves(fd, from + n)) return false;
  auto* out = static_cast<unsigned char*>(to);
  if (!CopyFromMap(out, map_ + from, n)) {
    known_ = 0;  // ask again at the next read
    return false;
  }
  // A file cut inside its last page reads as zeros past its end, so a read
  // that the cut has shortened ends in a zero byte.  A zero is the file's
  // own where the page after the read's last byte is still backed; else
  // the file's length decides.
  if (out[n - 1] != 0) return true;
  const std::size_t page = PageSize();
  const std::size_t next = (from + n - 1) / page * page + page;
  unsigned char probe = 0;
  if (next < known_ && next < mapBytes_ && CopyFromMap(&probe, map_ + next, 1)) return true;
  return AskLength(fd) && from + n <= known_;
}

}  // namespace platform::fio
