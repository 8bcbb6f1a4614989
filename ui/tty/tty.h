// Line mode: the typed form of the whole menu tree.
//
// A line is cut into tokens (the scanner), the tokens are queued and applied
// one by one to the current command level, a stack of menu nodes that records
// how deep the user has descended.  The item at the top of the stack takes
// the token (item input); navigation then moves on in dialog order, completes
// dialogs and buttons (dialog completion, which runs the callbacks with their
// action texts) and, when a command is complete, writes it to the journal in
// the same syntax, so that the journal replays as a command input file.
//
// Item input status, reported by every item's input routine:
//   1 the word closed the command level, 2 a child was chosen, 3 refused with
//   a message pending, 4 more input wanted (or no default), 5 complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/menu/menu.h"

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
  int exitCode = 0;  // the highest exit status asked for so far
  int transparentDepth = 0;
  int listingDepth = 0;
  bool lastEnteredNoLog = false;
  // A dialog a callback named under "OpenDialog": entered as the next
  // command, journalled as a "#" command, once the present one is complete.
  MenuItem* pendingDialog = nullptr;
  bool openingDialog = false;
  std::unordered_map<const MenuItem*, int> textCursor;  // text edits: next line
  // The help library's display of help-file topics by key (requester mode
  // 1 for line mode); 0 when a topic matched.  Null: no help file.
  int (*showHelpKeys)(int requester, const TextList& keys) = nullptr;
};
inline TtyState tty;
void TtyResetForTest();

void LxTtyMainLoop();  // never returns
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

int LxJnlOpen(MenuItem* startupItem);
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
};
inline CmdFileStack cmdFiles;
inline constexpr int kMaxCmdFileDepth = 32;

int LxCmdFileOpen();
void LxCmdFileQuery();
void LxCmdFileClose();
void CmdFilesResetForTest();

// ---- the start-up dialog's answers --------------------------------------------------------
std::string LxJnlDbsFilename(MenuItem* item);
std::string LxJnlDbsStatus(MenuItem* item);
void LxJnlDbsSetStatus(std::string_view text);

}  // namespace lorvix
