// Pick queries on the recording kernel: pick numbers through the names of
// the pick picture and back, other pictures and paths, and the position
// asked of the user with its cross.
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Picks : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    DrawingDisplay();
  }
  static int Hit(std::vector<int> path, int capacity = 10) {
    krec::recorder.hit = std::move(path);
    std::array<int, 10> list{};
    list.fill(-7);
    int count = 9;
    skizra::SZGHIT(0.0F, 0.0F, capacity, count, list);
    if (count == 0) {
      EXPECT_EQ(list[0], -7);
    }
    return count == 1 ? list[0] : 0;
  }
};

TEST_F(Picks, PickNumbersSurviveThePickPicture) {
  for (const int pick : {1, 3998, 3999, 3999 * 3999 - 1, 3999 * 3999}) {
    SCOPED_TRACE(pick);
    int st = 9;
    skizra::SZSPCK("ON", st);
    const std::array<float, 3> x{0.2F, 0.8F, 0.5F}, y{0.2F, 0.3F, 0.8F}, z{0, 0, 0};
    skizra::SZDPOL(pick, 0, {}, x, y, z, 3, 1, st);
    krec::recorder.log.clear();
    skizra::SZBPCK();
    std::vector<int> path{101};
    for (const krec::Call& c : krec::Calls("BGNNAM")) path.push_back(c.ints[0]);
    EXPECT_EQ(path.size(), pick == 3999 * 3999 ? 4U : 3U);
    EXPECT_EQ(Hit(path), pick);
  }
}

TEST_F(Picks, PathsOutsideThePickPicture) {
  EXPECT_EQ(Hit({101}), 0);      // an item drawn without names
  EXPECT_EQ(Hit({7, 42}), 42);   // another picture: the first name itself
  EXPECT_EQ(Hit({7}), 0);
  EXPECT_EQ(Hit({}), 0);         // nothing hit
  EXPECT_EQ(Hit({101, 2, 1}, 0), 0);  // no room in the list
  EXPECT_EQ(Hit({101, 2, 1}), 3999);
  EXPECT_EQ(krec::Calls("SMPHIT").back().ints, (std::vector<int>{3, 4}));
}

TEST_F(Picks, APositionIsMarkedWithACross) {
  krec::recorder.locator = {0.4F, 0.6F};
  krec::recorder.window = {0, 1, 0, 1, 0, 1};  // NDC, window and user coordinates alike
  krec::recorder.viewport = {0, 1, 0, 1};
  krec::recorder.log.clear();
  std::array<float, 2> at{};
  int st = 9;
  skizra::SZGPCK("None  ", at, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(at, (std::array<float, 2>{0.4F, 0.6F}));
  EXPECT_EQ(krec::Calls("REQLOC").front().ints, std::vector<int>{201});
  std::vector<std::vector<float>> pen;
  for (const krec::Call& c : krec::Calls("LINE3")) pen.push_back({static_cast<float>(c.ints[0]), c.reals[0], c.reals[1]});
  ASSERT_EQ(pen.size(), 4U);
  const std::vector<std::vector<float>> want{{0, 0.39F, 0.6F}, {1, 0.41F, 0.6F}, {0, 0.4F, 0.59F}, {1, 0.4F, 0.61F}};
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(pen[i][k], want[i][k], 1e-6);
  std::vector<int> modes;
  for (const krec::Call& c : krec::Calls("WINUSR")) modes.push_back(c.ints[0]);
  EXPECT_EQ(modes, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_THAT(krec::Names(), ::testing::IsSupersetOf({"BGNPIC", "BGNTRN", "IDEN", "ENDTRN", "ENDPIC"}));
  // Other kinds are not served: the position is still read, no cross.
  struct Case {
    const char* kind;
    std::vector<std::string> lines;
  } const cases[] = {{"none", {"Error in SZGPCK :", "Pick of none not implemented."}},
                     {"    ", {"Error in SZGPCK :", "OBJECT type not specified."}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    krec::recorder.log.clear();
    skizra::SZGPCK(c.kind, at, st);
    EXPECT_EQ(st, 0);
    EXPECT_THAT(Levels(), ElementsAre(2));
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_TRUE(krec::Calls("LINE3").empty());
    EXPECT_EQ(krec::Calls("REQLOC").size(), 1U);
  }
  // A kernel that serves no locator leaves the position off the device:
  // the pick is cancelled with its message, nothing is drawn.
  krec::recorder.locator = {-1.0F, -1.0F};
  krec::recorder.log.clear();
  skizra::SZGPCK("None", at, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Levels(), ElementsAre(1));
  EXPECT_EQ(Lines(), std::vector<std::string>{"No position can be picked on this display device."});
  EXPECT_TRUE(krec::Calls("LINE3").empty());
}

}  // namespace
}  // namespace sztest
