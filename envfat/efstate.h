// The environment and fatigue library's process-wide data: the command
// callbacks that the program hands over at start, the JONSWAP normalisation
// of the last shape, the component parameters of the last two-peak grid,
// the random-number generator's table, and a test hook for allocations.
#pragma once

#include <array>
#include <cstdint>

#include "envfat/sealb.h"

namespace sealb {

struct JonswapCache {
  bool computed = false;
  double gamma = 0.0, sigmaa = 0.0, sigmab = 0.0;
  double m0 = 0.0, m2 = 0.0;
  int quadratures = 0;  // how often the moments were computed
};

struct Ran2State {
  bool initialised = false;
  std::array<std::int32_t, 97> table{};
  std::int32_t last = 0;
};

struct EfcomnArea {
  EfCommands commands;
  JonswapCache jonswap;
  std::array<float, 12> gridPar{};  // EFSPT3's components
  Ran2State ran2;
  int failAllocations = 0;
};

inline EfcomnArea efcomn;

}  // namespace sealb
