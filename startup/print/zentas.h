// ZENTAS, the low-level page module: turns a stream of lines into pages.
//
// Print file (a formatted unit): lines are counted against the page length;
// a full page is closed by a page-eject record (the eject character alone:
// form feed, or "1" with /PRINT-FORMFEED=CARRIAGE-CONTROL) and the next one
// repeats three headings:
//   main heading  - up to 5 lines; line 1 carries the date, time and page
//                   number ("PAGE: " in columns H-11..H-6, the number in a
//                   6-column field H-6..H-1, overlapping the blank);
//   sub heading   - up to 5 lines; the last carries "SUB PAGE: " and the
//                   sub-page number the same way;
//   table heading - up to 15 lines of up to 1310 characters.
// H is the heading width: 131 in wide print mode, else the page width.
// Every print-file record other than the eject starts with one blank (the
// carriage-control column) ahead of its text; trailing blanks are dropped.
//
// Screen: lines go to the user interface's print window one by one; a
// screen page repeats only the table heading; there is no eject.
//
// One page state for one unit at a time; the print-table module sets it up
// again at every table activation.  Misuse of the set-up calls (no unit,
// headings longer than the page, lines too wide for the heading) is a fatal
// stop through ILLUSE.
#pragma once

#include <array>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentas {

inline constexpr int kMainHeadingMax = 5;
inline constexpr int kSubHeadingMax = 5;
inline constexpr int kTableHeadingMax = 15;
inline constexpr int kHeadingWidth = 132;        // main and sub heading lines
inline constexpr int kTableHeadingWidth = 1310;  // table heading lines
inline constexpr int kNoPageBreak = 100000;      // page length for /PRINT-PAGESIZE below 1

// Print modes (set from the device width by the print-table module).
inline constexpr int kModeNormal = 1;  // 81..132 columns
inline constexpr int kModeNarrow = 2;  // up to 80 columns
inline constexpr int kModeWide = 3;    // 133 columns and more

// The print window of the user interface sits above this module: the
// program registers at start where screen lines go and what a full screen
// page asks (1 go on, 2 stop).  Without them screen lines go to the standard
// output and every page goes on.
using ScreenLineRoutine = int (*)(std::string_view text);
using ScreenPageEndRoutine = int (*)();
struct ScreenOutput {
  ScreenLineRoutine line = nullptr;
  ScreenPageEndRoutine pageEnd = nullptr;
};
inline ScreenOutput gScreen;
void SetScreenOutput(ScreenLineRoutine line, ScreenPageEndRoutine pageEnd);

struct PageState {
  int unit = 0;  // 0: not initialised
  int pageLength = 60;
  int width = 132;
  int lineSpacing = 1;
  int currentLine = kNoPageBreak;  // forces a new page at the first line
  int pageNumber = 0;
  int subPageNumber = 0;
  int mainLines = 0;
  int subLines = 0;
  int tableLines = 0;
  int headingTotal = 0;
  int printMode = 0;
  bool blankAfterWrite = true;
  char ejectChar = '\f';
  std::array<std::string, kMainHeadingMax> mainHeading;   // each kHeadingWidth
  std::array<std::string, kSubHeadingMax> subHeading;     // each kHeadingWidth
  std::array<std::string, kTableHeadingMax> tableHeading; // each kTableHeadingWidth
  // Units (with their file names) whose failed write has been reported.
  std::set<std::pair<int, std::string>> failedWrites;
};

inline PageState gPage;

// Initial values; reads /PRINT-PAGESIZE and /PRINT-FORMFEED.
void INIPRM();
// Output unit, 1..99.
void INIUNI(int unit);
void INIPAG(int pageLength, int width, int lineSpacing, bool blankAfterWrite);
// Headings: `count` lines are taken from `lines` (a missing line is blank).
// A count of 0 empties the heading; a true reset flag restarts the page
// (sub-page) numbering.
void MAIHDG(std::span<const std::string_view> lines, int count, bool resetPage);
void SUBHDG(std::span<const std::string_view> lines, int count, bool resetSubPage);
void TABHDG(std::span<const std::string_view> lines, int count);

// Heading modes of NEWPAG and NEWSCR: 0 a new page without the table
// heading, 1 a new page repeats the table heading, 2 the table heading is
// written now even when no new page is needed.
void NEWPAG(int linesNeeded, int headingMode);
void CHGPAG(int linesNeeded);
// One print-file line.  Its length is the text without trailing blanks;
// with blank-after-write set the caller's text is blanked afterwards.
void WRLINE(std::span<char> text);

void NEWSCR(int linesNeeded, int headingMode);
void CHGSCR(int linesNeeded);
void WRSCR(std::span<char> text);

// Characters that a main (sub) heading line may hold at the heading width
// of the page layout set now: 48 (44) on 79 columns, else the width less 50
// (54); never negative.
int HeadingRoom(bool mainHeading);

int PageLength();
int CurrentLine();

// Fatal misuse: three lines on the standard output, then the windup, the
// walkback and the stop with exit code 1.
[[noreturn]] void ILLUSE(std::string_view routine, std::string_view message, int value);

// Version record of the module (registered as VERSION_9).
void VERSION_9(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date);

// Back to the state before INIPRM (tests).
void PageResetForTest();

}  // namespace zentas
