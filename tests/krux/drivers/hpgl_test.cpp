// The HP-GL/2 and HP-GL pen-plotter drivers: the instruction streams they
// write, and the dialogue with a plotter on a line, played by a fake
// plotter on a pseudo-terminal.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "krux/drivers/krxdhp2.h"
#include "krux/drivers/krxdhpgl.h"
#include "krux/drivers/krxdplt.h"
#include "tests/krux/drivers/drivers_fixture.h"

namespace {

using drivers_test::Drivers;
using krux::krxcom;

const std::string kEsc = "\x1b";

using drivers_test::Contents;

using drivers_test::Point;
using drivers_test::Send;
using drivers_test::Text;

// The point commands of a label at (x, y) with its baseline to (bx, by)
// and its up point at (ux, uy), then the label.
void Label(float x, float y, float bx, float by, float ux, float uy, std::string_view t) {
  Point(1, x, y);
  Point(5, bx, by);
  Point(9, ux, uy);
  Text(t);
}

// A picture of one horizontal line from the window's origin.
void LinePicture(float length) {
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(length, 0, 1);
  krux::ENDPIC();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class PlotFile : public Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    path_ = TempFile("p.plt");
  }
  void TearDown() override {
    std::remove(path_.c_str());
    Drivers::TearDown();
  }
  void Open(int device, std::vector<std::int32_t> options) {
    fd_ = krux::KRXPFO(device, path_);
    ASSERT_GE(fd_, 0);
    options[0] = fd_;
    krux::NITOPT(options, static_cast<int>(options.size()));
    krux::NITDEV(device);
    device_ = device;
  }
  std::string Close() {
    krux::RLSDEV(device_);
    EXPECT_EQ(krux::KrxFileClose(fd_), 0);
    return Contents(path_);
  }
  std::string path_;
  int fd_ = -1;
  int device_ = 0;
};

// ---- number forms ---------------------------------------------------------------

TEST(HpglForms, RealsIntegersAndEncodedSteps) {
  const struct {
    float v;
    const char* text;
  } reals[] = {{0.2f, ".2"},    {1.0f, "1.0"},     {0.0f, ".0"},  {0.36f, ".36"}, {12.345f, "12.345"},
               {-0.5f, "-.5"}, {20.0f, "20.0"},   {0.0449f, ".045"}, {2.5f, "2.5"}, {0.9996f, "1.0"}};
  for (const auto& c : reals) EXPECT_EQ(krux::HpReal(c.v), c.text) << c.v;
  EXPECT_EQ(krux::HpInt(-42), "-42");
  EXPECT_EQ(krux::HpInt(123456789), "23456789");
  const struct {
    int d;
    const char* text;
  } steps[] = {{0, "_"}, {1, "a"}, {-1, "b"}, {16, "?`"}, {15, "}"}, {-16, "@`"}, {3900, "WRf"}};
  for (const auto& c : steps) EXPECT_EQ(krux::Hp2Encoded(c.d), c.text) << c.d;
}

TEST(HpglForms, PlotterAnswers) {
  using K = krux::HpAnswer::Kind;
  const struct {
    std::string line;
    K kind;
    std::array<std::int32_t, 4> v;
  } cases[] = {
      {"3,4,1", K::Point, {3, 4, 1, 0}},
      {"0,0,10870,7600", K::Limits, {0, 0, 10870, 7600}},
      {"24", K::Status, {24, 0, 0, 0}},
      {"24\r", K::Nothing, {24, 0, 0, 0}},
      {"", K::Nothing, {0, 0, 0, 0}},
      {"\x06", K::Nothing, {0, 0, 0, 0}},
      {"-15,-7,0", K::Point, {-15, -7, 0, 0}},
      {"99999999999999", K::Status, {2147483647, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> chars(c.line.begin(), c.line.end());
    const krux::HpAnswer a = krux::HpParseAnswer(chars);
    EXPECT_EQ(a.kind, c.kind) << c.line;
    if (c.kind != K::Nothing) {
      EXPECT_EQ(a.v, c.v) << c.line;
    }
  }
}

// ---- HP-GL/2 ----------------------------------------------------------------------

const std::string kHp2Start =
    "INNP256TR0AC;DT\x07"
    "PC0,255,255,255PC1,0,0,0PC2,255,0,0PC3,0,255,0PC4,0,0,255PC5,0,255,255PC6,255,0,255PC7,204,153,0";

class Hp2 : public PlotFile {
 protected:
  // Options 1 = fd, 3 = 1 (no wrapper), 4 = 0 (11200 x 7800), 5 = 1.
  void OpenPlain() { Open(93, {0, 0, 1, 0, 1}); }
  // The stream after the job start.
  std::string Body(const std::string& all) {
    EXPECT_EQ(all.substr(0, kHp2Start.size()), kHp2Start);
    return all.substr(std::min(all.size(), kHp2Start.size()));
  }
};

TEST_F(Hp2, OneLineWithoutWrapper) {
  OpenPlain();
  LinePicture(0.5f);
  const std::string body = Body(Close());
  // S = 7800: half a unit is 3900 plotter units.
  EXPECT_EQ(body, "SP1LTPW.2PA0,0PE7WRf_;PU;PE7<XRf___;SPPG;\r\n");
}

TEST_F(Hp2, PclWrapperAroundTheJobAndItsPages) {
  Open(93, {0, 0, 0, 0, 1});
  krux::CLRDEV(93, 0);
  const std::string all = Close();
  const std::string start = kEsc + "E" + kEsc + "&l26a1o1h0E" + kEsc + "*p0x0Y" + kEsc + "*c8121x5710y0T" + kEsc +
                            "%0B" + kHp2Start;
  EXPECT_EQ(all, start + kEsc + "%0A\f" + kEsc + "%0B\r\n" + kEsc + "%0A" + kEsc + "E\r\n");
}

TEST_F(Hp2, RotatedPlainJobTurnsThePlotter) {
  Open(93, {0, 0, 1, 0, 2, 0, 0, 1});
  // Pen mode 2: eight pens, no colours; nothing drawn, so no step home.
  EXPECT_EQ(Close(), "INRO90;IP;NP8;DT\x07;SPPG;\r\n");
}

TEST_F(Hp2, DrawingTheSamePointWritesNothingAndDotsArePenUpSteps) {
  OpenPlain();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0, 0, 1);
  krux::UPDAT(0);
  const std::string none = Contents(path_);
  Point(3, 0, 0);  // again the same point
  krux::UPDAT(0);
  EXPECT_EQ(Contents(path_), none);
  Send({2 * 256 + 16 + 8});  // line style 2
  Point(3, 1.0f / 780.0f, 0);
  Point(3, 2.0f / 780.0f, 0);
  krux::ENDPIC();
  const std::string body = Body(Close());
  // 10 units a step, each "<" dx dy "__"; round ends and a wide enough pen.
  EXPECT_NE(body.find("LA1,4LTPW.36PE7<s___<s___"), std::string::npos) << body;
}

TEST_F(Hp2, ShortBaselineWritesNoLabelAndTheNextDrawIsAbsolute) {
  OpenPlain();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.1f, 0, 1);
  Label(0.2f, 0.2f, 0.20005f, 0.2f, 0.2f, 0.21f, "AB");
  Point(3, 0.3f, 0.2f);
  Label(0.2f, 0.3f, 0.3f, 0.3f, 0.2f, 0.31f, "XY");
  krux::ENDPIC();
  const std::string body = Body(Close());
  EXPECT_EQ(Count(body, "LB"), 1u) << body;
  // The label that was drawn: its font, size, direction, spacing, slant.
  EXPECT_NE(body.find("SD1,4,2,1,5,0,6,0,7,48SS"), std::string::npos) << body;
  EXPECT_NE(body.find("LBXY\x07"), std::string::npos) << body;
  // After the empty label the draw starts from the label's point, absolute.
  const std::size_t empty = body.find("SS");
  ASSERT_NE(empty, std::string::npos);
  EXPECT_EQ(body.find("PA1560,1560", empty), empty + 2) << body;
}

TEST_F(Hp2, FilledPolygon) {
  OpenPlain();
  krux::BGNPIC(1);
  const float x[] = {0.1f, 0.2f, 0.2f};
  const float y[] = {0.1f, 0.1f, 0.2f};
  krux::POLY(x, y, 3, 1);
  krux::ENDPIC();
  const std::string body = Body(Close());
  const std::size_t ft = body.find("FT1");
  ASSERT_NE(ft, std::string::npos) << body;
  EXPECT_NE(body.find("PA780,780PMPE7", ft), std::string::npos) << body;
  EXPECT_NE(body.find(";PM2FP", ft), std::string::npos) << body;
}

TEST_F(Hp2, GreyShadingFillsInPenModeZero) {
  Open(93, {0, 0, 1, 0, 0});
  krux::BGNPIC(1);
  krux::COTIND(2);
  const float x[] = {0.1f, 0.2f, 0.2f};
  const float y[] = {0.1f, 0.1f, 0.2f};
  krux::POLY(x, y, 3, 1);
  krux::ENDPIC();
  const std::string all = Close();
  EXPECT_EQ(all.substr(0, 14), "INTR0AC;DT\x07SP1");
  EXPECT_EQ(all.find("PC"), std::string::npos);
  EXPECT_NE(all.find("FT10,70"), std::string::npos) << all;  // red is 70 % grey
}

TEST_F(Hp2, PensColoursWidthsAndLineTypesAreWrittenWhenTheyChange) {
  OpenPlain();
  const float red[] = {0.5f}, green[] = {0.25f}, blue[] = {1.0f};
  krux::COTRGB(9, red, green, blue, 1);
  krux::BGNPIC(1);
  krux::COTIND(9);
  krux::LINWID(2.0f);
  Send({(20 + 5) * 256 + 16 + 8});  // line style 5 with its dash length 2
  krux::LINE(0, 0, 0);
  krux::LINE(0.1f, 0, 1);
  krux::LINE(0.2f, 0, 1);
  Send({(100 + 8) * 256 + 16 + 8});  // style 8 reversed, its length from the scale
  krux::LINE(0.3f, 0, 1);
  krux::ENDPIC();
  const std::string body = Body(Close());
  EXPECT_NE(body.find("PC9,127,63,255"), std::string::npos) << body;
  EXPECT_NE(body.find("SP9LT5,2.0,0PW.4PA0,0PE7"), std::string::npos) << body;
  EXPECT_EQ(Count(body, "LT"), 2u) << body;
  EXPECT_NE(body.find(";LT-6,10.0,1"), std::string::npos) << body;
}

// Two plot devices at once: each keeps its own buffer, so neither file
// gets the other's output.
TEST_F(Hp2, APostScriptFileOpenAtTheSameTimeStaysApart) {
  OpenPlain();
  const std::string eps = TempFile("p.eps");
  const int psFd = krux::KRXPFO(90, eps);
  ASSERT_GE(psFd, 0);
  const std::vector<std::int32_t> options = {psFd, 0, 1};
  krux::NITOPT(options, 3);
  krux::NITDEV(90);
  for (int device : {93, 90}) {
    krux::SELDEV(device);
    LinePicture(0.5f);
  }
  krux::RLSDEV(90);
  EXPECT_EQ(krux::KrxFileClose(psFd), 0);
  const std::string ps = Contents(eps);
  std::remove(eps.c_str());
  const std::string body = Body(Close());
  EXPECT_EQ(body, "SP1LTPW.2PA0,0PE7WRf_;PU;PE7<XRf___;SPPG;\r\n");
  EXPECT_EQ(ps.substr(0, 2), "%!");
  EXPECT_EQ(ps.find("PE7"), std::string::npos);
}

TEST_F(Hp2, DeviceData) {
  OpenPlain();
  std::array<std::int32_t, 24> ints{};
  std::array<float, 6> reals{};
  krux::DATDEV(ints, 24, reals, 6);
  const std::array<std::int32_t, 24> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 8, 1, 3, 0, 255, 1, 1, 8, 0, 0, 0};
  EXPECT_EQ(ints, expected);
  EXPECT_FLOAT_EQ(reals[0], 11200.0f / 7800.0f);
  EXPECT_FLOAT_EQ(reals[1], 1.0f);
  EXPECT_FLOAT_EQ(reals[3], 7800.0f / 40000.0f);
  EXPECT_FLOAT_EQ(reals[5], 5.0f);
  Close();
}

// The picture of the reader checks, in a frame that fixes its extent: a
// hatched square, then a colour defined and a solid square filled in it, a
// wide line and a text.
void ReaderPicture(bool colour) {
  krux::BGNPIC(1);
  const float fx[] = {0.0f, 1.4f, 1.4f, 0.0f, 0.0f}, fy[] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
  krux::LINE(fx[0], fy[0], 0);
  for (int i = 1; i < 5; ++i) krux::LINE(fx[i], fy[i], 1);
  const float hx[] = {0.9f, 1.2f, 1.2f, 0.9f}, hy[] = {0.5f, 0.5f, 0.8f, 0.8f};
  krux::POLY(hx, hy, 4, 3);
  if (colour) {
    const float r[] = {1.0f}, g[] = {0.5f}, b[] = {0.0f};
    krux::COTRGB(8, r, g, b, 1);
    krux::COTIND(8);
  }
  const float sx[] = {0.2f, 0.5f, 0.5f, 0.2f}, sy[] = {0.2f, 0.2f, 0.5f, 0.5f};
  krux::POLY(sx, sy, 4, 1);
  krux::COTIND(1);
  krux::LINWID(5.0f);
  krux::LINE(0.2f, 0.8f, 0);
  krux::LINE(0.6f, 0.8f, 1);
  krux::LINWID(1.0f);
  Label(0.9f, 0.2f, 1.3f, 0.2f, 0.9f, 0.3f, "KRUX");
  krux::ENDPIC();
}

// The instructions that hp2xx reports as ignored, in their order.
std::vector<std::string> Ignored(const std::string& output) {
  std::vector<std::string> names;
  for (std::size_t at = output.find(": ignored"); at != std::string::npos; at = output.find(": ignored", at + 1))
    if (at >= 2 && std::isalpha(static_cast<unsigned char>(output[at - 1])) != 0) names.push_back(output.substr(at - 2, 2));
  return names;
}

// What the device makes of the picture: the file's instructions that
// hp2xx does not implement (and says so), whether the solid square is
// filled in orange and the wide line drawn wide (a pen plotter has one
// pen for both and draws an outline), and the name of the PNG.
struct Rendering {
  std::vector<std::string> unknown;
  bool colourAndWidth = true;
  std::string png;
};

// The plot file rendered by hp2xx: no error in what it says, no ignored
// instruction but the expected ones, and the regions of the rendered
// picture hold what the picture holds.  A region of (x0, y0) to (x1, y1),
// in units of the picture's short side from its bottom left, is found in
// the image through the frame's corners.  The PNG stays in the temporary
// folder to be looked at where the picture is not what it should be, and
// goes where it is.
void ExpectHp2xxDraws(const std::string& plot, const Rendering& want) {
  const std::string png = testing::TempDir() + kvtest::RunTag() + "_" + want.png;
  const drivers_test::ReaderRun run = drivers_test::RunReader("hp2xx -m png -f '" + png + "' '" + plot + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(drivers_test::ErrorLines(run.output), std::vector<std::string>{}) << run.output;
  EXPECT_EQ(Ignored(run.output), want.unknown) << run.output;
  EXPECT_NE(run.output.find("HPGL command(s) ignored: " + std::to_string(want.unknown.size()) + "\n"), std::string::npos)
      << run.output;
  const krux::gfx::Raster image = drivers_test::ReadPng(png);
  ASSERT_FALSE(image.empty()) << png;
  // The frame: the outermost drawn pixels.
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.at(x, y) != krux::gfx::kWhite) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GT(right - left, 100) << png;
  const float per = static_cast<float>(bottom - top);
  auto count = [&](float x0, float y0, float x1, float y1, krux::gfx::Rgb c) {
    return drivers_test::CountIn(image, left + static_cast<int>(x0 * per), bottom - static_cast<int>(y1 * per),
                                 left + static_cast<int>(x1 * per), bottom - static_cast<int>(y0 * per), c);
  };
  auto area = [&](float x0, float y0, float x1, float y1) {
    return static_cast<int>((x1 - x0) * per) * static_cast<int>((y1 - y0) * per);
  };
  const krux::gfx::Rgb ink = krux::gfx::kBlack, orange{255, 127, 0};
  // The solid square, inside its edges, is filled in its colour, or left
  // empty inside its outline.
  if (want.colourAndWidth) {
    EXPECT_GE(count(0.22f, 0.22f, 0.48f, 0.48f, orange), area(0.22f, 0.22f, 0.48f, 0.48f) * 95 / 100) << png;
  } else {
    EXPECT_EQ(count(0.22f, 0.22f, 0.48f, 0.48f, ink), 0) << png;
    EXPECT_GE(count(0.18f, 0.18f, 0.52f, 0.22f, ink), static_cast<int>(0.3f * per)) << png;
  }
  // The hatched square is hatched: partly drawn, not filled.
  const int hatch = count(0.92f, 0.52f, 1.18f, 0.78f, ink);
  EXPECT_GT(hatch, area(0.92f, 0.52f, 1.18f, 0.78f) / 20) << png;
  EXPECT_LT(hatch, area(0.92f, 0.52f, 1.18f, 0.78f) / 2) << png;
  // The line is drawn along its length, at least two pixels wide when it
  // is wide, and nothing beyond its end.
  const int line = count(0.25f, 0.78f, 0.55f, 0.82f, ink);
  EXPECT_GE(line, static_cast<int>(0.3f * per) * (want.colourAndWidth ? 2 : 1)) << png;
  EXPECT_EQ(count(0.65f, 0.75f, 0.85f, 0.85f, ink), 0) << png;
  // The text lies in its box above the baseline.
  const int text = count(0.9f, 0.19f, 1.35f, 0.32f, ink);
  EXPECT_GT(text, area(0.9f, 0.19f, 1.35f, 0.32f) / 50) << png;
  EXPECT_LT(text, area(0.9f, 0.19f, 1.35f, 0.32f) / 2) << png;
  // Between the pieces the picture is empty.
  EXPECT_EQ(count(0.55f, 0.05f, 0.85f, 0.6f, ink), 0) << png;
  if (!::testing::Test::HasFailure()) std::filesystem::remove(png);
}

// P and C are data characters of an encoded polyline: a colour defined
// while the hatching's polyline is open ends it first.
TEST_F(Hp2, AColourDefinedAfterAHatchedFillEndsTheEncodedPolyline) {
  OpenPlain();
  ReaderPicture(true);
  const std::string file = Close();
  const std::size_t pc = file.find("PC8,255,127,0");
  ASSERT_NE(pc, std::string::npos) << file;
  const std::size_t pe = file.rfind("PE", pc);
  ASSERT_NE(pe, std::string::npos) << file;
  EXPECT_EQ(file.find(';', pe), pc - 1) << file.substr(pe, pc + 20 - pe);
}

TEST_F(Hp2, Hp2xxDrawsThePlainFile) {
  KV_NEED_READER("hp2xx");
  OpenPlain();
  ReaderPicture(true);
  Close();
  // Transparency mode is not implemented by the reader.
  ExpectHp2xxDraws(path_, {{"TR"}, true, "krux_hpgl2_page.png"});
}

// ---- HP-GL ------------------------------------------------------------------------

class Hpgl : public PlotFile {};

TEST_F(Hpgl, OfflinePlotterFile) {
  Open(80, {0, 0, 1});
  const std::string start = kEsc + ".(" + kEsc + ".I30;;17:" + kEsc + ".N;19;:" + kEsc + ".M;0;10:" +
                            "DFAP7CA5DT\x07VS;CV0;";
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.5f, 0, 1);
  krux::LINE(0.5f, 0.5f, 1);
  krux::ENDPIC();
  const std::string all = Close();
  EXPECT_EQ(all.substr(0, start.size()), start);
  // Paper code 3: 15970 x 10870, S = 10870; the draws are one relative list.
  EXPECT_EQ(all.substr(start.size()), "SP1PA0,0LTPDPR5435,0,0,5435PU;SPPG;" + kEsc + ".)") << all;
  for (const std::string& ask : std::vector<std::string>{"OS", "OD", "OH", kEsc + ".O", kEsc + ".L"}) {
    EXPECT_EQ(all.find(ask), std::string::npos) << ask;
  }
}

TEST_F(Hpgl, OfflineSmallPlotterAsksNothingAndTakesNoSheet) {
  int sleeps = 0;
  krux::krxSys.sleep = [&sleeps](int) { ++sleeps; };
  Open(4, {0, 0, 1});
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.5f, 0, 1);
  krux::MARKER(3);
  krux::ENDPIC();
  const std::string all = Close();
  for (const std::string& ask : std::vector<std::string>{"OS", "OD", "OH", kEsc + ".O", "DP;"}) {
    EXPECT_EQ(all.find(ask), std::string::npos) << ask;
  }
  EXPECT_EQ(sleeps, 0);
  EXPECT_NE(all.find("SP1"), std::string::npos) << all;
  // Stroke marker 3 (a plus) around the line's end.
  EXPECT_NE(all.find("PU,"), std::string::npos) << all;
}

TEST_F(Hpgl, DottedLinesTouchEveryPoint) {
  Open(80, {0, 0, 1});
  krux::BGNPIC(1);
  Send({2 * 256 + 16 + 8});
  krux::LINE(0, 0, 0);
  krux::LINE(0.1f, 0, 1);
  krux::LINE(0.2f, 0, 1);
  krux::ENDPIC();
  const std::string all = Close();
  EXPECT_NE(all.find("SP1LTPA1087,0PDPR0,0PU,1087,0PD,0,0PU;"), std::string::npos) << all;
}

TEST_F(Hpgl, ShortBaselineWritesNoLabelAndTheNextDrawIsAbsolute) {
  Open(80, {0, 0, 1});
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.1f, 0, 1);
  Label(0.2f, 0.2f, 0.20001f, 0.2f, 0.2f, 0.21f, "AB");
  Point(3, 0.3f, 0.2f);
  krux::ENDPIC();
  const std::string all = Close();
  EXPECT_EQ(all.find("LB"), std::string::npos) << all;
  EXPECT_NE(all.find("CS32PU,1087,2174PA2174,2174PDPR1087,0"), std::string::npos) << all;
}

TEST_F(Hpgl, SymbolMarkersAndLabelsOnTheBigPlotters) {
  Open(80, {0, 0, 1});
  krux::BGNPIC(1);
  krux::LINE(0.1f, 0.1f, 0);
  krux::MARKER(4);
  Label(0.2f, 0.2f, 0.3f, 0.2f, 0.2f, 0.25f, "Hi");
  krux::ENDPIC();
  const std::string all = Close();
  EXPECT_NE(all.find("SASI.3,.4DI20.0,.0LBE\x07"), std::string::npos) << all;
  EXPECT_NE(all.find("SSSI"), std::string::npos) << all;
  EXPECT_NE(all.find("LBHi\x07"), std::string::npos) << all;
}

TEST_F(Hpgl, DeviceDataOfTheSmallPlottersDoNotLeakFromEarlierOnes) {
  std::array<std::int32_t, 24> ints{};
  std::array<float, 6> reals{};
  const struct {
    int device;
    std::int32_t i15, pens;
    float r1;
  } cases[] = {{4, 1, 6, 16158.0f / 11040.0f}, {9, 0, 2, 1.424f}, {4, 1, 6, 16158.0f / 11040.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    Open(c.device, {0, 0, 1});
    krux::DATDEV(ints, 24, reals, 6);
    EXPECT_EQ(ints[14], c.i15);
    EXPECT_EQ(ints[17], c.pens);
    EXPECT_FLOAT_EQ(reals[0], c.r1);
    Close();
  }
}

TEST_F(Hpgl, Hp2xxDrawsTheOfflineFile) {
  KV_NEED_READER("hp2xx");
  Open(80, {0, 0, 1});
  ReaderPicture(false);
  Close();
  // Automatic pen operations and the curved line generator are plotter
  // instructions that the reader does not implement.
  ExpectHp2xxDraws(path_, {{"AP", "CV"}, false, "krux_hpgl_page.png"});
}

// The 7580 family: limits symmetric about the origin by paper code, the
// model from option 5, and how each ends a sheet and the plot.
TEST_F(Hpgl, PlotterFamilyWithAndWithoutPageAdvance) {
  const struct {
    int paper, model;
    const char* sheet;  // what a new sheet writes
    const char* end;    // what the release writes
    float x1;           // device data real 1: the x extent
  } cases[] = {
      {1, 0, "NR;", "SPNR;", 15720.0f / 11360.0f},
      {0, 0, "NR;", "SPNR;", 15720.0f / 11360.0f},     // the 7580 takes no paper code 0
      {0, 7585, "NR;", "SPNR;", 22790.0f / 16340.0f},
      {3, 9001, "AH;", "SPAH;", 7380.0f / 5430.0f},
      {2, 7586, "PG;", "SPPG;", 1.0f},
      {2, 7580, "NR;", "SPNR;", 10880.0f / 7860.0f},
      {1510, 7580, "NR;", "SPNR;", 3000.0f / 2000.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper * 100000 + c.model);
    Open(18, {0, 0, 1, c.paper, c.model});
    std::array<std::int32_t, 24> ints{};
    std::array<float, 6> reals{};
    krux::DATDEV(ints, 24, reals, 6);
    EXPECT_FLOAT_EQ(reals[0], c.x1);
    LinePicture(0.5f);
    krux::CLRDEV(18, 0);
    LinePicture(0.5f);
    const std::string all = Close();
    // The window's lower left corner is the plot area's: (-x, -y).
    EXPECT_NE(all.find("PA-"), std::string::npos) << all;
    EXPECT_NE(all.find(std::string("PU;") + c.sheet), std::string::npos) << all;
    EXPECT_EQ(all.substr(all.size() - std::string(c.end).size() - 3), c.end + kEsc + ".)") << all;
    krux::DriversResetForTest();
  }
}

TEST_F(Hpgl, NewSheetOnTheSevenFiftyAndLineTypes) {
  Open(80, {0, 0, 1});
  krux::BGNPIC(1);
  Send({5 * 256 + 16 + 8});   // line type 5: pattern 5
  krux::LINE(0, 0, 0);
  krux::LINE(0.1f, 0, 1);
  Send({(20 + 3) * 256 + 16 + 8});   // type 3 with its length 2, halved
  krux::LINE(0.2f, 0, 1);
  Send({(100 + 4) * 256 + 16 + 8});  // type 4 reversed, its length from the factor
  krux::LINE(0.3f, 0, 1);
  krux::ENDPIC();
  krux::CLRDEV(80, 0);
  LinePicture(0.1f);
  const std::string all = Close();
  // The length factor of the A3 sheet (y2 above 10000) is 1.099, doubled
  // for the patterns above 3.
  EXPECT_NE(all.find("LT5,2.198PD"), std::string::npos) << all;
  EXPECT_NE(all.find("LT1,1.0PR"), std::string::npos) << all;
  EXPECT_NE(all.find("LT-2,1.099PR"), std::string::npos) << all;
  EXPECT_NE(all.find("PU;PG1;"), std::string::npos) << all;
}

// The 7440 has no device-control on/off; its character sets depend on
// whether it has arcs (option 4 = 1 offline).
TEST_F(Hpgl, SmallestPlotterWithAndWithoutArcs) {
  const struct {
    int arcs;
    const char* set;
    std::int32_t i15;
  } cases[] = {{0, "CS3", 0}, {1, "CS32", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arcs);
    Open(83, {0, 0, 1, c.arcs});
    std::array<std::int32_t, 24> ints{};
    std::array<float, 6> reals{};
    krux::DATDEV(ints, 24, reals, 6);
    EXPECT_EQ(ints[14], c.i15);
    krux::BGNPIC(1);
    Label(0.2f, 0.2f, 0.5f, 0.2f, 0.2f, 0.25f, "A");
    krux::ENDPIC();
    const std::string all = Close();
    EXPECT_EQ(all.substr(0, 10), kEsc + ".I30;;17:") << all;
    EXPECT_EQ(all.find(kEsc + ".("), std::string::npos);
    EXPECT_EQ(all.find(kEsc + ".)"), std::string::npos);
    EXPECT_NE(all.find(c.set), std::string::npos) << all;
    krux::DriversResetForTest();
  }
}

// The older plotters write national characters of their own sets.
TEST_F(Hpgl, NationalCharactersOnTheOlderPlotters) {
  Open(9, {0, 0, 1});
  Send({4 * 256 + 16 * 12 + 8});  // national set 4: character set 2, row 3
  krux::BGNPIC(1);
  Label(0.2f, 0.2f, 0.5f, 0.2f, 0.2f, 0.25f, "[_#~");
  krux::ENDPIC();
  const std::string all = Close();
  EXPECT_NE(all.find("CS2"), std::string::npos) << all;
  EXPECT_NE(all.find("LBA{ _# \x07"), std::string::npos) << all;
}

// ---- the plotter on a line ------------------------------------------------------------

// A plotter on the far side of a pseudo-terminal: it keeps what the driver
// sends and answers each request it knows with the next answer queued for
// it (the last one again when the queue runs dry).
class FakePlotter {
 public:
  using Answers = std::map<std::string, std::vector<std::string>>;
  explicit FakePlotter(Answers answers) : answers_(std::move(answers)) {
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    thread_ = std::thread([this] { Run(); });
  }
  ~FakePlotter() {
    stop_ = true;
    thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  int line() const { return slave_; }
  // What the plotter has heard once `end` came (or after twenty seconds:
  // a loaded machine may take its time over the line).
  std::string HeardUpTo(const std::string& end) {
    for (int i = 0; i < 2000 && heard().find(end) == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return heard();
  }
  std::string heard() {
    std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
  }
  // The plotter goes away: the line closes.
  void Hangup() {
    stop_ = true;
    thread_.join();
    close(master_);
    master_ = -1;
    thread_ = std::thread([] {});
  }

 private:
  void Run() {
    std::string pending;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[256];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        heard_.append(buf, static_cast<std::size_t>(n));
      }
      pending.append(buf, static_cast<std::size_t>(n));
      for (bool found = true; found;) {
        found = false;
        std::size_t best = std::string::npos;
        std::string which;
        for (const auto& [ask, replies] : answers_) {
          const std::size_t at = pending.find(ask);
          if (at != std::string::npos && at < best) {
            best = at;
            which = ask;
          }
        }
        if (best == std::string::npos) break;
        found = true;
        pending.erase(0, best + which.size());
        std::vector<std::string>& q = answers_[which];
        const std::string reply = q.front() + "\n";
        if (q.size() > 1) q.erase(q.begin());
        EXPECT_EQ(write(master_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
      }
    }
  }
  std::map<std::string, std::vector<std::string>> answers_;
  int master_ = -1, slave_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string heard_;
};

class PlotterOnALine : public Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    krux::krxSys.sleep = [this](int ms) { slept_ += ms; };
  }
  void Open(FakePlotter& plotter, int device) {
    const std::vector<std::int32_t> options = {plotter.line(), 0, 0};
    krux::NITOPT(options, 3);
    krux::NITDEV(device);
  }
  int slept_ = 0;
};

TEST_F(PlotterOnALine, SetUpReadsTheLimitsAfterThePaperIsReady) {
  FakePlotter plotter(FakePlotter::Answers{{kEsc + ".L", {"0"}}, {kEsc + ".O", {"24", "8"}}, {"OH;", {"0,0,10870,7600"}}});
  Open(plotter, 80);
  std::array<std::int32_t, 24> ints{};
  std::array<float, 6> reals{};
  krux::DATDEV(ints, 24, reals, 6);
  EXPECT_FLOAT_EQ(reals[0], 10870.0f / 7600.0f);
  EXPECT_FLOAT_EQ(reals[3], 7600.0f * 2.5e-5f);
  krux::RLSDEV(80);
  const std::string heard = plotter.HeardUpTo(kEsc + ".)");
  const std::string start = kEsc + ".(" + kEsc + ".I30;;17:" + kEsc + ".N;19;:" + kEsc + ".M;0;10:" + kEsc +
                            ".T;;;;1000:" + kEsc + ".L" + "DFAP7CA5DT\x07VS;CV0;" + kEsc + ".L" + kEsc + ".O" +
                            kEsc + ".O" + "OH;";
  EXPECT_EQ(heard.substr(0, start.size()), start) << heard;
  EXPECT_EQ(Count(heard, kEsc + ".O"), 2u);  // not ready (bit 4), then ready (bit 3)
  EXPECT_GE(slept_, 4 * 500);
  EXPECT_NE(heard.find("SPPG;" + kEsc + ".)"), std::string::npos);
  EXPECT_EQ(Out(), "");
}

TEST_F(PlotterOnALine, DigitisedPointReachesTheKernel) {
  FakePlotter plotter(FakePlotter::Answers{{kEsc + ".L", {"0"}}, {kEsc + ".O", {"8"}}, {"OH;", {"0,0,10870,7600"}},
                       {"OS;", {"24", "24", "28"}}, {"OD;", {"3800,1900,1"}}});
  Open(plotter, 80);
  krux::BGNPIC(1);
  krxcom.cmd.w(1) = 513;
  krxcom.ctl.p(1) = 1;
  krxcom.ctl.p(2) = 1;
  krxcom.ctl.p(3) = 0;
  krux::KRXCTL(5, 70);
  EXPECT_EQ(krxcom.ctl.p(3), 1);
  krxcom.ctl.p(1) = 513;
  krux::KRXCTL(4, 72);
  EXPECT_EQ(krxcom.cmd.w(1), 1);
  EXPECT_FLOAT_EQ(krxcom.cmd.r(81), 0.5f);
  EXPECT_FLOAT_EQ(krxcom.cmd.r(82), 0.25f);
  krux::ENDPIC();
  krux::RLSDEV(80);
  const std::string heard = plotter.heard();
  EXPECT_NE(heard.find("DP;OS;OS;OS;OD;"), std::string::npos) << heard;
}

TEST_F(PlotterOnALine, PenChangeOnTheSmallestPlotterWaitsForTheOperator) {
  FakePlotter plotter(FakePlotter::Answers{{"OS;", {"4"}}, {"OD;", {"0,0,0"}}});
  Open(plotter, 9);
  krux::BGNPIC(1);
  krux::COTIND(3);
  krux::LINE(0.1f, 0.1f, 0);
  krux::LINE(0.2f, 0.1f, 1);
  krux::COTIND(3);
  krux::COTIND(2);
  krux::LINE(0.3f, 0.1f, 1);
  krux::ENDPIC();
  krux::RLSDEV(9);
  const std::string heard = plotter.HeardUpTo(kEsc + ".)");
  // The sheet first, then pen 3: "SP" alone and a wait; the change to pen 2
  // waits again before "SP2".
  EXPECT_NE(heard.find("PA0,3820SPDP;OS;OD;"), std::string::npos) << heard;
  const std::size_t sp2 = heard.find("SP2PA");
  ASSERT_NE(sp2, std::string::npos) << heard;
  EXPECT_EQ(Count(heard.substr(0, sp2), "DP;"), 3u) << heard;
}

TEST_F(PlotterOnALine, APlotterThatGoesAwayIsReportedAndTheDeviceGoesOnOffline) {
  FakePlotter plotter(FakePlotter::Answers{{"OH;", {"0,0,11040,7721"}}});
  plotter.Hangup();
  Open(plotter, 4);
  // NITDEV reports the driver error (23, severity 2) and goes on.
  EXPECT_NE(Out().find(" **KRUX ERROR            23"), std::string::npos) << Out();
  EXPECT_NE(Out().find(" * SEVERITY               2"), std::string::npos) << Out();
  LinePicture(0.5f);
  krux::RLSDEV(4);
}

TEST_F(PlotterOnALine, AStatusThatNeverGetsReadyEndsTheWait) {
  FakePlotter plotter(FakePlotter::Answers{{kEsc + ".L", {"0"}}, {kEsc + ".O", {"24"}}, {"OH;", {"0,0,10870,7600"}}});
  Open(plotter, 80);
  EXPECT_NE(Out().find(" **KRUX ERROR            23"), std::string::npos) << Out();
  EXPECT_EQ(Count(plotter.heard(), kEsc + ".O"), static_cast<std::size_t>(krux::kHpStatusPolls));
  EXPECT_EQ(plotter.heard().find("OH;"), std::string::npos);
  krux::RLSDEV(80);
}

}  // namespace
