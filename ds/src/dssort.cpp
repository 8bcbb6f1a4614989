// Record sort: switching the sorted state of a key index and sorting it.
//
// The sort moves entries of the index only; records, their addresses and
// their chain stay where they are.  A range of positions is sorted in
// memory when scratch pages for all its keys can be had (keys of NW words
// in comparison order, then IX, then the record addresses), with room left
// beside them for the pages of one leaf and of one record, which the pass
// loads.  Where the keys put with the new records of the index cover the
// range and every entry there is the record its key was put with, the keys
// are compared where they are kept and the scratch pages hold the
// positions alone (three words a position instead of NW + 4), leaving the
// pool's other pages to the leaves.  Otherwise the range is first
// partitioned in place on the index, reading the keys from the records,
// until the parts fit.  Both keep an explicit stack of at most 32 pending
// ranges, always pushing the larger part.
//
// Every step takes the memory it needs before it moves an entry: the index
// is a complete permutation of its entries between steps.  A partition in
// place needs the pivot and comparison keys (on the stack up to kPivot
// words each, in scratch pages beyond) and room for a leaf and a record;
// when even that cannot be had the sort ends as a lack of memory, leaving
// the index complete and its sorted state off.
//
// Sorted state ISKEY of the index table: 0 none, 1 forward, 2 reverse,
// 3 both.  Switching on an index that is sorted sorts nothing.
#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

constexpr std::string_view kR = "DSSORT";
constexpr int kStack = 32;
// Parts of at most this many entries are finished by straight insertion.
constexpr std::int32_t kInsertion = 16;
// Longest key whose pivot and comparison copies stay on the stack.
constexpr std::int32_t kPivot = 24;

// A stack of pending ranges (low, high).
class Ranges {
 public:
  void Push(std::int32_t lo, std::int32_t hi) {
    if (n_ >= kStack) DsFatal(DsMsg::Internal, kR, {});
    s_[static_cast<std::size_t>(n_++)] = {lo, hi};
  }
  bool Pop(std::int32_t& lo, std::int32_t& hi) {
    if (n_ == 0) return false;
    const auto& r = s_[static_cast<std::size_t>(--n_)];
    lo = r[0];
    hi = r[1];
    return true;
  }

 private:
  std::array<std::array<std::int32_t, 2>, kStack> s_{};
  int n_ = 0;
};

// Sign of key A - key B, word by word as signed integers.
int Compare(const std::int32_t* a, const std::int32_t* b, std::int32_t nw) {
  for (std::int32_t i = 0; i < nw; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The partition of positions lo+1..hi around a pivot taken out at MID,
// shared by the in-memory and the in-place sort: CMP(i) is the sign of the
// key at i minus the pivot's, SWAP exchanges two positions.  In the upper
// half the scan up stops at keys equal to the pivot, in the lower half it
// passes them; the scan down passes them always.  Returns the pivot's final
// position.
template <class Cmp, class Swap>
std::int32_t Partition(std::int32_t lo, std::int32_t hi, std::int32_t mid, Cmp cmp, Swap swap) {
  std::int32_t i = lo + 1, j = hi;
  for (;;) {
    for (; i <= hi; ++i) {
      const int c = cmp(i);
      if (!(c < 0 || (c == 0 && i < mid))) break;
    }
    if (i > hi) return j;
    if (j < i) return i - 1;
    while (j >= i && cmp(j) >= 0) --j;
    if (j < i) return i - 1;
    swap(i, j);
    --j;
    ++i;
  }
}

// Go on with the smaller part of lo..hi around P and keep the larger.
void Split(Ranges& stack, std::int32_t& lo, std::int32_t& hi, std::int32_t p) {
  if (std::int64_t{lo} + hi < 2 * std::int64_t{p}) {
    stack.Push(lo, p - 1);
    lo = p + 1;
  } else {
    stack.Push(p + 1, hi);
    hi = p - 1;
  }
}

// Keys in at most this many runs, each strictly increasing, are merged
// instead of sorted: the rows of a run are stored in a few such runs.
constexpr std::size_t kMergeRuns = 64;

// IXS in the order of its keys, given by KEY(ix), when they stand in at
// most kMergeRuns runs of strictly increasing keys and no two are equal,
// merged run with run; false, and IXS as it was, otherwise.  With every
// key distinct the order is the one the quick sort gives; equal keys are
// left to it, as their order is its own.
template <class Key>
bool MergedRuns(std::int32_t n, std::span<std::int32_t> ixs, std::int32_t nw, Key key,
                std::span<std::int32_t> spare) {
  auto cmp = [&](std::int32_t a, std::int32_t b) { return Compare(key(a), key(b), nw); };
  const auto m = static_cast<std::size_t>(n);
  // One past the last entry of each run, and of each merged pair of runs.
  std::vector<std::size_t> ends, merged;
  try {
    ends.reserve(kMergeRuns);
    merged.reserve(kMergeRuns);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::size_t j = 1; j < m; ++j) {
    const int c = cmp(ixs[j - 1], ixs[j]);
    if (c == 0 || (c > 0 && ends.size() + 1 == kMergeRuns)) return false;
    if (c > 0) ends.push_back(j);
  }
  ends.push_back(m);
  if (ends.size() == 1) return true;
  // The two copies of the positions the merge goes between: in SPARE where
  // it holds them, else in memory of its own; without that memory they are
  // left to the quick sort, which needs none.
  std::vector<std::int32_t> ownFrom, ownTo;
  std::span<std::int32_t> from, to;
  if (spare.size() >= 2 * m) {
    from = spare.first(m);
    to = spare.subspan(m, m);
  } else {
    try {
      ownFrom.resize(m);
      ownTo.resize(m);
    } catch (const std::bad_alloc&) {
      return false;
    }
    from = ownFrom;
    to = ownTo;
  }
  std::copy(ixs.begin(), ixs.begin() + n, from.begin());
  while (ends.size() > 1) {
    merged.clear();
    std::size_t lo = 0;
    for (std::size_t r = 0; r < ends.size(); r += 2) {
      if (r + 1 == ends.size()) {
        std::copy(from.begin() + lo, from.begin() + ends[r], to.begin() + lo);
        merged.push_back(ends[r]);
        break;
      }
      const std::size_t mid = ends[r], hi = ends[r + 1];
      std::size_t i = lo, j = mid, o = lo;
      while (i < mid && j < hi) {
        const int c = cmp(from[i], from[j]);
        if (c == 0) return false;
        to[o++] = c < 0 ? from[i++] : from[j++];
      }
      o = std::copy(from.begin() + i, from.begin() + mid, to.begin() + o) - to.begin();
      std::copy(from.begin() + j, from.begin() + hi, to.begin() + o);
      merged.push_back(hi);
      lo = hi;
    }
    std::swap(from, to);
    ends.swap(merged);
  }
  std::copy(from.begin(), from.end(), ixs.begin());
  return true;
}

// The quick sort of IX on keys given by KEY(ix), shared by the one-word and
// the several-word sort.
template <class Key>
void QuickSort(std::int32_t n, std::span<std::int32_t> ixs, std::int32_t nw, Key key, std::span<std::int32_t> spare) {
  if (n < 2 || MergedRuns(n, ixs, nw, key, spare)) return;
  auto IX = [&](std::int32_t j) -> std::int32_t& { return ixs[static_cast<std::size_t>(j - 1)]; };
  auto cmp = [&](std::int32_t a, std::int32_t b) { return Compare(key(a), key(b), nw); };
  Ranges stack;
  std::int32_t lo = 1, hi = n;
  for (;;) {
    if (hi - lo < kInsertion) {
      for (std::int32_t j = lo + 1; j <= hi; ++j) {
        const std::int32_t x = IX(j);
        std::int32_t i = j - 1;
        for (; i >= lo && cmp(IX(i), x) > 0; --i) IX(i + 1) = IX(i);
        IX(i + 1) = x;
      }
      if (!stack.Pop(lo, hi)) return;
      continue;
    }
    const std::int32_t mid = lo + (hi - lo) / 2;
    const std::int32_t x = IX(mid);
    IX(mid) = IX(lo);
    const std::int32_t p = Partition(
        lo, hi, mid, [&](std::int32_t i) { return cmp(IX(i), x); },
        [&](std::int32_t i, std::int32_t j) { std::swap(IX(i), IX(j)); });
    IX(lo) = IX(p);
    IX(p) = x;
    Split(stack, lo, hi, p);
  }
}

// One index of a key field, entry by entry, with the keys of its records.
class Index : public DsLeaf {
 public:
  Index(std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct, std::int32_t nw, DsState::KnownKeys known)
      : DsLeaf(idfld, jdirct == JREVER ? JREVER : JFORWD), idtab_(idtab), idfld_(idfld),
        rev_(jdirct == JREVER), nw_(nw), iofld_(Fld(idfld, kIofld)), size_(FixedWords(idtab)),
        known_(std::move(known)) {}
  // The key of record A at position P: the one known to have been put with
  // it where that is A's entry, else read from the record.
  void KeyAt(std::int32_t p, std::int32_t a, std::int32_t* out) const {
    const std::int64_t i = std::int64_t{p} - known_.first;
    if (!rev_ && i >= 0 && i < std::ssize(known_.addr) && known_.addr[static_cast<std::size_t>(i)] == a) {
      std::copy_n(known_.words.begin() + i * nw_, nw_, out);
      return;
    }
    KeyOf(a, out);
  }
  // The key of record A in comparison order (the reverse index compares
  // the last element first).
  void KeyOf(std::int32_t a, std::int32_t* out) const {
    const std::int64_t at = std::int64_t{MapArea(kR, a, size_)} + iofld_;
    NeedBlock(at, at + nw_ - 1);
    const std::int32_t* rec = &S().cb[static_cast<std::size_t>(at - 1)];
    for (std::int32_t i = 0; i < nw_; ++i) out[i] = rev_ ? rec[nw_ - 1 - i] : rec[i];
  }
  // Whether the keys known of the entries cover positions LO..HI: the
  // entries there may then be the records they were put with (Known says
  // which), their keys read where they are kept.
  bool Knows(std::int32_t lo, std::int32_t hi) const {
    const std::int64_t from = std::int64_t{lo} - known_.first;
    return !rev_ && known_.nw == nw_ && from >= 0 && std::int64_t{hi} - known_.first < std::ssize(known_.addr);
  }
  // Whether A is the record known at position P (inside Knows), and the
  // place of its key among the known ones: the word of it less 1, NW words
  // from there in comparison order.
  bool Known(std::int32_t p, std::int32_t a, std::int32_t& at) const {
    const auto i = static_cast<std::size_t>(std::int64_t{p} - known_.first);
    at = static_cast<std::int32_t>(i * static_cast<std::size_t>(nw_) + 1);
    return known_.addr[i] == a;
  }
  // The known keys, the key of the record known at word AT - 1 (see Known)
  // and that record.
  std::span<const std::int32_t> KnownKeys() const { return {known_.words.data(), known_.words.size()}; }
  std::int32_t KnownRecord(std::int32_t at) const { return known_.addr[static_cast<std::size_t>((at - 1) / nw_)]; }
  // Write the key copy of position P from KEY in comparison order.
  void PutKey(std::int32_t p, const std::int32_t* key) { StoreKey(Key(p), key); }
  // The key KEY, in comparison order, into the key copy at TO.
  void StoreKey(std::int32_t* to, const std::int32_t* key) const {
    for (std::int32_t i = 0; i < nw_; ++i) to[rev_ ? nw_ - 1 - i : i] = key[i];
  }
  // Write the key copy of position P from its record.
  void FillKey(std::int32_t p) {
    if (CopyWords() != nw_) return;
    std::vector<std::int32_t> key(static_cast<std::size_t>(nw_));
    KeyAt(p, At(p), key.data());
    PutKey(p, key.data());
    Changed();
    Let();
  }
  std::int32_t Words() const { return nw_; }
  std::int32_t Table() const { return idtab_; }
  std::int32_t Field() const { return idfld_; }
  // Common pages that the leaf of a position and a record take when loaded:
  // an area longer than a page is whole pages.
  std::int32_t LeafPages() const {
    const std::int32_t block = KeyBlockWords(idfld_);
    return AreaPages(block + (block & 1));
  }
  std::int32_t RecordPages() const { return AreaPages(size_); }

 private:
  static std::int32_t AreaPages(std::int64_t words) {
    return static_cast<std::int32_t>(std::max<std::int64_t>((words - 1) / JLNPAG + 1, 1));
  }
  std::int32_t idtab_, idfld_;
  bool rev_;
  std::int32_t nw_, iofld_, size_;
  DsState::KnownKeys known_;
};

// Scratch pages of the common block, owned by no directory.
std::int32_t ScratchOwner() { return -(S().mcdir + 2); }

// Pages enough for WORDS words; 0 when more than the common block holds.
std::int32_t PagesFor(std::int64_t words) {
  const std::int64_t pages = (words + JLNPAG - 1) / JLNPAG;
  return pages > S().mxpag ? 0 : static_cast<std::int32_t>(pages);
}

// N scratch pages held until released; false when they cannot be had.
bool Hold(std::int32_t n, std::int32_t& base) {
  if (n < 1) return false;
  std::int32_t st = 0;
  DSIPAL(0, n, ScratchOwner(), 1, 0, base, st);
  return st == 0;
}

// Whether a leaf and a record of IX can still be loaded beside the scratch
// pages held: both are taken together and given back at once.
bool RoomToLoad(const Index& ix) {
  std::int32_t leaf = 0, rec = 0;
  if (!Hold(ix.LeafPages(), leaf)) return false;
  const bool ok = Hold(ix.RecordPages(), rec);
  if (ok) DSIPRL(ix.RecordPages(), 0, rec);
  DSIPRL(ix.LeafPages(), 0, leaf);
  return ok;
}

// Scratch pages for WITH words, else for WITHOUT words (WITH less the
// merge's two copies of the positions), with room left to load a leaf and
// a record of IX: the pages held, at BASE; 0 when neither can be had.
// SPARED tells which.
std::int32_t HoldScratch(const Index& ix, std::int64_t with, std::int64_t without, std::int32_t& base,
                         bool& spared) {
  // The merge's copies too, where the block holds them (pages the block
  // has backed already); else without.
  std::int32_t pages = PagesFor(with);
  spared = pages > 0 && Hold(pages, base);
  if (spared && !RoomToLoad(ix)) {
    DSIPRL(pages, 0, base);
    spared = false;
  }
  if (spared) return pages;
  pages = PagesFor(without);
  if (!Hold(pages, base)) return 0;
  if (!RoomToLoad(ix)) {
    DSIPRL(pages, 0, base);
    return 0;
  }
  return pages;
}

// Write the sorted order IXS of positions lo..hi back, leaf by leaf: its
// entries, then their key copies, and the leaf marked changed once.  The
// entry at sorted place k is RECORD(ixs[k]), its key the NW words at
// KEYS[ixs[k] - 1].
template <class Record>
void PutSorted(Index& ix, std::int32_t lo, std::int32_t hi, std::span<const std::int32_t> ixs,
               std::span<const std::int32_t> keys, Record record) {
  const std::int64_t m = std::int64_t{hi} - lo + 1;
  const std::int32_t nw = ix.Words();
  const bool copies = ix.CopyWords() == nw;
  for (std::int64_t j = 0; j < m;) {
    const auto p = static_cast<std::int32_t>(lo + j);
    std::int32_t n = 0;
    std::int32_t* entries = ix.Entries(p, hi, n);
    const auto sorted = [&](std::int32_t k) { return ixs[static_cast<std::size_t>(j + k)]; };
    for (std::int32_t k = 0; k < n; ++k) entries[k] = record(sorted(k));
    if (copies) {
      std::int32_t* to = ix.Keys(p, n);
      for (std::int32_t k = 0; k < n; ++k, to += nw) ix.StoreKey(to, &keys[static_cast<std::size_t>(sorted(k) - 1)]);
    }
    ix.Changed();
    j += n;
  }
  ix.Let();
}

// Sort positions lo..hi in scratch pages for their positions alone, where
// the keys known of the entries cover them: the keys are compared where
// they are kept, no copy made.  False, nothing moved, where an entry is not
// the record known at its position (positions moved by a partition in
// place), or the scratch pages cannot be had.
bool InMemoryKnown(Index& ix, std::int32_t lo, std::int32_t hi) {
  if (!ix.Knows(lo, hi)) return false;
  const std::int64_t m = std::int64_t{hi} - lo + 1;
  std::int32_t base = 0;
  bool spared = false;
  const std::int32_t pages = HoldScratch(ix, 3 * m, m, base, spared);
  if (pages == 0) return false;
  std::int32_t* area = &S().cb[static_cast<std::size_t>(base - 1)];
  const std::span<std::int32_t> ixs(area, static_cast<std::size_t>(m));
  const std::span<std::int32_t> spare =
      spared ? std::span<std::int32_t>(area + m, static_cast<std::size_t>(2 * m)) : std::span<std::int32_t>();
  for (std::int64_t j = 0; j < m;) {
    const auto p = static_cast<std::int32_t>(lo + j);
    std::int32_t n = 0;
    const std::int32_t* entries = ix.Entries(p, hi, n);
    for (std::int32_t k = 0; k < n; ++k) {
      if (!ix.Known(p + k, entries[k], ixs[static_cast<std::size_t>(j + k)])) {
        ix.Let();
        DSIPRL(pages, 0, base);
        return false;
      }
    }
    j += n;
  }
  ix.Let();
  const std::span<const std::int32_t> keys = ix.KnownKeys();
  DSIQSN(static_cast<std::int32_t>(m), ix.Words(), keys, ixs, spare);
  PutSorted(ix, lo, hi, ixs, keys, [&](std::int32_t at) { return ix.KnownRecord(at); });
  DSIPRL(pages, 0, base);
  return true;
}

// Sort positions lo..hi in scratch pages; false when they cannot be had.
bool InMemory(Index& ix, std::int32_t lo, std::int32_t hi) {
  const std::int64_t m = std::int64_t{hi} - lo + 1;
  const std::int32_t nw = ix.Words();
  std::int32_t base = 0;
  bool spared = false;
  const std::int32_t pages = HoldScratch(ix, (std::int64_t{nw} + 4) * m, (std::int64_t{nw} + 2) * m, base, spared);
  if (pages == 0) return false;
  std::int32_t* area = &S().cb[static_cast<std::size_t>(base - 1)];
  const std::span<std::int32_t> keys(area, static_cast<std::size_t>(nw * m));
  const std::span<std::int32_t> ixs(area + nw * m, static_cast<std::size_t>(m));
  const std::span<std::int32_t> addr(area + (nw + 1) * m, static_cast<std::size_t>(m));
  const std::span<std::int32_t> spare =
      spared ? std::span<std::int32_t>(area + (nw + 2) * m, static_cast<std::size_t>(2 * m)) : std::span<std::int32_t>();
  // Leaf by leaf: the entries of a leaf are copied out before any key is
  // read, as reading one from its record may load pages.
  for (std::int64_t j = 0; j < m;) {
    const auto p = static_cast<std::int32_t>(lo + j);
    std::int32_t n = 0;
    const std::int32_t* entries = ix.Entries(p, hi, n);
    std::copy_n(entries, n, addr.begin() + j);
    for (std::int32_t k = 0; k < n; ++k) {
      const auto at = static_cast<std::size_t>(j + k);
      ixs[at] = static_cast<std::int32_t>((j + k) * nw + 1);
      ix.KeyAt(p + k, addr[at], &keys[at * static_cast<std::size_t>(nw)]);
    }
    j += n;
  }
  ix.Let();
  DSIQSN(static_cast<std::int32_t>(m), nw, keys, ixs, spare);
  PutSorted(ix, lo, hi, ixs, keys, [&](std::int32_t at) { return addr[static_cast<std::size_t>((at - 1) / nw)]; });
  DSIPRL(pages, 0, base);
  return true;
}

// The pivot key and the key under comparison of a partition in place, NW
// words each: on the stack for keys of up to kPivot words, else in scratch
// pages.  Empty (Pivot() null) when the scratch pages cannot be had.
class PivotKeys {
 public:
  explicit PivotKeys(std::int32_t nw) {
    if (nw <= kPivot) {
      at_ = small_.data();
      return;
    }
    pages_ = PagesFor(2 * std::int64_t{nw});
    if (!Hold(pages_, base_)) {
      pages_ = 0;
      return;
    }
    at_ = &S().cb[static_cast<std::size_t>(base_ - 1)];
    key_ = nw;
  }
  PivotKeys(const PivotKeys&) = delete;
  PivotKeys& operator=(const PivotKeys&) = delete;
  ~PivotKeys() {
    if (pages_ > 0) DSIPRL(pages_, 0, base_);
  }
  std::int32_t* Pivot() const { return at_; }
  std::int32_t* Key() const { return at_ + key_; }

 private:
  std::array<std::int32_t, 2 * kPivot> small_{};
  std::int32_t* at_ = nullptr;
  std::int32_t key_ = kPivot, pages_ = 0, base_ = 0;
};

// The memory a partition of IX needs cannot be had: the index is as the
// last step left it, complete, and its sorted state stays off.
[[noreturn]] void NoMemory(const Index& ix) {
  const std::int64_t keys = ix.Words() > kPivot ? PagesFor(2 * std::int64_t{ix.Words()}) : 0;
  const std::int64_t words = (keys + ix.LeafPages() + ix.RecordPages()) * JLNPAG;
  DsFatal(DsMsg::SortMemory, kR,
          {ix.Table(), ix.Field(), static_cast<std::int32_t>(std::min<std::int64_t>(words, JMXINT))});
}

// Partition positions lo..hi in place; returns the pivot's final position.
std::int32_t InPlace(Index& ix, std::int32_t lo, std::int32_t hi) {
  const std::int32_t nw = ix.Words();
  const PivotKeys keys(nw);
  if (keys.Pivot() == nullptr || !RoomToLoad(ix)) NoMemory(ix);
  std::int32_t* const pivot = keys.Pivot();
  std::int32_t* const key = keys.Key();
  const std::int32_t mid = lo + (hi - lo) / 2;
  const std::int32_t x = ix.At(mid);
  ix.KeyAt(mid, x, pivot);
  // Entries are copied out before another is reached: reaching one may
  // load another leaf in place of the last.
  const std::int32_t first = ix.At(lo);
  ix.At(mid) = first;
  ix.Changed();
  auto cmp = [&](std::int32_t p) {
    const std::int32_t a = ix.At(p);
    ix.KeyAt(p, a, key);
    return Compare(key, pivot, nw);
  };
  auto swap = [&](std::int32_t p, std::int32_t q) {
    const std::int32_t a = ix.At(p);
    const std::int32_t b = ix.At(q);
    ix.At(p) = b;
    ix.Changed();
    ix.At(q) = a;
    ix.Changed();
  };
  const std::int32_t p = Partition(lo, hi, mid, cmp, swap);
  const std::int32_t at = ix.At(p);
  ix.At(lo) = at;
  ix.Changed();
  ix.At(p) = x;
  if (ix.CopyWords() == nw) ix.PutKey(p, pivot);   // the pivot's place is final
  ix.Changed();
  ix.Let();
  return p;
}

}  // namespace

void DSIQSN(std::int32_t n, std::int32_t nw, std::span<const std::int32_t> keys, std::span<std::int32_t> ix,
            std::span<std::int32_t> spare) {
  if (nw < 1 || n < 1 || ix.size() < static_cast<std::size_t>(n)) DsFatal(DsMsg::Internal, "DSIQSN", {});
  // Every key must lie inside KEYS.
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int64_t at = ix[static_cast<std::size_t>(j)];
    if (at < 1 || at + nw - 1 > static_cast<std::int64_t>(keys.size())) DsFatal(DsMsg::Internal, "DSIQSN", {});
  }
  QuickSort(n, ix, nw, [&](std::int32_t i) { return &keys[static_cast<std::size_t>(i - 1)]; }, spare);
}

void DSIQS1(std::int32_t n, std::span<const std::int32_t> keys, std::span<std::int32_t> ix) {
  DSIQSN(n, 1, keys, ix);
}

void DSISRT(std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct, std::int32_t nw) {
  const std::int32_t norec = Rca(idtab, kNorec);
  if (norec < 1) return;
  // The keys known of the entries spare the sort the reading of their
  // records; the reverse index of the two-index kinds has none.
  DsState::KnownKeys known = DsKnownKeysTake(idfld, nw);
  DsKeyProbesDrop(idfld);
  Index ix(idtab, idfld, jdirct, nw, std::move(known));
  Ranges stack;
  std::int32_t lo = 1, hi = norec;
  // Every position gets its key copy where it comes to rest: in a sort in
  // memory, as the pivot of a partition in place, or as a range of one.
  for (;;) {
    if (hi > lo && !InMemoryKnown(ix, lo, hi) && !InMemory(ix, lo, hi)) {
      Split(stack, lo, hi, InPlace(ix, lo, hi));
      continue;
    }
    if (hi == lo) ix.FillKey(lo);
    if (!stack.Pop(lo, hi)) break;
  }
  ix.Let();
}

void DSSORT(std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct, std::int32_t jsort) {
  std::int32_t st = 0;
  NeedCurrent(kR);
  if (S().ichck >= 5) {
    DSICTB(1, idtab, st);
    DSICFL(1, idfld, st);
    DSICKY(idtab, idfld, 0, false, 0, st);
    const bool two = IsTwoIndexKind(Fld(idfld, kKdfld));
    if (two ? (jdirct != JFORWD && jdirct != JREVER) : jdirct != JNONE)
      DsFatal(DsMsg::BadJksign, kR, {jdirct});
    if (jsort != JSTOFF && jsort != JSTON) DsFatal(DsMsg::BadJsort, kR, {jsort});
  }
  // What reaching the index needs at every level: a key field of the table,
  // and a reverse index only where the kind keeps one.
  if (idtab < 1 || idtab > CurMxtab()) DSICTB(1, idtab, st);
  if (idfld < 1 || idfld > CurMxfld()) DSICFL(1, idfld, st);
  const std::int32_t kind = Fld(idfld, kKdfld);
  if (!IsKeyKind(kind)) DsFatal(DsMsg::NotKey, kR, {idfld});
  if (Fld(idfld, kIdtbf) != idtab) DsFatal(DsMsg::FieldNotInTable, kR, {idfld, idtab});
  const bool rev = jdirct == JREVER;
  if (rev && !IsTwoIndexKind(kind)) DsFatal(DsMsg::BadJksign, kR, {jdirct});
  if (jsort != JSTOFF && jsort != JSTON) return;
  const std::int32_t t = Fld(idfld, kIktab);
  const std::int32_t isk = Rca(t, kIskey);
  const std::int32_t bit = rev ? 2 : 1;
  if (jsort == JSTOFF) {
    // Entries still deferred go in place while the index is in order: it
    // keeps the order it has as it is switched off.
    DsKeyReady(idfld);
    Rca(t, kIskey) = isk & ~bit;
    DsKeyProbesDrop(idfld);
    return;
  }
  DsKeyAppendsPut(idfld);
  if ((isk & bit) == 0) DSISRT(idtab, idfld, jdirct, KeyWords(idfld));
  Rca(t, kIskey) = isk | bit;
}

}  // namespace ds
