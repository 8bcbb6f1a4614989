// Conversions between fixed-length, blank-padded texts and terminated
// strings, as the call-by-name registry, the user-interface library, the
// value store, the data buffers and the message library use them.
//
// A terminated string that may be "null" is a std::optional<std::string>;
// an input string is a TxtRef, which keeps null and empty apart.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace strlib {

// An input terminated string: null or a text.  Built from a C string
// (nullptr is null), a std::string, a string view, an optional string or
// std::nullopt, so that callers pass what they hold.
class TxtRef {
 public:
  TxtRef() = default;
  TxtRef(std::nullptr_t) {}       // NOLINT: null string
  TxtRef(std::nullopt_t) {}       // NOLINT: null string
  TxtRef(const char* s) {         // NOLINT: C strings convert
    if (s != nullptr) v_ = std::string_view(s);
  }
  TxtRef(const std::string& s) : v_(std::string_view(s)) {}  // NOLINT
  TxtRef(std::string_view s) : v_(s) {}                      // NOLINT
  TxtRef(const std::optional<std::string>& s) {              // NOLINT
    if (s) v_ = std::string_view(*s);
  }

  bool null() const { return !v_.has_value(); }
  // The text; empty for null.
  std::string_view view() const { return v_.value_or(std::string_view()); }

 private:
  std::optional<std::string_view> v_;
};

// An array of terminated strings, each of which may be null.
using TxtArray = std::vector<std::optional<std::string>>;

// The text without its trailing blanks (only the blank counts); the first
// character is always kept, so an all-blank text gives one blank and an
// empty text the empty string.  Null when memory is exhausted.
std::optional<std::string> TxtFromFixed(std::string_view text);

// Blank-fill `text`, then copy the string into it, cut to its length.
// Returns 1 when the string was longer than the text, else 0; a null or
// empty string leaves the text blank and returns 0.
int TxtToFixed(TxtRef string, std::span<char> text);

// `count` strings made from an array of fixed-length texts of `length`
// characters each, laid end to end in `texts`.  Null when count or length
// is below 1, when `texts` holds fewer than count*length characters, or
// when memory is exhausted.
std::optional<TxtArray> TxtVecFromFixed(int count, std::string_view texts, int length);

// Copy each of `count` strings into the fixed-length texts of `length`
// characters laid end to end in `texts` (as TxtToFixed).  Returns the number
// of strings that were cut; 0 when count is below 1.  Only as many strings
// as both arrays hold are copied.
int TxtVecToFixed(int count, const TxtArray& strings, int length, std::span<char> texts);

// End the buffer at `length` (when it is longer) and then remove trailing
// white space.  Nothing for a null buffer.
void TxtEndTrim(std::string* buffer, std::size_t length);

}  // namespace strlib
