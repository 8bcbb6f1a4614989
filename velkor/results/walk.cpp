// Counting the records of a data group (GNRC73), the next record of a
// data group of a VELKOR file (GREC73) and the start of that walk (SPOS73).
//
// The walk of a group lives in its header: IDSEQ, IDSEQ2, IDSEQ3 the
// position (0: not started), IPSEQ the rest of a kind-5 chain, ISCAN the
// order in which a table of two or three reference values is visited.  A
// chain is followed link by link, each link an address in the file; a
// damaged file whose links run in a circle is stopped after as many links
// as the file has words.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"
#include "velkor/cdarray.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/pool.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/seqfile.h"
#include "velkor/results/sequential.h"
#include "velkor/results/vkrslt.h"
#include "velkor/results/wide.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

constexpr std::size_t kChunk = kWorkWords;

bool InputIsVelkor() {
  return SlotIs(vkrslt.curIn, "VELKOR");
}

std::int64_t HeaderOf(int IND) { return (IND - 1) / kHeaderWords + 1; }

// The most links a chain of `file` can hold: one per word of the file.
std::int64_t LinkLimit(std::int64_t file) {
  if (file < 1 || file > kMaxFileNumbers) return 0;
  return std::max<std::int64_t>(1, 2 * pool::Mrc(kBlockLen * file) + 1);
}

// Read `count` consecutive slots of header n from `first`; false on a
// failed read.
bool ReadSlots(std::int64_t n, std::int64_t first, std::int64_t count, std::span<std::int64_t> into) {
  std::int64_t ip = first;
  const auto to = into.first(static_cast<std::size_t>(count));
  std::fill(to.begin(), to.end(), 0);
  if (Header(n, Hw::IATAB) > 0) NCDR01(Header(n, Hw::IATAB), ip, count, to);
  else if (Header(n, Hw::IFTAB) > 0) MARI02(Header(n, Hw::IFTAB), ip, count, to);
  return !Sticky();
}

int CountFailure(int status, std::string_view cause, int& IERR) {
  IERR = status;
  Print(Line(" *** ERROR GNRC73, FLAG=").i(status, 6).text(cause));
  return status;
}

// Records of the row of `count` slots from `first`, chains followed when
// `chains`.  False after a failure (IERR set).
bool CountRun(std::int64_t n, std::int64_t first, std::int64_t count, bool chains, std::int64_t& NREC,
              int& IERR) {
  std::array<std::int64_t, kChunk> slots{};
  const std::int64_t file = Header(n, Hw::IFTAB);
  const bool dp = Header(n, Hw::NRTAB) / 100 >= 2;
  for (std::int64_t done = 0; done < count; done += static_cast<std::int64_t>(kChunk)) {
    const std::int64_t take = std::min<std::int64_t>(static_cast<std::int64_t>(kChunk), count - done);
    if (!ReadSlots(n, first + done, take, slots)) {
      CountFailure(-kRsReadTable, "     Error reading pointer table.", IERR);
      return false;
    }
    for (std::int64_t k = 0; k < take; ++k) {
      std::int64_t w = slots[static_cast<std::size_t>(k)];
      if (w <= 0) continue;
      ++NREC;
      if (!chains) continue;
      const std::int64_t limit = LinkLimit(file);
      for (std::int64_t links = 0;; ++links) {
        std::int64_t link = 0;
        if (links >= limit || !ReadLink(file, w, dp, link)) {
          CountFailure(-kRsReadTable, "     Error reading pointer table.", IERR);
          return false;
        }
        if (link <= 0) break;
        ++NREC;
        w = link;
      }
    }
  }
  return true;
}

}  // namespace

void GNRC73(std::string_view IDGR, int& NREC, std::span<int> IREF, int& NREF, int& IERR) {
  NREC = 0;
  if (!InputIsVelkor()) {
    CountFailure(-kRsImpossibleType, " Impossible file type for operation.", IERR);
    return;
  }
  int IND = 0, nref = 0, IREC = 0;
  LDGR73(IDGR, IND, nref, IREC, IERR);
  const auto put = [&](std::size_t k, std::int64_t v) {
    if (k < IREF.size()) IREF[k] = static_cast<int>(static_cast<std::uint32_t>(v));
  };
  if (IERR == kRsNoTable || IERR == kRsUnknownGroup) {
    if (vkrslt.traceLevel >= 1)
      Print(Line(IERR == kRsNoTable ? " No records of type " : " Unknown data group type ").text(IDGR));
    put(0, 0);
    if (IERR == kRsNoTable)
      for (int k = 0; k < std::min(nref, 3); ++k) put(static_cast<std::size_t>(k), 0);
    NREF = IERR == kRsNoTable ? nref : 0;
    return;
  }
  NREF = nref;
  std::int64_t count = 0;
  if (IND > 0) {
    const std::int64_t n = HeaderOf(IND);
    const std::int64_t nwtab = Header(n, Hw::NWTAB);
    const std::int64_t nwtab2 = Header(n, Hw::NWTAB2);
    const std::int64_t nwtab3 = Header(n, Hw::NWTAB3);
    const std::int64_t base = Header(n, Hw::IPTAB);
    const std::int64_t nwall2 = Header(n, Hw::NWALL2);
    const std::int64_t nwall3 = Header(n, Hw::NWALL3);
    bool ok = true;
    if (nref == 0) {
      put(0, nwtab);
      count = nwtab;
    } else if (nref == 1) {
      put(0, nwtab);
      ok = CountRun(n, base + 1, nwtab, false, count, IERR);
    } else if (nref == 2) {
      if (nwtab != 0 && nwtab2 != 0 && Header(n, Hw::NWALL) != 0 && nwall2 != 0) {
        for (std::int64_t r1 = 1; ok && r1 <= nwtab; ++r1)
          ok = CountRun(n, base + (r1 - 1) * nwall2 + 1, nwtab2, IREC == 5, count, IERR);
      }
      if (ok) {
        put(0, nwtab);
        put(1, nwtab2);
      }
    } else if (nref == 3) {
      if (nwtab != 0 && nwtab2 != 0 && nwtab3 != 0 && Header(n, Hw::NWALL) != 0 && nwall2 != 0 &&
          nwall3 != 0) {
        for (std::int64_t r1 = 1; ok && r1 <= nwtab; ++r1)
          for (std::int64_t r2 = 1; ok && r2 <= nwtab2; ++r2)
            ok = CountRun(n, base + ((r1 - 1) * nwall2 + r2 - 1) * nwall3 + 1, nwtab3, false, count, IERR);
      }
      if (ok) {
        put(0, nwtab);
        put(1, nwtab2);
        put(2, nwtab3);
      }
    }
    NREC = static_cast<int>(static_cast<std::uint32_t>(count));
    if (!ok) return;
  }
  if (vkrslt.traceLevel >= 4) {
    Line line("     GNRC73, IDGR: ");
    line.text(Line().text(IDGR).padded(8)).text(" NREC:").i(NREC, 8).text(" IREF:");
    for (int k = 0; k < std::max(1, std::min(NREF, 3)); ++k)
      line.i(static_cast<std::size_t>(k) < IREF.size() ? IREF[static_cast<std::size_t>(k)] : 0, 8);
    Print(line);
  }
}

namespace {

// One step of the walk of header n with NR reference values; false when
// it has passed the last slot.
bool Step(std::int64_t n, int NR) {
  std::int64_t* pos[3] = {&Header(n, Hw::IDSEQ), &Header(n, Hw::IDSEQ2), &Header(n, Hw::IDSEQ3)};
  const std::int64_t size[3] = {Header(n, Hw::NWALL), Header(n, Hw::NWALL2), Header(n, Hw::NWALL3)};
  // The order of the reference values, fastest first; an order the count
  // of reference values does not define takes that of ISCAN 1.
  std::array<int, 3> order{};
  const std::int64_t scan = Header(n, Hw::ISCAN);
  if (NR == 2) order = scan == 2 ? std::array<int, 3>{0, 1, 0} : std::array<int, 3>{1, 0, 0};
  else if (scan == 2) order = {2, 0, 1};
  else if (scan == 3) order = {0, 1, 2};
  else order = {2, 1, 0};
  const std::int64_t start = (NR == 2 && scan == 2) || (NR == 3 && (scan == 2 || scan == 3)) ? *pos[1] : *pos[0];
  if (start == 0) {
    for (int k = 0; k < NR; ++k) *pos[k] = 1;
    return true;
  }
  for (int i = 0; i < NR; ++i) {
    std::int64_t& p = *pos[order[static_cast<std::size_t>(i)]];
    if (p < size[order[static_cast<std::size_t>(i)]]) {
      ++p;
      return true;
    }
    if (i + 1 == NR) return false;
    p = 1;
  }
  return false;
}

// The position after the end: the next call starts at the first slot.
void EndPosition(std::int64_t n, int NR) {
  if (NR == 2 && Header(n, Hw::ISCAN) == 2) {
    Header(n, Hw::IDSEQ) = 0;
    Header(n, Hw::IDSEQ2) = 1;
  } else if (NR == 2) {
    Header(n, Hw::IDSEQ) = 1;
    Header(n, Hw::IDSEQ2) = 0;
  } else {
    Header(n, Hw::IDSEQ) = Header(n, Hw::IDSEQ2) = Header(n, Hw::IDSEQ3) = 0;
  }
}

void WalkError(int status, const Line& why, int& IERR, std::string_view routine = "GREC73") {
  IERR = status;
  Print(why);
  ReaderErrorReturn(routine, status);
}

}  // namespace

// The walk of a VELKOR file, into 4-byte or 8-byte values.
template <typename T>
void WalkRecord(std::string_view routine, std::span<char> IDGR, int& NWG, std::span<T> RDATA, int NREC, int& IERR) {
  const std::string_view name(IDGR.data(), IDGR.size());
  const auto WalkError = [&](int status, const Line& why, int& ierr) { velkor::WalkError(status, why, ierr, routine); };
  if (vkrslt.traceLevel >= 4) Print(Line("     GREC73, IDGR: ").text(name));
  int IND = 0, NR = 0, IREC = 0, look = 0;
  LDGR73(name, IND, NR, IREC, look);
  if (IND == 0) {
    IERR = kRsNoTable;
    if (vkrslt.traceLevel >= 1) Print(Line("     Pointer table does not exist. IDGR: ").text(name));
    return;
  }
  const std::int64_t n = HeaderOf(IND);
  const std::int64_t file = Header(n, Hw::IFTAB);
  const bool dp = Header(n, Hw::NRTAB) / 100 >= 2;
  std::int64_t address = 0;
  std::int64_t& links = vkrslt.chainLinks[static_cast<std::size_t>(n)];
  if (IREC == 5 && Header(n, Hw::IPSEQ) > 0) {
    address = Header(n, Hw::IPSEQ);
    if (++links > LinkLimit(file)) {
      Header(n, Hw::IPSEQ) = 0;
      links = 0;
      return WalkError(-kRsReadTable, Line("     Error reading pointer table."), IERR);
    }
  } else {
    links = 0;
    if (NR >= 2 && Header(n, Hw::NWALL) <= 0) {
      IERR = kRsTemporary;
      if (vkrslt.traceLevel >= 1) Print(Line("     Pointer table is temporary and not completed.").text(name));
      return;
    }
    for (;;) {
      std::optional<std::int64_t> slot;
      if (NR <= 1) {
        const std::int64_t p = Header(n, Hw::IDSEQ) + 1;
        if (p > Header(n, Hw::NWTAB) || p < 1) {
          EndPosition(n, NR);
          IERR = kRsEndOfGroup;
          if (vkrslt.traceLevel >= 1) Print(Line("     End of data group type.").text(name));
          return;
        }
        Header(n, Hw::IDSEQ) = p;
        const std::array<std::int64_t, 1> r{p};
        slot = SlotAddress(n, 1, r);
      } else {
        if (!Step(n, NR)) {
          EndPosition(n, NR);
          IERR = kRsEndOfGroup;
          if (vkrslt.traceLevel >= 1) Print(Line("     End of data group type.").text(name));
          return;
        }
        const std::array<std::int64_t, 3> r{Header(n, Hw::IDSEQ), Header(n, Hw::IDSEQ2), Header(n, Hw::IDSEQ3)};
        slot = SlotAddress(n, NR, r);
      }
      std::int64_t value = 0;
      if (!slot || !ReadSlot(n, *slot, value))
        return WalkError(-kRsReadTable, Line("     Error reading pointer table."), IERR);
      if (value > 0) {
        address = value;
        break;
      }
    }
  }
  if (IREC == 5) {
    std::int64_t link = 0;
    if (!ReadLink(file, address, dp, link))
      return WalkError(-kRsReadFile, Line("     Error reading addressable results file.").text(name), IERR);
    Header(n, Hw::IPSEQ) = link;
    if (link > 0) IERR = kRsMoreRecords;
    else if (link == 0) IERR = kRsLastRecord;
  }

  const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(NREC, static_cast<std::int64_t>(RDATA.size())));
  const double first = LengthWord(file, address, dp);
  std::int64_t ip = address;
  const std::int64_t nw = Sticky() ? 0 : NearestWord(first).value_or(0);
  if (!Sticky() && nw <= 0) {
    NWG = static_cast<int>(nw);
    IERR = -kRsDestroyed;
    Print(Line("     Record is empty or destroyed.").text(" IDGR:").text(name));
    Print(Line("     POINTER:").i(address, 12).text(" NWG:").i(nw, 8));
    Line refs("     NREF:");
    refs.i(NR, 4).text(" IREF:");
    for (const Hw w : {Hw::IDSEQ, Hw::IDSEQ2, Hw::IDSEQ3}) refs.i(Header(n, w), 8);
    Print(refs);
    ReaderErrorReturn(routine, IERR);
    return;
  }
  std::int64_t take = nw;
  if (take > room) {
    take = room;
    IERR = kRsLongerThanBuffer;
  }
  NWG = static_cast<int>(take);
  const std::size_t count = static_cast<std::size_t>(std::max<std::int64_t>(take, 0));
  std::vector<float> staged;
  if (!Sticky() && take > 0) {
    ip = address;
    if constexpr (std::is_same_v<T, float>) {
      if (dp) {
        std::vector<double> words(count);
        MARD02(file, ip, take, words);
        for (std::size_t k = 0; k < words.size(); ++k) RDATA[k] = static_cast<float>(words[k]);
      } else {
        MARS02(file, ip, take, RDATA.first(count));
      }
    } else if (dp) {
      MARD02(file, ip, take, RDATA.first(count));
    } else {
      staged.resize(count);
      MARS02(file, ip, take, staged);
    }
  }
  if (Sticky()) {
    return WalkError(-kRsReadFile,
                     Line("     Error reading addressable results file.").text(name).i(NR, 8).i(IREC, 8)
                         .i(IND, 8).i(Header(n, Hw::IDSEQ), 8),
                     IERR);
  }
  if constexpr (std::is_same_v<T, float>) {
    Delivered(name, file, RDATA, NWG, vkrslt.traceLevel >= 4);
  } else {
    // Single-precision words are widened; packed texts keep their bits.
    if (dp) staged.assign(RDATA.begin(), RDATA.begin() + static_cast<long>(count));
    Delivered(name, file, staged, NWG, vkrslt.traceLevel >= 4);
    if (!dp) WidenRecord(staged, RDATA.first(count), IREC == 4, NR == 0 ? 6 : 5);
  }
}

void GREC73(std::span<char> IDGR, int& NWG, std::span<float> RDATA, int NREC, int& IERR) {
  IERR = 0;
  if (!InputIsVelkor()) {
    if (seq::IsSequential(vkrslt.curIn)) return SeqNextRecord(IDGR, NWG, RDATA, NREC, IERR);
    return WalkError(-kRsImpossibleType, Line("     Impossible file type for operation. ").text(SlotKind(vkrslt.curIn)),
                     IERR);
  }
  WalkRecord<float>("GREC73", IDGR, NWG, RDATA, NREC, IERR);
}

template void WalkRecord<float>(std::string_view, std::span<char>, int&, std::span<float>, int, int&);
template void WalkRecord<double>(std::string_view, std::span<char>, int&, std::span<double>, int, int&);

void SPOS73(std::string_view IDGR, int ISCAN, int& IERR) {
  IERR = 0;
  if (!InputIsVelkor()) return;
  if (ISCAN != 0) vkrslt.scanSetting = ISCAN;
  int IND = 0, NR = 0, IREC = 0, look = 0;
  LDGR73(IDGR, IND, NR, IREC, look);
  if (IND == 0) {
    IERR = kRsNoTable;
    if (vkrslt.traceLevel >= 1) Print(Line("     Pointer table does not exist, IDGR:").text(IDGR));
    return;
  }
  const std::int64_t n = HeaderOf(IND);
  if (ISCAN != 0) Header(n, Hw::ISCAN) = ISCAN;
  if (Header(n, Hw::NWTAB) == 0) {
    IERR = kRsEndOfGroup;
    if (vkrslt.traceLevel >= 1) Print(Line("     End of data group type.").text(IDGR));
    return;
  }
  Header(n, Hw::IDSEQ) = 0;
  Header(n, Hw::IPSEQ) = 0;
  if (NR >= 2) Header(n, Hw::IDSEQ2) = 0;
  if (NR >= 3) Header(n, Hw::IDSEQ3) = 0;
}

}  // namespace velkor
