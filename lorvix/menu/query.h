// Questions that line mode, the window front end, the journal and the
// callback code ask of the menu tree: enclosing items, walks in dialog, input
// and menu order, availability by state, application state and flag, the
// labels shown, and the checks of typed values against an item's bounds.
#pragma once

#include <string>
#include <string_view>

#include "lorvix/menu/menu.h"

namespace lorvix {

// ---- enclosing items ---------------------------------------------------------
MenuItem* LxEnclosingDialog(const MenuItem* node);
MenuItem* LxEnclosingDialogOrAtt(const MenuItem* node);
MenuItem* LxEnclosingSelection(const MenuItem* node);
bool LxInSelection(const MenuItem* node);
bool LxIsAncestor(const MenuItem* ancestor, const MenuItem* node);
MenuItem* LxTransparentRadioAncestor(const MenuItem* node);
MenuItem* LxLastSibling(const MenuItem* first);

// ---- walks and searches --------------------------------------------------------
using MenuStep = MenuItem* (*)(const MenuItem* node);
using MenuTest = bool (*)(const MenuItem* node, const void* arg);
MenuItem* LxDialogNext(const MenuItem* node);
MenuItem* LxDialogNextAvailable(const MenuItem* node);
MenuItem* LxInputNext(const MenuItem* node);
MenuItem* LxMenuOrderNext(const MenuItem* node);
MenuItem* LxMenuSearch(const MenuItem* start, MenuStep step, MenuTest test, const void* arg);
MenuItem* LxFindByIdent(const MenuItem* dialog, std::string_view ident);
MenuItem* LxFindChildByLabel(const MenuItem* parent, std::string_view text, bool transparentToo);
MenuItem* LxNextPickItem(const MenuItem* node);
void LxCallCreate(MenuItem* node);
void LxCallMenusChanged(MenuItem* node);
void LxCallDestroy(MenuItem* node);
void LxCopyValidation(const MenuItem* from, MenuItem* to);
std::unique_ptr<MenuItem> LxDetachedItem(MenuItem* parent, int type, int fieldType);

// ---- availability ----------------------------------------------------------------
bool LxStateTest(const MenuItem* node);
bool LxAppStateTest(const MenuItem* node);
bool LxFlagTest(const MenuItem* node);
bool LxAvailable(const MenuItem* node);
bool LxSensitive(const MenuItem* node);
bool LxMayBeChosen(const MenuItem* node);
bool LxReachable(const MenuItem* node);

// ---- states and flags ---------------------------------------------------------------
void LxSetCurrentState(std::string_view name, bool rebuild);
void LxSetAppStates(const TextList& names, bool rebuild);
void LxClrAppStates(const TextList& names, bool rebuild);
void LxSetAppFlags(const TextList& names, bool rebuild);
void LxClrAppFlags(const TextList& names, bool rebuild);
void LxRebuildMenus();
// Collect the names the menus and tool bars use (after parsing).
void LxCollectStateNames(const MenuItem* root);

struct AvailabilityState {
  std::string currentState = "None";
  TextList appStates;
  TextList appFlags;
  TextList menuStates, menuAppStates, menuFlags;
  TextList toolStates, toolAppStates = {"NoLinemodeToolbar", "NoClipboardToolbar"}, toolFlags;
  bool showObsolete = false;
  int toolBarRefreshes = 0;   // how often the tool bar was refreshed
  // The window front end's layout, run when the tool bar is refreshed.
  void (*toolBarChanged)() = nullptr;
  int menuRebuilds = 0;       // how often the menus were rebuilt
  MenuItem* lastChosen = nullptr;
  std::string realFormat;     // "%.<n>g" for single precision
  std::string doubleFormat;   // "%.<n>g" for double precision
};
inline AvailabilityState availability;
void AvailabilityResetForTest();

// ---- labels -------------------------------------------------------------------------
// Trimmed, inner blanks made hyphens: the form line mode names an item by.
std::string LxLineModeLabel(std::string_view label);
// The label a node shows; null when it has none.
std::optional<std::string> LxDisplayLabel(const MenuItem* node);
Position LxDefaultLabelPos(const MenuItem* node);

// ---- value checks: 1 valid, 0 not a number or out of range, -1 below the
// lower bound, -2 above the upper one ----------------------------------------------
int LxCheckDouble(std::string_view text, const Bounds* bounds);
int LxCheckReal(std::string_view text, const Bounds* bounds);
int LxCheckInteger(std::string_view text, const Bounds* bounds);
int LxCheckBounds(double value, const Bounds* bounds);
bool LxCheckName(std::string_view text);
// Pixels of a position: column times character width, row times height, at
// least 1 each.
void LxPositionToPixels(const Position& pos, int charWidth, int charHeight, int& x, int& y);

// ---- dialog transfer walks and formats ----------------------------------------------
void LxDialogTransfer(int mode, MenuItem* node);
// Work out and install the output number formats.
void LxNumberFormats();
void LxDefaultButtonClear();
void LxDefaultButtonSet(MenuItem* node);
MenuItem* LxDefaultButtonGet();

}  // namespace lorvix
