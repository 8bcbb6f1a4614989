#include "startup/stubs/ds.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "startup/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace ds {

KV_CALLBACK(DACSET) { stubs::NotYetAvailable("DACSET", action, status); }
KV_VERSION_ROUTINE(VERSION_7) {
  stubs::FillVersion({"VERSION_7", "SETLB", "DS Auxiliary library", "1.5-05", ""}, module, subtitle, version, update,
                     fifth, date);
}
KV_VERSION_ROUTINE(VERSION_16) {
  stubs::FillVersion({"VERSION_16", "GRUPS", "", "1.2-03", ""}, module, subtitle, version, update,
                     fifth, date);
}

void DARGCB() {
  stubs::RecordCall("DARGCB");
  lorvix::AIRGCB(invoka::kKindFixed, DACSET, "DACSET");
}

}  // namespace ds
