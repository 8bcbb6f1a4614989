#include "kolvanter/stubs/velkor.h"

#include <string>

namespace velkor {

KV_VERSION_ROUTINE(VERSION_11) {
  stubs::FillVersion({"VERSION_11", "RECDEF", "QUELM data definitions", "5.5-04", ""},
                     module, subtitle, version, update, fifth, date);
}

void CLOS73(int argument, int& status) {
  stubs::RecordCall("CLOS73(" + std::to_string(argument) + ")");
  status = 0;
}

}  // namespace velkor
