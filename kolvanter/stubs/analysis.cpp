#include "kolvanter/stubs/analysis.h"

namespace kolvanter {

KV_CALLBACK(KCLCOM) { stubs::NotAvailable("KCLCOM", action, status); }
KV_CALLBACK(KCALCS) { stubs::NotAvailable("KCALCS", action, status); }
KV_CALLBACK(KCSELR) { stubs::NotAvailable("KCSELR", action, status); }
KV_CALLBACK(KCSELL) { stubs::NotAvailable("KCSELL", action, status); }
KV_CALLBACK(KCSELS) { stubs::NotAvailable("KCSELS", action, status); }
KV_CALLBACK(KCSELJ) { stubs::NotAvailable("KCSELJ", action, status); }
KV_CALLBACK(KCSELM) { stubs::NotAvailable("KCSELM", action, status); }
KV_CALLBACK(KCSMOD) { stubs::NotAvailable("KCSMOD", action, status); }
KV_CALLBACK(KCSCOD) { stubs::NotAvailable("KCSCOD", action, status); }
KV_CALLBACK(KCSFAT) { stubs::NotAvailable("KCSFAT", action, status); }
KV_CALLBACK(KCSEQU) { stubs::NotAvailable("KCSEQU", action, status); }

void KV2TX(int& status) {
  stubs::RecordCall("KV2TX");
  status = 0;
}

}  // namespace kolvanter
