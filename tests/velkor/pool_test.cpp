// The buffer pool: set-up, look-up and steal, block reads and writes with
// direct transfers, clearing and write-behind, and a pool of three buffers
// under pressure.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "pool_fixture.h"
#include "velkor/cio.h"
#include "velkor/mdfile.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using pool::HashEntry;
using pool::Mrc;
using pool::Outstanding;
using pool::PooledBuffer;

// A control array of 3400 words holds three buffers of 1024 words.
constexpr std::int64_t kThreeBuffers = 3400;
// NEXT after the one control block of a start-up with one file: the word
// where the pool begins.
constexpr std::int64_t kPoolStart = kBlockLen + 1;
// A control array of 80000 words holds a pool big enough to move several
// blocks in one transfer, small enough to fill in a test.
constexpr std::int64_t kSeventyBuffers = 80'000;

// The first prime above the odd number c.
std::int64_t PrimeAfter(std::int64_t c) {
  for (std::int64_t q = c + 2;; q += 2) {
    bool prime = true;
    for (std::int64_t d = 3; d * d <= q && prime; d += 2) prime = q % d != 0;
    if (prime) return q;
  }
}

TEST_F(PoolTest, SetUpLaysOutTableAndBuffers) {
  StartUp({{"a.dat"}}, 1'000'000, false);
  ASSERT_EQ(vk.nextBlock, kPoolStart);
  BUOP01();
  EXPECT_EQ(vk.IERR, 0);
  // From NEXT up (velkor/pool.h): the free chain's two links, the head H,
  // the first extended buffer at H and NWHASH at H+1, the table from H+3,
  // then the buffers of NWR+5 words, the first one's links right after the
  // table.  The table holds three entries for each buffer that fits into
  // the words from H+1 up to the 200-word packet area under LENGT when every
  // buffer is charged its words and its three entries; NWHASH is the first
  // prime above that count made odd.  The buffers are as many as fit from
  // the first one's links up to the packet area.
  const std::int64_t top = vk.LENGT - 200;  // the last word below the packet area
  const std::int64_t H = kPoolStart + 2;
  const std::int64_t charged = (top - (H + 1) + 1) / (vk.NWR + 8);
  const std::int64_t nwhash = PrimeAfter((3 * charged) | 1);
  const std::int64_t first = H + 3 + nwhash + 2;
  const std::int64_t length = vk.NWR + 5;
  const std::int64_t buffers = (top - (first - 2) + 1) / length;
  EXPECT_EQ(vk.IXHASH, H);
  EXPECT_EQ(C(H + 1), nwhash);
  EXPECT_EQ(C(H), 0);  // no extended area
  EXPECT_EQ(vk.NBUF, buffers);
  EXPECT_EQ(vk.nextBlock, first);
  EXPECT_EQ(vk.NUSE, 1);
  const std::vector<std::int64_t> free = Chain(vk.IXHASH);
  ASSERT_EQ(free.size(), static_cast<std::size_t>(buffers));
  EXPECT_EQ(free.front(), first);
  EXPECT_EQ(free[1], first + length);
  // The last buffer's last word lies at or below the packet area; one more
  // buffer would reach into it.
  EXPECT_LE(free.back() + 2 + vk.NWR, top);
  EXPECT_GT(free.back() + length + 2 + vk.NWR, top);
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("     HASHING TABLE WITH   2909 ENTRIES AT INDEX   22",
                          "     BUFFER AREA=  997064 BUFFER SIZE=  1024 NUMBER OF BUFFERS=  968"));
}

TEST_F(PoolTest, TableSizeIsThePrimeAboveThreeEntriesABuffer) {
  // n + E' buffers for LENGT = 222 + n * 1032 with one control block.
  struct Case {
    std::int64_t buffers;
    std::int64_t nwhash;
  };
  for (const Case c : {Case{10, 37}, Case{3, 11}, Case{4, 17}}) {
    SCOPED_TRACE(c.buffers);
    StartUp({{"t.dat"}}, 222 + c.buffers * 1032);
    EXPECT_EQ(vk.IERR, 0);
    EXPECT_EQ(C(vk.IXHASH + 1), c.nwhash);
    CioResetForTest();
  }
}

TEST_F(PoolTest, TooSmallAreaFailsWhateverTheSwitches) {
  for (std::int64_t sw : {-1, 0, 2}) {
    SCOPED_TRACE(sw);
    StartUp({{"s.dat"}}, 222 + 2 * 1032, false);
    vk.IPSWAL = sw;
    BUOP01();
    EXPECT_EQ(vk.IERR, -5);
    EXPECT_EQ(vk.NBUF, 2);
    EXPECT_EQ(vk.nextBlock, kPoolStart + 3);  // past the head's words only
    std::vector<std::string> expected{
        "",
        "      *** ERROR RETURN FROM BUOP01 *** ERROR FLAG = -5",
        "",
        "     Insufficient buffer area: LENGTH=  2286 NEXT=   23 LNGTBF= 1029",
        "",
        "      BUFFER AREA=    2263 BUFFER SIZE=  1024 NUMBER OF BUFFERS=    2",
        "",
        "     LEAVING BUOP01"};
    if (sw >= 2) expected.insert(expected.begin(), {"", "     ENTERING BUOP01"});
    EXPECT_EQ(RTrimmed(Out()), expected);
    vk.IERR = 0;
    CioResetForTest();
  }
}

TEST_F(PoolTest, SwitchesGateTheSetUpLines) {
  StartUp({{"a.dat"}}, kThreeBuffers, false);
  vk.IPSWAL = -1;
  BUOP01();
  EXPECT_THAT(Out(), IsEmpty());
  vk.nextBlock = kPoolStart;
  vk.IPSWAL = 2;
  BUOP01();
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("", "     ENTERING BUOP01",
                          "     HASHING TABLE WITH     11 ENTRIES AT INDEX   22",
                          "     BUFFER AREA=    3362 BUFFER SIZE=  1024 NUMBER OF BUFFERS=    3", "",
                          "     LEAVING BUOP01"));
}

TEST_F(PoolTest, ExtendedAreaBuffersJoinThePool) {
  vk.LENEXT = 5 * 1029 + 3;
  StartUp({{"x.dat"}}, kThreeBuffers, false);
  BUOP01();
  // Three main and five extended buffers: the first prime above 3 * 8 + 1.
  EXPECT_EQ(C(vk.IXHASH + 1), 29);
  EXPECT_EQ(C(vk.IXHASH), kExtendedBase + 3);
  EXPECT_EQ(vk.NBUF, 8);
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("     HASHING TABLE WITH     29 ENTRIES AT INDEX   22",
                          "     BUFFER AREA=    3344 BUFFER SIZE=  1024 NUMBER OF BUFFERS=    3",
                          "     EXTENDED BUFFER AREA=        5145 BUFFER SIZE=  1024 NUMBER OF "
                          "BUFFERS=    5",
                          ""));
  // Twenty blocks through eight buffers, five of them on the heap.
  ClearOut();
  for (std::int64_t j = 0; j < 20; ++j) {
    std::int64_t ip = j * 1024 + 1;
    ASSERT_EQ(IBWT02(19, 1024, Ramp(1024, j * 10000), ip), 1024);
  }
  bool heap = false;
  for (std::int64_t b : Chain(19)) heap = heap || b > kControlWords;
  EXPECT_TRUE(heap);
  for (std::int64_t j = 19; j >= 0; --j) {
    std::vector<std::int64_t> back(1024);
    std::int64_t ip = j * 1024 + 1;
    ASSERT_EQ(IBRD02(19, 1024, back, ip), 1024);
    EXPECT_EQ(back, Ramp(1024, j * 10000));
  }
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(PoolTest, SmallExtendedAreasAreChargedButNotUsed) {
  // 1100 words hold one buffer: counted in the table, not in the pool.
  vk.LENEXT = 1100;
  StartUp({{"x.dat"}}, kThreeBuffers);
  EXPECT_EQ(C(vk.IXHASH + 1), 17);  // the first prime above 3 * (3 + 1) + 1
  EXPECT_EQ(vk.NBUF, 3);
  EXPECT_EQ(Chain(vk.IXHASH).size(), 3u);
  // A later set-up reuses the area of the first and allocates nothing.
  vk.LENEXT = 100'000;
  BUOP01();
  EXPECT_EQ(vk.extLast - vk.extFirst + 1, 1097);
}

TEST_F(PoolTest, AreaTooSmallForOneBufferIsReported) {
  vk.LENEXT = 1030;
  StartUp({{"x.dat"}}, kThreeBuffers, false);
  BUOP01();
  const std::vector<std::string> out = RTrimmed(Out());
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0], "   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.");
  EXPECT_EQ(out[1], "     REQUESTED BYTES:      8240  GRANTED BYTES:      8240");
  EXPECT_EQ(vk.NBUF, 3);
}

// A write beyond the written data clears the blocks between the old end and
// the new block on file when LZERO is on.
TEST_F(PoolTest, GapClearing) {
  struct Case {
    bool lzero;
    std::int64_t izero;
    std::size_t fileBytes;
  };
  for (const Case c : {Case{true, 0, 40960}, Case{true, 7, 40960}, Case{false, 0, 8192}}) {
    SCOPED_TRACE(c.izero);
    StartUp({{"gap.dat"}});
    PutOnFile(19, 0, Ramp(1024, 1));
    Mrc(19) = 1000;
    vk.LZERO = c.lzero ? kTrue : kFalse;
    vk.IZERO = c.izero;
    std::int64_t ip = 5 * 1024 + 1;
    const std::vector<std::int64_t> one{42};
    EXPECT_EQ(IBWT02(19, 1, one, ip), 1);
    EXPECT_EQ(ip, 5 * 1024 + 2);
    EXPECT_EQ(Mrc(19), 5 * 1024 + 1);
    const std::vector<unsigned char> bytes = ReadBytes("gap.dat");
    EXPECT_EQ(bytes.size(), c.fileBytes);
    std::vector<std::int64_t> words(bytes.size() / 8);
    std::memcpy(words.data(), bytes.data(), words.size() * 8);
    for (std::size_t w = 1024; w < words.size(); ++w) ASSERT_EQ(words[w], c.izero) << w;
    EXPECT_EQ(FileWord("gap.dat", 999), 1000);  // the written data stays
    EXPECT_THAT(Out(), IsEmpty());
    vk.IZERO = 0;
    CioResetForTest();
    std::filesystem::remove("gap.dat");
  }
}

TEST_F(PoolTest, ReadsEndAtTheWrittenData) {
  StartUp({{"r.dat"}});
  PutOnFile(19, 0, Ramp(1024, 1));
  Mrc(19) = 1000;
  std::vector<std::int64_t> buf(1002, -1);
  std::int64_t ip = 1;
  EXPECT_EQ(IBRD02(19, 1001, buf, ip), 1001);
  EXPECT_EQ(ip, 1002);
  EXPECT_EQ(buf[1000], 1001);
  EXPECT_THAT(Out(), IsEmpty());

  ip = 1;
  EXPECT_EQ(IBRD02(19, 1002, buf, ip), -20);
  EXPECT_EQ(ip, 1);
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("", "", "", " *** ERROR RETURN FROM IBRD02 ***", "ERROR FLAG =-20",
                          "INPUT ARGUMENTS : INDX=  19 NW= 1002 IP=              1"));
  ClearOut();
  // No words: nothing moves; a negative count is refused.
  ip = 7;
  EXPECT_EQ(IBRD02(19, 0, buf, ip), 0);
  EXPECT_EQ(ip, 7);
  EXPECT_EQ(IBRD02(19, -1, buf, ip), -4);
  EXPECT_EQ(IBWT02(19, -1, buf, ip), -4);
  EXPECT_EQ(ip, 7);
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM IBWT02 ***"));
}

TEST_F(PoolTest, ShortFileBlockReadsTheFillValue) {
  std::vector<unsigned char> bytes(100 * 8);
  const std::vector<std::int64_t> data = Ramp(100, 500);
  std::memcpy(bytes.data(), data.data(), bytes.size());
  WriteBytes("short.dat", bytes);
  StartUp({{"short.dat"}});
  Mrc(19) = 1000;
  vk.IZERO = -5;
  std::vector<std::int64_t> buf(200);
  std::int64_t ip = 1;
  ASSERT_EQ(IBRD02(19, 200, buf, ip), 200);
  EXPECT_EQ(buf[99], 599);
  EXPECT_EQ(buf[100], -5);
  EXPECT_EQ(buf[199], -5);
}

TEST_F(PoolTest, DirectReadShowsPooledModifiedBlocks) {
  std::vector<unsigned char> bytes(4096 * 8);
  const std::vector<std::int64_t> data = Ramp(4096, 1);
  std::memcpy(bytes.data(), data.data(), bytes.size());
  WriteBytes("d.dat", bytes);
  StartUp({{"d.dat"}});
  Mrc(19) = 4096;
  vk.DIRTRA = 2048;
  std::int64_t ip = 2048 + 6;
  const std::vector<std::int64_t> two{-7, -8};
  ASSERT_EQ(IBWT02(19, 2, two, ip), 2);
  ASSERT_EQ(Chain(19).size(), 1u);
  std::vector<std::int64_t> buf(4096);
  ip = 1;
  ASSERT_EQ(IBRD02(19, 4096, buf, ip), 4096);
  std::vector<std::int64_t> expected = data;
  expected[2053] = -7;
  expected[2054] = -8;
  EXPECT_EQ(buf, expected);
  // The read went past the buffers: only the written block is pooled.
  EXPECT_EQ(Chain(19).size(), 1u);
}

TEST_F(PoolTest, DirectWriteReplacesPooledBlocks) {
  StartUp({{"w.dat"}});
  vk.DIRTRA = 2048;
  std::int64_t ip = 1025;
  const std::vector<std::int64_t> one{99};
  ASSERT_EQ(IBWT02(19, 1, one, ip), 1);
  const std::size_t freeBefore = Chain(vk.IXHASH).size();
  ip = 1;
  ASSERT_EQ(IBWT02(19, 4096, Ramp(4096, 1), ip), 4096);
  EXPECT_EQ(Mrc(19), 4096);
  EXPECT_EQ(Chain(vk.IXHASH).size(), freeBefore + 1);
  EXPECT_EQ(FileWord("w.dat", 1024), 1025);
  std::vector<std::int64_t> buf(4096);
  ip = 1;
  vk.DIRTRA = 16000;  // back through the buffers
  ASSERT_EQ(IBRD02(19, 4096, buf, ip), 4096);
  EXPECT_EQ(buf, Ramp(4096, 1));
  HCHK02();
  EXPECT_EQ(vk.IERR, 0);
}

TEST_F(PoolTest, WriteAcrossABlockBoundaryTouchesTwoBlocks) {
  StartUp({{"b.dat"}});
  std::int64_t ip = 1023;
  const std::vector<std::int64_t> three{1, 2, 3};
  ASSERT_EQ(IBWT02(19, 3, three, ip), 3);
  EXPECT_EQ(ip, 1026);
  EXPECT_EQ(Mrc(19), 1025);
  const std::vector<std::int64_t> chain = Chain(19);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(C(chain[0]), 1024);  // most recently used first
  EXPECT_EQ(C(chain[1]), 0);
  EXPECT_EQ(C(chain[0] + 1), 19);
  EXPECT_EQ(C(chain[1] + 1), 19);
  EXPECT_EQ(C(chain[1] + 3 + 1022), 1);
  EXPECT_EQ(C(chain[1] + 3 + 1023), 2);
  EXPECT_EQ(C(chain[0] + 3), 3);
}

// Ten blocks through a pool of three buffers: every steal writes its victim
// back, and every block comes back from the file.
TEST_F(PoolTest, TenBlocksThroughThreeBuffers) {
  StartUp({{"stress.dat"}}, kThreeBuffers);
  ASSERT_EQ(vk.NBUF, 3);
  const auto value = [](std::int64_t pos) { return 0.25 + static_cast<double>(pos) * 1.5; };
  for (std::int64_t j = 0; j < 10; ++j) {
    std::vector<std::int64_t> words(1024);
    for (std::int64_t i = 0; i < 1024; ++i) {
      const double v = value(j * 1024 + i + 1);
      std::memcpy(&words[static_cast<std::size_t>(i)], &v, 8);
    }
    std::int64_t ip = j * 1024 + 1;
    ASSERT_EQ(IBWT02(19, 1024, words, ip), 1024);
    EXPECT_LE(Chain(19).size(), 3u);
  }
  std::vector<double> back(10 * 1024);
  std::int64_t ipt = 1;
  MARD02(1, ipt, 10 * 1024, back);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 10 * 1024 + 1);
  const std::vector<unsigned char> bytes = ReadBytes("stress.dat");
  ASSERT_EQ(bytes.size(), 10u * 1024 * 8);
  for (std::int64_t pos = 1; pos <= 10 * 1024; ++pos) {
    ASSERT_EQ(back[static_cast<std::size_t>(pos - 1)], value(pos)) << pos;
    double onFile = 0;
    std::memcpy(&onFile, bytes.data() + 8 * (pos - 1), 8);
    ASSERT_EQ(onFile, value(pos)) << pos;
  }
  HCHK02();
  EXPECT_EQ(vk.IERR, 0);
}

TEST_F(PoolTest, StealTakesTheOldestStampAndTheFirstBufferOnTies) {
  for (bool equal : {false, true}) {
    SCOPED_TRACE(equal);
    StartUp({{"s.dat"}, {"t.dat"}}, kThreeBuffers + 19);
    const std::int64_t first = vk.nextBlock;
    std::vector<std::int64_t> buf(1);
    // File 1's block 0 takes the first buffer and is used again last:
    // file 2's block 0 is the oldest of the pool.
    Mrc(38) = 4096;
    Mrc(19) = 4096;
    for (auto [P, ip] :
         {std::pair{19, 1}, std::pair{38, 1}, std::pair{38, 1025}, std::pair{19, 1}}) {
      std::int64_t at = ip;
      ASSERT_EQ(IBRD02(P, 1, buf, at), 1);
    }
    const std::int64_t oldest = Chain(38).back();
    ASSERT_NE(oldest, first);
    if (equal)
      for (std::int64_t b : {Chain(38)[0], Chain(38)[1], Chain(19)[0]}) C(b + 2) = 5;
    ASSERT_EQ(Chain(19)[0], first);
    const std::int64_t L = IBGT02(19, 0, 0);
    EXPECT_EQ(L, equal ? first : oldest);
    EXPECT_EQ(C(19 - 1), L);  // most recently used of the new owner
    EXPECT_EQ(C(L + 1), 0);
    CioResetForTest();
  }
}

TEST_F(PoolTest, CollisionEntriesCountAndRecoverTheirBuffer) {
  StartUp({{"c.dat"}}, kThreeBuffers);
  ASSERT_EQ(C(vk.IXHASH + 1), 11);
  Mrc(19) = 20 * 1024;
  std::vector<std::int64_t> buf(1);
  const auto read = [&](std::int64_t address) {
    std::int64_t ip = address + 1;
    ASSERT_EQ(IBRD02(19, 1, buf, ip), 1);
  };
  // Blocks 0 and 11 * 1024 share one entry.
  read(0);
  const std::int64_t b0 = Chain(19)[0];
  EXPECT_EQ(HashEntry(19, 0), b0);
  read(11 * 1024);
  const std::int64_t b11 = Chain(19)[0];
  EXPECT_EQ(HashEntry(19, 0), -2);
  read(1024);
  read(2048);  // steals block 0
  EXPECT_EQ(HashEntry(19, 0), -1);
  read(11 * 1024);  // found by the chain search
  EXPECT_EQ(Chain(19)[0], b11);
  EXPECT_EQ(HashEntry(19, 0), b11);
  HCHK02();
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("     Hashing table size    11", "     Active entries         3",
                          "     Previous collision     0", "     Collision entries      0",
                          "     Unused entries         8", "     Free Buffers           0"));
}

TEST_F(PoolTest, CheckFindsAChainBufferTheTableDoesNotKnow) {
  StartUp({{"h.dat"}}, kThreeBuffers);
  Mrc(19) = 4096;
  std::vector<std::int64_t> buf(1);
  std::int64_t ip = 1;
  ASSERT_EQ(IBRD02(19, 1, buf, ip), 1);
  HashEntry(19, 0) = vk.nextBlock + vk.NWR + 5;  // another buffer
  HCHK02();
  EXPECT_EQ(vk.IERR, -255);
  EXPECT_THAT(Out(), Contains(" HCHK02 Undetected error in hashing table."));
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM HCHK02 ***"));
}

TEST_F(PoolTest, FreeAndStolenBuffersAreTracedAtMinusFour) {
  StartUp({{"f.dat"}}, kThreeBuffers);
  vk.IPSWMD = -4;
  Mrc(19) = 8192;
  std::vector<std::int64_t> buf(1);
  for (std::int64_t a : {0, 1024, 2048, 3072}) {
    std::int64_t ip = a + 1;
    ASSERT_EQ(IBRD02(19, 1, buf, ip), 1);
  }
  const std::vector<std::string> out = Out();
  EXPECT_THAT(out, Contains(HasSubstr(" IBGT02 FREE BUFFER: I=    19 K=     0 LAD=    38")));
  EXPECT_THAT(out, Contains(HasSubstr(" IBGT02 STOLEN BUFFER: I=    19 K=   -19 LAD=    38")));
  ClearOut();
  vk.IPSWMD = 0;
  std::int64_t ip = 4097;
  ASSERT_EQ(IBRD02(19, 1, buf, ip), 1);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(PoolTest, WriteBehindWritesTheOldestModifiedBlock) {
  StartUp({{"wb.dat"}});
  vk.LASY = kTrue;
  const std::vector<std::int64_t> one{11};
  const std::vector<std::int64_t> two{22};
  std::int64_t ip = 1;
  ASSERT_EQ(IBWT02(19, 1, one, ip), 1);
  EXPECT_EQ(Outstanding(19), 0);  // a chain of one buffer: nothing to do
  const std::int64_t b0 = Chain(19)[0];
  ip = 1025;
  ASSERT_EQ(IBWT02(19, 1, two, ip), 1);
  EXPECT_EQ(Outstanding(19), -b0);
  EXPECT_EQ(C(b0 - 2), -19);
  EXPECT_EQ(C(b0 - 1), -19);
  EXPECT_EQ(Chain(19).size(), 1u);
  EXPECT_EQ(FileWord("wb.dat", 0), 11);
  // The next access finishes it (unchanged, back in the chain) and starts
  // the write of the block that is now the oldest modified one.
  const std::int64_t b1 = Chain(19)[0];
  std::vector<std::int64_t> buf(1);
  ip = 1;
  ASSERT_EQ(IBRD02(19, 1, buf, ip), 1);
  EXPECT_EQ(buf[0], 11);
  EXPECT_EQ(C(b0 + 1), -19);
  EXPECT_THAT(Chain(19), ElementsAre(b0));
  EXPECT_EQ(Outstanding(19), -b1);
  EXPECT_EQ(FileWord("wb.dat", 1024), 22);
  // Without LASY nothing is written behind.
  vk.LASY = kFalse;
  ip = 2049;
  ASSERT_EQ(IBWT02(19, 1, std::vector<std::int64_t>{33}, ip), 1);
  EXPECT_EQ(Outstanding(19), 0);
  EXPECT_EQ(FileWord("wb.dat", 2048), -999);
}

TEST_F(PoolTest, FailedWriteBehindKeepsTheBlockModified) {
  StartUp({{"wb.dat"}});
  vk.LASY = kTrue;
  std::int64_t ip = 1;
  ASSERT_EQ(IBWT02(19, 1, std::vector<std::int64_t>{11}, ip), 1);
  const std::int64_t b0 = Chain(19)[0];
  pool::Unit(19) = 0;  // the file layer refuses the write
  ip = 1025;
  EXPECT_EQ(IBWT02(19, 1, std::vector<std::int64_t>{22}, ip), -12);
  pool::Unit(19) = 1;
  EXPECT_EQ(Outstanding(19), 0);
  EXPECT_EQ(C(b0 + 1), 19);
  EXPECT_EQ(Chain(19).size(), 2u);
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM IBWT02 ***"));
}

TEST_F(PoolTest, FailedBlockReadLeavesNoBlockInThePool) {
  StartUp({{"e.dat"}});
  Mrc(19) = 4096;
  pool::Unit(19) = 0;
  std::vector<std::int64_t> buf(1);
  std::int64_t ip = 1;
  EXPECT_EQ(IBRD02(19, 1, buf, ip), -3);
  pool::Unit(19) = 1;
  EXPECT_TRUE(Chain(19).empty());
  EXPECT_EQ(HashEntry(19, 0), 0);
  EXPECT_EQ(Chain(vk.IXHASH).size(), static_cast<std::size_t>(vk.NBUF));
}

TEST_F(PoolTest, SharedEntryIsResolvedFromItsListOrTheChain) {
  // Blocks 0, 11 and 22 (of 1024 words) share one entry of the table of 11.
  for (const bool listsLost : {false, true}) {
    SCOPED_TRACE(listsLost ? "lists lost: the chain is searched" : "lists kept");
    StartUp({{"s.dat"}}, kThreeBuffers);
    ASSERT_EQ(C(vk.IXHASH + 1), 11);
    for (std::int64_t b : {0, 11, 22}) PutOnFile(19, b * 1024, Ramp(1024, 100 + b));
    Mrc(19) = 23 * 1024;
    std::vector<std::int64_t> buf(1);
    const auto read = [&](std::int64_t block) {
      std::int64_t ip = block * 1024 + 1;
      EXPECT_EQ(IBRD02(19, 1, buf, ip), 1);
      return buf[0];
    };
    EXPECT_EQ(read(0), 100);
    EXPECT_EQ(read(11), 111);
    ASSERT_EQ(HashEntry(19, 0), -2);
    if (listsLost) std::fill(vk.hashFirst.begin(), vk.hashFirst.end(), 0);
    // The file changes under the pool: pooled blocks keep their words, the
    // block that is not pooled comes from the file.
    for (std::int64_t b : {0, 11, 22}) PutOnFile(19, b * 1024, Ramp(1024, 200 + b));
    EXPECT_EQ(read(11), 111);
    EXPECT_EQ(read(0), 100);
    EXPECT_EQ(read(22), 222);
    EXPECT_EQ(vk.IERR, 0);
    CioResetForTest();
  }
}

TEST_F(PoolTest, SharedEntryHitOnABlockBeingWrittenBehindFinishesTheWrite) {
  StartUp({{"sw.dat"}}, kThreeBuffers);
  ASSERT_EQ(C(vk.IXHASH + 1), 11);
  vk.LASY = kTrue;
  const auto write = [](std::int64_t block, std::int64_t value) {
    std::int64_t ip = block * 1024 + 1;
    ASSERT_EQ(IBWT02(19, 1, std::vector<std::int64_t>{value}, ip), 1);
  };
  write(0, 11);
  const std::int64_t b0 = Chain(19)[0];
  write(11, 22);  // shares block 0's entry; block 0 is written behind
  ASSERT_EQ(HashEntry(19, 0), -2);
  ASSERT_EQ(Outstanding(19), -b0);
  std::vector<std::int64_t> buf(1);
  std::int64_t ip = 1;
  ASSERT_EQ(IBRD02(19, 1, buf, ip), 1);
  EXPECT_EQ(buf[0], 11);
  EXPECT_EQ(Chain(19)[0], b0);  // back in the chain, most recently used
  EXPECT_EQ(C(b0 + 1), -19);
  write(0, 33);
  EXPECT_EQ(C(b0 + 1), 19);
  CLOS02();
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(FileWord("sw.dat", 0), 33);
  EXPECT_EQ(FileWord("sw.dat", 11 * 1024), 22);
}

TEST_F(PoolTest, SequentialReadBringsTheFollowingBlocksAlong) {
  StartUp({{"ra.dat"}}, kSeventyBuffers);
  ASSERT_GE(vk.NBUF, pool::kGatherPool);
  constexpr std::int64_t kFileBlocks = 20;
  for (std::int64_t b = 0; b < kFileBlocks; ++b) PutOnFile(19, b * 1024, Ramp(1024, 1000 * b));
  Mrc(19) = kFileBlocks * 1024 - 10;
  // Block 5 is modified in the pool only.
  std::int64_t ip = 5 * 1024 + 1;
  ASSERT_EQ(IBWT02(19, 1, std::vector<std::int64_t>{5555}, ip), 1);
  std::vector<std::int64_t> buf(2);
  const auto read = [&](std::int64_t block) {
    std::int64_t at = block * 1024 + 1;
    EXPECT_EQ(IBRD02(19, 2, buf, at), 2);
    return buf[0];
  };
  const auto pooled = [](std::int64_t block) { return PooledBuffer(19, block * 1024) > 0; };
  EXPECT_EQ(read(0), 0);
  EXPECT_FALSE(pooled(1));
  // The second block in a row brings the blocks up to the pooled one along.
  EXPECT_EQ(read(1), 1000);
  EXPECT_TRUE(pooled(2) && pooled(3) && pooled(4));
  EXPECT_FALSE(pooled(6));
  EXPECT_EQ(read(5), 5555);
  EXPECT_EQ(buf[1], 5001);
  // A miss after the blocks brought along goes on with the next kGather
  // blocks, within the written data.
  EXPECT_EQ(read(6), 6000);
  EXPECT_EQ(read(7), 7000);
  for (std::int64_t b = 8; b < 7 + static_cast<std::int64_t>(pool::kGather); ++b)
    EXPECT_TRUE(pooled(b)) << b;
  EXPECT_FALSE(pooled(7 + pool::kGather));
  for (std::int64_t b = 15; b < kFileBlocks; ++b) EXPECT_EQ(read(b), 1000 * b);
  EXPECT_FALSE(pooled(kFileBlocks));
  for (std::int64_t b = 2; b < kFileBlocks; ++b) {
    if (b == 5) continue;
    EXPECT_EQ(read(b), 1000 * b) << b;
  }
  // Blocks brought along are unchanged: closing writes only block 5.
  CLOS02();
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(FileWord("ra.dat", 5 * 1024), 5555);
  EXPECT_EQ(FileWord("ra.dat", 5 * 1024 + 1), 5001);
  CioResetForTest();

  // A small pool reads one block at a time.
  StartUp({{"rb.dat"}}, kThreeBuffers);
  for (std::int64_t b = 0; b < 4; ++b) PutOnFile(19, b * 1024, Ramp(1024, 1000 * b));
  Mrc(19) = 4 * 1024;
  EXPECT_EQ(read(0), 0);
  EXPECT_EQ(read(1), 1000);
  EXPECT_FALSE(pooled(2));
  EXPECT_EQ(read(2), 2000);
}

// Reads of whole blocks at random over a file far larger than the pool
// find little to re-use: once the pool is full they go straight to the
// caller and the pooled blocks stay, while blocks read again and again win
// their place back.  Every read, bypassing or not, shows the pooled
// modified block.
TEST_F(PoolTest, ReadsThatFindLittleToReuseBypassAFullPool) {
  StartUp({{"by.dat"}}, kSeventyBuffers);
  constexpr std::int64_t kFileBlocks = 1500;
  for (std::int64_t b = 0; b < kFileBlocks; ++b) PutOnFile(19, b * 1024, Ramp(1024, 1000 * b));
  Mrc(19) = kFileBlocks * 1024;
  std::int64_t ip = 7 * 1024 + 1;
  ASSERT_EQ(IBWT02(19, 1, std::vector<std::int64_t>{7777}, ip), 1);
  std::vector<std::int64_t> buf(3 * 1024);
  const auto read = [&](std::int64_t block, std::int64_t blocks) {
    std::int64_t at = block * 1024 + 1;
    ASSERT_EQ(IBRD02(19, blocks * 1024, buf, at), blocks * 1024);
    for (std::int64_t k = 0; k < blocks; ++k) {
      const std::int64_t b = block + k;
      const auto i = static_cast<std::size_t>(k * 1024);
      ASSERT_EQ(buf[i], b == 7 ? 7777 : 1000 * b) << b;
      ASSERT_EQ(buf[i + 1023], 1000 * b + 1023) << b;
    }
  };
  const auto pooled = [](std::int64_t block) { return PooledBuffer(19, block * 1024) > 0; };
  const auto pooledSet = [&] {
    std::vector<std::int64_t> v;
    for (std::int64_t b = 0; b < kFileBlocks; ++b)
      if (pooled(b)) v.push_back(b);
    return v;
  };
  // While buffers are free, every block read comes into the pool.
  for (std::int64_t b = 100; b < 100 + vk.NBUF - 1; b += 2) {
    read(b, 1);
    ASSERT_TRUE(pooled(b)) << b;
  }
  std::mt19937 rng(7);
  const auto randomReads = [&](int n) {
    for (int i = 0; i < n; ++i) read(static_cast<std::int64_t>(rng() % kFileBlocks), 1);
  };
  randomReads(1000);
  const std::vector<std::int64_t> before = pooledSet();
  ASSERT_EQ(static_cast<std::int64_t>(before.size()), vk.NBUF);
  randomReads(500);
  // Taking a buffer for every miss would have replaced them all.
  std::size_t kept = 0;
  for (const std::int64_t b : before) kept += pooled(b) ? 1 : 0;
  EXPECT_GE(3 * kept, before.size()) << kept << " of " << before.size() << " blocks kept";
  // A read of several blocks over the modified one.
  for (std::int64_t b = 5; b <= 7; ++b) read(b, 3);
  // A few blocks read again and again come back into the pool.
  for (int round = 0; round < 60; ++round)
    for (std::int64_t b = 300; b < 320; ++b) read(b, 1);
  for (std::int64_t b = 300; b < 320; ++b) EXPECT_TRUE(pooled(b)) << b;
  CLOS02();
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(FileWord("by.dat", 7 * 1024), 7777);
}

// The blocks of MD-files 1 (rw.dat, open for writing too) and 2 (ro.dat,
// open for reading only) at kRw and kRo.
constexpr std::int64_t kRw = 19, kRo = 38;

class TwinFileTest : public PoolTest {
 protected:
  // Both files of BLOCKS blocks, word i holding 1000 + i, opened with the
  // pool and their written length WRITTEN.
  void TwinFiles(std::int64_t blocks, std::int64_t written) {
    const std::vector<std::int64_t> words = Ramp(static_cast<std::size_t>(blocks) * 1024, 1000);
    for (const char* name : {"rw.dat", "ro.dat"}) {
      std::ofstream f(name, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 8));
    }
    StartUp({{"rw.dat"}, {"ro.dat", 1024, true}}, kSeventyBuffers);
    for (const std::int64_t P : {kRw, kRo}) Mrc(P) = written;
  }
};

// A file opened for reading only is read out of its map once it has one:
// every read gives what the same read of a file opened for writing too
// gives through the pool, and takes no buffer.  A read that the map does
// not serve whole (past the file's physical end) and every read after a
// write that the pool took go through the pool.
TEST_F(TwinFileTest, AReadOnlyFileIsReadOutOfItsMapAsThePoolWouldGiveIt) {
  constexpr std::int64_t kFileBlocks = 200;
  TwinFiles(kFileBlocks, (kFileBlocks + 10) * 1024);
  struct Got {
    std::int64_t status = 0, ip = 0;
    std::vector<std::int64_t> words;
  };
  const auto read = [](std::int64_t P, std::int64_t pos, std::int64_t n) {
    Got g;
    g.words.assign(static_cast<std::size_t>(n), -7);
    g.ip = pos + 1;
    g.status = IBRD02(P, n, g.words, g.ip);
    return g;
  };
  // Reads enough for the byte-stream layer to map the file.
  for (std::int64_t b = 150; b < 170; ++b) ASSERT_EQ(read(kRo, b * 1024 + 5, 1).status, 1);
  struct Case {
    const char* what;
    std::int64_t pos, n;
    bool mapped;  // served by the map, the pool taking no buffer
  };
  const Case cases[] = {
      {"one word", 3 * 1024 + 17, 1, true},
      {"nine words inside a block", 4 * 1024 + 100, 9, true},
      {"across two blocks", 6 * 1024 + 1020, 8, true},
      {"whole blocks", 10 * 1024, 3 * 1024, true},
      {"the file's last words", kFileBlocks * 1024 - 4, 4, true},
      {"past the file's physical end", kFileBlocks * 1024 - 4, 8, false},
      {"wholly past it", (kFileBlocks + 2) * 1024, 16, false},
  };
  for (const Case& c : cases) {
    const Got want = read(kRw, c.pos, c.n);
    const Got got = read(kRo, c.pos, c.n);
    EXPECT_EQ(got.status, want.status) << c.what;
    EXPECT_EQ(got.ip, want.ip) << c.what;
    EXPECT_EQ(got.words, want.words) << c.what;
    EXPECT_EQ(PooledBuffer(kRo, c.pos / 1024 * 1024) > 0, !c.mapped) << c.what;
  }
  EXPECT_EQ(vk.IERR, 0);
  // What a reader is told of the two files; a listing of the transfers
  // puts every read on the pool.
  EXPECT_FALSE(ReadOutOfMap(1));
  EXPECT_TRUE(ReadOutOfMap(2));
  EXPECT_FALSE(ReadOutOfMap(3));
  const std::int64_t listing = vk.IPSWMD;
  vk.IPSWMD = 3;
  EXPECT_FALSE(ReadOutOfMap(2));
  vk.IPSWMD = listing;
  EXPECT_TRUE(ReadOutOfMap(2));
  // Words that the pool took and the file does not hold: the reads go
  // through the pool from then on.
  std::vector<std::int64_t> put(4, -5);
  std::int64_t ip = 20 * 1024 + 1;
  ASSERT_EQ(IBWT02(kRo, 4, put, ip), 4);
  EXPECT_FALSE(ReadOutOfMap(2));
  EXPECT_EQ(read(kRo, 20 * 1024, 4).words, put);
  EXPECT_EQ(read(kRo, 30 * 1024 + 1, 2).words, (std::vector<std::int64_t>{1000 + 30 * 1024 + 1, 1000 + 30 * 1024 + 2}));
  EXPECT_GT(PooledBuffer(kRo, 30 * 1024), 0);
  ClearOut();
}

// The look ahead of a reader: the integer at a pointer, as MARI02 gives
// it, out of the map of a file opened for reading only, within its written
// length; nothing of a file open for writing, before the map, past the
// written length or on a page the file no longer holds, and never a word
// told or a fault.
TEST_F(TwinFileTest, ALookAheadPeeksOnlyIntoTheMapOfAReadOnlyFile) {
  constexpr std::int64_t kFileBlocks = 64;
  TwinFiles(kFileBlocks, kFileBlocks * 1024);
  std::int64_t v = -1;
  EXPECT_FALSE(PeekInteger(2, 100, v));  // not mapped yet
  std::vector<std::int64_t> one(1);
  for (std::int64_t b = 0; b < 20; ++b) {
    std::int64_t ip = b * 1024 + 1;
    for (const std::int64_t P : {kRw, kRo}) {
      std::int64_t at = ip;
      ASSERT_EQ(IBRD02(P, 1, one, at), 1);
    }
  }
  ASSERT_TRUE(PeekInteger(2, 100, v));
  EXPECT_EQ(v, 1099);
  EXPECT_TRUE(PeekInteger(2, kFileBlocks * 1024, v));
  EXPECT_EQ(v, 999 + kFileBlocks * 1024);
  EXPECT_FALSE(PeekInteger(2, kFileBlocks * 1024 + 1, v));  // past the written length
  EXPECT_FALSE(PeekInteger(1, 100, v));  // open for writing too
  EXPECT_FALSE(PeekInteger(3, 100, v));  // no such file
  // Integers of 4 bytes, two to a word, as MARI02 reads them.
  pool::Word(kRo, 12) = 1001;
  ASSERT_TRUE(PeekInteger(2, 3, v));
  EXPECT_EQ(v, 1001);
  ASSERT_TRUE(PeekInteger(2, 4, v));
  EXPECT_EQ(v, 0);
  pool::Word(kRo, 12) = 2001;
  // Cut under the map: the pages gone give nothing, and a prefetch of
  // every value is a hint only.
  ASSERT_EQ(::truncate("ro.dat", 4096), 0);
  EXPECT_FALSE(PeekInteger(2, 2000, v));
  PrefetchValues(2, 1, kFileBlocks * 1024, true);
  PrefetchValues(2, 1, 2 * kFileBlocks * 1024, false);
  ASSERT_TRUE(PeekInteger(2, 7, v));
  EXPECT_EQ(v, 1006);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_THAT(Out(), IsEmpty());
}

// Whole-block writes that find little to re-use go straight to the file
// too, keeping the pooled blocks; a block the pool holds, or a part of a
// block, is still written in the pool.
TEST_F(PoolTest, WritesThatFindLittleToReuseBypassAFullPool) {
  StartUp({{"bw.dat"}}, kSeventyBuffers);
  constexpr std::int64_t kFileBlocks = 1500;
  for (std::int64_t b = 0; b < kFileBlocks; ++b) PutOnFile(19, b * 1024, Ramp(1024, 1000 * b));
  Mrc(19) = kFileBlocks * 1024;
  std::vector<std::int64_t> buf(1024);
  std::mt19937 rng(11);
  for (int i = 0; i < 1000; ++i) {
    std::int64_t ip = static_cast<std::int64_t>(rng() % 1000) * 1024 + 1;
    ASSERT_EQ(IBRD02(19, 1024, buf, ip), 1024);
  }
  const auto pooled = [](std::int64_t block) { return PooledBuffer(19, block * 1024) > 0; };
  std::vector<std::int64_t> before;
  for (std::int64_t b = 0; b < 1000; ++b)
    if (pooled(b)) before.push_back(b);
  ASSERT_EQ(std::ssize(before), vk.NBUF);
  const auto write = [&](std::int64_t block, std::int64_t words, std::int64_t value) {
    std::fill(buf.begin(), buf.end(), value);
    std::int64_t ip = block * 1024 + 1;
    ASSERT_EQ(IBWT02(19, words, buf, ip), words);
  };
  // The file's words as they stand, read once for a round of checks.
  std::vector<std::int64_t> file;
  const auto look = [&] {
    const std::vector<unsigned char> bytes = ReadBytes("bw.dat");
    file.assign(bytes.size() / 8, 0);
    std::memcpy(file.data(), bytes.data(), file.size() * 8);
  };
  const auto onFile = [&](std::int64_t block, std::int64_t word = 0) {
    return file.at(static_cast<std::size_t>(block * 1024 + word));
  };
  constexpr std::int64_t kStream = 320;
  for (std::int64_t b = 1000; b < 1000 + kStream; ++b) write(b, 1024, -b);
  look();
  std::int64_t straight = 0;
  for (std::int64_t b = 1000; b < 1000 + kStream; ++b) straight += onFile(b) == -b ? 1 : 0;
  EXPECT_GE(straight, kStream * 15 / 16 - 4);
  std::size_t kept = 0;
  for (const std::int64_t b : before) kept += pooled(b) ? 1 : 0;
  EXPECT_GE(3 * kept, 2 * before.size()) << kept << " of " << before.size() << " blocks kept";
  // A pooled block and a part of a block stay in the pool until the close.
  const std::int64_t hot = before.back();
  write(hot, 1024, 4242);
  write(1400, 10, 1400);  // a block the file holds
  EXPECT_TRUE(pooled(hot) && pooled(1400));
  look();
  EXPECT_EQ(onFile(hot), 1000 * hot);
  EXPECT_EQ(onFile(1400), 1000 * 1400);
  CLOS02();
  EXPECT_EQ(vk.IERR, 0);
  look();
  EXPECT_EQ(onFile(hot), 4242);
  EXPECT_EQ(onFile(1400), 1400);
  EXPECT_EQ(onFile(1400, 10), 1000 * 1400 + 10);
  for (std::int64_t b = 1000; b < 1000 + kStream; ++b) {
    EXPECT_EQ(onFile(b), -b) << b;
    EXPECT_EQ(onFile(b, 1023), -b) << b;
  }
}

// A file of 2000 blocks (word 0 of block b is 1000 b, word 1023 is
// 1000 b + 1023) under a pool of about seventy buffers, which random reads
// of whole blocks over the first 1000 have filled with blocks that are
// seldom read again: whole-block misses now bypass the pool.
class BypassTest : public PoolTest {
 protected:
  static constexpr std::int64_t kFileBlocks = 2000;

  void SetUp() override {
    PoolTest::SetUp();
    StartUp({{"rec.dat"}}, kSeventyBuffers);
    for (std::int64_t b = 0; b < kFileBlocks; ++b) PutOnFile(19, b * 1024, Ramp(1024, 1000 * b));
    Mrc(19) = kFileBlocks * 1024;
    std::mt19937 rng(3);
    for (int i = 0; i < 1000; ++i) Read(static_cast<std::int64_t>(rng() % 1000));
  }

  void Read(std::int64_t block) {
    std::int64_t ip = block * 1024 + 1;
    ASSERT_EQ(IBRD02(19, 1024, buf_, ip), 1024);
    ASSERT_EQ(buf_.front(), 1000 * block);
    ASSERT_EQ(buf_.back(), 1000 * block + 1023);
  }

  static bool Pooled(std::int64_t block) { return PooledBuffer(19, block * 1024) > 0; }

  static std::vector<std::int64_t> PooledSet() {
    std::vector<std::int64_t> v;
    for (std::int64_t b = 0; b < kFileBlocks; ++b)
      if (Pooled(b)) v.push_back(b);
    return v;
  }

  std::vector<std::int64_t> buf_ = std::vector<std::int64_t>(1024);
};

// A stream of blocks that never come back takes no buffer: the pool keeps
// every block it held; random reads that come back now and then take few.
// A working set read again and again, each round in another order, comes
// back into the pool whole within a few rounds, and the pool then stops
// bypassing.
TEST_F(BypassTest, AStreamTakesNoBufferWhileAWorkingSetComesBack) {
  const std::vector<std::int64_t> before = PooledSet();
  ASSERT_EQ(std::ssize(before), vk.NBUF);
  std::vector<std::int64_t> stream(kFileBlocks - 1000);
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = 1000 + static_cast<std::int64_t>(i);
  std::mt19937 rng(5);
  std::shuffle(stream.begin(), stream.end(), rng);
  for (const std::int64_t b : stream) Read(b);
  EXPECT_EQ(PooledSet(), before);
  // Random reads of that half, which come back now and then, seldom take a
  // buffer: about as often as a block is still noted when it comes back.
  int taken = 0;
  constexpr int kRandomReads = 2000;
  for (int i = 0; i < kRandomReads; ++i) {
    const std::int64_t b = 1000 + static_cast<std::int64_t>(rng() % (kFileBlocks - 1000));
    const bool was = Pooled(b);
    Read(b);
    taken += !was && Pooled(b) ? 1 : 0;
  }
  EXPECT_GT(taken, 0);
  EXPECT_LT(taken * 20, kRandomReads) << taken;

  std::vector<std::int64_t> working(stream.begin(), stream.begin() + vk.NBUF / 2);
  const auto rounds = [&](int n) {
    for (int round = 0; round < n; ++round) {
      std::shuffle(working.begin(), working.end(), rng);
      for (const std::int64_t b : working) Read(b);
    }
  };
  int back = 0;
  while (back < 30 && !std::all_of(working.begin(), working.end(), Pooled)) {
    rounds(1);
    ++back;
  }
  EXPECT_LE(back, 12);
  for (const std::int64_t b : working) EXPECT_TRUE(Pooled(b)) << b;
  // The hits outweigh the stream's misses in the recent look-ups.
  rounds(8);
  EXPECT_GE(vk.poolReuses * 8, vk.poolLooks);
  std::int64_t fresh = 0;
  while (fresh < kFileBlocks && Pooled(fresh)) ++fresh;
  ASSERT_LT(fresh, kFileBlocks);
  Read(fresh);
  EXPECT_TRUE(Pooled(fresh));
}

// The record keeps two blocks a pair of slots: a block read again after
// blocks of other pairs, or after one other block of its own, takes a
// buffer; one that two later blocks of its pair pushed out bypasses again.
// Its slots follow the pool's size within their bounds, and a new pool
// starts with an empty record.
TEST_F(BypassTest, TheRecordKeepsTwoBlocksAPair) {
  EXPECT_EQ(vk.bypassSlots, std::bit_floor(static_cast<std::size_t>(vk.NBUF)) / 2);
  // Blocks of the file's second half, none read yet, by their pair.
  std::vector<std::vector<std::int64_t>> byPair(vk.bypassSlots);
  for (std::int64_t b = 1000; b < kFileBlocks; ++b) {
    const std::size_t slot = pool::BypassPlace(19, b * 1024).slot;
    ASSERT_EQ(slot % 2, 0u);
    ASSERT_LT(slot, vk.bypassSlots);
    byPair[slot].push_back(b);
  }
  const auto five = std::find_if(byPair.begin(), byPair.end(),
                                 [](const auto& v) { return v.size() >= 5; });
  ASSERT_NE(five, byPair.end());
  const auto other = std::find_if(byPair.begin(), byPair.end(),
                                  [&](const auto& v) { return !v.empty() && &v != &*five; });
  ASSERT_NE(other, byPair.end());
  const std::vector<std::int64_t> same = *five;
  const std::int64_t z = other->front();

  Read(same[0]);
  Read(z);
  EXPECT_FALSE(Pooled(same[0]) || Pooled(z));
  Read(same[0]);
  EXPECT_TRUE(Pooled(same[0]));
  Read(same[1]);
  Read(same[2]);
  Read(same[1]);
  EXPECT_TRUE(Pooled(same[1]));
  Read(same[3]);
  Read(same[4]);
  Read(same[2]);
  EXPECT_FALSE(Pooled(same[2]));
  Read(z);  // noted since its first read
  EXPECT_TRUE(Pooled(z));

  struct Case {
    std::int64_t buffers;
    std::size_t slots;
  };
  for (const Case c : {Case{0, 2}, Case{3, 2}, Case{77, 32}, Case{968, 256}, Case{1024, 512},
                       Case{5000, kBypassRecord}}) {
    EXPECT_EQ(pool::BypassSlots(c.buffers), c.slots) << c.buffers;
  }
  BUOP01();
  EXPECT_TRUE(std::all_of(vk.bypassed.begin(), vk.bypassed.end(), [](std::uint32_t t) { return t == 0; }));
}

// A read of part of a block that misses the full pool reads only its words,
// however well the pool serves other reads: its block takes no buffer, nor
// when the next read asks the same block again (a record's length word,
// then the record).  A block read in part that comes back while the record
// still notes it takes a buffer.  The file layer reads such a part from
// any word on.
TEST_F(BypassTest, APartReadTakesABufferOnlyForABlockThatComesBack) {
  std::vector<std::int64_t> part(40);
  const auto readPart = [&](std::int64_t block, std::int64_t first) {
    std::int64_t ip = block * 1024 + first + 1;
    ASSERT_EQ(IBRD02(19, 40, part, ip), 40);
    ASSERT_EQ(ip, block * 1024 + first + 41);
    for (std::int64_t k = 0; k < 40; ++k) ASSERT_EQ(part[static_cast<std::size_t>(k)], 1000 * block + first + k);
  };
  vk.poolReuses = vk.poolLooks;  // a pool that serves well: no whole block would bypass
  const std::vector<std::int64_t> before = PooledSet();
  readPart(1500, 0);
  readPart(1500, 900);
  readPart(1501, 984);
  EXPECT_EQ(PooledSet(), before);
  readPart(1500, 50);
  EXPECT_TRUE(Pooled(1500));
  EXPECT_FALSE(Pooled(1501));

  constexpr std::int64_t kIndu = 1;  // the control block of the file at 19
  ClearOut();
  EXPECT_EQ(ReadPart(kIndu, 24, part, 1600 * 1024 + 1000, kIndu), 24);
  EXPECT_EQ(part[0], 1000 * 1600 + 1000);
  EXPECT_EQ(part[23], 1000 * 1600 + 1023);
  EXPECT_EQ(ReadPart(kIndu, 30, part, 1600 * 1024 + 1000, kIndu), 30);  // into the next sector
  EXPECT_EQ(part[24], 1000 * 1601);
  EXPECT_EQ(part[29], 1000 * 1601 + 5);
  EXPECT_EQ(ReadPart(kIndu, 0, part, 1600 * 1024, kIndu), -1);
  EXPECT_EQ(ReadPart(kIndu, 8, part, 1600 * 1024, 0), 8);
  EXPECT_EQ(ReadPart(kIndu, 8, part, -8, kIndu), -1);
  EXPECT_TRUE(Out().empty());
}

// A read of whole blocks or of part of a block that bypasses the full pool
// gives what the same read through buffers gives: the words, the status and
// the position after it, the fill value past the file's physical end
// (wherever the file ends), the physical length word, the words counted for
// the file, and words swapped on a file read with the other byte order.
TEST_F(BypassTest, ABypassingReadGivesWhatABufferedReadGives) {
  constexpr std::int64_t kIndu = 1;  // the control block of the file at 19
  const std::int64_t full = kFileBlocks * 1024;
  struct Case {
    const char* what;
    std::int64_t block;
    std::int64_t blocks;
    std::int64_t physical;  // words left on file, -1: all
    std::int64_t known;     // physical length word, 0: the file's words
    bool swap;
    std::int64_t first = 0;  // words of the first block before the read
    std::int64_t count = 0;  // words read, 0: the blocks whole
    bool ends = false;       // the file ends inside the part: its rest is buffered
  };
  const Case cases[] = {
      {"one block", 1500, 1, -1, 0, false},
      {"three blocks", 1600, 3, -1, 0, false},
      {"words swapped", 1400, 2, -1, 0, true},
      {"length not known yet", 1700, 2, -1, -1024, false},
      {"file ends at a block end, length word old", 1799, 3, 1800 * 1024, full, false},
      {"file ends at a block end", 1749, 3, 1750 * 1024, 0, false},
      {"file ends inside a block, length word old", 1899, 3, 1900 * 1024 + 100, full, false},
      {"file ends inside a block", 1849, 3, 1850 * 1024 + 100, 0, false},
      {"file ends inside a sector", 1949, 2, 1950 * 1024 + 3, 0, false},
      {"part of a block", 1450, 1, -1, 0, false, 100, 40},
      {"part up to a block's end", 1460, 1, -1, 0, false, 1000, 24},
      {"parts of two blocks", 1470, 2, -1, 0, false, 1000, 100},
      {"part, words swapped", 1480, 1, -1, 0, true, 7, 33},
      {"part that the file's end cuts", 1989, 1, 1989 * 1024 + 50, 0, false, 20, 60, true},
  };
  vk.IZERO = -5;
  struct Result {
    std::int64_t status = 0;
    std::int64_t ip = 0;
    std::int64_t length = 0;
    std::int64_t counted = 0;
    std::vector<std::int64_t> words;
    std::vector<std::string> out;
    bool pooled = false;
  };
  for (const Case& c : cases) {
    const std::int64_t count = c.count > 0 ? c.count : c.blocks * 1024;
    const auto read = [&](bool bypass, Result& r) {
      if (c.physical >= 0) std::filesystem::resize_file("rec.dat", static_cast<std::uintmax_t>(c.physical) * 8);
      const std::int64_t words = std::min(full, c.physical >= 0 ? c.physical : full);
      C(kIndu) = c.known != 0 ? c.known : words;
      CioSetSwap(C(kIndu + 6), c.swap ? 1 : 0);
      vk.DIRTRA = -1;  // no direct transfer, no bypass
      // A full pool: a read-ahead that came short, or a swapped file's, can
      // leave buffers free.
      for (std::int64_t b = 0; pool::FreeBufferLeft() && b < 1000; ++b) {
        std::vector<std::int64_t> one(1024);
        std::int64_t at = b * 1024 + 1;
        ASSERT_EQ(IBRD02(19, 1024, one, at), 1024);
      }
      vk.DIRTRA = bypass ? 16000 : -1;
      ICNT00(kIndu);
      r.words.assign(static_cast<std::size_t>(count), -1);
      std::int64_t ip = c.block * 1024 + c.first + 1;
      r.status = IBRD02(19, count, r.words, ip);
      r.ip = ip;
      r.length = C(kIndu);
      r.counted = ICHK00(kIndu, kIndu);
      r.out = Out();
      r.pooled = Pooled(c.block);
      ClearOut();
      // The file as it was, for the other read and the next case.
      CioSetSwap(C(kIndu + 6), 0);
      const std::int64_t last = c.physical >= 0 ? kFileBlocks : c.block + c.blocks;
      for (std::int64_t b = std::min(c.block, words / 1024); b < last; ++b)
        PutOnFile(19, b * 1024, Ramp(1024, 1000 * b));
      C(kIndu) = full;
    };
    Result bypassed;
    ASSERT_NO_FATAL_FAILURE(read(true, bypassed));
    EXPECT_EQ(bypassed.pooled, c.ends) << c.what;  // it did bypass the pool
    Result buffered;
    ASSERT_NO_FATAL_FAILURE(read(false, buffered));
    EXPECT_TRUE(buffered.pooled) << c.what;
    EXPECT_EQ(bypassed.status, count) << c.what;
    EXPECT_EQ(bypassed.status, buffered.status) << c.what;
    EXPECT_EQ(bypassed.ip, buffered.ip) << c.what;
    EXPECT_EQ(bypassed.words, buffered.words) << c.what;
    EXPECT_EQ(bypassed.length, buffered.length) << c.what;
    // A read through buffers may bring the following blocks along; the
    // bypass counts the words it read.
    if (c.physical < 0) {
      EXPECT_EQ(bypassed.counted, count) << c.what;
    }
    EXPECT_EQ(bypassed.out, buffered.out) << c.what;
    // The words themselves, worked out from the file: the block's ramp up
    // to the file's end, the fill value after it.
    const std::int64_t end = c.physical >= 0 ? c.physical : full;
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t w = c.block * 1024 + c.first + k;
      const std::int64_t b = w / 1024;
      std::int64_t want = w < end ? 1000 * b + w % 1024 : -5;
      if (c.swap && w < end) {
        // Each group of 4 bytes reversed.
        std::uint64_t v = static_cast<std::uint64_t>(want);
        const auto lo = static_cast<std::uint32_t>(v);
        const auto hi = static_cast<std::uint32_t>(v >> 32);
        v = (static_cast<std::uint64_t>(__builtin_bswap32(hi)) << 32) | __builtin_bswap32(lo);
        want = static_cast<std::int64_t>(v);
      }
      ASSERT_EQ(bypassed.words[static_cast<std::size_t>(k)], want) << c.what << " word " << k;
    }
  }
  // A descriptor that has gone: the bypass reports the failed read.
  CioResetForTest();
  std::vector<std::int64_t> buf(1024, -1);
  std::int64_t ip = 1300 * 1024 + 1;
  vk.DIRTRA = 16000;
  EXPECT_EQ(IBRD02(19, 1024, buf, ip), -1);
  EXPECT_EQ(ip, 1300 * 1024 + 1);
  EXPECT_THAT(Out(), Contains(HasSubstr("Error status from direct access CIO read")));
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM IBRD02 ***"));
  ClearOut();
}

// Block offsets and table slots taken without a division are the
// remainders a division gives.
TEST_F(PoolTest, OffsetsAndSlotsAreTheRemainders) {
  const std::int64_t big = std::numeric_limits<std::int64_t>::max();
  using Values = std::initializer_list<std::int64_t>;
  for (const std::int64_t d : Values{1, 2, 1024, 1000, 1029}) {
    for (const std::int64_t x : Values{0, 1, 1023, 1024, 1025, 999'999, big, -1, -1025})
      EXPECT_EQ(Remainder(x, d), x % d) << x << " mod " << d;
  }
  StartUp({{"m.dat"}});
  ASSERT_EQ(vk.hashDivisor, pool::HashSize());
  for (const std::int64_t d : Values{pool::HashSize(), 3, 11, 4'294'967'311, big}) {
    C(vk.IXHASH + 1) = d;
    vk.hashDivisor = d;
    vk.hashReciprocal = UINT64_MAX / static_cast<std::uint64_t>(d);
    // P + A of 0, 19, d, d - 1, 2 (d / 2), the largest and a third of it.
    for (const std::int64_t A : Values{-19, 0, d - 19, d - 20, 2 * (d / 2) - 19, big - 19, big / 3})
      EXPECT_EQ(pool::HashSlot(19, A), (19 + A) % d) << A << " in " << d;
  }
  // A table size the reciprocal was not made for is divided.
  C(vk.IXHASH + 1) = 13;
  EXPECT_EQ(pool::HashSlot(19, 1024), (19 + 1024) % 13);
  vk.hashTags.clear();
}

TEST_F(PoolTest, WritingABlockBackTakesTheFollowingModifiedBlocksAlong) {
  StartUp({{"wg.dat"}}, kSeventyBuffers);
  const std::int64_t n = vk.NBUF;
  ASSERT_GE(n, pool::kGatherPool);
  const auto write = [](std::int64_t block, std::int64_t value) {
    std::int64_t ip = block * 1024 + 1;
    ASSERT_EQ(IBWT02(19, 1, std::vector<std::int64_t>{value}, ip), 1);
  };
  for (std::int64_t b = 0; b < n; ++b) write(b, 10 + b);
  write(2, 99);  // block 2 is the most recently used now
  EXPECT_EQ(FileWord("wg.dat", 0), -999);
  // The pool is full: block 0 is written back, and with it block 1; block
  // 2 is no longer next in line but is written along with it too.
  write(n, 10 + n);
  EXPECT_EQ(FileWord("wg.dat", 0), 10);
  const std::int64_t along = static_cast<std::int64_t>(pool::kGather);
  for (std::int64_t b = 1; b < along; ++b) {
    EXPECT_EQ(FileWord("wg.dat", static_cast<std::size_t>(b * 1024)), b == 2 ? 99 : 10 + b) << b;
    const std::int64_t L = PooledBuffer(19, b * 1024);
    ASSERT_GT(L, 0);
    EXPECT_EQ(C(L + 1), -19) << b;  // unchanged
  }
  EXPECT_EQ(FileWord("wg.dat", static_cast<std::size_t>(along * 1024)), -999);
  EXPECT_EQ(C(PooledBuffer(19, along * 1024) + 1), 19);
  // A block written along may change again; closing writes it once more.
  write(3, 333);
  for (std::int64_t b = n + 1; b < n + along; ++b) write(b, 10 + b);
  CLOS02();
  EXPECT_EQ(vk.IERR, 0);
  for (std::int64_t b = 0; b < n + along; ++b)
    EXPECT_EQ(FileWord("wg.dat", static_cast<std::size_t>(b * 1024)),
              b == 2 ? 99 : b == 3 ? 333 : 10 + b)
        << b;
}

// Reads and writes of two files at random through a pool far smaller than
// the files: short and long, buffered and direct, bypassing and gathering,
// with the pool emptied now and then.  Every read must show the last word
// written, the buffers' key copies must agree with their heads after every
// request, and the files must end up holding what was written.
TEST_F(PoolTest, RandomRequestsKeepTheKeyCopiesAndTheWords) {
  StartUp({{"r1.dat"}, {"r2.dat"}}, kSeventyBuffers);
  ASSERT_GE(vk.NBUF, pool::kGatherPool);
  vk.DIRTRA = 4 * 1024;
  constexpr std::int64_t kWords = 300 * 1024;
  const std::array<std::int64_t, 2> files{19, 38};
  std::array<std::vector<std::int64_t>, 2> model;
  for (std::size_t f = 0; f < 2; ++f) {
    model[f] = Ramp(kWords, 1'000'000 * static_cast<std::int64_t>(f + 1));
    PutOnFile(files[f], 0, model[f]);
    Mrc(files[f]) = kWords;
  }
  std::mt19937 rng(26);
  const auto pick = [&](std::int64_t n) { return static_cast<std::int64_t>(rng() % n); };
  std::vector<std::int64_t> buf;
  std::int64_t stamp = 0;
  for (int op = 0; op < 4000 && !HasFailure(); ++op) {
    const std::size_t f = static_cast<std::size_t>(pick(2));
    const std::int64_t P = files[f];
    const std::int64_t kind = pick(20);
    std::int64_t pos = 0;
    std::int64_t n = 0;
    if (kind < 8) {  // whole blocks at random: bypass once the pool is full
      n = 1024 * (1 + pick(2));
      pos = 1024 * pick(kWords / 1024 - 1);
    } else if (kind < 14) {  // any length anywhere
      n = 1 + pick(3000);
      pos = pick(kWords - n);
    } else if (kind < 19) {  // long and aligned: direct
      n = 1024 * (4 + pick(6));
      pos = 1024 * pick(kWords / 1024 - 10);
    } else {
      CLOS02();
      ASSERT_EQ(vk.IERR, 0) << op;
      continue;
    }
    const bool write = pick(3) == 0;
    std::int64_t ip = pos + 1;
    buf.assign(static_cast<std::size_t>(n), 0);
    const auto at = model[f].begin() + pos;
    if (write) {
      ++stamp;
      for (std::int64_t i = 0; i < n; ++i) buf[static_cast<std::size_t>(i)] = -(stamp << 24) - i;
      ASSERT_EQ(IBWT02(P, n, buf, ip), n) << op;
      std::copy(buf.begin(), buf.end(), at);
    } else {
      ASSERT_EQ(IBRD02(P, n, buf, ip), n) << op;
      ASSERT_TRUE(std::equal(buf.begin(), buf.end(), at))
          << "op " << op << " file " << f << " words " << pos << " + " << n;
    }
    ASSERT_EQ(ip, pos + n + 1);
    ExpectKeysMatchHeads();
    ExpectTagsShowPooledBlocks();
  }
  CLOS02();
  ASSERT_EQ(vk.IERR, 0);
  for (std::size_t f = 0; f < 2; ++f) {
    const std::vector<unsigned char> bytes = ReadBytes(f == 0 ? "r1.dat" : "r2.dat");
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kWords) * 8);
    EXPECT_EQ(std::memcmp(bytes.data(), model[f].data(), bytes.size()), 0) << f;
  }
}

TEST_F(PoolTest, WordCopyAndBufferCounts) {
  const std::vector<std::int64_t> src{1, 2, 3};
  std::vector<std::int64_t> dst(3, 0);
  WCPY02(src, dst, 2);
  EXPECT_THAT(dst, ElementsAre(1, 2, 0));
  WCPY02(src, dst, 0);
  EXPECT_THAT(dst, ElementsAre(1, 2, 0));
  vk.NMDF = 2;
  vk.NSF = 1;
  IBST02(0, -19, 2);     // two unchanged buffers of file 1
  IBST02(-19, 19, 1);    // one of them modified
  IBST02(0, 76, 1);      // row 76/19 - 2 - 1 + 8 = 9
  EXPECT_EQ(vk.bufferStats[1][0], 1);
  EXPECT_EQ(vk.bufferStats[1][1], 1);
  EXPECT_EQ(vk.bufferStats[9][1], 1);
}

}  // namespace
}  // namespace velkor::test
