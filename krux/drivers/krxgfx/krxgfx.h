// The graphics window layer of the screen and printer drivers: graphics
// windows and printer pages as in-memory rasters.  While a window system is
// installed (platform/win) and the user-interface library's main window is
// known (start-up argument HWND), each graphics window is also a child
// window of it that shows the raster after each drawing hook: the window
// is announced to the main window by WM_USER (its handle first), its size
// changes and the mouse come back as the layer's resize and pointer
// events, and the layer waits for events by turning the window system's
// message loop.
//
// Coordinates given to the drawing operations are pixels with y upward; a
// target turns them into raster rows counted from the top.  Drawing follows
// the conventions the drivers rely on:
//   - a polyline does not paint its last point; a zero-length segment paints
//     nothing with a 1-pixel pen and a w x w dot with a wider pen;
//   - pen width max(code, 1) pixels (on a page, times the page's pen unit);
//   - line types: 0 nothing (the position moves), 2 a dot at the last point,
//     3 dotted (2 on, 2 off), 4 dashed (6 on, 3 off), 5 dash-dot
//     (6 on, 3 off, 2 on, 3 off), any other solid; the pattern runs on along
//     the whole polyline;
//   - a filled area is the even-odd interior plus a 1-pixel outline in the
//     same colour;
//   - colour index i >= 0 is colour table entry min(i, 256); -1, -2, -3 are
//     black, white and light grey whatever the table; below -3 counts as -3.
//
// Text goes through a font provider, one per layer.  There are two:
//   - the stroke font: the strokes of the kernel's simple font scaled to the
//     cell, with fixed metrics (ascent 0.75 of the cell, advance 0.6 of the
//     cell), the same on every machine, so that pictures and their pixel
//     tests do not depend on installed fonts.  It is the layers' default;
//   - the outline faces of the sixteen font numbers (Liberation Mono, Sans
//     and Serif, upright and italic, regular and bold) rendered with
//     FreeType; the program takes them when every face is found
//     (UseSystemFonts).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace krux::gfx {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGrey{192, 192, 192};

// A raster of RGB pixels, row 0 at the top.
class Raster {
 public:
  Raster() = default;
  Raster(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill) {}
  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return w_ <= 0 || h_ <= 0; }
  Rgb at(int x, int y) const { return Inside(x, y) ? px_[Index(x, y)] : Rgb{}; }
  void set(int x, int y, Rgb c) {
    if (Inside(x, y)) px_[Index(x, y)] = c;
  }
  void fill(Rgb c) { std::fill(px_.begin(), px_.end(), c); }
  // A raster of w x h holding this one's content at its top left, the rest
  // filled with c.
  Raster resized(int w, int h, Rgb c) const;
  // Binary PPM (P6) or, when the path ends in ".png", PNG; false on failure.
  bool write(const std::string& path) const;
  // The same into the file open for writing on FD (PNG when PNG), which is
  // closed; false on failure.
  bool writeTo(int fd, bool png) const;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
  int w_ = 0, h_ = 0;
  std::vector<Rgb> px_;
};

// Native raster points.
struct Pt {
  int x = 0, y = 0;
};

// The primitives on a raster, in native (row-from-top) points.
void PaintPolyline(Raster& r, std::span<const Pt> pts, Rgb c, int ltype, int width);
void PaintFill(Raster& r, std::span<const Pt> pts, Rgb fill, Rgb edge);

// The font a text asks for: font number 0..15 (the face; italic from 8),
// cell height in pixels (2h), slant word and escapement in tenths of a
// degree.  A layer makes a new font only when the key changes.
struct FontKey {
  int font = 0, cell = 0, slant = 0, escapement = 0;
  bool operator==(const FontKey&) const = default;
};

// The cell of a text of height h: 2h, at most kMaxCell pixels (a glyph of
// a cell far larger than any page would only exhaust memory and time), and
// 0 for a height below 0.
inline constexpr int kMaxCell = 4096;
int TextCell(int h);

// Text metrics and drawing of the current font, in native points.  A font
// of a cell below one pixel has no ascent and no width and draws nothing.
class FontProvider {
 public:
  virtual ~FontProvider() = default;
  // Make the font of the key current.
  virtual void select(const FontKey& key) = 0;
  // Delete the current font and whatever the provider holds for it.
  virtual void release() = 0;
  virtual int ascent() const = 0;
  // The advance of the characters in whole pixels, unturned.
  virtual int width(std::span<const unsigned char> chars) = 0;
  // Draw in colour c on a transparent background, (x, top) being the top
  // left of the unturned cell; the escapement turns the text
  // counter-clockwise about that point.
  virtual void draw(Raster& r, int x, int top, std::span<const unsigned char> chars, Rgb c) = 0;
};

// The face files of the twelve faces: Mono, Sans, Serif, each regular, bold,
// italic and bold italic (in that order), found through fontconfig where it
// is built in, else in the Debian folder of the Liberation fonts; empty where
// the face is not found.
inline constexpr int kFaces = 12;
std::array<std::string, kFaces> LiberationFaces();
// The face of a font number: 0 Courier New, 1 Arial, 2 and 3 Times New
// Roman, each plus 4 bold, plus 8 italic; out of range counts as 0.
int FaceOfFont(int font);
std::unique_ptr<FontProvider> MakeStrokeFont();
// The FreeType provider over the faces; null when one of them is missing.
std::unique_ptr<FontProvider> MakeFreeTypeFont(const std::array<std::string, kFaces>& faces);

// The font state of a layer: its provider, and the key its current font was
// made for (none after KrxFontInit and KrxFontFree, so that the next text makes
// its own font).
class TextFont {
 public:
  TextFont();
  void provide(std::unique_ptr<FontProvider> p);
  // Take the outline faces at the next init when every face is found
  // (looked for once), else keep the provider.
  void preferFaces() { preferFaces_ = true; }
  // The default font: cell 15, the face of font 0, not turned.
  void init();
  void release();
  // The provider with the font of the key current.
  FontProvider& use(const FontKey& key);

 private:
  std::unique_ptr<FontProvider> provider_;
  FontKey key_{};
  bool keyed_ = false;
  bool preferFaces_ = false;
};
// The low bytes of at most 80 character words.
std::vector<unsigned char> TextChars(std::span<const std::int32_t> words, int count);
// The shift of a turned text that puts its baseline start on the point.
void EscapementShift(int ascent, int escapement, int& x, int& top);

// A graphics window whose picture the window system took from it (a new
// client size, or a repaint of a window without a backing raster) after
// something was drawn in it tells its main window so, once until it is
// cleared: WM_USER, posted, with its window-system window first and this
// second (the announcement of a new window has 0 there).  The main window
// has the current display drawn again, at the window's new size.
inline constexpr long kPictureLost = 1;

// What the user-interface library gives the layer: the hook the drivers
// call after drawing, the notice of a new graphics window, the main
// window's client size and the clipboard text.  The defaults do nothing,
// answer 1000 x 700 and an empty clipboard.
struct UiHooks {
  std::function<void()> noop;
  std::function<void(std::int32_t)> windowCreated;
  std::function<std::pair<int, int>()> mainClientSize;
  std::function<std::string()> clipboardText;
};
UiHooks& Ui();
void LxNoop();

// The attributes of a line: colour index, line type, width code.
struct LineAttr {
  int colour = 1, ltype = 1, width = 0;
};

// The text parameters of the drivers: start x and y, colour index, font
// number, height h (cell 2h), slant word, alignment in thousandths.
using TextParams = std::array<int, 7>;

// What the kernel side of both drivers draws on: the current graphics
// window, or the printer page.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual void KrxPolyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a) = 0;
  virtual void KrxFillArea(std::span<const int> x, std::span<const int> y, int count, int colour) = 0;
  virtual void KrxPixelRow(int x, int y, std::span<const std::int32_t> values, int count) = 0;
  virtual void KrxSetPalette(int first, std::span<const std::int32_t> rgb, int count) = 0;
  // Answers the width in pixels; draws only when draw is non-zero.
  virtual int KrxText(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw) = 0;
};

// The colours of the layer: 257 table entries and the fixed ones.
struct ColourTable {
  std::array<Rgb, 257> table{};
  Rgb of(int index) const;
  void set(int first, std::span<const std::int32_t> rgb, int count);
};

// ---- screen ----------------------------------------------------------------

// The screen the layer reports: the override of KOLVANTER_SCREEN
// ("WxH,WMMxHMM,BPP", or "none" for no display) or these defaults.
struct ScreenConfig {
  int hres = 1280, vres = 1024, horzsize = 338, vertsize = 270, bitspixel = 8, planes = 1;
  bool display = true;
};
ScreenConfig ScreenFromEnvironment();

// Input events: 3 button down, 4 button up, 5 move, 7 character, 9 function
// key, 10 navigation key.
struct Event {
  int type = 0, x = 0, y = 0, window = 0, code = 0;
};

inline constexpr int kWindows = 30;

class WindowLayer : public Surface {
 public:
  ScreenConfig config;
  TextFont font;

  void KrxScrInit(std::int32_t parent, std::int32_t instance);
  void KrxScrOpen(int p, int b, std::array<int, 5>& answer, int& status);
  void KrxWinOpen(int n, int kind, std::int32_t parent, const std::array<int, 12>& g, const std::string& title,
               const std::string& text2);
  void KrxWinSelect(int n);
  void KrxWinCtl(int op, int n, int a);
  void KrxWinSize(int kind, std::int32_t n, int record, int& w1, int& h1, int& x0, int& y0);
  void KrxWinClear(int n);
  void KrxFontInit();
  void KrxFontFree();

  void KrxPolyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a) override;
  void KrxFillArea(std::span<const int> x, std::span<const int> y, int count, int colour) override;
  void KrxPixelRow(int x, int y, std::span<const std::int32_t> values, int count) override;
  void KrxSetPalette(int first, std::span<const std::int32_t> rgb, int count) override;
  int KrxText(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw) override;

  // What the window system would send: a new client size (only restore and
  // maximise reach here), a repaint, keys, characters, the pointer, a paste.
  void resize(int n, int w, int h);
  void expose(int n);
  void key(int n, int vk);
  void character(int n, int c);
  void pointer(int n, int x, int y, int type);
  void paste(int n);

  // Whether window n lost its picture (see kPictureLost) and has not been
  // cleared since.
  bool pictureLost(int n) const;

  // The window-system window of a graphics window (0 when none), and the
  // raster shown there again.
  std::int32_t nativeWindow(int n) const;
  void present(int n);
  void presentAll();

  // Test and operations hooks.
  bool dump(int n, const std::string& path) const;
  Rgb pixel(int n, int x, int y) const;       // raster point, row from the top
  const Raster* raster(int n) const;
  std::int32_t handle(int n) const;
  std::pair<int, int> clientSize(int n) const;
  std::deque<Event>& events() { return events_; }

  // Input.  The event record: the type of the last event taken from the
  // queue, and the position and window of the last pointer event.
  struct EventRecord {
    int type = 0;
    int x = 0, y = 0, window = 0;
  };
  const EventRecord& record() const { return record_; }
  // The event source that the user-interface loop attaches: asked to wait
  // for the next event, it answers false when there will be none.
  std::function<bool()> waitEvent;
  // Wait for a button release, or a typed key, whose last pointer event
  // was in one of the listed windows (1-based positions answered in pos).
  // With no event source and an empty queue it answers at once with the
  // last pointer position (the window's centre before any pointer event)
  // and sets `answeredIdle`, rather than wait for ever.
  void KrxLocate(std::span<const int> windows, int& x, int& y, int& pos);
  // Take every queued event; answer the last pointer event's position and
  // window (0 when there was none).
  void KrxSample(int& x, int& y, int& window);
  bool answeredIdle = false;
  const ColourTable& colours() const { return colours_; }
  bool hasPalette() const { return palette_; }

 private:
  struct Win {
    std::int32_t handle = 0;
    int kind = 0;
    bool hidden = false;
    bool backing = false;
    int background = 0;
    int clientW = 0, clientH = 0;
    int recW1 = 0, recH1 = 0;
    std::string title;
    Raster raster;
    std::int32_t native = 0;
    // Something drawn since the window was opened or cleared; the picture
    // lost since (and the main window told).
    bool drawn = false;
    bool lost = false;
  };
  void MakeNative(int n);
  Win* Drawing();
  void PictureLost(Win& w);
  Win* Current();
  Win* At(int n);
  const Win* At(int n) const;
  void Record(int type, int n, int x, int y, int code);

  std::int32_t parent_ = 0, instance_ = 0;
  std::array<Win, kWindows + 1> win_{};
  int current_ = 0;
  int currentH1_ = 0;
  ColourTable colours_;
  bool palette_ = false;
  int ncolours_ = 2;
  std::deque<Event> events_;
  EventRecord record_;
  void Dispatch();
};

WindowLayer& Screen();

// ---- printer ---------------------------------------------------------------

// The page a printer gives: A4 portrait at 150 dpi unless set otherwise.
struct PageConfig {
  int hres = 1240, vres = 1754, horzsize = 210, vertsize = 297, bitspixel = 8, planes = 1;
  bool rasterPrinter = true;
};

// The printer's profile value "device,driver,port": KOLVANTER_PRINTER, else
// key device of section [windows] in the family ini file quelm.ini, else
// ",,,".  The drivers are "png": the pages go as PNG files into the
// directory named by the port, and "lp": each page goes as a PNG file to
// the print queue named by the device, through lp.
std::string PrinterProfile();
// Why the profile value PROFILE names no printer that pages can go to (one
// sentence); empty when it names one.
std::string PrinterFault(const std::string& profile);

class PrinterLayer : public Surface {
 public:
  PageConfig config;
  TextFont font;
  // Where the profile comes from (tests set it; by default PrinterProfile).
  std::function<std::string()> profile;

  void KrxPrnInit(std::int32_t parent, std::int32_t instance);
  void KrxPrnOpen(int p, int o, std::array<int, 5>& answer, int& status);
  void KrxPrnFontInit();
  void KrxPrnClose();
  void KrxPrnNewPage();
  void KrxPrnPolyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a);
  void KrxPrnFillArea(std::span<const int> x, std::span<const int> y, int count, int colour);
  void KrxPrnPixelRow(int x, int y, std::span<const std::int32_t> values, int count);
  void KrxPrnSetPalette(int first, std::span<const std::int32_t> rgb, int count);
  int KrxPrnText(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw);

  bool open() const { return open_; }
  int rotation() const { return rot_; }
  const Raster& page() const { return page_; }
  // The page files written so far; the print queue of each page lp took;
  // the page files lp did not take.
  const std::vector<std::string>& written() const { return written_; }
  const std::vector<std::string>& queued() const { return queued_; }
  const std::vector<std::string>& kept() const { return kept_; }

 private:
  // The kernel side draws on the page through the screen's operations.
  void KrxPolyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a) override {
    KrxPrnPolyline(x, y, count, a);
  }
  void KrxFillArea(std::span<const int> x, std::span<const int> y, int count, int colour) override {
    KrxPrnFillArea(x, y, count, colour);
  }
  void KrxPixelRow(int x, int y, std::span<const std::int32_t> values, int count) override {
    KrxPrnPixelRow(x, y, values, count);
  }
  void KrxSetPalette(int first, std::span<const std::int32_t> rgb, int count) override {
    KrxPrnSetPalette(first, rgb, count);
  }
  int KrxText(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw) override {
    return KrxPrnText(chars, count, p, escapement, draw);
  }
  Pt Line(int x, int y) const;
  Pt Place(int x, int y) const;
  void StartDoc();
  void EndDoc();
  void Queue();

  bool open_ = false;
  bool used_ = false;
  int rot_ = 0, wp_ = 0, hp_ = 0, mx_ = 0, my_ = 0, penUnit_ = 1;
  std::string dir_, queue_;
  Raster page_;
  ColourTable colours_;
  std::vector<std::string> written_, queued_, kept_;
};

PrinterLayer& Printer();

// The program's choice of text: the outline faces on the screen and the
// printer when every face is found (looked for when the device starts),
// else the stroke font.
void UseSystemFonts();

void GfxResetForTest();

}  // namespace krux::gfx
