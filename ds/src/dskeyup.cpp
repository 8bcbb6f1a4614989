// Key index upkeep: every index keeps exactly one entry per record of its
// table.  A new record's entry is appended at the last position with a
// starting key that sorts last; a key change moves the entry to the place
// of the new value (after the records that already have it); a deleted
// record's entry is moved to the end and removed.  The tree gains a level
// at its top when NOREC passes LBLCK**NLEVL and loses it when it falls back.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "ds/src/dsrecint.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

constexpr std::string_view kR = "DSIKYI";

struct KeyField {
  std::int32_t f, kind, iktab, lblck, iofld;
  bool two;
};

KeyField Describe(std::int32_t f) {
  KeyField k{};
  k.f = f;
  k.kind = Fld(f, kKdfld);
  k.iktab = Fld(f, kIktab);
  k.lblck = Fld(f, kLblck);
  k.iofld = Fld(f, kIofld);
  k.two = IsTwoIndexKind(k.kind);
  if (k.iktab < 1 || k.iktab > CurMxtab() || k.lblck < 2) DsFatal(DsMsg::Internal, kR, {});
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
std::int32_t BlockSize(const KeyField& k) { return k.lblck + 6 + ((k.lblck + 6) & 1); }

// A new index block with every entry empty.
std::int32_t NewBlock(const KeyField& k, std::int32_t& addr) {
  std::int32_t l = BlockSize(k), h = 0, st = 0;
  DSIDAL(k.iktab, l, h, addr, st);
  if (st != 0) return st;
  DSIRCI(k.iktab, l, h, addr);
  std::fill_n(S().cb.begin() + (h - 1 + 5), k.lblck, -1);
  PgTouch(h, true);
  return 0;
}

void FreeBlock(const KeyField& k, std::int32_t addr) {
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

// Entry of position p of an index, as a word index.
std::int64_t EntryAt(const KeyField& k, int d, std::int32_t p) {
  std::int32_t first = 0, last = 0, blk = 0;
  std::int64_t base = 0;
  DSIKYB(k.f, Dir(d), p, first, last, base, blk);
  return base + p;
}

// Add position n to one index; on a failed block allocation every block
// made here is freed again and the index is as before.
std::int32_t AddEntry(const KeyField& k, int d, std::int32_t n, bool grew, std::int32_t nlevl,
                      std::int32_t iarec) {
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
  const std::int64_t at = EntryAt(k, d, n);
  Wd(at) = iarec;
  PgTouch(at, true);
  return 0;
}

// Remove position n, the last, from one index.  Returns whether the tree
// loses its top level.
bool RemoveLast(const KeyField& k, int d, std::int32_t n, std::int32_t nlevl) {
  const std::int32_t t = k.iktab;
  const bool lose = n == 1 || std::int64_t{n} - 1 <= KeyPower(k.lblck, std::int64_t{nlevl} - 1);
  if ((std::int64_t{n} - 1) % k.lblck != 0) {
    const std::int64_t at = EntryAt(k, d, n);
    Wd(at) = -1;
    PgTouch(at, true);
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

}  // namespace

void DSIKYI(std::int32_t nokey, std::int32_t idtab, std::int32_t norec, std::int32_t index,
            std::int32_t iarec, std::int32_t& istat) {
  istat = 0;
  PgFix(index);
  const std::int32_t n = norec;
  std::int32_t f = FirstKey(idtab);
  std::int32_t done = 0;
  for (; done < nokey && f != 0; ++done, f = NextKey(f)) {
    const KeyField k = Describe(f);
    const std::int32_t old = Rca(k.iktab, kNlevl);
    const bool grew = old == 0 || KeyPower(k.lblck, old) < n;
    const std::int32_t nlevl = grew ? old + 1 : old;
    Rca(k.iktab, kNlevl) = nlevl;
    for (int d = 0; d < (k.two ? 2 : 1); ++d) {
      const std::int32_t st = AddEntry(k, d, n, grew, nlevl, iarec);
      if (st == 0) continue;
      // Take the new entry out of every index that received it.
      for (int dd = 0; dd < d; ++dd) RemoveLast(k, dd, n, nlevl);
      Rca(k.iktab, kNlevl) = old;
      for (std::int32_t g = FirstKey(idtab), i = 0; i < done && g != 0; ++i, g = NextKey(g))
        RemoveField(Describe(g), n);
      istat = st;
      PgRelease(index, true);
      return;
    }
    // Starting value: sorts at or after every value a caller can give.
    const std::int64_t at = std::int64_t{index} + k.iofld;
    if (k.kind == JIKEY || k.kind == JAKEY) {
      std::int64_t v = 1;
      if (n > 1) {
        const std::int32_t prev = Wd(EntryAt(k, 0, n - 1));
        const std::int32_t size = FixedWords(idtab);
        v = std::int64_t{Wd(MapArea(kR, prev, size) + k.iofld)} + 1;
      }
      Wd(at) = static_cast<std::int32_t>(std::min<std::int64_t>(v, JMXINT));
    } else if (k.kind == JCKEY) {
      for (std::int32_t i = 0; i < TextWords(Fld(f, kLsfld)); ++i) Wd(at + i) = 0x7E7E7E7E;
    } else {
      for (std::int32_t i = 0; i < Fld(f, kLafld); ++i) Wd(at + i) = JMXINT;
    }
  }
  PgRelease(index, true);
}

void DSIKYM(std::int32_t idfld, std::int32_t jdirct, std::int32_t ifrom, std::int32_t ito) {
  if (ifrom == ito) return;
  std::int32_t first = 0, last = 0, blk = 0;
  std::int64_t base = 0;
  auto leaf = [&](std::int32_t p) { DSIKYB(idfld, jdirct, p, first, last, base, blk); };
  auto get = [&](std::int32_t p) {
    leaf(p);
    return Wd(base + p);
  };
  auto set = [&](std::int32_t p, std::int32_t v) {
    leaf(p);
    Wd(base + p) = v;
    PgTouch(base + first, true);
  };
  const std::int32_t e = get(ifrom);
  std::int32_t* cb = S().cb.data();
  if (ifrom < ito) {
    for (std::int32_t p = ifrom; p < ito;) {
      leaf(p);
      const std::int32_t hi = std::min(last, ito);
      NeedBlock(base + p, base + hi);
      std::memmove(cb + (base + p - 1), cb + (base + p), sizeof(std::int32_t) * std::size_t(hi - p));
      PgTouch(base + first, true);
      if (hi == ito) break;
      set(hi, get(hi + 1));
      p = hi + 1;
    }
  } else {
    for (std::int32_t p = ifrom; p > ito;) {
      leaf(p);
      const std::int32_t lo = std::max(first, ito);
      NeedBlock(base + lo, base + p);
      std::memmove(cb + (base + lo), cb + (base + lo - 1), sizeof(std::int32_t) * std::size_t(p - lo));
      PgTouch(base + first, true);
      if (lo == ito) break;
      set(lo, get(lo - 1));
      p = lo - 1;
    }
  }
  set(ito, e);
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
  }
  PgRelease(index, true);
}

void DSIKYD(bool locate, std::int32_t nokey, std::int32_t idtab, std::int32_t norec,
            std::int32_t iarec) {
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
  }
}

}  // namespace ds
