// The steps of the buffeting run whose routines are not in this library
// yet (see kwstubs.h).  Each returns status 0 and leaves the state as the
// run expects to find it after the step.
#include "windana/kavul.h"
#include "windana/kwstubs.h"

namespace kavul {

void VORDAM(int ncon, int& status) {
  (void)ncon;
  status = 0;
}
void COMDAM(int ncon, int& status) {
  (void)ncon;
  status = 0;
}

}  // namespace kavul
