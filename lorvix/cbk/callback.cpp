// Callback dispatch by name, action texts, and the reserved idents around
// every callback.
#include "lorvix/cbk/callback.h"

#include <cstdio>

#include "platform/sys/sys.h"
#include "startup/registry/invoka.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"

namespace lorvix {
namespace {

constexpr const char* kSuffix[] = {"+Hlp", "+Acc", "+Upd", "+Fil", "+Pck"};

strlib::TxtArray ToArray(const TextList& list) {
  strlib::TxtArray a;
  for (const std::string& s : list) a.emplace_back(s);
  return a;
}

TextList ReadNames(const char* ident) {
  TextList names;
  if (LxAiIsKnown(ident) == 0) return names;
  strlib::TxtArray values;
  int count = 0;
  if (LxAiGetTvc(ident, values, count) != 0) return names;
  for (const auto& v : values) {
    if (v) names.push_back(*v);
  }
  return names;
}

void PutNames(const char* ident, const TextList& names) {
  if (names.empty() || LxAiPutTvc(ident, ToArray(names), static_cast<int>(names.size())) != 0) {
    LxAiSetUndefined(ident);
  }
}

std::optional<std::string> ReadText(const char* ident) {
  if (LxAiIsKnown(ident) == 0) return std::nullopt;
  std::optional<std::string> t;
  if (LxAiGetTxt(ident, t) != 0) return std::nullopt;
  return t;
}

bool SelectionParent(const MenuItem* n) {
  return n != nullptr && n->parent != nullptr && n->parent->itemType == ItemType::Selection;
}

MenuItem* OwnerDialogWindow(const MenuItem* n) { return LxEnclosingDialog(n); }

void SetFillOwner(const MenuItem* n) {
  const MenuItem* d = OwnerDialogWindow(n);
  LxMsgSetOwner(d != nullptr ? d->window : 1);
}

void Wait(bool on) {
  if (callbackState.windowMode && callbackState.hooks.waitCursor != nullptr) {
    callbackState.hooks.waitCursor(on);
  }
}

void EndProgram() {
  if (callbackState.hooks.endProgram != nullptr) callbackState.hooks.endProgram();
  platform::sys::Exit(0);
}

void Trace(const std::string& line, int level) {
  LxMsgShow(line, level);
  if (callbackState.windowMode) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

// Built-in callbacks a menu description may name for an entry without an
// application routine: the action text shown as an error or a notice, or
// only the status (refused or done).
void CBKMsgErr(const char* action, int& status) {
  LxMsgShow("Action text: " + std::string(action != nullptr ? action : "") + "\n", 101);
  status = 1;
}
void CBKMsgOK(const char* action, int& status) {
  LxMsgShow("Action text: " + std::string(action != nullptr ? action : "") + "\n", 100);
  status = 0;
}
void CBKDumErr(const char*, int& status) { status = 1; }
void CBKDumOK(const char*, int& status) { status = 0; }

}  // namespace

std::optional<std::string> LxCbkActionTxt(const MenuItem* node, int kind) {
  if (kind < 0 || kind > 4) {
    LxMsgShow("LxCbkActionTxt called with unknown callback type\n", 102);
    return std::nullopt;
  }
  std::string text = kSuffix[kind];
  for (const MenuItem* n = node; n != nullptr; n = n->parent) {
    if (n->actTxt) text.insert(0, *n->actTxt);
  }
  return text;
}

int LxCbkCall(const char* name, const std::string& action) {
  const std::string shown = name != nullptr ? name : "";
  if (callbackState.traceLevel == 2) {
    Trace("Calling: " + shown + "(" + action + ")\n", 100);
  }
  int status = 0;
  callbackState.inCallback = true;
  valueStore.unshownLines.clear();
  const int rc = name != nullptr ? invoka::InvokaCallback(name, action.c_str(), status) : 1;
  callbackState.inCallback = false;
  // A callback that stopped on a field it could not read: the store's
  // report names the field.
  if (rc == 0 && status != 0) LxAiShowUnshown();
  if (rc != 0) {
    LxMsgShow("Unknown: " + (name != nullptr ? shown : std::string("(NULL)")) + "(" + action +
                  "). Not installed.\n",
              101);
    return 0;
  }
  if (callbackState.traceLevel >= 1 && status != 0) {
    Trace("Call of: " + shown + "(" + action + ") returned status = " + NumText(status) + "\n",
          102);
  }
  return status;
}

int LxCbkFill(MenuItem* n) {
  if (!n->cbkFil) return 0;
  SetFillOwner(n);
  Wait(true);
  const bool list = n->itemType == ItemType::ListBox || n->itemType == ItemType::PFListBox;
  const char* id = n->ident.empty() ? nullptr : n->ident.front().c_str();
  if (list && id != nullptr) LxAiDelete(id);
  const int status = LxCbkCall(n->cbkFil->c_str(), *LxCbkActionTxt(n, 3));
  if (status != 0) {
    LxMsgShow("        LxCbkFill: Error returned from application call back : " +
                  (n->label.empty() ? std::string() : n->label.front()) + "\n",
              102, n->window);
    if (status == -1) EndProgram();
    if (status == 1) return 1;
  }
  if (n->ops.refresh != nullptr) n->ops.refresh(n);
  if (n->ops.afterFill != nullptr) n->ops.afterFill(n);
  if (list && id != nullptr) {
    LxAiDelete(id);
    if (n->ops.toStore != nullptr) n->ops.toStore(n);
  }
  Wait(false);
  return status;
}

int LxCbkPick(MenuItem* n) {
  SetFillOwner(n);
  if (callbackState.inCallback) return 1;
  XSRSET();
  LxCbkPrepare(n);
  if (callbackState.hooks.pickCollect == nullptr || callbackState.hooks.pickCollect(n) != 0) {
    return 1;
  }
  const std::string name = n->cbkPck.value_or("CBKPCK");
  const int status = LxCbkCall(name.c_str(), *LxCbkActionTxt(n, 4));
  if (status == -1) EndProgram();
  LxCbkFinish(n);
  if (status == 1) return 1;
  if (callbackState.hooks.pickContinue != nullptr && !callbackState.hooks.pickContinue()) return 1;
  if (callbackState.hooks.pickHandOn != nullptr) callbackState.hooks.pickHandOn(n);
  return status;
}

int LxCbkStartApplication() {
  if (invoka::InvokaLookup("StartApplication") == nullptr) return 0;
  Wait(true);
  XSRSET();
  MenuItem* bar = menuTree.menuBar;
  LxCbkPrepare(bar);
  const int status = LxCbkCall("StartApplication", " ");
  if (status != 0) return status;
  LxCbkFinish(bar);
  Wait(false);
  if (MenuItem* d = LxCbkOpenDialog(); d != nullptr && callbackState.hooks.openDialog != nullptr) {
    callbackState.hooks.openDialog(d);
  }
  return 0;
}

void LxCbkPrepare(MenuItem* n) {
  PutNames("CurAppState", availability.appStates);
  LxAiSetUndefined("SetAppState");
  LxAiSetUndefined("ClrAppState");
  PutNames("CurAppFlag", availability.appFlags);
  LxAiSetUndefined("SetAppFlag");
  LxAiSetUndefined("ClrAppFlag");
  if (callbackState.hasHelpItems) PutNames("HelpItemList", callbackState.helpItems);
  else LxAiSetUndefined("HelpItemList");
  if (SelectionParent(n)) {
    LxAiSetUndefined("ShowThese");
    LxAiSetUndefined("ShowSelect");
  }
  // A Selection that has not been given a selection yet; its line-mode
  // state belongs to the selection items.
  LxAiPutInt("FirstSelectn", SelectionParent(n) && callbackState.showThese.empty() ? 1 : 0);
  for (const char* id : {"NextCallback", "NextAction", "OpenDialog", "UpdateDialog", "MainTitle",
                         "JnlFilename", "JnlOverwrite", "JnlTextReplace"}) {
    LxAiSetUndefined(id);
  }
  CallbackState& s = callbackState;
  s.nextCallback.reset();
  s.nextAction.reset();
  s.openDialog.reset();
  s.updateDialog.clear();
  s.jnlFilename.reset();
  s.jnlTextReplace.reset();
  s.jnlOverwrite = false;
}

void LxCbkFinish(MenuItem* n) {
  CallbackState& s = callbackState;
  const TextList setStates = ReadNames("SetAppState");
  const TextList clrStates = ReadNames("ClrAppState");
  const TextList setFlags = ReadNames("SetAppFlag");
  const TextList clrFlags = ReadNames("ClrAppFlag");
  if (!setStates.empty()) LxSetAppStates(setStates, true);
  if (!clrStates.empty()) LxClrAppStates(clrStates, true);
  if (!setFlags.empty()) LxSetAppFlags(setFlags, true);
  if (!clrFlags.empty()) LxClrAppFlags(clrFlags, true);

  if (SelectionParent(n)) {
    s.showThese.clear();
    s.showSelect.clear();
    int count = 0;
    if (LxAiIsKnown("ShowThese") != 0 && LxAiGetTvc("ShowThese", s.showThese, count) == 0 &&
        !s.showThese.empty()) {
      int selected = 0;
      if (LxAiGetIvc("ShowSelect", s.showSelect, selected) != 0 ||
          s.showSelect.size() != s.showThese.size()) {
        s.showThese.clear();
        s.showSelect.clear();
      }
    }
  }
  if (auto t = ReadText("NextCallback")) s.nextCallback = t;
  if (auto t = ReadText("NextAction")) s.nextAction = t;
  if (auto t = ReadText("OpenDialog")) s.openDialog = t;
  if (LxAiIsKnown("UpdateDialog") != 0) {
    int count = 0;
    LxAiGetTvc("UpdateDialog", s.updateDialog, count);
  }
  if (auto t = ReadText("MainTitle")) s.mainTitle = t;
  if (s.mainTitle && s.windowMode && s.hooks.mainTitle != nullptr) {
    s.hooks.mainTitle(startState.version.title + "  " + *s.mainTitle);
  }
  if (auto t = ReadText("JnlFilename")) {
    s.jnlFilename = t;
    int flag = 0;
    s.jnlOverwrite = LxAiGetBool("JnlOverwrite", flag) == 0 && flag != 0;
  }
  if (s.jnlFilename && s.hooks.journalSwitch != nullptr) {
    s.hooks.journalSwitch(*s.jnlFilename, s.jnlOverwrite);
  }
  if (auto t = ReadText("JnlTextReplace")) s.jnlTextReplace = t;
  s.entryReplaced = s.jnlTextReplace.has_value();
  if (s.entryReplaced && s.hooks.journalEntry != nullptr) {
    s.hooks.journalEntry("# " + *s.jnlTextReplace);
  }
  for (const auto& name : s.updateDialog) {
    MenuItem* d = name ? LxDialogFind(*name) : nullptr;
    if (d != nullptr && d->window != 0 && s.hooks.updateDialog != nullptr) s.hooks.updateDialog(d);
  }
}

std::optional<std::string> LxCbkNextCallback() {
  return callbackState.nextCallback ? callbackState.nextCallback : std::nullopt;
}
std::optional<std::string> LxCbkNextAction() {
  return callbackState.nextCallback ? callbackState.nextAction : std::nullopt;
}
MenuItem* LxCbkOpenDialog() {
  return callbackState.openDialog ? LxDialogFind(*callbackState.openDialog) : nullptr;
}

bool LxCbkHasFill(const MenuItem* n) { return n->cbkFil.has_value(); }
bool LxCbkHasList(const MenuItem* n) {
  const TextList* l = LxMenuItemGetList(n);
  return l != nullptr && !l->empty();
}
bool LxCbkHasListOrNotFrom(const MenuItem* n) {
  const TextList* l = LxMenuItemGetNotFromList(n);
  return LxCbkHasList(n) || (l != nullptr && !l->empty());
}

void LxCbkRegisterBuiltins() {
  invoka::InvokaRegister(static_cast<invoka::Callback2>(CBKMsgErr), "CBKMsgErr", invoka::kKindString);
  invoka::InvokaRegister(static_cast<invoka::Callback2>(CBKMsgOK), "CBKMsgOK", invoka::kKindString);
  invoka::InvokaRegister(static_cast<invoka::Callback2>(CBKDumErr), "CBKDumErr", invoka::kKindString);
  invoka::InvokaRegister(static_cast<invoka::Callback2>(CBKDumOK), "CBKDumOK", invoka::kKindString);
}

void CallbackResetForTest() { callbackState = CallbackState{}; }

}  // namespace lorvix
