// Key indexes: searches, starting keys, entry moves on key changes, the
// growth and shrinking of the tree, and deletions.
#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <map>
#include <numeric>
#include <random>

#include "tests/ds/src/file_compare.h"
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

class KeyTest : public RecTest {
 protected:
  // A table with an integer key of block length LBLCK.
  void Make(std::int32_t lblck = 1000) {
    t_ = Declare("K", JNONE, {{"K.IDX", JIKEY, lblck}, {"K.VAL", JIVAR}});
    key_ = t_.fld[0];
  }
  std::int32_t Add(std::int32_t key) {
    const std::int32_t a = NewRecord(t_.idtab);
    PutInt(t_.idtab, a, key_, key);
    return a;
  }
  std::vector<std::int32_t> Keys() {
    std::vector<std::int32_t> v;
    for (std::int32_t a : InKeyOrder(t_.idtab, key_)) v.push_back(GetInt(t_.idtab, a, key_));
    return v;
  }
  std::pair<std::int32_t, std::int32_t> Find(std::int32_t key) {
    std::int32_t ipos = 0, a = 0;
    DSKEYI(t_.idtab, key_, key, ipos, a);
    return {ipos, a};
  }
  std::int32_t Levels() { return Rca(t_.iktab[0], kNlevl); }
  std::int32_t Blocks() { return Rca(t_.iktab[0], kNorec); }

  TableIds t_;
  std::int32_t key_ = 0;
};

TEST_F(KeyTest, SearchGivesTheFirstEqualOrTheInsertionPosition) {
  Make();
  EXPECT_EQ(Find(7), std::make_pair(1, -1));   // empty table
  const std::int32_t r10 = Add(10);
  const std::int32_t r20 = Add(20);
  Add(20);
  Add(30);
  EXPECT_EQ(Keys(), (std::vector<std::int32_t>{10, 20, 20, 30}));
  struct Case {
    std::int32_t key, ipos, iarec;
  };
  for (Case c : {Case{20, 2, r20}, Case{25, 4, -1}, Case{5, 1, -1}, Case{40, 5, -1},
                 Case{10, 1, r10}}) {
    EXPECT_EQ(Find(c.key), std::make_pair(c.ipos, c.iarec)) << c.key;
  }
}

TEST_F(KeyTest, TextKeyIsPaddedWithBlanksAndComparedBySevenBits) {
  const TableIds t = Declare("M", JNONE, {{"M.NAM", JCKEY, 100, JNONE, 8}});
  std::map<std::string, std::int32_t> rec;
  for (const char* name : {"abc", "ab", "ab x", "AB"}) {
    const std::int32_t a = NewRecord(t.idtab);
    PutText(t.idtab, a, t.fld[0], name);
    rec[name] = a;
  }
  std::int32_t ipos = 0, a = 0;
  DSKEYC(t.idtab, t.fld[0], "ab", ipos, a);
  EXPECT_EQ(a, rec["ab"]);
  EXPECT_EQ(GetText(t.idtab, a, t.fld[0], 8), "ab      ");
  DSKEYC(t.idtab, t.fld[0], "\xe1" "b", ipos, a);   // 0xE1 is 'a' in seven bits
  EXPECT_EQ(a, rec["ab"]);
  DSKEYC(t.idtab, t.fld[0], "AB      and more", ipos, a);   // cut to the key's length
  EXPECT_EQ(a, rec["AB"]);
  DSKEYC(t.idtab, t.fld[0], "b", ipos, a);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(ipos, 5);
  // "AB" < "ab" < "ab x" < "abc" in packed order.
  EXPECT_EQ(InKeyOrder(t.idtab, t.fld[0]),
            (std::vector<std::int32_t>{rec["AB"], rec["ab"], rec["ab x"], rec["abc"]}));
}

TEST_F(KeyTest, KeyChangeMovesTheEntry) {
  struct Case {
    std::int32_t from, to;
    std::vector<std::int32_t> keys;
    std::int32_t pos;
  };
  const Case cases[] = {
      {20, 35, {10, 30, 35, 40}, 3},
      {30, 15, {10, 15, 20, 40}, 2},
      {40, 50, {10, 20, 30, 50}, 4},
      {10, 30, {20, 30, 30, 40}, 3},   // after the record that has the value already
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Make();
    std::map<std::int32_t, std::int32_t> rec;
    for (std::int32_t k : {10, 20, 30, 40}) rec[k] = Add(k);
    const std::vector<std::int32_t> before = InKeyOrder(t_.idtab, key_);
    PutInt(t_.idtab, rec[c.from], key_, c.to);
    EXPECT_EQ(Keys(), c.keys) << c.from;
    EXPECT_EQ(InKeyOrder(t_.idtab, key_)[c.pos - 1], rec[c.from]) << c.from;
    if (c.from == 40) {
      EXPECT_EQ(InKeyOrder(t_.idtab, key_), before);
    }
  }
}

TEST_F(KeyTest, NewRecordsGetTheLargestKeyPlusOne) {
  Make();
  const std::int32_t a = NewRecord(t_.idtab);
  EXPECT_EQ(GetInt(t_.idtab, a, key_), 1);
  const std::int32_t b = NewRecord(t_.idtab);
  EXPECT_EQ(GetInt(t_.idtab, b, key_), 2);
  PutInt(t_.idtab, NewRecord(t_.idtab), key_, 7);
  EXPECT_EQ(GetInt(t_.idtab, NewRecord(t_.idtab), key_), 8);
}

TEST_F(KeyTest, StartingKeyStopsAtTheLargestInteger) {
  Make();
  PutInt(t_.idtab, NewRecord(t_.idtab), key_, JMXINT);
  const std::int32_t b = NewRecord(t_.idtab);
  EXPECT_EQ(GetInt(t_.idtab, b, key_), JMXINT);
  EXPECT_EQ(Keys(), (std::vector<std::int32_t>{JMXINT, JMXINT}));
  EXPECT_EQ(Find(JMXINT).first, 1);
}

TEST_F(KeyTest, FifthRecordAddsALevelAndItsDeletionRemovesIt) {
  Make(4);
  std::vector<std::int32_t> r;
  for (int i = 0; i < 4; ++i) r.push_back(NewRecord(t_.idtab));
  EXPECT_EQ(Levels(), 1);
  EXPECT_EQ(Blocks(), 1);
  const std::int32_t oldRoot = Rca(t_.iktab[0], kIatbl);
  r.push_back(NewRecord(t_.idtab));
  EXPECT_EQ(Levels(), 2);
  EXPECT_EQ(Blocks(), 3);   // new root, old root, new leaf
  const std::int32_t root = Rca(t_.iktab[0], kIatbl);
  const std::int32_t h = MapArea("TEST", root, 0);
  EXPECT_EQ(Wd(h + 5), oldRoot);
  EXPECT_NE(Wd(h + 6), -1);
  EXPECT_EQ(Wd(h + 7), -1);
  EXPECT_EQ(Keys(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  DSRECD(t_.idtab, r.back());
  EXPECT_EQ(Levels(), 1);
  EXPECT_EQ(Blocks(), 1);
  EXPECT_EQ(Rca(t_.iktab[0], kIatbl), oldRoot);
  EXPECT_EQ(Keys(), (std::vector<std::int32_t>{1, 2, 3, 4}));
  for (std::int32_t a : {r[0], r[1], r[2], r[3]}) DSRECD(t_.idtab, a);
  EXPECT_EQ(Blocks(), 0);
  EXPECT_EQ(Rca(t_.iktab[0], kIatbl), -1);
  EXPECT_EQ(Find(1), std::make_pair(1, -1));
  const std::int32_t again = NewRecord(t_.idtab);
  EXPECT_EQ(Keys(), std::vector<std::int32_t>{1});
  EXPECT_EQ(Find(1).second, again);
}

// Many creations, key changes and deletions against a model of the keys.
TEST_F(KeyTest, IndexFollowsRandomChanges) {
  Make(4);
  std::mt19937 rng(12345);
  std::vector<std::pair<std::int32_t, std::int32_t>> model;   // record, key
  auto check = [&] {
    std::vector<std::int32_t> want;
    for (auto& m : model) want.push_back(m.second);
    std::sort(want.begin(), want.end());
    ASSERT_EQ(Keys(), want);
    for (auto& m : model) {
      const auto [ipos, a] = Find(m.second);
      ASSERT_NE(a, -1);
      ASSERT_EQ(GetInt(t_.idtab, a, key_), m.second);
      ASSERT_EQ(want[static_cast<std::size_t>(ipos - 1)], m.second);
    }
    std::int32_t lv = 0;
    std::int64_t cap = 1;
    while (cap < static_cast<std::int64_t>(model.size())) {
      cap *= 4;
      ++lv;
    }
    if (model.size() >= 2) {
      ASSERT_EQ(Levels(), lv);
    }
  };
  for (int step = 0; step < 600; ++step) {
    const int op = static_cast<int>(rng() % 10);
    if (op < 5 || model.empty()) {
      const std::int32_t k = static_cast<std::int32_t>(rng() % 50);
      model.push_back({Add(k), k});
    } else if (op < 8) {
      auto& m = model[rng() % model.size()];
      m.second = static_cast<std::int32_t>(rng() % 50);
      PutInt(t_.idtab, m.first, key_, m.second);
    } else {
      const std::size_t i = rng() % model.size();
      DSRECD(t_.idtab, model[i].first);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (step % 25 == 0) check();
  }
  check();
  while (!model.empty()) {
    DSRECD(t_.idtab, model.back().first);
    model.pop_back();
  }
  EXPECT_EQ(Blocks(), 0);
  EXPECT_EQ(Rca(t_.idtab, kNorec), 0);
}

TEST_F(KeyTest, TwoIndexKeyKeepsForwardAndReverseOrder) {
  const TableIds t = Declare("P", JNONE, {{"P.KEY", JIAK2, 4, 2}});
  std::vector<std::int32_t> rec;
  for (std::array<std::int32_t, 2> v : {std::array<std::int32_t, 2>{1, 5}, {2, 3}, {1, 4}}) {
    const std::int32_t a = NewRecord(t.idtab);
    std::int32_t n = 2;
    DSIA01(JPUT, t.idtab, a, t.fld[0], v, 2, n);
    rec.push_back(a);
  }
  EXPECT_EQ(InKeyOrder(t.idtab, t.fld[0], JFORWD), (std::vector<std::int32_t>{rec[2], rec[0], rec[1]}));
  EXPECT_EQ(InKeyOrder(t.idtab, t.fld[0], JREVER), (std::vector<std::int32_t>{rec[1], rec[2], rec[0]}));
  std::int32_t ipos = 0, a = 0;
  const std::int32_t key[2] = {2, 3};
  DSKIA1(t.idtab, t.fld[0], JREVER, key, 2, ipos, a);
  EXPECT_EQ(std::make_pair(ipos, a), std::make_pair(1, rec[1]));
  DSKIA1(t.idtab, t.fld[0], JFORWD, key, 2, ipos, a);
  EXPECT_EQ(std::make_pair(ipos, a), std::make_pair(3, rec[1]));
  DSRECD(t.idtab, rec[0]);
  EXPECT_EQ(InKeyOrder(t.idtab, t.fld[0], JREVER), (std::vector<std::int32_t>{rec[1], rec[2]}));
  // A key array shorter than the key is refused, not read past.
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSKIA1(t.idtab, t.fld[0], JFORWD, std::span<const std::int32_t>(key, 1), 1, ipos, a);
      },
      ::testing::ExitedWithCode(1), "Length of used integer KEY array =        1 is");
}

TEST_F(KeyTest, UnsortedIndexTakesValuesWithoutMovesAndRefusesDeletion) {
  Make();
  const std::int32_t a = Add(10);
  const std::int32_t b = Add(20);
  Rca(t_.iktab[0], kIskey) = 0;
  PutInt(t_.idtab, b, key_, 5);
  EXPECT_EQ(InKeyOrder(t_.idtab, key_), (std::vector<std::int32_t>{a, b}));
  EXPECT_EQ(GetInt(t_.idtab, b, key_), 5);
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSRECD(t_.idtab, a);
      },
      ::testing::ExitedWithCode(1), "KEY IDFLD =        1 is not sorted");
}

TEST_F(KeyTest, FailedBlockAllocationLeavesNoTrace) {
  std::int32_t e = 0;
  DSDIRS(9, 1, 3, e);
  ASSERT_EQ(NewDir(9, 2, 0, 0, 4096).ierr, 0);   // a data space of one page
  Make(4);
  std::vector<std::int32_t> made;
  std::int32_t st = 0;
  std::string out = Output([&] {
    for (;;) {
      std::int32_t a = -1;
      DSRECN(t_.idtab, a, st);
      if (st != 0) {
        EXPECT_EQ(a, -1);
        break;
      }
      made.push_back(a);
    }
  });
  EXPECT_EQ(st, -9);
  EXPECT_EQ(Rca(t_.idtab, kNorec), static_cast<std::int32_t>(made.size()));
  std::vector<std::int32_t> keys;
  for (std::size_t i = 0; i < made.size(); ++i) keys.push_back(static_cast<std::int32_t>(i + 1));
  EXPECT_EQ(Keys(), keys);
  EXPECT_EQ(Chain(t_.idtab), made);
  // Freeing a record makes room for one more.
  DSRECD(t_.idtab, made.front());
  std::int32_t a = -1;
  Output([&] { DSRECN(t_.idtab, a, st); });
  EXPECT_EQ(st, 0);
  EXPECT_EQ(DSRECX(a, t_.idtab), -1);
}

}  // namespace
}  // namespace dstest

namespace dstest {
namespace {

// Entries that an index holds back for a while, checked the same way for
// each kind.
class HeldBackTest : public RecTest {
 protected:
  // A script of random steps: what it is, its seed, the words of the common
  // block and the number of steps.
  struct ScriptHead {
    const char* what;
    std::uint32_t seed;
    std::int32_t pool;
    int steps;
  };
  // A fresh file and directory for a script, entries held back or not
  // (DEFER); its name.
  std::string FreshFile(std::int32_t pool, bool defer) {
    TearDown();
    DsTest::SetUp();
    StartApp(pool);
    if (WordLayout()) UseWordLayout();
    dsstate.deferKeys = defer;
    const std::string name = defer ? "d.MOD" : "m.MOD";
    EXPECT_EQ(Create(name), 0);
    EXPECT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
    return name;
  }
  // F(script, what it is) for each of SCRIPTS on both file layouts (the
  // granule layout with key copies, the word layout without), WORD telling
  // which.
  template <class Script, std::size_t N, class F>
  static void OnBothLayouts(const Script (&scripts)[N], bool& word, F f) {
    for (const bool w : {false, true}) {
      word = w;
      for (const Script& s : scripts) f(s, std::string(s.what) + (w ? ", word layout" : ""));
    }
  }
  // Sixty records added (ADD) and saved, forty-one more, then the directory
  // closed unsaved and opened again (DECLARE declaring its tables again):
  // LOOK shows what it showed after the save.  HELD tells whether entries
  // are held back: they are before the close and none are after it.
  template <class View>
  static void ClosedUnsavedShowsTheSave(const std::function<void()>& declare, const std::function<void(int)>& add,
                                        const std::function<bool()>& held, const std::function<View()>& look) {
    for (int i = 0; i < 60; ++i) add(i);
    std::int32_t e = 0;
    DSDIRS(9, 1, 2, e);
    ASSERT_EQ(e, 0);
    const View saved = look();
    for (int i = 60; i < 101; ++i) add(i);
    ASSERT_TRUE(held());
    DSDIRS(9, 1, 3, e);
    EXPECT_EQ(e, 0);
    EXPECT_FALSE(held());
    ASSERT_EQ(OldDir(9, 1).ierr, 0);
    declare();
    EXPECT_EQ(look(), saved);
  }
};

// Text keys given to new records wait at the end of the index and are put
// in place together; the index must come out exactly as with one move per
// key, whatever happens in between.
class DeferredKeyTest : public HeldBackTest {
 protected:
  struct Script : ScriptHead {
    // Per mille of the steps.
    int rekey, remove, lookup, save, unkeyed, high;
  };

  // What the index shows: records in key order with their keys, and the
  // look-up of every key.
  struct View {
    std::vector<std::int32_t> order;
    std::vector<std::string> keys;
    std::vector<std::pair<std::int32_t, std::int32_t>> found;
    bool operator==(const View&) const = default;
  };

  View Look() const {
    View v;
    v.order = InKeyOrder(t_.idtab, t_.fld[0]);
    for (std::int32_t a : v.order) v.keys.push_back(GetText(t_.idtab, a, t_.fld[0], 8));
    for (const std::string& k : v.keys) {
      std::int32_t ipos = 0, a = 0;
      DSKEYC(t_.idtab, t_.fld[0], k, ipos, a);
      v.found.push_back({ipos, a});
    }
    return v;
  }

  // Run the script on a fresh file; the views at every look and at the end
  // (after a save and a reopen).
  std::vector<View> Run(const Script& s, bool defer) {
    const std::string name = FreshFile(s.pool, defer);
    t_ = Declare("T", JNONE, {{"T.NAM", JCKEY, 16, JNONE, 8}, {"T.VAL", JIVAR}});
    std::mt19937 rng(s.seed);
    auto pick = [&](int perMille) { return static_cast<int>(rng() % 1000) < perMille; };
    auto key = [&] {
      if (pick(s.high)) {
        // At, just below and above the starting value of a new record's key
        // (a byte 255 keeps code 127).
        static const char* const kHigh[] = {"~~~~~~~~", "~~~~~~~}", "~~~~~~~\x7f", "\x7f",
                                            "\xff\xff"};
        return std::string(kHigh[rng() % 5]);
      }
      std::string k = "K";
      for (int i = 0; i < 3; ++i) k += static_cast<char>('A' + rng() % 6);   // many equal keys
      return k;
    };
    std::vector<std::int32_t> recs;
    std::vector<View> views;
    for (int step = 0; step < s.steps; ++step) {
      if (!recs.empty() && pick(s.rekey)) {
        PutText(t_.idtab, recs[rng() % recs.size()], t_.fld[0], key());
      } else if (!recs.empty() && pick(s.remove)) {
        const std::size_t i = rng() % recs.size();
        DSRECD(t_.idtab, recs[i]);
        recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (pick(s.lookup)) {
        views.push_back(Look());
      } else if (pick(s.save)) {
        std::int32_t e = 0;
        DSDIRS(9, 1, 2, e);
        EXPECT_EQ(e, 0);
      } else {
        const std::int32_t a = NewRecord(t_.idtab);
        PutInt(t_.idtab, a, t_.fld[1], step);
        if (!pick(s.unkeyed)) PutText(t_.idtab, a, t_.fld[0], key());
        recs.push_back(a);
      }
    }
    views.push_back(Look());
    std::int32_t e = 0, mxdir = 0;
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
    platform::fio::FioResetForTest();
    DsResetForTest();
    StartApp(s.pool);
    EXPECT_EQ(OpenOld(name, mxdir), 0);
    EXPECT_EQ(OldDir(9, 1).ierr, 0);
    Declare("T", JNONE, {{"T.NAM", JCKEY, 16, JNONE, 8}, {"T.VAL", JIVAR}});
    views.push_back(Look());
    EXPECT_EQ(views.back(), views[views.size() - 2]) << s.what << " after the reopen";
    return views;
  }

  TableIds t_;
};

TEST_F(DeferredKeyTest, IndexEndsAsWithOneMovePerKey) {
  const Script scripts[] = {
      {{"new records only", 11, 1048576, 3000}, 0, 0, 0, 0, 0, 0},
      {{"looks and saves between", 12, 1048576, 3000}, 0, 0, 5, 5, 0, 0},
      {{"key changes and deletions", 13, 1048576, 3000}, 100, 60, 5, 5, 0, 0},
      {{"records left without a key", 14, 1048576, 2000}, 20, 20, 5, 5, 150, 0},
      {{"keys at the starting value", 15, 1048576, 2000}, 20, 20, 5, 5, 20, 100},
      {{"keys above the starting value", 16, 1048576, 2000}, 0, 0, 5, 5, 0, 100},
      {{"keys above the starting value, changed and deleted", 18, 1048576, 2000}, 60, 40, 5, 5,
       60, 150},
      {{"a pool smaller than the data", 17, 24 * 4096, 4000}, 30, 20, 2, 3, 10, 10},
  };
  for (const Script& s : scripts) {
    const std::vector<View> moved = Run(s, false);
    const std::vector<View> deferred = Run(s, true);
    ASSERT_EQ(moved.size(), deferred.size()) << s.what;
    for (std::size_t i = 0; i < moved.size(); ++i) {
      EXPECT_EQ(deferred[i], moved[i]) << s.what << " view " << i;
      // Texts packed by 7-bit codes compare as their characters do.
      auto seven = [](std::string t) {
        for (char& c : t) c = static_cast<char>(c & 0x7F);
        return t;
      };
      std::vector<std::string> codes;
      for (const std::string& k : moved[i].keys) codes.push_back(seven(k));
      EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end())) << s.what << " view " << i;
      for (std::size_t j = 0; j < moved[i].found.size(); ++j) {
        // Every key is found at its first position among equals.
        const auto [ipos, a] = moved[i].found[j];
        ASSERT_GE(ipos, 1) << s.what;
        EXPECT_EQ(moved[i].keys[static_cast<std::size_t>(ipos - 1)], moved[i].keys[j]) << s.what;
        EXPECT_EQ(moved[i].order[static_cast<std::size_t>(ipos - 1)], a) << s.what;
      }
    }
    EXPECT_EQ(dsstate.keyTails.size(), 0u) << s.what;
  }
}

// Closed unsaved, a directory forgets the entries it had deferred with the
// records they belong to: the saved index comes back as it was.
TEST_F(DeferredKeyTest, ClosedUnsavedForgetsTheDeferredEntries) {
  const auto declare = [&] { t_ = Declare("T", JNONE, {{"T.NAM", JCKEY, 16, JNONE, 8}, {"T.VAL", JIVAR}}); };
  declare();
  ClosedUnsavedShowsTheSave<View>(
      declare,
      [&](int i) { PutText(t_.idtab, NewRecord(t_.idtab), t_.fld[0], "N" + std::to_string((i * 37) % 101)); },
      [] { return dsstate.keyTails.size() == 1; }, [&] { return Look(); });
}

// Look-ups through the keys the searches keep in memory: two tables of
// text keys with ties, looked up (so that the kept keys are filled) and
// changed in the ways that move entries or keys, then every key and every
// gap between keys looked up again and checked against the index as it
// stands, read entry by entry.
class ProbeKeyTest : public RecTest {
 protected:
  struct Table {
    TableIds t;
    std::vector<std::int32_t> recs;
  };
  Table Make(const char* name, int n, int salt) {
    const std::string nam = std::string(name) + ".NAM", val = std::string(name) + ".VAL";
    Table tb;
    tb.t = Declare(name, JNONE, {{nam.c_str(), JCKEY, 16, JNONE, 8}, {val.c_str(), JIVAR}});
    for (int i = 0; i < n; ++i) tb.recs.push_back(Add(tb, KeyText((i * salt) % n / 2 * 2), i));
    return tb;
  }
  static std::string KeyText(int k) {
    char b[16];
    std::snprintf(b, sizeof b, "P%05d", k);
    return b;
  }
  std::int32_t Add(Table& tb, const std::string& key, std::int32_t v) {
    const std::int32_t a = NewRecord(tb.t.idtab);
    PutText(tb.t.idtab, a, tb.t.fld[0], key);
    PutInt(tb.t.idtab, a, tb.t.fld[1], v);
    return a;
  }
  std::pair<std::int32_t, std::int32_t> Find(const Table& tb, const std::string& key) {
    std::int32_t ipos = 0, a = 0;
    DSKEYC(tb.t.idtab, tb.t.fld[0], key, ipos, a);
    return {ipos, a};
  }
  // Every key and the texts just below and above each, against the first
  // entry whose key is at least the text.
  void Check(const Table& tb, const std::string& what) {
    const std::vector<std::int32_t> order = InKeyOrder(tb.t.idtab, tb.t.fld[0]);
    std::vector<std::string> keys;
    for (std::int32_t a : order) keys.push_back(GetText(tb.t.idtab, a, tb.t.fld[0], 8));
    ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end())) << what;
    std::vector<std::string> asked;
    for (const std::string& k : keys) {
      std::string below = k, above = k;
      below[7] = '!';
      above[7] = '~';
      asked.insert(asked.end(), {k, below, above});
    }
    asked.insert(asked.end(), {"A", "Z"});
    for (const std::string& q : asked) {
      std::string padded = q;
      padded.resize(8, ' ');
      const auto at = std::lower_bound(keys.begin(), keys.end(), padded) - keys.begin();
      const bool hit = at < std::ssize(keys) && keys[static_cast<std::size_t>(at)] == padded;
      const std::pair<std::int32_t, std::int32_t> want{
          static_cast<std::int32_t>(at + 1), hit ? order[static_cast<std::size_t>(at)] : -1};
      ASSERT_EQ(Find(tb, q), want) << what << ": '" << q << "'";
    }
  }
  void LookAll(const Table& tb) {
    for (std::int32_t a : tb.recs) Find(tb, GetText(tb.t.idtab, a, tb.t.fld[0], 8));
  }
  // Table BIG of N records, saved: record i keyed KeyText((i * 7919) % N)
  // and holding i (and an array of 100 words where ARR), made in turn.
  std::vector<std::int32_t> FillBig(TableIds& t, int n, bool arr) {
    std::vector<FieldDef> f = {{"BIG.NAM", JCKEY, 500, JNONE, 8}, {"BIG.VAL", JIVAR}};
    if (arr) f.push_back({"BIG.ARR", JIARF, JNONE, 100});
    t = Declare("BIG", JNONE, f);
    std::vector<std::int32_t> recs;
    for (int i = 0; i < n; ++i) {
      const std::int32_t a = NewRecord(t.idtab);
      PutText(t.idtab, a, t.fld[0], KeyText((i * 7919) % n));
      PutInt(t.idtab, a, t.fld[1], i);
      recs.push_back(a);
    }
    std::int32_t e = 0;
    DSDIRS(9, 1, 2, e);
    EXPECT_EQ(e, 0);
    return recs;
  }
  static std::vector<int> Shuffled(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    std::shuffle(v.begin(), v.end(), std::mt19937(4711));
    return v;
  }
};

TEST_F(ProbeKeyTest, LookUpsFollowEveryChangeOfEitherTable) {
  struct Case {
    const char* what;
    std::function<void(Table&, Table&)> change;
  };
  const Case cases[] = {
      {"a record added in the middle", [&](Table& a, Table&) { a.recs.push_back(Add(a, "P00101", 7)); }},
      {"a record added with a tied key", [&](Table& a, Table&) { a.recs.push_back(Add(a, "P00100", 7)); }},
      {"a record deleted",
       [&](Table& a, Table&) {
         DSRECD(a.t.idtab, a.recs[40]);
         a.recs.erase(a.recs.begin() + 40);
       }},
      {"a key changed to the other end", [&](Table& a, Table&) { PutText(a.t.idtab, a.recs[3], a.t.fld[0], "P99999"); }},
      {"a key changed to a tie", [&](Table& a, Table&) { PutText(a.t.idtab, a.recs[5], a.t.fld[0], "P00200"); }},
      {"another field changed", [&](Table& a, Table&) { PutInt(a.t.idtab, a.recs[6], a.t.fld[1], -1); }},
      {"the index sorted again after unsorted changes",
       [&](Table& a, Table&) {
         DSSORT(a.t.idtab, a.t.fld[0], JNONE, JSTOFF);
         PutText(a.t.idtab, a.recs[7], a.t.fld[0], "P00001");
         PutText(a.t.idtab, a.recs[8], a.t.fld[0], "P77777");
         DSSORT(a.t.idtab, a.t.fld[0], JNONE, JSTON);
       }},
      {"the other table changed", [&](Table&, Table& b) { PutText(b.t.idtab, b.recs[9], b.t.fld[0], "P00003"); }},
  };
  // With room for the kept keys of both tables, and of one only, so that
  // each table's look-ups put out the other's.
  for (const std::int64_t budget : {std::int64_t{1} << 20, std::int64_t{1200}}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (budget < 2000 ? ", little room" : "");
      TearDown();
      SetUp();
      dsstate.probeBudget = budget;
      Table a = Make("PA", 301, 37);
      Table b = Make("PB", 257, 91);
      LookAll(a);
      LookAll(b);
      ASSERT_FALSE(dsstate.keyProbes.empty()) << what;
      c.change(a, b);
      Check(a, what + ", first table");
      Check(b, what + ", second table");
    }
  }
}

// Closed and opened again, or closed unsaved, a directory's look-ups read
// what the file holds, not the keys kept from before.
TEST_F(ProbeKeyTest, LookUpsAfterAReopenReadTheFile) {
  Table a = Make("PA", 301, 37);
  std::int32_t e = 0;
  DSDIRS(9, 1, 2, e);
  ASSERT_EQ(e, 0);
  LookAll(a);
  PutText(a.t.idtab, a.recs[3], a.t.fld[0], "P99999");
  LookAll(a);
  DSDIRS(9, 1, 3, e);   // unsaved: the change is undone
  ASSERT_EQ(e, 0);
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  a.t = Declare("PA", JNONE, {{"PA.NAM", JCKEY, 16, JNONE, 8}, {"PA.VAL", JIVAR}});
  EXPECT_EQ(Find(a, "P99999").second, -1);
  Check(a, "closed unsaved");
  LookAll(a);
  PutText(a.t.idtab, a.recs[4], a.t.fld[0], "P99998");
  DSDIRS(9, 1, 0, e);
  ASSERT_EQ(e, 0);
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  a.t = Declare("PA", JNONE, {{"PA.NAM", JCKEY, 16, JNONE, 8}, {"PA.VAL", JIVAR}});
  EXPECT_EQ(Find(a, "P99998").second, a.recs[4]);
  Check(a, "saved and opened again");
}

// A random look-up in a table eight times the pool reads about one record
// page.  Where the index keeps its keys beside the entries the search reads
// leaves only, with or without the keys of its upper levels held; in a
// directory without key copies (as the granule layout was first written)
// it takes them from the records and, without the upper levels held, reads
// one for nearly every level.  With key copies the keys held stop at the
// level that finds the leaf, since deeper ones would save no read; without
// them every level is held.  The answers are the same.
TEST_F(ProbeKeyTest, RandomLookUpOutsideThePoolReadsAboutOnePage) {
  for (const bool copies : {true, false}) {
    SCOPED_TRACE(copies ? "key copies" : "no key copies");
    StartOver(40 * 4096);
    if (!copies) Dct(kKeycp) = 0x20202020;
    constexpr int kN = 8000;
    TableIds t;
    const std::vector<std::int32_t> recs = FillBig(t, kN, true);
    const std::vector<int> probe = Shuffled(kN);
    // Page reads per look-up of a random key and a read of its record.
    auto pass = [&](std::vector<std::pair<std::int32_t, std::int32_t>>& got) {
      const std::int32_t before = dsstate.flpag;
      for (int i : probe) {
        std::int32_t ipos = 0, a = 0;
        DSKEYC(t.idtab, t.fld[0], KeyText((i * 7919) % kN), ipos, a);
        got.emplace_back(ipos, a);
        EXPECT_EQ(GetInt(t.idtab, a, t.fld[1]), i);
      }
      return static_cast<double>(dsstate.flpag - before) / kN;
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> filling, held, without;
    pass(filling);
    const double withKeys = pass(held);
    ASSERT_EQ(dsstate.keyProbes.size(), 1u);
    const std::int32_t levels = dsstate.keyProbes[0].levels;
    if (copies)
      EXPECT_LE(levels, 10) << "16 leaves of 500 entries, four levels within a leaf";
    else
      EXPECT_EQ(levels, std::bit_width(static_cast<unsigned>(kN)));
    const std::int64_t budget = dsstate.probeBudget;
    dsstate.probeBudget = 0;
    dsstate.keyProbes.clear();
    const double withoutKeys = pass(without);
    dsstate.probeBudget = budget;
    EXPECT_LE(withKeys, 1.5);
    if (copies)
      EXPECT_LE(withoutKeys, 1.5);
    else
      EXPECT_GE(withoutKeys, 6.0);
    EXPECT_EQ(held, without);
    EXPECT_EQ(filling, without);
    for (int i = 0; i < kN; ++i)
      EXPECT_EQ(without[static_cast<std::size_t>(i)],
                std::make_pair((probe[static_cast<std::size_t>(i)] * 7919) % kN + 1,
                               recs[static_cast<std::size_t>(probe[static_cast<std::size_t>(i)])]));
  }
}

// Where the leaves keep key copies, a look-up keeps each leaf it meets a
// second time as a print of every key beside its entry, within the room of
// the kept keys.  From then on a random look-up in a table eight times the
// pool reads its record alone, where through the leaves it reads a leaf as
// well; the answers are the same, and no room keeps no leaf.
TEST_F(ProbeKeyTest, LookUpsThroughTheKeptLeavesReadTheRecordAlone) {
  // Leaves of more than the pool, records of three times it.
  StartOver(8 * 4096);
  constexpr int kN = 12000;
  TableIds t;
  const std::vector<std::int32_t> recs = FillBig(t, kN, false);
  const std::vector<int> probe = Shuffled(kN);
  // Page reads per look-up of a random key and a read of its record; every
  // answer checked.
  auto pass = [&] {
    const std::int32_t before = dsstate.flpag;
    for (int i : probe) {
      std::int32_t ipos = 0, a = 0;
      DSKEYC(t.idtab, t.fld[0], KeyText((i * 7919) % kN), ipos, a);
      EXPECT_EQ(ipos, (i * 7919) % kN + 1);
      EXPECT_EQ(a, recs[static_cast<std::size_t>(i)]);
      EXPECT_EQ(GetInt(t.idtab, a, t.fld[1]), i);
    }
    return static_cast<double>(dsstate.flpag - before) / kN;
  };
  pass();
  pass();
  ASSERT_EQ(dsstate.keyProbes.size(), 1u);
  EXPECT_EQ(std::ssize(dsstate.keyProbes[0].leaves), kN / 500);
  EXPECT_GT(dsstate.keyProbes[0].leafWords, 0);
  const double printed = pass();
  EXPECT_LE(printed, 1.05);
  // The same look-ups with room for the upper levels' keys alone.
  const std::int64_t budget = dsstate.probeBudget;
  const std::int64_t upper =
      std::ssize(dsstate.keyProbes[0].keys) + 2 * std::ssize(dsstate.keyProbes[0].held);
  dsstate.keyProbes.clear();
  dsstate.probeBudget = upper + 64;
  pass();
  ASSERT_EQ(dsstate.keyProbes.size(), 1u);
  EXPECT_EQ(dsstate.keyProbes[0].leafWords, 0);
  const double leaves = pass();
  EXPECT_GE(leaves, printed + 0.3);
  dsstate.probeBudget = budget;
}

// A change of an index lets its kept leaves go: with room for the leaves
// of one table, a second table keeps its own once the first has changed.
TEST_F(ProbeKeyTest, AChangedIndexGivesTheRoomOfItsKeptLeavesToAnother) {
  // Each table's probe keys take about 1,040 words and its leaves about as
  // many: room for both tables' keys and one table's leaves.
  dsstate.probeBudget = 3500;
  Table a = Make("PA", 301, 37);
  Table b = Make("PB", 301, 91);
  const auto leafWords = [&](const Table& tb) {
    for (const auto& k : dsstate.keyProbes)
      if (k.idfld == tb.t.fld[0]) return k.leafWords;
    return std::int64_t{-1};
  };
  LookAll(a);
  ASSERT_GT(leafWords(a), 0);
  PutText(a.t.idtab, a.recs[3], a.t.fld[0], "P99999");
  EXPECT_EQ(leafWords(a), 0);
  LookAll(b);
  EXPECT_GT(leafWords(b), 0);
  Check(a, "the changed table");
  Check(b, "the other table");
}

// Keys tied in runs longer than a leaf, and runs that begin on a leaf's
// first entry, are found at their first entry through the kept leaves as
// through the leaves; texts between the keys are not found and give the
// position the leaves give.
TEST_F(ProbeKeyTest, TiedKeysThroughTheKeptLeavesAreFoundAtTheirFirstEntry) {
  // Leaves of 200 entries, so that the probe keys held stop short of
  // single entries.
  for (const int run : {200, 230, 401}) {
    SCOPED_TRACE("runs of " + std::to_string(run));
    TearDown();
    SetUp();
    Table tb;
    tb.t = Declare("PT", JNONE, {{"PT.NAM", JCKEY, 200, JNONE, 8}, {"PT.VAL", JIVAR}});
    constexpr int kN = 3000;
    for (int i = 0; i < kN; ++i) {
      const int k = (i * 37) % kN;   // 37 and 3000 coprime: every k once
      tb.recs.push_back(Add(tb, KeyText(k / run * run), i));
    }
    Check(tb, "first look-ups");
    ASSERT_FALSE(dsstate.keyProbes.empty());
    EXPECT_GT(dsstate.keyProbes[0].leafWords, 0);
    Check(tb, "through the kept leaves");
  }
}

// The hits of a run of prints are the places that hold the print sought,
// the first the lowest bit: at either end of each group of eight and
// sixteen, everywhere, nowhere, and in runs at random.
TEST(KeyPrintHits, EachPlaceHoldingThePrintGivesItsBit) {
  constexpr std::uint16_t kWant = 0x8001;   // the sign bit set, as a print may have it
  auto hitsOf = [](const std::vector<std::uint16_t>& run, std::uint16_t want) {
    std::uint64_t h = 0;
    for (int i = 0; i < 64; ++i) h |= static_cast<std::uint64_t>(run[static_cast<std::size_t>(i)] == want) << i;
    return h;
  };
  std::vector<std::vector<std::uint16_t>> runs;
  for (const int at : {0, 7, 8, 15, 16, 31, 32, 47, 48, 56, 63}) {
    std::vector<std::uint16_t> run(64, 0x0001);
    run[static_cast<std::size_t>(at)] = kWant;
    runs.push_back(run);
  }
  runs.emplace_back(64, kWant);
  runs.emplace_back(64, 0x8000);
  std::mt19937 gen(11);
  for (int r = 0; r < 200; ++r) {
    std::vector<std::uint16_t> run(64);
    for (auto& p : run) p = gen() % 3 == 0 ? kWant : static_cast<std::uint16_t>(gen());
    runs.push_back(run);
  }
  for (const auto& run : runs) EXPECT_EQ(DsPrintHits(run.data(), kWant), hitsOf(run, kWant));
  EXPECT_EQ(DsPrintHits(runs[11].data(), kWant), ~std::uint64_t{0});
  EXPECT_EQ(DsPrintHits(runs[12].data(), kWant), 0u);
  EXPECT_EQ(DsPrintHits(runs[10].data(), kWant), std::uint64_t{1} << 63);
}

// The keys an index keeps beside its entries follow every change: a
// directory of the granule layout with key copies, one without them (as the
// layout was first written, given them when it is opened again to be
// written) and one of the word layout take the same records, key changes,
// deletions, a save and more changes over leaves of a few entries, and end
// with the same order and the same answer to every look-up.
class KeyCopyTest : public RecTest {
 protected:
  struct Outcome {
    std::vector<std::int32_t> byNum, byName, found;
    bool operator==(const Outcome&) const = default;
  };
  static std::string Name(int k) {
    char b[16];
    std::snprintf(b, sizeof b, "N%04d", k);
    return b;
  }
  Outcome Run(bool wordLayout, bool copies) {
    StartOver(64 * 4096, wordLayout);
    if (!copies) Dct(kKeycp) = 0x20202020;
    EXPECT_EQ(KeyCopies(), copies);
    auto declare = [] {
      return Declare("KC", JNONE, {{"KC.NUM", JIKEY, 7}, {"KC.NAM", JCKEY, 5, JNONE, 8}, {"KC.VAL", JIVAR}});
    };
    TableIds t = declare();
    std::mt19937 gen(97);
    auto any = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    std::vector<std::int32_t> recs;
    auto add = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const std::int32_t a = NewRecord(t.idtab);
        PutInt(t.idtab, a, t.fld[0], any(200));
        PutText(t.idtab, a, t.fld[1], Name(any(300)));
        PutInt(t.idtab, a, t.fld[2], static_cast<std::int32_t>(recs.size()));
        recs.push_back(a);
      }
    };
    auto change = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const std::int32_t a = recs[static_cast<std::size_t>(any(static_cast<int>(recs.size())))];
        if (a == -1) continue;
        if (any(2) == 0)
          PutInt(t.idtab, a, t.fld[0], any(200));
        else
          PutText(t.idtab, a, t.fld[1], Name(any(300)));
      }
    };
    add(600);
    change(300);
    for (int i = 0; i < 100; ++i) {
      std::int32_t& a = recs[static_cast<std::size_t>(any(static_cast<int>(recs.size())))];
      if (a == -1) continue;
      DSRECD(t.idtab, a);
      a = -1;
    }
    std::int32_t e = 0;
    DSDIRS(9, 1, 0, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(OldDir(9, 1).ierr, 0);
    EXPECT_EQ(KeyCopies(), !wordLayout);
    t = declare();
    // The records by the number each was made with.
    for (const std::int32_t a : Chain(t.idtab)) {
      const auto v = static_cast<std::size_t>(GetInt(t.idtab, a, t.fld[2]));
      if (v < recs.size()) recs[v] = a;
    }
    add(100);
    change(200);
    Outcome o;
    auto valueOf = [&](std::int32_t a) { return a == -1 ? -1 : GetInt(t.idtab, a, t.fld[2]); };
    for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[0])) o.byNum.push_back(valueOf(a));
    for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[1])) o.byName.push_back(valueOf(a));
    for (int k = 0; k < 300; ++k) {
      std::int32_t ipos = 0, a = -1;
      if (k < 200) {
        DSKEYI(t.idtab, t.fld[0], k, ipos, a);
        o.found.push_back(valueOf(a));
      }
      DSKEYC(t.idtab, t.fld[1], Name(k), ipos, a);
      o.found.push_back(valueOf(a));
    }
    // The keys ascend along both indexes.
    std::int32_t prev = -1;
    for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[0])) {
      EXPECT_LE(prev, GetInt(t.idtab, a, t.fld[0]));
      prev = GetInt(t.idtab, a, t.fld[0]);
    }
    std::string last;
    for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[1])) {
      const std::string name = GetText(t.idtab, a, t.fld[1], 8);
      EXPECT_LE(last, name);
      last = name;
    }
    return o;
  }
};

// A directory without key copies whose data space could not hold the new
// blocks beside the old ones keeps its index as it stands and finds every
// key as before.
TEST_F(KeyCopyTest, ADirectoryWithoutRoomKeepsItsIndex) {
  StartOver(64 * 4096, false);
  ASSERT_EQ(NewDir(9, 2, 0, 0, 8 * 4096).ierr, 0);
  Dct(kKeycp) = 0x20202020;
  const auto declare = [] { return Declare("KR", JNONE, {{"KR.NUM", JIKEY, 1000}, {"KR.VAL", JIVAR}}); };
  TableIds t = declare();
  std::vector<std::int32_t> recs;
  std::int64_t room = 0;
  bool wordLayout = true;
  for (DsRoomLeft(room, wordLayout); room > 3000; DsRoomLeft(room, wordLayout)) {
    const std::int32_t a = NewRecord(t.idtab);
    PutInt(t.idtab, a, t.fld[0], static_cast<std::int32_t>((recs.size() * 7919) % 100000));
    recs.push_back(a);
  }
  ASSERT_GT(recs.size(), std::size_t{1000});
  std::int32_t e = 0;
  DSDIRS(9, 2, 0, e);
  ASSERT_EQ(e, 0);
  ASSERT_EQ(OldDir(9, 2).ierr, 0);
  EXPECT_FALSE(KeyCopies());
  t = declare();
  for (const std::int32_t a : recs) {
    std::int32_t ipos = 0, found = -1;
    DSKEYI(t.idtab, t.fld[0], GetInt(t.idtab, a, t.fld[0]), ipos, found);
    EXPECT_EQ(found, a);
  }
}

// New records of a two-index key in a common block of few pages, where
// entering a record in one index takes and puts out the pages the other's
// leaf lies on: the copies kept beside both indexes answer every look-up
// and keep both orders, as an index without copies does.
TEST_F(KeyCopyTest, TwoIndexCopiesHoldWhilePagesComeAndGo) {
  struct Seen {
    std::vector<std::int32_t> forward, reverse, found;
    bool operator==(const Seen&) const = default;
  };
  const auto run = [this](bool copies) {
    StartOver(8 * 4096, false);
    if (!copies) Dct(kKeycp) = 0x20202020;
    EXPECT_EQ(KeyCopies(), copies);
    const TableIds t = Declare("TK", JNONE, {{"TK.KEY", JIAK2, 4, 2}, {"TK.VAL", JIVAR}});
    std::mt19937 gen(5);
    std::vector<std::array<std::int32_t, 2>> keys;
    for (int i = 0; i < 1500; ++i) {
      std::array<std::int32_t, 2> v{static_cast<std::int32_t>(gen() % 40), static_cast<std::int32_t>(gen() % 40)};
      const std::int32_t a = NewRecord(t.idtab);
      std::int32_t n = 2;
      DSIA01(JPUT, t.idtab, a, t.fld[0], v, 2, n);
      PutInt(t.idtab, a, t.fld[1], i);
      keys.push_back(v);
    }
    Seen seen;
    const auto value = [&](std::int32_t a) { return a == -1 ? -1 : GetInt(t.idtab, a, t.fld[1]); };
    for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[0], JFORWD)) seen.forward.push_back(value(a));
    for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[0], JREVER)) seen.reverse.push_back(value(a));
    for (const auto& k : keys) {
      for (const std::int32_t dir : {JFORWD, JREVER}) {
        std::int32_t ipos = 0, a = -1;
        DSKIA1(t.idtab, t.fld[0], dir, k, 2, ipos, a);
        seen.found.push_back(value(a));
        // What is found holds the key looked for.
        std::array<std::int32_t, 2> got{-1, -1};
        std::int32_t n = 0;
        if (a != -1) DSIA01(JGET, t.idtab, a, t.fld[0], got, 2, n);
        EXPECT_EQ(got, k);
      }
    }
    return seen;
  };
  const Seen withCopies = run(true);
  EXPECT_EQ(withCopies.forward.size(), std::size_t{1500});
  EXPECT_EQ(withCopies, run(false));
}

TEST_F(KeyCopyTest, SameIndexWithAndWithoutKeyCopies) {
  const Outcome withCopies = Run(false, true);
  const Outcome without = Run(false, false);
  const Outcome word = Run(true, false);
  EXPECT_GE(withCopies.byNum.size(), std::size_t{600});
  EXPECT_EQ(withCopies.byName.size(), withCopies.byNum.size());
  EXPECT_EQ(withCopies, without);
  EXPECT_EQ(withCopies, word);
}


// New records' entries held back while an index is kept unsorted, and
// written into their leaf together: what the indexes show at every look
// and the file after the last save are those of entries written one by
// one, and so they are with the data pages written behind the fresh space
// as it moves on.  Two keyed tables, stored in turn, with leaves of eight
// entries.
class HeldEntryTest : public HeldBackTest {
 protected:
  struct Script : ScriptHead {
    // Per mille of the steps: records of the second table, looks, saves,
    // key changes, the first index switched sorted or unsorted, deletions
    // (while sorted), a dump of the directory.
    int other, look, save, rekey, toggle, remove, dump;
    bool apart = false;   // the second table in a second directory of the file
  };
  struct View {
    std::vector<std::int32_t> order, chain, other;
    std::vector<std::string> keys;
    bool operator==(const View&) const = default;
  };
  // F with the second table's directory current.
  template <class F>
  void InSecond(F&& f) const {
    std::int32_t e = 0;
    if (apart_) DSDIRC(9, 2, e);
    EXPECT_EQ(e, 0);
    f();
    if (apart_) DSDIRC(9, 1, e);
    EXPECT_EQ(e, 0);
  }
  View Look() const {
    View v;
    v.order = InKeyOrder(t_.idtab, t_.fld[0]);
    v.chain = Chain(t_.idtab);
    InSecond([&] { v.other = InKeyOrder(u_.idtab, u_.fld[0]); });
    for (const std::int32_t a : v.order) v.keys.push_back(GetText(t_.idtab, a, t_.fld[0], 8));
    return v;
  }
  void Tables() {
    InSecond([&] { u_ = Declare("U", JNONE, {{"U.NAM", JCKEY, 8, JNONE, 8}, {"U.VAL", JIVAR}}); });
    t_ = Declare("T", JNONE, {{"T.NAM", JCKEY, 8, JNONE, 8}, {"T.VAL", JIVAR}});
  }
  // The views of the script at every look and at the end, and the file
  // saved before the indexes are sorted at the end and after.
  struct Outcome {
    std::vector<View> views;
    std::string unsorted, file;
  };
  // BEHIND: the data pages written behind the fresh space (DsWriteBehind).
  Outcome Run(const Script& s, bool defer, bool behind = false) {
    const std::string name = FreshFile(s.pool, defer);
    DsWriteBehind(behind);
    apart_ = s.apart;
    if (apart_) {
      EXPECT_EQ(NewDir(9, 2, 0, 0, 0, "Directory 2").ierr, 0);
      std::int32_t e = 0;
      DSDIRC(9, 1, e);
      EXPECT_EQ(e, 0);
    }
    Tables();
    DSSORT(t_.idtab, t_.fld[0], JNONE, JSTOFF);
    InSecond([&] { DSSORT(u_.idtab, u_.fld[0], JNONE, JSTOFF); });
    bool sorted = false;
    std::mt19937 rng(s.seed);
    auto pick = [&](int perMille) { return static_cast<int>(rng() % 1000) < perMille; };
    auto key = [&] { return "K" + std::to_string(rng() % 500); };
    std::vector<std::int32_t> recs;
    std::vector<View> views;
    for (int step = 0; step < s.steps; ++step) {
      std::int32_t e = 0;
      if (pick(s.look)) {
        views.push_back(Look());
      } else if (pick(s.save)) {
        for (std::int32_t d = 1; d <= (apart_ ? 2 : 1); ++d) {
          DSDIRS(9, d, 2, e);
          EXPECT_EQ(e, 0);
        }
      } else if (pick(s.toggle)) {
        sorted = !sorted;
        DSSORT(t_.idtab, t_.fld[0], JNONE, sorted ? JSTON : JSTOFF);
      } else if (sorted && !recs.empty() && pick(s.remove)) {
        const std::size_t i = rng() % recs.size();
        DSRECD(t_.idtab, recs[i]);
        recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (!recs.empty() && pick(s.rekey)) {
        PutText(t_.idtab, recs[rng() % recs.size()], t_.fld[0], key());
      } else if (pick(s.dump)) {
        DSIDMP(-99, 0);
      } else if (pick(s.other)) {
        InSecond([&] { PutText(u_.idtab, NewRecord(u_.idtab), u_.fld[0], key()); });
      } else {
        const std::int32_t a = NewRecord(t_.idtab);
        PutInt(t_.idtab, a, t_.fld[1], step);
        PutText(t_.idtab, a, t_.fld[0], key());
        recs.push_back(a);
      }
    }
    // The file closed as it stands, and opened again.
    const auto closed = [&] {
      std::int32_t e = 0;
      DSDBFS(0, 0, e);
      EXPECT_EQ(e, 0);
      std::string file = ReadBytes(Path(name));
      platform::fio::FioResetForTest();
      DsResetForTest();
      StartApp(s.pool);
      dsstate.deferKeys = defer;
      DsWriteBehind(behind);
      std::int32_t mxdir = 0;
      EXPECT_EQ(OpenOld(name, mxdir), 0);
      if (apart_) {
        EXPECT_EQ(OldDir(9, 2).ierr, 0);
      }
      EXPECT_EQ(OldDir(9, 1).ierr, 0);
      Tables();
      return file;
    };
    const std::string unsorted = closed();
    EXPECT_GT(unsorted.size(), 0u);
    DSSORT(t_.idtab, t_.fld[0], JNONE, JSTON);
    InSecond([&] { DSSORT(u_.idtab, u_.fld[0], JNONE, JSTON); });
    views.push_back(Look());
    EXPECT_TRUE(dsstate.keyAppends.recs.empty()) << s.what;
    const std::string file = closed();
    views.push_back(Look());
    EXPECT_EQ(views.back(), views[views.size() - 2]) << s.what << " after the reopen";
    return {views, unsorted, file};
  }

  bool WordLayout() const override { return word_; }

  TableIds t_, u_;
  bool word_ = false;   // files of the word layout, whose leaves keep no key copies
  bool apart_ = false;  // the second table in directory 2
};

TEST_F(HeldEntryTest, IndexAndFileAsWithEachEntryWritten) {
  const Script scripts[] = {
      {{"new records only", 21, 1048576, 600}, 0, 0, 0, 0, 0, 0, 0},
      {{"looks and saves between", 22, 1048576, 1500}, 0, 20, 10, 0, 0, 0, 0},
      {{"two tables stored in turn", 23, 1048576, 1500}, 400, 10, 5, 0, 0, 0, 0},
      {{"keys changed while unsorted", 24, 1048576, 1500}, 100, 10, 5, 100, 0, 0, 0},
      {{"sorted and unsorted in turn, deletions while sorted", 25, 1048576, 2000}, 100, 10, 5, 20, 10, 100, 0},
      {{"dumps between", 26, 1048576, 600}, 100, 0, 5, 0, 0, 0, 20},
      {{"a pool smaller than the data", 27, 24 * 4096, 3000}, 200, 5, 3, 20, 5, 50, 0},
      {{"two directories stored in turn", 28, 1048576, 2000}, 400, 10, 5, 20, 5, 50, 0, true},
      {{"two directories, a pool smaller than the data", 29, 24 * 4096, 3000}, 300, 5, 3, 0, 0, 0, 0, true},
  };
  OnBothLayouts(scripts, word_, [&](const Script& s, const std::string& what) {
    const Outcome one = Run(s, false);
    // Entries held back, and the same with the pages written behind.
    for (const bool behind : {false, true}) {
      const Outcome held = Run(s, true, behind);
      const std::string how = what + (behind ? ", pages written behind" : "");
      ASSERT_EQ(one.views.size(), held.views.size()) << how;
      for (std::size_t i = 0; i < one.views.size(); ++i) EXPECT_EQ(held.views[i], one.views[i]) << how << " view " << i;
      EXPECT_EQ(DatabaseDifference(one.unsorted, held.unsorted), "") << how << ", saved unsorted";
      EXPECT_EQ(DatabaseDifference(one.file, held.file), "") << how;
    }
  });
}

// Closed unsaved, a directory's held-back entries go with the records they
// belong to: the saved index comes back as it was.
TEST_F(HeldEntryTest, ClosedUnsavedLeavesTheSavedIndex) {
  Tables();
  DSSORT(t_.idtab, t_.fld[0], JNONE, JSTOFF);
  DSSORT(u_.idtab, u_.fld[0], JNONE, JSTOFF);
  ClosedUnsavedShowsTheSave<View>(
      [&] { Tables(); },
      [&](int i) { PutText(t_.idtab, NewRecord(t_.idtab), t_.fld[0], "N" + std::to_string((i * 37) % 101)); },
      [] { return !dsstate.keyAppends.recs.empty(); }, [&] { return Look(); });
}

}  // namespace
}  // namespace dstest

namespace dstest {
namespace {

// Records of a shape made on the page of their table's last record take a
// shorter road than those made anywhere else; the file, the indexes, the
// chains and the pool's counts must come out as by the long one.
class StoredOnPageTest : public HeldBackTest {
 protected:
  struct Script : ScriptHead {
    // Per mille of the steps.
    int save, remove, rekey, toggle, dump, look;
  };
  // What a run shows: each table's chain and its records' words, each
  // keyed table's records in key order, the pool's counts.
  struct View {
    std::vector<std::vector<std::int32_t>> chains, words, ordered;
    std::int64_t acpag = 0, timec = 0, flpag = 0;
    bool operator==(const View&) const = default;
  };
  struct Outcome {
    std::vector<View> views;
    std::vector<std::int32_t> made;
    std::string file;
    std::int64_t onPage = 0;
  };

  View Look() const {
    View v;
    for (const TableIds* t : {&p_, &q_, &c_}) {
      v.chains.push_back(Chain(t->idtab));
      std::vector<std::int32_t> w;
      for (const std::int32_t a : v.chains.back()) {
        const std::int32_t h = MapArea("TEST", a, 0);
        w.insert(w.end(), &dsstate.cb[static_cast<std::size_t>(h - 1)],
                 &dsstate.cb[static_cast<std::size_t>(h - 1 + Wd(h + 4))]);
      }
      v.words.push_back(w);
    }
    v.ordered.push_back(InKeyOrder(p_.idtab, p_.fld[0]));
    v.ordered.push_back(InKeyOrder(q_.idtab, q_.fld[0]));
    // Look-ups of the sorted index, which keep keys of it for the next.
    std::vector<std::int32_t> found;
    for (int k = 0; sorted_ && k < 300; k += 7) {
      std::int32_t ipos = 0, a = 0;
      DSKEYC(q_.idtab, q_.fld[0], "Q" + std::to_string(k), ipos, a);
      found.insert(found.end(), {ipos, a});
    }
    v.ordered.push_back(found);
    v.acpag = dsstate.acpag;
    v.timec = dsstate.timec;
    v.flpag = dsstate.flpag;
    return v;
  }

  void Tables() {
    p_ = Declare("P", JINIT, {{"P.NAM", JAAKY, 50, 4}, {"P.IPF", JIARV}, {"P.RRS", JRARV}, {"P.CMS", JCVAF, JNONE, JNONE, 72}, {"P.USF", JRVAR}, {"P.ADR", JAVAR}});
    q_ = Declare("Q", JINIT, {{"Q.NAM", JCKEY, 16, JNONE, 8}, {"Q.VAL", JIVAR}});
    c_ = Declare("C", JINIT,
                 {{"C.PVL", JRARV}, {"C.STP", JCAVF, JNONE, JNONE, 8}, {"C.IDX", JIARV}, {"C.POS", JIVAR}, {"C.ADR", JAARV}});
  }

  // A record stored by the road of the run: at once, or as an image made
  // with shapes of its own (as another process makes it) and then stored
  // (a table of variable records).  The image is made again over the one
  // before, as a worker makes its rows' images, so that one of the shape
  // before keeps its words between the values.
  void Put(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> ids, std::span<const DsStoredValue> values, std::int32_t& a,
           std::int32_t& st, std::span<const DsStoredValue> keys = {}) {
    if (!images_) return DsRecordStored(idtab, nvfld, sizes, ids, values, a, st, keys);
    std::swap(dsstate.recordShapes, imageShapes_);
    DsRecordImage& image = image_;
    const bool made = DsRecordImageMade(idtab, nvfld, sizes, ids, values, image);
    std::swap(dsstate.recordShapes, imageShapes_);
    // A table of fixed records is stored at once, as its callers store it.
    if (!made) return DsRecordStored(idtab, nvfld, sizes, ids, values, a, st, keys);
    ++imagesMade_;
    const std::span<const std::int32_t> body = std::span<const std::int32_t>(image.words).subspan(5, image.words.size() - 6);
    const DsImageView view{image.slot, image.gen, image.idtab, static_cast<std::int32_t>(image.words.size()),
                           {reinterpret_cast<const char*>(body.data()), 4 * body.size()}};
    DsRecordImageStored(view, a, st, keys);
  }

  // One record of table T (0 P, 1 Q, 2 C) of a size chosen by RNG.
  std::int32_t Store(int t, std::mt19937& rng, int step) {
    std::int32_t a = -1, st = 0;
    std::vector<std::int32_t> v(200);
    std::iota(v.begin(), v.end(), 7 * step);
    if (t == 0) {
      const std::int32_t n = 1 + static_cast<std::int32_t>(rng() % 3);
      const std::int32_t key[] = {1, step % 97, static_cast<std::int32_t>(rng() % 5), step};
      const std::int32_t ids[] = {p_.fld[1], p_.fld[2]}, sizes[] = {2 * n, n};
      const std::span<const std::int32_t> w(v);
      const DsStoredValue values[] = {{p_.fld[1], 2 * n, w.first(static_cast<std::size_t>(2 * n))},
                                      {p_.fld[3], 72, w.subspan(10, 18)},
                                      {p_.fld[2], n, w.subspan(40, static_cast<std::size_t>(n))},
                                      {p_.fld[4], 1, w.subspan(60, 1)}};
      const DsStoredValue keys[] = {{p_.fld[0], 4, key}};
      Put(p_.idtab, 2, sizes, ids, values, a, st, keys);
    } else if (t == 1) {
      std::string k = "Q" + std::to_string(rng() % 300);
      k.resize(8, ' ');
      std::array<std::int32_t, 2> key{};
      std::memcpy(key.data(), k.data(), 8);
      const DsStoredValue values[] = {{q_.fld[1], 1, std::span<const std::int32_t>(v).first(1)}};
      const DsStoredValue keys[] = {{q_.fld[0], 8, key}};
      Put(q_.idtab, 0, {}, {}, values, a, st, keys);
    } else {
      const std::int32_t np = rng() % 4 == 0 ? 3 : 10, ns = rng() % 2 == 0 ? 1 : np;
      // Room for addresses, none of them put: they are marked as none.
      const std::int32_t ids[] = {c_.fld[0], c_.fld[1], c_.fld[2], c_.fld[4]}, sizes[] = {np, ns, np, 2};
      const std::span<const std::int32_t> w(v);
      std::vector<DsStoredValue> values = {{c_.fld[0], np, w.first(static_cast<std::size_t>(np))},
                                           {c_.fld[1], ns, w.subspan(20, static_cast<std::size_t>(2 * ns))},
                                           {c_.fld[2], np, w.subspan(50, static_cast<std::size_t>(np))},
                                           {c_.fld[3], 1, w.subspan(90, 1)}};
      // Now and then without the counts, which keep the table's marks: a
      // record of as many words as one with them, of another shape.
      if (rng() % 3 == 0) values.erase(values.begin() + 2);
      Put(c_.idtab, 4, sizes, ids, values, a, st);
    }
    EXPECT_EQ(st, 0);
    return a;
  }

  Outcome Run(const Script& s, bool onPage, bool images = false) {
    const std::string name = FreshFile(s.pool, true);
    dsstate.storeOnSeenPage = onPage;
    images_ = images;
    imageShapes_.clear();
    image_ = {};
    imagesMade_ = 0;
    Tables();
    DSSORT(p_.idtab, p_.fld[0], JNONE, JSTOFF);
    DSSORT(q_.idtab, q_.fld[0], JNONE, JSTOFF);
    std::mt19937 rng(s.seed);
    auto pick = [&](int perMille) { return static_cast<int>(rng() % 1000) < perMille; };
    Outcome out;
    std::vector<std::pair<int, std::int32_t>> live;
    bool& sorted = sorted_;
    sorted = false;
    for (int step = 0; step < s.steps; ++step) {
      std::int32_t e = 0;
      if (pick(s.look)) {
        out.views.push_back(Look());
      } else if (pick(s.save)) {
        DSDIRS(9, 1, 2, e);
        EXPECT_EQ(e, 0);
      } else if (!live.empty() && pick(s.remove)) {
        // A record of an unsorted index is not deleted (the library refuses).
        const std::size_t i = rng() % live.size();
        const int t = live[i].first;
        if (t == 2 || (t == 1 && sorted)) {
          DSRECD((t == 1 ? q_ : c_).idtab, live[i].second);
          live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
      } else if (!live.empty() && pick(s.rekey)) {
        const auto [t, a] = live[rng() % live.size()];
        if (t == 1) PutText(q_.idtab, a, q_.fld[0], "R" + std::to_string(step % 50));
      } else if (pick(s.toggle)) {
        sorted = !sorted;
        DSSORT(q_.idtab, q_.fld[0], JNONE, sorted ? JSTON : JSTOFF);
      } else if (pick(s.dump)) {
        DSIDMP(-99, 0);
      } else {
        // Runs of one table, as a check stores the rows of one object.
        const int t = static_cast<int>(rng() % 3);
        for (int n = 1 + static_cast<int>(rng() % 12); n > 0; --n, ++step) {
          const std::int32_t a = Store(t, rng, step);
          out.made.push_back(a);
          live.emplace_back(t, a);
        }
      }
    }
    out.views.push_back(Look());
    // The sorts take the keys put with the records where they know them.
    DSSORT(p_.idtab, p_.fld[0], JNONE, JSTON);
    DSSORT(q_.idtab, q_.fld[0], JNONE, JSTON);
    sorted = true;
    out.views.push_back(Look());
    out.onPage = dsstate.storedOnSeenPage;
    std::int32_t e = 0;
    DSDIRS(9, 1, 2, e);
    EXPECT_EQ(e, 0);
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
    out.file = ReadBytes(Path(name));
    return out;
  }

  bool WordLayout() const override { return word_; }

  TableIds p_, q_, c_;
  bool word_ = false;
  bool sorted_ = false;   // Q's index kept sorted
  bool images_ = false;   // records stored as images
  std::vector<DsState::RecordShape> imageShapes_;
  DsRecordImage image_;
  std::int64_t imagesMade_ = 0;
};

TEST_F(StoredOnPageTest, FileIndexesAndCountsAsMadeAnywhere) {
  const Script scripts[] = {
      {{"new records only", 41, 1048576, 1500}, 0, 0, 0, 0, 0, 5},
      {{"saves and dumps between", 42, 1048576, 2000}, 10, 0, 0, 0, 10, 10},
      {{"deletions and key changes", 43, 1048576, 2500}, 10, 60, 30, 10, 0, 10},
      {{"a pool smaller than the data", 44, 24 * 4096, 3000}, 5, 20, 10, 5, 0, 5},
  };
  OnBothLayouts(scripts, word_, [&](const Script& s, const std::string& what) {
    const Outcome far = Run(s, false);
    const Outcome near = Run(s, true);
    EXPECT_EQ(far.onPage, 0) << what;
    // Many records follow another of their table on its page (deleted
    // areas and new pages take the others).
    EXPECT_GT(near.onPage, static_cast<std::int64_t>(near.made.size()) / 4) << what;
    EXPECT_EQ(near.made, far.made) << what;
    ASSERT_EQ(near.views.size(), far.views.size()) << what;
    for (std::size_t i = 0; i < far.views.size(); ++i) EXPECT_EQ(near.views[i], far.views[i]) << what << " view " << i;
    EXPECT_EQ(DatabaseDifference(far.file, near.file), "") << what;
  });
}

// Records made as images apart from the data space, with shapes of their
// own, and stored later, on either road: the file, the indexes, the chains
// and the pool's counts are those of the records stored at once.
TEST_F(StoredOnPageTest, RecordsStoredAsImagesAreTheRecordsStoredAtOnce) {
  const Script scripts[] = {
      {{"new records only", 51, 1048576, 1500}, 0, 0, 0, 0, 0, 5},
      {{"deletions and key changes", 53, 1048576, 2500}, 10, 60, 30, 10, 0, 10},
      {{"a pool smaller than the data", 54, 24 * 4096, 3000}, 5, 20, 10, 5, 0, 5},
  };
  OnBothLayouts(scripts, word_, [&](const Script& s, const std::string& what) {
    for (const bool onPage : {false, true}) {
      const Outcome direct = Run(s, onPage);
      const Outcome images = Run(s, onPage, true);
      EXPECT_GT(imagesMade_, static_cast<std::int64_t>(images.made.size()) / 2) << what;
      EXPECT_EQ(images.made, direct.made) << what;
      ASSERT_EQ(images.views.size(), direct.views.size()) << what;
      for (std::size_t i = 0; i < direct.views.size(); ++i)
        EXPECT_EQ(images.views[i], direct.views[i]) << what << " view " << i;
      EXPECT_EQ(DatabaseDifference(direct.file, images.file), "") << what << " on page " << onPage;
    }
  });
}

}  // namespace
}  // namespace dstest
