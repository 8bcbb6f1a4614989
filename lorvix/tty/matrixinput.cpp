// Line-mode matrix input: a table of at most ten columns and any number of
// rows, edited with INCLUDE, EXCLUDE, INSERT-BEFORE, OVERWRITE, ONLY and
// LIST, one value per column for each row, several changes inside
// parentheses, and for one-column matrices a GROUP of numbers.
//
// Each column has its own Ident, heading and field type; every typed value
// passes the checks of an internal input field of the column's type, made on
// first use.  All columns always hold the same number of rows.
#include <algorithm>

#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/listmodel.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

using ttyutil::HelpClosing;
using ttyutil::HelpHeading;
using ttyutil::HelpLine;
using T = ItemType;

// Codes 1 to 7: the six action names and Group.
constexpr int kMatList = 6;
// It follows the six action codes, so GROUP can share the name table below, although it never
// becomes the current action.
constexpr int kMatGroup = 7;
// Indexed by action code. Entry 0 is a filler that keeps EXCLUDE at 1; ActionOf skips it and adds
// 1 to the index it finds, so the order here must follow the codes.
constexpr const char* kNames[] = {"",          "EXCLUDE", "INCLUDE", "INSERT-BEFORE",
                                  "ONLY",      "OVERWRITE", "LIST",  "GROUP"};
// Also indexed by action code. These words are offered as the default answer and written as the
// token's text when ":" accepts it, and here code 3 is INSERT and not INSERT-BEFORE.
constexpr const char* kDefaultWords[] = {"INITIAL", "EXCLUDE", "INCLUDE",
                                         "INSERT",  "ONLY",    "OVERWRITE"};
// Each phrase leaves its parenthesis open, because MatrixPrompt adds the closing one after a
// possible group phrase.
constexpr const char* kPromptWords[] = {"", " (Exclude", " (Include", " (Insert", " (Only",
                                        " (Overwrite"};
constexpr int kRowStep = 100;
// The six actions in the order their help lines are shown.
constexpr int kActionCodes[] = {kMatExclude, kMatInclude, kMatInsert, kMatOverwrite, kMatOnly,
                                kMatList};

// The text as typed if the token has it, else its value, else an empty string, so messages can be
// put together for tokens that carry neither.
std::string Raw(const LxTtyToken& t) { return t.raw.value_or(t.value.value_or("")); }

LxMatrixState& State(MenuItem* m) { return LxListState(m).mat; }

int Columns(const LxMatrixState& s) { return static_cast<int>(s.fields.size()); }

// Only the first column is measured, which is right as long as every insert and delete touches all
// columns alike. Without columns there are no rows.
int Rows(const LxMatrixState& s) { return s.rows.empty() ? 0 : static_cast<int>(s.rows[0].size()); }

// A field without type data counts as type 7, the type that Quoted puts in quotes when it shows a
// value.
int ColumnType(const LxMatrixState& s, int c) {
  const MenuItem* f = s.fields[static_cast<std::size_t>(c)].get();
  return f->data ? static_cast<int>(f->data->fieldType) : 7;
}

std::string Heading(const LxMatrixState& s, int c) {
  const MenuItem* f = s.fields[static_cast<std::size_t>(c)].get();
  return f->label.empty() ? std::string() : f->label.front();
}

void ParseAction(MenuItem* m, LxMatrixState& s) {
  static constexpr ActionWord kWords[] = {{"ONLY", kMatOnly},
                                          {"INCLUDE", kMatInclude},
                                          {"EXCLUDE", kMatExclude},
                                          {"INSERT", kMatInsert},
                                          {"OVERWRITE", kMatOverwrite}};
  // The attribute is read once for each state. Every entry point calls this before it looks at the
  // default action or the required flag, and the repeated calls cost nothing.
  if (s.actionParsed) return;
  s.actionParsed = true;
  LxListActionAttr(m, kWords, s.defaultAction, s.required);
}

// "<what> <k> :   <text>", the word in six columns, the number in two.
std::string Numbered(const char* what, int k, const std::string& text) {
  // Numbered("Label", 3, "Name") pads the word by one blank and gives "Label   3 :   Name";
  // "Prompt" already fills its six columns.
  std::string w = what;
  if (w.size() < 6) w.append(6 - w.size(), ' ');
  return w + " " + NumRight(k, 2) + " :   " + text + "\n";
}

// Ensures the row arrays have room for one more row, in steps of 100 rows.
void Room(LxMatrixState& s) {
  // The capacity grows only when a column is full: with 100 rows in room for 100, room for 200 is
  // reserved. This may move the elements, so iterators into a column have to be taken afterwards.
  for (TextList& col : s.rows) {
    if (col.size() == col.capacity()) col.reserve(col.size() + kRowStep);
  }
}

// Forgets the change in progress but keeps the rows, the default action and the required flag. It
// also sets single to 1, which means "not inside parentheses"; a caller that stays inside them has
// to set it back to 0.
void ClearState(LxMatrixState& s) {
  s.action = kMatNone;
  s.position = 0;
  s.group = LxGroup{};
  s.column = 0;
  s.locating = false;
  s.single = 1;
  s.pending.clear();
}

// The action name a word abbreviates: its code, 0 none, -1 ambiguous.
int ActionOf(const LxMatrixState& s, const std::string& word) {
  // GROUP is a word only for one column, and not while a row is being looked for. The end pointer
  // kNames + 8 takes it in, kNames + 7 leaves it out.
  const bool group = Columns(s) == 1 && !s.locating;
  strlib::TxtArray names(kNames + 1, kNames + (group ? 8 : 7));
  // The match gives an index from 0, -1 for an ambiguous word and another negative number for
  // none. INCLUDE is index 1 and so code 2; "IN" could be INCLUDE or INSERT-BEFORE and gives -1.
  const int k = strlib::TxtArrayMatch(names, static_cast<int>(names.size()), word);
  if (k == -1) return -1;
  return k < 0 ? 0 : k + 1;
}

bool ValueMatches(int type, const std::string& typed, const std::string& value) {
  // A pattern is compared with the stored text whatever the column's type is, so "1*" can select
  // numbers by their first digit.
  if (strlib::TxtHasWildcard(typed) != 0) return strlib::TxtWildMatch(typed, value, 0) != 0;
  // Types 2 and 3 are compared as numbers, so "1.0" finds a stored "1"; text that is no number
  // matches nothing. Type 2 is narrowed to float first, which makes 0.1 and 0.10000000001 equal,
  // while type 3 keeps them apart.
  if (type == 2 || type == 3) {
    double x = 0.0, y = 0.0;
    if (strlib::TxtToReal(typed, x) == 0 || strlib::TxtToReal(value, y) == 0) return false;
    return type == 2 ? static_cast<float>(x) == static_cast<float>(y) : x == y;
  }
  return strlib::TxtEqualNoCase(typed, value) != 0;
}

// A row matches when every given value matches its own column. An empty list of values would match
// any row, so callers pass one value for each column.
bool RowMatches(const LxMatrixState& s, int r, const std::vector<std::string>& row) {
  for (int c = 0; c < Columns(s) && c < static_cast<int>(row.size()); ++c) {
    if (!ValueMatches(ColumnType(s, c), row[static_cast<std::size_t>(c)],
                      s.rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)])) {
      return false;
    }
  }
  return true;
}

void InsertRow(LxMatrixState& s, int at, const std::vector<std::string>& row) {
  // Has to come before col.begin() is taken below, since reserving can move the column's elements.
  Room(s);
  for (int c = 0; c < Columns(s); ++c) {
    TextList& col = s.rows[static_cast<std::size_t>(c)];
    // A column for which no value was given gets an empty one, so that all columns grow together.
    // The position is clamped to the column, so a number past the end appends.
    const std::string v = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "";
    col.insert(col.begin() + std::clamp(at, 0, static_cast<int>(col.size())), v);
  }
}

void DeleteRow(LxMatrixState& s, int r) {
  // The same index goes from every column, which keeps the rows aligned. The index counts from 0
  // and must be an existing row, as erase does not check it.
  for (TextList& col : s.rows) col.erase(col.begin() + r);
}

void MatchMessage(const char* head, const std::vector<std::string>& row) {
  std::string text = head;
  for (const std::string& v : row) text += "   " + v;
  LxMsgAppend(text + "\n");
  LxMsgFlush(101, 0);
}

// Applies one row of typed values; kInputMore done, kInputRefused refused.
int ApplyRow(LxMatrixState& s, const std::vector<std::string>& row) {
  // The row count before the change; the cases below use it as the index for appending and as the
  // last valid position.
  const int n = Rows(s);
  // While locating, the typed row names an existing row and changes nothing. Exactly one row must
  // match. A refusal leaves locating set, so the next values are again taken as a row to look for.
  if (s.locating) {
    int hit = -1, count = 0;
    for (int r = 0; r < n; ++r) {
      if (RowMatches(s, r, row)) {
        if (count++ == 0) hit = r;
      }
    }
    if (count == 0) {
      MatchMessage("Cannot match:", row);
      return kInputRefused;
    }
    if (count > 1) {
      MatchMessage("Ambiguous match:", row);
      return kInputRefused;
    }
    // Positions count from 1, with 0 for none: a hit at index 2 becomes position 3.
    s.position = hit + 1;
    s.locating = false;
    return kInputMore;
  }
  switch (s.action) {
    case kMatExclude:
      // Every matching row goes, from the last to the first, so that a deletion does not shift the
      // rows still to be examined.
      for (int r = n - 1; r >= 0; --r) {
        if (!RowMatches(s, r, row)) continue;
        DeleteRow(s, r);
        // Keeps the position on its row when an earlier one goes: with position 5, deleting index
        // 2 gives position 4. If the row at the position itself is deleted, the number stays and
        // now means the following row, or is reset below when there is none.
        if (s.position > 0 && r < s.position - 1) --s.position;
      }
      if (s.position > Rows(s)) s.position = 0;
      return kInputMore;
    case kMatInsert:
      // The position moves on with the row it points at, so several values keep their typed order.
      // With rows A and B and position 2, inserting X gives A X B and position 3, then Y gives A X
      // Y B. Without a position the row is appended.
      InsertRow(s, s.position > 0 ? s.position - 1 : n, row);
      if (s.position > 0) ++s.position;
      return kInputMore;
    case kMatOnly:
      // Only the first row given clears the matrix. The action then turns into INCLUDE, so later
      // rows of the same parentheses or GROUP are appended and do not clear it again.
      for (TextList& col : s.rows) col.clear();
      InsertRow(s, 0, row);
      s.action = kMatInclude;
      s.position = 0;
      return kInputMore;
    case kMatOverwrite:
      // Without a valid position there is no row to replace, and the values are appended.
      if (s.position <= 0 || s.position > n) {
        InsertRow(s, n, row);
        return kInputMore;
      }
      for (int c = 0; c < Columns(s) && c < static_cast<int>(row.size()); ++c) {
        s.rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(s.position - 1)] =
            row[static_cast<std::size_t>(c)];
      }
      // Each overwritten row moves the position one down. After the last one, position 3 of 3 for
      // example, the action becomes INCLUDE and further rows extend the matrix.
      if (++s.position > n) {
        s.position = 0;
        s.action = kMatInclude;
      }
      return kInputMore;
    default:
      InsertRow(s, n, row);
      return kInputMore;
  }
}

// The end of one change of rows: complete when a single change is given, else
// more input wanted with a group-start mark due.
int EndChange(LxMatrixState& s) {
  // Outside parentheses one change ends the input and the action is dropped. Inside them the
  // action and position stay for the next row, and the mark is only noted here; MatrixInput writes
  // it when the next token arrives.
  if (s.single != 0) {
    s.action = kMatNone;
    s.position = 0;
    return kInputComplete;
  }
  s.markDue = true;
  return kInputMore;
}

// The default action made current, its keyword journalled, when none is.
void EnsureAction(MenuItem* m, LxMatrixState& s) {
  // Does nothing when an action is current or there is no default, so it can be called before any
  // value.
  if (s.action != kMatNone || s.defaultAction == kMatNone) return;
  s.action = s.defaultAction;
  if (s.action == kMatInclude) s.position = 0;
  if (s.action == kMatOnly) s.position = 1;
  // INSERT and OVERWRITE first need a row to work at, so the next values are read as the row to
  // find.
  s.locating = s.action == kMatInsert || s.action == kMatOverwrite;
  // The keyword was not typed, so it is journalled here under its full name and stands before the
  // values it applies to.
  LxJnlAdd(kTokName, std::string(kNames[s.action]), m);
}

int SetAction(MenuItem* m, LxMatrixState& s, int code, LxTtyToken& t) {
  // Listing is no change: the action, the position and a row search in progress all stay as they
  // were.
  if (code == kMatList) {
    LxMatrixList(m);
    t.raw.reset();
    return kInputMore;
  }
  if (code == kMatGroup) {
    // A group supplies values but no action, so the default one is made current first. Stage 1
    // means that the starting value is expected next.
    EnsureAction(m, s);
    s.group = LxGroup{};
    s.group.stage = 1;
    t.raw = "GROUP";
    return kInputMore;
  }
  // Both actions need an existing row to point at. The test comes before anything is set, so a
  // refusal leaves the current action in force.
  if ((code == kMatInsert || code == kMatOverwrite) && Rows(s) == 0) {
    LxMsgAppend("Cannot select a value, there is none available.\n");
    return kInputRefused;
  }
  s.action = code;
  // Choosing another action also ends a row search that INSERT or OVERWRITE had begun. INCLUDE
  // resets the position, while EXCLUDE keeps it and ApplyRow adjusts it as rows go.
  s.locating = code == kMatInsert || code == kMatOverwrite;
  if (code == kMatInclude) s.position = 0;
  if (code == kMatOnly) s.position = 1;
  // The full name replaces whatever abbreviation was typed.
  t.raw = kNames[code];
  return kInputMore;
}

// One value for the current column; the status.
int ColumnValue(MenuItem* m, LxMatrixState& s, LxTtyToken& t) {
  // The first value of a row without an action takes the default one.
  const int beforeAction = s.action;
  const int beforePosition = s.position;
  const bool madeCurrent = s.column == 0 && s.action == kMatNone && s.defaultAction != kMatNone;
  if (madeCurrent) EnsureAction(m, s);
  // Takes back the default action if this value brought it in, together with its journal entry.
  // Otherwise the next attempt would find the action already current, and its keyword would stand
  // in the journal without an accepted value. The last entry is removed only when it belongs to
  // this matrix.
  auto refuse = [&]() {
    if (madeCurrent) {
      s.action = beforeAction;
      s.position = beforePosition;
      s.locating = false;
      if (!journal.entries.empty() && journal.entries.back().node == m) journal.entries.pop_back();
    }
    return kInputRefused;
  };
  MenuItem* f = s.fields[static_cast<std::size_t>(s.column)].get();
  const std::string value = t.value.value_or(Raw(t));
  const bool wild = strlib::TxtHasWildcard(value) != 0;
  std::string taken;
  if (s.locating) {
    const TextList& col = s.rows[static_cast<std::size_t>(s.column)];
    // A pattern is replaced by the first cell of this column that fits it, so ApplyRow later
    // compares with that cell's text and not with the pattern.
    if (wild) {
      const auto it = std::find_if(col.begin(), col.end(), [&](const std::string& v) {
        return strlib::TxtWildMatch(value, v, 0) != 0;
      });
      if (it != col.end()) taken = *it;
    } else {
      int st = kInputRefused;
      // The field works on a copy, so the token keeps its own text for the message below.
      LxTtyToken copy = t;
      LxTtyMenuItemInput(f, copy, st);
      if (st == kInputRefused) return refuse();
      const std::string checked = f->data && f->data->valueText ? *f->data->valueText : value;
      const strlib::TxtArray a(col.begin(), col.end());
      // The checked value may be short for a cell, and the whole cell is then taken. An ambiguous
      // one gives a negative index, leaves taken empty and is refused like a value that matches
      // nothing.
      const int k = strlib::TxtArrayMatch(a, static_cast<int>(a.size()), checked);
      if (k >= 0) taken = col[static_cast<std::size_t>(k)];
    }
    if (taken.empty()) {
      LxMsgAppend(Raw(t) + " does not match anything.\n");
      return refuse();
    }
  } else if (s.action == kMatExclude && wild) {
    // A pattern such as "1*" is no valid number, so the field's check is left out and RowMatches
    // gets the pattern itself.
    taken = value;
  } else {
    int st = kInputRefused;
    LxTtyToken copy = t;
    LxTtyMenuItemInput(f, copy, st);
    if (st == kInputRefused) return refuse();
    // The field's own text of the value is stored, and its version of the raw text goes back to
    // the token.
    taken = f->data && f->data->valueText ? *f->data->valueText : value;
    t.raw = copy.raw;
  }
  if (s.column == 0) {
    // Inside parentheses each row of two or more columns starts with a break in the journal. It is
    // written only now, after the first value has been accepted, and not for values that merely
    // locate a row.
    if (s.single == 0 && Columns(s) >= 2 && !s.locating) LxJnlAdd(kJnlBreak, std::nullopt, m);
    s.pending.clear();
  }
  s.pending.push_back(taken);
  // Values collect in pending until the last column has one, so the matrix never holds half a row.
  if (++s.column < Columns(s)) return kInputMore;
  // Reset before the row is applied, so that after a refused row the input begins again at the
  // first column.
  s.column = 0;
  // Remembered because ApplyRow clears the flag when it finds the row. A found row is not yet a
  // change: EndChange would drop the action and position just set when no parentheses are open.
  const bool wasLocating = s.locating;
  const std::vector<std::string> row = std::move(s.pending);
  s.pending.clear();
  const int st = ApplyRow(s, row);
  if (st == kInputRefused || wasLocating) return st;
  return EndChange(s);
}

int GroupInput(LxMatrixState& s, const LxTtyToken& t) {
  double v = 0.0;
  // Only numbers go on; any other word is refused and the stage stays, so the same part of the
  // group is asked for again.
  if (t.kind == kTokInt) v = t.ival;
  else if (t.kind == kTokReal) v = t.rval;
  else {
    LxMsgAppend("Cannot understand: " + Raw(t) + "." + " Please finish the group specification.\n");
    return kInputRefused;
  }
  if (!LxGroupTake(s.group, v, true)) return kInputRefused;
  // The group is complete at stage 4, after the from, to and step values.
  if (s.group.stage != 4) return kInputMore;
  std::vector<std::string> values;
  const bool ok = LxGroupValues(s.group, ColumnType(s, 0) == 1, values);
  // Cleared before the result is tested, so a group that cannot be expanded leaves the group input
  // and does not stay at stage 4.
  s.group = LxGroup{};
  if (!ok) return kInputRefused;
  // Each number is applied as a row of its own and the change ends once for them all. ONLY with a
  // group of 1 to 5 in steps of 2 clears the matrix at 1 and appends 3 and 5.
  for (const std::string& v1 : values) ApplyRow(s, {v1});
  return EndChange(s);
}

int MatrixInput(MenuItem* m, LxTtyToken& t) {
  // Both calls do their work only once, so each entry point can make them without knowing which
  // one came first.
  LxMatrixBuild(m);
  LxMatrixState& s = State(m);
  ParseAction(m, s);
  // The mark left by EndChange is written before this token is handled, so it stands between the
  // two changes.
  if (s.markDue) {
    LxJnlAddGroupStart(m);
    s.markDue = false;
  }
  if (Columns(s) == 0) {
    if (t.kind == kTokUp || t.kind == kTokAbort) return kInputComplete;
    LxMsgAppend("There is nothing to select.\n");
    return kInputRefused;
  }
  const bool noAction = s.action == kMatNone;
  if (t.kind == kTokColon || t.kind == kTokSemicolon) {
    // Where an action must be chosen, ":" and ";" choose the default one and the input goes on.
    // INSERT and OVERWRITE can still be refused here on an empty matrix, and the token's text then
    // stays as it is.
    if (noAction && s.required && s.defaultAction != kMatNone) {
      const int code = s.defaultAction;
      const int st = SetAction(m, s, code, t);
      if (st != kInputRefused) t.raw = kDefaultWords[code];
      return st;
    }
    // Outside parentheses the end is written as an empty pair, inside them as the closing one
    // alone. Values of an unfinished row are dropped with the state.
    t.raw = s.single != 0 ? "( )" : ")";
    ClearState(s);
    return kInputComplete;
  }
  if (t.kind == kTokUp) {
    ClearState(s);
    return kInputComplete;
  }
  if (t.kind == kTokAbort) {
    // The change in progress is abandoned; the rows stay as they are.
    // Inside parentheses the matrix stays inside them, as its journal does:
    // the "(" written stays open until a ")" closes it.
    if (s.single == 0) {
      // Removes what was journalled for this matrix since the "(", which itself stays.
      auto& E = journal.entries;
      while (!E.empty() && E.back().node == m && E.back().kind != kTokOpen) E.pop_back();
      t.kind = kTokEnd;
      ClearState(s);
      // Must follow ClearState, which has just set it to 1.
      s.single = 0;
      return kInputMore;
    }
    ClearState(s);
    return kInputComplete;
  }
  // Tested before action names and parentheses, so while a group is open a word like ONLY is
  // refused as a number and does not switch the action. ":" and leaving the matrix are handled
  // above and still work.
  if (s.group.stage >= 1 && s.group.stage <= 3) return GroupInput(s, t);
  // Relies on the token kinds from kTokInt to kTokWord standing together in their enumeration.
  const bool wordLike = t.kind >= kTokInt && t.kind <= kTokWord;
  // As long as the required action is missing, only "(" or an action name is accepted. GROUP is
  // refused as well, since it needs an action to apply its numbers with.
  if (noAction && s.required) {
    if (t.kind == kTokOpen) return LxListOpen(s.single, t);
    const int code = wordLike ? ActionOf(s, t.value.value_or(Raw(t))) : 0;
    if (code == -1) {
      LxMsgAppend("Ambiguous input: " + Raw(t) + "\n");
      return kInputRefused;
    }
    if (code == 0 || code == kMatGroup) {
      LxMsgAppend("Cannot understand: " + Raw(t) + ".\n");
      return kInputRefused;
    }
    return SetAction(m, s, code, t);
  }
  // Parentheses and action names count only at the start of a row. In a later column a word such
  // as LIST is an ordinary value.
  if (s.column == 0) {
    if (t.kind == kTokOpen) {
      if (!noAction) {
        LxMsgAppend("Paranthesis cannot be set after first input.\n");
        return kInputRefused;
      }
      return LxListOpen(s.single, t);
    }
    if (t.kind == kTokClose) {
      t.raw = ")";
      ClearState(s);
      return kInputComplete;
    }
    const std::string word = t.value.value_or(Raw(t));
    // Strings and patterns are never read as action names, so a value that looks like one can be
    // given as a string.
    if (wordLike && t.kind != kTokString && strlib::TxtHasWildcard(word) == 0) {
      int code = t.kind == kTokName ? ActionOf(s, word) : 0;
      if (s.locating && code != 0) {
        // While a row is looked for, a first-column cell equal to the word wins over the action
        // name, and also over an ambiguous one. Otherwise a row beginning with "ONLY" could not be
        // selected by its plain name.
        const TextList& col = s.rows[0];
        const strlib::TxtArray a(col.begin(), col.end());
        if (strlib::TxtArrayIndexNoCase(word, a, static_cast<int>(a.size())) >= 0) code = 0;
      }
      if (code == -1) {
        LxMsgAppend("Ambiguous input: " + Raw(t) + "\n");
        return kInputRefused;
      }
      if (code > 0) {
        const int before = s.action;
        const int st = SetAction(m, s, code, t);
        if (st == kInputRefused) s.action = before;
        return st;
      }
    }
  } else if (t.kind == kTokOpen || t.kind == kTokClose) {
    // The row begun so far is kept, and the same column is asked for again.
    LxMsgAppend("Cannot understand: " + Raw(t) + ".\n");
    return kInputRefused;
  }
  if (!wordLike) {
    LxMsgAppend("Cannot understand: " + Raw(t) + ".\n");
    return kInputRefused;
  }
  return ColumnValue(m, s, t);
}

std::string Quoted(const std::string& v, int type) {
  // New York is shown as 'New York', so that the blank does not look like the gap between two
  // columns.
  if (type == 7 && v.find(' ') != std::string::npos) return "'" + v + "'";
  return v;
}

std::string ActionHelpLine(int code) {
  switch (code) {
    case kMatExclude: return "   EXCLUDE                 Exclude the next value(s).";
    case kMatInclude: return "   INCLUDE                 Include the next value(s) after the last.";
    case kMatInsert: return "   INSERT-BEFORE <value>   Insert the next value(s) before <value>.";
    case kMatOverwrite: return "   OVERWRITE     <value>   Start overwriting values from <value>.";
    case kMatOnly: return "   ONLY                    Clear the contents and start including.";
    default: return "   LIST                    List the contents of the matrix.";
  }
}

std::string RowText(const LxMatrixState& s, int position) {
  std::string text;
  // The position counts from 1. For 0 or a number past the last row the text is empty, so the
  // callers' messages simply end after their colon.
  if (position < 1 || position > Rows(s)) return text;
  for (int c = 0; c < Columns(s); ++c) {
    const TextList& col = s.rows[static_cast<std::size_t>(c)];
    text += "   " + Quoted(col[static_cast<std::size_t>(position - 1)], ColumnType(s, c));
  }
  return text;
}

}  // namespace

void LxMatrixBuild(MenuItem* m) {
  LxMatrixState& s = State(m);
  if (s.built) return;
  s.built = true;
  const TextList& idents = m->ident;
  // The first label belongs to the box, so the label at c + 1 is the heading of the Ident at c.
  const int headings = std::max(static_cast<int>(m->label.size()) - 1, 0);
  TextList prompts = m->prompt;
  std::string problems;
  if (static_cast<int>(idents.size()) != headings) {
    problems += "The number of Idents and Labels do not match in Matrix\n";
    problems += "The first Label identifies is assigned to the box itself\n";
    problems += "The remaining Labels must match Idents one for one\n";
  }
  // A mismatch is reported but does not stop the building: four labels and two Idents give three
  // headings and two columns.
  int n = std::min(headings, static_cast<int>(idents.size()));
  if (n > kMaxMatrixColumns || headings > kMaxMatrixColumns) {
    problems += "Too many columns in Matrix.\n";
    problems += "The maximal number of columns in a Matrix is: " +
                NumText(kMaxMatrixColumns) + "\n";
  }
  n = std::min(n, kMaxMatrixColumns);
  // Prompts are used for all columns or for none, since a wrong count does not tell which column
  // lacks one.
  if (!prompts.empty() && prompts.size() != idents.size()) {
    problems += "Illegal number of Prompts in Matrix. ";
    problems += "The number of Prompts and Idents must be equal.\n";
    problems += "The Prompts are ignored.\n";
    for (std::size_t k = 0; k < prompts.size(); ++k) {
      problems += Numbered("Prompt", static_cast<int>(k) + 1, prompts[k]);
    }
    prompts.clear();
  }
  // All problems are gathered first and shown in one message, followed by the numbered Idents and
  // labels they refer to.
  if (!problems.empty()) {
    LxMsgAppend(problems);
    for (std::size_t k = 0; k < idents.size(); ++k) {
      LxMsgAppend(Numbered("Ident", static_cast<int>(k) + 1, idents[k]));
    }
    for (std::size_t k = 0; k < m->label.size(); ++k) {
      LxMsgAppend(Numbered("Label", static_cast<int>(k) + 1, m->label[k]));
    }
    LxMsgFlush(102, 0);
  }
  const TypeData* d = m->data.get();
  for (int c = 0; c < n; ++c) {
    // The field points to the matrix as its parent but is owned by the state, which keeps it for
    // all later input to this column.
    auto f = std::make_unique<MenuItem>();
    f->itemType = T::InputField;
    f->parent = m;
    f->label = {m->label[static_cast<std::size_t>(c) + 1]};
    f->ident = {idents[static_cast<std::size_t>(c)]};
    if (!prompts.empty()) f->prompt = {prompts[static_cast<std::size_t>(c)]};
    f->data = std::make_unique<TypeData>();
    // Each column takes its own type from the slots when a type list is given, else it is text.
    // Length, width and bounds are the same for all columns.
    f->data->fieldType = d != nullptr && !d->typeList.empty()
                             ? d->typeSlots[static_cast<std::size_t>(c)]
                             : FieldType::Text;
    f->data->length = d != nullptr && d->length > 0 ? d->length : 80;
    f->data->width = d != nullptr && d->width > 0 ? d->width : 20;
    if (d != nullptr) f->data->bounds = d->bounds;
    s.fields.push_back(std::move(f));
  }
  // One empty list for each field, so a column number is valid in both arrays.
  s.rows.assign(static_cast<std::size_t>(n), TextList{});
}

int LxTtyMatrixInput(MenuItem* item, LxTtyToken& token) { return MatrixInput(item, token); }

void LxMatrixList(MenuItem* m) {
  LxMatrixBuild(m);
  const LxMatrixState& s = State(m);
  const int n = Rows(s);
  if (n == 0 || Columns(s) == 0) {
    LxMsgAppend("No values have been entered.\n");
    LxMsgFlush(100, 0);
    return;
  }
  const int cols = Columns(s);
  // The widths need a pass over all the values before the first line can be written.
  std::vector<int> widths(static_cast<std::size_t>(cols), 0);
  for (int c = 0; c < cols; ++c) {
    const int type = ColumnType(s, c);
    int w = 0;
    for (const std::string& v : s.rows[static_cast<std::size_t>(c)]) {
      w = std::max(w, static_cast<int>(Quoted(v, type).size()));
    }
    // A column with only empty values is given six places, and text gets two more. With "New York"
    // as its longest value, a text column is 10 wide with the quotes and 12 in the end, unless its
    // heading is longer.
    if (w == 0) w = 6;
    if (type == 7) w += 2;
    widths[static_cast<std::size_t>(c)] =
        std::max(w, static_cast<int>(Heading(s, c).size()));
  }
  strlib::TxtArray line;
  for (int c = 0; c < cols; ++c) line.emplace_back(Heading(s, c));
  LxMsgAppend(strlib::TxtJoinColumns(line, cols, widths, 3).value_or("") + "\n");
  for (int r = 0; r < n; ++r) {
    line.clear();
    for (int c = 0; c < cols; ++c) {
      line.emplace_back(Quoted(s.rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)],
                               ColumnType(s, c)));
    }
    // The padding after the last column is cut off again.
    std::string text = strlib::TxtJoinColumns(line, cols, widths, 3).value_or("");
    while (!text.empty() && text.back() == ' ') text.pop_back();
    LxMsgAppend(text + "\n");
  }
  LxMsgFlush(100, 0);
}

std::optional<std::string> MatrixDefault(MenuItem* m) {
  LxMatrixBuild(m);
  LxMatrixState& s = State(m);
  ParseAction(m, s);
  // A missing required action has only the default action as its answer, or none at all.
  if (s.required && s.action == kMatNone) {
    if (s.defaultAction == kMatNone) return std::nullopt;
    return std::string(kDefaultWords[s.defaultAction]);
  }
  // In the middle of a row, a row search or a group no answer can be proposed. Otherwise ")" is
  // offered once there are rows or an open parenthesis.
  if (s.locating || s.column > 0 || s.group.stage != 0) return std::nullopt;
  if (Rows(s) > 0 || s.single == 0) return std::string(")");
  return std::nullopt;
}

std::string MatrixPrompt(MenuItem* m) {
  LxMatrixBuild(m);
  LxMatrixState& s = State(m);
  ParseAction(m, s);
  std::string p;
  if (Columns(s) > 0) {
    const int c = std::min(s.column, Columns(s) - 1);
    const MenuItem* f = s.fields[static_cast<std::size_t>(c)].get();
    p = LxTtyItemPrompt(f);
  } else if (!m->label.empty()) {
    p = m->label.front();
  }
  if (s.required && s.action == kMatNone) {
    p += " (Select Action";
  } else if (s.locating) {
    p += s.action == kMatInsert ? " (Insert Before" : " (Overwrite at";
  } else {
    // Before the first value the default action is shown, because EnsureAction will make it
    // current with that value.
    p += kPromptWords[s.action != kMatNone ? s.action : s.defaultAction];
  }
  switch (s.group.stage) {
    // The second parenthesis closes the action phrase, as in "(Include (Group From))".
    case 1: return p + " (Group From))";
    case 2: return p + " (Group To))";
    case 3: return p + " (Group Step))";
    default: return p + ")";
  }
}

std::vector<std::string> MatrixWords(MenuItem* m) {
  LxMatrixBuild(m);
  LxMatrixState& s = State(m);
  ParseAction(m, s);
  if (Columns(s) == 0) return {};
  // While a row is looked for, the possible answers are the cells of the current column.
  if (s.locating) return s.rows[static_cast<std::size_t>(s.column)];
  // The words below are recognised only at the start of a row, so later columns offer none.
  if (s.column > 0) return {};
  std::vector<std::string> out;
  // Offered under the conditions in which MatrixInput takes it: "(" before any action, ")" once
  // one is open, and GROUP for a single column when no required action is missing.
  if (s.single != 0 && s.action == kMatNone) out.push_back("(");
  if (s.single == 0) out.push_back(")");
  out.insert(out.end(), {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY"});
  if (Columns(s) == 1 && !(s.required && s.action == kMatNone)) out.push_back("GROUP");
  out.push_back("LIST");
  return out;
}

void MatrixShowChoices(MenuItem* m, const std::optional<std::string>& pattern) {
  LxMatrixBuild(m);
  LxMatrixState& s = State(m);
  ParseAction(m, s);
  const bool hasPattern = pattern && !pattern->empty();
  if (s.required && s.action == kMatNone) {
    LxMsgAppend(s.single == 0 ? "Please select between the actions:\n"
                              : "Please type ( or select between the actions:\n");
    LxMsgAppend("     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST\n");
    LxMsgFlush(100, 0);
    return;
  }
  if (Columns(s) == 0) {
    LxMsgAppend("No help for this case.\n");
    LxMsgFlush(100, 0);
    return;
  }
  // Idle means at the start of a row, with no row search and no group begun, which is where action
  // names can be typed.
  const bool idle = s.group.stage == 0 && !s.locating && s.column == 0;
  if (idle && hasPattern) {
    bool any = false;
    for (int code : kActionCodes) {
      // The pattern is compared with the beginning of each name without regard to case, so "in"
      // shows the lines of INCLUDE and INSERT-BEFORE.
      if (strlib::TxtEqualNoCaseN(kNames[code], *pattern, static_cast<int>(pattern->size())) == 0)
        continue;
      LxMsgAppend(ActionHelpLine(code) + "\n");
      any = true;
    }
    if (!any) LxMsgAppend("There is no item matching or starting with: " + *pattern + "\n");
    LxMsgFlush(100, 0);
    return;
  }
  if (idle && s.action == kMatNone) {
    LxMsgAppend("Select between:\n");
    std::string words = "    ";
    for (const std::string& w : MatrixWords(m)) words += " " + w;
    LxMsgAppend(words + "\n");
    LxMsgFlush(100, 0);
    return;
  }
  const int type0 = ColumnType(s, 0);
  const char* kind = type0 == 1 || type0 == 4 ? "integer " : "numerical ";
  if (s.group.stage >= 1 && s.group.stage <= 3) {
    static constexpr const char* kTail[] = {"", "value in the group (<FROM> <to> <step>).\n",
                                            "value in the group (<from> <TO> <step>).\n",
                                            "step in the group (<from> <to> <STEP>).\n"};
    static constexpr const char* kHead[] = {"", "Please specify the starting ",
                                            "Please specify the last ", "Please specify the "};
    LxMsgAppend(std::string(kHead[s.group.stage]) + kind + kTail[s.group.stage]);
    LxMsgFlush(100, 0);
    return;
  }
  const std::string heading = Heading(s, s.column);
  if (s.locating) {
    LxMsgAppend("Please specify " + heading + " of value to " +
                (s.action == kMatInsert ? "insert before." : "be overwritten.") + "\n");
  } else {
    switch (s.action) {
      case kMatExclude: LxMsgAppend("Specify " + heading + " of value to exclude.\n"); break;
      case kMatInclude: LxMsgAppend("Including at the bottom.\n"); break;
      case kMatInsert: LxMsgAppend("Inserting before:" + RowText(s, s.position) + "\n"); break;
      case kMatOverwrite: LxMsgAppend("Overwriting:" + RowText(s, s.position) + "\n"); break;
      case kMatOnly: LxMsgAppend("Include only the specified row.\n"); break;
      default: LxMsgAppend("No help for this case.\n"); break;
    }
  }
  // The message about the action goes out first, then the field shows its own choices. It gets no
  // pattern, as that was meant for the action names.
  LxMsgFlush(100, 0);
  LxTtyItemShowChoices(s.fields[static_cast<std::size_t>(s.column)].get(), std::nullopt);
}

void MatrixHelp(MenuItem* m) {
  LxMatrixBuild(m);
  LxMatrixState& s = State(m);
  ParseAction(m, s);
  const int cols = Columns(s);
  LxMsgAppend(HelpHeading(cols == 1 ? std::string("Matrix with 1 column")
                                    : "Matrix with " + NumText(cols) + " columns"));
  static constexpr const char* kLines[] = {
      "A matrix has a fixed number of columns and any number of rows.",
      "Give one or more changes of rows; several must be enclosed in ( and ).",
      "A change is an action followed by one value per column, or for",
      "a matrix of one column a value or a GROUP <from> <to> <step>.",
      "Wildcards (* and &) may be used when selecting rows.",
      "An action stays in effect until another one is chosen.",
      "",
  };
  for (const char* l : kLines) LxMsgAppend(HelpLine(l));
  for (int code : kActionCodes) {
    LxMsgAppend(HelpLine(ActionHelpLine(code)));
  }
  LxMsgAppend("\n" + HelpLine("Current state"));
  if (s.required && s.action == kMatNone) {
    LxMsgAppend(HelpLine("One of the following actions must be selected:"));
    LxMsgAppend(HelpLine("   INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST"));
  } else if (s.locating) {
    LxMsgAppend(HelpLine(std::string("You are currently specyfing a value to ") +
                         (s.action == kMatInsert ? "insert before." : "be overwritten.")));
  } else {
    // Before the first value the default action is described, as in the prompt.
    const int a = s.action != kMatNone ? s.action : s.defaultAction;
    std::string text = "You are currently specyfing a value to ";
    switch (a) {
      case kMatExclude: text += "be excluded."; break;
      case kMatInsert: text += "be included before:" + RowText(s, s.position); break;
      case kMatOnly: text += "include as the only value."; break;
      case kMatOverwrite: text += "overwrite:" + RowText(s, s.position); break;
      default: text += "be included at the bottom."; break;
    }
    LxMsgAppend(HelpLine(text));
  }
  if (cols > 0) {
    LxMsgFlush(100, 0);
    // The column number is limited to the last field, and the closing lines follow after the
    // field's own help.
    LxTtyItemHelp(s.fields[static_cast<std::size_t>(std::min(s.column, cols - 1))].get(),
                  std::nullopt);
  }
  LxMsgAppend(HelpClosing());
  LxMsgFlush(100, 0);
}

}  // namespace lorvix
