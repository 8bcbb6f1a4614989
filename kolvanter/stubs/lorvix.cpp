// The program's print window in line mode: there is none, so no line is
// taken; and the instance the program frame hands to the library.
#include "kolvanter/stubs/lorvix.h"

namespace lorvix {

void LinePortResetForTest() {
  linePort = LinePortState{};
  StartResetForTest();
}

void LxSetInstance(long instance) { linePort.instance = instance; }

int LxTextWinPrint(strlib::TxtRef) { return 0; }

}  // namespace lorvix
