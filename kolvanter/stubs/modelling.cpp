#include "kolvanter/stubs/modelling.h"

namespace kolvanter {

KV_CALLBACK(KCASCF) { stubs::NotAvailable("KCASCF", action, status); }
KV_CALLBACK(KCMSCF) { stubs::NotAvailable("KCMSCF", action, status); }
KV_CALLBACK(KCASNC) { stubs::NotAvailable("KCASNC", action, status); }
KV_CALLBACK(KCMSNC) { stubs::NotAvailable("KCMSNC", action, status); }
KV_CALLBACK(KCAFSF) { stubs::NotAvailable("KCAFSF", action, status); }
KV_CALLBACK(KCMFSF) { stubs::NotAvailable("KCMFSF", action, status); }
KV_CALLBACK(KCAFPD) { stubs::NotAvailable("KCAFPD", action, status); }
KV_CALLBACK(KCMFPD) { stubs::NotAvailable("KCMFPD", action, status); }

}  // namespace kolvanter
