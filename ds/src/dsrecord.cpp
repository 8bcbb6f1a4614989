// Records: creation, deletion and the existence test.
//
// A record is an area of the data space: word 0 its address, 1 and 2 the
// previous and next record of its table (-1 at the ends), 3 the table, 4
// the allocated length L, then the fixed part (|ILTAB| bytes counted from
// word 0), the variable parts, and the tail (word L-1, the address again).
// The records of a table form a chain in creation order; the record access
// table keeps its ends and counts.  A variable-length field holds a
// descriptor in the fixed part: the capacity, the count (-1 until written)
// and the distance in elements from the descriptor to its data.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

// Words a variable part of N values takes in the record size, and the
// bytes it advances the layout by.
void PartSize(std::int32_t kind, std::int64_t n, std::int32_t lsfld, std::int64_t& words,
              std::int64_t& bytes) {
  switch (kind) {
    case JIARV: case JAARV: words = n; bytes = 4 * n; break;
    case JRARV: words = std::max<std::int64_t>(n, 1); bytes = 4 * n; break;
    case JDARV: words = std::max<std::int64_t>(2 * n, 1); bytes = 8 * n; break;
    case JCVAV: words = std::max<std::int64_t>(TextWords(static_cast<std::int32_t>(n)), 1); bytes = 4 * words; break;
    case JCAVF: words = n * TextWords(lsfld); bytes = 4 * words; break;
    default: DsFatal(DsMsg::Internal, "DSRECV", {});
  }
}

// The words a record is laid out in: the pool's (word I is Wd(I)), or the
// image of a record in memory, whose first word stands for word H.
struct PoolWords {
  std::int32_t* At(std::int64_t i, std::int64_t n = 1) const {
    NeedBlock(i, i + n - 1);
    return S().cb.data() + (i - 1);
  }
};
struct ImageWords {
  std::span<std::int32_t> w;
  std::int64_t h = 0;
  std::int32_t* At(std::int64_t i, std::int64_t n = 1) const {
    if (i < h || n < 0 || i - h > std::ssize(w) - n) DsFatal(DsMsg::Internal, "DSRECV", {});
    return w.data() + (i - h);
  }
};

template <class W>
void WriteDescriptor(const W& m, std::int64_t h, std::int32_t kind, std::int32_t iofld, std::int32_t n,
                     std::int32_t dist) {
  if (kind == JRARV) {
    const float v[3] = {static_cast<float>(n), -1.0f, static_cast<float>(dist)};
    std::memcpy(m.At(h + iofld, 3), v, sizeof v);
  } else if (kind == JDARV) {
    const double v[3] = {static_cast<double>(n), -1.0, static_cast<double>(dist)};
    std::memcpy(m.At(h + 2 * std::int64_t{iofld}, 6), v, sizeof v);
  } else {
    const std::int32_t v[3] = {n, -1, dist};
    std::memcpy(m.At(h + iofld, 3), v, sizeof v);
  }
}

void Clear(std::int64_t h, std::int32_t l) {
  if (l > 6) std::fill_n(S().cb.begin() + (h - 1 + 5), l - 6, 0);
}

// The N words from AT marked as holding no text (-1).
template <class W>
void Marks(const W& m, std::int64_t at, std::int32_t n) {
  if (n < 1) return;
  std::fill_n(m.At(at, n), n, -1);
}

// The words of the record at INDEX of table IDTAB that hold no address or
// text until one is put (DSIADI).
template <class W>
void InitMarks(const W& m, std::int32_t idtab, std::int64_t index) {
  const std::int32_t mxfld = CurMxfld();
  std::int32_t f = Tab(idtab, kIffld);
  for (std::int32_t guard = 0; f >= 1 && f <= mxfld && guard < mxfld; ++guard) {
    const std::int32_t kind = Fld(f, kKdfld);
    const std::int64_t at = index + Fld(f, kIofld);
    if (kind == JAVAR) {
      *m.At(at) = -1;
    } else if (kind == JAARF) {
      Marks(m, at, Fld(f, kLafld));
    } else if (kind == JAARV) {
      const std::int32_t* d = m.At(at, 3);
      Marks(m, at + d[2], d[0]);
    }
    f = Fld(f, kInfld);
  }
}

// Enter a new record in the key indexes; undo the record when that fails.
void EnterKeys(std::int32_t idtab, std::int32_t h, std::int32_t& iarec, std::int32_t& istat) {
  const std::int32_t nokey = Tab(idtab, kNokey);
  if (nokey <= 0) return;
  DSIKYI(nokey, idtab, Rca(idtab, kNorec), h, iarec, istat);
  if (istat == 0) return;
  DSIRCD(idtab, h, iarec);
  DSIDLB(h, iarec);
  iarec = -1;
}

// The frame of new record IAREC of L words at INDEX, the last of table
// IDTAB's chain after LAST: its head and tail words.
void ChainFrame(std::int32_t idtab, std::int32_t l, std::int32_t index, std::int32_t iarec, std::int32_t last) {
  Wd(index) = iarec;
  Wd(index + 1) = last;
  Wd(index + 2) = -1;
  Wd(index + 3) = idtab;
  Wd(index + 4) = l;
  Wd(index + l - 1) = iarec;
}

// The record access words of table IDTAB after new record IAREC of L
// words joined the end of its chain.
void ChainCounts(std::int32_t idtab, std::int32_t l, std::int32_t iarec) {
  Rca(idtab, kIalst) = iarec;
  if (Rca(idtab, kNorec) == 0) Rca(idtab, kIafst) = iarec;
  Rca(idtab, kNorec) += 1;
  Rca(idtab, kSzrec) += l;
}

}  // namespace

void DSIRCI(std::int32_t idtab, std::int32_t l, std::int32_t index, std::int32_t iarec) {
  const std::int32_t last = Rca(idtab, kIalst);
  ChainFrame(idtab, l, index, iarec, last);
  if (last != -1) {
    PgFix(index);
    const std::int32_t hl = MapArea("DSIRCI", last, 0);
    Wd(hl + 2) = iarec;
    PgTouch(hl, true);
    PgRelease(index, true);
  } else {
    PgTouch(index, true);
  }
  ChainCounts(idtab, l, iarec);
}

void DSIRCD(std::int32_t idtab, std::int32_t index, std::int32_t iarec) {
  constexpr std::string_view kR = "DSIRCD";
  if (Wd(index + 3) != idtab) DsFatal(DsMsg::RecordTable, kR, {idtab, iarec, Wd(index + 3)});
  const std::int32_t prev = Wd(index + 1);
  const std::int32_t next = Wd(index + 2);
  Rca(idtab, kNorec) -= 1;
  Rca(idtab, kSzrec) -= Wd(index + 4);
  Rca(idtab, kNdrec) += 1;
  if (Rca(idtab, kNorec) == 0) {
    Rca(idtab, kIafst) = Rca(idtab, kIalst) = -1;
  } else if (iarec == Rca(idtab, kIafst)) {
    Rca(idtab, kIafst) = next;
  } else if (iarec == Rca(idtab, kIalst)) {
    Rca(idtab, kIalst) = prev;
  }
  PgFix(index);
  if (prev != -1) {
    const std::int32_t hp = MapArea(kR, prev, 0);
    Wd(hp + 2) = next;
    PgTouch(hp, true);
  }
  if (next != -1) {
    const std::int32_t hn = MapArea(kR, next, 0);
    Wd(hn + 1) = prev;
    PgTouch(hn, true);
  }
  PgRelease(index, true);
}

void DSIADI(std::int32_t idtab, std::int32_t index) { InitMarks(PoolWords{}, idtab, index); }

void DSRECN(std::int32_t idtab, std::int32_t& iarec, std::int32_t& istat) {
  constexpr std::string_view kR = "DSRECN";
  iarec = -1;
  istat = 0;
  std::int32_t st = 0;
  NeedCurrent(kR);
  if (S().ichck >= 5 || idtab < 1 || idtab > CurMxtab()) DSICTB(1, idtab, st);
  const std::int32_t iltab = Tab(idtab, kIltab);
  // A variable-length table laid out as a fixed one would lose its
  // descriptors: refused at every check level.
  if (iltab < 1) DsFatal(DsMsg::VariableTable, kR, {idtab});
  std::int32_t l = (iltab + 3) / 4 + 1;
  std::int32_t h = 0, addr = -1;
  DSIDAL(idtab, l, h, addr, istat);
  if (istat != 0) return;
  DSIRCI(idtab, l, h, addr);
  if (Tab(idtab, kInist) == JINIT) {
    Clear(h, l);
    DSIADI(idtab, h);
    PgTouch(h, true);
  }
  EnterKeys(idtab, h, addr, istat);
  iarec = addr;
}

namespace {

// The words a record of table IDTAB asks for with ASZFLD values of each of
// the fields AIDFLD (its NV variable parts), after DSRECV's checks for
// routine KR.
std::int32_t VariableWords(std::string_view kR, std::int32_t idtab, std::int32_t nvfld,
                           std::span<const std::int32_t> aszfld, std::span<const std::int32_t> aidfld,
                           std::size_t& nv) {
  std::int32_t st = 0;
  NeedCurrent(kR);
  const std::int32_t mxfld = CurMxfld();
  if (S().ichck >= 5 || idtab < 1 || idtab > CurMxtab()) DSICTB(1, idtab, st);
  const std::int32_t iltab = Tab(idtab, kIltab);
  // Never read past the caller's arrays.
  nv = std::min({static_cast<std::size_t>(std::max(nvfld, 0)), aszfld.size(), aidfld.size()});
  if (S().ichck >= 5) {
    if (iltab > 0) DsFatal(DsMsg::FixedTable, kR, {idtab});
    for (std::size_t i = 0; i < nv; ++i) {
      const std::int32_t f = aidfld[i];
      DSICFL(1, f, st);
      if (!IsVariableKind(Fld(f, kKdfld))) DsFatal(DsMsg::NotVariableField, kR, {f});
      if (Fld(f, kIdtbf) != idtab) DsFatal(DsMsg::FieldNotInTable, kR, {f, idtab});
      if (aszfld[i] < 0)
        DsFatal(DsMsg::BadAszfld, kR, {static_cast<std::int32_t>(i + 1), aszfld[i], f});
    }
    if (nvfld != Tab(idtab, kIvfld)) DsFatal(DsMsg::BadNvfld, kR, {nvfld, Tab(idtab, kIvfld)});
    for (std::size_t i = 0; i < nv; ++i)
      for (std::size_t j = i + 1; j < nv; ++j)
        if (aidfld[i] == aidfld[j])
          DsFatal(DsMsg::FieldRepeated, kR,
                  {aidfld[i], static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1)});
  }
  for (std::size_t i = 0; i < nv; ++i)
    if (aidfld[i] < 1 || aidfld[i] > mxfld) DSICFL(1, aidfld[i], st);

  // Size: fixed part, tail, the parts and the words skipped to align them.
  const std::int64_t fixed = std::abs(std::int64_t{iltab});
  std::int64_t words = (fixed + 3) / 4 + 1;
  std::int64_t p = fixed;
  for (std::size_t i = 0; i < nv; ++i) {
    const std::int32_t f = aidfld[i];
    const std::int32_t kind = Fld(f, kKdfld);
    if (kind == JDARV && p % 8 != 0) {
      p += 4;
      ++words;
    } else if (p % 4 != 0) {
      p += 4 - p % 4;
    }
    std::int64_t w = 0, b = 0;
    PartSize(kind, std::max(aszfld[i], 0), Fld(f, kLsfld), w, b);
    words += w;
    p += b;
  }
  if (words > JMXINT) DsFatal(DsMsg::Internal, kR, {});
  return static_cast<std::int32_t>(words);
}

// The descriptors of the NV variable parts of the record at H of table
// IDTAB, laid out as VariableWords counts them.
template <class W>
void VariableDescriptors(const W& m, std::int64_t h, std::int32_t idtab, std::size_t nv,
                         std::span<const std::int32_t> aszfld, std::span<const std::int32_t> aidfld) {
  std::int64_t p = std::abs(std::int64_t{Tab(idtab, kIltab)});
  for (std::size_t i = 0; i < nv; ++i) {
    const std::int32_t f = aidfld[i];
    const std::int32_t kind = Fld(f, kKdfld);
    const std::int32_t elem = kind == JDARV ? 8 : 4;
    if (p % elem != 0) p += elem - p % elem;
    const std::int32_t iofld = Fld(f, kIofld);
    const std::int32_t n = std::max(aszfld[i], 0);
    WriteDescriptor(m, h, kind, iofld, n, static_cast<std::int32_t>(p / elem - iofld));
    std::int64_t w = 0, b = 0;
    PartSize(kind, n, Fld(f, kLsfld), w, b);
    p += b;
  }
}

// DSRECV's work for routine KR; the new record's word index in H, and in
// ASKED the words it asked for (the space given may hold a few more).  The
// record is entered in its key indexes unless ENTER is false, when the
// caller enters it.
void NewVariableRecord(std::string_view kR, std::int32_t idtab, std::int32_t nvfld,
                       std::span<const std::int32_t> aszfld, std::span<const std::int32_t> aidfld,
                       std::int32_t& iarec, std::int32_t& h, std::int32_t& istat, std::int32_t& asked,
                       bool enter = true) {
  iarec = -1;
  istat = 0;
  std::size_t nv = 0;
  std::int32_t l = VariableWords(kR, idtab, nvfld, aszfld, aidfld, nv);
  asked = l;
  std::int32_t addr = -1;
  DSIDAL(idtab, l, h, addr, istat);
  if (istat != 0) return;
  DSIRCI(idtab, l, h, addr);
  const bool init = Tab(idtab, kInist) == JINIT;
  if (init) Clear(h, l);
  VariableDescriptors(PoolWords{}, h, idtab, nv, aszfld, aidfld);
  if (init) DSIADI(idtab, h);
  PgTouch(h, true);
  if (enter) EnterKeys(idtab, h, addr, istat);
  iarec = addr;
}

// Words a stored value of field F of kind KIND takes at most, and where
// they start, in the record at H: from the descriptor of a variable-length
// field, whose count becomes N.
template <class W>
void StoredPlace(const W& m, std::string_view kR, std::int64_t h, std::int32_t f, std::int32_t kind,
                 std::int32_t n, std::int64_t& at, std::int64_t& room) {
  const std::int32_t iofld = Fld(f, kIofld);
  const std::int32_t lafld = std::max(Fld(f, kLafld), 0);
  const std::int32_t lsfld = Fld(f, kLsfld);
  at = IsDoubleKind(kind) ? h + 2 * std::int64_t{iofld} : h + std::int64_t{iofld};
  switch (kind) {
    case JIVAR: case JAVAR: case JRVAR: room = 1; return;
    case JDVAR: room = 2; return;
    case JIARF: case JAARF: case JRARF: room = lafld; return;
    case JDARF: room = 2 * std::int64_t{lafld}; return;
    case JCVAF: room = std::max(TextWords(lsfld), 1); return;
    case JCAFF: room = std::int64_t{lafld} * TextWords(lsfld); return;
    default: break;
  }
  if (!IsVariableKind(kind)) DsFatal(DsMsg::WrongKind, kR, {0, f});
  // The descriptor as DSRECV wrote it: the capacity and the distance.
  std::int64_t cap = 0, dist = 0;
  if (kind == JRARV) {
    const std::int32_t* d = m.At(at, 3);
    cap = StoredInt(std::bit_cast<float>(d[0]));
    dist = StoredInt(std::bit_cast<float>(d[2]));
  } else if (kind == JDARV) {
    double v[3];
    std::memcpy(v, m.At(at, 6), sizeof v);
    cap = StoredInt(v[0]);
    dist = StoredInt(v[2]);
  } else {
    const std::int32_t* d = m.At(at, 3);
    cap = d[0];
    dist = d[2];
  }
  if (n < 0 || n > cap) DsFatal(DsMsg::BadArrayLength, kR, {n, 0, static_cast<std::int32_t>(cap), Fld(f, kIdtbf), f});
  if (kind == JRARV) {
    *m.At(at + 1) = std::bit_cast<std::int32_t>(static_cast<float>(n));
  } else if (kind == JDARV) {
    const double v = n;
    std::memcpy(m.At(at + 2, 2), &v, sizeof v);
  } else {
    *m.At(at + 1) = n;
  }
  std::int64_t words = 0, bytes = 0;
  PartSize(kind, cap, lsfld, words, bytes);
  room = kind == JDARV ? 2 * cap : bytes / 4;
  at += (kind == JDARV ? 2 : 1) * dist;
}

}  // namespace

void DSRECV(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> aszfld,
            std::span<const std::int32_t> aidfld, std::int32_t& iarec, std::int32_t& istat) {
  std::int32_t h = 0;
  std::int32_t asked = 0;
  NewVariableRecord("DSRECV", idtab, nvfld, aszfld, aidfld, iarec, h, istat, asked);
}

namespace {

constexpr std::size_t kRecordShapes = 4;

// The key of a record's shape into KEY: the words its words besides its
// values' follow from.  Made for every record, in plain stores: most
// records are of the shape of the one before, found by one comparison.
[[gnu::always_inline]] inline void ShapeKey(std::int32_t idtab, std::int32_t nvfld,
                                            std::span<const std::int32_t> aszfld,
                                            std::span<const std::int32_t> aidfld,
                                            std::span<const DsStoredValue> values, std::vector<std::int32_t>& key) {
  const DsState& s = S();
  const std::size_t nv = std::min({static_cast<std::size_t>(std::max(nvfld, 0)), aszfld.size(), aidfld.size()});
  key.resize(5 + 2 * nv + 3 * values.size());
  std::int32_t* w = key.data();
  *w++ = s.ccdir;
  *w++ = static_cast<std::int32_t>(s.schemaGen);
  *w++ = idtab;
  *w++ = nvfld;
  *w++ = static_cast<std::int32_t>(nv);
  w = std::copy_n(aszfld.begin(), nv, w);
  w = std::copy_n(aidfld.begin(), nv, w);
  for (const DsStoredValue& v : values) {
    w[0] = v.idfld;
    w[1] = v.count;
    w[2] = static_cast<std::int32_t>(v.words.size());
    w += 3;
  }
}

// Whether records of table IDTAB may be made from a shape: initialised
// records (their data words are set whatever the space held before) and
// no check level that looks at every call.  A record of a table with keys
// is entered in its indexes as DSRECV enters it, with the starting values;
// its keys are put afterwards, as they are after DSRECV.
bool Shapeable(std::int32_t idtab) {
  const DsState& s = S();
  return s.ichck < 5 && s.ccdir >= 1 && idtab >= 1 && idtab <= CurMxtab() && Tab(idtab, kIltab) < 1 &&
         Tab(idtab, kInist) == JINIT;
}

// The keys KEYS of record IAREC of table IDTAB, just made at word H (fixed
// in the pool), put as the typed puts put them: a sorted index first moves
// the record's entry, an unsorted one is left as it is.
void StoreKeys(std::string_view kR, std::int32_t idtab, std::int32_t iarec, std::int32_t h,
               std::span<const DsStoredValue> keys) {
  const std::int32_t mxfld = CurMxfld();
  for (const DsStoredValue& v : keys) {
    const std::int32_t f = v.idfld;
    if (f == JNONE) continue;
    if (f < 1 || f > mxfld || Fld(f, kIdtbf) != idtab) DsFatal(DsMsg::FieldNotInTable, kR, {f, idtab});
    if (!IsKeyKind(Fld(f, kKdfld))) DsFatal(DsMsg::WrongKind, kR, {0, f});
    const std::int32_t nw = KeyWords(f);
    if (std::ssize(v.words) != nw) DsFatal(DsMsg::Addressing, kR, {iarec, f});
    const std::int64_t at = std::int64_t{h} + Fld(f, kIofld);
    const auto word = [at] { return S().cb.begin() + (at - 1); };
    const std::int32_t t = Fld(f, kIktab);
    const bool sorted = t >= 1 && t <= CurMxtab() && Rca(t, kIskey) > 0;
    if (sorted) {
      if (std::equal(v.words.begin(), v.words.end(), word())) continue;
      std::int32_t st = 0;
      DSIKYX(idtab, iarec, static_cast<std::int32_t>(at), f, nw, v.words, false, st);
    }
    std::copy(v.words.begin(), v.words.end(), word());
    DsKeyProbesDrop(f, !sorted);
    if (!sorted) DsKnownKeyPut(f, idtab, iarec, v.words);
    // One access of the record, as a typed put counts one.
    if (S().ichck >= 4) Rca(idtab, kNarec) += 1;
  }
}

// Whether KEY is the key ShapeKey makes of these arguments, compared word
// by word without making it.
[[gnu::always_inline]] inline bool ShapeKeyIs(const std::vector<std::int32_t>& key, std::int32_t idtab,
                                              std::int32_t nvfld, std::span<const std::int32_t> aszfld,
                                              std::span<const std::int32_t> aidfld,
                                              std::span<const DsStoredValue> values) {
  const DsState& s = S();
  const std::size_t nv = std::min({static_cast<std::size_t>(std::max(nvfld, 0)), aszfld.size(), aidfld.size()});
  if (key.size() != 5 + 2 * nv + 3 * values.size()) return false;
  const std::int32_t* w = key.data();
  if (w[0] != s.ccdir || w[1] != static_cast<std::int32_t>(s.schemaGen) || w[2] != idtab || w[3] != nvfld ||
      w[4] != static_cast<std::int32_t>(nv))
    return false;
  w += 5;
  if (!std::equal(aszfld.begin(), aszfld.begin() + static_cast<std::ptrdiff_t>(nv), w)) return false;
  w += nv;
  if (!std::equal(aidfld.begin(), aidfld.begin() + static_cast<std::ptrdiff_t>(nv), w)) return false;
  w += nv;
  for (const DsStoredValue& v : values) {
    if (w[0] != v.idfld || w[1] != v.count || w[2] != static_cast<std::int32_t>(v.words.size())) return false;
    w += 3;
  }
  return true;
}

// Whether a shape made before has the key of these arguments: it is moved
// to the front.  The shape of the record before is looked at first, in
// place; otherwise KEY receives the key, for the shape kept of a record
// made without one.
[[gnu::always_inline]] inline bool ShapeFound(std::int32_t idtab, std::int32_t nvfld,
                                              std::span<const std::int32_t> aszfld,
                                              std::span<const std::int32_t> aidfld,
                                              std::span<const DsStoredValue> values, std::vector<std::int32_t>& key) {
  std::vector<DsState::RecordShape>& shapes = S().recordShapes;
  if (!shapes.empty() && ShapeKeyIs(shapes.front().key, idtab, nvfld, aszfld, aidfld, values)) return true;
  ShapeKey(idtab, nvfld, aszfld, aidfld, values, key);
  const auto it = std::find_if(shapes.begin(), shapes.end(), [&](const DsState::RecordShape& r) { return r.key == key; });
  if (it == shapes.end()) return false;
  if (it != shapes.begin()) std::rotate(shapes.begin(), it, it + 1);
  return true;
}

// The words of a record of SHAPE of L words at H between its values, and
// zeros in the words past those the shape asked for.
template <class W>
void ShapedBody(const W& m, const DsState::RecordShape& shape, std::int64_t h, std::int32_t l) {
  std::int32_t* const data = m.At(h, l);
  for (const auto& [from, n] : shape.gaps)
    std::copy_n(shape.body.begin() + from, n, data + 5 + from);
  std::fill(data + shape.l - 1, data + l - 1, 0);
}

// N words from FROM to TO; the shortest (most of a record's values) without
// a call.
[[gnu::always_inline]] inline void CopyWords(std::int32_t* to, const std::int32_t* from, std::int32_t n) {
  if (n == 1) {
    *to = *from;
  } else if (n == 2) {
    std::memcpy(to, from, 2 * sizeof(std::int32_t));
  } else {
    std::memcpy(to, from, sizeof(std::int32_t) * static_cast<std::size_t>(n));
  }
}

// The values of a record of SHAPE at H, in its places: words of the shape's
// record (KeepShape keeps no shape whose places lie past them), taken at
// once.
template <class W>
void ShapedValues(const W& m, const DsState::RecordShape& shape, std::int64_t h,
                  std::span<const DsStoredValue> values) {
  std::int32_t* const data = m.At(h, shape.l);
  std::size_t k = 0;
  for (const DsStoredValue& v : values) {
    if (v.idfld == JNONE || v.words.empty()) continue;
    const auto [at, n] = shape.places[k++];
    CopyWords(data + at, v.words.data(), n);
  }
}

// VALUES written into the record at H of LEN words (address IAREC) of table
// IDTAB, as the typed puts write them; the word from the record's first and
// the words of each, in PLACES where given.
template <class W>
void PutValues(const W& m, std::string_view kR, std::int32_t idtab, std::int64_t h, std::int64_t len,
               std::int32_t iarec, std::span<const DsStoredValue> values,
               std::vector<std::pair<std::int32_t, std::int32_t>>* places) {
  const std::int32_t mxfld = CurMxfld();
  const std::int64_t lo = h + 5, hi = h + len - 2;
  for (const DsStoredValue& v : values) {
    const std::int32_t f = v.idfld;
    if (f == JNONE) continue;
    if (f < 1 || f > mxfld || Fld(f, kIdtbf) != idtab) DsFatal(DsMsg::FieldNotInTable, kR, {f, idtab});
    const std::int32_t kind = Fld(f, kKdfld);
    // A key is written through its index (the typed puts).
    if (IsKeyKind(kind)) DsFatal(DsMsg::WrongKind, kR, {0, f});
    std::int64_t at = 0, room = 0;
    StoredPlace(m, kR, h, f, kind, v.count, at, room);
    const auto n = static_cast<std::int64_t>(v.words.size());
    if (n > room || (n > 0 && (at < lo || at + n - 1 > hi))) DsFatal(DsMsg::Addressing, kR, {iarec, f});
    if (n > 0) std::memcpy(m.At(at, n), v.words.data(), sizeof(std::int32_t) * static_cast<std::size_t>(n));
    if (places != nullptr && n > 0)
      places->emplace_back(static_cast<std::int32_t>(at - h), static_cast<std::int32_t>(n));
  }
}

// A number no shape of this process had, whatever state the library was
// reset to since.
std::uint64_t NextShapeSerial() {
  static std::uint64_t made = 0;
  return ++made;
}

// The shape of a record just made under KEY, for the next of the same:
// DATA its words from the first, ASKED the words it asked for and LEN
// those it was given, PLACES where its values went.  Its data words within
// those asked for as they now stand, where the words past them, which the
// space given may add, hold zeros and no value.
void KeepShape(const std::vector<std::int32_t>& key, std::int32_t asked, std::int64_t len, const std::int32_t* data,
               std::vector<std::pair<std::int32_t, std::int32_t>>& places) {
  if (asked < 6 || asked > len || !std::all_of(data + asked - 1, data + len - 1, [](std::int32_t w) { return w == 0; }) ||
      !std::all_of(places.begin(), places.end(), [&](const auto& p) { return p.first + p.second <= asked - 1; }))
    return;
  DsState::RecordShape shape{key, asked, std::vector<std::int32_t>(data + 5, data + asked - 1), std::move(places), {},
                             NextShapeSerial()};
  // The body's words that no value covers, in runs.
  std::vector<bool> covered(shape.body.size(), false);
  for (const auto& [at, n] : shape.places)
    for (std::int32_t i = at - 5; i < at - 5 + n; ++i) covered[static_cast<std::size_t>(i)] = true;
  for (std::size_t i = 0; i < covered.size();) {
    if (covered[i]) {
      ++i;
      continue;
    }
    const std::size_t from = i;
    while (i < covered.size() && !covered[i]) ++i;
    shape.gaps.emplace_back(static_cast<std::int32_t>(from), static_cast<std::int32_t>(i - from));
  }
  auto& shapes = S().recordShapes;
  if (shapes.size() >= kRecordShapes) shapes.pop_back();
  shapes.insert(shapes.begin(), std::move(shape));
}

// The record of ASKED words whose data words FILL(H, L) writes (words 6 ..
// L-1 of the area of L words at H: its own up to ASKED, zeros past them)
// made as StoreFilled makes it, where it goes on the page of the table's
// last record, in fresh space, the page as DSIADR found it last, and its
// one key (if any) is held back: what the calls leave in the pool, the
// page's bookkeeping, the counts and the held-back and known keys are the
// same, without the mappings of the page found again, its fixes and the
// starting key the key goes over.  False with nothing changed where it
// would not go so.
template <class Fill>
bool StoreOnSeenPage(std::int32_t idtab, std::int32_t asked, const Fill& fill, std::span<const DsStoredValue> keys,
                     std::int32_t& iarec) {
  DsState& s = S();
  if (s.ichck >= 4) return false;
  const DsStoredValue* key = nullptr;
  for (const DsStoredValue& v : keys) {
    if (v.idfld == JNONE) continue;
    if (key != nullptr) return false;
    key = &v;
  }
  const std::int32_t nokey = Tab(idtab, kNokey);
  if (nokey != (key != nullptr ? 1 : 0)) return false;
  DsFreshArea a;
  if (!DsFreshOnPage(asked, a)) return false;
  const std::int32_t last = Rca(idtab, kIalst);
  if (last < 1 || DsAddrWord(last) / JLNPAG != a.page) return false;
  const std::int32_t f = key != nullptr ? key->idfld : 0;
  const auto nw = key != nullptr ? static_cast<std::int32_t>(key->words.size()) : 0;
  if (key != nullptr) {
    if (f < 1 || f > CurMxfld() || Fld(f, kIdtbf) != idtab || !IsKeyKind(Fld(f, kKdfld))) return false;
    if (!DsKeyHeldWith(idtab, Rca(idtab, kNorec) + 1, a.iarec, f, nw)) return false;
  }
  // DSIDAL.
  DsFreshTake(a);
  const std::int32_t h = a.index, l = a.l, addr = a.iarec;
  // DSIRCI, the last record on this page.
  ChainFrame(idtab, l, h, addr, last);
  Wd(a.start + DsAddrWord(last) % JLNPAG + 2) = addr;
  ChainCounts(idtab, l, addr);
  fill(h, l);
  if (key != nullptr) {
    const std::int64_t at = std::int64_t{h} + Fld(f, kIofld);
    NeedBlock(at, at + nw - 1);
    std::copy(key->words.begin(), key->words.end(), s.cb.begin() + (at - 1));
    DsKeyProbesDrop(f, true);
    DsKnownKeyPut(f, idtab, addr, key->words);
  }
  // The mappings of the last record, and of this one after its key entry;
  // the touches of both (DSIRCI), of the body, of the key entry and of the
  // values, all of this one page.
  DsSeenPageCount(key != nullptr ? 2 : 1);
  PgTouches(h, true, key != nullptr ? 5 : 4);
  iarec = addr;
  ++s.storedOnSeenPage;
  return true;
}

// The record of ASKED words whose data words FILL writes (as for
// StoreOnSeenPage), made with the calls of the pages of a record made
// field by field, entered in its key indexes once its values are in, and
// its keys KEYS put.
template <class Fill>
void StoreFilled(std::string_view kR, std::int32_t idtab, std::int32_t asked, const Fill& fill,
                 std::span<const DsStoredValue> keys, std::int32_t& iarec, std::int32_t& istat) {
  DsState& s = S();
  iarec = -1;
  istat = 0;
  NeedCurrent(kR);
  if (s.storeOnSeenPage && StoreOnSeenPage(idtab, asked, fill, keys, iarec)) return;
  std::int32_t l = asked, h = 0, addr = -1;
  DSIDAL(idtab, l, h, addr, istat);
  if (istat != 0) return;
  DSIRCI(idtab, l, h, addr);
  // The space given may hold more words than were asked for: zeros.
  fill(h, l);
  PgTouch(h, true);
  if (Tab(idtab, kNokey) > 0) {
    // The keys' starting values over those the record was made with; the
    // indexes may take pages, so the record is mapped again.
    EnterKeys(idtab, h, addr, istat);
    if (istat != 0 || addr <= 0) return;
    h = MapArea(kR, addr, FixedWords(idtab));
  }
  iarec = addr;
  if (s.ichck >= 4) Rca(idtab, kNarec) += 1;
  PgFix(h);
  StoreKeys(kR, idtab, iarec, h, keys);
  PgUnfix(h);
  PgTouchArea(h, l, true);
}

}  // namespace

void DsRecordStored(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> aszfld,
                    std::span<const std::int32_t> aidfld, std::span<const DsStoredValue> values,
                    std::int32_t& iarec, std::int32_t& istat, std::span<const DsStoredValue> keys) {
  constexpr std::string_view kR = "DSRECV";
  const bool shapeable = Shapeable(idtab);
  std::vector<std::int32_t>& key = S().shapeKey;
  if (shapeable) {
    // The shape of the record before first, then any kept.
    if (ShapeFound(idtab, nvfld, aszfld, aidfld, values, key)) {
      const DsState::RecordShape& shape = S().recordShapes.front();
      const auto fill = [&](std::int64_t h, std::int32_t l) {
        ShapedBody(PoolWords{}, shape, h, l);
        ShapedValues(PoolWords{}, shape, h, values);
      };
      return StoreFilled(kR, idtab, shape.l, fill, keys, iarec, istat);
    }
  }
  std::int32_t h = 0, asked = 0;
  NewVariableRecord(kR, idtab, nvfld, aszfld, aidfld, iarec, h, istat, asked, false);
  if (istat != 0 || iarec <= 0) return;
  const std::int64_t len = Wd(std::int64_t{h} + 4);
  std::vector<std::pair<std::int32_t, std::int32_t>> places;
  PgFix(h);
  PutValues(PoolWords{}, kR, idtab, h, len, iarec, values, shapeable ? &places : nullptr);
  if (shapeable) KeepShape(key, asked, len, S().cb.data() + (h - 1), places);
  if (Tab(idtab, kNokey) > 0) {
    // Entered in the key indexes once its values are in, as a record made
    // from a shape is; the indexes may take pages, so the record is mapped
    // again.
    PgUnfix(h);
    EnterKeys(idtab, h, iarec, istat);
    if (istat != 0 || iarec <= 0) return;
    h = MapArea(kR, iarec, FixedWords(idtab));
    PgFix(h);
  }
  // One access of the record, as a typed put counts one.
  if (S().ichck >= 4) Rca(idtab, kNarec) += 1;
  StoreKeys(kR, idtab, iarec, h, keys);
  PgUnfix(h);
  PgTouchArea(h, len, true);
}

bool DsRecordImageMade(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> aszfld,
                       std::span<const std::int32_t> aidfld, std::span<const DsStoredValue> values,
                       DsRecordImage& image) {
  constexpr std::string_view kR = "DSRECV";
  if (!Shapeable(idtab)) return false;
  DsState& s = S();
  image.slot = s.ccdir;
  image.gen = s.schemaGen;
  image.idtab = idtab;
  std::vector<std::int32_t>& key = s.shapeKey;
  if (ShapeFound(idtab, nvfld, aszfld, aidfld, values, key)) {
    const DsState::RecordShape& shape = s.recordShapes.front();
    // An image made last of this shape holds its words between the values
    // already.
    const bool made = image.shape == shape.serial && image.words.size() == static_cast<std::size_t>(shape.l);
    image.words.resize(static_cast<std::size_t>(shape.l));
    const ImageWords m{image.words, 0};
    if (!made) {
      ShapedBody(m, shape, 0, shape.l);
      image.places = shape.places;
    }
    image.shape = shape.serial;
    ShapedValues(m, shape, 0, values);
    return true;
  }
  image.shape = 0;
  std::size_t nv = 0;
  const std::int32_t l = VariableWords(kR, idtab, nvfld, aszfld, aidfld, nv);
  // A record of no more words than its frame is stored at once.
  if (l < 6) return false;
  image.words.assign(static_cast<std::size_t>(l), 0);
  const ImageWords m{image.words, 0};
  VariableDescriptors(m, 0, idtab, nv, aszfld, aidfld);
  InitMarks(m, idtab, 0);
  std::vector<std::pair<std::int32_t, std::int32_t>> places;
  PutValues(m, kR, idtab, 0, l, 0, values, &places);
  image.places = places;
  KeepShape(key, l, l, image.words.data(), places);
  return true;
}

void DsRecordImageStored(const DsImageView& image, std::int32_t& iarec, std::int32_t& istat,
                         std::span<const DsStoredValue> keys) {
  constexpr std::string_view kR = "DSRECV";
  const DsState& s = S();
  NeedCurrent(kR);
  // An image is of the schema it was made under.
  if (!Shapeable(image.idtab) || image.slot != s.ccdir || image.gen != s.schemaGen || image.l < 6 ||
      image.body.size() != 4 * static_cast<std::size_t>(image.l - 6))
    DsFatal(DsMsg::Internal, kR, {});
  const auto fill = [&image](std::int64_t h, std::int32_t l) {
    std::int32_t* const data = PoolWords{}.At(h, l);
    std::memcpy(data + 5, image.body.data(), image.body.size());
    std::fill(data + image.l - 1, data + l - 1, 0);
  };
  StoreFilled(kR, image.idtab, image.l, fill, keys, iarec, istat);
}

void DSRECD(std::int32_t idtab, std::int32_t iarec) {
  constexpr std::string_view kR = "DSRECD";
  std::int32_t st = 0;
  NeedCurrent(kR);
  const int level = S().ichck;
  if (level >= 5 || idtab < 1 || idtab > CurMxtab()) DSICTB(1, idtab, st);
  if (level >= 2) DSICAD(idtab, iarec, st);
  const std::int32_t h = MapArea(kR, iarec, 0);
  PgFix(h);
  if (Wd(h + 3) != idtab) DsFatal(DsMsg::RecordTable, kR, {idtab, iarec, Wd(h + 3)});
  const std::int32_t nokey = Tab(idtab, kNokey);
  if (nokey > 0) DSIKYD(true, nokey, idtab, Rca(idtab, kNorec), iarec);
  DSIRCD(idtab, h, iarec);
  DSIDLB(h, iarec);
  PgRelease(h, true);
}

std::int32_t DSRECX(std::int32_t iarec, std::int32_t idtab) {
  if (iarec == -1) return 0;
  const DsState& s = S();
  // The head word is tested at every check level, so that a deleted or
  // reused address is never reported as a record.
  if (s.ccdir < 1 || iarec < 1) return 0;
  const std::int64_t w = DsAddrWord(iarec);
  if (w >= DsUsedWords(Dct(kSzdir)) || w % 2 != 0 || w % JLNPAG > JLNPAG - 6) return 0;
  std::int32_t ierr = 0;
  const std::int32_t h = DSIADR(-iarec, 0, ierr);
  if (h == JUNSET) return 0;
  if (idtab > 0 && Wd(h + 3) != idtab) return 0;
  return Wd(h) == iarec ? -1 : 0;
}

}  // namespace ds
