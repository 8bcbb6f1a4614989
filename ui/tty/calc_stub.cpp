// Programming mode is not part of this build yet: an expression is
// reported and the rest of its line is not split.
#include "ui/start/lorvix.h"
#include "ui/tty/tty.h"

namespace lorvix {

bool LxCalcRun(const std::string&, std::vector<LxTtyToken>&) {
  LxMsgAppend("Programming mode is not available.\n");
  LxMsgFlush(101, 0);
  return false;
}

}  // namespace lorvix
