// Stand-ins for the user-interface library's print window and page end,
// which the text window and the printed-output pages replace.
#include "kolvanter/stubs/lorvix.h"

#include "kolvanter/stubs/record.h"

namespace lorvix {

void ResetForTest() {
  linePort = LinePortState{};
  StartResetForTest();
}

void LxSetInstance(long instance) {
  linePort.instance = instance;
  stubs::RecordCall("LxSetInstance");
}

int LxTextWinPrint(strlib::TxtRef text) {
  (void)text;
  return 0;
}


}  // namespace lorvix
