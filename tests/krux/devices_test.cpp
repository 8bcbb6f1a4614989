// Devices and device slots, device options and device data.
#include <gtest/gtest.h>

#include "tests/krux/krux_fixture.h"

namespace {

using krux::krxcom;
using krux_test::Call;
using krux_test::fake;
using krux_test::Kernel;
using krux_test::Report;
namespace fio = platform::fio;

TEST_F(Kernel, NitdevInitialisesInTheFirstFreeSlot) {
  const std::int32_t options[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  krux::NITOPT(options, 10);
  krux::NITDEV(8);
  // Announce, initialise, fetch the pending error.
  ASSERT_EQ(fake.calls.size(), 3u);
  // The middle number is the driver index, which is 9 for device 8 here and 2 for device 1 in
  // later tests.
  EXPECT_EQ(fake.calls[0], (Call{1, 9, 0}));
  // The word packs two numbers: the low byte 64 selects initialisation, and the high byte 16
  // equals the index of the last option parameter, p(16), checked below.
  EXPECT_EQ(fake.calls[1], (Call{4, 9, 16 * 256 + 64}));
  EXPECT_EQ(fake.calls[2], (Call{4, 9, 256 + 67}));
  EXPECT_EQ(krxcom.ctl.p(3), 8 * 256 + 2);
  // The ten options land in parameters 7 to 16 in order, so 11 is at p(7) and 20 at p(16).
  EXPECT_EQ(krxcom.ctl.p(7), 11);
  EXPECT_EQ(krxcom.ctl.p(16), 20);
  EXPECT_EQ(krxcom.opt.ints[0], 0);  // options are cleared after NITDEV

  fake.calls.clear();
  fake.capability = 1067;
  // 335 is variant 3 of device 35: the hundreds are split off, and only 35 is stored as the device
  // number.
  krux::NITDEV(335);
  EXPECT_EQ(krxcom.dev.slot, 2);
  EXPECT_EQ(krxcom.dev.device, 35);
  // driver[0] holds the index of the current driver; the entries after it belong to the slots.
  EXPECT_EQ(krxcom.dev.driver[0], 56);
  const krux::KrxSlot& cgm = krxcom.dev.slots[1];
  EXPECT_EQ(cgm.capability, 1067);
  EXPECT_EQ(cgm.patternLimit, 10);   // field 8
  EXPECT_EQ(cgm.hatchLimit, 127);    // field 0
  EXPECT_EQ(cgm.deviceWindow, 1);
  EXPECT_EQ(cgm.levels, krux::kColourLevels);
}

TEST_F(Kernel, VariantAndSlotReachTheDriver) {
  // Static, because the dispatch lambda below has no captures. The clear() drops values left by an
  // earlier run of the test in the same process.
  static std::vector<std::int32_t> firstParams;
  firstParams.clear();
  krux::KrxSetDispatch([](int& code) {
    // The low seven bits pick out the initialisation call (64); the error fetch that follows it
    // (67) also has code 4 and must not be recorded.
    if (code == 4 && krxcom.ctl.word % 128 == 64) firstParams.push_back(krxcom.ctl.p(1));
    return krux_test::FakeDispatch(code);
  });
  krux::NITDEV(335);
  krux::NITDEV(1);
  krux::RLSDEV(335);
  krux::NITDEV(435);  // again in slot 1
  krux::NITDEV(8);    // slot 3
  // Parameter 1 is the variant plus 4096 for each slot before the device's own: 335 in slot 1
  // gives 3, device 1 in slot 2 gives 4096, 435 in the freed slot 1 gives 4, and device 8 in slot
  // 3 gives 8192.
  EXPECT_EQ(firstParams, (std::vector<std::int32_t>{3, 4096, 4, 8192}));
}

TEST_F(Kernel, DeviceOneAlwaysHasACapabilityWordOfOne) {
  fake.kind = 4;
  fake.capability = 683;
  krux::NITDEV(1);
  EXPECT_EQ(krxcom.dev.slots[0].kind, 4);
  // The driver's 683 is replaced by 1 for device 1 only; its kind is still taken over, and device
  // 90 keeps the 683.
  EXPECT_EQ(krxcom.dev.slots[0].capability, 1);
  krux::NITDEV(90);
  EXPECT_EQ(krxcom.dev.slots[1].capability, 683);
  EXPECT_EQ(krxcom.dev.slots[1].patternLimit, 7);
}

TEST_F(Kernel, ReleaseAndSelect) {
  krux::NITDEV(8);
  krux::NITDEV(1);
  EXPECT_EQ(krxcom.dev.device, 1);
  fake.calls.clear();
  EXPECT_EQ(krux::RLSDEV(8), 0);  // another device: the current one stays
  // 65352 is 255 * 256 + 64 + 8, the clear command of CLRDEV with mode 255. The close, code 3,
  // follows it.
  EXPECT_EQ(fake.calls, (std::vector<Call>{{2, 9, 65352}, {3, 9, 0}}));
  EXPECT_EQ(krxcom.dev.device, 1);
  EXPECT_EQ(krxcom.dev.slot, 2);
  EXPECT_EQ(krxcom.dev.driver[1], 0);

  krux::NITDEV(335);  // in slot 1 again
  krux::SELDEV(335);
  EXPECT_EQ(krxcom.dev.slot, 1);
  EXPECT_EQ(krux::RLSDEV(335), 300);  // the current device: none is left current
  EXPECT_EQ(krxcom.dev.slot, 0);
  EXPECT_EQ(krxcom.dev.device, -1);
  EXPECT_EQ(krxcom.dev.driver[0], 0);
}

TEST_F(Kernel, ClearKeepsTheCurrentDevice) {
  krux::NITDEV(8);
  krux::NITDEV(1);
  fake.calls.clear();
  krux::CLRDEV(8, 3);
  // Mode 3 goes in the high byte, and the call reaches driver 9 although device 1, on driver 2, is
  // current.
  EXPECT_EQ(fake.calls, (std::vector<Call>{{2, 9, 3 * 256 + 64 + 8}}));
  EXPECT_EQ(krxcom.dev.device, 1);
}

TEST_F(Kernel, InqdrvProbesTheDriverOfTheExactNumber) {
  krux::NITDEV(1);
  // The probe answers present while the command word stays 0.
  int answer = 0;
  krux::INQDRV(8, answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(fake.calls.back(), (Call{2, 9, 0}));
  EXPECT_EQ(krxcom.dev.driver[0], 2);  // the current driver index is restored
  krux::KrxSetDispatch([](int& code) {
    // A driver reports itself absent by overwriting the zero command word with -1, which INQDRV
    // hands back as the answer.
    if (code == 2 && krxcom.cmd.w(1) == 0) krxcom.cmd.w(1) = -1;
    return 0;
  });
  krux::INQDRV(91, answer);
  EXPECT_EQ(answer, -1);
  const std::size_t before = fake.calls.size();
  krux::INQDRV(235, answer);
  EXPECT_EQ(answer, -2);
  EXPECT_EQ(fake.calls.size(), before);
}

TEST_F(Kernel, DevoptSetsOptionsByCount) {
  const std::int32_t ints[] = {41, 42, 43};
  const float reals[] = {1.5f, 2.5f};
  const std::string_view texts[] = {"TITLE   ", std::string_view("0123456789012345678901234567890123456789XYZ")};
  // A positive count sets that many leading options. A negative one sets the single option at that
  // position from the first element, so -5 puts 41 at index 4.
  krux::DEVOPT(ints, -5, reals, 2, texts, 2);
  EXPECT_EQ(krxcom.opt.ints, (std::array<std::int32_t, 20>{0, 0, 0, 0, 41}));
  EXPECT_EQ(krxcom.opt.reals[1], 2.5f);
  EXPECT_EQ(krxcom.opt.lengths[0], 5);
  EXPECT_EQ(std::string(krxcom.opt.texts[0].data(), 5), "TITLE");
  // The text has 43 characters and is cut to the 40 that are stored; trailing blanks do not count,
  // so "TITLE   " has length 5.
  EXPECT_EQ(krxcom.opt.lengths[1], 40);
  EXPECT_EQ(std::string(krxcom.opt.texts[1].data(), 40), std::string(texts[1].substr(0, 40)));
  krux::DEVOPT(ints, 0, reals, -3, texts, -4);
  EXPECT_EQ(krxcom.opt.reals[2], 1.5f);
  EXPECT_EQ(krxcom.opt.lengths[3], 5);

  // A driver reads them through the hand-over, each text cut to its receiver.
  std::array<std::int32_t, 20> gotInts{};
  std::array<float, 3> gotReals{};
  std::array<std::int32_t, 2> lengths{};
  std::array<char, 10> t1{};
  std::array<char, 3> t2{};
  const std::span<char> receivers[] = {t1, t2};
  // The count of 30 exceeds the 20 integers of the receiver.
  krux::KRXOPT(gotInts, 30, gotReals, 3, lengths, receivers, 2);
  EXPECT_EQ(gotInts[4], 41);
  EXPECT_EQ(gotReals[2], 1.5f);
  EXPECT_EQ(std::string(t1.data(), 10), "TITLE     ");
  EXPECT_EQ(std::string(t2.data(), 3), "012");
  // The length is that of the stored text, not of the 3 characters that fitted the receiver.
  EXPECT_EQ(lengths[1], 40);
}

TEST_F(Kernel, DatdevPrefillsAndTakesRealFiveForSeven) {
  krux::NITDEV(8);
  std::array<std::int32_t, 3> ints = {9, 9, 9};
  std::array<float, 7> reals{};
  krux::DATDEV(ints, 3, reals, 7);
  // The driver returned no data, so the caller sees the prefilled values, 0 for integers and 1 for
  // reals, and not its own 9s.
  EXPECT_EQ(ints, (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(reals, (std::array<float, 7>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(fake.calls.back(), (Call{4, 9, 4 * 256 + 65}));
  EXPECT_EQ(krxcom.ctl.p(4), 81);

  fake.reals = {2.0f, 1.0f, 1.0f, 1.0f, 0.002f, 1.0f};  // six reals only
  krux::DATDEV(ints, 0, reals, 7);
  EXPECT_EQ(reals[0], 2.0f);
  // With six reals returned, the seventh would keep its prefilled 1; it takes the fifth, 0.002,
  // instead.
  EXPECT_EQ(reals[6], 0.002f);
}

TEST_F(Kernel, PlotFileNameForTheCommandStoreIsKept) {
  // 99 is returned in place of a file descriptor: for devices 8 and 3 the name is only stored as
  // text option 1, cut to 40 characters.
  EXPECT_EQ(krux::KRXPFO(8, std::string(50, 'N')), 99);
  EXPECT_EQ(krxcom.opt.lengths[0], 40);
  EXPECT_EQ(krux::KRXPFO(3, "plot.krx   "), 99);
  EXPECT_EQ(krxcom.opt.lengths[0], 8);
  // Other devices get their file created; a name too long is refused.
  const std::string path = testing::TempDir() + "krux_pfo_" + std::to_string(::getpid()) + ".eps";
  // The name ends at the first blank, so the trailing words are ignored; a leading blank therefore
  // leaves an empty name, refused below with -1.
  const int fd = krux::KRXPFO(90, path + " trailing words");
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(std::ifstream(path).good());
  std::remove(path.c_str());
  EXPECT_EQ(krux::KRXPFO(90, std::string(90, 'p')), -1);
  EXPECT_EQ(krux::KRXPFO(90, " leading-blank"), -1);
}

using DevicesDeathTest = Kernel;

TEST_F(DevicesDeathTest, MisuseOfDevicesStops) {
  // In the reports, the third number counts the kernel calls so far, the fourth identifies the
  // routine, and the last two give the argument's position and value. Four slots exist, so the
  // fifth device, 93, is refused.
  const krux_test::StopCase cases[] = {
      {"unknown", [] { krux::NITDEV(7); }, Report(13, 3, 1, 1, 1, 7)},
      {"twice", [] { krux::NITDEV(8); krux::NITDEV(8); }, Report(13, 3, 2, 1, 1, 8)},
      {"other variant", [] { krux::NITDEV(8); krux::NITDEV(208); }, Report(13, 3, 2, 1, 1, 8)},
      {"fifth", [] { for (int d : {1, 8, 35, 90, 93}) krux::NITDEV(d); }, Report(13, 3, 5, 1, 1, 93)},
      {"select", [] { krux::SELDEV(8); }, Report(13, 3, 1, 3, 1, 8)},
      {"range", [] { krux::NITDEV(10000); }, Report(11, 3, 1, 1, 1, 10000)},
      {"mode", [] { krux::NITDEV(8); krux::CLRDEV(8, 256); }, Report(11, 3, 2, 4, 2, 256)},
      {"update", [] { krux::NITDEV(8); krux::UPDAT(2); }, Report(11, 3, 2, 15, 1, 2)},
      {"datdev", [] { krux::NITDEV(8); std::int32_t i[1]; float r[1]; krux::DATDEV(i, 81, r, 0); },
       Report(11, 3, 2, 300, 2, 81)},
      {"driver", [] { krux_test::fake.pending = 133; krux::NITDEV(8); }, Report(13, 3, 1, 1, 1, 8)},
  };
  KRUX_EXPECT_STOPS(cases);
}

TEST_F(Kernel, ADriverErrorBelowSeverityThreeKeepsTheDevice) {
  // A pending error is ten times its number plus its severity: 232 is error 23 of severity 2,
  // which is printed and lets the program go on, while 133 is error 13 of severity 3, which stops
  // it.
  fake.pending = 232;
  krux::NITDEV(8);
  EXPECT_EQ(Out(), [] {
    std::string s;
    for (const auto& l : Report(23, 2, 1, 1, 1, 8)) s += l + "\n";
    return s;
  }());
  EXPECT_EQ(krxcom.dev.slot, 1);
  EXPECT_EQ(krxcom.dev.slots[0].deviceWindow, 1);
}

TEST_F(DevicesDeathTest, AFailedInitialisationFreesTheSlotBeforeTheStop) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux::NITDEV(1);
        krux_test::fake.pending = 133;
        krux_test::fake.logToUnit6 = true;
        krux::NITDEV(8);
      },
      lines);
  // Device 1 is current again, and only its slot is closed.
  std::vector<std::string> expected = {"DRV 1 9 0", "DRV 4 9 4160", "DRV 4 9 323"};
  for (const auto& l : Report(13, 3, 2, 1, 1, 8)) expected.push_back(l);
  // The stop releases device 1 through driver 2. No such pair appears for driver 9, because the
  // slot of device 8 was already free by then.
  expected.push_back("DRV 2 2 65352");
  expected.push_back("DRV 3 2 0");
  EXPECT_EQ(lines, expected);
}

}  // namespace
