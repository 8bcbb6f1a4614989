// The wind fatigue analysis is not in this program yet: its entry tells
// the user so, counts as a refused command and fails the run, so that no
// run is reported completed without its results.
#include "wind/kwana.h"

#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/stubs/record.h"

namespace zephran {

int AnalyseWindFatigue() {
  stubs::RecordCall("AnalyseWindFatigue");
  kolvanter::session::NotInThisBuild("AnalyseWindFatigue");
  return 2;
}

}  // namespace zephran
