// Writes the sample jacket model as a results interface file:
//   make_jacket [description] [name]
// (defaults examples/jacket.txt and JACKET), which gives the file
// <name>.QIN; or a generated jacket of a given number of members and
// static load cases:
//   make_jacket --size MEMBERS CASES [name]
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "startup/text/strlib.h"
#include "tools/jacket/jacket.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  jacket::Model model;
  std::string error;
  std::string name = "JACKET";
  if (argc > 1 && std::string_view(argv[1]) == "--size") {
    int members = 0, cases = 0;
    if (argc < 4 || argc > 5) return Fail("usage: make_jacket --size MEMBERS CASES [name]");
    if (!Count(argv[2], members)) return Fail(std::string("the number of members is not a whole number: ") + argv[2]);
    if (!Count(argv[3], cases)) return Fail(std::string("the number of load cases is not a whole number: ") + argv[3]);
    if (argc == 5) name = argv[4];
    if (!jacket::Generate(members, cases, model, error)) return Fail(error);
  } else {
    const std::string description = argc > 1 ? argv[1] : "examples/jacket.txt";
    if (argc > 2) name = argv[2];
    if (!jacket::ReadDescriptionFile(description, model, error)) return Fail(description + ": " + error);
  }
  if (jacket::WriteFile(model, name, 6, error) != 0) return Fail(name + ".QIN: " + error);
  return 0;
}
