// Typed field access: one body for the 73 entries.
//
// A call checks by the check level, locates the record once, then handles
// its groups in order; a group is finished, key index work included, before
// the next starts.  Values move directly between the caller's variables and
// the page buffer.  Every access stays inside the record's own words
// (header and tail excluded) and inside the caller's arrays, whatever the
// counts say.
//
// Positions: with H the word index of the record's head, a field of a word
// kind starts at H + IOFLD, a field of a double kind at word H + 2*IOFLD
// (heads lie on 8-byte boundaries).  A variable-length field holds its
// descriptor there (capacity, count or -1, distance to the data in
// elements), as reals for JRARV and doubles for JDARV.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "ds/src/dsfield.h"
#include "ds/src/dsrecint.h"
#include "startup/util/files.h"

namespace ds {
namespace {

// Short name for the one shared state. This code uses its word buffer cb, the check level ichck
// and the access count acpag.
DsState& S() { return dsstate; }

// The routine name given to each fatal message raised here, the same for every entry. Where a
// message has to tell the entries apart, the entry's own number is passed along as CODE.
constexpr std::string_view kR = "DSXXXX";

// What a group of the caller carries: one value (I, R, D, C) or an array of them (IA, RA, DA, CA).
// The class, not the field's kind, decides which union member of DsGroup is read and which routine
// handles the group.
enum class Cls : char { I, IA, R, RA, D, DA, C, CA };

// A group holds the one value or array its class names: the others share
// its room, which keeps a group small enough to be made in a few stores
// (made once for every field of every get and put).
struct DsGroup {
  // Sets only the class and the field number; the GroupXX makers below fill in what the class
  // needs. A member that a class does not use keeps its zero or null.
  DsGroup(Cls c, std::int32_t f) : cls(c), idfld(f) {}
  Cls cls;
  std::int32_t idfld;
  // Address of a single number, for the classes I, R and D. Only the member that matches CLS may
  // be read.
  union {
    std::int32_t* ival = nullptr;
    float* rval;
    double* dval;
  };
  // The caller's room for arrays and texts. The class C uses CVAL alone and takes its size as the
  // length of the buffer; CA uses CARR, which brings the length of one element with it.
  union {
    std::span<std::int32_t> iarr{};
    std::span<float> rarr;
    std::span<double> darr;
    std::span<char> cval;
    DsTexts carr;
  };
  // Number of elements the caller says the array has. The access never relies on it alone: it
  // takes the smaller of LARR and what the span really holds.
  std::int32_t larr = 0;
  // Count of array elements: read on a put, set on a get.
  std::int32_t* narr = nullptr;
  // Count of characters, for C and CA: read on a put, set on a get.
  std::int32_t* nchr = nullptr;
};

// The makers store the addresses of the caller's variables, so a group is good only as long as
// those variables are. Each entry builds its groups locally and hands them on at once.
DsGroup GroupI(std::int32_t f, std::int32_t& v) {
  DsGroup g{Cls::I, f};
  g.ival = &v;
  return g;
}
// LARR goes in by value because it is only a limit; NARR goes in by address because a get returns
// the count through it.
DsGroup GroupIA(std::int32_t f, std::span<std::int32_t> a, std::int32_t larr, std::int32_t& narr) {
  DsGroup g{Cls::IA, f};
  g.iarr = a;
  g.larr = larr;
  g.narr = &narr;
  return g;
}
DsGroup GroupR(std::int32_t f, float& v) {
  DsGroup g{Cls::R, f};
  g.rval = &v;
  return g;
}
DsGroup GroupRA(std::int32_t f, std::span<float> a, std::int32_t larr, std::int32_t& narr) {
  DsGroup g{Cls::RA, f};
  g.rarr = a;
  g.larr = larr;
  g.narr = &narr;
  return g;
}
DsGroup GroupD(std::int32_t f, double& v) {
  DsGroup g{Cls::D, f};
  g.dval = &v;
  return g;
}
DsGroup GroupDA(std::int32_t f, std::span<double> a, std::int32_t larr, std::int32_t& narr) {
  DsGroup g{Cls::DA, f};
  g.darr = a;
  g.larr = larr;
  g.narr = &narr;
  return g;
}
// There is no LARR here: the size of the span is the only limit on the caller's side.
DsGroup GroupC(std::int32_t f, std::span<char> c, std::int32_t& nchr) {
  DsGroup g{Cls::C, f};
  g.cval = c;
  g.nchr = &nchr;
  return g;
}
// One NCHR serves all elements of the array, so a put stores the same number of characters from
// each and a get returns one length for all.
DsGroup GroupCA(std::int32_t f, DsTexts c, std::int32_t larr, std::int32_t& narr,
                std::int32_t& nchr) {
  DsGroup g{Cls::CA, f};
  g.carr = c;
  g.larr = larr;
  g.narr = &narr;
  g.nchr = &nchr;
  return g;
}

// Tells whether a field of kind K can be accessed through class C. The integer class also takes
// the JA kinds, which are moved as plain words. Fixed, variable and key forms share a class, so
// the handling routines still have to tell them apart by kind. A kind not listed here is refused
// by the check at level 5 and never takes the ReadPast route.
bool KindOfClass(Cls c, std::int32_t k) {
  switch (c) {
    case Cls::I: return k == JIVAR || k == JIKEY || k == JAVAR || k == JAKEY;
    case Cls::IA:
      return k == JIARF || k == JIARV || k == JIAKY || k == JIAK2 || k == JAARF || k == JAARV ||
             k == JAAKY || k == JAAK2;
    case Cls::R: return k == JRVAR;
    case Cls::RA: return k == JRARF || k == JRARV;
    case Cls::D: return k == JDVAR;
    case Cls::DA: return k == JDARF || k == JDARV;
    case Cls::C: return k == JCVAF || k == JCVAV || k == JCKEY;
    case Cls::CA: return k == JCAFF || k == JCAVF;
  }
  return false;
}

// Array kinds whose put has to go through PutKey. Single integer keys are picked out in Scalar and
// text keys in Text.
bool IsKeyArray(std::int32_t k) { return k == JIAKY || k == JIAK2 || k == JAAKY || k == JAAK2; }

// Turns a negative count into 0. The counts are later cast to size_t, where -1 would become a huge
// length.
std::int64_t Clamp0(std::int64_t v) { return std::max<std::int64_t>(v, 0); }

// One call's record: where it is and which words its fields may use.
struct Rec {
  // H is the index of the record's first head word in the page buffer, counted from 1 as At
  // expects.
  std::int32_t idtab, iarec, h;
  // Need measures every access against these two. They leave out the five head words and the tail
  // word.
  std::int64_t lo, hi;   // first and last data word
  // True for JPUT alone; any other operation code takes the reading branches.
  bool put;
};

// Fatal unless words first..last lie in the record's data.
void Need(const Rec& r, std::int32_t idfld, std::int64_t first, std::int64_t last) {
  // A count of 0 gives LAST = FIRST - 1: nothing is touched, so the position itself is not judged.
  // A field holding no values may therefore have any data position.
  if (last < first) return;
  // This has to come before the buffer is read or written, since field positions and descriptor
  // values are used as they are stored.
  if (first < r.lo || last > r.hi) DsFatal(DsMsg::Addressing, kR, {r.iarec, idfld});
}

std::int32_t* At(std::int64_t i) { return &S().cb[static_cast<std::size_t>(i - 1)]; }

// A descriptor brought to integers, whatever form it is stored in. The members have 64 bits so
// that sums and products with stored values do not overflow.
struct Desc {
  std::int64_t cap, cnt, dist;
};

// The descriptor of a variable-length field at word index AT.
Desc ReadDesc(const Rec& r, std::int32_t idfld, std::int32_t kind, std::int64_t at) {
  // The three numbers are stored in the element type of the field, so the descriptor takes 3 words
  // for integers, reals and texts but 6 for doubles. Each branch checks exactly the words it is
  // about to read.
  Desc d{};
  if (kind == JRARV) {
    Need(r, idfld, at, at + 2);
    float v[3];
    std::memcpy(v, At(at), sizeof v);
    d = {StoredInt(v[0]), StoredInt(v[1]), StoredInt(v[2])};
  } else if (kind == JDARV) {
    // Three doubles cover words AT to AT + 5.
    Need(r, idfld, at, at + 5);
    double v[3];
    std::memcpy(v, At(at), sizeof v);
    d = {StoredInt(v[0]), StoredInt(v[1]), StoredInt(v[2])};
  } else {
    Need(r, idfld, at, at + 2);
    d = {*At(at), *At(at + 1), *At(at + 2)};
  }
  return d;
}

// Replaces the count, the second of the three descriptor numbers, and leaves capacity and distance
// alone. It makes no range check of its own: ReadDesc must have run for the same position, which
// covers these words.
void WriteCount(std::int32_t kind, std::int64_t at, std::int32_t n) {
  if (kind == JRARV) {
    *At(at + 1) = std::bit_cast<std::int32_t>(static_cast<float>(n));
  } else if (kind == JDARV) {
    // The second double of the descriptor starts two words after the first, hence AT + 2 where the
    // other kinds use AT + 1.
    const double v = n;
    std::memcpy(At(at + 2), &v, sizeof v);
  } else {
    *At(at + 1) = n;
  }
}

// Ends the program with the offending count N and the range LO to HI it had to lie in.
[[noreturn]] void BadLength(DsMsg number, std::int32_t n, std::int32_t lo, std::int64_t hi,
                            const Rec& r, std::int32_t idfld) {
  // The message takes 32-bit numbers, while HI may come from a stored descriptor as a 64-bit
  // value; it is clamped so that the cast cannot change its sign.
  DsFatal(number, kR,
          {n, lo, static_cast<std::int32_t>(std::clamp<std::int64_t>(hi, -JMXINT, JMXINT)), r.idtab, idfld});
}

// Write a key value; a sorted index first moves the record's entry.
void PutKey(const Rec& r, std::int32_t idfld, std::int64_t at, std::span<const std::int32_t> key) {
  // Width of the key in words: 1 for a single integer, LAFLD for an array key, the packed length
  // for a text.
  const auto k = static_cast<std::int32_t>(key.size());
  Need(r, idfld, at, at + k - 1);
  // Table number of the field's index. Outside 1 to CurMxtab() there is no index to look after,
  // and the range test has to come first because T is used as a subscript of Rca.
  const std::int32_t t = Fld(idfld, kIktab);
  if (t >= 1 && t <= CurMxtab() && Rca(t, kIskey) > 0) {
    // The same value again: the index entry is already right and nothing changed, so both the
    // index work and the store are skipped.
    if (std::equal(key.begin(), key.end(), At(at))) return;
    std::int32_t st = 0;
    // This call has to stand before the copy below: the record still holds the old key at AT while
    // the new one is handed over in KEY. Copying first would leave no trace of the old value.
    DSIKYX(r.idtab, r.iarec, static_cast<std::int32_t>(at), idfld, k, key, false, st);
  }
  std::copy(key.begin(), key.end(), At(at));
  // Also reached by keys without a sorted index, and only once the new value is in place.
  DsKeyProbesDrop(idfld);
}

// Integer, real and double arrays.  An element takes sizeof(T)/4 words: a
// double field starts at word H + 2*IOFLD and its distance counts doubles.
template <typename T>
void Array(const Rec& r, const DsGroup& g, std::int32_t kind, std::span<T> arr) {
  // 1 for integers and reals, 2 for doubles. Everything below is counted in buffer words, so
  // offsets and counts in elements are multiplied by it.
  constexpr std::int64_t kWords = sizeof(T) / sizeof(std::int32_t);
  const std::int32_t f = g.idfld;
  // With the head at word 101 the data begins at word 106. An integer field with IOFLD 5 starts
  // there, while a double field with IOFLD 3 starts at 101 + 2*3 = 107.
  const std::int64_t pos = std::int64_t{r.h} + kWords * Fld(f, kIofld);
  const bool var = IsVariableKind(kind);
  // N is the number of values the field has, ROOM the number it can hold, DATA the word where the
  // first one lies.
  std::int64_t n = 0, room = 0, data = pos;
  if (var) {
    const Desc d = ReadDesc(r, f, kind, pos);
    // A negative count means that none was ever stored; the field then counts as filled to its
    // capacity. Capacity 10 with count -1 gives 10 values, with count 4 it gives 4.
    n = d.cnt < 0 ? d.cap : d.cnt;
    room = d.cap;
    // The distance is measured from the descriptor, not from the head. For doubles with the
    // descriptor at word 107 and a distance of 3 the data starts at 107 + 6 = 113, right after the
    // descriptor.
    data = pos + kWords * d.dist;
  } else {
    // A fixed array stores no count of its own: it always has LAFLD values.
    n = room = Fld(f, kLafld);
  }
  // What the caller can really take or give; a negative LARR counts as 0.
  const std::int64_t mine = std::min<std::int64_t>(Clamp0(g.larr), static_cast<std::int64_t>(arr.size()));
  if (!r.put) {
    // Only as many values are copied as fit everywhere, but NARR returns N uncut. With 10 values
    // stored and room for 4 the caller gets 4 values and NARR 10, and can see that some are
    // missing.
    const std::int64_t m = Clamp0(std::min({n, room, mine}));
    // M = 0 makes this an empty range, which Need accepts.
    Need(r, f, data, data + kWords * m - 1);
    // With M = 0 the span may have no storage and DATA has not been checked, so neither address is
    // even formed into a copy.
    if (m > 0) std::memcpy(arr.data(), At(data), sizeof(T) * static_cast<std::size_t>(m));
    *g.narr = static_cast<std::int32_t>(n);
    return;
  }
  // On a put the count belongs to the caller and is only read.
  const std::int32_t narr = *g.narr;
  // From check level 3 on a wrong count is fatal. A variable array may be emptied with 0, a fixed
  // one needs at least 1 value. Below level 3 the count is not judged, and the limits taken
  // further down keep the copy inside both arrays.
  if (S().ichck >= 3 && (narr < (var ? 0 : 1) || narr > room))
    BadLength(DsMsg::BadArrayLength, narr, var ? 0 : 1, room, r, f);
  if (var) WriteCount(kind, pos, narr);
  // Only integer arrays can be keys. The branch must not be compiled for reals and doubles,
  // because their elements cannot form the span of integers PutKey takes.
  if constexpr (std::is_same_v<T, std::int32_t>) {
    // A key is always replaced as a whole: PutKey gets ROOM values whatever NARR says. With LAFLD
    // 2 and NARR 1 both values are taken from the caller's array.
    if (IsKeyArray(kind)) {
      // The key is LAFLD values: a shorter array of the caller is refused.
      if (mine < room)
        DsFatal(DsMsg::ArrayKeyShort, kR, {g.larr, static_cast<std::int32_t>(room), r.idtab, f});
      // The key's words are written by PutKey, so the plain copy below must not run for them.
      PutKey(r, f, data, std::span<const std::int32_t>(arr.data(), static_cast<std::size_t>(room)));
      return;
    }
  }
  // Values of the field beyond M stay as they were. A put of 3 into a fixed array of 5 leaves the
  // fourth and fifth untouched.
  const std::int64_t m = Clamp0(std::min<std::int64_t>({narr, mine, room}));
  // This stands after the clamping of M, so a large NARR at a low check level does not by itself
  // make the range fail.
  Need(r, f, data, data + kWords * m - 1);
  if (m > 0) std::memcpy(At(data), arr.data(), sizeof(T) * static_cast<std::size_t>(m));
}

// A get of a fixed-length array that is all of its record's data (the
// head before it, the tail after it, a word of alignment at most on
// either side), from a fixed-length table, goes past the pool when the
// record's page would take a page of a full pool for this record alone
// (see DsReadRecordPast): the pool would hold and give back that page for
// words the caller copies out at once.  The record's checks are those of
// the mapping and of the array's get; a record that fails them, or any
// other case, is left to the mapping.
template <typename T>
bool ReadPast(std::int32_t idtab, std::int32_t iarec, const DsGroup& g, std::int32_t kind,
              std::span<T> arr, int level) {
  // Words per element, as in Array: offsets below are in words.
  constexpr std::int64_t kWords = sizeof(T) / sizeof(std::int32_t);
  // False means "not handled" and sends the call on to the normal mapping. Until the read has
  // succeeded nothing of the caller's is changed, so giving up is possible at any of these tests.
  if (!KindOfClass(g.cls, kind) || !IsArrayKind(kind) || Tab(idtab, kIcode) == 0 ||
      Tab(idtab, kIltab) < 1)
    return false;
  // Length of the whole record in words, head and tail included.
  const std::int64_t size = FixedWords(idtab);
  // Offset from the head, not a buffer index: the record is read into a local area whose word 0 is
  // its first head word.
  const std::int64_t first = kWords * Fld(g.idfld, kIofld);
  const std::int64_t n = Fld(g.idfld, kLafld);
  // One past the last word of the array, as an offset from the head.
  const std::int64_t end = first + kWords * n;
  const std::int64_t mine = std::min<std::int64_t>(Clamp0(g.larr), static_cast<std::int64_t>(arr.size()));
  // FIRST may be 5, right after the head, or 6 with a word of alignment; END leaves the tail word
  // and at most one more. An array of 100 reals with FIRST 5 has END 105 and passes with SIZE 106
  // or 107, not with 108. A caller with room for fewer than N values is left to Array, which can
  // deliver a part. SIZE is limited because the local area holds one page.
  if (n < 1 || mine < n || first < 5 || first > 6 || end > size - 1 || end < size - 2 ||
      size > JLNPAG)
    return false;
  // Only an area DSICAD would accept.
  const std::int64_t w = DsAddrWord(iarec);
  // The address has to lie in the used part of the file, on an even word, and at least six words
  // before the end of its page. Six words, head and tail, are also the shortest record DsAccess
  // accepts.
  if (iarec < 1 || w >= DsUsedWords(Dct(kSzdir)) || w % 2 != 0 || w % JLNPAG > JLNPAG - 6)
    return false;
  // Not cleared, since the read fills it; its contents are used only after DsReadRecordPast has
  // returned true.
  std::array<std::int32_t, JLNPAG> words;
  const std::span<std::int32_t> area(words.data(), static_cast<std::size_t>(size));
  // Level 2 is also where DsAccess starts to call DsCheckedArea. On false the caller's array and
  // count are untouched and the mapping can still serve the call.
  if (!DsReadRecordPast(iarec, level >= 2 ? 2 : 1, area)) return false;
  // All N values are copied: a shorter caller's array was turned away above.
  std::memcpy(arr.data(), words.data() + first, sizeof(T) * static_cast<std::size_t>(n));
  *g.narr = static_cast<std::int32_t>(n);
  // Tells DsAccess that the get is complete, so it maps no page and touches no group.
  return true;
}

bool ReadPast(std::int32_t idtab, std::int32_t iarec, std::span<DsGroup> groups, int level) {
  // Only a call with a single group can qualify. Table and field numbers are tested here once more
  // because below check level 5 nobody has done so, and both are about to be used as subscripts.
  if (groups.size() != 1 || idtab < 1 || idtab > CurMxtab()) return false;
  const DsGroup& g = groups[0];
  if (g.idfld < 1 || g.idfld > CurMxfld()) return false;
  const std::int32_t kind = Fld(g.idfld, kKdfld);
  // The class picks the union member and with it the element type of the template. Single values
  // and texts always go through the mapping.
  switch (g.cls) {
    case Cls::IA: return ReadPast(idtab, iarec, g, kind, g.iarr, level);
    case Cls::RA: return ReadPast(idtab, iarec, g, kind, g.rarr, level);
    case Cls::DA: return ReadPast(idtab, iarec, g, kind, g.darr, level);
    default: return false;
  }
}

void Text(const Rec& r, const DsGroup& g, std::int32_t kind) {
  const std::int32_t f = g.idfld;
  // Texts are packed into whole words, so their offset counts words like that of integers.
  const std::int64_t pos = std::int64_t{r.h} + Fld(f, kIofld);
  const bool var = kind == JCVAV;
  const std::int32_t lsfld = Fld(f, kLsfld);
  std::int64_t len = 0, cap = 0, data = pos, room = 0;
  if (var) {
    // For a text the descriptor is three integers. Capacity and count are in characters, but the
    // distance is added as it is and so counts words.
    const Desc d = ReadDesc(r, f, kind, pos);
    cap = d.cap;
    len = d.cnt < 0 ? d.cap : d.cnt;
    data = pos + d.dist;
    // Words the capacity covers, never less than one, so a text field owns a word even at capacity
    // 0. The stored capacity is clamped before the cast, since TextWords takes a 32-bit length.
    room = std::max<std::int64_t>(TextWords(static_cast<std::int32_t>(std::clamp<std::int64_t>(cap, 0, JMXINT))), 1);
  } else {
    // A fixed text keeps no length of its own; a get therefore reports LSFLD, however many
    // characters the last put supplied.
    len = cap = lsfld;
    room = std::max(TextWords(lsfld), 1);
  }
  const std::span<char> cval = g.cval;
  if (!r.put) {
    // Fits the length into 32 bits for TextWords and for the count returned to the caller.
    const std::int64_t l32 = std::clamp<std::int64_t>(len, -JMXINT, JMXINT);
    // A text of length 0 still moves one word, so the caller's buffer goes through the conversion
    // like any other.
    std::int64_t w = len <= 0 ? 1 : TextWords(static_cast<std::int32_t>(l32));
    // The limit from the caller's buffer is rounded up to words. A text of 10 characters takes 3
    // words, but with a buffer of 6 only (6 + 3) / 4 = 2 are read. An empty buffer gives 0 words,
    // and Need then has nothing to check.
    w = std::min({w, room, static_cast<std::int64_t>((cval.size() + 3) / 4)});
    Need(r, f, data, data + w - 1);
    // The conversion gets the caller's whole buffer and W words. NCHR afterwards returns the
    // length of the stored text, which can be larger than the buffer.
    utilka::AUXI2C(cval, std::span<const std::int32_t>(At(data), static_cast<std::size_t>(Clamp0(w))),
                   static_cast<int>(w));
    *g.nchr = static_cast<std::int32_t>(l32);
    return;
  }
  const std::int32_t nchr = *g.nchr;
  // CAP counts characters here. As with arrays, 0 is allowed only where the count can be stored,
  // in a variable text.
  if (S().ichck >= 3 && (nchr < (var ? 0 : 1) || nchr > cap)) BadLength(DsMsg::BadTextLength, nchr, var ? 0 : 1, cap, r, f);
  if (var) WriteCount(kind, pos, nchr);
  // Characters really taken from the caller: no more than the buffer holds, and none for a
  // negative NCHR.
  const std::size_t used = std::min<std::size_t>(cval.size(), static_cast<std::size_t>(std::max(nchr, 0)));
  // Text keys are always of fixed length, so they use LSFLD and not the number of words NCHR would
  // need.
  if (kind == JCKEY) {
    // The key is the text cut or blank-filled to the field's length.
    constexpr int kMax = JMXCKY / 4;
    // Large enough for the longest key, JMXCKY characters at four to a word.
    std::array<std::int32_t, kMax> key{};
    // Full width of the field, at least one word. PutKey compares and stores all KW words, so a
    // short text has to be filled up to the last of them, or equal keys could differ in their
    // rest.
    const int kw = std::clamp(TextWords(lsfld), 1, kMax);
    const std::string_view text(cval.data(), std::min<std::size_t>(used, JMXCKY));
    utilka::AUXC2I(key, text, kw);
    // Goes through PutKey so that a sorted index is brought in line before the words change.
    PutKey(r, f, data, std::span<const std::int32_t>(key.data(), static_cast<std::size_t>(kw)));
    return;
  }
  // Only the words NCHR needs are written, one at least, and never more than the field has. A put
  // of 5 characters into a field of 12 writes two words and leaves the third as it was.
  const std::int64_t w = std::min<std::int64_t>(nchr <= 0 ? 1 : TextWords(nchr), room);
  Need(r, f, data, data + w - 1);
  // Checked by Need just above, so the conversion may write its W words straight into the page
  // buffer.
  utilka::AUXC2I(std::span<std::int32_t>(At(data), static_cast<std::size_t>(w)),
                 std::string_view(cval.data(), used), static_cast<int>(w));
}

void Texts(const Rec& r, const DsGroup& g, std::int32_t kind) {
  const std::int32_t f = g.idfld;
  const std::int64_t pos = std::int64_t{r.h} + Fld(f, kIofld);
  const bool var = kind == JCAVF;
  const std::int32_t lsfld = Fld(f, kLsfld);
  // Every element takes this many words, which makes it the step from one element to the next.
  // With LSFLD 10 it is 3: the elements start at DATA, DATA + 3, DATA + 6.
  const std::int64_t tw = TextWords(lsfld);
  std::int64_t n = 0, room = 0, data = pos;
  if (var) {
    // Capacity and count are in elements, while the distance counts words: it is added without the
    // factor TW.
    const Desc d = ReadDesc(r, f, kind, pos);
    n = d.cnt < 0 ? d.cap : d.cnt;
    room = d.cap;
    data = pos + d.dist;
  } else {
    n = room = Fld(f, kLafld);
  }
  // Length of one element on the caller's side; it need not be equal to LSFLD.
  const std::int32_t elen = g.carr.len;
  // Whole elements in the caller's storage; a rest is not used, so 25 characters in elements of 10
  // make 2. The test on ELEN also keeps the division from running with 0.
  const std::int64_t count = elen > 0 ? static_cast<std::int64_t>(g.carr.chars.size()) / elen : 0;
  const std::int64_t mine = std::min<std::int64_t>(Clamp0(g.larr), count);
  // Element J, counted from 0, of the caller's storage. It is valid for J below COUNT only, which
  // holds in both loops because M never exceeds MINE.
  auto element = [&](std::int64_t j) {
    return g.carr.chars.subspan(static_cast<std::size_t>(j * elen), static_cast<std::size_t>(elen));
  };
  if (!r.put) {
    // As in Array, M limits the copy while NARR returns the full number N.
    const std::int64_t m = Clamp0(std::min({n, room, mine}));
    // Words read for each element: those of the field or those the caller's element has room for,
    // whichever is less. With LSFLD 20 and elements of 10 characters this is 3 of the 5 words.
    const std::int64_t w = std::min<std::int64_t>(tw, (elen + 3) / 4);
    // The whole block of M elements is checked once, so the loop needs no test of its own.
    Need(r, f, data, data + m * tw - 1);
    // The step is TW even where only W words are read, since the elements lie in the record at
    // full width. Afterwards NCHR is set to LSFLD, because no length is kept for the single
    // elements.
    for (std::int64_t j = 0; j < m; ++j)
      utilka::AUXI2C(element(j), std::span<const std::int32_t>(At(data + j * tw), static_cast<std::size_t>(w)),
                     static_cast<int>(w));
    *g.nchr = lsfld;
    *g.narr = static_cast<std::int32_t>(n);
    return;
  }
  // On a put both counts come from the caller and hold for all elements.
  const std::int32_t nchr = *g.nchr;
  const std::int32_t narr = *g.narr;
  if (S().ichck >= 3) {
    // The characters of an element have no stored count, in a variable array either, so at least 1
    // is asked for in both kinds. Only the number of elements may be 0.
    if (nchr < 1 || nchr > lsfld) BadLength(DsMsg::BadTextLength, nchr, 1, lsfld, r, f);
    if (narr < (var ? 0 : 1) || narr > room) BadLength(DsMsg::BadArrayLength, narr, var ? 0 : 1, room, r, f);
  }
  // Only the number of elements is stored; NCHR is not kept anywhere.
  if (var) WriteCount(kind, pos, narr);
  const std::int64_t m = Clamp0(std::min<std::int64_t>({narr, mine, room}));
  // Words written for each element, at most its full width. Where a shorter text needs fewer
  // words, the remaining words of the element keep what they held.
  const std::int64_t cw = std::min<std::int64_t>(TextWords(nchr), tw);
  // Characters taken from each element: NCHR, but no more than the element has. Negative lengths
  // become 0 before the cast to an unsigned size.
  const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(std::max(elen, 0)),
                                                 static_cast<std::size_t>(std::max(nchr, 0)));
  Need(r, f, data, data + m * tw - 1);
  // Each pass writes the first CW words of element J; elements from M on are not touched.
  for (std::int64_t j = 0; j < m; ++j) {
    const std::span<char> e = element(j);
    utilka::AUXC2I(std::span<std::int32_t>(At(data + j * tw), static_cast<std::size_t>(cw)),
                   std::string_view(e.data(), used), static_cast<int>(cw));
  }
}

void Scalar(const Rec& r, const DsGroup& g, std::int32_t kind) {
  const std::int32_t f = g.idfld;
  // Doubles are handled apart because they take two words and their offset counts doubles: IOFLD 4
  // lies 8 words after the head.
  if (g.cls == Cls::D) {
    const std::int64_t at = std::int64_t{r.h} + 2 * std::int64_t{Fld(f, kIofld)};
    Need(r, f, at, at + 1);
    // The buffer consists of 32-bit words, so the eight bytes are moved by memcpy and not through
    // a pointer to double.
    if (r.put)
      std::memcpy(At(at), g.dval, sizeof(double));
    else
      std::memcpy(g.dval, At(at), sizeof(double));
    return;
  }
  // Integers and reals share this path, one word each.
  const std::int64_t at = std::int64_t{r.h} + Fld(f, kIofld);
  Need(r, f, at, at);
  // The bits are kept and not converted: 1.0 is stored as the word 1065353216, not as 1.
  if (g.cls == Cls::R) {
    if (r.put)
      *At(at) = std::bit_cast<std::int32_t>(*g.rval);
    else
      *g.rval = std::bit_cast<float>(*At(at));
    return;
  }
  // Keys need no special care when read; only a put has to tell them from plain integers.
  if (!r.put) {
    *g.ival = *At(at);
  } else if (kind == JIKEY || kind == JAKEY) {
    // Storing a key directly would leave a sorted index pointing to the old value, so it goes
    // through PutKey as a key of one word.
    PutKey(r, f, at, std::span<const std::int32_t>(g.ival, 1));
  } else {
    *At(at) = *g.ival;
  }
}

void DsAccess(std::int32_t code, std::int32_t iop, std::int32_t idtab, std::int32_t iarec,
              std::span<DsGroup> groups) {
  // Way of a call: checks by level, a try past the pool, then locating the record, setting its
  // bounds, and the groups one by one. CODE is the number of the entry and serves only the checks
  // and messages at level 5.
  DsState& s = S();
  // Has to come first: the table and field limits read below are those of the current directory.
  NeedCurrent(kR);
  // The checks add up with the level: from 2 on the record's area, from 3 on the lengths in a put,
  // from 4 on the access count, from 5 on operation, table and fields.
  const int level = s.ichck;
  const std::int32_t mxfld = CurMxfld();
  // Below level 5 a wrong table number gets this far, so every use of IDTAB as a subscript here
  // depends on this flag.
  const bool tableOk = idtab >= 1 && idtab <= CurMxtab();
  std::int32_t st = 0;
  // All groups are checked before the first is handled. A wrong third field is thus refused before
  // the first two have been written.
  if (level >= 5) {
    // JINS and JREM are accepted for three entries only: 10 is DSIA04, 20 is DSRA02 and 40 is
    // DSDV04. Renumbering an entry would move this permission to another one.
    const bool accepted = iop == JPUT || iop == JGET ||
                          ((iop == JINS || iop == JREM) && (code == 10 || code == 20 || code == 40));
    if (!accepted) DsFatal(DsMsg::BadOperation, kR, {code, iop});
    DSICTB(1, idtab, st);
    for (const DsGroup& g : groups) {
      // JNONE marks a group the caller leaves out; the loop that does the work skips it in the
      // same way.
      if (g.idfld == JNONE) continue;
      // The number must be in range before Fld looks up its kind.
      if (g.idfld < 1 || g.idfld > mxfld) DsFatal(DsMsg::FieldRange, kR, {g.idfld, mxfld});
      const std::int32_t kind = Fld(g.idfld, kKdfld);
      if (kind < JIVAR || kind > JCKEY) DsFatal(DsMsg::FieldUndefined, kR, {g.idfld});
      // Without this test a mismatch would go on to a routine chosen by class alone, which would
      // take the words for another type.
      if (!KindOfClass(g.cls, kind)) DsFatal(DsMsg::WrongKind, kR, {code, g.idfld});
      // The offsets of a field have meaning only in records of its own table.
      if (Fld(g.idfld, kIdtbf) != idtab) DsFatal(DsMsg::FieldNotInTable, kR, {g.idfld, idtab});
    }
  }
  // Counted before ReadPast is tried, so an access counts the same whichever way it is served.
  if (level >= 4 && tableOk) Rca(idtab, kNarec) += 1;
  // Tried before the area is checked, because that check maps the record, which is just what this
  // route avoids. On true the call is finished.
  if (iop == JGET && ReadPast(idtab, iarec, groups, level)) return;
  // The check maps the area as the access does: its mapping serves, and
  // the access is counted as its own mapping would count it.
  const std::int32_t checked = level >= 2 ? DsCheckedArea(idtab, iarec) : JUNSET;

  Rec r{};
  r.idtab = idtab;
  r.iarec = iarec;
  r.put = iop == JPUT;
  // JUNSET stands for a check that was not made or gave no position; the record is then mapped
  // here.
  if (checked != JUNSET) {
    ++s.acpag;
    r.h = checked;
  } else {
    // The length expected for the table is passed along; without a valid table number 0 is passed
    // and the dictionary is not consulted.
    r.h = MapArea(kR, iarec, tableOk ? FixedWords(idtab) : 0);
  }
  // The fifth head word holds the length of the record in words, head and tail included. With H =
  // 101 and a length of 20 the data runs from word 106 to word 119, and word 120 is the tail.
  const std::int64_t len = Wd(std::int64_t{r.h} + 4);
  r.lo = std::int64_t{r.h} + 5;
  r.hi = std::int64_t{r.h} + len - 2;
  // Fewer than 6 words would not even hold head and tail. The length comes from the record itself,
  // so it is tested before any field is reached through it; HI + 1 brings the tail into the test.
  if (len < 6 || !InBlock(r.h, r.hi + 1)) DsFatal(DsMsg::Addressing, kR, {iarec, static_cast<std::int32_t>(len)});
  // A change writes within the record's area: a page read in part for it
  // stays so.
  PgTouchArea(r.h, len, r.put);
  // R.H is an index into the page buffer and is used again for each group, while PutKey may do
  // index work in between. The fix spans all groups and is given back after the last.
  PgFix(r.h);
  // The groups run strictly in the caller's order. If a put names the same field twice, the later
  // value stands.
  for (const DsGroup& g : groups) {
    if (g.idfld == JNONE) continue;
    // Repeated from the checks above, which run only from level 5 on; Fld must not be called with
    // a number out of range at any level.
    if (g.idfld < 1 || g.idfld > mxfld) DsFatal(DsMsg::FieldRange, kR, {g.idfld, mxfld});
    const std::int32_t kind = Fld(g.idfld, kKdfld);
    // Chosen by class, since the class says which union member is set; the kind only steers
    // details inside each routine.
    switch (g.cls) {
      case Cls::I: case Cls::R: case Cls::D: Scalar(r, g, kind); break;
      case Cls::IA: Array(r, g, kind, g.iarr); break;
      case Cls::RA: Array(r, g, kind, g.rarr); break;
      case Cls::DA: Array(r, g, kind, g.darr); break;
      case Cls::C: Text(r, g, kind); break;
      case Cls::CA: Texts(r, g, kind); break;
    }
  }
  // Balances PgFix on the normal way out. A fatal error in a group does not come back here.
  PgUnfix(r.h);
}

}  // namespace

// Pattern of all entries: pack the arguments into groups in the order given and pass on the
// entry's number. In the first 48 the number follows from class and count of groups, six entries
// to a class. The variables are references because a get fills them; a put only reads them.
void DSIV01(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1) {
  DsGroup g[] = {GroupI(idfld1, ival1)};
  DsAccess(1, iop, idtab, iarec, g);
}
// With more than one group an error found while a group is handled comes after the earlier ones
// have been stored. Only the checks made from level 5 on precede them all.
void DSIV02(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2)};
  DsAccess(2, iop, idtab, iarec, g);
}
void DSIV03(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::int32_t& ival3) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupI(idfld3, ival3)};
  DsAccess(3, iop, idtab, iarec, g);
}
void DSIV04(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::int32_t& ival3, std::int32_t idfld4, std::int32_t& ival4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupI(idfld3, ival3), GroupI(idfld4, ival4)};
  DsAccess(4, iop, idtab, iarec, g);
}
void DSIV05(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::int32_t& ival3, std::int32_t idfld4, std::int32_t& ival4, std::int32_t idfld5, std::int32_t& ival5) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupI(idfld3, ival3), GroupI(idfld4, ival4), GroupI(idfld5, ival5)};
  DsAccess(5, iop, idtab, iarec, g);
}
// The largest form for single integers. A caller with fewer fields can pass JNONE for a spare
// group, and its variable is then neither read nor set.
void DSIV06(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::int32_t& ival3, std::int32_t idfld4, std::int32_t& ival4, std::int32_t idfld5, std::int32_t& ival5, std::int32_t idfld6, std::int32_t& ival6) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupI(idfld3, ival3), GroupI(idfld4, ival4), GroupI(idfld5, ival5), GroupI(idfld6, ival6)};
  DsAccess(6, iop, idtab, iarec, g);
}
// A get with this single array can be served by ReadPast. When it does not qualify, it runs
// through the mapping with the same result for the caller.
void DSIA01(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1)};
  DsAccess(7, iop, idtab, iarec, g);
}
// Two groups rule out ReadPast, so the record is always mapped.
void DSIA02(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<std::int32_t> iarr2, std::int32_t larr2, std::int32_t& narr2) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupIA(idfld2, iarr2, larr2, narr2)};
  DsAccess(8, iop, idtab, iarec, g);
}
// Each array needs its own count variable. With one variable shared by two arrays, a get would
// leave only the count of the later one.
void DSIA03(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<std::int32_t> iarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<std::int32_t> iarr3, std::int32_t larr3, std::int32_t& narr3) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupIA(idfld2, iarr2, larr2, narr2), GroupIA(idfld3, iarr3, larr3, narr3)};
  DsAccess(9, iop, idtab, iarec, g);
}
// Number 10 is one of the three for which the check at level 5 lets JINS and JREM pass.
void DSIA04(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<std::int32_t> iarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<std::int32_t> iarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<std::int32_t> iarr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupIA(idfld2, iarr2, larr2, narr2), GroupIA(idfld3, iarr3, larr3, narr3), GroupIA(idfld4, iarr4, larr4, narr4)};
  DsAccess(10, iop, idtab, iarec, g);
}
void DSIA05(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<std::int32_t> iarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<std::int32_t> iarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<std::int32_t> iarr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t idfld5, std::span<std::int32_t> iarr5, std::int32_t larr5, std::int32_t& narr5) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupIA(idfld2, iarr2, larr2, narr2), GroupIA(idfld3, iarr3, larr3, narr3), GroupIA(idfld4, iarr4, larr4, narr4), GroupIA(idfld5, iarr5, larr5, narr5)};
  DsAccess(11, iop, idtab, iarec, g);
}
void DSIA06(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<std::int32_t> iarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<std::int32_t> iarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<std::int32_t> iarr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t idfld5, std::span<std::int32_t> iarr5, std::int32_t larr5, std::int32_t& narr5, std::int32_t idfld6, std::span<std::int32_t> iarr6, std::int32_t larr6, std::int32_t& narr6) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupIA(idfld2, iarr2, larr2, narr2), GroupIA(idfld3, iarr3, larr3, narr3), GroupIA(idfld4, iarr4, larr4, narr4), GroupIA(idfld5, iarr5, larr5, narr5), GroupIA(idfld6, iarr6, larr6, narr6)};
  DsAccess(12, iop, idtab, iarec, g);
}
// The field must be of kind JRVAR; there is no key kind for reals, so a put is a plain store.
void DSRV01(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1) {
  DsGroup g[] = {GroupR(idfld1, rval1)};
  DsAccess(13, iop, idtab, iarec, g);
}
void DSRV02(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1, std::int32_t idfld2, float& rval2) {
  DsGroup g[] = {GroupR(idfld1, rval1), GroupR(idfld2, rval2)};
  DsAccess(14, iop, idtab, iarec, g);
}
void DSRV03(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, float& rval3) {
  DsGroup g[] = {GroupR(idfld1, rval1), GroupR(idfld2, rval2), GroupR(idfld3, rval3)};
  DsAccess(15, iop, idtab, iarec, g);
}
void DSRV04(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, float& rval4) {
  DsGroup g[] = {GroupR(idfld1, rval1), GroupR(idfld2, rval2), GroupR(idfld3, rval3), GroupR(idfld4, rval4)};
  DsAccess(16, iop, idtab, iarec, g);
}
void DSRV05(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, float& rval4, std::int32_t idfld5, float& rval5) {
  DsGroup g[] = {GroupR(idfld1, rval1), GroupR(idfld2, rval2), GroupR(idfld3, rval3), GroupR(idfld4, rval4), GroupR(idfld5, rval5)};
  DsAccess(17, iop, idtab, iarec, g);
}
void DSRV06(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, float& rval4, std::int32_t idfld5, float& rval5, std::int32_t idfld6, float& rval6) {
  DsGroup g[] = {GroupR(idfld1, rval1), GroupR(idfld2, rval2), GroupR(idfld3, rval3), GroupR(idfld4, rval4), GroupR(idfld5, rval5), GroupR(idfld6, rval6)};
  DsAccess(18, iop, idtab, iarec, g);
}
// The single real array, like the single integer array, may be read past the pool on a get.
void DSRA01(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<float> rarr1, std::int32_t larr1, std::int32_t& narr1) {
  DsGroup g[] = {GroupRA(idfld1, rarr1, larr1, narr1)};
  DsAccess(19, iop, idtab, iarec, g);
}
// Number 20, the second of the three entries for which JINS and JREM are accepted.
void DSRA02(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<float> rarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<float> rarr2, std::int32_t larr2, std::int32_t& narr2) {
  DsGroup g[] = {GroupRA(idfld1, rarr1, larr1, narr1), GroupRA(idfld2, rarr2, larr2, narr2)};
  DsAccess(20, iop, idtab, iarec, g);
}
void DSRA03(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<float> rarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<float> rarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3) {
  DsGroup g[] = {GroupRA(idfld1, rarr1, larr1, narr1), GroupRA(idfld2, rarr2, larr2, narr2), GroupRA(idfld3, rarr3, larr3, narr3)};
  DsAccess(21, iop, idtab, iarec, g);
}
void DSRA04(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<float> rarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<float> rarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<float> rarr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupRA(idfld1, rarr1, larr1, narr1), GroupRA(idfld2, rarr2, larr2, narr2), GroupRA(idfld3, rarr3, larr3, narr3), GroupRA(idfld4, rarr4, larr4, narr4)};
  DsAccess(22, iop, idtab, iarec, g);
}
void DSRA05(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<float> rarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<float> rarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<float> rarr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t idfld5, std::span<float> rarr5, std::int32_t larr5, std::int32_t& narr5) {
  DsGroup g[] = {GroupRA(idfld1, rarr1, larr1, narr1), GroupRA(idfld2, rarr2, larr2, narr2), GroupRA(idfld3, rarr3, larr3, narr3), GroupRA(idfld4, rarr4, larr4, narr4), GroupRA(idfld5, rarr5, larr5, narr5)};
  DsAccess(23, iop, idtab, iarec, g);
}
void DSRA06(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<float> rarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<float> rarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<float> rarr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t idfld5, std::span<float> rarr5, std::int32_t larr5, std::int32_t& narr5, std::int32_t idfld6, std::span<float> rarr6, std::int32_t larr6, std::int32_t& narr6) {
  DsGroup g[] = {GroupRA(idfld1, rarr1, larr1, narr1), GroupRA(idfld2, rarr2, larr2, narr2), GroupRA(idfld3, rarr3, larr3, narr3), GroupRA(idfld4, rarr4, larr4, narr4), GroupRA(idfld5, rarr5, larr5, narr5), GroupRA(idfld6, rarr6, larr6, narr6)};
  DsAccess(24, iop, idtab, iarec, g);
}
// The span is the caller's buffer at full size; on a put NCHR says how much of it counts. After a
// get NCHR may exceed the buffer, so a caller has to take the smaller of the two.
void DSCV01(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<char> cval1, std::int32_t& nchr1) {
  DsGroup g[] = {GroupC(idfld1, cval1, nchr1)};
  DsAccess(25, iop, idtab, iarec, g);
}
// Both texts are finished one after the other: if the first is a key, its index work is done
// before the second is converted.
void DSCV02(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<char> cval1, std::int32_t& nchr1, std::int32_t idfld2, std::span<char> cval2, std::int32_t& nchr2) {
  DsGroup g[] = {GroupC(idfld1, cval1, nchr1), GroupC(idfld2, cval2, nchr2)};
  DsAccess(26, iop, idtab, iarec, g);
}
void DSCV03(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<char> cval1, std::int32_t& nchr1, std::int32_t idfld2, std::span<char> cval2, std::int32_t& nchr2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3) {
  DsGroup g[] = {GroupC(idfld1, cval1, nchr1), GroupC(idfld2, cval2, nchr2), GroupC(idfld3, cval3, nchr3)};
  DsAccess(27, iop, idtab, iarec, g);
}
void DSCV04(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<char> cval1, std::int32_t& nchr1, std::int32_t idfld2, std::span<char> cval2, std::int32_t& nchr2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupC(idfld1, cval1, nchr1), GroupC(idfld2, cval2, nchr2), GroupC(idfld3, cval3, nchr3), GroupC(idfld4, cval4, nchr4)};
  DsAccess(28, iop, idtab, iarec, g);
}
void DSCV05(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<char> cval1, std::int32_t& nchr1, std::int32_t idfld2, std::span<char> cval2, std::int32_t& nchr2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4, std::int32_t idfld5, std::span<char> cval5, std::int32_t& nchr5) {
  DsGroup g[] = {GroupC(idfld1, cval1, nchr1), GroupC(idfld2, cval2, nchr2), GroupC(idfld3, cval3, nchr3), GroupC(idfld4, cval4, nchr4), GroupC(idfld5, cval5, nchr5)};
  DsAccess(29, iop, idtab, iarec, g);
}
void DSCV06(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<char> cval1, std::int32_t& nchr1, std::int32_t idfld2, std::span<char> cval2, std::int32_t& nchr2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4, std::int32_t idfld5, std::span<char> cval5, std::int32_t& nchr5, std::int32_t idfld6, std::span<char> cval6, std::int32_t& nchr6) {
  DsGroup g[] = {GroupC(idfld1, cval1, nchr1), GroupC(idfld2, cval2, nchr2), GroupC(idfld3, cval3, nchr3), GroupC(idfld4, cval4, nchr4), GroupC(idfld5, cval5, nchr5), GroupC(idfld6, cval6, nchr6)};
  DsAccess(30, iop, idtab, iarec, g);
}
// CARR brings its element length, LARR the number of elements. On a get NCHR returns the field's
// LSFLD and not the length of a particular text.
void DSCA01(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, DsTexts carr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t& nchr1) {
  DsGroup g[] = {GroupCA(idfld1, carr1, larr1, narr1, nchr1)};
  DsAccess(31, iop, idtab, iarec, g);
}
// NCHR belongs to one array: texts of different lengths in two fields need the two separate
// variables.
void DSCA02(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, DsTexts carr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t& nchr1, std::int32_t idfld2, DsTexts carr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t& nchr2) {
  DsGroup g[] = {GroupCA(idfld1, carr1, larr1, narr1, nchr1), GroupCA(idfld2, carr2, larr2, narr2, nchr2)};
  DsAccess(32, iop, idtab, iarec, g);
}
void DSCA03(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, DsTexts carr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t& nchr1, std::int32_t idfld2, DsTexts carr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t& nchr2, std::int32_t idfld3, DsTexts carr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t& nchr3) {
  DsGroup g[] = {GroupCA(idfld1, carr1, larr1, narr1, nchr1), GroupCA(idfld2, carr2, larr2, narr2, nchr2), GroupCA(idfld3, carr3, larr3, narr3, nchr3)};
  DsAccess(33, iop, idtab, iarec, g);
}
void DSCA04(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, DsTexts carr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t& nchr1, std::int32_t idfld2, DsTexts carr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t& nchr2, std::int32_t idfld3, DsTexts carr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t& nchr3, std::int32_t idfld4, DsTexts carr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupCA(idfld1, carr1, larr1, narr1, nchr1), GroupCA(idfld2, carr2, larr2, narr2, nchr2), GroupCA(idfld3, carr3, larr3, narr3, nchr3), GroupCA(idfld4, carr4, larr4, narr4, nchr4)};
  DsAccess(34, iop, idtab, iarec, g);
}
void DSCA05(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, DsTexts carr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t& nchr1, std::int32_t idfld2, DsTexts carr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t& nchr2, std::int32_t idfld3, DsTexts carr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t& nchr3, std::int32_t idfld4, DsTexts carr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t& nchr4, std::int32_t idfld5, DsTexts carr5, std::int32_t larr5, std::int32_t& narr5, std::int32_t& nchr5) {
  DsGroup g[] = {GroupCA(idfld1, carr1, larr1, narr1, nchr1), GroupCA(idfld2, carr2, larr2, narr2, nchr2), GroupCA(idfld3, carr3, larr3, narr3, nchr3), GroupCA(idfld4, carr4, larr4, narr4, nchr4), GroupCA(idfld5, carr5, larr5, narr5, nchr5)};
  DsAccess(35, iop, idtab, iarec, g);
}
void DSCA06(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, DsTexts carr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t& nchr1, std::int32_t idfld2, DsTexts carr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t& nchr2, std::int32_t idfld3, DsTexts carr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t& nchr3, std::int32_t idfld4, DsTexts carr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t& nchr4, std::int32_t idfld5, DsTexts carr5, std::int32_t larr5, std::int32_t& narr5, std::int32_t& nchr5, std::int32_t idfld6, DsTexts carr6, std::int32_t larr6, std::int32_t& narr6, std::int32_t& nchr6) {
  DsGroup g[] = {GroupCA(idfld1, carr1, larr1, narr1, nchr1), GroupCA(idfld2, carr2, larr2, narr2, nchr2), GroupCA(idfld3, carr3, larr3, narr3, nchr3), GroupCA(idfld4, carr4, larr4, narr4, nchr4), GroupCA(idfld5, carr5, larr5, narr5, nchr5), GroupCA(idfld6, carr6, larr6, narr6, nchr6)};
  DsAccess(36, iop, idtab, iarec, g);
}
// The offset of the field counts doubles, so one IOFLD lies twice as far from the head as it does
// for an integer.
void DSDV01(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, double& dval1) {
  DsGroup g[] = {GroupD(idfld1, dval1)};
  DsAccess(37, iop, idtab, iarec, g);
}
void DSDV02(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, double& dval1, std::int32_t idfld2, double& dval2) {
  DsGroup g[] = {GroupD(idfld1, dval1), GroupD(idfld2, dval2)};
  DsAccess(38, iop, idtab, iarec, g);
}
void DSDV03(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, double& dval1, std::int32_t idfld2, double& dval2, std::int32_t idfld3, double& dval3) {
  DsGroup g[] = {GroupD(idfld1, dval1), GroupD(idfld2, dval2), GroupD(idfld3, dval3)};
  DsAccess(39, iop, idtab, iarec, g);
}
// Number 40, the last of the three entries for which JINS and JREM are accepted.
void DSDV04(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, double& dval1, std::int32_t idfld2, double& dval2, std::int32_t idfld3, double& dval3, std::int32_t idfld4, double& dval4) {
  DsGroup g[] = {GroupD(idfld1, dval1), GroupD(idfld2, dval2), GroupD(idfld3, dval3), GroupD(idfld4, dval4)};
  DsAccess(40, iop, idtab, iarec, g);
}
void DSDV05(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, double& dval1, std::int32_t idfld2, double& dval2, std::int32_t idfld3, double& dval3, std::int32_t idfld4, double& dval4, std::int32_t idfld5, double& dval5) {
  DsGroup g[] = {GroupD(idfld1, dval1), GroupD(idfld2, dval2), GroupD(idfld3, dval3), GroupD(idfld4, dval4), GroupD(idfld5, dval5)};
  DsAccess(41, iop, idtab, iarec, g);
}
void DSDV06(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, double& dval1, std::int32_t idfld2, double& dval2, std::int32_t idfld3, double& dval3, std::int32_t idfld4, double& dval4, std::int32_t idfld5, double& dval5, std::int32_t idfld6, double& dval6) {
  DsGroup g[] = {GroupD(idfld1, dval1), GroupD(idfld2, dval2), GroupD(idfld3, dval3), GroupD(idfld4, dval4), GroupD(idfld5, dval5), GroupD(idfld6, dval6)};
  DsAccess(42, iop, idtab, iarec, g);
}
// A single double array may be read past the pool; there its first word is 6 from the head, since
// offsets of doubles are even.
void DSDA01(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<double> darr1, std::int32_t larr1, std::int32_t& narr1) {
  DsGroup g[] = {GroupDA(idfld1, darr1, larr1, narr1)};
  DsAccess(43, iop, idtab, iarec, g);
}
void DSDA02(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<double> darr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<double> darr2, std::int32_t larr2, std::int32_t& narr2) {
  DsGroup g[] = {GroupDA(idfld1, darr1, larr1, narr1), GroupDA(idfld2, darr2, larr2, narr2)};
  DsAccess(44, iop, idtab, iarec, g);
}
void DSDA03(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<double> darr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<double> darr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<double> darr3, std::int32_t larr3, std::int32_t& narr3) {
  DsGroup g[] = {GroupDA(idfld1, darr1, larr1, narr1), GroupDA(idfld2, darr2, larr2, narr2), GroupDA(idfld3, darr3, larr3, narr3)};
  DsAccess(45, iop, idtab, iarec, g);
}
void DSDA04(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<double> darr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<double> darr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<double> darr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<double> darr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupDA(idfld1, darr1, larr1, narr1), GroupDA(idfld2, darr2, larr2, narr2), GroupDA(idfld3, darr3, larr3, narr3), GroupDA(idfld4, darr4, larr4, narr4)};
  DsAccess(46, iop, idtab, iarec, g);
}
void DSDA05(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<double> darr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<double> darr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<double> darr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<double> darr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t idfld5, std::span<double> darr5, std::int32_t larr5, std::int32_t& narr5) {
  DsGroup g[] = {GroupDA(idfld1, darr1, larr1, narr1), GroupDA(idfld2, darr2, larr2, narr2), GroupDA(idfld3, darr3, larr3, narr3), GroupDA(idfld4, darr4, larr4, narr4), GroupDA(idfld5, darr5, larr5, narr5)};
  DsAccess(47, iop, idtab, iarec, g);
}
void DSDA06(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<double> darr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<double> darr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<double> darr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<double> darr4, std::int32_t larr4, std::int32_t& narr4, std::int32_t idfld5, std::span<double> darr5, std::int32_t larr5, std::int32_t& narr5, std::int32_t idfld6, std::span<double> darr6, std::int32_t larr6, std::int32_t& narr6) {
  DsGroup g[] = {GroupDA(idfld1, darr1, larr1, narr1), GroupDA(idfld2, darr2, larr2, narr2), GroupDA(idfld3, darr3, larr3, narr3), GroupDA(idfld4, darr4, larr4, narr4), GroupDA(idfld5, darr5, larr5, narr5), GroupDA(idfld6, darr6, larr6, narr6)};
  DsAccess(48, iop, idtab, iarec, g);
}
// From here on the entries mix classes, so number and arguments no longer follow a rule: each one
// has to be matched to its groups by hand.
void DSMX49(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::int32_t& ival3, std::int32_t idfld4, std::span<std::int32_t> iarr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupI(idfld3, ival3), GroupIA(idfld4, iarr4, larr4, narr4)};
  DsAccess(49, iop, idtab, iarec, g);
}
void DSMX50(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::int32_t& ival3, std::int32_t idfld4, float& rval4, std::int32_t idfld5, float& rval5, std::int32_t idfld6, float& rval6) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupI(idfld3, ival3), GroupR(idfld4, rval4), GroupR(idfld5, rval5), GroupR(idfld6, rval6)};
  DsAccess(50, iop, idtab, iarec, g);
}
void DSMX51(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::int32_t& ival3, std::int32_t idfld4, std::span<float> rarr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupI(idfld3, ival3), GroupRA(idfld4, rarr4, larr4, narr4)};
  DsAccess(51, iop, idtab, iarec, g);
}
// The two texts come last and are therefore converted after the integers have been moved, key
// fields among them included.
void DSMX52(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::int32_t& ival3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4, std::int32_t idfld5, std::span<char> cval5, std::int32_t& nchr5) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupI(idfld3, ival3), GroupC(idfld4, cval4, nchr4), GroupC(idfld5, cval5, nchr5)};
  DsAccess(52, iop, idtab, iarec, g);
}
void DSMX53(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, float& rval4) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupR(idfld2, rval2), GroupR(idfld3, rval3), GroupR(idfld4, rval4)};
  DsAccess(53, iop, idtab, iarec, g);
}
// If the first array is a key, the record's index entry is moved before the reals are written.
void DSMX54(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<float> rarr2, std::int32_t larr2, std::int32_t& narr2) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupRA(idfld2, rarr2, larr2, narr2)};
  DsAccess(54, iop, idtab, iarec, g);
}
void DSMX55(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<char> cval2, std::int32_t& nchr2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupC(idfld2, cval2, nchr2), GroupC(idfld3, cval3, nchr3)};
  DsAccess(55, iop, idtab, iarec, g);
}
// Three single reals ahead of an array: although there is only one array, the number of groups
// keeps the call from ReadPast.
void DSMX56(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, std::span<float> rarr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupR(idfld1, rval1), GroupR(idfld2, rval2), GroupR(idfld3, rval3), GroupRA(idfld4, rarr4, larr4, narr4)};
  DsAccess(56, iop, idtab, iarec, g);
}
void DSMX57(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4, std::int32_t idfld5, std::span<char> cval5, std::int32_t& nchr5) {
  DsGroup g[] = {GroupR(idfld1, rval1), GroupR(idfld2, rval2), GroupR(idfld3, rval3), GroupC(idfld4, cval4, nchr4), GroupC(idfld5, cval5, nchr5)};
  DsAccess(57, iop, idtab, iarec, g);
}
void DSMX58(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<float> rarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<char> cval2, std::int32_t& nchr2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3) {
  DsGroup g[] = {GroupRA(idfld1, rarr1, larr1, narr1), GroupC(idfld2, cval2, nchr2), GroupC(idfld3, cval3, nchr3)};
  DsAccess(58, iop, idtab, iarec, g);
}
// The order of the groups is that of the arguments; changing one without the other would pair a
// field number with the wrong variable.
void DSMX59(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::span<std::int32_t> iarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, float& rval4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupIA(idfld3, iarr3, larr3, narr3), GroupR(idfld4, rval4)};
  DsAccess(59, iop, idtab, iarec, g);
}
void DSMX60(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::span<std::int32_t> iarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<float> rarr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupIA(idfld3, iarr3, larr3, narr3), GroupRA(idfld4, rarr4, larr4, narr4)};
  DsAccess(60, iop, idtab, iarec, g);
}
void DSMX61(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::span<std::int32_t> iarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupIA(idfld3, iarr3, larr3, narr3), GroupC(idfld4, cval4, nchr4)};
  DsAccess(61, iop, idtab, iarec, g);
}
void DSMX62(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, std::span<float> rarr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupR(idfld3, rval3), GroupRA(idfld4, rarr4, larr4, narr4)};
  DsAccess(62, iop, idtab, iarec, g);
}
void DSMX63(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupR(idfld3, rval3), GroupC(idfld4, cval4, nchr4)};
  DsAccess(63, iop, idtab, iarec, g);
}
void DSMX64(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::int32_t& ival2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupI(idfld2, ival2), GroupRA(idfld3, rarr3, larr3, narr3), GroupC(idfld4, cval4, nchr4)};
  DsAccess(64, iop, idtab, iarec, g);
}
// Reals appear both as a single value and as an array. The maker chosen for each, GroupR or
// GroupRA, sets the class that the check at level 5 compares with the field's kind.
void DSMX65(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupR(idfld2, rval2), GroupRA(idfld3, rarr3, larr3, narr3)};
  DsAccess(65, iop, idtab, iarec, g);
}
void DSMX66(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupR(idfld2, rval2), GroupC(idfld3, cval3, nchr3)};
  DsAccess(66, iop, idtab, iarec, g);
}
void DSMX67(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, std::span<float> rarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupRA(idfld2, rarr2, larr2, narr2), GroupC(idfld3, cval3, nchr3)};
  DsAccess(67, iop, idtab, iarec, g);
}
void DSMX68(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, float& rval1, std::int32_t idfld2, std::span<float> rarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<char> cval3, std::int32_t& nchr3) {
  DsGroup g[] = {GroupR(idfld1, rval1), GroupRA(idfld2, rarr2, larr2, narr2), GroupC(idfld3, cval3, nchr3)};
  DsAccess(68, iop, idtab, iarec, g);
}
// Four different classes in one call still locate the record only once; that is the gain over four
// separate calls.
void DSMX69(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::span<std::int32_t> iarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, std::span<float> rarr4, std::int32_t larr4, std::int32_t& narr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupIA(idfld2, iarr2, larr2, narr2), GroupR(idfld3, rval3), GroupRA(idfld4, rarr4, larr4, narr4)};
  DsAccess(69, iop, idtab, iarec, g);
}
void DSMX70(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::span<std::int32_t> iarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, float& rval3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupIA(idfld2, iarr2, larr2, narr2), GroupR(idfld3, rval3), GroupC(idfld4, cval4, nchr4)};
  DsAccess(70, iop, idtab, iarec, g);
}
void DSMX71(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, std::span<std::int32_t> iarr2, std::int32_t larr2, std::int32_t& narr2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupIA(idfld2, iarr2, larr2, narr2), GroupRA(idfld3, rarr3, larr3, narr3), GroupC(idfld4, cval4, nchr4)};
  DsAccess(71, iop, idtab, iarec, g);
}
void DSMX72(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::int32_t& ival1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupI(idfld1, ival1), GroupR(idfld2, rval2), GroupRA(idfld3, rarr3, larr3, narr3), GroupC(idfld4, cval4, nchr4)};
  DsAccess(72, iop, idtab, iarec, g);
}
// The highest number in use. All entries share the routine name in messages, so the number alone
// tells them apart, and a further entry needs one of its own.
void DSMX73(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld1, std::span<std::int32_t> iarr1, std::int32_t larr1, std::int32_t& narr1, std::int32_t idfld2, float& rval2, std::int32_t idfld3, std::span<float> rarr3, std::int32_t larr3, std::int32_t& narr3, std::int32_t idfld4, std::span<char> cval4, std::int32_t& nchr4) {
  DsGroup g[] = {GroupIA(idfld1, iarr1, larr1, narr1), GroupR(idfld2, rval2), GroupRA(idfld3, rarr3, larr3, narr3), GroupC(idfld4, cval4, nchr4)};
  DsAccess(73, iop, idtab, iarec, g);
}

}  // namespace ds
