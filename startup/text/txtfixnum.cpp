// Numbers in fixed-length texts: "Pretty" and formatted real values,
// integers, numbers read from texts and numbers appended to texts.  Every
// conversion goes through the edit-descriptor engine.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fio/edit.h"
#include "startup/text/txtfix.h"

namespace strlib {
namespace {

namespace fio = platform::fio;

char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string_view Stripped(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return Trimmed(s.substr(b));
}

void Stars(std::span<char> out, int width, int& length) {
  std::fill(out.begin(), out.end(), ' ');
  const auto n = std::min(static_cast<std::size_t>(std::max(width, 0)), out.size());
  std::fill_n(out.begin(), n, '*');
  length = static_cast<int>(n);
}

// Place the significant text of a number in the output: "C" centred and
// "R" right-justified within the width (length = width), otherwise at
// column 1 (length = the text's length).  A number that does not fit is
// shown as "*" characters instead of being cut.
void Place(std::string_view text, std::string_view justification, std::span<char> out, int width,
           int& length, bool zero_fill = false) {
  std::fill(out.begin(), out.end(), ' ');
  const char j = justification.empty() ? ' ' : Up(justification.front());
  const std::size_t d = out.size();
  if (j == 'C' || j == 'R' || (zero_fill && j == 'Z')) {
    // The field stays inside the output; a number it cannot hold is shown
    // as "*" characters.
    const std::size_t field = std::min(static_cast<std::size_t>(std::max(width, 0)), d);
    if (field < text.size()) return Stars(out, static_cast<int>(field), length);
    std::size_t at = j == 'C' ? (field - text.size()) / 2 : field - text.size();
    if (j == 'Z') {
      std::fill_n(out.begin(), field, '0');
      if (!text.empty() && text.front() == '-') {
        out[0] = '-';
        text.remove_prefix(1);
        at = field - text.size();
      }
    }
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    length = static_cast<int>(field);
    return;
  }
  if (text.size() > d) return Stars(out, static_cast<int>(d), length);
  std::copy(text.begin(), text.end(), out.begin());
  length = static_cast<int>(UsedLen(text));
}

// The written number tidied: an exponent of zero removed, trailing zeros
// of the fraction removed down to one digit after the point.
std::string Tidy(std::string_view s, char letter) {
  std::size_t e = s.find_first_of(std::string(1, letter) + "+-", 1);
  std::string mantissa(s.substr(0, e));
  std::string exponent = e == std::string_view::npos ? std::string() : std::string(s.substr(e));
  if (exponent == std::string(1, letter) + "+00") exponent.clear();
  const std::size_t point = mantissa.find('.');
  if (point != std::string::npos) {
    while (mantissa.size() > point + 2 && mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.size() == point + 1) mantissa += '0';
  }
  return mantissa + exponent;
}

// "Pretty": general form with one digit before the point in exponent form,
// digits and field width reduced to what the output can show.
bool Pretty(double v, bool single, int digits, std::size_t declared, std::string& text) {
  const int area = single ? 24 : 30;
  const int dl = static_cast<int>(std::min<std::size_t>(declared, 1000));
  const bool negative = v < 0;
  const double a = std::fabs(v);
  int d = digits == 0 ? (single ? 6 : 11) : digits;
  if (d < 0) d = single ? 6 : 11;
  if (d > 34) d = 35;
  bool exponent_form = v != 0 && (a < 0.1 || a > std::pow(10.0, d));
  int w = 0;
  if (!exponent_form) {
    const int k = negative ? 5 : 4;
    w = std::min(dl + k, area);
    if (d > w - k) {
      d = w - k;
      if (a > std::pow(10.0, d)) exponent_form = true;
    }
  }
  if (exponent_form) {
    w = std::min(dl, area);
    d = std::min(d, w - (negative ? 7 : 6));
  }
  if (d < 1 || w < 1) return false;
  // The reduced digits can still ask for one column more than the text
  // has (the point, the sign); then fewer digits are written rather than
  // "*" for a number that fits.
  const char letter = single ? 'E' : 'D';
  for (; d >= 1; --d) {
    std::string g = fio::EditG(v, w, d, 0, 1);
    if (!single) std::replace(g.begin(), g.end(), 'E', 'D');
    text = Tidy(Stripped(g), letter);
    if (text.find('*') == std::string::npos && text.size() <= declared) break;
  }
  return true;
}

void RealToText(double v, bool single, std::string_view justification, std::string_view style,
                int digits, std::span<char> out, int width, int& length) {
  std::string text;
  const std::size_t area = single ? 24 : 30;
  if (!style.empty() && Up(style.front()) == 'P') {
    if (!Pretty(v, single, digits, out.size(), text)) return Stars(out, width, length);
  } else if (!style.empty() && style.front() == '(') {
    std::vector<std::string> records;
    const fio::OutValue value = single ? fio::OutValue(static_cast<float>(v)) : fio::OutValue(v);
    const int status = fio::EditOut(style, std::span<const fio::OutValue>(&value, 1), records);
    if (status != 0 || records.size() != 1 || records[0].size() > area)
      return Stars(out, width, length);
    text = std::string(Stripped(records[0]));
  }
  Place(text, justification, out, width, length);
}

template <class T>
T ReadReal(std::string_view text, int& status) {
  std::string_view used = Trimmed(text);
  status = 0;
  if (used.empty()) return 0;
  if (used.find_first_of("0123456789") == std::string_view::npos) {
    status = -3;
    return 0;
  }
  T value = 0;
  status = fio::ReadRealField(used, 0, value);
  return status == 0 ? value : 0;
}

// Room left after the used part of the text and the blanks.
std::size_t Remaining(std::span<char> text, int blanks) {
  const std::size_t at = UsedLen(std::string_view(text.data(), text.size())) +
                         static_cast<std::size_t>(std::max(blanks, 0));
  return at >= text.size() ? 0 : text.size() - at;
}

}  // namespace

void TXTREA(float value, std::string_view justification, std::string_view style, int digits,
            std::span<char> output, int width, int& length) {
  RealToText(value, true, justification, style, digits, output, width, length);
}

void TXTDBL(double value, std::string_view justification, std::string_view style, int digits,
            std::span<char> output, int width, int& length) {
  RealToText(value, false, justification, style, digits, output, width, length);
}

void TXTINT(std::int32_t value, std::string_view justification, std::span<char> output, int width,
            int& length) {
  const std::string written = fio::EditI(value, 20);
  Place(Stripped(written), justification, output, width, length, true);
}

std::string IntText(std::int32_t value) {
  std::string out(11, ' ');  // "-2147483648"
  int length = 0;
  TXTINT(value, "Left", out, 11, length);
  out.resize(static_cast<std::size_t>(std::clamp(length, 0, 11)));
  return out;
}

float TXTRVL(std::string_view text, int& status) { return ReadReal<float>(text, status); }

double TXTDVL(std::string_view text, int& status) { return ReadReal<double>(text, status); }

std::int32_t TXTIVL(std::string_view text, int& status) {
  const double v = TXTDVL(text, status);
  if (status != 0) return 0;
  constexpr double kBound = 2147483647.0;
  if (std::fabs(v) > kBound) {
    status = -1;
    return v < 0 ? -2147483647 : 2147483647;
  }
  if (v != std::trunc(v)) status = -2;
  return static_cast<std::int32_t>(std::trunc(v));
}

void TXTAPI(std::span<char> text, int blanks, std::int32_t value) {
  std::string rest(Remaining(text, blanks), ' ');
  if (rest.empty()) return;
  int length = 0;
  TXTINT(value, "Left", rest, static_cast<int>(rest.size()), length);
  TXTAPS(text, blanks, std::string_view(rest).substr(0, static_cast<std::size_t>(length)));
}

void TXTAPR(std::span<char> text, int blanks, float value) {
  std::string rest(Remaining(text, blanks), ' ');
  if (rest.empty()) return;
  int length = 0;
  TXTREA(value, "Left", "Pretty", 0, rest, static_cast<int>(rest.size()), length);
  TXTAPS(text, blanks, std::string_view(rest).substr(0, static_cast<std::size_t>(length)));
}

}  // namespace strlib
