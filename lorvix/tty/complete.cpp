// Dialog completion: whenever a dialog, an action item or a button is
// completed, the item values go into the value store, the accept, update
// and fill callbacks run with their action texts, and the values come back
// into the items.
#include <algorithm>

#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"
#include "lorvix/win/pages.h"

namespace lorvix {
namespace {

using ttyutil::IsDialog;

using T = ItemType;

constexpr int kMaxRepetitions = 10;

void Refuse(const std::string& text) {
  LxMsgAppend(text);
  LxMsgFlush(102, 0);
}

// After a callback, the defined lists to be filled again: those the
// application asked for with the integer 1 under their Ident, and those
// the completed item names in its UpdateList (a list that a create or a
// delete has changed).  Collected first, as every fill empties the store;
// each is filled once even when named both ways.
void RefillLists(const TextList& updateList) {
  if (menuTree.listRoot == nullptr) return;
  std::vector<MenuItem*> lists;
  for (auto& c : menuTree.listRoot->children) {
    if (c->itemType != T::DefineList || c->ident.empty()) continue;
    // Only an integer asks: a callback may leave the list's own values
    // under its Ident, as a fill does.
    if (LxAiGetType(c->ident.front()) != "INT") continue;
    std::int32_t v = 0;
    if (LxAiGetInt(c->ident.front(), v) == 0 && v == 1) lists.push_back(c.get());
  }
  for (const std::string& name : updateList) {
    MenuItem* list = LxListFind(name);
    if (list != nullptr && std::find(lists.begin(), lists.end(), list) == lists.end()) {
      lists.push_back(list);
    }
  }
  for (MenuItem* list : lists) LxListFill(list);
}

// A dialog the application named under "OpenDialog": the window system opens
// it, line mode takes it as the next command once the present one is done.
void NoteOpenDialog() {
  MenuItem* d = LxCbkOpenDialog();
  if (d == nullptr) return;
  if (callbackState.hooks.openDialog != nullptr) {
    callbackState.hooks.openDialog(d);
  } else {
    tty.pendingDialog = d;
  }
}

// A dialog completed in the window system that ends a line-mode command is
// journalled after its callback, unless the application journalled it.
void JournalAfterCallback(MenuItem* node, bool replaced) {
  if (!tty.journalAfterCallback) return;
  tty.journalAfterCallback = false;
  if (!replaced) LxJnlDialog(node, true);
}

// One callback with the store prepared and read back around it; the lists
// of `updateList` are filled again after it succeeded.
int Call(MenuItem* node, const std::string& name, const std::string& action, bool refresh,
         const TextList& updateList = {}) {
  XSRSET();
  LxCbkPrepare(node);
  LxDialogTransfer(1, node);
  const int status = LxCbkCall(name.c_str(), action);
  if (status == -1) LxTerminate(0);
  if (status == 1) return 1;
  LxCbkFinish(node);
  if (refresh) LxDialogTransfer(2, node);
  NoteOpenDialog();
  RefillLists(updateList);
  return status;
}

// The callbacks the application asked for after a successful one.
void Repetitions(MenuItem* node) {
  for (int i = 0; i < kMaxRepetitions; ++i) {
    const std::optional<std::string> next = LxCbkNextCallback();
    if (!next) return;
    const std::string action = LxCbkNextAction().value_or(" ");
    if (Call(node, *next, action, true) != 0) return;
  }
}

bool PendingLineCommand() {
  for (const JnlEntry& e : journal.entries) {
    if (!e.written) return true;
  }
  return false;
}

}  // namespace

int LxDialogAcceptCbk(int fromLine, MenuItem* node) {
  if (tty.journalAfterCallback) {
    if (LxMenuItemGetExit(node) != 0) LxExitProgram(0);
    if (fromLine == 0 && PendingLineCommand()) {
      Refuse("Complete linemode command first.\n");
      return 1;
    }
  }
  if (!node->cbkAcc) return 0;
  const int status =
      Call(node, *node->cbkAcc, LxCbkActionTxt(node, 1).value_or("+Acc"), true, node->updateList);
  if (status == 1) return 1;
  if (LxMenuItemGetExit(node) != 0) LxTerminate(0);
  const bool replaced = callbackState.entryReplaced;
  Repetitions(node);
  JournalAfterCallback(node, replaced);
  return 0;
}

int LxDialogUpdateCbk(int fromLine, MenuItem* node) {
  const MenuItem* dialog = LxEnclosingDialogOrAtt(node);
  // The item that owns the update callback also names the lists it changes.
  const MenuItem* owner = node->cbkUpd ? node : dialog;
  if (owner == nullptr || !owner->cbkUpd) return 0;
  const std::string name = *owner->cbkUpd;
  if (tty.journalAfterCallback && fromLine == 0 && PendingLineCommand()) {
    Refuse("Complete linemode command first.\n");
    return 1;
  }
  // What the callback put into the store reaches the items that take it
  // (AppDef), so that an update shows the application's values.
  const int status =
      Call(node, name, LxCbkActionTxt(node, 2).value_or("+Upd"), true, owner->updateList);
  if (status == 1) return 1;
  const bool replaced = callbackState.entryReplaced;
  Repetitions(node);
  JournalAfterCallback(node, replaced);
  return 0;
}

int LxDialogFill(int fromLine, MenuItem* node) {
  const int status = LxDialogUpdateCbk(fromLine, node);
  if (status != 0) return status;
  MenuItem* dialog = LxEnclosingDialogOrAtt(node);
  if (dialog == nullptr) return 0;
  std::vector<MenuItem*> items;
  std::vector<MenuItem*> stack = {dialog};
  while (!stack.empty()) {
    MenuItem* n = stack.back();
    stack.pop_back();
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
      if (IsDialog(it->get())) continue;
      items.push_back(it->get());
      stack.push_back(it->get());
    }
  }
  for (MenuItem* item : items) {
    if (item->cbkFil && LxCbkFill(item) == 1) return 1;
  }
  return 0;
}

int LxDialogAccept(int fromLine, MenuItem* node) {
  if (node == nullptr) return 0;
  if (IsDialog(node)) LxDialogTransfer(1, node);
  if (fromLine == 0) {
    for (const LxTtyLevel& l : tty.levels) {
      if (l.node == LxEnclosingDialogOrAtt(node)) {
        Refuse("This dialogbox is active in linemode.\n"
               "Please go back to linemode and complete the command.\n");
        tty.lastDialogResult = 1;
        return 1;
      }
    }
    if (node->cbkAcc || (node->init != 0 && node->line != 0)) {
      if (node->itemType == T::PushButton) {
        tty.journalAfterCallback = !LxTtyAvailable(LxMenuFirstChild(node));
      } else {
        tty.journalAfterCallback = LxTtyNextInput(node) == nullptr;
      }
    }
  }
  int result = 0;
  if (node->itemType != T::Selection) {
    if (node->setState) LxSetCurrentState(*node->setState, true);
    LxPrintReset();
    if (node->cbkAcc) {
      const CallbackHooks& hooks = callbackState.hooks;
      if (hooks.interruptShow != nullptr && node->interrupt) hooks.interruptShow(*node->interrupt);
      result = LxDialogAcceptCbk(fromLine, node);
      if (hooks.interruptClose != nullptr) hooks.interruptClose();
    }
  }
  if (result == 0) {
    MenuItem* dialog = LxEnclosingDialogOrAtt(node);
    if (dialog != nullptr && (IsDialog(node) || node->init != 0)) {
      result = LxDialogFill(fromLine, node);
    } else if (dialog == nullptr && node->cbkUpd) {
      result = LxDialogUpdateCbk(fromLine, node);
    }
  }
  if (fromLine == 0) tty.interrupt = false;
  tty.journalAfterCallback = false;  // a refused or callback-less completion journals nothing
  tty.lastDialogResult = result != 0 ? 1 : 0;
  return result;
}

int LxItemHelp(int fromLine, MenuItem* node) {
  if (!node->helpKey.empty() && tty.showHelpKeys != nullptr) {
    tty.showHelpKeys(fromLine != 0 ? 1 : 0, node->helpKey);
  }
  if (!node->cbkHlp) return 0;
  XSRSET();
  LxCbkPrepare(node);
  LxDialogTransfer(1, node);
  const int status = LxCbkCall(node->cbkHlp->c_str(), LxCbkActionTxt(node, 0).value_or("+Hlp"));
  if (status == -1) LxTerminate(0);
  LxCbkFinish(node);
  return status;
}

}  // namespace lorvix
