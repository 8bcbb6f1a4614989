// The fuzz target's per-input routine: the seed database is read from end
// to end, every kept corpus file is read without a crash, a hang or an
// out-of-bounds access, and damage of known kinds is reported and survived.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/dsfuzz.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// What a walk prints (messages, dumps) is not the point here.
template <class F>
auto Quietly(F&& f) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  auto r = f();
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  return r;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_ = ::testing::TempDir() + "/fuzz_seed_" + std::to_string(::getpid()) + ".MOD";
    ASSERT_EQ(Quietly([&] { return dsfuzz::MakeSeed(seed_); }), 0);
    bytes_ = ReadAll(seed_);
    ASSERT_EQ(bytes_.size() % 16384, 0u);
  }
  void TearDown() override { std::filesystem::remove(seed_); }

  std::int64_t Read(const std::vector<std::uint8_t>& b) {
    return Quietly([&] { return dsfuzz::ReadDatabase(b.data(), b.size()); });
  }
  dsfuzz::Outcome Walk(const std::vector<std::uint8_t>& b) {
    return Quietly([&] { return dsfuzz::WalkDatabase(b.data(), b.size()); });
  }
  // The library told of the file: a routine failed, or it took its fatal
  // way out, which must end with a non-zero exit status.
  static bool Reported(const dsfuzz::Outcome& o) {
    if (o.ended) {
      EXPECT_NE(o.exitStatus, 0);
    }
    return o.status != 0 || o.ended;
  }
  void PutWord(std::vector<std::uint8_t>& b, std::size_t word, std::int32_t v) {
    std::memcpy(b.data() + 4 * (word - 1), &v, 4);
  }

  std::string seed_;
  std::vector<std::uint8_t> bytes_;
};

TEST_F(ReplayTest, SeedIsReadThroughAndTheSameEachTime) {
  const std::int64_t n = Read(bytes_);
  EXPECT_GT(n, 200);
  EXPECT_EQ(Read(bytes_), n);
}

TEST_F(ReplayTest, EveryCorpusFileIsSurvived) {
  const char* src = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  const std::filesystem::path dir = std::filesystem::path(src) / "fuzz" / "corpus";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    SCOPED_TRACE(e.path().string());
    Read(ReadAll(e.path()));
    ++files;
  }
  EXPECT_GT(files, 0);
}

// An empty file, a part of a header, the header alone and a file short of
// its last byte: each is reported, and the seed reads as before afterwards.
TEST_F(ReplayTest, TruncatedAndEmptyFilesAreSurvived) {
  const dsfuzz::Outcome whole = Walk(bytes_);
  ASSERT_FALSE(Reported(whole));
  for (std::size_t size : {std::size_t{0}, std::size_t{7}, std::size_t{16384}, bytes_.size() - 1}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> b(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_TRUE(Reported(Walk(b)));
  }
  EXPECT_EQ(Walk(bytes_).values, whole.values);
}

// Words of the data page overwritten in turn with values that break counts,
// links and addresses: each damaged file is read to its end or reported,
// some of each value are reported, and the seed reads as before afterwards.
TEST_F(ReplayTest, DamagedDataWordsAreSurvived) {
  const dsfuzz::Outcome whole = Walk(bytes_);
  ASSERT_FALSE(Reported(whole));
  const std::size_t pages = bytes_.size() / 16384;
  const std::size_t first = (pages - 1) * 4096 + 1;
  for (std::int32_t v : {-1, 0x7fffffff, 1000}) {
    int reported = 0;
    for (std::size_t w = first; w < first + 1200; w += 37) {
      SCOPED_TRACE(::testing::Message() << "word " << w << " = " << v);
      std::vector<std::uint8_t> b = bytes_;
      PutWord(b, w, v);
      const dsfuzz::Outcome o = Walk(b);
      if (Reported(o)) {
        ++reported;
      } else {
        EXPECT_GT(o.values, 0);
      }
    }
    EXPECT_GT(reported, 0) << v;
  }
  EXPECT_EQ(Walk(bytes_).values, whole.values);
}

}  // namespace
