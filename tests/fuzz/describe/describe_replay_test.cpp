// The description reader's fuzz target on its corpus and on damaged forms
// of the sample: no input crashes or hangs it, a refused description
// leaves nothing to write (the routine aborts otherwise), and the sound
// seeds are accepted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz/describe/describefuzz.h"

namespace describe_replay {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path Source() {
  const char* src = std::getenv("KV_SOURCE_DIR");
  return src != nullptr ? fs::path(src) : fs::path(".");
}

describefuzz::Outcome ReadText(const std::string& text) {
  return describefuzz::ReadOne(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(DescribeReplay, TheCorpusRunsAndItsSeedsAreTakenOrRefusedAsTheyShould) {
  const std::map<std::string, bool> expected = {
      {"sample.txt", true}, {"waves.txt", true}, {"mechanism.txt", false}, {"unreadable.txt", false}};
  int seen = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(Source() / "fuzz/describe/corpus")) {
    SCOPED_TRACE(e.path().filename().string());
    const describefuzz::Outcome o = ReadText(ReadAll(e.path()));
    const auto it = expected.find(e.path().filename().string());
    if (it == expected.end()) continue;
    ++seen;
    EXPECT_EQ(o.accepted, it->second);
  }
  EXPECT_EQ(seen, 4);
}

// Every prefix of the sample cut at a line's end, and every line of it
// with a byte changed into another that readers trip over.
TEST(DescribeReplay, DamagedSamplesAreReadOrRefused) {
  const std::string sample = ReadAll(Source() / "fuzz/describe/corpus/sample.txt");
  ASSERT_FALSE(sample.empty());
  for (std::size_t at = sample.find('\n'); at != std::string::npos; at = sample.find('\n', at + 1))
    ReadText(sample.substr(0, at + 1));
  for (const char bad : {'\0', '-', '9', 'E', '%', '\t'})
    for (std::size_t at = 0; at < sample.size(); at += 97) {
      std::string damaged = sample;
      damaged[at] = bad;
      ReadText(damaged);
    }
  // Numbers no frame has, and sizes past the tool's limits.
  for (const std::string& tail :
       {std::string("NODE 9 1E300 0 0\n"), std::string("NODE 9 inf 0 0\n"),
        std::string("ELEMENT 9 109 1 5 1 1 1\nHINGE 9 BOTH\n"), std::string("MEMBER 9 109 1 5 1 1 1 100000\n"),
        std::string("CASE 3 W Wave\nWAVE 3 1E-300 1E-300 0 AIRY\n"), std::string("COMBINE 2 1 1E308\n")})
    ReadText(sample + tail);
}

}  // namespace describe_replay
