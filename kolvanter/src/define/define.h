// The Define commands.  They check nothing themselves: they leave the
// parameters of the checks, the fatigue runs, the prints and the display in
// the settings store (and so in the model database, from session to
// session), and a few in the shared areas of the running program (the dump
// switches of kvunit, the time-history window of kvfati, the redesign list
// of kvmred).  Each dialog is filled from them before it is shown ("Upd")
// and written back when it is accepted ("Acc").
//
// Conventions of every dialog:
// - An option menu is kept as a small integer code, each menu with its own
//   table; a code outside the table shows the table's "else" alternative,
//   and an alternative matching no row stores the "else" code.
// - A toggle is kept as the integer 1 (on) or 0 (off).
// - Angles are shown in degrees and kept in radians, converted with the
//   single-precision pi; "JOINT REAC PHASE" is kept in degrees.
// - A field that holds no value leaves its setting or switch as it was.
// - The status returned is that of the last value-store call of the
//   branch, unless the branch refuses the entry (1, after a message); a
//   value-store error ends the branch at once with its negative status.
#pragma once

#include <string_view>

namespace kolvanter::define {

// The Define menu: every dialog of it but the hydrostatic data and the
// fatigue dump ("Def+<dialog>+Upd", "Def+<dialog>+Acc", "TimRng+Fil" and
// the texts that begin with "Def+FET" or "Def+THD").
void KCSDEF(std::string_view action, int& status);
// The hydrostatic data ("Def+Hyd+Upd", "Def+Hyd+Acc").
void KCDHYD(std::string_view action, int& status);
// The fatigue dump switches ("Def+Dmp+Upd", "Def+Dmp+Acc").
void KCDUMP(std::string_view action, int& status);

// The phase-angle count that the Constants dialog remembers between its
// fill and its accept, back to 0 (tests).
void DefineResetForTest();

}  // namespace kolvanter::define
