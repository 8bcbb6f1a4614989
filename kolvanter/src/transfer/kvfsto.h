// The environment tables of a stochastic fatigue run, part of kvfati: the
// wave directions with their frequencies and result cases, the distinct
// pairs of period and spectrum shape with their unit-height spectra, the
// distinct pairs of main direction and spreading function with their
// weights, and the sea states as indices into them.  Built by the run's
// environment set-up, read by the damage of every position.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kolvanter::transfer {

// Limits of the environment tables.
inline constexpr int kStoDirections = 36;
inline constexpr int kStoFrequencies = 360;
inline constexpr int kStoGrid = 201;
inline constexpr int kStoPeriodPairs = 2000;
inline constexpr int kStoSpreadPairs = 72;
inline constexpr int kStoSeaStates = 7500;
// Seconds of a year of 365 days.
inline constexpr float kSecondsPerYear = 31536000.0f;

// One distinct pair of zero-crossing period and spectrum shape: its unit
// height spectrum on the grid and the constants of the gamma form
// S = A w^-l exp(-B w^-n) (l = n = 0 for shapes of another form).
struct PeriodPair {
  float tz = 0.0f, hs = 0.0f;
  std::string shape;  // 8 characters
  std::array<float, kStoGrid> ordinates{};
  double l = 0.0, n = 0.0, a = 0.0, b = 0.0;
  // The closed-form moment tables of a gamma-form pair whose n is not 0
  // when rounded (empty otherwise): the complete and upper incomplete gamma
  // values of moments 0 to 4 for the interpolation of order 1, and the
  // powers of B that the moments take.
  std::vector<double> g1, g2, g3;
  std::array<double, 2> bq{};        // B^(q/n), q = 0, 1
  std::array<double, 2> btail{};     // B^-q
  std::array<double, 5> bscale{};    // A / n B^((i + 1 - l) / n), i = 0 .. 4
};
// One distinct pair of main direction and spreading function, with its
// weight on each wave direction.
struct SpreadPair {
  float heading = 0.0f;
  std::string function;  // 8 characters
  std::array<float, kStoDirections> weight{};
};
struct SeaStateRef {
  std::int32_t period = 0, spread = 0, direction = 0;
  float hs = 0.0f, probability = 0.0f;
};
// The stochastic environment of the current run (part of kvfati).
struct StochasticTables {
  std::int32_t ndir = 0, nomg = 0;
  std::array<float, kStoDirections> heading{}, probability{};
  std::array<std::array<std::int32_t, kStoFrequencies>, kStoDirections> resultCase{};
  std::vector<float> omega;         // NOMG values
  std::vector<double> omegaDouble;  // element 0 = 0.0, then the first direction's values
  std::array<float, kStoGrid> grid{};
  bool equalFrequencies = false;
  bool sharedStatistics = true;
  std::vector<PeriodPair> periods;
  std::vector<SpreadPair> spreads;
  std::vector<SeaStateRef> seaStates;
};

}  // namespace kolvanter::transfer
