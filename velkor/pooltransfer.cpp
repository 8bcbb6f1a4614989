// Block reads and writes through the buffer pool.
//
// A request is cut at block boundaries.  Each piece is served from a pooled
// block, from a block brought into a buffer, or - for requests of at least
// DIRTRA words at an aligned position, for whole blocks that bypass a full
// pool (velkor/pool.h), and for the part of a block that a read bypassing
// it wants - straight between the caller's array and the file:
//   * a direct read is overlaid with the pooled modified blocks of its
//     range, which are newer than the file;
//   * a direct write first discards the pooled blocks that it replaces whole.
// A write beyond the block-aligned end E of the written data clears the
// blocks between E and the new block on file first when LZERO is on, so
// that no stale bytes of an earlier use of the file can be read back.
//
// With LASY on, a completed request starts the write of the least recently
// used modified buffer of the file (write-behind); the buffer is detached
// from its chain until the next pool operation on the file finishes it.
//
// The caller's words are moved as byte images, so arrays of doubles can be
// handed in as words.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "velkor/line.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using namespace pool;

namespace {

constexpr std::int64_t kRead = 2;
constexpr std::int64_t kWrite = 1;
constexpr std::int64_t kOpEntry = 0;
constexpr std::int64_t kOpBlock = 1;
constexpr std::int64_t kOpCopy = 2;
// Short writes of one clearing block tried before the clearing gives up.
constexpr int kClearTries = 8;

// The bypass of a full pool by requests that find little to re-use
// (velkor/pool.h): the counts are halved past kLooksKept; none bypasses
// before kLooksFirst look-ups, nor while one in kReuseShare found a block
// handed out before.
constexpr std::int64_t kLooksKept = 4096;
constexpr std::int64_t kLooksFirst = 256;
constexpr std::int64_t kReuseShare = 8;

// Whether buffer L's block was handed to a request; null for an index that
// is no buffer of the pool.
std::uint8_t* Seen(std::int64_t L) {
  const std::int64_t k = BufferNumber(L);
  return k >= 0 && k < std::ssize(vk.poolSeen) ? &vk.poolSeen[static_cast<std::size_t>(k)] : nullptr;
}

void Handed(std::int64_t L) {
  if (std::uint8_t* f = Seen(L)) *f = 1;
}

// A request's look-up found buffer L (0: no pooled block).
void CountLook(std::int64_t L) {
  if (++vk.poolLooks > kLooksKept) {
    vk.poolLooks /= 2;
    vk.poolReuses /= 2;
  }
  if (L <= 0) return;
  if (const std::uint8_t* f = Seen(L); f != nullptr && *f != 0) ++vk.poolReuses;
}

// Whether block A of P, missed by a request that may bypass the full pool,
// is noted in the record of bypassed blocks: one that bypassed lately and
// is asked for again leaves the record (and takes a buffer); any other is
// noted.
bool NotedBefore(std::int64_t P, std::int64_t A) {
  const auto [slot, tag] = BypassPlace(P, A);
  std::uint32_t* pair = &vk.bypassed[slot];
  if (pair[0] == tag || pair[1] == tag) {
    if (pair[0] == tag) pair[0] = pair[1];
    pair[1] = 0;
    return true;
  }
  pair[1] = pair[0];
  pair[0] = tag;
  return false;
}

// Whether the miss of whole blocks from block A of P on bypasses the pool.
bool Bypass(std::int64_t P, std::int64_t A) {
  if (FreeBufferLeft() || vk.poolLooks < kLooksFirst || vk.poolReuses * kReuseShare >= vk.poolLooks)
    return false;
  return !NotedBefore(P, A);
}

// Whether the miss of part of block A of P bypasses the pool: the words
// asked for are read alone.  A block read in part is not read again soon
// when the record has forgotten it, however well the pool serves other
// blocks, so the pool's share of re-use does not count here; a read of the
// block that bypassed just before (a record's length word, then the
// record) bypasses again without a note, as one use of the block.
// Only the MD-files' reads do: the control-data arrays keep the blocks
// of their file in chains of their own (cdarray.cpp), which the look-up
// does not see.
bool BypassPart(std::int64_t P, std::int64_t A) {
  if (P > kBlockLen * vk.NMDF || FreeBufferLeft() || vk.poolLooks < kLooksFirst) return false;
  if (vk.partBypassed.file == P && vk.partBypassed.block == A) return true;
  if (NotedBefore(P, A)) return false;
  vk.partBypassed = {P, A};
  return true;
}

// Whether the pool took a write of the MD-file ending at P since it was
// opened (VkFile::poolWritten); any other file counts as written, so that
// its reads keep to the pool.
bool WrittenThroughPool(std::int64_t P) {
  const std::int64_t f = P / kBlockLen;
  return P > kBlockLen * vk.NMDF || f < 1 || f > kMaxFileNumbers || vk.poolWritten[static_cast<std::size_t>(f)] != 0;
}

// Whether the transfer trace (IOTR00) lists a request's transfers.
bool TransfersListed() { return std::abs(vk.IPSWMD) > 2 || std::abs(vk.IPSWCD) > 2; }

// Whether a read of the MD-file ending at P may be copied out of its map
// past the pool, where the map serves its words.
bool PastPool(std::int64_t P) { return !TransfersListed() && !WrittenThroughPool(P) && vk.DIRTRA >= 0; }

void NoteWrittenThroughPool(std::int64_t P) {
  if (const std::int64_t f = P / kBlockLen; f >= 0 && f <= kMaxFileNumbers) vk.poolWritten[static_cast<std::size_t>(f)] = 1;
}

void CopyOut(std::int64_t from, std::span<std::int64_t> to, std::int64_t n) {
  std::memcpy(to.data(), Words(from, n).data(), static_cast<std::size_t>(n) * 8);
}

void CopyIn(std::span<const std::int64_t> from, std::int64_t to, std::int64_t n) {
  std::memcpy(Words(to, n).data(), from.data(), static_cast<std::size_t>(n) * 8);
}

void Fill(std::int64_t from, std::int64_t n) {
  if (n > 0) std::fill_n(Words(from, n).begin(), n, vk.IZERO);
}

std::int64_t E(std::int64_t mrc) {
  if (mrc == 0) return 0;
  return (mrc - 1) / vk.NWR * vk.NWR + vk.NWR;
}

bool Aligned(std::int64_t P, std::int64_t pos, std::int64_t r) {
  const std::int64_t sector = Word(P, 13);
  return sector > 1 ? Remainder(pos, sector) == 0 : r == 0;
}

void SetState(std::int64_t L, std::int64_t state) {
  if (vk.IPSWMD != 0) IBST02(C(L + 1), state, 1);
  C(L + 1) = state;
}

// Take buffer b's block out of the pool and put b on the free chain.
// 0, or -255 when the table does not know the block.
std::int64_t Discard(std::int64_t b) {
  if (!HashRemove(Abs(C(b + 1)), C(b), b)) {
    Print(Line(" Undetected error in hashing table.").i(HashEntry(Abs(C(b + 1)), C(b)), 6).i(b, 6)
              .i(C(b + 1), 6).i(C(b), 6));
    return -255;
  }
  SetState(b, 0);
  C(b) = C(b + 2) = 0;
  if (Linked(b)) Unlink(b);
  LinkBack(vk.IXHASH, b);
  return 0;
}

// Start the write-behind of P's least recently used buffer.  0, or -12
// (-7 when the file could not be extended).  A write that fails leaves the
// buffer modified in its chain.
std::int64_t WriteBehind(std::int64_t P) {
  if (!IsTrue(vk.LASY) || Outstanding(P) < 0 || P > kBlockLen * vk.NMDF) return 0;
  const std::int64_t t = C(P - 2);
  if (t == P || C(t - 2) == P || C(t + 1) <= 0 || !Linked(t)) return 0;
  Unlink(t);
  C(t - 2) = C(t - 1) = -P;
  Outstanding(P) = -t;
  ICNT00(Unit(P));
  const std::int64_t res = IOUT00(Unit(P), vk.NWR, Words(t + 3, vk.NWR), C(t), Indu(P));
  if (res == vk.NWR) return 0;
  Outstanding(P) = 0;
  C(t - 2) = C(t - 1) = 0;
  LinkBack(P, t);
  return res == -7 ? -7 : -12;
}

[[gnu::cold]] void ErrorHeader(std::int64_t kind, std::int64_t status, std::int64_t P, std::int64_t NW,
                 std::int64_t IP) {
  if (kind == kRead) {
    ErrorHeading("IBRD02");
    Print(ErrorFlag(status, 3, 0));
    Print(Line("INPUT ARGUMENTS : INDX=").i(P, 4).text(" NW=").i(NW, 5).text(" IP=").i(IP, 15));
  } else {
    ErrorHeading("IBWT02", 2);
    Print(ErrorFlag(status, 3, 0));
    Print(Line("Input arguments: INDX=").i(P, 4).text(" NW=").i(NW, 8).text(" IP=").i(IP, 12));
  }
}

// One request of IBRD02 or IBWT02.
class Request {
 public:
  Request(std::int64_t kind, std::int64_t P, std::int64_t NW, std::int64_t IP)
      : kind_(kind), P_(P), NW_(NW), IP_(IP), pos_(IP >= 1 ? IP - 1 : 0), left_(NW) {}

  std::int64_t Read(std::span<std::int64_t> data);
  std::int64_t Write(std::span<const std::int64_t> data);

 private:
  // The reports of a failed request, kept out of the request's common path.
  [[gnu::cold, gnu::noinline]] std::int64_t Fail(std::int64_t status) {
    vk.trKind = 3;
    vk.trStatus = status;
    ErrorHeader(kind_, status, P_, NW_, IP_);
    HOOK00();
    return status;
  }
  // No buffer could be had: the write shows its header a second time with
  // the block address in the flag's place.
  [[gnu::cold, gnu::noinline]] std::int64_t FailNoBuffer(std::int64_t A) {
    ErrorHeader(kind_, -6, P_, NW_, IP_);
    if (kind_ == kWrite) ErrorHeader(kind_, A, P_, NW_, IP_);
    vk.trKind = 3;
    vk.trStatus = -6;
    HOOK00();
    return -6;
  }
  void Trace(std::int64_t buffer, std::int64_t op) const {
    pool::Trace(kind_, P_, left_, pos_, k_ + 1, buffer, op);
  }
  void Advance(std::int64_t n) {
    k_ += n;
    pos_ += n;
    left_ -= n;
  }
  // Did the look-up fail?  It stops the request when it set IERR or
  // returned a failed transfer's status.
  bool LookupFailed(std::int64_t L) const {
    return (!sticky_ && vk.IERR < 0) || (L < 0 && -L < vk.nextBlock);
  }
  std::int64_t Finish(std::int64_t& IP) {
    IP = pos_ + 1;
    const std::int64_t st = WriteBehind(P_);
    if (st < 0) return Fail(st);
    return NW_;
  }
  std::int64_t FinishOutstanding() {
    const std::int64_t st = FinishWriteBehind(P_, kind_ == kRead ? " IU=" : " INDF=");
    return st < 0 ? Fail(st) : 0;
  }
  std::int64_t ReadBlock(std::int64_t L, std::int64_t A);
  std::int64_t Overlay(std::span<std::int64_t> data, std::int64_t count);

  std::int64_t kind_;
  std::int64_t P_;
  std::int64_t NW_;
  std::int64_t IP_;
  std::int64_t pos_;
  std::int64_t left_;
  std::int64_t k_ = 0;
  bool sticky_ = vk.IERR < 0;

 public:
  std::int64_t& pos() { return pos_; }
};

// Bring block A of the file into buffer L (already in the table): the words
// the file does not deliver get the fill value.  0, or -3.
std::int64_t Request::ReadBlock(std::int64_t L, std::int64_t A) {
  Trace(L, kOpBlock);
  const std::int64_t res = IINP00(Unit(P_), vk.NWR, Words(L + 3, vk.NWR), A, Indu(P_));
  std::int64_t count = 0;
  if (res == -3) count = 0;
  else if (res >= 0 && res <= vk.NWR) count = res;
  else return -3;
  Fill(L + 3 + count, vk.NWR - count);
  return 0;
}

// Lay the pooled modified blocks over the `count` words just read directly
// from pos on.  0, or -7 for a pooled buffer without a block.
std::int64_t Request::Overlay(std::span<std::int64_t> data, std::int64_t count) {
  std::int64_t p = pos_;
  std::int64_t k = k_;
  std::int64_t rest = count;
  while (rest > 0) {
    std::int64_t N = rest;
    const std::int64_t res = IBTS02(P_, p, 0, N);
    if (res == 0) break;
    if (LookupFailed(res)) return -1;
    const std::int64_t b = Abs(res);
    if (res < 0) {
      p += N;
      k += N;
      rest -= N;
    }
    const std::int64_t off = p % vk.NWR;
    const std::int64_t m = std::min(rest, vk.NWR - off);
    if (C(b + 1) > 0) {
      CopyOut(b + 3 + off, data.subspan(static_cast<std::size_t>(k)), m);
      Stamp(b);
    } else if (C(b + 1) == 0) {
      return -7;
    }
    p += m;
    k += m;
    rest -= m;
  }
  return 0;
}

std::int64_t Request::Read(std::span<std::int64_t> data) {
  vk.trKind = kind_;
  Trace(0, kOpEntry);
  // Positions start at 1; the end is formed wide, so that no position or
  // written length read from a file can overflow it.
  if (IP_ < 1 || static_cast<__int128>(pos_) + NW_ > static_cast<__int128>(Mrc(P_)) + 1)
    return Fail(-20);
  std::int64_t IP = IP_;
  if (NW_ == 0) return Finish(IP);
  if (NW_ < 0 || NW_ > static_cast<std::int64_t>(data.size())) return Fail(-4);
  const std::int64_t nwr = vk.NWR;
  // A file that the pool took no write of holds what the pool would give:
  // where the file's map serves the words, they are copied out of it, and
  // the look-ups and the blocks brought into the pool for them are saved.
  // A request whose transfers are listed goes through the pool, so that
  // its listing is as ever.
  if (PastPool(P_) &&
      ReadMapped(Unit(P_), left_, data.subspan(static_cast<std::size_t>(k_)), pos_, Indu(P_)) == left_) {
    Advance(left_);
    return Finish(IP);
  }
  bool direct = true;  // off once the file's physical end was met
  while (left_ > 0) {
    const std::int64_t r = InBlock(pos_);
    const std::int64_t A = pos_ - r;
    std::int64_t N = left_;
    std::int64_t L = IBTS02(P_, pos_, 0, N);
    if (LookupFailed(L)) return Fail(-1);
    if (L <= 0) {
      if (Outstanding(P_) < 0) {
        if (const std::int64_t st = FinishOutstanding(); st < 0) return st;
        continue;
      }
      CountLook(0);
      // Whole blocks, or the words of one block that a short read wants,
      // that bypass the pool go straight into the caller's array: a short
      // read would otherwise bring its whole block in for a few words.
      const bool whole = left_ >= nwr && Aligned(P_, pos_, r);
      if (direct && vk.DIRTRA >= 0 &&
          (whole ? left_ >= vk.DIRTRA || Bypass(P_, A) : BypassPart(P_, A))) {
        const std::int64_t n = whole ? left_ - Remainder(left_ + r, nwr) : std::min(nwr - r, left_);
        std::int64_t got = 0;
        while (got < n) {
          Trace(0, kOpBlock);
          const std::int64_t want = n - got;
          const std::span<std::int64_t> into = data.subspan(static_cast<std::size_t>(k_ + got));
          const std::int64_t res = whole ? IINP00(Unit(P_), want, into, pos_ + got, Indu(P_))
                                         : ReadPart(Unit(P_), want, into, pos_ + got, Indu(P_));
          if (res == -3) {
            direct = false;
            break;
          }
          if (res <= 0) return Fail(-1);
          got += std::min(res, want);
          // The file ends inside the piece, perhaps within a sector: the
          // rest goes through a buffer, which gives the fill value for the
          // words the file lacks.
          if (res < want) {
            direct = false;
            break;
          }
        }
        if (got > 0) {
          // The look-up found no block of the request pooled (0) or the
          // first one after pos (< 0).
          const std::int64_t st = L < 0 ? Overlay(data, got) : 0;
          if (st < 0) return Fail(st);
          Advance(got);
          continue;
        }
      }
      // Buffered miss.
      L = IBGT02(P_, A, 0);
      if (L <= 0) {
        if (L == -7) {
          Print("     Unable to extend file size.");
          return Fail(-7);
        }
        return FailNoBuffer(A);
      }
      C(L) = A;
      SetState(L, -P_);
      HashInsert(P_, A, L);
      if (!ReadAhead(P_, L, A) && ReadBlock(L, A) < 0) {
        Discard(L);
        return Fail(-3);
      }
    } else {
      CountLook(L);
    }
    const std::int64_t n = std::min(nwr - r, left_);
    Trace(L, kOpCopy);
    CopyOut(L + 3 + r, data.subspan(static_cast<std::size_t>(k_)), n);
    Advance(n);
    Stamp(L);
    Handed(L);
  }
  return Finish(IP);
}

std::int64_t Request::Write(std::span<const std::int64_t> data) {
  vk.trKind = kind_;
  Trace(0, kOpEntry);
  NoteWrittenThroughPool(P_);
  std::int64_t IP = IP_;
  if (NW_ == 0) return Finish(IP);
  if (NW_ < 0 || NW_ > static_cast<std::int64_t>(data.size())) return Fail(-4);
  // A position before the file's start, or a request past the last
  // position there is.
  if (IP_ < 1 || NW_ > INT64_MAX - pos_) return Fail(-4);
  const std::int64_t nwr = vk.NWR;
  while (left_ > 0) {
    const std::int64_t r = InBlock(pos_);
    const std::int64_t A = pos_ - r;
    std::int64_t N = r + left_;
    std::int64_t L = IBTS02(P_, A, 0, N);
    if (LookupFailed(L)) return Fail(-1);
    if (L <= 0) {
      if (Outstanding(P_) < 0) {
        if (const std::int64_t st = FinishOutstanding(); st < 0) return st;
        continue;
      }
      if (Mrc(P_) < 0) return Fail(-9);
      CountLook(0);
      const std::int64_t end = E(Mrc(P_));
      const bool clearing = IsTrue(vk.LZERO) && A > end;
      if (!clearing && left_ >= nwr && Aligned(P_, pos_, r) &&
          (left_ >= vk.DIRTRA || Bypass(P_, A))) {
        const std::int64_t n = left_ - Remainder(left_ + r, nwr);
        // The direct write replaces the later pooled blocks of its range whole.
        for (;;) {
          std::int64_t range = n + r;
          const std::int64_t x = IBTS02(P_, A, 0, range);
          if (LookupFailed(x)) return Fail(-1);
          if (x >= 0) {
            L = x;
            break;
          }
          const std::int64_t st = Discard(-x);
          if (st < 0) return Fail(st);
        }
        if (L == 0) {
          std::int64_t done = 0;
          while (done < n) {
            Trace(0, kOpBlock);
            const std::int64_t res =
                IOUT00(Unit(P_), n - done, data.subspan(static_cast<std::size_t>(k_ + done)),
                       pos_ + done, Indu(P_));
            if (res <= 0) {
              Print(Line("Error from direct transfer. ").text("IST=").i(res, 8).text(" INDF=")
                        .i(Unit(P_), 5).text(" IP=").i(pos_ + done, 12).text(" NO=")
                        .i(n - done, 12));
              return Fail(res == -7 ? -7 : -1);
            }
            done += std::min(res, n - done);
          }
          Advance(n);
          Mrc(P_) = std::max(Mrc(P_), pos_);
          continue;
        }
      } else {
        L = IBGT02(P_, A, 0);
        if (L <= 0) return FailNoBuffer(A);
        C(L) = A;
        HashInsert(P_, A, L);
        if (A < end) {
          if (r != 0 || left_ < nwr) {
            SetState(L, -P_);
            if (ReadBlock(L, A) < 0) {
              Discard(L);
              return Fail(-3);
            }
          }
        } else {
          Fill(L + 3, nwr);
        }
        SetState(L, P_);
        if (clearing) {
          for (std::int64_t a = end; a < A; a += nwr) {
            std::int64_t res = 0;
            for (int tries = 0; tries < kClearTries && res != nwr; ++tries) {
              Trace(L, kOpBlock);
              res = IOUT00(Unit(P_), nwr, Words(L + 3, nwr), a, Indu(P_));
              if (res <= 0 || res > nwr) break;
            }
            if (res == nwr) continue;
            if (res == -7) return Fail(-7);
            Print(Line("Error clearing a block on file. ").text("IST=").i(res, 8).text(" INDF=")
                      .i(Unit(P_), 5).text(" L=").i(a, 12).text(" NWR=").i(nwr, 6));
            vk.trKind = 3;
            IOTR00(0);
            HOOK00();
            FileSizeLine(" *** ", P_, a);
            return Fail(-2);
          }
        }
      }
    } else {
      CountLook(L);
    }
    SetState(L, P_);
    const std::int64_t n = std::min(nwr - r, left_);
    Trace(L, kOpCopy);
    CopyIn(data.subspan(static_cast<std::size_t>(k_)), L + 3 + r, n);
    Advance(n);
    Stamp(L);
    Handed(L);
    Mrc(P_) = std::max(Mrc(P_), pos_);
  }
  return Finish(IP);
}

}  // namespace

std::int64_t pool::FinishWriteBehind(std::int64_t P, std::string_view unitLabel) {
  const std::int64_t t = -Outstanding(P);
  std::int64_t st = ICHK00(Unit(P), Indu(P));
  if (st >= 0) {
    const std::int64_t w = IWAT00(Unit(P));
    if (w < 0) st = w;
  }
  if (st < 0) {
    Print(Line("Error from finish of asyncronous transfer.").text(" IST=").i(st, 8)
              .text(unitLabel).i(Unit(P), 5).text(" L=").i(t, 8));
    FileSizeLine(" *** ", P, C(t));
    return st == -7 ? -7 : -11;
  }
  TransferEnded(P, t, false);
  return 0;
}

std::int64_t IBRD02(std::int64_t INDX, std::int64_t NW, std::span<std::int64_t> data,
                    std::int64_t& IP) {
  Request request(kRead, INDX, NW, IP);
  const std::int64_t st = request.Read(data);
  if (st >= 0) IP = request.pos() + 1;
  return st;
}

std::int64_t IBWT02(std::int64_t INDX, std::int64_t NW, std::span<const std::int64_t> data,
                    std::int64_t& IP) {
  Request request(kWrite, INDX, NW, IP);
  const std::int64_t st = request.Write(data);
  if (st >= 0) IP = request.pos() + 1;
  return st;
}

void WCPY02(std::span<const std::int64_t> source, std::span<std::int64_t> target, std::int64_t N) {
  if (N <= 0) return;
  const auto n = std::min({static_cast<std::size_t>(N), source.size(), target.size()});
  std::copy_n(source.begin(), n, target.begin());
}

void IBST02(std::int64_t old, std::int64_t now, std::int64_t count) {
  if (old == now) return;
  const auto row = [](std::int64_t s) -> std::array<std::int64_t, 2>* {
    std::int64_t q = Abs(s) / kBlockLen;
    if (q > vk.NMDF) q = q - vk.NMDF - vk.NSF + 8;
    if (q < 0 || q >= static_cast<std::int64_t>(kStatRows)) return nullptr;
    return &vk.bufferStats[static_cast<std::size_t>(q)];
  };
  if (old != 0)
    if (auto* r = row(old)) (*r)[old < 0 ? 0 : 1] -= count;
  if (now != 0)
    if (auto* r = row(now)) (*r)[now < 0 ? 0 : 1] += count;
}

std::int64_t IPKT02(std::int64_t Q) {
  // The packet area is the reserve of 200 words at the top of the array.
  for (std::int64_t p = vk.LENGT; p - (kBlockLen - 1) > vk.LENGT - 200; p -= kBlockLen) {
    if (C(p - 8) != 0 || C(p - 2) != 0 || C(p - 1) != 0) continue;
    std::copy_n(Words(Q - (kBlockLen - 1), kBlockLen).begin(), kBlockLen,
                Words(p - (kBlockLen - 1), kBlockLen).begin());
    C(p - 1) = C(Q - 1);
    C(p - 2) = Q;
    C(C(Q - 1) - 2) = p;
    C(Q - 1) = p;
    C(p - 8) = 0;
    return p;
  }
  // Every packet is in use (only possible with several direct transfers
  // left outstanding): the caller stays on the file's own block and waits.
  return Q;
}

bool ReadOutOfMap(std::int64_t IFILE) {
  if (IFILE < 1 || IFILE > vk.NMDF) return false;
  const std::int64_t P = kBlockLen * IFILE;
  return Word(P, 13) > 0 && PastPool(P) && MappedForReading(Unit(P));
}

}  // namespace velkor
