// Line-mode entries that the library start calls and that the line-mode
// interpreter provides: its set-up, its main loop and the printed-output
// start.  Until the interpreter exists they are stand-ins (tty_stub.cpp).
#pragma once

namespace lorvix {

int LxTtyInit();        // line-mode set-up; 0 done
void LxTtyMainLoop();   // returns only when the loop could not take control
void LxTtyPrintInit();  // printed-output page handling

}  // namespace lorvix
