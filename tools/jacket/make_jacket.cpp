// Writes the sample jacket model as a results interface file:
//   make_jacket [description] [name]
// (defaults examples/jacket.txt and JACKET), which gives the file
// <name>.QIN; or a generated jacket of a given number of members and
// static load cases, with the dynamic results that the options ask for:
//   make_jacket --size MEMBERS CASES [options] [name]
//     --wave-frequencies DIRECTIONS FREQUENCIES   complex cases of a stochastic run
//     --wave-heights DIRECTIONS HEIGHTS STEPS     steps through the waves of a deterministic run
//     --time-histories DIRECTIONS STEPS           a time series per direction
//     --modes COUNT                               the lowest eigen modes
//     --wind DIRECTIONS                           static wind cases of a wind fatigue run
// A described frame (see doc/guide.md) is analysed with the same options:
//   make_jacket [options] [description] [name]
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/strlib.h"
#include "tools/jacket/jacket.h"

namespace {

constexpr const char* kUsage =
    "usage: make_jacket --size MEMBERS CASES [--wave-frequencies DIRECTIONS FREQUENCIES] "
    "[--wave-heights DIRECTIONS HEIGHTS STEPS] [--time-histories DIRECTIONS STEPS] [--modes COUNT] "
    "[--wind DIRECTIONS] [name]";

int Fail(const std::string& what) {
  std::fputs(("make_jacket: " + what + "\n").c_str(), stderr);
  return 1;
}

// A whole number written out in full, nothing after it.
bool Count(std::string_view text, int& value) {
  std::int32_t v = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  if (text.size() > 9 || strlib::TxtToInt(text, v) == 0) return false;
  value = v;
  return true;
}

// The options from argument FIRST on into DYN, and the words that are not
// options into WORDS (at most MOST of them); false, with ERROR, for an
// option that is not known or lacks its counts.
bool Options(int argc, char** argv, int first, std::size_t most, jacket::Dynamics& dyn,
             std::vector<std::string>& words, std::string& error) {
  struct Option {
    std::string_view word;
    std::vector<int*> counts;
  };
  const Option options[] = {
      {"--wave-frequencies", {&dyn.frequencyDirections, &dyn.frequencies}},
      {"--wave-heights", {&dyn.heightDirections, &dyn.heights, &dyn.heightSteps}},
      {"--time-histories", {&dyn.seriesDirections, &dyn.seriesSteps}},
      {"--modes", {&dyn.modes}},
      {"--wind", {&dyn.windDirections}},
  };
  for (int a = first; a < argc; ++a) {
    const std::string_view word = argv[a];
    if (word.substr(0, 2) != "--") {
      if (words.size() >= most) {
        error = kUsage;
        return false;
      }
      words.emplace_back(word);
      continue;
    }
    const Option* o = nullptr;
    for (const Option& candidate : options)
      if (candidate.word == word) o = &candidate;
    if (o == nullptr) {
      error = "unknown option " + std::string(word) + "; " + kUsage;
      return false;
    }
    for (int* count : o->counts) {
      if (++a >= argc || !Count(argv[a], *count)) {
        error = std::string(word) + " takes " + *strlib::TxtFromInt(static_cast<std::int32_t>(o->counts.size())) +
                " whole numbers";
        return false;
      }
      if (*count == 0) {
        error = std::string(word) + " takes counts above 0";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  jacket::Model model;
  std::string error;
  std::string name = "JACKET";
  if (argc > 1 && std::string_view(argv[1]) == "--size") {
    int members = 0, cases = 0;
    if (argc < 4) return Fail(kUsage);
    if (!Count(argv[2], members)) return Fail(std::string("the number of members is not a whole number: ") + argv[2]);
    if (!Count(argv[3], cases)) return Fail(std::string("the number of load cases is not a whole number: ") + argv[3]);
    jacket::Dynamics dyn;
    std::vector<std::string> words;
    if (!Options(argc, argv, 4, 1, dyn, words, error)) return Fail(error);
    if (!words.empty()) name = words[0];
    if (!jacket::Generate(members, cases, dyn, model, error)) return Fail(error);
  } else {
    jacket::Dynamics dyn;
    std::vector<std::string> words;
    if (!Options(argc, argv, 1, 2, dyn, words, error)) return Fail(error);
    const std::string description = !words.empty() ? words[0] : "examples/jacket.txt";
    if (words.size() > 1) name = words[1];
    if (!jacket::ReadDescriptionFile(description, dyn, model, error)) return Fail(description + ": " + error);
  }
  if (jacket::WriteFile(model, name, 6, error) != 0) return Fail(name + ".QIN: " + error);
  return 0;
}
