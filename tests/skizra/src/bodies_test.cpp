// Deformed member bodies on the recording kernel: the rings follow the end
// displacements in a straight line or along the cubic beam shape, a small
// tube gets the fewest segments and rings, and a section without plates is
// left out.
#include <cmath>

#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

// A beam interpolation of the end translations only, as the tests need it:
// the position t = (xi + 1) / 2 and the two end weights of the mode
// ("RIG..." straight, otherwise the cubic of zero end slopes) are handed
// from the shape to the deflection in NLIN and HER.
void TestShape(float xi, float /*l*/, std::string_view mode, std::span<float> nlin, std::span<float> /*dher*/,
               std::span<float> her) {
  const float t = (xi + 1.0F) / 2.0F;
  nlin[0] = 1.0F - t;
  nlin[1] = t;
  const float cubic = t * t * (3.0F - 2.0F * t);
  her[0] = mode.substr(0, 3) == "RIG" ? 1.0F - t : 1.0F - cubic;
  her[2] = mode.substr(0, 3) == "RIG" ? t : cubic;
}
void TestDeflection(std::span<const float> u, std::span<const float> nlin, std::span<const float> /*dher*/,
                    std::span<const float> her, std::span<float> d) {
  d[0] = u[0] * nlin[0] + u[6] * nlin[1];
  d[1] = u[1] * her[0] + u[7] * her[2];
  d[2] = u[2] * her[0] + u[8] * her[2];
  d[3] = u[3] * nlin[0] + u[9] * nlin[1];
}

class Bodies : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    DrawingDisplay();
    skizra::Display(3, 1).frmwin = {0, 1, 0, 1, -1, 1};
    skizra::Display(3, 1).tmpwin = {0, 1, 0, 1, -1, 1};
    skizra::SetBeamInterpolation(TestShape, TestDeflection);
    // The facets are kept in the store, where their corners can be read.
    int st = 9;
    skizra::SZSHID("ON", 1.0E-12F, st);
    ASSERT_EQ(st, 0);
    Lines();
  }
  // A tube of radius 0.01 along x from (0.2, 0.5, 0) to (0.8, 0.5, 0), its
  // second end moved by 0.1 in y.
  static int Tube(std::string_view mode) {
    std::array<float, 12> d{};
    d[7] = 0.1F;
    int st = 9;
    skizra::KVDBED(5, std::array<float, 2>{0.2F, 0.8F}, std::array<float, 2>{0.5F, 0.5F},
                   std::array<float, 2>{0.0F, 0.0F}, std::array<float, 3>{0.0F, 0.0F, 1.0F}, 0.01F, 0.0F, 0, {},
                   {}, {}, mode, std::array<float, 2>{-1.0F, 1.0F}, d, 1.0E-12F, st);
    return st;
  }
  static const skizra::SzRecord& Record(int i) {
    const skizra::SzStore& st = skizra::szdis.store;
    return st.records[static_cast<std::size_t>(st.refs[static_cast<std::size_t>(i)])];
  }
};

TEST_F(Bodies, RingsFollowTheEndDisplacements) {
  struct Case {
    const char* mode;
    double (*shape)(double t);  // the y displacement over 0.1 at t = s / L
  } const cases[] = {{"RIGID", [](double t) { return t; }},
                     {"TOTAL", [](double t) { return 3 * t * t - 2 * t * t * t; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    skizra::SZQFRE();
    EXPECT_EQ(Tube(c.mode), 0);
    // A tube small in the window: 12 segments around, 8 rings along.
    ASSERT_EQ(skizra::szdis.store.count, 12 * 8);
    for (int j = 0; j < 8; ++j) {
      // The first segment starts at angle 0: local (0, R), so its first
      // corner lies at y = 0.5 plus the ring's displacement.
      const skizra::SzRecord& r = Record(12 * j);
      for (std::size_t k : {0U, 3U}) {
        const double t = (r.x[k] - 0.2) / 0.6;
        EXPECT_NEAR(r.y[k], 0.5 + 0.1 * c.shape(t), 2e-6) << "ring " << j << " corner " << k;
        EXPECT_NEAR(r.z[k], 0.01, 1e-6);
      }
    }
    // The last ring reaches the moved end.
    EXPECT_NEAR(Record(12 * 7).x[2], 0.8F, 1e-6);
    EXPECT_NEAR(Record(12 * 7).y[3], 0.6F, 1e-6);
  }
}

TEST_F(Bodies, ASectionWithoutPlatesIsLeftOut) {
  std::array<float, 12> d{};
  int st = 9;
  skizra::KVDBED(5, std::array<float, 2>{0.2F, 0.8F}, std::array<float, 2>{0.5F, 0.5F},
                 std::array<float, 2>{0.0F, 0.0F}, std::array<float, 3>{0.0F, 0.0F, 1.0F}, 0.0F, 0.0F, 0, {}, {},
                 {}, "RIGID", std::array<float, 2>{-1.0F, 1.0F}, d, 1.0F, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::szdis.store.count, 0);
  EXPECT_THAT(Levels(), ElementsAre(1));
  // A thin-walled section: one plate, at least 8 rings.
  const std::array<float, 2> yp{-0.05F, 0.05F}, zp{0.0F, 0.0F}, t{0.01F};
  skizra::KVDBED(5, std::array<float, 2>{0.2F, 0.8F}, std::array<float, 2>{0.5F, 0.5F},
                 std::array<float, 2>{0.0F, 0.0F}, std::array<float, 3>{0.0F, 0.0F, 1.0F}, 0.0F, 0.0F, 1, yp, zp, t,
                 "RIGID", std::array<float, 2>{-1.0F, 1.0F}, d, 1.0E-12F, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(skizra::szdis.store.count, 8);
  EXPECT_NEAR(Record(0).y[0], 0.45F, 1e-6);
  EXPECT_NEAR(Record(0).y[1], 0.55F, 1e-6);
}

}  // namespace
}  // namespace sztest
