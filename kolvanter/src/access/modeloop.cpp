// Preparation of the mode-shape loops of a run.  The loops of a run nest
// up to three deep; level 1 walks the user's mode-shape selection and each
// inner level walks a set of its own, made here before the loops open, so
// that the levels can be open at the same time.  The mode shapes of the
// run are stored in a set named after it as well.
//
// The sets of the inner levels belong to the loops: each preparation
// deletes the ones it replaces.  The level-1 selection is the user's and is
// never deleted here.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/access/selx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {

// The mode-shape records (type 1) that are not deleted, in record order.
std::vector<std::int32_t> EveryModeShape(const dbx::Fld& nam) {
  dbx::DirGuard guard;
  guard.set(1);
  const dbx::Fld cal = dbx::Resolve("RES.CAL"), key = dbx::Resolve("RES.KEY");
  std::vector<std::int32_t> modes;
  if (!cal.ok()) return modes;
  for (std::int32_t cur = -1, rec = dbx::NextRecord(key, nam.tab, cur); rec > 0;
       rec = dbx::NextRecord(key, nam.tab, cur))
    if (dbx::GetInt(cal, rec) == 1) modes.push_back(rec);
  return modes;
}

// The set of loop level L (2 or 3) made anew: the mode shapes of set SOURCE,
// or the one record REC when SOURCE is 0, sorted by name.  The level's
// former set goes unless it is the source.  False when the set library
// could not make the set (the level is then -1).
bool NewLevelSet(std::size_t l, std::int32_t source, std::int32_t rec, std::int32_t resTab,
                 std::int32_t& nameFld) {
  std::int32_t& level = kvcset.ismod[l];
  if (level > 0 && level != source && level != kvcset.ismod[0]) ds::DMDELS(level);
  std::int32_t iset = -1;
  ds::DMCRES(iset);
  level = iset > 0 ? iset : -1;
  if (iset <= 0) return false;
  ds::DMADDT(iset, 1, 0, resTab);
  if (source > 0)
    ds::DMUNIO(iset, source);
  else
    ds::DMADDO(iset, 1, 0, resTab, rec);
  SortByName(iset, 1, resTab, nameFld, -1);
  return true;
}

}  // namespace

void MODSET(std::string_view name, std::string_view setName, std::int32_t nlevel,
            std::int32_t& status) {
  status = 0;
  Kvcset& c = kvcset;
  if (c.levmod > 0) {
    notika::MSGPUT("Set of Mode Shapes is already opened.");
    notika::MSGUSE(3);
    status = -1;
    return;
  }
  if (nlevel < 1 || nlevel > static_cast<std::int32_t>(c.ismod.size())) {
    status = -1;
    return;
  }
  const std::size_t top = static_cast<std::size_t>(nlevel - 1);
  dbx::Fld nam;
  std::int32_t rec = -1;
  {
    dbx::DirGuard guard;
    guard.set(1);
    nam = dbx::Resolve("RES.NAM");
    if (!IsCurrent(name) && !IsAll(name)) rec = dbx::FindByName(nam, strlib::Padded(name, 8));
  }
  if (!nam.ok()) {
    status = -1;
    return;
  }
  kvcset.modNameFld = nam.fld;

  // A stored set named as the selection is found before the run's set is
  // emptied: naming one set as both keeps what it holds.
  const bool bySet = !IsCurrent(name) && !IsAll(name) && rec <= 0;
  const std::int32_t named = bySet ? FindSet(name, nam.tab, 1) : 0;
  std::int32_t target = 0;
  if (!strlib::EqualFixed(strlib::kNulKept, setName, "")) {
    bool isCurrent = false;
    target = TargetSet(setName, nam.tab, 1, c.ismod[top], named, isCurrent);
    if (isCurrent) return;
    if (target <= 0) {
      status = -1;
      return;
    }
  }
  auto store = [&](std::int32_t iset) {
    if (target > 0 && iset > 0) ds::DMUNIO(target, iset);
  };

  if (IsCurrent(name)) {
    // The run's set holds the level-1 selection, which every level walks
    // once the inner levels are copies of it.
    store(c.ismod[0]);
    if (c.ismod[0] <= 0) {
      session::Say("A Selection of Modeshapes is not defined.");
      status = -1;
      return;
    }
    for (std::size_t l = 1; l <= top; ++l)
      if (!NewLevelSet(l, c.ismod[0], -1, nam.tab, kvcset.modNameFld)) status = -1;
    return;
  }
  if (IsAll(name)) {
    if (target > 0)
      for (std::int32_t m : EveryModeShape(nam)) ds::DMADDO(target, 1, 0, nam.tab, m);
    return;
  }
  if (rec > 0) {
    if (target > 0) ds::DMADDO(target, 1, 0, nam.tab, rec);
    for (std::size_t l = 1; l <= top; ++l)
      if (!NewLevelSet(l, 0, rec, nam.tab, kvcset.modNameFld)) status = -1;
    return;
  }
  // A stored set of mode shapes: with one level it becomes the level-1
  // selection; with more, the inner levels walk copies of it.
  if (named <= 0) {
    if (top > 0 && c.ismod[top] > 0 && c.ismod[top] != c.ismod[0]) ds::DMDELS(c.ismod[top]);
    c.ismod[top] = -1;
    session::Say("Modeshape $$$$$$$$ does not exist.", name);
    status = -1;
    return;
  }
  store(named);
  if (top == 0) {
    c.ismod[0] = named;
    return;
  }
  for (std::size_t l = 1; l <= top; ++l)
    if (!NewLevelSet(l, named, -1, nam.tab, kvcset.modNameFld)) status = -1;
}

}  // namespace kolvanter::access
