// The time-history area of the fatigue runs: the time-series table that
// the load-case transfer fills when it finds time histories.  Row 1 of a
// column is the result-case number of a series' first time step, row 2
// the number under which that case is named by number.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kolvanter {

struct Kvfati {
  std::vector<std::array<std::int32_t, 2>> dirlc;  // one column per time series
};
inline Kvfati kvfati;

inline void KvfatiResetForTest() { kvfati = Kvfati{}; }

}  // namespace kolvanter
