// The joint-check routines of the joint driver that are not in this
// program yet: the punching checks of the four codes and the punch-check
// and braces-used records.  They do nothing beyond telling the user so.
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/session/kvmsg.h"

namespace kolvanter::checks {

namespace {

void PunchNotBuilt(runs::PunchCall& c) {
  session::NotInThisBuild("punching check");
  c.nres = 0;
  c.uf = 0.0f;
}

void StandinPCHPUT(const runs::PunchRecord&, std::int32_t& rec) { rec = -1; }

void StandinUSBPUT(std::string_view, std::string_view, std::string_view, std::string_view, float,
            std::int32_t, float&) {}

}  // namespace

void InstallPunchRoutines() {
  runs::punchRoutines = runs::PunchRoutines{.CJACRC = CJACRC,
                                            .JNTPHS = JNTPHS,
                                            .PAAWPI = PunchNotBuilt,
                                            .PAALPI = PunchNotBuilt,
                                            .PNPDPI = PunchNotBuilt,
                                            .PNSOPI = PunchNotBuilt,
                                            .PCHPUT = StandinPCHPUT,
                                            .USBPUT = StandinUSBPUT};
}

}  // namespace kolvanter::checks
