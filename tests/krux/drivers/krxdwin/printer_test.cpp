// The printer driver: one page file per used page, its device data, and a
// printer that cannot be opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/krux/drivers/krxdwin/screen_fixture.h"

namespace krxdwin_test {
namespace {

namespace fs = std::filesystem;

class Printer : public Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    spool = EmptyDir("spool");
    Use("KRUXPNG,png," + spool + "/");
  }
  void TearDown() override {
    fs::remove_all(spool);
    Screen::TearDown();
  }
  // A new empty folder of that name among the test's temporary files.
  static std::string EmptyDir(const std::string& name) {
    const std::string dir = TempFile(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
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

TEST_F(Printer, FilledPolygonsOfAnyLengthAreDrawnWhole) {
  for (const int n : {400, 10000}) {
    SCOPED_TRACE(n);
    krux::NITDEV(6);
    SquareAndDisc(n);
    ExpectAWholeDisc(gfx::Printer().page());
    krux::RLSDEV(6);
  }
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

// The "lp" driver hands each used page to lp, found on PATH and run without
// a shell.  The stand-in lp writes its arguments, one a line, and a copy of
// the page, and ends with the status it is given.
class PrintQueue : public Printer {
 protected:
  void SetUp() override {
    Printer::SetUp();
    bin = EmptyDir("bin");
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(bin);
    Printer::TearDown();
  }
  void FakeLp(int status) const {
    const std::string lp = bin + "/lp";
    std::ofstream(lp) << "#!/bin/sh\n"
                      << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << spool << "/args'; done\n"
                      << "for a in \"$@\"; do f=\"$a\"; done\n"
                      << "/bin/cp \"$f\" '" << spool << "/page.png'\n"
                      << "exit " << status << "\n";
    fs::permissions(lp, fs::perms::owner_all);
  }
  std::vector<std::string> Args() const {
    std::ifstream in(spool + "/args");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string bin, oldPath;
};

TEST_F(PrintQueue, EachPageGoesToTheQueueNamedByTheDevice) {
  FakeLp(0);
  Use("office 2;x,lp,queue");  // the device is passed as one word, not through a shell
  krux::NITDEV(6);
  Draw();
  krux::CLRDEV(6, 0);
  krux::CLRDEV(6, 0);  // a blank page is not printed
  Draw();
  krux::RLSDEV(6);
  EXPECT_EQ(gfx::Printer().queued(), (std::vector<std::string>{"office 2;x", "office 2;x"}));
  EXPECT_TRUE(gfx::Printer().kept().empty());
  const std::vector<std::string> args = Args();
  ASSERT_EQ(args.size(), 10u);
  EXPECT_EQ(args[0], "-d");
  EXPECT_EQ(args[1], "office 2;x");
  EXPECT_EQ(args[2], "-t");
  EXPECT_EQ(args[3], "KRUX Printer");
  // The page file was a PNG of the page, and lp's copy is the only one left.
  EXPECT_FALSE(fs::exists(args[4]));
  EXPECT_EQ(args[4].front(), '/');
  const std::vector<unsigned char> png = FileBytes(spool + "/page.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_TRUE(gfx::Printer().written().empty());
}

TEST_F(PrintQueue, APageThatLpDoesNotTakeIsKept) {
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "lp refuses" : "no lp");
    gfx::GfxResetForTest();
    if (installed) FakeLp(1);
    else fs::remove(bin + "/lp");
    Use("office,lp,queue");
    krux::NITDEV(6);
    Draw();
    testing::internal::CaptureStderr();
    krux::RLSDEV(6);
    const std::string notice = testing::internal::GetCapturedStderr();
    ASSERT_EQ(gfx::Printer().kept().size(), 1u);
    const std::string kept = gfx::Printer().kept()[0];
    EXPECT_TRUE(gfx::Printer().queued().empty());
    EXPECT_TRUE(fs::is_regular_file(kept));
    EXPECT_NE(notice.find("KRUX Printer: "), std::string::npos) << notice;
    EXPECT_NE(notice.find("is kept in " + kept), std::string::npos) << notice;
    fs::remove(kept);
  }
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
