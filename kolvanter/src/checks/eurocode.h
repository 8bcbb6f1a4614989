// Internal to the checks library: the pieces of the NOR-EURO member check.
// The section leaves choose the buckling curves, classify the web and the
// flanges under the forces in use and give the design resistances; the
// formula leaves combine forces with resistances in the cross-section
// interaction, the equivalent uniform moment factor and the elastic
// critical moment of lateral-torsional buckling.
//
// Forces F are (N, Vy, Vz, Mx, My, Mz), N positive in tension, a positive
// My compressing the top flange.  Single precision with the constants as
// written.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

using EurForces = std::array<float, 6>;

// What the section leaves give of one position: the web, flange and
// section classes, the yield strength of the resistances (torsion-reduced
// for tubes and boxes), the resistance vector RESIST(1..15), the shift of
// the effective centroid under uniform compression and the web thickness.
struct EurSection {
  std::array<int, 3> iclass{3, 3, 3};
  float fyred = 0.0f;
  float tau = 0.0f;  // the torsional shear stress that reduced fyred
  std::array<float, 15> resist{};
  float eccen = 0.0f;
  float tw = 0.0f;
  float R(int k) const { return resist[static_cast<std::size_t>(k - 1)]; }
  float& R(int k) { return resist[static_cast<std::size_t>(k - 1)]; }
};

// The member's stability texts and data: CBK(3) the fabrication, CBK(14)
// the section type; RBK(2), RBK(4..7), RBK(11..13) for the resistances.
struct EurMember {
  std::string_view type, fab;
  std::span<const float> rbk;  // RBK(1..16) as rbk[k-1]
  // The setting "REF EMOD MPA" as the member's check read it once; without
  // it the leaves read the setting at every use.
  std::optional<float> refEmod{};
  float Rbk(int k) const { return rbk[static_cast<std::size_t>(k - 1)]; }
};

// True for a fabrication text that says the section is rolled.
bool EurRolled(std::string_view fab);

// The automatic buckling curves about y and z of the section at IPOS.
void EURBCV(int ipos, std::string_view type, float unitLen, std::string_view fab, float fy, float e,
            strlib::FText<2>& cy, strlib::FText<2>& cz);
// Classes and reduced yield strength of IPOS under F; ELAST 1 raises every
// class below 3 to 3.
void EURCLS(int ipos, const EurMember& m, const EurForces& f, std::string_view fab, int elast,
            EurSection& s);
// Design resistances of IPOS under F with the material factor GM and the
// yield strength S.FYRED for the classes in S.
void EURRES(int ipos, const EurMember& m, const EurForces& f, float gm, EurSection& s);
// The cross-section interaction: USEC(1..6) and its label.  May lower
// RESIST(3) for high shear.
void EURINT(std::string_view type, const EurForces& f, EurSection& s, std::array<float, 6>& usec,
            strlib::FText<8>& label);
// The equivalent uniform moment factor of the moments at the ends and the
// middle of the member.
void EURBTM(float m0, float mm, float m1, float& betam);
// C1 and the elastic critical moment of IPOS from the y moments at the
// ends and the middle.  MANUALC1 takes C1 from RBK(3).
void EURMCR(float m0, float mm, float m1, int ipos, const EurMember& m, bool manualC1, float& c1,
            float& mcr);

// The imperfection factor of a curve text (first two characters).
float EurCurveAlpha(std::string_view curve);

}  // namespace kolvanter::checks
