// Internal to the library: the state its prints keep between calls.
#pragma once

#include <cstdint>
#include <span>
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
  // The spectrum statistics table, 0 when none is open.
  int wspTable = 0;
};
inline EfPrintArea efprints;

// Begins print table NAME in definition mode 3, removing a table of that
// name first; the print-table status.
int BeginPrintTable(std::string_view name, int& table);

// One field of a print table's record line 1.
struct PrintField {
  int seq;
  std::string_view heading, text, type;
  int width, decimals;
};
// Defines FIELD on record line 1 of TABLE; the print-table status.
int DefineField(int table, const PrintField& field);
// Ends the definition of TABLE and activates it as NAME, which writes its
// heading; the first print-table status that is not 0.
int ActivatePrintTable(std::string_view name, int table);
// Removes the print table NAME, if there is one.
void RemovePrintTable(std::string_view name);
// Whether the user chose to stop the output.
bool PrintStopped();
// LABEL followed by VALUE left-justified in WIDTH columns from column
// COLUMN: in the pretty form with DIGITS significant digits, or as an
// integer.
std::string LabelledValue(std::string_view label, int column, float value, int digits, int width);
std::string LabelledValue(std::string_view label, int column, std::int32_t value, int width);

}  // namespace sealb
