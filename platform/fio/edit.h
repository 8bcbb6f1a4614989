// The edit-descriptor engine: one engine for every formatted read and write
// of the system, and for every number that is turned into text.
//
// Format texts are the classic parenthesised lists: "(1PE10.3)", "(F7.3)",
// "(A8,1P,4E16.8)", "(A8,4(8X,F8.2))", "(I5)", "(1PG10.3)" - with repeat
// counts, nested groups and format reversion (when the list outlasts the
// format, a new record begins and editing goes on at the last outermost
// group, or at the start when there is none).
//
// Output rules:
//   * digits are the correctly rounded decimal of the exact binary value;
//     exact ties are rounded half away from zero;
//   * a float is edited from its float value (24.16f in 1PE16.8 gives
//     "2.41599998E+01");
//   * Ew.d writes "0." + d digits (scale factor 0); kP moves the point;
//     an exponent above 99 is written without its letter ("-1.5000-120");
//   * Fw.d writes a leading "0" when there is room; a small negative that
//     rounds to zero keeps its "-" ("-0.00");
//   * Gw.d chooses F or E from the rounded value; in F range 4 blanks
//     (Ee: e+2 blanks) follow;
//   * a field that cannot hold its value is filled with "*";
//   * Aw: a text shorter than w is right-justified, a longer one is cut to
//     its first w characters; A alone takes the text's own length.
//
// Input rules (numeric fields):
//   * blanks inside a field are ignored, a blank field reads as 0;
//   * without a decimal point the last d digits are decimals;
//   * an exponent may be written with E, D or a bare sign ("1.5+3");
//   * a scale factor never applies on input;
//   * a value too large (or too small, non-zero) for the target type gives
//     status 981; a malformed number gives status 64;
//   * a short record is padded with blanks.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::fio {

// One value of an output list.  A float is kept as float so that E and G
// editing of single-precision results shows the float's own digits.
using OutValue = std::variant<std::int64_t, float, double, std::string_view>;

// One variable of an input list.  A text target receives the field
// blank-padded or cut to the span's size.
using InTarget = std::variant<std::int32_t*, std::int64_t*, float*, double*, std::span<char>>;

// Edit a list of values into records.  Returns 0, or an I/O status:
// 62 for a format that does not parse, 61 for a value whose type does not
// fit its descriptor (a number under A, a text under I/F/E/G/D).
int EditOut(std::string_view format, std::span<const OutValue> values,
            std::vector<std::string>& records);

// Read a list of variables.  `next` supplies the next record each time the
// format needs one: it returns 0, -1 at end of file, or an I/O status, which
// is passed on.
int EditIn(std::string_view format, std::span<const InTarget> targets,
           const std::function<int(std::string&)>& next);

// Single-field editors, for callers that build texts piece by piece.  All
// return exactly w characters (for Aw, w characters; w <= 0 with A means the
// text's own length).
std::string EditI(std::int64_t value, int w, int m = -1);
std::string EditF(double value, int w, int d, int scale = 0);
std::string EditE(double value, int w, int d, int e = 0, int scale = 0, char letter = 'E');
std::string EditG(double value, int w, int d, int e = 0, int scale = 0);
std::string EditA(std::string_view text, int w);

// Single-field readers (input rules above).  `field` is the whole field;
// `d` is the decimals of the descriptor (implied decimals).
int ReadIField(std::string_view field, std::int64_t& value);
int ReadRealField(std::string_view field, int d, double& value);
int ReadRealField(std::string_view field, int d, float& value);

}  // namespace platform::fio
