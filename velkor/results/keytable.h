// The file key table of a VELKOR results file, as its readers walk it.
//
// The key table is a chain of entries from single position 1: a packed name
// (its count word gives the name's words nw), a length word LEN that counts
// itself, then LEN - 1 words; the next entry follows at address + nw + LEN.
// "IEXT" continues the chain at the address in its word 3 (words 3 and 4,
// low word first, in pointer mode 2).  A result database has one "RESULTS"
// entry per superelement before "IEND": word 2 the superelement's
// reference, word 3 (3 and 4) the address of its header list's record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velkor {

// Entry lengths beyond this mark a damaged table.
inline constexpr std::int64_t kMaxEntryLength = 100;
// Entries and continuations walked before a key table counts as damaged.
inline constexpr int kMaxEntries = 1000;

// One key-table entry read at `address`.
struct Entry {
  bool read = false;
  std::string name;
  std::int64_t nw = 0;
  std::int64_t len = 0;
  std::array<std::int32_t, 8> words{};  // from the length word on (word 1 at [0])
};

// The entry at `address` of MD-file `file`; `read` false when the data
// handling system could not read it.
Entry ReadEntry(std::int64_t file, std::int64_t address);

// Whether an entry was read with a length word that a sound table has
// (1 to kMaxEntryLength).
inline bool EntryLengthOk(std::int64_t len) { return len >= 1 && len <= kMaxEntryLength; }
inline bool SoundEntry(const Entry& e) { return e.read && EntryLengthOk(e.len); }

// The address word of an entry (words 3, or 3 and 4 in pointer mode 2).
std::int64_t EntryAddress(const Entry& e, std::int64_t mode);

}  // namespace velkor
