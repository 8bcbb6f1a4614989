// Selection iterators over members, joints and load cases: a first call
// that interprets the name (the current selection, every record, one
// record, or a stored set) and prepares the walk, a next call that hands
// out one record address at a time until -1, and an end call that releases
// the set the first call opened.  The state is the shared area kvcset.
//
// A set that cannot be opened (three sets already open) fails the first
// call with -1, so that a run never iterates nothing while reporting
// success.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/access/selx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {

void NAMKEY(std::int32_t idir, std::int32_t /*idir2*/, std::int32_t itab, std::int32_t iadr,
            void* usrarg, std::span<std::int32_t> keys) {
  dbx::DirGuard guard;
  if (idir > 0) guard.set(idir);
  std::uint32_t k[2] = {0, 0};
  std::string name(8, ' ');
  std::int32_t n = 8;
  const std::int32_t fld = usrarg != nullptr ? *static_cast<const std::int32_t*>(usrarg) : 0;
  ds::DSCV01(ds::JGET, itab, iadr, fld, name, n);
  n = std::min<std::int32_t>(std::max(n, 0), 8);
  for (std::int32_t i = 1; i <= n; ++i) {
    std::uint32_t c = static_cast<unsigned char>(name[static_cast<std::size_t>(i - 1)]);
    if (c >= 96) c -= 32;
    const int w = (i - 1) / 4;
    k[w] = k[w] * 256u + c;
  }
  for (std::size_t w = 0; w < 2 && w < keys.size(); ++w) keys[w] = static_cast<std::int32_t>(k[w]);
}

namespace {

// The field handles of these routines, kept in the access layer's shared area.
auto& kept = accessCaches.iter;

using dbx::NextRecord;

std::int32_t NextInSet(std::int32_t iset) {
  std::int32_t d = 0, d2 = 0, t = 0, a = -1;
  ds::DMNEXT(iset, d, d2, t, a);
  return a > 0 ? a : -1;
}

// The state and texts of the member or the joint family.
struct Family {
  std::int32_t& is;  // set of the current selection
  std::int32_t& ir;  // the single record, or the walk's cursor
  std::int32_t& lo;  // walking a set or all records
  dbx::Cached& nam;
  dbx::Cached& key;
  std::int32_t& nameFld;
  std::string_view undefined, missing;
  std::string_view select;  // the command that selects them
};

// "Nothing selected" is told one way: TEXT, and the SELECT command to give.
void NotSelected(std::string_view text, std::string_view select) {
  session::Say({text, "Select them first with " + std::string(select) + "."}, 1);
}
void NotSelected(Family f) { NotSelected(f.undefined, f.select); }

Family Members() {
  Kvcset& c = kvcset;
  return {c.ismem, c.irmem, c.lomem, kept.memNam, kept.memKey, c.memNameFld,
          "A Selection of Members is not defined.", "Member $$$$$$$$ does not exist.", "SELECT MEMBERS"};
}
Family Joints() {
  Kvcset& c = kvcset;
  return {c.isjnt, c.irjnt, c.lojnt, kept.jntNam, kept.jntKey, c.jntNameFld,
          "A Selection of Joints is not defined.", "Joint $$$$$$$$ does not exist.", "SELECT JOINTS"};
}

// Opens the current selection's set of the family; status -1 when refused.
void OpenCurrent(Family f, const dbx::Fld& nam, std::int32_t dir, std::int32_t& status) {
  if (!OpenSet(f.is, dir, nam.tab, f.nameFld)) {
    status = -1;
    return;
  }
  f.lo = -1;
}

// The names other than the current selection: every record, one record, or
// a stored set of that name (which becomes the current selection).
void FirstByName(Family f, std::string_view name, const dbx::Fld& nam, std::int32_t dir,
                 std::int32_t& status) {
  if (IsAll(name)) {
    f.lo = -1;
    f.ir = -1;
    f.is = 0;
    return;
  }
  const std::int32_t rec = dbx::FindByName(nam, strlib::Padded(name, 8));
  if (rec > 0) {
    f.ir = rec;
    f.lo = 0;
    status = rec;
    return;
  }
  f.is = FindSet(name, nam.tab, dir);
  if (f.is <= 0) {
    f.is = -1;
    session::Say(f.missing, name);
    status = -1;
    return;
  }
  OpenCurrent(f, nam, dir, status);
}

// The next record of a set or of the walk over all records.
std::int32_t NextWalking(Family f) {
  if (f.is > 0) return NextInSet(f.is);
  if (f.is == 0) return NextRecord(f.key.get(), f.nam.get().tab, f.ir);
  NotSelected(f);
  return -1;
}

strlib::Logical Inside(Family f, std::int32_t rec) {
  if (!strlib::IsTrue(f.lo)) return strlib::ToLogical(f.ir != -1 && rec == f.ir);
  if (f.is > 0) {
    std::int32_t m = 0;
    ds::DMMEMB(f.is, dbx::CurrentDir(), 0, f.nam.get().tab, rec, m);
    return strlib::ToLogical((m & 1) != 0);
  }
  if (f.is == 0) return strlib::kTrue;
  NotSelected(f);
  return strlib::kFalse;
}

}  // namespace

// ---- members ----------------------------------------------------------------------

void MEMFST(std::string_view name, std::int32_t& status) {
  status = 0;
  const Family f = Members();
  const dbx::Fld nam = kept.memNam.get();
  kvcset.memNameFld = nam.fld;
  const std::int32_t dir = dbx::CurrentDir();
  if (!IsCurrent(name)) return FirstByName(f, name, nam, dir, status);
  if (f.is == 0) f.is = FindSet(" DEFAULT", nam.tab, dir);
  if (f.is > 0) return OpenCurrent(f, nam, dir, status);
  if (f.is == 0) {
    f.lo = -1;
    f.ir = -1;
    return;
  }
  NotSelected(f);
  status = -1;
}

void MEMNXT(std::int32_t& rec) {
  const Family f = Members();
  if (strlib::IsTrue(f.lo)) {
    rec = NextWalking(f);
    return;
  }
  // Before any first call there is nothing to hand out.
  rec = f.ir > 0 ? f.ir : -1;
  f.ir = -1;
}

void MEMEND() {
  Kvcset& c = kvcset;
  if (!strlib::IsTrue(c.lomem)) return;
  if (c.ismem > 0) ds::DMCLOS(c.ismem);
  if (c.ismem == 0) c.irmem = -1;
  c.lomem = 0;
}

void MEMLST(std::int32_t rec, strlib::Logical& inside) { inside = Inside(Members(), rec); }

// ---- joints -----------------------------------------------------------------------

void JNTFST(std::string_view name, std::int32_t& status) {
  status = 0;
  const Family f = Joints();
  const dbx::Fld nam = kept.jntNam.get();
  kvcset.jntNameFld = nam.fld;
  const std::int32_t dir = dbx::CurrentDir();
  if (!IsCurrent(name)) return FirstByName(f, name, nam, dir, status);
  // No fall-back to every joint: "     ALL" asks for that.
  if (f.is <= 0) f.is = dbx::Resolve("SET.NAM").ok() ? FindSet(" DEFAULT", nam.tab, dir) : 0;
  if (f.is > 0) return OpenCurrent(f, nam, dir, status);
  NotSelected(f);
  status = -1;
}

void JNTNXT(std::int32_t& rec) {
  const Family f = Joints();
  if (strlib::IsTrue(f.lo)) {
    rec = NextWalking(f);
    return;
  }
  if (f.ir == 0) {
    NotSelected(f);
    rec = -1;
    return;
  }
  rec = f.ir > 0 ? f.ir : -1;
  f.ir = -1;
}

void JNTEND() {
  Kvcset& c = kvcset;
  if (!strlib::IsTrue(c.lojnt)) return;
  if (c.isjnt > 0) ds::DMCLOS(c.isjnt);
  c.lojnt = 0;
}

void JNTLST(std::int32_t rec, strlib::Logical& inside) { inside = Inside(Joints(), rec); }

// ---- load cases (common directory) ------------------------------------------------------

namespace {
// A loop on the one record REC found for NAME: it becomes SINGLE and the
// status; none is reported (MISSING) with status -1.
bool SingleRecord(std::int32_t rec, std::string_view missing, std::string_view name, std::int32_t& single,
                  std::int32_t& status) {
  if (rec <= 0) {
    session::Say(missing, name);
    status = -1;
    return false;
  }
  single = rec;
  status = rec;
  return true;
}
}  // namespace

void RESFST(std::string_view name, std::int32_t& status) {
  status = 0;
  Kvcset& c = kvcset;
  dbx::Fld nam;
  std::int32_t rec = -1;
  {
    dbx::DirGuard guard;
    guard.set(1);
    nam = dbx::Resolve("RES.NAM");
    kvcset.resNameFld = nam.fld;
    if (!IsCurrent(name) && !strlib::EqualFixed(strlib::kNulKept, name, "     All")) rec = dbx::FindByName(nam, strlib::Padded(name, 8));
  }
  if (IsCurrent(name) || strlib::EqualFixed(strlib::kNulKept, name, "     All")) {
    if (c.isres <= 0) {
      NotSelected("A Selection of Load cases is not defined.", "SELECT LOAD-CASE");
      status = -1;
      return;
    }
    // The set lives with the current selections; its objects are the RES
    // records of directory 1.
    if (!OpenSet(c.isres, 1, nam.tab, kvcset.resNameFld)) {
      status = -1;
      return;
    }
    c.lores = -1;
    return;
  }
  if (SingleRecord(rec, "Loadcase $$$$$$$$ does not exist.", name, c.irres, status)) c.lores = 0;
}

namespace {
// The next record of a load-case or mode-shape loop: from its set while
// WALKING, else the single record once.
std::int32_t NextOfLoop(bool walking, std::int32_t iset, std::int32_t& single, std::string_view undefined,
                        std::string_view select) {
  if (walking) {
    if (iset > 0) return NextInSet(iset);
    NotSelected(undefined, select);
    return -1;
  }
  const std::int32_t rec = single > 0 ? single : -1;
  single = -1;
  return rec;
}
}  // namespace

void RESNXT(std::int32_t& rec) {
  Kvcset& c = kvcset;
  rec = NextOfLoop(strlib::IsTrue(c.lores), c.isres, c.irres, "A Selection of Loadcases is not defined.",
                   "SELECT LOAD-CASE");
}

void RESEND() {
  Kvcset& c = kvcset;
  if (!strlib::IsTrue(c.lores)) return;
  if (c.isres != 0) ds::DMCLOS(c.isres);
  c.lores = 0;
}

// ---- mode-shape loops (common directory) -------------------------------------------------

void KSTMOD(std::string_view name, std::int32_t level, std::int32_t& status) {
  status = 0;
  Kvcset& c = kvcset;
  dbx::Fld nam;
  {
    dbx::DirGuard guard;
    guard.set(1);
    nam = dbx::Resolve("RES.NAM");
  }
  kvcset.resNameFld = nam.fld;
  if (IsCurrent(name) || strlib::EqualFixed(strlib::kNulKept, name, "     All")) {
    // A level outside the three loops is as badly nested as a level that
    // skips one: both are errors of the caller.
    const bool known = level >= 1 && level <= static_cast<std::int32_t>(c.ismod.size());
    if (known && c.ismod[static_cast<std::size_t>(level - 1)] <= 0) {
      NotSelected("A Selection of Mode Shapes is not defined.", "SELECT MODE-SHAPE");
      status = -1;
      return;
    }
    if (!known || level != c.levmod + 1) {
      notika::MSGPUT("KSTMOD Error in nesting of Mode Shape loops.");
      notika::MSGPUT("Specified Loop LEVEL $$ .");
      notika::MSGFIN(level);
      notika::MSGPUT("Outside Loop LEVEL $$ .");
      notika::MSGFIN(c.levmod);
      notika::MSGUSE(1);
      notika::MSGSYS("KSTMOD");
    }
    if (!OpenSet(c.ismod[static_cast<std::size_t>(level - 1)], 1, nam.tab, kvcset.resNameFld)) {
      status = -1;
      return;
    }
    c.levmod = level;
    return;
  }
  std::int32_t rec = -1;
  {
    dbx::DirGuard guard;
    guard.set(1);
    rec = dbx::FindByName(nam, strlib::Padded(name, 8));
  }
  if (SingleRecord(rec, "Mode Shape $$$$$$$$ does not exist.", name, c.irmod, status)) c.levmod = 0;
}

void MODSEL(std::int32_t& rec) {
  Kvcset& c = kvcset;
  const std::int32_t iset = c.levmod >= 1 ? c.ismod[static_cast<std::size_t>(c.levmod - 1)] : 0;
  rec = NextOfLoop(c.levmod >= 1, iset, c.irmod, "A Selection of Mode Shapes is not defined.",
                   "SELECT MODE-SHAPE");
}

void MODEND() {
  Kvcset& c = kvcset;
  if (c.levmod <= 0) return;
  ds::DMCLOS(c.ismod[static_cast<std::size_t>(c.levmod - 1)]);
  --c.levmod;
}

}  // namespace kolvanter::access
