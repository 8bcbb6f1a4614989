// Internal to the checks library: the NORSOK N-004 rules that the member
// and the cone check share: local buckling, bending strength of a tube,
// the hoop buckling coefficient and strength, and the moment reduction
// factor.  Single precision with the constants as written.
#pragma once

#include <array>
#include <string_view>

namespace kolvanter::checks {

// The local buckling strength f_cl from f_y and the elastic f_cle.
float NorsokLocalBuckling(float fy, float fcle);
// The bending strength f_m of a tube D, T of elastic modulus W.
float NorsokBending(float d, float t, float w, float fy, float e);
// The hoop buckling coefficient C_h of a tube D, T with rings L apart.
float NorsokHoopCoefficient(float l, float d, float t);
// The hoop buckling strength f_h from the elastic f_he.
float NorsokHoopStrength(float fhe, float fy);
// The moment reduction factor of the kind KIND ("NORSOK-A", "-B", "-C",
// "-B-C", any other 1.0) from the moments M at the member's start, middle
// and end, the axial force NSD and the Euler force NE.
void NSOCMF(std::string_view kind, const std::array<float, 3>& m, float nsd, float ne, float& cm);

}  // namespace kolvanter::checks
