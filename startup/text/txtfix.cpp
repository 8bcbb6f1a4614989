// Fixed-length text formatting.
#include "startup/text/txtfix.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "startup/text/strlib.h"

namespace strlib {
namespace {

char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool Blank(char c) { return c == ' ' || c == '\0'; }

// Start (0-based) of what is appended after the used part and the blanks;
// the text's size when that start lies beyond it.
std::size_t AppendStart(std::span<char> text, int blanks) {
  const std::size_t used = UsedLen(std::string_view(text.data(), text.size()));
  const std::size_t at = used + static_cast<std::size_t>(std::max(blanks, 0));
  if (at >= text.size()) return text.size();
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(used), text.begin() + static_cast<std::ptrdiff_t>(at), ' ');
  return at;
}

}  // namespace

int TXTLEN(std::string_view text) { return static_cast<int>(UsedLen(text)); }

int TXTFNB(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!Blank(text[i])) return static_cast<int>(i + 1);
  return static_cast<int>(text.size() + 1);
}

void TXTFMT(std::span<char> text, std::string_view action) {
  const std::string_view view(text.data(), text.size());
  const std::size_t n = text.size();
  const char a0 = action.empty() ? ' ' : Up(action[0]);
  const char a1 = action.size() < 2 ? ' ' : Up(action[1]);
  // The range from the first to the last character that is neither blank
  // nor NUL.
  const std::size_t first = static_cast<std::size_t>(TXTFNB(view)) - 1;
  const std::size_t last = UsedLen(view);
  auto in_range = [&](auto f) {
    for (std::size_t i = first; i < last; ++i) f(text[i]);
  };
  if (a0 == 'U') {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = Up(c);
  } else if (a0 == 'L' && a1 == 'O') {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  } else if (a0 == 'I') {
    if (std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return;
    for (std::size_t i = 1; i < n; ++i)
      if (text[i] >= 'A' && text[i] <= 'Z' && text[i - 1] != ' ') text[i] = static_cast<char>(text[i] - 'A' + 'a');
  } else if ((a0 == 'L' && a1 == 'E') || a0 == 'R' || a0 == 'C') {
    if (first >= last) return;
    const std::string body(view.substr(first, last - first));
    const std::size_t free = n - body.size();
    std::size_t at = 0;
    if (a0 == 'R') at = free;
    if (a0 == 'C') {
      at = free / 2;
      if (free % 2 == 1 && action.size() >= 7 && Up(action[6]) == 'L') ++at;
    }
    std::fill(text.begin(), text.end(), ' ');
    std::copy(body.begin(), body.end(), text.begin() + static_cast<std::ptrdiff_t>(at));
  } else if (a0 == '+' && a1 == 'H') {
    in_range([](char& c) { if (c == ' ') c = '-'; });
  } else if (a0 == '-' && a1 == 'H') {
    in_range([](char& c) { if (c == '-') c = ' '; });
  } else if (a0 == '-' && a1 == 'T') {
    in_range([](char& c) { if (c == '\t') c = ' '; });
  } else if (a0 == 'X' && a1 == ':') {
    const std::string_view gone = action.substr(2);
    std::string kept;
    for (char c : text)
      if (gone.find(c) == std::string_view::npos) kept += c;
    AssignPadded(text, kept);
  }
}

int TXTKEY(std::string_view key, std::span<const std::string_view> table, int n) {
  const auto count = n < 1 ? std::size_t{0} : std::min(static_cast<std::size_t>(n), table.size());
  const auto kl = static_cast<std::ptrdiff_t>(UsedLen(key));
  // A position beyond the used length reads as a blank.
  auto at = [](std::string_view s, std::ptrdiff_t used, std::ptrdiff_t i) {
    return i < used ? Up(s[static_cast<std::size_t>(i)]) : ' ';
  };
  int matches = 0, last = 0;
  for (std::size_t e = 0; e < count; ++e) {
    const std::string_view entry = table[e];
    const auto el = static_cast<std::ptrdiff_t>(UsedLen(entry));
    std::ptrdiff_t i = 0, j = 0;
    bool skipped = false, match = false;
    for (;;) {
      const char kc = at(key, kl, i);
      const char ec = at(entry, el, j);
      if (kc == ec) {
        if (i >= kl - 1 || j >= el - 1) {
          match = true;
          break;
        }
        ++i;
        ++j;
      } else if (kc == '-') {
        // The key's part ends: go on after the entry's next hyphen.
        while (j < el && entry[static_cast<std::size_t>(j)] != '-' && entry[static_cast<std::size_t>(j)] != ' ') ++j;
        if (j >= el || entry[static_cast<std::size_t>(j)] != '-') break;
        ++i;
        ++j;
        skipped = true;
      } else {
        break;
      }
    }
    if (!match) continue;
    if (kl == el && !skipped) return static_cast<int>(e + 1);
    ++matches;
    last = static_cast<int>(e + 1);
  }
  return matches == 1 ? last : -matches;
}

void TXTAPS(std::span<char> text, int blanks, std::string_view text2) {
  const std::size_t at = AppendStart(text, blanks);
  const std::size_t n = std::min(text2.size(), text.size() - at);
  std::copy_n(text2.begin(), n, text.begin() + static_cast<std::ptrdiff_t>(at));
}

void TXTAPP(std::span<char> text, std::string_view action, int blanks, std::string_view text2,
            int maximum, int& new_length) {
  if (Trimmed(action) != "Append") return;
  const std::string_view view(text.data(), text.size());
  const int b = std::max(blanks, 0);
  new_length = TXTLEN(view) + b + TXTLEN(text2);
  if (new_length > maximum) return;
  TXTAPS(text, b, Trimmed(text2));
}

void TXTPUT(std::span<char> line, int& column, int blanks, std::string_view text, int width) {
  const auto clamp = [&](long long p) {
    return static_cast<std::size_t>(std::clamp<long long>(p, 0, static_cast<long long>(line.size())));
  };
  const std::size_t from = clamp(column);
  std::fill(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), ' ');
  const std::size_t at = clamp(static_cast<long long>(column) + std::max(blanks, 0));
  const std::size_t n = std::min(text.size(), line.size() - at);
  std::copy_n(text.begin(), n, line.begin() + static_cast<std::ptrdiff_t>(at));
  column += blanks + width;
}

void TXTITM(std::string_view text, int n, std::string_view delimiter, std::span<char> item,
            int& status) {
  status = 0;
  std::fill(item.begin(), item.end(), ' ');
  if (n < 1) return;
  const std::size_t len = text.size();
  const std::size_t dl = delimiter.size();
  if (dl == 0) {
    // Without a delimiter the whole text is the only item.
    if (n == 1) AssignPadded(item, text);
    else status = -1;
    return;
  }
  std::size_t p = 0;  // 0-based position
  for (int count = 1;; ++count) {
    if (p >= len) {
      status = -1;
      return;
    }
    // Skip delimiters; a tail shorter than the delimiter is passed over.
    while (p < len && (len - p < dl || text.substr(p, dl) == delimiter)) ++p;
    if (p >= len) {
      status = -1;
      return;
    }
    std::size_t end = text.find(delimiter, p);
    if (end == std::string_view::npos) end = len;
    if (count == n) {
      AssignPadded(item, text.substr(p, end - p));
      return;
    }
    p = end;
  }
}

Logical TXTWLD(std::string_view text, int text_length, std::string_view pattern,
               int pattern_length) {
  auto cut = [](std::string_view s, int n) {
    return s.substr(0, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(s.size()))));
  };
  const TxtOpt t = TxtFromFixed(cut(text, text_length));
  const TxtOpt p = TxtFromFixed(cut(pattern, pattern_length));
  // Without memory for the copies there is no match (never a true value).
  if (!t || !p) return kFalse;
  return ToLogical(TxtWildMatch(*p, *t, 1) != 0);
}

}  // namespace strlib
