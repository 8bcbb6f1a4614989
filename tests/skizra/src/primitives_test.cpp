// The primitives on the recording kernel: polygons and lines widen the
// extents, are dropped beyond a window edge and drawn at once while the
// polygon store is not collecting; labels break their lines or stack them.
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Primitives : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    DrawingDisplay();
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> v;
    for (const krec::Call& c : krec::Calls("CHARC")) v.push_back(c.text);
    return v;
  }
};

TEST_F(Primitives, EdgeCountsOutlinesAndPolygonsBeyondTheWindow) {
  const std::array<float, 2> x{0.2F, 0.7F}, y{0.3F, 0.6F}, z{0.1F, 0.4F};
  int st = 9;
  skizra::SZDPOL(0, 0, {}, x, y, z, 2, 1, st);
  EXPECT_EQ(st, 9);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("SZDPOL: No. of Polygon edges =  2,", "should be [3,10]"));
  EXPECT_TRUE(krec::recorder.log.empty());
  // Style 2001 with one edge: a single line from the first point to the
  // second, and both points reach the extents.
  skizra::SZDPOL(0, 0, {}, x, y, z, 1, 2001, st);
  EXPECT_EQ(st, 0);
  const std::vector<krec::Call> pen = krec::Calls("LINE3");
  ASSERT_EQ(pen.size(), 2U);
  EXPECT_EQ(pen[0].ints[0], 0);
  EXPECT_EQ(pen[0].reals, (std::vector<float>{0.2F, 0.3F, 0.1F}));
  EXPECT_EQ(pen[1].ints[0], 1);
  EXPECT_EQ(pen[1].reals, (std::vector<float>{0.7F, 0.6F, 0.4F}));
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  EXPECT_EQ(skizra::szdis.extents.all, 2);
  // The two points as an outline of two edges: the one line, there and
  // back, and both points reach the extents.
  krec::recorder.log.clear();
  skizra::SZDPOL(0, 0, {}, x, y, z, 2, 2001, st);
  EXPECT_EQ(st, 0);
  const std::vector<krec::Call> outline = krec::Calls("LINE3");
  ASSERT_EQ(outline.size(), 3U);
  EXPECT_EQ(outline[1].reals, (std::vector<float>{0.7F, 0.6F, 0.4F}));
  EXPECT_EQ(outline[2].reals, (std::vector<float>{0.2F, 0.3F, 0.1F}));
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  EXPECT_EQ(skizra::szdis.extents.all, 4);
  // Wholly above the window top: neither drawn nor stored, but counted.
  krec::recorder.log.clear();
  const std::array<float, 3> hx{0.1F, 0.5F, 2.0F}, hy{1.2F, 1.5F, 1.1F}, hz{0, 0, 0};
  st = 9;
  skizra::SZDPOL(0, 0, {}, hx, hy, hz, 3, 1, st);
  EXPECT_EQ(st, 9);
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  EXPECT_EQ(skizra::szdis.extents.all, 7);
  EXPECT_FLOAT_EQ(skizra::szdis.extents.allBox[3], 1.5F);
  // One point inside, the others beyond different edges: drawn.
  const std::array<float, 3> sx{0.5F, -1.0F, 3.0F}, sy{0.5F, 2.0F, -2.0F};
  skizra::SZDPOL(0, 0, {}, sx, sy, hz, 3, 1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(krec::Calls("POLY3").size(), 1U);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Primitives, TheDrawingStepChecksInItsOwnName) {
  const std::array<float, 3> x{0.2F, 0.7F, 3.0F}, y{0.3F, 0.6F, 3.0F}, z{0.1F, 0.4F, 0.0F};
  int st = 9;
  skizra::SZVPOL(0, 0, {}, x, y, z, 2, 1, st);
  EXPECT_EQ(st, 9);
  EXPECT_THAT(Lines(), ElementsAre("SZVPOL: No. of Polygon edges =  2,", "should be [3,10]"));
  // The step itself widens no extents.
  skizra::SZVPOL(0, 0, {}, x, y, z, 3, 1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(krec::Calls("POLY3").size(), 1U);
  EXPECT_EQ(skizra::szdis.extents.all, 0);
  skizra::SZEDIS(st);
  Lines();
  skizra::SZVPOL(0, 0, {}, x, y, z, 3, 1, st);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine SZVPOL", "A display is not being drawn"));
}

TEST_F(Primitives, NothingIsDrawnWithoutADisplayBeingDrawn) {
  int st = 9;
  skizra::SZEDIS(st);
  krec::recorder.log.clear();
  skizra::SZDLIN(0, std::array<float, 2>{0, 1}, std::array<float, 2>{0, 1}, std::array<float, 2>{0, 0}, -1, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine SZDLIN", "A display is not being drawn"));
  EXPECT_TRUE(krec::recorder.log.empty());
}

TEST_F(Primitives, LabelLinesAreBrokenOrStacked) {
  struct Case {
    const char* what;
    std::array<std::string_view, 3> lines;
    std::vector<std::string> sent;
  } const cases[] = {
      {"three lines", {"l1", "l2", "l3"}, {"l1@N", "l2@N", "l3"}},
      {"blank second line", {"l1", "  ", "l3"}, {"l1@N", "@N", "l3"}},
      {"blank last line", {"l1", "l2", " "}, {"l1@N", "l2@N"}},
  };
  const std::array<float, 3> p{0.4F, 0.4F, 0.0F};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    krec::recorder.log.clear();
    int st = 9;
    skizra::SZDTXL(0, p, c.lines, 3, st);
    EXPECT_EQ(st, 9);
    EXPECT_EQ(Texts(), c.sent);
  }
  int st = 9;
  skizra::SZDTXL(0, p, {}, 0, st);
  EXPECT_EQ(st, -1);
  // With alignment and the multi-line switch on, the lines are stacked by
  // their justification.
  skizra::szdis.labaln = 1;
  float angle = 0.0F;
  skizra::SZSTXA(std::array<float, 6>{}, 2, angle, 0.0F, 0.0F, 1);
  krec::recorder.log.clear();
  const std::array<std::string_view, 3> three{"l1", "l2", "l3"};
  skizra::SZDTXL(0, p, three, 3, st);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"l1", "l2", "l3"}));
  const std::vector<krec::Call> just = krec::Calls("CJUST");
  ASSERT_EQ(just.size(), 2U);
  EXPECT_EQ(just[1].reals, (std::vector<float>{0.5F, 1.8F}));
}

// Labels of the model keep clear of each other: one that would overlap
// another goes a box higher, lower, right or left, and is left out and
// counted when all those places are taken; the count is told on the screen
// and written in the picture when the display ends.
TEST_F(Primitives, ModelLabelsKeepClearOfEachOther) {
  skizra::szdis.chrwid = 0.02F;
  skizra::szdis.chrhgt = 0.04F;
  const std::array<float, 3> p{0.4F, 0.4F, 0.0F};
  struct Case {
    std::string_view text;
    int status;                  // 9 drawn, 1 left out
    std::array<float, 2> at;     // where it is drawn
  } const cases[] = {
      {"A1", 9, {0.4F, 0.4F}},  {"A2", 9, {0.4F, 0.44F}}, {"A3", 9, {0.4F, 0.36F}}, {"A4", 9, {0.44F, 0.4F}},
      {"A5", 9, {0.36F, 0.4F}}, {"A6", 1, {}},            {"A7", 1, {}},
      // A joint's name with its next member: drawn once, not counted.
      {"A1", 9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    krec::recorder.log.clear();
    const std::array<std::string_view, 1> line{c.text};
    int st = 9;
    skizra::SZDTXL(1, p, line, 1, st);
    EXPECT_EQ(st, c.status);
    const bool drawn = c.status == 9 && c.at[0] != 0.0F;
    EXPECT_EQ(Texts(), drawn ? std::vector<std::string>{std::string(c.text)} : std::vector<std::string>{});
    if (!drawn) continue;
    const std::vector<krec::Call> pen = krec::Calls("LINE3");
    ASSERT_FALSE(pen.empty());
    EXPECT_NEAR(pen[0].reals[0], c.at[0], 1e-5F);
    EXPECT_NEAR(pen[0].reals[1], c.at[1], 1e-5F);
  }
  // A text that is no label of the model goes where it is asked to.
  krec::recorder.log.clear();
  const std::array<std::string_view, 1> title{"T"};
  int st = 9;
  skizra::SZDTXL(0, p, title, 1, st);
  EXPECT_EQ(Texts(), std::vector<std::string>{"T"});
  EXPECT_TRUE(Lines().empty());
  krec::recorder.log.clear();
  skizra::SZEDIS(st);
  EXPECT_THAT(Lines(), ElementsAre("Labels left out where they would overlap others: 2"));
  // After the axis triad's letters.
  EXPECT_THAT(Texts(), ::testing::Contains("Labels left out (overlapping): 2"));
  // The next display starts with no labels and no count.
  skizra::SZBDIS("3D", "A", st);
  krec::recorder.log.clear();
  const std::array<std::string_view, 1> a6{"A6"};
  skizra::SZDTXL(1, p, a6, 1, st);
  EXPECT_EQ(Texts(), std::vector<std::string>{"A6"});
  skizra::SZEDIS(st);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Primitives, LabelDirectionFromTwoPoints) {
  float angle = 7.0F;
  // Alignment off: nothing changes.
  skizra::SZSTXA(std::array<float, 6>{0.5F, 0.2F, 0, 0.5F, 0.8F, 0}, 0, angle, 0.5F, 0.5F, 0);
  EXPECT_EQ(angle, 7.0F);
  EXPECT_TRUE(krec::Calls("CJUST").empty());
  skizra::szdis.labaln = 1;
  skizra::SZSTXA(std::array<float, 6>{0.5F, 0.2F, 0, 0.5F, 0.8F, 0}, 0, angle, 0.5F, 0.5F, 0);
  EXPECT_FLOAT_EQ(std::abs(angle), 90.0F);
  // An oblique line: atan(0.3 / 0.4) = 36.8699 degrees.
  skizra::SZSTXA(std::array<float, 6>{0.1F, 0.1F, 0, 0.5F, 0.4F, 0}, 0, angle, 0.0F, 0.0F, 0);
  EXPECT_NEAR(angle, 36.8699F, 1e-3);
  EXPECT_FLOAT_EQ(skizra::szdis.labelAngle, angle);
}

}  // namespace
}  // namespace sztest
