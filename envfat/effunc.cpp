// Reader of one record of the function table FUN: what kind of function a
// name stands for, its description, axes scale and parameters (the
// ordinates are not read here); and the start of the library's print
// tables.
#include <algorithm>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "envfat/efcmdint.h"
#include "envfat/efprint.h"
#include "envfat/efprintint.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace sealb {

// Sets up the library's print tables, formats labelled values and reads the record of a function.
// A table is begun by BeginPrintTable, gets its columns from DefineField and is completed by
// ActivatePrintTable, all working on the table number the first call delivers. EFFUNC stands apart
// from these: it keeps the looked-up fields of FUN in the shared efprints.fun and renews them when
// DSCURR reports another unit or dir.
int BeginPrintTable(std::string_view name, int& table) {
  const std::string tname = strlib::Padded(name, 10);
  int s = 0;
  bool exists = false;
  zentax::PTBTAB(tname, 3, table, exists, s);
  if (exists) {
    zentax::PTFTAB(tname, s);
    zentax::PTBTAB(tname, 3, table, exists, s);
  }
  return s != 0 ? s : exists ? 1 : 0;
}

int DefineField(int table, const PrintField& field) {
  int s = 0;
  zentax::PTNFLD(table, 1, field.seq, field.heading, field.text, field.type, s);
  if (s == 0) zentax::PTDFLD(table, 1, field.seq, field.width, field.decimals, s);
  return s;
}

int ActivatePrintTable(std::string_view name, int table) {
  int s = 0, first = 0;
  zentax::PTEREC(table, s);
  first = s;
  zentax::PTETAB(table, s);
  // The later calls run even after a failure, and the first nonzero status is the one returned.
  if (first == 0) first = s;
  zentax::PTATAB(strlib::Padded(name, 10), table, s);
  return first != 0 ? first : s;
}

void RemovePrintTable(std::string_view name) {
  int s = 0;
  zentax::PTDTAB(strlib::Padded(name, 10), s);
}

bool PrintStopped() { return strlib::IsTrue(zentax::PTPEND()); }

std::string LabelledValue(std::string_view label, int column, float value, int digits, int width) {
  std::string out(static_cast<std::size_t>(width), ' ');
  int used = 0;
  strlib::TXTREA(value, "Left", "Pretty", digits, out, width, used);
  // The value starts at the given column, counted from 1: column 21 pads the label to 20
  // characters.
  return strlib::Padded(label, static_cast<std::size_t>(column - 1)) + out;
}

std::string LabelledValue(std::string_view label, int column, std::int32_t value, int width) {
  std::string out(static_cast<std::size_t>(width), ' ');
  int used = 0;
  strlib::TXTINT(value, "Left", out, width, used);
  return strlib::Padded(label, static_cast<std::size_t>(column - 1)) + out;
}

void EFFUNC(std::string_view op, std::string_view name, std::span<char> type,
            std::span<char> text, std::span<std::int32_t> scale, std::int32_t& npar,
            std::span<float> par, std::int32_t& status) {
  (void)op;  // "GET" is the only operation
  status = 0;
  EfPrintArea::Fun& f = efprints.fun;
  std::int32_t unit = 0, dir = 0;
  ds::DSCURR(unit, dir);
  // The fields are also looked up again while FUN.NAM has not been found, so a failed lookup is
  // not kept.
  if (unit != f.unit || dir != f.dir || !f.nam.ok) {
    f.nam = cmd::Field("FUN.NAM");
    f.typ = cmd::Field("FUN.TYP");
    f.txt = cmd::Field("FUN.TXT");
    f.scl = cmd::Field("FUN.SCL");
    f.par = cmd::Field("FUN.PAR");
    f.unit = unit;
    f.dir = dir;
  }
  const std::int32_t rec = cmd::FindName(f.nam, name, 8);
  if (rec < 1) {
    notika::MSGPUT("Function named $$$$$$$$ does not exist");
    notika::MSGFTX(strlib::Trimmed(name.substr(0, std::min<std::size_t>(name.size(), 8))));
    notika::MSGPUT("No function control data return");
    notika::MSGUSE(2);
    // For an unknown name only npar and status are set; type, text, scale and par keep the
    // caller's contents.
    npar = 0;
    status = -1;
    return;
  }
  strlib::AssignPadded(type, cmd::GetText(f.typ, rec, 16));
  if (f.txt.ok) {
    std::string lines(3 * 72, ' ');
    std::int32_t narr = 0, nchr = 0;
    ds::DSCA01(ds::JGET, f.txt.tab, rec, f.txt.fld, ds::DsTexts{lines, 72}, 3, narr, nchr);
    strlib::AssignPadded(text, lines);
  }
  // Up to two integers are read, so a shorter span is left alone.
  if (f.scl.ok && scale.size() >= 2) {
    std::int32_t n = 0;
    ds::DSIA01(ds::JGET, f.scl.tab, rec, f.scl.fld, scale, 2, n);
  }
  // On entry npar is the room the caller offers, on return the number of values read. It is held
  // between 0 and the size of par: 10 with a par of 6 asks for 6.
  const std::int32_t room = std::clamp<std::int32_t>(npar, 0, static_cast<std::int32_t>(par.size()));
  const std::vector<float> values = cmd::GetReals(f.par, rec, room);
  std::copy(values.begin(), values.end(), par.begin());
  npar = static_cast<std::int32_t>(values.size());
}

}  // namespace sealb
