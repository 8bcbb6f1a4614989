// Stand-in for the Help menu builder, which replaces this file: no Help menu
// and no Debug menu hook are added.
#include "ui/start/tty_stub.h"

namespace lorvix {

void LxHelpMenuAdd(MenuItem*) {}

}  // namespace lorvix
