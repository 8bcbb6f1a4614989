// Damaged model database files: the per-input routine of the fuzz target
// and the builder of its valid seed file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dsfuzz {

// How the walk of one input ended.
struct Outcome {
  std::int64_t values = 0;   // values read
  std::int32_t status = 0;   // the first non-zero status of opening, closing or a directory
  bool ended = false;        // the library took its fatal way out
  int exitStatus = 0;        // with this exit status
};

// Write the bytes as a database file in a scratch place, open it, walk
// every directory and table, read every field, every dynamic array and
// every set, and close it.  A file the library reports as damaged ends the
// walk, or the walk of that directory.  The library and the units are reset
// before and after the walk.
Outcome WalkDatabase(const std::uint8_t* data, std::size_t size);
// The same walk; the number of values read.
std::int64_t ReadDatabase(const std::uint8_t* data, std::size_t size);

// Build the seed database at PATH: a few tables, records, key fields,
// dynamic arrays and two named sets.  Returns 0 or the failing status.
int MakeSeed(const std::string& path);

}  // namespace dsfuzz
