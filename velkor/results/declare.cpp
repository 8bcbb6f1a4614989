// Declaration of the current input and output results files (SRES73) and
// the check of a VELKOR file's key table.
//
// The key table of a VELKOR file is a chain of entries from single position
// 1: a packed name (its count word gives the name's words nw), a length word
// LEN that counts itself, then LEN - 1 words; the next entry follows at
// address + nw + LEN.  "IEXT" continues the chain at the address in its word
// 3 (words 3 and 4, low word first, in pointer mode 2).  A result database
// has a "RESULTS" entry before "IEND".
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/results/keytable.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

constexpr std::string_view kUnitLabel = " Unit";
constexpr std::string_view kMdLabel = " MD-file";
constexpr std::int64_t kManyArrays = 50;

bool Is(std::string_view kind, std::string_view keyword) { return strlib::EqualFixed(kind, keyword); }

void Trace(std::string_view line) {
  if (vkrslt.traceLevel > 0) Print(line);
}

void FileLine(std::int64_t file, std::string_view what) {
  Trace(Line().blanks(5).text("MD-file:").i(file, 5).text(what).str());
}

// The first VELKOR declaration of the run prepares the header table and
// the arrays kept for temporary pointer tables.
bool InitialiseHeaders() {
  if (vkrslt.sharedArray != 0) return false;
  vkrslt.nGroups = 0;
  vkrslt.lookupCache = 0;
  vkrslt.scanSetting = 1;
  if (vk.NCDA < kManyArrays) {
    vkrslt.sharedArray = 7;
    vkrslt.nScratch = 2;
    vkrslt.scratchArray = {0, 8, 9, 0, 0, 0};
  } else {
    vkrslt.sharedArray = 45;
    vkrslt.nScratch = 5;
    vkrslt.scratchArray = {0, 46, 47, 48, 49, 50};
  }
  vkrslt.scratchGroup = {};
  return true;
}

// The key-table check of a file declared for input: 0 for a result
// database, else 7341.
int CheckInput(std::int64_t file) {
  std::int64_t address = 1;
  std::int64_t mode = 1;
  for (int n = 0; n < kMaxEntries; ++n) {
    const Entry e = ReadEntry(file, address);
    if (!SoundEntry(e)) break;
    if (Is(e.name, "VELKOR")) {
      mode = e.len > 3 ? e.words[3] : 1;
      vkrslt.pointerMode = mode;
    } else if (Is(e.name, "SCRATCH") || Is(e.name, "ALLOCATE") || Is(e.name, "FILENAME") ||
               Is(e.name, "EXTEND")) {
      // skipped
    } else if (Is(e.name, "IEXT")) {
      address = EntryAddress(e, mode);
      if (address < 1) break;
      continue;
    } else if (Is(e.name, "RESULTS")) {
      FileLine(file, " is direct access Results file.");
      return 0;
    } else {
      FileLine(file, " is empty.");
      if (!Is(e.name, "IEND")) vk.IERR = 0;
      return kRsNoResultDatabase;
    }
    address += e.nw + e.len;
  }
  FileLine(file, " is empty.");
  vk.IERR = 0;
  return kRsNoResultDatabase;
}

// The key-table check of a file declared for output: only its trace line
// and the status word are affected.
void CheckOutput(std::int64_t file) {
  std::int64_t address = 1;
  for (int n = 0; n < kMaxEntries; ++n) {
    const Entry e = ReadEntry(file, address);
    if (!SoundEntry(e)) break;
    if (Is(e.name, "RESULTS")) {
      FileLine(file, " is direct access Results file.");
      return;
    }
    if (Is(e.name, "IEND")) return;
    if (Is(e.name, "IEXT")) {
      address = EntryAddress(e, vkrslt.pointerMode);
      if (address < 1) break;
      continue;
    }
    if (!Is(e.name, "VELKOR") && !Is(e.name, "SCRATCH") && !Is(e.name, "ALLOCATE")) break;
    address += e.nw + e.len;
  }
  vk.IERR = 0;
}

void Release(std::int64_t s) {
  ResultSlot& r = Slot(s);
  r.fileNo = 0;
  r.fileKind.assign("");
  r.slotName.assign("");
  r.selSup = -1;
}

// The slot holding (kind, |file|), or 0; `free` receives the first free
// slot met on the way (0: none).
std::int64_t Find(std::string_view kind, std::int64_t file, std::int64_t& free) {
  free = 0;
  const std::int64_t number = file < 0 ? -file : file;
  for (std::int64_t s = 1; s <= kFileSlots; ++s) {
    const ResultSlot& r = Slot(s);
    if (r.fileNo == number && strlib::EqualFixed(r.fileKind.view(), kind) && number != 0)
      return s;
    if (free == 0 && r.fileNo == 0 && r.fileKind.blank()) free = s;
  }
  return 0;
}

// A slot is taken for a different file: the sequential state of the one
// before it does not carry over.
void Take(std::int64_t s, std::int64_t file, std::string_view kind) {
  ResultSlot& r = Slot(s);
  r.fileNo = file;
  r.fileKind.assign(kind);
  r.chunkLen = 0;
  r.fmtWidth = 0;
  r.lineBuf = {};
  r.lineBufD = {};
}

enum class Side { In, Out };

// Declare one side; false when the declaration ends (7399).
bool Declare(Side side, int& file, std::string_view kind, int& IERR) {
  std::int64_t& cur = side == Side::In ? vkrslt.curIn : vkrslt.curOut;
  const std::string_view lead = side == Side::In ? "     Input  result file is "
                                                 : "     Output result file is ";
  if (cur != 0 && Slot(cur).fileNo == file && strlib::EqualFixed(Slot(cur).fileKind.view(), kind))
    return true;
  std::int64_t free = 0;
  const std::int64_t found = Find(kind, file, free);
  if (found != 0) {
    if (file >= 0) {
      // A VELKOR file that becomes the current input has its key table
      // checked, whether its slot is new or was taken before.
      if (side == Side::In && Is(kind, "VELKOR") && found != cur) IERR = CheckInput(file);
      cur = found;
    } else {
      Release(found);
      cur = 0;
    }
    return true;
  }
  if (file < 0) return true;
  if (free == 0) {
    FileLine(file, " is empty.");
    IERR = kRsNoFreeSlot;
    return false;
  }
  if (Is(kind, "FORMATTED") || Is(kind, "UNFORMATTED")) {
    cur = free;
    Trace(Line(lead).text(kind).text(kUnitLabel).i(file, 4).str());
    Take(free, file, kind);
    if (side == Side::In) Slot(free).slotName.assign("");
    else if (Is(kind, "UNFORMATTED")) Slot(free).chunkLen = 1024;
    return true;
  }
  if (Is(kind, "VELKOR")) {
    cur = free;
    const bool first = InitialiseHeaders();
    // Every file declared for input has its key table checked, so that a
    // second file without result database is reported too.
    if (side == Side::In) IERR = CheckInput(file);
    else if (first) CheckOutput(file);
    Trace(Line(lead).text(kind).text(kMdLabel).i(file, 4).str());
    Take(free, file, kind);
    if (side == Side::In) Slot(free).slotName.assign("");
    return true;
  }
  if (Is(kind, "DEFAULT")) return true;
  if (Is(kind, "CURRENT")) {
    file = cur != 0 ? static_cast<int>(Slot(cur).fileNo) : 0;
    return true;
  }
  // Any other kind empties the side's slot.  The side then names no file:
  // were it left pointing at the slot, a file declared later for the other
  // side could take that slot and be read or written as this side's file.
  if (cur != 0) {
    Slot(cur).fileNo = 0;
    Slot(cur).fileKind.assign("");
    cur = 0;
  }
  return true;
}

// The temporary pointer tables of the current output file are completed
// before that file is read: first those held in scratch arrays, then every
// other temporary table of the files just declared.
void CompleteForInput(int INFILE, std::string_view INKIND, int OUTFILE, int& IERR) {
  const std::int64_t out = vkrslt.curOut;
  if (out == 0 || !Is(INKIND, "VELKOR") || !Is(Slot(out).fileKind.view(), "VELKOR") || Slot(out).fileNo != INFILE)
    return;
  for (std::int64_t i = 1; i <= vkrslt.nScratch; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const std::int64_t g = vkrslt.scratchGroup[k];
    if (vkrslt.scratchArray[k] < 0 && g >= 1 && g <= vkrslt.nGroups)
      PTCL73(vkrslt.groupName[static_cast<std::size_t>(g)].view(), IERR);
  }
  for (std::int64_t n = 1; n <= vkrslt.nGroups; ++n) {
    const std::int64_t f = Header(n, Hw::IFTAB);
    if ((f == INFILE || f == OUTFILE) && Header(n, Hw::NWALL) < 0)
      PTCL73(vkrslt.groupName[static_cast<std::size_t>(n)].view(), IERR);
  }
}

}  // namespace

void SRES73(int& INFILE, std::string_view INKIND, int& OUTFILE, std::string_view OUTKIND,
            int IPRINT, int& IERR) {
  IERR = 0;
  vkrslt.traceLevel = IPRINT;
  if (IPRINT > 2) {
    Print(Line().blanks(5).text("Maintenance file is").text(kUnitLabel).i(vk.IW, 4)
              .text(" Printswitch").i(IPRINT, 4));
    Print(Line("     Input  result file is ").text(INKIND).text(kUnitLabel).i(INFILE, 4));
    Print(Line("     Output result file is ").text(OUTKIND).text(kUnitLabel).i(OUTFILE, 4));
  }
  if (!vkrslt.slotsReady) {
    for (std::int64_t s = 1; s <= kFileSlots; ++s) Release(s);
    vkrslt.slotsReady = true;
  }
  if (!Declare(Side::In, INFILE, INKIND, IERR)) return;
  CompleteForInput(INFILE, INKIND, OUTFILE, IERR);
  int status = 0;
  Declare(Side::Out, OUTFILE, OUTKIND, status);
  if (status != 0) IERR = status;
}

}  // namespace velkor
