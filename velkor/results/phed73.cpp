// The pointer-table header on file (PHED73) and the chunks of the records
// of two-reference groups (CHNK73).
//
// A header on file at integer position P: the packed name (NW = 3 words;
// on a file of 8-byte integers three integers whose first 12 bytes hold
// the packed words), the form word K0 (5 compatible, 7 or 9 expanded), the
// type code (less 100 for single precision), IPTAB and the counts; the
// table follows at P + NW + K0.  The compatible form packs the second and
// third counts into the first: NWTAB x 100000 + NWTAB2 for two reference
// values, NWTAB x 1000000 + NWTAB2 x 1000 + NWTAB3 for three.  On a file of
// 4-byte integers a packed word must stay within 2^31 - 1, else the
// expanded form is used.
#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/account.h"
#include "velkor/line.h"
#include "velkor/mdwrite.h"
#include "velkor/packtext.h"
#include "velkor/results/dgtypes.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

constexpr std::int64_t kProtected = -319;
constexpr std::int64_t kProtectedWrite = -219;
constexpr std::int64_t kNameWords = 3;

void PhedError(int status, int& STATUS) {
  STATUS = status;
  Print(Line(" *** ERROR RETURN FROM PHED73, ERROR FLAG =").i(status, 6));
}

void Corrupted(std::string_view IDGR, std::int64_t n, int& STATUS) {
  Print(Line("     Pointer table is empty or corrupted, IDGR:").text(IDGR));
  constexpr std::array<std::pair<std::string_view, Hw>, 8> words{{{"IATAB", Hw::IATAB}, {"IPTAB", Hw::IPTAB},
                                                                   {"NWTAB", Hw::NWTAB}, {"NWALL", Hw::NWALL},
                                                                   {"IDSEQ", Hw::IDSEQ}, {"IFTAB", Hw::IFTAB},
                                                                   {"NRTAB", Hw::NRTAB}, {"IPSEQ", Hw::IPSEQ}}};
  for (const auto& [label, w] : words) Print(Line("         ").text(label).i(Header(n, w), 10));
  PhedError(-kRsCorruptTable, STATUS);
}

// Turn a negative status word after an allocation or a write into the
// header writer's status; false when there was one.
bool Settled(bool allocation, int IND, std::int64_t n, int& STATUS) {
  if (!Sticky()) return true;
  if (vk.IERR == (allocation ? kProtected : kProtectedWrite)) {
    vk.IERR = 0;
    Print("     Writing is not allowed on this file.");
    PhedError(-kRsWriteNotAllowed, STATUS);
    return false;
  }
  if (allocation) {
    Print(Line(" *** ERROR PHED73, FLAG=").i(-kRsAllocateTable, 6).text(" DHS ERROR FLAG=").i(vk.IERR, 6));
    Print(Line("     Error in allocation of pointer table.").i(IND, 8).i(Header(n, Hw::IATAB), 8)
              .i(Header(n, Hw::IPTAB), 8).i(Header(n, Hw::NWTAB), 8));
    PhedError(-kRsAllocateTable, STATUS);
    return false;
  }
  Print("     Error writing to pointer table.");
  PhedError(-kRsWriteTable, STATUS);
  return false;
}

void WriteInt(std::int64_t file, std::int64_t at, std::int64_t v) {
  std::int64_t ip = at;
  const std::array<std::int64_t, 1> w{v};
  MAWI02(file, ip, 1, w);
}

}  // namespace

std::int64_t HeaderForm(int NREF, std::int64_t nwall, std::int64_t nwall2, std::int64_t nwall3, std::int64_t T) {
  const std::int64_t limit =
      T == 1 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int64_t>::max();
  if (NREF == 2)
    return nwall <= 21473 && nwall2 <= 99999 && nwall * 100000 + nwall2 <= limit ? 5 : 7;
  if (NREF == 3)
    return nwall <= 2147 && nwall2 <= 999 && nwall3 <= 999 && nwall * 1000000 + nwall2 * 1000 + nwall3 <= limit
               ? 5
               : 9;
  return 5;
}

void PHED73(std::string_view IDGR, int IND, int NREF, int& STATUS) {
  STATUS = 0;
  if (!SlotIs(vkrslt.curOut, "VELKOR")) {
    Print("     Impossible file type.");
    return PhedError(-kRsImpossibleType, STATUS);
  }
  const std::int64_t n = (IND - 1) / kHeaderWords + 1;
  if (IND < 1 || n > kMaxGroups) return;
  const std::int64_t file = Header(n, Hw::IFTAB);
  const std::int64_t T = file > 0 ? MDIP02(file) : 0;
  std::int64_t P = Header(n, Hw::IPHEAD);
  std::array<std::int32_t, kNameWords> name{};
  std::int64_t form = 0;
  if (P > 0 && file > 0) {
    // The header on file must carry the group's name.
    std::array<std::int32_t, 6> text{};
    std::int64_t ip = P;
    if (T == 1) {
      std::array<float, 6> f{};
      MARS02(file, ip, 6, f);
      std::memcpy(text.data(), f.data(), sizeof text);
      form = text[kNameWords];
    } else {
      std::array<std::int64_t, 6> w{};
      MARI02(file, ip, 6, w);
      std::memcpy(text.data(), w.data(), 12);
      form = w[kNameWords];
    }
    if (Sticky()) {
      Print("     Error reading from to pointer table.");
      return PhedError(-kRsReadTable, STATUS);
    }
    SWTX00(file, std::span<std::int32_t>(text).first(kNameWords));
    std::array<char, 8> stored{};
    std::int64_t nch = 0, nw = 0;
    TXCV73(stored, nch, std::span<std::int32_t>(text).first(kNameWords), nw, 2);
    const std::string_view s(stored.data(), stored.size());
    if (strlib::Trimmed(s).empty() || !SameGroup(s, IDGR)) return Corrupted(IDGR, n, STATUS);
  } else {
    if (strlib::Trimmed(IDGR).empty()) return Corrupted(IDGR, n, STATUS);
    strlib::FText<8> padded(IDGR);
    std::int64_t nch = 0, nw = 0;
    TXCV73(padded.view(), nch, name, nw);
  }
  if (NREF < 0 || NREF > 3) return;
  if (NREF >= 2 && Header(n, Hw::NWALL) < 0) return Corrupted(IDGR, n, STATUS);

  const std::int64_t nwtab = Header(n, Hw::NWTAB), nwall = Header(n, Hw::NWALL);
  const std::int64_t t2 = Header(n, Hw::NWTAB2), a2 = Header(n, Hw::NWALL2);
  const std::int64_t t3 = Header(n, Hw::NWTAB3), a3 = Header(n, Hw::NWALL3);
  if (P <= 0) {
    if (file <= 0) return;
    // A new header: its form, its area, its words.
    const std::int64_t K0 = HeaderForm(NREF, nwall, a2, a3, T);
    const bool compatible = K0 == 5;
    std::int64_t entries = nwall;
    if (NREF == 2) {
      entries = nwall * a2;
      if (vkrslt.traceLevel > 0)
        Print(Line("     Pointer table for ").text(IDGR)
                  .text(compatible ? " in compatible form on file." : " in expanded format on file."));
    } else if (NREF == 3) {
      entries = nwall * a2 * a3;
      if (compatible && vkrslt.traceLevel > 0)
        Print(Line("     Pointer table for ").text(IDGR).text(" in compatible form on file."));
      if (!compatible && vkrslt.traceLevel >= -1)
        Print(Line("     Pointer table for ").text(IDGR).text(" in expanded format on file."));
    }
    std::int64_t f = file;
    P = IAMI03(f, kNameWords + K0 + entries + 1);
    if (!Settled(true, IND, n, STATUS)) return;
    Header(n, Hw::IPHEAD) = P;
    if (NREF <= 1 || Header(n, Hw::IPTAB) == 0) Header(n, Hw::IPTAB) = P + kNameWords + K0;
    const std::int64_t code = Header(n, Hw::NRTAB) >= 100 && Header(n, Hw::NRTAB) <= 199
                                  ? Header(n, Hw::NRTAB) - 100
                                  : Header(n, Hw::NRTAB);
    std::array<std::int64_t, 9> body{K0, code, Header(n, Hw::IPTAB), nwtab, nwall, 0, 0, 0, 0};
    if (NREF == 2 && K0 == 5) {
      body[3] = nwtab * 100000 + t2;
      body[4] = nwall * 100000 + a2;
    } else if (NREF == 3 && K0 == 5) {
      body[3] = nwtab * 1000000 + t2 * 1000 + t3;
      body[4] = nwall * 1000000 + a2 * 1000 + a3;
    } else if (NREF >= 2) {
      body[5] = t2;
      body[6] = a2;
      body[7] = t3;
      body[8] = a3;
    }
    std::int64_t ip = P;
    if (T == 1) {
      std::array<float, kNameWords> words{};
      std::memcpy(words.data(), name.data(), sizeof words);
      MAWS02(file, ip, kNameWords, words);
      ip = P + kNameWords;
      MAWI02(file, ip, K0, std::span<const std::int64_t>(body).first(static_cast<std::size_t>(K0)));
    } else {
      std::array<std::int64_t, kNameWords + 9> all{};
      std::memcpy(all.data(), name.data(), sizeof name);
      std::copy_n(body.begin(), K0, all.begin() + kNameWords);
      MAWI02(file, ip, kNameWords + K0, std::span<const std::int64_t>(all).first(static_cast<std::size_t>(kNameWords + K0)));
    }
    Settled(false, IND, n, STATUS);
    return;
  }
  // An update of the counts of a header on file.
  if (Header(n, Hw::IATAB) != 0 || file <= 0) return;
  const std::int64_t at = P + kNameWords + 3;
  if (NREF <= 1) {
    if (form != 5) {
      vk.IERR = 0;
      Print("     Error in pointer table header on file.");
      return PhedError(-kRsNoFreeSlot, STATUS);
    }
    WriteInt(file, at, nwtab);
  } else if (form == 5) {
    WriteInt(file, at, NREF == 2 ? nwtab * 100000 + t2 : nwtab * 1000000 + t2 * 1000 + t3);
  } else {
    WriteInt(file, at, nwtab);
    WriteInt(file, at + 2, t2);
    if (NREF == 3) WriteInt(file, at + 4, t3);
  }
  Settled(false, IND, n, STATUS);
}

namespace {

void ChunkFailure(std::string_view IDGR, std::int64_t IFTAB, std::int64_t NFLD, int& STATUS) {
  if (vk.IERR == kProtected) {
    STATUS = -kRsWriteNotAllowed;
    vk.IERR = 0;
    Print("     Writing is not allowed on this file.");
    return;
  }
  STATUS = -kRsAllocateRecord;
  Print(Line(" *** ERROR CHNK73, FLAG=").i(STATUS, 6).text(" DHS ERROR FLAG=").i(vk.IERR, 6));
  Print(Line("     Error in allocation of result file record.").text(IDGR).i(IFTAB, 8).i(NFLD, 8));
}

// A new chunk in slot i; false when it could not be allocated (the slot is
// then left empty).
bool NewChunk(std::size_t i) {
  Vkrslt& v = vkrslt;
  std::int64_t f = v.chunkFile;
  const std::int64_t P = IAMS03(f, v.chunkSize);
  v.chunkNext[i] = v.chunkLeft[i] = 0;
  if (Sticky()) return false;
  v.chunkNext[i] = P;
  v.chunkLeft[i] = v.chunkSize;
  const std::int64_t r = P % v.chunkSize;
  if (r >= 2) {
    // The chunk ends at a multiple of S, within one block.
    REMS03(v.chunkFile, P + v.chunkSize - r + 1, r - 1);
    if (Sticky()) return false;
    v.chunkLeft[i] = v.chunkSize - r + 1;
  }
  return true;
}

// Give back the unused rest of a chunk.  The data handling system gives
// back whole sectors only: a rest that starts inside a sector keeps that
// sector's part allocated and unused, as a chunk that is replaced does.
void GiveBackRest(std::int64_t next, std::int64_t left) {
  const std::int64_t nspi = std::max<std::int64_t>(vkrslt.chunkNspi, 1);
  const std::int64_t perSector = std::max<std::int64_t>(std::abs(NWSI02(vkrslt.chunkFile)), 1);
  // The file word of a single position p is (p - 1) / nspi + 1 when the
  // position starts that word; sectors begin at file words 1 + k x perSector.
  const std::int64_t word = (next - 1 + nspi - 1) / nspi + 1;
  const std::int64_t start = (word - 1 + perSector - 1) / perSector * perSector + 1;
  const std::int64_t from = (start - 1) * nspi + 1;
  const std::int64_t count = next + left - from;
  if (count > 0) REMS03(vkrslt.chunkFile, from, count);
}

}  // namespace

void CHNK73(std::string_view IDGR, std::span<const int> IREF, int NREF, std::int64_t IFTAB,
            std::int64_t& PTR, std::int64_t NFLD, int& STATUS) {
  (void)NREF;
  STATUS = 0;
  Vkrslt& v = vkrslt;
  if (IFTAB < 0) return;
  if (IFTAB == 0) {
    if (v.chunkFile > 0) {
      v.chunkHigh = std::min<std::int64_t>(v.chunkHigh, kChunkSlots);
      for (std::int64_t i = 1; i <= v.chunkHigh; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (v.chunkLeft[k] > 0 && !Sticky()) GiveBackRest(v.chunkNext[k], v.chunkLeft[k]);
        v.chunkNext[k] = v.chunkLeft[k] = 0;
      }
      if (Sticky()) return ChunkFailure(IDGR, IFTAB, NFLD, STATUS);
    }
    v.chunkOwner.assign("");
    v.chunkFile = 0;
    v.chunkHigh = 0;
    return;
  }
  if (v.chunkOwner.blank() && v.chunkFile == 0) {
    v.chunkOwner.assign(IDGR);
    v.chunkFile = IFTAB;
    std::int64_t nwr = 0, nspi = 0;
    IDHS00("NWR", nwr, 2);
    IDHS00("NSPI", nspi, 2);
    v.chunkNspi = std::max<std::int64_t>(nspi, 1);
    v.chunkSize = std::max<std::int64_t>(nwr * v.chunkNspi, 1);
    v.chunkHigh = 0;
    v.chunkNext = {};
    v.chunkLeft = {};
  }
  if (IFTAB != v.chunkFile) {
    if (NFLD > 0) {
      std::int64_t f = IFTAB;
      const std::int64_t p = IAMS03(f, NFLD);
      if (Sticky()) return ChunkFailure(IDGR, IFTAB, NFLD, STATUS);
      PTR = p;
    }
    return;
  }
  const std::int64_t K1 = IREF.empty() ? 0 : IREF[0];
  if (K1 > v.chunkHigh) {
    for (std::int64_t i = v.chunkHigh + 1; i <= std::min<std::int64_t>(K1, kChunkSlots); ++i)
      if (!NewChunk(static_cast<std::size_t>(i))) return ChunkFailure(IDGR, IFTAB, NFLD, STATUS);
    v.chunkHigh = K1;
  }
  if (NFLD <= 0) return;
  if (NFLD >= v.chunkSize) {
    std::int64_t f = IFTAB;
    const std::int64_t p = IAMS03(f, NFLD);
    if (Sticky()) return ChunkFailure(IDGR, IFTAB, NFLD, STATUS);
    PTR = p;
    return;
  }
  if (K1 < 1) return;  // the writers refuse such values before they come here
  const std::int64_t slot = v.chunkHigh <= kChunkSlots ? K1 : (kChunkSlots * K1 - kChunkSlots) / v.chunkHigh + 1;
  const std::size_t i = static_cast<std::size_t>(std::clamp<std::int64_t>(slot, 1, kChunkSlots));
  const std::int64_t need = ((NFLD - 1) / v.chunkNspi + 1) * v.chunkNspi;
  while (v.chunkLeft[i] < need)
    if (!NewChunk(i)) return ChunkFailure(IDGR, IFTAB, NFLD, STATUS);
  PTR = v.chunkNext[i];
  v.chunkNext[i] += need;
  v.chunkLeft[i] -= need;
}

}  // namespace velkor
