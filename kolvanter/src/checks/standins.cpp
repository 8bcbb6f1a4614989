// The check routines of the member driver's dispatch table that are not in
// this program yet.  Each tells the user so once for the member, counts as
// a refused command and leaves no row: the driver goes on with the next
// member.
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/standins.h"
#include "kolvanter/src/session/kvmsg.h"

namespace kolvanter::checks {

namespace {

void NotInThisBuild(std::string_view routine, MemberRunContext& c) {
  session::NotInThisBuild(routine);
  c.status = -1;
}

}  // namespace

void EURCHK(MemberRunContext& c) { NotInThisBuild("EURCHK", c); }

}  // namespace kolvanter::checks
