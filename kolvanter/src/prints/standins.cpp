// The prints and print steps that are not in this program yet.  Each tells
// the user so and counts as a refused command; a report answers "not done"
// and a step fails, so that no caller takes the print for made.
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/session/kvmsg.h"

namespace kolvanter::prints {

namespace {

using session::NotInThisBuild;

void Report(std::string_view routine, int& istat) {
  NotInThisBuild(routine);
  istat = 1;
}

void Step(std::string_view routine, std::int32_t& status) {
  NotInThisBuild(routine);
  status = -1;
}

}  // namespace

void PRTLCS(std::string_view, int& istat) { Report("PRTLCS", istat); }
void PRTCAB(int& istat) { Report("PRTCAB", istat); }
void MTMTAB(std::int32_t& status) { Step("MTMTAB", status); }
void MTMPRT(std::int32_t& status) { Step("MTMPRT", status); }
void MTJTAB(std::int32_t& status) { Step("MTJTAB", status); }
void MTJPRT(std::int32_t& status) { Step("MTJPRT", status); }
void PRIHSC(int, std::int32_t, std::int32_t, std::int32_t& status) { Step("PRIHSC", status); }
void PRISTB(int, std::int32_t, std::int32_t, std::int32_t& status) { Step("PRISTB", status); }

}  // namespace kolvanter::prints
