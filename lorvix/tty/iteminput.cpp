// Line-mode input of one item: the dispatch that applies one token to one
// item by item type, the matching of a word against the alternatives of a
// menu-like item, the default answer, the prompt, the words that may be
// typed, the help, and the input of fields, toggle buttons and text edits.
#include <algorithm>
#include <cmath>

#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"
#include "lorvix/win/pages.h"

namespace lorvix {
namespace {

using strlib::Upper;
using ttyutil::Data;
using ttyutil::HelpClosing;
using ttyutil::HelpHeading;
using ttyutil::HelpLine;
using ttyutil::IsDialog;
using ttyutil::OnStack;

using T = ItemType;

// Bound for whole numbers on both sides: LxTtyFieldCheck compares the absolute value with it, so
// -2147483648 is refused although a 32-bit int could hold it, and -2147483647 is the smallest
// value taken. FieldHelp prints the same two limits as fixed text, so the check and the help must
// change together.
constexpr double kMaxInt = 2147483647.0;
// The largest finite single precision value, written as a double. Type 2 input is parsed in double
// precision and must be held against this limit before it can be treated as a float.
constexpr double kMaxReal = 3.4028234663852886e38;

bool IsColon(const LxTtyToken& t) { return t.kind == kTokColon || t.kind == kTokSemicolon; }
bool IsUp(const LxTtyToken& t) { return t.kind == kTokUp || t.kind == kTokAbort; }
// This is a range test on the token enumeration, so it depends on the order of the enumerators
// from kTokInt to kTokWord. A kind inserted between them becomes typed text for fields and text
// edits.
bool IsWordLike(const LxTtyToken& t) { return t.kind >= kTokInt && t.kind <= kTokWord; }

std::string LabelPrefix(const MenuItem* n) {
  return n->label.empty() ? std::string() : n->label.front() + ": ";
}

// A field without type data counts as kind 7, plain text, which has no number or name check and
// whose overlong input is refused instead of cut.
int FieldKind(const MenuItem* n) { return n->data ? static_cast<int>(n->data->fieldType) : 7; }

// A missing or non-positive length means 80, so callers can cut and compare with the result
// without testing for zero.
int FieldLength(const MenuItem* n) {
  return n->data && n->data->length > 0 ? n->data->length : 80;
}

bool UpperFlag(const MenuItem* n) { return n->data && n->data->upperCase != 0; }

// The position is kept per item in the shared tty state and handed out by reference, so it
// survives from one token to the next while a text edit is open. The entry is created at 0 on
// first use.
int& Cursor(MenuItem* n) { return tty.textCursor[n]; }

// Completes a sentence that ends in "is not a " and brings its own full stop and newline, so
// callers append nothing after it.
const char* TypeNoun(int type) {
  switch (type) {
    case 1: return "whole number.\n";
    case 2: case 3: return "numerical value.\n";
    case 4: return "name.\n";
    case 5: return "file name.\n";
    case 6: return "directory name.\n";
    default: return "text.\n";
  }
}

// The child of a menu-like item whose command form is `word`.
MenuItem* ChildByWord(MenuItem* item, const std::string& word) {
  // Compares whole command forms, so an abbreviation has to be resolved to its full word first, as
  // LxTtyMatchAlternative does. Children without a label or not available are passed over, and of
  // two children with the same form the first one wins. Null means that no child carries the word,
  // which the caller may still accept as a word that closes the item.
  for (auto& c : item->children) {
    if (c->label.empty() || !LxTtyAvailable(c.get())) continue;
    if (LxTtyChoiceWord(true, c.get()) == Upper(word)) return c.get();
  }
  return nullptr;
}

MenuItem* FirstSelectable(MenuItem* item) {
  for (auto& c : item->children) {
    if (LxTtyAvailable(c.get()) && !c->label.empty()) return c.get();
  }
  return nullptr;
}

// ---- input fields -----------------------------------------------------------------

// The item a transparent child of a radio box or option menu hands typed
// words to: its first available child; null for a child without Transparent.
MenuItem* TransparentInput(MenuItem* c) {
  if (LxMenuItemGetTransparent(c) == 0) return nullptr;
  for (auto& g : c->children) {
    if (LxTtyAvailable(g.get())) return g.get();
  }
  return nullptr;
}

// Applies one token to a field. A word is checked and stored, a colon stores the default, and an
// up or abort token completes the field with its stored value untouched; anything else is refused
// with a message. Messages are appended here, but a refusal is flushed by LxTtyMenuItemInput,
// because an alternative tried later may still take the token.
int FieldInput(MenuItem* f, LxTtyToken& t) {
  TypeData& d = Data(f);
  if (IsWordLike(t)) {
    std::string text = t.value.value_or("");
    // Both the value and the raw form are raised before the check, so the forbidden lists, the
    // messages and the token handed back to the caller see the same spelling.
    if (UpperFlag(f)) {
      text = Upper(text);
      if (t.raw) t.raw = Upper(*t.raw);
    }
    int list = 0;
    const int check = LxTtyFieldCheck(f, text, list);
    // Cutting needs no second look at the forbidden lists: LxTtyFieldCheck has already compared
    // the cut form and reports a forbidden value ahead of the length. With length 4, ABCDEF is
    // stored as ABCD unless ABCD is in a list. Kind 7 text is not cut and falls through to the
    // refusal below.
    if (check == kFieldTooLong && FieldKind(f) != 7) {
      // The field takes the word: what the alternatives tried before it
      // said of the word no longer holds, and the warning goes out alone.
      if (tty.transparentDepth > 0) LxMsgClear();
      const std::string cut = text.substr(0, static_cast<std::size_t>(FieldLength(f)));
      LxMsgAppend(LabelPrefix(f) + text + " has been truncated to " + cut + " (" +
                  NumText(FieldLength(f)) + " characters)\n");
      // Flushed at once, since the field completes and LxTtyMenuItemInput clears pending messages
      // after input that was not refused. Without this the warning would be lost.
      LxMsgFlush(101, 0);
      d.valueText = cut;
      return kInputComplete;
    }
    if (check != kFieldOk) {
      LxTtyFieldMessage(f, check, t.raw.value_or(text), list);
      return kInputRefused;
    }
    d.valueText = text;
    return kInputComplete;
  }
  if (IsColon(t)) {
    // The default is stored as it stands, without going through LxTtyFieldCheck. Without a default
    // the field stays open and the token is left unchanged.
    const std::optional<std::string> def = LxTtyItemDefault(f);
    if (!def) return kInputMore;
    d.valueText = *def;
    const int type = FieldKind(f);
    // A blank default of a file or directory field is written back as a quoted blank, a form that
    // can be typed again, while the other texts go through LxJnlQuoteValue below.
    if ((type == 5 || type == 6) && strlib::TxtIsBlank(*def) != 0) {
      t.raw = "' '";
    } else if (type >= 1 && type <= 4 && strlib::TxtIsBlank(*def) != 0) {
      // A blank is no number or name that could be typed back: the journal
      // takes the same default again.
      t.raw = ":";
    } else {
      t.raw = LxJnlQuoteValue(*def);
    }
    return kInputComplete;
  }
  if (IsUp(t)) return kInputComplete;
  const std::string raw = t.raw.value_or("");
  if (strlib::TxtIsBlank(raw) != 0 || raw.empty()) {
    if (!f->label.empty()) {
      LxMsgAppend("No input to: " + f->label.front() + ".\n");
    } else {
      LxMsgAppend("No input. " + LxTtyItemPrompt(f) + "\n");
    }
    return kInputRefused;
  }
  if (FieldKind(f) == 7) {
    LxMsgAppend(LabelPrefix(f) + raw + " is not a proper text value\n");
    return kInputRefused;
  }
  LxMsgAppend(LabelPrefix(f) + raw + " is not a " + TypeNoun(FieldKind(f)));
  return kInputRefused;
}

// ---- toggle buttons --------------------------------------------------------------

// 1 on, 0 off, -1 no match, -2 ambiguous.
int OnOff(const std::string& word) {
  const int on = strlib::TxtAbbrevMatch("ON", word);
  const int off = strlib::TxtAbbrevMatch("OFF", word);
  // A result of -1 from the matcher decides at once, before the ambiguity test; other non-zero
  // results only count as possible matches. If both words are possible and neither is decided, the
  // answer is -2. Callers refuse every negative result and use -2 to add the line about ambiguity.
  if (on == -1) return 1;
  if (off == -1) return 0;
  if (on != 0 && off != 0) return -2;
  if (on != 0) return 1;
  if (off != 0) return 0;
  return -1;
}

// A colon takes the first configured default and a name or word the typed text, both through
// OnOff. Other token kinds, such as numbers, are refused even though IsWordLike would admit some
// of them. The stored state changes only after a choice has been found, so a refusal leaves the
// button as it was.
int ToggleInput(MenuItem* b, LxTtyToken& t) {
  TypeData& d = Data(b);
  if (IsUp(t)) return kInputComplete;
  int choice = -1;
  if (IsColon(t)) {
    if (b->defaults.empty()) return kInputMore;
    const std::string def = b->defaults.front();
    choice = OnOff(def);
    if (choice < 0) {
      LxMsgAppend("Default value: " + def + " does not match: ON or OFF.\n");
      if (choice == -2) LxMsgAppend("Ambiguous input: " + def + "\n");
      return kInputRefused;
    }
  } else if (t.kind == kTokName || t.kind == kTokWord) {
    const std::string v = t.value.value_or("");
    choice = OnOff(v);
    if (choice < 0) {
      LxMsgAppend("Input: " + v + " does not match: On or Off.\n");
      if (choice == -2) LxMsgAppend("Ambiguous input: " + t.raw.value_or(v) + "\n");
      return kInputRefused;
    }
  } else {
    LxMsgAppend("Input: " + t.raw.value_or("") + " does not match: On or Off.\n");
    return kInputRefused;
  }
  d.toggleOn = choice;
  // The raw text becomes the full word, so an accepted abbreviation or a colon leaves the token
  // with an explicit ON or OFF.
  t.raw = choice != 0 ? "ON" : "OFF";
  return kInputComplete;
}

// ---- text edits -----------------------------------------------------------------------

int TextEditInput(MenuItem* e, LxTtyToken& t) {
  TypeData& d = Data(e);
  int& cur = Cursor(e);
  auto& lines = d.lines;
  // The lines belong to the item and the cursor to the tty state, so the lines may have become
  // fewer since the last token. Clamping keeps the indexing and the resize below within the
  // vector; a cursor equal to the size means that the next word is appended.
  cur = std::clamp(cur, 0, static_cast<int>(lines.size()));
  if (IsWordLike(t)) {
    std::string text = t.value.value_or("");
    if (UpperFlag(e)) {
      text = Upper(text);
      if (t.raw) t.raw = Upper(*t.raw);
    }
    // Words overwrite existing lines in place before any is appended. Starting from a, b, c, the
    // tokens ( x : give x, b, c with the cursor at 2.
    if (cur < static_cast<int>(lines.size())) {
      lines[static_cast<std::size_t>(cur)] = text;
    } else {
      lines.push_back(text);
    }
    if (d.closed != 0) {
      cur = 0;
      return kInputComplete;
    }
    ++cur;
    return kInputMore;
  }
  switch (t.kind) {
    case kTokOpen:
      if (d.closed == 0) {
        LxMsgAppend("Repeated use of text input start ignored: (\n");
        // The input goes on with kInputMore, for which the caller clears pending messages, so the
        // note has to be flushed here to be seen.
        LxMsgFlush(100, 0);
        return kInputMore;
      }
      d.closed = 0;
      cur = 0;
      t.raw = "(";
      return kInputMore;
    case kTokClose:
      if (d.closed == 0) {
        // Closing drops the lines the cursor has not reached. From a, b, c the tokens ( x ) leave
        // just x, and ( x : ) leave x, b, because the colon kept b and moved the cursor to 2.
        lines.resize(static_cast<std::size_t>(cur));
      } else {
        // Emptied at once, so that the session equals its replay.
        lines.clear();
        t.raw = "( )";
      }
      d.closed = 1;
      cur = 0;
      return kInputComplete;
    case kTokColon:
    case kTokSemicolon:
      if (d.closed != 0) {
        d.closed = 0;
        cur = 0;
        t.raw = "(";
        return kInputMore;
      }
      // A colon in an open edit keeps the line at the cursor and puts its quoted text into the
      // token, as if it had been typed. Past the last line it closes the edit, and nothing is cut
      // since every line has been passed.
      if (cur < static_cast<int>(lines.size())) {
        t.raw = LxJnlQuoteValue(lines[static_cast<std::size_t>(cur)]);
        ++cur;
        return kInputMore;
      }
      d.closed = 1;
      cur = 0;
      t.raw = ")";
      return kInputComplete;
    case kTokUp:
    case kTokAbort:
      d.closed = 1;
      cur = 0;
      return kInputComplete;
    default:
      LxMsgAppend(t.raw.value_or("") + " is not a proper text value\n");
      return kInputRefused;
  }
}

// Dispatch for items that take a value instead of choosing a child. Each handler may rewrite the
// token's raw text and returns the status that LxTtyMenuItemInput passes on. An item type without
// a handler still accepts an up or abort token, so that input can leave it.
int ValueInput(MenuItem* item, LxTtyToken& t) {
  switch (item->itemType) {
    case T::InputField: return FieldInput(item, t);
    case T::ToggleButton: return ToggleInput(item, t);
    case T::TextEdit: return TextEditInput(item, t);
    case T::ListBox: return LxTtyListBoxInput(item, t);
    case T::MListBox: return LxTtyMListBoxInput(item, t);
    case T::Matrix: return LxTtyMatrixInput(item, t);
    case T::Selection: return LxTtySelectionInput(item, t);
    case T::PFListBox: return LxTtyPFListInput(item, t);
    default:
      if (IsUp(t)) return kInputComplete;
      LxMsgAppend(LabelPrefix(item) + "this input is not available in line mode.\n");
      return kInputRefused;
  }
}

std::string BoundsPart(int kind, double value) {
  static constexpr const char* kOps[] = {"", " > ", " >= ", " < ", " <= "};
  // The kind is the index into the operator table, so an unset or unknown kind has to be caught
  // before the lookup. Kinds 1 and 2 are used for lower limits and 3 and 4 for upper ones, as in
  // LxTtyFieldCheck.
  if (kind < 1 || kind > 4) return std::string();
  return kOps[kind] + strlib::TxtFromDouble(value).value_or("");
}

}  // namespace

// Separates items answered by naming an alternative from items that take a value. Dialogs and
// radio or option buttons count only when their select field is exactly 1, a label only with both
// select and line set. Input, defaults, help and choices all branch on this test, so a type added
// here changes each of them.
bool LxTtyIsMenuLike(const MenuItem* n) {
  switch (n->itemType) {
    case T::MenuBar: case T::PullDown: case T::Fixedmenu: case T::OptionMenu: case T::RadioBox:
      return true;
    case T::DialogBox: case T::AttDialogBox: case T::RadioButton: case T::OptionButton:
      return n->select == 1;
    case T::Label:
      return n->select != 0 && n->line != 0;
    default:
      return false;
  }
}

// Only the first range is described, the same one LxTtyFieldCheck enforces. Each part starts with
// its own blank, so the text is appended directly to a word: lowKind 2 and upKind 3 give " >= low
// and < up". It is empty when neither side is limited.
std::string LxTtyBoundsText(const Bounds& bounds) {
  if (bounds.empty()) return std::string();
  const Range& r = bounds.front();
  const std::string low = BoundsPart(r.lowKind, r.low);
  const std::string up = BoundsPart(r.upKind, r.up);
  if (!low.empty() && !up.empty()) return low + " and" + up;
  return low + up;
}

// The defined lists a field must not take values from, filled once per field.
static void FillForbiddenLists(TypeData& d) {
  if (d.filled != 0) return;
  d.filled = 1;
  LxListFillNamed(d.notFromList);
}

// The index of the first NotFromList list (counting lists without values)
// that holds `value`, or -1.  The lists are filled on the field's first check.
static int NotFromListHit(MenuItem* f, int type, const std::string& value) {
  if (!f->data || f->data->notFromList.empty()) return -1;
  TypeData& d = *f->data;
  FillForbiddenLists(d);
  double x = 0.0;
  // The typed value is parsed once, outside the loops. If it is no number, no entry of a numeric
  // field's lists can match.
  const bool number = (type == 2 || type == 3) && strlib::TxtToReal(value, x) != 0;
  for (std::size_t k = 0; k < d.notFromList.size(); ++k) {
    const TextList* values = LxListValues(LxListFind(d.notFromList[k]));
    // A list without values is skipped but k still counts it, so the index returned fits
    // notFromList itself. LxTtyFieldMessage uses it there to find the name of the list.
    if (values == nullptr) continue;
    for (const std::string& e : *values) {
      bool hit = false;
      if (type == 1 || type == 4) {
        hit = strlib::TxtWildMatch(value, e, 0) != 0;
      } else if (type == 2 || type == 3) {
        double y = 0.0;
        hit = number && strlib::TxtToReal(e, y) != 0 &&
              (type == 2 ? static_cast<float>(x) == static_cast<float>(y) : x == y);
      } else {
        hit = strlib::TxtEqualNoCase(value, e) != 0;
      }
      if (hit) return static_cast<int>(k);
    }
  }
  return -1;
}

// Checks in a fixed order: form of the value, its bounds, the forbidden lists, and the length
// last. FieldInput depends on the length being last, because a too-long result then also says that
// the cut value is not forbidden. listIndex is -1 unless the result is kFieldInList.
int LxTtyFieldCheck(MenuItem* f, const std::string& text, int& listIndex) {
  listIndex = -1;
  const int type = FieldKind(f);
  const Bounds* b = f->data ? &f->data->bounds : nullptr;
  auto bounds = [&](double x) {
    if (b == nullptr || b->empty()) return kFieldOk;
    const Range& r = b->front();
    // Kinds 1 and 3 exclude the limit itself, kinds 2 and 4 include it. With low at 0, input 0 is
    // too small for lowKind 1 and accepted for lowKind 2. Other kinds leave that side open.
    if ((r.lowKind == 1 && x <= r.low) || (r.lowKind == 2 && x < r.low)) return kFieldTooSmall;
    if ((r.upKind == 3 && x >= r.up) || (r.upKind == 4 && x > r.up)) return kFieldTooLarge;
    return kFieldOk;
  };
  double x = 0.0;
  switch (type) {
    case 1:
      // Whole numbers are parsed as reals and then tested for a fraction, so a value such as 1.5E3
      // passes as 1500 while 1.5 is refused. The magnitude test keeps the result within the range
      // of an int.
      if (strlib::TxtToReal(text, x) == 0 || x != std::trunc(x) || std::fabs(x) > kMaxInt)
        return kFieldNotValid;
      if (const int c = bounds(x); c != kFieldOk) return c;
      break;
    case 2:
      if (strlib::TxtToReal(text, x) == 0 || std::fabs(x) > kMaxReal) return kFieldNotValid;
      if (const int c = bounds(x); c != kFieldOk) return c;
      break;
    case 3:
      if (strlib::TxtToReal(text, x) == 0) return kFieldNotValid;
      if (const int c = bounds(x); c != kFieldOk) return c;
      break;
    case 4:
      if (!LxCheckName(text)) return kFieldNotValid;
      break;
    default:
      break;
  }
  // Only names, file and directory names and texts have a length; a number
  // is read whole.  A value cut to the field's length must not slip into a
  // forbidden list (a text too long is refused as it stands).
  const bool sized = type >= 4;
  const std::string kept =
      type == 7 || !sized
          ? text
          : text.substr(0, static_cast<std::size_t>(std::max(FieldLength(f), 0)));
  listIndex = NotFromListHit(f, type, kept);
  if (listIndex >= 0) return kFieldInList;
  if (sized && static_cast<int>(text.size()) > FieldLength(f)) return kFieldTooLong;
  return kFieldOk;
}

// Turns a result of LxTtyFieldCheck into a message; listIndex must be the one from the same check.
// Nothing is flushed here, so the caller decides whether the text is shown. A result without a
// case of its own is reported as a value of the wrong type.
void LxTtyFieldMessage(MenuItem* f, int check, const std::string& raw, int listIndex) {
  const std::string p = LabelPrefix(f);
  const std::string bt = f->data ? LxTtyBoundsText(f->data->bounds) : std::string();
  switch (check) {
    case kFieldTooLong:
      LxMsgAppend(p + raw + " is too long. Max " + NumText(FieldLength(f)) +
                  " characters.\n");
      break;
    case kFieldTooLarge:
    case kFieldTooSmall:
      LxMsgAppend(p + raw + (check == kFieldTooLarge ? " is too large." : " is too small.") +
                  (bt.empty() ? ".\n" : " It must be" + bt + ".\n"));
      break;
    case kFieldInList: {
      const MenuItem* list = nullptr;
      // The index is -1 for results other than a list hit and the list may not be found, so both
      // are tested before the label is read.
      if (f->data && listIndex >= 0 && listIndex < static_cast<int>(f->data->notFromList.size())) {
        list = LxListFind(f->data->notFromList[static_cast<std::size_t>(listIndex)]);
      }
      const std::string what = list != nullptr && !list->label.empty() ? list->label.front() : "";
      LxMsgAppend(p + raw + " matches " + (FieldKind(f) == 4 ? "the name of " : "") +
                  "an existing " + what + ".\n");
      break;
    }
    default:
      LxMsgAppend(p + raw + " is not a " + TypeNoun(FieldKind(f)));
      break;
  }
}

// Resolves a token to an alternative of a menu-like item. kInputChosen returns the child and
// records it as the current choice; kInputClosed returns the item itself, for the loop word or an
// alternative that no child carries. A refusal returns null with a message pending. The token's
// raw text is replaced by the full command word on success.
MenuItem* LxTtyMatchAlternative(LxTtyToken& t, int& status, MenuItem* item) {
  MenuItem* child = nullptr;
  if (!IsColon(t)) {
    const std::string v = t.value.value_or(t.raw.value_or(""));
    const std::vector<std::string> alts = LxTtyAlternatives(item, v);
    strlib::TxtArray a(alts.begin(), alts.end());
    // A result of 0 or more is an index into alts and -1 means ambiguous; -2 stands for an empty
    // list so that it falls into the branch without a match. A word with wildcards is not called
    // ambiguous here, since it gets its own test below.
    const int k = alts.empty() ? -2 : strlib::TxtArrayMatch(a, static_cast<int>(a.size()), v);
    if (k == -1 && strlib::TxtHasWildcard(v) == 0) {
      LxMsgAppend("Ambiguous input: " + v + "\n");
      status = kInputRefused;
      return nullptr;
    }
    std::string word;
    if (k >= 0) {
      word = alts[static_cast<std::size_t>(k)];
    } else if (strlib::TxtHasWildcard(v) != 0 && alts.size() == 1) {
      word = alts.front();
    } else {
      LxMsgAppend("Input: " + t.raw.value_or(v) + " does not match alternative list\n");
      status = kInputRefused;
      return nullptr;
    }
    child = ChildByWord(item, word);
    status = child != nullptr ? kInputChosen : kInputClosed;
    t.raw = Upper(word);
  } else {
    const std::optional<std::string> def = LxTtyItemDefault(item);
    // A default equal to the loop word closes the item. This is tested before the children are
    // searched, because the word need not belong to a child.
    if (def && item->loop && strlib::TxtEqualNoCase(*def, *item->loop) != 0) {
      status = kInputClosed;
      t.raw = Upper(*def);
      return item;
    }
    if (def) {
      child = ChildByWord(item, *def);
      if (child == nullptr) {
        LxMsgAppend("Default value: " + *def + " is not valid at: " +
                    (item->label.empty() ? std::string() : item->label.front()) + "\n");
        status = kInputRefused;
        return nullptr;
      }
      status = kInputChosen;
      t.raw = LxTtyChoiceWord(true, child);
    } else if (!t.raw) {
      status = kInputMore;
      return item;
    } else {
      LxMsgAppend("There is no default value at: " +
                  (item->label.empty() ? std::string() : item->label.front()) + "\n");
      status = kInputRefused;
      return nullptr;
    }
  }
  if (status == kInputChosen && child != nullptr) Data(item).currentChoice = child;
  return status == kInputClosed ? item : child;
}

// Entry point for one token at one item. Value items go to ValueInput, menu-like ones to
// LxTtyMatchAlternative and then, for boxes, to their transparent children. The returned item is
// where input continues and status says how; callers should go by status, since a refusal may
// still return an item. Pending messages are cleared on success and flushed on refusal at the
// outermost level.
MenuItem* LxTtyMenuItemInput(MenuItem* item, LxTtyToken& t, int& status) {
  status = kInputRefused;
  if (item == nullptr) return nullptr;
  // A colon without a default leaves the item waiting, before any handler can turn it into an
  // error.
  if (IsColon(t) && !LxTtyItemDefault(item)) {
    status = kInputMore;
    return item;
  }
  if (!LxTtyIsMenuLike(item)) {
    switch (item->itemType) {
      case T::InputField: case T::ListBox: case T::Matrix: case T::MListBox: case T::PFListBox:
      case T::Selection: case T::TextEdit: case T::ToggleButton:
        break;
      default:
        if (IsUp(t)) {
          status = kInputMore;
          return item;
        }
        LxMsgAppend("Illegal MenuItem type: " + NumText(static_cast<int>(item->itemType)) +
                    " used in LxTtyMenuItemInput\n");
        LxMsgFlush(102, 0);
        return nullptr;
    }
    status = ValueInput(item, t);
    if (status != kInputRefused) {
      LxMsgClear();
    } else if (tty.transparentDepth == 0) {
      // Inside a transparent child the refusal stays pending: the next alternative may take the
      // token, and then the text is cleared instead of shown.
      LxMsgFlush(102, 0);
    }
    // A selection goes on at its object item, or at the child it chose.
    if (status == kInputChosen && item->itemType == T::Selection) return LxSelectionGoesOn(item);
    return item;
  }
  if (IsUp(t)) {
    status = kInputMore;
    return item;
  }
  MenuItem* result = LxTtyMatchAlternative(t, status, item);
  if (status == kInputChosen && result != nullptr) {
    // Outside a dialog, a push button with children is a step on the way, so input continues at
    // its first child.
    if (result->itemType == T::PushButton && !result->children.empty() &&
        LxEnclosingDialogOrAtt(item) == nullptr) {
      result = LxMenuFirstChild(result);
    }
    // A dialog that is already on the stack must not be entered a second time.
    if (IsDialog(result) && OnStack(result)) status = kInputRefused;
  }
  if (status == kInputRefused &&
      (item->itemType == T::RadioBox || item->itemType == T::OptionMenu)) {
    // The depth marks the attempts below as nested, so their refusals are collected without being
    // flushed. It is lowered again after the loop, which is left by break and not by return, so
    // that the count stays balanced.
    ++tty.transparentDepth;
    for (auto& c : item->children) {
      MenuItem* target = TransparentInput(c.get());
      if (target == nullptr) continue;
      // Each attempt works on a copy, because a handler may change the token even when it refuses
      // it: FieldInput raises the raw text to upper case before its check. Only the copy of the
      // child that took the input is written back.
      LxTtyToken copy = t;
      int st = kInputRefused;
      MenuItem* r = LxTtyMenuItemInput(target, copy, st);
      if (st != kInputRefused) {
        // The box records its own transparent child, not the item inside it that took the word.
        // LxTtyItemDefault steps down from that child when it looks for the default.
        Data(item).currentChoice = c.get();
        t = copy;
        status = st;
        result = r;
        break;
      }
    }
    --tty.transparentDepth;
  }
  if (status != kInputRefused) {
    LxMsgClear();
  } else if (tty.transparentDepth == 0) {
    LxMsgFlush(102, 0);
  }
  return result;
}

// Gives the answer a colon stands for, in the form in which it could be typed, or nothing if there
// is none. appDef and lastAsDef come before the configured defaults. Looking up the default stores
// no choice or value.
std::optional<std::string> LxTtyItemDefault(MenuItem* item) {
  if (item == nullptr) return std::nullopt;
  switch (item->itemType) {
    case T::Matrix: case T::MListBox:
      return LxTtyListDefault(item);
    case T::PFListBox:
      return LxPFListDefault(item);
    case T::TextEdit: {
      TypeData& d = Data(item);
      const int cur = Cursor(item);
      // The default of a text edit follows its state: an opening parenthesis while closed, the
      // quoted line at the cursor while open, and a closing parenthesis after the last line.
      // Repeated colons therefore pass through the whole text and end it.
      if (d.closed != 0) return std::string("(");
      if (cur >= static_cast<int>(d.lines.size())) return std::string(")");
      return LxJnlQuoteValue(d.lines[static_cast<std::size_t>(cur)]);
    }
    case T::Selection:
      return LxSelectionDefault(item);
    default:
      break;
  }
  if (LxTtyIsMenuLike(item)) {
    MenuItem* chosen = item->data ? item->data->currentChoice : nullptr;
    MenuItem* c = nullptr;
    // With appDef just the current choice counts, so there is no default until one is set. With
    // lastAsDef a missing or unavailable choice gives way to the first selectable child.
    if (item->appDef != 0) {
      c = chosen;
    } else if (item->lastAsDef != 0) {
      c = chosen != nullptr && LxTtyAvailable(chosen) ? chosen : FirstSelectable(item);
    } else if (!item->defaults.empty()) {
      c = LxFindChildByLabel(item, item->defaults.front(), true);
    }
    // Second attempt for a configured default that is no child's label as it stands: both sides
    // are reduced to command words and compared. The loop does not stop at a match, so the last
    // matching child is taken.
    if (c == nullptr && item->appDef == 0 && item->lastAsDef == 0 && !item->defaults.empty()) {
      const std::string want = LxTtyWord(true, item->defaults.front());
      for (auto& k : item->children) {
        if (!k->label.empty() && LxTtyWord(true, k->label.front()) == want) c = k.get();
      }
    }
    if (c == nullptr || !LxTtyAvailable(c)) return std::nullopt;
    // A transparent child is not named itself; the default is the first selectable item inside it,
    // and without one there is no default.
    if (LxMenuItemGetTransparent(c) != 0) {
      MenuItem* f = FirstSelectable(c);
      if (f == nullptr) return std::nullopt;
      c = f;
    }
    if (c->itemType == T::PushButton && c->line == 0 && LxMenuFirstChild(c) != nullptr) {
      c = LxMenuFirstChild(c);
    }
    if (c->label.empty()) return std::nullopt;
    return LxTtyChoiceWord(true, c);
  }
  if (item->itemType == T::ToggleButton) {
    if (item->appDef != 0 || item->lastAsDef != 0) {
      return std::string(item->data && item->data->toggleOn != 0 ? "ON" : "OFF");
    }
    if (item->defaults.empty()) return std::nullopt;
    return Upper(item->defaults.front());
  }
  // Without a stored value this falls through to the configured default. Otherwise the value
  // FieldInput last accepted becomes the next default.
  if ((item->appDef != 0 || item->lastAsDef != 0) && item->data && item->data->valueText) {
    return *item->data->valueText;
  }
  if (item->defaults.empty()) return std::nullopt;
  return item->defaults.front();
}

std::string LxTtyItemPrompt(const MenuItem* item) {
  if (item->itemType == T::Selection) return LxSelectionPrompt(item);
  if (item->itemType == T::PFListBox) return LxPFListPrompt(item);
  if (item->itemType == T::MListBox || item->itemType == T::Matrix) return LxTtyListPrompt(item);
  if (!item->prompt.empty()) return item->prompt.front();
  if (!item->label.empty()) return item->label.front();
  return std::string();
}

namespace {

std::string FieldPromptLine(const MenuItem* f) {
  const int type = FieldKind(f);
  const std::string len = NumText(FieldLength(f));
  std::string s;
  switch (type) {
    case 1: s = "<WHOLE NUMBER>"; break;
    case 2: case 3: s = "<NUMERICAL VALUE>"; break;
    case 4: s = "<NAME> not longer than " + len + " characters"; break;
    case 5: s = "<FILE NAME> not longer than " + len + " characters"; break;
    case 6: s = "<DIRECTORY NAME> not longer than " + len + " characters"; break;
    default: s = "<TEXT> not longer than " + len + " characters"; break;
  }
  if (f->data) s += LxTtyBoundsText(f->data->bounds);
  return "     " + s + ".\n";
}

// A limit line: the text and the value as "%g" edits it.
std::string Limit(std::string_view text, double value) {
  return std::string(text) + strlib::TxtFormatNumber("%g", value).value_or("");
}

// The long help of an input field; inside a matrix without its heading and
// closing lines.
void FieldHelp(MenuItem* f) {
  static constexpr const char* kHeads[] = {"Text input", "Input of a whole number",
                                           "Single precision numerical input",
                                           "Double precision numerical input",
                                           "Input of a name", "Input of a file name",
                                           "Input of a directory name", "Text input"};
  // The clamp keeps the index inside the eight headings if the field type is out of range.
  const int type = std::clamp(FieldKind(f), 0, 7);
  const bool framed = f->parent == nullptr || f->parent->itemType != T::Matrix;
  if (framed) LxMsgAppend(HelpHeading(kHeads[type]));
  LxMsgAppend(FieldPromptLine(f));
  if (type >= 1 && type <= 3) {
    LxMsgAppend(HelpLine("Any number format is accepted, e.g.: 12  -0.5  1.5E3  2.0D-2, and") +
                HelpLine("an expression of programming mode between $ signs, e.g.: $2*PI$"));
    const Range* r = f->data && !f->data->bounds.empty() ? &f->data->bounds.front() : nullptr;
    if (r != nullptr && (r->lowKind != 0 || r->upKind != 0)) {
      LxMsgAppend(HelpLine("The number must be" + LxTtyBoundsText(f->data->bounds) + "."));
    }
    // An open side is described by the limit of the number type. A field with just a lower bound
    // shows that bound and then the largest acceptable value; a field without bounds shows both
    // type limits.
    if (r == nullptr || r->lowKind == 0) {
      LxMsgAppend(HelpLine(type == 1   ? "The smallest acceptable whole number is: -2147483647"
                           : type == 2 ? Limit("The smallest acceptable single precision value is: ", -kMaxReal)
                                       : Limit("The smallest acceptable double precision value is: ",
                                               -1.7976931348623157e308)));
    }
    if (r == nullptr || r->upKind == 0) {
      LxMsgAppend(HelpLine(type == 1   ? "The largest acceptable whole number is:   2147483647"
                           : type == 2 ? Limit("The largest acceptable single precision value is:   ", kMaxReal)
                                       : Limit("The largest acceptable double precision value is:   ",
                                               1.7976931348623157e308)));
    }
  } else if (type == 4) {
    LxMsgAppend(HelpLine("A name must start with a letter or digit (a-zA-Z0-9) and other") +
                HelpLine("characters must be letters (a-zA-Z), underscores (_), hyphens (-)") +
                HelpLine("or digits (0-9)."));
  } else if (type == 5 || type == 6) {
    LxMsgAppend(HelpLine("A file name cannot contain any embedded blank space or tab character"));
  } else {
    LxMsgAppend(HelpLine("A text must be enclosed in '' if it contains blank(s) or special") +
                HelpLine("characters."));
  }
  if (f->data && !f->data->notFromList.empty()) {
    // The help may be asked for before any input was checked, so the lists are filled here too.
    // The filled flag shared with NotFromListHit prevents a second fill.
    FillForbiddenLists(*f->data);
    bool first = true;
    for (const std::string& name : f->data->notFromList) {
      const TextList* values = LxListValues(LxListFind(name));
      if (values == nullptr || values->empty()) continue;
      // The heading waits for the first list that has values, so a field whose lists are all empty
      // shows none.
      if (first) LxMsgAppend("\n" + HelpLine("It cannot be any of:"));
      first = false;
      LxMsgAppendColumns(strlib::TxtArray(values->begin(), values->end()));
    }
  }
  if (framed) LxMsgAppend(HelpClosing());
}

void ShowAlternatives(MenuItem* item, const std::optional<std::string>& pattern) {
  const std::vector<std::string> alts = LxTtyAlternatives(item, pattern);
  // Inside a transparent child the list follows the "  or" of its box.
  if (tty.listingDepth == 0) LxMsgAppend("\n");
  LxTtyNoMatch(alts, pattern.value_or(""));
  if (item->itemType == T::RadioBox || item->itemType == T::OptionMenu) {
    // Then what the transparent children take, each after an "  or".
    ++tty.listingDepth;
    for (auto& c : item->children) {
      if (!LxTtyAvailable(c.get())) continue;
      MenuItem* target = TransparentInput(c.get());
      if (target == nullptr) continue;
      LxMsgAppend("  or\n");
      LxTtyItemShowChoices(target, pattern);
    }
    --tty.listingDepth;
  }
  if (item->loop) {
    LxMsgAppend("  or\n     END\n");
    LxMsgFlush(100, 0);
  }
}

}  // namespace

// Cases that break share the flush at the end; cases that return leave the output to the function
// they called.
void LxTtyItemShowChoices(MenuItem* item, const std::optional<std::string>& pattern) {
  switch (item->itemType) {
    case T::Selection:
      LxSelectionShowChoices(item, pattern);
      return;
    case T::PFListBox:
      LxPFListShowChoices(item, pattern);
      return;
    case T::InputField:
      LxMsgAppend(FieldPromptLine(item));
      break;
    case T::ToggleButton:
      LxMsgAppend("Please select:  ON   or:  OFF\n");
      break;
    case T::ListBox: case T::MListBox: case T::Matrix:
      LxTtyListShowChoices(item, pattern);
      return;
    case T::TextEdit: {
      std::string s = "     <TEXT>";
      const int len = item->data ? item->data->length : 0;
      if (len > 0) s += " not longer than " + NumText(len) + " characters";
      LxMsgAppend(s + ".\n");
      break;
    }
    default:
      if (LxTtyIsMenuLike(item)) {
        ShowAlternatives(item, pattern);
        return;
      }
      break;
  }
  LxMsgFlush(100, 0);
}

namespace {

constexpr const char* kTextEditHelp[] = {
    "A text must be enclosed in '' if it contains blank(s) or special", "characters.", "",
    "If more than one line is input, the text input must be opened with",
    "a left paranthesis: ( and closed with a right paranthesis: )"};

void TextEditHelp() {
  std::string s = HelpHeading("Text input");
  for (const char* line : kTextEditHelp) s += *line != '\0' ? HelpLine(line) : std::string("\n");
  LxMsgAppend(s + HelpClosing());
}

// One help request: the general line-mode help is given at most once, however
// many menu-like items it covers.
void ItemHelp(MenuItem* item, const std::optional<std::string>& pattern, bool& generalGiven) {
  // With a pattern, a menu-like item gives no help of its own. Each matching child is called
  // without the pattern and so explains itself in full, while transparent targets get the pattern
  // again and filter their own alternatives.
  if (pattern && LxTtyIsMenuLike(item)) {
    // The help of each alternative whose command form matches, then of the
    // alternatives inside the transparent children of a box.
    for (const std::string& word : LxTtyAlternatives(item, pattern)) {
      if (MenuItem* child = ChildByWord(item, word)) ItemHelp(child, std::nullopt, generalGiven);
    }
    if (item->itemType == T::RadioBox || item->itemType == T::OptionMenu) {
      for (auto& c : item->children) {
        if (!LxTtyAvailable(c.get())) continue;
        if (MenuItem* target = TransparentInput(c.get()); target && LxTtyIsMenuLike(target)) {
          ItemHelp(target, pattern, generalGiven);
        }
      }
    }
    return;
  }
  if (pattern && item->itemType == T::TextEdit) {
    TextEditHelp();
    LxMsgFlush(100, 0);
    return;
  }
  // A non-zero result ends the request here; the built-in texts below are the fallback. A text
  // edit asked with a pattern has already returned above and does not reach this call.
  if (LxItemHelp(1, item) != 0) return;
  switch (item->itemType) {
    case T::Selection:
      LxSelectionHelp(item, pattern);
      return;
    case T::PFListBox:
      LxPFListHelp(item, pattern);
      return;
    case T::InputField:
      FieldHelp(item);
      break;
    case T::ListBox: case T::MListBox: case T::Matrix:
      LxTtyListHelp(item, pattern);
      return;
    case T::TextEdit:
      TextEditHelp();
      break;
    default:
      // The flag is passed by reference through the recursion, so a pattern that matches several
      // menu-like children prints the general help for the first one only. An item without
      // alternatives does not use it up.
      if (LxTtyIsMenuLike(item) && !generalGiven && !LxTtyAlternatives(item, std::nullopt).empty()) {
        generalGiven = true;
        LxTtyHelpLineMode(0);
      }
      break;
  }
  LxMsgFlush(100, 0);
}

}  // namespace

void LxTtyItemHelp(MenuItem* item, const std::optional<std::string>& pattern) {
  if (item == nullptr) return;
  bool generalGiven = false;
  ItemHelp(item, pattern, generalGiven);
}

// Lists the words that could be typed now, which for a text edit depends on its state. An item
// with free input, such as a field, yields an empty list, also when it is reached through a
// transparent child.
std::vector<std::string> LxTtyItemChoices(MenuItem* item) {
  switch (item->itemType) {
    case T::ToggleButton:
      return {"ON", "OFF"};
    case T::Selection:
      return LxSelectionChoices(item);
    case T::PFListBox:
      return LxPFListChoices(item);
    case T::ListBox: case T::MListBox: case T::Matrix:
      return LxTtyListChoices(item);
    case T::TextEdit: {
      if (item->data && item->data->closed != 0) return {"("};
      std::vector<std::string> out;
      // Past the last line the default is itself the closing parenthesis, so it is skipped to
      // avoid listing it twice.
      if (const auto d = LxTtyItemDefault(item); d && *d != ")") out.push_back(*d);
      out.push_back(")");
      return out;
    }
    default: {
      if (!LxTtyIsMenuLike(item)) return {};
      std::vector<std::string> out = LxTtyAlternatives(item, std::nullopt);
      if (item->itemType == T::RadioBox || item->itemType == T::OptionMenu) {
        for (auto& c : item->children) {
          if (!LxTtyAvailable(c.get())) continue;
          if (MenuItem* target = TransparentInput(c.get())) {
            const std::vector<std::string> more = LxTtyItemChoices(target);
            out.insert(out.end(), more.begin(), more.end());
          }
        }
      }
      return out;
    }
  }
}

// Adds the named standard buttons to a box and returns 1, or 0 for an unknown name or a button
// that could not be created. Names are handled one by one, so buttons made before a failure stay
// in the box. Names match without regard to case.
int LxFinalButtonsCreate(MenuItem* box, const TextList& names) {
  struct Row {
    const char* name;
    const char* label;
    const char* tip;
  };
  static constexpr Row kRows[] = {
      {"Apply", " Apply ", "Accept input data and leave dialog open"},
      {"Cancel", " Cancel ", "Cancel input data and close dialog"},
      {"Close", " Close ", "Close the dialog"},
      {"OK", "  OK  ", "Accept input data and close dialog"},
      {"Update", " Update ", "Update the data in the dialog"},
      {"Reset", " Reset ", "Reset data in the dialog to default values"},
      {"Help", " Help ", "Provide a help message"},
  };
  for (const std::string& name : names) {
    const Row* row = nullptr;
    for (const Row& r : kRows) {
      if (strlib::TxtEqualNoCase(r.name, name) != 0) row = &r;
    }
    if (row == nullptr) {
      LxMsgAppend("Illegal Action label: " + name + "   in FinalBtns item\n");
      LxMsgFlush(102, 0);
      return 0;
    }
    bool exists = false;
    bool hasReturn = false;
    for (auto& c : box->children) {
      // The comparison uses the padded label of the table, blanks included. A button that already
      // has it is kept as it is, so a repeated name or a second call adds no duplicate of it.
      if (!c->label.empty() && c->label.front() == row->label) exists = true;
      if (LxMenuItemGetReturn(c.get()) != 0) hasReturn = true;
    }
    if (exists) continue;
    MenuItem* b = LxMenuItemNew(box, static_cast<int>(T::PushButton));
    if (b == nullptr) return 0;
    b->label = {row->label};
    b->tip = row->tip;
    const std::string n = row->name;
    // Accepting buttons take over the callback and update settings of the box. The return mark is
    // set only if no child of the box has it yet, so an existing one is not displaced.
    if (n == "Apply" || n == "OK") {
      b->cbkAcc = box->cbkAcc;
      b->interrupt = box->interrupt;
      b->updateList = box->updateList;
      if (!hasReturn) LxMenuItemSetReturn(b);
      if (box->init == 1) b->init = 1;
    }
    // OK belongs to this group and to the one above: it accepts the data and also closes the
    // dialog, whereas Apply only accepts.
    if (n == "Cancel" || n == "Close" || n == "OK") LxMenuItemSetDelete(b);
    if (n == "Update" || n == "Reset") {
      b->cbkUpd = box->cbkUpd;
      b->init = 1;
      b->actTxt = "+" + n;
    }
    if (n == "Help") {
      b->cbkHlp = box->cbkHlp;
      b->helpKey = box->helpKey;
    }
    b->noLog = box->noLog;
  }
  return 1;
}

}  // namespace lorvix
