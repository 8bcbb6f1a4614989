// Selection items in line mode: the action buttons, the typed operations
// with their default action and parentheses, and what "?" and "??" show.
//
// One operation is an action word followed by objects (or an action without
// objects); the action word may be left out, the default action then being
// the last one with objects (Include at first).  Several operations go in
// parentheses; each applied operation inside them is closed by a journal
// group-start mark at the next input, so that "<<<" can take back the
// operation in progress and a LIST (which is never journalled) can be
// dropped again.
#include <algorithm>
#include <cstring>

#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/ttyutil.h"
#include "lorvix/win/pages.h"

namespace lorvix {
namespace {

using strlib::Upper;
using ttyutil::HelpClosing;
using ttyutil::HelpHeading;
using ttyutil::HelpLine;

using T = ItemType;

struct ActionRow {
  const char* name;
  bool objects;
  int code;
  const char* tip;
  const char* word;  // the first 21 columns of its help line
  const char* text;
  const char* more;  // continuation of the help line, or null
};

constexpr ActionRow kActions[] = {
    {"Clear", false, kSelClear, "Clear the selection", "CLEAR", "Clear the current selection.",
     nullptr},
    {"Complement", false, kSelComplement, "Turn selection into complement", "COMPLEMENT",
     "Change the current selection to the complementary",
     "set. This does not change the default action."},
    {"Exclude", true, kSelExclude, "Exclude the specified objects", "EXCLUDE   <objects>",
     "Exclude <objects> from the current selection.", nullptr},
    {"Include", true, kSelInclude, "Include the specified objects", "INCLUDE   <objects>",
     "Include <objects> in the current selection.", nullptr},
    {"Intersect", true, kSelIntersect, "Intersect with the specified objects",
     "INTERSECT <objects>", "Intersect the current selection with <objects>.", nullptr},
    {"Only", true, kSelOnly, "Select only the specified objects", "ONLY      <objects>",
     "Set the current selection to <objects>.", nullptr},
    {"List", true, kSelList, "List the specified objects", "LIST      <objects>",
     "List the status of <objects>.", nullptr},
    {"Undo", false, kSelUndo, "Undo the last modification", "UNDO",
     "Undo the last modification of the selection.", "This does not change the default action."},
};

constexpr std::size_t kHelpColumn = 21;

const ActionRow* RowByName(std::string_view name) {
  for (const ActionRow& r : kActions) {
    if (name == r.name) return &r;
  }
  return nullptr;
}

const ActionRow* RowByCode(int code) {
  for (const ActionRow& r : kActions) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

const char* ActionName(int code) {
  const ActionRow* r = RowByCode(code);
  return r != nullptr ? r->name : "Include";
}

SelectionLine& Line(const MenuItem* s) { return selections.items[s]; }

bool IsActionButton(const MenuItem* c) {
  return c->itemType == T::PushButton && !c->label.empty() && RowByName(c->label.front()) != nullptr;
}

bool Choosable(const MenuItem* b) { return LxMayBeChosen(b) && LxFlagTest(b); }

MenuItem* ActionButton(MenuItem* s, const char* name) {
  for (auto& c : s->children) {
    if (!IsActionButton(c.get())) break;
    if (c->label.front() == name) return c.get();
  }
  return nullptr;
}

bool IsColon(const LxTtyToken& t) { return t.kind == kTokColon || t.kind == kTokSemicolon; }

std::string HelpText(const ActionRow& r) {
  std::string w = r.word;
  w.resize(std::max(w.size(), kHelpColumn), ' ');
  std::string s = HelpLine(w + r.text);
  if (r.more != nullptr) s += HelpLine(std::string(kHelpColumn, ' ') + r.more);
  return s;
}

std::string ObjectsHelpText(const ActionRow& r) {
  std::string w = "<objects>";
  w.resize(kHelpColumn, ' ');
  return HelpLine(w + r.text);
}

// The offered action that `text` names: its row, null for none; `ambiguous`
// when the text fits several.
const ActionRow* MatchAction(const TextList& offered, const std::string& text, bool& ambiguous) {
  ambiguous = false;
  if (offered.empty()) return nullptr;
  int k = -2;
  if (strlib::TxtHasWildcard(text) != 0) {
    int hits = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) {
      if (strlib::TxtWildMatch(text, offered[i], 0) != 0) {
        ++hits;
        k = static_cast<int>(i);
      }
    }
    if (hits > 1) k = -1;
  } else {
    const strlib::TxtArray a(offered.begin(), offered.end());
    k = strlib::TxtArrayMatch(a, static_cast<int>(a.size()), text);
  }
  if (k == -1) {
    ambiguous = true;
    return nullptr;
  }
  return k >= 0 ? RowByName(offered[static_cast<std::size_t>(k)]) : nullptr;
}

// A LIST whose objects the application named: the values, the selected
// ones in parentheses.
void ShowListed(long owner = 0) {
  const CallbackState& s = callbackState;
  if (s.showThese.empty()) return;
  strlib::TxtArray shown;
  for (std::size_t i = 0; i < s.showThese.size(); ++i) {
    const std::string v = s.showThese[i].value_or("");
    const bool selected = i < s.showSelect.size() && s.showSelect[i] != 0;
    shown.emplace_back(selected ? "(" + v + ")" : v);
  }
  LxMsgAppend("Available values (selected values are shown in parentheses):\n");
  LxMsgAppendColumns(shown);
  LxMsgFlush(100, owner);
}

// Objects for the operation: the token goes to the object item.
int ToObject(MenuItem* s, SelectionLine& L, LxTtyToken& t) {
  MenuItem* obj = LxSelectionObject(s);
  if (obj == nullptr) {
    LxMsgAppend("There is nothing to select.\n");
    return kInputRefused;
  }
  int status = kInputRefused;
  MenuItem* chosen = LxTtyMenuItemInput(obj, t, status);
  if (status == kInputRefused) return kInputRefused;
  // A radio button chosen in the object item takes the values that follow
  // in its own fields (the first, last and step of a group, say), so line
  // mode goes on there rather than at the box.
  L.goesOn = status == kInputChosen && chosen != obj ? chosen : nullptr;
  // No default there: nothing consumed.
  if (status == kInputMore && IsColon(t)) return kInputMore;
  if (L.defaultAction == 0) L.defaultAction = kSelInclude;
  L.action = L.defaultAction;
  return status == kInputComplete ? kInputComplete : kInputChosen;
}

}  // namespace

int LxSelectionCreateButtons(MenuItem* s) {
  if (s == nullptr || !s->data) return 0;
  std::size_t front = 0;
  while (front < s->children.size() && IsActionButton(s->children[front].get())) ++front;
  for (const std::string& name : s->data->action) {
    const ActionRow* row = nullptr;
    for (const ActionRow& r : kActions) {
      if (strlib::TxtEqualNoCase(r.name, name) != 0) row = &r;
    }
    if (row == nullptr) {
      LxMsgAppend("Illegal Action label: " + name + "   in Selection item\n");
      LxMsgFlush(102, 0);
      return 0;
    }
    if (ActionButton(s, row->name) != nullptr) continue;
    MenuItem* b = LxMenuItemNew(s, static_cast<int>(T::PushButton));
    if (b == nullptr) return 0;
    b->label = {row->name};
    b->ident = {row->name};
    b->actTxt = std::string("+") + row->name;
    b->tip = row->tip;
    b->noLog = row->code == kSelList ? 1 : s->noLog;
    b->validate = s->validate;
    b->cbkAcc = s->cbkAcc;
    b->cbkUpd = s->cbkUpd;
    b->init = s->init;
    // The buttons come before the object item.
    std::unique_ptr<MenuItem> owned = std::move(s->children.back());
    s->children.pop_back();
    s->children.insert(s->children.begin() + static_cast<std::ptrdiff_t>(front), std::move(owned));
    ++front;
  }
  return 1;
}

TextList LxSelectionOffered(const MenuItem* s) {
  TextList out;
  for (const auto& c : s->children) {
    if (!IsActionButton(c.get())) break;
    if (Choosable(c.get())) out.push_back(c->label.front());
  }
  return out;
}

MenuItem* LxSelectionObject(MenuItem* s) {
  for (auto& c : s->children) {
    if (IsActionButton(c.get()) || c->label.empty()) continue;
    if (LxTtyAvailable(c.get())) return c.get();
  }
  return nullptr;
}

MenuItem* LxSelectionGoesOn(MenuItem* s) {
  MenuItem* next = Line(s).goesOn;
  Line(s).goesOn = nullptr;
  return next != nullptr ? next : LxSelectionObject(s);
}

bool LxSelectionOpen(const MenuItem* s) {
  const auto it = selections.items.find(s);
  return it != selections.items.end() && it->second.open;
}

bool LxSelectionBegun(const MenuItem* s) {
  const auto it = selections.items.find(s);
  if (it == selections.items.end()) return false;
  const SelectionLine& L = it->second;
  return L.open || L.action != 0 || L.defaultAction != 0;
}

bool LxSelectionNamesAction(const MenuItem* s, const LxTtyToken& t) {
  if ((t.kind != kTokName && t.kind != kTokWord) || !t.value) return false;
  bool ambiguous = false;
  return MatchAction(LxSelectionOffered(s), *t.value, ambiguous) != nullptr;
}

bool LxSelectionApplied(const MenuItem* s) {
  const auto it = selections.items.find(s);
  return it != selections.items.end() && it->second.applied;
}

void LxSelectionReset(MenuItem* s) {
  s->defaults.clear();
  Line(s) = SelectionLine{};
}

int LxTtySelectionInput(MenuItem* s, LxTtyToken& t) {
  SelectionLine& L = Line(s);
  const TextList offered = LxSelectionOffered(s);
  if (L.markDue) {
    // The operation before ended inside the parentheses.
    L.markDue = false;
    if (L.lastAction == kSelList) LxJnlDrop(-1);
    LxJnlAddGroupStart(nullptr);
  }
  if (t.kind == kTokUp) {
    if (L.open) {
      if (L.action != 0) LxJnlDrop(-1);
      LxJnlAdd(kTokClose, std::string(")"), s);
    }
    LxSelectionReset(s);
    return kInputComplete;
  }
  if (t.kind == kTokAbort) {
    if (!L.open) {
      LxSelectionReset(s);
      return kInputComplete;
    }
    if (L.action != 0) {
      // Takes back the operation in progress only.
      LxJnlDrop(-1);
      L.action = 0;
      t = LxTtyToken{};
      return kInputMore;
    }
    t.kind = kTokClose;
    t.value.reset();
    t.raw = ")";
    return kInputMore;
  }
  if (IsColon(t)) {
    if (s->defaults.empty()) return ToObject(s, L, t);
    const std::string d = s->defaults.front();
    t.kind = d == ")" ? kTokClose : d == "(" ? kTokOpen : kTokWord;
    t.value = d;
    t.raw = d;
  }
  if (t.kind == kTokOpen) {
    if (L.open) {
      LxMsgAppend("Repeated use of selection start: ( ignored.\n");
      LxMsgFlush(100, 0);
      return kInputMore;
    }
    if (L.action == 0 && L.defaultAction == 0) {
      L.open = true;
      s->defaults = {")"};
      return kInputMore;
    }
    LxMsgAppend("Selection start: ( cannot be set after first input.\n");
    LxMsgFlush(101, 0);
    return kInputRefused;
  }
  if (t.kind == kTokClose) {
    LxSelectionReset(s);
    return kInputComplete;
  }
  if ((t.kind == kTokName || t.kind == kTokWord) && t.value) {
    bool ambiguous = false;
    const ActionRow* row = MatchAction(offered, *t.value, ambiguous);
    if (ambiguous) {
      LxMsgAppend("Ambiguous input: " + *t.value + "\n");
      return kInputRefused;
    }
    if (row != nullptr) {
      t.raw = Upper(row->name);
      L.action = row->code;
      if (row->objects) {
        L.defaultAction = row->code;
        return kInputMore;
      }
      LxSelectionComplete(s);
      if (!L.open) return kInputComplete;
      if (L.defaultAction == 0) L.defaultAction = kSelInclude;
      return kInputMore;
    }
  }
  return ToObject(s, L, t);
}

int LxSelectionButtonAction(const MenuItem* button) {
  if (button == nullptr || !IsActionButton(button)) return 0;
  return RowByName(button->label.front())->code;
}

void LxSelectionShowListed(long owner) { ShowListed(owner); }

std::string LxSelectionWindowHelp(MenuItem* s) {
  std::string out = HelpHeading(s->label.empty() ? std::string() : s->label.front());
  out += HelpLine("Click on one of the action buttons to modify your selection or to get");
  out += HelpLine("information about the status of the selection.");
  out += "\n";
  for (const std::string& name : LxSelectionOffered(s)) {
    const ActionRow* r = RowByName(name);
    if (r == nullptr) continue;
    // The button's own name in place of the upper-case word.
    std::string w = std::string(r->name) + std::string(r->word).substr(std::strlen(r->name));
    w.resize(std::max(w.size(), kHelpColumn), ' ');
    out += HelpLine(w + r->text);
    if (r->code == kSelComplement) out += HelpLine(std::string(kHelpColumn, ' ') + "set.");
  }
  out += HelpLine("Help                 Show this text.");
  out += HelpClosing();
  return out;
}

void LxSelectionJournal(MenuItem* s, void (*objects)(MenuItem* object)) {
  SelectionLine& L = Line(s);
  const ActionRow* row = RowByCode(L.windowAction);
  L.windowAction = 0;
  if (row == nullptr) {
    LxJnlAdd(kTokOpen, std::string("("), s);
    LxJnlAdd(kTokClose, std::string(")"), s);
    return;
  }
  LxJnlAdd(kTokName, Upper(row->name), s);
  if (!row->objects) return;
  if (MenuItem* obj = LxSelectionObject(s); obj != nullptr && objects != nullptr) objects(obj);
}

void LxSelectionComplete(MenuItem* s) {
  SelectionLine& L = Line(s);
  if (L.action == 0) return;
  const ActionRow* row = RowByCode(L.action);
  MenuItem* b = row != nullptr ? ActionButton(s, row->name) : nullptr;
  const bool done = b != nullptr && LxDialogAccept(1, b) == 0;
  SelectionLine& M = L;
  if (done) {
    if (M.action != kSelList) M.applied = true;
    tty.lastEnteredNoLog = b->noLog != 0;
    if (M.action == kSelList) ShowListed();
    if (M.defaultAction == kSelOnly || M.defaultAction == kSelClear) M.defaultAction = kSelInclude;
  } else {
    // The callback has said why; in a run that no terminal drives the
    // command was not carried out as asked, whatever follows it.
    LxTtyNoteFailure(2);
    if (M.open) LxJnlDrop(-1);
  }
  M.lastAction = M.action;
  M.action = 0;
  if (M.open) {
    M.markDue = true;
  } else {
    LxSelectionReset(s);
  }
}

std::optional<std::string> LxSelectionDefault(MenuItem* s) {
  if (!s->defaults.empty()) return s->defaults.front();
  MenuItem* obj = LxSelectionObject(s);
  if (obj == nullptr) return std::nullopt;
  return LxTtyItemDefault(obj);
}

std::string LxSelectionPrompt(const MenuItem* s) {
  std::string p = !s->prompt.empty() ? s->prompt.front()
                  : !s->label.empty() ? s->label.front()
                                      : std::string();
  const auto it = selections.items.find(s);
  const int def = it != selections.items.end() ? it->second.defaultAction : 0;
  return p + " (" + ActionName(def) + ")";
}

std::vector<std::string> LxSelectionChoices(MenuItem* s) {
  std::vector<std::string> out = {LxSelectionOpen(s) ? ")" : "("};
  for (const std::string& n : LxSelectionOffered(s)) out.push_back(Upper(n));
  if (MenuItem* obj = LxSelectionObject(s)) {
    const std::vector<std::string> more = LxTtyItemChoices(obj);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

void LxSelectionShowChoices(MenuItem* s, const std::optional<std::string>& pattern) {
  std::vector<std::string> names;
  for (const std::string& n : LxSelectionOffered(s)) {
    if (pattern && strlib::TxtKeyMatch(n, *pattern) == 0) continue;
    names.push_back(Upper(n));
  }
  LxMsgAppend("\n");
  LxTtyNoMatch(names, pattern.value_or(""));
  if (MenuItem* obj = LxSelectionObject(s)) {
    LxMsgAppend("  or\n");
    LxTtyItemShowChoices(obj, pattern);
  }
}

void LxSelectionHelp(MenuItem* s, const std::optional<std::string>& pattern) {
  const TextList offered = LxSelectionOffered(s);
  MenuItem* obj = LxSelectionObject(s);
  if (pattern) {
    for (const std::string& n : offered) {
      const bool hit = strlib::TxtHasWildcard(*pattern) != 0
                           ? strlib::TxtWildMatch(*pattern, n, 0) != 0
                           : strlib::TxtAbbrevMatch(n, *pattern) != 0;
      if (hit) LxMsgAppend(HelpText(*RowByName(n)));
    }
    LxMsgFlush(100, 0);
    if (obj != nullptr) LxTtyItemHelp(obj, pattern);
    return;
  }
  const auto it = selections.items.find(s);
  const int def = it != selections.items.end() && it->second.defaultAction != 0
                      ? it->second.defaultAction
                      : kSelInclude;
  LxMsgAppend(HelpHeading(s->label.empty() ? std::string("Selection") : s->label.front()));
  LxMsgAppend(HelpLine("In line mode a selection is made of one or more operations; several") +
              HelpLine("operations must be enclosed in parentheses: ( ... ).") +
              HelpLine("An operation is an action, usually followed by objects. The action") +
              HelpLine("may be left out: the default action is then the previous one, and") +
              HelpLine("initially INCLUDE.") + HelpLine("The legal operations are:"));
  for (const std::string& n : offered) {
    const ActionRow* r = RowByName(n);
    LxMsgAppend(HelpText(*r));
    if (r->code == def) LxMsgAppend(ObjectsHelpText(*r));
  }
  LxMsgAppend(HelpClosing());
  LxMsgFlush(100, 0);
}

void SelectionsResetForTest() {
  selections = SelectionArea{};
  pfLists = PFListArea{};
}

}  // namespace lorvix
