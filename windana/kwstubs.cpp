// The steps of the buffeting run whose routines are not in this library
// yet (see kwstubs.h).  Each returns status 0 and leaves the state as the
// run expects to find it after the step.
#include "windana/kavul.h"
#include "windana/kwstubs.h"

namespace kavul {

void KWMCOH() {}

void KWELEM(int mode, int n1, int n2, int& status) {
  (void)mode;
  (void)n1;
  (void)n2;
  status = 0;
}

void KWDWST(int& status) { status = 0; }
void KWGHDR(int code) { (void)code; }
void KWPDEH(int joint, int side, int position, int nmode, int plane, int brace) {
  (void)joint;
  (void)side;
  (void)position;
  (void)nmode;
  (void)plane;
  (void)brace;
}
void KWDHSS() {}

void KWDTBL() {}
void KWATBL() {}
void KWWLIV() {}
void KWWRST() {}
void KWBTBL(int part) { (void)part; }

}  // namespace kavul
