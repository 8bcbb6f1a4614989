// Set-up of the tests of the stored selections: the access layer's
// database with the selection state cleared before and after each test,
// load cases of the common directory, and readers of stored sets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/kvcset.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {

class SetTest : public AccessTest {
 public:
  void SetUp() override {
    AccessTest::SetUp();
    kolvanter::access::KvcsetResetForTest();
  }
  void TearDown() override {
    kolvanter::access::KvcsetResetForTest();
    AccessTest::TearDown();
  }

  static std::int32_t MemTab() { return dbx::Resolve("MEM").tab; }
  static std::int32_t JntTab() { return dbx::Resolve("JNT").tab; }
  static std::int32_t ResTab() {
    dbx::DirGuard g;
    g.set(1);
    return dbx::Resolve("RES").tab;
  }

  // The stored set NAME holding objects of table TAB; 0 when none.
  static std::int32_t Stored(std::string_view name, std::int32_t tab) {
    std::int32_t iset = 0, found = 0;
    ds::DMFIND(strlib::Padded(name, 8), tab, iset, found);
    return found != 0 ? iset : 0;
  }

  // The objects of table TAB of directory DIR in set ISET, by address.
  static std::vector<std::int32_t> Contents(std::int32_t iset, std::int32_t dir, std::int32_t tab) {
    std::vector<std::int32_t> v;
    std::int32_t cmpl = 0, n = 0;
    ds::DMNOBJ(iset, dir, 0, tab, cmpl, n);
    if (n == 0) return v;
    ds::DMOPEN(iset);
    EXPECT_TRUE(ds::DmSetOpen(iset));
    ds::DMSELT(iset, tab);
    for (int guard = 0; guard < 1000; ++guard) {
      std::int32_t d = 0, d2 = 0, t = 0, a = -1;
      ds::DMNEXT(iset, d, d2, t, a);
      if (a <= 0) break;
      if (d == dir && t == tab) v.push_back(a);
    }
    ds::DMCLOS(iset);
    std::ranges::sort(v);
    return v;
  }

  // The records given, by address, as Contents gives them.
  static std::vector<std::int32_t> Sorted(std::vector<std::int32_t> v) {
    std::ranges::sort(v);
    return v;
  }

  // A load case NAME of type CAL (1 a mode shape) in directory 1.
  static std::int32_t Case(std::string_view name, std::int32_t cal) {
    const std::int32_t rec = BasicCase(name);
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.CAL"), rec, cal);
    return rec;
  }
};

}  // namespace acctest
