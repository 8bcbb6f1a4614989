// Set-up of the tests of saves: a database file of records of one key and
// one array each, four records to a page of the word layout, in a common
// block of 64 pages, with saves synced; and helpers that make, change,
// find and check the records.
#pragma once

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "tests/ds/src/ds_fixture.h"

namespace dstest {

inline constexpr std::int32_t kPool = 64 * JLNPAG;   // a common block of 64 pages
inline constexpr std::int32_t kValues = 1000;       // integers in each record: 4 records a page
inline constexpr std::int32_t kRecords = 600;       // about 150 data pages: more than twice the pool
// A record of the rollback file: 8 words of head and the page.
inline constexpr std::int64_t kImageBytes = 4 * (8 + std::int64_t{JLNPAG});

struct Schema {
  std::int32_t tab = 0, key = 0, arr = 0;
};

inline std::string KeyOf(std::int32_t k) {
  std::string s = "S" + std::to_string(k);
  s.resize(8, ' ');
  return s;
}

class SaveFixture : public DsTest {
 protected:
  // The database file c.MOD and its directory 1 opened (made new when
  // FRESH, else opened DSTAT), the table of the records declared.
  Schema Open(bool fresh, std::int32_t dstat = JOLDRW) {
    DSINIT(10, 4, 4, 8, 3, 6, 6, kPool);
    // Records of the word layout's lengths, four to a page.
    UseWordLayout();
    DsSyncWrites(true);
    std::int32_t mxdir = 10, e = 0;
    DSDBFO(9, fresh ? JNEW : JOLD, Path("c.MOD"), mxdir, e);
    EXPECT_EQ(e, 0);
    const DirResult r = fresh ? NewDir(9, 1, 0, 0, 0) : OldDir(9, 1, dstat);
    EXPECT_EQ(r.ierr, 0);
    Schema s;
    DSTAB(s.tab, "SAV", JNONE, "Records of the save tests");
    std::int32_t index = 0, none = JNONE;
    DSFLD(s.key, "SAV.KEY", JCKEY, index, 64, JNONE, 8, "Key");
    DSFLD(s.arr, "SAV.ARR", JIARF, none, JNONE, kValues, JNONE, "Values");
    if (dstat != JOLDR) {
      DSDIRU(9, 1, 0, 0, e);
      EXPECT_EQ(e, 0);
    }
    return s;
  }

  static void Put(const Schema& s, std::int32_t a, std::int32_t i, std::int32_t shift) {
    std::vector<std::int32_t> arr(kValues);
    std::iota(arr.begin(), arr.end(), 7 * i + shift);
    std::int32_t n = kValues;
    DSIA01(JPUT, s.tab, a, s.arr, arr, kValues, n);
  }

  static std::int32_t Find(const Schema& s, std::int32_t i) {
    std::int32_t ipos = 0, a = -1;
    DSKEYC(s.tab, s.key, KeyOf(i), ipos, a);
    return a;
  }

  // Records FROM .. kRecords-1 that do not hold their values with shift 0,
  // read in a shuffled order (which puts out every other area of the pool).
  static std::int32_t ReadAll(const Schema& s, std::int32_t from) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(kRecords - from));
    std::iota(order.begin(), order.end(), from);
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    std::int32_t bad = 0;
    for (std::int32_t i : order) bad += !Holds(s, i, 0);
    return bad;
  }

  static bool Holds(const Schema& s, std::int32_t i, std::int32_t shift) {
    const std::int32_t a = Find(s, i);
    if (a == -1) return false;
    std::vector<std::int32_t> arr(kValues), want(kValues);
    std::int32_t n = 0;
    DSIA01(JGET, s.tab, a, s.arr, arr, kValues, n);
    std::iota(want.begin(), want.end(), 7 * i + shift);
    return n == kValues && arr == want;
  }

  static void Save() {
    std::int32_t e = 0;
    DSDIRS(9, 1, 2, e);
    EXPECT_EQ(e, 0);
  }

  // Records FROM .. TO-1 made with shift 0.
  static void Make(const Schema& s, std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i < to; ++i) {
      std::int32_t a = -1, st = 0;
      DSRECN(s.tab, a, st);
      EXPECT_EQ(st, 0);
      std::string key = KeyOf(i);
      std::int32_t n = 8;
      DSCV01(JPUT, s.tab, a, s.key, key, n);
      Put(s, a, i, 0);
    }
  }

  Schema Made() {
    Schema s = Open(true);
    Make(s, 0, kRecords);
    Save();
    return s;
  }

  // The database closed and forgotten and its files removed, for the next
  // round of a test.
  void Discard() {
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    DsResetForTest();
    platform::fio::FioResetForTest();
    std::remove(Path("c.MOD").c_str());
    std::remove(Path("c.MOD.rbk").c_str());
  }

  // Records in the table.
  static std::int32_t Count(const Schema& s) {
    std::int32_t n = 0;
    DSNREC(s.tab, n);
    return n;
  }
};

}  // namespace dstest
