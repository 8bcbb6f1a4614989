// The instance the program hands to the library, kept for the window front
// end; line mode uses none.
#include "lorvix/start/lorvix.h"

namespace lorvix {

void LinePortResetForTest() {
  linePort = LinePortState{};
  StartResetForTest();
}

void LxSetInstance(long instance) { linePort.instance = instance; }

}  // namespace lorvix
