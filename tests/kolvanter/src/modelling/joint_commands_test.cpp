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
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;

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
    const std::int32_t below = Joint("      JB", {1, 2, -1}), above = Joint("      JU", {1, 2, 7}),
                       pileEnd = Joint("      JP", {1, 2, -4}), b1End = Joint("     JB1", {4, 2, 6}),
                       b2End = Joint("     JB2", {-2, 2, 6}), boxEnd = Joint("     JX", {1, 6, 3});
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
    Text("BraNam", brace);
    if (Gap("Ass+Jnt+Acc") != 0) return -1;
    Text("GapOpt", opt);
    const char* ids[] = {"Opening", "Tw", "L1", "L", "L2"};
    for (int i = 0; i < 5; ++i) Value(ids[i], v[static_cast<std::size_t>(i)]);
    return Gap("Ass+Jnt+" + std::string(dialog) + "+Acc");
  }
  // The seven gap values of member M at its end at J0.
  std::vector<float> GapBlock(std::int32_t m) const {
    auto v = dbx::GetReals(dbx::Resolve("MEM.JGP"), m, 14);
    v.resize(14, 0.0f);
    const std::size_t k = Pair("MEM.JNT", m)[0] == j0 ? 0 : 7;
    return {v.begin() + static_cast<std::ptrdiff_t>(k), v.begin() + static_cast<std::ptrdiff_t>(k + 7)};
  }
  // The types and weights of the joint-type record of member M at J0.
  std::pair<std::vector<std::string>, std::vector<float>> TypeRecord(std::int32_t m) const {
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
    std::string chars;
    for (const auto& t : names) chars += strlib::Padded(t, 12);
    int n = 0, st = 0;
    lorvix::XSPTVC("Braces", chars, 12, static_cast<int>(names.size()), n, st);
    ASSERT_EQ(st, 0);
  }
  // The members of the current member selection.
  static std::vector<std::int32_t> Selected() {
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

  std::int32_t j0 = 0, chord = 0, cont = 0, pile = 0, brace1 = 0, brace2 = 0, box = 0;
};

// ---- global and local chords -------------------------------------------------------

TEST_F(JointCommands, GlobalChordClassifiesEveryMemberOfTheLegJoint) {
  EXPECT_EQ(Global("J0", "C"), 0);
  const auto lines = Lines();
  EXPECT_EQ(lines.at(0), "At Joint...........................................       J0");
  EXPECT_EQ(lines.at(1), "Member        C is the............................. CHORD");
  EXPECT_TRUE(Has(lines, "Member        D is the..............................ALIGNED-CHORD"));
  EXPECT_TRUE(Has(lines, "Member        P is probably a pile and is.......... IGNORED"));
  EXPECT_TRUE(Has(lines, "Member       B1 assigned as a...................... BRACE"));
  EXPECT_TRUE(Has(lines, "Member      BOX is not tubular and is.............. IGNORED"));
  EXPECT_EQ(Pair("JNT.CHO", j0), (std::array<std::int32_t, 2>{chord, cont}));
  EXPECT_EQ(Pair("MEM.STA", chord)[0], 1);
  EXPECT_EQ(Pair("MEM.STA", cont)[1], 1);
  EXPECT_EQ(Pair("MEM.STA", pile)[0], -2);
  EXPECT_EQ(Pair("MEM.STA", brace1)[0], 2);
  EXPECT_EQ(Pair("MEM.CHO", brace1)[0], chord);
  EXPECT_EQ(Pair("MEM.STA", brace2)[1], 2);
  EXPECT_EQ(Pair("MEM.CHO", brace2)[1], chord);
  EXPECT_EQ(Pair("MEM.STA", box), (std::array<std::int32_t, 2>{-1, -1}));
}

TEST_F(JointCommands, LargerContinuationBecomesTheAlignedChord) {
  struct Case {
    float d, t;       // the second continuation's tube
    bool secondWins;
  };
  const Case cases[] = {{1.6f, 0.04f, true}, {1.5f, 0.06f, true}, {1.5f, 0.04f, false}, {1.4f, 0.08f, false}};
  int k = 0;
  for (const Case& c : cases) {
    const std::string sec = "    SEC" + std::to_string(k);
    Tube(sec, c.d, c.t);
    const std::int32_t far = Joint("     JQ" + std::to_string(k), {1, 2, 9.0f + static_cast<float>(k)});
    const std::int32_t second = Basic("      Q" + std::to_string(k), 10 + k, j0, far, sec);
    ++k;
    ASSERT_EQ(Global("J0", "C"), 0);
    Lines();
    const std::int32_t winner = c.secondWins ? second : cont, loser = c.secondWins ? cont : second;
    EXPECT_EQ(Pair("JNT.CHO", j0)[1], winner) << k;
    EXPECT_EQ(EndStatus(winner), 1) << k;
    EXPECT_EQ(EndStatus(loser), -2) << k;
    // Take the trial member out of the joint again.
    auto list = dbx::GetInts(dbx::Resolve("JNT.MEM"), j0, kolvanter::access::kMaxJointMembers);
    for (auto& m : list)
      if (m == second) m = 0;
    SetInts("JNT.MEM", j0, list);
  }
}

TEST_F(JointCommands, BraceToleranceDecidesBetweenBraceAndAlignedChord) {
  // A member at 170 degrees to the chord: c = cos(170) = -0.985.
  const float a = 170.0f * 3.14159265f / 180.0f;
  const std::int32_t far = Joint("      JT", {1.0f + 4.0f * std::sin(a), 2, 3.0f - 4.0f * std::cos(a)});
  const std::int32_t tilted = Basic("       T", 20, j0, far, "    BRAC");
  float c = 0.0f;
  kolvanter::access::GTMANG(chord, tilted, j0, c);
  EXPECT_NEAR(c, -0.98481f, 1e-4f);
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
  EXPECT_EQ(Pair("JNT.CHO", j0), (std::array<std::int32_t, 2>{-1, -1}));
  EXPECT_EQ(Pair("MEM.STA", brace1)[0], 0);
}

TEST_F(JointCommands, OtherActionsAreNotImplementedButSucceed) {
  EXPECT_EQ(Cho("Ass+Cho+Non+Acc"), 0);
  EXPECT_EQ(Level("KCACHO Action not implemented: Ass+Cho+Non+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("KCACHO Action not implemented: Ass+Cho+Non+Acc"));
  EXPECT_EQ(Cho("Ass+Cho+Bra+Cho+Acc"), 0);
  Text("JntNam", "J0");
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
  const Case cases[] = {
      {{40, 40, 40, 0, 0}, 0, "Sum of percentages is   120.000, weights are normalised", 1,
       {33.3333f, 33.3333f, 33.3333f, 0, 0}},
      {{0, 0, 50, 50, 0}, 1, "Only one of joint types K, KTT and KTK may be given weights", 2, {}},
      {{0, 0, 0.0005f, 0, 100}, 0, "Joint Type assigned to Brace       B1.", 0, {0, 0, 0.0005f, 0, 100}},
      {{0, 0, 0, 0, 0}, 1, "Sum of percentages is zero", 2, {}},
  };
  for (const Case& c : cases) {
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
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(weights[i], c.stored[i], 1e-4f * 100.0f) << c.line;
    EXPECT_EQ(Field("MEM.JDF", brace1, 8), "MANUAL");
  }
}

TEST_F(JointCommands, JointTypeOfEveryBraceAndItsShow) {
  const std::int32_t far = Joint("     JB3", {1, -1, 6});
  const std::int32_t brace3 = Basic("      B3", 7, j0, far, "    BRAC");
  ASSERT_EQ(Global("J0", "C"), 0);
  Lines();
  EXPECT_EQ(AssignType("     All", "K"), 0);
  EXPECT_TRUE(Has(Lines(), "JointType assigned to    3 Braces."));
  for (std::int32_t b : {brace1, brace2, brace3}) {
    const auto [types, weights] = TypeRecord(b);
    EXPECT_THAT(types, ElementsAre("K"));
    EXPECT_THAT(weights, ElementsAre(100.0f));
  }
  // One record of five types with YT at 100 shows as "YT".
  EXPECT_EQ(AssignType("B1", "Interpolate", {100, 0, 0, 0, 0}), 0);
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
    SetReals("MEM.JGP", brace1, std::vector<float>(14, 7.0f));
    EXPECT_EQ(AssignGap(c.dialog, "B1", c.opt, c.in), c.status) << c.opt;
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.line);
    if (c.line.starts_with("The circumference")) {
      EXPECT_EQ(lines.at(1), "the actual circumference L1");
    }
    EXPECT_THAT(GapBlock(brace1), ::testing::Pointwise(::testing::FloatEq(), c.stored.empty() ? kept : c.stored))
        << c.opt;
  }
}

TEST_F(JointCommands, GapShowAndEveryBrace) {
  const std::int32_t b3 = Basic("      B3", 7, j0, Joint("     JB3", {1, -1, 6}), "    BRAC");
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
  EXPECT_THAT(GapBlock(chord), ElementsAre(0, 0, 0, 0, 0, 0, 0));
}

// ---- brace selection ------------------------------------------------------------------

TEST_F(JointCommands, BraceListMarksTheChords) {
  ASSERT_EQ(Global("J0", "C"), 0);
  Text("JntNam", "J0");
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Acc"), 0);
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Fil"), 0);
  EXPECT_THAT(List("Braces", 12), ElementsAre("CHORD", "CHORD", "CHORD", "B1", "B2", "CHORD"));
  Text("JntNam", "NONE");
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Acc"), 0);
  Lines();
  EXPECT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Fil"), 1);
  EXPECT_FALSE(Lines().empty());
}

TEST_F(JointCommands, PickedBracesBecomeTheCurrentSelection) {
  Texts12({"B1", "NOSUCH", "B2"});
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_THAT(Selected(), ::testing::UnorderedElementsAre(brace1, brace2));
  Texts12({"C"});
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Acc"), 0);
  EXPECT_THAT(Selected(), ElementsAre(chord));
  // Any later call empties the set again.
  ASSERT_EQ(Sel("Ass+Cho+Loc+Jnt+Bra+Upd"), 0);
  EXPECT_TRUE(Selected().empty());
}

}  // namespace
}  // namespace modtest
