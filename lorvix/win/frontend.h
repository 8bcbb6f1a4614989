// The window front end: the menu tree in a main window, over the window
// system of platform/win.
//
// The main window holds the menu bar made from the MenuBar item, a toolbar
// row (the built-in buttons and the ToolBar items' push buttons), the
// graphics window once the screen driver announces one, the output text
// (every message and typed line is echoed there) and, while command-input
// mode is on, the command-input area: prompt, command line, the choice list
// of the words that may be typed next and eight buttons that type the
// line-mode control words.  Every typed line, from the command line, the
// choice list, the buttons, a menu entry, the toolbar's command-file buttons
// or the start-up argument COMMAND-FILE, goes through LxTypedInput to the
// line-mode interpreter, so that the journal is the same as in line mode.
// A menu entry that opens a dialog opens the dialog's window instead
// (dialogs.h), whose OK journals the line-mode command.
//
// Layout rules (positions in pixels, client coordinates of the main window):
//   - character width = the larger average character width of the dialog
//     and fixed-pitch fonts, row height = a drop-down combo box's client
//     height + 1, text-height ratio = (larger line height + 2) / row height;
//   - gaps of 7 between toolbar groups and around the areas; a toolbar
//     button that does not fit left of the output width is hidden, never
//     wrapped;
//   - with a graphics window the graphics area is square, the output text
//     three rows high below it.
// Control identifiers: the built-in ones below, and one counter from 10001
// for every other control and menu entry.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "lorvix/menu/menu.h"

namespace lorvix {

namespace win = platform::win;

enum BuiltinId : int {
  kIdToggle = 979, kIdStatus = 980, kIdJnlOpen = 981, kIdJnlClose = 982,
  kIdAbort = 983, kIdInsert = 984, kIdDefault = 985, kIdRepeat = 986, kIdHelp = 987,
  kIdHelpMore = 988, kIdRead = 989, kIdReadOne = 990, kIdPrompt = 991, kIdCommandLine = 992,
  kIdCut = 993, kIdCopy = 994, kIdPaste = 995
};

// What the screen driver's graphics window says with WM_USER after its
// handle: 0 it is new (the first one is attached), 1 it lost its picture.
inline constexpr long kGraphicsNew = 0;
inline constexpr long kGraphicsPictureLost = 1;
// The application's redraw of its current display, as after a change of
// the view: the callback and its action.
inline constexpr const char* kRedrawCallback = "DISPLAY_REFRESH";
inline constexpr const char* kRedrawAction = "View+Refresh";

// The output text keeps at most this many characters.
inline constexpr int kOutputLimit = 10000;
inline constexpr const char* kMainClass = "LxMainWinClass";
inline constexpr const char* kChoiceSeparator = "- - - - - -";

struct MainLayout {
  int outputW = 0, outputH = 0;
  int graphicsW = 0, graphicsH = 0;
  int listW = 0, listH = 0;
  int buttonW = 0, buttonH = 0;  // line-mode buttons
  int commandH = 0, promptH = 0;
  bool toolRow = false;
};

// A text window of the library (the print window): a frame of class
// TextWClass holding a read-only edit control (id 900) and a row of
// buttons (ids 1000 + slot) under it.
struct TextWin {
  std::string docName, title;
  int columns = 80, rows = 24, limit = 10000;
  bool keepAll = false, trim = false, shown = false;
  win::Handle frame = 0, edit = 0;
  std::vector<std::pair<win::Handle, std::string>> buttons;  // window, label
  win::Rect saved{10, 10, 10, 10};
};
inline constexpr int kTextWinEditId = 900;
inline constexpr const char* kTextWinClass = "TextWClass";

// The controls of a dialog item: its control, its label, a push button's
// bitmaps, an option menu's labels in list order.
struct ItemWindows {
  win::Handle control = 0, label = 0;
  win::Bitmap up, down, insensitive;
  std::vector<std::string> options;
  bool dynamic = false;
  // A matrix or a prompt-field list: the width of each column of its rows;
  // a matrix's insertion mode and the action a Return in its last column
  // field repeats (2 Include, 3 Insert before, 5 Overwrite).
  std::vector<int> columns;
  int insertMode = 2, lastInsert = 2;
  // A selection whose objects an action button changed since it was made
  // or last shown disabled.
  bool modified = false;
  // An input field: its text when last looked at (none while blank), and
  // whether the user changed it away from its value since it was last
  // taken.
  std::optional<std::string> seenText;
  bool changed = false;
};
struct EventEntry {
  win::Handle dialog = 0;
  MenuItem* item = nullptr;
  int code = 0;
  void (*handler)(MenuItem*) = nullptr;
};
// What a handler may read while it runs; it clears `consumed` to let the
// window's own processing go on.
struct EventContext {
  win::Handle window = 0;
  unsigned msg = 0;
  long wparam = 0, lparam = 0;
  int code = 0;
  int consumed = 0;
};
struct KeySubclassEntry {
  win::Handle control = 0;
  MenuItem* item = nullptr;
  std::vector<long> keys;
  win::WndProc previous;
};

// The layout of the dialogs whose items give no positions (dialogs.cpp):
// the shift of the controls being made and how far they reach, the
// dialogs laid out so, and by dialog window the top of its next row.
struct DialogFlow {
  int originX = 0, originY = 0;
  int right = 0, bottom = 0;
};
struct DialogFlows {
  DialogFlow now;
  std::set<const MenuItem*> dialogs;
  std::map<win::Handle, int> next;
  // By radio box or option menu: the top of the rows its buttons' items
  // share, and the bottom of the longest of them.
  std::map<const MenuItem*, std::pair<int, int>> alternatives;
};

struct FrontEndState {
  win::Api* api = nullptr;
  win::Handle main = 0;
  win::Handle menu = 0;
  bool oldPlatform = false;
  bool commandMode = false;
  bool commandFileOpen = false;  // as line mode had it at the last look
  // The built-in toolbar buttons by id, their up and down bitmaps, and the
  // size the first bitmap that loaded gave them all.
  std::map<int, win::Handle> buttons;
  std::map<int, std::pair<win::Bitmap, win::Bitmap>> bitmaps;
  int buttonW = 0, buttonH = 0;
  win::Handle output = 0, prompt = 0, commandLine = 0, choiceList = 0;
  std::map<int, win::Handle> lineButtons;  // 983..990
  std::vector<std::pair<win::Handle, std::string>> tooltips;
  // The graphics window, attached once; the pointer as it last moved and
  // as the left button went down.
  win::Handle graphics = 0;
  win::WndProc graphicsProc;
  // The graphics window lost its picture: the display is drawn again when
  // the message loop next has no message in hand.
  bool redrawWanted = false;
  int moveX = 0, moveY = 0, downX = 0, downY = 0, downCode = 0;
  int nextId = 10000;
  int charW = 7, rowH = 21;
  float ratio = 0.6f;
  int frameW = 10, frameH = 24;
  MainLayout layout;
  std::vector<std::string> choices;
  int defaultChoice = -1;
  std::map<int, MenuItem*> menuItems;   // menu entry id -> item
  std::map<const MenuItem*, int> itemIds;
  std::map<win::Handle, MenuItem*> pullDowns;  // menu handle -> PullDown
  win::Handle clipboardControl = 0;
  MenuItem* clipboardItem = nullptr;
  std::vector<MenuItem*> openDialogs;
  std::string commandFolder;  // where the last command input file was chosen
  bool boxesEnabled = false;
  bool startupRunning = false;
  std::string title;  // the program title
  // The print window, made by LxPrintWinCreate; its stop and raise flags.
  TextWin printWin;
  bool printWinMade = false;
  bool printStop = false;
  bool printRaise = true;
  // The dialog windows: the controls of every item, the default push button
  // of each dialog, the event and key registries, the extents (largest
  // right and bottom in screen pixels) of the controls shown since the
  // last reset, and the input-error mark of the read walk.
  std::map<const MenuItem*, ItemWindows> items;
  std::map<const MenuItem*, MenuItem*> defaultButtons;
  // The dialog windows whose default push button is off: a field that
  // takes Return itself (a list's mask, a prompt-field list's or a matrix's
  // input field) has the focus.  While a matrix moves the focus from one
  // column field to the next the default stays as it is.
  std::set<win::Handle> defaultOff;
  bool matrixFocusMoving = false;
  // The browse buttons of file fields: items of the window front end that
  // stand beside their field, outside the menu tree (line mode never sees
  // them).
  std::map<const MenuItem*, std::unique_ptr<MenuItem>> browseButtons;
  // The buttons the front end adds to an item: a matrix's six buttons, a
  // selection's Help button.  Items outside the menu tree, as above.
  std::map<const MenuItem*, std::vector<std::unique_ptr<MenuItem>>> addedButtons;
  // The attached dialogs open inside their dialog windows, and for each the
  // items it disabled.
  std::vector<MenuItem*> openAtts;
  std::map<const MenuItem*, std::vector<MenuItem*>> attDisabled;
  std::vector<EventEntry> events;
  EventContext event;
  std::vector<KeySubclassEntry> keySubclasses;
  int extentRight = 0, extentBottom = 0;
  DialogFlows flow;
  bool inputError = false;
  // The modal start-up dialog: its window, whether it ended and how (1 OK,
  // 0 Cancel).
  win::Handle startupWindow = 0;
  bool startupEnded = false;
  int startupResult = 0;
  // The interrupt dialog, made on first use: its switch (off unless the
  // program turns it on) and whether it is up.
  MenuItem* interruptDialog = nullptr;
  bool interruptOn = false;
  bool interruptShown = false;
};
inline FrontEndState frontEnd;
void FrontEndResetForTest();

int LxNextControlId();
// Creates the main window over the installed window system; 1 done, 0 when
// there is no window system or the window could not be made.
int LxCreateMainWindow(const std::string& programName);
void LxMeasureMetrics();
void LxMainBuild();
void LxMainLayout();
long LxMainWndProc(win::Handle w, unsigned msg, long wparam, long lparam);
long LxGraphicsWndProc(win::Handle w, unsigned msg, long wparam, long lparam);
// Runs the start-up, then the message loop; returns when the loop ends.
int LxGuiMainLoop();
// The current display drawn again when the graphics window lost its
// picture and no callback runs: the application's redraw callback (when it
// is registered), without a journal entry.
void LxGraphicsRedraw();
int LxGuiMsgBox(int level, long owner, const std::string& text);
void LxSetMainTitle(const std::string& text);
void LxOutputEcho(const std::string& text);
// Appends to an edit control holding at most `limit` characters: a text
// that would pass it first drops the older half, up to the first line end
// after the middle; a text of `limit` characters or more replaces all.
void LxEditAppend(win::Handle edit, const std::string& text, int limit);
void LxMainToolTip(win::Handle control, const std::string& text);
void LxBusyCursor();
void LxNormalCursor();
void LxShowMainWindow();
void LxClipboardTarget(win::Handle control, MenuItem* item);
void LxClipboardCommand(int k);
void LxDialogOpenList(MenuItem* dialog, bool add);
MenuItem* LxDialogOfWindow(win::Handle w);
// One typed line to line mode; with switch 1 the line turns command-input
// mode on when it leaves a command in progress.
void LxTypedInput(int sw, const std::string& text);
void LxCommandListFill(const std::string& prompt);

// ---- the print window ------------------------------------------------------
// Made in window mode only (an owner given): title + "    Print", buttons
// Clear, Stop, Print All and Print Selected, 80 columns, 24 rows, at most
// 30000 characters, trimmed only after the first reset.
int LxPrintWinCreate(const std::string& title, long owner);
// 1 shown, 2 stopped (nothing shown until the next reset), 0 no print
// window.
int LxPrintWinText(const std::string& text);
int LxPrintWinStopped();
int LxPrintWinReset();
void LxTextWinStack();
long LxTextWinProc(win::Handle w, unsigned msg, long wparam, long lparam);
// The hardcopy of a text on the printer the print set-up chose (the
// profile's section "windows", key "device": "device,driver,port"): one
// line a carriage return, as many lines a page as the printable height
// holds; nothing without a text or a printer.
void LxHardcopy(const TextWin& t, const std::string& text);
win::Handle LxDefaultPrinterDC();
// The print set-up dialog; the printer chosen is written to the profile.
void LxPrinterSetup(win::Handle owner);
// Text with a carriage return before every line feed that lacks one.
std::string LxTextToCrLf(const std::string& text);

}  // namespace lorvix
