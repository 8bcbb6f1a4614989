// Layout and small operations of the buffer pool, shared by the pool's
// set-up and look-up (pool.cpp) and its block transfers (pooltransfer.cpp).
//
// Everything lives in the control array C (velkor/vkfile.h):
//
//   pool head H = IXHASH:  C(H-2), C(H-1) links of the free chain
//                          C(H)   first extended buffer (0: none)
//                          C(H+1) NWHASH, a prime
//                          C(H+3) ... C(H+2+NWHASH) hashing table
//   buffer L:              C(L-2), C(L-1) back and forward link
//                          C(L)   record address (0-based, multiple of NWR)
//                          C(L+1) NRBUF: +P modified, -P unchanged, 0 empty
//                          C(L+2) use stamp
//                          C(L+3) ... C(L+2+NWR) the block's words
//
// Invariants:
//   * every chain is circular and doubly linked through its head; for an
//     element or head X, C(X-2) is the back and C(X-1) the forward link; the
//     element after the head is the most recently used;
//   * every buffer is in exactly one chain (the free chain or the chain of
//     the file whose block it holds), except while it is detached for a
//     write-behind (links -P, word 11 of P = -L) or taken over (links 0);
//   * the hashing-table entry of (P, A) is (P + A) mod NWHASH; its value is
//     0 (no pooled block has this hash), L (buffer L holds the only one),
//     -1 (at most one, its buffer not recorded) or -n (n blocks); the
//     entry's list (VkFile::hashFirst, hashNext) holds the buffers of those
//     blocks, and each buffer in the table has a copy of its file and block
//     (VkFile::hashKeys), set and cleared with its entry; the tag of an
//     entry (VkFile::hashTags) is 0 only while it holds no block, and
//     otherwise the tag of its one block or 255, so that a tag never rules
//     out a block the entry holds;
//   * the main buffers end at or below C(LENGT-200); the 200 words above
//     are the packet area of the extra control packets.
//
// Requests that find little to re-use bypass a full pool: once the pool has
// no free buffer and fewer than one look-up of a read or write in eight
// recently found a block already handed to a request, a miss of whole
// blocks goes straight between the file and the caller's array (as a
// direct transfer does), keeping the pooled blocks; so does a read of part
// of a block, which moves only the words it asks for.  The miss's first
// block is noted in a small record (VkFile::bypassed): its slots, about
// half as many as the pool has buffers and never more than kBypassRecord,
// go in pairs, and a pair holds the last two blocks noted in it.  A miss whose
// block the record still holds takes a buffer, so that blocks used again
// win their place back while a stream that never comes back takes none.
// The record only steers that choice: a tag that matches by chance costs
// a buffer, never a wrong word.  A write that bypasses writes blocks that
// the pool does not hold, so the file ends up with the same words either
// way; it never bypasses while the blocks before it on file are still to
// be cleared.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor::pool {

// Word k (0 ... 18) of the control block that ends at P.
inline std::int64_t& Word(std::int64_t P, std::int64_t k) { return C(P - (kBlockLen - 1) + k); }
inline std::int64_t Indu(std::int64_t P) { return P - (kBlockLen - 1); }
inline std::int64_t& Outstanding(std::int64_t P) { return Word(P, 11); }
inline std::int64_t& Unit(std::int64_t P) { return Word(P, 15); }
inline std::int64_t& Mrc(std::int64_t P) { return Word(P, 18); }

inline std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

inline std::int64_t HashSize() { return C(vk.IXHASH + 1); }
// (P + A) mod NWHASH, by the table size's reciprocal when it was set up for
// this size: the quotient it gives is the true one or one less.
inline std::int64_t HashSlot(std::int64_t P, std::int64_t A) {
  const std::int64_t d = HashSize();
  const std::int64_t x = P + A;
  if (d != vk.hashDivisor || x < 0 || d <= 0) return x % d;
  const auto u = static_cast<std::uint64_t>(x);
  const auto q = static_cast<std::uint64_t>((static_cast<unsigned __int128>(u) * vk.hashReciprocal) >> 64);
  std::uint64_t r = u - q * static_cast<std::uint64_t>(d);
  if (r >= static_cast<std::uint64_t>(d)) r -= static_cast<std::uint64_t>(d);
  return static_cast<std::int64_t>(r);
}
inline std::int64_t& HashEntry(std::int64_t P, std::int64_t A) {
  return C(vk.IXHASH + 3 + HashSlot(P, A));
}

// The offset of position pos within its block of NWR words (NWR > 0).
inline std::int64_t InBlock(std::int64_t pos) { return Remainder(pos, vk.NWR); }

// The tags of VkFile::hashTags: an entry without a block, one of several
// blocks or of a block not known, and block A of P (1 ... 254).
inline constexpr std::uint8_t kTagEmpty = 0;
inline constexpr std::uint8_t kTagShared = 255;
// A 64-bit mix of block A of P whose high bits spread well (Fibonacci
// hashing), for the tags and the record of bypassed blocks.
inline std::uint64_t KeyHash(std::int64_t P, std::int64_t A) {
  return (static_cast<std::uint64_t>(A) ^ (static_cast<std::uint64_t>(P) << 40)) * 0x9E3779B97F4A7C15u;
}
inline std::uint8_t KeyTag(std::int64_t P, std::int64_t A) {
  const auto t = static_cast<std::uint8_t>(KeyHash(P, A) >> 56);
  return t == kTagEmpty ? 1 : t == kTagShared ? 254 : t;
}
// False when the tag of entry slot h shows that it holds no block A of P;
// true when the entry must be asked.
inline bool MayHold(std::int64_t h, std::int64_t P, std::int64_t A) {
  if (std::ssize(vk.hashTags) != HashSize() || h < 0 || h >= HashSize()) return true;
  const std::uint8_t t = vk.hashTags[static_cast<std::size_t>(h)];
  return t == kTagShared || t == KeyTag(P, A);
}

// Buffer L's number, 0-based with the main area first; -1 for an index
// that is no buffer of the pool.
std::int64_t BufferNumber(std::int64_t L);
// Block A of P enters the table in buffer L (entry 0 -> L, L' -> -2,
// v < 0 -> v - 1).
void HashInsert(std::int64_t P, std::int64_t A, std::int64_t L);
// Block A of P in buffer L leaves the table (entry L -> 0, v < 0 -> v + 1);
// false, with nothing changed, when the entry knows no such block.
bool HashRemove(std::int64_t P, std::int64_t A, std::int64_t L);
// The buffer holding block A of P when its entry is shared (0: none), from
// the entry's list; -1 when the list does not agree with the entry, and the
// caller must search the chain.
std::int64_t HashFind(std::int64_t P, std::int64_t A);
// Every entry emptied (the table's words and the lists).
void HashClear();
// Whether buffer L holds block A of P: its key copy (VkFile::hashKeys)
// decides a miss, its head confirms a hit.
bool Holds(std::int64_t L, std::int64_t P, std::int64_t A);
// Buffer L's key copy made block A of P, for a buffer found in its file's
// chain by its head.
void HashRecord(std::int64_t P, std::int64_t A, std::int64_t L);
// The buffer holding block A of P (0: none; -1: its entry cannot tell),
// changing nothing.
std::int64_t PooledBuffer(std::int64_t P, std::int64_t A);

// Blocks moved in one transfer at most, and the pool size from which they
// are: a sequential read brings the blocks that follow into the pool along
// with the one asked for, and the write of a modified block takes the
// modified blocks that follow it along.
inline constexpr std::size_t kGather = 8;
inline constexpr std::int64_t kGatherPool = 64;
// Buffered read miss of block A of P, buffer L already holding A in the
// table: when the file's previous miss was the block before, read A and the
// unpooled blocks that follow it (at most kGather, within the written data
// the file holds, into buffers that are free or unchanged) in one transfer.
// True when block A came whole; otherwise the caller reads it alone.
bool ReadAhead(std::int64_t P, std::int64_t L, std::int64_t A);

// The slots of the record of blocks that bypassed the pool for a pool of
// `buffers` buffers: the power of 2 at or below half of them, at least 2 and
// at most kBypassRecord, so that a block is noted about as long as a pool
// of that size would keep it.
inline std::size_t BypassSlots(std::int64_t buffers) {
  const std::size_t half = std::bit_floor(static_cast<std::size_t>(std::max<std::int64_t>(buffers, 0))) / 2;
  return std::clamp<std::size_t>(half, 2, kBypassRecord);
}

// The first slot of the pair that notes block A of P in the record of
// blocks that bypassed the pool (below VkFile::bypassSlots), and the
// block's tag there (never 0).
struct RecordPlace {
  std::size_t slot;
  std::uint32_t tag;
};
inline RecordPlace BypassPlace(std::int64_t P, std::int64_t A) {
  const std::uint64_t h = KeyHash(P, A);
  const int bits = std::countr_zero(std::max<std::size_t>(vk.bypassSlots, 2)) - 1;
  const std::size_t pair = bits > 0 ? static_cast<std::size_t>(h >> (64 - bits)) : 0;
  return {2 * pair, static_cast<std::uint32_t>(h >> 16) | 1u};
}

// Whether the free chain still holds a buffer.
inline bool FreeBufferLeft() {
  const std::int64_t H = vk.IXHASH;
  return C(H - 1) > H && C(H - 2) > H;
}

inline bool Linked(std::int64_t x) { return C(x - 2) > 0 && C(x - 1) > 0; }
inline bool Detached(std::int64_t x) { return C(x - 2) < 0 && C(x - 1) < 0; }

inline void Unlink(std::int64_t x) {
  const std::int64_t prev = C(x - 2);
  const std::int64_t next = C(x - 1);
  C(prev - 1) = next;
  C(next - 2) = prev;
}

// Link x right after the head (most recently used end).
inline void LinkFront(std::int64_t head, std::int64_t x) {
  const std::int64_t first = C(head - 1);
  C(x - 1) = first;
  C(x - 2) = head;
  C(first - 2) = x;
  C(head - 1) = x;
}

// Link x right before the head (least recently used end).
inline void LinkBack(std::int64_t head, std::int64_t x) {
  const std::int64_t last = C(head - 2);
  C(x - 2) = last;
  C(x - 1) = head;
  C(last - 1) = x;
  C(head - 2) = x;
}

// Make x the most recently used element of P's chain, wherever it was.
inline void MoveToFront(std::int64_t P, std::int64_t x) {
  if (Linked(x)) Unlink(x);
  LinkFront(P, x);
}

// Start bringing buffer L's head and the first lines of its block into
// the cache (L a buffer of the pool), for a hit whose entry named it: the
// head, its neighbours in the chain and the copy of the words would each
// wait for memory in turn otherwise.
inline constexpr std::int64_t kPrefetchWords = 128;
inline void Prefetch(std::int64_t L) {
  const std::int64_t n = std::min(vk.NWR, kPrefetchWords) + 5;
  const std::int64_t* p = Words(L - 2, n).data();
  for (std::int64_t k = 0; k < n; k += 8) __builtin_prefetch(p + k);
}

inline void Stamp(std::int64_t L) { C(L + 2) = vk.NUSE++; }

// The outstanding transfer of buffer b of file P has ended: the buffer is
// clean and, when it was detached, linked back into P's chain (at its most
// recently used end when `front`).
inline void TransferEnded(std::int64_t P, std::int64_t b, bool front) {
  Outstanding(P) = 0;
  if (vk.IPSWMD != 0) IBST02(C(b + 1), -P, 1);
  C(b + 1) = -P;
  if (!Detached(b)) return;
  C(b - 2) = C(b - 1) = 0;
  if (front) LinkFront(P, b);
  else LinkBack(P, b);
}

// File size in gigabytes shown with a failed transfer at `address`.
double SizeGb(std::int64_t address);
// The line " *** Error writing to file ..." (lead " *** " or five blanks)
// through the page module.
void FileSizeLine(std::string_view lead, std::int64_t P, std::int64_t address);
// Finish the write-behind of P's detached buffer: 0, or -11 (-7 when the
// file could not be extended) after the report of `routine`.
std::int64_t FinishWriteBehind(std::int64_t P, std::string_view unitLabel);
// Fill the current-transfer words and call the transfer trace when IPSWMD
// is not 0 (the test stays with the caller, whose common path then runs no
// call of its own).
void TraceOn(std::int64_t kind, std::int64_t P, std::int64_t words, std::int64_t pos,
             std::int64_t index, std::int64_t buffer, std::int64_t op);
inline void Trace(std::int64_t kind, std::int64_t P, std::int64_t words, std::int64_t pos,
                  std::int64_t index, std::int64_t buffer, std::int64_t op) {
  if (vk.IPSWMD != 0) [[unlikely]]
    TraceOn(kind, P, words, pos, index, buffer, op);
}

}  // namespace velkor::pool
