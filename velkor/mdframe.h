// Steps shared by the word reads and writes of the MD-files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "velkor/line.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor::md {

// A control-block end index that an extension link may name.
inline bool BlockEnd(std::int64_t e) {
  return e >= kBlockLen && BlockInArray(e - (kBlockLen - 1));
}

// Before each direct transfer of m words on the block `cur` of the MD-file
// ending at R: a transfer still recorded on the block is waited for, or with
// LMASY worked around on a further packet (single values take none); then
// the block records the new transfer.  0, or -6 with the failed completion
// status in `status`.  `lead` is put before the text of the warning about
// an incomplete transfer.
inline std::int64_t AwaitOutstanding(std::string_view name, std::int64_t IFILE, std::int64_t R,
                                     std::int64_t& cur, std::int64_t m, bool single,
                                     std::string_view lead, std::int64_t& status) {
  using pool::Word;
  const std::int64_t ipos = Word(cur, 10);
  if (ipos > 0 && IsTrue(vk.LMASY) && !single) cur = IPKT02(cur);
  if (Word(cur, 10) > 0 && (!IsTrue(vk.LMASY) || (!single && cur == R))) {
    const std::int64_t indu = cur - (kBlockLen - 1);
    const std::int64_t st = ICHK00(Word(cur, 15), indu);
    if (st < 0) {
      status = st;
      return -6;
    }
    if (st != ipos) {
      PrintBlank();
      Print(std::string(" *** WARNING FROM ") + std::string(name) + " ***");
      Print(Line().blanks(5).text(lead).text("Incomplete asynchronous transfer from MD-file")
                .i(IFILE, 3).text(" FILE IDENTIFIER").i(indu, 8).text(" STATUS=").i(st, 8)
                .text(" NWTR=").i(ipos, 8));
    }
    Word(cur, 10) = 0;
  }
  if (single || ipos >= 0) Word(cur, 10) = m;
  return 0;
}

// The trace record of a direct transfer (IOTR00 of `kind`) on block `cur`:
// m words left, file pointer p, next word k + 1 of the caller's array.
inline void TraceDirect(int kind, std::int64_t cur, std::int64_t m, std::int64_t p,
                        std::int64_t k) {
  if (vk.IPSWMD == 0) return;
  vk.trBlockEnd = cur;
  vk.trWords = m;
  vk.trPointer = p;
  vk.trIndex = k + 1;
  IOTR00(kind);
}

// After a direct transfer of n words on block `cur` of the file ending at R:
// the file pointer p, the array index k and the words left m move on, the
// file's highest word follows p, and the block has no transfer outstanding.
inline void AdvanceDirect(std::int64_t R, std::int64_t cur, std::int64_t n, std::int64_t& p,
                          std::int64_t& k, std::int64_t& m) {
  using pool::Mrc;
  using pool::Word;
  const std::int64_t moved = std::min(n, m);
  p += moved;
  k += moved;
  m -= moved;
  if (p - 1 > Mrc(R)) Mrc(R) = p - 1;
  Word(cur, 10) = 0;
}

}  // namespace velkor::md
