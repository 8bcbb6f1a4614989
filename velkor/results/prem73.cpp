// Writing further words of a record of the current output file from a
// chosen word on (PREM73 with double-precision words, PREM73_R with
// single-precision words).  On a VELKOR file the record is found through
// its pointer-table slot; a record shorter than the length asked for is
// moved to a larger area first (not for chained records of kind 5).
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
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
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// Overwrites words of an existing record from word IPREC on, for callers holding 4-byte or 8-byte
// values. Both entry points share one template, which hands sequential files on at once and
// otherwise goes from group header to slot, from slot to record address and from there to the
// length word. When the record has to grow, the slot is redirected, the old words are copied
// across and the old area is released before the new words are written.
void PremError(int status, std::string_view message, int& IERR) {
  IERR = status;
  if (!message.empty()) Print(Line("     ").text(message));
  Print(Line(" *** ERROR RETURN FROM PREM73, ERROR FLAG =").i(IERR, 6));
}

Line RefLine(std::string_view lead, std::string_view IDGR, std::span<const int> IREF, int NIREF) {
  Line l("     ");
  l.text(lead).text(" IDGR:").text(strlib::FText<8>(IDGR).view()).text(" NIREF:").i(NIREF, 4).text(" IREF:");
  for (int j = 0; j < NIREF && j < static_cast<int>(IREF.size()); ++j) l.i(IREF[static_cast<std::size_t>(j)], 8);
  return l;
}

// Words of the record at `from` of `file` copied to `to`, `count` of them,
// in runs of the work area's size.
void CopyWords(std::int64_t file, bool dp, std::int64_t from, std::int64_t to, std::int64_t count, int& IERR) {
  // Records can be longer than the work area, so they go over in pieces. The loop itself lowers
  // only count and relies on the transfer calls to move from and to on to the next piece.
  std::array<double, kWorkWords> d{};
  std::array<float, kWorkWords> f{};
  while (count > 0) {
    const std::int64_t k = std::min<std::int64_t>(count, kWorkWords);
    const std::size_t m = static_cast<std::size_t>(k);
    if (dp) MARD02(file, from, k, std::span<double>(d).first(m));
    else MARS02(file, from, k, std::span<float>(f).first(m));
    if (Sticky()) return PremError(-kRsReadFile, "Error reading from results file.", IERR);
    if (dp) MAWT02(file, to, k, std::span<const double>(d).first(m));
    else MAWS02(file, to, k, std::span<const float>(f).first(m));
    if (Sticky()) return PremError(-kRsWriteFile, "Error writing to addressable results file.", IERR);
    count -= k;
  }
}

template <typename T>
void Prem(std::string_view IDGR, int NWG, std::span<const int> IREF, int NIREF, int IPREC, std::span<const T> RDATA,
          int& NREC, int& IERR) {
  if (seq::IsSequential(vkrslt.curOut)) return SeqWriteMore(IDGR, NWG, RDATA, NREC, IERR);
  if (!SlotIs(vkrslt.curOut, "VELKOR")) {
    Print(Line("     Impossible file type for operation.")
              .text(vkrslt.curOut != 0 ? Slot(vkrslt.curOut).fileKind.view() : std::string_view()));
    return PremError(-kRsImpossibleType, "", IERR);
  }
  int IND = 0, NR = 0, kind = 0;
  IDGR73(IDGR, IND, NR, kind, IERR);
  if (IND <= 0) {
    IERR = kRsNoTable;
    Print(Line("     Pointer table does not exist, IDGR:").text(strlib::FText<8>(IDGR).view()));
    return;
  }
  // IND is the 1-based place of the group's first header word: IND 1 gives header 1, IND
  // kHeaderWords + 1 gives header 2.
  const std::int64_t n = (IND - 1) / kHeaderWords + 1;
  auto ref = [&](int j) -> std::int64_t { return j < static_cast<int>(IREF.size()) ? IREF[static_cast<std::size_t>(j)] : 0; };
  const std::int64_t nwall = Header(n, Hw::NWALL), nwtab = Header(n, Hw::NWTAB), base = Header(n, Hw::IPTAB);
  std::int64_t at = 0;
  bool ok = false;
  if (nwall > 0) {
    // With NIREF 0 a first reference of 0, or none at all, keeps to the record IDSEQ points at,
    // while 1 to NWTAB picks that record and makes it the current one.
    if (NIREF == 0 && nwtab != 0 && ref(0) >= 0 && ref(0) <= nwtab) {
      ok = true;
      if (ref(0) == 0) {
        at = base + Header(n, Hw::IDSEQ);
      } else {
        at = base + ref(0);
        Header(n, Hw::IDSEQ) = ref(0);
      }
    } else if (NIREF == 1 && nwtab != 0 && ref(0) >= 1 && ref(0) <= nwtab) {
      ok = true;
      at = base + ref(0);
      Header(n, Hw::IDSEQ) = ref(0);
    } else if (NIREF == 2 || NIREF == 3) {
      const std::array<std::int64_t, 3> r{ref(0), ref(1), NIREF == 3 ? ref(2) : 0};
      const bool inside = r[0] >= 1 && r[0] <= nwall && r[1] >= 1 && r[1] <= Header(n, Hw::NWALL2) &&
                          (NIREF == 2 || (r[2] >= 1 && r[2] <= Header(n, Hw::NWALL3)));
      const auto a = inside ? SlotAddress(n, NIREF, r) : std::nullopt;
      if (a) {
        ok = true;
        at = *a;
        Header(n, Hw::IDSEQ) = r[0];
        Header(n, Hw::IDSEQ2) = r[1];
        if (NIREF == 3) Header(n, Hw::IDSEQ3) = r[2];
      }
    }
  } else if (nwall == -1) {
    if (NIREF == 1 && nwtab != 0 && ref(0) >= 1 && ref(0) <= nwtab) {
      ok = true;
      at = base + ref(0);
      Header(n, Hw::IDSEQ) = ref(0);
    } else if (NIREF == 0) {
      ok = true;
      at = base + Header(n, Hw::IDSEQ);
    } else if (NIREF == 2 || NIREF == 3) {
      // In a temporary table the slots of two or three references stand in the order of writing,
      // so a reference gives no position. The slot PRES73 last noted in IPSEQ is used, and the
      // references passed are not compared.
      ok = Header(n, Hw::IPSEQ) > 0;
      at = Header(n, Hw::IPSEQ);
    }
  }
  if (!ok) {
    IERR = kRsOutsideTable;
    if (vkrslt.traceLevel >= 1) Print(RefLine("Reference outside pointer table.", IDGR, IREF, NIREF));
    return;
  }
  std::int64_t address = 0;
  if (!ReadSlot(n, at, address)) return PremError(-kRsReadTable, "Error reading from pointer table.", IERR);
  if (address <= 0) {
    IERR = kRsNoRecord;
    if (vkrslt.traceLevel >= 1) Print(RefLine("Record does not exist.", IDGR, IREF, NIREF));
    return;
  }
  const std::int64_t file = Header(n, Hw::IFTAB);
  const bool dp = Header(n, Hw::NRTAB) / 100 >= 2;
  // The length is stored as a real and is rounded to a whole number; a word that yields none
  // counts as length 0.
  const double lw = LengthWord(file, address, dp);
  if (Sticky()) return PremError(-kRsReadFile, "Error reading from results file.", IERR);
  std::int64_t LREC = NearestWord(lw).value_or(0);

  if (LREC < NWG) {
    // Move the record to an area of NWG words.
    if (kind == 5) {
      IERR = -kRsNotExtendable;
      Print(Line("     Data group type 5. IDGR:").text(strlib::FText<8>(IDGR).view())
                .text(" cannot be extended by PREM73"));
      Print(Line().blanks(24).text("NWR: ").i(LREC, 8).text(" NWG: ").i(NWG, 8));
      return PremError(IERR, "", IERR);
    }
    std::int64_t f = file;
    const std::int64_t moved = dp ? IAMD03(f, NWG) : IAMS03(f, NWG);
    if (Sticky()) return PremError(-kRsAllocateRecord, "Error in allocation of result file record.", IERR);
    {
      const std::array<std::int64_t, 1> w{moved};
      std::int64_t ip = at;
      // IATAB above 0 means the table is held in a scratch array; otherwise its slots are in the
      // file.
      if (Header(n, Hw::IATAB) > 0) NCDW01(Header(n, Hw::IATAB), ip, 1, w);
      else MAWI02(file, ip, 1, w);
      if (Sticky()) return PremError(-kRsWriteTable, "Error writing to pointer table.", IERR);
    }
    std::int64_t ip = moved;
    // The new length goes into word 1 and the copy starts at word 2, so the old length is not
    // carried over. When 10 words grow to 25, words 2 to 10 are copied.
    if (dp) MAWT02(file, ip, 1, std::array<double, 1>{static_cast<double>(NWG)});
    else MAWS02(file, ip, 1, std::array<float, 1>{static_cast<float>(NWG)});
    if (Sticky()) return PremError(-kRsWriteFile, "Error writing to addressable results file.", IERR);
    int st = 0;
    CopyWords(file, dp, address + 1, moved + 1, LREC - 1, st);
    if (st < 0) {
      IERR = st;
      return;
    }
    // The old area is given back only now, because the copy still reads from it.
    if (dp) REMD03(file, address, LREC);
    else REMS03(file, address, LREC);
    address = moved;
    LREC = NWG;
  }
  if (IPREC > LREC) {
    IERR = kRsOutsideRecord;
    if (vkrslt.traceLevel >= 1) {
      Print(RefLine("Pointer is outside record size.", IDGR, IREF, NIREF));
      Print(Line().blanks(36).text(" IPREC:").i(IPREC, 8).text(" NREC:").i(NREC, 8).text(" NWR: ").i(LREC, 8));
    }
    return;
  }
  // IPREC counts from 1 with the length word as word 1, and lower values are taken as 1. With LREC
  // 25 and IPREC 11, 15 words remain; an NREC of 10 cuts them to 10 and sets the status, and
  // writing begins at address + 10.
  std::int64_t count = LREC - std::max(IPREC, 1) + 1;
  if (count > NREC) {
    count = NREC;
    IERR = kRsLongerThanBuffer;
  }
  // A negative NREC becomes 0 words, and a count beyond the span is cut to its size, as first()
  // below requires.
  count = std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(RDATA.size()));
  std::int64_t ip = address + std::max(IPREC, 1) - 1;
  const auto piece = RDATA.first(static_cast<std::size_t>(count));
  // The group's precision, not the caller's, decides the transfer routine; where the two differ
  // the values are converted in a temporary vector.
  if (dp) {
    if constexpr (std::is_same_v<T, double>) MAWT02(file, ip, count, piece);
    else MAWT02(file, ip, count, std::vector<double>(piece.begin(), piece.end()));
  } else {
    if constexpr (std::is_same_v<T, float>) MAWS02(file, ip, count, piece);
    else {
      std::vector<float> narrow(piece.size());
      std::transform(piece.begin(), piece.end(), narrow.begin(), [](double v) { return static_cast<float>(v); });
      MAWS02(file, ip, count, narrow);
    }
  }
  if (Sticky()) return PremError(-kRsWriteFile, "Error writing to addressable results file.", IERR);
}

}  // namespace

// NREC is the number of words offered; on a VELKOR file it is read but not changed.
void PREM73(std::string_view IDGR, int NWG, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<const double> RDATA, int& NREC, int& IERR) {
  Prem(IDGR, NWG, IREF, NIREF, IPREC, RDATA, NREC, IERR);
}

void PREM73_R(std::string_view IDGR, int NWG, std::span<const int> IREF, int NIREF, int IPREC,
              std::span<const float> RDATA, int& NREC, int& IERR) {
  Prem(IDGR, NWG, IREF, NIREF, IPREC, RDATA, NREC, IERR);
}

}  // namespace velkor
