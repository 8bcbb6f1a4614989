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

// ---- the wind fatigue run ------------------------------------------------------
// The units of the run files: the results print, the diagnostics, the
// fatigue lives and the hot-spot stress dump.
inline constexpr int kUnitWindLis = 15, kUnitWindDiag = 16, kUnitWindLives = 27, kUnitWindDump = 37;
// The wind branch of the Run command: the input checked, then the run;
// it tells its outcome by messages only.
void KWFRUN();
// Opens the run files, writes their headings and the input echo, runs the
// analysis; 0, or the status of the step that failed.
void KUKAVUL(int& status);
// The input echo of the run on unit 15, which the run has opened; it also
// gives the run's start values to the module state.
void KWFECH();
// The analysis driver: 0, 1 for a range of wind directions the wind
// directions do not hold, or the status of the analysis.
void KWFANA(int& status);
// Releases the run arrays, but for the connection arrays that the PRINT
// command lists after the run.
void KWFREE();
// Makes KWFRUN the Run command's wind fatigue run body.
void InstallWindRun();

}  // namespace zephran
