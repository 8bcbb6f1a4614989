// Record sort: the sorted-state table, the in-memory quick sort with its
// insertion finish, and the in-place partition used when the common block
// has no room for scratch pages, which must give the same order.
#include <algorithm>
#include <numeric>
#include <random>

#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

// ---- the in-memory sort ---------------------------------------------------------------

std::vector<std::int32_t> FirstWords(std::int32_t n, std::int32_t nw) {
  std::vector<std::int32_t> ix(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j) ix[static_cast<std::size_t>(j)] = j * nw + 1;
  return ix;
}

TEST(QuickSortTest, SixteenEntriesByInsertionSeventeenPartitionOnce) {
  for (const std::int32_t nw : {1, 2}) {
    // Equal keys show the path: insertion keeps their order, a partition
    // moves them.
    std::vector<std::int32_t> keys(static_cast<std::size_t>(17 * nw), 5);
    std::vector<std::int32_t> ix = FirstWords(16, nw);
    DSIQSN(16, nw, keys, ix);
    EXPECT_EQ(ix, FirstWords(16, nw));

    ix = FirstWords(17, nw);
    if (nw == 1)
      DSIQS1(17, keys, ix);
    else
      DSIQSN(17, nw, keys, ix);
    // Pivot 9 ends at 8, entry 8 at 1, entry 1 at 9; the parts 1..7 and
    // 9..17 are finished by insertion.
    const std::vector<std::int32_t> order = {8, 2, 3, 4, 5, 6, 7, 9, 1, 10, 11, 12, 13, 14, 15, 16, 17};
    std::vector<std::int32_t> want;
    for (std::int32_t e : order) want.push_back((e - 1) * nw + 1);
    EXPECT_EQ(ix, want) << "nw " << nw;
  }
}

TEST(QuickSortTest, OrdersWordByWordAsSignedIntegers) {
  std::mt19937 gen(7);
  for (const std::int32_t nw : {1, 3}) {
    for (const std::int32_t n : {2, 15, 16, 17, 40, 1000}) {
      std::vector<std::int32_t> keys(static_cast<std::size_t>(n * nw));
      std::uniform_int_distribution<std::int32_t> small(-3, 3);
      for (auto& k : keys) k = small(gen) * 700000000;   // many equal keys, both signs
      std::vector<std::int32_t> ix = FirstWords(n, nw);
      DSIQSN(n, nw, keys, ix);
      std::vector<std::int32_t> sorted = ix;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, FirstWords(n, nw)) << "a permutation";
      for (std::int32_t j = 1; j < n; ++j) {
        const auto a = keys.begin() + (ix[static_cast<std::size_t>(j - 1)] - 1);
        const auto b = keys.begin() + (ix[static_cast<std::size_t>(j)] - 1);
        EXPECT_FALSE(std::lexicographical_compare(b, b + nw, a, a + nw)) << "n " << n << " at " << j;
      }
    }
  }
}

// ---- switching and sorting an index ------------------------------------------------------

class SortTest : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    t_ = Declare("S", JINIT, {{"S.IDX", JIKEY, 4}, {"S.PAR", JIAK2, 4, 2}, {"S.VAL", JIVAR}});
  }
  std::int32_t& State(std::int32_t f) { return Rca(Fld(f, kIktab), kIskey); }
  std::vector<std::int32_t> PutPair(std::int32_t a, std::int32_t x, std::int32_t y) {
    std::vector<std::int32_t> v{x, y};
    std::int32_t n = 2;
    DSIA01(JPUT, t_.idtab, a, t_.fld[1], v, 2, n);
    return v;
  }
  TableIds t_;
};

TEST_F(SortTest, StateTable) {
  struct Case {
    std::int32_t before, jsort, jdirct, after;
  };
  // Switching never sorts an index of an empty table, but the state moves.
  const Case cases[] = {
      {0, JSTOFF, JFORWD, 0}, {0, JSTOFF, JREVER, 0}, {0, JSTON, JFORWD, 1}, {0, JSTON, JREVER, 2},
      {1, JSTOFF, JFORWD, 0}, {1, JSTOFF, JREVER, 1}, {1, JSTON, JFORWD, 1}, {1, JSTON, JREVER, 3},
      {2, JSTOFF, JFORWD, 2}, {2, JSTOFF, JREVER, 0}, {2, JSTON, JFORWD, 3}, {2, JSTON, JREVER, 2},
      {3, JSTOFF, JFORWD, 2}, {3, JSTOFF, JREVER, 1}, {3, JSTON, JFORWD, 3}, {3, JSTON, JREVER, 3},
  };
  for (const Case& c : cases) {
    State(t_.fld[1]) = c.before;
    DSSORT(t_.idtab, t_.fld[1], c.jdirct, c.jsort);
    EXPECT_EQ(State(t_.fld[1]), c.after) << c.before << " " << c.jsort << " " << c.jdirct;
  }
  // A one-index key: JNONE is its direction.
  DSSORT(t_.idtab, t_.fld[0], JNONE, JSTOFF);
  EXPECT_EQ(State(t_.fld[0]), 0);
  DSSORT(t_.idtab, t_.fld[0], JNONE, JSTON);
  EXPECT_EQ(State(t_.fld[0]), 1);
}

TEST_F(SortTest, SortsTheIndexAndLeavesTheRecords) {
  DSSORT(t_.idtab, t_.fld[0], JNONE, JSTOFF);
  ASSERT_EQ(State(t_.fld[0]), 0);
  std::vector<std::int32_t> r;
  for (std::int32_t k : {3, 1, 2}) {
    r.push_back(NewRecord(t_.idtab));
    PutInt(t_.idtab, r.back(), t_.fld[0], k);
    PutInt(t_.idtab, r.back(), t_.fld[2], 10 * k);
  }
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[0]), r);   // unsorted: creation order
  DSSORT(t_.idtab, t_.fld[0], JNONE, JSTON);
  EXPECT_EQ(State(t_.fld[0]), 1);
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[0]), (std::vector<std::int32_t>{r[1], r[2], r[0]}));
  EXPECT_EQ(Chain(t_.idtab), r);
  for (std::size_t i = 0; i < r.size(); ++i)
    EXPECT_EQ(GetInt(t_.idtab, r[i], t_.fld[2]), 10 * GetInt(t_.idtab, r[i], t_.fld[0]));
  std::int32_t ipos = 0, a = 0;
  DSKEYI(t_.idtab, t_.fld[0], 2, ipos, a);
  EXPECT_EQ(a, r[2]);
  EXPECT_EQ(ipos, 2);

  // On again: nothing is sorted, even an index a caller has disturbed.
  DSIKYM(t_.fld[0], JFORWD, 1, 3);
  const std::vector<std::int32_t> moved = InKeyOrder(t_.idtab, t_.fld[0]);
  DSSORT(t_.idtab, t_.fld[0], JNONE, JSTON);
  EXPECT_EQ(State(t_.fld[0]), 1);
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[0]), moved);
  // Off: only the state changes.
  DSSORT(t_.idtab, t_.fld[0], JNONE, JSTOFF);
  EXPECT_EQ(State(t_.fld[0]), 0);
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[0]), moved);
}

TEST_F(SortTest, SixteenRecordsByInsertionSeventeenPartitionOnce) {
  // Equal keys show the path, as in the sort of the entries alone.
  for (const int n : {16, 17}) {
    const TableIds t = Declare(n == 16 ? "E16" : "E17", JNONE, {{n == 16 ? "E16.K" : "E17.K", JIKEY, 8}});
    DSSORT(t.idtab, t.fld[0], JNONE, JSTOFF);
    std::vector<std::int32_t> r;
    for (int i = 0; i < n; ++i) {
      r.push_back(NewRecord(t.idtab));
      PutInt(t.idtab, r.back(), t.fld[0], 5);
    }
    DSSORT(t.idtab, t.fld[0], JNONE, JSTON);
    std::vector<std::int32_t> want = r;
    if (n == 17) {
      want.clear();
      for (int e : {8, 2, 3, 4, 5, 6, 7, 9, 1, 10, 11, 12, 13, 14, 15, 16, 17})
        want.push_back(r[static_cast<std::size_t>(e - 1)]);
    }
    EXPECT_EQ(InKeyOrder(t.idtab, t.fld[0]), want) << n;
  }
}

TEST_F(SortTest, ReverseIndexOfATwoIndexKeySortedAlone) {
  DSSORT(t_.idtab, t_.fld[1], JREVER, JSTOFF);
  ASSERT_EQ(State(t_.fld[1]), 1);
  std::vector<std::int32_t> r;
  for (auto [x, y] : {std::pair{1, 9}, {2, 8}, {3, 7}}) {
    r.push_back(NewRecord(t_.idtab));
    PutPair(r.back(), x, y);
  }
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[1], JFORWD), r);
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[1], JREVER), r);   // not kept in order
  DSIKYM(t_.fld[1], JFORWD, 1, 3);
  const std::vector<std::int32_t> forward = InKeyOrder(t_.idtab, t_.fld[1], JFORWD);
  DSSORT(t_.idtab, t_.fld[1], JREVER, JSTON);
  EXPECT_EQ(State(t_.fld[1]), 3);
  // The reverse index compares the last element first.
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[1], JREVER), (std::vector<std::int32_t>{r[2], r[1], r[0]}));
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[1], JFORWD), forward);
}

TEST_F(SortTest, ProgrammingErrorsAtLevelFive) {
  dsstate.ichck = 5;
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSSORT(t_.idtab, t_.fld[0], JNONE, 99);
      },
      ::testing::ExitedWithCode(1), "Illegal value of JSORT = *99");
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSSORT(t_.idtab, t_.fld[1], JNONE, JSTON);
      },
      ::testing::ExitedWithCode(1), "Illegal value of JKSIGN = *-2");
}

// ---- with and without room for scratch pages ----------------------------------------------

struct Sorted {
  std::vector<std::int32_t> recs, keys;
  bool operator==(const Sorted&) const = default;
};

class SortPoolTest : public DsTest {
 protected:
  // A file with N records of the key field kind KIND (LAFLD words),
  // filled while the index is switched off.
  void Build(std::int32_t n, std::int32_t kind, std::int32_t lafld) {
    StartApp();
    ASSERT_EQ(Create("s.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
    std::int32_t t = 0, f = 0, iktab = 0;
    DSTAB(t, "S", JINIT, " ");
    DSFLD(f, "S.KEY", kind, iktab, 50, kind == JIKEY ? JNONE : lafld, JNONE, " ");
    std::int32_t ierr = 0;
    DSDIRU(9, 1, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    DSSORT(t, f, JNONE, JSTOFF);
    std::mt19937 gen(11);
    std::uniform_int_distribution<std::int32_t> any(-2000000000, 2000000000);
    std::vector<std::int32_t> key(static_cast<std::size_t>(lafld));
    for (std::int32_t i = 0; i < n; ++i) {
      std::int32_t a = -1, st = 0;
      DSRECN(t, a, st);
      ASSERT_EQ(st, 0);
      for (auto& k : key) k = any(gen);
      std::int32_t m = lafld;
      if (kind == JIKEY)
        DSIV01(JPUT, t, a, f, key[0]);
      else
        DSIA01(JPUT, t, a, f, key, lafld, m);
    }
    DSDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    t_ = t;
    f_ = f;
  }
  // Reopen the file with a common block of SIZIA words and sort.
  Sorted SortWith(std::int32_t sizia, std::int32_t lafld) {
    platform::fio::FioResetForTest();
    DsResetForTest();
    StartApp(sizia);
    std::int32_t mxdir = 0;
    EXPECT_EQ(OpenOld("s.MOD", mxdir), 0);
    EXPECT_EQ(OldDir(9, 1).ierr, 0);
    DSSORT(t_, f_, JNONE, JSTON);
    Sorted s;
    std::int32_t n = 0;
    DSNREC(t_, n);
    std::vector<std::int32_t> key(static_cast<std::size_t>(lafld));
    for (std::int32_t p = 1; p <= n; ++p) {
      std::int32_t a = -1, m = 0;
      DSADIX(t_, f_, JNONE, p, a);
      s.recs.push_back(a);
      DSIA01(JGET, t_, a, f_, key, lafld, m);
      s.keys.insert(s.keys.end(), key.begin(), key.end());
    }
    std::int32_t ierr = 0;
    DSDIRS(9, 1, 3, ierr);
    DSDBFS(0, 0, ierr);
    return s;
  }
  void Expect(std::int32_t n, std::int32_t kind, std::int32_t lafld) {
    Build(n, kind, lafld);
    const std::string bytes = ReadBytes(Path("s.MOD"));
    const Sorted roomy = SortWith(8388608, lafld);
    WriteBytes(Path("s.MOD"), bytes);
    // Eight pages: one for the control table, four for the directory, and
    // three data pages, fewer than the scratch pages of all entries and the
    // two kept free beside them.
    const Sorted tight = SortWith(8 * 4096, lafld);
    ASSERT_EQ(roomy.recs.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(tight, roomy);
    for (std::int32_t j = 1; j < n; ++j) {
      const auto a = roomy.keys.begin() + (j - 1) * lafld;
      EXPECT_FALSE(std::lexicographical_compare(a + lafld, a + 2 * lafld, a, a + lafld)) << j;
    }
  }
  std::int32_t t_ = 0, f_ = 0;
};

TEST_F(SortPoolTest, InPlacePartitionGivesTheSameOrder) { Expect(3000, JIKEY, 1); }

// Array keys longer than any fixed pivot buffer.
TEST_F(SortPoolTest, LongArrayKeys) { Expect(200, JIAKY, 30); }

}  // namespace
}  // namespace dstest
