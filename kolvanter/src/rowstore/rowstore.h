// The result-row store of the check runs: the rows (CHK) a member or cone
// check leaves of one member and load case, the code-check text record
// (CTB) that describes their fields, the fixed layouts of that record per
// code of practice and check type, the run's lists of record addresses
// and the usage records (USE, USB) that rank members and braces.
//
// A run is one record of the RUN table in the current superelement's
// directory, keyed by its name (8 characters, right-justified).  Its CTB
// record, keyed by the same name, describes the fields of its result rows;
// a stored result value carries a (line, place) pair and is printed as
// field (line - 1) * MFL + place.  A CHK row is made from the arrays of one
// check call (MemberRunContext): the calling convention of a check routine
// is described with the check-routine table of the member driver.
//
// Texts are fixed-length and blank-padded: an input text is a string_view of
// its declared length, an output text a span of the receiver's length.
// Logicals are integers, true -1 and false 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::rowstore {

// Limits of the code-check text record and of a result row as printed.
inline constexpr std::int32_t kMaxCtbFields = 48;
inline constexpr std::int32_t kMaxCtbHeadings = 5;
inline constexpr std::int32_t kMaxRowValues = 15000;
inline constexpr std::int32_t kMaxRowFieldIds = 100;
inline constexpr std::int32_t kResFactors = 23; // "LRFD RES FACTORS"
inline constexpr std::int32_t kIpfStored = 100; // print field integers a row keeps

// The outcome text of a position that failed by the Euler stress.
inline constexpr std::string_view kEulerFailure = "**Fail** Euler buckling stress exceeded";

// ---- values that are not numbers ---------------------------------------------------
// A check that meets a force or stress that is not finite cannot conclude:
// its position and load case are stored as a failure with the usage NaN
// and this outcome text, and NaN ranks above every usage, so that no later
// position or load case hides it and the summary counts it as a failure.
inline constexpr std::string_view kNotFiniteFailure = "*Not finite*";
// The outcome text of a position whose damage a damage routine refused
// (an SN curve it cannot use), stored with the usage NaN as above.
inline constexpr std::string_view kRefusedFailure = "*Refused*";
// Whether usage U takes the place of WORST as the governing usage: it is
// larger, or it is not a number where WORST still is one.
bool UsageGoverns(float u, float worst);
// The number of values of V that are not finite.
std::int32_t NotFiniteCount(std::span<const float> v);

static_assert(session::kMaxResults <= 255, "a position's text slots count in a byte");
constexpr std::array<std::uint8_t, session::kMaxPositions> AllTextSlots() {
  std::array<std::uint8_t, session::kMaxPositions> a{};
  a.fill(static_cast<std::uint8_t>(session::kMaxResults));
  return a;
}

// The arrays of one check call of the member driver: the input the
// driver fills for one member and load case, and what the check routine
// writes, which CHKPUT stores as a row.
struct MemberRunContext {
  // ---- in ------------------------------------------------------------------------
  std::int32_t imem = 0;   // member record
  std::int32_t icpx = 0;   // complex flag of the load case (1, 2: phases swept)
  std::int32_t ires = 0;   // load-case record
  std::int32_t npos = 0;   // check positions
  std::array<std::int32_t, session::kMaxPositions> iext{};           // external element per position
  std::array<strlib::FText<21>, 15> mtxt{};          // member texts MTXT(1..15)
  std::array<float, 16> mdat{};                      // stability data MDAT(1..16)
  strlib::FText<6> limsta;                           // "NORMAL", "STORM ", "QUAKE "
  float faclim = 1.0f;                               // allowable-stress factor
  std::int32_t nphase = 1;                           // phases to check
  std::array<float, kResFactors> resfac{};           // LRFD resistance factors
  strlib::FText<8> stypm;                            // section type at mid-length

  // ---- out -----------------------------------------------------------------------
  std::array<float, session::kMaxResults * session::kMaxPositions> resv{};
  // Text results, "**" where a slot holds none: write them through Rtxt(),
  // which keeps RTXTTOP, so that ResetTexts() has only the written ones
  // to put back.
  std::array<strlib::FText<16>, session::kMaxResults * session::kMaxPositions> rtxt{};
  std::array<strlib::FText<72>, session::kMaxPositions> pmsg{};
  std::array<std::int32_t, session::kMaxPositions> iphase{};         // in/out: governing phase
  std::array<std::int32_t, 2 * session::kMaxResults> ipf{};
  std::array<std::int32_t, session::kMaxPositions> nres{};
  std::array<float, session::kMaxPositions> ufpos{};
  std::int32_t iworst = 0;
  float ufmax = 0.0f;
  std::int32_t status = 0;
  // Per position the highest text slot that may not hold "**": those above
  // it do.  A fresh context's texts are blank, so at first all of them.
  std::array<std::uint8_t, session::kMaxPositions> rtxtTop = AllTextSlots();

  static constexpr std::size_t Slot(int j, int i) {
    return static_cast<std::size_t>((i - 1) * session::kMaxResults + (j - 1));
  }
  static constexpr std::size_t Pos(int i) { return static_cast<std::size_t>(i - 1); }
  float& Resv(int j, int i) { return resv[Slot(j, i)]; }
  strlib::FText<16>& Rtxt(int j, int i) {
    std::uint8_t& top = rtxtTop[Pos(i)];
    if (j > top) top = static_cast<std::uint8_t>(j);
    return rtxt[Slot(j, i)];
  }
  // Every text slot of positions 1 to NPOS back to "**", as a check routine
  // finds them, writing only those that may hold another text.
  void ResetTexts(std::int32_t npos) {
    const strlib::FText<16> none("**");
    for (int i = 1; i <= std::clamp(npos, 0, session::kMaxPositions); ++i) {
      std::uint8_t& top = rtxtTop[Pos(i)];
      const std::size_t first = Slot(1, i);
      std::fill_n(rtxt.begin() + static_cast<std::ptrdiff_t>(first),
                  std::min<std::size_t>(top, rtxt.size() - first), none);
      top = 0;
    }
  }
  strlib::FText<72>& Pmsg(int i) { return pmsg[Pos(i)]; }
  std::int32_t& Iphase(int i) { return iphase[Pos(i)]; }
  std::int32_t& Nres(int i) { return nres[Pos(i)]; }
  float& Ufpos(int i) { return ufpos[Pos(i)]; }
  // IPF(k, j): k 1 the line, 2 the field of slot j.
  std::int32_t& Ipf(int k, int j) { return ipf[static_cast<std::size_t>(2 * (j - 1) + (k - 1))]; }
  strlib::FText<21>& Mtxt(int k) { return mtxt[static_cast<std::size_t>(k - 1)]; }
  float& Mdat(int k) { return mdat[static_cast<std::size_t>(k - 1)]; }
  float Mdat(int k) const { return mdat[static_cast<std::size_t>(k - 1)]; }
};

// The fields of a CHK row, the one list of their names: the writer, the
// reader and the access layer's readers of stored usage take their
// handles from here.  Like every remembered handle they are forgotten
// when another database is opened.
struct ChkRowFields {
  dbx::Cached nam{"CHK.NAM"}, pos{"CHK.POS"}, pvl{"CHK.PVL"}, pha{"CHK.PHA"}, ltp{"CHK.LTP"},
      stp{"CHK.STP"}, snm{"CHK.SNM"}, cms{"CHK.CMS"}, crs{"CHK.CRS"}, idx{"CHK.IDX"},
      rrs{"CHK.RRS"}, wst{"CHK.WST"}, usf{"CHK.USF"}, ufa{"CHK.UFA"}, ipf{"CHK.IPF"};
};
inline ChkRowFields chkRowFields;

// ---- code-check text table -----------------------------------------------------------
// Writes the CTB record of run NAME for the layout of (CODE, TYPE).  STATUS
// is not set on entry: unchanged for a code without layouts, -1 (reported)
// for a known code without a layout of TYPE, otherwise the status of the
// record creation.
void CTBDEF(std::string_view name, std::string_view code, std::string_view type,
            std::int32_t& status);
// Reads the CTB record of run NAME: headings (texts of 72) and their count,
// fields per line, field count, names, texts (72) and formats (1) of the
// fields, and the flags of print LEVEL ("FULL", "SUMMARY", "MEDIUM",
// "BRIEF"; another level leaves FLAGS alone).  STATUS 0, or 1 with both
// counts 0 when the run has no CTB record.
void CTBGET(std::string_view name, std::string_view level, std::span<std::int32_t> flags,
            ds::DsTexts headings, std::int32_t& nhead, std::int32_t& mfl, std::int32_t& nfld,
            ds::DsTexts names, ds::DsTexts texts, ds::DsTexts formats, std::int32_t& status);

// ---- reading the result rows ------------------------------------------------------------
// One CHK row at address IROW.  ORDER "MWL" or "MWS" also gives the member
// and load-case records of the row; other orderings leave them alone.  No
// array receives more than its span holds or than the limits above.
void CHKGET(std::string_view order, std::int32_t& imem, std::int32_t& ilcs, std::int32_t irow,
            std::int32_t& npos, std::span<float> pvl, std::span<float> pha, std::span<char> ltp,
            ds::DsTexts stp, ds::DsTexts snm, std::span<std::int32_t> idx, std::span<float> rrs,
            ds::DsTexts crs, ds::DsTexts cms, std::int32_t& wst, std::span<float> ufa,
            std::span<std::int32_t> ipf, std::int32_t& status);
// The value counts and values of the CHK row at IROW, of NPOS positions, as
// each position holds them: COUNTS one a position (as stored when they are
// not NPOS), VALUES each position's in turn.
void ChkRowValues(std::int32_t irow, std::int32_t npos, std::vector<std::int32_t>& counts,
                  std::vector<float>& values);
// Which of the N positions of a row read by CHKGET are printed for ORDER and
// RANGE ("ABOVE", "BELOW", otherwise between LIM[0] and LIM[1]): SKIP true
// for a position not printed; KEEP false when the row is not printed.  A
// blank outcome of a position at usage factor -99 becomes the Euler
// buckling outcome.
void CHKFTX(std::string_view order, std::string_view range, std::span<const float> lim,
            std::int32_t n, ds::DsTexts outcomes, std::span<const float> uf, std::int32_t worst,
            std::span<std::int32_t> skip, std::int32_t& keep);

// ---- writing the result rows, run lists and usage records ----------------------------------
// One CHK row of the arrays of a check call (member IMEM, load case IRES):
// the text slots of RESV receive their text index, UFMAX becomes -99.0
// when a position failed by the Euler stress; IROW the new row.
struct RowInput {
  std::int32_t imem = 0, ires = 0, irun = 0, npos = 0;
  std::span<float> pvl, pha;
  std::string_view limsta;
  std::span<strlib::FText<8>> sectyp, secnam;
};
void CHKPUT(const RowInput& in, MemberRunContext& c, std::int32_t& irow);
// A CHK row as it is stored, field by field: NPOS positions, their value
// counts, positions, phases, usages and texts (8, 8 and 72 characters
// each), every position's values in turn (a text slot holding its text's
// 1-based index in CRS, 16 characters a text), the print field integers,
// the limit-state code, the worst position and the row's usage.
struct ChkRowView {
  std::int32_t imem = 0, ires = 0, npos = 0;
  std::span<const std::int32_t> nres;
  std::span<const float> pvl, pha, ufa;
  std::span<const char> stp, snm, cms;
  std::span<const float> rrs;
  std::span<const char> crs;
  std::span<const std::int32_t> ipf;
  std::array<char, 3> ltp{};
  std::int32_t iworst = 0;
  float ufmax = 0.0f;
};
// The row CHKPUT stores of IN and C, C changed as CHKPUT changes it; the
// views point into IN, C and buffers of the library that the next call
// fills again.
ChkRowView ChkRowOf(const RowInput& in, MemberRunContext& c);
// Store ROW (CHKPUT's second half), whose counts must be those of its
// views; IROW the new row, -1 when the database could not take it.
void ChkRowStore(const ChkRowView& row, std::int32_t& irow);
// The words of a mask of N value slots of a CHK row, a bit a slot.
constexpr std::int32_t ChkMaskWords(std::int32_t n) { return (n + 31) / 32; }
// A CHK row in the words the database holds it in (ds::DsStoredValue):
// the counts of its positions, values, texts and print field integers,
// and the words of its fields one after the other.  The parts that seldom
// change within a member come first, the positions (reals), section types
// and names (2 words each; one of each when every position has the first
// position's) and the print field integers (see StoredPrintFieldWords),
// so that they keep their place while those counts stay; then the member
// and load case, the value counts (one when every position has the first
// position's, then the mask of the values kept once, see KeptOnce),
// phases and usages of the positions, the values, the outcomes (18 words
// each), the texts (4 words each), and the number of positions, the worst
// position, the row's usage and the limit-state code, a word each.
struct ChkStoredRow {
  // NOUT the outcome texts stored: none when every one is blank, NPOS when
  // each position's is stored as it is, fewer when they are packed (see
  // OutcomeWidth); NPHA the positions whose phase angles are stored, none
  // when every one is zero; NSEC the section types and names stored and
  // NIDX the value counts, one when every position has the first
  // position's, else NPOS; NMASK the words of the mask of the values kept
  // once, none when every position's values are stored (NTOT the values
  // stored either way).
  std::int32_t npos = 0, ntot = 0, ntxt = 0, nipf = 0, nout = 0, npha = 0, nsec = 0, nidx = 0, nmask = 0;
  std::vector<std::int32_t> words;

  static constexpr std::size_t kNameWords = 2, kOutcomeWords = 18, kTextWords = 4, kTailWords = 4;
  // A stored word of four blanks.
  static constexpr std::int32_t kBlankWord = 0x20202020;
  static constexpr std::int32_t kMaxMaskWords = ChkMaskWords(session::kMaxResults);
  // The slots whose value is the same at every position of a row (the
  // section's allowables, the index of a text every position holds) are
  // stored once: the value counts are then the one count N of every
  // position, stored as -N, and a mask of N bits (bit J % 32 of word J / 32
  // for slot J + 1) of the NC slots kept once; the values are those slots'
  // in slot order, then each position's others in turn.  Counts that hold
  // no such mask have N 0.
  struct KeptOnce {
    std::int32_t n = 0, nc = 0;
    std::array<std::uint32_t, kMaxMaskWords> bits{};
    bool Once(std::int32_t j) const {
      return (bits[static_cast<std::size_t>(j / 32)] >> (j % 32) & 1u) != 0;
    }
    // The values stored for NPOS positions.
    std::int32_t Stored(std::int32_t npos) const { return nc + npos * (n - nc); }
  };
  // The mask the stored value counts IDX hold: N 0 when they hold none, or
  // one of more slots than a position has, or naming slots past N.
  static KeptOnce KeptOnceOf(std::span<const std::int32_t> idx);
  // Where each part starts in WORDS, and the words of all of them.
  struct Parts {
    std::size_t pvl, stp, snm, ipf, nam, idx, pha, ufa, rrs, cms, crs, tail, size;
  };
  // Whether N stored values of a part that holds one for every position,
  // or one for all of them, are those of a row of NPOS positions.
  static bool OneOrEach(std::int32_t npos, std::int32_t n) { return n == npos || (n == 1 && npos > 1); }
  // Whether the counts of stored outcomes, phases, sections, value counts
  // and mask words are those a row of NPOS positions can have.
  static bool PartsKnown(std::int32_t npos, std::int32_t nout, std::int32_t npha, std::int32_t nsec,
                         std::int32_t nidx, std::int32_t nmask) {
    return 0 <= nout && nout <= npos && (npha == 0 || npha == npos) && OneOrEach(npos, nsec) &&
           OneOrEach(npos, nidx) && 0 <= nmask && nmask <= kMaxMaskWords &&
           (nmask == 0 || (nidx == 1 && npos > 1));
  }
  // The characters of each position's outcome when NOUT (0 < NOUT < NPOS)
  // texts of 72 characters hold those of NPOS positions: the texts read as
  // one, each position's outcome is the next WIDTH characters, the rest of
  // it blank.  A row stores as few texts as hold its longest outcome at
  // that width, so the width follows from the two counts alone; at NOUT
  // NPOS each text is its position's outcome, as rows always were.
  static std::int32_t OutcomeWidth(std::int32_t npos, std::int32_t nout) {
    return nout >= npos ? 72 : 72 * nout / npos;
  }
  bool PartsKnown() const { return PartsKnown(npos, nout, npha, nsec, nidx, nmask); }
  Parts Layout() const {
    const auto np = static_cast<std::size_t>(std::max(npos, 0));
    const auto ns = static_cast<std::size_t>(std::max(nsec, 0));
    Parts p{};
    p.pvl = 0;
    p.stp = p.pvl + np;
    p.snm = p.stp + kNameWords * ns;
    p.ipf = p.snm + kNameWords * ns;
    p.nam = p.ipf + static_cast<std::size_t>(std::max(nipf, 0));
    p.idx = p.nam + 2;
    p.pha = p.idx + static_cast<std::size_t>(std::max(nidx, 0) + std::max(nmask, 0));
    p.ufa = p.pha + static_cast<std::size_t>(std::max(npha, 0));
    p.rrs = p.ufa + np;
    p.cms = p.rrs + static_cast<std::size_t>(std::max(ntot, 0));
    p.crs = p.cms + kOutcomeWords * static_cast<std::size_t>(std::max(nout, 0));
    p.tail = p.crs + kTextWords * static_cast<std::size_t>(std::max(ntxt, 0));
    p.size = p.tail + kTailWords;
    return p;
  }
};
// The print fields of a row as they are stored: without their trailing
// pairs of zeros, which name no field (a reader takes the missing ones as
// zeros).
std::span<const std::int32_t> StoredPrintFields(std::span<const std::int32_t> ipf);
// The print field pairs (line, place) of a row (CHK or PCH) are stored in
// fewer words where they can be, M pairs so:
// - slot after slot, eight places a line ((1, 1) to (1, 8), (2, 1) and on,
//   as most checks print their values): the one word -M;
// - lines and places below 256: the word -M, then two pairs a word, a byte
//   each, line, place, line, place from the lowest byte up.
// A print field integer is never negative, so pairs stored as they are
// (those of older rows, or of a line or place past 255) tell themselves
// from both.
inline constexpr std::size_t kPackedPrintFieldsMost = 1 + (session::kMaxResults + 1) / 2;
// The words a row stores for its print field integers IPF: IPF itself, or
// the packed words in ROOM.
std::span<const std::int32_t> StoredPrintFieldWords(std::span<const std::int32_t> ipf,
                                                    std::array<std::int32_t, kPackedPrintFieldsMost>& room);
// The print field integers of a row stored as STORED into OUT, as many as
// it has room for.  The count of them put there.
std::size_t PrintFieldsRead(std::span<const std::int32_t> stored, std::span<std::int32_t> out);
// The stored form of ROW into OUT, whose buffer is reused.
void ChkRowEncode(const ChkRowView& row, ChkStoredRow& out);
// Store ROW of member IMEM, made by ChkRowEncode or put together from its
// words (as a worker process hands it over) with WORDS of the size its
// counts give; IROW the new row, -1 when the database could not take it.
// The row is that of ChkRowStore of the view it was made of.
void ChkStoredStore(const ChkStoredRow& row, std::int32_t& irow);
// The records ChkStoredStore would store of a worker's rows, made as
// images (ds::DsRecordImage) for the run's process to put in their places,
// one over the other: the rows of one run, each made by ChkRowEncode.  A
// row of the counts of the row before takes that one's record with its own
// values put in, since the database made that record of the same fields
// and word counts; any other is made anew.
class ChkImageMaker {
 public:
  // The record of ROW; null when the database makes no image of a CHK
  // record (or ROW is no row), and the row is then sent and stored as it is.
  const ds::DsRecordImage* Make(const ChkStoredRow& row);

 private:
  using Counts = std::array<std::int32_t, 9>;
  static Counts CountsOf(const ChkStoredRow& row) {
    return {row.npos, row.ntot, row.ntxt, row.nipf, row.nout, row.npha, row.nsec, row.nidx, row.nmask};
  }
  // Where the words of each of the record's values come from in a row's
  // words, and go to in the record's.
  struct Copy {
    std::size_t from, to, n;
  };
  ds::DsRecordImage image_;
  Counts counts_{};
  std::size_t words_ = 0;
  bool known_ = false;
  std::vector<Copy> copies_;
};
// The CHK record of IMAGE stored; IROW the new row, -1 when the database
// could not take it.  False, with nothing stored, when IMAGE is not of the
// CHK table.
bool ChkImageStore(const ds::DsImageView& image, std::int32_t& irow);
// What CHKPUT does to the context of NPOS positions before it stores the
// row: each text slot (one whose text is not "**") takes the 1-based index
// of its text among the row's texts in position-then-slot order, a text
// the same as one before it taking that one's index, and UFMAX becomes
// -99.0 when a position failed by the Euler stress.  TEXTS, when given,
// receives the texts (16 characters each) in that order, each once.
void ChkIndexTexts(MemberRunContext& c, std::int32_t npos, std::vector<char>* texts);
// Appends N addresses of ADDR to the run's list KIND ("RES", "MEM",
// "LCS"; any other kind does nothing).
void RUNARR(std::string_view kind, std::int32_t irun, std::span<const std::int32_t> addr,
            std::int32_t n);
// A pending list of record addresses of a run (KIND one of RUNARR's or
// "WST", "RWS", "WSB", "BWS"), written to the run record each time it
// holds its batch and at the end.
class RunList {
 public:
  RunList(std::string_view kind, std::size_t batch) : kind_(kind), batch_(batch) {
    v_.reserve(batch);
  }
  void Add(std::int32_t irun, std::int32_t addr);
  // The pending addresses appended to the run's list.  False when the
  // database could not take them all (it has told so): the list is then
  // refused, the addresses it did not take stay pending, and it writes no
  // more, so that a run that is not kept can discard them.
  bool Flush(std::int32_t irun);
  // The pending addresses dropped unwritten, for a run that is not kept;
  // with TAB positive the records they name are deleted from that table.
  void Discard(std::int32_t tab);
  std::size_t Pending() const { return v_.size(); }
  bool Refused() const { return refused_; }
  std::string_view Kind() const { return kind_; }

 private:
  std::string_view kind_;
  std::size_t batch_;
  std::vector<std::int32_t> v_;
  bool refused_ = false;
};
// The usage record of a member ("MEMBER") or brace ("JOINT"); nothing for
// a usage factor of exactly 0.  UMAX the run's largest absolute usage
// factor so far.
void USENUL(std::string_view kind, std::string_view jnt, std::string_view mem,
            std::string_view res, float uf, std::int32_t irow, float& umax);
// The row of USENUL in the usage table TABLE ("USE" of members and
// joints, "USB" of the braces of a joint check); false when the database
// could not make its record (a usage of 0 has none and is true).
bool UsageRowPut(std::string_view table, std::string_view kind, std::string_view jnt,
                 std::string_view mem, std::string_view res, float uf, std::int32_t irow, float& umax);
// The code of a load case's limit state as result rows store it: "OPR"
// for "NORMAL", "EQU" for "QUAKE", otherwise its first three characters,
// held in OUT.
std::string_view LimitStateCode(std::string_view limsta, std::array<char, 3>& out);
// The key sorting of the usage records off ("OFF") or on.
void USESRT(std::string_view kind, std::string_view mode);
// The sort key of usage factor U in a run whose largest absolute usage is
// UMAX; a non-finite U counts as a failure mark (reported by the caller).
std::int32_t UsageKey(float u, float umax);

// Every remembered field handle and row buffer of the library (tests).
void RowstoreResetForTest();

}  // namespace kolvanter::rowstore
