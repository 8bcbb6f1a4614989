// Member solids and section outlines on the recording kernel: the ring
// placement, the facet counts and their limits, the frames of the bodies,
// refusals, and the plates of the section types.
#include <cmath>

#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Solids : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    DrawingDisplay();
    skizra::Display(3, 1).tmpwin = {0, 1, 0, 1, -1, 1};  // diagonal sqrt 2
  }
  static float Map(float t) {
    float b = 0.0F;
    skizra::SZWMAP(1, t, b);
    return b;
  }
  static std::vector<std::vector<float>> Facets() {
    std::vector<std::vector<float>> v;
    for (const krec::Call& c : krec::Calls("POLY3")) v.push_back(c.reals);
    return v;
  }
};

TEST_F(Solids, RingsCrowdTowardsTheEndsOfLongBodies) {
  struct Case {
    float size;  // the section size, for a length of 2
    float t, position;
  } const cases[] = {
      {1.0F, 0.3F, 0.6F},         // r = 2: evenly spaced
      {1.0F, 0.8F, 1.6F},
      {2.0F / 4.5F, 0.45F, 0.65F},  // r = 4.5: f = 0.325
      {0.2F, 0.45F, 0.4F},        // r = 10: f = 0.2
      {0.2F, 0.55F, 1.6F},
      {0.2F, 0.5F, 1.0F},
      {0.2F, 1.0F, 2.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    float size = c.size;
    skizra::SZWMAP(0, 2.0F, size);
    EXPECT_NEAR(Map(c.t), c.position, 1e-5);
  }
  float size = 2.0F / 4.5F;
  skizra::SZWMAP(0, 2.0F, size);
  EXPECT_NEAR(skizra::szdis.mapShare, 0.325F, 1e-6);
}

TEST_F(Solids, ACylinderHasSevenFacetsAroundBeforeTheHiddenDisplay) {
  const std::array<float, 2> x{0.2F, 0.8F}, y{0.3F, 0.3F}, z{0.1F, 0.1F};
  int st = 9;
  skizra::SZDSOL(3, x, y, z, 0.05F, st);
  EXPECT_EQ(st, 0);
  const auto facets = Facets();
  ASSERT_EQ(facets.size(), 7U);
  // Axis along x: the reference axis is y, u1 = a x y = z, u2 = a x z = -y.
  // Facet 1 spans 0 to 2 pi / 7 at the ring ends 0.2 and 0.8.
  EXPECT_NEAR(facets[0][0], 0.2F, 1e-6);
  EXPECT_NEAR(facets[0][2], 0.8F, 1e-6);
  EXPECT_EQ(skizra::szdis.extents.all, 8 + 7 * 4);  // the bounding box, then the facets
  // The same ends and radius as a cone of equal radii: the same facets.
  krec::recorder.log.clear();
  skizra::SZDTUB(3, x, y, z, 0.05F, 0.05F, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Facets(), facets);
  // Refusals.
  skizra::SZDSOL(3, x, y, z, 0.0F, st);
  EXPECT_EQ(st, -3);
  skizra::SZDTUB(3, x, y, z, 0.05F, -1.0F, st);
  EXPECT_EQ(st, -3);
  const std::array<float, 2> same{0.5F, 0.5F};
  skizra::SZDSOL(3, same, same, same, 0.05F, st);
  EXPECT_EQ(st, -2);
}

TEST_F(Solids, FacetCountsFollowTheSizeInTheWindowUpToTheirLimits) {
  // 2000 h R / W = 400 with R 0.1 and W sqrt 2: capped at 250 around; a
  // stretch of 0.005 gets one ring.
  skizra::szdis.store.accuracy = 400.0F * std::sqrt(2.0F) / 200.0F;
  const std::array<float, 2> x{0.5F, 0.505F}, y{0.5F, 0.5F}, z{0.0F, 0.0F};
  int st = 9;
  skizra::SZDSOL(3, x, y, z, 0.1F, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(krec::Calls("POLY3").size(), 250U);
  // A cone: the mean radius counts, and the radius runs from R1 to R2.
  skizra::szdis.store.accuracy = 0.0F;
  krec::recorder.log.clear();
  const std::array<float, 2> zx{0.5F, 0.5F}, zy{0.5F, 0.5F}, zz{0.0F, 0.4F};
  skizra::SZDTUB(3, zx, zy, zz, 0.1F, 0.05F, st);
  const std::vector<krec::Call> polys = krec::Calls("POLY3");
  ASSERT_EQ(polys.size(), 7U);
  // Axis along z: reference x, u1 = z x x = y, u2 = z x y = -x; corner 1
  // at angle 0 lies at P1 + R1 u1, corner 3 at P2 + R2 (cos, sin) of 2 pi / 7.
  EXPECT_NEAR(polys[0].reals[0], 0.5F, 1e-6);
  EXPECT_NEAR(polys[0].reals[2], 0.5F - 0.05F * std::sin(2.0F * 3.1415927F / 7.0F), 1e-6);
}

TEST_F(Solids, AThinWalledSectionIsSweptAboutItsCentroid) {
  // Two plates: a flange from (-0.1, 0) to (0.1, 0), thickness 0.02, and a
  // web from (0, 0) to (0, 0.2), thickness 0.01: centroid z = 0.002 / 0.006.
  const std::array<float, 4> yp{-0.1F, 0.1F, 0.0F, 0.0F}, zp{0.0F, 0.0F, 0.0F, 0.2F};
  const std::array<float, 2> t{0.02F, 0.01F};
  const std::array<float, 2> x{0.2F, 0.8F}, y{0.5F, 0.5F}, z{0.0F, 0.0F};
  const std::array<float, 3> v{0.0F, 0.0F, 1.0F};
  int st = 9;
  skizra::SZDTWS(3, x, y, z, v, 2, yp, zp, t, st);
  EXPECT_EQ(st, 0);
  const std::vector<krec::Call> polys = krec::Calls("POLY3");
  ASSERT_EQ(polys.size(), 4U);  // two steps along for each plate
  // a = x, w = V x a = y, v = a x w = z: the flange lies at z = -1/3 * 0.1.
  EXPECT_NEAR(polys[0].reals[0], 0.2F, 1e-6);
  EXPECT_NEAR(polys[0].reals[2], 0.5F, 1e-6);
  // Plates of no length draw nothing; plates without thickness neither,
  // and the user is told.
  krec::recorder.log.clear();
  const std::array<float, 4> none{0.1F, 0.1F, 0.0F, 0.0F};
  skizra::SZDTWS(3, x, y, z, v, 2, none, none, t, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  EXPECT_TRUE(Lines().empty());
  const std::array<float, 2> thin{0.0F, 0.0F};
  skizra::SZDTWS(3, x, y, z, v, 2, yp, zp, thin, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  EXPECT_THAT(Levels(), ElementsAre(1));
}

// The plates of a section as (y1, z1, y2, z2, t) rows.
std::vector<std::array<float, 5>> Plates(std::string_view type, std::vector<float> g, float length = 100.0F) {
  int np = 9, st = 9;
  std::array<float, 8> yp{}, zp{};
  std::array<float, 4> t{};
  skizra::SECOUT(type, g, length, np, yp, zp, t, st);
  std::vector<std::array<float, 5>> v;
  for (std::size_t i = 0; i < static_cast<std::size_t>(np); ++i)
    v.push_back({yp[2 * i], zp[2 * i], yp[2 * i + 1], zp[2 * i + 1], t[i]});
  return v;
}

void ExpectPlates(const std::vector<std::array<float, 5>>& got, const std::vector<std::array<float, 5>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1e-5) << "plate " << i << " value " << k;
}

TEST_F(Solids, SectionOutlines) {
  // A bar of height 1, top width 2, bottom width 1: zc = 5/9.
  const float zc = 5.0F / 9.0F;
  ExpectPlates(Plates("GBARM", {1, 2, 1}), {{-0.5F, -zc, 0.5F, -zc, 0.1F},
                                           {0.5F, -zc, 1.0F, 1 - zc, 0.1F},
                                           {1.0F, 4.0F / 9.0F, -1.0F, 4.0F / 9.0F, 0.1F},
                                           {-1.0F, 1 - zc, -0.5F, -zc, 0.1F}});
  // An unsymmetrical I whose half widths are half its flange widths is the I.
  const auto i = Plates("GIORH", {0.6F, 0.01F, 0.3F, 0.02F, 0.2F, 0.015F});
  ExpectPlates(Plates("GUSYI", {0.6F, 0.01F, 0.3F, 0.15F, 0.02F, 0.2F, 0.1F, 0.015F}), i);
  // zc of the I: (0.02 0.3 0.59 + 0.565 0.01 0.2975 + 0.2 0.015 0.0075) / 0.01465.
  const float izc = (0.02F * 0.3F * 0.59F + 0.565F * 0.01F * 0.2975F + 0.2F * 0.015F * 0.0075F) / 0.01465F;
  EXPECT_NEAR(i[0][1], 0.0075F - izc, 1e-5);
  // A channel's flanges point to +y with orientation 0, to -y with 1.
  for (const float orient : {0.0F, 1.0F}) {
    const auto c = Plates("GCHAN", {0.4F, 0.01F, 0.1F, 0.015F, 0, 0, 0, orient});
    ASSERT_EQ(c.size(), 3U);
    EXPECT_EQ(c[0][2] > c[0][0], orient == 0.0F);
    EXPECT_EQ(c[2][2] > c[2][0], orient == 0.0F);
  }
  // A general section without moduli: a cross of (120 I)^(1/4), cut to
  // the stretch when that is shorter.
  const float h = std::pow(120.0F * 0.002F, 0.25F);
  ExpectPlates(Plates("GBEAMG", {0, 0.01F, 0, 0.002F, 0.002F}),
               {{0, -h / 2, 0, 0, h / 10}, {0, 0, 0, h / 2, h / 10}, {-h / 2, 0, 0, 0, h / 10}, {0, 0, h / 2, 0, h / 10}});
  ExpectPlates(Plates("GBEAMG", {0, 0.01F, 0, 0.002F, 0.002F}, 0.5F),
               {{0, -0.25F, 0, 0, 0.05F}, {0, 0, 0, 0.25F, 0.05F}, {-0.25F, 0, 0, 0, 0.05F}, {0, 0, 0.25F, 0, 0.05F}});
  // A tube has no outline.
  int np = 9, st = 9;
  std::array<float, 8> yp{}, zp{};
  std::array<float, 4> t{};
  skizra::SECOUT("GPIPE", std::vector<float>{1, 0.1F}, 1.0F, np, yp, zp, t, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(np, 0);
  // A section of no area is not outlined, and the user is told.
  skizra::SECOUT("GBOX", std::vector<float>{0, 0, 0, 0, 0}, 1.0F, np, yp, zp, t, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(np, 0);
  EXPECT_THAT(Levels(), ElementsAre(1));
}

}  // namespace
}  // namespace sztest
