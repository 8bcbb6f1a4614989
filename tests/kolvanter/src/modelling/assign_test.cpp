// The two assignment dialogs on a small frame: members of one and of three
// elements (beam elements 1 to 10 of the results file carry the external
// numbers 101 to 110), named sets, the one-element members a combined
// member stands for, and the chord data of a change between tube and
// I section.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;

// Drives the material and section dialogs by typing names into fields, running an action string,
// and checking status, message lines and the member records in the database. SetUp builds the
// elements, joints, materials and sections that the tests share, and the helpers add members of
// differing shapes. Lines hands over the pending messages and starts afresh, so leftovers from
// preparation must be drained before a test compares them exactly. Typed fields stay in place
// between actions, and several tests rely on that instead of typing them again.
class AssignCommands : public ModellingTest {
 protected:
  void SetUp() override {
    ModellingTest::SetUp();
    // Element 3, for example, is written as 103, 3, 15, 0, 3, 4, so each beam starts at the number
    // where the one before it ended.
    for (int e = 1; e <= 10; ++e) {
      const float f = static_cast<float>(e);
      acctest::Put("GELMNT1", {100 + f, f, 15, 0, f, f + 1});
    }
    acctest::ReadBack();
    j1_ = Joint("      J1", {0, 0, 0});
    j2_ = Joint("      J2", {0, 0, 15});
    Material("STEEL355");
    Material("STEEL420", 420.0f);
    Tube("P1000X05", 1.0f, 0.05f);
    // A failed ASSERT in SetUp is fatal, so Google Test skips the test body instead of running it
    // without its sections.
    ASSERT_EQ(CreateSection("I0600300", "Symmetric I",
                            {{"HHeigth", 0.6f}, {"HWidth", 0.3f}, {"HFlaThick", 0.02f}, {"HWebThick", 0.012f}}),
              0);
    ASSERT_EQ(CreateSection("I0800300", "Symmetric I",
                            {{"HHeigth", 0.8f}, {"HWidth", 0.3f}, {"HFlaThick", 0.02f}, {"HWebThick", 0.012f}}),
              0);
    ASSERT_EQ(CreateSection("RINGT001", "Ring stiffener T",
                            {{"THeigth", 0.3f}, {"TWidth", 0.15f}, {"TFlaThick", 0.02f}, {"TWebThick", 0.012f}}),
              0);
    // Drops whatever the preparation reported, because the tests compare the complete list of
    // lines.
    Lines();
  }
  // A member of three elements (1 to 3) and its one-element members,
  // named with PREFIX ("_" or "") before the external numbers.
  std::int32_t Combined(std::string_view prefix) {
    // Names are right-aligned in eight characters: "_" gives four blanks and "_101", an empty
    // prefix gives five blanks and "101". The records are appended to parts_, so a second call in
    // the same test needs parts_ cleared first.
    for (int e = 1; e <= 3; ++e)
      parts_.push_back(Member(std::string(5 - prefix.size(), ' ') + std::string(prefix) + std::to_string(100 + e),
                              j1_, j2_, {{e, 5.0f, "I0600300", "STEEL355"}}, {-1, -1}));
    return Member("    M101", j1_, j2_,
                  {{1, 5.0f, "I0600300", "STEEL355"}, {2, 5.0f, "I0600300", "STEEL355"},
                   {3, 5.0f, "I0600300", "STEEL355"}},
                  {-1, -1});
  }
  // Five one-element members of elements 4 to 8 in the set SETOFFIV.
  std::vector<std::int32_t> FiveInASet() {
    // Each member repeats its one element in three entries of lengths 0, 5 and 0, so an assignment
    // has to change three names per member. The name pattern leaves room for one digit only.
    std::vector<std::int32_t> v;
    for (int e = 4; e <= 8; ++e)
      v.push_back(Member("    B10" + std::to_string(e),
                         j1_, j2_,
                         {{e, 0.0f, "I0600300", "STEEL355"}, {e, 5.0f, "I0600300", "STEEL355"},
                          {e, 0.0f, "I0600300", "STEEL355"}},
                         {-1, -1}));
    MemberSet("SETOFFIV", v);
    return v;
  }
  // Reads up to 150 names of eight characters and removes leading blanks, so right-aligned names
  // compare as plain text. A blank entry stays in the result as an empty string, because erasing
  // up to npos clears it.
  static std::vector<std::string> Names(std::string_view field, std::int32_t rec) {
    std::vector<std::string> v;
    for (const auto& t : dbx::GetTexts(dbx::Resolve(field), rec, 150, 8)) {
      std::string n(strlib::Trimmed(t));
      v.push_back(n.erase(0, n.find_first_not_of(' ')));
    }
    return v;
  }
  static int Amat(std::string_view action) { return Run(modelling::KCAMAT, action); }
  static int Asec(std::string_view action) { return Run(modelling::KCASEC, action); }

  std::int32_t j1_ = 0, j2_ = 0;
  std::vector<std::int32_t> parts_;
};

// ---- materials ---------------------------------------------------------------------

TEST_F(AssignCommands, MaterialOfACombinedMemberAndItsElements) {
  for (std::string_view prefix : {"_", ""}) {
    SCOPED_TRACE(std::string(prefix));
    parts_.clear();
    const std::int32_t m = Combined(prefix);
    Text("MatNam", "STEEL420");
    Text("MemNam", "M101");
    // Only M101 is named, yet the members of elements 101 to 103 must follow, whether or not their
    // names carry the underscore. The message still speaks of one member.
    EXPECT_EQ(Amat("Ass+Mem+Mat+Acc"), 0);
    EXPECT_EQ(Level("Material assigned to Member     M101."), 0);
    EXPECT_THAT(Lines(), ElementsAre("Material assigned to Member     M101."));
    EXPECT_THAT(Names("MEM.MAT", m), ElementsAre("STEEL420", "STEEL420", "STEEL420"));
    for (std::int32_t p : parts_) EXPECT_THAT(Names("MEM.MAT", p), ElementsAre("STEEL420"));
    // The dialog shows entry 2 of the member's materials.
    Text("MatNam", "STEEL355");
    // MatNam holds the other material beforehand, so STEEL420 can only appear if the action reads
    // it from the member.
    EXPECT_EQ(Amat("Ass+Mem+Mat+Upd"), 0);
    EXPECT_EQ(Shown("MatNam"), "STEEL420");
    // The names of the first round go out of the way of the second.
    for (std::int32_t r : parts_) dbx::PutText(dbx::Resolve("MEM.NAM"), r, "    GONE" + std::to_string(r), 8);
    dbx::PutText(dbx::Resolve("MEM.NAM"), m, "   OLD" + std::to_string(m), 8);
  }
}

TEST_F(AssignCommands, MaterialOfAMemberSet) {
  const std::vector<std::int32_t> five = FiveInASet();
  Text("MatNam", "STEEL420");
  Text("MemNam", "SETOFFIV");
  EXPECT_EQ(Amat("Ass+Mem+Mat+Acc"), 0);
  // With more than one member changed, the message gives the count instead of the set name. It is
  // right-aligned in four columns here, but in five in the section dialog.
  EXPECT_EQ(Level("Material assigned to    5 Members."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Material assigned to    5 Members."));
  for (std::int32_t r : five) EXPECT_THAT(Names("MEM.MAT", r), ElementsAre("STEEL420", "STEEL420", "STEEL420"));
  // The dialog opens with the material last assigned.
  Clear("MatNam");
  EXPECT_EQ(Amat("Ass+Mem+Upd"), 0);
  EXPECT_EQ(Shown("MatNam"), "STEEL420");
}

TEST_F(AssignCommands, RefusedMaterialsChangeNothing) {
  const std::int32_t m = Member("    M201", j1_, j2_, OneElement("I0600300", 5.0f), {-1, -1});
  Text("MatNam", "STEEL420");
  // The deletion acts on the name just typed into MatNam. The deleted material is still told apart
  // from an unknown one, hence the two different messages below.
  Mat("Del+Mat+Acc");
  Lines();
  struct Case {
    const char* material;
    const char* line;
  };
  for (const Case& c : {Case{"STEEL420", "Material STEEL420 has been deleted."},
                        Case{"NOMATERI", "Material NOMATERI does not exist."}}) {
    Text("MatNam", c.material);
    Text("MemNam", "M201");
    EXPECT_EQ(Amat("Ass+Mem+Mat+Acc"), 1);
    EXPECT_EQ(Level(c.line), 1);
    EXPECT_THAT(Lines(), ElementsAre(c.line));
    // S355 is the material OneElement gives its three entries, not the STEEL355 created in SetUp.
    EXPECT_THAT(Names("MEM.MAT", m), ElementsAre("S355", "S355", "S355"));
  }
  // A member that is not there: a notice, status 0.
  Text("MatNam", "STEEL355");
  Text("MemNam", "NOMEMBER");
  EXPECT_EQ(Amat("Ass+Mem+Mat+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Member NOMEMBER does not exist."));
  EXPECT_EQ(Amat("Ass+Mem+Mat+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Member NOMEMBER does not exist."));
  EXPECT_EQ(Shown("MatNam"), "(none)");
}

TEST_F(AssignCommands, MaterialOfTheCommonDirectoryAndOfTwoEntryMembers) {
  Dir(1);
  // Created while directory 1 is current, then assigned with directory 2 current, which shows that
  // the lookup reaches beyond the current directory.
  Material("COMMON01");
  Dir(2);
  const std::int32_t one = Member("    M301", j1_, j2_, {{1, 15.0f, "I0600300", "STEEL355"}});
  const std::int32_t two =
      Member("    M302", j1_, j2_, {{4, 7.5f, "I0600300", "STEEL355"}, {5, 7.5f, "I0600300", "STEEL420"}});
  MemberSet("SETOFTWO", {one, two});
  Text("MatNam", "COMMON01");
  Text("MemNam", "SETOFTWO");
  // M302 is skipped with a notice while the status stays 0. That leaves one changed member out of
  // two, so the summary uses the singular form with the typed name, here the set's.
  EXPECT_EQ(Amat("Ass+Mem+Mat+Acc"), 0);
  // A member of two entries has no material of its own: it keeps both and
  // is not counted.
  EXPECT_THAT(Lines(), ElementsAre("Member     M302 has two segments: material not changed",
                                   "Material assigned to Member SETOFTWO."));
  EXPECT_THAT(Names("MEM.MAT", one), ElementsAre("COMMON01"));
  EXPECT_THAT(Names("MEM.MAT", two), ElementsAre("STEEL355", "STEEL420"));
  // Picking the material of a member up: an empty name writes nothing.
  Clear("MatNam");
  Text("MemNam", "M301");
  EXPECT_EQ(Amat("Ass+Mem+Mat+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  EXPECT_EQ(Shown("MatNam"), "COMMON01");
}

// ---- sections -----------------------------------------------------------------------

TEST_F(AssignCommands, APipeOnAnIMemberResetsItsChordData) {
  const std::int32_t m = Member("    M401", j1_, j2_, OneElement("I0600300", 15.0f), {-1, -1});
  SetInts("MEM.CHO", m, {7, 8});
  Text("SecNam", "I0800300");
  Text("MemNam", "M401");
  EXPECT_EQ(Asec("Ass+Mem+Sec+Acc"), 0);
  EXPECT_EQ(Level("Section assigned to Member     M401."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Section assigned to Member     M401."));
  // One I section for another changes nothing else.
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.STA"), m, 2), (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.CHO"), m, 2), (std::vector<std::int32_t>{7, 8}));
  Text("SecNam", "P1000X05");
  EXPECT_EQ(Asec("Ass+Mem+Sec+Acc"), 0);
  EXPECT_THAT(Names("MEM.SEC", m), ElementsAre("P1000X05", "P1000X05", "P1000X05"));
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.STA"), m, 2), (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.CHO"), m, 2), (std::vector<std::int32_t>{-1, -1}));
}

TEST_F(AssignCommands, RefusedSectionsTouchNoMember) {
  const std::int32_t m = Member("    M501", j1_, j2_, OneElement("I0600300", 15.0f), {-1, -1});
  Text("SecNam", "I0800300");
  Sec("Del+Sec+Acc");
  Lines();
  struct Case {
    const char* section;
    const char* line;
  };
  for (const Case& c : {Case{"RINGT001", "Section RINGT001 is a ring stiffener."},
                        Case{"I0800300", "Section I0800300 has been deleted."},
                        Case{"NOSECTIO", "Section NOSECTIO does not exist."}}) {
    // Both actions must refuse alike, giving six runs in all, each with exactly one line and the
    // member's three sections unchanged.
    for (const char* action : {"Ass+Mem+Sec+Acc", "Ass+Mem+Sel+Acc"}) {
      Text("SecNam", c.section);
      Text("MemNam", "M501");
      EXPECT_EQ(Asec(action), 1) << c.section << " " << action;
      EXPECT_EQ(Level(c.line), 1);
      EXPECT_THAT(Lines(), ElementsAre(c.line));
      EXPECT_THAT(Names("MEM.SEC", m), ElementsAre("I0600300", "I0600300", "I0600300"));
    }
  }
  Text("SecNam", "I0600300");
  Text("MemNam", "NOMEMBER");
  // The section is valid again, so the member alone causes the refusal. Status is 1 here, whereas
  // the material dialog returns 0 for the same missing member.
  EXPECT_EQ(Asec("Ass+Mem+Sec+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member NOMEMBER does not exist."));
  EXPECT_EQ(Asec("Ass+Mem+Sec+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Member NOMEMBER does not exist."));
  EXPECT_EQ(Shown("SecNam"), "(none)");
  // A set without members names no member either.
  MemberSet("EMPTYSET", {});
  Text("MemNam", "EMPTYSET");
  EXPECT_EQ(Asec("Ass+Mem+Sec+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member EMPTYSET does not exist."));
  // An unknown action is reported with the dialog's name and the action text, but the status
  // remains 0.
  EXPECT_EQ(Asec("Ass+Mem+Nop"), 0);
  EXPECT_THAT(Lines(), ElementsAre("KCASEC Action not implemented: Ass+Mem+Nop"));
}

TEST_F(AssignCommands, SectionOfAMemberSetAndOfACombinedMember) {
  const std::vector<std::int32_t> five = FiveInASet();
  Text("SecNam", "I0800300");
  Text("MemNam", "SETOFFIV");
  EXPECT_EQ(Asec("Ass+Mem+Sec+Acc"), 0);
  EXPECT_EQ(Level("Section assigned to     5 Members."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Section assigned to     5 Members."));
  for (std::int32_t r : five) EXPECT_THAT(Names("MEM.SEC", r), ElementsAre("I0800300", "I0800300", "I0800300"));

  // Elements 1 to 3 do not overlap the set's 4 to 8, and parts_ is still empty because every test
  // gets a new fixture object. SecNam keeps I0800300 from the set.
  const std::int32_t m = Combined("_");
  Text("MemNam", "M101");
  EXPECT_EQ(Asec("Ass+Mem+Sec+Acc"), 0);
  EXPECT_THAT(Names("MEM.SEC", m), ElementsAre("I0800300", "I0800300", "I0800300"));
  for (std::int32_t p : parts_) EXPECT_THAT(Names("MEM.SEC", p), ElementsAre("I0800300"));
}

TEST_F(AssignCommands, OkWithoutASectionPicksTheMembersSectionUp) {
  const std::int32_t m = Member("    M601", j1_, j2_, OneElement("I0600300", 15.0f), {-1, -1});
  Text("SecNam", "P1000X05");
  EXPECT_EQ(Asec("Ass+Mem+Upd"), 0);
  // Typing a name does not make the dialog remember it: with nothing assigned or picked up yet,
  // opening blanks the field. This needs a state free of sections assigned by earlier tests.
  EXPECT_EQ(Shown("SecNam"), "");
  Clear("SecNam");
  Text("MemNam", "M601");
  // An empty SecNam turns OK into a read: the member's section goes into the field, with no
  // message and no change to the record.
  EXPECT_EQ(Asec("Ass+Mem+Sec+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  EXPECT_THAT(Names("MEM.SEC", m), ElementsAre("I0600300", "I0600300", "I0600300"));
  Text("SecNam", "P1000X05");
  EXPECT_EQ(Asec("Ass+Mem+Upd"), 0);
  // The section picked up above is now the remembered one, so opening the dialog replaces the
  // typed P1000X05 with it.
  EXPECT_EQ(Shown("SecNam"), "I0600300");
  // Show names the member's section too.
  Clear("SecNam");
  EXPECT_EQ(Asec("Ass+Mem+Sec+Upd"), 0);
  EXPECT_EQ(Shown("SecNam"), "I0600300");
}

}  // namespace
}  // namespace modtest
