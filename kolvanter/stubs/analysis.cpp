#include "kolvanter/stubs/analysis.h"

namespace kolvanter {

KV_CALLBACK(KCSDEF) { stubs::NotAvailable("KCSDEF", action, status); }
KV_CALLBACK(KCDHYD) { stubs::NotAvailable("KCDHYD", action, status); }
KV_CALLBACK(KCDUMP) { stubs::NotAvailable("KCDUMP", action, status); }

void KV2TX(int& status) {
  stubs::RecordCall("KV2TX");
  status = 0;
}

}  // namespace kolvanter
