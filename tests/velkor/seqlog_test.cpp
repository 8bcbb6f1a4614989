// Sequential one-sector records, the message log, the clocks and the
// transfer trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fixture.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Checks the sequential record routines, the message log, the clocks and the transfer trace
// through return values, the lines captured by Out(), and the shared state in the word array C and
// in vk. The sequential tests share OpenSeq and read the file's length from C(1) and its next
// position from C(2). The trace tests set the control block and the vk.tr fields by hand, call
// IOTR00 and compare the printed rows. ClearOut separates the output of a preparation from that of
// the call under test.
class SequentialTest : public VelkorTest {
 protected:
  // A failed ASSERT_EQ leaves only this helper, so the calling test still runs on. ClearOut drops
  // whatever the open printed, which lets a test claim that its own calls printed nothing.
  void OpenSeq(std::int64_t status = 3) {
    std::int64_t limit = 0;
    ASSERT_EQ(ICAT00(1, 64, limit, 21, "seq.dat", status, 1), 0);
    ClearOut();
  }
};

TEST_F(SequentialTest, PositionAndLengthFollowTheRecords) {
  OpenSeq();
  std::vector<std::int64_t> w(64, 5);
  EXPECT_EQ(ITPO00(1, w), 64);
  EXPECT_EQ(ITPO00(1, w), 64);
  // Positions count from 1: two records of 64 words put the next one at 1 + 2 * 64 = 129, while
  // the length is 128.
  EXPECT_EQ(C(2), 129);
  EXPECT_EQ(C(1), 128);
  EXPECT_EQ(ITPB00(1), 0);
  EXPECT_EQ(C(2), 65);
  // The step back moved only the position, to 129 - 64 = 65. This write fills words 65 to 128
  // again, so the length must stay at 128 and not grow to 192.
  EXPECT_EQ(ITPO00(1, w), 64);
  EXPECT_EQ(C(1), 128);
  EXPECT_EQ(ITPR00(1), 0);
  EXPECT_EQ(C(2), 1);
  // At the first record a step back still succeeds and leaves the position at 1.
  EXPECT_EQ(ITPB00(1), 0);
  EXPECT_EQ(C(2), 1);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(SequentialTest, ReadsCountAndRaiseAnUnknownLength) {
  OpenSeq();
  std::vector<std::int64_t> w(64);
  for (std::size_t k = 0; k < w.size(); ++k) w[k] = static_cast<std::int64_t>(k);
  ITPO00(1, w);
  ITPO00(1, w);
  ITPR00(1);
  // A length of -1 stands for unknown. The reads then keep the words seen so far as a negative
  // count, -64 and then -128, which ICHK00 returns as 128.
  C(1) = -1;
  ICNT00(1);
  std::vector<std::int64_t> r(64, -9);
  EXPECT_EQ(ITPI00(1, r), 64);
  EXPECT_EQ(r, w);
  EXPECT_EQ(C(1), -64);
  EXPECT_EQ(ITPI00(1, r), 64);
  EXPECT_EQ(C(1), -128);
  EXPECT_EQ(ICHK00(1, 1), 128);
  // At the end of the file the read reports the end-of-file status.
  EXPECT_LT(ITPI00(1, r), 0);
  const std::vector<std::string> out = RTrimmed(Out());
  EXPECT_THAT(out, Contains(" *** ERROR ***  Error detected in ITPI00"));
  EXPECT_THAT(out, Contains("      Error reading on unit:        21. Status is:        -1"));
  EXPECT_THAT(Page(), Contains(HasSubstr("*** Error reading on unit:        21. Status is:        -1")));
  // The failed read must not move the position; it stays just behind the 128 words.
  EXPECT_EQ(C(2), 129);
}

TEST_F(SequentialTest, ShortArraysAreCompletedWithZeros) {
  OpenSeq();
  const std::vector<std::int64_t> three = {1, 2, 3};
  EXPECT_EQ(ITPO00(1, three), 64);
  ITPR00(1);
  // The fill of -1 proves that the zeros from r[3] on were read from the record and were not in
  // the array before.
  std::vector<std::int64_t> r(64, -1);
  EXPECT_EQ(ITPI00(1, r), 64);
  EXPECT_EQ(r[2], 3);
  EXPECT_EQ(r[3], 0);
  EXPECT_EQ(r[63], 0);
}

class LogTest : public VelkorTest {};

TEST_F(LogTest, WithoutLogUnitTheLineGoesToThePrintUnit) {
  CMSG00("x");
  EXPECT_THAT(Out(), ElementsAre(" ROUTINE CMSG00 CALLED:", " x"));
  ClearOut();
  std::string text(120, ' ');
  text.replace(0, 5, "hello");
  MSGA00(text);
  EXPECT_THAT(RTrimmed(Out()), ElementsAre(" hello", " ROUTINE MSGA00 CALLED:"));
  ClearOut();
  EXPECT_EQ(MSGW00(), 0);
  EXPECT_THAT(Out(), ElementsAre(" DUMMY ROUTINE MSGW00 CALLED:"));
}

TEST_F(LogTest, LogFileCollectsDatedLines) {
  vk.logUnit = 41;
  CMSG00("first");
  CMSG00("second");
  ASSERT_TRUE(std::filesystem::exists("VELKOR.MLG"));
  const std::vector<unsigned char> bytes = ReadBytes("VELKOR.MLG");
  const std::string log(bytes.begin(), bytes.end());
  const std::vector<std::string> out = Out();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_THAT(out[0], StartsWith(" first DATE"));
  EXPECT_THAT(out[1], StartsWith(" second DATE"));
  // " DATE dd/mm-yyyy TIME hh:mm:ss" after the text.
  ASSERT_EQ(out[0].size(), std::string(" first").size() + 30);
  // " first" takes 6 characters, so the stamp starts at 6. The blank at 11 is followed by the day,
  // which puts '/' at 14 and '-' at 17; the blank at 27 is followed by the hour, which puts the
  // colons at 30 and 33. The stamp ends at 36 = 6 + 30.
  EXPECT_EQ(out[0].substr(6, 5), " DATE");
  EXPECT_EQ(out[0][11 + 3], '/');
  EXPECT_EQ(out[0][11 + 6], '-');
  EXPECT_EQ(out[0].substr(22, 5), " TIME");
  EXPECT_EQ(out[0][27 + 3], ':');
  EXPECT_EQ(out[0][27 + 6], ':');
  EXPECT_EQ(log, out[0] + "\n" + out[1] + "\n");
}

TEST_F(LogTest, PackedTextLine) {
  std::array<std::int64_t, 3> words{};
  // Only the first four bytes of an 8-byte word carry text. The x, y and z fill would show up in
  // the line if the other four were printed as well.
  std::memcpy(&words[0], "ABCDxxxx", 8);
  std::memcpy(&words[1], "EFGHyyyy", 8);
  std::memcpy(&words[2], "IJKLzzzz", 8);
  CMSP00(9, words);  // (9 - 1) / 4 = 2 words
  const std::vector<std::string> out = Out();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], " ABCDEFGH" + std::string(112, ' '));
  ClearOut();
  // (1 - 1) / 4 gives no words, yet a line of 120 blanks is still printed.
  CMSP00(1, words);
  EXPECT_EQ(Out().at(1), " " + std::string(120, ' '));
}

std::int64_t ClockAt100() { return 100 * 1000; }
std::int64_t ClockNextDay() { return (86400 + 3600) * 1000LL; }

TEST_F(LogTest, Clocks) {
  SetClockForTest(&ClockAt100, 1000);
  // CLOK00 gives the seconds since its argument and adds a day when the difference is negative:
  // 100 - 86000 + 86400 = 500.
  EXPECT_DOUBLE_EQ(CLOK00(86000.0), 500.0);
  EXPECT_DOUBLE_EQ(CLOK00(0.0), 100.0);
  EXPECT_DOUBLE_EQ(CLOK00(40.0), 60.0);
  SetClockForTest(&ClockNextDay, 1000);
  // The clock stands at 90000 s, a day and an hour; only the time of day counts, so 3600 is left.
  EXPECT_DOUBLE_EQ(CLOK00(0.0), 3600.0);
  SetClockForTest(nullptr, 0);
  const double now = CLOK00(0.0);
  EXPECT_GE(now, 0.0);
  EXPECT_LT(now, 86400.0);
  EXPECT_DOUBLE_EQ(CHAN00(12.5), 12.5);
  EXPECT_GE(CPUS00(0.0), 0.0);
}

TEST_F(LogTest, ResetReturnsToTheSteadyClock) {
  SetClockForTest(&ClockAt100, 1000);
  VkResetForTest();
  // The steady clock's time of day, not the 100 s of the replaced clock.
  EXPECT_NE(CLOK00(0.0), 100.0);
}

class TraceTest : public VelkorTest {
 protected:
  void SetUp() override {
    VelkorTest::SetUp();
    // A control block at 1 (end index 19) with its words set.
    for (std::int64_t k = 0; k < 19; ++k) C(1 + k) = 0;
    C(1 + 15) = 1;
    // These are the two chain links of the head at 19, one and two words before it. Both point to
    // 19 itself, which makes the chain empty.
    C(1 + 16) = 19;
    C(1 + 17) = 19;
    C(1 + 18) = 4096;
    C(1 + 11) = 0;
    vk.nextBlock = 20;
    vk.trBlockEnd = 19;
    vk.trWords = 1024;
    vk.trPointer = 2048;
    vk.trIndex = 1;
    vk.trFurther = 0;
    vk.trStatus = 0;
  }
};

const char kTable2Heading[] =
    " TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    "
    "IBUF NBUF   IACCL LADASY";

TEST_F(TraceTest, SwitchesGateTheRows) {
  vk.trKind = 5;
  vk.IPSWMD = 2;
  vk.IPSWCD = 2;
  IOTR00(1);
  EXPECT_THAT(Out(), IsEmpty());
  // A switch of 2 is just too low for a row of this kind, and 3 is the first value that lets it
  // through.
  vk.IPSWMD = 3;
  IOTR00(1);
  EXPECT_THAT(Out(), ElementsAre(kTable2Heading,
                                 " MARD  1    1   19 1024    2048    1      0       0      4096"
                                 "              19      19                            0"));
  // Two lines were printed but only the row is counted, not the heading.
  EXPECT_EQ(vk.trLines, 1);
}

TEST_F(TraceTest, ErrorsAreTracedAtAnySwitch) {
  vk.trKind = 3;
  vk.IPSWMD = -1;
  vk.trStatus = -7;
  IOTR00(2);
  const std::vector<std::string> out = Out();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], kTable2Heading);
  EXPECT_THAT(out[1], StartsWith(" IERR  2    1   19 1024    2048    1      0      -7"));
}

TEST_F(TraceTest, ControlKindsUseTheFirstTableAndAHeadingEvery25Rows) {
  vk.trKind = 9;
  vk.IPSWCD = 5;
  IOTR00(0);
  EXPECT_THAT(Out(), IsEmpty());  // only the MD switch counts for these kinds
  // A negative switch can open these rows too: -3 is enough here, although 5 in IPSWCD was not.
  vk.IPSWMD = -3;
  for (int k = 0; k < 26; ++k) IOTR00(0);
  const std::vector<std::string> out = Out();
  ASSERT_EQ(out.size(), 28u);
  EXPECT_EQ(out[0],
            " TEXT OP UNIT INDX    N      IP   IA    INDI    IST       MRC     INDE    IPF    IPB  "
            "   IPOS NWTR      NWSI");
  EXPECT_EQ(out[1],
            " ICHK  0    1   19 1024    2048    1      0       0      4096              19      19"
            "       0    0               0");
  // The 26 rows need two headings, 28 lines in all: heading at 0, rows at 1 to 25, the second
  // heading at 26 and the last row at 27.
  EXPECT_EQ(out[26], out[0]);
}

TEST_F(TraceTest, ChainListingFollowsTheBuffers) {
  // Two buffers at 100 and 2000 in the file's chain, head at 19.
  C(18) = 100;
  C(99) = 2000;   // forward link of buffer 100
  C(98) = 19;
  C(100) = 0;
  C(101) = 19;
  C(102) = 7;
  C(1999) = 19;   // back to the head: the walk ends
  C(1998) = 100;
  C(2000) = 1024;
  C(2001) = -19;
  C(2002) = 3;
  vk.trKind = 5;
  // With 4 the chain listing follows the row: heading, row and one line for each of the two
  // buffers. A line shows the buffer's index, its back and forward links, then its three words
  // from the index on.
  vk.IPSWMD = 4;
  IOTR00(1);
  const std::vector<std::string> out = Out();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[2], "            100        19      2000              0        19         7");
  EXPECT_EQ(out[3], "           2000       100        19           1024       -19         3");
}

TEST_F(TraceTest, ChainListingOfADamagedChainEnds) {
  C(18) = 100;
  // The walk can never get back to 19, so it must end by a limit of its own. The listing may add
  // at most 1000 lines to the heading and the row.
  C(99) = 100;  // a buffer that links to itself
  vk.trKind = 3;
  IOTR00(1);
  EXPECT_GT(Out().size(), 2u);
  EXPECT_LE(Out().size(), 2u + 1000u);
}

}  // namespace
}  // namespace velkor::test
