// The drawing of graphs on the recording kernel: the axis limits handed to
// the kernel, the curves left out with their messages, markers, bars,
// legend and text-box places, the character reduction of a window too
// small, and the layout of pies.
#include <cmath>

#include "skizra/src/graph.h"
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class GraphDrawing : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    OnDummyDevice();
    Made("GRAPH", "G");
    Select("GRAPH", "G");
    int st = 9;
    skizra::SZIDIS("GRAPH", "G", st);
    Lines();
  }
  static void Begin() {
    int st = 9;
    skizra::SZBDRW(st);
    ASSERT_EQ(st, 0);
    skizra::SZBDIS("GRAPH", "G", st);
    ASSERT_EQ(st, 0);
    krec::recorder.log.clear();
    Lines();
  }
  static void End() {
    int st = 9;
    skizra::SZEDIS(st);
    skizra::SZEDRW(st);
  }
  // A curve of the points X, Y with LEGEND and TYPE added to the graph.
  static int Curve(const std::vector<float>& x, const std::vector<float>& y, std::string_view legend = "",
                   std::string_view type = "Points") {
    int xv = 0, yv = 0, curve = 0, st = 9;
    skizra::SZDCXY(static_cast<int>(x.size()), x, y, legend, type, xv, yv, curve, st);
    EXPECT_EQ(st, 0);
    return curve;
  }
  static int Draw() {
    int st = 9;
    skizra::SZDGRA(st);
    return st;
  }
  static skizra::SzGraphOptions& Options() { return skizra::Display(1, skizra::szdis.selidx).graph; }
  static std::vector<float> Reals(std::string_view routine, std::size_t k = 0) {
    const std::vector<krec::Call> calls = krec::Calls(routine);
    return k < calls.size() ? calls[k].reals : std::vector<float>{};
  }
  static std::vector<float> Limits(int axis) {
    for (const std::string_view r : {"DEFAXA", "DEFAXX", "DEFAX"})
      for (const krec::Call& c : krec::Calls(r))
        if (c.ints.back() == axis) return c.reals;
    return {};
  }
};

TEST_F(GraphDrawing, FreeAxesTakeTheDataLimits) {
  Curve({0.2F, 0.5F, 0.87F}, {3, 40, 400});
  Curve({0.13F, 0.4F}, {5, 7});
  skizra::SZOASP("PUT", "Y", "LOG");
  Begin();
  EXPECT_EQ(Draw(), 0);
  EXPECT_THAT(Limits(1), ElementsAre(0.13F, 0.87F));  // the kernel rounds them
  const std::vector<float> y = Limits(2);
  ASSERT_EQ(y.size(), 2u);
  EXPECT_FLOAT_EQ(y[0], std::log10(3.0F));
  EXPECT_FLOAT_EQ(y[1], std::log10(400.0F));
  EXPECT_EQ(krec::Calls("DEFAXX").at(0).ints, (std::vector<int>{2, 2}));
  EXPECT_FLOAT_EQ(skizra::graph.steps[1], 1.0F);
  EXPECT_FLOAT_EQ(skizra::graph.steps[0], 0.1F * (0.87F - 0.13F));
  // The curves reach the kernel in axis units.
  const std::vector<float> line = Reals("PLOTAB");
  ASSERT_EQ(line.size(), 6u);
  EXPECT_FLOAT_EQ(line[3], std::log10(3.0F));
  EXPECT_FLOAT_EQ(line[5], std::log10(400.0F));
  EXPECT_TRUE(Lines().empty());
  End();
}

TEST_F(GraphDrawing, EqualValuesWidenTheAxis) {
  struct Case {
    float y;
    float low, high;
    std::string said;
  };
  const Case cases[] = {
      {2.0F, 1.0F, 3.0F, "The Y values are all identical. Using axis limits:  1.0 3.0"},
      {0.0F, -1.0F, 1.0F, "The Y values are all identical. Using axis limits:  -1.0 1.0"},
      {-2.0F, -3.0F, -1.5F, "The Y values are all identical. Using axis limits:  -3.0 -1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    skizra::SZKCUR(-1);
    skizra::SZKVEC(-1);
    int st = 9;
    skizra::SZIDIS("GRAPH", "G", st);
    Curve({1, 2}, {c.y, c.y});
    Curve({3, 4}, {c.y, c.y});
    Begin();
    EXPECT_EQ(Draw(), 0);
    EXPECT_THAT(Limits(2), ElementsAre(c.low, c.high));
    EXPECT_THAT(Levels(), ElementsAre(1));
    EXPECT_THAT(Lines(), ElementsAre(c.said));
    End();
  }
}

TEST_F(GraphDrawing, FixedAxesAndTheirRefusals) {
  Curve({1, 2}, {3, 4});
  std::array<float, 2> limits{};
  float step = 0;
  int st = 9;
  skizra::SZWAXE("W", limits, step, st);
  EXPECT_EQ(st, 1);
  EXPECT_THAT(Lines(), ElementsAre("SZWAXE called with illegal AXIS value: W"));
  // A fixed linear axis with no positive step gets a tenth of its span.
  skizra::SzAxisOptions& x = Options().axes[0];
  x.fixed = true;
  x.low = 2.0F;
  x.high = 12.0F;
  x.step = 0.0F;
  skizra::SZWAXE("X", limits, step, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(limits, ElementsAre(2.0F, 12.0F));
  EXPECT_FLOAT_EQ(step, 1.0F);
  // (the messages arrive wrapped at the message width)
  EXPECT_THAT(Lines(), ElementsAre("The step between ticks on the X axis is not positive. A default value",
                                   "has been used."));
  // Fixed logarithmic limits must both be positive, else nothing is drawn.
  x.log = true;
  x.low = 0.0F;
  Begin();
  EXPECT_EQ(Draw(), 1);
  EXPECT_THAT(Lines(), ElementsAre("The fixed limits on the X axis are not both positive. Please change the",
                                   "limits or select a linear axis."));
  EXPECT_TRUE(krec::Calls("DEFPAG").empty());
  x.low = 10.0F;
  x.high = 1000.0F;
  krec::recorder.log.clear();
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(krec::Calls("DEFAX").at(0).reals, (std::vector<float>{1.0F, 3.0F, 1.0F}));
  End();
}

TEST_F(GraphDrawing, UnusableCurvesAreLeftOut) {
  // A log axis drops the curve holding 0; with no curve left nothing is
  // drawn.
  Curve({1, 2}, {0, 5}, "Zero");
  Curve({1, 2}, {3, 4});
  skizra::SZOASP("PUT", "Y", "LOG");
  Begin();
  EXPECT_EQ(Draw(), 0);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("One or more values on the Y axis is 0 or negative.",
                                   "Graph number 1 with legend: Zero will not be drawn."));
  EXPECT_EQ(krec::Calls("PLOTAB").size(), 1u);
  End();

  skizra::SZKCUR(-1);
  skizra::SZKVEC(-1);
  int st = 9;
  skizra::SZIDIS("GRAPH", "G", st);
  skizra::SZOASP("PUT", "Y", "LOG");
  Curve({1, 2}, {-1, 5});
  Begin();
  EXPECT_EQ(Draw(), 1);
  EXPECT_THAT(Lines(), ElementsAre("One or more values on the Y axis is 0 or negative.",
                                   "Graph number 1 will not be drawn.",
                                   "There is no graph with legal data. No display has been performed."));
  EXPECT_TRUE(krec::Calls("AXIS").empty());
  End();

  // An empty X vector and X and Y of other lengths.
  skizra::SZIDIS("GRAPH", "G", st);
  skizra::SZOASP("PUT", "Y", "LIN");
  int x = 0, y = 0, curve = 0;
  skizra::SZWVEC(x, 0, {}, st);
  skizra::SZWVEC(y, 2, std::array<float, 2>{1, 2}, st);
  skizra::SZWCRV(x, y, 0, 0, "Empty", curve, st);
  skizra::SZOCUR("ADD", curve, "Points", st);
  x = 0;
  skizra::SZWVEC(x, 3, std::array<float, 3>{1, 2, 3}, st);
  skizra::SZWCRV(x, y, 0, 0, "", curve, st);
  skizra::SZOCUR("ADD", curve, "Points", st);
  Begin();
  EXPECT_EQ(Draw(), 1);
  EXPECT_THAT(Lines(), ElementsAre("The length of the X vector is 0", "Graph number 1 with legend: Empty will not be drawn.",
                                   "The length of the X and Y vector is not the same", "Graph number 2 will not be drawn.",
                                   "There is no graph with legal data. No display has been performed."));
  End();
}

TEST_F(GraphDrawing, MarkersStandAtFivePointsOfALongCurve) {
  std::vector<float> x(21), y(21);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<float>(i + 1);
    y[i] = 2.0F * static_cast<float>(i + 1) + 0.5F;
  }
  Curve(x, y);
  Curve(std::vector<float>(x.begin(), x.end() - 1), std::vector<float>(y.begin(), y.end() - 1));
  Begin();
  EXPECT_EQ(Draw(), 0);
  const std::vector<krec::Call> markers = krec::Calls("PLOMAR");
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].ints, (std::vector<int>{5, 1}));  // DELTA for the first curve
  EXPECT_THAT(markers[0].reals, ElementsAre(2, 6, 10, 14, 18, 4.5F, 12.5F, 20.5F, 28.5F, 36.5F));
  EXPECT_EQ(markers[1].ints, (std::vector<int>{20, 3}));  // every point, PLUS for the second
  EXPECT_EQ(krec::Calls("PLOTAB").size(), 2u);
  End();
}

TEST_F(GraphDrawing, HistogramBarsWithoutWidths) {
  const int curve = Curve({1, 2, 3}, {4, 6, 5}, "Bars", "Histogram");
  float low = 0, high = 0;
  int st = 9;
  skizra::SZGLIM("X", curve, low, high, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(low, 0.5F);
  EXPECT_FLOAT_EQ(high, 3.5F);
  skizra::SZGLIM("Y", curve, low, high, st);
  EXPECT_FLOAT_EQ(low, 0.0F);  // bars stand on 0
  EXPECT_FLOAT_EQ(high, 6.0F);
  skizra::SZGLIM("W", curve, low, high, st);
  EXPECT_EQ(st, 2);
  skizra::szdis.dispColour = false;  // a default fill is then hollow
  Begin();
  EXPECT_EQ(Draw(), 0);
  const std::vector<krec::Call> bars = krec::Calls("PLOBAR");
  ASSERT_EQ(bars.size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    // width 1, centre, from 0 to the value
    EXPECT_THAT(bars[j].reals, ElementsAre(1.0F, static_cast<float>(j + 1), 0.0F, std::array<float, 3>{4, 6, 5}[j]));
  }
  EXPECT_EQ(krec::Calls("BARLEG").size(), 1u);
  End();

  // One bar without a width is one unit wide.
  skizra::SZKCUR(-1);
  skizra::SZKVEC(-1);
  skizra::SZIDIS("GRAPH", "G", st);
  const int one = Curve({2}, {3}, "", "Histogram");
  skizra::SZGLIM("X", one, low, high, st);
  EXPECT_FLOAT_EQ(low, 1.5F);
  EXPECT_FLOAT_EQ(high, 2.5F);
}

TEST_F(GraphDrawing, LegendGoesRightOrBelow) {
  struct Case {
    int legends, textLines;
    bool right;
  };
  const Case cases[] = {{8, 0, true}, {1, 9, true}, {7, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legends);
    skizra::SZKCUR(-1);
    skizra::SZKVEC(-1);
    int st = 9;
    skizra::SZIDIS("GRAPH", "G", st);
    for (int i = 0; i < c.legends; ++i) Curve({1, 2}, {1, static_cast<float>(i + 2)}, "Curve " + std::to_string(i));
    std::vector<std::string> text(static_cast<std::size_t>(c.textLines), "Text line");
    skizra::SZOPTX("PUT", c.textLines, text);
    Begin();
    const float cw = skizra::szdis.chrwid, ch = skizra::szdis.chrhgt;
    const float left = skizra::szdis.curwin[0], right = skizra::szdis.curwin[1], bottom = skizra::szdis.curwin[2];
    EXPECT_EQ(Draw(), 0);
    const std::vector<krec::Call> pages = krec::Calls("DEFPAG");
    ASSERT_EQ(pages.size(), 2u);
    const float wide = static_cast<float>(std::string("Curve 0").size() + 4) * cw;
    const float wt = 9.0F * cw;
    if (c.right) {
      EXPECT_FLOAT_EQ(pages[0].reals[1], right - 9.0F * cw - std::max(wide, wt));
      EXPECT_FLOAT_EQ(skizra::graph.legendAnchor[0], pages[0].reals[1] + 3.0F * cw);
    } else {
      EXPECT_FLOAT_EQ(pages[0].reals[1], right - 5.0F * cw);
      // The band below the plot area holds eight lines and two more.
      EXPECT_NEAR(pages[1].reals[0], bottom + 2.0F * ch + ch + 10.0F * ch, 1e-6F);
      EXPECT_FLOAT_EQ(skizra::graph.legendAnchor[0], left + 3.0F * cw);
    }
    // The text box and the legend frame.
    EXPECT_EQ(krec::Calls("PLOREC").size(), c.textLines > 0 ? 2u : 1u);
    EXPECT_EQ(krec::Calls("TABLEG").size(), static_cast<std::size_t>(c.legends));
    End();
  }
}

TEST_F(GraphDrawing, AWindowTooSmallShrinksTheCharactersTenTimes) {
  Curve({1, 2}, {1, 2});
  skizra::Display(1, skizra::szdis.selidx).chrfac = 1.0F;
  Begin();
  // A window narrower than the margins of the plot area even after ten
  // reductions of the characters by 0.8.
  skizra::szdis.curwin = {0.0F, 0.5F * skizra::szdis.chrwid, 0.0F, 1.0F, 0.0F, 1.0F};
  krec::recorder.log.clear();
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(krec::Calls("DEFPAG").size(), 0u);
  EXPECT_THAT(Levels(), ElementsAre(1, 2));
  EXPECT_THAT(Lines(), ElementsAre("Viewport is too small - adjusting character size.",
                                   "Viewport is too small - adjustment of character size failed."));
  EXPECT_FLOAT_EQ(skizra::Display(1, skizra::szdis.selidx).chrfac, 1.0F);
  // Ten sizes, each 0.8 of the one before, then the size from before.
  const std::vector<krec::Call> sizes = krec::Calls("CSIZES");
  ASSERT_EQ(sizes.size(), 11u);
  for (std::size_t k = 1; k < 10; ++k) EXPECT_NEAR(sizes[k].reals[0] / sizes[k - 1].reals[0], 0.8F, 1e-5F) << k;
  EXPECT_NEAR(sizes[9].reals[0] / sizes[10].reals[0], std::pow(0.8F, 10.0F), 1e-5F);
  EXPECT_TRUE(krec::Calls("AXIS").empty());
  End();
}

TEST_F(GraphDrawing, PiesAreLaidOutInRowsWithTheLastRowCentred) {
  for (int i = 0; i < 5; ++i) Curve({1, 2, 3}, {0, 0, 0}, "", "Pie2D");
  Begin();
  EXPECT_EQ(Draw(), 0);
  const std::vector<krec::Call> pies = krec::Calls("DEFPIE");
  ASSERT_EQ(pies.size(), 5u);
  // Three columns and two rows: row 1 at the same height, row 2 lower and
  // moved half a cell right.
  EXPECT_FLOAT_EQ(pies[0].reals[1], pies[2].reals[1]);
  EXPECT_GT(pies[0].reals[1], pies[3].reals[1]);
  EXPECT_FLOAT_EQ(pies[3].reals[1], pies[4].reals[1]);
  const float cell = pies[1].reals[0] - pies[0].reals[0];
  EXPECT_FLOAT_EQ(pies[3].reals[0], pies[0].reals[0] + 0.5F * cell);
  EXPECT_FLOAT_EQ(pies[4].reals[0], pies[1].reals[0] + 0.5F * cell);
  EXPECT_TRUE(krec::Calls("AXIS").empty());
  EXPECT_EQ(krec::Calls("FILSEG").size(), 15u);
  End();
}

TEST_F(GraphDrawing, PieSegmentsAndLabels) {
  // 31 values with 31 labels: the first 30 are drawn.
  std::vector<float> sizes(31, 1.0F);
  std::string labels;
  for (int i = 0; i < 31; ++i) labels += "S" + std::to_string(100 + i);
  int v = 0, l = 0, st = 9, curve = 0;
  skizra::SZWVEC(v, 31, sizes, st);
  skizra::SZWTXT(l, 31, labels, 4, st);
  ASSERT_EQ(st, 0);
  skizra::SZWCRV(v, 0, 0, l, "Big", curve, st);
  skizra::SZOCUR("ADD", curve, "Pie2D", st);
  // 3 values with 2 labels: not drawn.
  int v3 = 0, l2 = 0, bad = 0;
  skizra::SZWVEC(v3, 3, std::array<float, 3>{1, 2, 3}, st);
  skizra::SZWTXT(l2, 2, "AABB", 2, st);
  skizra::SZWCRV(v3, 0, 0, l2, "", bad, st);
  skizra::SZOCUR("ADD", bad, "Pie2D", st);
  Begin();
  EXPECT_EQ(Draw(), 0);
  EXPECT_THAT(Levels(), ElementsAre(1, 2));
  EXPECT_THAT(Lines(), ElementsAre("The number of segments in a pie cannot be larger than 30",
                                   "Only the first 30 segments will be drawn for pie: Big",
                                   "Number of pie segment labels does not match number of values",
                                   "Pie number 2 will not be drawn."));
  const std::vector<krec::Call> segments = krec::Calls("FILSEG");
  ASSERT_EQ(segments.size(), 30u);
  EXPECT_EQ(segments[29].text.substr(0, 4), "S129");
  EXPECT_EQ(krec::Calls("PIEDEF").at(0).ints, (std::vector<int>{30}));
  EXPECT_EQ(krec::Calls("DEFPIE").size(), 1u);
  End();
}

TEST_F(GraphDrawing, SurfacesAndContoursAreInterpolatedOnAMatrix) {
  // Z on the grid of 3 X by 2 Y values: a matrix of 6 by 4 from IRRMAT.
  const auto surface = [](const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                          std::string_view type) {
    int xv = 0, yv = 0, zv = 0, curve = 0, st = 9;
    skizra::SZWVEC(xv, static_cast<int>(x.size()), x, st);
    skizra::SZWVEC(yv, static_cast<int>(y.size()), y, st);
    skizra::SZWVEC(zv, static_cast<int>(z.size()), z, st);
    skizra::SZWCRV(xv, yv, zv, 0, "", curve, st);
    skizra::SZOCUR("ADD", curve, type, st);
    ASSERT_EQ(st, 0);
  };
  surface({1, 2, 3}, {10, 20}, {5, 5, 5, 5, 5, 5}, "Surface");
  Begin();
  EXPECT_EQ(Draw(), 0);
  // Equal Z values are widened by the identical-values rule.
  EXPECT_THAT(Lines(), ElementsAre("The Z values are all identical. Using axis limits:  2.5 7.5"));
  EXPECT_THAT(Limits(3), ElementsAre(2.5F, 7.5F));
  const std::vector<krec::Call> irr = krec::Calls("IRRMAT");
  ASSERT_EQ(irr.size(), 1u);
  EXPECT_EQ(irr[0].ints, (std::vector<int>{3, 2, 6, 4}));
  EXPECT_EQ(krec::Calls("PLOMA3").at(0).ints.at(0), 6);
  EXPECT_EQ(krec::Calls("PLOMA3").at(0).ints.at(2), 6 * 4 + 100);
  EXPECT_EQ(krec::Calls("AXIS3").size(), 3u);
  EXPECT_EQ(krec::Calls("MARKER").size(), 6u);  // each data point, at most 40
  EXPECT_EQ(krec::Calls("M3GRID").size(), 2u);
  const std::vector<float> view = Reals("VUAND");
  ASSERT_EQ(view.size(), 3u);
  EXPECT_FLOAT_EQ(view[2], 1.0F / (5.0F * std::sqrt(4.0F + 100.0F + 25.0F)));
  End();

  // Scattered points: a matrix of 2 round(sqrt(5)) = 4 each way; points
  // that do not match are left out.
  skizra::SZKCUR(-1);
  skizra::SZKVEC(-1);
  int st = 9;
  skizra::SZIDIS("GRAPH", "G", st);
  surface({1, 2, 3, 4, 5}, {1, 3, 2, 5, 4}, {1, 2, 3, 4, 5}, "Contour");
  surface({1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3}, "Contour");
  Begin();
  EXPECT_EQ(Draw(), 0);
  // The message arrives wrapped at the message width.
  EXPECT_THAT(Lines(), ElementsAre("The number of points specified on the X Y and Z axis do not match each", "other.",
                                   "Curve number 2 will not be drawn."));
  const std::vector<krec::Call> pts = krec::Calls("PTSMAT");
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0].ints, (std::vector<int>{5, 4, 4}));
  ASSERT_EQ(krec::Calls("PLOCON").size(), 1u);
  EXPECT_EQ(krec::Calls("AXIS").size(), 2u);
  End();
}

}  // namespace
}  // namespace sztest
