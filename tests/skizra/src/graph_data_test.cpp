// The graph data and options on the recording kernel: the curve-data pool
// and its limits, the curve table, and the option routines with their
// keywords, locks and refusals.
#include <numeric>

#include "skizra/src/graph.h"
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class GraphData : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    Started();
    Made("GRAPH", "G");
    Select("GRAPH", "G");
    Lines();
  }
  // A new real vector of N values FIRST, FIRST + 1, ...; its number.
  static int NewVector(int n, float first = 1.0F, int* status = nullptr) {
    std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)));
    std::iota(v.begin(), v.end(), first);
    int number = 0, st = 9;
    skizra::SZWVEC(number, n, v, st);
    if (status != nullptr) *status = st;
    return number;
  }
  static std::vector<float> Values(int number) {
    std::vector<float> v(static_cast<std::size_t>(skizra::SZGLEN(number)));
    int n = static_cast<int>(v.size()), st = 9;
    skizra::SZGVEC(number, 1, n, v, st);
    return v;
  }
  static std::vector<int> SlotNumbers() {
    std::vector<int> v;
    for (int i = 0; i < skizra::graph.slotsUsed; ++i) v.push_back(skizra::graph.slots[static_cast<std::size_t>(i)].number);
    return v;
  }
  static int Curve(int x, int y, std::string_view legend = "") {
    int curve = 0, st = 9;
    skizra::SZWCRV(x, y, 0, 0, legend, curve, st);
    EXPECT_EQ(st, 0);
    return curve;
  }
  static int Add(int curve, std::string_view type = "Points", std::string_view option = "ADD") {
    int st = 9;
    skizra::SZOCUR(option, curve, type, st);
    return st;
  }
  static const skizra::GraphRecord& Record() { return skizra::graph.records[0 + static_cast<std::size_t>(skizra::szdis.selidx - 1)]; }
  static const skizra::SzGraphOptions& Options() { return skizra::Display(1, skizra::szdis.selidx).graph; }
};

TEST_F(GraphData, ThePoolHoldsAtMost20000ValuesIn100Vectors) {
  int st = 9;
  const int a = NewVector(19990);
  EXPECT_EQ(a, 1);
  // Exactly the values left is stored; one more is refused and changes
  // nothing.
  EXPECT_EQ(NewVector(10, 1.0F, &st), 2);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::graph.valuesUsed, 20000);
  EXPECT_EQ(NewVector(1, 1.0F, &st), 0);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(skizra::graph.slotsUsed, 2);
  // A longer replacement fits when the old values make room.
  skizra::SZKVEC(2);
  int b = NewVector(5);
  std::vector<float> longer(10, 7.0F);
  skizra::SZWVEC(b, 10, longer, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::graph.valuesUsed, 20000);
  EXPECT_EQ(Values(b), longer);

  skizra::SZKVEC(-1);
  EXPECT_EQ(NewVector(3), 1);  // numbering starts again
  for (int i = 2; i <= 100; ++i) EXPECT_EQ(NewVector(1), i);
  EXPECT_EQ(NewVector(1, 1.0F, &st), 0);
  EXPECT_EQ(st, 1);  // the 101st vector, although values are free
  // A negative count stores nothing; an unknown number cannot be replaced.
  skizra::SZKVEC(-1);
  EXPECT_EQ(NewVector(-2, 1.0F, &st), 0);
  EXPECT_EQ(st, 1);
  int unknown = 7;
  skizra::SZWVEC(unknown, 1, std::array<float, 1>{1.0F}, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(skizra::graph.slotsUsed, 0);
}

TEST_F(GraphData, ReplacingAndDeletingKeepNumbersAndCloseGaps) {
  const int a = NewVector(3, 1.0F), b = NewVector(4, 10.0F), c = NewVector(2, 20.0F);
  int st = 9, number = b;
  skizra::SZWVEC(number, 4, std::array<float, 4>{5, 6, 7, 8}, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(SlotNumbers(), ElementsAre(a, b, c));  // same length: same slot
  number = a;
  skizra::SZWVEC(number, 1, std::array<float, 1>{9}, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(SlotNumbers(), ElementsAre(b, c, a));  // another length: the last slot
  EXPECT_EQ(skizra::graph.slots[0].start, 1);         // the values behind moved forward
  EXPECT_THAT(Values(b), ElementsAre(5, 6, 7, 8));
  EXPECT_THAT(Values(c), ElementsAre(20, 21));
  EXPECT_THAT(Values(a), ElementsAre(9));
  skizra::SZKVEC(0);
  skizra::SZKVEC(99);
  EXPECT_EQ(skizra::graph.slotsUsed, 3);
  skizra::SZKVEC(b);
  EXPECT_THAT(SlotNumbers(), ElementsAre(c, a));
  EXPECT_THAT(Values(c), ElementsAre(20, 21));
  EXPECT_EQ(skizra::graph.valuesUsed, 3);
  EXPECT_EQ(skizra::SZGLEN(b), 0);

  // Reading from element 0 starts at 1; from beyond the end gives none.
  std::array<float, 4> out{};
  int n = 4;
  skizra::SZGVEC(c, 0, n, out, st);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(st, 0);
  n = 4;
  skizra::SZGVEC(c, 3, n, out, st);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(st, 0);
  n = 4;
  skizra::SZGVEC(b, 1, n, out, st);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(st, 2);

  // Texts: cut to the reader's length with status 4; a real vector is no
  // text vector.
  int t = 0;
  skizra::SZWTXT(t, 2, "FIRSTSECND", 5, st);
  ASSERT_EQ(st, 0);
  std::string texts(8, '#');
  n = 2;
  skizra::SZGTXT(t, 1, n, texts, st, 4);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(st, 4);
  EXPECT_EQ(texts, "FIRSSECN");
  skizra::SZGTXT(c, 1, n, texts, st, 4);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(n, 0);
  skizra::SZKVEC(t);
  EXPECT_EQ(skizra::graph.charsUsed, 0);
}

TEST_F(GraphData, TheCurveTableHands100Records) {
  int st = 9, curve = 1;
  skizra::SZSCUR(curve, st);
  EXPECT_EQ(st, 1);  // the next number is not yet handed out
  const int x = NewVector(2), y = NewVector(2);
  EXPECT_EQ(Curve(x, y, "First"), 1);
  for (int i = 2; i <= 100; ++i) EXPECT_EQ(Curve(x, y), i);
  int full = 0;
  skizra::SZWCRV(x, y, 0, 0, "", full, st);
  EXPECT_EQ(full, -1);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Add(full), 2);  // and SZOCUR refuses it

  // Only a negative number empties the table.
  skizra::SZKCUR(0);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("SZKCUR currently only supports an ID input value less than 0"));
  EXPECT_EQ(skizra::graph.nextCurve, 101);
  skizra::SZKCUR(-1);
  EXPECT_EQ(Curve(x, y), 1);
  // Curve 0 made current leaves no curve for the vectors and legend.
  curve = 0;
  skizra::SZSCUR(curve, st);
  EXPECT_EQ(st, 0);
  int label = x;
  skizra::SZOARR("PUT", "Label", label);
  std::string legend = "Kept";
  skizra::SZOLEG("PUT", legend);
  curve = 1;
  skizra::SZSCUR(curve, st);
  skizra::SZOARR("GET", "Label", label);
  EXPECT_EQ(label, -1);
  // A label vector the pool does not hold is not attached.
  int missing = 77;
  skizra::SZOARR("PUT", "L", missing);
  skizra::SZOARR("GET", "label", label);
  EXPECT_EQ(label, -1);
  std::string got(60, '#');
  skizra::SZOLEG("GET", got);
  EXPECT_EQ(strlib::Trimmed(got), "");

  // SZDCXY: both vectors and the curve added; nothing for no points.
  int xv = 0, yv = 0;
  skizra::SZDCXY(2, std::array<float, 2>{1, 2}, std::array<float, 2>{3, 4}, "Made", "Histogram", xv, yv, curve, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(curve, 2);
  EXPECT_EQ(Record().count, 1);
  EXPECT_EQ(Record().entries[0].type, 2);
  skizra::SZDCXY(0, {}, {}, "None", "Points", xv, yv, curve, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(curve, -1);
  EXPECT_EQ(xv, -1);
}

TEST_F(GraphData, OptionsReadAndStoreTheirSettings) {
  std::string value(8, ' ');
  skizra::SZOASP("PUT", "X", "LINEAR");
  skizra::SZOASP("GET", "X", value);
  EXPECT_EQ(strlib::Trimmed(value), "LINEAR");
  skizra::SZOASP("PUT", "X", "LN");  // the second letter is no I
  EXPECT_TRUE(Options().axes[0].log);
  skizra::SZOASP("PUT", "Q", "LOG");  // any other axis is Z
  EXPECT_TRUE(Options().axes[2].log);
  skizra::SZOASP("SET", "Y", "LOG");
  EXPECT_THAT(Levels(), ElementsAre(2));  // level 5 shows two stars
  EXPECT_THAT(Lines(), ElementsAre("SZOASP called with unimplemented option: SET"));

  std::vector<std::string> lines(25, "line");
  skizra::SZOPTX("PUT", 25, lines);
  EXPECT_EQ(Record().textLines, 20);
  std::vector<std::string> back(3);
  skizra::SZOPTX("GET", 3, back);
  EXPECT_EQ(back[0], "line" + std::string(22, ' '));
  skizra::SZOPTX("PUT", 0, lines);
  EXPECT_EQ(Record().textLines, 0);

  std::string title(60, ' ');
  skizra::SZOATI("PUT", "Y", "Stress");
  skizra::SZOATI("L", "Y", "");
  skizra::SZOATI("PUT", "Y", "Other");
  skizra::SZOATI("GET", "Y", title);
  EXPECT_EQ(strlib::Trimmed(title), "Stress");
  skizra::SZOATI("u", "Y", "");
  skizra::SZOATI("PUT", "Y", "Other");
  EXPECT_EQ(Options().axes[1].title.str(), "Other");

  skizra::SZOTIT("PUT", 9, "Nine");
  skizra::SZOTIT("PUT", 1, std::string(70, 'T'));
  EXPECT_EQ(skizra::szdis.titles[0].str(), std::string(60, 'T'));
  std::string line(10, '#');
  skizra::SZOTIT("GET", 0, line);
  EXPECT_EQ(line, std::string(10, ' '));

  std::string adjust(6, ' ');
  skizra::SZOGAD("PUT", "fixed");
  skizra::SZOGAD("GET", adjust);
  EXPECT_EQ(adjust, "Fixed ");
  skizra::SZOGAD("PUT", "Loose");
  EXPECT_THAT(Lines(), ElementsAre("SZOGAD called with illegal CADJ: Loose"));
  EXPECT_EQ(Record().adjust, 0);
}

TEST_F(GraphData, CurvesAreAddedWithTheirTypes) {
  const int x = NewVector(2), y = NewVector(2);
  const int curve = Curve(x, y, "One");
  EXPECT_EQ(Add(0), 2);
  EXPECT_EQ(Add(curve + 1), 2);
  EXPECT_EQ(Add(curve, "Points", "DEL"), 0);
  EXPECT_THAT(Levels(), ElementsAre(2));  // level 5 shows two stars
  EXPECT_THAT(Lines(), ElementsAre("SZOCUR called with unimplemented option: DEL"));
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(Add(curve), 0);
  EXPECT_EQ(Add(curve), 1);  // the 51st
  EXPECT_EQ(Record().count, 50);

  // Curve types: "Bar" is ambiguous; a pie takes the pie default fill.
  skizra::SZKCUR(-1);
  int st = 9;
  skizra::SZIDIS("GRAPH", "G", st);
  const int pie = Curve(x, y);
  skizra::szdis.defaultFills = {0, 1, 2};
  EXPECT_EQ(Add(pie, "Bar"), 0);
  EXPECT_THAT(Lines(), ElementsAre("SZOCTY called with illegal curve type: Bar"));
  EXPECT_EQ(Record().entries[0].type, 1);
  skizra::SZOCTY("PUT", pie, "pie");
  EXPECT_EQ(Record().entries[0].type, 5);
  EXPECT_EQ(Record().entries[0].fill, 2);
  std::string type(12, '#');
  skizra::SZOCTY("GET", pie, type);
  EXPECT_EQ(strlib::Trimmed(type), "Pie2D");
}

TEST_F(GraphData, CurveLineMarkerAndFillByKeyword) {
  const int x = NewVector(2), y = NewVector(2);
  const int curve = Curve(x, y);
  ASSERT_EQ(Add(curve), 0);
  int st = 9;
  skizra::SZBDRW(st);
  skizra::SZBDIS("GRAPH", "G", st);
  ASSERT_EQ(st, 0);
  std::string type(10, '#');
  skizra::SZOTYP("GET", "Curve-Marker", curve, type);
  EXPECT_EQ(strlib::Trimmed(type), "DEFAULT");
  skizra::SZOTYP("PUT", "Curve-Line", curve, "SOLID");
  EXPECT_EQ(Options().lineTypes[0], 1);
  skizra::SZOTYP("PUT", "c-m", curve, "None");
  EXPECT_EQ(Options().markerTypes[0], 0);
  skizra::SZOTYP("PUT", "Curve-Fill", curve, "Hatched");
  EXPECT_EQ(Record().entries[0].fill, 1);
  // "D" abbreviates DEFAULT, DOTTED, DASHED and DASH-DOT.
  skizra::SZOTYP("PUT", "Curve-Line", curve, "D");
  EXPECT_THAT(Lines(), ElementsAre("SZOTYP called with illegal TYPE: D when setting Curve-Line"));
  EXPECT_EQ(Options().lineTypes[0], 1);
  // Anything but "PUT" reads: "put" gives back the stored type.
  std::string dashed = "DASHED";
  skizra::SZOTYP("put", "Curve-Line", curve, dashed);
  EXPECT_EQ(dashed, "SOLID ");
  EXPECT_EQ(Options().lineTypes[0], 1);
  skizra::SZOTYP("PUT", "Curve", curve, "SOLID");
  EXPECT_THAT(Lines(), ElementsAre("SZOTYP called with illegal OBJECT: Curve"));
  // The text font of a display whose font was never set reads blank.
  std::string font(14, '#');
  skizra::SZOTYP("GET", "TEXT", 0, font);
  EXPECT_EQ(font, std::string(14, ' '));
  skizra::SZOTYP("PUT", "TEXT", 0, "Complex-R");
  skizra::SZOTYP("GET", "TEXT", 0, font);
  EXPECT_EQ(strlib::Trimmed(font), "COMPLEX-ROMAN");
  skizra::SZEDIS(st);
  skizra::SZEDRW(st);
}

}  // namespace
}  // namespace sztest
