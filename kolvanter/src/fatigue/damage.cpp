// The environment set-up and the damage of the three fatigue check types,
// standing in until the spectral, wave-height and rainflow damage is part
// of this program: every set-up succeeds with an empty environment and
// every position gets zero damage and no cycles at its first hot spot, so
// that a run stores its rows and reports zero damage.
#include <algorithm>

#include "kolvanter/src/fatigue/fatigue.h"

namespace kolvanter::fatigue {

namespace {

std::int32_t NoEnvironment(FatigueEnvironment& env) {
  env = FatigueEnvironment{};
  return 0;
}

std::int32_t NoDamage(const DamageInput& in, const DamageOutputs& out) {
  const std::size_t n = static_cast<std::size_t>(std::clamp(in.npos, 0, kFatPositions));
  std::fill_n(out.damage.begin(), std::min(n, out.damage.size()), 0.0f);
  std::fill_n(out.cycles.begin(), std::min(n, out.cycles.size()), 0.0f);
  std::fill_n(out.worstHot.begin(), std::min(n, out.worstHot.size()), 1);
  return 0;
}

}  // namespace

std::int32_t DETENV(FatigueEnvironment& env) { return NoEnvironment(env); }
std::int32_t KQGTIM(FatigueEnvironment& env) { return NoEnvironment(env); }

std::int32_t DETDAM(const DamageInput& in, const DamageOutputs& out) { return NoDamage(in, out); }

std::int32_t KQTIME(const DamageInput& in, const DamageOutputs& out, DirectionWorst& worst,
                    std::array<std::int32_t, 3>&) {
  worst = DirectionWorst{};
  return NoDamage(in, out);
}

std::int32_t KQTIMN(const DamageInput& in, const DamageOutputs& out, DirectionWorst& worst) {
  worst = DirectionWorst{};
  return NoDamage(in, out);
}

}  // namespace kolvanter::fatigue
