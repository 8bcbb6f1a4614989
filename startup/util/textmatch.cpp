#include "startup/util/textmatch.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace utilka {
namespace {
char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int TextAbbrevMatch(std::string_view keyword, std::string_view input) {
  if (input.empty()) return 0;
  const bool blankInKeyword = keyword.find(' ') != std::string_view::npos;
  std::size_t k = 0;
  std::size_t i = 0;
  while (i < input.size()) {
    if (k >= keyword.size()) return 0;  // the keyword ended before the input
    const char ci = Up(input[i]);
    if (ci == Up(keyword[k])) {
      ++i;
      ++k;
      continue;
    }
    if (ci == '-' && i > 0 && !blankInKeyword) {
      const std::size_t next = keyword.find('-', k);
      if (next == std::string_view::npos) return 0;
      k = next;
      continue;
    }
    return 0;
  }
  if (input.size() == keyword.size() && k == keyword.size()) return -1;
  std::string up;
  for (char c : keyword) up += Up(c);
  if (up == "EXIT") return 0;
  return static_cast<int>(keyword.size());
}

int TextArrayMatch(const std::vector<std::string>& entries, std::string_view input) {
  int exact = -1;
  int abbrev = -1;
  int count = 0;
  for (std::size_t n = 0; n < entries.size(); ++n) {
    const int m = TextAbbrevMatch(entries[n], input);
    if (m == 0) continue;
    ++count;
    if (m == -1) {
      if (exact >= 0) return -1;
      exact = static_cast<int>(n);
    } else if (exact < 0) {
      abbrev = static_cast<int>(n);
    }
  }
  if (exact >= 0) return exact;
  if (count == 1) return abbrev;
  return count >= 2 ? -1 : -2;
}

bool TextToReal(std::string_view s, double& value) {
  std::size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  std::size_t digits = 0;
  while (i < s.size() && Digit(s[i])) {
    num += s[i++];
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && Digit(s[i])) {
      num += s[i++];
      ++digits;
    }
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    num += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    std::size_t exp = 0;
    while (i < s.size() && Digit(s[i])) {
      num += s[i++];
      ++exp;
    }
    if (exp == 0) return false;
  }
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])) != 0) ++i;
  if (i != s.size()) return false;
  const double v = std::strtod(num.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

bool TextToInt(std::string_view s, std::int32_t& value) {
  double v = 0.0;
  if (!TextToReal(s, v)) return false;
  if (v != std::floor(v) || std::fabs(v) > 2147483647.0) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace utilka
