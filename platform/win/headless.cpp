/*
 * Keeps windows, menus, printer documents, the clipboard and profile strings in memory, so that
 * code written against the window interface runs with no screen. SendMessage calls a window's
 * procedure at once, or Builtin when it has none; PostMessage only queues, and GetMessage hands
 * the queue out, running script steps when it is empty. Type, Select, Click and the like play the
 * user: they change a control's state and then tell its parent through Notify. Dialogs record each
 * request and answer from prepared data. Windows, menus and printer contexts draw their handles
 * from one counter, so no two share a value.
 */
#include "platform/win/headless.h"

#include <algorithm>

namespace platform::win {
namespace {

bool BuiltinClass(const std::string& cls) {
  return cls == "edit" || cls == "button" || cls == "static" || cls == "listbox" || cls == "combobox";
}

}  // namespace

Headless::Window* Headless::At(Handle w) {
  const auto it = windows_.find(w);
  return it != windows_.end() ? &it->second : nullptr;
}

const Headless::Window* Headless::Find(Handle w) const {
  const auto it = windows_.find(w);
  return it != windows_.end() ? &it->second : nullptr;
}

Handle Headless::Control(Handle parent, int id) const {
  for (const auto& [h, win] : windows_) {
    if (win.parent == parent && win.id == id) return h;
  }
  return 0;
}

// A name listed in refusedClasses fails, which lets a caller's error path be run. Registering a
// name again replaces the procedure for windows created later; existing windows keep the copy they
// were given.
bool Headless::RegisterClass(const std::string& name, WndProc proc) {
  if (std::find(refusedClasses.begin(), refusedClasses.end(), name) != refusedClasses.end()) return false;
  classes_[name] = std::move(proc);
  return true;
}

// Returns 0 for a class that is neither registered nor built in, and for a parent that does not
// exist. A registered class goes before a built-in one of the same name, since its procedure is
// then set.
Handle Headless::CreateWindow(const std::string& cls, const std::string& text, std::uint32_t style, int x, int y,
                              int w, int h, Handle parent, int id) {
  const auto c = classes_.find(cls);
  if (c == classes_.end() && !BuiltinClass(cls)) return 0;
  if (parent != 0 && At(parent) == nullptr) return 0;
  const Handle handle = ++next_;
  Window win;
  win.cls = cls;
  win.text = text;
  win.style = style;
  // Negative sizes count as zero: x 10 with w -5 gives a right edge of 10, not 5.
  win.rect = Rect{x, y, x + std::max(w, 0), y + std::max(h, 0)};
  // A window that is not a child is top-level: a parent named for it is
  // its owner.
  if ((style & WS_CHILD) == 0) std::swap(parent, win.owner);
  win.parent = parent;
  win.id = id;
  win.visible = (style & WS_VISIBLE) != 0;
  if (c != classes_.end()) win.proc = c->second;
  windows_[handle] = std::move(win);
  // Sent only after the window is stored, because SendMessage finds it by handle and the procedure
  // may already create children under it. The procedure's result is not looked at.
  SendMessage(handle, WM_CREATE, 0, 0);
  return handle;
}

// Children and owned windows go first, while w still exists, so their procedures can still reach
// it. WM_DESTROY comes before the erase for the same reason: afterwards SendMessage would no
// longer find the window.
void Headless::DestroyWindow(Handle w) {
  if (At(w) == nullptr) return;
  // The handles are collected before anything is destroyed, as the recursive calls erase from
  // windows_ and would upset a loop running over it. A handle that has gone by its turn is passed
  // over by the check at the top.
  std::vector<Handle> children;
  for (const auto& [h, win] : windows_) {
    if (win.parent == w || win.owner == w) children.push_back(h);
  }
  for (const Handle c : children) DestroyWindow(c);
  SendMessage(w, WM_DESTROY, 0, 0);
  windows_.erase(w);
  if (focus_ == w) focus_ = 0;
}

// Drops the selection, whose positions belonged to the old text. An edit control reports EN_CHANGE
// after the new text is in place, so the parent's handler reads the new one.
void Headless::SetWindowText(Handle w, const std::string& text) {
  Window* win = At(w);
  if (win == nullptr) return;
  win->text = text;
  win->selStart = win->selEnd = 0;
  if (win->cls == "edit") Notify(*win, w, EN_CHANGE);
}

// Unlike SetWindowText, this keeps the selection and sends no EN_CHANGE.
void Headless::EditAppend(Handle edit, const std::string& text) {
  if (Window* win = At(edit)) win->text += text;
}

void Headless::ListAddString(Handle list, const std::string& text) {
  if (Window* win = At(list)) win->items.push_back(text);
}

// Looks for a button-down message that is posted but not yet fetched, and leaves it in the queue
// for GetMessage.
bool Headless::ButtonPressed(Handle button) const {
  return std::any_of(queue_.begin(), queue_.end(),
                     [&](const Msg& m) { return m.window == button && m.message == WM_LBUTTONDOWN; });
}

std::vector<std::string> Headless::ListItems(Handle list) const {
  const Window* win = Find(list);
  return win != nullptr ? win->items : std::vector<std::string>{};
}

void Headless::Type(Handle edit, const std::string& text) { SetWindowText(edit, text); }

void Headless::Select(Handle list, int index) {
  Window* win = At(list);
  if (win == nullptr) return;
  // Goes through SendMessage so that a subclass procedure sees the change too. Builtin turns an
  // index outside the list into -1, and the parent is notified all the same.
  SendMessage(list, LB_SETCURSEL, index, 0);
  Notify(*win, list, LBN_SELCHANGE);
}

// focus_ is changed before anyone is told, so a handler that calls SetFocus itself starts from the
// new state. Only edit, listbox and combobox controls notify; other classes and unknown handles
// take or lose the focus silently.
void Headless::SetFocus(Handle w) {
  if (w == focus_) return;
  const auto tell = [this](Handle h, bool gained) {
    const Window* win = Find(h);
    if (win == nullptr) return;
    if (win->cls == "edit") Notify(*win, h, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    else if (win->cls == "listbox") Notify(*win, h, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    else if (win->cls == "combobox") Notify(*win, h, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
  };
  const Handle old = focus_;
  focus_ = w;
  tell(old, false);
  // What the old control's parent did may have moved the focus on.
  if (focus_ == w) tell(w, true);
}

// Replaces all earlier marks and notifies once, however many items change. With three items,
// indices 0, 2 and 7 mark the first and third; 7 is ignored.
void Headless::SelectMany(Handle list, const std::vector<int>& indices) {
  Window* win = At(list);
  if (win == nullptr) return;
  win->marks.assign(win->items.size(), false);
  for (const int i : indices) {
    if (i >= 0 && i < static_cast<int>(win->items.size())) win->marks[static_cast<std::size_t>(i)] = true;
  }
  Notify(*win, list, LBN_SELCHANGE);
}

void Headless::Click(Handle button) {
  Window* win = At(button);
  if (win == nullptr || !win->enabled || !IsWindowVisible(button)) return;
  // The check box flips before BN_CLICKED goes out, so a parent asking BM_GETCHECK in its handler
  // gets the new state.
  if (win->cls == "button" && (win->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) win->checked = win->checked != 0 ? 0 : 1;
  Notify(*win, button, BN_CLICKED);
}

// Needs an enabled combo box but, unlike Click, not a visible one.
void Headless::Choose(Handle combo, int index) {
  Window* win = At(combo);
  if (win == nullptr || !win->enabled) return;
  SendMessage(combo, CB_SETCURSEL, index, 0);
  Notify(*win, combo, CBN_SELENDOK);
}

// Both ends are held within the text: 2 to 99 in "hello" becomes 2 to 5. A start beyond the end is
// stored as given, and EditSelection then returns an empty string.
void Headless::SelectText(Handle edit, int start, int end) {
  Window* win = At(edit);
  if (win == nullptr) return;
  const int size = static_cast<int>(win->text.size());
  win->selStart = std::clamp(start, 0, size);
  win->selEnd = std::clamp(end, 0, size);
}

std::string Headless::EditSelection(Handle edit) const {
  const Window* win = Find(edit);
  if (win == nullptr || win->selStart >= win->selEnd) return std::string();
  // The text may have shrunk since the selection was made, as WM_CUT clears it without touching
  // the positions. A selection of 2 to 5 over text now empty gives end 0 and start 2, hence the
  // empty result below instead of an out-of-range substr.
  const std::size_t end = std::min(static_cast<std::size_t>(win->selEnd), win->text.size());
  const std::size_t start = static_cast<std::size_t>(win->selStart);
  return start < end ? win->text.substr(start, end - start) : std::string();
}

std::string Headless::GetWindowText(Handle w) const {
  const Window* win = Find(w);
  return win != nullptr ? win->text : std::string();
}

void Headless::ShowWindow(Handle w, int how) {
  if (Window* win = At(w)) win->visible = how != SW_HIDE;
}

// Every window up the parent chain must be visible. An owner plays no part, as it is not a parent;
// an unknown handle gives false.
bool Headless::IsWindowVisible(Handle w) const {
  for (const Window* win = Find(w); win != nullptr; win = Find(win->parent)) {
    if (!win->visible) return false;
    if (win->parent == 0) return true;
  }
  return false;
}

void Headless::EnableWindow(Handle w, bool on) {
  if (Window* win = At(w)) win->enabled = on;
}

bool Headless::IsWindowEnabled(Handle w) const {
  const Window* win = Find(w);
  return win != nullptr && win->enabled;
}

void Headless::MoveWindow(Handle w, int x, int y, int width, int height) {
  Window* win = At(w);
  if (win == nullptr) return;
  const Rect before = win->rect;
  win->rect = Rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  // A pure move sends nothing; WM_SIZE goes out only when the width or height changes, after the
  // new rectangle is stored.
  if (before.width() != win->rect.width() || before.height() != win->rect.height()) {
    SendMessage(w, WM_SIZE, SIZE_RESTORED, MakeLong(win->rect.width(), win->rect.height()));
  }
}

Rect Headless::GetWindowRect(Handle w) const {
  const Window* win = Find(w);
  return win != nullptr ? win->rect : Rect{};
}

Rect Headless::GetClientRect(Handle w) const {
  const Window* win = Find(w);
  if (win == nullptr) return Rect{};
  // On Windows the height given to a combo box takes in its drop-down list, so the client height
  // comes from comboClientHeight and not from the rectangle.
  if (win->cls == "combobox") return Rect{0, 0, win->rect.width(), comboClientHeight};
  return Rect{0, 0, win->rect.width(), win->rect.height()};
}

void Headless::UpdateWindow(Handle w) {
  if (Window* win = At(w)) ++win->repaints;
}

// Returns the procedure to which the new one passes on what it does not handle. For an unknown
// window the result is empty and must not be called.
WndProc Headless::SubclassWindow(Handle w, WndProc proc) {
  Window* win = At(w);
  if (win == nullptr) return {};
  WndProc old = win->proc;
  if (!old) {
    // A built-in control: the old procedure is its own behaviour.
    old = [this](Handle h, unsigned m, long a, long b) {
      Window* c = At(h);
      return c != nullptr ? Builtin(h, *c, m, a, b) : 0L;
    };
  }
  win->proc = std::move(proc);
  return old;
}

// The parent gets WM_COMMAND with the control's id and the code packed in wparam and the control's
// handle in lparam. A window without a parent notifies nobody.
void Headless::Notify(const Window& win, Handle w, long code) {
  if (win.parent != 0) SendMessage(win.parent, WM_COMMAND, MakeLong(win.id, static_cast<int>(code)), w);
}

// Messages without a case, such as WM_CREATE or WM_SIZE, do nothing and return 0. Apart from the
// clipboard messages, the cases do not look at the window's class.
long Headless::Builtin(Handle w, Window& win, unsigned msg, long wparam, long lparam) {
  const bool readOnly = (win.style & ES_READONLY) != 0;
  switch (msg) {
    case EM_GETLINECOUNT:
      // Empty text counts as one line, and "a\nb" as two.
      return 1 + static_cast<long>(std::count(win.text.begin(), win.text.end(), '\n'));
    case WM_COPY:
      // Copy and cut take the whole text, whatever is selected, and paste adds at the end.
      if (win.cls == "edit") SetClipboardText(win.text);
      return 0;
    case WM_CUT:
      if (win.cls == "edit" && !readOnly) {
        SetClipboardText(win.text);
        win.text.clear();
        Notify(win, w, EN_CHANGE);
      }
      return 0;
    case WM_PASTE:
      if (win.cls == "edit" && !readOnly && clipboardSet) {
        win.text += clipboard;
        Notify(win, w, EN_CHANGE);
      }
      return 0;
    case BM_GETCHECK:
      return win.checked;
    case BM_SETCHECK:
      win.checked = static_cast<int>(wparam);
      return 0;
    case CB_ADDSTRING:
      return -1;  // texts come through ListAddString
    case LB_SETSEL: {
      // ListAddString does not extend marks, so they are brought to the item count first. An
      // lparam of -1 then sets or clears every item.
      win.marks.resize(win.items.size(), false);
      for (std::size_t i = 0; i < win.marks.size(); ++i) {
        if (lparam == -1 || lparam == static_cast<long>(i)) win.marks[i] = wparam != 0;
      }
      return 0;
    }
    case LB_GETSEL: {
      const std::size_t i = static_cast<std::size_t>(wparam);
      // marks may be shorter than items when nothing was marked since the last addition; such
      // items count as unselected.
      return wparam >= 0 && i < win.marks.size() && win.marks[i] ? 1 : 0;
    }
    case CB_RESETCONTENT:
    case LB_RESETCONTENT:
      win.marks.clear();
      win.items.clear();
      win.selection = -1;
      win.top = 0;
      return 0;
    case LB_SETTOPINDEX:
      if (wparam < 0 || wparam >= static_cast<long>(win.items.size())) return -1;
      win.top = static_cast<int>(wparam);
      return 0;
    case LB_GETTOPINDEX:
      return win.top;
    case CB_GETCOUNT:
    case LB_GETCOUNT:
      return static_cast<long>(win.items.size());
    case CB_SETCURSEL:
    case LB_SETCURSEL:
      // An index outside the list clears the selection: with three items, 0 to 2 are kept and 3
      // becomes -1. The marks of a multiple selection are left alone.
      win.selection = wparam >= 0 && wparam < static_cast<long>(win.items.size()) ? static_cast<int>(wparam) : -1;
      return win.selection;
    case CB_GETCURSEL:
    case LB_GETCURSEL:
      return win.selection;
    default:
      return 0;
  }
}

// A window with its own procedure reaches Builtin only if that procedure calls the one
// SubclassWindow returned.
long Headless::SendMessage(Handle w, unsigned msg, long wparam, long lparam) {
  Window* win = At(w);
  if (win == nullptr) return 0;
  if (win->proc) {
    WndProc proc = win->proc;  // the procedure may replace itself
    return proc(w, msg, wparam, lparam);
  }
  return Builtin(w, *win, msg, wparam, lparam);
}

void Headless::PostMessage(Handle w, unsigned msg, long wparam, long lparam) {
  queue_.push_back(Msg{w, msg, wparam, lparam});
}

void Headless::PostQuitMessage(int code) {
  quit_ = true;
  quitCode_ = code;
}

// Never blocks: false means that quit was posted or that both queue and script have run out. Quit
// takes effect at once, ahead of messages still queued.
bool Headless::GetMessage(Msg& msg) {
  while (!quit_ && queue_.empty() && !script.empty()) {
    // The step is taken off the script before it runs, so a step that enters GetMessage again, as
    // a modal loop does, goes on with the next step and does not repeat itself.
    const std::function<void()> step = std::move(script.front());
    script.pop_front();
    step();
  }
  if (quit_ || queue_.empty()) return false;
  msg = queue_.front();
  queue_.pop_front();
  return true;
}

Handle Headless::CreateMenu() {
  const Handle h = ++next_;
  // Makes the empty entry list; AppendMenu ignores a handle that has none.
  menus_[h];
  return h;
}

void Headless::AppendMenu(Handle menu, const MenuEntry& entry) {
  const auto it = menus_.find(menu);
  if (it != menus_.end()) it->second.push_back(entry);
}

void Headless::EnableMenuItem(Handle menu, int id, bool enabled) {
  const auto it = menus_.find(menu);
  if (it == menus_.end()) return;
  for (MenuEntry& e : it->second) {
    // Every entry of this menu with the id is changed, but separators are left out even if they
    // carry the same id.
    if (e.id == id && !e.separator) e.grayed = !enabled;
  }
}

void Headless::CheckMenuItem(Handle menu, int id, bool checked) {
  const auto it = menus_.find(menu);
  if (it == menus_.end()) return;
  for (MenuEntry& e : it->second) {
    if (e.id == id && !e.separator) e.checked = checked;
  }
}

void Headless::SetMenu(Handle window, Handle menu) {
  if (Window* win = At(window)) win->menu = menu;
}

std::vector<MenuEntry> Headless::MenuEntries(Handle menu) const {
  const auto it = menus_.find(menu);
  return it != menus_.end() ? it->second : std::vector<MenuEntry>{};
}

Bitmap Headless::LoadBitmap(const std::string& name) {
  const auto it = bitmaps.find(name);
  if (it == bitmaps.end()) return Bitmap{};
  loadedBitmaps.push_back(name);
  // Each load gets a new id, so loading one name twice gives two different bitmaps.
  return Bitmap{++bitmapIds_, it->second.first, it->second.second};
}

void Headless::SetButtonBitmaps(Handle button, const Bitmap& up, const Bitmap& down) {
  Window* win = At(button);
  if (win == nullptr) return;
  win->bitmapUp = up.id;
  win->bitmapDown = down.id;
}

int Headless::MessageBox(Handle owner, const std::string& text, const std::string& caption, Icon icon,
                         bool taskModal) {
  boxes.push_back(Box{owner, text, caption, icon, taskModal});
  return 1;
}

// The request is recorded even when no answer is prepared; the caller then gets nothing, as from a
// cancelled dialog.
std::optional<std::string> Headless::GetOpenFileName(Handle owner, const std::string& title,
                                                     const std::string& filter, const std::string& folder,
                                                     const std::string& defaultExtension, bool mustExist) {
  openRequests.push_back(OpenRequest{owner, title, filter, folder, defaultExtension, mustExist});
  if (openAnswers.empty()) return std::nullopt;
  std::optional<std::string> a = openAnswers.front();
  openAnswers.pop_front();
  return a;
}

std::optional<PrinterNames> Headless::PrintSetupDialog(Handle) {
  ++printSetupRequests;
  if (printSetupAnswers.empty()) return std::nullopt;
  std::optional<PrinterNames> a = printSetupAnswers.front();
  printSetupAnswers.pop_front();
  return a;
}

Handle Headless::CreatePrinterDC(const std::string& driver, const std::string& device, const std::string& port) {
  if (driver.empty() || device.empty() || port.empty()) return 0;
  const Handle dc = ++next_;
  // npos stands for a context with no document yet; StartDoc replaces it with an index into
  // printed.
  printerDCs_[dc] = std::string::npos;
  ++openPrinterDCs;
  printerOf_[dc] = PrinterNames{device, driver, port};
  return dc;
}

// The document is reached by index, which stays right while printed grows. Nothing comes back for
// an unknown context or before StartDoc.
Headless::Document* Headless::DocumentOf(Handle dc) {
  const auto it = printerDCs_.find(dc);
  if (it == printerDCs_.end() || it->second == std::string::npos) return nullptr;
  return &printed[it->second];
}

bool Headless::StartDoc(Handle dc, const std::string& name) {
  const auto it = printerDCs_.find(dc);
  if (it == printerDCs_.end() || refuseStartDoc) return false;
  Document d;
  d.printer = printerOf_[dc];
  d.name = name;
  printed.push_back(std::move(d));
  it->second = printed.size() - 1;
  return true;
}

bool Headless::StartPage(Handle dc) {
  Document* d = DocumentOf(dc);
  if (d == nullptr || d->ended) return false;
  d->pages.emplace_back();
  d->pageOpen = true;
  return true;
}

bool Headless::EndPage(Handle dc) {
  Document* d = DocumentOf(dc);
  if (d == nullptr || !d->pageOpen) return false;
  d->pageOpen = false;
  // The page is closed even when the call reports failure. With refuseEndPage 2, page one
  // succeeds, page two fails and page three succeeds again; 0 refuses none.
  return refuseEndPage == 0 || static_cast<int>(d->pages.size()) != refuseEndPage;
}

bool Headless::EndDoc(Handle dc) {
  Document* d = DocumentOf(dc);
  if (d == nullptr) return false;
  d->ended = true;
  return true;
}

void Headless::DeleteDC(Handle dc) {
  // Counts down only for a context that was still open, so deleting one twice leaves
  // openPrinterDCs right. Its documents stay in printed.
  if (printerDCs_.erase(dc) != 0) --openPrinterDCs;
  printerOf_.erase(dc);
}

// Text outside an open page is dropped. Only the vertical position is kept with it.
void Headless::TextOut(Handle dc, int, int y, const std::string& text) {
  Document* d = DocumentOf(dc);
  if (d != nullptr && d->pageOpen) d->pages.back().emplace_back(y, text);
}

std::optional<std::string> Headless::GetProfileString(const std::string& section, const std::string& key) {
  const auto it = profile.find({section, key});
  if (it == profile.end()) return std::nullopt;
  return it->second;
}

void Headless::WriteProfileString(const std::string& section, const std::string& key, const std::string& value) {
  profile[{section, key}] = value;
}

void Headless::SetClipboardText(const std::string& text) {
  clipboard = text;
  // Tells a clipboard holding empty text from one never set: WM_PASTE sends EN_CHANGE for the
  // first and does nothing for the second.
  clipboardSet = true;
}

void Headless::SetWindowPicture(Handle w, int width, int height, std::span<const std::uint8_t> rgb) {
  Window* win = At(w);
  if (win == nullptr) return;
  win->pictureW = width;
  win->pictureH = height;
  // The bytes are copied, so the caller's buffer may go after the call.
  win->picture.assign(rgb.begin(), rgb.end());
}

}  // namespace platform::win
