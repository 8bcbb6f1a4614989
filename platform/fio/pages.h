// Zeroed memory blocks for large word arrays that are read at random, asked
// onto the system's large pages (2 MiB) where it grants them, so that a
// scattered read of such an array costs fewer translation misses.
//
// A block is taken from the system on its own, aligned to kLargePage; the
// request for large pages is a hint, and a block the system keeps on normal
// pages works the same.  Only a block of at least kLargePage asks for them.
#pragma once

#include <cstddef>

namespace platform::fio {

inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// The system's page size in bytes (4096 where the system does not tell).
std::size_t PageSize();

// A zeroed block of `bytes` bytes (> 0), aligned to kLargePage when it is at
// least that large; nullptr when the system has no memory for it.
void* TakePages(std::size_t bytes);
// Give back a block of TakePages, with the size it was taken with.
void GivePages(void* block, std::size_t bytes);
// A zeroed block of `bytes` bytes (> 0) on the system's normal pages, for
// memory that may be written only in part: a large page is cleared whole
// at its first touch, a normal page only where it is written.  nullptr
// when the system has no memory for it.
void* TakeNormalPages(std::size_t bytes);
// Give back a block of TakeNormalPages, with the size it was taken with.
void GiveNormalPages(void* block, std::size_t bytes);
// A zeroed block of `bytes` bytes (> 0) on normal pages that the processes
// this one forks after taking it share with it: a fork copies no page
// entry of it (each process maps its pages as it first touches them), and
// what any of them writes there the others see, so it is for memory they
// only read.  Backed only where written.  nullptr when the system has no
// memory for it.
void* TakeSharedPages(std::size_t bytes);
// Give back a block of TakeSharedPages, with the size it was taken with:
// its pages go for every process that shares them, so no process may
// touch the block from the call on.
void GiveSharedPages(void* block, std::size_t bytes);
// Zeros over [at, at + bytes) of a block of TakeSharedPages, as ZeroPages
// does for the blocks of this process alone: the whole pages in it are
// given back, for every process that shares them.
void ZeroSharedPages(void* at, std::size_t bytes);
// Whether the block [block, block + bytes) lies on large pages now (false
// where the system does not tell).
bool OnLargePages(const void* block, std::size_t bytes);
// Keep the pages of [block, block + bytes) of a block of TakePages on
// normal pages from now on: for a block to be written only in part, before
// its first touch (a large page is cleared whole at its first touch, a
// normal page only where it is written).  Advice only.
void NormalPages(void* block, std::size_t bytes);
// Zeros over [at, at + bytes) of a block of TakePages: the whole pages in
// it are given back to the system, which backs them with zeros again only
// where they are next touched, and only the bytes of the pages at its two
// ends are written.
void ZeroPages(void* at, std::size_t bytes);
// Give back the mapping [block, block + bytes) (whole pages, from a take
// of this header or a mapping of the caller's own) from a thread of its
// own, while the caller goes on: a large block's pages cost milliseconds to
// give back.  Nothing may touch the block from the call on.  The thread is
// waited for before any fork of this process, so that a child neither
// inherits the thread's lock nor copies the page entries of a block on
// its way back; where no thread can be had the block goes back here.
void UnmapBeside(void* block, std::size_t bytes);
// Wait until every block handed to UnmapBeside is given back.
void UnmapBesideWait();

// Make every page of the block [block, block + bytes) this process's own
// and writable now, in one call: after a fork, a page still shared with
// another process is copied here rather than at its first write, one
// fault at a time.  Advice only: where the system refuses it, the pages
// are copied as they are written.
void OwnPages(void* block, std::size_t bytes);

}  // namespace platform::fio
