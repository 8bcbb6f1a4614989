// The run settings and the stress data of check positions that the member
// and cone drivers share.
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/drvdata.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"

namespace kolvanter::runs {

// The lists are written first because that step can itself find that something was not stored;
// d.full is therefore read for the note only afterwards. Both iterators are closed on either path,
// whether the run is kept or not.
void DrvEndRun(DriverLists& d, std::int32_t irun, std::string_view noun, std::int32_t checked) {
  if (!RunListsWritten(d.full, irun, DrvListsOf(d))) {
    d.rows.Discard(rowstore::chkRowFields.nam.get().tab);
    // These two lists get table 0 where the rows get the table of CHK. A load-case list holds the
    // records the selection gave, which the run did not create.
    d.members.Discard(0);
    d.cases.Discard(0);
    runEnd.checked = checked;
    runEnd.noun = noun;
  }
  access::MEMEND();
  access::RESEND();
  DrvSortingNote(d.full);
}

void DrvSortingNote(bool stopped) {
  notika::MSGPUT(" ");
  notika::MSGPUT(stopped ? "Code check stopped - Sorting Results........: Please Wait"
                         : "Code check completed - Sorting Results......: Please Wait");
  notika::MSGUSE(0);
}

// o.hydro is only ever set to true here, after both tests have passed, so the caller must hand in
// a fresh DriverRunData; an early return leaves the flag as it was.
void DrvReadRunData(DriverRunData& o) {
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("PHASE ANGLES", session::kMaxPhases, 1, n, o.phases, st);
  // A count of 0 still gives one phase, so a loop over nph runs at least once, and a larger count
  // is cut to the size of the array.
  o.nph = std::clamp(n, 1, session::kMaxPhases);
  n = rowstore::kResFactors;
  setlb::DAGERA("LRFD RES FACTORS", rowstore::kResFactors, 1, n, o.resfac, st);
  // No pressure or depth of an earlier run survives into this one: with
  // the pressure switched off, or no water plane, the checks see none.
  stress::kvwpre.hpres.fill(0.0f);
  stress::kvwpre.hdepth.fill(0.0f);
  strlib::FText<8> hydro;
  setlb::DAGETC("HYDRO PRESSURE", hydro.span());
  if (!strlib::EqualFixed(hydro.view(), "ACTIVE")) return;
  strlib::Logical defined = strlib::kFalse;
  access::GTWPLN("GET", stress::kvwpre.wpldef, defined);
  if (!strlib::IsTrue(defined)) return;
  o.hydro = true;
  setlb::DAGERC("WATER DENSITY", o.sea.density);
  setlb::DAGERC("WATER DEPTH", o.sea.depth);
  setlb::DAGERC("GRAVITY", o.sea.gravity);
  setlb::DAGERC("WAVE HEIGHT", o.sea.height);
  setlb::DAGERC("WAVE LENGTH", o.sea.length);
}

namespace {

// The texts are seen as one run of characters, 8 to an item: three texts give 24 characters and
// the third starts at 16. The address comes from the first element, so the span must not be empty.
ds::DsTexts DrvTexts(std::span<strlib::FText<8>> t) {
  return ds::DsTexts{std::span<char>(t.data()->c.data(), t.size() * 8), 8};
}

}  // namespace

void DrvSectionData(std::int32_t imem, std::int32_t npos, std::span<const float> rel,
                    std::span<strlib::FText<8>> types, std::span<strlib::FText<8>> names) {
  using access::kvmpro;
  // nout is set again before each call, so that the length asked for never depends on what the
  // previous call left in it.
  std::int32_t nout = session::kVectorLength, st = 0;
  access::KGTMRM("GEO", imem, npos, rel, nout, kvmpro.sgeo, st);
  nout = session::kVectorLength;
  access::KGTMRM("PRO", imem, npos, rel, nout, kvmpro.spro, st);
  nout = session::kVectorLength;
  access::KGTMRM("MAT", imem, npos, rel, nout, kvmpro.smat, st);
  access::KGTMCV("TYP", imem, npos, rel, DrvTexts(types), st);
  access::KGTMCV("SEC", imem, npos, rel, DrvTexts(names), st);
}

// DrvSectionData must have run for the same member and positions, since FRCSTR works from the
// geometry and properties it left in kvmpro and from its section types.
bool DrvStressData(std::int32_t imem, std::int32_t npos, std::span<const float> rel,
                   std::span<strlib::FText<8>> types) {
  using access::kvmpro;
  std::int32_t nout = 2 * session::kMaxHotSpots, st = 0;
  access::KGTMRM("HSC", imem, npos, rel, nout, stress::kvfsar.hscoor, st);
  access::KGTMIV("NHS", imem, npos, rel, stress::kvfsar.nhspos);
  nout = session::kMaxHotSpots;
  access::KGTMIM("CFL", imem, npos, rel, nout, stress::kvfsar.icfl);
  nout = session::kMaxHotSpots;
  access::KGTMIM("ADD", imem, npos, rel, nout, stress::kvfsar.iadd);
  for (int i = 0; i < npos; ++i)
    std::copy_n(types[static_cast<std::size_t>(i)].c.begin(), 8,
                stress::kvfsar.sectyp.begin() + static_cast<std::ptrdiff_t>(8 * i));
  // The caller's array may be longer than npos; only the positions filled for this member are
  // passed on.
  const auto used = types.first(static_cast<std::size_t>(npos));
  std::int32_t fst = 0;
  stress::FRCSTR(DrvTexts(used), kvmpro.sgeo,
         kvmpro.spro, npos, stress::kvfsar.nhspos, stress::kvfsar.hscoor, stress::kvfsar.icfl, fst);
  return fst == 0;
}

std::unique_ptr<rowstore::MemberRunContext> DrvNewContext(std::string_view routine) {
  try {
    return std::make_unique<rowstore::MemberRunContext>();
  } catch (const std::bad_alloc&) {
    notika::MSGPUT(std::string(routine) + ": no memory for the work data of the run");
    notika::MSGUSE(2);
    access::MEMEND();
    access::RESEND();
    return nullptr;
  }
}

// References into an unordered_map stay valid when later heads are added, so a caller may hold one
// while other cases are read. The map must start empty for each run.
const DrvCaseHead& DrvCaseHeadOf(DrvCaseHeads& heads, std::int32_t ires) {
  auto known = heads.find(ires);
  if (known != heads.end()) return known->second;
  DrvCaseHead h;
  access::RESDAT("GET", ires, h.limsta.span(), h.faclim, h.icpx, h.name.span());
  return heads.emplace(ires, h).first->second;
}

void DrvRoomStart(DriverRoom& r) {
  r = DriverRoom{};
  ds::DSCURR(r.unit, r.directory);
  ds::DsRoomLeft(r.start, r.wordLayout);
}

// With 100 objects the estimate is made after the fifth; with fewer than 20 the division gives 0
// and the first object decides.
bool DrvRoomEnough(DriverRoom& r, std::int32_t done, std::int32_t total) {
  // A twentieth of the objects evens out objects of unequal size, and still
  // spares nineteen twentieths of the run's time.
  if (r.judged || !r.wordLayout || done < 1 || done < total / 20) return true;
  // Set before the tests below, so the estimate is tried once even when one of them cuts it short.
  r.judged = true;
  std::int32_t unit = 0, directory = 0;
  ds::DSCURR(unit, directory);
  // Room left in another directory cannot be compared with the figure noted at the start.
  if (unit != r.unit || directory != r.directory) return true;
  std::int64_t now = 0;
  bool wordLayout = false;
  ds::DsRoomLeft(now, wordLayout);
  const std::int64_t used = r.start - now;
  // Compares used / done * total with the room at the start, without dividing. If 5 of 100 objects
  // took 12 million words and 200 million were free, 1200 exceeds 1000 and the run does not fit:
  // it needs 240 million.
  if (used <= 0 || total <= done || used * total <= r.start * done) return true;
  // Millions of words, rounded up, so that the numbers fit their fields.
  const auto mega = [](std::int64_t w) {
    return static_cast<int>(std::min<std::int64_t>((w + 999999) / 1000000, 999999));
  };
  notika::MSGPUT("The results of this run need about $$$$$$ million words, the database has room");
  notika::MSGFIN(mega(used * total / done));
  notika::MSGPUT("for $$$$$$ million: its file version holds at most 268 million words a superelement");
  notika::MSGFIN(mega(r.start));
  notika::MSGPUT("Opened again with /STATUS=Old, the database is copied into file version $$$$$$,");
  notika::MSGFIN(ds::JDSVNO);
  notika::MSGPUT("which holds it whole, and the file as it is now is kept beside it");
  notika::MSGPUT("The code check ends here");
  notika::MSGUSE(2);
  // The caller must set its own full flag on false, as JntCheckOne does.
  RunStopped();
  return false;
}

// Once the list is known the selection's iterator is not touched. Until then each walk continues
// that iterator, so the caller must reopen it between walks, as JntCheckBrace does.
void DrvEachCase(DrvCaseList& list, const std::function<bool(std::int32_t)>& visit) {
  if (list.known) {
    for (const std::int32_t ires : list.cases)
      if (!visit(ires)) return;
    return;
  }
  std::vector<std::int32_t> walked;
  for (std::int32_t ires = 0;;) {
    access::RESNXT(ires);
    if (ires <= 0) break;
    walked.push_back(ires);
    // A walk cut short returns before the list is kept, since its cases would be only part of the
    // selection.
    if (!visit(ires)) return;
  }
  if (walked.empty()) return;
  list.cases = std::move(walked);
  list.known = true;
}

void DrvRowNotStored(std::string_view memnam, std::string_view lcname) {
  // The database has no room for the row: the run ends here rather than
  // check on without storing, and its summary covers what is stored.
  notika::MSGPUT("The result row of member $$$$$$$$, load case $$$$$$$$ could not be stored");
  notika::MSGFTX(memnam);
  notika::MSGFTX(lcname);
  notika::MSGPUT("The code check ends here");
  notika::MSGUSE(2);
  RunStopped();
}

// A stored record leaves full as it was, so true does not mean that the run is still whole.
bool DrvUsageStored(bool stored, std::string_view mem, std::string_view lcs, bool& full) {
  if (stored) return true;
  // A run already stopped has told why; the records after this one would
  // fail as it did, each with the database's message.
  if (!full) DrvRowNotStored(mem, lcs);
  full = true;
  return false;
}

// The write is tried even when full is already set, so a caller with several records must stop at
// the first false, as JntPutUsages does.
bool DrvUsagePut(std::string_view kind, std::string_view jnt, std::string_view mem, std::string_view lcs, float uf,
                 std::int32_t rec, float& umax, bool& full) {
  return DrvUsageStored(rowstore::UsageRowPut("USE", kind, jnt, mem, lcs, uf, rec, umax), mem, lcs, full);
}

}  // namespace kolvanter::runs
