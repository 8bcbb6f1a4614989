// The member code-check and fatigue result print, table MCODRS: one block
// of rows per stored result row (one member under one load case, or one
// member of a fatigue run), one printed row per check position that the
// usage-factor filter lets through.  The member and its position come
// first, then the result fields that the run's code-check layout selects
// for the print level.
//
// Mode 1 defines the table and keeps what the rows need: the record's line
// count, the layout's fields per line and each field's place (line and
// sequence number) and format.  Mode 2 prints one row, mode 3 removes the
// table; modes 4 and 5, the member summary, are in summary.cpp.  Here too
// are the pieces that the punch and joint fatigue result prints share with
// this one (printsx.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsfield.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

// ---- the result tables of stored runs -------------------------------------------------
namespace restab {

namespace {

// One slot of the names and texts buffers. The same 16 and 72 are passed to CTBGET, so the slicing
// in Name, Text and ReadLayout must change together with that call.
constexpr std::size_t kLayoutNameLen = 16, kLayoutTextLen = 72;

// The limit edited as "(F6.2)", right-aligned in six columns.
std::string Limit(float value) {
  std::string out(6, ' ');
  int used = 0;
  strlib::TXTREA(value, "Right", "(F6.2)", 0, out, 6, used);
  return out;
}

// LINE with TEXT written over its columns from COL on.
std::string Overlay(std::string line, std::size_t col, std::string_view text) {
  // COL counts from 1. A short line is first filled with blanks: "Usage factor: Above" has 19
  // characters, so six characters at column 21 lengthen it to 26 and leave column 20 blank.
  if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(col - 1, text.size(), text);
  return line;
}

}  // namespace

// K counts from 1, so field 3 starts at offset 32. The view keeps the slot's trailing blanks and
// points into this layout, which must outlive it.
std::string_view Layout::Name(std::int32_t k) const {
  return std::string_view(names).substr(static_cast<std::size_t>(k - 1) * kLayoutNameLen,
                                        kLayoutNameLen);
}
std::string_view Layout::Text(std::int32_t k) const {
  return std::string_view(texts).substr(static_cast<std::size_t>(k - 1) * kLayoutTextLen,
                                        kLayoutTextLen);
}
char Layout::Format(std::int32_t k) const { return formats[static_cast<std::size_t>(k - 1)]; }
// Rounds up: 13 fields at 6 a line give 12 / 6 + 1 = 3 lines. A layout without fields still has
// one line, for the fixed columns. The division relies on perLine being at least 1, which
// ReadLayout sees to.
int Layout::Lines() const { return std::min(nfld > 0 ? (nfld - 1) / perLine + 1 : 1, kMaxLines); }

Layout ReadLayout(std::string_view run, std::string_view level) {
  Layout l;
  std::string headings(rowstore::kMaxCtbHeadings * kLayoutTextLen, ' ');
  // The buffers get their full size before the read because CTBGET fills them in place through
  // fixed-width views.
  l.names.assign(rowstore::kMaxCtbFields * kLayoutNameLen, ' ');
  l.texts.assign(rowstore::kMaxCtbFields * kLayoutTextLen, ' ');
  l.formats.assign(rowstore::kMaxCtbFields, ' ');
  std::int32_t nhead = 0, mfl = 0, st = 0;
  rowstore::CTBGET(run, level, l.flags, ds::DsTexts{headings, 72}, nhead, mfl, l.nfld,
               ds::DsTexts{l.names, 16}, ds::DsTexts{l.texts, 72}, ds::DsTexts{l.formats, 1}, st);
  // The counts come from the stored layout. Held to the buffer sizes, they keep the loop below,
  // and later the walks over nfld, inside the slots.
  nhead = std::clamp(nhead, 0, rowstore::kMaxCtbHeadings);
  l.nfld = std::clamp(l.nfld, 0, rowstore::kMaxCtbFields);
  // A layout that gives no fields per line is taken as one field a line,
  // rather than dividing by zero.
  l.perLine = std::max(mfl, 1);
  for (std::int32_t h = 0; h < nhead; ++h)
    l.headings.push_back(headings.substr(static_cast<std::size_t>(h) * kLayoutTextLen, kLayoutTextLen));
  return l;
}

std::string RangeLine(std::string_view range, std::span<const float> lim) {
  const std::string_view r = strlib::Trimmed(range);
  if (r == "ABOVE") return Overlay("Usage factor: Above", 21, Limit(lim[0]));
  if (r == "BELOW") return Overlay("Usage factor: Below", 21, Limit(lim[0]));
  // The first limit takes columns 23 to 28, inside the gap before "and" (30 to 32), and the second
  // takes 34 to 39. Moving a word of the text means moving these columns too.
  if (r == "BETWEEN")
    return Overlay(Overlay("Usage factor: Between        and", 23, Limit(lim[0])), 34,
                   Limit(lim[1]));
  return {};
}

// Both calls address the same cell by line and sequence number: the first gives it heading, text
// and type, the second width and decimals.
void DefineCell(int table, int line, int seq, std::string_view heading, std::string_view text,
                std::string_view type, int width, int decimals, int& s) {
  zentax::PTNFLD(table, line, seq, heading, text, type, s);
  zentax::PTDFLD(table, line, seq, width, decimals, s);
}

// Looks at the fields of the first record line. If one of them is selected, a column follows the
// outcome and it stays at 8 characters. If none is, the outcome ends the line and is made wide
// enough for the longer of the two failure texts.
int OutcomeWidth(const Layout& layout) {
  const std::int32_t first = std::min(layout.nfld, layout.perLine);
  for (std::int32_t k = 1; k <= first; ++k)
    if (layout.flags[static_cast<std::size_t>(k - 1)] == 1) return 8;
  return static_cast<int>(std::max(rowstore::kNotFiniteFailure.size(), rowstore::kRefusedFailure.size()));
}

void PlaceFields(const Layout& layout, int lines, Places& places,
                 const std::function<void(std::int32_t, const Place&)>& define) {
  int column = kFixedSeq, seq = kFixedSeq, line = 1;
  for (std::int32_t k = 1; k <= layout.nfld; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    ++column;
    // An unselected field, or one past the last record line, keeps this empty place, and PutValues
    // then passes over its value.
    places[i] = Place{};
    if (layout.flags[i] == 1 && line <= lines) {
      ++seq;
      places[i] = Place{line, seq, layout.Format(k)};
      define(k, places[i]);
    }
    // The line changes after perLine fields whether they were selected or not. That ties a field's
    // line to its number alone, which PutValues needs to turn a line and position back into the
    // field number.
    if (column == kFixedSeq + layout.perLine) {
      ++line;
      column = seq = kFixedSeq;
    }
  }
}

// A record line on which no field was placed gets one blank cell. Callers start at the first line
// that their fixed columns do not cover, which is 4 for the member print.
void FillEmptyLines(int table, const Places& places, int first, int lines, int& s) {
  for (int l = first; l <= lines; ++l)
    if (std::ranges::none_of(places, [l](const Place& p) { return p.line == l; }))
      DefineCell(table, l, 1, " ", " ", "A", 8, 0, s);
}

// Called once all cells are defined. The name is padded to six characters, as it is when mode 3
// removes the table. True means that the print was stopped, and the caller turns it into status
// -1.
bool OpenTable(std::string_view name, int table, int& s) {
  zentax::PTETAB(table, s);
  zentax::PTEREC(table, s);
  zentax::PTATAB(strlib::Padded(name, 6), table, s);
  zentax::PTNOMN(table, s);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  zentax::PTNPAG(table, 1, s);
  return frame::Stopped();
}

void PutValues(int table, const Places& places, std::int32_t perLine,
               std::span<const std::int32_t> ipf, std::span<const float> values,
               std::int32_t offset, std::int32_t m,
               const std::function<std::string(float, std::int32_t)>& text, int& s) {
  for (std::int32_t k = 1; k <= m; ++k) {
    // IPF holds a pair for each value: line and position within the line. With 6 fields a line the
    // pair (2, 3) is field (2 - 1) * 6 + 3 = 9. The pairs are read from the start on each call;
    // OFFSET moves through the values alone.
    const std::size_t pi = static_cast<std::size_t>(2 * (k - 1));
    if (pi + 1 >= ipf.size()) break;
    const std::int32_t field = (ipf[pi] - 1) * perLine + ipf[pi + 1];
    // Checked before the lookup because the pair is stored data: (0, 0) at 6 fields a line gives
    // -6, which would index before the places.
    if (field < 1 || field > rowstore::kMaxCtbFields) continue;
    const Place& p = places[static_cast<std::size_t>(field - 1)];
    const std::int32_t at = offset + k - 1;
    if (p.line == 0 || at < 0 || static_cast<std::size_t>(at) >= values.size()) continue;
    const float v = values[static_cast<std::size_t>(at)];
    if (p.format == 'A') {
      // For a character field the number is a code that the caller turns into text. An empty text
      // leaves the cell unset.
      const std::string t = text(v, k);
      if (!t.empty()) zentax::PTPCVA(table, p.line, p.seq, t, s);
    } else if (p.format == 'I') {
      zentax::PTPIVA(table, p.line, p.seq, Nearest(v), s);
    } else {
      zentax::PTPRVA(table, p.line, p.seq, v, s);
    }
  }
}

bool EndBlock(int table, bool reserve, int& s) {
  // The blank line closes the block. If the print stops while room is being reserved, the line is
  // not put out. Callers take true as the order to end the print.
  if (reserve) {
    zentax::PTRESV(table, 1, 1, s);
    if (frame::Stopped()) return true;
  }
  return frame::Line(table, std::string(8, ' '), s);
}

std::string PositionText(float rel, std::string_view j1, std::string_view j2) {
  // Within a thousandth of an end the joint's name stands for the position; between the ends the
  // relative position is edited with two decimals, so 0.25 prints as "0.25".
  if (rel < 0.001f) return frame::Left(j1);
  if (rel > 0.999f) return frame::Left(j2);
  std::string out(8, ' ');
  int used = 0;
  strlib::TXTREA(rel, "Right", "(F4.2)", 0, out, 8, used);
  return frame::Left(out);
}

// Missing limits become 0, so later code can read lim[0] and lim[1] without checking the size.
std::array<float, 2> Limits(std::span<const float> limits) {
  return {limits.empty() ? 0.0f : limits[0], limits.size() < 2 ? 0.0f : limits[1]};
}

std::int32_t Degrees(float radians) { return Nearest(ToDegrees(radians)); }

std::int32_t Nearest(float v) {
  // The negated test also catches NaN, for which the comparison is false. The maximum becomes
  // 2147483648 as a float, so what passes fits in 32 bits. Anything else gives 0; halves round
  // away from zero, so 2.5 gives 3.
  if (!(std::fabs(v) < static_cast<float>(std::numeric_limits<std::int32_t>::max()))) return 0;
  return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace restab

// ---- the member result print ------------------------------------------------------------
namespace mcodrs {

// The state that ties the modes together: mode 1 sets the line count, fields per line and places,
// and mode 2 reads them, so rows can be printed only after a mode 1 for the same layout. There is
// one such state, hence one member table at a time.
ResultPrint resultPrint;

namespace {

using frame::Left;

constexpr std::string_view kTableName = "MCODRS";
constexpr int kSummaryRecordLines = 1;

bool SameText(std::string_view a, std::string_view b) { return strlib::EqualFixed(a, b); }

std::string PriorityLine(std::string_view priority, bool fatigue) {
  // An unknown priority gives an empty text, and Mode1 then leaves the title line out.
  const std::string_view p = strlib::Trimmed(priority);
  if (p == "MWL")
    return fatigue ? "Priority....: Worst Usage factor" : "Priority....: Worst Loadcase";
  if (p == "MWS") return "Priority....: Member and Worst Loadcase";
  if (p == "FEL") return "Priority....: Selected Members";
  if (p == "MEL") return "Priority....: Selected Members and Loadcases";
  return {};
}

// The six fixed columns of the first three lines of the record.
void DefineFixed(bool fatigue, bool element, int outcome, int& s) {
  const int t = resultPrint.table;
  // Fixed columns exist on three lines at most; DefineResults gives any further line a blank cell
  // if no field falls there.
  const int lines = std::min(resultPrint.lines, 3);
  const auto cell = [&](int line, int seq, std::string_view heading, std::string_view text,
                        std::string_view type, int width) {
    restab::DefineCell(t, line, seq, heading, text, type, width, 0, s);
  };
  const auto blank = [&](int line, int seq, std::string_view type, int width) {
    cell(line, seq, " ", " ", type, width);
  };
  cell(1, 1, "Member", "Name of member", "A", 8);
  // A fatigue run has no load case or condition, but narrow blank columns keep their places. The
  // sequence numbers therefore stay the same for both kinds of run, and WritePosition can use
  // fixed ones.
  if (fatigue) blank(1, 2, "A", 1);
  else cell(1, 2, "LoadCase", "Name of loadcase", "A", 8);
  if (fatigue) blank(1, 3, "A", 1);
  else cell(1, 3, "CND", "Operational, storm or earthquake condition", "A", 3);
  cell(1, 4, "Type", "Section type", "A", 8);
  cell(1, 5, "Joint/Po", "Joint name or position within the member", "A", 8);
  cell(1, 6, "Outcome", "Outcome message from the code check", "A", outcome);
  if (lines >= 2) {
    blank(2, 1, "A", 8);
    if (fatigue) blank(2, 2, "A", 1);
    else cell(2, 2, "Phase", "Phase angle in degrees", "I", 5);
    blank(2, 3, "A", fatigue ? 1 : 3);
    cell(2, 4, "SctNam", "Section name", "A", 8);
    // Of character type although it holds a number, because Describe hands it over as text.
    if (element) cell(2, 5, "EleNum", "Element number", "A", 8);
    else blank(2, 5, "A", 8);
    blank(2, 6, "A", 8);
  }
  if (lines >= 3) {
    blank(3, 1, "A", 8);
    if (fatigue) blank(3, 2, "A", 1);
    else blank(3, 2, "I", 5);
    blank(3, 3, "A", fatigue ? 1 : 3);
    blank(3, 4, "A", 8);
    blank(3, 5, "A", 8);
    blank(3, 6, "A", 8);
  }
}

// Type, heading width, width and decimals of layout field K (1-based) of
// format FORMAT.
struct ColumnForm {
  std::string_view type;
  int headingWidth, width, decimals;
};
ColumnForm FormOf(char format, int k, bool fatigue, int nameLen) {
  // The heading is at least LEAST wide and grows with the field's name, while the value width
  // stays fixed: an 'F' field of a run other than fatigue with a 10-character name gets a heading
  // of 10 over values of 7.
  const auto w = [&](int least) { return std::max(nameLen, least); };
  if (format == 'E') return {"E", fatigue && k == 18 ? w(16) : w(9), 9, 2};
  if (format == 'F') {
    if (!fatigue) return {"F", w(7), 7, 3};
    if (k == 11 || k == 20) return {"F", w(8), 8, 3};
    if (k == 27) return {"F", w(16), 6, 3};
    return {"F", w(6), 6, 3};
  }
  if (format == 'I') return {"I", w(9), 9, 0};
  if (fatigue && k == 9) return {"A", w(16), 16, 0};
  return {"A", w(9), 9, 0};
}

// The result columns of the layout and their places.
void DefineResults(const restab::Layout& layout, bool fatigue, int& s) {
  ResultPrint& r = resultPrint;
  // The length is taken without trailing blanks, since Name returns the whole 16-character slot
  // and would otherwise widen short headings.
  restab::PlaceFields(layout, r.lines, r.places, [&](std::int32_t k, const restab::Place& p) {
    const std::string_view name = layout.Name(k);
    const ColumnForm f = FormOf(p.format, k, fatigue, static_cast<int>(strlib::UsedLen(name)));
    restab::DefineCell(r.table, p.line, p.seq,
                       strlib::Padded(name, static_cast<std::size_t>(f.headingWidth)),
                       layout.Text(k), f.type, f.width, f.decimals, s);
  });
  restab::FillEmptyLines(r.table, r.places, 4, r.lines, s);
}

void Mode1(std::string_view level, std::string_view priority, std::string_view range,
           std::span<const float> lim, std::string_view run, std::string_view code,
           std::string_view type, int& status) {
  ResultPrint& r = resultPrint;
  const bool fatigue = FatigueRun(type);
  const restab::Layout layout = restab::ReadLayout(run, level);
  // PutValues must divide the fields into lines exactly as PlaceFields does here, so the count is
  // kept for mode 2.
  r.perLine = layout.perLine;
  r.lines = layout.Lines();
  // Set before the columns are defined: PlaceFields then drops the fields beyond the first line,
  // and DefineFixed defines just its first line.
  if (fatigue && SameText(level, "SUMMARY")) r.lines = kSummaryRecordLines;

  std::vector<std::string> titles = layout.headings;
  if (std::string p = PriorityLine(priority, fatigue); !p.empty()) titles.push_back(p);
  if (std::string l = restab::RangeLine(range, lim); !l.empty()) titles.push_back(l);
  // The views point into TITLES, so nothing may be added to it from here until BeginTable has
  // returned.
  const std::vector<std::string_view> views(titles.begin(), titles.end());

  int s = 0;
  // The calls that follow address the table through r.table, and the columns go in before
  // OpenTable closes the definition.
  frame::BeginTable(kTableName, views, r.table, s);
  zentax::PTNLIN(r.table, r.lines, s);
  DefineFixed(fatigue, MemberLayout(code, type) || r.elementPrint, restab::OutcomeWidth(layout), s);
  DefineResults(layout, fatigue, s);
  if (restab::OpenTable(kTableName, r.table, s)) status = -1;
}

// The external number of the member's element that holds position REL.
std::int32_t ElementAt(std::int32_t member, float rel) {
  // The lookup works on lists of positions, so a single one is passed as lists of length one. The
  // internal element it finds is then turned into its external number, with -1 as the starting
  // value.
  const std::array<float, 1> pos{rel};
  std::array<std::int32_t, 1> ielem{};
  std::array<float, 1> xi{};
  access::KVMPOS(member, 1, pos, ielem, xi);
  std::int32_t ext = -1, st = 0;
  access::GTEEXT(ielem[0], ext, st);
  return ext;
}

void Mode2(std::string_view priority, std::string_view range, std::span<const float> lim,
           std::string_view code, std::string_view type, std::int32_t& member,
           std::int32_t& loadcase, std::int32_t irow, int& status) {
  ResultPrint& r = resultPrint;
  ResultRow row;
  // MEMBER and LOADCASE are passed on by reference and may be changed by the read, so the names
  // are looked up after it. A row that is left out returns with status unchanged, and the print
  // goes on.
  if (!ReadRow(priority, member, loadcase, irow, true, row)) return;

  const int t = r.table;
  int s = 0;
  const bool fatigue = FatigueRun(type);
  const RowHead head = ReadHead(member, loadcase, fatigue);
  zentax::PTPCVA(t, 1, 1, head.member, s);
  if (!fatigue && loadcase > 0) zentax::PTPCVA(t, 1, 2, head.loadcase, s);
  if (ConditionShown(code, type, row.ltp)) zentax::PTPCVA(t, 1, 3, row.ltp, s);

  // CHKFTX marks here the positions that the usage-factor filter hides and sets KEEP for the row
  // as a whole. The list has at least one element even for a row without positions.
  std::vector<std::int32_t> skip(static_cast<std::size_t>(std::max(row.npos, 1)), 0);
  std::int32_t keep = strlib::kTrue;
  rowstore::CHKFTX(priority, range, lim, row.npos, ds::DsTexts{row.cms, 72}, row.ufa, row.wst, skip,
               keep);
  if (!strlib::IsTrue(keep)) return;

  const bool layout = MemberLayout(code, type);
  const auto charResult = [&row](float v, std::int32_t) { return row.CharResult(v); };
  std::int32_t offset = 0;
  // The section of the last printed position. Hidden positions do not change it, so type and
  // section name appear again just when they differ from what the reader last saw.
  std::string section(8, ' ');
  bool written = false;
  for (std::int32_t k = 0; k < row.npos; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    // The positions' values lie one after another in row.rrs. With 25 values in a member-layout
    // row, 24 are printed and the offset moves by 25, past the element number. Outside that layout
    // all are printed.
    const std::int32_t count = std::max(row.idx[i], 0);
    // A member-layout row stores the element number after the values.
    const std::int32_t m = layout ? std::max(count - 1, 0) : count;
    const std::int32_t step = layout ? m + 1 : m;
    // A hidden position still moves the offset, or the next one would print its values.
    if (strlib::IsTrue(skip[i])) {
      offset += count;
      continue;
    }
    const PositionTexts texts = Describe(row, k, member, head, code, type);
    const std::string_view sname = row.text(row.snm, 8, k);
    const bool newSection = !strlib::EqualFixed(sname, section);
    if (newSection) section = std::string(sname);
    const bool stopped =
        WritePosition(texts, newSection, code, type, row.ipf, row.rrs, offset, m, charResult, s);
    written = true;
    // The offset moves past the position's values whether they were
    // printed or not, so that the next position reads its own.
    offset += step;
    if (stopped) {
      status = -1;
      return;
    }
  }
  // A row whose positions were all hidden adds no blank line.
  if (written && restab::EndBlock(t, true, s)) status = -1;
}

}  // namespace

// The buffers have the largest size the row store allows, because CHKGET fills them in place. The
// texts are single strings of fixed slots: 8 characters for types and sections, 16 for character
// results, 72 for outcomes.
ResultRow::ResultRow()
    : pvl(session::kMaxPositions), pha(session::kMaxPositions), rrs(rowstore::kMaxRowValues),
      ufa(session::kMaxPositions), ltp(3, ' '), stp(session::kMaxPositions * 8, ' '),
      snm(session::kMaxPositions * 8, ' '), crs(rowstore::kMaxRowValues * 16, ' '),
      cms(session::kMaxPositions * 72, ' '), idx(session::kMaxPositions),
      ipf(rowstore::kMaxRowFieldIds) {}

std::string ResultRow::CharResult(float v) const {
  // The value is the 1-based number of a 16-character slot: 3 reads characters 32 to 47. A number
  // outside the slots, or NaN, which Nearest makes 0, gives an empty text and so an empty cell.
  const std::int32_t c = restab::Nearest(v);
  if (c < 1 || c > rowstore::kMaxRowValues) return {};
  return std::string(text(crs, 16, c - 1));
}

bool ReadRow(std::string_view priority, std::int32_t& member, std::int32_t& loadcase,
             std::int32_t irow, bool selection, ResultRow& row) {
  if (irow <= 0) return false;
  std::int32_t st = 0;
  rowstore::CHKGET(priority, member, loadcase, irow, row.npos, row.pvl, row.pha, row.ltp,
               ds::DsTexts{row.stp, 8}, ds::DsTexts{row.snm, 8}, row.idx, row.rrs,
               ds::DsTexts{row.crs, 16}, ds::DsTexts{row.cms, 72}, row.wst, row.ufa, row.ipf, st);
  if (st != 0 || member <= 0) return false;
  // The position count is held to the buffer size before callers loop over it.
  row.npos = std::clamp(row.npos, 0, session::kMaxPositions);
  if (!selection) return true;
  const std::string_view p = strlib::Trimmed(priority);
  // The member list always filters the worst list "MWL", but "MWS" only when the setting is 1.
  // Other priorities, and callers that pass SELECTION false, get the row without this test.
  std::int32_t pres = 0;
  if (p == "MWS") setlb::DAGEIC("RESULT MEMB PRES", pres);
  if (p == "MWL" || (p == "MWS" && pres == 1)) {
    strlib::Logical inside = strlib::kFalse;
    access::MEMLST(member, inside);
    if (!strlib::IsTrue(inside)) return false;
  }
  return true;
}

RowHead ReadHead(std::int32_t member, std::int32_t loadcase, bool fatigue) {
  ResultPrint& r = resultPrint;
  RowHead h;
  h.member = Left(dbx::GetText(r.memNam.get(), member, 8));
  const auto ends = dbx::GetPair(r.memJnt.get(), member, -1);
  // An end without a joint number gives a blank name, not a lookup of record zero or below.
  const auto jointName = [&](std::int32_t j) {
    return j > 0 ? dbx::GetText(r.jntNam.get(), j, 8) : std::string(8, ' ');
  };
  h.j1 = jointName(ends[0]);
  h.j2 = jointName(ends[1]);
  if (!fatigue && loadcase > 0) {
    std::string lim6(6, ' '), name(8, ' ');
    float factor = 0.0f;
    std::int32_t complex = 0;
    access::RESDAT("GET", loadcase, lim6, factor, complex, name);
    h.loadcase = Left(name);
    // Marks a load case with complex results; Describe fills in a phase angle for these alone.
    h.complex = complex != 0;
  }
  return h;
}

bool ConditionShown(std::string_view code, std::string_view type, std::string_view ltp) {
  return SameText(code, "API-AISC-WSD") ||
         (SameText(code, "API-AISC-LRFD") && SameText(type, "HYDROSTATIC")) ||
         (SameText(code, "API-AISC-LRFD") && SameText(ltp, "EQU"));
}

bool FatigueRun(std::string_view type) { return SameText(type, "FATIGUE"); }

bool MemberLayout(std::string_view code, std::string_view type) {
  // These rows carry the element number behind their values, so the answer decides both the EleNum
  // column and the value count in Mode2. Table definition and row printing must ask with the same
  // code and type.
  return SameText(type, "MEMBER") && strlib::Trimmed(code).substr(0, 3) != "API";
}

bool LongOutcome(std::string_view outcome) { return strlib::UsedLen(outcome) > 8; }

PositionTexts Describe(const ResultRow& row, std::int32_t k, std::int32_t member,
                       const RowHead& head, std::string_view code, std::string_view type) {
  const ResultPrint& r = resultPrint;
  const std::size_t i = static_cast<std::size_t>(k);
  PositionTexts t;
  // Otherwise the phase keeps its initial value, which WritePosition compares with kNoPhase before
  // it prints.
  if (!FatigueRun(type) && head.complex)
    t.phase = restab::Degrees(row.pha[i]);
  t.typeText = frame::SectionCode(row.text(row.stp, 8, k));
  t.sectionName = Left(row.text(row.snm, 8, k));
  t.position = restab::PositionText(row.pvl[i], head.j1, head.j2);
  if (MemberLayout(code, type) || r.elementPrint) {
    // For these two codes the element number is read from the row as the last value of the
    // position's slot: with 25 values, position 0 has it at index 24 and position 1 at 49. Past
    // the end of the row the number stays 0. Other codes find the element from the position.
    const int slot = SameText(code, "NORSOK") ? 25 : SameText(code, "NOR-EURO") ? 23 : 0;
    std::int32_t number = 0;
    if (slot > 0) {
      const std::int32_t at = slot * (k + 1) - 1;
      if (at < rowstore::kMaxRowValues) number = restab::Nearest(row.rrs[static_cast<std::size_t>(at)]);
    } else {
      number = ElementAt(member, row.pvl[i]);
    }
    t.element = strlib::IntText(number);
  }
  t.outcome = std::string(row.text(row.cms, 72, k));
  return t;
}

bool WritePosition(const PositionTexts& t, bool section, std::string_view code,
                   std::string_view type, std::span<const std::int32_t> ipf,
                   std::span<const float> values, std::int32_t offset, std::int32_t m,
                   const std::function<std::string(float, std::int32_t)>& text, int& s) {
  const ResultPrint& r = resultPrint;
  const int tb = r.table;
  if (t.phase > kNoPhase && r.lines >= 2) zentax::PTPIVA(tb, 2, 2, t.phase, s);
  if (section) {
    zentax::PTPCVA(tb, 1, 4, t.typeText, s);
    if (r.lines >= 2) zentax::PTPCVA(tb, 2, 4, t.sectionName, s);
  }
  if (!(SameText(code, "NPD-NS3472") && SameText(type, "STABILITY")))
    zentax::PTPCVA(tb, 1, 5, t.position, s);
  if (!t.element.empty() && r.lines >= 2) zentax::PTPCVA(tb, 2, 5, t.element, s);
  // A message over 8 characters does not fit the normal column, so it is written as free text from
  // there on and the result values are left out.
  if (LongOutcome(t.outcome)) {
    zentax::PTPFTX(tb, 1, restab::kFixedSeq, strlib::Trimmed(t.outcome), 2, s);
  } else {
    zentax::PTPCVA(tb, 1, restab::kFixedSeq, std::string_view(t.outcome).substr(0, 8), s);
    restab::PutValues(tb, r.places, r.perLine, ipf, values, offset, m, text, s);
  }
  // Writes the record from the cells set above, so they must all be set before this call.
  zentax::PTWREC(tb, s);
  return frame::Stopped();
}

}  // namespace mcodrs

void PRTMCR(int mode, std::string_view level, std::string_view priority, std::string_view range,
            std::span<const float> limits, std::string_view run, std::string_view code,
            std::string_view type, std::int32_t& member, std::int32_t& loadcase, std::int32_t row,
            int& status) {
  using namespace mcodrs;
  status = 0;
  std::int32_t element = 0;
  setlb::DAGEIC("RESULT ELEMENT PRINT", element);
  // Read again on each call, because both the column definition and the row texts depend on it.
  resultPrint.elementPrint = element == 1;
  const std::array<float, 2> lim = restab::Limits(limits);
  switch (mode) {
    case 1:
      return Mode1(level, priority, range, lim, run, code, type, status);
    case 2:
      return Mode2(priority, range, lim, code, type, member, loadcase, row, status);
    case 3: {
      int s = 0;
      zentax::PTFTAB(strlib::Padded(kTableName, 6), s);
      return;
    }
    case 4:
    case 5:
      // The summary is reached through the routine table and gets the caller's own limits, not the
      // filled-up pair.
      return printRoutines.prtmcrSummary(mode, level, priority, range, limits, run, code, type,
                                         member, loadcase, row, status);
    default:
      status = -1;
  }
}

namespace detail {
// Puts all prints of this family back to their starting state, including the punch and joint
// fatigue ones, so that nothing kept from an earlier table reaches the next.
void ForgetResultPrint() {
  mcodrs::resultPrint = mcodrs::ResultPrint{};
  ForgetWorstStore();
  ForgetPunchPrint();
  ForgetJointFatiguePrint();
  ForgetJointMemberFields();
}
}  // namespace detail

}  // namespace kolvanter::prints
