// The joint commands on a leg joint built in each test: the chord through
// the joint, its straight continuation, a pile inside the leg, two tubular
// braces at 45 degrees and a box member; the brace selection and the
// global and local chord assignments.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;

// Runs the chord, brace, joint-type, gap, can, stub, stability and merge callbacks against a small
// model and reads the outcome back from the joint and member records. SetUp builds six members at
// J0 with no roles assigned; most tests call Global first, which writes the chord and brace
// statuses that the other commands look up. The dialogs work in steps, an accept that checks the
// names and then one for the values, and the helpers keep that order. CanCommands,
// StabilityCommands and MergeCommands extend the same model, so the leg joint is present in their
// tests too.
class JointCommands : public ModellingTest {
 protected:
  void SetUp() override {
    ModellingTest::SetUp();
    Material("    S355");
    Tube("     LEG", 1.5f, 0.05f);
    Tube("    BRAC", 0.6f, 0.02f);
    Tube("    PILE", 1.0f, 0.03f);
    Box("     BOX");
    kolvanter::session::kvunit.isess = 4;
    // The leg runs along z through J0; the braces rise at 45 degrees in
    // the x-z plane, the box member runs along y.
    j0 = Joint("      J0", {1, 2, 3});
    // C and D are each 4.0 long, and the braces run 3 along x and 3 along z, which makes them
    // sqrt(18) = 4.243 long. The can and stub tests count on these lengths.
    const std::int32_t below = Joint("      JB", {1, 2, -1}), above = Joint("      JU", {1, 2, 7}),
                       pileEnd = Joint("      JP", {1, 2, -4}), b1End = Joint("     JB1", {4, 2, 6}),
                       b2End = Joint("     JB2", {-2, 2, 6}), boxEnd = Joint("     JX", {1, 6, 3});
    // J0 is the first end of C, P, B1 and BOX but the second end of D and B2. Fields with one
    // value per end are therefore read at index 0 for the first four and at index 1 for the other
    // two; swapping the joints of a member here would break those checks.
    chord = Basic("       C", 1, j0, below, "     LEG");
    cont = Basic("       D", 2, above, j0, "     LEG");
    pile = Basic("       P", 3, j0, pileEnd, "    PILE");
    brace1 = Basic("      B1", 4, j0, b1End, "    BRAC");
    brace2 = Basic("      B2", 5, b2End, j0, "    BRAC");
    box = Basic("     BOX", 6, j0, boxEnd, "     BOX");
    Lines();
  }
  std::int32_t Basic(std::string_view name, std::int32_t e, std::int32_t a, std::int32_t b,
                     std::string_view sec) {
    return BasicMember(name, e, a, b, sec, "    S355");
  }
  // A box section NAME (its type is all the chord commands look at).
  static void Box(std::string_view name) {
    std::array<float, 80> work{};
    work[0] = 0.5f;
    work[1] = 0.5f;
    work[2] = 0.02f;
    work[3] = 0.02f;
    std::string names(24 * 2, ' ');
    std::int32_t adr = -1, isess = 1, st = 0;
    kolvanter::access::SCTPUT(name, "GBOX", "box", dbx::CurrentDir(), adr, work, 80, 1, 5, 6, 15, 26, 0,
                              ds::DsTexts{names, 2}, isess, st);
    ASSERT_EQ(st, 0);
    Lines();
  }
  // Writes straight to the record, past the callbacks. Tests use it to plant known contents, so
  // that a value left alone can be told from one written anew.
  static void SetReals(std::string_view field, std::int32_t rec, std::vector<float> v) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
  }
  static int Cho(std::string_view action) { return Run(modelling::KCACHO, action); }
  static int Sel(std::string_view action) { return Run(modelling::KCSELB, action); }
  static int Typ(std::string_view action) { return Run(modelling::KCJTYP, action); }
  // The accept of the Type dialog on the braces BRACE at joint J0 with
  // option OPT and the five percentages.
  static int AssignType(std::string_view brace, std::string_view opt, std::array<float, 5> per = {}) {
    // A refused joint accept gives -1, which cannot be taken for the 0 or 1 that the tests expect
    // of the type accept itself. All five percentages are written on each call, so none is left
    // over from an earlier one.
    Text("JntNam", "J0");
    Text("BraceNam", brace);
    if (Typ("Ass+Jnt+Acc") != 0) return -1;
    Text("Opt", opt);
    const char* ids[] = {"YT", "X", "K", "KTT", "KTK"};
    for (int i = 0; i < 5; ++i) Value(ids[i], per[static_cast<std::size_t>(i)]);
    return Typ("Ass+Jnt+Typ+Acc");
  }
  static int Gap(std::string_view action) { return Run(modelling::KCBGAP, action); }
  // The accept of the Gap ("Gap") or Overlap ("Lap") dialog on the braces
  // BRACE at joint J0 with option OPT and the five values.
  static int AssignGap(std::string_view dialog, std::string_view brace, std::string_view opt,
                       std::array<float, 5> v = {}) {
    Text("JntNam", "J0");
    // The gap dialog reads the brace from BraNam, whereas the type dialog reads it from BraceNam;
    // a name put in the wrong field would not reach the command.
    Text("BraNam", brace);
    if (Gap("Ass+Jnt+Acc") != 0) return -1;
    Text("GapOpt", opt);
    const char* ids[] = {"Opening", "Tw", "L1", "L", "L2"};
    for (int i = 0; i < 5; ++i) Value(ids[i], v[static_cast<std::size_t>(i)]);
    return Gap("Ass+Jnt+" + std::string(dialog) + "+Acc");
  }
  // The seven gap values of member M at its end at J0.
  std::vector<float> GapBlock(std::int32_t m) const {
    // The field holds seven values for each end, 0 to 6 for the first and 7 to 13 for the second.
    // Filling up to 14 with zeros makes a member without gap data read as zeros. For B2, whose
    // second end is at J0, k is 7. A member that does not touch J0 at all would also give the
    // second block, so callers pass members of J0.
    auto v = dbx::GetReals(dbx::Resolve("MEM.JGP"), m, 14);
    v.resize(14, 0.0f);
    const std::size_t k = Pair("MEM.JNT", m)[0] == j0 ? 0 : 7;
    return {v.begin() + static_cast<std::ptrdiff_t>(k), v.begin() + static_cast<std::ptrdiff_t>(k + 7)};
  }
  // The types and weights of the joint-type record of member M at J0.
  std::pair<std::vector<std::string>, std::vector<float>> TypeRecord(std::int32_t m) const {
    // MEM.JTP holds one record number per end. Zero or less means that no type is assigned there,
    // and the caller gets two empty vectors.
    const auto ends = Pair("MEM.JNT", m);
    const std::int32_t jtp = Pair("MEM.JTP", m)[ends[0] == j0 ? 0 : 1];
    if (jtp <= 0) return {};
    std::vector<std::string> t;
    for (const auto& s : dbx::GetTexts(dbx::Resolve("JTP.TYP"), jtp, 5, 3)) t.emplace_back(strlib::Trimmed(s));
    return {t, dbx::GetReals(dbx::Resolve("JTP.PER"), jtp, 5)};
  }
  static std::array<std::int32_t, 2> Pair(std::string_view field, std::int32_t rec) {
    return dbx::GetPair(dbx::Resolve(field), rec, -9);
  }
  int Global(std::string_view joint, std::string_view member) {
    Text("JntNam", joint);
    Text("ChordNam", member);
    return Cho("Ass+Cho+Glo+Acc");
  }
  // The chord comes before the brace. Turning the two round is a different command with a
  // different outcome, as LocalChordLinksOneBrace shows.
  int Local(std::string_view joint, std::string_view c, std::string_view b) {
    Text("JntNam", joint);
    Text("ChordNam", c);
    Text("BraceNam", b);
    return Cho("Ass+Cho+Loc+Acc");
  }
  // The status of member M at its end at J0.
  std::int32_t EndStatus(std::int32_t m) const {
    const auto ends = Pair("MEM.JNT", m);
    return Pair("MEM.STA", m)[ends[0] == j0 ? 0 : 1];
  }
  // The picks of the "Braces" list.
  static void Texts12(const std::vector<std::string>& names) {
    // The list takes one string of cells without separators, so each name is padded to exactly 12
    // characters; a shorter cell would shift all names after it.
    std::string chars;
    for (const auto& t : names) chars += strlib::Padded(t, 12);
    int n = 0, st = 0;
    lorvix::XSPTVC("Braces", chars, 12, static_cast<int>(names.size()), n, st);
    ASSERT_EQ(st, 0);
  }
  // The members of the current member selection.
  static std::vector<std::int32_t> Selected() {
    // MEMFST starts the walk over the set, MEMNXT steps from the record in m to the next one and
    // gives zero or less at the end, and MEMEND closes it. A negative status from MEMFST means
    // there is nothing to walk, and the function leaves without MEMEND.
    std::vector<std::int32_t> v;
    std::int32_t st = 0;
    kolvanter::access::MEMFST(" Current", st);
    if (st < 0) return v;
    for (std::int32_t m = 0;;) {
      kolvanter::access::MEMNXT(m);
      if (m <= 0) break;
      v.push_back(m);
    }
    kolvanter::access::MEMEND();
    return v;
  }

  // Record numbers filled in by SetUp. The records are compared with these numbers, not with
  // names.
  std::int32_t j0 = 0, chord = 0, cont = 0, pile = 0, brace1 = 0, brace2 = 0, box = 0;
};

// ---- global and local chords -------------------------------------------------------

TEST_F(JointCommands, GlobalChordClassifiesEveryMemberOfTheLegJoint) {
  // The first two lines have a fixed place, the joint and then its chord. The lines of the other
  // members are looked for anywhere, so their order is left open.
  EXPECT_EQ(Global("J0", "C"), 0);
  const auto lines = Lines();
  EXPECT_EQ(lines.at(0), "At Joint...........................................       J0");
  EXPECT_EQ(lines.at(1), "Member        C is the............................. CHORD");
  EXPECT_TRUE(Has(lines, "Member        D is the..............................ALIGNED-CHORD"));
  EXPECT_TRUE(Has(lines, "Member        P is probably a pile and is.......... IGNORED"));
  EXPECT_TRUE(Has(lines, "Member       B1 assigned as a...................... BRACE"));
  EXPECT_TRUE(Has(lines, "Member      BOX is not tubular and is.............. IGNORED"));
  // JNT.CHO holds the chord and then the aligned chord. The statuses seen below are 1 for a chord,
  // 2 for a brace, -2 for the ignored pile and -1 for the member that is not tubular.
  EXPECT_EQ(Pair("JNT.CHO", j0), (std::array<std::int32_t, 2>{chord, cont}));
  EXPECT_EQ(Pair("MEM.STA", chord)[0], 1);
  EXPECT_EQ(Pair("MEM.STA", cont)[1], 1);
  EXPECT_EQ(Pair("MEM.STA", pile)[0], -2);
  EXPECT_EQ(Pair("MEM.STA", brace1)[0], 2);
  EXPECT_EQ(Pair("MEM.CHO", brace1)[0], chord);
  EXPECT_EQ(Pair("MEM.STA", brace2)[1], 2);
  EXPECT_EQ(Pair("MEM.CHO", brace2)[1], chord);
  // The box member reads -1 at both ends, not just at J0.
  EXPECT_EQ(Pair("MEM.STA", box), (std::array<std::int32_t, 2>{-1, -1}));
}

TEST_F(JointCommands, LargerContinuationBecomesTheAlignedChord) {
  struct Case {
    float d, t;       // the second continuation's tube
    bool secondWins;
  };
  // D is 1.5 by 0.05. The diameter decides first: 1.6 wins although its wall is thinner, and 1.4
  // loses although its wall is thicker. The wall counts when the diameters are equal, so 1.5 by
  // 0.06 wins and 1.5 by 0.04 loses.
  const Case cases[] = {{1.6f, 0.04f, true}, {1.5f, 0.06f, true}, {1.5f, 0.04f, false}, {1.4f, 0.08f, false}};
  int k = 0;
  for (const Case& c : cases) {
    const std::string sec = "    SEC" + std::to_string(k);
    Tube(sec, c.d, c.t);
    // The new joint lies on the leg's axis above J0, so Q runs straight on from C just as D does
    // and the two compete for one place.
    const std::int32_t far = Joint("     JQ" + std::to_string(k), {1, 2, 9.0f + static_cast<float>(k)});
    const std::int32_t second = Basic("      Q" + std::to_string(k), 10 + k, j0, far, sec);
    // Counted up before the checks, so a failure message shows a number one higher than the one in
    // the names: 1 stands for Q0 and SEC0.
    ++k;
    ASSERT_EQ(Global("J0", "C"), 0);
    Lines();
    const std::int32_t winner = c.secondWins ? second : cont, loser = c.secondWins ? cont : second;
    // The loser is ignored with -2 rather than made a second aligned chord. EndStatus finds the
    // right end for both, since J0 is the second end of D but the first of Q.
    EXPECT_EQ(Pair("JNT.CHO", j0)[1], winner) << k;
    EXPECT_EQ(EndStatus(winner), 1) << k;
    EXPECT_EQ(EndStatus(loser), -2) << k;
    // Take the trial member out of the joint again.
    auto list = dbx::GetInts(dbx::Resolve("JNT.MEM"), j0, kolvanter::session::kMaxJointMembers);
    // The slot is zeroed rather than erased, so the list is written back at its full length. If Q
    // stayed in, the next round would compare three continuations.
    for (auto& m : list)
      if (m == second) m = 0;
    SetInts("JNT.MEM", j0, list);
  }
}

TEST_F(JointCommands, BraceToleranceDecidesBetweenBraceAndAlignedChord) {
  // A member at 170 degrees to the chord: c = cos(170) = -0.985.
  const float a = 170.0f * 3.14159265f / 180.0f;
  // C leaves J0 downwards, so a direction of (4 sin a, 0, -4 cos a) = (0.69, 0, 3.94) points
  // upwards, 10 degrees off the straight continuation.
  const std::int32_t far = Joint("      JT", {1.0f + 4.0f * std::sin(a), 2, 3.0f - 4.0f * std::cos(a)});
  const std::int32_t tilted = Basic("       T", 20, j0, far, "    BRAC");
  float c = 0.0f;
  // GTMANG gives the cosine of the angle between the two members at the joint, not the angle
  // itself.
  kolvanter::access::GTMANG(chord, tilted, j0, c);
  EXPECT_NEAR(c, -0.98481f, 1e-4f);
  // The tolerance is in radians. 0.1 is about 5.7 degrees, less than the 10 degrees of T, so T is
  // a brace. With 15 degrees T counts as a continuation, and then it loses to D because its
  // diameter is 0.6 against 1.5, which gives -2.
  setlb::DACHRC("BRACE TOLERANCE", 0.1f);
  ASSERT_EQ(Global("J0", "C"), 0);
  EXPECT_EQ(Pair("MEM.STA", tilted)[0], 2);
  EXPECT_EQ(Pair("JNT.CHO", j0)[1], cont);
  setlb::DACHRC("BRACE TOLERANCE", 15.0f * 3.14159265f / 180.0f);
  ASSERT_EQ(Global("J0", "C"), 0);
  EXPECT_EQ(Pair("MEM.STA", tilted)[0], -2);
}

TEST_F(JointCommands, RefusedChordAssignments) {
  const std::int32_t lone = Joint("    LONE", {9, 9, 9});
  const std::int32_t other = Joint("   OTHER", {9, 9, 1});
  // L gives LONE a member, so the joint is refused for not being physical and not for being empty.
  // The same member serves as one that exists but does not reach J0.
  Basic("       L", 30, lone, other, "     LEG");
  struct Case {
    std::string joint, member, first;
  };
  const Case cases[] = {
      {"NONE", "C", "Joint     NONE does not exist."},
      {"LONE", "L", "Joint     LONE is not a physical Joint."},
      {"J0", "NOSUCH", "Member   NOSUCH does not exist."},
      {"J0", "L", "Member is not connected to Joint       J0"},
      {"J0", "BOX", "Member      BOX is not a tubular"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Global(c.joint, c.member), 1) << c.first;
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.first);
  }
  // Checked once after all five refusals: none of them may have written a chord or changed the
  // status that B1 had before any assignment.
  EXPECT_EQ(Pair("JNT.CHO", j0), (std::array<std::int32_t, 2>{-1, -1}));
  EXPECT_EQ(Pair("MEM.STA", brace1)[0], 0);
}

// Clearing the chords has no work and is refused with a word; an action
// that no dialog sends is reported and passes.
TEST_F(JointCommands, OtherActionsAreNotImplementedButSucceed) {
  EXPECT_EQ(Cho("Ass+Cho+Non+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("This command does nothing in this version of the program."));
  // An unknown action is told by its message at level 1, not by its status, which is 0.
  EXPECT_EQ(Cho("Ass+Cho+Xyz+Acc"), 0);
  EXPECT_EQ(Level("KCACHO Action not implemented: Ass+Cho+Xyz+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("KCACHO Action not implemented: Ass+Cho+Xyz+Acc"));
  EXPECT_EQ(Cho("Ass+Cho+Bra+Cho+Acc"), 0);
  Text("JntNam", "J0");
  // The automatic assignment passes without giving B1 a role, yet it still checks the joint name,
  // as the call with NONE shows.
  EXPECT_EQ(Cho("Ass+Cho+Aut+Acc"), 0);
  EXPECT_EQ(Pair("MEM.STA", brace1)[0], 0);
  Text("JntNam", "NONE");
  EXPECT_EQ(Cho("Ass+Cho+Aut+Acc"), 1);
  EXPECT_TRUE(Has(Lines(), "Joint     NONE does not exist."));
}

TEST_F(JointCommands, LocalChordLinksOneBrace) {
  ASSERT_EQ(Global("J0", "C"), 0);
  // B2 becomes the local chord of B1: B1 keeps status 2, B2 (a brace with
  // a chord of its own) becomes 3.
  ASSERT_EQ(Local("J0", "B2", "B1"), 0);
  EXPECT_TRUE(Has(Lines(), "Member       B1 is assigned as its local........... BRACE"));
  EXPECT_EQ(Pair("MEM.CHO", brace1)[0], brace2);
  EXPECT_EQ(Pair("MEM.STA", brace1)[0], 2);
  EXPECT_EQ(Pair("MEM.STA", brace2)[1], 3);
  // B2 as the brace of C: B1 still has B2 as its chord, so B2 is CH/BR.
  ASSERT_EQ(Local("J0", "C", "B2"), 0);
  EXPECT_EQ(Pair("MEM.STA", brace2)[1], 3);
  EXPECT_EQ(Pair("MEM.CHO", brace2)[1], chord);
  // Turned round: B1 had B2 as its chord; the link is cleared, B1 becomes
  // a chord and B2 a plain brace of it.
  Lines();
  // Plants the link at the J0 end of B1 directly, so that the reversal starts from a known state.
  // Without clearing that link, B1 and B2 would be each other's chord.
  SetInts("MEM.CHO", brace1, {brace2, -1});
  ASSERT_EQ(Local("J0", "B1", "B2"), 0);
  EXPECT_EQ(Pair("MEM.CHO", brace1)[0], -1);
  EXPECT_EQ(Pair("MEM.STA", brace1)[0], 1);
  EXPECT_EQ(Pair("MEM.STA", brace2)[1], 2);
  EXPECT_EQ(Pair("MEM.CHO", brace2)[1], brace1);
}

TEST_F(JointCommands, LocalChordRefusals) {
  ASSERT_EQ(Global("J0", "C"), 0);
  Lines();
  struct Case {
    std::string c, b, line;
  };
  // The refusals cover the chord itself, its aligned continuation, the pile and a member that is
  // not tubular. Each must end with the line saying that the command is ignored, and the checks
  // after the loop show that the roles from Global survive.
  const Case cases[] = {
      {"C", "C", "Your chord cannot also be your brace"},
      {"C", "D", "Members        C and        D are.................. ALIGNED"},
      {"C", "P", "Member        P is probably a pile and is.......... IGNORED"},
      {"C", "BOX", "Member      BOX is not a tubular"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Local("J0", c.c, c.b), 1) << c.line;
    const auto lines = Lines();
    EXPECT_TRUE(Has(lines, c.line)) << c.line;
    EXPECT_TRUE(Has(lines, "The command you have just issued is ignored")) << c.line;
  }
  EXPECT_EQ(Pair("MEM.STA", cont)[1], 1);
  EXPECT_EQ(Pair("MEM.STA", pile)[0], -2);
  EXPECT_EQ(Pair("MEM.CHO", chord)[0], -1);
}

// ---- joint types ----------------------------------------------------------------------

TEST_F(JointCommands, InterpolatedWeightsAreCheckedAndNormalised) {
  ASSERT_EQ(Global("J0", "C"), 0);
  Lines();
  struct Case {
    std::array<float, 5> per;
    int status;
    std::string line;
    int level;
    std::vector<float> stored;  // empty: nothing written
  };
  // 40 + 40 + 40 is 120, so each weight becomes 40 / 120 x 100 = 33.3333 and is stored with a
  // warning. K and KTT at 50 each are refused. K at 0.0005 beside KTK at 100 is small enough to
  // pass as no weight, so that pair is accepted. A sum of zero cannot be scaled and is refused.
  const Case cases[] = {
      {{40, 40, 40, 0, 0}, 0, "Sum of percentages is   120.000, weights are normalised", 1,
       {33.3333f, 33.3333f, 33.3333f, 0, 0}},
      {{0, 0, 50, 50, 0}, 1, "Only one of joint types K, KTT and KTK may be given weights", 2, {}},
      {{0, 0, 0.0005f, 0, 100}, 0, "Joint Type assigned to Brace       B1.", 0, {0, 0, 0.0005f, 0, 100}},
      {{0, 0, 0, 0, 0}, 1, "Sum of percentages is zero", 2, {}},
  };
  for (const Case& c : cases) {
    // Unlinks the record of the round before. Otherwise a refused case would find the earlier
    // weights and look as if it had written something.
    SetInts("MEM.JTP", brace1, {-1, -1});
    EXPECT_EQ(AssignType("B1", "Interpolate", c.per), c.status) << c.line;
    EXPECT_EQ(Level(c.line), c.level) << c.line;
    Lines();
    const auto [types, weights] = TypeRecord(brace1);
    if (c.stored.empty()) {
      EXPECT_TRUE(types.empty()) << c.line;
      continue;
    }
    EXPECT_THAT(types, ElementsAre("YT", "X", "K", "KTT", "KTK"));
    ASSERT_EQ(weights.size(), 5u);
    // The tolerance comes to 0.01 of a percentage point, enough for the four decimals given for a
    // third.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(weights[i], c.stored[i], 1e-4f * 100.0f) << c.line;
    EXPECT_EQ(Field("MEM.JDF", brace1, 8), "MANUAL");
  }
}

TEST_F(JointCommands, JointTypeOfEveryBraceAndItsShow) {
  const std::int32_t far = Joint("     JB3", {1, -1, 6});
  // A third brace, also at 45 degrees but in the y-z plane, so that the choice of all braces
  // covers more than the two of the fixture.
  const std::int32_t brace3 = Basic("      B3", 7, j0, far, "    BRAC");
  ASSERT_EQ(Global("J0", "C"), 0);
  Lines();
  EXPECT_EQ(AssignType("     All", "K"), 0);
  EXPECT_TRUE(Has(Lines(), "JointType assigned to    3 Braces."));
  // Unlike an interpolated type, a plain one is stored as a single entry with a weight of 100, not
  // as five entries padded with zeros.
  for (std::int32_t b : {brace1, brace2, brace3}) {
    const auto [types, weights] = TypeRecord(b);
    EXPECT_THAT(types, ElementsAre("K"));
    EXPECT_THAT(weights, ElementsAre(100.0f));
  }
  // One record of five types with YT at 100 shows as "YT".
  EXPECT_EQ(AssignType("B1", "Interpolate", {100, 0, 0, 0, 0}), 0);
  // The dialog is given other contents first, so the show has to overwrite them to pass. The same
  // holds for the method and option fields set before other shows below.
  Text("Opt", "K");
  Value("YT", 0);
  EXPECT_EQ(Typ("Ass+Jnt+Typ+Upd"), 0);
  EXPECT_EQ(Shown("Opt"), "YT");
  EXPECT_FLOAT_EQ(ShownReal("YT"), 100.0f);
  EXPECT_FLOAT_EQ(ShownReal("KTK"), 0.0f);
  // A mix shows as "Interpolate" with every weight.
  EXPECT_EQ(AssignType("B1", "Interpolate", {60, 0, 40, 0, 0}), 0);
  EXPECT_EQ(Typ("Ass+Jnt+Typ+Upd"), 0);
  EXPECT_EQ(Shown("Opt"), "Interpolate");
  EXPECT_FLOAT_EQ(ShownReal("K"), 40.0f);
}

TEST_F(JointCommands, JointWithoutBracesGetsNoType) {
  // Global has not been called here, so the braces have status 0 and none counts as a brace yet.
  // The refusal comes from the first accept, before the type page is reached.
  Text("JntNam", "J0");
  Text("BraceNam", "     All");
  EXPECT_EQ(Typ("Ass+Jnt+Acc"), 1);
  EXPECT_TRUE(Has(Lines(), "The Joint       J0 has no Brace member assigned."));
  // Braces that are chords of other braces pass the check but get no type.
  SetInts("MEM.STA", brace1, {3, 0});
  EXPECT_EQ(Typ("Ass+Jnt+Acc"), 0);
  Text("Opt", "YT");
  EXPECT_EQ(Typ("Ass+Jnt+Typ+Acc"), 1);
  EXPECT_TRUE(Has(Lines(), "The Joint       J0 has no Brace member assigned."));
  EXPECT_TRUE(TypeRecord(brace1).first.empty());
}

// ---- gaps and overlaps -----------------------------------------------------------------

TEST_F(JointCommands, GapAndOverlapValuesOfOneBrace) {
  ASSERT_EQ(Global("J0", "C"), 0);
  Lines();
  struct Case {
    std::string dialog, opt;
    std::array<float, 5> in;
    int status;
    std::string line;                 // first line of the notice
    std::vector<float> stored;        // empty: the block stays as it was
  };
  const std::vector<float> kept = {7, 7, 7, 7, 7, 7, 7};
  // The stored block is the five inputs followed by two more values. The sixth is 1 for a given
  // gap or overlap, 2 for automatic and 0 for none. A plain gap keeps its first input alone, so
  // the four threes are dropped. The seventh is 0.5 for the negative gap and the overlap but 0 for
  // a gap of 30. L may equal L1, as 300 and 300 show, while 299 is refused, and so is a wall of 0.
  const Case cases[] = {
      {"Gap", "Gap", {-20, 3, 3, 3, 3}, 0, "Gap Properties assigned to Joint       J0.", {-20, 0, 0, 0, 0, 1.0f, 0.5f}},
      {"Gap", "Gap", {30, 0, 0, 0, 0}, 0, "Gap Properties assigned to Joint       J0.", {30, 0, 0, 0, 0, 1.0f, 0}},
      {"Lap", "Overlap", {40, 12, 300, 300, 250}, 0, "Gap Properties assigned to Joint       J0.",
       {40, 12, 300, 300, 250, 1.0f, 0.5f}},
      {"Lap", "Overlap", {40, 12, 300, 299, 250}, 1, "The circumference L must be greater than", {}},
      {"Lap", "Overlap", {40, 0, 300, 300, 250}, 1, "Joint overlap data must be positive", {}},
      {"Gap", "Automatic", {25, 0, 0, 0, 0}, 0, "Gap Properties assigned to Joint       J0.", {0, 0, 0, 0, 0, 2.0f, 0}},
      {"Lap", "None", {40, 12, 300, 300, 250}, 0, "Gap Properties assigned to Joint       J0.", {0, 0, 0, 0, 0, 0, 0}},
      {"Gap", "Sideways", {25, 0, 0, 0, 0}, 1, "Unknown gap option: Sideways", {}},
  };
  for (const Case& c : cases) {
    // Both ends are filled with sevens before each case. A refused accept must leave them all, and
    // a successful one must replace all seven at J0, including those it sets to zero.
    SetReals("MEM.JGP", brace1, std::vector<float>(14, 7.0f));
    EXPECT_EQ(AssignGap(c.dialog, "B1", c.opt, c.in), c.status) << c.opt;
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.line);
    if (c.line.starts_with("The circumference")) {
      EXPECT_EQ(lines.at(1), "the actual circumference L1");
    }
    // Pointwise also compares the lengths, so a block with a value too few or too many fails as
    // well.
    EXPECT_THAT(GapBlock(brace1), ::testing::Pointwise(::testing::FloatEq(), c.stored.empty() ? kept : c.stored))
        << c.opt;
  }
}

TEST_F(JointCommands, GapShowAndEveryBrace) {
  const std::int32_t b3 = Basic("      B3", 7, j0, Joint("     JB3", {1, -1, 6}), "    BRAC");
  // B4 has J0 as its second end, like B2, so the assignment to all braces has to choose the right
  // half of the gap block for both directions.
  const std::int32_t b4 = Basic("      B4", 8, Joint("     JB4", {1, 5, 0}), j0, "    BRAC");
  ASSERT_EQ(Global("J0", "C"), 0);
  Lines();
  EXPECT_EQ(AssignGap("Gap", "     All", "Automatic"), 0);
  EXPECT_EQ(Level("Gap Properties assigned to 4 Braces."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Gap Properties assigned to 4 Braces."));
  for (std::int32_t b : {brace1, brace2, b3, b4}) EXPECT_FLOAT_EQ(GapBlock(b)[5], 2.0f);
  Text("GapOpt", "Gap");
  EXPECT_EQ(Gap("Ass+Jnt+Gap+Upd"), 0);
  EXPECT_EQ(Shown("GapOpt"), "Automatic");
  // Only B1 is changed to an overlap. AssignGap leaves B1 as the brace of the dialog, so the show
  // that follows reads B1 and not the automatic gaps of the others.
  EXPECT_EQ(AssignGap("Lap", "B1", "Overlap", {40, 12, 300, 310, 250}), 0);
  EXPECT_EQ(Gap("Ass+Jnt+Lap+Upd"), 0);
  EXPECT_EQ(Shown("GapOpt"), "Overlap");
  EXPECT_FLOAT_EQ(ShownReal("L"), 310.0f);
  EXPECT_FLOAT_EQ(ShownReal("L2"), 250.0f);
  // A chord named as the brace: nothing written.
  Lines();
  Text("JntNam", "J0");
  Text("BraNam", "C");
  EXPECT_EQ(Gap("Ass+Jnt+Acc"), 1);
  EXPECT_TRUE(Has(Lines(), "The Joint       J0 has no Brace member assigned."));
  // The refusal comes from the joint accept, so the chord's gap block still reads as zeros.
  EXPECT_THAT(GapBlock(chord), ElementsAre(0, 0, 0, 0, 0, 0, 0));
}

// ---- brace selection ------------------------------------------------------------------

TEST_F(JointCommands, BraceListMarksTheChords) {
  ASSERT_EQ(Global("J0", "C"), 0);
  Text("JntNam", "J0");
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Acc"), 0);
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Fil"), 0);
  // The list follows the order in which the members were made: C, D, P, B1, B2, BOX. The word
  // CHORD stands in for whatever is not a brace, so the pile and the box member show it too, and a
  // place in the list still matches a place among the joint's members.
  EXPECT_THAT(List("Braces", 12), ElementsAre("CHORD", "CHORD", "CHORD", "B1", "B2", "CHORD"));
  Text("JntNam", "NONE");
  // A joint that does not exist passes the accept; the failure appears when the list is filled.
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Acc"), 0);
  Lines();
  EXPECT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Fil"), 1);
  EXPECT_FALSE(Lines().empty());
}

TEST_F(JointCommands, PickedBracesBecomeTheCurrentSelection) {
  // The unknown name in the middle is passed over without a message, and the pick after it is
  // still taken.
  Texts12({"B1", "NOSUCH", "B2"});
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_THAT(Selected(), ::testing::UnorderedElementsAre(brace1, brace2));
  // The new pick replaces the earlier set. C is taken as well, so this accept does not ask whether
  // a picked member is a brace.
  Texts12({"C"});
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Acc"), 0);
  EXPECT_THAT(Selected(), ElementsAre(chord));
  // Any later call empties the set again.
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Upd"), 0);
  EXPECT_TRUE(Selected().empty());
}

// ---- cans and stubs ----------------------------------------------------------------------

// Beside the leg joint: a chord K of length 3.0 from JK along x with a
// perpendicular tube R of diameter 1.0, whose weld toe lies 0.5 along K
// from JK.
class CanCommands : public JointCommands {
 protected:
  void SetUp() override {
    JointCommands::SetUp();
    Tube("   CAN16", 1.6f, 0.06f);
    Tube("   CAN12", 1.2f, 0.06f);
    jk = Joint("      JK", {20, 0, 0});
    k = Basic("       K", 40, jk, Joint("     JK2", {23, 0, 0}), "     LEG");
    r = Basic("       R", 41, jk, Joint("     JR2", {20, 4, 0}), "    PILE");
    // Cans go on chords and stubs on braces, so the roles at both joints must be in the records
    // before any of those commands runs.
    ASSERT_EQ(Global("JK", "K"), 0);
    ASSERT_EQ(Global("J0", "C"), 0);
    Lines();
  }
  static int Can(std::string_view action) { return Run(modelling::KCACAN, action); }
  static int Stb(std::string_view action) { return Run(modelling::KCASTB, action); }
  // The joint dialog's accept at JOINT with the can SEC and the length
  // methods of the chord and the aligned chord.
  static int JointCan(std::string_view joint, std::string_view sec, std::string_view lcm1, float len1,
                      std::string_view lcm2 = "Manual", float len2 = 0.0f) {
    // The update must run before the can fields are written, because it puts the stored values
    // into them and would overwrite the input. The results -1 and -2 tell which earlier step
    // failed, apart from the 0 or 1 of the final accept.
    Text("JntNam", joint);
    if (Can("Ass+Can+Jnt+Acc") != 0) return -1;
    if (Can("Ass+Can+Jnt+Can+Upd") != 0) return -2;
    Text("CanMat", "S355");
    Text("CanSec", sec);
    Text("CanLcm1", lcm1);
    Value("CanLen1", len1);
    Text("CanLcm2", lcm2);
    Value("CanLen2", len2);
    return Can("Ass+Can+Jnt+Can+Acc");
  }
  // The one-chord dialog's accept on MEMBER at JOINT.
  static int ChordCan(std::string_view joint, std::string_view member, std::string_view sec,
                      std::string_view lcm, float len) {
    // No update is run here, so the call writes every can field itself. This dialog has one length
    // and one method, CanLen and CanLcm, where the joint dialog has a numbered pair for each
    // chord.
    Text("JntNam", joint);
    Text("MemNam", member);
    if (Can("Ass+Can+Cho+Acc") != 0) return -1;
    Text("CanMat", "S355");
    Text("CanSec", sec);
    Text("CanLcm", lcm);
    Value("CanLen", len);
    return Can("Ass+Can+Cho+Can+Acc");
  }
  // TEXT without the blanks around it.
  static std::string Bare(std::string_view text) {
    // Names are stored with blanks in front, such as "     LEG", and these are cut here after
    // Trimmed. A text of blanks alone gives an empty string.
    const std::string_view t = strlib::Trimmed(text);
    const std::size_t k = t.find_first_not_of(' ');
    return k == std::string_view::npos ? std::string() : std::string(t.substr(k));
  }
  static std::string ShownName(std::string_view ident) { return Bare(Shown(ident)); }
  static std::vector<float> Lengths(std::int32_t m) {
    // Lengths, sections and materials go by the same segment index. A member made by Basic has
    // three: a can or stub at the first end, the middle, and one at the second end, where a length
    // of 0 means that the end has none.
    return dbx::GetReals(dbx::Resolve("MEM.LEN"), m, 150);
  }
  static std::vector<std::string> Sections(std::int32_t m) {
    std::vector<std::string> v;
    for (const auto& t : dbx::GetTexts(dbx::Resolve("MEM.SEC"), m, 150, 8)) v.push_back(Bare(t));
    return v;
  }
  static std::vector<std::string> Materials(std::int32_t m) {
    std::vector<std::string> v;
    for (const auto& t : dbx::GetTexts(dbx::Resolve("MEM.MAT"), m, 150, 8)) v.push_back(Bare(t));
    return v;
  }
  static std::string Method(std::int32_t m, std::size_t end) {
    // The end counts from 1, so it is lowered by one for the index. Filling up to two entries lets
    // a member without a stored method give an empty text instead of a read past the end.
    auto v = dbx::GetTexts(dbx::Resolve("MEM.LCM"), m, 2, 9);
    v.resize(2, "");
    return std::string(strlib::Trimmed(v[end - 1]));
  }
  // The message lines as they reach the message window, since the last
  // Lines().
  static std::vector<std::string> Raw() {
    // Call this before Lines(), which starts a new span of messages. Raw keeps the indent and the
    // star in front of a line, where Lines() gives the bare words.
    std::vector<std::string> v;
    for (const auto& [level, text] : msgtest::record.calls)
      if (level == -1) v.emplace_back(strlib::TrimmedLine(text));
    return v;
  }
  static bool Undefined(std::string_view ident) {
    float v = 0.0f;
    int st = 0;
    // A positive status means that the field holds no number, which a read value of 0 could not
    // tell from a real zero.
    lorvix::XSGREA(ident, v, st);
    return st > 0;
  }

  std::int32_t jk = 0, k = 0, r = 0;
};

TEST_F(CanCommands, AutomaticCanIsLimitedToTheChord) {
  // Weld toe 0.5 plus the free length 3.0: 3.5 on a chord of 3.0.
  setlb::DACHRC("FREE CAN LENGTH", 3.0f);
  Text("JntNam", "JK");
  ASSERT_EQ(Can("Ass+Can+Jnt+Acc"), 0);
  ASSERT_EQ(Can("Ass+Can+Jnt+Can+Upd"), 0);
  EXPECT_EQ(ShownName("Mem1"), "K");
  EXPECT_EQ(ShownName("CanSec"), "LEG");
  EXPECT_EQ(ShownName("CanMat"), "S355");
  EXPECT_FLOAT_EQ(ShownReal("CanLen1"), 0.0f);
  EXPECT_FLOAT_EQ(ShownReal("CanLen2"), 0.0f);
  Lines();
  // The limit is 0.999 of the member, 0.999 x 3.0 = 2.997, but leaving a hundredth free allows no
  // more than 2.97, so the accept ends with 1.
  EXPECT_EQ(JointCan("JK", "CAN16", "Automatic", 0.0f), 1);
  const auto raw = Raw();
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(raw.at(0), "    *  The length for chord K in joint JK is calculated to: 3.5");
  EXPECT_EQ(lines.at(1), "The length of the chord is only: 3.0");
  EXPECT_EQ(lines.at(2), "The length of the can will be set to: 2.997");
  // The segment writer keeps a hundredth of the member free, so the
  // limited can is still refused and nothing is written.
  EXPECT_EQ(lines.at(3), "Given length too long,");
  EXPECT_THAT(Lengths(k), ElementsAre(0.0f, 3.0f, 0.0f));
  // The method is stored even though the can was refused, while the lengths in the line above stay
  // as they were.
  EXPECT_EQ(Method(k, 1), "Automatic");
  // The one-chord dialog says the same with its own first line.
  EXPECT_EQ(ChordCan("JK", "K", "CAN16", "Automatic", 0.0f), 0);
  const auto again = Lines();
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.front(), "The can length for chord K in joint JK is calculated to: 3.5");
  EXPECT_TRUE(Has(again, "Can Properties NOT assigned to Chord Member        K."));
}

TEST_F(CanCommands, AutomaticCanFromTheWeldToes) {
  // 0.5 to the weld toe plus 0.25 x 1.6.
  ASSERT_EQ(JointCan("JK", "CAN16", "Automatic", 0.0f), 0);
  EXPECT_THAT(Lines(), ElementsAre("Can Properties assigned to Joint       JK."));
  // 0.5 + 0.25 x 1.6 = 0.9 for the can, and the middle gives up that much: 3.0 - 0.9 = 2.1. The
  // third segment stays at length 0 and keeps the chord's section.
  const auto len = Lengths(k);
  ASSERT_EQ(len.size(), 3u);
  EXPECT_NEAR(len[0], 0.9f, 1e-5f);
  EXPECT_NEAR(len[1], 2.1f, 1e-5f);
  EXPECT_THAT(Sections(k), ElementsAre("CAN16", "LEG", "LEG"));
  // The show gives the method, not a length.
  Text("CanLcm1", "Manual");
  Text("JntNam", "JK");
  ASSERT_EQ(Can("Ass+Can+Jnt+Acc"), 0);
  ASSERT_EQ(Can("Ass+Can+Jnt+Can+Upd"), 0);
  EXPECT_EQ(Shown("CanLcm1"), "Automatic");
  EXPECT_EQ(ShownName("CanSec"), "CAN16");
}

TEST_F(CanCommands, JointCanOfBothChordsAndItsRefusals) {
  // C and its continuation D both get a manual can at J0.
  ASSERT_EQ(JointCan("J0", "CAN16", "Manual", 1.0f, "Manual", 0.5f), 0);
  EXPECT_THAT(Lines(), ElementsAre("Can Properties assigned to    2 Chord ends."));
  // J0 is the first end of C, so its can is the first segment and the middle shrinks to 4.0 - 1.0
  // = 3.0. J0 is the second end of D, so that can is the third segment and the middle is 4.0 - 0.5
  // = 3.5.
  EXPECT_THAT(Lengths(chord), ElementsAre(1.0f, 3.0f, 0.0f));
  EXPECT_THAT(Lengths(cont), ElementsAre(0.0f, 3.5f, 0.5f));
  EXPECT_THAT(Sections(cont), ElementsAre("LEG", "LEG", "CAN16"));
  struct Case {
    std::string sec;
    std::vector<std::string> raw;
  };
  // The diameter compared is the one now at the chord's end, 1.6 from the CAN16 assigned above,
  // not the leg's 1.5. The 1.2 of CAN12 is below it, and the accept is refused.
  const Case cases[] = {
      {"CAN12",
       {"", "   ** I think you have made a mistake ..................... STOP",
        "      Nominal Chord diameter is ...........................     1.600",
        "      Assigned Can diameter is. ...........................     1.200",
        "      Usually Can diameter >= than Chord diameter, and not opposite",
        "      The command you have just issued is.................. IGNORED", ""}},
      {"BOX", {"    * Section      BOX is not tubular.", "      The command you have just issued is ignored"}},
      {"NOSUCH", {"    * Section   NOSUCH does not exist."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JointCan("J0", c.sec, "Manual", 2.0f), 1) << c.sec;
    EXPECT_EQ(Raw(), c.raw) << c.sec;
    Lines();
  }
  EXPECT_THAT(Lengths(chord), ElementsAre(1.0f, 3.0f, 0.0f));
  // The one-chord dialog does not compare diameters.
  EXPECT_EQ(ChordCan("J0", "C", "CAN12", "Manual", 2.0f), 0);
  EXPECT_THAT(Lines(), ElementsAre("Can Properties assigned to Chord Member        C."));
  // The new can replaces the old one instead of adding to it: 2.0 for the can and 4.0 - 2.0 = 2.0
  // for the middle.
  EXPECT_THAT(Lengths(chord), ElementsAre(2.0f, 2.0f, 0.0f));
  EXPECT_THAT(Sections(chord), ElementsAre("CAN12", "LEG", "LEG"));
  EXPECT_EQ(Method(chord, 1), "Manual");
}

TEST_F(CanCommands, ChordShowAndChecks) {
  ASSERT_EQ(ChordCan("J0", "C", "CAN16", "Manual", 1.0f), 0);
  Lines();
  // Both chords of J0: their end segments differ.
  Text("JntNam", "J0");
  Text("MemNam", "     All");
  ASSERT_EQ(Can("Ass+Can+Cho+Acc"), 0);
  ASSERT_EQ(Can("Ass+Can+Cho+Can+Upd"), 0);
  // C has CAN16 at J0 while D still has LEG. The show reports the difference and then gives the
  // values of C.
  EXPECT_THAT(Lines(), ElementsAre("Selected Chords has different Section."));
  EXPECT_EQ(ShownName("CanSec"), "CAN16");
  EXPECT_FLOAT_EQ(ShownReal("CanLen"), 1.0f);
  struct Case {
    std::string joint, member, line;
  };
  const Case cases[] = {
      {"J0", "B1", "The Joint       J0 has no Chord member assigned."},
      {"", "C", "Joint Name or Selection must be specified."},
      {"J0", "", "Chord Member Name or Selection must be specified."},
  };
  for (const Case& c : cases) {
    // An empty name in the table stands for a field without contents, which is made by clearing
    // it.
    if (c.joint.empty()) Clear("JntNam");
    else Text("JntNam", c.joint);
    if (c.member.empty()) Clear("MemNam");
    else Text("MemNam", c.member);
    EXPECT_EQ(Can("Ass+Can+Cho+Acc"), 1) << c.line;
    EXPECT_THAT(Lines(), ElementsAre(c.line));
  }
  // The updates of the dialogs put the kept names.
  ASSERT_EQ(Can("Ass+Can+Cho+Upd"), 0);
  EXPECT_EQ(ShownName("MemNam"), "All");
  EXPECT_EQ(ShownName("JntNam"), "Current");
  ASSERT_EQ(Can("Ass+Can+Non+Mem+Upd"), 0);
  EXPECT_EQ(ShownName("MemNam"), "DEFAULT");
}

TEST_F(CanCommands, RemovedCans) {
  ASSERT_EQ(JointCan("J0", "CAN16", "Manual", 1.0f, "Manual", 0.5f), 0);
  Lines();
  Text("JntNam", "J0");
  Text("MemNam", "     All");
  EXPECT_EQ(Can("Ass+Can+Non+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Can Properties removed from    2 Chord ends."));
  // The middle takes the freed length back, 3.0 + 1.0 = 4.0, and the three segments remain with
  // the ends at length 0 instead of being joined into one.
  EXPECT_THAT(Lengths(chord), ElementsAre(0.0f, 4.0f, 0.0f));
  EXPECT_THAT(Sections(chord), ElementsAre("LEG", "LEG", "LEG"));
  EXPECT_THAT(Lengths(cont), ElementsAre(0.0f, 4.0f, 0.0f));
  // A uniform chord of one segment is counted and stays as it is.
  const std::int32_t ju = Joint("     JU1", {40, 0, 0});
  const std::int32_t u = Member("       U", ju, Joint("     JU2", {43, 0, 0}), {{50, 3.0f, "     LEG", "    S355"}});
  // The chord is written directly to the joint record, since no chord command is run for JU1.
  SetInts("JNT.CHO", ju, {u, -1});
  Text("JntNam", "JU1");
  Text("MemNam", "U");
  EXPECT_EQ(Can("Ass+Can+Non+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Can Properties removed from Joint      JU1."));
  EXPECT_THAT(Lengths(u), ElementsAre(3.0f));
  EXPECT_THAT(Sections(u), ElementsAre("LEG"));
  // A member that is not at the joint, and one that does not exist.
  Text("JntNam", "J0");
  // The member field still holds U, which runs from JU1 to JU2. The refusal names both of these
  // joints after the one asked for.
  EXPECT_EQ(Can("Ass+Can+Non+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Chord is not connected to Joint:       J0", "Chord is connected to Joint:      JU1",
                                   "Chord is connected to Joint:      JU2"));
  Text("MemNam", "NOSUCH");
  EXPECT_EQ(Can("Ass+Can+Non+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member   NOSUCH does not exist."));
}

TEST_F(CanCommands, ChordSlotOfRecordZeroIsReported) {
  // A damaged joint record: its chord slot holds record 0.
  SetInts("JNT.CHO", jk, {0, -1});
  Text("JntNam", "JK");
  ASSERT_EQ(Can("Ass+Can+Jnt+Acc"), 0);
  EXPECT_EQ(Can("Ass+Can+Jnt+Can+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Chord member address is 0 at joint       JK"));
  // The fields are written by hand because JointCan would return -2 at the failing update and
  // never reach the accept.
  Text("CanMat", "S355");
  Text("CanSec", "CAN16");
  Text("CanLcm1", "Manual");
  Value("CanLen1", 1.0f);
  EXPECT_EQ(Can("Ass+Can+Jnt+Can+Acc"), 1);
  EXPECT_EQ(Level("KCACAN Programming error."), 2);
  // The record number is right-justified in eight places, so the blanks are counted from its
  // digits: a number of two digits gets six in front.
  EXPECT_THAT(Lines(), ElementsAre("KCACAN Programming error.", "Member address is Zero .",
                                   "Joint address is " + std::string(8 - std::to_string(jk).size(), ' ') +
                                       std::to_string(jk) + " ."));
  EXPECT_THAT(Lengths(k), ElementsAre(0.0f, 3.0f, 0.0f));
}

TEST_F(CanCommands, StubsOnBraces) {
  // B3 is a short brace (1.697); B2 is taken out of the joint's braces.
  const std::int32_t b3 = Basic("      B3", 7, j0, Joint("     JB3", {1, 0.8f, 4.2f}), "    BRAC");
  ASSERT_EQ(Global("J0", "C"), 0);
  // With this status B2 no longer counts as a brace, so the joint has B1 and B3 left, one that can
  // take the stub and one that cannot.
  SetInts("MEM.STA", brace2, {-1, -1});
  Lines();
  Text("JntNam", "J0");
  ASSERT_EQ(Stb("Ass+Stb+Jnt+Acc"), 0);
  ASSERT_EQ(Stb("Ass+Stb+Jnt+Stb+Upd"), 0);
  EXPECT_EQ(ShownName("StbSec"), "BRAC");
  // A cleared material asks for no change, unlike the section, which is given.
  Clear("StbMat");
  Text("StbSec", "PILE");
  Text("StbLcm", "Manual");
  Value("StbLen", 2.0f);
  EXPECT_EQ(Stb("Ass+Stb+Jnt+Stb+Acc"), 0);
  const auto lines = Lines();
  EXPECT_EQ(lines.at(0), "The stub length for brace B3 in joint J0 is calculated to: 2.0");
  EXPECT_EQ(lines.at(2), "The length of the stub will be set to: 1.69536");
  EXPECT_EQ(lines.at(3), "Given length too long,");
  // One of two braces took the stub. The accept still returns 0, and the word "only" marks the
  // partial result.
  EXPECT_EQ(lines.back(), "Stub Properties assigned to    1 Braces only.");
  // The empty material keeps the brace's own.
  EXPECT_THAT(Lengths(brace1), ElementsAre(2.0f, ::testing::FloatNear(std::sqrt(18.0f) - 2.0f, 1e-5f), 0.0f));
  EXPECT_THAT(Sections(brace1), ElementsAre("PILE", "BRAC", "BRAC"));
  EXPECT_THAT(Materials(brace1), ElementsAre("S355", "S355", "S355"));
  EXPECT_EQ(Sections(b3).front(), "BRAC");
  // Every brace end refused.
  Text("BraceNam", "B3");
  ASSERT_EQ(Stb("Ass+Stb+Bra+Acc"), 0);
  // The section, method and length are still in their fields from the joint accept, so B3 is
  // refused for the same reason as before, again with status 0.
  EXPECT_EQ(Stb("Ass+Stb+Bra+Stb+Acc"), 0);
  EXPECT_EQ(Lines().back(), "Stub Properties NOT assigned to Brace Member       B3.");
  // The show of B1, and its removal.
  Text("BraceNam", "B1");
  ASSERT_EQ(Stb("Ass+Stb+Bra+Acc"), 0);
  ASSERT_EQ(Stb("Ass+Stb+Bra+Stb+Upd"), 0);
  EXPECT_EQ(ShownName("StbSec"), "PILE");
  EXPECT_FLOAT_EQ(ShownReal("StbLen"), 2.0f);
  EXPECT_EQ(Stb("Ass+Stb+Non+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Stub Properties removed from Joint       J0."));
  EXPECT_THAT(Sections(brace1), ElementsAre("BRAC", "BRAC", "BRAC"));
  EXPECT_NEAR(Lengths(brace1)[1], std::sqrt(18.0f), 1e-5f);
  // The updates of the dialogs put the kept names.
  ASSERT_EQ(Stb("Ass+Stb+Non+Upd"), 0);
  EXPECT_EQ(ShownName("BraceNam"), "All");
  EXPECT_EQ(ShownName("JntNam"), "J0");
  ASSERT_EQ(Stb("Ass+Stb+Bra+Sel+Upd"), 0);
  EXPECT_EQ(ShownName("JntNam"), "DEFAULT");
  // The update above put DEFAULT into the joint field, so J0 has to be written again before the
  // next accept.
  Text("JntNam", "J0");
  // A chord named as the brace.
  Text("BraceNam", "C");
  EXPECT_EQ(Stb("Ass+Stb+Bra+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("The Joint       J0 has no Brace member assigned."));
  EXPECT_EQ(Stb("Ass+Stb+Bra+Stb+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member        C does not exist."));
}

TEST_F(CanCommands, AutomaticStubFromTheChord) {
  // R stands at 90 degrees on K (diameter 1.5): 0.75 to the weld toe plus
  // 1.0 x the stub's diameter 1.0.
  Text("JntNam", "JK");
  Text("BraceNam", "R");
  ASSERT_EQ(Stb("Ass+Stb+Bra+Acc"), 0);
  Text("StbMat", "S355");
  Text("StbSec", "PILE");
  Text("StbLcm", "Automatic");
  // No length is given: the automatic method works it out as 1.5 / 2 + 1.0 x 1.0 = 1.75. JK is the
  // first end of R, so the stub is the first segment.
  EXPECT_EQ(Stb("Ass+Stb+Bra+Stb+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Stub Properties assigned to Brace Member        R."));
  EXPECT_NEAR(Lengths(r).at(0), 1.75f, 1e-5f);
  EXPECT_EQ(Method(r, 1), "Automatic");
}

TEST_F(CanCommands, UnknownActionsAreReported) {
  struct Case {
    Callback cbk;
    std::string line;
  };
  const Case cases[] = {
      {modelling::KCACAN, "KCACAN Action not implemented: Ass+Can+Foo"},
      {modelling::KCASTB, "KCASTB Action not implemented: Ass+Can+Foo"},
      {modelling::KCASTA, "KCASTA Action not implemented: Ass+Can+Foo"},
      {modelling::KCCJNT, "KCCJNT Action not implemented: Ass+Can+Foo"},
  };
  for (const Case& c : cases) {
    // The four callbacks name themselves in the message, so a line from the wrong one would not
    // match.
    EXPECT_EQ(Run(c.cbk, "Ass+Can+Foo"), 0) << c.line;
    EXPECT_EQ(Level(c.line), 1) << c.line;
    EXPECT_THAT(Lines(), ElementsAre(c.line));
  }
  // The joint type and gap commands write other actions to the standard
  // output.
  for (Callback cbk : {modelling::KCJTYP, modelling::KCBGAP}) {
    ::testing::internal::CaptureStdout();
    const int status = Run(cbk, "Ass+Jnt+Foo");
    // The capture is ended before the checks; a failure reported while it was still on would go
    // into the captured text instead of the test log.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, " Action: Ass+Jnt+Foo\n");
    EXPECT_TRUE(Lines().empty());
  }
}

TEST_F(CanCommands, JointTypesClassifiedFromTheGeometry) {
  // B1 alone at J0 is a T/Y joint.
  SetInts("MEM.STA", brace2, {-1, -1});
  EXPECT_EQ(AssignType("B1", "Geometry"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Joint Type assigned to Brace       B1."));
  EXPECT_EQ(Field("MEM.JDF", brace1, 8), "GEOMETRY");
  auto [types, weights] = TypeRecord(brace1);
  EXPECT_THAT(types, ElementsAre("YT"));
  EXPECT_THAT(weights, ElementsAre(100.0f));
  // The show gives only the method.
  Value("YT", 7.0f);
  ASSERT_EQ(Typ("Ass+Jnt+Typ+Upd"), 0);
  EXPECT_EQ(Shown("Opt"), "GEOMETRY");
  EXPECT_FLOAT_EQ(ShownReal("YT"), 7.0f);
  // Both braces classified from the geometry and the load path: a record
  // of their own for each, its weights adding up to 100.
  ASSERT_EQ(Global("J0", "C"), 0);
  Lines();
  EXPECT_EQ(AssignType("     All", "Loadpath"), 0);
  EXPECT_THAT(Lines(), ElementsAre("JointType assigned to    2 Braces."));
  // Entry 1 is the second end of B2, the one at J0.
  EXPECT_EQ(Bare(dbx::GetTexts(dbx::Resolve("MEM.JDF"), brace2, 2, 8).at(1)), "LOADPATH");
  std::tie(types, weights) = TypeRecord(brace2);
  ASSERT_FALSE(types.empty());
  float sum = 0.0f;
  for (float w : weights) sum += w;
  EXPECT_NEAR(sum, 100.0f, 1e-2f);
}

// ---- stability data -----------------------------------------------------------------------

class StabilityCommands : public CanCommands {
 protected:
  static int Sta(std::string_view action) { return Run(modelling::KCASTA, action); }
  // The buckling texts and reals of member M replaced.
  static void SetBuckling(std::int32_t m, const std::vector<std::string>& texts, std::vector<float> reals) {
    const dbx::Fld cbk = dbx::Resolve("MEM.CBK");
    std::string chars;
    // The cells are 21 characters wide, exactly the length of LENGTH-BETWEEN-JOINTS, the longest
    // text used here.
    for (const auto& t : texts) chars += strlib::Padded(t, 21);
    std::int32_t n = static_cast<std::int32_t>(texts.size()), nc = 21;
    ds::DSCA01(ds::JPUT, cbk.tab, m, cbk.fld, ds::DsTexts{chars, 21}, n, n, nc);
    SetReals("MEM.RBK", m, std::move(reals));
  }
  static std::vector<std::string> BucklingTexts(std::int32_t m) {
    std::vector<std::string> v;
    for (const auto& t : dbx::GetTexts(dbx::Resolve("MEM.CBK"), m, 15, 21)) v.push_back(Bare(t));
    return v;
  }
  static std::vector<float> BucklingReals(std::int32_t m) { return dbx::GetReals(dbx::Resolve("MEM.RBK"), m, 15); }
  // The two braces as the member selection of the dialog.
  void SelectBraces() {
    // Stability data belongs to members and not to joints, so the dialog takes a named set of
    // members. Two in one set let a test see how shared and differing values are handled.
    MemberSet("    PAIR", {brace1, brace2});
    Text("Mem", "PAIR");
    ASSERT_EQ(Sta("Ass+Sta+Acc"), 0);
  }
  // Every option of the accept left as it is but OPTION := TEXT.
  static void Untouched() {
    // "None" in an option and a cleared number both mean leave as stored. Starting from this
    // state, a test changes just the items it then fills in.
    for (const char* id : {"BucLen", "Cbt", "UFT", "STT", "Bcy", "Bcz", "Fab", "Flo", "Axc", "MomFac"})
      Text(id, "None");
    for (const char* id : {"Ly", "Lz", "Ky", "Kz", "Cb", "UnsFla", "Spac", "Cmy", "Cmz"}) Clear(id);
  }
  static const std::vector<std::string>& Kinds() {
    // The places, as the tests below show: 0 and 1 for Bcy and Bcz, 2 for Fab, 4 and 5 for the
    // buckling length about each axis, 6 for MomFac, 7 for UFT, 8 for Cbt and 9 for STT. The
    // option shown as "Length between Joints" is stored in capitals with hyphens.
    static const std::vector<std::string> v = {"B",      "C",    "ROLLED", "",     "MANUAL",
                                               "MANUAL", "API-A", "MANUAL", "AUTO", "LENGTH-BETWEEN-JOINTS"};
    return v;
  }
};

TEST_F(StabilityCommands, ShowMarksWhatTheMembersDoNotShare) {
  SetBuckling(brace1, Kinds(), {1, 2, 1.1f, 0.8f, 0.9f, 10, 12, 0.85f, 0.85f, 1, 0});
  std::vector<std::string> other = Kinds();
  other[0] = "D";
  // B2 differs from B1 in four places: the curve of Bcy, the factor 0.7 against 0.9, the length 14
  // against 12 and the flooding 0 against 1.
  SetBuckling(brace2, other, {1, 2, 1.1f, 0.8f, 0.7f, 10, 14, 0.85f, 0.85f, 0, 0});
  SelectBraces();
  ASSERT_EQ(Sta("Ass+Sta+Sta+Upd"), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Shown("BucLen"), "Manual");
  // The lengths are shown as a pair: Ly is 10 for both members, but since Lz differs neither is
  // shown. The factors stand alone, so Ky shows 0.8 while Kz stays empty.
  EXPECT_TRUE(Undefined("Ly"));
  EXPECT_TRUE(Undefined("Lz"));
  EXPECT_FLOAT_EQ(ShownReal("Ky"), 0.8f);
  EXPECT_TRUE(Undefined("Kz"));
  EXPECT_EQ(Shown("Bcy"), "None");
  EXPECT_EQ(Shown("Bcz"), "C");
  EXPECT_EQ(Shown("Fab"), "Rolled");
  EXPECT_EQ(Shown("Flo"), "None");
  EXPECT_EQ(Shown("Axc"), "Include-commentary");
  EXPECT_EQ(Shown("MomFac"), "API-A");
  EXPECT_FLOAT_EQ(ShownReal("Cmy"), 0.85f);
  EXPECT_EQ(Shown("UFT"), "Manual");
  EXPECT_FLOAT_EQ(ShownReal("UnsFla"), 1.0f);
  EXPECT_EQ(Shown("Cbt"), "Auto");
  EXPECT_EQ(Shown("STT"), "Length between Joints");
  // An accept that leaves everything undefined keeps each member's data.
  Untouched();
  // Manual with both lengths empty is allowed and keeps 12 for B1 and 14 for B2. Giving just one
  // of the two is the error that the next test covers.
  Text("BucLen", "Manual");
  ASSERT_EQ(Sta("Ass+Sta+Sta+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Stability Properties assigned to    2 Members."));
  EXPECT_FLOAT_EQ(BucklingReals(brace1)[6], 12.0f);
  EXPECT_FLOAT_EQ(BucklingReals(brace2)[6], 14.0f);
  EXPECT_EQ(BucklingTexts(brace1)[0], "B");
  EXPECT_EQ(BucklingTexts(brace2)[0], "D");
}

TEST_F(StabilityCommands, ManualPairsMustBeGivenTogether) {
  SetBuckling(brace1, Kinds(), {1, 2, 1.1f, 0.8f, 0.9f, 10, 12, 0.85f, 0.85f, 1, 0});
  SelectBraces();
  struct Case {
    std::string option, first, line;
  };
  // Giving one number of a pair is refused as a whole, at level 2, before either member is
  // written. Ly stays at 10 and does not become 20.
  const Case cases[] = {
      {"BucLen", "Ly", "Both LY and LZ must be given, not only one may be modified"},
      {"MomFac", "Cmy", "Both CMY and CMZ must be given, not only one may be modified"},
  };
  for (const Case& c : cases) {
    Untouched();
    Text("Flo", "Flooded");
    Text(c.option, "Manual");
    Value(c.first, 20.0f);
    EXPECT_EQ(Sta("Ass+Sta+Sta+Acc"), 1) << c.line;
    EXPECT_EQ(Level(c.line), 2);
    EXPECT_THAT(Lines(), ElementsAre(c.line));
    EXPECT_THAT(BucklingReals(brace1), ElementsAre(1, 2, 1.1f, 0.8f, 0.9f, 10, 12, 0.85f, 0.85f, 1, 0));
    // B2 had no stability data to begin with. Asking for emptiness first keeps the index 4 from
    // reading past the end of an empty list.
    EXPECT_TRUE(BucklingTexts(brace2).empty() || BucklingTexts(brace2)[4].empty());
  }
}

TEST_F(StabilityCommands, AcceptWritesTheItemsGiven) {
  SetBuckling(brace1, Kinds(), {1, 2, 1.1f, 0.8f, 0.9f, 10, 12, 0.85f, 0.85f, 0, 0});
  Text("Mem", "B1");
  ASSERT_EQ(Sta("Ass+Sta+Acc"), 0);
  Untouched();
  Text("BucLen", "Lateral Support Auto");
  // Ky may be given without Kz, unlike the lengths and the moment factors; Kz keeps its 0.9.
  Value("Ky", 0.65f);
  Text("Cbt", "Manual");
  Value("Cb", 1.3f);
  Text("STT", "Manual");
  Value("Spac", 2.5f);
  Text("Bcz", "A0");
  Text("Fab", "Welded");
  Text("Flo", "Flooded");
  Text("Axc", "Exclude-commentary");
  Text("MomFac", "API-B");
  ASSERT_EQ(Sta("Ass+Sta+Sta+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Stability Properties assigned to Member."));
  EXPECT_THAT(BucklingTexts(brace1), ElementsAre("B", "A0", "WELDED", "", "LATERAL-SUPPORT-AUTO", "LATERAL-SUPPORT-AUTO",
                                                 "API-B", "MANUAL", "MANUAL", "MANUAL"));
  // In order, the reals are UnsFla, Spac, Cb, Ky, Kz, Ly, Lz, Cmy, Cmz and the flags for flooding
  // and for leaving out the commentary. The given values replace 2, 1.1 and 0.8 by 2.5, 1.3 and
  // 0.65, both flags turn to 1, and the others keep what they had.
  EXPECT_THAT(BucklingReals(brace1), ElementsAre(1, 2.5f, 1.3f, 0.65f, 0.9f, 10, 12, 0.85f, 0.85f, 1, 1));
  // The show of that member.
  ASSERT_EQ(Sta("Ass+Sta+Sta+Upd"), 0);
  EXPECT_EQ(Shown("Flo"), "Flooded");
  EXPECT_EQ(Shown("Axc"), "Exclude-commentary");
  EXPECT_EQ(Shown("BucLen"), "Lateral Support Auto");
  EXPECT_EQ(Shown("MomFac"), "API-B");
  EXPECT_EQ(Shown("Fab"), "Welded");
  // Back to lengths between joints and manual factors.
  Untouched();
  Text("BucLen", "Length between Joints");
  Text("STT", "Length between Joints");
  Text("Flo", "Non-flooded");
  Text("MomFac", "Manual");
  Value("Cmy", 0.6f);
  Value("Cmz", 0.7f);
  ASSERT_EQ(Sta("Ass+Sta+Sta+Acc"), 0);
  const auto texts = BucklingTexts(brace1);
  EXPECT_EQ(texts[4], "LENGTH-BETWEEN-JOINTS");
  EXPECT_EQ(texts[5], "LENGTH-BETWEEN-JOINTS");
  EXPECT_EQ(texts[6], "MANUAL");
  EXPECT_EQ(texts[9], "LENGTH-BETWEEN-JOINTS");
  // The second accept changes the two moment factors and sets flooding back to 0. The last flag
  // stays at 1 because Axc was left at "None", and the lengths 10 and 12 remain although they are
  // no longer in use as manual ones.
  EXPECT_THAT(BucklingReals(brace1), ElementsAre(1, 2.5f, 1.3f, 0.65f, 0.9f, 10, 12, 0.6f, 0.7f, 0, 1));
}

TEST_F(StabilityCommands, MemberCheck) {
  Text("Mem", "NOSUCH");
  EXPECT_EQ(Sta("Ass+Sta+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member   NOSUCH does not exist."));
  // An empty name is the current member selection.
  Clear("Mem");
  Texts12({"B2"});
  // This goes through the brace-selection callback, and the stability dialog then works on the
  // same current selection. Another call to that callback would empty it, so none may come between
  // here and the accept.
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Acc"), 0);
  EXPECT_EQ(Sta("Ass+Sta+Acc"), 0);
  ASSERT_EQ(Sta("Ass+Sta+Upd"), 0);
  EXPECT_EQ(ShownName("Mem"), "Current");
  Untouched();
  Text("Flo", "Flooded");
  ASSERT_EQ(Sta("Ass+Sta+Sta+Acc"), 0);
  // B2 had no stability data, so the accept also has to create the block; place 9 is the flooding
  // flag.
  EXPECT_FLOAT_EQ(BucklingReals(brace2).at(9), 1.0f);
}

// ---- joint merging ---------------------------------------------------------------------

// A chord along z at x = 30: J1 at z 0, the master M at z 5, J2 at z 10,
// with chord members J1-M and M-J2; two braces end at J1, one at J2.
class MergeCommands : public CanCommands {
 protected:
  void SetUp() override {
    CanCommands::SetUp();
    setlb::DACHRC("MERGE FRACTION", 10.0f);
    j1 = At("     MJ1", 0.0f);
    m = At("    MAST", 5.0f);
    j2 = At("     MJ2", 10.0f);
    const std::int32_t c1 = Basic("     MC1", 60, j1, m, "     LEG"), c2 = Basic("     MC2", 61, m, j2, "     LEG");
    // The chord pairs are written straight into both fields of the three joints. The master has a
    // chord on either side, while the outer joints have one and -1 for the missing second.
    for (auto [j, pair] : {std::pair{j1, std::vector<std::int32_t>{c1, -1}}, {m, {c1, c2}}, {j2, {c2, -1}}}) {
      SetInts("JNT.CHO", j, pair);
      SetInts("JNT.CH2", j, pair);
    }
    // All three braces start at the joint to be merged, so a move to the master shows at index 0
    // of MEM.JNT. Two leave from J1 and one from J2.
    braces = {Basic("     MB1", 62, j1, Joint("    MB1E", {33, 0, 1}), "    BRAC"),
              Basic("     MB2", 63, j1, Joint("    MB2E", {27, 0, 1}), "    BRAC"),
              Basic("     MB3", 64, j2, Joint("    MB3E", {33, 0, 9}), "    BRAC")};
    Lines();
  }
  // Mind the order: z comes before x, and x falls back to 30, the line of the chord.
  static std::int32_t At(std::string_view name, float z, float x = 30.0f) { return Joint(name, {x, 0, z}, 4); }
  static int Cjn() { return Run(modelling::KCCJNT, "Cre+Jnt+Acc"); }
  // NAME is what the master will be called after the merge and MASTER what it is called now. After
  // a successful call the joint must be addressed by its new name.
  static int Stretch(std::string_view name, std::string_view master = "MAST") {
    Text("Option", "Extension select");
    Text("JntNam", name);
    Text("JntTxt", "Merged leg joint");
    Text("MasJnt", master);
    Text("Jnt1", "MJ1");
    Text("Jnt2", "MJ2");
    return Cjn();
  }
  std::int32_t j1 = 0, m = 0, j2 = 0;
  std::vector<std::int32_t> braces;
};

TEST_F(MergeCommands, StretchMovesTheBracesToTheMaster) {
  EXPECT_EQ(Stretch("NEWJ"), 0);
  EXPECT_THAT(Raw(), ElementsAre("           3 braces from      2 joints merged into master joint.", ""));
  Lines();
  // The master keeps its record and takes the new name and text, so m is still valid after the
  // merge.
  EXPECT_EQ(Bare(Field("JNT.NAM", m, 8)), "NEWJ");
  EXPECT_EQ(Field("JNT.TXT", m, 72), "Merged leg joint");
  for (std::int32_t b : braces) EXPECT_EQ(Pair("MEM.JNT", b)[0], m) << b;
  // A name that exists already is refused.
  EXPECT_EQ(Stretch("J0", "NEWJ"), 1);
  EXPECT_THAT(Raw(), ElementsAre("    * Joint       J0 already exist."));
  Lines();
}

TEST_F(MergeCommands, JointsOnTheStretchWithinAHundredth) {
  struct Case {
    float x, z;
    bool taken;
  };
  // Off the line by 0.09 and 0.11 of a stretch of 10; beyond J2 by 0.05
  // (t = 1.005) and by 0.2 (t = 1.02).
  const Case cases[] = {{30.09f, 7.0f, true}, {30.11f, 7.0f, false}, {30.0f, 10.05f, true}, {30.0f, 10.2f, false}};
  int k = 0;
  for (const Case& c : cases) {
    // The master is renamed in each round, so round k has to ask for the name given in round k -
    // 1: MAST first, then NEW0, NEW1 and NEW2.
    const std::string name = "      T" + std::to_string(k), master = k == 0 ? "MAST" : "  NEW" + std::to_string(k - 1);
    const std::int32_t t = At(name, c.z, c.x);
    EXPECT_EQ(Stretch("  NEW" + std::to_string(k), master), 0);
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    // J1 and J2 are on the stretch too; the braces left them at the first merge.
    const std::string count = c.taken ? "3" : "2";
    EXPECT_EQ(lines.front(), (k == 0 ? "3" : "0") + std::string(" braces from      ") + count +
                                 " joints merged into master joint.")
        << name;
    // Take the trial joint off the stretch again.
    SetReals("JNT.XYZ", t, {90, 90, 90});
    ++k;
  }
}

TEST_F(MergeCommands, JointsAlongTheChordWithinTheDistance) {
  // J1 and J2 lie 5.0 from the master along its chord.
  struct Case {
    float distance;
    std::string line;
  };
  // At 4.9 neither outer joint is reached and the call ends with 0 and no change; at 5.1 both are.
  // The failed round must come first: it leaves the master named MAST and NEWJ unused, and the
  // second round needs both.
  const Case cases[] = {{4.9f, "No joints merged."}, {5.1f, "3 braces from      2 joints merged into master joint."}};
  for (const Case& c : cases) {
    Text("Option", "By distance");
    // This option has its own fields for the name, text and master joint, so those written by
    // Stretch do not serve here.
    Text("JntNme", "NEWJ");
    Text("JntTex", "By distance");
    Text("MasJoi", "MAST");
    Value("Dist", c.distance);
    EXPECT_EQ(Cjn(), 0) << c.line;
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.line);
  }
  EXPECT_EQ(Pair("MEM.JNT", braces[2])[0], m);
}

TEST_F(MergeCommands, RefusedAndEmptyMerges) {
  struct Case {
    std::string option, master, line;
    int status;
  };
  const Case cases[] = {
      {"Extension select", "NOSUCH", "Joint   NOSUCH does not exist.", 1},
      {"Multiple select", "MAST", "No joints merged.", 0},
  };
  for (const Case& c : cases) {
    // The fields of both options are filled in each round, since the stretch and the multiple
    // selection take the name and the master from different ones.
    Text("Option", c.option);
    Text("JntNam", "NEWJ");
    Text("JntNa", "NEWJ");
    Text("JntTx", "");
    Text("MasJnt", c.master);
    Text("MasJ", c.master);
    // The selection to merge holds only the master.
    Text("JntMer", "MAST");
    Text("Jnt1", "MJ1");
    Text("Jnt2", "MJ2");
    EXPECT_EQ(Cjn(), c.status) << c.line;
    EXPECT_THAT(Lines(), ElementsAre(c.line));
  }
  // Neither the refused merge nor the empty one may have moved a brace, so the first still starts
  // at J1.
  EXPECT_EQ(Pair("MEM.JNT", braces[0])[0], j1);
  Text("Option", "By distance");
  Clear("JntNme");
  EXPECT_EQ(Cjn(), 1);
  EXPECT_THAT(Lines(), ElementsAre("Joint name has not been specified"));
}

}  // namespace
}  // namespace modtest
