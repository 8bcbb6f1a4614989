#include "startup/stubs/ds.h"

#include "startup/text/ftext.h"

namespace ds {

KV_VERSION_ROUTINE(VERSION_16) {
  stubs::FillVersion({"VERSION_16", "GRUPS", "", "1.2-03", ""}, module, subtitle, version, update,
                     fifth, date);
}

}  // namespace ds
