// The callback protocol: how the library calls a command callback that the
// application registered by name, with the action text that says which menu
// path and which event caused the call, and what it puts into the value store
// before the call and reads back from the reserved idents after it.
//
// Status of a callback: 0 done, 1 stop (the action is abandoned), -1 end the
// program; an unregistered name is a warning and counts as 0.
#pragma once

#include <optional>
#include <string>

#include "lorvix/menu/menu.h"

namespace lorvix {

enum class CbkKind : int { Help = 0, Accept = 1, Update = 2, Fill = 3, Pick = 4 };

// The ActTxt values of the node and its ancestors, outermost first, followed
// by the kind's suffix; null (and a report) for an unknown kind.
std::optional<std::string> LxCbkActionTxt(const MenuItem* node, int kind);
int LxCbkCall(const char* name, const std::string& action);
int LxCbkFill(MenuItem* node);
int LxCbkPick(MenuItem* node);
int LxCbkStartApplication();
void LxCbkPrepare(MenuItem* node);
void LxCbkFinish(MenuItem* node);
// What the last callback asked for: copies, null when not asked.
std::optional<std::string> LxCbkNextCallback();
std::optional<std::string> LxCbkNextAction();
MenuItem* LxCbkOpenDialog();
bool LxCbkHasFill(const MenuItem* node);
bool LxCbkHasList(const MenuItem* node);
bool LxCbkHasListOrNotFrom(const MenuItem* node);
void LxCbkRegisterBuiltins();

// Routines that line mode (or a window front end) installs, so that the
// callback protocol reaches them without including them: the end request,
// the journal switch and entry, the pick collection and hand-on, the dialog
// open and refresh.  Null slots do nothing (the pick collection then fails).
struct CallbackHooks {
  void (*endProgram)() = nullptr;
  void (*journalSwitch)(const std::string& file, bool overwrite) = nullptr;
  void (*journalEntry)(const std::string& text) = nullptr;
  int (*pickCollect)(MenuItem* node) = nullptr;  // 0 collected
  bool (*pickContinue)() = nullptr;
  int (*pickHandOn)(MenuItem* node) = nullptr;
  void (*openDialog)(MenuItem* dialog) = nullptr;
  void (*updateDialog)(MenuItem* dialog) = nullptr;
  void (*waitCursor)(bool on) = nullptr;
  void (*mainTitle)(const std::string& title) = nullptr;
  // The window system's interrupt dialog: shown with a text while an accept
  // callback works, closed after it; polled by the interrupt test.
  void (*interruptShow)(const std::string& message) = nullptr;
  void (*interruptClose)() = nullptr;
  void (*interruptPoll)() = nullptr;
};

struct CallbackState {
  int traceLevel = 0;  // 0 off, 1 errors, 2 all
  bool inCallback = false;
  bool windowMode = false;
  std::optional<std::string> nextCallback, nextAction, openDialog, mainTitle, jnlFilename,
      jnlTextReplace;
  bool jnlOverwrite = false;
  bool entryReplaced = false;
  strlib::TxtArray updateDialog;
  strlib::TxtArray showThese;
  std::vector<int> showSelect;
  TextList helpItems;
  bool hasHelpItems = false;
  CallbackHooks hooks;
};
inline CallbackState callbackState;
void CallbackResetForTest();

}  // namespace lorvix
