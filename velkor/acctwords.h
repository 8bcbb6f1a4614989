// Words of the account array (CD-array 10) as the allocation, release and
// account routines read and write them; layout in velkor/account.h.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/cdarray.h"
#include "velkor/vkfile.h"

namespace velkor::acct {

inline constexpr std::int64_t kArray = 10;

// Is there an account array at all?
inline bool Present() { return vk.NCDA >= kArray && vk.cdFile > 0; }

inline std::int64_t Get(std::int64_t p) { return ICDR00(kArray, p); }
inline void Put(std::int64_t p, std::int64_t v) {
  const std::array<std::int64_t, 1> w{v};
  std::int64_t ip = p;
  NCDW01(kArray, ip, 1, w);
}

// Word k (1 ... 10) of the account of MD-file F.
inline std::int64_t At(std::int64_t F, std::int64_t k) { return 10 * F + k; }

// Names of the account words.
inline constexpr std::int64_t kState = 1, kIsav = 2, kSpare1 = 3, kSpare2 = 4, kEnd = 5,
                              kLimit = 6, kLowest = 7, kList = 8;

// Upper bound on the list blocks a chain can have: more than the account
// array holds means the chain loops.
inline std::int64_t MaxBlocks() {
  const std::int64_t B = vk.NWR - 3;
  return C(vk.cdFile + kCdPacketLen * kArray) / (B > 0 ? B : 1) + 2;
}

// Upper bound on the entries of list block P with the block length B.
inline std::int64_t Entries(std::int64_t n, std::int64_t B) {
  const std::int64_t most = (B - 2) / 2;
  return n < 0 ? 0 : (n > most ? most : n);
}

// Clear entry i of list block P holding n entries; when it was the last,
// lower the count past the empty entries behind it.  `byStart` tests their
// start words (<= 0) and writes the count once, otherwise their end words
// (== 0) are tested and each new count written.
inline void ClearEntry(std::int64_t P, std::int64_t i, std::int64_t n, bool byStart) {
  Put(P + 2 * i, 0);
  Put(P + 2 * i + 1, 0);
  if (i != n) return;
  --n;
  if (!byStart) Put(P + 1, n);
  while (n > 0 && (byStart ? Get(P + 2 * n) <= 0 : Get(P + 2 * n + 1) == 0)) {
    --n;
    if (!byStart) Put(P + 1, n);
  }
  if (byStart) Put(P + 1, n);
}

// The word kind of an area: the single, double and integer forms of the
// allocation and release functions.
enum class AreaUnit { Single, Double, Integer };

}  // namespace velkor::acct
