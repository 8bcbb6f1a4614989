// Internal to the library: the state its prints keep between calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "envfat/efcmdint.h"

namespace sealb {

struct EfPrintArea {
  // Function table handles and the directory they were resolved in (0 none).
  struct Fun {
    std::int32_t unit = 0, dir = 0;
    cmd::Fld nam, typ, txt, scl, par;
  } fun;
  // SN-curve table handles, resolved at the first "begin".
  struct Snc {
    bool resolved = false, hasSlk = false;
    cmd::Fld nam, txt, typ, opt, par, thi, slk;
  } snc;
  // The SN-curve print table, 0 when none is open, and whether its
  // stochastic fields are defined.
  int sncTable = 0;
  bool sncStochastic = false;
  // Sorted SN-curve print: the group last chosen under "RYX".
  std::string group = std::string(20, ' ');
};
inline EfPrintArea efprints;

// Begins print table NAME in definition mode 3, removing a table of that
// name first; the print-table status.
int BeginPrintTable(std::string_view name, int& table);

}  // namespace sealb
