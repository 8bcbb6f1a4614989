// The identification mark on the recording kernel: its box by corner and
// size, the misuse that ends the program, its 22 polygons with their
// colours, the point tolerance of the device, and its place in the header.
#include <cstdio>

#include "skizra/src/szmark.h"
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Mark : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    OnDummyDevice();
  }
  static void BeginA() {
    int st = 9;
    skizra::SZBDRW(st);
    ASSERT_EQ(st, 0);
    skizra::SZBDIS("3D", "A", st);
    ASSERT_EQ(st, 0);
    krec::recorder.log.clear();
  }
  static void End() {
    int st = 9;
    skizra::SZEDIS(st);
    skizra::SZEDRW(st);
  }
  // The colour index selected before each polygon.
  static std::vector<int> PolygonColours() {
    std::vector<int> v;
    int colour = -1;
    for (const krec::Call& c : krec::recorder.log) {
      if (c.name == "COTIND") colour = c.ints[0];
      if (c.name == "POLY3") v.push_back(colour);
    }
    return v;
  }
};

TEST_F(Mark, TheBoxIsPlacedByItsCornerOrCentre) {
  struct Case {
    std::string_view pos, dir;
    float x, y, size;
    std::array<float, 4> box;  // xmin, xmax, ymin, ymax
  };
  const Case cases[] = {
      {"C", "W", 0, 0, 376, {-188, 188, -294, 294}},
      {"UL", "H", 1, 10, 588, {1, 377, -578, 10}},
      {"UR  ", "h", 5, 3, 58.8F, {-32.6F, 5, -55.8F, 3}},
      {"LL", "w", 2, 1, 37.6F, {2, 39.6F, 1, 59.8F}},
      {"LR", "W", 0, 0, 3.76F, {-3.76F, 0, 0, 5.88F}},
  };
  for (const Case& c : cases) {
    std::array<float, 4> b{};
    skizra::RYXSIZ(c.pos, c.x, c.y, c.dir, c.size, b[0], b[1], b[2], b[3]);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(b[k], c.box[k], 1e-4F) << c.pos << " " << k;
  }
}

TEST_F(Mark, AnUnknownCornerOrDirectionEndsTheProgram) {
  // The system-error exit's lines to standard error, where the death
  // test reads them.
  const auto fails = [](std::string_view pos, std::string_view dir) {
    notika::MsgSetOutput([](int, int, std::string_view text) { std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data()); });
    float a = 0, b = 0, c = 0, d = 0;
    skizra::RYXSIZ(pos, 0, 0, dir, 1, a, b, c, d);
  };
  EXPECT_EXIT(fails("XX", "W"), ::testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: RYXSIZ");
  EXPECT_EXIT(fails("ul", "H"), ::testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: RYXSIZ");
  EXPECT_EXIT(fails("UL", "X"), ::testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: RYXSIZ");
}

TEST_F(Mark, TwentyTwoPolygonsInTheMarksColours) {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  int st = 9;
  // No display is being drawn: nothing is drawn, the box is not computed.
  skizra::SZDRYX("UL", 0.1F, 0.9F, "H", 0.1F, x1, x2, y1, y2, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(x2, 0.0F);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZDRYX", "A display is not being drawn"));
  EXPECT_TRUE(krec::Calls("POLY3").empty());

  BeginA();
  const int a = skizra::szdis.markA, b = skizra::szdis.markB, fg = skizra::szdis.fgIndex, bg = skizra::szdis.bgIndex;
  ASSERT_GT(a, 1);
  skizra::SZDRYX("LL", 0.2F, 0.3F, "W", 0.376F, x1, x2, y1, y2, st);
  EXPECT_EQ(st, -1);
  EXPECT_FLOAT_EQ(x2, 0.576F);
  EXPECT_FLOAT_EQ(y2, 0.888F);
  // The colour order A, C C C, A A A A, B, C x 11, B, C; C is the
  // foreground on a screen.
  std::vector<int> expected = {a, fg, fg, fg, a, a, a, a, b};
  expected.insert(expected.end(), 11, fg);
  expected.insert(expected.end(), {b, fg});
  EXPECT_EQ(PolygonColours(), expected);
  // The first polygon is the box; each is one picture, and the caller's
  // picture is ended before and begun again after.
  const std::vector<krec::Call> polys = krec::Calls("POLY3");
  ASSERT_EQ(polys.size(), 22u);
  EXPECT_EQ(polys[0].ints.at(0), 4);
  EXPECT_THAT(std::vector<float>(polys[0].reals.begin(), polys[0].reals.begin() + 4),
              ElementsAre(0.2F, 0.576F, 0.576F, 0.2F));
  EXPECT_EQ(krec::Names().front(), "ENDPIC");
  EXPECT_EQ(krec::Names().back(), "BGNPIC");
  EXPECT_EQ(krec::Calls("BGNPIC").size(), 23u);
  // Each cubic segment adds ten points: the disc has 1 + 4 x 10.
  EXPECT_EQ(polys[20].ints.at(0), 41);

  // With the colour switch off: foreground and background only.  A device
  // tolerance merges the points closer than it.
  skizra::szdis.colourOn = false;
  krec::recorder.deviceData[4] = krec::recorder.deviceData[6] = 0.2F;  // 0.1 mark units
  krec::recorder.log.clear();
  skizra::SZWMKD(0, 376, 0, 588, 7, 8, 9);
  EXPECT_EQ(krec::Calls("POLY3").at(20).ints.at(0), 41);
  krec::recorder.deviceData[4] = krec::recorder.deviceData[6] = 40.0F;  // 20 mark units
  krec::recorder.log.clear();
  skizra::SZDRYX("C", 0.5F, 0.5F, "H", 0.2F, x1, x2, y1, y2, st);
  expected.assign(22, fg);
  for (std::size_t k : {1u, 2u, 3u}) expected[k] = bg;
  for (std::size_t k = 9; k < 20; ++k) expected[k] = bg;
  expected[21] = bg;
  EXPECT_EQ(PolygonColours(), expected);
  EXPECT_LT(krec::Calls("POLY3").at(20).ints.at(0), 41);
  End();
}

TEST_F(Mark, TheHeaderTextStartsRightOfTheMark) {
  skizra::szdis.idTemplate.assign("QUELM RYX PROG VERS");
  int st = 9;
  skizra::SZBDRW(st);
  ASSERT_EQ(st, 0);
  krec::recorder.log.clear();
  End();
  const float w = skizra::szdis.chrwid, h = skizra::szdis.chrhgt;
  const std::vector<krec::Call> polys = krec::Calls("POLY3");
  ASSERT_EQ(polys.size(), 22u);
  // The box: upper left at (w, 1 - 0.1 h), 1.3 h high.
  const std::vector<float>& box = polys[0].reals;  // x of 4 points, then y, then z
  EXPECT_FLOAT_EQ(box[0], w);
  EXPECT_NEAR(box[6], 1.0F - 0.1F * h, 1e-6F);
  EXPECT_NEAR(box[4], 1.0F - 1.4F * h, 1e-6F);
  const float right = w + 376.0F * 1.3F * h / 588.0F;
  EXPECT_NEAR(box[1], right, 1e-6F);
  float x = 0;
  for (const krec::Call& c : krec::recorder.log) {
    if (c.name == "LINE3" && c.ints[0] == 0) x = c.reals[0];
    if (c.name == "CHARC" && c.text == "QUELM KOLVANTER 3.6-02") break;
  }
  EXPECT_NEAR(x, right + w, 1e-6F);
}

}  // namespace
}  // namespace sztest
