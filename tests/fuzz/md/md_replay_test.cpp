// The MD-file fuzz target's per-input routine: the seed file set is read
// through into its extension and written to, every kept corpus input runs
// without a crash, a hang, an out-of-bounds access or a runaway file, and
// known damage is refused at the open.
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

#include "fuzz/md/mdfuzz.h"
#include "velkor/mdfile.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class MdReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_ = ::testing::TempDir() + "/md_fuzz_seed_" + std::to_string(::getpid()) + ".bin";
    ASSERT_EQ(mdfuzz::MakeSeed(seed_), 0);
    bytes_ = ReadAll(seed_);
    ASSERT_GT(bytes_.size(), 4u);
    std::memcpy(&mainSize_, bytes_.data(), 4);
  }
  void TearDown() override { std::filesystem::remove(seed_); }

  static mdfuzz::Outcome Run(const std::vector<std::uint8_t>& b) {
    return mdfuzz::RunFileSet(b.data(), b.size());
  }
  // Single position p of the main file within the input.
  void Put64(std::vector<std::uint8_t>& b, std::size_t p, std::int64_t v) const {
    std::memcpy(b.data() + 4 + 4 * (p - 1), &v, 8);
  }

  std::string seed_;
  std::vector<std::uint8_t> bytes_;
  std::uint32_t mainSize_ = 0;
};

TEST_F(MdReplayTest, SeedIsReadIntoItsExtensionAndWritten) {
  // Blocks of 128 words: the main file and its extension, a few KiB each.
  EXPECT_EQ(mainSize_ % (8 * mdfuzz::kMdFuzzNwr), 0u);
  EXPECT_GT(bytes_.size(), 4 + mainSize_);
  EXPECT_LE(bytes_.size(), 16384u);
  const mdfuzz::Outcome o = Run(bytes_);
  EXPECT_TRUE(o.opened);
  // 300 singles and 200 doubles of the main file and the extension's 300
  // singles lie beyond the control blocks; the reads stop at the first
  // piece past the written data.
  EXPECT_GT(o.values, 1000);
  // The singles go on into the extension; the doubles' area lies past the
  // main file's limit of its written blocks and is refused.
  EXPECT_EQ(o.written, 100);
  EXPECT_LT(o.status, 0);
  EXPECT_EQ(Run(bytes_).values, o.values);
}

TEST_F(MdReplayTest, DamagedAccountIsRefusedAtTheOpen) {
  // The save position of the account (account word 2 at single position
  // 42) inside the data, past the file, and past 2^32.
  for (const std::int64_t isav : {std::int64_t{3000}, std::int64_t{200000},
                                  std::int64_t{4'300'000'000}}) {
    std::vector<std::uint8_t> b = bytes_;
    Put64(b, 42, isav);
    const mdfuzz::Outcome o = Run(b);
    EXPECT_FALSE(o.opened) << isav;
    EXPECT_EQ(o.status, velkor::kMdDamaged) << isav;
  }
  // Cut inside the data: shorter than the written length.
  std::vector<std::uint8_t> cut(bytes_.begin(), bytes_.begin() + 4 + 8 * mdfuzz::kMdFuzzNwr);
  const std::uint32_t n = static_cast<std::uint32_t>(cut.size() - 4);
  std::memcpy(cut.data(), &n, 4);
  const mdfuzz::Outcome o = Run(cut);
  EXPECT_FALSE(o.opened);
  EXPECT_EQ(o.status, velkor::kMdDamaged);
}

TEST_F(MdReplayTest, EveryCorpusInputIsSurvived) {
  const char* src = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  const std::filesystem::path dir = std::filesystem::path(src) / "fuzz" / "md" / "corpus";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(e.path().filename().string());
    const std::vector<std::uint8_t> b = ReadAll(e.path());
    const mdfuzz::Outcome o = Run(b);
    EXPECT_GE(o.values, 0);
    ++files;
  }
  EXPECT_GT(files, 0);
}

// Inputs too short to hold a length or a file.
TEST_F(MdReplayTest, ShortInputsAreRefused) {
  for (std::size_t size : {0u, 1u, 4u, 12u}) {
    const std::vector<std::uint8_t> b(bytes_.begin(), bytes_.begin() + size);
    const mdfuzz::Outcome o = Run(b);
    EXPECT_FALSE(o.opened) << size;
    EXPECT_LT(o.status, 0) << size;
  }
}

}  // namespace
