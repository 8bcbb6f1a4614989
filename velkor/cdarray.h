// CD-arrays: numbered, growable arrays of words kept in the CD-file and
// indexed by the master file, both read and written through the buffer pool.
//
// With K = NWR - 3:
//   * CD block (CD-file, NWR words at file address NWR*k + 1): word 1 the
//     pointer held by its first data word (q*K + 1 for the q-th block of its
//     array), word 2 the previous and word 3 the next block of the same
//     array (0: none), words 4 ... NWR the K data words;
//   * index record (master file, NWR words): word 1 unused (0), word 2 the
//     previous and word 3 the continuation record of the same array, words
//     4 ... NWR the addresses of the array's blocks r*K + j (0: not yet
//     created); the primary record of array IA is at (IA-1)*NWR + 1;
//   * control block of array IA, ending at I = cdFile + 4*IA: C(I-3) the
//     CD-file's unit word, C(I-2)/C(I-1) the chain of the pool's buffers
//     holding its blocks (most recently used first), C(I) its end of written
//     data.
// Invariants: the blocks of one array form one chain in pointer order with
// no gaps; blocks are never freed in a run; an array's end of written data
// never decreases; outside IWRB01 the CD-file's own chain is empty.
#pragma once

#include <cstdint>
#include <span>

namespace velkor {

// Copy NW words of CD-array IA from pointer IP into IARR; IP comes back
// advanced by NW.  While a write is in progress (NCDW01) the copy goes the
// other way.  Failures set IERR.
void NCDR01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<std::int64_t> IARR);
// Write IARR(1 ... NW) into CD-array IA from pointer IP; IP advanced by NW.
void NCDW01(std::int64_t IA, std::int64_t& IP, std::int64_t NW,
            std::span<const std::int64_t> IARR);
// The word at pointer IP of CD-array IA; 0 after any error.
std::int64_t ICDR00(std::int64_t IA, std::int64_t IP);
// Write the constant ICD into NW words of CD-array IARR from pointer IP.
void CDAC01(std::int64_t IARR, std::int64_t& IP, std::int64_t NW, std::int64_t ICD);

// Bring the CD block that holds pointer JJ of CD-array IA (control block
// INDI) into a buffer, creating index records and blocks as needed.  The
// offset of JJ in the block's data (0 ... K-1) with the buffer in `buffer`,
// or -1 (impossible chain link), -2 (CD-file failure), -3 (master-file
// failure, or a failed transfer while creating blocks), -4 (the CD-file
// could not be extended).
std::int64_t IWRB01(std::int64_t IA, std::int64_t JJ, std::int64_t INDI, std::int64_t& buffer);

}  // namespace velkor
