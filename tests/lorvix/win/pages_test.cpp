// Printed pages: the page hand-off and the column listing.
#include "tests/lorvix/tty/tty_fixture.h"

namespace {

using kvtest::LineMode;

TEST_F(LineMode, PageEndStopsOnlyWhileInterrupted) {
  EXPECT_EQ(lorvix::LxPrintPageEnd(), 1);
  EXPECT_EQ(lorvix::LxPrintPageEnd(), 1);
  lorvix::tty.interrupt = true;
  EXPECT_EQ(lorvix::LxPrintPageEnd(), 2);
  lorvix::tty.interrupt = false;
  EXPECT_EQ(lorvix::LxPrintPageEnd(), 1);
}

TEST_F(LineMode, ColumnsOfShortTexts) {
  strlib::TxtArray texts;
  for (int i = 1; i <= 10; ++i) texts.emplace_back("T" + std::to_string(i) + "-abcdef");
  texts[0] = "T1";
  lorvix::LxMsgAppendColumns(texts);
  lorvix::LxMsgFlush(100, 0);
  auto cell = [](std::string t) {
    t.resize(10, ' ');
    return t;
  };
  std::string expected;
  for (int row = 0; row < 2; ++row) {
    expected += "     ";
    for (int col = 0; col < 5; ++col) {
      expected += cell(*texts[static_cast<std::size_t>(row * 5 + col)]);
      expected += col < 4 ? "   " : "\n";
    }
  }
  EXPECT_EQ(Out(), expected);
}

TEST_F(LineMode, ColumnsOfOneLongTextAndAnIncompleteLine) {
  lorvix::LxMsgAppendColumns({std::string(76, 'x'), std::string("y")});
  lorvix::LxMsgFlush(100, 0);
  EXPECT_EQ(Out(), "     " + std::string(76, 'x') + "\n     y" + std::string(75, ' ') + "\n");
  ClearOutput();
  lorvix::LxMsgAppendColumns({std::string("a"), std::string("b")});
  lorvix::LxMsgAppendList({std::string("c"), std::nullopt});
  lorvix::LxMsgFlush(100, 0);
  EXPECT_EQ(Out(), "     a   b   \n     c\n");
}

}  // namespace
