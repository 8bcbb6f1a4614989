// The properties of a box section (HZ 400, BY 300, webs 10, flanges 20)
// against numbers worked out by hand: the full section, a narrowed top
// flange and a web with an ineffective zone.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "kolvanter/src/checks/checks.h"

namespace chktest {
namespace {

std::array<float, 22> BoxProps(float bt, float bb, float hwt = -1.0f, float hwn = -1.0f) {
  std::array<float, 22> p{};
  p.fill(-7.0f);
  kolvanter::checks::BOXPRO(400.0f, 10.0f, 20.0f, 20.0f, 300.0f, bt, bb, hwt, hwn, p);
  return p;
}

void ExpectBoxSlots(const std::array<float, 22>& p, std::initializer_list<std::pair<int, float>> want) {
  for (const auto& [slot, v] : want)
    EXPECT_NEAR(p[static_cast<std::size_t>(slot - 1)], v, 2e-6f * std::max(1.0f, std::fabs(v)))
        << "PROP(" << slot << ")";
}

TEST(BoxProperties, FullSection) {
  const auto p = BoxProps(300.0f, 300.0f);
  ExpectBoxSlots(p, {{1, 19200.0f}, {2, 4.626301e8f}, {3, 5.1136e8f}, {4, 2.4144e8f}, {5, 0.0f},
                     {6, 2.812724e6f}, {7, 2.5568e6f}, {8, 1.6096e6f}, {9, 9935.80f},
                     {10, 6985.79f}, {11, 0.0f}, {12, 0.0f}, {13, 1.464e6f}, {14, 9.72e5f},
                     {15, 150.0f}, {16, 200.0f}, {17, 200.0f}, {18, 2.928e6f}, {19, 1.944e6f},
                     {20, 2.28e6f}, {21, 2.5568e6f}, {22, 2.5568e6f}});
  // No ineffective zone at HWN 0: the same as the full section.
  EXPECT_EQ(BoxProps(300.0f, 300.0f, 99.0f, 0.0f), p);
}

TEST(BoxProperties, NarrowedTopFlangeKeepsTheWidthAboutZ) {
  const auto full = BoxProps(300.0f, 300.0f);
  const auto p = BoxProps(200.0f, 300.0f);
  ExpectBoxSlots(p, {{1, 17200.0f}, {16, 177.907f}, {3, 4.306980e8f}, {7, 1.939268e6f},
                     {21, 1.939268e6f}, {22, 2.420917e6f}, {17, 400.0f - 177.907f}});
  for (int slot : {4, 14, 19}) EXPECT_EQ(p[slot - 1], full[slot - 1]) << slot;
  // Flanges wider than the box: the areas use BY, the own moments the widths.
  const auto wide = BoxProps(400.0f, 400.0f);
  EXPECT_EQ(wide[0], 19200.0f);
  EXPECT_NEAR(wide[2], full[2] + 2.0f * 100.0f * 8000.0f / 12.0f, 1e-6f * full[2]);
}

TEST(BoxProperties, IneffectiveWebZone) {
  // Webs of 360: 100 effective under the top flange, 60 ineffective, 200
  // below.  A 18000; zc = (6000*10 + 6000*390 + 2000*330 + 4000*120)/18000.
  const auto p = BoxProps(300.0f, 300.0f, 100.0f, 60.0f);
  const float zc = (6000.0f * 10.0f + 6000.0f * 390.0f + 2000.0f * 330.0f + 4000.0f * 120.0f) / 18000.0f;
  const float iy = 2.0f * 300.0f * 8000.0f / 12.0f + 6000.0f * (zc - 10.0f) * (zc - 10.0f) +
                   6000.0f * (390.0f - zc) * (390.0f - zc) + 20.0f * 1.0e6f / 12.0f +
                   2000.0f * (330.0f - zc) * (330.0f - zc) + 20.0f * 8.0e6f / 12.0f +
                   4000.0f * (zc - 120.0f) * (zc - 120.0f);
  ExpectBoxSlots(p, {{1, 18000.0f}, {16, zc}, {3, iy}, {21, iy / (400.0f - zc)}, {22, iy / zc},
                     {7, iy / (400.0f - zc)}, {15, 150.0f}});
  for (int slot : {4, 5, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20}) EXPECT_EQ(p[slot - 1], 0.0f) << slot;
}

TEST(BoxRules, UnsupportedLengthByEndMoments) {
  // b 280, E/Fy 608.696, R 30458: (1950 + 1200*Msmall/Mbig)*b*s^2/R.
  const float ssq = 210000.0f / 345.0f;
  EXPECT_NEAR(kolvanter::checks::BoxLc(-100.0f, 100.0f, 280.0f, ssq, 30458.0f), 4196.80f, 0.01f);
  EXPECT_NEAR(kolvanter::checks::BoxLc(0.0f, 100.0f, 280.0f, ssq, 30458.0f), 10911.68f, 0.01f);
  EXPECT_NEAR(kolvanter::checks::BoxLc(100.0f, 100.0f, 280.0f, ssq, 30458.0f), 17626.55f, 0.02f);
}

TEST(BoxRules, EffectiveWidthOfAWall) {
  const float s = std::sqrt(210000.0f / 345.0f);
  auto be = [&](float f) { return kolvanter::checks::BoxEffectiveWidth(f, 10.0f, 400.0f, 210000.0f, s, 0.288f); };
  EXPECT_NEAR(be(-200.0f), 360.16f, 0.01f);  // above the lower bound 336.45
  EXPECT_NEAR(be(0.0f), 336.45f, 0.01f);     // no stress: the lower bound
  EXPECT_EQ(be(50.0f), 400.0f);              // tension: fully effective
  EXPECT_NEAR(be(-1.0f), 336.45f, 0.01f);    // small stress: the form turns negative
}

}  // namespace
}  // namespace chktest
