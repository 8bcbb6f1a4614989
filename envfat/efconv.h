// The abscissa of a wave spectrum shown as angular frequency, period or
// wave length, and the wave number of the linear dispersion relation that
// the wave length needs.
#pragma once

#include <cstdint>
#include <span>

#include "numlib/numconst.h"

namespace sealb {

// Abscissa codes: 1 angular frequency, 2 period, 3 wave length.
// Converts the first N abscissae X (angular frequencies) by CODE in place
// for codes 2 and 3, at water depth H (0 or less: deep water), and
// reverses X and Y so that the converted abscissae ascend again.  Points
// at an angular frequency that is not positive have no period or wave
// length: they are left out, and N becomes the number kept.
void EFCAXS(std::int32_t code, float h, std::int32_t& n, std::span<float> x, std::span<float> y);
// OMEGA converted by CODE at water depth H; any other code returns OMEGA.
// The gravity is the setting "GRAVITY" read at the first conversion.
float EFCONV(std::int32_t code, float omega, float h);
// Wave number K of angular frequency OMEGA at depth H under gravity G by
// Newton's method to the relative TOLERANCE (at least 1.0E-5); ITERATIONS
// the steps made: 0 in deep water (K = OMEGA**2/G), 1000 when there is no
// solution (OMEGA 0 or G not positive; K 0).
void EFWNUM(float omega, float& k, float g, float h, float tolerance, std::int32_t& iterations);

// The conversion's gravity, kept for the session after the first read.
struct EfConvArea {
  bool ready = false;
  float g = 0.0f, twoPi = 2.0f * numlb::kPiSingle;
};
inline EfConvArea efconv;

// Back to the state at program start (tests).
void EfConvResetForTest();

}  // namespace sealb
