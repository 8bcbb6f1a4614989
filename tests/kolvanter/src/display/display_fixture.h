// Set-up of the display tests: the access layer's small database and a
// recorder in place of every drawing call, which keeps the object colours
// of the display and logs each element, line, label and text with the
// colour it would be drawn in.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "kolvanter/src/display/display.h"
#include "kolvanter/src/display/dsdraw.h"
#include "ds/settings/setlb.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace disptest {

namespace display = kolvanter::display;
namespace dbx = kolvanter::dbx;

// Stands in for the drawing layer so that a test can run a display routine and then read back what
// it drew. Install points the calls in display::dsdraw at functions without captures, which
// therefore share the global rec. A colour set through ocol, a width set through linwid and labels
// set through selb stay in rec until a later drawing call copies the ones it needs into a Drawn
// entry. DisplayTest sets this up afresh for each test on top of the access database, and Of picks
// the logged entries of one kind in drawing order.
struct Drawn {
  std::string what;            // "ELEMENT", "LINE", "LABEL", "TEXT", "SYMBOL", "SOLID"
  int pick = 0, type = 0;      // element or line type
  std::string colour;          // Element-Edge for elements, Line for lines
  std::vector<float> p;        // the points, x, y, z each
  std::vector<std::string> lines;
  std::array<std::vector<std::string>, 3> slots{};  // labels stored for the element
  float width = 0.0f;
};

struct Recorder {
  std::map<std::string, std::string> colours;
  // Labels waiting for an element: selb fills a slot, and the next dele or memd3d moves the three
  // slots into its log entry.
  std::array<std::vector<std::string>, 3> slots{};
  std::vector<Drawn> log;
  float lineWidth = 1.0f;
};
inline Recorder rec;

// Strips the padding at the end; a leading blank stays, which is why the tests expect names such
// as " LONE" or " MEMB".
inline std::string Trim(std::string_view s) { return std::string(strlib::Trimmed(s)); }

inline void Install() {
  rec = Recorder{};
  display::DrawCalls& c = display::dsdraw;
  c.selb = [](int, int slot, int n, std::span<const std::string_view> lines) {
    auto& s = rec.slots[static_cast<std::size_t>(slot)];
    s.clear();
    for (int i = 0; i < n; ++i) s.push_back(Trim(lines[static_cast<std::size_t>(i)]));
  };
  c.dele = [](int pick, int, std::span<const int> nodes, std::span<float> xyz, int type, int& st) {
    st = 0;
    Drawn d{"ELEMENT", pick, type, rec.colours["Element-Edge"], {xyz.begin(), xyz.end()}, {}, rec.slots, 0.0f};
    for (int n : nodes) d.lines.push_back(std::to_string(n));
    rec.log.push_back(d);
    // Emptied after the element is logged, otherwise an element drawn without labels would show
    // those of the one before it.
    rec.slots = {};
  };
  c.memd3d = [](int pick, int, std::span<const int> nodes, std::span<float> xyz, int type, float w, int& st) {
    st = 0;
    // Logs the width w where dele logs 0, so a test can tell a member drawn with a width from a
    // plain one.
    Drawn d{"ELEMENT", pick, type, rec.colours["Element-Edge"], {xyz.begin(), xyz.end()}, {}, rec.slots, w};
    for (int n : nodes) d.lines.push_back(std::to_string(n));
    rec.log.push_back(d);
    rec.slots = {};
  };
  c.lbld3d = [](std::span<const float, 3> p) { rec.log.push_back({"SYMBOL", 0, 0, "", {p.begin(), p.end()}, {}, {}, 0.0f}); };
  c.dsol = [](int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
              float, int& st) {
    st = 0;
    rec.log.push_back({"SOLID", pick, 0, rec.colours["Polygon-Surface"], {x[0], y[0], z[0], x[1], y[1], z[1]}, {}, {}, 0.0f});
  };
  c.ocol = [](std::string_view action, std::string_view object, int, std::span<char> colour) {
    // Both spellings of the edge colour lead to one entry, so a colour set under one is found
    // under the other.
    const std::string key(object == "Element-edge" ? "Element-Edge" : object);
    if (action == "GET") strlib::AssignPadded(colour, rec.colours[key]);
    else rec.colours[key] = Trim(std::string_view(colour.data(), colour.size()));
  };
  c.dlin = [](int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
              int type, int& st) {
    st = 0;
    rec.log.push_back({"LINE", pick, type, rec.colours["Line"], {x[0], y[0], z[0], x[1], y[1], z[1]}, {}, {},
                       rec.lineWidth});
  };
  c.dtxl = [](int, std::span<const float, 3> p, std::span<const std::string_view> lines, int n, int& st) {
    st = 0;
    Drawn d{"LABEL", 0, 0, "", {p.begin(), p.end()}, {}, {}, 0.0f};
    for (int i = 0; i < n; ++i) d.lines.push_back(Trim(lines[static_cast<std::size_t>(i)]));
    rec.log.push_back(d);
  };
  c.stxa = [](std::span<const float, 6>, int, float&, float, float, int) {};
  c.txt2 = [](std::string_view t) { rec.log.push_back({"TEXT", 0, 0, rec.colours["Line"], {}, {Trim(t)}, {}, 0.0f}); };
  c.linwid = [](float w) { rec.lineWidth = w; };
}

// Returns copies, so the result stays valid after a test clears rec.log for its next drawing.
inline std::vector<Drawn> Of(std::string_view what) {
  std::vector<Drawn> v;
  for (const Drawn& d : rec.log)
    if (d.what == what) v.push_back(d);
  return v;
}

class DisplayTest : public acctest::AccessTest {
 public:
  void SetUp() override {
    acctest::AccessTest::SetUp();
    display::DisplayResetForTest();
    // Comes last, so the log starts empty after the database set-up and the display reset.
    Install();
  }
  void TearDown() override {
    display::DisplayResetForTest();
    acctest::AccessTest::TearDown();
  }
  static void Setting(std::string_view key, std::int32_t v) { setlb::DACHIC(key, v); }
};

}  // namespace disptest
