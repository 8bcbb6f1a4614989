/*
 * Converts records between float and double arrays of equal element count. Numbers before the
 * packed lines are converted one by one; each line is copied as raw 32-bit words, its length taken
 * from its own count word.
 */
#include "velkor/results/wide.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace velkor {

namespace {

// The words of the packed line whose count word is `count`, within `left`.
std::size_t LineWords(std::int32_t count, std::size_t left) {
  // A count of 264 gives 8 words. Zero or a negative remainder gives 1, so the callers' loops
  // advance, and `left` keeps a bad count inside the record.
  const std::int32_t nw = count % 256;
  return std::min<std::size_t>(nw >= 1 ? static_cast<std::size_t>(nw) : 1, left);
}

}  // namespace

void WidenRecord(std::span<const float> from, std::span<double> to, bool text, std::int64_t first) {
  const std::size_t n = std::min(from.size(), to.size());
  // `first` counts from 1, so 5 converts elements 0 to 3. Without text everything is converted.
  const std::size_t start = text ? std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(first - 1, 0)), n) : n;
  for (std::size_t k = 0; k < start; ++k) to[k] = from[k];
  for (std::size_t k = start; k < n;) {
    const std::size_t nw = LineWords(std::bit_cast<std::int32_t>(from[k]), n - k);
    // The words fill half of the line's doubles; the rest stay zero.
    std::fill(to.begin() + static_cast<long>(k), to.begin() + static_cast<long>(k + nw), 0.0);
    std::memcpy(to.data() + k, from.data() + k, nw * 4);
    k += nw;
  }
}

void NarrowRecord(std::span<const double> from, std::span<float> to, bool text, std::int64_t first) {
  const std::size_t n = std::min(from.size(), to.size());
  const std::size_t start = text ? std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(first - 1, 0)), n) : n;
  for (std::size_t k = 0; k < start; ++k) to[k] = static_cast<float>(from[k]);
  for (std::size_t k = start; k < n;) {
    std::int32_t count = 0;
    std::memcpy(&count, from.data() + k, 4);
    const std::size_t nw = LineWords(count, n - k);
    std::memcpy(to.data() + k, from.data() + k, nw * 4);
    k += nw;
  }
}

}  // namespace velkor
