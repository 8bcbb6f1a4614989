// The per-load-case position data, standing in until the load-path
// classification per result case is part of this program: no position's
// SCFs depend on the load case, so the data the member's preparation
// derived serve every result case.
#include "kolvanter/src/fatigue/fatigue.h"

namespace kolvanter::fatigue {

std::int32_t SCFINF(std::int32_t, std::span<const std::int32_t, 2>) { return 0; }

void POSFAT(std::int32_t, std::int32_t, std::span<float>) {}

}  // namespace kolvanter::fatigue
