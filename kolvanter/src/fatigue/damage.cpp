// The damage of the stochastic check type, standing in until the spectral
// damage is part of this program: every position gets zero damage and no
// cycles at its first hot spot, so that a run stores its rows and reports
// zero damage.
#include <algorithm>

#include "kolvanter/src/fatigue/fatigue.h"

namespace kolvanter::fatigue {

namespace {

std::int32_t NoDamage(const DamageInput& in, const DamageOutputs& out) {
  const std::size_t n = static_cast<std::size_t>(std::clamp(in.npos, 0, kFatPositions));
  std::fill_n(out.damage.begin(), std::min(n, out.damage.size()), 0.0f);
  std::fill_n(out.cycles.begin(), std::min(n, out.cycles.size()), 0.0f);
  std::fill_n(out.worstHot.begin(), std::min(n, out.worstHot.size()), 1);
  return 0;
}

}  // namespace

std::int32_t KQSTOC(const DamageInput& in, const DamageOutputs& out) { return NoDamage(in, out); }

}  // namespace kolvanter::fatigue
