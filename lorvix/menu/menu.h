// The menu tree of the user-interface library.
//
// Every menu bar, pull-down, button, dialog and dialog field is one node of a
// single tree that the menu description builds.  The window front end shows
// the tree as menus and dialogs; line mode walks the same tree as commands and
// prompts.  A node carries the fields common to all item types plus the item
// type's own data; attributes are set and read by number through
// LxMenuItemSetAttrib and LxMenuItemGetAttrib, so that the parser, the journal
// and the messages share one numbering.
//
// Invariants: a node owns its children (description order) and every text it
// holds; `parent` is the node above (null only for the Root); a node is in
// exactly one child list.  Item-type and attribute numbers are stored values
// and never change.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lorvix/cbk/store.h"  // FieldType

namespace lorvix {

enum class ItemType : int {
  AttDialogBox = 0, DefineList = 1, DialogBox = 2, FinalButtons = 3, Fixedmenu = 4,
  GraphicsType = 5, InputField = 6, Label = 7, ListBox = 8, MainWindow = 9, Matrix = 10,
  MenuBar = 11, MenuButton = 12, MListBox = 13, OptionButton = 14, OptionMenu = 15,
  PFListBox = 16, PullDown = 17, PushButton = 18, RadioBox = 19, RadioButton = 20, Root = 21,
  Selection = 22, Separator = 23, QuelmDbs = 24, QuelmJnl = 25, Slider = 26, TextEdit = 27,
  ToggleButton = 28, ToolBar = 29
};
inline constexpr int kItemTypeCount = 30;


enum class Attr : int {
  Accel = 0, Action, ActTxt, AppDef, Bitmap, Bounds, CbkAcc, CbkEch, CbkFil, CbkHlp, CbkPck,
  CbkUpd, Default, Delete, Exit, Filter, Graphics, Height, HelpKey, Ident, IfAppState, IfFlag,
  IfState, Init, Interrupt, JnlNewline, JnlReplace, JumpDialog, LastAsDef, Length, List, Line,
  Loop, NoLabel, NoLog, NotFromList, Obsolete, PosGlob, PosInp, PosLab, Prompt, Return, Select,
  SetState, CurrentChoice, Tip, TopLabel, Transient, Transparent, Type, UpdateList, UpperCase,
  Validate, ValidState, ValueText, Width
};
inline constexpr int kAttrCount = 56;

using TextList = std::vector<std::string>;

// Column and row in character units.
struct Position {
  float col = 0.0f;
  float row = 0.0f;
  bool operator==(const Position&) const = default;
};

// Kinds of a range end: lower 2 "[", 1 "<", 0 "*"; upper 4 "]", 3 ">", 0 "*".
struct Range {
  int lowKind = 0;
  double low = 0.0;
  int upKind = 0;
  double up = 0.0;
  bool operator==(const Range&) const = default;
};
using Bounds = std::vector<Range>;

struct MenuItem;
using MenuOp = void (*)(MenuItem* node);

// The nine operation slots, in their fixed order.
struct MenuOps {
  MenuOp read = nullptr;
  MenuOp toStore = nullptr;
  MenuOp fromStore = nullptr;
  MenuOp refresh = nullptr;
  MenuOp show = nullptr;
  MenuOp afterFill = nullptr;
  MenuOp create = nullptr;
  MenuOp menusChanged = nullptr;
  MenuOp destroy = nullptr;
};

// The item type's own data.  One record serves every type; which fields a type
// uses follows from the attributes it accepts.
struct TypeData {
  std::string accel;
  std::optional<std::string> topLabel;
  Position posGlob;
  Position posInp;
  bool hasPosInp = false;
  int transient = 0;
  MenuItem* currentChoice = nullptr;  // chosen entry, or the chosen dialog branch
  MenuItem* jumpDialog = nullptr;     // the dialog a RefJump names
  FieldType fieldType{};  // 0 for items that are no field
  int length = 0;
  int width = 0;
  int height = 0;
  std::optional<std::string> valueText;
  int upperCase = 0;
  Bounds bounds;
  TextList notFromList;
  TextList list;  // List idents
  TextList typeList;  // Type texts as written (file filters of a Filename field)
  std::array<FieldType, 10> typeSlots{};  // field types of the Type attribute
  int exitFlag = 0;
  int deleteFlag = 0;
  int returnFlag = 0;
  int transparent = 0;
  int filter = 0;
  int noLabel = 0;
  int toggleOn = 0;
  int contentShown = 0;
  TextList action;
  std::vector<std::string> lines;  // TextEdit
  int closed = 0;
  int filled = 0;  // DefineList: fill callback ran; InputField: NotFromList lists filled
  TextList values;  // DefineList
};

struct MenuItem {
  MenuItem* parent = nullptr;
  std::vector<std::unique_ptr<MenuItem>> children;
  long window = 0;
  long spare = 0;
  ItemType itemType = ItemType::Root;
  TextList label;
  TextList bitmap;
  TextList ident;
  TextList helpKey;
  TextList prompt;
  TextList defaults;
  int appDef = 0;
  int lastAsDef = 0;
  std::optional<std::string> tip;
  std::optional<std::string> loop;
  int select = 0;
  int noLog = 0;
  Position posLab;
  bool hasPosLab = false;
  std::optional<std::string> actTxt;
  int init = 0;
  int reserved = 0;
  std::optional<std::string> cbkAcc, cbkFil, cbkUpd, cbkHlp, cbkPck, cbkEch;
  MenuOps ops;
  TextList updateList;
  std::optional<std::string> interrupt;
  std::optional<std::string> setState;
  TextList ifState;
  TextList ifAppState;
  TextList ifFlag;
  int validate = 0;
  int disabledMark = 0;
  int validState = -1;
  int graphics = 0;
  int line = 0;
  int obsolete = 0;
  TextList jnlReplace;
  int jnlNewline = 0;
  // Root only: start-up kind (1 database, 0 journal) and the program name.
  int startupKind = -1;
  std::string programName;
  // Place-holder of a reference in its parent's child list (parser only).
  bool placeholder = false;
  std::unique_ptr<TypeData> data;
};

// The value handed to LxMenuItemSetAttrib; which member counts follows from
// the attribute's argument kind.
struct AttrValue {
  std::string text;
  TextList list;
  int integer = 0;
  Position pos;
  Bounds bounds;
  MenuItem* node = nullptr;
  static AttrValue Text(std::string t) { AttrValue v; v.text = std::move(t); return v; }
  static AttrValue List(TextList l) { AttrValue v; v.list = std::move(l); return v; }
  static AttrValue Int(int i) { AttrValue v; v.integer = i; return v; }
  static AttrValue Pos(float c, float r) { AttrValue v; v.pos = {c, r}; return v; }
  static AttrValue Node(MenuItem* n) { AttrValue v; v.node = n; return v; }
};

// What LxMenuItemGetAttrib hands back: the stored field itself, not a copy.
struct AttrOut {
  const std::string* text = nullptr;  // null for an absent text
  const TextList* list = nullptr;
  int integer = 0;
  Position pos;
  const Bounds* bounds = nullptr;
  MenuItem* node = nullptr;
};

// ---- names ----------------------------------------------------------------
std::string_view LxItemTypeName(int type);   // "??????" when unknown
std::string_view LxFieldTypeName(int type);  // "??????" when unknown
std::string_view LxAttrName(int attr);       // "??????" for the internal ones
// The type name a message prints: an InputField shows its field type.
std::string LxItemDeclName(const MenuItem* node);
// Whether an item type accepts an attribute (the table of accepted ones).
bool LxItemAccepts(ItemType type, int attr);

// ---- the four operations ---------------------------------------------------
MenuItem* LxMenuItemNew(MenuItem* parent, int type, int fieldType = 0);
MenuItem* LxMenuItemCopy(const MenuItem* node, MenuItem* newParent);
// A whole subtree, depth first in sibling order.
MenuItem* LxMenuTreeCopy(const MenuItem* node, MenuItem* newParent);
int LxMenuItemSetAttrib(MenuItem* node, int attr, const AttrValue& value);
int LxMenuItemGetAttrib(const MenuItem* node, int attr, AttrOut& out);

// Convenience forms.
int LxMenuItemSetAction(MenuItem* node, const TextList& action);
int LxMenuItemSetBounds(MenuItem* node, const Bounds& bounds);
int LxMenuItemSetDelete(MenuItem* node);
int LxMenuItemSetJumpDialog(MenuItem* node, MenuItem* dialog);
int LxMenuItemSetLength(MenuItem* node, int length);
int LxMenuItemSetReturn(MenuItem* node);
int LxMenuItemSetCurrentChoice(MenuItem* node, MenuItem* choice);
int LxMenuItemSetValueText(MenuItem* node, std::string_view text);
int LxMenuItemSetWidth(MenuItem* node, int width);
int LxMenuItemSetPosition(MenuItem* node, int attr, double col, double row);
int LxMenuItemGetExit(const MenuItem* node);
int LxMenuItemGetGraphics(const MenuItem* node);
MenuItem* LxMenuItemGetJumpDialog(const MenuItem* node);
int LxMenuItemGetLine(const MenuItem* node);
int LxMenuItemGetReturn(const MenuItem* node);
int LxMenuItemGetTransparent(const MenuItem* node);
MenuItem* LxMenuItemGetCurrentChoice(const MenuItem* node);
const std::string* LxMenuItemGetValueText(const MenuItem* node);
const TextList* LxMenuItemGetList(const MenuItem* node);
const TextList* LxMenuItemGetNotFromList(const MenuItem* node);
// Integer value of any attribute (flags, integers); 0 when not held.
int LxMenuItemGetInt(const MenuItem* node, int attr);

// ---- tree editing ----------------------------------------------------------
// Append as the last child; the node must not be in another list.
MenuItem* LxMenuAppend(MenuItem* parent, std::unique_ptr<MenuItem> node);
// Take a node out of its parent's list; null when it is not there.
std::unique_ptr<MenuItem> LxMenuUnlink(MenuItem* node);
// The next sibling; null for the last.
MenuItem* LxMenuNext(const MenuItem* node);
MenuItem* LxMenuFirstChild(const MenuItem* node);
// A bare node of any type under a parent (no constructor check): the Root,
// the MainWindow and the start-up item are made this way.
MenuItem* LxMenuItemAlloc(MenuItem* parent, ItemType type);
// The parent test of the menu language; 1 legal.  The refusal goes to
// `refusal` when given, else it is reported at error level.
int LegalMenuChild(const MenuItem* parent, int childType, std::string* refusal = nullptr);
// Field type of a type name ("INTEGER" ... "TEXT", any case); 0 when none.
int LxFieldTypeByName(std::string_view name);

// ---- dialog names ---------------------------------------------------------
void LxDialogNameSet(MenuItem* dialog, std::string_view name);
MenuItem* LxDialogFind(std::string_view name);

// ---- library-wide tree state ----------------------------------------------
struct MenuTreeState {
  std::unique_ptr<MenuItem> root;
  MenuItem* mainWindow = nullptr;
  MenuItem* menuBar = nullptr;
  MenuItem* exitItem = nullptr;
  MenuItem* listRoot = nullptr;  // the one root that DefineLists stand under
  TextList flagNames;            // every IfFlag name, once
  std::vector<std::pair<MenuItem*, std::string>> dialogNames;
};
inline MenuTreeState menuTree;
void MenuTreeResetForTest();

// Report `text`, a line end, "Parent is: " or the node's type name with its
// first label, at error level with the node's window as owner.
void LxReportItem(std::string_view text, const MenuItem* node, bool asParent);

}  // namespace lorvix
