// Reads of a file that the byte-stream layer has mapped give what a plain
// positioned read of the file gives: the words, the count moved, the
// layer's own later writes, and the short count of a file that someone
// else has cut, wherever the cut lies.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/temp_dir.h"
#include "velkor/cio.h"

namespace velkor {
namespace {

constexpr std::int64_t kWords = 8192;  // 64 KiB: 16 pages

struct Plain {
  std::int64_t moved = 0;
  std::vector<std::int64_t> words;
};

class CioMapTest : public ::testing::Test {
 public:
  // A file of kWords words, word i holding 1000 + i, fresh for each case.
  void SetUp() override {
    name_ = dir_.File("c.dat");
    std::filesystem::remove(name_);
    std::int64_t err = 0;
    std::int64_t len = 0;
    CioOpen(3, err, fd_, len, name_);
    ASSERT_GT(fd_, 0);
    std::vector<std::int64_t> w(kWords);
    for (std::int64_t i = 0; i < kWords; ++i) w[static_cast<std::size_t>(i)] = 1000 + i;
    std::int64_t moved = 0;
    CioWrite(fd_, 0, w, err, moved);
    ASSERT_EQ(moved, kWords);
  }
  void TearDown() override { CioResetForTest(); }

  CioDescriptor& Desc() { return cioFiles.open.at(static_cast<int>(fd_)); }

  // Enough reads for the layer to map the file.
  void Map() {
    std::vector<std::int64_t> one(1);
    std::int64_t err = 0;
    std::int64_t moved = 0;
    for (int i = 0; i < 20; ++i) CioRead(fd_, i, one, err, moved);
    ASSERT_TRUE(Desc().mapped.Mapped());
  }

  // What a plain read of the file on a descriptor of its own gives.
  Plain ReadPlain(std::int64_t pos, std::int64_t n) const {
    Plain p;
    p.words.assign(static_cast<std::size_t>(n), -7);
    const int fd = ::open(name_.c_str(), O_RDONLY);
    const ssize_t r = ::pread(fd, p.words.data(), static_cast<std::size_t>(n) * 8, pos * 8);
    ::close(fd);
    p.moved = r < 0 ? -1 : r / 8;
    return p;
  }

  kvtest::TempDir dir_;
  std::string name_;
  std::int64_t fd_ = 0;
};

TEST_F(CioMapTest, MappedReadsGiveWhatAPlainReadGives) {
  struct Case {
    const char* what;
    std::function<void(CioMapTest&)> change;  // done to the file before the read
    std::int64_t pos;
    std::int64_t n;
  };
  const auto cut = [](std::int64_t bytes) {
    return [bytes](CioMapTest& t) { ASSERT_EQ(::truncate(t.name_.c_str(), bytes), 0); };
  };
  const auto write = [](std::int64_t pos, std::int64_t n, std::int64_t value) {
    return [=](CioMapTest& t) {
      std::vector<std::int64_t> w(static_cast<std::size_t>(n), value);
      std::int64_t err = 0;
      std::int64_t moved = 0;
      CioWrite(t.fd_, pos, w, err, moved);
      ASSERT_EQ(moved, n);
    };
  };
  const auto nothing = [](CioMapTest&) {};
  const Case cases[] = {
      {"whole file", nothing, 0, kWords},
      {"one block inside", nothing, 1024, 1024},
      {"past the end", nothing, kWords - 10, 100},
      {"wholly past the end", nothing, kWords + 5, 10},
      {"own write inside", write(2000, 1024, -3), 1500, 2048},
      {"own write past the map", write(kWords * 40, 1024, 9), kWords * 40 - 512, 1536},
      {"last word zero on file", write(3000, 24, 0), 2000, 1024},
      {"last word of the file zero", write(kWords - 8, 8, 0), kWords - 1024, 1024},
      {"cut at a page end", cut(10 * 4096), 4096, 2048},
      {"cut inside the last page", cut(9 * 4096 + 800), 8 * 512, 1024},
      {"cut inside a word", cut(9 * 4096 + 803), 8 * 512, 1024},
      // The cut leaves part of the last word read: its low bytes are not
      // zero, its high bytes are.
      {"cut inside the last word read", cut((8 * 512 + 1024) * 8 - 5), 8 * 512, 1024},
      {"cut one byte short of the end", cut((8 * 512 + 1024) * 8 - 1), 8 * 512, 1024},
      {"cut to nothing", cut(0), 0, 1024},
      {"cut and made longer by another", cut(3 * kWords * 8), kWords, 2048},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Map()) << c.what;
    ASSERT_NO_FATAL_FAILURE(c.change(*this)) << c.what;
    const Plain want = ReadPlain(c.pos, c.n);
    std::vector<std::int64_t> got(static_cast<std::size_t>(c.n), -7);
    std::int64_t err = 0;
    std::int64_t moved = 0;
    CioRead(fd_, c.pos, got, err, moved);
    EXPECT_EQ(moved, want.moved) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    // Past the words moved the array may hold what the read brought.
    got.resize(static_cast<std::size_t>(std::max<std::int64_t>(moved, 0)));
    std::vector<std::int64_t> words = want.words;
    words.resize(got.size());
    EXPECT_EQ(got, words) << c.what;
    // The same read again gives the same.
    std::vector<std::int64_t> again(static_cast<std::size_t>(c.n), -7);
    CioRead(fd_, c.pos, again, err, moved);
    EXPECT_EQ(moved, want.moved) << c.what;
    TearDown();
  }
}

TEST_F(CioMapTest, SwappedFileAndClosedDescriptorReadAsBefore) {
  Map();
  std::int64_t err = 0;
  std::int64_t moved = 0;
  CioSetSwap(fd_, 1);
  std::vector<std::int64_t> got(4);
  CioRead(fd_, 100, got, err, moved);
  ASSERT_EQ(moved, 4);
  const auto swapped = [](std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(__builtin_bswap32(static_cast<std::uint32_t>(u >> 32))) << 32) |
        __builtin_bswap32(static_cast<std::uint32_t>(u)));
  };
  EXPECT_EQ(got, (std::vector<std::int64_t>{swapped(1100), swapped(1101), swapped(1102), swapped(1103)}));
  // Closed, the descriptor takes no more reads; a new one starts unmapped.
  std::int64_t result = 0;
  CioClose(fd_, err, result);
  EXPECT_EQ(result, 0);
  CioRead(fd_, 0, got, err, moved);
  EXPECT_EQ(moved, -1);
  std::int64_t len = 0;
  CioOpen(2, err, fd_, len, name_);
  ASSERT_GT(fd_, 0);
  EXPECT_FALSE(Desc().mapped.Mapped());
  CioRead(fd_, 100, got, err, moved);
  EXPECT_EQ(got[0], 1100);
}

// The map follows a file that the layer makes longer, and is given back
// with the close: nothing of the file stays mapped.
TEST_F(CioMapTest, TheMapGrowsWithTheFileAndGoesWithTheClose) {
  Map();
  const std::size_t first = Desc().mapped.MapBytes();
  const std::int64_t far = static_cast<std::int64_t>(first / 8) * 4;
  std::vector<std::int64_t> w(1024, 77);
  std::int64_t err = 0;
  std::int64_t moved = 0;
  CioWrite(fd_, far, w, err, moved);
  ASSERT_EQ(moved, 1024);
  std::vector<std::int64_t> got(1024, 0);
  CioRead(fd_, far, got, err, moved);
  EXPECT_EQ(moved, 1024);
  EXPECT_EQ(got, w);
  EXPECT_GE(Desc().mapped.MapBytes(), static_cast<std::size_t>(far + 1024) * 8);
  const auto mapped = [&] {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
      if (line.find(name_) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mapped());
  std::int64_t result = 0;
  CioClose(fd_, err, result);
  EXPECT_FALSE(mapped());
}

}  // namespace
}  // namespace velkor
