// Maps of open files: the copy out of a map gives the file's bytes, sees
// writes made after the map, and reports the pages that a cut file no
// longer holds instead of dying; a bus error outside such a copy is left to
// the handler that was there before.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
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

  // A write, also one that makes the file longer, shows in the map; the
  // first page too, which the map took a copy of to be made.
  const unsigned char firstBytes[3] = {0x11, 0x22, 0x33};
  ASSERT_EQ(::pwrite(fd_, firstBytes, sizeof firstBytes, 0), 3);
  got.assign(4, 0);
  ASSERT_TRUE(CopyFromMap(got.data(), map, got.size()));
  EXPECT_EQ(got, (std::vector<unsigned char>{0x11, 0x22, 0x33, bytes_[3]}));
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

// A forked process finds the pages that this one has read already mapped,
// and sees the file's writes made after the fork.
TEST_F(FileMapTest, AForkedProcessInheritsThePagesReadAndSeesLaterWrites) {
  constexpr std::size_t kPages = 1024;
  std::vector<unsigned char> big(kPages * kPage);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i % 251);
  ASSERT_EQ(::pwrite(fd_, big.data(), big.size(), 0), static_cast<ssize_t>(big.size()));
  auto* map = static_cast<unsigned char*>(MapFile(fd_, big.size()));
  ASSERT_NE(map, nullptr);
  std::vector<unsigned char> got(big.size());
  ASSERT_TRUE(CopyFromMap(got.data(), map, got.size()));
  ASSERT_EQ(got, big);
  int toChild[2];
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Exit codes: 0 right, 2 the bytes differ, 3 most pages not mapped
    // at the start, 4 the write after the fork not seen, 5 no word from
    // the parent, 6 no page table to read.
    std::vector<unsigned char> seen(kPage);
    // The entries of the map's pages in this process's page table, before
    // any read: a shared map's are not inherited.
    std::vector<std::uint64_t> entries(kPages);
    const int pm = ::open("/proc/self/pagemap", O_RDONLY);
    const off_t at = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(map) / kPage * 8);
    if (pm < 0 || ::pread(pm, entries.data(), kPages * 8, at) != static_cast<ssize_t>(kPages * 8))
      std::_Exit(6);
    std::size_t present = 0;
    for (const std::uint64_t e : entries) present += (e >> 63) & 1;
    if (present < kPages / 2) std::_Exit(3);
    unsigned sum = 0, want = 0;
    for (std::size_t p = 0; p < kPages; ++p) sum += map[p * kPage + 1];
    for (std::size_t p = 0; p < kPages; ++p) want += big[p * kPage + 1];
    if (sum != want) std::_Exit(2);
    char go = 0;
    if (::read(toChild[0], &go, 1) != 1) std::_Exit(5);
    if (!CopyFromMap(seen.data(), map, 2) || seen[0] != 0x5A || seen[1] != big[1]) std::_Exit(4);
    std::_Exit(0);
  }
  const unsigned char changed = 0x5A;
  ASSERT_EQ(::pwrite(fd_, &changed, 1, 0), 1);
  ASSERT_EQ(::write(toChild[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::close(toChild[0]);
  ::close(toChild[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  UnmapFile(map, big.size());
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

}  // namespace
}  // namespace platform::fio
