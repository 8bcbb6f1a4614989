#include "kolvanter/stubs/scf.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace tublib {

KV_VERSION_ROUTINE(VERSION_23) {
  stubs::FillVersion({"VERSION_23", "TUBLIB", "Parametric SCFs for tubular joints", "1.0-02", ""}, module, subtitle, version, update,
                     fifth, date);
}

}  // namespace tublib
