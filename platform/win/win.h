// The window system of the window front end and the screen driver.
//
// One interface, `Api`, offers the operations the front end is written
// against: window classes and windows (controls are windows of the built-in
// classes "edit", "button", "static", "listbox" and "combobox"), messages and
// the message loop, menus, metrics, bitmaps, message boxes, the clipboard,
// the wait cursor and the pictures of graphics windows.  The message and
// notification numbers and the control styles are the system's own, so that
// the front end reads as its window procedures do.
//
// There are two back ends:
//   - `Headless` (headless.h): every window and control as data, a scripted
//     message queue, fixed metrics; the tests drive it and read its state;
//   - the Qt Widgets back end (library winqt), which the program installs
//     when it is built with Qt; it opens only where a display is reachable.
//
// Invariants every back end keeps:
//   - handles are small positive integers, 0 is "none"; a destroyed handle
//     is never given out again within a run;
//   - a window's rectangle is in its parent's client coordinates (the
//     desktop's for a top-level window); its client rectangle starts at
//     (0, 0);
//   - SendMessage runs the window procedure at once and answers its
//     result; a message to a built-in control is handled by the control and
//     its notifications go to the parent's procedure as WM_COMMAND with
//     (notification << 16 | id) and the control's handle;
//   - GetMessage answers false only after PostQuitMessage.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::win {

using Handle = std::int32_t;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// ---- messages -------------------------------------------------------------
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_CREATE = 0x0001;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_SETTEXT = 0x000C;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_DRAWITEM = 0x002B;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_INITMENUPOPUP = 0x0117;
inline constexpr unsigned WM_CTLCOLOREDIT = 0x0133;
inline constexpr unsigned WM_CTLCOLORSTATIC = 0x0138;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_PARENTNOTIFY = 0x0210;
inline constexpr unsigned WM_CUT = 0x0300;
inline constexpr unsigned WM_COPY = 0x0301;
inline constexpr unsigned WM_PASTE = 0x0302;
inline constexpr unsigned WM_USER = 0x0400;

inline constexpr long SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
inline constexpr long MK_LBUTTON = 0x1, MK_SHIFT = 0x4, MK_CONTROL = 0x8;
inline constexpr long VK_RETURN = 13, VK_ESCAPE = 27, VK_F1 = 112;

// Control messages and notifications.
inline constexpr unsigned EM_GETLINECOUNT = 0x00BA;
inline constexpr unsigned BM_GETCHECK = 0x00F0;
inline constexpr unsigned BM_SETCHECK = 0x00F1;
inline constexpr unsigned CB_ADDSTRING = 0x0143;
inline constexpr unsigned CB_GETCOUNT = 0x0146;
inline constexpr unsigned CB_GETCURSEL = 0x0147;
inline constexpr unsigned CB_RESETCONTENT = 0x014B;
inline constexpr unsigned CB_SETCURSEL = 0x014E;
inline constexpr unsigned LB_RESETCONTENT = 0x0184;
inline constexpr unsigned LB_SETSEL = 0x0185;
inline constexpr unsigned LB_SETCURSEL = 0x0186;
inline constexpr unsigned LB_GETSEL = 0x0187;
inline constexpr unsigned LB_GETCURSEL = 0x0188;
inline constexpr unsigned LB_GETCOUNT = 0x018B;
inline constexpr unsigned LB_GETTOPINDEX = 0x018E;
inline constexpr unsigned LB_SETTOPINDEX = 0x0197;
inline constexpr long EN_SETFOCUS = 0x0100;
inline constexpr long EN_KILLFOCUS = 0x0200;
inline constexpr long EN_CHANGE = 0x0300;
inline constexpr long LBN_SETFOCUS = 4;
inline constexpr long LBN_KILLFOCUS = 5;
inline constexpr long CBN_SETFOCUS = 3;
inline constexpr long CBN_KILLFOCUS = 4;
inline constexpr long LBN_SELCHANGE = 1;
inline constexpr long LBN_DBLCLK = 2;
inline constexpr long CBN_SELENDOK = 9;
inline constexpr long BN_CLICKED = 0;

// ShowWindow.
inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5;

// ---- styles ---------------------------------------------------------------
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x0004;
inline constexpr std::uint32_t BS_OWNERDRAW = 0x000B;
inline constexpr std::uint32_t BS_TYPEMASK = 0x000F;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr std::uint32_t LBS_NOTIFY = 0x0001;
inline constexpr std::uint32_t LBS_EXTENDEDSEL = 0x0800;

// A message of the queue.
struct Msg {
  Handle window = 0;
  unsigned message = 0;
  long wparam = 0, lparam = 0;
};

// A window procedure: (window, message, first parameter, second parameter).
using WndProc = std::function<long(Handle, unsigned, long, long)>;

inline constexpr long MakeLong(int low, int high) {
  return static_cast<long>((static_cast<unsigned long>(high & 0xFFFF) << 16) |
                           static_cast<unsigned long>(low & 0xFFFF));
}
inline constexpr int LowWord(long v) { return static_cast<int>(v & 0xFFFF); }
inline constexpr int HighWord(long v) { return static_cast<int>((v >> 16) & 0xFFFF); }

enum class Icon : int { None = 0, Information = 1, Exclamation = 2, Stop = 3, Question = 4 };

// A bitmap resource; id 0 when it did not load.
struct Bitmap {
  int id = 0, width = 0, height = 0;
};

// The character size of a font: average character width and line height.
struct CharSize {
  int width = 0, height = 0;
};

// The printer a print set-up chose: the names that make its device context.
struct PrinterNames {
  std::string device, driver, port;
  bool operator==(const PrinterNames&) const = default;
};

// A menu entry as read back: a separator, a command (id) or a pull-down
// (submenu).
struct MenuEntry {
  std::string text;
  int id = 0;
  Handle submenu = 0;
  bool separator = false, grayed = false, checked = false;
};

class Api {
 public:
  virtual ~Api() = default;
  // Classes and windows.
  virtual bool RegisterClass(const std::string& name, WndProc proc) = 0;
  virtual Handle CreateWindow(const std::string& cls, const std::string& text, std::uint32_t style, int x,
                              int y, int w, int h, Handle parent, int id) = 0;
  virtual void DestroyWindow(Handle w) = 0;
  virtual bool IsWindow(Handle w) const = 0;
  virtual void SetWindowText(Handle w, const std::string& text) = 0;
  virtual std::string GetWindowText(Handle w) const = 0;
  virtual void ShowWindow(Handle w, int how) = 0;
  virtual bool IsWindowVisible(Handle w) const = 0;
  virtual void EnableWindow(Handle w, bool on) = 0;
  virtual bool IsWindowEnabled(Handle w) const = 0;
  virtual void MoveWindow(Handle w, int x, int y, int width, int height) = 0;
  virtual Rect GetWindowRect(Handle w) const = 0;
  virtual Rect GetClientRect(Handle w) const = 0;
  virtual void SetFocus(Handle w) = 0;
  virtual Handle GetFocus() const = 0;
  virtual void UpdateWindow(Handle w) = 0;
  // The texts of the controls that take more than one: an edit's appended
  // text (EM_REPLACESEL at the end), a list box's entries (LB_ADDSTRING).
  virtual void EditAppend(Handle edit, const std::string& text) = 0;
  virtual void ListAddString(Handle list, const std::string& text) = 0;
  virtual std::vector<std::string> ListItems(Handle list) const = 0;
  // Whether a press of the left mouse button on a button waits to be
  // handled; it is left waiting.
  virtual bool ButtonPressed(Handle button) const = 0;
  // Put a new window procedure in front of a window's; answers the old one
  // (the built-in behaviour of a control, or its class procedure).
  virtual WndProc SubclassWindow(Handle w, WndProc proc) = 0;
  // Messages and the loop.
  virtual long SendMessage(Handle w, unsigned msg, long wparam, long lparam) = 0;
  virtual void PostMessage(Handle w, unsigned msg, long wparam, long lparam) = 0;
  virtual void PostQuitMessage(int code) = 0;
  virtual bool GetMessage(Msg& msg) = 0;
  virtual void DispatchMessage(const Msg& msg) = 0;
  // Menus.
  virtual Handle CreateMenu() = 0;
  virtual void AppendMenu(Handle menu, const MenuEntry& entry) = 0;
  virtual void EnableMenuItem(Handle menu, int id, bool enabled) = 0;
  virtual void CheckMenuItem(Handle menu, int id, bool checked) = 0;
  virtual void SetMenu(Handle window, Handle menu) = 0;
  virtual std::vector<MenuEntry> MenuEntries(Handle menu) const = 0;
  // Metrics, bitmaps, message boxes.
  virtual Rect DesktopRect() const = 0;
  // Face 'V' the proportional dialog font, 'C' the fixed-pitch font.
  virtual CharSize FontCharSize(char face) const = 0;
  // The width in pixels of a text in that font.
  virtual int TextWidth(char face, const std::string& text) const = 0;
  virtual Bitmap LoadBitmap(const std::string& name) = 0;
  // An owner-drawn button's pictures, up and while pressed.
  virtual void SetButtonBitmaps(Handle button, const Bitmap& up, const Bitmap& down) = 0;
  virtual int MessageBox(Handle owner, const std::string& text, const std::string& caption, Icon icon,
                         bool taskModal) = 0;
  virtual void Beep() = 0;
  virtual void SetWaitCursor(bool wait) = 0;
  // The file-open dialog: the chosen path; none when it was cancelled.
  // The filter is "text|pattern|text|pattern..."; without `mustExist` a
  // file that does not exist yet may be named.
  virtual std::optional<std::string> GetOpenFileName(Handle owner, const std::string& title,
                                                     const std::string& filter, const std::string& folder,
                                                     const std::string& defaultExtension, bool mustExist) = 0;
  // The selected text of an edit control ("" when nothing is selected).
  virtual std::string EditSelection(Handle edit) const = 0;
  // Printing.  A device context is made from the driver, device and port
  // names the print set-up wrote to the profile (0 when there is no such
  // printer); a document is pages of text lines drawn at (x, y) in the
  // printer's pixels, its line height and printable height in the same
  // pixels.  StartDoc and EndPage answer false when the printer refuses.
  virtual std::optional<PrinterNames> PrintSetupDialog(Handle owner) = 0;
  virtual Handle CreatePrinterDC(const std::string& driver, const std::string& device,
                                 const std::string& port) = 0;
  virtual bool StartDoc(Handle dc, const std::string& name) = 0;
  virtual bool StartPage(Handle dc) = 0;
  virtual bool EndPage(Handle dc) = 0;
  virtual bool EndDoc(Handle dc) = 0;
  virtual void DeleteDC(Handle dc) = 0;
  virtual void TextOut(Handle dc, int x, int y, const std::string& text) = 0;
  // The printer font's height plus its external leading.
  virtual int PrinterLineHeight(Handle dc) const = 0;
  virtual int PrinterPageHeight(Handle dc) const = 0;
  // The window system's profile strings and the notice to every top-level
  // window that a setting changed ("" without a parameter).
  virtual std::optional<std::string> GetProfileString(const std::string& section, const std::string& key) = 0;
  virtual void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void BroadcastSettingChange(const std::string& parameter) = 0;
  // Clipboard.
  virtual bool ClipboardHasText() const = 0;
  virtual std::string ClipboardText() const = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // The picture a graphics window shows: w x h RGB pixels, rows from the
  // top.
  virtual void SetWindowPicture(Handle w, int width, int height, std::span<const std::uint8_t> rgb) = 0;
};

// The back end in use; null while the program runs without one.
Api* Current();
// Make `api` the back end in use (null: none).
void Install(std::unique_ptr<Api> api);
// How a back end that needs a display is opened: it answers null, with the
// reason, when it cannot open.
using Opener = std::function<std::unique_ptr<Api>(std::string& why)>;
// The opener of the back end this program is built with (the program sets
// it at start; none in a program built without one).
void SetOpener(Opener opener);
// Open and install the back end; false with the reason when there is none
// or it cannot open.
bool Open(std::string& why);
// What the program does when the window system goes away under it (the
// display lost, the terminal hung up): end the session as its own exit
// would, never returning.  A back end calls it instead of ending the
// process itself.
void SetLostHook(std::function<void()> hook);
std::function<void()> LostHook();

}  // namespace platform::win
