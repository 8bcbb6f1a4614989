// Terminated strings and string arrays.
#include "startup/text/strlib.h"

#include "startup/text/ftext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

namespace strlib {
namespace {

char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Low(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Up(x) == Up(y);
         });
}

// Entries the caller means: n, but never beyond the array.
std::size_t Count(int n, std::size_t size) {
  return n < 1 ? 0 : std::min(static_cast<std::size_t>(n), size);
}

// Glob match of the pattern against the text.  Equivalent to trying every
// tail of the text after each "*", but with backtracking to the last "*"
// only, so that it takes time proportional to the product of the lengths at
// worst, whatever the pattern.
bool WildMatch(std::string_view p, std::string_view t, bool exact) {
  auto same = [exact](char a, char b) { return exact ? a == b : Up(a) == Up(b); };
  std::size_t i = 0, j = 0;
  std::size_t star = std::string_view::npos, mark = 0;
  while (j < t.size()) {
    if (i < p.size() && p[i] == kWildAny) {
      star = i++;
      mark = j;
    } else if (i < p.size() && (p[i] == kWildOne || same(p[i], t[j]))) {
      ++i;
      ++j;
    } else if (star != std::string_view::npos) {
      i = star + 1;
      j = ++mark;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == kWildAny) ++i;
  return i == p.size();
}

}  // namespace

// ---- Strings ---------------------------------------------------------

int TxtLen(TxtRef s) { return static_cast<int>(s.view().size()); }

TxtOpt TxtDup(TxtRef s) {
  if (s.null()) return std::nullopt;
  try {
    return std::string(s.view());
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

TxtOpt TxtDupN(TxtRef s, int n) {
  if (s.null()) return std::nullopt;
  return std::string(s.view().substr(0, static_cast<std::size_t>(std::max(n, 0))));
}

int TxtIsEmpty(TxtRef s) { return s.view().empty() ? 1 : 0; }

int TxtIsBlank(TxtRef s) {
  if (s.null()) return 0;
  std::string_view v = s.view();
  return std::all_of(v.begin(), v.end(), Space) ? 1 : 0;
}

TxtOpt TxtConcat(TxtRef a, TxtRef b) {
  if (a.null() && b.null()) return std::nullopt;
  std::string r(a.view());
  r += b.view();
  return r;
}

void TxtAppend(TxtOpt& variable, TxtRef s) {
  if (!variable || s.null()) return;
  variable->append(s.view());
}

void TxtFree(TxtOpt& variable) { variable.reset(); }

void TxtAssign(TxtOpt& variable, TxtOpt s) { variable = std::move(s); }

TxtOpt TxtTrim(TxtRef s) {
  std::string_view v = s.view();
  std::size_t b = 0, e = v.size();
  while (b < e && Space(v[b])) ++b;
  while (e > b && Space(v[e - 1])) --e;
  if (b == e) return std::nullopt;
  return std::string(v.substr(b, e - b));
}

void TxtSetCase(TxtOpt& variable, char c) {
  if (!variable) return;
  if (c == 'L' || c == 'l') {
    for (char& x : *variable) x = Low(x);
  } else if (c == 'U' || c == 'u') {
    for (char& x : *variable) x = Up(x);
  }
}

TxtOpt TxtUpperDup(TxtRef s) {
  TxtOpt r = TxtDup(s);
  TxtSetCase(r, 'U');
  return r;
}

TxtOpt TxtLowerDup(TxtRef s) {
  TxtOpt r = TxtDup(s);
  TxtSetCase(r, 'L');
  return r;
}

TxtOpt TxtQuote(TxtRef s, char q) {
  if (s.null() || q == '\0') return std::nullopt;
  std::string_view v = s.view();
  if (v.empty()) return std::string{q, ' ', q};
  if (v.front() == q && v.back() == q) return std::string(v);
  std::string r(1, q);
  for (char c : v) {
    r += c;
    if (c == q) r += q;
  }
  r += q;
  return r;
}

TxtOpt TxtQuoteIfBlank(TxtRef s, char q) {
  std::string_view v = s.view();
  if (!s.null() && (v.empty() || v.find(' ') != std::string_view::npos)) return TxtQuote(s, q);
  return TxtDup(s);
}

TxtOpt TxtUnquote(TxtRef s, char q, int& position) {
  std::string_view v = s.view();
  if (s.null() || position < 0) return std::nullopt;
  const auto p = static_cast<std::size_t>(position);
  if (p + 1 >= v.size() || v[p] != q) return std::nullopt;
  std::string r;
  for (std::size_t i = p + 1; i < v.size(); ++i) {
    if (v[i] != q) {
      r += v[i];
    } else if (i + 1 < v.size() && v[i + 1] == q) {
      r += q;  // a doubled quote stands for one
      ++i;
    } else {
      position = static_cast<int>(i + 1);
      return r;
    }
  }
  return std::nullopt;  // no closing quote
}

int TxtEqual(TxtRef a, TxtRef b) {
  return !a.null() && !b.null() && a.view() == b.view() ? 1 : 0;
}

int TxtEqualN(TxtRef a, TxtRef b, int n) {
  if (a.null() || b.null()) return 0;
  const auto k = static_cast<std::size_t>(std::max(n, 0));
  return a.view().substr(0, k) == b.view().substr(0, k) ? 1 : 0;
}

int TxtEqualNoCase(TxtRef a, TxtRef b) {
  return !a.null() && !b.null() && EqualNoCase(a.view(), b.view()) ? 1 : 0;
}

int TxtEqualNoCaseN(TxtRef a, TxtRef b, int n) {
  if (a.null() || b.null()) return 0;
  if (n < 1) return 1;
  const auto k = static_cast<std::size_t>(n);
  return EqualNoCase(a.view().substr(0, k), b.view().substr(0, k)) ? 1 : 0;
}

int TxtFind(TxtRef needle, TxtRef hay) {
  if (needle.null() || hay.null()) return -1;
  std::size_t at = hay.view().find(needle.view());
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int TxtFindNoCase(TxtRef needle, TxtRef hay) {
  if (needle.null() || hay.null()) return -1;
  std::size_t at = Upper(hay.view()).find(Upper(needle.view()));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int TxtCompareNatural(TxtRef a, TxtRef b) {
  if (a.null() || b.null()) return (a.null() ? 0 : 1) - (b.null() ? 0 : 1);
  std::string x(a.view()), y(b.view());
  if (x.size() != y.size() && !x.empty() && !y.empty() && Digit(x.back()) && Digit(y.back())) {
    // Move each final run of digits to the right end of a common length.
    const std::size_t len = std::max(x.size(), y.size());
    for (std::string* t : {&x, &y}) {
      std::size_t d = t->size();
      while (d > 0 && Digit((*t)[d - 1])) --d;
      std::string digits = t->substr(d);
      t->resize(d);
      t->append(len - d - digits.size(), ' ');
      t->append(digits);
    }
  }
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto cx = static_cast<unsigned char>(Up(x[i]));
    const auto cy = static_cast<unsigned char>(Up(y[i]));
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

int TxtHasWildcard(TxtRef s) {
  return s.view().find_first_of(std::string_view("&*")) != std::string_view::npos ? 1 : 0;
}

int TxtWildMatch(TxtRef pattern, TxtRef text, int exact_case) {
  if (pattern.null() || text.null()) return 0;
  return WildMatch(pattern.view(), text.view(), exact_case != 0) ? 1 : 0;
}

int TxtAbbrevMatch(TxtRef keyword, TxtRef input) {
  if (keyword.null() || input.null() || input.view().empty()) return 0;
  const std::string k = Upper(keyword.view());
  const std::string in = Upper(input.view());
  const bool parts = k.find(' ') == std::string::npos;
  std::size_t i = 0, j = 0;
  while (i < k.size() && j < in.size()) {
    if (k[i] == in[j]) {
      ++i;
      ++j;
    } else if (in[j] == '-' && j > 0 && parts) {
      i = k.find('-', i);  // the input's part ends: go to the keyword's next part
      if (i == std::string::npos) return 0;
    } else {
      return 0;
    }
  }
  if (j < in.size()) return 0;  // the keyword ended first
  if (in.size() == k.size()) return -1;
  if (k == "EXIT") return 0;
  return static_cast<int>(k.size());
}

int TxtKeyMatch(TxtRef keyword, TxtRef input) {
  if (TxtHasWildcard(input)) return TxtWildMatch(input, keyword, 0);
  return TxtAbbrevMatch(keyword, input) != 0 ? 1 : 0;
}

// ---- String arrays ---------------------------------------------------

std::optional<TxtArray> TxtArrayAlloc(int n) {
  if (n < 1) return std::nullopt;
  return TxtArray(static_cast<std::size_t>(n));
}

void TxtArrayFree(int n, std::optional<TxtArray>& array) {
  if (n >= 1) array.reset();
}

std::optional<TxtArray> TxtArrayDup(int n, TxtSpan array) {
  if (n < 1) return std::nullopt;
  return TxtArray(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(Count(n, array.size())));
}

int TxtArrayMaxLen(int n, TxtSpan array) {
  int m = 0;
  for (std::size_t i = 0; i < Count(n, array.size()); ++i) m = std::max(m, TxtLen(array[i]));
  return m;
}

std::optional<TxtArray> TxtSplitColumns(TxtRef line, int n, std::span<const int> widths, int gap) {
  if (n < 1 || line.null() || widths.size() < static_cast<std::size_t>(n)) return std::nullopt;
  const auto g = static_cast<std::size_t>(std::max(gap, 0));
  std::size_t total = g * static_cast<std::size_t>(n);
  for (int i = 0; i < n; ++i) total += static_cast<std::size_t>(std::max(widths[i], 0));
  std::string l(line.view().substr(0, total));
  l.resize(total, ' ');
  TxtArray out;
  std::size_t p = 0;
  for (int i = 0; i < n; ++i) {
    const auto w = static_cast<std::size_t>(std::max(widths[i], 0));
    out.emplace_back(l.substr(p, w));
    p += w + g;
  }
  return out;
}

TxtOpt TxtJoinColumns(TxtSpan array, int n, std::span<const int> widths, int gap) {
  if (n < 1 || widths.size() < static_cast<std::size_t>(n)) return std::nullopt;
  const auto g = static_cast<std::size_t>(std::max(gap, 0));
  std::string line;
  for (int i = 0; i < n; ++i) {
    if (i > 0) line.append(g, ' ');
    const auto w = static_cast<std::size_t>(std::max(widths[i], 0));
    std::string field(w, ' ');
    if (static_cast<std::size_t>(i) < array.size() && array[i]) {
      std::string_view v = std::string_view(*array[i]).substr(0, w);
      std::copy(v.begin(), v.end(), field.begin());
    }
    line += field;
  }
  return line;
}

int TxtArrayIndex(TxtRef s, TxtSpan array, int n) {
  for (std::size_t i = 0; i < Count(n, array.size()); ++i)
    if (TxtEqual(s, array[i])) return static_cast<int>(i);
  return -1;
}

int TxtArrayIndexNoCase(TxtRef s, TxtSpan array, int n) {
  for (std::size_t i = 0; i < Count(n, array.size()); ++i)
    if (TxtEqualNoCase(s, array[i])) return static_cast<int>(i);
  return -1;
}

namespace {

// The choice among entries by abbreviation: exact match wins, one
// abbreviation is taken, several are ambiguous (-1), none gives -2.
class MatchChoice {
 public:
  // Returns false when the choice is already known to be ambiguous.
  bool Take(int index, TxtRef entry, TxtRef input) {
    const int m = TxtAbbrevMatch(entry, input);
    if (m == 0) return true;
    ++count_;
    if (m == -1) {
      if (exact_ >= 0) {
        ambiguous_ = true;
        return false;
      }
      exact_ = index;
    } else if (exact_ < 0) {
      last_ = index;
    }
    return true;
  }
  int Result() const {
    if (ambiguous_) return -1;
    if (exact_ >= 0) return exact_;
    if (count_ == 1) return last_;
    return count_ > 1 ? -1 : -2;
  }

 private:
  int exact_ = -1, last_ = -1, count_ = 0;
  bool ambiguous_ = false;
};

}  // namespace

int TxtArrayMatch(TxtSpan array, int n, TxtRef input) {
  if (n < 1 || input.null()) return -2;
  MatchChoice choice;
  for (std::size_t i = 0; i < Count(n, array.size()); ++i)
    if (!choice.Take(static_cast<int>(i), array[i], input)) break;
  return choice.Result();
}

int TxtListMatch(const TxtNode* list, TxtRef input) {
  if (list == nullptr || input.null()) return -2;
  MatchChoice choice;
  int i = 0;
  for (const TxtNode* p = list; p != nullptr; p = p->next, ++i) {
    if (!p->text) continue;
    if (!choice.Take(i, p->text, input)) break;
  }
  return choice.Result();
}

int TxtArrayWildFlags(TxtRef pattern, TxtSpan array, int n, std::span<int> flags, int exact_case) {
  std::fill(flags.begin(), flags.end(), 0);
  int count = 0;
  for (std::size_t i = 0; i < Count(n, std::min(array.size(), flags.size())); ++i) {
    flags[i] = TxtWildMatch(pattern, array[i], exact_case);
    count += flags[i];
  }
  return count;
}

namespace {

// Flags of the entries that convert to the same value as s.
template <class T>
int EqualValueFlags(TxtRef s, TxtSpan array, int n, std::span<int> flags, int (*convert)(TxtRef, T&)) {
  std::fill(flags.begin(), flags.end(), 0);
  T v = 0;
  if (!convert(s, v)) return 0;
  int count = 0;
  for (std::size_t i = 0; i < Count(n, std::min(array.size(), flags.size())); ++i) {
    T e = 0;
    flags[i] = convert(array[i], e) && e == v ? 1 : 0;
    count += flags[i];
  }
  return count;
}

}  // namespace

int TxtArrayEqFloat(TxtRef s, TxtSpan array, int n, std::span<int> flags) {
  return EqualValueFlags<float>(s, array, n, flags, TxtToFloat);
}

int TxtArrayEqReal(TxtRef s, TxtSpan array, int n, std::span<int> flags) {
  return EqualValueFlags<double>(s, array, n, flags, TxtToReal);
}

void TxtArraySort(int n, TxtArray& array) {
  const auto count = static_cast<std::ptrdiff_t>(Count(n, array.size()));
  if (count < 2) return;
  // Shell sort with gaps 2^(m+1) - 1, halved down to 1: entries that compare
  // equal ("abc", "ABC") keep the order this sequence gives them.
  const int m = static_cast<int>(std::log2(static_cast<double>(count)) + 0.00001);
  for (std::ptrdiff_t g = (std::ptrdiff_t{1} << (m + 1)) - 1; g >= 1; g /= 2) {
    for (std::ptrdiff_t i = 1; i <= count - g; ++i) {
      for (std::ptrdiff_t j = i + g - 1; j >= g && TxtCompareNatural(array[j], array[j - g]) < 0; j -= g)
        std::swap(array[j], array[j - g]);
    }
  }
}

void VERSION_17(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  FillVersion({"STRLIB", "Text handling routines", "2.5-02", " ", " ", "30-MAY-2011"}, module,
              subtitle, version, update, fifth, date);
}

}  // namespace strlib
