// Machine constants, the error handler and the version routine.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numlib/numlb.h"
#include "stop_capture.h"

namespace {

using numlb::DMCONS;
using numlb::I1MACH;
using numlb::SMCONS;
using Lines = std::vector<std::string>;

using numlib_test::Pad72;
using numlib_test::ReportLine;

TEST(MachineConstants, IntegerTableAsListed) {
  const std::int32_t expected[16] = {5,  6,   7,   6,  32, 4,    2,  31, 2147483647,
                                     2,  24, -127, 127, 56, -127, 127};
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(I1MACH(i), expected[i - 1]) << "index " << i;
}

TEST(MachineConstants, SingleAndDoubleTablesBitExact) {
  const std::uint32_t sbits[5] = {0x00800001u, 0x7F000000u, 0x33800000u, 0x34000000u,
                                  0x3E9A2099u};
  const std::uint64_t dbits[5] = {0x00100000000F383Cull, 0x7FEFFFFFFFBE12CAull,
                                  0x3CA0000000000002ull, 0x3CB0000000000002ull,
                                  0x3FD34413509F79FFull};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(SMCONS(i)), sbits[i - 1]) << "SMCONS " << i;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(DMCONS(i)), dbits[i - 1]) << "DMCONS " << i;
  }
  // Not the IEEE limits: 2**127 exactly, and two units above 2**-52.
  EXPECT_EQ(SMCONS(2), std::ldexp(1.0f, 127));
  EXPECT_NE(DMCONS(4), std::ldexp(1.0, -52));
  // The decimal values of the table reproduce the bits.
  EXPECT_EQ(DMCONS(3), 1.110223024625157e-16);
  EXPECT_EQ(DMCONS(5), 0.3010299956639812);
  EXPECT_EQ(SMCONS(5), 0.30102995f);
}

TEST(MachineConstants, OutsideTheTablesGivesZero) {
  EXPECT_EQ(SMCONS(0), 0.0f);
  EXPECT_EQ(SMCONS(6), 0.0f);
  EXPECT_EQ(DMCONS(0), 0.0);
  EXPECT_EQ(DMCONS(6), 0.0);
}

TEST(MachineConstants, EpslonIsTheRoundingUnitAtScale) {
  EXPECT_EQ(numlb::EPSLON(-3.0), 3.0 * std::ldexp(1.0, -52));
  EXPECT_EQ(numlb::EPSLON(1.0), std::ldexp(1.0, -52));
  EXPECT_EQ(numlb::EPSLON(0.0), 0.0);
}

TEST(MachineConstantsDeath, IndexOutOfBoundsStopsWithStatus1) {
  for (int bad : {0, 17}) {
    Lines lines;
    NUMLIB_EXPECT_STOP(I1MACH(bad), 1, lines);
    EXPECT_EQ(lines, Lines{"1ERROR    1 IN I1MACH - I OUT OF BOUNDS"}) << "index " << bad;
  }
}

class ErrorState : public testing::Test {
 protected:
  void SetUp() override { numlb::ResetErrorState(); }
  void TearDown() override { numlb::ResetErrorState(); }
};

TEST_F(ErrorState, StartsClearWithoutRecovery) {
  EXPECT_EQ(numlb::I8SAVE(1, 0, strlib::kFalse), 0);
  EXPECT_EQ(numlb::I8SAVE(2, 0, strlib::kFalse), 2);
  EXPECT_TRUE(numlb::numlbErr.message.blank());
}

TEST_F(ErrorState, I8saveExchangesOnlyWhenSetHasItsLowBit) {
  EXPECT_EQ(numlb::I8SAVE(1, 7, strlib::kTrue), 0);
  EXPECT_EQ(numlb::I8SAVE(1, 9, 2), 7);  // 2 is false: lowest bit clear
  EXPECT_EQ(numlb::I8SAVE(1, 0, strlib::kFalse), 7);
  numlb::ERROFF();
  EXPECT_EQ(numlb::I8SAVE(1, 0, strlib::kFalse), 0);
}

TEST_F(ErrorState, SaveCutsOrPadsTheMessageTo72) {
  const std::string longText(80, 'X');
  numlb::E9RINT(longText, 3, 5, strlib::kTrue);
  EXPECT_EQ(numlb::numlbErr.saved, 5);
  EXPECT_EQ(std::string(numlb::numlbErr.message.view()), std::string(72, 'X'));
  numlb::E9RINT("DGAMMA  X IS 0", 14, 4, strlib::kTrue);
  EXPECT_EQ(std::string(numlb::numlbErr.message.view()), Pad72("DGAMMA  X IS 0"));
}

TEST_F(ErrorState, RecoverableErrorReturnsOnlyInRecoveryMode) {
  numlb::I8SAVE(2, 1, strlib::kTrue);
  numlb::SETERR("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 35, 2, 1);
  EXPECT_EQ(numlb::numlbErr.current, 2);
  EXPECT_EQ(numlb::numlbErr.saved, 2);
  EXPECT_EQ(numlb::numlbErr.message.trimmed(), "DGAMMA  X SO SMALL GAMMA UNDERFLOWS");
}

TEST(ErrorHandlerDeath, FatalErrorPrintsNumberAndMessageAndStops) {
  Lines lines;
  NUMLIB_EXPECT_STOP(numlb::SETERR("DGAMMA  X IS 0", 14, 4, 2), 1, lines);
  EXPECT_EQ(lines, (Lines{" ERROR    4 IN ", ReportLine("DGAMMA  X IS 0")}));
}

TEST(ErrorHandlerDeath, RecoverableErrorStopsToo) {
  Lines lines;
  NUMLIB_EXPECT_STOP(numlb::SETERR("DCSEVL  X OUTSIDE (-1,+1)", 25, 1, 1), 1, lines);
  EXPECT_EQ(lines,
            (Lines{" ERROR    1 IN ", ReportLine("DCSEVL  X OUTSIDE (-1,+1)")}));
}

TEST(ErrorHandlerDeath, MisuseOfSeterrIsReported) {
  Lines lines;
  NUMLIB_EXPECT_STOP(numlb::SETERR("ANY TEXT", 0, 3, 2), 1, lines);
  EXPECT_EQ(lines, Lines{"ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE."});

  NUMLIB_EXPECT_STOP(numlb::SETERR("ROUTINE TEXT", 12, 0, 2), 1, lines);
  EXPECT_EQ(lines, (Lines{"ERROR    2 IN SETERR - CANNOT HAVE NERR=0", "",
                          " THE CURRENT ERROR MESSAGE FOLLOWS", "", "", "", " ERROR    0 IN ",
                          ReportLine("ROUTINE TEXT")}));

  NUMLIB_EXPECT_STOP(numlb::SETERR("ROUTINE TEXT", 12, 6, 3), 1, lines);
  EXPECT_EQ(lines, (Lines{"ERROR    4 IN SETERR - BAD VALUE FOR IOPT", "",
                          " THE CURRENT ERROR MESSAGE FOLLOWS", "", "", "", " ERROR    6 IN ",
                          ReportLine("ROUTINE TEXT")}));
}

TEST(ErrorHandlerDeath, SecondErrorWhileOneStandsPrintsBoth) {
  Lines lines;
  NUMLIB_EXPECT_STOP(
      {
        numlb::I8SAVE(2, 1, strlib::kTrue);
        numlb::SETERR("FIRST   ERROR", 13, 2, 1);
        numlb::SETERR("SECOND  ERROR", 13, 3, 2);
      },
      1, lines);
  EXPECT_EQ(lines,
            (Lines{"ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.", "",
                   " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.", "", "", "",
                   " ERROR    2 IN ", ReportLine("FIRST   ERROR"),
                   " ERROR    3 IN ", ReportLine("SECOND  ERROR")}));
}

TEST(Version, NumlbIdentifiesItself) {
  strlib::FText<8> name;
  strlib::FText<40> descr;
  strlib::FText<8> version;
  strlib::FText<4> n1, n2;
  strlib::FText<11> date;
  n1.assign("junk");
  numlb::VERSION_12(name.span(), descr.span(), version.span(), n1.span(), n2.span(),
                    date.span());
  EXPECT_EQ(name.trimmed(), "NUMLB");
  EXPECT_TRUE(descr.blank());
  EXPECT_EQ(version.trimmed(), "5.4-06");
  EXPECT_TRUE(n1.blank());
  EXPECT_TRUE(n2.blank());
  EXPECT_EQ(date.view(), "30-MAY-2011");
}

}  // namespace
