// The dialogs of the window front end: a DialogBox of the menu tree as a
// window of its fields, and the start-up dialog as a modal one.
//
// A dialog window is made on first opening and kept; closing hides it.  Its
// controls are children of the dialog window, placed in character units
// (x = round(column x character width), y = round(row x row height), at
// least 1) and shown or hidden by the dialog's update, after which the
// dialog is sized to the controls shown.  What the user sets in a control
// reaches its item (the read walk) before every completion; after a
// completion the items' values are written back into the controls.  A
// completion in the window is the same completion as line mode's: the
// callbacks with their action texts, and a dialog that ends a command is
// journalled as the line-mode command that does the same.
//
// Built here: Label, InputField, TextEdit, ToggleButton, RadioBox with its
// RadioButtons, OptionMenu with its OptionButtons, PushButton (text or
// bitmaps), FinalButtons, ListBox and MListBox (with the mask field of a
// list with Filter), PFListBox, Matrix, Selection, and AttDialogBox shown
// inside its dialog's window.  Items of the other types have no control in
// a dialog window and are passed over.
//
// Lists, prompt-field lists and matrices show the values, rows and
// selections that line mode keeps for them; the window's controls change
// those and are written afresh, so that line-mode input and the window
// work on the same data and a window-completed dialog is journalled as the
// line-mode input of the same values.
//
// Control events reach handlers through one registry of {dialog window,
// item, event code}; registering a triple again replaces its handler.
#pragma once

#include <string>
#include <vector>

#include "lorvix/win/frontend.h"

namespace lorvix {

enum EventCode : int {
  kEvClick = 1, kEvDoubleClick = 2, kEvHelpKey = 3, kEvReturn = 4, kEvTextChanged = 5,
  kEvSelChanged = 6, kEvFocusGained = 7, kEvFocusLost = 8, kEvDraw = 9
};
using EventHandler = void (*)(MenuItem* item);

// The window classes of the two dialog templates.
inline constexpr const char* kDialogClass = "LXDIALOG";
inline constexpr const char* kStartupClass = "LXSTARTUP";

// A handler of null removes the entry.
void LxEventRegister(MenuItem* dialogItem, MenuItem* item, int code, EventHandler handler);
// 1 when a handler ran and left the consumed mark set.
int LxEventDispatch(win::Handle w, unsigned msg, long wparam, long lparam);
// Keys (VK_F1, VK_RETURN) that the item's control hands to its dialog.
void LxKeySubclass(MenuItem* item, const std::vector<long>& keys);

void LxDialogOpen(MenuItem* dialog);
// Closes the dialog, or with an item inside an attached dialog that
// attached dialog (and those around it up to the dialog).
void LxDialogClose(MenuItem* item);
// Shows an AttDialogBox inside its dialog's window, the controls before it
// disabled until it closes.
void LxAttDialogOpen(MenuItem* att);
void LxDialogUpdate(MenuItem* dialog);
void LxDialogFit(MenuItem* dialog);
// The controls' values into the items; false when a field holds a value
// that is not valid (reported when `report` is set).
bool LxDialogRead(MenuItem* dialog, bool report);
void LxDialogWrite(MenuItem* dialog);
void LxControlShow(win::Handle w, bool enabled);
void LxControlHide(win::Handle w);
void LxExtentsReset();
// A rectangle moved onto the desktop; its top-left corner stays on the
// desktop when it is larger.
win::Rect LxRectFitDesktop(win::Rect r);

void LxPushActivate(MenuItem* item);
// Presses the default push button of the item's dialog (of its attached
// dialog when it stands in one), unless the dialog's default is off.
void LxPressDefault(MenuItem* item);
// The default push button of the item's dialog window off (on = 0) or back
// on (on = 1).
void LxDefaultOff(MenuItem* item, int on);
// An item inside a Transparent radio button that is not its box's choice:
// the button is chosen, as the user working in the item means it.
void LxChoiceFollow(MenuItem* item);
// An input field's changed text taken as its value and completed; LEAVING
// is 1 when the field loses the focus, 0 for Return.  Nothing when the
// text was not changed.
void LxFieldCommit(int leaving, MenuItem* item);
// A menu command: the entry's completion, then its Exit or its dialog.
void LxMenuButtonActivate(MenuItem* item);
void LxItemHelpKey(MenuItem* item);
long LxDialogProc(win::Handle w, unsigned msg, long wparam, long lparam);

// The start-up dialog: 1 when there is one and it was completed, 0 when
// there is none.  A Cancel ends the program with exit code 0, a failed
// start-up with "Program aborted".
int LxCreateJnlDbs(const std::string& title);

// The interrupt dialog, shown with `message` while a callback works (only
// when its switch is on): Abort, Close and Dismiss, whose presses the poll
// finds waiting while no message loop turns.  The poll answers 1 for Abort,
// which also sets line mode's interrupt request; Dismiss turns the switch
// off for the rest of the run.
void LxInterruptShow(const std::string& message);
int LxInterruptPoll();
void LxInterruptClose();
void LxInterruptBuild(const std::string& message);
void LxInterruptButton(MenuItem* button);
long LxStartupDlgProc(win::Handle w, unsigned msg, long wparam, long lparam);
void LxStartupButton(MenuItem* button);

}  // namespace lorvix
