// Large-page blocks over anonymous private mappings.
//
// A block of at least kLargePage is mapped with one large page to spare,
// cut to an aligned start and a whole number of large pages, and marked
// for large pages before it is first touched: a page fault then fills a
// whole large page at once where the system has one free.  Smaller blocks
// are plain mappings rounded up to the system's page size.
#include "platform/fio/pages.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace platform::fio {

std::size_t PageSize() {
  static const std::size_t bytes = [] {
    const long p = ::sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<std::size_t>(p) : std::size_t{4096};
  }();
  return bytes;
}

namespace {

std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

// The blocks given back beside the caller, in the order they came, by up
// to kThreads threads at once, each of which ends once none is left: the
// large arrays of a run, given back together at its end, go back side by
// side (the system clears the page entries of separate mappings at once).
// Made once and never destroyed: a block given back by a destructor at
// the program's end still finds it, and a thread still at work then only
// meets memory that stays.
class Unmapper {
 public:
  static Unmapper& Get() {
    static Unmapper* const one = [] {
      auto* u = new Unmapper;
      ::pthread_atfork(&BeforeFork, nullptr, nullptr);
      return u;
    }();
    return *one;
  }
  // SHARED: a block of TakeSharedPages, whose pages no process reads any
  // more.
  void Hand(void* block, std::size_t bytes, bool shared = false) {
    std::unique_lock<std::mutex> hold(lock_);
    try {
      blocks_.push_back({block, bytes, shared});
    } catch (const std::bad_alloc&) {
      hold.unlock();
      ::munmap(block, bytes);  // no room to note it: given back here
      return;
    }
    Slot* free = nullptr;
    for (Slot& s : slots_)
      if (!s.busy) free = &s;
    if (free == nullptr) return;  // a thread at work takes it after its own
    // The slot's thread before has ended: it gave back the last block it took.
    if (free->thread.joinable()) free->thread.join();
    free->busy = true;
    try {
      free->thread = std::thread([this, free] { Run(*free); });
    } catch (const std::system_error&) {
      hold.unlock();
      Run(*free);  // no thread to be had: given back here
    }
  }
  void Wait() {
    std::array<std::thread, kThreads> ts;
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (std::size_t i = 0; i < kThreads; ++i) ts[i] = std::move(slots_[i].thread);
    }
    for (std::thread& t : ts)
      if (t.joinable()) t.join();
  }

 private:
  static constexpr std::size_t kThreads = 4;
  struct Slot {
    std::thread thread;
    bool busy = false;  // its thread gives blocks back
  };

  Unmapper() = default;
  static void BeforeFork() { Get().Wait(); }
  void Run(Slot& slot) {
    for (;;) {
      Block b;
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (blocks_.empty()) {
          slot.busy = false;
          return;
        }
        b = blocks_.front();
        blocks_.pop_front();
      }
      // The pages go first, holding no lock of the process's memory map
      // (a shared block's from the memory behind it): a mapping given up
      // with its pages holds that lock while they are cleared, and the
      // caller's own maps and unmaps wait for it meanwhile.  The unmap
      // then has only the mapping left to drop.
      ::madvise(b.at, b.bytes, b.shared ? MADV_REMOVE : MADV_DONTNEED);
      ::munmap(b.at, b.bytes);
    }
  }

  std::mutex lock_;
  struct Block {
    void* at = nullptr;
    std::size_t bytes = 0;
    bool shared = false;  // a block of TakeSharedPages
  };
  std::deque<Block> blocks_;
  std::array<Slot, kThreads> slots_;
};

// Blocks from this size on go back beside the caller; a smaller one costs
// less to give back than a hand-over.
constexpr std::size_t kBesideLeast = std::size_t{4} << 20;

// Give back SIZE bytes of mapping at BLOCK, beside the caller when large.
void Unmap(void* block, std::size_t size, bool shared = false) {
  if (size >= kBesideLeast) Unmapper::Get().Hand(block, size, shared);
  else ::munmap(block, size);
}

// The size that a block of `bytes` bytes is mapped with.
std::size_t Mapped(std::size_t bytes) {
  return bytes >= kLargePage ? RoundUp(bytes, kLargePage) : RoundUp(bytes, PageSize());
}

}  // namespace

void* TakePages(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t size = Mapped(bytes);
  if (bytes < kLargePage) {
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }
  if (size > SIZE_MAX - kLargePage) return nullptr;
  const std::size_t span = size + kLargePage;
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = RoundUp(start, kLargePage);
  // The spare pages before and after the aligned block go back at once.
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::size_t tail = span - (aligned - start) - size;
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(block, size, MADV_HUGEPAGE);  // refused: the block stays on normal pages
#endif
  return block;
}

namespace {

// A zeroed block of `bytes` bytes mapped with SHARING (MAP_PRIVATE or
// MAP_SHARED) and kept on normal pages; nullptr when there is none.
void* MapNormalPages(std::size_t bytes, int sharing) {
  if (bytes == 0) return nullptr;
  const std::size_t size = RoundUp(bytes, PageSize());
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, sharing | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_NOHUGEPAGE
  ::madvise(p, size, MADV_NOHUGEPAGE);  // where the system puts every block on large pages
#endif
  return p;
}

// Zeros over [at, at + bytes): the whole pages in it given back with
// ADVICE, the bytes of the pages at its two ends written (all of them
// where the system refuses the advice).
void ZeroWith(void* at, std::size_t bytes, int advice) {
  if (at == nullptr || bytes == 0) return;
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  const std::uintptr_t end = start + bytes;
  const std::uintptr_t first = RoundUp(start, PageSize()), last = end / PageSize() * PageSize();
  if (first >= last || ::madvise(reinterpret_cast<void*>(first), last - first, advice) != 0) {
    std::memset(at, 0, bytes);
    return;
  }
  std::memset(at, 0, first - start);
  std::memset(reinterpret_cast<void*>(last), 0, end - last);
}

}  // namespace

void* TakeNormalPages(std::size_t bytes) { return MapNormalPages(bytes, MAP_PRIVATE); }

void GiveNormalPages(void* block, std::size_t bytes) {
  if (block != nullptr && bytes > 0) Unmap(block, RoundUp(bytes, PageSize()));
}

void NormalPages(void* block, std::size_t bytes) {
  if (block == nullptr || bytes == 0) return;
#ifdef MADV_NOHUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = start / PageSize() * PageSize();
  ::madvise(reinterpret_cast<void*>(first), RoundUp(start + bytes, PageSize()) - first, MADV_NOHUGEPAGE);
#endif
}

void ZeroPages(void* at, std::size_t bytes) { ZeroWith(at, bytes, MADV_DONTNEED); }

void* TakeSharedPages(std::size_t bytes) { return MapNormalPages(bytes, MAP_SHARED); }

void GiveSharedPages(void* block, std::size_t bytes) {
  if (block != nullptr && bytes > 0) Unmap(block, RoundUp(bytes, PageSize()), true);
}

// Pages given back from a shared mapping with the advice of a private one
// would keep their bytes: they must be removed from the memory behind it.
void ZeroSharedPages(void* at, std::size_t bytes) { ZeroWith(at, bytes, MADV_REMOVE); }

void OwnPages(void* block, std::size_t bytes) {
  if (block == nullptr || bytes == 0) return;
#ifdef MADV_POPULATE_WRITE
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = start / PageSize() * PageSize();
  ::madvise(reinterpret_cast<void*>(first), start + bytes - first, MADV_POPULATE_WRITE);
#endif
}

void GivePages(void* block, std::size_t bytes) {
  if (block != nullptr && bytes > 0) Unmap(block, Mapped(bytes));
}

void UnmapBeside(void* block, std::size_t bytes) {
  if (block == nullptr || bytes == 0) return;
  Unmapper::Get().Hand(block, RoundUp(bytes, PageSize()));
}

void UnmapBesideWait() { Unmapper::Get().Wait(); }

bool OnLargePages(const void* block, std::size_t bytes) {
  // The mapping's line in the process's memory map tells its large-page
  // bytes (AnonHugePages).
  std::ifstream maps("/proc/self/smaps");
  if (!maps || block == nullptr) return false;
  const auto first = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t last = first + bytes;
  std::string line;
  bool inside = false;
  std::size_t large = 0;
  while (std::getline(maps, line)) {
    unsigned long lo = 0;
    unsigned long hi = 0;
    char dash = 0;
    if (std::sscanf(line.c_str(), "%lx%c%lx", &lo, &dash, &hi) == 3 && dash == '-') {
      inside = lo < last && hi > first;
      continue;
    }
    unsigned long kb = 0;
    if (inside && std::sscanf(line.c_str(), "AnonHugePages: %lu kB", &kb) == 1) large += kb * 1024;
  }
  return large > 0;
}

}  // namespace platform::fio
