// Lines of the sequential results files (kinds "FORMATTED" and
// "UNFORMATTED"), shared by their readers and writers.
//
// A file is a sequence of lines: text lines of a FORMATTED file, physical
// records of an UNFORMATTED one.  A named line is an 8-character name and
// four values; a name of 8 blanks marks a continuation line.  The number
// width of the file (fmtWidth of its slot) is 16 for any value of 16 or
// less and selects E16.8 fields and 4-byte reals; 24 selects E24.16 fields
// and 8-byte reals.  No other width is ever set.
//
// One rule holds for every reader and writer of these files:
//   * every line that a reader takes in the file's width is written in that
//     width: first lines (also of text records and definitions), lines of
//     four, blocks, and the keyword lines of "IEND" and "FORMAT" records
//     (F16.2 fields at width 16, F24.2 at width 24);
//   * the rest of a definition record and of a wave-load record ("BNWALO",
//     "BEWALO1") is always in 16-column fields (FORMATTED) or one record of
//     4-byte reals (UNFORMATTED), whatever the width;
//   * the rest of a kind-0 record on an UNFORMATTED file whose block length
//     is 0 or less is written and read as lines of four with a blank name
//     in the file's width;
//   * a format record sets the width by one rule (FormatRecord) whether it
//     is read or written: "FORMAT16" 16, "FORMAT24" 24, any other name
//     beginning "FORMAT" the truncated second value (its "w.d") when that
//     is 24 or 16 or less; with any other second value it is a data record.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velkor::seq {

// Runs of values in the file's width, or always in 16-column fields and
// 4-byte reals.
enum class Layout { File, Sixteen };

bool IsSequential(std::int64_t s);
bool IsFormatted(std::int64_t s);
// fmtWidth of slot s asks for 8-byte reals and 24-column fields.
bool Wide(std::int64_t s);
// A width that the files know: 16 or less, or 24.
bool UsableWidth(std::int64_t w);

// A value of a line as an integer: the nearest one, within the 32-bit range
// (0 for a value beyond the 64-bit range or not a number).
std::int64_t Nint(double v);
// "DATE" and "TEXT", whose text lines are 72 characters from column 1.
bool IsDateText(std::string_view name);
// The line length of a text group named `name` continued from input slot
// s: the length its record gave, which the reader of the record left in
// lineBuf(2), for lines from column 9; 0 for "DATE" and "TEXT", and when
// none was left.
std::int64_t ContinuedTextLength(std::int64_t s, std::string_view name);

// What a record named `name` with second value x2 does to the width.
struct FormatEffect {
  bool format = false;     // the first six characters are "FORMAT"
  bool ordinary = false;   // a data record after all
  std::int64_t width = 0;  // the width it sets (format and not ordinary)
};
FormatEffect FormatRecord(std::string_view name, double x2);

// Reads on the unit of slot s.  Each returns the I/O status: 0, -1 at the
// end of the file, else a positive status.
// A named line: its name and its four values in the file's width.
int ReadNamed(std::int64_t s, std::array<char, 8>& name, std::array<double, 4>& v);
// `out.size()` values: FORMATTED lines of four after 8 skipped columns;
// UNFORMATTED one physical record of reals.
int ReadRun(std::int64_t s, std::span<double> out, Layout layout);
// A text line of c characters: FORMATTED from column 1 (or 9 when
// `skip8`), UNFORMATTED one physical record of c characters.
int ReadText(std::int64_t s, std::size_t c, bool skip8, std::string& text);

// Writes on the unit of slot s, with the same layouts; each returns the
// I/O status.  WriteNamed writes at most four values (UNFORMATTED lines
// always hold four: the missing ones are 0).
int WriteNamed(std::int64_t s, std::string_view name, std::span<const double> v);
// The line of an "IEND" or "FORMAT" record of at most four values
// (FORMATTED: fixed fields of the file's width with `decimals` decimals).
int WriteKeyword(std::int64_t s, std::string_view name, std::span<const double> v, int decimals = 2);
// Continuation lines of four after 8 blanks (FORMATTED, the last one
// shorter), or one physical record of reals (UNFORMATTED).
int WriteRun(std::int64_t s, std::span<const double> v, Layout layout);
// UNFORMATTED lines of four with a blank name, the last one filled with 0.
int WriteLinesOfFour(std::int64_t s, std::span<const double> v);
int WriteText(std::int64_t s, std::string_view text, bool skip8);

// The message lines of a failed write: -7316 FORMATTED, -7317 UNFORMATTED.
int WriteFailure(std::int64_t s, int iostat);

// Words as E16.8 fields, four to a line after 8 blanks (trace lines).
void TraceWords(std::span<const double> v);

}  // namespace velkor::seq
