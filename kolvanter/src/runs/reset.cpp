// The reset of the library's state for tests: the run bodies as at start,
// the Run command's working values and every remembered field handle.
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"

namespace kolvanter::runs {

void RunsResetForTest() {
  runBodies = RunBodies{RUNCCK, RUNFAT, RUNEQK, KWFRUN, RUNLCS, REDPCH};
  CtbResetForTest();
  RunResetForTest();
  ChkResetForTest();
  DeleteResetForTest();
  CommandResetForTest();
  ObjectSelectionResetForTest();
  CaseSelectionResetForTest();
  LoadCombinationResetForTest();
  MemrunResetForTest();
}

}  // namespace kolvanter::runs
