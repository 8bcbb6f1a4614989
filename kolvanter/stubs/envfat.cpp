#include "kolvanter/stubs/envfat.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace sealb {

KV_CALLBACK(EFCASS) { stubs::NotYetAvailable("EFCASS", action, status); }
KV_CALLBACK(EFCCRE) { stubs::NotYetAvailable("EFCCRE", action, status); }
KV_CALLBACK(EFCDEL) { stubs::NotYetAvailable("EFCDEL", action, status); }
KV_CALLBACK(EFCDIS) { stubs::NotYetAvailable("EFCDIS", action, status); }
KV_CALLBACK(EFCPRI) { stubs::NotYetAvailable("EFCPRI", action, status); }
KV_CALLBACK(EFCLST) { stubs::NotYetAvailable("EFCLST", action, status); }
KV_VERSION_ROUTINE(VERSION_4) {
  stubs::FillVersion({"VERSION_4", "SEALB", "Environment and Fatigue module", "3.5-12", ""}, module, subtitle, version, update,
                     fifth, date);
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
