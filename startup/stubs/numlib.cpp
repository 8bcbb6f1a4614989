#include "startup/stubs/numlib.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "startup/stubs/lorvix.h"
#include "startup/stubs/utilka.h"
#include "startup/text/ftext.h"

namespace numlb {

KV_VERSION_ROUTINE(VERSION_12) {
  stubs::FillVersion({"VERSION_12", "NUMLB", "", "5.4-06", ""}, module, subtitle, version, update,
                     fifth, date);
}

}  // namespace numlb

namespace veklib {

KV_VERSION_ROUTINE(VERSION_13) {
  stubs::FillVersion({"VERSION_13", "VEKLIB", "RYXS Mathematical Library", "5.3-10", ""}, module, subtitle, version, update,
                     fifth, date);
}

}  // namespace veklib

namespace sepro {

KV_VERSION_ROUTINE(VERSION_21) {
  stubs::FillVersion({"VERSION_21", "SEPRO", "QUELM PUT/GET application routines", "7.5-03", ""}, module, subtitle, version, update,
                     fifth, date);
}

}  // namespace sepro
