// What the record engine of the model database library shares among its
// parts: word access to the current directory's description tables, page
// fixing on word indexes, the argument checks, data space allocation, the
// record chain and the key index.  Not for callers outside the library.
//
// Word numbers below are those of the stored tables (from 1):
//   control table    1 MXTAB 2 MXFLD 3 IDTBC 4 IDFLC 5 SZDIR 6 IADEL
//                    7 SDDIR 8 NDDIR 9 MXDEL 10 SZMIN 16 KEYCP
//   tables table     1 INIST 2 ICODE 3 ILTAB 4 IFFLD 5 IVFLD 6 NOKEY
//                    7 IFKEY 8-11 NMTAB 12-29 TXTAB
//   fields table     1 KDFLD 2 IOFLD 3 IPFLD 4 INFLD 5 IDTBF 6 LAFLD
//                    7 LSFLD 8 IKTAB 9 LBLCK 10-13 NMFLD 14-31 TXFLD
//   record access    1 NOREC 2 IAFST 3 IALST 4 SZREC 5 NDREC 6 NAREC
//                    7 ISKEY 8 NLEVL 9 IATBL 10 IATB2
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsint.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsstate.h"

namespace ds {

// ---- word access --------------------------------------------------------------

// Word i (1-based) of the common block; an index outside it is fatal.
inline std::int32_t& Wd(std::int64_t i) {
  auto& cb = dsstate.cb;
  if (i < 1 || i > static_cast<std::int64_t>(cb.size())) return DsWord(i);
  return cb[static_cast<std::size_t>(i - 1)];
}
// True when words first..last all lie in the common block.
inline bool InBlock(std::int64_t first, std::int64_t last) {
  return first >= 1 && last <= static_cast<std::int64_t>(dsstate.cb.size()) && first <= last + 1;
}
// Before a direct access to words first..last: a word outside the common
// block ends the program as DsWord's addressing error.
inline void NeedBlock(std::int64_t first, std::int64_t last) {
  if (!InBlock(first, last)) DsWord(first < 1 ? first : last);
}

enum DctWord : int {
  kMxtab = 1, kMxfld, kIdtbc, kIdflc, kSzdir, kIadel, kSddir, kNddir, kMxdel, kSzmin, kKeycp = 16
};
// KEYCP of a directory whose key indexes hold each entry's key beside it
// (granule layout only; any other value: the keys are read from the records).
inline constexpr std::int32_t kKeyCopyMark = 1;
enum TabWord : int { kInist = 1, kIcode, kIltab, kIffld, kIvfld, kNokey, kIfkey, kNmtab, kTxtab = 12 };
enum FldWord : int {
  kKdfld = 1, kIofld, kIpfld, kInfld, kIdtbf, kLafld, kLsfld, kIktab, kLblck, kNmfld, kTxfld = 14
};
enum RcaWord : int { kNorec = 1, kIafst, kIalst, kSzrec, kNdrec, kNarec, kIskey, kNlevl, kIatbl, kIatb2 };

inline std::int32_t& Dct(int k) { return Wd(std::int64_t{dsstate.ofdct} + k - 1); }
inline std::int32_t& Tab(std::int32_t t, int k) {
  return Wd(std::int64_t{dsstate.oftab} + std::int64_t{WWTAB} * t + k - 1);
}
inline std::int32_t& Fld(std::int32_t f, int k) {
  return Wd(std::int64_t{dsstate.offld} + std::int64_t{WWFLD} * f + k - 1);
}
inline std::int32_t& Rca(std::int32_t t, int k) {
  return Wd(std::int64_t{dsstate.ofrca} + std::int64_t{WWRCA} * t + k - 1);
}

// Current directory's limits.
inline std::int32_t CurMxtab() { return Dct(kMxtab); }
inline std::int32_t CurMxfld() { return Dct(kMxfld); }
// Whether the key indexes of the current directory hold key copies.
inline bool KeyCopies() { return DsGran() > 1 && Dct(kKeycp) == kKeyCopyMark; }

// ---- field kinds ----------------------------------------------------------------

bool IsKeyKind(std::int32_t kind);
bool IsDynamicKind(std::int32_t kind);
bool IsArrayKind(std::int32_t kind);
bool IsCharKind(std::int32_t kind);
// Kinds whose values lie in the variable part of a record.
bool IsVariableKind(std::int32_t kind);
// Kinds whose values are doubles (8-byte elements).
inline bool IsDoubleKind(std::int32_t kind) { return kind >= JDVAR && kind <= JDARV; }
// Key kinds that keep a second, reverse index.
inline bool IsTwoIndexKind(std::int32_t kind) { return kind == JIAK2 || kind == JAAK2; }
inline std::int32_t TextWords(std::int32_t nchr) { return nchr <= 0 ? 0 : (nchr - 1) / 4 + 1; }
// Words of a record's fixed part with its tail: the size to map it with.
inline std::int32_t FixedWords(std::int32_t idtab) {
  const std::int32_t l = Tab(idtab, kIltab);
  return (l < 0 ? -l : l) / 4 + 1 + ((l % 4) != 0);
}
// LBLCK to the power K for the shape of a key index tree; 0 for a negative
// power, bounded far above any record count.
inline std::int64_t KeyPower(std::int64_t lblck, std::int64_t k) {
  if (k < 0) return 0;
  std::int64_t v = 1;
  for (std::int64_t i = 0; i < k && v <= (std::int64_t{1} << 40); ++i) v *= lblck;
  return v;
}

// A count or distance stored as a real (the descriptors of JRARV and JDARV):
// its nearest integer, held within 32 bits, so that a damaged value (huge,
// infinite, not a number) fails the bounds checks instead of overflowing
// the arithmetic on positions.
inline std::int64_t StoredInt(double v) {
  if (!(v >= -2147483648.0)) return -2147483648LL;
  if (v > 2147483647.0) return 2147483647;
  return std::llround(v);
}

// ---- pages, by the word index of an area's first word ---------------------------

void PgFix(std::int64_t index);
// Release a fixed page; dirty marks it changed.  Both touch the page.
void PgRelease(std::int64_t index, bool dirty);
void PgTouch(std::int64_t index, bool dirty);
// N touches of the page at once (N calls of PgTouch, DIRTY for each).
void PgTouches(std::int64_t index, bool dirty, int n);
// PgTouch for a change within the LEN words of the area at INDEX alone.
void PgTouchArea(std::int64_t index, std::int64_t len, bool dirty);
// Undo a fix without touching the page.
void PgUnfix(std::int64_t index);
// Word index of area IAREC (see DSIADR); a failed mapping ends the program.
std::int32_t MapArea(std::string_view rname, std::int32_t iarec, std::int32_t size,
                     bool rest = true);

// ---- checks ----------------------------------------------------------------------

// Report and count one table or field description error of the current
// directory; returns its number as a status.
std::int32_t DescError(DsMsg number, std::string_view rname,
                       std::initializer_list<std::int32_t> values, std::string_view text = " ");
void DSICTB(std::int32_t mode, std::int32_t idtab, std::int32_t& ierr);
void DSICFL(std::int32_t mode, std::int32_t idfld, std::int32_t& ierr);
void DSICAD(std::int32_t idtab, std::int32_t iarec, std::int32_t& ierr);
// DSICAD's checks, returning the word index of the record's area as mapped
// with the length its table gives, as an access maps it next (JUNSET when
// the table is not defined and the area was mapped without a length).
std::int32_t DsCheckedArea(std::int32_t idtab, std::int32_t iarec);
// Fatal unless a directory is current.
void NeedCurrent(std::string_view rname);

// ---- data space allocation ------------------------------------------------------

void DSIDAL(std::int32_t idtab, std::int32_t& l, std::int32_t& index, std::int32_t& iarec,
            std::int32_t& istat);
// An area DSIDAL would give from the fresh space on the data page it is
// already in, where the page DSIADR found last is that page: its length,
// word index and address, the page and the word index of its start, and
// the used space before it.
struct DsFreshArea {
  std::int32_t l = 0, index = 0, iarec = 0;
  std::int64_t page = 0;
  std::int32_t start = 0;
  std::int64_t szdir = 0;
};
// Whether DSIDAL would give an area asked for as L words so (filled in A),
// with nothing changed.
bool DsFreshOnPage(std::int32_t l, DsFreshArea& a);
// The area A taken, as DSIDAL takes it.
void DsFreshTake(const DsFreshArea& a);
void DSIDLB(std::int32_t index, std::int32_t iarec);

// ---- record chain -------------------------------------------------------------------

void DSIRCI(std::int32_t idtab, std::int32_t l, std::int32_t index, std::int32_t iarec);
void DSIRCD(std::int32_t idtab, std::int32_t index, std::int32_t iarec);
void DSIADI(std::int32_t idtab, std::int32_t index);

// ---- key index ------------------------------------------------------------------------

// Which of the 64 key prints of a kept leaf's run at PR are WANT: bit i
// for print i.
std::uint64_t DsPrintHits(const std::uint16_t* pr, std::uint16_t want);

void DSICKY(std::int32_t idtab, std::int32_t idfld, std::int32_t kind, bool mustsort,
            std::int32_t len, std::int32_t& istat);
void DSIFND(std::int32_t mode, std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct,
            std::int32_t n, std::int32_t nw, std::span<const std::int32_t> key,
            std::int32_t& iarec, std::int32_t& ipos);
void DSIKYB(std::int32_t idfld, std::int32_t jdirct, std::int32_t ipos, std::int32_t& ifirst,
            std::int32_t& ilast, std::int64_t& ibase, std::int32_t& iablk);
// DSIKYB without first putting deferred entries in place: for the upkeep
// routines only, which keep the deferred entries as they stand.
void KeyLeaf(std::int32_t idfld, std::int32_t jdirct, std::int32_t ipos, std::int32_t& ifirst,
             std::int32_t& ilast, std::int64_t& ibase, std::int32_t& iablk);
// Words of the key value of a key field.
std::int32_t KeyWords(std::int32_t idfld);
// Words of a block of the index of key field IDFLD as it is mapped: the
// area header, LBLCK entries and, where the directory keeps key copies,
// LBLCK keys of KeyWords words after them.
std::int32_t KeyBlockWords(std::int32_t idfld);
// Word index of the key copy of position P in a leaf found by DSIKYB
// (IFIRST, IBASE) of an index of LBLCK entries and NW-word keys.
inline std::int64_t KeyCopyAt(std::int64_t ibase, std::int32_t ifirst, std::int32_t p,
                              std::int32_t lblck, std::int32_t nw) {
  return ibase + ifirst + lblck + std::int64_t{p - ifirst} * nw;
}
// Give every key index of the current directory, a directory of the granule
// layout without key copies, blocks that keep them (built anew from its
// entries and records), and mark the directory so.  Where the data space or
// the pool has no room for the new blocks, the directory stays as it was.
void DsKeyCopiesAdd();

// A walker over the leaves of one index of key field IDFLD (direction
// JREVER the reverse index, any other the forward one): the leaf in use
// stays fixed, so that loading records cannot put it out, and another is
// looked up only when a position leaves its range.  An entry read from one
// leaf must be copied before another position is reached.
class DsLeaf {
 public:
  DsLeaf(std::int32_t idfld, std::int32_t jdirct)
      : idfld_(idfld), jdirct_(jdirct), lblck_(Fld(idfld, kLblck)),
        nw_(KeyCopies() ? KeyWords(idfld) : 0) {}
  DsLeaf(const DsLeaf&) = delete;
  DsLeaf& operator=(const DsLeaf&) = delete;
  ~DsLeaf() { Let(); }
  std::int32_t& At(std::int32_t p) {
    if (p < first_ || p > last_) {
      Let();
      std::int32_t blk = 0;
      DSIKYB(idfld_, jdirct_, p, first_, last_, base_, blk);
      PgFix(base_ + first_);
      held_ = true;
    }
    return Wd(base_ + p);
  }
  // The key copy of position P (the directory keeps them), valid as At's;
  // a change is marked with Changed.
  std::int32_t* Key(std::int32_t p) {
    At(p);
    const std::int64_t at = KeyCopyAt(base_, first_, p, lblck_, nw_);
    NeedBlock(at, at + nw_ - 1);
    return &dsstate.cb[static_cast<std::size_t>(at - 1)];
  }
  // The entries of positions P up to the end of P's leaf, but not past
  // LAST (>= P), valid as At's: the first of them, and their count N.
  std::int32_t* Entries(std::int32_t p, std::int32_t last, std::int32_t& n) {
    At(p);
    n = std::min(last, last_) - p + 1;
    NeedBlock(base_ + p, base_ + p + n - 1);
    return &dsstate.cb[static_cast<std::size_t>(base_ + p - 1)];
  }
  // The key copies of N positions from P on, all in P's leaf (as Entries
  // gives them), CopyWords() words each, one after the other.
  std::int32_t* Keys(std::int32_t p, std::int32_t n) {
    At(p);
    const std::int64_t at = KeyCopyAt(base_, first_, p, lblck_, nw_);
    NeedBlock(at, at + std::int64_t{n} * nw_ - 1);
    return &dsstate.cb[static_cast<std::size_t>(at - 1)];
  }
  // Mark the leaf in use changed.
  void Changed() {
    if (held_) PgTouch(base_ + first_, true);
  }
  // Let the leaf go.
  void Let() {
    if (held_) PgRelease(base_ + first_, false);
    held_ = false;
    first_ = 1;
    last_ = 0;
  }
  // Words of a key copy; 0 where the directory keeps none.
  std::int32_t CopyWords() const { return nw_; }

 private:
  std::int32_t idfld_, jdirct_, lblck_, nw_;
  std::int32_t first_ = 1, last_ = 0;
  std::int64_t base_ = 0;
  bool held_ = false;
};

// ---- key index upkeep -------------------------------------------------------------------

void DSIKYI(std::int32_t nokey, std::int32_t idtab, std::int32_t norec, std::int32_t index,
            std::int32_t iarec, std::int32_t& istat);
void DSIKYX(std::int32_t idtab, std::int32_t iarec, std::int32_t index, std::int32_t idfld,
            std::int32_t nw, std::span<const std::int32_t> newkey, bool keep, std::int32_t& istat);
void DSIKYD(bool locate, std::int32_t nokey, std::int32_t idtab, std::int32_t norec,
            std::int32_t iarec);
void DSIKYM(std::int32_t idfld, std::int32_t jdirct, std::int32_t ifrom, std::int32_t ito);
// Put the deferred entries of the index of IDFLD in the current directory
// in their places (IDFLD 0: of every index of the current directory).
void DsKeyPlace(std::int32_t idfld);
// Write the entries of new records still held back (KEYAPPENDS) for the
// index of IDFLD in the current directory (IDFLD 0: for any of its
// indexes) into their leaf.
void DsKeyAppendsPut(std::int32_t idfld);
// For new record IAREC of table IDTAB at position NOREC, whose one key
// field IDFLD gets a key of NW words at once: its entry held back where
// DSIKYI would hold it, with no entries of another index held, and true.
// Its starting key is not written (the key goes over it); the caller
// fixes and touches the record's page as DSIKYI does.  False with nothing
// changed otherwise.
bool DsKeyHeldWith(std::int32_t idtab, std::int32_t norec, std::int32_t iarec, std::int32_t idfld,
                   std::int32_t nw);
inline void DsKeyReady(std::int32_t idfld) {
  if (!dsstate.keyAppends.recs.empty()) DsKeyAppendsPut(idfld);
  if (!dsstate.keyTails.empty()) DsKeyPlace(idfld);
}
// Forget the deferred entries and the known keys of the directory in SLOT
// (closed).
void DsKeyForget(std::int32_t slot);
// Forget the probe keys of the indexes of key field IDFLD of the current
// directory (0: of all its key fields): after any change of their entries
// or of a key value.  APPENDED: the change is a new record's entry after
// every other, or the key put with it, which leaves the keys known of the
// others (DsState::knownKeys) as they are.
void DsKeyProbesDrop(std::int32_t idfld, bool appended = false);
// Forget the keys known of key field IDFLD (0: of every key field) of the
// directory in SLOT.
void DsKnownKeysDrop(std::int32_t slot, std::int32_t idfld);
// The key KEY just put with new record IAREC of table IDTAB, the last entry
// of the index of key field IDFLD: known from now on where that index is
// not kept sorted.
void DsKnownKeyPut(std::int32_t idfld, std::int32_t idtab, std::int32_t iarec, std::span<const std::int32_t> key);
// The keys known of the forward index of key field IDFLD (keys of NW
// words), taken out: none where they are not those of its entries now.
DsState::KnownKeys DsKnownKeysTake(std::int32_t idfld, std::int32_t nw);

// ---- record sort ---------------------------------------------------------------------

// Sort the index of direction JDIRCT of key field IDFLD (keys of NW words)
// over positions 1..NOREC.
void DSISRT(std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct, std::int32_t nw);
// Reorder IX(1..N) so that the NW-word keys at KEYS(IX(j)) ascend (IX(j)
// is ix[j-1], KEYS(i) is keys[i-1]); DSIQS1 for one-word keys.  SPARE, of
// 2 N words or more, is room the sort may use as it likes.
void DSIQSN(std::int32_t n, std::int32_t nw, std::span<const std::int32_t> keys, std::span<std::int32_t> ix,
            std::span<std::int32_t> spare = {});
void DSIQS1(std::int32_t n, std::span<const std::int32_t> keys, std::span<std::int32_t> ix);

}  // namespace ds
