// The graphics window layer of the screen and printer drivers: graphics
// windows and printer pages as in-memory rasters, with no display server.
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
// Text goes through a font provider.  The built-in one is deterministic:
// every character other than a blank is drawn as the outline of its glyph
// box (ascent 0.75 of the cell, advance 0.6 of the cell), so pictures and
// their pixel tests do not depend on installed fonts.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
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

// Text metrics and drawing in native points: (x, top) is the top left of
// the text box before rotation; escapement in tenths of a degree turns the
// text about (x, top + ascent).
class FontProvider {
 public:
  virtual ~FontProvider() = default;
  virtual int ascent(int cell) const = 0;
  virtual int width(std::span<const unsigned char> chars, int cell) const = 0;
  virtual void draw(Raster& r, int x, int top, std::span<const unsigned char> chars, int cell,
                    int escapement, Rgb c) const = 0;
};
const FontProvider& BoxFont();
// The low bytes of at most 80 character words.
std::vector<unsigned char> TextChars(std::span<const std::int32_t> words, int count);
// The shift of a turned text that puts its baseline start on the point.
void EscapementShift(int ascent, int escapement, int& x, int& top);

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
  virtual void polyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a) = 0;
  virtual void fillArea(std::span<const int> x, std::span<const int> y, int count, int colour) = 0;
  virtual void pixelRow(int x, int y, std::span<const std::int32_t> values, int count) = 0;
  virtual void setPalette(int first, std::span<const std::int32_t> rgb, int count) = 0;
  // Answers the width in pixels; draws only when draw is non-zero.
  virtual int text(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw) = 0;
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

  void ScrInit(std::int32_t parent, std::int32_t instance);
  void ScrOpen(int p, int b, std::array<int, 5>& answer, int& status);
  void WinOpen(int n, int kind, std::int32_t parent, const std::array<int, 12>& g, const std::string& title,
               const std::string& text2);
  void WinSelect(int n);
  void WinCtl(int op, int n, int a);
  void WinSize(int kind, std::int32_t n, int record, int& w1, int& h1, int& x0, int& y0);
  void WinClear(int n);
  void FontInit();
  void FontFree();

  void polyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a) override;
  void fillArea(std::span<const int> x, std::span<const int> y, int count, int colour) override;
  void pixelRow(int x, int y, std::span<const std::int32_t> values, int count) override;
  void setPalette(int first, std::span<const std::int32_t> rgb, int count) override;
  int text(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw) override;

  // What the window system would send: a new client size (only restore and
  // maximise reach here), a repaint, keys, characters, the pointer, a paste.
  void resize(int n, int w, int h);
  void expose(int n);
  void key(int n, int vk);
  void character(int n, int c);
  void pointer(int n, int x, int y, int type);
  void paste(int n);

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
  void Locate(std::span<const int> windows, int& x, int& y, int& pos);
  // Take every queued event; answer the last pointer event's position and
  // window (0 when there was none).
  void Sample(int& x, int& y, int& window);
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
  };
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

class PrinterLayer : public Surface {
 public:
  PageConfig config;
  // Where the profile comes from (tests set it; by default PrinterProfile).
  std::function<std::string()> profile;

  void PrnInit(std::int32_t parent, std::int32_t instance);
  void PrnOpen(int p, int o, std::array<int, 5>& answer, int& status);
  void PrnFontInit();
  void PrnClose();
  void PrnNewPage();

  void polyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a) override;
  void fillArea(std::span<const int> x, std::span<const int> y, int count, int colour) override;
  void pixelRow(int x, int y, std::span<const std::int32_t> values, int count) override;
  void setPalette(int first, std::span<const std::int32_t> rgb, int count) override;
  int text(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw) override;

  bool open() const { return open_; }
  int rotation() const { return rot_; }
  const Raster& page() const { return page_; }
  // The page files written so far; the print queue of each page lp took;
  // the page files lp did not take.
  const std::vector<std::string>& written() const { return written_; }
  const std::vector<std::string>& queued() const { return queued_; }
  const std::vector<std::string>& kept() const { return kept_; }

 private:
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

void GfxResetForTest();

}  // namespace krux::gfx
