// Allocation accounts: the account array written at start-up, its restart,
// the dump, and the CD-array pointer table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "store_fixture.h"
#include "velkor/line.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the bookkeeping kept in CD-array 10: a ten-word header, ten words for each file, then a
// table with one pointer for each CD-array. ALOP03 lays this out, ALRE03 changes it on a restart,
// ALDU03 prints it, and IACD03, RECD03 and NFCD03 work on the pointers. The tests read the raw
// words back, through Words10 or single-word reads, and compare the printed lines. An error code
// in vk.IERR stands until a test sets it back to zero, and output gathers until ClearOut, so both
// need resetting between steps of one test.
class AccountTest : public StoreTest {
 protected:
  std::vector<std::int64_t> Words10(std::int64_t from, std::int64_t n) {
    std::vector<std::int64_t> w(static_cast<std::size_t>(n));
    NCDR01(10, from, n, w);
    return w;
  }
};

TEST_F(AccountTest, OpensAccountsAndHandsOutOneListBlockEach) {
  Start({{"a.qin"}, {"b.qin"}}, 12);
  const std::vector<std::int64_t> flags = {1, 0};
  const std::vector<std::int64_t> limits = {5000, 6000};
  ALOP03(1024, flags, limits);
  ASSERT_EQ(vk.IERR, 0);
  // The second word is the block length, three less than the first argument: 1024 - 3 = 1021. The
  // last word is where the pointer table starts, behind the header and two file accounts of ten
  // words: 10 * (2 + 1) + 1 = 31.
  EXPECT_EQ(Words10(1, 10), (std::vector<std::int64_t>{1024, 1021, 0, 0, 0, 0, 0, 0, 0, 31}));
  // The sixth word is the limit plus one, 5000 + 1 = 5001. The eighth is the start of the file's
  // list block, the first word after the 1021 words of the header block.
  EXPECT_EQ(Words10(11, 10),
            (std::vector<std::int64_t>{1, 0, 0, 0, 1025, 5001, 1025, 1022, 0, 0}));
  // A file with flag 0 still gets its start values and limit; only its first word and its list
  // block pointer stay zero.
  EXPECT_EQ(Words10(21, 10), (std::vector<std::int64_t>{0, 0, 0, 0, 1025, 6001, 1025, 0, 0, 0}));
  // The pointer table, words 31 ... 42: all 1 but the entry of array 10,
  // which stands after file 1's list block 1022 ... 2042.
  std::vector<std::int64_t> table(12, 1);
  table[9] = 2043;
  EXPECT_EQ(Words10(31, 12), table);
  EXPECT_EQ(C(Head(10)), 2042);  // written up to the list block's end
  const std::vector<std::int64_t> block = Words10(1022, 1021);
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::int64_t v) { return v == 0; }));
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "     ALLOCATION ACCOUNT OPENED FOR  12 CD-ARRAYS",
                       "     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO.   1"}));
  // A block asked for later never overlaps the files' blocks.
  EXPECT_EQ(IACD03(10, 1021), 2043);
}

// Only flagged files use up a block, so file 3 follows directly on file 1: 1022 + 1021 = 2043. The
// pointer for array 10 then stands at 2043 + 1021 = 3064.
TEST_F(AccountTest, ListBlocksOfSeveralFilesNeverCoincide) {
  Start({{"a.qin"}, {"b.qin"}, {"c.qin"}}, 20);
  vk.IPSWAL = -1;
  const std::vector<std::int64_t> flags = {1, 0, 1};
  const std::vector<std::int64_t> limits = {1, 1, 1};
  ALOP03(1024, flags, limits);
  EXPECT_EQ(Acct(1, 8), 1022);
  EXPECT_EQ(Acct(2, 8), 0);
  EXPECT_EQ(Acct(3, 8), 2043);
  // With three files the table starts at 10 * (3 + 1) + 1 = 41, and the entry of array 10 is nine
  // words further on.
  EXPECT_EQ(ICDR00(10, 41 + 9), 3064);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(AccountTest, WithoutAccountsTheTableStillStandsAfterTheHeader) {
  Start({{"a.qin"}}, 10);
  const std::vector<std::int64_t> flags = {0};
  const std::vector<std::int64_t> limits = {100};
  ALOP03(1024, flags, limits);
  EXPECT_EQ(Acct(1, 1), 0);
  EXPECT_EQ(ICDR00(10, 21 + 9), 1022);
  EXPECT_EQ(Out(), (std::vector<std::string>{"     ALLOCATION ACCOUNT OPENED FOR  10 CD-ARRAYS"}));
}

TEST_F(AccountTest, RestartDividesTheLimitByThePrecision) {
  Start({{"a.qin"}, {"b.qin"}}, 12);
  // Set before ALOP03, yet opening still stores the full 1000 + 1. Only the restart divides: 1000
  // / 2 + 1 = 501.
  pool::Word(19, 12) = 2002;  // file 1: two words to a value
  const std::vector<std::int64_t> flags = {1, 1};
  const std::vector<std::int64_t> limits = {1000, 1000};
  ALOP03(1024, flags, limits);
  EXPECT_EQ(Acct(1, 6), 1001);
  // A mark in a word that the restart must not touch; it has to survive ALRE03.
  SetAcct(1, 3, 77);
  ClearOut();
  const std::vector<std::int64_t> later = {1000, 0};
  ALRE03(1000, flags, later);
  EXPECT_EQ(Acct(1, 6), 501);
  EXPECT_EQ(Acct(2, 6), 1001);  // no limit given: left
  EXPECT_EQ(Acct(1, 3), 77);
  EXPECT_EQ(ICDR00(10, 2), 997);
  // File 2 is reported as modified too, although its limit of 0 left the stored value alone.
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.   1",
                       "     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.   2"}));
}

TEST_F(AccountTest, WithoutAccountArrayNothingIsWritten) {
  // Nine CD-arrays mean that there is no array 10 to hold the accounts. Both calls must then
  // return without an error or a message, and without writing into the last array instead.
  Start({{"a.qin"}}, 9);
  const std::vector<std::int64_t> flags = {1};
  ALOP03(1024, flags, flags);
  ALRE03(1024, flags, flags);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_THAT(Out(), IsEmpty());
  EXPECT_EQ(C(Head(9)), 0);
}

TEST_F(AccountTest, DumpOfAnAccount) {
  StartWithAccounts({{"a.qin"}, {"b.qin"}});
  SetAcct(2, 1, 0);
  ALDU03(2);
  EXPECT_EQ(Out(), (std::vector<std::string>{"", " Dump of allocation account of file  2", "",
                                             "     This is a Non-Allocation file"}));
  ClearOut();
  vk.IERR = -1;
  ALDU03(1);
  EXPECT_EQ(Out(), (std::vector<std::string>{"", " Dump of allocation account of file  1", "",
                                             "     Dump is prohibited by the error flag"}));
  vk.IERR = 0;
  ClearOut();
  ALDU03(7);  // no such file
  EXPECT_EQ(Out(), (std::vector<std::string>{"", " Dump of allocation account of file  7"}));
  ClearOut();
  ALDU03(1);
  const std::int64_t limit = pool::Word(19, 14) + 1;
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "", " Dump of allocation account of file  1",
                       "     Main parameters: ISAV=     0 IPSL1=              0 IPSL2=              0",
                       "                                  IPL1 =           1025 IPL2 =" +
                           Line().i(limit, 15).str(),
                       "                      IPLU=  1025 IPRFI=        1022", "",
                       "     Internal free areas:   START      LENGTH    DISTANCE",
                       "                          None"}));
  // A spare area and list entries, one of them empty; distances in list
  // order from the previous entry's end.
  SetAcct(1, 3, 5000);
  SetAcct(1, 4, 5100);
  // File 1's list block starts at 1022 with a link word, left at zero here. The entry count
  // follows at 1023, then one pair for each entry: the start and the first position after the end,
  // so 3000 and 3200 give a length of 200.
  Put10(1023, 3);
  Put10(1024, 3000);
  Put10(1025, 3200);
  Put10(1026, 0);
  Put10(1027, 0);
  Put10(1028, 2000);
  Put10(1029, 2050);
  ClearOut();
  ALDU03(1);
  const std::vector<std::string> out = Out();
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[7], "                             5000         100");
  EXPECT_EQ(out[8], "                             3000         200        3000");
  // The empty entry before this one prints no line but still counts as the previous entry. Its end
  // is 0, so the distance is 2000 - 0 and not 2000 - 3200.
  EXPECT_EQ(out[9], "                             2000          50        2000");
  // The total includes the spare area: 100 + 200 + 50 = 350.
  EXPECT_EQ(out[11], "     Internal free areas total length:       350   Number of empty entries     1");
}

TEST_F(AccountTest, LongListsPrintTheirFirstAreasOnly) {
  StartWithAccounts({{"a.qin"}});
  // Three blocks of 509 entries each, linked.
  std::int64_t start = 100;
  for (std::int64_t b = 0; b < 3; ++b) {
    const std::int64_t P = 1022 + b * 1021;
    // The first word links to the next block, and zero ends the chain. With the count and 509
    // pairs a block takes 2 + 2 * 509 = 1020 words, which fits the 1021 available.
    std::vector<std::int64_t> words = {b < 2 ? P + 1021 : 0, 509};
    for (int i = 0; i < 509; ++i, start += 10) {
      words.push_back(start);
      words.push_back(start + 5);
    }
    std::int64_t ip = P;
    NCDW01(10, ip, static_cast<std::int64_t>(words.size()), words);
  }
  ASSERT_EQ(vk.IERR, 0);
  const auto areaLines = [&] {
    std::size_t n = 0;
    // An area line with a distance is 57 characters long, but so is the column heading. The
    // heading has a letter at index 5, where area lines have a blank.
    for (const std::string& l : Out()) n += l.size() == 57 && l[5] == ' ' ? 1 : 0;
    return n;
  };
  ClearOut();
  ALDU03(1);
  EXPECT_EQ(areaLines(), 999u);
  // The total covers the entries that were not printed as well: 3 * 509 = 1527 areas of length 5
  // make 7635.
  EXPECT_THAT(Out(), Contains("     Internal free areas total length:      7635   Number of empty entries     0"));
  vk.IPSWAL = 3;
  ClearOut();
  ALDU03(1);
  EXPECT_EQ(areaLines(), 1527u);
}

TEST_F(AccountTest, CdArraySpaceIsHandedOutAndGivenBack) {
  StartWithAccounts({{"a.qin"}});
  EXPECT_EQ(IACD03(5, 100), 1);
  EXPECT_EQ(IACD03(5, 100), 101);
  // A request for zero elements returns the first free element without moving the pointer, so the
  // tests use it to look at the pointer.
  EXPECT_EQ(IACD03(5, 0), 201);
  RECD03(5, 1, 100);  // not the last stretch: nothing
  EXPECT_EQ(IACD03(5, 0), 201);
  // This stretch ends at 101 + 100 = 201, exactly the first free element, so the pointer goes back
  // to 101. The call before it ended at 101, short of the pointer, and changed nothing.
  RECD03(5, 101, 100);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(IACD03(5, 50), 101);
  EXPECT_THAT(Out(), IsEmpty());
  ClearOut();
  IACD03(5, 50);  // first free element 201
  // The stretch would end at 150 + 100 = 250, beyond the first free element 201. That is an error,
  // unlike a stretch that ends too early.
  RECD03(5, 150, 100);
  EXPECT_EQ(vk.IERR, -3);
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "", "", "", " *** ERROR RETURN FROM RECD03 ***", "", "     ERROR FLAG = -3",
                       "", "     ENTERING RECD03 : IARR=     5 IP=   150 NW=   100", "",
                       "     FIRST FREE ELEMENT IN CD-ARRAY:   201"}));
  vk.IERR = 0;
  ClearOut();
  EXPECT_EQ(IACD03(5, -1), 151);  // the previous result
  EXPECT_EQ(vk.IERR, -2);
  // While the error stands the previous result comes back, silently.
  ClearOut();
  EXPECT_EQ(IACD03(6, 10), 151);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(AccountTest, APointerOfZeroIsWarnedAboutAndStartsAfresh) {
  StartWithAccounts({{"a.qin"}});
  // Word 10 of the header gives the start of the table, and entry N lies N - 1 words after it.
  Put10(ICDR00(10, 10) + 5, 0);  // entry of CD-array 6
  EXPECT_EQ(IACD03(6, 10), 1);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "", "     ENTERING IACD03 : IARR=     6 NW=    10", "", "", "",
                       " *** WARNING FROM IACD03 *** FLAG =  2 ALLOCATION POINTER IS NEGATIVE. "
                       "IP=     0",
                       "", "     LEAVING IACD03 : IP=     1"}));
  EXPECT_EQ(IACD03(6, 0), 11);
}

TEST_F(AccountTest, RoomLeftInACdArray) {
  StartWithAccounts({{"a.qin"}});
  pool::Word(vk.cdFile, 14) = 10241;
  pool::Mrc(vk.cdFile) = 2048;
  C(Head(5)) = 300;
  // The room counts from the given position: 201 + 8268 = 8469, the same end that 8269 + 200 gives
  // below.
  EXPECT_EQ(NFCD03(5, 201), 8268);
  // No room: the entry stays.
  EXPECT_EQ(IACD03(5, 8268), 1);
  EXPECT_EQ(IACD03(5, 0), 8269);
  EXPECT_EQ(NFCD03(5, 8269), 200);
  ClearOut();
  EXPECT_EQ(IACD03(5, 201), 8269);
  EXPECT_EQ(vk.IERR, -3);
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM IACD03 ***"));
  EXPECT_THAT(Out(), Contains("     ENTERING IACD03 : IARR=     5 NW=   201"));
  vk.IERR = 0;
  // The refused request for 201 left the pointer at 8269, so once the error is cleared, a request
  // for exactly the 200 that remain succeeds from the same place.
  EXPECT_EQ(IACD03(5, 200), 8269);
  EXPECT_EQ(IACD03(5, 0), 8469);
}

}  // namespace
}  // namespace velkor::test
