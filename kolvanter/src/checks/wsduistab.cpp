// The working-stress (API-AISC-WSD) stability check of unsymmetric I
// sections: the I/H stability interaction at the four flange tips, with
// the flange outstands in place of the half widths.
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/iframe.h"

namespace kolvanter::checks {

void SAAWUI(MemberRunContext& c) { IStabilityCheck(c, kUiFlanges); }

}  // namespace kolvanter::checks
