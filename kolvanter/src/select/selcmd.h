// The Select commands that choose what a run works on: superelement, load
// set, members, joints, load cases, mode shapes, load combinations with
// their conditions, code of practice and check types.
//
// Texts are fixed-length and blank-padded; logicals are integers, true -1
// and false 0.  Callbacks return 0 done or 1 not done (the dialog stays).
#pragma once

#include <string_view>

namespace kolvanter::select {

// The Select menu's Superelement ("Sel+Sup+Acc") and Load Set
// ("Sel+Lst+Acc") dialogs.
void KCSELS(std::string_view action, int& status);
void KCSELR(std::string_view action, int& status);
// The member and joint selections: "+Fil" fills the list of set names,
// "+Nam" and "+Upd" prepare the Set Selection and selection dialogs, "+Acc"
// applies the operation of the text ("+Sel+Acc" with the dialog's own
// operation, "+Include+Acc", "+Exclude+Acc", "+Only+Acc").
void KCSELM(std::string_view action, int& status);
void KCSELJ(std::string_view action, int& status);
// The load-case and mode-shape selections of the current load set
// ("+Upd", "+Acc" as for the member selection).
void KCSELL(std::string_view action, int& status);
void KCSMOD(std::string_view action, int& status);
// The Create Load Combination dialog ("Cre+LCo+Upd", "Cre+LCo+Nam+Acc",
// "Cre+LCo+Acc") and the Assign Load Case dialogs ("Ass+Lcs+Upd",
// "Ass+Lcs+Acc", "Ass+Lcs+Pro+Upd", "Ass+Lcs+Pro+Acc").
void KCLCOM(std::string_view action, int& status);
void KCALCS(std::string_view action, int& status);
// The Select menu's Code of Practice, Fatigue Check Type and Earthquake
// Check Type buttons ("Sel+Cod+...+Acc", "Sel+Fat+...+Acc",
// "Sel+Equ+<method>+<result type>+Acc").
void KCSCOD(std::string_view action, int& status);
void KCSFAT(std::string_view action, int& status);
void KCSEQU(std::string_view action, int& status);

// The selection commands' working values and remembered field handles
// back to their start (tests).
void SelectCommandsResetForTest();

}  // namespace kolvanter::select
