// The user-interface library's entries that the program frame calls.  The
// library start and the message list are the library's own (ui/start); the
// print window and the page end are still stand-ins here, which the text
// window and the printed-output pages replace.
#pragma once

#include "startup/text/txtconv.h"
#include "ui/start/lorvix.h"

namespace lorvix {

void LxSetInstance(long instance);
// 0 when there is no print window (always, in line mode).
int LxTextWinPrint(strlib::TxtRef text);

struct LinePortState {
  long instance = 0;
};
inline LinePortState linePort;
// The stand-ins' record and the library start's areas back to the start.
void ResetForTest();

}  // namespace lorvix
