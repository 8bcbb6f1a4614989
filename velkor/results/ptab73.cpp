// Pointer tables of the current output file: making and resizing them
// (PTAB73) and completing a temporary table (PTCL73).
//
// A table goes through three states.  Temporary (NWALL = -1): held in a
// registry array named "PTAB73" whose text is "POINTER TABLE" and the
// group's name in characters 15 ... 22; for none or one reference value its
// slots are laid out as in the file and grow at the array's end, for two or
// three a list of record addresses in arrival order, IDSEQ of them.
// Definite (NWALL > 0, IATAB = 0): the header record and table in one area
// of the MD-file at IPHEAD, the table at IPTAB.  Kind 1 with two or three
// reference values: cleared at the end of the shared array.
//
// Old entries always move through the 300-word work area of VKRSLT, so no
// buffer as large as a table is needed.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/account.h"
#include "velkor/cdarray.h"
#include "velkor/interface/qiftool.h"
#include "velkor/line.h"
#include "velkor/mdwrite.h"
#include "velkor/results/dgtypes.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/seqfile.h"
#include "velkor/results/sequential.h"
#include "velkor/results/vkrslt.h"
#include "velkor/results/writers.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// PtabSettled compares vk.IERR with these two codes to recognise a write-protected file: the first
// after a failed allocation, the second after a failed copy or release.
constexpr std::int64_t kProtected = -319;
constexpr std::int64_t kProtectedWrite = -219;
// The highest product of reference sizes accepted, a little under the 32-bit limit of 2147483647.
// Sizes 46338 x 46338 give 2147210244 and pass, while 46340 x 46340 give 2147395600 and are
// refused.
constexpr std::int64_t kMaxProduct = 2147300000;

bool OutputIsVelkor() {
  return SlotIs(vkrslt.curOut, "VELKOR");
}

bool IsPtab(std::string_view IDGR) { return SameGroup(IDGR, "PTAB"); }

// Copy `count` table words from (array ia, or file when ia is 0) at `from`
// to (array ja, or file `file`) at `to`, through the work area.
void MoveWords(std::int64_t ia, std::int64_t srcFile, std::int64_t from, std::int64_t ja, std::int64_t file,
               std::int64_t to, std::int64_t count) {
  // A count of 700 with a 300-word work area goes in three passes of 300, 300 and 100. The loop
  // itself only reduces count, so it relies on the read and write calls to move from and to on by
  // k words. A count of zero or less moves nothing, and errors are left in Sticky for the caller
  // to test.
  std::span<std::int64_t> work(vkrslt.work);
  while (count > 0 && !Sticky()) {
    const std::int64_t k = std::min<std::int64_t>(count, kWorkWords);
    std::span<std::int64_t> w = work.first(static_cast<std::size_t>(k));
    if (ia > 0) NCDR01(ia, from, k, w);
    else MARI02(srcFile, from, k, w);
    // Leaving between read and write keeps the contents of a failed read from reaching the new
    // table.
    if (Sticky()) return;
    if (ja > 0) NCDW01(ja, to, k, w);
    else MAWI02(file, to, k, w);
    count -= k;
  }
}

void PtclLine(int status) { Print(Line(" *** ERROR FROM PTCL73, ERROR FLAG=").i(status, 6)); }

void WriteWord(std::int64_t file, std::int64_t at, std::int64_t v) {
  std::int64_t ip = at;
  const std::array<std::int64_t, 1> w{v};
  MAWI02(file, ip, 1, w);
}

}  // namespace

// The link of a record lies directly in front of it and is stored as a bit pattern, not as a
// converted number. For a record at 500, double precision uses word 499. Single precision uses
// words 498 and 499 when MDIP02 gives 2 or more, and otherwise word 499 alone, which keeps just
// the low 32 bits of the link. ReadLink has to agree with this layout, since EnterRecord follows
// chains through it.
void WriteLink(std::int64_t file, std::int64_t address, bool dp, std::int64_t link) {
  if (dp) {
    std::int64_t ip = address - 1;
    const std::array<double, 1> d{std::bit_cast<double>(link)};
    MAWT02(file, ip, 1, d);
    return;
  }
  const std::int64_t L = MDIP02(file) >= 2 ? 2 : 1;
  std::array<float, 2> f{};
  if (L == 2) std::memcpy(f.data(), &link, sizeof link);
  else f[0] = std::bit_cast<float>(static_cast<std::int32_t>(link));
  std::int64_t ip = address - L;
  MAWS02(file, ip, L, std::span<const float>(f).first(static_cast<std::size_t>(L)));
}

// Scratch arrays are looked up first: an entry holding the negated number is in use, and it is
// freed by making it positive and clearing its group. That path leaves status as the caller set
// it. An array not found there goes back to the registry through RELARR, whose status decides the
// result.
bool ReleaseTableArray(std::int64_t array, int& status) {
  for (std::int64_t i = 1; i <= vkrslt.nScratch; ++i) {
    std::int64_t& a = vkrslt.scratchArray[static_cast<std::size_t>(i)];
    if (a != -array) continue;
    a = array;
    vkrslt.scratchGroup[static_cast<std::size_t>(i)] = 0;
    return true;
  }
  // A number outside the registry's slots is refused as such (0), never
  // passed on as -1, which would release every slot in use.
  const int slot = array > 0 && array <= kRegistrySlots ? static_cast<int>(array) : 0;
  RELARR(slot, status);
  return status >= 0;
}

namespace {

// Enter the listed record at address A into the new table of header n;
// false after an error (IERR set and its lines printed).
bool EnterRecord(std::string_view IDGR, std::int64_t n, int NR, int kind, bool dp, std::int64_t A, int& IERR) {
  const std::int64_t file = Header(n, Hw::IFTAB);
  // Enough leading words are read to reach the last reference value. With kind 5 and two
  // references that is six words, because the second reference stands in word[5].
  const int count = std::max(NR, kind) + 1;
  std::array<double, 8> word{};
  std::int64_t ip = A;
  if (dp) {
    MARD02(file, ip, count, std::span<double>(word).first(static_cast<std::size_t>(count)));
  } else {
    std::array<float, 8> f{};
    MARS02(file, ip, count, std::span<float>(f).first(static_cast<std::size_t>(count)));
    // Single-precision words are widened into the same array, so the decoding below serves both
    // precisions.
    std::copy(f.begin(), f.end(), word.begin());
  }
  if (Sticky()) {
    IERR = -kRsReadTable;
    PtclLine(IERR);
    Print("     Error reading from pointer table.");
    return false;
  }
  std::array<std::int64_t, 3> r{};
  for (int j = 0; j < NR; ++j) {
    const int w = (kind == 5 && j == 1) ? 5 : j + 1;
    // A word for which NearestWord gives no value counts as reference 0.
    r[static_cast<std::size_t>(j)] = NearestWord(word[static_cast<std::size_t>(w)]).value_or(0);
  }
  const auto at = SlotAddress(n, NR, r);
  if (!at) return true;  // a record that no longer fits its table is left out
  std::int64_t slot = 0;
  std::int64_t sp = *at;
  std::array<std::int64_t, 1> s{};
  MARI02(file, sp, 1, s);
  slot = s[0];
  if (Sticky()) {
    IERR = -kRsReadTable;
    PtclLine(IERR);
    Print("     Error reading from pointer table.");
    return false;
  }
  // Zero means a free slot, which is why PTCL73 clears the whole table before entering records.
  // Here only the slot is written. The link in front of A is not touched, so a chain already
  // hanging from A stays attached.
  if (slot == 0) {
    WriteWord(file, *at, A);
    if (NR == 2) Header(n, Hw::IPSEQ) = *at;
  } else if (slot > 0 && NR == 2 && kind == 5) {
    // Append A to the chain that starts in the slot.
    std::int64_t last = slot, link = 0;
    // The walk ends at the first link that is zero or negative. The guard stops it on a chain that
    // runs in a circle, which would otherwise never end.
    for (int guard = 0;; ++guard) {
      if (!ReadLink(file, last, dp, link) || guard > 10000000) {
        IERR = -kRsNoFreeSlot;
        PtclLine(IERR);
        Print(Line("     Error in chaining of records. IDGR:").text(IDGR).i(A, 12).i(slot, 12).i(last, 12)
                  .i(kind, 4).i(NR, 4).i(r[0], 8).i(r[1], 8).i(r[2], 8));
        return false;
      }
      if (link <= 0) break;
      last = link;
    }
    // The old last record is pointed at A, then A's own link is cleared to mark the new end.
    // Without the second write, whatever stood in front of A would be followed as a link.
    WriteLink(file, last, dp, A);
    WriteLink(file, A, dp, 0);
    // IPSEQ receives the address of the word that now holds the pointer to A, here the link word
    // of last. It uses the same offset as WriteLink, just as the free-slot case stores the slot's
    // own address.
    Header(n, Hw::IPSEQ) = last - (dp ? 1 : (MDIP02(file) >= 2 ? 2 : 1));
  } else if (slot > 0) {
    // The slot keeps the record that came first and A is not entered. The result is still true, so
    // completion goes on with the next address and the caller sees the condition in IERR.
    IERR = kRsEstablished;
    if (vkrslt.traceLevel >= 1) {
      Print(Line("     Record is already established. IDGR:").text(IDGR).i(NR, 8).i(r[0], 8).i(r[1], 8));
      Line second;
      second.blanks(20);
      if (NR == 3) second.i(r[2], 8);
      Print(second.i(kHeaderWords * (n - 1) + 1, 16).i(Header(n, Hw::IATAB), 16).i(file, 16).i(*at, 16).i(slot, 16));
    }
  }
  // One test covers the slot write and both link writes above, since these helpers return no
  // status.
  if (Sticky()) {
    IERR = -kRsWriteTable;
    PtclLine(IERR);
    Print("     Error writing to pointer table.");
    return false;
  }
  return true;
}

}  // namespace

// Completion fixes the sizes, has PHED73 set up the header, fills the table in the current output
// file, and only then releases the array it was read from. IERR is written only when there is
// something to report, so callers start it at 0. A group that is unknown or not temporary is left
// alone.
void PTCL73(std::string_view IDGR, int& IERR) {
  std::int64_t nspi = 0;
  IDHS00("NSPI", nspi, 2);
  if (!OutputIsVelkor()) return;
  int IND = 0, NR = 0, kind = 0, status = 0;
  IDGR73(IDGR, IND, NR, kind, status);
  if (IND <= 0) return;
  // IND is the 1-based position of the header's first word among all header words. This turns it
  // back into a group number, the inverse of kHeaderWords * (n - 1) + 1.
  const std::int64_t n = (IND - 1) / kHeaderWords + 1;
  if (Header(n, Hw::NWALL) >= 0) return;
  // Array and start address are saved here because the header fields that hold them are
  // overwritten below, while the old contents are still to be read.
  const std::int64_t array = Header(n, Hw::IATAB);
  const std::int64_t oldStart = Header(n, Hw::IPTAB);
  const std::int64_t file = Slot(vkrslt.curOut).fileNo;
  // NRTAB is coded as 100 x precision + 10 x kind + number of references. A value of 252 means
  // double precision, kind 5 and two references.
  const bool dp = Header(n, Hw::NRTAB) / 100 == 2;
  Header(n, Hw::IFTAB) = file;
  Header(n, Hw::IPHEAD) = 0;
  Header(n, Hw::IPTAB) = 0;
  if (NR <= 1) {
    // The final size is the highest reference used so far. It must be set before PHED73 is called,
    // and IPTAB is read from the header only after that call.
    Header(n, Hw::NWALL) = Header(n, Hw::NWTAB);
    int st = 0;
    PHED73(IDGR, IND, NR, st);
    if (st != 0) IERR = st;
    if (st < 0) return;
    // Slots run from 0 to NWTAB, hence the extra word: a highest reference of 5 moves 6 words.
    MoveWords(array, 0, oldStart, 0, file, Header(n, Hw::IPTAB), Header(n, Hw::NWTAB) + 1);
  } else if (NR <= 3) {
    Header(n, Hw::NWALL) = Header(n, Hw::NWTAB);
    Header(n, Hw::NWALL2) = Header(n, Hw::NWTAB2);
    if (NR == 3) Header(n, Hw::NWALL3) = Header(n, Hw::NWTAB3);
    const std::int64_t entries = Header(n, Hw::IDSEQ);
    int st = 0;
    PHED73(IDGR, IND, NR, st);
    if (st != 0) IERR = st;
    if (st < 0) return;
    std::int64_t product = Header(n, Hw::NWALL) * Header(n, Hw::NWALL2);
    if (NR == 3) product *= Header(n, Hw::NWALL3);
    std::int64_t ip = Header(n, Hw::IPTAB);
    // The table has one word ahead of its first row, so sizes 10 x 20 take 201 words. All must be
    // zero before the records go in, because EnterRecord takes any other value for a pointer.
    MDCI02(file, ip, product + 1, 0);
    if (Sticky()) {
      IERR = -kRsAllocateTable;
      PtclLine(IERR);
      Print(Line("     Error in allocation of pointer table.").i(IND, 8).i(array, 8).i(Header(n, Hw::IPTAB), 8)
                .i(Header(n, Hw::NWTAB), 8));
      return;
    }
    // The list of addresses starts one word after the start address, matching the extra leading
    // word of a table.
    std::int64_t from = oldStart + 1;
    for (std::int64_t left = entries; left > 0;) {
      const std::int64_t k = std::min<std::int64_t>(left, kWorkWords);
      std::array<std::int64_t, kWorkWords> list{};
      NCDR01(array, from, k, std::span<std::int64_t>(list).first(static_cast<std::size_t>(k)));
      if (Sticky()) {
        IERR = -kRsReadTable;
        PtclLine(IERR);
        Print("     Error reading from pointer table.");
        return;
      }
      for (std::int64_t i = 0; i < k; ++i) {
        const std::int64_t A = list[static_cast<std::size_t>(i)];
        // Zero entries come from empty slots of a table that was turned temporary. They are no
        // record addresses and must not be read.
        if (A != 0 && !EnterRecord(IDGR, n, NR, kind, dp, A, IERR)) return;
      }
      left -= k;
    }
  }
  if (Sticky()) {
    IERR = -kRsWriteTable;
    PtclLine(IERR);
    Print("     Error writing to pointer table.");
    return;
  }
  Header(n, Hw::IDSEQ) = 0;
  // The release's own status replaces IERR only when it is an error, so
  // that a record left out (7307) is still reported.
  int released = 0;
  // This has to follow the last read from the array and the error test, since until then the array
  // holds the only copy of the table or list.
  if (!ReleaseTableArray(array, released)) {
    IERR = -kRsScratchNotLocated;
    Print(Line(" *** ERROR PTCL73, FLAG=").i(IERR, 6).text(" Scratch array not available."));
    return;
  }
  if (released == 1 && IERR == 0) IERR = 1;
  Header(n, Hw::IATAB) = 0;
  // The word at IPKEY is given the header's address now that there is one in the file. PTAB73
  // stores 0 there while the table is temporary. The PTAB group itself is excluded.
  if (!IsPtab(IDGR) && Header(n, Hw::IPKEY) > 0) WriteWord(file, Header(n, Hw::IPKEY), Header(n, Hw::IPHEAD));
  if (vkrslt.traceLevel >= 2)
    Print(Line("     Pointer table completed. IDGR: ").text(IDGR).i(Header(n, Hw::NWTAB), 8));
}

}  // namespace velkor

namespace velkor {

namespace {

void PtabFlag(int status, std::string_view cause) {
  Print(Line(" *** ERROR PTAB73, FLAG=").i(status, 6).text(cause));
}
void PtabErrorFlag(int status) { Print(Line(" *** ERROR PTAB73, ERROR FLAG=").i(status, 6)); }

// Turn a negative status word after an allocation, a clearing, a copy or
// a give-back into PTAB73's status; false when there was one.
bool PtabSettled(int failure, std::int64_t ind, std::int64_t n, int& IERR) {
  if (!Sticky()) return true;
  const bool allocation = failure == -kRsAllocateTable;
  // Only the write-protected case resets vk.IERR and so lets work go on elsewhere. Other failures
  // leave it set and are printed with the given failure code.
  if (vk.IERR == (allocation ? kProtected : kProtectedWrite)) {
    vk.IERR = 0;
    IERR = -kRsWriteNotAllowed;
    Print("     Writing is not allowed on this file.");
    return false;
  }
  IERR = failure;
  if (allocation) {
    Print(Line(" *** ERROR PTAB73, FLAG=").i(IERR, 6).text(" DHS ERROR FLAG=").i(vk.IERR, 6));
    Print(Line("     Error in allocation of pointer table.").i(ind, 8).i(Header(n, Hw::IATAB), 8)
              .i(Header(n, Hw::IPTAB), 8).i(Header(n, Hw::NWTAB), 8));
  } else {
    PtabErrorFlag(IERR);
    Print(failure == -kRsWriteTable ? "     Error writing to pointer table." : "     Error releasing pointer table.");
  }
  return false;
}

// The two arrays are indexed alike by reference number: kHigh names the fields with the highest
// reference in use, kSize those with the allocated size.
constexpr std::array<Hw, 3> kHigh{Hw::NWTAB, Hw::NWTAB2, Hw::NWTAB3};
constexpr std::array<Hw, 3> kSize{Hw::NWALL, Hw::NWALL2, Hw::NWALL3};

// A registry array for a temporary table of IDGR; 0 when none can be had,
// after completing the next temporary table registered to free one.
int TemporaryArray(std::string_view IDGR) {
  strlib::FText<50> text("POINTER TABLE");
  std::array<char, 50> t{};
  std::copy(text.view().begin(), text.view().end(), t.begin());
  const std::string_view name = strlib::Trimmed(IDGR).substr(0, 8);
  std::copy(name.begin(), name.end(), t.begin() + 14);
  const std::string_view description(t.data(), t.size());
  // Each failed registration completes one other temporary table, which gives its array back, and
  // then tries again. FNDARR puts the full description into found, from which the group's name is
  // taken at offset 14. Warnings from PTCL73 do not stop the search, errors do. A call can
  // therefore turn another group's table definite.
  for (int attempt = 0; attempt < kRegistrySlots; ++attempt) {
    int slot = 0, status = 0;
    REGARR("PTAB73", description, slot, status);
    if (status >= 0 && slot > 0) return slot;
    std::array<char, 50> found{};
    strlib::AssignPadded(found, "POINTER TABLE");
    int at = 0, st = 0;
    FNDARR("PTAB73", found, at, st);
    if (st != 0) return 0;
    int ierr = 0;
    PTCL73(std::string_view(found.data() + 14, 8), ierr);
    if (ierr < 0) return 0;
  }
  return 0;
}

}  // namespace

// Creates a table or replaces an existing one by a table of another size. NTAB is coded like
// NRTAB, but for an existing table kind, references and precision come from its header. Any size
// of zero or less asks for a temporary table. The old header is kept aside, the new place is made,
// the entries are copied, and the old place is released last.
void PTAB73(std::string_view IDGR, std::span<const int> ITAB, int NTAB, int& IERR) {
  if (seq::IsSequential(vkrslt.curOut)) return SeqDefine(IDGR, ITAB, NTAB, IERR);
  if (!OutputIsVelkor()) return;
  // Missing sizes read as 0 and so make the table temporary. Widening to 64 bits lets the product
  // of two sizes be compared with the limit without 32-bit overflow.
  auto itab = [&](int j) -> std::int64_t { return j < static_cast<int>(ITAB.size()) ? ITAB[static_cast<std::size_t>(j)] : 0; };
  int IND = 0, NR = 0, kind = 0, st = 0;
  IDGR73(IDGR, IND, NR, kind, st);
  std::int64_t n = 0;
  std::int64_t p = 1;
  auto tooLarge = [&](int nref) {
    if (nref < 2 || itab(0) * itab(1) * (nref == 3 ? itab(2) : 1) <= kMaxProduct) return false;
    IERR = -kRsBadText;
    PtabErrorFlag(IERR);
    Line l("     Maximum reference value exceeded. IDGR: ");
    l.text(IDGR).text(" NTAB:").i(NTAB, 4).text(" ITAB:");
    for (int j = 0; j < nref; ++j) l.i(itab(j), 6);
    Print(l);
    return true;
  };
  bool existed = false;
  auto createFailure = [&] {
    IERR = -kRsCreateTable;
    Line l(" *** ERROR PTAB73, FLAG=");
    l.i(IERR, 6).text(" Failure to create pointer table. IDGR: ").text(IDGR).i(NTAB, 8);
    for (int j = 0; j < std::max(NR, 1); ++j) l.i(itab(j), 8);
    Print(l);
  };
  if (st == 0 && IND > 0) {
    existed = true;
    n = (IND - 1) / kHeaderWords + 1;
    // This status stays in IERR even when the table is then resized, unless a later step replaces
    // it.
    IERR = kRsTableExists;
    if (vkrslt.traceLevel >= 1) Print(Line(" Pointer table already exists. IDGR: ").text(IDGR));
    p = kind == 4 ? 1 : std::max<std::int64_t>(1, Header(n, Hw::NRTAB) / 100);
    if (NR > 3) return createFailure();
    // A temporary table is completed first, so that the steps below start from real sizes and a
    // table in the file.
    if (Header(n, Hw::NWALL) < 0) {
      int cs = 0;
      PTCL73(IDGR, cs);
      if (cs < 0) {
        IERR = cs;
        return;
      }
    }
    const int m = std::max(NR, 1);
    bool same = true;
    for (int j = 0; j < m; ++j) {
      const std::size_t k = static_cast<std::size_t>(j);
      // The limit is the highest reference in use, not the allocated size. With 100 allocated and
      // 40 in use, a request for 50 builds a smaller table, while 30 is ignored with the old table
      // unchanged. Sizes of zero or less are no reduction.
      if (itab(j) > 0 && itab(j) < Header(n, kHigh[k])) {
        if (vkrslt.traceLevel >= 0) {
          Print(Line("     WARNING PTAB73, IDGR: ").text(IDGR));
          Print("     Attempt to reduce pointer table size is ignored.");
        }
        IERR = kRsReduceIgnored;
        return;
      }
      if (itab(j) != Header(n, kSize[k])) same = false;
    }
    if (same) {
      if (vkrslt.traceLevel >= 1)
        Print(Line("     Pointer table already has requested size.").text(" IDGR: ").text(IDGR));
      return;
    }
  } else if ((st == kRsNoTable || st == kRsUnknownGroup) && IND >= 0) {
    // For an unknown group everything comes from NTAB: 41 gives precision 1, kind 4 and one
    // reference. A known group without a table takes only the precision from it.
    p = std::max(1, NTAB / 100);
    if (st == kRsUnknownGroup) {
      kind = (NTAB % 100) / 10;
      NR = NTAB % 10;
    }
    if (NR > 3) return createFailure();
    // Sizes that cannot be had are refused before the group is registered,
    // so that no header without a table is left behind under its name.
    if (tooLarge(NR)) return;
    if (vkrslt.nGroups >= kMaxGroups) {
      IERR = -kRsTooManyHeaders;
      Print(Line(" *** ERROR PTAB73, ERROR FLAG=").i(IERR, 6).text(" NGROUP:").i(kMaxGroups + 1, 4));
      Print(Line("     Too many pointer tables. IDGR: ").text(IDGR));
      return;
    }
    n = ++vkrslt.nGroups;
    IERR = 0;
    vkrslt.groupName[static_cast<std::size_t>(n)].assign(IDGR);
    for (int w = 1; w <= kHeaderWords; ++w) Header(n, static_cast<Hw>(w)) = 0;
    IND = static_cast<int>(kHeaderWords * (n - 1) + 1);
    if (vkrslt.traceLevel >= 3) {
      Print(Line("     Pointer table to be created. IDGR: ").text(IDGR).text(" IND:").i(IND, 8));
      Line l("     NTAB:");
      l.i(NTAB, 8).text(" NREF:").i(NR, 8).text(" IREC:").i(kind, 8).text(" ITAB:");
      for (int j = 0; j < std::max(NR, 1); ++j) l.i(itab(j), 8);
      Print(l);
    }
  } else {
    return createFailure();
  }

  // The new table.
  const int m = std::max(NR, 1);
  std::int64_t product = 1;
  for (int j = 0; j < m; ++j) product *= std::max<std::int64_t>(itab(j), 1);
  // For an existing table this is the first check of the product, and it must come before its
  // header is cleared.
  if (tooLarge(NR)) return;
  std::array<std::int64_t, kHeaderWords + 1> old{};
  for (int w = 1; w <= kHeaderWords; ++w) old[static_cast<std::size_t>(w)] = Header(n, static_cast<Hw>(w));
  auto O = [&](Hw w) { return old[static_cast<std::size_t>(w)]; };
  bool temporary = false;
  for (int j = 0; j < m; ++j) temporary = temporary || itab(j) <= 0;
  const std::int64_t file = Slot(vkrslt.curOut).fileNo;
  // The key address and ISUPEL belong to the group rather than to this particular table, so they
  // survive the reset; IPKEY is needed again at the end.
  for (int w = 1; w <= kHeaderWords; ++w)
    if (w != static_cast<int>(Hw::IPKEY) && w != static_cast<int>(Hw::ISUPEL)) Header(n, static_cast<Hw>(w)) = 0;
  Header(n, Hw::IFTAB) = file;
  Header(n, Hw::NRTAB) = 100 * p + 10 * kind + NR;
  Header(n, Hw::ISCAN) = vkrslt.scanSetting;
  if (!temporary) {
    for (int j = 0; j < m; ++j) Header(n, kSize[static_cast<std::size_t>(j)]) = itab(j);
    Header(n, Hw::IDSEQ) = NR == 2 ? 1 : 0;
    int ps = 0;
    PHED73(IDGR, IND, NR, ps);
    if (ps != 0) IERR = ps;
    if (ps >= 0 || !Sticky()) {
      std::int64_t ip = Header(n, Hw::IPTAB);
      MDCI02(file, ip, product + 1, 0);
      if (!PtabSettled(-kRsAllocateTable, IND, n, IERR)) return;
    }
    if (NR == 2 && kind == 0 && p == 1) {
      std::int64_t ptr = Header(n, Hw::IPTAB);
      const std::array<int, 2> sizes{static_cast<int>(itab(0)), static_cast<int>(itab(1))};
      int cs = 0;
      CHNK73(IDGR, sizes, NR, file, ptr, 0, cs);
      if (cs < 0) IERR = cs;
    }
  } else {
    const int slot = TemporaryArray(IDGR);
    if (slot <= 0) {
      IERR = -kRsScratchNotLocated;
      PtabFlag(IERR, " Scratch array not available.");
      return;
    }
    Header(n, Hw::IATAB) = slot;
    // The mark for a temporary table is set only once an array is held, because PTCL73 acts on any
    // header with a negative NWALL.
    Header(n, Hw::NWALL) = -1;
    Header(n, Hw::IPTAB) = IACD03(slot, 0);
    // With none or one reference the array is the table itself, so its slot for reference 0 must
    // exist and be zero from the start.
    if (NR <= 1) {
      std::int64_t ip = IACD03(slot, 1);
      const std::array<std::int64_t, 1> zero{0};
      NCDW01(slot, ip, 1, zero);
    }
    if (!PtabSettled(-kRsAllocateTable, IND, n, IERR)) return;
  }

  // Carry the old entries over and give the old place back.
  if (existed && O(Hw::IPTAB) > 0) {
    const std::int64_t newArray = Header(n, Hw::IATAB);
    std::int64_t oldProduct = std::max<std::int64_t>(O(Hw::NWALL), 0);
    if (NR >= 2) oldProduct *= O(Hw::NWALL2);
    if (NR == 3) oldProduct *= O(Hw::NWALL3);
    if (NR <= 1) {
      // The new array already holds slot 0, so it is extended by NWTAB words to take the NWTAB + 1
      // that follow.
      if (newArray > 0 && O(Hw::NWTAB) > 0) IACD03(newArray, O(Hw::NWTAB));
      MoveWords(O(Hw::IATAB), O(Hw::IFTAB), O(Hw::IPTAB), newArray, file, Header(n, Hw::IPTAB), O(Hw::NWTAB) + 1);
      Header(n, Hw::NWTAB) = O(Hw::NWTAB);
      Header(n, Hw::IDSEQ) = O(Hw::IDSEQ);
    } else if (!temporary) {
      // Row lengths differ between the old and new table, so the used part is moved row by row.
      // Going from 10 x 20 to 10 x 30, row 3 moves from IPTAB + 41 to IPTAB + 61. With three
      // references each run covers the third one for a fixed pair of the first two. Slots outside
      // the used part keep the zeros from the clearing.
      const std::int64_t rows2 = NR == 3 ? O(Hw::NWTAB2) : 1;
      const std::int64_t runLen = NR == 3 ? O(Hw::NWTAB3) : O(Hw::NWTAB2);
      for (std::int64_t r1 = 1; r1 <= O(Hw::NWTAB) && !Sticky(); ++r1)
        for (std::int64_t r2 = 1; r2 <= rows2 && !Sticky(); ++r2) {
          const std::int64_t from = NR == 2 ? O(Hw::IPTAB) + (r1 - 1) * O(Hw::NWALL2) + 1
                                            : O(Hw::IPTAB) + ((r1 - 1) * O(Hw::NWALL2) + (r2 - 1)) * O(Hw::NWALL3) + 1;
          const std::int64_t to = NR == 2 ? Header(n, Hw::IPTAB) + (r1 - 1) * Header(n, Hw::NWALL2) + 1
                                          : Header(n, Hw::IPTAB) + ((r1 - 1) * Header(n, Hw::NWALL2) + (r2 - 1)) *
                                                                       Header(n, Hw::NWALL3) + 1;
          MoveWords(0, O(Hw::IFTAB), from, 0, file, to, runLen);
        }
      for (int j = 0; j < NR; ++j) Header(n, kHigh[static_cast<std::size_t>(j)]) = O(kHigh[static_cast<std::size_t>(j)]);
      Header(n, Hw::IDSEQ) = O(Hw::IDSEQ);
      Header(n, Hw::IDSEQ2) = O(Hw::IDSEQ2);
      Header(n, Hw::IDSEQ3) = O(Hw::IDSEQ3);
    } else {
      // A definite table turned temporary: its slots become the list of
      // addresses (the empty ones are skipped on completion).
      IACD03(newArray, oldProduct);
      MoveWords(0, O(Hw::IFTAB), O(Hw::IPTAB), newArray, file, Header(n, Hw::IPTAB), oldProduct + 1);
      for (int j = 0; j < NR; ++j) Header(n, kHigh[static_cast<std::size_t>(j)]) = O(kHigh[static_cast<std::size_t>(j)]);
      // The count covers empty slots too, so that completion reads the list to its end.
      Header(n, Hw::IDSEQ) = oldProduct;
    }
    // The old scan setting replaces the current one that was put in with the new header.
    Header(n, Hw::ISCAN) = O(Hw::ISCAN);
    // The copy must have succeeded before the old area is given back, as that area is still the
    // only complete table until then.
    if (!PtabSettled(-kRsWriteTable, IND, n, IERR)) return;
    if (O(Hw::NWALL) > 0) {
      // Header record and table form one area and are released together. With IPHEAD 1000, IPTAB
      // 1010 and sizes 10 x 20 the count is 1010 + 200 + 1 - 1000 = 211 words.
      const std::int64_t count = O(Hw::IPTAB) + oldProduct + 1 - O(Hw::IPHEAD);
      if (O(Hw::IATAB) > 0) RECD03(O(Hw::IATAB), O(Hw::IPHEAD), count);
      else REMI03(O(Hw::IFTAB), O(Hw::IPHEAD), count);
      if (!PtabSettled(-kRsReleaseTable, IND, n, IERR)) return;
    }
  }

  if (vkrslt.traceLevel >= 2) {
    Print(Line("     Pointer table created. IDGR: ").text(IDGR).text(" IND:").i(IND, 8));
    Line l("     NREF:");
    l.i(NR, 8).text("ITAB:");
    for (int j = 0; j < m; ++j) l.i(itab(j), 8);
    Print(l);
  }
  // A temporary table has no header in the file yet, so its key gets 0 until PTCL73 stores the
  // address.
  if (!IsPtab(IDGR) && Header(n, Hw::IPKEY) > 0)
    WriteWord(file, Header(n, Hw::IPKEY), Header(n, Hw::IATAB) == 0 ? Header(n, Hw::IPHEAD) : 0);
}

}  // namespace velkor
