// Internal to the wind module.  The binding of the module's state to the
// analysis, and the model-input routines that the analysis library does
// the work of.
#pragma once

#include <string_view>

namespace zephran {

// The model tables, wind data, run scenario and planes of the module bound
// to the analysis (kavul::kavulState): views of the module's arrays and
// copies of its counts and parameters.  Called before every call into the
// analysis; the run driver calls it before AnalyseWindFatigue.
void KWBIND();
// The run's wind-field parameters and SCF input handed to the analysis:
// the run calls it once, after KWBIND.
void KWBRUN();
// The local axes of the members of the current selection, set up after the
// geometry.
void KWMLOC(int& status);
// The element end forces of result case ICASE (type ITYPE) of file IFILE.
void KWRFRC(int ifile, int icase, int iref2, int iref3, int itype, int& status);
// The static wind loads of the load file PREFIX + NAME + ".FEM" (file
// index IFILE), with the counts of the load components handed back to the
// module.
void KWLFEM(int ifile, std::string_view prefix, std::string_view name, int unused, int& status);

}  // namespace zephran
