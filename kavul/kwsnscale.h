// Internal to the analysis.  The one rule by which both damage paths of the
// wind analysis shift an SN curve read from the model database to the
// member in hand.
#pragma once

#include <span>
#include <string_view>

namespace kavul {

// Shifts the SN-curve parameters PAR (slots 1 ... 10 at PAR[0] ... PAR[9]:
// m1, S1, log10 N at S1, log10 a1, m2, S2, log10 N at S2, log10 a2, m3,
// log10 a3; stresses in N/m^2) to the member's Young's modulus E and to the
// model's length unit UNITF (metres per model unit).
//
// The ratio r = E / 2.1e11; a curve whose TYPE text does not begin
// "LIBRARY" (a user curve, given in model units) is further divided by
// UNITF^2 (a non-positive UNITF counts as 1).  When r > 0, S1 and S2 are
// multiplied by r, log10 a1 becomes m1 log10 S1 + log10 N at S1 and, when
// the curve has a second segment (m2 > 0, S1 > 0), log10 a2 becomes
// log10 a1 + (m2 - m1) log10 S1, so that the segments still meet at S1.
// Slot 10 is left as read (the intercepts too when S1 is not positive).
// Returns r.
float ScaleSnCurve(std::string_view type, float e, float unitf, std::span<float, 10> par);

}  // namespace kavul
