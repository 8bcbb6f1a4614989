/*
 * Reports success through status 0 although no journal is written.
 */
#include "kolvanter/stubs/analysis.h"

namespace kolvanter {

void KV2TX(int& status) {
  stubs::RecordCall("KV2TX");
  status = 0;
}

}  // namespace kolvanter
