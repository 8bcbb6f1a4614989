// The reset of the library's state for tests: the run bodies as at start,
// the Run command's working values and every remembered field handle, with
// those of the result-row store and the Select commands the runs work on.
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/select/selcmd.h"

namespace kolvanter::runs {

void RunsResetForTest() {
  runBodies = RunBodies{RUNCCK, RUNFAT, RUNEQK, KWFRUN, RUNLCS, REDPCH};
  RunResetForTest();
  DeleteResetForTest();
  CommandResetForTest();
  rowstore::RowstoreResetForTest();
  select::SelectCommandsResetForTest();
}

}  // namespace kolvanter::runs
