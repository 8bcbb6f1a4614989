#include "kolvanter/stubs/modelling.h"

namespace kolvanter {

KV_CALLBACK(KCAFPD) { stubs::NotAvailable("KCAFPD", action, status); }
KV_CALLBACK(KCMFPD) { stubs::NotAvailable("KCMFPD", action, status); }

}  // namespace kolvanter
