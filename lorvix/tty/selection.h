// Selection items and prompt-field list boxes in line mode.
//
// A Selection changes a set of selected objects by operations: an action
// word (ONLY, INCLUDE, EXCLUDE, ...) followed by objects, several operations
// enclosed in "(" and ")".  Its children are first one push button per
// offered action, then the object item that takes the objects; applying an
// action runs the accept processing of its button, so the application does
// the set operation in that button's accept callback.
//
// A PFListBox is a column of named rows with one value each, all of one
// field type.  In line mode the rows are answered in turn, or, with Select,
// the row to change is named first; one hidden input field of the box's
// type checks every value.
//
// The line-mode state of both lives here, keyed by the item, and starts
// afresh whenever the item's value operations are installed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lorvix/menu/menu.h"
#include "lorvix/tty/tty.h"

namespace lorvix {

// ---- selections -------------------------------------------------------------------
// Action codes, as the application's callbacks know them.
enum SelectionAction : int {
  kSelNone = 0, kSelClear = 1, kSelComplement = 2, kSelExclude = 3, kSelInclude = 4,
  kSelIntersect = 5, kSelList = 6, kSelOnly = 7, kSelUndo = 8
};

struct SelectionLine {
  int action = 0;         // the operation's action, 0 none
  int defaultAction = 0;  // the last action with objects used; 0 is taken as Include
  int lastAction = 0;     // the action applied last
  bool open = false;      // inside parentheses
  bool applied = false;   // an action has been applied
  bool markDue = false;   // a journal group-start mark is due at the next input
  // The node the object item went on at when the objects' input chose one
  // of its children (a radio button with fields of its own), else null.
  MenuItem* goesOn = nullptr;
  int windowAction = 0;  // the action of the button last pressed in a window, 0 none
};
struct SelectionArea {
  std::unordered_map<const MenuItem*, SelectionLine> items;
};
inline SelectionArea selections;

// The action buttons named by the selection's Action list, placed in front
// of its other children; 0 when a name is not an action (reported).
int LxSelectionCreateButtons(MenuItem* selection);
// The names of the actions that can be chosen now, in child order.
TextList LxSelectionOffered(const MenuItem* selection);
// The item that takes the objects: the first selectable child.
MenuItem* LxSelectionObject(MenuItem* selection);
// Where line mode goes on after the objects' input chose a child: the node
// the object item chose (whose fields take the next values), else the
// object item.
MenuItem* LxSelectionGoesOn(MenuItem* selection);
int LxTtySelectionInput(MenuItem* selection, LxTtyToken& token);
// Applies the operation's action (the selection's completion); nothing
// without an action.  A refused action is reported by its callback and
// noted as a command not carried out (LxTtyNoteFailure).
void LxSelectionComplete(MenuItem* selection);
bool LxSelectionOpen(const MenuItem* selection);
// Whether an operation has begun since the selection was last reset: an
// action chosen or used, or the parentheses open.
bool LxSelectionBegun(const MenuItem* selection);
// Whether TOKEN is a word that names one of the actions the selection
// offers now (exactly, or as its only abbreviation).
bool LxSelectionNamesAction(const MenuItem* selection, const LxTtyToken& token);
bool LxSelectionApplied(const MenuItem* selection);
std::optional<std::string> LxSelectionDefault(MenuItem* selection);
std::string LxSelectionPrompt(const MenuItem* selection);
std::vector<std::string> LxSelectionChoices(MenuItem* selection);
void LxSelectionShowChoices(MenuItem* selection, const std::optional<std::string>& pattern);
void LxSelectionHelp(MenuItem* selection, const std::optional<std::string>& pattern);
void LxSelectionReset(MenuItem* selection);
// The action code of an action button (by its label), 0 for another item.
int LxSelectionButtonAction(const MenuItem* button);
// The help page of a selection in a dialog window: its label, how the
// buttons work and the mixed-case help line of each action offered now.
std::string LxSelectionWindowHelp(MenuItem* selection);
// The values the last callback asked to show, selected ones in
// parentheses, flushed at level 100 with `owner`; nothing when none.
void LxSelectionShowListed(long owner);
// The journal form of a selection changed in a window: the action name in
// upper case (then the object item's form, written by `objects`, for an
// action that takes objects), or "( )" when no action was chosen; the
// chosen action is then forgotten.
void LxSelectionJournal(MenuItem* selection, void (*objects)(MenuItem* object));

// ---- prompt-field list boxes ---------------------------------------------------------
struct PFListLine {
  TextList rows;
  TextList values;                     // one per row
  std::unique_ptr<MenuItem> field;     // the hidden field; its parent is the box
  int row = -1;                        // -1 none, 0 a row name expected, else from 1
  // The rows' values stand in parentheses: ")" closes them, the rows not
  // given keep their values.
  bool open = false;
  // The rows (from 1) whose values a dialog window changed since the box
  // was last journalled, in the order of their last change.
  std::vector<int> windowChanged;
};
struct PFListArea {
  std::unordered_map<const MenuItem*, PFListLine> items;
};
inline PFListArea pfLists;

PFListLine& LxPFListLine(const MenuItem* box);
// The hidden field that checks the box's values (made on first use); the
// window front end shows it under the box's list.
MenuItem* LxPFListField(MenuItem* box);
// The journal form of a box whose dialog was accepted in a window: every
// value in row order, as line mode answers the rows of a box without
// Select.  With Select line mode changes one named row a visit: the row
// the window changed (the first row when it changed none) by its name and
// its value; false, with nothing journalled, when the window changed more
// than one row, which one visit cannot say.
bool LxPFListJournal(MenuItem* box);
// A value the dialog window put into row ROW (from 1).
void LxPFListWindowChanged(MenuItem* box, int row);
int LxTtyPFListInput(MenuItem* box, LxTtyToken& token);
std::optional<std::string> LxPFListDefault(MenuItem* box);
std::string LxPFListPrompt(const MenuItem* box);
std::vector<std::string> LxPFListChoices(MenuItem* box);
void LxPFListShowChoices(MenuItem* box, const std::optional<std::string>& pattern);
void LxPFListHelp(MenuItem* box, const std::optional<std::string>& pattern);
// The value operations of the box: values to the store, values from it,
// and the row names after a fill.
void LxPFListToStore(MenuItem* box);
void LxPFListFromStore(MenuItem* box);
void LxPFListRefresh(MenuItem* box);

void SelectionsResetForTest();

}  // namespace lorvix
