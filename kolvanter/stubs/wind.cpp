#include "kolvanter/stubs/wind.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace zephran {

KV_CALLBACK(KWFCOM) { stubs::NotYetAvailable("KWFCOM", action, status); }
KV_CALLBACK(KWCLST) { stubs::NotYetAvailable("KWCLST", action, status); }
KV_VERSION_ROUTINE(VERSION_22) {
  stubs::FillVersion({"VERSION_22", "ZEPHRAN", "", "", ""}, module, subtitle, version, update,
                     fifth, date);
}

}  // namespace zephran
