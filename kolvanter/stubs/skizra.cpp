#include "kolvanter/stubs/skizra.h"

#include "startup/registry/invoka.h"
#include "ui/start/lorvix.h"

namespace skizra {

KV_CALLBACK(SZVIEW) { stubs::NotAvailable("SZVIEW", action, status); }
KV_VERSION_ROUTINE(VERSION_3) {
  stubs::FillVersion({"VERSION_3", "SKIZRA", "", "2.3-10", ""},
                     module, subtitle, version, update, fifth, date);
}

void SZCBRG() {
  stubs::RecordCall("SZCBRG");
  lorvix::AIRGCB(invoka::kKindFixed, SZVIEW, "SZVIEW");
}

}  // namespace skizra
