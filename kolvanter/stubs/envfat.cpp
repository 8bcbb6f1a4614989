#include "kolvanter/stubs/envfat.h"

namespace sealb {

KV_CALLBACK(EFCASS) { stubs::NotAvailable("EFCASS", action, status); }
KV_CALLBACK(EFCCRE) { stubs::NotAvailable("EFCCRE", action, status); }
KV_CALLBACK(EFCDEL) { stubs::NotAvailable("EFCDEL", action, status); }
KV_CALLBACK(EFCDIS) { stubs::NotAvailable("EFCDIS", action, status); }
KV_CALLBACK(EFCPRI) { stubs::NotAvailable("EFCPRI", action, status); }
KV_CALLBACK(EFCLST) { stubs::NotAvailable("EFCLST", action, status); }

}  // namespace sealb
