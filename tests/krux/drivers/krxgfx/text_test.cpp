// Text in the raster layers: the stroke font that the tests and pictures
// rely on, and the outline faces (skipped where they are not installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "krux/drivers/krxgfx/krxgfx.h"
#include "tests/krux/drivers/krxgfx/window_fixture.h"

namespace {

namespace gfx = krux::gfx;

// The ink of a raster: the box round the pixels that are not background.
struct Ink {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
  bool any() const { return count > 0; }
};

Ink InkOf(const gfx::Raster& r, gfx::Rgb background) {
  Ink k;
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x)
      if (!(r.at(x, y) == background)) {
        k.left = std::min(k.left, x);
        k.right = std::max(k.right, x);
        k.top = std::min(k.top, y);
        k.bottom = std::max(k.bottom, y);
        ++k.count;
      }
  return k;
}

std::vector<std::int32_t> Words(const std::string& s) {
  std::vector<std::int32_t> w;
  for (const char c : s) w.push_back(static_cast<unsigned char>(c));
  return w;
}

// A window of w x h pixels on a dark screen, selected, with the default font.
class TextWindow : public krux_test::ScreenLayer {
 protected:
  static void Open(int w, int h) {
    ScreenLayer::Open(1, w, h, 0);
    L().KrxFontInit();
  }
  // Text at (x, y) (y upward) in colour 1: font, height h, alignment,
  // escapement; answers the width.
  static int Text(const std::string& s, int x, int y, int font, int h, int align = 0, int esc = 0, int draw = 1) {
    const std::vector<std::int32_t> w = Words(s);
    return L().KrxText(w, static_cast<int>(w.size()), {x, y, 1, font, h, 0, align}, esc, draw);
  }
  static Ink Drawn() { return InkOf(*L().raster(1), gfx::kBlack); }
  // Fill the window in red (colour 2) and draw the text in green (colour
  // 3): answers the green pixels, or -1 when any pixel is neither.
  static int GreenOverRed(const std::string& s, int x, int y, int font, int h) {
    const std::int32_t red[3] = {255, 0, 0}, green[3] = {0, 255, 0};
    L().KrxSetPalette(2, red, 1);
    L().KrxSetPalette(3, green, 1);
    const auto [w, hh] = L().clientSize(1);
    const std::vector<int> fx = {0, w - 1, w - 1, 0}, fy = {0, 0, hh - 1, hh - 1};
    L().KrxFillArea(fx, fy, 4, 2);
    const std::vector<std::int32_t> words = Words(s);
    L().KrxText(words, static_cast<int>(words.size()), {x, y, 3, font, h, 0, 0}, 0, 1);
    int painted = 0;
    for (int yy = 0; yy < hh; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        const gfx::Rgb p = L().pixel(1, xx, yy);
        if (p == gfx::Rgb{0, 255, 0}) ++painted;
        else if (!(p == gfx::Rgb{255, 0, 0})) return -1;
      }
    return painted;
  }
};

// ---- the stroke font -------------------------------------------------------

using StrokeText = TextWindow;

TEST_F(StrokeText, FixedMetricsOfTheCell) {
  struct Case {
    int cell, ascent, width3;  // width of three characters
  };
  const Case cases[] = {{10, 7, 18}, {15, 11, 27}, {28, 21, 50}, {1, 0, 1}, {0, 0, 0}};
  auto font = gfx::MakeStrokeFont();
  const std::vector<unsigned char> abc = {'A', 'b', ' '};
  for (const Case& c : cases) {
    font->select(gfx::FontKey{3, c.cell, 0, 0});
    EXPECT_EQ(font->ascent(), c.ascent) << c.cell;
    EXPECT_EQ(font->width(abc), c.width3) << c.cell;
  }
}

TEST_F(StrokeText, LettersOfTheSimpleFontOnTheBaseline) {
  Open(40, 26);
  // Cell 20: capitals 10 high on the baseline row 25 - 6 = 19, 8.4 wide,
  // advance 12; "g" goes below the baseline.
  EXPECT_EQ(Text("ALg", 2, 6, 0, 10), 36);
  const std::vector<std::string> want = {
      "........................................",  // 0
      "........................................",
      "........................................",
      "........................................",
      "........................................",
      "........................................",  // 5
      "........................................",
      "........................................",
      "........................................",
      "......#.......#.........................",
      "....##.#......#.........................",  // 10
      "...#....##....#.........................",
      "..#.......#...#.............#######.....",
      "..#.......#...#............#......#.....",
      "..#########...#...........#.......#.....",
      "..#.......#...#...........#.......#.....",  // 15
      "..#.......#...#...........#.......#.....",
      "..#.......#...#...........#.......#.....",
      "..#.......#...#............#.....##.....",
      "..#.......#...#########.....#####.#.....",
      "..................................#.....",  // 20
      "..................................#.....",
      "..........................########......",
      "........................................",
      "........................................",
      "........................................",  // 25
  };
  EXPECT_EQ(Picture(), want);
}

TEST_F(StrokeText, EveryCharacterStaysInItsCell) {
  Open(64, 64);
  auto font = gfx::MakeStrokeFont();
  font->select(gfx::FontKey{0, 40, 0, 0});
  for (int code = 33; code <= 255; ++code) {
    if (code >= 127 && code <= 160) continue;  // the blank of 160 included
    gfx::Raster r(64, 64, gfx::kBlack);
    const unsigned char c[1] = {static_cast<unsigned char>(code)};
    font->draw(r, 10, 10, c, gfx::kWhite);
    const Ink k = InkOf(r, gfx::kBlack);
    ASSERT_TRUE(k.any()) << code;
    // The cell: 24 wide from x 10, 40 high from row 10 (ascent 30).
    EXPECT_GE(k.left, 10 - 12) << code;
    EXPECT_LE(k.right, 10 + 24 + 12) << code;
    EXPECT_GE(k.top, 10) << code;
    EXPECT_LE(k.bottom, 10 + 40) << code;
  }
}

TEST_F(StrokeText, AlignmentAndEscapementPutTheBaselineStartOnThePoint) {
  struct Case {
    const char* name;
    int align, esc;
    // The ink box expected, relative to the point in native pixels.
    int left, top, right, bottom;
  };
  // "LL" at cell 20: the foot of the first L is the baseline's start; each L
  // is 8 wide (4 x 2.1) and 10 high, advance 12, text width 24.
  const Case cases[] = {
      {"upright", 0, 0, 0, -10, 20, 0},
      {"right aligned", 1000, 0, -24, -10, -4, 0},
      {"centred", 500, 0, -12, -10, 8, 0},
      {"up the window", 0, 900, -10, -20, 0, 0},
      {"upside down", 0, 1800, -20, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Open(80, 80);
    Text("LL", 40, 40, 0, 10, c.align, c.esc);
    const Ink k = Drawn();
    const int px = 40, py = 79 - 40;
    EXPECT_NEAR(k.left - px, c.left, 1);
    EXPECT_NEAR(k.top - py, c.top, 1);
    EXPECT_NEAR(k.right - px, c.right, 1);
    EXPECT_NEAR(k.bottom - py, c.bottom, 1);
    TearDown();
  }
}

TEST_F(StrokeText, TransparentBackgroundInTheIndexColour) {
  Open(40, 26);
  EXPECT_GT(GreenOverRed("AB", 2, 6, 0, 10), 20);
}

TEST_F(StrokeText, MeasuringAndEmptyCellsDrawNothing) {
  Open(40, 26);
  EXPECT_EQ(Text("ABC", 2, 6, 0, 10, 0, 0, 0), 36);
  EXPECT_EQ(Text("ABC", 2, 6, 0, 0), 0);
  EXPECT_EQ(Text("ABC", 2, 6, 0, -5), 0);
  EXPECT_FALSE(Drawn().any());
}

TEST(TextCells, AHeightBeyondAnyPageIsTheLargestCell) {
  struct Case {
    int h, cell;
  };
  const Case cases[] = {{0, 0}, {-3, 0}, {7, 14}, {2048, 4096}, {2049, 4096}, {2147483647, 4096}};
  for (const Case& c : cases) EXPECT_EQ(gfx::TextCell(c.h), c.cell) << c.h;
}

TEST(PrinterText, OnATurnedPageTheTextTurnsWithIt) {
  struct Case {
    const char* name;
    int align;
    int left, top, right, bottom;  // ink box relative to the placed point
  };
  // Landscape paper, portrait picture: the point (100, 200) is placed at
  // (1754 - 200 - 5, 1240 - 100 - 5); "LL" runs up the page, and right
  // alignment moves it down by its width 24 instead of left.
  const Case cases[] = {{"left aligned", 0, -10, -20, 0, 0}, {"right aligned", 1000, -10, 4, 0, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::GfxResetForTest();
    gfx::PrinterLayer& prn = gfx::Printer();
    const std::string dir = testing::TempDir();
    prn.profile = [dir] { return "P,png," + dir; };
    prn.config = gfx::PageConfig{1754, 1240, 297, 210, 8, 1, true};
    std::array<int, 5> answer{};
    int status = -1;
    prn.KrxPrnOpen(0, 1, answer, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(prn.rotation(), 1);
    prn.KrxPrnFontInit();
    const std::vector<std::int32_t> w = Words("LL");
    EXPECT_EQ(prn.KrxPrnText(w, 2, {100, 200, 1, 0, 10, 0, c.align}, 0, 1), 24);
    const Ink k = InkOf(prn.page(), gfx::kWhite);
    const int px = 1754 - 200 - 5, py = 1240 - 100 - 5;
    EXPECT_NEAR(k.left - px, c.left, 1);
    EXPECT_NEAR(k.top - py, c.top, 1);
    EXPECT_NEAR(k.right - px, c.right, 1);
    EXPECT_NEAR(k.bottom - py, c.bottom, 1);
    gfx::GfxResetForTest();  // drops the page unprinted
  }
}

// ---- the outline faces ---------------------------------------------------

TEST(Faces, FontNumbersChooseFamilyWeightAndSlant) {
  // Mono, Sans, Serif x regular, bold, italic, bold italic.
  const int want[16] = {0, 4, 8, 8, 1, 5, 9, 9, 2, 6, 10, 10, 3, 7, 11, 11};
  for (int f = 0; f < 16; ++f) EXPECT_EQ(gfx::FaceOfFont(f), want[f]) << f;
  EXPECT_EQ(gfx::FaceOfFont(-1), 0);
  EXPECT_EQ(gfx::FaceOfFont(16), 0);
}

bool FacesInstalled() {
  const auto faces = gfx::LiberationFaces();
  return std::none_of(faces.begin(), faces.end(), [](const std::string& f) { return f.empty(); });
}

#define SKIP_WITHOUT_FACES()                                                                   \
  if (!FacesInstalled())                                                                       \
  GTEST_SKIP() << "the Liberation faces are not installed (apt-get install fonts-liberation)"

TEST(Faces, FilesOfTheTwelveFaces) {
  SKIP_WITHOUT_FACES();
  const auto faces = gfx::LiberationFaces();
  const char* want[gfx::kFaces] = {
      "LiberationMono-Regular.ttf",  "LiberationMono-Bold.ttf",  "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
      "LiberationSans-Italic.ttf",  "LiberationSans-BoldItalic.ttf", "LiberationSerif-Regular.ttf",
      "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf"};
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const std::string& f = faces[i];
    ASSERT_GE(f.size(), std::string(want[i]).size()) << i;
    EXPECT_EQ(f.substr(f.size() - std::string(want[i]).size()), want[i]) << f;
  }
  auto missing = faces;
  missing[5].clear();
  EXPECT_EQ(gfx::MakeFreeTypeFont(missing), nullptr);
}

TEST(Faces, CellHeightIsAscentPlusDescent) {
  SKIP_WITHOUT_FACES();
  auto font = gfx::MakeFreeTypeFont(gfx::LiberationFaces());
  struct Case {
    int font, cell, ascent;
  };
  // The faces' ascent and descent in units of 2048 to the em: Mono
  // 1705 + 615, Sans 1854 + 434, Serif 1825 + 443.
  const Case cases[] = {{0, 40, 29}, {1, 40, 32}, {2, 40, 32}, {0, 15, 11}, {9, 100, 81}, {14, 23, 19}, {0, 0, 0}};
  for (const Case& c : cases) {
    font->select(gfx::FontKey{c.font, c.cell, 0, 0});
    EXPECT_EQ(font->ascent(), c.ascent) << c.font << " " << c.cell;
  }
}

class FaceText : public TextWindow {
 protected:
  void SetUp() override {
    TextWindow::SetUp();
    if (!FacesInstalled()) GTEST_SKIP() << "the Liberation faces are not installed (apt-get install fonts-liberation)";
    L().font.provide(gfx::MakeFreeTypeFont(gfx::LiberationFaces()));
    Open(200, 120);
  }
};

TEST_F(FaceText, WidthsOfFixedAndVariablePitch) {
  // Mono: every character has one advance, 1229/2048 of the em.
  const int i5 = Text("iiiii", 0, 0, 0, 20, 0, 0, 0);
  EXPECT_EQ(Text("WWWWW", 0, 0, 0, 20, 0, 0, 0), i5);
  EXPECT_NEAR(i5, 5 * 1229.0 * 40 / 2320, 5);
  // Sans and Serif: narrow i, wide W.
  for (const int font : {1, 2, 5, 10}) {
    EXPECT_LT(2 * Text("iiiii", 0, 0, font, 20, 0, 0, 0), Text("WWWWW", 0, 0, font, 20, 0, 0, 0)) << font;
  }
  EXPECT_EQ(Text("", 0, 0, 1, 20, 0, 0, 0), 0);
  EXPECT_EQ(Text("W", 0, 0, 1, 0, 0, 0, 0), 0);
  EXPECT_FALSE(Drawn().any());  // measuring draws nothing
}

TEST_F(FaceText, CapitalsStandOnTheBaselineFromThePoint) {
  // Sans capitals are 1409/2048 of the em high: 24.6 pixels at cell 40.
  Text("HH", 20, 50, 1, 20);
  const Ink k = Drawn();
  const int px = 20, py = 119 - 50;
  EXPECT_EQ(k.bottom, py - 1);
  EXPECT_NEAR(py - k.top, 24.6, 1.5);
  EXPECT_NEAR(k.left, px + 2, 2);
  EXPECT_LE(k.right, px + Text("HH", 0, 0, 1, 20, 0, 0, 0));
}

TEST_F(FaceText, TurnedAndAlignedText) {
  struct Case {
    const char* name;
    int align, esc;
  };
  const Case cases[] = {{"right aligned", 1000, 0}, {"up the window", 0, 900}, {"at 45 degrees", 0, 450}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const int w = Text("HHH", 100, 10, 1, 20, c.align, c.esc);
    const Ink k = Drawn();
    const int px = 100, py = 119 - 10;
    ASSERT_TRUE(k.any());
    if (c.esc == 0) {
      // It ends at the point.
      EXPECT_LE(k.right, px);
      EXPECT_GE(k.right, px - 5);
      EXPECT_NEAR(px - k.left, w, 5);
      EXPECT_EQ(k.bottom, py - 1);
    } else if (c.esc == 900) {
      // It runs up from the point, its capitals to the left of it.
      EXPECT_LE(k.right, px);
      EXPECT_GE(k.right, px - 2);
      EXPECT_LE(k.bottom, py);
      EXPECT_NEAR(py - k.top, w, 5);
      EXPECT_NEAR(px - k.left, 24.6, 2);
    } else {
      // Up and to the right from the point; the corner furthest left is
      // the first H's top left, 2 pixels in.
      EXPECT_NEAR(k.left, px + (2 - 24.6) * 0.7071, 3);
      EXPECT_NEAR(k.bottom, py, 2);
      EXPECT_NEAR(k.right - px, w * 0.7071, 4);
      EXPECT_NEAR(py - k.top, (w + 24.6) * 0.7071, 4);
    }
    TearDown();
  }
}

TEST_F(FaceText, IndexColourOnATransparentBackground) {
  // One bit per pixel: no blend of text and background.
  EXPECT_GT(GreenOverRed("Kolvanter", 10, 50, 9, 20), 100);
}

TEST_F(FaceText, FacesOfTheFontNumbersDiffer) {
  // Upright, bold and italic of one family draw different pixels; bold has
  // more ink than regular.
  std::vector<std::vector<std::string>> seen;
  int regular = 0, bold = 0;
  for (const int font : {1, 5, 9, 13, 0, 2}) {
    SetUp();
    Text("Hamburg", 10, 50, font, 20);
    seen.push_back(Picture());
    if (font == 1) regular = Drawn().count;
    if (font == 5) bold = Drawn().count;
    TearDown();
  }
  for (std::size_t i = 0; i < seen.size(); ++i)
    for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << i << " " << j;
  EXPECT_GT(bold, regular * 5 / 4);
}

TEST_F(FaceText, LatinCharactersAndAFreedFont) {
  // The euro sign (0x80) and e acute (0xe9) of the single-byte set.
  auto ink = [](const std::string& s) {
    gfx::Screen().KrxWinClear(1);
    Text(s, 10, 50, 1, 20);
    return Drawn().count;
  };
  EXPECT_GT(ink("\x80"), 20);
  EXPECT_GT(ink("\xe9"), ink("e"));
  // After the font is freed the next text makes its font again.
  const int before = ink("W");
  L().KrxFontFree();
  EXPECT_EQ(ink("W"), before);
  // A cell beyond any page is measured and drawn at the largest size.
  EXPECT_EQ(Text("W", 0, 0, 1, 2147483647, 0, 0, 0), Text("W", 0, 0, 1, 2048, 0, 0, 0));
  Text("W", 0, 0, 1, 2147483647);
}

TEST(SystemFonts, TheProgramTakesTheFacesWhenInstalled) {
  if (!FacesInstalled()) GTEST_SKIP() << "the Liberation faces are not installed (apt-get install fonts-liberation)";
  const std::vector<std::int32_t> i = Words("iiii"), w = Words("WWWW");
  const gfx::TextParams p = {0, 0, 1, 1, 20, 0, 0};
  for (const bool faces : {false, true}) {
    gfx::GfxResetForTest();
    if (faces) gfx::UseSystemFonts();
    gfx::Screen().KrxFontInit();
    gfx::Printer().KrxPrnFontInit();
    // The stroke font has one advance for every character.
    EXPECT_EQ(gfx::Screen().KrxText(i, 4, p, 0, 0) < gfx::Screen().KrxText(w, 4, p, 0, 0), faces);
    const std::vector<unsigned char> ci = {'i', 'i', 'i', 'i'}, cw = {'W', 'W', 'W', 'W'};
    gfx::FontProvider& printer = gfx::Printer().font.use(gfx::FontKey{1, 40, 0, 0});
    EXPECT_EQ(printer.width(ci) < printer.width(cw), faces);
  }
  gfx::GfxResetForTest();
}

}  // namespace
