// The section-force diagram along a member.
#include <cmath>

#include "kolvanter/src/access/kvcset.h"
#include "tests/kolvanter/src/display/display_fixture.h"

namespace disptest {
namespace {

using Msgs = std::vector<std::string>;

std::int32_t forcesKind = 0;  // what the scripted forces report
std::int32_t halved = -1;     // the load case whose forces are -0.5 times the others

// Every component at relative position x of the one-element member:
// 4 x (1 - x) - 0.5, negative near the ends and 0.5 at mid-length.
void Forces(std::int32_t npos, std::span<const std::int32_t>, std::span<const float> rpos, std::int32_t,
            std::int32_t ires, std::int32_t&, std::int32_t& icpx, std::span<char>, std::span<float> rf,
            std::span<float> cf, std::int32_t& status) {
  icpx = forcesKind;
  status = 0;
  for (std::int32_t k = 0; k < npos; ++k) {
    const float x = rpos[static_cast<std::size_t>(k)];
    const float f = 4.0f * x * (1.0f - x) - 0.5f;
    for (std::size_t c = 0; c < 6; ++c) rf[6 * static_cast<std::size_t>(k) + c] = ires == halved ? -0.5f * f : f;
    for (std::size_t c = 0; c < 12; ++c) cf[12 * static_cast<std::size_t>(k) + c] = 0.0f;
  }
}

class Diagram : public DisplayTest {
 protected:
  std::int32_t mem = 0, lc = 0;
  void SetUp() override {
    DisplayTest::SetUp();
    const std::int32_t a = Joint("JA", {1.0f, 2.0f, 3.0f}), b = Joint("JB", {11.0f, 2.0f, 3.0f});
    mem = Member("MEMB", a, b, OneElement("    TUBE", 10.0f));
    Cosines(mem, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    lc = BasicCase("     LC1");
    display::dsdraw.gres = Forces;
    forcesKind = 0;
    Lines();
  }
  std::int32_t Draw(std::int32_t comp, float scale = 2.0f) {
    std::int32_t istat = 9, res = lc;
    float phase = 1.0f;
    const std::array<std::int32_t, 1> memflg = {-1};
    const std::array<std::int32_t, 5> jlb{};
    display::DSMDIA(mem, res, memflg, jlb, -1, 0.0f, comp, scale, phase, istat);
    return istat;
  }
};

TEST_F(Diagram, ValuesArePlottedOffTheAxisAndColouredBySign) {
  ASSERT_EQ(Draw(6), 0);
  const auto e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].colour, "GREEN");
  EXPECT_EQ(e[0].slots[0], std::vector<std::string>{" MEMB"});
  std::vector<Drawn> outline;
  for (const auto& l : Of("LINE"))
    if (l.type == 4) outline.push_back(l);
  // 51 points, joined from end 1 and back to end 2.
  ASSERT_EQ(outline.size(), 52u);
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
    const float x = (outline[i].p[3] - 1.0f) / 10.0f;
    const float v = 4.0f * x * (1.0f - x) - 0.5f;
    SCOPED_TRACE(i);
    // MZ is plotted along minus local y.
    EXPECT_NEAR(outline[i].p[4], 2.0f - 2.0f * v, 1e-4f);
    EXPECT_EQ(outline[i].colour, v > 0.0f ? "RED" : "CYAN");
  }
  EXPECT_EQ(outline.back().colour, "CYAN");
  EXPECT_FLOAT_EQ(outline.back().p[3], 11.0f);
  EXPECT_FLOAT_EQ(outline.back().p[4], 2.0f);
  // The peak and both end values.
  std::vector<std::string> texts;
  for (const auto& t : Of("TEXT")) texts.push_back(t.lines[0]);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], texts[2]);
  EXPECT_EQ(rec.colours["Line"], "Default");
  EXPECT_EQ(Lines(), Msgs{});
}

TEST_F(Diagram, EachComponentHasItsOwnLabelsAndDirection) {
  const struct {
    std::int32_t comp;
    std::size_t labels;
    int axis;
    float sign;
  } cases[] = {{1, 1, 1, 1.0f}, {2, 2, 1, 1.0f}, {3, 2, 2, -1.0f}, {4, 1, 1, 1.0f}, {5, 3, 2, -1.0f}, {6, 3, 1, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comp);
    rec.log.clear();
    ASSERT_EQ(Draw(c.comp), 0);
    EXPECT_EQ(Of("TEXT").size(), c.labels);
    // The point at mid-length, value 0.5, drawn 2 x 0.5 off the axis.
    const auto l = Of("LINE");
    const float base = c.axis == 1 ? 2.0f : 3.0f;
    EXPECT_NEAR(l[25].p[3 + static_cast<std::size_t>(c.axis)], base + c.sign * 1.0f, 1e-4f);
  }
}

TEST_F(Diagram, EnvelopeDrawsTheLargestAndTheSmallestValuesEachLimitedByZero) {
  halved = BasicCase("     LC2");
  Lines();
  kolvanter::access::kvcset.isres = CaseSet({lc, halved});
  std::int32_t istat = 9, res = -99;
  float scale = 2.0f, phase = 0.0f;
  const std::array<std::int32_t, 1> off{};
  display::DSMDIA(mem, res, off, off, 0, 0.0f, 1, scale, phase, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(Of("ELEMENT").size(), 2u);
  const auto l = Of("LINE");
  ASSERT_EQ(l.size(), 2u * 52u);
  // Point 1 (end 1) and point 26 (mid-length) of each pass, along +y.
  auto value = [&](std::size_t i) { return (l[i].p[4] - 2.0f) / 2.0f; };
  EXPECT_NEAR(value(0), 0.25f, 1e-5f);
  EXPECT_NEAR(value(25), 0.5f, 1e-5f);
  EXPECT_NEAR(value(52), -0.5f, 1e-5f);
  EXPECT_NEAR(value(52 + 25), -0.25f, 1e-5f);
  // A force that is positive in every load case has a lower envelope 0.
  EXPECT_NEAR(value(52 + 20), std::min(0.0f, -0.5f * (4.0f * 0.4f * 0.6f - 0.5f)), 1e-5f);
  EXPECT_TRUE(res == lc || res == halved);
  EXPECT_EQ(Lines(), Msgs{});
  // Without a load-case selection nothing can be fetched.
  kolvanter::access::kvcset.isres = CaseSet({});
  res = -99;
  display::DSMDIA(mem, res, off, off, 0, 0.0f, 1, scale, phase, istat);
  EXPECT_EQ(istat, -4);
  EXPECT_EQ(Lines(), Msgs{"Error in DSMDIA when fetching results"});
}

TEST_F(Diagram, EarthquakeCombinationsAreRefused) {
  forcesKind = 3;
  EXPECT_EQ(Draw(6), -4);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(Lines(), (Msgs{"DSMDIA: Display diagram is not implemented", "for earthquake load combinations"}));
  std::int32_t istat = 0, res = -1;
  float scale = 1.0f, phase = 0.0f;
  const std::array<std::int32_t, 1> off{};
  display::DSMDIA(mem, res, off, off, 0, 0.0f, 1, scale, phase, istat);
  EXPECT_EQ(istat, -3);
  EXPECT_EQ(Lines(), (Msgs{"Error in DSMDIA: Resultcase address illegal", "IARRES=      -1"}));
}

}  // namespace
}  // namespace disptest
