// The drawing cycle: begin a drawing on the current device, begin, draw
// into and end each display, and end the drawing with the identification
// header in the reserved display; the frame of the drawing area, the
// framed text box and the axis triad.
//
// States: drwknd -1 no drawing, 0 a drawing open, > 0 the kind of the
// display being drawn.  The reserved display (GRAPH "SKIZRA RESERVED")
// spans the whole device viewport; every other display is scaled by
// vptscl so that it keeps clear of the header band at the top.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "krux/krux.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "skizra/src/szmark.h"
#include "startup/msg/notika.h"
#include "startup/util/args.h"
#include "startup/util/startup.h"

namespace skizra {
namespace {

// The name must match that of the display whose number is in residx, as it is looked up by name
// but recognised by number.
constexpr std::string_view kReserved = "SKIZRA RESERVED";
// Compared with the device code after its hundreds are dropped, so 172 would match as well as 72.
constexpr int kScreen = 72;

// Display numbers are counted separately for each kind, so a 2D display can have the same number
// as the reserved one; hence the test of the kind.
bool IsReserved(int kind, int index) { return kind == 1 && index == szdis.residx; }

// The selected display (kind and name), to be selected again after the
// reserved display has been drawn.
struct Remembered {
  int kind = 0;
  std::string name;
};
Remembered Remember() {
  const SzDis& s = szdis;
  if (s.selknd == 0) return {};
  return {s.selknd, std::string(Display(s.selknd, s.selidx).name.trimmed())};
}
// With nothing remembered this does nothing, and the display selected in the meantime stays
// selected.
void Reselect(const Remembered& r) {
  if (r.kind == 0 || r.name.empty()) return;
  int st = 0;
  SZSDIS(internal::KindText(r.kind), r.name, st);
}

bool Holds(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The result has exactly 20 characters: longer texts are cut, shorter ones filled with blanks.
std::string Padded20(std::string_view s) {
  std::string t(s.substr(0, std::min<std::size_t>(s.size(), 20)));
  t.resize(20, ' ');
  return t;
}

// Hands the window title and the program's window handles to the screen
// device.  A handle missing from the argument store is handed as 0 (the
// screen layer then makes a window of its own); its absence is no failure
// of the drawing, which is open and ready.
void ScreenOptions() {
  const SzDis& s = szdis;
  std::string title(s.progName.trimmed());
  title += ' ';
  title += s.progVersion.trimmed();
  const std::string t1 = Padded20(title), t2 = Padded20(s.progName.trimmed());
  // These are views into t1 and t2, which must therefore live as named strings until DEVOPT
  // returns.
  const std::array<std::string_view, 2> texts{t1, t2};
  const std::array<float, 1> reals{};
  krux::DEVOPT({}, 0, reals, 0, texts, 2);
  const auto handle = [](const char* name) {
    int st = 0;
    const std::int32_t h = utilka::ArgGetInt(name, st);
    return st == 0 ? h : 0;
  };
  krux::DEVOPT(std::array<std::int32_t, 1>{handle("HWND")}, -14, reals, 0, {}, 0);
  krux::DEVOPT(std::array<std::int32_t, 1>{handle("HINST")}, -15, reals, 0, {}, 0);
  krux::DEVOPT(std::array<std::int32_t, 1>{1}, -16, reals, 0, {}, 0);
}

// Header room: the part of the device viewport's height that the displays
// may use.
float HeaderScale() {
  SzDis& s = szdis;
  if (strlib::UsedLen(s.idTemplate.view()) == 0 && strlib::UsedLen(s.company.view()) == 0) return 1.0F;
  const Remembered r = Remember();
  int st = 0;
  SZBDIS("GRAPH", kReserved, st);
  if (st != 0) return 1.0F;
  const float span = s.curwin[3] - s.curwin[2];
  const float scale = span > 0.0F ? 1.0F - 1.5F * s.chrhgt / span : 1.0F;
  SZEDIS(st);
  Reselect(r);
  return scale;
}

void SetViewport(const std::array<float, 4>& v) { krux::VPORT(v); }

// The user point of the NDC point (u, v) at NDC depth 0.5.  The first
// point after the view's transformation was set must recompute the
// kernel's inverse (FRESH); the next ones may reuse it.
std::array<float, 3> UserPoint(float u, float v, bool fresh) {
  float xw = 0, yw = 0, zw = 0;
  krux::NDCWIN(u, v, 0.5F, xw, yw, zw);
  std::array<float, 3> p{};
  krux::WINUSR(fresh ? 1 : 0, xw, yw, zw, p[0], p[1], p[2]);
  return p;
}

void Line(std::array<float, 3> a, std::array<float, 3> b) {
  const std::array<float, 2> x{a[0], b[0]}, y{a[1], b[1]}, z{a[2], b[2]};
  int st = 0;
  SZDLIN(0, x, y, z, -1, st);
}

void OneLine(std::string_view text, float x, float y) {
  const std::array<float, 3> p{x, y, 0.0F};
  const std::array<std::string_view, 1> lines{text};
  int st = 0;
  SZDTXL(0, p, lines, 1, st);
}

}  // namespace

// Status is 0 on success and -2 when the library is not initialized, a drawing is already open or
// SZOFIL fails. In those cases drwknd is left as it was.
void SZBDRW(int& status) {
  status = 0;
  if (strlib::IsTrue(SZWCHK("Initialized", strlib::kFalse, strlib::kTrue, "SZBDRW")) ||
      strlib::IsTrue(SZWCHK("Drawing", strlib::kTrue, strlib::kTrue, "SZBDRW"))) {
    status = -2;
    return;
  }
  SzDis& s = szdis;
  int st = 0;
  SZOFIL("OPEN", st);
  if (st < 0) {
    status = -2;
    return;
  }
  // The full code in current still goes to SZWDOP and SZWDVP; the kernel's device calls get only
  // the last two digits.
  const int device = s.current % 100;
  strlib::Logical ready = strlib::kFalse;
  SZWDEV("GETini", ready);
  // The first drawing on a device hands over the options before NITDEV starts it, and fills the
  // colour table only after it is selected. PUTini then records the device as ready, so that later
  // drawings take the other branch, which only selects and clears.
  if (!strlib::IsTrue(ready)) {
    std::array<int, 20> options{};
    int n = 0;
    SZWDOP(s.current, static_cast<int>(options.size()), options, n);
    if (n > 0) {
      const std::vector<std::int32_t> o(options.begin(), options.begin() + n);
      krux::NITOPT(o, n);
    }
    if (device == kScreen) ScreenOptions();
    krux::NITDEV(device);
    krux::SELDEV(device);
    SZWCTB();
    ready = strlib::kTrue;
    SZWDEV("PUTini", ready);
  } else {
    krux::SELDEV(device);
    krux::CLRDEV(device, 0);
    if (!s.hardcopy) internal::ReleasePicture();
  }
  s.colourOn = s.hardcopy ? s.plotColour : s.dispColour;
  SZWDVP(s.current, s.devvpt);
  SetViewport(s.devvpt);
  s.actvpt = s.devvpt;
  // This must come before HeaderScale below, whose SZBDIS is refused unless a drawing is open.
  s.drwknd = 0;
  krux::SOFCHA(s.softChars);
  s.vptscl = {1.0F, HeaderScale()};
}

void SZBDIS(std::string_view kind, std::string_view name, int& status) {
  // Preset for both state checks: no drawing open, or another display still being drawn. The later
  // exits replace it with 4, 2 or the result of SZSDIS.
  status = 3;
  if (strlib::IsTrue(SZWCHK("Drawing", strlib::kFalse, strlib::kTrue, "SZBDIS")) ||
      strlib::IsTrue(SZWCHK("Drawing DIS", strlib::kTrue, strlib::kTrue, "SZBDIS")))
    return;
  int k = 0, n = 0, st = 0;
  // SZSDIS repeats this look-up, but the numbers are needed here too, and the messages should name
  // the routine that was called.
  SZWFND(kind, name, k, n, st);
  if (st == 4) {
    notika::MSGPUT("ERROR: SZBDIS called with illegal display type:");
    notika::MSGADT(1, kind);
    notika::MSGUSE(2);
    status = 4;
    return;
  }
  if (st != 0) {
    notika::MSGPUT("There is no");
    notika::MSGADT(1, kind);
    notika::MSGADT(1, "display with name:");
    notika::MSGADT(1, name);
    notika::MSGPUT("Please call SZNDIS before SZBDIS.");
    notika::MSGUSE(2);
    status = 2;
    return;
  }
  // Selection comes before drwknd is set, because with a kind above 0 there SZSDIS refuses to
  // change to another display.
  SZSDIS(kind, name, status);
  if (status != 0) return;
  SzDis& s = szdis;
  s.drwknd = k;
  // Label boxes and the count of omitted labels belong to one display; SZEDIS has the count
  // reported before it closes the display.
  s.labelBoxes.clear();
  s.labelsLeftOut = 0;
  const bool reserved = IsReserved(k, n);
  if (!reserved) {
    SZWCTI("Default", 0, {}, {});
    SZWCTB();
  }
  const float sx = reserved ? 1.0F : s.vptscl[0], sy = reserved ? 1.0F : s.vptscl[1];
  const std::array<float, 4>& d = s.devvpt;
  const std::array<float, 4>& v = Display(k, n).vpt;
  const float dx = d[1] - d[0], dy = d[3] - d[2];
  // The display's viewport is a fraction of the device's. On a device of 0 to 1 by 0 to 0.8, a
  // viewport of 0.5 to 1 by 0 to 1 with a vertical scale of 0.9 becomes 0.5 to 1 by 0 to 0.72. It
  // replaces the one SZSDIS set, which ignores the device's limits.
  s.actvpt = {d[0] + v[0] * dx * sx, d[0] + v[1] * dx * sx, d[2] + v[2] * dy * sy, d[2] + v[3] * dy * sy};
  SetViewport(s.actvpt);
  krux::BGNPIC(1);
  std::array<float, 1> x{}, y{}, z{};
  int none = 0;
  // Starts the extents afresh for this display; SZEDIS reads them back as CENTER and FRAME.
  SZWCTR("RESET", none, x, y, z);
  SZWSCO(0, s.fgIndex);
  SZSCHS("ABSOLUTE", Display(k, n).chrfac);
}

// Status 1, without a message, means that no display was being drawn. Otherwise the drawing stays
// open and the display stays selected, ready for the next SZBDIS or for SZEDRW.
void SZEDIS(int& status) {
  status = 1;
  SzDis& s = szdis;
  if (s.drwknd <= 0) return;
  status = 0;
  const std::array<float, 4>& a = s.actvpt;
  // Graph displays get no triad. In a viewport of 0 to 1 by 0 to 0.8 it stands at 0.05, 0.04 with
  // a length of 0.03.
  if (s.drwknd >= 2)
    SZWTRD(s.drwknd, a[0] + 0.05F * (a[1] - a[0]), a[2] + 0.05F * (a[3] - a[2]), 0.03F * (a[1] - a[0]));
  // This cannot be null: drwknd goes above 0 only after SZSDIS has selected the display.
  SzDisplay& d = *internal::Selected();
  std::array<float, 2> x{}, y{}, z{};
  int n = 0;
  internal::ReportLabelsLeftOut();
  // CENTER is read from the first element of each array, while FRAME gives a lower and an upper
  // limit in each.
  SZWCTR("CENTER", n, x, y, z);
  d.cen = {x[0], y[0], z[0]};
  SZWCTR("FRAME", n, x, y, z);
  d.frmwin = {x[0], x[1], y[0], y[1], z[0], z[1]};
  // Keeps the view as it is at the end of the drawing, so the next selection resumes with it.
  krux::SAVTRN(d.trn);
  krux::ENDPIC();
  s.actvpt = s.devvpt;
  SetViewport(s.actvpt);
  s.drwknd = 0;
}

// Status is -2 while a display is still open and -1 when there is no drawing; neither case changes
// anything.
void SZEDRW(int& status) {
  if (strlib::IsTrue(SZWCHK("Drawing DIS", strlib::kTrue, strlib::kTrue, "SZEDRW"))) {
    status = -2;
    return;
  }
  if (strlib::IsTrue(SZWCHK("Drawing", strlib::kFalse, strlib::kTrue, "SZEDRW"))) {
    status = -1;
    return;
  }
  status = 0;
  SzDis& s = szdis;
  // Taken before SZBDIS moves the selection to the reserved display.
  const Remembered r = Remember();
  int st = 0;
  SZBDIS("GRAPH", kReserved, st);
  SZDFRM();
  const std::string_view tpl = s.idTemplate.view();
  const float w = s.chrwid, h = s.chrhgt;

  std::string left;
  if (Holds(tpl, "QUELM")) left = "QUELM ";
  // Blanks at the end are dropped before one blank is added, so "QUELM " followed by "ABC" gives
  // "QUELM ABC".
  const auto item = [&](std::string_view text) {
    left.resize(strlib::UsedLen(left));
    if (!left.empty()) left += ' ';
    left += strlib::Trimmed(text);
  };
  if (Holds(tpl, "PROG")) item(s.progName.view());
  if (Holds(tpl, "VERS")) item(s.progVersion.view());
  left.resize(std::min<std::size_t>(strlib::UsedLen(left), 80));

  std::string date;
  // TIME without DATE still writes the date, with the time after it.
  if (Holds(tpl, "DATE") || Holds(tpl, "TIME")) {
    std::array<char, 11> dd{};
    utilka::AUXDAT(dd);
    date.assign(dd.data(), dd.size());
    std::replace(date.begin(), date.end(), '-', ' ');
    date.resize(strlib::UsedLen(date));
    if (Holds(tpl, "TIME")) {
      std::array<char, 8> tt{};
      utilka::AUXTIM(tt);
      const std::string_view hm(tt.data(), 5);  // hh:mm
      if (!date.empty()) date += ' ';
      date += hm;
    }
  }

  float x = w;
  // The text starts 1.1 character heights below the top, which keeps it above the rule at 1.5.
  const float y = 1.0F - 1.1F * h;
  if (Holds(tpl, "RYX")) {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    SZDRYX("UL", w, 1.0F - 0.1F * h, "H", 1.3F * h, xmin, xmax, ymin, ymax, st);
    x = xmax + w;
  }
  if (!left.empty()) OneLine(left, x, y);
  // Set against the right edge with one character to spare: 9 characters of width 0.01 start at
  // 0.9 and end at 0.99.
  if (!date.empty()) OneLine(date, 1.0F - (static_cast<float>(date.size()) + 1.0F) * w, y);
  const std::size_t company = strlib::UsedLen(s.company.view());
  if (company > 0)
    OneLine(s.company.trimmed(), (1.0F - static_cast<float>(company) * w) * 0.5F, y);
  // The factor 1.5 is the same as in HeaderScale, so the rule lies where the other displays end.
  // Change both together.
  if (strlib::UsedLen(tpl) > 0 || company > 0) Line({0.0F, 1.0F - 1.5F * h, 0.0F}, {1.0F, 1.0F - 1.5F * h, 0.0F});
  SZEDIS(st);
  Reselect(r);
  // Comes last, because SZEDIS needs the display still open; -1 is what lets the next SZBDRW
  // begin.
  s.drwknd = -1;
}

// The first LINE3 call, with 0, only moves to a corner; the four with 1 draw the sides and return
// to it. The rectangle follows the current window at half its depth, so in the reserved display it
// frames the whole drawing area.
void SZDFRM() {
  if (strlib::IsTrue(SZWCHK("Drawing", strlib::kFalse, strlib::kTrue, "SZDFRM"))) return;
  const std::array<float, 6>& w = szdis.curwin;
  SZWSCO(0, szdis.fgIndex);
  const float z = 0.5F * (w[4] + w[5]);
  krux::LINE3(w[0], w[2], z, 0);
  krux::LINE3(w[1], w[2], z, 1);
  krux::LINE3(w[1], w[3], z, 1);
  krux::LINE3(w[0], w[3], z, 1);
  krux::LINE3(w[0], w[2], z, 1);
}

// The point x, y is a fraction of the active viewport and marks the upper left corner of the box,
// which is moved when the box would cross the window's right or lower limit.
SzTextBox SZDMBX(float x, float y, std::size_t longest, int n) {
  const SzDis& s = szdis;
  const float fx = std::clamp(x, 0.01F, 0.99F), fy = std::clamp(y, 0.01F, 0.99F);
  const std::array<float, 4>& a = s.actvpt;
  float u = a[0] + fx * (a[1] - a[0]), v = a[2] + fy * (a[3] - a[2]);
  const float w = s.chrwid, h = s.chrhgt;
  // Two extra columns leave a blank on either side of the text, and one extra row gives room above
  // and below: 3 lines of at most 10 characters need 12 columns and 4 rows.
  const float cols = static_cast<float>(longest + 2), rows = static_cast<float>(n + 1);
  const std::array<float, 6>& win = s.curwin;
  float wx = 0, wy = 0, wz = 0;
  // Each move is turned into a device point and back, then tested again, at most five times. The
  // extra half column or row keeps rounding from tripping the test: with a limit of 1, width 0.05
  // and 12 columns, a start at 0.7 moves to 0.375 and the box ends at 0.975.
  for (int pass = 0; pass < 5; ++pass) {
    krux::NDCWIN(u, v, 0.5F, wx, wy, wz);
    bool moved = false;
    if (wx + cols * w > win[1]) {
      wx = win[1] - (cols + 0.5F) * w;
      moved = true;
    }
    if (wy - rows * h < win[2]) {
      wy = win[2] + (rows + 0.5F) * h;
      moved = true;
    }
    if (!moved) break;
    float t = 0;
    krux::WINNDC(wx, wy, wz, u, v, t);
  }
  // The first four points go round the box from its lower left corner; the fifth is where the text
  // starts, one column in and one row down.
  const std::array<std::array<float, 2>, 5> corners = {
      {{wx, wy - (rows - 0.5F) * h}, {wx + cols * w, wy - (rows - 0.5F) * h}, {wx + cols * w, wy}, {wx, wy},
       {wx + w, wy - h}}};
  SzTextBox b;
  b.window = {wx, wy, wz};
  for (std::size_t i = 0; i < corners.size(); ++i)
    krux::WINUSR(i == 0 ? 1 : 0, corners[i][0], corners[i][1], wz, b.x[i], b.y[i], b.z[i]);
  return b;
}

// Without an open display the status is -1. Having no lines, or only blank ones, is no error and
// draws nothing.
void SZDMON(float x, float y, int n, std::span<const std::string_view> texts, int& status) {
  status = -1;
  SzDis& s = szdis;
  if (s.drwknd <= 0) return;
  status = 0;
  const auto lines = texts.first(std::min(static_cast<std::size_t>(std::max(n, 0)), texts.size()));
  std::size_t longest = 0;
  for (std::string_view t : lines) longest = std::max(longest, strlib::UsedLen(t));
  if (lines.empty() || longest == 0) return;
  const SzTextBox box = SZDMBX(x, y, longest, n);
  const auto& ux = box.x;
  const auto& uy = box.y;
  const auto& uz = box.z;
  std::array<float, 1> ex{}, ey{}, ez{};
  int none = 0;
  // The box must not count towards the extents that SZEDIS stores as centre and frame, so they are
  // switched off until text and box are done.
  SZWCTR("DISABLE", none, ex, ey, ez);
  SzDisplay& d = *internal::Selected();
  // The display's own surface colour is lent to the background colour for the polygon and put back
  // at once.
  const int surface = d.surface;
  d.surface = s.bgIndex;
  int st = 0;
  // The box is drawn before the text, which it would otherwise cover.
  SZDPOL(0, 0, {}, std::span(ux).first(4), std::span(uy).first(4), std::span(uz).first(4), 4, 1001, st);
  d.surface = surface;
  const std::array<float, 3> at{ux[4], uy[4], uz[4]};
  SZDTXL(0, at, lines, static_cast<int>(lines.size()), st);
  SZWCTR("ENABLE", none, ex, ey, ez);
}

void SZWTRD(int kind, float x, float y, float length) {
  // The order matters: the first call recomputes the inverse that the second one reuses.
  const std::array<float, 3> o = UserPoint(x, y, true), e = UserPoint(x + length, y, false);
  // The horizontal stretch is measured in user units and used for every axis, so the axes have
  // equal length in the model however the view is turned.
  const float l = std::sqrt((e[0] - o[0]) * (e[0] - o[0]) + (e[1] - o[1]) * (e[1] - o[1]) +
                            (e[2] - o[2]) * (e[2] - o[2]));
  constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
  for (int a = 0; a < (kind == 3 ? 3 : 2); ++a) {
    std::array<float, 3> end = o;
    end[static_cast<std::size_t>(a)] += l;
    Line(o, end);
    // Moves to the tip of the axis without drawing, so that SZ2TXT writes the letter there.
    krux::LINE3(end[0], end[1], end[2], 0);
    SZ2TXT(names[static_cast<std::size_t>(a)]);
  }
}

}  // namespace skizra
