// Damaged model database files: the per-input routine of the fuzz target
// and the builder of its valid seed file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dsfuzz {

// Write the bytes as a database file in a scratch place, open it, walk
// every directory and table, read every field, every dynamic array and
// every set, and close it.  A file the library reports as damaged ends the
// walk.  Returns the number of values read (for the caller's curiosity).
std::int64_t ReadDatabase(const std::uint8_t* data, std::size_t size);

// Build the seed database at PATH: a few tables, records, key fields,
// dynamic arrays and two named sets.  Returns 0 or the failing status.
int MakeSeed(const std::string& path);

}  // namespace dsfuzz
