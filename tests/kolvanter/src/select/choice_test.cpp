// The superelement and load-set choices, load combinations and load-case
// properties, and the choices of code of practice and check types.
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/select/selcmd.h"
#include "startup/msg/notika.h"
#include "tests/kolvanter/src/select/choose_fixture.h"

namespace choosetest {
namespace {

using select::KCALCS;
using select::KCLCOM;
using select::KCSCOD;
using select::KCSELR;
using select::KCSELS;
using select::KCSEQU;
using select::KCSFAT;

// Adds nothing to the shared fixture; it gives the menu-choice tests a suite of their own.
class ChoiceOfChecks : public ChooseTest {};

// The rows run in order within one test and share the stored settings, so their order matters. The
// refused BS5950 row and the Upd row both expect the NOR-EURO that the third row stored, and the
// CQC rows likewise build on one another. A row that is moved or inserted can change what its
// successors must expect.
TEST_F(ChoiceOfChecks, EachMenuTextWritesItsSettingsOrIsRefused) {
  const struct {
    void (*cb)(std::string_view, int&);
    std::string_view action;
    int status;
    // An empty key2 means that the action is checked against one setting only. The blank in "CQC "
    // is deliberate: the earthquake check is also compared on its first four characters,
    // untrimmed.
    std::string_view key1, value1, key2, value2;
  } cases[] = {
      {KCSCOD, "Sel+Cod+API+LRFD+Acc", 0, "CODE OF PRACTICE", "API-AISC-LRFD", {}, {}},
      {KCSCOD, "Sel+Cod+NPD+Acc", 0, "CODE OF PRACTICE", "NPD-NS3472", {}, {}},
      {KCSCOD, "Sel+Cod+NOR-EURO+Acc", 0, "CODE OF PRACTICE", "NOR-EURO", {}, {}},
      {KCSCOD, "Sel+Cod+BS5950+Acc", 1, "CODE OF PRACTICE", "NOR-EURO", {}, {}},
      {KCSCOD, "Sel+Cod+Upd", 0, "CODE OF PRACTICE", "NOR-EURO", {}, {}},
      {KCSFAT, "Sel+Fat+Non+Acc", 0, "FATIGUE CHECK", "NONE", {}, {}},
      {KCSFAT, "Sel+Fat+Tim+Acc", 0, "FATIGUE CHECK", "TIME HISTORY", {}, {}},
      {KCSEQU, "Sel+Equ+SRS+Dis+Acc", 0, "EARTHQUAKE CHECK", "SRSS", "EARTHQUAKE TYPE ",
       "DISPLACEMENT"},
      {KCSEQU, "Sel+Equ+CQC+Acc+Acc", 0, "EARTHQUAKE CHECK", "CQC ", "EARTHQUAKE TYPE ",
       "ACCELERATION"},
      {KCSEQU, "Sel+Equ+CQC+Frc", 1, "EARTHQUAKE CHECK", "CQC ", "EARTHQUAKE TYPE ",
       "ACCELERATION"},
      // A token that matches nothing leaves its setting as it was.
      {KCSEQU, "Sel+Equ+XYZ+Vel+Acc", 0, "EARTHQUAKE CHECK", "CQC ", "EARTHQUAKE TYPE ",
       "VELOCITY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(Call(c.cb, c.action), c.status);
    strlib::FText<16> v;
    setlb::DAGETC(c.key1, v.span());
    EXPECT_EQ(v.trimmed(), strlib::Trimmed(c.value1));
    if (c.key1 == "EARTHQUAKE CHECK") {
      // SRSS fills the four characters and CQC needs a blank as the fourth, so this catches a
      // wrong fourth character that the trimmed comparison could let pass.
      EXPECT_EQ(v.view().substr(0, 4), c.value1);
    }
    if (!c.key2.empty()) {
      setlb::DAGETC(c.key2, v.span());
      EXPECT_EQ(v.trimmed(), c.value2);
    }
    const auto lines = Lines();
    if (c.status == 1) {
      // Characters 4 to 6 of the action are its second token, "Cod" in "Sel+Cod+Upd", and they
      // tell which routine must name itself in the refusal.
      const std::string routine(c.action.substr(4, 3) == "Cod"   ? "KCSCOD"
                                : c.action.substr(4, 3) == "Fat" ? "KCSFAT"
                                                                 : "KCSEQU");
      EXPECT_EQ(lines, (ChooseLines{"Callback to S/R " + routine + " is illegal. Action code:",
                                    std::string(c.action)}));
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
  // The refusal is a level-5 message: its lines carry the stars of one.
  notika::MSGPUT("x");
  // Issuing a plain "x" at level 5 gives a reference line. Whatever stands before the x is the
  // prefix of that level, so the test need not spell out the stars itself.
  notika::MSGUSE(5);
  ASSERT_FALSE(msgtest::record.calls.empty());
  const std::string reference = msgtest::record.calls[0].second;
  const std::string stars = reference.substr(0, reference.find('x'));
  // The reference message has to go first, or calls[0] below would still be that message and not
  // the refusal.
  msgtest::record.calls.clear();
  EXPECT_EQ(Call(KCSEQU, "Sel+Equ+CQC+Frc"), 1);
  ASSERT_GE(msgtest::record.calls.size(), 2u);
  EXPECT_EQ(msgtest::record.calls[0].second,
            stars + "Callback to S/R KCSEQU is illegal. Action code:");
  // The second line of a message carries no stars but is indented by as many blanks, which keeps
  // the action text aligned under the first line.
  EXPECT_EQ(strlib::TrimmedLine(msgtest::record.calls[1].second),
            std::string(stars.size(), ' ') + "Sel+Equ+CQC+Frc");
}

// ---- superelement and load set --------------------------------------------------------

class FrameChoice : public ChooseTest {
 protected:
  // TOP is created in directory 1, while the tests below expect directory 2 to be current after
  // each choice. The guard keeps the switch local to this set-up.
  void SetUp() override {
    ChooseTest::SetUp();
    dbx::DirGuard g;
    g.set(1);
    Superelement("TOP", 2, 1);
  }
};

// Goes through an unset, a known and an unknown name in turn. The order counts: the last lookup
// must fail while TOP is current, to show that a failed choice keeps the earlier one.
TEST_F(FrameChoice, SuperelementByName) {
  int ist = 0;
  // The field is made undefined here, not filled with blanks; the callback must report both states
  // as a blank name.
  lorvix::XSUNDF("Selnam", ist);
  EXPECT_EQ(Call(KCSELS, "Sel+Sup+Acc"), 1);
  EXPECT_EQ(Lines(), (ChooseLines{"The Superelement name must not be Blank",
                                  "The command you have just issued is ignored"}));
  Field("Selnam", "TOP");
  EXPECT_EQ(Call(KCSELS, "Sel+Sup+Acc"), 0);
  EXPECT_EQ(Lines(), ChooseLines{"Your Current Superelement is : TOP"});
  EXPECT_EQ(Text("SUPERELEMENT"), "TOP");
  EXPECT_EQ(kolvanter::dbx::CurrentDir(), 2);
  Field("Selnam", "NOSUCH");
  EXPECT_EQ(Call(KCSELS, "Sel+Sup+Acc"), 1);
  EXPECT_EQ(Lines().front(), "I Cannot Find Superelement NOSUCH");
  EXPECT_EQ(Text("SUPERELEMENT"), "TOP");
  // An action without an implementation is answered with a message but still returns 0, unlike a
  // refused name, which returns 1.
  EXPECT_EQ(Call(KCSELS, "Sel+Sup+Upd"), 0);
  EXPECT_EQ(Lines(), (ChooseLines{"Sorry! Feature not implemented",
                                  "Routine KCSELS, with action : Sel+Sup+Upd"}));
}

// Each refusal must leave LOADS as the current load set and directory 2 as the current directory.
// Both are checked inside the loop, so a row that disturbs them fails under its own name.
TEST_F(FrameChoice, LoadSetsThatCannotBeMadeCurrent) {
  Loadset("OLD", {lc1}, 2);
  Loadset("EMPTY", {});
  const struct {
    std::string_view name;
    ChooseLines lines;
  } refused[] = {
      {"", {"Loadset name must not be Blank", "The command you have just issued is ignored"}},
      {"OLD",
       {"You Cannot use Loadset OLD", "because of an icompatibility between this",
        "Loadset and the corresponding Results File"}},
      {"NOSUCH",
       {"I Cannot find Loadset NOSUCH", "Please try again!. If in doubt to the Loadsets",
        "stored in your database, use : PRINT LOADSETS"}},
      // A load set without load cases names no results file.
      {"EMPTY", {"Loadset EMPTY            contains no Loadcases"}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    int ist = 0;
    // The row with the empty name stands for a field that was never filled in, so the field is
    // undefined instead of being given an empty text.
    if (c.name.empty()) lorvix::XSUNDF("Loadset", ist);
    else Field("Loadset", c.name);
    EXPECT_EQ(Call(KCSELR, "Sel+Lst+Acc"), 1);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Text("LOADSET"), "LOADS");
    EXPECT_EQ(kolvanter::dbx::CurrentDir(), 2);
  }
  Field("Loadset", "OLD");
  // The loop has already taken its messages, so the refusal is provoked once more to look at its
  // level. The Lines call after that drops the text, leaving only the Upd message for the last
  // comparison.
  Call(KCSELR, "Sel+Lst+Acc");
  EXPECT_EQ(Level("You Cannot use Loadset OLD"), 1);
  Lines();
  EXPECT_EQ(Call(KCSELR, "Sel+Lst+Upd"), 0);
  EXPECT_EQ(Lines(), ChooseLines{"Sorry! Feature not implemented"});
}

// ---- load combinations -------------------------------------------------------------------

class Combination : public ChooseTest {
 protected:
  // The names go over as one text that is cut every 8 characters, so each has to be padded to full
  // width: two names make 16 characters. Without the padding, a short name would shift all those
  // after it.
  static void Column(std::string_view ident, const std::vector<std::string>& names) {
    std::string t;
    for (const std::string& n : names) t += strlib::Padded(n, 8);
    int stored = 0, st = 0;
    lorvix::XSPTVC(ident, t, 8, static_cast<int>(names.size()), stored, st);
  }
  static void Values(std::string_view ident, const std::vector<float>& v) {
    int stored = 0, st = 0;
    lorvix::XSPRVC(ident, v, static_cast<int>(v.size()), stored, st);
  }
  // Fills the fields that every type of combination shares. The component and factor columns have
  // different identifiers for each type, such as StaBLC and StaFac for Static, so the tests fill
  // those themselves.
  static void Head(std::string_view name, std::string_view type) {
    Field("Name", name);
    Field("Descr", "Test combination");
    Field("Type", type);
  }
  // Looks the load case up in directory 1 and gives -1 when there is none, which the refusal test
  // relies on. Callers pass the name right-justified, as in "      C1", the way it is stored.
  static std::int32_t CaseNamed(std::string_view name) {
    dbx::DirGuard g;
    g.set(1);
    return dbx::FindByName(dbx::Resolve("RES.NAM"), strlib::Padded(name, 8));
  }
};

// The components are given once in lower case and once in upper case, and both must be found. No
// phases are entered, yet the record must hold one zero phase for each component.
TEST_F(Combination, StaticCombinationReachesTheWriter) {
  Head("C1", "Static");
  Column("StaBLC", {"     lc1", "     LC3"});
  Values("StaFac", {1.0f, 1.3f});
  EXPECT_EQ(Call(KCLCOM, "Cre+LCo+Acc"), 0);
  const std::int32_t c1 = CaseNamed("      C1");
  // The record number is used as an index in all reads below, so the test stops here if the case
  // was not created.
  ASSERT_GT(c1, 0);
  dbx::DirGuard g;
  g.set(1);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.CNB"), c1), 2);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RES.CNM"), c1), (ChooseRecs{lc1, lc3}));
  EXPECT_EQ(dbx::GetDynReals(dbx::Resolve("RES.CFC"), c1), (std::vector<float>{1.0f, 1.3f}));
  EXPECT_EQ(dbx::GetDynReals(dbx::Resolve("RES.CPH"), c1), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.CAL"), c1), 100);
  // In the load set now: the name cannot be given again.
  g.set(2);
  Field("Name", "C1");
  // This action tests the name on its own: C1 is refused because it was created above, while the
  // unused C2 passes with status 0.
  EXPECT_EQ(Call(KCLCOM, "Cre+LCo+Nam+Acc"), 1);
  EXPECT_EQ(Level("Load case       C1 already exists"), 2);
  Field("Name", "C2");
  EXPECT_EQ(Call(KCLCOM, "Cre+LCo+Nam+Acc"), 0);
  EXPECT_EQ(kolvanter::dbx::CurrentDir(), 2);
}

// Each row breaks one rule on the mix of load cases: LC2 is the complex one, LC1 and LC3 are
// static, M2 is a mode shape and LC9 does not exist. After a refusal no record named BAD may be
// left behind.
TEST_F(Combination, ComponentsThatCannotBeCombined) {
  const struct {
    std::string_view type, names, factors;
    std::vector<std::string> components;
    ChooseLines lines;
  } refused[] = {
      {"Static", "StaBLC", "StaFac", {"LC1", "LC2"},
       {"Load case      LC2 is complex and therefore can not be part of",
        "a pure static load combination. Please try again"}},
      {"Quasi Static", "QuaBLC", "QuaFactor", {"LC1", "LC3"},
       {"Only static loadcases selected for a quasistatic load",
        "combination. There has to be at least 1 complex load case."}},
      {"Scan", "ScaBLC", "ScaFac", {"LC3"},
       {"Only static loadcases selected for a scan load combination.",
        "There has to be 1 complex load case included."}},
      {"Static", "StaBLC", "StaFac", {"LC1", "M2"},
       {"Load case       M2 is a mode shape and cannot be used in a",
        "load combination. Please try again"}},
      {"Static", "StaBLC", "StaFac", {"LC9"},
       {"load case      LC9 does not exist. Please try again"}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.lines.front());
    // Starts each row from reset fields, so that a column filled for an earlier type cannot
    // influence the next refusal.
    lorvix::XSRSET();
    Head("BAD", c.type);
    Column(c.names, c.components);
    Values(c.factors, std::vector<float>(c.components.size(), 1.0f));
    // Phases are entered for the quasi-static row alone, one per component, so that the refusal
    // comes from the lack of a complex case and not from a missing column.
    if (c.type == "Quasi Static") Values("Phase", std::vector<float>(c.components.size(), 30.0f));
    EXPECT_EQ(Call(KCLCOM, "Cre+LCo+Acc"), 1);
    // The level has to be read before Lines, which takes the messages away.
    EXPECT_EQ(Level(c.lines.front()), 2);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(CaseNamed("     BAD"), -1);
  }
  // More components than a combination holds are refused, not cut.
  lorvix::XSRSET();
  Head("BIG", "Static");
  // 1001 is one more than the limit. Repeating LC1, which exists, keeps an unknown name from being
  // the reason for the refusal.
  Column("StaBLC", std::vector<std::string>(1001, "LC1"));
  Values("StaFac", std::vector<float>(1001, 1.0f));
  EXPECT_EQ(Call(KCLCOM, "Cre+LCo+Acc"), 1);
  EXPECT_EQ(Lines(),
            ChooseLines{"A load combination can have at most 1000 load cases. Please try again"});
  EXPECT_EQ(Call(KCLCOM, "Cre+LCo+Xyz"), 1);
  EXPECT_EQ(Lines(),
            (ChooseLines{"Callback to S/R KCLCOM is illegal. Action code:", "Cre+LCo+Xyz"}));
}

// Three components and factors are given but only two phases, and the shortest column decides: LC3
// and its factor 3.0 are dropped without a refusal. The type is accepted in the short lower-case
// form "quasi".
TEST_F(Combination, AQuasiStaticCombinationTakesItsPhases) {
  Head("Q1", "quasi");
  Column("QuaBLC", {"LC1", "LC2", "LC3"});
  Values("QuaFactor", {1.0f, 2.0f, 3.0f});
  Values("Phase", {0.0f, 90.0f});
  EXPECT_EQ(Call(KCLCOM, "Cre+LCo+Acc"), 0) << ::testing::PrintToString(Lines());
  const std::int32_t q1 = CaseNamed("      Q1");
  ASSERT_GT(q1, 0);
  dbx::DirGuard g;
  g.set(1);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RES.CNM"), q1), (ChooseRecs{lc1, lc2}));
  const std::vector<float> ph = dbx::GetDynReals(dbx::Resolve("RES.CPH"), q1);
  ASSERT_EQ(ph.size(), 2u);
  // Phases are entered in degrees and stored in radians, so 90 becomes about 1.5708.
  EXPECT_FLOAT_EQ(ph[1], 90.0f * 3.14159274f / 180.0f);
}

// ---- load-case properties ------------------------------------------------------------------

class Properties : public ChooseTest {
 protected:
  static std::string Limit(std::int32_t rec) {
    dbx::DirGuard g;
    g.set(1);
    return dbx::GetText(dbx::Resolve("RES.LIM"), rec, 6);
  }
  static float Factor(std::int32_t rec) {
    dbx::DirGuard g;
    g.set(1);
    return dbx::GetReal(dbx::Resolve("RES.FAC"), rec);
  }
  // Picks the load case or selection whose properties the next Accept writes. It expects status 0,
  // so a test of an unknown name must call KCALCS directly.
  static void Choose(std::string_view spec) {
    Field("LcsNam", spec);
    EXPECT_EQ(Call(KCALCS, "Ass+Lcs+Acc"), 0);
  }
  // The factor is always entered, but it counts only for the "Yield Factor" condition; the other
  // conditions used here store a factor of their own. An omitted text leaves the description field
  // blank.
  static void Accept(std::string_view type, float yfac, std::string_view text = "") {
    Field("Type", type);
    RealField("Yfac", yfac);
    Field("LcsTxt", text);
    EXPECT_EQ(Call(KCALCS, "Ass+Lcs+Pro+Acc"), 0);
  }
};

TEST_F(Properties, ConditionsStoreTheirLimitStatesAndFactors) {
  EXPECT_EQ(Call(KCALCS, "Ass+Lcs+Upd"), 0);
  EXPECT_EQ(FieldText("LcsNam"), " Current");
  Choose("LC1");
  EXPECT_EQ(Call(KCALCS, "Ass+Lcs+Pro+Upd"), 0);
  EXPECT_EQ(FieldText("Type", 12), "Operating   ");
  Accept("Storm", 2.0f);
  EXPECT_EQ(Limit(lc1), "STORM ");
  // The 2.0 entered with Storm is ignored in favour of the condition's own factor, 4/3.
  EXPECT_FLOAT_EQ(Factor(lc1), 1.3333334f);
  EXPECT_EQ(Lines(), ChooseLines{"Loadcase Properties assigned to Loadcase      LC1."});
  Choose("LC1");
  Accept("Yield Factor", 1.25f);
  EXPECT_EQ(Limit(lc1), "USER  ");
  EXPECT_FLOAT_EQ(Factor(lc1), 1.25f);
  // A new factor alone under the same condition is written too.
  Choose("LC1");
  Accept("Yield Factor", 1.4f);
  EXPECT_FLOAT_EQ(Factor(lc1), 1.4f);
  Lines();
  Field("LcsNam", "NOCASE");
  EXPECT_EQ(Call(KCALCS, "Ass+Lcs+Acc"), 1);
  EXPECT_EQ(Lines(), ChooseLines{"Loadcase   NOCASE does not exist."});
  // An unknown action returns 0 here and is only reported, whereas KCLCOM returns 1 for one.
  EXPECT_EQ(Call(KCALCS, "Ass+Xyz"), 0);
  EXPECT_EQ(Lines(), ChooseLines{"KCALCS Action not implemented: Ass+Xyz"});
}

TEST_F(Properties, DifferentConditionsOfASelectionAreReportedOnce) {
  // Makes the three cases the current selection, which " Current" refers to below. Changing LC2
  // alone to Storm first is what makes their properties differ.
  kolvanter::access::kvcset.isres = CaseSet({lc1, lc2, lc3});
  Choose("LC2");
  Accept("Storm", 1.0f);
  Lines();
  Choose(" Current");
  EXPECT_EQ(Call(KCALCS, "Ass+Lcs+Pro+Upd"), 0);
  // One message, folded by the message library.
  const ChooseLines folded = Lines();
  ASSERT_EQ(folded.size(), 2u);
  ASSERT_TRUE(folded[0].ends_with(" &") && folded[1].starts_with("& "));
  // Cutting " &" from the end of the first line and "& " from the start of the second joins the
  // message again, so the check does not depend on where it was folded.
  EXPECT_EQ(folded[0].substr(0, folded[0].size() - 2) + folded[1].substr(2),
            "Selected Loadcases has different Properties Loadcase      LC2 Type Storm        .");
  // The dialog shows the last load case's values.
  EXPECT_EQ(FieldText("Type", 12), "Operating   ");
  // A description that the user changed goes to every selected load case;
  // the condition to those that differ.
  Accept("Earthquake", 1.0f, "Seismic cases");
  EXPECT_EQ(Lines(), ChooseLines{"Loadcase Properties assigned to    3 Loadcases."});
  for (std::int32_t rec : {lc1, lc2, lc3}) {
    EXPECT_EQ(Limit(rec), "QUAKE ");
    EXPECT_FLOAT_EQ(Factor(rec), 1.7f);
    dbx::DirGuard g;
    g.set(1);
    EXPECT_EQ(strlib::Trimmed(dbx::GetText(dbx::Resolve("RES.TXT"), rec, 72)), "Seismic cases");
  }
}

}  // namespace
}  // namespace choosetest
