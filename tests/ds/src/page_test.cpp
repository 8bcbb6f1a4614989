// The page store: start-up, page fixing and the clock, the choice of pages
// to take or replace, write-back of replaced areas and their reload.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "ds/src/dsrecint.h"
#include "tests/ds/src/ds_fixture.h"

namespace dstest {
namespace {

using PageTest = DsTest;

TEST_F(PageTest, InquiryReportsAtLeastSixtyFourPages) {
  struct Case {
    std::int32_t sizia, mxpag;
  };
  for (Case c : {Case{8388608, 2048}, Case{131072, 64}, Case{32 * 4096 + 100, 64}, Case{0, 64}}) {
    DsResetForTest();
    DSINIT(10, 4, 4, 8, 3, 6, 6, c.sizia);
    std::int32_t v = 0, a = 0, b = 0, d = 0, k = 0, m = 0, l = 0;
    DSINQP(v, a, b, d, k, m, l);
    EXPECT_EQ(m, c.mxpag) << c.sizia;
    EXPECT_EQ(std::vector<std::int32_t>({v, a, b, d, k, l}),
              std::vector<std::int32_t>({971217, 4, 4, 8, 80, 4096}));
  }
  DsResetForTest();
  StartApp();
  EXPECT_EQ(PagesOf(-11), 3);   // the control table of 2048 pages and 10 slots
  EXPECT_EQ(dsstate.rbpag, 3);
  EXPECT_EQ(dsstate.nopag, 3);
}

TEST_F(PageTest, StartUpChecksAreFatal) {
  struct Case {
    std::int32_t mcdir, nbyin, nbyre, nbydp, sizia;
    const char* pattern;
  };
  const Case cases[] = {
      {10, 8, 4, 8, 0, "Number of bytes per INTEGER do not correspond"},
      {10, 4, 8, 8, 0, "Number of bytes per REAL do not correspond"},
      {10, 4, 4, 4, 0, "Initialization value =    4 and compiled value =    8"},
      {0, 4, 4, 8, 0, "MCDIR =        0 has to be positive"},
      {10, 4, 4, 8, 300, "MCDIR =       10 is too large"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          OutputToStderr();
          DSINIT(c.mcdir, c.nbyin, c.nbyre, c.nbydp, 3, 6, 6, c.sizia);
        },
        ::testing::ExitedWithCode(1), c.pattern);
  }
}

// A directory on a file with a small data space and a small common block,
// and helpers that place areas of one page in its data pages.
class Pool : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    StartApp(32 * 4096);   // 32 pages; page 0 holds the control table
    UseWordLayout();       // the areas below are addressed by word
    ASSERT_EQ(Create("p.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 1, 1, 64 * 4096, "pool").ierr, 0);   // common page 1
    slot_ = dsstate.ccdir;
  }

  // Give data page k a file page and load it with one area of LEN words.
  std::int32_t MakeArea(std::int32_t k, std::int32_t len = 6, std::int32_t fill = 0) {
    std::int32_t fp = 0, e = 0;
    DSIFEX(9, 1, 1, fp, e);
    EXPECT_EQ(e, 0);
    DsWord(dsstate.ofdba + k) = fp;
    std::int32_t idx = 0;
    DSIPAL(1, 1, slot_, 1, k, idx, e);
    EXPECT_EQ(e, 0);
    const std::int32_t iarec = 8 * k * 4096 + 1;
    DsWord(idx) = iarec;
    DsWord(idx + 4) = len;
    for (std::int32_t w = 5; w < len - 1; ++w) DsWord(idx + w) = fill + w;
    DsWord(idx + len - 1) = iarec;
    DsWord(dsstate.ofcma + k) = idx;
    return iarec;
  }
  // Fill every free page with a fixed area, from data page k on.
  void FillFixed(std::int32_t k) {
    while (dsstate.nopag < dsstate.mxpag) DSPAGE(JPF, MakeArea(k++));
  }
  static std::int32_t PageOf(std::int32_t iarec) {
    return (DsWord(dsstate.ofcma + iarec / 8 / 4096) - 1) / 4096;
  }
  std::int32_t slot_ = 0;
};

TEST_F(Pool, FixLeavesTheClockAndReleaseAdvancesIt) {
  const std::int32_t rec = MakeArea(0);
  const std::int32_t p = PageOf(rec);
  const std::int32_t t0 = dsstate.timec;
  DSPAGE(JPF, rec);
  EXPECT_EQ(dsstate.timec, t0);
  EXPECT_EQ(dsstate.fxpag[p], 1);
  DSPAGE(JPRT, rec);
  EXPECT_EQ(dsstate.timec, t0 + 1);
  EXPECT_EQ(dsstate.tmpag[p], t0 + 1);
  EXPECT_EQ(dsstate.fxpag[p], 0);
  DSPAGE(JPRT, rec);   // an unbalanced release stays at 0
  EXPECT_EQ(dsstate.fxpag[p], 0);
  DSPAGE(JPF, rec);
  DSPAGE(JPRDT, rec);
  EXPECT_EQ(dsstate.cdpag[p], -1);
  EXPECT_EQ(dsstate.fxpag[p], 0);
  dsstate.timec = 2147483647;
  DSPAGE(JPT, rec);
  EXPECT_EQ(dsstate.timec, 1);
  EXPECT_EQ(dsstate.tmpag[p], 1);
}

TEST_F(Pool, PageOperationErrorsAreFatal) {
  const std::int32_t rec = MakeArea(0);
  EXPECT_EXIT({ OutputToStderr(); DSPAGE(40, rec); }, ::testing::ExitedWithCode(1),
              "Illegal value of xxSTAT =   40");
  EXPECT_EXIT({ OutputToStderr(); DSPAGE(JPT, 8 * 4096 * 5 + 1); }, ::testing::ExitedWithCode(1),
              "Record     163841 Page        5 is not available");
  EXPECT_EXIT({ OutputToStderr(); DSPAGE(JPT, 8 * 4096 * 64 + 1); }, ::testing::ExitedWithCode(1),
              "is out of range");
}

TEST_F(Pool, EveryDataPageFixedFailsAfterADump) {
  // Fill and fix every page that is still free.
  FillFixed(0);
  const std::vector<std::int32_t> owners = dsstate.alpag;
  std::int32_t idx = 0, e = 0;
  const std::string out = Output([&] { DSIPAL(1, 1, slot_, 1, 0, idx, e); });
  EXPECT_EQ(e, -10);
  EXPECT_EQ(dsstate.alpag, owners);
  const std::size_t dump = out.find("DATA STRUCTURE SYSTEM (DS)");
  const std::size_t msg = out.find("Insufficient contiguous FREE PAGES in DS COMMON block");
  ASSERT_NE(dump, std::string::npos);
  ASSERT_NE(msg, std::string::npos);
  EXPECT_LT(dump, msg);
  EXPECT_NE(out.find("%DS--------INFO:  Failed to ALLOCATE space"), std::string::npos);
  EXPECT_NE(out.find("Size of requested area =         4096 integer words"), std::string::npos);
  // Without the message flag the status alone comes back.
  EXPECT_EQ(Output([&] { DSIPAL(0, 1, slot_, 1, 0, idx, e); }), "");
  EXPECT_EQ(e, -10);
  // One release makes that page the one to take.
  DSPAGE(JPRT, 8 * 4096 * 7 + 1);
  const std::int32_t p7 = PageOf(8 * 4096 * 7 + 1);
  DSIPAL(1, 1, slot_, 1, 0, idx, e);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(idx, p7 * 4096 + 1);
  EXPECT_EQ(DsWord(dsstate.ofcma + 7), -2147483647);   // put out
}

// A run of two pages where only a free page and, after it, an area that
// may go lie side by side: the run is taken, the area put out.
TEST_F(Pool, AFreePageAndAnAreaThatMayGoAfterItMakeARun) {
  FillFixed(0);
  const std::int32_t a7 = 8 * 4096 * 7 + 1, a8 = 8 * 4096 * 8 + 1;
  const std::int32_t p7 = PageOf(a7);
  ASSERT_EQ(PageOf(a8), p7 + 1);
  DSPAGE(JPRT, a7);
  DSIPRL(1, 0, p7 * 4096 + 1);
  DsWord(dsstate.ofcma + 7) = -2147483647;
  DSPAGE(JPRT, a8);
  std::int32_t idx = 0, e = 0;
  DSIPAL(1, 2, slot_, 1, 0, idx, e);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(idx, p7 * 4096 + 1);
  EXPECT_EQ(DsWord(dsstate.ofcma + 8), -2147483647);   // put out
}

TEST_F(Pool, FreeRunAtOrAfterTheScanStartIsTaken) {
  // Page 0 control, 1 administration; free pages on both sides of RBPAG.
  std::int32_t idx = 0, e = 0;
  dsstate.rbpag = 10;
  DSIPAL(1, 2, slot_, 1, 0, idx, e);
  EXPECT_EQ(idx, 10 * 4096 + 1);
  EXPECT_EQ(dsstate.rbpag, 12);
  // A run never wraps: 2 pages from 31 would need page 0.
  dsstate.rbpag = 31;
  DSIPAL(1, 2, slot_, 1, 0, idx, e);
  EXPECT_EQ(idx, 2 * 4096 + 1);
  dsstate.rbpag = 40;   // beyond the last page: from page 0
  DSIPAL(1, 1, slot_, 1, 0, idx, e);
  EXPECT_EQ(idx, 4 * 4096 + 1);
}

TEST_F(Pool, OldestAreaIsReplacedAndEqualAgesKeepTheFirst) {
  std::vector<std::int32_t> page;
  for (std::int32_t k = 0; dsstate.nopag < dsstate.mxpag; ++k) page.push_back(PageOf(MakeArea(k)));
  auto stampAll = [&](std::int32_t v) {
    for (std::int32_t p : page) DsStampPage(p, v);
  };
  std::int32_t idx = 0, e = 0;

  stampAll(100);
  dsstate.timec = 200;
  DsStampPage(page[20], 50);
  DsStampPage(page[5], 60);
  dsstate.rbpag = 0;
  DSIPAL(1, 1, slot_, 1, 0, idx, e);
  EXPECT_EQ(idx, page[20] * 4096 + 1);

  // The clock has wrapped: a page stamped 2147483640 is older than one
  // stamped 5.
  stampAll(8);
  dsstate.timec = 10;
  DsStampPage(page[6], 5);
  DsStampPage(page[9], 2147483640);
  dsstate.rbpag = 0;
  DSIPAL(1, 1, slot_, 1, 0, idx, e);
  EXPECT_EQ(idx, page[9] * 4096 + 1);

  // Equal ages: the first met from RBPAG.
  stampAll(3);
  dsstate.rbpag = page[12];
  DSIPAL(1, 1, slot_, 1, 0, idx, e);
  EXPECT_EQ(idx, page[12] * 4096 + 1);
}

// The set of free pages answers as an ordered set of the same pages does,
// through pages taken and given back at random, for pools that end within
// a word, on a word, and past the words one bit over them covers.
TEST(FreePageSet, AnswersAsAnOrderedSet) {
  for (const std::int32_t n : {1, 63, 64, 65, 4096, 4097, 9000}) {
    SCOPED_TRACE(n);
    DsPageSet set;
    set.Fill(n);
    std::set<std::int32_t> model;
    for (std::int32_t p = 0; p < n; ++p) model.insert(p);
    std::mt19937 gen(static_cast<unsigned>(n));
    auto any = [&] { return static_cast<std::int32_t>(gen() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 20000; ++step) {
      const std::int32_t p = any();
      // Empty it now and then, and fill it, as a pool does.
      if (gen() % 5000 == 0) {
        for (std::int32_t q = 0; q < n; ++q) set.erase(q);
        model.clear();
      }
      if (gen() % 3 == 0) {
        set.insert(p);
        model.insert(p);
      } else {
        set.erase(p);
        model.erase(p);
      }
      ASSERT_EQ(set.empty(), model.empty());
      ASSERT_EQ(set.contains(p), model.count(p) == 1);
      const std::int32_t start = step % 7 == 0 ? n : any();
      const auto it = model.lower_bound(start);
      const std::int32_t want = model.empty() ? -1 : it != model.end() ? *it : *model.begin();
      ASSERT_EQ(set.FirstFrom(start), want) << "from " << start;
    }
  }
}

// Taking one page goes through the indexes of the page table; the page
// they give must be the one the walk of the whole table gives.
TEST_F(Pool, OnePageIsTheOneTheWalkChooses) {
  std::vector<std::int32_t> page;   // the data pages, 2 .. 31
  for (std::int32_t k = 0; dsstate.nopag < dsstate.mxpag; ++k) page.push_back(PageOf(MakeArea(k)));
  ASSERT_EQ(page.size(), 30u);
  // A state: every data page stamped BASE but those in STAMPS, the pages in
  // FREED given back, those in FIXED fixed.
  struct Case {
    const char* what;
    std::int32_t timec, rbpag, base;
    std::vector<std::pair<std::int32_t, std::int32_t>> stamps;   // common page, stamp
    std::vector<std::int32_t> freed, fixed;
    std::int32_t want;
  };
  const Case cases[] = {
      {"free page at the scan start", 500, 9, 100, {}, {9, 20}, {}, 9},
      {"free page after the scan start", 500, 10, 100, {}, {4, 20}, {}, 20},
      {"free page only before the scan start", 500, 21, 100, {}, {4, 20}, {}, 4},
      {"scan start past the last page", 500, 40, 100, {}, {30, 7}, {}, 7},
      {"free page wins over an older one", 500, 3, 100, {{5, 1}}, {25}, {}, 25},
      {"oldest stamp", 500, 3, 100, {{20, 50}, {5, 60}}, {}, {}, 20},
      {"oldest fixed: the next oldest", 500, 3, 100, {{20, 50}, {5, 60}}, {}, {20}, 5},
      {"equal ages: first from the scan start", 500, 12, 100, {}, {}, {}, 12},
      {"equal ages: wrap to the first", 500, 31, 100, {}, {}, {31}, 2},
      {"equal oldest ages on both sides", 500, 15, 100, {{8, 7}, {22, 7}, {14, 7}}, {}, {}, 22},
      {"stamp from before the wrap", 10, 3, 8, {{6, 5}, {9, 2147483640}}, {}, {}, 9},
      {"smallest stamp above the clock", 10, 3, 8, {{6, 2147483647}, {9, 2000}}, {}, {}, 9},
      {"stamp equal to the clock is the youngest", 10, 3, 10, {{6, 9}}, {}, {}, 6},
      {"clock at its top", 2147483647, 3, 100, {{17, 99}}, {}, {}, 17},
      {"every page fixed", 500, 3, 100, {}, {}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::int32_t p : page) DsStampPage(p, c.base);
    for (auto [p, t] : c.stamps) DsStampPage(p, t);
    for (std::int32_t p : c.freed) DSIPRL(1, 0, p * 4096 + 1);
    const bool allFixed = c.want < 0;
    for (std::int32_t p : page)
      dsstate.fxpag[p] = allFixed || std::count(c.fixed.begin(), c.fixed.end(), p) ? 1 : 0;
    dsstate.timec = c.timec;
    dsstate.rbpag = c.rbpag;
    EXPECT_EQ(DsChooseByWalk(1), c.want);
    EXPECT_EQ(DsChoosePages(1), c.want);
    // Take the given-back pages again for the next case.
    for (std::int32_t p : page) dsstate.fxpag[p] = 0;
    std::int32_t idx = 0, e = 0;
    for (std::size_t i = 0; i < c.freed.size(); ++i) DSIPAL(1, 1, slot_, 1, 0, idx, e);
    ASSERT_EQ(dsstate.nopag, dsstate.mxpag);
  }

  // States drawn at random: stamps from a few values (so that ages tie),
  // some above the clock; pages fixed and given back; any scan start.
  std::mt19937 rng(7);
  const std::int32_t values[] = {1, 2, 3, 40, 41, 2147483000, 2147483647};
  for (int round = 0; round < 400; ++round) {
    dsstate.timec = values[rng() % 7];
    for (std::int32_t p : page) {
      DsStampPage(p, values[rng() % 7]);
      dsstate.fxpag[p] = rng() % 4 == 0 ? 1 : 0;
    }
    std::vector<std::int32_t> freed;
    if (round % 3 == 0)
      for (std::int32_t p : page)
        if (rng() % 10 == 0) freed.push_back(p);
    for (std::int32_t p : freed) DSIPRL(1, 0, p * 4096 + 1);
    dsstate.rbpag = static_cast<std::int32_t>(rng() % 36);
    ASSERT_EQ(DsChoosePages(1), DsChooseByWalk(1)) << "round " << round;
    for (std::int32_t p : page) dsstate.fxpag[p] = 0;
    std::int32_t idx = 0, e = 0;
    for (std::size_t i = 0; i < freed.size(); ++i) DSIPAL(1, 1, slot_, 1, 0, idx, e);
    ASSERT_EQ(dsstate.nopag, dsstate.mxpag);
  }
}

// Touches leave their pages' entries in the age index where they were; the
// page taken must still be the one the walk takes, through touches, fixes,
// releases and replacements drawn at random, across the wrap of the clock.
TEST_F(Pool, TouchedPagesAreChosenAsTheWalkChooses) {
  constexpr std::int32_t kAreas = 45;   // 30 data pages hold two thirds of them
  std::vector<std::int32_t> rec;
  for (std::int32_t k = 0; k < kAreas; ++k) rec.push_back(MakeArea(k));
  dsstate.timec = 2147483647 - 300;
  std::mt19937 rng(23);
  std::int32_t fixed = 0, replaced = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::int32_t k = static_cast<std::int32_t>(rng() % kAreas);
    dsstate.rbpag = static_cast<std::int32_t>(rng() % 34);
    ASSERT_EQ(DsChoosePages(1), DsChooseByWalk(1)) << "round " << round;
    if (DsWord(dsstate.ofcma + k) < 0) {
      // Not loaded: read it back into the page the choice gives.
      if (fixed > 10) {
        for (std::int32_t j = 0; j < dsstate.mxpag; ++j) dsstate.fxpag[j] = 0;
        fixed = 0;
      }
      const std::int32_t want = DsChooseByWalk(1);
      std::int32_t e = 0;
      const std::int32_t at = DSIADR(rec[k], 0, e);
      ASSERT_EQ(e, 0);
      ASSERT_EQ((at - 1) / 4096, want) << "round " << round;
      ++replaced;
      continue;
    }
    switch (rng() % 4) {
      case 0: DSPAGE(JPF, rec[k]); ++fixed; break;
      case 1: DSPAGE(JPRT, rec[k]); break;
      default: DSPAGE(JPT, rec[k]); break;
    }
  }
  EXPECT_LT(dsstate.timec, 3000);   // the clock wrapped
  EXPECT_GT(replaced, 500);
}

TEST_F(Pool, DirtyAreaIsWrittenBackAndReadAgain) {
  const std::int32_t rec = MakeArea(3, 40, 1000);
  DSPAGE(JPDT, rec);
  // Fill every other page and fix it, so that only the dirty area can go.
  FillFixed(10);
  std::int32_t idx = 0, e = 0;
  DSIPAL(1, 1, slot_, 1, 0, idx, e);
  ASSERT_EQ(e, 0);
  EXPECT_EQ(DsWord(dsstate.ofcma + 3), -2147483647);
  DSIPRL(1, 0, idx);   // give the page back so the reload finds room

  const std::int32_t flpag = dsstate.flpag;
  const std::int32_t at = DSIADR(rec, 40, e);
  ASSERT_EQ(e, 0);
  EXPECT_EQ(dsstate.flpag, flpag + 1);
  EXPECT_EQ(DsWord(at), rec);
  EXPECT_EQ(DsWord(at + 4), 40);
  EXPECT_EQ(DsWord(at + 20), 1020);
  EXPECT_EQ(DsWord(at + 39), rec);
  // Mapped again without a read.
  EXPECT_EQ(DSIADR(rec + 8 * 10, 6, e), at + 10);
  EXPECT_EQ(dsstate.flpag, flpag + 1);
}

// A whole page read from its file page and changed in some of its words
// puts those words back alone when it goes; one changed in words not told
// goes whole.  A word of the file page that the page in memory does not
// hold as the file does shows which it was.
class PoolPutBack : public Pool, public ::testing::WithParamInterface<bool> {};

TEST_P(PoolPutBack, APageChangedInAFewWordsPutsThoseWordsBack) {
  const bool wordsTold = GetParam();
  const std::int32_t k = 3;
  const std::int32_t rec = MakeArea(k, 40, 1000);
  DSPAGE(JPDT, rec);
  std::int32_t idx = 0, e = 0;
  // Out to the file, whole (a new page), and read again.
  FillFixed(k + 10);
  DSIPAL(1, 1, slot_, 1, 0, idx, e);
  ASSERT_EQ(e, 0);
  DSIPRL(1, 0, idx);
  std::int32_t at = DSIADR(rec, 40, e);
  ASSERT_EQ(e, 0);
  ASSERT_EQ(DsWord(at + 20), 1020);
  const std::int32_t fp = DsWord(dsstate.ofdba + k);
  // The file page now holds a word the page in memory does not.
  const std::int32_t held = DsWord(at + 100);
  DsWord(at + 100) = 4242;
  DsWriteWords(9, fp, 100, 101, at + 100, e);
  DsWord(at + 100) = held;
  ASSERT_EQ(e, 0);
  DsWord(at + 20) = 77;
  if (wordsTold)
    PgTouchArea(at, 40, true);
  else
    DSPAGE(JPDT, rec);
  // Only this page can go.
  DSIPAL(1, 1, slot_, 1, 0, idx, e);
  ASSERT_EQ(e, 0);
  EXPECT_LT(DsWord(dsstate.ofcma + k), 1);
  std::vector<std::int32_t> w(101);
  DsReadWordsTo(9, fp, 0, w, e);
  ASSERT_EQ(e, 0);
  EXPECT_EQ(w[0], rec);
  EXPECT_EQ(w[20], 77);
  EXPECT_EQ(w[39], rec);
  EXPECT_EQ(w[100], wordsTold ? 4242 : held);
  DSIPRL(1, 0, idx);
  // Read again, the page holds what the file does.
  at = DSIADR(rec, 40, e);
  ASSERT_EQ(e, 0);
  EXPECT_EQ(DsWord(at + 20), 77);
  EXPECT_EQ(DsWord(at + 100), wordsTold ? 4242 : held);
}

INSTANTIATE_TEST_SUITE_P(WordsToldOrNot, PoolPutBack, ::testing::Bool());

// The copies of the spill file read back as last put there, whole or in
// words: those put after the first read (which maps the file), and those
// past the first map's length, which the file outgrows.
TEST_F(Pool, SpilledPagesReadBackAsLastPut) {
  constexpr std::int32_t kPages = 1100;   // more than the first map's 16 MiB
  std::vector<std::int32_t> page(JLNPAG);
  const auto put = [&](std::int32_t fp, std::int32_t mark) {
    std::fill(page.begin(), page.end(), mark);
    page[0] = fp;
    EXPECT_EQ(DsSpillPut(9, 1, fp, 1, page), 0) << fp;
  };
  const auto mark = [](std::int32_t fp, std::int32_t word) {
    std::vector<std::int32_t> w(1);
    std::int32_t e = 0;
    EXPECT_TRUE(DsSpillRead(9, fp, word, w, e)) << fp;
    EXPECT_EQ(e, 0);
    return w[0];
  };
  for (std::int32_t fp = 1; fp <= 10; ++fp) put(fp, 100 + fp);
  EXPECT_EQ(mark(3, 7), 103);
  for (std::int32_t fp = 11; fp <= kPages; ++fp) put(fp, 100 + fp);
  put(5, 7005);
  const std::vector<std::int32_t> words = {-1, -2, -3};
  EXPECT_EQ(DsSpillPutWords(9, 2, 4000, words), 0);
  EXPECT_EQ(DsSpillPutWords(9, kPages, 10, words), 0);
  std::int32_t bad = 0;
  for (std::int32_t fp = 1; fp <= kPages; ++fp) {
    std::vector<std::int32_t> got(JLNPAG);
    std::int32_t e = 0;
    ASSERT_TRUE(DsSpillRead(9, fp, 0, got, e));
    ASSERT_EQ(e, 0);
    const std::int32_t want = fp == 5 ? 7005 : 100 + fp;
    for (std::int32_t w = 1; w < JLNPAG; ++w) {
      // The words put over pages 2 (from word 4000) and kPages (from 10).
      const std::int32_t from = fp == 2 ? 4000 : fp == kPages ? 10 : JLNPAG;
      const bool over = w >= from && w < from + 3;
      bad += got[w] != (over ? words[static_cast<std::size_t>(w - from)] : want);
    }
    bad += got[0] != fp;
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(mark(kPages, 12), -3);
  DsSpillEnd(9);
}

TEST_F(Pool, MultiPageAreaIsReadWithItsTrueLength) {
  // An area of two pages at data page 4, written to consecutive file pages.
  std::int32_t fp = 0, e = 0;
  DSIFEX(9, 2, 1, fp, e);
  DsWord(dsstate.ofdba + 4) = fp;
  std::vector<std::int32_t> two(2 * 4096, 7);
  const std::int32_t rec = 8 * 4 * 4096 + 1;
  two[0] = rec;
  two[4] = 8192;
  two[8191] = rec;
  DSIFWP(9, 4096, fp, 2, 1, two, e);
  ASSERT_EQ(e, 0);
  const int used = dsstate.nopag;
  const std::int32_t at = DSIADR(rec, 6, e);   // hint too short
  ASSERT_EQ(e, 0);
  EXPECT_EQ(DsWord(at + 8191), rec);
  EXPECT_EQ(dsstate.nopag, used + 2);
  EXPECT_GT(dsstate.tmpag[(at - 1) / 4096], 0);
  EXPECT_LT(dsstate.tmpag[(at - 1) / 4096 + 1], 0);

  // A one-page area read with a hint of three pages keeps one.
  DSIFEX(9, 3, 1, fp, e);
  DsWord(dsstate.ofdba + 8) = fp;
  std::vector<std::int32_t> one(4096, 0);
  one[0] = 8 * 8 * 4096 + 1;
  one[4] = 6;
  one[5] = one[0];
  DSIFWP(9, 4096, fp, 1, 1, one, e);
  const int before = dsstate.nopag;
  DSIADR(one[0], 3 * 4096, e);
  ASSERT_EQ(e, 0);
  EXPECT_EQ(dsstate.nopag, before + 1);
}

TEST_F(Pool, FailedWriteBackKeepsTheArea) {
  const std::int32_t rec = MakeArea(2, 6);
  DSPAGE(JPDT, rec);
  FillFixed(10);
  const std::int32_t p = PageOf(rec);
  // The file goes away under the library: the write cannot be done.
  ASSERT_EQ(platform::fio::Close(9), 0);
  std::int32_t idx = 0, e = 0;
  const std::string out = Output([&] { DSIPAL(1, 1, slot_, 1, 0, idx, e); });
  EXPECT_GT(e, 0);
  EXPECT_NE(out.find("Failed to WRITE to DATABASE file"), std::string::npos) << out;
  EXPECT_EQ(dsstate.alpag[p], slot_);
  EXPECT_EQ(dsstate.cdpag[p], -1);
  EXPECT_EQ(DsWord(dsstate.ofcma + 2), p * 4096 + 1);
  dsstate.openFiles.clear();
  dsstate.slot[slot_] = DsSlot{};
  dsstate.nodir = 0;
}

TEST_F(PageTest, PagesOfADirectoryInMemoryAreNeverReplaced) {
  DSINIT(10, 4, 4, 8, 3, 6, 6, 8 * 4096);
  ASSERT_EQ(NewDir(0, 1, 1, 1, 4096).ierr, 0);
  std::int32_t idx = 0, e = 0;
  while (dsstate.nopag < dsstate.mxpag) {
    DSIPAL(1, 1, dsstate.ccdir, 1, 0, idx, e);
    ASSERT_EQ(e, 0);
  }
  const std::vector<std::int32_t> owners = dsstate.alpag;
  DSIPAL(0, 1, dsstate.ccdir, 1, 0, idx, e);
  EXPECT_EQ(e, -10);
  EXPECT_EQ(dsstate.alpag, owners);
}

// Scratch pages taken for a test, each with its page number in word 2 and a
// mark in word 3000.
std::vector<std::int32_t> TakeMarked(std::int32_t n, std::int32_t mark) {
  std::vector<std::int32_t> starts;
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t idx = 0, e = 0;
    DSIPAL(1, 1, 99, 1, 0, idx, e);
    EXPECT_EQ(e, 0);
    DsWord(idx + 1) = (idx - 1) / JLNPAG;
    DsWord(idx + 2999) = mark;
    starts.push_back(idx);
  }
  return starts;
}

bool AllZeroFrom(std::int64_t word) {
  for (std::int64_t w = word; w <= static_cast<std::int64_t>(dsstate.cb.size()); ++w)
    if (DsWord(w) != 0) return false;
  return true;
}

TEST_F(PageTest, TheFillAheadBacksThePagesNeverTakenAndChangesNoWord) {
  DsResetForTest();
  DSINIT(10, 4, 4, 8, 3, 6, 6, 256 * JLNPAG);
  const std::vector<std::int32_t> taken = TakeMarked(5, 71);
  const std::int64_t firstFree = std::int64_t{dsstate.pagesTaken} * JLNPAG + 1;
  DsFillAheadStart();
  const std::size_t wanted = static_cast<std::size_t>(dsstate.mxpag - dsstate.pagesTaken) * JLNPAG * 4;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (DsFillAheadDone() < wanted && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(DsFillAheadDone(), wanted);
  // Pages taken while it ran, and after it ended, are the library's as before.
  const std::vector<std::int32_t> more = TakeMarked(3, 72);
  DsFillAheadStop();
  EXPECT_EQ(DsFillAheadDone(), 0U);
  for (std::int32_t idx : taken) EXPECT_EQ(DsWord(idx + 2999), 71);
  for (std::int32_t idx : more) EXPECT_EQ(DsWord(idx + 2999), 72);
  for (std::int32_t idx : more) DsWord(idx + 2999) = 0, DsWord(idx + 1) = 0;
  EXPECT_TRUE(AllZeroFrom(firstFree));
  // A second start goes on from the pages taken since; DSINIT stops it.
  DsFillAheadStart();
  DSINIT(10, 4, 4, 8, 3, 6, 6, 128 * JLNPAG);
  EXPECT_EQ(DsFillAheadDone(), 0U);
}

// What a forked process sees of the block: the words of the pages taken,
// zeros in the pages never taken, and a word someone put into a page never
// taken all the same (the block then goes over whole), in a small block
// and in one large enough to be looked at in parts (the word then in the
// last page, in the last part, or in the first page of a middle part).
// What it writes stays its own.  Forked twice, with pages taken between,
// and once more for a parent that has no pages copied ahead.
TEST_F(PageTest, AForkedProcessSeesTheWordsOfTheBlock) {
  struct Case {
    std::int32_t pages;
    bool stray;
    std::int64_t strayPage;
  };
  for (const Case c : {Case{256, false, 0}, Case{256, true, 200}, Case{2048, false, 0}, Case{2048, true, 2047},
                       Case{2048, true, 1024}}) {
    const bool stray = c.stray;
    SCOPED_TRACE(std::string(stray ? "a word in a page never taken" : "pages never taken all zeros") +
                 ", pages " + std::to_string(c.pages) + ", stray page " + std::to_string(c.strayPage));
    DsResetForTest();
    DSINIT(10, 4, 4, 8, 3, 6, 6, c.pages * JLNPAG);
    DsFillAheadStart();
    std::vector<std::int32_t> taken = TakeMarked(4, 81);
    const std::int64_t strayWord = c.strayPage * JLNPAG + 17;
    if (stray) DsWord(strayWord) = 5;
    for (int round = 0; round < 2; ++round) {
      const std::int64_t untaken = std::int64_t{dsstate.pagesTaken} * JLNPAG + 1;
      DsForkPrepare();
      EXPECT_EQ(dsstate.forkKept.bytes > 0, !stray);
      const pid_t pid = ::fork();
      if (pid == 0) {
        if (!DsForkChild()) _exit(3);
        bool same = dsstate.ahead == nullptr;
        for (std::int32_t idx : taken)
          same = same && DsWord(idx + 1) == (idx - 1) / JLNPAG && DsWord(idx + 2999) == 81;
        same = same && DsWord(strayWord) == (stray ? 5 : 0);
        // The child's own pages: one taken and written here.
        std::vector<std::int32_t> own = TakeMarked(1, 99);
        same = same && DsWord(own[0] + 2999) == 99;
        DsWord(untaken + 100) = 123;
        _exit(same ? 0 : 1);
      }
      ASSERT_GT(pid, 0);
      // What the parent shares with the child: the pages before those kept
      // out, or the whole block.
      const std::size_t shared = dsstate.forkKept.bytes > 0
                                     ? dsstate.forkKept.first
                                     : static_cast<std::size_t>(dsstate.mxpag) * JLNPAG * sizeof(std::int32_t);
      DsForkParent();
      EXPECT_EQ(dsstate.forkKept.bytes, 0U);
      // The parent's copies of them are made meanwhile, changing no word.
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (DsUnshareDone() < shared && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ(DsUnshareDone(), shared);
      for (std::int32_t idx : taken) {
        EXPECT_EQ(DsWord(idx + 1), (idx - 1) / JLNPAG);
        EXPECT_EQ(DsWord(idx + 2999), 81);
      }
      EXPECT_EQ(DsWord(strayWord), stray ? 5 : 0);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ", status " << status;
      EXPECT_EQ(DsWord(untaken + 100), 0);
      const std::vector<std::int32_t> more = TakeMarked(2, 81);
      taken.insert(taken.end(), more.begin(), more.end());
    }
    // A parent that writes few pages meanwhile has none copied ahead: a
    // page is copied at its first write, and the child keeps what it saw.
    {
      DsForkPrepare();
      const std::int64_t at = taken.front() + 2999;
      const pid_t pid = ::fork();
      if (pid == 0) {
        if (!DsForkChild()) _exit(3);
        _exit(DsWord(at) == 81 ? 0 : 1);
      }
      ASSERT_GT(pid, 0);
      DsForkParent(false);
      EXPECT_EQ(DsUnshareDone(), 0U);
      DsWord(at) = 82;
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      EXPECT_EQ(DsWord(at), 82);
      EXPECT_EQ(DsUnshareDone(), 0U);
      DsWord(at) = 81;
    }
    // The next fork, and the stop, end the copying first.
    DsForkPrepare();
    EXPECT_EQ(DsUnshareDone(), 0U);
    DsForkParent();
    DsFillAheadStop();
    EXPECT_EQ(DsUnshareDone(), 0U);
  }
}

// The words of a table's known keys, appended in runs of every length past
// the first room and several large pages, moved and begun again: every word
// stays where it was put.
TEST(GrownWordsTest, KeepsEveryWordAsItGrowsAndMoves) {
  DsGrownWords w;
  EXPECT_TRUE(w.empty());
  std::vector<std::int32_t> want;
  std::mt19937 rng(7);
  while (want.size() < 3'000'000) {
    const auto n = static_cast<std::size_t>(rng() % 9);
    std::vector<std::int32_t> run(n);
    for (std::int32_t& v : run) v = static_cast<std::int32_t>(rng());
    if (n == 1) w.push_back(run[0]);
    else w.append(run);
    want.insert(want.end(), run.begin(), run.end());
    ASSERT_EQ(w.size(), want.size());
  }
  EXPECT_TRUE(std::equal(w.begin(), w.end(), want.begin(), want.end()));
  EXPECT_EQ(w[12345], want[12345]);
  DsGrownWords moved(std::move(w));
  EXPECT_TRUE(w.empty());
  EXPECT_TRUE(std::equal(moved.begin(), moved.end(), want.begin(), want.end()));
  DsGrownWords other;
  other.push_back(5);
  other = std::move(moved);
  EXPECT_TRUE(std::equal(other.begin(), other.end(), want.begin(), want.end()));
  other.clear();
  EXPECT_TRUE(other.empty());
  const std::int32_t again[] = {1, 2, 3};
  other.append(again);
  other.append({});
  EXPECT_EQ(std::vector<std::int32_t>(other.begin(), other.end()), std::vector<std::int32_t>({1, 2, 3}));
}

// Whether every page of the LENGTH bytes at P is backed (false where they
// are not mapped at all).
bool Backed(const void* p, std::size_t length) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in((length + page - 1) / page);
  if (::mincore(const_cast<void*>(p), length, in.data()) != 0) return false;
  return std::all_of(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; });
}

bool Mapped(const void* p) {
  unsigned char in = 0;
  return ::mincore(const_cast<void*>(p), 1, &in) == 0;
}

// Random runs of words appended to W and to WANT alike, until WANT holds
// TOTAL words or a few more.
void AppendRandom(DsGrownWords& w, std::vector<std::int32_t>& want, std::size_t total, unsigned seed) {
  std::mt19937 rng(seed);
  while (want.size() < total) {
    std::vector<std::int32_t> run(static_cast<std::size_t>(rng() % 9));
    for (std::int32_t& v : run) v = static_cast<std::int32_t>(rng());
    w.append(run);
    want.insert(want.end(), run.begin(), run.end());
  }
}

// With the fill ahead, grown words past the heap take a room it has had
// backed, keep every word as they grow within it and past it (the room
// then theirs alone), and a room given back is taken again as it is.
// Without the fill ahead there are no rooms, and nothing changes.
TEST_F(PageTest, GrownWordsPastTheHeapTakeARoomBackedAhead) {
  DsResetForTest();
  DSINIT(10, 4, 4, 8, 3, 6, 6, 64 * JLNPAG);
  {
    DsGrownWords w;
    std::vector<std::int32_t> want;
    AppendRandom(w, want, 600'000, 3);
    for (const DsRoom& r : dsstate.wordRooms) EXPECT_EQ(r.p, nullptr);
    EXPECT_TRUE(std::equal(w.begin(), w.end(), want.begin(), want.end()));
  }
  DsFillAheadStart();
  ASSERT_TRUE(std::all_of(dsstate.wordRooms.begin(), dsstate.wordRooms.end(),
                          [](const DsRoom& r) { return r.p != nullptr && !r.taken; }));
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::all_of(dsstate.wordRooms.begin(), dsstate.wordRooms.end(),
                      [](const DsRoom& r) { return Backed(r.p, r.bytes); }) &&
         std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (const DsRoom& r : dsstate.wordRooms) EXPECT_TRUE(Backed(r.p, r.bytes));
  const DsRoom& first = dsstate.wordRooms[0];
  const DsRoom& second = dsstate.wordRooms[1];
  const char* const firstAt = first.p;
  const std::size_t roomWords = first.bytes / sizeof(std::int32_t);

  DsGrownWords keys, addr;
  std::vector<std::int32_t> wantKeys, wantAddr;
  AppendRandom(keys, wantKeys, 300'000, 5);
  EXPECT_EQ(static_cast<const void*>(keys.data()), static_cast<const void*>(firstAt));
  EXPECT_TRUE(first.taken);
  AppendRandom(addr, wantAddr, 300'000, 6);
  EXPECT_EQ(static_cast<const void*>(addr.data()), static_cast<const void*>(second.p));
  // Within the room: no move; past it, its own block.
  AppendRandom(keys, wantKeys, roomWords - 10, 7);
  EXPECT_EQ(static_cast<const void*>(keys.data()), static_cast<const void*>(firstAt));
  AppendRandom(keys, wantKeys, roomWords + 500'000, 8);
  EXPECT_TRUE(std::equal(keys.begin(), keys.end(), wantKeys.begin(), wantKeys.end()));
  EXPECT_EQ(first.p, nullptr);
  EXPECT_TRUE(second.taken);
  // Given back, the second room is taken again, its pages still backed.
  const char* const secondAt = second.p;
  addr = DsGrownWords{};
  EXPECT_FALSE(second.taken);
  EXPECT_TRUE(Backed(secondAt, second.bytes));
  DsGrownWords again;
  std::vector<std::int32_t> wantAgain;
  AppendRandom(again, wantAgain, 400'000, 9);
  EXPECT_EQ(static_cast<const void*>(again.data()), static_cast<const void*>(secondAt));
  EXPECT_TRUE(std::equal(again.begin(), again.end(), wantAgain.begin(), wantAgain.end()));
  DsFillAheadStop();
}

// A room not taken stays out of a forked process, which grows words of its
// own without one; a room taken goes over with its words, its holder's
// block there.  The parent's rooms are its own as before.
TEST_F(PageTest, AForkedProcessKeepsNoRoomButTheWordsOfATakenOne) {
  DsResetForTest();
  DSINIT(10, 4, 4, 8, 3, 6, 6, 64 * JLNPAG);
  DsFillAheadStart();
  DsGrownWords held;
  std::vector<std::int32_t> want;
  AppendRandom(held, want, 500'000, 11);
  const DsRoom& free = dsstate.wordRooms[1];
  ASSERT_TRUE(dsstate.wordRooms[0].taken);
  ASSERT_TRUE(free.p != nullptr && !free.taken);
  const char* const freeAt = free.p;
  DsForkPrepare();
  EXPECT_TRUE(free.keptOut);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!DsForkChild()) _exit(3);
    bool ok = !Mapped(freeAt) && std::equal(held.begin(), held.end(), want.begin(), want.end());
    for (const DsRoom& r : dsstate.wordRooms) ok = ok && r.p == nullptr;
    DsGrownWords own;
    std::vector<std::int32_t> ownWant;
    AppendRandom(own, ownWant, 600'000, 12);
    ok = ok && std::equal(own.begin(), own.end(), ownWant.begin(), ownWant.end());
    held = DsGrownWords{};
    _exit(ok ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  DsForkParent();
  EXPECT_FALSE(free.keptOut);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(std::equal(held.begin(), held.end(), want.begin(), want.end()));
  EXPECT_TRUE(Mapped(freeAt));
  DsFillAheadStop();
}

}  // namespace
}  // namespace dstest
