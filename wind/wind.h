// ZEPHRAN, the wind-induced fatigue module: its version routine, its command
// callback and its list callback, registered by name by the program, and
// the list fillers of the two value lists of its dialogs.
//
// KWFCOM is the spine of the module.  Its first call in a program run, of
// whatever action, installs the module's defaults and settings, reads the
// model from the current results interface file (KWRSIZ, KWARR1, KWRRES,
// KWPSNJ: the chain stops at the first step that fails) and sets the
// user-interface application flags "ReadQinFile" / "ReadFemFile" by the
// source of the static wind loads.  Every later call first rebuilds the
// joint and member arrays from the model database (KWJTUP).  Then a text
// holding "+Fil" fills a list (KWCLST), and the first seven characters of
// the action pick the command's handler.
#pragma once

#include <span>
#include <string_view>

namespace zephran {

void VERSION_22(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);
// Status 0 done, 1 not done (the dialog stays), as the handler reached sets it.
void KWFCOM(std::string_view action, int& status);
// The lists "WaterDepth+Fil" and "WindDirection+Fil"; status 1 when the
// value store refused the list.
void KWCLST(std::string_view action, int& status);
// The wind directions (degrees) and the water depths found on the results
// interface file; COUNT their number, STATUS 0.
void KWLDIR(int dummy, int& count, std::span<float> values, int& status);
void KWLDEP(int dummy, int& count, std::span<float> values, int& status);

}  // namespace zephran
