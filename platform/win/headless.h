// The headless back end: every window, control and menu as data.
//
// Deterministic: the desktop is 1024 x 768 unless set, the dialog font has
// an average character width of 7 and a line height of 13, the fixed-pitch
// font 7 and 13, a drop-down combo box's client rectangle is 20 high; a
// bitmap loads when the test has put its name in `bitmaps`.  Messages that
// a user's actions would send are queued with Post (or sent at once with
// SendMessage); the loop's GetMessage takes them in order and answers false
// once the queue is empty after a quit, or when the queue runs dry (nothing
// more will come), so that a loop under test always ends.  A test that
// must act on windows made inside a loop (a modal dialog) gives the steps
// of a user in `script`: a loop whose queue is empty runs the next step.
//
// Built-in controls:
//   "edit"     the text; EditAppend adds at the end; SetWindowText replaces
//              it and notifies EN_CHANGE; EM_GETLINECOUNT; WM_CUT, WM_COPY, WM_PASTE with the clipboard
//              (cut and paste not on a read-only edit);
//   "listbox"  ListAddString, LB_RESETCONTENT, LB_GETCOUNT, LB_SETCURSEL,
//              LB_GETCURSEL (a selection by the user notifies LBN_SELCHANGE:
//              see Select); with LBS_EXTENDEDSEL any number of entries
//              selected: LB_SETSEL (index -1 all), LB_GETSEL, SelectMany;
//   "combobox" CB_ADDSTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_SETCURSEL,
//              CB_GETCURSEL (a choice by the user notifies CBN_SELENDOK:
//              see Choose);
//   "button"   BM_GETCHECK, BM_SETCHECK; a click on an automatic check box
//              flips its check first;
//   "static"   the text only.
// The printer is a fake one: a device context opens for any driver, device
// and port that are all given, its line height and page height are the
// settings below, and what is drawn is kept page by page in `printed`.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace platform::win {

class Headless : public Api {
 public:
  struct Window {
    std::string cls, text;
    std::uint32_t style = 0;
    Rect rect;
    Handle parent = 0;
    Handle owner = 0;  // a top-level window owned by another (a dialog)
    int id = 0;
    bool visible = false, enabled = true;
    Handle menu = 0;
    WndProc proc;
    std::vector<std::string> items;
    int selection = -1;
    int top = 0;              // a list's first entry shown
    std::vector<bool> marks;  // the selected entries of an extended list
    int repaints = 0;
    int pictureW = 0, pictureH = 0;
    int bitmapUp = 0, bitmapDown = 0;
    int checked = 0;
    int selStart = 0, selEnd = 0;  // an edit's selection
    std::vector<std::uint8_t> picture;
  };
  struct Box {
    Handle owner = 0;
    std::string text, caption;
    Icon icon = Icon::None;
    bool taskModal = false;
  };

  // Settings a test may change before the front end starts.
  Rect desktop{0, 0, 1024, 768};
  CharSize dialogFont{7, 13}, fixedFont{7, 13};
  int comboClientHeight = 20;
  std::map<std::string, std::pair<int, int>> bitmaps;  // name -> size
  std::vector<std::string> refusedClasses;             // RegisterClass fails for these
  // The answers of the file-open dialogs to come, in order (none: cancel);
  // the dialog cancels when there is none left.
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::function<void()>> script;
  // What the back end recorded.
  struct OpenRequest {
    Handle owner = 0;
    std::string title, filter, folder, defaultExtension;
    bool mustExist = false;
  };
  std::vector<OpenRequest> openRequests;
  std::vector<Box> boxes;
  std::vector<std::string> loadedBitmaps;
  // The printer.
  int printerLineHeight = 50, printerPageHeight = 3000;
  bool refuseStartDoc = false;
  int refuseEndPage = 0;  // the page (from 1) whose end fails; 0 none
  std::deque<std::optional<PrinterNames>> printSetupAnswers;
  struct Document {
    PrinterNames printer;
    std::string name;
    std::vector<std::vector<std::pair<int, std::string>>> pages;  // (y, text) per page
    bool ended = false, pageOpen = false;
  };
  std::vector<Document> printed;
  int openPrinterDCs = 0;
  int printSetupRequests = 0;
  std::map<std::pair<std::string, std::string>, std::string> profile;
  std::vector<std::string> broadcasts;
  int beeps = 0;
  bool waitCursor = false;
  std::string clipboard;
  bool clipboardSet = false;

  // The window of a control by its parent and id (0 when none).
  Handle Control(Handle parent, int id) const;
  const Window* Find(Handle w) const;
  // The next message a user's action would bring.
  void Post(Handle w, unsigned msg, long wparam, long lparam) { PostMessage(w, msg, wparam, lparam); }
  std::size_t Pending() const { return queue_.size(); }
  // What a user does: type a text into an edit (its whole text becomes
  // `text`), pick list entry `index`, click a button.
  void Type(Handle edit, const std::string& text);
  void Select(Handle list, int index);
  void SelectMany(Handle list, const std::vector<int>& indices);
  void Click(Handle button);
  // Choose entry `index` of a drop-down list; select characters
  // [start, end) of an edit's text.
  void Choose(Handle combo, int index);
  void SelectText(Handle edit, int start, int end);

  bool RegisterClass(const std::string& name, WndProc proc) override;
  Handle CreateWindow(const std::string& cls, const std::string& text, std::uint32_t style, int x, int y, int w,
                      int h, Handle parent, int id) override;
  void DestroyWindow(Handle w) override;
  bool IsWindow(Handle w) const override { return Find(w) != nullptr; }
  void SetWindowText(Handle w, const std::string& text) override;
  std::string GetWindowText(Handle w) const override;
  void ShowWindow(Handle w, int how) override;
  bool IsWindowVisible(Handle w) const override;
  void EnableWindow(Handle w, bool on) override;
  bool IsWindowEnabled(Handle w) const override;
  void MoveWindow(Handle w, int x, int y, int width, int height) override;
  Rect GetWindowRect(Handle w) const override;
  Rect GetClientRect(Handle w) const override;
  // The control losing the focus and the one gaining it tell their parents
  // (EN_KILLFOCUS, EN_SETFOCUS and the list and combo box forms), in that
  // order.
  void SetFocus(Handle w) override;
  Handle GetFocus() const override { return focus_; }
  void UpdateWindow(Handle w) override;
  void EditAppend(Handle edit, const std::string& text) override;
  void ListAddString(Handle list, const std::string& text) override;
  std::vector<std::string> ListItems(Handle list) const override;
  bool ButtonPressed(Handle button) const override;
  WndProc SubclassWindow(Handle w, WndProc proc) override;
  long SendMessage(Handle w, unsigned msg, long wparam, long lparam) override;
  void PostMessage(Handle w, unsigned msg, long wparam, long lparam) override;
  void PostQuitMessage(int code) override;
  bool GetMessage(Msg& msg) override;
  void DispatchMessage(const Msg& msg) override { SendMessage(msg.window, msg.message, msg.wparam, msg.lparam); }
  Handle CreateMenu() override;
  void AppendMenu(Handle menu, const MenuEntry& entry) override;
  void EnableMenuItem(Handle menu, int id, bool enabled) override;
  void CheckMenuItem(Handle menu, int id, bool checked) override;
  void SetMenu(Handle window, Handle menu) override;
  std::vector<MenuEntry> MenuEntries(Handle menu) const override;
  Rect DesktopRect() const override { return desktop; }
  CharSize FontCharSize(char face) const override { return face == 'C' ? fixedFont : dialogFont; }
  int TextWidth(char face, const std::string& text) const override {
    return static_cast<int>(text.size()) * FontCharSize(face).width;
  }
  Bitmap LoadBitmap(const std::string& name) override;
  void SetButtonBitmaps(Handle button, const Bitmap& up, const Bitmap& down) override;
  int MessageBox(Handle owner, const std::string& text, const std::string& caption, Icon icon,
                 bool taskModal) override;
  void Beep() override { ++beeps; }
  void SetWaitCursor(bool wait) override { waitCursor = wait; }
  std::optional<std::string> GetOpenFileName(Handle owner, const std::string& title, const std::string& filter,
                                             const std::string& folder, const std::string& defaultExtension,
                                             bool mustExist) override;
  std::string EditSelection(Handle edit) const override;
  std::optional<PrinterNames> PrintSetupDialog(Handle owner) override;
  Handle CreatePrinterDC(const std::string& driver, const std::string& device, const std::string& port) override;
  bool StartDoc(Handle dc, const std::string& name) override;
  bool StartPage(Handle dc) override;
  bool EndPage(Handle dc) override;
  bool EndDoc(Handle dc) override;
  void DeleteDC(Handle dc) override;
  void TextOut(Handle dc, int x, int y, const std::string& text) override;
  int PrinterLineHeight(Handle) const override { return printerLineHeight; }
  int PrinterPageHeight(Handle) const override { return printerPageHeight; }
  std::optional<std::string> GetProfileString(const std::string& section, const std::string& key) override;
  void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;
  void BroadcastSettingChange(const std::string& parameter) override { broadcasts.push_back(parameter); }
  bool ClipboardHasText() const override { return clipboardSet; }
  std::string ClipboardText() const override { return clipboard; }
  void SetClipboardText(const std::string& text) override;
  void SetWindowPicture(Handle w, int width, int height, std::span<const std::uint8_t> rgb) override;

  int quitCode() const { return quitCode_; }
  bool quitPosted() const { return quit_; }

 private:
  Window* At(Handle w);
  long Builtin(Handle w, Window& win, unsigned msg, long wparam, long lparam);
  void Notify(const Window& win, Handle w, long code);

  std::map<std::string, WndProc> classes_;
  std::map<Handle, Window> windows_;
  std::map<Handle, std::vector<MenuEntry>> menus_;
  std::deque<Msg> queue_;
  std::map<Handle, std::size_t> printerDCs_;  // device context -> its document in `printed`, or npos
  std::map<Handle, PrinterNames> printerOf_;
  Document* DocumentOf(Handle dc);
  Handle next_ = 0x100;  // clear of the owner codes 0 and 1 of the message boxes
  Handle focus_ = 0;
  int bitmapIds_ = 0;
  bool quit_ = false;
  int quitCode_ = 0;
};

}  // namespace platform::win
