/*
 * Passes the display callback to stubs::NotAvailable, which sets status to 0.
 */
#include "kolvanter/stubs/envfat.h"

namespace sealb {

KV_CALLBACK(EFCDIS) { stubs::NotAvailable("EFCDIS", action, status); }

}  // namespace sealb
