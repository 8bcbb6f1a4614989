// The graphics windows of the screen: each an in-memory raster that is both
// the window and its backing store.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "krux/drivers/krxgfx/krxgfx.h"
#include "platform/win/win.h"
#include "startup/util/args.h"

namespace krux::gfx {

UiHooks& Ui() {
  static UiHooks hooks;
  return hooks;
}

// The rasters are handed to the window system before the hook runs, so the hook comes after the
// latest drawing has been passed on.
void LxNoop() {
  Screen().presentAll();
  if (Ui().noop) Ui().noop();
}

ScreenConfig ScreenFromEnvironment() {
  ScreenConfig c;
  const char* v = std::getenv("KOLVANTER_SCREEN");
  if (v == nullptr || *v == '\0') return c;
  if (std::strcmp(v, "none") == 0) {
    c.display = false;
    return c;
  }
  // The five numbers, as in 1920x1080,500x300,24, are read into a second copy, so text that stops
  // halfway or holds a zero leaves the defaults in C untouched.
  ScreenConfig s;
  if (std::sscanf(v, "%dx%d,%dx%d,%d", &s.hres, &s.vres, &s.horzsize, &s.vertsize, &s.bitspixel) == 5 &&
      s.hres > 0 && s.vres > 0 && s.horzsize > 0 && s.vertsize > 0 && s.bitspixel > 0)
    return s;
  return c;
}

namespace {

constexpr std::int32_t kHandleBase = 0x4b580000;  // synthetic native handles
constexpr const char* kGraphicsClass = "KrxGraphicsClass";

// What the window system tells a graphics window, as the layer's events.
long GraphicsProc(platform::win::Handle h, unsigned msg, long wparam, long lparam) {
  namespace win = platform::win;
  WindowLayer& layer = Screen();
  int n = 0;
  for (int i = 1; i <= kWindows && n == 0; ++i) {
    if (layer.nativeWindow(i) == h) n = i;
  }
  // A handle that no slot holds is ignored; that includes a new window's until MakeNative has
  // stored it.
  if (n == 0) return 0;
  const int x = win::LowWord(lparam), y = win::HighWord(lparam);
  switch (msg) {
    case win::WM_SIZE:
      if (wparam == win::SIZE_RESTORED || wparam == win::SIZE_MAXIMIZED) layer.resize(n, x, y);
      layer.present(n);
      break;
    case win::WM_PAINT:
      layer.present(n);
      break;
    case win::WM_MOUSEMOVE:
      layer.pointer(n, x, y, 5);
      break;
    case win::WM_LBUTTONDOWN:
      layer.pointer(n, x, y, 3);
      break;
    case win::WM_LBUTTONUP:
      layer.pointer(n, x, y, 4);
      break;
    default:
      break;
  }
  return 0;
}

// Kernel y runs up from the bottom, raster rows run down from the top: with H1 699, y 0 becomes
// row 699 and y 699 becomes row 0. Points beyond the shorter span are dropped.
std::vector<Pt> Native(std::span<const int> x, std::span<const int> y, int count, int h1) {
  std::vector<Pt> pts;
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), x.size(), y.size()});
  pts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) pts.push_back(Pt{x[i], h1 - y[i]});
  return pts;
}


}  // namespace

// Slots are numbered from 1, so win_ needs kWindows + 1 entries. A number out of range gives null,
// which callers must test for.
WindowLayer::Win* WindowLayer::At(int n) {
  return n >= 1 && n <= kWindows ? &win_[static_cast<std::size_t>(n)] : nullptr;
}
const WindowLayer::Win* WindowLayer::At(int n) const {
  return n >= 1 && n <= kWindows ? &win_[static_cast<std::size_t>(n)] : nullptr;
}
WindowLayer::Win* WindowLayer::Current() {
  Win* w = At(current_);
  return w != nullptr && w->handle != 0 ? w : nullptr;
}
// The current window, about to be drawn in.
WindowLayer::Win* WindowLayer::Drawing() {
  Win* w = Current();
  if (w != nullptr) w->drawn = true;
  return w;
}

void WindowLayer::PictureLost(Win& w) {
  // A window with nothing drawn has nothing to lose, and LOST stays set until the slot is cleared
  // or reset, so one loss makes one request. It is set before the message is tried, so that
  // pictureLost reports the loss even when there is no parent to post to.
  if (!w.drawn || w.lost) return;
  w.lost = true;
  platform::win::Api* api = platform::win::Current();
  if (api == nullptr || w.native == 0 || parent_ == 0 || !api->IsWindow(parent_)) return;
  // Posted, not sent: the display is drawn again once the window system's
  // size or paint message is done with, never inside it.
  api->PostMessage(parent_, platform::win::WM_USER, w.native, kPictureLost);
}

bool WindowLayer::pictureLost(int n) const {
  const Win* w = At(n);
  return w != nullptr && w->lost;
}

void WindowLayer::KrxScrInit(std::int32_t parent, std::int32_t instance) {
  // When the caller gives no parent, the HWND argument may name one. If it cannot be read the
  // parent stays 0, and MakeNative then creates no new windows: drawing goes to the rasters alone.
  if (parent == 0 && platform::win::Current() != nullptr && utilka::ArgIsGiven("HWND") != 0) {
    int status = 0;
    utilka::ArgGetIntF("HWND", parent, status);
    if (status != 0) parent = 0;
  }
  parent_ = parent;
  instance_ = instance;
  current_ = 0;
}

void WindowLayer::KrxScrOpen(int p, int b, std::array<int, 5>& answer, int& status) {
  if (!config.display) {
    status = 1;
    return;
  }
  // The depth is held to 1 to 8 bits, so a 24-bit screen gets 256 colours, which fit the colour
  // table.
  const int bpp = std::clamp(config.bitspixel, 1, 8);
  ncolours_ = 1 << bpp;
  // What B means depends on the colour count: above two colours, 1 and 2 give a white background;
  // with two, 0 and 3 do. Other values give black. Entry 0 is the background and entry 1 its
  // opposite.
  const bool dark = ncolours_ > 2 ? !(b == 1 || b == 2) : !(b == 0 || b == 3);
  colours_ = ColourTable{};
  colours_.table[0] = dark ? kBlack : kWhite;
  colours_.table[1] = dark ? kWhite : kBlack;
  palette_ = p >= 0 && ncolours_ > 2;
  for (std::size_t n = 1; n <= kWindows; ++n) win_[n] = Win{};
  answer = {config.hres, config.vres, config.horzsize, ncolours_ - 1, 235};
  status = 0;
}

void WindowLayer::KrxWinOpen(int n, int kind, std::int32_t parent, const std::array<int, 12>& g,
                          const std::string& title, const std::string& text2) {
  (void)parent;
  (void)text2;
  Win* w = At(n);
  if (w == nullptr) return;
  const std::int32_t native = w->native;  // a window-system window is kept
  *w = Win{};
  w->native = native;
  w->handle = kHandleBase + n;
  w->kind = kind;
  w->hidden = g[0] != 0;
  // This is the range ColourTable::of tells apart: 0 to 256 in the table, -1 to -3 for the fixed
  // colours.
  w->background = std::clamp(g[1], -3, 256);
  w->backing = g[7] >= 0;
  // At least 1 pixel each way keeps the raster from being empty, which present and dump treat as
  // no picture.
  w->clientW = std::max(g[4], 1);
  w->clientH = std::max(g[5], 1);
  w->title = title;
  w->raster = Raster(w->clientW, w->clientH, colours_.of(w->background));
  // The raster must exist by now, because MakeNative shows it and may resize it to a window kept
  // from before. The hook runs last and so finds the size settled.
  MakeNative(n);
  if (Ui().windowCreated) Ui().windowCreated(w->handle);
}

void WindowLayer::MakeNative(int n) {
  namespace win = platform::win;
  win::Api* api = win::Current();
  Win* w = At(n);
  if (api == nullptr || w == nullptr) return;
  if (w->native != 0 && api->IsWindow(w->native)) {
    // The window the main window holds already: drawn at its size.
    const win::Rect c = api->GetClientRect(w->native);
    if (c.width() > 0 && c.height() > 0) resize(n, c.width(), c.height());
    present(n);
    return;
  }
  // The kept handle no longer names a window; it is cleared so that present does not use it if no
  // new one can be made.
  w->native = 0;
  if (parent_ == 0 || !api->IsWindow(parent_)) return;
  api->RegisterClass(kGraphicsClass, GraphicsProc);
  w->native = api->CreateWindow(kGraphicsClass, w->title, win::WS_CHILD | (w->hidden ? 0u : win::WS_VISIBLE), 0, 0,
                                w->clientW, w->clientH, parent_, 0);
  if (w->native == 0) return;
  // A waiter set earlier is kept. This one handles one message a call and returns true even if
  // that message recorded no event; false ends the wait in KrxLocate.
  if (!waitEvent) {
    waitEvent = [] {
      win::Api* a = win::Current();
      win::Msg m;
      if (a == nullptr || !a->GetMessage(m)) return false;
      a->DispatchMessage(m);
      return true;
    };
  }
  present(n);
  // Sent rather than posted, so the parent has dealt with the new window before KrxWinOpen goes
  // on.
  api->SendMessage(parent_, win::WM_USER, w->native, 0);
}

std::int32_t WindowLayer::nativeWindow(int n) const {
  const Win* w = At(n);
  return w != nullptr ? w->native : 0;
}

void WindowLayer::present(int n) {
  platform::win::Api* api = platform::win::Current();
  const Win* w = At(n);
  if (api == nullptr || w == nullptr || w->native == 0 || w->raster.empty()) return;
  const Raster& r = w->raster;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height()) * 3);
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x) {
      const Rgb c = r.at(x, y);
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  api->SetWindowPicture(w->native, r.width(), r.height(), rgb);
}

void WindowLayer::presentAll() {
  for (int n = 1; n <= kWindows; ++n) present(n);
}

void WindowLayer::KrxWinSelect(int n) {
  current_ = n;
  const Win* w = At(n);
  // Drawing turns y round with the height last recorded by KrxWinSize, not the present client
  // height, so a resize alone does not change where kernel coordinates land.
  currentH1_ = w != nullptr ? w->recH1 : 0;
}

void WindowLayer::KrxWinCtl(int op, int n, int a) {
  Win* w = At(n);
  if (op != 1 || w == nullptr) return;
  if (a != 0) {
    // The native window outlives the record, so that KrxWinOpen can draw in it again instead of
    // creating another.
    const std::int32_t native = w->native;
    *w = Win{};
    w->native = native;
  } else {
    // The native window stays on the screen; the layer forgets its record
    // but keeps showing its raster, and a lost picture is still asked for
    // (the device opens the window again to draw it).
    w->backing = false;
  }
}

void WindowLayer::KrxWinSize(int kind, std::int32_t n, int record, int& w1, int& h1, int& x0, int& y0) {
  x0 = 0;
  y0 = 0;
  if (kind == 3) {
    // A foreign native window: the user-interface library's main window.
    const auto size = Ui().mainClientSize ? Ui().mainClientSize() : std::pair<int, int>{1000, 700};
    // The answers are the highest coordinates, not the sizes: 1000 by 700 gives 999 and 699.
    w1 = size.first - 1;
    h1 = size.second - 1;
    return;
  }
  Win* w = At(n);
  if (w == nullptr || w->handle == 0) {
    w1 = 0;
    h1 = 0;
    return;
  }
  w1 = w->clientW - 1;
  h1 = w->clientH - 1;
  // Only a recording call changes the height that y is turned round with; for the selected window
  // it takes effect at once, without another KrxWinSelect.
  if (record != 0) {
    w->recW1 = w1;
    w->recH1 = h1;
    if (n == current_) currentH1_ = h1;
  }
}

void WindowLayer::KrxWinClear(int n) {
  Win* w = At(n);
  if (w == nullptr || w->handle == 0) return;
  w->raster.fill(colours_.of(w->background));
  // With both flags down, the next picture drawn can be lost and asked for again.
  w->drawn = false;
  w->lost = false;
}

void WindowLayer::KrxFontInit() { font.init(); }
void WindowLayer::KrxFontFree() { font.release(); }

void WindowLayer::KrxPolyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a) {
  Win* w = Drawing();
  if (w == nullptr) return;
  const std::vector<Pt> pts = Native(x, y, count, currentH1_);
  PaintPolyline(w->raster, pts, colours_.of(a.colour), a.ltype, a.width);
}

void WindowLayer::KrxFillArea(std::span<const int> x, std::span<const int> y, int count, int colour) {
  Win* w = Drawing();
  if (w == nullptr) return;
  const std::vector<Pt> pts = Native(x, y, count, currentH1_);
  PaintFill(w->raster, pts, colours_.of(colour), colours_.of(colour));
}

void WindowLayer::KrxPixelRow(int x, int y, std::span<const std::int32_t> values, int count) {
  Win* w = Drawing();
  if (w == nullptr) return;
  const int row = currentH1_ - y;
  const int n = std::min(std::max(count, 0), static_cast<int>(values.size()));
  for (int i = 0; i < n; ++i) w->raster.set(x + i, row, colours_.of(values[static_cast<std::size_t>(i)] & 255));
}

void WindowLayer::KrxSetPalette(int first, std::span<const std::int32_t> rgb, int count) {
  colours_.set(first, rgb, count);
}

int WindowLayer::KrxText(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw) {
  const std::vector<unsigned char> c = TextChars(chars, count);
  FontProvider& f = font.use(FontKey{p[3], TextCell(p[4]), p[5], escapement});
  const int wdt = f.width(c);
  // With DRAW 0 the text is only measured and the window is not marked as drawn. The width is
  // returned even when no window is open.
  Win* w = draw != 0 ? Drawing() : nullptr;
  if (w == nullptr) return wdt;
  const int asc = f.ascent();
  // p[6] is the share of the width, in thousandths, that goes left of the given point: width 200
  // with 500 moves the start 100 pixels left and centres the text.
  int x = p[0] - wdt * p[6] / 1000;
  int top = (currentH1_ - p[1]) - asc;
  EscapementShift(asc, escapement, x, top);
  f.draw(w->raster, x, top, c, colours_.of(p[2]));
  return wdt;
}

void WindowLayer::resize(int n, int w, int h) {
  Win* win = At(n);
  if (win == nullptr || win->handle == 0 || w <= 0 || h <= 0) return;
  // A picture drawn for another size is drawn again for this one.
  if (w != win->clientW || h != win->clientH) PictureLost(*win);
  win->clientW = w;
  win->clientH = h;
  const Rgb bg = colours_.of(win->background);
  // Without backing nothing is carried over: the raster starts blank at the new size, and the
  // kernel has to draw again.
  if (!win->backing) {
    win->raster = Raster(w, h, bg);
    return;
  }
  // The backing raster grows only: a smaller window keeps it whole, so
  // that growing back needs no redraw.
  const int rw = std::max(w, win->raster.width()), rh = std::max(h, win->raster.height());
  // From 800x600, a change to 640x480 leaves the raster as it is, and one to 900x500 makes it
  // 900x600.
  if (rw != win->raster.width() || rh != win->raster.height()) win->raster = win->raster.resized(rw, rh, bg);
}

// A backed window still holds its picture, so only an unbacked one is blanked and its picture
// asked for again.
void WindowLayer::expose(int n) {
  Win* w = At(n);
  if (w == nullptr || w->handle == 0 || w->backing) return;
  w->raster.fill(colours_.of(w->background));
  PictureLost(*w);
}

void WindowLayer::Record(int type, int n, int x, int y, int code) {
  events_.push_back(Event{type, x, y, n, code});
}

void WindowLayer::key(int n, int vk) {
  if (vk >= 0x70 && vk <= 0x7F) Record(9, n, 0, 0, vk);
  else if (vk >= 0x21 && vk <= 0x2F) Record(10, n, 0, 0, vk);
}

void WindowLayer::character(int n, int c) {
  if (c == 22) paste(n);
  else Record(7, n, 0, 0, c);
}

void WindowLayer::pointer(int n, int x, int y, int type) {
  if (type == 3 || type == 4 || type == 5) Record(type, n, x, y, 0);
}

void WindowLayer::paste(int n) {
  const std::string text = Ui().clipboardText ? Ui().clipboardText() : std::string();
  // Pasted characters are typed characters, a pasted Ctrl+V included: it
  // does not paste again.
  for (const char ch : text) Record(7, n, 0, 0, static_cast<signed char>(ch));
}

bool WindowLayer::dump(int n, const std::string& path) const {
  const Win* w = At(n);
  return w != nullptr && !w->raster.empty() && w->raster.write(path);
}

Rgb WindowLayer::pixel(int n, int x, int y) const {
  const Win* w = At(n);
  return w != nullptr ? w->raster.at(x, y) : Rgb{};
}

const Raster* WindowLayer::raster(int n) const {
  const Win* w = At(n);
  return w != nullptr && !w->raster.empty() ? &w->raster : nullptr;
}

std::int32_t WindowLayer::handle(int n) const {
  const Win* w = At(n);
  return w != nullptr ? w->handle : 0;
}

std::pair<int, int> WindowLayer::clientSize(int n) const {
  const Win* w = At(n);
  return w != nullptr ? std::pair<int, int>{w->clientW, w->clientH} : std::pair<int, int>{0, 0};
}

// The queue must not be empty. A key or character event changes the type only, so KrxLocate
// answers it with the position and window of the last pointer event.
void WindowLayer::Dispatch() {
  const Event e = events_.front();
  events_.pop_front();
  record_.type = e.type;
  if (e.type == 3 || e.type == 4 || e.type == 5) {
    record_.x = e.x;
    record_.y = e.y;
    record_.window = e.window;
  }
}

void WindowLayer::KrxLocate(std::span<const int> windows, int& x, int& y, int& pos) {
  answeredIdle = false;
  pos = 0;
  // Only the type is reset; the last position and window are kept for key events and for the idle
  // answer.
  record_.type = 0;
  const auto listed = [&](int w) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (windows[i] == w) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  // Events already queued are handled before any waiting. After that waitEvent is asked whenever
  // the queue is empty, perhaps several times before an event is recorded.
  for (bool first = true;; first = false) {
    if (!first || events_.empty()) {
      if (events_.empty() && !(waitEvent && waitEvent())) {
        // Nothing will come: the last pointer position in a listed window,
        // or the centre of the first one.
        answeredIdle = true;
        pos = listed(record_.window);
        if (pos > 0) {
          x = record_.x;
          y = record_.y;
        } else {
          pos = windows.empty() ? 0 : 1;
          const Win* w = windows.empty() ? nullptr : At(windows[0]);
          x = w != nullptr ? w->clientW / 2 : 0;
          y = w != nullptr ? w->clientH / 2 : 0;
        }
        return;
      }
    }
    while (!events_.empty()) {
      Dispatch();
      const int p = listed(record_.window);
      if (p == 0) continue;
      const int t = record_.type;
      // Types 3 and 5 only move the position; a button release (4), a character (7) or a key (9,
      // 10) ends the call. Events behind it stay queued for the next call.
      if (t == 4 || t == 7 || t == 9 || t == 10) {
        x = record_.x;
        y = record_.y;
        pos = p;
        return;
      }
    }
  }
}

// Empties the queue without waiting, so keys pressed before this call no longer reach KrxLocate.
// With nothing queued, the last known position is the answer.
void WindowLayer::KrxSample(int& x, int& y, int& window) {
  while (!events_.empty()) Dispatch();
  x = record_.x;
  y = record_.y;
  window = record_.window;
}

WindowLayer& Screen() {
  // The environment is read once, at the first call; a later change to KOLVANTER_SCREEN does not
  // reach this layer.
  static WindowLayer layer = [] {
    WindowLayer l;
    l.config = ScreenFromEnvironment();
    return l;
  }();
  return layer;
}

}  // namespace krux::gfx
