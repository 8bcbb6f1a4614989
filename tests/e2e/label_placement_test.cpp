// The model's labels keep clear of each other in a plot file: a side view
// of the sample jacket, in which its members and joints line up two by
// two, read back from the PostScript file's texts.
#include <gmock/gmock.h>

#include <regex>
#include <sstream>

#include "tests/e2e/e2e_fixture.h"

namespace {

using e2e::Outcome;

class LabelPlacement : public e2e::JacketProgramTest {};

struct Label {
  std::string text;
  double x0, x1, y0, y1;
};

// The labels of the file: "( text) angle x y GtX", upright, in the
// Courier face of the size set before them (each character 0.6 of it
// wide), their box from the baseline down a fifth and up four fifths.
std::vector<Label> Labels(const std::string& ps) {
  std::vector<Label> out;
  std::istringstream in(ps);
  std::string line;
  double size = 0;
  const std::regex font(R"(^\[([0-9.]+) 0 0 [0-9.]+ 0 0\] 0 Sfont$)");
  const std::regex text(R"(^\(( *)([^)]*)\) 0 ([-0-9.]+) ([-0-9.]+) GtX$)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, font)) size = std::stod(m[1]);
    if (!std::regex_match(line, m, text)) continue;
    const double w = 0.6 * size;
    const double x = std::stod(m[3]) + w * static_cast<double>(m[1].length());
    const double y = std::stod(m[4]);
    out.push_back({m[2], x, x + w * static_cast<double>(m[2].length()), y - 0.2 * size, y + 0.8 * size});
  }
  return out;
}

TEST_F(LabelPlacement, LabelsOfMembersThatLineUpDoNotOverlap) {
  const Outcome r = RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                 "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                                 "SELECT MEMBERS ONLY ALL ;\nSELECT JOINTS ONLY ALL ;\n"
                                 "SET PLOT FILE-PREFIX ./\nSET PLOT FILE-NAME SIDE\n"
                                 "SET DRAWING CHARACTERS HARDWARE\n"
                                 "DISPLAY LABEL ON OFF OFF ON OFF OFF OFF OFF OFF OFF\n"
                                 "DISPLAY MEMBER\nVIEW ROTATE TO 0 -90 0\nPLOT\nEXIT\n"},
                                {.args = "/DISPLAY-DEVICE=DUMMY /PLOT-FORMAT=POSTSCRIPT", .fresh = true});
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<Label> labels = Labels(e2e::Read(dir_ / "SIDE.PS"));
  // Every member's and joint's name once (a joint comes with each of its
  // members), none lost.
  std::vector<std::string> names;
  for (const Label& l : labels)
    if (l.text.size() <= 3 && std::isdigit(static_cast<unsigned char>(l.text[0]))) names.push_back(l.text);
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "101", "102", "103",
                                                      "104", "105", "106", "107", "108"));
  int overlaps = 0;
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const Label &a = labels[i], &b = labels[j];
      const double sliver = 1.0;
      if (a.x0 < b.x1 - sliver && b.x0 < a.x1 - sliver && a.y0 < b.y1 - sliver && b.y0 < a.y1 - sliver) {
        ADD_FAILURE() << a.text << " overlaps " << b.text;
        ++overlaps;
      }
    }
  EXPECT_EQ(overlaps, 0);
  EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("Labels left out")));
}

}  // namespace
