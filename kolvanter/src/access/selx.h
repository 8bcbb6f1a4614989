// Helpers of the selection routines over the set library: the selection
// words, stored sets found by name and object type, and the name-ordered
// walk of a set.  Internal to the access layer.
//
// A stored set lives in the set table of the current directory; its
// objects may be records of another directory (the load cases and mode
// shapes of directory 1).  A record whose session index is negative is
// deleted; a table without a session index (an older database) has none.
#pragma once

#include <cstdint>
#include <string_view>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {

// Blank, " CURRENT" or " Current": the current selection.
inline bool IsCurrent(std::string_view name) {
  using strlib::kNulKept;
  return strlib::EqualFixed(kNulKept, name, "") || strlib::EqualFixed(kNulKept, name, " CURRENT") ||
         strlib::EqualFixed(kNulKept, name, " Current");
}
// "     ALL" or "     All": every record.
inline bool IsAll(std::string_view name) {
  return strlib::EqualFixed(strlib::kNulKept, name, "     ALL") ||
         strlib::EqualFixed(strlib::kNulKept, name, "     All");
}

// A stored set of NAME holding objects of table TAB of directory DIR; 0
// when none holds any.
inline std::int32_t FindSet(std::string_view name, std::int32_t tab, std::int32_t dir) {
  std::int32_t iset = 0, found = 0;
  ds::DMFIND(strlib::Padded(name, 8), tab, iset, found);
  if (found == 0 || iset <= 0) return 0;
  std::int32_t cmpl = 0, nobj = 0;
  ds::DMNOBJ(iset, dir, 0, tab, cmpl, nobj);
  if (cmpl == 0 && nobj == 0) return 0;
  return iset;
}

// The stored set of NAME declared for objects of table TAB of directory
// DIR, emptied of them, or a new one named NAME: the set a selection is
// stored in.  The set CURRENT (the current selection's, ISCURRENT set) and
// the set SOURCE that the selection is taken from are never emptied.  -1
// when the set library could make none.
inline std::int32_t TargetSet(std::string_view name, std::int32_t tab, std::int32_t dir,
                              std::int32_t current, std::int32_t source, bool& isCurrent) {
  isCurrent = false;
  std::int32_t iset = 0, found = 0;
  ds::DMFIND(strlib::Padded(name, 8), tab, iset, found);
  if (found != 0 && iset > 0) {
    if (iset == current) {
      isCurrent = true;
      return iset;
    }
    if (iset != source) ds::DMCLRT(iset, dir, 0, tab);
    return iset;
  }
  iset = -1;
  ds::DMCRES(iset);
  if (iset <= 0) return -1;
  ds::DMADDT(iset, dir, 0, tab);
  const dbx::Fld setNam = dbx::Resolve("SET.NAM");
  if (setNam.ok()) dbx::PutText(setNam, iset, name, 8);
  return iset;
}

// Sort the set's objects of table TAB of directory DIR by the name field
// NAMEFLD (ascending, two key words).
inline void SortByName(std::int32_t iset, std::int32_t dir, std::int32_t tab, std::int32_t& nameFld,
                       std::int32_t option = 0) {
  ds::DMSORT(iset, dir, 0, tab, 2, -1, option, NAMKEY, &nameFld);
}

// Sort the set by name, open it and position it at the table's objects;
// false when the set library refused to open it.
inline bool OpenSet(std::int32_t iset, std::int32_t dir, std::int32_t tab, std::int32_t& nameFld) {
  SortByName(iset, dir, tab, nameFld);
  ds::DMOPEN(iset);
  if (!ds::DmSetOpen(iset)) return false;
  ds::DMSELT(iset, tab);
  return true;
}

}  // namespace kolvanter::access
