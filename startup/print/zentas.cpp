// The page module: page counting, headings and page ejects for print files,
// screen pages for the print window.  See zentas.h for the page layout.
#include "startup/print/zentas.h"

#include <algorithm>
#include <cctype>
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
    if (S().failedWrites.insert(key).second) links::ReportWriteFailure(key.first, key.second, ios);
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

void PlacePageNumber(std::string& line, int label, int number) {
  int h = HeadingWidth();
  Place(line, h - label, label == 15 ? "SUB PAGE: " : "PAGE: ");
  Place(line, h - 6, EditI(number, 6));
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

void WriteTableHeading(int cut) {
  for (int i = 0; i < S().tableLines; ++i) {
    PutRecord(S().tableHeading[static_cast<std::size_t>(i)], cut);
    ++S().currentLine;
  }
}

void WriteScreenTableHeading(int cut) {
  for (int i = 0; i < S().tableLines; ++i) {
    PutScreen(S().tableHeading[static_cast<std::size_t>(i)], cut);
    ++S().currentLine;
  }
}

void SetHeading(std::string_view routine, std::span<std::string> store, int& stored, int count,
                int maxLines, std::string_view tooMany) {
  RequireUnit(routine);
  if (count > maxLines) ILLUSE(routine, tooMany, count);
  count = std::max(count, 0);
  int total = S().headingTotal - stored + count;
  if (total >= S().pageLength) ILLUSE(routine, "PAGE SIZE LESS THAN HEADING SIZE", total);
  for (auto& l : store) l = Blank(l.size());
  stored = count;
  S().headingTotal = total;
}

std::string_view LineAt(std::span<const std::string_view> lines, int i) {
  return i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : std::string_view();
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
  std::string ff = links::ArgText("PRINT-FORMFEED", st);
  if (st == 0) {
    for (char& c : ff) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ff == "CARRIAGE-CONTROL") s.ejectChar = '1';
  }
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
  PageState& s = S();
  SetHeading("MAIHDG", s.mainHeading, s.mainLines, count, kMainHeadingMax,
             "TOO MANY LINES IN MAIN HEADING");
  if (resetPage) s.pageNumber = 0;
  if (s.mainLines == 0) return;
  int h = HeadingWidth();
  bool narrow = h == 79;
  int col = narrow ? 19 : 36;
  int room = narrow ? 48 : h - 50;
  for (int i = 0; i < s.mainLines; ++i) {
    std::string_view t = strlib::Trimmed(LineAt(lines, i));
    if (static_cast<int>(t.size()) > room)
      ILLUSE("MAIHDG", "MAIN HEADING LINE TOO LONG", static_cast<int>(t.size()));
    Place(s.mainHeading[static_cast<std::size_t>(i)], col, t);
  }
  Place(s.mainHeading[0], h - 11, "PAGE: ");
  if (!narrow) {
    Place(s.mainHeading[0], 1, "DATE: ");
    Place(s.mainHeading[0], 19, "TIME: ");
  }
}

void SUBHDG(std::span<const std::string_view> lines, int count, bool resetSubPage) {
  PageState& s = S();
  SetHeading("SUBHDG", s.subHeading, s.subLines, count, kSubHeadingMax,
             "TOO MANY LINES IN SUB HEADING");
  if (resetSubPage) s.subPageNumber = 0;
  if (s.subLines == 0) return;
  int h = HeadingWidth();
  bool narrow = h == 79;
  int col = narrow ? 19 : 36;
  int room = narrow ? 44 : h - 54;
  for (int i = 0; i < s.subLines; ++i) {
    std::string_view t = strlib::Trimmed(LineAt(lines, i));
    if (static_cast<int>(t.size()) > room)
      ILLUSE("SUBHDG", "SUB HEADING LINE IS TOO LONG", static_cast<int>(t.size()));
    Place(s.subHeading[static_cast<std::size_t>(i)], col, t);
  }
  Place(s.subHeading[static_cast<std::size_t>(s.subLines - 1)], h - 15, "SUB PAGE: ");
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
    if (headingMode == 2) WriteTableHeading(CutWidth());
    return;
  }
  s.currentLine = 0;
  PutEject();
  int h = HeadingWidth();
  int cut = std::min(h, 131);
  if (s.mainLines > 0) {
    ++s.pageNumber;
    PlaceDateTime(s.mainHeading[0], h != 79);
    PlacePageNumber(s.mainHeading[0], 11, s.pageNumber);
    for (int i = 0; i < s.mainLines; ++i) {
      PutRecord(s.mainHeading[static_cast<std::size_t>(i)], cut);
      ++s.currentLine;
    }
    PutRecord("", 0);
    ++s.currentLine;
  }
  if (s.subLines > 0) {
    ++s.subPageNumber;
    PlacePageNumber(s.subHeading[static_cast<std::size_t>(s.subLines - 1)], 15, s.subPageNumber);
    for (int i = 0; i < s.subLines; ++i) {
      PutRecord(s.subHeading[static_cast<std::size_t>(i)], cut);
      ++s.currentLine;
    }
    PutRecord("", 0);
    ++s.currentLine;
  }
  if (s.tableLines > 0 && headingMode >= 1) WriteTableHeading(CutWidth());
}

void CHGPAG(int linesNeeded) {
  PageState& s = S();
  RequireUnit("CHGPAG");
  if (Fits(linesNeeded)) return;
  s.currentLine = 0;
  PutEject();
  int cut = std::min(s.width, 131);
  if (s.mainLines > 0) {
    ++s.pageNumber;
    PlaceDateTime(s.mainHeading[0], true);
    PlacePageNumber(s.mainHeading[0], 11, s.pageNumber);
    for (int i = 0; i < s.mainLines; ++i) {
      PutRecord(s.mainHeading[static_cast<std::size_t>(i)], cut);
      ++s.currentLine;
    }
  }
  if (s.subLines > 0) {
    ++s.subPageNumber;
    PlacePageNumber(s.subHeading[static_cast<std::size_t>(s.subLines - 1)], 15, s.subPageNumber);
    for (int i = 0; i < s.subLines; ++i) {
      PutRecord(s.subHeading[static_cast<std::size_t>(i)], cut);
      ++s.currentLine;
    }
  }
  WriteTableHeading(cut);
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
    if (headingMode == 2) WriteScreenTableHeading(s.width);
    return;
  }
  s.currentLine = 0;
  if (headingMode >= 1) WriteScreenTableHeading(s.width);
}

void CHGSCR(int linesNeeded) {
  PageState& s = S();
  RequireUnit("CHGSCR");
  if (Fits(linesNeeded)) return;
  s.currentLine = 0;
  WriteScreenTableHeading(std::min(s.width, 132));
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

void ResetForTest() { gPage = PageState{}; }

}  // namespace zentas
