// Prompt-field list boxes: named rows with one value each.  In line mode
// the rows are answered one after the other, each at the prompt of its
// name, or, with Select, the user names the row to change first.  A hidden
// input field of the box's type (its parent is the box, but it is no child
// in the tree, so the dialog walks never reach it) checks every value; it
// holds the current row's value with AppDef, so ":" keeps that value.
//
// Invariant: while a row is current the values are as many as the rows.
#include <algorithm>

#include "startup/text/strlib.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

using ttyutil::Data;

using T = ItemType;

// What a row holds when the application gave no values.
constexpr const char* kNoValue = "      ";

// The pointer goes into the node's own string, so it holds only while the Ident is unchanged. Null
// means that the box has no Ident.
const char* Ident(const MenuItem* n) { return n->ident.empty() ? nullptr : n->ident.front().c_str(); }

int BoxType(const MenuItem* box) {
  if (!box->data) return 7;
  // The first slot of a type list comes before the box's own field type. A type outside 1 to 7,
  // such as 0, becomes 7.
  if (!box->data->typeList.empty()) return static_cast<int>(box->data->typeSlots.front());
  const int t = static_cast<int>(box->data->fieldType);
  return t >= 1 && t <= 7 ? t : 7;
}

void Report(const std::string& text, bool always, int level) {
  // Messages not marked as always shown appear only when the print switch is positive.
  if (!always && valueStore.printSwitch <= 0) return;
  LxMsgAppend(text);
  LxMsgFlush(level, 0);
}

void FitValues(PFListLine& P) {
  // Cuts surplus values or fills up with blank ones, so that a row number can be used as an index
  // into the values too.
  if (P.values.size() != P.rows.size()) P.values.resize(P.rows.size(), kNoValue);
}

MenuItem* HiddenField(MenuItem* box, PFListLine& P) {
  // The field is made on first use and kept with the box's line, so later calls return the same
  // one. Callers test for null, since making it may fail.
  if (P.field) return P.field.get();
  P.field = LxDetachedItem(box, static_cast<int>(T::InputField), BoxType(box));
  MenuItem* f = P.field.get();
  if (f == nullptr) return nullptr;
  if (!box->label.empty()) f->label = {box->label.front()};
  if (!box->prompt.empty()) f->prompt = {box->prompt.front()};
  f->appDef = 1;
  TypeData& d = Data(f);
  const TypeData& b = Data(box);
  if (b.length > 0) d.length = b.length;
  if (b.width > 0) d.width = b.width;
  d.bounds = b.bounds;
  f->posLab = box->hasPosLab ? box->posLab : Position{1.0f, 1.0f};
  f->hasPosLab = true;
  return f;
}

// The field takes the value of the current row.
void ShowRow(MenuItem* box, PFListLine& P) {
  // Row 0, where a name is awaited, and the place after the last row have no value to show, so the
  // field is left as it is.
  if (P.row < 1 || P.row > static_cast<int>(P.values.size())) return;
  MenuItem* f = HiddenField(box, P);
  if (f != nullptr) Data(f).valueText = P.values[static_cast<std::size_t>(P.row - 1)];
}

// Starts the input when no row is current; false for a box that has no row
// to start at.
bool Start(MenuItem* box, PFListLine& P) {
  // First of all, since ShowRow below reads the values by row number.
  FitValues(P);
  // A row past the last is a valid state only inside parentheses, where the ")" is awaited.
  // Otherwise the input starts afresh.
  if (P.row > static_cast<int>(P.rows.size()) && !P.open) P.row = -1;
  if (HiddenField(box, P) == nullptr) return false;
  // Row -1 means not started, 0 that a row name is awaited, and 1 or more the current row. With
  // Select the start is at 0 even for a box without rows.
  if (P.row < 0) {
    if (box->select != 0) {
      P.row = 0;
    } else if (!P.rows.empty()) {
      P.row = 1;
    } else {
      return false;
    }
  }
  ShowRow(box, P);
  return true;
}

bool NameExpected(const MenuItem* box, const PFListLine& P) {
  // Also true before Start has run, and it changes nothing, so prompts and help can ask it first.
  return P.row == 0 || (P.row < 0 && box->select != 0);
}

std::vector<std::string> MatchingRows(const PFListLine& P, const std::optional<std::string>& pattern) {
  std::vector<std::string> out;
  for (const std::string& r : P.rows) {
    if (pattern && strlib::TxtKeyMatch(r, *pattern) == 0) continue;
    out.push_back(r);
  }
  return out;
}

}  // namespace

// The line is created on first access, so a box need not be registered beforehand.
PFListLine& LxPFListLine(const MenuItem* box) { return pfLists.items[box]; }

MenuItem* LxPFListField(MenuItem* box) { return HiddenField(box, LxPFListLine(box)); }

bool LxPFListJournal(MenuItem* box) {
  PFListLine& P = LxPFListLine(box);
  FitValues(P);
  // A blank value is written as a single blank, so each row still has an entry and the following
  // values do not move up to another row.
  const auto journalValue = [box](const std::string& v) {
    LxJnlAddValue(strlib::TxtIsBlank(v) != 0 ? " " : v, box);
  };
  // Without Select line mode asks for every row in turn, so all values are written in row order.
  if (box->select == 0) {
    for (const std::string& v : P.values) journalValue(v);
    P.windowChanged.clear();
    return true;
  }
  // A box without rows completes at once in line mode: nothing to say.
  if (P.rows.empty()) return true;
  // With Select one answer covers one row, so changes in two rows cannot be expressed. The result
  // is false and the list of changes is kept. If nothing was changed, row 1 stands for the box.
  if (P.windowChanged.size() > 1) return false;
  const int row = P.windowChanged.empty() ? 1 : P.windowChanged.front();
  if (row < 1 || row > static_cast<int>(P.rows.size())) return false;
  const auto k = static_cast<std::size_t>(row - 1);
  LxJnlAddValue(P.rows[k], box);
  journalValue(P.values[k]);
  P.windowChanged.clear();
  return true;
}

void LxPFListWindowChanged(MenuItem* box, int row) {
  std::vector<int>& changed = LxPFListLine(box).windowChanged;
  // An earlier entry is removed first, so a row changed twice counts once and the latest change
  // stands last.
  std::erase(changed, row);
  changed.push_back(row);
}

int LxTtyPFListInput(MenuItem* box, LxTtyToken& t) {
  PFListLine& P = LxPFListLine(box);
  // Leaving does not take back values already given for earlier rows.
  if (t.kind == kTokUp || t.kind == kTokAbort) {
    P.row = -1;
    P.open = false;
    return kInputComplete;
  }
  if (!Start(box, P)) {
    // Nothing to answer: the box is complete as it stands.
    LxMsgAppend("There is nothing to select.\n");
    LxMsgFlush(100, 0);
    return kInputComplete;
  }
  if (P.row == 0) {
    const std::string raw = t.raw.value_or("");
    const bool word = t.kind >= kTokInt && t.kind <= kTokWord && t.value;
    const strlib::TxtArray rows(P.rows.begin(), P.rows.end());
    // -2 stands for a token that is no word, or a box without rows, and leads to the "does not
    // match" message below instead of the ambiguous one.
    const int k = word && !rows.empty()
                      ? strlib::TxtArrayMatch(rows, static_cast<int>(rows.size()), *t.value)
                      : -2;
    if (k == -1) {
      LxMsgAppend("Ambiguous input: " + raw + "\n");
      return kInputRefused;
    }
    if (k < 0) {
      LxMsgAppend("Input: " + raw + " does not match alternative list.\n");
      return kInputRefused;
    }
    // The index counts from 0 and rows from 1. The field then gets this row's value before its
    // prompt appears, and the token's text becomes the full row name.
    P.row = k + 1;
    ShowRow(box, P);
    t.raw = LxJnlQuoteValue(P.rows[static_cast<std::size_t>(k)]);
    return kInputMore;
  }
  // "(" is special only at the first row and only once; elsewhere it goes to the field as input.
  if (box->select == 0 && t.kind == kTokOpen && !P.open && P.row == 1) {
    P.open = true;
    t.raw = "(";
    return kInputMore;
  }
  const bool pastLast = P.open && P.row > static_cast<int>(P.rows.size());
  // ")" may close before the last row, while ":" and ";" close only after it, since earlier they
  // keep the current row's value. With five rows and row 3 current, ")" checks the values of rows
  // 3 to 5.
  if (P.open && (t.kind == kTokClose || (pastLast && (t.kind == kTokColon || t.kind == kTokSemicolon)))) {
    // The rows not given keep their values; a row without one cannot.
    for (std::size_t k = static_cast<std::size_t>(std::max(P.row, 1) - 1); !pastLast && k < P.rows.size(); ++k) {
      if (strlib::TxtIsBlank(P.values[k]) != 0) {
        LxMsgAppend(P.rows[k] + ": no value is given, and the row has none.\n");
        return kInputRefused;
      }
    }
    P.open = false;
    P.row = -1;
    t.raw = ")";
    return kInputComplete;
  }
  if (pastLast) {
    LxMsgAppend(LxPFListPrompt(box) + ": " + t.raw.value_or("") + " stands after the last row; ) closes the rows.\n");
    return kInputRefused;
  }
  MenuItem* f = HiddenField(box, P);
  int status = kInputRefused;
  LxTtyMenuItemInput(f, t, status);
  // A refusal or a field that wants more leaves the row current, so the next token goes to the
  // same field.
  if (status != kInputComplete) return status;
  P.values[static_cast<std::size_t>(P.row - 1)] = Data(f).valueText.value_or(" ");
  // With three rows, row becomes 4 here, the state that pastLast recognises.
  if (P.open && box->select == 0 && P.row >= static_cast<int>(P.rows.size())) {
    // Every row has its value: the ")" is still to come.
    P.row = static_cast<int>(P.rows.size()) + 1;
    return kInputMore;
  }
  // With Select one row is the whole answer; otherwise the input is complete after the last row.
  if (box->select != 0 || P.row >= static_cast<int>(P.rows.size())) {
    P.row = -1;
    return kInputComplete;
  }
  ++P.row;
  ShowRow(box, P);
  return kInputMore;
}

std::optional<std::string> LxPFListDefault(MenuItem* box) {
  PFListLine& P = LxPFListLine(box);
  // The order matters: Start would show a row, so it is called only when no name is awaited. A
  // name has no default.
  if (NameExpected(box, P) || !Start(box, P) || P.row < 1) return std::nullopt;
  if (P.row > static_cast<int>(P.rows.size())) return ")";
  return LxTtyItemDefault(HiddenField(box, P));
}

std::string LxPFListPrompt(const MenuItem* box) {
  // Looked up with find, so that asking for a prompt does not create a line for the box.
  const auto it = pfLists.items.find(box);
  if (it != pfLists.items.end()) {
    const PFListLine& P = it->second;
    int row = P.row;
    // Before the input has started the first row's name is shown, as this is where Start will
    // begin.
    if (row < 0 && box->select == 0 && !P.rows.empty()) row = 1;
    if (row >= 1 && row <= static_cast<int>(P.rows.size())) {
      return P.rows[static_cast<std::size_t>(row - 1)];
    }
  }
  if (!box->prompt.empty()) return box->prompt.front();
  return box->label.empty() ? std::string() : box->label.front();
}

std::vector<std::string> LxPFListChoices(MenuItem* box) {
  PFListLine& P = LxPFListLine(box);
  if (NameExpected(box, P)) return P.rows;
  return {};
}

void LxPFListShowChoices(MenuItem* box, const std::optional<std::string>& pattern) {
  PFListLine& P = LxPFListLine(box);
  // The row names are listed when a name is awaited and also when there is no row to start at;
  // otherwise the field shows the choices for its value.
  if (NameExpected(box, P) || !Start(box, P)) {
    LxTtyNoMatch(MatchingRows(P, pattern), pattern.value_or(""));
    return;
  }
  LxTtyItemShowChoices(HiddenField(box, P), pattern);
}

void LxPFListHelp(MenuItem* box, const std::optional<std::string>& pattern) {
  PFListLine& P = LxPFListLine(box);
  if (!NameExpected(box, P) && Start(box, P)) {
    LxTtyItemHelp(HiddenField(box, P), pattern);
    return;
  }
  LxTtyNoMatch(MatchingRows(P, pattern), pattern.value_or(""));
}

void LxPFListToStore(MenuItem* box) {
  const char* id = Ident(box);
  if (id == nullptr) return;
  const PFListLine& P = LxPFListLine(box);
  // Also true for a box without values. One value that is not blank is enough for the whole vector
  // to be stored, blank ones included.
  const bool blank = std::all_of(P.values.begin(), P.values.end(),
                                 [](const std::string& v) { return strlib::TxtIsBlank(v) != 0; });
  if (blank) {
    LxAiSetUndefined(id);
    return;
  }
  const strlib::TxtArray a(P.values.begin(), P.values.end());
  if (LxAiPutVecFromText(id, BoxType(box), static_cast<int>(a.size()), a) != 0) {
    Report("Error from PFListBoxItemToAi\n", false, 101);
  }
}

void LxPFListFromStore(MenuItem* box) {
  const char* id = Ident(box);
  if (id == nullptr) return;
  PFListLine& P = LxPFListLine(box);
  // Cleared before anything is read, so without AppDef or after a failed read no old values
  // remain.
  P.values.clear();
  if (box->appDef == 0) return;
  int count = 0;
  int code = 0;
  const std::optional<strlib::TxtArray> v = LxAiGetVecAsText(id, BoxType(box), count, code);
  // Code 1 is not reported, but like an error it leaves the box without values.
  if (code != 0 && code != 1) Report("Error from PFListBoxAiToItem\n", false, 101);
  if (code != 0 || !v) return;
  // Both limits are needed, as the count and the length of the array are returned separately. A
  // missing element becomes a blank, so the later ones keep their rows.
  for (int i = 0; i < count && i < static_cast<int>(v->size()); ++i) {
    P.values.push_back((*v)[static_cast<std::size_t>(i)].value_or(" "));
  }
}

void LxPFListRefresh(MenuItem* box) {
  const char* id = Ident(box);
  if (id == nullptr) return;
  PFListLine& P = LxPFListLine(box);
  // Without AppDef old values are dropped, so they cannot disagree with the new number of rows
  // below.
  if (box->appDef == 0) P.values.clear();
  int count = 0;
  int code = 0;
  const std::optional<strlib::TxtArray> names = LxAiGetVecAsText(id, 7, count, code);
  if (code != 0 && code != 1) Report("Error from PFListBoxVecAiToItem\n", true, 101);
  P.rows.clear();
  P.windowChanged.clear();  // rows of the old names
  if (code == 0 && names) {
    for (int i = 0; i < count && i < static_cast<int>(names->size()); ++i) {
      P.rows.push_back((*names)[static_cast<std::size_t>(i)].value_or(" "));
    }
  }
  // A row number from the old names no longer holds, so the input begins again.
  P.row = -1;
  // No values at all is allowed, and FitValues then fills in blanks. Two values for three rows is
  // an error that empties both lists, since it is unknown which row each value belongs to.
  if (!P.values.empty() && P.values.size() != P.rows.size()) {
    Report("Error in PFListBox: " + (box->label.empty() ? std::string() : box->label.front()) +
               ".     Ident: " + id + "\nAll columns in a PFListBox must have same length\n",
           true, 102);
    P.rows.clear();
    P.values.clear();
    return;
  }
  FitValues(P);
}

}  // namespace lorvix
