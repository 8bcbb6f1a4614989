// Records of the current results interface file as the wind readers fetch
// them: word 0 is value 1 of the record (its length), so value k of a data
// group is word k - 1; integers are the nearest integers of words.  And
// the texts of the statuses of the record readers.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace kavul {

struct FileRecord {
  std::vector<float> w;
  int status = 0;
  float operator[](int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < w.size() ? w[static_cast<std::size_t>(k)] : 0.0f;
  }
  int i(int k) const { return static_cast<int>(std::lround((*this)[k])); }
  bool ok() const { return status == 0 || status == 7304; }
};

// The record of GROUP with the reference values REFS into WORDS words.
FileRecord ReadGroup(std::string_view group, std::initializer_list<int> refs, int words);
// The next record of the same identification (GREC73).
FileRecord NextGroupRecord(std::string_view group, int words);
// The record count of GROUP and its highest reference values; STATUS the
// count's status.
int CountGroup(std::string_view group, std::array<int, 10>& refs, int& status);

// The text of STATUS of the record reader ROUTINE ("GRES73" or "GNRC73"),
// empty when it has none; WARNING true for the statuses that only warn.
std::string_view ReaderStatusText(std::string_view routine, int status, bool& warning);

}  // namespace kavul
