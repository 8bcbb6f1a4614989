// Mode-shape loops: their preparation before a run, nesting, and the one
// mode shape named.
#include <cstdio>
#include <utility>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/kvcset.h"
#include "tests/kolvanter/src/access/set_fixture.h"

namespace acctest {
namespace {

using kolvanter::access::KSTMOD;
using kolvanter::access::MODEND;
using kolvanter::access::MODSEL;
using kolvanter::access::MODSET;

class ModeLoops : public SetTest {
 protected:
  void SetUp() override {
    SetTest::SetUp();
    // Made out of name order, so that the loops' order shows.
    mode3 = Case("    MOD3", 1);
    mode1 = Case("    mod1", 1);
    mode2 = Case("    MOD2", 1);
    basic = Case("     LC1", 0);
  }
  // The level-1 selection: a set of RECS.
  void Select(const std::vector<std::int32_t>& recs) { kolvanter::access::kvcset.ismod[0] = CaseSet(recs); }
  // Every mode shape of a loop opened at LEVEL on NAME, in loop order.
  static std::vector<std::int32_t> Loop(std::string_view name, std::int32_t level) {
    std::int32_t st = 0;
    KSTMOD(name, level, st);
    EXPECT_NE(st, -1) << name;
    std::vector<std::int32_t> v;
    for (int guard = 0; guard < 100; ++guard) {
      std::int32_t r = 0;
      MODSEL(r);
      if (r == -1) break;
      v.push_back(r);
    }
    MODEND();
    return v;
  }
  static std::int32_t DmRecords() {
    std::int32_t n = 0;
    ds::DSNREC(dbx::Resolve("DM").tab, n);
    return n;
  }
  std::int32_t mode1 = 0, mode2 = 0, mode3 = 0, basic = 0;
};

TEST_F(ModeLoops, CurrentMakesTheInnerLevelsCopiesOfLevelOne) {
  Select({mode3, mode2, mode1});
  std::int32_t st = 9;
  MODSET(" CURRENT", "        ", 3, st);
  EXPECT_EQ(st, 0);
  const auto& ismod = kolvanter::access::kvcset.ismod;
  ASSERT_GT(ismod[1], 0);
  ASSERT_GT(ismod[2], 0);
  EXPECT_NE(ismod[1], ismod[0]);
  EXPECT_NE(ismod[2], ismod[1]);
  const std::vector<std::int32_t> byName = {mode1, mode2, mode3};
  for (std::size_t l = 0; l < 3; ++l)
    EXPECT_EQ(Contents(ismod[l], 1, ResTab()), Sorted({mode1, mode2, mode3})) << l;
  // Each level walks its own set by name, while the outer ones are open.
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  KSTMOD("        ", 1, st);
  ASSERT_EQ(st, 0);
  for (std::int32_t a = 0; MODSEL(a), a != -1;) {
    KSTMOD(" Current", 2, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(kolvanter::access::kvcset.levmod, 2);
    EXPECT_EQ(Loop("     All", 3), byName);
    for (std::int32_t b = 0; MODSEL(b), b != -1;) pairs.emplace_back(a, b);
    MODEND();
    EXPECT_EQ(kolvanter::access::kvcset.levmod, 1);
  }
  MODEND();
  EXPECT_EQ(kolvanter::access::kvcset.levmod, 0);
  ASSERT_EQ(pairs.size(), 9u);
  EXPECT_EQ(pairs.front(), std::make_pair(mode1, mode1));
  EXPECT_EQ(pairs[5], std::make_pair(mode2, mode3));
  EXPECT_EQ(pairs.back(), std::make_pair(mode3, mode3));
  // Preparing again replaces the copies: no set is left behind.
  const std::int32_t before = DmRecords();
  MODSET(" CURRENT", "        ", 3, st);
  EXPECT_EQ(DmRecords(), before);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ModeLoops, OneModeShapeByName) {
  std::int32_t st = 0;
  KSTMOD("    MOD2", 1, st);
  EXPECT_EQ(st, mode2);
  EXPECT_EQ(kolvanter::access::kvcset.levmod, 0);
  std::int32_t r = 0;
  MODSEL(r);
  EXPECT_EQ(r, mode2);
  MODSEL(r);
  EXPECT_EQ(r, -1);
  MODEND();
  EXPECT_EQ(kolvanter::access::kvcset.levmod, 0);
  // "     ALL" is a name to the loops; no set is looked up by name.
  const std::int32_t storm = CaseSet({mode1});
  dbx::PutText(dbx::Resolve("SET.NAM"), storm, "   STORM", 8);
  for (std::string_view name : {"     ALL", "   STORM"}) {
    KSTMOD(name, 1, st);
    EXPECT_EQ(st, -1) << name;
  }
  KSTMOD(" CURRENT", 1, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Mode Shape      ALL does not exist.",
                                               "Mode Shape    STORM does not exist.",
                                               "A Selection of Mode Shapes is not defined.", "Select them first with SELECT MODE-SHAPE."}));
  EXPECT_EQ(dbx::CurrentDir(), 2);
  // Prepared for two levels, the one mode shape is the inner level too.
  Select({mode1, mode3});
  MODSET("    MOD2", "      R1", 2, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Contents(kolvanter::access::kvcset.ismod[1], 1, ResTab()), (std::vector<std::int32_t>{mode2}));
  EXPECT_EQ(Contents(kolvanter::access::kvcset.ismod[0], 1, ResTab()), Sorted({mode1, mode3}));
  EXPECT_EQ(Contents(Stored("      R1", ResTab()), 1, ResTab()), (std::vector<std::int32_t>{mode2}));
}

void ToStderr(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

using ModeLoopsDeathTest = ModeLoops;

TEST_F(ModeLoopsDeathTest, BadlyNestedLoopEndsTheProgram) {
  Select({mode1});
  kolvanter::access::kvcset.ismod[1] = CaseSet({mode2});
  kolvanter::access::kvcset.ismod[2] = CaseSet({mode3});
  // (level asked for, loops opened first)
  const std::pair<std::int32_t, std::int32_t> cases[] = {{2, 0}, {1, 1}, {3, 1}, {4, 3}, {0, 0}};
  for (const auto& [level, open] : cases) {
    auto call = [&, level = level, open = open] {
      std::int32_t st = 0;
      for (std::int32_t l = 1; l <= open; ++l) KSTMOD(" CURRENT", l, st);
      notika::MsgSetOutput(ToStderr);
      KSTMOD(" CURRENT", level, st);
    };
    const std::string want = "KSTMOD Error in nesting of Mode Shape loops.\n.*Specified Loop LEVEL +" +
                             std::to_string(level) + " \\.\n.*Outside Loop LEVEL +" +
                             std::to_string(open) + " \\.(.|\n)*SYSTEM ERROR IN ROUTINE: KSTMOD";
    EXPECT_DEATH(call(), want) << level << " after " << open;
  }
}

TEST_F(ModeLoops, EveryModeShapeIntoTheRunsSet) {
  const std::int32_t gone = Case("    MOD9", 1);
  {
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.KEY"), gone, -1);
  }
  Select({mode1});
  const auto levels = kolvanter::access::kvcset.ismod;
  std::int32_t st = 9;
  MODSET("     ALL", "      R1", 3, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dbx::CurrentDir(), 2);
  // The load case and the deleted mode shape are left out.
  EXPECT_EQ(Contents(Stored("      R1", ResTab()), 1, ResTab()),
            Sorted({mode1, mode2, mode3}));
  EXPECT_EQ(kolvanter::access::kvcset.ismod, levels);
  // Without a set name nothing is stored anywhere.
  const std::int32_t before = DmRecords();
  MODSET("     All", "        ", 1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(DmRecords(), before);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ModeLoops, CurrentSelectionStoredForTheRun) {
  Select({mode2, mode3});
  std::int32_t st = 9;
  // Two levels prepared for the first time: the run's set still holds
  // the modes every level walks.
  MODSET(" CURRENT", "      R1", 2, st);
  EXPECT_EQ(st, 0);
  const std::int32_t r1 = Stored("      R1", ResTab());
  EXPECT_EQ(Contents(r1, 1, ResTab()), Sorted({mode2, mode3}));
  // The set of the level itself as the run's set changes nothing.
  dbx::PutText(dbx::Resolve("SET.NAM"), kolvanter::access::kvcset.ismod[0], "    USER", 8);
  const auto levels = kolvanter::access::kvcset.ismod;
  MODSET("    MOD1", "    USER", 1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(kolvanter::access::kvcset.ismod, levels);
  EXPECT_EQ(Contents(levels[0], 1, ResTab()), Sorted({mode2, mode3}));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ModeLoops, StoredSetOfModeShapes) {
  Select({mode1});
  const std::int32_t pair = CaseSet({mode2, mode3});
  dbx::PutText(dbx::Resolve("SET.NAM"), pair, "    PAIR", 8);
  const std::int32_t user = kolvanter::access::kvcset.ismod[0];
  std::int32_t st = 9;
  // With more levels the inner ones walk copies of the named set; level 1
  // stays the user's.
  MODSET("    PAIR", "      R1", 3, st);
  EXPECT_EQ(st, 0);
  const auto& ismod = kolvanter::access::kvcset.ismod;
  EXPECT_EQ(ismod[0], user);
  for (std::size_t l = 1; l < 3; ++l) {
    EXPECT_NE(ismod[l], pair) << l;
    EXPECT_EQ(Contents(ismod[l], 1, ResTab()), Sorted({mode2, mode3})) << l;
  }
  EXPECT_EQ(Contents(Stored("      R1", ResTab()), 1, ResTab()), Sorted({mode2, mode3}));
  // Preparing again leaves the named set itself alone.
  MODSET(" CURRENT", "        ", 3, st);
  EXPECT_EQ(Contents(pair, 1, ResTab()), Sorted({mode2, mode3}));
  // With one level it becomes the level-1 selection, also when it is the
  // run's set itself, which keeps what it holds.
  MODSET("    PAIR", "    PAIR", 1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(ismod[0], pair);
  EXPECT_EQ(Contents(pair, 1, ResTab()), Sorted({mode2, mode3}));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ModeLoops, Refusals) {
  std::int32_t st = 0;
  MODSET(" CURRENT", "      R1", 2, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A Selection of Modeshapes is not defined."}));
  EXPECT_EQ(Contents(Stored("      R1", ResTab()), 1, ResTab()), std::vector<std::int32_t>{});
  Select({mode1});
  MODSET(" CURRENT", "        ", 2, st);
  const std::int32_t copy = kolvanter::access::kvcset.ismod[1];
  const std::int32_t before = DmRecords();
  MODSET("  NOSUCH", "        ", 2, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Modeshape   NOSUCH does not exist."}));
  EXPECT_EQ(kolvanter::access::kvcset.ismod[1], -1);
  EXPECT_EQ(DmRecords(), before - 1);  // the copy it held went
  EXPECT_NE(copy, -1);
  // Not while a loop is open.
  KSTMOD(" CURRENT", 1, st);
  ASSERT_EQ(st, 0);
  const auto levels = kolvanter::access::kvcset.ismod;
  MODSET(" CURRENT", "      R2", 2, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Set of Mode Shapes is already opened."}));
  EXPECT_EQ(kolvanter::access::kvcset.ismod, levels);
  EXPECT_EQ(Stored("      R2", ResTab()), 0);
  MODEND();
  for (std::int32_t bad : {0, 4}) {
    MODSET(" CURRENT", "        ", bad, st);
    EXPECT_EQ(st, -1) << bad;
  }
  // A loop whose set the set library cannot open (three sets are open)
  // fails, and no level is open.
  std::vector<std::int32_t> open;
  for (int i = 0; i < 3; ++i) {
    open.push_back(CaseSet({basic}));
    ds::DMOPEN(open.back());
  }
  KSTMOD(" CURRENT", 1, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(kolvanter::access::kvcset.levmod, 0);
  for (std::int32_t s : open) ds::DMCLOS(s);
}

}  // namespace
}  // namespace acctest
