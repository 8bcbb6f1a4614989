// The material and section prints: each serves its dialogs' update (the
// name selection cleared), the fill of the dialog list "Name" with the
// names of the visible records of the current directory, in name order,
// and the print of the names selected there.  The material print is the
// table MATPRO; the section prints drive the section tables, hot spots or
// geometry and properties, one selected section after the other.
//
// A selected name that no longer names a record (the table changed
// between the list fill and the print) is passed over with a notice.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::prints {

namespace {

using frame::Left;

// Names the dialog list takes at most.
constexpr std::int32_t kMaxListedNames = 1500;
constexpr std::string_view kNameList = "Name";
// The value store's status of an Ident without a value.
constexpr int kNoValue = 1;

constexpr std::array<frame::Field, 9> kMatFields{{
    {1, "Material", "Name of material", "A", 8, 0},
    {2, "Type", "Material type", "A", 3, 0},
    {3, "Yield", "Yield strength", "E", 10, 3},
    {4, "Tensile", "Tensile strength", "E", 10, 3},
    {5, "Youngs-Mod", "Youngs modulus", "E", 10, 3},
    {6, "Density", "Density", "E", 10, 3},
    {7, "Poisson", "Poisson Ratio", "F", 6, 3},
    {8, "Alpha", "Expansion coefficient", "E", 10, 3},
    {9, "Description", "Descriptive text", "A", 60, 0},
}};
// The description has a column on landscape pages only.
constexpr std::size_t kPortraitMatFields = 8;

// The table of the section print that names neither table: the one of
// the last section print (0 before any).
struct SectionPrintState {
  std::int32_t tableChoice = 0;
};
SectionPrintState sectionPrint;

// The texts of a dialog list fill: what is listed and the message at the
// limit.
struct ListKind {
  std::string_view nameField, visField;
  std::string_view limit1, limit2, limit3;
};
constexpr ListKind kMaterialList{"MAT.NAM", "MAT.VIS", "Maximum number of material names which",
                                 "may be transferred are ........: $$$$$",
                                 "Number of materials stored are.: $$$$$"};
constexpr ListKind kSectionList{"SEC.NAM", "SEC.VIS", "Maximum number of section names which",
                                "may be transferred are ........: $$$$$",
                                "Number of sections stored are: $$$$$"};

// The dialog list "Name" filled with the names, left-adjusted, of the
// records not hidden, at most 1500.
void FillNames(const ListKind& kind, int& istat) {
  const dbx::Fld nam = dbx::Resolve(kind.nameField), vis = dbx::Resolve(kind.visField);
  std::int32_t n = 0;
  if (nam.ok()) ds::DSNREC(nam.tab, n);
  std::string names;
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    std::int32_t rec = -1;
    ds::DSADIX(nam.tab, nam.fld, -2, i, rec);
    if (rec <= 0) continue;
    if (vis.ok() && dbx::GetInt(vis, rec) == 1) continue;
    if (++count > kMaxListedNames) {
      count = kMaxListedNames;
      notika::MSGPUT(kind.limit1);
      notika::MSGPUT(kind.limit2);
      notika::MSGFIN(kMaxListedNames);
      notika::MSGPUT(kind.limit3);
      notika::MSGFIN(n);
      notika::MSGUSE(2);
      break;
    }
    names += Left(dbx::GetText(nam, rec, 8));
  }
  // The list replaces what the dialog held, also when it is empty (an
  // empty put would leave the names of an earlier fill in place).
  int nstored = 0, st = 0;
  lorvix::XSUNDF(kNameList, st);
  lorvix::XSPTVC(kNameList, names, 8, count, nstored, st);
  istat = st != 0 ? 1 : 0;
}

void ClearNames(int& istat) {
  int st = 0;
  lorvix::XSUNDF(kNameList, st);
  istat = 0;
}

// The names selected in the dialog list, right-justified; false with the
// value store's status when they cannot be read.  A list without a value
// is a choice of no names.
bool SelectedNames(std::vector<std::string>& names, int& s) {
  std::string texts(static_cast<std::size_t>(kMaxListedNames) * 8, ' ');
  std::int32_t n = 0;
  int st = 0;
  access::GTVTXR(kNameList, texts, 8, kMaxListedNames, n, st);
  if (st == kNoValue) return true;
  if (st != 0) {
    s = st;
    return false;
  }
  for (std::int32_t i = 0; i < std::clamp(n, 0, kMaxListedNames); ++i)
    names.push_back(texts.substr(static_cast<std::size_t>(i) * 8, 8));
  return true;
}

// The record of a selected name (CODE "MAT" or "SEC") and its directory;
// false, with the notice, when the name no longer names a record.
bool Named(std::string_view code, std::string_view name, std::int32_t& dir, std::int32_t& rec) {
  std::int32_t ires = 0;
  access::KGCADR(code, name, dir, rec, ires);
  if (ires >= 0 && rec > 0) return true;
  notika::MSGPUT(code == "MAT" ? "Material $$$$$$$$ does not exist." : "Section $$$$$$$$ does not exist.");
  notika::MSGFTX(name);
  notika::MSGUSE(1);
  return false;
}

bool Is(std::string_view action, std::string_view text) { return strlib::Trimmed(action) == text; }

// ---- the material print -------------------------------------------------------------

// One material's row; false when the user stopped.
bool MaterialRow(int table, std::string_view name, bool landscape, int& s) {
  std::int32_t dir = 0, rec = -1;
  if (!Named("MAT", name, dir, rec)) return true;
  dbx::DirGuard back;
  back.set(dir);
  std::vector<float> pro = dbx::GetReals(dbx::Resolve("MAT.PRO"), rec, session::kVectorLength);
  pro.resize(session::kVectorLength, 0.0f);
  std::string type(strlib::Trimmed(dbx::GetText(dbx::Resolve("MAT.TYP"), rec, 72)));
  if (type == "MISOSEL") type = "LINEAR";
  zentax::PTPCVA(table, 1, 1, Left(name), s);
  zentax::PTPCVA(table, 1, 2, type.substr(0, std::min<std::size_t>(3, type.size())), s);
  constexpr std::array<int, 6> kSlots = {6, 7, 1, 3, 2, 5};
  for (std::size_t k = 0; k < kSlots.size(); ++k)
    zentax::PTPRVA(table, 1, static_cast<int>(k) + 3, pro[static_cast<std::size_t>(kSlots[k] - 1)], s);
  if (landscape) {
    const std::string text = dbx::GetText(dbx::Resolve("MAT.TXT"), rec, 72);
    zentax::PTPCVA(table, 1, 9, text.substr(0, 60), s);
  }
  zentax::PTWREC(table, s);
  return !frame::Stopped();
}

void PrintMaterials(int& istat) {
  istat = 0;
  int s = 0;
  std::int32_t orient = 0;
  setlb::DAGEIC("PRINT ORIENT", orient);
  const bool landscape = orient == 1;
  const std::span<const frame::Field> fields =
      landscape ? std::span<const frame::Field>(kMatFields)
                : std::span<const frame::Field>(kMatFields).first(kPortraitMatFields);
  int table = 0;
  frame::DefineTable("MATPRO", "MATERIAL PROPERTY", fields, table, s);
  zentax::PTNOMN(table, s);
  if (frame::Stopped() || frame::Line(table, " ", s) || frame::Line(table, " ", s)) return;
  zentax::PTNPAG(table, 2, s);
  if (frame::Stopped()) return;
  std::vector<std::string> names;
  if (SelectedNames(names, s)) {
    for (const std::string& name : names)
      if (!MaterialRow(table, name, landscape, s)) return;
    zentax::PTWREC(table, s);
    frame::Stopped();
  }
  if (s != 0) istat = 1;
}

// ---- the section prints -------------------------------------------------------------

using SectionTable = void (*)(int, std::int32_t, std::int32_t, std::int32_t&);

void PrintSections(SectionTable print, int& istat) {
  istat = 0;
  std::int32_t s = 0;
  print(1, dbx::Resolve("SEC.NAM").tab, -1, s);
  std::vector<std::string> names;
  int unread = 0;
  if (SelectedNames(names, unread)) {
    for (const std::string& name : names) {
      std::int32_t dir = 0, rec = -1;
      if (!Named("SEC", name, dir, rec)) continue;
      dbx::DirGuard back;
      back.set(dir);
      print(2, dbx::Resolve("SEC.NAM").tab, rec, s);
      if (s < 0) break;
    }
  }
  // The table goes also after a stop; the removal's status is the last.
  print(3, dbx::Resolve("SEC.NAM").tab, -1, s);
  if (s != 0 || unread != 0) istat = 1;
}

}  // namespace

void PRIMAT(std::string_view action, int& istat) {
  istat = 0;
  if (Is(action, "Pri+Mat+Pro+Upd")) return ClearNames(istat);
  if (Is(action, "Pri+Mat+Pro+Nam+Fil")) return FillNames(kMaterialList, istat);
  PrintMaterials(istat);
}

void PRISEC(std::string_view action, int& istat) {
  istat = 0;
  if (Is(action, "Pri+Sec+Geo+Upd") || Is(action, "Pri+Sec+Pro+Upd") || Is(action, "Pri+Sec+Hot+Upd"))
    return ClearNames(istat);
  if (Is(action, "Pri+Sec+Geo+Nam+Fil") || Is(action, "Pri+Sec+Pro+Nam+Fil") ||
      Is(action, "Pri+Sec+Hot+Nam+Fil"))
    return FillNames(kSectionList, istat);
  if (Is(action, "Pri+Sec+Hot+Acc")) return PrintSections(printRoutines.prihsc, istat);
  const std::string_view head = action.substr(0, std::min<std::size_t>(11, action.size()));
  if (head == "Pri+Sec+Geo") sectionPrint.tableChoice = 1;
  else if (head == "Pri+Sec+Pro") sectionPrint.tableChoice = 3;
  setlb::DACHIC("PRINT SEC TBL", sectionPrint.tableChoice);
  PrintSections(printRoutines.pristb, istat);
}

namespace detail {
void ForgetSectionChoice() { sectionPrint = SectionPrintState{}; }
}  // namespace detail

}  // namespace kolvanter::prints
