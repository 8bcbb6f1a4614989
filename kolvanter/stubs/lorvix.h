// The user-interface library's entries for the program's print window in
// line mode, and the instance the program frame hands to the library.  Line
// mode has no print window: LxTextWinPrint takes no line, and the frame then
// writes the line to the standard output itself.  The library start and the
// message list are the library's own (ui/start).
#pragma once

#include "startup/text/txtconv.h"
#include "ui/start/lorvix.h"

namespace lorvix {

void LxSetInstance(long instance);
// The line shown in the print window; 0 when it was not taken (always, in
// line mode).
int LxTextWinPrint(strlib::TxtRef text);

// The instance the frame passed to LxSetInstance.
struct LinePortState {
  long instance = 0;
};
inline LinePortState linePort;
// The instance and the library start's areas back to the start.
void LinePortResetForTest();

}  // namespace lorvix
