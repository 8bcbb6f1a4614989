// The words of a dialog's fields in line mode.  One rule for every dialog,
// whether its menu gives it Select or not:
//
// - a field is named by its word (the label made into one word) and then
//   takes its value out of turn; a field given by name stands alone: when
//   its value is complete the dialog goes on only with another field that
//   the line names next, else it is completed with the other fields as
//   they are;
// - the values may also follow the command in the dialog's order without
//   the fields' words.  In a dialog or group whose fields are chosen one at
//   a time (Select), such a value goes to the first field, and the fields
//   after it are asked for while the line goes on: at the end of the line
//   the dialog is completed with the rest as they are;
// - a word that the current field takes as one of its own choices is that
//   choice, never a field: "DEFAULT-TAIL" answers the second segment even
//   where a field carries the same word; and a name, a text or a file name
//   takes any word as its value, and a list or a table any name of its
//   entries, but for the first field of a dialog as the command begins
//   with it;
// - the word of a button that opens a dialog (not one that stands where a
//   field does) presses it after a field given by its word;
// - a word of the top menu at the start of a line ends a selection (or a
//   list of several entries) that has not begun its first operation, as
//   ";" would: the line is the next command.  A word the selection takes
//   as its own (its choice SET) stays with it.
//
// The fields of a dialog are its inputs outside its buttons, selections and
// nested dialogs: value items, radio boxes and option menus (the fields of
// a choice follow the choice and are not named alone), and the groups that
// choose among their own fields (a Label with Line and Select).
#include <algorithm>

#include "startup/text/strlib.h"
#include "lorvix/menu/query.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix::ttyutil {
namespace {

using T = ItemType;

bool IsWordToken(const LxTtyToken& t) {
  return (t.kind == kTokName || t.kind == kTokWord) && t.value && !t.value->empty();
}

// Walks the fields under N in dialog order; the first whose word is WORD.
MenuItem* FieldUnder(MenuItem* n, const std::string& word) {
  for (auto& c : n->children) {
    MenuItem* x = c.get();
    if (!LxTtyAvailable(x)) continue;
    switch (x->itemType) {
      case T::PushButton: case T::MenuButton: case T::FinalButtons: case T::Separator:
      case T::Selection: case T::RadioButton: case T::OptionButton: case T::DefineList:
      case T::DialogBox: case T::AttDialogBox:
        continue;
      default:
        break;
    }
    if (IsField(x)) {
      if (LxTtyChoiceWord(true, x) == word) return x;
      continue;
    }
    if (MenuItem* f = FieldUnder(x, word)) return f;
  }
  return nullptr;
}

// Whether menu-like item C takes WORD as one of its choices (in full or
// abbreviated, ambiguously too: the choice's message is the one to give).
bool TakesAsChoice(const MenuItem* c, const std::string& word) {
  return LxTtyIsMenuLike(c) && !LxTtyAlternatives(c, word).empty();
}

}  // namespace

bool IsChoiceGroup(const MenuItem* n) {
  if (n == nullptr || n->select == 0) return false;
  return IsDialog(n) || (n->itemType == T::Label && n->line != 0);
}

bool IsField(const MenuItem* n) {
  switch (n->itemType) {
    case T::InputField: case T::ListBox: case T::Matrix: case T::MListBox: case T::PFListBox:
    case T::TextEdit: case T::ToggleButton: case T::RadioBox: case T::OptionMenu:
      return true;
    case T::Label:
      return IsChoiceGroup(n);
    default:
      return false;
  }
}

bool NamedField(const MenuItem* n) {
  return std::find(tty.namedFields.begin(), tty.namedFields.end(), n) != tty.namedFields.end();
}

void ForgetNamedFields(const MenuItem* dialog) {
  std::erase_if(tty.namedFields, [dialog](const MenuItem* n) { return n == dialog || LxIsAncestor(dialog, n); });
}

MenuItem* FieldNamedFrom(const MenuItem* at, const LxTtyToken& token) {
  if (!IsWordToken(token)) return nullptr;
  const std::string word = strlib::Upper(*token.value);
  MenuItem* dialog = LxEnclosingDialogOrAtt(at);
  if (dialog == nullptr && IsDialog(at)) dialog = const_cast<MenuItem*>(at);
  if (dialog == nullptr) return nullptr;
  // The innermost group first: a group's fields are named inside it.
  for (MenuItem* g = at->parent; g != nullptr; g = g->parent) {
    if (IsChoiceGroup(g) && !IsDialog(g)) {
      if (MenuItem* f = FieldUnder(g, word)) return f;
    }
    if (g == dialog) break;
  }
  return FieldUnder(dialog, word);
}

MenuItem* FieldOutOfTurn(const MenuItem* c, const LxTtyToken& token) {
  if (c == nullptr || !IsWordToken(token) || IsDialog(c)) return nullptr;
  if (LxEnclosingDialogOrAtt(c) == nullptr) return nullptr;
  // Lists and tables take words of their own; a group's own choices are
  // its fields.
  switch (c->itemType) {
    case T::InputField: {
      // A name, a text or a file name takes any word as its value, but for
      // the first field of a dialog as the command begins with it.
      const int type = c->data ? static_cast<int>(c->data->fieldType) : 7;
      if (type >= 1 && type <= 3) break;
      MenuItem* dialog = LxEnclosingDialogOrAtt(c);
      if (NamedField(c) || dialog == nullptr || FirstField(dialog) != c) return nullptr;
      break;
    }
    case T::ListBox: case T::MListBox: case T::PFListBox: case T::Matrix: {
      // A list or a table takes the names of its entries, but as the first
      // field of a dialog that the command begins with it is named as a
      // name field is.
      MenuItem* dialog = LxEnclosingDialogOrAtt(c);
      if (NamedField(c) || dialog == nullptr || FirstField(dialog) != c) return nullptr;
      break;
    }
    case T::ToggleButton: case T::RadioBox: case T::OptionMenu:
      break;
    case T::Label:
      if (!IsChoiceGroup(c)) return nullptr;
      break;
    default:
      return nullptr;
  }
  const std::string word = strlib::Upper(*token.value);
  if (TakesAsChoice(c, *token.value)) return nullptr;
  if (IsField(c) && LxTtyChoiceWord(true, c) == word) return const_cast<MenuItem*>(c);
  MenuItem* f = FieldNamedFrom(c, token);
  if (f == nullptr || LxIsAncestor(f, c) || LxIsAncestor(c, f)) return nullptr;
  return f;
}

bool EndsWithItsLine(const MenuItem* n) {
  const MenuItem* dialog = LxEnclosingDialogOrAtt(n);
  if (dialog == nullptr) return IsChoiceGroup(n);
  if (IsChoiceGroup(dialog)) return true;
  for (const MenuItem* p = n; p != nullptr && p != dialog; p = p->parent) {
    if (NamedField(p)) return true;
  }
  return false;
}

namespace {

// Whether only buttons and fields that keep their values follow field C in
// its dialog.
bool OnlyKeptFieldsFollow(const MenuItem* c) {
  const MenuItem* dialog = LxEnclosingDialogOrAtt(c);
  for (const MenuItem* n = c; n != nullptr && n != dialog; n = n->parent) {
    const MenuItem* p = n->parent;
    if (p == nullptr) return false;
    if (p->itemType == T::RadioBox || p->itemType == T::OptionMenu) continue;
    for (const MenuItem* x = LxMenuNext(n); x != nullptr; x = LxMenuNext(x)) {
      if (!LxTtyAvailable(x) || x->itemType == T::PushButton) continue;
      if (!IsField(x) || x->appDef == 0) return false;
    }
  }
  return true;
}

}  // namespace

bool LeftOutBefore(const MenuItem* c, const LxTtyToken& token) {
  if (c == nullptr) return false;
  if (!IsWordToken(token)) {
    // A value, a text or a table where a choice with a default stands:
    // the choice's word is left out, and the fields of the default take it.
    const bool value = token.kind == kTokOpen || token.kind == kTokInt || token.kind == kTokReal ||
                       token.kind == kTokString;
    if (!value || LxEnclosingDialogOrAtt(c) == nullptr) return false;
    if (c->itemType != T::RadioBox && c->itemType != T::OptionMenu) return false;
    const std::optional<std::string> def = LxTtyItemDefault(const_cast<MenuItem*>(c));
    if (!def) return false;
    for (auto& x : c->children) {
      if (LxTtyAvailable(x.get()) && LxTtyChoiceWord(true, x.get()) == strlib::Upper(*def)) {
        return FirstField(x.get()) != nullptr;
      }
    }
    return false;
  }
  const bool number = c->itemType == T::InputField && c->data &&
                      static_cast<int>(c->data->fieldType) >= 1 && static_cast<int>(c->data->fieldType) <= 3;
  const bool choice = c->itemType == T::RadioBox || c->itemType == T::OptionMenu;
  if (!number && !choice) return false;
  if (!(number && LxInSelection(c))) {
    // The last fields of a dialog that keep their values: a command file
    // written before they were offered goes on with its next command.  A
    // field named for its value is given it.
    if (NamedField(c) || c->appDef == 0 || LxEnclosingDialogOrAtt(c) == nullptr || !OnlyKeptFieldsFollow(c)) return false;
    if (choice && TakesAsChoice(c, *token.value)) return false;
  }
  return LxTtyItemDefault(const_cast<MenuItem*>(c)).has_value();
}

namespace {

// The button under N that opens a dialog and whose word is WORD: one that
// stands where a field does (Line) when LINE, else one in the fields' order.
MenuItem* ButtonUnder(MenuItem* n, const std::string& word, bool line) {
  for (auto& c : n->children) {
    MenuItem* x = c.get();
    if (IsDialog(x) || x->itemType == T::Selection) continue;
    if (x->itemType == T::PushButton) {
      if ((x->line != 0) == line && x->graphics == 0 && IsDialog(LxMenuFirstChild(x)) && x->obsolete == 0 &&
          LxStateTest(x) && LxAppStateTest(x) && LxFlagTest(x) && LxTtyChoiceWord(true, x) == word) {
        return x;
      }
      continue;
    }
    if (MenuItem* b = ButtonUnder(x, word, line)) return b;
  }
  return nullptr;
}

}  // namespace

bool IsCommandWord(const LxTtyToken& token) {
  const MenuItem* bar = menuTree.menuBar;
  if (bar == nullptr || !IsWordToken(token)) return false;
  const std::string word = strlib::Upper(*token.value);
  const std::vector<std::string> words = LxTtyAlternatives(bar, word);
  if (words.size() == 1) return true;
  return std::any_of(words.begin(), words.end(), [&word](const std::string& w) { return strlib::Upper(w) == word; });
}

MenuItem* ButtonNamedAt(const MenuItem* c, const LxTtyToken& token) {
  if (c == nullptr || !IsWordToken(token) || IsDialog(c) || !IsField(c)) return nullptr;
  MenuItem* dialog = LxEnclosingDialogOrAtt(c);
  if (dialog == nullptr || TakesAsChoice(c, *token.value)) return nullptr;
  // A command's word (SELECT) begins the next command, never a button.
  if (IsCommandWord(token)) return nullptr;
  return ButtonUnder(dialog, strlib::Upper(*token.value), true);
}

MenuItem* ButtonNamedAfter(const MenuItem* n, const LxTtyToken& token) {
  if (n == nullptr || !IsWordToken(token) || IsCommandWord(token)) return nullptr;
  MenuItem* dialog = LxEnclosingDialogOrAtt(n);
  if (dialog == nullptr) return nullptr;
  return ButtonUnder(dialog, strlib::Upper(*token.value), false);
}

bool EndsUnbegunSelection(const MenuItem* c, const LxTtyToken& token) {
  if (c == nullptr || !IsCommandWord(token)) return false;
  if (c->itemType == T::MListBox) {
    // A list of several entries: before its first operation, and unless
    // the word is one of its own (an action, an entry).
    MenuItem* box = const_cast<MenuItem*>(c);
    const LxMListState& st = LxListState(box).sel;
    if (st.single == 0 || st.actionGiven || st.group.stage != 0 || st.action != kActInitial) return false;
    const std::string word = strlib::Upper(*token.value);
    const std::vector<std::string> own = LxTtyListChoices(box);
    return std::none_of(own.begin(), own.end(), [&word](const std::string& w) { return strlib::Upper(w) == word; });
  }
  const MenuItem* s = c->itemType == T::Selection ? c : LxEnclosingSelection(c);
  if (s == nullptr || LxSelectionBegun(s)) return false;
  // The selection's own words (an action, a choice of its objects: SET)
  // stay with it.
  if (LxSelectionNamesAction(s, token)) return false;
  const MenuItem* obj = LxSelectionObject(const_cast<MenuItem*>(s));
  return obj == nullptr || !TakesAsChoice(obj, *token.value);
}

MenuItem* FirstField(MenuItem* group) {
  for (auto& c : group->children) {
    MenuItem* x = c.get();
    if (LxTtyAvailable(x) && IsField(x)) return x;
  }
  return nullptr;
}

bool TakesInOrder(const MenuItem* group, const LxTtyToken& token) {
  if (!IsChoiceGroup(group)) return false;
  switch (token.kind) {
    case kTokInt: case kTokReal: case kTokString:
      return true;
    case kTokName: case kTokWord:
      return token.value && LxTtyAlternatives(group, *token.value).empty();
    default:
      return false;
  }
}

}  // namespace lorvix::ttyutil
