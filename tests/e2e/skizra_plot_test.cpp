// A whole drawing through the graphics kernel and its PostScript driver
// into a plot file, read back and rendered by Ghostscript.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "krux/drivers/drivers.h"
#include "krux/krux.h"
#include "krux/krxcom.h"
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
    krux::KrxDriversInstall();
    dir_ = fs::path(::testing::TempDir()) / ("szpic_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "t");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    krux::KrxSetDispatch(nullptr);
    krux::KrxComResetForTest();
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
  fs::path dir_;
};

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
  for (const char* s : {"(QUELM KOLVANTER 3.6-02)"}) EXPECT_THAT(ps, HasSubstr(s)) << s;
  const std::size_t trailer = ps.rfind("%%Trailer");
  ASSERT_NE(trailer, std::string::npos);
  EXPECT_THAT(ps.substr(trailer), HasSubstr("%%Pages: 2"));

  if (std::system("command -v gs >/dev/null 2>&1") != 0) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string_view(ci) == "true") FAIL() << "gs is not installed, and CI renders every plot";
    GTEST_SKIP() << "gs is not installed: the rendering is not checked";
  }
  const fs::path png = dir_ / "out.png";
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -dEPSCrop -sOutputFile='" +
                          png.string() + "' '" + file.string() + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string said;
  std::array<char, 256> b{};
  while (std::fgets(b.data(), static_cast<int>(b.size()), p) != nullptr) said += b.data();
  EXPECT_EQ(::pclose(p), 0) << said;
  EXPECT_EQ(said, "");
  EXPECT_GT(fs::file_size(png), 0U);
}

}  // namespace
}  // namespace sztest
