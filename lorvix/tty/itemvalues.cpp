// Item values and the value store: what each value-carrying item does when
// the dialog walks move values to the store before a callback (item to
// store) and back after it (store to item).  With AppDef a value taken from
// the store also becomes the item's default answer in line mode.
#include <algorithm>

#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

using strlib::Upper;
using ttyutil::Data;

using T = ItemType;

const char* Ident(const MenuItem* n) { return n->ident.empty() ? nullptr : n->ident.front().c_str(); }

void Report(const char* text, bool always, int level = 101) {
  if (!always && valueStore.printSwitch <= 0) return;
  LxMsgAppend(text);
  LxMsgFlush(level, 0);
}

std::string Trim(const std::string& s) {
  std::optional<std::string> t = strlib::TxtTrim(s);
  return t.value_or(std::string());
}

// ---- input fields ----------------------------------------------------------------
void FieldToStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  TypeData& d = Data(n);
  if (!d.valueText) {
    LxAiSetUndefined(id);
    return;
  }
  const int code = LxAiPutValFromText(id, static_cast<int>(d.fieldType), *d.valueText);
  if (code == -10 || code == -11) LxAiSetUndefined(id);
  if (code != 0) Report("Error from FieldItemtoAi\n", true);
}

void FieldFromStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  TypeData& d = Data(n);
  const int type = static_cast<int>(d.fieldType);
  int code = 0;
  std::optional<std::string> text = LxAiGetValAsText(id, type, code);
  if (code == 1) {
    d.valueText.reset();
    if (n->appDef != 0) n->defaults.clear();
    return;
  }
  if (code != 0 || !text) {
    Report("Error from FieldAiToItem\n", true);
    return;
  }
  std::string v = *text;
  if (type >= 1 && type <= 4) v = Trim(v);
  if (d.upperCase != 0) v = Upper(v);
  d.valueText = v;
  if (n->appDef != 0) n->defaults = {v};
}

// ---- toggle buttons --------------------------------------------------------------
void ToggleToStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  if (LxAiPutBool(id, Data(n).toggleOn != 0 ? 1 : 0) < 0) Report("Error from ToggleBtnItemtoAi\n", false);
}

void ToggleFromStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  int flag = 0;
  const int code = LxAiGetBool(id, flag);
  if (code < 0) {
    Report("Error from ToggleBtnAiToItem\n", false);
    return;
  }
  if (code != 0) return;
  Data(n).toggleOn = (flag & 1) != 0 ? 1 : 0;
  if (n->appDef != 0) n->defaults = {Data(n).toggleOn != 0 ? "ON" : "OFF"};
}

// ---- text edits ----------------------------------------------------------------------
void TextEditToStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  const auto& lines = Data(n).lines;
  if (lines.empty()) {
    LxAiSetUndefined(id);
    return;
  }
  strlib::TxtArray a(lines.begin(), lines.end());
  if (LxAiPutTvc(id, a, static_cast<int>(a.size())) != 0) Report("Error from TextEditItemtoAi\n", true);
}

void TextEditFromStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  strlib::TxtArray a;
  int count = 0;
  const int code = LxAiGetTvc(id, a, count);
  if (code == 1) {
    Data(n).lines.clear();
    if (n->appDef != 0) n->defaults.clear();
    return;
  }
  if (code != 0) {
    Report("Error from TextEditAiToItem\n", true);
    return;
  }
  auto& lines = Data(n).lines;
  lines.clear();
  for (const auto& t : a) lines.push_back(t.value_or(" "));
}

// ---- labels ----------------------------------------------------------------------------
void LabelToStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  if (n->label.empty()) {
    LxAiSetUndefined(id);
    return;
  }
  if (LxAiPutTxt(id, n->label.front()) != 0) Report("Error from LabelItemtoAi\n", false);
}

void LabelFromStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr || n->appDef == 0) return;
  std::optional<std::string> t;
  const int code = LxAiGetTxt(id, t);
  if (code == 1) {
    n->label = {" "};
    return;
  }
  if (code != 0 || !t) {
    Report("Error from LabelAiToItem\n", false);
    return;
  }
  if (n->label.empty()) n->label.push_back(*t);
  else n->label.front() = *t;
}

// ---- radio boxes and option menus ------------------------------------------------------
MenuItem* FirstSelectable(MenuItem* box) {
  for (auto& c : box->children) {
    if (!c->label.empty() && LxTtyAvailable(c.get())) return c.get();
  }
  return nullptr;
}

MenuItem* ChildNamed(MenuItem* box, const std::string& text) {
  const std::string want = LxTtyWord(true, text);
  for (auto& c : box->children) {
    if (!c->label.empty() && LxTtyWord(true, c->label.front()) == want) return c.get();
  }
  return nullptr;
}

void ChoiceToStore(MenuItem* n, bool radio) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  TypeData& d = Data(n);
  MenuItem* chosen = d.currentChoice;
  if (chosen == nullptr && radio) {
    if (!n->defaults.empty()) chosen = ChildNamed(n, n->defaults.front());
    if (chosen == nullptr) chosen = FirstSelectable(n);
    d.currentChoice = chosen;
  }
  if (chosen == nullptr || chosen->label.empty()) {
    LxAiSetUndefined(id);
    return;
  }
  if (LxAiPutTxt(id, chosen->label.front()) != 0) {
    Report(radio ? "Error from RadioBoxItemtoAi\n" : "Error from OptionMenuItemtoAi\n", false);
  }
}

void ChoiceFromStore(MenuItem* n, bool radio) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  std::optional<std::string> t;
  const int code = LxAiGetTxt(id, t);
  TypeData& d = Data(n);
  if (code == 1) {
    d.currentChoice = nullptr;
    return;
  }
  if (code != 0 || !t) {
    Report(radio ? "Error from RadioBoxAiToItem\n" : "Error from OptionMenuAiToItem\n", false);
    return;
  }
  MenuItem* c = ChildNamed(n, *t);
  if (c == nullptr) {
    const std::string label = n->label.empty() ? std::string() : n->label.front();
    LxMsgAppend(*t + " isn't a legal alternative in " + (radio ? "RadioBox: " : "OptionMenu: ") +
                label + "\n");
    LxMsgFlush(radio ? 102 : 101, 0);
    c = FirstSelectable(n);
  }
  d.currentChoice = c;
  if (n->appDef != 0) n->defaults = {*t};
}

void RadioToStore(MenuItem* n) { ChoiceToStore(n, true); }
void RadioFromStore(MenuItem* n) { ChoiceFromStore(n, true); }
void OptionToStore(MenuItem* n) { ChoiceToStore(n, false); }
void OptionFromStore(MenuItem* n) { ChoiceFromStore(n, false); }

// A defined list takes its values from the store after its fill callback;
// its name is an application flag exactly while it has values.
void DefineListFromStore(MenuItem* n) {
  const char* id = Ident(n);
  if (id == nullptr) return;
  TypeData& d = Data(n);
  const int type = d.fieldType == FieldType{} ? 7 : static_cast<int>(d.fieldType);
  int count = 0;
  int code = 0;
  const std::optional<strlib::TxtArray> v = LxAiGetVecAsText(id, type, count, code);
  d.values.clear();
  if (code != 0 && code != 1) Report("Error from ListVecAiToItem\n", false);
  if (code == 0 && v) {
    for (int i = 0; i < count && i < static_cast<int>(v->size()); ++i) {
      d.values.push_back((*v)[static_cast<std::size_t>(i)].value_or(""));
    }
  }
  if (type == 4) ttyutil::SortNatural(d.values);
  const TextList name{std::string(id)};
  if (d.values.empty()) LxClrAppFlags(name, true);
  else LxSetAppFlags(name, true);
}

void Install(MenuItem* n) {
  switch (n->itemType) {
    case T::DefineList:
      n->ops.refresh = DefineListFromStore;
      break;
    case T::InputField:
      n->ops.toStore = FieldToStore;
      n->ops.fromStore = FieldFromStore;
      break;
    case T::ToggleButton:
      n->ops.toStore = ToggleToStore;
      n->ops.fromStore = ToggleFromStore;
      break;
    case T::TextEdit:
      n->ops.toStore = TextEditToStore;
      n->ops.fromStore = TextEditFromStore;
      break;
    case T::Label:
      n->ops.toStore = LabelToStore;
      n->ops.fromStore = LabelFromStore;
      break;
    case T::RadioBox:
      n->ops.toStore = RadioToStore;
      n->ops.fromStore = RadioFromStore;
      break;
    case T::OptionMenu:
      n->ops.toStore = OptionToStore;
      n->ops.fromStore = OptionFromStore;
      break;
    case T::ListBox:
    case T::MListBox:
    case T::Matrix:
      LxListOpsInstall(n);
      break;
    case T::Selection:
      selections.items.erase(n);
      LxSelectionCreateButtons(n);
      break;
    case T::PFListBox:
      pfLists.items.erase(n);
      n->ops.toStore = LxPFListToStore;
      n->ops.fromStore = LxPFListFromStore;
      n->ops.refresh = LxPFListRefresh;
      break;
    case T::FinalButtons:
      if (n->children.empty() && n->data && !n->data->action.empty()) {
        LxFinalButtonsCreate(n, n->data->action);
      }
      break;
    default:
      break;
  }
}

}  // namespace

MenuItem* LxListFind(std::string_view name) {
  if (menuTree.listRoot == nullptr) return nullptr;
  for (auto& c : menuTree.listRoot->children) {
    if (c->itemType == T::DefineList && !c->ident.empty() && c->ident.front() == name) {
      return c.get();
    }
  }
  return nullptr;
}

const TextList* LxListValues(const MenuItem* list) {
  return list != nullptr && list->data ? &list->data->values : nullptr;
}

void LxListFill(MenuItem* list) {
  if (list == nullptr) return;
  if (list->ops.refresh == nullptr) list->ops.refresh = DefineListFromStore;
  if (list->cbkFil) {
    XSRSET();
    LxCbkPrepare(list);
    LxCbkFill(list);
  }
  Data(list).filled = 1;
}

void LxListFillNamed(const TextList& names) {
  for (const std::string& name : names) {
    MenuItem* list = LxListFind(name);
    if (list != nullptr && (!list->data || list->data->filled == 0)) LxListFill(list);
  }
}

void LxItemValueOpsInstall(MenuItem* node) {
  if (node == nullptr) return;
  Install(node);
  for (auto& c : node->children) LxItemValueOpsInstall(c.get());
}

}  // namespace lorvix
