// The screen driver: device data, the mapping, windows, fills, markers and
// text, seen in the pixels of its window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/krux/drivers/krxdwin/screen_fixture.h"

namespace krxdwin_test {
namespace {

TEST_F(Screen, DeviceDataAndTheWindowCreatedHook) {
  Open();
  std::vector<std::int32_t> ints(27);
  std::vector<float> reals(6);
  krux::DATDEV(ints, 27, reals, 6);
  const std::vector<std::int32_t> want = {0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16,
                                          1, 2, 0, 255, 2, 2, 0, 0, 1, 4095, 0, 30, 235};
  EXPECT_EQ(ints, want);
  EXPECT_EQ(created.size(), 1u);
  EXPECT_EQ(gfx::Screen().clientSize(1), (std::pair<int, int>{400, 300}));
  EXPECT_FLOAT_EQ(reals[0], 399.0f / 299.0f);
  EXPECT_FLOAT_EQ(reals[1], 1.0f);
  EXPECT_FLOAT_EQ(reals[2], 10000.0f);
  EXPECT_FLOAT_EQ(reals[3], 300.0f * 299.0f / 1024.0f / 1000.0f);
  EXPECT_FLOAT_EQ(reals[4], 1.0f / 299.1f);
  EXPECT_FLOAT_EQ(reals[5], 0.1f);
}

TEST_F(Screen, ALineAlongTheBottomLeavesItsEndPoint) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(1, 0, 1);
  krux::ENDPIC();
  const std::string path = TempFile("line.ppm");
  ASSERT_TRUE(gfx::Screen().dump(1, path));
  const std::vector<unsigned char> b = FileBytes(path);
  const std::string head = "P6\n400 300\n255\n";
  ASSERT_EQ(b.size(), head.size() + 400u * 300u * 3u);
  ASSERT_EQ(std::string(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  int wrong = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const std::size_t at = head.size() + (static_cast<std::size_t>(y) * 400 + x) * 3;
      const bool white = y == 299 && x <= 298;
      for (int k = 0; k < 3; ++k) wrong += b[at + k] != (white ? 255 : 0);
    }
  EXPECT_EQ(wrong, 0);
  std::remove(path.c_str());
}

TEST_F(Screen, SelectingAnotherWindowIsReportedAndDrawingStays) {
  Open();
  krux::SELDWI(2);
  EXPECT_EQ(krux::krxcom.err.error, 100);
  EXPECT_EQ(krux::krxcom.err.severity, 1);
  EXPECT_EQ(krux::krxcom.err.value, 2);
  krux::BGNPIC(1);
  const std::vector<float> x = {0.25f, 0.75f, 0.75f, 0.25f}, y = {0.25f, 0.25f, 0.75f, 0.75f};
  krux::POLY(x, y, 4, 1);
  krux::ENDPIC();
  // NDC 0.25..0.75 is pixels 75..224 of the 299-pixel side, filled solid.
  EXPECT_TRUE(Lit(150, 150));
  EXPECT_TRUE(Lit(76, 76));
  EXPECT_TRUE(Lit(223, 223));
  EXPECT_FALSE(Lit(70, 150));
  EXPECT_FALSE(Lit(230, 150));
}

TEST_F(Screen, MarkersOfType8AreAPlusAndACross) {
  Open();
  krux::BGNPIC(1);
  krux::MSIZE(0.0001f);  // below 0.5 mm: 2.5 mm, 8 pixels here, half 4
  krux::LINE(0.5f, 0.5f, 0);
  krux::MARKER(8);
  krux::ENDPIC();
  const int c = 150;  // 0.5 * 299 + 0.5, truncated
  EXPECT_TRUE(Lit(c, c - 4));      // the plus, from its foot
  EXPECT_TRUE(Lit(c - 4, c));
  EXPECT_TRUE(Lit(c - 4, c - 4));  // the cross
  EXPECT_TRUE(Lit(c + 3, c - 3));
  EXPECT_FALSE(Lit(c, c + 4));     // end points are not painted
  EXPECT_FALSE(Lit(c - 5, c - 5));
  EXPECT_FALSE(Lit(c - 3, c + 1));
}

// Text on the screen: draw "AB" (its height from P2) and then "C" from a new
// start 60 pixels on; answer which columns of the "C" were painted.
class ScreenText : public Screen {
 protected:
  // The first text moves to its pen position; the second starts at the
  // first's P1 with no move between.
  static void Text(const char* s, float px, float p1x, float p2y, bool move) {
    if (move) Point(1, px, 0.5f);
    Point(5, p1x, 0.5f);
    Point(9, px, p2y);
    const int n = static_cast<int>(std::strlen(s));
    std::vector<std::int32_t> words = {n * 256 + 16 + 7};
    for (int i = 0; i < n; i += 2)
      words.push_back((static_cast<unsigned char>(s[i]) << 8) | (i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : 0));
    Send(words);
  }
  static bool Column(int x) {
    for (int y = 150; y < 175; ++y)
      if (Lit(x, y)) return true;
    return false;
  }
};

TEST_F(ScreenText, LeftAlignedTextsContinueAndSkippedOnesDoNot) {
  struct Case {
    const char* name;
    float firstP2;     // up vector end of the first text
    bool continued;    // the second starts where the first ended
  };
  const Case cases[] = {{"continues", 0.55f, true}, {"below one pixel", 0.502f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Open();
    krux::BGNPIC(1);
    // Pixels: pen 30, P1 90; h = 14, cell 28, advance 16.8, width 33.
    Text("AB", 0.1f, 0.3f, c.firstP2, true);
    Text("C", 0.3f, 0.5f, 0.55f, false);
    krux::ENDPIC();
    EXPECT_EQ(Column(32), c.continued);  // the first text's "A"
    EXPECT_EQ(Column(65), c.continued);  // "C" at 30 + 33
    EXPECT_EQ(Column(92), !c.continued); // "C" from its own start at 90
    TearDown();
  }
}

TEST_F(Screen, AClearedWindowIsMappedWithItsNewSize) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(1, 0, 1);
  krux::ENDPIC();
  gfx::Screen().resize(1, 200, 100);
  krux::CLRDEV(72, 0);
  EXPECT_FALSE(Lit(100, 0));  // cleared: the raster keeps its size, all background
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(1, 0, 1);
  krux::ENDPIC();
  // S = 99 now: the line ends at pixel 99 of the row 99 from the top.
  const gfx::Raster* r = gfx::Screen().raster(1);
  EXPECT_EQ(r->at(98, 99), gfx::kWhite);
  EXPECT_EQ(r->at(99, 99), gfx::kBlack);
}

TEST_F(Screen, ReleaseClosesTheWindowUnlessKept) {
  Open();
  EXPECT_NE(gfx::Screen().handle(1), 0);
  krux::RLSDEV(72);
  EXPECT_EQ(gfx::Screen().handle(1), 0);
  SetUp();
  const std::vector<std::int32_t> keep = {1};  // option 13, the keep flag
  const std::vector<std::int32_t> o = {0, 0, 0, 400, 0, 300, 1};
  krux::NITOPT(o, 7);
  krux::DEVOPT(keep, -13, {}, 0, {}, 0);
  krux::NITDEV(72);
  krux::RLSDEV(72);
  EXPECT_NE(gfx::Screen().handle(1), 0);
}

TEST_F(Screen, AChildWindowTakesItsSizeFromTheMainWindow) {
  gfx::Ui().mainClientSize = [] { return std::pair<int, int>{801, 601}; };
  const std::vector<std::int32_t> child = {1};
  krux::DEVOPT(child, -16, {}, 0, {}, 0);
  krux::NITDEV(72);
  // No rectangle given: 20..80 by 25..75 hundredths of the parent's 600.
  EXPECT_EQ(gfx::Screen().clientSize(1), (std::pair<int, int>{360, 300}));
  EXPECT_EQ(created.size(), 1u);
}

TEST_F(Screen, NoDisplayAnswers234) {
  gfx::Screen().config.display = false;
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(Open(), lines);
  EXPECT_EQ(lines, krux_test::Report(23, 4, 2, 1, 1, 72));
}

// Hand-built commands: polygon begin/end (8/11), begin drawing (class 10),
// highlight (13/3) and colour tables (11/1).
std::int32_t Word(int c, int sub, int cls) { return (c << 8) | (sub << 4) | cls; }

// A fill is collected whole, however many vertices the kernel gives it; a
// line still goes to the layer in pieces.
TEST_F(Screen, FilledPolygonsOfAnyLengthAreDrawnWhole) {
  for (const int n : {400, 10000}) {
    SCOPED_TRACE(n);
    gfx::GfxResetForTest();
    krux::KrxdwinResetForTest();
    gfx::Screen().config = gfx::ScreenConfig{1024, 768, 300, 225, 8, 1, true};
    Open();
    SquareAndDisc(n);
    ASSERT_NE(gfx::Screen().raster(1), nullptr);
    ExpectAWholeDisc(*gfx::Screen().raster(1));
    krux::RLSDEV(72);
  }
}

// Points past the kernel's largest polygon replace its last vertex, so that
// a stream of draws without an end cannot grow the buffer without bound.
TEST_F(Screen, APolygonPastTheLargestKeepsItsFirstPointsAndItsLast) {
  Open();
  krux::BGNPIC(1);
  Send({Word(1, 11, 8)});
  Point(3, 0.1f, 0.1f);
  for (int i = 2; i < krux::kMaxVertices; ++i) Point(3, 0.5f, 0.1f);
  for (int i = 0; i < 50; ++i) Point(3, 0.9f, 0.9f);  // each replaces the last
  Point(3, 0.1f, 0.5f);
  Send({Word(0, 11, 8)});
  krux::ENDPIC();
  EXPECT_TRUE(Lit(45, 45));
  EXPECT_FALSE(Lit(200, 200));
  EXPECT_FALSE(Lit(268, 268));
}

TEST_F(Screen, APolygonOfValue2IsDrawnAsLines) {
  Open();
  krux::BGNPIC(1);
  Send({Word(2, 11, 8)});
  Point(1, 0.2f, 0.2f);
  for (const auto& [x, y] : {std::pair{0.6f, 0.2f}, {0.6f, 0.6f}, {0.2f, 0.6f}, {0.2f, 0.2f}}) Point(3, x, y);
  Send({Word(0, 11, 8)});
  krux::ENDPIC();
  EXPECT_TRUE(Lit(120, 60));
  EXPECT_FALSE(Lit(120, 120));
}

TEST_F(Screen, HighlightLevel1ErasesWithTheBackground) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0.1f, 0.5f, 0);
  krux::LINE(0.9f, 0.5f, 1);
  Send({Word(1, 3, 13)});
  Send({Word(0, 1, 10)});  // drawing begins again: colour := background
  krux::LINE(0.1f, 0.5f, 0);
  krux::LINE(0.9f, 0.5f, 1);
  krux::ENDPIC();
  EXPECT_FALSE(Lit(150, 150));
}

TEST_F(Screen, ColourTablesWithinTheScreensColoursOnly) {
  struct Case {
    const char* name;
    int bits, first;
    bool changed;
  };
  const Case cases[] = {{"in range", 8, 2, true}, {"above M", 8, 256, false}, {"two colours", 1, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gfx::Screen().config.bitspixel = c.bits;
    Open();
    const gfx::ColourTable before = gfx::Screen().colours();
    Send({Word(4, 1, 11), c.first, 10, 20, 30});
    const gfx::Rgb now = gfx::Screen().colours().table[static_cast<std::size_t>(c.first)];
    const gfx::Rgb set{10, 20, 30};
    EXPECT_EQ(now == set, c.changed);
    if (!c.changed) {
      EXPECT_EQ(now, before.table[static_cast<std::size_t>(c.first)]);
    }
    TearDown();
  }
}

}  // namespace
}  // namespace krxdwin_test
