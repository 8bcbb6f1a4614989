#include "kolvanter/stubs/session.h"

namespace kolvanter {

KV_CALLBACK(KCINIT) { stubs::NotAvailable("KCINIT", action, status); }
KV_CALLBACK(KCRESF) { stubs::NotAvailable("KCRESF", action, status); }
KV_CALLBACK(KCEXIT) { stubs::NotAvailable("KCEXIT", action, status); }

}  // namespace kolvanter
