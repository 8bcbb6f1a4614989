// Start of the data handling system (OPEN00) and the close of MD-files
// (MACL02): argument checks, the control-information header, the error
// lines, closing one file, all files, and a file that is not open.
#include <cstdint>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "platform/fio/edit.h"

namespace velkor::test {
namespace {

using pool::Word;

class DhsTest : public FileTest {
 protected:
  // OPEN00 with NMDF reserved MD-files (unit 0), the CD units 10 and 11;
  // the lines it printed.
  std::vector<std::string> Open00(std::int64_t ncda, std::int64_t nmdf, std::int64_t& nsf,
                                  std::int64_t& nwr) {
    ClearOut();
    const std::vector<std::int64_t> mnws(static_cast<std::size_t>(nmdf > 0 ? nmdf : 0), 1);
    const std::vector<std::int64_t> units(mnws.size(), 0);
    const std::array<std::int64_t, 2> cd{10, 11};
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, cd, units, {});
    return RTrimmed(Out());
  }
  std::vector<std::string> Open00(std::int64_t ncda, std::int64_t nmdf) {
    std::int64_t nsf = 0;
    std::int64_t nwr = 0;
    return Open00(ncda, nmdf, nsf, nwr);
  }
};

// The first check that fails ends the start with its code; the error
// lines and the entry dump are printed even when the start is silent.
TEST_F(DhsTest, ArgumentsOutsideTheirRangesAreRefused) {
  struct Case {
    std::int64_t ncda, nmdf, nsf;
    std::int64_t code;
  };
  for (const Case& c : {Case{201, 0, 0, -2}, Case{-1, 0, 0, -2}, Case{0, 26, 0, -3},
                        Case{0, -1, 0, -3}, Case{0, 0, 26, -4}, Case{0, 0, -26, -4}}) {
    SCOPED_TRACE(std::to_string(c.ncda) + " " + std::to_string(c.nmdf) + " " + std::to_string(c.nsf));
    vk.IPSWAL = -1;
    std::int64_t nsf = c.nsf;
    std::int64_t nwr = 0;
    const std::vector<std::string> out = Open00(c.ncda, c.nmdf, nsf, nwr);
    EXPECT_EQ(vk.IERR, c.code);
    EXPECT_EQ(nsf, c.nsf < 0 ? -c.nsf : c.nsf) << "the sign of NSF is restored";
    ASSERT_GE(out.size(), 8u);
    const std::vector<std::string> head(out.begin(), out.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "", "", "", " *** ERROR RETURN FROM OPEN00 ***", "",
                        "     ERROR FLAG =" + platform::fio::EditI(static_cast<int>(c.code), 3), "",
                        "     ENTERING OPEN00 : NCDA=" + platform::fio::EditI(static_cast<int>(c.ncda), 4) +
                            " NMDF=" + platform::fio::EditI(static_cast<int>(c.nmdf), 4) +
                            " NSF=" + platform::fio::EditI(static_cast<int>(nsf), 4) + " NWR= 1024"}));
  }
}

TEST_F(DhsTest, FailureLinesAndDumpOfTheArrays) {
  vk.IPSWAL = -1;
  EXPECT_EQ(Open00(201, 0), (std::vector<std::string>{
                                "", "", "", " *** ERROR RETURN FROM OPEN00 ***", "",
                                "     ERROR FLAG = -2", "",
                                "     ENTERING OPEN00 : NCDA= 201 NMDF=   0 NSF=   0 NWR= 1024", "",
                                "     MCDFU=", "         10    11"}));
  // An MD-file with a unit needs ten CD-arrays: checked after the others.
  ClearOut();
  std::int64_t nsf = 0, nwr = 0;
  const std::vector<std::int64_t> mnws{1};
  const std::vector<std::int64_t> units{12};
  const std::array<std::int64_t, 2> cd{10, 11};
  OPEN00(9, 1, nsf, nwr, {}, mnws, cd, units, {});
  EXPECT_EQ(vk.IERR, -2);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "", "", "", " *** ERROR RETURN FROM OPEN00 ***", "",
                                 "     ERROR FLAG = -2", "",
                                 "     ENTERING OPEN00 : NCDA=   9 NMDF=   1 NSF=   0 NWR= 1024", "",
                                 "     MNWS=", "          1", "", "     MCDFU=", "         10    11", "",
                                 "     MMDFU=", "         12"}));
}

TEST_F(DhsTest, LimitsOfTheCountsAreAccepted) {
  Open00(200, 0);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(vk.NCDA, 200);
  VkResetForTest();
  platform::fio::FioResetForTest();
  platform::fio::OpenMemory(6, platform::fio::Form::Formatted);
  Open00(0, 25);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(vk.NMDF, 25);
}

TEST_F(DhsTest, HeaderAndTheWordsPerRecordInForce) {
  for (const std::int64_t given : {0, 1}) {
    VkResetForTest();
    ClearOut();
    std::int64_t nsf = 0;
    std::int64_t nwr = given;
    const std::vector<std::string> out = Open00(0, 0, nsf, nwr);
    EXPECT_EQ(vk.IERR, 0);
    EXPECT_EQ(nwr, 1024) << given;
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 5),
              (std::vector<std::string>{
                  "1    CONTROL INFORMATION FROM VELKOR DATA HANDLING SYSTEM.",
                  "     " + std::string(53, '*'), "",
                  "     Subroutine library version : VELKOR 8.4-02 /30-MAY-2011/DP", ""}));
  }
  // Silent: nothing at all.
  VkResetForTest();
  vk.IPSWAL = -1;
  EXPECT_TRUE(Open00(0, 0).empty());
  // Above 2: the entry dump (before the words per record are settled) and
  // the leaving line as well.
  VkResetForTest();
  vk.IPSWAL = 3;
  const std::vector<std::string> out = Open00(0, 0);
  EXPECT_TRUE(Contains(out, "     ENTERING OPEN00 : NCDA=   0 NMDF=   0 NSF=   0 NWR=    0"));
  EXPECT_EQ(out.back(), "     LEAVING OPEN00");
}

// File numbers are taken modulo 2^30: the end of the program's 2^32
// closes every file, 2^32 + 3 file 3 alone.
TEST_F(DhsTest, CloseTakesTheFileNumberModuloTwoToThe30) {
  Start({0, 0, 0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  ASSERT_EQ(Open(3, "NEW", "c.qin", 14), "EMPTY");
  MACL02((std::int64_t{1} << 32) + 3);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Word(19 * 3, 14), 0) << "file 3 closed";
  EXPECT_NE(Word(19, 14), 0) << "file 1 still open";
  ASSERT_EQ(Open(3, "OLD", "c.qin", 14), "EMPTY");
  MACL02(std::int64_t{1} << 32);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Word(19, 14), 0);
  EXPECT_EQ(Word(19 * 3, 14), 0);
}

TEST_F(DhsTest, CloseOfAFileNotOpenIsAWarningOnly) {
  Start({0, 0, 0});
  MACL02(3);
  EXPECT_EQ(vk.IERR, 209);
  const std::vector<std::string> out = RTrimmed(Out());
  EXPECT_EQ(out.at(0), " *** MD-FILE    3 IS NOT OPEN.");
  EXPECT_EQ(out.at(1).substr(0, 11), "     NIPREA");
  EXPECT_FALSE(Contains(out, "ERROR RETURN FROM MACL02"));
  // A number beyond the files opened is an error.
  vk.IERR = 0;
  ClearOut();
  MACL02(4);
  EXPECT_EQ(vk.IERR, -201);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 " *** FILE NUMBER IS WRONG       4 MAXIMUM       3", "", "", "",
                                 " *** ERROR RETURN FROM MACL02 ***", "", "     ERROR FLAG = -201"}));
}

// An error left by an earlier transfer does not keep the close from
// writing the file's buffers; the close leaves that error standing.
TEST_F(DhsTest, CloseWritesTheBuffersWhileAnErrorStands) {
  Start({0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  const std::vector<float> v = Values(3000, 7.0f);
  const std::int64_t p = WriteArea(1, v);
  ASSERT_EQ(vk.IERR, 0);
  vk.IERR = -7;
  MACL02(1);
  EXPECT_EQ(vk.IERR, -7);
  EXPECT_EQ(Word(19, 14), 0) << "closed";
  vk.IERR = 0;
  ASSERT_EQ(Open(1, "OLD", "a.qin"), "OLD");
  std::vector<float> back(v.size());
  std::int64_t ipt = p;
  MARS02(1, ipt, static_cast<std::int64_t>(back.size()), back);
  EXPECT_EQ(back, v);
}

}  // namespace
}  // namespace velkor::test
