// Line-mode selection in lists: a list box takes one of its values; a
// multiple list box takes operations, an optional action word (ONLY,
// INCLUDE, EXCLUDE) followed by values, wildcards, abbreviations or a
// GROUP of numbers; several operations go inside "(" and ")".
//
// The selected texts of a multiple list box are what goes to the value
// store; the per-value flags over the current contents are rebuilt from them
// whenever the list is used and no action is active, and the texts are
// rebuilt from the flags when an operation completes.
#include <algorithm>
#include <cmath>

#include "startup/text/strlib.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/listmodel.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"
#include "lorvix/win/pages.h"

namespace lorvix {
namespace {

using ttyutil::Data;
using ttyutil::HelpClosing;
using ttyutil::HelpHeading;
using ttyutil::HelpLine;
using T = ItemType;

// The index is the action code, so the order must stay INITIAL, INCLUDE, EXCLUDE, ONLY (0 to 3).
// GROUP has code 4, lies past the end of the table and must not be used as an index here.
constexpr const char* kKeyword[] = {"INITIAL", "INCLUDE", "EXCLUDE", "ONLY"};

// The text as typed; a token without one gives its value, and one with neither gives an empty
// string.
std::string Raw(const LxTtyToken& t) { return t.raw.value_or(t.value.value_or("")); }

std::string PromptOrLabel(const MenuItem* n) {
  if (!n->prompt.empty()) return n->prompt.front();
  return n->label.empty() ? std::string() : n->label.front();
}

// ---- list boxes ------------------------------------------------------------------------

// The list value a typed text picks: in a list of numbers the value equal
// to the number typed (30 is direction 30.0, not an abbreviation of 300.0
// and 330.0), else the exact value or its only abbreviation; -1 when
// ambiguous, below -1 when none matches.
int ListBoxMatch(const LxListRec& rec, const strlib::TxtArray& a, const std::string& text) {
  const int n = static_cast<int>(a.size());
  if (rec.type == 2 || rec.type == 3) {
    std::vector<int> hits(a.size(), 0);
    const int count = rec.type == 2 ? strlib::TxtArrayEqFloat(text, a, n, hits)
                                    : strlib::TxtArrayEqReal(text, a, n, hits);
    // Of several equal numbers the first in the list is taken. With no equal number the text match
    // below still runs, so a number can also be given as an abbreviation.
    if (count > 0) return static_cast<int>(std::find(hits.begin(), hits.end(), 1) - hits.begin());
  }
  return strlib::TxtArrayMatch(a, n, text);
}

// Finds the text meant by the token, matches it against the list and stores the list's own
// spelling in valueText. A refusal leaves valueText as it was. LxListUse comes first, before the
// record is read.
int ListBoxInput(MenuItem* item, LxTtyToken& t) {
  LxListUse(item);
  const LxListRec& rec = LxListRecOf(item);
  TypeData& d = Data(item);
  std::string text;
  bool fromDefault = false;
  switch (t.kind) {
    case kTokInt:
    case kTokReal:
      text = Raw(t);
      break;
    case kTokString:
    case kTokName:
    case kTokWord:
      text = t.value.value_or(Raw(t));
      break;
    case kTokColon:
    case kTokSemicolon: {
      // A bare ":" or ";" takes the item's default, which must pass the same match as typed text;
      // without a default the item goes on waiting for input.
      const std::optional<std::string> def = LxTtyItemDefault(item);
      if (!def) return kInputMore;
      text = *def;
      fromDefault = true;
      break;
    }
    // Leaving the item completes it with its old value. This returns before the test for an empty
    // list, so an empty list can still be left.
    case kTokUp:
    case kTokAbort:
      return kInputComplete;
    default:
      return kInputRefused;
  }
  if (rec.values.empty()) {
    LxMsgAppend("There is nothing to select.\n");
    return kInputRefused;
  }
  const strlib::TxtArray a(rec.values.begin(), rec.values.end());
  const int k = ListBoxMatch(rec, a, text);
  // Ambiguity is tested first because its code, -1, would also satisfy the test for no match
  // below.
  if (k == -1) {
    LxMsgAppend("Ambiguous input: " + (fromDefault ? text : Raw(t)) + "\n");
    return kInputRefused;
  }
  if (k < 0) {
    if (fromDefault) LxMsgAppend("Default value does not match alternative list\n");
    else LxMsgAppend("Input: " + Raw(t) + " does not match alternative list\n");
    return kInputRefused;
  }
  d.valueText = rec.values[static_cast<std::size_t>(k)];
  // The token now carries the full value in journal quoting instead of the abbreviation typed, so
  // a replay does not depend on what the abbreviation would pick then. A value IT'S, for example,
  // becomes 'IT''S'.
  t.raw = LxJnlQuoteValue(*d.valueText);
  return kInputComplete;
}

// ---- multiple list boxes ------------------------------------------------------------------

void ParseAction(MenuItem* item, LxMListState& s) {
  static constexpr ActionWord kWords[] = {
      {"ONLY", kActOnly}, {"INCLUDE", kActInclude}, {"EXCLUDE", kActExclude}};
  // The item's action attribute is read once per list state; the default action and the required
  // flag then stay as read while actionParsed is set.
  if (s.actionParsed) return;
  s.actionParsed = true;
  LxListActionAttr(item, kWords, s.defaultAction, s.required);
}

// A selected text that the list no longer holds gets no flag, so it drops out of the selection at
// the next RebuildSelected. A value that occurs twice in the list is flagged at both places.
void RebuildFlags(const LxListRec& rec, LxMListState& s) {
  s.flags.assign(rec.values.size(), 0);
  for (std::size_t i = 0; i < rec.values.size(); ++i) {
    s.flags[i] = std::find(s.selected.begin(), s.selected.end(), rec.values[i]) != s.selected.end();
  }
}

// The texts come out in list order, not in the order they were chosen. The second bound covers
// flags that are shorter than the list.
void RebuildSelected(const LxListRec& rec, LxMListState& s) {
  s.selected.clear();
  for (std::size_t i = 0; i < rec.values.size() && i < s.flags.size(); ++i) {
    if (s.flags[i] != 0) s.selected.push_back(rec.values[i]);
  }
}

// Inside parentheses (single is 0) the flags hold the operations so far, while the selected texts
// are still those from before the "(". Outside, the texts are what counts.
bool AnySelected(const LxMListState& s) {
  if (s.single == 0) {
    return std::any_of(s.flags.begin(), s.flags.end(), [](int f) { return f != 0; });
  }
  return !s.selected.empty();
}

// The keyword GROUP among the action words.
constexpr int kActGroup = 4;

// The action keyword the word abbreviates (ONLY, INCLUDE, EXCLUDE, GROUP as
// 3, 1, 2, 4), 0 for none; `exact` when it is the keyword itself.
int ActionOf(const std::string& word, bool& exact) {
  static constexpr std::pair<const char*, int> kWords[] = {{"ONLY", kActOnly},
                                                           {"INCLUDE", kActInclude},
                                                           {"EXCLUDE", kActExclude},
                                                           {"GROUP", kActGroup}};
  // `exact` is set on a match and left untouched otherwise, so callers initialise it to false.
  for (const auto& [k, code] : kWords) {
    const int m = strlib::TxtAbbrevMatch(k, word);
    if (m != 0) {
      exact = m == -1;
      return code;
    }
  }
  return 0;
}

// Goes back to waiting for a new operation outside parentheses. The selected texts and the flags
// are left alone: a caller that wants to keep the work done inside parentheses must call
// RebuildSelected, otherwise the next use rebuilds the flags from the old texts and the work is
// gone.
void ClearOperation(LxMListState& s) {
  s.action = kActInitial;
  s.actionGiven = false;
  s.group = LxGroup{};
  s.single = 1;
}

// Marks the values that `text` matches by the list's type; the count.  A
// `quiet` look says nothing of an ambiguous abbreviation.
int MatchValues(const LxListRec& rec, const std::string& text, std::vector<int>& hits,
                bool quiet = false) {
  const int n = static_cast<int>(rec.values.size());
  // One entry per list value whatever the outcome, so callers can index hits, flags and rec.values
  // alike.
  hits.assign(rec.values.size(), 0);
  if (n == 0) return 0;
  // Names that the application keeps right-justified (members, joints)
  // are typed without their leading blanks.
  strlib::TxtArray a;
  a.reserve(rec.values.size());
  for (const std::string& v : rec.values) {
    // A value made up of blanks alone has no first character to cut to and is kept whole. The
    // copies keep the positions of the originals.
    const std::size_t first = v.find_first_not_of(' ');
    a.push_back(first == std::string::npos ? v : v.substr(first));
  }
  // Wildcards are handled before the list's type is looked at, so they work in lists of numbers as
  // well.
  if (strlib::TxtHasWildcard(text) != 0) {
    return strlib::TxtArrayWildFlags(text, a, n, hits, 0);
  }
  switch (rec.type) {
    case 1: {
      int count = 0;
      for (int i = 0; i < n; ++i) {
        hits[static_cast<std::size_t>(i)] =
            strlib::TxtEqualNoCase(text, rec.values[static_cast<std::size_t>(i)]);
        count += hits[static_cast<std::size_t>(i)];
      }
      return count;
    }
    case 2: return strlib::TxtArrayEqFloat(text, a, n, hits);
    case 3: return strlib::TxtArrayEqReal(text, a, n, hits);
    default: {
      const int k = strlib::TxtArrayMatch(a, n, text);
      // An ambiguous abbreviation counts as no match for the caller. ApplyTexts therefore adds its
      // own "Cannot match" line after this message.
      if (k == -1) {
        if (quiet) return 0;
        LxMsgAppend("Ambiguous input: " + text + "\n");
        LxMsgFlush(101, 0);
        return 0;
      }
      if (k < 0) return 0;
      hits[static_cast<std::size_t>(k)] = 1;
      return 1;
    }
  }
}

// Whether list box ITEM names what a print command prints.
bool PrintsList(const MenuItem* item) {
  return LxCbkActionTxt(item, static_cast<int>(CbkKind::Accept)).value_or("").starts_with("Pri+");
}

// The current action, the default one made current (and journalled) when
// none is active.  Below a selection the keyword is not journalled: there
// the selection would take it as its own action on replay, and the list
// makes the same default current again without it.
void EnsureAction(MenuItem* item, LxMListState& s) {
  // Nothing happens when an action is already active or the item has no default action; in the
  // latter case ApplyTexts simply adds the matching values.
  if (s.action != kActInitial || s.defaultAction == kActInitial) return;
  s.action = s.defaultAction;
  if (!LxInSelection(item)) LxJnlAdd(kTokName, std::string(kKeyword[s.action]), item);
}

// Applies the current action to the values matching each text; the count
// of matches.
int ApplyTexts(MenuItem* item, LxMListState& s, const LxListRec& rec,
               const std::vector<std::string>& texts) {
  int matched = 0;
  std::vector<int> hits;
  for (const std::string& text : texts) {
    int n = MatchValues(rec, text, hits);
    // A print names every one of its list by ALL, as the prints of members
    // and joints do, unless a value of the list is called so.
    if (n == 0 && strlib::TxtEqualNoCase(text, "ALL") != 0 && PrintsList(item)) n = MatchValues(rec, "*", hits);
    // A text without a match is reported and skipped, and the remaining texts are still applied.
    if (n == 0) {
      LxMsgAppend(PromptOrLabel(item) + ": Cannot match: " + text + "\n");
      continue;
    }
    matched += n;
    // The default action is made current after a match has been found, so a word that matches
    // nothing puts no action keyword into the journal.
    EnsureAction(item, s);
    if (s.flags.size() != rec.values.size()) s.flags.resize(rec.values.size(), 0);
    for (std::size_t i = 0; i < hits.size(); ++i) {
      if (hits[i] == 0) continue;
      switch (s.action) {
        case kActExclude: s.flags[i] = 0; break;
        case kActOnly:
          // ONLY clears the list at its first hit and then turns into INCLUDE, so that the other
          // hits add to it. With values A1, A2, B1 and flags 0 0 1, ONLY A* clears all and sets
          // A1, then adds A2, giving 1 1 0. Later objects inside the same parentheses are added
          // too.
          std::fill(s.flags.begin(), s.flags.end(), 0);
          s.flags[i] = 1;
          s.action = kActInclude;
          break;
        default: s.flags[i] = 1; break;
      }
    }
  }
  return matched;
}

// Decides whether the item is finished. Outside parentheses one operation ends it; inside, it
// stays open and the action remains current for the next object.
int AfterApplying(LxMListState& s, const LxListRec& rec, int matched) {
  int status = kInputMore;
  if (s.single != 0) {
    // An EXCLUDE that matches nothing still completes, as the values are then already absent. The
    // other actions need at least one match, otherwise the input is refused and the selected texts
    // stay unchanged.
    if (matched > 0 || s.action == kActExclude) {
      RebuildSelected(rec, s);
      status = kInputComplete;
    } else {
      status = kInputRefused;
    }
    // Clearing the action also on refusal makes the next use rebuild the flags from the selected
    // texts; the action has to be given again.
    s.action = kActInitial;
    s.actionGiven = false;
  } else {
    s.actionGiven = false;
    // The group-start mark is not written now but when the next token arrives, so that it stands
    // in front of that token's entries.
    s.markDue = true;
  }
  if (matched == 0 && status != kInputRefused) LxMsgFlush(100, 0);
  return status;
}

// The text a queued token gives as an object of the list; none for a token
// that is no object (a keyword, a parenthesis, ";" ...).
std::optional<std::string> ObjectText(const LxTtyToken& t) {
  switch (t.kind) {
    case kTokInt: return strlib::TxtFromInt(t.ival).value_or(Raw(t));
    case kTokReal: return strlib::TxtFromDouble(t.rval).value_or(Raw(t));
    case kTokName: {
      bool exact = false;
      // A name that abbreviates an action keyword or GROUP is no object, even if the list has a
      // value of that name. It ends the run of objects in ObjectsClosedBySemicolon.
      if (ActionOf(t.value.value_or(""), exact) != 0) return std::nullopt;
      return t.value.value_or(Raw(t));
    }
    case kTokString:
    case kTokWord: return t.value.value_or(Raw(t));
    default: return std::nullopt;
  }
}

// Where the line goes on, after TEXT, with further objects of the list and
// a ";": the place of that ";" in the input queue.  "A B ;" is one
// operation with several objects, taken as "( A B )" would be.
std::optional<std::size_t> ObjectsClosedBySemicolon(const LxListRec& rec, const std::string& text) {
  std::vector<int> hits;
  if (MatchValues(rec, text, hits, true) == 0) return std::nullopt;
  std::size_t k = 0;
  for (; k < tty.queue.size(); ++k) {
    const std::optional<std::string> next = ObjectText(tty.queue[k]);
    if (!next || MatchValues(rec, *next, hits, true) == 0) break;
  }
  // For "A B C ;" with A as the current text, the queue holds B, C and ";", so the result is 2.
  // With "A ;" k is 0 and the operation stays a single one. If the queue runs out before a ";",
  // nothing is changed either.
  if (k == 0 || k == tty.queue.size() || tty.queue[k].kind != kTokSemicolon) return std::nullopt;
  return k;
}

// The operation becomes one inside parentheses: "(" is journalled before
// its action word, and the closing ";" ends the list alone, as ")".
void OpenForObjects(MenuItem* item, LxMListState& s, std::size_t close) {
  auto& E = journal.entries;
  std::optional<std::string> action;
  // An action word already journalled is taken out and put back behind the "(", so the journal
  // reads "( INCLUDE A B )". The action stays current throughout.
  if (s.actionGiven && !E.empty() && E.back().node == item && E.back().kind == kTokName) {
    action = E.back().text;
    E.pop_back();
  }
  LxJnlAdd(kTokOpen, std::string("("), item);
  if (action) LxJnlAdd(kTokName, action, item);
  s.single = 0;
  // The queued ";" is rewritten in place and acts as ")" when its turn comes. The position must
  // still be the one just found, so nothing may be taken from the queue in between.
  LxTtyToken& semicolon = tty.queue[close];
  semicolon.kind = kTokClose;
  semicolon.value = ")";
  semicolon.raw = ")";
}

int ApplyOne(MenuItem* item, LxMListState& s, const LxListRec& rec, const std::string& text) {
  if (s.single != 0) {
    // This has to come before the text is applied: OpenForObjects sets single to 0, and
    // AfterApplying then keeps the list open for the objects still in the queue instead of
    // completing it.
    if (const std::optional<std::size_t> close = ObjectsClosedBySemicolon(rec, text)) {
      OpenForObjects(item, s, *close);
    }
  }
  const int matched = ApplyTexts(item, s, rec, {text});
  return AfterApplying(s, rec, matched);
}

// Removes the journal entries of this item back to its last group-start
// mark or "(", which stays.
void DropToGroupStart(MenuItem* item) {
  // The mark written by LxJnlAddGroupStart has the same kind as "(" but no text, so either one
  // stops the removal. So does an entry of another item.
  auto& E = journal.entries;
  while (!E.empty() && E.back().node == item && E.back().kind != kTokOpen) E.pop_back();
}

// Drops this item's last journal entry when it is an action keyword.
void DropActionEntry(MenuItem* item) {
  auto& E = journal.entries;
  if (E.empty() || E.back().node != item || !E.back().text) return;
  // Comparing with the full words is enough, because keywords are put into the token or the
  // journal spelled out, whatever abbreviation was typed.
  for (const char* k : {"INCLUDE", "EXCLUDE", "ONLY"}) {
    if (*E.back().text == k) {
      E.pop_back();
      return;
    }
  }
}

int GroupNumber(MenuItem* item, LxMListState& s, const LxListRec& rec, double value) {
  // Takes one number per call. The word GROUP sets stage 1, and the starting value, last value and
  // step lead on to stage 4, where the group is turned into texts and applied like typed objects.
  if (!LxGroupTake(s.group, value, false)) return kInputRefused;
  if (s.group.stage != 4) return kInputMore;
  std::vector<std::string> texts;
  const bool whole = rec.type == 1 || rec.type == 4;
  if (!LxGroupValues(s.group, whole, texts)) {
    s.group = LxGroup{};
    return kInputRefused;
  }
  // The group is cleared before its texts are applied, so the next number typed is an object again
  // and not part of this group.
  s.group = LxGroup{};
  const int matched = ApplyTexts(item, s, rec, texts);
  return AfterApplying(s, rec, matched);
}

std::string CannotUnderstand(const std::string& raw, const char* tail) {
  return "Cannot understand: " + raw + "." + tail + "\n";
}

// Handles one token: first those that leave, open or close the list, then a required action, then
// action words, and last the objects. The order matters, since each part relies on the earlier
// ones having returned. What has been entered so far is kept in the list state between calls.
int MListBoxInput(MenuItem* item, LxTtyToken& t) {
  LxListUse(item);
  const LxListRec& rec = LxListRecOf(item);
  LxMListState& s = LxListState(item).sel;
  ParseAction(item, s);
  // Inside parentheses the flags carry the operations given so far.
  if (s.action == kActInitial && s.single != 0) RebuildFlags(rec, s);
  else if (s.flags.size() != rec.values.size()) s.flags.resize(rec.values.size(), 0);
  if (s.markDue) {
    // The mark separates the finished operation from the one now beginning, so that an abort
    // removes the journal entries of the new one alone.
    LxJnlAddGroupStart(item);
    s.markDue = false;
  }
  const std::string raw = Raw(t);
  const bool inGroup = s.group.stage >= 1 && s.group.stage <= 3;

  switch (t.kind) {
    case kTokUp:
      // Going up from inside parentheses gives up the operations made there: the flags are not
      // turned into texts, and the earlier selection stands.
      ClearOperation(s);
      return kInputComplete;
    case kTokAbort:
      // Inside parentheses the first abort cancels just the current action or group and keeps the
      // list open; flags already set stay. A second abort finds nothing active, falls through and
      // leaves the item with its earlier selection.
      if (s.single == 0 && (s.action != kActInitial || s.group.stage != 0)) {
        DropToGroupStart(item);
        s.action = kActInitial;
        s.actionGiven = false;
        s.group = LxGroup{};
        t.kind = kTokEnd;
        return kInputMore;
      }
      ClearOperation(s);
      return kInputComplete;
    case kTokOpen:
      if (s.single != 0 && (s.actionGiven || s.group.stage != 0)) {
        LxMsgAppend("A start paranthesis cannot be entered after ");
        LxMsgAppend("the selection has begun.\n");
        LxMsgFlush(100, 0);
        t.raw.reset();
        return kInputMore;
      }
      return LxListOpen(s.single, t);
    case kTokClose:
      // The flags are turned into texts here; this is what makes the operations inside the
      // parentheses take effect.
      RebuildSelected(rec, s);
      ClearOperation(s);
      t.raw = ")";
      return kInputComplete;
    case kTokColon:
    case kTokSemicolon:
      // Where an action is required, the first ";" stands for the default action and does not end
      // the item. A second ";" finds the action set and goes on to accept the selection.
      if (s.action == kActInitial && s.required && s.defaultAction != kActInitial) {
        s.action = s.defaultAction;
        t.raw = kKeyword[s.action];
        return kInputMore;
      }
      if (s.single != 0 && !AnySelected(s)) {
        LxMsgAppend("There is no default.\n");
        return kInputRefused;
      }
      RebuildSelected(rec, s);
      if (s.single != 0) {
        // The action word has to go because "INCLUDE ( )" would fail on replay: a "(" is rejected
        // once an action has been given. "( )" alone replays as keeping the current selection.
        if (s.actionGiven) DropActionEntry(item);
        t.raw = "( )";
      } else {
        t.raw = ")";
      }
      ClearOperation(s);
      return kInputComplete;
    default:
      break;
  }

  const bool noAction = s.action == kActInitial;
  // An action must come first.
  if (s.required && noAction && !inGroup) {
    if (t.kind == kTokName) {
      bool exact = false;
      const int a = ActionOf(t.value.value_or(""), exact);
      // GROUP, with code 4, falls outside this range and is refused here: where an action is
      // required, it must come before the group.
      if (a >= kActInclude && a <= kActOnly) {
        s.action = a;
        s.actionGiven = true;
        t.raw = kKeyword[a];
        return kInputMore;
      }
    } else if (t.kind == kTokString) {
      const std::string v = t.value.value_or("");
      int a = 0;
      for (int k : {kActExclude, kActInclude, kActOnly}) {
        if (a == 0 && strlib::TxtAbbrevMatch(kKeyword[k], v) != 0) a = k;
      }
      if (a != 0) {
        s.action = a;
        s.actionGiven = true;
        LxJnlAdd(kTokName, std::string(kKeyword[a]), item);
        return ApplyOne(item, s, rec, v);
      }
    }
    LxMsgAppend(CannotUnderstand(raw, " Please select an action."));
    return kInputRefused;
  }

  // Action words.
  if (t.kind == kTokName) {
    const std::string w = t.value.value_or("");
    bool exact = false;
    const int a = ActionOf(w, exact);
    if (a != 0 && !inGroup) {
      if (!exact) {
        const strlib::TxtArray v(rec.values.begin(), rec.values.end());
        const bool equal = strlib::TxtArrayIndexNoCase(w, v, static_cast<int>(v.size())) >= 0;
        // A shortened keyword that could also mean a list value is refused: with a value INNER in
        // the list, IN is ambiguous. The result -2 means that no value fits. The full keyword is
        // not checked, and a word equal to a value is taken as the action.
        if (!equal && strlib::TxtArrayMatch(v, static_cast<int>(v.size()), w) != -2) {
          LxMsgAppend("Ambiguous input: " + w + "\n");
          return kInputRefused;
        }
      }
      if (a == kActGroup) {
        s.group = LxGroup{};
        s.group.stage = 1;
        // The default action is journalled now so that it stands before GROUP. Left to ApplyTexts,
        // it would be added only when the last number had been taken.
        if (s.action == kActInitial && s.defaultAction != kActInitial) EnsureAction(item, s);
        t.raw = "GROUP";
        return kInputMore;
      }
      // A second action word replaces the first: after "INCLUDE EXCLUDE A" outside parentheses,
      // EXCLUDE alone remains in the journal.
      if (s.single != 0 && s.actionGiven) DropActionEntry(item);
      s.action = a;
      s.actionGiven = true;
      t.raw = kKeyword[a];
      return kInputMore;
    }
  }

  switch (t.kind) {
    case kTokInt: {
      if (inGroup) return GroupNumber(item, s, rec, static_cast<double>(t.ival));
      const std::string text = strlib::TxtFromInt(t.ival).value_or(raw);
      if (rec.type == 4 && !LxCheckName(text)) {
        LxMsgAppend(CannotUnderstand(raw, " Please give a name."));
        return kInputRefused;
      }
      return ApplyOne(item, s, rec, text);
    }
    case kTokReal:
      // A list of type 1 takes no fractions at all. One of type 4 holds names, but its groups
      // count in whole numbers, hence the different messages for a real number inside and outside
      // a group.
      if (rec.type == 1 || (rec.type == 4 && inGroup)) {
        LxMsgAppend(CannotUnderstand(raw, " Please give a whole number."));
        return kInputRefused;
      }
      if (rec.type == 4) {
        LxMsgAppend(CannotUnderstand(raw, " Please give a name."));
        return kInputRefused;
      }
      if (inGroup) return GroupNumber(item, s, rec, t.rval);
      return ApplyOne(item, s, rec, strlib::TxtFromDouble(t.rval).value_or(raw));
    case kTokName:
      if (inGroup) {
        LxMsgAppend(CannotUnderstand(raw, " Please finish the group specification."));
        return kInputRefused;
      }
      // Unquoted names are objects in lists of type 4 and 7; in the other types the value has to
      // be given as a number, a quoted string or a wildcard.
      if (rec.type == 4 || rec.type == 7) return ApplyOne(item, s, rec, t.value.value_or(raw));
      LxMsgAppend(CannotUnderstand(raw, " Please give a name."));
      return kInputRefused;
    case kTokString: {
      const std::string v = t.value.value_or("");
      if (rec.type == 4 && !LxCheckName(v)) {
        LxMsgAppend(CannotUnderstand(raw, " Please give a name."));
        return kInputRefused;
      }
      return ApplyOne(item, s, rec, v);
    }
    case kTokWord: {
      if (inGroup) {
        LxMsgAppend(CannotUnderstand(raw, " Please finish the group specification."));
        return kInputRefused;
      }
      const std::string v = t.value.value_or(raw);
      if (strlib::TxtHasWildcard(v) != 0 || rec.type == 7) return ApplyOne(item, s, rec, v);
      LxMsgAppend(CannotUnderstand(raw, ""));
      return kInputRefused;
    }
    default:
      LxMsgAppend(CannotUnderstand(raw, ""));
      return kInputRefused;
  }
}

// ---- prompts, defaults, words, choices -------------------------------------------------

const char* GroupStage(int stage) {
  // Each text closes the parenthesis that MListPrompt has opened, for example "Names (INCLUDE)"
  // without a group and "Names (INCLUDE (Group From))" while the first number is awaited.
  switch (stage) {
    case 1: return " (Group From))";
    case 2: return " (Group To))";
    case 3: return " (Group Step))";
    default: return ")";
  }
}

std::string MListPrompt(MenuItem* item) {
  LxMListState& s = LxListState(item).sel;
  ParseAction(item, s);
  std::string p = PromptOrLabel(item);
  if (s.required && s.action == kActInitial) {
    p += " (Select Action";
  } else {
    p += " (";
    p += kKeyword[s.action != kActInitial ? s.action : s.defaultAction];
  }
  return p + GroupStage(s.group.stage);
}

// Offers what a bare ";" would do in MListBoxInput, so the two must be changed together: the
// default action while one is still required, nothing within a group, and ")" when parentheses are
// open or something is selected.
std::optional<std::string> MListDefault(MenuItem* item) {
  LxMListState& s = LxListState(item).sel;
  ParseAction(item, s);
  if (s.required && s.action == kActInitial) {
    if (s.defaultAction == kActInitial) return std::nullopt;
    return std::string(kKeyword[s.defaultAction]);
  }
  if (s.group.stage != 0) return std::nullopt;
  if (s.single == 0 || AnySelected(s)) return std::string(")");
  return std::nullopt;
}

std::vector<std::string> MListWords(MenuItem* item) {
  LxListUse(item);
  LxMListState& s = LxListState(item).sel;
  ParseAction(item, s);
  std::vector<std::string> out;
  // LOOP or END and "(" are offered while no operation has begun; after an action word "(" would
  // be rejected.
  if (s.single != 0 && !s.actionGiven && s.group.stage == 0) {
    out.push_back(item->loop ? "END" : "LOOP");
    out.push_back("(");
  }
  if (s.single == 0) out.push_back(")");
  out.insert(out.end(), {"EXCLUDE", "INCLUDE", "ONLY"});
  // GROUP is left out while an action is still required, as MListBoxInput would refuse it then.
  if (!(s.required && s.action == kActInitial)) out.push_back("GROUP");
  const LxListRec& rec = LxListRecOf(item);
  out.insert(out.end(), rec.values.begin(), rec.values.end());
  return out;
}

bool Matches(const std::string& value, const std::optional<std::string>& pattern) {
  return !pattern || pattern->empty() || strlib::TxtKeyMatch(value, *pattern) != 0;
}

// The two kind texts end in a blank because the next word follows directly. The step has its own
// text so that it reads "numerical step" and not "numerical value step".
void GroupQuestion(int stage, const char* kind, const char* stepKind) {
  switch (stage) {
    case 1:
      LxMsgAppend(std::string("Please specify the starting ") + kind +
                  "in the group (<FROM> <to> <step>).\n");
      break;
    case 2:
      LxMsgAppend(std::string("Please specify the last ") + kind +
                  "in the group (<from> <TO> <step>).\n");
      break;
    default:
      LxMsgAppend(std::string("Please specify the ") + stepKind +
                  "step in the group (<from> <to> <STEP>).\n");
      break;
  }
}

void MListShowChoices(MenuItem* item, const std::optional<std::string>& pattern) {
  LxListUse(item);
  const LxListRec& rec = LxListRecOf(item);
  LxMListState& s = LxListState(item).sel;
  ParseAction(item, s);
  // As in MListBoxInput, the flags are not rebuilt inside parentheses, so the display shows the
  // operations given so far.
  if (s.action == kActInitial && s.single != 0) RebuildFlags(rec, s);
  if (s.required && s.action == kActInitial) {
    LxMsgAppend(s.single != 0 ? "Please type ( or select between the actions:\n"
                              : "Please select between the actions:\n");
    LxMsgAppend("     INCLUDE  EXCLUDE  ONLY\n");
    LxMsgFlush(100, 0);
    return;
  }
  // A pattern overrides the group question: the matching values are then listed even in the middle
  // of a group.
  if (s.group.stage >= 1 && s.group.stage <= 3 && (!pattern || pattern->empty())) {
    const bool whole = rec.type == 1 || rec.type == 4;
    GroupQuestion(s.group.stage, whole ? "whole number " : "numerical value ",
                  whole ? "whole number " : "numerical ");
    LxMsgFlush(100, 0);
    return;
  }
  strlib::TxtArray shown;
  for (std::size_t i = 0; i < rec.values.size(); ++i) {
    if (!Matches(rec.values[i], pattern)) continue;
    const bool on = i < s.flags.size() && s.flags[i] != 0;
    shown.emplace_back(on ? "(" + rec.values[i] + ")" : rec.values[i]);
  }
  if (shown.empty()) {
    LxMsgAppend("There is no item matching or starting with: " + pattern.value_or("") + "\n");
  } else {
    LxMsgAppend("Available values (selected values are shown in parentheses):\n");
    LxMsgAppendColumns(shown);
  }
  LxMsgFlush(100, 0);
}

void MListHelp() {
  LxMsgAppend(HelpHeading("Multiple selection in list of items - Line mode"));
  static constexpr const char* kLines[] = {
      "One operation is an optional action followed by one or more objects.",
      "Several operations must be enclosed in parentheses: ( and ).",
      "The default action is the previous one, initially the item's default.",
      "",
      "Legal operations are:",
      "   ONLY     <objects>   Select only the objects given.",
      "   INCLUDE  <objects>   Add the objects to the selection.",
      "   EXCLUDE  <objects>   Remove the objects from the selection.",
      "            <objects>   Apply the default action to the objects.",
      "ONLY sets the default action to INCLUDE for the following objects.",
      "",
      "Objects may be given with wildcards (* any text, & one character) or",
      "abbreviated, but not both; case is not significant.",
      "A group of numbers is given as: GROUP <from> <to> <step> .",
      "",
      "?   shows the values, selected ones in parentheses;  ?? shows this help.",
      "",
      "Examples:",
      "   ONLY A*",
      "   ( INCLUDE A* EXCLUDE A2 )",
      "   ( ONLY GROUP 1 10 2 INCLUDE 4 )",
  };
  for (const char* l : kLines) LxMsgAppend(HelpLine(l));
  LxMsgAppend(HelpClosing());
  LxMsgFlush(100, 0);
}

void ShowMatchingValues(MenuItem* item, const std::optional<std::string>& pattern) {
  LxListUse(item);
  const LxListRec& rec = LxListRecOf(item);
  std::vector<std::string> shown;
  for (const std::string& v : rec.values) {
    if (Matches(v, pattern)) shown.push_back(v);
  }
  LxTtyNoMatch(shown, pattern.value_or(""));
}

}  // namespace

int LxTtyListBoxInput(MenuItem* item, LxTtyToken& token) { return ListBoxInput(item, token); }

// Adds the whole current selection to the pending journal entries as one operation. Values A1 and
// B2 give "( ONLY A1 B2 )": on replay ONLY clears the list and takes A1, then B2 is added,
// whatever was selected before.
void LxListJournal(MenuItem* item) {
  if (item == nullptr) return;
  std::vector<TextList> rows;  // the values of each row
  int columns = 1;
  if (item->itemType == T::MListBox) {
    for (const std::string& v : LxListState(item).sel.selected) rows.push_back({v});
  } else if (item->itemType == T::Matrix) {
    LxMatrixBuild(item);
    const LxMatrixState& m = LxListState(item).mat;
    columns = static_cast<int>(m.rows.size());
    // The matrix is held by columns and is turned into rows here. The first column sets the number
    // of rows, so every other column must be at least as long.
    const std::size_t n = m.rows.empty() ? 0 : m.rows[0].size();
    for (std::size_t r = 0; r < n; ++r) {
      TextList row;
      for (const TextList& col : m.rows) row.push_back(col[r]);
      rows.push_back(std::move(row));
    }
  } else {
    return;
  }
  LxJnlAdd(kTokOpen, std::string("("), item);
  if (rows.empty()) {
    // ONLY needs an object, so an empty selection is written as excluding everything, with one "*"
    // per column: "( EXCLUDE * * )" for two columns. At least one "*" is written even for a matrix
    // without columns.
    LxJnlAdd(kTokName, std::string("EXCLUDE"), item);
    for (int c = 0; c < std::max(columns, 1); ++c) LxJnlAdd(kTokWord, std::string("*"), item);
  } else {
    LxJnlAdd(kTokName, std::string("ONLY"), item);
    for (const TextList& row : rows) {
      // The break ends the current output line, so each row of a matrix with several columns
      // starts on a line of its own.
      if (item->itemType == T::Matrix && columns >= 2) LxJnlAdd(kJnlBreak, std::nullopt, item);
      for (const std::string& v : row) LxJnlAddValue(v, item);
    }
  }
  LxJnlAdd(kTokClose, std::string(")"), item);
}

void LxListBoxSetText(MenuItem* item, std::string_view text) {
  if (item == nullptr || item->itemType != T::ListBox) return;
  // The text is stored as given, without a check against the list's values.
  Data(item).valueText = std::string(text);
  if (item->appDef != 0) item->defaults = {std::string(text)};
  if (item->ops.show != nullptr) item->ops.show(item);
}

int LxTtyMListBoxInput(MenuItem* item, LxTtyToken& token) { return MListBoxInput(item, token); }

std::optional<std::string> LxTtyListDefault(MenuItem* item) {
  switch (item->itemType) {
    case T::MListBox: return MListDefault(item);
    case T::Matrix: return MatrixDefault(item);
    // A plain list box has no default here; ListBoxInput asks LxTtyItemDefault for it.
    default: return std::nullopt;
  }
}

std::string LxTtyListPrompt(const MenuItem* item) {
  // The prompts need a changeable item because building one may read the action attribute into the
  // list state for the first time.
  MenuItem* n = const_cast<MenuItem*>(item);
  switch (item->itemType) {
    case T::MListBox: return MListPrompt(n);
    case T::Matrix: return MatrixPrompt(n);
    default: return PromptOrLabel(item);
  }
}

std::vector<std::string> LxTtyListChoices(MenuItem* item) {
  switch (item->itemType) {
    case T::ListBox:
      LxListUse(item);
      return LxListRecOf(item).values;
    case T::MListBox: return MListWords(item);
    case T::Matrix: return MatrixWords(item);
    default: return {};
  }
}

void LxTtyListShowChoices(MenuItem* item, const std::optional<std::string>& pattern) {
  switch (item->itemType) {
    case T::ListBox: ShowMatchingValues(item, pattern); return;
    case T::MListBox: MListShowChoices(item, pattern); return;
    case T::Matrix: MatrixShowChoices(item, pattern); return;
    default: return;
  }
}

void LxTtyListHelp(MenuItem* item, const std::optional<std::string>& pattern) {
  switch (item->itemType) {
    case T::ListBox:
      ShowMatchingValues(item, pattern);
      return;
    case T::MListBox:
      // With a pattern the matching values are shown, without one the general help. A plain list
      // box shows its values in both cases, and a matrix ignores the pattern.
      if (pattern && !pattern->empty()) ShowMatchingValues(item, pattern);
      else MListHelp();
      return;
    case T::Matrix: MatrixHelp(item); return;
    default: return;
  }
}

}  // namespace lorvix
