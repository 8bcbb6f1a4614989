// Stand-in for the line-mode interpreter's set-up and loop, which replace
// this file: the set-up does nothing and the loop reads nothing and returns.
#include "ui/start/tty_stub.h"

namespace lorvix {

int LxTtyInit() { return 0; }
void LxTtyMainLoop() {}

}  // namespace lorvix
