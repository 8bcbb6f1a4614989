// Conversions between fixed-length texts and terminated strings.
#include "startup/text/txtconv.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "startup/text/ftext.h"

namespace strlib {

std::optional<std::string> TxtFromFixed(std::string_view text) {
  std::size_t n = text.size();
  while (n > 1 && text[n - 1] == ' ') --n;
  try {
    return std::string(text.substr(0, n));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

int TxtToFixed(TxtRef string, std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  std::string_view s = string.view();
  std::size_t n = std::min(s.size(), text.size());
  std::copy_n(s.begin(), n, text.begin());
  return s.size() > text.size() ? 1 : 0;
}

std::optional<TxtArray> TxtVecFromFixed(int count, std::string_view texts, int length) {
  if (count < 1 || length < 1) return std::nullopt;
  const auto len = static_cast<std::size_t>(length);
  const auto cnt = static_cast<std::size_t>(count);
  if (texts.size() / len < cnt) return std::nullopt;
  try {
    TxtArray out;
    out.reserve(cnt);
    for (std::size_t i = 0; i < cnt; ++i) {
      auto s = TxtFromFixed(texts.substr(i * len, len));
      if (!s) return std::nullopt;
      out.push_back(std::move(s));
    }
    return out;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

int TxtVecToFixed(int count, const TxtArray& strings, int length, std::span<char> texts) {
  if (count < 1 || length < 1) return 0;
  const auto len = static_cast<std::size_t>(length);
  std::size_t n = std::min({static_cast<std::size_t>(count), strings.size(), texts.size() / len});
  int cut = 0;
  for (std::size_t i = 0; i < n; ++i) cut += TxtToFixed(strings[i], texts.subspan(i * len, len));
  return cut;
}

void TxtEndTrim(std::string* buffer, std::size_t length) {
  if (buffer == nullptr) return;
  if (buffer->size() > length) buffer->resize(length);
  std::size_t n = buffer->size();
  while (n > 0 && (std::isspace(static_cast<unsigned char>((*buffer)[n - 1])) != 0)) --n;
  buffer->resize(n);
}

}  // namespace strlib
