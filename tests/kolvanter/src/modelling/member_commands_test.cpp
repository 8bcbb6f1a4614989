// The member commands on small frames built in each test: creation,
// change and deletion of members, their local axes by every kind of
// guide, and the stiffness values at their node positions.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Pointwise;
using ::testing::FloatNear;

// The helpers pair up with the callbacks: Mem() runs creation and deletion, Loc() the local axes
// and Stf() the stiffness values. A test fills the dialog fields, runs an action and then checks
// the record, the message level and the lines.
class MemberCommands : public ModellingTest {
 protected:
  void SetUp() override {
    ModellingTest::SetUp();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    kolvanter::session::kvunit.isess = 4;
    Lines();
  }
  // A one-element member NAME of element E from joint A to joint B, its
  // local axes x along A->B, with the transfer's 8 stiffness values.
  std::int32_t Basic(std::string_view name, std::int32_t e, std::int32_t a, std::int32_t b) {
    // One element has two node positions, and each has four kinds of stiffness, hence room for 8
    // values. The -1.0 written next marks them as not assigned.
    const std::int32_t m = BasicMember(name, e, a, b, "      P1", "    S355", 8);
    SetReals("MEM.STF", m, std::vector<float>(8, -1.0f));
    return m;
  }
  // V is taken by value, and its size serves as the number of values to write. A test must
  // therefore pass the whole field, not just the part it wants to change.
  static void SetReals(std::string_view field, std::int32_t rec, std::vector<float> v) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
  }
  // Twelve values: the x axis, the y axis and the z axis with three components each, then three
  // that stay zero in these tests.
  static std::vector<float> Cos(std::int32_t rec) { return dbx::GetReals(dbx::Resolve("MEM.COS"), rec, 12); }
  static int Mem(std::string_view action) { return Run(modelling::KCCMEM, action); }
  static int Loc(std::string_view action) { return Run(modelling::KCMLOC, action); }
  static int Stf(std::string_view action) { return Run(modelling::KCMSTF, action); }
  static std::vector<float> ShownReals(std::string_view ident) {
    std::vector<float> v(200, 0.0f);
    int n = 0, st = 0;
    lorvix::XSGRVC(ident, v, 200, n, st);
    // Cuts the buffer to the number of values delivered. A negative count would turn into a huge
    // size in the cast, so it is raised to zero first.
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }
  static void PutList(std::string_view ident, const std::vector<float>& v) {
    int n = 0, st = 0;
    lorvix::XSPRVC(ident, v, static_cast<int>(v.size()), n, st);
    // A failed assertion here leaves this helper, not the test that called it; the test runs on
    // with the failure recorded.
    ASSERT_EQ(st, 0);
  }
};

// ---- creation, change and deletion -------------------------------------------

TEST_F(MemberCommands, CreateCombinesAStraightChainAndShowsIt) {
  // Four joints on one vertical line, at heights 0, 4, 7 and 10. The elements 7, 8 and 9 join them
  // end to end, so a straight path leads from J1 to J2.
  const std::int32_t j1 = Joint("      J1", {1, 2, 0}), ja = Joint("      JA", {1, 2, 4}),
                     jb = Joint("      JB", {1, 2, 7}), j2 = Joint("      J2", {1, 2, 10});
  Basic("       7", 7, j1, ja);
  Basic("       8", 8, ja, jb);
  Basic("       9", 9, jb, j2);
  Lines();
  Text("Option", "Single");
  Text("MemNam", "MEMBER01");
  Text("MemTxt", "Leg A1");
  Text("Jnt1", "J1");
  Text("Jnt2", "J2");
  EXPECT_EQ(Mem("Cre+Mem+Acc"), 0);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Number of members combined........... :      3"));
  const std::int32_t m = Rec("MEM", "MEMBER01");
  ASSERT_GT(m, 0);
  // The combined member runs between the outer joints. JA and JB, where the elements meet, are not
  // among its two.
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.JNT"), m, 2), ElementsAre(j1, j2));
  // The same name again is refused; a change builds it anew.
  EXPECT_EQ(Mem("Cre+Mem+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member MEMBER01 already exist."));
  // Show puts the description and the joints back into the dialog.
  Clear("MemTxt");
  // Emptied so that the values checked below must come from the stored member and not from the
  // earlier input.
  Clear("Jnt1");
  Clear("Jnt2");
  EXPECT_EQ(Mem("Cha+Mem+Sho+Upd"), 0);
  EXPECT_EQ(Shown("MemTxt"), "Leg A1");
  // The joint names come back at their full width of eight characters, with the leading blanks
  // that were not typed.
  EXPECT_EQ(Shown("Jnt1"), "      J1");
  EXPECT_EQ(Shown("Jnt2"), "      J2");
}

TEST_F(MemberCommands, JointsNotJoinedByALineGiveNoMember) {
  const std::int32_t j1 = Joint("      J1", {0, 0, 0}), ja = Joint("      JA", {0, 0, 4});
  Joint("      J2", {5, 0, 4});
  // The single element ends at JA. J2 lies 5 to the side at the same height and no element reaches
  // it, so there is no chain to combine.
  Basic("       7", 7, j1, ja);
  Lines();
  Text("Option", "Single");
  Text("MemNam", "MEMBER01");
  Text("MemTxt", "None");
  Text("Jnt1", "J1");
  Text("Jnt2", "J2");
  EXPECT_EQ(Mem("Cre+Mem+Acc"), 1);
  const auto lines = Lines();
  // Guards the lines.back() below, which needs at least one line.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(Has(lines, "No previous Members combined."));
  EXPECT_EQ(lines.back(), "Member MEMBER01 does not exist.");
  // The refused creation must not leave a record behind under the new name.
  EXPECT_EQ(Rec("MEM", "MEMBER01"), -1);
}

TEST_F(MemberCommands, RefusedCreationsAndChanges) {
  // Two joints without an element between them are enough here, since each case is refused before
  // a member is built.
  Joint("      J1", {0, 0, 0});
  Joint("      J2", {0, 0, 4});
  struct Case {
    std::string action, name, jnt1, jnt2, line;
  };
  const Case cases[] = {
      {"Cre+Mem+Acc", "MEMBER01", "J1", "", "Member name has not been specified"},
      {"Cre+Mem+Acc", "MEMBER01", "J1", "JX", "Joint       JX does not exist."},
      {"Cre+Mem+Acc", "MEMBER01", "JX", "J2", "Joint       JX does not exist."},
      {"Cha+Mem+Acc", "MEMBER01", "J1", "J2", "Member MEMBER01 does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Text("Option", "Single");
    Text("MemNam", c.name);
    Text("MemTxt", "None");
    Text("Jnt1", c.jnt1);
    // The fields keep their contents from one case to the next, so an empty second joint has to be
    // cleared explicitly.
    if (c.jnt2.empty()) Clear("Jnt2");
    else Text("Jnt2", c.jnt2);
    EXPECT_EQ(Mem(c.action), 1);
    EXPECT_EQ(Level(c.line), 1);
    EXPECT_THAT(Lines(), ElementsAre(c.line));
  }
  // An unknown action is reported but is no error: the status is 0.
  EXPECT_EQ(Mem("Cre+Mem+Xyz+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("KCCMEM Action not implemented: Cre+Mem+Xyz+Acc"));
}

TEST_F(MemberCommands, DeleteKeepsTheRecordWithANegativeKey) {
  const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {0, 0, 4});
  const std::int32_t m = Basic("MEMBER01", 7, j1, j2);
  Lines();
  Text("MemNam", "MEMBER01");
  // The second round deletes a member that is already deleted. It must give the same message and
  // leave the key at -4; a plain change of sign would bring it back to 4.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Mem("Del+Mem+Acc"), 0);
    EXPECT_EQ(Level("Member MEMBER01 deleted."), 0);
    EXPECT_THAT(Lines(), ElementsAre("Member MEMBER01 deleted."));
    EXPECT_EQ(Int("MEM.KEY", m), -4);
    // The deletion must leave the current directory as it found it.
    EXPECT_EQ(dbx::CurrentDir(), 2);
  }
  // The name stays taken.
  Text("Option", "Single");
  Text("MemTxt", "None");
  Text("Jnt1", "J1");
  Text("Jnt2", "J2");
  EXPECT_EQ(Mem("Cre+Mem+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member MEMBER01 already exist."));
  // No member of this name was made, so here the deletion itself is refused.
  Text("MemNam", "MEMBER09");
  EXPECT_EQ(Mem("Del+Mem+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Delete is specified but Member  MEMBER09  does not exist."));
}

TEST_F(MemberCommands, CombineAutomaticNeedsNoNames) {
  const std::int32_t j1 = Joint("      J1", {0, 0, 0}), ja = Joint("      JA", {0, 0, 4}),
                     j2 = Joint("      J2", {0, 0, 10});
  const std::int32_t a = Basic("       7", 7, j1, ja);
  Basic("       8", 8, ja, j2);
  Lines();
  Text("Option", "Combine Automatic");
  // In this mode the callback finds the chains by itself. With the fields empty, a name check
  // meant for "Single" would show up in the lines checked below.
  for (std::string_view id : {"MemNam", "MemTxt", "Jnt1", "Jnt2"}) Clear(id);
  EXPECT_EQ(Mem("Cre+Mem+Acc"), 0);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Combining aligned members............ Please wait"));
  EXPECT_FALSE(Has(lines, "Member name has not been specified"));
  (void)a;
}

// ---- local axes ---------------------------------------------------------------------

TEST_F(MemberCommands, GlobalXGuidesAVerticalMemberAndShowTellsIt) {
  // The member points straight up, so its x axis is (0, 0, 1) and the global X direction is at
  // right angles to it.
  const std::int32_t m = Basic("MEMBER01", 7, Joint("      J1", {0, 0, 0}), Joint("      J2", {0, 0, 10}));
  Lines();
  Text("MemNam", "MEMBER01");
  Text("Global", "X direction");
  Text("Local", "y axis");
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
  // The guide (1, 0, 0) becomes the y axis as it stands, and z = x × y = (0, 0, 1) × (1, 0, 0) =
  // (0, 1, 0).
  EXPECT_THAT(Cos(m), ElementsAre(0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0));
  EXPECT_EQ(Level("Local Coordinate system assigned to Member MEMBER01."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Local Coordinate system assigned to Member MEMBER01."));
  // Other choices are put in the dialog first, so that the show has to replace both.
  Text("Global", "Point");
  Text("Local", "z axis");
  EXPECT_EQ(Loc("Ass+Mem+Loc+Upd"), 0);
  EXPECT_EQ(Shown("Global"), "X direction");
  EXPECT_EQ(Shown("Local"), "y axis");
  // The vector fields show the stored y axis, although the dialog names a global direction.
  EXPECT_EQ(ShownReal("Xv"), 1.0f);
  EXPECT_EQ(ShownReal("Yv"), 0.0f);
  EXPECT_EQ(ShownReal("Zv"), 0.0f);
  // A guide along the member changes nothing.
  Text("Global", "Z direction");
  Text("Local", "y axis");
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
  // A badly placed guide is a warning: the level is 2, the call still returns 0, and the axes
  // assigned before stay in place.
  EXPECT_EQ(Level("Guiding point/vector not properly placed."), 2);
  EXPECT_THAT(Lines(), ElementsAre("Guiding point/vector not properly placed.",
                                   "Local coordinate system not updated for member MEMBER01"));
  EXPECT_THAT(Cos(m), ElementsAre(0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0));
}

TEST_F(MemberCommands, EveryGuideOnAnInclinedMember) {
  // x = (0.6, 0.8, 0); a vertical guide gives y = (0, 0, 1) and
  // z = x × y = (0.8, -0.6, 0); as the z axis it gives z = (0, 0, 1) and
  // y = (-0.8, 0.6, 0).
  const std::int32_t j1 = Joint("      J1", {1, 2, 3}), j2 = Joint("      J2", {4, 6, 3});
  Joint("      JG", {7, 1, 9});
  const std::int32_t m = Basic("MEMBER01", 7, j1, j2);
  const std::vector<float> yUp = {0.6f, 0.8f, 0, 0, 0, 1, 0.8f, -0.6f, 0, 0, 0, 0};
  const std::vector<float> zUp = {0.6f, 0.8f, 0, -0.8f, 0.6f, 0, 0, 0, 1, 0, 0, 0};
  struct Case {
    std::string global, local;
    std::vector<std::pair<std::string, float>> reals;
    const std::vector<float>& expected;
  };
  // A guide need not have unit length, as (0, 0, 2) shows, nor be at right angles to the member.
  // The point (2.5, 4, 8) lies at (1.5, 2, 5) from J1; 2.5 of that runs along x, and taking off
  // 2.5 * (0.6, 0.8, 0) = (1.5, 2, 0) leaves (0, 0, 5), which is again straight up.
  const Case cases[] = {
      {"Z direction", "y axis", {}, yUp},
      {"Z direction", "z axis", {}, zUp},
      {"Direction", "y axis", {{"Xv", 0}, {"Yv", 0}, {"Zv", 2}}, yUp},
      // A point above the member's middle.
      {"Point", "y axis", {{"Xg", 2.5f}, {"Yg", 4}, {"Zg", 8}}, yUp},
      {"Point", "z axis", {{"Xg", 2.5f}, {"Yg", 4}, {"Zg", 8}}, zUp},
  };
  Text("MemNam", "MEMBER01");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.global + " " + c.local);
    Text("Global", c.global);
    Text("Local", c.local);
    for (const auto& [id, v] : c.reals) Value(id, v);
    EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
    // The axes are the result of square roots and divisions, so they are compared within 1e-6 and
    // not exactly.
    EXPECT_THAT(Cos(m), Pointwise(FloatNear(1e-6f), c.expected));
    Lines();
  }
  // A joint (7, 1, 9): b = (6, -1, 6) from J1, z = x × b normalised.
  Text("Global", "Joint");
  Text("Local", "y axis");
  Text("Node", "JG");
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
  // The components of (0.6, 0.8, 0) × (6, -1, 6) are 0.8 * 6, -0.6 * 6 and 0.6 * -1 - 0.8 * 6,
  // giving (4.8, -3.6, -5.4) with a length of about 8.07.
  const float zx = 4.8f, zy = -3.6f, zz = -0.6f - 4.8f;
  const float zn = std::sqrt(zx * zx + zy * zy + zz * zz);
  const auto c = Cos(m);
  EXPECT_NEAR(c[6], zx / zn, 1e-6);
  EXPECT_NEAR(c[7], zy / zn, 1e-6);
  EXPECT_NEAR(c[8], zz / zn, 1e-6);
  // y = z × x lies on the joint's side.
  EXPECT_GT(c[3] * 6 + c[4] * -1 + c[5] * 6, 0.0f);
  Lines();
  // A guide through end 1, and a vector of zero length, fail.
  for (const auto& [global, reals] :
       {std::pair<std::string, std::vector<float>>{"Point", {1, 2, 3}}, {"Direction", {0, 0, 0}}}) {
    SCOPED_TRACE(global);
    Text("Global", global);
    // The mode decides which three fields are read: "Xg", "Yg" and "Zg" for a point, "Xv", "Yv"
    // and "Zv" for a direction.
    const bool point = global == "Point";
    Value(point ? "Xg" : "Xv", reals[0]);
    Value(point ? "Yg" : "Yv", reals[1]);
    Value(point ? "Zg" : "Zv", reals[2]);
    EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
    // Just the first line is compared, because a second one naming the member follows the warning.
    EXPECT_EQ(Lines().front(), "Guiding point/vector not properly placed.");
  }
  Text("Global", "Joint");
  Text("Node", "JX");
  // An unknown guide joint ends the call with status 1, unlike a badly placed guide, which gives
  // 0.
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Joint       JX does not exist."));
}

TEST_F(MemberCommands, GuideToleranceGrowsWithTheMemberLength) {
  // Up to a length of 100 the guide must make a sine above 0.001 L with
  // the member; beyond, above 0.1.
  struct Case {
    float length, sine;
    bool placed;
  };
  // Each length is tried on both sides of its limit. For 50 the limit is 0.001 * 50 = 0.05,
  // between 0.04 and 0.06; for 200 it is held at 0.1 instead of growing to 0.2, so 0.11 is
  // accepted.
  const Case cases[] = {{200, 0.09f, false}, {200, 0.11f, true}, {50, 0.04f, false}, {50, 0.06f, true}};
  int k = 0;
  for (const Case& c : cases) {
    // Puts length and sine into one number for the failure message: 2000.09 is length 200 with
    // sine 0.09.
    SCOPED_TRACE(c.length * 10 + c.sine);
    // All four members stay in the model, so each needs its own names. The last two characters,
    // such as "L0", are reused for the joints, which keeps these at eight characters: "     AL0"
    // and "     BL0".
    const std::string n = "      L" + std::to_string(k++);
    const std::int32_t m = Basic(n, 7, Joint("     A" + n.substr(6), {3, 1, 2}),
                                 Joint("     B" + n.substr(6), {3 + c.length, 1, 2}));
    Text("MemNam", n);
    Text("Global", "Direction");
    Text("Local", "y axis");
    // The member lies along X, so a unit vector whose Y component is the sine makes exactly that
    // angle with it.
    Value("Xv", std::sqrt(1 - c.sine * c.sine));
    Value("Yv", c.sine);
    Value("Zv", 0);
    Lines();
    EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
    EXPECT_EQ(Has(Lines(), "Guiding point/vector not properly placed."), !c.placed);
    if (c.placed) {
      // Once the part along the member is taken off, the guide is (0, 1, 0), however small its
      // angle was. Index 4 is the Y component of the y axis.
      EXPECT_NEAR(Cos(m)[4], 1.0f, 1e-5);
    }
  }
}

TEST_F(MemberCommands, SectionAxesTurnTheMemberAxes) {
  // The section's unit vector 5 = (0, 0, 1) on a member along X:
  // "Section z axis" puts y along it, "Section y axis" puts z along it,
  // and "z axis" turns once more.
  acctest::Put("GUNIVEC", {5, 0, 0, 1});
  acctest::ReadBack();
  const std::int32_t m = Basic("MEMBER01", 7, Joint("      J1", {2, 3, 4}), Joint("      J2", {12, 3, 4}));
  // Links the member to vector 5, the number given first in the record above.
  dbx::PutInt(dbx::Resolve("MEM.LOC"), m, 5);
  struct Case {
    std::string global, local;
    std::vector<float> expected;
  };
  // With x = (1, 0, 0), y = (0, 0, 1) gives z = x × y = (0, -1, 0) in the first row. In the
  // second, z = (0, 0, 1) gives y = z × x = (0, 1, 0). The third makes that y the new z axis, and
  // y becomes (0, 1, 0) × (1, 0, 0) = (0, 0, -1).
  const Case cases[] = {
      {"Section z axis", "y axis", {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0}},
      {"Section y axis", "y axis", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
      {"Section y axis", "z axis", {1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0}},
  };
  Text("MemNam", "MEMBER01");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.global + " " + c.local);
    Text("Global", c.global);
    Text("Local", c.local);
    EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
    EXPECT_THAT(Cos(m), Pointwise(FloatNear(1e-6f), c.expected));
    Lines();
  }
  // No vector with number 99 was put in, so the lookup fails. This ends the call with status 1
  // instead of a warning.
  dbx::PutInt(dbx::Resolve("MEM.LOC"), m, 99);
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 1);
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  // Just the start of the line is compared, so the test does not depend on the details that follow
  // it.
  EXPECT_TRUE(lines.back().starts_with("KCMLOC Error from QIFTOOL")) << lines.back();
}

TEST_F(MemberCommands, ChordPlaneGuidesABrace) {
  const std::int32_t j0 = Joint("      J0", {0, 0, 0}), jb = Joint("      JB", {0, 3, 4}),
                     jc = Joint("      JC", {10, 0, 0});
  const std::int32_t brace = Basic("BRACE001", 7, j0, jb), chord = Basic("CHORD001", 8, j0, jc);
  // A second member between the same two joints as the brace, used at the end as a chord that
  // cannot guide it.
  const std::int32_t twin = Basic("TWIN0001", 9, j0, jb);
  Lines();
  Text("Global", "Chord plane");
  Text("Local", "y axis");
  Text("MemNam", "BRACE001");
  // Without a chord the member is passed over.
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
  // A missing chord gives a message, but the status stays 0.
  EXPECT_THAT(Lines(), ElementsAre("No Chord member available for Member BRACE001."));
  // x = (0, 0.6, 0.8), the chord's far joint at (10, 0, 0): y = (1, 0, 0).
  SetInts("MEM.CHO", brace, {-1, chord});
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
  // The chord is at right angles to the brace, so its direction is the y axis unchanged, and z =
  // (0, 0.6, 0.8) × (1, 0, 0) = (0, 0.8, -0.6).
  EXPECT_THAT(Cos(brace), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0.6f, 0.8f, 1, 0, 0, 0, 0.8f,
                                                                          -0.6f, 0, 0, 0}));
  Lines();
  // A chord between the member's own joints gives no plane.
  SetInts("MEM.CHO", brace, {twin, -1});
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
  // The twin's far joint is JB, which lies on the brace's own axis. The guide therefore makes no
  // angle with the member and is refused like any other along it.
  EXPECT_EQ(Lines().front(), "Guiding point/vector not properly placed.");
}

TEST_F(MemberCommands, LocalAxesOfSeveralMembersAndRefusals) {
  const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {5, 0, 0}),
                     j3 = Joint("      J3", {5, 5, 0});
  const std::int32_t a = Basic("MEMBER01", 7, j1, j2), b = Basic("MEMBER02", 8, j2, j3);
  // The set's name goes into the member field below, and one accept then works on both members.
  MemberSet("PAIR0001", {a, b});
  Lines();
  Text("MemNam", "PAIR0001");
  Text("Global", "Z direction");
  Text("Local", "z axis");
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Local Coordinate system assigned to     2 Members."));
  // MEMBER02 runs along Y, so z = (0, 0, 1) gives y = z × x = (-1, 0, 0). Each member gets axes
  // from its own direction, not a copy of the first one's.
  EXPECT_THAT(Cos(b), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}));
  // Show on a system that none of the axis rules fits.
  SetReals("MEM.COS", a, {0.6f, 0.8f, 0, -0.8f, 0.6f, 0, 0, 0, 1, 0, 0, 0});
  Text("MemNam", "MEMBER01");
  // Takes the second joint from MEMBER02 for the accept further down. The shows in between read
  // MEMBER01 and are not affected.
  SetInts("MEM.JNT", b, {j2, -1});
  EXPECT_EQ(Loc("Ass+Mem+Loc+Upd"), 0);
  EXPECT_EQ(Shown("Global"), "Y direction");
  EXPECT_EQ(Shown("Local"), "y axis");
  SetReals("MEM.COS", a, {0.6f, 0.8f, 0, -0.6f, 0.48f, 0.64f, 0.512f, -0.384f, 0.768f, 0, 0, 0});
  EXPECT_EQ(Loc("Ass+Mem+Loc+Upd"), 0);
  // The stored y axis (-0.6, 0.48, 0.64) follows no global direction, so the show falls back on a
  // free vector and puts the axis itself in its fields; 0.48 is the Y component.
  EXPECT_EQ(Shown("Global"), "Direction");
  EXPECT_EQ(Shown("Local"), "y axis");
  EXPECT_FLOAT_EQ(ShownReal("Yv"), 0.48f);
  // A member without its second joint ends the call.
  Text("MemNam", "MEMBER02");
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("KCMLOC Member not properly connected.      2"));
  Text("MemNam", "MEMBER09");
  EXPECT_EQ(Loc("Ass+Mem+Loc+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member MEMBER09 does not exist."));
  // With the same missing name the show prints the same line as the accept, but it returns 0 where
  // the accept returns 1.
  EXPECT_EQ(Loc("Ass+Mem+Loc+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Member MEMBER09 does not exist."));
  EXPECT_EQ(Loc("Ass+Mem+Loc+Sel+Upd+Extra"), 0);
  EXPECT_THAT(Lines(), ElementsAre("KCMLOC Action not implemented: ************"));
  // This action is passed over without any message, unlike the unknown one before it.
  EXPECT_EQ(Loc("Ass+Mem+Upd"), 0);
  EXPECT_TRUE(Lines().empty());
}

// ---- stiffness ----------------------------------------------------------------------

TEST_F(MemberCommands, StiffnessOfAFreshOneElementMember) {
  const std::int32_t m = Basic("MEMBER01", 7, Joint("      J1", {0, 0, 0}), Joint("      J2", {0, 0, 4}));
  Lines();
  Text("LatRot", "Lateral");
  Text("InOut", "In-plane");
  EXPECT_EQ(Stf("Ass+Stf+Upd"), 0);
  // The test has not named a member, so the show puts "Current" in the name field. The values it
  // shows are the -1.0 of the one member there is, one for each end.
  EXPECT_EQ(Shown("MemNam"), "Current");
  EXPECT_THAT(ShownReals("STFarray"), ElementsAre(-1.0f, -1.0f));
  EXPECT_EQ(ShownReal("STFactor"), -1.0f);
  EXPECT_EQ(Shown("Distr"), "Same");
  // The value store keeps one kind of value per Ident: the row labels
  // reach a list that holds no values.
  EXPECT_EQ(Stf("Ass+Stf+Fil"), 0);
  lorvix::LxAiDelete("STFarray");
  EXPECT_EQ(Stf("Ass+Stf+Fil"), 0);
  // The labels are the joint names without their leading blanks, in the order of the node
  // positions.
  EXPECT_THAT(List("STFarray", 16), ElementsAre("J1", "J2"));
  // Rotational out-of-plane is the last block: positions 7 and 8.
  Text("MemNam", "MEMBER01");
  Text("LatRot", "Rotational");
  Text("InOut", "Out-of-plane");
  Text("Distr", "Same");
  Value("STFactor", 5.0f);
  EXPECT_EQ(Stf("Ass+Stf+Acc"), 0);
  // The values lie in four blocks, each with one value per node position: lateral in-plane,
  // lateral out-of-plane, rotational in-plane, rotational out-of-plane. With two positions the
  // last block starts after 3 * 2 = 6 values, and the others must keep their -1.0.
  EXPECT_THAT(Reals("MEM.STF", m), ElementsAre(-1, -1, -1, -1, -1, -1, 5, 5));
  EXPECT_EQ(Level("Stiffness properties assigned to 2 node positions on Member MEMBER01."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Stiffness properties assigned to 2 node positions on Member MEMBER01."));
}

TEST_F(MemberCommands, StiffnessProposesIndividualValues) {
  const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {0, 0, 4});
  const std::int32_t m = Basic("MEMBER01", 7, j1, j2);
  Text("MemNam", "MEMBER01");
  Text("LatRot", "Lateral");
  Text("InOut", "Out-of-plane");
  // Block 2 differs from its first value by 0.01 exactly, then by more.
  struct Case {
    float second;
    std::string distr;
  };
  // A spread of 0.01 still counts as one value for the whole member, and 0.02 does not.
  for (const Case& c : {Case{2.01f, "Same"}, Case{2.02f, "Individual"}}) {
    SCOPED_TRACE(c.second);
    // The 9s fill the three other blocks. A read from the wrong block would show 9 instead of 2.
    SetReals("MEM.STF", m, {9, 9, 2.0f, c.second, 9, 9, 9, 9});
    Text("Distr", "Same");
    // Choosing a member lets the callback propose the distribution from the stored values, so the
    // "Same" set above may be replaced. The "Pro" action further down reads the values too but
    // leaves that field alone.
    EXPECT_EQ(Stf("Ass+Stf+Nam+Upd"), 0);
    EXPECT_EQ(Shown("Distr"), c.distr);
    EXPECT_EQ(ShownReal("STFactor"), 2.0f);
    // A change of the kind keeps the user's choice.
    Text("Distr", "Same");
    EXPECT_EQ(Stf("Ass+Stf+Pro+Upd"), 0);
    EXPECT_EQ(Shown("Distr"), "Same");
  }
  // A name that yields nothing.
  Clear("MemNam");
  Text("Distr", "Same");
  Lines();
  Text("MemNam", "NOSUCH01");
  EXPECT_EQ(Stf("Ass+Stf+Nam+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Member NOSUCH01 does not exist."));
  // The accept fails on the unknown name with status 1, while the show above gives the same line
  // and status 0.
  EXPECT_EQ(Stf("Ass+Stf+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member NOSUCH01 does not exist."));
  EXPECT_EQ(Stf("Ass+Stf+Sel+Upd"), 0);
  EXPECT_EQ(Shown("MemNam"), "DEFAULT");
  EXPECT_EQ(Stf("Ass+Stf+Xyz"), 0);
  EXPECT_THAT(Lines(), ElementsAre("KCMSTF Action not implemented:  Ass+Stf+Xyz"));
}

TEST_F(MemberCommands, IndividualStiffnessSkipsMembersOfOtherNodeCounts) {
  // Members of 2, 3 and 2 elements: 3, 4 and 3 node positions.
  const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {0, 0, 6});
  // Makes a member of ELEMENTS elements numbered from FIRST, with room for four values at each
  // node position: 12 for two elements, 16 for three. The numbers 1 to 2, 3 to 5 and 6 to 7 keep
  // the three members from sharing an element.
  auto chain = [&](std::string_view name, int elements, int first) {
    std::vector<Segment> segs;
    for (int e = 0; e < elements; ++e) segs.push_back({first + e, 2.0f, "      P1", "    S355"});
    const std::int32_t r = Member(name, j1, j2, segs, {0, 0}, 4 * (elements + 1));
    SetReals("MEM.STF", r, std::vector<float>(static_cast<std::size_t>(4 * (elements + 1)), -1.0f));
    return r;
  };
  const std::int32_t a = chain("    MA01", 2, 1), b = chain("    MB01", 3, 3), c = chain("    MC01", 2, 6);
  MemberSet("THREE001", {a, b, c});
  Lines();
  Text("MemNam", "THREE001");
  Text("LatRot", "Rotational");
  Text("InOut", "In-plane");
  Text("Distr", "Individual");
  EXPECT_EQ(Stf("Ass+Stf+Nam+Upd"), 0);
  // The three members cannot share one list, so the user is told; the status stays 0.
  EXPECT_THAT(Lines(), ElementsAre("Selected Members has different number of nodes."));
  // The show left numbers in this list. They have to go before the labels can be put there, and
  // the labels before the numbers again.
  lorvix::LxAiDelete("STFarray");
  EXPECT_EQ(Stf("Ass+Stf+Nam+Fil"), 0);
  // The rows follow the first member of the set: its two joints and one interior position.
  EXPECT_THAT(List("STFarray", 16), ElementsAre("J1", "Int-1", "J2"));
  lorvix::LxAiDelete("STFarray");
  // Three values fit the members with three node positions. MB01 has four, so it is skipped and
  // not counted.
  PutList("STFarray", {1, 2, 3});
  EXPECT_EQ(Stf("Ass+Stf+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Stiffness properties assigned to node positions on 2 members."));
  // Rotational in-plane is the third block. With three positions it starts after 2 * 3 = 6 values,
  // so 1, 2 and 3 land at positions 7 to 9.
  EXPECT_THAT(Reals("MEM.STF", a), ElementsAre(-1, -1, -1, -1, -1, -1, 1, 2, 3, -1, -1, -1));
  EXPECT_THAT(Reals("MEM.STF", c), ElementsAre(-1, -1, -1, -1, -1, -1, 1, 2, 3, -1, -1, -1));
  EXPECT_THAT(Reals("MEM.STF", b), ElementsAreArray(std::vector<float>(16, -1.0f)));
  // "Same" changes each member over its own node count.
  Text("Distr", "Same");
  Value("STFactor", 7.0f);
  EXPECT_EQ(Stf("Ass+Stf+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Stiffness properties assigned to node positions on 3 members."));
  const auto vb = Reals("MEM.STF", b);
  // For MB01 the same block starts after 2 * 4 = 8 values and holds four, so indexes 8 to 11 are
  // all 7. An offset taken from the first member would miss them.
  EXPECT_THAT(std::vector<float>(vb.begin() + 8, vb.begin() + 12), ElementsAre(7, 7, 7, 7));
}

TEST_F(MemberCommands, StiffnessOfAMemberWithoutRoomIsLeftAlone) {
  // A member made without room for its stiffness values: it is not
  // written beyond what it holds and not counted.
  const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {0, 0, 6});
  // Two elements have three node positions and need 4 * 3 = 12 values, but the last argument gives
  // room for 8.
  const std::int32_t m = Member("    MA01", j1, j2, {{1, 3.0f, "      P1", "    S355"}, {2, 3.0f, "      P1", "    S355"}},
                                {0, 0}, 8);
  SetReals("MEM.STF", m, std::vector<float>(8, -1.0f));
  Lines();
  Text("MemNam", "MA01");
  Text("LatRot", "Lateral");
  // Lateral in-plane is the first block, and its three values would fit into the 8. The member is
  // still refused, so the check covers all four blocks and not just the chosen one.
  Text("InOut", "In-plane");
  Text("Distr", "Same");
  Value("STFactor", 3.0f);
  // Status 0 even though no member was changed. The count of 0 in the second line is what tells
  // the user.
  EXPECT_EQ(Stf("Ass+Stf+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Member     MA01 has no room for its stiffness values.",
                                   "Stiffness properties assigned to node positions on 0 members."));
  EXPECT_THAT(Reals("MEM.STF", m), ElementsAreArray(std::vector<float>(8, -1.0f)));
}

}  // namespace
}  // namespace modtest
