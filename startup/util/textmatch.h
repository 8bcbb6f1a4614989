// Typed-name matching and number reading used inside the utility module
// (not part of its public interface).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace utilka {

// -1 exact, the keyword's length for an abbreviation, 0 no match.  Case is
// ignored; each hyphen-separated part of the input may abbreviate the
// corresponding part of the keyword; "EXIT" must be typed in full.
int TextAbbrevMatch(std::string_view keyword, std::string_view input);
// Index of the entry matched by the input; an exact match wins; -1 when
// several entries fit, -2 when none does.
int TextArrayMatch(const std::vector<std::string>& entries, std::string_view input);
// A number: first character a digit, ".", "+" or "-"; "d"/"D" read as the
// exponent letter; only white space after it; finite.
bool TextToReal(std::string_view s, double& value);
// The same, and a whole number within plus or minus 2147483647.
bool TextToInt(std::string_view s, std::int32_t& value);

}  // namespace utilka
