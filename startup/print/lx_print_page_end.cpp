// Line-mode page-end prompt.  The user-interface library replaces this file
// with its own prompt: there, a pending interrupt of the current command
// gives 2.  Line mode has no interrupt, so every full screen page goes on.
#include "startup/print/lx_print_page_end.h"

namespace lorvix {
namespace {
int gAnswer = 1;
}

int LxPrintPageEnd() { return gAnswer; }

void LxPrintPageEndAnswerForTest(int answer) { gAnswer = answer; }

}  // namespace lorvix
