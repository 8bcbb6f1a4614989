// Deleting stored runs and the redesign commands on them.
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/runs/runs_fixture.h"

namespace runstest {
namespace {

using runs::KCDELU;
using runs::KCREDS;
using Lines_t = std::vector<std::string>;

// Runs A (YIELD, 3 members by 2 load cases, six rows), B and C (PUNCH) and
// D (MEMBER), made in this order.
class StoredRuns : public RunsTest {
 protected:
  // Run A alone gets members, load cases and rows; B, C and D start without them, and tests that
  // need some attach their own.
  void SetUp() override {
    RunsTest::SetUp();
    a = MakeRun("       A", "YIELD");
    for (std::int32_t m : {m1, m2, m3})
      for (std::int32_t lc : {lc1, lc2}) rowsA.push_back(Row("CHK", m, lc));
    // The rows go member by member with the load cases inside, so rowsA[3] is the row of m2 and
    // lc2.
    RunArrays(a, {m1, m2, m3}, {lc1, lc2}, rowsA);
    b = MakeRun("       B", "PUNCH");
    c = MakeRun("       C", "PUNCH");
    d = MakeRun("       D", "MEMBER");
    // Drops the messages of the set-up so that each test compares its own.
    Lines();
  }
  std::int32_t a = 0, b = 0, c = 0, d = 0;
  std::vector<std::int32_t> rowsA;
};

TEST_F(StoredRuns, TheDialogsProposeTheLatestPunchRunAndTheFirstRun) {
  EXPECT_EQ(Callback(KCREDS, "Run+ReD+Upd"), 0);
  // C is proposed although D was made later, because D is a member run and redesign looks for
  // punching runs.
  EXPECT_EQ(FieldText("RunNam"), "       C");
  EXPECT_EQ(Callback(KCDELU, "Del+Chk+Upd"), 0);
  EXPECT_EQ(FieldText("RunNam"), "       A");
  // A return of 1 keeps the dialog open and 0 lets it close. With no fatigue run stored there is
  // no name to propose.
  EXPECT_EQ(Callback(KCDELU, "Del+Fcf+Upd"), 1);
  EXPECT_EQ(Lines(), Lines_t{"No Fatigue Check Results exist."});
  MakeRun("     FT1", "FATIGUE", "STOCHASTIC");
  EXPECT_EQ(Callback(KCDELU, "Del+Fcf+Upd"), 0);
  EXPECT_EQ(FieldText("RunNam"), "     FT1");
}

TEST_F(StoredRuns, DeletingAYieldRunRemovesItsRowsAndRecords) {
  // This row has the same member and load case as the first row of A but is not listed in that
  // run. Its survival shows that deletion follows the run's own row list and not matching keys.
  const std::int32_t other = Row("CHK", m1, lc1);
  // The dialog field holds the bare name, while the stored name is right-justified in eight
  // characters; the callback bridges the two.
  Field("RunNam", "A");
  EXPECT_EQ(Callback(KCDELU, "Del+Chk+Acc"), 0);
  for (std::int32_t r : rowsA) EXPECT_FALSE(Exists("CHK", r)) << r;
  EXPECT_TRUE(Exists("CHK", other));
  EXPECT_EQ(RunRecord("       A"), -1);
  EXPECT_EQ(CtbRecord("       A"), -1);
  EXPECT_GT(RunRecord("       B"), 0);
  EXPECT_GT(CtbRecord("       B"), 0);
  EXPECT_TRUE(Lines().empty());
  // The name is free again.
  Field("Run", "A");
  EXPECT_EQ(Callback(runs::KCRUNC, "Run+Yld+Acc"), 0);
  EXPECT_GT(RunRecord("       A"), 0);
}

TEST_F(StoredRuns, ANameThatIsNotARunIsRefused) {
  Field("RunNam", "ZZ");
  EXPECT_EQ(Callback(KCDELU, "Del+Run+Acc"), 1);
  EXPECT_EQ(Lines(), (Lines_t{"", "The Run Name you have given does not exist. Please try again",
                              "If in doubt use command : PRINT RUN to see all existing runs", ""}));
  // All four runs of the set-up are still there after the refusal.
  EXPECT_EQ(Records("RUN"), 4);
}

TEST_F(StoredRuns, AnEarthquakeRunIsNotDeleted) {
  const std::int32_t eq = MakeRun("     EQ1", "EARTHQUAKE", "EARTHQUAKE");
  const std::int32_t row = Row("CHK", m1, lc1);
  RunArrays(eq, {m1}, {lc1}, {row});
  Lines();
  std::int32_t st = 0;
  runs::DELRUN("     EQ1", st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Lines(), (Lines_t{"", "Delete of member EARTHQUAKE check results not implemented"}));
  EXPECT_EQ(RunRecord("     EQ1"), eq);
  // The refusal comes before anything is removed, so both the run record and its row remain.
  EXPECT_TRUE(Exists("CHK", row));
  // Through the dialog the refusal keeps the dialog.
  Field("RunNam", "EQ1");
  EXPECT_EQ(Callback(KCDELU, "Del+Chk+Acc"), 1);
  EXPECT_EQ(RunRecord("     EQ1"), eq);
}

TEST_F(StoredRuns, EveryRowOfARunIsDeletedWhateverItsLayout) {
  // A punching run of 2 joints and 3 load cases: two blocks of load cases
  // per joint, twelve entries, the rows in PCH, some never stored.
  const std::int32_t p = MakeRun("       P", "PUNCH");
  // The list of all twelve entries goes to the run; the second list holds just the real records,
  // for checking afterwards.
  std::vector<std::int32_t> rows, stored;
  for (int i = 0; i < 12; ++i) {
    // True for i = 3 and i = 8, which leaves ten stored rows and one gap of -1 under each joint.
    if (i % 5 == 3) {
      rows.push_back(-1);
      continue;
    }
    rows.push_back(Row("PCH", i < 6 ? j1 : j2, lc1));
    stored.push_back(rows.back());
  }
  RunArrays(p, {j1, j2}, {lc1, lc2, mode}, rows);
  // A member run's rows are in CHK as well; and more load cases than a
  // fixed read would take.
  std::vector<std::int32_t> mrows, cases(1200, lc1);
  // Real rows sit at 0, 400 and 800 and the other entries are -1. A deletion that read just the
  // start of the list would leave the later ones behind.
  for (int i = 0; i < 1200; ++i) mrows.push_back(i % 400 == 0 ? Row("CHK", m1, lc1) : -1);
  RunArrays(d, {m1}, cases, mrows);
  std::int32_t st = 0;
  runs::DELRUN("       P", st);
  runs::DELRUN("       D", st);
  EXPECT_EQ(st, 0);
  for (std::int32_t r : stored) EXPECT_FALSE(Exists("PCH", r)) << r;
  for (std::int32_t r : mrows) {
    if (r > 0) {
      EXPECT_FALSE(Exists("CHK", r)) << r;
    }
  }
  EXPECT_EQ(RunRecord("       P"), -1);
  EXPECT_EQ(RunRecord("       D"), -1);
  // A run without rows loses its records all the same.
  runs::DELRUN("       B", st);
  EXPECT_EQ(RunRecord("       B"), -1);
  EXPECT_EQ(CtbRecord("       B"), -1);
  // The six rows left are those of run A; the three of run D are gone.
  EXPECT_EQ(Records("CHK"), 6);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(StoredRuns, RedesignIsOnlyForPunchingRuns) {
  struct Case {
    std::string_view type;
  };
  const Case cases[] = {{"YIELD"},  {"STABILITY"}, {"HYDROSTATIC"}, {"FATIGUE"},
                        {"MEMBER"}, {"CONE"},      {"WINDFATIGUE"}};
  int n = 0;
  for (const Case& c : cases) {
    // One digit keeps the name at eight characters, which holds for up to nine cases.
    const std::string run = "      X" + std::to_string(++n);
    // A fatigue run takes its fatigue type in place of a code; API-AISC-WSD has no fatigue layout.
    MakeRun(run, c.type, c.type == "FATIGUE" ? "STOCHASTIC" : "API-AISC-WSD");
    // Drops whatever making the run reported, so the refusal is compared alone.
    Lines();
    Field("RunNam", run);
    EXPECT_EQ(Callback(KCREDS, "Run+ReD+Acc"), 1) << c.type;
    // The check type fills its field of eleven characters.
    EXPECT_EQ(Lines(), (Lines_t{"",
                                "Redesign is not implemented for member " +
                                    strlib::Padded(c.type, 11) + " results.",
                                ""}))
        << c.type;
  }
  MakeRun("     EQ1", "EARTHQUAKE", "EARTHQUAKE");
  Lines();
  Field("RunNam", "EQ1");
  EXPECT_EQ(Callback(KCREDS, "Run+ReD+Acc"), 1);
  EXPECT_EQ(Lines(), (Lines_t{"", "Redesign is not possible for Earthquake results.", ""}));
  Field("RunNam", "NOPE");
  EXPECT_EQ(Callback(KCREDS, "Run+ReD+Acc"), 1);
  // The name is printed right-justified in eight characters, hence the five blanks before NOPE.
  EXPECT_EQ(Lines(), Lines_t{"Run Name     NOPE does not exist."});
}

// The redesign driver as it is handed over to: what it was given.
struct Handed {
  std::int32_t calls = 0, nrows = 0, irec = 0, cases = 0;
  float lower = 0, upper = 0, strlim = 0;
  std::string name, type, names, function;
};
// Kept at namespace scope because the replacement driver captures nothing and needs somewhere to
// leave what it saw. It outlives a test, so the test resets it first.
Handed handed;

TEST_F(StoredRuns, APunchingRunIsHandedToTheRedesignDriver) {
  handed = Handed{};
  // One joint and two load cases with no rows: the hand-over needs the load cases, not stored
  // results.
  RunArrays(c, {j1}, {lc1, lc2}, {});
  runs::runBodies.redesign = [](std::int32_t iset, std::string_view name, std::string_view,
                                std::string_view, std::string_view type, std::string_view,
                                float strlim, std::int32_t irec, float lower, float upper,
                                std::int32_t nrows, std::string_view names,
                                std::string_view function, std::int32_t& status) {
    ++handed.calls;
    handed.name = name;
    handed.type = strlib::Trimmed(type);
    handed.strlim = strlim;
    handed.irec = irec;
    handed.lower = lower;
    handed.upper = upper;
    handed.nrows = nrows;
    handed.names = names;
    handed.function = strlib::Trimmed(function);
    std::int32_t cmpl = 0, n = 0, tab = 0;
    {
      dbx::DirGuard g;
      // RES is resolved with directory 1 set, and the block ends the guard before the set is
      // counted.
      g.set(1);
      tab = dbx::Resolve("RES").tab;
    }
    // Counts the load cases in the set handed over. This has to happen inside the call, because
    // the set is gone once the callback returns.
    ds::DMNOBJ(iset, 1, 0, tab, cmpl, n);
    handed.cases = n;
    // A status other than 0, to show that the callback still returns 0 when the driver fails.
    status = 3;
  };
  Field("RunNam", "C");
  Field("Function", "Resize");
  int st = 0;
  lorvix::XSPREA("Target", 0.9f, st);
  std::int32_t ns = 0;
  // Two table columns of two rows each. They reach the driver as one text, all sections and then
  // all materials, each right-justified in eight characters, with a row count of 2 and not 4.
  lorvix::XSPTVC("SecTab", strlib::Padded("S1", 8) + strlib::Padded("S2", 8), 8, 2, ns, st);
  lorvix::XSPTVC("MatTab", strlib::Padded("M1", 8) + strlib::Padded("M2", 8), 8, 2, ns, st);
  std::int32_t sets = 0;
  // The number of DM records before the call; an equal number afterwards shows that the temporary
  // set was removed.
  ds::DSNREC(dbx::Resolve("DM").tab, sets);
  // The driver's failure is its own to report: the dialog closes.
  EXPECT_EQ(Callback(KCREDS, "Run+ReD+Acc"), 0);
  ASSERT_EQ(handed.calls, 1);
  EXPECT_EQ(handed.name, "       C");
  EXPECT_EQ(handed.type, "PUNCH");
  EXPECT_EQ(handed.irec, c);
  EXPECT_FLOAT_EQ(handed.upper, 0.9f);
  // The dialog is given just an upper target, which arrives as 0.9; the lower limit is then the
  // most negative float, so no usage factor falls below it.
  EXPECT_EQ(handed.lower, -std::numeric_limits<float>::max());
  EXPECT_EQ(handed.strlim, handed.lower);
  EXPECT_EQ(handed.nrows, 2);
  EXPECT_EQ(handed.names, "      S1      S2      M1      M2");
  EXPECT_EQ(handed.function, "RESIZE");
  EXPECT_EQ(handed.cases, 2);
  // The set of the load cases lives for the call only.
  std::int32_t after = 0;
  ds::DSNREC(dbx::Resolve("DM").tab, after);
  EXPECT_EQ(after, sets);
}

TEST_F(StoredRuns, TheRedesignOfAnUnknownRunFailsAndLeavesNoSet) {
  std::int32_t before = 0, after = 0, st = 0;
  ds::DSNREC(dbx::Resolve("DM").tab, before);
  runs::REDRUN("    NONE", 1.0f, 0, "", "RESIZE", st);
  EXPECT_EQ(st, -1);
  // The failure path must clean up as well: the DM count is the same as before the call.
  ds::DSNREC(dbx::Resolve("DM").tab, after);
  EXPECT_EQ(after, before);
}

TEST_F(StoredRuns, UnknownActionsAreIllegal) {
  EXPECT_EQ(Callback(KCREDS, "Run+ReD+Fil"), 1);
  EXPECT_EQ(Lines(), (Lines_t{"Callback to KCREDS is illegal. Action code:", "Run+ReD+Fil"}));
  EXPECT_EQ(Callback(KCDELU, "Del+Xyz+Acc"), 1);
  // At the level of errors reported by the libraries.
  notika::MSGPUT("level three");
  // A message put out at level 3 serves as the yardstick, so the next check compares two reported
  // levels and needs no fixed number.
  notika::MSGUSE(3);
  EXPECT_EQ(Level("Callback to S/R KCDELU is illegal. Action code:"), Level("level three"));
  EXPECT_EQ(Lines(), (Lines_t{"Callback to S/R KCDELU is illegal. Action code:", "Del+Xyz+Acc",
                              "level three"}));
}

class NoRuns : public RunsTest {};

TEST_F(NoRuns, NothingToProposeIsSaid) {
  EXPECT_EQ(Callback(KCREDS, "Run+ReD+Upd"), 1);
  EXPECT_EQ(Callback(KCDELU, "Del+Chk+Upd"), 1);
  // The messages are read once after both callbacks, so the same text appears twice, one from each
  // dialog.
  EXPECT_EQ(Lines(), (Lines_t{"No Code Check Results exist.", "No Code Check Results exist."}));
}

}  // namespace
}  // namespace runstest
