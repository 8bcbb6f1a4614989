// Reading the entries of a VELKOR file's key table.
#include "velkor/results/keytable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "velkor/packtext.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

// The first read takes six words because the packed name must be unpacked to learn where the
// length word stands. A name that fills all six leaves len at 0, so SoundEntry refuses the entry
// although read is true.
Entry ReadEntry(std::int64_t file, std::int64_t address) {
  Entry e;
  std::array<float, 6> f{};
  std::int64_t ip = address;
  MARS02(file, ip, 6, f);
  if (Sticky()) return e;
  std::array<std::int32_t, 6> w{};
  std::memcpy(w.data(), f.data(), sizeof w);
  SWTX00(file, w);
  std::array<char, 8> text{};
  std::int64_t nch = 0;
  TXCV73(text, nch, w, e.nw, 2);
  e.name.assign(text.data(), text.size());
  e.read = true;
  if (e.nw < 1 || e.nw > 5) return e;  // no length word among the six
  // With nw = 2 the length word is w[2], the third of the six.
  e.len = w[static_cast<std::size_t>(e.nw)];
  if (!EntryLengthOk(e.len)) return e;
  // The first words of the entry from its length word on.
  const std::int64_t take = std::min<std::int64_t>(e.len, static_cast<std::int64_t>(e.words.size()));
  std::array<float, 8> g{};
  ip = address + e.nw;
  MARS02(file, ip, take, std::span<float>(g).first(static_cast<std::size_t>(take)));
  // A failed second read withdraws read, though name, nw and len stay filled.
  if (Sticky()) {
    e.read = false;
    return e;
  }
  std::memcpy(e.words.data(), g.data(), sizeof(float) * static_cast<std::size_t>(take));
  return e;
}

std::int64_t EntryAddress(const Entry& e, std::int64_t mode) {
  // Going through unsigned keeps a low word with its top bit set from spreading its sign over the
  // high word: words -1 and 1 give 8589934591.
  const std::uint32_t low = std::bit_cast<std::uint32_t>(e.words[2]);
  if (mode < 2) return e.words[2];
  return static_cast<std::int64_t>(low | (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(e.words[3])) << 32));
}

}  // namespace velkor
