// Fixed-length text formatting: used length, case and justification,
// keyword tables, items, placement at columns, numbers read from texts and
// numbers written in the program's display style "Pretty".
//
// Input texts are string views of their declared length; output texts are
// spans of the receiver's declared length.  Positions and lengths that the
// routines return count from 1, as the callers store them.  Nothing is ever
// written outside an output text: a number that does not fit its field is
// shown as "*" characters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "startup/text/ftext.h"

namespace strlib {

int TXTLEN(std::string_view text);
int TXTFNB(std::string_view text);
void TXTFMT(std::span<char> text, std::string_view action);
// `n` entries of `table`, each of its own declared length.
int TXTKEY(std::string_view key, std::span<const std::string_view> table, int n);

// Number to text.  justification "C", "R" or other (left); style "Pretty"
// (any text beginning with "P") or a parenthesised format; digits 0 for
// the default.  `length` receives the used length of the output.
void TXTREA(float value, std::string_view justification, std::string_view style, int digits,
            std::span<char> output, int width, int& length);
void TXTDBL(double value, std::string_view justification, std::string_view style, int digits,
            std::span<char> output, int width, int& length);
void TXTINT(std::int32_t value, std::string_view justification, std::span<char> output, int width,
            int& length);
// VALUE as TXTINT writes it left-justified, without the blanks after it:
// the digits (and sign) of a number that goes into a label, a name or a
// message.
std::string IntText(std::int32_t value);

// Text to number: status 0, -3 (no digit), or the I/O status of the read.
float TXTRVL(std::string_view text, int& status);
double TXTDVL(std::string_view text, int& status);
// As TXTDVL; -1 beyond +-2147483647, -2 when the value is not whole.
std::int32_t TXTIVL(std::string_view text, int& status);

void TXTAPS(std::span<char> text, int blanks, std::string_view text2);
void TXTAPI(std::span<char> text, int blanks, std::int32_t value);
void TXTAPR(std::span<char> text, int blanks, float value);
void TXTAPP(std::span<char> text, std::string_view action, int blanks, std::string_view text2,
            int maximum, int& new_length);
void TXTPUT(std::span<char> line, int& column, int blanks, std::string_view text, int width);
void TXTITM(std::string_view text, int n, std::string_view delimiter, std::span<char> item,
            int& status);
Logical TXTWLD(std::string_view text, int text_length, std::string_view pattern,
               int pattern_length);

}  // namespace strlib
