// The device catalogue, the device list, the options a device is made
// ready with, and the plot output of the current device.
#include <fcntl.h>

#include <filesystem>

#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Devices : public SkizraTest {
 protected:
  struct Answer {
    std::string name;
    int code, n, status;
  };
  static Answer Ask(std::string_view request, int code, int nmax = 1, std::size_t len = 15) {
    std::string names(len * static_cast<std::size_t>(std::max(nmax, 1)), '#');
    std::vector<std::int32_t> codes(static_cast<std::size_t>(std::max(nmax, 1)), 0);
    codes[0] = code;
    int n = -7, st = 9;
    skizra::DEVCAT(request, names, static_cast<int>(len), codes, nmax, n, st);
    return {names.substr(0, len), codes[0], n, st};
  }
  // A descriptor the kernel could have opened, for its close.
  static int Descriptor() { return ::open("/dev/null", O_WRONLY); }
};

TEST_F(Devices, CatalogueOffersTheDriversThatArePresent) {
  const Answer w = Ask("DEVICE-NAME", 72);
  EXPECT_EQ(w.name, strlib::Padded("WINDOWS", 15));
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(Ask("DEVICE-NAME", 335).name, strlib::Padded("CGM-BINARY", 15));
  EXPECT_EQ(Ask("DEVICE-NAME", 335).status, 2);
  EXPECT_EQ(Ask("DEVICE-NAME", 9).name, strlib::Padded("UNKNOWN", 15));
  EXPECT_EQ(Ask("DEVICE-NAME", 9).status, -3);
  // Only a stub answers for 13 and 87: they are not offered.
  const Answer h = Ask("HARDCOPY-DEFAULT", 0, 1, 20);
  EXPECT_EQ(h.name, strlib::Padded("POSTSCRIPT", 20));
  EXPECT_EQ(h.code, 90);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(Ask("DEVICE-NAME", 13).status, -3);
  EXPECT_EQ(Ask("DEVICE-NAME", 87).status, -3);
  // Hardcopy entries are asked by kernel device number, displays by code.
  std::vector<int> asked;
  for (const krec::Call& c : krec::Calls("INQDRV")) asked.push_back(c.ints[0]);
  EXPECT_THAT(asked, ElementsAre(72, 1, 13, 90, 80, 6, 93, 87, 35, 91, 91, 91));
  const Answer list = Ask("HARDCOPY-LIST", 0, 10, 20);
  EXPECT_EQ(list.n, 5);
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(krec::Calls("INQDRV").size(), 12u);  // built once

  const Answer bad = Ask("DISPLAY-DEFAULT", 235);
  EXPECT_EQ(bad.status, -2);
  EXPECT_EQ(bad.name, strlib::Padded("UNKNOWN", 15));
  const Answer kept = Ask("DISPLAY-DEFAULT", 0);
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(kept.code, 72);
  EXPECT_EQ(kept.name, strlib::Padded("WINDOWS", 15));
  const Answer none = Ask("DISPLAY-LIST", 0, 0);
  EXPECT_EQ(none.n, 0);
  EXPECT_EQ(none.status, -1);
  EXPECT_EQ(Ask("FOO", 0).status, -99);
}

TEST_F(Devices, DeviceListKeepsTenCodesAndTheLastGivesWay) {
  int st = 0;
  skizra::SZSDEV(90, st);
  EXPECT_EQ(st, -2);
  Lines();
  Started();
  for (int code = 100; code < 111; ++code) {
    skizra::SZSDEV(code, st);
    ASSERT_EQ(st, 0);
  }
  EXPECT_EQ(skizra::szdis.ndevices, 10);
  EXPECT_EQ(skizra::szdis.devices[0], 21);
  EXPECT_EQ(skizra::szdis.devices[8], 107);
  EXPECT_EQ(skizra::szdis.devices[9], 110);
  int current = 0;
  skizra::SZWGDV(current);
  EXPECT_EQ(current, 110);
  // A ready device is selected in the kernel when it becomes current again.
  strlib::Logical on = strlib::kTrue;
  skizra::SZWDEV("PUTini", on);
  skizra::SZSDEV(100, st);
  EXPECT_FALSE(skizra::szdis.hardcopy);
  krec::recorder.log.clear();
  skizra::SZSDEV(110, st);
  EXPECT_THAT(krec::Calls("SELDEV").at(0).ints, ElementsAre(10));
  skizra::SZSDEV(335, st);
  EXPECT_TRUE(skizra::szdis.hardcopy);
  skizra::szdis.drwknd = 0;
  skizra::SZSDEV(72, st);
  EXPECT_EQ(st, -2);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZSDEV",
                                   "SZBDRW has already been called"));
  skizra::SZWDEV("Ready", on);
  EXPECT_THAT(Lines(), ElementsAre("Error in SZWDEV:", "Unknown option : Ready"));
}

TEST_F(Devices, OptionsOfEachDevice) {
  Started();
  skizra::szdis.plotHandle = 5;
  skizra::szdis.plotColour = true;
  struct Case {
    int code;
    std::vector<int> options;
  } const cases[] = {
      {90, {5, 0, 1, 0, 0, 282, 195}},
      {191, {5, 0, 1, 0, 0, 282, 195, 0, 0, 1}},
      {391, {5, 0, 1, 0, 0, 282, 195, 0, 0, 3}},
      {335, {5, 1, 3, 0, 0, 28, 19, 1}},
      {35, {5, 1, 2, 0, 0, 28, 19, 1}},
      {93, {5, 0, 0, 0, 1, 282, 195, 0}},
      {80, {5, 0, 1, 4}},
      {87, {5, 0, 1}},
      {13, {5}},
      {72, {0, 0, 50, 120, 30, 100, 0, 1, 0, 15}},
      {1, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> o(10, -1);
    int n = -1;
    skizra::SZWDOP(c.code, 10, o, n);
    o.resize(static_cast<std::size_t>(std::max(n, 0)));
    EXPECT_EQ(o, c.options) << c.code;
  }
  // Page size 5 hands the drivers the A4 size.
  int five = 5;
  skizra::SZOPSC("PUT", five);
  std::vector<int> o(10, 0);
  int n = 0;
  skizra::SZWDOP(90, 3, o, n);
  EXPECT_EQ(n, 3);
  skizra::SZWDOP(90, 10, o, n);
  EXPECT_EQ(o[5], 282);
}

TEST_F(Devices, PlotFileOpensOnceAndClosesWhenAnotherNameOpens) {
  Started();
  int st = 9;
  skizra::SZSDEV(72, st);
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(st, 1);
  skizra::SZSDEV(90, st);
  skizra::SZOFIL("X", st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Lines(), ElementsAre("SZOFIL called with illegal OPTION: X"));
  skizra::szdis.plotPrefix.assign("t/");
  skizra::szdis.plotName.assign("JACKET");
  krec::recorder.fileAnswer = Descriptor();
  skizra::SZOFIL("open", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(krec::Calls("KRXPFO").at(0).ints, std::vector<int>{90});
  EXPECT_EQ(strlib::Trimmed(krec::Calls("KRXPFO").at(0).text), "t/JACKET.PS");
  EXPECT_THAT(Lines(), ElementsAre("Opened plot file: t/JACKET.PS"));
  EXPECT_EQ(skizra::szdis.plotHandle, krec::recorder.fileAnswer);
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(krec::Calls("KRXPFO").size(), 1u);
  EXPECT_TRUE(Lines().empty());
  // Another name: the open file is closed first, its device released.
  strlib::Logical on = strlib::kTrue;
  skizra::SZWDEV("PUTini", on);
  skizra::szdis.plotName.assign("DECK");
  krec::recorder.log.clear();
  krec::recorder.fileAnswer = Descriptor();
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(krec::Names(), ElementsAre("SELDEV", "SELDEV", "RLSDEV", "KRXPFO"));
  EXPECT_THAT(Lines(), ElementsAre("Closed plot file: t/JACKET.PS", "Opened plot file: t/DECK.PS"));
  on = strlib::kTrue;
  skizra::SZWDEV("GETini", on);
  EXPECT_FALSE(strlib::IsTrue(on));
  // A kernel file that cannot be made.
  skizra::SZOFIL("CLOSE", st);
  Lines();
  krec::recorder.fileAnswer = -1;
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(st, -3);
  EXPECT_THAT(Lines(), ElementsAre("Skizra error: Cannot open plot file t/DECK.PS",
                                   "Error from KRUX:NITTTY =      -1"));
  EXPECT_TRUE(skizra::szdis.openPlot.blank());
}

TEST_F(Devices, PrinterAndUnitFiles) {
  Started();
  int st = 0;
  skizra::SZSDEV(6, st);
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(st, 0);
  skizra::SZOFIL("CLOSE", st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(Lines(), ElementsAre("Online printer connected", "Plot flushed to printer"));
  EXPECT_TRUE(krec::Calls("KRXPFO").empty());
  // CGM in characters on the plot-file unit: a directory that is not there.
  skizra::szdis.plotPrefix.assign("no-such-dir/");
  skizra::SZSDEV(435, st);
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(st, -2);
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Skizra error: Cannot open plot file no-such-dir/KOLVANTER.CGMT");
  // And one that is.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "szunit";
  std::filesystem::create_directories(dir);
  skizra::szdis.plotPrefix.assign(dir.string() + "/");
  skizra::SZOFIL("OPEN", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::szdis.plotHandle, 77);
  skizra::SZOFIL("CLOSE", st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "KOLVANTER.CGMT"));
  std::filesystem::remove_all(dir);
}

TEST_F(Devices, ViewportOfTheScreenOfOtherDisplaysAndOfThePlotBand) {
  Started();
  struct Case {
    int device, page;
    std::array<float, 4> data;  // device data 1, 2 and 4 (3 unused)
    std::array<float, 4> viewport;
  };
  // Hardcopy: s = plot height / 1000 / d4, half band b = (top - bottom) / 2.
  const float s4 = 195.0F / 1000.0F / 0.2F, s5 = 141.0F / 1000.0F / 0.2F;
  const Case cases[] = {
      {72, 4, {2.0F, 2.0F, 0.0F, 1.0F}, {0.0F, 1.0F, 0.0F, 1.0F}},
      {1, 4, {1.0F, 0.75F, 0.0F, 0.3F}, {0.0F, 1.0F, -0.25F, 0.75F}},
      {90, 4, {1.2F, 0.9F, 0.0F, 0.2F}, {(0.6F - 0.455F) * s4, (0.6F + 0.455F) * s4, 0.03F * s4, 0.94F * s4}},
      {90, 5, {1.2F, 0.9F, 0.0F, 0.2F}, {(0.6F - 0.455F) * s5, (0.6F + 0.455F) * s5, 0.03F * s5, 0.94F * s5}},
      {93, 4, {1.2F, 0.9F, 0.0F, 0.2F}, {(0.6F - 0.43F) * s4, (0.6F + 0.43F) * s4, 0.0F, 0.86F * s4}},
      // The neutral plot file is at most 1.3 times as wide as high.
      {13, 4, {2.0F, 1.0F, 0.0F, 0.2F}, {(0.65F - 0.5F) * s4, (0.65F + 0.5F) * s4, 0.0F, s4}},
  };
  for (const Case& c : cases) {
    krec::recorder.deviceData = {c.data[0], c.data[1], c.data[2], c.data[3], 0.0F, 0.0F, 0.0F};
    skizra::szdis.pageSize = c.page;
    std::array<float, 4> v{};
    skizra::SZWDVP(c.device, v);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.viewport[i], 1e-5) << c.device << " " << i;
  }
}

}  // namespace
}  // namespace sztest
