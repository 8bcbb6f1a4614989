// The program in window mode on a real X display (Xvfb): it starts on the
// sample database, runs a command file through its command input, and
// shows its main window with the menu bar, the toolbar row and the output
// text holding the commands and their messages, and the print window with
// the table the file printed.  The screen is read back as an
// X window dump and looked at by regions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) {
  const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// An X window dump of depth 24 in pixels of four bytes (what xwd writes of
// an Xvfb screen of depth 24): its size and pixels as 0xRRGGBB.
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
  const std::uint32_t byteOrder = Big(d, 28), colours = Big(d, 76);
  s.w = static_cast<int>(Big(d, 16));
  s.h = static_cast<int>(Big(d, 20));
  const std::size_t start = header + colours * 12;
  if (s.w <= 0 || bytesPerLine / static_cast<std::uint32_t>(s.w) != 4 || d.size() < start + static_cast<std::size_t>(s.h) * bytesPerLine) return false;
  s.px.resize(static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h));
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * 4;
      const std::uint32_t v = Big(d, at);
      const std::uint32_t le = ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
      s.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w) + static_cast<std::size_t>(x)] =
          (byteOrder == 0 ? le : v) & 0xFFFFFF;
    }
  }
  return true;
}

class WindowMode : public e2e::ProgramTest {};

TEST_F(WindowMode, MainWindowShowsTheMenusToolbarAndOutput) {
  const bool ci = std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true";
#ifndef KV_HAVE_WINQT
  if (ci) FAIL() << "the program was built without its window interface (Qt 6 Widgets not found)";
  GTEST_SKIP() << "the program was built without its window interface";
#endif
  if (!Have("xvfb-run") || !Have("xwd")) {
    if (ci) FAIL() << "xvfb-run and xwd are needed (packages xvfb, xauth and x11-apps)";
    GTEST_SKIP() << "xvfb-run or xwd missing";
  }
  ASSERT_EQ(MakeJacket(), 0);
  std::ofstream(dir_ / "session.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                         "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                                         "DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 20\n"
                                         "PRINT MATERIAL PROPERTY *\n"
                                         "! touch done.txt\n";
  // The program in the background; once the command file's last line has
  // run, the screen is taken until two dumps in a row agree.
  std::ofstream(dir_ / "shot.sh")
      << "cd '" << dir_.string() << "' || exit 9\n"
      << "'" << KOLVANTER_EXE << "' /INTERFACE=WINDOWS /PREFIX=./ /NAME=T /STATUS=New "
      << "/COMMAND-FILE=session.jnl </dev/null >out.txt 2>&1 &\n"
      << "pid=$!\n"
      << "i=0\n"
      << "until [ -e done.txt ]; do\n"
      << "  i=$((i+1)); [ $i -gt 600 ] && break; sleep 0.05\n"
      << "done\n"
      << "xwd -root -silent -out a.xwd\n"
      << "i=0\n"
      << "while [ $i -lt 100 ]; do\n"
      << "  sleep 0.05; xwd -root -silent -out b.xwd\n"
      << "  cmp -s a.xwd b.xwd && [ $i -ge 2 ] && break\n"
      << "  mv b.xwd a.xwd; i=$((i+1))\n"
      << "done\n"
      << "kill $pid; wait $pid\n"
      << "exit 0\n";
  const std::string cmd = "timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' sh '" + (dir_ / "shot.sh").string() +
                          "' >'" + (dir_ / "xvfb.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::Read(dir_ / "xvfb.txt");
  // The commands ran as in line mode: the journal has them all.
  const std::string journal = e2e::Read(dir_ / "T.JNL");
  EXPECT_NE(journal.find("FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 20\n"), std::string::npos) << journal;

  Shot s;
  ASSERT_TRUE(ReadShot(dir_ / "a.xwd", s));
  ASSERT_EQ(s.w, 1024);
  ASSERT_EQ(s.h, 768);
  // The print window, stacked at the bottom left of the screen: the printed
  // table, black on white.
  int printWhite = 0, printInk = 0;
  for (int y = s.h / 2 + 40; y < s.h; ++y) {
    for (int x = 2; x < s.w / 2 - 100; ++x) {
      const std::uint32_t p = s.at(x, y);
      if (p == 0xFFFFFF) ++printWhite;
      else if (p == 0 && s.at(x - 2, y) == 0xFFFFFF && s.at(x + 2, y) == 0xFFFFFF) ++printInk;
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
  ASSERT_GE(right, 0) << "nothing on the screen";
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
      else if (((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96) ++dark;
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

}  // namespace
