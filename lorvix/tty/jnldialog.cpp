// The journal of a dialog completed in the window system: the line-mode
// command that would have done the same.
//
// The command is the path of words from the menu bar down to the item that
// opens the dialog (a "#" entry stands for the menu bar), then the dialog's
// items in line-mode order, each as line mode would have taken it: a value
// word for a field, the label word of a chosen alternative, ON or OFF for a
// toggle, the lines of a text between "(" and ")".  A dialog opened from
// another dialog journals the outer one first, up to the button that opened
// it.  An attached dialog on the way is walked as line mode walks it, its
// fields in the command; a DialogBox next in line-mode order takes its
// defaults (";").  A dialog whose line-mode order visits an item twice, or
// holds what one visit of an item cannot say, cannot be expressed in line
// mode and is not journalled.
#include <algorithm>

#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

using ttyutil::IsDialog;

using T = ItemType;

// More items than any dialog of the menus has; a walk that gets this long
// is taken as one that does not follow the line-mode rules.
constexpr std::size_t kMaxVisited = 400;

bool IsAncestorOf(const MenuItem* a, const MenuItem* n) {
  for (; n != nullptr; n = n->parent) {
    if (n == a) return true;
  }
  return false;
}

// The child of `n` on the way down to `target`, or null.
MenuItem* ChildTowards(MenuItem* n, const MenuItem* target) {
  for (auto& c : n->children) {
    if (IsAncestorOf(c.get(), target)) return c.get();
  }
  return nullptr;
}

void Word(const std::string& w, MenuItem* n) {
  if (!w.empty()) LxJnlAdd(kTokWord, w, n);
}

void Replacements(MenuItem* n) {
  if (n->jnlReplace.empty()) return;
  LxJnlAdd(kJnlMarker, std::nullopt, n);
  for (const std::string& t : n->jnlReplace) LxJnlAdd(kTokString, t, n);
}

// The word that chooses a node on the way to a dialog.
std::string PathWord(MenuItem* n) {
  if ((n->itemType == T::PushButton || n->itemType == T::MenuButton) && n->label.empty()) {
    const MenuItem* d = LxMenuFirstChild(n);
    return IsDialog(d) && !d->label.empty() ? LxTtyWord(true, d->label.front()) : std::string();
  }
  return LxTtyChoiceWord(true, n);
}

// "#" for the menu bar, then the words from below it down to `last`.
void PathFromMenuBar(MenuItem* last) {
  std::vector<MenuItem*> chain;
  MenuItem* bar = nullptr;
  for (MenuItem* n = last; n != nullptr; n = n->parent) {
    if (n->itemType == T::MenuBar) {
      bar = n;
      break;
    }
    chain.push_back(n);
  }
  LxJnlAdd(kTokHash, std::string("#"), bar);
  if (bar == nullptr) chain.clear();  // outside the menu bar: no path words
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Word(PathWord(*it), *it);
    Replacements(*it);
  }
}

void TextEditLines(MenuItem* n) {
  LxJnlAdd(kTokOpen, std::string("("), n);
  LxJnlAdd(kJnlBreak, std::nullopt, n);
  if (n->data) {
    for (const std::string& line : n->data->lines) {
      LxJnlAddValue(line, n);
      LxJnlAdd(kJnlBreak, std::nullopt, n);
    }
  }
  LxJnlAdd(kTokClose, std::string(")"), n);
}

bool ParentSelects(const MenuItem* n) { return n->parent != nullptr && n->parent->select != 0; }

// Where the walk of the dialog body goes after an item: `next` is set when
// it goes on with a chosen alternative instead of the line-mode order,
// `stop` when the command ends there, `unsayable` when the item holds what
// line mode cannot say.
struct Step {
  MenuItem* next = nullptr;
  bool stop = false;
  bool unsayable = false;
};

// The words of one item of the dialog body.
void ItemWords(MenuItem* n, const MenuItem* completed, Step& step);

// The command form of a selection's object item.
void ObjectWords(MenuItem* object) {
  Step ignored;
  ItemWords(object, nullptr, ignored);
}

// The items of `dialog` in line-mode order up to `completed`; false when
// the order does not follow the line-mode rules.
bool Body(MenuItem* dialog, const MenuItem* completed) {
  std::vector<const MenuItem*> visited;
  MenuItem* n = dialog;
  while (n != nullptr) {
    if (std::find(visited.begin(), visited.end(), n) != visited.end()) {
      if (LxTtyAvailable(n)) return false;
      break;  // a button that line mode never offers: nothing more to say
    }
    if (visited.size() >= kMaxVisited) return false;
    visited.push_back(n);
    Step step;
    ItemWords(n, completed, step);
    if (step.unsayable) return false;
    if (step.stop || n == completed) break;
    MenuItem* next = step.next != nullptr ? step.next : LxTtyNextInput(n);
    if (next == nullptr) break;
    if (next->itemType == T::DialogBox && next != dialog) {
      // The next dialog takes its defaults.
      LxJnlAdd(kTokSemicolon, std::string(";"), n);
      break;
    }
    n = next;
  }
  return true;
}

void ItemWords(MenuItem* n, const MenuItem* completed, Step& step) {
  for (int i = 0; i < n->jnlNewline; ++i) LxJnlAdd(kJnlBreak, std::nullopt, n);
  bool named = false;
  if (ParentSelects(n) && n->itemType != T::PushButton && LxTtyAvailable(n)) {
    Word(LxTtyChoiceWord(true, n), n);
    named = true;
  }
  switch (n->itemType) {
    case T::Fixedmenu:
    case T::OptionMenu:
    case T::RadioBox: {
      LxJnlAdd(kTokWord, std::nullopt, n);
      step.next = ChildTowards(n, completed);
      if (step.next == nullptr && n->data) step.next = n->data->currentChoice;
      break;
    }
    case T::InputField:
    case T::ListBox:
      LxJnlAddValue(n->data && n->data->valueText ? *n->data->valueText : std::string(), n);
      break;
    case T::TextEdit:
      TextEditLines(n);
      break;
    case T::MListBox:
    case T::Matrix:
      LxListJournal(n);
      break;
    case T::PFListBox:
      step.unsayable = !LxPFListJournal(n);
      break;
    case T::Selection:
      // The operation of the button pressed there ends the command.
      LxSelectionJournal(n, ObjectWords);
      step.stop = IsAncestorOf(n, completed);
      break;
    case T::OptionButton:
    case T::RadioButton:
      if (!named && LxMenuItemGetTransparent(n) == 0) Word(LxTtyChoiceWord(true, n), n);
      break;
    case T::PushButton:
      if (n->line != 0) Word(LxTtyChoiceWord(true, n), n);
      break;
    case T::ToggleButton:
      Word(n->data && n->data->toggleOn != 0 ? "ON" : "OFF", n);
      break;
    default:
      // Matrices, multiple lists, prompt-field lists and selections write
      // their own journal forms.
      break;
  }
  if (!ttyutil::SelectsAmongChildren(n)) return;
  // A node whose children are alternatives: towards the completed node, or
  // each available alternative as a command of a loop.
  if (IsDialog(n)) LxJnlAdd(kTokWord, std::nullopt, n);
  if (MenuItem* towards = ChildTowards(n, completed); towards != nullptr && towards != n) {
    step.next = towards;
    return;
  }
  LxJnlAdd(kTokLoop, std::string("LOOP"), n);
  for (auto& c : n->children) {
    if (c->itemType == T::PushButton || !LxTtyAvailable(c.get())) continue;
    Step inner;
    ItemWords(c.get(), completed, inner);
    if (inner.unsayable) step.unsayable = true;
  }
  LxJnlAdd(kTokEndLoop, std::string("END"), n);
  step.stop = true;
}

// The command that reaches `node` and, inside a dialog, the dialog's items
// up to it; false when it cannot be said in line mode.
bool Command(MenuItem* node) {
  MenuItem* dialog = LxEnclosingDialogOrAtt(node);
  if (dialog == nullptr) {
    PathFromMenuBar(node);
    return true;
  }
  MenuItem* opener = dialog->parent;
  if (opener == nullptr || LxEnclosingDialogOrAtt(opener) == nullptr) {
    PathFromMenuBar(opener);
  } else if (!Command(opener)) {
    return false;
  }
  return Body(dialog, node);
}

}  // namespace

void LxJnlDialog(MenuItem* node, bool write) {
  if (node == nullptr || node->graphics != 0 || node->noLog != 0) return;
  const MenuItem* dialog = LxEnclosingDialogOrAtt(node);
  if (dialog != nullptr && dialog->noLog != 0) return;
  if (!Command(node)) {
    LxMsgAppend("This command does not comply with the rules for line mode syntax.\n"
                "It has not been logged. A Nolog attribute should be used.\n");
    LxMsgFlush(101, 0);
    LxJnlDrop(-2);
    return;
  }
  if (write) LxJnlWrite(false, true);
}

}  // namespace lorvix
