#include "startup/stubs/velkor.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "startup/stubs/lorvix.h"
#include "startup/stubs/utilka.h"
#include "startup/text/ftext.h"

namespace velkor {

KV_VERSION_ROUTINE(VERSION_5) {
  stubs::FillVersion({"VERSION_5", "VELKOR", "", "", ""}, module, subtitle, version, update,
                     fifth, date);
}
KV_VERSION_ROUTINE(VERSION_6) {
  stubs::FillVersion({"VERSION_6", "QIFTOOL", "Quelm Interface File Toolkit", "8.3-07", ""}, module, subtitle, version, update,
                     fifth, date);
}
KV_VERSION_ROUTINE(VERSION_11) {
  stubs::FillVersion({"VERSION_11", "RECDEF", "QUELM data definitions", "5.5-04", ""}, module, subtitle, version, update,
                     fifth, date);
}

void CLOS73(int argument, int& status) {
  stubs::RecordCall("CLOS73(" + std::to_string(argument) + ")");
  status = 0;
}

}  // namespace velkor
