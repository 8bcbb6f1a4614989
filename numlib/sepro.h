// SEPRO: properties of parametric beam cross-sections.
//
// One routine per section kind.  GEOM holds the section's dimensions in the
// order of its section record; PROP receives the 16 single-precision
// values of the section property record:
//    1 AREA    2 IX      3 IY      4 IZ      5 IYZ     6 WXMIN   7 WYMIN
//    8 WZMIN   9 SHARY  10 SHARZ  11 SHCENY 12 SHCENZ 13 SY     14 SZ
//   15 centroid along Y from the section's Y reference edge
//   16 centroid along Z from the bottom of the section
// (SPPIPE leaves 15 and 16 as they are).  Pure single-precision arithmetic:
// no argument is checked, nothing is kept, nothing is printed; the results
// are in the units of the dimensions.
//
// Inputs (GEOM):
//   SPBOX   HZ TY TB TT BY SFY SFZ
//   SPCHAN  HZ TY BY TZ SFY SFZ (void) K
//   SPIORH  HZ TY BT TT BB TB SFY SFZ
//   SPLSEC  HZ TY BY TZ SFY SFZ K R          (R = 0 for a plain angle)
//   SPPIPE  DI DY T SFY SFZ                  (DI is not used)
//   SPUSYI  HZ TY BT B1 TT BB B2 TB SFY SFZ
//   SPBARM  HZ Bb Bt SFY SFZ                 (bottom width before top width)
// K below 0.5 and from 0.5 up give the two mirror orientations.
#pragma once

#include <span>

namespace sepro {

void SPBOX(std::span<const float> geom, std::span<float> prop);
void SPCHAN(std::span<const float> geom, std::span<float> prop);
void SPIORH(std::span<const float> geom, std::span<float> prop);
void SPLSEC(std::span<const float> geom, std::span<float> prop);
void SPPIPE(std::span<const float> geom, std::span<float> prop);
void SPUSYI(std::span<const float> geom, std::span<float> prop);
void SPBARM(std::span<const float> geom, std::span<float> prop);

// Version routine (registered as VERSION_21).
void VERSION_21(std::span<char> name, std::span<char> descr, std::span<char> version,
                std::span<char> note1, std::span<char> note2, std::span<char> date);

}  // namespace sepro
