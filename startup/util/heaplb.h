// Memory library: heap blocks handed out as offsets from a base array.
//
// Routines that work on arrays in fixed data areas get their extra memory
// as an offset from a base array instead of an address.  Every base word
// type has one arena: a region reserved once at first use, whose base never
// moves.  The arena's first element is the base array; a block of n words
// handed out at offset `off` is base[off] .. base[off + n - 1] (the block's
// first word is element off + 1 of the base array counted from 1).
//
// Invariants:
//   * an offset handed out is >= 1 and the whole block lies inside the
//     arena; offset 0 means "no block";
//   * blocks never move, except when MEMREA grows one that cannot grow in
//     place: the contents are then copied and the old block is freed;
//   * the bookkeeping of blocks lives outside the arena, so a caller writing
//     into its own block cannot damage it;
//   * a base that is not the arena's base, or an offset that is not a live
//     block, is refused (no block, nothing freed), never trusted.
//
// Word arenas exist for float and std::int32_t (4-byte words, int32 word
// offsets); the byte arena is of char with 64-bit byte offsets.
#pragma once

#include <cstdint>
#include <span>

namespace heaplb {

// The base array of the arena for word type W (float, std::int32_t, char).
template <class W>
W* MemBase();

// Allocate n words (4 x n bytes); offset = the block's word offset, 0 when
// memory is exhausted or the base is not an arena's base.  A request of no
// words still gives a block of one word, so that a success is never 0.
template <class W>
void MEMALO(std::int32_t n, W* base, std::int32_t& offset);

// Resize the block at the offset to n words, keeping its contents up to the
// smaller size.  n <= 0 frees the block (offset 0, status 0); offset 0
// allocates a new block.  Success: offset = the (possibly moved) block's
// word offset, status 0.  Memory exhausted (or a base or offset that is not
// the arena's): status 9999, offset and block unchanged.
template <class W>
void MEMREA(std::int32_t n, W* base, std::int32_t& offset, std::int32_t& status);

// Free the block at the word offset and set the offset to 0.
template <class W>
void MEMFRE(W* base, std::int32_t& offset);

// Allocate n bytes; offset = the block's byte offset, 0 when exhausted.
void MEMALB(std::int64_t n, char* base, std::int64_t& offset);

// Free the block at the byte offset and set the offset to 0.
void MEMFRB(char* base, std::int64_t& offset);

// The live block at the offset as a span (empty when there is none), for
// callers that want their accesses checked.
template <class W>
std::span<W> MemBlock(W* base, std::int64_t offset);

// Free every block of every arena (tests only).
void HeapResetForTest();

// Version record of the library (registered by name at start-up).
void VERSION_14(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);

}  // namespace heaplb
