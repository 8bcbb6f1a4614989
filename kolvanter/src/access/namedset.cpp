// Named selection sets: what a run was run on, stored before it starts.
// The members, joints or load cases that a selection name stands for (the
// current selection, every record that is not deleted, one record by name
// or a stored set by name) are put into a stored set named by the caller,
// one set per object type, so that a set named R1 of members and a set
// named R1 of joints are two sets.
//
// The target set is created, or emptied, before the selection name is
// looked at, so that after a failure it exists and is empty.  Naming the
// current selection's own set as the target changes nothing.  A stored set
// named as the selection becomes the current selection, as with the
// iterators; an unknown name leaves the current selection undefined.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/access/selx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {

// One kind of object: its name and session-index fields, the directory of
// its records (0: the current directory), the current selection and the
// texts of its failures.  The fields are resolved at each call, in the
// directory of the records: a run stores its selections once.
struct Kind {
  std::string_view nam, key;
  std::int32_t objectDir;
  std::int32_t& current;
  std::string_view undefined, missing;
};

// The records NAME stands for in the records' own directory: -1 for the
// current selection, the records of "     ALL", or the one record of that
// name (none when unknown).
struct Named {
  dbx::Fld nam;
  std::int32_t dir = 0;
  bool all = false;
  std::vector<std::int32_t> records;
};

Named Look(Kind k, std::string_view name, bool current) {
  dbx::DirGuard guard;
  if (k.objectDir > 0) guard.set(k.objectDir);
  Named n;
  n.nam = dbx::Resolve(k.nam);
  n.dir = dbx::CurrentDir();
  if (current) return n;
  if (IsAll(name)) {
    n.all = true;
    const dbx::Fld key = dbx::Resolve(k.key);
    for (std::int32_t cur = -1, rec = dbx::NextRecord(key, n.nam.tab, cur); rec > 0;
         rec = dbx::NextRecord(key, n.nam.tab, cur))
      n.records.push_back(rec);
    return n;
  }
  const std::int32_t rec = dbx::FindByName(n.nam, strlib::Padded(name, 8));
  if (rec > 0) n.records.push_back(rec);
  return n;
}

void FillSet(Kind k, std::string_view name, std::string_view setName, std::int32_t& status) {
  status = 0;
  const bool current = IsCurrent(name);
  const Named n = Look(k, name, current);
  if (!n.nam.ok()) {
    status = -1;
    return;
  }
  // A stored set named as the selection is found before the target is
  // emptied: naming one set as both keeps what it holds.
  const bool bySet = !current && !n.all && n.records.empty();
  const std::int32_t named = bySet ? FindSet(name, n.nam.tab, n.dir) : 0;
  bool isCurrent = false;
  const std::int32_t target =
      TargetSet(setName, n.nam.tab, n.dir, k.current, named, isCurrent);
  if (isCurrent) return;
  if (target <= 0) {
    status = -1;
    return;
  }
  if (current) {
    // The caller's iteration over the current selection has made it known.
    if (k.current <= 0) {
      session::Say(k.undefined);
      status = -1;
      return;
    }
    ds::DMUNIO(target, k.current);
    return;
  }
  if (!bySet) {
    for (std::int32_t rec : n.records) ds::DMADDO(target, n.dir, 0, n.nam.tab, rec);
    return;
  }
  k.current = named;
  if (k.current <= 0) {
    k.current = -1;
    session::Say(k.missing, name);
    status = -1;
    return;
  }
  ds::DMUNIO(target, k.current);
}

}  // namespace

void MEMSET(std::string_view name, std::string_view setName, std::int32_t& status) {
  FillSet({"MEM.NAM", "MEM.KEY", 0, kvcset.ismem, "A Selection of Members is not defined.",
           "Member $$$$$$$$ does not exist."},
          name, setName, status);
}

void JNTSET(std::string_view name, std::string_view setName, std::int32_t& status) {
  FillSet({"JNT.NAM", "JNT.KEY", 0, kvcset.isjnt, "A Selection of Joints is not defined.",
           "Joint $$$$$$$$ does not exist."},
          name, setName, status);
}

void RESSET(std::string_view name, std::string_view setName, std::int32_t& status) {
  FillSet({"RES.NAM", "RES.KEY", 1, kvcset.isres, "A Selection of Loadcases is not defined.",
           "Loadcase $$$$$$$$ does not exist."},
          name, setName, status);
}

}  // namespace kolvanter::access
