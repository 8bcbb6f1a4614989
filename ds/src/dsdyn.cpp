// Dynamic-array fields.
//
// A dynamic field is a JIARF[6] field whose header holds: 1 the dynamic
// kind (JIARD, JRARD, JDARD, JCARD), 2 the first chunk or -1, 3 the "VAR"
// table, 4 the chunk's data field for the kind, 5 the number of values (of
// texts for JCARD), 6 the last chunk or -1.  Invariants: word 2 is -1
// exactly when word 6 is -1 and word 5 is 0; "VAR.POINT" leads from word 2
// through every chunk once to word 6, whose link is -1; word 5 is the sum
// of the chunks' counts.  A chunk of integers or reals holds up to 5000
// values (a chunk that full is a two-page area); a chunk of texts holds one.
//
// The layer knows a table's dynamic fields only through the dictionary:
// its field records carry the dynamic kind, and the records of one table's
// fields follow each other in the chain of "ID".
#include "ds/src/dsdyn.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "startup/msg/notika.h"
#include "startup/util/startup.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

using Header = std::array<std::int32_t, 6>;

void Say(std::string_view text, int severity = 2) {
  notika::MSGPUT(text);
  notika::MSGUSE(severity);
}

bool IsDynKind(std::int32_t k) { return k == JIARD || k == JRARD || k == JDARD || k == JCARD; }

std::int32_t CurrentSlot() { return S().ccdir; }

// The numbers this layer resolves by name, again whenever the directory or
// its schema changed.
const DsState::DynIds& Ids() {
  DsState& s = S();
  DsState::DynIds& c = s.dynIds;
  if (c.gen == s.schemaGen && c.slot == CurrentSlot()) return c;
  c = DsState::DynIds{};
  std::int32_t t = -1, kind = 0, ierr = 0;
  DSFLID("ID.TBL", c.idTab, c.idTbl, kind, ierr);
  DSFLID("VAR.POINT", c.varTab, c.varPoint, kind, ierr);
  DSFLID("VAR.INT", t, c.varInt, kind, ierr);
  DSFLID("VAR.REA", t, c.varRea, kind, ierr);
  DSFLID("VAR.DBL", t, c.varDbl, kind, ierr);
  DSFLID("VAR.CHR", t, c.varChr, kind, ierr);
  c.gen = s.schemaGen;
  c.slot = CurrentSlot();
  return c;
}

// The dictionary table, -1 when "ID.TBL" is unknown.
std::int32_t DictTable() { return Ids().idTbl < 1 ? -1 : Ids().idTab; }

std::array<std::int32_t, 3> DictEntry(std::int32_t dict, std::int32_t rec) {
  std::array<std::int32_t, 3> v{-1, -1, -1};
  std::int32_t n = 0;
  DSIA01(JGET, dict, rec, Ids().idTbl, v, 3, n);
  return v;
}

Header ReadHeader(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld) {
  Header h{};
  std::int32_t n = 0;
  DSIA01(JGET, idtab, iarec, idfld, h, 6, n);
  return h;
}

void WriteHeader(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, Header& h) {
  std::int32_t n = 6;
  DSIA01(JPUT, idtab, iarec, idfld, h, 6, n);
}

std::int32_t NextChunk(std::int32_t chunk) {
  std::int32_t next = -1;
  DSIV01(JGET, Ids().varTab, chunk, Ids().varPoint, next);
  return next;
}

void SetNext(std::int32_t chunk, std::int32_t next) {
  DSIV01(JPUT, Ids().varTab, chunk, Ids().varPoint, next);
}

// The chain of a field can be no longer than the "VAR" table has records;
// a longer walk means a damaged chain.
std::int64_t ChainLimit() {
  std::int32_t n = 0;
  DSNREC(Ids().varTab, n);
  return std::int64_t{n} + 1;
}

// Visit the dynamic fields of table IDTAB: FN(idfld, kind).
template <class Fn>
void EachDynamicField(std::int32_t idtab, Fn fn) {
  const std::int32_t dict = DictTable();
  if (dict < 1) return;
  std::int32_t rec = -1;
  DEIDFT(idtab, rec);
  for (std::int64_t guard = std::int64_t{CurMxfld()} + 1; rec != -1 && guard > 0; --guard) {
    const std::array<std::int32_t, 3> v = DictEntry(dict, rec);
    if (v[0] != idtab || v[1] < 0) return;
    if (IsDynKind(v[2])) fn(v[1], v[2]);
    DSADAD(dict, JALLNX, rec);
  }
}

// Integers and reals move through the same steps; only the typed access,
// the kind, the chunk's data field and the first message differ.
template <class T>
struct Values;

template <>
struct Values<std::int32_t> {
  static constexpr std::int32_t kKind = JIARD;
  static constexpr std::string_view kWrongKind = "ERROR: DEDYIA can only access integer fields";
  static std::int32_t Field() { return Ids().varInt; }
  static std::array<std::int32_t, 4> Sizes(std::int32_t n) { return {n, 0, 0, 0}; }
  static void Access(std::int32_t iop, std::int32_t chunk, std::span<std::int32_t> v, std::int32_t& n) {
    DSIA01(iop, Ids().varTab, chunk, Field(), v, static_cast<std::int32_t>(v.size()), n);
  }
};

template <>
struct Values<float> {
  static constexpr std::int32_t kKind = JRARD;
  static constexpr std::string_view kWrongKind = "ERROR: DEDYAR can only access REAL fields";
  static std::int32_t Field() { return Ids().varRea; }
  static std::array<std::int32_t, 4> Sizes(std::int32_t n) { return {0, n, 0, 0}; }
  static void Access(std::int32_t iop, std::int32_t chunk, std::span<float> v, std::int32_t& n) {
    DSRA01(iop, Ids().varTab, chunk, Field(), v, static_cast<std::int32_t>(v.size()), n);
  }
};

// Number of values of a chunk's data field.
std::int32_t ChunkCount(std::int32_t chunk, std::int32_t field) {
  std::int32_t c1 = 0, c2 = 0, t1 = 0, t2 = 0;
  DSFLDL(Ids().varTab, chunk, field, c1, c2, t1, t2);
  // A chunk never holds more than its capacity or a chunk's worth: a
  // larger count is damage and is not trusted as a size.
  return std::clamp(std::min(c2, c1), 0, kChunkValues);
}

// Create a chunk of the four variable fields with the given sizes; -1 when
// it cannot be made.
std::int32_t NewChunk(std::array<std::int32_t, 4> sizes) {
  const DsState::DynIds& c = Ids();
  if (c.varTab < 1 || c.varInt < 1 || c.varRea < 1 || c.varDbl < 1 || c.varChr < 1) return -1;
  const std::array<std::int32_t, 4> ids{c.varInt, c.varRea, c.varDbl, c.varChr};
  std::int32_t a = -1, st = 0;
  DSRECV(c.varTab, 4, sizes, ids, a, st);
  return st == 0 ? a : -1;
}

// Link a new chunk after the last one of the header.
void Link(Header& h, std::int32_t chunk) {
  if (h[kDynFirst - 1] == -1)
    h[kDynFirst - 1] = chunk;
  else
    SetNext(h[kDynLast - 1], chunk);
  h[kDynLast - 1] = chunk;
}

// The chunk that holds position ISTART (from 1) and the position of its
// last value; -1 when the chain ends first.
std::int32_t ChunkAt(const Header& h, std::int32_t field, std::int64_t istart, std::int64_t& end,
                     std::int32_t& count) {
  std::int32_t chunk = h[kDynFirst - 1];
  end = 0;
  for (std::int64_t guard = ChainLimit(); chunk > 0 && guard > 0; --guard) {
    count = ChunkCount(chunk, field);
    end += count;
    if (end >= istart) return chunk;
    chunk = NextChunk(chunk);
  }
  return -1;
}

template <class T>
void Append(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, Header& h,
            std::span<const T> values) {
  using V = Values<T>;
  const auto total = static_cast<std::int64_t>(values.size());
  for (std::int64_t k = 0; k < total;) {
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(total - k, kChunkValues));
    const std::int32_t chunk = NewChunk(V::Sizes(n));
    if (chunk == -1) {
      Say("ERROR: from DSRECV");
      return;
    }
    h[kDynCount - 1] += n;
    Link(h, chunk);
    WriteHeader(idtab, iarec, idfld, h);
    SetNext(chunk, -1);
    std::vector<T> part(values.begin() + k, values.begin() + k + n);
    std::int32_t nn = n;
    V::Access(JPUT, chunk, part, nn);
    k += n;
  }
}

template <class T>
void Overwrite(const Header& h, std::int64_t istart, std::span<const T> values) {
  using V = Values<T>;
  const auto n = static_cast<std::int64_t>(values.size());
  if (n == 0) return;
  if (istart < 1 || istart + n - 1 > h[kDynCount - 1]) {
    Say("ERROR: JPUT, Storing beyond the allocated area");
    return;
  }
  std::int64_t end = 0;
  std::int32_t count = 0;
  std::int32_t chunk = ChunkAt(h, V::Field(), istart, end, count);
  if (chunk == -1) {
    Say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
    return;
  }
  std::vector<T> buf(static_cast<std::size_t>(count));
  // The values of the chunk from offset FROM on are replaced by the next
  // ones of VALUES.
  std::int64_t m = 0;
  auto patch = [&](std::int32_t c, std::int32_t len, std::int64_t from) {
    buf.assign(static_cast<std::size_t>(len), T{});
    std::int32_t got = 0;
    V::Access(JGET, c, buf, got);
    const std::int64_t take = std::min<std::int64_t>(len - from, n - m);
    std::copy_n(values.begin() + m, take, buf.begin() + from);
    m += take;
    std::int32_t put = len;
    V::Access(JPUT, c, buf, put);
  };
  patch(chunk, count, istart - (end - count) - 1);
  for (std::int64_t guard = ChainLimit(); m < n && guard > 0; --guard) {
    chunk = NextChunk(chunk);
    if (chunk <= 0) break;
    const std::int32_t len = ChunkCount(chunk, V::Field());
    if (len > n - m) {
      patch(chunk, len, 0);
      return;
    }
    std::vector<T> part(values.begin() + m, values.begin() + m + len);
    std::int32_t put = len;
    V::Access(JPUT, chunk, part, put);
    m += len;
  }
  if (m < n) Say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
}

// Deliver values from ISTART; returns the number delivered.
template <class T>
std::int32_t Read(const Header& h, std::int64_t istart, std::int64_t want, std::span<T> out) {
  using V = Values<T>;
  const std::int64_t stored = h[kDynCount - 1];
  if (istart > stored || istart < 1) {
    Say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
    return 0;
  }
  // Never more than the caller's array holds.
  const std::int64_t target = std::min({want, stored, static_cast<std::int64_t>(out.size())});
  if (target <= 0) return 0;
  std::int64_t end = 0;
  std::int32_t count = 0;
  std::int32_t chunk = ChunkAt(h, V::Field(), istart, end, count);
  if (chunk == -1) {
    Say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
    return 0;
  }
  std::vector<T> buf(static_cast<std::size_t>(count));
  std::int32_t got = 0;
  V::Access(JGET, chunk, buf, got);
  const std::int64_t from = istart - (end - count) - 1;
  std::int64_t done = std::min<std::int64_t>(count - from, target);
  std::copy_n(buf.begin() + from, done, out.begin());
  for (std::int64_t guard = ChainLimit(); done < target && guard > 0; --guard) {
    chunk = NextChunk(chunk);
    if (chunk <= 0) break;
    const std::int32_t len = ChunkCount(chunk, V::Field());
    const std::int64_t take = std::min<std::int64_t>(len, target - done);
    if (take == len) {
      std::int32_t nn = 0;
      V::Access(JGET, chunk, out.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(len)), nn);
    } else {
      buf.assign(static_cast<std::size_t>(len), T{});
      V::Access(JGET, chunk, buf, got);
      std::copy_n(buf.begin(), take, out.begin() + done);
    }
    done += take;
  }
  if (done < target) Say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
  return static_cast<std::int32_t>(done);
}

template <class T>
void Access(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t istart, std::int32_t& n, std::span<T> arr) {
  using V = Values<T>;
  Ids();
  if (iop == kDynReplace) {
    DEDYCL(idtab, iarec, idfld);
    iop = JAPP;
  }
  Header h = ReadHeader(idtab, iarec, idfld);
  if (h[kDynKind - 1] != V::kKind) {
    Say(V::kWrongKind);
    if (iop == JGET) n = 0;
    return;
  }
  const bool empty = h[kDynFirst - 1] == -1 || h[kDynCount - 1] < 1;
  if (iop == JGET) {
    if (empty) {
      n = 0;
      return;
    }
    std::int64_t start = istart, want = n;
    if (istart == 0) {
      start = 1;
      want = h[kDynCount - 1];
    } else if (n == 0) {
      want = std::int64_t{h[kDynCount - 1]} - istart + 1;
    }
    n = want < 0 ? 0 : Read<T>(h, start, want, arr);
    return;
  }
  // Only the values the caller's array holds are stored.
  const auto have = static_cast<std::int64_t>(arr.size());
  const std::span<const T> values(arr.data(), static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, have)));
  if (iop == JAPP || (iop == JPUT && empty)) {
    if (iop == JPUT && istart != 1) {
      Say("ERROR: JPUT, Creating a new record with wrong IPOS");
      return;
    }
    Append<T>(idtab, iarec, idfld, h, values);
    return;
  }
  if (iop == JPUT) Overwrite<T>(h, istart, values);
}

// Texts: the element as a text of C characters (cut or blank-filled).
std::string Padded(std::span<const char> element, std::int32_t c) {
  std::string s(static_cast<std::size_t>(std::max(c, 0)), ' ');
  std::copy_n(element.begin(), std::min<std::size_t>(element.size(), s.size()), s.begin());
  return s;
}

std::int32_t TextCapacity(std::int32_t chunk) {
  std::int32_t c1 = 0, c2 = 0, t1 = 0, t2 = 0;
  DSFLDL(Ids().varTab, chunk, Ids().varChr, c1, c2, t1, t2);
  return t1;
}

}  // namespace

// ---- definition --------------------------------------------------------------------

void DEDYDT(std::int32_t& istat) {
  DsState& s = S();
  istat = 0;
  NeedCurrent("DEDYDT");
  if (CurMxfld() > kDynKindSize) {
    Say(" ERROR from dedydf, to many fields");
    utilka::AUXSTP(1);
  }
  std::fill(s.dynKind.begin(), s.dynKind.end(), -1);
  std::int32_t t = 0;
  DSTAB(t, "VAR", JINIT, " ");
  for (const auto& [name, kind] : {std::pair<const char*, std::int32_t>{"VAR.POINT", JAVAR},
                                   {"VAR.INT", JIARV},
                                   {"VAR.REA", JRARV},
                                   {"VAR.DBL", JDARV},
                                   {"VAR.CHR", JCVAV}}) {
    std::int32_t f = 0, iktab = JNONE;
    DSFLD(f, name, kind, iktab, JNONE, JNONE, JNONE, " ");
  }
}

void DEDYFL(std::int32_t& idfld, std::string_view nmfld, std::int32_t kind, std::string_view txfld) {
  idfld = 0;
  std::int32_t iktab = JNONE;
  DSFLD(idfld, nmfld, JIARF, iktab, JNONE, 6, JNONE, txfld);
  if (idfld >= 1 && idfld <= kDynKindSize) S().dynKind[static_cast<std::size_t>(idfld)] = kind;
}

// ---- records ---------------------------------------------------------------------------

void DEIDFT(std::int32_t idtab, std::int32_t& iarec) {
  DsState& s = S();
  iarec = -1;
  const std::int32_t dict = DictTable();
  if (dict < 1) return;
  DsState::FirstFields& c = s.firstFields;
  if (c.gen != s.schemaGen || c.slot != CurrentSlot() || c.first.empty()) {
    c.first.assign(kFirstFieldTables + 1, -1);
    c.highest = 0;
    std::int32_t rec = -1;
    DSADAD(dict, JALLNX, rec);
    for (; rec != -1; DSADAD(dict, JALLNX, rec)) {
      const std::array<std::int32_t, 3> v = DictEntry(dict, rec);
      if (v[1] < 0 || v[0] < 1 || v[0] > kFirstFieldTables) continue;
      auto& e = c.first[static_cast<std::size_t>(v[0])];
      if (e != -1) continue;
      e = rec;
      c.highest = std::max(c.highest, v[0]);
    }
    c.gen = s.schemaGen;
    c.slot = CurrentSlot();
  }
  if (idtab < 1) return;
  if (idtab <= kFirstFieldTables) {
    iarec = c.first[static_cast<std::size_t>(idtab)];
    return;
  }
  std::int32_t rec = c.highest >= 1 ? c.first[static_cast<std::size_t>(c.highest)] : -1;
  DSADAD(dict, JALLNX, rec);
  for (; rec != -1; DSADAD(dict, JALLNX, rec)) {
    const std::array<std::int32_t, 3> v = DictEntry(dict, rec);
    if (v[0] == idtab && v[1] >= 0) {
      iarec = rec;
      return;
    }
  }
}

void DEDYIF(std::int32_t idtab, std::int32_t idfld, std::int32_t iarec, std::int32_t kind) {
  const DsState::DynIds& c = Ids();
  std::int32_t data = 0;
  switch (kind) {
    case JIARD: data = c.varInt; break;
    case JRARD: data = c.varRea; break;
    case JDARD: data = c.varDbl; break;
    case JCARD: data = c.varChr; break;
    default: Say("DEDYIF only implements JIARD,JRARD,JDARD,JCARD", 3); break;
  }
  Header h{kind, -1, c.varTab, data, 0, -1};
  WriteHeader(idtab, iarec, idfld, h);
}

void DERECN(std::int32_t idtab, std::int32_t& iarec, std::int32_t& istat) {
  istat = 0;
  DSRECN(idtab, iarec, istat);
  if (istat != 0) return;
  EachDynamicField(idtab, [&](std::int32_t f, std::int32_t kind) { DEDYIF(idtab, f, iarec, kind); });
}

void DERECV(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> aszfld,
            std::span<const std::int32_t> aidfld, std::int32_t& iarec, std::int32_t& istat) {
  iarec = -1;
  istat = 0;
  DSRECV(idtab, nvfld, aszfld, aidfld, iarec, istat);
  if (istat != 0) return;
  EachDynamicField(idtab, [&](std::int32_t f, std::int32_t kind) { DEDYIF(idtab, f, iarec, kind); });
}

void DERECD(std::int32_t idtab, std::int32_t iarec) {
  EachDynamicField(idtab, [&](std::int32_t f, std::int32_t) { DEDYCL(idtab, iarec, f); });
  DSRECD(idtab, iarec);
}

void DECLTB(std::int32_t idtab) {
  std::int32_t n = 0;
  DSNREC(idtab, n);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t a = -1;
    DSADAD(idtab, JALLPV, a);
    if (a == -1) return;
    DERECD(idtab, a);
  }
}

// ---- values --------------------------------------------------------------------------------

void DEDYIA(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t istart, std::int32_t& n, std::span<std::int32_t> iarr) {
  Access<std::int32_t>(iop, idtab, iarec, idfld, istart, n, iarr);
}

void DEDYAR(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t istart, std::int32_t& n, std::span<float> rarr) {
  Access<float>(iop, idtab, iarec, idfld, istart, n, rarr);
}

void DEDYAC(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t istart, std::int32_t& n, DsTexts carr) {
  const DsState::DynIds& c = Ids();
  const std::int32_t l = std::max(carr.len, 0);
  const std::int64_t elements = l > 0 ? static_cast<std::int64_t>(carr.chars.size()) / l : 0;
  auto element = [&](std::int64_t i) {
    return carr.chars.subspan(static_cast<std::size_t>(i * l), static_cast<std::size_t>(l));
  };
  if (iop == kDynReplace) {
    DEDYCL(idtab, iarec, idfld);
    iop = JAPP;
  }
  if (iop == JPUT && n < 1) {
    Say("ERROR: JPUT, N is ZERO");
    return;
  }
  Header h = ReadHeader(idtab, iarec, idfld);
  if (h[kDynKind - 1] != JCARD) {
    Say("ERROR: DEDYAC can only access Character fields");
    if (iop == JGET) n = 0;
    return;
  }
  const bool empty = h[kDynFirst - 1] == -1 || h[kDynCount - 1] < 1;
  const std::int64_t stored = h[kDynCount - 1];
  if (iop == JGET && empty) {
    n = 0;
    return;
  }

  if (iop == JAPP || (iop == JPUT && empty)) {
    if (iop == JPUT && istart != 1) {
      Say("ERROR: JPUT, Creating a new record with wrong IPOS");
      return;
    }
    const std::int64_t count = std::clamp<std::int64_t>(n, 0, elements);
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int32_t chunk = NewChunk({0, 0, 0, l});
      if (chunk == -1) {
        Say("ERROR: from DSRECV");
        break;
      }
      h[kDynCount - 1] += 1;
      Link(h, chunk);
      std::int32_t nchr = l;
      DSCV01(JPUT, c.varTab, chunk, c.varChr, element(i), nchr);
    }
    WriteHeader(idtab, iarec, idfld, h);
    if (h[kDynLast - 1] != -1) SetNext(h[kDynLast - 1], -1);
    return;
  }

  if (iop != JPUT && iop != JGET) return;
  std::int64_t start = istart, count = n;
  if (iop == JPUT) {
    if (istart < 1 || std::int64_t{istart} + n - 1 > stored) {
      Say("ERROR: JPUT, Storing beyond the allocated area");
      return;
    }
  } else {
    if (istart == 0) {
      start = 1;
      count = stored;
    } else if (n == 0) {
      count = stored - istart + 1;
    }
    if (start + count - 1 > stored) count = stored - start + 1;
    if (start < 1 || count < 0) count = 0;
  }
  count = std::min(count, elements);
  std::int32_t chunk = h[kDynFirst - 1];
  const std::int64_t limit = ChainLimit();
  for (std::int64_t i = 1; i < start && chunk > 0 && i <= limit; ++i) chunk = NextChunk(chunk);
  std::int64_t done = 0;
  for (; done < count; ++done) {
    if (chunk <= 0) {
      Say("ERROR: REQUESTED LENGTH OF DATA IS TO BIG");
      break;
    }
    const std::int32_t cap = TextCapacity(chunk);
    if (iop == JPUT) {
      if (l > cap) {
        Say("ERROR: JPUT, An entry in the array has wrong length");
        return;
      }
      std::string text = Padded(element(done), cap);
      std::int32_t nchr = cap;
      DSCV01(JPUT, c.varTab, chunk, c.varChr, std::span<char>(text.data(), text.size()), nchr);
    } else {
      if (cap > l) {
        Say("ERROR: JGET, An entry in the array is too short");
        break;
      }
      // The whole element is written: the stored text, then blanks.
      std::int32_t nchr = 0;
      DSCV01(JGET, c.varTab, chunk, c.varChr, element(done), nchr);
    }
    chunk = NextChunk(chunk);
  }
  if (iop == JGET) n = static_cast<std::int32_t>(done);
}

void DEDYCL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld) {
  Header h = ReadHeader(idtab, iarec, idfld);
  std::int32_t chunk = h[kDynFirst - 1];
  const std::int32_t var = Ids().varTab;
  for (std::int64_t guard = var >= 1 ? ChainLimit() : 0; chunk > 0 && guard > 0; --guard) {
    const std::int32_t next = NextChunk(chunk);
    DSRECD(var, chunk);
    chunk = next;
  }
  h[kDynFirst - 1] = -1;
  h[kDynLast - 1] = -1;
  h[kDynCount - 1] = 0;
  WriteHeader(idtab, iarec, idfld, h);
}

void DEDYNV(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& nval) {
  nval = ReadHeader(idtab, iarec, idfld)[kDynCount - 1];
}

void DEFLDL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& nval1,
            std::int32_t& nval2, std::int32_t& nchr1, std::int32_t& nchr2) {
  if (Ids().idTbl < 1) return;
  DSFLDL(idtab, iarec, idfld, nval1, nval2, nchr1, nchr2);
  bool dynamic = false;
  EachDynamicField(idtab, [&](std::int32_t f, std::int32_t) { dynamic = dynamic || f == idfld; });
  if (!dynamic) return;
  const Header h = ReadHeader(idtab, iarec, idfld);
  if (h[kDynFirst - 1] == -1) {
    nval1 = 0;
    nval2 = -1;
  } else {
    nval1 = nval2 = h[kDynCount - 1];
  }
}

// ---- lengths of a field value ----------------------------------------------------------------

void DSFLDL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& nval1,
            std::int32_t& nval2, std::int32_t& nchr1, std::int32_t& nchr2) {
  constexpr std::string_view kR = "DSFLDL";
  std::int32_t st = 0;
  NeedCurrent(kR);
  const int level = S().ichck;
  if (level >= 5) {
    DSICTB(1, idtab, st);
    DSICFL(1, idfld, st);
  }
  if (level >= 2) DSICAD(idtab, iarec, st);
  // What the reading below needs, at every level.
  if (idtab < 1 || idtab > CurMxtab()) DSICTB(1, idtab, st);
  if (idfld < 1 || idfld > CurMxfld()) DSICFL(1, idfld, st);
  if (Fld(idfld, kIdtbf) != idtab) DsFatal(DsMsg::FieldNotInTable, kR, {idfld, idtab});
  const std::int32_t h = MapArea(kR, iarec, FixedWords(idtab));
  const std::int32_t kind = Fld(idfld, kKdfld);
  const std::int32_t lafld = Fld(idfld, kLafld);
  const std::int32_t lsfld = Fld(idfld, kLsfld);
  const std::int64_t iofld = Fld(idfld, kIofld);
  nval1 = nval2 = nchr1 = nchr2 = JNONE;

  // Capacity and count of a variable field's descriptor.
  auto descriptor = [&](std::int32_t& cap, std::int32_t& cnt) {
    const std::int64_t len = Wd(std::int64_t{h} + 4);
    const std::int64_t at = kind == JDARV ? h + 2 * iofld : h + iofld;
    const std::int64_t words = kind == JDARV ? 4 : 2;
    if (at < std::int64_t{h} + 5 || at + words - 1 > std::int64_t{h} + len - 2)
      DsFatal(DsMsg::Addressing, kR, {iarec, idfld});
    if (kind == JRARV) {
      cap = static_cast<std::int32_t>(std::lround(std::bit_cast<float>(Wd(at))));
      cnt = static_cast<std::int32_t>(std::lround(std::bit_cast<float>(Wd(at + 1))));
    } else if (kind == JDARV) {
      double v[2];
      std::memcpy(v, &S().cb[static_cast<std::size_t>(at - 1)], sizeof v);
      cap = static_cast<std::int32_t>(std::lround(v[0]));
      cnt = static_cast<std::int32_t>(std::lround(v[1]));
    } else {
      cap = Wd(at);
      cnt = Wd(at + 1);
    }
  };
  switch (kind) {
    case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: case JDVAR: break;
    case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF: case JDARF:
      nval1 = nval2 = lafld;
      break;
    case JIARV: case JAARV: case JRARV: case JDARV: descriptor(nval1, nval2); break;
    case JCVAF: case JCKEY: nchr1 = nchr2 = lsfld; break;
    case JCVAV: descriptor(nchr1, nchr2); break;
    case JCAFF:
      nval1 = nval2 = lafld;
      nchr1 = nchr2 = lsfld;
      break;
    case JCAVF:
      descriptor(nval1, nval2);
      nchr1 = nchr2 = lsfld;
      break;
    case JIARD: case JAARD: case JRARD: case JDARD:
      DsFatal(DsMsg::KindNotImplemented, kR, {kind, idfld});
    default: DsReport(DsMsg::Internal, kR, {}); break;
  }
}

}  // namespace ds
