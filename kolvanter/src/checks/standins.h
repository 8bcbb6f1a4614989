// Internal to the checks library: the check routines that stand in for
// those not built yet, under the names the real ones will have.
#pragma once

#include "kolvanter/src/checks/checks.h"

namespace kolvanter::checks {

void NSOKPI(MemberRunContext& c);
void CNSOPI(MemberRunContext& c, const ConeJunction& junction);

}  // namespace kolvanter::checks
