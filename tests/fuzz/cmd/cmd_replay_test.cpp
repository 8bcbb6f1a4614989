// The command reader's fuzz target: each kept command file of its corpus
// runs the program to a sound end, with the status its commands earn, and
// a run that could not end soundly would be told apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/cmd/cmdfuzz.h"

namespace {

std::filesystem::path Corpus() {
  const char* src = std::getenv("KV_SOURCE_DIR");
  return (src != nullptr ? std::filesystem::path(src) : std::filesystem::path(".")) / "fuzz" / "cmd" / "corpus";
}

cmdfuzz::Outcome RunText(const std::string& text) {
  return cmdfuzz::RunCommandFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Every input of the corpus ends soundly; those whose outcome is known end
// with it: the rules of a command file carried out, each refusal with 2.
TEST(CommandReplay, EveryCorpusInputEndsSoundly) {
  const std::map<std::string, int> known = {
      {"rules.jnl", 0},  {"refused-dialog.jnl", 2}, {"refused-word.jnl", 2},
      {"views.jnl", 2},  {"self.jnl", 2},           {"nul-and-continuation.jnl", 2},
  };
  int runs = 0;
  for (const auto& e : std::filesystem::directory_iterator(Corpus())) {
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const cmdfuzz::Outcome o = RunText(text);
    ASSERT_TRUE(o.run);
    EXPECT_TRUE(cmdfuzz::Sound(o)) << "status " << o.status << ", signal " << o.signal << "\n" << o.output;
    if (const auto k = known.find(e.path().filename().string()); k != known.end()) {
      EXPECT_EQ(o.status, k->second) << o.output;
    }
    ++runs;
  }
  EXPECT_GE(runs, static_cast<int>(known.size()));
}

// Each run starts from the database as made: a section created by one
// input is not there for the next, and an input longer than the limit is
// not run.
TEST(CommandReplay, RunsDoNotSeeEachOther) {
  const cmdfuzz::Outcome made = RunText("CREATE SECTION P9 'pipe' PIPE 1.0 0.02\nPRINT SECTION GEOMETRY P9\nEXIT\n");
  EXPECT_EQ(made.status, 0) << made.output;
  const cmdfuzz::Outcome again = RunText("PRINT SECTION GEOMETRY P9\nEXIT\n");
  EXPECT_TRUE(cmdfuzz::Sound(again)) << again.output;
  EXPECT_EQ(again.status, 2) << again.output;
  const std::string huge(cmdfuzz::kMaxInput + 1, 'x');
  EXPECT_FALSE(RunText(huge).run);
}

}  // namespace
