// Whole drawings through the graphics kernel and its drivers: into a
// PostScript plot file, read back and rendered by Ghostscript, whose
// picture is checked by the dark pixels of a few regions; and on the
// headless screen, whose raster is compared with a kept reference image.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "krux/drivers/drivers.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krux.h"
#include "krux/krxcom.h"
#include "kolvanter/src/stress/stress.h"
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
  // One picture of the model drawing in a 3D display: a brick element, a
  // labelled beam with a wide member line and its joint symbols, then a
  // cylinder, a cone and an I-section body and a bent tube; as it comes, in the hidden
  // display, or into the pick picture.
  enum class Mode { AsItComes, Hidden, Picking };
  static void DrawModel(Mode mode) {
    const bool hidden = mode == Mode::Hidden;
    int st = 9;
    skizra::SZBDRW(st);
    ASSERT_EQ(st, 0);
    skizra::SZBDIS("3D", "D", st);
    ASSERT_EQ(st, 0);
    if (mode == Mode::Picking) {
      skizra::SZSPCK("ON", st);
      ASSERT_EQ(st, 0);
    }
    if (hidden) {
      skizra::SZSHID("ON", 1.0F, st);
      ASSERT_EQ(st, 0);
    }
    // A brick of 20 nodes from (-0.9, -0.9, -0.3) to (-0.3, -0.3, 0.3).
    const std::array<std::array<float, 2>, 8> ring = {
        {{0, 0}, {0.5F, 0}, {1, 0}, {1, 0.5F}, {1, 1}, {0.5F, 1}, {0, 1}, {0, 0.5F}}};
    std::vector<float> brick;
    const auto add = [&](float u, float v, float w) {
      brick.insert(brick.end(), {-0.9F + 0.6F * u, -0.9F + 0.6F * v, -0.3F + 0.6F * w});
    };
    for (const auto& p : ring) add(p[0], p[1], 0);
    for (std::size_t i : {0U, 2U, 4U, 6U}) add(ring[i][0], ring[i][1], 0.5F);
    for (const auto& p : ring) add(p[0], p[1], 1);
    skizra::SZDELE(1, 0, {}, brick, 20, st);
    ASSERT_EQ(st, 0);
    // A member from (0.2, -0.8, 0) to (0.8, -0.2, 0) with its name and end labels.
    const std::array<std::string_view, 1> name{"M7"}, end1{"J1"}, end2{"J2"};
    skizra::SZSELB(7, 0, 1, name);
    skizra::SZSELB(7, 1, 1, end1);
    skizra::SZSELB(7, 2, 1, end2);
    std::vector<float> member{0.2F, -0.8F, 0.0F, 0.8F, -0.2F, 0.0F};
    skizra::MEMD3D(7, 0, {}, member, 15, 3.0F, st);
    ASSERT_EQ(st, 0);
    skizra::LBLD3D(std::array<float, 3>{0.2F, -0.8F, 0.0F});
    skizra::LBLD3D(std::array<float, 3>{0.8F, -0.2F, 0.0F});
    // Bodies: a cylinder, a cone and an I-section along x at y 0.2, 0.5, 0.8.
    skizra::SZDSOL(2, std::array<float, 2>{-0.8F, 0.8F}, std::array<float, 2>{0.2F, 0.2F},
                   std::array<float, 2>{0.0F, 0.0F}, 0.08F, st);
    ASSERT_EQ(st, 0);
    skizra::SZDTUB(3, std::array<float, 2>{-0.8F, 0.8F}, std::array<float, 2>{0.5F, 0.5F},
                   std::array<float, 2>{0.0F, 0.0F}, 0.1F, 0.04F, st);
    ASSERT_EQ(st, 0);
    int np = 0;
    std::array<float, 8> yp{}, zp{};
    std::array<float, 4> t{};
    skizra::SECOUT("GIORH", std::vector<float>{0.2F, 0.01F, 0.12F, 0.015F, 0.12F, 0.015F}, 1.6F, np, yp, zp, t, st);
    ASSERT_EQ(np, 3);
    skizra::SZDTWS(4, std::array<float, 2>{-0.8F, 0.8F}, std::array<float, 2>{0.8F, 0.8F},
                   std::array<float, 2>{0.0F, 0.0F}, std::array<float, 3>{0.0F, 0.0F, 1.0F}, np, yp, zp, t, st);
    ASSERT_EQ(st, 0);
    // A deformed tube along the beam shape: its second end, at (0, -0.3, 0),
    // moved by 0.3 in y.
    skizra::SetBeamInterpolation(kolvanter::stress::BMSHPF, kolvanter::stress::BMDEFL);
    std::array<float, 12> moved{};
    moved[7] = 0.3F;
    skizra::KVDBED(5, std::array<float, 2>{-0.8F, 0.0F}, std::array<float, 2>{-0.3F, -0.3F},
                   std::array<float, 2>{0.0F, 0.0F}, std::array<float, 3>{0.0F, 0.0F, 1.0F}, 0.05F, 0.0F, 0, {}, {}, {},
                   "TOTAL", std::array<float, 2>{-1.0F, 1.0F}, moved, 1.0F, st);
    ASSERT_EQ(st, 0);
    if (hidden) skizra::SZBHID();
    if (mode == Mode::Picking) skizra::SZBPCK();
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
  // The pages of FILE rendered by Ghostscript into rasters; a failure of
  // the reader is a failure of the test.
  std::vector<krux::gfx::Raster> Render(const fs::path& file) const {
    const drivers_test::ReaderRun run = drivers_test::RunReader(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sPAPERSIZE=a4 -sOutputFile='" + (dir_ / "page%d.png").string() +
        "' '" + file.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    std::vector<krux::gfx::Raster> pages;
    for (int n = 1; fs::exists(dir_ / ("page" + std::to_string(n) + ".png")); ++n)
      pages.push_back(drivers_test::ReadPng((dir_ / ("page" + std::to_string(n) + ".png")).string()));
    return pages;
  }
  // The reference picture NAME kept with the tests.
  static krux::gfx::Raster Kept(const std::string& name) {
    const char* src = std::getenv("KV_SOURCE_DIR");
    return drivers_test::ReadPng((fs::path(src != nullptr ? src : ".") / "tests/e2e/data" / name).string());
  }
  // The pixels of PICTURE that differ clearly from the reference NAME, or
  // -1 when the reference is missing or of another size.
  static int Differing(const krux::gfx::Raster& picture, const std::string& name) {
    const krux::gfx::Raster reference = Kept(name);
    if (reference.empty() || reference.width() != picture.width() || reference.height() != picture.height()) return -1;
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const krux::gfx::Rgb a = picture.at(x, y), b = reference.at(x, y);
        n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 48 ? 1 : 0;
      }
    return n;
  }
  // The fixed screen of 1200 x 1000 pixels with a small workstation window
  // and a header without clock, so that its pictures are the same on every
  // run.
  static void OnScreen() {
    krux::gfx::Screen().config = krux::gfx::ScreenConfig{1200, 1000, 338, 282, 8, 1, true};
    StartLibrary();
    skizra::szdis.idTemplate.assign("QUELM PROG VERS");
    skizra::szdis.wsWindow = {0, 40, 0, 40};
    int st = 9;
    skizra::SZSDEV(72, st);
    ASSERT_EQ(st, 0);
    skizra::SZNDIS("3D", "D", st);
    ASSERT_EQ(st, 0);
  }
  static krux::gfx::Raster Screen() {
    const krux::gfx::Raster* made = krux::gfx::Screen().raster(1);
    return made != nullptr ? *made : krux::gfx::Raster{};
  }
  fs::path dir_;
};

// Dark pixels in a region of a picture, rows from the top.
struct Region {
  const char* what;
  int x0, y0, x1, y1;
  int low, high;  // the dark pixels expected, low <= n <= high
};

// The pixels of a region that pass TEST.
template <class Test>
int Count(const krux::gfx::Raster& r, const Region& g, Test test) {
  int n = 0;
  for (int y = std::max(g.y0, 0); y < std::min(g.y1, r.height()); ++y)
    for (int x = std::max(g.x0, 0); x < std::min(g.x1, r.width()); ++x) n += test(r.at(x, y)) ? 1 : 0;
  return n;
}
bool IsDark(krux::gfx::Rgb c) { return c.r + c.g + c.b < 384; }
bool IsLit(krux::gfx::Rgb c) { return c != krux::gfx::kBlack; }
// A shade of the hidden display's grey ramp, neither black nor white.
bool IsGrey(krux::gfx::Rgb c) { return c.r == c.g && c.g == c.b && c.r > 20 && c.r < 235; }
bool IsBlue(krux::gfx::Rgb c) { return c.b > 150 && c.r < 100 && c.g < 100; }

// Each region's count of the pixels that pass TEST lies within its bounds.
template <class Test>
void ExpectRegions(const krux::gfx::Raster& r, std::span<const Region> regions, Test test) {
  for (const Region& g : regions) {
    const int n = Count(r, g, test);
    EXPECT_GE(n, g.low) << g.what;
    EXPECT_LE(n, g.high) << g.what;
  }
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
  const std::vector<krux::gfx::Raster> pages = Render(file);
  ASSERT_EQ(pages.size(), 2U);
  const krux::gfx::Raster& page = pages[1];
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
  ExpectRegions(page, regions, IsDark);
}

TEST_F(PlotPicture, TheScreenPictureMatchesItsReference) {
  OnScreen();
  Draw();
  const krux::gfx::Raster picture = Screen();
  skizra::SZEXIT();
  ASSERT_FALSE(picture.empty());
  // A few pixels may move with the rounding of a platform's mathematics.
  const int differ = Differing(picture, "skizra_screen.png");
  EXPECT_GE(differ, 0) << "no reference picture of this size";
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

TEST_F(PlotPicture, ElementsAndBodiesReachThePlotFile) {
  StartLibrary();
  int st = 9;
  skizra::SZSDEV(90, st);
  ASSERT_EQ(st, 0);
  skizra::szdis.plotPrefix.assign((dir_ / "t").string() + "/");
  skizra::szdis.plotName.assign("MODEL");
  skizra::szdis.softChars = 0;
  skizra::SZNDIS("3D", "D", st);
  ASSERT_EQ(st, 0);
  DrawModel(Mode::AsItComes);
  DrawModel(Mode::Hidden);
  skizra::SZEXIT();
  EXPECT_THAT(Lines(), ::testing::Contains(::testing::StartsWith("Hidden display created using")));
  const std::string ps = Read(dir_ / "t" / "MODEL.PS");
  for (const char* s : {"(M7)", "(J1)", "(J2)", "(o)"}) EXPECT_NE(ps.find(s), std::string::npos) << s;
  EXPECT_NE(ps.find("%%Pages: 2"), std::string::npos);
  KV_NEED_READER("gs");
  const std::vector<krux::gfx::Raster> pages = Render(dir_ / "t" / "MODEL.PS");
  ASSERT_EQ(pages.size(), 2U);
  // The page is turned as in the plot check above.  As it comes: the
  // brick's edges upper middle, the bent tube through it, the member's
  // wide line with its labels, the three bodies filled in the foreground
  // below them.
  const Region drawn[] = {
      {"brick edges", 215, 305, 370, 515, 500, 4000},
      {"bent tube", 388, 420, 402, 600, 2520, 2520},
      {"member line", 282, 590, 312, 840, 400, 3000},
      {"inside the bodies", 430, 650, 480, 750, 5000, 5000},
      {"empty left part", 80, 560, 250, 950, 0, 0},
  };
  ExpectRegions(pages[0], drawn, IsDark);
  // In the hidden display the faces are grey shades: the brick's visible
  // faces and the bodies; its hidden edges are gone, and its two faces in
  // sight differ in shade.
  const Region shaded[] = {
      {"brick face", 240, 330, 380, 400, 9000, 9800},
      {"cylinder", 420, 650, 450, 700, 1500, 1500},
      {"bent tube below the brick", 388, 560, 402, 620, 840, 840},
      {"empty left part", 80, 560, 250, 950, 0, 0},
  };
  ExpectRegions(pages[1], shaded, IsGrey);
  EXPECT_EQ(Count(pages[1], {"brick face", 240, 330, 380, 400, 0, 0}, IsDark), Count(pages[1], shaded[0], IsGrey));
  EXPECT_NE(pages[1].at(300, 370), pages[1].at(330, 460));
}

TEST_F(PlotPicture, ElementsAndBodiesOnTheScreenMatchTheirReferences) {
  OnScreen();
  DrawModel(Mode::AsItComes);
  const krux::gfx::Raster wire = Screen();
  DrawModel(Mode::Hidden);
  const krux::gfx::Raster hidden = Screen();
  // Into the retained pick picture, nearest first: the same items, but a
  // farther one now covers a nearer one, and the member's line, stored
  // without its width, is drawn at the normal width.
  DrawModel(Mode::Picking);
  const krux::gfx::Raster picked = Screen();
  EXPECT_FALSE(skizra::szdis.store.picture.empty());
  skizra::SZEXIT();

  ASSERT_FALSE(wire.empty());
  for (const auto& [picture, name] : {std::pair{&wire, "skizra_model.png"}, std::pair{&hidden, "skizra_model_hidden.png"},
                                      std::pair{&picked, "skizra_model_picked.png"}}) {
    const int differ = Differing(*picture, name);
    EXPECT_GE(differ, 0) << "no reference picture of this size: " << name;
    EXPECT_LE(differ, picture->width() * picture->height() / 200) << name;
  }
  // The brick's outline on the left, the bodies blue (the surface colour
  // the element drawing leaves) and then grey, the space below empty.
  const Region outline[] = {{"brick outline", 0, 95, 85, 215, 150, 3000}, {"below the member", 100, 215, 270, 270, 0, 0}};
  ExpectRegions(wire, outline, IsLit);
  EXPECT_GT(Count(wire, {"bodies", 120, 100, 200, 140, 0, 0}, IsBlue), 1600);
  EXPECT_GT(Count(hidden, {"brick faces", 10, 110, 60, 200, 0, 0}, IsGrey), 3600);
  EXPECT_GT(Count(hidden, {"bodies", 150, 110, 200, 130, 0, 0}, IsGrey), 500);
}

TEST_F(PlotPicture, APickOnTheScreenNamesWhatWasDrawnThere) {
  OnScreen();
  DrawModel(Mode::Picking);
  const krux::gfx::Raster picture = Screen();
  ASSERT_FALSE(picture.empty());
  // The pointer over the bodies (pick numbers 2 to 5), then over nothing.
  const auto hit = [](int x, int y) {
    krux::gfx::Screen().pointer(1, x, y, 5);
    std::array<int, 10> list{};
    int count = 9;
    skizra::SZGHIT(0.0F, 0.0F, 10, count, list);
    return count == 1 ? list[0] : 0;
  };
  ASSERT_TRUE(IsBlue(picture.at(160, 120)));
  const int body = hit(160, 120);
  EXPECT_GE(body, 2);
  EXPECT_LE(body, 5);
  ASSERT_EQ(picture.at(150, 240), krux::gfx::kBlack);
  EXPECT_EQ(hit(150, 240), 0);
  // A position asked of the user: a click there, marked with a cross.
  krux::gfx::Screen().pointer(1, 150, 240, 3);
  krux::gfx::Screen().pointer(1, 150, 240, 4);
  std::array<float, 2> at{};
  int st = 9;
  skizra::SZGPCK("None", at, st);
  EXPECT_EQ(st, 0);
  const int w = picture.width(), h = picture.height();
  EXPECT_NEAR(at[0], 150.0F / static_cast<float>(w - 1), 0.01F);
  EXPECT_NEAR(at[1], 1.0F - 240.0F / static_cast<float>(h - 1), 0.01F);
  const krux::gfx::Raster marked = Screen();
  const auto lit = [&](int x0, int y0, int x1, int y1) {
    return (x1 - x0) * (y1 - y0) - drivers_test::CountIn(marked, x0, y0, x1, y1, krux::gfx::kBlack);
  };
  // Arms of 0.01 each way: a few pixels along the row and the column.
  EXPECT_GE(lit(143, 239, 158, 242), 4);
  EXPECT_GE(lit(149, 233, 152, 248), 4);
  EXPECT_EQ(lit(120, 200, 140, 230), 0);
  skizra::SZEXIT();
}

// A label of two lines in a turned view: the second line is written one
// line lower than the first, not over it.
TEST_F(PlotPicture, TheLinesOfALabelStandOneBelowTheOther) {
  StartLibrary();
  int st = 9;
  skizra::SZSDEV(90, st);
  ASSERT_EQ(st, 0);
  skizra::szdis.plotPrefix.assign((dir_ / "t").string() + "/");
  skizra::szdis.plotName.assign("LABEL");
  skizra::szdis.softChars = 0;
  skizra::SZNDIS("3D", "D", st);
  ASSERT_EQ(st, 0);
  skizra::SZBDRW(st);
  skizra::SZBDIS("3D", "D", st);
  ASSERT_EQ(st, 0);
  const std::array<std::string_view, 2> lines{"FIRSTLINE", "SECONDLINE"};
  skizra::SZDTXL(0, std::array<float, 3>{0.3F, 0.3F, 0.2F}, lines, 2, st);
  skizra::SZDMON(0.02F, 0.98F, 2, std::array<std::string_view, 2>{"BOXTOP", "BOXBOTTOM"}, st);
  skizra::SZEDIS(st);
  skizra::SZEDRW(st);
  skizra::SZEXIT();
  const std::string ps = Read(dir_ / "t" / "LABEL.PS");
  // Device characters reach the file as "(text) angle x y GtX".
  const auto at = [&](const std::string& text) {
    std::smatch m;
    const std::regex shown("\\(" + text + "\\) \\S+ (\\S+) (\\S+) GtX");
    if (!std::regex_search(ps, m, shown)) return std::array<float, 2>{-1.0F, -1.0F};
    return std::array<float, 2>{std::stof(m[1].str()), std::stof(m[2].str())};
  };
  for (const auto& [top, below] : {std::pair{"FIRSTLINE", "SECONDLINE"}, std::pair{"BOXTOP", "BOXBOTTOM"}}) {
    SCOPED_TRACE(top);
    const std::array<float, 2> a = at(top), b = at(below);
    ASSERT_GT(a[1], 0.0F);
    ASSERT_GT(b[1], 0.0F);
    EXPECT_FLOAT_EQ(a[0], b[0]);
    // One character height of the plot apart.
    EXPECT_NEAR(a[1] - b[1], 42.0F, 2.0F);
  }
}

}  // namespace
}  // namespace sztest
