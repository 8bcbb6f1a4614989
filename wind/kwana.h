// The wind fatigue analysis as the run reaches it: one entry, called by
// the run driver KWFANA after the run's input was checked, its files
// opened and its input echoed, and after the range of wind directions of
// the run scenario was found valid.
//
// The analysis takes its input from the module state (wind/kwcomn.h): it
// feeds the analysis input records of every static load case of every
// wind direction of the run, then the joint record of the run scenario,
// to its own readers; allocates the run arrays (KWARR2 ... KWARR5), which
// KWFANA releases afterwards (KWFREE); counts in NRUNS each run that
// reaches the damage analyses; and writes the run files on the units of
// the run (15, 16, 27 and 37).  It returns 0 when done, -1 when no
// joint-element connection lies in the analysis planes, or the non-zero
// status of the step that failed, each reported by the analysis itself.
#pragma once

namespace zephran {

// The analysis of one wind fatigue run.
int AnalyseWindFatigue();

// The analysis the run calls: AnalyseWindFatigue, unless the program or a
// test installs another.
struct WindAnalysis {
  int (*analyse)() = AnalyseWindFatigue;
};
inline WindAnalysis windAnalysis;

}  // namespace zephran
