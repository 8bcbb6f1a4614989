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
// table.  A result field k of the layout lies on line (k - 1) / (fields per
// line) + 1 whether it is printed or not; the printed fields of a line take
// the sequence numbers 7, 8, ... in layout order.  A stored value carries
// the (line, place) pair of its field, the field being (line - 1) * (fields
// per line) + place.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
#include "kolvanter/src/runs/runs.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

using frame::Left;

constexpr std::string_view kTableName = "MCODRS";
// A record has at most eight lines; a layout field below the last line
// has no place.
constexpr int kMaxLines = 8;
constexpr int kFixedSeq = 6;
constexpr std::size_t kResultTitleLen = 72;
constexpr int kSummaryRecordLines = 1;

// The place of a layout field in the record; line 0 when it is not
// printed.
struct Place {
  int line = 0, seq = 0;
  char format = ' ';
};

// What mode 1 keeps for the rows, and the field handles.
struct ResultPrint {
  int table = 0;
  int lines = 1;
  int perLine = 1;
  bool elementPrint = false;
  std::array<Place, runs::kMaxCtbFields> places{};
  dbx::Cached memNam{"MEM.NAM"}, memJnt{"MEM.JNT"}, jntNam{"JNT.NAM"};
};
ResultPrint resultPrint;

bool SameText(std::string_view a, std::string_view b) { return strlib::EqualFixed(a, b); }

bool FatigueRun(std::string_view type) { return SameText(type, "FATIGUE"); }

// The NORSOK and NOR-EURO member checks, whose last value of a position
// is the position's element number.
bool MemberLayout(std::string_view code, std::string_view type) {
  return SameText(type, "MEMBER") && strlib::Trimmed(code).substr(0, 3) != "API";
}

// The limit edited as "(F6.2)", right-aligned in six columns.
std::string Limit(float value) {
  std::string out(6, ' ');
  int used = 0;
  strlib::TXTREA(value, "Right", "(F6.2)", 0, out, 6, used);
  return out;
}

std::string PriorityLine(std::string_view priority, bool fatigue) {
  const std::string_view p = strlib::Trimmed(priority);
  if (p == "MWL")
    return fatigue ? "Priority....: Worst Usage factor" : "Priority....: Worst Loadcase";
  if (p == "MWS") return "Priority....: Member and Worst Loadcase";
  if (p == "FEL") return "Priority....: Selected Members";
  if (p == "MEL") return "Priority....: Selected Members and Loadcases";
  return {};
}

// LINE with TEXT written over its columns from COL on.
std::string Overlay(std::string line, std::size_t col, std::string_view text) {
  if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(col - 1, text.size(), text);
  return line;
}

std::string RangeLine(std::string_view range, std::span<const float> lim) {
  const std::string_view r = strlib::Trimmed(range);
  if (r == "ABOVE") return Overlay("Usage factor: Above", 21, Limit(lim[0]));
  if (r == "BELOW") return Overlay("Usage factor: Below", 21, Limit(lim[0]));
  if (r == "BETWEEN")
    return Overlay(Overlay("Usage factor: Between        and", 23, Limit(lim[0])), 34,
                   Limit(lim[1]));
  return {};
}

void DefineCell(int line, int seq, std::string_view heading, std::string_view text,
            std::string_view type, int width, int decimals, int& s) {
  const int t = resultPrint.table;
  zentax::PTNFLD(t, line, seq, heading, text, type, s);
  zentax::PTDFLD(t, line, seq, width, decimals, s);
}

// The six fixed columns of the first three lines of the record.
void DefineFixed(bool fatigue, bool element, int& s) {
  const int lines = std::min(resultPrint.lines, 3);
  const auto blank = [&](int line, int seq, std::string_view type, int width) {
    DefineCell(line, seq, " ", " ", type, width, 0, s);
  };
  DefineCell(1, 1, "Member", "Name of member", "A", 8, 0, s);
  if (fatigue) blank(1, 2, "A", 1);
  else DefineCell(1, 2, "LoadCase", "Name of loadcase", "A", 8, 0, s);
  if (fatigue) blank(1, 3, "A", 1);
  else DefineCell(1, 3, "CND", "Operational, storm or earthquake condition", "A", 3, 0, s);
  DefineCell(1, 4, "Type", "Section type", "A", 8, 0, s);
  DefineCell(1, 5, "Joint/Po", "Joint name or position within the member", "A", 8, 0, s);
  DefineCell(1, 6, "Outcome", "Outcome message from the code check", "A", 8, 0, s);
  if (lines >= 2) {
    blank(2, 1, "A", 8);
    if (fatigue) blank(2, 2, "A", 1);
    else DefineCell(2, 2, "Phase", "Phase angle in degrees", "I", 5, 0, s);
    blank(2, 3, "A", fatigue ? 1 : 3);
    DefineCell(2, 4, "SctNam", "Section name", "A", 8, 0, s);
    if (element) DefineCell(2, 5, "EleNum", "Element number", "A", 8, 0, s);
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
void DefineResults(std::span<const std::int32_t> flags, std::string_view names,
                   std::string_view texts, std::string_view formats, std::int32_t nfld,
                   bool fatigue, int& s) {
  ResultPrint& r = resultPrint;
  int column = kFixedSeq, seq = kFixedSeq, line = 1;
  for (std::int32_t k = 1; k <= nfld; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    ++column;
    r.places[i] = Place{};
    if (flags[i] == 1 && line <= r.lines) {
      const std::string_view name = names.substr(i * 16, 16);
      const char format = formats[i];
      const ColumnForm f = FormOf(format, k, fatigue, static_cast<int>(strlib::UsedLen(name)));
      ++seq;
      r.places[i] = Place{line, seq, format};
      DefineCell(line, seq, strlib::Padded(name, static_cast<std::size_t>(f.headingWidth)),
             texts.substr(i * 72, 72), f.type, f.width, f.decimals, s);
    }
    if (column == kFixedSeq + r.perLine) {
      ++line;
      column = seq = kFixedSeq;
    }
  }
  // The print table refuses a line without fields: a line below the fixed
  // columns whose fields are all hidden gets one blank column.
  for (int l = 4; l <= r.lines; ++l)
    if (std::ranges::none_of(r.places, [l](const Place& p) { return p.line == l; }))
      DefineCell(l, 1, " ", " ", "A", 8, 0, s);
}

void Mode1(std::string_view level, std::string_view priority, std::string_view range,
           std::span<const float> lim, std::string_view run, std::string_view code,
           std::string_view type, int& status) {
  ResultPrint& r = resultPrint;
  const bool fatigue = FatigueRun(type);
  std::array<std::int32_t, runs::kMaxCtbFields> flags{};
  std::string headings(runs::kMaxCtbHeadings * 72, ' '), names(runs::kMaxCtbFields * 16, ' '),
      texts(runs::kMaxCtbFields * 72, ' '), formats(runs::kMaxCtbFields, ' ');
  std::int32_t nhead = 0, mfl = 0, nfld = 0, st = 0;
  runs::CTBGET(run, level, flags, ds::DsTexts{headings, 72}, nhead, mfl, nfld,
               ds::DsTexts{names, 16}, ds::DsTexts{texts, 72}, ds::DsTexts{formats, 1}, st);
  nhead = std::clamp(nhead, 0, runs::kMaxCtbHeadings);
  nfld = std::clamp(nfld, 0, runs::kMaxCtbFields);
  // A layout that gives no fields per line is taken as one field a line,
  // rather than dividing by zero.
  r.perLine = std::max(mfl, 1);
  r.lines = nfld > 0 ? (nfld - 1) / r.perLine + 1 : 1;
  if (fatigue && SameText(level, "SUMMARY")) r.lines = kSummaryRecordLines;
  r.lines = std::min(r.lines, kMaxLines);

  std::vector<std::string> titles;
  for (std::int32_t h = 0; h < nhead; ++h)
    titles.push_back(headings.substr(static_cast<std::size_t>(h) * 72, 72));
  if (std::string p = PriorityLine(priority, fatigue); !p.empty()) titles.push_back(p);
  if (std::string l = RangeLine(range, lim); !l.empty()) titles.push_back(l);

  int s = 0;
  zentax::PTRLIN();
  const std::string tname = strlib::Padded(kTableName, 6);
  bool exists = true;
  for (int k = 0; exists && k < kMaxLines; ++k) {
    zentax::PTBTAB(tname, 3, r.table, exists, s);
    if (exists) zentax::PTFTAB(tname, s);
  }
  for (const std::string& t : titles) zentax::PTTHLN(r.table, strlib::Padded(t, kResultTitleLen), s);
  zentax::PTBREC(r.table, s);
  zentax::PTNLIN(r.table, r.lines, s);
  DefineFixed(fatigue, MemberLayout(code, type) || r.elementPrint, s);
  DefineResults(flags, names, texts, formats, nfld, fatigue, s);
  zentax::PTETAB(r.table, s);
  zentax::PTEREC(r.table, s);
  zentax::PTATAB(tname, r.table, s);
  zentax::PTNOMN(r.table, s);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  zentax::PTNPAG(r.table, 1, s);
  if (frame::Stopped()) status = -1;
}

// One result row as CHKGET reads it.
struct ResultRow {
  std::int32_t npos = 0, wst = 0;
  std::vector<float> pvl, pha, rrs, ufa;
  std::string ltp, stp, snm, crs, cms;
  std::vector<std::int32_t> idx, ipf;
  ResultRow()
      : pvl(runs::kMaxRowPositions), pha(runs::kMaxRowPositions), rrs(runs::kMaxRowValues),
        ufa(runs::kMaxRowPositions), ltp(3, ' '), stp(runs::kMaxRowPositions * 8, ' '),
        snm(runs::kMaxRowPositions * 8, ' '), crs(runs::kMaxRowValues * 16, ' '),
        cms(runs::kMaxRowPositions * 72, ' '), idx(runs::kMaxRowPositions),
        ipf(runs::kMaxRowFieldIds) {}
  std::string_view text(const std::string& t, std::size_t len, std::int32_t k) const {
    return std::string_view(t).substr(static_cast<std::size_t>(k) * len, len);
  }
};

// The external number of the member's element that holds position REL.
std::int32_t ElementAt(std::int32_t member, float rel) {
  const std::array<float, 1> pos{rel};
  std::array<std::int32_t, 1> ielem{};
  std::array<float, 1> xi{};
  access::KVMPOS(member, 1, pos, ielem, xi);
  std::int32_t ext = -1, st = 0;
  access::GTEEXT(ielem[0], ext, st);
  return ext;
}

std::string PositionText(float rel, std::string_view j1, std::string_view j2) {
  if (rel < 0.001f) return Left(j1);
  if (rel > 0.999f) return Left(j2);
  std::string out(8, ' ');
  int used = 0;
  strlib::TXTREA(rel, "Right", "(F4.2)", 0, out, 8, used);
  return Left(out);
}

std::string IntText(std::int32_t v) {
  std::string out(11, ' ');
  int used = 0;
  strlib::TXTINT(v, "Left", out, 11, used);
  return std::string(strlib::Trimmed(out));
}

// The values of one position: value K of the position goes to the field
// its (line, place) pair names, by the field's format.
void PutValues(const ResultRow& row, std::int32_t offset, std::int32_t m, int& s) {
  const ResultPrint& r = resultPrint;
  const int t = r.table;
  for (std::int32_t k = 1; k <= m; ++k) {
    const std::size_t pi = static_cast<std::size_t>(2 * (k - 1));
    if (pi + 1 >= row.ipf.size()) break;
    const std::int32_t field = (row.ipf[pi] - 1) * r.perLine + row.ipf[pi + 1];
    if (field < 1 || field > runs::kMaxCtbFields) continue;
    const Place& p = r.places[static_cast<std::size_t>(field - 1)];
    const std::int32_t at = offset + k - 1;
    if (p.line == 0 || at < 0 || at >= runs::kMaxRowValues) continue;
    const float v = row.rrs[static_cast<std::size_t>(at)];
    if (p.format == 'A') {
      const long c = std::lround(v);
      if (c >= 1 && c <= runs::kMaxRowValues)
        zentax::PTPCVA(t, p.line, p.seq, row.text(row.crs, 16, static_cast<std::int32_t>(c - 1)),
                       s);
    } else if (p.format == 'I') {
      zentax::PTPIVA(t, p.line, p.seq, static_cast<int>(std::lround(v)), s);
    } else {
      zentax::PTPRVA(t, p.line, p.seq, v, s);
    }
  }
}

void Mode2(std::string_view priority, std::string_view range, std::span<const float> lim,
           std::string_view code, std::string_view type, std::int32_t& member,
           std::int32_t& loadcase, std::int32_t irow, int& status) {
  ResultPrint& r = resultPrint;
  if (irow <= 0) return;
  ResultRow row;
  std::int32_t st = 0;
  runs::CHKGET(priority, member, loadcase, irow, row.npos, row.pvl, row.pha, row.ltp,
               ds::DsTexts{row.stp, 8}, ds::DsTexts{row.snm, 8}, row.idx, row.rrs,
               ds::DsTexts{row.crs, 16}, ds::DsTexts{row.cms, 72}, row.wst, row.ufa, row.ipf, st);
  if (st != 0 || member <= 0) return;
  row.npos = std::clamp(row.npos, 0, runs::kMaxRowPositions);

  const std::string_view p = strlib::Trimmed(priority);
  std::int32_t pres = 0;
  if (p == "MWS") setlb::DAGEIC("RESULT MEMB PRES", pres);
  if (p == "MWL" || (p == "MWS" && pres == 1)) {
    strlib::Logical inside = strlib::kFalse;
    access::MEMLST(member, inside);
    if (!strlib::IsTrue(inside)) return;
  }

  const int t = r.table;
  int s = 0;
  const bool fatigue = FatigueRun(type);
  const bool layout = MemberLayout(code, type);
  zentax::PTPCVA(t, 1, 1, Left(dbx::GetText(r.memNam.get(), member, 8)), s);
  const auto ends = dbx::GetPair(r.memJnt.get(), member, -1);
  const auto jointName = [&](std::int32_t j) {
    return j > 0 ? dbx::GetText(r.jntNam.get(), j, 8) : std::string(8, ' ');
  };
  const std::string j1 = jointName(ends[0]), j2 = jointName(ends[1]);
  std::int32_t complex = 0;
  if (!fatigue && loadcase > 0) {
    std::string lim6(6, ' '), name(8, ' ');
    float factor = 0.0f;
    access::RESDAT("GET", loadcase, lim6, factor, complex, name);
    zentax::PTPCVA(t, 1, 2, Left(name), s);
  }
  if (SameText(code, "API-AISC-WSD") || (SameText(code, "API-AISC-LRFD") && SameText(type, "HYDROSTATIC")) ||
      (SameText(code, "API-AISC-LRFD") && SameText(row.ltp, "EQU")))
    zentax::PTPCVA(t, 1, 3, row.ltp, s);

  std::vector<std::int32_t> skip(static_cast<std::size_t>(std::max(row.npos, 1)), 0);
  std::int32_t keep = strlib::kTrue;
  runs::CHKFTX(priority, range, lim, row.npos, ds::DsTexts{row.cms, 72}, row.ufa, row.wst, skip,
               keep);
  if (!strlib::IsTrue(keep)) return;

  const bool element = layout || r.elementPrint;
  const bool positionShown = !(SameText(code, "NPD-NS3472") && SameText(type, "STABILITY"));
  const int elementSlot = SameText(code, "NORSOK") ? 25 : SameText(code, "NOR-EURO") ? 23 : 0;
  std::int32_t offset = 0;
  std::string section(8, ' ');
  bool written = false;
  for (std::int32_t k = 0; k < row.npos; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const std::int32_t count = std::max(row.idx[i], 0);
    // A member-layout row stores the element number after the values.
    const std::int32_t m = layout ? std::max(count - 1, 0) : count;
    const std::int32_t step = layout ? m + 1 : m;
    if (strlib::IsTrue(skip[i])) {
      offset += count;
      continue;
    }
    if (!fatigue && complex != 0 && r.lines >= 2)
      zentax::PTPIVA(t, 2, 2, static_cast<int>(std::lround(row.pha[i] * 180.0f / 3.1415927f)), s);
    const std::string_view sname = row.text(row.snm, 8, k);
    if (!strlib::EqualFixed(sname, section)) {
      zentax::PTPCVA(t, 1, 4, frame::SectionCode(row.text(row.stp, 8, k)), s);
      if (r.lines >= 2) zentax::PTPCVA(t, 2, 4, Left(sname), s);
      section = std::string(sname);
    }
    if (positionShown) zentax::PTPCVA(t, 1, 5, PositionText(row.pvl[i], j1, j2), s);
    if (element && r.lines >= 2) {
      std::int32_t number = 0;
      if (elementSlot > 0) {
        const std::int32_t at = elementSlot * (k + 1) - 1;
        if (at < runs::kMaxRowValues)
          number = static_cast<std::int32_t>(std::lround(row.rrs[static_cast<std::size_t>(at)]));
      } else {
        number = ElementAt(member, row.pvl[i]);
      }
      zentax::PTPCVA(t, 2, 5, IntText(number), s);
    }
    const std::string_view outcome = row.text(row.cms, 72, k);
    if (strlib::UsedLen(outcome) > 8) {
      zentax::PTPFTX(t, 1, kFixedSeq, strlib::Trimmed(outcome), 2, s);
    } else {
      zentax::PTPCVA(t, 1, kFixedSeq, outcome.substr(0, 8), s);
      PutValues(row, offset, m, s);
    }
    zentax::PTWREC(t, s);
    written = true;
    // The offset moves past the position's values whether they were
    // printed or not, so that the next position reads its own.
    offset += step;
    if (frame::Stopped()) {
      status = -1;
      return;
    }
  }
  if (!written) return;
  zentax::PTRESV(t, 1, 1, s);
  if (frame::Stopped()) {
    status = -1;
    return;
  }
  if (frame::Line(t, " ", s)) status = -1;
}

}  // namespace

void PRTMCR(int mode, std::string_view level, std::string_view priority, std::string_view range,
            std::span<const float> limits, std::string_view run, std::string_view code,
            std::string_view type, std::int32_t& member, std::int32_t& loadcase, std::int32_t row,
            int& status) {
  status = 0;
  std::int32_t element = 0;
  setlb::DAGEIC("RESULT ELEMENT PRINT", element);
  resultPrint.elementPrint = element == 1;
  const std::array<float, 2> lim{limits.empty() ? 0.0f : limits[0],
                                 limits.size() < 2 ? 0.0f : limits[1]};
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
      return printRoutines.prtmcrSummary(mode, level, priority, range, limits, run, code, type,
                                         member, loadcase, row, status);
    default:
      status = -1;
  }
}

namespace detail {
void ForgetResultPrint() { resultPrint = ResultPrint{}; }
}  // namespace detail

}  // namespace kolvanter::prints
