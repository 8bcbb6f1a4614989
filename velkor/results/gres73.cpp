// Reading a record of a VELKOR results file by its reference values
// (GRES73), and the slot and link reads shared with the other readers.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"
#include "velkor/cdarray.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// Above this magnitude a real word is no integer of the file.
constexpr double kMaxWord = 9.2e18;
constexpr std::size_t kShownWords = 6;
constexpr std::size_t kWordsPerLine = 5;

Line RefLine(Line line, std::span<const std::int64_t> ref) {
  for (const std::int64_t r : ref) line.i(r, 8);
  return line;
}

// Values of a record asked of the memory ahead of its read: two cache
// lines, a record of forces at a point and more.
constexpr std::int64_t kAheadValues = 32;

// The readers of a results file mostly walk the first of two reference
// values (the result case) for one element or node.  After the pointer of
// record REF of table N is known, the record after it along that value
// is looked up in the pointer table and asked of the memory, and the
// pointer of the one after that too, so that their reads find them at
// hand.  Only out of the map of the file, as it stands (PeekInteger): a
// look ahead never reads through the system, tells nothing and leaves
// the reader's state as it was.
void ReadAhead(std::int64_t n, std::span<const std::int64_t> ref) {
  const std::int64_t file = Header(n, Hw::IFTAB);
  if (Header(n, Hw::IATAB) > 0 || file <= 0 || Header(n, Hw::NRTAB) / 100 >= 2) return;
  std::array<std::int64_t, 2> next{ref[0], ref[1]};
  for (std::int64_t step = 1; step <= 2; ++step) {
    next[0] = ref[0] + step;
    if (next[0] > Header(n, Hw::NWALL)) return;
    const std::optional<std::int64_t> slot = SlotAddress(n, 2, next);
    if (!slot) return;
    if (step == 2) return PrefetchValues(file, *slot, 1, true);
    std::int64_t address = 0;
    if (PeekInteger(file, *slot, address) && address > 0) PrefetchValues(file, address, kAheadValues, false);
  }
}

void Fail(int status, std::string_view why, int& IERR) {
  IERR = status;
  Print(why);
  ReaderErrorReturn("GRES73", status);
}

}  // namespace

std::optional<std::int64_t> NearestWord(double v) {
  if (!std::isfinite(v) || std::fabs(v) > kMaxWord) return std::nullopt;
  return static_cast<std::int64_t>(std::llround(v));
}

std::optional<std::int64_t> SlotAddress(std::int64_t n, int NR, std::span<const std::int64_t> ref) {
  const std::int64_t sizes[3] = {Header(n, Hw::NWALL), Header(n, Hw::NWALL2), Header(n, Hw::NWALL3)};
  std::int64_t offset = 0;
  if (NR <= 1) {
    offset = ref[0];
  } else {
    // ((r1 - 1) NWALL2 + r2 - 1) NWALL3 + r3, checked step by step.
    offset = ref[0] - 1;
    for (int k = 1; k < NR; ++k) {
      if (__builtin_mul_overflow(offset, sizes[k], &offset)) return std::nullopt;
      if (__builtin_add_overflow(offset, ref[static_cast<std::size_t>(k)] - (k + 1 < NR ? 1 : 0), &offset))
        return std::nullopt;
    }
  }
  std::int64_t address = 0;
  if (__builtin_add_overflow(Header(n, Hw::IPTAB), offset, &address)) return std::nullopt;
  return address;
}

bool ReadSlot(std::int64_t n, std::int64_t address, std::int64_t& value) {
  value = 0;
  std::array<std::int64_t, 1> w{};
  std::int64_t ip = address;
  if (Header(n, Hw::IATAB) > 0) NCDR01(Header(n, Hw::IATAB), ip, 1, w);
  else if (Header(n, Hw::IFTAB) > 0) MARI02(Header(n, Hw::IFTAB), ip, 1, w);
  else return true;
  if (Sticky()) return false;
  value = w[0];
  return true;
}

bool ReadLink(std::int64_t file, std::int64_t address, bool dp, std::int64_t& link) {
  link = 0;
  if (dp) {
    std::array<double, 1> d{};
    std::int64_t ip = address - 1;
    MARD02(file, ip, 1, d);
    if (Sticky()) return false;
    link = std::bit_cast<std::int64_t>(d[0]);
    return true;
  }
  const std::int64_t L = MDIP02(file) >= 2 ? 2 : 1;
  std::array<float, 2> f{};
  std::int64_t ip = address - L;
  MARS02(file, ip, L, std::span<float>(f).first(static_cast<std::size_t>(L)));
  if (Sticky()) return false;
  if (L == 2) {
    std::memcpy(&link, f.data(), sizeof link);
  } else {
    link = std::bit_cast<std::int32_t>(f[0]);
  }
  return true;
}

double LengthWord(std::int64_t file, std::int64_t address, bool dp) {
  std::int64_t ip = address;
  if (dp) {
    std::array<double, 1> w{};
    MARD02(file, ip, 1, w);
    return w[0];
  }
  std::array<float, 1> w{};
  MARS02(file, ip, 1, w);
  return w[0];
}

void ReaderErrorReturn(std::string_view routine, int status) {
  Print(Line(" *** ERROR RETURN FROM ").text(routine).text(", ERROR FLAG =").i(status, 6));
}

void Delivered(std::string_view IDGR, std::int64_t file, std::span<float> RDATA, int NWG, bool trace) {
  const std::size_t n = static_cast<std::size_t>(std::max(NWG, 0));
  // Only the texts of a file of the other byte order are turned round.
  if (ISWP00(0, file) > 0) {
    // The words travel as bit patterns.
    std::vector<std::int32_t> bits(n);
    std::memcpy(bits.data(), RDATA.data(), n * sizeof(std::int32_t));
    SWTX73(IDGR, file, bits, NWG);
    std::memcpy(RDATA.data(), bits.data(), n * sizeof(std::int32_t));
  }
  if (!trace) return;
  Line line;
  line.blanks(19).text(Line().text(IDGR).padded(8));
  for (std::size_t k = 0; k < 4; ++k) line.e(k < n ? RDATA[k] : 0.0f, 16, 8, 1);
  Print(line);
}

void GRES73(std::string_view IDGR, int& NWG, std::span<const int> IREF, int NIREF,
            std::span<float> RDATA, int LDATA, int& IERR) {
  IERR = 0;
  const std::int64_t in = vkrslt.curIn;
  if (!SlotIs(in, "VELKOR")) {
    IERR = -kRsImpossibleType;
    Print(Line("     Impossible file type for operation.").text(SlotKind(in)));
    ReaderErrorReturn("GRES73", IERR);
    return;
  }
  // The caller's reference values, as far as the caller gives them.
  std::array<std::int64_t, 3> ref{};
  for (std::size_t k = 0; k < ref.size() && k < IREF.size(); ++k) ref[k] = IREF[k];
  if (vkrslt.traceLevel >= 4) {
    const std::size_t shown = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(NIREF, 1)), 1, 3);
    Print(RefLine(Line("     GRES73, IDGR: ").text(IDGR), std::span(ref).first(shown)));
  }
  int IND = 0, NR = 0, IREC = 0, look = 0;
  LDGR73(IDGR, IND, NR, IREC, look);
  if (IND == 0) {
    IERR = kRsNoTable;
    if (vkrslt.traceLevel > 0) Print(Line("     Pointer table does not exist, IDGR:").text(IDGR));
    return;
  }
  const std::int64_t n = (IND - 1) / kHeaderWords + 1;
  if (NIREF != NR && NR > 0)
    Print(Line("     Wrong number of Reference values.").text(" IDGR:").text(IDGR).text(" NIREF:")
              .i(NIREF, 4).text(" NREF:").i(NR, 4));
  const std::size_t nr = static_cast<std::size_t>(std::max(NR, 1));
  const std::span<const std::int64_t> shownRefs = std::span<const std::int64_t>(ref).first(nr);

  // The reference values against the table.
  bool inside = ref[0] > 0;
  if (NR <= 1) {
    inside = inside && ref[0] <= Header(n, Hw::NWTAB);
  } else {
    const std::int64_t sizes[3] = {Header(n, Hw::NWALL), Header(n, Hw::NWALL2), Header(n, Hw::NWALL3)};
    inside = inside && sizes[0] > 0;
    for (int k = 0; k < NR; ++k) inside = inside && ref[static_cast<std::size_t>(k)] > 0 &&
                                          ref[static_cast<std::size_t>(k)] <= sizes[k];
  }
  const std::optional<std::int64_t> slot = inside ? SlotAddress(n, NR, ref) : std::nullopt;
  if (!slot) {
    IERR = kRsOutsideTable;
    if (vkrslt.traceLevel > 0)
      Print(RefLine(Line("     Reference outside pointer table.").text(" IDGR:").text(IDGR).text(" NREF:")
                        .i(NR, 4).text(" IREF:"),
                    shownRefs));
    return;
  }
  Header(n, Hw::IDSEQ) = ref[0];
  if (NR >= 2) Header(n, Hw::IDSEQ2) = ref[1];
  if (NR >= 3) Header(n, Hw::IDSEQ3) = ref[2];

  std::int64_t address = 0;
  if (!ReadSlot(n, *slot, address))
    return Fail(-kRsReadTable, "     Error reading from pointer table.", IERR);
  if (address <= 0) {
    IERR = kRsNoRecord;
    if (vkrslt.traceLevel > 0)
      Print(RefLine(Line("     Record does not exist.").text(" IDGR:").text(IDGR).text(" NREF:").i(NR, 4)
                        .text(" IREF:"),
                    shownRefs));
    return;
  }
  const std::int64_t file = Header(n, Hw::IFTAB);
  const bool dp = Header(n, Hw::NRTAB) / 100 >= 2;
  if (NR == 2) ReadAhead(n, ref);
  if (IREC == 5) {
    std::int64_t link = 0;
    if (!ReadLink(file, address, dp, link))
      return Fail(-kRsReadFile, "     Error reading from results file.", IERR);
    Header(n, Hw::IPSEQ) = link;
    vkrslt.chainLinks[static_cast<std::size_t>(n)] = 0;
    IERR = link > 0 ? kRsMoreRecords : kRsLastRecord;
  }

  // The record: word 1 gives its length; never more than the caller's
  // array takes.
  const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(LDATA, static_cast<std::int64_t>(RDATA.size())));
  std::int64_t nw = 0;
  std::int64_t ip = address;
  if (!dp) {
    std::array<float, 1> w1{};
    MARS02(file, ip, 1, w1);
    if (Sticky()) return Fail(-kRsReadFile, "     Error reading from results file.", IERR);
    if (room >= 1) RDATA[0] = w1[0];
    nw = NearestWord(w1[0]).value_or(0);
    if (nw > room) {
      IERR = kRsLongerThanBuffer;
      nw = room;
    }
    NWG = static_cast<int>(nw);
    if (nw > 0) {
      ip = address;
      MARS02(file, ip, nw, RDATA.first(static_cast<std::size_t>(nw)));
    }
  } else {
    std::array<double, 1> w1{};
    MARD02(file, ip, 1, w1);
    if (Sticky()) return Fail(-kRsReadFile, "     Error reading from results file.", IERR);
    nw = NearestWord(w1[0]).value_or(0);
    if (nw > 0 && nw > room) {
      IERR = kRsLongerThanBuffer;
      nw = room;
    }
    NWG = static_cast<int>(std::clamp<std::int64_t>(nw, INT32_MIN, INT32_MAX));
    if (room >= 1) RDATA[0] = static_cast<float>(w1[0]);
    if (nw > 0) {
      std::vector<double> words(static_cast<std::size_t>(nw));
      ip = address;
      MARD02(file, ip, nw, words);
      for (std::size_t k = 0; k < words.size(); ++k) RDATA[k] = static_cast<float>(words[k]);
    }
  }
  if (Sticky()) return Fail(-kRsReadFile, "     Error reading from results file.", IERR);

  // The record must be the one asked for.
  const auto word = [&](std::int64_t k) -> std::optional<std::int64_t> {
    if (k > nw) return std::nullopt;
    return NearestWord(RDATA[static_cast<std::size_t>(k - 1)]);
  };
  bool same = nw > 0;
  if (same && NR == 1) same = word(IREC == 3 ? 3 : 2) == ref[0];
  if (same && NR == 2) same = word(2) == ref[0] && word(IREC == 5 ? 6 : 3) == ref[1];
  if (same && NR == 3) same = word(2) == ref[0] && word(3) == ref[1] && word(4) == ref[2];
  if (!same) {
    IERR = -kRsDestroyed;
    Print(Line("     Record is empty or destroyed.").text(" IDGR:").text(IDGR));
    Print(Line("     POINTER:").i(address, 12).text(" NWG:").i(NWG, 8));
    Print(RefLine(Line("     NREF:").i(NR, 4).text(" IREF:"), shownRefs));
    const std::size_t shown = nw > 0 ? std::min<std::size_t>(static_cast<std::size_t>(nw), kShownWords) : 0;
    for (std::size_t k = 0; k < shown; k += kWordsPerLine) {
      Line line("     RECORD:");
      for (std::size_t j = k; j < std::min(shown, k + kWordsPerLine); ++j) line.e(RDATA[j], 12, 4, 1);
      Print(line);
    }
    ReaderErrorReturn("GRES73", IERR);
    return;
  }

  Delivered(IDGR, file, RDATA, NWG, vkrslt.traceLevel >= 3);
}

}  // namespace velkor
