// The working-stress (API-AISC-WSD) stability check of I/H sections: the
// interaction of axial compression with bending about both axes at the
// outer fibres of the four flange tips, with the column allowable, the
// moment reduction factors and the amplification by the Euler stresses.
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/iframe.h"

namespace kolvanter::checks {

void SAAWIH(MemberRunContext& c) { IStabilityCheck(c, kIhFlanges); }

}  // namespace kolvanter::checks
