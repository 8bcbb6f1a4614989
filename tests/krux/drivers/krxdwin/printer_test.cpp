// The printer driver: one page file per used page, its device data, and a
// printer that cannot be opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/krux/drivers/krxdwin/screen_fixture.h"

namespace krxdwin_test {
namespace {

namespace fs = std::filesystem;

class Printer : public Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    spool = TempFile("spool");
    fs::remove_all(spool);
    fs::create_directories(spool);
    Use("KRUXPNG,png," + spool + "/");
  }
  void TearDown() override {
    fs::remove_all(spool);
    Screen::TearDown();
  }
  static void Use(const std::string& value) {
    gfx::Printer().profile = [value] { return value; };
  }
  static void Draw() {
    krux::BGNPIC(1);
    krux::LINE(0, 0, 0);
    krux::LINE(1, 1, 1);
    krux::ENDPIC();
  }
  std::vector<std::string> Pages() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(spool)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string spool;
};

TEST_F(Printer, OnePageFilePerPage) {
  krux::NITDEV(6);
  Draw();
  krux::CLRDEV(6, 0);
  krux::CLRDEV(6, 0);  // a blank page is not printed
  Draw();
  krux::RLSDEV(6);
  const std::vector<std::string> want = {"KRUX Printer-0001.png", "KRUX Printer-0002.png"};
  EXPECT_EQ(Pages(), want);
  // A second run adds its pages beside the earlier ones.
  krux::NITDEV(6);
  Draw();
  krux::RLSDEV(6);
  EXPECT_EQ(Pages().size(), 3u);
}

TEST_F(Printer, APageIsDrawnInsideItsMargin) {
  krux::NITDEV(6);
  Draw();
  // Page 1240 x 1754, margins 5 pixels; S = 1229: the diagonal starts at
  // the page's bottom left inside the margin.
  const gfx::Raster& page = gfx::Printer().page();
  EXPECT_EQ(page.at(5, 1754 - 5), gfx::kBlack);
  EXPECT_EQ(page.at(4, 1754 - 5), gfx::kWhite);
  EXPECT_EQ(page.at(5 + 600, 1754 - 5 - 600), gfx::kBlack);
  krux::RLSDEV(6);
}

TEST_F(Printer, DeviceData) {
  krux::NITDEV(6);
  std::vector<std::int32_t> ints(25);
  std::vector<float> reals(6);
  krux::DATDEV(ints, 25, reals, 6);
  const int m = 255;
  const std::vector<std::int32_t> want = {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3,
                                          m == 1 ? 1 : 0, m, m == 1 ? 0 : 2, 2, 0, 0, 1, 4095, 1};
  EXPECT_EQ(ints, want);
  EXPECT_FLOAT_EQ(reals[0], 1.0f);
  EXPECT_FLOAT_EQ(reals[1], 1743.0f / 1229.0f);
  EXPECT_FLOAT_EQ(reals[3], 208.0f * 1229.0f / 1229.0f / 1000.0f);
  EXPECT_FLOAT_EQ(reals[4], 1.0f / 1229.0f);
  krux::RLSDEV(6);
}

TEST_F(Printer, AProfileWithoutAPortStopsTheProgram) {
  for (const std::string value : {",,,", "KRUXPNG,png", "KRUXPNG,fax,spool/", "KRUXPNG,png,/no/such/dir"}) {
    SCOPED_TRACE(value);
    Use(value);
    std::vector<std::string> lines;
    KRUX_EXPECT_STOP(krux::NITDEV(6), lines);
    EXPECT_EQ(lines, krux_test::Report(23, 4, 1, 1, 1, 6));
  }
}

TEST_F(Printer, TheProfileComesFromTheEnvironment) {
  gfx::Printer().profile = nullptr;
  ::setenv("KOLVANTER_PRINTER", ("KRUXPNG,png " + spool).c_str(), 1);  // a blank ends the driver
  krux::NITDEV(6);
  Draw();
  krux::RLSDEV(6);
  ::unsetenv("KOLVANTER_PRINTER");
  EXPECT_EQ(Pages().size(), 1u);
}

TEST_F(Printer, PortraitOnLandscapePaperTurnsThePicture) {
  gfx::Printer().config = gfx::PageConfig{1754, 1240, 297, 210, 8, 1, true};
  const std::vector<std::int32_t> o = {0, 0, 0, 0, 0, 0, 0, 0, 1};  // option 9: portrait
  krux::NITOPT(o, 9);
  krux::NITDEV(6);
  EXPECT_EQ(gfx::Printer().rotation(), 1);
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.5f, 0, 1);  // along x: up the page's long side
  krux::ENDPIC();
  const gfx::Raster& page = gfx::Printer().page();
  // (x, y) goes to (Hp - y - mx, Wp - x - my) with Wp 1240, Hp 1754, mx 5,
  // my 5 after the exchange; the line's end is at x = 615.
  EXPECT_EQ(page.at(1754 - 5, 1240 - 5), gfx::kBlack);
  EXPECT_EQ(page.at(1754 - 5, 1240 - 5 - 300), gfx::kBlack);
  EXPECT_EQ(page.at(1754 - 5, 1240 - 5 - 616), gfx::kWhite);
  EXPECT_EQ(page.at(1754 - 5 - 300, 1240 - 5), gfx::kWhite);
  krux::RLSDEV(6);
}

}  // namespace
}  // namespace krxdwin_test
