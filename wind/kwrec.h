// Internal to the wind module.  Records of the current results interface
// file as the model readers fetch them: word 0 the record's length, the
// data group's own words from 1, integers the nearest integers of words.
#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

namespace zephran {

inline constexpr int kShortRecord = 10;  // GNODE, GCOORD, GELMNT1, IDENT
inline constexpr int kLongRecord = 60;   // the other groups read

struct Record {
  std::vector<float> w;
  int status = 0;
  float operator[](int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < w.size() ? w[static_cast<std::size_t>(k)] : 0.0f;
  }
  int i(int k) const { return static_cast<int>(std::lround((*this)[k])); }
  // Read, or cut to the buffer (7304).
  bool ok() const { return status == 0 || status == 7304; }
};

// The record of GROUP with the reference values REFS, into a buffer of
// WORDS words.
Record ReadRecord(std::string_view group, std::initializer_list<int> refs, int words);
// The next record of GROUP's sequential walk (GREC73).
Record NextRecord(std::string_view group, int words);
// The number of records of GROUP (GNRC73); STATUS its status.
int CountRecords(std::string_view group, int& status);
// The note that the file holds no BELOAD1 records, once per program run.
void NoteNoBeload();

}  // namespace zephran
