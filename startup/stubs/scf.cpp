#include "startup/stubs/scf.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "startup/stubs/lorvix.h"
#include "startup/stubs/utilka.h"
#include "startup/text/ftext.h"

namespace tublib {

KV_VERSION_ROUTINE(VERSION_23) {
  stubs::FillVersion({"VERSION_23", "TUBLIB", "Parametric SCFs for tubular joints", "1.0-02", ""}, module, subtitle, version, update,
                     fifth, date);
}

}  // namespace tublib
