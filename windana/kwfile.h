// Internal to the analysis.  Records of the current results interface
// file: word 0 is value 1 of the record (its length), so value k of a
// data group is word k - 1; integers are the nearest integers of words.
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

}  // namespace kavul
