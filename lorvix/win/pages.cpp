/*
 * Ties printing in line mode and in window mode to one shared state, printPages. LxPrintInit marks
 * printing active, and LxPrintReset does nothing before that. While output runs, LxTextWinPrint
 * passes lines to the print window and LxPrintPageEnd tells the printing code whether to go on.
 * The two message helpers work apart from that state and lay text lists out for LxMsgAppend.
 */
#include "lorvix/win/pages.h"

#include <algorithm>
#include <cstdio>

#include "lorvix/menu/menu.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/calc.h"
#include "lorvix/tty/tty.h"
#include "lorvix/win/frontend.h"

namespace lorvix {
namespace {
constexpr int kWidth = 79;
constexpr int kGap = 3;
constexpr int kIndent = 5;
}  // namespace

int LxPrintPageEnd() {
  if (printPages.testAnswer != 1) return printPages.testAnswer;
  return LxTtyInterrupted() || LxPrintWinStopped() == 2 ? 2 : 1;
}

void LxPrintPageEndAnswerForTest(int answer) { printPages.testAnswer = answer; }

void LxPrintInit(const std::string& title, long owner) {
  // Without an owner (line mode) there is no print window.
  printPages.active = true;
  LxPrintWinCreate(title, owner);
}

void LxTtyPrintInit() {
  if (!printPages.calcDefined) LxCalcDefine();
  printPages.calcDefined = true;
  LxTtyResetLevels(menuTree.menuBar != nullptr ? menuTree.menuBar : menuTree.root.get());
  if (startState.lineMode) LxPrintInit(startState.version.title, 0);
}

void LxPrintReset() {
  if (!printPages.active) return;
  ++printPages.resets;
  LxPrintWinReset();
}

void LxMsgAppendList(const strlib::TxtArray& list) {
  for (const auto& t : list) {
    if (t) LxMsgAppend("     " + *t + "\n");
  }
}

void LxMsgAppendColumns(const strlib::TxtArray& list) {
  std::size_t w = 0;
  for (const auto& t : list) {
    if (t) w = std::max(w, t->size());
  }
  if (list.empty() || w == 0) return;
  const int width = static_cast<int>(w);
  // The indent and one gap come off the 79, leaving 71 for cells that each count a gap: width 10
  // gives 71 / 13 = 5 a row. Cells too wide for that still go out one a row.
  const int n = std::max(1, (kWidth - kGap - kIndent) / (kGap + width));
  int column = 0;
  std::string text;
  for (const auto& t : list) {
    if (column == 0) text += std::string(kIndent, ' ');
    // A null entry keeps a blank cell, so the entries after it stay in their places.
    std::string cell = t.value_or("");
    cell.resize(w, ' ');
    text += cell;
    if (++column == n) {
      text += "\n";
      column = 0;
    } else {
      text += std::string(kGap, ' ');
    }
  }
  if (column != 0) text += "\n";
  LxMsgAppend(text);
}

// Line mode has no print window: no line is taken.
int LxTextWinPrint(strlib::TxtRef text) {
  if (text.null()) return 1;
  if (!startState.mainWindowExists) return 0;
  return LxPrintWinText(std::string(text.view()));
}

}  // namespace lorvix
