// Reading numbers from terminated strings, and tidying printed numbers.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "startup/text/strlib.h"

namespace strlib {

int TxtToReal(TxtRef s, double& value) {
  std::string_view v = s.view();
  if (s.null() || TxtIsBlank(s)) return 0;
  if (std::string_view("0123456789.+-").find(v.front()) == std::string_view::npos) return 0;
  std::string t(v);
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'e';
  std::size_t b = 0;
  if (t[0] == '+') {
    b = 1;  // a plus sign is allowed, but only one sign
    if (t.size() < 2 || t[1] == '-' || t[1] == '+') return 0;
  }
  double x = 0;
  auto [end, ec] = std::from_chars(t.data() + b, t.data() + t.size(), x, std::chars_format::general);
  if (ec != std::errc() || !std::isfinite(x)) return 0;
  for (const char* p = end; p != t.data() + t.size(); ++p)
    if (std::isspace(static_cast<unsigned char>(*p)) == 0) return 0;
  value = x;
  return 1;
}

int TxtToFloat(TxtRef s, float& value) {
  double x = 0;
  if (!TxtToReal(s, x) || std::fabs(x) > 3.4028234663852886e38) return 0;
  value = static_cast<float>(x);
  return 1;
}

int TxtToInt(TxtRef s, std::int32_t& value) {
  double x = 0;
  if (!TxtToReal(s, x) || x != std::trunc(x) || std::fabs(x) > 2147483647.0) return 0;
  value = static_cast<std::int32_t>(x);
  return 1;
}

TxtOpt TxtTrimZeros(TxtRef s) {
  if (s.null()) return std::nullopt;
  std::string_view v = s.view();
  std::size_t e = v.find('e');
  if (e == std::string_view::npos) e = v.find('E');
  std::string mantissa(v.substr(0, e));
  std::string exponent = e == std::string_view::npos ? std::string() : std::string(v.substr(e));
  if (std::none_of(exponent.begin(), exponent.end(), [](char c) { return c >= '1' && c <= '9'; }))
    exponent.clear();
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa += '0';
  } else {
    mantissa += ".0";
  }
  return mantissa + exponent;
}

}  // namespace strlib
