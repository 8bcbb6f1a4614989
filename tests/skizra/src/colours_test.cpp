// The object colours of a display, the colour index an object is drawn
// with, and the colour table sent to the device.
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Colours : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    WithSelectedDisplay();
  }
};

TEST_F(Colours, ANewDisplayHasTheDefaultForEveryObjectKind) {
  for (std::string_view o : {"Point", "Line", "Polygon-Surface", "Element-Centroid", "Element-Node",
                             "Element-Edge", "Text"})
    EXPECT_EQ(Colour(o), strlib::Padded("DEFAULT", 20)) << o;
  for (int e = 1; e <= 10; ++e) EXPECT_EQ(Colour("POLYGON-EDGE", e), strlib::Padded("DEFAULT", 20));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Colours, PutLooksTheNameUpExactFirstThenUniqueThenDefault) {
  struct Case {
    std::string_view put;
    int value;  // the colour value held afterwards, -2 refused
  } const cases[] = {
      {"YELLOW", 7},      {"yellow", 7},   {"Default", -1}, {"DEF", -1},        {"D", -1},
      {"ABSINTHEX", 17}, {"GREY", -2}, {"PINK", -2},    {"ABS", 17},     {"BACKGROUND", 0},  {"WHITE", 33},
  };
  for (const Case& c : cases) {
    skizra::Display(3, 1).line = 99;
    PutColour("Line", c.put);
    const std::vector<std::string> lines = Lines();
    if (c.value == -2) {
      EXPECT_EQ(skizra::Display(3, 1).line, 99) << c.put;
      EXPECT_THAT(lines, ElementsAre("SZOCOL called with illegal COLOUR: " + std::string(c.put)));
    } else {
      EXPECT_EQ(skizra::Display(3, 1).line, c.value) << c.put;
      EXPECT_TRUE(lines.empty()) << c.put;
    }
  }
  PutColour("Text", "yellow");
  EXPECT_EQ(Colour("Text"), strlib::Padded("YELLOW", 20));
  // The name is cut or padded to the caller's length.
  EXPECT_EQ(Colour("Text", 0, 3), "YEL");
  // Only "GET" gets: "get" puts the text it is given, here a colour.
  std::string c = strlib::Padded("RED", 20);
  skizra::SZOCOL("get", "Text", 0, c);
  EXPECT_EQ(skizra::Display(3, 1).text, 2);
  EXPECT_EQ(c, strlib::Padded("RED", 20));
  PutColour("Wire", "RED");
  EXPECT_THAT(Lines(), ElementsAre("SZOCOL called with illegal OBJECT: Wire"));
}

TEST_F(Colours, PolygonEdgesByNumber) {
  PutColour("Polygon-Edge", "CYAN", 0);
  for (int e = 1; e <= 10; ++e) EXPECT_EQ(Colour("Polygon-Edge", e), strlib::Padded("CYAN", 20));
  PutColour("Polygon-Edge", "RED", 3);
  PutColour("Polygon-Edge", "RED", 11);
  EXPECT_EQ(skizra::Display(3, 1).edge, (std::array<int, 10>{5, 5, 2, 5, 5, 5, 5, 5, 5, 5}));
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Colour("Polygon-Edge", 0), std::string(20, ' '));
  EXPECT_THAT(Lines(), ElementsAre("SZOCOL called with GET and illegal polygon edge number: 0"));
}

TEST_F(Colours, CurvesOfTheSelectedGraph) {
  // Not a graph display.
  PutColour("Curve", "RED", 1);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZOCOL",
                                   "No graph display is selected"));
  Made("GRAPH", "G");
  Select("GRAPH", "G");
  int x = 0, y = 0, curve = 0, st = 0;
  const std::vector<float> v = {1, 2};
  skizra::SZDCXY(2, v, v, "c", "Points", x, y, curve, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Colour("Curve", curve), strlib::Padded("DEFAULT", 20));
  PutColour("Curve", "GREEN", curve);
  EXPECT_EQ(Colour("Curve", curve), strlib::Padded("GREEN", 20));
  PutColour("Curve", "GREEN", curve + 1);
  EXPECT_EQ(Colour("Curve", curve + 1), std::string(20, ' '));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Colours, IndexOfAnObjectInColourAndWithout) {
  EXPECT_EQ(skizra::SZWGCO(2, 7), 7);
  EXPECT_EQ(skizra::SZWGCO(5, -1), 7);
  EXPECT_EQ(skizra::SZWGCO(6, -1), 5);
  EXPECT_EQ(skizra::SZWGCO(7, -1), 2);
  EXPECT_EQ(skizra::SZWGCO(8, -1), 1);
  EXPECT_EQ(skizra::SZWGCO(-1, -1), 7);
  EXPECT_EQ(skizra::SZWGCO(-14, -1), 7);
  EXPECT_EQ(skizra::SZWGCO(-13, -1), 13);
  EXPECT_EQ(skizra::SZWGCO(-6, -1), 2);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(skizra::SZWGCO(9, -1), 1);
  EXPECT_THAT(Lines(), ElementsAre("Illegal use of SZWGCO: Trying to get a",
                                   "default colour for an unknown object number: 9"));
  skizra::szdis.colourOn = false;
  EXPECT_EQ(skizra::SZWGCO(2, 2), 1);   // RED
  EXPECT_EQ(skizra::SZWGCO(7, -1), 1);  // a default
  EXPECT_EQ(skizra::SZWGCO(-3, -1), 1); // a curve default
  EXPECT_EQ(skizra::SZWGCO(2, 0), 0);   // BACKGROUND
  skizra::SZWSCO(2, 5);
  EXPECT_THAT(krec::Calls("COTIND").at(0).ints, ElementsAre(1));
}

TEST_F(Colours, SourcesOfThePrimitives) {
  skizra::SZWCIN("Polygon-Edge", "Element-Edge");
  skizra::SZWCIN("Text", "Element-N");
  EXPECT_EQ(skizra::szdis.csource[0], (std::array<int, 5>{-1, -1, -1, 7, 6}));
  skizra::SZWCIN("Circle", "Default");
  skizra::SZWCIN("Text", "Beam");
  EXPECT_THAT(Lines(), ElementsAre("SZWCIN called with illegal primitive: Circle",
                                   "SZWCIN called with illegal high-level object: Beam"));
}

TEST_F(Colours, TheDefaultTableIsSentWithoutTheDevicesOwnTwoAndTheMarkColoursAfterIt) {
  skizra::SZWCTB();
  ASSERT_THAT(krec::Names(), ElementsAre("COTHLS", "COTRGB", "COTRGB"));
  const krec::Call hls = krec::Calls("COTHLS").at(0);
  EXPECT_THAT(hls.ints, ElementsAre(2, 32));
  ASSERT_EQ(hls.reals.size(), 96u);
  EXPECT_THAT(std::vector<float>(hls.reals.begin(), hls.reals.begin() + 6),
              ElementsAre(0.0F, 0.5F, 1.0F, 120.0F, 0.5F, 1.0F));  // RED, GREEN
  EXPECT_FLOAT_EQ(hls.reals[3 * 2], 240.0F);                      // BLUE: 0 - 120 + 360
  EXPECT_FLOAT_EQ(hls.reals[3 * 31 + 1], 1.0F);                   // WHITE
  const auto rgb = krec::Calls("COTRGB");
  EXPECT_THAT(rgb[0].ints, ElementsAre(35, 1));
  EXPECT_THAT(rgb[0].reals, ElementsAre(0.048F, 0.254F, 0.603F));
  EXPECT_THAT(rgb[1].ints, ElementsAre(36, 1));
  EXPECT_THAT(rgb[1].reals, ElementsAre(0.273F, 0.605F, 0.137F));
}

TEST_F(Colours, RampsAndTablesOfTheCaller) {
  skizra::SZWCTI("Mono-Grey", 125, {}, {});
  const skizra::SzDis& s = skizra::szdis;
  EXPECT_EQ(s.ncol, 127);
  EXPECT_FLOAT_EQ(s.ctab[2].lightness, 86.0F);
  EXPECT_FLOAT_EQ(s.ctab[126].lightness, 14.0F);
  EXPECT_FLOAT_EQ(s.ctab[64].lightness, 86.0F - 72.0F * 62.0F / 124.0F);
  EXPECT_FLOAT_EQ(s.ctab[2].saturation, 0.0F);
  EXPECT_EQ(s.markA, 128);
  EXPECT_EQ(s.markB, 129);
  // A name stored earlier still names its entry, now a shade.
  PutColour("Line", "RED");
  EXPECT_EQ(skizra::Display(3, 1).line, 2);
  skizra::SZWCTI("Mono-Red", 1, {}, {});
  EXPECT_EQ(s.ncol, 3);
  EXPECT_FLOAT_EQ(s.ctab[2].lightness, 86.0F);
  EXPECT_FLOAT_EQ(s.ctab[2].hue, 120.0F);
  EXPECT_FLOAT_EQ(s.ctab[2].saturation, 100.0F);
  const std::array<std::string_view, 2> names = {"Sea", "Steel"};
  const std::array<float, 6> values = {10, 20, 30, 40, 50, 60};
  skizra::SZWCTI("Specified", 2, names, values);
  EXPECT_EQ(s.ncol, 4);
  EXPECT_EQ(s.ctab[3].name.trimmed(), "Steel");
  EXPECT_FLOAT_EQ(s.ctab[3].saturation, 60.0F);
  PutColour("Line", "sea");
  EXPECT_EQ(Colour("Line"), strlib::Padded("SEA", 20));
  // An unknown mode empties the table, and nothing is sent.
  skizra::SZWCTI("Rainbow", 0, {}, {});
  EXPECT_EQ(s.ncol, 0);
  krec::recorder.log.clear();
  Lines();
  skizra::SZWCTB();
  EXPECT_TRUE(krec::recorder.log.empty());
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZWCTB",
                                   "The colour table has not been initialized"));
}

}  // namespace
}  // namespace sztest
