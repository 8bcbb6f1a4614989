// Internal to the checks library: the check routines that stand in for
// those not built yet, under the names the real ones will have.
#pragma once

#include "kolvanter/src/checks/checks.h"

namespace kolvanter::checks {

void SAAWBX(MemberRunContext& c);
void YNPDPI(MemberRunContext& c);
void YNPDGE(MemberRunContext& c);
void SNPDPI(MemberRunContext& c);
void SNPDGE(MemberRunContext& c);
void NSOKPI(MemberRunContext& c);
void EURCHK(MemberRunContext& c);

}  // namespace kolvanter::checks
