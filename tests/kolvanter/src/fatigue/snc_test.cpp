// The SN curves of a member's positions: library curves scaled to the
// position's Young's modulus, user curves as stored, missing curves.
#include <cmath>

#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

// The 2010 D curve in air as the library stores it.
constexpr std::array<float, 10> kSncCurveD = {3, 5.2642e7f, 7, 30.164f, 5, 0, 0, 45.606f, 0, 0};

class SnCurves : public FatigueTest {
 protected:
  // SNCGET over a member whose positions name CURVES, position i of
  // Young's modulus E[i].
  std::int32_t Get(const std::vector<std::string>& curves, const std::vector<float>& e) {
    const std::int32_t m = Tube10("      M1");
    std::vector<float> rel(curves.size(), 0.5f);
    Positions(m, rel, std::vector<std::string>(curves.size(), "Midpoint"), curves,
              std::vector<std::int32_t>(curves.size(), -1));
    std::vector<float> smat(20 * 300, 0.0f);
    for (std::size_t i = 0; i < e.size(); ++i) smat[i * 20] = e[i];
    std::int32_t st = 7;
    npar = 10;
    fat::SNCGET(m, smat, npar, {names, 16}, par, thi, st);
    return st;
  }
  float Par(int j, int p) const { return par[fat::ParAt(j, p)]; }
  std::string names = std::string(16 * 300, ' ');
  std::vector<float> par = std::vector<float>(10 * 300, -9.0f), thi = std::vector<float>(3 * 300, -9.0f);
  std::int32_t npar = 0;
};

TEST_F(SnCurves, LibraryCurveScaledToTheModulus) {
  Curve("D-AIR", "LIBRARY-RYXRPC203-2010", kSncCurveD, {0.025f, 0.025f, 0.2f});
  ASSERT_EQ(Get({"D-AIR", "D-AIR", "D-AIR"}, {2.1e11f, 7.0e10f, 2.1e5f}), 0);
  EXPECT_EQ(npar, 10);
  struct Case {
    float s0, logA0, logA1;
  };
  // By hand: S0 r, logN0 + 3 log10(S0 r), logA0 + 2 log10(S0 r).
  const Case cases[] = {{5.2642e7f, 30.164f, 45.6067f},   // steel: r = 1
                        {1.75474e7f, 28.7326f, 43.2211f}, // r = 1/3
                        {52.642f, 12.164f, 15.6067f}};    // an N/mm2 model: r = 1e-6
  for (int p = 1; p <= 3; ++p) {
    const Case& c = cases[p - 1];
    EXPECT_NEAR(Par(2, p), c.s0, c.s0 * 1e-5f) << p;
    EXPECT_NEAR(Par(4, p), c.logA0, 1e-3f) << p;
    EXPECT_NEAR(Par(8, p), c.logA1, 1e-3f) << p;
    EXPECT_FLOAT_EQ(Par(1, p), 3.0f);
    EXPECT_FLOAT_EQ(Par(3, p), 7.0f) << p;  // logN0 kept
    EXPECT_FLOAT_EQ(Par(5, p), 5.0f);
    EXPECT_FLOAT_EQ(thi[fat::ThiAt(1, p)], 0.025f);
    EXPECT_FLOAT_EQ(thi[fat::ThiAt(3, p)], 0.2f);
  }
  EXPECT_EQ(std::string(names.substr(32, 16)), strlib::Padded("D-AIR", 16));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(SnCurves, ThirdSegmentStillMeetsTheSecond) {
  // A three-segment library curve: knees S0 = 1e8 and S1 = 2e7.
  const float logA1 = 8.0f + 3 * 8.0f + 2 * 8.0f;  // 48 at S0 = 1e8 with m1 = 5
  const float logA2 = logA1 + 2 * std::log10(2e7f);
  Curve("THREE", "LIBRARY-TEST", {3, 1e8f, 8, 32, 5, 2e7f, 9, logA1, 7, logA2});
  ASSERT_EQ(Get({"THREE"}, {7.0e10f}), 0);
  const float r = 7.0e10f / 2.1e11f;
  const float s0 = 1e8f * r, s1 = 2e7f * r;
  EXPECT_NEAR(Par(6, 1), s1, s1 * 1e-5f);
  const float a0 = 8.0f + 3 * std::log10(s0), a1 = a0 + 2 * std::log10(s0), a2 = a1 + 2 * std::log10(s1);
  EXPECT_NEAR(Par(8, 1), a1, 1e-4f);
  EXPECT_NEAR(Par(10, 1), a2, 1e-4f);
  // Both branches meet: log N at S1 by segment 2 equals that by segment 3.
  EXPECT_NEAR(Par(8, 1) - 5 * std::log10(s1), Par(10, 1) - 7 * std::log10(s1), 1e-4f);
}

TEST_F(SnCurves, UserCurveAsStoredAndMissingCurveZero) {
  const std::array<float, 10> user = {3, 5.0e7f, 7, 30.1f, 5, 0, 0, 45.5f, 0, 0};
  Curve("MINE", "USER", user, {0.032f, 0.032f, 0.25f});
  ASSERT_EQ(Get({"MINE", "NOWHERE"}, {7.0e10f, 7.0e10f}), 0);
  for (int j = 1; j <= 10; ++j) EXPECT_FLOAT_EQ(Par(j, 1), user[static_cast<std::size_t>(j - 1)]) << j;
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(Par(j, 2), 0.0f) << j;
  EXPECT_FLOAT_EQ(thi[fat::ThiAt(2, 1)], 0.032f);
  EXPECT_EQ(thi[fat::ThiAt(1, 2)], -9.0f);  // the missing curve's thickness data untouched
  EXPECT_EQ(Level("Cannot find SN curve NOWHERE"), 2);
  // The caller's directory is current again.
  EXPECT_EQ(dbx::CurrentDir(), 2);
  // The position without a curve gives no result.
  std::string texts = strlib::Padded("CHORD-SIDE", 16) + strlib::Padded("BRACE-SIDE", 16);
  fat::NoCurveNoResult(2, 10, par, {texts, 16});
  EXPECT_EQ(texts, strlib::Padded("CHORD-SIDE", 16) + strlib::Padded("$NONE", 16));
}

}  // namespace
}  // namespace fattest
