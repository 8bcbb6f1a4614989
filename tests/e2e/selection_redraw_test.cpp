// The redraw of a selected member or joint draws it through the model
// display: the member in the selection colours, the joint's half-members
// by chord and brace status or, excluded, in the background's opposite.
#include "kolvanter/src/select/select.h"
#include "kolvanter/src/session/kvdisp.h"
#include "skizra/src/drawing.h"
#include "skizra/src/skizra.h"
#include "tests/kolvanter/src/display/display_fixture.h"

namespace disptest {
namespace {

class SelectionRedraw : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    skizra::DrawingResetForTest();
    kolvanter::session::KvdispResetForTest();
    int st = 9;
    skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
    ASSERT_EQ(st, 0);
    skizra::SZNDIS("3D", "KCDISP", st);
    ASSERT_EQ(st, 0);
    kolvanter::session::kvdisp.ldsest = -1;
    skizra::drawing.pickingStatus = 0;
    Lines();
  }
  void TearDown() override {
    skizra::SZEXIT();
    skizra::DrawingResetForTest();
    kolvanter::session::KvdispResetForTest();
    DisplayTest::TearDown();
  }
};

TEST_F(SelectionRedraw, MembersAndJointsAreDrawnByTheModelDisplay) {
  const std::int32_t a = Joint("JA", {1.0f, 2.0f, 3.0f}), b = Joint("JB", {11.0f, 2.0f, 3.0f});
  const std::int32_t mem = Member("MEMB", a, b, OneElement("    TUBE", 10.0f), {2, 1});
  Lines();
  std::int32_t st = 9;
  kolvanter::select::KSMDIS("Include", mem, st);
  EXPECT_EQ(st, 0);
  auto e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].pick, mem);
  EXPECT_EQ(e[0].colour, "GREEN");
  EXPECT_EQ(e[0].p, (std::vector<float>{1.0f, 2.0f, 3.0f, 11.0f, 2.0f, 3.0f}));
  // The joint: its brace end in red; excluded, in the background's opposite.
  rec.log.clear();
  kolvanter::select::KSJDIS("Include", a, st);
  e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].colour, "RED");
  rec.log.clear();
  kolvanter::select::KSJDIS("Exclude", a, st);
  e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].colour, "ANTI-BACKGROUND");
  // A record that the database does not hold is not handed to the drawing.
  rec.log.clear();
  kolvanter::select::KSMDIS("Include", mem + 5000, st);
  kolvanter::select::KSJDIS("Include", b + 5000, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Of("ELEMENT").empty());
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace disptest
