// The results-file fuzz target's per-input routine: the seed jacket is
// read through completely, every kept corpus input runs without a crash, a
// hang or an out-of-bounds access, and known damage is refused.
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

#include "fuzz/results/rsltfuzz.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path Source() {
  const char* src = std::getenv("KV_SOURCE_DIR");
  return src != nullptr ? std::filesystem::path(src) : std::filesystem::path(".");
}

class ResultsReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_ = ::testing::TempDir() + "/rslt_fuzz_seed_" + std::to_string(::getpid()) + ".qin";
    std::string error;
    ASSERT_EQ(rsltfuzz::MakeSeed((Source() / "examples" / "jacket.txt").string(), seed_, error), 0) << error;
    bytes_ = ReadAll(seed_);
    ASSERT_GT(bytes_.size(), 8192u);
  }
  void TearDown() override { std::filesystem::remove(seed_); }

  static rsltfuzz::Outcome Run(const std::vector<std::uint8_t>& b) {
    return rsltfuzz::ReadResults(b.data(), b.size());
  }

  std::string seed_;
  std::vector<std::uint8_t> bytes_;
};

TEST_F(ResultsReplayTest, SeedIsReadThroughCompletely) {
  EXPECT_LE(bytes_.size(), rsltfuzz::kMaxInput);
  const rsltfuzz::Outcome o = Run(bytes_);
  EXPECT_TRUE(o.opened);
  EXPECT_TRUE(o.selected);
  EXPECT_EQ(o.status, 0);
  // IDENT, GNODE, GCOORD, GELMNT1, GELREF1, GUNIVEC, BNBCD, MISOSEL,
  // GBEAMG, GPIPE, RDRESREF, RDFORCES, RDIELCOR, RDPOINTS, RVFORCES, the
  // nodes' displacements and the supports' reactions of the two static
  // cases (RDNODRES, RVNODDIS, RDNODREA, RVNODREA) and the texts TDRESREF,
  // TDLOAD, TDSECT, TDMATER.
  EXPECT_EQ(o.groups, 23);
  // 98 records (8 nodes' displacements and 4 supports' reactions in each
  // case among them) and 7 text records, each walked and read by
  // reference.
  EXPECT_EQ(o.records, 2 * (98 + 7));
  EXPECT_EQ(o.texts, 7);
  EXPECT_LT(o.calls, rsltfuzz::kBudget);
  EXPECT_EQ(Run(bytes_).records, o.records);
}

TEST_F(ResultsReplayTest, EveryCorpusInputIsSurvived) {
  const std::filesystem::path dir = Source() / "fuzz" / "results" / "corpus";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(e.path().filename().string());
    const rsltfuzz::Outcome o = Run(ReadAll(e.path()));
    EXPECT_LE(o.calls, rsltfuzz::kBudget);
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST_F(ResultsReplayTest, ShortEmptyAndOversizedInputsAreNotRead) {
  for (std::size_t size : {std::size_t{0}, std::size_t{4}, std::size_t{8191}, std::size_t{8192}}) {
    const std::vector<std::uint8_t> b(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(Run(b).opened) << size;
  }
  std::vector<std::uint8_t> big = bytes_;
  big.resize(rsltfuzz::kMaxInput + 1, 0);
  const rsltfuzz::Outcome o = Run(big);
  EXPECT_FALSE(o.opened);
  EXPECT_EQ(o.calls, 0);
}

}  // namespace
