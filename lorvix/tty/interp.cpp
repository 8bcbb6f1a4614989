// The line-mode command interpreter: the level stack, the special tokens,
// navigation through menus and dialogs, loops, defaults, prompts, errors and
// the ways the program stops.
//
// Invariants: the level stack is never empty while a token is applied (its
// bottom is the top node of line mode); every accepted token that has a raw
// text becomes one pending journal entry; a complete command returns the
// stack to the nearest level with a LOOP in effect, or to the top, and
// writes the pending entries to the journal.
#include <unistd.h>

#include <algorithm>
#include <new>

#include "platform/sys/sys.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "startup/text/txtfix.h"
#include "startup/util/args.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/cbk/store.h"
#include "lorvix/link/link.h"
#include "lorvix/menu/query.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/calc.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"
#include "lorvix/win/pages.h"

namespace lorvix {
namespace {

using ttyutil::IsDialog;
using ttyutil::OnStack;

using T = ItemType;

void Say(const std::string& text, int level) {
  LxMsgAppend(text);
  LxMsgFlush(level, 0);
}

bool InsideDialog(const MenuItem* n) { return LxEnclosingDialogOrAtt(n) != nullptr; }

bool HasLoop(const MenuItem* n) { return n != nullptr && n->loop.has_value(); }

std::string FirstLabel(const MenuItem* n) {
  return n != nullptr && !n->label.empty() ? n->label.front() : std::string();
}

MenuItem* Root() {
  return menuTree.menuBar != nullptr ? menuTree.menuBar : menuTree.root.get();
}

// Pop the top level; its node's loop is released unless the level below
// holds the same node.
void PopOne() {
  MenuItem* n = tty.levels.back().node;
  tty.levels.pop_back();
  if (HasLoop(n) && (tty.levels.empty() || tty.levels.back().node != n)) n->loop.reset();
}

void Box(const std::string& line, int stars) {
  const std::string edge = " " + std::string(static_cast<std::size_t>(stars), '*') + "\n";
  Say(edge + line + edge, 102);
}

}  // namespace

bool LxTtyBatchRun() {
  if (!startState.lineMode) return false;
  // An engineer typing at a terminal keeps the session; a command file, a
  // pipe or a parent program ends at the first error.
  return !(tty.interactive && !tty.readingFromFile && !startState.parentConnected);
}

int LxTtyGraverStatus(int a, int b) {
  if (a == 1 || b == 1) return 1;
  return std::max(a, b);
}

void LxTtyNoteFailure(int code) {
  if (LxTtyBatchRun()) tty.exitCode = LxTtyGraverStatus(tty.exitCode, code);
}

namespace {

// Where the line being read came from: "line N of file F", or of the
// standard input or of the parent program.
std::string InputPlace() {
  if (tty.readingFromFile && !cmdFiles.files.empty()) {
    const CmdFile& f = cmdFiles.files.back();
    return "line " + NumText(f.line - 1) + " of file " + f.name;
  }
  if (tty.inputLines == 0) return "the command line";
  return "line " + NumText(tty.inputLines) +
         (startState.parentConnected ? " from the parent program" : " of the standard input");
}

std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

void LxTtyRefuseCommand(const std::string& command, const MenuItem* field,
                        const std::optional<std::string>& value) {
  std::string words = OneLine(command);
  if (words.empty() && field == nullptr && value) words = *value;
  std::string text = "Command refused at " + InputPlace() + (words.empty() ? "" : ": " + words) + "\n";
  std::string what;
  if (field != nullptr) {
    const std::string name(strlib::Trimmed(LxTtyItemPrompt(field)));
    if (!name.empty()) what += "Field: " + name;
  }
  if (value && !strlib::Trimmed(*value).empty()) what += (what.empty() ? "" : "   ") + ("Value: " + *value);
  if (!what.empty()) text += what + "\n";
  std::string rest;
  for (const LxTtyToken& t : tty.queue) {
    if (t.raw) rest += " " + *t.raw;
  }
  tty.queue.clear();
  if (!rest.empty()) text += "Not read:" + rest + "\n";
  text += "The command is not carried out, and the rest of the input is not read.\n";
  Say(text, 102);
  Box(" *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n", 51);
  LxExitProgram(2);
}

void LxTtyRejectInput(const MenuItem* field, const std::optional<std::string>& value) {
  ++tty.errorCount;
  tty.aborted = true;
  if (LxTtyBatchRun()) {
    Say("Input file error. Please correct command.\n", 102);
    LxTtyRefuseCommand(LxJnlFormatPending(), field, value);
  }
  tty.queue.clear();
  if (tty.errorCount > 1000) {
    Say("More than 1000 consecutive errors. Aborts execution.", 102);
    Box(" *     TO MANY ERRORS  --  FORCED EXIT OF PROGRAM  *\n", 51);
    LxExitProgram(2);
  }
  if (tty.errorCount >= 2) {
    std::string hint = "You may use ? or ?? or HELP to get more help";
    if (tty.errorCount >= 3) hint += ", or .. to abort the command";
    Say(hint + ".\n", 100);
  }
}

namespace {

void AddNodeEntries(MenuItem* x) {
  for (int i = 0; i < x->jnlNewline; ++i) LxJnlAdd(kJnlBreak, std::nullopt, x);
  if (!x->jnlReplace.empty()) {
    LxJnlAdd(kJnlMarker, std::nullopt, x);
    for (const std::string& t : x->jnlReplace) LxJnlAdd(kTokString, t, x);
  }
}

void Enter(MenuItem* x, bool withEntries) {
  if (withEntries) AddNodeEntries(x);
  LxTtyPushLevel(x);
  tty.lastEnteredNoLog = x->noLog != 0;
}

void OpenPendingDialog();

void NextAfter(MenuItem* n);

// A dialog that a button's word opened at a field is complete: the command
// goes on after that field of the dialog that holds the button.
bool ReturnToButtonField() {
  while (!tty.buttonReturns.empty()) {
    MenuItem* field = tty.buttonReturns.back();
    tty.buttonReturns.pop_back();
    if (!OnStack(field)) continue;
    while (tty.levels.size() > 1 && LxTtyCurrentNode() != field) PopOne();
    tty.buttonDialogDone = true;
    // The ";" that closes the dialog's selection closes nothing more.
    if (!tty.queue.empty() && tty.queue.front().kind == kTokSemicolon) tty.queue.pop_front();
    // A field that the dialog left empty is asked for still.
    if (field->itemType == T::InputField && !(field->data && field->data->valueText)) return true;
    NextAfter(field);
    return true;
  }
  return false;
}

void Complete() {
  if (ReturnToButtonField()) return;
  LxTtyPopLevels(0);
  LxJnlWrite(tty.lastEnteredNoLog, true);
  tty.namedFields.clear();
  tty.buttonReturns.clear();
  OpenPendingDialog();
}

// The journal entry of the last value or word given to the command.
const JnlEntry* LastValueEntry() {
  for (auto e = journal.entries.rbegin(); e != journal.entries.rend(); ++e) {
    switch (e->kind) {
      case kTokComment: case kTokExpr: case kJnlMarker: case kJnlBreak: case kTokHash:
      case kTokLoop: case kTokEndLoop:
        continue;
      default:
        if (e->text) return &*e;
    }
  }
  return nullptr;
}

// Completes a node; false when the command was refused (and handled by the
// "XS New Try" rule).
bool Execute(MenuItem* n) {
  tty.lastEnteredNoLog = n->noLog != 0;
  if (n->itemType == T::Selection) {
    // A refused action is reported by its callback and noted for the exit
    // status; the command goes on.
    LxSelectionComplete(n);
    return true;
  }
  if (LxDialogAccept(1, n) == 0) return true;
  if (LxTtyBatchRun() && !tty.startup) {
    // The callback said why; the message names what was given last.
    // A word of the command itself (a button's) is no field of it.
    const JnlEntry* last = LastValueEntry();
    if (last != nullptr && last->node != nullptr && last->node->itemType == T::MenuButton) last = nullptr;
    LxTtyRefuseCommand(LxJnlFormatPending(), last != nullptr ? last->node : nullptr,
                       last != nullptr ? last->text : std::nullopt);
  }
  std::int32_t again = 0;
  if (LxAiGetInt("XS New Try", again) != 0) again = 0;
  tty.queue.clear();
  if (again <= 0) {
    if (HasLoop(LxTtyCurrentNode())) LxTtyPushLevel(n);
    LxTtyPopLevels(0);
    LxJnlDrop(0);
    tty.errorCount = 0;
  } else {
    LxTtyPopLevels(again);
    LxJnlDrop(again);
  }
  tty.aborted = true;
  return false;
}

bool IsValueItem(const MenuItem* n) {
  switch (n->itemType) {
    case T::InputField: case T::ListBox: case T::Matrix: case T::MListBox: case T::PFListBox:
    case T::Selection: case T::TextEdit: case T::ToggleButton:
      return true;
    default:
      return false;
  }
}

MenuItem* FirstAvailableChild(MenuItem* n) {
  for (auto& c : n->children) {
    if (LxTtyAvailable(c.get())) return c.get();
  }
  return nullptr;
}

// Whether TOKEN names button B in full, B being a button that opens a
// dialog: line mode reaches such a button by itself, and its word may be
// typed there as well.  Only the full word counts, so that an object of a
// selection before it is never taken for the button.
bool NamesButton(const MenuItem* b, const LxTtyToken& token) {
  if (b == nullptr || b->itemType != T::PushButton || !IsDialog(LxMenuFirstChild(b))) return false;
  if ((token.kind != kTokName && token.kind != kTokWord) || !token.value) return false;
  return strlib::TxtEqualNoCase(LxTtyChoiceWord(true, b), *token.value) != 0;
}

// After a selection, the button that line mode reaches next takes its own
// word when the line goes on with it; the word is journalled, so that the
// journal replays as typed.
void TakeButtonWord(MenuItem* b) {
  if (tty.queue.empty() || !NamesButton(b, tty.queue.front())) return;
  LxTtyToken t = std::move(tty.queue.front());
  tty.queue.pop_front();
  LxJnlAdd(t.kind, LxTtyChoiceWord(true, b), b);
}

// Whether the line goes on with another operation of selection S: its next
// token names one of the selection's actions.  Several operations are then
// given one after another without parentheses, each applied as it is
// complete.
bool OperationFollows(const MenuItem* s) {
  if (tty.queue.empty() || !LxSelectionNamesAction(s, tty.queue.front())) return false;
  tty.operationFollows = true;
  return true;
}

// From M, the next node in dialog order, on to the node that takes input:
// buttons and dialogs on the way are completed.  FROM is the node whose
// input led here, when there is one: reaching the Selection that holds it
// completes an operation of that selection.
void Navigate(MenuItem* m, MenuItem* from = nullptr) {
  bool afterSelection = from != nullptr && from->itemType == T::Selection;
  for (int guard = 0; m != nullptr && guard < 1000; ++guard) {
    if (m->itemType == T::Selection && from != nullptr && LxIsAncestor(m, from)) {
      // The objects of an operation are complete; inside parentheses, or
      // when the line goes on with an action, the selection takes the next
      // operation.
      Execute(m);
      if (LxSelectionOpen(m) || OperationFollows(m)) {
        Enter(m, false);
        return;
      }
      m = LxTtyNextInput(m);
      afterSelection = true;
      continue;
    }
    if (m->itemType == T::PushButton) {
      if (afterSelection) TakeButtonWord(m);
      afterSelection = false;
      AddNodeEntries(m);
      if (!Execute(m)) return;
      MenuItem* child = FirstAvailableChild(m);
      if (child == nullptr) {
        LxTtyPushLevel(m);
        Complete();
        return;
      }
      m = child;
      continue;
    }
    if (IsDialog(m)) {
      ttyutil::ForgetNamedFields(m);
      if (OnStack(m)) {
        Say("Recursive command entrance is not allowed. Command aborted.\n", 102);
        LxTtyAbort(-1);
        tty.aborted = true;
        return;
      }
      if (!Execute(m)) return;
      if (m->select == 0) {
        Enter(m, true);
        m = LxTtyNextInput(m);
        afterSelection = false;
        continue;
      }
      break;
    }
    m = LxTtyFirstAvailable(m);
    break;
  }
  if (m != nullptr) {
    Enter(m, true);
  } else {
    Complete();
  }
}

// Step 3 of the navigation: from N to the next node that takes input.
std::size_t CommandBase();
void GiveField(MenuItem* f, const LxTtyToken& token);

// Whether field N or a field holding it was given by its word.
bool GivenByName(const MenuItem* n) {
  const MenuItem* dialog = LxEnclosingDialogOrAtt(n);
  for (const MenuItem* p = n; p != nullptr && p != dialog; p = p->parent) {
    if (ttyutil::NamedField(p)) return true;
  }
  return false;
}

void NextAfter(MenuItem* n) {
  // After a field given by its word the line may name the next one.
  if (n->itemType != T::Selection && !tty.queue.empty() && GivenByName(n)) {
    if (MenuItem* f = ttyutil::FieldNamedFrom(n, tty.queue.front())) {
      LxTtyToken t = std::move(tty.queue.front());
      tty.queue.pop_front();
      GiveField(f, t);
      return;
    }
    // Or the word of a button that opens a dialog: the button is pressed
    // and its dialog takes the values that follow.
    if (MenuItem* b = ttyutil::ButtonNamedAfter(n, tty.queue.front())) {
      LxTtyToken t = std::move(tty.queue.front());
      tty.queue.pop_front();
      LxJnlAdd(t.kind, LxTtyChoiceWord(true, b), n);
      Navigate(b);
      return;
    }
  }
  Navigate(LxTtyNextInput(n), n);
}

// Field F named by TOKEN: the levels of the fields entered since its dialog
// (or its group) are left, the word is journalled and F takes the next
// value.
void GiveField(MenuItem* f, const LxTtyToken& token) {
  while (tty.levels.size() > CommandBase() && LxTtyCurrentNode() != f &&
         !LxIsAncestor(LxTtyCurrentNode(), f)) {
    PopOne();
  }
  tty.namedFields.push_back(f);
  LxJnlAdd(token.kind, LxTtyChoiceWord(true, f), LxTtyCurrentNode());
  if (LxTtyCurrentNode() != f) Enter(f, true);
}

// The dialog a callback asked for is entered as a command of its own, as if
// it had been reached from the menus; its words are journalled after a "#"
// entry, so that an abort drops them alone.  A dialog that completes at once
// and asks for itself again is not opened more than a few times.
void OpenPendingDialog() {
  // While the start-up dialog runs the dialog waits for the main loop.
  if (tty.openingDialog || tty.startup) return;
  tty.openingDialog = true;
  for (int guard = 0; tty.pendingDialog != nullptr && guard < 10; ++guard) {
    MenuItem* d = tty.pendingDialog;
    tty.pendingDialog = nullptr;
    if (!IsDialog(d) || OnStack(d) || !LxTtyAvailable(d)) continue;
    if (tty.levels.empty()) tty.levels.push_back(LxTtyLevel{tty.topNode});
    LxJnlAdd(kTokHash, std::string("#"), nullptr);
    Navigate(d);
  }
  tty.pendingDialog = nullptr;
  tty.openingDialog = false;
}

// The button that TOKEN names at selection C of a dialog, before the
// selection's first operation: the selection is passed by and the button
// that follows it in dialog order is pressed.  Null when the token is for
// the selection.
MenuItem* ButtonPassingSelection(MenuItem* c, const LxTtyToken& token) {
  if (c == nullptr || c->itemType != T::Selection || !InsideDialog(c)) return nullptr;
  if (LxSelectionBegun(c) || LxSelectionNamesAction(c, token)) return nullptr;
  MenuItem* b = LxTtyNextInput(c);
  return NamesButton(b, token) ? b : nullptr;
}

// Whether value item N stands in a transparent choice of radio box or
// option menu BOX (perhaps through boxes in transparent choices of their
// own), and so took a word typed at the box.
bool TakesForBox(const MenuItem* box, const MenuItem* n) {
  for (const MenuItem* choice = n->parent; choice != nullptr && LxMenuItemGetTransparent(choice) != 0;) {
    const MenuItem* p = choice->parent;
    if (p == nullptr || (p->itemType != T::RadioBox && p->itemType != T::OptionMenu)) return false;
    if (p == box) return true;
    choice = p->parent;
  }
  return false;
}

// Applies a token to the current item and navigates; the status of the
// item input.
int ApplyInput(LxTtyToken& token) {
  MenuItem* c = LxTtyCurrentNode();
  if (MenuItem* b = ButtonPassingSelection(c, token)) {
    tty.errorCount = 0;
    LxJnlAdd(token.kind, LxTtyChoiceWord(true, b), c);
    Navigate(b);
    return kInputChosen;
  }
  if (MenuItem* b = ttyutil::ButtonNamedAt(c, token)) {
    // The word of a button that opens a dialog, where a field stands: the
    // button is pressed and its dialog taken; the command then goes on
    // after the field.
    tty.errorCount = 0;
    LxJnlAdd(token.kind, LxTtyChoiceWord(true, b), c);
    AddNodeEntries(b);
    if (!Execute(b)) return kInputRefused;
    // The field holds what the button's update gave it (the members of the
    // selection to come).
    if (c->ops.fromStore != nullptr) c->ops.fromStore(c);
    tty.buttonReturns.push_back(c);
    Navigate(FirstAvailableChild(b));
    return kInputChosen;
  }
  if (MenuItem* f = ttyutil::FieldOutOfTurn(c, token)) {
    tty.errorCount = 0;
    GiveField(f, token);
    return kInputChosen;
  }
  if (ttyutil::LeftOutBefore(c, token)) {
    // A field that may be left out (the step of a GROUP before the next
    // word, the last fields of a dialog that keep their values, a choice
    // before a value for its fields): its default is taken and the token
    // goes on to what follows.
    LxTtyToken colon;
    colon.kind = kTokColon;
    colon.raw = ":";
    // The word waits at the head of the line, where the selection looks
    // for its next operation.
    tty.queue.push_front(token);
    const std::size_t queued = tty.queue.size();
    const int st = ApplyInput(colon);
    // Taken by what followed (the word of a button), or dropped with a
    // refusal.
    if (tty.queue.size() != queued) return st;
    if (st == kInputRefused || LxTtyCurrentNode() == c) {
      tty.queue.pop_front();
      return st;
    }
    token = std::move(tty.queue.front());
    tty.queue.pop_front();
    return ApplyInput(token);
  }
  if (ttyutil::TakesInOrder(c, token)) {
    // A value where a field's word could stand: the fields in their order.
    if (MenuItem* f = ttyutil::FirstField(c)) {
      Enter(f, true);
      return ApplyInput(token);
    }
  }
  int status = 0;
  MenuItem* n = LxTtyMenuItemInput(c, token, status);
  // A field chosen by its word at a group of fields stands alone.
  if (status == kInputChosen && n != nullptr && n->parent == c && ttyutil::IsChoiceGroup(c)) {
    tty.namedFields.push_back(n);
  }
  if (status == kInputRefused) {
    if (IsDialog(n) && OnStack(n)) {
      Say("Recursive command entrance is not allowed. Command aborted.\n", 102);
      LxTtyAbort(-1);
      tty.aborted = true;
      return kInputRefused;
    }
    // A word refused at the top is a command of its own, not a field's value.
    const bool top = tty.levels.size() <= 1 || tty.levels.back().inserted;
    LxTtyRejectInput(top ? nullptr : c, token.raw);
    return kInputRefused;
  }
  tty.errorCount = 0;
  if (status == kInputClosed) {
    LxJnlDrop(0);
    LxTtyPopLevels(0);
    return kInputClosed;
  }
  if (token.raw) LxJnlAdd(token.kind, token.raw, c);
  if (status == kInputMore || n == nullptr) return status;
  if (!Execute(n)) return kInputRefused;
  const T t = n->itemType;
  if (t == T::Selection && n == c && (LxSelectionOpen(n) || OperationFollows(n))) return status;
  // A value item is done when it took the word itself, or when it took it
  // for the transparent choice of the box it stands in: line mode goes on
  // after it instead of asking for it again.
  const bool valueDone = IsValueItem(n) && (n == c || (status == kInputComplete && TakesForBox(c, n)));
  const bool step3 = valueDone || t == T::PushButton || t == T::MenuButton ||
                     ((t == T::DialogBox || t == T::OptionButton || t == T::RadioButton) &&
                      n->select == 0) ||
                     (t == T::Label && n->line != 0 && n->select == 0);
  if (!step3) {
    AddNodeEntries(n);
    if (n != c) LxTtyPushLevel(n);
    tty.lastEnteredNoLog = n->noLog != 0;
    return status;
  }
  if (IsDialog(n)) ttyutil::ForgetNamedFields(n);
  if (!valueDone) {
    if (status != kInputComplete) AddNodeEntries(n);
    if (n != c && (!InsideDialog(c) || (t == T::PushButton && n->line != 0))) LxTtyPushLevel(n);
  }
  NextAfter(n);
  return status;
}

// Whether the current level is the top node: the bottom level, or one a
// "#" pushed.
bool AtTopLevel() { return tty.levels.size() <= 1 || tty.levels.back().inserted; }

// The stack size at the start of the command being entered: one above the
// level a "#" pushed, else the top level alone.
std::size_t CommandBase() {
  for (std::size_t i = tty.levels.size(); i-- > 0;) {
    if (tty.levels[i].inserted) return i + 1;
  }
  return 1;
}

void EndLoops() {
  for (std::size_t i = tty.levels.size(); i-- > 0;) {
    MenuItem* n = tty.levels[i].node;
    if (!HasLoop(n)) continue;
    LxJnlAdd(kTokEndLoop, std::string("END"), n);
    LxJnlWrite(false, false);
    n->loop.reset();
  }
}

void Revalidate() {
  for (std::size_t i = 1; i < tty.levels.size(); ++i) {
    const MenuItem* n = tty.levels[i].node;
    if (LxStateTest(n) && LxAppStateTest(n) && LxFlagTest(n)) continue;
    Say("The following command is presently not valid and is therefore aborted:\n" +
            LxJnlFormatPending(),
        100);
    LxTtyAbort(-2);
    tty.aborted = true;
    LxTtyNoteFailure(2);
    return;
  }
}

std::optional<std::string> Argument(const char* name) {
  if (utilka::ArgIsGiven(name) == 0) return std::nullopt;
  int st = 0;
  std::optional<std::string> v = utilka::ArgGetText(name, st);
  if (st != 0) return std::nullopt;
  return v;
}

bool EndOfInput(const std::string& line) {
  std::string t = line;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return line.empty() || t == kEndOfInputMarker;
}

// The next line from the parent or the standard input.  A line of the
// standard input longer than a command-file line is refused as one is and
// skipped; it is never held whole.
std::optional<std::string> ReceiveLine(const std::string& prompt) {
  for (;;) {
    LineRead got = LineRead::Read;
    std::optional<std::string> line = PrTlkReceiveCommand(prompt, kMaxCmdFileLine, got);
    ++tty.inputLines;
    if (got != LineRead::TooLong) return line;
    LxTtyRefuseLongLine("the standard input", tty.inputLines);
  }
}

void EndOfInputBox() {
  Say("\n\n ***************************************************\n"
      " *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n"
      " ***************************************************\n",
      102);
}

// Whether a command is still being entered: a level above the top, or a
// line continued with "\" that never got its rest.
bool CommandOpen() { return tty.levels.size() > 1 || tty.continuation.has_value(); }

// The end of the input ends the session.  A command still open then was
// not carried out, and the run says so.
[[noreturn]] void EndOfInputExit(bool box) {
  // The command file of the command line ended without EXIT.
  if (Argument("COMMAND-FILE")) {
    Say("\nForgot Exit at end of input file or\nFORCED-EXIT on command line?\n", 100);
  }
  if (box) EndOfInputBox();
  if (CommandOpen()) LxTtyNoteFailure(2);
  LxExitProgram(0);
}

void ProcessTokenOnce(LxTtyToken& token);
void ApplyToken(LxTtyToken& token);

void FlagNamesOf(const MenuItem* n, TextList& names) {
  const T t = n->itemType;
  if (t == T::PullDown || t == T::DialogBox || t == T::AttDialogBox) {
    for (const std::string& f : n->ifFlag) {
      if (std::find(names.begin(), names.end(), f) == names.end()) names.push_back(f);
    }
  }
  for (const auto& c : n->children) FlagNamesOf(c.get(), names);
}

// The defined lists whose names pull-down menus and dialogs test as flags
// are filled once at the start, so that the first menus are right.
void FillFlagLists() {
  if (!menuTree.root) return;
  TextList names;
  FlagNamesOf(menuTree.root.get(), names);
  LxListFillNamed(names);
}

}  // namespace

void TtyResetForTest() {
  tty = TtyState{};
  ListAreaResetForTest();
}

MenuItem* LxTtyCurrentNode() {
  if (tty.levels.empty()) return tty.topNode;
  return tty.levels.back().node;
}

void LxTtyPushLevel(MenuItem* node) { tty.levels.push_back(LxTtyLevel{node}); }

void LxTtyResetLevels(MenuItem* top) {
  while (!tty.levels.empty()) PopOne();
  tty.topNode = top;
  tty.levels.push_back(LxTtyLevel{top});
}

void LxTtyPopLevels(int mode) {
  if (mode < 0) {
    LxTtyResetLevels(tty.topNode);
    return;
  }
  if (mode > 0) {
    for (int i = 0; i < mode - 1 && tty.levels.size() > 1; ++i) PopOne();
    return;
  }
  // Back to the nearest level with a loop in effect, or to the start of the
  // command: a command inserted by "#" returns to the unfinished one.
  if (tty.levels.size() > 1 && !tty.levels.back().inserted) PopOne();
  while (tty.levels.size() > 1 && !HasLoop(tty.levels.back().node) &&
         !tty.levels.back().inserted) {
    PopOne();
  }
  if (tty.levels.size() > 1 && tty.levels.back().inserted) PopOne();
  if (tty.levels.empty()) tty.levels.push_back(LxTtyLevel{tty.topNode});
}

void LxTtyAbort(int mode) {
  tty.queue.clear();
  tty.namedFields.clear();
  tty.buttonReturns.clear();
  tty.pendingDialog = nullptr;
  LxTtyPopLevels(mode);
  LxJnlDrop(mode);
  tty.errorCount = 0;
}

bool LxTtyAvailable(const MenuItem* n) {
  if (n == nullptr) return false;
  if (n->itemType == T::Separator || n->itemType == T::FinalButtons) return false;
  if (n->obsolete != 0 && !tty.readingFromFile) return false;
  if (!LxStateTest(n) || !LxAppStateTest(n) || !LxFlagTest(n)) return false;
  if (n->validate != 0 && n->validState != -1) return false;
  const MenuItem* p = n->parent;
  const bool choice = p != nullptr && (p->select != 0 || p->itemType == T::MenuBar ||
                                       p->itemType == T::PullDown || p->itemType == T::Fixedmenu);
  switch (n->itemType) {
    case T::DialogBox:
      return n->graphics == 0;
    case T::Label:
      return n->line != 0 && (n->select != 0 || choice);
    case T::MenuButton:
    case T::PullDown:
      return n->graphics == 0 && choice;
    case T::PushButton:
      if (InsideDialog(n)) {
        const std::string first = LxLineModeLabel(FirstLabel(n));
        if (strlib::TxtEqualNoCase(first, "OK") != 0 || strlib::TxtEqualNoCase(first, "Apply") != 0)
          return false;
        if (n->line != 0) return choice;
      }
      return n->graphics == 0 && choice;
    default:
      return true;
  }
}

MenuItem* LxTtyFirstAvailable(MenuItem* node) {
  if (node == nullptr) return nullptr;
  if (LxTtyAvailable(node)) return node;
  return LxTtyNextInput(node);
}

namespace {

bool FirstParagraph(const MenuItem* n) {
  return n != nullptr && (n->obsolete == 0 || tty.readingFromFile) && LxStateTest(n) &&
         LxAppStateTest(n) && LxFlagTest(n) && (n->validate == 0 || n->validState == -1);
}

void TreeOrder(MenuItem* n, std::vector<MenuItem*>& out) {
  for (auto& c : n->children) {
    out.push_back(c.get());
    if (!IsDialog(c.get())) TreeOrder(c.get(), out);
  }
}

// The numbers of DIALOG that hold no value yet take their defaults, as
// ";" would give them: a dialog completed after the fields the line named
// leaves the others as they are, and a number never given is its default.
void DefaultNumbersNotGiven(MenuItem* dialog) {
  std::vector<MenuItem*> all;
  TreeOrder(dialog, all);
  for (MenuItem* f : all) {
    if (f->itemType != T::InputField || !f->data || f->data->valueText || !LxTtyAvailable(f)) continue;
    const int type = static_cast<int>(f->data->fieldType);
    if (type < 1 || type > 3) continue;
    if (const std::optional<std::string> d = LxTtyItemDefault(f)) f->data->valueText = *d;
  }
}

MenuItem* FinalButton(MenuItem* dialog, const MenuItem* start) {
  std::vector<MenuItem*> all;
  TreeOrder(dialog, all);
  for (MenuItem* b : all) {
    if (b == start || b->itemType != T::PushButton || b->line != 0) continue;
    MenuItem* first = LxMenuFirstChild(b);
    if (IsDialog(first) && FirstParagraph(first)) return b;
  }
  for (MenuItem* b : all) {
    if (b == start || b->itemType != T::PushButton || LxInSelection(b)) continue;
    if (LxMenuItemGetReturn(b) != 0) return b;
  }
  MenuItem* best = nullptr;
  std::size_t bestLen = 0;
  for (MenuItem* b : all) {
    if (b == start || b->itemType != T::PushButton || !b->cbkAcc || b->line != 0 ||
        b->graphics != 0 || LxInSelection(b)) {
      continue;
    }
    const std::size_t len = LxCbkActionTxt(b, 1).value_or("").size();
    if (best == nullptr || len < bestLen) {
      best = b;
      bestLen = len;
    }
  }
  return best;
}

}  // namespace

MenuItem* LxTtyNextInput(MenuItem* node) {
  if (node == nullptr) return nullptr;
  MenuItem* dialog = LxEnclosingDialogOrAtt(node);
  if (dialog == nullptr) return FirstAvailableChild(node);
  if (ttyutil::SelectsAmongChildren(node)) return node;
  if (node->itemType != T::Selection) {
    if (MenuItem* c = FirstAvailableChild(node)) return c;
  }
  for (MenuItem* n = node; n != nullptr && n != dialog; n = n->parent) {
    MenuItem* p = n->parent;
    if (p == nullptr) break;
    // A field given by its word stands alone; the fields of a group that
    // chooses them one at a time follow each other while the line goes on.
    if (ttyutil::NamedField(n)) {
      DefaultNumbersNotGiven(dialog);
      break;
    }
    if (p->itemType == T::OptionMenu || p->itemType == T::RadioBox) continue;
    if (p->select != 0 && (!ttyutil::IsChoiceGroup(p) || tty.queue.empty())) continue;
    for (MenuItem* s = LxMenuNext(n); s != nullptr; s = LxMenuNext(s)) {
      if (LxTtyAvailable(s)) return s;
    }
    if (p->itemType == T::Selection) return p;
  }
  return FinalButton(dialog, node);
}

std::string LxTtyWord(bool upper, std::string_view label) {
  const std::string w = LxLineModeLabel(label);
  return upper ? strlib::Upper(w) : w;
}

std::string LxTtyChoiceWord(bool upper, const MenuItem* n) {
  if (n->label.empty()) return std::string();
  std::string w = LxTtyWord(upper, n->label.front());
  // A button that opens a dialog is named without the dots of its label.
  if ((n->itemType == T::PushButton || n->itemType == T::MenuButton) &&
      IsDialog(LxMenuFirstChild(n))) {
    while (!w.empty() && w.back() == '.') w.pop_back();
  }
  return w;
}

std::vector<std::string> LxTtyAlternatives(const MenuItem* node,
                                           const std::optional<std::string>& pattern) {
  std::vector<std::string> out;
  for (auto& c : node->children) {
    const MenuItem* n = c.get();
    if (!LxTtyAvailable(n) || n->label.empty()) continue;
    if ((n->itemType == T::OptionButton || n->itemType == T::RadioButton) &&
        LxMenuItemGetTransparent(n) != 0) {
      continue;
    }
    std::string w = LxTtyChoiceWord(false, n);
    if (w.empty()) continue;
    if (pattern && strlib::TxtKeyMatch(w, *pattern) == 0) continue;
    out.push_back(std::move(w));
  }
  if (node->itemType != T::MenuBar) {
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
      return strlib::TxtCompareNatural(a, b) < 0;
    });
  }
  return out;
}

int LxTtyChoices(std::vector<std::string>& words, int& defaultIndex) {
  words.clear();
  defaultIndex = -1;
  MenuItem* n = LxTtyCurrentNode();
  if (n == nullptr) return 0;
  const std::optional<std::string> def = LxTtyItemDefault(n);
  for (std::string& w : LxTtyItemChoices(n)) {
    if (def && defaultIndex < 0 &&
        strlib::TxtEqualNoCase(LxTtyWord(true, w), LxTtyWord(true, *def)) != 0) {
      defaultIndex = static_cast<int>(words.size());
    }
    words.push_back(w.find(' ') != std::string::npos ? "'" + w + "'" : std::move(w));
  }
  // The loop word in front: END to leave a loop in effect, else LOOP where a
  // loop may be started.
  std::optional<std::string> front;
  if (n->itemType != T::MListBox) {
    if (HasLoop(n)) front = "END";
    else if (n->itemType != T::MenuBar && !LxInSelection(n)) front = "LOOP";
  }
  if (front && (words.empty() || strlib::TxtEqualNoCase(words.front(), *front) == 0)) {
    words.insert(words.begin(), *front);
    if (defaultIndex >= 0) ++defaultIndex;
  }
  return static_cast<int>(words.size());
}

void LxTtyNoMatch(const std::vector<std::string>& list, std::string_view word) {
  if (list.empty()) {
    Say("There is no item matching or starting with: " + std::string(word) + "\n", 100);
    return;
  }
  strlib::TxtArray a(list.begin(), list.end());
  LxMsgAppendColumns(a);
  LxMsgFlush(100, 0);
}

bool LxTtyInterrupted() {
  if (callbackState.hooks.interruptPoll != nullptr) callbackState.hooks.interruptPoll();
  return tty.interrupt;
}

std::string LxTtyPrompt() {
  MenuItem* c = LxTtyCurrentNode();
  if (c == nullptr) return std::string();
  const std::string p = LxTtyItemPrompt(c);
  const std::optional<std::string> d = LxTtyItemDefault(c);
  if (d) {
    // A default that reads as a number is the variable "default" of
    // programming mode.
    int st = 0;
    const double v = strlib::TXTDVL(*d, st);
    if (st == 0 && !strlib::Trimmed(*d).empty()) LxCalcSymSetVar("default", "Default value", v);
  }
  const bool top = AtTopLevel();
  std::string out = p;
  if (top) {
    if (d) out += "/" + *d + "/";
    return out;
  }
  out += "? ";
  if (d) out += "/" + *d + "/";
  return out;
}

std::string LxTtyProcessLine(std::string_view input) {
  std::string line(input);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (line.empty()) line = " ";
  if (tty.continuation) {
    line = *tty.continuation + line;
    tty.continuation.reset();
  }
  {
    std::string t = line;
    while (!t.empty() && (t.back() == '\r' || t.back() == ' ' || t.back() == '\t')) t.pop_back();
    if (!t.empty() && t.back() == '\\') {
      t.pop_back();
      tty.continuation = t;
      return ">> ";
    }
  }
  if (line.find('\0') != std::string::npos) {
    Say("Input: the line holds a NUL character, which cannot be read\n", 102);
    LxTtyRejectInput();
    return LxTtyPrompt();
  }
  tty.exprAbandoned = false;
  LxTtySplitLine(line);
  const bool abandoned = tty.exprAbandoned;
  // A word of the top menu at the start of a line, where the command stands
  // at a selection that has not begun its first operation, begins the next
  // command: the selection and its command are ended as ";" ends them.
  if (!tty.queue.empty() && !AtTopLevel() && ttyutil::EndsUnbegunSelection(LxTtyCurrentNode(), tty.queue.front())) {
    LxTtyToken semicolon;
    semicolon.kind = kTokSemicolon;
    tty.queue.push_front(semicolon);
  }
  while (!tty.queue.empty()) {
    LxTtyToken t = std::move(tty.queue.front());
    tty.queue.pop_front();
    if (tty.startup && (t.kind == kTokHash || t.kind == kTokFile || t.kind == kTokFileQuery ||
                        t.kind == kTokFileClose)) {
      Say(t.raw.value_or(t.kind == kTokHash ? "#" : "@") + " cannot be used at this stage\n", 102);
      tty.queue.clear();
      break;
    }
    tty.stop = t.kind == kTokUp;
    LxTtyProcessToken(t);
    Revalidate();
    if (t.kind != kTokHash) LxPickArmLine();
  }
  // The rest of a line after an expression that failed was never split:
  // where a rejected input ends the run, so does this.
  if (abandoned && LxTtyBatchRun()) LxTtyRejectInput();
  return LxTtyPrompt();
}

void LxTtyProcessToken(LxTtyToken& token) {
  ApplyToken(token);
  // A command that failed or was aborted was not carried out; a refused
  // start-up dialog is a database that could not be opened or made.
  if (!tty.aborted) return;
  LxTtyNoteFailure(tty.startup ? 1 : 2);
  // A run that no terminal drives does not read on after a refusal.
  if (LxTtyBatchRun() && !tty.startup) LxTtyRefuseCommand(LxJnlFormatPending(), nullptr, token.raw);
}

namespace {

void ApplyToken(LxTtyToken& token) {
  tty.aborted = false;
  if (tty.levels.empty()) tty.levels.push_back(LxTtyLevel{tty.topNode});
  if (token.kind == kTokSemicolon) {
    // Defaults are taken until none is left or the command is complete.
    for (int guard = 0; guard < 1000 && !tty.aborted; ++guard) {
      MenuItem* c = LxTtyCurrentNode();
      if (!LxTtyItemDefault(c)) break;
      LxTtyToken t = token;
      const std::size_t depth = tty.levels.size();
      const std::size_t base = CommandBase();
      tty.operationFollows = false;
      tty.buttonDialogDone = false;
      const int st = ApplyInput(t);
      if (st != kInputChosen && st != kInputComplete && st != kInputClosed) break;
      // An operation is complete and the line goes on with the next one of
      // its selection: the defaults stop there.
      if (tty.operationFollows) break;
      // So is the dialog of a button's word: its own ";" ends it alone.
      if (tty.buttonDialogDone) break;
      // The command completed (an inserted one returns below its base).
      if (tty.levels.size() < base || (tty.levels.size() == base && depth > base)) break;
      if (st == kInputClosed &&
          (!HasLoop(LxTtyCurrentNode()) ||
           LxTtyItemDefault(LxTtyCurrentNode()) != LxTtyCurrentNode()->loop)) {
        break;
      }
    }
    return;
  }
  ProcessTokenOnce(token);
}

// ".." and "<<<" go to the item and to its enclosing selection first; true
// when one of them used the token up.
bool OfferUp(MenuItem* c, LxTtyToken& token) {
  const int kind = token.kind;
  int st = 0;
  LxTtyMenuItemInput(c, token, st);
  if (token.kind != kind) return token.kind == kTokEnd;
  MenuItem* s = c != nullptr && c->itemType != T::Selection ? LxEnclosingSelection(c) : nullptr;
  if (s == nullptr) return false;
  LxTtyMenuItemInput(s, token, st);
  // What the selection did with the token, it goes on with itself.
  if (token.kind != kind) {
    while (tty.levels.size() > 1 && LxTtyCurrentNode() != s && OnStack(s)) PopOne();
  }
  return token.kind == kTokEnd;
}

void ProcessTokenOnce(LxTtyToken& token) {
  MenuItem* c = LxTtyCurrentNode();
  switch (token.kind) {
    case kTokUp: {
      if (OfferUp(c, token)) return;
      EndLoops();
      journal.entries.clear();
      tty.pendingDialog = nullptr;
      LxTtyResetLevels(tty.topNode);
      return;
    }
    case kTokAbort: {
      if (OfferUp(c, token)) return;
      // A selection closes its parentheses instead.
      if (token.kind == kTokClose) {
        ApplyInput(token);
        return;
      }
      LxTtyAbort(0);
      return;
    }
    case kTokComment:
    case kTokExpr: {
      const std::string raw = token.raw.value_or("");
      if (raw.starts_with("%%")) return;
      LxJnlAddComment(raw);
      if (tty.levels.size() <= 1) LxJnlWrite(false, true);
      return;
    }
    case kTokHash:
      tty.errorCount = 0;
      tty.levels.push_back(LxTtyLevel{tty.topNode, true});
      LxJnlAdd(kTokHash, std::string("#"), nullptr);
      if (pickState.mode == 1) LxPickDisarm();
      return;
    case kTokLoop:
      if (AtTopLevel()) {
        Say("It is not possible to start a LOOP at the top command level\n", 101);
      } else if (HasLoop(c)) {
        Say("Repeated use of LOOP ignored\n", 101);
      } else if (LxInSelection(c)) {
        Say("LOOP cannot be used inside a selection.\n", 101);
      } else {
        c->loop = "End";
        LxJnlAdd(kTokLoop, std::string("LOOP"), c);
        return;
      }
      tty.aborted = true;
      return;
    case kTokEndLoop: {
      if (!HasLoop(c)) {
        std::string text = "No loop is in effect";
        if (!c->label.empty()) text += " at: " + c->label.front();
        Say(text + "\n", 101);
        tty.aborted = true;
        return;
      }
      LxJnlAdd(kTokEndLoop, std::string("END"), c);
      LxJnlWrite(false, false);
      auto& E = journal.entries;
      while (!E.empty()) {
        const bool loop = E.back().kind == kTokLoop;
        E.pop_back();
        if (loop) break;
      }
      c->loop.reset();
      LxTtyPopLevels(0);
      LxJnlDrop(0);
      return;
    }
    case kTokQuery:
      LxTtyItemShowChoices(c, token.value);
      return;
    case kTokHelp:
      LxTtyItemHelp(c, token.value);
      return;
    case kTokShowPending:
      LxJnlShow();
      return;
    case kTokFileQuery:
      LxCmdFileQuery();
      return;
    case kTokFileClose:
      LxCmdFileClose();
      return;
    case kTokFile: {
      const int st = LxCmdFileOpen();
      // A file opened inside a reading run is read by that run.
      if (!cmdFiles.reading) tty.readingFromFile = false;
      if (st == kInputRefused) tty.aborted = true;
      return;
    }
    case kTokSystem:
    case kTokEnd:
      return;
    default:
      ApplyInput(token);
      return;
  }
}

}  // namespace

void LxExitProgram(int code) {
  tty.exitCode = LxTtyGraverStatus(tty.exitCode, code);
  if (MenuItem* e = menuTree.exitItem; e != nullptr && !tty.exiting) {
    tty.exiting = true;
    LxDialogAccept(1, e);
  }
  LxTerminate(code);
}

void LxTerminate(int code) {
  code = LxTtyGraverStatus(code, tty.exitCode);
  if (!tty.terminated) {
    tty.terminated = true;
    LxJnlClose();
    if (startState.parentConnected) {
      PrTlkSelect("Parent");
      PrTlkSendEvent(-1, 0);
      PrTlkClose();
      PrTlkDelete("Parent");
    }
  }
  std::fflush(stdout);
  std::fflush(stderr);
  platform::sys::Exit(code);
}

int LxTtyInit() {
  // A new menu tree: levels of an earlier one name no node any more.
  tty.levels.clear();
  tty.topNode = nullptr;
  listArea = ListArea{};
  selections = SelectionArea{};
  pfLists = PFListArea{};
  if (menuTree.root) LxItemValueOpsInstall(menuTree.root.get());
  LxMsgSetHook(LxJnlMsgHook);
  callbackState.hooks.journalSwitch = [](const std::string& f, bool o) { LxJnlSwitch(f, o); };
  callbackState.hooks.journalEntry = [](const std::string& text) {
    LxJnlAdd(kTokHash, std::string("#"), nullptr);
    LxJnlAdd(kTokWord, text.starts_with("# ") ? text.substr(2) : text, nullptr);
    LxJnlWrite(false, true);
  };
  callbackState.hooks.endProgram = [] { LxTerminate(0); };
  callbackState.hooks.openDialog = [](MenuItem* d) { tty.pendingDialog = d; };
  tty.interactive = ::isatty(0) != 0;
  return 0;
}

int LxTtyStartupInput() {
  MenuItem* dialog = LxJnlDbsDialog();
  if (dialog == nullptr || dialog->parent == nullptr) return -1;
  MenuItem* parent = dialog->parent;
  const T saved = parent->itemType;
  parent->itemType = T::MenuBar;
  LxTtyResetLevels(parent);
  std::vector<std::optional<std::string>> feed = {Argument("PREFIX"), Argument("NAME"),
                                                  Argument("STATUS")};
  const bool any = std::any_of(feed.begin(), feed.end(), [](const auto& v) { return v.has_value(); });
  std::vector<std::string> pending;
  if (any) {
    // Each value is one quoted word when it needs quotes, so that a prefix
    // with blanks, "(", ";", "$" or "!" is the field's text and is never
    // read as a command, a group or a line escape.
    for (auto& v : feed) pending.push_back(v ? LxJnlQuoteValue(*v) : " ");
  }
  std::string prompt = LxTtyProcessLine(FirstLabel(dialog));
  tty.startup = true;
  tty.stop = false;
  std::size_t next = 0;
  bool done = false;
  int lines = 0;
  for (; lines < 1000; ++lines) {
    if (next < pending.size()) {
      MenuItem* before = LxTtyCurrentNode();
      prompt = LxTtyProcessLine(pending[next++]);
      if (LxTtyCurrentNode() == before) tty.stop = true;
    } else {
      PrTlkSelect("Parent");
      const std::optional<std::string> line = ReceiveLine(prompt);
      if (!line) {
        done = true;
        tty.stop = true;
        break;
      }
      if (EndOfInput(*line)) {
        EndOfInputBox();
        tty.stop = true;
      } else if (tty.interrupt) {
        tty.stop = true;
      } else {
        prompt = LxTtyProcessLine(*line);
      }
    }
    if (tty.stop || LxTtyCurrentNode() == parent) break;
  }
  if (lines >= 1000 && !done) {
    Say("\n\nCommand line argument: Specify database/journal file prefix, name and status\n\n"
        " *********************************\n"
        " *     FORCED EXIT OF PROGRAM    *\n"
        " *********************************\n",
        102);
    tty.stop = true;
  }
  parent->itemType = saved;
  tty.startup = false;
  LxTtyResetLevels(Root());
  return tty.stop ? 0 : 1;
}

void LxTtyRunStartup() { LxTtyStartupFinish(LxTtyStartupInput()); }

void LxTtyStartupFinish(int r) {
  if (r == 0) {
    // Without a database the command file named on the command line is
    // never read.
    if (Argument("COMMAND-FILE")) LxTtyNoteFailure(2);
    LxTerminate(0);
  }
  // The application may have opened the journal as it accepted the
  // database.
  if (r == 1 && journal.stream == nullptr && LxJnlOpen(startupDialog.item) == 0) LxTerminate(1);
  if (LxCbkStartApplication() != 0) LxTerminate(1);
  FillFlagLists();
  if (startState.parentConnected) {
    PrTlkSelect("Parent");
    if (tty.lastDialogResult == 0) PrTlkOpen();
  }
  LxTtyResetLevels(Root());
  OpenPendingDialog();
}

std::optional<std::string> LxTtyArgument(const char* name) { return Argument(name); }

namespace {

void RunLineMode() {
  LxTtyRunStartup();
  std::string prompt = LxTtyPrompt();
  if (const std::optional<std::string> file = Argument("COMMAND-FILE")) {
    // The name is one quoted word, so that a path with blanks or special
    // characters stays one file name.
    cmdFiles.openFailed = false;
    prompt = LxTtyProcessLine("@ " + LxJnlQuoteValue(*file));
    // A run that no terminal drives cannot go on without its commands.
    if (cmdFiles.openFailed && LxTtyBatchRun()) LxTtyRejectInput();
  }
  if (const std::optional<std::string> forced = Argument("FORCED-EXIT");
      forced && strlib::TxtEqualNoCase(*forced, "ON") != 0) {
    Say("\nProgram exit requested from command line\n", 100);
    LxExitProgram(0);
  }
  for (;;) {
    tty.interrupt = false;
    if (startState.parentConnected) PrTlkSelect("Parent");
    const std::optional<std::string> line = ReceiveLine(prompt);
    if (!line) EndOfInputExit(false);
    if (EndOfInput(*line)) EndOfInputExit(true);
    if (tty.interrupt) {
      prompt = LxTtyProcessLine("..");
    } else {
      prompt = LxTtyProcessLine(*line);
    }
    if (startState.parentConnected) {
      PrTlkSelect("Parent");
      BfPutTxt("Prompt", prompt);
      PrTlkSendEvent(tty.lastDialogResult != 0 ? 1 : 0, 1);
      BfClearBuffer();
    }
  }
}

}  // namespace

void LxTtyMainLoop() {
  try {
    RunLineMode();
  } catch (const std::bad_alloc&) {
    // Memory ran out while a command was read or carried out.  What it held
    // is let go, and the run ends as one that stopped on an error: through
    // the exit item (the model database closed), with the journal's footer.
    tty.queue.clear();
    tty.continuation.reset();
    journal.entries.clear();
    Say("Not enough memory to go on with the input. The program is stopped.\n", 102);
    try {
      LxExitProgram(1);
    } catch (const std::bad_alloc&) {
      LxTerminate(1);
    }
  }
}

}  // namespace lorvix
