// Key index upkeep: every index keeps exactly one entry per record of its
// table.  A new record's entry is appended at the last position with a
// starting key that sorts last (a text key sorts after every text of
// printable characters: while texts of code 127 stand last, the entry goes
// before them); a key change moves the entry to the place
// of the new value (after the records that already have it); a deleted
// record's entry is moved to the end and removed.  The tree gains a level
// at its top when NOREC passes LBLCK**NLEVL and loses it when it falls back.
//
// Deferred entries of new records: a text key given to a record that was
// just added, whose entry is still the last one with the starting value,
// needs every later entry shifted by one place to reach its own.  Instead
// the entry stays at the end and the index is noted in KEYTAILS with the
// number of leading positions that are in order; the entries after them
// are put in their places all at once (DsKeyPlace) before any routine
// reads the index's order: every search and leaf look-up (DSIKYB, DSIFND),
// a deletion, and the save of the directory.  The result is the order the
// single moves give: each record after those with an equal key that took
// it earlier.  That holds while every key of the index sorts at or before
// the starting value (the index stays sorted at each step): checked once
// per index and directory opening, and no entry is deferred again in an
// index that was given a key above it.  Any other change first puts the
// deferred entries in place and then moves the entry as before.
//
// Entries held back: while an index is kept unsorted (a run storing its
// rows), a new record's entry only goes at the end of the last leaf with
// the starting key copy, so that all but the first entry of a leaf are
// held in memory (KEYAPPENDS) and written into the leaf together: at the
// next leaf's first entry (which may make blocks, and so is entered at
// once), and before any routine reads or changes the index (the same
// points as the deferred entries above, and any entry move), before the
// directory's pages are saved or written and before it is closed.  The
// words the leaf ends with are those the entries one by one give.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

constexpr std::string_view kR = "DSIKYI";

struct KeyField {
  std::int32_t f, kind, iktab, lblck, iofld;
  bool two;
  std::int32_t nw;   // words of a key copy; 0 where the directory keeps none
};

// A field's entry in the dictionary is written once, as the field is
// declared: the one described last serves again while the directory, its
// schema and its keeping of key copies are as they were.
KeyField Describe(std::int32_t f) {
  DsState& s = S();
  DsState::KeyDescribed& seen = s.keyDescribed;
  const std::int32_t keycp = KeyCopies() ? 1 : 0;
  if (seen.f == f && f >= 1 && seen.slot == s.ccdir && seen.gen == s.schemaGen && seen.keycp == keycp)
    return {f, seen.kind, seen.iktab, seen.lblck, seen.iofld, seen.two, seen.nw};
  KeyField k{};
  k.f = f;
  k.kind = Fld(f, kKdfld);
  k.iktab = Fld(f, kIktab);
  k.lblck = Fld(f, kLblck);
  k.iofld = Fld(f, kIofld);
  k.two = IsTwoIndexKind(k.kind);
  k.nw = keycp != 0 ? KeyWords(f) : 0;
  if (k.iktab < 1 || k.iktab > CurMxtab() || k.lblck < 2) DsFatal(DsMsg::Internal, kR, {});
  seen = {s.ccdir, f, keycp, k.kind, k.iktab, k.lblck, k.iofld, k.nw, k.two, s.schemaGen};
  return k;
}

// The key field after F in field order, 0 when none.
std::int32_t NextKey(std::int32_t f) {
  const std::int32_t mxfld = CurMxfld();
  for (std::int32_t guard = 0; guard < mxfld; ++guard) {
    f = Fld(f, kInfld);
    if (f < 1 || f > mxfld) return 0;
    if (IsKeyKind(Fld(f, kKdfld))) return f;
  }
  return 0;
}

std::int32_t FirstKey(std::int32_t idtab) {
  const std::int32_t f = Tab(idtab, kIfkey);
  return f >= 1 && f <= CurMxfld() ? f : 0;
}

std::int32_t Dir(int d) { return d == 0 ? JFORWD : JREVER; }
int RootWord(int d) { return d == 0 ? kIatbl : kIatb2; }
std::int32_t BlockSize(const KeyField& k) {
  const std::int32_t w = KeyBlockWords(k.f);
  return w + (w & 1);
}

// A new index block with every entry empty.
std::int32_t NewBlock(const KeyField& k, std::int32_t& addr) {
  ++S().indexBlocks;
  std::int32_t l = BlockSize(k), h = 0, st = 0;
  DSIDAL(k.iktab, l, h, addr, st);
  if (st != 0) return st;
  DSIRCI(k.iktab, l, h, addr);
  std::fill_n(S().cb.begin() + (h - 1 + 5), k.lblck, -1);
  std::fill_n(S().cb.begin() + (h - 1 + 5 + k.lblck), std::int64_t{k.lblck} * k.nw, 0);
  PgTouch(h, true);
  return 0;
}

void FreeBlock(const KeyField& k, std::int32_t addr) {
  ++S().indexBlocks;
  const std::int32_t h = MapArea(kR, addr, BlockSize(k));
  DSIRCD(k.iktab, h, addr);
  DSIDLB(h, addr);
}

// Free block B of height HEIGHT (0 a leaf) and the blocks below its first
// entry: the blocks that held one position only.
void FreePath(const KeyField& k, std::int32_t b, std::int32_t height) {
  while (b >= 1) {
    const std::int32_t next = height > 0 ? Wd(MapArea(kR, b, BlockSize(k)) + 5) : -1;
    FreeBlock(k, b);
    b = next;
    --height;
  }
}

// Position p of an index: the word index of its entry and of its leaf's
// first entry.  A leaf of more than one page holds entries on pages that
// continue its area; the page helpers must be given the leaf's own word,
// or they would mark and age such a page as an area of its own, and the
// pool could then put it out from under the leaf.
struct Entry {
  std::int64_t at, leaf, key;   // KEY: the word index of its key copy
};
// A new record's entries follow one another in the last leaf: the leaf
// found for the one before serves the next while it still stands where it
// was found.
Entry EntryOf(const KeyField& k, int d, std::int32_t p) {
  DsState& s = S();
  DsState::LeafSeen& seen = s.leafSeen[d == 0 ? 0 : 1];
  const std::int32_t root = Rca(k.iktab, RootWord(d));
  const std::int32_t nlevl = Rca(k.iktab, kNlevl);
  if (p >= 1 && seen.first >= 1 && p - seen.first >= 0 && p - seen.first < k.lblck && seen.idfld == k.f &&
      seen.slot == s.ccdir && seen.moves == s.pageMoves && seen.blocks == s.indexBlocks &&
      seen.gen == s.schemaGen && seen.root == root && seen.nlevl == nlevl && seen.lblck == k.lblck &&
      seen.nw == k.nw)
    return {seen.base + p, seen.base + seen.first, KeyCopyAt(seen.base, seen.first, p, k.lblck, k.nw)};
  std::int32_t first = 0, last = 0, blk = 0;
  std::int64_t base = 0;
  KeyLeaf(k.f, Dir(d), p, first, last, base, blk);
  seen = {s.ccdir, k.f, root, nlevl, k.lblck, k.nw, first, base, s.pageMoves, s.indexBlocks, s.schemaGen};
  return {base + p, base + first, KeyCopyAt(base, first, p, k.lblck, k.nw)};
}
std::int64_t EntryAt(const KeyField& k, int d, std::int32_t p) { return EntryOf(k, d, p).at; }

// Position P's entry of index D as it was found while the page store had
// made MOVES moves: it still holds while no page has been taken or freed
// since.
struct FoundEntry {
  Entry e{};
  std::uint64_t moves = 0;
  bool found = false;
};

// Set the key copy of position P of index D (nothing where none are kept).
// KNOWN, when found, is where that entry was found.
void SetCopy(const KeyField& k, int d, std::int32_t p, std::span<const std::int32_t> key,
             const FoundEntry& known = {}) {
  if (k.nw == 0) return;
  if (known.found && known.moves == S().pageMoves) {
    // The leaf is where it was found, and KEY cannot have gone with a page;
    // words past a short KEY are zeros, as below.
    NeedBlock(known.e.key, known.e.key + k.nw - 1);
    const auto to = S().cb.begin() + (known.e.key - 1);
    const std::size_t n = std::min<std::size_t>(key.size(), static_cast<std::size_t>(k.nw));
    std::copy_n(key.begin(), n, to);
    std::fill(to + static_cast<std::ptrdiff_t>(n), to + k.nw, 0);
    PgTouch(known.e.leaf, true);
    return;
  }
  // Held apart first: reaching the leaf may put out the page KEY lies on.
  std::array<std::int32_t, 64> small{};
  std::vector<std::int32_t> large;
  std::int32_t* v = small.data();
  if (k.nw > std::ssize(small)) {
    large.resize(static_cast<std::size_t>(k.nw));
    v = large.data();
  }
  std::copy_n(key.begin(), std::min<std::size_t>(key.size(), static_cast<std::size_t>(k.nw)), v);
  const Entry e = EntryOf(k, d, p);
  NeedBlock(e.key, e.key + k.nw - 1);
  std::copy_n(v, k.nw, S().cb.begin() + (e.key - 1));
  PgTouch(e.leaf, true);
}

// Add position n to one index; on a failed block allocation every block
// made here is freed again and the index is as before.  FOUND receives
// where the new entry is.
std::int32_t AddEntry(const KeyField& k, int d, std::int32_t n, bool grew, std::int32_t nlevl,
                      std::int32_t iarec, FoundEntry& found) {
  const std::int32_t t = k.iktab;
  std::array<std::int32_t, 64> made{};
  std::array<std::int64_t, 2> parent{-1, -1};   // block and entry set in an old block
  int nmade = 0;
  const std::int32_t oldRoot = Rca(t, RootWord(d));
  auto undo = [&](std::int32_t st) {
    if (parent[0] >= 1) {
      const std::int32_t h = MapArea(kR, static_cast<std::int32_t>(parent[0]), BlockSize(k));
      Wd(h + 5 + parent[1]) = -1;
      PgTouch(h, true);
    }
    for (int i = nmade - 1; i >= 0; --i) FreeBlock(k, made[static_cast<std::size_t>(i)]);
    Rca(t, RootWord(d)) = oldRoot;
    return st;
  };
  if ((std::int64_t{n} - 1) % k.lblck == 0) {
    if (grew) {
      std::int32_t b = -1;
      if (const std::int32_t st = NewBlock(k, b); st != 0) return undo(st);
      made[static_cast<std::size_t>(nmade++)] = b;
      Wd(MapArea(kR, b, BlockSize(k)) + 5) = oldRoot;
      Rca(t, RootWord(d)) = b;
    }
    std::int32_t blk = Rca(t, RootWord(d));
    std::int64_t r = n;
    for (std::int32_t lv = nlevl - 1; lv >= 1; --lv) {
      const std::int64_t pw = KeyPower(k.lblck, lv);
      const std::int64_t idx = (r - 1) / pw;
      r -= idx * pw;
      std::int32_t child = Wd(MapArea(kR, blk, BlockSize(k)) + 5 + idx);
      if (child == -1) {
        if (const std::int32_t st = NewBlock(k, child); st != 0) return undo(st);
        made[static_cast<std::size_t>(nmade++)] = child;
        const std::int32_t h = MapArea(kR, blk, BlockSize(k));
        Wd(h + 5 + idx) = child;
        PgTouch(h, true);
        if (parent[0] < 0 && std::find(made.begin(), made.begin() + nmade, blk) == made.begin() + nmade) {
          parent[0] = blk;
          parent[1] = idx;
        }
      }
      blk = child;
    }
  }
  const Entry e = EntryOf(k, d, n);
  Wd(e.at) = iarec;
  PgTouch(e.leaf, true);
  found = {e, S().pageMoves, true};
  return 0;
}

// Remove position n, the last, from one index.  Returns whether the tree
// loses its top level.
bool RemoveLast(const KeyField& k, int d, std::int32_t n, std::int32_t nlevl) {
  const std::int32_t t = k.iktab;
  const bool lose = n == 1 || std::int64_t{n} - 1 <= KeyPower(k.lblck, std::int64_t{nlevl} - 1);
  if ((std::int64_t{n} - 1) % k.lblck != 0) {
    const Entry e = EntryOf(k, d, n);
    Wd(e.at) = -1;
    PgTouch(e.leaf, true);
    return lose;
  }
  const std::int32_t root = Rca(t, RootWord(d));
  if (lose) {
    const std::int32_t h = MapArea(kR, root, BlockSize(k));
    const std::int32_t newRoot = n == 1 ? -1 : Wd(h + 5);
    const std::int32_t second = n > 1 && nlevl > 1 ? Wd(h + 6) : -1;
    FreePath(k, second, nlevl - 2);
    FreeBlock(k, root);
    Rca(t, RootWord(d)) = newRoot;
    return lose;
  }
  std::int32_t blk = root;
  std::int64_t r = n;
  for (std::int32_t lv = nlevl - 1; lv >= 1; --lv) {
    const std::int64_t pw = KeyPower(k.lblck, lv);
    const std::int64_t idx = (r - 1) / pw;
    r -= idx * pw;
    const std::int32_t h = MapArea(kR, blk, BlockSize(k));
    const std::int32_t child = Wd(h + 5 + idx);
    if (r == 1) {
      Wd(h + 5 + idx) = -1;
      PgTouch(h, true);
      FreePath(k, child, lv - 1);
      break;
    }
    blk = child;
  }
  return lose;
}

// Remove the last position from every index of a field and lower NLEVL
// when the tree lost its top.
void RemoveField(const KeyField& k, std::int32_t n) {
  const std::int32_t nlevl = Rca(k.iktab, kNlevl);
  bool lose = false;
  for (int d = 0; d < (k.two ? 2 : 1); ++d) lose = RemoveLast(k, d, n, nlevl);
  if (lose) Rca(k.iktab, kNlevl) = nlevl - 1;
}

// ---- deferred entries ------------------------------------------------------------

constexpr std::int32_t kTextStart = 0x7E7E7E7E;   // a word of the starting text key

// Sign of A - B, word by word as signed integers.
int CompareKeys(std::span<const std::int32_t> a, std::span<const std::int32_t> b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The key of record IAREC: NW words at the field's offset.
std::span<const std::int32_t> RecordKey(const KeyField& k, std::int32_t idtab, std::int32_t iarec,
                                        std::int32_t nw) {
  const std::int32_t h = MapArea(kR, iarec, FixedWords(idtab));
  const std::int64_t at = std::int64_t{h} + k.iofld;
  NeedBlock(at, at + nw - 1);
  return {&S().cb[static_cast<std::size_t>(at - 1)], static_cast<std::size_t>(nw)};
}

// The key of the record at position P of the forward index: its copy
// where the directory keeps them, else read from the record.
std::span<const std::int32_t> PosKey(const KeyField& k, std::int32_t idtab, std::int32_t p,
                                     std::int32_t nw) {
  const Entry e = EntryOf(k, 0, p);
  if (k.nw == 0) return RecordKey(k, idtab, Wd(e.at), nw);
  NeedBlock(e.key, e.key + nw - 1);
  return {&S().cb[static_cast<std::size_t>(e.key - 1)], static_cast<std::size_t>(nw)};
}

bool AtMostStart(std::span<const std::int32_t> key) {
  for (const std::int32_t w : key)
    if (w != kTextStart) return w < kTextStart;
  return true;
}

// Entries FROM..TO of the forward index, a leaf at a time: F(words, count,
// leaf, keys) with the first entry's word in the common block, the word
// index of the leaf's first entry and the first entry's key copy (null
// where none are kept).
template <typename F>
void EachLeaf(const KeyField& k, std::int32_t from, std::int32_t to, F&& f) {
  for (std::int32_t p = from; p <= to;) {
    std::int32_t first = 0, last = 0, blk = 0;
    std::int64_t base = 0;
    KeyLeaf(k.f, JFORWD, p, first, last, base, blk);
    const std::int32_t hi = std::min(last, to);
    NeedBlock(base + p, base + hi);
    std::int32_t* keys = nullptr;
    if (k.nw > 0) {
      const std::int64_t at = KeyCopyAt(base, first, p, k.lblck, k.nw);
      NeedBlock(at, at + std::int64_t{hi - p + 1} * k.nw - 1);
      keys = &S().cb[static_cast<std::size_t>(at - 1)];
    }
    f(&S().cb[static_cast<std::size_t>(base + p - 1)], static_cast<std::size_t>(hi - p + 1),
      base + first, keys);
    p = hi + 1;
  }
}

std::vector<std::int32_t> ReadEntries(const KeyField& k, std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> v;
  v.reserve(static_cast<std::size_t>(std::max(to - from + 1, 0)));
  EachLeaf(k, from, to, [&](const std::int32_t* w, std::size_t n, std::int64_t, const std::int32_t*) {
    v.insert(v.end(), w, w + n);
  });
  return v;
}

// The key copies of positions FROM..TO, NW words each (the directory keeps them).
std::vector<std::int32_t> ReadCopies(const KeyField& k, std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> v;
  v.reserve(static_cast<std::size_t>(std::max(to - from + 1, 0)) * static_cast<std::size_t>(k.nw));
  EachLeaf(k, from, to, [&](const std::int32_t*, std::size_t n, std::int64_t, const std::int32_t* keys) {
    v.insert(v.end(), keys, keys + n * static_cast<std::size_t>(k.nw));
  });
  return v;
}

// Write entries V from position FROM on, with their key copies KEYS where
// the directory keeps them.
void WriteEntries(const KeyField& k, std::int32_t from, const std::vector<std::int32_t>& v,
                  const std::vector<std::int32_t>& keys) {
  std::size_t done = 0;
  EachLeaf(k, from, static_cast<std::int32_t>(from + std::ssize(v) - 1),
           [&](std::int32_t* w, std::size_t n, std::int64_t leaf, std::int32_t* kw) {
             std::copy_n(v.begin() + static_cast<std::ptrdiff_t>(done), n, w);
             if (kw != nullptr) {
               const auto nw = static_cast<std::size_t>(k.nw);
               std::copy_n(keys.begin() + static_cast<std::ptrdiff_t>(done * nw), n * nw, kw);
             }
             done += n;
             PgTouch(leaf, true);
           });
  DsKeyProbesDrop(k.f);
}

// Put the entries after position SORTED of the index of field F in place.
void PlaceTail(std::int32_t f, std::int32_t sorted) {
  const KeyField k = Describe(f);
  const std::int32_t idtab = Fld(f, kIdtbf);
  const std::int32_t n = Rca(idtab, kNorec);
  const std::int32_t nw = KeyWords(f);
  if (sorted < 0 || sorted >= n || nw < 1) return;
  // The new entries and their keys, in the order they were added.
  const std::vector<std::int32_t> tail = ReadEntries(k, sorted + 1, n);
  const auto nt = tail.size();
  std::vector<std::int32_t> keys;
  if (k.nw > 0) {
    keys = ReadCopies(k, sorted + 1, n);
  } else {
    keys.resize(nt * static_cast<std::size_t>(nw));
    for (std::size_t i = 0; i < nt; ++i) {
      const auto key = RecordKey(k, idtab, tail[i], nw);
      std::copy(key.begin(), key.end(), keys.begin() + static_cast<std::ptrdiff_t>(i * nw));
    }
  }
  auto keyOf = [&](std::size_t i) {
    return std::span<const std::int32_t>(keys.data() + i * nw, static_cast<std::size_t>(nw));
  };
  std::vector<std::size_t> order(nt);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return CompareKeys(keyOf(a), keyOf(b)) < 0; });
  // Each new entry goes after the leading entries whose keys are at most
  // its own: found by halving, from where the one before it went.
  std::vector<std::int32_t> after(nt);   // leading entries before each, in ORDER
  std::int32_t lo = 0;
  for (std::size_t j = 0; j < nt; ++j) {
    const auto key = keyOf(order[j]);
    std::int32_t a = lo, b = sorted;   // answer in a..b
    while (a < b) {
      const std::int32_t mid = a + (b - a + 1) / 2;
      if (CompareKeys(PosKey(k, idtab, mid, nw), key) <= 0)
        a = mid;
      else
        b = mid - 1;
    }
    after[j] = lo = a;
  }
  const std::int32_t from = after[0] + 1;
  const std::vector<std::int32_t> lead =
      from <= sorted ? ReadEntries(k, from, sorted) : std::vector<std::int32_t>{};
  const std::vector<std::int32_t> leadKeys =
      k.nw > 0 && from <= sorted ? ReadCopies(k, from, sorted) : std::vector<std::int32_t>{};
  std::vector<std::int32_t> merged, mergedKeys;
  merged.reserve(static_cast<std::size_t>(n - from + 1));
  if (k.nw > 0) mergedKeys.reserve(merged.capacity() * static_cast<std::size_t>(nw));
  const auto unw = static_cast<std::size_t>(nw);
  auto take = [&](const std::vector<std::int32_t>& from_, std::size_t i) {
    if (k.nw > 0) mergedKeys.insert(mergedKeys.end(), from_.begin() + static_cast<std::ptrdiff_t>(i * unw),
                                    from_.begin() + static_cast<std::ptrdiff_t>((i + 1) * unw));
  };
  std::size_t l = 0;
  for (std::size_t j = 0; j < nt; ++j) {
    for (; l < lead.size() && from + static_cast<std::int32_t>(l) <= after[j]; ++l) {
      merged.push_back(lead[l]);
      take(leadKeys, l);
    }
    merged.push_back(tail[order[j]]);
    take(keys, order[j]);
  }
  for (; l < lead.size(); ++l) {
    merged.push_back(lead[l]);
    take(leadKeys, l);
  }
  WriteEntries(k, from, merged, mergedKeys);
}

// Whether the new key of record IAREC can wait at the end of the index:
// a text key of a sorted single index, given to the last entry, which still
// holds the starting value.  Notes the index as deferred.
bool Defer(const KeyField& k, std::int32_t idtab, std::int32_t iarec,
           std::span<const std::int32_t> old, std::span<const std::int32_t> newkey,
           std::int32_t n) {
  DsState& s = S();
  if (!s.deferKeys || k.kind != JCKEY || k.two || Rca(k.iktab, kIskey) != 1 || n < 1) return false;
  if (!std::all_of(old.begin(), old.end(), [](std::int32_t w) { return w == kTextStart; }))
    return false;
  if (!AtMostStart(newkey) || Wd(EntryAt(k, 0, n)) != iarec) return false;
  for (const DsState::KeyTail& t : s.keyTails)
    if (t.slot == s.ccdir && t.idfld == k.f) return true;
  // Every key of the index must be at or below the starting value, so that
  // it stays sorted at each step: looked at once, then kept up by DSIKYX.
  DsState::KeyCheck* c = nullptr;
  for (DsState::KeyCheck& e : s.keyChecks)
    if (e.slot == s.ccdir && e.idfld == k.f) c = &e;
  if (c == nullptr) {
    bool above = false;
    if (n > 1) {
      const auto nw = static_cast<std::int32_t>(old.size());
      if (k.nw == nw) {
        const std::vector<std::int32_t> keys = ReadCopies(k, 1, n - 1);
        for (std::size_t i = 0; !above && i < keys.size(); i += static_cast<std::size_t>(nw))
          above = !AtMostStart(std::span<const std::int32_t>(keys).subspan(i, static_cast<std::size_t>(nw)));
      } else {
        for (const std::int32_t rec : ReadEntries(k, 1, n - 1))
          if (!AtMostStart(RecordKey(k, idtab, rec, nw))) {
            above = true;
            break;
          }
      }
    }
    s.keyChecks.push_back({s.ccdir, k.f, above});
    c = &s.keyChecks.back();
  }
  if (c->above) return false;
  s.keyTails.push_back({s.ccdir, k.f, n - 1});
  return true;
}

// Note a key above the starting value given to an index looked at.
void NoteKey(const KeyField& k, std::span<const std::int32_t> newkey) {
  DsState& s = S();
  if (k.kind != JCKEY || AtMostStart(newkey)) return;
  for (DsState::KeyCheck& e : s.keyChecks)
    if (e.slot == s.ccdir && e.idfld == k.f) e.above = true;
}

// A text of character code 127 (what a byte 255 keeps of its 7 bits) sorts
// above the starting value of a new record's text key.  While the last entry
// of the sorted index of K holds such a key, the new record's entry, just
// appended at position N, goes after the entries whose keys are at most the
// starting value instead, so that the index stays in key order.
void AfterStartingTexts(const KeyField& k, std::int32_t idtab, std::int32_t n, std::int32_t nw) {
  if (nw < 1) return;
  if (AtMostStart(PosKey(k, idtab, n - 1, nw))) return;
  const std::vector<std::int32_t> start(static_cast<std::size_t>(nw), kTextStart);
  std::int32_t other = -1, t = 0;
  DSIFND(2, idtab, k.f, JNONE, n - 1, nw, start, other, t);
  if (other != -1) ++t;
  DSIKYM(k.f, JNONE, n, t);
}

// The word a new record's key of kind KIND (not an integer key) starts
// with, in every word: it sorts at or after every value a caller can give
// (but see AfterStartingTexts).
std::int32_t StartWord(std::int32_t kind) { return kind == JCKEY ? kTextStart : JMXINT; }

// The starting key of a new record (not of an integer key) of field K into
// the record's words from AT.
void StartKey(const KeyField& k, std::int64_t at) {
  const std::int32_t n = k.kind == JCKEY ? KeyWords(k.f) : Fld(k.f, kLafld);
  for (std::int32_t i = 0; i < n; ++i) Wd(at + i) = StartWord(k.kind);
}

// The key field of table IDTAB whose entry for a new record at position
// NOREC AppendLater holds back, with whether entries of another index are
// held (to be written first); a field of 0 when it enters it at once.
struct Holdable {
  KeyField k{};
  bool others = false;
};
Holdable HoldableAt(std::int32_t nokey, std::int32_t idtab, std::int32_t norec) {
  DsState& s = S();
  if (!s.deferKeys || nokey != 1 || norec < 2) return {};
  const std::int32_t f = FirstKey(idtab);
  if (f == 0) return {};
  const KeyField k = Describe(f);
  if (k.two || k.kind == JIKEY || k.kind == JAKEY || Rca(k.iktab, kIskey) != 0) return {};
  const std::int32_t nlevl = Rca(k.iktab, kNlevl);
  if ((std::int64_t{norec} - 1) % k.lblck == 0 || nlevl < 1 || KeyPower(k.lblck, nlevl) < norec) return {};
  const DsState::KeyAppends& a = s.keyAppends;
  const bool others = !a.recs.empty() && (a.slot != s.ccdir || a.idfld != f || a.first + std::ssize(a.recs) != norec);
  if (others && a.slot != s.ccdir) return {};
  return {k, others};
}

// The entry of record IAREC at position NOREC of field F's index held back.
void Hold(std::int32_t f, std::int32_t norec, std::int32_t iarec) {
  DsState& s = S();
  DsState::KeyAppends& a = s.keyAppends;
  if (a.recs.empty()) {
    a.slot = s.ccdir;
    a.idfld = f;
    a.first = norec;
  }
  a.recs.push_back(iarec);
}

// The entry of record IAREC, new at position NOREC of the one index of its
// table, held back (KEYAPPENDS) where that index is kept unsorted and the
// position is not the first of its leaf; the record gets its starting key
// as DSIKYI gives it.  False: DSIKYI enters it.
bool AppendLater(std::int32_t nokey, std::int32_t idtab, std::int32_t norec, std::int32_t index,
                 std::int32_t iarec) {
  const Holdable h = HoldableAt(nokey, idtab, norec);
  if (h.k.f == 0) return false;
  PgFix(index);
  // Those of another index first, the record's page fixed: writing them
  // may read their leaf in.
  if (h.others) DsKeyAppendsPut(0);
  Hold(h.k.f, norec, iarec);
  StartKey(h.k, std::int64_t{index} + h.k.iofld);
  PgRelease(index, true);
  return true;
}

}  // namespace

bool DsKeyHeldWith(std::int32_t idtab, std::int32_t norec, std::int32_t iarec, std::int32_t idfld,
                   std::int32_t nw) {
  const Holdable h = HoldableAt(Tab(idtab, kNokey), idtab, norec);
  if (h.k.f == 0 || h.k.f != idfld || h.others) return false;
  // The starting key covers the words the caller's key goes over.
  const std::int32_t words = KeyWords(idfld);
  const std::int32_t start = h.k.kind == JCKEY ? words : Fld(idfld, kLafld);
  if (start != nw || words != nw) return false;
  Hold(idfld, norec, iarec);
  return true;
}

void DsKeyAppendsPut(std::int32_t idfld) {
  DsState& s = S();
  DsState::KeyAppends& a = s.keyAppends;
  if (a.recs.empty() || a.slot != s.ccdir || (idfld != 0 && a.idfld != idfld)) return;
  // Taken off first: nothing that writes them may find them still held.
  std::vector<std::int32_t> recs;
  recs.swap(a.recs);
  // They follow one another in one leaf, and so do their key copies.
  const KeyField k = Describe(a.idfld);
  const Entry e = EntryOf(k, 0, a.first);
  const auto m = std::ssize(recs);
  NeedBlock(e.at, e.at + m - 1);
  std::copy(recs.begin(), recs.end(), s.cb.begin() + (e.at - 1));
  if (k.nw > 0) {
    NeedBlock(e.key, e.key + m * k.nw - 1);
    std::fill_n(s.cb.begin() + (e.key - 1), m * k.nw, StartWord(k.kind));
  }
  PgTouch(e.leaf, true);
  DsKeyProbesDrop(a.idfld, true);
  // The vector's room serves the next leaf.
  recs.clear();
  a.recs.swap(recs);
}

void DsKeyPlace(std::int32_t idfld) {
  DsState& s = S();
  DsKeyAppendsPut(idfld);
  for (std::size_t i = 0; i < s.keyTails.size();) {
    const DsState::KeyTail t = s.keyTails[i];
    if (t.slot != s.ccdir || (idfld != 0 && t.idfld != idfld)) {
      ++i;
      continue;
    }
    // Taken off the list first: what places it reads the index itself.
    s.keyTails.erase(s.keyTails.begin() + static_cast<std::ptrdiff_t>(i));
    PlaceTail(t.idfld, t.sorted);
  }
}

namespace {

// One index as it stands without key copies and as it is built with them.
struct Rebuilt {
  std::int32_t idtab = 0, idfld = 0;
  int d = 0;
  std::vector<std::int32_t> oldBlocks;   // every block of the index as it stands
  std::vector<std::int32_t> made;        // the blocks of the new tree
  std::int32_t root = -1, levels = 0;
};

// Every block of the tree of index D of K from its root down.
void Blocks(const KeyField& k, int d, std::vector<std::int32_t>& out) {
  const std::int32_t root = Rca(k.iktab, RootWord(d));
  const std::int32_t nlevl = Rca(k.iktab, kNlevl);
  if (root < 1) return;
  std::vector<std::int32_t> level{root};
  for (std::int32_t lv = nlevl; lv >= 1; --lv) {
    out.insert(out.end(), level.begin(), level.end());
    if (lv == 1) break;
    std::vector<std::int32_t> below;
    for (const std::int32_t b : level) {
      const std::int32_t h = MapArea(kR, b, BlockSize(k));
      for (std::int32_t i = 0; i < k.lblck; ++i)
        if (const std::int32_t c = Wd(std::int64_t{h} + 5 + i); c != -1) below.push_back(c);
    }
    level = std::move(below);
  }
}

// Build a tree of index blocks of K with key copies holding ENTRIES and
// their KEYS, from the leaves up: the shape the upkeep gives (the fewest
// levels whose blocks hold them).  Nonzero: the status of a failed block.
std::int32_t Build(const KeyField& k, const std::vector<std::int32_t>& entries,
                   const std::vector<std::int32_t>& keys, Rebuilt& r) {
  r.root = -1;
  r.levels = 0;
  std::vector<std::int32_t> level = entries;
  for (bool leaf = true; !level.empty(); leaf = false) {
    std::vector<std::int32_t> up;
    for (std::size_t i = 0; i < level.size(); i += static_cast<std::size_t>(k.lblck)) {
      std::int32_t b = -1;
      if (const std::int32_t st = NewBlock(k, b); st != 0) return st;
      r.made.push_back(b);
      const std::size_t m = std::min(level.size() - i, static_cast<std::size_t>(k.lblck));
      const std::int64_t h = MapArea(kR, b, BlockSize(k));
      NeedBlock(h + 5, h + 5 + std::int64_t{k.lblck} * (1 + k.nw) - 1);
      std::copy_n(level.begin() + static_cast<std::ptrdiff_t>(i), m, S().cb.begin() + (h - 1 + 5));
      if (leaf)
        std::copy_n(keys.begin() + static_cast<std::ptrdiff_t>(i * static_cast<std::size_t>(k.nw)),
                    m * static_cast<std::size_t>(k.nw), S().cb.begin() + (h - 1 + 5 + k.lblck));
      PgTouch(h, true);
      up.push_back(b);
    }
    ++r.levels;
    if (up.size() == 1) {
      r.root = up[0];
      break;
    }
    level = std::move(up);
  }
  return 0;
}

}  // namespace

void DsKeyCopiesAdd() {
  if (DsGran() <= 1 || KeyCopies()) return;
  DsKeyReady(0);
  std::vector<Rebuilt> all;
  // What each index holds, read with the blocks as they stand.
  for (std::int32_t t = 1; t <= CurMxtab(); ++t) {
    if (Tab(t, kInist) == 0) continue;
    std::int32_t f = FirstKey(t);
    for (std::int32_t c = 0; c < Tab(t, kNokey) && f != 0; ++c, f = NextKey(f)) {
      const KeyField k = Describe(f);
      for (int d = 0; d < (k.two ? 2 : 1); ++d) {
        Rebuilt r;
        r.idtab = t;
        r.idfld = f;
        r.d = d;
        Blocks(k, d, r.oldBlocks);
        all.push_back(std::move(r));
      }
    }
  }
  const std::int32_t mark = Dct(kKeycp);
  // Each new block is made while the last record of its table's chain is
  // loaded beside it: a pool with little room beyond a few blocks could not
  // load it, and the directory then keeps its index as it stands.
  // Nor is it begun where the data space may not hold the new blocks beside
  // the old ones (twice the leaves a tree of full leaves takes, and a root).
  Dct(kKeycp) = kKeyCopyMark;
  std::int64_t widest = 1, words = 0;
  for (const Rebuilt& r : all) {
    const std::int64_t block = KeyBlockWords(r.idfld);
    widest = std::max<std::int64_t>(widest, (block - 1) / JLNPAG + 1);
    const std::int64_t lblck = Fld(r.idfld, kLblck);
    words += (2 * ((Rca(r.idtab, kNorec) + lblck - 1) / lblck) + 1) * (block + JNGRAN);
  }
  Dct(kKeycp) = mark;
  std::int64_t room = 0;
  bool wordLayout = false;
  DsRoomLeft(room, wordLayout);
  if (S().mxpag < std::max<std::int64_t>(JMXPAG, 8 * (widest + 1)) || room < words) return;
  auto undo = [&](std::int32_t upTo) {
    for (std::int32_t i = 0; i <= upTo; ++i)
      for (const std::int32_t b : all[static_cast<std::size_t>(i)].made)
        FreeBlock(Describe(all[static_cast<std::size_t>(i)].idfld), b);
    Dct(kKeycp) = mark;
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    Rebuilt& r = all[i];
    Dct(kKeycp) = mark;
    const KeyField old = Describe(r.idfld);
    const std::int32_t n = Rca(r.idtab, kNorec);
    const std::int32_t nw = KeyWords(r.idfld);
    std::vector<std::int32_t> entries, keys;
    entries.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t p = 1; p <= n;) {
      std::int32_t first = 0, last = 0, blk = 0;
      std::int64_t base = 0;
      KeyLeaf(r.idfld, Dir(r.d), p, first, last, base, blk);
      const std::int32_t hi = std::min(last, n);
      NeedBlock(base + p, base + hi);
      entries.insert(entries.end(), S().cb.begin() + (base + p - 1), S().cb.begin() + (base + hi));
      p = hi + 1;
    }
    keys.reserve(entries.size() * static_cast<std::size_t>(nw));
    for (const std::int32_t rec : entries) {
      const auto key = RecordKey(old, r.idtab, rec, nw);
      keys.insert(keys.end(), key.begin(), key.end());
    }
    Dct(kKeycp) = kKeyCopyMark;
    if (Build(Describe(r.idfld), entries, keys, r) != 0) {
      // No room for the new blocks: the index stays as it stands.
      Dct(kKeycp) = kKeyCopyMark;
      undo(static_cast<std::int32_t>(i));
      DsKeyProbesDrop(0);
      return;
    }
  }
  // Every index is built anew: the old blocks go, the new roots come in.
  Dct(kKeycp) = mark;
  for (const Rebuilt& r : all) {
    const KeyField k = Describe(r.idfld);
    for (const std::int32_t b : r.oldBlocks) FreeBlock(k, b);
  }
  Dct(kKeycp) = kKeyCopyMark;
  for (const Rebuilt& r : all) {
    const KeyField k = Describe(r.idfld);
    Rca(k.iktab, RootWord(r.d)) = r.root;
    Rca(k.iktab, kNlevl) = r.levels;
  }
  DsKeyProbesDrop(0);
}

void DsKeyForget(std::int32_t slot) {
  DsState& s = S();
  // Entries held back go into their leaves with the rest of the changes,
  // whatever becomes of those.
  if (s.keyAppends.slot == slot) {
    DsKeyAppendsPut(0);
    s.keyAppends.recs.clear();
  }
  ++s.indexBlocks;
  std::erase_if(s.keyTails, [&](const DsState::KeyTail& t) { return t.slot == slot; });
  std::erase_if(s.keyChecks, [&](const DsState::KeyCheck& c) { return c.slot == slot; });
  DsKnownKeysDrop(slot, 0);
}

void DSIKYI(std::int32_t nokey, std::int32_t idtab, std::int32_t norec, std::int32_t index,
            std::int32_t iarec, std::int32_t& istat) {
  istat = 0;
  if (AppendLater(nokey, idtab, norec, index, iarec)) return;
  PgFix(index);
  // Held-back entries first, the record's page fixed (writing them may read
  // their leaf in): the new one may begin a leaf, and the undo of a failed
  // one removes the last entries.
  DsKeyAppendsPut(0);
  const std::int32_t n = norec;
  std::int32_t f = FirstKey(idtab);
  std::int32_t done = 0;
  // The field chain is walked on only while keys remain to be entered.
  for (; done < nokey && f != 0; ++done, f = done < nokey ? NextKey(f) : 0) {
    const KeyField k = Describe(f);
    const std::int32_t old = Rca(k.iktab, kNlevl);
    const bool grew = old == 0 || KeyPower(k.lblck, old) < n;
    const std::int32_t nlevl = grew ? old + 1 : old;
    Rca(k.iktab, kNlevl) = nlevl;
    std::array<FoundEntry, 2> found{};
    for (int d = 0; d < (k.two ? 2 : 1); ++d) {
      const std::int32_t st = AddEntry(k, d, n, grew, nlevl, iarec, found[static_cast<std::size_t>(d)]);
      if (st == 0) continue;
      // Take the new entry out of every index that received it.
      for (int dd = 0; dd < d; ++dd) RemoveLast(k, dd, n, nlevl);
      Rca(k.iktab, kNlevl) = old;
      for (std::int32_t g = FirstKey(idtab), i = 0; i < done && g != 0; ++i, g = NextKey(g))
        RemoveField(Describe(g), n);
      DsKeyProbesDrop(0);
      istat = st;
      PgRelease(index, true);
      return;
    }
    // Starting value: sorts at or after every value a caller can give, but
    // for a text holding character code 127 (see AfterStartingTexts).
    const std::int64_t at = std::int64_t{index} + k.iofld;
    const std::int32_t nw = KeyWords(f);
    if (k.kind == JIKEY || k.kind == JAKEY) {
      std::int64_t v = 1;
      if (n > 1) {
        // The copies of an unsorted index are not kept up: its record is read.
        if (k.nw > 0 && (Rca(k.iktab, kIskey) & 1) != 0) {
          v = std::int64_t{PosKey(k, idtab, n - 1, 1)[0]} + 1;
        } else {
          const std::int32_t prev = Wd(EntryAt(k, 0, n - 1));
          const std::int32_t size = FixedWords(idtab);
          v = std::int64_t{Wd(MapArea(kR, prev, size) + k.iofld)} + 1;
        }
      }
      Wd(at) = static_cast<std::int32_t>(std::min<std::int64_t>(v, JMXINT));
    } else {
      StartKey(k, at);
    }
    if (k.nw > 0) {
      NeedBlock(at, at + nw - 1);
      const std::span<const std::int32_t> start(&S().cb[static_cast<std::size_t>(at - 1)],
                                                static_cast<std::size_t>(nw));
      for (int d = 0; d < (k.two ? 2 : 1); ++d) SetCopy(k, d, n, start, found[static_cast<std::size_t>(d)]);
    }
    if (k.kind == JCKEY && n > 1 && Rca(k.iktab, kIskey) == 1) AfterStartingTexts(k, idtab, n, nw);
    // The new entry follows every other where the index is not kept sorted.
    DsKeyProbesDrop(f, Rca(k.iktab, kIskey) == 0);
  }
  PgRelease(index, true);
}

void DSIKYM(std::int32_t idfld, std::int32_t jdirct, std::int32_t ifrom, std::int32_t ito) {
  if (ifrom == ito) return;
  DsKeyAppendsPut(idfld);
  // Each entry moves with its key copy where the directory keeps them.
  const std::int32_t nw = KeyCopies() ? KeyWords(idfld) : 0;
  const std::int32_t lblck = Fld(idfld, kLblck);
  std::int32_t first = 0, last = 0, blk = 0;
  std::int64_t base = 0;
  auto leaf = [&](std::int32_t p) { DSIKYB(idfld, jdirct, p, first, last, base, blk); };
  auto keyAt = [&](std::int32_t p) { return KeyCopyAt(base, first, p, lblck, nw); };
  // An entry and its key: word 0 the entry, then NW key words.
  std::vector<std::int32_t> moved(static_cast<std::size_t>(1 + nw)), next(moved.size());
  auto get = [&](std::int32_t p, std::vector<std::int32_t>& e) {
    leaf(p);
    e[0] = Wd(base + p);
    if (nw == 0) return;
    NeedBlock(keyAt(p), keyAt(p) + nw - 1);
    std::copy_n(S().cb.begin() + (keyAt(p) - 1), nw, e.begin() + 1);
  };
  auto set = [&](std::int32_t p, const std::vector<std::int32_t>& e) {
    leaf(p);
    Wd(base + p) = e[0];
    if (nw > 0) {
      NeedBlock(keyAt(p), keyAt(p) + nw - 1);
      std::copy_n(e.begin() + 1, nw, S().cb.begin() + (keyAt(p) - 1));
    }
    PgTouch(base + first, true);
  };
  // Entries and keys of positions LO..HI of the leaf in use one place along
  // (UP: to LO+1..HI+1).
  std::int32_t* cb = S().cb.data();
  auto shift = [&](std::int32_t lo, std::int32_t hi, bool up) {
    if (hi < lo) return;
    const auto count = static_cast<std::size_t>(hi - lo);
    const std::int64_t e = base + lo;
    if (up)
      std::memmove(cb + e, cb + (e - 1), sizeof(std::int32_t) * count);
    else
      std::memmove(cb + (e - 1), cb + e, sizeof(std::int32_t) * count);
    if (nw > 0) {
      const std::int64_t k = keyAt(lo);
      NeedBlock(k, keyAt(hi) + nw - 1);
      const std::size_t words = count * static_cast<std::size_t>(nw);
      if (up)
        std::memmove(cb + (k - 1 + nw), cb + (k - 1), sizeof(std::int32_t) * words);
      else
        std::memmove(cb + (k - 1), cb + (k - 1 + nw), sizeof(std::int32_t) * words);
    }
    PgTouch(base + first, true);
  };
  get(ifrom, moved);
  if (ifrom < ito) {
    for (std::int32_t p = ifrom; p < ito;) {
      leaf(p);
      const std::int32_t hi = std::min(last, ito);
      NeedBlock(base + p, base + hi);
      shift(p, hi, false);
      if (hi == ito) break;
      get(hi + 1, next);
      set(hi, next);
      p = hi + 1;
    }
  } else {
    for (std::int32_t p = ifrom; p > ito;) {
      leaf(p);
      const std::int32_t lo = std::max(first, ito);
      NeedBlock(base + lo, base + p);
      shift(lo, p, true);
      if (lo == ito) break;
      get(lo - 1, next);
      set(lo, next);
      p = lo - 1;
    }
  }
  set(ito, moved);
  DsKeyProbesDrop(idfld);
}

void DSIKYX(std::int32_t idtab, std::int32_t iarec, std::int32_t index, std::int32_t idfld,
            std::int32_t nw, std::span<const std::int32_t> newkey, bool keep, std::int32_t& istat) {
  istat = 0;
  const KeyField k = Describe(idfld);
  const std::int32_t isk = Rca(k.iktab, kIskey);
  const std::int32_t norec = Rca(idtab, kNorec);
  NeedBlock(index, std::int64_t{index} + nw - 1);
  const std::span<const std::int32_t> old(&S().cb[static_cast<std::size_t>(index - 1)],
                                          static_cast<std::size_t>(nw));
  PgFix(index);
  NoteKey(k, newkey);
  if (!keep && newkey.size() == old.size() && Defer(k, idtab, iarec, old, newkey, norec)) {
    SetCopy(k, 0, norec, newkey);
    PgRelease(index, true);
    return;
  }
  for (int d = 0; d < (k.two ? 2 : 1); ++d) {
    const bool sorted = d == 0 ? (isk == 1 || isk == 3) : (isk == 2 || isk == 3);
    if (!sorted) continue;
    const std::int32_t dir = k.two ? Dir(d) : JNONE;
    std::int32_t q = 0, rec = iarec;
    DSIFND(3, idtab, idfld, dir, norec, nw, old, rec, q);
    if (q == 0) DsFatal(DsMsg::Internal, "DSIKYX", {});
    std::int32_t t = 0, other = -1;
    DSIFND(2, idtab, idfld, dir, q == norec ? norec - 1 : norec, nw, newkey, other, t);
    if (other != -1) {
      if (keep) {
        istat = 0;
        break;
      }
      ++t;
    }
    if (q < t) --t;
    if (t != q) DSIKYM(idfld, dir, q, t);
    SetCopy(k, d, t, newkey);
  }
  PgRelease(index, true);
}

void DSIKYD(bool locate, std::int32_t nokey, std::int32_t idtab, std::int32_t norec,
            std::int32_t iarec) {
  DsKeyReady(0);
  const std::int32_t n = norec;
  std::int32_t f = FirstKey(idtab);
  for (std::int32_t c = 0; c < nokey && f != 0; ++c, f = NextKey(f)) {
    const KeyField k = Describe(f);
    if (Rca(k.iktab, kIskey) != (k.two ? 3 : 1)) DsFatal(DsMsg::KeyNotSorted, "DSIKYD", {f});
    if (locate) {
      const std::int32_t nw = KeyWords(f);
      const std::int32_t size = FixedWords(idtab);
      const std::int32_t h = MapArea("DSIKYD", iarec, size);
      PgFix(h);
      const std::int64_t at = std::int64_t{h} + k.iofld;
      NeedBlock(at, at + nw - 1);
      const std::span<const std::int32_t> key(&S().cb[static_cast<std::size_t>(at - 1)],
                                              static_cast<std::size_t>(nw));
      for (int d = 0; d < (k.two ? 2 : 1); ++d) {
        const std::int32_t dir = k.two ? Dir(d) : JNONE;
        std::int32_t q = 0, rec = iarec;
        DSIFND(3, idtab, f, dir, n, nw, key, rec, q);
        if (q == 0) DsFatal(DsMsg::Internal, "DSIKYD", {});
        if (q < n) DSIKYM(f, dir, q, n);
      }
      PgRelease(h, false);
    }
    RemoveField(k, n);
    DsKeyProbesDrop(f);
  }
}

}  // namespace ds
