// Stand-in for the printed-output page handling, which replaces this file.
#include "ui/start/tty_stub.h"

namespace lorvix {

void LxTtyPrintInit() {}

}  // namespace lorvix
