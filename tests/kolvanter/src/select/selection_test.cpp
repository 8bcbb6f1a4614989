// The member, joint, load-case and mode-shape selection commands.
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/select/selcmd.h"
#include "kolvanter/src/session/kvdisp.h"
#include "tests/kolvanter/src/select/choose_fixture.h"

namespace choosetest {
namespace {

using select::KCSELJ;
using select::KCSELL;
using select::KCSELM;
using select::KCSMOD;

class MemberChoice : public ChooseTest {
 protected:
  // The set is looked up through kvcset.ismem on each call, so once a dialog has made another set
  // current, this returns that set's members and no longer those of DEFAULT.
  static ChooseRecs Selected() { return Contents(MemberSelection(), 2, MemTab()); }
};

// The set-up makes no selection, so this command has to create the set DEFAULT itself, store it
// under its name and make it the current one.
TEST_F(MemberChoice, FirstUseFromARunDialogReplacesWithOneMember) {
  FirstSelection(true);
  Field("MemOpt", "Member");
  Field("Member", "3");
  EXPECT_EQ(Call(KCSELM, "Run+Yld+Mem+Include+Acc"), 0);
  // Set names are right-justified in 8 characters, hence the blank before the seven letters of
  // DEFAULT.
  const std::int32_t def = Stored(" DEFAULT", MemTab());
  ASSERT_GT(def, 0);
  EXPECT_EQ(MemberSelection(), def);
  EXPECT_EQ(Selected(), MembersNamed({3}));
  // Not from the Select menu: no count message, but the setting.
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Int("MEMBERS SO FAR"), 1);
  // The first selection made, Include adds from now on.
  FirstSelection(false);
  // MemOpt still holds "Member" from the first call, since the value store keeps its fields
  // between calls; only the name has to change.
  Field("Member", "5");
  EXPECT_EQ(Call(KCSELM, "Run+Yld+Mem+Include+Acc"), 0);
  EXPECT_EQ(Selected(), MembersNamed({3, 5}));
}

// The range includes its last number when the step lands on it: 1, 4, 7 and 10 for 1 to 10 by 3.
TEST_F(MemberChoice, GroupFromTheSelectMenuCountsTheSelection) {
  FirstSelection(false);
  Field("MemOpt", "Group");
  IntField("FirstM", 1);
  IntField("LastM", 10);
  IntField("StepM", 3);
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Only+Acc"), 0);
  EXPECT_EQ(Selected(), MembersNamed({1, 4, 7, 10}));
  EXPECT_EQ(Lines(), ChooseLines{"Number of Members / Piles in  DEFAULT selection....:      4"});
  // A count goes out at level -1, whereas the refusals and warnings checked in the tests below
  // have level 1.
  EXPECT_EQ(Level("Number of Members / Piles in  DEFAULT selection....:      4"), -1);
  EXPECT_EQ(Int("MEMBERS SO FAR"), 4);
  // A range that runs backwards picks nothing; Exclude takes members out.
  IntField("FirstM", 10);
  IntField("LastM", 1);
  IntField("StepM", 1);
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Include+Acc"), 0);
  EXPECT_EQ(Selected(), MembersNamed({1, 4, 7, 10}));
  // The range 4 to 7 by 1 also covers members 5 and 6, which are not selected; excluding them does
  // no harm, and 1 and 10 remain.
  IntField("FirstM", 4);
  IntField("LastM", 7);
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(Selected(), MembersNamed({1, 10}));
  // A step that is not positive ends nothing but the range.
  IntField("StepM", 0);
  // The limits are still 4 and 7, a range that would add four members with a step of 1. With 0 the
  // command adds none, yet returns status 0.
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Include+Acc"), 0);
  EXPECT_EQ(Selected(), MembersNamed({1, 10}));
}

TEST_F(MemberChoice, AllButPilesAndAllWithEachOperation) {
  FirstSelection(false);
  Field("MemOpt", "All but piles");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Only+Acc"), 0);
  EXPECT_EQ(Selected(), MembersNamed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The pile was not selected before this call. Exclude with "All but piles" therefore does more
  // than subtract the ten members from the selection, which would leave it empty: it ends with the
  // pile selected.
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(Selected(), ChooseRecs{pile});
  Field("MemOpt", "All");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Include+Acc"), 0);
  EXPECT_EQ(Selected().size(), 11u);
  // Reading the messages also clears them. The counts of the three calls above are dropped here so
  // that the next check sees the one line of its own call.
  Lines();
  // Exclude with All or Current empties the selection.
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(Lines(), ChooseLines{"Number of Members / Piles in  DEFAULT selection....:      0"});
  Field("MemOpt", "Member");
  Field("Member", "2");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Include+Acc"), 0);
  Field("MemOpt", "Current");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Exclude+Acc"), 0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Int("MEMBERS SO FAR"), 0);
}

// Each refused call must return 1, give exactly one message and leave member 6 selected. Most rows
// use Only, which replaces the selection, so a command that emptied the set before checking its
// input would fail here.
TEST_F(MemberChoice, RefusalsLeaveTheSelectionAsItWas) {
  FirstSelection(false);
  // The vector counts from 0, so these are the members named 2 and 3.
  MemberSet("    SETA", {members[1], members[2]});
  Field("MemOpt", "Member");
  Field("Member", "6");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Only+Acc"), 0);
  Lines();
  const struct {
    std::string_view option, ident, value, action, line;
  } refused[] = {
      {"Member", "Member", "XYZ", "Sel+Mem+Sel+Only+Acc", "Member / Pile      XYZ does not exist."},
      {"Set", "SelNam", "NOSET", "Sel+Mem+Sel+Only+Acc", "Set    NOSET does not exist."},
      {"Set", "SelNam", "DEFAULT", "Sel+Mem+Sel+Only+Acc",
       "Selection Name and Set Name are identical:  DEFAULT"},
      // An intersection of sets is not supported: refused, not a stop.
      {"Set", "SelNam", "SETA", "Sel+Mem+Sel+Intersect+Acc", "Set intersection not implemented"},
  };
  // The rows share one value store: a field set by an earlier row stays, and each row overwrites
  // the option and the one name field it depends on. The DEFAULT row names the very set being
  // edited, which cannot be combined with itself.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.line);
    Field("MemOpt", c.option);
    Field(c.ident, c.value);
    EXPECT_EQ(Call(KCSELM, c.action), 1);
    EXPECT_EQ(Lines(), ChooseLines{std::string(c.line)});
    EXPECT_EQ(Selected(), MembersNamed({6}));
  }
  // The set of that name, when no member has it; united and subtracted.
  Field("MemOpt", "Member");
  // No member is called SETA, so the name falls through to the set, and Include unites {6} with
  // {2, 3}. The Exclude below takes the same two out again and leaves 6.
  Field("Member", "SETA");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Include+Acc"), 0);
  EXPECT_EQ(Selected(), MembersNamed({2, 3, 6}));
  Field("MemOpt", "Set");
  Field("SelNam", "SETA");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(Selected(), MembersNamed({6}));
}

TEST_F(MemberChoice, ADeletedMemberIsSelectedWithAWarning) {
  // A key of -1 marks a record as deleted while the record itself stays in the table; index 7 is
  // the member named 8.
  dbx::PutInt(dbx::Resolve("MEM.KEY"), members[7], -1);
  FirstSelection(false);
  Field("MemOpt", "Member");
  Field("Member", "8");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Only+Acc"), 0);
  // The message has the level of a refusal, but the status is 0 and the member is selected, so
  // callers cannot tell the two apart by level alone.
  EXPECT_EQ(Level("Member        8 is marked as deleted."), 1);
  EXPECT_EQ(Selected(), MembersNamed({8}));
  // The group and All pass a deleted member over.
  Field("MemOpt", "All");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Only+Acc"), 0);
  // Nine members that are not deleted and the pile make 10. Only has also dropped member 8,
  // selected just before.
  EXPECT_EQ(Selected().size(), 10u);
}

TEST_F(MemberChoice, SetDialogsEditTheirOwnSetAndTheListLeavesOutDefault) {
  FirstSelection(false);
  Field("MemOpt", "All");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Only+Acc"), 0);
  // The record is kept because ismem moves to BRACES further down, and the test must still reach
  // DEFAULT to show that its 11 entries were not touched.
  const std::int32_t def = MemberSelection();
  // The Set Selection dialog offers the current selection's name.
  EXPECT_EQ(Call(KCSELM, "Sel+Set+Mem+Upd"), 0);
  EXPECT_EQ(FieldText("SetNam"), " DEFAULT");
  EXPECT_EQ(FieldText("MemOpt", 20), "Current             ");
  Field("SetNam", "BRACES");
  EXPECT_EQ(Call(KCSELM, "Sel+Set+Mem+Nam+Upd"), 0);
  Field("MemOpt", "Group");
  IntField("FirstM", 2);
  IntField("LastM", 3);
  IntField("StepM", 1);
  EXPECT_EQ(Call(KCSELM, "Sel+Set+Mem+Sel+Only+Acc"), 0);
  // The name typed as BRACES is stored right-justified, so the lookup needs the two leading
  // blanks.
  const std::int32_t braces = Stored("  BRACES", MemTab());
  ASSERT_GT(braces, 0);
  EXPECT_NE(braces, def);
  EXPECT_EQ(MemberSelection(), braces);
  EXPECT_EQ(Contents(braces, 2, MemTab()), MembersNamed({2, 3}));
  EXPECT_EQ(Contents(def, 2, MemTab()).size(), 11u);
  // A joint set of its own name is not a member set.
  std::int32_t jset = -1;
  // The joint set is built by hand: created, given the joint table in directory 2, then named. Its
  // table is what tells it from a member set, as both kinds keep their name in SET.NAM.
  ds::DMCRES(jset);
  ds::DMADDT(jset, 2, 0, JntTab());
  dbx::PutText(dbx::Resolve("SET.NAM"), jset, "    JSET", 8);
  EXPECT_EQ(Call(KCSELM, "Mem+Fil"), 0);
  // The buffer has room for two names of 8 characters, so a second name would fit and the count of
  // 1 really shows that DEFAULT and JSET were left out.
  std::string list(16, ' ');
  int n = 0, st = 0;
  lorvix::XSGTVC("MemberSet", list, 8, 2, n, st);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(list.substr(0, 8), "  BRACES");
  EXPECT_EQ(Call(KCSELJ, "Jnt+Fil"), 0);
  lorvix::XSGTVC("JointSet", list, 8, 2, n, st);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(list.substr(0, 8), "    JSET");
}

TEST_F(MemberChoice, TheDialogOffersAllFirstAndTheModelExtents) {
  kolvanter::session::kvdisp.xlo = -4.5f;
  kolvanter::session::kvdisp.zhi = 12.0f;
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Upd"), 0);
  EXPECT_EQ(FieldText("MemOpt", 20), "All                 ");
  EXPECT_EQ(FieldText("JntCon"), " Current");
  // Both start at 0, which differs from the extents set above, so a read that leaves them
  // unchanged fails the checks.
  float x = 0.0f, z = 0.0f;
  int st = 0;
  lorvix::XSGREA("LX", x, st);
  lorvix::XSGREA("HZ", z, st);
  EXPECT_FLOAT_EQ(x, -4.5f);
  EXPECT_FLOAT_EQ(z, 12.0f);
  // An unknown action is reported by a message only; the status stays 0. The unknown option below
  // behaves the same way and gives no count line after it.
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Xyz"), 0);
  EXPECT_EQ(Lines(), ChooseLines{"KCSELM Action not implemented: Sel+Mem+Xyz"});
  FirstSelection(false);
  Field("MemOpt", "Spiral");
  EXPECT_EQ(Call(KCSELM, "Sel+Mem+Sel+Only+Acc"), 0);
  EXPECT_EQ(Lines(), ChooseLines{"KCSELM Option not implemented: Spiral"});
}

TEST_F(MemberChoice, JointsByNameAndGroup) {
  FirstSelection(false);
  Field("JntOpt", "Joint");
  Field("Joint", "2");
  EXPECT_EQ(Call(KCSELJ, "Sel+Jnt+Sel+Only+Acc"), 0);
  const std::int32_t def = kolvanter::access::kvcset.isjnt;
  ASSERT_GT(def, 0);
  EXPECT_EQ(Lines(), ChooseLines{"Number of Joints in  DEFAULT selection so far......:      1"});
  Field("JntOpt", "Group");
  // Only joints 1 to 4 exist. Numbers 5 to 9 are passed over without an error, and Include adds 3
  // and 4 to joint 2.
  IntField("FirstJ", 3);
  IntField("LastJ", 9);
  IntField("StepJ", 1);
  EXPECT_EQ(Call(KCSELJ, "Sel+Jnt+Sel+Include+Acc"), 0);
  EXPECT_EQ(Contents(def, 2, JntTab()), Sorted({joints[1], joints[2], joints[3]}));
  EXPECT_EQ(Int("JOINTS SO FAR"), 3);
  Lines();
  Field("Joint", "77");
  Field("JntOpt", "Joint");
  EXPECT_EQ(Call(KCSELJ, "Sel+Jnt+Sel+Only+Acc"), 1);
  EXPECT_EQ(Lines(), ChooseLines{"Joint       77 does not exist."});
  // The refused Only has not emptied the set: joints 2, 3 and 4 are still in it.
  EXPECT_EQ(Contents(def, 2, JntTab()).size(), 3u);
  EXPECT_EQ(Call(KCSELJ, "Sel+Jnt+Sel+Upd"), 0);
  EXPECT_EQ(FieldText("MemCon"), "Current ");
  EXPECT_EQ(FieldText("JntStub"), "All     ");
}

// ---- load cases and mode shapes ------------------------------------------------------

class CaseChoice : public ChooseTest {
 protected:
  // Load cases and mode shapes are held in directory 1, unlike members and joints in directory 2.
  // Both are records of the same table, so what separates the two selections is the set, isres or
  // ismod[0].
  static ChooseRecs Cases() { return Contents(kolvanter::access::kvcset.isres, 1, ResTab()); }
  static ChooseRecs Modes() { return Contents(kolvanter::access::kvcset.ismod[0], 1, ResTab()); }
};

TEST_F(CaseChoice, AllTakesTheLoadCasesOfTheLoadSetAndNotItsModes) {
  FirstSelection(false);
  Field("LcsOpt", "All");
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(Cases(), Sorted({lc1, lc2, lc3}));
  EXPECT_EQ(Lines(), ChooseLines{"Number of Loadcases selected so far is.............:    3"});
  EXPECT_EQ(Int("LOADCASES SO FAR"), 3);
  // From a run dialog: no message, the setting all the same.
  FirstSelection(true);
  Field("LcsOpt", "Load Case");
  Field("LoadC", "LC2");
  // Three load cases are selected and the action says Include, yet LC2 alone remains: with
  // FirstSelectn at 1 the command starts the selection anew.
  EXPECT_EQ(Call(KCSELL, "Run+Yld+Lcs+Include+Acc"), 0);
  EXPECT_EQ(Cases(), ChooseRecs{lc2});
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Int("LOADCASES SO FAR"), 1);
  // Exclude with All keeps a load case that is not of the load set.
  FirstSelection(false);
  // LC9 can be selected only while a load set that contains it is current, so the setting is
  // switched to OTHER for one call and then back. The selection is then LC2 and LC9, and excluding
  // the cases of LOADS leaves LC9.
  setlb::DACHTC("LOADSET", "OTHER");
  Loadset("OTHER", {lc9});
  Field("LoadC", "LC9");
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Include+Acc"), 0);
  setlb::DACHTC("LOADSET", "LOADS");
  Field("LcsOpt", "All");
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(Cases(), ChooseRecs{lc9});
}

TEST_F(CaseChoice, RefusedLoadCasesLeaveTheSelection) {
  FirstSelection(false);
  Field("LcsOpt", "Load Case");
  Field("LoadC", "LC1");
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Only+Acc"), 0);
  Lines();
  const struct {
    std::string_view name, line;
  } refused[] = {
      {"LC9", "Loadcase      LC9 is not part of the current loadset"},
      {"M1", "M1 is a mode shape, not a loadcase"},
      {"LC77", "Loadcase     LC77 does not exist"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    Field("LoadC", c.name);
    EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Only+Acc"), 1);
    EXPECT_EQ(Level(c.line), 1);
    EXPECT_EQ(Lines(), ChooseLines{std::string(c.line)});
    EXPECT_EQ(Cases(), ChooseRecs{lc1});
  }
  // The message keeps its leading name field as it stands.
  Field("LoadC", "M1");
  Call(KCSELL, "Sel+Sel+Sel+Only+Acc");
  // The call above is repeated because the loop has already read its messages. The recorded text
  // shows the name in its 8 characters, while Lines gives it without the leading blanks; the
  // assertion guards the index that follows.
  ASSERT_FALSE(msgtest::record.calls.empty());
  EXPECT_NE(msgtest::record.calls[0].second.find("      M1 is a mode shape, not a loadcase"),
            std::string::npos)
      << msgtest::record.calls[0].second;
  Lines();
  // An unusable load set refuses every selection.
  setlb::DACHTC("LOADSET", "BROKEN");
  // The last argument goes into LST.USE and makes the set unusable, although LC1 in it is a valid
  // load case.
  Loadset("BROKEN", {lc1}, 1);
  Field("LcsOpt", "All");
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Only+Acc"), 1);
  EXPECT_EQ(Lines(), (ChooseLines{"You cannot select loadcases from your current loadset because",
                                  "loadset BROKEN           is unusable"}));
  // The setting drops to 0 while the set still holds LC1, so after this refusal the setting does
  // not tell how many cases are selected.
  EXPECT_EQ(Int("LOADCASES SO FAR"), 0);
  EXPECT_EQ(Cases(), ChooseRecs{lc1});
}

TEST_F(CaseChoice, GroupsCurrentAndOtherOptions) {
  // Load cases are grouped by name: none of these is named by a number.
  FirstSelection(false);
  Field("LcsOpt", "Group");
  IntField("First", 1);
  IntField("Last", 3);
  IntField("Step", 1);
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_TRUE(Cases().empty());
  Field("LcsOpt", "All");
  // The group has left nothing selected; the three cases are put in so that the checks on Current
  // have something to keep and then to remove.
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Include+Acc"), 0);
  Lines();
  // Only with Current changes nothing and says nothing.
  Field("LcsOpt", "Current");
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Cases().size(), 3u);
  // Exclude with Current empties it, as for members and joints.
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Exclude+Acc"), 0);
  EXPECT_TRUE(Cases().empty());
  Lines();
  Field("LcsOpt", "Spiral");
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Sel+Include+Acc"), 0);
  // Unlike KCSELM, this command still gives its count line after an unknown option.
  EXPECT_EQ(Lines(), (ChooseLines{"KCSELL Option not implemented: Spiral",
                                  "Number of Loadcases selected so far is.............:    0"}));
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Upd"), 0);
  EXPECT_EQ(Call(KCSELL, "Sel+Sel+Xyz"), 0);
  // The single line also shows that the Upd action before it was accepted without a message.
  EXPECT_EQ(Lines(), ChooseLines{"KCSELL Action not implemented: Sel+Sel+Xyz"});
}

// M1, M2 and M3 have the numbers 3, 1 and 2, so the range 1 to 2 takes M2 and M3; grouping by name
// would have taken M1 and M2.
TEST_F(CaseChoice, ModeShapesAreGroupedByTheirNumberInTheResultsFile) {
  FirstSelection(false);
  Field("ModOpt", "Group");
  IntField("First", 1);
  IntField("Last", 2);
  IntField("Step", 1);
  EXPECT_EQ(Call(KCSMOD, "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(Modes(), Sorted({modeB, modeC}));
  EXPECT_EQ(Lines(), ChooseLines{"Number of modeshapes selected so far is............:     2"});
  IntField("Last", 3);
  EXPECT_EQ(Call(KCSMOD, "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(Modes(), Sorted({modeA, modeB, modeC}));
  EXPECT_EQ(Int("MODES SO FAR"), 3);
  Lines();
  // A load case named where a mode shape is expected.
  Field("ModOpt", "Mode Shape");
  Field("ModNam", "LC3");
  EXPECT_EQ(Call(KCSMOD, "Sel+Sel+Sel+Only+Acc"), 1);
  EXPECT_EQ(Lines(), ChooseLines{"LC3 is a loadcase, not a modeshape"});
  EXPECT_EQ(Modes().size(), 3u);
  Field("ModNam", "M2");
  EXPECT_EQ(Call(KCSMOD, "Sel+Sel+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(Modes(), Sorted({modeA, modeC}));
  Field("ModOpt", "Current");
  EXPECT_EQ(Call(KCSMOD, "Sel+Sel+Sel+Exclude+Acc"), 0);
  EXPECT_TRUE(Modes().empty());
}

TEST_F(CaseChoice, AnAcceptedChangeDiscardsTheNestedLoopCopies) {
  // A reference, not a copy, so that the checks below see what the command writes into the array.
  // Element 0 is the selection and elements 1 and 2 are the copies.
  auto& ismod = kolvanter::access::kvcset.ismod;
  const std::int32_t copy2 = CaseSet({modeA}), copy3 = CaseSet({modeB});
  ismod[1] = copy2;
  ismod[2] = copy3;
  // The first selection of a session leaves them.
  FirstSelection(false);
  Field("ModOpt", "All");
  // FirstSelectn is 0 here, so it is not that field that spares the copies but the fact that no
  // mode shapes have been selected yet.
  EXPECT_EQ(Call(KCSMOD, "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(ismod[1], copy2);
  EXPECT_EQ(ismod[2], copy3);
  EXPECT_EQ(Modes(), Sorted({modeA, modeB, modeC}));
  // A refused change leaves them too; an accepted one deletes them.
  Field("ModOpt", "Mode Shape");
  Field("ModNam", "NOMODE");
  EXPECT_EQ(Call(KCSMOD, "Sel+Sel+Sel+Only+Acc"), 1);
  EXPECT_EQ(Lines().back(), "Modeshape   NOMODE does not exist.");
  EXPECT_EQ(ismod[1], copy2);
  Field("ModNam", "M3");
  EXPECT_EQ(Call(KCSMOD, "Sel+Sel+Sel+Only+Acc"), 0);
  // A slot without a set holds -1.
  EXPECT_EQ(ismod[1], -1);
  EXPECT_EQ(ismod[2], -1);
  EXPECT_EQ(Modes(), ChooseRecs{modeC});
}

}  // namespace
}  // namespace choosetest
