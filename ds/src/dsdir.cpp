// Directories: opening, creating, saving, closing, deleting and selecting
// them, and the look-up of slots and of the file's directory entries.
//
// Administration area of a directory (file pages from DBDIR on; offsets in
// words):  0 control table (30)  30 tables table (29*MXTAB)
//          30+29*MXTAB fields table (31*MXFLD)  then record access (10*MXTAB)
//          SZDDT = 30+39*MXTAB+31*MXFLD: in the granule layout WPRE (one
//          word, dsfile.cpp), then the page map, the file page of each data
//          page or -2147483647, NMAP words (DsMapLength: the whole data
//          space in the word layout; in the granule layout 4096 pages,
//          doubled as the used space SZDIR outgrows it).
// In memory the area holds the first entries of the page map alone, as
// many as DsHeldMapLength gives (in the granule layout from 256 pages on;
// the entries past them are -2147483647 on the file), and the load map of
// as many entries (the common word index of each loaded data page or
// -2147483647) follows them; DsSlot's NMAP counts these.  A map that must
// grow in memory moves the area to new common pages (DsMapCover); one that
// outgrows the area's file pages moves the area at the next save to new
// file pages at the end of the file, whose entry then points there: the
// pages it left are not used again.  The open reads the control table
// first, for the SZDIR that gives both lengths.
// Control table words: 1 MXTAB, 2 MXFLD, 3 IDTBC, 4 IDFLC, 5 SZDIR,
// 6 IADEL, 7 SDDIR, 8 NDDIR, 9 MXDEL, 10 SZMIN, 11-15 ITIME, 16-20 CTIME,
// 21-25 WTIME, 26-30 RTIME (time stamps packed 4 characters a word; CTIME
// is never set, and in the granule layout its first word is KEYCP,
// dsfile.cpp).
// Only the open's stamp (RTIME, at the open of an existing directory)
// reaches the file between saves, besides data areas put out by page
// replacement (while syncing, those of the saved state go to the spill
// file, dsspill.cpp) or written ahead by DsWriteChanged; a save writes the
// pages of the area that changed.  Every page of the saved state is kept
// in the rollback file before it is overwritten (dsroll.cpp): a save drops
// the directory's images once it is on the file, a close without saving
// puts them back.  The stamp alone is written without an image and stays.
#include <algorithm>
#include <array>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
#include "ds/src/dsrecint.h"
#include "ds/src/dsstate.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

constexpr std::int32_t kBlankWord = 0x20202020;   // four packed blanks

// Words of a directory's area in memory and on the file.
std::int64_t AreaWords(const DsSlot& sl) { return sl.szddt + DsAreaExtra(sl.gran) + sl.nmap; }

// Common pages of the administration area of SZDDT words with maps of NMAP.
std::int32_t CommonPages(std::int64_t szddt, std::int64_t nmap) {
  return static_cast<std::int32_t>(std::min<std::int64_t>((szddt + 2 * nmap - 1) / JLNPAG + 1, JMXINT));
}

// Write the whole administration area of a slot to its file pages, with a
// page map of NMAP entries on the file: those past the ones in memory are
// -2147483647.
void WriteArea(const DsSlot& sl, std::int64_t nmap, std::int32_t& ierr) {
  DSIFWR(sl.undir, JLNPAG, sl.dbdir, sl.cmdir, sl.cmdir, sl.cmdir + AreaWords(sl) - 1, S().cb,
         ierr);
  if (ierr != 0 || nmap <= sl.nmap) return;
  std::vector<std::int32_t> rest(static_cast<std::size_t>(nmap - sl.nmap), JUNSET);
  const std::int64_t from = AreaWords(sl);
  DSIFWR(sl.undir, JLNPAG, sl.dbdir, 1 - from, 1, static_cast<std::int64_t>(rest.size()), rest,
         ierr);
}

std::int64_t AreaPages(const DsSlot& sl) { return (AreaWords(sl) - 1) / JLNPAG + 1; }

DsState::SavedArea& Saved(std::int32_t slot) {
  auto& all = S().savedAreas;
  if (all.size() <= static_cast<std::size_t>(slot)) all.resize(static_cast<std::size_t>(slot) + 1);
  return all[static_cast<std::size_t>(slot)];
}

// The slot's administration area and page count are now what the file holds.
void Remember(std::int32_t slot) {
  const DsSlot& sl = S().slot[slot];
  DsState::SavedArea& a = Saved(slot);
  const auto* from = &S().cb[static_cast<std::size_t>(sl.cmdir - 1)];
  a.words.assign(from, from + AreaWords(sl));
  a.lstrc = sl.lstrc;
}

void Forget(std::int32_t slot) { Saved(slot) = DsState::SavedArea{}; }

// Pages of the administration area (from 0) whose words differ from what
// the file holds: every page when that is not known.
std::vector<std::int64_t> ChangedAreaPages(std::int32_t slot) {
  const DsSlot& sl = S().slot[slot];
  const DsState::SavedArea& a = Saved(slot);
  const std::int64_t words = AreaWords(sl);
  const bool known = a.lstrc >= 0 && static_cast<std::int64_t>(a.words.size()) == words;
  std::vector<std::int64_t> pages;
  for (std::int64_t j = 0; j < AreaPages(sl); ++j) {
    const std::int64_t lo = j * JLNPAG;
    const std::int64_t hi = std::min(lo + JLNPAG, words);
    const auto* now = &S().cb[static_cast<std::size_t>(sl.cmdir - 1 + lo)];
    if (!known || !std::equal(now, now + (hi - lo), a.words.begin() + lo)) pages.push_back(j);
  }
  return pages;
}

// Write the given pages of the administration area of a slot.
void WriteAreaPages(const DsSlot& sl, const std::vector<std::int64_t>& pages, std::int32_t& ierr) {
  ierr = 0;
  const std::int64_t last = sl.cmdir + AreaWords(sl) - 1;
  for (std::int64_t j : pages) {
    const std::int64_t lo = sl.cmdir + j * JLNPAG;
    DSIFWR(sl.undir, JLNPAG, sl.dbdir, sl.cmdir, lo, std::min(lo + JLNPAG - 1, last), S().cb, ierr);
    if (ierr != 0) return;
  }
}

// Whether an area of the slot's data in memory differs from its file pages.
bool DataChanged(std::int32_t slot) {
  DsState& s = S();
  const std::int64_t npages = s.slot[slot].nmap;
  for (std::int64_t k = 0; k < npages; ++k) {
    const std::int32_t at = DsWord(s.ofcma + k);
    if (at < 1) continue;
    const std::int32_t p = (at - 1) / JLNPAG;
    if (p >= s.mxpag || s.alpag[p] != slot || s.tmpag[p] <= 0 || s.cdpag[p] >= 0) continue;
    if (!DsAreaOnFile(p, k)) return true;
  }
  return false;
}

// Whether the directory in SLOT (current) was saved before and is on its
// file as it stands: its administration area and page count as the file
// holds them, no area of its data changed in memory, and none of its data
// pages overwritten since its last save.  Its save then has nothing to write
// and keeps the save stamp of the save that had.
bool Unchanged(std::int32_t slot) {
  const DsSlot& sl = S().slot[slot];
  bool saved = false;
  for (std::int32_t w = 20; w < 25; ++w) saved = saved || DsWord(sl.cmdir + w) != kBlankWord;
  if (!saved || Saved(slot).lstrc != sl.lstrc || !ChangedAreaPages(slot).empty()) return false;
  if (DataChanged(slot) || DsSpillHolds(sl.undir, sl.iddir)) return false;
  return !DsRollbackOverwritten(sl.undir, sl.iddir, sl.dbdir, sl.dbdir + AreaPages(sl) - 1);
}

// Write or drop every area of the slot's data that is in memory: when
// saving, dirty areas go to their file pages; when closing, each area is
// marked not loaded once they all are there.  Returns the first failed
// write's status: the directory then stays open with every area it holds,
// changed ones among them, for a save that can still be made.
std::int32_t FlushData(std::int32_t slot, bool save, bool close) {
  DsState& s = S();
  const std::int64_t npages = s.slot[slot].nmap;
  // The pages in the spill file first, their images kept and synced: a
  // dirty area of one of them is newer and goes over it after.
  std::int32_t first = save ? DsSpillDrain(s.slot[slot].undir, s.slot[slot].iddir) : 0;
  if (first != 0) return first;
  const auto areaAt = [&](std::int64_t k) {
    const std::int32_t at = DsWord(s.ofcma + k);
    if (at < 1) return -1;
    const std::int32_t p = (at - 1) / JLNPAG;
    return p >= s.mxpag || s.alpag[p] != slot || s.tmpag[p] <= 0 ? -1 : p;
  };
  for (std::int64_t k = 0; save && k < npages; ++k) {
    const std::int32_t p = areaAt(k);
    if (p < 0 || s.cdpag[p] >= 0 || DsAreaOnFile(p, k)) continue;
    const std::int32_t st = DsWriteArea(p, k);
    if (st != 0 && first == 0) first = st;
  }
  if (first != 0 || !close) return first;
  for (std::int64_t k = 0; k < npages; ++k)
    if (areaAt(k) >= 0) DsWord(s.ofcma + k) = JUNSET;
  return 0;
}

// Before a save of SLOT: keep the images of every saved page the save is to
// overwrite (its dirty areas, the pages AREA of its administration area and,
// when HEADER, the file's header), synced once.
void KeepSaved(std::int32_t slot, const std::vector<std::int64_t>& area, bool header,
               std::int32_t& ierr) {
  const DsSlot& sl = S().slot[slot];
  DsKeepChanged(slot, ierr);
  for (std::size_t i = 0; i < area.size() && ierr == 0; ++i)
    DsRollbackKeep(sl.undir, sl.dbdir + area[i], sl.dbdir + area[i], ierr, false);
  const std::int64_t entry = WDBCT + 1 + std::int64_t{WDBDR} * (sl.iddir - 1);
  if (ierr == 0 && header) DsRollbackKeep(sl.undir, 1, 1, ierr, false);
  if (ierr == 0 && header)
    DsRollbackKeep(sl.undir, (entry - 1) / JLNPAG + 1, (entry + WDBDR - 2) / JLNPAG + 1, ierr, false);
  std::int32_t st = 0;
  DsRollbackSync(sl.undir, st);
  if (ierr == 0) ierr = st;
}

// Words of an address unit of the directories on DBUNI, from the version
// in its header (checked at the file's open).
std::int32_t FileGranule(std::int32_t dbuni, std::int32_t& ierr) {
  std::array<std::int32_t, WDBCT> h{};
  DSIFRD(dbuni, JLNPAG, 1, 1, 1, WDBCT, h, ierr);
  return DsGranuleOf(h[1]);
}

// The data space a caller sees, in words: the largest that a granule
// layout holds shows as JMXMSD, as it is asked for.
std::int32_t CallerWords(std::int64_t units, std::int64_t gran) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(units * gran, JMXMSD));
}

// Give a slot back after a failed open.
void DropSlot(std::int32_t slot) {
  DsState& s = S();
  Forget(slot);
  DSIPRL(0, slot, 0);
  s.slot[slot] = DsSlot{};
  --s.nodir;
  if (s.ccdir == slot) DSISEL(0);
}

}  // namespace

void DSIDRE(std::int32_t mode, std::int32_t dbuni, std::int32_t iddir, std::span<char> txdir,
            std::int32_t& dbdir, std::int32_t& szddt, std::int32_t& msdir, std::int32_t& ierr) {
  std::array<std::int32_t, WDBCT> h{};
  DSIFRD(dbuni, JLNPAG, 1, 1, 1, WDBCT, h, ierr);
  if (ierr != 0) return;
  if (iddir < 1 || iddir > h[26]) {
    ierr = DsStatus(DsMsg::DirRange);
    return;
  }
  std::array<std::int32_t, WDBDR> e{};
  const std::int64_t at = WDBCT + 1 + std::int64_t{WDBDR} * (iddir - 1);   // file word of entry
  const std::int64_t iorig = 2 - at;
  if (mode == 1) {
    DSIFRD(dbuni, JLNPAG, 1, iorig, 1, WDBDR, e, ierr);
    if (ierr != 0) return;
    dbdir = e[0];
    szddt = e[1];
    msdir = e[2];
    utilka::AUXI2C(txdir, std::span<const std::int32_t>(e).subspan(3), MTDIR / 4);
    return;
  }
  e[0] = dbdir;
  e[1] = szddt;
  e[2] = msdir;
  utilka::AUXC2I(std::span<std::int32_t>(e).subspan(3), std::string_view(txdir.data(), txdir.size()),
                 MTDIR / 4);
  DSIFWR(dbuni, JLNPAG, 1, iorig, 1, WDBDR, e, ierr);
}

void DSIDRL(std::int32_t mode, std::int32_t dbuni, std::int32_t iddir, std::int32_t& slot,
            std::int32_t& ierr) {
  constexpr std::string_view kR = "DSIDRL";
  DsState& s = S();
  ierr = 0;
  slot = 0;
  if (mode != 0 && s.nodir >= s.mcdir) DsFatal(DsMsg::TooManyDirs, kR, {dbuni, iddir, s.mcdir});
  std::int32_t firstFree = 0;
  std::int32_t seen = 0;
  std::int32_t last = 0;
  for (std::int32_t i = 1; i <= s.mcdir && seen < s.nodir; ++i) {
    const DsSlot& sl = s.slot[i];
    if (sl.iddir == 0) {
      if (firstFree == 0) firstFree = i;
      continue;
    }
    ++seen;
    last = i;
    if (sl.undir == dbuni && sl.iddir == iddir) {
      if (mode != 0) DsFatal(DsMsg::DirOpen, kR, {dbuni, iddir});
      slot = i;
      return;
    }
  }
  if (mode == 0) DsFatal(DsMsg::DirNotOpen, kR, {dbuni, iddir});
  slot = -(firstFree != 0 ? firstFree : last + 1);
  if (dbuni < 1) {
    if (iddir < 1) DsFatal(DsMsg::DirRange, kR, {dbuni, iddir, iddir, JMXINT});
    return;
  }
  strlib::FText<MTDIR> title;
  std::int32_t dbdir = 0, szddt = 0, msdir = 0;
  DSIDRE(1, dbuni, iddir, title.span(), dbdir, szddt, msdir, ierr);
  if (ierr == DsStatus(DsMsg::DirRange)) {
    std::array<std::int32_t, WDBCT> h{};
    std::int32_t st = 0;
    DSIFRD(dbuni, JLNPAG, 1, 1, 1, WDBCT, h, st);
    DsFatal(DsMsg::DirRange, kR, {dbuni, iddir, iddir, h[26]});
  }
  if (ierr != 0) return;
  if (dbdir < 1 && (mode == JOLDRW || mode == JOLDR))
    DsFatal(DsMsg::DirUndefined, kR, {dbuni, iddir});
  if (dbdir >= 1 && mode == JNEWRW) DsFatal(DsMsg::DirDefined, kR, {dbuni, iddir});
}

void DSDIRO(std::int32_t dbuni, std::int32_t iddir, std::int32_t dstat, std::int32_t xxuni,
            std::int32_t param, std::span<char> txdir, std::int32_t& mxtab, std::int32_t& mxfld,
            std::int32_t& msdir, std::int32_t& ierr) {
  constexpr std::string_view kR = "DSDIRO";
  DsState& s = S();
  ierr = 0;
  if (dbuni < 0) DsFatal(DsMsg::BadUnit, kR, {dbuni});
  if (dstat != JNEWRW && dstat != JOLDRW && dstat != JOLDR) DsFatal(DsMsg::BadStat, kR, {dstat});
  if (dbuni == 0 && dstat != JNEWRW) DsFatal(DsMsg::BadStat, kR, {dstat});
  if (xxuni < 0) DsFatal(DsMsg::BadUnit, kR, {xxuni});
  if (xxuni > 0 && platform::fio::IsOpen(xxuni)) DsFatal(DsMsg::UnitInUse, kR, {xxuni});
  if (param != JCOMON && param != JPARAM) DsFatal(DsMsg::BadParam, kR, {param});
  if (dstat == JNEWRW && msdir > JMXMSD) DsFatal(DsMsg::BadMsdir, kR, {msdir, JNBYIN, JNGBTS});

  std::int32_t slot = 0;
  DSIDRL(dstat, dbuni, iddir, slot, ierr);
  if (ierr != 0) return;
  slot = -slot;
  ++s.nodir;
  ++s.schemaGen;
  DsSlot& sl = s.slot[slot];

  if (dstat != JNEWRW) {
    strlib::AssignPadded(txdir, " ");
    mxtab = mxfld = msdir = 0;
    const std::string name = DsFileName(dbuni);
    // A close unsaved that could not put the directory's pages back left
    // their images: they go back before anything of it is read.
    if (DsRollbackHolds(dbuni, iddir)) {
      ierr = DsRollbackUndo(dbuni, iddir);
      if (ierr != 0) return DropSlot(slot);
    }
    std::int32_t dbdir = 0, szddt = 0, size = 0;
    strlib::FText<MTDIR> title;
    DSIDRE(1, dbuni, iddir, title.span(), dbdir, szddt, size, ierr);
    if (ierr != 0) return DropSlot(slot);
    const std::int32_t gran = FileGranule(dbuni, ierr);
    if (ierr != 0) return DropSlot(slot);
    if (DsEntryDamaged(dbdir, szddt, size, gran)) {
      DsReport(DsMsg::ReadFailed, kR, {platform::fio::kIosEof}, name);
      ierr = DsStatus(DsMsg::ReadFailed);
      return DropSlot(slot);
    }
    auto readFailed = [&] {
      DsReport(DsMsg::ReadFailed, kR, {ierr == utilka::kAuxReadPastEnd ? platform::fio::kIosEof : ierr}, name);
      return DropSlot(slot);
    };
    // The used space in the control table gives the length of the map.
    std::int64_t npages = 0, held = 0;
    std::int32_t wpre = 0;
    if (!DsAreaShape(dbuni, dbdir, szddt, size, gran, npages, held, wpre, ierr)) {
      if (ierr != 0) return readFailed();
      DsReport(DsMsg::ReadFailed, kR, {platform::fio::kIosEof}, name);
      ierr = DsStatus(DsMsg::ReadFailed);
      return DropSlot(slot);
    }
    const std::int64_t head = szddt + DsAreaExtra(gran);
    std::int32_t cmdir = 0;
    DSIPAL(1, CommonPages(head, held), -slot, 1, 0, cmdir, ierr);
    if (ierr != 0) return DropSlot(slot);
    DSIFRD(dbuni, JLNPAG, dbdir, cmdir, cmdir, cmdir + head + held - 1, s.cb, ierr);
    if (ierr != 0) return readFailed();
    // The limits in the control table must give the size in the entry.
    if (DsWord(cmdir) < 1 || DsWord(cmdir + 1) < 1 ||
        DsSzddt(DsWord(cmdir), DsWord(cmdir + 1)) != szddt) {
      DsReport(DsMsg::ReadFailed, kR, {platform::fio::kIosEof}, name);
      ierr = DsStatus(DsMsg::ReadFailed);
      return DropSlot(slot);
    }
    for (std::int64_t k = 0; k < held; ++k) DsWord(cmdir + head + held + k) = JUNSET;
    std::int32_t lstrc = -1;
    for (std::int32_t i = 1; i <= s.mcdir; ++i)
      if (i != slot && s.slot[i].iddir > 0 && s.slot[i].undir == dbuni) lstrc = s.slot[i].lstrc;
    if (lstrc < 0) {
      std::array<std::int32_t, WDBCT> h{};
      DSIFRD(dbuni, JLNPAG, 1, 1, 1, WDBCT, h, ierr);
      if (ierr != 0) return DropSlot(slot);
      lstrc = h[27];
    }
    const auto nmap = static_cast<std::int32_t>(held);
    sl = DsSlot{dbuni, iddir, dstat,  xxuni, param, 0,    title,
                cmdir, dbdir, szddt,  size,  lstrc, gran, nmap,
                static_cast<std::int32_t>((head + npages - 1) / JLNPAG + 1), wpre};
    DSISEL(slot);
    // A read-only directory leaves the file untouched.  The rest of the
    // control table is on the file as just read, so only the open's stamp
    // is written, in place and without an image: words of a sector that
    // nothing reads back but the dump, which a stop mid-write can leave old
    // or new but never make the saved state fail to hold together.  The
    // saved state the rollback keeps stays the last save's, so a save with
    // nothing else changed still writes nothing.
    if (dstat != JOLDR) {
      DsStampInto(cmdir + 25);
      DsWriteWords(dbuni, dbdir, 25, 30, cmdir + 25, ierr);
      if (ierr != 0) return DropSlot(slot);
    }
    Remember(slot);
    // A directory of the granule layout made before its key indexes kept
    // key copies gains them once it may be written; the next save stores them.
    if (dstat == JOLDRW) DsKeyCopiesAdd();
    mxtab = DsWord(cmdir);
    mxfld = DsWord(cmdir + 1);
    msdir = CallerWords(size, gran);
    strlib::AssignPadded(txdir, title.view());
    return;
  }

  if (mxtab <= 0) mxtab = 48;
  if (mxfld <= 0) mxfld = 144;
  // A directory on a file of the granule layout counts its data space in
  // granules; asked for the largest, it gets the largest of that layout.
  const std::int32_t gran = dbuni >= 1 ? FileGranule(dbuni, ierr) : 1;
  if (ierr != 0) return DropSlot(slot);
  const std::int64_t words =
      msdir < 1 ? JDFMSD : (std::int64_t{msdir} + JLNPAG - 1) / JLNPAG * JLNPAG;
  const std::int64_t units = gran > 1 && msdir == JMXMSD ? JMXMSD : words / gran;
  msdir = CallerWords(units, gran);
  const std::int64_t szddt = DsSzddt(mxtab, mxfld);
  const std::int64_t head = szddt + DsAreaExtra(gran);
  const std::int64_t npages = DsMapLength(gran, 0, DsDataPages(units * gran));
  const std::int64_t held = DsHeldMapLength(gran, 0, DsDataPages(units * gran));
  std::int32_t cmdir = 0;
  DSIPAL(1, CommonPages(head, held), -slot, 1, 0, cmdir, ierr);
  if (ierr != 0) return DropSlot(slot);
  std::int32_t dbdir = 0;
  std::int32_t lstrc = 0;
  const auto filePages = static_cast<std::int32_t>((head + npages - 1) / JLNPAG + 1);
  if (dbuni >= 1) {
    DSIFEX(dbuni, filePages, 1, dbdir, ierr);
    if (ierr != 0) return DropSlot(slot);
    lstrc = dbdir + filePages - 1;
  }
  sl = DsSlot{dbuni, iddir, dstat, xxuni, param, 0,
              strlib::FText<MTDIR>(std::string_view(txdir.data(), txdir.size())), cmdir, dbdir,
              static_cast<std::int32_t>(szddt), static_cast<std::int32_t>(units), lstrc, gran,
              static_cast<std::int32_t>(held), filePages};
  for (std::int64_t i = 0; i < head; ++i) DsWord(cmdir + i) = 0;
  for (std::int64_t k = 0; k < 2 * held; ++k) DsWord(cmdir + head + k) = JUNSET;
  DsWord(cmdir) = mxtab;
  DsWord(cmdir + 1) = mxfld;
  DsWord(cmdir + 5) = -1;
  DSISEL(slot);
  if (dbuni < 1) return;
  DsStampInto(cmdir + 10);
  for (std::int32_t w = 15; w < WDDCT; ++w) DsWord(cmdir + w) = kBlankWord;
  if (gran > 1) DsWord(cmdir + kKeycp - 1) = kKeyCopyMark;
  WriteArea(sl, npages, ierr);
  if (ierr == 0) DSIDRE(2, dbuni, iddir, sl.txdir.span(), sl.dbdir, sl.szddt, sl.msdir, ierr);
  // Not made: the pages it took stay unused.
  if (ierr != 0) return DropSlot(slot);
  Remember(slot);
}

void DSDIRS(std::int32_t dbuni, std::int32_t iddir, std::int32_t jopt, std::int32_t& ierr) {
  constexpr std::string_view kR = "DSDIRS";
  DsState& s = S();
  ierr = 0;
  if (jopt != 0 && jopt != 1 && jopt != 2 && jopt != 3 && jopt != 5)
    DsFatal(DsMsg::BadStat, kR, {jopt});
  if (dbuni < 0 || (dbuni == 0 && jopt < 3)) DsFatal(DsMsg::BadUnit, kR, {dbuni});
  std::int32_t slot = 0;
  DSIDRL(0, dbuni, iddir, slot, ierr);
  const std::int32_t prev = s.ccdir;
  DSISEL(slot);
  DsSlot& sl = s.slot[slot];

  // A directory opened read-only is never written.
  const bool save = jopt <= 2 && sl.dosta != JOLDR;
  const bool close = jopt != 2;
  auto restore = [&] {
    if (prev >= 1 && s.slot[prev].iddir > 0) DSISEL(prev);
  };
  // Key entries still deferred go in place before their pages are saved;
  // closed unsaved, they go with the rest of the changes.
  if (save) DsKeyPlace(0);
  if (close) DsKeyForget(slot);
  // A directory that is on its file as it stands has nothing to write and
  // nothing to sync.  A save writes the pages of its administration area
  // that changed, and the header when the page count did.
  const bool write = save && !Unchanged(slot);
  // An area that outgrew its file pages goes whole to new pages at the end
  // of the file; the saved one stays where it is until the entry that
  // points to the new one is on the file.
  if (write && AreaPages(sl) > sl.fapag) {
    std::int32_t first = 0;
    const auto n = static_cast<std::int32_t>(AreaPages(sl));
    DSIFEX(sl.undir, n, 1, first, ierr);
    if (ierr != 0) return restore();
    sl.dbdir = first;
    sl.fapag = n;
    Saved(slot).words.clear();
  }
  std::vector<std::int64_t> area;
  const bool header = Saved(slot).lstrc != sl.lstrc;
  if (write) {
    DsStampInto(sl.cmdir + 20);
    area = ChangedAreaPages(slot);
    KeepSaved(slot, area, header, ierr);
  }
  if (ierr != 0) return restore();
  ierr = FlushData(slot, write, close);
  if (ierr != 0) return restore();
  if (write) {
    WriteAreaPages(sl, area, ierr);
    if (ierr == 0 && header)
      DSIDRE(2, sl.undir, sl.iddir, sl.txdir.span(), sl.dbdir, sl.szddt, sl.msdir, ierr);
    if (ierr == 0 && header) {
      std::array<std::int32_t, WDBCT> h{};
      DSIFRD(sl.undir, JLNPAG, 1, 1, 1, WDBCT, h, ierr);
      if (ierr == 0) {
        h[27] = sl.lstrc;
        DSIFWR(sl.undir, JLNPAG, 1, 1, 1, WDBCT, h, ierr);
      }
    }
    // The save is on the file: the images of the state before it go.
    if (ierr == 0) ierr = DsRollbackSaved(sl.undir, sl.iddir, sl.lstrc);
    if (ierr != 0) return restore();
    Remember(slot);
  } else if (!save && close && sl.undir >= 1) {
    // Closed unsaved: the pages put out since the last save go back.  Where
    // they cannot, the directory is closed all the same, its areas and keys
    // gone already: its images stay, and go back at its next open or at the
    // next open of the file.
    ierr = DsRollbackUndo(sl.undir, sl.iddir);
    DsSpillDrop(sl.undir, sl.iddir);
  }
  const std::int32_t undone = ierr;
  if (!close) return restore();

  const std::int32_t unit = sl.undir;
  const std::int32_t number = sl.iddir;
  Forget(slot);
  DSIPRL(0, slot, 0);
  const std::int32_t keepUnit = jopt == 0 ? sl.undir : 0;
  sl = DsSlot{};
  sl.undir = keepUnit;
  DSISEL(0);
  --s.nodir;
  ++s.schemaGen;
  if (jopt == 5 && unit >= 1) {
    strlib::FText<MTDIR> blank;
    std::int32_t zero1 = 0, zero2 = 0, zero3 = 0;
    DSIDRE(2, unit, number, blank.span(), zero1, zero2, zero3, ierr);
    const std::int32_t st = DsRollbackSaved(unit, number, 0);
    if (ierr == 0) ierr = st;
  } else {
    ierr = undone;
  }
  restore();
}

void DsWriteChanged(std::int32_t dbuni, std::int32_t& ierr) {
  DsState& s = S();
  ierr = 0;
  if (dbuni < 1) return;
  const std::int32_t prev = s.ccdir;
  for (std::int32_t slot = 1; slot <= s.mcdir && ierr == 0; ++slot) {
    const DsSlot& sl = s.slot[slot];
    if (sl.iddir <= 0 || sl.undir != dbuni || sl.dosta == JOLDR) continue;
    DSISEL(slot);
    // As at a save: the entries go in place now, in the order the single
    // moves give, so that nothing reading the index later changes a page.
    DsKeyPlace(0);
    DsKeepChanged(slot, ierr);
    std::int32_t st = 0;
    DsRollbackSync(sl.undir, st);
    if (ierr == 0) ierr = st;
    if (ierr == 0) ierr = FlushData(slot, true, false);
  }
  DSISEL(prev);
}

void DSDIRU(std::int32_t dbuni, std::int32_t iddir, std::int32_t jopt, std::int32_t /*spare*/,
            std::int32_t& ierr) {
  constexpr std::string_view kR = "DSDIRU";
  ierr = 0;
  if (dbuni < 0) DsFatal(DsMsg::BadUnit, kR, {dbuni});
  if (jopt != 0) DsFatal(DsMsg::BadStat, kR, {jopt});
  std::int32_t slot = 0;
  DSIDRL(0, dbuni, iddir, slot, ierr);
  const DsSlot& sl = S().slot[slot];
  if (sl.nedir > 0) {
    DsReport(DsMsg::DescErrors, kR, {sl.nedir, dbuni, iddir});
    std::int32_t st = 0;
    DSDIRS(dbuni, iddir, 3, st);
    ierr = DsStatus(DsMsg::DescErrors);
    return;
  }
  // A directory on a file is saved, so that the tables just defined last.
  if (sl.undir >= 1 && sl.dosta != JOLDR) DSDIRS(dbuni, iddir, 2, ierr);
}

void DSDIRC(std::int32_t dbuni, std::int32_t iddir, std::int32_t& ierr) {
  ierr = 0;
  if (dbuni == 0 && iddir == 0) return;
  std::int32_t slot = 0;
  DSIDRL(0, dbuni, iddir, slot, ierr);
  DSISEL(slot);
}

void DSDIRI(std::int32_t dbuni, std::int32_t iddir, std::span<char> txdir, std::int32_t& idef,
            std::int32_t& mxdir, std::int32_t& ierr) {
  strlib::AssignPadded(txdir, " ");
  mxdir = 0;
  ierr = 0;
  idef = -1;
  std::array<std::int32_t, WDBCT> h{};
  DSIFRD(dbuni, JLNPAG, 1, 1, 1, WDBCT, h, ierr);
  if (ierr != 0) return;
  mxdir = h[26];
  std::int32_t dbdir = 0, szddt = 0, msdir = 0;
  DSIDRE(1, dbuni, iddir, txdir, dbdir, szddt, msdir, ierr);
  if (ierr == 0 && dbdir != 0) idef = 0;
}

void DsMapCover(std::int64_t used, std::int32_t& ierr) {
  DsState& s = S();
  ierr = 0;
  const std::int32_t slot = s.ccdir;
  DsSlot& sl = s.slot[slot];
  const std::int64_t old = sl.nmap;
  const std::int64_t nmap = DsHeldMapLength(sl.gran, used, DsDataPages(DsDataWords(sl)));
  if (nmap <= old) return;
  std::int32_t at = 0;
  const std::int64_t head = sl.szddt + DsAreaExtra(sl.gran);
  DSIPAL(1, CommonPages(head, nmap), -slot, 1, 0, at, ierr);
  if (ierr != 0) return;
  // Taking the pages may have put out areas of the directory, which marked
  // them in the old load map: the copy is made after.
  auto* from = &s.cb[static_cast<std::size_t>(sl.cmdir - 1)];
  auto* to = &s.cb[static_cast<std::size_t>(at - 1)];
  std::copy(from, from + head + old, to);
  std::fill(to + head + old, to + head + nmap, JUNSET);
  std::copy(from + head + old, from + head + 2 * old, to + head + nmap);
  std::fill(to + head + nmap + old, to + head + 2 * nmap, JUNSET);
  DSIPRL(CommonPages(head, old), 0, sl.cmdir);
  sl.cmdir = at;
  sl.nmap = static_cast<std::int32_t>(nmap);
  DSISEL(slot);
}

bool DsAreaShape(std::int32_t dbuni, std::int32_t dbdir, std::int64_t szddt, std::int64_t msdir,
                 std::int32_t gran, std::int64_t& nmap, std::int64_t& held, std::int32_t& wpre,
                 std::int32_t& ierr) {
  nmap = held = 0;
  wpre = 0;
  std::array<std::int32_t, WDDCT> ct{};
  DSIFRD(dbuni, JLNPAG, dbdir, 1, 1, WDDCT, ct, ierr);
  if (ierr != 0) return false;
  if (gran > 1) {
    std::array<std::int32_t, 1> w{};
    DSIFRD(dbuni, JLNPAG, dbdir, 1 - szddt, 1, 1, w, ierr);
    if (ierr != 0) return false;
    wpre = w[0];
  }
  // Words counted a word a unit are whole pages, and so is the rest.
  if (wpre < 0 || wpre > msdir || wpre % JLNPAG != 0 || (msdir - wpre) * gran % JLNPAG != 0)
    return false;
  if (ct[4] < 0 || ct[4] > msdir) return false;
  DsSlot sl;
  sl.gran = gran;
  sl.wpre = wpre;
  sl.msdir = static_cast<std::int32_t>(msdir);
  const std::int64_t used = (DsUnitWords(sl, ct[4]) + JLNPAG - 1) / JLNPAG;
  nmap = DsMapLength(gran, used, DsDataPages(DsDataWords(sl)));
  held = DsHeldMapLength(gran, used, DsDataPages(DsDataWords(sl)));
  return true;
}

std::uint32_t DsSchemaGeneration() { return S().schemaGen; }

bool DsDirectoryOpen(std::int32_t dbuni, std::int32_t iddir) {
  if (iddir == 0) return false;
  const DsState& s = S();
  for (std::size_t i = 1; i < s.slot.size() && static_cast<std::int32_t>(i) <= s.mcdir; ++i) {
    if (s.slot[i].undir == dbuni && s.slot[i].iddir == iddir) return true;
  }
  return false;
}

void DSCURR(std::int32_t& dbuni, std::int32_t& iddir) {
  const DsState& s = S();
  if (s.ccdir > 0) {
    dbuni = s.slot[s.ccdir].undir;
    iddir = s.slot[s.ccdir].iddir;
  } else {
    dbuni = 0;
    iddir = 0;
  }
}

}  // namespace ds
