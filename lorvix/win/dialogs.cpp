#include "lorvix/win/dialogs.h"

#include <algorithm>
#include <cmath>

#include "platform/sys/sys.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/menu/query.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

using win::Handle;
using T = ItemType;

// The client size of the dialog templates in pixels: 86 x 33 and 183 x 92
// dialog units of the dialog font (a unit is a quarter of its average
// character width and an eighth of its line height).
constexpr int kDialogTemplateW = 86, kDialogTemplateH = 33;
constexpr int kStartupTemplateW = 183, kStartupTemplateH = 92;
constexpr int kScrollBarW = 16;

win::Api& Api() { return *frontEnd.api; }
int Round(double v) { return static_cast<int>(std::lround(v)); }

bool IsBox(const MenuItem* n) {
  return n != nullptr && (n->itemType == T::DialogBox || n->itemType == T::AttDialogBox);
}
bool IsOpenAtt(const MenuItem* n) {
  return n != nullptr && n->itemType == T::AttDialogBox &&
         std::find(frontEnd.openAtts.begin(), frontEnd.openAtts.end(), n) != frontEnd.openAtts.end();
}
// Whether the read, write, update and destroy walks go into a child: any
// item but a dialog, and an attached dialog while it is open.
bool Walks(const MenuItem* c) { return !IsBox(c) || IsOpenAtt(c); }

ItemWindows& Win(const MenuItem* n) { return frontEnd.items[n]; }
Handle ControlOf(const MenuItem* n) {
  const auto it = frontEnd.items.find(n);
  return it != frontEnd.items.end() ? it->second.control : 0;
}

// The DialogBox an item stands in (the item itself for a DialogBox).
MenuItem* DialogOf(const MenuItem* n) {
  for (; n != nullptr; n = n->parent) {
    if (n->itemType == T::DialogBox) return const_cast<MenuItem*>(n);
  }
  return nullptr;
}
Handle DialogWindow(const MenuItem* n) {
  const MenuItem* d = DialogOf(n);
  return d != nullptr ? static_cast<Handle>(d->window) : 0;
}

std::string FirstLabel(const MenuItem* n) { return n->label.empty() ? std::string() : n->label.front(); }
int Chars(const std::string& s) { return static_cast<int>(s.size()); }
int CharW() { return frontEnd.charW; }
// A text's width: the larger of its width in the dialog font and its
// characters at the character width.
int TextW(const std::string& s) { return std::max(Api().TextWidth('V', s), Chars(s) * frontEnd.charW); }
int RowH() { return frontEnd.rowH; }

Position Moved(Position p, double cols, double rows) {
  return Position{static_cast<float>(p.col + cols), static_cast<float>(p.row + rows)};
}
Position InputPos(const MenuItem* n, Position otherwise) {
  return n->data && n->data->hasPosInp ? n->data->posInp : otherwise;
}
Position LabelPos(const MenuItem* n);
// Where a RadioBox's buttons start.
Position RadioInput(const MenuItem* box) { return InputPos(box, Moved(LabelPos(box), 2, 1)); }
int ButtonsBefore(const MenuItem* button) {
  int before = 0;
  for (const auto& c : button->parent->children) {
    if (c.get() == button) break;
    if (c->itemType == T::RadioButton) ++before;
  }
  return before;
}
bool IsTransparentButton(const MenuItem* n) {
  return n != nullptr && n->itemType == T::RadioButton && n->parent != nullptr && LxMenuItemGetTransparent(n) != 0;
}
// An item without a label position stands at (1, 1); under a Transparent
// radio button beside the button, 2 columns right of the box's buttons and
// a row lower for each button before it.
Position LabelPos(const MenuItem* n) {
  if (n->hasPosLab) return n->posLab;
  if (IsTransparentButton(n->parent)) return Moved(RadioInput(n->parent->parent), 2, ButtonsBefore(n->parent));
  return Position{1.0f, 1.0f};
}
// The field whose label a Transparent radio button shows: its first input
// field, when that has no label position of its own.
MenuItem* InlineField(const MenuItem* button) {
  if (!IsTransparentButton(button)) return nullptr;
  for (const auto& c : button->children) {
    if (c->itemType == T::InputField) return c->hasPosLab ? nullptr : c.get();
  }
  return nullptr;
}

// ---- the layout of dialogs without positions --------------------------------------
// A dialog of the menu whose items give no positions would have every
// item at (1, 1), on top of each other.  Its items are laid out instead as
// they come in the menu, a row each: an item's own controls (a label left,
// its field right of it, a list under its label) keep their places to each
// other, and the item as a whole stands below the one before it.  The
// items under a radio button, an option or an attached dialog follow the
// same way, indented by two columns, below what stands before them; the
// push buttons of the dialog stand in one row at its bottom.  The shift
// applies to the pixels of the controls made while the item is made, so
// that what the item places relative to its label moves with it.
using Flow = DialogFlow;
Flow& flow = frontEnd.flow.now;
std::set<const MenuItem*>& flowing = frontEnd.flow.dialogs;
std::map<win::Handle, int>& flowNext = frontEnd.flow.next;

bool HasPositions(const MenuItem* n) {
  if (n->hasPosLab || (n->data && n->data->hasPosInp)) return true;
  return std::any_of(n->children.begin(), n->children.end(), [](const auto& c) { return HasPositions(c.get()); });
}

Handle Make(const char* cls, const std::string& text, std::uint32_t style, Position at, int w, int h,
            const MenuItem* n) {
  const int x = std::max(1, Round(at.col * static_cast<float>(CharW()))) + flow.originX;
  const int y = std::max(1, Round(at.row * static_cast<float>(RowH()))) + flow.originY;
  flow.right = std::max(flow.right, x + w);
  flow.bottom = std::max(flow.bottom, y + h);
  return Api().CreateWindow(cls, text, win::WS_CHILD | style, x, y, w, h, DialogWindow(n), LxNextControlId());
}

Handle LabelCreate(const MenuItem* n, std::uint32_t extra = 0) {
  if (n->label.empty() || InlineField(n->parent) == n) return 0;
  const std::string& t = n->label.front();
  return Make("static", t, win::WS_GROUP | extra, LabelPos(n), TextW(t), RowH(), n);
}

void Register(MenuItem* n, int code, EventHandler h) { LxEventRegister(DialogOf(n), n, code, h); }
void HelpKeyOn(MenuItem* n, std::vector<long> keys = {win::VK_F1}) {
  Register(n, kEvHelpKey, LxItemHelpKey);
  LxKeySubclass(n, keys);
}

int FieldType(const MenuItem* n) { return n->data ? static_cast<int>(n->data->fieldType) : 7; }
bool Upper(const MenuItem* n) { return n->data && n->data->upperCase != 0; }
std::string ToUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}

void Create(MenuItem* n);
void Update(MenuItem* n);
void Destroy(MenuItem* n);
bool Read(MenuItem* n, bool report);
bool ReadField(MenuItem* n, bool report);
void Write(MenuItem* n);

// Whether the items under `n` follow each other down its dialog.
bool FlowsUnder(const MenuItem* n) {
  if (flowing.count(DialogOf(n)) == 0) return false;
  return n->itemType == T::DialogBox || n->itemType == T::AttDialogBox || n->itemType == T::RadioButton ||
         n->itemType == T::OptionButton;
}
bool Flowed(const MenuItem* parent, const MenuItem* c) {
  return !c->hasPosLab && !(c->data && c->data->hasPosInp) && c->itemType != T::RadioButton &&
         InlineField(parent) != c;
}

// Makes `c` with its label's row at `top` and its columns `indent` pixels
// further right; the next row starts a third of a row below what it made.
void CreateAt(MenuItem* c, int indent, int top, Handle dialog) {
  const Flow saved = flow;
  flow = Flow{indent, top - RowH(), 0, 0};
  Create(c);
  if (flow.bottom > 0) flowNext[dialog] = std::max(flowNext[dialog], flow.bottom + RowH() / 3);
  flow = Flow{saved.originX, saved.originY, std::max(saved.right, flow.right), std::max(saved.bottom, flow.bottom)};
}

void CreateChildren(MenuItem* n) {
  if (!FlowsUnder(n)) {
    for (auto& c : n->children) {
      if (!IsBox(c.get())) Create(c.get());
    }
    return;
  }
  const Handle dialog = DialogWindow(n);
  if (flowNext[dialog] == 0) flowNext[dialog] = RowH();
  // Under what the item holding them has made so far.
  if (flow.bottom > 0) flowNext[dialog] = std::max(flowNext[dialog], flow.bottom + RowH() / 3);
  // The items under the buttons of one radio box (or the options of one
  // option menu) are never shown together: each button's start at the
  // same row, and what follows the box below the longest.
  const bool alternative = n->itemType == T::RadioButton || n->itemType == T::OptionButton;
  if (alternative) {
    const auto [at, fresh] = frontEnd.flow.alternatives.try_emplace(n->parent, flowNext[dialog], flowNext[dialog]);
    flowNext[dialog] = at->second.first;
  }
  const int indent = n->itemType == T::DialogBox ? 0 : flow.originX + 2 * CharW();
  const bool level = n->itemType == T::DialogBox || n->itemType == T::AttDialogBox;
  std::vector<MenuItem*> buttons;
  for (auto& c : n->children) {
    if (IsBox(c.get())) continue;
    if (!Flowed(n, c.get())) {
      Create(c.get());
    } else if (level && c->itemType == T::PushButton) {
      buttons.push_back(c.get());
    } else {
      CreateAt(c.get(), indent, flowNext[dialog], dialog);
    }
  }
  // The push buttons of a dialog level: one row under its items.
  const int top = flowNext[dialog];
  int x = indent;
  for (MenuItem* b : buttons) {
    const Flow saved = flow;
    flow = Flow{x, top - RowH(), 0, 0};
    Create(b);
    x = flow.right;
    const int bottom = flow.bottom;
    flow = Flow{saved.originX, saved.originY, std::max(saved.right, flow.right), std::max(saved.bottom, flow.bottom)};
    flowNext[dialog] = std::max(flowNext[dialog], bottom + RowH() / 3);
  }
  if (alternative) {
    std::pair<int, int>& span = frontEnd.flow.alternatives[n->parent];
    span.second = std::max(span.second, flowNext[dialog]);
    flowNext[dialog] = span.second;
  }
}
void UpdateChildren(MenuItem* n) {
  for (auto& c : n->children) {
    if (Walks(c.get())) Update(c.get());
  }
}
void DestroyChildren(MenuItem* n) {
  for (auto& c : n->children) {
    if (Walks(c.get())) Destroy(c.get());
  }
}

void ShowBoth(MenuItem* n, bool enabled) {
  const ItemWindows& w = Win(n);
  if (w.label != 0) LxControlShow(w.label, enabled);
  if (w.control != 0) LxControlShow(w.control, enabled);
}

// ---- handlers ------------------------------------------------------------------

// The read walk before a completion: false (and the mark cleared) when a
// field holds a value that is not valid, so that the completion refuses.
bool ReadForCompletion(MenuItem* item) {
  MenuItem* dialog = DialogOf(item);
  if (dialog == nullptr) return true;
  const bool valid = LxDialogRead(dialog, true);
  frontEnd.inputError = false;
  return valid;
}

// The completion of an item in the window form; the values the callbacks
// gave come back into the controls.
bool Complete(MenuItem* item) {
  if (!ReadForCompletion(item)) return false;
  const int r = LxDialogAccept(0, item);
  MenuItem* dialog = DialogOf(item);
  if (dialog != nullptr && dialog->window != 0) LxDialogWrite(dialog);
  return r == 0;
}

void MakeDefault(MenuItem* button) {
  MenuItem* box = LxEnclosingDialogOrAtt(button);
  if (box != nullptr) frontEnd.defaultButtons[box] = button;
}

// Return in a field takes its changed text first; a text refused keeps the
// dialog's default button from being pressed.
void FieldReturn(MenuItem* field) {
  frontEnd.inputError = false;
  LxFieldCommit(0, field);
  if (frontEnd.inputError) return;
  LxPressDefault(field);
}

void FieldTextChanged(MenuItem* field);
void FieldFocusLost(MenuItem* field) { LxFieldCommit(1, field); }

// The item of the field's dialog whose Ident is the field's second one:
// the field that holds the directory of the field's file.
MenuItem* Companion(const MenuItem* field) {
  if (field->ident.size() < 2) return nullptr;
  std::vector<MenuItem*> stack = {DialogOf(field)};
  while (!stack.empty()) {
    MenuItem* n = stack.back();
    stack.pop_back();
    if (n == nullptr) continue;
    if (n != field && !n->ident.empty() && n->ident.front() == field->ident[1]) return n;
    for (auto& c : n->children) stack.push_back(c.get());
  }
  return nullptr;
}

std::string Trim(const std::string& s) { return std::string(strlib::Trimmed(s)); }

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file dialog's filter from a field's Type list: a first entry "OLD"
// asks for an existing file; then pairs of pattern and description.
struct Filter {
  std::string text, extension;
  bool mustExist = false;
};
Filter FieldFilter(const MenuItem* field) {
  Filter f;
  const TextList& types = field->data->typeList;
  std::size_t i = 0;
  if (!types.empty() && strlib::TxtEqualNoCase(types.front(), "OLD") != 0) {
    f.mustExist = true;
    i = 1;
  }
  for (; i < types.size(); i += 2) {
    const std::string pattern = Upper(field) ? ToUpper(types[i]) : types[i];
    const std::string description = i + 1 < types.size() ? types[i + 1] : pattern;
    f.text += description + "|" + pattern + "|";
    if (f.extension.empty() && pattern.starts_with("*.") && pattern.size() < 6 &&
        pattern.find('*', 2) == std::string::npos) {
      f.extension = pattern.substr(2);
    }
  }
  return f;
}

// The browse button of a file field: the file dialog, and the chosen file
// into the field (and its folder into the companion field).
void Browse(MenuItem* button) {
  MenuItem* field = button->parent;
  const Handle own = ControlOf(field);
  if (own == 0) return;
  MenuItem* prefix = Companion(field);
  const Handle prefixControl = prefix != nullptr ? ControlOf(prefix) : 0;
  const std::string text = Trim(Api().GetWindowText(own));
  const std::string now = prefixControl != 0 ? Trim(Api().GetWindowText(prefixControl)) + text : text;
  std::string folder = FolderPart(now);
  if (folder.empty()) folder = platform::sys::Cwd().value_or("");
  const std::string title =
      field->data->topLabel ? *field->data->topLabel : FirstLabel(field);
  const Filter filter = FieldFilter(field);
  const std::optional<std::string> chosen =
      Api().GetOpenFileName(DialogWindow(field), title, filter.text, folder, filter.extension, filter.mustExist);
  if (!chosen) {
    if (prefixControl == 0) Api().SetWindowText(own, "");
    return;
  }
  // A file of the current directory is kept as a name relative to it.
  std::string path = *chosen;
  if (const std::optional<std::string> cwd = platform::sys::Cwd(); cwd && path.starts_with(*cwd + "/")) {
    path = path.substr(cwd->size() + 1);
  }
  if (prefixControl == 0) {
    Api().SetWindowText(own, path);
    return;
  }
  std::string name = path.substr(FolderPart(path).size());
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  Api().SetWindowText(prefixControl, FolderPart(path));
  Api().SetWindowText(own, name);
  if (frontEnd.startupRunning) {
    LxJnlDbsSetStatus(platform::sys::Access(*chosen, "RW") ? "Old" : "New");
  }
}

MenuItem* BrowseButton(const MenuItem* field) {
  const auto it = frontEnd.browseButtons.find(field);
  return it != frontEnd.browseButtons.end() ? it->second.get() : nullptr;
}

void ToggleActivate(MenuItem* item) {
  // The check box has flipped itself: the read takes it.
  Complete(item);
}

void RadioSelect(MenuItem* item) {
  MenuItem* box = item->parent;
  if (box == nullptr || !box->data) return;
  const Handle own = ControlOf(item);
  if (own != 0 && Api().SendMessage(own, win::BM_GETCHECK, 0, 0) != 0) return;
  box->data->currentChoice = item;
  for (auto& c : box->children) {
    if (const Handle h = ControlOf(c.get()); h != 0) Api().SendMessage(h, win::BM_SETCHECK, c.get() == item ? 1 : 0, 0);
  }
  for (auto& c : box->children) {
    if (c.get() == item) UpdateChildren(c.get());
    else if (c->data == nullptr || c->data->contentShown == 0) DestroyChildren(c.get());
  }
  if (item->init == 0) LxDialogUpdate(DialogOf(item));
}

void RadioActivate(MenuItem* item) {
  RadioSelect(item);
  if (!Complete(item)) return;
  if (item->data && item->data->jumpDialog != nullptr) LxDialogOpen(item->data->jumpDialog);
  LxChoiceFollow(item);
}

void OptionActivate(MenuItem* item) {
  MenuItem* menu = item->parent;
  if (menu != nullptr && menu->data) menu->data->currentChoice = item;
  if (!Complete(item)) return;
  MenuItem* first = LxMenuFirstChild(item);
  if (first != nullptr && first->itemType == T::AttDialogBox) LxAttDialogOpen(first);
  if (first != nullptr && first->itemType == T::DialogBox) LxDialogOpen(first);
  if (item->data && item->data->deleteFlag != 0) {
    LxDialogClose(item);
  } else if (item->init == 0) {
    LxDialogUpdate(DialogOf(item));
  }
  if (item->data && item->data->jumpDialog != nullptr) LxDialogOpen(item->data->jumpDialog);
  LxChoiceFollow(item);
}

void OptionChanged(MenuItem* menu) {
  Read(menu, false);
  if (menu->data && menu->data->currentChoice != nullptr) OptionActivate(menu->data->currentChoice);
}

// A field or text gaining the focus: the radio button it stands beside is
// chosen, an earlier invalid value is forgotten, and the clipboard buttons
// work on it.
void FieldFocus(MenuItem* n) {
  LxChoiceFollow(n);
  frontEnd.inputError = false;
  LxClipboardTarget(ControlOf(n), n);
  frontEnd.event.consumed = 0;
}

// ---- create ---------------------------------------------------------------------

void CreateInputField(MenuItem* n) {
  ItemWindows& w = Win(n);
  w.label = LabelCreate(n);
  const Position at = InputPos(n, Moved(LabelPos(n), Chars(FirstLabel(n)) + 3, 0));
  const int length = n->data ? n->data->length : 0;
  const int width = n->data && n->data->width > 0 ? n->data->width : std::clamp(length > 0 ? length : 20, 1, 40);
  std::uint32_t style = win::WS_BORDER | win::WS_GROUP | win::WS_TABSTOP;
  if (length <= 0 || width < length) style |= win::ES_AUTOHSCROLL;
  // The initial text: the value text an application or the last use gave,
  // else the default, else the value text.
  std::string text;
  TypeData& d = *n->data;
  if (d.valueText && (n->appDef != 0 || n->lastAsDef != 0)) {
    text = *d.valueText;
  } else if (!n->defaults.empty() && n->appDef == 0) {
    if (Upper(n)) n->defaults.front() = ToUpper(n->defaults.front());
    text = n->defaults.front();
  } else if (d.valueText) {
    text = *d.valueText;
  }
  w.control = Make("edit", text, style, at, width * CharW() + 6, Round(RowH() * frontEnd.ratio + 6), n);
  n->window = w.control;
  Register(n, kEvReturn, FieldReturn);
  Register(n, kEvFocusGained, FieldFocus);
  Register(n, kEvTextChanged, FieldTextChanged);
  Register(n, kEvFocusLost, FieldFocusLost);
  w.seenText.reset();
  w.changed = false;
  HelpKeyOn(n, {win::VK_RETURN, win::VK_F1});
  // A file field with Select gets a browse button: a Filename field, or a
  // field that names file filters (the start-up dialog's name field).
  if (n->select == 0 || (FieldType(n) != 5 && n->data->typeList.empty())) return;
  auto b = std::make_unique<MenuItem>();
  b->parent = n;
  b->itemType = T::PushButton;
  b->label = {"..."};
  b->bitmap = {"FILS"};
  b->tip = "Browse for file";
  b->noLog = 1;
  b->posLab = Moved(at, width + 2, 0);
  b->hasPosLab = true;
  MenuItem* button = b.get();
  frontEnd.browseButtons[n] = std::move(b);
  Create(button);
  Register(button, kEvClick, Browse);
}

void CreateTextEdit(MenuItem* n) {
  ItemWindows& w = Win(n);
  w.label = LabelCreate(n);
  const Position at = InputPos(n, Moved(LabelPos(n), 0, 0.85));
  const int width = n->data && n->data->width > 0 ? n->data->width : 40;
  const int height = n->data && n->data->height > 0 ? n->data->height : 4;
  const int length = n->data ? n->data->length : 0;
  std::uint32_t style = win::WS_VISIBLE | win::WS_BORDER | win::WS_VSCROLL | win::WS_HSCROLL | win::ES_MULTILINE |
                        win::ES_WANTRETURN | win::ES_AUTOVSCROLL;
  if (length <= 0 || width < length) style |= win::ES_AUTOHSCROLL;
  w.control = Make("edit", "", style, at, kScrollBarW + 2 * 3 + width * CharW(),
                   Round(height * RowH() * frontEnd.ratio + 2 * 3), n);
  n->window = w.control;
  if (n->data->lines.empty() && !n->defaults.empty()) n->data->lines = n->defaults;
  Register(n, kEvFocusGained, FieldFocus);
  HelpKeyOn(n);
  Write(n);
}

void CreateToggle(MenuItem* n) {
  ItemWindows& w = Win(n);
  if (!n->defaults.empty()) n->data->toggleOn = strlib::TxtEqualNoCase(n->defaults.front(), "ON") != 0 ? 1 : 0;
  const std::string label = FirstLabel(n);
  w.control = Make("button", label, win::BS_AUTOCHECKBOX | win::WS_GROUP | win::WS_TABSTOP, LabelPos(n),
                   TextW(label) + 3 * CharW(), RowH(), n);
  n->window = w.control;
  Register(n, kEvClick, ToggleActivate);
  HelpKeyOn(n);
  Write(n);
}

void CreateRadioBox(MenuItem* n) {
  // The write operation, for those that choose a button from outside.
  n->ops.show = Write;
  Win(n).label = LabelCreate(n, win::WS_TABSTOP);
  n->window = Win(n).label;
  CreateChildren(n);
  // Laid out, the items under the buttons follow all the buttons.
  for (auto& c : n->children) {
    if (c->itemType == T::RadioButton && FlowsUnder(c.get())) CreateChildren(c.get());
  }
  MenuItem* chosen = n->data->currentChoice;
  if ((chosen == nullptr || !LxAvailable(chosen)) && n->appDef == 0) {
    for (auto& c : n->children) {
      const bool pick = n->lastAsDef != 0 ? LxAvailable(c.get())
                                          : !n->defaults.empty() && !c->label.empty() &&
                                                strlib::TxtEqualNoCase(c->label.front(), n->defaults.front()) != 0;
      if (pick) {
        n->data->currentChoice = c.get();
        break;
      }
    }
  }
  Write(n);
}

void CreateRadioButton(MenuItem* n) {
  const Position at = Moved(RadioInput(n->parent), 0, -0.05 + 0.95 * ButtonsBefore(n));
  // A Transparent button showing its field's label keeps the field shown
  // (the content-shown mark).
  const MenuItem* field = InlineField(n);
  n->data->contentShown = field != nullptr ? 1 : 0;
  const std::string label = FirstLabel(field != nullptr ? field : n);
  Win(n).control = Make("button", label, win::BS_RADIOBUTTON, at, TextW(label) + 3 * CharW(), RowH(), n);
  n->window = Win(n).control;
  Register(n, kEvClick, RadioActivate);
  HelpKeyOn(n);
  if (!FlowsUnder(n)) CreateChildren(n);  // else the box makes them after its buttons
}

void CreateOptionMenu(MenuItem* n) {
  ItemWindows& w = Win(n);
  w.label = LabelCreate(n);
  const Position at = InputPos(n, Moved(LabelPos(n), Chars(FirstLabel(n)) + 1, 0));
  int widest = 0, most = 0, labelled = 0;
  for (const auto& c : n->children) {
    if (c->label.empty()) continue;
    ++labelled;
    const std::string text = LxDisplayLabel(c.get()).value_or(c->label.front());
    const MenuItem* first = LxMenuFirstChild(c.get());
    const bool opens = first != nullptr && IsBox(first);
    widest = std::max(widest, Api().TextWidth('V', text) + 2 + (opens ? 3 * CharW() + 3 * CharW() : 0));
    most = std::max(most, Chars(text));
    if (c->validate != 0 || !c->ifState.empty() || !c->ifAppState.empty() || !c->ifFlag.empty()) w.dynamic = true;
  }
  widest = std::max(widest, most * CharW());
  w.control = Make("combobox", "", win::CBS_DROPDOWNLIST | win::WS_GROUP | win::WS_TABSTOP, at,
                   widest + kScrollBarW + 2 * 3,
                   Round(labelled * frontEnd.ratio * RowH()) + 2 * 3 + RowH() + 2, n);
  n->window = w.control;
  CreateChildren(n);
  MenuItem* chosen = n->data->currentChoice;
  if (chosen == nullptr || !LxAvailable(chosen)) {
    n->data->currentChoice = nullptr;
    for (auto& c : n->children) {
      if (!n->defaults.empty() && !c->label.empty() &&
          strlib::TxtEqualNoCase(c->label.front(), n->defaults.front()) != 0 && LxAvailable(c.get())) {
        n->data->currentChoice = c.get();
      }
    }
    for (auto& c : n->children) {
      if (n->data->currentChoice == nullptr && LxAvailable(c.get())) n->data->currentChoice = c.get();
    }
  }
  if (n->data->currentChoice != nullptr) Write(n);
  Register(n, kEvSelChanged, OptionChanged);
  HelpKeyOn(n);
}

void CreatePushButton(MenuItem* n) {
  ItemWindows& w = Win(n);
  std::optional<std::string> label = LxDisplayLabel(n);
  if (!label) {
    std::string text = "WARNING: PushButton has no label. ";
    if (n->parent != nullptr && !n->parent->label.empty()) text += "Parent is: " + n->parent->label.front();
    LxMsgShow(text + "\n", 101);
    n->label = {"?Label?"};
    label = "?Label?";
  }
  std::uint32_t style = win::WS_GROUP | win::WS_TABSTOP;
  int width = Chars(*label) * CharW() + 10, height = RowH();
  if (!n->bitmap.empty()) {
    const std::string& b = n->bitmap.front();
    w.up = Api().LoadBitmap(b + "U");
    w.down = Api().LoadBitmap(b + "D");
    w.insensitive = Api().LoadBitmap(n->bitmap.size() > 1 ? n->bitmap[1] : b + "I");
    const win::Bitmap* first = w.up.id != 0     ? &w.up
                               : w.down.id != 0 ? &w.down
                               : w.insensitive.id != 0 ? &w.insensitive
                                                       : nullptr;
    if (first != nullptr) {
      style |= win::BS_OWNERDRAW;
      width = first->width;
      height = first->height;
    }
  }
  w.control = Make("button", *label, style, LabelPos(n), width, height, n);
  n->window = w.control;
  if ((style & win::BS_TYPEMASK) == win::BS_OWNERDRAW) {
    Api().SetButtonBitmaps(w.control, w.up.id != 0 ? w.up : w.down.id != 0 ? w.down : w.insensitive, w.down);
  }
  Register(n, kEvClick, LxPushActivate);
  HelpKeyOn(n);
  if (n->label.empty()) {
    if (const MenuItem* first = LxMenuFirstChild(n); first != nullptr && !first->label.empty()) n->label = first->label;
  }
  if (n->data && n->data->returnFlag != 0 && LxReachable(n)) MakeDefault(n);
}

// ---- list boxes ----------------------------------------------------------------------
// A label and a list control of the list's values in the fixed-pitch font,
// as wide as the longest value (or its Width), Height rows high: a ListBox
// picks one value, an MListBox selects any number.

// The control shows `texts`.  With automatic width it becomes as wide as
// the longest (with the scroll bar when the texts fill its rows, and always
// for a matrix), and a dialog without Init grows to hold it.
void FillControl(MenuItem* n, const std::vector<std::string>& texts) {
  const Handle h = ControlOf(n);
  if (h == 0) return;
  const LxListRec& rec = LxListRecOf(n);
  Api().SendMessage(h, win::LB_RESETCONTENT, 0, 0);
  int longest = 0;
  for (const std::string& v : texts) {
    Api().ListAddString(h, v);
    longest = std::max(longest, Chars(v));
  }
  if (rec.width >= 1) return;
  const int added = static_cast<int>(texts.size());
  const bool bar = added >= rec.height || n->itemType == T::Matrix;
  const int width = longest * CharW() + 2 * 3 + 2 + (bar ? kScrollBarW : 0);
  const win::Rect r = Api().GetWindowRect(h);
  if (width == r.width()) return;
  Api().MoveWindow(h, r.left, r.top, width, r.height());
  if (n->init == 0) {
    MenuItem* dialog = DialogOf(n);
    const win::Rect d = dialog != nullptr ? Api().GetWindowRect(static_cast<Handle>(dialog->window)) : win::Rect{};
    if (d.width() < 3 + CharW() + r.left + width) {
      Api().MoveWindow(static_cast<Handle>(dialog->window), d.left, d.top, 3 + CharW() + r.left + width, d.height());
    }
  }
}

// The list's values that pass its mask.
void ListFill(MenuItem* n) {
  if (ControlOf(n) == 0) return;
  LxListUse(n);
  const LxListRec& rec = LxListRecOf(n);
  std::vector<std::string> shown;
  for (const std::string& v : rec.values) {
    if (LxListPassesMask(rec, v)) shown.push_back(v);
  }
  FillControl(n, shown);
}

// The list shows its entry `k` (the first selected) with the entry before
// it above, so that the user sees where the selection stands; a list one
// row high shows the entry itself.
void ShowPageAt(MenuItem* n, long k) {
  if (k < 0) return;
  const long top = k == 0 || LxListRecOf(n).height < 2 ? k : k - 1;
  Api().SendMessage(ControlOf(n), win::LB_SETTOPINDEX, top, 0);
}

// The entries of an MListBox selected exactly when they are among its
// selected texts.
void ListMarkSelected(MenuItem* n) {
  const Handle h = ControlOf(n);
  const TextList& selected = LxListState(n).sel.selected;
  const std::vector<std::string> entries = Api().ListItems(h);
  long first = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool on = std::find(selected.begin(), selected.end(), entries[i]) != selected.end();
    Api().SendMessage(h, win::LB_SETSEL, on ? 1 : 0, static_cast<long>(i));
    if (on && first < 0) first = static_cast<long>(i);
  }
  ShowPageAt(n, first);
}

std::vector<std::string> SelectedEntries(MenuItem* n) {
  const Handle h = ControlOf(n);
  const std::vector<std::string> entries = Api().ListItems(h);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (Api().SendMessage(h, win::LB_GETSEL, static_cast<long>(i), 0) != 0) out.push_back(entries[i]);
  }
  return out;
}

// The mask field shows the list's mask.
void MaskWrite(MenuItem* n) {
  MenuItem* mask = LxListRecOf(n).mask;
  if (mask == nullptr || ControlOf(mask) == 0) return;
  mask->data->valueText = LxListRecOf(n).maskText;
  Write(mask);
}

// The selected entries and, in value order with them, the selected values
// the mask hides: those stay selected until the user selects anew.
TextList ShownAndHiddenSelection(MenuItem* n) {
  const LxListRec& rec = LxListRecOf(n);
  const TextList& before = LxListState(n).sel.selected;
  const std::vector<std::string> shown = SelectedEntries(n);
  TextList out;
  for (const std::string& v : rec.values) {
    const bool hidden = !LxListPassesMask(rec, v);
    const auto& from = hidden ? before : shown;
    if (std::find(from.begin(), from.end(), v) != from.end()) out.push_back(v);
  }
  return out;
}

void ListWrite(MenuItem* n) {
  const Handle h = ControlOf(n);
  if (h == 0) return;
  ListFill(n);
  MaskWrite(n);
  if (n->itemType == T::MListBox) {
    ListMarkSelected(n);
    return;
  }
  // A value no longer among the list's values is dropped (LastAsDef takes
  // the first); one the mask hides is kept, with no entry selected.
  const TextList& values = LxListRecOf(n).values;
  std::optional<std::string>& value = n->data->valueText;
  if (value && strlib::TxtIsBlank(*value) == 0 && std::find(values.begin(), values.end(), *value) == values.end()) {
    value.reset();
    if (n->lastAsDef != 0 && !values.empty()) value = values.front();
  }
  const std::vector<std::string> entries = Api().ListItems(h);
  const auto at = value ? std::find(entries.begin(), entries.end(), *value) : entries.end();
  const long k = at == entries.end() ? -1 : static_cast<long>(at - entries.begin());
  Api().SendMessage(h, win::LB_SETCURSEL, k, 0);
  ShowPageAt(n, k);
}

void ListSelChange(MenuItem* n) {
  if (n->itemType == T::MListBox) {
    TextList now = ShownAndHiddenSelection(n);
    TextList& selected = LxListState(n).sel.selected;
    if (now == selected) return;
    selected = std::move(now);
    Complete(n);
    LxChoiceFollow(n);
    return;
  }
  if (Api().SendMessage(ControlOf(n), win::LB_GETCURSEL, 0, 0) < 0) return;
  frontEnd.inputError = false;
  Complete(n);
  LxChoiceFollow(n);
}

void ListDoubleClick(MenuItem* n) {
  if (LxListRecOf(n).values.empty()) return;
  const bool byReturn = n->itemType == T::ListBox && n->data && n->data->returnFlag != 0;
  if (n->init == 0 || byReturn) LxPressDefault(n);
}

void MaskEvent(MenuItem* mask);

// The label, the mask field and the list control of the four list types;
// the list's position (in character units).
Position ListCreate(MenuItem* n) {
  ItemWindows& w = Win(n);
  LxListRec& rec = LxListRecOf(n);
  if (rec.noLabel == 0) w.label = LabelCreate(n);
  Position at = LabelPos(n);
  if (MenuItem* mask = rec.mask; mask != nullptr) {
    mask->posLab = Moved(at, 0, 0.92);
    mask->hasPosLab = true;
    if (!mask->data) mask->data = std::make_unique<TypeData>();
    mask->data->posInp = Moved(at, 6.5, 0.92);
    mask->data->hasPosInp = true;
    mask->data->width = 8;
    Create(mask);
    for (const int code : {kEvReturn, kEvFocusGained, kEvFocusLost}) Register(mask, code, MaskEvent);
    at = Moved(at, 0, 1.0);
  }
  const bool placed = rec.posInp.col != 0.0f || rec.posInp.row != 0.0f;
  if (placed) at = rec.posInp;
  else if (w.label != 0) at = Moved(at, 0, 0.85);
  const int width = rec.width >= 1 ? rec.width * CharW() + 2 * 3 + 2 + kScrollBarW : 0;
  const int height = Round(rec.height * RowH() * frontEnd.ratio) + 2 * 3;
  std::uint32_t style = win::WS_BORDER | win::WS_VSCROLL | win::WS_GROUP | win::WS_TABSTOP | win::LBS_NOTIFY;
  if (n->itemType == T::MListBox || n->itemType == T::Matrix) style |= win::LBS_EXTENDEDSEL;
  w.control = Make("listbox", "", style, at, width, height, n);
  n->window = w.control;
  HelpKeyOn(n);
  return at;
}

// The row just below a list control at `at`.
double RowBelowList(const MenuItem* n, Position at) {
  const LxListRec& rec = LxListRecOf(const_cast<MenuItem*>(n));
  return at.row + rec.height * frontEnd.ratio + 6.0 / RowH() + 0.15;
}

void CreateListBox(MenuItem* n) {
  if (n->itemType == T::MListBox && !n->defaults.empty() && n->appDef == 0) {
    LxListState(n).sel.selected = n->defaults;
  }
  ListCreate(n);
  Register(n, kEvSelChanged, ListSelChange);
  Register(n, kEvDoubleClick, ListDoubleClick);
  ListWrite(n);
}

// A list's mask field takes Return itself, so the dialog has no default
// while it has the focus.  Return: the trimmed text becomes the mask and
// the list is written again with the values that pass it.
void MaskEvent(MenuItem* mask) {
  MenuItem* list = mask->parent;
  if (list == nullptr) return;
  if (frontEnd.event.code == kEvFocusGained || frontEnd.event.code == kEvFocusLost) {
    LxDefaultOff(list, frontEnd.event.code == kEvFocusLost ? 1 : 0);
    return;
  }
  ReadField(mask, false);
  LxListRec& rec = LxListRecOf(list);
  const std::string text = Trim(mask->data->valueText.value_or(""));
  if (text.empty()) rec.maskText.reset();
  else rec.maskText = text;
  Write(list);
  Api().UpdateWindow(ControlOf(list));
}

std::vector<int> SelectedRows(const MenuItem* n) {
  const Handle h = ControlOf(n);
  std::vector<int> out;
  const long count = h != 0 ? Api().SendMessage(h, win::LB_GETCOUNT, 0, 0) : 0;
  for (long i = 0; i < count; ++i) {
    if (Api().SendMessage(h, win::LB_GETSEL, i, 0) != 0) out.push_back(static_cast<int>(i));
  }
  return out;
}

// Row `k` the only one selected, its page shown.
void SelectOnly(const MenuItem* n, int k) {
  const Handle h = ControlOf(n);
  Api().SendMessage(h, win::LB_SETSEL, 0, -1);
  Api().SendMessage(h, win::LB_SETSEL, 1, k);
  Api().SendMessage(h, win::LB_SETTOPINDEX, k, 0);
}

std::string JoinColumns(const std::vector<std::string>& row, const std::vector<int>& widths) {
  const strlib::TxtArray a(row.begin(), row.end());
  return strlib::TxtJoinColumns(a, static_cast<int>(row.size()), widths, 3).value_or("");
}

// The added buttons of an item, and the item of a button, by its label.
std::vector<std::unique_ptr<MenuItem>>& Added(const MenuItem* n) { return frontEnd.addedButtons[n]; }

MenuItem* AddButton(MenuItem* owner, const std::string& label, const std::string& tip, Position at,
                    EventHandler click) {
  auto b = std::make_unique<MenuItem>();
  b->parent = owner;
  b->itemType = T::PushButton;
  b->label = {label};
  b->tip = tip;
  b->noLog = 1;
  b->posLab = at;
  b->hasPosLab = true;
  MenuItem* button = b.get();
  Added(owner).push_back(std::move(b));
  Create(button);
  Register(button, kEvClick, click);
  if (!tip.empty()) LxMainToolTip(ControlOf(button), tip);
  return button;
}

// ---- matrices ------------------------------------------------------------------------
// A Matrix in a dialog: its rows in a list control (the columns joined,
// each as wide as its longest value, 3 blanks apart), one input field per
// column under the list and six buttons under the fields.  The rows are the
// ones line mode keeps for the matrix: each button changes them and the
// list is written afresh, so that line-mode input and the window never
// overwrite each other and a value keeps any blanks it holds.

LxMatrixState& Mat(MenuItem* m) {
  LxMatrixBuild(m);
  return LxListState(m).mat;
}
int RowCount(const LxMatrixState& s) { return s.rows.empty() ? 0 : static_cast<int>(s.rows.front().size()); }

// The selected rows that the matrix still has (line-mode input may have
// taken rows away since the list was written).
std::vector<int> SelectedMatrixRows(MenuItem* m) {
  std::vector<int> rows = SelectedRows(m);
  const int n = RowCount(Mat(m));
  std::erase_if(rows, [n](int r) { return r >= n; });
  return rows;
}

void MatrixWrite(MenuItem* m) {
  if (ControlOf(m) == 0) return;
  LxMatrixState& s = Mat(m);
  ItemWindows& w = Win(m);
  w.columns.assign(s.rows.size(), 0);
  for (std::size_t c = 0; c < s.rows.size(); ++c) {
    for (const std::string& v : s.rows[c]) w.columns[c] = std::max(w.columns[c], Chars(v));
    if (w.columns[c] == 0) w.columns[c] = 6;
  }
  std::vector<std::string> texts;
  for (int r = 0; r < RowCount(s); ++r) {
    std::vector<std::string> row;
    for (const TextList& col : s.rows) row.push_back(col[static_cast<std::size_t>(r)]);
    texts.push_back(JoinColumns(row, w.columns));
  }
  FillControl(m, texts);
}

void ClearColumnFields(MenuItem* m) {
  for (auto& f : Mat(m).fields) {
    f->data->valueText.reset();
    Write(f.get());
  }
}

// The values of the column fields; false when one is empty or blank.
bool ColumnValues(MenuItem* m, std::vector<std::string>& row) {
  for (auto& f : Mat(m).fields) {
    // A refused text leaves the field without a value, which ends the row.
    ReadField(f.get(), false);
    const std::string v = f->data->valueText.value_or("");
    if (strlib::TxtIsBlank(v) != 0) return false;
    row.push_back(v);
  }
  return !row.empty();
}

void MatrixInsert(MenuItem* m, int mode) {
  std::vector<std::string> row;
  if (!ColumnValues(m, row)) return;
  LxMatrixState& s = Mat(m);
  const int n = RowCount(s);
  const std::vector<int> selected = SelectedMatrixRows(m);
  const int place = mode == kMatInsert && !selected.empty() ? selected.front() : n;
  for (std::size_t c = 0; c < s.rows.size(); ++c) s.rows[c].insert(s.rows[c].begin() + place, row[c]);
  MatrixWrite(m);
  SelectOnly(m, place < n ? place + 1 : n);
  ClearColumnFields(m);
}

void MatrixOverwrite(MenuItem* m) {
  const std::vector<int> selected = SelectedMatrixRows(m);
  if (selected.size() != 1) {
    LxMsgAppend(selected.empty() ? "Cannot Overwrite: No item is selected\n"
                                 : "Cannot Overwrite: More than one item is selected\n");
    LxMsgFlush(101, ControlOf(m));
    return;
  }
  std::vector<std::string> row;
  if (!ColumnValues(m, row)) return;
  LxMatrixState& s = Mat(m);
  const int k = selected.front();
  for (std::size_t c = 0; c < s.rows.size(); ++c) s.rows[c][static_cast<std::size_t>(k)] = row[c];
  MatrixWrite(m);
  ItemWindows& w = Win(m);
  if (k + 1 < RowCount(s)) {
    SelectOnly(m, k + 1);
    w.lastInsert = kMatOverwrite;
  } else {
    w.lastInsert = kMatInclude;
  }
  ClearColumnFields(m);
}

void MatrixInclude(MenuItem* b) {
  Win(b->parent).insertMode = kMatInclude;
  MatrixInsert(b->parent, kMatInclude);
  LxChoiceFollow(b->parent);
}
void MatrixInsertBefore(MenuItem* b) {
  Win(b->parent).insertMode = kMatInsert;
  MatrixInsert(b->parent, kMatInsert);
  LxChoiceFollow(b->parent);
}
void MatrixOverwriteClick(MenuItem* b) {
  Win(b->parent).insertMode = kMatOverwrite;
  MatrixOverwrite(b->parent);
  LxChoiceFollow(b->parent);
}
void MatrixExclude(MenuItem* b) {
  MenuItem* m = b->parent;
  LxMatrixState& s = Mat(m);
  const std::vector<int> selected = SelectedMatrixRows(m);
  for (auto r = selected.rbegin(); r != selected.rend(); ++r) {
    for (TextList& col : s.rows) col.erase(col.begin() + *r);
  }
  Win(m).insertMode = kMatInclude;
  MatrixWrite(m);
  LxChoiceFollow(m);
}
void MatrixClear(MenuItem* b) {
  MenuItem* m = b->parent;
  for (TextList& col : Mat(m).rows) col.clear();
  Win(m).insertMode = kMatInclude;
  MatrixWrite(m);
  LxChoiceFollow(m);
}

// A double click copies the first selected row into the column fields.
void MatrixPick(MenuItem* m) {
  const std::vector<int> selected = SelectedMatrixRows(m);
  if (selected.empty()) return;
  LxMatrixState& s = Mat(m);
  for (std::size_t c = 0; c < s.fields.size(); ++c) {
    s.fields[c]->data->valueText = s.rows[c][static_cast<std::size_t>(selected.front())];
    Write(s.fields[c].get());
  }
}

// Return in a column field: the value is checked; in the last column the
// row goes in by the last insertion action, and the focus moves on to the
// next column's field.
void MatrixFieldReturn(MenuItem* field) {
  MenuItem* m = field->parent;
  LxMatrixState& s = Mat(m);
  const auto at = std::find_if(s.fields.begin(), s.fields.end(), [&](const auto& f) { return f.get() == field; });
  if (at == s.fields.end()) return;
  if (ReadField(field, true)) {
    std::size_t next = static_cast<std::size_t>(at - s.fields.begin()) + 1;
    if (next == s.fields.size()) {
      const ItemWindows& w = Win(m);
      if (w.lastInsert == kMatOverwrite) MatrixOverwrite(m);
      else MatrixInsert(m, w.insertMode == kMatInsert ? kMatInsert : kMatInclude);
      next = 0;
    }
    if (s.fields.size() > 1) {
      frontEnd.matrixFocusMoving = true;
      Api().SetFocus(ControlOf(s.fields[next].get()));
      frontEnd.matrixFocusMoving = false;
    }
  }
}

// A matrix column field takes Return itself: no default while it has the
// focus; the focus going on to the next column leaves the default off.
void MatrixFieldFocus(MenuItem* field) {
  frontEnd.event.consumed = 0;
  if (frontEnd.matrixFocusMoving) return;
  const bool gained = frontEnd.event.code == kEvFocusGained;
  LxDefaultOff(field, gained ? 0 : 1);
  if (gained) LxClipboardTarget(ControlOf(field), field);
}

void CreateMatrix(MenuItem* m) {
  LxMatrixState& s = Mat(m);
  const Position at = ListCreate(m);
  Register(m, kEvDoubleClick, MatrixPick);
  Register(m, kEvSelChanged, LxChoiceFollow);
  const Position lab = LabelPos(m);
  const double below = RowBelowList(m, at);
  int heading = 0;
  for (const auto& f : s.fields) heading = std::max(heading, Chars(FirstLabel(f.get())));
  for (std::size_t c = 0; c < s.fields.size(); ++c) {
    MenuItem* f = s.fields[c].get();
    f->posLab = Position{lab.col, static_cast<float>(below + static_cast<double>(c))};
    f->hasPosLab = true;
    f->data->posInp = Moved(f->posLab, heading + 2, 0);
    f->data->hasPosInp = true;
    Create(f);
    Register(f, kEvReturn, MatrixFieldReturn);
    Register(f, kEvFocusGained, MatrixFieldFocus);
    Register(f, kEvFocusLost, MatrixFieldFocus);
  }
  const LxListRec& rec = LxListRecOf(m);
  double y1 = lab.row + rec.height * frontEnd.ratio + static_cast<double>(s.fields.size()) + 0.5 +
              (rec.noLabel == 0 ? frontEnd.ratio : 0.0);
  y1 = std::max(y1, below + static_cast<double>(s.fields.size()) + 0.1);
  struct MatrixButton {
    const char* label;
    const char* tip;
    EventHandler click;
  };
  const MatrixButton rows[2][3] = {{{"Include", "Include new data", MatrixInclude},
                            {"Exclude", "Remove selected data", MatrixExclude},
                            {"Overwrite", "Overwrite selected data with new input", MatrixOverwriteClick}},
                           {{"Insert before", "Insert new input before selected data", MatrixInsertBefore},
                            {"Clear", "Remove all data", MatrixClear},
                            {"Help", "Provide a help message", LxItemHelpKey}}};
  for (int r = 0; r < 2; ++r) {
    Position p{lab.col, static_cast<float>(y1 + 1.1 * r)};
    for (const MatrixButton& b : rows[r]) {
      MenuItem* button = AddButton(m, b.label, b.tip, p, b.click);
      if (b.click == LxItemHelpKey) {
        button->helpKey = m->helpKey;
        button->cbkHlp = m->cbkHlp;
      }
      p = Moved(p, Chars(b.label) + 2.5, 0);
    }
  }
  MatrixWrite(m);
}

// ---- prompt-field lists -------------------------------------------------------------
// A PFListBox in a dialog: its rows (prompt and value, each column as wide
// as its longest text and at least 6) in a list control and the box's input
// field under it.  A double click moves the selected row's value into the
// field; Return in the field puts the value into the selected row and
// selects the next one.  The values are the ones line mode keeps.

void PfWrite(MenuItem* box) {
  if (ControlOf(box) == 0) return;
  PFListLine& P = LxPFListLine(box);
  std::vector<std::string> texts;
  if (!P.rows.empty() && P.rows.size() == P.values.size()) {
    std::vector<int>& widths = Win(box).columns;
    widths = {6, 6};
    for (std::size_t r = 0; r < P.rows.size(); ++r) {
      widths[0] = std::max(widths[0], Chars(P.rows[r]));
      widths[1] = std::max(widths[1], Chars(P.values[r]));
    }
    for (std::size_t r = 0; r < P.rows.size(); ++r) texts.push_back(JoinColumns({P.rows[r], P.values[r]}, widths));
  }
  FillControl(box, texts);
}

void PfPick(MenuItem* box) {
  const PFListLine& P = LxPFListLine(box);
  const long k = Api().SendMessage(ControlOf(box), win::LB_GETCURSEL, 0, 0);
  if (k < 0 || k >= static_cast<long>(P.values.size())) return;
  MenuItem* field = LxPFListField(box);
  field->data->valueText = Trim(P.values[static_cast<std::size_t>(k)]);
  Write(field);
}

void PfReturn(MenuItem* field) {
  MenuItem* box = field->parent;
  PFListLine& P = LxPFListLine(box);
  if (P.rows.empty() || P.rows.size() != P.values.size()) return;
  if (!ReadField(field, true)) return;
  const Handle h = ControlOf(box);
  const long selected = Api().SendMessage(h, win::LB_GETCURSEL, 0, 0);
  const std::size_t k = selected >= 0 && selected < static_cast<long>(P.rows.size()) ? static_cast<std::size_t>(selected) : 0;
  const std::string text = field->data->valueText.value_or("");
  P.values[k] = strlib::TxtIsBlank(text) != 0 ? " " : text;
  LxPFListWindowChanged(box, static_cast<int>(k) + 1);
  PfWrite(box);
  Api().SendMessage(h, win::LB_SETCURSEL, static_cast<long>((k + 1) % P.rows.size()), 0);
  field->data->valueText.reset();
  Write(field);
}

// The input field of a prompt-field list takes Return itself: no default
// while it has the focus.
void PfFocus(MenuItem* field) { LxDefaultOff(field, frontEnd.event.code == kEvFocusLost ? 1 : 0); }

void CreatePfList(MenuItem* box) {
  MenuItem* field = LxPFListField(box);
  const Position at = ListCreate(box);
  Register(box, kEvDoubleClick, PfPick);
  Register(box, kEvSelChanged, LxChoiceFollow);
  if (field != nullptr) {
    field->posLab = Position{LabelPos(box).col, static_cast<float>(RowBelowList(box, at))};
    field->hasPosLab = true;
    Create(field);
    Register(field, kEvReturn, PfReturn);
    Register(field, kEvFocusGained, PfFocus);
    Register(field, kEvFocusLost, PfFocus);
  }
  PfWrite(box);
}

// ---- selections ----------------------------------------------------------------------
// A Selection in a dialog: its label, its action buttons in one row under
// it with a Help button after them, and its object item.  An action button
// applies its action to the objects the object item holds.

// Places the leading push buttons of `n` without a position in one row from
// `at`, each the previous label + `gap` columns on; the next place.
Position PlaceButtonRow(MenuItem* n, Position at, int gap) {
  for (auto& c : n->children) {
    if (c->itemType != T::PushButton || c->hasPosLab) break;
    c->posLab = at;
    c->hasPosLab = true;
    at = Moved(at, Chars(FirstLabel(c.get())) + gap, 0);
  }
  return at;
}

bool PushActivate(MenuItem* item);

// An action button of a selection: the action on the objects; one that
// changes the selection (any but List) marks it modified when it went
// through.
void SelectionAction(MenuItem* button) {
  MenuItem* s = button->parent;
  const int code = LxSelectionButtonAction(button);
  if (s == nullptr || code == 0) return;
  selections.items[s].windowAction = code;
  const bool done = PushActivate(button);
  selections.items[s].windowAction = 0;
  if (code == kSelList) LxSelectionShowListed(Win(s).control);
  else if (done) Win(s).modified = true;
}

void CreateSelection(MenuItem* s) {
  if (s->line != 0) return;  // no window form
  ItemWindows& w = Win(s);
  w.modified = false;
  w.control = LabelCreate(s);
  s->window = w.control;
  const Position at = PlaceButtonRow(s, InputPos(s, Moved(LabelPos(s), 0, 1)), 3);
  CreateChildren(s);
  MenuItem* help = AddButton(s, "Help", "", at, LxItemHelpKey);
  help->helpKey = s->helpKey;
  help->cbkHlp = s->cbkHlp;
  for (auto& c : s->children) {
    if (LxSelectionButtonAction(c.get()) == 0) continue;
    Register(c.get(), kEvClick, SelectionAction);
    if (c->label.front() == "Include") MakeDefault(c.get());
  }
}

void CreateFinalButtons(MenuItem* n) {
  PlaceButtonRow(n, InputPos(n, Moved(LabelPos(n), 0, 0.2)), 6);
  CreateChildren(n);
}

void Create(MenuItem* n) {
  if (!n->data) n->data = std::make_unique<TypeData>();
  switch (n->itemType) {
    case T::Label:
      Win(n).control = LabelCreate(n);
      n->window = Win(n).control;
      CreateChildren(n);
      break;
    case T::InputField: CreateInputField(n); break;
    case T::TextEdit: CreateTextEdit(n); break;
    case T::ToggleButton: CreateToggle(n); break;
    case T::RadioBox: CreateRadioBox(n); break;
    case T::RadioButton: CreateRadioButton(n); break;
    case T::OptionMenu: CreateOptionMenu(n); break;
    case T::OptionButton: CreateChildren(n); break;
    case T::PushButton: CreatePushButton(n); break;
    case T::FinalButtons: CreateFinalButtons(n); break;
    case T::ListBox:
    case T::MListBox: CreateListBox(n); break;
    case T::Matrix: CreateMatrix(n); break;
    case T::PFListBox: CreatePfList(n); break;
    case T::Selection: CreateSelection(n); break;
    default: break;  // no control in a dialog window
  }
}

// ---- update and destroy ----------------------------------------------------------

void CopyValidation(const MenuItem* from, MenuItem* to) {
  to->validate = from->validate;
  to->validState = from->validState;
  to->disabledMark = from->disabledMark;
}

void Update(MenuItem* n) {
  if (frontEnd.items.find(n) == frontEnd.items.end() && n->itemType != T::FinalButtons &&
      n->itemType != T::OptionButton && n->itemType != T::AttDialogBox) {
    return;  // made nothing
  }
  const bool shown = LxMayBeChosen(n);
  const bool enabled = LxSensitive(n);
  if (n->itemType == T::Selection && (!shown || !enabled)) Win(n).modified = false;
  if (!shown) {
    Destroy(n);
    return;
  }
  switch (n->itemType) {
    case T::Label:
    case T::RadioBox:
      UpdateChildren(n);
      ShowBoth(n, enabled);
      break;
    case T::InputField:
      ShowBoth(n, enabled);
      if (MenuItem* b = BrowseButton(n); b != nullptr) {
        CopyValidation(n, b);
        Update(b);
      }
      break;
    case T::TextEdit:
    case T::ToggleButton:
    case T::ListBox:
      ShowBoth(n, enabled);
      break;
    case T::MListBox:
      ListMarkSelected(n);
      ShowBoth(n, enabled);
      break;
    case T::PFListBox:
      if (MenuItem* f = LxPFListField(n); f != nullptr) {
        CopyValidation(n, f);
        ShowBoth(f, enabled);
      }
      ShowBoth(n, enabled);
      break;
    case T::Matrix:
      for (auto& f : Mat(n).fields) {
        CopyValidation(n, f.get());
        ShowBoth(f.get(), enabled);
      }
      for (auto& b : Added(n)) {
        CopyValidation(n, b.get());
        Update(b.get());
      }
      ShowBoth(n, enabled);
      break;
    case T::OptionMenu:
      ShowBoth(n, enabled);
      UpdateChildren(n);
      break;
    case T::RadioButton: {
      const MenuItem* box = n->parent;
      const bool on = enabled && LxSensitive(box);
      LxControlShow(Win(n).control, on);
      // A button showing its field's label keeps the field in sight.
      if ((on && box->data && box->data->currentChoice == n) || n->data->contentShown != 0) UpdateChildren(n);
      else DestroyChildren(n);
      break;
    }
    case T::OptionButton: {
      const MenuItem* menu = n->parent;
      if (enabled && menu->data && menu->data->currentChoice == n) UpdateChildren(n);
      else DestroyChildren(n);
      break;
    }
    case T::PushButton: {
      LxControlShow(Win(n).control, enabled);
      MenuItem* first = LxMenuFirstChild(n);
      if (!enabled && first != nullptr && first->itemType == T::DialogBox && first->window != 0) LxDialogClose(first);
      if (enabled && n->data && n->data->returnFlag != 0) MakeDefault(n);
      break;
    }
    case T::FinalButtons:
      for (auto& c : n->children) {
        CopyValidation(n, c.get());
        Update(c.get());
      }
      break;
    case T::AttDialogBox:
      UpdateChildren(n);
      break;
    case T::Selection:
      UpdateChildren(n);
      LxControlShow(Win(n).control, enabled);
      for (auto& b : Added(n)) Update(b.get());
      break;
    default:
      break;
  }
}

void Destroy(MenuItem* n) {
  const auto it = frontEnd.items.find(n);
  if (it != frontEnd.items.end()) {
    LxControlHide(it->second.control);
    LxControlHide(it->second.label);
  }
  if (MenuItem* b = BrowseButton(n); b != nullptr) Destroy(b);
  if (const auto added = frontEnd.addedButtons.find(n); added != frontEnd.addedButtons.end()) {
    for (auto& b : added->second) Destroy(b.get());
  }
  if (n->itemType == T::Matrix) {
    for (auto& f : Mat(n).fields) Destroy(f.get());
  }
  if (n->itemType == T::PFListBox) {
    if (MenuItem* f = LxPFListField(n); f != nullptr) Destroy(f);
  }
  if (n->itemType == T::PushButton) {
    MenuItem* first = LxMenuFirstChild(n);
    if (first != nullptr && first->itemType == T::DialogBox && first->window != 0 && !LxMayBeChosen(first)) {
      LxDialogClose(first);
    }
    return;
  }
  DestroyChildren(n);
}

// ---- read and write --------------------------------------------------------------

std::string WithoutLineEnd(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// A field's control text as its value is taken from it: without a line
// end, trimmed unless it is a Text field, in upper case with UpperCase.
std::string FieldControlText(const MenuItem* n, Handle h) {
  std::string text = WithoutLineEnd(Api().GetWindowText(h));
  if (FieldType(n) != 7) text = std::string(strlib::Trimmed(text));
  if (Upper(n)) text = ToUpper(text);
  return text;
}

bool SameFieldText(const MenuItem* n, const std::string& a, const std::string& b) {
  return Upper(n) ? strlib::TxtEqualNoCase(a, b) != 0 : a == b;
}

// A field's text into its item: true when it is taken (blank, valid, or
// too long and cut), false when it is refused - then told when REPORT is
// set, the field given the focus and left without a value.
bool ReadField(MenuItem* n, bool report) {
  const Handle h = ControlOf(n);
  if (h == 0) return true;
  const int type = FieldType(n);
  const std::string text = FieldControlText(n, h);
  if (text.empty() || strlib::TxtIsBlank(text) != 0) {
    if (type >= 5) n->data->valueText = std::string();
    else n->data->valueText.reset();
    return true;
  }
  int listIndex = -1;
  const int check = LxTtyFieldCheck(n, text, listIndex);
  if (check != kFieldOk) {
    if (report && LxReachable(n)) {
      LxTtyFieldMessage(n, check, text, listIndex);
      LxMsgFlush(102, h);
    }
    if (check != kFieldTooLong) {
      Api().SetFocus(h);
      n->data->valueText.reset();
      return false;
    }
  }
  n->data->valueText = text;
  return true;
}

// The user's typing: the field counts as changed once its text leaves the
// value it holds (a blank text always does); a mark of an invalid value
// goes, as the user is mending it.
void FieldTextChanged(MenuItem* n) {
  const Handle h = ControlOf(n);
  if (h == 0 || !n->data) return;
  ItemWindows& w = Win(n);
  const std::string trimmed(strlib::Trimmed(Api().GetWindowText(h)));
  std::optional<std::string> now;
  if (strlib::TxtIsBlank(trimmed) == 0) now = trimmed;
  const bool differs =
      now.has_value() != w.seenText.has_value() || (now && !SameFieldText(n, *now, *w.seenText));
  if (differs) {
    const std::optional<std::string>& value = n->data->valueText;
    if (!now || !value || !SameFieldText(n, *now, *value)) w.changed = true;
  }
  w.seenText = now;
  frontEnd.inputError = false;
}

void ReadTextEdit(MenuItem* n) {
  const Handle h = ControlOf(n);
  if (h == 0) return;
  const std::string text = Api().GetWindowText(h);
  std::vector<std::string> lines;
  if (!text.empty()) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  n->data->lines = lines;
}

// The controls of N and its children into the items; false when a field
// refused its text.
bool Read(MenuItem* n, bool report) {
  bool valid = true;
  if (n->data) {
    switch (n->itemType) {
      case T::InputField: valid = ReadField(n, report); break;
      case T::TextEdit: ReadTextEdit(n); break;
      case T::ToggleButton:
        if (const Handle h = ControlOf(n); h != 0) {
          n->data->toggleOn = Api().SendMessage(h, win::BM_GETCHECK, 0, 0) != 0 ? 1 : 0;
        }
        break;
      case T::RadioBox: {
        if (ControlOf(n->children.empty() ? nullptr : n->children.front().get()) == 0) break;
        n->data->currentChoice = nullptr;
        for (auto& c : n->children) {
          const Handle h = ControlOf(c.get());
          if (h != 0 && LxMayBeChosen(c.get()) && Api().SendMessage(h, win::BM_GETCHECK, 0, 0) != 0) {
            n->data->currentChoice = c.get();
            break;
          }
        }
        break;
      }
      case T::ListBox: {
        const Handle h = ControlOf(n);
        const long i = h != 0 ? Api().SendMessage(h, win::LB_GETCURSEL, 0, 0) : -1;
        const std::vector<std::string> entries = h != 0 ? Api().ListItems(h) : std::vector<std::string>{};
        if (i >= 0 && i < static_cast<long>(entries.size())) n->data->valueText = entries[static_cast<std::size_t>(i)];
        break;
      }
      case T::MListBox:
        if (ControlOf(n) != 0) LxListState(n).sel.selected = ShownAndHiddenSelection(n);
        break;
      case T::OptionMenu: {
        const Handle h = ControlOf(n);
        if (h == 0) break;
        const long i = Api().SendMessage(h, win::CB_GETCURSEL, 0, 0);
        const std::vector<std::string>& labels = Win(n).options;
        if (i < 0 || i >= static_cast<long>(labels.size())) break;
        for (auto& c : n->children) {
          if (LxDisplayLabel(c.get()).value_or("") == labels[static_cast<std::size_t>(i)]) {
            n->data->currentChoice = c.get();
            break;
          }
        }
        break;
      }
      default: break;
    }
  }
  for (auto& c : n->children) {
    if (Walks(c.get())) valid = Read(c.get(), report) && valid;
  }
  return valid;
}

void WriteOptionMenu(MenuItem* n) {
  ItemWindows& w = Win(n);
  if (w.control == 0) return;
  const MenuItem* chosen = n->data->currentChoice;
  if (w.dynamic || w.options.empty()) {
    Api().SendMessage(w.control, win::CB_RESETCONTENT, 0, 0);
    w.options.clear();
    long at = -1;
    for (auto& c : n->children) {
      if (!LxAvailable(c.get())) continue;
      const std::optional<std::string> label = LxDisplayLabel(c.get());
      if (!label) continue;
      if (c.get() == chosen) at = static_cast<long>(w.options.size());
      w.options.push_back(*label);
      Api().ListAddString(w.control, *label);
    }
    Api().SendMessage(w.control, win::CB_SETCURSEL, at, 0);
    return;
  }
  long at = -1;
  for (std::size_t i = 0; i < n->children.size(); ++i) {
    if (n->children[i].get() == chosen) at = static_cast<long>(i);
  }
  Api().SendMessage(w.control, win::CB_SETCURSEL, at, 0);
}

void Write(MenuItem* n) {
  const Handle h = ControlOf(n);
  if (n->data && h != 0) {
    switch (n->itemType) {
      case T::InputField: {
        const std::string text = n->data->valueText.value_or("");
        if (Api().GetWindowText(h) != text) Api().SetWindowText(h, strlib::TxtIsBlank(text) != 0 ? "" : text);
        break;
      }
      case T::TextEdit: {
        std::string text;
        for (const std::string& l : n->data->lines) text += l + "\r\n";
        Api().SetWindowText(h, text);
        break;
      }
      case T::ToggleButton:
        Api().SendMessage(h, win::BM_SETCHECK, n->data->toggleOn != 0 ? 1 : 0, 0);
        break;
      case T::OptionMenu:
        WriteOptionMenu(n);
        break;
      case T::ListBox:
      case T::MListBox:
        ListWrite(n);
        break;
      case T::Matrix:
        MatrixWrite(n);
        break;
      case T::PFListBox:
        PfWrite(n);
        break;
      default:
        break;
    }
  }
  if (n->itemType == T::RadioBox && n->data) {
    for (auto& c : n->children) {
      const Handle b = ControlOf(c.get());
      if (b != 0 && LxMayBeChosen(c.get())) {
        Api().SendMessage(b, win::BM_SETCHECK, c.get() == n->data->currentChoice ? 1 : 0, 0);
      }
    }
  }
  for (auto& c : n->children) {
    if (Walks(c.get())) Write(c.get());
  }
}

// ---- dialog windows ----------------------------------------------------------------

void DialogCreate(MenuItem* dialog) {
  Api().RegisterClass(kDialogClass, LxDialogProc);
  const win::CharSize f = Api().FontCharSize('V');
  const Position at = dialog->data ? dialog->data->posGlob : Position{100.0f, 100.0f};
  const int w = kDialogTemplateW * f.width / 4, h = kDialogTemplateH * f.height / 8;
  win::Rect r{Round(at.col), Round(at.row), Round(at.col) + w, Round(at.row) + h};
  r = LxRectFitDesktop(r);
  // Owned by the main window: it stays in front of it.
  const Handle window = Api().CreateWindow(kDialogClass, "General", win::WS_OVERLAPPEDWINDOW, r.left, r.top,
                                           r.width(), r.height(), frontEnd.main, 0);
  if (window == 0) return;
  dialog->window = window;
  if (!HasPositions(dialog)) flowing.insert(dialog);
  flowNext.erase(window);
  frontEnd.flow.alternatives.clear();
  LxDialogOpenList(dialog, true);
  const std::string title =
      dialog->data && dialog->data->topLabel ? *dialog->data->topLabel : FirstLabel(dialog);
  Api().SetWindowText(window, title);
  flow = Flow{};
  CreateChildren(dialog);
}

// A help page of the layout of the built-in texts, flushed with `owner`.
void HelpPage(const std::string& heading, std::initializer_list<const char*> lines, Handle owner) {
  LxMsgAppend(ttyutil::HelpHeading(heading));
  for (const char* line : lines) LxMsgAppend(ttyutil::HelpLine(line));
  LxMsgAppend(ttyutil::HelpClosing());
  LxMsgFlush(110, owner);
}

// The help text of a field type, after the item help.
void HelpText(MenuItem* item) {
  using ttyutil::HelpClosing;
  using ttyutil::HelpHeading;
  using ttyutil::HelpLine;
  const Handle owner = ControlOf(item);
  if (item->itemType == T::Matrix) {
    // The column fields; a matrix whose fields stand as its children
    // counts those.
    int columns = static_cast<int>(Mat(item).fields.size());
    if (columns == 0) {
      for (const auto& c : item->children) columns += c->itemType == T::InputField ? 1 : 0;
    }
    HelpPage(columns == 1 ? std::string("Matrix with 1 column") : "Matrix with " + NumText(columns) + " columns",
             {"A matrix has a fixed number of columns and any number of rows.",
              "Exclude removes the selected rows (there is no undo), Include adds",
              "a row after the last one, Insert before puts it before the first",
              "selected row and Overwrite replaces the selected row; Clear removes",
              "all rows. A double click copies a row into the input fields.",
              "<Return> in the bottom field repeats the last of Include, Insert",
              "before and Overwrite; the default pushbutton is not activated from",
              "the matrix fields. Use Ctrl and Shift to select several rows."},
             owner);
    return;
  }
  if (item->itemType == T::Selection) {
    LxMsgAppend(LxSelectionWindowHelp(item));
    LxMsgFlush(110, owner);
    return;
  }
  if (item->itemType == T::ListBox) {
    HelpPage("Single selection in list of items - Point and Click",
             {"The item highlighted is the one selected. Use the scroll bar to see the",
              "items that do not fit in the list. A click on an item selects it and",
              "deselects all others."},
             owner);
    return;
  }
  if (item->itemType != T::InputField) return;
  LxMsgAppend(HelpHeading(FirstLabel(item)));
  LxMsgAppend(HelpLine(LxTtyItemPrompt(item)));
  LxMsgAppend("\n");
  for (const char* line : {"Click on the field to activate it, or navigate through the dialog box",
                           "using the UpArrow, DownArrow, Tab and ShiftTab. When inside the field,",
                           "edit the field using the keyboard and/or the mouse. "}) {
    LxMsgAppend(HelpLine(line));
  }
  const MenuItem* p = item->parent;
  const bool inTable = p != nullptr && (p->itemType == T::PFListBox || p->itemType == T::Matrix);
  if (!inTable) LxMsgAppend(HelpLine("If you type <Return>, you will activate the default pushbutton."));
  LxMsgAppend(p != nullptr && p->itemType == T::PFListBox ? std::string("\n") : HelpClosing());
  LxMsgFlush(110, owner);
}

}  // namespace

// ---- events -------------------------------------------------------------------------

void LxEventRegister(MenuItem* dialogItem, MenuItem* item, int code, EventHandler handler) {
  const Handle dialog = dialogItem != nullptr ? static_cast<Handle>(dialogItem->window) : 0;
  auto& list = frontEnd.events;
  const auto it = std::find_if(list.begin(), list.end(), [&](const EventEntry& e) {
    return e.dialog == dialog && e.item == item && e.code == code;
  });
  if (handler == nullptr) {
    if (it != list.end()) list.erase(it);
    return;
  }
  if (it != list.end()) it->handler = handler;
  else list.push_back(EventEntry{dialog, item, code, handler});
}

namespace {

bool Fulfils(const EventEntry& e, unsigned msg, long wparam, long lparam) {
  const Handle c = ControlOf(e.item);
  if (c == 0) return false;
  const int note = win::HighWord(wparam);
  const bool fromControl = msg == win::WM_COMMAND && static_cast<Handle>(lparam) == c;
  const bool option = e.item->itemType == T::OptionMenu;
  switch (e.code) {
    case kEvClick: return fromControl && note == static_cast<int>(win::BN_CLICKED);
    case kEvDoubleClick: return fromControl && note == static_cast<int>(win::LBN_DBLCLK);
    case kEvHelpKey: return msg == win::WM_KEYUP && wparam == win::VK_F1 && Api().GetFocus() == c;
    case kEvReturn: return msg == win::WM_KEYUP && wparam == win::VK_RETURN && Api().GetFocus() == c;
    case kEvTextChanged: return fromControl && note == (option ? 5 : static_cast<int>(win::EN_CHANGE));
    case kEvSelChanged: return fromControl && note == (option ? static_cast<int>(win::CBN_SELENDOK) : 1);
    case kEvFocusGained: return fromControl && note == (option ? 3 : 0x100);
    case kEvFocusLost: return fromControl && note == (option ? 4 : 0x200);
    default: return false;  // the back ends draw bitmap buttons themselves: no draw event
  }
}

}  // namespace

int LxEventDispatch(Handle w, unsigned msg, long wparam, long lparam) {
  if (frontEnd.api == nullptr) return 0;
  for (std::size_t i = 0; i < frontEnd.events.size(); ++i) {
    const EventEntry e = frontEnd.events[i];  // a handler may change the list
    if (e.dialog != w || !Fulfils(e, msg, wparam, lparam)) continue;
    frontEnd.event = EventContext{w, msg, wparam, lparam, e.code, 1};
    e.handler(e.item);
    return frontEnd.event.consumed;
  }
  return 0;
}

void LxKeySubclass(MenuItem* item, const std::vector<long>& keys) {
  const Handle c = ControlOf(item);
  if (c == 0 || keys.empty()) return;
  frontEnd.keySubclasses.push_back(KeySubclassEntry{c, item, keys, {}});
  win::WndProc previous = Api().SubclassWindow(c, [](Handle h, unsigned msg, long wparam, long lparam) -> long {
    const auto it = std::find_if(frontEnd.keySubclasses.begin(), frontEnd.keySubclasses.end(),
                                 [h](const KeySubclassEntry& k) { return k.control == h; });
    if (it == frontEnd.keySubclasses.end()) return 0;
    // A copy: what the key sets off may make new controls and entries.
    const KeySubclassEntry k = *it;
    if (msg == win::WM_KEYUP && std::find(k.keys.begin(), k.keys.end(), wparam) != k.keys.end()) {
      Api().SendMessage(DialogWindow(k.item), msg, wparam, lparam);
      return 0;  // the control does not see the key
    }
    return k.previous ? k.previous(h, msg, wparam, lparam) : 0;
  });
  for (KeySubclassEntry& k : frontEnd.keySubclasses) {
    if (k.control == c && !k.previous) k.previous = previous;
  }
}

// ---- controls and geometry ----------------------------------------------------------

void LxControlShow(Handle w, bool enabled) {
  if (w == 0) return;
  // Extents in the dialog's client coordinates: the controls of one
  // dialog share its origin.
  const win::Rect r = Api().GetWindowRect(w);
  frontEnd.extentRight = std::max(frontEnd.extentRight, r.right);
  frontEnd.extentBottom = std::max(frontEnd.extentBottom, r.bottom);
  Api().ShowWindow(w, win::SW_SHOWNORMAL);
  Api().EnableWindow(w, enabled);
}

void LxControlHide(Handle w) {
  if (w != 0) Api().ShowWindow(w, win::SW_HIDE);
}

void LxExtentsReset() {
  frontEnd.extentRight = 0;
  frontEnd.extentBottom = 0;
}

win::Rect LxRectFitDesktop(win::Rect r) {
  win::Rect d = frontEnd.api != nullptr ? Api().DesktopRect() : win::Rect{0, 0, 1024, 768};
  if (d.width() <= 0 || d.height() <= 0) d = win::Rect{0, 0, 1024, 768};
  int dx = 0, dy = 0;
  if (r.right > d.right) dx = d.right - r.right;
  if (r.bottom > d.bottom) dy = d.bottom - r.bottom;
  if (r.left + dx < d.left) dx = d.left - r.left;
  if (r.top + dy < d.top) dy = d.top - r.top;
  return win::Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

void LxDialogFit(MenuItem* dialog) {
  if (dialog == nullptr || dialog->window == 0) return;
  const Handle w = static_cast<Handle>(dialog->window);
  win::Rect r = Api().GetWindowRect(w);
  r.right = r.left + frontEnd.extentRight + 3 + (3 + CharW());
  r.bottom = r.top + frontEnd.extentBottom + (3 + RowH()) + 3;
  r = LxRectFitDesktop(r);
  Api().MoveWindow(w, r.left, r.top, r.width(), r.height());
}

bool LxDialogRead(MenuItem* dialog, bool report) {
  if (dialog == nullptr || frontEnd.api == nullptr) return true;
  bool ok = true;
  for (auto& c : dialog->children) {
    if (Walks(c.get())) ok = Read(c.get(), report) && ok;
  }
  return ok;
}

void LxDialogWrite(MenuItem* dialog) {
  if (dialog == nullptr || frontEnd.api == nullptr) return;
  for (auto& c : dialog->children) {
    if (Walks(c.get())) Write(c.get());
  }
}

// ---- dialogs ------------------------------------------------------------------------

void LxDialogOpen(MenuItem* dialog) {
  if (dialog == nullptr || frontEnd.api == nullptr || dialog->itemType != T::DialogBox) return;
  if (dialog->window == 0 || !Api().IsWindow(static_cast<Handle>(dialog->window))) {
    dialog->window = 0;
    DialogCreate(dialog);
    if (dialog->window == 0) return;
  } else {
    LxDialogOpenList(dialog, true);
  }
  // What the controls show reaches the items, so that the dialog's update
  // and fill callbacks see it.
  LxDialogRead(dialog, false);
  frontEnd.inputError = false;
  if (LxDialogAccept(0, dialog) != 0) {
    LxDialogClose(dialog);
    return;
  }
  LxDialogWrite(dialog);
  LxDialogUpdate(dialog);
}

void LxDialogUpdate(MenuItem* dialog) {
  if (dialog == nullptr || dialog->window == 0 || frontEnd.api == nullptr) return;
  if (!LxMayBeChosen(dialog)) {
    LxDialogClose(dialog);
    return;
  }
  LxExtentsReset();
  UpdateChildren(dialog);
  for (MenuItem* att : std::vector<MenuItem*>(frontEnd.openAtts)) {
    if (DialogOf(att) == dialog) Update(att);
  }
  LxDialogFit(dialog);
  const Handle w = static_cast<Handle>(dialog->window);
  Api().ShowWindow(w, win::SW_SHOWNORMAL);
  Api().EnableWindow(w, true);
  Api().UpdateWindow(w);
}

namespace {

// An attached dialog leaves its dialog window: the items it disabled are
// enabled again and its controls hidden.
void AttClose(MenuItem* att) {
  if (!IsOpenAtt(att)) return;
  for (MenuItem* n : frontEnd.attDisabled[att]) n->disabledMark = 0;
  frontEnd.attDisabled.erase(att);
  DestroyChildren(att);
  std::erase(frontEnd.openAtts, att);
}

// Disables the items of `level` in order, down through their children,
// until an item without a window or a dialog: the items that stand before
// an attached dialog.  False once the walk has stopped.
bool DisableBefore(MenuItem* level, std::vector<MenuItem*>& marked) {
  for (auto& c : level->children) {
    if (IsBox(c.get()) || c->window == 0) return false;
    if (c->disabledMark != 1) {
      c->disabledMark = 1;
      marked.push_back(c.get());
    }
    const ItemWindows& w = Win(c.get());
    if (w.control != 0) Api().EnableWindow(w.control, false);
    if (w.label != 0) Api().EnableWindow(w.label, false);
    if (!DisableBefore(c.get(), marked)) return false;
  }
  return true;
}

}  // namespace

void LxAttDialogOpen(MenuItem* att) {
  if (att == nullptr || frontEnd.api == nullptr || att->itemType != T::AttDialogBox) return;
  MenuItem* dialog = DialogOf(att);
  if (dialog == nullptr || dialog->window == 0) return;
  if (att->window == 0) {
    att->window = dialog->window;
    flow = Flow{};
    frontEnd.flow.alternatives.clear();
    CreateChildren(att);
  }
  if (!IsOpenAtt(att)) frontEnd.openAtts.push_back(att);
  frontEnd.inputError = false;
  if (LxDialogAccept(0, att) != 0) {
    AttClose(att);
    LxDialogUpdate(dialog);
    return;
  }
  LxDialogWrite(dialog);
  LxDefaultOff(att, 1);
  MenuItem* level = LxEnclosingDialogOrAtt(att->parent);
  if (level != nullptr) DisableBefore(level, frontEnd.attDisabled[att]);
  LxDialogUpdate(dialog);
}

namespace {

// Where Return in a dialog goes: its innermost open attached dialog, whose
// default push button then stands for the dialog's.
MenuItem* DefaultLevel(MenuItem* dialog) {
  for (auto it = frontEnd.openAtts.rbegin(); it != frontEnd.openAtts.rend(); ++it) {
    if (DialogOf(*it) == dialog) return *it;
  }
  return dialog;
}

}  // namespace

void LxDialogClose(MenuItem* item) {
  MenuItem* dialog = DialogOf(item);
  if (dialog == nullptr || frontEnd.api == nullptr) return;
  MenuItem* box = LxEnclosingDialogOrAtt(item);
  if (box != nullptr && box->itemType == T::AttDialogBox) {
    for (MenuItem* n = box; n != nullptr && n != dialog; n = n->parent) {
      if (n->itemType == T::AttDialogBox) AttClose(n);
    }
    LxDialogUpdate(dialog);
    LxDefaultOff(dialog, 1);
    return;
  }
  for (MenuItem* att : std::vector<MenuItem*>(frontEnd.openAtts)) {
    if (DialogOf(att) == dialog) AttClose(att);
  }
  DestroyChildren(dialog);
  LxDefaultOff(dialog, 1);
  if (dialog->window != 0) Api().ShowWindow(static_cast<Handle>(dialog->window), win::SW_HIDE);
  LxDialogOpenList(dialog, false);
}

long LxDialogProc(Handle w, unsigned msg, long wparam, long lparam) {
  if (LxEventDispatch(w, msg, wparam, lparam) != 0) return 1;
  if (msg == win::WM_CLOSE) {
    if (MenuItem* d = LxDialogOfWindow(w); d != nullptr) LxDialogClose(d);
    return 1;
  }
  // Return that no control of the dialog took presses its default button.
  if (msg == win::WM_KEYUP && wparam == win::VK_RETURN) {
    if (MenuItem* d = LxDialogOfWindow(w); d != nullptr) LxPressDefault(DefaultLevel(d));
    return 1;
  }
  return 0;
}

// ---- activations --------------------------------------------------------------------

namespace {

// The button's completion, then what it opens or closes; false when the
// completion refused.
bool PushActivate(MenuItem* item) {
  if (!Complete(item)) return false;
  if (LxMenuItemGetExit(item) != 0) LxTerminate(0);
  MenuItem* first = LxMenuFirstChild(item);
  if (first != nullptr && first->itemType == T::AttDialogBox) LxAttDialogOpen(first);
  if (first != nullptr && first->itemType == T::DialogBox) LxDialogOpen(first);
  // The start-up dialog's buttons end it themselves.
  if (item->data && item->data->deleteFlag != 0 && !frontEnd.startupRunning) LxDialogClose(item);
  if (item->data && item->data->jumpDialog != nullptr) LxDialogOpen(item->data->jumpDialog);
  return true;
}

}  // namespace

void LxPushActivate(MenuItem* item) { PushActivate(item); }

void LxDefaultOff(MenuItem* item, int on) {
  const Handle w = DialogWindow(item);
  if (w == 0) return;
  if (on == 0) frontEnd.defaultOff.insert(w);
  else frontEnd.defaultOff.erase(w);
}

void LxChoiceFollow(MenuItem* item) {
  if (frontEnd.api == nullptr || item == nullptr) return;
  MenuItem* button = LxTransparentRadioAncestor(item);
  if (button == nullptr || ControlOf(button) == 0) return;
  const MenuItem* box = button->parent;
  if (box == nullptr || (box->data && box->data->currentChoice == button)) return;
  RadioSelect(button);
}

void LxFieldCommit(int /*leaving*/, MenuItem* item) {
  const Handle h = ControlOf(item);
  if (h == 0 || !item->data) return;
  ItemWindows& w = Win(item);
  if (!w.changed) return;
  // Cleared first: what the completion reads and writes back does not
  // commit the field again.
  w.changed = false;
  // A field emptied holds no text to take: the dialog's next reading
  // finds it so.
  const std::string text = FieldControlText(item, h);
  if (text.empty() || strlib::TxtIsBlank(text) != 0) return;
  int listIndex = -1;
  const int check = LxTtyFieldCheck(item, text, listIndex);
  if (check == kFieldOk) {
    Complete(item);
    return;
  }
  // A text too long is taken cut, as a valid one; the dialog's reading
  // before the completion tells of the cut.
  if (check == kFieldTooLong) {
    Complete(item);
    return;
  }
  LxTtyFieldMessage(item, check, text, listIndex);
  LxMsgFlush(102, h);
  const MenuItem* p = item->parent;
  if (p == nullptr || (p->itemType != T::Matrix && p->itemType != T::PFListBox)) frontEnd.inputError = true;
}

void LxPressDefault(MenuItem* item) {
  if (frontEnd.defaultOff.count(DialogWindow(item)) != 0) return;
  MenuItem* box = LxEnclosingDialogOrAtt(item);
  const auto it = frontEnd.defaultButtons.find(box);
  if (it == frontEnd.defaultButtons.end()) return;
  const Handle b = ControlOf(it->second);
  if (b == 0 || !Api().IsWindowVisible(b) || !Api().IsWindowEnabled(b)) return;
  Api().SendMessage(DialogWindow(item), win::WM_COMMAND, win::MakeLong(0, static_cast<int>(win::BN_CLICKED)), b);
}

void LxMenuButtonActivate(MenuItem* item) {
  if (item->itemType == T::PushButton) {
    LxPushActivate(item);
    return;
  }
  if (LxDialogAccept(0, item) != 0) return;
  if (LxMenuItemGetExit(item) != 0) LxTerminate(0);
  MenuItem* first = LxMenuFirstChild(item);
  if (first != nullptr && first->itemType == T::DialogBox) LxDialogOpen(first);
}

void LxItemHelpKey(MenuItem* item) {
  while (item->itemType == T::PushButton && item->parent != nullptr &&
         (item->parent->itemType == T::Matrix || item->parent->itemType == T::Selection)) {
    item = item->parent;
  }
  if (LxItemHelp(0, item) == -1) return;
  HelpText(item);
}

// ---- the start-up dialog --------------------------------------------------------------

namespace {

[[noreturn]] void Aborted() {
  LxMsgAppend("Program aborted\n");
  LxMsgFlush(102, 0);
  LxTerminate(1);
}

// The dialog's loop ends at the next message it gets: a button's click
// reaches its handler from inside the window system, with nothing queued,
// so an empty message wakes the loop to look at the end flag.
void EndStartup(int result) {
  frontEnd.startupEnded = true;
  frontEnd.startupResult = result;
  if (frontEnd.startupWindow != 0) Api().ShowWindow(frontEnd.startupWindow, win::SW_HIDE);
  Api().PostMessage(0, win::WM_NULL, 0, 0);
}

// The start-up fields show what the arguments or the program gave them.
void StartupDefaults() {
  StartupDialogState& s = startupDialog;
  for (MenuItem* f : {s.prefixField, s.nameField}) {
    if (f == nullptr || !f->data || f->data->valueText || f->defaults.empty()) continue;
    f->data->valueText = std::string(strlib::Trimmed(f->defaults.front()));
  }
}

// A prefix or name with blanks around it names no file: the blanks go,
// from what the fields show (a blank prefix shows as an empty field, with
// the cursor at its start) and from what was typed.
void TrimStartupFields() {
  StartupDialogState& s = startupDialog;
  for (MenuItem* f : {s.prefixField, s.nameField}) {
    if (f != nullptr && f->data && f->data->valueText) f->data->valueText = Trim(*f->data->valueText);
  }
}

// The start-up is no command of the session: what its completion left for
// the journal goes, so that the first command is not held up by it.
void StartupNotJournalled() {
  journal.entries.clear();
  tty.journalAfterCallback = false;
}

}  // namespace

void LxStartupButton(MenuItem* button) {
  StartupDialogState& s = startupDialog;
  if (button == s.cancelButton) {
    EndStartup(0);
    if (frontEnd.main != 0) Api().DestroyWindow(frontEnd.main);
    LxTerminate(0);
  }
  if (button != s.okButton) return;
  if (!ReadForCompletion(button)) return;
  TrimStartupFields();
  const bool failed = LxDialogAccept(0, button) != 0;
  if (failed && (button->cbkAcc || button->cbkUpd)) return;  // stays open for correction
  StartupNotJournalled();
  if (LxJnlOpen(s.item) == 0) LxTerminate(1);
  EndStartup(1);
}

long LxStartupDlgProc(Handle w, unsigned msg, long wparam, long lparam) {
  if (msg == win::WM_DESTROY) {
    if (frontEnd.main != 0) Api().SetFocus(frontEnd.main);
    return 0;
  }
  if (msg == win::WM_CLOSE) {
    LxStartupButton(startupDialog.cancelButton);
    return 1;
  }
  if (LxEventDispatch(w, msg, wparam, lparam) != 0) return 1;
  // Return that no field took is OK.
  if (msg == win::WM_KEYUP && wparam == win::VK_RETURN && startupDialog.okButton != nullptr) {
    LxStartupButton(startupDialog.okButton);
    return 1;
  }
  return 0;
}

int LxCreateJnlDbs(const std::string& title) {
  StartupDialogState& s = startupDialog;
  MenuItem* dialog = s.dialog;
  if (dialog == nullptr) return 0;
  if (s.okButton == nullptr || s.cancelButton == nullptr) {
    LxMsgAppend("FATAL ERROR found in LxCreateJnlDbs\n");
    LxMsgAppend("QuelmJnl/Dbs dialog box has not been");
    LxMsgAppend(" initialized\n");
    LxMsgFlush(102, 0);
    Aborted();
  }
  if (LxDialogAccept(1, dialog) != 0) Aborted();
  StartupDefaults();
  if (s.argumentsGiven) {
    // The start-up arguments answer the dialog: OK at once, no window.
    frontEnd.startupRunning = true;
    const bool refused = LxDialogAccept(0, s.okButton) != 0;
    frontEnd.startupRunning = false;
    if (refused) Aborted();
    StartupNotJournalled();
    if (LxJnlOpen(s.item) == 0) LxTerminate(1);
    return 1;
  }
  frontEnd.startupEnded = false;
  frontEnd.startupResult = 0;
  if (frontEnd.startupWindow == 0 || !Api().IsWindow(frontEnd.startupWindow)) {
    Api().RegisterClass(kStartupClass, LxStartupDlgProc);
    const win::CharSize f = Api().FontCharSize('V');
    frontEnd.startupWindow = Api().CreateWindow(kStartupClass, "Dialog", win::WS_OVERLAPPEDWINDOW, 0, 0,
                                                kStartupTemplateW * f.width / 4,
                                                kStartupTemplateH * f.height / 8, frontEnd.main, 0);
  }
  const Handle w = frontEnd.startupWindow;
  if (w == 0) Aborted();
  Api().SetWindowText(w, title);
  dialog->window = w;
  CreateChildren(dialog);
  Register(s.okButton, kEvClick, LxStartupButton);
  Register(s.cancelButton, kEvClick, LxStartupButton);
  LxExtentsReset();
  TrimStartupFields();
  LxDialogWrite(dialog);
  UpdateChildren(dialog);
  LxDialogFit(dialog);
  // Centred over the main window.
  win::Rect r = Api().GetWindowRect(w);
  if (frontEnd.main != 0) {
    const win::Rect m = Api().GetWindowRect(frontEnd.main);
    const int x = m.left + (m.width() - r.width()) / 2, y = m.top + (m.height() - r.height()) / 2;
    r = LxRectFitDesktop(win::Rect{x, y, x + r.width(), y + r.height()});
  }
  Api().MoveWindow(w, r.left, r.top, r.width(), r.height());
  Api().ShowWindow(w, win::SW_SHOWNORMAL);
  frontEnd.startupRunning = true;
  win::Msg m;
  while (!frontEnd.startupEnded && Api().GetMessage(m)) Api().DispatchMessage(m);
  frontEnd.startupRunning = false;
  dialog->window = 0;
  Api().DestroyWindow(w);
  frontEnd.startupWindow = 0;
  // A loop that ended without an answer (the window system closed) is a
  // Cancel.
  if (!frontEnd.startupEnded || frontEnd.startupResult == 0) {
    if (frontEnd.main != 0 && Api().IsWindow(frontEnd.main)) Api().DestroyWindow(frontEnd.main);
    LxTerminate(0);
  }
  return 1;
}

// ---- the interrupt dialog ------------------------------------------------------------

namespace {

constexpr const char* kInterruptButtons[] = {" Abort ", " Close ", " Dismiss "};

MenuItem* InterruptButton(int k) {
  MenuItem* d = frontEnd.interruptDialog;
  const std::size_t i = static_cast<std::size_t>(k) + 1;  // after the label
  return d != nullptr && i < d->children.size() ? d->children[i].get() : nullptr;
}

void InterruptHide() {
  MenuItem* d = frontEnd.interruptDialog;
  frontEnd.interruptShown = false;
  if (d != nullptr && d->window != 0 && Api().IsWindowVisible(static_cast<Handle>(d->window))) LxDialogClose(d);
}

}  // namespace

void LxInterruptBuild(const std::string& message) {
  MenuItem* root = menuTree.root ? menuTree.root.get()
                  : menuTree.menuBar != nullptr ? menuTree.menuBar->parent
                                                : nullptr;
  MenuItem* d = root != nullptr ? LxMenuItemNew(root, static_cast<int>(T::DialogBox)) : nullptr;
  if (d == nullptr) return;
  d->label = {"Interrupt"};
  d->noLog = 1;
  MenuItem* label = LxMenuItemNew(d, static_cast<int>(T::Label));
  if (label == nullptr) return;
  label->label = {message};
  label->posLab = {1.0f, 1.0f};
  label->hasPosLab = true;
  for (int k = 0; k < 3; ++k) {
    MenuItem* b = LxMenuItemNew(d, static_cast<int>(T::PushButton));
    if (b == nullptr) return;
    b->label = {kInterruptButtons[k]};
    b->posLab = {1.0f + 10.0f * static_cast<float>(k), 3.0f};
    b->hasPosLab = true;
    if (!b->data) b->data = std::make_unique<TypeData>();
    b->data->deleteFlag = 1;
  }
  DialogCreate(d);
  if (d->window == 0) return;
  frontEnd.interruptDialog = d;
  for (int k = 0; k < 3; ++k) Register(InterruptButton(k), kEvClick, LxInterruptButton);
}

void LxInterruptShow(const std::string& message) {
  if (frontEnd.api == nullptr || !frontEnd.boxesEnabled || !frontEnd.interruptOn) return;
  const std::string text = message.empty() ? std::string("<No message>") : message;
  if (frontEnd.interruptDialog == nullptr) {
    LxInterruptBuild(text);
    if (frontEnd.interruptDialog == nullptr) return;
  } else {
    MenuItem* label = frontEnd.interruptDialog->children.front().get();
    label->label = {text};
    Write(label);
    Api().SetWindowText(ControlOf(label), text);
  }
  LxDialogOpenList(frontEnd.interruptDialog, true);
  LxDialogUpdate(frontEnd.interruptDialog);
  frontEnd.interruptShown = true;
  tty.interrupt = false;
}

int LxInterruptPoll() {
  if (!frontEnd.interruptShown || frontEnd.api == nullptr) return 0;
  for (int k = 0; k < 3; ++k) {
    MenuItem* b = InterruptButton(k);
    if (b == nullptr || !Api().ButtonPressed(ControlOf(b))) continue;
    if (k == 0) {
      frontEnd.interruptShown = false;
      tty.interrupt = true;
      return 1;
    }
    InterruptHide();
    if (k == 2) frontEnd.interruptOn = false;
    return 0;
  }
  return 0;
}

void LxInterruptButton(MenuItem* button) {
  if (button == InterruptButton(2)) frontEnd.interruptOn = false;
  InterruptHide();
}

// After Abort the dialog is taken down too, though its mark is already off.
void LxInterruptClose() {
  if (frontEnd.api == nullptr) return;
  InterruptHide();
}

}  // namespace lorvix
