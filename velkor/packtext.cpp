/*
 * Packs text lines into 32-bit words and back, and reverses the bytes of packed text inside data
 * records. A packed line is a count word, holding its length in words and in characters, followed
 * by the text four characters to a word. Packing and unpacking meet in TXCV73, while SWTX73 walks
 * the consecutive lines of a record and has SWTX00 turn each one. Both swap routines read the
 * count word as it stands, so it must already be in native byte order.
 */
#include "velkor/packtext.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "startup/text/ftext.h"
#include "velkor/velkor.h"

namespace velkor {

namespace {

constexpr std::int64_t kMaxChars = 80;
// 80 characters fill 20 words, and the count word makes 21.
constexpr std::int64_t kMaxWords = 21;

// Data groups whose records hold packed lines from word 5 on.
constexpr std::array<std::string_view, 12> kTextGroups = {
    "TDNODE", "TDELEM",   "TDRESREF", "TDSERIES", "TDSUPNAM", "TDSETNAM",
    "TDLOAD", "TDSECT",   "TDMATER",  "TSLAYER",  "TDSCONC",  "TDFATDAM"};

void Reverse(std::int32_t& w) {
  std::array<unsigned char, 4> b;
  std::memcpy(b.data(), &w, 4);
  std::reverse(b.begin(), b.end());
  std::memcpy(&w, b.data(), 4);
}

void Pack(std::string_view text, std::int64_t& NCH, std::span<std::int32_t> IPACK,
          std::int64_t& NW) {
  NCH = std::min<std::int64_t>(static_cast<std::int64_t>(text.size()), kMaxChars);
  const auto cap = static_cast<std::int64_t>(IPACK.size());
  if (cap < 2) {
    NCH = 0;
    NW = 0;
    return;
  }
  NCH = std::min(NCH, 4 * (cap - 1));
  // The count word is included: 10 characters give 9 / 4 + 2 = 4 words. An empty text still gets
  // 2, the count word and one word of blanks.
  NW = (NCH - 1) / 4 + 2;
  // For 10 characters in 4 words this is 4 + 256 * 10 = 2564; Unpack takes it apart with % 256 and
  // / 256.
  IPACK[0] = static_cast<std::int32_t>(NW + 256 * NCH);
  for (std::int64_t j = 1; j < NW; ++j) {
    std::array<char, 4> four{' ', ' ', ' ', ' '};
    for (std::int64_t c = 0; c < 4; ++c) {
      const std::int64_t at = 4 * (j - 1) + c;
      if (at < NCH) four[static_cast<std::size_t>(c)] = text[static_cast<std::size_t>(at)];
    }
    std::memcpy(&IPACK[static_cast<std::size_t>(j)], four.data(), 4);
  }
}

void Unpack(std::span<char> CTEXT, std::int64_t& NCH, std::span<const std::int32_t> IPACK,
            std::int64_t& NW) {
  std::fill(CTEXT.begin(), CTEXT.end(), ' ');
  NW = 0;
  NCH = 0;
  if (IPACK.empty()) return;
  const std::int64_t count = IPACK[0];
  NW = count % 256;
  NCH = count / 256;
  // Texts longer than the packer writes, or longer than the caller's
  // array, are not taken.
  const bool valid = NW >= 2 && NCH >= 1 && NCH >= NW - 1 && NCH <= 4 * (NW - 1) &&
                     NW <= kMaxWords && NW <= static_cast<std::int64_t>(IPACK.size());
  // NW keeps the value from the count word even when the line is refused; only NCH is cleared.
  if (!valid) {
    NCH = 0;
    return;
  }
  // Whole words are copied, so the blanks that pad the last word come along.
  const std::size_t chars =
      std::min(CTEXT.size(), static_cast<std::size_t>(4 * (NW - 1)));
  std::memcpy(CTEXT.data(), IPACK.data() + 1, chars);
}

}  // namespace

void TXCV73(std::span<char> CTEXT, std::int64_t& NCH, std::span<std::int32_t> IPACK,
            std::int64_t& NW, std::int64_t IOPT) {
  // Packing counts the whole span, trailing blanks included. An IOPT other than 1 or 2 leaves
  // every argument untouched.
  if (IOPT == 1) Pack(std::string_view(CTEXT.data(), CTEXT.size()), NCH, IPACK, NW);
  else if (IOPT == 2) Unpack(CTEXT, NCH, IPACK, NW);
}

void TXCV73(std::string_view CTEXT, std::int64_t& NCH, std::span<std::int32_t> IPACK,
            std::int64_t& NW) {
  Pack(CTEXT, NCH, IPACK, NW);
}

std::int64_t SWTX00(std::int64_t K, std::span<std::int32_t> IPACK) {
  if (ISWP00(0, K) <= 0 || IPACK.empty()) return 0;
  const std::int64_t nw = IPACK[0] % 256;
  const std::int64_t last = std::min<std::int64_t>(nw, static_cast<std::int64_t>(IPACK.size()));
  // Starts at word 2, leaving the count word unreversed.
  for (std::int64_t j = 2; j <= last; ++j) Reverse(IPACK[static_cast<std::size_t>(j - 1)]);
  return nw;
}

void SWTX73(std::string_view IDGR, std::int64_t K, std::span<std::int32_t> DATA,
            std::int32_t NWD) {
  if (ISWP00(0, K) <= 0) return;
  std::int64_t k = 0;
  if (strlib::EqualFixed(IDGR, "DATE") || strlib::EqualFixed(IDGR, "TEXT")) {
    k = 6;
  } else if (std::any_of(kTextGroups.begin(), kTextGroups.end(),
                         [&](std::string_view n) { return strlib::EqualFixed(IDGR, n); })) {
    k = 5;
  } else {
    return;
  }
  const std::int64_t end = std::min<std::int64_t>(NWD, static_cast<std::int64_t>(DATA.size()));
  while (k <= end) {
    const std::int64_t nw = DATA[static_cast<std::size_t>(k - 1)] % 256;
    // A count below 2 ends the walk, which could not advance on 0, as does a line running past the
    // record.
    if (nw < 2 || k + nw - 1 > end) return;
    // The returned word count leads to the next line: from k = 5, a line of 4 words puts it at 9.
    k += SWTX00(K, DATA.subspan(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(nw)));
  }
}

}  // namespace velkor
