// Combining aligned members on small transferred models: which joints count
// as in line, the combined member's name, text and direction, the free ends
// marked, and the joints that are deleted or kept.
#include <cmath>

#include "startup/text/ftext.h"
#include "tests/kolvanter/src/transfer/transfer_fixture.h"

namespace trxtest {
namespace {

using ::testing::ElementsAre;

class AlignedMembers : public TransferTest {
 protected:
  // Nodes at P (numbered from 1) and two-node tube elements between the
  // nodes given, transferred up to the chord and brace step.
  void Model(const std::vector<std::array<float, 3>>& p,
             const std::vector<std::array<int, 2>>& elements) {
    Put("MISOSEL", {1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, 0.0f, 0.0f});
    Put("GBEAMG", {1, 0, 0.149f, 0.03f, 0.015f, 0.015f, 0, 0.03f, 0.03f, 0.03f, 0.07f, 0.07f, 0, 0,
                   0.5f, 0.5f});
    Put("GPIPE", {1, 0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
    for (std::size_t k = 0; k < p.size(); ++k) {
      const float n = static_cast<float>(k + 1);
      Put("GNODE", {n, n, 6, 123456});
      Put("GCOORD", {n, p[k][0], p[k][1], p[k][2]});
    }
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const float fe = static_cast<float>(e + 1);
      Put("GELMNT1", {fe, fe, 15, 0, static_cast<float>(elements[e][0]),
                      static_cast<float>(elements[e][1])});
      Put("GELREF1", {fe, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    }
    ReadBack();
    for (auto step : {kolvanter::transfer::KVCMAT, kolvanter::transfer::KVCSEC, kolvanter::transfer::KVCECC, kolvanter::transfer::KVCJNT,
                      kolvanter::transfer::KVCPOS, kolvanter::transfer::KVCJTP, kolvanter::transfer::KVCMEM, kolvanter::transfer::KVCCHO}) {
      std::int32_t st = 99;
      step(st);
      ASSERT_EQ(st, 0);
    }
    Lines();
  }
  static std::int32_t JointOf(int node) { return Named("JNT.NAM", strlib::Padded("", 7) + std::to_string(node)); }
  static std::int32_t MemberOf(int element) {
    return Named("MEM.NAM", strlib::Padded("", 7) + std::to_string(element));
  }
  static std::vector<std::string> Combined() {
    std::int32_t st = 9;
    kolvanter::transfer::MEMCMB(st);
    EXPECT_EQ(st, 0);
    return Lines();
  }
};

// Nodes 1 and 2 along x, node 3 turned by the kink at node 2.  MEMCMB
// takes a joint as aligned up to 15 degrees off; the member itself is made
// only where the combining search accepts the kink (its lateral offset
// within a hundredth of the joint distance), otherwise that search says
// why.
struct Kink {
  float angle;  // between the two members at node 2
  bool aligned, made;
};
class CombineKink : public AlignedMembers, public ::testing::WithParamInterface<Kink> {};

TEST_P(CombineKink, JointsInLineWithinTheBraceTolerance) {
  const Kink c = GetParam();
  const float kink = (180.0f - c.angle) * 3.1415927f / 180.0f;
  Model({{0, 0, 0}, {10, 0, 0}, {10 + 10 * std::cos(kink), 10 * std::sin(kink), 0}}, {{1, 2}, {2, 3}});
  const std::int32_t mid = JointOf(2);
  dbx::PutInt(dbx::Resolve("JNT.TYP"), mid, 7);
  const auto lines = Combined();
  EXPECT_EQ(GetInt("JNT.TYP", mid), c.aligned ? 3 : 7);
  EXPECT_TRUE(Has(lines, "Combining aligned members............ Please wait"));
  EXPECT_TRUE(Has(lines, "Number of joints searched ........... :      3"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, c.aligned ? "Number of joints with aligned members :      1"
                                   : "Number of joints with aligned members :      0"));
  EXPECT_EQ(Has(lines, "since no consecutive line of elements were found"), c.aligned && !c.made);
  const std::int32_t m = Chain("MEM.NAM").back();
  ASSERT_EQ(GetInt("MEM.TYP", m) == 99, c.made);
  if (!c.made) return;
  EXPECT_THAT(Ints("MEM.JNT", m), ElementsAre(JointOf(1), JointOf(3)));
  EXPECT_EQ(GetInt("MEM.TYP", m), 99);
  EXPECT_LT(GetInt("MEM.KEY", MemberOf(1)), 0);
  EXPECT_LT(GetInt("JNT.KEY", mid), 0);
  // Both ends of the new member are free: the end joints list it alone.
  EXPECT_THAT(Ints("MEM.STA", m), ElementsAre(-3, -3));
  EXPECT_THAT(Ints("JNT.MEM", JointOf(3), 80), ElementsAre(m));
}

INSTANTIATE_TEST_SUITE_P(Angles, CombineKink,
                         ::testing::Values(Kink{180.0f, true, true}, Kink{179.0f, true, true},
                                           Kink{170.0f, true, false}, Kink{160.0f, false, false}),
                         [](const ::testing::TestParamInfo<Kink>& i) {
                           return "At" + std::to_string(static_cast<int>(i.param.angle));
                         });

TEST_F(AlignedMembers, MembersLeavingTheJointTogetherStaySeparate) {
  // Both members run from node 1 along x: cosine +1 at node 1.
  Model({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{1, 2}, {1, 3}});
  dbx::PutInt(dbx::Resolve("JNT.TYP"), JointOf(1), 7);
  const auto lines = Combined();
  EXPECT_TRUE(Has(lines, "Number of joints with aligned members :      0"))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(GetInt("JNT.TYP", JointOf(1)), 7);
  EXPECT_GT(GetInt("MEM.KEY", MemberOf(1)), 0);
  EXPECT_GT(GetInt("MEM.KEY", MemberOf(2)), 0);
}

TEST_F(AlignedMembers, FreeEndsAndTheJointWithAnEmptySlot) {
  // Node 2 lists one member and an empty slot: left alone.
  Model({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{1, 2}, {2, 3}});
  const std::int32_t e1 = MemberOf(1), e2 = MemberOf(2);
  for (std::int32_t m : {e1, e2}) SetInts("MEM.STA", m, {0, 0});
  SetInts("JNT.MEM", JointOf(2), {-1, e2});
  for (int node : {1, 2, 3}) dbx::PutInt(dbx::Resolve("JNT.TYP"), JointOf(node), 7);
  const auto lines = Combined();
  EXPECT_TRUE(Has(lines, "Number of joints with aligned members :      0"))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(GetInt("JNT.TYP", JointOf(1)), 0);
  EXPECT_EQ(GetInt("JNT.TYP", JointOf(2)), 7);
  EXPECT_EQ(GetInt("JNT.TYP", JointOf(3)), 0);
  EXPECT_THAT(Ints("MEM.STA", e1), ElementsAre(-3, 0));
  EXPECT_THAT(Ints("MEM.STA", e2), ElementsAre(0, -3));
}

// Element 1 (4 long) and element 2 (6 long) in line, and the names the
// longer one may carry.
struct Naming {
  std::string longer, combined;
  std::string renamed;  // the absorbed member's new name, when it has one
};
class CombineName : public AlignedMembers, public ::testing::WithParamInterface<Naming> {};

TEST_P(CombineName, TheLongerMemberNamesTheCombinedOne) {
  const Naming& c = GetParam();
  Model({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}, {{1, 2}, {2, 3}});
  const std::int32_t shorter = MemberOf(1), longer = MemberOf(2);
  dbx::PutText(dbx::Resolve("MEM.NAM"), longer, c.longer, 8);
  dbx::PutText(dbx::Resolve("MEM.TXT"), longer, "Leg B2", 72);
  dbx::PutText(dbx::Resolve("MEM.TXT"), shorter, "Leg B1", 72);
  Combined();
  const std::int32_t m = Chain("MEM.NAM").back();
  EXPECT_EQ(Txt("MEM.NAM", m, 8), c.combined);
  EXPECT_EQ(strlib::Trimmed(Txt("MEM.TXT", m, 72)), "Leg B2");
  // It runs the way the first member of the middle joint's list runs.
  EXPECT_THAT(Ints("MEM.JNT", m), ElementsAre(JointOf(1), JointOf(3)));
  EXPECT_THAT(Reals("MEM.LEN", m), ElementsAre(0.0f, 4.0f, 6.0f, 0.0f));
  if (c.renamed.empty()) return;
  EXPECT_EQ(Txt("MEM.NAM", longer, 8), c.renamed);
  EXPECT_EQ(GetInt("MEM.KEY", longer), -1);
}

INSTANTIATE_TEST_SUITE_P(Names, CombineName,
                         ::testing::Values(Naming{"      12", "     M12", ""},
                                           Naming{"    AM12", "    AM12", "   _AM12"},
                                           Naming{"ABCDEFGH", "ABCDEFGH", "_ABCDEFG"}));

TEST_F(AlignedMembers, JointsInsideACombinedMemberArePassedOver) {
  // A second run finds the middle joint inside the combined member and the
  // end joints each holding one member: nothing more to combine.
  Model({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, {{1, 2}, {2, 3}});
  Combined();
  const auto members = Chain("MEM.NAM");
  const auto lines = Combined();
  EXPECT_TRUE(Has(lines, "Number of joints searched ........... :      2"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Number of joints with aligned members :      0"));
  EXPECT_EQ(Chain("MEM.NAM"), members);
}

TEST_F(AlignedMembers, RunsAgainstTheSecondMembersDirection) {
  // The middle joint's first member is element 2, whose end 1 lies there:
  // the new member runs from element 1's far joint to element 2's.
  Model({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, {{2, 3}, {1, 2}});
  Combined();
  const std::int32_t m = Chain("MEM.NAM").back();
  EXPECT_EQ(GetInt("MEM.TYP", m), 99);
  EXPECT_THAT(Ints("MEM.JNT", m), ElementsAre(JointOf(1), JointOf(3)));
}

TEST_F(AlignedMembers, DeletesOnlyJointsThatNoMemberUses) {
  Model({{0, 0, 0}, {10, 0, 0}}, {{1, 2}});
  // A joint never given a member, and one whose first slot was emptied
  // while a later slot still holds a member that ends there.
  const std::int32_t lone = Joint("    LONE", {5, 5, 0});
  const std::int32_t x = Joint("       X", {0, 5, 0}), y = Joint("       Y", {0, 9, 0});
  const std::int32_t m = Member("      XY", x, y, OneElement("       1", 4.0f, "       1"));
  std::vector<std::int32_t> holed(80, -1);
  holed[1] = m;
  SetInts("JNT.MEM", x, holed);
  const auto lines = Combined();
  EXPECT_TRUE(Has(lines, "This superelement contains non beam members")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "\"Joints\" not connected to any beams are deleted"));
  EXPECT_TRUE(Has(lines, "Number of \"Joints\" deleted ........... :      1"));
  EXPECT_GT(lone, 0);
  EXPECT_EQ(Named("JNT.NAM", "    LONE"), -1);
  EXPECT_EQ(Named("JNT.NAM", "       X"), x);
  EXPECT_THAT(Ints("MEM.JNT", m), ElementsAre(x, y));
}

}  // namespace
}  // namespace trxtest
