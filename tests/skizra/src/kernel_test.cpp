// The drawing library on the graphics kernel itself: the plot file a
// hardcopy device writes into is made by the kernel, kept open across
// drawings, and closed when the library ends.
#include <unistd.h>

#include <filesystem>

#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krux.h"
#include "krux/krxcom.h"
#include "tests/skizra/src/messages_fixture.h"

namespace sztest {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

int NoDriver(int& /*code*/) { return 0; }

class PlotFiles : public SkizraMessagesTest {
 protected:
  void SetUp() override {
    SkizraMessagesTest::SetUp();
    krux::KrxComResetForTest();
    dir_ = fs::path(::testing::TempDir()) / ("szplot_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "t");
    krux::KrxSetDispatch(NoDriver);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    krux::KrxSetDispatch(nullptr);
    krux::KrxComResetForTest();
    SkizraMessagesTest::TearDown();
  }
  fs::path dir_;
};

TEST_F(PlotFiles, ThePostScriptFileIsMadeOnceAndClosedAtTheEnd) {
  StartLibrary();
  int st = 9;
  skizra::SZSDEV(90, st);
  ASSERT_EQ(st, 0);
  skizra::szdis.plotPrefix.assign((dir_ / "t").string() + "/");
  skizra::szdis.plotName.assign("JACKET");
  const fs::path file = dir_ / "t" / "JACKET.PS";
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_THAT(Levels(), ElementsAre(0));
  EXPECT_THAT(Lines(), ElementsAre("Opened plot file: " + file.string()));
  const int handle = skizra::szdis.plotHandle;
  EXPECT_GE(handle, 0);
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(skizra::szdis.plotHandle, handle);
  EXPECT_TRUE(Lines().empty());

  // Made ready with its options, as the drawing cycle does.
  std::array<int, 10> options{};
  int n = 0;
  skizra::SZWDOP(90, 10, options, n);
  EXPECT_EQ(options[0], handle);
  krux::NITOPT(std::span<const std::int32_t>(options.data(), 10), n);
  krux::NITDEV(90);
  strlib::Logical ready = strlib::kTrue;
  skizra::SZWDEV("PUTini", ready);
  skizra::SZEXIT();
  EXPECT_THAT(Lines(), ElementsAre("Closed plot file: " + file.string()));
  EXPECT_TRUE(skizra::szdis.openPlot.blank());
  // The descriptor is closed: it cannot be closed again.
  EXPECT_NE(krux::KrxFileClose(handle), 0);
}

TEST_F(PlotFiles, AFolderThatIsNotThereIsToldWithTheKernelsAnswer) {
  StartLibrary();
  int st = 9;
  skizra::SZSDEV(335, st);
  skizra::szdis.plotPrefix.assign((dir_ / "none").string() + "/");
  skizra::szdis.plotName.assign("JACKET");
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(st, -3);
  EXPECT_THAT(Levels(), ElementsAre(2));
  // The name goes on the next line when the first cannot hold it.
  std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "Error from KRUX:NITTTY =      -1");
  lines.pop_back();
  std::string said;
  for (const std::string& l : lines) said += (said.empty() ? "" : " ") + l;
  EXPECT_EQ(said, "Skizra error: Cannot open plot file " + (dir_ / "none" / "JACKET.CGM").string());
  EXPECT_TRUE(skizra::szdis.openPlot.blank());
}

TEST_F(PlotFiles, TheCatalogueAsksTheKernel) {
  // Without drivers loaded the kernel takes every known number as present.
  std::string name(20, ' ');
  std::array<std::int32_t, 1> code{13};
  int n = 0, st = 0;
  skizra::DEVCAT("DEVICE-NAME", name, 20, code, 1, n, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(strlib::Trimmed(name), "QUELM-NEUTRAL");
}

}  // namespace
}  // namespace sztest
