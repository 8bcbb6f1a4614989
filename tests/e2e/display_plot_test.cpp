// A joint and two members of the model drawn by the model display through
// the drawing library, the graphics kernel and its PostScript driver into
// a plot file, rendered by Ghostscript: the joint star with its labels and
// the cubic deformed shape over the green undeformed members.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ds/settings/setlb.h"
#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/display/display.h"
#include "kolvanter/src/display/dscmd.h"
#include "krux/drivers/drivers.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krux.h"
#include "krux/krxcom.h"
#include "skizra/src/drawing.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "tests/krux/drivers/drivers_fixture.h"
#include "tests/e2e/pixmap.h"
#include "tests/kolvanter/src/prints/result_rows.h"
#include "startup/registry/invoka.h"
#include "lorvix/cbk/store.h"
#include "lorvix/win/frontend.h"

namespace disptest {
namespace {

namespace fs = std::filesystem;
namespace display = kolvanter::display;
using ::testing::HasSubstr;

// A bow of 0.8 at mid-element, in minus x and in y.
void Bow(int npos, std::span<const std::int32_t>, std::span<const float>, std::span<const float> xi, std::int32_t,
         std::int32_t, std::string_view, std::string_view, std::span<const float>, std::int32_t&, std::int32_t& icpx,
         std::span<char>, std::span<float> d, std::span<float>, std::int32_t& status) {
  icpx = 0;
  status = 0;
  for (int p = 0; p < npos; ++p) {
    const float x = xi[static_cast<std::size_t>(p)];
    d[static_cast<std::size_t>(6 * p)] = -0.8f * (1.0f - x * x);
    d[static_cast<std::size_t>(6 * p + 1)] = 0.8f * (1.0f - x * x);
  }
}

using e2e::Pixmap;

std::string Shell(const std::string& cmd, int& rc) {
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) {
    rc = -1;
    return "";
  }
  std::string said;
  std::array<char, 256> b{};
  while (std::fgets(b.data(), static_cast<int>(b.size()), p) != nullptr) said += b.data();
  rc = ::pclose(p);
  return said;
}

class DisplayPlot : public acctest::AccessTest {
 protected:
  void SetUp() override {
    acctest::AccessTest::SetUp();
    krux::KrxComResetForTest();
    krux::KrxDriversInstall();
    display::DisplayResetForTest();
    dir_ = fs::path(::testing::TempDir()) / ("dsplot_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "t");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    display::DisplayResetForTest();
    krux::KrxSetDispatch(nullptr);
    krux::KrxComResetForTest();
    acctest::AccessTest::TearDown();
  }
  // An L of two members in the x-y plane meeting at joint "CORNER".
  void Model() {
    left = Joint("LEFT", {0.0f, 0.0f, 0.0f});
    top = Joint("TOP", {10.0f, 10.0f, 0.0f});
    corner = Joint("CORNER", {10.0f, 0.0f, 0.0f});
    m1 = Member("BEAM", left, corner, OneElement("    TUBE", 10.0f), {-3, 1});
    m2 = Member("POST", corner, top, OneElement("    TUBE", 10.0f), {2, -3});
    Cosines(m1, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    Cosines(m2, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    Lines();
  }
  // The model display "KCDISP" about the model, on the device chosen.
  static void Display() {
    int st = 9;
    skizra::SZWCTI("Default", 0, {}, {});
    skizra::SZNDIS("3D", "KCDISP", st);
    ASSERT_EQ(st, 0);
    const std::array<float, 6> window = {-2.0f, 12.0f, -2.0f, 12.0f, -2.0f, 2.0f};
    skizra::SZSWIN("3D", "KCDISP", window, st);
    ASSERT_EQ(st, 0);
  }
  // One picture: the joint star of "CORNER" with its name, status letters
  // and symbol, and both members with their names and the cubic deformed
  // overlay.
  void Draw() {
    int st = 9;
    skizra::SZBDRW(st);
    ASSERT_EQ(st, 0);
    skizra::SZBDIS("3D", "KCDISP", st);
    ASSERT_EQ(st, 0);
    std::int32_t ierr = 9;
    const std::array<std::int32_t, 4> memflg = {-1, 0, 0, 0};
    const std::array<std::int32_t, 5> jlb = {-1, -1, 0, 0, -1};
    const std::array<std::string_view, 1> none = {""};
    display::DSPJNT(corner, memflg, jlb, -1, {}, {}, "", none, 0, 1.0f, ierr);
    EXPECT_EQ(ierr, 0);
    display::SetElementDisplacements(Bow);
    const std::array<std::string_view, 6> colours = {"GREEN", "ORANGE", "YELLOW", "RED", "BLUE", "CYAN"};
    const std::array<std::int32_t, 3> off{};
    const std::array<std::string_view, 3> blank = {"", "", ""};
    const std::array<std::int32_t, 5> noJoint{};
    for (const std::int32_t m : {m1, m2}) {
      const std::array<std::int32_t, 2> shape = {4, 1};
      const std::array<float, 2> scale = {1.0f, 0.0f};
      std::int32_t ivmode = 0;
      display::DSPMEM(m, 1, memflg, noJoint, off, blank, colours, shape, scale, 1.0f, ivmode, 0, {}, {}, 0, 0.0f,
                      ierr);
      EXPECT_EQ(ierr, 0);
    }
    skizra::SZEDIS(st);
    ASSERT_EQ(st, 0);
    skizra::SZEDRW(st);
    ASSERT_EQ(st, 0);
  }
  // The headless screen of the tests, the drawing library started on it.
  static void Screen() {
    krux::gfx::Screen().config = krux::gfx::ScreenConfig{1200, 1000, 338, 282, 8, 1, true};
    int st = 9;
    skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
    ASSERT_EQ(st, 0);
    skizra::szdis.idTemplate.assign("QUELM PROG VERS");  // no clock: the same on every run
    skizra::szdis.wsWindow = {0, 40, 0, 40};
    skizra::SZSDEV(72, st);
    ASSERT_EQ(st, 0);
  }
  // The model's members, all selected, drawn by the display command's
  // member display on the headless screen; the command's status.
  int MemberDisplayOnScreen() {
    Model();
    CommandOnScreen();
    int status = 9;
    display::KCDISP("Dis+Mem+Acc", status);
    return status;
  }
  // The model's members all selected and the headless screen made the
  // display command's device.
  static void CommandOnScreen() {
    std::int32_t st = 0;
    kolvanter::access::MEMFST("     ALL", st);
    kolvanter::access::MEMEND();
    setlb::DACHTC("SUPERELEMENT", "FRAME");
    Screen();
    setlb::DACHIC("DISP DEVICE", 72);
  }
  // The screen's picture after the display command's ACTION, which
  // succeeds.
  static krux::gfx::Raster Shown(std::string_view action) {
    int status = 9;
    display::KCDISP(action, status);
    EXPECT_EQ(status, 0);
    const krux::gfx::Raster* made = krux::gfx::Screen().raster(1);
    EXPECT_NE(made, nullptr);
    return made != nullptr ? *made : krux::gfx::Raster{};
  }
  // The pixels of PICTURE, from row Y0 down, for which KEEP(rgb) holds.
  template <class F>
  static int Pixels(const krux::gfx::Raster& picture, F keep, int y0 = 0) {
    int n = 0;
    for (int y = y0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) n += keep(picture.at(x, y)) ? 1 : 0;
    return n;
  }
  // The screen's picture against the one kept with the tests as NAME: a few
  // pixels may move with the rounding of a platform's mathematics.
  static void ExpectKept(const krux::gfx::Raster& picture, std::string_view name) {
    const char* src = std::getenv("KV_SOURCE_DIR");
    const fs::path path = fs::path(src != nullptr ? src : ".") / "tests/e2e/data" / name;
    // KV_WRITE_REFERENCE=1 keeps this run's picture as the new reference.
    if (const char* w = std::getenv("KV_WRITE_REFERENCE"); w != nullptr && std::string_view(w) == "1") {
      ASSERT_TRUE(picture.write(path.string()));
    }
    const krux::gfx::Raster kept = drivers_test::ReadPng(path.string());
    ASSERT_FALSE(kept.empty()) << "no reference picture";
    ASSERT_EQ(kept.width(), picture.width());
    ASSERT_EQ(kept.height(), picture.height());
    int differ = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const krux::gfx::Rgb a = picture.at(x, y), b = kept.at(x, y);
        differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 48 ? 1 : 0;
      }
    EXPECT_LE(differ, picture.width() * picture.height() / 200);
  }
  std::int32_t left = 0, top = 0, corner = 0, m1 = 0, m2 = 0;
  fs::path dir_;
};

TEST_F(DisplayPlot, JointStarAndDeformedMembersReachThePlotFile) {
  Model();
  int st = 9;
  skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
  ASSERT_EQ(st, 0);
  skizra::SZSDEV(90, st);
  ASSERT_EQ(st, 0);
  skizra::szdis.plotPrefix.assign((dir_ / "t").string() + "/");
  skizra::szdis.plotName.assign("MODEL");
  skizra::szdis.softChars = 0;  // the texts reach the file as strings
  skizra::szdis.plotColour = true;
  Display();
  Draw();
  skizra::SZEXIT();

  const fs::path file = dir_ / "t" / "MODEL.PS";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string ps = s.str();
  ASSERT_EQ(ps.rfind("%!PS-Adobe-2.0 EPSF-1.2", 0), 0U);
  // The joint name, the status letters of both half-members and the
  // member names.
  for (const char* t : {"( CORNER)", "(C)", "(B)", "( BEAM)", "( POST)", "(o)"}) EXPECT_THAT(ps, HasSubstr(t)) << t;

  if (std::system("command -v gs >/dev/null 2>&1") != 0) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string_view(ci) == "true") FAIL() << "gs is not installed, and CI renders every plot";
    GTEST_SKIP() << "gs is not installed: the rendering is not checked";
  }
  int rc = 0;
  const fs::path png = dir_ / "out.png", ppm = dir_ / "out.ppm";
  std::string said = Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sPAPERSIZE=a4 -sOutputFile='" +
                             png.string() + "' '" + file.string() + "' 2>&1",
                         rc);
  EXPECT_EQ(rc, 0) << said;
  EXPECT_EQ(said, "");
  EXPECT_GT(fs::file_size(png), 0U);
  said = Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r100 -sPAPERSIZE=a4 -sOutputFile='" + ppm.string() +
                 "' '" + file.string() + "' 2>&1",
             rc);
  ASSERT_EQ(rc, 0) << said;
  Pixmap pic;
  ASSERT_TRUE(pic.Read(ppm));
  auto green = [](int r, int g, int b) { return g > 100 && g > r + 60 && g > b + 60; };
  auto orange = [](int r, int g, int b) { return r > 180 && g > 60 && g < 200 && b < 90; };
  // Undeformed members and the deformed overlay both show, in the picture
  // below its header.
  EXPECT_GT(pic.Count(0.0f, 1.0f, 0.1f, 1.0f, green), 50);
  EXPECT_GT(pic.Count(0.0f, 1.0f, 0.1f, 1.0f, orange), 50);
}

// The same picture on the headless screen, against the picture kept with
// the tests.
TEST_F(DisplayPlot, TheScreenPictureMatchesItsReference) {
  Model();
  Screen();
  Display();
  Draw();
  const krux::gfx::Raster* made = krux::gfx::Screen().raster(1);
  ASSERT_NE(made, nullptr);
  const krux::gfx::Raster picture = *made;
  skizra::SZEXIT();
  ExpectKept(picture, "display_model.png");
  // And green members and the orange shape are on the dark screen.
  auto count = [&](auto keep) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const krux::gfx::Rgb c = picture.at(x, y);
        n += keep(c.r, c.g, c.b) ? 1 : 0;
      }
    return n;
  };
  EXPECT_GT(count([](int r, int g, int b) { return g > 100 && g > r + 60 && g > b + 60; }), 50);
  EXPECT_GT(count([](int r, int g, int b) { return r > 180 && g > 60 && g < 200 && b < 90; }), 20);
}

// The member display of the display command on the headless screen: the
// display about the model cube, the members of the current selection in
// green and the identification box, against the picture kept with the
// tests.
TEST_F(DisplayPlot, TheMemberDisplayOfTheCommandMatchesItsReference) {
  int status = MemberDisplayOnScreen();
  EXPECT_EQ(status, 0);
  const krux::gfx::Raster* made = krux::gfx::Screen().raster(1);
  ASSERT_NE(made, nullptr);
  const krux::gfx::Raster picture = *made;
  skizra::SZEXIT();
  ExpectKept(picture, "display_members.png");
  int green = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const krux::gfx::Rgb a = picture.at(x, y);
      green += a.g > 100 && a.g > a.r + 60 && a.g > a.b + 60 ? 1 : 0;
    }
  EXPECT_GT(green, 50);
}

// The punching results of a named load case drawn by the display command
// on the headless screen, from a punch run's rows at CORNER under two load
// cases: under LC1 the brace end of BEAM (0.45, above the limit 0.3) in
// yellow and that of POST (1.25) in red, marked as failing; LEFT and TOP,
// which have no rows, without marks; against the picture kept with the
// tests.  Under LC2 the two change colours; under the worst load case both
// fail.
TEST_F(DisplayPlot, ThePunchDisplayOfALoadCaseMatchesItsReference) {
  Model();
  // Run and load-case names right-aligned in their keys, as the runs and
  // the transfer store them.
  const std::int32_t lc1 = BasicCase("     LC1"), lc2 = BasicCase("     LC2");
  const std::int32_t irun = printstest::StoredRun("      P1", "API-AISC-WSD", "PUNCH");
  const auto row = [&](std::int32_t brace, std::int32_t lc, float usage) {
    printstest::StoredPunch p;
    p.joint = corner;
    p.brace = brace;
    p.loadcase = lc;
    p.chord = brace == m1 ? m2 : m1;
    p.usage = usage;
    p.outcome = "Pass";
    return printstest::StoredPunchRow(irun, p);
  };
  row(m1, lc1, 0.45f);
  const std::int32_t post1 = row(m2, lc1, 1.25f);
  const std::int32_t beam2 = row(m1, lc2, 1.6f);
  row(m2, lc2, 0.5f);
  // The worst rows, grouped by joint: both brace ends fail.
  printstest::StoredRunList("RUN.WSB", irun, {beam2, post1});
  // The current joint selection: every joint.
  std::int32_t iset = 0;
  ds::DMCRES(iset);
  const std::int32_t jnt = kolvanter::dbx::Resolve("JNT").tab;
  ds::DMADDT(iset, 2, 0, jnt);
  for (const std::int32_t j : {left, corner, top}) ds::DMADDO(iset, 2, 0, jnt, j);
  kolvanter::access::kvcset.isjnt = iset;
  CommandOnScreen();
  const auto red = [](krux::gfx::Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; };
  const auto yellow = [](krux::gfx::Rgb c) { return c.r > 180 && c.g > 180 && c.b < 80; };
  struct Case {
    const char* shown;
    bool yellow;  // one brace end below 1.0
  };
  std::vector<krux::gfx::Raster> pictures;
  std::int32_t st = 0;
  for (const Case c : {Case{"LC1", true}, Case{"LC2", true}, Case{"Worst", false}}) {
    SCOPED_TRACE(c.shown);
    const std::string_view shown = c.shown;
    lorvix::XSPTXT("RunNam", "P1", st);
    lorvix::XSPTXA("LoadOpt", shown == "Worst" ? "Worst Loadcase" : "Loadcase", st);
    lorvix::XSPTXT("ResNam", shown, st);
    lorvix::XSPTXA("ParNam", "Max Usage Factor", st);
    lorvix::XSPTXA("Range", "Above", st);
    lorvix::XSPREA("Above", 0.3f, st);
    pictures.push_back(Shown("Dis+Ccr+Acc"));
    EXPECT_GT(Pixels(pictures.back(), red), 50);
    EXPECT_EQ(Pixels(pictures.back(), yellow) > 50, c.yellow);
  }
  skizra::SZEXIT();
  ExpectKept(pictures[0], "display_punch_case.png");
  // The second case draws the red and the yellow brace end the other way.
  int differ = 0;
  for (int y = 0; y < pictures[0].height(); ++y)
    for (int x = 0; x < pictures[0].width(); ++x) differ += pictures[0].at(x, y) != pictures[1].at(x, y) ? 1 : 0;
  EXPECT_GT(differ, 100);
}

// The fatigue life at each check position of a fatigue run, coloured
// piece by piece on the headless screen by the usage it stands for (the
// design life, 20 years, over the life) with three levels (above 1E-2
// red, above 1E-4 yellow, else green): BEAM, short-lived at LEFT (500
// years) and long-lived at CORNER, red then green; POST (5E4 years)
// yellow then green; against the picture kept with the tests.
TEST_F(DisplayPlot, TheFatigueLifeAtEachPositionMatchesItsReference) {
  Model();
  const std::int32_t lc = BasicCase("     FAT");
  const std::int32_t irun = printstest::StoredRun("    FAT1", "API-AISC-WSD", "FATIGUE");
  // A row of two positions, each with its damage and life.
  const auto row = [&](std::int32_t mem, float life0, float life1) {
    std::vector<printstest::StoredPosition> ps = {{0.0f, 20.0f / life0, "", {20.0f / life0, life0}},
                                                  {1.0f, 20.0f / life1, "", {20.0f / life1, life1}}};
    const std::int32_t r = printstest::StoredMemberRow(mem, lc, ps, 1, {1, 1, 1, 2}, {});
    kolvanter::dbx::PutReal(kolvanter::dbx::Resolve("CHK.USF"), r, 20.0f / std::min(life0, life1));
    return r;
  };
  const std::int32_t beam = row(m1, 500.0f, 2.0e11f), post = row(m2, 5.0e4f, 2.0e11f);
  printstest::StoredRunList("RUN.MEM", irun, {m1, m2});
  printstest::StoredRunList("RUN.LCS", irun, {lc});
  printstest::StoredRunList("RUN.RES", irun, {beam, post});
  printstest::StoredRunList("RUN.RWS", irun, {beam, post});
  setlb::DACHIC("COLOR CODING", 1);
  setlb::DACHIC("COLCOD NOFLEV", 3);
  setlb::DACHIC("COLCOD VALUE", 1);
  setlb::DACHIC("COLCOD LEGEND", 1);
  setlb::DACHRC("CCLINE WIDTH", 3.0f);
  setlb::DACHTC("COLOR ONE", "RED");
  setlb::DACHTC("COLOR TWO", "YELLOW");
  setlb::DACHTC("COLOR THREE", "GREEN");
  setlb::DACHRC("CCLIM ONE", 1.0e-2f);
  setlb::DACHRC("CCLIM TWO", 1.0e-4f);
  CommandOnScreen();
  std::int32_t st = 0;
  lorvix::XSPTXT("RunNam", "FAT1", st);
  lorvix::XSPTXA("ParNam", "Life Each Position", st);
  lorvix::XSPTXA("Range", "Above", st);
  lorvix::XSPREA("Above", 0.0f, st);
  const krux::gfx::Raster picture = Shown("Dis+Fcr+Acc");
  skizra::SZEXIT();
  ExpectKept(picture, "display_life_positions.png");
  // Each level's colour along the members, below the legend's corner.
  const int below = picture.height() / 5;
  EXPECT_GT(Pixels(picture, [](krux::gfx::Rgb c) { return c.g > 150 && c.r < 80 && c.b < 80; }, below), 100);
  EXPECT_GT(Pixels(picture, [](krux::gfx::Rgb c) { return c.r > 180 && c.g > 180 && c.b < 80; }, below), 100);
  EXPECT_GT(Pixels(picture, [](krux::gfx::Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; }, below), 100);
}

// The member display turned by the View dialog of line mode: the callback
// asks for the display command's redraw, which draws the members in the
// turned view, against the picture kept with the tests.
TEST_F(DisplayPlot, TheTurnedMemberDisplayMatchesItsReference) {
  int status = MemberDisplayOnScreen();
  ASSERT_EQ(status, 0);
  std::int32_t st = 0;
  const krux::gfx::Raster before = *krux::gfx::Screen().raster(1);
  lorvix::XSPREA("AngleU", 30.0f, st);
  skizra::SZVIEW("ViL+Rot+Up+Acc", status);
  ASSERT_EQ(status, 0);
  std::array<char, 20> next{};
  lorvix::XSGTXT("NextAction", next, st);
  EXPECT_EQ(strlib::Trimmed(std::string_view(next.data(), next.size())), "View+Refresh");
  display::KCDISP("View+Refresh", status);
  EXPECT_EQ(status, 0);
  const krux::gfx::Raster* made = krux::gfx::Screen().raster(1);
  ASSERT_NE(made, nullptr);
  const krux::gfx::Raster picture = *made;
  skizra::SZEXIT();
  ExpectKept(picture, "display_members_turned.png");
  // The members moved: the picture is not the one before the turn.
  int moved = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) moved += picture.at(x, y) != before.at(x, y) ? 1 : 0;
  EXPECT_GT(moved, 100);
}

// The bounding box of the members' green in a picture: left, top, right,
// bottom (inclusive).
std::array<int, 4> GreenBox(const krux::gfx::Raster& picture) {
  std::array<int, 4> b = {picture.width(), picture.height(), -1, -1};
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const krux::gfx::Rgb a = picture.at(x, y);
      if (!(a.g > 100 && a.g > a.r + 60 && a.g > a.b + 60)) continue;
      b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    }
  return b;
}

// The screen window of a turned member display given a smaller size, then
// a larger one, as a user drags the main window: each time the front end's
// redraw of the lost picture has the display command draw the turned view
// again, inside the new size, scaled with it and in the same proportions.
TEST_F(DisplayPlot, AResizedScreenWindowShowsTheViewAgainAtItsNewSize) {
  ASSERT_EQ(MemberDisplayOnScreen(), 0);
  std::int32_t st = 0;
  int status = 9;
  lorvix::XSPREA("AngleU", 30.0f, st);
  skizra::SZVIEW("ViL+Rot+Up+Acc", status);
  ASSERT_EQ(Shown("View+Refresh").width(), krux::gfx::Screen().clientSize(1).first);
  const auto [w0, h0] = krux::gfx::Screen().clientSize(1);
  const std::array<int, 4> b0 = GreenBox(*krux::gfx::Screen().raster(1));
  ASSERT_GT(b0[2] - b0[0], 50);
  ASSERT_GT(b0[3] - b0[1], 50);
  invoka::InvokaRegister(static_cast<invoka::Callback1>(display::KCDISP), lorvix::kRedrawCallback, invoka::kKindFixed);
  for (const double f : {0.6, 1.3}) {
    SCOPED_TRACE(f);
    const int w = static_cast<int>(w0 * f), h = static_cast<int>(h0 * f);
    krux::gfx::Screen().resize(1, w, h);
    EXPECT_TRUE(krux::gfx::Screen().pictureLost(1));
    lorvix::frontEnd.redrawWanted = true;  // as the window's word to the main window sets it
    lorvix::LxGraphicsRedraw();
    EXPECT_FALSE(krux::gfx::Screen().pictureLost(1));
    const std::array<int, 4> b = GreenBox(*krux::gfx::Screen().raster(1));
    EXPECT_GE(b[0], 0);
    EXPECT_LT(b[2], w);
    EXPECT_LT(b[3], h);
    // The drawing scales with the smaller side of the window.
    const double scale = static_cast<double>(std::min(w, h)) / std::min(w0, h0);
    EXPECT_NEAR(b[2] - b[0], (b0[2] - b0[0]) * scale, 3.0);
    EXPECT_NEAR(b[3] - b[1], (b0[3] - b0[1]) * scale, 3.0);
  }
  skizra::SZEXIT();
}

// A pick on the headless screen after the member display of the command:
// the click on a member's line names the member in the pick Idents of the
// value store, a click on empty space leaves them undefined, and so does a
// click on a member of the hidden-surface picture.
TEST_F(DisplayPlot, APickOnAMemberOfTheScreenNamesIt) {
  skizra::drawing.scripted = false;  // the polygon store picks, not the tests' script
  int status = MemberDisplayOnScreen();
  ASSERT_EQ(status, 0);
  std::int32_t st = 0;
  const krux::gfx::Raster picture = *krux::gfx::Screen().raster(1);
  // A green pixel of each member: BEAM runs left of the corner, POST right.
  const auto greenAt = [&](int x0, int x1) {
    for (int x = x0; x < x1; ++x)
      for (int y = picture.height() / 10; y < picture.height(); ++y) {
        const krux::gfx::Rgb c = picture.at(x, y);
        if (c.g > 100 && c.g > c.r + 60 && c.g > c.b + 60) return std::array<int, 2>{x, y};
      }
    return std::array<int, 2>{-1, -1};
  };
  struct Case {
    const char* what;
    std::array<int, 2> at;
    std::string value, desc;
  } const cases[] = {
      {"beam", greenAt(picture.width() / 5, picture.width() / 4), "BEAM", "Member: BEAM"},
      {"post", greenAt(picture.width() * 4 / 5, picture.width() * 5 / 6), "POST", "Member: POST"},
      {"nothing", {picture.width() / 2, picture.height() / 4}, "", ""},
  };
  // A click at AT, the pick callback's answer expected: VALUE and DESC,
  // or both Idents undefined when VALUE is empty.
  const auto click = [&](std::array<int, 2> at, const std::string& value, const std::string& desc) {
    ASSERT_GE(at[0], 0);
    krux::gfx::Screen().pointer(1, at[0], at[1], 5);
    lorvix::XSPINT("PickX", at[0], st);
    lorvix::XSPINT("PickY", at[1], st);
    status = 9;
    display::KCXMEM("Xyz+Mem+Pck", status);
    EXPECT_EQ(status, 0);
    std::array<char, 8> got{};
    std::array<char, 72> said{};
    int n = 0, vst = 0, dst = 0;
    lorvix::XSGTVC("PickHitValue", got, 8, 1, n, vst);
    lorvix::XSGTVC("PickHitDesc", said, 72, 1, n, dst);
    if (value.empty()) {
      EXPECT_NE(vst, 0);
      EXPECT_NE(dst, 0);
    } else {
      ASSERT_EQ(vst, 0);
      EXPECT_EQ(strlib::Trimmed(std::string_view(got.data(), got.size())), value);
      EXPECT_EQ(strlib::Trimmed(std::string_view(said.data(), said.size())), desc);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    click(c.at, c.value, c.desc);
  }
  // The hidden-surface picture of the same members keeps no pick picture:
  // a click on the beam names nothing.
  display::kcdisp.premod = "Hidden Surface";
  status = 9;
  display::KCDISP("Dis+Mem+Acc", status);
  ASSERT_EQ(status, 0);
  {
    SCOPED_TRACE("beam, hidden surface");
    click(cases[0].at, "", "");
  }
  skizra::SZEXIT();
}

}  // namespace
}  // namespace disptest
