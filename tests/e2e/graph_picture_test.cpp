// Graphs drawn by the drawing library through the graphics kernel and its
// real drivers: an SN-curve graph on log-log axes under a header with the
// identification mark, and a graph of pies.  Each goes to a PostScript plot
// file that Ghostscript renders to PNG, whose pixels are counted, and to
// the screen driver's headless raster, which is compared with a kept
// reference image.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "krux/drivers/drivers.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krux.h"
#include "krux/krxcom.h"
#include "skizra/src/graph.h"
#include "tests/krux/drivers/drivers_fixture.h"
#include "tests/skizra/src/messages_fixture.h"

namespace sztest {
namespace {

namespace fs = std::filesystem;
namespace gfx = krux::gfx;

using drivers_test::ReadPng;

// The pixels of colour C in the rectangle x0 <= x < x1, y0 <= y < y1 (rows
// from the top); the whole picture by default.
int CountIn(const gfx::Raster& r, gfx::Rgb c, int x0 = 0, int y0 = 0, int x1 = 1 << 20, int y1 = 1 << 20) {
  return drivers_test::CountIn(r, x0, y0, x1, y1, c);
}

class GraphPicture : public SkizraMessagesTest {
 protected:
  void SetUp() override {
    SkizraMessagesTest::SetUp();
    krux::KrxComResetForTest();
    krux::KrxDriversInstall();
    gfx::GfxResetForTest();
    gfx::Screen().config = gfx::ScreenConfig{1200, 1000, 600, 450, 8, 1, true};
    dir_ = fs::path(::testing::TempDir()) / ("szgraph_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    StartLibrary();
    skizra::szdis.idTemplate.assign("RYX QUELM PROG VERS");
    skizra::szdis.softChars = 0;  // the texts reach the plot file as strings
    skizra::szdis.plotColour = true;
    int st = 9;
    skizra::SZNDIS("GRAPH", "G", st);
    ASSERT_EQ(st, 0);
  }
  void TearDown() override {
    skizra::SZEXIT();
    fs::remove_all(dir_);
    gfx::GfxResetForTest();
    krux::KrxSetDispatch(nullptr);
    krux::KrxComResetForTest();
    SkizraMessagesTest::TearDown();
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Points(const std::vector<float>& x, const std::vector<float>& y, std::string_view legend) {
    int xv = 0, yv = 0, curve = 0, st = 9;
    skizra::SZDCXY(static_cast<int>(x.size()), x, y, legend, "Points", xv, yv, curve, st);
    ASSERT_EQ(st, 0);
  }
  // Two SN curves on log-log axes with their text box and titles.
  static void SnCurves() {
    Points({1e4F, 1e7F, 1e12F}, {1000, 100, 10}, "DEF1");
    Points({1e4F, 2e7F, 1e9F}, {500, 50, 50}, "FLAT");
    skizra::SZOASP("PUT", "X", "LOG");
    skizra::SZOASP("PUT", "Y", "LOG");
    std::vector<std::string> text = {"Parameter values", "M0      3.0", "logA0  13.0"};
    skizra::SZOPTX("PUT", static_cast<int>(text.size()), text);
    skizra::SZOATI("PUT", "X", "Number of cycles");
    skizra::SZOATI("PUT", "Y", "Stress");
    skizra::SZOTIT("PUT", 1, "Jacket A");
    skizra::SZOTIT("PUT", 5, "SN curve");
  }
  // Three pies of segments 1, 2, 3; 2, 2, 2; and 6, 1, 1.
  static void Pies() {
    for (const std::vector<float>& v :
         {std::vector<float>{1, 2, 3}, std::vector<float>{2, 2, 2}, std::vector<float>{6, 1, 1}}) {
      int xv = 0, curve = 0, st = 9;
      skizra::SZWVEC(xv, 3, v, st);
      skizra::SZWCRV(xv, 0, 0, 0, "", curve, st);
      skizra::SZOCUR("ADD", curve, "Pie2D", st);
      ASSERT_EQ(st, 0);
    }
    skizra::SZOTIT("PUT", 1, "Three pies");
    skizra::SZOTIT("PUT", 5, "");  // the title lines belong to the library, not to a graph
  }
  // Weights over the wave direction: a line without markers and hatched
  // bars.
  static void Spreading() {
    const std::vector<float> dirs = {-90, -60, -30, 0, 30, 60, 90};
    Points(dirs, {0, 0.08F, 0.25F, 0.33F, 0.25F, 0.08F, 0}, "COS2");
    int xv = 0, yv = 0, curve = 0, st = 9;
    skizra::SZDCXY(7, dirs, std::vector<float>{0.004F, 0.087F, 0.246F, 0.326F, 0.246F, 0.087F, 0.004F}, "COS2",
                   "Histogram", xv, yv, curve, st);
    ASSERT_EQ(st, 0);
    skizra::SZOTYP("PUT", "Curve-Line", 1, "Solid");
    skizra::SZOTYP("PUT", "Curve-Marker", 1, "None");
    skizra::SZOTYP("PUT", "Curve-Fill", curve, "Hatched");
    skizra::SZOATI("PUT", "X", "Relative wave direction (Deg)");
    skizra::SZOATI("PUT", "Y", "Weight");
    skizra::SZOTIT("PUT", 1, "Spreading");
    skizra::SZOTIT("PUT", 5, "");
  }
  // Free axes of data 0.13 to 0.87 (linear) and 3 to 400 (logarithmic).
  static void Axes() {
    Points({0.13F, 0.5F, 0.87F}, {3, 40, 400}, "");
    skizra::SZOASP("PUT", "Y", "LOG");
    skizra::SZOTIT("PUT", 1, "Axes");
    skizra::SZOTIT("PUT", 5, "");
  }
  // One drawing of the graph that GRAPH makes, on device DEVICE.
  static void Draw(int device, void (*graph)()) {
    int st = 9;
    skizra::SZSDEV(device, st);
    ASSERT_EQ(st, 0);
    skizra::SZKCUR(-1);
    skizra::SZKVEC(-1);
    skizra::SZIDIS("GRAPH", "G", st);
    skizra::SZBDRW(st);
    ASSERT_EQ(st, 0);
    skizra::SZBDIS("GRAPH", "G", st);
    ASSERT_EQ(st, 0);
    skizra::SZOGAD("PUT", "Adjust");
    graph();
    skizra::SZDGRA(st);
    EXPECT_EQ(st, 0);
    skizra::SZEDIS(st);
    skizra::SZEDRW(st);
    ASSERT_EQ(st, 0);
  }
  // The plot file of the graph rendered by Ghostscript; empty when
  // Ghostscript is missing outside CI.
  gfx::Raster Rendered(void (*graph)(), const std::string& name, std::string& ps) {
    skizra::szdis.plotPrefix.assign(dir_.string() + "/");
    skizra::szdis.plotName.assign(name);
    Draw(90, graph);
    skizra::SZEXIT();
    ps = Read(dir_ / (name + ".PS"));
    if (std::system("command -v gs >/dev/null 2>&1") != 0) {
      const char* ci = std::getenv("CI");
      if (ci != nullptr && std::string_view(ci) == "true") ADD_FAILURE() << "gs is not installed, and CI renders every plot";
      return {};
    }
    const fs::path png = dir_ / (name + ".png");
    const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sPAPERSIZE=a4 -sOutputFile='" +
                            png.string() + "' '" + (dir_ / (name + ".PS")).string() + "' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return {};
    std::string said;
    std::array<char, 256> b{};
    while (std::fgets(b.data(), static_cast<int>(b.size()), p) != nullptr) said += b.data();
    EXPECT_EQ(::pclose(p), 0) << said;
    EXPECT_EQ(said, "");
    return ReadPng(png.string());
  }
  // The screen's raster of the graph, compared with the kept reference
  // REFERENCE (tests/e2e/data): at most one pixel in 200 may differ.
  void CompareWithReference(void (*graph)(), const std::string& reference) {
    Draw(72, graph);
    const fs::path got = dir_ / "screen.png";
    ASSERT_TRUE(gfx::Screen().dump(1, got.string()));
    const char* src = std::getenv("KV_SOURCE_DIR");
    const fs::path kept = fs::path(src != nullptr ? src : ".") / "tests/e2e/data" / reference;
    // KV_WRITE_REFERENCE=1 keeps this run's picture as the new reference.
    if (const char* w = std::getenv("KV_WRITE_REFERENCE"); w != nullptr && std::string_view(w) == "1")
      fs::copy_file(got, kept, fs::copy_options::overwrite_existing);
    const gfx::Raster a = ReadPng(got.string()), b = ReadPng(kept.string());
    ASSERT_FALSE(b.empty()) << "no reference image " << kept;
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) differ += a.at(x, y) == b.at(x, y) ? 0 : 1;
    EXPECT_LE(differ, a.width() * a.height() / 200) << reference;
  }
  fs::path dir_;
};

TEST_F(GraphPicture, SnCurvesOnLogAxesUnderTheMark) {
  std::string ps;
  const gfx::Raster r = Rendered(SnCurves, "SN", ps);
  for (const char* s : {"(Number of cycles)", "(Stress)", "(Jacket A)", "(SN curve)", "(DEF1)", "(FLAT)",
                        "(Parameter values)", "(QUELM KOLVANTER 3.6-02)", "(1.0E+04)", "(1.0E+12)"})
    EXPECT_NE(ps.find(s), std::string::npos) << s;
  if (r.empty()) return;
  // A4 at 100 dots per inch, the landscape page turned: the header runs
  // down the right edge, the mark at its top.
  ASSERT_EQ(r.width(), 826);
  ASSERT_EQ(r.height(), 1169);
  const gfx::Rgb blue{13, 64, 153}, green{69, 153, 33}, first{204, 153, 0}, second{0, 255, 255};
  EXPECT_GT(CountIn(r, blue), 100);
  EXPECT_GT(CountIn(r, green), 20);
  EXPECT_EQ(CountIn(r, blue, 720, 300, 760, 335) + CountIn(r, green, 720, 300, 760, 335),
            CountIn(r, blue) + CountIn(r, green));
  // The curves in the first two colours of the cycle, inside the plot
  // area but for their legend lines at its lower left.
  const int n1 = CountIn(r, first), n2 = CountIn(r, second);
  EXPECT_GT(n1, 500);
  EXPECT_GT(n2, 300);
  const std::array<int, 4> legend = {70, 315, 115, 420}, plot = {150, 335, 655, 980};
  EXPECT_GT(CountIn(r, first, legend[0], legend[1], legend[2], legend[3]), 10);
  EXPECT_GT(CountIn(r, second, legend[0], legend[1], legend[2], legend[3]), 10);
  EXPECT_EQ(CountIn(r, first, plot[0], plot[1], plot[2], plot[3]) +
                CountIn(r, first, legend[0], legend[1], legend[2], legend[3]),
            n1);
  EXPECT_EQ(CountIn(r, second, plot[0], plot[1], plot[2], plot[3]) +
                CountIn(r, second, legend[0], legend[1], legend[2], legend[3]),
            n2);
  // The text box at the upper right of the graph (lower left as turned).
  EXPECT_GT(CountIn(r, gfx::kBlack, 60, 860, 115, 995), 300);
}

TEST_F(GraphPicture, PiesShareTheirAreaByValue) {
  std::string ps;
  const gfx::Raster r = Rendered(Pies, "PIES", ps);
  EXPECT_NE(ps.find("(Three pies)"), std::string::npos);
  if (r.empty()) return;
  // Segment k of each pie takes its share of the pie's disc: the three
  // segment colours together hold 1/6 + 2/6 + 6/8, 2/6 + 2/6 + 1/8 and
  // 3/6 + 2/6 + 1/8 of the three discs.
  const std::array<gfx::Rgb, 3> colours = {gfx::Rgb{204, 153, 0}, gfx::Rgb{0, 255, 255}, gfx::Rgb{0, 255, 0}};
  const std::array<double, 3> share = {1.25 / 3.0, 0.791667 / 3.0, 0.958333 / 3.0};
  std::array<int, 3> n{};
  for (std::size_t k = 0; k < 3; ++k) n[k] = CountIn(r, colours[k]);
  const double all = n[0] + n[1] + n[2];
  ASSERT_GT(all, 50000.0);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(n[k] / all, share[k], 0.01) << k;
}

TEST_F(GraphPicture, SpreadingWeightsAsALineAndHatchedBars) {
  std::string ps;
  const gfx::Raster r = Rendered(Spreading, "SPREAD", ps);
  for (const char* s : {"(Relative wave direction \\(Deg\\))", "(Weight)", "(Spreading)", "(COS2)", "(-50)", "(0.35)"})
    EXPECT_NE(ps.find(s), std::string::npos) << s;
  if (r.empty()) return;
  // The line in the first colour of the cycle, the hatching of the bars
  // in the second, much of it in the middle bar around direction 0.
  const gfx::Rgb first{204, 153, 0}, second{0, 255, 255};
  EXPECT_GT(CountIn(r, first), 300);
  const int hatched = CountIn(r, second);
  EXPECT_GT(hatched, 1000);
  EXPECT_GT(CountIn(r, second, 0, 520, 826, 760), hatched / 4);
}

// The kernel rounds free axes to whole steps: 0.0 to 1.0 by 0.2, and the
// decades 1 to 1000 around 3 to 400.
TEST_F(GraphPicture, FreeAxesAreRoundedByTheKernel) {
  std::string ps;
  Rendered(Axes, "AXES", ps);
  for (const char* s : {"(0.0)", "(0.2)", "(0.4)", "(0.6)", "(0.8)", "(1.0)", "(1)", "(10)", "(100)", "(1000)"})
    EXPECT_NE(ps.find(s), std::string::npos) << s;
  EXPECT_EQ(ps.find("(1.2)"), std::string::npos);
}

TEST_F(GraphPicture, TheScreenShowsTheKeptPictures) {
  CompareWithReference(SnCurves, "graph_sn_curves.png");
  CompareWithReference(Pies, "graph_pies.png");
  CompareWithReference(Spreading, "graph_spreading.png");
}

}  // namespace
}  // namespace sztest
