// The ring stiffener dialogs on a small joint built in each test: chord C1
// from J1, brace B1 with its end 1 at J1, brace B2 with its end 2 at J1,
// two ring sections and a pipe section.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;

class JointRings : public ModellingTest {
 protected:
  void SetUp() override {
    ModellingTest::SetUp();
    Material("    S355");
    Tube("    CHRD", 1.5f, 0.05f);
    Tube("    BRAC", 0.6f, 0.02f);
    Tube("PIPE0001", 0.3f, 0.01f);
    ringA = RingSection("   RINGA");
    ringB = RingSection("   RINGB");
    kolvanter::session::kvunit.isess = 4;
    const std::int32_t j1 = Joint("      J1", {1, 2, 3}), jb = Joint("      JB", {1, 2, -3}),
                       jc = Joint("      JC", {4, 2, 6}), jd = Joint("      JD", {-2, 2, 6});
    c1 = BasicMember("      C1", 1, j1, jb, "    CHRD", "    S355");
    b1 = BasicMember("      B1", 2, j1, jc, "    BRAC", "    S355");
    b2 = BasicMember("      B2", 3, jd, j1, "    BRAC", "    S355");
    SetInts("MEM.STA", c1, {1, 0});
    SetInts("MEM.STA", b1, {2, 0});
    SetInts("MEM.STA", b2, {0, 2});
    for (std::int32_t m : {c1, b1, b2}) NoRings(m);
    Lines();
  }
  // A ring stiffener section NAME in the current directory.
  static std::int32_t RingSection(std::string_view name) {
    std::array<float, 80> work{};
    work[0] = 0.2f;
    work[1] = 0.02f;
    std::string names(24 * 2, ' ');
    std::int32_t adr = -1, isess = 1, st = 0;
    kolvanter::access::SCTPUT(name, "GRINGT", "ring", dbx::CurrentDir(), adr, work, 80, 1, 5, 6, 15, 26, 0,
                              ds::DsTexts{names, 2}, isess, st);
    EXPECT_EQ(st, 0);
    Lines();
    return adr;
  }
  // The values a transfer leaves: no rings at either end.
  static void NoRings(std::int32_t m) {
    const dbx::Fld rng = dbx::Resolve("MEM.RNG");
    std::vector<float> v(12, -1.0f);
    std::int32_t n = 12;
    ds::DSRA01(ds::JPUT, rng.tab, m, rng.fld, v, n, n);
    SetInts("MEM.RAD", m, std::vector<std::int32_t>(8, -1));
  }
  static int Rings(std::string_view action) { return Run(modelling::KCAJRS, action); }
  static void Names(const std::vector<std::string>& names) {
    std::string chars;
    for (const auto& t : names) chars += strlib::Padded(t, 8);
    int n = 0, st = 0;
    lorvix::XSPTVC("RNarray", chars, 8, static_cast<int>(names.size()), n, st);
    ASSERT_EQ(st, 0);
  }
  static void Count(std::int32_t n) {
    int st = 0;
    lorvix::XSPINT("Count", n, st);
  }
  // The first dialog accepted at J1 for all braces.
  static int AtJoint() {
    Text("JntNam", "J1");
    Text("BraNam", "All");
    return Rings("Ass+Jnt+Acc");
  }
  // The Rings dialog accepted with "Individual" NAMES and separation SEP
  // (negative: "Automatic").
  static int AssignIndividual(const std::vector<std::string>& names, float sep) {
    if (AtJoint() != 0) return -1;
    Count(static_cast<std::int32_t>(names.size()));
    Text("Distr", "Individual");
    Names(names);
    Text("SepOpt", sep < 0.0f ? "Automatic" : "Separation");
    Value("pval", sep);
    return Rings("Ass+Jnt+Rng+Acc");
  }
  static std::vector<float> Rng(std::int32_t m) { return dbx::GetReals(dbx::Resolve("MEM.RNG"), m, 12); }
  static std::vector<std::int32_t> Rad(std::int32_t m) { return dbx::GetInts(dbx::Resolve("MEM.RAD"), m, 8); }
  static std::vector<float> Block(const std::vector<float>& v, std::size_t end) {
    return {v.begin() + static_cast<std::ptrdiff_t>(6 * (end - 1)), v.begin() + static_cast<std::ptrdiff_t>(6 * end)};
  }

  std::int32_t c1 = 0, b1 = 0, b2 = 0, ringA = 0, ringB = 0;
};

TEST_F(JointRings, IndividualRingsAreWrittenAtTheJointEndOfEachBrace) {
  ASSERT_EQ(AssignIndividual({"RINGA", "RINGB"}, 0.3f), 0);
  EXPECT_EQ(Level("Ring stiffeners assigned to 2 Braces."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Ring stiffeners assigned to 2 Braces."));
  // B1 meets J1 with end 1, B2 with end 2; values 2 to 5 keep what the
  // last show left (the start's -1.0).
  const std::vector<float> joint = {2.0f, -1.0f, -1.0f, -1.0f, -1.0f, 0.3f}, untouched(6, -1.0f);
  EXPECT_EQ(Block(Rng(b1), 1), joint);
  EXPECT_EQ(Block(Rng(b1), 2), untouched);
  EXPECT_EQ(Block(Rng(b2), 2), joint);
  EXPECT_EQ(Block(Rng(b2), 1), untouched);
  EXPECT_THAT(Rad(b1), ElementsAre(ringA, ringB, -1, -1, -1, -1, -1, -1));
  EXPECT_THAT(Rad(b2), ElementsAre(-1, -1, -1, -1, ringA, ringB, -1, -1));
  // The chord is no brace and keeps its values.
  EXPECT_EQ(Rng(c1), std::vector<float>(12, -1.0f));
}

TEST_F(JointRings, OneBraceAndTheSameRingForAll) {
  Text("JntNam", "J1");
  Text("BraNam", "B2");
  ASSERT_EQ(Rings("Ass+Jnt+Acc"), 0);
  Count(3);
  Text("Distr", "Same");
  Text("RngNam", "ringb");
  Text("SepOpt", "Automatic");
  ASSERT_EQ(Rings("Ass+Jnt+Rng+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Ring stiffeners assigned to Joint       J1."));
  EXPECT_THAT(Rad(b2), ElementsAre(-1, -1, -1, -1, ringB, ringB, ringB, -1));
  EXPECT_FLOAT_EQ(Rng(b2)[6], 3.0f);
  EXPECT_FLOAT_EQ(Rng(b2)[11], -1.0f);
  EXPECT_EQ(Rad(b1), std::vector<std::int32_t>(8, -1));
}

TEST_F(JointRings, RefusedRingNamesWriteNothing) {
  const std::int32_t gone = RingSection("   RINGD");
  dbx::PutInt(dbx::Resolve("SEC.VIS"), gone, 1);
  struct Case {
    std::vector<std::string> names;
    std::string line;
  };
  const Case cases[] = {
      {{"RINGA", "PIPE0001"}, "Section PIPE0001 is not a ring stiffener."},
      {{"RINGA", "NOSUCH"}, "Ring   NOSUCH does not exist."},
      {{"RINGD"}, "Ring    RINGD has been deleted."},
      // An empty list gives a blank first row, refused as a missing ring.
      {{}, "Ring          does not exist."},
  };
  for (const Case& c : cases) {
    Clear("RNarray");
    EXPECT_EQ(AssignIndividual(c.names, 0.3f), 1) << c.line;
    EXPECT_EQ(Level(c.line), 1);
    EXPECT_THAT(Lines(), ElementsAre(c.line));
  }
  EXPECT_EQ(Rng(b1), std::vector<float>(12, -1.0f));
  EXPECT_EQ(Rad(b1), std::vector<std::int32_t>(8, -1));
}

TEST_F(JointRings, ShowingABraceEnd) {
  ASSERT_EQ(AtJoint(), 0);
  // Without rings: one ring, "Same", no name, "Automatic".
  ASSERT_EQ(Rings("Ass+Jnt+Rng+Upd"), 0);
  std::int32_t count = 0;
  int st = 0;
  lorvix::XSGINT("Count", count, st);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Shown("Distr"), "Same");
  EXPECT_EQ(Shown("RngNam"), "");
  EXPECT_EQ(Shown("SepOpt"), "Automatic");
  EXPECT_FLOAT_EQ(ShownReal("pval"), 0.0f);
  // After an assignment of two rings the list shows both names.
  ASSERT_EQ(AssignIndividual({"RINGA", "RINGB"}, 0.3f), 0);
  Lines();
  Clear("RNarray");
  ASSERT_EQ(Rings("Ass+Jnt+Rng+Upd"), 0);
  lorvix::XSGINT("Count", count, st);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Shown("Distr"), "Individual");
  EXPECT_THAT(List("RNarray", 8), ElementsAre("RINGA", "RINGB"));
  EXPECT_EQ(Shown("RngNam"), "RINGA");
  EXPECT_EQ(Shown("SepOpt"), "Separation");
  EXPECT_FLOAT_EQ(ShownReal("pval"), 0.3f);
  // A stored pipe section is refused when shown.
  std::vector<std::int32_t> pipe(8, -1);
  pipe[0] = dbx::FindByName(dbx::Resolve("SEC.NAM"), "PIPE0001");
  SetInts("MEM.RAD", b1, pipe);
  EXPECT_EQ(Rings("Ass+Jnt+Rng+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Section PIPE0001 is not a ring stiffener."));
}

// The fill of the list gives one row label per ring of the brace end
// shown, over the names the show put there, and the distribution shown.
TEST_F(JointRings, FillLabelsOneRowPerRing) {
  ASSERT_EQ(AssignIndividual({"RINGA", "RINGB", "RINGA"}, 0.3f), 0);
  Lines();
  ASSERT_EQ(Rings("Ass+Jnt+Rng+Upd"), 0);
  ASSERT_THAT(List("RNarray", 8), ElementsAre("RINGA", "RINGB", "RINGA"));
  Text("Distr", "Same");
  ASSERT_EQ(Rings("Ass+Jnt+Rng+Nam+Fil"), 0);
  EXPECT_THAT(List("RNarray", 6), ElementsAre("Ring 1", "Ring 2", "Ring 3"));
  EXPECT_EQ(Shown("Distr"), "Individual");
  EXPECT_THAT(Lines(), ElementsAre());
}

TEST_F(JointRings, SwitchingTheDistribution) {
  struct Case {
    std::string distr;
    std::int32_t count;
    std::vector<std::string> list;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"Individual", 3, {"RINGA", "RINGB"}, {"RINGA", "RINGB", "RINGB"}},
      {"Same", 3, {"RINGB", "RINGA"}, {"RINGB", "RINGB", "RINGB"}},
  };
  for (const Case& c : cases) {
    Count(c.count);
    Text("Distr", c.distr);
    Text("RngNam", "OTHER");
    Names(c.list);
    EXPECT_EQ(Rings("Ass+Jnt+Rng+Nam+Upd"), 0);
    EXPECT_EQ(List("RNarray", 8), c.rows) << c.distr;
    EXPECT_EQ(Shown("RngNam"), c.rows[0]) << c.distr;
  }
}

TEST_F(JointRings, RemovingRestoresNoRings) {
  ASSERT_EQ(AssignIndividual({"RINGA", "RINGB"}, 0.3f), 0);
  Lines();
  Text("JntNam", "J1");
  Text("BraNam", "All");
  ASSERT_EQ(Rings("Del+Jnt+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Ring stiffeners removed from 2 Braces."));
  for (std::int32_t m : {b1, b2}) {
    EXPECT_EQ(Rng(m), std::vector<float>(12, -1.0f));
    EXPECT_EQ(Rad(m), std::vector<std::int32_t>(8, -1));
  }
}

TEST_F(JointRings, AJointWithoutBraces) {
  SetInts("MEM.STA", b1, {1, 0});
  SetInts("MEM.STA", b2, {0, 1});
  EXPECT_EQ(AtJoint(), 1);
  EXPECT_THAT(Lines(), ElementsAre("The Joint       J1 has no Brace member assigned."));
  // The accepts that walk every brace end say it on two lines.
  Text("JntNam", "J1");
  EXPECT_EQ(Rings("Del+Jnt+Acc"), 1);
  EXPECT_EQ(Level("The Joint       J1"), 1);
  EXPECT_THAT(Lines(), ElementsAre("The Joint       J1", "has no Brace member assigned."));
}

// ---- chord lengths --------------------------------------------------------------------

class ChordLengths : public JointRings {
 protected:
  static int Len(std::string_view action) { return Run(modelling::KCACLE, action); }
  static std::vector<float> Cle(std::int32_t m) { return dbx::GetReals(dbx::Resolve("MEM.CLE"), m, 2); }
  static int AssignLength(std::string_view opt, float length) {
    Text("LenOpt", opt);
    Value("Length", length);
    return Len("Ass+Jnt+Len+Acc");
  }
  void SetUp() override {
    JointRings::SetUp();
    for (std::int32_t m : {c1, b1, b2}) {
      const dbx::Fld f = dbx::Resolve("MEM.CLE");
      std::vector<float> v(2, -1.0f);
      std::int32_t n = 2;
      ds::DSRA01(ds::JPUT, f.tab, m, f.fld, v, n, n);
    }
  }
};

TEST_F(ChordLengths, AssignedAtTheJointEndOfEveryBrace) {
  Text("JntNam", "J1");
  Text("BraNam", "All");
  // B2 holds a length of its own: the show of the first brace, B1, does
  // not give it.
  const dbx::Fld f = dbx::Resolve("MEM.CLE");
  std::vector<float> own = {-1.0f, 3.0f};
  std::int32_t n = 2;
  ds::DSRA01(ds::JPUT, f.tab, b2, f.fld, own, n, n);
  ASSERT_EQ(Len("Ass+Jnt+Acc"), 0);
  ASSERT_EQ(Len("Ass+Jnt+Len+Upd"), 0);
  EXPECT_EQ(Shown("LenOpt"), "Default");
  EXPECT_FLOAT_EQ(ShownReal("Length"), -1.0f);
  ASSERT_EQ(AssignLength("Chord", 2.5f), 0);
  EXPECT_EQ(Level("Chord Lengths assigned to 2 Braces."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Chord Lengths assigned to 2 Braces."));
  EXPECT_THAT(Cle(b1), ElementsAre(2.5f, -1.0f));
  EXPECT_THAT(Cle(b2), ElementsAre(-1.0f, 2.5f));
  EXPECT_THAT(Cle(c1), ElementsAre(-1.0f, -1.0f));
  // The show: a given length (0.0 too) is "Chord", -1.0 "Default".
  struct Case {
    std::string opt;
    float length;
    std::string shown;
  };
  const Case cases[] = {{"Chord", 0.0f, "Chord"}, {"Default", 7.0f, "Default"}};
  for (const Case& c : cases) {
    ASSERT_EQ(AssignLength(c.opt, c.length), 0);
    Lines();
    Clear("LenOpt");
    ASSERT_EQ(Len("Ass+Jnt+Len+Upd"), 0);
    EXPECT_EQ(Shown("LenOpt"), c.shown);
    EXPECT_FLOAT_EQ(ShownReal("Length"), c.opt == "Chord" ? c.length : -1.0f);
  }
}

TEST_F(ChordLengths, OneBraceOnlyAndRefusals) {
  Text("JntNam", "J1");
  Text("BraNam", "B2");
  ASSERT_EQ(Len("Ass+Jnt+Acc"), 0);
  ASSERT_EQ(AssignLength("Chord", 4.0f), 0);
  EXPECT_THAT(Lines(), ElementsAre("Chord Lengths assigned to Joint       J1."));
  EXPECT_THAT(Cle(b1), ElementsAre(-1.0f, -1.0f));
  // An option no dialog offers writes nothing.
  EXPECT_EQ(AssignLength("Other", 9.0f), 0);
  EXPECT_THAT(Cle(b2), ElementsAre(-1.0f, 4.0f));
  // A list fill does nothing, whatever else the text holds.
  EXPECT_EQ(Len("Ass+Jnt+Len+Fil+Acc"), 0);
  // A joint with chords only.
  SetInts("MEM.STA", b1, {1, 0});
  SetInts("MEM.STA", b2, {0, 1});
  Lines();
  Text("BraNam", "All");
  EXPECT_EQ(Len("Ass+Jnt+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("The Joint       J1 has no Brace member assigned."));
  EXPECT_EQ(AssignLength("Chord", 1.0f), 1);
  EXPECT_THAT(Lines(), ElementsAre("The Joint       J1", "has no Brace member assigned."));
}

}  // namespace
}  // namespace modtest
