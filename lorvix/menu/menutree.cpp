// Nodes of the menu tree: creation, copy, attributes by number, tree editing,
// the parent test and the dialog-name table.
#include <algorithm>
#include <bitset>
#include <span>

#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/menu/menu.h"
#include "lorvix/menu/query.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"

namespace lorvix {
namespace {

constexpr std::array<std::string_view, kItemTypeCount> kTypeNames = {
    "AttDialogBox", "DefineList", "DialogBox", "FinalButtons", "Fixedmenu", "GraphicsType",
    "InputField", "Label", "ListBox", "MainWindow", "Matrix", "MenuBar", "MenuButton",
    "MListBox", "OptionButton", "OptionMenu", "PFListBox", "PullDown", "PushButton",
    "RadioBox", "RadioButton", "Root", "Selection", "Separator", "QuelmDbs", "QuelmJnl",
    "Slider", "TextEdit", "ToggleButton", "ToolBar"};

constexpr std::array<std::string_view, 8> kFieldNames = {
    "??????", "Integer", "Real", "Double", "Name", "Filename", "Dirname", "Text"};

// Every attribute under its name; the internal ones print as "??????".
constexpr std::array<std::string_view, kAttrCount> kAttrNames = {
    "Accel", "Action", "ActTxt", "AppDef", "Bitmap", "Bounds", "CbkAcc", "CbkEch", "CbkFil",
    "CbkHlp", "CbkPck", "CbkUpd", "Default", "Delete", "Exit", "Filter", "Graphics", "Height",
    "HelpKey", "Ident", "IfAppState", "IfFlag", "IfState", "Init", "Interrupt", "JnlNewline",
    "JnlReplace", "JumpDialog", "LastAsDef", "Length", "List", "Line", "Loop", "NoLabel",
    "NoLog", "NotFromList", "Obsolete", "PosGlob", "PosInp", "PosLab", "Prompt", "Return",
    "Select", "SetState", "CurrentChoice", "Tip", "TopLabel", "Transient", "Transparent",
    "Type", "UpdateList", "UpperCase", "Validate", "ValidState", "ValueText", "Width"};

bool IsInternalName(int a) {
  return a == 18 || a == 24 || a == 27 || a == 44 || a == 51 || a == 53 || a == 54;
}

// Accepted attributes per item type, written as in the type table.
constexpr std::array<std::string_view, kItemTypeCount> kAccepted = {
    /*AttDialogBox*/ "ActTxt CbkHlp CbkUpd Default IfAppState IfFlag IfState Init JnlNewline Loop "
                     "Prompt Select",
    /*DefineList*/ "ActTxt CbkFil Ident IfFlag Type",
    /*DialogBox*/ "Accel ActTxt CbkHlp CbkUpd Default Graphics HelpKey Ident IfAppState IfFlag "
                  "IfState Init JnlNewline JnlReplace LastAsDef Line Loop NoLog Obsolete PosGlob "
                  "Prompt Select TopLabel Transient UpdateList Validate CurrentChoice ValidState",
    /*FinalButtons*/ "Action ActTxt CbkAcc CbkHlp CbkUpd HelpKey Ident IfAppState IfFlag IfState "
                     "Init Interrupt PosInp PosLab UpdateList Validate ValidState",
    /*Fixedmenu*/ "",
    /*GraphicsType*/ "",
    /*InputField*/ "ActTxt AppDef Bounds CbkAcc CbkEch CbkHlp CbkPck CbkUpd Default HelpKey "
                   "Ident IfAppState IfFlag IfState Init JnlNewline LastAsDef Length NotFromList "
                   "PosInp PosLab Prompt Select TopLabel Type UpdateList UpperCase Validate "
                   "ValidState ValueText Width",
    /*Label*/ "ActTxt AppDef Bitmap CbkHlp Default HelpKey Ident IfAppState IfFlag IfState "
              "JnlNewline LastAsDef Line PosLab Select Validate CurrentChoice ValidState",
    /*ListBox*/ "ActTxt AppDef CbkAcc CbkEch CbkFil CbkHlp CbkPck CbkUpd Default Filter Height "
                "HelpKey Ident IfAppState IfFlag IfState Init JnlNewline LastAsDef List NoLabel "
                "PosInp PosLab Prompt Return Type UpdateList Validate ValidState ValueText Width",
    /*MainWindow*/ "",
    /*Matrix*/ "Action ActTxt AppDef Bounds CbkAcc CbkHlp Default Height HelpKey Ident "
               "IfAppState IfFlag IfState JnlNewline Length NoLabel PosInp PosLab Prompt Type "
               "Validate ValidState Width",
    /*MenuBar*/ "ActTxt CbkUpd HelpKey Prompt SetState",
    /*MenuButton*/ "Accel ActTxt Bitmap CbkAcc CbkHlp Exit Graphics HelpKey Ident IfAppState "
                   "IfFlag IfState Interrupt JnlNewline JnlReplace Line NoLog Obsolete SetState "
                   "UpdateList Validate ValidState",
    /*MListBox*/ "Action ActTxt AppDef CbkAcc CbkFil CbkHlp CbkUpd Default Filter Height HelpKey "
                 "Ident IfAppState IfFlag IfState Init JnlNewline List NoLabel PosInp PosLab "
                 "Prompt Type Validate ValidState Width",
    /*OptionButton*/ "ActTxt CbkAcc CbkHlp CbkUpd Default Delete HelpKey Ident IfAppState IfFlag "
                     "IfState Init Interrupt JnlNewline JumpDialog Loop Select CurrentChoice "
                     "Transparent UpdateList Validate ValidState",
    /*OptionMenu*/ "ActTxt AppDef CbkHlp Default HelpKey Ident IfAppState IfFlag IfState "
                   "JnlNewline LastAsDef Loop PosInp PosLab Prompt CurrentChoice Validate "
                   "ValidState ValueText",
    /*PFListBox*/ "ActTxt AppDef Bounds CbkFil CbkHlp Default Height HelpKey Ident IfAppState "
                  "IfFlag IfState JnlNewline Length NoLabel PosInp PosLab Prompt Select Type "
                  "Validate ValidState Width",
    /*PullDown*/ "ActTxt CbkUpd Default Graphics HelpKey Ident IfAppState IfFlag IfState "
                 "JnlNewline JnlReplace LastAsDef Line Loop Obsolete Prompt CurrentChoice "
                 "Validate ValidState",
    /*PushButton*/ "Accel ActTxt Bitmap CbkAcc CbkHlp CbkUpd Delete Exit Graphics HelpKey Ident "
                   "IfAppState IfFlag IfState Init Interrupt JnlNewline JnlReplace JumpDialog "
                   "Line NoLog Obsolete PosLab Prompt Return Select SetState Tip UpdateList "
                   "Validate ValidState",
    /*RadioBox*/ "ActTxt AppDef CbkHlp Default HelpKey Ident IfAppState IfFlag IfState "
                 "JnlNewline LastAsDef Loop PosInp PosLab Prompt CurrentChoice Validate "
                 "ValidState ValueText",
    /*RadioButton*/ "ActTxt CbkAcc CbkHlp CbkUpd Default HelpKey Ident IfAppState IfFlag "
                    "IfState Init JnlNewline JumpDialog Loop Prompt Select CurrentChoice "
                    "Transparent UpdateList Validate ValidState",
    /*Root*/ "",
    /*Selection*/ "Action ActTxt CbkAcc CbkHlp CbkUpd HelpKey Ident IfAppState IfFlag IfState "
                  "Init JnlNewline Line NoLog PosInp PosLab Prompt Validate ValidState",
    /*Separator*/ "IfAppState IfFlag IfState PosLab Validate ValidState",
    /*QuelmDbs*/ "ActTxt CbkUpd CbkAcc UpperCase",
    /*QuelmJnl*/ "ActTxt CbkUpd CbkAcc UpperCase",
    /*Slider*/ "",
    /*TextEdit*/ "ActTxt AppDef CbkHlp Default Height HelpKey Ident IfAppState IfFlag IfState "
                 "Init JnlNewline LastAsDef Length PosInp PosLab Prompt UpperCase Validate "
                 "ValidState Width",
    /*ToggleButton*/ "ActTxt AppDef CbkAcc CbkHlp CbkUpd Default HelpKey Ident IfAppState "
                     "IfFlag IfState Init JnlNewline PosLab Prompt UpdateList Validate "
                     "ValidState ValueText",
    /*ToolBar*/ "Ident IfAppState IfFlag IfState"};

using AttrSet = std::bitset<kAttrCount>;

const std::array<AttrSet, kItemTypeCount>& AcceptTable() {
  static const std::array<AttrSet, kItemTypeCount> table = [] {
    std::array<AttrSet, kItemTypeCount> t{};
    for (int i = 0; i < kItemTypeCount; ++i) {
      std::string_view s = kAccepted[static_cast<std::size_t>(i)];
      while (!s.empty()) {
        const std::size_t end = std::min(s.find(' '), s.size());
        const std::string_view word = s.substr(0, end);
        for (int a = 0; a < kAttrCount; ++a) {
          if (kAttrNames[static_cast<std::size_t>(a)] == word) t[static_cast<std::size_t>(i)].set(static_cast<std::size_t>(a));
        }
        s.remove_prefix(std::min(end + 1, s.size()));
      }
    }
    return t;
  }();
  return table;
}

// Attributes held in the common part of the node.
bool IsCommon(int a) {
  switch (static_cast<Attr>(a)) {
    case Attr::ActTxt: case Attr::AppDef: case Attr::Bitmap: case Attr::CbkAcc:
    case Attr::CbkEch: case Attr::CbkFil: case Attr::CbkHlp: case Attr::CbkPck:
    case Attr::CbkUpd: case Attr::Default: case Attr::Graphics: case Attr::HelpKey:
    case Attr::Ident: case Attr::IfAppState: case Attr::IfFlag: case Attr::IfState:
    case Attr::Init: case Attr::Interrupt: case Attr::JnlNewline: case Attr::JnlReplace:
    case Attr::LastAsDef: case Attr::Line: case Attr::Loop: case Attr::NoLog:
    case Attr::Obsolete: case Attr::PosLab: case Attr::Prompt: case Attr::Select:
    case Attr::SetState: case Attr::Tip: case Attr::UpdateList: case Attr::Validate:
    case Attr::ValidState:
      return true;
    default:
      return false;
  }
}

bool HasConstructor(int type) {
  return type >= 0 && type < kItemTypeCount && type != 4 && type != 5 && type != 9 &&
         type != 21 && type != 24 && type != 25 && type != 26;
}

// Types without a setter or getter of their own.
bool HasRecordOps(ItemType t) {
  return t != ItemType::Fixedmenu && t != ItemType::GraphicsType &&
         t != ItemType::MainWindow && t != ItemType::Root && t != ItemType::Slider;
}

void AddUnique(TextList& list, const TextList& names) {
  for (const std::string& n : names) {
    if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
  }
}

void NoteFlagNames(const TextList& names) { AddUnique(menuTree.flagNames, names); }

std::optional<std::string>* CallbackField(MenuItem* n, Attr a) {
  switch (a) {
    case Attr::CbkAcc: return &n->cbkAcc;
    case Attr::CbkEch: return &n->cbkEch;
    case Attr::CbkFil: return &n->cbkFil;
    case Attr::CbkHlp: return &n->cbkHlp;
    case Attr::CbkPck: return &n->cbkPck;
    case Attr::CbkUpd: return &n->cbkUpd;
    default: return nullptr;
  }
}

int* FlagField(MenuItem* n, Attr a) {
  switch (a) {
    case Attr::AppDef: return &n->appDef;
    case Attr::Graphics: return &n->graphics;
    case Attr::Init: return &n->init;
    case Attr::JnlNewline: return &n->jnlNewline;
    case Attr::LastAsDef: return &n->lastAsDef;
    case Attr::Line: return &n->line;
    case Attr::NoLog: return &n->noLog;
    case Attr::Obsolete: return &n->obsolete;
    case Attr::Select: return &n->select;
    case Attr::Validate: return &n->validate;
    case Attr::ValidState: return &n->validState;
    default: return nullptr;
  }
}

TextList* ListField(MenuItem* n, Attr a) {
  switch (a) {
    case Attr::Bitmap: return &n->bitmap;
    case Attr::Default: return &n->defaults;
    case Attr::HelpKey: return &n->helpKey;
    case Attr::Ident: return &n->ident;
    case Attr::IfAppState: return &n->ifAppState;
    case Attr::IfFlag: return &n->ifFlag;
    case Attr::IfState: return &n->ifState;
    case Attr::JnlReplace: return &n->jnlReplace;
    case Attr::Prompt: return &n->prompt;
    case Attr::UpdateList: return &n->updateList;
    default: return nullptr;
  }
}

std::optional<std::string>* TextField(MenuItem* n, Attr a) {
  switch (a) {
    case Attr::ActTxt: return &n->actTxt;
    case Attr::Interrupt: return &n->interrupt;
    case Attr::Loop: return &n->loop;
    case Attr::SetState: return &n->setState;
    case Attr::Tip: return &n->tip;
    default: return CallbackField(n, a);
  }
}

// The generic setter: common attributes into the node's own fields.
int GenericSet(MenuItem* n, int attr, const AttrValue& v) {
  const Attr a = static_cast<Attr>(attr);
  if (std::optional<std::string>* t = TextField(n, a)) {
    *t = v.text;
    return 1;
  }
  if (TextList* l = ListField(n, a)) {
    *l = v.list;
    if (a == Attr::IfFlag) NoteFlagNames(v.list);
    return 1;
  }
  if (int* f = FlagField(n, a)) {
    *f = v.integer;
    return 1;
  }
  if (a == Attr::PosLab) {
    n->posLab = v.pos;
    n->hasPosLab = true;
    return 1;
  }
  return 0;
}

// Case-insensitive match of a choice label the way line mode compares labels.
MenuItem* ChildByValueText(MenuItem* n, std::string_view text) {
  const std::string want = LxLineModeLabel(text);
  MenuItem* abbreviated = nullptr;
  int abbreviations = 0;
  for (auto& c : n->children) {
    if (c->label.empty()) continue;
    const std::string have = LxLineModeLabel(c->label.front());
    if (strlib::TxtEqualNoCase(have, want) != 0) return c.get();
    if (strlib::TxtAbbrevMatch(have, want) != 0) {
      abbreviated = c.get();
      ++abbreviations;
    }
  }
  return abbreviations == 1 ? abbreviated : nullptr;
}

bool IsButton(const MenuItem* n) {
  return n != nullptr && (n->itemType == ItemType::PushButton ||
                          n->itemType == ItemType::MenuButton ||
                          n->itemType == ItemType::OptionButton ||
                          n->itemType == ItemType::RadioButton);
}

// The words an Action attribute of a multiple list box or a matrix may hold.
bool ListActionWords(ItemType t, const TextList& words) {
  static constexpr const char* kList[] = {"ONLY", "INCLUDE", "EXCLUDE", "NONE", "REQUIRED"};
  static constexpr const char* kMatrix[] = {"ONLY", "INCLUDE", "EXCLUDE", "INSERT", "OVERWRITE",
                                            "NONE", "REQUIRED"};
  using Words = std::span<const char* const>;
  const Words known = t == ItemType::Matrix ? Words(kMatrix) : Words(kList);
  for (const std::string& w : words) {
    const bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) {
      return strlib::TxtAbbrevMatch(k, w) != 0;
    });
    if (!ok) return false;
  }
  return true;
}

// The item type's own setter.  1 stored, 0 refused.
int TypeSet(MenuItem* n, int attr, const AttrValue& v) {
  TypeData& d = *n->data;
  const ItemType t = n->itemType;
  const Attr a = static_cast<Attr>(attr);
  // Dialog attributes that also belong to the dialog's holder button.
  if (t == ItemType::DialogBox) {
    MenuItem* holder = n->parent;
    const bool topLevel = holder != nullptr && LxEnclosingDialog(holder) == nullptr;
    if ((a == Attr::Graphics || a == Attr::Line || a == Attr::Obsolete) && topLevel &&
        IsButton(holder)) {
      GenericSet(holder, attr, v);
    } else if ((a == Attr::Validate || a == Attr::ValidState || a == Attr::IfAppState ||
                a == Attr::IfFlag || a == Attr::IfState) && holder != nullptr &&
               holder->itemType != ItemType::Root && holder->itemType != ItemType::MainWindow) {
      if (LxItemAccepts(holder->itemType, attr)) GenericSet(holder, attr, v);
    }
  }
  if (t == ItemType::PullDown &&
      (a == Attr::IfAppState || a == Attr::IfFlag || a == Attr::IfState)) {
    AddUnique(*ListField(n, a), v.list);
    if (a == Attr::IfFlag) NoteFlagNames(v.list);
    return 1;
  }
  if (a == Attr::Exit) menuTree.exitItem = n;
  if (t == ItemType::MenuBar && a == Attr::SetState) {
    GenericSet(n, attr, v);
    LxSetCurrentState(v.text, true);
    return 1;
  }
  if (t == ItemType::ListBox && a == Attr::Default && !v.list.empty()) d.valueText = v.list.front();
  if (IsCommon(attr)) return GenericSet(n, attr, v);

  switch (a) {
    case Attr::Accel: d.accel = v.text; return 1;
    case Attr::Action:
      if ((t == ItemType::MListBox || t == ItemType::Matrix) && !ListActionWords(t, v.list)) {
        return 0;
      }
      d.action = v.list;
      return 1;
    case Attr::Bounds:
      if (t == ItemType::InputField && d.fieldType != FieldType::Integer &&
          d.fieldType != FieldType::Real && d.fieldType != FieldType::Double) {
        return 0;
      }
      d.bounds = v.bounds;
      return 1;
    case Attr::Delete: d.deleteFlag = v.integer; return 1;
    case Attr::Exit: d.exitFlag = v.integer; return 1;
    case Attr::Filter: d.filter = v.integer; return 1;
    case Attr::Height: d.height = v.integer; return 1;
    case Attr::JumpDialog: d.jumpDialog = v.node; return 1;
    case Attr::Length: d.length = v.integer; return 1;
    case Attr::List: d.list = v.list; return 1;
    case Attr::NoLabel: d.noLabel = v.integer; return 1;
    case Attr::NotFromList: d.notFromList = v.list; return 1;
    case Attr::PosGlob: d.posGlob = v.pos; return 1;
    case Attr::PosInp: d.posInp = v.pos; d.hasPosInp = true; return 1;
    case Attr::Return: d.returnFlag = v.integer; return 1;
    case Attr::CurrentChoice: d.currentChoice = v.node; return 1;
    case Attr::TopLabel: d.topLabel = v.text; return 1;
    case Attr::Transient: d.transient = v.integer; return 1;
    case Attr::Transparent: d.transparent = v.integer; return 1;
    case Attr::Type:
      d.typeList = v.list;
      d.typeSlots.fill(FieldType::Text);
      if (t == ItemType::InputField && d.fieldType == FieldType::Filename) return 1;
      for (std::size_t i = 0; i < v.list.size() && i < d.typeSlots.size(); ++i) {
        const int f = LxFieldTypeByName(v.list[i]);
        d.typeSlots[i] = static_cast<FieldType>(f > 0 ? f : 7);
      }
      // A defined list and a prompt-field list box hold values of one type.
      if (t == ItemType::DefineList || t == ItemType::PFListBox) d.fieldType = d.typeSlots[0];
      return 1;
    case Attr::UpperCase: d.upperCase = v.integer; return 1;
    case Attr::Width: d.width = v.integer; return 1;
    case Attr::ValueText:
      if (t == ItemType::ToggleButton) {
        const int on = strlib::TxtAbbrevMatch("ON", v.text);
        const int off = strlib::TxtAbbrevMatch("OFF", v.text);
        const bool exactOn = strlib::TxtEqualNoCase("ON", v.text) != 0;
        const bool exactOff = strlib::TxtEqualNoCase("OFF", v.text) != 0;
        if (exactOn || (on != 0 && off == 0)) d.toggleOn = 1;
        else if (exactOff || (off != 0 && on == 0)) d.toggleOn = 0;
        else return 0;
        return 1;
      }
      if (t == ItemType::RadioBox || t == ItemType::OptionMenu) {
        MenuItem* c = ChildByValueText(n, v.text);
        if (c == nullptr) return 0;
        d.currentChoice = c;
        return 1;
      }
      d.valueText = v.text;
      return 1;
    default:
      return 0;
  }
}

void StartValues(MenuItem* n, int fieldType) {
  TypeData& d = *n->data;
  switch (n->itemType) {
    case ItemType::DialogBox: d.posGlob = {100.0f, 100.0f}; break;
    case ItemType::InputField:
      d.fieldType = static_cast<FieldType>(fieldType);
      d.length = 80;
      d.width = 20;
      break;
    case ItemType::MenuBar:
    case ItemType::ToolBar: n->prompt = {"# "}; break;
    case ItemType::OptionMenu: n->posLab = {1.0f, 1.0f}; n->hasPosLab = true; break;
    case ItemType::TextEdit:
      d.height = 5;
      d.length = 132;
      d.width = 40;
      d.closed = 1;
      break;
    case ItemType::ListBox:
    case ItemType::PFListBox:
    case ItemType::DefineList: d.fieldType = FieldType::Text; break;
    default: break;
  }
  d.typeSlots.fill(FieldType::Text);
}

// The common part, as the generic copier takes it.
void CopyCommon(const MenuItem& s, MenuItem& c) {
  c.itemType = s.itemType;
  c.label = s.label; c.bitmap = s.bitmap; c.ident = s.ident; c.helpKey = s.helpKey;
  c.prompt = s.prompt; c.defaults = s.defaults; c.updateList = s.updateList;
  c.ifState = s.ifState; c.ifAppState = s.ifAppState; c.ifFlag = s.ifFlag;
  c.jnlReplace = s.jnlReplace;
  c.tip = s.tip; c.loop = s.loop; c.actTxt = s.actTxt; c.interrupt = s.interrupt;
  c.setState = s.setState;
  c.cbkAcc = s.cbkAcc; c.cbkFil = s.cbkFil; c.cbkUpd = s.cbkUpd; c.cbkHlp = s.cbkHlp;
  c.cbkPck = s.cbkPck; c.cbkEch = s.cbkEch;
  c.posLab = s.posLab; c.hasPosLab = s.hasPosLab;
  c.appDef = s.appDef; c.lastAsDef = s.lastAsDef; c.select = s.select; c.noLog = s.noLog;
  c.init = s.init; c.reserved = s.reserved; c.validate = s.validate;
  c.disabledMark = s.disabledMark; c.validState = s.validState; c.graphics = s.graphics;
  c.line = s.line; c.obsolete = s.obsolete; c.jnlNewline = s.jnlNewline;
  c.ops = s.ops;
}

bool PlainCopier(ItemType t) {
  return t == ItemType::MenuBar || t == ItemType::Separator || t == ItemType::ToggleButton ||
         t == ItemType::ToolBar;
}

}  // namespace

std::string_view LxItemTypeName(int type) {
  if (type < 0 || type >= kItemTypeCount) return "??????";
  return kTypeNames[static_cast<std::size_t>(type)];
}

std::string_view LxFieldTypeName(int type) {
  if (type < 1 || type > 7) return "??????";
  return kFieldNames[static_cast<std::size_t>(type)];
}

std::string_view LxAttrName(int attr) {
  if (attr < 0 || attr >= kAttrCount || IsInternalName(attr)) return "??????";
  return kAttrNames[static_cast<std::size_t>(attr)];
}

std::string LxItemDeclName(const MenuItem* node) {
  if (node->itemType == ItemType::InputField && node->data) {
    return std::string(LxFieldTypeName(static_cast<int>(node->data->fieldType)));
  }
  return std::string(LxItemTypeName(static_cast<int>(node->itemType)));
}

bool LxItemAccepts(ItemType type, int attr) {
  const int t = static_cast<int>(type);
  if (t < 0 || t >= kItemTypeCount || attr < 0 || attr >= kAttrCount) return false;
  return AcceptTable()[static_cast<std::size_t>(t)].test(static_cast<std::size_t>(attr));
}

void LxReportItem(std::string_view text, const MenuItem* node, bool asParent) {
  std::string m(text);
  if (asParent) m += "\nParent is: ";
  if (node != nullptr) {
    m += LxItemTypeName(static_cast<int>(node->itemType));
    if (!node->label.empty()) m += ": " + node->label.front();
  } else {
    m += "(NULL)";
  }
  m += "\n";
  LxMsgShow(m, 102, node != nullptr ? node->window : 0);
}

MenuItem* LxMenuItemAlloc(MenuItem* parent, ItemType type) {
  auto node = std::make_unique<MenuItem>();
  node->itemType = type;
  node->data = std::make_unique<TypeData>();
  if (parent == nullptr) {
    MenuItem* raw = node.get();
    menuTree.root = std::move(node);
    return raw;
  }
  return LxMenuAppend(parent, std::move(node));
}

MenuItem* LxMenuItemNew(MenuItem* parent, int type, int fieldType) {
  if (!HasConstructor(type)) {
    LxReportItem(std::string("LxMenuItemNew called with illegal menuitem type: ") +
                     std::string(LxItemTypeName(type)),
                 parent, true);
    return nullptr;
  }
  if (static_cast<ItemType>(type) == ItemType::DefineList && parent != nullptr) {
    if (menuTree.listRoot == nullptr) {
      menuTree.listRoot = parent;
    } else if (menuTree.listRoot != parent) {
      LxMsgShow("ListNew called with two different root nodes.\n", 102);
    }
  }
  MenuItem* n = LxMenuItemAlloc(parent, static_cast<ItemType>(type));
  StartValues(n, fieldType);
  return n;
}

MenuItem* LxMenuItemCopy(const MenuItem* node, MenuItem* newParent) {
  if (node == nullptr) return nullptr;
  const int t = static_cast<int>(node->itemType);
  if (!HasConstructor(t) || node->itemType == ItemType::DefineList) {
    LxReportItem("LxMenuItemCopy called with illegal menuitem: ", node, false);
    return nullptr;
  }
  auto copy = std::make_unique<MenuItem>();
  CopyCommon(*node, *copy);
  copy->data = std::make_unique<TypeData>();
  if (!PlainCopier(node->itemType)) {
    *copy->data = *node->data;
    // Line-mode and window state starts afresh; links into the source tree
    // are never carried over.
    copy->data->jumpDialog = nullptr;
    copy->data->currentChoice = nullptr;
    copy->data->contentShown = 0;
    if (node->itemType == ItemType::TextEdit) copy->data->closed = 1;
  } else if (node->itemType == ItemType::ToggleButton) {
    copy->data->toggleOn = node->data->toggleOn;
  } else {
    StartValues(copy.get(), 0);
    copy->prompt = node->prompt;
  }
  return LxMenuAppend(newParent, std::move(copy));
}

MenuItem* LxMenuTreeCopy(const MenuItem* node, MenuItem* newParent) {
  MenuItem* c = LxMenuItemCopy(node, newParent);
  if (c == nullptr) return nullptr;
  for (const auto& child : node->children) {
    if (child->placeholder) continue;
    LxMenuTreeCopy(child.get(), c);
  }
  return c;
}

int LxMenuItemSetAttrib(MenuItem* node, int attr, const AttrValue& value) {
  if (node == nullptr) return 0;
  if (node->itemType == ItemType::QuelmDbs || node->itemType == ItemType::QuelmJnl) {
    return LxSetQuelmJnlDbsAttrib(attr, value);
  }
  if (!HasRecordOps(node->itemType) || !node->data) {
    LxReportItem("LxMenuItemSetAttrib called with illegal menuitem: ", node, false);
    return 0;
  }
  if (!LxItemAccepts(node->itemType, attr)) return 0;
  return TypeSet(node, attr, value);
}

int LxMenuItemGetAttrib(const MenuItem* node, int attr, AttrOut& out) {
  if (node == nullptr) return 0;
  if (!HasRecordOps(node->itemType) || node->itemType == ItemType::QuelmDbs ||
      node->itemType == ItemType::QuelmJnl || !node->data) {
    LxReportItem("LxMenuItemGetAttrib called with illegal menuitem: ", node, false);
    return 0;
  }
  if (!LxItemAccepts(node->itemType, attr)) return 0;
  out = AttrOut{};
  MenuItem* n = const_cast<MenuItem*>(node);
  const Attr a = static_cast<Attr>(attr);
  if (IsCommon(attr)) {
    if (attr < 2 || attr > 53) return 0;
    if (std::optional<std::string>* t = TextField(n, a)) {
      out.text = t->has_value() ? &**t : nullptr;
    } else if (TextList* l = ListField(n, a)) {
      out.list = l;
    } else if (int* f = FlagField(n, a)) {
      out.integer = *f;
    } else if (a == Attr::PosLab) {
      out.pos = n->posLab;
    }
    return 1;
  }
  static const std::string kOn = "On", kOff = "Off";
  TypeData& d = *n->data;
  switch (a) {
    case Attr::Accel: out.text = &d.accel; break;
    case Attr::Action: out.list = &d.action; break;
    case Attr::Bounds: out.bounds = &d.bounds; break;
    case Attr::Delete: out.integer = d.deleteFlag; break;
    case Attr::Exit: out.integer = d.exitFlag; break;
    case Attr::Filter: out.integer = d.filter; break;
    case Attr::Height: out.integer = d.height; break;
    case Attr::JumpDialog: out.node = d.jumpDialog; break;
    case Attr::Length: out.integer = d.length; break;
    case Attr::List: out.list = &d.list; break;
    case Attr::NoLabel: out.integer = d.noLabel; break;
    case Attr::NotFromList: out.list = &d.notFromList; break;
    case Attr::PosGlob: out.pos = d.posGlob; break;
    case Attr::PosInp: out.pos = d.posInp; break;
    case Attr::Return: out.integer = d.returnFlag; break;
    case Attr::CurrentChoice: out.node = d.currentChoice; break;
    case Attr::TopLabel: out.text = d.topLabel ? &*d.topLabel : nullptr; break;
    case Attr::Transient: out.integer = d.transient; break;
    case Attr::Transparent: out.integer = d.transparent; break;
    case Attr::Type: out.list = &d.typeList; break;
    case Attr::UpperCase: out.integer = d.upperCase; break;
    case Attr::Width: out.integer = d.width; break;
    case Attr::ValueText:
      if (node->itemType == ItemType::ToggleButton) {
        out.text = d.toggleOn != 0 ? &kOn : &kOff;
      } else if (node->itemType == ItemType::RadioBox ||
                 node->itemType == ItemType::OptionMenu) {
        out.text = d.currentChoice != nullptr && !d.currentChoice->label.empty()
                       ? &d.currentChoice->label.front()
                       : nullptr;
      } else {
        out.text = d.valueText ? &*d.valueText : nullptr;
      }
      break;
    default: return 0;
  }
  return 1;
}

int LxMenuItemSetAction(MenuItem* n, const TextList& action) {
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::Action), AttrValue::List(action));
}
int LxMenuItemSetBounds(MenuItem* n, const Bounds& bounds) {
  AttrValue v;
  v.bounds = bounds;
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::Bounds), v);
}
int LxMenuItemSetDelete(MenuItem* n) {
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::Delete), AttrValue::Int(1));
}
int LxMenuItemSetJumpDialog(MenuItem* n, MenuItem* dialog) {
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::JumpDialog), AttrValue::Node(dialog));
}
int LxMenuItemSetLength(MenuItem* n, int length) {
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::Length), AttrValue::Int(length));
}
int LxMenuItemSetReturn(MenuItem* n) {
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::Return), AttrValue::Int(1));
}
int LxMenuItemSetCurrentChoice(MenuItem* n, MenuItem* choice) {
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::CurrentChoice), AttrValue::Node(choice));
}
int LxMenuItemSetValueText(MenuItem* n, std::string_view text) {
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::ValueText),
                             AttrValue::Text(std::string(text)));
}
int LxMenuItemSetWidth(MenuItem* n, int width) {
  return LxMenuItemSetAttrib(n, static_cast<int>(Attr::Width), AttrValue::Int(width));
}
int LxMenuItemSetPosition(MenuItem* n, int attr, double col, double row) {
  return LxMenuItemSetAttrib(n, attr,
                             AttrValue::Pos(static_cast<float>(col), static_cast<float>(row)));
}

namespace {
// Quiet read for the convenience forms: types without a getter hold nothing.
bool QuietGet(const MenuItem* n, Attr a, AttrOut& out) {
  if (n == nullptr || !HasRecordOps(n->itemType) || n->itemType == ItemType::QuelmDbs ||
      n->itemType == ItemType::QuelmJnl) {
    return false;
  }
  return LxMenuItemGetAttrib(n, static_cast<int>(a), out) == 1;
}
}  // namespace

int LxMenuItemGetInt(const MenuItem* n, int attr) {
  AttrOut out;
  return QuietGet(n, static_cast<Attr>(attr), out) ? out.integer : 0;
}
int LxMenuItemGetExit(const MenuItem* n) { return LxMenuItemGetInt(n, static_cast<int>(Attr::Exit)); }
int LxMenuItemGetGraphics(const MenuItem* n) {
  return LxMenuItemGetInt(n, static_cast<int>(Attr::Graphics));
}
int LxMenuItemGetLine(const MenuItem* n) { return LxMenuItemGetInt(n, static_cast<int>(Attr::Line)); }
int LxMenuItemGetReturn(const MenuItem* n) {
  return LxMenuItemGetInt(n, static_cast<int>(Attr::Return));
}
int LxMenuItemGetTransparent(const MenuItem* n) {
  return LxMenuItemGetInt(n, static_cast<int>(Attr::Transparent));
}
MenuItem* LxMenuItemGetJumpDialog(const MenuItem* n) {
  AttrOut out;
  return QuietGet(n, Attr::JumpDialog, out) ? out.node : nullptr;
}
MenuItem* LxMenuItemGetCurrentChoice(const MenuItem* n) {
  AttrOut out;
  return QuietGet(n, Attr::CurrentChoice, out) ? out.node : nullptr;
}
const std::string* LxMenuItemGetValueText(const MenuItem* n) {
  AttrOut out;
  return QuietGet(n, Attr::ValueText, out) ? out.text : nullptr;
}
const TextList* LxMenuItemGetList(const MenuItem* n) {
  AttrOut out;
  return QuietGet(n, Attr::List, out) ? out.list : nullptr;
}
const TextList* LxMenuItemGetNotFromList(const MenuItem* n) {
  AttrOut out;
  return QuietGet(n, Attr::NotFromList, out) ? out.list : nullptr;
}

MenuItem* LxMenuAppend(MenuItem* parent, std::unique_ptr<MenuItem> node) {
  node->parent = parent;
  node->children.clear();
  MenuItem* raw = node.get();
  parent->children.push_back(std::move(node));
  return raw;
}

std::unique_ptr<MenuItem> LxMenuUnlink(MenuItem* node) {
  if (node == nullptr || node->parent == nullptr) return nullptr;
  auto& list = node->parent->children;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == node) {
      std::unique_ptr<MenuItem> owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

MenuItem* LxMenuNext(const MenuItem* node) {
  if (node == nullptr || node->parent == nullptr) return nullptr;
  const auto& list = node->parent->children;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == node) return i + 1 < list.size() ? list[i + 1].get() : nullptr;
  }
  return nullptr;
}

MenuItem* LxMenuFirstChild(const MenuItem* node) {
  return node == nullptr || node->children.empty() ? nullptr : node->children.front().get();
}

int LxFieldTypeByName(std::string_view name) {
  for (int f = 1; f <= 7; ++f) {
    if (strlib::TxtEqualNoCase(kFieldNames[static_cast<std::size_t>(f)], name) != 0) return f;
  }
  return 0;
}

int LegalMenuChild(const MenuItem* parent, int childType, std::string* refusal) {
  std::string text;
  using T = ItemType;
  const T p = parent->itemType;
  const bool contentParent = p == T::Label || p == T::RadioButton || p == T::OptionButton ||
                             p == T::AttDialogBox || p == T::DialogBox || p == T::Selection;
  bool legal = false;
  switch (static_cast<T>(childType)) {
    case T::AttDialogBox: legal = p == T::PushButton || p == T::OptionButton; break;
    case T::DialogBox:
      legal = p == T::Fixedmenu || p == T::MenuBar || p == T::MenuButton ||
              p == T::OptionButton || p == T::PullDown || p == T::PushButton;
      break;
    case T::Fixedmenu:
    case T::PullDown:
    case T::MenuButton: legal = p == T::MenuBar || p == T::Fixedmenu || p == T::PullDown; break;
    case T::MenuBar:
    case T::ToolBar: legal = p == T::MainWindow; break;
    case T::OptionButton: legal = p == T::OptionMenu; break;
    case T::RadioButton: legal = p == T::RadioBox; break;
    case T::PushButton: legal = contentParent || p == T::PullDown || p == T::ToolBar; break;
    case T::Separator: legal = contentParent || p == T::Fixedmenu || p == T::PullDown; break;
    case T::QuelmDbs:
    case T::QuelmJnl: legal = p == T::Root; break;
    case T::DefineList:
    case T::GraphicsType:
    case T::MainWindow:
    case T::Root: {
      text = "Unknown menuitem: " + std::string(LxItemTypeName(childType)) + "  Number: " +
             NumText(childType) + "\n" + "identified in routine: LegalMenuChild\n";
      legal = false;
      break;
    }
    default: legal = contentParent; break;
  }
  if (legal) return 1;
  text += std::string(LxItemTypeName(childType)) + " cannot be a child of: " +
          std::string(LxItemTypeName(static_cast<int>(p))) + "\n";
  if (refusal != nullptr) {
    *refusal = text;
  } else {
    LxMsgShow(text, 102);
  }
  return 0;
}

void LxDialogNameSet(MenuItem* dialog, std::string_view name) {
  for (auto& entry : menuTree.dialogNames) {
    if (entry.first == dialog) {
      entry.second = std::string(name);
      return;
    }
  }
  menuTree.dialogNames.emplace_back(dialog, std::string(name));
}

MenuItem* LxDialogFind(std::string_view name) {
  for (const auto& entry : menuTree.dialogNames) {
    if (entry.second == name) return entry.first;
  }
  return nullptr;
}

void MenuTreeResetForTest() { menuTree = MenuTreeState{}; }

}  // namespace lorvix
