// Word writes of the MD-files: single-precision values (MAWS02), values of
// P file words (MAWT02), integers (MAWI02, stored as 4-byte integers on
// files of integer data type 1), and the fill of a stretch with one integer
// (MDCI02).  Pointers count as for the reads; each comes back advanced past
// the data.  A write may reach the file limit (word 14 of the control block:
// 0 not open, negative protected); failures set IERR.
#pragma once

#include <cstdint>
#include <span>

namespace velkor {

void MAWS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const float> data);
void MAWT02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW,
            std::span<const double> data);
void MAWI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW,
            std::span<const std::int64_t> data);
void MDCI02(std::int64_t IFILE, std::int64_t& IP, std::int64_t NW, std::int64_t I);

}  // namespace velkor
