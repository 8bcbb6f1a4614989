// The section and material vectors of the current member per check
// position (the shared area kvmpro): property, geometry and material
// vectors of 20 values, one column per position of the member's current
// list, filled through KGTMRM before a member is checked.
#pragma once

#include <array>
#include <cstddef>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::access {

struct Kvmpro {
  std::array<float, session::kVectorLength * session::kMaxPositions> spro{};
  std::array<float, session::kVectorLength * session::kMaxPositions> sgeo{};
  std::array<float, session::kVectorLength * session::kMaxPositions> smat{};
  // Value K (1..20) of position P (1..300).
  static constexpr std::size_t At(int k, int p) {
    return static_cast<std::size_t>((p - 1) * session::kVectorLength + (k - 1));
  }
};
inline Kvmpro kvmpro;

inline void KvmproResetForTest() { kvmpro = Kvmpro{}; }

}  // namespace kolvanter::access
