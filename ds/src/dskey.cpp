// Key index: the stored form of a key field's index and its searches.
//
// The index of a key field holds one entry per record of the table, by
// position 1..NOREC, in a positional tree of blocks that are records of the
// field's index table IKTAB (LBLCK entries at words 5.. of each block, -1
// empty).  NLEVL is the number of levels; position p is found from p-1
// written in base LBLCK, the most significant digit at the root (IATBL, or
// IATB2 for the reverse index of the two-index kinds).  While an index is
// sorted (ISKEY) its entries stand in ascending key order, equal keys in
// the order they took the value.  Keys are compared word by word as signed
// integers (texts as packed words); the reverse index compares the last
// element first.  In a directory that keeps key copies (control word KEYCP,
// the granule layout) every block holds after its LBLCK entries LBLCK keys
// of NW words, the key of the entry's record at the same place in a leaf;
// the copies of a sorted index equal what the records hold, those of an
// unsorted one are not kept up and are written anew as it is sorted.  A
// search then reads leaves only.  Elsewhere the key value is read from the
// record.
//
// The halving search probes the same positions of an index at its upper
// levels in every search; the keys found there are kept in memory (the
// probe keys of DsState), so that a look-up reads only the records of the
// levels below.  Where the leaves keep key copies they are kept only for
// the levels down to the one that finds the leaf.  They are a copy of what
// the records hold: whatever changes an index's entries or a key value
// drops them (DsKeyProbesDrop), and a search uses them only for the index,
// direction and position count they were taken for.
//
// With them, and within the same budget, a look-up that finds its key
// (mode 1 of the forward index, key copies) keeps each leaf it meets for
// the second time since the probe keys were laid out as a 16-bit print of
// every entry's key beside the entry: half the words of the leaf, and the
// probe keys of the positions in it (held a few levels into the leaves).
// A later look-up whose probe keys leave it a range of some tens of
// positions within one or two such leaves takes the first position there
// whose print is its key's and whose record holds the key, so that it
// reads the record alone, which its caller reads next in any case.  Every
// equal key has an equal print, and the keys below the range are smaller,
// so the first record that holds the key is the first equal entry of the
// index; a range without one goes the way of the leaf.  The prints drop
// with the probe keys.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "startup/util/files.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

constexpr std::int32_t kMaxKeyWords = JMXCKY / 4;

// Fewer levels than this are not worth holding: the search reaches their
// records through pages that stay in the pool anyway.
constexpr std::int32_t kFewestProbeLevels = 4;

using Probes = DsState::KeyProbes;

std::int64_t ProbeSlots(std::int32_t levels) { return (std::int64_t{1} << levels) + 1; }
std::int64_t ProbeWords(std::int32_t levels, std::int32_t nw) {
  const std::int64_t slots = ProbeSlots(levels);
  return slots * nw + 2 * ((slots + 63) / 64);
}
std::int64_t ProbeWordsHeld() {
  std::int64_t w = 0;
  for (const Probes& k : S().keyProbes)
    w += ProbeWords(k.levels, k.nw) + k.leafWords + 2 * std::ssize(k.sought);
  return w;
}

// Whether probe slot SLOT holds its key, and the taking of KEY into it.
bool SlotHeld(const Probes& kp, std::int64_t slot) {
  return (kp.held[static_cast<std::size_t>(slot / 64)] & (std::uint64_t{1} << (slot % 64))) != 0;
}
void HoldSlot(Probes& kp, std::int64_t slot, const std::int32_t* key) {
  std::copy_n(key, kp.nw, &kp.keys[static_cast<std::size_t>(slot * kp.nw)]);
  kp.held[static_cast<std::size_t>(slot / 64)] |= std::uint64_t{1} << (slot % 64);
}

// The print of a key of NW words kept for a leaf.
std::uint16_t KeyPrint(const std::int32_t* k, std::int32_t nw) {
  std::uint64_t h = 0x9E3779B97F4A7C15u;
  for (std::int32_t i = 0; i < nw; ++i)
    h = (h ^ static_cast<std::uint32_t>(k[i])) * 0xFF51AFD7ED558CCDu;
  return static_cast<std::uint16_t>(h >> 48);
}

constexpr std::int64_t kPrintRun = 64;
// Levels of probe keys held within a leaf, where the leaves keep key copies.
constexpr std::int32_t kLevelsInLeaf = 4;

// Words a leaf's prints and entries take as held (with the vectors' own).
std::int64_t LeafWords(const Probes::Leaf& l) {
  return static_cast<std::int64_t>(l.print.capacity() / 2 + l.entry.capacity()) + 8;
}

// Take the probe keys of every search-tree node whose position lies in
// FIRST..LAST from the leaf that holds them, so that a search through the
// leaf once it is kept reads nothing to reach its run of prints.  Node 1
// halves positions 0..N+1 as the search does; node i's halves are 2i and
// 2i + 1.
void HoldLeafProbes(Probes& kp, DsLeaf& leaf, std::int32_t first, std::int32_t last) {
  struct Node {
    std::int64_t node, lo, hi;
  };
  const std::int64_t lastSlot = ProbeSlots(kp.levels) - 1;
  std::array<Node, 64> stack{};
  std::size_t top = 0;
  stack[top++] = {1, 0, std::int64_t{kp.n} + 1};
  while (top > 0) {
    const Node v = stack[--top];
    if (v.node >= lastSlot || v.lo + 1 >= v.hi) continue;
    const std::int64_t mid = (v.lo + v.hi) / 2;
    if (mid >= first && mid <= last && !SlotHeld(kp, v.node))
      HoldSlot(kp, v.node, leaf.Key(static_cast<std::int32_t>(mid)));
    // At most one node of a level waits on the stack for each side.
    if (top + 2 > stack.size()) continue;
    if (mid + 1 <= last && v.hi - 1 >= first) stack[top++] = {2 * v.node + 1, mid, v.hi};
    if (v.lo + 1 <= last && mid - 1 >= first) stack[top++] = {2 * v.node, v.lo, mid};
  }
}

// Keep leaf J of positions FIRST..LAST as LEAF holds it, where the budget
// has room; a leaf too large for it, or no memory, is not kept.
void KeepLeaf(Probes& kp, DsLeaf& leaf, std::int32_t nw, std::int64_t j, std::int32_t first,
              std::int32_t last) {
  DsState& s = S();
  const std::int64_t cnt = std::int64_t{last} - first + 1;
  const std::int64_t padded = (cnt + kPrintRun - 1) / kPrintRun * kPrintRun;
  if (cnt < 1) return;
  if (ProbeWordsHeld() + padded / 2 + cnt + 8 > s.probeBudget) {
    kp.leavesFull = true;
    return;
  }
  try {
    const auto at = static_cast<std::size_t>(j);
    if (kp.leaves.size() <= at) kp.leaves.resize(at + 1);
    Probes::Leaf l;
    l.print.assign(static_cast<std::size_t>(padded), 0);
    l.entry.resize(static_cast<std::size_t>(cnt));
    for (std::int32_t p = first; p <= last; ++p) {
      const auto i = static_cast<std::size_t>(p - first);
      l.entry[i] = leaf.At(p);
      l.print[i] = KeyPrint(leaf.Key(p), nw);
    }
    kp.leafWords += LeafWords(l);
    kp.leaves[at] = std::move(l);
    HoldLeafProbes(kp, leaf, first, last);
  } catch (const std::bad_alloc&) {
    // The look-ups go on through the leaf.
  }
}

// The probe keys for a search over positions 1..N of the index of IDFLD
// (REV: the reverse index) with keys of NW words; nullptr when none are
// held.  They are laid out anew only for the index as it stands (N its
// record count): the searches over fewer positions in the middle of a
// change go without.
Probes* ProbesFor(std::int32_t idtab, std::int32_t idfld, bool rev, std::int32_t n,
                  std::int32_t nw) {
  DsState& s = S();
  if (s.probeBudget <= 0 || n < 2 || nw < 1) return nullptr;
  auto it = std::find_if(s.keyProbes.begin(), s.keyProbes.end(), [&](const Probes& k) {
    return k.slot == s.ccdir && k.idfld == idfld && k.rev == rev;
  });
  if (it != s.keyProbes.end() && it->gen == s.schemaGen && it->n == n && it->nw == nw) {
    it->used = ++s.probeClock;
    return &*it;
  }
  if (n != Rca(idtab, kNorec)) return nullptr;
  // A record more or less lays the keys out anew: the old slots' room serves
  // again, unwritten, since a slot's bit says whether it holds its key.
  std::vector<std::int32_t> keys;
  if (it != s.keyProbes.end()) {
    keys = std::move(it->keys);
    s.keyProbes.erase(it);
  }
  auto want = static_cast<std::int32_t>(std::bit_width(static_cast<std::uint32_t>(n)));
  // Where the leaves keep key copies the keys are held down to a few levels
  // below the one that finds the leaf: deeper ones would save comparisons
  // in memory alone, not reads, while these leave a look-up through a kept
  // leaf a run of some tens of prints to pass (KeepLeaf fills them).
  const std::int64_t lblck = Fld(idfld, kLblck);
  if (KeyCopies() && lblck >= 2) {
    const auto leaves = static_cast<std::uint64_t>((std::int64_t{n} - 1) / lblck + 1);
    want = std::min(want, static_cast<std::int32_t>(std::bit_width(leaves)) + 1 + kLevelsInLeaf);
  }
  // Room for the whole tree where the budget allows, from the indexes used
  // least recently.
  while (!s.keyProbes.empty() && ProbeWordsHeld() + ProbeWords(want, nw) > s.probeBudget)
    s.keyProbes.erase(std::min_element(s.keyProbes.begin(), s.keyProbes.end(),
                                       [](const Probes& a, const Probes& b) { return a.used < b.used; }));
  const std::int64_t room = s.probeBudget - ProbeWordsHeld();
  std::int32_t levels = want;
  while (levels >= kFewestProbeLevels && ProbeWords(levels, nw) > room) --levels;
  if (levels < kFewestProbeLevels) return nullptr;
  try {
    Probes k;
    k.slot = s.ccdir;
    k.idfld = idfld;
    k.rev = rev;
    k.gen = s.schemaGen;
    k.n = n;
    k.nw = nw;
    k.levels = levels;
    k.keys = std::move(keys);
    k.keys.resize(static_cast<std::size_t>(ProbeSlots(levels) * nw));
    k.held.assign(static_cast<std::size_t>((ProbeSlots(levels) + 63) / 64), 0);
    k.used = ++s.probeClock;
    s.keyProbes.push_back(std::move(k));
  } catch (const std::bad_alloc&) {
    return nullptr;   // the search goes on without
  }
  return &s.keyProbes.back();
}

}  // namespace

void DsKnownKeysDrop(std::int32_t slot, std::int32_t idfld) {
  DsState& s = S();
  std::erase_if(s.knownKeys, [&](const DsState::KnownKeys& k) {
    const bool gone = k.slot == slot && (idfld == 0 || k.idfld == idfld);
    if (gone) s.knownWords -= std::ssize(k.addr) + std::ssize(k.words);
    return gone;
  });
}

// The dropped keys keep their room (and their share of the budget) for the
// next search of the index, which lays them out anew: a change between two
// look-ups costs no new allocation.  The kept leaves go, so that their room
// serves the leaves of other indexes until this one is met again.
void DsKeyProbesDrop(std::int32_t idfld, bool appended) {
  DsState& s = S();
  if (!appended) DsKnownKeysDrop(s.ccdir, idfld);
  for (Probes& k : s.keyProbes) {
    if (k.slot != s.ccdir || (idfld != 0 && k.idfld != idfld)) continue;
    k.n = 0;
    if (k.leafWords == 0 && k.sought.empty()) continue;
    std::vector<Probes::Leaf>().swap(k.leaves);
    std::vector<std::uint64_t>().swap(k.sought);
    k.leafWords = 0;
    k.leavesFull = false;
  }
}

namespace {

// The keys known of key field IDFLD of the current directory, or end().
std::vector<DsState::KnownKeys>::iterator KnownKeysOf(std::int32_t idfld) {
  DsState& s = S();
  return std::find_if(s.knownKeys.begin(), s.knownKeys.end(),
                      [&](const DsState::KnownKeys& k) { return k.slot == s.ccdir && k.idfld == idfld; });
}

}  // namespace

void DsKnownKeyPut(std::int32_t idfld, std::int32_t idtab, std::int32_t iarec, std::span<const std::int32_t> key) {
  DsState& s = S();
  const std::int32_t t = Fld(idfld, kIktab);
  if (t < 1 || t > CurMxtab() || Rca(t, kIskey) != 0 || IsTwoIndexKind(Fld(idfld, kKdfld))) return;
  const std::int32_t n = Rca(idtab, kNorec);
  auto it = KnownKeysOf(idfld);
  const auto nw = static_cast<std::int32_t>(key.size());
  if (it != s.knownKeys.end() &&
      (it->gen != s.schemaGen || it->nw != nw || it->first + std::ssize(it->addr) != n)) {
    // Not the keys of the entries before this one: begun again here.
    s.knownWords -= std::ssize(it->addr) + std::ssize(it->words);
    it->addr.clear();
    it->words.clear();
    it->first = n;
    it->gen = s.schemaGen;
    it->nw = nw;
  }
  if (it == s.knownKeys.end()) {
    s.knownKeys.push_back(DsState::KnownKeys{s.ccdir, idfld, s.schemaGen, n, nw, {}, {}});
    it = s.knownKeys.end() - 1;
  }
  if (s.knownWords + 1 + nw > s.probeBudget) {
    // Past the budget the sort reads the records, as it would without.
    s.knownWords -= std::ssize(it->addr) + std::ssize(it->words);
    s.knownKeys.erase(it);
    return;
  }
  it->addr.push_back(iarec);
  it->words.append(key);
  s.knownWords += 1 + nw;
}

DsState::KnownKeys DsKnownKeysTake(std::int32_t idfld, std::int32_t nw) {
  DsState& s = S();
  DsState::KnownKeys out;
  const auto it = KnownKeysOf(idfld);
  if (it == s.knownKeys.end()) return out;
  s.knownWords -= std::ssize(it->addr) + std::ssize(it->words);
  if (it->gen == s.schemaGen && it->nw == nw) out = std::move(*it);
  s.knownKeys.erase(it);
  return out;
}

std::int32_t KeyBlockWords(std::int32_t idfld) {
  const std::int64_t lblck = Fld(idfld, kLblck);
  const std::int64_t words = lblck * (1 + (KeyCopies() ? KeyWords(idfld) : 0)) + 6;
  return static_cast<std::int32_t>(std::min<std::int64_t>(words, JMXINT));
}

std::int32_t KeyWords(std::int32_t idfld) {
  const std::int32_t kind = Fld(idfld, kKdfld);
  if (kind == JCKEY) return TextWords(Fld(idfld, kLsfld));
  if (kind == JIKEY || kind == JAKEY) return 1;
  return std::max(Fld(idfld, kLafld), 0);
}

void DSIKYB(std::int32_t idfld, std::int32_t jdirct, std::int32_t ipos, std::int32_t& ifirst,
            std::int32_t& ilast, std::int64_t& ibase, std::int32_t& iablk) {
  DsKeyReady(idfld);
  KeyLeaf(idfld, jdirct, ipos, ifirst, ilast, ibase, iablk);
}

// The prints among the 64 at PR that are WANT, a bit each, the first
// print's the lowest: sixteen at a time, in the vector registers both
// compilers give these types.  Each lane's answer is weighed by a bit of
// its own (the first eight prints by the low byte, the next eight by the
// high byte), so that folding the lanes together with ORs gathers the
// sixteen bits whatever the order of the lanes in memory.
std::uint64_t DsPrintHits(const std::uint16_t* pr, std::uint16_t want) {
  using Prints = std::uint16_t __attribute__((vector_size(16)));
  using Equal = std::int16_t __attribute__((vector_size(16)));
  static_assert(kPrintRun == 64);
  const Prints w = Prints{} + want;
  const Equal low = {1, 2, 4, 8, 16, 32, 64, 128};
  const Equal high = {256, 512, 1024, 2048, 4096, 8192, 16384, -32768};
  std::uint64_t hits = 0;
  for (std::int64_t i = 0; i < kPrintRun; i += 16) {
    Prints a, b;
    std::memcpy(&a, pr + i, sizeof a);
    std::memcpy(&b, pr + i + 8, sizeof b);
    const Equal m = ((a == w) & low) | ((b == w) & high);
    std::uint64_t half[2];
    std::memcpy(half, &m, sizeof half);
    std::uint64_t lanes = half[0] | half[1];
    lanes |= lanes >> 32;
    lanes |= lanes >> 16;
    hits |= (lanes & 0xFFFF) << i;
  }
  return hits;
}

void KeyLeaf(std::int32_t idfld, std::int32_t jdirct, std::int32_t ipos, std::int32_t& ifirst,
             std::int32_t& ilast, std::int64_t& ibase, std::int32_t& iablk) {
  constexpr std::string_view kR = "DSIKYB";
  const std::int32_t t = Fld(idfld, kIktab);
  const std::int64_t lblck = Fld(idfld, kLblck);
  const std::int32_t nlevl = Rca(t, kNlevl);
  const std::int32_t size = KeyBlockWords(idfld);
  std::int32_t blk = jdirct == JREVER ? Rca(t, kIatb2) : Rca(t, kIatbl);
  std::int64_t r = ipos;
  if (ipos < 1 || lblck < 2) DsFatal(DsMsg::Internal, kR, {});
  if (nlevl <= 1 && ipos > lblck) DsFatal(DsMsg::Internal, kR, {});
  for (std::int32_t k = nlevl - 1; k >= 1; --k) {
    const std::int64_t pw = KeyPower(lblck, k);
    const std::int64_t idx = (r - 1) / pw;
    r -= idx * pw;
    // The block numbers come from the index on the file.
    if (blk < 1) DsDamaged(kR);
    if (idx >= lblck) DsFatal(DsMsg::Internal, kR, {});
    blk = Wd(MapArea(kR, blk, size, false) + 5 + idx);
  }
  if (blk < 1) DsDamaged(kR);
  // A block is used up to its entries and key copies: a block of fewer
  // words than its area (the last of a page takes the page's rest) is read
  // no further.
  const std::int32_t h = MapArea(kR, blk, size, false);
  const std::int64_t j = (std::int64_t{ipos} - 1) / lblck;
  ifirst = static_cast<std::int32_t>(j * lblck + 1);
  ilast = static_cast<std::int32_t>(std::min<std::int64_t>((j + 1) * lblck, JMXINT));
  ibase = std::int64_t{h} + 5 - ifirst;
  iablk = blk;
}

void DSICKY(std::int32_t idtab, std::int32_t idfld, std::int32_t kind, bool mustsort,
            std::int32_t len, std::int32_t& istat) {
  constexpr std::string_view kR = "DSICKY";
  istat = 0;
  DSICTB(1, idtab, istat);
  DSICFL(1, idfld, istat);
  const std::int32_t kd = Fld(idfld, kKdfld);
  auto fail = [&](DsMsg n, std::initializer_list<std::int32_t> v) {
    istat = DsStatus(n);
    DsFatal(n, kR, v);
  };
  if (Fld(idfld, kIdtbf) != idtab) fail(DsMsg::FieldNotInTable, {idfld, idtab});
  switch (kind) {
    case 0:
      if (!IsKeyKind(kd)) fail(DsMsg::NotKey, {idfld});
      break;
    case 1:
      if (kd != JIKEY && kd != JAKEY) fail(DsMsg::NotIntegerKey, {idfld});
      break;
    case 2:
      if (kd != JCKEY) fail(DsMsg::NotCharKey, {idfld});
      if (len < Fld(idfld, kLsfld)) fail(DsMsg::CharKeyShort, {len, Fld(idfld, kLsfld), idtab, idfld});
      break;
    case 3:
      if (kd != JIAKY && kd != JIAK2 && kd != JAAKY && kd != JAAK2) fail(DsMsg::NotArrayKey, {idfld});
      if (len < Fld(idfld, kLafld)) fail(DsMsg::ArrayKeyShort, {len, Fld(idfld, kLafld), idtab, idfld});
      break;
    default: DsFatal(DsMsg::Internal, kR, {});
  }
  if (mustsort && Rca(Fld(idfld, kIktab), kIskey) < 1) fail(DsMsg::KeyNotSorted, {idfld});
}

void DSIFND(std::int32_t mode, std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct,
            std::int32_t n, std::int32_t nw, std::span<const std::int32_t> key,
            std::int32_t& iarec, std::int32_t& ipos) {
  constexpr std::string_view kR = "DSIFND";
  const std::int32_t given = iarec;
  DsKeyReady(idfld);
  if (n < 1) {
    iarec = -1;
    ipos = mode == 3 ? 0 : 1;
    return;
  }
  const std::int32_t kind = Fld(idfld, kKdfld);
  const std::int32_t t = Fld(idfld, kIktab);
  if (!IsKeyKind(kind) || t < 1 || t > CurMxtab()) DsFatal(DsMsg::NotKey, kR, {idfld});
  const bool rev = jdirct == JREVER;
  const std::int32_t isk = Rca(t, kIskey);
  const bool sorted = rev ? (isk == 2 || isk == 3) : (isk == 1 || isk == 3);
  if (!sorted || nw < 1 || key.size() < static_cast<std::size_t>(nw)) DsFatal(DsMsg::Internal, kR, {});

  const std::int32_t iofld = Fld(idfld, kIofld);
  const std::int32_t size = FixedWords(idtab);
  DsLeaf leaf(idfld, jdirct);
  const bool copies = KeyCopies();
  // The key of the record at position p, valid until the next record is
  // reached: its copy in the leaf where the directory keeps them.
  auto recordKey = [&](std::int32_t p) {
    if (copies) return static_cast<const std::int32_t*>(leaf.Key(p));
    const std::int32_t h = MapArea(kR, leaf.At(p), size);
    const std::int64_t at = std::int64_t{h} + iofld;
    NeedBlock(at, at + nw - 1);
    return static_cast<const std::int32_t*>(&S().cb[static_cast<std::size_t>(at - 1)]);
  };
  // Sign of (key REC) - (value).
  const std::int32_t* const value = key.data();
  auto against = [&](const std::int32_t* rec) {
    if (!rev) {
      for (std::int32_t k = 0; k < nw; ++k)
        if (rec[k] != value[k]) return rec[k] < value[k] ? -1 : 1;
      return 0;
    }
    for (std::int32_t k = nw - 1; k >= 0; --k)
      if (rec[k] != value[k]) return rec[k] < value[k] ? -1 : 1;
    return 0;
  };
  auto compare = [&](std::int32_t p) { return against(recordKey(p)); };
  // The same through probe slot SLOT of the index's probe keys, taken from
  // the record the first time (SLOT -1 or beyond them: straight from the record).
  Probes* const kp = ProbesFor(idtab, idfld, rev, n, nw);
  const std::int64_t lastSlot = kp != nullptr ? ProbeSlots(kp->levels) - 1 : -1;
  auto probe = [&](std::int64_t slot, std::int32_t p) {
    if (slot < 0 || slot > lastSlot) return compare(p);
    if (!SlotHeld(*kp, slot)) HoldSlot(*kp, slot, recordKey(p));
    return against(&kp->keys[static_cast<std::size_t>(slot * nw)]);
  };
  // The look-ups of the forward index through the prints of its leaves.
  const std::int64_t lblck = Fld(idfld, kLblck);
  const bool prints = mode == 1 && !rev && copies && kp != nullptr && lblck >= 2;
  // The key held by record A itself.
  auto storedKey = [&](std::int32_t a) {
    const std::int32_t h = MapArea(kR, a, size);
    const std::int64_t at = std::int64_t{h} + iofld;
    NeedBlock(at, at + nw - 1);
    return static_cast<const std::int32_t*>(&S().cb[static_cast<std::size_t>(at - 1)]);
  };
  // The first position of FIRST..LAST (within two leaves) whose record
  // holds the key, through the leaves' prints: true with IPOS and IAREC
  // set; false where a leaf is not kept or no record there holds the key.
  auto fromPrints = [&](std::int64_t first, std::int64_t last) {
    const std::int64_t j1 = (first - 1) / lblck, j2 = (last - 1) / lblck;
    for (std::int64_t j = j1; j <= j2; ++j)
      if (static_cast<std::size_t>(j) >= kp->leaves.size() ||
          kp->leaves[static_cast<std::size_t>(j)].entry.empty())
        return false;
    const std::uint16_t want = KeyPrint(key.data(), nw);
    for (std::int64_t j = j1; j <= j2; ++j) {
      const Probes::Leaf& l = kp->leaves[static_cast<std::size_t>(j)];
      const std::int64_t base = j * lblck + 1;
      const std::int64_t from = std::max(first, base) - base;
      const std::int64_t to = std::min<std::int64_t>(last - base, std::ssize(l.entry) - 1);
      for (std::int64_t run = from / kPrintRun * kPrintRun; run <= to; run += kPrintRun) {
        std::uint64_t hits = DsPrintHits(&l.print[static_cast<std::size_t>(run)], want);
        if (hits == 0) continue;
        if (run < from) hits &= ~std::uint64_t{0} << (from - run);
        if (to - run < kPrintRun - 1) hits &= (std::uint64_t{1} << (to - run + 1)) - 1;
        for (; hits != 0; hits &= hits - 1) {
          const std::int64_t i = run + std::countr_zero(hits);
          const std::int32_t a = l.entry[static_cast<std::size_t>(i)];
          if (against(storedKey(a)) != 0) continue;
          ipos = static_cast<std::int32_t>(base + i);
          iarec = a;
          return true;
        }
      }
    }
    return false;
  };
  // Leaves met a second time since their prints could be taken are kept.
  auto keepLeaves = [&](std::int64_t first, std::int64_t last) {
    if (kp->leavesFull) return;
    for (std::int64_t j = (first - 1) / lblck; j <= (last - 1) / lblck; ++j) {
      if (static_cast<std::size_t>(j) < kp->leaves.size() &&
          !kp->leaves[static_cast<std::size_t>(j)].entry.empty())
        continue;
      const auto word = static_cast<std::size_t>(j / 64);
      const std::uint64_t bit = std::uint64_t{1} << (j % 64);
      try {
        if (kp->sought.size() <= word) kp->sought.resize(word + 1, 0);
      } catch (const std::bad_alloc&) {
        return;
      }
      if ((kp->sought[word] & bit) == 0) {
        kp->sought[word] |= bit;
        continue;
      }
      const auto lf = static_cast<std::int32_t>(j * lblck + 1);
      const auto ll = static_cast<std::int32_t>(std::min<std::int64_t>((j + 1) * lblck, n));
      KeepLeaf(*kp, leaf, nw, j, lf, ll);
    }
  };
  auto walkBack = [&](std::int32_t p) {
    for (; p >= 1 && compare(p) == 0; --p) {
      if (leaf.At(p) == given) {
        ipos = p;
        iarec = given;
        return;
      }
    }
    ipos = 0;
    iarec = -1;
  };

  // One end first: appending ascending keys costs one comparison.
  if (mode == 1) {
    const int c = probe(0, 1);
    if (c >= 0) {
      ipos = 1;
      iarec = c == 0 ? leaf.At(1) : -1;
      return;
    }
  } else {
    const int c = probe(lastSlot, n);
    if (c < 0) {
      iarec = -1;
      ipos = mode == 2 ? n + 1 : 0;
      return;
    }
    if (c == 0) {
      if (mode == 2 || leaf.At(n) == given) {
        ipos = n;
        iarec = leaf.At(n);
        return;
      }
      return walkBack(n - 1);
    }
  }

  // NODE numbers the probe in the search tree, as the probe keys hold it.
  std::int64_t lo = 0, hi = std::int64_t{n} + 1;
  std::int64_t node = 1;
  std::int32_t equalAt = 0;
  // The range left to the leaves' prints, once within two leaves.
  std::int64_t leftFirst = 0, leftLast = -1;
  // One halving at MID, whose key has sign C against the value: whether
  // the search goes on above it.
  auto halve = [&](int c, std::int64_t mid) {
    const bool up = c < 0 || (c == 0 && mode != 1);
    if (c == 0) equalAt = static_cast<std::int32_t>(mid);
    if (up)
      lo = mid;
    else
      hi = mid;
    return up;
  };
  while (lo + 1 < hi) {
    // The levels whose probe keys are held, as the steps below take them
    // (the prints wait for a probe not held).
    if (kp != nullptr) {
      const std::int32_t* const keys = kp->keys.data();
      while (lo + 1 < hi && node < lastSlot && SlotHeld(*kp, node)) {
        const std::int64_t mid = (lo + hi) / 2;
        const bool up = halve(against(&keys[static_cast<std::size_t>(node * nw)]), mid);
        node = 2 * node + (up ? 1 : 0);
      }
      if (lo + 1 >= hi) break;
    }
    const bool heldNext = kp != nullptr && node < lastSlot && SlotHeld(*kp, node);
    // The first entry not below the key lies in lo+1..hi, and hi too may
    // hold the key itself.
    const std::int64_t top = std::min<std::int64_t>(hi, n);
    if (prints && leftLast < 0 && !heldNext && (top - 1) / lblck - lo / lblck <= 1) {
      leftFirst = lo + 1;
      leftLast = top;
      if (fromPrints(leftFirst, leftLast)) return;
    }
    const std::int64_t mid = (lo + hi) / 2;
    const bool up = halve(probe(node < lastSlot ? node : -1, static_cast<std::int32_t>(mid)), mid);
    if (node < lastSlot) node = 2 * node + (up ? 1 : 0);
  }
  // The record of the last equal key probed.
  const bool equal = equalAt != 0;
  const std::int32_t found = equal ? leaf.At(equalAt) : -1;
  if (mode == 1) {
    ipos = static_cast<std::int32_t>(hi);
    iarec = equal ? found : -1;
    if (prints && equal && leftLast >= leftFirst) keepLeaves(leftFirst, leftLast);
  } else if (mode == 2) {
    ipos = static_cast<std::int32_t>(equal ? lo : lo + 1);
    iarec = equal ? found : -1;
  } else if (!equal) {
    ipos = 0;
    iarec = -1;
  } else if (found == given) {
    ipos = static_cast<std::int32_t>(lo);
    iarec = given;
  } else {
    walkBack(static_cast<std::int32_t>(lo - 1));
  }
}

// ---- lookups ------------------------------------------------------------------------

namespace {

// The field checks every lookup makes whatever the level: a key field of a
// valid number, so that its index table can be reached.
void KeyFieldGuard(std::int32_t idtab, std::int32_t idfld) {
  std::int32_t st = 0;
  NeedCurrent("DSICKY");
  if (idtab < 1 || idtab > CurMxtab()) DSICTB(1, idtab, st);
  if (idfld < 1 || idfld > CurMxfld()) DSICFL(1, idfld, st);
}

}  // namespace

void DSKEYI(std::int32_t idtab, std::int32_t idfld, std::int32_t ikey, std::int32_t& ipos,
            std::int32_t& iarec) {
  std::int32_t st = 0;
  KeyFieldGuard(idtab, idfld);
  if (S().ichck >= 5) DSICKY(idtab, idfld, 1, true, 1, st);
  const std::int32_t key[1] = {ikey};
  iarec = -1;
  DSIFND(1, idtab, idfld, JNONE, Rca(idtab, kNorec), 1, key, iarec, ipos);
}

void DSKEYC(std::int32_t idtab, std::int32_t idfld, std::string_view ckey, std::int32_t& ipos,
            std::int32_t& iarec) {
  std::int32_t st = 0;
  KeyFieldGuard(idtab, idfld);
  if (S().ichck >= 5) DSICKY(idtab, idfld, 2, true, static_cast<std::int32_t>(ckey.size()), st);
  const std::int32_t nw = std::clamp(TextWords(Fld(idfld, kLsfld)), 1, kMaxKeyWords);
  std::array<std::int32_t, kMaxKeyWords> key{};
  utilka::AUXC2I(key, ckey.substr(0, std::min<std::size_t>(ckey.size(), 4 * std::size_t(nw))), nw);
  iarec = -1;
  DSIFND(1, idtab, idfld, JNONE, Rca(idtab, kNorec), nw, key, iarec, ipos);
}

void DSKIA1(std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct,
            std::span<const std::int32_t> ikey, std::int32_t lkey, std::int32_t& ipos,
            std::int32_t& iarec) {
  constexpr std::string_view kR = "DSKIA1";
  std::int32_t st = 0;
  KeyFieldGuard(idtab, idfld);
  if (S().ichck >= 5) {
    DSICKY(idtab, idfld, 3, true, lkey, st);
    const bool two = IsTwoIndexKind(Fld(idfld, kKdfld));
    if (two ? (jdirct != JFORWD && jdirct != JREVER) : jdirct != JNONE)
      DsFatal(DsMsg::BadJksign, kR, {jdirct});
  }
  // The key is LAFLD words: a shorter array of the caller is refused.
  const std::int32_t lafld = Fld(idfld, kLafld);
  const auto have = static_cast<std::int32_t>(
      std::min<std::size_t>(ikey.size(), static_cast<std::size_t>(std::max(lkey, 0))));
  if (have < lafld) DsFatal(DsMsg::ArrayKeyShort, kR, {lkey, lafld, idtab, idfld});
  iarec = -1;
  DSIFND(1, idtab, idfld, jdirct, Rca(idtab, kNorec), lafld, ikey, iarec, ipos);
}

}  // namespace ds
