// The polygon store's entry for the primitives.  Picking and the hidden
// display are not collected by this build, so the store always answers
// "not collecting" and every primitive is drawn at once.
#include "skizra/src/skizra.h"

namespace skizra {

void SZQPOL(int /*pick*/, std::span<const float> /*x*/, std::span<const float> /*y*/,
            std::span<const float> /*z*/, int /*n*/, int /*style*/, int /*surface*/,
            std::span<const int> /*edgeColours*/, std::span<const int> /*edgeTypes*/, int& status) {
  status = 1;
}

void SZQLIN(int /*pick*/, std::span<const float, 2> /*x*/, std::span<const float, 2> /*y*/,
            std::span<const float, 2> /*z*/, int /*colour*/, int /*type*/, int& status) {
  status = 1;
}

}  // namespace skizra
