#include "kolvanter/stubs/envfat.h"

namespace sealb {

KV_CALLBACK(EFCDIS) { stubs::NotAvailable("EFCDIS", action, status); }
KV_CALLBACK(EFCPRI) { stubs::NotAvailable("EFCPRI", action, status); }

}  // namespace sealb
