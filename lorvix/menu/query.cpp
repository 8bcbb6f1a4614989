// Menu-tree queries: enclosing items, walks, availability, labels, value
// checks, the dialog transfer walks and the output number formats.
#include "lorvix/menu/query.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "startup/text/strlib.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/cbk/store.h"

namespace lorvix {
namespace {

using T = ItemType;

bool IsDialog(const MenuItem* n) { return n->itemType == T::DialogBox; }
bool IsDialogOrAtt(const MenuItem* n) {
  return n->itemType == T::DialogBox || n->itemType == T::AttDialogBox;
}

// Names match without regard to case, and an empty list contains nothing.
bool Contains(const TextList& list, std::string_view name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) {
    return strlib::TxtEqualNoCase(s, name) != 0;
  });
}

// One shared name is enough. An empty list on either side gives false, so the availability tests
// must deal with an empty condition list before they call this.
bool AnyIn(const TextList& entries, const TextList& set) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const std::string& e) { return Contains(set, e); });
}

// The spelling that arrives first is kept; a later name that differs only in case is not added.
void AddNames(TextList& to, const TextList& names) {
  for (const std::string& n : names) {
    if (!Contains(to, n)) to.push_back(n);
  }
}

// Next sibling, else the next sibling of the nearest ancestor that has one,
// never climbing out of `top`.
MenuItem* NextUpward(const MenuItem* node, const MenuItem* top) {
  // The test against `top` comes before the sibling lookup, so a sibling of `top` itself is never
  // returned. With `top` null the climb goes on to the root.
  for (const MenuItem* n = node; n != nullptr && n != top; n = n->parent) {
    if (MenuItem* s = LxMenuNext(n)) return s;
  }
  return nullptr;
}

}  // namespace

// The search starts at the node itself, so a DialogBox is its own enclosing dialog. An
// AttDialogBox is passed over here.
MenuItem* LxEnclosingDialog(const MenuItem* node) {
  for (const MenuItem* n = node; n != nullptr; n = n->parent) {
    if (IsDialog(n)) return const_cast<MenuItem*>(n);
  }
  return nullptr;
}

MenuItem* LxEnclosingDialogOrAtt(const MenuItem* node) {
  // The climb ends at the Root item without examining it, and a null node gives null.
  for (const MenuItem* n = node; n != nullptr && n->itemType != T::Root; n = n->parent) {
    if (IsDialogOrAtt(n)) return const_cast<MenuItem*>(n);
  }
  return nullptr;
}

MenuItem* LxEnclosingSelection(const MenuItem* node) {
  for (const MenuItem* n = node; n != nullptr; n = n->parent) {
    if (n->itemType == T::Selection) return const_cast<MenuItem*>(n);
  }
  return nullptr;
}

bool LxInSelection(const MenuItem* node) { return LxEnclosingSelection(node) != nullptr; }

// The climb starts at the parent, so an item is not its own ancestor.
bool LxIsAncestor(const MenuItem* ancestor, const MenuItem* node) {
  for (const MenuItem* n = node != nullptr ? node->parent : nullptr; n != nullptr; n = n->parent) {
    if (n == ancestor) return true;
  }
  return false;
}

MenuItem* LxTransparentRadioAncestor(const MenuItem* node) {
  // Only the stretch up to the nearest DialogBox is searched, and the node itself is not
  // considered. An AttDialogBox does not end the search.
  for (const MenuItem* n = node != nullptr ? node->parent : nullptr; n != nullptr && !IsDialog(n);
       n = n->parent) {
    if (n->itemType == T::RadioButton && n->data && n->data->transparent != 0) {
      return const_cast<MenuItem*>(n);
    }
  }
  return nullptr;
}

MenuItem* LxLastSibling(const MenuItem* first) {
  if (first == nullptr) return nullptr;
  // Siblings are found through the parent, so an item without one stands alone. Otherwise `first`
  // must still be linked under its parent, because back() needs a child list that is not empty.
  if (first->parent == nullptr) return const_cast<MenuItem*>(first);
  return first->parent->children.back().get();
}

// Depth-first step inside one dialog. From a dialog with children A and B, where A has a child A1,
// the steps give A, A1, B and then null. When the first child is itself a dialog, the children are
// not entered and the walk goes on beside the node.
MenuItem* LxDialogNext(const MenuItem* node) {
  const MenuItem* top = LxEnclosingDialogOrAtt(node);
  MenuItem* c = LxMenuFirstChild(node);
  if (c != nullptr && !IsDialogOrAtt(c)) return c;
  return NextUpward(node, top);
}

// Like LxDialogNext, but an item that is not available is passed over together with everything
// below it, since its children are never entered.
MenuItem* LxDialogNextAvailable(const MenuItem* node) {
  const MenuItem* top = LxEnclosingDialogOrAtt(node);
  for (auto& c : node->children) {
    if (IsDialogOrAtt(c.get())) break;
    if (LxAvailable(c.get())) return c.get();
  }
  // On each level all later siblings are tried before climbing, as the nearest one may be
  // unavailable.
  for (const MenuItem* n = node; n != nullptr && n != top; n = n->parent) {
    for (MenuItem* s = LxMenuNext(n); s != nullptr; s = LxMenuNext(s)) {
      if (LxAvailable(s)) return s;
    }
  }
  return nullptr;
}

MenuItem* LxInputNext(const MenuItem* node) {
  const MenuItem* top = LxEnclosingDialogOrAtt(node);
  // Below an option menu or radio box only the current choice can be entered. Without an available
  // choice the walk goes on after the box.
  if (node->itemType == T::OptionMenu || node->itemType == T::RadioBox) {
    MenuItem* chosen = node->data ? node->data->currentChoice : nullptr;
    if (chosen != nullptr && LxAvailable(chosen)) return chosen;
  } else {
    for (auto& c : node->children) {
      if (IsDialogOrAtt(c.get())) break;
      if (LxAvailable(c.get())) return c.get();
    }
  }
  for (const MenuItem* n = node; n != nullptr && n != top; n = n->parent) {
    // Inside a choice the loop moves straight up to the box, so the search resumes with the
    // siblings of the box.
    const MenuItem* p = n->parent;
    // The other entries of a choice are not visited.
    if (p != nullptr && (p->itemType == T::OptionMenu || p->itemType == T::RadioBox)) continue;
    for (MenuItem* s = LxMenuNext(n); s != nullptr; s = LxMenuNext(s)) {
      if (LxAvailable(s)) return s;
    }
  }
  return nullptr;
}

// This walk knows no enclosing dialog: it enters dialogs and climbs out of them again. Only a
// MenuBar ends the climb, so what stands beside the bar is never reached from below it.
MenuItem* LxMenuOrderNext(const MenuItem* node) {
  if (MenuItem* c = LxMenuFirstChild(node)) return c;
  for (const MenuItem* n = node; n != nullptr && n->itemType != T::MenuBar; n = n->parent) {
    if (MenuItem* s = LxMenuNext(n)) return s;
  }
  return nullptr;
}

// `start` itself is not tested. The loop ends only at a match or when `step` returns null, so
// `step` must be a walk that comes to an end; `arg` is handed to `test` unchanged.
MenuItem* LxMenuSearch(const MenuItem* start, MenuStep step, MenuTest test, const void* arg) {
  for (MenuItem* n = start != nullptr ? step(start) : nullptr; n != nullptr; n = step(n)) {
    if (test(n, arg)) return n;
  }
  return nullptr;
}

MenuItem* LxFindByIdent(const MenuItem* dialog, std::string_view ident) {
  for (MenuItem* n = LxMenuFirstChild(dialog); n != nullptr; n = LxDialogNext(n)) {
    if (n->ident.empty()) continue;
    // An input field answers to its first ident only, other items to any of theirs. The start-up
    // dialog's name field is given "Model" and "Prefix", so a search for "Prefix" does not stop
    // there. The comparison respects case.
    if (n->itemType == T::InputField) {
      if (n->ident.front() == ident) return n;
    } else if (std::find(n->ident.begin(), n->ident.end(), ident) != n->ident.end()) {
      return n;
    }
  }
  return nullptr;
}

MenuItem* LxFindChildByLabel(const MenuItem* parent, std::string_view text, bool transparentToo) {
  // Both sides are brought to the line-mode form and compared without case, so the label "Save As"
  // is found by "save-as" as well as by " Save As ".
  const std::string want = LxLineModeLabel(text);
  const bool outside = LxEnclosingDialog(parent) == nullptr;
  for (auto& c : parent->children) {
    MenuItem* cand = c.get();
    // Outside a dialog, a button whose first child is a DialogBox is replaced by that dialog: the
    // dialog's label and state decide the match, and the dialog is what the caller gets.
    if (outside && (cand->itemType == T::PushButton || cand->itemType == T::MenuButton)) {
      MenuItem* first = LxMenuFirstChild(cand);
      if (first != nullptr && IsDialog(first)) cand = first;
    }
    if (!transparentToo && cand->itemType == T::RadioButton && cand->data &&
        cand->data->transparent != 0) {
      continue;
    }
    if (!LxMayBeChosen(cand) || cand->label.empty()) continue;
    if (strlib::TxtEqualNoCase(LxLineModeLabel(cand->label.front()), want) != 0) return cand;
  }
  return nullptr;
}

MenuItem* LxNextPickItem(const MenuItem* node) {
  auto pick = [](const MenuItem* n) { return n->cbkPck.has_value() && LxMayBeChosen(n); };
  // The search runs in a circle: first from the node to the end of the walk, then from the
  // dialog's first item up to the node. The node itself is never returned, so null means that no
  // other item qualifies.
  for (MenuItem* n = LxDialogNext(node); n != nullptr; n = LxDialogNext(n)) {
    if (pick(n)) return n;
  }
  const MenuItem* dialog = LxEnclosingDialog(node);
  for (MenuItem* n = LxMenuFirstChild(dialog); n != nullptr && n != node; n = LxDialogNext(n)) {
    if (pick(n)) return n;
  }
  return nullptr;
}

// Only direct children are called. Dialogs are included here, while LxCallMenusChanged and
// LxCallDestroy leave them out.
void LxCallCreate(MenuItem* node) {
  for (auto& c : node->children) {
    if (c->ops.create != nullptr) c->ops.create(c.get());
  }
}

void LxCallMenusChanged(MenuItem* node) {
  for (auto& c : node->children) {
    if (!IsDialog(c.get()) && c->ops.menusChanged != nullptr) c->ops.menusChanged(c.get());
  }
}

void LxCallDestroy(MenuItem* node) {
  for (auto& c : node->children) {
    if (!IsDialog(c.get()) && c->ops.destroy != nullptr) c->ops.destroy(c.get());
  }
}

void LxCopyValidation(const MenuItem* from, MenuItem* to) {
  to->validate = from->validate;
  to->disabledMark = from->disabledMark;
  to->validState = from->validState;
  // Called last, so that the operation finds all three copied fields in place.
  if (to->ops.menusChanged != nullptr) to->ops.menusChanged(to);
}

std::unique_ptr<MenuItem> LxDetachedItem(MenuItem* parent, int type, int fieldType) {
  // The item is created under the parent and then unlinked, which passes ownership to the caller.
  // The parent's three condition lists are copied so that the state and flag tests answer for the
  // item as they do for the parent.
  MenuItem* n = LxMenuItemNew(parent, type, fieldType);
  if (n == nullptr) return nullptr;
  std::unique_ptr<MenuItem> owned = LxMenuUnlink(n);
  owned->ifState = parent->ifState;
  owned->ifAppState = parent->ifAppState;
  owned->ifFlag = parent->ifFlag;
  return owned;
}

// ---- availability ----------------------------------------------------------

bool LxStateTest(const MenuItem* n) {
  const std::string& cur = availability.currentState;
  // A current state that is empty or "None" lets every item pass. With ifState {"Edit"} the item
  // passes under "None" and "EDIT" but fails under "View".
  if (n->ifState.empty() || cur.empty() || strlib::TxtEqualNoCase(cur, "None") != 0) return true;
  return Contains(n->ifState, cur);
}

// Unlike LxStateTest there is no neutral setting: an item that lists application states fails as
// long as none of them is set.
bool LxAppStateTest(const MenuItem* n) {
  if (n->ifAppState.empty()) return true;
  return AnyIn(n->ifAppState, availability.appStates);
}

bool LxFlagTest(const MenuItem* n) {
  if (n->ifFlag.empty()) return true;
  return AnyIn(n->ifFlag, availability.appFlags);
}

// With Validate set only the state -1 is valid, in every test.
static bool Valid(const MenuItem* n) { return n->validate != 1 || n->validState == -1; }

// showObsolete lifts only the obsolete mark; the other tests still apply. LxMayBeChosen does not
// look at showObsolete.
bool LxAvailable(const MenuItem* n) {
  return (availability.showObsolete || n->obsolete != 1) && LxStateTest(n) &&
         LxAppStateTest(n) && LxFlagTest(n) && Valid(n);
}

// The state and application state play no part here, so an item can be sensitive without being
// available, or available but marked disabled.
bool LxSensitive(const MenuItem* n) { return LxFlagTest(n) && n->disabledMark != 1 && Valid(n); }

bool LxMayBeChosen(const MenuItem* n) {
  // Flags and the disabled mark are not asked here; LxSensitive covers those.
  if (!LxStateTest(n) || !LxAppStateTest(n) || n->obsolete != 0 || !Valid(n)) return false;
  const MenuItem* p = n->parent;
  // Content of a radio or option button can be chosen only while that button is the current choice
  // of its box. The button itself is not held back by this, since its parent is the box. Only the
  // direct parent is examined.
  if (p != nullptr && (p->itemType == T::RadioButton || p->itemType == T::OptionButton)) {
    const MenuItem* box = p->parent;
    // A radio button whose content the window keeps shown lets it be chosen
    // while another button is.
    const bool shown = p->itemType == T::RadioButton && p->data && p->data->contentShown != 0;
    if (box != nullptr && box->data && box->data->currentChoice != p && !shown) return false;
  }
  // For these three kinds a nonzero `line` rules out choosing outside a dialog; inside one it has
  // no effect.
  if ((n->itemType == T::MenuButton || n->itemType == T::PullDown ||
       n->itemType == T::PushButton) &&
      n->line != 0 && LxEnclosingDialog(n) == nullptr) {
    return false;
  }
  return true;
}

bool LxReachable(const MenuItem* n) {
  if (!LxAvailable(n)) return false;
  const MenuItem* top = LxEnclosingDialogOrAtt(n);
  // At every choice between the item and its dialog, the path must lead through the current
  // choice. A radio button that is not chosen is therefore unreachable, and so is all it contains.
  // Availability is tested for the item alone, not for the ancestors passed on the way.
  for (const MenuItem* c = n; c != nullptr && c != top; c = c->parent) {
    const MenuItem* p = c->parent;
    if (p != nullptr && (p->itemType == T::OptionMenu || p->itemType == T::RadioBox) &&
        p->data && p->data->currentChoice != c) {
      return false;
    }
  }
  return true;
}

// ---- states and flags ----------------------------------------------------------

namespace {
void ToolBarRefresh() {
  // The count goes up before the callback and also when no callback is installed.
  ++availability.toolBarRefreshes;
  if (availability.toolBarChanged != nullptr) availability.toolBarChanged();
}
}  // namespace

// Only the menu bar's own operation is called; the rebuild is counted even when there is no bar.
void LxRebuildMenus() {
  ++availability.menuRebuilds;
  MenuItem* bar = menuTree.menuBar;
  if (bar != nullptr && bar->ops.menusChanged != nullptr) bar->ops.menusChanged(bar);
}

void LxSetCurrentState(std::string_view name, bool rebuild) {
  // A name that differs from the current one only in case is no change, so neither the stored
  // spelling nor the menus are touched. The tool bar is refreshed in either case.
  if (strlib::TxtEqualNoCase(availability.currentState, name) == 0) {
    availability.currentState = std::string(name);
    if (rebuild) LxRebuildMenus();
  }
  ToolBarRefresh();
}

namespace {
void ChangeList(TextList& set, const TextList& names, bool add, const TextList& menuNames,
                const TextList& toolNames, bool rebuild) {
  bool menus = false, tools = false;
  for (const std::string& name : names) {
    const auto it = std::find_if(set.begin(), set.end(), [&](const std::string& s) {
      return strlib::TxtEqualNoCase(s, name) != 0;
    });
    // `add` is tested first on both lines, so `it` is not looked at again after push_back may have
    // invalidated it.
    if (add && it == set.end()) set.push_back(name);
    if (!add && it != set.end()) set.erase(it);
    // A name counts as soon as the menus or tool bars use it, even if the set did not change. The
    // rebuild waits until after the loop, so it happens once per call and sees the finished set.
    menus = menus || Contains(menuNames, name);
    tools = tools || Contains(toolNames, name);
  }
  if (menus && rebuild) LxRebuildMenus();
  if (tools) ToolBarRefresh();
}
}  // namespace

// toolAppStates starts out with two names of its own, so setting either of them refreshes the tool
// bar even before LxCollectStateNames has run.
void LxSetAppStates(const TextList& names, bool rebuild) {
  ChangeList(availability.appStates, names, true, availability.menuAppStates,
             availability.toolAppStates, rebuild);
}
void LxClrAppStates(const TextList& names, bool rebuild) {
  ChangeList(availability.appStates, names, false, availability.menuAppStates,
             availability.toolAppStates, rebuild);
}
void LxSetAppFlags(const TextList& names, bool rebuild) {
  ChangeList(availability.appFlags, names, true, availability.menuFlags, availability.toolFlags,
             rebuild);
}
void LxClrAppFlags(const TextList& names, bool rebuild) {
  ChangeList(availability.appFlags, names, false, availability.menuFlags,
             availability.toolFlags, rebuild);
}

namespace {
void CollectBelow(const MenuItem* n, bool tool) {
  AvailabilityState& a = availability;
  AddNames(tool ? a.toolStates : a.menuStates, n->ifState);
  AddNames(tool ? a.toolAppStates : a.menuAppStates, n->ifAppState);
  AddNames(tool ? a.toolFlags : a.menuFlags, n->ifFlag);
  // A button contributes its own names, but nothing below it is collected. A name used only in a
  // dialog under a button therefore causes no rebuild or refresh.
  if (n->itemType == T::PushButton || n->itemType == T::MenuButton) return;
  // Once a ToolBar is entered, everything below it counts as tool bar.
  for (const auto& c : n->children) CollectBelow(c.get(), tool || c->itemType == T::ToolBar);
}
}  // namespace

// Names are added to what is already there, so several trees can be collected one after the other.
void LxCollectStateNames(const MenuItem* root) {
  if (root != nullptr) CollectBelow(root, root->itemType == T::ToolBar);
}

// This also drops the tool bar callback, the collected names and the last chosen item, which have
// to be set up again afterwards.
void AvailabilityResetForTest() { availability = AvailabilityState{}; }

// ---- labels ----------------------------------------------------------------------

std::string LxLineModeLabel(std::string_view label) {
  // "  Save As " becomes "Save-As". Each inner blank gets its own hyphen, while an inner tab
  // stays, and a label of blanks only becomes empty. The casts matter because isspace is undefined
  // for negative char values.
  std::size_t b = 0, e = label.size();
  while (b < e && std::isspace(static_cast<unsigned char>(label[b])) != 0) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(label[e - 1])) != 0) --e;
  std::string out(label.substr(b, e - b));
  std::replace(out.begin(), out.end(), ' ', '-');
  return out;
}

std::optional<std::string> LxDisplayLabel(const MenuItem* n) {
  const MenuItem* dialog = nullptr;
  MenuItem* first = LxMenuFirstChild(n);
  // An item leads to a dialog either through its first child or through jumpDialog; the child
  // wins. Only such items get the dots.
  if (first != nullptr && IsDialog(first)) dialog = first;
  if (dialog == nullptr && n->data && n->data->jumpDialog != nullptr) dialog = n->data->jumpDialog;
  if (dialog == nullptr) {
    if (n->label.empty()) return std::nullopt;
    return n->label.front();
  }
  std::string text;
  // The item's own text goes before the dialog's, and an empty own label counts as none.
  if (!n->label.empty() && !n->label.front().empty()) {
    text = n->label.front();
  } else if (!dialog->label.empty()) {
    text = dialog->label.front();
  } else {
    return std::nullopt;
  }
  if (text.find("...") != std::string::npos) return text;
  // The dots go before trailing blanks, which are kept: "Open  " has 4 used characters and 2
  // blanks and becomes "Open...  ". A text that already has dots anywhere was returned unchanged
  // above.
  std::size_t used = text.size();
  while (used > 0 && text[used - 1] == ' ') --used;
  const std::size_t blanks = text.size() - used;
  return text.substr(0, used) + "..." + std::string(blanks, ' ');
}

Position LxDefaultLabelPos(const MenuItem* n) {
  if (n->hasPosLab) return n->posLab;
  const MenuItem* radio = LxTransparentRadioAncestor(n);
  if (radio != nullptr && radio->parent != nullptr && radio->parent->data) {
    // Content of a transparent radio button is placed from the box's input position, 2 columns and
    // 1 row further for each button before it. With posInp at column 10, row 6.5, content of the
    // third button lands at column 14, row 8.5.
    Position p = radio->parent->data->posInp;
    for (const auto& c : radio->parent->children) {
      if (c.get() == radio) break;
      p.col += 2.0f;
      p.row += 1.0f;
    }
    return p;
  }
  return {1.0f, 1.0f};
}

// ---- value checks -------------------------------------------------------------------

int LxCheckBounds(double v, const Bounds* bounds) {
  if (bounds == nullptr || bounds->empty()) return 1;
  // Only the first range is checked. Kinds 1 and 3 exclude the limit itself, 2 and 4 include it,
  // and any other kind leaves that side open. With a low of 0, the value 0 gives -1 under kind 1
  // and passes under kind 2.
  const Range& r = bounds->front();
  if ((r.lowKind == 1 && v <= r.low) || (r.lowKind == 2 && v < r.low)) return -1;
  if ((r.upKind == 3 && v >= r.up) || (r.upKind == 4 && v > r.up)) return -2;
  return 1;
}

int LxCheckDouble(std::string_view text, const Bounds* bounds) {
  double v = 0.0;
  if (strlib::TxtToReal(std::string(text), v) == 0) return 0;
  return LxCheckBounds(v, bounds);
}

int LxCheckReal(std::string_view text, const Bounds* bounds) {
  double v = 0.0;
  if (strlib::TxtToReal(std::string(text), v) == 0) return 0;
  // The limit is the largest finite single-precision value, so a number that fits only a double is
  // refused with 0 before the bounds are looked at.
  if (std::fabs(v) > 3.4028234663852886e38) return 0;
  return LxCheckBounds(v, bounds);
}

int LxCheckInteger(std::string_view text, const Bounds* bounds) {
  double v = 0.0;
  if (strlib::TxtToReal(std::string(text), v) == 0) return 0;
  // The text is read as a real, so fractions must be sorted out here: 2.5 fails because its
  // ceiling is 3. The range is symmetric, which leaves out -2147483648.
  if (v != std::ceil(v) || v < -2147483647.0 || v > 2147483647.0) return 0;
  return LxCheckBounds(v, bounds);
}

bool LxCheckName(std::string_view t) {
  // The first character must be a letter or digit; '_' and '-' are allowed only after it. So "a-1"
  // passes, while "-a" and an empty text do not.
  if (t.empty() || std::isalnum(static_cast<unsigned char>(t.front())) == 0) return false;
  return std::all_of(t.begin(), t.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
  });
}

void LxPositionToPixels(const Position& pos, int charWidth, int charHeight, int& x, int& y) {
  // The casts cut off fractions: row 6.5 with a height of 13 is 84.5 and gives 84. The lower limit
  // of 1 catches positions at or below zero.
  x = std::max(1, static_cast<int>(pos.col * static_cast<float>(charWidth)));
  y = std::max(1, static_cast<int>(pos.row * static_cast<float>(charHeight)));
}

// ---- transfer walks --------------------------------------------------------------------

namespace {
void VisitItems(MenuItem* n, int mode);

// Mode 0 reads the item, 1 puts its value into the store, 2 takes it from the store and 3 shows
// it. Only the first ident is used as the store name.
void VisitOne(MenuItem* item, int mode) {
  const bool hasIdent = !item->ident.empty();
  const char* id = hasIdent ? item->ident.front().c_str() : nullptr;
  switch (mode) {
    case 0:
      // Reading works without an ident. One is needed only for the fallback, which marks the name
      // undefined when the item has no read operation.
      if (item->ops.read != nullptr) item->ops.read(item);
      else if (hasIdent) LxAiSetUndefined(id);
      break;
    case 1:
      if (!hasIdent) break;
      if (item->ops.toStore != nullptr) item->ops.toStore(item);
      else LxAiSetUndefined(id);
      // Runs after the value was put, so the operation can work from the new value.
      if (item->validate == 1 && item->ops.menusChanged != nullptr) item->ops.menusChanged(item);
      break;
    case 2:
      if (item->appDef == 0 || !hasIdent) break;
      {
        int state = -1;
        // A result of 0 means the entry was found. For an ident "Prefix" the name asked for is
        // "LxValidate_Prefix"; if it is absent, the earlier validState stands.
        if (LxAiGetInt(("LxValidate_" + item->ident.front()).c_str(), state) == 0) {
          item->validState = state;
          // A dialog arrives here only from the menu branch of Transfer, since VisitItems skips
          // dialogs. Its parent gets the same state so that both agree.
          if (IsDialog(item) && item->parent != nullptr) item->parent->validState = state;
        }
        // The state is settled first, because an item in any state other than -1 keeps its present
        // value.
        if (item->validState == -1 && item->ops.fromStore != nullptr) item->ops.fromStore(item);
      }
      break;
    case 3:
      if (hasIdent && LxAvailable(item) && item->ops.show != nullptr) item->ops.show(item);
      break;
    default: break;
  }
}

void VisitItems(MenuItem* n, int mode) {
  for (auto& c : n->children) {
    // Nested dialogs are left out with all their content. Other items are entered whether or not
    // they are available or chosen; VisitOne decides what applies.
    if (IsDialogOrAtt(c.get())) continue;
    VisitOne(c.get(), mode);
    VisitItems(c.get(), mode);
  }
}
}  // namespace

namespace {

// The value store's dump that the Debug menu asks for: after the items were
// put into it (mode 1) or before they are taken from it (mode 2).
void DumpAsAsked(int mode) {
  // Switch 1 dumps after putting, 2 before taking, 3 on both occasions. Modes 0 and 3 never dump.
  const int sw = valueStore.dumpSwitch;
  if ((mode == 1 && (sw == 1 || sw == 3)) || (mode == 2 && (sw == 2 || sw == 3))) {
    BfBufDump(strlib::TxtRef(), 0);
  }
}

void Transfer(int mode, MenuItem* node);

}  // namespace

void LxDialogTransfer(int mode, MenuItem* node) {
  // Values are put before the dump of mode 1; the dump of mode 2 shows what
  // the items are about to take.
  if (mode == 2) DumpAsAsked(2);
  Transfer(mode, node);
  if (mode == 1) DumpAsAsked(1);
}

namespace {

void Transfer(int mode, MenuItem* node) {
  MenuItem* dialog = LxEnclosingDialogOrAtt(node);
  if (dialog == nullptr) {
    const T t = node->itemType;
    // Menus are visited one level deep only, so the transfer does not run through every submenu.
    if (t == T::Fixedmenu || t == T::MenuBar || t == T::MenuButton || t == T::PullDown) {
      for (auto& c : node->children) {
        MenuItem* item = c.get();
        // A push button with something below it is represented by its first child.
        if (item->itemType == T::PushButton && LxMenuFirstChild(item) != nullptr) {
          item = LxMenuFirstChild(item);
        }
        VisitOne(item, mode);
      }
    } else {
      VisitItems(node, mode);
    }
    return;
  }
  // The dialog is visited first, then each one enclosing it, going outwards. The search restarts
  // at the parent because LxEnclosingDialogOrAtt would otherwise return `d` again.
  for (MenuItem* d = dialog; d != nullptr; d = LxEnclosingDialogOrAtt(d->parent)) {
    VisitItems(d, mode);
    if (d->parent == nullptr) break;
  }
}

}  // namespace

// ---- number formats -----------------------------------------------------------------------

namespace {
// Adds 0.1, 0.01 and so on to 1 until the sum no longer differs from 1; the count is the number of
// decimals that survive. With IEEE arithmetic this gives 7 for float and 15 for double. Passing
// the sum through the value store also catches digits lost there.
template <typename F>
int CountTerms(bool throughStore) {
  int count = 0;
  F term = static_cast<F>(0.1);
  for (; count < 40; ++count) {
    F sum = static_cast<F>(1) + term;
    if (throughStore) {
      XSRSET();
      if constexpr (sizeof(F) == sizeof(float)) {
        LxAiPutRea("Dummy", sum);
        LxAiGetRea("Dummy", sum);
      } else {
        LxAiPutDbl("Dummy", sum);
        LxAiGetDbl("Dummy", sum);
      }
    }
    if (sum == static_cast<F>(1)) break;
    term = term / static_cast<F>(10);
  }
  return count;
}
}  // namespace

void LxNumberFormats() {
  const int s1 = CountTerms<float>(false);
  const int s2 = CountTerms<float>(true);
  const int d1 = CountTerms<double>(false);
  const int d2 = CountTerms<double>(true);
  // With counts of 7 for float and 15 for double, d becomes 14 and s becomes min(7, 7, 14) - 1 =
  // 6, giving "%.6g" and "%.14g". Including d in the minimum keeps the single format shorter than
  // the double one.
  int d = std::min(d1, d2);
  if (d > 1) --d;
  const int s = std::min({s1, s2, d}) - 1;
  availability.realFormat = "%." + NumText(s) + "g";
  availability.doubleFormat = "%." + NumText(d) + "g";
  strlib::TxtSetRealFormat(availability.realFormat);
  strlib::TxtSetDoubleFormat(availability.doubleFormat);
}

void LxDefaultButtonClear() { availability.lastChosen = nullptr; }
void LxDefaultButtonSet(MenuItem* node) {
  // Null is accepted and clears the entry. An item that may not be chosen leaves the previous one
  // in place. The pointer does not own the item.
  if (node == nullptr || LxMayBeChosen(node)) availability.lastChosen = node;
}
MenuItem* LxDefaultButtonGet() { return availability.lastChosen; }

}  // namespace lorvix
