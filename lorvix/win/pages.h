// Printed output in screen pages: the hand-off at the end of each full page,
// the set-up and per-command reset of printed-output handling, and two
// helpers that put a text list into the message list as indented lines or
// in aligned columns.
#pragma once

#include <string>

#include "startup/text/txtconv.h"

namespace lorvix {

// 1 continue printing, 2 stop printing (the current command was interrupted).
int LxPrintPageEnd();
// Tests of the printing code: make the hand-off give `answer` from now on;
// 1 restores the rule above.
void LxPrintPageEndAnswerForTest(int answer);
// Without an owner (line mode) no print window is made.
void LxPrintInit(const std::string& title, long owner);
void LxTtyPrintInit();
void LxPrintReset();
void LxMsgAppendList(const strlib::TxtArray& list);
void LxMsgAppendColumns(const strlib::TxtArray& list);
// The line shown in the print window; 0 when it was not taken (always in
// line mode, which has no print window: the caller then writes the line to
// the standard output itself).
int LxTextWinPrint(strlib::TxtRef text);

struct PrintPageState {
  bool active = false;
  bool calcDefined = false;
  int resets = 0;  // how often the print state was reset for a command
  int testAnswer = 1;
};
inline PrintPageState printPages;

}  // namespace lorvix
