// Reading and writing the control records of an MD-file (layout in
// velkor/mdfile.h) in single positions, through the single-precision word
// transfers.  Positions advance past what is moved.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/mdwrite.h"
#include "velkor/packtext.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor::ctl {

// Words of a packed 8-character name.
inline constexpr std::int64_t kNameWords = 3;
// Longest record whose values are read whole.
inline constexpr std::int64_t kMaxRecord = 64;

inline std::int64_t LibraryNspi() {
  std::int64_t nspi = 2;
  IDHS00("NSPI", nspi, 2);
  return nspi;
}

// Single positions of the control area, the first NWR words of a file.
inline std::int64_t AreaPositions() { return vk.NWR * LibraryNspi(); }
// Do `count` positions from `pos` lie within the control area?
inline bool InArea(std::int64_t pos, std::int64_t count) {
  return pos >= 1 && count >= 0 && pos <= AreaPositions() - count + 1;
}

inline void Put(std::int64_t n, std::int64_t& pos, std::span<const std::int32_t> values) {
  if (values.empty()) return;
  std::array<float, kMaxRecord> f{};
  for (std::size_t k = 0; k < values.size(); k += kMaxRecord) {
    const std::size_t m = std::min<std::size_t>(kMaxRecord, values.size() - k);
    std::memcpy(f.data(), values.data() + k, 4 * m);
    MAWS02(n, pos, static_cast<std::int64_t>(m), std::span<const float>(f).first(m));
  }
}

// Read values.size() single positions; false when the read failed.
inline bool Get(std::int64_t n, std::int64_t& pos, std::span<std::int32_t> values) {
  std::array<float, kMaxRecord> f{};
  for (std::size_t k = 0; k < values.size(); k += kMaxRecord) {
    const std::size_t m = std::min<std::size_t>(kMaxRecord, values.size() - k);
    MARS02(n, pos, static_cast<std::int64_t>(m), std::span<float>(f).first(m));
    if (Sticky()) return false;
    std::memcpy(values.data() + k, f.data(), 4 * m);
  }
  return true;
}

inline std::int32_t Low(std::int64_t v) { return static_cast<std::int32_t>(v & 0xffffffff); }
inline std::int32_t High(std::int64_t v) { return static_cast<std::int32_t>(v >> 32); }
inline std::int64_t Join(std::int32_t low, std::int32_t high) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) |
                                   (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high))
                                    << 32));
}

// An integer in nspi positions (low half first).
inline void PutInteger(std::int64_t n, std::int64_t& pos, std::int64_t v, std::int64_t nspi) {
  if (nspi >= 2) {
    const std::array<std::int32_t, 2> w{Low(v), High(v)};
    Put(n, pos, w);
  } else {
    const std::array<std::int32_t, 1> w{Low(v)};
    Put(n, pos, w);
  }
}

inline void PutName(std::int64_t n, std::int64_t& pos, std::string_view name) {
  std::array<std::int32_t, kNameWords> w{};
  std::int64_t nch = 0;
  std::int64_t nw = 0;
  std::string padded(name);
  padded.resize(8, ' ');
  TXCV73(padded, nch, w, nw);
  Put(n, pos, w);
}

// The name packed in the first words of `words` (blank when they hold no
// valid packed text); `nw` receives its word count.
inline std::string Name(std::span<std::int32_t> words, std::int64_t& nw) {
  std::array<char, 8> text{};
  std::int64_t nch = 0;
  nw = 0;
  TXCV73(text, nch, words, nw, 2);
  if (nw <= 0) nw = kNameWords;
  return std::string(text.data(), text.size());
}

// The account of 10 integers, written as 10 * nspi positions.
inline void PutAccount(std::int64_t n, std::int64_t& pos, std::span<const std::int64_t, 10> a,
                       std::int64_t nspi) {
  for (const std::int64_t v : a) PutInteger(n, pos, v, nspi);
}

// An identification record ("VELKOR" or a status keyword) for a new file.
inline void PutIdent(std::int64_t n, std::int64_t& pos, std::string_view name,
                     std::int64_t precision, std::int64_t nspi, std::int64_t eod) {
  PutName(n, pos, name);
  if (nspi <= 1) {
    if (name == "VELKOR") {
      const std::array<std::int32_t, 5> w{5, Low(eod), Low(precision), Low(nspi), 0};
      Put(n, pos, w);
    } else {
      const std::array<std::int32_t, 3> w{3, Low(eod), Low(precision)};
      Put(n, pos, w);
    }
    return;
  }
  const std::int64_t L = nspi + 5;
  std::array<std::int32_t, kMaxRecord> w{};
  w[0] = Low(L);
  w[1] = 0;
  w[2] = Low(precision);
  w[3] = Low(nspi);
  w[4] = Low(eod);
  w[5] = High(eod);
  Put(n, pos, std::span<const std::int32_t>(w).first(static_cast<std::size_t>(L)));
}

inline void PutEnd(std::int64_t n, std::int64_t& pos) {
  PutName(n, pos, "IEND");
  const std::array<std::int32_t, 5> w{5, 0, 0, 0, 0};
  Put(n, pos, w);
}

// Blank-padded equality of a keyword with a text.
inline bool Is(std::string_view text, std::string_view keyword) {
  return strlib::EqualFixed(text, keyword);
}

}  // namespace velkor::ctl
