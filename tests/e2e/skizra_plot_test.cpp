// Whole drawings through the graphics kernel and its drivers: into a
// PostScript plot file, read back and rendered by Ghostscript, whose
// picture is checked by the dark pixels of a few regions; and on the
// headless screen, whose raster is compared with a kept reference image.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "krux/drivers/drivers.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krux.h"
#include "krux/krxcom.h"
#include "tests/krux/drivers/drivers_fixture.h"
#include "tests/skizra/src/messages_fixture.h"

namespace sztest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class PlotPicture : public SkizraMessagesTest {
 protected:
  void SetUp() override {
    SkizraMessagesTest::SetUp();
    krux::KrxComResetForTest();
    krux::gfx::GfxResetForTest();
    krux::KrxDriversInstall();
    dir_ = fs::path(::testing::TempDir()) / ("szpic_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "t");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    krux::KrxSetDispatch(nullptr);
    krux::KrxComResetForTest();
    krux::gfx::GfxResetForTest();
    SkizraMessagesTest::TearDown();
  }
  // One picture: a 3D display with a filled square and a line, and the
  // header.
  static void Draw() {
    int st = 9;
    skizra::SZBDRW(st);
    ASSERT_EQ(st, 0);
    skizra::SZBDIS("3D", "D", st);
    ASSERT_EQ(st, 0);
    const std::array<float, 4> x{0.2F, 0.8F, 0.8F, 0.2F}, y{0.2F, 0.2F, 0.8F, 0.8F}, z{0.5F, 0.5F, 0.5F, 0.5F};
    skizra::SZDPOL(1, 0, {}, x, y, z, 4, 1001, st);
    ASSERT_EQ(st, 0);
    skizra::SZDLIN(2, std::array<float, 2>{0.1F, 0.9F}, std::array<float, 2>{0.1F, 0.9F},
                   std::array<float, 2>{0.5F, 0.5F}, -1, st);
    ASSERT_EQ(st, 0);
    skizra::SZEDIS(st);
    ASSERT_EQ(st, 0);
    skizra::SZEDRW(st);
    ASSERT_EQ(st, 0);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // FILE rendered by Ghostscript into a raster; a failure of the reader is
  // a failure of the test.
  krux::gfx::Raster Render(const fs::path& file) const {
    const fs::path png = dir_ / "out.png";
    const drivers_test::ReaderRun run =
        drivers_test::RunReader("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -dEPSCrop -sOutputFile='" +
                                png.string() + "' '" + file.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    return drivers_test::ReadPng(png.string());
  }
  fs::path dir_;
};

// Dark pixels in a region of a picture, rows from the top.
struct Region {
  const char* what;
  int x0, y0, x1, y1;
  int low, high;  // the dark pixels expected, low <= n <= high
};

int Dark(const krux::gfx::Raster& r, const Region& g) {
  int n = 0;
  for (int y = std::max(g.y0, 0); y < std::min(g.y1, r.height()); ++y)
    for (int x = std::max(g.x0, 0); x < std::min(g.x1, r.width()); ++x) {
      const krux::gfx::Rgb c = r.at(x, y);
      n += c.r + c.g + c.b < 384 ? 1 : 0;
    }
  return n;
}

TEST_F(PlotPicture, TwoPicturesGoIntoOnePlotFileThatGhostscriptRenders) {
  StartLibrary();
  int st = 9;
  skizra::SZSDEV(90, st);
  ASSERT_EQ(st, 0);
  skizra::szdis.plotPrefix.assign((dir_ / "t").string() + "/");
  skizra::szdis.plotName.assign("PIC");
  skizra::szdis.softChars = 0;  // the texts reach the file as strings
  skizra::SZNDIS("3D", "D", st);
  ASSERT_EQ(st, 0);
  const fs::path file = dir_ / "t" / "PIC.PS";
  Draw();
  EXPECT_THAT(Lines(), ::testing::Contains("Opened plot file: " + file.string()));
  Draw();
  skizra::SZEXIT();
  EXPECT_THAT(Lines(), ::testing::Contains("Closed plot file: " + file.string()));

  const std::string ps = Read(file);
  EXPECT_EQ(ps.rfind("%!PS-Adobe-2.0 EPSF-1.2", 0), 0U);
  EXPECT_THAT(ps, HasSubstr("%%Title: KRUX-F PostScript file"));
  for (const char* s : {"(QUELM KOLVANTER 3.6-02)", "(X)", "(Y)", "(Z)"}) EXPECT_NE(ps.find(s), std::string::npos) << s;
  const std::size_t trailer = ps.rfind("%%Trailer");
  ASSERT_NE(trailer, std::string::npos);
  EXPECT_THAT(ps.substr(trailer), HasSubstr("%%Pages: 2"));

  KV_NEED_READER("gs");
  const krux::gfx::Raster page = Render(file);
  ASSERT_EQ(page.width(), 826);
  ASSERT_EQ(page.height(), 1169);
  // The page is turned: the plot area's bottom edge is on the left.  The
  // frame is the square from (50, 305) to (750, 1005); the header band runs
  // down its right side, the triad stands near its top left and the filled
  // square of the display, seen along the eye direction, lower right.
  const Region regions[] = {
      {"above the plot area", 0, 0, 826, 300, 0, 0},
      {"below the plot area", 0, 1010, 826, 1169, 0, 0},
      {"frame, bottom edge", 48, 320, 54, 990, 600, 2100},
      {"frame, top edge", 746, 320, 752, 990, 600, 2100},
      {"header text", 728, 310, 748, 480, 150, 1500},
      {"separator of the header band", 722, 560, 730, 860, 250, 1200},
      {"triad", 72, 335, 115, 370, 20, 400},
      {"inside the polygon", 545, 850, 595, 900, 2500, 2500},
      {"empty part of the display", 150, 400, 450, 650, 0, 0},
  };
  for (const Region& g : regions) {
    const int n = Dark(page, g);
    EXPECT_GE(n, g.low) << g.what;
    EXPECT_LE(n, g.high) << g.what;
  }
}

TEST_F(PlotPicture, TheScreenPictureMatchesItsReference) {
  // A fixed screen of 1200 x 1000 pixels and a small workstation window.
  // The header shows no clock, so the picture is the same on every run.
  krux::gfx::Screen().config = krux::gfx::ScreenConfig{1200, 1000, 338, 282, 8, 1, true};
  StartLibrary();
  skizra::szdis.idTemplate.assign("QUELM PROG VERS");
  skizra::szdis.wsWindow = {0, 40, 0, 40};
  int st = 9;
  skizra::SZSDEV(72, st);
  ASSERT_EQ(st, 0);
  skizra::SZNDIS("3D", "D", st);
  ASSERT_EQ(st, 0);
  Draw();
  const krux::gfx::Raster* made = krux::gfx::Screen().raster(1);
  ASSERT_NE(made, nullptr);
  const krux::gfx::Raster picture = *made;
  skizra::SZEXIT();
  const char* src = std::getenv("KV_SOURCE_DIR");
  const fs::path kept = fs::path(src != nullptr ? src : ".") / "tests/e2e/data/skizra_screen.png";
  const krux::gfx::Raster reference = drivers_test::ReadPng(kept.string());
  ASSERT_FALSE(reference.empty()) << "no reference picture " << kept;
  ASSERT_EQ(reference.width(), picture.width());
  ASSERT_EQ(reference.height(), picture.height());
  // A few pixels may move with the rounding of a platform's mathematics.
  int differ = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const krux::gfx::Rgb a = picture.at(x, y), b = reference.at(x, y);
      differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 48 ? 1 : 0;
    }
  EXPECT_LE(differ, picture.width() * picture.height() / 200);
  // And the picture holds what the drawing drew on the dark screen: the
  // filled square upper right, the header text along the top, the triad
  // lower left, and nothing in the empty middle left.
  const int w = picture.width(), h = picture.height();
  const auto lit = [&](int x0, int y0, int x1, int y1) {
    return (x1 - x0) * (y1 - y0) - drivers_test::CountIn(picture, x0, y0, x1, y1, krux::gfx::kBlack);
  };
  EXPECT_GT(lit(w * 2 / 3, h / 5, w * 7 / 8, h / 3), w * h / 100);
  EXPECT_GT(lit(0, 0, w / 2, h / 30), 50);
  EXPECT_GT(lit(0, h * 7 / 8, w / 8, h * 39 / 40), 10);
  EXPECT_EQ(lit(w / 10, h / 3, w / 2, h * 2 / 3), 0);
}

}  // namespace
}  // namespace sztest
