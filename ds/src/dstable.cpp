// Tables and fields: the declarations that fix a directory's record layouts,
// the parameter names, and the argument checks every record routine uses.
//
// A table's fixed part starts with the 20-byte area header; each field is
// placed at the next multiple of its alignment (4 bytes, 8 for the double
// kinds) and IOFLD counts in units of that alignment.  A variable-length
// field holds a three-value descriptor in the fixed part and makes the
// table's ILTAB negative (its magnitude stays the fixed part).  Once records
// exist a layout never changes: re-declarations only compare.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "ds/src/ds.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "startup/util/files.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

constexpr int kNameWords = 4;    // 16 characters
constexpr int kTextWords = 18;   // 72 characters

using Name = std::array<std::int32_t, kNameWords>;

// Packs a name into the four words kept in the directory. Characters after the sixteenth are
// dropped, so names that differ only from the seventeenth on count as the same table or field.
Name PackName(std::string_view name) {
  Name w{};
  utilka::AUXC2I(w, name.substr(0, std::min<std::size_t>(name.size(), 16)), kNameWords);
  return w;
}

bool SameName(std::int64_t at, const Name& name) {
  for (int k = 0; k < kNameWords; ++k)
    if (Wd(at + k) != name[k]) return false;
  return true;
}

// Cuts the text to 4 * n characters and stores it as n words. The buffer has kTextWords words, so
// n must not exceed 18.
void StoreWords(std::int64_t at, std::string_view text, int n) {
  std::array<std::int32_t, kTextWords> w{};
  utilka::AUXC2I(std::span<std::int32_t>(w.data(), n),
                 text.substr(0, std::min<std::size_t>(text.size(), 4 * std::size_t(n))), n);
  for (int k = 0; k < n; ++k) Wd(at + k) = w[k];
}

// Index of word k, counted from 1, in the entry of table t. Entry 1 starts at oftab + WWTAB, not
// at oftab; FldAt counts the same way for fields.
std::int64_t TabAt(std::int32_t t, int k) { return std::int64_t{S().oftab} + WWTAB * std::int64_t{t} + k - 1; }
std::int64_t FldAt(std::int32_t f, int k) { return std::int64_t{S().offld} + WWFLD * std::int64_t{f} + k - 1; }

// Check mode of a JPARAM declaration, from the directory's open status.
std::int32_t DeclMode(std::string_view rname) {
  // The results are modes of DSICTB and DSICFL: 4 wants the number free, 3 accepts it free or in
  // use, 2 wants it already defined.
  switch (S().slot[S().ccdir].dosta) {
    case JNEWRW: return 4;
    case JOLDRW: return 3;
    case JOLDR: return 2;
    default: DsFatal(DsMsg::Internal, rname, {});
  }
}

// Size in bytes (negative for the descriptor of a variable-length kind) and
// alignment of a field in the fixed part.
void FieldSize(std::int32_t kind, std::int32_t lafld, std::int32_t lsfld, std::int64_t& s,
               std::int32_t& a) {
  // A negative count becomes 0; otherwise the product would be negative and DSFLD would take the
  // field for a variable-length one.
  const std::int64_t n = std::max(lafld, 0);
  const std::int64_t text = 4 * std::int64_t{TextWords(lsfld)};
  a = 4;
  switch (kind) {
    case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: s = 4; break;
    case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF: s = 4 * n; break;
    // The minus sign is how DSFLD recognizes a descriptor. Three values of 4 bytes make 12; JDARV
    // below holds three of 8 bytes, hence 24.
    case JIARV: case JAARV: case JRARV: case JCVAV: case JCAVF: s = -12; break;
    case JIARD: case JAARD: case JRARD: case JDARD: s = 8; break;
    case JDVAR: s = 8; a = 8; break;
    case JDARF: s = 8 * n; a = 8; break;
    case JDARV: s = -24; a = 8; break;
    case JCVAF: case JCKEY: s = text; break;
    // Each text of the array fills whole words: with lafld 3 and texts of 3 words, the field takes
    // 3 * 12 = 36 bytes.
    case JCAFF: s = n * text; break;
    default: s = 0; break;
  }
}

// The last field of a table's chain, 0 when it has none.
std::int32_t LastField(std::int32_t t) {
  std::int32_t f = Tab(t, kIffld);
  const std::int32_t mxfld = CurMxfld();
  if (f < 1 || f > mxfld) return 0;
  // The step limit ends the walk even if the links of a directory form a loop.
  for (std::int32_t guard = 0; guard < mxfld; ++guard) {
    const std::int32_t next = Fld(f, kInfld);
    if (next < 1 || next > mxfld) break;
    f = next;
  }
  return f;
}

void ClearRecordAccess(std::int32_t t) {
  for (int k = 1; k <= WWRCA; ++k) Rca(t, k) = 0;
  // These entries start at -1, not 0. For an index table DSFLD sets kIskey again afterwards.
  Rca(t, kIafst) = Rca(t, kIalst) = Rca(t, kIskey) = Rca(t, kIatbl) = Rca(t, kIatb2) = -1;
}

// One name that DSPCOD can translate. The name may have at most 6 characters, because DSPCOD
// copies it whole into a buffer of that size.
struct ParamName {
  const char* name;
  std::int32_t code;
};

// clang-format off
constexpr ParamName kParams[] = {
  {"JNONE", JNONE}, {"JNOADR", JNOADR},
  {"JPUT", JPUT}, {"JGET", JGET}, {"JINS", JINS}, {"JREM", JREM}, {"JAPP", JAPP},
  {"JIARR", JIARR}, {"JRARR", JRARR}, {"JDARR", JDARR},
  {"JALLNX", JALLNX}, {"JALLPV", JALLPV},
  {"JINIT", JINIT}, {"JAPPL", JAPPL},
  {"JSTOFF", JSTOFF}, {"JSTON", JSTON}, {"JSTONL", JSTONL}, {"JSTONR", JSTONR},
  {"JFORWD", JFORWD}, {"JREVER", JREVER},
  {"JPF", JPF}, {"JPRT", JPRT}, {"JPRDT", JPRDT}, {"JPDT", JPDT}, {"JPT", JPT},
  {"JCOMON", JCOMON}, {"JPARAM", JPARAM},
  {"JNEW", JNEW}, {"JOLD", JOLD}, {"JSCR", JSCR},
  {"JNEWRW", JNEWRW}, {"JOLDRW", JOLDRW}, {"JOLDR", JOLDR},
  {"JICHCK", 61}, {"JIEUNI", 62}, {"JIDUNI", 63}, {"JFALMD", 64},
  {"JFIOMD", 65}, {"JFSWMD", 66}, {"JFIODP", 67}, {"JFSWDP", 68},
  {"JIVAR", JIVAR}, {"JIARF", JIARF}, {"JIARV", JIARV}, {"JIARD", JIARD},
  {"JIKEY", JIKEY}, {"JIAKY", JIAKY}, {"JIAK2", JIAK2},
  {"JAVAR", JAVAR}, {"JAARF", JAARF}, {"JAARV", JAARV}, {"JAARD", JAARD},
  {"JAKEY", JAKEY}, {"JAAKY", JAAKY}, {"JAAK2", JAAK2},
  {"JRVAR", JRVAR}, {"JRARF", JRARF}, {"JRARV", JRARV}, {"JRARD", JRARD},
  {"JDVAR", JDVAR}, {"JDARF", JDARF}, {"JDARV", JDARV}, {"JDARD", JDARD},
  {"JCVAF", JCVAF}, {"JCVAV", JCVAV}, {"JCAFF", JCAFF}, {"JCAVF", JCAVF},
  {"JCKEY", JCKEY}, {"JCARD", JCARD},
  {"JMXINT", JMXINT},
};
// clang-format on
static_assert(std::size(kParams) == 70);

}  // namespace

// ---- kinds ------------------------------------------------------------------------

bool IsKeyKind(std::int32_t k) {
  return k == JIKEY || k == JIAKY || k == JIAK2 || k == JAKEY || k == JAAKY || k == JAAK2 ||
         k == JCKEY;
}
bool IsDynamicKind(std::int32_t k) { return k == JIARD || k == JAARD || k == JRARD || k == JDARD; }
// Kinds that need a count in LAFLD. The array keys are among them, so a kind can be both an array
// and a key.
bool IsArrayKind(std::int32_t k) {
  return k == JIARF || k == JIAKY || k == JIAK2 || k == JAARF || k == JAAKY || k == JAAK2 ||
         k == JRARF || k == JDARF || k == JCAFF;
}
// Kinds that need a text length in LSFLD. JCVAV is left out: DSFLD expects JNONE as its length.
bool IsCharKind(std::int32_t k) { return k == JCVAF || k == JCAFF || k == JCAVF || k == JCKEY; }
// The same kinds for which FieldSize gives a negative size; a new variable kind has to be added in
// both places.
bool IsVariableKind(std::int32_t k) {
  return k == JIARV || k == JAARV || k == JRARV || k == JDARV || k == JCVAV || k == JCAVF;
}

// ---- pages ---------------------------------------------------------------------------

namespace {
// Turns an index counted from 1 into a page number counted from 0: index JLNPAG is still on page
// 0, JLNPAG + 1 is on page 1. An index outside the page area is fatal, so callers can use the
// result as a subscript.
std::size_t PageOfIndex(std::int64_t index) {
  const std::int64_t p = (index - 1) / JLNPAG;
  if (index < 1 || p >= S().mxpag) DsFatal(DsMsg::Addressing, "DSPAGE", {static_cast<std::int32_t>(index), 0});
  return static_cast<std::size_t>(p);
}
void Touch(std::size_t p) {
  DsState& s = S();
  // The clock restarts at 1 after JMXINT instead of overflowing.
  s.timec = s.timec == JMXINT ? 1 : s.timec + 1;
  DsTouchPage(static_cast<std::int32_t>(p), s.timec);
}
}  // namespace

// Fixes are counted, so a page fixed twice needs two calls of PgRelease or PgUnfix before its
// count is back at 0.
void PgFix(std::int64_t index) { ++S().fxpag[PageOfIndex(index)]; }

// Gives back one fix and records the use of the page. The count stops at 0, so a surplus release
// does not make it negative.
void PgRelease(std::int64_t index, bool dirty) {
  const std::size_t p = PageOfIndex(index);
  S().fxpag[p] = std::max(S().fxpag[p] - 1, 0);
  if (dirty) DsMarkDirty(static_cast<std::int32_t>(p));
  Touch(p);
}

// Gives back one fix as PgRelease does, but leaves the dirty state and the time stamp of the page
// alone.
void PgUnfix(std::int64_t index) {
  const std::size_t p = PageOfIndex(index);
  S().fxpag[p] = std::max(S().fxpag[p] - 1, 0);
}

void PgTouch(std::int64_t index, bool dirty) { PgTouches(index, dirty, 1); }

// Advances the clock n times, as n separate touches would, while the dirty mark is set once. With
// n = 0 a dirty page is still marked but gets no new time.
void PgTouches(std::int64_t index, bool dirty, int n) {
  const std::size_t p = PageOfIndex(index);
  if (dirty) DsMarkDirty(static_cast<std::int32_t>(p));
  for (int i = 0; i < n; ++i) Touch(p);
}

void PgTouchArea(std::int64_t index, std::int64_t len, bool dirty) {
  const std::size_t p = PageOfIndex(index);
  if (dirty) {
    // Offset of the area within its page, counted from 0: index 2 * JLNPAG + 11 gives page 2 and
    // offset 10. Only the range from here to the capped end is passed on as changed, which is
    // narrower than the page mark of PgTouches.
    const std::int64_t o = (index - 1) % JLNPAG;
    const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(o + len, JLNPAG + std::int64_t{1}));
    DsMarkDirtyWords(static_cast<std::int32_t>(p), static_cast<std::int32_t>(o), to);
  }
  Touch(p);
}

// Maps an area and returns its index, or ends in one of the error reports below; the value of ierr
// decides which. The read past the end is tested before the general file error so that it is
// reported as damage.
std::int32_t MapArea(std::string_view rname, std::int32_t iarec, std::int32_t size, bool rest) {
  std::int32_t ierr = 0;
  const std::int32_t h = DSIADR(iarec, size, ierr, rest);
  if (h == JUNSET) {
    // Pages that the page map does not hold, or that lie past the end of
    // the file: the address came from the file, which is damaged.
    if (ierr == utilka::kAuxReadPastEnd) DsDamaged(rname);
    // A page that could not be read in, or not written out to make room.
    if (ierr > 0) DsFileFailed(rname, ierr);
    // No file error was given, so the message names the address and the page it falls on.
    const std::int64_t w = DsAddrWord(iarec);
    DsFatal(DsMsg::PageMissing, rname, {iarec, static_cast<std::int32_t>(w / JLNPAG)});
  }
  return h;
}

// ---- checks ------------------------------------------------------------------------

void NeedCurrent(std::string_view rname) {
  // Directory slots count from 1; 0 means that none is current. The routines below call this
  // before they read the tables of the current directory.
  if (S().ccdir < 1) DsFatal(DsMsg::NoCurrent, rname, {});
}

// Reports a declaration error and adds it to the error count of the current directory, if there is
// one. Control comes back to the caller, which has to decide for itself whether to go on or
// return.
std::int32_t DescError(DsMsg number, std::string_view rname,
                       std::initializer_list<std::int32_t> values, std::string_view text) {
  DsReport(number, rname, values, text);
  if (S().ccdir >= 1) ++S().slot[S().ccdir].nedir;
  return DsStatus(number);
}

// Checks a table number. Mode 1 is for use of a table: a number out of range or undefined is
// fatal. The other modes only report and set ierr: 2 wants the table defined, 3 checks the range
// alone, and 4 wants the number free. The range comes first because Tab may be read only for a
// valid number. A table counts as defined when its ICODE is not 0.
void DSICTB(std::int32_t mode, std::int32_t idtab, std::int32_t& ierr) {
  constexpr std::string_view kR = "DSICTB";
  ierr = 0;
  NeedCurrent(kR);
  const std::int32_t mxtab = CurMxtab();
  if (idtab < 1 || idtab > mxtab) {
    if (mode == 1) DsFatal(DsMsg::TableRange, kR, {idtab, mxtab});
    ierr = DescError(DsMsg::DescTableRange, kR, {idtab, mxtab});
    return;
  }
  const bool used = Tab(idtab, kIcode) != 0;
  switch (mode) {
    case 1:
      if (!used) DsFatal(DsMsg::TableUndefined, kR, {idtab});
      break;
    case 2:
      if (!used) ierr = DescError(DsMsg::DescTableUndefined, kR, {idtab});
      break;
    case 3: break;
    case 4:
      if (used) ierr = DescError(DsMsg::DescTableDefined, kR, {idtab});
      break;
    default: DsFatal(DsMsg::Internal, kR, {});
  }
}

// Checks a field number with the modes of DSICTB. Modes 3 and 4 belong to declarations, so they
// also demand that a table has been declared for the field to join.
void DSICFL(std::int32_t mode, std::int32_t idfld, std::int32_t& ierr) {
  constexpr std::string_view kR = "DSICFL";
  ierr = 0;
  NeedCurrent(kR);
  const std::int32_t mxfld = CurMxfld();
  if (idfld < 1 || idfld > mxfld) {
    if (mode == 1) DsFatal(DsMsg::FieldRange, kR, {idfld, mxfld});
    ierr = DescError(DsMsg::DescFieldRange, kR, {idfld, mxfld});
    return;
  }
  const bool used = Fld(idfld, kKdfld) != 0;
  const bool declaring = Dct(kIdtbc) != 0;
  switch (mode) {
    case 1:
      if (!used) DsFatal(DsMsg::FieldUndefined, kR, {idfld});
      break;
    case 2:
      if (!used) ierr = DescError(DsMsg::DescFieldUndefined, kR, {idfld});
      break;
    case 3:
      if (!declaring) ierr = DescError(DsMsg::DescNoTable, kR, {});
      break;
    case 4:
      // Both errors can occur in one call; each is reported and counted, and ierr keeps the status
      // of the second.
      if (used) ierr = DescError(DsMsg::DescFieldDefined, kR, {idfld});
      if (!declaring) ierr = DescError(DsMsg::DescNoTable, kR, {});
      break;
    default: DsFatal(DsMsg::Internal, kR, {});
  }
}

// Failures are fatal inside DsCheckedArea, so whenever this returns, ierr is 0.
void DSICAD(std::int32_t idtab, std::int32_t iarec, std::int32_t& ierr) {
  ierr = 0;
  DsCheckedArea(idtab, iarec);
}

// Checks that iarec is the address of a live record and returns the index of its area. If the
// record is live but idtab is not a defined table, the result is JUNSET, which callers must not
// use as an index. An address that leads to no live record is fatal.
std::int32_t DsCheckedArea(std::int32_t idtab, std::int32_t iarec) {
  constexpr std::string_view kR = "DSICAD";
  NeedCurrent(kR);
  // The limit of 6 words before the page end comes from the 20-byte header: 5 words, rounded up to
  // an even number. An address closer to the end could not hold an area.
  const std::int64_t w = DsAddrWord(iarec);
  // Only an even word offset inside the used data space can start an area.
  if (iarec < 1 || w >= DsUsedWords(Dct(kSzdir)) || w % 2 != 0 || w % JLNPAG > JLNPAG - 6)
    DsFatal(DsMsg::NoRecord, kR, {idtab, iarec});
  std::int32_t st = 0;
  // Mapped with the length its table gives its records, as the access that
  // follows maps it, so that a page read in part is read once.
  const bool known = idtab >= 1 && idtab <= CurMxtab() && Tab(idtab, kIcode) != 0;
  // A page that is already there in whole is used directly; only when this gives JUNSET is the
  // area mapped. Length 0 is passed when no defined table can supply one.
  std::int32_t h = DsAreaOnWholePage(w);
  if (h == JUNSET) h = DsMapAreaNotWhole(-iarec, known ? FixedWords(idtab) : 0, st);
  if (h == JUNSET && st > 0) DsFileFailed(kR, st);
  if (h == JUNSET) DsFatal(DsMsg::NoRecord, kR, {idtab, iarec});
  // An area begins with its own address, negated once the record is deleted. For iarec 500, a
  // first word of 500 is a live record, -500 a deleted one, and 12 means that no record starts
  // here.
  const std::int32_t head = Wd(h);
  if (head == iarec) return known ? h : JUNSET;
  if (head == -iarec) DsFatal(DsMsg::RecordDeleted, kR, {idtab, iarec});
  DsFatal(DsMsg::NoRecord, kR, {idtab, iarec});
}

// ---- declarations ----------------------------------------------------------------------

void DSTAB(std::int32_t& idtab, std::string_view nmtab, std::int32_t inist,
           std::string_view txtab) {
  constexpr std::string_view kR = "DSTAB";
  NeedCurrent(kR);
  DsState& s = S();
  const DsSlot& sl = s.slot[s.ccdir];
  const std::int32_t mxtab = CurMxtab();
  std::int32_t st = 0;
  // These checks only report, and st is not looked at. The range test further down is therefore
  // repeated, and it holds at every check level.
  if (s.ichck >= 5) {
    if (sl.pmdir == JPARAM) DSICTB(DeclMode(kR), idtab, st);
    if (inist != JINIT && inist != JNONE) DescError(DsMsg::DescBadInist, kR, {inist, idtab});
  }
  const Name name = PackName(nmtab);
  bool redecl = false;
  std::int32_t t = 0;
  // A table is identified by number under JPARAM or when the caller gives a number; otherwise it
  // is found by name and idtab receives the number.
  if (sl.pmdir == JPARAM || idtab != 0) {
    if (idtab < 1 || idtab > mxtab) {
      DescError(DsMsg::DescTableRange, kR, {idtab, mxtab});
      return;
    }
    t = idtab;
    if (Tab(t, kIcode) != 0) {
      if (SameName(TabAt(t, kNmtab), name))
        redecl = true;
      else
        DescError(DsMsg::DescTableDefined, kR, {idtab});
    }
  } else {
    // The search goes past free entries, since the name may stand further on. With A in entry 1,
    // entry 2 free and B in entry 3, declaring B finds 3 and declaring C takes 2.
    std::int32_t firstFree = 0;
    for (std::int32_t i = 1; i <= mxtab; ++i) {
      if (Tab(i, kIcode) == 0) {
        if (firstFree == 0) firstFree = i;
      } else if (SameName(TabAt(i, kNmtab), name)) {
        t = i;
        redecl = true;
        break;
      }
    }
    if (t == 0) t = firstFree;
    if (t == 0) {
      DescError(DsMsg::DescTableRange, kR, {mxtab + 1, mxtab});
      return;
    }
    idtab = t;
  }

  // SZMIN: the smallest record length among the tables declared before the
  // last one; 6 stands for "not yet known".
  const std::int32_t idtbc = Dct(kIdtbc);
  if (idtbc >= 1 && idtbc <= mxtab) {
    // The previous table has all its fields only now, so its length is taken here, before IDTBC
    // moves on. Bytes are rounded up to words, one word is added and the sum is made even: ILTAB
    // 24 gives 23 / 4 + 2 = 7, then 8. The absolute value is needed because ILTAB is negative for
    // tables with variable-length fields.
    std::int32_t r = (std::abs(Tab(idtbc, kIltab)) - 1) / 4 + 2;
    r += r & 1;
    Dct(kSzmin) = Dct(kSzmin) == 6 ? r : std::min(Dct(kSzmin), r);
  } else {
    Dct(kSzmin) = 6;
  }

  // From here on DSFLD adds its fields to this table.
  Dct(kIdtbc) = t;
  if (!redecl) {
    for (int k = 1; k <= WWTAB; ++k) Tab(t, k) = 0;
    // With no last field, the first field of the new table is not linked into the chain of the
    // table before it.
    Dct(kIdflc) = 0;
    // The fixed part begins with the 20-byte area header, so the first 4-byte field gets IOFLD 5.
    Tab(t, kIltab) = 20;
    Tab(t, kInist) = inist;
    Tab(t, kIcode) = JAPPL;
    for (int k = 0; k < kNameWords; ++k) Wd(TabAt(t, kNmtab) + k) = name[k];
    ClearRecordAccess(t);
  } else {
    // Differences are reported, but the stored values stay as they are.
    if (inist != Tab(t, kInist)) DescError(DsMsg::DescBadInist, kR, {inist, t});
    if (Tab(t, kIcode) != JAPPL) DescError(DsMsg::DescTableChanged, kR, {JAPPL, Tab(t, kIcode), t}, "ICODE");
    // New fields of a re-declared table go after its own last field.
    Dct(kIdflc) = LastField(t);
  }
  // The description is written for a re-declared table too, so the latest text replaces the stored
  // one.
  StoreWords(TabAt(t, kTxtab), txtab, kTextWords);
}

void DSFLD(std::int32_t& idfld, std::string_view nmfld, std::int32_t kdfld, std::int32_t& iktab,
           std::int32_t lblck, std::int32_t lafld, std::int32_t lsfld, std::string_view txfld) {
  constexpr std::string_view kR = "DSFLD";
  NeedCurrent(kR);
  DsState& s = S();
  const DsSlot& sl = s.slot[s.ccdir];
  const std::int32_t mxtab = CurMxtab();
  const std::int32_t mxfld = CurMxfld();
  const bool key = IsKeyKind(kdfld);
  // Key fields and dynamic arrays both own an index table; for other fields iktab and lblck have
  // to be JNONE.
  const bool indexed = key || IsDynamicKind(kdfld);
  std::int32_t st = 0;

  // As in DSTAB, the checks report and the declaration goes on, so one call can report several
  // errors.
  if (s.ichck >= 5) {
    if (sl.pmdir == JPARAM) DSICFL(DeclMode(kR), idfld, st);
    if (kdfld < JIVAR || kdfld > JCKEY) DescError(DsMsg::DescBadKdfld, kR, {kdfld, idfld});
    if (indexed) {
      if (sl.pmdir == JPARAM) DSICTB(DeclMode(kR), iktab, st);
      if (lblck < 2) DescError(DsMsg::DescBadLblck, kR, {lblck, idfld});
    } else {
      if (iktab != JNONE) DescError(DsMsg::DescIktabNotNone, kR, {iktab, idfld});
      if (lblck != JNONE) DescError(DsMsg::DescLblckNotNone, kR, {lblck, idfld});
    }
    if (IsArrayKind(kdfld)) {
      if (lafld < 1) DescError(DsMsg::DescBadLafld, kR, {lafld, idfld});
    } else if (lafld != JNONE) {
      DescError(DsMsg::DescLafldNotNone, kR, {lafld, idfld});
    }
    if (kdfld == JCKEY) {
      if (lsfld < 1 || lsfld > JMXCKY) DescError(DsMsg::DescKeyLsfldRange, kR, {lsfld, JMXCKY, idfld});
    } else if (IsCharKind(kdfld)) {
      if (lsfld < 1) DescError(DsMsg::DescBadLsfld, kR, {lsfld, idfld});
    } else if (lsfld != JNONE) {
      DescError(DsMsg::DescLsfldNotNone, kR, {lsfld, idfld});
    }
  }

  // Without a current table there is no chain and no fixed part to place the field in. This test
  // does not depend on the check level.
  const std::int32_t idtbc = Dct(kIdtbc);
  if (idtbc < 1 || idtbc > mxtab) {
    DescError(DsMsg::DescNoTable, kR, {});
    return;
  }
  const Name name = PackName(nmfld);
  bool redecl = false;
  std::int32_t f = 0;
  if (sl.pmdir == JPARAM || idfld != 0) {
    if (idfld < 1 || idfld > mxfld) {
      DescError(DsMsg::DescFieldRange, kR, {idfld, mxfld});
      return;
    }
    f = idfld;
    if (Fld(f, kKdfld) != 0) {
      if (SameName(FldAt(f, kNmfld), name))
        redecl = true;
      else
        DescError(DsMsg::DescFieldChanged, kR, {idfld, idfld, idfld}, "NMFLD of IDFLD");
    }
  } else {
    // The search by name covers the fields of the whole directory, not just those of the current
    // table. A field of the same name in another table is thus found as a re-declaration, and the
    // IDTBC comparison below reports it.
    std::int32_t firstFree = 0;
    for (std::int32_t i = 1; i <= mxfld; ++i) {
      if (Fld(i, kKdfld) == 0) {
        if (firstFree == 0) firstFree = i;
      } else if (SameName(FldAt(i, kNmfld), name)) {
        f = i;
        redecl = true;
        break;
      }
    }
    if (f == 0) f = firstFree;
    if (f == 0) {
      DescError(DsMsg::DescFieldRange, kR, {mxfld + 1, mxfld});
      return;
    }
    idfld = f;
  }

  // The first field declared becomes the head of the chain that LastField follows.
  if (Tab(idtbc, kIffld) == 0) Tab(idtbc, kIffld) = f;

  // A re-declaration compares each property with the stored one and returns before anything is
  // placed, so offsets and record length do not change.
  if (redecl) {
    auto same = [&](std::int32_t given, std::int32_t stored, std::string_view what) {
      if (given != stored) DescError(DsMsg::DescFieldChanged, kR, {given, stored, f}, what);
    };
    same(kdfld, Fld(f, kKdfld), "KDFLD");
    same(idtbc, Fld(f, kIdtbf), "IDTBC");
    same(lafld, Fld(f, kLafld), "LAFLD");
    same(lsfld, Fld(f, kLsfld), "LSFLD");
    if (indexed) {
      const std::int32_t stored = Fld(f, kIktab);
      // A caller that leaves the number open receives the stored index table, and the comparison
      // below then agrees.
      if (sl.pmdir == JCOMON && iktab == 0) iktab = stored;
      // An index table carries the name of its field, so a different name means that the link is
      // wrong.
      if (stored < 1 || stored > mxtab || !SameName(TabAt(stored, kNmtab), name))
        DescError(DsMsg::DescFieldChanged, kR, {iktab, stored, f}, "NMTAB of IKTAB");
      same(iktab, stored, "IKTAB");
      same(lblck, Fld(f, kLblck), "LBLCK");
    }
    // The next new field is linked after this one, even in the middle of the chain.
    Dct(kIdflc) = f;
    return;
  }

  // A new field, linked after the field declared last.
  for (int k = 1; k <= WWFLD; ++k) Fld(f, k) = 0;
  Fld(f, kKdfld) = kdfld;
  const std::int32_t idflc = Dct(kIdflc);
  // Inserts f between the field declared last and its successor. With the chain 1, 2, 3 and field
  // 2 just re-declared, a new field 4 gives 1, 2, 4, 3. Its place in the record is still after all
  // earlier fields, since that comes from ILTAB and not from the chain.
  if (idflc >= 1 && idflc <= mxfld && idflc != f) {
    const std::int32_t succ = Fld(idflc, kInfld);
    Fld(f, kIpfld) = idflc;
    Fld(f, kInfld) = succ;
    if (succ >= 1 && succ <= mxfld) Fld(succ, kIpfld) = f;
    Fld(idflc, kInfld) = f;
  }
  Dct(kIdflc) = f;
  Fld(f, kIdtbf) = idtbc;
  Fld(f, kLafld) = lafld;
  Fld(f, kLsfld) = lsfld;

  if (indexed) {
    if (sl.pmdir == JPARAM || iktab != 0) {
      if (iktab < 1 || iktab > mxtab) {
        DescError(DsMsg::DescTableRange, kR, {iktab, mxtab});
        return;
      }
      if (Tab(iktab, kIcode) != 0) DescError(DsMsg::DescTableDefined, kR, {iktab});
    } else {
      // Looks for a free table entry and also for a table that already has the name of the field,
      // which is reported.
      std::int32_t t = 0, firstFree = 0;
      for (std::int32_t i = 1; i <= mxtab; ++i) {
        if (Tab(i, kIcode) == 0) {
          if (firstFree == 0) firstFree = i;
        } else if (SameName(TabAt(i, kNmtab), name)) {
          t = i;
          break;
        }
      }
      if (t != 0) {
        DescError(DsMsg::DescFieldChanged, kR, {t, t, f}, "NMTAB of IKTAB");
      } else {
        t = firstFree;
      }
      if (t == 0) {
        DescError(DsMsg::DescTableRange, kR, {mxtab + 1, mxtab});
        return;
      }
      iktab = t;
    }
  }
  Fld(f, kIktab) = iktab;
  Fld(f, kLblck) = lblck;
  for (int k = 0; k < kNameWords; ++k) Wd(FldAt(f, kNmfld) + k) = name[k];
  StoreWords(FldAt(f, kTxfld), txfld, kTextWords);

  // Place the field after the fixed part so far.
  std::int64_t size = 0;
  std::int32_t align = 4;
  FieldSize(kdfld, lafld, lsfld, size, align);
  const std::int64_t l = Tab(idtbc, kIltab);
  std::int64_t mag = std::abs(l);
  // Rounds up to the alignment of the field. With ILTAB 28, a JDVAR field moves to byte 32, gets
  // IOFLD 32 / 8 = 4 and leaves ILTAB at 40; a JIVAR field would start at 28 with IOFLD 7.
  if (mag % align != 0) mag += align - mag % align;
  Fld(f, kIofld) = static_cast<std::int32_t>(mag / align);
  // Once a table has a variable-length field its ILTAB stays negative, also when fixed fields
  // follow. From 24, a JIARV field gives -36 and a JIVAR field after it -40. IVFLD counts just the
  // variable-length ones.
  if (l < 0 || size < 0) {
    Tab(idtbc, kIltab) = static_cast<std::int32_t>(-(mag + std::abs(size)));
    if (size < 0) ++Tab(idtbc, kIvfld);
  } else {
    Tab(idtbc, kIltab) = static_cast<std::int32_t>(mag + size);
  }

  // The count rises for key fields alone, and the first of them is remembered in IFKEY.
  if (key && ++Tab(idtbc, kNokey) == 1) Tab(idtbc, kIfkey) = f;

  // Sets up the entry of the index table. The kind of the field as its ICODE marks the entry as
  // used and sets it apart from a table made by DSTAB, which has JAPPL. IFFLD points back to the
  // indexed field.
  if (indexed) {
    const std::int32_t t = iktab;
    for (int k = 1; k <= WWTAB; ++k) Tab(t, k) = 0;
    Tab(t, kInist) = JNONE;
    Tab(t, kIcode) = kdfld;
    Tab(t, kIltab) = 20;
    Tab(t, kIffld) = f;
    for (int k = 0; k < kNameWords; ++k) Wd(TabAt(t, kNmtab) + k) = name[k];
    ClearRecordAccess(t);
    // Has to follow ClearRecordAccess, which sets this entry to -1.
    Rca(t, kIskey) = IsTwoIndexKind(kdfld) ? 3 : 1;
  }
}

// Finds the code of a parameter name. Both names are compared as 6 characters padded with blanks,
// so a longer name matches by its first 6, and case matters. An unknown name gives 0.
void DSPCOD(std::string_view name, std::int32_t& code) {
  std::array<char, 6> want;
  want.fill(' ');
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 6), want.begin());
  code = 0;
  for (const ParamName& p : kParams) {
    std::array<char, 6> have;
    have.fill(' ');
    const std::string_view n(p.name);
    std::copy(n.begin(), n.end(), have.begin());
    if (have == want) {
      code = p.code;
      return;
    }
  }
}

void DSNREC(std::int32_t idtab, std::int32_t& nrec) {
  std::int32_t st = 0;
  NeedCurrent("DSNREC");
  // A number out of range is fatal at every check level, which protects the read below. An
  // undefined table is noticed only from check level 5 on.
  if (S().ichck >= 5 || idtab < 1 || idtab > CurMxtab()) DSICTB(1, idtab, st);
  nrec = Rca(idtab, kNorec);
}

}  // namespace ds
