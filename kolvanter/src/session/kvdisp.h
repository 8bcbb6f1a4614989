// The model extents and the selection-display switches (the shared area
// kvdisp).  The extents are those of the joints of the current directory,
// computed at session start and after a transfer; the switches belong to the
// display command.  Logicals are integers, true -1 and false 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace kolvanter::session {

struct Kvdisp {
  std::int32_t idsmod = 0;
  std::int32_t idopt = 0;
  std::int32_t ldskip = 0;
  std::int32_t ldsest = 0;
  std::int32_t ldsbeg = 0;
  std::int32_t ldsopn = 0;
  std::array<std::int32_t, 3> idpra{};
  std::array<std::int32_t, 3> idprb{};
  std::array<std::int32_t, 3> idcnt{};
  float xlo = 0.0f, xhi = 0.0f, ylo = 0.0f, yhi = 0.0f, zlo = 0.0f, zhi = 0.0f;
  std::int32_t idopt2 = 0;

  // Extents that no joint has widened yet, and the widening by one joint.
  void ClearExtents() {
    xlo = ylo = zlo = 1.0e10f;
    xhi = yhi = zhi = -1.0e10f;
  }
  void TakeJoint(const std::array<float, 3>& p) {
    xlo = std::min(xlo, p[0]);
    xhi = std::max(xhi, p[0]);
    ylo = std::min(ylo, p[1]);
    yhi = std::max(yhi, p[1]);
    zlo = std::min(zlo, p[2]);
    zhi = std::max(zhi, p[2]);
  }
};
inline Kvdisp kvdisp;

void KvdispResetForTest();

}  // namespace kolvanter::session
