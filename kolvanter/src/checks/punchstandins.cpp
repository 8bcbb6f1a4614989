// The joint-check routines of the joint driver that are not in this
// program yet: the chord reader of a joint, the phase forces, the
// punching checks of the four codes and the punch-check and braces-used
// records.  The chord reader tells the user so and finds no chord, so the
// driver passes the joint over; the others are not reached then, and do
// nothing if they are.
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/session/kvmsg.h"

namespace kolvanter::checks {

namespace {

void StandinCJACRC(std::int32_t, std::int32_t& ch1, std::int32_t& end1, std::int32_t& ch2,
            std::int32_t& end2, float& seg1, float& segsum) {
  session::NotInThisBuild("CJACRC");
  ch1 = ch2 = -1;
  end1 = end2 = 0;
  seg1 = segsum = 0.0f;
}

void StandinJNTPHS(std::int32_t, std::int32_t, std::int32_t, std::span<const std::int32_t>, bool& first,
            std::int32_t& status) {
  session::NotInThisBuild("JNTPHS");
  first = false;
  status = -1;
}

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
  runs::punchRoutines = runs::PunchRoutines{.CJACRC = StandinCJACRC,
                                            .JNTPHS = StandinJNTPHS,
                                            .PAAWPI = PunchNotBuilt,
                                            .PAALPI = PunchNotBuilt,
                                            .PNPDPI = PunchNotBuilt,
                                            .PNSOPI = PunchNotBuilt,
                                            .PCHPUT = StandinPCHPUT,
                                            .USBPUT = StandinUSBPUT};
}

}  // namespace kolvanter::checks
