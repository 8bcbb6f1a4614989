// Fixed-length, blank-padded texts and logical values as the whole system
// keeps them.
//
// An input text is a std::string_view whose size is its declared length;
// trailing blanks (and NULs) are insignificant unless a routine says
// otherwise.  An output text is a std::span<char> of the receiver's declared
// length: it is filled with blanks first and the value is cut to fit.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace strlib {

// Logical values that cross a file, the value store or a call by name:
// true is -1 (all bits set), false 0, tested on the lowest bit.
using Logical = std::int32_t;
inline constexpr Logical kTrue = -1;
inline constexpr Logical kFalse = 0;
inline constexpr bool IsTrue(Logical v) { return (v & 1) != 0; }
inline constexpr Logical ToLogical(bool b) { return b ? kTrue : kFalse; }

// Used length: the length without trailing blanks and NULs.
inline std::size_t UsedLen(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return n;
}

inline std::string_view Trimmed(std::string_view s) { return s.substr(0, UsedLen(s)); }

// The text with its letters in upper case.
inline std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The text without trailing white space (blanks, tabs, line ends) and NULs,
// as a line handed on to an output stream.
inline std::string_view TrimmedLine(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\n' || s[n - 1] == '\r' ||
                   s[n - 1] == '\0')) {
    --n;
  }
  return s.substr(0, n);
}

// Blank-fill `out`, then copy `value` into it.  Returns true when the value
// had to be cut (only significant characters count as cut).
inline bool AssignPadded(std::span<char> out, std::string_view value) {
  std::fill(out.begin(), out.end(), ' ');
  std::size_t n = std::min(out.size(), value.size());
  std::copy_n(value.begin(), n, out.begin());
  return UsedLen(value) > out.size();
}

// Equality of two fixed texts: trailing blanks insignificant, case
// significant.
inline bool EqualFixed(std::string_view a, std::string_view b) {
  return Trimmed(a) == Trimmed(b);
}

// The option of EqualFixed that keeps trailing NULs as characters: only
// trailing blanks are insignificant ("AB" equals "AB  ", not "AB\0").
struct NulKept {};
inline constexpr NulKept kNulKept{};
inline bool EqualFixed(NulKept, std::string_view a, std::string_view b) {
  const auto blanks = [](std::string_view s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  return blanks(a) == blanks(b);
}

// VALUE as a text of declared length N, blank-padded or cut (AssignPadded
// into a new text).
inline std::string Padded(std::string_view value, std::size_t n) {
  std::string t(n, ' ');
  AssignPadded(t, value);
  return t;
}

// The six texts of a library's version record: module (short name),
// subtitle, version identifier, implementation update, a fifth free text and
// the version date.
struct VersionRecord {
  std::string_view module, subtitle, version, update, fifth, date;
};

// Fill the receivers of a version routine, each blank-padded or cut.
inline void FillVersion(const VersionRecord& r, std::span<char> module, std::span<char> subtitle,
                        std::span<char> version, std::span<char> update, std::span<char> fifth,
                        std::span<char> date) {
  AssignPadded(module, r.module);
  AssignPadded(subtitle, r.subtitle);
  AssignPadded(version, r.version);
  AssignPadded(update, r.update);
  AssignPadded(fifth, r.fifth);
  AssignPadded(date, r.date);
}

// Holder of a fixed-length text of N characters, blank-initialised.
template <std::size_t N>
struct FText {
  std::array<char, N> c;

  FText() { c.fill(' '); }
  FText(std::string_view s) { assign(s); }  // NOLINT: texts convert as in the system

  static constexpr std::size_t size() { return N; }
  std::string_view view() const { return std::string_view(c.data(), N); }
  std::string_view trimmed() const { return Trimmed(view()); }
  std::string str() const { return std::string(trimmed()); }
  std::span<char> span() { return std::span<char>(c.data(), N); }
  bool assign(std::string_view s) { return AssignPadded(span(), s); }
  bool blank() const { return UsedLen(view()) == 0; }

  friend bool operator==(const FText& a, const FText& b) { return a.c == b.c; }
};

}  // namespace strlib
