// The buffer pool: set-up, look-up of a word range, hand-out of a buffer and
// the consistency check.  The layout and its invariants are described in
// velkor/pool.h.
//
// The optional extended buffer area is a heap block of LENEXT words (at
// least the installation's "DHSBUF" size) reached through the control
// array's indexes from kExtendedBase on.  It is obtained on the first set-up
// of the run and kept to the end of the run.
#include "velkor/pool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/fio/pages.h"
#include "startup/util/install.h"
#include "velkor/line.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace pool {

double SizeGb(std::int64_t address) {
  std::int64_t nbyin = 8;
  IDHS00("NBYIN", nbyin, 2);
  const std::int64_t nwr = std::max<std::int64_t>(vk.NWR, 1);
  const double bytes = static_cast<double>((address + nwr) / 1024 * nbyin + nbyin);
  return bytes / 1048576.0;
}

void FileSizeLine(std::string_view lead, std::int64_t P, std::int64_t address) {
  PageLine(Line().text(lead).text("Error writing to file").i(P / kBlockLen, 2).text(" at pointer")
               .i(address, 20).text(" length").i(vk.NWR, 10).text(" file size")
               .f(SizeGb(address), 8, 3).text("GB").padded(kPageLine));
}

void TraceOn(std::int64_t kind, std::int64_t P, std::int64_t words, std::int64_t pos,
             std::int64_t index, std::int64_t buffer, std::int64_t op) {
  if (vk.IPSWMD == 0) return;
  vk.trKind = kind;
  vk.trBlockEnd = P;
  vk.trWords = words;
  vk.trPointer = pos;
  vk.trIndex = index;
  vk.trFurther = buffer;
  IOTR00(op);
}

std::int64_t BufferNumber(std::int64_t L) {
  const std::int64_t length = vk.NWR + 5;
  if (length <= 5) return -1;
  const std::int64_t main = L - vk.poolFirst;
  if (vk.poolFirst > 0 && main >= 0 && main % length == 0 && main / length < vk.poolMain)
    return main / length;
  const std::int64_t F = vk.IXHASH > 0 ? C(vk.IXHASH) : 0;
  const std::int64_t ext = L - F;
  if (F > 0 && ext >= 0 && ext % length == 0 && ext / length < vk.NBUF - vk.poolMain)
    return vk.poolMain + ext / length;
  return -1;
}

namespace {

// The list of the entry of slot h is in use only when it fits the table.
bool ListsUsable() {
  return vk.IXHASH > 0 && static_cast<std::int64_t>(vk.hashFirst.size()) == HashSize() &&
         static_cast<std::int64_t>(vk.hashNext.size()) == vk.NBUF;
}

std::int64_t& NextOf(std::int64_t L) { return vk.hashNext[static_cast<std::size_t>(BufferNumber(L))]; }

// Entry slot h's tag made t, while the tags fit the table.
void SetTag(std::int64_t h, std::uint8_t t) {
  if (std::ssize(vk.hashTags) == HashSize() && h >= 0 && h < HashSize())
    vk.hashTags[static_cast<std::size_t>(h)] = t;
}

// The key copy of buffer L; null for an index that is no buffer of the
// pool, or while the copies do not fit the pool.
VkFile::PoolKey* KeyOf(std::int64_t L) {
  const std::int64_t k = BufferNumber(L);
  if (k < 0 || k >= std::ssize(vk.hashKeys)) return nullptr;
  return &vk.hashKeys[static_cast<std::size_t>(k)];
}

}  // namespace

bool Holds(std::int64_t L, std::int64_t P, std::int64_t A) {
  // A copy that does not match settles a miss without the head; one that
  // matches is confirmed by the head, which a hit is about to use anyway.
  if (const VkFile::PoolKey* key = KeyOf(L); key != nullptr && (key->block != A || key->file != P))
    return false;
  return C(L) == A && Abs(C(L + 1)) == P;
}

void HashRecord(std::int64_t P, std::int64_t A, std::int64_t L) {
  if (VkFile::PoolKey* key = KeyOf(L)) *key = {P, A};
}

void HashInsert(std::int64_t P, std::int64_t A, std::int64_t L) {
  std::int64_t& e = HashEntry(P, A);
  SetTag(HashSlot(P, A), e == 0 ? KeyTag(P, A) : kTagShared);
  if (e == 0) e = L;
  else if (e > 0) e = -2;
  else e -= 1;
  HashRecord(P, A, L);
  if (!ListsUsable() || BufferNumber(L) < 0) return;
  std::int64_t& first = vk.hashFirst[static_cast<std::size_t>(HashSlot(P, A))];
  NextOf(L) = first;
  first = L;
}

bool HashRemove(std::int64_t P, std::int64_t A, std::int64_t L) {
  std::int64_t& e = HashEntry(P, A);
  if (e == L) e = 0;
  else if (e < 0) e += 1;
  else return false;
  SetTag(HashSlot(P, A), e == 0 ? kTagEmpty : kTagShared);
  if (VkFile::PoolKey* key = KeyOf(L)) *key = {};
  if (!ListsUsable() || BufferNumber(L) < 0) return true;
  std::int64_t* link = &vk.hashFirst[static_cast<std::size_t>(HashSlot(P, A))];
  for (std::int64_t steps = 0; *link != 0 && steps <= vk.NBUF; ++steps) {
    if (BufferNumber(*link) < 0) break;
    if (*link == L) {
      *link = NextOf(L);
      NextOf(L) = 0;
      break;
    }
    link = &NextOf(*link);
  }
  return true;
}

std::int64_t HashFind(std::int64_t P, std::int64_t A) {
  if (!ListsUsable()) return -1;
  const std::int64_t e = HashEntry(P, A);
  std::int64_t count = 0;
  std::int64_t found = 0;
  for (std::int64_t L = vk.hashFirst[static_cast<std::size_t>(HashSlot(P, A))]; L != 0;
       L = NextOf(L)) {
    if (++count > vk.NBUF || BufferNumber(L) < 0) return -1;
    if (Holds(L, P, A)) found = L;
  }
  // -1 stands for the one block left of a shared entry, -n for n blocks.
  const std::int64_t blocks = e == -1 ? 1 : e < 0 ? -e : e > 0 ? 1 : 0;
  return count == blocks ? found : -1;
}

std::int64_t PooledBuffer(std::int64_t P, std::int64_t A) {
  if (!MayHold(HashSlot(P, A), P, A)) return 0;
  const std::int64_t x = HashEntry(P, A);
  if (x > 0) return Holds(x, P, A) ? x : 0;
  return x == 0 ? 0 : HashFind(P, A);
}

void HashClear() {
  std::fill_n(Words(vk.IXHASH + 3, HashSize()).begin(), HashSize(), 0);
  std::fill(vk.hashFirst.begin(), vk.hashFirst.end(), 0);
  std::fill(vk.hashNext.begin(), vk.hashNext.end(), 0);
  std::fill(vk.hashKeys.begin(), vk.hashKeys.end(), VkFile::PoolKey{});
  std::fill(vk.hashTags.begin(), vk.hashTags.end(), kTagEmpty);
}

}  // namespace pool

using namespace pool;

namespace {

void Lead(std::string_view text) {
  PrintBlank();
  Print(Line().blanks(5).text(text));
}

void Lead(const Line& line) {
  PrintBlank();
  Print(Line().blanks(5).text(line.str()));
}

Line BufferCounts(std::int64_t area, std::int64_t count) {
  return Line().text(" BUFFER AREA=").i(area, 8).text(" BUFFER SIZE=").i(vk.NWR, 6)
      .text(" NUMBER OF BUFFERS=").i(count, 5);
}

void NotAllocated() {
  Print("   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
}

// First set-up of the run: size and obtain the extended area.
void SetUpExtendedArea() {
  vk.extPending = kFalse;
  if (vk.NBYIN <= 0) return;
  std::int64_t size = 0;
  utilka::AUXMSZ("DHSBUF  ", size);
  if (size == 0) size = vk.LENEXT * vk.NBYIN;
  else if (vk.LENEXT <= 0) vk.LENEXT = size / vk.NBYIN;
  else vk.LENEXT = std::max(vk.LENEXT, size / vk.NBYIN);
  if (vk.LENEXT <= vk.NWR) return;
  const std::int64_t bytes = vk.LENEXT * vk.NBYIN;
  vk.extRequested = bytes;
  // Zero pages come from the system as they are touched.
  WordBlock block(static_cast<std::size_t>(vk.LENEXT));
  if (!block) return;  // no memory: no area, no message
  vk.extWords = std::move(block);
  vk.extWordCount = vk.LENEXT;
  vk.extOffset = vk.NBYIN * kExtendedBase;
  vk.extFirst = vk.extOffset / vk.NBYIN + 3;
  vk.extLast = (vk.extOffset + bytes) / vk.NBYIN - 1;
  vk.extBytes = bytes;
  if ((vk.extLast - vk.extFirst + 1) / (vk.NWR + 5) <= 0) {
    NotAllocated();
    Print(Line().blanks(5).text("REQUESTED BYTES:").i(bytes, 10).text("  GRANTED BYTES:")
              .i(bytes, 10));
  }
}

// The first prime above the odd number c (c itself is never taken).
std::int64_t PrimeAbove(std::int64_t c) {
  for (std::int64_t q = c + 2;; q += 2) {
    const std::int64_t limit = std::lround(std::sqrt(static_cast<float>(q))) + 1;
    bool prime = true;
    for (std::int64_t d = 3; d <= limit; d += 2) {
      if (q % d == 0) {
        prime = false;
        break;
      }
    }
    if (prime) return q;
  }
}

// Report of a failed outstanding transfer of buffer b of file P.
void AsyncFailure(std::string_view routine, std::int64_t status, std::int64_t b, std::int64_t P,
                  bool handOut) {
  ErrorReturn(routine, status, 3, false, 0);
  const Line values = Line().i(C(b + 1), 8).text(" File address").i(C(b), 12).text(" MRC")
                          .i(Mrc(P), 12);
  if (status == -7) {
    Print("     Unable to extend file size.");
    Print(Line().blanks(5).text("Buffer index").text(values.str()));
    if (handOut) {
      vk.IERR = -7;
      PageLine(Line().text(" *** Unable to extend file size to").f(SizeGb(C(b)), 8, 3).text("GB")
                   .padded(kPageLine));
    }
  } else {
    Print(Line().blanks(5).text("Wrong status from asynchronous IO ").text("Buffer index")
              .text(values.str()));
    vk.trKind = 3;
    IOTR00(0);
    if (handOut) FileSizeLine("     ", P, C(b));
  }
  HOOK00();
}

// Status of the outstanding transfer of file P: ICHK00, then the wait.
std::int64_t Complete(std::int64_t P) {
  const std::int64_t st = ICHK00(Unit(P), Indu(P));
  if (st < 0) return st;
  const std::int64_t w = IWAT00(Unit(P));
  return w < 0 ? w : st;
}

// Hit on buffer x of P: finish its outstanding transfer when it has one and
// make it the most recently used.  0, or the failed transfer's status.
std::int64_t TakeHit(std::int64_t P, std::int64_t x, bool checkOutstanding) {
  if (checkOutstanding && Abs(Outstanding(P)) == x) {
    const std::int64_t st = Complete(P);
    if (st < 0) {
      AsyncFailure("IBTS02", st, x, P, false);
      return st;
    }
    TransferEnded(P, x, false);
  }
  MoveToFront(P, x);
  return 0;
}

// The look-up's report of a pool that was never set up or was damaged: -1
// with IERR set.  Kept out of the look-up's own code, which runs for every
// block.
[[gnu::cold, gnu::noinline]] std::int64_t PoolUnusable() {
  if (vk.IXHASH <= 0 || HashSize() <= 0)
    Print(Line(" *** ERROR Hashing table is corrupted.").text(" IXHASH:").i(vk.IXHASH, 8)
              .text(" NWHASH:").i(vk.IXHASH > 0 ? HashSize() : 0, 8));
  else
    Print(Line(" *** ERROR NWR is wrong: ").i(vk.NWR, 8));
  vk.IERR = -1;
  return -1;
}

std::int64_t ChainFault(std::int64_t flag) {
  vk.IERR = flag;
  Print(Line().blanks(5).text("ERROR RETURN FROM IBTS02 ERROR FLAG:").i(flag, 4));
  return 0;
}

// Search P's chain for the blocks of [IP, IP + N).
std::int64_t SearchChain(std::int64_t P, std::int64_t IP, std::int64_t A, std::int64_t& N) {
  std::int64_t remembered = 0;
  std::int64_t count = 0;
  std::int64_t b = C(P - 1);
  while (b > P) {
    if (++count > vk.NBUF) {
      ChainFault(-2);
      Print(Line().blanks(5).text("Chain of buffers is linked in loop. N:").i(count, 8));
      HOOK00();
      return 0;
    }
    const std::int64_t d = C(b) - IP;
    if (d < N && d + vk.NWR > 0) {
      if (d <= 0) {
        // The head tells: the copy follows it.
        HashRecord(P, C(b), b);
        std::int64_t& e = HashEntry(P, A);
        if (e == 0) {
          HOOK00();
          SetTag(HashSlot(P, A), kTagShared);
          e = b;
        } else if (e == -1) {
          e = b;
        }
        TakeHit(P, b, false);
        N = 0;
        return b;
      }
      remembered = -b;
      N = d;
    }
    b = C(b - 1);
  }
  if (b < P && b != 0) {
    ChainFault(-1);
    Print(Line().blanks(5).text("A buffer in front of control packet.").text(" INDX:").i(P, 8)
              .text(" LAD:").i(b, 12));
    HOOK00();
    vk.IPSWMD = 4;
    vk.trKind = 3;
    IOTR00(0);
    return 0;
  }
  return remembered;
}

// The least recently used buffer of the chain with head X, when it has one
// with a stamp below that of `best`.
void Candidate(std::int64_t X, std::int64_t& best) {
  if (X <= 0) return;
  const std::int64_t c = C(X - 2);
  if (c >= vk.nextBlock && C(c + 2) < C(best + 2)) best = c;
}

// The buffer taken when none is free: the least recently used of the
// files' chains.
std::int64_t OldestBuffer() {
  std::int64_t best = vk.nextBlock;
  for (std::int64_t k = 1; k <= vk.NMDF; ++k)
    if (C(kBlockLen * k - 5) >= 0) Candidate(kBlockLen * k, best);
  if (vk.NCDF > 0) {
    Candidate(vk.cdMaster, best);
    if (vk.cdFile > 0)
      for (std::int64_t ia = 1; ia <= vk.NCDA; ++ia) Candidate(vk.cdFile + kCdPacketLen * ia, best);
  }
  return best;
}

// Blocks moved together are worth it only in a pool that holds many more.
bool Gathering() { return vk.IPSWMD == 0 && vk.NBUF >= kGatherPool && vk.NWR > 0; }

// With the modified block of buffer L about to be written, write the
// modified blocks of Q that follow it in the file along with it, in one
// transfer, and mark them unchanged.  False when there are none or the
// transfer did not move them all: L is then written on its own.
bool WriteGathered(std::int64_t Q, std::int64_t L) {
  if (!Gathering() || Q > kBlockLen * vk.NMDF) return false;
  const std::int64_t nwr = vk.NWR;
  std::array<std::int64_t, kGather> run{L};
  std::size_t n = 1;
  for (; n < kGather; ++n) {
    const std::int64_t b = PooledBuffer(Q, C(L) + static_cast<std::int64_t>(n) * nwr);
    if (b <= 0 || C(b + 1) != Q || !Linked(b) || Abs(Outstanding(Q)) == b) break;
    run[n] = b;
  }
  if (n == 1) return false;
  std::array<std::span<std::int64_t>, kGather> pieces;
  for (std::size_t k = 0; k < n; ++k) pieces[k] = Words(run[k] + 3, nwr);
  const std::int64_t res =
      TransferBlocks(true, Unit(Q), std::span(pieces).first(n), C(L), Indu(Q));
  if (res != static_cast<std::int64_t>(n) * nwr) return false;
  for (std::size_t k = 1; k < n; ++k) C(run[k] + 1) = -Q;
  return true;
}

void StealLine(std::string_view what, std::int64_t P, std::int64_t L) {
  if (vk.IPSWMD > -4) return;
  Print(Line().text(" IBGT02 ").text(what).text(" BUFFER: I=").i(P, 6).text(" K=").i(C(L + 1), 6)
            .text(" LAD=").i(L, 6).i(C(L - 1), 6).i(C(L - 2), 6));
}

}  // namespace

void BUOP01() {
  if (vk.IPSWAL >= 2) Lead("ENTERING BUOP01");
  vk.NUSE = 1;
  vk.hashFirst.clear();
  vk.hashNext.clear();
  vk.hashKeys.clear();
  vk.hashTags.clear();
  vk.hashReciprocal = 0;
  vk.hashDivisor = 0;
  vk.poolFirst = vk.poolMain = 0;
  vk.aheadFile = 0;
  vk.aheadBlock = -1;
  vk.poolSeen.clear();
  vk.poolLooks = vk.poolReuses = 0;
  vk.bypassed.fill(0);
  vk.partBypassed = {};
  const std::int64_t N0 = vk.nextBlock;
  if (IsTrue(vk.extPending)) SetUpExtendedArea();
  const std::int64_t F = vk.extFirst;
  const std::int64_t G = vk.extLast;
  const std::int64_t E = F > 0 ? (G - F + 1) / (vk.NWR + 5) : 0;
  const std::int64_t E1 = std::max<std::int64_t>(E, 0);

  const std::int64_t H = N0 + 2;
  C(H - 2) = H;
  C(H - 1) = H;
  vk.IXHASH = H;

  const std::int64_t n = (vk.LENGT - 3 * E1 - (N0 + 3) - 199) / (vk.NWR + 8);
  if (n < 3) {
    vk.NBUF = n;
    vk.nextBlock = N0 + 3;
    vk.IERR = -5;
    Lead(Line(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =").i(vk.IERR, 3));
    Lead(Line("Insufficient buffer area: LENGTH=").i(vk.LENGT, 6).text(" NEXT=")
             .i(vk.nextBlock, 5).text(" LNGTBF=").i(vk.NWR + 5, 5));
    Lead(BufferCounts(vk.LENGT - vk.nextBlock, n));
    Lead("LEAVING BUOP01");
    return;
  }

  const std::int64_t T = 3 * (n + E1);
  const std::int64_t nwhash = PrimeAbove(T % 2 != 0 ? T : T + 1);
  C(H) = F;
  C(H + 1) = nwhash;
  vk.nextBlock = N0 + 5 + nwhash;
  if (vk.IPSWAL >= 0)
    Print(Line().blanks(4).text(" HASHING TABLE WITH ").i(nwhash, 6).text(" ENTRIES AT INDEX")
              .i(H, 5));

  const std::int64_t length = vk.NWR + 5;
  const std::int64_t m = (vk.LENGT - vk.nextBlock - 199) / length;
  vk.NBUF = m;
  vk.nextBlock += 2;
  for (std::int64_t j = 0; j < m; ++j) {
    const std::int64_t L = vk.nextBlock + j * length;
    C(L) = C(L + 1) = C(L + 2) = 0;
    LinkBack(H, L);
  }
  if (vk.IPSWAL >= 0) Print(Line().blanks(4).text(BufferCounts(vk.LENGT - vk.nextBlock, m).str()));

  if (E >= 3) {
    for (std::int64_t j = 0; j < E; ++j) {
      const std::int64_t L = F + j * length;
      C(L) = C(L + 1) = C(L + 2) = 0;
      LinkBack(H, L);
    }
    if (vk.IPSWAL >= 0) {
      Print(Line().blanks(4).text(" EXTENDED BUFFER AREA=").i(G - F + 1, 12).text(" BUFFER SIZE=")
                .i(vk.NWR, 6).text(" NUMBER OF BUFFERS=").i(E, 5));
      PrintBlank();
    }
    vk.NBUF = m + E;
  }
  vk.poolFirst = vk.nextBlock;
  vk.poolMain = m;
  vk.hashFirst.assign(static_cast<std::size_t>(nwhash), 0);
  vk.hashNext.assign(static_cast<std::size_t>(vk.NBUF), 0);
  vk.hashKeys.assign(static_cast<std::size_t>(vk.NBUF), VkFile::PoolKey{});
  vk.hashTags.assign(static_cast<std::size_t>(nwhash), kTagEmpty);
  vk.hashReciprocal = UINT64_MAX / static_cast<std::uint64_t>(nwhash);
  vk.hashDivisor = nwhash;
  vk.bypassSlots = BypassSlots(vk.NBUF);
  vk.poolSeen.assign(static_cast<std::size_t>(vk.NBUF), 0);
  // The start-up cleared the array; a stale table would misdirect look-ups.
  HashClear();
  if (vk.IPSWAL >= 2) Lead("LEAVING BUOP01");
}

void PoolOwnPages() {
  platform::fio::OwnPages(vk.control.data(), ControlArray::size() * sizeof(std::int64_t));
  platform::fio::OwnPages(vk.extWords.get(), vk.extWords.size() * sizeof(std::int64_t));
}

std::int64_t IBTS02(std::int64_t INDX, std::int64_t IP, std::int64_t /*unused*/,
                    std::int64_t& N) {
  const std::int64_t P = INDX;
  if (vk.IXHASH <= 0 || HashSize() <= 0 || vk.NWR <= 0) [[unlikely]]
    return PoolUnusable();
  const std::int64_t nwr = vk.NWR;
  const std::int64_t r = InBlock(IP);
  const std::int64_t A = IP - r;
  const std::int64_t h = HashSlot(P, A);
  const std::int64_t x = MayHold(h, P, A) ? C(vk.IXHASH + 3 + h) : 0;
  // The entry's tag named this block: the head decides at once, as the hit
  // that it mostly is needs the head anyway.
  const bool mine = x > 0 && BufferNumber(x) >= 0;
  if (mine) Prefetch(x);
  if (mine && C(x) == A && Abs(C(x + 1)) == P) {
    const std::int64_t st = TakeHit(P, x, true);
    if (st < 0) return st;
    N = 0;
    return x;
  }
  if (x < 0) {
    // A shared entry: its list tells whether the block is pooled.
    const std::int64_t b = HashFind(P, A);
    if (b < 0) return SearchChain(P, IP, A, N);
    if (b > 0) {
      if (x == -1) HashEntry(P, A) = b;
      const std::int64_t st = TakeHit(P, b, true);
      if (st < 0) return st;
      N = 0;
      return b;
    }
  }
  for (std::int64_t a = A + nwr; a - A < r + N; a += nwr) {
    const std::int64_t g = HashSlot(P, a);
    if (!MayHold(g, P, a)) continue;
    const std::int64_t y = C(vk.IXHASH + 3 + g);
    std::int64_t b = 0;
    if (y < 0) {
      b = HashFind(P, a);
      if (b < 0) return SearchChain(P, IP, A, N);
    } else if (y > 0 && Holds(y, P, a)) {
      b = y;
    }
    if (b > 0) {
      N = a - IP;
      return -b;
    }
  }
  return 0;
}

bool pool::ReadAhead(std::int64_t P, std::int64_t L, std::int64_t A) {
  const std::int64_t nwr = vk.NWR;
  const bool sequential = vk.aheadFile == P && vk.aheadBlock == A - nwr;
  vk.aheadFile = P;
  vk.aheadBlock = A;
  if (!sequential || !Gathering() || P > kBlockLen * vk.NMDF) return false;
  // Blocks of written data that the file holds whole.
  const std::int64_t length = C(Abs(Unit(P)));
  const std::int64_t mrc = Mrc(P);
  if (length < 0 || mrc <= 0) return false;
  const std::int64_t end = std::min((mrc - 1) / nwr * nwr + nwr, length / nwr * nwr);
  std::array<std::int64_t, kGather> run{L};
  std::size_t n = 1;
  for (; n < kGather; ++n) {
    const std::int64_t a = A + static_cast<std::int64_t>(n) * nwr;
    if (a + nwr > end || PooledBuffer(P, a) != 0) break;
    // Only a buffer that can be had without a transfer of its own.
    std::int64_t lad = 0;
    if (!FreeBufferLeft()) {
      lad = OldestBuffer();
      const std::int64_t owner = Abs(C(lad + 1));
      if (lad < vk.nextBlock || C(lad + 1) > 0 || (owner != 0 && Outstanding(owner) != 0) ||
          std::find(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(n), lad) !=
              run.begin() + static_cast<std::ptrdiff_t>(n))
        break;
    }
    const std::int64_t b = IBGT02(P, a, lad);
    if (b <= 0) break;
    C(b) = a;
    C(b + 1) = -P;
    HashInsert(P, a, b);
    run[n] = b;
  }
  std::int64_t res = 0;
  if (n > 1) {
    std::array<std::span<std::int64_t>, kGather> pieces;
    for (std::size_t k = 0; k < n; ++k) pieces[k] = Words(run[k] + 3, nwr);
    res = TransferBlocks(false, Unit(P), std::span(pieces).first(n), A, Indu(P));
  }
  // The blocks that did not come whole leave the pool again.
  const std::size_t whole = res > 0 ? static_cast<std::size_t>(res / nwr) : 0;
  for (std::size_t k = std::max<std::size_t>(whole, 1); k < n; ++k) {
    HashRemove(P, C(run[k]), run[k]);
    C(run[k]) = C(run[k] + 1) = C(run[k] + 2) = 0;
    Unlink(run[k]);
    LinkBack(vk.IXHASH, run[k]);
  }
  if (whole == 0) return false;
  for (std::size_t k = 1; k < whole; ++k) Stamp(run[k]);
  vk.aheadBlock = C(run[whole - 1]);
  return true;
}

std::int64_t IBGT02(std::int64_t INDX, std::int64_t X, std::int64_t LAD) {
  const std::int64_t P = INDX;
  const std::int64_t H = vk.IXHASH;
  std::int64_t L = LAD;
  bool unchanged = false;  // L's block became equal to the file just now
  if (L <= 0) {
    const std::int64_t f = C(H - 1);
    if (f > H && C(H - 2) > H) {
      StealLine("FREE", P, f);
      Unlink(f);
      C(f - 2) = C(f - 1) = 0;
      L = f;
    } else {
      const std::int64_t best = OldestBuffer();
      StealLine("STOLEN", P, best);
      L = best;
    }
  }
  const std::int64_t Q0 = Abs(C(L + 1));
  if (Q0 != 0 && Outstanding(Q0) != 0) {
    const std::int64_t s = Abs(Outstanding(Q0));
    const std::int64_t st = Complete(Q0);
    if (st < 0) {
      AsyncFailure("IBGT02", st, s, Q0, true);
      return -Abs(st);
    }
    Outstanding(Q0) = 0;
    if (vk.IPSWMD != 0) IBST02(C(s + 1), -Q0, 1);
    C(s + 1) = -Q0;
    if (C(s + 2) <= C(L + 2)) {
      // The finished buffer is the older one: it is taken instead.
      if (Linked(s)) Unlink(s);
      C(s - 2) = C(s - 1) = 0;
      L = s;
      unchanged = true;
    } else if (Detached(s)) {
      C(s - 2) = C(s - 1) = 0;
      LinkBack(Q0, s);
    }
  }
  if (!unchanged) {
    if (Linked(L)) {
      Unlink(L);
      C(L - 2) = C(L - 1) = 0;
    }
    if (C(L + 1) > 0) {
      const std::int64_t Q = C(L + 1);
      Trace(vk.trKind, Q, vk.NWR, C(L), 0, L, 1);
      const std::int64_t res = WriteGathered(Q, L)
                                   ? vk.NWR
                                   : IOUT00(Unit(Q), vk.NWR, Words(L + 3, vk.NWR), C(L), Indu(Q));
      if (res != vk.NWR) {
        Print(Line(" *** ERROR FROM IBGT02 ***").text(" ERROR WRITING BUFFER TO FILE").i(res, 10)
                  .i(X, 10).i(vk.NWR, 10));
        vk.trKind = 3;
        vk.IPSWMD = 3;
        IOTR00(0);
        vk.IPSWMD = 0;
        HOOK00();
        if (res == -7) vk.IERR = -7;
        FileSizeLine("     ", Q, C(L));
        // A write that moved nothing must not look like buffer 0.
        return res == 0 ? -1 : -Abs(res);
      }
    }
  }
  if (C(L + 1) != 0) {
    if (!HashRemove(Abs(C(L + 1)), C(L), L)) {
      Print(Line(" IBGT02 Undetected error in hashing table.")
                .i(HashSlot(Abs(C(L + 1)), C(L)), 6).i(HashEntry(Abs(C(L + 1)), C(L)), 6).i(L, 6)
                .i(C(L + 1), 6));
      HOOK00();
      HCHK02();
      return -255;
    }
    if (vk.IPSWMD != 0) IBST02(C(L + 1), 0, 1);
  }
  C(L) = C(L + 1) = C(L + 2) = 0;
  if (const std::int64_t k = BufferNumber(L); k >= 0 && k < std::ssize(vk.poolSeen))
    vk.poolSeen[static_cast<std::size_t>(k)] = 0;
  LinkFront(P, L);
  return L;
}

void HCHK02() {
  const std::int64_t H = vk.IXHASH;
  const std::int64_t nwhash = HashSize();
  std::int64_t active = 0, previous = 0, unused = 0, collisions = 0;
  for (std::int64_t i = 0; i < nwhash; ++i) {
    const std::int64_t x = C(H + 3 + i);
    if (x > 0) {
      ++active;
      const std::int64_t ic = (Abs(C(x + 1)) + C(x)) % nwhash;
      if (ic != i) {
        Print(" ERROR  HCHK02 Hash table entry is wrong.");
        Print(Line("        IC =").i(ic, 6).text(" is not equal to  IH =").i(i, 6));
        Print(Line("        LAD=").i(x, 8).text(" NRBUF=").i(C(x + 1), 8).text(" IBUF=")
                  .i(C(x), 12));
      }
    } else if (x == -1) {
      ++previous;
    } else if (x == 0) {
      ++unused;
    } else {
      collisions += -x;
    }
  }
  Print(Line("     Hashing table size").i(nwhash, 6));
  Print(Line("     Active entries    ").i(active, 6));
  Print(Line("     Previous collision").i(previous, 6));
  Print(Line("     Collision entries ").i(collisions, 6));
  Print(Line("     Unused entries    ").i(unused, 6));
  Print(Line("     Free Buffers      ").i(vk.NBUF - collisions - active - previous, 6));
  if (vk.NBUF < collisions + active + previous)
    Print(" ERROR  HCHK02 Number of Entries exceed Buffers.");
  if (vk.IPSWMD > 2) Print(Line("ENTERING HCHK02 : IFILE=").i(1, 5));

  std::int64_t lastMrc = 0;
  auto errorReport = [&]() {
    ErrorHeading("HCHK02");
    Print(ErrorFlag(vk.IERR, 5, 0));
    if (vk.IPSWMD > 0) Print(Line("LEAVING HCHK02 : NW=").i(lastMrc, 8));
  };
  std::int64_t files = vk.NMDF + (vk.cdMaster > 0 ? 1 : 0);
  for (std::int64_t f = 1; f <= files; ++f) {
    const std::int64_t P = f <= vk.NMDF ? kBlockLen * f : vk.cdMaster;
    if ((Mrc(P) == 0 && Word(P, 14) == 0) || Word(P, 13) < 0) continue;
    lastMrc = Mrc(P);
    if (Outstanding(P) < 0) {
      const std::int64_t t = -Outstanding(P);
      const std::int64_t st = Complete(P);
      if (st < 0) {
        vk.IERR = -211;
        Print(Line(" *** Error from finish of asyncronous transfer. IST:").i(st, 6));
        errorReport();
        return;
      }
      Outstanding(P) = 0;
      C(t + 1) = -P;
      if (Detached(t)) {
        C(t - 2) = C(t - 1) = 0;
        LinkBack(P, t);
      }
    }
    std::int64_t count = 0;
    for (std::int64_t b = C(P - 1); b > P; b = C(b - 1)) {
      if (++count > vk.NBUF) {
        vk.IERR = -204;
        Print(Line("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:").i(count, 8));
        errorReport();
        return;
      }
      const std::int64_t h = (P + C(b)) % nwhash;
      std::int64_t& e = C(H + 3 + h);
      if (e == b || e < -1) continue;
      if (e == -1) {
        e = b;
        continue;
      }
      vk.IERR = -255;
      Print(" HCHK02 Undetected error in hashing table.");
      Print(Line("        Hash value        ").i(h, 8));
      Print(Line("        Hash table index  ").i(H, 8));
      Print(Line("        Hash table entry L").i(e, 8));
      Print(Line("        Buffer index   LAD").i(b, 8));
      Print(Line("        NRBUF             ").i(C(b + 1), 8));
      Print(Line("        Record Address").i(C(b), 12));
      vk.trKind = 3;
      IOTR00(0);
      Print("     Hashing table");
      for (std::int64_t i = 0; i < nwhash; i += 10) {
        Line row;
        row.blanks(5);
        for (std::int64_t j = i; j < std::min(i + 10, nwhash); ++j) row.i(C(H + 3 + j), 10);
        Print(row);
      }
      HOOK00();
      errorReport();
      return;
    }
  }
  if (vk.IPSWMD > 0) Print(Line("LEAVING HCHK02 : NW=").i(lastMrc, 8));
}

}  // namespace velkor
