// The eight hot-spot SCFs of a brace end, by name.
//
// Several orders of the same eight values are in use: the result order of
// the parametric rules (chord axial crown, chord axial saddle, chord IPB
// crown, chord OPB saddle, brace axial crown, brace axial saddle, brace IPB
// crown, brace OPB saddle; also the minimum SCFs), and the order of the ring
// stiffener ratios (brace axial saddle, brace axial crown, brace IPB crown,
// brace OPB saddle, chord axial saddle, chord axial crown, chord IPB crown,
// chord OPB saddle), the order of the influence-function equations (chord
// axial saddle, chord axial crown, brace axial saddle, brace axial crown,
// chord IPB crown, chord OPB saddle, brace IPB crown, brace OPB saddle) and
// the order of the SCF library's K and KT results (chord axial saddle,
// chord axial crown, brace axial saddle, brace axial crown, chord IPB
// crown, brace IPB crown, chord OPB saddle, brace OPB saddle).  Values
// cross between them only through the conversions below.
#pragma once

#include <array>

namespace scf {

struct HotSpots {
  float chAxCr = 0, chAxSa = 0, chIpbCr = 0, chOpbSa = 0;
  float brAxCr = 0, brAxSa = 0, brIpbCr = 0, brOpbSa = 0;
};

using Scf8 = std::array<float, 8>;

inline HotSpots FromResultOrder(const Scf8& v) {
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}
inline Scf8 ToResultOrder(const HotSpots& h) {
  return {h.chAxCr, h.chAxSa, h.chIpbCr, h.chOpbSa, h.brAxCr, h.brAxSa, h.brIpbCr, h.brOpbSa};
}
inline HotSpots FromRingOrder(const Scf8& v) {
  HotSpots h;
  h.brAxSa = v[0];
  h.brAxCr = v[1];
  h.brIpbCr = v[2];
  h.brOpbSa = v[3];
  h.chAxSa = v[4];
  h.chAxCr = v[5];
  h.chIpbCr = v[6];
  h.chOpbSa = v[7];
  return h;
}
inline Scf8 ToRingOrder(const HotSpots& h) {
  return {h.brAxSa, h.brAxCr, h.brIpbCr, h.brOpbSa, h.chAxSa, h.chAxCr, h.chIpbCr, h.chOpbSa};
}

inline HotSpots FromEquationOrder(const Scf8& v) {
  HotSpots h;
  h.chAxSa = v[0];
  h.chAxCr = v[1];
  h.brAxSa = v[2];
  h.brAxCr = v[3];
  h.chIpbCr = v[4];
  h.chOpbSa = v[5];
  h.brIpbCr = v[6];
  h.brOpbSa = v[7];
  return h;
}
inline HotSpots FromLibraryOrder(const Scf8& v) {
  HotSpots h;
  h.chAxSa = v[0];
  h.chAxCr = v[1];
  h.brAxSa = v[2];
  h.brAxCr = v[3];
  h.chIpbCr = v[4];
  h.brIpbCr = v[5];
  h.chOpbSa = v[6];
  h.brOpbSa = v[7];
  return h;
}

}  // namespace scf
