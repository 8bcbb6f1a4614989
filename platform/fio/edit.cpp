// The edit-descriptor engine.
//
// Number output.  Every digit written is a digit of the exact binary value,
// rounded once to the places the descriptor keeps, with exact ties rounded
// half away from zero.  The digits come from std::to_chars in scientific form
// with some guard digits beyond the last kept place; those guard digits settle
// the rounding unless they read "5000...": only then can the value lie on an
// exact tie, and the exact expansion (at most 767 significant digits for a
// double) is produced to decide.  A float is widened to double first, which
// is exact, so its own digits are shown.
//
// Field shapes (w columns, right-justified, "*" x w when they do not fit):
//   Iw.m   [-]digits, at least m digits; 0 with m = 0 is all blanks.
//   Fw.d   [-][int].frac; the "0" before the point is written when there is
//          room; "-" is kept when a negative value rounds to zero.  With kP
//          the value is multiplied by 10**k.
//   Ew.dEe [-]mantissa exponent.  k <= 0: "0." then -k zeros and d+k digits
//          (the "0" dropped when there is no room); 0 < k <= d+1: k digits,
//          ".", d-k+1 digits.  The exponent is E, sign and e digits; without
//          Ee it is E and 2 digits, or sign and 3 digits when |exp| > 99, and
//          "*" when |exp| > 999.  Dw.d is the same with D.
//   Gw.d   rounded to d significant digits first: a value that then lies in
//          0.1 <= v < 10**d is written as F(w-n).(d-x), x the rounded
//          value's decimal exponent, followed by n blanks (n = 4, or e+2 for
//          Gw.dEe) and no scale factor; zero as F(w-n).(d-1); everything
//          else as kPEw.d[Ee].  An integer under G is written as Iw.
//   Aw     shorter texts right-justified, longer ones cut to w characters.
// A negative zero is written without its sign (only values below zero carry
// a "-").  Infinity and NaN are written as "Infinity", "Inf" or "NaN".
//
// Formats are parsed into a flat list of operations bracketed by the outer
// parentheses; groups know their matching parenthesis.  One runner walks the
// list for output and input alike.  Editing stops at the first data
// descriptor met when the list is exhausted, or at the final parenthesis;
// when items remain there, a new record begins and the walk goes on from the
// last group at the outermost level (its repeat count included), or from the
// start when there is none.  The scale factor stays in effect across records.
// A format whose reverted part holds no data descriptor while items remain
// is a format error, never an endless loop.
//
// Number input removes every blank of the field, then reads
// [sign] digits [. digits] [(E|D) [sign] digits | sign digits].  Without a
// point the last d digits are decimals.  The digits are handed to
// std::from_chars of the target type, so a float is rounded once; beyond 800
// significant digits the rest only tells whether the value lies past a tie.
// Aw input into a text of length n takes the field's last n characters when
// w >= n, else the field followed by blanks.  Statuses: 62 a format that does
// not parse (or cannot take the list), 61 a value or variable whose type does
// not suit its descriptor, 64 a malformed number, 981 a number out of the
// target's range, 66 an output record beyond 1 MiB or an output edit that
// would make more than 1,048,576 records.
#include "platform/fio/edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/fio/fio.h"

namespace platform::fio {
namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a binary value
// ---------------------------------------------------------------------------

constexpr int kExactDigits = 781;  // beyond 767: the whole expansion of any double
constexpr int kGuard = 20;         // digits beyond the last kept one
constexpr int kProbe = 41;         // digits of a first look at an F value
constexpr int kMaxDecimals = 1000000;  // more would only ever be stars

// value = 0.dig[0] dig[1] ... x 10**exp10; positions beyond n read as '0'.
struct Decimal {
  char dig[kExactDigits + 8];
  int n = 0;
  int exp10 = 0;
  bool exact = false;
  char At(int i) const { return i >= 0 && i < n ? dig[i] : '0'; }
};

// Digits of mag (finite, > 0) with `sig` significant digits as to_chars
// rounds them; only the guard digits are affected by its rounding.
void Convert(double mag, int sig, Decimal& x) {
  sig = std::clamp(sig, 1, kExactDigits);
  char buf[kExactDigits + 32];
  const auto r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, sig - 1);
  const char* p = buf;
  x.n = 0;
  x.dig[x.n++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p != 'e') x.dig[x.n++] = *p++;
  }
  ++p;  // 'e'
  if (*p == '+') ++p;
  int e = 0;
  std::from_chars(p, r.ptr, e);
  x.exp10 = e + 1;
  x.exact = sig >= kExactDigits;
}

// Keeps `keep` significant digits of x (taken from mag), rounded half away
// from zero.  keep may be 0 (the result is then 0 or one unit of the next
// place up).  Returns false when the value rounds to zero.
bool RoundTo(double mag, Decimal& x, int keep) {
  if (keep < 0) {
    x.n = 0;
    return false;
  }
  if (!x.exact && x.n < keep + kGuard) Convert(mag, keep + kGuard, x);
  bool up = false;
  if (keep < x.n) {
    const char c = x.dig[keep];
    if (x.exact || c != '5') {
      up = c >= '5';
    } else {
      bool beyond = false;
      for (int i = keep + 1; i < x.n && !beyond; ++i) beyond = x.dig[i] != '0';
      if (beyond) {
        up = true;
      } else {
        Convert(mag, kExactDigits, x);
        up = x.dig[keep] >= '5';
      }
    }
    x.n = keep;
  }
  if (!up) return x.n > 0;
  int i = x.n - 1;
  while (i >= 0 && x.dig[i] == '9') x.dig[i--] = '0';
  if (i >= 0) {
    ++x.dig[i];
  } else {
    x.dig[0] = '1';
    if (x.n == 0) x.n = 1;
    ++x.exp10;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Output fields.  Each Put... appends exactly w characters and returns true,
// or appends nothing and returns false when the value does not fit.
// ---------------------------------------------------------------------------

void Stars(std::string& out, int w) {
  if (w > 0) out.append(static_cast<std::size_t>(w), '*');
}

void Blanks(std::string& out, int n) {
  if (n > 0) out.append(static_cast<std::size_t>(n), ' ');
}

bool PutText(std::string& out, std::string_view t, int w) {
  if (static_cast<int>(t.size()) > w) return false;
  Blanks(out, w - static_cast<int>(t.size()));
  out.append(t);
  return true;
}

bool PutSpecial(std::string& out, double v, int w) {
  if (std::isnan(v)) return PutText(out, "NaN", w);
  const bool neg = v < 0;
  if (w >= 8 + neg) return PutText(out, neg ? "-Infinity" : "Infinity", w);
  return PutText(out, neg ? "-Inf" : "Inf", w);
}

bool PutI(std::string& out, std::int64_t v, int w, int m) {
  if (w <= 0 || m > w) return false;
  if (v == 0 && m == 0) {
    Blanks(out, w);
    return true;
  }
  const bool neg = v < 0;
  const std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char digs[24];
  const int nd = static_cast<int>(std::to_chars(digs, digs + sizeof digs, mag).ptr - digs);
  const int zeros = m > nd ? m - nd : 0;
  const int len = neg + zeros + nd;
  if (len > w) return false;
  Blanks(out, w - len);
  if (neg) out += '-';
  out.append(static_cast<std::size_t>(zeros), '0');
  out.append(digs, static_cast<std::size_t>(nd));
  return true;
}

// Starts a number field of len characters whose "0" before the point
// (lead0) may be dropped for room: blanks, sign and that "0".  Returns false,
// appending nothing, when the field does not fit w columns even without it.
bool PutLead(std::string& out, int w, int len, bool neg, bool lead0) {
  if (len > w) {
    if (!lead0 || len - 1 > w) return false;
    lead0 = false;
    --len;
  }
  Blanks(out, w - len);
  if (neg) out += '-';
  if (lead0) out += '0';
  return true;
}

bool PutF(std::string& out, double v, int w, int d, int k) {
  if (w <= 0 || d < 0 || d >= w || d > kMaxDecimals || k < -kExactDigits || k > kExactDigits) return false;
  if (!std::isfinite(v)) return PutSpecial(out, v, w);
  const bool neg = v < 0;
  const double mag = std::fabs(v);
  Decimal x;
  bool nonzero = false;
  if (mag != 0) {
    Convert(mag, kProbe, x);
    // Rounding only ever adds a place: a value already too wide is.
    if (neg + x.exp10 + k + 1 + d > w) return false;
    nonzero = RoundTo(mag, x, x.exp10 + k + d);
  }
  const int ex = nonzero ? x.exp10 + k : 0;  // v * 10**k = 0.digits x 10**ex
  const int nint = ex > 0 ? ex : 0;
  if (!PutLead(out, w, neg + (nint > 0 ? nint : 1) + 1 + d, neg, nint == 0)) return false;
  for (int i = 0; i < nint; ++i) out += x.At(i);
  out += '.';
  for (int j = 0; j < d; ++j) out += nonzero ? x.At(ex + j) : '0';
  return true;
}

bool PutE(std::string& out, double v, int w, int d, int e, int k, char letter) {
  if (w <= 0 || d < 0 || e < 0 || d >= w || d > kMaxDecimals || k <= -d || k > d + 1) return false;
  if (!std::isfinite(v)) return PutSpecial(out, v, w);
  const bool neg = v < 0;
  const double mag = std::fabs(v);
  const int sig = k <= 0 ? d + k : d + 1;
  Decimal x;
  int shown = 0;  // the exponent written
  const bool nonzero = mag != 0;
  if (nonzero) {
    Convert(mag, sig + kGuard, x);
    RoundTo(mag, x, sig);
    shown = x.exp10 - k;
  }
  const int ax = shown < 0 ? -shown : shown;
  int edig = e;
  bool withLetter = true;
  if (e == 0) {
    edig = 2;
    if (ax > 999) return false;
    if (ax > 99) {
      edig = 3;
      withLetter = false;
    }
  } else if (e < 10) {
    int limit = 1;
    for (int i = 0; i < e; ++i) limit *= 10;
    if (ax >= limit) return false;
  }
  // Mantissa: lead digits before the point, frac digits after it.
  const int lead = nonzero && k > 0 ? k : 1;
  const int frac = k > 0 ? d - k + 1 : d;
  const int len = neg + lead + 1 + frac + withLetter + 1 + edig;
  if (!PutLead(out, w, len, neg, !nonzero || k <= 0)) return false;
  if (!nonzero) {
    out += '.';
    out.append(static_cast<std::size_t>(frac), '0');
  } else if (k <= 0) {
    out += '.';
    for (int j = 0; j < d; ++j) out += j < -k ? '0' : x.At(j + k);
  } else {
    for (int i = 0; i < k; ++i) out += x.At(i);
    out += '.';
    for (int j = 0; j < frac; ++j) out += x.At(k + j);
  }
  if (withLetter) out += letter;
  out += shown < 0 ? '-' : '+';
  char digs[16];
  const int nd = static_cast<int>(std::to_chars(digs, digs + sizeof digs, ax).ptr - digs);
  out.append(static_cast<std::size_t>(edig > nd ? edig - nd : 0), '0');
  out.append(digs, static_cast<std::size_t>(nd));
  return true;
}

bool PutG(std::string& out, double v, int w, int d, int e, int k) {
  if (w <= 0 || d < 0 || e < 0 || d > kMaxDecimals) return false;
  if (!std::isfinite(v)) return PutSpecial(out, v, w);
  if (d == 0) return PutE(out, v, w, d, e, k, 'E');
  const int after = e > 0 ? e + 2 : 4;
  const double mag = std::fabs(v);
  int decimals = d - 1;
  if (mag != 0) {
    Decimal x;
    Convert(mag, d + kGuard, x);
    RoundTo(mag, x, d);
    if (x.exp10 < 0 || x.exp10 > d) return PutE(out, v, w, d, e, k, 'E');
    decimals = d - x.exp10;
  }
  if (!PutF(out, v, w - after, decimals, 0)) return false;
  Blanks(out, after);
  return true;
}

bool PutA(std::string& out, std::string_view t, int w) {
  if (w <= 0) {
    out.append(t);
    return true;
  }
  if (static_cast<int>(t.size()) >= w) {
    out.append(t.substr(0, static_cast<std::size_t>(w)));
  } else {
    PutText(out, t, w);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Input fields
// ---------------------------------------------------------------------------

constexpr int kMaxInDigits = 800;  // more significant digits only count as "not a tie"

template <class T>
int ReadReal(std::string_view field, int d, T& value) {
  std::size_t i = 0;
  const std::size_t n = field.size();
  auto skip = [&] {
    while (i < n && field[i] == ' ') ++i;
  };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

  skip();
  if (i == n) {
    value = 0;
    return 0;
  }
  bool neg = false;
  if (field[i] == '+' || field[i] == '-') {
    neg = field[i] == '-';
    ++i;
  }
  char dig[kMaxInDigits + 2];
  int nd = 0;                 // significant digits kept in dig
  long long pendingZeros = 0;  // zeros after the last non-zero digit
  long long dropped = 0;       // digits beyond kMaxInDigits
  bool sticky = false;
  long long fracCount = 0;
  bool anyDigit = false;
  bool point = false;
  for (skip(); i < n; ++i, skip()) {
    const char c = field[i];
    if (c == '.') {
      if (point) return kIosInConversion;
      point = true;
      continue;
    }
    if (!isDigit(c)) break;
    anyDigit = true;
    if (point) ++fracCount;
    if (c == '0') {
      if (nd > 0) ++pendingZeros;
      continue;
    }
    for (; pendingZeros > 0; --pendingZeros) {
      if (nd < kMaxInDigits) {
        dig[nd++] = '0';
      } else {
        ++dropped;
      }
    }
    if (nd < kMaxInDigits) {
      dig[nd++] = c;
    } else {
      ++dropped;
      sticky = true;
    }
  }
  if (!anyDigit) return kIosInConversion;

  long long expo = 0;
  if (i < n) {
    char c = field[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
      skip();
      if (i < n && (field[i] == '+' || field[i] == '-')) c = field[i++];
    } else if (c == '+' || c == '-') {
      ++i;
    } else {
      return kIosInConversion;
    }
    const bool eneg = c == '-';
    bool eDigit = false;
    for (skip(); i < n; ++i, skip()) {
      if (!isDigit(field[i])) return kIosInConversion;
      eDigit = true;
      if (expo < 100000000) expo = expo * 10 + (field[i] - '0');
    }
    if (!eDigit) return kIosInConversion;
    if (eneg) expo = -expo;
  }

  if (nd == 0) {
    value = neg ? -T(0) : T(0);
    return 0;
  }
  long long exp10 = expo + pendingZeros + dropped - (point ? fracCount : d);
  if (sticky) {
    dig[nd++] = '1';
    --exp10;
  }
  // Beyond these bounds no type of ours holds the value.
  if (exp10 + nd > 400 || exp10 + nd < -400) return kIosNumOverflow;
  char text[kMaxInDigits + 32];
  std::memcpy(text, dig, static_cast<std::size_t>(nd));
  char* end = text + nd;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, exp10).ptr;
  T result{};
  const auto r = std::from_chars(text, end, result, std::chars_format::scientific);
  if (r.ec == std::errc::result_out_of_range || std::isinf(result) || result == 0) {
    return kIosNumOverflow;
  }
  if (r.ec != std::errc() || r.ptr != end) return kIosInConversion;
  value = neg ? -result : result;
  return 0;
}

// ---------------------------------------------------------------------------
// Format texts
// ---------------------------------------------------------------------------

enum class OpKind : unsigned char { kOpen, kClose, kData, kSkip, kSlash, kScale, kLiteral };

struct Op {
  OpKind kind = OpKind::kData;
  char code = 0;  // data: I F E D G A; literal: its quote
  int rep = 1;
  int w = 0;      // data: width (A: 0 = the item's length); X: count; P: k
  int d = 0;      // data: decimals; literal: offset in the format text
  int e = 0;      // data: exponent digits (0 = default); literal: length
  int m = -1;     // I: minimum digits
  int match = 0;  // group: index of the other parenthesis
};

struct Format {
  std::vector<Op> ops;  // ops.front() / ops.back(): the outer parentheses
  int revert = 1;       // where a new record goes on
};

constexpr int kMaxNumber = 99999;
constexpr int kMaxDepth = 32;

class Parser {
 public:
  Parser(std::string_view text, Format& f) : t_(text), f_(f) {}

  bool Run() {
    f_.ops.clear();
    f_.revert = 1;
    if (Peek() != '(') return false;
    ++i_;
    if (!Group(1, 0)) return false;
    // Characters after the final parenthesis have no effect.
    return true;
  }

 private:
  // Skips blanks, which are insignificant in a format, and returns the next
  // character in upper case (0 at the end).
  char Peek() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
    if (i_ >= t_.size()) return 0;
    const char c = t_[i_];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // An unsigned number, or -1 when none stands here; -2 when too large.
  int Number() {
    if (!IsDigit(Peek())) return -1;
    long v = 0;
    while (IsDigit(Peek())) {
      v = v * 10 + (t_[i_++] - '0');
      if (v > kMaxNumber) return -2;
    }
    return static_cast<int>(v);
  }

  // The list inside a group whose "(" has been read; rep is its repeat.
  bool Group(int rep, int depth) {
    if (depth > kMaxDepth) return false;
    const int open = static_cast<int>(f_.ops.size());
    f_.ops.push_back(Op{.kind = OpKind::kOpen, .rep = rep});
    if (depth == 1 && open > 0) f_.revert = open;
    bool needItem = false;  // after a comma
    bool first = true;
    for (;;) {
      const char c = Peek();
      if (c == ')') {
        if (needItem) return false;
        ++i_;
        break;
      }
      if (c == 0) return false;
      if (!first && !needItem) {
        // Items are separated by commas, except after a scale factor and
        // around a slash.
        const OpKind last = f_.ops.back().kind;
        if (c == ',') {
          ++i_;
          needItem = true;
          continue;
        }
        if (c != '/' && last != OpKind::kSlash && last != OpKind::kScale) return false;
      }
      if (!Item(depth)) return false;
      needItem = false;
      first = false;
    }
    const int close = static_cast<int>(f_.ops.size());
    f_.ops.push_back(Op{.kind = OpKind::kClose, .match = open});
    f_.ops[static_cast<std::size_t>(open)].match = close;
    return true;
  }

  bool Item(int depth) {
    char c = Peek();
    bool minus = false;
    bool sign = false;
    if (c == '+' || c == '-') {
      minus = c == '-';
      sign = true;
      ++i_;
    }
    const int num = Number();
    if (num == -2 || (sign && num < 0)) return false;
    c = Peek();
    if (c == 'P') {
      if (num < 0) return false;
      ++i_;
      f_.ops.push_back(Op{.kind = OpKind::kScale, .w = minus ? -num : num});
      return true;
    }
    if (sign || num == 0) return false;
    const int rep = num < 0 ? 1 : num;
    if (c == '(') {
      ++i_;
      return Group(rep, depth + 1);
    }
    if (c == 'X') {
      ++i_;
      f_.ops.push_back(Op{.kind = OpKind::kSkip, .w = rep});
      return true;
    }
    if (c == '/') {
      ++i_;
      f_.ops.push_back(Op{.kind = OpKind::kSlash, .rep = rep});
      return true;
    }
    if (c == '\'' || c == '"') {
      if (num >= 0) return false;
      return Literal(c);
    }
    if (c == 'I' || c == 'F' || c == 'E' || c == 'D' || c == 'G' || c == 'A') {
      ++i_;
      return Data(c, rep);
    }
    return false;
  }

  bool Literal(char quote) {
    ++i_;
    const std::size_t start = i_;
    for (;;) {
      if (i_ >= t_.size()) return false;
      if (t_[i_] == quote) {
        if (i_ + 1 < t_.size() && t_[i_ + 1] == quote) {
          i_ += 2;
          continue;
        }
        break;
      }
      ++i_;
    }
    const std::size_t len = i_ - start;
    ++i_;
    if (start > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        len > static_cast<std::size_t>(kMaxNumber)) {
      return false;
    }
    f_.ops.push_back(Op{.kind = OpKind::kLiteral,
                        .code = quote,
                        .d = static_cast<int>(start),
                        .e = static_cast<int>(len)});
    return true;
  }

  bool Data(char code, int rep) {
    Op op{.kind = OpKind::kData, .code = code, .rep = rep};
    const int w = Number();
    if (w == -2 || w == 0) return false;
    if (code == 'A') {
      op.w = w < 0 ? 0 : w;
      f_.ops.push_back(op);
      return true;
    }
    if (w < 0) return false;
    op.w = w;
    if (code == 'I') {
      if (Peek() == '.') {
        ++i_;
        op.m = Number();
        if (op.m < 0) return false;
      }
      f_.ops.push_back(op);
      return true;
    }
    if (Peek() != '.') return false;
    ++i_;
    op.d = Number();
    if (op.d < 0) return false;
    if ((code == 'E' || code == 'G') && Peek() == 'E') {
      const std::size_t mark = i_;
      ++i_;
      op.e = Number();
      if (op.e == -1) {
        i_ = mark;  // not an exponent width: let the caller see the letter
        op.e = 0;
      } else if (op.e <= 0) {
        return false;
      }
    }
    f_.ops.push_back(op);
    return true;
  }

  std::string_view t_;
  Format& f_;
  std::size_t i_ = 0;
};

// ---------------------------------------------------------------------------
// The runner, shared by output and input
// ---------------------------------------------------------------------------

constexpr int kListDone = -1000;  // a data descriptor found the list exhausted

// A format that goes on this long without an item ("99999(99999(9X))") is
// refused rather than left to run for hours.
constexpr long kMaxIdleSteps = 1000000;
// Longer output records are refused (no device of the system takes them).
constexpr std::size_t kMaxEditRecord = std::size_t{1} << 20;
// One output edit makes at most this many records: a short list under a
// format with long runs of "/" cannot fill the disk or the memory.
constexpr std::size_t kMaxRecords = std::size_t{1} << 20;

template <class Dir>
class Runner {
 public:
  Runner(const Format& f, std::string_view text, Dir& dir) : f_(f), text_(text), dir_(dir) {}

  int Run() {
    const int last = static_cast<int>(f_.ops.size()) - 1;
    int s = Range(1, last);
    while (s == 0 && !dir_.Done()) {
      const std::size_t before = dir_.Used();
      s = dir_.NewRecord();
      if (s == 0) s = Range(f_.revert, last);
      if (s == 0 && dir_.Used() == before) return kIosFormatSyntax;
    }
    return s == kListDone ? 0 : s;
  }

 private:
  int Range(int b, int e) {
    for (int i = b; i < e; ++i) {
      const Op& op = f_.ops[static_cast<std::size_t>(i)];
      switch (op.kind) {
        case OpKind::kOpen:
          for (int r = 0; r < op.rep; ++r) {
            if (++idle_ > kMaxIdleSteps) return kIosFormatSyntax;
            if (const int s = Range(i + 1, op.match)) return s;
          }
          i = op.match;
          break;
        case OpKind::kClose:
          break;
        case OpKind::kData:
          for (int r = 0; r < op.rep; ++r) {
            if (dir_.Done()) return kListDone;
            if (const int s = dir_.Data(op)) return s;
            idle_ = 0;
          }
          break;
        case OpKind::kSkip:
          if (++idle_ > kMaxIdleSteps) return kIosFormatSyntax;
          if (const int s = dir_.Skip(op.w)) return s;
          break;
        case OpKind::kSlash:
          for (int r = 0; r < op.rep; ++r) {
            if (++idle_ > kMaxIdleSteps) return kIosFormatSyntax;
            if (const int s = dir_.NewRecord()) return s;
          }
          break;
        case OpKind::kScale:
          dir_.scale = op.w;
          break;
        case OpKind::kLiteral:
          if (++idle_ > kMaxIdleSteps) return kIosFormatSyntax;
          if (const int s = dir_.Literal(text_.substr(static_cast<std::size_t>(op.d),
                                                      static_cast<std::size_t>(op.e)),
                                         op.code)) {
            return s;
          }
          break;
      }
    }
    return 0;
  }

  const Format& f_;
  std::string_view text_;
  Dir& dir_;
  long idle_ = 0;  // steps since the last item
};

class OutDir {
 public:
  OutDir(std::span<const OutValue> values, std::vector<std::string>& records)
      : values_(values), records_(records) {}

  int scale = 0;

  bool Done() const { return next_ >= values_.size(); }
  std::size_t Used() const { return next_; }
  int Skip(int n) {
    pos_ += static_cast<std::size_t>(n);
    return pos_ > kMaxEditRecord ? kIosRecordOverflow : 0;
  }

  int NewRecord() {
    if (records_.size() + 1 >= kMaxRecords) return kIosRecordOverflow;
    records_.push_back(std::move(cur_));
    cur_.clear();
    pos_ = 0;
    return 0;
  }

  void Finish() { records_.push_back(std::move(cur_)); }

  int Literal(std::string_view t, char quote) {
    if (pos_ + t.size() > kMaxEditRecord) return kIosRecordOverflow;
    Place();
    for (std::size_t i = 0; i < t.size(); ++i) {
      cur_ += t[i];
      if (t[i] == quote) ++i;  // a doubled quote stands for one
    }
    pos_ = cur_.size();
    return 0;
  }

  int Data(const Op& op) {
    const OutValue& v = values_[next_++];
    if (pos_ + static_cast<std::size_t>(op.w) > kMaxEditRecord) return kIosRecordOverflow;
    Place();
    double real = 0;
    if (const auto* t = std::get_if<std::string_view>(&v)) {
      if (op.code != 'A') return kIosFormatMismatch;
      PutA(cur_, *t, op.w);
      pos_ = cur_.size();
      return 0;
    }
    if (op.code == 'A') return kIosFormatMismatch;
    if (const auto* iv = std::get_if<std::int64_t>(&v)) {
      if (op.code == 'I' || op.code == 'G') {
        if (!PutI(cur_, *iv, op.w, op.code == 'I' ? op.m : -1)) Stars(cur_, op.w);
        pos_ = cur_.size();
        return 0;
      }
      real = static_cast<double>(*iv);
    } else if (const auto* fv = std::get_if<float>(&v)) {
      real = *fv;
    } else {
      real = std::get<double>(v);
    }
    bool fits = false;
    switch (op.code) {
      case 'F': fits = PutF(cur_, real, op.w, op.d, scale); break;
      case 'E': fits = PutE(cur_, real, op.w, op.d, op.e, scale, 'E'); break;
      case 'D': fits = PutE(cur_, real, op.w, op.d, 0, scale, 'D'); break;
      case 'G': fits = PutG(cur_, real, op.w, op.d, op.e, scale); break;
      default: return kIosFormatMismatch;  // a real under I
    }
    if (!fits) Stars(cur_, op.w);
    pos_ = cur_.size();
    return 0;
  }

 private:
  // Brings the record up to the current position.
  void Place() {
    if (pos_ > cur_.size()) cur_.resize(pos_, ' ');
  }

  std::span<const OutValue> values_;
  std::size_t next_ = 0;
  std::vector<std::string>& records_;
  std::string cur_;
  std::size_t pos_ = 0;
};

class InDir {
 public:
  InDir(std::span<const InTarget> targets, const std::function<int(std::string&)>& next)
      : targets_(targets), next_(next) {}

  int scale = 0;  // never applied on input

  bool Done() const { return used_ >= targets_.size(); }
  std::size_t Used() const { return used_; }
  int Skip(int n) {
    pos_ += static_cast<std::size_t>(n);
    return 0;
  }

  int NewRecord() {
    rec_.clear();
    pos_ = 0;
    return next_(rec_);
  }

  int Literal(std::string_view, char) { return kIosFormatSyntax; }

  int Data(const Op& op) {
    const InTarget& t = targets_[used_++];
    if (const auto* text = std::get_if<std::span<char>>(&t)) {
      if (op.code != 'A') return kIosFormatMismatch;
      ReadA(*text, op.w > 0 ? static_cast<std::size_t>(op.w) : text->size());
      return 0;
    }
    if (op.code == 'A') return kIosFormatMismatch;
    const std::string_view f = Field(static_cast<std::size_t>(op.w));
    const bool integerField = op.code == 'I' || op.code == 'G';
    if (const auto* p = std::get_if<std::int32_t*>(&t)) {
      if (!integerField) return kIosFormatMismatch;
      std::int64_t v = 0;
      if (const int s = ReadIField(f, v)) return s;
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max()) {
        return kIosNumOverflow;
      }
      **p = static_cast<std::int32_t>(v);
      return 0;
    }
    if (const auto* p = std::get_if<std::int64_t*>(&t)) {
      if (!integerField) return kIosFormatMismatch;
      return ReadIField(f, **p);
    }
    if (op.code == 'I') return kIosFormatMismatch;
    if (const auto* p = std::get_if<float*>(&t)) return ReadRealField(f, op.d, **p);
    return ReadRealField(f, op.d, *std::get<double*>(t));
  }

 private:
  // The next w characters of the record; beyond its end they are blanks,
  // which a number field ignores.
  std::string_view Field(std::size_t w) {
    std::string_view f;
    if (pos_ < rec_.size()) f = std::string_view(rec_).substr(pos_, w);
    pos_ += w;
    return f;
  }

  // Aw into a text of length len: a field at least as long gives its last
  // len characters; a shorter one is followed by blanks.
  void ReadA(std::span<char> dest, std::size_t w) {
    const std::size_t len = dest.size();
    const std::size_t from = pos_ + (w > len ? w - len : 0);
    const std::size_t take = std::min(w, len);
    for (std::size_t i = 0; i < len; ++i) {
      const std::size_t at = from + i;
      dest[i] = i < take && at < rec_.size() ? rec_[at] : ' ';
    }
    pos_ += w;
  }

  std::span<const InTarget> targets_;
  std::size_t used_ = 0;
  const std::function<int(std::string&)>& next_;
  std::string rec_;
  std::size_t pos_ = 0;
};

}  // namespace

int EditOut(std::string_view format, std::span<const OutValue> values,
            std::vector<std::string>& records) {
  try {
    records.clear();
    Format f;
    if (!Parser(format, f).Run()) return kIosFormatSyntax;
    OutDir dir(values, records);
    const int s = Runner<OutDir>(f, format, dir).Run();
    dir.Finish();
    return s;
  } catch (const std::bad_alloc&) {
    return kIosNoMemory;
  }
}

int EditIn(std::string_view format, std::span<const InTarget> targets,
           const std::function<int(std::string&)>& next) {
  try {
    Format f;
    if (!Parser(format, f).Run()) return kIosFormatSyntax;
    InDir dir(targets, next);
    if (const int s = dir.NewRecord()) return s;
    return Runner<InDir>(f, format, dir).Run();
  } catch (const std::bad_alloc&) {
    return kIosNoMemory;
  }
}

std::string EditI(std::int64_t value, int w, int m) {
  std::string out;
  if (!PutI(out, value, w, m)) Stars(out, w);
  return out;
}

std::string EditF(double value, int w, int d, int scale) {
  std::string out;
  if (!PutF(out, value, w, d, scale)) Stars(out, w);
  return out;
}

std::string EditE(double value, int w, int d, int e, int scale, char letter) {
  std::string out;
  if (!PutE(out, value, w, d, e, scale, letter)) Stars(out, w);
  return out;
}

std::string EditG(double value, int w, int d, int e, int scale) {
  std::string out;
  if (!PutG(out, value, w, d, e, scale)) Stars(out, w);
  return out;
}

std::string EditA(std::string_view text, int w) {
  std::string out;
  PutA(out, text, w);
  return out;
}

int ReadIField(std::string_view field, std::int64_t& value) {
  std::size_t i = 0;
  const std::size_t n = field.size();
  while (i < n && field[i] == ' ') ++i;
  bool neg = false;
  bool sign = false;
  if (i < n && (field[i] == '+' || field[i] == '-')) {
    neg = field[i] == '-';
    sign = true;
    ++i;
  }
  const std::uint64_t limit = neg ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  std::uint64_t acc = 0;
  bool any = false;
  for (; i < n; ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') return kIosInConversion;
    any = true;
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (acc > (limit - digit) / 10) return kIosNumOverflow;
    acc = acc * 10 + digit;
  }
  if (!any && sign) return kIosInConversion;
  value = neg ? static_cast<std::int64_t>(0 - acc) : static_cast<std::int64_t>(acc);
  return 0;
}

int ReadRealField(std::string_view field, int d, double& value) {
  return ReadReal(field, d, value);
}

int ReadRealField(std::string_view field, int d, float& value) {
  return ReadReal(field, d, value);
}

}  // namespace platform::fio
