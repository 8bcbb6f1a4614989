/*
 * Runs the main window of the window front end: it makes the window and its controls, lays them
 * out, turns messages into typed commands, and also keeps the print window, hardcopy and
 * clipboard. Nearly all user input ends in LxTypedInput, which passes one line to line mode and
 * then brings prompt, choice list and toolbar up to date. LxCreateMainWindow must come first,
 * because it sets the window interface the rest calls and the hooks through which callbacks and
 * messages reach the window. LxGuiMainLoop then builds the controls, runs the start-up dialog and
 * dispatches messages until the quit message. The shared state is in frontEnd; LxMainLayout reads
 * it to place the controls, so a flag such as commandMode or commandFileOpen has to be set before
 * the layout is called.
 */
#include "lorvix/win/frontend.h"

#include <algorithm>
#include <cmath>

#include "startup/registry/invoka.h"
#include "startup/text/strlib.h"
#include "startup/util/args.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"
#include "lorvix/win/dialogs.h"
#include "lorvix/win/pages.h"

namespace lorvix {
namespace {

using win::Handle;
// Pixels left between neighbouring areas of the main window and at its edges; the size sums in
// LxMainLayout and GraphicsAttach both count on it.
constexpr int kAreaGap = 7;

// A toolbar button drawn from two bitmaps, named by up and down. A null tip becomes an empty
// tooltip, which LxMainBuild fills in afterwards for the status button.
struct BuiltinButton {
  int id;
  const char* up;
  const char* down;
  const char* tip;
};
constexpr BuiltinButton kToggle{kIdToggle, "TTYINPU", "TTYINPD", "Toggle command input mode"};
constexpr BuiltinButton kFixedButtons[] = {
    {kIdJnlOpen, "JNLOU", "JNLOD", "Read command input file"},
    {kIdJnlClose, "JNLCU", "JNLCD", "Close command input file"},
    {kIdCut, "CUTU", "CUTD", "Cut selected text to clipboard"},
    {kIdCopy, "COPYU", "COPYD", "Copy selected text to clipboard"},
    {kIdPaste, "PASTEU", "PASTED", "Paste text from clipboard"},
};

// A push button that stands for a line of typed input. The label is what the button shows and
// typed is what goes to line mode, and they can differ: "//" types ":" and "@1" types "@ 1".
struct LineButton {
  int id;
  const char* label;
  const char* tip;
  const char* typed;
  int sw;
};
// The order is the layout: LxMainLayout puts two entries on a row and treats the pair at index 6
// and 7 as the row shown while a command input file is open. Keep the count even, since the layout
// reads entry i + 1 without a check, and move that index when entries are inserted before the
// pair.
constexpr LineButton kLineButtons[] = {
    {kIdAbort, "..", "Abort current command", "..", 1},
    {kIdInsert, "#", "Insert new command", "#", 1},
    {kIdDefault, "//", "Select current default", ":", 1},
    {kIdRepeat, ";", "Select default repeatedly", ";", 1},
    {kIdHelp, "?", "Simple help", "?", 0},
    {kIdHelpMore, "??", "Extended help", "??", 0},
    {kIdRead, "@", "Read current command input file", "@", 1},
    {kIdReadOne, "@1", "Read one line from file", "@ 1", 1},
};

win::Api& Api() { return *frontEnd.api; }

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Application states are compared without regard to case; TxtEqualNoCase answers nonzero for equal
// texts.
bool AppStateSet(const char* name) {
  return std::any_of(availability.appStates.begin(), availability.appStates.end(),
                     [&](const std::string& s) { return strlib::TxtEqualNoCase(s, name) != 0; });
}

// The node at which no command is under way: the menu bar, or the tree's root when there is no
// menu bar. Comparing LxTtyCurrentNode with it tells whether a command is half given.
MenuItem* LineRoot() { return menuTree.menuBar != nullptr ? menuTree.menuBar : menuTree.root.get(); }

void Show(Handle w, bool on) {
  if (w != 0) Api().ShowWindow(w, on ? win::SW_SHOW : win::SW_HIDE);
}

// Gives 0 for a button that was not made, such as the status button of a program named STATUS.
// Show and the layout's add both pass over 0, so callers need no test of their own.
Handle Button(int id) {
  const auto it = frontEnd.buttons.find(id);
  return it != frontEnd.buttons.end() ? it->second : 0;
}

void MakeBuiltinButton(const BuiltinButton& b) {
  const win::Bitmap up = Api().LoadBitmap(b.up);
  const win::Bitmap down = Api().LoadBitmap(b.down);
  // The first button made with a bitmap sets the size of the whole toolbar. Its down bitmap is
  // used when the up bitmap did not load.
  if (frontEnd.buttonW == 0 && frontEnd.buttonH == 0) {
    const win::Bitmap& first = up.id != 0 ? up : down;
    frontEnd.buttonW = first.width;
    frontEnd.buttonH = first.height;
  }
  const Handle h = Api().CreateWindow("button", "", win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP | win::BS_OWNERDRAW,
                                      0, 0, 0, 0, frontEnd.main, b.id);
  frontEnd.buttons[b.id] = h;
  frontEnd.bitmaps[b.id] = {up, down};
  Api().SetButtonBitmaps(h, up, down);
  LxMainToolTip(h, b.tip != nullptr ? b.tip : "");
}

// ---- menus -------------------------------------------------------------------

// The identifier of a menu entry or toolbar button, kept over rebuilds.
int ItemId(const MenuItem* n) {
  const auto it = frontEnd.itemIds.find(n);
  if (it != frontEnd.itemIds.end()) return it->second;
  const int id = LxNextControlId();
  frontEnd.itemIds[n] = id;
  return id;
}

bool IsCommandEntry(const MenuItem* n) {
  return n->itemType == ItemType::MenuButton || n->itemType == ItemType::PushButton ||
         n->itemType == ItemType::ToggleButton;
}

// Works down the tree, filling each submenu before it is appended to its parent. Entries that may
// not be chosen are left out entirely, while insensitive ones stay in the menu and are marked as
// such in the last field of their MenuEntry.
void FillMenu(Handle menu, MenuItem* parent) {
  for (auto& c : parent->children) {
    MenuItem* n = c.get();
    if (!LxMayBeChosen(n)) continue;
    if (n->itemType == ItemType::Separator) {
      Api().AppendMenu(menu, win::MenuEntry{"", 0, 0, true});
    } else if (n->itemType == ItemType::PullDown) {
      const Handle sub = Api().CreateMenu();
      // Remembers which pull-down a submenu handle stands for.
      frontEnd.pullDowns[sub] = n;
      FillMenu(sub, n);
      Api().AppendMenu(menu, win::MenuEntry{n->label.empty() ? "" : n->label.front(), 0, sub, false,
                                            !LxSensitive(n)});
    } else if (const std::optional<std::string> label = LxDisplayLabel(n); IsCommandEntry(n) && label) {
      // An entry that opens a dialog says so with "...".
      const int id = ItemId(n);
      frontEnd.menuItems[id] = n;
      Api().AppendMenu(menu, win::MenuEntry{*label, id, 0, false, !LxSensitive(n)});
    }
  }
}

void BuildMenuBar() {
  MenuItem* bar = menuTree.menuBar;
  if (bar == nullptr) return;
  // The submenu handles recorded here belong to the previous menu, so the map is emptied before
  // FillMenu records the new ones.
  frontEnd.pullDowns.clear();
  frontEnd.menuItems.clear();
  frontEnd.menu = Api().CreateMenu();
  FillMenu(frontEnd.menu, bar);
  Api().SetMenu(frontEnd.main, frontEnd.menu);
}

// Hook for changes in the menu tree. A change before the main window exists needs no work, as
// LxMainBuild builds the bar later.
void MenusChanged(MenuItem*) {
  if (frontEnd.main != 0) BuildMenuBar();
}

// A menu entry is carried out as the line-mode command it names: the words
// of its pull-downs and its own, typed into the command line, so that the
// command is journalled as typed.
void ActivateMenuItem(MenuItem* item) {
  std::vector<std::string> words;
  // Climbs from the entry to the bar, so the words come out innermost first and are joined in
  // reverse. An entry "Save" under the pull-down "File" gives "File Save", provided
  // LxTtyChoiceWord returns those labels unchanged. Nodes without a label add no word.
  for (const MenuItem* n = item; n != nullptr && n != menuTree.menuBar; n = n->parent) {
    if (!n->label.empty()) words.push_back(LxTtyChoiceWord(false, n));
  }
  std::string line;
  for (auto it = words.rbegin(); it != words.rend(); ++it) line += (line.empty() ? "" : " ") + *it;
  // The words are a path from the top of the tree, so a command still under way is abandoned with
  // ".." before they are typed.
  if (LxTtyCurrentNode() != LineRoot()) {
    LxOutputEcho("..\r\n");
    LxTypedInput(1, "..\r\n");
  }
  LxOutputEcho(line + "\r\n");
  LxTypedInput(1, line + "\r\n");
}

// Looks at the first child alone; a dialog standing later among the children does not count.
bool OpensDialog(const MenuItem* item) {
  const MenuItem* first = LxMenuFirstChild(item);
  return first != nullptr && first->itemType == ItemType::DialogBox;
}

// ---- command-input area -----------------------------------------------------------

void CommandAreaCreate() {
  if (frontEnd.commandLine != 0) return;
  const std::uint32_t child = win::WS_CHILD | win::WS_VISIBLE;
  frontEnd.prompt = Api().CreateWindow("static", "#", child, 0, 0, 0, 0, frontEnd.main, kIdPrompt);
  frontEnd.commandLine = Api().CreateWindow(
      "edit", "", child | win::WS_BORDER | win::ES_MULTILINE | win::ES_AUTOHSCROLL | win::ES_AUTOVSCROLL, 0, 0,
      0, 0, frontEnd.main, kIdCommandLine);
}

// Made once, like the command line. LBS_NOTIFY is what makes the list report a selection to the
// main window, and without a sort style the words stay in the order LxCommandListFill adds them,
// which the default's index depends on.
void CommandButtonsCreate() {
  if (frontEnd.choiceList != 0) return;
  frontEnd.choiceList = Api().CreateWindow(
      "listbox", "Lorvix ListBox",
      win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER | win::WS_VSCROLL | win::WS_HSCROLL | win::LBS_NOTIFY, 0,
      0, 0, 0, frontEnd.main, LxNextControlId());
  for (const LineButton& b : kLineButtons) {
    const Handle h = Api().CreateWindow("button", b.label, win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP, 0,
                                        0, 0, 0, frontEnd.main, b.id);
    frontEnd.lineButtons[b.id] = h;
    LxMainToolTip(h, b.tip);
  }
}

std::string CurrentPrompt() {
  const std::string p = LxTtyPrompt();
  return p.empty() ? std::string(" ") : p;
}

// Echoes before processing, so that the command stands in the output area above whatever carrying
// it out prints there.
void Hand(int sw, const std::string& text) {
  LxOutputEcho(text);
  LxTypedInput(sw, text);
}

void ToggleCommandMode() {
  const std::string prompt = CurrentPrompt();
  if (frontEnd.commandMode) {
    frontEnd.commandMode = false;
    // The mode is cleared first, but if the command is still not at the top after "..",
    // LxTypedInput with 1 turns it on again. The lines below therefore read commandMode afresh
    // instead of assuming it is off.
    if (LxTtyCurrentNode() != LineRoot()) Hand(1, "..\r\n");
  } else {
    frontEnd.commandMode = true;
  }
  CommandAreaCreate();
  CommandButtonsCreate();
  LxCommandListFill(frontEnd.commandMode ? CurrentPrompt() : prompt);
  LxMainLayout();
  Api().UpdateWindow(frontEnd.main);
  // The user turned command input on to type: the command line has the focus.
  if (frontEnd.commandMode) Api().SetFocus(frontEnd.commandLine);
}

void CommandLineChanged() {
  if (!frontEnd.commandMode) return;
  const std::string text = Api().GetWindowText(frontEnd.commandLine);
  // The change notice arrives at each edit of the line. Text is left to grow until it ends in a
  // line feed, that is, until Return is pressed at its end; an emptied line is ignored as well.
  if (text.empty() || text.back() != '\n') return;
  Hand(1, text);
}

void ChoiceSelected() {
  if (!frontEnd.commandMode) return;
  const long i = Api().SendMessage(frontEnd.choiceList, win::LB_GETCURSEL, 0, 0);
  // A local copy, so that the text taken from it stays valid while Hand leads to the list box
  // being emptied and filled again. The range test below also covers the -1 given when nothing is
  // selected.
  const std::vector<std::string> items = Api().ListItems(frontEnd.choiceList);
  if (i < 0 || i >= static_cast<long>(items.size())) return;
  const std::string& text = items[static_cast<std::size_t>(i)];
  // The separator is not a command: its selection is taken back and typing goes on in the command
  // line.
  if (text == kChoiceSeparator) {
    Api().SendMessage(frontEnd.choiceList, win::LB_SETCURSEL, -1, 0);
    Api().SetFocus(frontEnd.commandLine);
    return;
  }
  Hand(1, text + "\r\n");
}

// The folder part of a path: everything before its file name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  // The separator stays on the result and either slash counts: "data/run.jnl" gives "data/", and a
  // bare "run.jnl" gives an empty folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Answers true when the identifier belongs to one of the fixed controls, even if nothing was done,
// for example after a cancelled file dialog. False tells LxMainWndProc to look for a menu entry or
// toolbar item with that number.
bool HandleCommand(int id, int code) {
  switch (id) {
    case kIdToggle:
      ToggleCommandMode();
      return true;
    case kIdStatus: {
      int status = 0;
      LxHelpStatusCbk("+Sta+Run+Acc", status);
      return true;
    }
    case kIdCut: case kIdCopy: case kIdPaste:
      // Gives 1, 2 or 3 for LxClipboardCommand, so the three identifiers must stay consecutive in
      // the order cut, copy, paste.
      LxClipboardCommand(id - kIdCut + 1);
      return true;
    case kIdJnlOpen: {
      const std::optional<std::string> path =
          Api().GetOpenFileName(frontEnd.main, "Command Input File", "Journal file (*.JNL)|*.jnl|All files (*.*)|*.*",
                                frontEnd.commandFolder, "jnl", true);
      if (!path) return true;
      // Kept so that the next file dialog starts in the same folder.
      frontEnd.commandFolder = FolderOf(*path);
      // One quoted word, so that a path with blanks or special characters
      // stays one file name.
      LxTypedInput(1, "@ " + LxJnlQuoteValue(*path) + "\r\n");
      return true;
    }
    case kIdJnlClose:
      Hand(1, "@..\r\n");
      return true;
    case kIdCommandLine:
      if (code == win::EN_CHANGE) CommandLineChanged();
      return true;
    default:
      break;
  }
  for (const LineButton& b : kLineButtons) {
    if (b.id != id) continue;
    // With command mode off the press has no effect, but it still counts as handled.
    if (frontEnd.commandMode && frontEnd.choiceList != 0) Hand(b.sw, std::string(b.typed) + "\r\n");
    return true;
  }
  return false;
}

// ---- graphics window ------------------------------------------------------------

void GraphicsAttach(Handle g) {
  if (frontEnd.graphics != 0 || g == 0 || !Api().IsWindow(g)) return;
  frontEnd.graphics = g;
  const bool cmd = frontEnd.commandMode;
  const int rh = frontEnd.rowH;
  const int listW = 12 * frontEnd.charW + 3, lbW = 10 + 2 * frontEnd.charW;
  const int commandH = Round(6 + rh * frontEnd.ratio + 3) + (frontEnd.oldPlatform ? 1 : 0);
  const int promptH = Round(rh * frontEnd.ratio + 1);
  const int extraW = 2 * kAreaGap + (cmd ? listW + 2 * lbW + kAreaGap : 0);
  const int extraH = Round(4.2 * rh + 3 * kAreaGap) + (cmd ? commandH + promptH + kAreaGap : 0);
  const win::Rect d = Api().DesktopRect();
  int side = std::min(d.width() - extraW, d.height() - extraH) - 20;
  // On a 1024 by 768 desktop with a row height of 21 and command mode off, the extras are 14 and
  // 109. The room left is min(1010, 659) - 20 = 639, but 0.7 of the height is 538, so the side is
  // 538 and the window becomes at least 552 wide and 647 high.
  side = std::min({side, Round(0.7 * d.width()), Round(0.7 * d.height())});
  const win::Rect client = Api().GetClientRect(frontEnd.main);
  const win::Rect at = Api().GetWindowRect(frontEnd.main);
  const int w = std::max(extraW + side, client.width());
  const int h = extraH + side;
  // The limit on the right is applied last, so when the window is too wide for both limits it
  // gives way on the left. The top is worked out the same way.
  const int left = std::min(std::max(d.left + 10, at.left - side / 2), d.right - w - 10);
  const int top = std::min(std::max(d.top + 10, at.top - side / 2), d.bottom - h - 10);
  // The window's own procedure is kept, because LxGraphicsWndProc passes each message on to it.
  frontEnd.graphicsProc = Api().SubclassWindow(g, LxGraphicsWndProc);
  LxMainToolTip(g, "");
  Api().MoveWindow(frontEnd.main, left, top, w, h);
  LxMainLayout();
}

}  // namespace

void FrontEndResetForTest() { frontEnd = FrontEndState{}; }

int LxNextControlId() { return ++frontEnd.nextId; }

// Entries are appended, and LxMainBuild relies on the newest being last.
void LxMainToolTip(Handle control, const std::string& text) { frontEnd.tooltips.emplace_back(control, text); }

// Returns 0 when there is no window system interface or the window cannot be made, and 1 once the
// hooks are in place. A class that could not be registered is reported, and creation is tried all
// the same.
int LxCreateMainWindow(const std::string& programName) {
  frontEnd.api = win::Current();
  if (frontEnd.api == nullptr) return 0;
  (void)programName;
  if (!Api().RegisterClass(kMainClass, LxMainWndProc)) {
    Api().MessageBox(0, "WiStart:Could not register main window!", "", win::Icon::None, false);
  }
  win::Rect d = Api().DesktopRect();
  // A desktop that reports no size is taken as 1024 by 768, which gives the default place and size
  // below.
  if (d.width() <= 0 || d.height() <= 0) d = win::Rect{0, 0, 1024, 768};
  const int W = d.width();
  int left = 204, width = 600, height = 350;
  // Narrower desktops move the window left and then shrink it: 800 gives left 154 and width 600,
  // while 640 gives left 104, height 300 and width 640 - 104 = 536.
  if (W < 1024 && W >= 800) {
    left = 154;
  } else if (W < 800) {
    left = 104;
    height = 300;
    width = W - 104 < 0 ? 600 : std::min(W - 104, 600);
  }
  frontEnd.main = Api().CreateWindow(kMainClass, "Lorvix Application", win::WS_OVERLAPPEDWINDOW | win::WS_CLIPCHILDREN,
                                     left, 0, width, height, 0, 0);
  if (frontEnd.main == 0) return 0;
  // Needs the main window, which is the parent of the control it measures, and must come before
  // the frame sizes derived from charW and rowH.
  LxMeasureMetrics();
  LxPrintInit(startState.version.title.empty() ? startState.programName : startState.version.title, frontEnd.main);
  frontEnd.frameW = 3 + frontEnd.charW;
  frontEnd.frameH = 3 + frontEnd.rowH;
  if (menuTree.root) menuTree.root->window = frontEnd.main;
  if (menuTree.mainWindow != nullptr) menuTree.mainWindow->window = frontEnd.main;
  utilka::ArgSetInt("HWND", frontEnd.main);
  utilka::ArgSetInt("HINST", 1);
  // Which toolbar buttons are shown depends on availability, so a change there simply runs the
  // layout again.
  availability.toolBarChanged = LxMainLayout;
  // A dialog the application asks to open becomes the next command typed,
  // except while a command input file is read: the file goes on with its
  // own commands.
  // The callback protocol shows the wait cursor while a callback runs and
  // hands on the application's main title (the program title, two blanks
  // and its text).
  callbackState.windowMode = true;
  callbackState.hooks.waitCursor = [](bool on) {
    if (on) LxBusyCursor();
    else LxNormalCursor();
  };
  callbackState.hooks.mainTitle = [](const std::string& title) {
    // The prefix is taken off because LxSetMainTitle puts it back. With the program title "Prog",
    // "Prog  Case 1" is handed on as "Case 1" and shown as "Prog  Case 1" again. A title without
    // the prefix is shown as it is.
    const std::string prefix = startState.version.title + "  ";
    if (title.starts_with(prefix)) LxSetMainTitle(title.substr(prefix.size()));
    else if (frontEnd.main != 0) Api().SetWindowText(frontEnd.main, title);
  };
  callbackState.hooks.updateDialog = LxDialogUpdate;
  callbackState.hooks.interruptShow = LxInterruptShow;
  callbackState.hooks.interruptClose = LxInterruptClose;
  // The poll's answer is dropped here; an Abort takes effect through line mode's interrupt
  // request, which the poll also sets.
  callbackState.hooks.interruptPoll = [] { LxInterruptPoll(); };
  callbackState.hooks.openDialog = [](MenuItem* d) {
    if (!tty.readingFromFile) tty.pendingDialog = d;
  };
  // LxGuiMsgBox refuses every message until this is set.
  frontEnd.boxesEnabled = true;
  startState.mainWindowExists = true;
  msgList.windowOutput = LxGuiMsgBox;
  // The display gone, or the terminal hung up: the session ends as EXIT
  // ends it, the database saved, with no window left to tell it in.
  win::SetLostHook([] {
    frontEnd.boxesEnabled = false;
    LxExitProgram(0);
  });
  return 1;
}

// Takes the row height from an invisible combo box, so that rows fit such a control, and falls
// back to 21 if it reports no height. The ratio relates text height to row height: characters 16
// high in a row of 24 give 18 / 24 = 0.75. In the layout, rowH times ratio is thus the character
// height plus 2.
void LxMeasureMetrics() {
  const Handle probe = Api().CreateWindow("combobox", "", win::WS_CHILD | win::CBS_DROPDOWNLIST, 0, 0, 1, 1,
                                          frontEnd.main, LxNextControlId());
  const win::CharSize v = Api().FontCharSize('V');
  const win::CharSize c = Api().FontCharSize('C');
  frontEnd.charW = std::max(v.width, c.width);
  frontEnd.rowH = Api().GetClientRect(probe).bottom + 1;
  if (frontEnd.rowH <= 1) frontEnd.rowH = 21;
  frontEnd.ratio = static_cast<float>(std::max(v.height, c.height) + 2) / static_cast<float>(frontEnd.rowH);
}

// Makes the menu, the toolbar buttons and the output area. The controls start with no size and get
// their places from the layout at the end, so a new control must be created before that call and
// be placed by it.
void LxMainBuild() {
  BuildMenuBar();
  // A hook that is already set is left alone.
  if (menuTree.menuBar != nullptr && menuTree.menuBar->ops.menusChanged == nullptr) {
    menuTree.menuBar->ops.menusChanged = MenusChanged;
  }
  // Made first, so its bitmap decides the size of the toolbar buttons.
  MakeBuiltinButton(kToggle);
  // A program named STATUS gets no status button; the comparison answers 0 when the names differ.
  if (strlib::TxtEqualNoCase(startState.programName, "STATUS") == 0) {
    const bool plain = startState.programName.empty() ||
                       strlib::TxtEqualNoCase(startState.programName, "QUELM MANAGER") != 0;
    MakeBuiltinButton(BuiltinButton{kIdStatus, "STATUSU", "STATUSD", nullptr});
    // Replaces the empty tooltip that MakeBuiltinButton has just appended, so no other tooltip may
    // be added between the two steps.
    frontEnd.tooltips.back().second =
        plain ? std::string("QUELM Status Lists") : "Status List for " + startState.programName;
  }
  for (const BuiltinButton& b : kFixedButtons) MakeBuiltinButton(b);
  if (menuTree.mainWindow != nullptr) {
    for (auto& c : menuTree.mainWindow->children) {
      if (c->itemType != ItemType::ToolBar) continue;
      for (auto& b : c->children) {
        // A toolbar item without a label gets no window, and the layout then skips it.
        if (b->itemType != ItemType::PushButton || b->label.empty()) continue;
        const int id = ItemId(b.get());
        frontEnd.menuItems[id] = b.get();
        frontEnd.buttons[id] = Api().CreateWindow("button", b->label.front(), win::WS_CHILD | win::WS_VISIBLE,
                                                  0, 0, 0, 0, frontEnd.main, id);
      }
    }
  }
  frontEnd.output = Api().CreateWindow(
      "edit", "",
      win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER | win::WS_HSCROLL | win::WS_VSCROLL | win::ES_MULTILINE |
          win::ES_AUTOHSCROLL | win::ES_AUTOVSCROLL | win::ES_READONLY | win::ES_WANTRETURN,
      0, 0, 0, 0, frontEnd.main, LxNextControlId());
  LxMainLayout();
}

// Works out all sizes from the client area first and then moves and shows the controls. It can be
// called at any time, does nothing before the main window exists, and tolerates controls not yet
// made.
void LxMainLayout() {
  if (frontEnd.main == 0) return;
  win::Api& api = Api();
  const win::Rect c = api.GetClientRect(frontEnd.main);
  const int L = c.left, T = c.top, R = c.right, B = c.bottom;
  const int bw = frontEnd.buttonW, bh = frontEnd.buttonH, cw = frontEnd.charW, rh = frontEnd.rowH;
  const float ratio = frontEnd.ratio;
  const bool cmd = frontEnd.commandMode;
  MainLayout& l = frontEnd.layout;

  // 1. The toolbar row: controls, 0 for a gap.
  std::vector<Handle> row;
  bool any = false;
  const auto add = [&](Handle h) {
    if (h == 0) return;
    row.push_back(h);
    any = true;
  };
  // A gap follows a group only if the group put something in the row, so an empty group leaves no
  // double space.
  const auto gap = [&](bool added) {
    if (added) row.push_back(0);
  };
  if (const Handle s = Button(kIdStatus)) {
    add(s);
    gap(true);
  }
  if (!AppStateSet("NoLinemodeToolbar")) {
    const std::size_t before = row.size();
    add(Button(kIdToggle));
    add(Button(kIdJnlOpen));
    // The close button is in the row only while a command input file is open, which is why
    // LxTypedInput updates commandFileOpen before it asks for a layout.
    if (frontEnd.commandFileOpen) add(Button(kIdJnlClose));
    else Show(Button(kIdJnlClose), false);
    gap(row.size() != before);
  } else {
    for (const int id : {kIdToggle, kIdJnlOpen, kIdJnlClose}) Show(Button(id), false);
  }
  if (!AppStateSet("NoClipboardToolbar")) {
    const std::size_t before = row.size();
    for (const int id : {kIdCut, kIdCopy, kIdPaste}) add(Button(id));
    gap(row.size() != before);
  } else {
    for (const int id : {kIdCut, kIdCopy, kIdPaste}) Show(Button(id), false);
  }
  if (menuTree.mainWindow != nullptr) {
    for (auto& t : menuTree.mainWindow->children) {
      if (t->itemType != ItemType::ToolBar) continue;
      const std::size_t before = row.size();
      for (auto& b : t->children) {
        const auto id = frontEnd.itemIds.find(b.get());
        const Handle h = id != frontEnd.itemIds.end() ? Button(id->second) : 0;
        if (h == 0) continue;
        // A toolbar item that is unavailable or insensitive is hidden, not greyed, and the buttons
        // after it close up.
        if (LxAvailable(b.get()) && LxSensitive(b.get())) add(h);
        else Show(h, false);
      }
      gap(row.size() != before);
    }
  }
  l.toolRow = any;

  // 2. The command-input area.
  l.listW = 12 * cw + 3;
  l.listH = B - T - kAreaGap;
  l.buttonW = 10 + 2 * cw;
  l.buttonH = rh;
  // As rh times ratio is the character height plus 2, the command line gets the character height
  // plus 11 and the prompt the character height plus 3: 27 and 19 for characters 16 high.
  l.commandH = Round(6 + rh * ratio + 3) + (frontEnd.oldPlatform ? 1 : 0);
  l.promptH = Round(rh * ratio + 1);
  const int cmdWidth = cmd ? 2 * l.buttonW + 3 * kAreaGap + l.listW : 0;
  const int cmdHeight = cmd ? l.promptH + l.commandH : 0;
  const int rowHeight = any ? bh + kAreaGap : 0;
  const bool graphics = frontEnd.graphics != 0;
  if (!graphics) {
    // 3.
    l.outputW = R - L - 2 * kAreaGap - cmdWidth;
    l.outputH = B - T - 2 * kAreaGap - rowHeight - cmdHeight;
    l.graphicsW = l.graphicsH = 0;
  } else {
    // 4. A square graphics area.
    const int F = R - L - 2 * kAreaGap;
    l.outputH = 3 * rh;
    l.graphicsW = F - cmdWidth;
    l.graphicsH = B - T - 4 * kAreaGap - 3 * rh - rowHeight - cmdHeight;
    // The picture takes the shorter side, and the spare room goes to a neighbour: spare width to
    // the choice list in command mode, spare height to the output area. With 538 by 525 available
    // the picture is 525 square, and a visible list becomes 13 wider.
    if (l.graphicsH < l.graphicsW) {
      if (cmd) l.listW += l.graphicsW - l.graphicsH;
      l.graphicsW = l.graphicsH;
    } else if (l.graphicsH > l.graphicsW) {
      l.outputH += l.graphicsH - l.graphicsW;
      l.graphicsH = l.graphicsW;
    }
    l.outputW = F;
    // Beside a picture the list ends where the picture ends, because the output area below runs
    // the full width.
    l.listH = l.graphicsH;
  }

  // 5. The toolbar row, hidden past the output width.
  int x = L + kAreaGap, y = T + kAreaGap;
  for (const Handle h : row) {
    if (h == 0) {
      x += kAreaGap;
      continue;
    }
    if (x + bw <= l.outputW) {
      api.MoveWindow(h, x, y, bw, bh);
      Show(h, true);
    } else {
      Show(h, false);
    }
    // The position advances past hidden buttons too, so once one does not fit none after it is
    // shown.
    x += bw;
  }
  if (any) {
    y += bh + kAreaGap;
    x = L + kAreaGap;
  }
  // 6., 7.
  if (graphics) {
    api.MoveWindow(frontEnd.graphics, x, y, l.graphicsW, l.graphicsH);
    y += l.graphicsH + kAreaGap;
  }
  api.MoveWindow(frontEnd.output, x, y, l.outputW, l.outputH);
  // 8.
  const bool line = cmd && frontEnd.commandLine != 0;
  if (line) {
    api.MoveWindow(frontEnd.prompt, L + kAreaGap, y + l.outputH + kAreaGap, l.outputW, l.promptH);
    api.MoveWindow(frontEnd.commandLine, L + kAreaGap, y + l.outputH + kAreaGap + l.promptH, l.outputW, l.commandH);
  }
  Show(frontEnd.prompt, line);
  Show(frontEnd.commandLine, line);
  // 9. The line-mode buttons, four rows of two, and the choice list.
  const bool list = cmd && frontEnd.choiceList != 0;
  if (list) {
    // The buttons stand to the right of the picture if there is one, otherwise to the right of the
    // output area.
    const int bx = (graphics ? l.graphicsW : l.outputW) + 2 * kAreaGap;
    int by = T + kAreaGap;
    for (std::size_t i = 0; i < std::size(kLineButtons); i += 2) {
      const bool fileRow = i == 6;
      for (std::size_t k = 0; k < 2; ++k) {
        const Handle h = frontEnd.lineButtons[kLineButtons[i + k].id];
        api.MoveWindow(h, bx + static_cast<int>(k) * (l.buttonW + kAreaGap), by, l.buttonW, l.buttonH);
        Show(h, !fileRow || frontEnd.commandFileOpen);
      }
      by += l.buttonH + kAreaGap;
    }
    api.MoveWindow(frontEnd.choiceList, bx + 2 * (l.buttonW + kAreaGap), T + kAreaGap, l.listW, l.listH);
  } else {
    for (const auto& [id, h] : frontEnd.lineButtons) Show(h, false);
  }
  Show(frontEnd.choiceList, list);
}

long LxMainWndProc(Handle w, unsigned msg, long wparam, long lparam) {
  // Handlers in the event registry come first; a message they consume goes no further.
  if (LxEventDispatch(w, msg, wparam, lparam) != 0) return 0;
  switch (msg) {
    case win::WM_DESTROY:
      Api().PostQuitMessage(0);
      return 0;
    case win::WM_SIZE:
      // A minimised window is left alone, since there is no useful client area to lay out.
      if (wparam == win::SIZE_RESTORED || wparam == win::SIZE_MAXIMIZED) LxMainLayout();
      return 0;
    case win::WM_SETFOCUS:
      if (frontEnd.commandLine != 0) Api().SetFocus(frontEnd.commandLine);
      return 0;
    case win::WM_CLOSE:
      LxExitProgram(0);
    case win::WM_COMMAND: {
      const int id = win::LowWord(wparam), code = win::HighWord(wparam);
      // The choice list is recognised by its handle because its identifier was drawn from the
      // running numbers and is not one of the fixed ones.
      if (lparam != 0 && frontEnd.choiceList != 0 && lparam == frontEnd.choiceList) {
        if (code == win::LBN_SELCHANGE) ChoiceSelected();
        return 0;
      }
      if (HandleCommand(id, code)) return 0;
      const auto it = frontEnd.menuItems.find(id);
      if (it == frontEnd.menuItems.end() || it->second->itemType == ItemType::DialogBox) return 0;
      // An entry that opens a dialog opens its window; the dialog's OK is
      // journalled as the line-mode command.  Any other entry is typed as
      // its command.
      if (OpensDialog(it->second)) LxMenuButtonActivate(it->second);
      else ActivateMenuItem(it->second);
      return 0;
    }
    case win::WM_PARENTNOTIFY:
      if (win::LowWord(wparam) == static_cast<int>(win::WM_LBUTTONDOWN)) {
        const int x = win::LowWord(lparam), y = win::HighWord(lparam);
        const auto inside = [&](Handle h) {
          if (h == 0) return false;
          const win::Rect r = Api().GetWindowRect(h);
          return x > r.left && x < r.right && y > r.top && y < r.bottom;
        };
        if (inside(frontEnd.commandLine)) LxClipboardTarget(frontEnd.commandLine, nullptr);
        else if (inside(frontEnd.output)) LxClipboardTarget(frontEnd.output, nullptr);
      }
      if (frontEnd.commandLine != 0) Api().SetFocus(frontEnd.commandLine);
      return 0;
    case win::WM_USER:
      // In this message lparam says what happened and wparam carries the graphics window. A lost
      // picture is just noted here; LxGraphicsRedraw does the work from the main loop.
      if (lparam == kGraphicsPictureLost) {
        if (frontEnd.graphics != 0 && static_cast<Handle>(wparam) == frontEnd.graphics) frontEnd.redrawWanted = true;
      } else if (lparam == kGraphicsNew) {
        GraphicsAttach(static_cast<Handle>(wparam));
      }
      return 0;
    default:
      (void)w;
      return 0;
  }
}

long LxGraphicsWndProc(Handle w, unsigned msg, long wparam, long lparam) {
  const int x = win::LowWord(lparam), y = win::HighWord(lparam);
  const int code = (wparam & win::MK_SHIFT) != 0 ? 2 : (wparam & win::MK_CONTROL) != 0 ? 3 : 1;
  // The window's own procedure sees the message first, and its result is returned unchanged
  // whatever is done below.
  const long r = frontEnd.graphicsProc ? frontEnd.graphicsProc(w, msg, wparam, lparam) : 0;
  switch (msg) {
    case win::WM_MOUSEMOVE:
      frontEnd.moveX = x;
      frontEnd.moveY = y;
      break;
    case win::WM_LBUTTONDOWN:
      frontEnd.downX = x;
      frontEnd.downY = y;
      frontEnd.downCode = code;
      break;
    case win::WM_LBUTTONUP:
      // A pick is a press and release with the same modifier (1 none, 2 Shift, 3 Control, Shift
      // winning over Control) less than 3 pixels apart in each direction. A longer movement is a
      // drag and picks nothing.
      if (code == frontEnd.downCode && std::abs(x - frontEnd.downX) < 3 && std::abs(y - frontEnd.downY) < 3) {
        const int h = Api().GetClientRect(w).height();
        frontEnd.downCode = 0;
        // The point reported is where the button went down, with y counted from the bottom edge: a
        // press at y 100 in a window 400 high is reported as 300. The code was cleared above so
        // that another release without a press does not pick again.
        LxGraPointPicked(w, frontEnd.downX, h - frontEnd.downY, 1, code);
      }
      break;
    default:
      break;
  }
  return r;
}

int LxGuiMainLoop() {
  LxMainBuild();
  // A blank text leaves the plain program title. This also sets frontEnd.title, which the start-up
  // dialog below is given.
  LxSetMainTitle(" ");
  // Shown first, so that the frame the window system gives it is known
  // when the print window is stacked.
  LxShowMainWindow();
  LxTextWinStack();
  frontEnd.startupRunning = true;
  const int answer = LxCreateJnlDbs(frontEnd.title);
  frontEnd.startupRunning = false;
  LxTtyStartupFinish(answer == 1 ? 1 : -1);
  if (const std::optional<std::string> file = LxTtyArgument("COMMAND-FILE")) {
    // Typed after the start-up is finished. The 0 keeps this line from turning on command mode by
    // itself when the file leaves a command unfinished.
    LxTypedInput(0, "@ " + LxJnlQuoteValue(*file) + "\r\n");
  }
  if (const std::optional<std::string> forced = LxTtyArgument("FORCED-EXIT");
      forced && strlib::TxtEqualNoCase(*forced, "ON") != 0) {
    LxExitProgram(0);
  }
  win::Msg m;
  for (;;) {
    // Done before each wait for a message, so that a loss noted while the last message was handled
    // is repaired before the loop blocks.
    LxGraphicsRedraw();
    if (!Api().GetMessage(m)) break;
    Api().DispatchMessage(m);
  }
  return 0;
}

void LxGraphicsRedraw() {
  // A loss reported while a callback ran (one that waits for a pick
  // dispatches messages) waits for it to end.
  if (!frontEnd.redrawWanted || callbackState.inCallback) return;
  // Cleared before the callback runs, so a loss reported during the redraw is kept for the next
  // turn of the loop. If no redraw callback is registered, the request is dropped.
  frontEnd.redrawWanted = false;
  if (invoka::InvokaLookup(kRedrawCallback) == nullptr) return;
  XSRSET();
  LxCbkPrepare(nullptr);
  const int status = LxCbkCall(kRedrawCallback, kRedrawAction);
  if (status == -1) LxTerminate(0);
  if (status == 0) LxCbkFinish(nullptr);
}

// Returns 0 without echoing when boxes are off, otherwise 1. Levels 100, 101, 102 and 110 also
// open a box if there is an owner: 0 means no box, 1 a box without an owner window, and another
// value is the owner's handle. Level 102 first brings up the main window and beeps.
int LxGuiMsgBox(int level, long owner, const std::string& text) {
  if (!frontEnd.boxesEnabled) return 0;
  LxOutputEcho(text);
  const bool boxed = level == 100 || level == 101 || level == 102 || level == 110;
  if (!boxed || owner == 0) return 1;
  const win::Icon icon = level == 100   ? win::Icon::Information
                         : level == 101 ? win::Icon::Exclamation
                         : level == 102 ? win::Icon::Stop
                                        : win::Icon::Question;
  if (level == 102) {
    LxShowMainWindow();
    Api().Beep();
  }
  const bool noOwner = owner == 1;
  Api().MessageBox(noOwner ? 0 : static_cast<Handle>(owner), text, "", icon, noOwner && (level == 101 || level == 102));
  return 1;
}

void LxSetMainTitle(const std::string& text) {
  // The base title is stored even before there is a window, and falls back to the program name
  // when the version has no title.
  frontEnd.title = startState.version.title.empty() ? startState.programName : startState.version.title;
  const bool blank = strlib::Trimmed(text).empty();
  if (frontEnd.main != 0) Api().SetWindowText(frontEnd.main, blank ? frontEnd.title : frontEnd.title + "  " + text);
}

std::string LxTextToCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Line feeds that already follow a carriage return are left as they are, so converting a text
    // twice is harmless: "a\nb\r\n" becomes "a\r\nb\r\n" and then stays so.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// Adds text at the end of an edit control, dropping old text when the limit would be passed. A
// limit of 0 or less means none. The limit decides when to trim and is not an exact cap: a single
// addition at least as long as the limit replaces everything and is kept whole.
void LxEditAppend(Handle edit, const std::string& text, int limit) {
  if (edit == 0) return;
  const std::string t = LxTextToCrLf(text);
  const std::string now = Api().GetWindowText(edit);
  const std::size_t lim = static_cast<std::size_t>(std::max(limit, 0));
  if (now.empty() || (lim > 0 && lim <= t.size())) {
    Api().SetWindowText(edit, t);
    return;
  }
  if (lim > 0 && now.size() + t.size() > lim) {
    // The older half of the lines goes.
    const std::size_t end = now.find('\n', now.size() / 2);
    Api().SetWindowText(edit, end == std::string::npos ? std::string() : now.substr(end + 1));
  }
  Api().EditAppend(edit, t);
}

void LxOutputEcho(const std::string& text) {
  // Text echoed before the output area exists is dropped.
  if (frontEnd.output == 0) return;
  std::string t = text;
  if (t.empty() || t.back() != '\n') t += "\r\n";
  LxEditAppend(frontEnd.output, t, kOutputLimit);
}

void LxBusyCursor() {
  if (frontEnd.api != nullptr) Api().SetWaitCursor(true);
}
void LxNormalCursor() {
  if (frontEnd.api != nullptr) Api().SetWaitCursor(false);
}

void LxShowMainWindow() {
  if (frontEnd.main != 0) Api().ShowWindow(frontEnd.main, win::SW_SHOWNORMAL);
}

// ---- the print window ------------------------------------------------------

namespace {

constexpr int kTextMargin = 4;

void TextWinClear(TextWin& t) {
  if (t.edit != 0) Api().SetWindowText(t.edit, "");
}
void TextWinStop(TextWin& t) {
  // Sets the flag that makes LxPrintWinText turn text away until LxPrintWinReset clears it.
  if (&t == &frontEnd.printWin) frontEnd.printStop = true;
}
void TextWinPrintAll(TextWin& t) {
  if (t.edit != 0) LxHardcopy(t, Api().GetWindowText(t.edit));
}
void TextWinPrintSel(TextWin& t) {
  if (t.edit != 0) LxHardcopy(t, Api().EditSelection(t.edit));
}

struct TextButton {
  const char* label;
  const char* tip;
  void (*handler)(TextWin&);
};
// TextWinCreate makes the buttons in this order and LxTextWinProc uses a button's position to find
// its handler here. The blanks in the labels count towards the button width.
constexpr TextButton kPrintButtons[] = {
    {" Clear ", "Remove all text from window", TextWinClear},
    {" Stop ", "Stop adding text to window", TextWinStop},
    {" Print All ", "Hardcopy of all text", TextWinPrintAll},
    {" Print Selected ", "Hardcopy of selected text", TextWinPrintSel},
};

void TextWinLayout(TextWin& t) {
  if (t.frame == 0 || t.edit == 0) return;
  const win::Rect c = Api().GetClientRect(t.frame);
  const win::CharSize ch = Api().FontCharSize('V');
  if (t.buttons.empty()) {
    Api().MoveWindow(t.edit, 0, 0, c.width(), c.height());
    return;
  }
  const int bh = ch.height + 8;
  const int editH = c.bottom - 8 - bh;
  // The button row is given up when three text lines or fewer would fit above it, and the edit
  // then covers the whole window. With characters 16 high the row takes 32: a client height of 96
  // leaves 64, four lines, and keeps it, while 95 leaves three and does not. The height is tested
  // first to keep zero out of the division.
  if (ch.height <= 0 || editH / ch.height <= 3) {
    Api().MoveWindow(t.edit, 0, 0, c.width(), c.height());
    return;
  }
  Api().MoveWindow(t.edit, 0, 0, c.width(), editH);
  int x = kTextMargin;
  for (const auto& [h, label] : t.buttons) {
    // Seven characters, as in " Clear ", at 8 pixels each make a button 66 wide.
    const int w = static_cast<int>(label.size()) * ch.width + 10;
    Api().MoveWindow(h, x, editH + kTextMargin, w, bh);
    x += w + kTextMargin;
  }
}

void TextWinCreate(TextWin& t, bool withButtons) {
  // A window that still exists is kept. One that was closed is made again at the saved rectangle,
  // with its text gone.
  if (t.frame != 0 && Api().IsWindow(t.frame)) return;
  if (!Api().RegisterClass(kTextWinClass, LxTextWinProc)) {
    Api().MessageBox(0, "witextw:Could not register window!", "", win::Icon::None, false);
  }
  const win::Rect r = t.saved;
  t.frame = Api().CreateWindow(kTextWinClass, t.title, 0, r.left, r.top, r.width(), r.height(), 0, 0);
  if (t.frame == 0) return;
  t.edit = Api().CreateWindow("edit", "",
                              win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER | win::WS_HSCROLL | win::WS_VSCROLL |
                                  win::ES_MULTILINE | win::ES_READONLY | win::ES_WANTRETURN | win::ES_AUTOHSCROLL |
                                  win::ES_AUTOVSCROLL,
                              0, 0, 0, 0, t.frame, kTextWinEditId);
  t.buttons.clear();
  if (withButtons) {
    int slot = 0;
    for (const TextButton& b : kPrintButtons) {
      const Handle h = Api().CreateWindow("button", b.label, win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP, 0, 0,
                                          0, 0, t.frame, 1000 + slot++);
      t.buttons.emplace_back(h, b.label);
      frontEnd.tooltips.emplace_back(h, b.tip);
    }
  }
  TextWinLayout(t);
}

void TextWinShow(TextWin& t) {
  TextWinCreate(t, true);
  // Shown on the first text after it is made; later text does not bring it up again, so a window
  // the user has put aside stays there. LxPrintWinText raises it separately after a reset.
  if (t.frame != 0 && !t.shown) {
    Api().ShowWindow(t.frame, win::SW_SHOWNORMAL);
    t.shown = true;
  }
}

}  // namespace

int LxPrintWinCreate(const std::string& title, long owner) {
  TextWin& t = frontEnd.printWin;
  // A second call changes the title and nothing else. A first call without an owner makes nothing
  // and leaves printWinMade unset, so a later call can still create the window.
  if (frontEnd.printWinMade) {
    t.title = title + "    Print";
    if (t.frame != 0) Api().SetWindowText(t.frame, t.title);
    return 1;
  }
  if (owner == 0 || frontEnd.api == nullptr) return 1;
  t = TextWin{};
  t.docName = "Print";
  t.title = title + "    Print";
  t.limit = 30000;
  frontEnd.printWinMade = true;
  TextWinCreate(t, true);
  return 1;
}

// Returns 2 when the user has stopped the output, 0 when no print window was made and 1 when the
// text was added. A window closed in the meantime is made again on the way.
int LxPrintWinText(const std::string& text) {
  if (frontEnd.printStop) return 2;
  if (!frontEnd.printWinMade) return 0;
  TextWin& t = frontEnd.printWin;
  TextWinShow(t);
  std::string line = text;
  if (line.empty() || line.back() != '\n') line += "\n";
  // The limit applies only after LxPrintWinReset has turned trimming on, and not when keepAll is
  // set; otherwise the text grows without one.
  LxEditAppend(t.edit, line, t.trim && !t.keepAll ? t.limit : 0);
  if (frontEnd.printRaise) {
    Api().ShowWindow(t.frame, win::SW_SHOWNORMAL);
    frontEnd.printRaise = false;
  }
  return 1;
}

int LxPrintWinStopped() {
  if (frontEnd.printStop) return 2;
  return frontEnd.printWinMade ? 1 : 0;
}

// Starts a new run of output: a Stop is lifted, trimming is on from here if the window exists, and
// the next text raises the window once.
int LxPrintWinReset() {
  TextWin& t = frontEnd.printWin;
  if (frontEnd.printWinMade && t.edit != 0) t.trim = true;
  frontEnd.printStop = false;
  frontEnd.printRaise = true;
  return 1;
}

Handle LxDefaultPrinterDC() {
  if (frontEnd.api == nullptr) return 0;
  // The setting reads "device,driver,port", the order LxPrinterSetup writes. The default of bare
  // commas yields empty parts and so leads to the answer 0, meaning no printer.
  std::string device = Api().GetProfileString("windows", "device").value_or(",,,");
  if (device.size() > 80) device.resize(80);
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t comma; (comma = device.find(',', from)) != std::string::npos; from = comma + 1) {
    parts.push_back(device.substr(from, comma - from));
  }
  parts.push_back(device.substr(from));
  if (parts.size() < 3 || parts[0].empty() || parts[1].empty() || parts[2].empty()) return 0;
  // The driver goes first here, unlike in the setting: "Laser,winspool,LPT1:" is passed as
  // winspool, Laser, LPT1:.
  return Api().CreatePrinterDC(parts[1], parts[0], parts[2]);
}

// Prints text line by line on the default printer and does nothing for an empty text or without a
// printer. Each way out after the printer context is obtained deletes it, and a page that fails
// ends the job without EndDoc.
void LxHardcopy(const TextWin& t, const std::string& text) {
  if (text.empty()) return;
  const Handle dc = LxDefaultPrinterDC();
  if (dc == 0) return;
  if (!Api().StartDoc(dc, t.docName.empty() ? "Hardcopy" : t.docName)) {
    Api().DeleteDC(dc);
    return;
  }
  const int lineH = std::max(1, Api().PrinterLineHeight(dc));
  // At least one line per page, so the page break test below is reached even with odd printer
  // measures. A page of 3000 units with lines of 50 holds 60 lines.
  const int perPage = std::max(1, Api().PrinterPageHeight(dc) / lineH);
  // A line ends at a carriage return and the line feed after it is
  // skipped; a text from the window system may have line feeds only.
  const std::string all = LxTextToCrLf(text);
  int onPage = 0;
  bool pageOpen = false, stopped = false;
  for (std::size_t at = 0; at < all.size() && !stopped;) {
    std::size_t end = all.find('\r', at);
    if (end == std::string::npos) end = all.size();
    // A page is opened when there is a line to put on it, so a text that exactly fills its last
    // page is not followed by an empty one.
    if (!pageOpen) {
      Api().StartPage(dc);
      pageOpen = true;
    }
    Api().TextOut(dc, 0, onPage * lineH, all.substr(at, end - at));
    // Steps over the carriage return and line feed. After a last line without them the position
    // lies beyond the end and the loop stops.
    at = end + 2;
    if (++onPage == perPage) {
      pageOpen = false;
      onPage = 0;
      stopped = !Api().EndPage(dc);
    }
  }
  if (pageOpen) stopped = !Api().EndPage(dc);
  if (!stopped) Api().EndDoc(dc);
  Api().DeleteDC(dc);
}

void LxPrinterSetup(Handle owner) {
  if (frontEnd.api == nullptr) return;
  // Nothing is changed when the dialog is cancelled.
  const std::optional<win::PrinterNames> p = Api().PrintSetupDialog(owner);
  if (!p) return;
  Api().WriteProfileString("windows", "device", p->device + "," + p->driver + "," + p->port);
  Api().BroadcastSettingChange(frontEnd.oldPlatform ? "windows" : "");
}

// Puts the print window at the lower left of the desktop, sized for its columns and rows of
// characters plus 16 pixels each way; 80 columns 8 wide give 656.
void LxTextWinStack() {
  TextWin& t = frontEnd.printWin;
  if (!frontEnd.printWinMade || t.frame == 0) return;
  const win::Rect d = Api().DesktopRect();
  const win::CharSize ch = Api().FontCharSize('C');
  const int w = 16 + t.columns * ch.width, h = 16 + t.rows * ch.height;
  Api().MoveWindow(t.frame, d.left, d.bottom - h, w, h);
  // Its bottom with the frame the window system puts round it on the
  // desktop's, so that the button row stays on the screen.
  const win::Rect r = Api().GetWindowRect(t.frame);
  if (r.bottom > d.bottom) Api().MoveWindow(t.frame, r.left, std::max(d.top, r.top - (r.bottom - d.bottom)), w, h);
  // The place to use when the window is closed and made again.
  t.saved = Api().GetWindowRect(t.frame);
  if (frontEnd.main != 0) Api().UpdateWindow(frontEnd.main);
}

long LxTextWinProc(Handle w, unsigned msg, long, long lparam) {
  TextWin& t = frontEnd.printWin;
  // While the window is being created its handle is not stored yet, so messages arriving then are
  // ignored; TextWinCreate does the first layout itself.
  if (w != t.frame) return 0;
  switch (msg) {
    case win::WM_COMMAND:
      for (std::size_t i = 0; i < t.buttons.size(); ++i) {
        if (t.buttons[i].first == static_cast<Handle>(lparam)) kPrintButtons[i].handler(t);
      }
      return 0;
    case win::WM_SIZE:
      TextWinLayout(t);
      return 0;
    case win::WM_DESTROY:
      // The place is saved while the window can still be asked for it. Clearing the handles and
      // the shown mark lets the next text create and show the window again.
      t.saved = Api().GetWindowRect(w);
      t.frame = t.edit = 0;
      t.buttons.clear();
      t.shown = false;
      return 0;
    default:
      return 0;
  }
}

void LxClipboardTarget(Handle control, MenuItem* item) {
  frontEnd.clipboardControl = control;
  frontEnd.clipboardItem = item;
}

// Cuts (1), copies (2) or pastes (3) in the control last set as target. The control may have been
// closed, hidden or disabled since then, in which case nothing is sent; paste also needs text on
// the clipboard.
void LxClipboardCommand(int k) {
  const Handle c = frontEnd.clipboardControl;
  if (c == 0 || !Api().IsWindow(c) || !Api().IsWindowVisible(c) || !Api().IsWindowEnabled(c)) return;
  if (k == 1) Api().SendMessage(c, win::WM_CUT, 0, 0);
  else if (k == 2) Api().SendMessage(c, win::WM_COPY, 0, 0);
  else if (k == 3 && Api().ClipboardHasText()) Api().SendMessage(c, win::WM_PASTE, 0, 0);
}

// A dialog is in the list at most once; adding it again or removing one that is not there has no
// effect.
void LxDialogOpenList(MenuItem* dialog, bool add) {
  auto& list = frontEnd.openDialogs;
  const auto it = std::find(list.begin(), list.end(), dialog);
  if (add && it == list.end()) list.push_back(dialog);
  if (!add && it != list.end()) list.erase(it);
}

// Searches the open dialogs alone, so the window of a dialog not in that list gives null.
MenuItem* LxDialogOfWindow(Handle w) {
  for (MenuItem* d : frontEnd.openDialogs) {
    if (d->window == w) return d;
  }
  return nullptr;
}

void LxTypedInput(int sw, const std::string& text) {
  if (frontEnd.api == nullptr) return;
  std::string line = text;
  // A waiting interrupt request takes the place of the line: the text given is dropped and ".." is
  // processed instead.
  if (LxTtyInterrupted()) {
    line = "..";
    tty.interrupt = false;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  std::string prompt = LxTtyProcessLine(line);
  // A request that came in while the line was processed is cleared too, so it does not abort the
  // next one.
  tty.interrupt = false;
  if (prompt.empty()) prompt = " ";
  const bool open = !cmdFiles.files.empty();
  const Handle close = Button(kIdJnlClose);
  // Processing may have opened or ended a command input file. The layout is run only when the
  // close button's visibility no longer matches, and the flag is set first because the layout
  // reads it.
  if (close != 0 && Api().IsWindowVisible(close) != open) {
    frontEnd.commandFileOpen = open;
    LxMainLayout();
  }
  frontEnd.commandFileOpen = open;
  if (sw == 1) {
    // A line that leaves a command unfinished needs more input, so with sw 1 the command area
    // opens by itself. With sw 0 it stays as it is.
    if (!frontEnd.commandMode && LxTtyCurrentNode() != LineRoot()) {
      frontEnd.commandMode = true;
      CommandAreaCreate();
      CommandButtonsCreate();
      LxMainLayout();
    }
  }
  if (frontEnd.commandMode) LxCommandListFill(prompt);
  if (frontEnd.commandLine != 0) {
    Api().SetWindowText(frontEnd.commandLine, "");
    Api().SetFocus(frontEnd.commandLine);
  }
}

void LxCommandListFill(const std::string& prompt) {
  if (frontEnd.prompt != 0) Api().SetWindowText(frontEnd.prompt, prompt);
  if (frontEnd.choiceList != 0) {
    frontEnd.choices.clear();
    Api().SendMessage(frontEnd.choiceList, win::LB_RESETCONTENT, 0, 0);
    std::vector<std::string> words;
    int def = -1;
    LxTtyChoices(words, def);
    std::string exitWord;
    for (std::size_t i = 0; i < words.size(); ++i) {
      // The first word starting with EXIT, in upper or lower case, is moved below a separator at
      // the end of the list.
      if (words[i].size() >= 4 && strlib::TxtEqualNoCase(words[i].substr(0, 4), "EXIT") != 0) {
        exitWord = words[i];
        words.erase(words.begin() + static_cast<long>(i));
        // Keeps the default on the same word after the removal: for A, EXIT, B with default 2 it
        // becomes 1. If the default was the exit word itself, nothing is preselected.
        if (def == static_cast<int>(i)) def = -1;
        else if (def > static_cast<int>(i)) --def;
        break;
      }
    }
    if (!exitWord.empty()) {
      words.push_back(kChoiceSeparator);
      words.push_back(exitWord);
    }
    for (const std::string& w : words) Api().ListAddString(frontEnd.choiceList, w);
    if (def >= 0) Api().SendMessage(frontEnd.choiceList, win::LB_SETCURSEL, def, 0);
    frontEnd.choices = words;
    frontEnd.defaultChoice = def;
  }
  const bool open = !cmdFiles.files.empty();
  // Needed for callers that do not come through LxTypedInput; after it the flag already agrees and
  // no second layout is made.
  if (open != frontEnd.commandFileOpen) {
    frontEnd.commandFileOpen = open;
    LxMainLayout();
    Api().UpdateWindow(frontEnd.main);
  }
}

}  // namespace lorvix
