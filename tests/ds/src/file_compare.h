// Two model database files compared word by word but for the clock: the
// time stamps the library and its callers store as text ("18-DEC-26
// 03:40:22", "18-DEC-2026 03:40:22"), packed four characters a word with
// the first in the word's highest byte, differ between two sessions that
// are otherwise the same.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>

namespace dstest {

// Where the file bytes A and B differ but for the clock, empty when
// nowhere.  A differing word is taken for the clock when a stamp in each
// file covers it.
inline std::string DatabaseDifference(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return "the files hold " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes";
  static const std::regex stamp("[0-9]{2}-[A-Z]{3}-[0-9]{2}([0-9]{2})? [0-9 ][0-9]:[0-9]{2}:[0-9]{2}");
  // Whether a stamp of F covers the bytes of word W: the text of the words
  // around it, each word's characters in order, searched for one.
  const auto clocked = [](const std::string& f, std::size_t w) {
    const std::size_t first = w >= 5 ? w - 5 : 0;
    const std::size_t end = std::min(w + 6, f.size() / 4);
    std::string t;
    for (std::size_t k = first; k < end; ++k)
      for (std::size_t c = 4; c-- > 0;) t += f[4 * k + c];
    for (std::sregex_iterator m(t.begin(), t.end(), stamp), none; m != none; ++m) {
      const std::size_t lo = 4 * first + static_cast<std::size_t>(m->position());
      if (lo < 4 * w + 4 && lo + static_cast<std::size_t>(m->length()) > 4 * w) return true;
    }
    return false;
  };
  for (std::size_t w = 0; w < a.size() / 4; ++w) {
    if (std::memcmp(a.data() + 4 * w, b.data() + 4 * w, 4) == 0 || (clocked(a, w) && clocked(b, w))) continue;
    std::int32_t x = 0, y = 0;
    std::memcpy(&x, a.data() + 4 * w, 4);
    std::memcpy(&y, b.data() + 4 * w, 4);
    return "word " + std::to_string(w % 4096) + " of file page " + std::to_string(w / 4096 + 1) + ": " +
           std::to_string(x) + " and " + std::to_string(y);
  }
  return a.compare(a.size() / 4 * 4, 4, b, b.size() / 4 * 4, 4) == 0 ? "" : "the last bytes";
}

}  // namespace dstest
