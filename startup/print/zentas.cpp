// The page module: page counting, headings and page ejects for print files,
// screen pages for the print window.  See zentas.h for the page layout.
#include "startup/print/zentas.h"

#include <algorithm>
#include <cstdio>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/print/links.h"
#include "startup/text/ftext.h"

namespace zentas {
namespace {

using platform::fio::EditI;

PageState& S() { return gPage; }

std::string Blank(std::size_t n) { return std::string(n, ' '); }

// Put `text` into `line` from 1-based column `col`; whatever falls outside
// the line is dropped.
void Place(std::string& line, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    long at = static_cast<long>(col) - 1 + static_cast<long>(i);
    if (at >= 0 && at < static_cast<long>(line.size())) line[static_cast<std::size_t>(at)] = text[i];
  }
}

int HeadingWidth() { return S().printMode == kModeWide ? 131 : S().width; }

// Cut width of a written line: the width in wide mode, else at most 131.
int CutWidth() { return S().printMode == kModeWide ? S().width : std::min(S().width, 131); }

void RequireUnit(std::string_view routine) {
  if (S().unit == 0) ILLUSE(routine, "IMPERMISSIBLE OUTPUT UNIT NUMBER", S().unit);
}

// One record as it stands; the first failed write to a file is reported.
void PutFixed(std::string_view rec) {
  int ios = platform::fio::WriteLine(S().unit, rec);
  if (ios != 0) {
    std::pair<int, std::string> key{S().unit, platform::fio::NameOf(S().unit)};
    // The unit layer may have told the program already.
    if (S().failedWrites.insert(key).second && !platform::fio::WriteFailureTold(S().unit))
      links::ReportWriteFailure(key.first, key.second, ios);
  }
}

void PutRecord(std::string_view text, int cut) {
  text = strlib::Trimmed(text.substr(0, static_cast<std::size_t>(std::max(cut, 0))));
  PutFixed(" " + std::string(text));
}

void PutEject() { PutFixed(std::string_view(&S().ejectChar, 1)); }

void PutScreen(std::string_view text, int cut) {
  text = strlib::Trimmed(text.substr(0, static_cast<std::size_t>(std::max(cut, 0))));
  if (text.empty()) text = " ";
  links::PrintLine(text);
}

bool Fits(int n) {
  return n != 0 && static_cast<long>(S().lineSpacing) * n + S().currentLine < S().pageLength;
}

// Date and time into line 1 of the main heading; `wide` selects the layout
// of columns 7-17 and 25-32, else the short 79-column layout.
void PlaceDateTime(std::string& line, bool wide) {
  strlib::FText<11> date;
  strlib::FText<8> time;
  links::Date(date.span());
  links::Time(time.span());
  if (wide) {
    Place(line, 7, date.view());
    Place(line, 25, time.view());
  } else {
    Place(line, 1, date.view());
    Place(line, 13, time.view().substr(0, 5));
  }
}

// The table heading through `put`: PutRecord on the print file, PutScreen
// on the screen.
void WriteTableHeading(void (*put)(std::string_view, int), int cut) {
  for (int i = 0; i < S().tableLines; ++i) {
    put(S().tableHeading[static_cast<std::size_t>(i)], cut);
    ++S().currentLine;
  }
}

std::string_view LineAt(std::span<const std::string_view> lines, int i) {
  return i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : std::string_view();
}

// The main heading and the sub heading differ only in what a kind names:
// the routine that sets the heading and its messages, the most lines it
// holds, and its page label, which starts `label` columns left of the
// heading width - on the first line of the main heading, which also carries
// the date and time, and on the last line of the sub heading.
struct HeadingKind {
  std::string_view routine;
  int maxLines;
  std::string_view tooMany;
  std::string_view tooLong;
  std::string_view labelText;
  int label;
  bool main;
};

constexpr HeadingKind kMain{"MAIHDG", kMainHeadingMax, "TOO MANY LINES IN MAIN HEADING",
                            "MAIN HEADING LINE TOO LONG", "PAGE: ", 11, true};
constexpr HeadingKind kSub{"SUBHDG", kSubHeadingMax, "TOO MANY LINES IN SUB HEADING",
                           "SUB HEADING LINE IS TOO LONG", "SUB PAGE: ", 15, false};

// A heading in the page state: its lines, how many of them are used, and
// the page number it shows.
struct Heading {
  const HeadingKind& kind;
  std::span<std::string> lines;
  int& count;
  int& number;

  std::string& LabelLine() const {
    return lines[static_cast<std::size_t>(kind.main ? 0 : count - 1)];
  }
};

// Characters of a heading line: the lines start in column 19 of a 79-column
// heading, else in column 36, and leave one blank column (three on the
// wider headings) before the page label.  A heading too narrow for any
// text has no room: its lines carry only the date, time and page label.
int Room(const HeadingKind& k) {
  const int h = HeadingWidth();
  const bool narrow = h == 79;
  return std::max(h - k.label - (narrow ? 1 : 3) - (narrow ? 19 : 36), 0);
}

Heading MainHeading() { return {kMain, S().mainHeading, S().mainLines, S().pageNumber}; }
Heading SubHeading() { return {kSub, S().subHeading, S().subLines, S().subPageNumber}; }

// Take `count` lines as the heading (MAIHDG, SUBHDG), each into the room
// of its kind.
void SetPageHeading(const Heading& hd, std::span<const std::string_view> lines, int count,
                    bool resetNumber) {
  const HeadingKind& k = hd.kind;
  PageState& s = S();
  RequireUnit(k.routine);
  if (count > k.maxLines) ILLUSE(k.routine, k.tooMany, count);
  count = std::max(count, 0);
  const int total = s.headingTotal - hd.count + count;
  if (total >= s.pageLength) ILLUSE(k.routine, "PAGE SIZE LESS THAN HEADING SIZE", total);
  for (auto& l : hd.lines) l = Blank(l.size());
  hd.count = count;
  s.headingTotal = total;
  if (resetNumber) hd.number = 0;
  if (hd.count == 0) return;
  const int h = HeadingWidth();
  const bool narrow = h == 79;
  const int col = narrow ? 19 : 36;
  const int room = Room(k);
  for (int i = 0; i < hd.count; ++i) {
    std::string_view t = strlib::Trimmed(LineAt(lines, i));
    if (static_cast<int>(t.size()) > room) ILLUSE(k.routine, k.tooLong, static_cast<int>(t.size()));
    Place(hd.lines[static_cast<std::size_t>(i)], col, t);
  }
  Place(hd.LabelLine(), h - k.label, k.labelText);
  if (k.main && !narrow) {
    Place(hd.lines[0], 1, "DATE: ");
    Place(hd.lines[0], 19, "TIME: ");
  }
}

// A heading at the top of a new page: its page number goes up by one and
// is placed with its label (the number's 6-column field ends at the heading
// width and overlaps the label's final blank), the main heading's date and
// time first, in the wide layout or the short one; with `blankAfter` a
// blank record follows the heading.
void WritePageHeading(const Heading& hd, int cut, bool wideDate, bool blankAfter) {
  if (hd.count <= 0) return;
  ++hd.number;
  if (hd.kind.main) PlaceDateTime(hd.lines[0], wideDate);
  const int h = HeadingWidth();
  Place(hd.LabelLine(), h - hd.kind.label, hd.kind.labelText);
  Place(hd.LabelLine(), h - 6, EditI(hd.number, 6));
  for (int i = 0; i < hd.count; ++i) {
    PutRecord(hd.lines[static_cast<std::size_t>(i)], cut);
    ++S().currentLine;
  }
  if (blankAfter) {
    PutRecord("", 0);
    ++S().currentLine;
  }
}

}  // namespace

void INIPRM() {
  PageState& s = S();
  s.unit = 6;
  s.pageLength = 60;
  int st = 0;
  int size = links::ArgInt("PRINT-PAGESIZE", st);
  if (st == 0) s.pageLength = size < 1 ? kNoPageBreak : size;
  s.width = 132;
  s.lineSpacing = 1;
  s.currentLine = kNoPageBreak;
  s.pageNumber = 0;
  s.subPageNumber = 0;
  s.mainLines = s.subLines = s.tableLines = s.headingTotal = 0;
  s.blankAfterWrite = true;
  s.ejectChar = '\f';
  const std::string ff = links::ArgText("PRINT-FORMFEED", st);
  if (st == 0 && strlib::Upper(ff) == "CARRIAGE-CONTROL") s.ejectChar = '1';
  for (auto& l : s.mainHeading) l = Blank(kHeadingWidth);
  for (auto& l : s.subHeading) l = Blank(kHeadingWidth);
  for (auto& l : s.tableHeading) l.clear();
}

void INIUNI(int unit) {
  RequireUnit("INIUNI");
  if (unit < 1 || unit > 99) ILLUSE("INIUNI", "IMPERMISSIBLE OUTPUT UNIT NUMBER", unit);
  S().unit = unit;
}

void INIPAG(int pageLength, int width, int lineSpacing, bool blankAfterWrite) {
  RequireUnit("INIPAG");
  PageState& s = S();
  if (s.printMode < 1 || s.printMode > 3) s.printMode = kModeNarrow;
  if (pageLength <= s.headingTotal) ILLUSE("INIPAG", "PAGE SIZE LESS THAN HEADING SIZE", s.headingTotal);
  if (width >= 133 && s.printMode != kModeWide) ILLUSE("INIPAG", "TOO MANY CHARACTERS PER LINE", width);
  if (lineSpacing < 1 || lineSpacing > pageLength - s.headingTotal - 1)
    ILLUSE("INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS", lineSpacing);
  s.pageLength = pageLength;
  s.width = width;
  s.lineSpacing = lineSpacing;
  s.blankAfterWrite = blankAfterWrite;
}

void MAIHDG(std::span<const std::string_view> lines, int count, bool resetPage) {
  SetPageHeading(MainHeading(), lines, count, resetPage);
}

void SUBHDG(std::span<const std::string_view> lines, int count, bool resetSubPage) {
  SetPageHeading(SubHeading(), lines, count, resetSubPage);
}

void TABHDG(std::span<const std::string_view> lines, int count) {
  PageState& s = S();
  RequireUnit("TABHDG");
  if (count > kTableHeadingMax) ILLUSE("TABHDG", "TOO MANY LINES IN TABLE HEADING", count);
  count = std::max(count, 0);
  int total = s.headingTotal - s.tableLines + count;
  if (total >= s.pageLength) ILLUSE("TABHDG", "PAGE SIZE LESS THAN HEADING SIZE", total);
  for (int i = 0; i < count; ++i) {
    std::string_view t = strlib::Trimmed(LineAt(lines, i));
    if (static_cast<int>(t.size()) > s.width)
      ILLUSE("TABHDG", "TABLE HEADING LINE TOO LONG", static_cast<int>(t.size()));
  }
  for (auto& l : s.tableHeading) l.clear();
  for (int i = 0; i < count; ++i) {
    std::string_view t = strlib::Trimmed(LineAt(lines, i));
    s.tableHeading[static_cast<std::size_t>(i)].assign(t.substr(0, kTableHeadingWidth));
  }
  s.tableLines = count;
  s.headingTotal = total;
}

void NEWPAG(int linesNeeded, int headingMode) {
  PageState& s = S();
  RequireUnit("NEWPAG");
  if (Fits(linesNeeded)) {
    if (headingMode == 2) WriteTableHeading(PutRecord, CutWidth());
    return;
  }
  s.currentLine = 0;
  PutEject();
  const int h = HeadingWidth();
  const int cut = std::min(h, 131);
  WritePageHeading(MainHeading(), cut, h != 79, true);
  WritePageHeading(SubHeading(), cut, h != 79, true);
  if (s.tableLines > 0 && headingMode >= 1) WriteTableHeading(PutRecord, CutWidth());
}

void CHGPAG(int linesNeeded) {
  PageState& s = S();
  RequireUnit("CHGPAG");
  if (Fits(linesNeeded)) return;
  s.currentLine = 0;
  PutEject();
  const int cut = std::min(s.width, 131);
  WritePageHeading(MainHeading(), cut, true, false);
  WritePageHeading(SubHeading(), cut, true, false);
  WriteTableHeading(PutRecord, cut);
}

void WRLINE(std::span<char> text) {
  PageState& s = S();
  RequireUnit("WRLINE");
  std::string_view view(text.data(), text.size());
  int len = static_cast<int>(strlib::UsedLen(view));
  if (len > s.width) {
    CHGPAG(5);
    s.currentLine += 5;
    for (int i = 0; i < 3; ++i) PutRecord("", 0);
    PutFixed("   ***WARNING*** FROM PRINT MODULE. ");
    PutFixed("  NEXT LINE HAS " + EditI(len, 4) + " CHARACTERS - TRUNCATED TO" + EditI(s.width, 4));
  }
  if (s.currentLine >= s.pageLength) CHGPAG(0);
  ++s.currentLine;
  PutRecord(view, CutWidth());
  if (s.blankAfterWrite) std::fill(text.begin(), text.end(), ' ');
  for (int i = 1; i < s.lineSpacing; ++i) {
    PutRecord("", 0);
    ++s.currentLine;
  }
}

void NEWSCR(int linesNeeded, int headingMode) {
  PageState& s = S();
  RequireUnit("NEWSCR");
  if (Fits(linesNeeded)) {
    if (headingMode == 2) WriteTableHeading(PutScreen, s.width);
    return;
  }
  s.currentLine = 0;
  if (headingMode >= 1) WriteTableHeading(PutScreen, s.width);
}

void CHGSCR(int linesNeeded) {
  PageState& s = S();
  RequireUnit("CHGSCR");
  if (Fits(linesNeeded)) return;
  s.currentLine = 0;
  WriteTableHeading(PutScreen, std::min(s.width, 132));
}

void WRSCR(std::span<char> text) {
  PageState& s = S();
  RequireUnit("WRSCR");
  std::string_view view(text.data(), text.size());
  int len = static_cast<int>(strlib::UsedLen(view));
  if (len > s.width) {
    CHGSCR(5);
    s.currentLine += 5;
    PutScreen("** Print WARNING: Next line truncated", kTableHeadingWidth);
  }
  if (s.currentLine >= s.pageLength) CHGSCR(0);
  ++s.currentLine;
  PutScreen(view, s.width);
  if (s.blankAfterWrite) std::fill(text.begin(), text.end(), ' ');
  for (int i = 1; i < s.lineSpacing; ++i) {
    PutScreen(" ", 1);
    ++s.currentLine;
  }
}

int HeadingRoom(bool mainHeading) { return Room(mainHeading ? kMain : kSub); }

int PageLength() { return S().pageLength; }
int CurrentLine() { return S().currentLine; }

void ILLUSE(std::string_view routine, std::string_view message, int value) {
  std::string l1 = " ***** ILLEGAL USE OF \"ZENTAS\" MODULE *****\n";
  std::string l2 = " " + std::string("      SUBROUTINE: ") + std::string(routine) + "\n";
  std::string l3 = " " + std::string(5, ' ') + std::string(message) + EditI(value, 8) + "\n";
  std::fputs(l1.c_str(), stdout);
  std::fputs(l2.c_str(), stdout);
  std::fputs(l3.c_str(), stdout);
  std::fflush(stdout);
  links::FatalStop();
}

void VERSION_9(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"ZENTAS", "QUELM low-level print module", "5.3-04", " ", " ", "30-MAY-2011"},
      module, subtitle, version, update, fifth, date);
}

void PageResetForTest() { gPage = PageState{}; }

}  // namespace zentas
