// The display command's answers that draw nothing, the colour and label of
// a member by its usage factor, and the pick callbacks.
#include <gmock/gmock.h>

#include <algorithm>

#include "kolvanter/src/display/dscmd.h"
#include "skizra/src/drawing.h"
#include "skizra/src/skizra.h"
#include "tests/kolvanter/src/display/display_fixture.h"
#include "lorvix/cbk/store.h"

namespace disptest {
namespace {

using ::testing::HasSubstr;

class DisplayCommandTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    int st = 9;
    skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
    ASSERT_EQ(st, 0);
  }
  void TearDown() override {
    skizra::SZEXIT();
    skizra::DrawingResetForTest();
    DisplayTest::TearDown();
  }
  // A code-check row of member MEM under load case IRES with usage USF.
  static std::int32_t Row(std::int32_t mem, std::int32_t ires, float usf) {
    const dbx::Fld nam = dbx::Resolve("CHK.NAM");
    std::int32_t rec = -1, st = 0;
    ds::DERECV(nam.tab, 0, {}, {}, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutPair(nam, rec, {mem, ires});
    dbx::PutReal(dbx::Resolve("CHK.USF"), rec, usf);
    return rec;
  }
};

// Nothing drawn yet: a plot or a redraw does nothing; an action that is
// not the command's own, and three buckling switches, are refused.
TEST_F(DisplayCommandTest, RequestsThatDrawNothing) {
  struct Case {
    std::string action;
    int status;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"Plo", 0, {}},
      {"Fil+Plo+Acc", 0, {}},
      {"View+Refresh", 0, {}},
      {"Dis+Elm+Acc", 1, {"KCDISP: Unknown action code : Dis+Elm+Acc"}},
      {"Dis+Sta+Acc", 1, {"Maximum 2 parameters can be selected at the same time"}},
  };
  for (const char* b : {"Bleny", "Blenz", "Bfacy"}) {
    int st = 0;
    lorvix::XSPLOG(b, strlib::kTrue, st);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    int status = 9;
    display::KCDISP(c.action, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Lines(), c.said);
    EXPECT_TRUE(rec.log.empty());
  }
  // The switches stay as read, and the stability labels on.
  EXPECT_TRUE(display::kcdisp.stability);
  EXPECT_EQ(display::kcdisp.buckling, (std::array<std::int32_t, 6>{-1, -1, -1, 0, 0, 0}));
}

// On a database without a superelement (the common directory current) a
// display is refused with the warning of the missing superelement, and
// nothing is drawn.
TEST_F(DisplayCommandTest, NoPictureWithoutASuperelement) {
  Dir(1);
  int status = 9;
  display::KCDISP("Dis+Mem+Acc", status);
  EXPECT_EQ(status, 1);
  std::vector<std::string> said = Lines();
  said.erase(std::remove_if(said.begin(), said.end(), [](const std::string& l) { return Trim(l).empty(); }),
             said.end());
  EXPECT_THAT(said, ::testing::ElementsAre(HasSubstr("WARNING - This database does not contain any superelements."),
                                           HasSubstr("Use commands FILE OPEN and FILE TRANSFER to read .QIN file."),
                                           HasSubstr("KCDISP: Model does not exist, cannot be displayed."),
                                           HasSubstr("KCDISP: Action code = Dis+Mem+Acc")));
  EXPECT_TRUE(rec.log.empty());
  EXPECT_FALSE(display::kcdisp.created);
}

// The colour of a member with colour coding off and its label: the value
// with two decimals between 1 and 10, the shortest form otherwise, the
// load case after it, nothing outside the range.
TEST_F(DisplayCommandTest, UsageFactorColourAndLabel) {
  const std::int32_t a = Joint("JA", {1.0f, 2.0f, 3.0f}), b = Joint("JB", {11.0f, 2.0f, 3.0f});
  const std::int32_t mem = Member("MEMB", a, b, OneElement("    TUBE", 10.0f), {2, 1});
  const std::int32_t lc = BasicCase("LC7");
  Lines();
  struct Case {
    float usf;
    std::string range;
    float lo, hi;
    std::string colour, label;
  };
  const Case cases[] = {
      {1.5f, "ABOVE", 0.8f, 0.0f, "RED", "1.50 (LC7)"},
      {0.85f, "ABOVE", 0.8f, 0.0f, "YELLOW", "0.85 (LC7)"},
      {0.8f, "ABOVE", 0.8f, 0.0f, "YELLOW", "0.8 (LC7)"},
      {0.5f, "ABOVE", 0.8f, 0.0f, "GREEN", ""},
      {1.0f, "ABOVE", 0.8f, 0.0f, "RED", "1.0 (LC7)"},
      {-120.0f, "ABOVE", 0.8f, 0.0f, "RED", " Euler (LC7)"},
      {0.5f, "BELOW", 0.5f, 0.0f, "YELLOW", "0.5 (LC7)"},
      {0.3f, "BELOW", 0.5f, 0.0f, "GREEN", "0.3 (LC7)"},
      {0.8f, "BETWEEN", 0.5f, 0.8f, "YELLOW", "0.8 (LC7)"},
      {0.81f, "BETWEEN", 0.5f, 0.8f, "RED", ""},
  };
  const std::array<std::int32_t, 4> memflg{};
  const std::array<std::int32_t, 5> jlbflg{};
  const std::array<std::int32_t, 2> shpdat{0, -1};
  const std::array<float, 2> shpscl{1.0f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.usf) + " " + c.range);
    rec.log.clear();
    std::int32_t st = 9;
    display::DSMCHK(Row(mem, lc, c.usf), 0, memflg, jlbflg, true, c.range, c.hi, c.lo, shpdat, shpscl, 1.0f, st);
    EXPECT_EQ(st, 0);
    const auto e = Of("ELEMENT");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].colour, c.colour);
    const std::vector<std::string> label = c.label.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.label};
    EXPECT_EQ(e[0].slots[0], label);
  }
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// A pick callback answers only picks.  KCNONE echoes its action; the menu's entries
// without work are refused with a word.
TEST_F(DisplayCommandTest, PickCallbacks) {
  int status = 9;
  display::KCXMEM("Sel+Mem+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(Lines(), ::testing::ElementsAre(HasSubstr("KCXMEM Action not implemented: Sel+Mem+Acc")));
  // Every callback answers with its own name.
  using Callback = void (*)(std::string_view, int&);
  const std::pair<Callback, std::string> others[] = {
      {display::KCXJNT, "KCXJNT"}, {display::KCXBRA, "KCXBRA"}, {display::KCXCHO, "KCXCHO"}};
  for (const auto& [cb, name] : others) {
    status = 9;
    cb("Sel+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(HasSubstr(name + " Action not implemented: Sel+Acc")));
  }
  ::testing::internal::CaptureStdout();
  display::KCNONE("Xyz+Acc", status);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Action: Xyz+Acc\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Lines().empty());
  // The menu's entries without work: the action in the log, a word on the
  // screen, and the command refused.
  for (const char* idle : {"Ass+Cor+Acc", "Ass+Fat+Stb+Acc", "Ass+Fat+Can+Acc"}) {
    SCOPED_TRACE(idle);
    ::testing::internal::CaptureStdout();
    display::KCNONE(idle, status);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(" Action: ") + idle + "\n");
    EXPECT_EQ(status, 1);
    EXPECT_THAT(Lines(), ::testing::ElementsAre("This command does nothing in this version of the program."));
  }
}

}  // namespace
}  // namespace disptest
