// Internal to the prints library: the report frame that every report of
// the library shares, and the line builders of the settings prints.
//
// The frame defines a report's print table afresh on every call (a table
// of the same name left from an earlier print is freed first), with mode 3
// (fields placed one after the other, their headings above them), one
// title line and one record line, and activates it on the current print
// destination.  Every call writes the report's one status S, so that after
// the report S holds the status of the last print-table call and ISTAT is
// 1 when that is not 0.  After every output call the report asks PTPEND
// whether the user stopped; a stop ends the report quietly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "numlib/numconst.h"

namespace kolvanter::prints::frame {

// A field of a report's record line.
struct Field {
  int seq;
  std::string_view heading;
  std::string_view text;  // shown in the nomenclature
  std::string_view type;  // "I", "F", "E", "A", "DF", "DE"
  int width;
  int decimals;           // 0 for "I" and "A"
};

// Resets the line state and begins table NAME afresh (a table left under
// that name is freed first) with TITLES, up to its record: TABLE its
// number, S the last status.
void BeginTable(std::string_view name, std::span<const std::string_view> titles, int& table,
                int& s);
// Resets the line state, defines table NAME with TITLE and FIELDS on one
// record line and activates it: TABLE its number, S the last status.
void DefineTable(std::string_view name, std::string_view title, std::span<const Field> fields,
                 int& table, int& s);
// As above with one title line for each of TITLES.
void DefineTable(std::string_view name, std::span<const std::string_view> titles,
                 std::span<const Field> fields, int& table, int& s);

// Whether the user has chosen to stop the output (asked after every output
// call).
bool Stopped();

// TEXT written as one line of the active table; true when the user
// stopped.  A blank text writes an empty line.
bool Line(int table, std::string_view text, int& s);

// The joint iterator opened on the dialog field "JntNam"; false when it
// selects nothing (the iterator has said why) and no iterator is open.
bool OpenJoints();

// The braces of a joint as GTJBRC lists them, with the chord each meets
// and the relative positions of both at the joint; COUNT of them, at most
// the 80 a joint holds.
struct JointBraces {
  static constexpr std::size_t kMax = 80;
  std::array<std::int32_t, kMax> braces{}, chords{};
  std::array<float, kMax> braceRel{}, chordRel{};
  std::size_t count = 0;
};
JointBraces ReadBraces(std::int32_t joint);

// The opening of a table of records that is defined and activated: its
// nomenclature, two blank lines and a page break of MODE (PTNPAG: 1 at
// once, 2 when the next record does not fit).  True when the user stopped,
// and then nothing more is written.
bool OpenRecordTable(int table, int mode, int& s);

// The frame of a settings or listing print: table NAME carrying TITLE only
// (the two text fields are never filled), no heading repeated at page
// breaks, no nomenclature, two blank lines.  False when the user stopped.
bool OpenTextPrint(std::string_view name, std::string_view title, std::span<const Field> fields,
                   int& table, int& s);

// ---- line builders ------------------------------------------------------------------
// VALUE edited with FORMAT (an edit format such as "(F5.3)"), left-adjusted.
std::string Real(float value, std::string_view format);
// LINE blank-padded to column COL - 1, then VALUE.
std::string At(std::string line, int col, std::string_view value);
// A name or text left-adjusted in its declared length.
std::string Left(std::string_view text);

// ---- member rows --------------------------------------------------------------------
// The label of a check position REL in a member row: the name of end
// joint J1 below 0.01, that of J2 above 0.99, else REL as "(F4.2)"; the
// text left-adjusted.
std::string PositionLabel(float rel, std::string_view j1, std::string_view j2);
// As PositionLabel, REL right-aligned in eight characters.
std::string RightPositionLabel(float rel, std::string_view j1, std::string_view j2);
// The two lines FIRST and SECOND told at level 1.
void Tell(std::string_view first, std::string_view second);
// Whether the load-case and the member selections are there, the member
// iterator then open; else the missing one is told, with TERMINATED, and
// ISTAT is 1.
bool OpenSelections(std::string_view terminated, int& istat);
// The result kind text of a load case's complex kind ICPX: "DYN" for 1,
// "COM" for 2, else "STA".
std::string_view ResultKind(std::int32_t icpx);
// A section type as the member tables show it in four characters: "GENE"
// for "GBEAMG", "L" for "GLSECR", "I" for "GIORHR", else characters 2 to 5
// of the type name, blank-padded ("BOX " for "GBOX").
std::string SectionCode(std::string_view type);

// The member iterator opened on the dialog field "MemNam"; false, with
// ISTAT 1, when it selects nothing (the iterator said why).
bool OpenMembers(int& istat);
// A member of a member report: its name and its end joints' names as
// stored (blank for an end without a joint), and its length.
struct MemberHead {
  std::int32_t rec = -1;
  std::string name, j1, j2;
  float length = 0.0f;
};
MemberHead ReadMember(std::int32_t rec);

// A report command: CALLBACK with ACTION.  When a print file could not be
// opened on the way the print-table module has told why, and the command
// was not carried out: ISTAT 1.
void Report(void (*callback)(std::string_view action, int& istat), std::string_view action,
            int& istat);

}  // namespace kolvanter::prints::frame

// ---- the result tables of stored runs -------------------------------------------------
// What the member, punch and joint fatigue result prints share.  Each
// defines its table from the run's code-check layout: six fixed columns on
// every record line, then the layout's printed fields.  Field k of the
// layout lies on line (k - 1) / (fields per line) + 1 whether it is printed
// or not; the printed fields of a line take the sequence numbers 7, 8, ...
// in layout order.  A stored value carries the (line, place) pair of its
// field, the field being (line - 1) * (fields per line) + place.
namespace kolvanter::prints::restab {

inline constexpr int kFixedSeq = 6;
// A record has at most eight lines; a layout field below the last line
// has no place.
inline constexpr int kMaxLines = 8;

// The place of a layout field in the record; line 0 when it is not
// printed.
struct Place {
  int line = 0, seq = 0;
  char format = ' ';
};
using Places = std::array<Place, rowstore::kMaxCtbFields>;

// A run's code-check layout as CTBGET reads it for one print level.
struct Layout {
  std::vector<std::string> headings;
  std::int32_t perLine = 1;  // at least 1
  std::int32_t nfld = 0;
  std::array<std::int32_t, rowstore::kMaxCtbFields> flags{};
  std::string names, texts, formats;
  std::string_view Name(std::int32_t k) const;  // k from 1, 16 characters
  std::string_view Text(std::int32_t k) const;  // 72 characters
  char Format(std::int32_t k) const;
  // (fields - 1) / (fields per line) + 1, at most kMaxLines.
  int Lines() const;
};
Layout ReadLayout(std::string_view run, std::string_view level);

// The title line of a usage-factor RANGE with its limits "(F6.2)"; empty
// for another range.
std::string RangeLine(std::string_view range, std::span<const float> lim);
void DefineCell(int table, int line, int seq, std::string_view heading, std::string_view text,
                std::string_view type, int width, int decimals, int& s);
// Places the printed fields of LAYOUT on a record of LINES lines into
// PLACES; DEFINE(k, place) defines field k there.
// The width of the outcome column of LAYOUT.  A layout without a result
// field on its first line ends that line with the outcome, which is then as
// wide as the outcome texts of a position that could not be checked, so
// that they show whole; otherwise the usual 8.
int OutcomeWidth(const Layout& layout);
void PlaceFields(const Layout& layout, int lines, Places& places,
                 const std::function<void(std::int32_t, const Place&)>& define);
// The print table refuses a record line without fields: each line from
// FIRST to LINES that holds no printed field gets one blank column.
void FillEmptyLines(int table, const Places& places, int first, int lines, int& s);
// Ends the definition of TABLE (named NAME), activates it, writes its
// nomenclature and an empty message line and breaks the page; true when
// the user stopped.
bool OpenTable(std::string_view name, int table, int& s);
// The values k = 1 to M of one position: value k, VALUES[OFFSET + k - 1],
// goes to the field that its identifier pair in IPF names, by the field's
// format ("A" the text TEXT(v, k) gives, "I" the rounded integer, else the
// real); a field without a place is skipped.
void PutValues(int table, const Places& places, std::int32_t perLine,
               std::span<const std::int32_t> ipf, std::span<const float> values,
               std::int32_t offset, std::int32_t m,
               const std::function<std::string(float, std::int32_t)>& text, int& s);
// The end of a block of rows: a one-line page reserve when RESERVE, then
// an empty separator line; true when the user stopped.
bool EndBlock(int table, bool reserve, int& s);
// The label of a check position REL at a member with end joints J1 and J2:
// J1 below 0.001, J2 above 0.999, else REL as "(F4.2)"; left-justified.
std::string PositionText(float rel, std::string_view j1, std::string_view j2);
// The two limits of a range (0 where the caller gave none).
std::array<float, 2> Limits(std::span<const float> limits);
// A phase in radians as whole degrees.
std::int32_t Degrees(float radians);
// An angle in radians in degrees: times 180, over pi.
inline float ToDegrees(float radians) { return radians * 180.0f / numlb::kPiSingle; }
// The rounded value of V, or 0 outside the integer range.
std::int32_t Nearest(float v);


// ---- the joint result prints ----------------------------------------------------------
// What the punch and the joint fatigue result prints keep between their
// modes: the table, the lines of a record, the layout's fields per line,
// the places of the printed fields, and the joint and brace of the last
// printed row (their names show on the first row of each).
struct JointPrint {
  int table = 0;
  int lines = 1;
  std::int32_t perLine = 1;
  Places places{};
  std::int32_t lastJoint = 0, lastBrace = 0;
  dbx::Cached jntNam{"JNT.NAM"}, memNam{"MEM.NAM"}, memJnt{"MEM.JNT"};
};

// The modes of a joint result print of table NAME: STOP 0 first; mode 1
// DEFINE and mode 2 PRINT, each with the two limits of LIMITS; mode 3
// frees the table; any other mode STOP -1.
void JointModes(int mode, std::string_view name, std::span<const float> limits,
                const std::function<void(std::span<const float>, int&)>& define,
                const std::function<void(std::span<const float>, int&)>& print, int& stop);

// Mode 1 of a joint result print: no row printed yet, then table NAME of
// LINES lines from LAYOUT, titled by the layout's headings, PRIORITY (the
// priority's title line) and the line of RANGE with LIM where they are not
// empty; FIXED defines the six fixed columns, RESULT(layout, k, place) the
// printed field k.  STATUS -1 when the user stopped.
void DefineJointTable(JointPrint& r, std::string_view name, const Layout& layout, int lines,
                      std::string_view priority, std::string_view range, std::span<const float> lim,
                      const std::function<void(int&)>& fixed,
                      const std::function<void(const Layout&, std::int32_t, const Place&, int&)>& result,
                      int& status);

// The name of record REC of the joint or member name field F,
// left-adjusted; blank for no record.
std::string RecordName(dbx::Cached& f, std::int32_t rec);

}  // namespace kolvanter::prints::restab

// ---- the member result print and its summary -------------------------------------------
namespace kolvanter::prints::mcodrs {

// The phase of a position whose load case is not complex.
inline constexpr int kNoPhase = -1000;

// What mode 1 of the member result print keeps for the rows.
struct ResultPrint {
  int table = 0;
  int lines = 1;
  int perLine = 1;
  bool elementPrint = false;
  restab::Places places{};
  dbx::Cached memNam{"MEM.NAM"}, memJnt{"MEM.JNT"}, jntNam{"JNT.NAM"};
};
extern ResultPrint resultPrint;

// One result row as CHKGET reads it.
struct ResultRow {
  std::int32_t npos = 0, wst = 0;
  std::vector<float> pvl, pha, rrs, ufa;
  std::string ltp, stp, snm, crs, cms;
  std::vector<std::int32_t> idx, ipf;
  ResultRow();
  std::string_view text(const std::string& t, std::size_t len, std::int32_t k) const {
    return std::string_view(t).substr(static_cast<std::size_t>(k) * len, len);
  }
  // Character result C (from 1), blank outside the row's results.
  std::string CharResult(float c) const;
};

// The row of the caller's mode 2 or 4, its member and load case: false
// when it cannot be read or, for SELECTION, the member is not one the
// priority lets through.
bool ReadRow(std::string_view priority, std::int32_t& member, std::int32_t& loadcase,
             std::int32_t irow, bool selection, ResultRow& row);

// The member, its end joints' names and the load case of a row.
struct RowHead {
  std::string member, j1, j2, loadcase;
  bool complex = false;
};
RowHead ReadHead(std::int32_t member, std::int32_t loadcase, bool fatigue);

// Whether the condition column is filled for CODE, TYPE and the row's
// load-case type LTP.
bool ConditionShown(std::string_view code, std::string_view type, std::string_view ltp);
bool FatigueRun(std::string_view type);
// The NORSOK and NOR-EURO member checks, whose last value of a position
// is the position's element number.
bool MemberLayout(std::string_view code, std::string_view type);

// The texts of one check position as the print shows them.
struct PositionTexts {
  int phase = kNoPhase;
  std::string typeText, sectionName, position, element, outcome;
};
// Position K (from 0) of ROW.
PositionTexts Describe(const ResultRow& row, std::int32_t k, std::int32_t member,
                       const RowHead& head, std::string_view code, std::string_view type);

// Writes one printed row: the phase, the section columns when SECTION, the
// position, the element, then the outcome as free text when it is longer
// than 8 characters or else with its M values from VALUES at OFFSET; true
// when the user stopped.
bool WritePosition(const PositionTexts& t, bool section, std::string_view code,
                   std::string_view type, std::span<const std::int32_t> ipf,
                   std::span<const float> values, std::int32_t offset, std::int32_t m,
                   const std::function<std::string(float, std::int32_t)>& text, int& s);
// Whether an outcome is too long for its column (more than 8 characters).
bool LongOutcome(std::string_view outcome);

// A position offered to the worst-position store: position POSITION (from
// 1) of a row of member MEMBER, its texts, load case and condition, usage
// factor, its COUNT values from VALUES[START - 1] on, the character results
// they name (TEXT) and the row's field identifiers.
struct WorstOffer {
  std::string_view member;
  std::int32_t position = 0;
  const PositionTexts* texts = nullptr;
  std::string_view loadcase, condition;
  float usage = 0.0f;
  std::int32_t count = 0, start = 1;
  std::span<const float> values;
  std::function<std::string(float)> text;
  std::span<const std::int32_t> ipf;
};
// The worst-position store of the member summary: MODE 1 empties it for a
// new member, 4 offers OFFER, 3 keeps the worst position of each element
// and orders the kept ones by falling usage factor; another mode does
// nothing.
void MCODWS(int mode, const WorstOffer* offer);

// Modes 4 and 5 of the member result print.
void CollectRow(std::string_view priority, std::string_view range, std::span<const float> lim,
                std::string_view code, std::string_view type, std::int32_t& member,
                std::int32_t& loadcase, std::int32_t irow, int& status);
void PrintStore(std::string_view range, std::span<const float> lim, std::string_view code,
                std::string_view type, int& status);

}  // namespace kolvanter::prints::mcodrs

// ---- the brace and chord data of a joint member -----------------------------------------
namespace kolvanter::prints::jpd {
// Whether joint TYPES with their SHARES (percent) make a K connection (a
// "K" or "KTK" share above 0.5 percent, or "KTT"); KTT true when a "KTT"
// share does, which brings in the second neighbour.
bool KConnection(std::span<const std::string> types, std::span<const float> shares, bool& ktt);
// The minimum-gap settings applied to the automatically computed gap data
// GAP (7) of a brace at brace-chord angle THETA (radians) with diameter
// DB: CONTROL "ALL" resets a gap below MINGAP to it (a negative minimum
// being a prescribed overlap, whose lengths follow from it), "GAP" raises
// a positive gap below MINGAP.  OVERLAP becomes 1 for a negative gap.
void MinimumGap(std::span<float> gap, std::string_view control, float minGap, float theta,
                float db, std::int32_t& overlap);
}  // namespace kolvanter::prints::jpd

namespace kolvanter::prints::detail {
// The worst-position store and the joint result prints' memories,
// forgotten (tests).
void ForgetWorstStore();
void ForgetPunchPrint();
void ForgetJointFatiguePrint();
void ForgetJointMemberFields();
// The field handles the listing prints keep, forgotten (tests).
void ForgetListingFields();
// The table choice the section prints keep, forgotten (tests).
void ForgetSectionChoice();
// What the member result print keeps between its modes, and the run
// field handles of the result print dialogs, forgotten (tests).
void ForgetResultPrint();
void ForgetRunFields();
}  // namespace kolvanter::prints::detail
