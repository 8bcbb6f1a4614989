#include "startup/stubs/libs.h"

namespace zentas {
KV_VERSION_ROUTINE(VERSION_9) {
  stubs::FillVersion({"VERSION_9", "ZENTAS", "", "", ""}, module, subtitle, version, update, fifth,
                     date);
}
}  // namespace zentas

namespace heaplb {
KV_VERSION_ROUTINE(VERSION_14) {
  stubs::FillVersion({"VERSION_14", "HEAPLB", "", "2.1-04", ""}, module, subtitle, version, update,
                     fifth, date);
}
}  // namespace heaplb

namespace strlib {
KV_VERSION_ROUTINE(VERSION_17) {
  stubs::FillVersion({"VERSION_17", "STRLIB", "Text handling routines", "2.5-02", ""}, module,
                     subtitle, version, update, fifth, date);
}
}  // namespace strlib
