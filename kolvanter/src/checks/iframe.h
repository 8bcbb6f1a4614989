// Internal to the checks library: the working-stress (API-AISC-WSD) yield
// and stability checks of I sections, written once for the I/H section
// and the unsymmetric I section.  What the two sections do differently
// comes with the section's flange data (IFlanges): where each flange's
// width, +y outstand and thickness stand in the section geometry, the
// stress points of the flange passes, whether the shear usage takes the
// torsion, and the few rules in which the two checks part at a tie.
//
// The working state of a call (the current flange b, t, b/2t and Af, the
// compression-flange area Afc and the other flange's area Afo) carries
// over from stress point to stress point and, for Afc and Afo, from phase
// to phase and position to position; the flange class starts "COMPACT" at
// every phase's flange pass.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/src/checks/checks.h"

namespace kolvanter::checks {

// A stress point of a flange pass: its name, whether it lies on the top
// flange and at the +y tip (the points at the web count as +y).
struct IPoint {
  std::string_view name;
  bool top = false, plus = false;
};

// The SGEO fields of one flange: width, +y outstand from the web (0: the
// flange is centred, each outstand half the width) and thickness.
struct IFlangeFields {
  int width = 0, plus = 0, thickness = 0;
};

// The rules in which the checks of the two sections part.
struct IRules {
  bool zeroByTension = false;     // a zero SigBYX under "FAIL" is the tension side (0.6 Fy)
  bool f3WhenSymmetric = false;   // the F3 term of a symmetric section also when Afc < Afo
  bool pointKeepsFlange = false;  // a point's outstand and flange stay the current flange data
};

// What one kind of I section brings to its checks.
struct IFlanges {
  IFlangeFields top, bottom;
  std::span<const IPoint> yieldPoints, stabilityPoints;
  bool shearWithTorsion = false;  // the shear usage adds TauXZ and the torsion to the first shear
  IRules yield, stability;
};

// The flange data of the I/H section ("GIORHR") and of the unsymmetric I
// section ("GUSYI").
extern const IFlanges kIhFlanges;
extern const IFlanges kUiFlanges;

// The yield check (12 slots) and the stability check (20 slots) of the
// member the driver has loaded, for the section kind K.
void IYieldCheck(MemberRunContext& c, const IFlanges& k);
void IStabilityCheck(MemberRunContext& c, const IFlanges& k);

}  // namespace kolvanter::checks
