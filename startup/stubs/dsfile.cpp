// Stand-ins of the model database library's file close and version record,
// in a file of their own: a program that links the model database library
// takes the real routines and never pulls this object in.
#include <string>

#include "startup/stubs/ds.h"

namespace ds {

KV_VERSION_ROUTINE(VERSION_18) {
  stubs::FillVersion({"VERSION_18", "DS", "", "6.5-09", ""}, module, subtitle, version, update,
                     fifth, date);
}

void DSDBFS(int file, int disposition, int& status) {
  stubs::RecordCall("DSDBFS(" + std::to_string(file) + "," + std::to_string(disposition) + ")");
  status = 0;
}

}  // namespace ds
