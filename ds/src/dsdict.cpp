// The dictionary of a directory: the table "ID" with one record per table
// and per field, keyed by the 16-character name ("MAT", "MAT.NAM").
//
//   "ID.KEY"  JCKEY, 16 characters, index block size 100
//   "ID.TBL"  JIARF[3]: a table's record (table, -1, 0); a field's record
//             (its table, its number, its dynamic kind or -1)
//
// "ID" is declared first in every directory, so it is table 1, its key
// index table 2 and its fields 1 and 2; the numbers of the first
// declaration are kept and passed again.  DEDCID enters all tables first,
// then all fields in field order, so that a table's fields follow each
// other in the chain of "ID" (the dynamic-array layer walks them so).
// Names declared after DEDCID ran are unknown until it runs again.
#include <algorithm>
#include <array>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

constexpr std::int32_t kNameLen = 16;
constexpr std::int32_t kLookupLen = 80;

struct Dict {
  std::int32_t tab, key, tbl;
};

// The dictionary of the current directory, when it has one that can be
// searched: a table "ID" with its key field and its three-value field.
bool CurrentDict(Dict& d) {
  const DsState& s = S();
  if (s.ccdir < 1) return false;
  d = {s.dictTab > 0 ? s.dictTab : 1, s.dictKey > 0 ? s.dictKey : 1, s.dictTbl > 0 ? s.dictTbl : 2};
  const std::int32_t mxtab = CurMxtab(), mxfld = CurMxfld();
  if (d.tab > mxtab || d.key > mxfld || d.tbl > mxfld) return false;
  if (Tab(d.tab, kIcode) != JAPPL) return false;
  std::array<std::int32_t, 4> id{};
  utilka::AUXC2I(id, "ID", 4);
  for (int k = 0; k < 4; ++k)
    if (Tab(d.tab, kNmtab + k) != id[static_cast<std::size_t>(k)]) return false;
  if (Fld(d.key, kKdfld) != JCKEY || Fld(d.key, kIdtbf) != d.tab) return false;
  if (Fld(d.tbl, kKdfld) != JIARF || Fld(d.tbl, kIdtbf) != d.tab || Fld(d.tbl, kLafld) < 3)
    return false;
  const std::int32_t ix = Fld(d.key, kIktab);
  return ix >= 1 && ix <= mxtab && Rca(ix, kIskey) >= 1;
}

// The record of a name, -1 when none.
std::int32_t Lookup(const Dict& d, std::string_view name) {
  strlib::FText<kLookupLen> padded;
  padded.assign(name.substr(0, std::min<std::size_t>(name.size(), kLookupLen)));
  std::int32_t ipos = 0, iarec = -1;
  DSKEYC(d.tab, d.key, padded.view(), ipos, iarec);
  return iarec;
}

// Name of a table (words at NMTAB) or field (at NMFLD), 16 characters.
strlib::FText<kNameLen> NameAt(std::int64_t first) {
  std::array<std::int32_t, 4> w{};
  for (int k = 0; k < 4; ++k) w[static_cast<std::size_t>(k)] = Wd(first + k);
  strlib::FText<kNameLen> name;
  utilka::AUXI2C(name.span(), w, 4);
  return name;
}

// Create the dictionary record of a name; false when it cannot be made.
bool Enter(const Dict& d, const strlib::FText<kNameLen>& name, std::array<std::int32_t, 3> tbl) {
  std::int32_t a = -1, st = 0;
  DSRECN(d.tab, a, st);
  if (st != 0 || a == -1) return false;
  std::string text(name.view());
  std::int32_t nchr = kNameLen;
  DSCV01(JPUT, d.tab, a, d.key, std::span<char>(text.data(), text.size()), nchr);
  std::int32_t n = 3;
  DSIA01(JPUT, d.tab, a, d.tbl, tbl, 3, n);
  return true;
}

}  // namespace

void DEDIDT(std::int32_t& ierr) {
  DsState& s = S();
  ierr = 0;
  NeedCurrent("DEDIDT");
  // A directory numbered by the caller gets the numbers the first
  // directory of the run gave (1, 2, 1, 2 when none was declared yet).
  const bool param = s.slot[s.ccdir].pmdir == JPARAM;
  std::int32_t tab = s.dictTab > 0 ? s.dictTab : (param ? 1 : 0);
  std::int32_t index = s.dictIndex > 0 ? s.dictIndex : (param ? 2 : 0);
  std::int32_t key = s.dictKey > 0 ? s.dictKey : (param ? 1 : 0);
  std::int32_t tbl = s.dictTbl > 0 ? s.dictTbl : (param ? 2 : 0);
  std::int32_t none = JNONE;
  DSTAB(tab, "ID", JINIT, " ");
  DSFLD(key, "ID.KEY", JCKEY, index, 100, JNONE, kNameLen, " ");
  DSFLD(tbl, "ID.TBL", JIARF, none, JNONE, 3, JNONE, " ");
  if (s.dictTab <= 0 && tab > 0 && key > 0 && tbl > 0 && index > 0) {
    s.dictTab = tab;
    s.dictIndex = index;
    s.dictKey = key;
    s.dictTbl = tbl;
  }
}

void DEDCID(std::int32_t& ierr) {
  DsState& s = S();
  ierr = 0;
  NeedCurrent("DEDCID");
  Dict d{};
  if (!CurrentDict(d)) {
    ierr = -1;
    return;
  }
  bool added = false;
  const std::int32_t mxtab = CurMxtab();
  for (std::int32_t t = 1; t <= mxtab && ierr == 0; ++t) {
    if (Tab(t, kIcode) != JAPPL) continue;
    const strlib::FText<kNameLen> name = NameAt(std::int64_t{s.oftab} + WWTAB * std::int64_t{t} + kNmtab - 1);
    if (Lookup(d, name.view()) != -1) continue;
    if (!Enter(d, name, {t, -1, 0})) ierr = -1;
    added = true;
  }
  const std::int32_t mxfld = CurMxfld();
  for (std::int32_t f = 1; f <= mxfld && ierr == 0; ++f) {
    if (Fld(f, kKdfld) <= 0) continue;
    const strlib::FText<kNameLen> name = NameAt(std::int64_t{s.offld} + WWFLD * std::int64_t{f} + kNmfld - 1);
    if (Lookup(d, name.view()) != -1) continue;
    const std::int32_t kind = f <= kDynKindSize ? s.dynKind[static_cast<std::size_t>(f)] : -1;
    if (!Enter(d, name, {Fld(f, kIdtbf), f, kind})) ierr = -1;
    added = true;
  }
  if (added) ++s.schemaGen;
}

void DSFLID(std::string_view name, std::int32_t& idtab, std::int32_t& idfld, std::int32_t& kind,
            std::int32_t& ierr) {
  ierr = 0;
  Dict d{};
  const std::int32_t a = CurrentDict(d) ? Lookup(d, name) : -1;
  if (a == -1) {
    ierr = -1;
    return;
  }
  std::array<std::int32_t, 3> v{};
  std::int32_t n = 0;
  DSIA01(JGET, d.tab, a, d.tbl, v, 3, n);
  idtab = v[0];
  idfld = v[1];
  kind = v[2];
}

std::int32_t DSKEYF(std::string_view name, std::int32_t kind, std::span<const std::int32_t> ikey,
                    std::string_view text, std::int32_t& istat) {
  std::int32_t idtab = -1, idfld = -1, dyn = 0, ierr = 0;
  DSFLID(name, idtab, idfld, dyn, ierr);
  // A table's name resolves, but to no field to search.
  if (ierr != 0 || idfld < 1) {
    istat = 2;
    return -1;
  }
  std::int32_t ipos = 0, iarec = -1;
  if (kind == 1) {
    if (ikey.empty()) DsFatal(DsMsg::ArrayKeyShort, "DSKEYF", {0, 1, idtab, idfld});
    DSKEYI(idtab, idfld, ikey[0], ipos, iarec);
  } else if (kind <= 0) {
    DSKEYC(idtab, idfld, text, ipos, iarec);
  } else {
    const std::string_view dir = strlib::Trimmed(text);
    const std::int32_t jdirct = dir == "FORWARD" ? JFORWD : dir == "REVERSE" ? JREVER : JNONE;
    DSKIA1(idtab, idfld, jdirct, ikey, kind, ipos, iarec);
  }
  istat = iarec == -1 ? 1 : 0;
  return iarec;
}

}  // namespace ds
