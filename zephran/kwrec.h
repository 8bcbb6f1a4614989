// Internal to the wind module.  Records of the current results interface
// file as the model readers fetch them: word 0 the record's length, the
// data group's own words from 1, integers the nearest integers of words.
#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "kavul/kwfile.h"

namespace zephran {

inline constexpr int kShortRecord = 10;  // GNODE, GCOORD, GELMNT1, IDENT
inline constexpr int kLongRecord = 60;   // the other groups read

// The records and their readers are the analysis's (kavul/kwfile.h).
using Record = kavul::FileRecord;

// The record of GROUP with the reference values REFS, into a buffer of
// WORDS words.
inline Record ReadRecord(std::string_view group, std::initializer_list<int> refs, int words) {
  return kavul::ReadGroup(group, refs, words);
}
// The next record of GROUP's sequential walk (GREC73).
inline Record NextRecord(std::string_view group, int words) { return kavul::NextGroupRecord(group, words); }
// The number of records of GROUP (GNRC73); STATUS its status.
int CountRecords(std::string_view group, int& status);
// The note that the file holds no BELOAD1 records, once per program run.
void NoteNoBeload();

}  // namespace zephran
