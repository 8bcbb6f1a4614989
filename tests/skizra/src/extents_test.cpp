// The extents of what is drawn into a display: the visible centre and the
// frame that fits the drawing in any rotation.
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Extents : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    WithSelectedDisplay();
    skizra::szdis.curwin = {-1, 1, -1, 1, -1, 1};
  }
  static void Add(std::vector<float> x, std::vector<float> y, std::vector<float> z) {
    int n = static_cast<int>(x.size());
    skizra::SZWCTR("ADD", n, x, y, z);
  }
  struct Out {
    std::array<float, 2> x{}, y{}, z{};
    int n = 0;
  };
  static Out Ask(std::string_view action) {
    Out o;
    skizra::SZWCTR(action, o.n, o.x, o.y, o.z);
    return o;
  }
};

TEST_F(Extents, CentreOfTheVisiblePointsAndFrameOfAllOfThem) {
  Out o;
  skizra::SZWCTR("RESET", o.n, o.x, o.y, o.z);
  // The second point lies beyond the window's right edge, the third on its
  // lower edge: only the second is not visible.
  Add({0.2F, 3.0F, -0.6F}, {0.4F, 0.0F, -1.0F}, {1.0F, 2.0F, -2.0F});
  const Out c = Ask("CENTER");
  EXPECT_EQ(c.n, 1);
  EXPECT_FLOAT_EQ(c.x[0], -0.2F);
  EXPECT_FLOAT_EQ(c.y[0], -0.3F);
  EXPECT_FLOAT_EQ(c.z[0], -0.5F);
  EXPECT_EQ(skizra::szdis.extents.all, 3);
  EXPECT_EQ(skizra::szdis.extents.visible, 2);
  // All three: x -0.6..3, y -1..0.4, z -2..2; diagonal sqrt(3.6^2 + 1.4^2 +
  // 4^2) = 5.5607, a cube about (1.2, -0.3, 0), fitted to the viewport
  // (0, 1, 0, 1): already of one scale.
  const Out f = Ask("FRAME");
  EXPECT_EQ(f.n, 2);
  const float d = std::sqrt(3.6F * 3.6F + 1.4F * 1.4F + 16.0F);
  EXPECT_NEAR(f.x[0], 1.2F - d / 2, 1e-5);
  EXPECT_NEAR(f.x[1], 1.2F + d / 2, 1e-5);
  EXPECT_NEAR(f.y[0], -0.3F - d / 2, 1e-5);
  EXPECT_NEAR(f.z[1], d / 2, 1e-5);
  // Gathering switched off adds nothing.
  Ask("DISABLE");
  Add({50.0F}, {0.0F}, {0.0F});
  EXPECT_EQ(skizra::szdis.extents.all, 3);
  Ask("ENABLE");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Extents, FewPointsOrNoneVisibleGiveTheCurrentWindow) {
  std::vector<float> x{5.0F}, y{5.0F}, z{5.0F};
  int n = 1;
  skizra::SZWCTR("SET", n, x, y, z);
  Add({6.0F}, {6.0F}, {6.0F});
  const Out f = Ask("FRAME");
  EXPECT_THAT(f.x, ElementsAre(-1.0F, 1.0F));
  EXPECT_THAT(f.z, ElementsAre(-1.0F, 1.0F));
  Ask("RESET");
  const Out c = Ask("CENTER");
  EXPECT_THAT(c.x[0], 0.0F);
}

class ExtentsDeathTest : public Extents {};

TEST_F(ExtentsDeathTest, AddOrCentreBeforeTheStartAndUnknownActionsEndTheProgram) {
  skizra::szdis.extents = skizra::SzExtents{};
  EXPECT_EXIT(Add({1.0F}, {1.0F}, {1.0F}), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Ask("CENTER"), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Ask("add"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace sztest
