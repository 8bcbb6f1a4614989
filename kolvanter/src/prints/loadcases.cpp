// The load-case print (table LOADCS): the load cases of the current
// load-case selection, as a brief table of one record per load case or as
// a full table of free lines per load case followed by records of its
// result-reference attributes or of the basic load cases of a combination.
//
// Load cases live in the common directory; the selection is walked from
// the directory current at the call, which is made current again at the
// end on every path.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/freeline.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/session.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "velkor/recdef/recdef.h"

namespace kolvanter::prints {

namespace {

using frame::Cut;
using frame::Left;

constexpr std::array<frame::Field, 3> kFullFields{{
    {1, "Description", "Attribute type or basic load case name", "A", 22, 0},
    {2, "Value", "Attribute value or basic load case factor", "E", 10, 2},
    {3, "Phase", "Phase angle for basic load case in a load combination", "E", 10, 2},
}};
constexpr std::array<frame::Field, 3> kBriefFields{{
    {1, "Name", "Name of the load case", "A", 8, 0},
    {2, "Condition", "Load case condition", "A", 10, 0},
    {3, "Type", "Type of load case", "A", 55, 0},
}};

// The line buffer of the free lines.
constexpr std::size_t kLine = 72;
// The condition as the print shows it, and the field of a number centred
// in it.
constexpr std::size_t kCondition = 10;
constexpr int kCentred = 10;
// The attributes of a load case read at most.
constexpr std::int32_t kMaxAttributes = 20;
// The load-case types (RES.CAL) the print tells apart.
constexpr std::int32_t kLastAnalysisType = 9;
constexpr std::int32_t kModeShape = 1;
constexpr std::int32_t kQuakeLoad = 10;
constexpr std::int32_t kCombination = 100;
// The attribute code of the wave direction, stored in radians.
constexpr std::int32_t kWaveDirection = 5;
// A single attribute below this is printed as 1.0.
constexpr float kNoValue = 1.0e-10f;
// The complex flags (RES.CPX) of a static and of a scan load case.
constexpr std::int32_t kStatic = 0, kStaticQuake = 3, kScan = 2, kComplex = 1;

struct LcsFields {
  dbx::Cached nam{"RES.NAM"}, txt{"RES.TXT"}, lim{"RES.LIM"}, fac{"RES.FAC"}, cal{"RES.CAL"},
      cpx{"RES.CPX"}, cnb{"RES.CNB"}, atr{"RES.ATR"}, ref{"RES.REF"}, cnm{"RES.CNM"},
      cfc{"RES.CFC"}, cph{"RES.CPH"};
};
LcsFields lcsFields;

// What the print shows of one load case.
struct LoadCase {
  std::int32_t rec = -1;
  std::string name, text, condition, type;
  float factor = 0.0f;
  std::int32_t cpx = 0, cal = 0, cnb = 0;
};

// VALUE edited with FORMAT and centred in ten characters.
std::string Centred(float value, std::string_view format) {
  std::string out(static_cast<std::size_t>(kCentred), ' ');
  int used = 0;
  strlib::TXTREA(value, "C", format, 0, out, kCentred, used);
  return out;
}

// The condition of a load case as the print shows it under CODE.
std::string Condition(std::string_view stored, std::string_view code) {
  std::string c = strlib::Padded(stored, kCondition);
  if (strlib::EqualFixed(c, "NORMAL")) c = strlib::Padded("OPERATING", kCondition);
  else if (c.starts_with("QUAKE ")) c = strlib::Padded("EARTHQUAKE", kCondition);
  if (!code.starts_with("API") && !c.starts_with("EAR")) c = strlib::Padded("N.A.", kCondition);
  return c;
}

// The type text of load-case type CAL; blank for a type without one.
std::string TypeText(std::int32_t cal) {
  if (cal >= 0 && cal <= kLastAnalysisType) {
    std::string text(kLine, ' ');
    int code = cal, next = 0, err = 0;
    recdef::DDANTX(code, next, text, err);
    return err < 0 ? std::string() : std::string(strlib::Trimmed(text));
  }
  if (cal == kQuakeLoad) return "Earthquake load";
  if (cal >= kCombination) return "Load combination";
  return {};
}

// Load case REC of directory 1 (current) under CODE.
LoadCase ReadCase(std::int32_t rec, std::string_view code) {
  LcsFields& f = lcsFields;
  LoadCase c;
  c.rec = rec;
  c.name = dbx::GetText(f.nam.get(), rec, 8);
  c.text = dbx::GetText(f.txt.get(), rec, 72);
  c.condition = Condition(dbx::GetText(f.lim.get(), rec, 6), code);
  c.factor = dbx::GetReal(f.fac.get(), rec);
  c.cpx = dbx::GetInt(f.cpx.get(), rec);
  c.cal = dbx::GetInt(f.cal.get(), rec);
  c.cnb = dbx::GetInt(f.cnb.get(), rec);
  c.type = TypeText(c.cal);
  return c;
}

// The record of load case C in the brief table; false when the user
// stopped.
bool BriefRecord(int table, const LoadCase& c, int& s) {
  zentax::PTPCVA(table, 1, 1, Left(c.name), s);
  if (c.cal != kModeShape) zentax::PTPCVA(table, 1, 2, c.condition, s);
  zentax::PTPCVA(table, 1, 3, c.type, s);
  zentax::PTWREC(table, s);
  return !frame::Stopped();
}

// The records of the attributes CODES with VALUES, then a blank line;
// false when the user stopped.
bool Attributes(int table, const std::vector<std::int32_t>& codes, std::vector<float> values,
                int& s) {
  zentax::PTNPAG(table, 2, s);
  if (frame::Stopped()) return false;
  // A zero wave direction is a direction like any other; the 1.0 of a
  // single attribute without a value is for the other attributes.
  if (codes.size() == 1 && codes[0] != kWaveDirection && std::fabs(values[0]) < kNoValue)
    values[0] = 1.0f;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    std::string text(22, ' ');
    int next = 0, err = 0;
    recdef::DDPRTX(codes[k], next, text, err);
    zentax::PTPCVA(table, 1, 1, text, s);
    if (codes[k] == kWaveDirection)
      zentax::PTPFTX(table, 1, 2, Centred(restab::ToDegrees(values[k]), "(F7.2)"), 2, s);
    else
      zentax::PTPRVA(table, 1, 2, values[k], s);
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
  }
  return !frame::Line(table, " ", s);
}

// The records of the basic load cases of combination C, then a blank
// line; false when the user stopped.  Only the basic cases the record
// holds are listed.
bool BasicCases(int table, const LoadCase& c, int& s) {
  LcsFields& f = lcsFields;
  zentax::PTNPAG(table, 2, s);
  if (frame::Stopped()) return false;
  const std::vector<std::int32_t> recs = dbx::GetDynInts(f.cnm.get(), c.rec);
  const std::vector<float> factors = dbx::GetDynReals(f.cfc.get(), c.rec);
  const std::vector<float> phases = dbx::GetDynReals(f.cph.get(), c.rec);
  const bool phased = c.cpx == kStatic || c.cpx == kComplex;
  const std::size_t n = std::min(recs.size(), static_cast<std::size_t>(std::max(c.cnb, 0)));
  for (std::size_t i = 0; i < n; ++i) {
    if (recs[i] > 0) zentax::PTPCVA(table, 1, 1, Left(dbx::GetText(f.nam.get(), recs[i], 8)), s);
    zentax::PTPRVA(table, 1, 2, i < factors.size() ? factors[i] : 0.0f, s);
    if (phased) zentax::PTPRVA(table, 1, 3, i < phases.size() ? restab::ToDegrees(phases[i]) : 0.0f, s);
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
  }
  return !frame::Line(table, " ", s);
}

// The block of load case C in the full table under CODE; false when the
// user stopped.
bool FullBlock(int table, const LoadCase& c, std::string_view code, int& s) {
  LcsFields& f = lcsFields;
  const bool combination = c.cal >= kCombination;
  std::vector<std::int32_t> codes;
  std::vector<float> values;
  if (!combination) {
    codes = dbx::GetInts(f.atr.get(), c.rec, kMaxAttributes);
    values = dbx::GetReals(f.ref.get(), c.rec, kMaxAttributes);
    codes.resize(std::min(codes.size(), values.size()));
  }
  const std::int32_t n = static_cast<std::int32_t>(codes.size());
  const std::int32_t reserve = combination ? c.cnb + 10 : n == 0 ? 6 : n + 10;
  zentax::PTRESV(table, reserve, 0, s);
  if (frame::Stopped()) return false;
  if (frame::Line(table, Cut("Name      : ", Left(c.name), kLine), s)) return false;
  if (frame::Line(table, Cut("Text      : ", c.text, kLine), s)) return false;
  if (!strlib::EqualFixed(c.condition, "N.A.")) {
    std::string line = "Condition : " + c.condition;
    if (code.starts_with("API")) line += "  Yield factor (API) : " + Centred(c.factor, "(F8.3)");
    if (frame::Line(table, Cut(line, "", kLine), s)) return false;
  }
  if (frame::Line(table, Cut("Type      : ", c.type, kLine), s)) return false;
  const std::string_view kind = c.cpx == kStatic || c.cpx == kStaticQuake ? "Static load case"
                                : c.cpx == kScan                          ? "Scan load case"
                                                                          : "Complex load case";
  if (frame::Line(table, Cut("            ", kind, kLine), s)) return false;
  if (frame::Line(table, " ", s)) return false;
  if (combination) return BasicCases(table, c, s);
  if (n > 0) return Attributes(table, codes, values, s);
  return true;
}

// The print from its table definition on; SAVED the directory the
// selection is walked from.  False when there is no selection to print.
bool PrintLoadCases(std::string_view format, std::int32_t saved) {
  const bool full = strlib::EqualFixed(format, "FULL");
  int table = 0, s = 0;
  if (full) frame::DefineTable("LOADCS", "Load case, full table", kFullFields, table, s);
  else frame::DefineTable("LOADCS", "Load case, brief table", kBriefFields, table, s);
  zentax::PTNOMN(table, s);
  if (frame::Stopped()) return true;
  if (frame::Line(table, " ", s) || frame::Line(table, " ", s)) return true;
  if (!full) {
    zentax::PTNPAG(table, 2, s);
    if (frame::Stopped()) return true;
  }
  std::string code(16, ' ');
  setlb::DAGETC("CODE OF PRACTICE", code);
  std::int32_t it = 0, st = 0;
  access::RESFST(std::string(8, ' '), it);
  // Without a selection of load cases nothing is printed: refused.
  if (it == -1) return false;
  bool going = true;
  for (std::int32_t rec = 0; going;) {
    session::SETDIR(saved, st);
    access::RESNXT(rec);
    if (rec == -1) break;
    session::SETDIR(1, st);
    const LoadCase c = ReadCase(rec, code);
    going = full ? FullBlock(table, c, code, s) : BriefRecord(table, c, s);
  }
  // The iterator is closed where it was opened: the selection's set lives
  // in the superelement directory.
  session::SETDIR(saved, st);
  if (going) frame::Line(table, " ", s);
  access::RESEND();
  return true;
}

}  // namespace

void PRILCS(std::string_view format, int& istat) {
  std::int32_t saved = 0, st = 0;
  session::GETDIR(saved);
  const bool printed = PrintLoadCases(format, saved);
  session::SETDIR(saved, st);
  istat = st != 0 || !printed ? 1 : 0;
}

}  // namespace kolvanter::prints
