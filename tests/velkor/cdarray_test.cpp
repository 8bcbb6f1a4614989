// CD-arrays: growth by writing, block chains and index records, reads
// within the written data, the fill, buffers shared through the pool, and
// damaged index records and chains.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "store_fixture.h"
#include "velkor/line.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives arrays of words that are stored in fixed-size blocks, and checks the data that come back,
// the control words left in the pool and the index file, and the printed reports. Each test calls
// Start with the number of arrays before it makes a transfer. NCDW01 writes, CDAC01 fills by way
// of NCDW01, and NCDR01 and ICDR00 read; they share the pool words seen through C and the flag
// vk.IERR. A standing error turns later transfers into no-ops, so a test that provokes one sets
// the flag back to 0 before it goes on.
class CdArrayTest : public StoreTest {
 protected:
  // The blocks of CD-array ia's chain of buffers by file address: (first
  // pointer, previous, next).
  std::map<std::int64_t, std::array<std::int64_t, 3>> Blocks(std::int64_t ia) {
    // Keyed by address, so the order of the buffers in the chain does not matter. Word n of a
    // buffer holds the address less one, hence the + 1.
    std::map<std::int64_t, std::array<std::int64_t, 3>> out;
    for (std::int64_t n : Chain(Head(ia))) out[C(n) + 1] = {C(n + 3), C(n + 4), C(n + 5)};
    return out;
  }
  std::vector<std::int64_t> Read(std::int64_t ia, std::int64_t ip, std::int64_t nw) {
    // The -99 marks words that the read leaves alone, so a short or refused read shows up in the
    // comparison.
    std::vector<std::int64_t> w(static_cast<std::size_t>(nw), -99);
    NCDR01(ia, ip, nw, w);
    return w;
  }
};

TEST_F(CdArrayTest, OneWordFarOutCreatesEveryBlockBeforeIt) {
  Start({}, 3);
  // The value expected in words that were passed over but never written.
  vk.IZERO = 77;
  const std::array<std::int64_t, 1> one{4242};
  std::int64_t ip = 5000;
  NCDW01(2, ip, 1, one);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ip, 5001);
  // The head word of an array holds its highest written pointer, which bounds later reads.
  EXPECT_EQ(C(Head(2)), 5000);
  const std::vector<std::int64_t> address = {1, 1025, 2049, 3073, 4097};
  const auto blocks = Blocks(2);
  ASSERT_EQ(blocks.size(), 5u);
  // A block of 1024 words carries 1021 data words, so block q starts at pointer 1 + 1021q and
  // address 1 + 1024q. Pointer 5000 lies past 4 * 1021 = 4084 and so falls in the fifth block,
  // which starts at 4085. The outer links are 0.
  for (std::size_t q = 0; q < 5; ++q) {
    const std::int64_t prev = q == 0 ? 0 : address[q - 1];
    const std::int64_t next = q == 4 ? 0 : address[q + 1];
    EXPECT_EQ(blocks.at(address[q]), (std::array<std::int64_t, 3>{
                                         1 + 1021 * static_cast<std::int64_t>(q), prev, next}))
        << "block " << q;
    // The primary index record of array 2 is record 2.
    EXPECT_EQ(Master(1024 + 4 + static_cast<std::int64_t>(q)), address[q]);
  }
  // The entry after the fifth block is still 0, so no block was created beyond the one needed.
  EXPECT_EQ(Master(1024 + 9), 0);
  EXPECT_EQ(vk.cdBlocks, 5);
  // The CD-file's own chain is empty again.
  EXPECT_EQ(C(vk.cdFile - 1), vk.cdFile);

  const std::vector<std::int64_t> all = Read(2, 1, 5000);
  ASSERT_EQ(vk.IERR, 0);
  // The last word is left out of the count because it holds the 4242.
  EXPECT_EQ(std::count(all.begin(), all.end() - 1, 77), 4999);
  EXPECT_EQ(all.back(), 4242);
  EXPECT_EQ(ICDR00(2, 5000), 4242);
  // Pointer 1022 is the first word of the second block, a block that was created only on the way
  // to the fifth.
  EXPECT_EQ(ICDR00(2, 1022), 77);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(CdArrayTest, ArgumentsAndWrittenDataAreChecked) {
  Start({}, 3);
  const std::vector<std::int64_t> data = Ramp(20, 1);
  std::int64_t ip = 1;
  NCDW01(3, ip, 20, data);  // the highest array number is valid
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(Read(3, 1, 20), data);
  EXPECT_EQ(ICDR00(3, 20), 20);
  // Nothing to move: no error, the pointer stays.
  ip = 7;
  NCDW01(3, ip, 0, data);
  EXPECT_EQ(ip, 7);
  EXPECT_EQ(vk.IERR, 0);

  // One past the 20 words written: the pointer is valid, but there is no data behind it, which
  // gives -3 and not the -2 of a bad argument.
  ip = 21;
  std::vector<std::int64_t> w(1);
  NCDR01(3, ip, 1, w);
  EXPECT_EQ(vk.IERR, -3);
  EXPECT_EQ(ip, 21);
  const std::vector<std::string> out = Out();
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], " *** Attempt to read outside written data.");
  EXPECT_EQ(out[2], " *** ERROR RETURN FROM NCDR01 ***");
  EXPECT_EQ(out[3], "     ERROR FLAG = -3");
  EXPECT_EQ(out[5], "     ENTERING NCDR01 : IA=   3 IP=      21 NW=     1");

  struct Case {
    std::int64_t ia, ip, nw;
  };
  // In turn: an array number above the three started, array number 0, pointer 0, and a negative
  // count.
  for (const Case& c : {Case{4, 1, 1}, Case{0, 1, 1}, Case{1, 0, 1}, Case{1, 1, -1}}) {
    vk.IERR = 0;
    ClearOut();
    std::int64_t p = c.ip;
    NCDW01(c.ia, p, c.nw, data);
    EXPECT_EQ(vk.IERR, -2) << c.ia << " " << c.ip << " " << c.nw;
    EXPECT_THAT(Out(), Contains(" *** Input argument in error."));
    EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM NCDW01 ***"));
    // ICDR00 takes no count, so the negative count has no counterpart there.
    if (c.nw < 0) continue;
    vk.IERR = 0;
    EXPECT_EQ(ICDR00(c.ia, c.ip), 0);
    EXPECT_EQ(vk.IERR, -2);
  }
  vk.IERR = 0;
  ClearOut();
  EXPECT_EQ(ICDR00(3, 21), 0);
  EXPECT_EQ(vk.IERR, -3);
  EXPECT_THAT(Out(), Contains("     ENTERING ICDR00 : IA=   3 IP=             21"));
}

TEST_F(CdArrayTest, FillGoesInPiecesOfThreeHundred) {
  Start({}, 6);
  struct Case {
    std::int64_t nw;
    std::vector<std::string> pieces;
  };
  // 301 needs a second piece of one word, 600 splits evenly with no empty third piece, and 0 still
  // makes one call with nothing to move.
  const std::vector<Case> cases = {
      {301, {"     ENTERING NCDW01 : IA=   5 IP=      1 NW=   300",
             "     ENTERING NCDW01 : IA=   5 IP=    301 NW=     1"}},
      {600, {"     ENTERING NCDW01 : IA=   5 IP=      1 NW=   300",
             "     ENTERING NCDW01 : IA=   5 IP=    301 NW=   300"}},
      {0, {"     ENTERING NCDW01 : IA=   5 IP=      1 NW=     0"}},
  };
  for (const Case& c : cases) {
    // The pieces can be seen only through the trace lines of NCDW01, so tracing is on just for the
    // fill.
    vk.IPSWCD = 2;
    ClearOut();
    std::int64_t ip = 1;
    CDAC01(5, ip, c.nw, -6);
    vk.IPSWCD = 0;
    EXPECT_EQ(ip, 1 + c.nw);
    std::vector<std::string> entering;
    for (const std::string& l : Out())
      if (l.find("ENTERING NCDW01") != std::string::npos) entering.push_back(l);
    EXPECT_EQ(entering, c.pieces) << c.nw;
    EXPECT_THAT(Out(), Contains("     ENTERING CDAC01 : IARR=     5 IP=     1 NW=" +
                                Line().i(c.nw, 6).str() + " ICD=    -6"));
  }
  EXPECT_EQ(ICDR00(5, 600), -6);
  // Still 600 after the last case, since a fill of 0 words does not shorten the array.
  EXPECT_EQ(C(Head(5)), 600);
  // A failing piece makes the fill fail with -1.
  ClearOut();
  std::int64_t ip = 1;
  // Array 7 is above the six started, so NCDW01 refuses the first piece, and the fill reports its
  // own -1 in place of that flag.
  CDAC01(7, ip, 10, 1);
  EXPECT_EQ(vk.IERR, -1);
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM CDAC01 ***"));
  EXPECT_THAT(Out(), Contains("     ERROR FLAG = -1"));
}

TEST_F(CdArrayTest, TransfersCrossBlocksAndContinuationRecords) {
  vk.NWR = 16;  // 13 data words to a block and 13 entries to an index record
  Start({}, 2);
  std::vector<std::int64_t> data = Ramp(400, 1000);
  std::int64_t ip = 1;
  NCDW01(1, ip, 400, data);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ip, 401);
  EXPECT_EQ(vk.cdBlocks, 31);  // 400 / 13 rounded up
  // Blocks 13 ... 25 and 26 ... 30 are entered in two continuation records.
  EXPECT_EQ(vk.cdRecords, 4);
  const std::int64_t first = Master(3);
  // Records 1 and 2 are the primary ones, so the first continuation is record 3 and starts at word
  // 2 * 16 + 1 = 33. Word 2 of a record links back, word 3 links on, and 0 ends the chain.
  EXPECT_EQ(first, 2 * 16 + 1);
  EXPECT_EQ(Master(first + 1), 1);           // back to the primary record
  EXPECT_EQ(Master(first + 2), 3 * 16 + 1);  // on to the next one
  EXPECT_EQ(Master(3 * 16 + 2), first);
  EXPECT_EQ(Master(3 * 16 + 3), 0);
  EXPECT_EQ(Read(1, 1, 400), data);
  // Pointer 170 = 13 * 13 + 1 is the first word of block 13, the first block that is entered in a
  // continuation record.
  EXPECT_EQ(ICDR00(1, 170), 1169);
  // A part in the middle.
  std::vector<std::int64_t> mid(30);
  std::iota(mid.begin(), mid.end(), -30);
  // Words 100 to 129 begin inside block 7 and end inside block 9. The neighbours 99 and 130 lie in
  // those same blocks and must keep their old values.
  ip = 100;
  NCDW01(1, ip, 30, mid);
  EXPECT_EQ(Read(1, 100, 30), mid);
  EXPECT_EQ(Read(1, 99, 1)[0], 1098);
  EXPECT_EQ(Read(1, 130, 1)[0], 1129);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(CdArrayTest, ABufferedBlockTouchesNeitherFile) {
  Start({}, 2);
  std::vector<std::int64_t> data = Ramp(10, 1);
  std::int64_t ip = 1;
  NCDW01(1, ip, 10, data);
  // Called after the first write, so that the checks at the end cover only the second write and
  // the read. The units are the file numbers less 18.
  ICNT00(vk.cdMaster - 18);
  ICNT00(vk.cdFile - 18);
  ip = 5;
  NCDW01(1, ip, 3, data);
  EXPECT_EQ(Read(1, 1, 10), (std::vector<std::int64_t>{1, 2, 3, 4, 1, 2, 3, 8, 9, 10}));
  EXPECT_EQ(ICHK00(vk.cdMaster - 18, vk.cdMaster - 18), 0);
  EXPECT_EQ(ICHK00(vk.cdFile - 18, vk.cdFile - 18), 0);
}

TEST_F(CdArrayTest, ArraysShareASmallPoolThroughTheFiles) {
  vk.NWR = 16;
  // Room for only a few buffers: blocks go to the CD-file and come back.
  Start({}, 3, 400);
  // Each array needs 16 blocks of 13 words, 48 in all, so at most six buffers cannot hold them and
  // the data must pass through the CD-file.
  ASSERT_LE(vk.NBUF, 6);
  std::vector<std::vector<std::int64_t>> data(3);
  for (std::int64_t ia = 1; ia <= 3; ++ia) data[static_cast<std::size_t>(ia - 1)] =
      Ramp(200, 1000 * ia);
  // Interleaved writes of 13 words.
  for (std::int64_t at = 1; at <= 200; at += 13) {
    for (std::int64_t ia = 1; ia <= 3; ++ia) {
      std::int64_t ip = at;
      // The last round starts at 196 and has only 5 words left.
      const std::int64_t n = std::min<std::int64_t>(13, 201 - at);
      NCDW01(ia, ip, n, std::span(data[static_cast<std::size_t>(ia - 1)])
                            .subspan(static_cast<std::size_t>(at - 1)));
    }
  }
  ASSERT_EQ(vk.IERR, 0);
  for (std::int64_t ia = 3; ia >= 1; --ia) EXPECT_EQ(Read(ia, 1, 200), data[static_cast<std::size_t>(ia - 1)]);
  // Backwards, word by word: each step finds the previous block by its link.
  for (std::int64_t p = 200; p >= 1; p -= 7) EXPECT_EQ(ICDR00(2, p), 2000 + p - 1) << p;
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(C(vk.cdFile - 1), vk.cdFile);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(CdArrayTest, AnIndexEntryBeyondTheCdFileIsRetriedFiftyTimes) {
  Start({}, 2);
  // A damaged primary record: block 0 of array 1 lies beyond the CD-file.
  const std::array<std::int64_t, 1> far{100 * 1024 + 1};
  // Word 4 of the primary record of array 1 is its entry for block 0.
  std::int64_t at = 4;
  ASSERT_GT(IBWT02(vk.cdMaster, 1, far, at), 0);
  std::vector<std::int64_t> w(1);
  std::int64_t ip = 1;
  const std::array<std::int64_t, 1> one{1};
  NCDW01(1, ip, 1, one);
  EXPECT_EQ(vk.IERR, -1);
  EXPECT_EQ(ip, 1);
  std::vector<std::string> flags;
  for (const std::string& l : Out())
    if (l.rfind("     FLAG =", 0) == 0) flags.push_back(l);
  // The first try and fifty retries print one line each.
  ASSERT_EQ(flags.size(), 51u);
  EXPECT_EQ(flags[0], "     FLAG =-20");
  EXPECT_EQ(flags[3], "     FLAG =-80");
  // The printed flag grows with the tries, and after -80 it no longer fits its three columns: -100
  // needs four, so asterisks appear.
  EXPECT_EQ(flags[4], "     FLAG =***");
  EXPECT_THAT(Out(), Contains(" *** WARNING FROM IWRB01 ***"));
  EXPECT_THAT(Out(), Contains("     Error reading from CD-file. ISTUS=   -20"));
  EXPECT_THAT(Out(), Contains("     ERROR FLAG = -2"));
  EXPECT_THAT(Out(), Contains("     INPUT ARGUMENTS : IA=   1 JJ=       1 INDI=" +
                              Line().i(Head(1), 5).str()));
}

TEST_F(CdArrayTest, AnImpossibleChainLinkIsReported) {
  Start({}, 2);
  std::int64_t ip = 1;
  const std::array<std::int64_t, 1> one{1};
  NCDW01(1, ip, 1, one);
  // The word two before the head is the back link of the chain of array 2.
  C(Head(2) - 2) = 5;  // a back link in front of the control blocks
  ClearOut();
  // The read is refused for lack of written data before the chain is followed, so the damaged link
  // shows only in the write below.
  EXPECT_EQ(ICDR00(2, 1), 0);
  EXPECT_EQ(vk.IERR, -3);  // nothing written to array 2
  vk.IERR = 0;
  ip = 1;
  NCDW01(2, ip, 1, one);
  EXPECT_EQ(vk.IERR, -1);
  EXPECT_THAT(Out(), Contains("     A buffer pointer has an impossible value."));
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM IWRB01 ***"));
  EXPECT_THAT(Out(), Contains("     ERROR FLAG = -1"));
}

TEST_F(CdArrayTest, NothingHappensWhileAnErrorStands) {
  Start({}, 2);
  std::int64_t ip = 1;
  const std::array<std::int64_t, 1> one{5};
  NCDW01(1, ip, 1, one);
  vk.IERR = -1;
  // With full tracing on, the empty output further down shows that the calls return before they
  // print anything.
  vk.IPSWCD = 3;
  ip = 1;
  NCDW01(1, ip, 1, one);
  std::vector<std::int64_t> w(1, -9);
  NCDR01(1, ip, 1, w);
  CDAC01(1, ip, 5, 0);
  EXPECT_EQ(ICDR00(1, 1), 0);
  EXPECT_EQ(ip, 1);
  EXPECT_EQ(w[0], -9);
  EXPECT_EQ(vk.direction, 2);
  EXPECT_THAT(Out(), IsEmpty());
  vk.IERR = 0;
  vk.IPSWCD = 0;
  // The fill with 0 did not reach the data either: the 5 from the first write is still there.
  EXPECT_EQ(ICDR00(1, 1), 5);
}

TEST_F(CdArrayTest, TraceLinesOfTheTransfers) {
  Start({}, 2);
  vk.IPSWCD = 3;
  const std::vector<std::int64_t> data = Ramp(12, 1);
  std::int64_t ip = 1;
  NCDW01(1, ip, 12, data);
  // The lines of NCDR01 stand inside those of NCDW01 because the write moves its data through
  // NCDR01. The values follow ten to a line, so 12 words take two lines.
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "", "     ENTERING NCDW01 : IA=   1 IP=      1 NW=    12",
                       "", "     ENTERING NCDR01 : IA=   1 IP=       1 NW=    12",
                       "", "     LEAVING NCDR01 : IP=      13",
                       "                                1       2       3       4       5       6"
                       "       7       8       9      10",
                       "                               11      12",
                       "", "     LEAVING NCDW01 : IP=     13"}));
  ClearOut();
  EXPECT_EQ(ICDR00(1, 12), 12);
  // A single-word read prints its value in the leaving line and has no list of data, even at the
  // same trace level.
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "", "     ENTERING ICDR00 : IA=   1 IP=             12",
                       "", "     LEAVING ICDR00 : ICDR00=      12"}));
}

}  // namespace
}  // namespace velkor::test
