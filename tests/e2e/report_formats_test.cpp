// The report formats PDF, SVG and PNG from a command file on the sample
// jacket: each plot file read back by an independent reader (poppler for
// PDF, librsvg for SVG, libpng for PNG), its page the size the plot-file
// settings give, the jacket's members in their colour on white, and the
// texts in black.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/readers.h"

namespace {

using e2e::Outcome;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
namespace fs = std::filesystem;
namespace gfx = krux::gfx;

const char* kStart =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
    "SELECT LOAD-SET LOADS\n"
    "SELECT LOAD-CASE ONLY ALL ;\n"
    "SELECT MEMBERS ONLY ALL ;\n"
    "SET PLOT FILE-PREFIX ./\nSET PLOT FILE-NAME MODEL\nSET DRAWING CHARACTERS HARDWARE\n";

int Count(const gfx::Raster& r, bool (*keep)(gfx::Rgb)) {
  int n = 0;
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) n += keep(r.at(x, y)) ? 1 : 0;
  return n;
}
// Lines a third of a point wide come out light where a reader smooths
// them.
bool Green(gfx::Rgb c) { return c.g > 100 && c.g > c.r + 40 && c.g > c.b + 40; }
bool Red(gfx::Rgb c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; }
bool Dark(gfx::Rgb c) { return c.r < 128 && c.g < 128 && c.b < 128; }
bool White(gfx::Rgb c) { return c.r > 250 && c.g > 250 && c.b > 250; }
bool Grey(gfx::Rgb c) { return std::abs(c.r - c.g) < 4 && std::abs(c.g - c.b) < 4; }

class ReportFormats : public e2e::JacketProgramTest {
 protected:
  Outcome Run(const std::string& commands, const std::string& colour = "ON") {
    return RunCommands({kStart, commands, "EXIT\n"},
                       {.args = "/DISPLAY-DEVICE=DUMMY /PLOT-COLOUR=" + colour, .fresh = true});
  }
};

// The page of the default plot size (282 by 195 mm) at 72 dots an inch:
// 799.4 by 552.8.
constexpr int kWide = 799, kHigh = 553;

TEST_F(ReportFormats, EachFormatIsReadWholeByItsReader) {
  struct Case {
    std::string format, file;
    int width, height;  // of the reader's picture
  };
  // The PNG is drawn at 100 dots an inch: 1110 by 768.
  const Case cases[] = {{"PDF", "MODEL.PDF", kWide, kHigh},
                        {"SVG", "MODEL.SVG", kWide, kHigh},
                        {"PNG", "MODEL.PNG", 1110, 768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const Outcome r = Run("SET PLOT FORMAT " + c.format + "\nDISPLAY MEMBER\nPLOT\n");
    EXPECT_EQ(r.code, 0) << r.out;
    e2e::ExpectInOrder(r.out, {"Opened plot file: ./" + c.file, "Closed plot file: ./" + c.file});
    gfx::Raster pic;
    KV_READ_PLOT(dir_ / c.file, dir_ / (c.format + ".png"), 72, pic);
    // The readers round a part pixel either way.
    ASSERT_NEAR(pic.width(), c.width, 1);
    ASSERT_NEAR(pic.height(), c.height, 1);
    // The members drawn green in the middle, the frame and the texts in
    // black, the paper white.
    EXPECT_GT(Count(pic, Green), pic.width() * pic.height() / 2000);
    EXPECT_GT(Count(pic, Dark), pic.width() * pic.height() / 2000);
    EXPECT_GT(Count(pic, White), pic.width() * pic.height() / 2);
  }
}

// Without plot colour the picture is in grey levels only.
TEST_F(ReportFormats, WithoutColourThePictureIsGrey) {
  const Outcome r = Run("SET PLOT FORMAT PNG\nDISPLAY MEMBER\nPLOT\n", "OFF");
  EXPECT_EQ(r.code, 0) << r.out;
  gfx::Raster pic;
  KV_READ_PLOT(dir_ / "MODEL.PNG", dir_ / "grey.png", 36, pic);
  EXPECT_EQ(Count(pic, Grey), pic.width() * pic.height());
  EXPECT_GT(Count(pic, Dark), 0);
}

// A PDF file gets a page for each picture; an SVG or PNG file keeps every
// picture, one below the other: the second of MODEL.SVG is the joint
// picture that JOINTS.SVG holds alone, but for the time in its header.
TEST_F(ReportFormats, EveryFormatKeepsEveryPicture) {
  const Outcome r = Run("SET PLOT FORMAT PDF\nDISPLAY MEMBER\nPLOT\nPLOT\n"
                        "SET PLOT FORMAT SVG\nDISPLAY MEMBER\nPLOT\n"
                        "SELECT JOINTS ONLY ALL ;\nDISPLAY LABEL OFF OFF OFF ON OFF OFF OFF OFF OFF OFF\n"
                        "DISPLAY JOINT\nPLOT\n"
                        "SET PLOT FORMAT PNG\nDISPLAY MEMBER\nPLOT\nDISPLAY JOINT\nPLOT\n"
                        "SET PLOT FILE-NAME JOINTS\nSET PLOT FORMAT SVG\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  KV_NEED_READER("pdfinfo");
  const drivers_test::ReaderRun info = drivers_test::RunReader("pdfinfo '" + (dir_ / "MODEL.PDF").string() + "'");
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_THAT(info.output, ContainsRegex("Pages: +2\n"));
  // The paper of the plot-file settings, 282 by 195 mm, upright.
  EXPECT_THAT(info.output, ContainsRegex("Page size: +799.37 x 552.756 pts"));
  const std::string svg = e2e::Read(dir_ / "MODEL.SVG");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0U);
  EXPECT_EQ(svg.find("</svg>"), svg.rfind("</svg>"));
  gfx::Raster both, joints, png;
  KV_READ_PLOT(dir_ / "MODEL.SVG", dir_ / "both.png", 72, both);
  KV_READ_PLOT(dir_ / "JOINTS.SVG", dir_ / "joints.png", 72, joints);
  KV_READ_PLOT(dir_ / "MODEL.PNG", dir_ / "model.png", 72, png);
  ASSERT_EQ(both.width(), joints.width());
  ASSERT_NEAR(both.height(), 2 * joints.height(), 1);
  // The PNG is drawn at 100 dots an inch: 1110 by twice 768.
  ASSERT_EQ(png.width(), 1110);
  ASSERT_EQ(png.height(), 2 * 768);
  const auto half = [](const gfx::Raster& r, int from, int rows) {
    gfx::Raster h(r.width(), rows, gfx::kWhite);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < r.width(); ++x) h.set(x, y, r.at(x, from + y));
    return h;
  };
  const int high = joints.height();
  const gfx::Raster first = half(both, 0, high), second = half(both, both.height() - high, high);
  // The inked pixels of A with none of B's within a pixel: the pictures
  // of a file stand on whole points, which the reader's pixels need not.
  const auto differing = [](const gfx::Raster& a, const gfx::Raster& b) {
    int n = 0;
    const auto inked = [](const gfx::Raster& r, int x, int y) {
      return x >= 0 && y >= 0 && x < r.width() && y < r.height() && !White(r.at(x, y));
    };
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        if (!inked(a, x, y)) continue;
        bool near = false;
        for (int j = -1; j <= 1 && !near; ++j)
          for (int i = -1; i <= 1 && !near; ++i) near = inked(b, x + i, y + j);
        n += near ? 0 : 1;
      }
    return n;
  };
  EXPECT_LT(differing(second, joints), 100);
  EXPECT_LT(differing(joints, second), 100);
  // The member picture, all green, first in both files, then the joint
  // picture with its chords red.
  EXPECT_GT(Count(first, Green), 50);
  EXPECT_EQ(Count(first, Red), 0);
  EXPECT_GT(Count(second, Red), 50);
  const gfx::Raster top = half(png, 0, 768), bottom = half(png, 768, 768);
  EXPECT_GT(Count(top, Green), 50);
  EXPECT_EQ(Count(top, Red), 0);
  EXPECT_GT(Count(bottom, Red), 50);
}

// An SVG file holds its texts as text elements, which a reader can search
// and select: the heading and the names of the members; no glyph is drawn
// as an outline.
TEST_F(ReportFormats, SvgTextsAreTextElements) {
  const Outcome r = Run("SET PLOT FORMAT SVG\nDISPLAY LABEL ON OFF OFF OFF OFF OFF OFF OFF OFF OFF\n"
                        "DISPLAY MEMBER\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string svg = e2e::Read(dir_ / "MODEL.SVG");
  std::vector<std::string> texts;
  const std::regex element("<text [^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1]);
  EXPECT_THAT(texts, ::testing::Contains(ContainsRegex("QUELM KOLVANTER")));
  for (const char* name : {"101", "104", "108"}) EXPECT_THAT(texts, ::testing::Contains(ContainsRegex(name)));
  EXPECT_EQ(svg.find("glyph"), std::string::npos);
  // Read whole, the texts in black among the green members.
  gfx::Raster pic;
  KV_READ_PLOT(dir_ / "MODEL.SVG", dir_ / "texts.png", 72, pic);
  EXPECT_GT(Count(pic, Dark), pic.width() * pic.height() / 2000);
  EXPECT_GT(Count(pic, Green), 50);
}

// The new formats are known to the start-up option too.
TEST_F(ReportFormats, TheStartOptionNamesThem) {
  std::ofstream(dir_ / "session.jnl") << kStart << "DISPLAY MEMBER\nPLOT\nEXIT\n";
  const Outcome r = RunCommandFile({.args = "/DISPLAY-DEVICE=DUMMY /PLOT-FORMAT=SVG", .fresh = true});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("Opened plot file: ./MODEL.SVG"));
  EXPECT_TRUE(fs::exists(dir_ / "MODEL.SVG"));
}

}  // namespace
