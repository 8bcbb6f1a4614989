// Maps of open files: the copy out of a map gives the file's bytes, sees
// writes made after the map, and reports the pages that a cut file no
// longer holds instead of dying; a bus error outside such a copy is left to
// the handler that was there before.  A map's page-table entries given
// back beside the caller leave its bytes as they were.  A copy of a file
// made from its first map serves the reads while in use, only where whole
// and the file unchanged, and a process forked while it is made forgets
// it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fio/filemap.h"
#include "tests/platform/temp_dir.h"

namespace platform::fio {
namespace {

constexpr std::size_t kPage = 4096;

class FileMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fd_ = ::open(dir_.File("m.dat").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd_, 0);
    bytes_.resize(4 * kPage);
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<unsigned char>(i * 7 + 3);
    ASSERT_EQ(::pwrite(fd_, bytes_.data(), bytes_.size(), 0), static_cast<ssize_t>(bytes_.size()));
  }
  void TearDown() override { ::close(fd_); }

  kvtest::TempDir dir_;
  int fd_ = -1;
  std::vector<unsigned char> bytes_;
};

TEST_F(FileMapTest, CopiesGiveTheFileAndItsLaterWrites) {
  // Twice as long as the file: the second half is not backed yet.
  auto* map = static_cast<unsigned char*>(MapFile(fd_, 8 * kPage));
  ASSERT_NE(map, nullptr);
  std::vector<unsigned char> got(kPage + 10);
  ASSERT_TRUE(CopyFromMap(got.data(), map + kPage - 5, got.size()));
  EXPECT_EQ(std::memcmp(got.data(), bytes_.data() + kPage - 5, got.size()), 0);

  // A write, also one that makes the file longer, shows in the map.
  const std::vector<unsigned char> more(2 * kPage, 0xA5);
  ASSERT_EQ(::pwrite(fd_, more.data(), more.size(), 3 * kPage), static_cast<ssize_t>(more.size()));
  got.assign(2 * kPage, 0);
  ASSERT_TRUE(CopyFromMap(got.data(), map + 3 * kPage, got.size()));
  EXPECT_EQ(got, more);

  // Grown past its length, the map still gives the same bytes.
  auto* grown = static_cast<unsigned char*>(GrowMap(map, 8 * kPage, 64 * kPage));
  ASSERT_NE(grown, nullptr);
  got.assign(16, 0);
  ASSERT_TRUE(CopyFromMap(got.data(), grown + 20, got.size()));
  EXPECT_EQ(std::memcmp(got.data(), bytes_.data() + 20, 16), 0);
  UnmapFile(grown, 64 * kPage);
  UnmapFile(nullptr, 10);  // nothing to give back
}

TEST_F(FileMapTest, PagesPastTheEndOfACutFileAreReportedNotFatal) {
  auto* map = static_cast<unsigned char*>(MapFile(fd_, 4 * kPage));
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(::ftruncate(fd_, kPage + 100), 0);
  std::vector<unsigned char> got(2 * kPage);
  // Wholly past the end, and running from the last page into the next.
  EXPECT_FALSE(CopyFromMap(got.data(), map + 2 * kPage, kPage));
  EXPECT_FALSE(CopyFromMap(got.data(), map + kPage, kPage + 8));
  // The last page past the end reads as zeros.
  ASSERT_TRUE(CopyFromMap(got.data(), map + kPage, kPage));
  EXPECT_EQ(std::memcmp(got.data(), bytes_.data() + kPage, 100), 0);
  EXPECT_EQ(got[100], 0);
  EXPECT_EQ(got[kPage - 1], 0);
  // The guard is undone after each copy: later copies work as before.
  ASSERT_TRUE(CopyFromMap(got.data(), map, 64));
  EXPECT_EQ(std::memcmp(got.data(), bytes_.data(), 64), 0);
  UnmapFile(map, 4 * kPage);
}

TEST_F(FileMapTest, ABusErrorOutsideACopyGoesToTheHandlerBefore) {
  EXPECT_EXIT(
      {
        auto* map = static_cast<volatile unsigned char*>(MapFile(fd_, 4 * kPage));
        if (map == nullptr || ::ftruncate(fd_, 0) != 0) std::_Exit(2);
        std::vector<unsigned char> got(8);
        // A guarded copy first, so that the guard is set.
        if (CopyFromMap(got.data(), const_cast<unsigned char*>(map), 8)) std::_Exit(3);
        std::_Exit(map[kPage] == 0 ? 4 : 5);  // unguarded: the default action ends the run
      },
      [](int status) {
        // The default action, or a sanitizer's handler that reports the
        // fault and exits with 1.
        return (WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) ||
               (WIFEXITED(status) && WEXITSTATUS(status) == 1);
      },
      "");
  EXPECT_EQ(MapFile(fd_, 0), nullptr);
}

// A bus error sent by someone, not raised by a fault, does what it did
// before the guard was set, and leaves the guard in place.
TEST_F(FileMapTest, ABusErrorSentOutsideACopyActsAsBefore) {
  // A fresh run for each case: the guard is set once, over the action that
  // is there at the first map.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto before = [](void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, nullptr);
  };
  EXPECT_EXIT(
      {
        before(SIG_DFL);
        if (MapFile(fd_, 4 * kPage) == nullptr) std::_Exit(2);
        ::raise(SIGBUS);
        std::_Exit(3);
      },
      ::testing::KilledBySignal(SIGBUS), "");
  EXPECT_EXIT(
      {
        before(SIG_IGN);
        auto* map = static_cast<unsigned char*>(MapFile(fd_, 4 * kPage));
        if (map == nullptr) std::_Exit(2);
        ::raise(SIGBUS);  // ignored
        if (::ftruncate(fd_, 0) != 0) std::_Exit(3);
        std::vector<unsigned char> got(8);
        std::_Exit(CopyFromMap(got.data(), map + kPage, 8) ? 4 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The kB of the process's page-table entries of its maps of PATH (the Rss
// of those mappings), or -1 when the system does not list one.
long MappedKb(const std::string& path) {
  std::ifstream in("/proc/self/smaps");
  std::string line;
  long kb = -1;
  bool mine = false;
  while (std::getline(in, line)) {
    // A mapping's head line: its range first, the file's path last.
    const std::size_t dash = line.find('-');
    if (dash != std::string::npos && dash > 0 && line.find(' ') > dash &&
        line.find_first_not_of("0123456789abcdef") == dash) {
      mine = line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0;
      continue;
    }
    if (mine && line.rfind("Rss:", 0) == 0) kb = std::max(kb, 0L) + std::stol(line.substr(4));
  }
  return kb;
}

// A look ahead through the map as it stands: bytes the map and the file's
// known length hold, nothing before the file is mapped, past the length
// known, or on a page the file no longer holds; a prefetch anywhere never
// faults.
TEST_F(FileMapTest, APeekGivesOnlyWhatTheMapHoldsAndNeverFaults) {
  MappedReads reads;
  std::vector<unsigned char> got(16);
  EXPECT_FALSE(reads.Peek(got.data(), 0, 8));  // not mapped yet
  reads.Prefetch(0, 8);
  for (int k = 0; k < 20; ++k) (void)reads.Copy(fd_, got.data(), 0, 8);
  ASSERT_TRUE(reads.Mapped());
  ASSERT_TRUE(reads.Peek(got.data(), kPage + 3, 16));
  EXPECT_EQ(std::memcmp(got.data(), bytes_.data() + kPage + 3, 16), 0);
  const auto end = static_cast<std::int64_t>(bytes_.size());
  EXPECT_TRUE(reads.Peek(got.data(), end - 8, 8));
  EXPECT_FALSE(reads.Peek(got.data(), end - 4, 8));  // past the length known
  EXPECT_FALSE(reads.Peek(got.data(), -1, 8));
  EXPECT_FALSE(reads.Peek(got.data(), 0, 0));
  // Cut under the map: the pages it no longer holds give nothing, and a
  // prefetch of them is a hint the system drops.
  ASSERT_EQ(::ftruncate(fd_, kPage + 100), 0);
  EXPECT_FALSE(reads.Peek(got.data(), 3 * kPage, 8));
  for (std::int64_t at = 0; at < end; at += 512) reads.Prefetch(at, 512);
  ASSERT_TRUE(reads.Peek(got.data(), 8, 8));
  EXPECT_EQ(std::memcmp(got.data(), bytes_.data() + 8, 8), 0);
}

TEST_F(FileMapTest, EntriesGivenBackBesideLeaveTheBytesAndComeBackOnUse) {
  // As the system names the file in its list of maps.
  const std::string path = std::filesystem::canonical(dir_.File("m.dat")).string();
  bytes_.resize(64 * kPage);
  for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<unsigned char>(i * 13 + 1);
  ASSERT_EQ(::pwrite(fd_, bytes_.data(), bytes_.size(), 0), static_cast<ssize_t>(bytes_.size()));
  MappedReads reads;
  std::vector<unsigned char> got(kPage);
  const auto readAll = [&] {
    for (std::size_t p = 0; p < 64; ++p) {
      ASSERT_TRUE(reads.Copy(fd_, got.data(), static_cast<std::int64_t>(p * kPage), kPage)) << p;
      ASSERT_EQ(std::memcmp(got.data(), bytes_.data() + p * kPage, kPage), 0) << p;
    }
  };
  // The first reads of a file are plain; then it is mapped.
  for (int k = 0; k < 20; ++k) (void)reads.Copy(fd_, got.data(), 0, kPage);
  ASSERT_TRUE(reads.Mapped());
  readAll();
  EXPECT_GE(MappedKb(path), 64 * 4);

  const MappedReads unmapped;
  const MappedReads* maps[] = {&reads, &unmapped, nullptr};
  ReleaseEntriesBeside(maps);
  JoinEntryReleases();
  EXPECT_EQ(MappedKb(path), 0);
  readAll();
  EXPECT_GE(MappedKb(path), 64 * 4);

  // A read past the map grows it, after the release at work has ended; the
  // bytes there are the file's.
  const std::size_t before = reads.MapBytes();
  const std::vector<unsigned char> more(before, 0x5A);
  ASSERT_EQ(::pwrite(fd_, more.data(), more.size(), static_cast<off_t>(bytes_.size())),
            static_cast<ssize_t>(more.size()));
  ReleaseEntriesBeside(maps);
  ASSERT_TRUE(reads.Copy(fd_, got.data(), static_cast<std::int64_t>(before), kPage));
  EXPECT_GT(reads.MapBytes(), before);
  EXPECT_EQ(std::vector<unsigned char>(got.begin(), got.end()), std::vector<unsigned char>(kPage, 0x5A));
  readAll();

  // A map given back while its entries are: the release ends first.
  ReleaseEntriesBeside(maps);
  reads.Reset();
  EXPECT_FALSE(reads.Mapped());
  EXPECT_EQ(MappedKb(path), -1);
  JoinEntryReleases();
}

// The reads of READS over the BYTES of file FD, a page at a time, give
// EXPECTED.
void ExpectReads(MappedReads& reads, int fd, const std::vector<unsigned char>& expected) {
  std::vector<unsigned char> got(kPage);
  for (std::size_t p = 0; p * kPage < expected.size(); ++p) {
    ASSERT_TRUE(reads.Copy(fd, got.data(), static_cast<std::int64_t>(p * kPage), kPage)) << p;
    ASSERT_EQ(std::memcmp(got.data(), expected.data() + p * kPage, kPage), 0) << p;
  }
}

// READS of FD mapped, with a copy asked for where COPY.
void MappedWithCopy(MappedReads& reads, int fd, bool copy = true) {
  reads.CopyWhenMapped(copy);
  std::vector<unsigned char> got(kPage);
  for (int k = 0; k < 20; ++k) (void)reads.Copy(fd, got.data(), 0, kPage);
  ASSERT_TRUE(reads.Mapped());
}

// Waits (at most 20 s) for the copy of READS to become whole.
bool WaitWhole(const MappedReads& reads) {
  for (int k = 0; k < 20000 && !reads.CopyWhole(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return reads.CopyWhole();
}

TEST_F(FileMapTest, ACopyServesTheReadsWhileInUseAndOnlyOfTheFileAsItBegan) {
  bytes_.resize(300 * kPage);
  for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<unsigned char>(i * 11 + 5);
  ASSERT_EQ(::pwrite(fd_, bytes_.data(), bytes_.size(), 0), static_cast<ssize_t>(bytes_.size()));
  MappedReads plain;
  MappedWithCopy(plain, fd_, false);
  ExpectReads(plain, fd_, bytes_);
  EXPECT_FALSE(plain.UseCopy(fd_));  // none asked for
  EXPECT_FALSE(plain.CopyInUse());

  MappedReads reads;
  MappedWithCopy(reads, fd_);
  ASSERT_TRUE(WaitWhole(reads));
  EXPECT_FALSE(reads.CopyInUse());
  ASSERT_TRUE(reads.UseCopy(fd_));
  EXPECT_TRUE(reads.CopyInUse());
  ExpectReads(reads, fd_, bytes_);
  std::vector<unsigned char> got(16);
  ASSERT_TRUE(reads.Peek(got.data(), 5 * kPage + 3, got.size()));
  EXPECT_EQ(std::memcmp(got.data(), bytes_.data() + 5 * kPage + 3, got.size()), 0);

  // Changed by someone else (and longer): the copy in use still gives the
  // bytes as it took them; left, the reads give the file again, and the
  // copy is not used again.
  const std::vector<unsigned char> more(2 * kPage, 0x3C);
  ASSERT_EQ(::pwrite(fd_, more.data(), more.size(), static_cast<off_t>(299 * kPage)),
            static_cast<ssize_t>(more.size()));
  ExpectReads(reads, fd_, bytes_);
  reads.CopyLeft();
  EXPECT_FALSE(reads.CopyInUse());
  std::vector<unsigned char> now = bytes_;
  now.resize(301 * kPage);
  std::copy(more.begin(), more.end(), now.begin() + static_cast<std::ptrdiff_t>(299 * kPage));
  ExpectReads(reads, fd_, now);
  EXPECT_FALSE(reads.UseCopy(fd_));
  EXPECT_FALSE(reads.CopyWhole());  // dropped
  ExpectReads(reads, fd_, now);

  // A write through the reads' own descriptor drops a copy in use.
  MappedReads written;
  MappedWithCopy(written, fd_);
  ASSERT_TRUE(WaitWhole(written));
  ASSERT_TRUE(written.UseCopy(fd_));
  written.Wrote(static_cast<std::int64_t>(now.size()));
  EXPECT_FALSE(written.CopyInUse());
  EXPECT_FALSE(written.CopyWhole());
  reads.Reset();
  EXPECT_FALSE(reads.Mapped());
}

TEST_F(FileMapTest, AForkedProcessReadsTheCopyInUseAndForgetsOneBeingMade) {
  bytes_.resize(600 * kPage);
  for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<unsigned char>(i * 3 + 1);
  ASSERT_EQ(::pwrite(fd_, bytes_.data(), bytes_.size(), 0), static_cast<ssize_t>(bytes_.size()));
  // STEP in a forked process: its exit status, 0 when all went as meant.
  const auto forked = [](const std::function<int()>& step) {
    const pid_t pid = ::fork();
    if (pid == 0) _exit(step());
    int status = -1;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  };
  // Whether READS of FD give the file's bytes, without a gtest assertion.
  const auto same = [this](MappedReads& reads) {
    std::vector<unsigned char> got(kPage);
    for (std::size_t p = 0; p * kPage < bytes_.size(); ++p)
      if (!reads.Copy(fd_, got.data(), static_cast<std::int64_t>(p * kPage), kPage) ||
          std::memcmp(got.data(), bytes_.data() + p * kPage, kPage) != 0)
        return false;
    return true;
  };

  // Being made at the fork: the forked process forgets it, reads the map,
  // and gives the map back without waiting for a thread it does not have.
  FileCopiesHeldForTest(true);
  MappedReads reads;
  MappedWithCopy(reads, fd_);
  EXPECT_FALSE(reads.UseCopy(fd_));
  EXPECT_EQ(forked([&] {
              reads.CopyForgotten();
              if (reads.CopyInUse() || reads.CopyWhole() || !same(reads)) return 1;
              reads.Reset();
              return 0;
            }),
            0);
  FileCopiesHeldForTest(false);
  ASSERT_TRUE(WaitWhole(reads));

  // In use at the fork: the forked process reads it, also once the file
  // has changed.
  ASSERT_TRUE(reads.UseCopy(fd_));
  EXPECT_EQ(forked([&] {
              reads.CopyForgotten();
              if (!reads.CopyInUse()) return 1;
              const std::vector<unsigned char> other(kPage, 0x77);
              if (::pwrite(fd_, other.data(), other.size(), 0) != static_cast<ssize_t>(other.size())) return 2;
              return same(reads) ? 0 : 3;
            }),
            0);
  EXPECT_TRUE(reads.CopyInUse());
}

}  // namespace
}  // namespace platform::fio
