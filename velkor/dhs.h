// Start and end of the data handling system: OPEN00 opens its MD-files,
// save-files, master file and CD-file, buffer pool and allocation accounts;
// MACL02 closes MD-files.  Neither has a status argument: a failure leaves
// IERR of VKFILE negative.
#pragma once

#include <cstdint>
#include <span>

namespace velkor {

// Start the data handling system: NCDA CD-arrays (0 ... 200), NMDF MD-files
// (0 ... 25), NSF save-files (negative: a restart; the caller's variable
// gets the absolute value), words per record NWR (1 or less: the value in
// force, handed back), the save-file sizes MNWSR, the MD-file size values
// MNWS, the units of the master file and the CD-file MCDFU and the units of
// the MD-files and save-files.  IERR 0, or -1 (a routine of the start
// failed), -2, -3, -4, -5, -6, -8 (an argument out of range).
void OPEN00(std::int64_t NCDA, std::int64_t NMDF, std::int64_t& NSF, std::int64_t& NWR,
            std::span<std::int64_t> MNWSR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MCDFU, std::span<const std::int64_t> MMDFU,
            std::span<const std::int64_t> MSFU);

// Close MD-file IFIL modulo 2^30 and its extension files: the written length
// and the account are brought up to date in the file, its modified buffers
// written, its buffers returned to the free chain and the file closed.  0
// closes every MD-file and then the master file and the CD-file.  A closed
// file sets IERR to +209 (a warning); failures -201, -2, -204, -211, -255.
void MACL02(std::int64_t IFIL);

}  // namespace velkor
