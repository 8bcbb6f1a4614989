// The dispatch, the existence probe, DUMMY and the drivers not loaded.
#include <gtest/gtest.h>

#include "tests/krux/drivers/drivers_fixture.h"

namespace {

using drivers_test::Drivers;
using krux::krxcom;
using krux_test::Report;

// Checks how device numbers and driver indexes lead to a driver, through the probe, the kernel's
// device calls and KRXDSP called directly. The fixture resets the kernel, installs the drivers and
// keeps unit 6 in memory, so Out() shows what was printed there. Cases that stop the kernel run as
// death tests and compare the lines it reported.
TEST_F(Drivers, ProbeAnswers) {
  const struct {
    int device, answer;
  } cases[] = {{1, 1}, {8, 1}, {35, 1}, {0, 1}, {90, 1}, {93, 1}, {80, 1}, {4, 1}, {9, 1}, {18, 1}, {83, 1}, {235, -2}, {91, 1}, {92, -1}, {13, -1}, {87, -1}, {7, -2}};
  for (const auto& c : cases) {
    int answer = 0;
    krux::INQDRV(c.device, answer);
    EXPECT_EQ(answer, c.answer) << c.device;
  }
  EXPECT_EQ(Out(), "");  // a probe writes nothing
}

TEST_F(Drivers, NoDriverIndexReachesTheDefaultDriverWhichStoresNothing) {
  krux::KRUX();
  // A point command word is 16 * sub + 5, so 21 means sub 1; the length 4 counts this word and
  // three reals.
  krxcom.cmd.w(1) = 21;
  krxcom.cmd.length = 4;
  int code = 2;
  EXPECT_EQ(krxcom.dev.driver[0], 0);
  EXPECT_EQ(krux::KRXDSP(code), 0);
  EXPECT_EQ(krxcom.cmd.status, 0);
  EXPECT_EQ(krux::ddefState.transferLast, 0);
}

TEST_F(Drivers, DummyTakesEverything) {
  krux::NITDEV(1);
  krux::UPDAT(0);
  krux::CLRDEV(1, 0);
  EXPECT_EQ(krxcom.dev.slots[0].capability, 1);
  EXPECT_EQ(krxcom.dev.slots[0].kind, 0);
  EXPECT_EQ(krux::RLSDEV(1), 0);
  EXPECT_EQ(Out(), "");
}

using DriversDeathTest = Drivers;

TEST_F(DriversDeathTest, AStubDeviceCannotBeInitialised) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(krux::NITDEV(92), lines);
  std::vector<std::string> expected = {" GTEC-Driver not impl. or at least not loaded          0"};
  // The driver's own line comes first, then the kernel's report, here ending in the device number
  // 92.
  for (const auto& l : Report(13, 3, 1, 1, 1, 92)) expected.push_back(l);
  EXPECT_EQ(lines, expected);
  KRUX_EXPECT_STOP(krux::NITDEV(13), lines);
  EXPECT_EQ(lines.at(0), " CALC-Driver not impl. or at least not loaded          0");
  EXPECT_EQ(lines.at(1), " **KRUX ERROR            13");
}

TEST_F(DriversDeathTest, DrawingOnAStubStops) {
  std::vector<std::string> lines;
  // The row is set by hand because NITDEV(92) would already stop, before any drawing.
  KRUX_EXPECT_STOP(
      {
        krux::KRUX();
        krxcom.dev.driver[0] = 60;  // the row of device 92
        krxcom.cmd.w(1) = 21;
        int code = 2;
        krux::KRXDSP(code);
      },
      lines);
  EXPECT_EQ(lines, Report(13, 4, 1, 17, 0, 2));
}

TEST_F(Drivers, TheScreenAndPrinterRowsReachTheirDrivers) {
  for (const int device : {72, 6}) {
    int answer = 0;
    krux::INQDRV(device, answer);
    EXPECT_EQ(answer, 1) << device;
  }
  krux::NITDEV(72);
  std::int32_t kind[8] = {};
  // Eight integers are just enough to reach kind[7]; no reals are requested.
  krux::DATDEV(kind, 8, {}, 0);
  EXPECT_EQ(kind[7], 4);  // the raster screen's device kind
  krux::RLSDEV(72);
}

}  // namespace
