// Named selection sets of members, joints and load cases, and the load
// cases' session index on a database written before it existed.
#include <algorithm>

#include "ds/src/dsgrups.h"
#include "ds/src/dstabdef.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/session/session.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "tests/kolvanter/src/access/set_fixture.h"

namespace acctest {
namespace {

using kolvanter::access::JNTSET;
using kolvanter::access::MEMSET;
using kolvanter::access::RESSET;

// Sets up two live members and two live joints plus one deleted record of each kind, so that a
// fill from all records has something to leave out. The tests fill a named target through MEMSET,
// JNTSET or RESSET, find its record again with Stored and read it back with Contents, while kvcset
// holds the current selection of each kind between the calls.
class NamedSets : public SetTest {
 protected:
  void SetUp() override {
    SetTest::SetUp();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
    gone_joint = Joint("    J103", {20, 0, 0});
    // A KEY of -1 marks the record as deleted; the record itself stays in the table, and its
    // number stays valid.
    dbx::PutInt(dbx::Resolve("JNT.KEY"), gone_joint, -1);
    m1 = Member("      M1", j1, j2, {{1, 10, "      P1", "    S355"}});
    // M9 is created between M1 and M2, so a fill has to step over a deleted record and still reach
    // the live one after it.
    gone = Member("      M9", j1, j2, {{2, 10, "      P1", "    S355"}});
    dbx::PutInt(dbx::Resolve("MEM.KEY"), gone, -1);
    m2 = Member("      M2", j1, j2, {{3, 10, "      P1", "    S355"}});
  }
  std::int32_t j1 = 0, j2 = 0, gone_joint = 0, m1 = 0, m2 = 0, gone = 0;
};

TEST_F(NamedSets, MembersAndJointsOfOneNameAreTwoSets) {
  // 9 is neither success (0) nor failure (-1), so the check below passes only if the routine has
  // written the status.
  std::int32_t st = 9;
  MEMSET("     ALL", "      R1", st);
  EXPECT_EQ(st, 0);
  JNTSET("     ALL", "      R1", st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Lines().empty());
  // The name alone does not identify a set: the lookup takes the table too, and gives two
  // different records for R1.
  const std::int32_t ms = Stored("      R1", MemTab()), js = Stored("      R1", JntTab());
  ASSERT_GT(ms, 0);
  ASSERT_GT(js, 0);
  EXPECT_NE(ms, js);
  // "     ALL" leaves out the deleted member and the deleted joint.
  EXPECT_EQ(Contents(ms, 2, MemTab()), Sorted({m1, m2}));
  EXPECT_EQ(Contents(js, 2, JntTab()), Sorted({j1, j2}));
  // The member set read for joints must be empty, which shows that the joint fill did not add its
  // records to the set of the same name.
  EXPECT_EQ(Contents(ms, 2, JntTab()), std::vector<std::int32_t>{});
  for (std::int32_t s : {ms, js}) EXPECT_EQ(dbx::GetText(dbx::Resolve("SET.NAM"), s, 8), "      R1");
  // Filling it again replaces it in full, in the same set.
  MEMSET("      M2", "      R1", st);
  EXPECT_EQ(st, 0);
  // The record number must survive a refill, so that a number taken earlier still leads to the
  // set.
  EXPECT_EQ(Stored("      R1", MemTab()), ms);
  EXPECT_EQ(Contents(ms, 2, MemTab()), (std::vector<std::int32_t>{m2}));
  EXPECT_EQ(Contents(js, 2, JntTab()), Sorted({j1, j2}));
}

TEST_F(NamedSets, CurrentSelectionIsStoredOnceAndItsOwnSetIsLeftAlone) {
  // With no selection made yet, a walk over the current members takes up the set named DEFAULT.
  // MEMFST and MEMEND are called here just for that effect on kvcset.ismem.
  const std::int32_t def = MemberSet(" DEFAULT", {m1});
  std::int32_t st = 9;
  kolvanter::access::MEMFST(" CURRENT", st);
  kolvanter::access::MEMEND();
  ASSERT_EQ(kolvanter::access::kvcset.ismem, def);
  // The first pass creates R1 and the second fills a set that already exists; both must end with
  // M1 alone.
  for (int i = 0; i < 2; ++i) {
    MEMSET(" CURRENT", "      R1", st);
    EXPECT_EQ(st, 0);
  }
  EXPECT_EQ(Contents(Stored("      R1", MemTab()), 2, MemTab()), (std::vector<std::int32_t>{m1}));
  // The current selection's own set as the target: nothing changes.
  for (std::string_view name : {"     ALL", " CURRENT", "  NOSUCH"}) {
    st = 9;
    // Even the unknown name gives status 0 and no message here, because the target is the set of
    // the current selection. With another target the same name gives -1 and sets the selection to
    // -1.
    MEMSET(name, " DEFAULT", st);
    EXPECT_EQ(st, 0) << name;
    EXPECT_EQ(Contents(def, 2, MemTab()), (std::vector<std::int32_t>{m1})) << name;
  }
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(kolvanter::access::kvcset.ismem, def);
}

TEST_F(NamedSets, OneRecordOrAStoredSetByName) {
  std::int32_t st = 9;
  MEMSET("      M2", "      R1", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Contents(Stored("      R1", MemTab()), 2, MemTab()), (std::vector<std::int32_t>{m2}));
  EXPECT_EQ(kolvanter::access::kvcset.ismem, 0);  // a record name leaves the selection alone
  const std::int32_t legs = MemberSet("    LEGS", {m1, m2});
  MEMSET("    LEGS", "      R2", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Contents(Stored("      R2", MemTab()), 2, MemTab()), Sorted({m1, m2}));
  // Naming a stored set as the source makes it the current selection, unlike the record name
  // above.
  EXPECT_EQ(kolvanter::access::kvcset.ismem, legs);
  EXPECT_EQ(Contents(legs, 2, MemTab()), Sorted({m1, m2}));
  // A stored set filled from itself keeps what it holds.
  kolvanter::access::KvcsetResetForTest();
  // The selection is cleared first, since LEGS is current by now and would otherwise be protected
  // as the current selection's own set. Source and target are one record here, so emptying the
  // target before reading the source would lose both members.
  MEMSET("    LEGS", "    LEGS", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Contents(legs, 2, MemTab()), Sorted({m1, m2}));
  EXPECT_EQ(kolvanter::access::kvcset.ismem, legs);
  EXPECT_TRUE(Lines().empty());
}

// The failures of the three kinds: the message, status -1, the target set
// there and empty, and the current selection of the kind.
TEST_F(NamedSets, FailuresLeaveTheTargetEmpty) {
  using Fill = void (*)(std::string_view, std::string_view, std::int32_t&);
  struct Case {
    Fill fill;
    std::string_view name;
    // Points to the kvcset field of the kind being filled, so that one loop can set and check the
    // selection of all three kinds.
    std::int32_t* current;
    // An unknown name turns the selection from 0 to -1, while a missing selection keeps the value
    // it had, 0 or -1.
    std::int32_t before, after;
    std::string line;
  };
  // The local struct hides the fixture's method of the same name, hence the qualifier. The load
  // case gives RESSET something to put into the target before it fails.
  SetTest::Case("     LC1", 0);
  kolvanter::access::Kvcset& c = kolvanter::access::kvcset;
  // The names also cover the spellings of the current selection: mixed case and eight blanks are
  // taken like CURRENT.
  const Case cases[] = {
      {MEMSET, "  NOSUCH", &c.ismem, 0, -1, "Member   NOSUCH does not exist."},
      {MEMSET, " CURRENT", &c.ismem, 0, 0, "A Selection of Members is not defined."},
      {MEMSET, " Current", &c.ismem, -1, -1, "A Selection of Members is not defined."},
      {JNTSET, "  NOSUCH", &c.isjnt, 0, -1, "Joint   NOSUCH does not exist."},
      {JNTSET, "        ", &c.isjnt, 0, 0, "A Selection of Joints is not defined."},
      {RESSET, "  NOSUCH", &c.isres, 0, -1, "Loadcase   NOSUCH does not exist."},
      {RESSET, " CURRENT", &c.isres, -1, -1, "A Selection of Loadcases is not defined."},
  };
  for (const Case& k : cases) {
    const bool res = k.fill == RESSET;
    const std::int32_t tab = res ? ResTab() : k.fill == MEMSET ? MemTab() : JntTab();
    // Load cases are kept in directory 1, members and joints in directory 2, and Contents has to
    // be told which.
    const std::int32_t dir = res ? 1 : 2;
    // The target held an object before: it is emptied all the same.
    std::int32_t st = 0;
    k.fill("     ALL", "      RF", st);
    const std::int32_t target = Stored("      RF", tab);
    *k.current = k.before;
    k.fill(k.name, "      RF", st);
    EXPECT_EQ(st, -1) << k.line;
    // Lines hands over the messages since its last call, so each case must produce exactly its own
    // one.
    EXPECT_EQ(Lines(), std::vector<std::string>{k.line});
    // A failed fill empties the set but keeps its record and name: the same number is found as
    // before the call.
    EXPECT_EQ(Stored("      RF", tab), target) << k.line;
    EXPECT_EQ(Contents(target, dir, tab), std::vector<std::int32_t>{}) << k.line;
    EXPECT_EQ(*k.current, k.after) << k.line;
    // RESSET reads from directory 1 and must put the caller's directory back on the failure path
    // too.
    EXPECT_EQ(dbx::CurrentDir(), 2) << k.line;
    // Otherwise a selection of -1 left by this case would still be in force when the next one
    // fills its target.
    kolvanter::access::KvcsetResetForTest();
  }
}

TEST_F(NamedSets, LoadCasesOfTheCommonDirectory) {
  const std::int32_t lc1 = Case("     LC1", 0), lc2 = Case("     LC2", 0), mode = Case("    MOD1", 1);
  const std::int32_t deleted = Case("     LC3", 0);
  {
    // RES.KEY is resolved and written with directory 1 current; the guard restores the caller's
    // directory at the end of the block.
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.KEY"), deleted, -1);
  }
  std::int32_t st = 9;
  // Every load case that is not deleted, mode shapes included; the set
  // is stored beside the caller's selections.
  RESSET("     All", "      R1", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dbx::CurrentDir(), 2);
  const std::int32_t r1 = Stored("      R1", ResTab());
  EXPECT_EQ(Contents(r1, 1, ResTab()), Sorted({lc1, lc2, mode}));
  RESSET("     LC2", "      R1", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Contents(r1, 1, ResTab()), (std::vector<std::int32_t>{lc2}));
  // The current selection, and a stored set that becomes it.
  kolvanter::access::kvcset.isres = CaseSet({lc1});
  RESSET(" CURRENT", "      R1", st);
  EXPECT_EQ(Contents(r1, 1, ResTab()), (std::vector<std::int32_t>{lc1}));
  const std::int32_t storm = CaseSet({lc2, mode});
  // CaseSet is given no name, so one is written into the record to let RESSET find the set by it.
  dbx::PutText(dbx::Resolve("SET.NAM"), storm, "   STORM", 8);
  RESSET("   STORM", "      R1", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Contents(r1, 1, ResTab()), Sorted({lc2, mode}));
  EXPECT_EQ(kolvanter::access::kvcset.isres, storm);
  EXPECT_TRUE(Lines().empty());
}

// ---- a database written before the load cases had a session index --------------

// The common tables as an older program defined them: RES without its
// session index.
void OlderCommonTables(std::int32_t& status) {
  sealb::EFDDWD(status);
  sealb::EFDFUN(status);
  sealb::EFDFWD(status);
  sealb::EFDSNC(status);
  sealb::EFDWST(status);
  sealb::EFDEQD(status);
  constexpr std::int32_t N = ds::JNONE;
  // The list has no KEY entry, which is what makes RES.KEY fail to resolve in the test below.
  static constexpr ds::DsFieldDef kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Loadcase name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Loadcase text (JCVAF)"},
      {"RIF", ds::JIVAR, N, N, "Results Interface File Index (JIVAR)"},
      {"IRS", ds::JIKEY, N, N, "QUELM Internal loadcase number (JIKEY)"},
      {"CAL", ds::JIVAR, N, N, "Loadcase type (JIVAR)"},
      {"CPX", ds::JIVAR, N, N, "Loadcase complex flag (JIVAR)"},
      {"TAG", ds::JIVAR, N, N, "Loadcase tag (JIVAR)"},
      {"LIM", ds::JCVAF, N, 6, "Loadcase factors name (JCVAF)"},
      {"FAC", ds::JRVAR, N, N, "Loadcase factor (JRVAR)"},
      {"ATR", ds::JIARV, N, N, "Loadcase attributes (JIARV)"},
      {"IDR", ds::JIARV, N, N, "Loadcase attribute Identifications (JIARV)"},
      {"REF", ds::JRARV, N, N, "Loadcase attribute reference values (JRARV)"},
      {"CNB", ds::JIVAR, N, N, "Combination: Number of basic loadcases (JIVAR)"},
      {"CNM", ds::JIARD, N, N, "Combination: Basic loadcase names"},
      {"CFC", ds::JRARD, N, N, "Combination: Basic loadcase factors"},
      {"CPH", ds::JRARD, N, N, "Combination: Basic loadcase phase angles"},
  };
  ds::DsDefineTable("RES", "Loadcase table name is RES", kFields);
  for (auto define : {kolvanter::session::DEFLST, kolvanter::session::DEFMAT, kolvanter::session::DEFRIF, kolvanter::session::DEFSEC,
                      kolvanter::session::DEFSUP, kolvanter::session::DEFWLD, kolvanter::session::DEFEQR})
    define(status);
}

class OlderDatabase : public SetTest {
 protected:
  // The base fixture gets its common tables through this hook, so the older layout is in place
  // before a test adds records.
  TableRoutine CommonTables() const override { return OlderCommonTables; }
};

TEST_F(OlderDatabase, EveryLoadCaseCountsAsNotDeleted) {
  {
    dbx::DirGuard g;
    g.set(1);
    ASSERT_FALSE(dbx::Resolve("RES.KEY").ok());
    // CPH is the last field of the older table. That it resolves shows the table is there in full,
    // and that KEY alone is absent.
    ASSERT_TRUE(dbx::Resolve("RES.CPH").ok());
  }
  const std::int32_t lc1 = Case("     LC1", 0), mode = Case("    MOD1", 1);
  std::int32_t st = 9;
  RESSET("     ALL", "      R1", st);
  EXPECT_EQ(st, 0);
  // Without KEY no record can be marked as deleted, so both load cases must be taken rather than
  // none.
  EXPECT_EQ(Contents(Stored("      R1", ResTab()), 1, ResTab()), Sorted({lc1, mode}));
  // R1 holds both load cases at this point. The fill with 1 must replace them with MOD1, created
  // with 1, and drop LC1, created with 0, again without the help of KEY.
  kolvanter::access::MODSET("     ALL", "      R1", 1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Contents(Stored("      R1", ResTab()), 1, ResTab()), (std::vector<std::int32_t>{mode}));
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace acctest
