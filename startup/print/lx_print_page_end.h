// Page-end prompt of printed screen output: 1 continue, 2 stop printing.
#pragma once

namespace lorvix {

int LxPrintPageEnd();
// Tests: make the prompt give `answer` from now on (1 restores the line-mode
// behaviour).
void LxPrintPageEndAnswerForTest(int answer);

}  // namespace lorvix
