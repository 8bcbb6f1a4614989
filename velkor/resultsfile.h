// The start sequence of the data handling system (OPEN00), the open of a
// results file on an MD-file (OPEN73) and the close of an MD-file (MACL02),
// as the interface-file toolkit and the storage engine call them.  They set
// up, open and close the files; they neither read nor write the records of
// a results file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velkor {

// Start the data handling system: NCDA CD-arrays, NMDF MD-files, NSF
// save-files (negative: a restart), block size NWR (<= 1: the default,
// handed back), the block sizes and units of the files and the two CD units.
void OPEN00(std::int64_t NCDA, std::int64_t NMDF, std::int64_t NSF, std::int64_t& NWR,
            std::span<std::int64_t> MNWSR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MCDFU, std::span<const std::int64_t> MMDFU,
            std::span<const std::int64_t> MSFU);

// Open MD-file IFILE on the unit the toolkit recorded for it, under the name
// NAME (512 characters) and the keyword STATUS (handed back as MAOP02 does).
void OPEN73(std::int64_t IFILE, std::string_view NAME, std::span<char> STATUS);

// Close MD-file IFILE: its control records and buffers are written, the
// pool emptied, the file closed and its entry freed for a later open.
void MACL02(std::int64_t IFILE);

}  // namespace velkor
