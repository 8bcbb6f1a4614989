// The kernel's state, entry check, error reports and output path.
#include <gtest/gtest.h>

#include "tests/krux/krux_fixture.h"

namespace {

using krux::krxcom;
using krux::StateClass;
using krux_test::Call;
using krux_test::fake;
using krux_test::Kernel;
using krux_test::Report;
namespace fio = platform::fio;


// DATUSR is the first call here, so it triggers the start-up and still counts as call 1. The
// outputs begin at 9 so that the zeros must have been written by the routine.
TEST_F(Kernel, FirstCallInitialisesWhateverTheRoutine) {
  float x = 9, y = 9, z = 9;
  krux::DATUSR(x, y, z);
  EXPECT_EQ(krxcom.life.initialised, 1);
  EXPECT_EQ(krxcom.life.calls, 1);
  EXPECT_EQ(krxcom.err.routine, 320);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(z, 0.0f);
  EXPECT_EQ(krxcom.dev.device, -1);
  EXPECT_EQ(krxcom.dev.table[61], 93);
  EXPECT_EQ(krxcom.dev.table[55], 35);
  EXPECT_TRUE(krxcom.route.draw);
  EXPECT_TRUE(fake.calls.empty());  // neither the start nor KRUX calls a driver
}

TEST_F(Kernel, KruxForgetsDevicesAndRestartsTheCallCounter) {
  krux::NITDEV(8);
  krux::NITDEV(1);
  ASSERT_EQ(krxcom.dev.slot, 2);
  // KRUX drops both devices without releasing them at the driver, so the recorded call count must
  // not move. KRUX itself becomes call 1 of the restarted counter.
  const std::size_t driverCalls = fake.calls.size();
  EXPECT_EQ(krux::KRUX(), strlib::kTrue);
  EXPECT_EQ(krxcom.dev.slot, 0);
  EXPECT_EQ(krxcom.dev.driver, (std::array<std::int32_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(krxcom.life.calls, 1);
  EXPECT_EQ(fake.calls.size(), driverCalls);
}

TEST_F(Kernel, NitoptSetsTheFirstTenOptions) {
  // Start-up is done here, before the options are filled, so that NITOPT is not the first call and
  // does not trigger it.
  krxcom.life.initialised = 1;
  krux::KRXINI();
  // Every slot gets a recognisable value, slot 10 holding 110, so a slot NITOPT leaves alone can
  // be told from one it clears.
  for (int i = 0; i < 20; ++i) krxcom.opt.ints[static_cast<std::size_t>(i)] = 100 + i;
  const std::int32_t values[] = {7, 8, 9, 10, 11};
  // The count rules, not the array's size: three of the five values are taken, slots 3 to 9 are
  // zeroed, and slots 10 to 19 stay as they were.
  krux::NITOPT(values, 3);
  EXPECT_EQ(krxcom.opt.ints[0], 7);
  EXPECT_EQ(krxcom.opt.ints[2], 9);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(krxcom.opt.ints[static_cast<std::size_t>(i)], 0) << i;
  for (int i = 10; i < 20; ++i) EXPECT_EQ(krxcom.opt.ints[static_cast<std::size_t>(i)], 100 + i) << i;
  // A count of zero is valid and clears the whole first ten.
  krux::NITOPT(values, 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(krxcom.opt.ints[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(krxcom.opt.ints[10], 110);
}

TEST_F(Kernel, PictureClassReportsOnceUntilAPictureBeginsOrEnds) {
  EXPECT_FALSE(krux::KRXCHK(61, StateClass::Picture));
  EXPECT_EQ(Out(), krux_test::Joined(Report(8, 2, 1, 61, 0, 0)));
  // The refusal is repeated but not the report. The silent check still counts as a call, which is
  // why the next report says call 3 and not 2.
  EXPECT_FALSE(krux::KRXCHK(106, StateClass::Picture));
  EXPECT_EQ(Out(), krux_test::Joined(Report(8, 2, 1, 61, 0, 0)));  // silent the second time
  krxcom.pic.noPictureFlag = -1;                        // as a picture end leaves it
  EXPECT_FALSE(krux::KRXCHK(106, StateClass::Picture));
  EXPECT_EQ(Out(), krux_test::Joined(Report(8, 2, 1, 61, 0, 0)) + krux_test::Joined(Report(8, 2, 3, 106, 0, 0)));
  krxcom.pic.open = 4;
  EXPECT_TRUE(krux::KRXCHK(106, StateClass::Picture));
}

TEST_F(Kernel, NoPictureClassEndsAnOpenPictureAndGoesOn) {
  krux::NITDEV(8);
  krxcom.pic.open = 5;
  // Drops the calls NITDEV made, so the list below holds just what INQDRV caused.
  fake.calls.clear();
  fio::OpenMemory(6, fio::Form::Formatted);
  int answer = 0;
  krux::INQDRV(235, answer);
  // The open picture is ended with a warning of severity 2 whose value is the picture number, 5,
  // and INQDRV then still runs through to its answer.
  EXPECT_EQ(answer, -2);
  // The update before the report, then the picture end.
  EXPECT_EQ(fake.calls, (std::vector<Call>{{4, 9, 71}, {2, 9, 10}, {4, 9, 6 * 256 + 66}}));
  EXPECT_EQ(Out(), krux_test::Joined(Report(7, 2, 2, 5, 0, 5)));
  EXPECT_EQ(krxcom.pic.open, 0);
}

TEST_F(Kernel, UpdateAndErrorsWithAPictureOpen) {
  krux::NITDEV(8);
  fake.calls.clear();
  // Both arguments lead to the same driver request, control 71.
  krux::UPDAT(0);
  krux::UPDAT(1);
  EXPECT_EQ(fake.calls, (std::vector<Call>{{4, 9, 71}, {4, 9, 71}}));

  // With a picture open the driver is updated before the first report line.
  krxcom.pic.open = 3;
  fake.calls.clear();
  // Replaces the recorder by one that logs, at the moment of the update, how many characters unit
  // 6 already holds. A zero there proves the update came before the first report line.
  krux::KrxSetDispatch([](int& code) {
    if (code == 4 && krxcom.ctl.word == 71) krux_test::fake.calls.push_back({4, 0, static_cast<int>(fio::MemoryContents(6).size())});
    return 0;
  });
  // KRXERR needs the control word for its own update, so a marker value shows that it puts back
  // what a caller had prepared.
  krxcom.ctl.word = 1234;
  // The first argument packs error and severity in decimal: 82 is error 8 with severity 2, as 43
  // further down is error 4 with severity 3. A non-fatal report returns to the caller with the
  // severity.
  EXPECT_EQ(krux::KRXERR(82, 0), 2);
  EXPECT_EQ(fake.calls, (std::vector<Call>{{4, 0, 0}}));  // nothing written yet
  EXPECT_EQ(krxcom.ctl.word, 1234);                       // the driver's request kept
  EXPECT_EQ(Out(), krux_test::Joined(Report(8, 2, 3, 15, 1, 0)));
}

TEST_F(Kernel, MessageLineAndRangeCheck) {
  // The number is right-aligned in 11 columns after one blank and the text. With empty text, the
  // ten digits of 2147483647 therefore follow two blanks. A negative sign uses one of the columns.
  krux::KRXMSG(std::string(44, 'T'), 0);
  krux::KRXMSG("AB", -1234567);
  krux::KRXMSG("", 2147483647);
  EXPECT_EQ(Out(), " " + std::string(44, 'T') + "          0\n"
                   " AB   -1234567\n"
                   "  2147483647\n");
  fio::OpenMemory(6, fio::Form::Formatted);
  // Both bounds are inclusive, and a value in range is returned unchanged without a report.
  EXPECT_EQ(krux::KRXRNG(0, 0, 10), 0);
  EXPECT_EQ(krux::KRXRNG(10, 0, 10), 10);
  EXPECT_EQ(krux::KRXRNG(-3, -20, 20), -3);
  EXPECT_EQ(Out(), "");
  // Trailing blanks are dropped but inner ones count, so "AB C  " has length 4 and a blank string
  // 0.
  EXPECT_EQ(krux::KRXLEN("AB C  "), 4);
  EXPECT_EQ(krux::KRXLEN("    "), 0);
  EXPECT_EQ(krux::KRXLEN(""), 0);
}

TEST_F(Kernel, CommandBuilders) {
  krux::NITDEV(8);
  fake.commands.clear();
  const std::int32_t point[3] = {1, 2, 3};
  // The head word is the first argument plus 16 times the second. Six values also add their count
  // times 256: 4 + 11 * 16 + 6 * 256 = 1716. Three values add no count, which leaves 5 + 16 = 21.
  krux::KRXCMA(5, 1, point, 3);
  const std::int32_t window[6] = {1, 2, 3, 4, 5, 6};
  krux::KRXCMA(4, 11, window, 6);
  krux::KRXCMV(10, 7);
  // Here the third argument goes into the part above 256: 8 + 4 * 16 + 255 * 256 = 65352, the
  // clear word that the stop tests expect.
  krux::KRXCMC(8, 4, 255);
  ASSERT_EQ(fake.commands.size(), 4u);
  EXPECT_EQ(fake.commands[0], (std::vector<std::int32_t>{21, 1, 2, 3}));
  EXPECT_EQ(fake.commands[1], (std::vector<std::int32_t>{1716, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(fake.commands[2], (std::vector<std::int32_t>{7 * 16 + 10}));
  EXPECT_EQ(fake.commands[3], (std::vector<std::int32_t>{65352}));
}

TEST_F(Kernel, OutputRouting) {
  krux::NITDEV(8);
  // With store off, the command reaches the driver in these cases whatever the other two flags
  // say. With store on, it gets there when draw is set and is held back when it is not.
  const struct {
    bool store, storeDraw, draw;
    bool reachesDriver;
  } cases[] = {{false, false, true, true},  {false, false, false, true},
               {true, false, false, false}, {true, false, true, true},
               {false, true, false, true}};
  for (const auto& c : cases) {
    krxcom.route = {c.store, c.storeDraw, c.draw};
    fake.commands.clear();
    krux::KRXCMV(10, 0);
    EXPECT_EQ(fake.commands.size(), c.reachesDriver ? 1u : 0u)
        << c.store << c.storeDraw << c.draw;
  }
}

TEST(KernelMessages, TableWordsEachNumber) {
  EXPECT_EQ(krux::KrxErrorText(4),
            (std::vector<std::string_view>{"No device.",
                                           "Graphical output generated but no device is \"current\"."}));
  EXPECT_EQ(krux::KrxErrorText(25).at(1), std::string(17, ' ').append("picture code."));
  EXPECT_EQ(krux::KrxErrorText(64).at(1), "\"next to previous\".");
  // The comparison is exact, so the two blanks after "polygon" are part of the table's text.
  EXPECT_EQ(krux::KrxErrorText(93).at(0), "Too many vertices in polygon  added to HLHS module.");
  EXPECT_EQ(krux::KrxErrorText(26).size(), 3u);
  // A number without a message gives an empty list and not a failure.
  EXPECT_TRUE(krux::KrxErrorText(28).empty());
  EXPECT_TRUE(krux::KrxErrorText(0).empty());
}

using KernelDeathTest = Kernel;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is what the alias
// is for. The failing call itself has already been counted, hence call 1.
TEST_F(KernelDeathTest, FirstCallWithoutADeviceStops) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(krux::UPDAT(0), lines);
  EXPECT_EQ(lines, Report(4, 3, 1, 15, 0, 0));
  // Two lines are spelled out in full to check the Report helper itself, with its number
  // right-aligned in ten columns.
  EXPECT_EQ(lines[0], " **KRUX ERROR             4");
  EXPECT_EQ(lines[6], " **KRUX VERSION        9408");
}

TEST_F(KernelDeathTest, FatalStopClosesEveryDeviceFirst) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux::NITDEV(8);
        krux::NITDEV(1);
        krux::NITDEV(335);
        krux::SELDEV(8);
        krxcom.pic.open = 2;
        fake.logToUnit6 = true;
        krux::KRXERR(43, 0);
      },
      lines);
  // The update, the report, the picture end, then clear 255 and release per
  // slot in slot order.
  std::vector<std::string> expected = {"DRV 4 9 71"};
  // Call 4 and routine 3 belong to SELDEV: three NITDEV calls come before it, and KRXERR, called
  // directly, does not count as a call.
  for (const auto& l : Report(4, 3, 4, 3, 1, 0)) expected.push_back(l);
  // Code 3 shows a word of 0 because the recorder reads a word for codes 2 and 4 alone. The slots
  // follow the order of the NITDEV calls: drivers 9, 2 and 56. The end of the picture has to go
  // out while its device is still there.
  for (const char* l : {"DRV 2 9 10", "DRV 2 9 65352", "DRV 3 9 0", "DRV 2 2 65352",
                        "DRV 3 2 0", "DRV 2 56 65352", "DRV 3 56 0"})
    expected.push_back(l);
  EXPECT_EQ(lines, expected);
}

TEST_F(KernelDeathTest, DriverStatusStopsWithDriverError) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux::NITDEV(8);
        fake.status = 7;
        krux::KRXCMV(10, 0);
      },
      lines);
  // The status is set after NITDEV, so that the opening succeeds. FakeDispatch copies it into the
  // command block, and the report gives it as the value. Call and routine are still those of
  // NITDEV, because KRXCMV is not counted.
  EXPECT_EQ(lines, Report(23, 3, 1, 1, 1, 7));
}

TEST_F(KernelDeathTest, TheStopRoutineRunsBeforeTheExit) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux::KrxSetStopHook([](int code) { fio::WriteLine(6, " WINDUP " + std::to_string(code)); });
        krux::NITDEV(1);
        fake.logToUnit6 = true;
        const std::int32_t options[] = {1};
        krux::NITOPT(options, 11);
      },
      lines);
  // One option is supplied with a count of 11, so NITOPT must refuse the count before it reads the
  // array. The hook's line comes last: the device is cleared and released before the hook gets the
  // exit code.
  std::vector<std::string> expected = Report(11, 3, 2, 14, 2, 11);
  expected.push_back("DRV 2 2 65352");
  expected.push_back("DRV 3 2 0");
  expected.push_back(" WINDUP 1");
  EXPECT_EQ(lines, expected);
}

}  // namespace
