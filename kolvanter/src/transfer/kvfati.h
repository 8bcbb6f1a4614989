// The time-history area of the fatigue runs: the time-series table that
// the load-case transfer fills when it finds time histories.  Row 1 of a
// column is the result-case number of a series' first time step, row 2
// the number under which that case is named by number.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kolvanter/src/transfer/kvfsto.h"

namespace kolvanter::transfer {

struct Kvfati {
  std::vector<std::array<std::int32_t, 2>> dirlc;  // one column per time series
  // The wave directions' time table: 15 values per direction (start time,
  // largest time, time step, its step, series, direction, ...).
  std::vector<std::array<float, 15>> times;
  // The step table: per direction the load-case record of each step of its
  // series, as many rows as the longest series has steps (at least 1).
  std::int32_t stepRows = 0;
  std::vector<std::vector<std::int32_t>> steps;
  // What the wave-direction derivation found; the fatigue runs refuse an
  // analysis whose flag is not set.
  bool frequenciesFound = false, waveHeightsFound = false, timeHistoriesFound = false;
  // The stochastic environment of the current run, and whether the
  // warning of equal wave frequencies has been printed.
  StochasticTables sto;
  bool equalWarningPrinted = false;
};
inline Kvfati kvfati;

inline void KvfatiResetForTest() { kvfati = Kvfati{}; }

}  // namespace kolvanter::transfer
