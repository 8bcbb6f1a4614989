// The printer's page files: a page into the page directory never writes an
// earlier page or the target of a link of a page's name, and a page for the
// print queue reaches lp whole through the file it was made in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "krux/drivers/krxgfx/krxgfx.h"
#include "tests/platform/fake_lp.h"

namespace {

namespace fs = std::filesystem;
namespace gfx = krux::gfx;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrinterPages : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::GfxResetForTest();
    dir_ = fs::path(testing::TempDir()) / ("printer_pages_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    gfx::GfxResetForTest();
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // One page with a line on it, printed with PROFILE.
  void PrintPage(const std::string& profile) {
    gfx::PrinterLayer& prn = gfx::Printer();
    prn.profile = [profile] { return profile; };
    prn.config = gfx::PageConfig{120, 80, 30, 20, 8, 1, true};
    std::array<int, 5> answer{};
    int status = -1;
    prn.KrxPrnOpen(0, 0, answer, status);
    ASSERT_EQ(status, 0);
    const int x[] = {1, 50}, y[] = {1, 40};
    prn.KrxPrnPolyline(x, y, 2, gfx::LineAttr{});
    prn.KrxPrnClose();
  }

  fs::path dir_;
};

TEST_F(PrinterPages, APageFileIsNeverWrittenThroughALinkOrOverAnEarlierPage) {
  std::ofstream(dir_ / "victim") << "VICTIM\n";
  std::ofstream(dir_ / "KRUX Printer-0001.png") << "EARLIER PAGE\n";
  fs::create_symlink("victim", dir_ / "KRUX Printer-0002.png");
  fs::create_symlink("absent", dir_ / "KRUX Printer-0003.png");
  PrintPage("P,png," + dir_.string());
  const fs::path page = dir_ / "KRUX Printer-0004.png";
  ASSERT_EQ(gfx::Printer().written(), std::vector<std::string>{page.string()});
  EXPECT_EQ(Slurp(page).substr(0, 4), "\x89PNG");
  EXPECT_EQ(Slurp(dir_ / "KRUX Printer-0001.png"), "EARLIER PAGE\n");
  EXPECT_EQ(Slurp(dir_ / "victim"), "VICTIM\n");
  EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

TEST_F(PrinterPages, APageForThePrintQueueReachesLpWholeAndItsFileGoes) {
  const kvtest::FakeLp lp(dir_);
  PrintPage("Queue,lp,spooler");
  EXPECT_EQ(gfx::Printer().queued(), std::vector<std::string>{"Queue"});
  EXPECT_TRUE(gfx::Printer().kept().empty());
  const std::string png = Slurp(lp.taken());
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 4), "\x89PNG");
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
  EXPECT_TRUE(fs::is_empty(lp.spool()));
}

}  // namespace
