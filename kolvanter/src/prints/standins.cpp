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

}  // namespace

void PRIJPD(int& istat) { Report("PRIJPD", istat); }
void PRIJP2(int& istat) { Report("PRIJP2", istat); }
void PRIJSC(int& istat) { Report("PRIJSC", istat); }

}  // namespace kolvanter::prints
