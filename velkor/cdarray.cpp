// CD-array transfers: NCDR01, NCDW01, ICDR00, CDAC01 and the block
// look-up and creation IWRB01 (layout in velkor/cdarray.h).
//
// A transfer first looks for the block of its pointer in the array's own
// chain of buffers.  Without a hit, IWRB01 lends that chain to the CD-file's
// head, so that the pool's block reads (which look for buffers by file) find
// and extend it, brings the block in - from a buffered neighbour's link, from
// the index records, or by creating every missing block up to it - and hands
// the chain back to the array.
#include "velkor/cdarray.h"

#include <algorithm>
#include <array>

#include "velkor/line.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

std::int64_t DataWords() { return vk.NWR - 3; }
std::int64_t Head(std::int64_t IA) { return vk.cdFile + kCdPacketLen * IA; }

// Can the link x name a buffer of the pool above the head `above`?  A
// buffer L takes the words L-2 ... L+2+NWR.
bool BufferIndex(std::int64_t x, std::int64_t above) {
  if (x <= above) return false;
  if (x + 2 + vk.NWR <= std::min(vk.LENGT, kControlWords)) return true;
  return vk.extWordCount > 0 && x - 2 >= kExtendedBase &&
         x + 2 + vk.NWR - kExtendedBase < vk.extWordCount;
}

// The pointer held by data word 1 of the block in buffer n, and data word d
// (0-based) of it.
std::int64_t& FirstPointer(std::int64_t n) { return C(n + 3); }
std::span<std::int64_t> Data(std::int64_t n, std::int64_t d, std::int64_t m) {
  return Words(n + 6 + d, m);
}

// Renew the use stamp of buffer n unless it is current.
void Renew(std::int64_t n) {
  if (C(n + 2) != vk.NUSE) C(n + 2) = ++vk.NUSE;
}

// The buffer of head I's chain that holds pointer p, or 0.
std::int64_t FindInChain(std::int64_t I, std::int64_t p) {
  const std::int64_t K = DataWords();
  std::int64_t n = C(I - 1);
  for (std::int64_t seen = 0; BufferIndex(n, I) && seen <= vk.NBUF; ++seen) {
    const std::int64_t d = p - FirstPointer(n);
    if (d >= 0 && d <= K - 1) return n;
    n = C(n - 1);
  }
  return 0;
}

// Make buffer n the most recently used of head I's chain.
void ToFront(std::int64_t I, std::int64_t n) {
  if (C(I - 1) == n) return;
  pool::Unlink(n);
  pool::LinkFront(I, n);
}

// Move the whole chain of head `from` to head `to` (whose chain is empty).
void MoveChain(std::int64_t from, std::int64_t to) {
  const std::int64_t first = C(from - 1);
  const std::int64_t last = C(from - 2);
  if (first == from) return;
  C(to - 1) = first;
  C(to - 2) = last;
  C(first - 2) = to;
  C(last - 1) = to;
  C(from - 1) = from;
  C(from - 2) = from;
}

// ---- IWRB01 -----------------------------------------------------------

class BlockFinder {
 public:
  BlockFinder(std::int64_t IA, std::int64_t JJ, std::int64_t INDI)
      : IA_(IA), JJ_(JJ), INDI_(INDI), F_(vk.cdFile), M_(vk.cdMaster) {}

  std::int64_t Run(std::int64_t& buffer);

 private:
  std::int64_t Primary() const { return (IA_ - 1) * vk.NWR + 1; }
  std::int64_t Fail(std::int64_t code);
  std::int64_t Impossible(std::int64_t lad) {
    Print(Line().blanks(5).text("A buffer pointer has an impossible value."));
    Print(Line().blanks(25).text(" INDX=").i(F_, 6).text(" INDI=").i(INDI_, 6).text(" LAD =")
              .i(lad, 6).i(C(INDI_ - 1), 6).i(C(INDI_ - 2), 6));
    HOOK00();
    return Fail(-1);
  }
  std::int64_t CdFailure() {
    Print(Line().blanks(5).text("Error reading from CD-file. ISTUS=").i(status_, 6));
    return Fail(-2);
  }
  std::int64_t MasterFailure() {
    Print(Line().blanks(5).text("Error reading from Master-file. ISTUS=").i(status_, 6));
    return Fail(-3);
  }
  // A write that could not extend its file.
  static bool NotExtended(std::int64_t st) { return st == -20 || st == -7; }

  bool Read(std::int64_t P, std::int64_t address, std::int64_t& value) {
    std::array<std::int64_t, 1> w{};
    std::int64_t ip = address;
    status_ = IBRD02(P, 1, w, ip);
    value = w[0];
    return status_ > 0;
  }
  bool Write(std::int64_t P, std::int64_t address, std::span<const std::int64_t> words) {
    std::int64_t ip = address;
    status_ = IBWT02(P, static_cast<std::int64_t>(words.size()), words, ip);
    return status_ > 0;
  }
  bool Write(std::int64_t P, std::int64_t address, std::int64_t value) {
    const std::array<std::int64_t, 1> w{value};
    return Write(P, address, w);
  }
  // A block header (or its link word) on the CD-file: -4 when the file
  // could not be extended, -3 for any other failure, else 0.
  std::int64_t WriteHeader(std::int64_t address, std::span<const std::int64_t> words) {
    if (Write(F_, address, words)) return 0;
    return NotExtended(status_) ? Fail(-4) : MasterFailure();
  }

  std::int64_t HandOver();
  std::int64_t Search(std::int64_t& found, std::int64_t& address);
  std::int64_t Lookup();
  std::int64_t NewRecord(std::int64_t record);
  std::int64_t NewBlocks(std::int64_t record, std::int64_t entry);

  std::int64_t IA_, JJ_, INDI_, F_, M_;
  std::int64_t status_ = 0;  // status of the last transfer
};

std::int64_t BlockFinder::Fail(std::int64_t code) {
  ErrorReturn("IWRB01", code, 3, false);
  PrintBlank();
  Print(Line().blanks(5).text("INPUT ARGUMENTS : IA=").i(IA_, 4).text(" JJ=").i(JJ_, 8)
            .text(" INDI=").i(INDI_, 5));
  return code;
}

// Step 1: lend the array's chain to the CD-file's head.
std::int64_t BlockFinder::HandOver() {
  const std::int64_t back = C(INDI_ - 2);
  const std::int64_t fwd = C(INDI_ - 1);
  if (back == INDI_) return 0;
  if (!BufferIndex(back, INDI_) || !BufferIndex(fwd, INDI_)) return Impossible(back);
  MoveChain(INDI_, F_);
  return 0;
}

// Step 2: the block of JJ or a neighbour of it among the lent buffers.
// `found` the buffer holding JJ, or `address` the neighbour's link to
// read, or neither (look in the index).
std::int64_t BlockFinder::Search(std::int64_t& found, std::int64_t& address) {
  const std::int64_t K = DataWords();
  found = 0;
  address = 0;
  std::int64_t n = C(F_ - 1);
  for (std::int64_t seen = 0; n != F_; ++seen) {
    if (!BufferIndex(n, F_) || seen > vk.NBUF) return Impossible(n);
    const std::int64_t d = JJ_ - FirstPointer(n);
    if (d >= 0 && d <= K - 1) {
      found = n;
      return 0;
    }
    if (d >= K && d <= 2 * K - 1) {
      const std::int64_t next = C(n + 5);
      if (next < 0) return CdFailure();
      address = next;
      return 0;
    }
    if (d >= -K && d <= -1) {
      const std::int64_t prev = C(n + 4);
      if (prev <= 0) return CdFailure();
      address = prev;
      return 0;
    }
    n = C(n - 1);
  }
  return 0;
}

// Step 3: the file address of JJ's block from the index records, creating
// continuation records and blocks that are missing.
std::int64_t BlockFinder::Lookup() {
  const std::int64_t K = DataWords();
  std::int64_t q = (JJ_ - 1) / K;
  std::int64_t record = Primary();
  // A chain of continuation records cannot be longer than the master file.
  for (std::int64_t hops = 0; q >= K; ++hops) {
    std::int64_t A = 0;
    if (!Read(M_, record + 2, A)) return MasterFailure();
    if (A == 0) {
      A = NewRecord(record);
      if (A < 0) return A;
    } else if (A < 0 || hops > vk.cdRecords) {
      return CdFailure();
    }
    record = A;
    q -= K;
  }
  const std::int64_t entry = record + 3 + q;
  std::int64_t E = 0;
  if (!Read(M_, entry, E)) return MasterFailure();
  if (E > 0) return E;
  if (E < 0) return CdFailure();
  return NewBlocks(record, entry);
}

// Step 4: a continuation record after `record`; its address.
std::int64_t BlockFinder::NewRecord(std::int64_t record) {
  const std::int64_t A = vk.NWR * vk.cdRecords + 1;
  if (!Write(M_, record + 2, A)) return MasterFailure();
  ++vk.cdRecords;
  const std::array<std::int64_t, 3> head{0, record, 0};
  const std::array<std::int64_t, 3> zeros{};
  std::int64_t at = A;
  std::int64_t left = vk.NWR;
  for (std::span<const std::int64_t> piece = head; left > 0;) {
    if (!Write(M_, at, piece)) return NotExtended(status_) ? Fail(-4) : MasterFailure();
    at += static_cast<std::int64_t>(piece.size());
    left -= static_cast<std::int64_t>(piece.size());
    piece = std::span<const std::int64_t>(zeros).first(static_cast<std::size_t>(
        left >= 3 ? 3 : left));
  }
  return A;
}

// Step 5: create every block of the array from its last existing one up to
// the block of `entry` (in index record `record`); the address of the last.
std::int64_t BlockFinder::NewBlocks(std::int64_t record, std::int64_t entry) {
  const std::int64_t K = DataWords();
  // a. The nearest existing block before the entry.
  std::int64_t found = 0;
  std::int64_t foundRecord = record;
  std::int64_t foundEntry = 0;
  std::int64_t scan = record;
  std::int64_t at = entry - 1;
  for (std::int64_t hops = 0; found == 0; ++hops) {
    for (; at >= scan + 3; --at) {
      std::int64_t v = 0;
      if (!Read(M_, at, v)) return MasterFailure();
      if (v < 0) return CdFailure();
      if (v > 0) {
        found = v;
        foundRecord = scan;
        foundEntry = at;
        break;
      }
    }
    if (found != 0) break;
    std::int64_t prev = 0;
    if (!Read(M_, scan + 1, prev)) return MasterFailure();
    if (prev < 0 || hops > vk.cdRecords) return CdFailure();
    if (prev == 0) {
      if (scan != Primary()) return CdFailure();
      break;
    }
    scan = prev;
    at = prev + vk.NWR - 1;
  }
  // b. Its first pointer, or the array's first block.
  std::int64_t block = 0;
  std::int64_t first = 0;
  if (found != 0) {
    if (!Read(F_, found + 0, first)) return MasterFailure();
    block = found;
  } else {
    block = vk.NWR * vk.cdBlocks + 1;
    ++vk.cdBlocks;
    const std::array<std::int64_t, 3> header{1, 0, 0};
    if (const std::int64_t st = WriteHeader(block, header); st < 0) return st;
    foundRecord = Primary();
    foundEntry = foundRecord + 3;
    if (!Write(M_, foundEntry, block)) return MasterFailure();
    first = 1;
  }
  // c. The blocks after it, each linked to its predecessor and entered in
  // the index.
  const std::int64_t target = (JJ_ - 1) / K;
  std::int64_t current = foundRecord;
  std::int64_t slot = foundEntry;
  for (std::int64_t q = (first - 1) / K; q < target; ++q) {
    const std::int64_t next = vk.NWR * vk.cdBlocks + 1;
    ++vk.cdBlocks;
    if (const std::int64_t st = WriteHeader(block + 2, std::array<std::int64_t, 1>{next});
        st < 0)
      return st;
    const std::array<std::int64_t, 3> header{first + K, block, 0};
    if (const std::int64_t st = WriteHeader(next, header); st < 0) return st;
    ++slot;
    if (slot > current + vk.NWR - 1) {
      std::int64_t cont = 0;
      if (!Read(M_, current + 2, cont)) return MasterFailure();
      if (cont <= 0) return CdFailure();
      current = cont;
      slot = cont + 3;
    }
    if (!Write(M_, slot, next)) return MasterFailure();
    block = next;
    first += K;
  }
  return block;
}

std::int64_t BlockFinder::Run(std::int64_t& buffer) {
  const std::int64_t K = DataWords();
  if (const std::int64_t st = HandOver(); st < 0) return st;
  std::int64_t n = 0;
  std::int64_t address = 0;
  if (const std::int64_t st = Search(n, address); st < 0) return st;
  std::int64_t retry = 0;
  while (n == 0) {
    if (address == 0) {
      address = Lookup();
      if (address < 0) return address;
    }
    std::int64_t word1 = 0;
    if (Read(F_, address, word1)) {
      // The block read made its buffer the first of the lent chain.
      n = C(F_ - 1);
      break;
    }
    if (status_ != -20) return CdFailure();
    // Reading beyond the CD-file's written data: try the index again, up to
    // fifty times.
    retry -= 20;
    vk.IERR = 0;
    PrintBlank();
    PrintBlank();
    PrintBlank();
    Print(" *** WARNING FROM IWRB01 ***");
    Print(Line().blanks(5).text("FLAG =").i(retry, 3));
    PrintBlank();
    Print(Line().blanks(5).text("INPUT ARGUMENTS : IA=").i(IA_, 4).text(" JJ=").i(JJ_, 8)
              .text(" INDI=").i(INDI_, 5));
    if (retry < -1000) return CdFailure();
    address = 0;
  }
  const std::int64_t d = JJ_ - FirstPointer(n);
  // A block whose header does not hold JJ is not taken.
  if (d < 0 || d > K - 1) return CdFailure();
  MoveChain(F_, INDI_);
  buffer = n;
  return d;
}

// ---- transfers ----------------------------------------------------------

void ReadEntering(std::int64_t IA, std::int64_t IP, std::int64_t NW) {
  PrintBlank();
  Print(Line().blanks(5).text("ENTERING NCDR01 : IA=").i(IA, 4).text(" IP=").i(IP, 8)
            .text(" NW=").i(NW, 6));
}

// NCDR01 in either direction: `in` holds the words of a write, `out`
// receives those of a read.
void Transfer(bool write, std::int64_t IA, std::int64_t& IP, std::int64_t NW,
              std::span<const std::int64_t> in, std::span<std::int64_t> out) {
  std::int64_t JP = IP;
  const std::int64_t I = Head(IA);
  const auto leave = [&] {
    if (vk.IPSWCD >= 2) {
      PrintBlank();
      Print(Line().blanks(5).text("LEAVING NCDR01 : IP=").i(JP, 8));
      if (vk.IPSWCD >= 3 && NW < 50 && NW > 0) {
        const std::span<const std::int64_t> words = write ? in : out;
        const auto n = std::min(words.size(), static_cast<std::size_t>(NW));
        for (std::size_t j = 0; j < n; j += 10) {
          Line line;
          line.blanks(25);
          for (std::size_t k = j; k < std::min(n, j + 10); ++k) line.i(words[k], 8);
          Print(line);
        }
      }
    }
    vk.direction = 2;
  };
  const auto fail = [&](std::int64_t code, std::string_view text) {
    vk.IERR = code;
    if (!text.empty()) {
      PrintBlank();
      Print(text);
    }
    ErrorReturn("NCDR01", code, 3, false, 0);
    ReadEntering(IA, IP, NW);
    HOOK00();
    leave();
  };
  if (Sticky()) {
    vk.direction = 2;
    return;
  }
  if (vk.IPSWCD >= 2 || vk.IERR > 0) ReadEntering(IA, IP, NW);
  const std::size_t have = write ? in.size() : out.size();
  if (IA <= 0 || IA > vk.NCDA || vk.cdFile <= 0 || IP <= 0 || NW < 0 ||
      static_cast<std::size_t>(NW) > have)
    return fail(-2, " *** Input argument in error.");
  if (NW == 0) return leave();
  if (!write && IP + NW - 1 > C(I)) return fail(-3, " *** Attempt to read outside written data.");
  const std::int64_t K = DataWords();
  std::int64_t left = NW;
  std::int64_t k = 0;
  while (left > 0) {
    std::int64_t n = FindInChain(I, JP);
    std::int64_t d = 0;
    if (n != 0) {
      d = JP - FirstPointer(n);
    } else {
      d = IWRB01(IA, JP, I, n);
      if (d == -4) return fail(-4, " *** Attempt to write outside file limit.");
      if (d < 0) return fail(-1, {});
    }
    const std::int64_t m = std::min(K - d, left);
    const auto part = static_cast<std::size_t>(k);
    if (write) {
      WCPY02(in.subspan(part), Data(n, d, m), m);
      if (vk.IPSWCD != 0) IBST02(C(n + 1), vk.cdFile, 1);
      C(n + 1) = vk.cdFile;
    } else {
      WCPY02(Data(n, d, m), out.subspan(part), m);
    }
    k += m;
    JP += m;
    left -= m;
    ToFront(I, n);
    Renew(n);
  }
  IP = JP;
  if (JP - 1 > C(I)) C(I) = JP - 1;
  leave();
}

}  // namespace

std::int64_t IWRB01(std::int64_t IA, std::int64_t JJ, std::int64_t INDI, std::int64_t& buffer) {
  BlockFinder finder(IA, JJ, INDI);
  return finder.Run(buffer);
}

void NCDR01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<std::int64_t> IARR) {
  if (vk.direction == 1) Transfer(true, IA, IP, NW, IARR, {});
  else Transfer(false, IA, IP, NW, {}, IARR);
}

void NCDW01(std::int64_t IA, std::int64_t& IP, std::int64_t NW,
            std::span<const std::int64_t> IARR) {
  if (Sticky()) return;
  if (vk.IPSWCD >= 2) {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING NCDW01 : IA=").i(IA, 4).text(" IP=").i(IP, 7)
              .text(" NW=").i(NW, 6));
  }
  vk.direction = 1;
  Transfer(true, IA, IP, NW, IARR, {});
  if (vk.IERR < 0) ErrorHeading("NCDW01");
  if (vk.IPSWCD >= 2 || vk.IERR > 0) {
    PrintBlank();
    Print(Line().blanks(5).text("LEAVING NCDW01 : IP=").i(IP, 7));
  }
}

std::int64_t ICDR00(std::int64_t IA, std::int64_t IP) {
  if (Sticky()) return 0;
  const std::int64_t I = Head(IA);
  const auto entering = [&] {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING ICDR00 : IA=").i(IA, 4).text(" IP=").i(IP, 15));
  };
  const auto leave = [&](std::int64_t value) {
    if (vk.IPSWCD >= 1) {
      PrintBlank();
      Print(Line().blanks(5).text("LEAVING ICDR00 : ICDR00=").i(value, 8));
    }
    return value;
  };
  const auto fail = [&](std::int64_t code) {
    vk.IERR = code;
    ErrorReturn("ICDR00", code, 3, true);
    entering();
    return leave(0);
  };
  if (vk.IPSWCD >= 1) entering();
  if (IA <= 0 || IA > vk.NCDA || vk.cdFile <= 0 || IP <= 0) return fail(-2);
  if (IP > C(I)) return fail(-3);
  std::int64_t n = C(I - 1);
  const std::int64_t K = DataWords();
  if (BufferIndex(n, I) && IP - FirstPointer(n) >= 0 && IP - FirstPointer(n) <= K - 1) {
    Renew(n);
  } else {
    n = FindInChain(I, IP);
    if (n != 0) {
      ToFront(I, n);
    } else if (IWRB01(IA, IP, I, n) < 0) {
      return fail(-1);
    }
    C(n + 2) = ++vk.NUSE;
  }
  return leave(C(n + 6 + IP - FirstPointer(n)));
}

void CDAC01(std::int64_t IARR, std::int64_t& IP, std::int64_t NW, std::int64_t ICD) {
  if (Sticky()) return;
  const std::int64_t IP0 = IP;
  const auto entering = [&] {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING CDAC01 : IARR=").i(IARR, 6).text(" IP=").i(IP0, 6)
              .text(" NW=").i(NW, 6).text(" ICD=").i(ICD, 6));
  };
  if (vk.IPSWCD >= 1) entering();
  std::array<std::int64_t, 300>& fill = vk.cdFill;
  const auto chunk = static_cast<std::int64_t>(fill.size());
  if (NW <= chunk) {
    std::fill_n(fill.begin(), std::max<std::int64_t>(NW, 0), ICD);
    NCDW01(IARR, IP, NW, fill);
  } else {
    fill.fill(ICD);
    for (std::int64_t j = 0; j < NW / chunk; ++j) NCDW01(IARR, IP, chunk, fill);
    if (NW % chunk != 0) NCDW01(IARR, IP, NW % chunk, fill);
  }
  if (vk.IERR < 0) {
    vk.IERR = -1;
    ErrorReturn("CDAC01", -1, 3, true);
    entering();
  }
  if (vk.IPSWCD >= 1) {
    PrintBlank();
    Print(Line().blanks(5).text("LEAVING CDAC01 : IP=").i(IP, 6));
  }
}

}  // namespace velkor
