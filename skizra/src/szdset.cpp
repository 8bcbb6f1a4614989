// The display settings: the user's drawing preferences read from the
// settings store and applied to the library state and to every display,
// before each picture.  Every setting is applied even when one of them is
// refused; a refused device or workstation window is a warning.
#include <algorithm>
#include <string>

#include "ds/settings/setlb.h"
#include "skizra/src/graph.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"

namespace skizra {
namespace {

// Reads settings by key, padded to 16 characters, through small typed readers and hands them on in
// one pass of SZDSET. Device and workstation window come first and are the two steps whose status
// is checked; a refusal goes through Warn and the pass goes on. The rest is written into the
// shared state szdis, the eyes and fonts into the displays, and the graph options into the graphs
// handed out so far. Graphs handed out later are not reached until the next pass.
std::int32_t Int(std::string_view key) {
  std::int32_t v = 0;
  setlb::DAGEIC(strlib::Padded(key, 16), v);
  return v;
}

float Real(std::string_view key) {
  float v = 0.0F;
  setlb::DAGERC(strlib::Padded(key, 16), v);
  return v;
}

template <std::size_t N>
void Text(std::string_view key, strlib::FText<N>& into) {
  strlib::FText<N> t;
  setlb::DAGETC(strlib::Padded(key, 16), t.span());
  into = t;
}

// The values of an integer array from its first position, at most 50.
std::vector<std::int32_t> Ints(std::string_view key) {
  std::vector<std::int32_t> v(kGraphEntries, 0);
  std::int32_t n = 0, st = 0;
  setlb::DAGEIA(strlib::Padded(key, 16), kGraphEntries, 1, n, v, st);
  // The stored count decides the length, so callers overwrite just the first entries: a count of 3
  // gives 3 values and leaves entries 4 onward of the target as they were. A negative count gives
  // an empty vector.
  v.resize(static_cast<std::size_t>(std::clamp(n, 0, kGraphEntries)));
  return v;
}

void Warn(std::string_view text, int& status) {
  notika::MSGPUT(text);
  notika::MSGUSE(1);
  status = 1;
}

// A fill setting as a fill: negative hollow (0), 0 solid (2), positive
// hatched (1).
int Fill(std::int32_t v) { return v < 0 ? 0 : v == 0 ? 2 : 1; }

}  // namespace

// STATUS is raised to 1 by Warn and not cleared here, so the caller sets it beforehand to tell a
// pass without warnings from one with them.
void SZDSET(int& status) {
  SzDis& s = szdis;
  const std::int32_t display = Int("DISP DEVICE"), plot = Int("PLOT DEVICE");
  int st = 0;
  SZSDEV(Int("DISP DESTINA") == 1 ? display : plot, st);
  if (st != 0) Warn("WARNING: Display device setting is in error", status);

  std::array<int, 4> ws = {Int("DISP WI LEFT"), Int("DISP WI RIGH"), Int("DISP WI BOTT"), Int("DISP WI TOP")};
  SZOWWS("PUT", ws, st);
  if (st != 0) Warn("WARNING: Workstation-Window setting is in error", status);

  const std::array<float, 3> eye = {Real("DRAW EYE X"), Real("DRAW EYE Y"), Real("DRAW EYE Z")};
  // An eye vector shorter than about 0.003 gives no usable direction, and the displays then keep
  // their eyes. Otherwise every slot of kinds 2 and 3 up to capacity gets it, in use or not.
  if (eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2] > 1e-5F) {
    for (int k = 2; k <= 3; ++k)
      for (int n = 1; n <= kDisplayCapacity[static_cast<std::size_t>(k - 1)]; ++n) Display(k, n).eye = eye;
  }

  s.softChars = Int("DRAW CHARACT");
  s.fontMode = Int("DRAW FONT SZ");
  s.fontFactor = Real("DRAW FONT FA");
  s.fontMm = Real("DRAW FONT MM");
  int page = Int("PLOT PAGE-SI");
  SZOPSC("PUT", page);
  s.dispColour = Int("DISP COLOUR") == 1;
  s.plotColour = Int("PLOT COLOUR") == 1;
  Text("FIL PLO PRFX", s.plotPrefix);
  Text("FIL PLO NAME", s.plotName);
  Text("COMPANY NAME", s.company);
  s.drawFrame = Int("DRAW FRAME") == 1;

  const std::int32_t font = Int("DRAW FONT");
  // nxtidx holds the next free number, so the loop stops before it: a value of 4 sets the font of
  // displays 1 to 3.
  for (int k = 1; k <= 3; ++k)
    for (int n = 1; n < s.nxtidx[static_cast<std::size_t>(k - 1)]; ++n) Display(k, n).font = font;

  const int graphs = s.nxtidx[0] - 1;
  const auto each = [graphs](auto apply) {
    for (int n = 1; n <= graphs; ++n) apply(Display(1, n).graph);
  };
  const std::int32_t grid = Int("DRAW GRID");
  // A grid setting of 1 becomes 3; other values pass unchanged.
  each([grid](SzGraphOptions& g) { g.grid = grid == 1 ? 3 : grid; });
  each([](SzGraphOptions& g) {
    const std::vector<std::int32_t> v = Ints("GRA LIN L-TY");
    std::copy(v.begin(), v.end(), g.lineTypes.begin());
  });
  const bool markers = Int("GRA LIN MARK") == 1;
  const float markerSize = Real("GRA LIN M-SI");
  each([&](SzGraphOptions& g) {
    g.markers = markers;
    g.markerSize = markerSize;
    const std::vector<std::int32_t> v = Ints("GRA LIN M-TY");
    std::copy(v.begin(), v.end(), g.markerTypes.begin());
  });
  s.defaultFills = {Fill(Int("GRA HIS FILL")), Fill(Int("GRA BAR FILL")), Fill(Int("GRA PIE FILL"))};

  constexpr std::array<std::string_view, 3> kAxes = {"X", "Y", "Z"};
  for (std::size_t a = 0; a < kAxes.size(); ++a) {
    const std::string key = "GRA " + std::string(kAxes[a]) + " ";
    const std::int32_t format = Int(key + "DEC-FO");
    const bool fixed = Int(key + "FIX/FR") == 1;
    float low = 0.0F, high = 0.0F;
    // The limits are read just for a fixed axis; a free axis keeps the low, high and step already
    // in its graph.
    if (fixed) {
      low = Real(key + "MIN");
      high = Real(key + "MAX");
    }
    const bool log = Int(key + "LOGLIN") == 2;
    const bool locked = Int(key + "TITLE") != 1;
    strlib::FText<60> title;
    if (locked) Text(key + "TITLE", title);
    each([&](SzGraphOptions& g) {
      SzAxisOptions& x = g.axes[a];
      x.format = format;
      x.fixed = fixed;
      if (fixed) {
        x.low = low;
        x.high = high;
        // A tenth of the range: limits 0 and 50 give a step of 5.
        x.step = 0.1F * (high - low);
      }
      x.log = log;
      x.titleLocked = locked;
      if (locked) x.title = title;
    });
  }
  strlib::FText<60> explode;
  if (Int("GRA PIE EXPL") == 2) Text("GRA PIE SEGM", explode);
  const bool labels = Int("GRA PIE LAB VIS") == 2;
  // The setting counts from 1 and the option from 0, so 1 becomes 0 and 2 becomes 1; the label
  // position below is shifted likewise.
  const int rotate = Int("GRA PIE LAB ORI") - 1;
  const bool values = Int("GRA PIE LAB VAL") == 2;
  const int inside = Int("GRA PIE LAB POS") - 1;
  each([&](SzGraphOptions& g) {
    g.explode = explode;
    g.pieLabels = labels;
    g.pieRotate = rotate;
    g.pieValues = values;
    g.pieInside = inside;
  });

  for (std::size_t i = 0; i < 4; ++i) Text("TITLE USER " + std::to_string(i + 1), s.titles[i]);
  for (std::size_t i = 4; i < s.titles.size(); ++i) s.titles[i].assign("");
}

}  // namespace skizra
