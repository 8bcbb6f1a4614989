// Record sort: the sorted-state table, the in-memory quick sort with its
// insertion finish, and the in-place partition used when the common block
// has no room for scratch pages, which must give the same order.
#include <algorithm>
#include <array>
#include <string>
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

// Keys that come in a few increasing runs, as the rows of a run are
// stored, with and without two equal keys in different runs, and with room
// of its caller's for the merge (too little, just enough, more; holding
// words of no meaning) or without: the order is the sorted one, and with
// every key distinct the only one.
TEST(QuickSortTest, KeysInIncreasingRunsComeOutSorted) {
  std::mt19937 gen(11);
  for (const std::int32_t spareWords : {-1, 3999, 4000, 4100})
  for (const std::int32_t nw : {1, 4}) {
    for (const std::int32_t runs : {1, 2, 3, 12, 64, 65, 200}) {
      for (const bool tie : {false, true}) {
        const std::int32_t n = 2000;
        // Distinct values dealt round the runs, each run increasing.
        std::vector<std::int32_t> values(static_cast<std::size_t>(n));
        std::iota(values.begin(), values.end(), -1000);
        std::shuffle(values.begin(), values.end(), gen);
        if (tie && runs > 1) values[1] = values[0];   // the first two go to different runs
        std::vector<std::vector<std::int32_t>> dealt(static_cast<std::size_t>(runs));
        for (std::int32_t j = 0; j < n; ++j) dealt[static_cast<std::size_t>(j % runs)].push_back(values[static_cast<std::size_t>(j)]);
        std::vector<std::int32_t> keys;
        for (auto& run : dealt) {
          std::sort(run.begin(), run.end());
          for (const std::int32_t v : run)
            for (std::int32_t w = 0; w < nw; ++w) keys.push_back(w + 1 == nw ? v : 7 - w);   // the last word tells
        }
        std::vector<std::int32_t> ix = FirstWords(n, nw);
        std::vector<std::int32_t> spare(static_cast<std::size_t>(std::max(spareWords, 0)), -7);
        if (spareWords < 0)
          DSIQSN(n, nw, keys, ix);
        else
          DSIQSN(n, nw, keys, ix, spare);
        std::vector<std::int32_t> got;
        for (const std::int32_t at : ix) got.push_back(keys[static_cast<std::size_t>(at - 1 + nw - 1)]);
        std::vector<std::int32_t> want = values;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "nw " << nw << " runs " << runs << " tie " << tie << " spare " << spareWords;
        std::vector<std::int32_t> perm = ix;
        std::sort(perm.begin(), perm.end());
        EXPECT_EQ(perm, FirstWords(n, nw)) << "a permutation";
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

// The keys put with the new records of an index that is not kept sorted
// are what its sort orders them by: it reaches none of the records.  What
// else changes the index's entries or a key value leaves the sort to read
// the records; either way the index ends in the order of the keys the
// records hold, each record once.
TEST_F(SortTest, TheKeysPutWithNewRecordsSpareTheSortTheirRecords) {
  constexpr std::int32_t kRecords = 200;
  struct Case {
    const char* what;
    std::int32_t byFields;  // every this many records made field by field (0: none)
    std::int32_t putAgain;  // a record whose key a typed put changes after (-1: none)
    bool moved;             // two entries moved after
    bool reached;           // the sort reads the records
  };
  const Case cases[] = {
      {"every key put with its record", 0, -1, false, false},
      {"a key put again by a typed put", 0, 57, false, true},
      {"an entry moved", 0, -1, true, true},
      {"records made field by field among them", 10, -1, false, true},
  };
  int table = 0;
  for (const Case& c : cases) {
    const std::string name = "KK" + std::to_string(++table);
    const TableIds t = Declare(name.c_str(), JINIT, {{(name + ".NAM").c_str(), JIAKY, 50, 2}, {(name + ".VAL").c_str(), JIARV}});
    ASSERT_EQ(Errors(), 0) << c.what;
    DSSORT(t.idtab, t.fld[0], JNONE, JSTOFF);
    std::vector<std::int32_t> made;
    for (std::int32_t i = 0; i < kRecords; ++i) {
      // Keys in no order, some of them twice.
      std::array<std::int32_t, 2> key = {(i * 37) % 11, -(i % 13)};
      const std::int32_t ids[] = {t.fld[1]};
      const std::int32_t sizes[] = {1};
      const std::int32_t value[] = {i};
      const DsStoredValue values[] = {{t.fld[1], 1, value}};
      const DsStoredValue keys[] = {{t.fld[0], 2, key}};
      std::int32_t a = -1, st = 0;
      if (c.byFields > 0 && i % c.byFields == 0) {
        DSRECV(t.idtab, 1, sizes, ids, a, st);
        std::int32_t n = 2;
        DSIA01(JPUT, t.idtab, a, t.fld[0], key, 2, n);
      } else {
        DsRecordStored(t.idtab, 1, sizes, ids, values, a, st, keys);
      }
      ASSERT_EQ(st, 0) << c.what;
      made.push_back(a);
    }
    if (c.putAgain >= 0) {
      std::array<std::int32_t, 2> key = {-1000, 0};
      std::int32_t n = 2;
      DSIA01(JPUT, t.idtab, made[static_cast<std::size_t>(c.putAgain)], t.fld[0], key, 2, n);
    }
    if (c.moved) DSIKYM(t.fld[0], JFORWD, 1, 150);
    const std::int32_t before = dsstate.acpag;
    DSSORT(t.idtab, t.fld[0], JNONE, JSTON);
    const std::int32_t reached = dsstate.acpag - before;
    if (c.reached)
      EXPECT_GT(reached, kRecords / 2) << c.what;
    else
      EXPECT_LT(reached, kRecords / 10) << c.what;
    const std::vector<std::int32_t> order = InKeyOrder(t.idtab, t.fld[0]);
    std::vector<std::int32_t> sorted = order, want = made;
    std::sort(sorted.begin(), sorted.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sorted, want) << c.what;
    std::array<std::int32_t, 2> last = {-2000, -2000};
    for (const std::int32_t a : order) {
      std::array<std::int32_t, 2> key{};
      std::int32_t n = 0;
      DSIA01(JGET, t.idtab, a, t.fld[0], key, 2, n);
      EXPECT_LE(last, key) << c.what;
      last = key;
    }
  }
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

// Common pages that the test file takes before a sort: one for the control
// table and four for the directory.  A common block of P pages leaves P - 5
// for the sort.
constexpr std::int32_t kAdminPages = 5;
constexpr std::int32_t kPage = 4096;
// Common pages a small pool holds before any data: one for its control
// table and two for the administration area of the directory (its tables
// and the maps of its first 256 data pages).
constexpr std::int32_t kFixedPages = 3;

// A text index switched off while the entry of a record just keyed still
// waits at its end keeps the order it had, the entries of records made
// after it appended (the word layout keeps no key copies: the keys are
// read from the records).
TEST_F(SortTest, AnIndexSwitchedOffWithAnEntryWaitingKeepsItsOrder) {
  for (const bool word : {true, false}) {
    SCOPED_TRACE(word ? "word layout" : "key copies");
    StartOver(8388608, word);
    const TableIds t = Declare("T", JNONE, {{"T.NAM", JCKEY, 16, JNONE, 8}, {"T.VAL", JIVAR}});
    const auto add = [&](const std::string& key) {
      const std::int32_t a = NewRecord(t.idtab);
      PutText(t.idtab, a, t.fld[0], key);
      return a;
    };
    const std::int32_t b = add("B");
    const std::int32_t d = add("D");
    const std::int32_t c = add("C");   // keyed while its entry is last: it waits there
    EXPECT_EQ(dsstate.keyTails.size(), 1u);
    DSSORT(t.idtab, t.fld[0], JNONE, JSTOFF);
    const std::int32_t a = add("A");
    EXPECT_EQ(InKeyOrder(t.idtab, t.fld[0]), (std::vector<std::int32_t>{b, c, d, a}));
  }
}

class SortPoolTest : public DsTest {
 protected:
  // A file with N records of the key field kind KIND (LAFLD words, LBLCK
  // entries a leaf), filled while the index is switched off in a common
  // block of FILL words.
  void Build(std::int32_t n, std::int32_t kind, std::int32_t lafld, std::int32_t lblck = 50,
             std::int32_t fill = 8388608) {
    Fill(n, kind, lafld, lblck, fill, false);
    std::int32_t ierr = 0;
    DSDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The file of Build, still open, its keys put with each new record where
  // WITHKEYS (the sort then finds them known), else by a typed put after.
  void Fill(std::int32_t n, std::int32_t kind, std::int32_t lafld, std::int32_t lblck, std::int32_t fill,
            bool withKeys) {
    StartApp(fill);
    ASSERT_EQ(Create("s.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
    // The page counts below are worked out for leaves of LBLCK + 6 words:
    // a directory whose index keeps no key copies.
    if (!copies_) Dct(kKeycp) = 0x20202020;
    std::int32_t t = 0, f = 0, iktab = 0;
    DSTAB(t, "S", JINIT, " ");
    DSFLD(f, "S.KEY", kind, iktab, lblck, kind == JIKEY ? JNONE : lafld, JNONE, " ");
    std::int32_t ierr = 0;
    DSDIRU(9, 1, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    DSSORT(t, f, JNONE, JSTOFF);
    std::mt19937 gen(11);
    std::uniform_int_distribution<std::int32_t> any(-2000000000, 2000000000);
    std::vector<std::int32_t> key(static_cast<std::size_t>(lafld));
    made_.clear();
    for (std::int32_t i = 0; i < n; ++i) {
      for (auto& k : key) k = any(gen);
      std::int32_t a = -1, st = 0;
      if (withKeys) {
        const DsStoredValue keys[] = {{f, lafld, key}};
        DsRecordStored(t, 0, {}, {}, {}, a, st, keys);
        ASSERT_EQ(st, 0);
        made_.push_back(a);
        continue;
      }
      DSRECN(t, a, st);
      ASSERT_EQ(st, 0);
      made_.push_back(a);
      std::int32_t m = lafld;
      if (kind == JIKEY)
        DSIV01(JPUT, t, a, f, key[0]);
      else
        DSIA01(JPUT, t, a, f, key, lafld, m);
    }
    t_ = t;
    f_ = f;
  }
  // Reopen the file with a common block of SIZIA words.
  void Reopen(std::int32_t sizia) {
    platform::fio::FioResetForTest();
    DsResetForTest();
    StartApp(sizia);
    std::int32_t mxdir = 0;
    EXPECT_EQ(OpenOld("s.MOD", mxdir), 0);
    EXPECT_EQ(OldDir(9, 1).ierr, 0);
  }
  // The index position by position, with the key of each record.
  Sorted Read(std::int32_t lafld) const {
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
    return s;
  }
  void Close() {
    std::int32_t ierr = 0;
    DSDIRS(9, 1, 3, ierr);
    DSDBFS(0, 0, ierr);
  }
  // Reopen with a common block of SIZIA words and sort; mapped_ counts the
  // records and index blocks the sort reached.
  Sorted SortWith(std::int32_t sizia, std::int32_t lafld) {
    Reopen(sizia);
    const std::int32_t before = dsstate.acpag;
    DSSORT(t_, f_, JNONE, JSTON);
    mapped_ = dsstate.acpag - before;
    Sorted s = Read(lafld);
    Close();
    return s;
  }
  // Every record that was made is in the index once, and the keys ascend.
  void ExpectEveryRecordInOrder(const Sorted& s, std::int32_t lafld) const {
    std::vector<std::int32_t> recs = s.recs, made = made_;
    std::sort(recs.begin(), recs.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(recs, made);
    for (std::size_t j = 1; j < s.recs.size(); ++j) {
      const auto a = s.keys.begin() + static_cast<std::ptrdiff_t>((j - 1) * static_cast<std::size_t>(lafld));
      ASSERT_FALSE(std::lexicographical_compare(a + lafld, a + 2 * lafld, a, a + lafld)) << "at " << j;
    }
  }
  void Expect(std::int32_t n, std::int32_t kind, std::int32_t lafld) {
    Build(n, kind, lafld);
    const std::string bytes = ReadBytes(Path("s.MOD"));
    const Sorted roomy = SortWith(8388608, lafld);
    WriteBytes(Path("s.MOD"), bytes);
    // The control table, the directory and three data pages, fewer than
    // the scratch pages of all entries and the two kept free beside them.
    const Sorted tight = SortWith((kFixedPages + 3) * kPage, lafld);
    ASSERT_EQ(roomy.recs.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(tight, roomy);
    ExpectEveryRecordInOrder(roomy, lafld);
  }
  std::int32_t t_ = 0, f_ = 0, mapped_ = 0;
  std::vector<std::int32_t> made_;
  bool copies_ = false;
};

// Where the index keeps its keys beside the entries, a sort in memory, one
// that partitions in place first and one in place down to single entries
// leave every copy as its record holds it: each record is found by its key.
TEST_F(SortPoolTest, KeyCopiesFollowTheSort) {
  copies_ = true;
  struct Case {
    std::int32_t pages, n;
  };
  for (const Case c : {Case{2048, 3000}, Case{kFixedPages + 3, 3000}, Case{kFixedPages + 2, 300}}) {
    SCOPED_TRACE(::testing::Message() << c.pages << " pages");
    Build(c.n, JIKEY, 1);
    Reopen(c.pages * kPage);
    ASSERT_TRUE(KeyCopies());
    DSSORT(t_, f_, JNONE, JSTON);
    for (const std::int32_t a : made_) {
      std::int32_t key = 0, ipos = 0, found = -1;
      DSIV01(JGET, t_, a, f_, key);
      DSKEYI(t_, f_, key, ipos, found);
      ASSERT_NE(found, -1) << a;
      std::int32_t got = 0;
      DSIV01(JGET, t_, found, f_, got);
      EXPECT_EQ(got, key);
    }
    Close();
    TearDown();
    SetUp();
  }
}

TEST_F(SortPoolTest, InPlacePartitionGivesTheSameOrder) { Expect(3000, JIKEY, 1); }

// Array keys longer than the pivot keys kept on the stack: a partition in
// place takes them in a scratch page.
TEST_F(SortPoolTest, LongArrayKeys) { Expect(200, JIAKY, 30); }

TEST_F(SortPoolTest, MethodChangesWhereTheKeysNoLongerFit) {
  // One-word keys: an entry takes 3 scratch words (key, IX, address), so a
  // page holds 4096 / 3 = 1365 entries.  Beside the scratch pages a leaf
  // (50 entries, 56 words) and a record page must stay free.  A common block
  // that leaves S pages beside the fixed ones sorts n entries in memory when
  // ceil(3n / 4096) + 2 <= S:
  //   S 3: 1365 entries take 4095 words, 1 page: 1 + 2 = 3 <= 3, in memory;
  //        1366 take 4098 words, 2 pages: 4 > 3, partitioned in place first.
  //   S 4: 2730 take 8190 words, 2 pages: 4 <= 4; 2731 take 8193, 3 pages.
  //   S 2: not even one scratch page: 1 + 2 > 2, in place down to single
  //        entries, with only the leaf and the record page loaded.
  // In memory every record is read once, and each of the ceil(n / 50)
  // leaves is reached twice (gather, write back) through its 3 levels
  // (2500 < n <= 125000) or 2 (50 < n <= 2500): at most n + 6 ceil(n / 50)
  // mappings.  A partition in place reads every record of its range, and its
  // parts are read again after it: at least 2n.
  struct Case {
    std::int32_t pages, n;
    bool inMemory;
  };
  const Case cases[] = {
      {3, 1365, true}, {3, 1366, false}, {4, 2730, true}, {4, 2731, false}, {2, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pages << " pages for the sort, " << c.n << " records");
    Build(c.n, JIKEY, 1);
    const Sorted s = SortWith((kFixedPages + c.pages) * kPage, 1);
    ExpectEveryRecordInOrder(s, 1);
    if (c.inMemory)
      EXPECT_LE(mapped_, c.n + 6 * ((c.n + 49) / 50));
    else
      EXPECT_GE(mapped_, 2 * c.n);
    TearDown();
    SetUp();
  }
}

// Records stored with their keys while the index is switched off: the
// sort compares the keys as they were put, in scratch pages for the
// positions alone.  One-word keys, 3000 records: copies of the keys would
// take 3 scratch words a position (9000 words, 3 pages), the positions
// alone 1 (1 page), and a leaf page and a record page stay free beside
// them.  So 3 pages for the sort hold the positions and sort in memory,
// where records keyed by typed puts are partitioned in place first (see
// MethodChangesWhereTheKeysNoLongerFit); 2 pages partition in place down to
// single entries.  In memory each of the 60 leaves is reached twice through
// its 3 levels and no record is read.  Every way gives the order, and the
// key copies, of the records keyed by typed puts.
TEST_F(SortPoolTest, KeysPutWithTheirRecordsSortInScratchForThePositionsAlone) {
  constexpr std::int32_t kRecords = 3000;
  struct Case {
    bool copies;
    std::int32_t pages;
    bool inMemory;
  };
  const Case cases[] = {{false, 2048, true}, {false, 3, true}, {false, 2, false}, {true, 2048, true}, {true, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.copies ? "key copies, " : "") << c.pages << " pages for the sort");
    copies_ = c.copies;
    Build(kRecords, JIKEY, 1);
    const Sorted typed = SortWith(8388608, 1);
    TearDown();
    SetUp();
    Fill(kRecords, JIKEY, 1, 50, (kFixedPages + c.pages) * kPage, true);
    const std::int32_t before = dsstate.acpag;
    DSSORT(t_, f_, JNONE, JSTON);
    const std::int32_t reached = dsstate.acpag - before;
    EXPECT_EQ(Read(1), typed);
    if (c.inMemory)
      EXPECT_LE(reached, 6 * ((kRecords + 49) / 50));
    else
      EXPECT_GE(reached, 2 * kRecords);
    if (c.copies) {
      // Each record is found by its key through the copies.
      for (const std::int32_t a : made_) {
        std::int32_t key = 0, ipos = 0, found = -1;
        DSIV01(JGET, t_, a, f_, key);
        DSKEYI(t_, f_, key, ipos, found);
        ASSERT_EQ(found, a);
      }
    }
    Close();
    TearDown();
    SetUp();
  }
}

TEST_F(SortPoolTest, LeavesOfSeveralPagesFilledInATightPool) {
  // Leaves of 5000 entries: blocks of 5006 words, areas of 2 pages, so that
  // the entries from position 4092 on lie on the page that continues the
  // leaf.  12 000 records of at least 8 words take 23 pages or more, over
  // twice the 11 that the common block leaves beside the administration: while the entries are appended, pages are put out and
  // read back with the leaves in between, and a new entry must keep its
  // whole leaf in the pool and mark it changed.  Both sorts then see every
  // record.
  Build(12000, JIKEY, 1, 5000, (kFixedPages + 11) * kPage);
  const std::string bytes = ReadBytes(Path("s.MOD"));
  const Sorted roomy = SortWith(8388608, 1);
  ExpectEveryRecordInOrder(roomy, 1);
  WriteBytes(Path("s.MOD"), bytes);
  // 7 pages for the sort: 36 000 words of scratch do not fit, so the index
  // is partitioned in place (2 leaf pages and a record page).
  const Sorted tight = SortWith((kFixedPages + 7) * kPage, 1);
  EXPECT_EQ(tight, roomy);
}

TEST_F(SortPoolTest, ALeafOfThreePagesKeepsRoomForItself) {
  // Leaves of 10 000 entries: blocks of 10 006 words, areas of 3 pages.
  // 4000 entries take 12 000 scratch words, 3 pages.  A block that leaves
  // 5 pages for the sort: the 3 scratch pages and two single pages would fit, but not
  // the 3 pages the leaf takes beside the record's, so the range is
  // partitioned in place first (3 + 1 pages); the parts of at most 1365
  // entries fit in memory (1 + 3 + 1).
  Build(4000, JIKEY, 1, 10000);
  const Sorted s = SortWith((kFixedPages + 5) * kPage, 1);
  ExpectEveryRecordInOrder(s, 1);
  EXPECT_GE(mapped_, 2 * 4000);
}

TEST_F(SortPoolTest, NoRoomEvenToPartitionIsALackOfMemory) {
  struct Case {
    const char* what;
    std::int32_t kind, lafld, lblck, pages, words;
  };
  // PAGES are left for the sort: fewer than a partition in place needs.
  const Case cases[] = {
      // A leaf page and a record page (8192 words) in 1; 2 pages sort in
      // place (above).
      {"one page left", JIKEY, 1, 50, 1, 2 * kPage},
      // A leaf of 3 pages and a record page (16 384 words) in 3 pages.
      {"three-page leaf", JIKEY, 1, 10000, 3, 4 * kPage},
      // The 30-word pivot and comparison keys need a scratch page beside
      // the leaf and record pages (12 288 words) in 2; 3 sort in place
      // (LongArrayKeys).
      {"long keys", JIAKY, 30, 50, 2, 3 * kPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(300, c.kind, c.lafld, c.lblck);
    const Sorted before = [&] {
      Reopen(8388608);
      Sorted s = Read(c.lafld);
      Close();
      return s;
    }();
    const std::string words = std::to_string(c.words);
    EXPECT_EXIT(
        {
          OutputToStderr();
          Reopen((kFixedPages + c.pages) * kPage);
          DSSORT(t_, f_, JNONE, JSTON);
        },
        ::testing::ExitedWithCode(1),
        "%DS--------FATAL: INSUFFICIENT MEMORY detected in DSSORT\n"
        " *Insufficient MEMORY to sort a KEY index\n"
        " *IDTAB = *" + std::to_string(t_) + " and IDFLD = *" + std::to_string(f_) + "\n"
        " *Too few FREE PAGES in DS COMMON block for *" + words + " words\n"
        " *The KEY index keeps every entry but is NOT SORTED\n");
    // The program ended through the windup, which saved the file: the
    // index is as it was, not sorted, and sorts when there is room.
    Reopen(8388608);
    EXPECT_EQ(Rca(Fld(f_, kIktab), kIskey), 0);
    EXPECT_EQ(Read(c.lafld), before);
    DSSORT(t_, f_, JNONE, JSTON);
    ExpectEveryRecordInOrder(Read(c.lafld), c.lafld);
    Close();
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace dstest
