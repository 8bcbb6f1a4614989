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

// Limits of the deterministic environment: directions, waves of a
// direction, steps of a wave and result cases of a direction.
inline constexpr int kDetDirections = 36;
inline constexpr int kDetWaves = 10;
inline constexpr int kDetSteps = 36;
inline constexpr int kDetResults = 360;

// One deterministic wave direction of the current run: its heading
// (radians), its weight (the first wave's occurrences, 0 for a direction
// without waves), the result cases of its steps wave after wave, and per
// wave the occurrences, steps and dynamic amplification factor.
struct DeterministicDirection {
  float heading = 0.0f, weight = 0.0f;
  std::vector<std::int32_t> results;
  std::int32_t waves = 0;
  std::array<float, kDetWaves> occurrence{}, daf{};
  std::array<std::int32_t, kDetWaves> steps{};
};

// The analysed steps of a time-history run: the times of each analysed
// step per direction (rows steps, one column per direction), the buffer of
// one hot spot's series and each direction's angle in degrees; set up once
// per run and kept until the next time-history run.  The run-wide step
// values follow on the run's first member.
struct TimeHistoryTables {
  std::int32_t rows = 0, columns = 0;
  std::vector<float> time;   // time[(j - 1) rows + k - 1], step k, direction j
  std::vector<float> series;
  std::vector<float> angle;
  std::int32_t inc = 1, first = 0, last = 0, nstp = 0, timeOption = 0;
  float duration = 0.0f, step = 0.0f, limit = 0.0f, exposure = 1.0f;
  float Time(int k, int j) const {
    return time[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(k - 1)];
  }
};

// The largest (entry 0) or smallest (entry 1) stress of what the
// time-history report printed, with its time, step, position, hot spot
// and load-case number.
struct TimeHistoryExtreme {
  float value = 0.0f, time = 0.0f;
  std::int32_t step = 0, position = 0, hotSpot = 0, loadCase = 0;
};

// The work data of the time-history report of a member: the stress series
// it prints, indexed (step, column, load case), with the extents of their
// allocation, which outlive the run; per hot-spot entry, load case and
// position (entry fastest) whether the series stays below the stress
// level; the rainflow ranges of each series, indexed (range, column, load
// case), and their number (column, load case); and the extremes of the
// series printed.
struct TimeHistoryReport {
  std::array<std::int32_t, 3> extents{};  // steps, columns, load cases
  std::vector<float> stress;
  std::int32_t entries = 0, belowCases = 0;
  std::vector<unsigned char> below;
  std::int32_t rangeRows = 0, rangeColumns = 0, rangeCases = 0;
  std::vector<float> ranges;
  std::vector<std::int32_t> counts;
  std::array<TimeHistoryExtreme, 2> extremes{};
  float& Stress(int s, int c, int lc) {
    return stress[(static_cast<std::size_t>(lc - 1) * static_cast<std::size_t>(extents[1]) +
                   static_cast<std::size_t>(c - 1)) * static_cast<std::size_t>(extents[0]) +
                  static_cast<std::size_t>(s - 1)];
  }
  float& Range(int r, int c, int lc) {
    return ranges[(static_cast<std::size_t>(lc - 1) * static_cast<std::size_t>(rangeColumns) +
                   static_cast<std::size_t>(c - 1)) * static_cast<std::size_t>(rangeRows) +
                  static_cast<std::size_t>(r - 1)];
  }
  std::int32_t& Count(int c, int lc) {
    return counts[static_cast<std::size_t>(lc - 1) * static_cast<std::size_t>(rangeColumns) +
                  static_cast<std::size_t>(c - 1)];
  }
};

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
  // The deterministic environment and the time-history steps of the
  // current run.
  std::vector<DeterministicDirection> det;
  TimeHistoryTables th;
  TimeHistoryReport report;
};
inline Kvfati kvfati;

inline void KvfatiResetForTest() { kvfati = Kvfati{}; }

}  // namespace kolvanter::transfer
