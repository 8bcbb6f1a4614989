// Dialog-field text helpers: a dialog field read as a right-justified text,
// an integer written as a right-justified name, the words of a label joined
// by "-" with an optional value, and a text moved to its left edge.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::access {

void GTTXTR(std::string_view ident, std::span<char> text, int& istat) {
  istat = 0;
  lorvix::XSGTXT(ident, text, istat);
  strlib::TXTFMT(text, "Right");
}

// The number is set against the right of the first ndig characters, not of the whole field: 42
// with ndig 5 in 8 characters ends at character 5 and the last three stay blank. ndig is cut to
// the size of the field.
void INTTXT(std::int32_t ival, std::span<char> text, int ndig) {
  std::fill(text.begin(), text.end(), ' ');
  const int width = std::clamp(ndig, 0, static_cast<int>(text.size()));
  int length = 0;
  strlib::TXTINT(ival, "Right", text.first(static_cast<std::size_t>(width)), width, length);
}

void RLTXTL(std::string_view label, float rval, std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  std::string out;
  std::size_t i = 0;
  bool first = true;
  while (i < label.size()) {
    while (i < label.size() && label[i] == ' ') ++i;
    if (i >= label.size()) break;
    std::size_t j = i;
    while (j < label.size() && label[j] != ' ') ++j;
    if (!first) out += '-';
    out += label.substr(i, std::min<std::size_t>(j - i, 16));
    first = false;
    i = j;
  }
  // The size of TEXT decides whether the value is added: an 8-character label gets one in a field
  // of 20 characters, but not in one of 8.
  if (text.size() > label.size()) {
    char value[16];
    std::fill(std::begin(value), std::end(value), ' ');
    int length = 0;
    strlib::TXTREA(rval, "L", "(F6.4)", 0, value, 16, length);
    out += '-';
    out += std::string_view(value, static_cast<std::size_t>(std::clamp(length, 0, 16)));
  }
  std::copy_n(out.begin(), std::min(out.size(), text.size()), text.begin());
}

void ADJLFT(std::span<char> text) {
  const std::string_view t(text.data(), text.size());
  const std::size_t first = t.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  const std::size_t last = t.find_last_not_of(' ');
  // A copy is needed because t looks at the very characters that are blanked next. Blanks inside
  // the text stay, and at most 132 characters are kept.
  const std::string moved(t.substr(first, std::min<std::size_t>(last - first + 1, 132)));
  std::fill(text.begin(), text.end(), ' ');
  std::copy_n(moved.begin(), std::min(moved.size(), text.size()), text.begin());
}

}  // namespace kolvanter::access
