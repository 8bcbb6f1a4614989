/*
 * Logs each call with its argument: IHREF 3 is recorded as CSEL73(3).
 */
#include "kolvanter/stubs/results.h"

#include <string>

#include "kolvanter/stubs/record.h"

namespace velkor {

void CSEL73(int IHREF, int& ISTAT) {
  stubs::RecordCall("CSEL73(" + std::to_string(IHREF) + ")");
  ISTAT = 0;
}

}  // namespace velkor
