// Maps of open files: the copy out of a map gives the file's bytes, sees
// writes made after the map, and reports the pages that a cut file no
// longer holds instead of dying; a bus error outside such a copy is left to
// the handler that was there before.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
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

}  // namespace
}  // namespace platform::fio
