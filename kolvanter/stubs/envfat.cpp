#include "kolvanter/stubs/envfat.h"

#include "startup/registry/invoka.h"
#include "ui/start/lorvix.h"

namespace sealb {

KV_CALLBACK(EFCASS) { stubs::NotAvailable("EFCASS", action, status); }
KV_CALLBACK(EFCCRE) { stubs::NotAvailable("EFCCRE", action, status); }
KV_CALLBACK(EFCDEL) { stubs::NotAvailable("EFCDEL", action, status); }
KV_CALLBACK(EFCDIS) { stubs::NotAvailable("EFCDIS", action, status); }
KV_CALLBACK(EFCPRI) { stubs::NotAvailable("EFCPRI", action, status); }
KV_CALLBACK(EFCLST) { stubs::NotAvailable("EFCLST", action, status); }
KV_VERSION_ROUTINE(VERSION_4) {
  stubs::FillVersion({"VERSION_4", "SEALB", "Environment and Fatigue module", "3.5-12", ""},
                     module, subtitle, version, update, fifth, date);
}

void EFCBRG() {
  stubs::RecordCall("EFCBRG");
  lorvix::AIRGCB(invoka::kKindFixed, EFCASS, "EFCASS");
  lorvix::AIRGCB(invoka::kKindFixed, EFCCRE, "EFCCRE");
  lorvix::AIRGCB(invoka::kKindFixed, EFCDEL, "EFCDEL");
  lorvix::AIRGCB(invoka::kKindFixed, EFCDIS, "EFCDIS");
  lorvix::AIRGCB(invoka::kKindFixed, EFCPRI, "EFCPRI");
  lorvix::AIRGCB(invoka::kKindFixed, EFCLST, "EFCLST");
}

}  // namespace sealb
