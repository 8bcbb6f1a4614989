// The limits of material and section data that a structure can have, one
// rule for the commands that enter them, the transfer that reads them from
// a results file and the runs that check members with them.
//
// Material vector (MAT.PRO, entries 1 to 7): Young's modulus, Poisson's
// ratio, density, specific damping, thermal expansion, yield strength,
// tensile strength (0: not given).  Section geometry (SEC.GEO) in the
// positions of its type: "GPIPE" inner diameter, diameter, wall thickness;
// the I, channel, angle and ring types height, web thickness, then widths
// and flange thicknesses; "GBOX" height, web thickness, bottom and top
// flange thickness, width; "GBARM" height, top and bottom width.  A general
// section ("GBEAMG") is judged by its properties (SEC.PRO: area 2, torsion
// constant 3, second moments 4 and 5, moduli 7 to 9, shear areas 10, 11).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kolvanter::access {

// A value that no structure can have: the field as the user knows it, the
// value, and what the value must be.
struct PropertyFault {
  std::string_view field;
  float value = 0.0f;
  std::string_view rule;
};

// The first fault of the material vector PRO (entries 1 to 7; fewer
// entries are judged as far as they go); none when it is sound.
std::optional<PropertyFault> MaterialFault(std::span<const float> pro);
// The first fault of the geometry GEO of a section of type TYPE; none when
// it is sound or TYPE has no geometry.
std::optional<PropertyFault> SectionFault(std::string_view type, std::span<const float> geo);
// The first fault of the properties PRO of a general section.
std::optional<PropertyFault> SectionPropertyFault(std::span<const float> pro);
// The fault as a message text: "yield strength -3.550E+08 must be greater
// than 0".
std::string FaultText(const PropertyFault& f);

}  // namespace kolvanter::access
