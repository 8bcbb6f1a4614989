// The program in window mode on a real X display (Xvfb): it starts on the
// sample database, runs a command file through its command input, and
// shows its main window with the menu bar, the toolbar row and the output
// text holding the commands and their messages, and the print window with
// the table the file printed; without its start-up arguments it asks for
// them in the start-up dialog's window.  The screen is read back as an
// X window dump and looked at by regions.
//
// On a desktop of its own (Xvfb with a window manager, keys and clicks
// sent by xdotool) a whole session: the start-up dialog filled in, a
// command file run, dialogs of the menu opened and checked by their
// pictures, a check run from its dialog, File > Exit with status 0 and
// the run found in the database afterwards; the keyboard; and a lost
// display or a hang-up, which end the session as EXIT does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) {
  // Built up in place: GCC 12 takes the temporaries of a chain of + for
  // an overflow here and fails the optimised build on its warning.
  std::string cmd = "command -v ";
  cmd += tool;
  cmd += " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// An X window dump of depth 24: its size and pixels as 0xRRGGBB.  The
// pixels take three bytes (an Xvfb screen of depth 24) or four (a window
// of it), as the dump's bits per pixel say; its lines may be longer.
struct Shot {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
};

std::uint32_t Big(const std::string& d, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3]));
}

bool ReadShot(const fs::path& file, Shot& s) {
  const std::string d = e2e::Read(file);
  if (d.size() < 100) return false;
  const std::uint32_t header = Big(d, 0), bytesPerLine = Big(d, 48);
  const std::uint32_t byteOrder = Big(d, 28), colours = Big(d, 76), bits = Big(d, 44);
  s.w = static_cast<int>(Big(d, 16));
  s.h = static_cast<int>(Big(d, 20));
  const std::size_t start = header + colours * 12;
  const std::size_t bytes = bits / 8;
  if (s.w <= 0 || s.h <= 0 || (bits != 24 && bits != 32) ||
      bytesPerLine < static_cast<std::uint32_t>(s.w) * bytes ||
      d.size() < start + static_cast<std::size_t>(s.h) * bytesPerLine) {
    return false;
  }
  s.px.resize(static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h));
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * bytes;
      const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + k])); };
      // Least significant byte first (blue, green, red) or most first.
      const std::uint32_t v = byteOrder == 0 ? (b(2) << 16) | (b(1) << 8) | b(0)
                                             : bytes == 4 ? (b(1) << 16) | (b(2) << 8) | b(3)
                                                          : (b(0) << 16) | (b(1) << 8) | b(2);
      s.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w) + static_cast<std::size_t>(x)] = v;
    }
  }
  return true;
}

bool Dark(std::uint32_t p) { return ((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96; }
// The green of the members' lines.
bool Green(std::uint32_t p) { return ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 100 && (p & 0xFF) < 100; }

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool Meets(const Box& o) const { return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom; }
};

// The graphics area of a picture: the longest run of black (and the green
// of the lines) along the row Y0 with other colours on both sides (the
// screen beyond the window is black too), and its height up and down its
// first column until the colour just left of the run; a width of 0 when
// there is none.
Box GraphicsArea(const Shot& s, int y0) {
  int runStart = -1, bestStart = 0, bestLen = 0;
  for (int x = 0; x <= s.w; ++x) {
    const bool black = x < s.w && (s.at(x, y0) == 0x000000 || Green(s.at(x, y0)));
    if (black && runStart < 0) runStart = x;
    if (!black && runStart >= 0) {
      if (runStart > 0 && x < s.w && x - runStart > bestLen) bestStart = runStart, bestLen = x - runStart;
      runStart = -1;
    }
  }
  if (bestLen == 0) return Box{0, 0, -1, -1};
  const std::uint32_t grey = s.at(std::max(bestStart - 2, 0), y0);
  int top = y0, bottom = y0;
  while (top > 0 && s.at(bestStart, top - 1) != grey) --top;
  while (bottom + 1 < s.h && s.at(bestStart, bottom + 1) != grey) ++bottom;
  return Box{bestStart, top, bestStart + bestLen - 1, bottom};
}

// The box of the green inside AREA.
Box GreenIn(const Shot& s, const Box& area) {
  Box g{area.right + 1, area.bottom + 1, area.left - 1, area.top - 1};
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (!Green(s.at(x, y))) continue;
      g.left = std::min(g.left, x), g.right = std::max(g.right, x), g.top = std::min(g.top, y), g.bottom = std::max(g.bottom, y);
    }
  }
  return g;
}

bool InCi() { return std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true"; }

// A window test runs where its tools are; without them it is skipped,
// except on a CI machine (CI=true), where it fails: test.sh installs every
// tool it needs there, and the check names the one missing.
#define KV_RUN_OR_SKIP(can, what)                                              \
  do {                                                                         \
    if (!(can)) {                                                              \
      if (InCi()) FAIL() << "a CI machine must have the " what ": see above"; \
      GTEST_SKIP() << "no " what " here";                                      \
    }                                                                          \
  } while (false)

class WindowMode : public e2e::ProgramTest {
 protected:
  // Whether the program can show windows here; a CI machine must.
  bool CanShow() {
    const bool ci = InCi();
#ifndef KV_HAVE_WINQT
    if (ci) ADD_FAILURE() << "the program was built without its window interface (Qt 6 Widgets not found)";
    return false;
#endif
    if (!Have("Xvfb") || !Have("xwd")) {
      if (ci) ADD_FAILURE() << "Xvfb and xwd are needed (packages xvfb and x11-apps)";
      return false;
    }
    return true;
  }
  // Shell lines that start an X server of the test's own with a screen of
  // `screen` (WIDTHxHEIGHTxDEPTH), point DISPLAY at it and stop it when the
  // script ends ($xs is its process).  The server takes the first display
  // free on this machine and names it itself, so that test runs at once on
  // one machine never meet on a display.  It must not reset when its last
  // client leaves: a condition that asks it (xwininfo) would leave it
  // resetting as the program connects, which then fails to start.
  static std::string OwnServer(const std::string& screen) {
    return "rm -f display.txt\n"
           "Xvfb -displayfd 5 -screen 0 " + screen + " -noreset -nolisten tcp 5>display.txt 2>/dev/null &\n"
           "xs=$!\n"
           "trap 'kill $xs 2>/dev/null' EXIT\n"
           "trap 'exit 143' INT TERM\n"
           "i=0; until grep -q '^[0-9][0-9]*$' display.txt 2>/dev/null || [ $i -gt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
           "export DISPLAY=:$(cat display.txt)\n";
  }
  // The program with `arguments` in the background on an X display of
  // 1024 x 768; once the shell condition `ready` holds (or after 90 s: a
  // sanitized build on a busy machine may take half a minute to get
  // there; or once the program has ended), the screen is dumped to a.xwd
  // until two dumps in a row agree, and the program is stopped; `more`
  // are shell lines run before it is.
  void RunAndShoot(const std::string& arguments, const std::string& ready, const std::string& more = "") {
    std::ofstream(dir_ / "shot.sh")
        << "cd '" << dir_.string() << "' || exit 9\n"
        << OwnServer("1024x768x24")
        << "'" << KOLVANTER_EXE << "' " << arguments << " </dev/null >out.txt 2>&1 &\n"
        << "pid=$!\n"
        << "i=0\n"
        << "until " << ready << "; do\n"
        << "  kill -0 $pid 2>/dev/null || break\n"
        << "  i=$((i+1)); [ $i -gt 1800 ] && break; sleep 0.05\n"
        << "done\n"
        << "xwd -root -silent -out a.xwd\n"
        << "i=0\n"
        << "while [ $i -lt 100 ]; do\n"
        << "  sleep 0.05; xwd -root -silent -out b.xwd\n"
        << "  cmp -s a.xwd b.xwd && [ $i -ge 4 ] && break\n"
        << "  mv b.xwd a.xwd; i=$((i+1))\n"
        << "done\n"
        << more
        << "kill $pid 2>/dev/null; wait $pid\n"
        << "exit 0\n";
    const std::string cmd = "timeout 120 sh '" + (dir_ / "shot.sh").string() + "' >'" +
                            (dir_ / "xvfb.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::Read(dir_ / "xvfb.txt");
  }
  // The command file session.jnl that draws the jacket's members.
  void DrawingSession() const {
    std::ofstream(dir_ / "session.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                           "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                                           "DISPLAY MEMBER\n"
                                           "! touch done.txt\n";
  }
  // What the program wrote to its terminal, for a failure's message.
  std::string Said() const { return "the program wrote:\n" + e2e::Read(dir_ / "out.txt"); }
};

TEST_F(WindowMode, MainWindowShowsTheMenusToolbarAndOutput) {
  KV_RUN_OR_SKIP(CanShow(), "window interface and X tools");
  ASSERT_EQ(MakeJacket(), 0);
  std::ofstream(dir_ / "session.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                         "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                                         "DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 20\n"
                                         "PRINT MATERIAL PROPERTY *\n"
                                         "! touch done.txt\n";
  // Once the command file's last line has run, the screen is taken.
  RunAndShoot("/INTERFACE=WINDOWS /PREFIX=./ /NAME=T /STATUS=New /COMMAND-FILE=session.jnl", "[ -e done.txt ]");
  // The commands ran as in line mode: the journal has them all.
  const std::string journal = e2e::Read(dir_ / "T.JNL");
  EXPECT_NE(journal.find("FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 20\n"), std::string::npos) << journal;

  Shot s;
  ASSERT_TRUE(ReadShot(dir_ / "a.xwd", s));
  ASSERT_EQ(s.w, 1024);
  ASSERT_EQ(s.h, 768);
  // The print window, stacked at the bottom left of the screen: the printed
  // table, dark on white.
  int printWhite = 0, printInk = 0;
  for (int y = s.h / 2 + 40; y < s.h; ++y) {
    for (int x = 2; x < s.w / 2 - 100; ++x) {
      const std::uint32_t p = s.at(x, y);
      if (p == 0xFFFFFF) ++printWhite;
      else if (Dark(p) && s.at(x - 2, y) == 0xFFFFFF && s.at(x + 2, y) == 0xFFFFFF) ++printInk;
    }
  }
  EXPECT_GT(printWhite, 40000) << printWhite;
  EXPECT_GT(printInk, 50) << printInk;
  // The main window: everything not black above the print window, at the
  // top of the screen, at least two thirds of its 600 pixels wide.
  int left = s.w, right = -1, top = s.h, bottom = -1;
  for (int y = 0; y < s.h / 2; ++y) {
    for (int x = 0; x < s.w; ++x) {
      if (s.at(x, y) == 0) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "nothing on the screen; " << Said();
  EXPECT_EQ(top, 0);
  EXPECT_GE(right - left + 1, 400);
  EXPECT_GE(bottom - top + 1, 300);
  // The output text: a white area across the window in its lower half,
  // holding dark text (what the commands printed).
  const int midY = (top + bottom) / 2 + 40;
  int white = 0, dark = 0;
  for (int y = midY - 60; y < midY + 60; ++y) {
    for (int x = left + 10; x < right - 30; ++x) {
      const std::uint32_t p = s.at(x, y);
      if (p == 0xFFFFFF) ++white;
      else if (Dark(p)) ++dark;
    }
  }
  EXPECT_GT(white, 120 * 400 / 2) << white;
  EXPECT_GT(dark, 100) << dark;
  // The toolbar row below the menu bar: light buttons with dark frames at
  // the left of the window, on the grey of the window.
  int framed = 0;
  for (int y = top + 20; y < top + 70; ++y) {
    for (int x = left + 5; x < left + 170; ++x) framed += s.at(x, y) == 0x000000 ? 1 : 0;
  }
  EXPECT_GT(framed, 50) << framed;
}

// A drawing in window mode: DISPLAY opens the graphics window inside the
// main window, which grows to hold it, square above the output text; the
// jacket's members are drawn in it, green lines on black.
TEST_F(WindowMode, ADrawingShowsInTheGraphicsWindow) {
  KV_RUN_OR_SKIP(CanShow(), "window interface and X tools");
  ASSERT_EQ(MakeJacket(), 0);
  DrawingSession();
  RunAndShoot("/INTERFACE=WINDOWS /PREFIX=./ /NAME=T /STATUS=New /COMMAND-FILE=session.jnl", "[ -e done.txt ]");
  EXPECT_NE(e2e::Read(dir_ / "T.JNL").find("DISPLAY MEMBER\n"), std::string::npos);
  Shot s;
  ASSERT_TRUE(ReadShot(dir_ / "a.xwd", s));
  // The graphics area, in the top half of the screen, with the main
  // window's grey on both sides.
  const int y0 = s.h / 3;
  const Box area = GraphicsArea(s, y0);
  const int bestStart = area.left, bestLen = area.width(), top = area.top, bottom = area.bottom;
  ASSERT_GE(bestLen, 300) << "no graphics area on the row " << y0 << "; " << Said();
  const int height = area.height();
  EXPECT_LE(std::abs(height - bestLen), 4) << bestLen << " x " << height;
  // Green lines (the members) spread over the area: in many rows and
  // columns of it.
  std::vector<bool> rows(static_cast<std::size_t>(height)), cols(static_cast<std::size_t>(bestLen));
  for (int y = top; y <= bottom; ++y) {
    for (int x = bestStart; x < bestStart + bestLen; ++x) {
      if (!Green(s.at(x, y))) continue;
      rows[static_cast<std::size_t>(y - top)] = true;
      cols[static_cast<std::size_t>(x - bestStart)] = true;
    }
  }
  const auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
  EXPECT_GT(count(rows), height / 2) << count(rows);
  EXPECT_GT(count(cols), bestLen / 2) << count(cols);
  // The output text below it: white, with the commands in dark letters.
  int white = 0, ink = 0;
  for (int y = bottom + 10; y < std::min(bottom + 60, s.h); ++y) {
    for (int x = bestStart; x < bestStart + bestLen; ++x) {
      white += s.at(x, y) == 0xFFFFFF ? 1 : 0;
      ink += Dark(s.at(x, y)) ? 1 : 0;
    }
  }
  EXPECT_GT(white, bestLen * 20) << white;
  EXPECT_GT(ink, 100) << ink;
}

// Without the start-up arguments the start-up dialog asks in a window of
// its own, centred over the main window: its fields are white boxes on the
// grey of the dialog, the name field holds the program's name, and no
// journal is opened while it asks.
TEST_F(WindowMode, StartupDialogAsksInAWindow) {
  KV_RUN_OR_SKIP(CanShow(), "window interface and X tools");
  // The dialog is found among the display's windows by xwininfo.
  if (!Have("xwininfo")) {
    if (InCi()) FAIL() << "xwininfo is needed (package x11-utils)";
    GTEST_SKIP() << "xwininfo missing";
  }
  ASSERT_EQ(MakeJacket(), 0);
  // Once the program shows two windows: the windows as the display has
  // them, and the dialog (the program's window that is not the main
  // window's 600 x 350) dumped by itself until two dumps agree.
  RunAndShoot("/INTERFACE=WINDOWS", "[ $(xwininfo -root -tree | grep -c '\"KOLVANTER') -ge 2 ]",
              "xwininfo -root -tree >tree.txt\n"
              "id=$(awk '/\"KOLVANTER/ && $0 !~ / 600x350\\+/ {print $1; exit}' tree.txt)\n"
              "if [ -n \"$id\" ]; then\n"
              "  xwd -id $id -silent -out dialog.xwd; i=0\n"
              "  while [ $i -lt 100 ]; do\n"
              "    sleep 0.05; xwd -id $id -silent -out d2.xwd\n"
              "    cmp -s dialog.xwd d2.xwd && [ $i -ge 4 ] && break\n"
              "    mv d2.xwd dialog.xwd; i=$((i+1))\n"
              "  done\n"
              "fi\n");
  for (const auto& e : fs::directory_iterator(dir_)) {
    const std::string ext = e.path().extension().string();
    EXPECT_TRUE(ext != ".jnl" && ext != ".JNL") << e.path();
  }
  // Where the two windows stand: "WxH+X+Y" after the title.
  struct Geometry {
    int w = 0, h = 0, x = 0, y = 0;
  };
  std::vector<Geometry> windows;
  std::ifstream tree(dir_ / "tree.txt");
  for (std::string line; std::getline(tree, line);) {
    // 0x40000d "KOLVANTER  3.6-02": ("kolvanter" "kolvanter")  268x275+370+37  +370+37
    if (line.find("\"KOLVANTER") == std::string::npos) continue;
    const std::size_t at = line.find(")  ");
    Geometry g;
    if (at != std::string::npos && std::sscanf(line.c_str() + at + 3, "%dx%d+%d+%d", &g.w, &g.h, &g.x, &g.y) == 4) {
      windows.push_back(g);
    }
  }
  ASSERT_EQ(windows.size(), 2u) << e2e::Read(dir_ / "tree.txt") << Said();
  const Geometry& dialog = windows[0].w == 600 && windows[0].h == 350 ? windows[1] : windows[0];
  const Geometry& main = &dialog == &windows[0] ? windows[1] : windows[0];
  EXPECT_EQ(main.w, 600);
  EXPECT_LE(std::abs(dialog.x + dialog.w / 2 - (main.x + main.w / 2)), 1);
  EXPECT_LE(std::abs(dialog.y + dialog.h / 2 - (main.y + main.h / 2)), 1);

  Shot s;
  ASSERT_TRUE(ReadShot(dir_ / "dialog.xwd", s)) << e2e::Read(dir_ / "tree.txt");
  EXPECT_EQ(s.w, dialog.w);
  EXPECT_EQ(s.h, dialog.h);
  // Rows holding a white run as wide as a field (at least 80 pixels, grey
  // on both sides): the prefix and the name field, each some rows high.
  int fieldRows = 0, grey = 0, ink = 0;
  for (int y = 0; y < s.h; ++y) {
    int run = 0;
    bool found = false;
    for (int x = 0; x < s.w; ++x) {
      const std::uint32_t p = s.at(x, y);
      grey += p != 0xFFFFFF && ((p >> 16) & 0xFF) > 200 && ((p >> 16) & 0xFF) == (p & 0xFF) ? 1 : 0;
      ink += Dark(p) ? 1 : 0;
      if (p == 0xFFFFFF) {
        ++run;
        continue;
      }
      found = found || (run >= 80 && run < s.w - 20);
      run = 0;
    }
    fieldRows += found ? 1 : 0;
  }
  EXPECT_GE(fieldRows, 20) << fieldRows;
  EXPECT_GT(grey, s.w * s.h / 2) << grey;
  EXPECT_GT(ink, 200) << ink;
}

// ---- a desktop session -------------------------------------------------------


// The white boxes of a dialog's picture (its entry fields): the bounding
// rectangles of the runs of pure white, wider than 30 and higher than 10
// pixels (a radio button's or check box's white is smaller).
std::vector<Box> WhiteBoxes(const Shot& s) {
  std::vector<int> seen(static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h), 0);
  std::vector<Box> boxes;
  for (int y0 = 0; y0 < s.h; ++y0) {
    for (int x0 = 0; x0 < s.w; ++x0) {
      const std::size_t at0 = static_cast<std::size_t>(y0) * static_cast<std::size_t>(s.w) + static_cast<std::size_t>(x0);
      if (seen[at0] != 0 || s.at(x0, y0) != 0xFFFFFF) continue;
      Box b{x0, y0, x0, y0};
      std::vector<std::pair<int, int>> todo{{x0, y0}};
      seen[at0] = 1;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        b.left = std::min(b.left, x), b.right = std::max(b.right, x), b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= s.w || ny >= s.h) continue;
          const std::size_t at = static_cast<std::size_t>(ny) * static_cast<std::size_t>(s.w) + static_cast<std::size_t>(nx);
          if (seen[at] != 0 || s.at(nx, ny) != 0xFFFFFF) continue;
          seen[at] = 1;
          todo.emplace_back(nx, ny);
        }
      }
      if (b.right - b.left > 30 && b.bottom - b.top > 10) boxes.push_back(b);
    }
  }
  return boxes;
}

// What a dialog's picture shows of its layout: its fields as white boxes,
// none overlapping another, and nothing at its right and bottom edges (the
// last 4 pixels have the dialog's own grey only), so that every item lies
// inside it.
void ExpectLaidOut(const Shot& s, std::size_t fields, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_GT(s.w, 100);
  ASSERT_GT(s.h, 60);
  const std::vector<Box> boxes = WhiteBoxes(s);
  EXPECT_EQ(boxes.size(), fields) << s.w << " x " << s.h;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t k = i + 1; k < boxes.size(); ++k) EXPECT_FALSE(boxes[i].Meets(boxes[k])) << i << " meets " << k;
    // A field has its frame around it: it does not touch the edges.
    EXPECT_GT(boxes[i].left, 0);
    EXPECT_LT(boxes[i].right, s.w - 1);
  }
  const std::uint32_t grey = s.at(s.w - 1, s.h - 1);
  int other = 0;
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      if (x < s.w - 4 && y < s.h - 4) continue;
      other += s.at(x, y) != grey ? 1 : 0;
    }
  }
  EXPECT_EQ(other, 0) << "something reaches the edge of the dialog";
}

class Desktop : public WindowMode {
 protected:
  // Whether a desktop can be driven here; a CI machine must.
  bool CanDrive() {
    if (!CanShow()) return false;
    for (const char* tool : {"openbox", "xdotool", "xprop", "Xvfb"}) {
      if (Have(tool)) continue;
      if (InCi()) ADD_FAILURE() << tool << " is needed (packages openbox, xdotool, x11-utils, xvfb)";
      return false;
    }
    return true;
  }
  // The program with `arguments` on an X display of 1600 x 1000 of its
  // own, under the window manager; `steps` are shell lines run once it
  // shows its main window, with these helpers:
  //   window TITLE    waits (up to a minute) until a window of that title
  //                   shows and prints its id;
  //   shot FILE TITLE dumps that window to FILE.xwd once two dumps in a
  //                   row agree;
  //   until_file F    waits until the file F exists;
  //   keys ...        xdotool keys, a moment apart (a mnemonic's click comes
  //                   a tenth of a second after its key).
  // The program is then given a minute to end; its exit status is in
  // status.txt (stopped after the minute: 143).  Leaks the system's font
  // and message bus libraries keep to the end of the process are none of
  // the program's: the leak check leaves them out.
  void Drive(const std::string& arguments, const std::string& steps) {
    std::ofstream(dir_ / "lsan.supp") << "leak:libfontconfig.so\nleak:libdbus-1.so\n";
    std::ofstream(dir_ / "desk.sh")
        << "cd '" << dir_.string() << "' || exit 9\n"
        << "export LSAN_OPTIONS=\"suppressions=" << (dir_ / "lsan.supp").string() << ":${LSAN_OPTIONS:-}\"\n"
        << OwnServer("1600x1000x24")
        << "openbox >/dev/null 2>&1 &\n"
        << "wm=$!\n"
        << "i=0; until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window || [ $i -gt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
        // The manager names itself before it has started taking requests:
        // what comes in meanwhile is lost, a program's main window among
        // them, which then stays unmapped.  It has started once it has
        // switched to another desktop and back, asked again until it does.
        << "desktop() {\n"
        << "  i=0; until xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | grep -q \"= $1\\$\" || [ $i -gt 600 ]; do\n"
        << "    [ $((i % 4)) = 0 ] && xdotool set_desktop $1 2>/dev/null; sleep 0.05; i=$((i+1))\n"
        << "  done\n"
        << "}\n"
        << "desktop 1; desktop 0\n"
        << "'" << KOLVANTER_EXE << "' " << arguments << " </dev/null >out.txt 2>&1 &\n"
        << "pid=$!\n"
        << "window() {\n"
        << "  i=0; while [ $i -lt 600 ]; do\n"
        << "    id=$(xdotool search --onlyvisible --name \"^$1\\$\" 2>/dev/null | head -1)\n"
        << "    [ -n \"$id\" ] && { echo $id; return 0; }\n"
        << "    kill -0 $pid 2>/dev/null || return 1\n"
        << "    sleep 0.1; i=$((i+1))\n"
        << "  done; return 1\n"
        << "}\n"
        << "shot() {\n"
        << "  id=$(window \"$2\") || return 1\n"
        << "  xwd -id $id -silent -out $1.xwd; i=0\n"
        << "  while [ $i -lt 100 ]; do\n"
        << "    sleep 0.1; xwd -id $id -silent -out $1.2.xwd\n"
        << "    cmp -s $1.xwd $1.2.xwd && [ $i -ge 3 ] && break\n"
        << "    mv $1.2.xwd $1.xwd; i=$((i+1))\n"
        << "  done\n"
        << "}\n"
        << "until_file() { i=0; until [ -e \"$1\" ] || [ $i -gt 900 ]; do kill -0 $pid 2>/dev/null || return 1; sleep 0.1; i=$((i+1)); done; }\n"
        << "keys() { for k in \"$@\"; do xdotool key $k; sleep 0.3; done; }\n"
        << "window 'KOLVANTER  .*' >/dev/null\n"
        << steps
        << "i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
        << "kill $pid 2>/dev/null\n"
        << "wait $pid; echo $? >status.txt\n"
        << "kill $wm 2>/dev/null; wait $wm\n"
        << "exit 0\n";
    const std::string cmd = "timeout 300 sh '" + (dir_ / "desk.sh").string() + "' >'" +
                            (dir_ / "xvfb.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::Read(dir_ / "xvfb.txt");
  }
  int Status() const {
    const std::string s = e2e::Read(dir_ / "status.txt");
    return s.empty() ? -1 : std::atoi(s.c_str());
  }
  // The runs the database NAME holds, as PRINT RUN lists them in line mode.
  std::string Runs(const std::string& name) {
    std::ofstream(dir_ / "runs.txt") << "PRINT RUN\nEXIT\n";
    const e2e::Outcome r = RunLine("/PREFIX=./ /NAME=" + name + " /STATUS=Old", "runs.txt");
    EXPECT_EQ(r.code, 0) << r.out;
    return r.out;
  }
  void Session(const std::string& name) {
    std::ofstream(dir_ / (name + ".jnl")) << "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                             "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                                             "SELECT LOAD-SET LOADS\n"
                                             "SELECT LOAD-CASE ONLY GROUP 1 2 ;\n"
                                             "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
                                             "SELECT MEMBERS ONLY ALL ;\n"
                                             "! touch done.txt\n";
  }
};

// The whole road of a desktop engineer: started without its start-up
// arguments, the start-up dialog answered from the keyboard (a prefix,
// the name typed over the program's, New), the command file of the
// command line read once it has handed over, three dialogs of the menu
// opened by their mnemonics and looked at, the yield check run from its
// dialog by Return in its field, and File > Exit.
TEST_F(Desktop, ASessionFromTheStartupDialogToFileExit) {
  KV_RUN_OR_SKIP(CanDrive(), "window interface and desktop tools");
  ASSERT_EQ(MakeJacket(), 0);
  Session("session");
  Drive("/COMMAND-FILE=session.jnl",
        "i=0; until [ $(xdotool search --onlyvisible --name '^KOLVANTER  ' | wc -l) -ge 2 ] || [ $i -gt 600 ]; do\n"
        "  sleep 0.1; i=$((i+1))\n"
        "done\n"
        "xdotool type --delay 50 './'\n"
        "keys Tab ctrl+a\n"
        "xdotool type --delay 50 'T'\n"
        "keys alt+n Return\n"
        "until_file done.txt\n"
        "sleep 1\n"
        "keys alt+i y; shot data 'Hydrostatic data'; keys Escape\n"
        "keys alt+r h; shot hydro 'Hydrostatic Check'; keys Escape\n"
        "keys alt+r y; shot yield 'Yield Check'\n"
        "xdotool type --delay 50 'YIELD1'\n"
        "keys Return\n"
        "i=0; until grep -q 'RUN YIELD-CHECK' T.JNL 2>/dev/null || [ $i -gt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
        "sleep 1\n"
        "keys alt+f e\n");
  EXPECT_EQ(Status(), 0) << Said();
  // The start-up dialog took what was typed, without blanks; the command
  // file ran on the database it made.
  const std::string journal = e2e::Read(dir_ / "T.JNL");
  EXPECT_NE(journal.find("FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("RUN YIELD-CHECK YIELD1"), std::string::npos) << journal;
  // Each dialog shows its fields apart and within it: the hydrostatic
  // data's five numbers (the radio buttons' items stay hidden until one
  // is chosen), the check's run name and description.
  struct Picture {
    const char* file;
    std::size_t fields;
  };
  for (const Picture& p : {Picture{"data.xwd", 5}, Picture{"hydro.xwd", 2}, Picture{"yield.xwd", 2}}) {
    Shot s;
    ASSERT_TRUE(ReadShot(dir_ / p.file, s)) << p.file << "; " << Said();
    ExpectLaidOut(s, p.fields, p.file);
  }
  // The run is in the database that File > Exit closed.
  EXPECT_NE(Runs("T").find("Run Name : YIELD1"), std::string::npos);
}

// The keyboard: Tab reaches a dialog's buttons and Space presses the one
// with the focus (Cancel leaves nothing), Escape closes a dialog, Return
// in a field presses the default button; after the toolbar's command-line
// toggle what is typed goes to the command line, where EXIT ends the
// session.
TEST_F(Desktop, TheKeyboardReachesButtonsAndTheCommandLine) {
  KV_RUN_OR_SKIP(CanDrive(), "window interface and desktop tools");
  ASSERT_EQ(MakeJacket(), 0);
  Session("session");
  Drive("/PREFIX=./ /NAME=T /STATUS=New /COMMAND-FILE=session.jnl",
        "until_file done.txt\n"
        "sleep 1\n"
        // Cancel by Tab: name, description, OK, Cancel.
        "keys alt+r y; window 'Yield Check' >/dev/null\n"
        "keys ctrl+a; xdotool type --delay 50 'NOT1'\n"
        "keys Tab Tab Tab space\n"
        "sleep 1; xdotool search --onlyvisible --name '^Yield Check$' >cancelled.txt\n"
        // Escape.
        "keys alt+r y; window 'Yield Check' >/dev/null\n"
        "keys Escape\n"
        "sleep 1; xdotool search --onlyvisible --name '^Yield Check$' >escaped.txt\n"
        // OK by Tab and Space.
        "keys alt+r y; window 'Yield Check' >/dev/null\n"
        "keys ctrl+a; xdotool type --delay 50 'KEYS1'\n"
        "keys Tab Tab space\n"
        "i=0; until grep -q 'RUN YIELD-CHECK KEYS1' T.JNL 2>/dev/null || [ $i -gt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
        "sleep 1\n"
        // The toggle: the second button of the toolbar row, 7 pixels
        // below the menu bar, after the status button and a gap.
        "main=$(window 'KOLVANTER  .*')\n"
        "xdotool mousemove --window $main 56 44 click 1\n"
        "sleep 1\n"
        "xdotool type --delay 50 'EXIT'\n"
        "keys Return\n");
  EXPECT_EQ(Status(), 0) << Said();
  EXPECT_EQ(e2e::Read(dir_ / "cancelled.txt"), "");
  EXPECT_EQ(e2e::Read(dir_ / "escaped.txt"), "");
  const std::string journal = e2e::Read(dir_ / "T.JNL");
  EXPECT_EQ(journal.find("NOT1"), std::string::npos) << journal;
  EXPECT_NE(journal.find("RUN YIELD-CHECK KEYS1"), std::string::npos) << journal;
  // The typed EXIT ended the session: the journal is closed.
  EXPECT_NE(journal.find("%% Closed"), std::string::npos) << journal;
  EXPECT_NE(Runs("T").find("Run Name : KEYS1"), std::string::npos);
}

// The main window made smaller by the window manager: the graphics area
// takes its new size, and the jacket is drawn in it again at that size,
// in the same place and proportions against the area as before, without
// a command in the journal.
TEST_F(Desktop, AResizedMainWindowDrawsTheJacketAgainAtItsNewSize) {
  KV_RUN_OR_SKIP(CanDrive(), "window interface and desktop tools");
  ASSERT_EQ(MakeJacket(), 0);
  DrawingSession();
  Drive("/PREFIX=./ /NAME=T /STATUS=New /COMMAND-FILE=session.jnl",
        "until_file done.txt\n"
        "sleep 1\n"
        "main=$(window 'KOLVANTER  .*')\n"
        "shot before 'KOLVANTER  .*'\n"
        "xdotool windowsize $main 560 640\n"
        // The drawing comes before the keys that follow the resize: once
        // the dialog they open shows, it is done.
        "sleep 1\n"
        "keys alt+r y; window 'Yield Check' >/dev/null; keys Escape\n"
        "shot after 'KOLVANTER  .*'\n"
        "keys alt+f e\n");
  EXPECT_EQ(Status(), 0) << Said();
  Shot before, after;
  ASSERT_TRUE(ReadShot(dir_ / "before.xwd", before)) << Said();
  ASSERT_TRUE(ReadShot(dir_ / "after.xwd", after)) << Said();
  const Box a0 = GraphicsArea(before, before.h / 3), a1 = GraphicsArea(after, after.h / 3);
  ASSERT_GE(a0.width(), 300) << before.w << " x " << before.h;
  ASSERT_GE(a1.width(), 150) << after.w << " x " << after.h;
  EXPECT_LT(a1.width(), a0.width() - 50) << "the area keeps its size";
  EXPECT_LE(std::abs(a1.height() - a1.width()), 4) << a1.width() << " x " << a1.height();
  const Box g0 = GreenIn(before, a0), g1 = GreenIn(after, a1);
  ASSERT_GT(g0.width(), 100);
  ASSERT_GT(g1.width(), 0) << "nothing drawn after the resize";
  const double r = static_cast<double>(a1.width()) / a0.width();
  EXPECT_NEAR(g1.width(), g0.width() * r, 6.0);
  EXPECT_NEAR(g1.height(), g0.height() * r, 6.0);
  EXPECT_NEAR(g1.left - a1.left, (g0.left - a0.left) * r, 6.0);
  EXPECT_NEAR(g1.top - a1.top, (g0.top - a0.top) * r, 6.0);
  const std::string journal = e2e::Read(dir_ / "T.JNL");
  EXPECT_EQ(journal.find("VIEW"), std::string::npos) << journal;
}

// Cancel in the start-up dialog (its mnemonic) ends the program with
// status 0 and opens no journal.
TEST_F(Desktop, CancelInTheStartupDialogEndsWithStatusZero) {
  KV_RUN_OR_SKIP(CanDrive(), "window interface and desktop tools");
  Drive("",
        "i=0; until [ $(xdotool search --onlyvisible --name '^KOLVANTER  ' | wc -l) -ge 2 ] || [ $i -gt 600 ]; do\n"
        "  sleep 0.1; i=$((i+1))\n"
        "done\n"
        "keys alt+c\n");
  EXPECT_EQ(Status(), 0) << Said();
  for (const auto& e : fs::directory_iterator(dir_)) {
    const std::string ext = e.path().extension().string();
    EXPECT_TRUE(ext != ".jnl" && ext != ".JNL") << e.path();
  }
}

// The display going away under a session, or a hang-up of the terminal it
// was started from (in window mode and in line mode), ends the session as
// EXIT does: status 0, and the run it finished is in the database.
TEST_F(Desktop, ALostDisplayOrAHangUpEndsTheSessionAsExitDoes) {
  KV_RUN_OR_SKIP(CanDrive(), "window interface and desktop tools");
  ASSERT_EQ(MakeJacket(), 0);
  for (const char* name : {"LOST", "HUP"}) {
    SCOPED_TRACE(name);
    std::ofstream(dir_ / "run.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                       "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                                       "SELECT LOAD-SET LOADS\n"
                                       "SELECT LOAD-CASE ONLY GROUP 1 2 ;\n"
                                       "SELECT MEMBERS ONLY ALL ;\n"
                                       "RUN YIELD-CHECK YIELD1 'Before the end'\n"
                                       "! touch done.txt\n";
    fs::remove(dir_ / "done.txt");
    const bool lost = std::string(name) == "LOST";
    // The display is taken away by stopping the test's own X server.
    Drive(std::string("/PREFIX=./ /NAME=") + name + " /STATUS=New /COMMAND-FILE=run.jnl",
          std::string("until_file done.txt\nsleep 1\n") + (lost ? "kill $xs\n" : "kill -HUP $pid\n"));
    EXPECT_EQ(Status(), 0) << Said();
    EXPECT_NE(Runs(name).find("Run Name : YIELD1"), std::string::npos);
  }
}

// A hang-up in line mode, while the session waits for its next command
// on a pipe that stays open.
TEST_F(WindowMode, AHangUpInLineModeEndsTheSessionAsExitDoes) {
  ASSERT_EQ(MakeJacket(), 0);
  std::ofstream(dir_ / "hup.sh") << "cd '" << dir_.string() << "' || exit 9\n"
                                 << "mkfifo in.fifo\n"
                                 << LineCommand("/PREFIX=./ /NAME=T /STATUS=New") << " <in.fifo >out.txt 2>&1 &\n"
                                 << "pid=$!\n"
                                 << "exec 3>in.fifo\n"
                                 << "printf '%s\\n' 'FILE OPEN QIN-DIRECT-ACCESS ./ JACKET' "
                                    "\"FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\" 'SELECT LOAD-SET LOADS' "
                                    "'SELECT LOAD-CASE ONLY GROUP 1 2 ;' 'SELECT MEMBERS ONLY ALL ;' "
                                    "\"RUN YIELD-CHECK YIELD1 'Before the hang-up'\" '! touch done.txt' >&3\n"
                                 << "i=0; until [ -e done.txt ] || [ $i -gt 900 ]; do sleep 0.1; i=$((i+1)); done\n"
                                 << "kill -HUP $pid\n"
                                 << "wait $pid; echo $? >status.txt\n"
                                 << "exec 3>&-\n";
  ASSERT_EQ(std::system(("timeout 120 sh '" + (dir_ / "hup.sh").string() + "'").c_str()), 0);
  EXPECT_EQ(e2e::Read(dir_ / "status.txt"), "0\n") << Said();
  std::ofstream(dir_ / "runs.txt") << "PRINT RUN\nEXIT\n";
  const e2e::Outcome r = RunLine("/PREFIX=./ /NAME=T /STATUS=Old", "runs.txt");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Run Name : YIELD1"), std::string::npos) << r.out;
}

// The window system's libraries come with its module, which a session
// loads only when it asks for windows (the dynamic loader lists what it
// loads): a session in line mode maps none of them; one that asks for
// windows where there is no display loads them and goes on in line mode;
// a program whose module is not beside it says so and goes on in line
// mode too.  Each session runs its command file to the end.
TEST_F(WindowMode, TheWindowLibrariesAreLoadedOnlyWhereASessionAsksForWindows) {
  struct Case {
    const char* what;
    const char* interface;
    bool alone;  // the program copied into a folder without its module
    bool loaded;
    std::string said;
  };
#ifdef KV_HAVE_WINQT
  const Case cases[] = {
      {"line mode", "LINE", false, false, ""},
      {"windows without a display", "WINDOWS", false, true,
       "There is no display for the window interface (DISPLAY is not set); line mode is used."},
      {"windows, the module not beside the program", "WINDOWS", true, false,
       "The window interface cannot be loaded: "},
  };
#else
  // A program built without its window interface loads no window library
  // in any session, and one that asks for windows says so.
  const Case cases[] = {
      {"line mode", "LINE", false, false, ""},
      {"windows", "WINDOWS", false, false, "The window interface is not available in this program; line mode is used."},
  };
#endif
  fs::create_directory(dir_ / "alone");
  fs::copy_file(KOLVANTER_EXE, dir_ / "alone" / "kolvanter");
  std::ofstream(dir_ / "session.jnl") << "! touch done.txt\nEXIT\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "done.txt");
    fs::remove(dir_ / "T.MOD");
    const std::string program = c.alone ? (dir_ / "alone" / "kolvanter").string() : std::string(KOLVANTER_EXE);
    std::string cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_DEBUG=libs '";
    cmd += program;
    cmd += "' /INTERFACE=";
    cmd += c.interface;
    cmd += " /PREFIX=./ /NAME=T /STATUS=New /COMMAND-FILE=session.jnl </dev/null >out.txt 2>&1";
    EXPECT_EQ(e2e::ExitCode(std::system(cmd.c_str())), 0) << Said();
    const std::string out = e2e::Read(dir_ / "out.txt");
    EXPECT_TRUE(fs::exists(dir_ / "done.txt")) << Said();
    EXPECT_EQ(out.find("libQt6Core.so") != std::string::npos, c.loaded) << Said();
    if (!c.said.empty()) {
      EXPECT_NE(out.find(c.said), std::string::npos) << Said();
    }
  }
}

}  // namespace
