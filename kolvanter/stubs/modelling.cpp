#include "kolvanter/stubs/modelling.h"

namespace kolvanter {

KV_CALLBACK(KCACAN) { stubs::NotAvailable("KCACAN", action, status); }
KV_CALLBACK(KCASTB) { stubs::NotAvailable("KCASTB", action, status); }
KV_CALLBACK(KCASTA) { stubs::NotAvailable("KCASTA", action, status); }
KV_CALLBACK(KCCJNT) { stubs::NotAvailable("KCCJNT", action, status); }
KV_CALLBACK(KCACLE) { stubs::NotAvailable("KCACLE", action, status); }
KV_CALLBACK(KCAJRS) { stubs::NotAvailable("KCAJRS", action, status); }
KV_CALLBACK(KCAFPD) { stubs::NotAvailable("KCAFPD", action, status); }
KV_CALLBACK(KCMFPD) { stubs::NotAvailable("KCMFPD", action, status); }

}  // namespace kolvanter
