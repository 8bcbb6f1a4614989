// The wind fatigue analysis as the run reaches it.  The module's model
// tables are bound to the analysis as views (KWBIND), the run's parameters
// and SCF assignments are handed over once, and the analysis library does
// the run: it owns the connection table, the result arrays and the applied
// SCF table of the run.  What outlives the run in the module is taken back
// afterwards: the number of runs that reached the damage analyses and the
// SCFs applied, which the PRINT command lists.
#include "zephran/kwana.h"

#include <algorithm>

#include "zephran/kwcomn.h"
#include "zephran/kwstand.h"
#include "kavul/kavul.h"

namespace zephran {

namespace {

// The applied SCF table of the run into the module's connection arrays
// (iacbrj, racscf, cacjty, cacsct, cacsnc), allocated for the run's NCON
// connections by KWARR2; 0, or KWARR2's status after its report.
int KeepAppliedScfs(int ncon) {
  WindState& w = windState;
  const int status = KWARR2(ncon);
  if (status != 0) return status;
  const std::vector<kavul::AppliedScf> rows = kavul::AppliedScfTable();
  const int n = std::min(static_cast<int>(rows.size()), ncon);
  for (int r = 1; r <= n; ++r) {
    const kavul::AppliedScf& a = rows[static_cast<std::size_t>(r - 1)];
    w.iacbrj(1, r) = a.joint;
    w.iacbrj(2, r) = a.brace;
    w.iacbrj(3, r) = a.plane;
    for (int k = 1; k <= 8; ++k) w.racscf(k, r) = a.scf[static_cast<std::size_t>(k)];
    w.cacjty(r) = a.jtype;
    w.cacsct(r) = a.rule;
    w.cacsnc(r) = a.sncurve;
  }
  return 0;
}

}  // namespace

int AnalyseWindFatigue() {
  WindState& w = windState;
  KWBIND();
  KWBRUN();
  w.NMODA1 = w.NMODA + 1;
  kavul::KavulState& k = kavul::kavulState;
  const int passes = k.NANPAS;
  const int status = kavul::AnalyseWindFatigue();
  w.NDMPLN = kavul::DumpLineCount();
  if (k.NANPAS == passes) return status;
  w.NRUNS += k.NANPAS - passes;
  const int kept = KeepAppliedScfs(k.NCON);
  return status != 0 ? status : kept;
}

}  // namespace zephran
