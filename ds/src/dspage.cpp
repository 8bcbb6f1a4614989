// The page store: the common block of page buffers through which every
// routine reaches the data of the open directories, and the library start.
//
// Allocation (DSIPAL) scans the page table circularly from RBPAG (next fit).
// A run of free pages found first is taken; otherwise the run of usable
// pages whose first page is the first page of the least recently touched
// area is replaced.  Usable means a data page of a directory on a file with
// fix count 0: pages of a directory held only in memory have nowhere to go
// and are never replaced, nor are administration, control or scratch pages.
// An area put out is written first when it is dirty: over its file pages,
// or, while syncing, to the spill file when they are pages of the saved
// state (dsspill.cpp), which the file then keeps until the save; a failed
// write keeps the area in memory and fails the allocation.
//
// The page clock TIMEC advances only on releases and touches (DSPAGE), so a
// page's age counts the releases and touches of other pages since its own.
//
// The walk defines the choice; for one page the same page is found through
// two indexes of the page table kept beside it, so that the cost of taking a
// page does not grow with the pool.  For one page the walk comes down to:
// the first free page at or after RBPAG, else the first free page; with none
// free, the usable first page of an area of the greatest age, and of those
// the first at or after RBPAG, else the first.  A stamp above TIMEC is from
// before the clock wrapped, so the ages fall from the smallest stamp above
// TIMEC up to the largest, then from the smallest stamp up to TIMEC.
//
// A touch costs no work on the age index: it renews the stamp of a page
// the index holds and leaves the entry under its older stamp.  A stamp only
// ever grows younger that way, so the choice, which meets the entries from
// the oldest, moves each entry that is older than its page to the page's
// stamp as it meets it, before it looks at the page; an entry it has not
// met yet cannot hide a page older than the one it takes.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
#include "ds/src/dsrecint.h"
#include "ds/src/dsstate.h"
#include "startup/util/files.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

std::int32_t PageStart(std::int64_t p) { return static_cast<std::int32_t>(p * JLNPAG + 1); }

bool UsablePage(std::int32_t p) {
  const DsState& s = S();
  const std::int32_t o = s.alpag[p];
  return o >= 1 && o <= s.mcdir && s.fxpag[p] <= 0 && s.slot[o].undir >= 1;
}

void ClearPage(std::int32_t p) {
  DsState& s = S();
  ++s.pageMoves;
  if (s.alpag[p] != 0) --s.nopag;
  DsStampPage(p, 0);
  s.alpag[p] = 0;
  s.freePages.insert(p);
  s.fxpag[p] = 0;
  s.cdpag[p] = 0;
  s.wrpag[p] = 0;
  s.part[p] = {};
  s.dirty[p] = {};
}

// Free page p and the continuation pages that follow it.
void ClearArea(std::int32_t p) {
  ClearPage(p);
  for (std::int32_t j = p + 1; j < S().mxpag && S().tmpag[j] < 0; ++j) ClearPage(j);
}

// Data page of the current directory loaded at common page p, or -1.
std::int64_t DataPageOf(std::int32_t p) {
  const DsState& s = S();
  const std::int64_t npages = s.slot[s.ccdir].nmap;
  const std::int32_t at = PageStart(p);
  // A page read in part knows its data page; its first word may be none of its own.
  const std::int64_t k = s.part[p].fp != 0 ? s.part[p].k : DsAddrWord(DsWord(at)) / JLNPAG;
  if (k < npages && DsWord(s.ofcma + k) == at) return k;
  for (std::int64_t j = 0; j < npages; ++j)
    if (DsWord(s.ofcma + j) == at) return j;
  return -1;
}

// Common pages of the area whose first page is p: its length from its word
// 5, within the continuation pages that follow p.
std::int32_t AreaPages(std::int32_t p) {
  const DsState& s = S();
  const std::int32_t len = DsWord(PageStart(p) + 4);
  const std::int32_t m = len >= 6 ? (len - 1) / JLNPAG + 1 : 1;
  std::int32_t run = 1;
  while (p + run < s.mxpag && run < m && s.tmpag[p + run] < 0 && s.alpag[p + run] == s.alpag[p])
    ++run;
  return std::min(m, run);
}

// While syncing, a changed area of the saved state of the current
// directory (at common page p, data page k) goes to the spill file, and so
// does one whose page is there already: the file keeps the page as last
// saved until the save, and the put-out needs no image and no sync.
bool SpillWanted(std::int32_t p, std::int64_t k) {
  DsState& s = S();
  const std::int32_t unit = s.slot[s.ccdir].undir;
  const std::int32_t fp = DsWord(s.ofdba + k);
  if (!s.syncWrites || fp < 1) return false;
  const std::int64_t last = std::int64_t{fp} + AreaPages(p) - 1;
  return DsRollbackWanted(unit, fp, last) || DsSpillHas(unit, fp, last);
}

std::int32_t SpillArea(std::int32_t p, std::int64_t k) {
  DsState& s = S();
  const DsSlot& sl = s.slot[s.ccdir];
  const std::int32_t fp = DsWord(s.ofdba + k);
  std::int32_t st = 0;
  const DsState::PagePart& w = s.part[p];
  const DsState::PageDirty& d = s.dirty[p];
  // A page read in part goes whole the first time, its other words from
  // the file; after that its words alone.  So does a whole page changed
  // in a few words since it went there whole.
  const bool inPart = w.fp != 0;
  const bool fewWords = !inPart && d.spilled && d.fp == fp && AreaPages(p) == 1;
  if ((inPart || fewWords) && DsSpillHas(sl.undir, fp, fp)) {
    const std::int32_t lo = inPart ? w.lo : d.lo;
    const std::int32_t hi = inPart ? w.hi : d.hi;
    st = DsSpillPutWords(sl.undir, fp, lo,
                         std::span<const std::int32_t>(s.cb.data() + PageStart(p) - 1 + lo,
                                                       static_cast<std::size_t>(hi - lo)));
  } else {
    if (w.fp != 0) DsWholePage(p, st);
    if (st == 0)
      st = DsSpillPut(sl.undir, sl.iddir, fp, AreaPages(p),
                      std::span<const std::int32_t>(s.cb.data() + PageStart(p) - 1,
                                                    static_cast<std::size_t>(AreaPages(p)) * JLNPAG));
  }
  // Read whole or not, the area's pages are those its head gives now.
  const std::int32_t m = AreaPages(p);
  if (st != 0) return st;
  for (std::int32_t i = 0; i < m; ++i) s.wrpag[p + i] = fp + i;
  // Whole now, and in the spill file as it stands.
  if (s.part[p].fp == 0) s.dirty[p] = m == 1 ? DsState::PageDirty{fp, 0, 0, true} : DsState::PageDirty{};
  return st;
}

// Write the changed area at common page p (data page k of the current
// directory): to the spill file while its saved page must stay, else to its
// file pages.  Returns the write status.
std::int32_t WriteChanged(std::int32_t p, std::int64_t k) {
  return SpillWanted(p, k) ? SpillArea(p, k) : DsWriteArea(p, k);
}

// Put out the area whose first page is common page p: write it when dirty,
// then mark it not loaded.  Returns the write status.
std::int32_t PutOut(std::int32_t p) {
  DsState& s = S();
  const std::int32_t prev = s.ccdir;
  // The current directory's offsets are kept up to date: they need no
  // second selection.
  const bool other = s.alpag[p] != prev;
  if (other) DSISEL(s.alpag[p]);
  std::int32_t st = 0;
  const std::int64_t k = DataPageOf(p);
  if (k >= 0) {
    if (s.cdpag[p] < 0 && !DsAreaOnFile(p, k)) {
      st = WriteChanged(p, k);
      if (st != 0)
        DsReport(DsMsg::WriteFailed, "DSIPAL", {st}, DsFileName(s.slot[s.ccdir].undir));
    }
    if (st == 0) DsWord(s.ofcma + k) = JUNSET;
  }
  if (other) DSISEL(prev);
  return st;
}

}  // namespace

void DsKeepChanged(std::int32_t slot, std::int32_t& ierr) {
  DsState& s = S();
  const DsSlot& sl = s.slot[slot];
  const std::int64_t npages = sl.nmap;
  ierr = 0;
  for (std::int64_t k = 0; k < npages && ierr == 0; ++k) {
    const std::int32_t at = DsWord(s.ofcma + k);
    if (at < 1) continue;
    const std::int32_t p = (at - 1) / JLNPAG;
    if (p >= s.mxpag || s.alpag[p] != slot || s.tmpag[p] <= 0 || s.cdpag[p] >= 0) continue;
    if (DsAreaOnFile(p, k)) continue;
    const std::int32_t fp = DsWord(s.ofdba + k);
    // A page read in part is one page; its first words may be none of its own.
    const std::int32_t len = s.part[p].fp != 0 ? 0 : DsWord(at + 4);
    const std::int32_t m = len >= 6 ? (len - 1) / JLNPAG + 1 : 1;
    if (fp >= 1) DsRollbackKeep(sl.undir, fp, std::int64_t{fp} + m - 1, ierr, false);
  }
  if (ierr == 0) DsSpillKeep(sl.undir, sl.iddir, ierr);
}

namespace {

// Whether file page FP of the file on UNIT is what a read of it gives: not
// a page of the spill file, which holds it as it stands instead.
bool FromFile(std::int32_t unit, std::int32_t fp) { return fp >= 1 && !DsSpillHas(unit, fp, fp); }

// A whole page just read as file page FP, changed in its words LO .. HI-1:
// read out of the spill file where that holds the page.
DsState::PageDirty AsRead(std::int32_t unit, std::int32_t fp, std::int32_t lo = 0, std::int32_t hi = 0) {
  if (fp < 1) return {};
  return {fp, lo, hi, !FromFile(unit, fp)};
}

// Make common page P, read in part, hold its words A .. B-1 (from 0) too,
// reading only the words it does not hold: those from A up to what it holds
// and from what it holds up to B.
void ReadInPart(std::int32_t p, std::int32_t a, std::int32_t b, std::int32_t& ierr) {
  DsState& s = S();
  ierr = 0;
  DsState::PagePart& w = s.part[p];
  if (w.fp == 0) return;
  if (w.lo == w.hi) w.lo = w.hi = a;
  const std::int32_t lo = std::min(a, w.lo);
  const std::int32_t hi = std::max(b, w.hi);
  const std::int32_t unit = s.slot[s.alpag[p]].undir;
  if (lo < w.lo) DsReadWords(unit, w.fp, lo, w.lo, PageStart(p) + lo, ierr);
  if (ierr == 0 && hi > w.hi) DsReadWords(unit, w.fp, w.hi, hi, PageStart(p) + w.hi, ierr);
  if (ierr != 0) return;
  if (lo == 0 && hi == JLNPAG) {
    // Whole now: changed, if at all, in the words it held before.
    const bool changed = s.cdpag[p] < 0;
    s.dirty[p] = AsRead(unit, w.fp, changed ? w.lo : 0, changed ? w.hi : 0);
    w = {};
    return;
  }
  w.lo = lo;
  w.hi = hi;
}

}  // namespace

void DsWholePage(std::int32_t p, std::int32_t& ierr) { ReadInPart(p, 0, JLNPAG, ierr); }

void DsMarkDirty(std::int32_t p) {
  DsState& s = S();
  if (s.part[p].fp != 0) {
    std::int32_t st = 0;
    DsWholePage(p, st);
    if (st != 0) DsFileFailed("DSPAGE", st);
  }
  s.cdpag[p] = -1;
  s.wrpag[p] = 0;
  s.dirty[p] = {};
}

void DsMarkDirtyWords(std::int32_t p, std::int32_t from, std::int32_t to) {
  DsState& s = S();
  const DsState::PagePart& w = s.part[p];
  DsState::PageDirty& d = s.dirty[p];
  if (w.fp == 0 && d.fp != 0 && from >= 0 && from < to && to <= JLNPAG) {
    // A whole page read from its file page: the words changed are noted.
    if (d.lo == d.hi) {
      d.lo = from;
      d.hi = to;
    } else {
      d.lo = std::min(d.lo, from);
      d.hi = std::max(d.hi, to);
    }
  } else if (w.fp == 0 || from < w.lo || to > w.hi) {
    return DsMarkDirty(p);
  }
  s.cdpag[p] = -1;
  s.wrpag[p] = 0;
}

bool DsAreaOnFile(std::int32_t p, std::int64_t k) {
  const DsState& s = S();
  const std::int32_t fp = DsWord(s.ofdba + k);
  if (fp < 1) return false;
  const std::int32_t m = AreaPages(p);
  for (std::int32_t i = 0; i < m; ++i)
    if (s.wrpag[p + i] != fp + i) return false;
  return true;
}

std::int32_t DsWriteArea(std::int32_t p, std::int64_t k) {
  DsState& s = S();
  const std::int32_t m = AreaPages(p);
  const std::int32_t fp = DsWord(s.ofdba + k);
  // A data page that was never given a file page reads as the end of the file.
  if (fp < 1) return utilka::kAuxReadPastEnd;
  std::int32_t st = 0;
  const DsState::PagePart& w = s.part[p];
  const std::int32_t unit = s.slot[s.ccdir].undir;
  const DsState::PageDirty& d = s.dirty[p];
  // A page read in part puts the words it holds over its file page; a
  // whole page read from its file page and changed in a few words since,
  // those words.  The page as last saved is kept first, as for a whole
  // page (DSIFWP).
  const bool inPart = w.fp != 0;
  const bool fewWords = !inPart && m == 1 && d.fp == fp && !d.spilled && FromFile(unit, fp);
  if (inPart || fewWords) {
    const std::int32_t lo = inPart ? w.lo : d.lo;
    const std::int32_t hi = inPart ? w.hi : d.hi;
    DsRollbackKeep(unit, fp, fp, st);
    if (st == 0) DsWriteWords(unit, fp, lo, hi, PageStart(p) + lo, st);
  } else {
    DSIFWP(unit, JLNPAG, fp, m, PageStart(p), s.cb, st);
  }
  if (st != 0) return st;
  for (std::int32_t i = 0; i < m; ++i) s.wrpag[p + i] = fp + i;
  // Whole and on its file page as it stands: no word changed since.
  if (!inPart && m == 1) s.dirty[p] = AsRead(unit, fp);
  return st;
}

void* DsBlockAllocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Advice only: without large pages the block works the same.
  ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return p;
}

void DsBlockFree(void* p, std::size_t bytes) {
  if (p != nullptr) ::munmap(p, bytes == 0 ? 1 : bytes);
}

void DsGrownWords::Grow(std::size_t n) {
  // At least twice the room; past the heap's share, in whole large pages
  // (2 MiB).
  constexpr std::size_t kLarge = (std::size_t{2} << 20) / sizeof(std::int32_t);
  std::size_t cap = std::max({std::size_t{1024}, 2 * cap_, n_ + n});
  if (cap <= kHeapMost) {
    void* p = std::realloc(words_, cap * sizeof(std::int32_t));
    if (p == nullptr) throw std::bad_alloc();
    words_ = static_cast<std::int32_t*>(p);
    cap_ = cap;
    return;
  }
  cap = (cap + kLarge - 1) / kLarge * kLarge;
  void* p = nullptr;
  if (cap_ <= kHeapMost) {
    std::size_t room = 0;
    p = DsRoomTake(cap * sizeof(std::int32_t), room);
    if (p != nullptr) cap = room / sizeof(std::int32_t);
    else p = DsBlockAllocate(cap * sizeof(std::int32_t));
    if (n_ > 0) std::memcpy(p, words_, n_ * sizeof(std::int32_t));
    std::free(words_);
  } else {
    DsRoomLeave(words_);
    p = ::mremap(words_, cap_ * sizeof(std::int32_t), cap * sizeof(std::int32_t), MREMAP_MAYMOVE);
    if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, cap * sizeof(std::int32_t), MADV_HUGEPAGE);  // advice only, as for the block
#endif
  }
  words_ = static_cast<std::int32_t*>(p);
  cap_ = cap;
}

void DsGrownWords::Free() {
  if (cap_ <= kHeapMost) std::free(words_);
  else if (!DsRoomGive(words_)) DsBlockFree(words_, cap_ * sizeof(std::int32_t));
  words_ = nullptr;
  cap_ = n_ = 0;
}

// ---- the fill ahead ------------------------------------------------------
//
// The thread has the system back the pages of the block from the first page
// never taken to the end, a large page at a time, with MADV_POPULATE_WRITE:
// a fault of each page as a write would fault it, which changes no byte.
// It looks at its stop between large pages.
//
// A fork: the pages never taken hold zeros, and are kept out of the forked
// process (MADV_DONTFORK), which maps fresh zeroed memory in their place:
// it sees the same words, and this process's backed pages are not shared
// with it, so that neither pays a copy when it comes to use them.  Only
// where they are zeros indeed; otherwise they go over as any page.

struct DsState::Ahead {
  // Bytes FROM .. BYTES-1 at BASE, one part after the other; DONE counts
  // those of the first part (the block's).
  struct Part {
    char* base = nullptr;
    std::size_t from = 0;
    std::size_t bytes = 0;
  };
  std::vector<Part> parts;
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> done{0};
  std::thread thread;
};

namespace {

constexpr std::size_t kAheadStep = std::size_t{2} << 20;

std::size_t PageBytes(std::int64_t pages) { return static_cast<std::size_t>(pages) * JLNPAG * sizeof(std::int32_t); }

// The first byte of the block's pages never taken, on a page boundary of
// the system's.
std::size_t UntakenFrom() {
  const DsState& s = S();
  const std::size_t sys = static_cast<std::size_t>(std::max(::sysconf(_SC_PAGESIZE), 1L));
  return std::min(PageBytes(s.mxpag), (PageBytes(s.pagesTaken) + sys - 1) / sys * sys);
}

void AheadFill(DsState::Ahead* a) {
  for (std::size_t k = 0; k < a->parts.size(); ++k) {
    const DsState::Ahead::Part& part = a->parts[k];
    for (std::size_t at = part.from; at < part.bytes;) {
      if (a->stop.load(std::memory_order_relaxed)) return;
      const std::size_t step = std::min(kAheadStep - (at % kAheadStep), part.bytes - at);
#ifdef MADV_POPULATE_WRITE
      // Refused (an older system): the pages are backed as they are first used.
      if (::madvise(part.base + at, step, MADV_POPULATE_WRITE) != 0) return;
#endif
      at += step;
      if (k == 0) a->done.store(at - part.from, std::memory_order_relaxed);
    }
  }
}

// A thread that has the system back the parts PARTS (AheadFill) into
// SLOT; SLOT stays empty where no thread is to be had, and the pages are
// then backed, or copied, as they are first written.
void FillStart(std::unique_ptr<DsState::Ahead, DsState::AheadStop>& slot, std::vector<DsState::Ahead::Part> parts) {
  auto a = std::unique_ptr<DsState::Ahead, DsState::AheadStop>(new DsState::Ahead);
  a->parts = std::move(parts);
  try {
    a->thread = std::thread(AheadFill, a.get());
  } catch (const std::system_error&) {
    return;
  }
  slot = std::move(a);
}

// After a fork, the pages of the block taken before it are shared with
// the forked processes until one side writes them: the parent, which goes
// on storing (a run's process), would pay a copy of each the first time it
// reuses it, in the midst of its work.  A thread of its own has the
// system make those copies first, with MADV_POPULATE_WRITE, which changes
// no word: the parent's writes then find its pages its own.
void DsUnshareStart(std::size_t bytes) {
  DsState& s = S();
  s.unshare.reset();
#ifdef MADV_POPULATE_WRITE
  if (bytes > 0 && s.cb.size() > 0) FillStart(s.unshare, {{reinterpret_cast<char*>(s.cb.data()), 0, bytes}});
#else
  static_cast<void>(bytes);
#endif
}

}  // namespace

void DsState::AheadStop::operator()(Ahead* a) const {
  if (a == nullptr) return;
  a->stop.store(true, std::memory_order_relaxed);
  if (a->thread.joinable()) a->thread.join();
  delete a;
}

// The rooms for grown words: two, each as long as the keys kept of a
// run's rows at 2,000 members and 300 load cases, with room to spare.
constexpr std::size_t kRoomBytes = std::size_t{16} << 20;

void DsRoom::Release() noexcept {
  if (p != nullptr && !taken) ::munmap(p, bytes);
  Forget();
}

DsRoom& DsRoom::operator=(DsRoom&& o) noexcept {
  if (this != &o) {
    Release();
    p = std::exchange(o.p, nullptr);
    bytes = std::exchange(o.bytes, 0);
    taken = std::exchange(o.taken, false);
    keptOut = std::exchange(o.keptOut, false);
  }
  return *this;
}

void* DsRoomTake(std::size_t bytes, std::size_t& granted) {
  for (DsRoom& r : S().wordRooms) {
    if (r.p == nullptr || r.taken || r.bytes < bytes) continue;
    r.taken = true;
    granted = r.bytes;
    return r.p;
  }
  return nullptr;
}

bool DsRoomGive(const void* p) {
  for (DsRoom& r : S().wordRooms) {
    if (r.p == nullptr || r.p != p || !r.taken) continue;
    r.taken = false;
    return true;
  }
  return false;
}

void DsRoomLeave(const void* p) {
  DsState& s = S();
  for (DsRoom& r : s.wordRooms) {
    if (r.p == nullptr || r.p != p) continue;
    // The fill ahead may still be backing it: it stops first, as the room
    // is about to move.
    s.ahead.reset();
    r.Forget();
  }
}

void DsFillAheadStart() {
#ifdef MADV_POPULATE_WRITE
  DsState& s = S();
  if (s.ahead || s.mxpag < 1 || s.cb.size() == 0) return;
  std::vector<DsState::Ahead::Part> parts{{reinterpret_cast<char*>(s.cb.data()), UntakenFrom(), PageBytes(s.mxpag)}};
  // The rooms, made once, backed after the block's pages.
  for (DsRoom& r : s.wordRooms) {
    if (r.p == nullptr) {
      void* m = ::mmap(nullptr, kRoomBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (m == MAP_FAILED) continue;
#ifdef MADV_HUGEPAGE
      ::madvise(m, kRoomBytes, MADV_HUGEPAGE);  // advice only
#endif
      r.p = static_cast<char*>(m);
      r.bytes = kRoomBytes;
    }
    if (!r.taken) parts.push_back({r.p, 0, r.bytes});
  }
  FillStart(s.ahead, std::move(parts));
#endif
}

void DsFillAheadStop() {
  S().ahead.reset();
  S().unshare.reset();
}

std::size_t DsFillAheadDone() {
  const DsState::Ahead* a = S().ahead.get();
  return a == nullptr ? 0 : a->done.load(std::memory_order_relaxed);
}

namespace {

// Whether the BYTES bytes at P (a multiple of 8) are zeros, as never taken
// pages are: looked at in words of 8 bytes, in parts of at least 4 MiB by
// up to eight threads.  The part of a large pool never taken is tens of
// MB, read from memory before each fork of a run's workers: alone, the
// read took the run's process 2 to 3 ms a fork of eight workers.
bool AllZeros(const char* p, std::size_t bytes) {
  const auto zeros = [](const char* q, std::size_t n) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < n; i += sizeof any) {
      std::uint64_t w;
      std::memcpy(&w, q + i, sizeof w);
      any |= w;
    }
    return any == 0;
  };
  constexpr std::size_t kPart = std::size_t{4} << 20, kMostParts = 8;
  const std::size_t parts = std::clamp<std::size_t>(bytes / kPart, 1, kMostParts);
  // Each part a whole number of words; the last takes the rest.
  const std::size_t each = bytes / parts / sizeof(std::uint64_t) * sizeof(std::uint64_t);
  const auto from = [&](std::size_t k) { return k * each; };
  const auto length = [&](std::size_t k) { return k + 1 == parts ? bytes - from(k) : each; };
  std::vector<char> clear(parts, 0);
  std::vector<std::thread> others;
  for (std::size_t k = 1; k < parts; ++k) {
    try {
      others.emplace_back([&, k] { clear[k] = zeros(p + from(k), length(k)) ? 1 : 0; });
    } catch (const std::system_error&) {
      clear[k] = zeros(p + from(k), length(k)) ? 1 : 0;  // no thread to be had: read here
    }
  }
  clear[0] = zeros(p, length(0)) ? 1 : 0;
  for (std::thread& t : others) t.join();
  return std::all_of(clear.begin(), clear.end(), [](char c) { return c != 0; });
}

}  // namespace

void DsForkPrepare() {
  DsState& s = S();
  // Entries held back go into their leaf here, not in a copy of the pool.
  DsKeyAppendsPut(0);
  // A thread of the last fork's parent must not be met by this fork.
  s.unshare.reset();
  s.forkKept = {};
  // A room not taken holds nothing a forked process needs: it stays out
  // of them, and neither side pays a copy of its backed pages.
  for (DsRoom& r : s.wordRooms)
    if (r.p != nullptr && !r.taken) r.keptOut = ::madvise(r.p, r.bytes, MADV_DONTFORK) == 0;
  if (s.cb.size() == 0) return;
  const std::size_t first = UntakenFrom();
  const std::size_t bytes = PageBytes(s.mxpag) - first;
  if (bytes == 0) return;
  const char* p = reinterpret_cast<const char*>(s.cb.data()) + first;
  if (!AllZeros(p, bytes)) return;
  if (::madvise(const_cast<char*>(p), bytes, MADV_DONTFORK) == 0) s.forkKept = {first, bytes};
}

bool DsForkChild() {
  DsState& s = S();
  // The threads stayed behind in the parent: their handles are let go
  // unjoined.
  static_cast<void>(s.ahead.release());
  static_cast<void>(s.unshare.release());
  // The rooms are the parent's: one kept out is not here at all, one
  // taken is its holder's block here, and any other goes.
  for (DsRoom& r : s.wordRooms) {
    if (r.keptOut) r.Forget();
    else r.Release();
  }
  // The parent's changes go on the file before a fork (DsWriteChanged):
  // a worker reads them there.  Its spill files are the parent's, which
  // goes on writing them; one that still held pages would leave this
  // process reading those pages as last saved, so it does not go on.
  const bool spilled = s.spilled != 0;
  DsSpillLetGo();
  if (spilled) return false;
  const DsState::ForkKept kept = std::exchange(s.forkKept, {});
  if (kept.bytes == 0) return true;
  char* p = reinterpret_cast<char*>(s.cb.data()) + kept.first;
  void* m = ::mmap(p, kept.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (m == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
  ::madvise(p, kept.bytes, MADV_HUGEPAGE);
#endif
  return true;
}

void DsWriteBehind(bool on) { S().writeBehind = on; }

void DsPutBehind(std::int64_t k) {
  DsState& s = S();
  if (!s.writeBehind || s.ccdir < 1 || k < 0 || k >= s.slot[s.ccdir].nmap) return;
  const std::int32_t at = DsWord(s.ofcma + k);
  if (at < 1) return;
  const std::int32_t p = (at - 1) / JLNPAG;
  if (p >= s.mxpag || s.alpag[p] != s.ccdir || s.tmpag[p] <= 0 || s.cdpag[p] >= 0 || s.fxpag[p] > 0 ||
      DsAreaOnFile(p, k))
    return;
  WriteChanged(p, k);
}

void DsForkParent(bool writes) {
  DsState& s = S();
  for (DsRoom& r : s.wordRooms) {
    if (r.keptOut) ::madvise(r.p, r.bytes, MADV_DOFORK);
    r.keptOut = false;
  }
  const DsState::ForkKept kept = std::exchange(s.forkKept, {});
  if (kept.bytes > 0) ::madvise(reinterpret_cast<char*>(s.cb.data()) + kept.first, kept.bytes, MADV_DOFORK);
  // A parent that writes few pages meanwhile has each copied at its first
  // write: the copies made ahead would cost the processors the workers use
  // (each copy waits for the other processors to drop the page from their
  // address caches).
  if (writes) DsUnshareStart(kept.bytes > 0 ? kept.first : PageBytes(s.mxpag));
}

std::size_t DsUnshareDone() {
  const DsState::Ahead* a = S().unshare.get();
  return a == nullptr ? 0 : a->done.load(std::memory_order_relaxed);
}

void DsResetForTest() {
  DsFillAheadStop();
  for (const DsRollback& r : dsstate.rollbacks)
    if (r.fd >= 0) ::close(r.fd);
  DsSpillLetGo();
  dsstate = DsState{};
}

[[noreturn]] void DsWordOutside(std::int64_t i) {
  const DsState& s = S();
  const auto shown = static_cast<std::int32_t>(std::clamp<std::int64_t>(i, -JMXINT, JMXINT));
  DsFatal(DsMsg::Addressing, "DSWORD", {shown, static_cast<std::int32_t>(s.cb.size())});
}

void DSINIT(std::int32_t mcdir, std::int32_t nbyin, std::int32_t nbyre, std::int32_t nbydp,
            std::int32_t ichck, std::int32_t ieuni, std::int32_t iduni, std::int32_t sizia) {
  constexpr std::string_view kR = "DSINIT";
  if (nbyin != JNBYIN) DsFatal(DsMsg::IntegerBytes, kR, {nbyin, JNBYIN});
  if (nbyre != JNBYRE) DsFatal(DsMsg::RealBytes, kR, {nbyre, JNBYRE});
  if (nbydp != JNBYDP) DsFatal(DsMsg::DoubleBytes, kR, {nbydp, JNBYDP});
  if (mcdir < 1) DsFatal(DsMsg::BadMcdir, kR, {mcdir});

  DsState& s = S();
  DsFillAheadStop();
  s = DsState{};
  s.sizia = sizia < 1 ? JSIZIA : sizia;
  s.mxpag = s.sizia / JLNPAG;
  s.timec = 1;
  s.ichck = std::clamp(ichck, 1, 5);
  s.ieuni = ieuni;
  s.iduni = iduni;
  s.mcdir = mcdir;
  s.probeBudget = static_cast<std::int64_t>(kProbeShare * s.sizia);
  const std::int64_t ctl = 4 * std::int64_t{s.mxpag} + 31 * std::int64_t{mcdir} + 154;
  if (s.sizia < ctl)
    DsFatal(DsMsg::McdirTooLarge, kR,
            {mcdir, static_cast<std::int32_t>(std::min<std::int64_t>(ctl, JMXINT)), s.sizia});
  try {
    s.cb = DsBlock(static_cast<std::size_t>(s.sizia));
    s.alpag.assign(s.mxpag, 0);
    s.fxpag.assign(s.mxpag, 0);
    s.cdpag.assign(s.mxpag, 0);
    s.wrpag.assign(s.mxpag, 0);
    s.tmpag.assign(s.mxpag, 0);
    s.agedAt.assign(s.mxpag, 0);
    s.part.assign(s.mxpag, DsState::PagePart{});
    s.dirty.assign(s.mxpag, DsState::PageDirty{});
    s.freePages.Fill(s.mxpag);
    s.slot.assign(static_cast<std::size_t>(mcdir) + 1, DsSlot{});
  } catch (const std::bad_alloc&) {
    s = DsState{};
    DsFatal(DsMsg::McdirTooLarge, kR,
            {mcdir, static_cast<std::int32_t>(std::min<std::int64_t>(ctl, JMXINT)), sizia});
  }
  s.started = true;
  const auto n = static_cast<std::int32_t>((ctl - 2) / JLNPAG + 1);
  std::int32_t index = 0;
  std::int32_t ierr = 0;
  DSIPAL(1, n, -(mcdir + 1), 1, 0, index, ierr);
  if (ierr != 0 || index != 1) DsFatal(DsMsg::Internal, kR, {});
}

void DSINQP(std::int32_t& ivers, std::int32_t& nbyin, std::int32_t& nbyre, std::int32_t& nbydp,
            std::int32_t& mxcky, std::int32_t& mxpag, std::int32_t& lnpag) {
  ivers = JDSVNO;
  nbyin = JNBYIN;
  nbyre = JNBYRE;
  nbydp = JNBYDP;
  mxcky = JMXCKY;
  mxpag = std::max(S().mxpag, JMXPAG);
  lnpag = JLNPAG;
}

void DSISEL(std::int32_t slot) {
  DsState& s = S();
  if (slot < 1 || slot > s.mcdir) {
    s.ccdir = 0;
    s.ofdct = s.oftab = s.offld = s.ofrca = s.ofdba = s.ofcma = JUNSET;
    return;
  }
  const DsSlot& sl = s.slot[slot];
  s.ccdir = slot;
  const std::int64_t ofdct = sl.cmdir;
  const std::int64_t mxtab = DsWord(ofdct);
  const std::int64_t mxfld = DsWord(ofdct + 1);
  const std::int64_t offld = ofdct - 1 + WWTAB * mxtab;
  const std::int64_t ofrca = offld + 21 + WWFLD * mxfld;
  const std::int64_t ofdba = ofrca + 10 + WWRCA * mxtab + DsAreaExtra(sl.gran);
  s.ofdct = static_cast<std::int32_t>(ofdct);
  s.oftab = static_cast<std::int32_t>(ofdct + 1);
  s.offld = static_cast<std::int32_t>(offld);
  s.ofrca = static_cast<std::int32_t>(ofrca);
  s.ofdba = static_cast<std::int32_t>(ofdba);
  s.ofcma = static_cast<std::int32_t>(ofdba + sl.nmap);
}

void DsPageSet::Fill(std::int32_t n) {
  const auto m = static_cast<std::size_t>(std::max(n, 0));
  bits_.assign((m + 63) / 64, ~std::uint64_t{0});
  if (m % 64 != 0) bits_.back() = (std::uint64_t{1} << (m % 64)) - 1;
  words_.assign((bits_.size() + 63) / 64, ~std::uint64_t{0});
  if (bits_.size() % 64 != 0) words_.back() = (std::uint64_t{1} << (bits_.size() % 64)) - 1;
  count_ = static_cast<std::int64_t>(m);
}

void DsPageSet::insert(std::int32_t p) {
  const auto w = static_cast<std::size_t>(p) / 64;
  if (p < 0 || w >= bits_.size()) return;
  const std::uint64_t bit = std::uint64_t{1} << (p % 64);
  if ((bits_[w] & bit) != 0) return;
  bits_[w] |= bit;
  words_[w / 64] |= std::uint64_t{1} << (w % 64);
  ++count_;
}

void DsPageSet::erase(std::int32_t p) {
  const auto w = static_cast<std::size_t>(p) / 64;
  if (p < 0 || w >= bits_.size()) return;
  const std::uint64_t bit = std::uint64_t{1} << (p % 64);
  if ((bits_[w] & bit) == 0) return;
  bits_[w] &= ~bit;
  if (bits_[w] == 0) words_[w / 64] &= ~(std::uint64_t{1} << (w % 64));
  --count_;
}

bool DsPageSet::contains(std::int32_t p) const {
  const auto w = static_cast<std::size_t>(p) / 64;
  return p >= 0 && w < bits_.size() && (bits_[w] & (std::uint64_t{1} << (p % 64))) != 0;
}

std::int32_t DsPageSet::FirstFrom(std::int32_t start) const {
  if (count_ == 0) return -1;
  const std::int32_t at = Next(std::max(start, 0));
  return at >= 0 ? at : Next(0);
}

// The first page at or after P, -1 when none: the rest of P's word, then
// the words that hold a page, through the bits over them.
std::int32_t DsPageSet::Next(std::int64_t p) const {
  auto w = static_cast<std::size_t>(p / 64);
  if (w >= bits_.size()) return -1;
  const std::uint64_t here = bits_[w] & (~std::uint64_t{0} << (p % 64));
  if (here != 0) return static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(here)));
  if (++w >= bits_.size()) return -1;
  std::size_t o = w / 64;
  std::uint64_t over = words_[o] & (~std::uint64_t{0} << (w % 64));
  while (over == 0) {
    if (++o >= words_.size()) return -1;
    over = words_[o];
  }
  const std::size_t word = o * 64 + static_cast<std::size_t>(std::countr_zero(over));
  return static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits_[word])));
}

void DsStampPage(std::int32_t p, std::int32_t stamp) {
  DsState& s = S();
  s.tmpag[p] = stamp;
  const std::int32_t o = s.alpag[p];
  const bool held = stamp > 0 && o >= 1 && o <= s.mcdir && s.slot[o].undir >= 1;
  std::int32_t& at = s.agedAt[p];
  const std::int32_t want = held ? stamp : 0;
  if (at == want) return;
  if (at != 0) {
    auto node = s.aged.extract({at, p});
    at = 0;
    if (held && !node.empty()) {
      node.value().first = stamp;
      s.aged.insert(std::move(node));
      at = stamp;
      return;
    }
    // Kept for the next page that enters the index, so that a page taken
    // and given back again and again costs no allocation.
    if (!node.empty() && s.spareAged.size() < kSpareAged) s.spareAged.push_back(std::move(node));
  }
  if (held) {
    if (!s.spareAged.empty()) {
      auto node = std::move(s.spareAged.back());
      s.spareAged.pop_back();
      node.value() = {stamp, p};
      s.aged.insert(std::move(node));
    } else {
      s.aged.emplace(stamp, p);
    }
    at = stamp;
  }
}

void DsTouchPage(std::int32_t p, std::int32_t stamp) {
  DsState& s = S();
  if (stamp > 0 && s.agedAt[p] != 0) {
    s.tmpag[p] = stamp;
    return;
  }
  DsStampPage(p, stamp);
}

namespace {

// One page through the indexes (see the head of the file).
std::int32_t ChooseOne() {
  DsState& s = S();
  const std::int32_t start = s.rbpag >= s.mxpag ? 0 : s.rbpag;
  if (!s.freePages.empty()) return s.freePages.FirstFrom(start);
  constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
  // Usable now: not fixed.  A page whose directory no longer lives on a
  // file is never usable again and leaves the index; an entry older than
  // its page's stamp moves to that stamp, later in the order of ages.
  const auto usable = [&](std::set<std::pair<std::int32_t, std::int32_t>>::iterator& it) {
    const std::int32_t p = it->second;
    if (s.slot[s.alpag[p]].undir < 1) {
      s.agedAt[p] = 0;
      it = s.aged.erase(it);
      return false;
    }
    if (it->first != s.tmpag[p]) {
      // Met again where the walk through its part of the ages comes to it
      // (stamps above TIMEC, or the others); one from above TIMEC that a
      // touch made one of the others is met with those.
      const auto above = [&](std::int32_t t) { return s.timec != JMXINT && t > s.timec; };
      const bool part = above(it->first);
      auto node = s.aged.extract(it++);
      node.value().first = s.agedAt[p] = s.tmpag[p];
      const auto at = s.aged.insert(std::move(node)).position;
      if (above(at->first) == part && (it == s.aged.end() || above(it->first) != part || *at < *it))
        it = at;
      return false;
    }
    if (s.fxpag[p] > 0) {
      ++it;
      return false;
    }
    return true;
  };
  const auto split = [&] {
    return s.timec == JMXINT ? s.aged.end() : s.aged.lower_bound({s.timec + 1, kLow});
  };
  // The stamp of the greatest age among usable pages.
  std::int32_t oldest = 0;
  bool found = false;
  for (auto it = split(); !found && it != s.aged.end();)
    if (usable(it)) found = true, oldest = it->first;
  for (auto it = s.aged.begin(); !found && it != s.aged.end() && it->first <= s.timec;)
    if (usable(it)) found = true, oldest = it->first;
  if (!found) return -1;
  for (auto it = s.aged.lower_bound({oldest, start}); it != s.aged.end() && it->first == oldest;)
    if (usable(it)) return it->second;
  for (auto it = s.aged.lower_bound({oldest, kLow});
       it != s.aged.end() && it->first == oldest && it->second < start;)
    if (usable(it)) return it->second;
  return -1;
}

}  // namespace

std::int32_t DsChoosePages(std::int32_t n) {
  if (n == 1 && S().mxpag >= 1) return ChooseOne();
  return DsChooseByWalk(n);
}

std::int32_t DsChooseByWalk(std::int32_t n) {
  DsState& s = S();
  const std::int32_t M = s.mxpag;
  std::int32_t chosen = -1;
  if (n >= 1 && n <= M) {
    const std::int32_t start = s.rbpag >= M ? 0 : s.rbpag;
    bool endFixed = s.rbpag >= M;
    std::int64_t stopStep = M - 1;
    std::int32_t nfree = 0;
    std::int32_t nusable = 0;
    std::int64_t bestAge = -1;
    for (std::int64_t step = 0;; ++step) {
      const auto p = static_cast<std::int32_t>((start + step) % M);
      if (step > 0 && p == 0) {
        // A run never wraps.
        nfree = nusable = 0;
        if (!endFixed) {
          endFixed = true;
          stopStep = step + M - 1;
        }
      }
      if (s.alpag[p] == 0) {
        ++nfree;
        ++nusable;
      } else if (UsablePage(p)) {
        ++nusable;
        nfree = 0;
      } else {
        nfree = nusable = 0;
        if (!endFixed) {
          endFixed = true;
          stopStep = step + M - 1;
        }
      }
      if (nfree >= n) {
        chosen = p - n + 1;
        break;
      }
      if (nusable >= n) {
        // A run whose first page is free puts out fewer areas than any
        // other: it counts as the oldest.
        const std::int32_t q = p - n + 1;
        if (s.alpag[q] == 0 || s.tmpag[q] > 0) {
          std::int64_t age = s.alpag[q] == 0 ? std::int64_t{JMXINT} : std::int64_t{s.timec} - s.tmpag[q];
          if (s.alpag[q] != 0 && s.timec < s.tmpag[q]) age += JMXINT;
          if (age > bestAge) {
            bestAge = age;
            chosen = q;
          }
        }
      }
      if (endFixed && step >= stopStep) break;
    }
  }
  return chosen;
}

void DSIPAL(std::int32_t msgflag, std::int32_t n, std::int32_t owner, std::int32_t state,
            std::int32_t /*pageidx*/, std::int32_t& index, std::int32_t& ierr) {
  DsState& s = S();
  ierr = 0;
  index = JUNSET;
  ++s.pageMoves;
  const std::int32_t chosen = DsChoosePages(n);
  if (chosen < 0) {
    ierr = DsStatus(DsMsg::NoSpace);
    if (msgflag & 1) {
      DSDUMP(s.iduni, 0);
      const std::int64_t words = std::int64_t{n} * JLNPAG;
      DsReport(DsMsg::NoSpace, "DSIPAL",
               {static_cast<std::int32_t>(std::clamp<std::int64_t>(words, -JMXINT, JMXINT))});
    }
    return;
  }

  // Put out the areas that start in the run; on a failed write the areas
  // already put out are let go and the failing one stays as it was.
  std::vector<std::int32_t> putOut;
  for (std::int32_t p = chosen; p < chosen + n; ++p) {
    if (s.alpag[p] == 0 || s.tmpag[p] <= 0) continue;
    const std::int32_t st = PutOut(p);
    if (st != 0) {
      for (std::int32_t q : putOut) ClearArea(q);
      ierr = st;
      return;
    }
    putOut.push_back(p);
  }

  s.rbpag = chosen + n;
  s.pagesTaken = std::max(s.pagesTaken, chosen + n);
  for (std::int32_t p = chosen; p < chosen + n; ++p) {
    if (s.alpag[p] != 0) --s.nopag;
    DsStampPage(p, 0);
    s.alpag[p] = owner;
    if (owner != 0) s.freePages.erase(p);
    s.fxpag[p] = 0;
    s.cdpag[p] = state;
    s.wrpag[p] = 0;
    s.part[p] = {};
    s.dirty[p] = {};
    DsStampPage(p, p == chosen ? s.timec : -s.timec);
  }
  for (std::int32_t j = chosen + n; j < s.mxpag && s.tmpag[j] < 0; ++j) ClearPage(j);
  s.nopag += n;
  index = PageStart(chosen);
}

void DSIPRL(std::int32_t n, std::int32_t owner, std::int32_t index) {
  DsState& s = S();
  if (n > 0) {
    const std::int64_t first = (std::int64_t{index} - 1) / JLNPAG;
    for (std::int64_t p = std::max<std::int64_t>(first, 0); p < first + n && p < s.mxpag; ++p)
      ClearPage(static_cast<std::int32_t>(p));
    return;
  }
  const std::int64_t who = std::abs(std::int64_t{owner});
  for (std::int32_t p = 0; p < s.mxpag; ++p)
    if (s.alpag[p] != 0 && std::abs(std::int64_t{s.alpag[p]}) == who) ClearPage(p);
}

namespace {

// Data page of record IAREC in the current directory; a record outside the
// data space, or no current directory, is a programming error.
std::int64_t DataPageOfRecord(std::string_view rname, std::int32_t iarec) {
  const DsState& s = S();
  if (s.ccdir < 1) DsFatal(DsMsg::NoCurrent, rname, {});
  const std::int64_t k = DsAddrWord(iarec) / JLNPAG;
  if (k >= DsDataPages(DsDataWords(s.slot[s.ccdir]))) DsFatal(DsMsg::AddressRange, rname, {iarec});
  return k;
}

// The load-map entry of data page k of the current directory: a page past
// its map is not in use and never loaded.
std::int32_t LoadedAt(std::int64_t k) {
  const DsState& s = S();
  return k < s.slot[s.ccdir].nmap ? DsWord(s.ofcma + k) : JUNSET;
}

// Take n pages for data page k of the current directory and read them.
std::int32_t LoadPages(std::int64_t k, std::int32_t n, std::int32_t& ierr) {
  DsState& s = S();
  std::int32_t idx = 0;
  DSIPAL(1, n, s.ccdir, 1, static_cast<std::int32_t>(k), idx, ierr);
  if (ierr != 0) return JUNSET;
  const std::int32_t fp = k < s.slot[s.ccdir].nmap ? DsWord(s.ofdba + k) : JUNSET;
  if (fp < 1) {
    ierr = utilka::kAuxReadPastEnd;
  } else {
    DSIFRP(s.slot[s.ccdir].undir, JLNPAG, fp, n, idx, s.cb, ierr);
  }
  if (ierr != 0) {
    DSIPRL(n, 0, idx);
    return JUNSET;
  }
  const std::int32_t p = (idx - 1) / JLNPAG;
  if (n == 1) s.dirty[p] = AsRead(s.slot[s.ccdir].undir, fp);
  DsWord(s.ofcma + k) = idx;
  return idx;
}

// Whether the words at offset O of a page are the head of an area that
// ends in the page, with the address of IAREC (either sign) when IAREC is
// negative; LEN its length then.  The words must be there.
bool AreaInPage(std::int32_t at, std::int64_t o, std::int32_t iarec, std::int32_t& len) {
  const std::int32_t head = DsWord(at + o);
  len = DsWord(at + o + 4);
  if (iarec < 0 && std::abs(std::int64_t{head}) / 8 != -std::int64_t{iarec} / 8) return false;
  return len >= 6 && o + len <= JLNPAG;
}

// The last area of a page takes a rest of it too short for another: less
// than this left of the page after an area read in part is read with it.
constexpr std::int64_t kPageTail = 256;

// The length last found of an area read in part whose caller expected
// SIZE words of it, 0 when none was; the last one asked for comes without
// a look into the table (a look-up asks for the same one again and again).
std::int32_t PartLength(std::int32_t size) {
  DsState& s = S();
  if (s.lastPartLength.first != size) {
    const auto found = s.partLengths.find(size);
    s.lastPartLength = {size, found != s.partLengths.end() ? found->second : 0};
  }
  return s.lastPartLength.second;
}

// Make common page P, read in part, hold the area at offset O: its head
// first, with the SIZE words its caller expects of it, then the rest of its
// length (REST false: not the rest, which that caller never reads).  Words
// that are not an area ending in the page (or not the area of a negative
// IAREC) make the whole page read.
void AreaReadIn(std::int32_t p, std::int64_t o, std::int32_t iarec, std::int32_t size,
                bool rest, std::int32_t& ierr) {
  DsState& s = S();
  ierr = 0;
  // The whole area among the words the page holds already: nothing to read.
  const DsState::PagePart& held = s.part[p];
  std::int32_t len = 0;
  if (o >= held.lo && o + std::max(size, 6) <= held.hi && AreaInPage(PageStart(p), o, iarec, len) &&
      o + len <= held.hi)
    return;
  std::int64_t end = o + std::max({size, 6, rest ? PartLength(size) : 0});
  if (end + kPageTail >= JLNPAG) end = JLNPAG;
  const auto first = static_cast<std::int32_t>(end);
  ReadInPart(p, static_cast<std::int32_t>(o), first, ierr);
  if (ierr != 0 || s.part[p].fp == 0) return;
  if (first - o >= 6 && AreaInPage(PageStart(p), o, iarec, len)) {
    if (!rest) return;
    if (len > size && size > 0 && PartLength(size) != len) {
      s.partLengths[size] = len;
      s.lastPartLength = {size, len};
    }
    ReadInPart(p, static_cast<std::int32_t>(o), static_cast<std::int32_t>(o + len), ierr);
  } else {
    DsWholePage(p, ierr);
  }
}

// A data page of a directory as one number (slots are far fewer than 2**20).
std::int64_t PartKey(std::int32_t slot, std::int64_t k) { return (k << 20) + slot; }

// A page's entry in GIVENAT: its count above the bits of the sixteenths of
// the page whose records were read past the pool (dsstate.h).
constexpr int kSliceBits = 16;
constexpr std::uint64_t kAllSlices = (std::uint64_t{1} << kSliceBits) - 1;
std::uint64_t SliceOf(std::int64_t o) {
  return std::uint64_t{1} << (o * kSliceBits / JLNPAG);
}

// Whether entry C of a page counts among the last pages given back, as many
// as the pool has.
bool Lately(std::uint64_t c) {
  const DsState& s = S();
  return c != 0 && s.givenCount - (c >> kSliceBits) < static_cast<std::uint64_t>(std::max(s.mxpag, 1));
}

// The entry of data page K of the directory in SLOT, none when it has none.
const std::uint64_t* GivenEntry(std::int32_t slot, std::int64_t k) {
  const DsState& s = S();
  if (slot < 1 || k < 0 || static_cast<std::size_t>(slot) >= s.givenAt.size()) return nullptr;
  const std::vector<std::uint64_t>& at = s.givenAt[static_cast<std::size_t>(slot)];
  return static_cast<std::size_t>(k) < at.size() ? &at[static_cast<std::size_t>(k)] : nullptr;
}

// Data page K of the directory in SLOT among those last given back: asked
// for again soon, it is kept as any other page.  SLICES are the sixteenths
// of it whose records count as asked for again: all of them for a page the
// pool gave back, the record's for a record read past the pool, beside
// those of records read past it while it was among them.
void NoteGivenBack(std::int32_t slot, std::int64_t k, std::uint64_t slices = kAllSlices) {
  DsState& s = S();
  if (slot < 1 || k < 0) return;
  const auto i = static_cast<std::size_t>(slot);
  const auto page = static_cast<std::size_t>(k);
  if (s.givenAt.size() <= i) s.givenAt.resize(i + 1);
  std::vector<std::uint64_t>& at = s.givenAt[i];
  // Room for every page of the map at once, not a page at a time.
  if (at.size() <= page)
    at.resize(std::max(page + 1, static_cast<std::size_t>(std::max<std::int64_t>(s.slot[i].nmap, 0))));
  if (Lately(at[page])) slices |= at[page] & kAllSlices;
  at[page] = (++s.givenCount << kSliceBits) | slices;
}

// Whether data page K of the directory in SLOT is among the last pages given
// back, as many as the pool has.
bool GivenBackLately(std::int32_t slot, std::int64_t k) {
  const std::uint64_t* c = GivenEntry(slot, k);
  return c != nullptr && Lately(*c);
}

// Whether the record at word O of that page is asked for again: its page
// is among them, given back by the pool or with a record of its sixteenth
// read past it.  Another record of the page read past it is not the same
// record asked for again.
bool AskedAgainLately(std::int32_t slot, std::int64_t k, std::int64_t o) {
  const std::uint64_t* c = GivenEntry(slot, k);
  return c != nullptr && Lately(*c) && (*c & SliceOf(o)) != 0;
}

// A page read in part for one record read at random is seldom asked for
// again before the pool has to give a page: the second next page read in
// part takes it, so that the blocks of the key index, which every search
// passes, keep the rest of the pool.  It is the second next, and only when
// nothing mapped the page since the next one was read, so that a page the
// caller still works with (two records at once) stays.  A page given back
// so and read again soon (a record asked for again and again) is kept as
// any other page.  The page must still hold that data page in part,
// unfixed; a changed one is put out first.
void GiveBackOlderPart() {
  DsState& s = S();
  const DsState::RecentPart r = s.olderPart;
  s.olderPart = s.recentPart;
  s.recentPart = {};
  const std::int32_t q = r.p;
  if (q < 0 || q >= s.mxpag || s.part[q].fp == 0 || s.tmpag[q] <= 0 || !UsablePage(q) ||
      PartKey(s.alpag[q], s.part[q].k) != r.key)
    return;
  const std::int32_t slot = s.alpag[q];
  const std::int64_t k = s.part[q].k;
  const std::int32_t st = PutOut(q);
  if (st != 0) return;   // the page stays, as a failed put-out leaves it
  ClearPage(q);
  NoteGivenBack(slot, k);
}

// Take one page for data page k of the current directory and read only the
// area at offset O of it (see AreaReadIn).
std::int32_t LoadPart(std::int64_t k, std::int64_t o, std::int32_t iarec, std::int32_t size,
                      bool rest, std::int32_t& ierr) {
  DsState& s = S();
  std::int32_t idx = 0;
  GiveBackOlderPart();
  DSIPAL(1, 1, s.ccdir, 1, static_cast<std::int32_t>(k), idx, ierr);
  if (ierr != 0) return JUNSET;
  const std::int32_t p = (idx - 1) / JLNPAG;
  const std::int64_t key = PartKey(s.ccdir, k);
  if (rest && !GivenBackLately(s.ccdir, k)) s.recentPart = {p, key};
  s.part[p] = {DsWord(s.ofdba + k), 0, 0, k};
  AreaReadIn(p, o, iarec, size, rest, ierr);
  if (ierr != 0) {
    DSIPRL(1, 0, idx);
    return JUNSET;
  }
  DsWord(s.ofcma + k) = idx;
  return idx;
}

}  // namespace

std::int32_t DsAreaOnWholePage(std::int64_t w) {
  DsState& s = S();
  const std::int32_t e = LoadedAt(w / JLNPAG);
  if (e < 0) return JUNSET;
  const std::int32_t p = (e - 1) / JLNPAG;
  if (s.part[p].fp != 0) return JUNSET;
  ++s.acpag;
  if (p == s.olderPart.p) s.olderPart = {};   // in use again: it stays
  return static_cast<std::int32_t>(e + w % JLNPAG);
}

namespace {

// DSIADR for data page K of the current directory, area IAREC at word
// offset W, past the look for a page in the pool whole.
std::int32_t MapNotWhole(std::int32_t iarec, std::int64_t k, std::int64_t w, std::int32_t size,
                         std::int32_t& ierr, bool rest) {
  DsState& s = S();
  ++s.acpag;
  const std::int64_t o = w % JLNPAG;
  const std::int32_t e = LoadedAt(k);
  if (e >= 0) {
    const std::int32_t p = (e - 1) / JLNPAG;
    if (p == s.olderPart.p) s.olderPart = {};   // in use again: it stays
    if (s.part[p].fp != 0) {
      // An area that goes on past the words the page holds: a walk through
      // the page in address order goes on to the rest of it, which comes
      // in one read.
      const DsState::PagePart& held = s.part[p];
      if (o >= held.lo && o + std::max(size, 6) > held.hi)
        DsWholePage(p, ierr);
      else
        AreaReadIn(p, o, iarec, size, rest, ierr);
      if (ierr != 0) return JUNSET;
    }
    return static_cast<std::int32_t>(e + o);
  }

  ++s.flpag;
  const std::int64_t room = DsDataPages(DsDataWords(s.slot[s.ccdir])) - k;
  const auto fit = [&](std::int64_t pages) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(pages, 1, room));
  };
  const std::int32_t n = fit(size < 1 ? 1 : (std::int64_t{size} - 1) / JLNPAG + 1);
  // A page read out of order, for one area that the caller expects to end
  // in it, into a pool that has no free page left, is read in part.  The
  // page after the one read last is read whole (a read in order takes the
  // rest of it next), and so is a page that takes a free page: while the
  // pool has room, the rest of the page is likely to be wanted before the
  // page has to go.
  const bool next = s.lastSlot == s.ccdir && k == s.lastPage + 1;
  s.lastSlot = s.ccdir;
  s.lastPage = k;
  const bool inPart = !next && s.freePages.empty() && n == 1 &&
                      o + std::max(size, 6) <= JLNPAG && k < s.slot[s.ccdir].nmap &&
                      DsWord(s.ofdba + k) >= 1;
  std::int32_t idx = inPart ? LoadPart(k, o, iarec, size, rest, ierr) : LoadPages(k, n, ierr);
  if (idx == JUNSET) return JUNSET;
  // Read in part, the area ends in its page, or the page is whole and is
  // taken as below.
  if (inPart && s.part[(idx - 1) / JLNPAG].fp != 0) return static_cast<std::int32_t>(idx + o);
  // Without a length check the words need not be an area yet; but when they
  // are the head of an area at this place (in use or deleted), its length decides
  // the pages all the same: a later mapping finds the page loaded and does
  // not look again, so a multi-page area loaded by its first page alone
  // would show the next common page as its continuation.
  if (iarec < 0 && std::abs(std::int64_t{DsWord(idx + o)}) / 8 != -std::int64_t{iarec} / 8) {
    // No area of that address starts here.  An area at the page's start
    // that goes on past the page comes with all its pages all the same, for
    // the same reason (areas of several pages start a page).
    const std::int32_t head = DsWord(idx);
    const std::int32_t len = DsWord(idx + 4);
    if (o != 0 && n == 1 && head != 0 && len > JLNPAG &&
        DsAddrWord(std::abs(std::int64_t{head})) == k * JLNPAG) {
      DSIPRL(1, 0, idx);
      DsWord(s.ofcma + k) = JUNSET;
      idx = LoadPages(k, fit((std::int64_t{len} - 1) / JLNPAG + 1), ierr);
      if (idx == JUNSET) return JUNSET;
    }
    return static_cast<std::int32_t>(idx + o);
  }

  const std::int32_t len = DsWord(idx + o + 4);
  const std::int32_t m = len >= 1 ? fit((std::int64_t{len} - 1) / JLNPAG + 1) : n;
  if (m < n) {
    DSIPRL(n - m, 0, idx + m * JLNPAG);
  } else if (m > n) {
    DSIPRL(n, 0, idx);
    DsWord(s.ofcma + k) = JUNSET;
    idx = LoadPages(k, m, ierr);
    if (idx == JUNSET) return JUNSET;
  }
  return static_cast<std::int32_t>(idx + o);
}

}  // namespace

std::int32_t DsSeenPageStart(std::int64_t k) {
  const DsState& s = S();
  const DsState::PageSeen& seen = s.pageSeen;
  if (s.ccdir < 1 || seen.slot != s.ccdir || seen.moves != s.pageMoves || seen.gen != s.schemaGen ||
      seen.k != k || s.part[(seen.e - 1) / JLNPAG].fp != 0)
    return JUNSET;
  return seen.e;
}

void DsSeenPageCount(std::int32_t n) {
  DsState& s = S();
  s.acpag += n;
  if ((s.pageSeen.e - 1) / JLNPAG == s.olderPart.p) s.olderPart = {};
}

std::int32_t DSIADR(std::int32_t iarec, std::int32_t size, std::int32_t& ierr, bool rest) {
  ierr = 0;
  DsState& s = S();
  DsState::PageSeen& seen = s.pageSeen;
  const std::int64_t w = DsAddrWord(iarec);
  // The page found last, as DsAreaOnWholePage finds it.
  if (const std::int32_t e = DsSeenPageStart(w / JLNPAG); e != JUNSET) {
    DsSeenPageCount(1);
    return static_cast<std::int32_t>(e + w % JLNPAG);
  }
  const std::int64_t k = DataPageOfRecord("DSIADR", iarec);
  const std::int32_t whole = DsAreaOnWholePage(w);
  if (whole != JUNSET) {
    seen = {s.ccdir, static_cast<std::int32_t>(whole - w % JLNPAG), k, s.pageMoves, s.schemaGen};
    return whole;
  }
  return MapNotWhole(iarec, k, w, size, ierr, rest);
}

std::int32_t DsMapAreaNotWhole(std::int32_t iarec, std::int32_t size, std::int32_t& ierr) {
  ierr = 0;
  const std::int64_t k = DataPageOfRecord("DSIADR", iarec);
  return MapNotWhole(iarec, k, DsAddrWord(iarec), size, ierr, true);
}

bool DsReadRecordPast(std::int32_t iarec, std::int32_t maps, std::span<std::int32_t> words) {
  DsState& s = S();
  const auto size = static_cast<std::int64_t>(words.size());
  if (s.ccdir < 1 || iarec < 1 || size < 6) return false;
  const DsSlot& sl = s.slot[s.ccdir];
  const std::int64_t w = DsAddrWord(iarec);
  const std::int64_t k = w / JLNPAG;
  const std::int64_t o = w % JLNPAG;
  // The conditions under which DSIADR reads the record's page in part.
  if (k >= DsDataPages(DsDataWords(sl)) || k >= sl.nmap) return false;
  // The page's entries all at once: in a large directory each is far from
  // the last.  A record read past the pool and asked for again soon goes
  // into the pool and stays there, as a page given back and read again
  // does; other records of its page are read past it still.
  const std::int32_t at = DsWord(s.ofcma + k);
  const std::int32_t fp = DsWord(s.ofdba + k);
  const bool lately = AskedAgainLately(s.ccdir, k, o);
  if (at >= 0 || fp < 1 || lately) return false;
  if ((s.lastSlot == s.ccdir && k == s.lastPage + 1) || !s.freePages.empty()) return false;
  if (o + size > JLNPAG) return false;
  std::int32_t ierr = 0;
  DsReadWordsTo(sl.undir, fp, static_cast<std::int32_t>(o), words, ierr);
  if (ierr != 0 || words[0] != iarec || words[4] < size || o + words[4] > JLNPAG) return false;
  s.acpag += maps;
  ++s.flpag;
  s.lastSlot = s.ccdir;
  s.lastPage = k;
  NoteGivenBack(s.ccdir, k, SliceOf(o));
  return true;
}

void DSPAGE(std::int32_t jop, std::int32_t iarec) {
  constexpr std::string_view kR = "DSPAGE";
  DsState& s = S();
  if (jop < JPF || jop > JPT) DsFatal(DsMsg::BadStat, kR, {jop});
  const std::int64_t k = DataPageOfRecord(kR, iarec);
  const std::int32_t e = LoadedAt(k);
  if (e < 0) {
    if (s.ichck >= 3) DsFatal(DsMsg::PageMissing, kR, {iarec, static_cast<std::int32_t>(k)});
    return;
  }
  const std::int32_t p = (e - 1) / JLNPAG;
  auto touch = [&] {
    s.timec = s.timec == JMXINT ? 1 : s.timec + 1;
    DsTouchPage(p, s.timec);
  };
  // A release never takes the count below 0, so an unbalanced release
  // cannot leave a later fix without effect.
  auto release = [&] { s.fxpag[p] = std::max(s.fxpag[p] - 1, 0); };
  switch (jop) {
    case JPF: ++s.fxpag[p]; break;
    case JPRT: release(); touch(); break;
    case JPRDT: release(); DsMarkDirty(p); touch(); break;
    case JPDT: DsMarkDirty(p); touch(); break;
    default: touch(); break;
  }
}

}  // namespace ds
