// The raster window layer: drawing conventions, resizing, input and dumps.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "krux/drivers/krxgfx/krxgfx.h"
#include "tests/krux/drivers/krxgfx/window_fixture.h"

namespace {

namespace gfx = krux::gfx;

class Layer : public krux_test::ScreenLayer {
 protected:
  void SetUp() override {
    ScreenLayer::SetUp();
    Open(1, 20, 10, 0);
  }
  static int Count() {
    int n = 0;
    for (const std::string& row : Picture()) n += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    return n;
  }
  static void Line(std::vector<int> x, std::vector<int> y, gfx::LineAttr a) {
    L().KrxPolyline(x, y, static_cast<int>(x.size()), a);
  }
};

TEST_F(Layer, PolylineLeavesItsEndPointAndFlipsY) {
  Line({0, 4}, {0, 0}, {1, 1, 0});
  const auto p = Picture();
  EXPECT_EQ(p[9].substr(0, 6), "####..");  // y = 0 is the bottom row
  EXPECT_EQ(Count(), 4);
}

TEST_F(Layer, LineTypesAndPens) {
  struct Case {
    int ltype, width, painted;
  };
  // 0 nothing; 2 a dot at the last point, seen only with a wider pen;
  // dotted over 16 pixels 2 on 2 off; dashed 6 on 3 off; a 3-pixel pen
  // paints 3 x 3 around each of the 16 points.
  const Case cases[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 9}, {3, 0, 8}, {4, 0, 12}, {5, 0, 10}, {1, 3, 54}};
  for (const Case& c : cases) {
    SetUp();
    Line({1, 17}, {5, 5}, {1, c.ltype, c.width});
    EXPECT_EQ(Count(), c.painted) << "line type " << c.ltype << " width " << c.width;
  }
}

TEST_F(Layer, ZeroLengthSegmentIsADotOnlyWithAWidePen) {
  Line({5, 5}, {5, 5}, {1, 1, 1});
  EXPECT_EQ(Count(), 0);
  Line({5, 5}, {5, 5}, {1, 1, 2});
  EXPECT_EQ(Count(), 4);
}

TEST_F(Layer, FillIsEvenOddWithAnOutline) {
  // Two overlapping squares drawn as one ring: the overlap stays empty.
  L().KrxFillArea(std::vector<int>{0, 8, 8, 0, 0, 4, 12, 12, 4, 4}, std::vector<int>{0, 0, 8, 8, 0, 2, 2, 9, 9, 2}, 10, 1);
  const auto p = Picture();
  EXPECT_EQ(p[9 - 1][1], '#');   // first square only
  EXPECT_EQ(p[9 - 5][6], '.');   // the overlap
  EXPECT_EQ(p[9 - 5][10], '#');  // second square only
  EXPECT_EQ(p[9 - 8][8], '#');   // an outline point
}

TEST_F(Layer, ColoursOfIndexes) {
  const std::vector<std::int32_t> rgb = {10, 20, 30};
  L().KrxSetPalette(256, rgb, 1);
  struct Case {
    int index;
    gfx::Rgb rgb;
  };
  const Case cases[] = {{-1, gfx::kBlack}, {-2, gfx::kWhite}, {-3, gfx::kGrey}, {-9, gfx::kGrey},
                        {0, gfx::kBlack},  {1, gfx::kWhite},  {2, gfx::kBlack}, {256, {10, 20, 30}}, {999, {10, 20, 30}}};
  for (const Case& c : cases) EXPECT_EQ(L().colours().of(c.index), c.rgb) << c.index;
}

TEST_F(Layer, PixelRowLowBytesFromTheTopLeft) {
  const std::vector<std::int32_t> values = {1, 0x101, 0};
  L().KrxPixelRow(2, 3, values, 3);
  const auto p = Picture();
  EXPECT_EQ(p[9 - 3].substr(2, 3), "##.");
}

TEST_F(Layer, ResizeKeepsTheRasterAndPadsWithTheBackground) {
  Line({0, 20}, {9, 9}, {1, 1, 0});  // the top row
  L().resize(1, 10, 5);
  ASSERT_EQ(L().raster(1)->width(), 20);
  ASSERT_EQ(L().raster(1)->height(), 10);
  EXPECT_EQ(L().clientSize(1), (std::pair<int, int>{10, 5}));
  L().resize(1, 30, 12);
  const gfx::Raster* r = L().raster(1);
  ASSERT_EQ(r->width(), 30);
  ASSERT_EQ(r->height(), 12);
  EXPECT_EQ(r->at(19, 0), gfx::kWhite);  // old content at the top left
  EXPECT_EQ(r->at(25, 0), gfx::kBlack);  // padding
  EXPECT_EQ(r->at(5, 11), gfx::kBlack);
}

TEST_F(Layer, WithoutBackingAnExposePaintsTheBackground) {
  Open(2, 8, 8, -1);
  Line({0, 8}, {4, 4}, {1, 1, 0});
  L().expose(2);
  EXPECT_EQ(L().pixel(2, 3, 3), gfx::kBlack);
}

TEST_F(Layer, InputEventsAndPaste) {
  gfx::Ui().clipboardText = [] { return std::string("ab\x16"); };
  L().character(1, 22);
  L().character(1, 'x');
  L().key(1, 0x70);
  L().key(1, 0x25);
  L().key(1, 0x41);
  L().pointer(1, 3, 4, 5);
  std::vector<std::pair<int, int>> got;
  for (const gfx::Event& e : L().events()) got.emplace_back(e.type, e.code);
  const std::vector<std::pair<int, int>> want = {{7, 'a'}, {7, 'b'}, {7, 22}, {7, 'x'}, {9, 0x70}, {10, 0x25}, {5, 0}};
  EXPECT_EQ(got, want);
}

TEST_F(Layer, TextAligns) {
  const std::vector<std::int32_t> chars = {'A', 'B'};
  // Cell 2h = 10: advance 6, ascent 7; right alignment moves it left by w,
  // so that "AB" starts at x = 0, its feet on the baseline row 9 - 1.
  EXPECT_EQ(L().KrxText(chars, 2, {12, 1, 1, 0, 5, 0, 1000}, 0, 0), 12);
  L().KrxText(chars, 2, {12, 1, 1, 0, 5, 0, 1000}, 0, 1);
  const auto p = Picture();
  EXPECT_EQ(p[9 - 1][0], '#');  // the foot of the A
  EXPECT_EQ(p[9 - 1][6], '#');  // the B's bottom stroke
  for (const std::string& row : p) EXPECT_EQ(row.substr(11), std::string(9, '.'));
  EXPECT_EQ(p[9], std::string(20, '.'));
}

TEST_F(Layer, DumpsAreImagesAPersonCanOpen) {
  Line({0, 3}, {9, 9}, {1, 1, 0});
  const std::string ppm = testing::TempDir() + "layer.ppm";
  const std::string png = testing::TempDir() + "layer.png";
  ASSERT_TRUE(L().dump(1, ppm));
  ASSERT_TRUE(L().dump(1, png));
  std::ifstream in(ppm, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string head = "P6\n20 10\n255\n";
  ASSERT_EQ(bytes.size(), head.size() + 20 * 10 * 3);
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_EQ(static_cast<unsigned char>(bytes[head.size()]), 255);      // (0, 0) white
  EXPECT_EQ(static_cast<unsigned char>(bytes[head.size() + 9]), 0);    // (3, 0) black
  std::ifstream pin(png, std::ios::binary);
  char sig[8] = {};
  pin.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_FALSE(L().dump(1, "/nonexistent-dir/x.ppm"));
}

TEST(Escapement, TurnedTextKeepsItsBaselineStartOnThePoint) {
  struct Case {
    int escapement, dx, dtop;
  };
  // Ascent 21: at 45 degrees left by trunc(21 sin 45) = 14, down by
  // 21 - trunc(21 cos 45) = 7; tenths below a whole degree are dropped.
  const Case cases[] = {{0, 0, 0}, {450, -14, 7}, {459, -14, 7}, {900, -21, 21}, {1800, 0, 42}};
  for (const Case& c : cases) {
    int x = 100, top = 50;
    gfx::EscapementShift(21, c.escapement, x, top);
    EXPECT_EQ(x - 100, c.dx) << c.escapement;
    EXPECT_EQ(top - 50, c.dtop) << c.escapement;
  }
}

}  // namespace
