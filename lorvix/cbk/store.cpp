// The application value store over the data buffer "Lorvix".
//
// Every operation runs LxAiBegin, its data-buffer calls, then LxAiEnd, which
// turns the status record left by the buffer layer into the store's code and
// shows or drops the buffer layer's message lines by severity and print
// switch.  Composite operations are built from the unwrapped steps below, so
// that one store operation has exactly one Begin and one End.
#include "lorvix/cbk/store.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "startup/msg/notika.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/start/lorvix.h"

namespace lorvix {
namespace {

constexpr std::string_view kStoreBuffer = "Lorvix";
// Both prefixes make ordinary entries of the same buffer, beside the values: the mark of Ident
// "Abc" is the entry "LxUndefined_Abc", its validate state the entry "LxValidate_Abc". A change to
// either text cuts the store off from the marks it has already written.
constexpr std::string_view kUndefined = "LxUndefined_";
constexpr std::string_view kValidate = "LxValidate_";
constexpr std::size_t kListElement = 80;  // flag and state names

// A null Ident gives no key, and the mark helpers below then do nothing. An empty but non-null
// Ident does give one, the bare prefix.
std::optional<std::string> MarkKey(std::string_view prefix, strlib::TxtRef ident) {
  if (ident.null()) return std::nullopt;
  return std::string(prefix) + std::string(ident.view());
}

// A fixed-length Ident as the key it is stored under.
std::optional<std::string> FixedIdent(std::string_view ident) {
  return strlib::TxtFromFixed(ident);
}

void ClearMark(strlib::TxtRef ident) {
  const auto k = MarkKey(kUndefined, ident);
  if (k) BfDelete(*k);
}

// The optional made by FixedIdent lives until ClearMark returns, so the reference passed to it
// stays valid for the whole call.
void ClearFixedMark(std::string_view ident) { ClearMark(FixedIdent(ident)); }

// A dialog item is about to put its value of entry type TYPE under IDENT:
// the undefined mark goes, and so does a value of another kind that an item
// of another dialog left under the same Ident (a name list where this
// dialog has a name field), so that the Ident takes the kind of the item
// that puts it.
void ClaimForItem(strlib::TxtRef ident, BfType type) {
  ClearMark(ident);
  const std::optional<std::string> held = BfGetType(ident);
  // The buffer fixes an entry's type at creation and would refuse the coming put with -2. With a
  // "TVC" held and a "TXT" coming, the old entry is deleted first; with a "TXT" held it stays, and
  // keeps its place in the insertion order.
  if (held && held != BfTypeName(static_cast<int>(type))) BfDelete(ident);
}

// The mark counts by its presence alone; the integer stored in it is not read.
bool HasMark(strlib::TxtRef ident) {
  const auto k = MarkKey(kUndefined, ident);
  return k && BfFindEntry(*k) != nullptr;
}

// An Ident is known when it holds at least one value or is marked undefined. A vector that holds
// no values has count 0 and does not make its Ident known by itself.
bool Known(strlib::TxtRef ident) { return BfGetNval(ident) >= 1 || HasMark(ident); }

// Swaps the value for the mark, so that the Ident stays known but has nothing to fetch. The value
// returned is the code of the put of the mark.
int SetUndefined(strlib::TxtRef ident) {
  const auto k = MarkKey(kUndefined, ident);
  if (!k) return 0;
  const int rc = BfPutInt(*k, 0);
  BfDelete(ident);
  return rc;
}

int SetValidate(strlib::TxtRef ident, int state) {
  const auto k = MarkKey(kValidate, ident);
  return k ? BfPutInt(*k, state) : 0;
}

// A real entry wins over the mark; "UND" is answered only when there is a mark and no entry.
// Unlike Known, this also gives a type for a vector that holds no values.
std::optional<std::string> TypeOf(strlib::TxtRef ident) {
  std::optional<std::string> t = BfGetType(ident);
  if (!t && HasMark(ident)) t = "UND";
  return t;
}

// Put `name` into the list `own` and take it out of `opposite`.
void ListMove(std::string_view own, std::string_view opposite, strlib::TxtRef name) {
  if (name.null() || strlib::TxtIsBlank(name) != 0) return;
  // From here on the name is an own copy, independent of the caller's text while the lists are
  // fetched and put back.
  const std::string n(name.view());
  // Names match ignoring case, although the store's keys are compared exactly: "Save" and "SAVE"
  // are one flag.
  auto holds = [&n](const strlib::TxtArray& list) {
    return std::find_if(list.begin(), list.end(), [&n](const std::optional<std::string>& e) {
      return e && strlib::TxtEqualNoCase(*e, n) != 0;
    });
  };
  strlib::TxtArray list;
  int count = 0;
  // A list only marked undefined holds no names: the move starts it anew.
  if (BfGetNval(own) >= 1) {
    BfGetTvc(own, 0, 0, count, list);
    // A name already listed changes nothing. Leaving here without a look at the opposite list
    // counts on the earlier move having taken the name out of it.
    if (holds(list) != list.end()) return;
    list.emplace_back(n);
    BfPutTvc(own, static_cast<int>(list.size()), list);
  } else {
    const strlib::TxtArray one{n};
    BfPutTvc(own, 1, one);
  }
  if (BfGetNval(opposite) < 1) return;
  list.clear();
  BfGetTvc(opposite, 0, 0, count, list);
  const auto at = holds(list);
  if (at == list.end()) return;
  // Example: with own {"A"} and opposite {"b", "C"}, moving "B" leaves own {"A", "B"} and opposite
  // {"C"}. A name is thus pending in one direction only, and the last request wins.
  list.erase(at);
  BfPutTvc(opposite, static_cast<int>(list.size()), list);
}

// The two lists of a move: the one that gains the name and the one that loses it. Each kind, flag
// or state, has two pairs that mirror each other.
struct ListPair {
  std::string_view own, opposite;
};
constexpr ListPair kSetAppFlag{"SetAppFlag", "ClrAppFlag"};
constexpr ListPair kClrAppFlag{"ClrAppFlag", "SetAppFlag"};
constexpr ListPair kSetAppState{"SetAppState", "ClrAppState"};
constexpr ListPair kClrAppState{"ClrAppState", "SetAppState"};

// Finds the pair whose gaining list has this exact name, case included; null means an ordinary
// Ident. The pointers lead to the constants above and stay valid for the whole run.
const ListPair* PendingList(std::string_view ident) {
  for (const ListPair* p : {&kSetAppFlag, &kClrAppFlag, &kSetAppState, &kClrAppState})
    if (ident == p->own) return p;
  return nullptr;
}

// The test's watch on an Ident asked for that the store does not know; the
// current buffer is the store's.
void Watch(std::string_view routine, std::string_view ident) {
  // Must run after LxAiBegin, because Known looks in the current buffer, and before the operation
  // itself changes what is known.
  if (valueStore.unknownIdent == nullptr) return;
  const std::optional<std::string> id = FixedIdent(ident);
  if (id && !Known(*id)) valueStore.unknownIdent(routine, *id);
}

// Takes this operation's report out of the message buffer and keeps it
// when `keep`; forgets the report of an earlier operation either way.
void KeepUnshown(bool keep) {
  valueStore.unshownLines.clear();
  if (!keep) return;
  valueStore.unshownLines = notika::MsgTakeLines();
  strlib::FText<40> module;
  strlib::FText<40> routine;
  // The message lines do not carry the module and routine of the status, so these are kept beside
  // them; LxAiShowUnshown needs both to set the status again.
  notika::MSGSTR(module.span(), routine.span());
  valueStore.unshownModule = module.str();
  valueStore.unshownRoutine = routine.str();
}

// Ends the operation and hands the same code out twice, in the caller's status argument and as the
// function result.
int Finish(int& istat) {
  istat = LxAiEnd();
  return istat;
}

// The store's code when its own check failed, else the buffer layer's.
int Combine(int own) {
  // LxAiEnd runs even when the store's own check has failed, since it also gives the caller's held
  // lines back. A buffer code takes precedence: own -7 with end -99 gives -99, own -11 with end 0
  // gives -11.
  const int end = LxAiEnd();
  return end != 0 ? end : own;
}

// The error line of a conversion asked for a field type it does not know,
// shown at the error level of the message list.
void IllegalFieldType(std::string_view routine, int fieldType, strlib::TxtRef ident) {
  const std::string text = std::string(routine) + " called with illegal fieldtype:" + " " +
                           NumText(fieldType) + " and Ident " +
                           (ident.null() ? std::string("NULL") : std::string(ident.view()));
  LxMsgOutput(-1, -1, text);
  LxMsgOutput(2, -1, " ");
}

// A name: a letter or digit, then letters, digits, "_" or "-".
bool ValidName(std::string_view s) {
  // The casts matter: std::isalnum is undefined for negative values, which a plain char above 127
  // can have. "A-1" is a name; "_A", "-1" and the empty text are not.
  if (s.empty() || std::isalnum(static_cast<unsigned char>(s[0])) == 0) return false;
  return std::all_of(s.begin() + 1, s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
  });
}

int VectorGetTruncation(std::string_view routine, std::string_view kindWord,
                        std::string_view ident, int stored, int nval, int rc) {
  // A get that failed keeps the report the buffer layer made for it; only a get that succeeded
  // with fewer values than stored is reported here.
  if (rc != 0 || nval >= stored) return rc;
  notika::MsgPutText("ERROR from " + std::string(routine) + ":");
  notika::MsgPutText(std::string(kindWord) + " vector with key " +
                     FixedIdent(ident).value_or("") + " truncated from " + NumText(stored) +
                     " values (stored) to " + NumText(nval) + " values (fetched).");
  // Runs before LxAiEnd, which reads this status. With 5 values stored and room for 3, nval is 3,
  // the caller receives -3 together with the three values, and severity 2 makes the lines show
  // whatever the print switch.
  notika::MsgStatusSet("LORVIX", routine, -3, 2);
  return -3;
}

// Convert every text, then put the vector; -11 and nothing stored when one
// does not convert.
template <class T, class Convert, class Put>
int PutConverted(strlib::TxtRef ident, BfType type,
                 std::span<const std::optional<std::string>> texts, Convert convert, Put put) {
  // All texts are converted before the store is touched, so that one bad element leaves the old
  // value and the undefined mark as they were.
  std::vector<T> v(texts.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    if (convert(texts[i], v[i]) == 0) return -11;
  ClaimForItem(ident, type);
  // The result of the put is not returned: a failure there is in the status record, and Combine
  // picks it up through LxAiEnd.
  put(ident, static_cast<int>(v.size()), v);
  return 0;
}

}  // namespace

// ---- begin and end -----------------------------------------------------

void LxAiBegin() {
  // The current buffer is shared by the whole program and may have been changed since the last
  // operation, so it is selected anew each time; the store's buffer stays current after LxAiEnd.
  // Pairs must not nest: there is one list of held lines, and a second Begin before the End would
  // replace the lines held by the first.
  BfSelectBuffer(kStoreBuffer);
  // Done once, on the first operation. A new buffer compares keys ignoring case, and
  // BfSetExactKeys names no buffer, so the select has to come first.
  if (!valueStore.exactKeysSet) {
    valueStore.exactKeysSet = true;
    BfSetExactKeys(1);
  }
  // Keep what the caller had collected in the message buffer out of the
  // reach of this operation's show-or-drop decision.
  valueStore.heldLines = notika::MsgTakeLines();
}

int LxAiEnd() {
  int number = 0;
  int statusClass = 0;
  notika::MSGSTG(number, statusClass);
  // Numbers not listed below end as -90; a -11 from the buffer layer is one of them. A missing
  // entry, -1, becomes 1, so that callers can tell "not there" from the negative codes of real
  // failures.
  int code = -90;
  switch (number) {
    case -99: case -5: case -4: case -3: case -2: case 0: code = number; break;
    case -1: code = 1; break;
    default: break;
  }
  // Print switch 2 shows everything, 1 shows class 1 and above except the report of a missing
  // entry, 0 shows only the classes above 1. A missing entry is treated like class 0, although the
  // buffer layer reports it as an error.
  const int ps = valueStore.printSwitch;
  bool show = false;
  if (number == -1 || statusClass == 0) {
    show = ps == 2;
  } else if (statusClass == 1) {
    show = ps >= 1;
  } else {
    show = true;
  }
  // Has to come before MSGUSS, which would otherwise drop the lines. At print switch 1 the report
  // of a missing entry is kept for LxAiShowUnshown; at 0 it is gone.
  KeepUnshown(number == -1 && !show && ps >= 1);
  notika::MSGUSS(show ? 9 : -1);
  // The caller's lines go back only after the show-or-drop decision, which therefore touches
  // nothing but the lines of this operation.
  for (const std::string& line : valueStore.heldLines) notika::MSGPUT(line);
  valueStore.heldLines.clear();
  return code;
}

// Shows late what the last operation kept back about a missing entry. It works only until the next
// store operation ends, since each LxAiEnd forgets the earlier report; a second call finds the
// list empty and does nothing.
void LxAiShowUnshown() {
  if (valueStore.unshownLines.empty()) return;
  for (const std::string& line : valueStore.unshownLines) notika::MSGPUT(line);
  valueStore.unshownLines.clear();
  notika::MSGSTS(valueStore.unshownModule, valueStore.unshownRoutine, -1, 2);
  notika::MSGUSS(9);
}

// ---- application face --------------------------------------------------

int XSGTXT(std::string_view ident, std::span<char> text, int& istat) {
  LxAiBegin();
  Watch("XSGTXT", ident);
  // The result is not looked at: the buffer layer has set the status, and Finish turns that into
  // the code. The other gets of this face work the same way.
  BFGTXT(ident, text);
  return Finish(istat);
}

// The same as XSGTXT in every respect; the watch, too, is told "XSGTXT" as the routine.
int XSGALT(std::string_view ident, std::span<char> text, int& istat) {
  return XSGTXT(ident, text, istat);
}

int XSPTXT(std::string_view ident, std::string_view text, int& istat) {
  LxAiBegin();
  // The mark goes only once the put has succeeded. A put refused for its type leaves an undefined
  // Ident undefined.
  if (BFPTXT(ident, text) == 0) ClearFixedMark(ident);
  return Finish(istat);
}

int XSPTXA(std::string_view ident, std::string_view text, int& istat) {
  return XSPTXT(ident, text, istat);
}

int XSGINT(std::string_view ident, std::int32_t& ival, int& istat) {
  LxAiBegin();
  Watch("XSGINT", ident);
  BFGINT(ident, ival);
  return Finish(istat);
}

int XSPINT(std::string_view ident, std::int32_t ival, int& istat) {
  LxAiBegin();
  if (BFPINT(ident, ival) == 0) ClearFixedMark(ident);
  return Finish(istat);
}

int XSGLOG(std::string_view ident, strlib::Logical& lval, int& istat) {
  LxAiBegin();
  Watch("XSGLOG", ident);
  std::int32_t v = 0;
  BFGINT(ident, v);
  Finish(istat);
  // Set after Finish because it needs the final code: a get that failed gives false, whatever v
  // holds. Any stored integer other than 0 counts as true.
  lval = strlib::ToLogical(v != 0 && istat == 0);
  return istat;
}

int XSPLOG(std::string_view ident, strlib::Logical lval, int& istat) {
  LxAiBegin();
  // Logicals have no entry type of their own; they are stored as the integers 1 and 0, which is
  // why XSTEST treats "LOG" and "INT" alike.
  if (BFPINT(ident, strlib::IsTrue(lval) ? 1 : 0) == 0) ClearFixedMark(ident);
  return Finish(istat);
}

int XSGREA(std::string_view ident, float& rval, int& istat) {
  LxAiBegin();
  Watch("XSGREA", ident);
  BFGREA(ident, rval);
  return Finish(istat);
}

int XSPREA(std::string_view ident, float rval, int& istat) {
  LxAiBegin();
  if (BFPREA(ident, rval) == 0) ClearFixedMark(ident);
  return Finish(istat);
}

int XSGDBL(std::string_view ident, double& dval, int& istat) {
  LxAiBegin();
  Watch("XSGDBL", ident);
  BFGDBL(ident, dval);
  return Finish(istat);
}

int XSPDBL(std::string_view ident, double dval, int& istat) {
  LxAiBegin();
  if (BFPDBL(ident, dval) == 0) ClearFixedMark(ident);
  return Finish(istat);
}

int XSGIVC(std::string_view ident, std::span<std::int32_t> ivals, int maxval, int& nval,
           int& istat) {
  LxAiBegin();
  Watch("XSGIVC", ident);
  int stored = 0;
  // The stored count is read first because the get only tells how many values it delivered; the
  // difference between the two shows a truncation.
  BFGNVL(ident, stored);
  const int rc = BFGIVC(ident, maxval, 1, nval, ivals);
  VectorGetTruncation("XSGIVC", "INT", ident, stored, nval, rc);
  return Finish(istat);
}

int XSPIVC(std::string_view ident, std::span<const std::int32_t> ivals, int nval, int& nstored,
           int& istat) {
  LxAiBegin();
  if (BFPIVC(ident, nval, ivals) == 0) ClearFixedMark(ident);
  Finish(istat);
  // Mirrors the buffer's rule of never taking more than the span holds: nval 10 with a span of 4
  // gives 4, a negative nval gives 0, and a failed put gives 0.
  nstored = istat == 0 ? std::clamp<int>(nval, 0, static_cast<int>(ivals.size())) : 0;
  return istat;
}

int XSGRVC(std::string_view ident, std::span<float> rvals, int maxval, int& nval, int& istat) {
  LxAiBegin();
  Watch("XSGRVC", ident);
  int stored = 0;
  BFGNVL(ident, stored);
  const int rc = BFGRVC(ident, maxval, 1, nval, rvals);
  VectorGetTruncation("XSGRVC", "REA", ident, stored, nval, rc);
  return Finish(istat);
}

int XSPRVC(std::string_view ident, std::span<const float> rvals, int nval, int& nstored,
           int& istat) {
  LxAiBegin();
  if (BFPRVC(ident, nval, rvals) == 0) ClearFixedMark(ident);
  Finish(istat);
  nstored = istat == 0 ? std::clamp<int>(nval, 0, static_cast<int>(rvals.size())) : 0;
  return istat;
}

int XSGTVC(std::string_view ident, std::span<char> texts, int length, int maxval, int& nval,
           int& istat) {
  LxAiBegin();
  Watch("XSGTVC", ident);
  int stored = 0;
  BFGNVL(ident, stored);
  const int rc = BFGTVC(ident, maxval, 1, nval, texts, length);
  VectorGetTruncation("XSGTVC", "TXT", ident, stored, nval, rc);
  return Finish(istat);
}

int XSPTVC(std::string_view ident, std::string_view texts, int length, int nval, int& nstored,
           int& istat) {
  LxAiBegin();
  const std::optional<std::string> id = FixedIdent(ident);
  const ListPair* pending = id ? PendingList(*id) : nullptr;
  int rc = 0;
  if (pending != nullptr) {
    // Each element names a flag or state; it moves between the pending
    // lists instead of being stored as a value.
    for (int i = 0; i < nval && length >= 1; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(length);
      if (at >= texts.size()) break;
      const std::string_view element =
          texts.substr(at, std::min<std::size_t>(static_cast<std::size_t>(length), kListElement));
      ListMove(pending->own, pending->opposite, std::string(strlib::Trimmed(element)));
    }
  } else {
    rc = BFPTVC(ident, nval, texts, length);
    // A put of no values does not count as giving the Ident a value, so an undefined mark stays.
    if (rc == 0 && nval >= 1) ClearFixedMark(ident);
  }
  Finish(istat);
  // This is nval itself. For a pending list it therefore also counts elements that were blank or
  // already listed.
  nstored = istat == 0 ? std::max(nval, 0) : 0;
  return istat;
}

int XSUNDF(std::string_view ident, int& istat) {
  LxAiBegin();
  // The watch has to come before SetUndefined, whose mark would make any Ident known.
  Watch("XSUNDF", ident);
  SetUndefined(FixedIdent(ident));
  return Finish(istat);
}

int XSVALD(std::string_view ident, std::int32_t ival, int& istat) {
  LxAiBegin();
  SetValidate(FixedIdent(ident), ival);
  return Finish(istat);
}

// Goes through the library face, which brings its own Begin and End; a further pair around it
// would break the rule of one pair per operation.
int XSNWTR(std::int32_t ival) { return LxAiPutInt("XS New Try", ival); }

strlib::Logical XSTEST(std::string_view kind, std::string_view name) {
  LxAiBegin();
  // Eight characters are enough for the longest kind, "APPSTATE". Longer kinds are cut, and blanks
  // and case do not matter.
  const std::string k =
      strlib::Upper(strlib::Trimmed(kind.substr(0, std::min<std::size_t>(kind.size(), 8))));
  bool result = false;
  const std::string_view k3 = std::string_view(k).substr(0, std::min<std::size_t>(k.size(), 3));
  // These kinds do not look into the store: they ask whether the name ends in the same three
  // letters, ignoring case. Only the first three letters of the kind count, so "UPDATE" with the
  // name "DlgUpd" is true.
  if (k3 == "ACC" || k3 == "UPD" || k3 == "FIL" || k3 == "PCK") {
    const std::string_view n = strlib::Trimmed(name);
    result = n.size() >= 3 && strlib::Upper(n.substr(n.size() - 3)) == k3;
  } else if (k == "FLAG" || k == "APPSTATE") {
    // Tests the current list, not the pending ones: a flag put into "SetAppFlag" does not test
    // true until "CurAppFlag" holds it.
    const std::string_view list = k[0] == 'F' ? "CurAppFlag" : "CurAppState";
    // Cut to the same length as the list elements below, so that longer names still match on their
    // first 80 characters.
    const std::string wanted = strlib::Upper(
        strlib::Trimmed(name.substr(0, std::min<std::size_t>(name.size(), kListElement))));
    strlib::TxtArray elements;
    int count = 0;
    // Looked up first, so that a list not yet there simply means false instead of a failed get
    // with its report.
    if (BfFindEntry(list) != nullptr) BfGetTvc(list, 0, 0, count, elements);
    for (const auto& e : elements) {
      if (!e) continue;
      const std::string_view v(*e);
      const std::string_view element =
          strlib::Trimmed(v.substr(0, std::min(v.size(), kListElement)));
      if (strlib::Upper(element) == wanted) {
        result = true;
        break;
      }
    }
  } else {
    const std::string type = TypeOf(FixedIdent(name)).value_or("");
    if (k == "IDENT") {
      result = !type.empty();
    } else if (k == "TEXT" || k == "TXT" || k == "ALT") {
      result = type == "TXT";
    } else if (k == "LOG" || k == "INT") {
      result = type == "INT";
    } else {
      // Other kinds are compared with the type name itself: "IVC" is true for an integer vector,
      // "UND" for an Ident that is only marked undefined.
      result = k == type;
    }
  }
  LxAiEnd();
  return strlib::ToLogical(result);
}

void XSRSET() {
  LxAiBegin();
  // Undefined marks, validate states and pending lists are entries of this buffer like the values,
  // so a clear concerns them too.
  BfClearBuffer();
  LxAiEnd();
}

// Takes effect when the next operation ends; LxAiEnd reads it there.
void XSPRSW(int value) { valueStore.printSwitch = value; }

// ---- library face: gets ------------------------------------------------

int LxAiGetInt(strlib::TxtRef ident, std::int32_t& value) {
  LxAiBegin();
  BfGetInt(ident, value);
  return LxAiEnd();
}

int LxAiGetRea(strlib::TxtRef ident, float& value) {
  LxAiBegin();
  BfGetRea(ident, value);
  return LxAiEnd();
}

int LxAiGetDbl(strlib::TxtRef ident, double& value) {
  LxAiBegin();
  BfGetDbl(ident, value);
  return LxAiEnd();
}

int LxAiGetTxt(strlib::TxtRef ident, std::optional<std::string>& text) {
  LxAiBegin();
  BfGetTxt(ident, text);
  return LxAiEnd();
}

int LxAiGetBool(strlib::TxtRef ident, int& flag) {
  // Starts at 0, so that the flag is 0 unless the get delivers another value; the code tells a
  // stored 0 from a missing entry.
  std::int32_t v = 0;
  const int code = LxAiGetInt(ident, v);
  flag = v != 0 ? 1 : 0;
  return code;
}

int LxAiGetIvc(strlib::TxtRef ident, std::vector<std::int32_t>& values, int& count) {
  LxAiBegin();
  // Maximum 0 means no limit and start 0 the first value, so the whole vector is fetched. The
  // other vector gets of this face do the same.
  BfGetIvc(ident, 0, 0, count, values);
  return LxAiEnd();
}

int LxAiGetRvc(strlib::TxtRef ident, std::vector<float>& values, int& count) {
  LxAiBegin();
  BfGetRvc(ident, 0, 0, count, values);
  return LxAiEnd();
}

int LxAiGetDvc(strlib::TxtRef ident, std::vector<double>& values, int& count) {
  LxAiBegin();
  BfGetDvc(ident, 0, 0, count, values);
  return LxAiEnd();
}

int LxAiGetTvc(strlib::TxtRef ident, strlib::TxtArray& values, int& count) {
  LxAiBegin();
  BfGetTvc(ident, 0, 0, count, values);
  return LxAiEnd();
}

// ---- library face: puts ------------------------------------------------

int LxAiPutInt(strlib::TxtRef ident, std::int32_t value) {
  LxAiBegin();
  // In this face the mark goes before the put and whatever its result, unlike in the fixed-length
  // face, which waits for success.
  ClearMark(ident);
  BfPutInt(ident, value);
  return LxAiEnd();
}

int LxAiPutRea(strlib::TxtRef ident, float value) {
  LxAiBegin();
  ClearMark(ident);
  BfPutRea(ident, value);
  return LxAiEnd();
}

int LxAiPutDbl(strlib::TxtRef ident, double value) {
  LxAiBegin();
  ClearMark(ident);
  BfPutDbl(ident, value);
  return LxAiEnd();
}

int LxAiPutTxt(strlib::TxtRef ident, strlib::TxtRef text) {
  LxAiBegin();
  ClearMark(ident);
  BfPutTxt(ident, text);
  return LxAiEnd();
}

int LxAiPutBool(strlib::TxtRef ident, int flag) { return LxAiPutInt(ident, flag != 0 ? 1 : 0); }

int LxAiPutIvc(strlib::TxtRef ident, std::span<const std::int32_t> values, int count) {
  LxAiBegin();
  ClearMark(ident);
  BfPutIvc(ident, count, values);
  return LxAiEnd();
}

int LxAiPutRvc(strlib::TxtRef ident, std::span<const float> values, int count) {
  LxAiBegin();
  ClearMark(ident);
  BfPutRvc(ident, count, values);
  return LxAiEnd();
}

int LxAiPutDvc(strlib::TxtRef ident, std::span<const double> values, int count) {
  LxAiBegin();
  ClearMark(ident);
  BfPutDvc(ident, count, values);
  return LxAiEnd();
}

int LxAiPutTvc(strlib::TxtRef ident, std::span<const std::optional<std::string>> values,
               int count) {
  LxAiBegin();
  ClearMark(ident);
  BfPutTvc(ident, count, values);
  return LxAiEnd();
}

// ---- library face: marks and lists -------------------------------------

int LxAiIsKnown(strlib::TxtRef ident) {
  LxAiBegin();
  const bool known = Known(ident);
  LxAiEnd();
  return known ? 1 : 0;
}

int LxAiDelete(strlib::TxtRef ident) {
  LxAiBegin();
  BfDelete(ident);
  ClearMark(ident);
  return LxAiEnd();
}

std::optional<std::string> LxAiGetType(strlib::TxtRef ident) {
  LxAiBegin();
  std::optional<std::string> t = TypeOf(ident);
  LxAiEnd();
  return t;
}

int LxAiClrUndefined(strlib::TxtRef ident) {
  LxAiBegin();
  ClearMark(ident);
  return LxAiEnd();
}

int LxAiSetUndefined(strlib::TxtRef ident) {
  LxAiBegin();
  SetUndefined(ident);
  return LxAiEnd();
}

int LxAiSetValidate(strlib::TxtRef ident, int state) {
  LxAiBegin();
  SetValidate(ident, state);
  return LxAiEnd();
}

int LxAiGetValidate(strlib::TxtRef ident) {
  LxAiBegin();
  int result = 0;
  const auto k = MarkKey(kValidate, ident);
  // The count is tested before the get, so that an Ident without a validate state does not produce
  // the report of a missing entry.
  if (k && BfGetNval(*k) >= 1) {
    std::int32_t v = 0;
    BfGetInt(*k, v);
    result = v;
  } else if (Known(ident)) {
    // -1 stands for an Ident that is known but has no validate state. The result 0 has two
    // sources: an unknown Ident, or a stored state of 0.
    result = -1;
  }
  LxAiEnd();
  return result;
}

namespace {
// Wraps the bare ListMove in its one Begin and End. XSPTVC calls ListMove directly instead,
// because it moves several names within one operation.
int ListOperation(const ListPair& pair, strlib::TxtRef name) {
  LxAiBegin();
  ListMove(pair.own, pair.opposite, name);
  return LxAiEnd();
}
}  // namespace

int LxAiSetAppFlag(strlib::TxtRef name) { return ListOperation(kSetAppFlag, name); }
int LxAiClrAppFlag(strlib::TxtRef name) { return ListOperation(kClrAppFlag, name); }
int LxAiSetAppState(strlib::TxtRef name) { return ListOperation(kSetAppState, name); }
int LxAiClrAppState(strlib::TxtRef name) { return ListOperation(kClrAppState, name); }

// ---- library face: text conversions ------------------------------------

std::optional<std::string> LxAiGetValAsText(strlib::TxtRef ident, int fieldType, int& code) {
  LxAiBegin();
  std::optional<std::string> text;
  int own = 0;
  try {
    switch (fieldType) {
      case 1: {
        std::int32_t v = 0;
        // The text stays null when the get fails, for example with -2 when the entry is of another
        // type; the code then comes from the status record.
        if (BfGetInt(ident, v) == 0) text = strlib::TxtFromInt(v);
        break;
      }
      case 2: {
        float v = 0.0F;
        if (BfGetRea(ident, v) == 0) text = strlib::TxtFromReal(v);
        break;
      }
      case 3: {
        double v = 0.0;
        if (BfGetDbl(ident, v) == 0) text = strlib::TxtFromDouble(v);
        break;
      }
      case 4: case 5: case 6: case 7: {
        std::optional<std::string> v;
        if (BfGetTxt(ident, v) != 0) break;
        // Field type 7 hands the text out as stored, blanks included; 4 to 6 trim it.
        if (fieldType == 7) {
          text = std::move(v);
          break;
        }
        text = strlib::TxtTrim(v);
        if (fieldType == 4) {
          // A text that is no valid name is still returned, with code -11, so the caller can show
          // what is stored.
          if (text && !ValidName(*text)) own = -11;
        } else if (!text) {
          // For field types 5 and 6 a text that trims to nothing becomes one blank, so null keeps
          // meaning that there is no value.
          text = " ";
        }
        break;
      }
      default:
        IllegalFieldType("LxAiGetValAsText", fieldType, ident);
        own = -7;
        break;
    }
  } catch (const std::bad_alloc&) {
    text.reset();
    // Putting the exception into the status record lets the operation end the normal way: LxAiEnd
    // yields -99 and the held lines are given back.
    notika::MsgStatusSet("LORVIX", "LxAiGetValAsText", -99, 2);
  }
  code = Combine(own);
  // The buffer layer can also report -99 without throwing, in which case the catch above has not
  // run.
  if (code == -99) text.reset();
  return text;
}

std::optional<strlib::TxtArray> LxAiGetVecAsText(strlib::TxtRef ident, int fieldType, int& count,
                                                 int& code) {
  count = 0;
  // Checked before LxAiBegin, so that this early return leaves no operation open.
  if (ident.null()) {
    code = -10;
    return std::nullopt;
  }
  LxAiBegin();
  strlib::TxtArray texts;
  int own = 0;
  int n = 0;
  try {
    switch (fieldType) {
      case 1: {
        std::vector<std::int32_t> v;
        if (BfGetIvc(ident, 0, 0, n, v) == 0)
          for (const std::int32_t x : v) texts.push_back(strlib::TxtFromInt(x));
        break;
      }
      case 2: {
        std::vector<float> v;
        if (BfGetRvc(ident, 0, 0, n, v) == 0)
          for (const float x : v) texts.push_back(strlib::TxtFromReal(x));
        break;
      }
      case 3: {
        std::vector<double> v;
        if (BfGetDvc(ident, 0, 0, n, v) == 0)
          for (const double x : v) texts.push_back(strlib::TxtFromDouble(x));
        break;
      }
      case 4: case 5: case 6: case 7: {
        if (BfGetTvc(ident, 0, 0, n, texts) != 0) break;
        if (fieldType != 7)
          for (auto& t : texts) t = strlib::TxtTrim(t);
        break;
      }
      default:
        IllegalFieldType("LxAiGetVecAsText", fieldType, ident);
        own = -7;
        break;
    }
  } catch (const std::bad_alloc&) {
    texts.clear();
    notika::MsgStatusSet("LORVIX", "LxAiGetVecAsText", -99, 2);
  }
  code = Combine(own);
  // A failed fetch gives null, not an empty array, and count keeps the 0 set at the start.
  if (code != 0 && code != -11) return std::nullopt;
  count = static_cast<int>(texts.size());
  return texts;
}

int LxAiPutValFromText(strlib::TxtRef ident, int fieldType, strlib::TxtRef text) {
  // Both argument checks return before LxAiBegin: the store, its messages and the caller's held
  // lines are untouched.
  if (ident.null() || text.null()) return -10;
  if (fieldType < 1 || fieldType > 7) return -7;
  LxAiBegin();
  int own = 0;
  switch (fieldType) {
    case 1: {
      std::int32_t v = 0;
      // Converted before ClaimForItem, here and in the next two cases: a text that is no number
      // returns -11 and leaves the old value and mark in place.
      if (strlib::TxtToInt(text, v) == 0) {
        own = -11;
        break;
      }
      ClaimForItem(ident, BfType::Int);
      BfPutInt(ident, v);
      break;
    }
    case 2: {
      float v = 0.0F;
      if (strlib::TxtToFloat(text, v) == 0) {
        own = -11;
        break;
      }
      ClaimForItem(ident, BfType::Rea);
      BfPutRea(ident, v);
      break;
    }
    case 3: {
      double v = 0.0;
      if (strlib::TxtToReal(text, v) == 0) {
        own = -11;
        break;
      }
      ClaimForItem(ident, BfType::Dbl);
      BfPutDbl(ident, v);
      break;
    }
    default:
      // The text is checked untrimmed, so a leading or trailing blank makes a name invalid. Field
      // types 5 to 7 accept any text and store it as it is.
      if (fieldType == 4 && !ValidName(text.view())) {
        own = -11;
        break;
      }
      ClaimForItem(ident, BfType::Txt);
      BfPutTxt(ident, text);
      break;
  }
  return Combine(own);
}

int LxAiPutVecFromText(strlib::TxtRef ident, int fieldType, int count,
                       std::span<const std::optional<std::string>> texts) {
  if (ident.null()) return -10;
  // Comes before the field type check: with no values to put, even an illegal field type returns 0
  // and nothing changes.
  if (count < 1) return 0;
  if (static_cast<std::size_t>(count) > texts.size()) return -10;
  if (fieldType < 1 || fieldType > 7) return -7;
  LxAiBegin();
  int own = 0;
  try {
    // A single blank or null text for a numeric field means that the field was left empty: the
    // Ident becomes undefined instead of failing to convert. With two or more texts a blank one
    // goes through the conversion like the rest.
    if (fieldType <= 3 && count == 1 && (!texts[0] || strlib::TxtIsBlank(*texts[0]) != 0)) {
      SetUndefined(ident);
    } else if (fieldType == 1) {
      own = PutConverted<std::int32_t>(ident, BfType::Ivc,
                                       texts.first(static_cast<std::size_t>(count)),
                                       strlib::TxtToInt, BfPutIvc);
    } else if (fieldType == 2) {
      own = PutConverted<float>(ident, BfType::Rvc, texts.first(static_cast<std::size_t>(count)),
                                strlib::TxtToFloat, BfPutRvc);
    } else if (fieldType == 3) {
      own = PutConverted<double>(ident, BfType::Dvc,
                                 texts.first(static_cast<std::size_t>(count)), strlib::TxtToReal,
                                 BfPutDvc);
    } else {
      // Texts need no conversion. Names are not checked here either, so field type 4 is stored
      // like 5 to 7.
      ClaimForItem(ident, BfType::Tvc);
      BfPutTvc(ident, count, texts);
    }
  } catch (const std::bad_alloc&) {
    notika::MsgStatusSet("LORVIX", "LxAiPutVecFromText", -99, 2);
  }
  return Combine(own);
}

// Also resets exactKeysSet, the print switch, the held and kept lines and the watch. The buffers
// themselves are not touched; BfResetForTest is there for those.
void StoreResetForTest() { valueStore = ValueStoreState{}; }

}  // namespace lorvix
