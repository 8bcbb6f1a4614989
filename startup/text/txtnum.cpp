// Number texts of the terminated-string half: numbers written
// in the program's number formats through the edit-descriptor engine.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/fio/edit.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"

namespace strlib {
namespace {

namespace fio = platform::fio;

std::string LeftTrimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Precision of the default number formats: one less than the number of
// powers 10^-1, 10^-2, ... that still change 1 when added to it.
int DefaultPrecision(bool single) {
  int count = 0;
  for (int k = 1; k < 40; ++k) {
    double power = std::pow(10.0, -k);
    if (single) power = static_cast<float>(power);
    const volatile double sum = 1.0 + power;
    if (sum == 1.0) break;
    ++count;
  }
  return std::max(count - 1, 1);
}

// The computed default format, "%.<precision>g".
std::string DefaultFormat(bool single) {
  return "%." + LeftTrimmed(fio::EditI(DefaultPrecision(single), 4)) + "g";
}

// A number format of the C kind, "%[width][.precision]conv" with conv one
// of g G e E f F, with any text before and after it.
struct NumberFormat {
  std::string before, after;
  int width = 0;
  int precision = 6;
  char conv = 'g';
};

bool ParseFormat(std::string_view f, NumberFormat& nf) {
  const std::size_t pc = f.find('%');
  if (pc == std::string_view::npos) return false;
  nf.before = std::string(f.substr(0, pc));
  std::size_t i = pc + 1;
  auto number = [&](int& v) {
    v = 0;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])) != 0 && v < 1000)
      v = v * 10 + (f[i++] - '0');
  };
  number(nf.width);
  if (i < f.size() && f[i] == '.') {
    ++i;
    number(nf.precision);
  }
  while (i < f.size() && (f[i] == 'l' || f[i] == 'L')) ++i;
  if (i >= f.size() || std::string_view("gGeEfF").find(f[i]) == std::string_view::npos) return false;
  nf.conv = f[i];
  nf.after = std::string(f.substr(i + 1));
  return nf.after.find('%') == std::string::npos;
}

// Mantissa digits and decimal exponent of x rounded to `decimals` digits
// after the first significant one.
void Scientific(double x, int decimals, std::string& mantissa, int& exponent) {
  const std::string e = LeftTrimmed(fio::EditE(x, decimals + 12, decimals, 3, 1));
  const std::size_t at = e.find_first_of("E+-", 1);
  mantissa = e.substr(0, at);
  exponent = 0;
  if (at != std::string::npos) {
    std::size_t k = at + (e[at] == 'E' ? 1 : 0);
    const bool negative = e[k] == '-';
    for (++k; k < e.size(); ++k) exponent = exponent * 10 + (e[k] - '0');
    if (negative) exponent = -exponent;
  }
}

std::string Exponent(int exponent, char letter) {
  std::string digits = LeftTrimmed(fio::EditI(std::abs(exponent), 4, 2));
  return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

void DropTrailingZeros(std::string& m) {
  if (m.find('.') == std::string::npos) return;
  while (!m.empty() && m.back() == '0') m.pop_back();
  if (!m.empty() && m.back() == '.') m.pop_back();
}

// The value edited by a C-style number format.
std::string ApplyFormat(const NumberFormat& nf, double x) {
  const bool upper = std::isupper(static_cast<unsigned char>(nf.conv)) != 0;
  std::string body;
  if (std::isnan(x)) {
    body = std::signbit(x) ? "-nan" : "nan";
  } else if (std::isinf(x)) {
    body = x < 0 ? "-inf" : "inf";
  } else {
    const char conv = static_cast<char>(std::tolower(static_cast<unsigned char>(nf.conv)));
    const int p = std::min(nf.precision, 300);
    if (conv == 'f') {
      body = LeftTrimmed(fio::EditF(x, p + 330, p));
    } else if (conv == 'e') {
      std::string m;
      int ex = 0;
      Scientific(x, p, m, ex);
      body = m + Exponent(ex, 'e');
    } else {
      const int sig = std::max(p, 1);
      std::string m;
      int ex = 0;
      Scientific(x, sig - 1, m, ex);
      if (ex >= -4 && ex < sig) {
        body = LeftTrimmed(fio::EditF(x, sig + 330, sig - 1 - ex));
        DropTrailingZeros(body);
      } else {
        DropTrailingZeros(m);
        body = m + Exponent(ex, 'e');
      }
    }
  }
  if (upper) body = Upper(body);
  if (static_cast<int>(body.size()) < nf.width) body.insert(0, static_cast<std::size_t>(nf.width) - body.size(), ' ');
  return nf.before + body + nf.after;
}

std::string FromNumber(double x, TxtOpt& format, bool single) {
  if (!format) format = DefaultFormat(single);
  NumberFormat nf;
  if (!ParseFormat(*format, nf)) ParseFormat(DefaultFormat(single), nf);
  return ApplyFormat(nf, x);
}

}  // namespace

TxtOpt TxtFromInt(std::int32_t n) { return LeftTrimmed(fio::EditI(n, 12)); }

TxtOpt TxtFromReal(float x) {
  return TxtTrimZeros(FromNumber(static_cast<double>(x), txtformats.real, true));
}

TxtOpt TxtFromDouble(double x) { return TxtTrimZeros(FromNumber(x, txtformats.dbl, false)); }

TxtOpt TxtFormatNumber(TxtRef format, double x) {
  NumberFormat nf;
  if (format.null() || !ParseFormat(format.view(), nf)) return std::nullopt;
  return ApplyFormat(nf, x);
}

void TxtSetRealFormat(TxtRef f) { txtformats.real = TxtDup(f); }

void TxtSetDoubleFormat(TxtRef f) { txtformats.dbl = TxtDup(f); }

}  // namespace strlib
