#include "kolvanter/stubs/skizra.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace skizra {

KV_CALLBACK(SZVIEW) { stubs::NotYetAvailable("SZVIEW", action, status); }
KV_VERSION_ROUTINE(VERSION_3) {
  stubs::FillVersion({"VERSION_3", "SKIZRA", "", "2.3-10", ""}, module, subtitle, version, update,
                     fifth, date);
}

void SZCBRG() {
  stubs::RecordCall("SZCBRG");
  lorvix::AIRGCB(invoka::kKindFixed, SZVIEW, "SZVIEW");
}

}  // namespace skizra
