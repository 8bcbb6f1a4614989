// Colour coding of values by the levels of the settings store.
#include "kolvanter/src/display/dsint.h"
#include "tests/kolvanter/src/display/display_fixture.h"

namespace disptest {
namespace {

class ColourCoding : public DisplayTest {
 protected:
  struct Levels {
    std::int32_t on = 0, n = 0, value = 0, legend = 0;
    std::array<std::string, 9> colours{};
    std::array<float, 8> limits{};
    float width = 0.0f;
  };
  static void Get(Levels& l) {
    std::string none(20, ' ');
    display::DSCCOL("GET", 0.0f, l.on, l.n, l.value, l.legend, l.colours, l.limits, 0, l.width, none);
  }
  static std::string Map(Levels& l, float v, std::int32_t mode = 0) {
    std::string c(20, '?');
    display::DSCCOL("PUT", v, l.on, l.n, l.value, l.legend, l.colours, l.limits, mode, l.width, c);
    EXPECT_EQ(c.size(), 20u);
    return Trim(c);
  }
};

TEST_F(ColourCoding, ValuesFallToTheFirstLimitTheyStrictlyExceed) {
  Setting("COLOR CODING", 1);
  Levels l;
  Get(l);
  EXPECT_EQ(l.on, 1);
  EXPECT_EQ(l.n, 9);
  EXPECT_EQ(l.value, 1);
  EXPECT_EQ(l.legend, 1);
  EXPECT_FLOAT_EQ(l.width, 3.0f);
  const struct {
    float v;
    const char* colour;
  } cases[] = {{1.0f, "ORANGE"},          {1.0001f, "RED"}, {0.3f, "ANTI-BACKGROUND"},
               {0.30001f, "BLUE"},        {-99.0f, "ANTI-BACKGROUND"}, {0.85f, "YELLOW"}};
  for (const auto& c : cases) EXPECT_EQ(Map(l, c.v), c.colour) << c.v;
  // With three levels only the first two limits count.
  l.n = 3;
  EXPECT_EQ(Map(l, 0.95f), "ORANGE");
  EXPECT_EQ(Map(l, 0.5f), "YELLOW");
  EXPECT_EQ(Map(l, 1.5f), "RED");
  // Limits out of order are used as they stand.
  l.limits[0] = 0.2f;
  EXPECT_EQ(Map(l, 0.95f), "RED");
  // Mode 1 also makes it the line colour.
  EXPECT_EQ(Map(l, 0.5f, 1), "RED");
  EXPECT_EQ(rec.colours["Line"], "RED");
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(ColourCoding, StoredLevelCountOutsideItsRangeIsTakenAsTheNearest) {
  Setting("COLOR CODING", 1);
  Levels l;
  Get(l);
  l.n = 12;
  EXPECT_EQ(Map(l, 0.1f), "ANTI-BACKGROUND");
  l.n = 0;
  EXPECT_EQ(Map(l, 5.0f), "RED");
}

// The colour of a usage on a member: the bands when coding is on (a life
// by the design life over it, 20 years here), the fixed rule of the range
// and its limits when it is off.
TEST_F(ColourCoding, UsageColourTakesTheBandsWhenCodedAndTheFixedRuleOtherwise) {
  setlb::DACHRC("FATIGUE LIFE", 20.0f);
  const struct {
    bool coded;
    float value;
    bool life;
    const char* range;
    float lower, upper;
    const char* colour;
  } cases[] = {
      {true, 1.0001f, false, "ABOVE", 0.8f, 0.0f, "RED"},
      {true, 0.85f, false, "BELOW", 0.8f, 0.0f, "YELLOW"},
      {true, 10.0f, true, "ABOVE", 0.8f, 0.0f, "RED"},               // usage 2
      {true, 200.0f, true, "ABOVE", 0.8f, 0.0f, "ANTI-BACKGROUND"},  // usage 0.1
      {false, 1.0f, false, "ABOVE", 0.8f, 0.0f, "RED"},
      {false, 0.8f, false, "ABOVE", 0.8f, 0.0f, "YELLOW"},
      {false, 0.79f, false, "BELOW", 0.8f, 0.0f, "GREEN"},
      {false, -1.2f, false, "ABOVE", 0.8f, 0.0f, "RED"},
      {false, 5.0e14f, true, "ABOVE", 0.8f, 0.0f, "YELLOW"},
      {false, 1.0e15f, true, "ABOVE", 0.8f, 0.0f, "RED"},
      {false, 0.81f, false, "BETWEEN", 0.5f, 0.8f, "RED"},
      {false, -0.9f, false, "BETWEEN", 0.5f, 0.8f, "RED"},
      {false, 0.8f, false, "BETWEEN", 0.5f, 0.8f, "YELLOW"},
      {false, 0.5f, false, "BETWEEN", 0.5f, 0.8f, "YELLOW"},
      {false, 0.49f, false, "BETWEEN", 0.5f, 0.8f, "GREEN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + c.range);
    Setting("COLOR CODING", c.coded ? 1 : 0);
    display::detail::ColourCoding coding = display::detail::ReadColourCoding();
    EXPECT_EQ(display::detail::UsageColour(coding, c.value, c.life, c.range, {c.lower, c.upper}), c.colour);
  }
  // Mode 1 makes the band the colour of "Line" too.
  Setting("COLOR CODING", 1);
  display::detail::ColourCoding coding = display::detail::ReadColourCoding();
  EXPECT_EQ(display::detail::UsageColour(coding, 10.0f, true, "ABOVE", {}, 1), "RED");
  EXPECT_EQ(rec.colours["Line"], "RED");
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(ColourCoding, OffReadsNothingElse) {
  Levels l;
  l.on = 7;
  l.n = 4;
  l.colours[0] = "KEPT";
  l.limits[0] = 42.0f;
  l.width = 8.0f;
  Get(l);
  EXPECT_EQ(l.on, 0);
  EXPECT_EQ(l.n, 4);
  EXPECT_EQ(l.colours[0], "KEPT");
  EXPECT_FLOAT_EQ(l.limits[0], 42.0f);
  EXPECT_FLOAT_EQ(l.width, 8.0f);
}

}  // namespace
}  // namespace disptest
