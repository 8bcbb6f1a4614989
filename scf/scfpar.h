// Validity limits of the Efthymiou equations and the ring-stiffener
// correction of the parametric rules.
//
// SCFVAL clamps the joint parameters to the ranges of the Efthymiou
// equations.  When the chord is stiffened by internal rings at the brace,
// RNGPAR derives the ring parameters from the ring sections, and one of
// RNGRTY, RNGRXJ, RNGRKJ, RNGRKT (T/Y, X, K and KT joints) turns them into
// eight ratios by which the unstiffened SCFs are multiplied; RNGCOR is that
// whole correction as both rules apply it.  Single precision throughout;
// angles in radians; lengths in model units.
#pragma once

#include <array>
#include <string_view>

#include "scf/hotspot.h"

namespace scf {

// Efthymiou ranges, in this order: beta 0.2 ... 1.0 (status 1 below, 2
// above), tau 0.2 ... 1.0 (3, 4), gamma 8 ... 32 (5, 6), alpha 4 ... 40 (7,
// 8), theta 0.3491 ... 1.5708 (9, 10).  With limits off nothing happens;
// otherwise a violated parameter takes the bound and sets the status (the
// last violation counts; unchanged when none), reported at level 1 with
// trace on.  A value that is not a number is below its range.
void SCFVAL(bool limits, bool trace, float& beta, float& gamma, float& tau, float& theta,
            float& alpha, int& status);

inline constexpr int kMaxRings = 4;

// The rings at a brace.  A spacing s <= -1 spreads the rings over -s per
// cent of the brace footprint.  Flat rings have flange width and thickness 0.
struct RingSections {
  int n = 0;
  std::array<float, kMaxRings> tw{}, hw{}, tf{}, bf{};
  float s = 0;
};

// The ring parameters of RNGPAR.  beta, gamma, tau are the ring-clamped
// copies of d/D, D/(2T), t/T; lf the footprint length, spacing the
// effective ring spacing and le the effective shell width of the rings.
struct RingParams {
  float beta = 0, gamma = 0, tau = 0;
  float rtau = 0, k2 = 0, rtaum = 0, k2m = 0;
  std::array<float, kMaxRings> k1{}, imod{};
  std::array<float, 7> nre{};
  float lf = 0, spacing = 0, le = 0;
};

// geometryLimits clamps beta, tau, gamma, alpha and theta to the ring ranges
// (alpha and theta in the caller's variables); parameterLimits clamps the
// ring parameters.  More rings than four: the first four are used, with a
// note.  Returns 0, or 1 with a level-2 message and P cleared when D, d, T,
// t, the sine of theta or the web thickness of the first rings is not above
// zero, or a ring dimension is not finite: no ratio can be formed then.
int RNGPAR(bool geometryLimits, bool parameterLimits, bool trace, float D, float d, float T,
            float t, const RingSections& rings, float& alpha, float& theta, RingParams& p);

// Eight ratios in the ring order (see hotspot.h) for the ring-clamped theta
// of RNGPAR.  RNGRKJ refers to the other brace's angle theta2; RNGRKT to
// min(theta1, theta2) when useMinimum is true, else theta1.
void RNGRTY(float d, const RingSections& rings, const RingParams& p, float theta, Scf8& ratios);
void RNGRXJ(float d, const RingSections& rings, const RingParams& p, float theta, Scf8& ratios);
void RNGRKJ(float d, const RingSections& rings, const RingParams& p, float theta, float theta2,
            Scf8& ratios);
void RNGRKT(float d, const RingSections& rings, float theta1, float theta2, bool useMinimum,
            const RingParams& p, float theta, Scf8& ratios);

// The switches of the correction: the two clamping switches of RNGPAR,
// trace, and the settings "UNSTIFF SADDLE" and "SADDLE CROWN MAX" (true
// when On).
struct RingSwitches {
  bool geometryLimits = true, parameterLimits = true, trace = false;
  bool unstiffSaddle = true, saddleCrownMax = true;
};

// The brace whose SCFs are corrected (for a central KT brace, that brace)
// and the angles that the K and KT ratios refer to.
struct RingBrace {
  float D = 0, T = 0, d = 0, t = 0;
  float thetaOther = 0;          // K joint: the other brace's angle
  float theta1 = 0, theta2 = 0;  // KT joint: the angles of the reference choice
  bool useMinimum = false;
};

// Ring-stiffener correction of the unstiffened SCFs of one joint-type share
// ("YT", "X", "K", "KTK" or "KTT"): ring parameters, ratios of the joint
// type, the four saddle ratios set to 1 for a brace wider than 0.8 D when
// "UNSTIFF SADDLE" is On, each SCF multiplied by its ratio, then with
// "SADDLE CROWN MAX" On both chord axial SCFs raised to the larger of them
// and likewise both brace axial SCFs.  alpha and theta are handed to RNGPAR.
// Nothing is changed for a brace without rings, an unknown joint type or
// ring data that RNGPAR refuses.
void RNGCOR(std::string_view jointType, const RingSwitches& sw, const RingBrace& brace,
            const RingSections& rings, float& alpha, float& theta, HotSpots& scf);

// The minimum SCFs of a joint-type share: a ring-stiffened brace uses each
// given minimum but at least 1.5 for the four chord SCFs and the brace IPB
// crown, and at least 2.5 for the brace axial crown, brace axial saddle and
// brace OPB saddle.
HotSpots RNGMIN(bool ringStiffened, const HotSpots& minimum);

}  // namespace scf
