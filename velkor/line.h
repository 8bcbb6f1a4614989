// Print lines of the data handling system.
//
// Every trace, diagnostic and confirmation line of the library is built
// from its pieces in order - blanks, texts and numbers in fields of a given
// width - with Line, and sent to the print unit IW (or another unit) as one
// formatted record.  Numbers go through the edit-descriptor engine: they are
// right-aligned, and a number too wide for its field fills it with "*".
//
// An "empty line" is a record of length 0.  Lines that go "to the page" are
// handed to the page module in a buffer of kPageLine characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velkor {

inline constexpr std::size_t kPageLine = 132;  // page-line buffer of the page module
inline constexpr std::size_t kMsgLine = 131;   // message line of the file layer

class Line {
 public:
  Line() = default;
  explicit Line(std::string_view text) : s_(text) {}

  Line& blanks(int n);
  Line& text(std::string_view t);
  Line& i(std::int64_t v, int w);               // Iw
  Line& i0(std::int64_t v, int w);              // Iw.w: leading zeros
  Line& f(double v, int w, int d);              // Fw.d
  Line& e(double v, int w, int d, int scale = 0);  // (kP)Ew.d
  Line& logical(bool v, int w);                 // Lw: "T"/"F" right-aligned

  const std::string& str() const { return s_; }
  // The line blank-padded or cut to n characters.
  std::string padded(std::size_t n) const;

 private:
  std::string s_;
};

// One line, or an empty line, on a unit.
void PrintOn(std::int64_t unit, std::string_view line);
void BlankOn(std::int64_t unit);
// The same on the print unit IW of the data handling system.
void Print(std::string_view line);
void Print(const Line& line);
void PrintBlank();

// One line to the page (the page module's print file).
void PageLine(std::string_view line);

// A message line of the file layer: handed to the message log CMSG00 as
// `logged`, then to the page as `printed`.
void LogAndPage(std::string_view logged, std::string_view printed);
inline void LogAndPage(std::string_view line) { LogAndPage(line, line); }
// The same line with its first five characters replaced by " *** ".
std::string Starred(std::string_view line);

// The error report of a routine.  Its heading is `blanks` empty lines and
// " *** ERROR RETURN FROM <routine> ***"; its flag line is "ERROR FLAG ="
// after `indent` blanks, the flag in Iw.  ErrorReturn prints both, with an
// empty line between them when `gap`; a routine that reports more between
// or after them prints the two pieces itself.
void ErrorHeading(std::string_view routine, int blanks = 3);
Line ErrorFlag(std::int64_t code, int width, int indent = 5);
void ErrorReturn(std::string_view routine, std::int64_t code, int width, bool gap,
                 int blanks = 3);

// The system's text for an error number from column 6, cut at its NUL.
std::string ErrnoLine(int err);
// The I/O status's text from column 6, as a line of kMsgLine characters.
std::string IoStatusLine(int iostat);

}  // namespace velkor
