// Joint merging on a chord along the z axis: the joints chosen by the walk
// along the chord pairs and by the check of a given list, and the merge
// that moves braces and basic members to the master with eccentricities
// that keep their end points.
#include <cmath>
#include <functional>

#include "ds/settings/setlb.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

using ::testing::ElementsAre;

class Merge : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("      C1", 1.5f, 0.05f);
    Tube("      B1", 0.5f, 0.02f);
    Lines();
  }
  static std::int32_t At(std::string_view name, float z) {
    return Joint(strlib::Padded("", 8 - name.size()) + std::string(name), {0, 0, z}, 80);
  }
  // Chord members joining the joints in order, each joint's chord pair
  // (the member below, the member above) unless PAIRS says otherwise;
  // the chord members in order.
  static std::vector<std::int32_t> Chord(const std::vector<std::int32_t>& joints) {
    std::vector<std::int32_t> m;
    for (std::size_t k = 0; k + 1 < joints.size(); ++k)
      m.push_back(Member("      C" + std::to_string(k + 1), joints[k], joints[k + 1], OneElement("      C1", 1.0f), {1, 1}));
    for (std::size_t k = 0; k < joints.size(); ++k) {
      const std::int32_t below = k > 0 ? m[k - 1] : -1, above = k < m.size() ? m[k] : -1;
      std::vector<std::int32_t> pair = {above > 0 ? above : below, above > 0 ? below : -1};
      SetInts("JNT.CHO", joints[k], pair);
      SetInts("JNT.CH2", joints[k], pair);
      std::vector<std::int32_t> basic;
      for (std::int32_t x : {below, above})
        if (x > 0) basic.push_back(x);
      SetInts("JNT.ME2", joints[k], basic);
    }
    return m;
  }
  static std::vector<std::string> Chosen(std::int32_t master, float maxDistance,
                                         std::vector<std::int32_t> given = {}) {
    std::array<std::int32_t, 80> joints{};
    joints.fill(-1);
    std::copy(given.begin(), given.end(), joints.begin());
    std::int32_t count = -9;
    kolvanter::access::MRGSEL(master, maxDistance, joints, count);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < count; ++i) {
      const std::string n = dbx::GetText(dbx::Resolve("JNT.NAM"), joints[static_cast<std::size_t>(i)], 8);
      names.push_back(n.substr(n.find_first_not_of(' ')));
    }
    EXPECT_EQ(joints[static_cast<std::size_t>(std::max(count, 0))], -1);
    return names;
  }
};

TEST_F(Merge, SearchAlongTheChordWithinReach) {
  // Chord diameter 1.5 at the master and "MERGE FRACTION" 2.0: a reach of
  // 3.0 on each side.
  const std::int32_t a = At("A", -10), n = At("N", -3.1f), m = At("M", 0), p = At("P", 2.9f),
                     t = At("T", 10);
  Chord({a, n, m, p, t});
  struct Case {
    float maxDistance, fraction;
    std::vector<std::string> chosen;
  };
  for (const Case& c : {Case{100.0f, 2.0f, {"P"}}, Case{2.5f, 2.0f, {}}, Case{100.0f, -2.1f, {"P", "N"}},
                        Case{3.0f, 2.1f, {"P"}}}) {
    SCOPED_TRACE(c.maxDistance);
    setlb::DACHRC("MERGE FRACTION", c.fraction);
    EXPECT_EQ(Chosen(m, c.maxDistance), c.chosen);
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Merge, TheWalkFollowsPairsAndBasicMembers) {
  // P continues by its chord pair, Q (no pair) by its two basic members;
  // T lies beyond the reach.
  const std::int32_t m = At("M", 0), p = At("P", 1), q = At("Q", 2), t = At("T", 10);
  const auto c = Chord({m, p, q, t});
  SetInts("JNT.CH2", q, {-1, -1});
  EXPECT_EQ(Chosen(m, 100.0f), (std::vector<std::string>{"P", "Q"}));
  // With a third basic member at P the walk ends there.
  SetInts("JNT.ME2", p, {c[0], c[1], c[2]});
  SetInts("JNT.CH2", p, {-1, -1});
  EXPECT_EQ(Chosen(m, 100.0f), (std::vector<std::string>{"P"}));
}

TEST_F(Merge, WalkThatComesRoundEnds) {
  // A pair that points back along the chord must not walk for ever.
  const std::int32_t m = At("M", 0), p = At("P", 1), q = At("Q", 2);
  const auto c = Chord({m, p, q});
  SetInts("JNT.CH2", q, {c[1], c[1]});
  SetInts("JNT.CH2", p, {c[1], c[0]});
  EXPECT_EQ(Chosen(m, 100.0f), (std::vector<std::string>{"P", "Q"}));
}

TEST_F(Merge, CheckOfTheGivenJoints) {
  const std::int32_t m = At("M", 0), t = At("T", 10);
  Chord({m, t});
  const std::int32_t on = At("ON", 2.9f), far = At("FAR", 3.1f);
  // 6 degrees off the chord line at 2 from the master.
  const float off = 6.0f * 3.1415927f / 180.0f;
  const std::int32_t side = Joint("    SIDE", {2 * std::sin(off), 0, 2 * std::cos(off)}, 80);
  const std::int32_t below = At("BELOW", -2.0f);
  for (float mode : {-99.0f, -999.0f}) {
    EXPECT_EQ(Chosen(m, mode, {on, side, far, below}), (std::vector<std::string>{"ON", "BELOW"}));
    EXPECT_THAT(Lines(), ElementsAre("Skipping joint     SIDE. Outside chord / aligned chord.",
                                     "Skipping joint      FAR. Max distance from master exceeded."));
  }
}

TEST_F(Merge, MasterWithoutChordOrChordSection) {
  const std::int32_t m = At("M", 0), t = At("T", 10);
  EXPECT_TRUE(Chosen(m, 100.0f).empty());
  EXPECT_THAT(Lines(), ElementsAre("The master joint must have at least on brace connected"));
  const auto c = Chord({m, t});
  std::string none = strlib::Padded("  NOSUCH", 8) + strlib::Padded("  NOSUCH", 8) + strlib::Padded("  NOSUCH", 8);
  std::int32_t n = 3, nc = 8;
  const dbx::Fld sec = dbx::Resolve("MEM.SEC");
  ds::DSCA01(ds::JPUT, sec.tab, c[0], sec.fld, ds::DsTexts{none, 8}, 3, n, nc);
  EXPECT_TRUE(Chosen(m, 100.0f).empty());
  EXPECT_THAT(Lines(), ElementsAre("Chord (Can) section not found."));
}

class MergeInto : public Merge {
 protected:
  void SetUp() override {
    Merge::SetUp();
    master_ = At("M", 0);
    p_ = At("P", 1);
    const std::int32_t top = At("T", 10);
    chord_ = Chord({master_, p_, top});
    // Two braces at P, and a basic member of P that is in no member list.
    b1_ = Member("      B1", p_, Joint("      E1", {5, 0, 1}, 80), OneElement("      B1", 1.0f), {2, 0});
    b2_ = Member("      B2", Joint("      E2", {-5, 0, 1}, 80), p_, OneElement("      B1", 1.0f), {0, 2});
    basic_ = Member("      BB", p_, Joint("      E3", {0, 5, 1}, 80), OneElement("      B1", 1.0f));
    SetInts("JNT.MEM", p_, {chord_[0], chord_[1], b1_, b2_});
    SetInts("JNT.ME2", p_, {chord_[0], chord_[1], b1_, b2_, basic_});
    // Eccentricity numbers 1, 2 and 4 in use; B1 holds number 2 at P.
    for (std::int32_t k : {1, 2, 4}) Eccentricity(k, {0.1f * static_cast<float>(k), 0, 0});
    SetInts("MEM.ECC", b1_, {2, 0});
    Lines();
  }
  static void Eccentricity(std::int32_t number, std::array<float, 3> v) {
    const dbx::Fld num = dbx::Resolve("ECC.NUM"), vec = dbx::Resolve("ECC.VEC");
    const std::int32_t sizes[] = {3}, fields[] = {vec.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(vec.tab, 1, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    dbx::PutInt(num, rec, number);
    std::int32_t n = 3;
    ds::DSRA01(ds::JPUT, vec.tab, rec, vec.fld, v, 3, n);
  }
  // Where member M's end E lies: its joint plus its eccentricity there.
  static std::array<float, 3> EndPoint(std::int32_t m, int e) {
    std::array<float, 6> ecc{};
    std::int32_t st = 0;
    kolvanter::access::GTMECC(m, ecc, st);
    const std::int32_t j = dbx::GetInts(dbx::Resolve("MEM.JNT"), m, 2)[static_cast<std::size_t>(e - 1)];
    const auto x = dbx::GetReals(dbx::Resolve("JNT.XYZ"), j, 3);
    const std::size_t o = e == 1 ? 0 : 3;
    return {x[0] + ecc[o], x[1] + ecc[o + 1], x[2] + ecc[o + 2]};
  }
  // A master list of N members: its chord and stand-ins.
  std::vector<std::int32_t> Full(std::int32_t n) const {
    std::vector<std::int32_t> v = {chord_[0]};
    for (std::int32_t k = 1; k < n; ++k) v.push_back(5000 + k);
    return v;
  }
  std::vector<std::int32_t> List(std::string_view field, std::int32_t j) const {
    std::vector<std::int32_t> v;
    for (std::int32_t m : dbx::GetInts(dbx::Resolve(field), j, 80))
      if (m > 0) v.push_back(m);
    return v;
  }
  std::int32_t Run(std::string_view name, std::int32_t& status) const {
    std::array<std::int32_t, 2> counts{-9, -9};
    const std::array<std::int32_t, 2> joints = {master_, p_};
    kolvanter::access::MRGJNT(name, "merged joint", master_, 2, joints, counts, status);
    return counts[0] * 100 + counts[1];
  }
  std::int32_t master_ = -1, p_ = -1, b1_ = -1, b2_ = -1, basic_ = -1;
  std::vector<std::int32_t> chord_;
};

TEST_F(MergeInto, BracesMoveAndKeepTheirEndPoints) {
  const auto end1 = EndPoint(b1_, 1), end2 = EndPoint(b2_, 2), end3 = EndPoint(basic_, 1);
  std::int32_t status = -9;
  EXPECT_EQ(Run("JM", status), 102);  // one joint merged, two braces moved
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dbx::GetText(dbx::Resolve("JNT.NAM"), master_, 8), "      JM");
  EXPECT_EQ(strlib::Trimmed(dbx::GetText(dbx::Resolve("JNT.TXT"), master_, 72)), "merged joint");
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.JNT"), b1_, 2)[0], master_);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.JNT"), b2_, 2)[1], master_);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.JNT"), basic_, 2)[0], master_);
  for (const auto& [before, after] : {std::pair{end1, EndPoint(b1_, 1)}, std::pair{end2, EndPoint(b2_, 2)},
                                      std::pair{end3, EndPoint(basic_, 1)}}) {
    for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(before[k], after[k]);
  }
  // The first new eccentricity takes the free number 3, the next ones 5, 6.
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.ECC"), b1_, 2), ElementsAre(3, 0));
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.ECC"), b2_, 2), ElementsAre(0, 5));
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.ECC"), basic_, 2), ElementsAre(6, 0));
  // The braces meet the master's chord; the merged joint keeps its chord pair.
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.CHO"), b1_, 2)[0], chord_[0]);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.CHO"), b2_, 2)[1], chord_[0]);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.CHO"), basic_, 2)[0], -1);
  EXPECT_THAT(List("JNT.MEM", master_), ElementsAre(chord_[0], b1_, b2_));
  EXPECT_THAT(List("JNT.MEM", p_), ElementsAre(chord_[1], chord_[0]));
  EXPECT_THAT(List("JNT.ME2", master_), ElementsAre(chord_[0], b1_, b2_, basic_));
  EXPECT_THAT(List("JNT.ME2", p_), ElementsAre(chord_[1], chord_[0]));
}

TEST_F(MergeInto, FullMasterRefusesTheJointUntouched) {
  // 79 members at the master and two braces to come.
  SetInts("JNT.MEM", master_, Full(79));
  std::int32_t status = 0;
  EXPECT_EQ(Run("JM", status), 0);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.JNT"), b1_, 2)[0], p_);
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.ECC"), b1_, 2), ElementsAre(2, 0));
  EXPECT_THAT(List("JNT.MEM", p_), ElementsAre(chord_[0], chord_[1], b1_, b2_));
  // Room for exactly the two: merged.
  SetInts("JNT.MEM", master_, Full(78));
  EXPECT_EQ(Run("JM", status), 102);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(List("JNT.MEM", master_).size(), 80u);
}

TEST_F(MergeInto, BraceWithoutFarJointMovesToo) {
  SetInts("MEM.JNT", b2_, {-1, p_});
  std::int32_t status = -9;
  EXPECT_EQ(Run("JM", status), 102);
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.JNT"), b2_, 2), ElementsAre(-1, master_));
  EXPECT_THAT(List("JNT.MEM", master_), ElementsAre(chord_[0], b1_, b2_));
  EXPECT_THAT(List("JNT.ME2", master_), ElementsAre(chord_[0], b1_, b2_, basic_));
}

TEST_F(MergeInto, RefusedForWantOfRoom) {
  // Each case leaves the master one place short: nothing of P moves.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      // P has a chord but no aligned member: three entries, two of them
      // braces, would bring a master of 79 to 81.
      {"braces",
       [&] {
         SetInts("JNT.CHO", p_, {chord_[1], -1});
         SetInts("JNT.MEM", p_, {chord_[1], b1_, b2_});
         SetInts("JNT.MEM", master_, Full(79));
       }},
      // Three basic members to come to a master holding 78.
      {"basic members", [&] { SetInts("JNT.ME2", master_, Full(78)); }},
  };
  for (const auto& [name, fill] : cases) {
    SCOPED_TRACE(name);
    const auto mem = dbx::GetInts(dbx::Resolve("JNT.MEM"), master_, 80),
               me2 = dbx::GetInts(dbx::Resolve("JNT.ME2"), master_, 80);
    fill();
    std::int32_t status = 0;
    EXPECT_EQ(Run("JM", status), 0);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.JNT"), b1_, 2)[0], p_);
    EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.JNT"), basic_, 2)[0], p_);
    SetInts("JNT.MEM", master_, mem);
    SetInts("JNT.ME2", master_, me2);
  }
}

TEST_F(MergeInto, MemberBetweenTheTwoJointsStays) {
  // Moving it would make a member from the master to itself.
  const std::int32_t pm = Member("      PM", p_, master_, OneElement("      B1", 1.0f), {2, 2});
  SetInts("JNT.MEM", p_, {chord_[0], chord_[1], b1_, b2_, pm});
  std::int32_t status = -9;
  EXPECT_EQ(Run("JM", status), 102);
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.JNT"), pm, 2), ElementsAre(p_, master_));
  EXPECT_THAT(List("JNT.MEM", p_), ElementsAre(chord_[1], chord_[0], pm));
}

TEST_F(MergeInto, NameOfAnotherJointIsNotTaken) {
  std::int32_t status = -9;
  EXPECT_EQ(Run("T", status), 102);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dbx::GetText(dbx::Resolve("JNT.NAM"), master_, 8), "       M");
  EXPECT_THAT(Lines(), ElementsAre("Joint        T already exists; the master keeps its name."));
}

TEST_F(MergeInto, JointWithoutChordIsCountedAndLeft) {
  SetInts("JNT.CHO", p_, {-1, -1});
  std::int32_t status = -9;
  EXPECT_EQ(Run("JM", status), 100);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.JNT"), b1_, 2)[0], p_);
  EXPECT_THAT(List("JNT.MEM", p_), ElementsAre(chord_[0], chord_[1], b1_, b2_));
}

}  // namespace
}  // namespace acctest
