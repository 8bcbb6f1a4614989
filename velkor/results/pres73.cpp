// Writing one record to the current output file (PRES73).
//
// On a VELKOR file the record gets an area of its own in the MD-file and
// its address goes into the group's pointer-table slot: word 1 the length
// as a real of the group's precision, the record's words after it.  A
// slot that holds an address already refuses the record (7307), except
// for kind 5, whose records with equal references are chained: each is
// preceded by a link to the next, 0 for the last.  A group's first record
// makes its temporary table; a reference beyond a completed table
// enlarges it (7305).
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"
#include "velkor/account.h"
#include "velkor/cdarray.h"
#include "velkor/line.h"
#include "velkor/mdwrite.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/seqfile.h"
#include "velkor/results/sequential.h"
#include "velkor/results/vkrslt.h"
#include "velkor/results/wide.h"
#include "velkor/results/writers.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// Gives a record handed over by the caller an area in the file and a slot that leads to it. The
// entry points differ in value type and in the copy flag, and all output that is not sequential
// meets in WriteVelkor. That runs in a fixed order: find or make the group's table, take the
// references from the record itself, settle the slot, reserve the area, link it, and transfer the
// words last. Call carries the caller's status and the references found, so that failures at
// different stages print the same kind of report.
constexpr std::int64_t kProtected = -319;
constexpr std::int64_t kProtectedWrite = -219;

// IERR is the caller's variable, held by reference, so setting it here is what returns the status.
// ref and NR start at zero, and a report made before the references are known lists none.
struct Call {
  std::string_view IDGR;
  int& IERR;
  std::array<std::int64_t, 3> ref{};
  int NR = 0;

  void Report() {
    Print(Line(" *** ERROR RETURN FROM PRES73, ERROR FLAG =").i(IERR, 6).i(vk.IERR, 6));
    if (vkrslt.traceLevel < 0) return;
    Line l("     Pointer table error. IDGR:");
    l.text(strlib::FText<8>(IDGR).view());
    for (int j = 0; j < NR; ++j) l.i(ref[static_cast<std::size_t>(j)], 8);
    Print(l);
  }
  void Fail(int status, std::string_view message) {
    IERR = status;
    if (!message.empty()) Print(Line("     ").text(message));
    Report();
  }
  // A negative status word after a reservation or a transfer: -7319 when
  // the file refuses writing, else `status`.  False when there was one.
  bool Settled(int status, std::string_view message) {
    if (!Sticky()) return true;
    if (vk.IERR == kProtected || vk.IERR == kProtectedWrite) {
      // Only the refusal to write clears the file status, so the report then shows 0 beside the
      // error flag; after other failures vk.IERR stays set.
      vk.IERR = 0;
      Fail(-kRsWriteNotAllowed, "Writing is not allowed on this file.");
    } else {
      Fail(status, message);
    }
    return false;
  }
};

template <typename T>
std::int64_t Word(std::span<const T> RDATA, std::size_t i) {
  // i counts from 0. A word the record does not have, or one that yields no whole number, becomes
  // 0, and as a reference 0 is refused later.
  return i < RDATA.size() ? NearestWord(RDATA[i]).value_or(0) : 0;
}

bool ReadSlotOf(std::int64_t n, std::int64_t at, std::int64_t& value) {
  std::array<std::int64_t, 1> w{};
  std::int64_t ip = at;
  if (Header(n, Hw::IATAB) > 0) NCDR01(Header(n, Hw::IATAB), ip, 1, w);
  else MARI02(Header(n, Hw::IFTAB), ip, 1, w);
  value = w[0];
  return !Sticky();
}

void WriteSlotOf(std::int64_t n, std::int64_t at, std::int64_t value) {
  const std::array<std::int64_t, 1> w{value};
  std::int64_t ip = at;
  if (Header(n, Hw::IATAB) > 0) NCDW01(Header(n, Hw::IATAB), ip, 1, w);
  else MAWI02(Header(n, Hw::IFTAB), ip, 1, w);
}

}  // namespace

// The record written to a VELKOR file from 4-byte or 8-byte values; `copy`
// for the copy's writers, which pass over a record of reference values
// whose length word is negative (4-byte values).
template <typename T>
void WriteVelkor(std::string_view IDGR, int NWG, std::span<const T> RDATA, int& NREC, int& IERR, bool copy);

void PRES73(std::string_view IDGR, int NWG, std::span<const float> RDATA, int& NREC, int& IERR) {
  IERR = 0;
  Call c{IDGR, IERR};
  if (seq::IsSequential(vkrslt.curOut)) return SeqWrite(IDGR, NWG, RDATA, NREC, IERR);
  if (!SlotIs(vkrslt.curOut, "VELKOR"))
    return c.Fail(-kRsImpossibleType, "Impossible file type.");
  WriteVelkor<float>(IDGR, NWG, RDATA, NREC, IERR, false);
}

// Differs from the PRES73 above in the sequential writer it calls and in the copy flag, which
// makes WriteVelkor pass over or refuse certain 4-byte records.
template <typename T>
void CopyPres(std::string_view IDGR, int NWD, std::span<const T> DATA, int& MAXW, int& STATUS) {
  STATUS = 0;
  Call c{IDGR, STATUS};
  if (seq::IsSequential(vkrslt.curOut)) return SeqCopyWrite(IDGR, NWD, DATA, MAXW, STATUS);
  if (!SlotIs(vkrslt.curOut, "VELKOR"))
    return c.Fail(-kRsImpossibleType, "Impossible file type.");
  WriteVelkor<T>(IDGR, NWD, DATA, MAXW, STATUS, true);
}

namespace copy {

void PRES73(std::string_view IDGR, int NWD, std::span<const double> DATA, int& MAXW, int& STATUS) {
  CopyPres<double>(IDGR, NWD, DATA, MAXW, STATUS);
}

void PRES73(std::string_view IDGR, int NWD, std::span<const float> DATA, int& MAXW, int& STATUS) {
  CopyPres<float>(IDGR, NWD, DATA, MAXW, STATUS);
}

}  // namespace copy

template <typename T>
void WriteVelkor(std::string_view IDGR, int NWG, std::span<const T> RDATA, int& NREC, int& IERR, bool copy) {
  Call c{IDGR, IERR};
  constexpr bool single = std::is_same_v<T, float>;
  int IND = 0, NR = 0, kind = 0;
  IDGR73(IDGR, IND, NR, kind, IERR);
  if (IND <= 0) {
    if (IERR == kRsUnknownGroup) {
      NR = 1;
      kind = 0;
    }
    // An unknown group is given one reference and kind 0. The type code is NR for kinds up to 1,
    // 40 + NR for kind 4 and ten times the kind otherwise: NR 2 gives 2 for kind 1 and 42 for kind
    // 4, while kind 5 gives 50.
    const int code = kind <= 1 ? NR : (kind == 4 ? 40 + NR : 10 * kind);
    const std::array<int, 3> sizes{-1, 0, 0};
    PTAB73(IDGR, sizes, code, IERR);
    if (IERR < 0) return c.Report();
    int st = 0;
    IDGR73(IDGR, IND, NR, kind, st);
    if (IND <= 0) return c.Fail(-kRsCreateTable, "");
  }
  // Drops what the lookup left in IERR, such as the unknown-group code, now that the table exists.
  IERR = 0;
  if (Sticky()) return c.Report();
  const std::int64_t n = (IND - 1) / kHeaderWords + 1;
  const bool dp = Header(n, Hw::NRTAB) / 100 >= 2;
  c.NR = NR;
  // The references are read from the record's own words. A single one is word 2, or word 3 for
  // kind 3; two or three are words 2, 3 and 4, except that kind 5 takes its second from word 6.
  if (NR == 1) c.ref[0] = Word(RDATA, kind == 3 ? 2 : 1);
  for (int j = 0; NR >= 2 && j < NR; ++j)
    c.ref[static_cast<std::size_t>(j)] = Word(RDATA, kind == 5 && j == 1 ? 5 : static_cast<std::size_t>(j + 1));
  const auto [r1, r2, r3] = c.ref;
  if (copy && single && NR >= 1 && !RDATA.empty() && RDATA[0] < 0) return;
  if (NR >= 1 && vkrslt.traceLevel >= 4) {
    Line l("     PRES73, IDGR:");
    l.text(strlib::FText<8>(IDGR).view());
    for (int j = 0; j < NR; ++j) l.i(c.ref[static_cast<std::size_t>(j)], 8);
    Print(l);
  } else if (NR == 0 && vkrslt.traceLevel >= 2) {
    Print(Line("     PRES73, IDGR:").text(strlib::FText<8>(IDGR).view()));
  }
  // Tested before the header's counts change, because a reference serves as an offset from the
  // table's base and the records' slots start at 1.
  for (int j = 0; j < NR; ++j)
    if (c.ref[static_cast<std::size_t>(j)] <= 0) {
      IERR = -kRsBadReference;
      Line l("     Reference is zero or negative. IDGR:");
      l.text(strlib::FText<8>(IDGR).view()).text("  NREF:").i(NR, 2).text("  IREF:");
      for (int k = 0; k < NR; ++k) l.i(c.ref[static_cast<std::size_t>(k)], 8);
      Print(l);
      return c.Report();
    }

  auto corrupted = [&] {
    IERR = -kRsCorruptTable;
    Print(Line("     Pointer table is empty or corrupted, IDGR:").text(strlib::FText<8>(IDGR).view()));
    constexpr std::array<std::pair<std::string_view, Hw>, 8> words{{{"IATAB", Hw::IATAB}, {"IPTAB", Hw::IPTAB},
                                                                     {"NWTAB", Hw::NWTAB}, {"NWALL", Hw::NWALL},
                                                                     {"IDSEQ", Hw::IDSEQ}, {"IFTAB", Hw::IFTAB},
                                                                     {"NRTAB", Hw::NRTAB}, {"IPSEQ", Hw::IPSEQ}}};
    for (const auto& [label, w] : words) {
      Line l;
      l.blanks(14 - static_cast<int>(label.size())).text(label).i(Header(n, w), 10);
      Print(l);
    }
    c.Report();
  };
  // Enlarge the table; false after an error.
  auto enlarge = [&](std::array<int, 3> sizes) {
    int st = 0;
    PTAB73(IDGR, sizes, NR, st);
    if (st < 0 || Sticky()) {
      IERR = st < 0 ? st : IERR;
      c.Report();
      return false;
    }
    // Not a failure: the write goes on, and the caller learns from this status that the table
    // grew. A record cut short later replaces it with kRsLongerThanBuffer.
    IERR = kRsOutsideTable;
    if (vkrslt.traceLevel >= 1)
      Print(Line("     Pointer table extended.").text(strlib::FText<8>(IDGR).view()).i(NR, 8));
    return true;
  };
  auto header = [&] {
    int st = 0;
    // Called after the highest references in the header have been raised, so that the saved header
    // includes the new ones.
    PHED73(IDGR, IND, NR, st);
    if (st < 0) {
      IERR = st;
      c.Report();
      return false;
    }
    return true;
  };

  const std::int64_t nwall = Header(n, Hw::NWALL);
  const bool temporary = nwall == -1;
  bool empty = false;  // the slot is known to be empty without reading it
  std::int64_t at = 0;
  if (NR == 0) {
    // Without references the record takes the next number. A full table of 10 slots gives s = 11
    // and is first enlarged to 11; NWTAB is raised only after that has worked.
    const std::int64_t s = Header(n, Hw::NWTAB) + 1;
    Header(n, Hw::IDSEQ) = s;
    if (temporary) {
      IACD03(Header(n, Hw::IATAB), 1);
      Header(n, Hw::NWTAB) = s;
      empty = true;
    } else if (nwall == 0) {
      return corrupted();
    } else if (nwall < -1) {
      Header(n, Hw::NWTAB) = s;
    } else {
      if (s > nwall && !enlarge({static_cast<int>(s), 0, 0})) return;
      Header(n, Hw::NWTAB) = s;
      if (!header()) return;
    }
    at = Header(n, Hw::IPTAB) + s;
  } else if (NR == 1) {
    if (temporary) {
      const std::int64_t high = Header(n, Hw::NWTAB);
      if (r1 > high) {
        // Slots skipped over are set to 0 so that they read as empty later. With NWTAB 4 and
        // reference 7, three words are added and filled from slot 5 on.
        IACD03(Header(n, Hw::IATAB), r1 - high);
        std::int64_t ip = Header(n, Hw::IPTAB) + high + 1;
        CDAC01(Header(n, Hw::IATAB), ip, r1 - high, 0);
        empty = true;
      }
    } else if (nwall >= -1 && r1 > nwall && !enlarge({static_cast<int>(r1), 0, 0})) {
      return;
    }
    if (r1 > Header(n, Hw::NWTAB)) {
      Header(n, Hw::NWTAB) = r1;
      if (Header(n, Hw::NWALL) >= 0 && !header()) return;
    }
    Header(n, Hw::IDSEQ) = r1;
    at = Header(n, Hw::IPTAB) + r1;
  } else {
    if (temporary) {
      // Slots are appended in the order of writing, whatever the references are, and the header
      // keeps only the highest value of each reference. Records with equal references thus get
      // slots of their own here.
      const std::int64_t k = ++Header(n, Hw::IDSEQ);
      IACD03(Header(n, Hw::IATAB), 1);
      at = Header(n, Hw::IPTAB) + k;
      empty = true;
      Header(n, Hw::NWTAB) = std::max(Header(n, Hw::NWTAB), r1);
      Header(n, Hw::NWTAB2) = std::max(Header(n, Hw::NWTAB2), r2);
      if (NR == 3) Header(n, Hw::NWTAB3) = std::max(Header(n, Hw::NWTAB3), r3);
    } else if (nwall < -1) {
      return corrupted();
    } else {
      const bool outside = r1 > nwall || r2 > Header(n, Hw::NWALL2) || (NR == 3 && r3 > Header(n, Hw::NWALL3));
      // Each extent asked for is the larger of the old one and the new reference, so none shrinks:
      // a 10 by 4 table with references 3 and 6 becomes 10 by 6.
      if (outside &&
          !enlarge({static_cast<int>(std::max(r1, nwall)), static_cast<int>(std::max(r2, Header(n, Hw::NWALL2))),
                    NR == 3 ? static_cast<int>(std::max(r3, Header(n, Hw::NWALL3))) : 0}))
        return;
      const bool higher = r1 > Header(n, Hw::NWTAB) || r2 > Header(n, Hw::NWTAB2) ||
                          (NR == 3 && r3 > Header(n, Hw::NWTAB3));
      if (higher) {
        Header(n, Hw::NWTAB) = std::max(Header(n, Hw::NWTAB), r1);
        Header(n, Hw::NWTAB2) = std::max(Header(n, Hw::NWTAB2), r2);
        if (NR == 3) Header(n, Hw::NWTAB3) = std::max(Header(n, Hw::NWTAB3), r3);
        if (!header()) return;
      }
      const auto a = SlotAddress(n, NR, c.ref);
      if (!a) return corrupted();
      at = *a;
      Header(n, Hw::IDSEQ) = r1;
      Header(n, Hw::IDSEQ2) = r2;
      if (NR == 3) Header(n, Hw::IDSEQ3) = r3;
    }
  }
  // PREM73 finds the record to go on with through this word when it is given two or three
  // references.
  if (temporary) Header(n, Hw::IPSEQ) = at;

  std::int64_t slot = 0;
  if (!empty && !ReadSlotOf(n, at, slot)) return c.Fail(-kRsReadTable, "Error reading from pointer table.");

  const std::int64_t file = Header(n, Hw::IFTAB);
  // Length of a link in 4-byte words; a double-precision group uses one 8-byte word instead.
  const std::int64_t L = MDIP02(file) >= 2 ? 2 : 1;
  const std::int64_t lenWord = Word(RDATA, 0);
  std::int64_t address = 0;
  if (copy && single && kind == 5 && dp) {
    // The 4-byte writer does not chain records of a double-precision group.
    IERR = kRsEstablished;
    if (vkrslt.traceLevel >= 0)
      Print(Line("     Record is already established. IDGR:").text(strlib::FText<8>(IDGR).view()).i(NR, 8));
    return;
  }
  if (kind == 5 && !(NR == 1 && slot < 0)) {
    const std::int64_t length = std::max<std::int64_t>(lenWord, 0);
    const std::int64_t before = dp ? 1 : L;
    std::int64_t f = file;
    const std::int64_t area = dp ? IAMD03(f, length + 1) : IAMS03(f, length + L);
    if (!c.Settled(-kRsAllocateRecord, "Error in allocation of result file record.")) return;
    // Slots and links hold the address of the length word, which follows the link. With area 101
    // and L 2, a single-precision record of 30 words reserves 32, has its link in 101 and 102 and
    // starts at 103.
    address = area + before;
    if (slot > 0) {
      std::int64_t last = slot, link = 0;
      // Follows the chain to its last record, so that records stay in the order of writing. The
      // guard ends a walk that never meets a closing link.
      for (std::int64_t guard = 0;; ++guard) {
        if (!ReadLink(file, last, dp, link) || guard > (std::int64_t{1} << 31))
          return c.Fail(-kRsReadTable, "Error reading from pointer table.");
        if (link <= 0) break;
        last = link;
      }
      WriteLink(file, last, dp, address);
      Header(n, Hw::IPSEQ) = last - before;
    } else {
      WriteSlotOf(n, at, address);
    }
    // The new record becomes the end of the chain; without the 0 the next walk would follow
    // whatever the area held.
    WriteLink(file, address, dp, 0);
    if (!c.Settled(-kRsWriteTable, "Error writing to pointer table.")) return;
  } else {
    // A negative slot blocks only kind 5; for other kinds it is overwritten with the new address.
    if (slot != 0 && (slot > 0 || kind == 5)) {
      IERR = kRsEstablished;
      if (vkrslt.traceLevel >= 0) {
        Line l("     Record is already established. IDGR:");
        l.text(strlib::FText<8>(IDGR).view()).i(NR, 8);
        for (int j = 0; j < NR; ++j) l.i(c.ref[static_cast<std::size_t>(j)], 8);
        Print(l);
        const int cols = single ? 16 : 10;
        Print(Line().blanks(20).i(IND, cols).i(Header(n, Hw::IATAB), cols).i(file, cols).i(at, cols).i(slot, cols));
      }
      return;
    }
    // The larger of the two is reserved: NWG 20 with a length word of 50 takes 50 words, leaving
    // the rest for PREM73 to fill.
    const std::int64_t length = std::max<std::int64_t>(NWG, lenWord);
    if (NR == 2 && !dp) {
      const std::array<int, 2> refs{static_cast<int>(r1), static_cast<int>(r2)};
      int st = 0;
      CHNK73(IDGR, refs, NR, file, address, length, st);
      if (st < 0) {
        IERR = st;
        return c.Report();
      }
    } else {
      std::int64_t f = file;
      address = dp ? IAMD03(f, length) : IAMS03(f, length);
      if (!c.Settled(-kRsAllocateRecord, "Error in allocation of result file record.")) return;
    }
    WriteSlotOf(n, at, address);
    if (!c.Settled(-kRsWriteTable, "Error writing to pointer table.")) return;
  }

  // The record's words.
  const std::int64_t count =
      std::clamp<std::int64_t>(std::min(NWG, NREC), 0, static_cast<std::int64_t>(RDATA.size()));
  // The write is not refused: NWG 100 with NREC 60 stores at most 60 words, and the length word
  // among them is still the record's own.
  if (NWG > NREC) IERR = kRsLongerThanBuffer;
  std::int64_t ip = address;
  const std::size_t m = static_cast<std::size_t>(count);
  if constexpr (single) {
    if (!dp) {
      MAWS02(file, ip, count, RDATA.first(m));
    } else {
      std::vector<double> wide(RDATA.begin(), RDATA.begin() + count);
      MAWT02(file, ip, count, wide);
    }
  } else if (dp) {
    MAWT02(file, ip, count, RDATA.first(m));
  } else {
    // Packed texts keep their bits; numbers are rounded.
    std::vector<float> narrow(m);
    NarrowRecord(RDATA.first(m), narrow, kind == 4, NR == 0 ? 6 : 5);
    MAWS02(file, ip, count, narrow);
  }
  if (!c.Settled(-kRsWriteFile, "Error writing to addressable results file.")) return;
}

}  // namespace velkor
