// Start-up of the storage files, and the flush and close of the pool.
#include <algorithm>
#include <functional>
#include <memory>

#include "file_fixture.h"

namespace velkor::test {
namespace {

using pool::Mrc;
using pool::Word;

class StartTest : public FileTest {
 protected:
  // The number of units is the number of files. limits_ gets one element for each of them before
  // the call, and stays a member so that a test can read what MDOP00 put there.
  void Mdop(std::vector<std::int64_t> mnws, std::vector<std::int64_t> units) {
    std::int64_t nwr = 1024;
    limits_.assign(units.size(), 0);
    MDOP00(static_cast<std::int64_t>(units.size()), nwr, mnws, units, limits_);
  }
  std::vector<std::int64_t> limits_;
};

TEST_F(StartTest, ReservedPacketsAndOpenedFiles) {
  // Unit 0 only reserves a packet; 12 and -13 open files. A packet takes 19 words, so the printed
  // indices are 1, 20 and 39, while Word and Mrc address the same packets by 19, 38 and 57.
  Mdop({1, -4096, 1}, {0, 12, -13});
  ASSERT_EQ(vk.IERR, 0);
  const std::vector<std::string> out = Out();
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], "     MD-FILE    1 RESERVED IO PACKET WITH INDEX   1");
  EXPECT_TRUE(Contains(out, "     MD-FILE    2 OPENED ON UNIT  12 WITH INDEX  20 MAX LENGTH="
                            "137438952960 WORDS AND BLOCKSIZE=  4096"));
  // A reserved packet keeps its block size and opens no file.
  EXPECT_EQ(Word(19, 10), -1);
  EXPECT_EQ(Word(19, 12), 1);
  EXPECT_EQ(Word(19, 13), 1);
  EXPECT_EQ(Word(19, 14), 0);
  EXPECT_EQ(Word(19, 16), 19);
  // -4096: opened with sectors of 4096, kept as -4096 (direct transfers).
  EXPECT_EQ(Word(38, 13), -4096);
  EXPECT_EQ(C(20 + 3), 4096);
  EXPECT_EQ(Word(38, 12), 2001);
  EXPECT_EQ(Word(38, 14), kDirectLimit);
  EXPECT_EQ(Word(38, 15), 20);
  EXPECT_EQ(limits_[1], kDirectLimit);
  // Block size 1 is the header's.
  EXPECT_EQ(Word(57, 13), 1024);
  // Three packets fill 3 * 19 = 57 words, so the next block begins at 58.
  EXPECT_EQ(vk.nextBlock, 58);
  // Words 58 to 1,000,000 are 999,943 in number. A buffer takes 1029 of them, the 1024 data words
  // and 5 more, so 971 buffers fit and the remainder is unused.
  EXPECT_EQ(vk.NBUF, (1'000'000 - 58 + 1) / 1029);
}

TEST_F(StartTest, BufferCountFollowsTheWordsLeft) {
  Mdop({1}, {0});
  EXPECT_EQ(vk.NBUF, (1'000'000 - 20 + 1) / 1029);
  struct Case {
    std::int64_t lengt;
    std::vector<std::int64_t> mnws;
    std::int64_t flag;
    const char* line;
  };
  // Size 0 asks for memory mode and is refused with -6 however much room there is. In the second
  // case 3000 - 20 + 1 = 2981 words would hold two buffers of 1029, and that is still too few.
  for (const Case& c :
       {Case{1'000'000, {0}, -6, "     *** MNWS(I)=0 I=       1 ILLEGAL FOR STANDARD VERSION ***"},
        Case{3000, {1}, -2, "     *** BUFFER AREA    2981 WORDS TOO SMALL FOR BUFFER SIZE 1029 WORDS ***"}}) {
    VkResetForTest();
    ClearOut();
    // Set between the reset and the start, because the start works out the buffer area from it.
    vk.LENGT = c.lengt;
    Mdop(c.mnws, {c.mnws[0] == 0 ? 12 : 0});
    EXPECT_EQ(vk.IERR, c.flag);
    EXPECT_TRUE(Contains(Out(), c.line)) << c.line;
    EXPECT_TRUE(Contains(Out(), " *** ERROR RETURN FROM MDOP00 ***"));
  }
}

TEST_F(StartTest, CdStorageOnTwoFiles) {
  Start({0, 0}, 20);
  // Master file and CD-file after the MD-files, the CD-array blocks after them.
  EXPECT_EQ(vk.NCDF, 2);
  // The two MD-file packets have indices 19 and 38, so the master file follows at 57 and the
  // CD-file at 76.
  EXPECT_EQ(vk.cdMaster, 57);
  EXPECT_EQ(vk.cdFile, 76);
  EXPECT_EQ(Mrc(vk.cdMaster), 20 * 1024);
  EXPECT_EQ(vk.cdRecords, 20);
  // The account array took the first CD block.
  EXPECT_EQ(vk.cdBlocks, 1);
  for (std::int64_t ia : {1, 20}) {
    const std::int64_t I = vk.cdFile + 4 * ia;
    EXPECT_EQ(C(I - 3), Word(vk.cdFile, 15));
    EXPECT_EQ(C(I - 2), I);
    EXPECT_EQ(C(I - 1), I);
  }
  // CD-arrays work through the pool, also after the pool was emptied.
  const std::vector<std::int64_t> words{7, 8, 9};
  // Position 2000 lies beyond the first 1024 words of the array, so more than its first block is
  // needed.
  std::int64_t ip = 2000;
  NCDW01(3, ip, 3, words);
  // Emptying the pool between write and read makes the values come from the file; otherwise a
  // buffer could serve them.
  CLOS02();
  std::vector<std::int64_t> back(3);
  ip = 2000;
  NCDR01(3, ip, 3, back);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(back, words);
}

TEST_F(StartTest, CdStartUpLinesAndFailures) {
  std::int64_t nwr = 1024;
  // The MD-files are started first in both halves of the test, since the CD packets are placed
  // after theirs.
  Mdop({1}, {0});
  ClearOut();
  const std::array<std::int64_t, 2> units{10, 11};
  CDOP00(12, nwr, units);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_TRUE(Contains(Out(), "     MASTER-FILE AND CD-FILE OPENED ON UNITS  10 AND  11 FOR   12"
                              " CD-ARRAYS WITH BLOCKSIZE   1024"));
  // CD-arrays in memory are not offered.
  VkResetForTest();
  ClearOut();
  Mdop({1}, {0});
  // The minus sign on the master unit is what asks for memory.
  const std::array<std::int64_t, 2> memory{-10, 11};
  CDOP00(12, nwr, memory);
  EXPECT_EQ(vk.IERR, -6);
  EXPECT_TRUE(Contains(Out(), "     NOT SUFFICIENT SPACE FOR   12 CD-ARRAYS IN         0 LOCATIONS IN CDVMS."));
}

TEST_F(StartTest, StartUpRecordsOfFilesOpenedAtStartUp) {
  Start({12, 0}, 20);
  // File 1 was opened on its unit with an account; file 2 is reserved.
  ASSERT_NE(Word(19, 14), 0);
  // A position holds four characters, so two of them make an eight-character name, padded with
  // blanks.
  EXPECT_EQ(PositionChars(1, 2, 2), "SCRATCH ");
  // The written length as it stood when the record was written.
  const std::vector<std::int32_t> ident = Positions(1, 4, 6);
  EXPECT_EQ(ident, (std::vector<std::int32_t>{6, 2, 2001, 2, 0, 0}));
  EXPECT_EQ(PositionChars(1, 11, 2), "ALLOCATE");
  const std::vector<std::int32_t> account = Positions(1, 13, 3);
  EXPECT_EQ(account, (std::vector<std::int32_t>{21, 1, 0}));
  EXPECT_EQ(PositionChars(1, 35, 2), "IEND    ");
  EXPECT_EQ(Positions(1, 37, 1)[0], 5);
  EXPECT_EQ(Word(38, 14), 0);
}

// ---- flush and close --------------------------------------------------------

TEST_F(FileTest, FlushWritesTheLengthIntoTheIdentificationRecord) {
  Start({0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  // 3000 single values take 1500 words, more than one block of 1024, so the flush has several
  // buffers to deal with.
  const std::vector<float> v = Values(3000, 1.0f);
  const std::int64_t p = WriteArea(1, v);
  ASSERT_EQ(vk.IERR, 0);
  const std::int64_t eod = Mrc(19);
  EXPECT_GT(eod, 1024);
  FLSH02(1);
  ASSERT_EQ(vk.IERR, 0);
  // Words 5 and 6 of the record (L = 7, word 4 = 2).
  EXPECT_EQ(Position("a.qin", 8), eod);
  EXPECT_EQ(Position("a.qin", 9), 0);
  // The data is on disk while its buffers stay pooled, clean.
  float first = 0;
  // Position delivers the raw 32 bits, so the float is rebuilt by copying them; a conversion would
  // change the value.
  const std::int32_t bits = Position("a.qin", static_cast<std::size_t>(p));
  std::memcpy(&first, &bits, 4);
  EXPECT_EQ(first, 1.0f);
  // The buffers of a file form a ring that starts and ends at its index 19. C(L + 1) names the
  // owner, here with a minus sign.
  for (std::int64_t L = C(19 - 1); L != 19; L = C(L - 1)) EXPECT_EQ(C(L + 1), -19);

  // A record of L = 3 gets the length times NSPI in its word 2.
  const std::array<float, 1> three{std::bit_cast<float>(std::int32_t{3})};
  std::int64_t at = 4;
  MAWS02(1, at, 1, three);
  FLSH02(1);
  ASSERT_EQ(vk.IERR, 0);
  // NSPI is 2 here, two single values to a word.
  EXPECT_EQ(Position("a.qin", 5), 2 * eod);
}

TEST_F(FileTest, FlushOfAFileNotOpenPrintsOnlyItsTrace) {
  Start({0, 0});
  // With the trace on, the two lines show that the routine ran and found nothing to do for file 2,
  // which is within range but not open. File 0 is out of range and therefore an error.
  vk.IPSWMD = 1;
  FLSH02(2);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Out(), (std::vector<std::string>{"", "     ENTERING FLSH02", "", "     LEAVING FLSH02"}));
  ClearOut();
  FLSH02(0);
  EXPECT_EQ(vk.IERR, -1);
  EXPECT_TRUE(Contains(Out(), " *** ERROR RETURN FROM FLSH02 ***"));
}

TEST_F(FileTest, CloseEmptiesThePool) {
  Start({0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  // 5000 values take 2500 words, which need at least three blocks, so CLOS02 has several buffers
  // of one file to release besides that of the CD-array.
  const std::vector<float> v = Values(5000, 3.0f);
  const std::int64_t p = WriteArea(1, v);
  const std::vector<std::int64_t> cd{11, 12};
  std::int64_t ip = 1;
  NCDW01(5, ip, 2, cd);
  ASSERT_EQ(vk.IERR, 0);
  CLOS02();
  ASSERT_EQ(vk.IERR, 0);
  // Every buffer is free and zero; no file keeps a chain.
  std::int64_t free = 0;
  const std::int64_t H = vk.IXHASH;
  // Free buffers hang in a ring at H. The bound on the count ends the walk if a broken link never
  // leads back to H, and the comparison with NBUF then fails.
  for (std::int64_t L = C(H - 1); L != H && free <= vk.NBUF; L = C(L - 1)) {
    ++free;
    EXPECT_EQ(C(L + 1), 0);
    const auto data = Words(L + 3, vk.NWR);
    EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](std::int64_t w) { return w == 0; }));
  }
  EXPECT_EQ(free, vk.NBUF);
  // An empty chain points back at its own index, for the file as for the CD-array below.
  EXPECT_EQ(Word(19, 17), 19);
  EXPECT_EQ(C(vk.cdFile + 4 * 5 - 1), vk.cdFile + 4 * 5);
  // What was written comes back from the files.
  std::vector<float> back(5000);
  std::int64_t ipt = p;
  MARS02(1, ipt, 5000, back);
  EXPECT_EQ(back, v);
  std::vector<std::int64_t> cdBack(2);
  ip = 1;
  NCDR01(5, ip, 2, cdBack);
  EXPECT_EQ(cdBack, cd);
}

}  // namespace
}  // namespace velkor::test

namespace velkor::test {
namespace {

using pool::Mrc;
using pool::Word;

TEST_F(StartTest, SaveFilesAsReservedPacketsDirectAndSequential) {
  Mdop({1}, {0});
  ClearOut();
  std::vector<std::int64_t> sizes{512, 256, 128};
  // Unit 0 reserves a packet, the negative unit opens for direct access and the positive one
  // sequentially. The packets follow that of the MD-file, at 20, 39 and 58.
  const std::vector<std::int64_t> units{0, -14, 15};
  SAOP00(3, sizes, units);
  ASSERT_EQ(vk.IERR, 0);
  const std::vector<std::string> out = Out();
  EXPECT_TRUE(Contains(out, "     SAVE-FILE  1 RESERVED IO PACKET WITH INDEX  20"));
  // The limit has more digits than this ten-character field can hold, so asterisks are printed.
  // The line of MDOP00 has a wider field and shows the number.
  EXPECT_TRUE(Contains(out, "     SAVE-FILE  2 OPENED ON UNIT  14 WITH INDEX  39 MAX LENGTH=**********"
                            " WORDS AND BLOCKSIZE=   256 WORDS"));
  EXPECT_TRUE(Contains(out, "     SAVE-FILE  3 OPENED ON UNIT  15 WITH INDEX  58 ON MAGNETIC TAPE"
                            " WITH BLOCKSIZE=   128 WORDS"));
  EXPECT_EQ(Word(38, 13), 512);
  EXPECT_EQ(Word(38, 14), 0);
  EXPECT_EQ(Word(57, 9), 0);
  EXPECT_EQ(Word(57, 14), kDirectLimit);
  // Word 9 tells the two opened kinds apart: 0 for direct access, -1 for sequential.
  EXPECT_EQ(Word(76, 9), -1);
  EXPECT_EQ(Word(76, 14), 1'000'000'000);
  EXPECT_EQ(vk.nextBlock, 77);
  EXPECT_EQ(vk.NSF, 3);
}

// While an error stands every routine returns at once, silent and
// changing nothing.
TEST_F(FileTest, RoutinesDoNothingWhileAnErrorStands) {
  Start({0, 0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  ClearOut();
  vk.IERR = -1;
  // Copied after an open, so the calls are compared with a state in use and not with an empty
  // control area.
  const std::vector<std::int64_t> before(vk.control.begin(), vk.control.end());
  std::int64_t nwr = 1024;
  std::int64_t limit = 0;
  std::int64_t pos = 1;
  std::vector<std::int64_t> sizes{1};
  const std::vector<std::int64_t> units{0};
  const std::array<std::int64_t, 2> cd{10, 11};
  // The names only label a failure. The lambdas run later, in the loop, and refer to the variables
  // above, which must therefore outlive it.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"MAOP02", [&] { Open(2, "NEW", "b.qin"); }},
      {"ALMD03", [&] { ALMD03(1, 1024, 12, limit, "NEW", pos); }},
      {"FLSH02", [&] { FLSH02(1); }},
      {"CLOS02", [&] { CLOS02(); }},
      {"MDOP00", [&] { MDOP00(1, nwr, sizes, units, sizes); }},
      {"SAOP00", [&] { SAOP00(1, sizes, units); }},
      {"CDOP00", [&] { CDOP00(20, 1024, cd); }},
      {"MDST00", [&] { MDST00(); }},
  };
  for (const auto& [name, call] : calls) {
    call();
    EXPECT_EQ(vk.IERR, -1) << name;
    EXPECT_TRUE(Out().empty()) << name;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), vk.control.begin())) << name;
  }
  // A file created on disk would not show in the control area, so it is looked for separately.
  EXPECT_FALSE(std::filesystem::exists("b.qin"));
}

TEST_F(FileTest, FailedOpenReportsWhyAndClearsTheEntry) {
  Start({0});
  EXPECT_EQ(Open(1, "OLD", "missing.qin"), "ERROR");
  EXPECT_EQ(vk.IERR, -1);
  const std::vector<std::string> out = RTrimmed(Out());
  EXPECT_TRUE(Contains(out, " *** ERROR ***, ICAT00 has detected CIO I/O  error:"));
  EXPECT_TRUE(Contains(out, " *** MD-FILE    1 NOT OPENED. UNIT  12 INDEX   1 STATUS:      -1"));
  EXPECT_TRUE(Contains(out, "                  NAME   missing.qin"));
  EXPECT_TRUE(Contains(out, "                  STATUS OLD"));
  // The system's own text goes to the page.
  EXPECT_TRUE(Contains(Page(), "     No such file or directory"));
  EXPECT_FALSE(Contains(out, "ERROR RETURN FROM MAOP02"));
  // Word 14 matters most here, because a limit of 0 is what marks a file as not open.
  for (std::int64_t k = 12; k <= 18; ++k) EXPECT_EQ(Word(19, k), 0) << k;
}

TEST_F(FileTest, RestartTakesTheAccountBackFromTheFile) {
  Start({0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  const std::int64_t p = WriteArea(1, Values(3000, 1.0f));
  ASSERT_GT(p, 0);
  // Taken before the close, because the account in storage is overwritten below.
  const std::int64_t end = Acct(1, 5);
  const std::int64_t eod = Mrc(19);
  MACL02(1);
  ASSERT_EQ(vk.IERR, 0);
  // Another run's account: the restart must bring the file's back.
  std::int64_t ip = 11;
  // This account begins with 1 and the file's own with 2, so a restart that kept it would fail on
  // Acct(1, 1).
  const std::array<std::int64_t, 10> other{1, 0, 0, 0, 1025, 2000, 1025, 0, 0, 0};
  NCDW01(10, ip, 10, other);
  EXPECT_EQ(Open(1, "RESTART", "a.qin"), "RESTART");
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(Mrc(19), eod);
  EXPECT_EQ(Word(19, 12), 2001);
  EXPECT_EQ(Acct(1, 1), 2);
  EXPECT_EQ(Acct(1, 5), end);
  EXPECT_EQ(Acct(1, 6), kDirectLimit + 1);
  EXPECT_TRUE(Contains(Out(), "     MD-FILE    1 ALLOCATION ACCOUNT MODIFIED"));
}

}  // namespace
}  // namespace velkor::test
