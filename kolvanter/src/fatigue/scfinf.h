// Internal to the fatigue library.  Influence-function SCFs of the brace
// at hand in a multi-brace joint under the EFTHYMIOU rule: its own
// single-brace SCFs plus, for every other brace of the joint, an influence
// row times that brace's force over the brace's own, with the forces of
// the current load step from kvjbal (in the order of the brace list).
//
// Results and rows are in the equation order: chord axial saddle, chord
// axial crown, brace axial saddle, brace axial crown, chord IPB crown,
// chord OPB saddle, brace IPB crown, brace OPB saddle.  An entry routine
// returns 0, or 1 when it refuses the joint (more than 3 braces on the
// opposite side, more than 15 out of the plane or more than 2 on the same
// side; reported at level 2): the rule then uses the equation groups.
#pragma once

#include <array>
#include <cstdint>

#include "kolvanter/src/fatigue/scfrules.h"

namespace kolvanter::fatigue {

using EqSlots = std::array<float, 8>;

// The inputs every entry routine takes: the short-chord switch, the
// chord-end fixity, whether braces out of the plane count, the largest
// beta on the opposite side, and gamma, tau, beta, theta of the brace at
// hand (for a central KT brace: of outer brace A), D and alpha.
struct InfluenceJoint {
  bool shortChord = true;
  float c = 1.0f;
  bool outOfPlane = false;
  float betaOpp = 0.0f, gamma = 0.0f, tau = 0.0f, beta = 0.0f, theta = 0.0f, D = 0.0f, alpha = 0.0f;
};

// The other braces of a K or KT joint.
struct InfluencePartners {
  float tauB = 0.0f, betaB = 0.0f, thetaB = 0.0f;
  float tauC = 0.0f, betaC = 0.0f, thetaC = 0.0f;
  float cov = 0.0f, factor = 1.0f;
  int option = 0, overlapClass = 0;
  float gAB = 0.0f, gBC = 0.0f;  // gaps (lengths); gAB the K joint's gap
};

[[nodiscard]] int SCIFTY(const JointBraces& braces, const InfluenceJoint& j, EqSlots& scf);
[[nodiscard]] int SCIFXJ(const JointBraces& braces, const InfluenceJoint& j, EqSlots& scf);
[[nodiscard]] int SCIFKJ(const JointBraces& braces, const InfluenceJoint& j, const InfluencePartners& k,
                         EqSlots& scf);
// CENTRAL: the brace at hand is the central brace B of the KT joint.
[[nodiscard]] int SCIFKT(const JointBraces& braces, bool central, const InfluenceJoint& j,
                         const InfluencePartners& k, EqSlots& scf);

// The gap parameter's limits, with LIMITS only: below -0.6 beta / sin
// theta status 11, above 1.0 status 12, ZETA reset to the limit (reported
// with TRACE on).  STATUS is left alone otherwise.
void SCFZLM(bool limits, bool trace, float beta, float theta, float& zeta, std::int32_t& status);

}  // namespace kolvanter::fatigue
