// Internal to the wind module.  The handlers of the module's input
// commands, reached through KWFCOM with the whole action text, each
// testing the text itself: "Upd" puts the values held in the module state
// into the dialog, "Acc" reads, checks and stores them.  An input error is
// reported at level 1 and clears the command's input-given flag while the
// status stays 0, so that the dialog closes; status 1 when a value-store
// call fails.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"

namespace zephran {

// Wind load type and band, profile, spectrum and coherence model
// ("Ass+Wnd+Typ", "+Prf", "+Spc", "+Coh").
void KWFAWN(std::string_view action, int& status);
// Wind parameters, coherence coefficients and the bent-can damage switch
// ("Def+Wnd+Wnp", "Def+Wnd+Coh"), with the wind directions, speeds,
// probabilities and drag factors of the same dialog.
void KWFDWP(std::string_view action, int& status);
// Vortex-shedding parameters and default member fixities ("Def+Wnd+Vtp").
void KWFDVP(std::string_view action, int& status);
// The analysis planes, three joints each ("Cre+Wnd+Pln").
void KWCPLN(std::string_view action, int& status);
// The static wind-load file: its name on opening, the loads read on accept
// ("Cre+Wnd+Loa+Opn").
void KWFCLO(std::string_view action, int& status);
// The unit NORMAL of plane IPLAN through joints J1, J2 and J3 (joint
// numbers), from J1 -> J2 and J1 -> J3; status 1 (told) when the two are
// nearly parallel or a joint is not in the model.
void PLNORN(int iplan, int j1, int j2, int j3, std::array<float, 3>& normal, int& status);
// The wind directions with the water depth, and the wind speeds, of
// KWFDWP: status as the handler returns it.
int WindDirections(bool accept);
int WindSpeeds(bool accept);
// The wind probabilities and drag correction factors of KWFDWP.
int WindProbabilities(bool accept);
int DragFactors(bool accept);
// The run scenario: directions, joints, planes and modes of the next run
// ("Ass+Wnd+Rsc"); status 1 also when the current joint selection cannot
// be opened or, for the selected-joints case, is empty.
void KWFARS(std::string_view action, int& status);
// The non-default member end fixities of the vortex-shedding analysis
// ("Ass+Wnd+Fix+Mem").
void KWFAVX(std::string_view action, int& status);
// The heading, rule and entry lines of the vortex dimension listing.
std::vector<std::string> VortexDimensionTable();
// The section dimensions of the members of a selection ("Cha+Wnd+Dim").
void KWFCHS(std::string_view action, int& status);
// The SN curve of the bent cans of the selected joints ("Ass+Wnd+SNc+Bnt").
void KWASNB(std::string_view action, int& status);
// The SN curve of the brace ends at the selected joints ("Ass+Fat+Jnt").
void KWASNC(std::string_view action, int& status);
// The curve NAME as the setting "DEFAULT WIND SN CURVE" stands for it: a
// blank name or "DEFAULT" gives the setting, "$NONE" a blank.
strlib::FText<16> SnCurveName(std::string_view name);
// True when CURVE is an SN curve of the library, else told.
bool SnCurveExists(std::string_view curve);
// The joint SCF scheme of the wind analysis and, with "Read", the SCF
// distributions of the brace ends of the joint selection in the model
// database ("Ass+Wnd+Jnt", not "Ass+Fat+Jnt").
void KWSCFA(std::string_view action, int& status);
// The module's joint SCF table: rebuilt for the braces of the current
// joint and member selections from the SCFs the fatigue SCF rules give at
// their ends, or listed ("+Jnt+SCF").
void KWSCFT(std::string_view action, int& status);
// The entries in use of the joint SCF table: those before the first joint
// number 0.
int JointScfEntries();
// The heading and entry lines of the joint SCF listing.
std::vector<std::string> JointScfTable();
// The kept state of the joint SCF and joint SN-curve dialogs back to the
// start.
void KwscfaResetForTest();
void KwasncResetForTest();
// The SCFs of the bent cans of the selected joints, per analysis plane
// ("Ass+Wnd+Bnt").
void KWSCFB(std::string_view action, int& status);
// The bent-can SN curves, bent-can SCFs and vortex dimensions deleted
// ("Del+Wnd+SNc", "+Bnt", "+Dim"); status -6 when its work tables cannot
// be had.
void KWFDVX(std::string_view action, int& status);
// The entries in use of the bent-can SN curves and of the bent-can SCFs:
// those before the first joint number 0.
int BentCanCurves();
int BentCanScfs();
// The joint numbers of the analysis planes from their internal nodes; a
// node not in the joint list keeps its joint number.
void RefreshPlaneJoints();
// The heading lines and the entry lines, one per entry and analysis plane,
// of the bent-can SCF listing of the assignment, or (FORDELETE) of the
// deletion.
std::vector<std::string> BentCanScfTable(bool forDelete);
// The PRINT command of the module's input ("Pri+Wnd+Inp"); status the
// print module's error when the print device does not exist.
void KWFPIN(std::string_view action, int& status);
// Stress print options of the run's dump ("Ass+Wnd+Str").
void KWFASP(std::string_view action, int& status);

}  // namespace zephran
