// The wind fatigue analysis as the run reaches it: one entry, called by
// the run driver KWFANA after the run's input was checked, its files
// opened and its input echoed, and after the range of wind directions of
// the run scenario was found valid.
//
// The entry binds the module's model tables to the analysis (KWBIND) and
// hands it the run's parameters and SCF assignments (KWBRUN); the analysis
// then feeds the analysis input records of every gust load case of every
// wind direction of the run, then the joint record of the run scenario,
// to its own readers, counts the connections, allocates the connection
// table, the result arrays and the applied SCF table of the run (its own:
// the module's result arrays of KWARR3 ... KWARR5 are not used by it), and
// writes the run files on the units of the run (15, 16, 27 and 37).  A run
// that reaches the damage analyses counts in NRUNS, and its applied SCFs
// are kept in the module's connection arrays of KWARR2, which outlive the
// run for the PRINT command.  It returns 0 when done, 1 when the joint
// record or the directions are refused, -1 when no joint-element
// connection lies in the analysis planes, or the non-zero status of the
// step that failed, each reported by the analysis itself.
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
