// Blocks taken for large word arrays: zeroed, writable to their last byte,
// aligned to a large page once they are that large, and given back (large
// ones beside the caller); a block taken over by a forked process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fio/pages.h"

namespace platform::fio {
namespace {

TEST(Pages, BlocksAreZeroedWritableAndAlignedOnceLarge) {
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, std::size_t{100'000},
                                  kLargePage, kLargePage + 8, 5 * kLargePage / 2}) {
    auto* p = static_cast<unsigned char*>(TakePages(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    if (bytes >= kLargePage) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kLargePage, 0u) << bytes;
    }
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < bytes; i += 509) nonzero += p[i] != 0;
    EXPECT_EQ(nonzero, 0u) << bytes;
    EXPECT_EQ(p[bytes - 1], 0) << bytes;
    std::memset(p, 0x5a, bytes);
    EXPECT_EQ(p[bytes - 1], 0x5a) << bytes;
    GivePages(p, bytes);
  }
  EXPECT_EQ(TakePages(0), nullptr);
  GivePages(nullptr, 10);  // nothing to give back
}

TEST(Pages, MemoryNotOnLargePagesIsNotReportedSo) {
  static char small[64];
  EXPECT_FALSE(OnLargePages(small, sizeof small));
  EXPECT_FALSE(OnLargePages(nullptr, 0));
  // A block not touched yet has no pages at all.
  void* p = TakePages(2 * kLargePage);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(OnLargePages(p, 2 * kLargePage));
  GivePages(p, 2 * kLargePage);
}

// A block on normal pages: zeroed and writable to its last byte, backed
// only where it is written, even where the system would put it on large
// pages, and given back with no more than its own pages: the block taken
// before it, which the system maps just past it, stays.
TEST(Pages, NormalPageBlocksAreBackedOnlyWhereWritten) {
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, kLargePage + 8, 4 * kLargePage}) {
    auto* before = static_cast<unsigned char*>(TakeNormalPages(4096));
    ASSERT_NE(before, nullptr);
    before[0] = 7;
    auto* p = static_cast<unsigned char*>(TakeNormalPages(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    EXPECT_EQ(p[0], 0) << bytes;
    EXPECT_EQ(p[bytes - 1], 0) << bytes;
    // A byte in every half of a large page: a block of four holds at least
    // three whole ones, which large pages would back at these writes.
    for (std::size_t i = 0; i < bytes; i += kLargePage / 2) p[i] = 1;
    p[bytes - 1] = 2;
    EXPECT_FALSE(OnLargePages(p, bytes)) << bytes;
    GiveNormalPages(p, bytes);
    EXPECT_EQ(before[0], 7) << bytes;
    GiveNormalPages(before, 4096);
  }
  EXPECT_EQ(TakeNormalPages(0), nullptr);
  GiveNormalPages(nullptr, 10);
}

// Zeros over part of a block: the bytes there read zero and those around
// them keep theirs; the whole pages inside are no longer backed, and a
// block kept on normal pages is backed only where it is written.
TEST(Pages, ZeroedPartsOfABlockAreGivenBackWhole) {
  constexpr std::size_t kBytes = 4 * kLargePage;
  auto* p = static_cast<unsigned char*>(TakePages(kBytes));
  ASSERT_NE(p, nullptr);
  NormalPages(p, kBytes);
  for (std::size_t i = 0; i < kBytes; i += kLargePage / 2) p[i] = 1;
  EXPECT_FALSE(OnLargePages(p, kBytes));
  std::memset(p, 0x5a, kBytes);
  const std::size_t page = PageSize(), from = 100, to = 3 * kLargePage + 200;
  ZeroPages(p + from, to - from);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < kBytes; ++i) wrong += p[i] != (i >= from && i < to ? 0 : 0x5a);
  EXPECT_EQ(wrong, 0u);
  // The reads above back the zeroed pages again: zero them once more and
  // ask the system which pages it holds.
  ZeroPages(p + from, to - from);
  std::vector<unsigned char> held(kBytes / page);
  ASSERT_EQ(::mincore(p, kBytes, held.data()), 0);
  std::size_t backedInside = 0;
  for (std::size_t k = 1; k + 1 < (to / page); ++k) backedInside += held[k] & 1;
  EXPECT_EQ(backedInside, 0u);
  EXPECT_EQ(held[0] & 1, 1) << "the page at the range's start is written, not given back";
  GivePages(p, kBytes);
  ZeroPages(nullptr, 10);  // nothing
}

// A process forked from the one that filled a block takes it over whole:
// it keeps the block's bytes, its writes to every page afterwards take
// (almost) no faults, and the parent's block stays as it was.  Without the
// take-over each page written is copied at a fault of its own.
TEST(Pages, BlockTakenOverByAForkedProcessIsWrittenWithoutFaults) {
  constexpr std::size_t kBytes = 4 * kLargePage;
  auto* p = static_cast<unsigned char*>(TakePages(kBytes));
  ASSERT_NE(p, nullptr);
  for (std::size_t i = 0; i < kBytes; ++i) p[i] = static_cast<unsigned char>(i % 251);
  const auto faults = [] {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    OwnPages(p, kBytes);
    const long before = faults();
    for (std::size_t i = 0; i < kBytes; i += PageSize()) p[i] = static_cast<unsigned char>(p[i] + 1);
    const long taken = faults() - before;
    bool kept = true;
    for (std::size_t i = 0; i < kBytes; ++i)
      kept = kept && p[i] == static_cast<unsigned char>(i % 251 + (i % PageSize() == 0 ? 1 : 0));
    ::_exit(!kept ? 2 : taken > static_cast<long>(kBytes / PageSize() / 16) ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2) << "the bytes were not kept";
  EXPECT_NE(WEXITSTATUS(status), 3) << "the writes took a fault a page";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  bool same = true;
  for (std::size_t i = 0; i < kBytes; ++i) same = same && p[i] == static_cast<unsigned char>(i % 251);
  EXPECT_TRUE(same) << "the parent's block changed";
  OwnPages(nullptr, 0);  // nothing to take over
  GivePages(p, kBytes);
}

// The pages of [p, p + bytes) that have an entry in this process's page
// table now, as the system lists them.
std::size_t PagesMapped(const void* p, std::size_t bytes) {
  // The system's list takes reads of whole entries only.
  const int fd = ::open("/proc/self/pagemap", O_RDONLY);
  if (fd < 0) return SIZE_MAX;
  const std::size_t first = reinterpret_cast<std::uintptr_t>(p) / PageSize();
  std::size_t mapped = 0;
  for (std::size_t k = 0; k < (bytes + PageSize() - 1) / PageSize(); ++k) {
    std::uint64_t entry = 0;
    if (::pread(fd, &entry, sizeof entry, static_cast<off_t>((first + k) * sizeof entry)) != sizeof entry) {
      mapped = SIZE_MAX;
      break;
    }
    mapped += (entry >> 63) & 1;
  }
  ::close(fd);
  return mapped;
}

// A block on shared pages: zeroed, backed only where written; a process
// forked after it was filled finds none of its pages in its page table
// (the fork copied no entry of them) and yet reads its bytes, and what it
// writes there the parent sees.  Zeros over part of it read zero in every
// process, and the whole pages inside are no longer held: giving them back
// as a private block's would keep their bytes.
TEST(Pages, SharedPageBlocksReachAForkedProcessWithoutPageEntries) {
  const std::size_t page = PageSize(), bytes = 64 * page + 100;
  auto* p = static_cast<unsigned char*>(TakeSharedPages(bytes));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[bytes - 1], 0);
  for (std::size_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(i % 251);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::size_t mapped = PagesMapped(p, bytes);
    bool kept = true;
    for (std::size_t i = 0; i < bytes; ++i) kept = kept && p[i] == static_cast<unsigned char>(i % 251);
    p[1] = 0x77;
    ::_exit(mapped != 0 ? 2 : !kept ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2) << "the fork copied page entries of the block";
  EXPECT_NE(WEXITSTATUS(status), 3) << "the forked process did not read the block's bytes";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(p[1], 0x77) << "the forked process's write is not seen";
  p[1] = 1;

  const std::size_t from = 100, to = 40 * page + 200;
  ZeroSharedPages(p + from, to - from);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < bytes; ++i) wrong += p[i] != (i >= from && i < to ? 0 : static_cast<unsigned char>(i % 251));
  EXPECT_EQ(wrong, 0u);
  ZeroSharedPages(p + from, to - from);
  std::vector<unsigned char> held((bytes + page - 1) / page);
  ASSERT_EQ(::mincore(p, bytes, held.data()), 0);
  std::size_t heldInside = 0;
  for (std::size_t k = 1; k + 1 < to / page; ++k) heldInside += held[k] & 1;
  EXPECT_EQ(heldInside, 0u);
  EXPECT_EQ(held[0] & 1, 1) << "the page at the range's start is written, not given back";
  GiveSharedPages(p, bytes);
  EXPECT_EQ(TakeSharedPages(0), nullptr);
  GiveSharedPages(nullptr, 10);
  ZeroSharedPages(nullptr, 10);
}

// Whether any page of [p, p + bytes) is mapped in this process.
bool Mapped(const void* p, std::size_t bytes) {
  std::vector<unsigned char> in((bytes + PageSize() - 1) / PageSize());
  return ::mincore(const_cast<void*>(p), bytes, in.data()) == 0;
}

// Whether the BYTES at P are still a block filled with FILL: its first and
// last page read through the process's own memory file, so that a place
// the system has mapped again since (a thread's stack, say) or left
// unreadable is told apart from the block.
bool StillHolds(const void* p, std::size_t bytes, unsigned char fill) {
  const int fd = ::open("/proc/self/mem", O_RDONLY);
  if (fd < 0) return Mapped(p, bytes);
  const std::size_t page = PageSize();
  std::vector<unsigned char> in(page);
  bool holds = true;
  for (const std::size_t at : {std::size_t{0}, bytes - page}) {
    const auto from = reinterpret_cast<std::uintptr_t>(p) + at;
    holds = holds && ::pread(fd, in.data(), page, static_cast<off_t>(from)) == static_cast<ssize_t>(page) &&
            std::all_of(in.begin(), in.end(), [fill](unsigned char c) { return c == fill; });
  }
  ::close(fd);
  return holds;
}

// Blocks given back beside the caller, large ones from the takes and any
// mapping handed over, are gone once waited for; a fork waits for them
// itself, so that a child never holds a block on its way back, and the
// child gives back blocks of its own the same way.
TEST(Pages, BlocksGivenBackBesideAreGoneOnceWaitedForAndBeforeAFork) {
  struct Block {
    const char* kind;
    std::size_t bytes;
  };
  for (const Block b : {Block{"normal", 8 * kLargePage + 100}, Block{"large", 4 * kLargePage},
                        Block{"shared", 3 * kLargePage}, Block{"mapping", 2 * PageSize()}}) {
    const std::string kind = b.kind;
    void* p = kind == "normal"   ? TakeNormalPages(b.bytes)
              : kind == "large"  ? TakePages(b.bytes)
              : kind == "shared" ? TakeSharedPages(b.bytes)
                                 : ::mmap(nullptr, b.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(p, nullptr) << kind;
    ASSERT_NE(p, MAP_FAILED) << kind;
    std::memset(p, 0x3c, b.bytes);
    if (kind == "normal") GiveNormalPages(p, b.bytes);
    else if (kind == "large") GivePages(p, b.bytes);
    else if (kind == "shared") GiveSharedPages(p, b.bytes);
    else UnmapBeside(p, b.bytes);
    UnmapBesideWait();
    EXPECT_FALSE(Mapped(p, b.bytes)) << kind;
  }

  // A file's shared mapping handed over goes without its bytes: the file
  // keeps what was written through it.
  {
    std::string name = ::testing::TempDir() + "/kv_pages_XXXXXX";
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0);
    ::unlink(name.c_str());
    const std::size_t bytes = 2 * kLargePage;
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bytes)), 0);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(p, MAP_FAILED);
    std::memset(p, 0x5a, bytes);
    UnmapBeside(p, bytes);
    UnmapBesideWait();
    EXPECT_FALSE(Mapped(p, bytes));
    std::vector<unsigned char> back(bytes);
    ASSERT_EQ(::pread(fd, back.data(), bytes, 0), static_cast<ssize_t>(bytes));
    std::size_t lost = 0;
    for (unsigned char c : back) lost += c != 0x5a;
    EXPECT_EQ(lost, 0u) << "bytes of the file gone with its mapping";
    ::close(fd);
  }

  // Many written blocks handed over at once, then a fork at once: the
  // threads have most of them still to give back.  The threads start as
  // the blocks are handed over, and a thread's stack may be mapped where
  // a block already went: a block is looked for by its bytes.
  std::vector<void*> given;
  for (int i = 0; i < 24; ++i) {
    void* p = TakeNormalPages(3 * kLargePage);
    ASSERT_NE(p, nullptr);
    std::memset(p, i + 1, 3 * kLargePage);
    given.push_back(p);
  }
  for (void* p : given) GiveNormalPages(p, 3 * kLargePage);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (std::size_t i = 0; i < given.size(); ++i)
      if (StillHolds(given[i], 3 * kLargePage, static_cast<unsigned char>(i + 1))) _exit(2);
    void* own = TakeNormalPages(3 * kLargePage);
    if (own == nullptr) _exit(3);
    static_cast<char*>(own)[0] = 1;
    GiveNormalPages(own, 3 * kLargePage);
    UnmapBesideWait();
    _exit(Mapped(own, 3 * kLargePage) ? 4 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2) << "the child holds a block given back before the fork";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (std::size_t i = 0; i < given.size(); ++i)
    EXPECT_FALSE(StillHolds(given[i], 3 * kLargePage, static_cast<unsigned char>(i + 1))) << i;
}

}  // namespace
}  // namespace platform::fio
