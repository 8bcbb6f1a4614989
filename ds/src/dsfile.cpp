// The model database file: creation, opening with its checks and repair,
// closing, and the transfer of words and pages.
//
// On disk (little-endian 32-bit words, pages of 4096 words = one record):
//   page 1..H   header: the 28-word control table, then MXDIR directory
//               entries of 23 words (DBDIR, SZDDT, MSDIR, 20 words of title);
//               H = (23*MXDIR + 27) div 4096 + 1, the rest zero.
//   then        administration areas and data pages of the directories, in
//               the order they were first needed.  The file only grows.
// Header words: 1 code word -13579, 2 version, 3 28, 4 23, 5 times opened,
// 6 times closed, 7 4096, 8-10 0, 11-16 the sizes 4 4 8 G 3 4096, 17 30,
// 18 16, 19 72, 20 29, 21 16, 22 72, 23 31, 24 10, 25 5, 26 1, 27 MXDIR,
// 28 the number of pages in the file.
//
// Two layouts, told apart by the version (word 2) and its granule G (word 14):
//                        word layout              granule layout
//   version              870123 .. 941101         971217 (written now)
//   G, address unit      2 words, 1 word          16 words, 16 words
//   record address       8*w + g                  8*u + g
//   (g reuse count 1..7) w word offset < 2**28    u granule offset < 2**28
//   MSDIR, SZDIR, SDDIR  words                    granules
//   data space at most   2**28 words (1 GiB)      2**32 words (16 GiB)
//   page map (NMAP words, every data page of     4096 data pages, doubled
//   one per data page)   the data space           while SZDIR outgrows it
//   administration area  fixed at DBDIR           moved to the file's end
//                                                 when its map outgrows
//                                                 its pages (dsdir.cpp)
//   word after the       none                     WPRE: the first WPRE
//   record access table                           words of the data space
//                                                 count a unit a word
//   control word 16      CTIME, blank             KEYCP: 1 when the key
//                                                 indexes keep key copies
//   key index block      5 header words, LBLCK    the same, then with KEYCP
//   (a record of IKTAB)  entries, tail            1 LBLCK keys of KeyWords
//                                                 words, a leaf's at the
//                                                 place of their entries
// WPRE is 0 and KEYCP 1 in a directory made in the granule layout; one
// made before the key copies (KEYCP blank) and one copied from the word
// layout keep their index blocks as they are and read keys from the records
// (dskey.cpp).  DsCopyFile copies a
// file of the word layout into the granule layout page for page, each
// directory with WPRE its used space rounded up to a page: its addresses
// and everything that holds them stay as they are, and the rest of its
// MSDIR units count in granules.
// A record address stays a 32-bit integer in both, so that no caller and no
// stored address changes: the granule layout only counts the same 28 bits in
// units of 16 words, and every area starts and ends on a granule.  That
// holds a superelement of 5,000 members x 1,000 load cases x 10 positions
// (rows of 552 words, 2.8e9 words) whole.  A page is addressed by its 32-bit
// number; its byte position is computed in 64 bits, so files past 2 GiB and
// 4 GiB read and write as any other.  The page map of a directory holds one
// word per 4096-word data page; in the granule layout it covers the pages in
// use rounded up to 4096 * 2**i, so that a directory asked for at its
// largest (2**20 data pages) takes a map of 4096 words until it holds 64 MiB.
// Files of the word layout open, read and write as they always did, within
// its limits; new files get the granule layout.  A version that is neither
// (older than 870123, or one this library does not know) is not opened.
// The caller's MSDIR is in words in both: a granule directory asked for
// with JMXMSD words gets 2**28 granules, and shows JMXMSD again when opened.
//
// Invariants of a file at rest:
//   * word 28 is at least H and counts every page the file holds: a closed
//     file holds exactly word 28 pages, one left open at least that many;
//     an open file grows by room ahead of the pages it hands out (zeros,
//     a sixteenth of the file up to 4 MiB at a time), cut off at the close,
//     and counted as pages of the file by the open after a stop;
//   * every directory's administration area lies within those pages;
//   * a directory entry with DBDIR 0 is a free directory number; a used one
//     has DBDIR >= 2, SZDDT = 30+39*MXTAB+31*MXFLD of the control table at
//     page DBDIR, MSDIR up to 2**28 units that make a positive multiple of
//     4096 words, and SZDIR (control table word 5) at most MSDIR;
//   * words 11-16 are the sizes of the file's version;
//   * words 5 and 6 are equal once the file is closed; the close on the way
//     out of a fatal error is not counted, and a file closed as it was found
//     (DsCloseAsFound) keeps the counts it had before its open.
// A file whose words 5 and 6 differ, or that has a rollback file beside it
// (dsroll.cpp), was not closed: the rollback images are put back first, the
// page count is rebuilt from what can be read, and the open is reported.  A
// file that breaks another invariant is reported and not opened (or its
// directory not opened) before anything is written to it, never trusted.
// An open file holds an advisory lock for as long as it is open (exclusive,
// shared only where the file can only be read), taken before anything of
// it is read or written, its rollback file included: a second program that
// asks for it is refused at once and writes nothing.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
#include "ds/src/dsstate.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace ds {
namespace {

using Header = std::array<std::int32_t, WDBCT>;

// Header words 11-16 of a file of version IVERS.
std::array<std::int32_t, 6> SizesOf(std::int32_t ivers) {
  return {JNBYIN, JNBYRE, JNBYDP, ivers == JDSVNO ? JNGRAN : JNALLO, JNGBTS, JLNPAG};
}

// Whether this library reads and writes files of version IVERS.
bool KnownVersion(std::int32_t ivers) {
  return ivers == JDSVNO || (ivers >= JDSVMN && ivers <= JDSVWD);
}

void ReadHeader(std::int32_t dbuni, Header& h, std::int32_t& ierr) {
  DSIFRD(dbuni, JLNPAG, 1, 1, 1, WDBCT, h, ierr);
}

void WriteHeader(std::int32_t dbuni, Header& h, std::int32_t& ierr) {
  DSIFWR(dbuni, JLNPAG, 1, 1, 1, WDBCT, h, ierr);
}

// Tell of a file that cannot be read as a database (end of file shows as
// "empty or incomplete").
void ReportRead(std::int32_t status, std::string_view rname, std::string_view name) {
  const bool atEnd = status == utilka::kAuxReadPastEnd || status == platform::fio::kIosEof;
  const std::int32_t shown = atEnd ? platform::fio::kIosEof : status;
  DsReport(DsMsg::ReadFailed, rname, {shown}, name);
}

void ForgetFile(std::int32_t dbuni) {
  auto& f = dsstate.openFiles;
  f.erase(std::remove(f.begin(), f.end(), dbuni), f.end());
  auto& r = dsstate.rooms;
  r.erase(std::remove_if(r.begin(), r.end(), [&](const DsState::FileRoom& m) { return m.unit == dbuni; }),
          r.end());
}

// The room of an open file, none for a unit DSDBFO did not open.
DsState::FileRoom* RoomOf(std::int32_t dbuni) {
  for (DsState::FileRoom& m : dsstate.rooms)
    if (m.unit == dbuni) return &m;
  return nullptr;
}

// A file that has just been opened or made holds PAGES pages, none of them
// room.
void StartRoom(std::int32_t dbuni, std::int32_t pages) {
  ForgetFile(dbuni);
  dsstate.openFiles.push_back(dbuni);
  dsstate.rooms.push_back({dbuni, pages + 1, pages});
}

// The pages taken as room when a file of LAST pages grows: a sixteenth of
// it, at most 256 pages (4 MiB), so that a file grows by one reservation
// every few megabytes instead of at every page, and a small file not at all.
std::int32_t RoomAhead(std::int32_t last) {
  return std::clamp<std::int32_t>(last / 16, 0, std::min<std::int32_t>(256, JMXINT - last));
}

// Whether page P of the file on DBUNI can be read; ZEROS, when given, tells
// whether it holds zeros alone.
bool PageThere(std::int32_t dbuni, std::int32_t p, bool* zeros = nullptr) {
  std::vector<std::int32_t> page(JLNPAG);
  std::int32_t st = 0;
  utilka::AUXRWD("R", dbuni, p, page, JLNPAG, st);
  if (zeros != nullptr) *zeros = std::all_of(page.begin(), page.end(), [](std::int32_t w) { return w == 0; });
  return st == 0;
}

// Count one more close in the header and close the file.  On the way out
// of a fatal error the close is not counted: the state that stopped the
// program may have reached the file, and the next open is to say so.
void CloseCounted(std::int32_t dbuni, std::int32_t& ierr, bool asFound = false) {
  ierr = 0;
  // A closed file holds no room: the pages past those handed out go.  The
  // cut must not reach the disk after the close count does, or a stop
  // between them would leave a closed file with pages after its count.
  // Where older programs are to read the file (the word layout) it goes
  // first, synced; otherwise after the close is synced, without a sync of
  // its own (a cut's sync costs a commit of the file system's journal):
  // the zeros a stop may leave after the count are room to the next open.
  const DsState::FileRoom* room = RoomOf(dbuni);
  const bool roomLeft = !dsstate.inFatal && room != nullptr && room->from <= room->to;
  bool cutLast = false;
  if (!dsstate.inFatal) {
    Header h{};
    ReadHeader(dbuni, h, ierr);
    if (ierr == 0) {
      h[5] += 1;
      // Closed as found, the open and this close go uncounted: the file
      // keeps the counts it had before the open.
      if (asFound && room != nullptr && room->foundOpened >= 0) {
        h[4] = room->foundOpened;
        h[5] = room->foundClosed;
      }
      // Pages appended by a directory closed unsaved are pages of the file,
      // those of the room are not; should a cut of the room fail, its pages
      // are counted too.
      std::int64_t last = JMXINT;
      if (roomLeft && DsGranuleOf(h[1]) != 1) {
        cutLast = true;
        last = room->from - 1;
      } else if (roomLeft && platform::fio::TrimDirect(dbuni, room->from - 1) == 0) {
        last = room->from - 1;
        if (dsstate.syncWrites) ierr = platform::fio::Sync(dbuni);
      }
      while (ierr == 0 && h[27] < last && PageThere(dbuni, h[27] + 1)) ++h[27];
      if (ierr == 0) WriteHeader(dbuni, h, ierr);
    }
  }
  if (ierr == 0 && dsstate.syncWrites) ierr = platform::fio::Sync(dbuni);
  if (ierr == 0 && cutLast) platform::fio::TrimDirect(dbuni, room->from - 1);
  std::int32_t cl = 0;
  DSIFCL(dbuni, "keep", cl);
  if (ierr == 0) ierr = cl;
  DsRollbackEnd(dbuni, true);
  ForgetFile(dbuni);
  DsUnlockFile(dbuni);
  for (std::size_t s = 1; s < dsstate.slot.size(); ++s)
    if (dsstate.slot[s].undir == dbuni) dsstate.slot[s].undir = 0;
}

// The words of one page of a transfer, as a window of BUF.
struct PageSpan {
  std::int64_t jlo;   // BUF index of the page's first word
  std::int64_t jhi;   // BUF index of its last word
};

// Transfer words ifirst..ilast of BUF to or from the area at page irec0.
void Transfer(bool write, std::int32_t dbuni, std::int32_t reclen, std::int64_t irec0,
              std::int64_t iorig, std::int64_t ifirst, std::int64_t ilast,
              std::span<std::int32_t> buf, std::int32_t& ierr) {
  ierr = 0;
  if (ilast < ifirst) return;
  const std::int64_t L = reclen;
  const auto bufsize = static_cast<std::int64_t>(buf.size());
  if (L < 1 || ifirst < 1 || ilast > bufsize || irec0 < 1) {
    ierr = platform::fio::kIosRecordOutside;
    return;
  }
  const std::int64_t base = (irec0 - 1) * L - iorig;   // file word (from 0) = base + j
  const std::int64_t p1 = (base + ifirst) / L + 1;
  const std::int64_t p2 = (base + ilast) / L + 1;
  if (p1 < 1 || p2 > JMXINT) {
    ierr = platform::fio::kIosRecordOutside;
    return;
  }
  if (write) {
    DsRollbackKeep(dbuni, p1, p2, ierr);
    if (ierr != 0) return;
  }
  std::vector<std::int32_t> page;
  for (std::int64_t p = p1; p <= p2; ++p) {
    const PageSpan w{(p - 1) * L - base, p * L - 1 - base};
    const int rec = static_cast<int>(p);
    if (w.jlo >= ifirst && w.jhi <= ilast) {
      const std::span<std::int32_t> whole = buf.subspan(w.jlo - 1, L);
      if (!write && DsSpillRead(dbuni, rec, 0, whole, ierr)) {
        if (ierr != 0) return;
        continue;
      }
      utilka::AUXRWD(write ? "W" : "R", dbuni, rec, whole, static_cast<int>(L), ierr);
      if (ierr != 0) return;
      if (write) DsSpillForget(dbuni, p, p);
      continue;
    }
    page.assign(L, 0);
    if (!DsSpillRead(dbuni, rec, 0, page, ierr))
      utilka::AUXRWD("R", dbuni, rec, page, static_cast<int>(L), ierr);
    if (ierr != 0) return;
    const std::int64_t lo = std::max(w.jlo, ifirst);
    const std::int64_t hi = std::min(w.jhi, ilast);
    for (std::int64_t j = lo; j <= hi; ++j) {
      if (write)
        page[j - w.jlo] = buf[j - 1];
      else
        buf[j - 1] = page[j - w.jlo];
    }
    if (write) {
      utilka::AUXRWD("W", dbuni, rec, page, static_cast<int>(L), ierr);
      if (ierr != 0) return;
      DsSpillForget(dbuni, p, p);
    }
  }
}

void Pages(bool write, std::int32_t dbuni, std::int32_t reclen, std::int32_t first,
           std::int32_t n, std::int64_t pos, std::span<std::int32_t> buf, std::int32_t& ierr) {
  ierr = 0;
  if (write && n > 0) {
    DsRollbackKeep(dbuni, first, std::int64_t{first} + n - 1, ierr);
    if (ierr != 0) return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t at = pos - 1 + std::int64_t{i} * reclen;
    if (at < 0 || at + reclen > static_cast<std::int64_t>(buf.size())) {
      ierr = platform::fio::kIosRecordOutside;
      return;
    }
    const std::span<std::int32_t> page = buf.subspan(at, reclen);
    if (!write) dsstate.bytesRead += std::int64_t{reclen} * JNBYIN;
    if (!write && DsSpillRead(dbuni, first + i, 0, page, ierr)) {
      if (ierr != 0) return;
      continue;
    }
    utilka::AUXRWD(write ? "W" : "R", dbuni, first + i, page, reclen, ierr);
    if (ierr != 0) return;
    if (write) DsSpillForget(dbuni, first + i, first + i);
  }
}

// Whether the page counts of header H can be those of the file on DBUNI:
// entries that fit a header of whole pages, a page count that covers the
// header and every directory's administration area and that the file holds
// to its last page; for a closed file also no page after it but zeros of
// a room whose cut a stop kept from the disk (ZEROS their last page, else
// the count).  COUNT is the page count to go on with: word 28 for a closed
// file, else the last page that can be read.
bool CountsPossible(std::int32_t dbuni, const Header& h, bool closed, std::int32_t& count,
                    std::int32_t& zeros) {
  count = zeros = h[27];
  if (h[26] < 1) return false;
  const std::int64_t hpages = DsHeaderPages(h[26]);
  if (hpages > JMXINT || h[27] < hpages) return false;
  if (!PageThere(dbuni, h[27])) return false;
  bool zero = false;
  const bool more = h[27] < JMXINT && PageThere(dbuni, h[27] + 1, &zero);
  if (closed && more) {
    // No room is larger than RoomAhead gives.
    constexpr std::int32_t kLargestRoom = 256;
    std::int64_t last = std::int64_t{h[27]} + 1;
    for (; zero && last < JMXINT && PageThere(dbuni, static_cast<std::int32_t>(last + 1), &zero); ++last) {
    }
    if (!zero || last - h[27] > kLargestRoom) return false;
    zeros = static_cast<std::int32_t>(last);
  } else if (more) {
    // Pages appended after the last save: the count is rebuilt from the
    // pages that can still be read.
    std::int64_t last = std::int64_t{h[27]} + 1;
    while (last < JMXINT && PageThere(dbuni, static_cast<std::int32_t>(last + 1))) ++last;
    count = static_cast<std::int32_t>(last);
  }
  std::vector<std::int32_t> entries(static_cast<std::size_t>(WDBDR) * h[26]);
  std::int32_t st = 0;
  DSIFRD(dbuni, JLNPAG, 1, 1 - WDBCT, 1, static_cast<std::int64_t>(entries.size()), entries, st);
  if (st != 0) return false;
  for (std::int32_t d = 0; d < h[26]; ++d) {
    const std::int64_t dbdir = entries[static_cast<std::size_t>(WDBDR) * d];
    if (dbdir == 0) continue;
    const std::int64_t szddt = entries[static_cast<std::size_t>(WDBDR) * d + 1];
    const std::int64_t msdir = entries[static_cast<std::size_t>(WDBDR) * d + 2];
    // An entry that cannot be a directory is refused when the directory is
    // opened; here only the place of a sound one is checked.
    const std::int64_t gran = DsGranuleOf(h[1]);
    if (dbdir <= hpages || DsEntryDamaged(dbdir, szddt, msdir, gran)) continue;
    if (dbdir > count) return false;
    // The length of the map follows the used space in the control table;
    // an area whose words cannot be a directory's is refused at its open.
    std::int64_t nmap = 0, held = 0;
    std::int32_t wpre = 0;
    if (!DsAreaShape(dbuni, static_cast<std::int32_t>(dbdir), szddt, msdir, static_cast<std::int32_t>(gran), nmap, held, wpre, st)) {
      if (st != 0) return false;
      continue;
    }
    const std::int64_t last = dbdir + (szddt + DsAreaExtra(gran) + nmap - 1) / JLNPAG;
    if (last > count) return false;
  }
  return true;
}

}  // namespace

bool DsLockFile(std::int32_t dbuni) {
  DsUnlockFile(dbuni);
  const std::string name(strlib::Trimmed(platform::fio::NameOf(dbuni)));
  if (name.empty()) return true;
  const bool reader = platform::fio::Inquire(dbuni).readOnly;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  // A file this program has open but cannot open again is left unlocked:
  // the lock guards against other programs, never against the open itself.
  if (fd < 0) return true;
  int rc;
  do {
    rc = ::flock(fd, (reader ? LOCK_SH : LOCK_EX) | LOCK_NB);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) {
    const int err = errno;
    ::close(fd);
    return err != EWOULDBLOCK;
  }
  dsstate.locks.emplace_back(dbuni, fd);
  return true;
}

// Whether another program holds a lock on the file of that name, so that
// it must not be made anew under it.
static bool HeldElsewhere(std::string_view filnam) {
  const std::string name(strlib::Trimmed(filnam));
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc < 0 && errno == EINTR);
  const bool held = rc < 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

void DsUnlockFile(std::int32_t dbuni) {
  auto& l = dsstate.locks;
  l.erase(std::remove_if(l.begin(), l.end(), [&](const DsState::FileLock& k) { return k.unit == dbuni; }),
          l.end());
}

std::string DsFileName(std::int32_t dbuni) {
  std::string name = platform::fio::NameOf(dbuni);
  if (strlib::UsedLen(name) == 0) name = "DBUNI = " + platform::fio::EditI(dbuni, 8);
  return name;
}

// ---- transfers ---------------------------------------------------------------------

void DSIFOP(std::int32_t dbuni, std::string_view status, std::int32_t reclen,
            std::string_view filnam, std::int32_t& ierr) {
  int ios = 0;
  utilka::AUXOPD(dbuni, " ", filnam, " ", status, reclen, "UNFORMATTED", ios);
  ierr = ios;
  if (ios != 0) DsReport(DsMsg::OpenFailed, "DSIFOP", {ios}, filnam);
}

void DSIFCL(std::int32_t dbuni, std::string_view disp, std::int32_t& ierr) {
  // The run-time close keeps named files; "delete" removes the file after it.
  // A file to be deleted goes whatever its close says: what did not reach
  // it (on a full disk, say) is thrown away with it.
  const std::string name = platform::fio::NameOf(dbuni);
  const bool remove = strlib::Trimmed(disp) == "delete" && strlib::UsedLen(name) > 0;
  int ios = 0;
  utilka::AUXCLD(dbuni, ios);
  ierr = 0;
  if (ios != 0 && remove) {
    std::remove(std::string(strlib::Trimmed(name)).c_str());
    return;
  }
  if (ios != 0) {
    DsReport(DsMsg::CloseFailed, "DSIFCL", {ios}, DsFileName(dbuni));
    ierr = -1;
    return;
  }
  if (remove) std::remove(std::string(strlib::Trimmed(name)).c_str());
}

void DSIFA1(std::int32_t dbuni, std::int32_t /*reclen*/, std::int32_t first, std::int32_t n,
            std::int32_t& ierr) {
  ierr = 0;
  if (n > 0) DsRollbackKeep(dbuni, first, std::int64_t{first} + n - 1, ierr);
  // New pages past the end of the file are not written: the file grows over
  // them and they read as zeros until their words are put out.  Growing,
  // it takes room ahead, whose pages are zeros already when they are asked
  // for; pages below the room are written with zeros where the file holds
  // them, as those of a directory closed unsaved.
  if (n > 0 && ierr == 0) {
    const std::int64_t last = std::int64_t{first} + n - 1;
    DsState::FileRoom* room = RoomOf(dbuni);
    if (room == nullptr || first < room->from) {
      ierr = platform::fio::ZeroDirect(dbuni, first, last);
    } else if (last > room->to) {
      const std::int64_t from = std::max<std::int64_t>(first, std::int64_t{room->to} + 1);
      std::int32_t ahead = RoomAhead(static_cast<std::int32_t>(last));
      ierr = platform::fio::ZeroDirect(dbuni, from, last + ahead);
      // Where the room cannot be had, the pages asked for may still be.
      if (ierr != 0 && ahead > 0) {
        ahead = 0;
        ierr = platform::fio::ZeroDirect(dbuni, from, last);
      }
      if (ierr == 0) room->to = static_cast<std::int32_t>(last + ahead);
    }
  }
  if (ierr != 0)
    DsReport(DsMsg::AllocDisc, "DSIFA1", {ierr}, "DBUNI = " + platform::fio::EditI(dbuni, 8));
}

void DSIFRD(std::int32_t dbuni, std::int32_t reclen, std::int64_t irec0, std::int64_t iorig,
            std::int64_t ifirst, std::int64_t ilast, std::span<std::int32_t> buf,
            std::int32_t& ierr) {
  Transfer(false, dbuni, reclen, irec0, iorig, ifirst, ilast, buf, ierr);
}

void DSIFWR(std::int32_t dbuni, std::int32_t reclen, std::int64_t irec0, std::int64_t iorig,
            std::int64_t ifirst, std::int64_t ilast, std::span<std::int32_t> buf,
            std::int32_t& ierr) {
  Transfer(true, dbuni, reclen, irec0, iorig, ifirst, ilast, buf, ierr);
}

void DSIFRP(std::int32_t dbuni, std::int32_t reclen, std::int32_t first, std::int32_t n,
            std::int64_t pos, std::span<std::int32_t> buf, std::int32_t& ierr) {
  Pages(false, dbuni, reclen, first, n, pos, buf, ierr);
}

void DSIFWP(std::int32_t dbuni, std::int32_t reclen, std::int32_t first, std::int32_t n,
            std::int64_t pos, std::span<std::int32_t> buf, std::int32_t& ierr) {
  Pages(true, dbuni, reclen, first, n, pos, buf, ierr);
}

namespace {
// Words FROM to TO of a page at buffer position POS (from 1) of the pool's
// words; empty with IERR set when they lie outside the page or the pool.
std::span<std::int32_t> PoolWords(std::int32_t from, std::int32_t to, std::int64_t pos, std::int32_t& ierr) {
  if (from < 0 || to > JLNPAG || pos < 1 || pos - 1 + (to - from) > static_cast<std::int64_t>(dsstate.cb.size())) {
    ierr = platform::fio::kIosRecordOutside;
    return {};
  }
  return {dsstate.cb.data() + (pos - 1), static_cast<std::size_t>(to - from)};
}
}  // namespace

void DsReadWords(std::int32_t dbuni, std::int32_t page, std::int32_t from, std::int32_t to,
                 std::int64_t pos, std::int32_t& ierr) {
  ierr = 0;
  if (to <= from) return;
  const std::span<std::int32_t> words = PoolWords(from, to, pos, ierr);
  if (ierr != 0) return;
  DsReadWordsTo(dbuni, page, from, words, ierr);
}

void DsReadWordsTo(std::int32_t dbuni, std::int32_t page, std::int32_t from,
                   std::span<std::int32_t> words, std::int32_t& ierr) {
  ierr = 0;
  if (words.empty()) return;
  if (from < 0 || from + static_cast<std::int64_t>(words.size()) > JLNPAG) {
    ierr = platform::fio::kIosRecordOutside;
    return;
  }
  dsstate.bytesRead += static_cast<std::int64_t>(words.size()) * JNBYIN;
  if (DsSpillRead(dbuni, page, from, words, ierr)) return;
  const int ios = platform::fio::ReadDirectPart(dbuni, page, std::int64_t{from} * JNBYIN,
                                                std::as_writable_bytes(words));
  ierr = ios == platform::fio::kIosNoRecord || ios == platform::fio::kIosEof ? utilka::kAuxReadPastEnd : ios;
}

void DsWriteWords(std::int32_t dbuni, std::int32_t page, std::int32_t from, std::int32_t to,
                  std::int64_t pos, std::int32_t& ierr) {
  ierr = 0;
  if (to <= from) return;
  const std::span<const std::int32_t> words = PoolWords(from, to, pos, ierr);
  if (ierr != 0) return;
  // A page in the spill file is there as it stands now: the words go over it.
  if (DsSpillHas(dbuni, page, page)) {
    ierr = DsSpillPutWords(dbuni, page, from, words);
    return;
  }
  const int ios = platform::fio::WriteDirectPart(dbuni, page, std::int64_t{from} * JNBYIN,
                                                 std::as_bytes(words));
  ierr = ios == platform::fio::kIosNoRecord ? utilka::kAuxReadPastEnd : ios;
}

void DSIFEX(std::int32_t dbuni, std::int32_t n, std::int32_t zerofill, std::int32_t& first,
            std::int32_t& ierr) {
  ierr = 0;
  bool onSlot = false;
  std::int32_t count = 0;
  for (std::size_t s = 1; s < dsstate.slot.size(); ++s) {
    const DsSlot& sl = dsstate.slot[s];
    if (sl.iddir > 0 && sl.undir == dbuni) {
      onSlot = true;
      count = sl.lstrc;
      break;
    }
  }
  Header h{};
  if (!onSlot) {
    ReadHeader(dbuni, h, ierr);
    if (ierr != 0) {
      first = 0;
      return;
    }
    count = h[27];
  }
  // A page count that leaves no room for N more pages: the file cannot grow.
  if (count < 0 || std::int64_t{count} + n > JMXINT) {
    first = 0;
    ierr = platform::fio::kIosRecordOutside;
    DsReport(DsMsg::AllocDisc, "DSIFEX", {ierr}, "DBUNI = " + platform::fio::EditI(dbuni, 8));
    return;
  }
  first = count + 1;
  if (zerofill & 1) {
    DSIFA1(dbuni, JLNPAG, first, n, ierr);
    if (ierr != 0) {
      first = 0;
      return;
    }
  }
  const std::int32_t now = count + n;
  if (DsState::FileRoom* room = RoomOf(dbuni); room != nullptr && now >= room->from) {
    room->from = now + 1;
    room->to = std::max(room->to, now);
  }
  if (!onSlot) {
    h[27] = now;
    WriteHeader(dbuni, h, ierr);
    return;
  }
  for (std::size_t s = 1; s < dsstate.slot.size(); ++s)
    if (dsstate.slot[s].iddir > 0 && dsstate.slot[s].undir == dbuni) dsstate.slot[s].lstrc = now;
}

// ---- dates ---------------------------------------------------------------------------

void DSIDAT(std::span<char> text) {
  strlib::FText<11> d;
  utilka::AUXDAT(d.span());
  const std::string_view v = d.view();
  strlib::AssignPadded(text, std::string(v.substr(0, 7)) + std::string(v.substr(9, 2)));
}

void DSITIM(std::span<char> text) {
  strlib::FText<8> t;
  utilka::AUXTIM(t.span());
  strlib::AssignPadded(text, t.view());
}

void DsStampInto(std::int64_t i) {
  strlib::FText<18> stamp;
  DSIDAT(stamp.span().first(9));
  DSITIM(stamp.span().subspan(10, 8));
  std::array<std::int32_t, 5> w{};
  utilka::AUXC2I(w, stamp.view(), 5);
  for (int k = 0; k < 5; ++k) DsWord(i + k) = w[k];
}

// ---- opening and closing ---------------------------------------------------------

void DSDBFO(std::int32_t dbuni, std::int32_t dbstat, std::string_view filnam,
            std::int32_t& mxdir, std::int32_t& ierr) {
  constexpr std::string_view kR = "DSDBFO";
  ierr = 0;
  if (dbuni < 1) DsFatal(DsMsg::BadUnit, kR, {dbuni});
  if (platform::fio::IsOpen(dbuni)) DsFatal(DsMsg::UnitInUse, kR, {dbuni});

  if (dbstat == JNEW || dbstat == JSCR) {
    // A scratch file needs directory entries as much as a named one.
    if (mxdir < 1) DsFatal(DsMsg::BadMxdir, kR, {mxdir});
    // A creation would replace the file that another program has open.
    if (dbstat == JNEW && HeldElsewhere(filnam)) {
      DsReport(DsMsg::InUse, kR, {}, filnam);
      ierr = DsStatus(DsMsg::InUse);
      return;
    }
    DSIFOP(dbuni, dbstat == JNEW ? "NEW    " : "SCRATCH", JLNPAG, filnam, ierr);
    if (ierr != 0) return;
    if (!DsLockFile(dbuni)) {
      // Another program opened the file in the moment since it was made.
      DsReport(DsMsg::InUse, kR, {}, filnam);
      std::int32_t cl = 0;
      DSIFCL(dbuni, "keep", cl);
      ierr = DsStatus(DsMsg::InUse);
      return;
    }
    // Images left beside a file of this name belong to the file that the
    // creation put aside, never to the new one.  They go only once the new
    // file is this program's: a creation refused because another program
    // has the file open leaves that program's images.
    if (dbstat == JNEW) DsRollbackForget(filnam);
    const auto npages = static_cast<std::int32_t>(DsHeaderPages(mxdir));
    DSIFA1(dbuni, JLNPAG, 1, npages, ierr);
    if (ierr != 0) {
      std::int32_t cl = 0;
      DSIFCL(dbuni, "delete", cl);
      DsUnlockFile(dbuni);
      return;
    }
    const std::int32_t ivers = KnownVersion(dsstate.makeVersion) ? dsstate.makeVersion : JDSVNO;
    const std::array<std::int32_t, 6> sizes = SizesOf(ivers);
    Header h = {JCODEW,   ivers,    WDBCT,    WDBDR,    1,        0,     JLNFRC,
                0,        0,        0,        sizes[0], sizes[1], sizes[2], sizes[3],
                sizes[4], sizes[5], WDDCT,    16,       72,       WWTAB,    16,
                72,       WWFLD,    WWRCA,    WWHED,    WWTAL,    mxdir,    npages};
    WriteHeader(dbuni, h, ierr);
    if (ierr != 0) {
      std::int32_t cl = 0;
      DSIFCL(dbuni, "delete", cl);
      DsUnlockFile(dbuni);
      return;
    }
    StartRoom(dbuni, npages);
    if (dbstat == JNEW) DsRollbackStart(dbuni, npages, npages);
    return;
  }
  if (dbstat != JOLD) DsFatal(DsMsg::BadStat, kR, {dbstat});

  mxdir = 0;
  DSIFOP(dbuni, "OLD", JLNPAG, filnam, ierr);
  if (ierr != 0) return;
  auto refuse = [&](std::int32_t status) {
    std::int32_t cl = 0;
    DSIFCL(dbuni, "keep", cl);
    DsUnlockFile(dbuni);
    ierr = status;
  };
  if (!DsLockFile(dbuni)) {
    DsReport(DsMsg::InUse, kR, {}, filnam);
    return refuse(DsStatus(DsMsg::InUse));
  }
  // A program that stopped between saves left the images of the pages it
  // overwrote: they go back before anything else is read.
  bool restored = false;
  DsMsg failure = DsMsg::ReadFailed;
  std::int32_t damagedAt = 0;
  ierr = DsRollbackRestore(dbuni, restored, failure, damagedAt);
  if (ierr != 0) {
    DsReport(failure, kR, {failure == DsMsg::Damaged ? damagedAt : ierr}, filnam);
    return refuse(ierr);
  }
  Header h{};
  ReadHeader(dbuni, h, ierr);
  if (ierr != 0) {
    ReportRead(ierr, kR, filnam);
    return refuse(ierr);
  }
  if (h[0] != JCODEW) {
    DsReport(DsMsg::NotDatabase, kR, {}, filnam);
    return refuse(DsStatus(DsMsg::NotDatabase));
  }
  // A version older than the oldest read, or one this library does not
  // know (a later program's), is not opened.
  if (!KnownVersion(h[1])) {
    DsReport(DsMsg::OldVersion, kR, {h[1], JDSVNO}, filnam);
    return refuse(DsStatus(DsMsg::OldVersion));
  }
  const std::array<std::int32_t, 6> kSizes = SizesOf(h[1]);
  if (!std::equal(kSizes.begin(), kSizes.end(), h.begin() + 10)) {
    DsReport(DsMsg::BadParameters, kR,
             {h[10], h[11], h[12], h[13], h[14], h[15], kSizes[0], kSizes[1], kSizes[2],
              kSizes[3], kSizes[4], kSizes[5]},
             filnam);
    return refuse(DsStatus(DsMsg::BadParameters));
  }
  const bool closed = h[4] == h[5] && !restored;
  std::int32_t count = 0, zeros = 0;
  if (!CountsPossible(dbuni, h, closed, count, zeros)) {
    ReportRead(platform::fio::kIosEof, kR, filnam);
    return refuse(DsStatus(DsMsg::ReadFailed));
  }
  if (!closed) {
    DsReport(DsMsg::NotClosed, kR, {h[4], h[5]}, filnam);
    h[27] = count;
    // The open that was never closed is settled by this repair: counted as
    // closed, so that the file closed properly from now on opens without
    // the report (else every later open would repeat it and its rebuild).
    h[5] = h[4];
  }
  h[4] += 1;
  WriteHeader(dbuni, h, ierr);
  if (ierr != 0) return refuse(ierr);
  mxdir = h[26];
  StartRoom(dbuni, h[27]);
  if (zeros > h[27]) RoomOf(dbuni)->to = zeros;
  if (closed) {
    RoomOf(dbuni)->foundOpened = h[4] - 1;
    RoomOf(dbuni)->foundClosed = h[5];
  }
  DsRollbackStart(dbuni, h[27], static_cast<std::int32_t>(DsHeaderPages(h[26])));
}

std::int32_t DsFileVersion(std::int32_t dbuni) {
  Header h{};
  std::int32_t st = 0;
  ReadHeader(dbuni, h, st);
  return st == 0 && h[0] == JCODEW ? h[1] : 0;
}

void DsCopyFile(std::int32_t from, std::int32_t to, std::string_view filnam, std::int32_t& ierr) {
  constexpr std::string_view kR = "DSDBFC";
  ierr = 0;
  for (std::size_t s = 1; s < dsstate.slot.size(); ++s)
    if (dsstate.slot[s].iddir > 0 && dsstate.slot[s].undir == from)
      DsFatal(DsMsg::DirOpen, kR, {from, dsstate.slot[s].iddir});
  Header h{};
  ReadHeader(from, h, ierr);
  if (ierr != 0) return ReportRead(ierr, kR, DsFileName(from));
  if (DsGranuleOf(h[1]) != 1) DsFatal(DsMsg::BadStat, kR, {h[1]});
  std::int32_t mxdir = h[26];
  const std::int32_t made = dsstate.makeVersion;
  dsstate.makeVersion = JDSVNO;
  DSDBFO(to, JNEW, filnam, mxdir, ierr);
  dsstate.makeVersion = made;
  if (ierr != 0) return;
  // A copy that fails goes: the file copied from is as it was.
  auto drop = [&](std::int32_t status) {
    std::int32_t cl = 0;
    DSIFCL(to, "delete", cl);
    DsRollbackEnd(to);
    ForgetFile(to);
    DsUnlockFile(to);
    ierr = status;
  };
  const std::string source = DsFileName(from);
  auto damaged = [&] {
    ReportRead(platform::fio::kIosEof, kR, source);
    drop(DsStatus(DsMsg::ReadFailed));
  };
  std::int32_t st = 0;
  for (std::int32_t d = 1; d <= mxdir; ++d) {
    strlib::FText<MTDIR> title;
    std::int32_t dbdir = 0, szddt = 0, msdir = 0;
    DSIDRE(1, from, d, title.span(), dbdir, szddt, msdir, st);
    if (st != 0) return drop(st);
    if (dbdir == 0) continue;
    if (DsEntryDamaged(dbdir, szddt, msdir, 1)) return damaged();
    const std::int64_t npages = DsDataPages(msdir);
    std::vector<std::int32_t> area(static_cast<std::size_t>(szddt + npages));
    DSIFRD(from, JLNPAG, dbdir, 1, 1, static_cast<std::int64_t>(area.size()), area, st);
    if (st != 0) {
      ReportRead(st, kR, source);
      return drop(st);
    }
    if (DsSzddt(area[0], area[1]) != szddt || area[4] < 0 || area[4] > msdir) return damaged();
    // The words in use keep their addresses, counted a unit a word; what
    // follows them counts in granules.
    const std::int32_t wpre = (area[4] + JLNPAG - 1) / JLNPAG * JLNPAG;
    const std::int64_t used = wpre / JLNPAG;
    DsSlot shape;
    shape.gran = JNGRAN;
    shape.wpre = wpre;
    shape.msdir = msdir;
    const std::int64_t nmap = DsMapLength(JNGRAN, used, DsDataPages(DsDataWords(shape)));
    // The areas of the data pages in use, each with the pages it spans.
    struct Run {
      std::int64_t k;
      std::int32_t fp, m;
    };
    std::vector<Run> runs;
    std::int64_t pages = 0;
    std::vector<std::int32_t> buf(JLNPAG);
    for (std::int64_t k = 0; k < used; ++k) {
      const std::int32_t fp = area[static_cast<std::size_t>(szddt + k)];
      if (fp < 1) continue;
      DSIFRP(from, JLNPAG, fp, 1, 1, buf, st);
      if (st != 0) {
        ReportRead(st, kR, source);
        return drop(st);
      }
      const std::int32_t len = buf[4];
      const auto m = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(len > JLNPAG ? len / JLNPAG : 1, 1, used - k));
      runs.push_back({k, fp, m});
      pages += m;
      k += m - 1;
    }
    const std::int64_t words = szddt + DsAreaExtra(JNGRAN) + nmap;
    const std::int64_t apages = (words - 1) / JLNPAG + 1;
    if (apages + pages > JMXINT) return damaged();
    std::int32_t first = 0;
    DSIFEX(to, static_cast<std::int32_t>(apages + pages), 0, first, st);
    if (st != 0) return drop(st);
    // Whole pages, the rest of the last one zeros: the pages of a directory
    // without data pages end the file, and hold nothing to read first.
    std::vector<std::int32_t> copy(static_cast<std::size_t>(apages * JLNPAG), 0);
    std::fill_n(copy.begin(), words, JUNSET);
    std::copy_n(area.begin(), szddt, copy.begin());
    copy[static_cast<std::size_t>(szddt)] = wpre;
    std::int64_t next = first + apages;
    for (const Run& r : runs) {
      buf.assign(static_cast<std::size_t>(r.m) * JLNPAG, 0);
      DSIFRP(from, JLNPAG, r.fp, r.m, 1, buf, st);
      if (st == 0) DSIFWP(to, JLNPAG, static_cast<std::int32_t>(next), r.m, 1, buf, st);
      if (st != 0) {
        ReportRead(st, kR, source);
        return drop(st);
      }
      for (std::int32_t i = 0; i < r.m; ++i) {
        const std::int32_t old = area[static_cast<std::size_t>(szddt + r.k + i)];
        if (old >= 1) copy[static_cast<std::size_t>(szddt + 1 + r.k + i)] = static_cast<std::int32_t>(next + i);
      }
      next += r.m;
    }
    DSIFWP(to, JLNPAG, first, static_cast<std::int32_t>(apages), 1, copy, st);
    if (st == 0) DSIDRE(2, to, d, title.span(), first, szddt, msdir, st);
    if (st != 0) return drop(st);
  }
  CloseCounted(to, ierr);
  // A copy whose close failed may lack what its close was to put out.
  if (ierr != 0) {
    std::remove(std::string(strlib::Trimmed(filnam)).c_str());
    DsRollbackForget(filnam);
  }
}

void DsCloseAsFound(std::int32_t dbuni, std::int32_t& ierr) {
  constexpr std::string_view kR = "DSDBFS";
  for (std::size_t s = 1; s < dsstate.slot.size(); ++s)
    if (dsstate.slot[s].iddir > 0 && dsstate.slot[s].undir == dbuni)
      DsFatal(DsMsg::DirOpen, kR, {dbuni, dsstate.slot[s].iddir});
  CloseCounted(dbuni, ierr, true);
}

void DsSyncWrites(bool isync) { dsstate.syncWrites = isync; }

void DSDBFS(std::int32_t dbuni, std::int32_t jopt, std::int32_t& ierr) {
  constexpr std::string_view kR = "DSDBFS";
  ierr = 0;
  if (jopt != 0 && jopt != 1 && jopt != 2 && jopt != 3 && jopt != 5)
    DsFatal(DsMsg::BadStat, kR, {jopt});
  if (dbuni < 0 || (dbuni == 0 && jopt != 0)) DsFatal(DsMsg::BadUnit, kR, {dbuni});

  bool found = false;
  {
    // The directories saved here drop their rollback images together, once
    // the last save is on the file; an end by a fatal error drops those of
    // the saves made before it all the same.
    const std::int32_t files = jopt == 0 ? 0 : dbuni;
    struct HeldDrops {
      std::int32_t files;
      bool done = false;
      std::int32_t Drop() {
        done = true;
        return DsRollbackDropHeld(files);
      }
      ~HeldDrops() {
        if (!done) DsRollbackDropHeld(files);
      }
    } held{files};
    if (jopt <= 2) DsRollbackHoldDrops(files);
    for (std::size_t s = 1; s < dsstate.slot.size(); ++s) {
      const DsSlot& sl = dsstate.slot[s];
      if (sl.iddir <= 0 || (jopt != 0 && sl.undir != dbuni)) continue;
      found = true;
      const std::int32_t opt = (jopt == 0 && sl.undir == 0) ? 3 : jopt;
      DSDIRS(sl.undir, sl.iddir, opt, ierr);
      if (ierr != 0) break;
    }
    const std::int32_t dropped = held.Drop();
    if (ierr == 0) ierr = dropped;
  }
  // A new file whose first directory could not be made (a full disk) has
  // no directory open, and is still deleted.
  const bool openFile =
      std::find(dsstate.openFiles.begin(), dsstate.openFiles.end(), dbuni) != dsstate.openFiles.end();
  if (jopt != 0 && !found && !(jopt == 5 && openFile)) DsFatal(DsMsg::NoDirOnFile, kR, {dbuni});

  std::int32_t st = 0;
  if (jopt == 1 || jopt == 3) {
    CloseCounted(dbuni, st);
  } else if (jopt == 5) {
    DSIFCL(dbuni, "delete", st);
    DsRollbackEnd(dbuni);
    ForgetFile(dbuni);
    DsUnlockFile(dbuni);
  } else if (jopt == 0) {
    // Every file opened here is closed exactly once, with or without an
    // open directory.
    const std::vector<std::int32_t> files = dsstate.openFiles;
    for (std::int32_t f : files) {
      std::int32_t one = 0;
      CloseCounted(f, one);
      if (one != 0) st = one;
    }
  }
  if (st != 0) ierr = st;
}

void VERSION_18(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"DS", " ", "6.5-09", " ", " ", "30-MAY-2011"}, module, subtitle, version,
                      update, fifth, date);
}

}  // namespace ds
