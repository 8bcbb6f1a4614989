// Data space allocation: fresh space page by page, the deleted-area ring
// with its splits, merges and reuse counters, and the record address.
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

// The word layout: areas of whole pairs of words, addressed by word.
class AllocTest : public RecTest {
 protected:
  bool WordLayout() const override { return true; }
  struct Area {
    std::int32_t addr, index, len;
  };
  // An area with its frame written, as a user would.
  static Area Take(std::int32_t len) {
    Area a{-1, 0, len};
    std::int32_t st = 0;
    DSIDAL(1, a.len, a.index, a.addr, st);
    EXPECT_EQ(st, 0);
    Wd(a.index) = a.addr;
    Wd(a.index + 4) = a.len;
    Wd(a.index + a.len - 1) = a.addr;
    return a;
  }
  static void Free(const Area& a) { DSIDLB(a.index, a.addr); }
  static std::int32_t Ring() { return Dct(kIadel); }
};

TEST_F(AllocTest, HeaderOnlyRecordTakesSixWords) {
  const TableIds t = Declare("T", JNONE, {});
  const std::int32_t a = NewRecord(t.idtab);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(Wd(MapArea("TEST", a, 0) + 4), 6);
  EXPECT_EQ(Rca(t.idtab, kSzrec), 6);
  EXPECT_EQ(Dct(kSzdir), 6);
}

TEST_F(AllocTest, DeletedLastRecordIsReusedWithTheNextCounter) {
  const TableIds t = Declare("T", JNONE, {});
  const std::int32_t front = NewRecord(t.idtab);
  const std::int32_t a = NewRecord(t.idtab);
  DSRECD(t.idtab, a);
  const std::int32_t b = NewRecord(t.idtab);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(DSRECX(a, t.idtab), 0);
  EXPECT_EQ(DSRECX(b, t.idtab), -1);
  EXPECT_EQ(DSRECX(front, t.idtab), -1);
  EXPECT_EQ(Dct(kIadel), -1);

  // Seven reuses of the same words bring the counter round to 1.
  std::vector<std::int32_t> counters;
  std::int32_t r = a;
  counters.push_back(r % 8);
  DSRECD(t.idtab, b);
  for (int i = 0; i < 7; ++i) {
    r = NewRecord(t.idtab);
    counters.push_back(r % 8);
    EXPECT_EQ(r / 8, a / 8);
    DSRECD(t.idtab, r);
  }
  EXPECT_EQ(counters, (std::vector<std::int32_t>{1, 3, 4, 5, 6, 7, 1, 2}));
}

TEST_F(AllocTest, SeventhReuseOfTheSameWordsGivesCounterOne) {
  Take(6);
  Area a = Take(6);
  const std::int32_t w = a.addr / 8;
  std::vector<std::int32_t> g;
  for (int i = 0; i < 7; ++i) {
    Free(a);
    a = Take(6);
    EXPECT_EQ(a.addr / 8, w);
    g.push_back(a.addr % 8);
  }
  EXPECT_EQ(g, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 1}));
}

TEST_F(AllocTest, MultiPageRequestStartsAPageAndFreesTheRest) {
  Take(6);
  std::int32_t len = 4097, index = 0, addr = 0, st = 0;
  DSIDAL(1, len, index, addr, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(len, 8192);
  EXPECT_EQ(addr, 8 * 4096 + 1);
  EXPECT_EQ(Dct(kSzdir), 3 * 4096);
  EXPECT_EQ(Ring(), 8 * 6 + 1);
  const std::int32_t h = MapArea("TEST", Ring(), 0);
  EXPECT_EQ(Wd(h), -(8 * 6 + 1));
  EXPECT_EQ(Wd(h + 3), JUNSET);
  EXPECT_EQ(Wd(h + 4), 4090);
  EXPECT_EQ(Wd(h + 4089), -(8 * 6 + 1));
  EXPECT_EQ(Dct(kNddir), 1);
  EXPECT_EQ(Dct(kSddir), 4090);
  // The two pages are consecutive in the common block and on the file.
  EXPECT_EQ(Wd(dsstate.ofcma + 1), index);
  EXPECT_EQ(Wd(dsstate.ofdba + 1), Wd(dsstate.ofdba) + 1);
}

TEST_F(AllocTest, DeletedAreaIsSplitOnlyWhenTheRestIsWorthKeeping) {
  struct Case {
    std::int32_t request, len, offset, ringLen;
  };
  for (Case c : {Case{8, 8, 12, 12}, Case{12, 20, 0, 0}}) {
    TearDown();
    SetUp();
    Take(6);
    const Area x = Take(20);
    Take(6);
    Free(x);
    const Area y = Take(c.request);
    EXPECT_EQ(y.len, c.len) << c.request;
    EXPECT_EQ(y.addr, 8 * (x.addr / 8 + c.offset) + 2) << c.request;
    if (c.ringLen > 0) {
      EXPECT_EQ(Ring(), x.addr);
      EXPECT_EQ(Wd(x.index + 4), c.ringLen);
      EXPECT_EQ(Wd(x.index + c.ringLen - 1), -x.addr);
      EXPECT_EQ(Dct(kSddir), 20 - c.request);
    } else {
      EXPECT_EQ(Ring(), -1);
      EXPECT_EQ(Dct(kSddir), 0);
      EXPECT_EQ(Dct(kNddir), 0);
    }
  }
}

TEST_F(AllocTest, NeighboursMergeWithinAPage) {
  Take(6);
  const Area a = Take(8);
  const Area b = Take(10);
  const Area c = Take(12);
  Take(6);
  Free(a);
  Free(c);
  EXPECT_EQ(Dct(kNddir), 2);
  Free(b);   // joins both
  EXPECT_EQ(Dct(kNddir), 1);
  EXPECT_EQ(Dct(kSddir), 30);
  EXPECT_EQ(Ring(), a.addr);
  EXPECT_EQ(Wd(a.index + 4), 30);
  EXPECT_EQ(Wd(a.index + 29), -a.addr);
  EXPECT_EQ(Wd(a.index + 1), a.addr);   // a ring of one
  EXPECT_EQ(Wd(a.index + 2), a.addr);
  EXPECT_EQ(Dct(kMxdel), 30);
}

TEST_F(AllocTest, AreasOfDifferentPagesNeverMerge) {
  // Fill page 0 to its end, then start page 1.
  const Area last = Take(4090);
  EXPECT_EQ(last.len, 4096);   // the rest of 6 is too short for another of this size
  const Area next = Take(6);
  EXPECT_EQ(next.addr, 8 * 4096 + 1);
  Take(6);
  Free(last);
  Free(next);
  EXPECT_EQ(Dct(kNddir), 2);
  EXPECT_EQ(Dct(kSddir), 4102);
}

TEST_F(AllocTest, FruitlessSearchLowersTheLongestLength) {
  Take(6);
  const Area big = Take(20);
  Take(6);
  const Area small = Take(6);
  Take(6);
  Free(big);
  Free(small);
  EXPECT_EQ(Dct(kMxdel), 20);
  Take(20);   // the whole big area; the bound stays
  EXPECT_EQ(Dct(kMxdel), 20);
  const std::int32_t szdir = Dct(kSzdir);
  const Area fresh = Take(14);
  EXPECT_EQ(fresh.addr, 8 * szdir + 1);
  EXPECT_EQ(Dct(kMxdel), 6);
  EXPECT_EQ(Ring(), small.addr);
}

TEST_F(AllocTest, ShortPageRestGoesWithTheArea) {
  std::int32_t used = 0;
  for (std::int32_t len : {2040, 1024, 512, 256, 128, 64, 32, 16, 8, 6}) used += Take(len).len;
  EXPECT_EQ(used, 4086);
  const Area a = Take(6);
  EXPECT_EQ(a.len, 10);
  EXPECT_EQ(Dct(kSzdir), 4096);
}

// The limit is told in words in both layouts; the granule layout keeps the
// data space in granules.
TEST_F(AllocTest, DataSpaceLimitIsReported) {
  struct Case {
    bool wordLayout;
    std::int32_t units;
  };
  for (const Case c : {Case{true, 4096}, Case{false, 256}}) {
    SCOPED_TRACE(c.units);
    StartOver(8388608, c.wordLayout);
    std::int32_t e = 0;
    DSDIRS(9, 1, 3, e);
    const DirResult d = NewDir(9, 2, 0, 0, 4096);
    ASSERT_EQ(d.ierr, 0);
    EXPECT_EQ(d.msdir, 4096);
    EXPECT_EQ(dsstate.slot[dsstate.ccdir].msdir, c.units);
    Take(6);
    std::int32_t len = 4097, index = 0, addr = 0, st = 0;
    const std::string out = Output([&] { DSIDAL(1, len, index, addr, st); });
    EXPECT_EQ(st, -9);
    EXPECT_EQ(addr, -1);
    EXPECT_NE(out.find("Requested RECORD size =         8192 would exceed"), std::string::npos) << out;
    EXPECT_NE(out.find("max. DIRECTORY size MSDIR =         4096 integer words"), std::string::npos);
  }
}

// The granule layout, made now: areas of whole 16-word granules, addressed
// by granule; SZDIR and SDDIR count granules, lengths stay in words.
class GranuleAllocTest : public AllocTest {
 protected:
  bool WordLayout() const override { return false; }
};

TEST_F(GranuleAllocTest, AreasAreWholeGranulesAddressedByGranule) {
  ASSERT_EQ(dsstate.slot[dsstate.ccdir].gran, 16);
  struct Case {
    std::int32_t request, len, addr, szdir;
  };
  for (const Case c : {Case{6, 16, 1, 1}, Case{20, 32, 9, 3}, Case{17, 32, 25, 5}, Case{48, 48, 41, 8}}) {
    const Area a = Take(c.request);
    EXPECT_EQ(a.len, c.len) << c.request;
    EXPECT_EQ(a.addr, c.addr) << c.request;
    EXPECT_EQ(Dct(kSzdir), c.szdir) << c.request;
    EXPECT_EQ(a.index - MapArea("TEST", 1, 0), 16 * (c.addr / 8)) << c.request;
  }
}

TEST_F(GranuleAllocTest, DeletedAreasSplitAndMergeByGranules) {
  Take(6);
  const Area x = Take(40);   // 48 words: granules 1-3
  Take(6);
  Free(x);
  EXPECT_EQ(Dct(kSddir), 3);
  EXPECT_EQ(Dct(kMxdel), 48);
  const Area y = Take(8);    // the last granule of it; 32 words stay deleted
  EXPECT_EQ(y.len, 16);
  EXPECT_EQ(y.addr, 8 * (x.addr / 8 + 2) + 2);
  EXPECT_EQ(Ring(), x.addr);
  EXPECT_EQ(Wd(x.index + 4), 32);
  EXPECT_EQ(Wd(x.index + 31), -x.addr);
  EXPECT_EQ(Dct(kSddir), 2);
  Free(y);                   // joins its deleted neighbour again
  EXPECT_EQ(Dct(kNddir), 1);
  EXPECT_EQ(Dct(kSddir), 3);
  EXPECT_EQ(Wd(x.index + 4), 48);
  EXPECT_EQ(Wd(x.index + 47), -x.addr);
}

TEST_F(GranuleAllocTest, MultiPageRequestStartsAPageAndFreesTheRest) {
  Take(6);
  std::int32_t len = 4097, index = 0, addr = 0, st = 0;
  DSIDAL(1, len, index, addr, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(len, 8192);
  EXPECT_EQ(addr, 8 * 256 + 1);   // page 1 starts at granule 256
  EXPECT_EQ(Dct(kSzdir), 3 * 256);
  EXPECT_EQ(Ring(), 8 * 1 + 1);
  const std::int32_t h = MapArea("TEST", Ring(), 0);
  EXPECT_EQ(Wd(h + 4), 4080);
  EXPECT_EQ(Wd(h + 4079), -(8 * 1 + 1));
  EXPECT_EQ(Dct(kSddir), 255);
  EXPECT_EQ(Wd(dsstate.ofcma + 1), index);
}

// Records deleted beside each other, in both layouts: the area that merges
// into a deleted one before it leaves no record under its address, and a
// place used again after such a merge goes on with its own reuse counter.
class DeletedPlaceTest : public RecTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool WordLayout() const override { return GetParam(); }
  void SetUp() override {
    RecTest::SetUp();
    t_ = Declare("T", JINIT, {{"T.A", JIARF, JNONE, 40}});
    std::int32_t e = 0;
    DSDIRU(9, 1, 0, 0, e);
    ASSERT_EQ(e, 0);
  }
  TableIds t_;
};

TEST_P(DeletedPlaceTest, NeighboursDeletedInEitherOrderNameNoRecord) {
  for (const bool firstBefore : {true, false}) {
    SCOPED_TRACE(firstBefore ? "the first deleted first" : "the second deleted first");
    const std::int32_t a = NewRecord(t_.idtab), b = NewRecord(t_.idtab), c = NewRecord(t_.idtab);
    DSRECD(t_.idtab, firstBefore ? a : b);
    DSRECD(t_.idtab, firstBefore ? b : a);
    for (const std::int32_t gone : {a, b}) {
      EXPECT_EQ(DSRECX(gone, 0), 0) << gone;
      EXPECT_EQ(DSRECX(gone, t_.idtab), 0) << gone;
    }
    EXPECT_EQ(DSRECX(c, t_.idtab), -1);
    EXPECT_EQ(Chain(t_.idtab), std::vector<std::int32_t>{c});
    DSRECD(t_.idtab, c);
  }
}

TEST_P(DeletedPlaceTest, APlaceUsedAgainAfterAMergeKeepsItsCounter) {
  const std::int32_t a = NewRecord(t_.idtab), b = NewRecord(t_.idtab);
  NewRecord(t_.idtab);
  // B's place used once more: B2 has the next counter there.
  DSRECD(t_.idtab, b);
  const std::int32_t b2 = NewRecord(t_.idtab);
  ASSERT_EQ(b2 / 8, b / 8);
  ASSERT_NE(b2, b);
  // B2 merged into A's deleted area, and a record cut from its end: at
  // B2's place, with a counter after B2's.
  DSRECD(t_.idtab, b2);
  DSRECD(t_.idtab, a);
  const std::int32_t n = NewRecord(t_.idtab);
  EXPECT_EQ(n / 8, b2 / 8);
  EXPECT_NE(n, b2);
  EXPECT_NE(n, b);
  EXPECT_EQ(DSRECX(b2, 0), 0);
  EXPECT_EQ(DSRECX(n, t_.idtab), -1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DeletedPlaceTest, ::testing::Bool());

}  // namespace
}  // namespace dstest
