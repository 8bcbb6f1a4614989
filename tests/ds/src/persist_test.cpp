// Records on the file: the bytes of a first record, and a schema with
// records, keys and deleted areas that survives close and reopen, also when
// the common block is too small to hold the data.
#include <map>
#include <ostream>
#include <random>

#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

using PersistTest = RecTest;

// A record of no fields is a bare frame: 6 words in the word layout, a
// granule of 16 in the layout made now, the words between unset.
TEST_F(PersistTest, FirstRecordBytes) {
  // The length is the number of words the bare record takes, its closing tail word included.
  struct Case {
    bool wordLayout;
    std::int32_t length;
  };
  for (const Case c : {Case{true, 6}, Case{false, 16}}) {
    SCOPED_TRACE(c.length);
    StartOver(8388608, c.wordLayout);
    const TableIds t = Declare("T", JNONE, {});
    ASSERT_EQ(t.idtab, 1);
    EXPECT_EQ(NewRecord(t.idtab), 1);
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    const std::string b = ReadBytes(Path("r.MOD"));
    // Five pages of 4096 words, 16384 bytes each: the record is expected on the fifth, so a
    // shorter file would make the reads below run past its end.
    ASSERT_GE(b.size(), 5u * 16384);
    // The page map entry of data page 0, after the word of the words
    // counted a unit a word in the granule layout.
    EXPECT_EQ(FileWord(b, 4096 + 6366 + (c.wordLayout ? 1 : 2)), 5);
    // File words count from 1, so page 5 starts at word 16385, which is byte 65536 of the string.
    const std::int64_t area = 4 * 4096 + 1;
    EXPECT_EQ(Words(b, area, 5), (std::vector<std::int32_t>{1, -1, -1, 1, c.length}));
    EXPECT_EQ(FileWord(b, area + c.length - 1), 1);   // the tail
    bool fill = true;
    // With length 6 the tail follows the five head words directly and this loop has no turns; with
    // length 16 it covers ten words.
    for (std::int64_t w = area + 5; w < area + c.length - 1; ++w) fill = fill && FileWord(b, w) == JUNSET;
    for (std::int64_t w = area + c.length; w <= 5 * 4096; ++w) fill = fill && FileWord(b, w) == JUNSET;
    EXPECT_TRUE(fill);
    // The first word past the frame is checked as raw bytes too, which pins the byte order on the
    // file as well as the value.
    EXPECT_EQ(b.substr(65536 + 4 * c.length, 4), std::string("\x01\x00\x00\x80", 4));
  }
}

// Holds record addresses as well as contents, so two equal snapshots mean that no record moved and
// that chain, key orders and lookups agree.
struct Snapshot {
  std::vector<std::int32_t> chain, byName, byIdx;
  std::vector<std::string> names;
  std::vector<std::pair<std::int32_t, std::int32_t>> found;
  std::int32_t iadel = 0, szdir = 0;
  bool operator==(const Snapshot&) const = default;
};

class ReopenTest : public RecTest {
 protected:
  // Expects a table declared from kMat, whose first two fields are the keys. Names are read in
  // chain order, so names and found run parallel to chain.
  Snapshot Take(const TableIds& t) {
    Snapshot s;
    s.chain = Chain(t.idtab);
    s.byName = InKeyOrder(t.idtab, t.fld[0]);
    s.byIdx = InKeyOrder(t.idtab, t.fld[1]);
    for (std::int32_t a : s.chain) s.names.push_back(GetText(t.idtab, a, t.fld[0], 8));
    for (const std::string& n : s.names) {
      std::int32_t ipos = 0, a = 0;
      DSKEYC(t.idtab, t.fld[0], n, ipos, a);
      s.found.push_back({ipos, a});
    }
    s.iadel = Dct(kIadel);
    s.szdir = Dct(kSzdir);
    return s;
  }
  // Closes the file, drops all library state and opens the file again with a common block of pool_
  // words, so a test with another size must set pool_ first. Tables are not declared here; the
  // caller does that next.
  void Reopen() {
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    platform::fio::FioResetForTest();
    DsResetForTest();
    StartApp(pool_);
    std::int32_t mxdir = 0;
    ASSERT_EQ(OpenOld("r.MOD", mxdir), 0);
    ASSERT_EQ(OldDir(9, 1).ierr, 0);
  }
  std::int32_t pool_ = 8388608;
};

TEST_F(ReopenTest, SchemaRecordsAndKeysSurvive) {
  TableIds t = Declare("MAT", JINIT, kMat);
  std::int32_t ierr = 0;
  DSDIRU(9, 1, 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> recs;
  for (int i = 0; i < 40; ++i) {
    const std::int32_t ids[] = {t.fld[4]};
    // Sizes run from 0 to 4, so records of different lengths, and some with an empty dynamic
    // array, go through the file.
    const std::int32_t sizes[] = {i % 5};
    std::int32_t a = -1, st = 0;
    DSRECV(t.idtab, 1, sizes, ids, a, st);
    ASSERT_EQ(st, 0);
    // 17 and 40 share no factor, so the 40 names are distinct but not in creation order: record 3
    // gets 51 % 40, "M11".
    PutText(t.idtab, a, t.fld[0], "M" + std::to_string((i * 17) % 40));
    PutInt(t.idtab, a, t.fld[5], i);
    recs.push_back(a);
  }
  // Deletes records 0, 3, ... 39, which is 14 of the 40, and leaves 38 as the last in the chain.
  for (int i = 0; i < 40; i += 3) DSRECD(t.idtab, recs[static_cast<std::size_t>(i)]);
  const Snapshot before = Take(t);

  Reopen();
  const TableIds again = Declare("MAT", JINIT, kMat);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(again.fld, t.fld);
  DSDIRU(9, 1, 0, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(Take(again), before);
  EXPECT_EQ(GetInt(t.idtab, before.chain.back(), t.fld[5]), 38);   // 39 was deleted
  // The deleted space is used again.
  std::int32_t a = -1, st = 0;
  const std::int32_t ids[] = {t.fld[4]};
  // An empty array makes this the smallest request, one that a deleted area can hold.
  const std::int32_t sizes[] = {0};
  DSRECV(t.idtab, 1, sizes, ids, a, st);
  EXPECT_LT(a / 8, before.szdir);
}

TEST_F(ReopenTest, DataLargerThanTheCommonBlock) {
  pool_ = 24 * 4096;   // 24 pages: control table, 4 of administration, the rest data
  StartOver(pool_);
  const TableIds t = Declare("BIG", JNONE, {{"BIG.NAM", JCKEY, 50, JNONE, 8}, {"BIG.VAL", JIVAR},
                                            {"BIG.ARR", JIARF, JNONE, 6}});
  constexpr int kN = 6000;
  std::vector<std::int32_t> recs;
  for (int i = 0; i < kN; ++i) {
    const std::int32_t a = NewRecord(t.idtab);
    // "N", seven digits and the closing null fill the nine characters exactly, and the key its
    // eight.
    char name[9];
    // 7919 and 6000 share no factor, so each number below 6000 occurs once, in scattered order:
    // record 1 becomes "N0001919".
    std::snprintf(name, sizeof name, "N%07d", (i * 7919) % kN);
    PutText(t.idtab, a, t.fld[0], name);
    PutInt(t.idtab, a, t.fld[1], i);
    recs.push_back(a);
  }
  auto verify = [&] {
    for (int i = 0; i < kN; i += 7) {
      char name[9];
      std::snprintf(name, sizeof name, "N%07d", (i * 7919) % kN);
      std::int32_t ipos = 0, a = 0;
      DSKEYC(t.idtab, t.fld[0], name, ipos, a);
      ASSERT_EQ(a, recs[static_cast<std::size_t>(i)]) << name;
      // Leading zeros make text order the same as number order, so "N0001919" must stand at
      // position 1920.
      ASSERT_EQ(ipos, (i * 7919) % kN + 1);
      ASSERT_EQ(GetInt(t.idtab, a, t.fld[1]), i);
    }
    ASSERT_EQ(Chain(t.idtab), recs);
  };
  verify();
  EXPECT_GT(dsstate.flpag, 0);   // pages were replaced and read again
  Reopen();
  // The new ids are dropped: verify still uses those in t, so it also depends on the table and
  // fields getting the same numbers again.
  Declare("BIG", JNONE, {{"BIG.NAM", JCKEY, 50, JNONE, 8}, {"BIG.VAL", JIVAR},
                         {"BIG.ARR", JIARF, JNONE, 6}});
  EXPECT_EQ(Errors(), 0);
  verify();
}

// One record of the table CHG below as the test expects it.
struct ChangedRec {
  std::string name, text;
  std::int32_t val = 0;
  std::vector<std::int32_t> arr;
  bool operator==(const ChangedRec&) const = default;
};

// Lets a failed comparison print both records readably.
std::ostream& operator<<(std::ostream& o, const ChangedRec& r) {
  o << "[" << r.name << "|" << r.text << "|" << r.val << "|";
  for (std::int32_t x : r.arr) o << " " << x;
  return o << "]";
}

// Changes made between saves reach the file: a save after another writes
// what changed since (and only an area whose words are as last written is
// left out), whether the data fit in the common block or its pages are
// replaced between the saves.
TEST_F(ReopenTest, ChangesBetweenSavesSurviveTheReopen) {
  const std::vector<FieldDef> fields = {{"CHG.NAM", JCKEY, 50, JNONE, 8},
                                        {"CHG.VAL", JIVAR},
                                        {"CHG.ARR", JIARF, JNONE, 6},
                                        {"CHG.TXT", JCVAF, JNONE, JNONE, 24}};
  struct Case {
    const char* what;
    std::int32_t pool;
    std::uint32_t seed;
    bool replaced;
  };
  const Case cases[] = {{"data in the common block", 8388608, 3, false},
                        {"pages replaced between saves", 9 * 4096, 4, true}};
  for (const Case& c : cases) {
    // The fixture has already set up a file, so each case tears that down and builds its own with
    // its own pool size.
    TearDown();
    pool_ = c.pool;
    DsTest::SetUp();
    StartApp(pool_);
    ASSERT_EQ(Create("r.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
    TableIds t = Declare("CHG", JNONE, fields);
    std::mt19937 rng(c.seed);
    std::map<std::int32_t, ChangedRec> model;
    std::vector<std::int32_t> order;   // the chain
    // Names may repeat, which is why verify asks only that a key is found, not which record it
    // leads to.
    auto name = [&] { return "N" + std::to_string(rng() % 100000); };
    auto text = [](char lead, int step) {
      char b[16];
      std::snprintf(b, sizeof b, "%c%07d", lead, step);
      return std::string(b);
    };
    auto arr = [&] {
      std::vector<std::int32_t> v(6);
      for (auto& x : v) x = static_cast<std::int32_t>(rng() % 1000);
      return v;
    };
    auto putArr = [&](std::int32_t a, std::vector<std::int32_t> v) {
      std::int32_t n = 6;
      DSIA01(JPUT, t.idtab, a, t.fld[2], v, 6, n);
    };
    auto save = [&] {
      std::int32_t e = 0;
      DSDIRS(9, 1, 2, e);
      ASSERT_EQ(e, 0) << c.what;
    };
    auto verify = [&](const char* when) {
      ASSERT_EQ(Chain(t.idtab), order) << c.what << when;
      for (const auto& [a, r] : model) {
        ChangedRec got;
        got.name = GetText(t.idtab, a, t.fld[0], 8);
        // The key comes back padded to 8 characters, so "N42" needs its trailing blanks removed
        // before it equals the model.
        got.name.erase(got.name.find_last_not_of(' ') + 1);
        got.val = GetInt(t.idtab, a, t.fld[1]);
        got.arr.assign(6, 0);
        std::int32_t n = 0;
        DSIA01(JGET, t.idtab, a, t.fld[2], got.arr, 6, n);
        got.text = GetText(t.idtab, a, t.fld[3], 8);
        ASSERT_EQ(got, r) << c.what << when << " record " << a;
        std::int32_t ipos = 0, found = 0;
        DSKEYC(t.idtab, t.fld[0], r.name, ipos, found);
        ASSERT_NE(found, -1) << c.what << when << " key " << r.name;
      }
    };
    for (int step = 0; step < 4000; ++step) {
      const int op = static_cast<int>(rng() % 100);
      // An empty model forces a creation, since the pick below takes a remainder by order.size().
      if (op < 30 || model.empty()) {
        const std::int32_t a = NewRecord(t.idtab);
        ChangedRec r{name(), text('T', step), static_cast<std::int32_t>(step), arr()};
        PutText(t.idtab, a, t.fld[0], r.name);
        PutInt(t.idtab, a, t.fld[1], r.val);
        putArr(a, r.arr);
        PutText(t.idtab, a, t.fld[3], r.text);
        model[a] = r;
        // A new record is expected at the end of the chain, whatever its address.
        order.push_back(a);
        continue;
      }
      const std::int32_t a = order[rng() % order.size()];
      ChangedRec& r = model[a];
      if (op < 55) {
        r.val = PutInt(t.idtab, a, t.fld[1], static_cast<std::int32_t>(rng() % 100000));
      } else if (op < 65) {
        r.name = name();
        PutText(t.idtab, a, t.fld[0], r.name);
      } else if (op < 75) {
        r.arr = arr();
        putArr(a, r.arr);
      } else if (op < 82) {
        r.text = text('U', step);
        PutText(t.idtab, a, t.fld[3], r.text);
      } else if (op < 87) {
        DSRECD(t.idtab, a);
        // This ends the life of r, so nothing after it in this step may use that reference; a is a
        // copy and stays valid.
        model.erase(a);
        std::erase(order, a);
      } else if (op < 97) {
        save();
        // Of the values 87 to 96, this takes 87, 90, 93 and 96.
        if (op % 3 == 0) save();   // a second save with nothing changed
      } else {
        verify(" in memory");
      }
    }
    verify(" before the reopen");
    // Confirms that the pool size had the effect the case is meant to test, before Reopen resets
    // the counter.
    EXPECT_EQ(dsstate.flpag > 0, c.replaced) << c.what << " mxpag " << dsstate.mxpag << " nopag " << dsstate.nopag << " recs " << model.size() << " msdir " << dsstate.slot[1].msdir;
    Reopen();
    // Assigning to t renews the ids for verify too, as the lambdas hold it by reference.
    t = Declare("CHG", JNONE, fields);
    EXPECT_EQ(Errors(), 0);
    verify(" after the reopen");
  }
}

}  // namespace
}  // namespace dstest
