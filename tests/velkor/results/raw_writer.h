// A results file written word by word on the data handling system's
// primitives, independently of the interface's own writers: pointer
// tables (I-positions) and records (S-positions for single precision,
// I-positions for double), with the data-group headers entered in memory
// as the superelement selection would restore them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "velkor/account.h"
#include "velkor/mdwrite.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor::test {

class RawWriter {
 public:
  explicit RawWriter(std::int64_t file) : file_(file) {}

  // A header of `name` with type code `code`, highest first reference
  // `nwtab` and the sizes of its table, which is allocated in the file and
  // cleared.  The header number.
  std::int64_t Group(const std::string& name, std::int64_t code, std::int64_t nwtab,
                     std::int64_t nwall, std::int64_t nwall2 = 0, std::int64_t nwall3 = 0) {
    const std::int64_t n = ++vkrslt.nGroups;
    vkrslt.groupName[static_cast<std::size_t>(n)].assign(name);
    const std::int64_t words =
        nwall * (nwall2 > 0 ? nwall2 : 1) * (nwall3 > 0 ? nwall3 : 1) + 1;
    std::int64_t f = file_;
    const std::int64_t iptab = IAMI03(f, words);
    std::int64_t ip = iptab;
    MDCI02(file_, ip, words, 0);
    Header(n, Hw::IPTAB) = iptab;
    Header(n, Hw::NWTAB) = nwtab;
    Header(n, Hw::NWALL) = nwall;
    Header(n, Hw::NWALL2) = nwall2;
    Header(n, Hw::NWALL3) = nwall3;
    Header(n, Hw::NWTAB2) = nwall2;
    Header(n, Hw::NWTAB3) = nwall3;
    Header(n, Hw::IFTAB) = file_;
    Header(n, Hw::NRTAB) = code;
    Header(n, Hw::ISCAN) = 1;
    return n;
  }

  // The slot of reference values (r1, r2, r3) of header n, worked out here
  // on its own.
  static std::int64_t SlotOf(std::int64_t n, std::int64_t r1, std::int64_t r2 = 0, std::int64_t r3 = 0) {
    const std::int64_t nr = Header(n, Hw::NRTAB) % 10;
    const std::int64_t base = Header(n, Hw::IPTAB);
    if (nr <= 1) return base + r1;
    if (nr == 2) return base + (r1 - 1) * Header(n, Hw::NWALL2) + r2;
    return base + ((r1 - 1) * Header(n, Hw::NWALL2) + r2 - 1) * Header(n, Hw::NWALL3) + r3;
  }

  void SetSlot(std::int64_t slot, std::int64_t value) {
    std::int64_t ip = slot;
    const std::int64_t v[1] = {value};
    MAWI02(file_, ip, 1, v);
  }

  // A single-precision record with `link` words before it (kind 5: the
  // link's bits); its address.
  std::int64_t Record(const std::vector<float>& words, std::int64_t linkWords = 0,
                      std::int64_t link = 0) {
    std::int64_t f = file_;
    const std::int64_t at = IAMS03(f, static_cast<std::int64_t>(words.size()) + linkWords);
    std::vector<float> all(static_cast<std::size_t>(linkWords));
    if (linkWords == 1) all[0] = std::bit_cast<float>(static_cast<std::int32_t>(link));
    if (linkWords == 2) std::memcpy(all.data(), &link, 8);
    all.insert(all.end(), words.begin(), words.end());
    std::int64_t ip = at;
    MAWS02(file_, ip, static_cast<std::int64_t>(all.size()), all);
    return at + linkWords;
  }

  // A double-precision record, its link in the double word before it when
  // `chained`; its address.
  std::int64_t RecordD(const std::vector<double>& words, bool chained = false, std::int64_t link = 0) {
    std::int64_t f = file_;
    const std::int64_t lead = chained ? 1 : 0;
    const std::int64_t at = IAMD03(f, static_cast<std::int64_t>(words.size()) + lead);
    std::vector<double> all;
    if (chained) all.push_back(std::bit_cast<double>(link));
    all.insert(all.end(), words.begin(), words.end());
    std::int64_t ip = at;
    MAWT02(file_, ip, static_cast<std::int64_t>(all.size()), all);
    return at + lead;
  }

  // Rewrite the link before the single-precision record at `at`.
  void Link(std::int64_t at, std::int64_t link) {
    const std::int64_t L = MDIP02(file_) >= 2 ? 2 : 1;
    std::vector<float> w(static_cast<std::size_t>(L));
    if (L == 1) w[0] = std::bit_cast<float>(static_cast<std::int32_t>(link));
    else std::memcpy(w.data(), &link, 8);
    std::int64_t ip = at - L;
    MAWS02(file_, ip, L, w);
  }

  std::int64_t LinkWords() const { return MDIP02(file_) >= 2 ? 2 : 1; }

 private:
  std::int64_t file_;
};

}  // namespace velkor::test
