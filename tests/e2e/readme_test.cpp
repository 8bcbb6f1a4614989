// The README's excerpts are what the sample session prints: the session of
// ./run.sh (the jacket written with run.sh's own generator options, the
// bundled command file) is run, and every line of each fenced block of the
// README, but for the "..." that stands for lines left out, is found in
// that order in the session's screen output, print file or wind print file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace readme {

namespace fs = std::filesystem;

// The lines of each fenced block of TEXT (between lines of three
// backquotes), trailing blanks cut, without the "..." lines.
std::vector<std::vector<std::string>> FencedBlocks(const std::string& text) {
  std::vector<std::vector<std::string>> blocks;
  std::istringstream in(text);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      inside = !inside;
      if (inside) blocks.emplace_back();
      continue;
    }
    if (!inside) continue;
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty() || line == "..." || line == " ...") continue;
    blocks.back().push_back(line);
  }
  return blocks;
}

class Readme : public e2e::ProgramTest {};

TEST(ReadmeBlocks, AreReadWithoutTheirLeftOutLines) {
  const auto blocks = FencedBlocks("text\n```\nA\n...\n  B  \n```\nnot\n```\nC\n```\n");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0], (std::vector<std::string>{"A", "  B"}));
  EXPECT_EQ(blocks[1], (std::vector<std::string>{"C"}));
}

TEST_F(Readme, ItsExcerptsAreWhatTheSampleSessionPrints) {
  std::string options;
  ASSERT_TRUE(e2e::RunShJacketOptions(source_, options)) << "no make_jacket line in run.sh";
  ASSERT_EQ(e2e::ExitCode(GenerateJacket(options + " '" + fs::absolute(source_ / "examples/jacket.txt").string() + "'")),
            0);
  const e2e::Outcome r = RunCommandFile(
      {.name = "EXAMPLE", .file = fs::absolute(source_ / "examples/session.jnl").string(), .print = "JACKET.LIS"});
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string printed = r.out + "\n" + r.print + "\n" + e2e::Read(dir_ / "Wind1Kolvanter.lis");
  const auto blocks = FencedBlocks(e2e::Read(source_ / "README.md"));
  ASSERT_FALSE(blocks.empty()) << "the README shows no output";
  for (const std::vector<std::string>& block : blocks) e2e::ExpectInOrder(printed, block);
}

}  // namespace readme
