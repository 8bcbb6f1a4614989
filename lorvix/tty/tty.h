// Line mode: the typed form of the whole menu tree.
//
// A line is cut into tokens (the scanner), the tokens are queued and applied
// one by one to the current command level, a stack of menu nodes that records
// how deep the user has descended.  The item at the top of the stack takes
// the token (item input); navigation then moves on in dialog order, completes
// dialogs and buttons (dialog completion, which runs the callbacks with their
// action texts) and, when a command is complete, writes it to the journal in
// the same syntax, so that the journal replays as a command input file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "startup/text/txtconv.h"
#include "lorvix/menu/menu.h"

namespace lorvix {

// ---- tokens --------------------------------------------------------------------
enum TokenKind : int {
  kTokEnd = 0, kTokInt = 1, kTokReal = 2, kTokString = 3, kTokName = 4, kTokWord = 5,
  kTokColon = 6, kTokSemicolon = 7, kTokQuery = 8, kTokUp = 9, kTokHash = 10,
  kTokComment = 11, kTokExpr = 12, kTokSystem = 13, kTokHelp = 14, kTokShowPending = 15,
  kTokFileQuery = 16, kTokFile = 17, kTokLoop = 18, kTokEndLoop = 19, kTokFileClose = 20,
  kTokOpen = 21, kTokClose = 22, kTokAbort = 23,
  // journal only
  kJnlMarker = 24, kJnlBreak = 25
};

struct LxTtyToken {
  int kind = kTokEnd;
  std::int32_t ival = 0;
  double rval = 0.0;
  std::optional<std::string> value;  // unquoted string, word, expression
  std::optional<std::string> raw;    // as typed; what the journal records
};

// The next token of `line` from `pos`; `pos` moves past it.
LxTtyToken LxTtyNextToken(std::string_view line, std::size_t& pos);
// All tokens of a line onto the queue; a system command and an expression
// act while the line is split.
void LxTtySplitLine(std::string_view line);

// Programming mode runs an expression and hands its results back as number
// tokens; false when it failed (the rest of the line is then not split).
using CalcRunner = bool (*)(const std::string& text, std::vector<LxTtyToken>& results);
bool LxCalcRun(const std::string& text, std::vector<LxTtyToken>& results);

// ---- the interpreter -------------------------------------------------------------
struct LxTtyLevel {
  MenuItem* node = nullptr;
  // The top level a "#" pushed over an unfinished command: the inserted
  // command completes back to the level below it.
  bool inserted = false;
};

// The fixed 35-character text a parent program sends to end the run.
inline constexpr std::string_view kEndOfInputMarker = "@@@ KOLVANTER END OF INPUT MARKER @";
static_assert(kEndOfInputMarker.size() == 35);

struct TtyState {
  std::deque<LxTtyToken> queue;
  std::vector<LxTtyLevel> levels;
  MenuItem* topNode = nullptr;
  std::optional<std::string> continuation;
  int errorCount = 0;
  bool aborted = false;
  bool readingFromFile = false;
  bool startup = false;
  bool stop = false;
  bool interrupt = false;
  int lastDialogResult = 0;
  bool journalAfterCallback = false;
  std::optional<std::string> nextPrompt;
  // Whether a rejected input ends the program (pure line mode, unless an
  // engineer types at a terminal and no command file is being read).
  bool pureLineMode = false;
  bool interactive = false;
  bool terminated = false;
  bool exiting = false;
  int exitCode = 0;  // the gravest exit status asked for so far (LxTtyNoteFailure)
  int inputLines = 0;  // lines read from the standard input or the parent
  bool exprAbandoned = false;  // an expression of the line split last failed
  int transparentDepth = 0;
  // Set when a selection kept the command open for the next operation on
  // the line: a ";" stops taking defaults there.
  bool operationFollows = false;
  int listingDepth = 0;
  bool lastEnteredNoLog = false;
  // A dialog a callback named under "OpenDialog": entered as the next
  // command, journalled as a "#" command, once the present one is complete.
  MenuItem* pendingDialog = nullptr;
  bool openingDialog = false;
  // The fields of the dialog under way that were given by their words.
  std::vector<const MenuItem*> namedFields;
  // The fields at which a button's word opened a dialog, innermost last.
  std::vector<MenuItem*> buttonReturns;
  bool buttonDialogDone = false;  // such a dialog completed: a ";" stops there
  std::unordered_map<const MenuItem*, int> textCursor;  // text edits: next line
  // The help library's display of help-file topics by key (requester mode
  // 1 for line mode); 0 when a topic matched.  Null: no help file.
  int (*showHelpKeys)(int requester, const TextList& keys) = nullptr;
};
inline TtyState tty;
void TtyResetForTest();

void LxTtyMainLoop();  // never returns
// The start of a run: the start-up dialog (from the start-up arguments, or
// asked), the journal, the application's start and the defined lists; the
// program ends here when the run cannot start.  Line mode and the window
// front end start alike.
void LxTtyRunStartup();
// The same after the start-up dialog was answered in a window: `answer` 1
// completed, 0 cancelled, -1 no start-up dialog.
void LxTtyStartupFinish(int answer);
// The value of a start-up argument given; none when not given.
std::optional<std::string> LxTtyArgument(const char* name);
int LxTtyInit();
// One input line; returns the prompt for the next.
std::string LxTtyProcessLine(std::string_view line);
std::string LxTtyPrompt();
void LxTtyProcessToken(LxTtyToken& token);
MenuItem* LxTtyCurrentNode();
void LxTtyPushLevel(MenuItem* node);
void LxTtyResetLevels(MenuItem* top);
void LxTtyPopLevels(int mode);
void LxTtyAbort(int mode);
// A rejected input: counted, the queue emptied, the command aborted; in a
// run that a terminal does not drive, the run ends as LxTtyRefuseCommand
// says, FIELD and VALUE naming what was refused when known.
void LxTtyRejectInput(const MenuItem* field = nullptr, const std::optional<std::string>& value = {});
// A command of a run that no terminal drives was refused: the message names
// the line read and its source, the command as far as it was given, the
// field and the value; the command is dropped and the run ends with 2 (the
// model database closed as at EXIT).
[[noreturn]] void LxTtyRefuseCommand(const std::string& command, const MenuItem* field,
                                     const std::optional<std::string>& value);
// Whether the run is one that no terminal drives at this moment (a command
// file is read, the standard input is not a terminal, or a parent program
// sends the commands): there a rejected input ends the program, and what
// was not carried out decides the exit status.
bool LxTtyBatchRun();
// In such a run, what the program could not do, kept for its exit status:
// 2 input refused or dropped, 1 an error (a database that could not be
// opened, made or saved).  An error outranks refused input; interactive
// sessions keep status 0.
void LxTtyNoteFailure(int code);
// The graver of two exit statuses: 1 before any other non-zero one, else
// the higher.
int LxTtyGraverStatus(int a, int b);
bool LxTtyAvailable(const MenuItem* node);
MenuItem* LxTtyFirstAvailable(MenuItem* node);
MenuItem* LxTtyNextInput(MenuItem* node);
std::string LxTtyWord(bool upper, std::string_view label);
// The word that names a child of a menu-like item.
std::string LxTtyChoiceWord(bool upper, const MenuItem* node);
// The labels of the available alternatives of a menu-like item that match
// `pattern` (all for none), in natural order except below a MenuBar.
std::vector<std::string> LxTtyAlternatives(const MenuItem* node,
                                           const std::optional<std::string>& pattern);
// The words that may be typed at the current level, for the command-input
// window (alternatives with a blank quoted, the loop word in front); the
// index of the default among them, -1 without one.  Returns the count.
int LxTtyChoices(std::vector<std::string>& words, int& defaultIndex);
void LxTtyNoMatch(const std::vector<std::string>& list, std::string_view word);
bool LxTtyInterrupted();
int LxTtyStartupInput();
// Completes the registered exit item, then ends the program.
[[noreturn]] void LxExitProgram(int code);
[[noreturn]] void LxTerminate(int code);

// ---- item input --------------------------------------------------------------------
// Item input status, reported by every item's input routine.
enum ItemInputStatus : int {
  kInputClosed = 1,    // the word closed the command level
  kInputChosen = 2,    // a child was chosen
  kInputRefused = 3,   // refused, with a message pending
  kInputMore = 4,      // more input wanted (or no default)
  kInputComplete = 5,  // complete
};
MenuItem* LxTtyMenuItemInput(MenuItem* item, LxTtyToken& token, int& status);
MenuItem* LxTtyMatchAlternative(LxTtyToken& token, int& status, MenuItem* item);
std::optional<std::string> LxTtyItemDefault(MenuItem* item);
std::string LxTtyItemPrompt(const MenuItem* item);
void LxTtyItemShowChoices(MenuItem* item, const std::optional<std::string>& pattern);
void LxTtyItemHelp(MenuItem* item, const std::optional<std::string>& pattern);
std::vector<std::string> LxTtyItemChoices(MenuItem* item);
// The general line-mode help: page 0 what may be typed at any prompt, then
// the topics 1 commands (#, -?, LOOP, END, .., <<<), 2 default values,
// 3 selecting, 4 other facilities (!, %, $, continuation).  Shown at level
// 100; a page out of range shows page 0.
void LxTtyHelpLineMode(int page);
bool LxTtyIsMenuLike(const MenuItem* item);
// Field checks: 0 valid, else one of the refusals below.
enum FieldCheck : int { kFieldOk = 0, kFieldTooLong, kFieldTooLarge, kFieldTooSmall,
                        kFieldNotValid, kFieldInList };
int LxTtyFieldCheck(MenuItem* field, const std::string& text, int& listIndex);
void LxTtyFieldMessage(MenuItem* field, int check, const std::string& raw, int listIndex);
std::string LxTtyBoundsText(const Bounds& bounds);
// The buttons a FinalButtons box makes from its Action names; 0 refused.
int LxFinalButtonsCreate(MenuItem* box, const TextList& names);

// ---- dialog completion -------------------------------------------------------------------
int LxDialogAccept(int fromLine, MenuItem* node);
int LxDialogAcceptCbk(int fromLine, MenuItem* node);
int LxDialogUpdateCbk(int fromLine, MenuItem* node);
int LxDialogFill(int fromLine, MenuItem* node);
int LxItemHelp(int fromLine, MenuItem* node);

// ---- item values ------------------------------------------------------------------------
// Put the value operations of the item types into a node's slots (and of
// every node below it).
void LxItemValueOpsInstall(MenuItem* node);

// ---- defined lists ------------------------------------------------------------------------
// The DefineList of that name (its first Ident), or null.
MenuItem* LxListFind(std::string_view name);
// Its values (null for no list).
const TextList* LxListValues(const MenuItem* list);
// Runs the list's fill callback with a prepared store and takes its values.
void LxListFill(MenuItem* list);
// Fills each named list that has not been filled yet.
void LxListFillNamed(const TextList& names);

// ---- journal ------------------------------------------------------------------------------
struct JnlEntry {
  int kind = 0;
  std::optional<std::string> text;
  MenuItem* node = nullptr;
  bool written = false;
};
struct JournalState {
  std::string name;
  std::FILE* stream = nullptr;
  std::vector<JnlEntry> entries;
  bool writeFailed = false;
};
inline JournalState journal;

// The journal of the start-up dialog STARTUPITEM opened: 1, also when it
// is open already; 0 when it cannot be, told with the file, the status and
// the reason.  The same for the journal NAME of the dialog's STATUS.
int LxJnlOpen(MenuItem* startupItem);
int LxJnlOpenFile(const std::string& name, const std::string& status);
void LxJnlSwitch(const std::string& path, bool overwrite);
void LxJnlClose();
void LxJnlAdd(int kind, const std::optional<std::string>& text, MenuItem* node);
void LxJnlAddValue(std::string_view text, MenuItem* node);
void LxJnlAddComment(std::string_view text);
void LxJnlAddGroupStart(MenuItem* node);
void LxJnlDrop(int mode);
void LxJnlWrite(bool nolog, bool drop);
std::string LxJnlFormatPending();
void LxJnlShow();
bool LxJnlPending();
void LxJnlMsgHook(int device, const std::string& text);
// A dialog completed in the window system, journalled as the line-mode
// command that does the same (written with `write`); nothing for Graphics
// or NoLog nodes and NoLog dialogs.
void LxJnlDialog(MenuItem* node, bool write);
// A value as one word that the scanner reads back with the same value text.
std::string LxJnlQuoteValue(std::string_view text);
std::string LxJnlDateText();
void JournalResetForTest();

// ---- command input files ----------------------------------------------------------------
struct CmdFile {
  std::FILE* stream = nullptr;
  std::string name;
  std::string canonical;
  int line = 1;
  bool openedThisRun = false;
};
struct CmdFileStack {
  std::vector<CmdFile> files;  // the top is the last
  int lineLimit = 0;
  bool limitSet = false;  // the line read last gave a new line limit
  bool reading = false;   // a reading run is under way
  int restarts = 0;      // top files read again from their start in this run
  bool openFailed = false;  // the last "@" could not open its file
};
inline CmdFileStack cmdFiles;
inline constexpr int kMaxCmdFileDepth = 32;
inline constexpr int kMaxCmdFileRestarts = 100;
// Longest line read from a command file or the standard input (characters
// before the line end).
inline constexpr std::size_t kMaxCmdFileLine = std::size_t{1} << 20;
// A longer line, line LINE of SOURCE ("file NAME", "the standard input"):
// reported, and refused as a rejected input.
void LxTtyRefuseLongLine(const std::string& source, int line);

int LxCmdFileOpen();
void LxCmdFileQuery();
void LxCmdFileClose();
void CmdFilesResetForTest();

// ---- graphics picks ---------------------------------------------------------------------
struct PickState {
  MenuItem* armed = nullptr;
  int mode = 0;                    // 1 armed by line mode, 0 by the window system
  MenuItem* windowItem = nullptr;  // armed by the window system, kept for re-arming
  long window = 0;
  int x = 0, y = 0, button = 0, keys = 0;  // the last click
  strlib::TxtArray hitValues, hitDescs;    // the application's answer
};
inline PickState pickState;
void PickResetForTest();

// Arm an item for picks (mode 1 line mode, 0 the window system).
void LxPickArm(MenuItem* item, int mode);
// Release the pick; the item armed by the window system is armed again
// while it may still be chosen.
void LxPickDisarm();
// Line mode after a token: the current item below the top level is armed,
// at the top level line mode's pick is released.
void LxPickArmLine();
// A click in a graphics window: button 2 middle, 3 right, else left; key
// state 2 Shift, 3 Ctrl, else none.  Nothing without an armed item or for
// window 0.
void LxGraPointPicked(long window, int x, int y, int button, int keys);

// ---- the start-up dialog's answers --------------------------------------------------------
std::string LxJnlDbsFilename(MenuItem* item);
std::string LxJnlDbsStatus(MenuItem* item);
void LxJnlDbsSetStatus(std::string_view text);

}  // namespace lorvix

namespace lorvix {

// ---- list models ----------------------------------------------------------------------
// The contents of a list box, a multiple list box, a prompt-field list box or a
// matrix: display attributes, the names of the defined lists that make up
// the contents (`List`), the cached values, the mask that filters them.
struct LxListRec {
  int noLabel = 0;
  Position posInp;
  int type = 7;  // field type of the values; Text by default
  int height = 6;
  int width = 0;
  TextList list;
  TextList values;
  MenuItem* mask = nullptr;  // the "Mask:" field of a list with Filter (window system)
  std::optional<std::string> maskText;
  bool stored = false;
  bool filled = false;  // the fill callback or the named lists have run once
};

LxListRec LxListRecNew();
// The record of a copied item: attributes, List names, values, mask and mask text.
void LxListRecCopy(const LxListRec& rec, MenuItem* newItem);
// The list-model attributes Filter, Height, List, NoLabel, PosInp, Type and
// Width; false for any other attribute.
bool LxListRecSet(MenuItem* item, LxListRec& rec, int attr, const AttrValue& value);
bool LxListRecGet(const MenuItem* item, const LxListRec& rec, int attr, AttrOut& out);
void LxListFreeValues(LxListRec& rec);
// The first time only, the item's values go to the value store.
void LxListStoreOnce(int mode, MenuItem* item, LxListRec& rec);
// Re-reads the cached values: the named defined lists one after the other
// (sorted when all are of type Name), else the text vector under the item's
// Ident, read with the record's type.
void LxListRefresh(MenuItem* item, LxListRec& rec);
// An entry passes when no mask is set, or when it matches the mask (a
// wildcard pattern, or a text that abbreviates the entry).
bool LxListPassesMask(const LxListRec& rec, std::string_view text);
// The list record of a list item, made from its attributes on first use.
LxListRec& LxListRecOf(MenuItem* item);
// Fills the list once (named defined lists, else the fill callback) and
// brings the cached values up to date.
void LxListUse(MenuItem* item);

// ---- groups of numbers ---------------------------------------------------------------
// "GROUP <from> <to> <step>" generates at most this many values; a larger
// group is refused, so that a typing slip cannot exhaust memory.
inline constexpr int kMaxGroupValues = 100000;
struct LxGroup {
  int stage = 0;  // 0 none, 1 FROM expected, 2 TO, 3 STEP, 4 complete
  double from = 0.0, to = 0.0, step = 0.0;
};
// Takes the next group number; false (message pending) for a refused one.
// `matrix` applies the matrix rules (TO must differ from FROM).
bool LxGroupTake(LxGroup& group, double value, bool matrix);
// The values of a complete group, from the lower end up, as whole numbers
// (`whole`) or by the double-precision conversion; false (message pending)
// when the group is refused.
bool LxGroupValues(const LxGroup& group, bool whole, std::vector<std::string>& values);

// ---- multiple list boxes -----------------------------------------------------------------
enum ListAction : int { kActInitial = 0, kActInclude = 1, kActExclude = 2, kActOnly = 3 };
struct LxMListState {
  TextList selected;
  std::vector<int> flags;  // over the current list contents
  int action = kActInitial;
  int defaultAction = kActInclude;
  bool required = false;
  bool actionGiven = false;
  bool markDue = false;
  int single = 1;  // 1 single operation, 0 inside parentheses
  LxGroup group;
  bool actionParsed = false;
};

// ---- matrices ------------------------------------------------------------------------------
inline constexpr int kMaxMatrixColumns = 10;
enum MatrixAction : int { kMatNone = 0, kMatExclude = 1, kMatInclude = 2, kMatInsert = 3,
                          kMatOnly = 4, kMatOverwrite = 5 };
struct LxMatrixState {
  bool built = false;
  std::vector<std::unique_ptr<MenuItem>> fields;  // one InputField per column
  std::vector<TextList> rows;                     // per column, the row values
  int action = kMatNone;
  int defaultAction = kMatInclude;
  bool required = false;
  bool locating = false;
  int position = 0;  // current row from 1, 0 the end
  int column = 0;
  LxGroup group;
  int single = 1;
  bool markDue = false;
  bool actionParsed = false;
  std::vector<std::string> pending;  // the values of the row being typed
};

struct LxListItemState {
  LxListRec rec;
  std::unique_ptr<MenuItem> maskField;
  LxMListState sel;
  LxMatrixState mat;
};
// The list state of every list item, by node; emptied when line mode takes
// a new menu tree (and by TtyResetForTest).
struct ListArea {
  std::unordered_map<const MenuItem*, std::unique_ptr<LxListItemState>> items;
};
inline ListArea listArea;
void ListAreaResetForTest();
LxListItemState& LxListState(MenuItem* item);

// A list box's value set from a text (a graphics pick, the window): with
// AppDef the text becomes the Default too; the item's display is refreshed.
void LxListBoxSetText(MenuItem* item, std::string_view text);
// Line-mode input, default answer, prompt, words and "?" of the list types.
int LxTtyListBoxInput(MenuItem* item, LxTtyToken& token);
int LxTtyMListBoxInput(MenuItem* item, LxTtyToken& token);
int LxTtyMatrixInput(MenuItem* item, LxTtyToken& token);
std::optional<std::string> LxTtyListDefault(MenuItem* item);
std::string LxTtyListPrompt(const MenuItem* item);
std::vector<std::string> LxTtyListChoices(MenuItem* item);
void LxTtyListShowChoices(MenuItem* item, const std::optional<std::string>& pattern);
void LxTtyListHelp(MenuItem* item, const std::optional<std::string>& pattern);
// Prints the rows of a matrix (LIST).
void LxMatrixList(MenuItem* item);
// Builds the column fields of a matrix, reporting count errors once.
void LxMatrixBuild(MenuItem* item);
// The journal form of a multiple list box or a matrix whose dialog was
// accepted in a window: "(", "ONLY", the selected values or one line per
// row, ")".  An empty one is journalled as "( EXCLUDE * )", which empties it
// on replay.
void LxListJournal(MenuItem* item);
// The value operations of the list types.
void LxListOpsInstall(MenuItem* item);

}  // namespace lorvix
