// Internal to the checks library: the check routines that stand in for
// those not built yet, under the names the real ones will have.
#pragma once

#include "kolvanter/src/checks/checks.h"

namespace kolvanter::checks {

void EURCHK(MemberRunContext& c);
// The joint driver's routines not built yet into its table.
void InstallPunchRoutines();

}  // namespace kolvanter::checks
