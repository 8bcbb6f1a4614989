// The printer: one page raster per document; a document whose page was
// used becomes one page file in the directory the profile names.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "krux/drivers/krxgfx/krxgfx.h"
#include "platform/fio/edit.h"
#include "platform/sys/sys.h"

namespace krux::gfx {

std::string PrinterProfile() {
  if (const auto v = platform::sys::GetEnv("KOLVANTER_PRINTER")) return *v;
  if (const auto v = platform::sys::IniGet("windows", "device", "quelm.ini")) return *v;
  return ",,,";
}

namespace {

// The next token of s from at, skipping leading delimiters, ended by any of
// them; empty when there is none.
std::string Token(const std::string& s, std::size_t& at, const char* delims) {
  const std::size_t from = s.find_first_not_of(delims, at);
  if (from == std::string::npos) {
    at = s.size();
    return {};
  }
  std::size_t to = s.find_first_of(delims, from);
  if (to == std::string::npos) to = s.size();
  at = to < s.size() ? to + 1 : to;
  return s.substr(from, to - from);
}

// A new, empty PNG file in the temporary folder for a page that goes to
// the print queue: its name, and in FD the descriptor mkstemps made it
// with, through which the page is written (the name is never opened
// again); an empty name when none can be made.
std::string PageTempFile(int& fd) {
  std::string dir = platform::sys::GetEnv("TMPDIR").value_or("");
  // An absolute folder, so that lp never reads the file's name as an option.
  if (dir.empty() || dir.front() != '/' || !platform::sys::IsDirectory(dir)) dir = "/tmp";
  std::string path = dir + "/KRUX Printer-XXXXXX.png";
  fd = ::mkstemps(path.data(), 4);
  if (fd < 0) return {};
  return path;
}

// The three parts of a printer's profile value.
struct Named {
  std::string device, driver, port;
};

Named Parts(const std::string& profile) {
  const std::string value = profile.substr(0, 120);
  Named n;
  std::size_t at = 0;
  n.device = Token(value, at, ",");
  n.driver = Token(value, at, ", ");
  n.port = Token(value, at, ", ");
  while (n.driver == "png" && n.port.size() > 1 && n.port.back() == '/') n.port.pop_back();
  return n;
}

}  // namespace

std::string PrinterFault(const std::string& profile) {
  const Named n = Parts(profile);
  if (n.device.empty() || n.driver.empty() || n.port.empty()) return "No printer is set up.";
  // Our own printer drivers: "png" writes the pages into the directory the
  // port names, which must exist; "lp" hands each page to the print queue
  // named by the device.
  if (n.driver == "png") {
    if (!platform::sys::IsDirectory(n.port)) return "The printer's folder " + n.port + " does not exist.";
    return {};
  }
  if (n.driver == "lp") return {};
  return "The printer's driver " + n.driver + " is not known: png or lp.";
}

void PrinterLayer::KrxPrnInit(std::int32_t, std::int32_t) {}

void PrinterLayer::KrxPrnOpen(int p, int o, std::array<int, 5>& answer, int& status) {
  status = -1;
  const std::string value = profile ? profile() : PrinterProfile();
  if (!PrinterFault(value).empty()) return;
  const Named n = Parts(value);
  dir_ = n.driver == "png" ? n.port : std::string();
  queue_ = n.driver == "lp" ? n.device : std::string();
  open_ = true;

  int wx = config.hres, hx = config.vres, wm = config.horzsize, hm = config.vertsize;
  penUnit_ = std::max(static_cast<int>(std::trunc(static_cast<float>(wx) / static_cast<float>(wm) / 10.0f * 1.5f)), 1);
  rot_ = 0;
  if (o == 1 && wm > hm) rot_ = 1;
  if (o == 2 && wm < hm) rot_ = -1;
  if (rot_ != 0) {
    std::swap(wx, hx);
    std::swap(wm, hm);
  }
  wp_ = wx;
  hp_ = hx;
  mx_ = wp_ / wm;
  my_ = hp_ / hm;
  int colours = 1 << std::clamp(config.bitspixel, 1, 8);
  if (p > 0) colours = p + 1;
  else if (p == 0 && config.rasterPrinter) colours = std::max(colours, 256);
  colours_ = ColourTable{};
  colours_.table[0] = kWhite;
  colours_.table[1] = kBlack;
  StartDoc();
  answer = {wp_ - 2 * mx_, hp_ - 2 * my_, wm - 2, colours - 1, colours - 1};
  status = 0;
}

void PrinterLayer::KrxPrnFontInit() { font.init(); }

void PrinterLayer::StartDoc() {
  // The raster in the paper's own orientation.
  page_ = Raster(config.hres, config.vres, kWhite);
  used_ = false;
}

void PrinterLayer::EndDoc() {
  if (!used_) return;
  used_ = false;
  if (!queue_.empty()) {
    Queue();
    return;
  }
  for (int k = 1; k <= 9999; ++k) {
    const std::string path = dir_ + "/KRUX Printer-" + platform::fio::EditI(k, 4, 4) + ".png";
    // Earlier pages in the directory, and whatever a link of a page's name
    // points at, are never overwritten: the page file is made exclusively.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0 && page_.writeTo(fd, true)) written_.push_back(path);
    break;
  }
}

// The page goes to "lp -d <queue>" as a PNG file, run without a shell.  The
// file is removed once lp has taken it; a page that lp did not take stays
// in the temporary folder, and the notice says where.
void PrinterLayer::Queue() {
  int fd = -1;
  const std::string file = PageTempFile(fd);
  if (file.empty() || !page_.writeTo(fd, true)) {
    if (!file.empty()) platform::sys::Remove(file);
    platform::sys::MessageBox("KRUX Printer", "The page for printer " + queue_ +
                                                  " could not be written to the temporary folder");
    return;
  }
  const std::optional<std::string> lp = platform::sys::FindProgram("lp");
  const int rc = lp ? platform::sys::Spawn(*lp, {"-d", queue_, "-t", "KRUX Printer", file}, true) : -1;
  if (rc == 0) {
    platform::sys::Remove(file);
    queued_.push_back(queue_);
    return;
  }
  kept_.push_back(file);
  platform::sys::MessageBox("KRUX Printer",
                            (lp ? "lp did not take the page for printer " : "lp is not installed: the page for printer ") +
                                queue_ + " is kept in " + file);
}

void PrinterLayer::KrxPrnClose() {
  if (!open_) return;
  EndDoc();
  open_ = false;
  page_ = Raster();
  font.release();
}

void PrinterLayer::KrxPrnNewPage() {
  if (!open_) return;
  EndDoc();
  StartDoc();
}

// Kernel pixels onto the page: lines and polygons, and text and pixel rows.
Pt PrinterLayer::Line(int x, int y) const {
  if (rot_ == 1) return {hp_ - y - mx_, wp_ - x - my_};
  if (rot_ == -1) return {y + mx_, x + my_};
  return {x + mx_, hp_ - y - my_};
}
Pt PrinterLayer::Place(int x, int y) const {
  if (rot_ == 1) return {hp_ - y - my_, wp_ - x - mx_};
  if (rot_ == -1) return {y + my_, x + mx_};
  return {x + mx_, hp_ - y - my_};
}

void PrinterLayer::KrxPrnPolyline(std::span<const int> x, std::span<const int> y, int count, const LineAttr& a) {
  if (!open_) return;
  std::vector<Pt> pts;
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), x.size(), y.size()});
  for (std::size_t i = 0; i < n; ++i) pts.push_back(Line(x[i], y[i]));
  PaintPolyline(page_, pts, colours_.of(a.colour), a.ltype, penUnit_ * std::max(a.width, 1));
  used_ = true;
}

void PrinterLayer::KrxPrnFillArea(std::span<const int> x, std::span<const int> y, int count, int colour) {
  if (!open_) return;
  std::vector<Pt> pts;
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), x.size(), y.size()});
  for (std::size_t i = 0; i < n; ++i) pts.push_back(Line(x[i], y[i]));
  PaintFill(page_, pts, colours_.of(colour), colours_.of(colour));
  used_ = true;
}

void PrinterLayer::KrxPrnPixelRow(int x, int y, std::span<const std::int32_t> values, int count) {
  if (!open_) return;
  const int n = std::min(std::max(count, 0), static_cast<int>(values.size()));
  const Pt o = Place(x, y);
  for (int i = 0; i < n; ++i) {
    const Rgb c = colours_.of(values[static_cast<std::size_t>(i)] & 255);
    // Turned pages: the row is a column, running up the page for r = 1 and
    // down it for r = -1.
    if (rot_ == 1) page_.set(o.x, o.y - i, c);
    else if (rot_ == -1) page_.set(o.x, o.y + i, c);
    else page_.set(o.x + i, o.y, c);
  }
  used_ = true;
}

void PrinterLayer::KrxPrnSetPalette(int first, std::span<const std::int32_t> rgb, int count) {
  colours_.set(first, rgb, count);
}

int PrinterLayer::KrxPrnText(std::span<const std::int32_t> chars, int count, const TextParams& p, int escapement, int draw) {
  if (!open_) return 0;
  used_ = true;
  const std::vector<unsigned char> c = TextChars(chars, count);
  // On a turned page the font is turned with it.
  const int esc = escapement + rot_ * 900;
  FontProvider& f = font.use(FontKey{p[3], TextCell(p[4]), p[5], esc});
  const int wdt = f.width(c);
  if (draw == 0) return wdt;
  const int asc = f.ascent();
  const Pt o = Place(p[0], p[1]);
  int x = o.x;
  int top = o.y - asc;
  const int shift = wdt * p[6] / 1000;
  if (rot_ == 0) x -= shift;
  else top += rot_ * shift;
  EscapementShift(asc, esc, x, top);
  f.draw(page_, x, top, c, colours_.of(p[2]));
  return wdt;
}

PrinterLayer& Printer() {
  static PrinterLayer layer;
  return layer;
}

void GfxResetForTest() {
  Screen() = WindowLayer{};
  Screen().config = ScreenConfig{};
  Printer() = PrinterLayer{};
  Ui() = UiHooks{};
}

}  // namespace krux::gfx
