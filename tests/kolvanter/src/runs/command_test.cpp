// The Run command and the dispatch of a run by its check type.
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/runs/runs_fixture.h"

namespace runstest {
namespace {

using runs::KCRUNC;
using Lines_t = std::vector<std::string>;

// Fixture for the tests that drive KCRUNC through the dialog fields. Each test starts with marker
// values in the settings, so a setting the command wrote can be told from one it left alone.
class RunCommand : public RunsTest {
 protected:
  // The settings a run writes, made recognisable first.
  void SetUp() override {
    RunsTest::SetUp();
    setlb::DACHTC("CHECK TYPE", "$NONE");
    setlb::DACHTC("RUN NAME", "NONE");
    // A yield or earthquake run writes threshold 0.0, so 0.7 can only survive if the command
    // stopped before writing.
    setlb::DACHRC("THRESHOLD", 0.7f);
    // Q is no direction the command writes: a chosen axis becomes its own letter and an axis not
    // chosen becomes blank.
    for (std::string_view k : {"EARTHQUAKE X-DIR", "EARTHQUAKE Y-DIR", "EARTHQUAKE Z-DIR"})
      setlb::DACHTC(k, "Q");
  }
  // These look up the set kept under a run's name for one table of records. The result is 0 when
  // the run kept no such set, and the name must be in its stored form, such as "      R1".
  std::int32_t MemberSetOf(std::string_view run) const { return Stored(run, MemTab()); }
  std::int32_t JointSetOf(std::string_view run) const { return Stored(run, JntTab()); }
  // Load cases and mode shapes are both records of this table, so for an earthquake run this finds
  // the set of mode shapes.
  std::int32_t CaseSetOf(std::string_view run) const { return Stored(run, ResTab()); }
};

// The name is tested before any setting is written: the description is filled in, yet the markers
// all survive and no RUN record appears.
TEST_F(RunCommand, AnEmptyRunNameIsRefusedAndNothingIsWritten) {
  Field("Txt", "First try");
  EXPECT_EQ(Callback(KCRUNC, "Run+Yld+Acc"), 1);
  EXPECT_EQ(Level("Run Name must be specified"), 1);
  EXPECT_EQ(Lines(), Lines_t{"Run Name must be specified"});
  EXPECT_EQ(Text("CHECK TYPE"), "$NONE");
  EXPECT_EQ(Text("RUN NAME"), "NONE");
  EXPECT_FLOAT_EQ(Real("THRESHOLD"), 0.7f);
  EXPECT_TRUE(bodyCalls.calls.empty());
  EXPECT_EQ(Records("RUN"), 0);
}

TEST_F(RunCommand, AYieldRunIsStoredAndItsNameCannotBeUsedAgain) {
  Field("Run", "r1");
  Field("Txt", "Yield of the frame");
  EXPECT_EQ(Callback(KCRUNC, "Run+Yld+Acc"), 0);
  EXPECT_EQ(bodyCalls.calls, Lines_t{"RUNCCK"});
  EXPECT_EQ(Text("CHECK TYPE"), "YIELD");
  // The typed "r1" is stored in capitals and right-aligned in eight characters. That is why "R1"
  // further down meets the same run although it was typed differently.
  EXPECT_EQ(Text("RUN NAME"), "      R1");
  EXPECT_EQ(Text("RUN TEXT"), "Yield of the frame");
  EXPECT_FLOAT_EQ(Real("THRESHOLD"), 0.0f);
  EXPECT_GT(RunRecord("      R1"), 0);
  // The member and load-case selections of the run, kept under its name.
  EXPECT_EQ(Contents(MemberSetOf("      R1"), 2, MemTab()), Sorted({m1, m2, m3}));
  EXPECT_EQ(Contents(CaseSetOf("      R1"), 1, ResTab()), Sorted({lc1, lc2}));
  // A yield run works on members, so it keeps no joint set.
  EXPECT_EQ(JointSetOf("      R1"), 0);
  Lines();

  Field("Run", "R1");
  EXPECT_EQ(Callback(KCRUNC, "Run+Sta+Acc"), 1);
  EXPECT_EQ(Lines(), (Lines_t{"", "The run name you have given already exists. You cannot use it again.",
                              "To delete the run, use command: DELETE Code-Check-Results <run name>",
                              "To see what runs you already have, use command : PRINT RUN"}));
  // The call list is not cleared in between, so a count still at 1 means the stability body was
  // not entered. The type still being YIELD shows that the refusal comes before the settings are
  // written.
  EXPECT_EQ(bodyCalls.calls.size(), 1u);
  EXPECT_EQ(Text("CHECK TYPE"), "YIELD");
}

TEST_F(RunCommand, TheRefusalOfANameInUseIsALevelOneMessage) {
  MakeRun("      R1", "YIELD");
  Field("Run", "R1");
  EXPECT_EQ(Callback(KCRUNC, "Run+Yld+Acc"), 1);
  // The refusal opens with a blank line of level 0; the warning level sits on the sentence after
  // it.
  EXPECT_EQ(Level(""), 0);
  EXPECT_EQ(Level("The run name you have given already exists. You cannot use it again."), 1);
}

TEST_F(RunCommand, AnEarthquakeRunWritesItsDirectionAndKeepsItsModeShapes) {
  Field("Run", "EQ1");
  Field("GloDir", "Y");
  Field("Mode", "MODE1");
  EXPECT_EQ(Callback(KCRUNC, "Run+Equ+Acc"), 0);
  EXPECT_EQ(bodyCalls.calls, Lines_t{"RUNEQK"});
  // The axes not chosen are actively blanked, so a direction left from an earlier run cannot leak
  // into this one.
  EXPECT_EQ(Text("EARTHQUAKE X-DIR"), "");
  EXPECT_EQ(Text("EARTHQUAKE Y-DIR"), "Y");
  EXPECT_EQ(Text("EARTHQUAKE Z-DIR"), "");
  EXPECT_EQ(Text("CHECK TYPE"), "EARTHQUAKE");
  EXPECT_FLOAT_EQ(Real("THRESHOLD"), 0.0f);
  EXPECT_EQ(Contents(MemberSetOf("     EQ1"), 2, MemTab()), Sorted({m1, m2, m3}));
  // No load-case set: the one set of load-case records is the mode shapes'.
  EXPECT_EQ(Contents(CaseSetOf("     EQ1"), 1, ResTab()), (std::vector<std::int32_t>{mode}));
}

TEST_F(RunCommand, EveryDirectionChoiceOfAnEarthquakeRun) {
  struct Case {
    std::string_view choice, x, y, z;
  };
  // "Both" is not a choice the command knows for directions: it writes none of the three settings,
  // so the markers stay, and the run is started all the same.
  const Case cases[] = {{"All", "X", "Y", "Z"}, {"X", "X", "", ""}, {"Z", "", "", "Z"},
                        {"Both", "Q", "Q", "Q"}};
  int n = 0;
  for (const Case& c : cases) {
    // The markers are set again on each pass. Without this, "Both" would find the blank, blank, Z
    // left by the pass before it.
    for (std::string_view k : {"EARTHQUAKE X-DIR", "EARTHQUAKE Y-DIR", "EARTHQUAKE Z-DIR"})
      setlb::DACHTC(k, "Q");
    // A used name is refused, so each pass needs a new one: EQ1, EQ2 and so on.
    Field("Run", "EQ" + std::to_string(++n));
    Field("GloDir", c.choice);
    Field("Mode", "MODE1");
    EXPECT_EQ(Callback(KCRUNC, "Run+Equ+Acc"), 0) << c.choice;
    EXPECT_EQ(Text("EARTHQUAKE X-DIR"), c.x) << c.choice;
    EXPECT_EQ(Text("EARTHQUAKE Y-DIR"), c.y) << c.choice;
    EXPECT_EQ(Text("EARTHQUAKE Z-DIR"), c.z) << c.choice;
  }
}

TEST_F(RunCommand, EachCheckMakesTheSetsOfItsKind) {
  struct Case {
    std::string_view action, type, body;
    bool members, joints, cases;
  };
  // The three flags say which sets the run must keep. Fatigue keeps members but no load cases,
  // wind fatigue keeps nothing, and punching is the one check here that keeps joints instead of
  // members.
  const Case cases[] = {
      {"Run+Pcs+Acc", "PUNCH", "RUNCCK", false, true, true},
      {"Run+Fat+Acc", "FATIGUE", "RUNFAT", true, false, false},
      {"Run+Wnd+Acc", "WINDFATIGUE", "KWFRUN", false, false, false},
      {"Run+Hyd+Acc", "HYDROSTATIC", "RUNCCK", true, false, true},
      {"Run+Con+Acc", "CONE", "RUNCCK", true, false, true},
      {"Run+Mem+Acc", "MEMBER", "RUNCCK", true, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    bodyCalls.calls.clear();
    // Six blanks, K and one digit make eight characters, already the stored form. The same string
    // therefore serves as the typed name and as the key for the lookups below.
    const std::string run = strlib::Padded("", 6) + "K" + std::to_string(++n);
    Field("Run", run);
    EXPECT_EQ(Callback(KCRUNC, c.action), 0) << c.action;
    EXPECT_EQ(bodyCalls.calls, Lines_t{std::string(c.body)}) << c.action;
    EXPECT_EQ(Text("CHECK TYPE"), c.type) << c.action;
    EXPECT_EQ(MemberSetOf(run) > 0, c.members) << c.action;
    EXPECT_EQ(JointSetOf(run) > 0, c.joints) << c.action;
    EXPECT_EQ(CaseSetOf(run) > 0, c.cases) << c.action;
  }
  // The punching run keeps the joints and the load cases.
  EXPECT_EQ(Contents(JointSetOf("      K1"), 2, JntTab()), Sorted({j1, j2, j3}));
  EXPECT_EQ(Contents(CaseSetOf("      K1"), 1, ResTab()), Sorted({lc1, lc2}));
}

// No run name is given, yet the only message is about the action, so an unknown check is turned
// away before the name is tested. An action with no check part does nothing and says nothing.
TEST_F(RunCommand, AnUnknownCheckIsNotImplementedAndLeavesStatusZero) {
  EXPECT_EQ(Callback(KCRUNC, "Run+Xyz+Acc"), 0);
  EXPECT_EQ(Lines(), Lines_t{"KCRUNC Action not implemented: Run+Xyz+Acc"});
  EXPECT_TRUE(bodyCalls.calls.empty());
  EXPECT_EQ(Callback(KCRUNC, "Run+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(RunCommand, ARunAcceptedWithoutADescriptionClosesTheDialog) {
  Field("Run", "R2");
  EXPECT_EQ(Callback(KCRUNC, "Run+Yld+Acc"), 0);
  EXPECT_EQ(bodyCalls.calls, Lines_t{"RUNCCK"});
  // A second try would meet the run it made.
  Field("Run", "R2");
  EXPECT_EQ(Callback(KCRUNC, "Run+Yld+Acc"), 1);
}

TEST_F(RunCommand, TheEarthquakeDialogShowsTheSelectionOfItsResults) {
  struct Case {
    std::string_view type, on, off;
  };
  for (const Case& c : {Case{"FORCE", "Mem", "Jnt"}, Case{"STRESS", "Mem", "Jnt"},
                        Case{"DISPLACEMENT", "Jnt", "Mem"}}) {
    // Clearing the dialog state keeps the values of one output type from passing for those of the
    // next.
    lorvix::XSRSET();
    setlb::DACHTC("EARTHQUAKE TYPE ", c.type);
    EXPECT_EQ(Callback(KCRUNC, "Run+Equ+Upd"), 0) << c.type;
    EXPECT_EQ(FieldText("Mode"), " Current") << c.type;
    EXPECT_EQ(FieldText(std::string(c.on) + "Nam"), " Current") << c.type;
    for (std::string_view f : {"Sel", "Nam"}) {
      // Both start at 0, which is neither expected value, so a lookup that leaves them untouched
      // fails the test. For FORCE the first pass compares LxValidate_MemSel with -1 and
      // LxValidate_JntSel with 1.
      std::int32_t on = 0, off = 0;
      int st = 0;
      lorvix::XSGINT("LxValidate_" + std::string(c.on) + std::string(f), on, st);
      lorvix::XSGINT("LxValidate_" + std::string(c.off) + std::string(f), off, st);
      EXPECT_EQ(on, -1) << c.type << f;
      EXPECT_EQ(off, 1) << c.type << f;
    }
  }
  EXPECT_TRUE(bodyCalls.calls.empty());
}

TEST_F(RunCommand, AValueStoreErrorRefusesTheRunAndShowsTheWorkingValues) {
  Field("Run", "R7");
  Field("Txt", "Kept");
  EXPECT_EQ(Callback(KCRUNC, "Run+Hyd+Acc"), 0);
  Lines();
  bodyCalls.calls.clear();
  // Fifteen characters do not fit a run name of eight. The check type must then still be
  // HYDROSTATIC from the accepted run, not YIELD from the refused one.
  Field("Run", "MUCHTOOLONGNAME");
  EXPECT_EQ(Callback(KCRUNC, "Run+Yld+Acc"), 1);
  EXPECT_TRUE(bodyCalls.calls.empty());
  EXPECT_EQ(Text("CHECK TYPE"), "HYDROSTATIC");
  const Lines_t lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("KCRUNC Lorvix STATUS:") ||
              lines.back().starts_with("KCRUNC Error from Lorvix, STATUS:"))
      << lines.back();
}

TEST_F(RunCommand, WithoutASuperelementOnlyTheWarningIsGiven) {
  // The name is valid, so the refusal can only come from the current directory being 1.
  Dir(1);
  Field("Run", "R1");
  EXPECT_EQ(Callback(KCRUNC, "Run+Yld+Acc"), 1);
  EXPECT_TRUE(bodyCalls.calls.empty());
  EXPECT_EQ(Text("RUN NAME"), "NONE");
}

// These tests call RUNCHK directly, so the CHECK TYPE setting alone decides which body runs.
class Dispatch : public RunsTest {};

TEST_F(Dispatch, EachCheckTypeReachesItsRunBody) {
  struct Case {
    std::string_view type, body;
  };
  // Six of the types share the code-check body. The blanks after FATIGUE show that trailing
  // padding does not spoil the match.
  const Case cases[] = {{"PUNCH", "RUNCCK"},         {"YIELD", "RUNCCK"},
                        {"STABILITY", "RUNCCK"},     {"MEMBER", "RUNCCK"},
                        {"CONE", "RUNCCK"},          {"HYDROSTATIC", "RUNCCK"},
                        {"FATIGUE         ", "RUNFAT"}, {"EARTHQUAKE", "RUNEQK"},
                        {"WINDFATIGUE", "KWFRUN"}};
  runs::runBodies.codeCheck = [] { bodyCalls.calls.emplace_back("RUNCCK"); };
  for (const Case& c : cases) {
    bodyCalls.calls.clear();
    setlb::DACHTC("CHECK TYPE", c.type);
    runs::RUNCHK();
    EXPECT_EQ(bodyCalls.calls, Lines_t{std::string(c.body)}) << c.type;
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Dispatch, AnInvalidCheckTypeIsAProgrammingErrorAndNothingRuns) {
  struct Case {
    std::string_view type, shown;
  };
  // The check type fills a field of ten characters; one too long for it
  // shows as stars.
  const Case cases[] = {{"BOGUS", "BOGUS"}, {"yield", "yield"}, {"FATIGUES", "FATIGUES"},
                        {"WINDFATIGUE-WSD", "**********"}};
  for (const Case& c : cases) {
    bodyCalls.calls.clear();
    setlb::DACHTC("CHECK TYPE", c.type);
    runs::RUNCHK();
    EXPECT_TRUE(bodyCalls.calls.empty()) << c.type;
    const Lines_t lines = Lines();
    EXPECT_EQ(lines, (Lines_t{"", "Programming error, Sorry!", "Call from routine RUNCHK",
                              "Invalid Check type " + std::string(c.shown)}));
  }
  // Lines() has already taken the messages of the loop, so one more call supplies a fresh set
  // whose level can be read.
  setlb::DACHTC("CHECK TYPE", "BOGUS");
  runs::RUNCHK();
  EXPECT_EQ(Level(""), 0);
}

}  // namespace
}  // namespace runstest
