// Pieces shared by the writers of VELKOR results files.
#pragma once

#include <cstdint>

namespace velkor {

// Write `link` into the link word before the kind-5 record at `address`
// of MD-file `file` (one double word when `dp`, else the integer's bits
// in the file's single words).
void WriteLink(std::int64_t file, std::int64_t address, bool dp, std::int64_t link);

// Give back the array of a temporary pointer table: a scratch array
// becomes free again (`status` unchanged), a registry array is released
// (`status` the registry's: 0, or 1 when it was not in use).  False when
// the registry refused.
bool ReleaseTableArray(std::int64_t array, int& status);

}  // namespace velkor
