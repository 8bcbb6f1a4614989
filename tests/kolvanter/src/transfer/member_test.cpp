// The member step of the transfer: one basic member per beam element with
// the member defaults, its joints' lists, its axes from the result points
// or the element's geometry, and the elements that cannot be members.
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "tests/kolvanter/src/transfer/transfer_fixture.h"

namespace trxtest {
namespace {

using ::testing::ElementsAre;

void Steps() {
  for (auto step : {kolvanter::transfer::KVCMAT, kolvanter::transfer::KVCSEC, kolvanter::transfer::KVCECC, kolvanter::transfer::KVCJNT,
                    kolvanter::transfer::KVCPOS, kolvanter::transfer::KVCJTP}) {
    std::int32_t st = 99;
    step(st);
    ASSERT_EQ(st, 0);
  }
}

// The file written so far read back, the steps before the members run,
// and the member step: its lines.
std::vector<std::string> Members() {
  TransferTest::ReadBack();
  Steps();
  TransferTest::Lines();
  std::int32_t st = 9;
  kolvanter::transfer::KVCMEM(st);
  EXPECT_EQ(st, 0);
  return TransferTest::Lines();
}

TEST_F(TransferTest, BasicMembersOfTheSmallModel) {
  SmallModel();
  SmallModelElements();
  Text("TDELEM", 2, "upper");
  const auto lines = Members();
  EXPECT_GT(Named("MEM.NAM", "   UPPER"), 0);
  EXPECT_TRUE(Has(lines, "Transferring Elements................ Please Wait"));
  EXPECT_TRUE(Has(lines, "Number of Elements Transferred........ :      2"))
      << ::testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "KVCMEM: RDPOINTS missing on QIN-file."));
  const auto pos = Chain("POS.VAL");
  const auto joints = Chain("JNT.NAM");
  for (int e = 1; e <= 2; ++e) {
    SCOPED_TRACE(e);
    const std::int32_t m = Named("MEM.NAM", e == 1 ? "       1" : "   UPPER");
    ASSERT_GT(m, 0);
    EXPECT_EQ(GetInt("MEM.TYP", m), 15);
    EXPECT_EQ(GetInt("MEM.KEY", m), 3);
    EXPECT_THAT(Ints("MEM.CON", m), ElementsAre(e, e, e));
    EXPECT_THAT(Reals("MEM.LEN", m), ElementsAre(0.0f, 10.0f, 0.0f));
    EXPECT_THAT(Ints("MEM.JNT", m), ElementsAre(joints[static_cast<std::size_t>(e - 1)],
                                                joints[static_cast<std::size_t>(e)]));
    EXPECT_THAT(Texts("MEM.MAT", m, 8), ::testing::Each("       1"));
    EXPECT_THAT(Texts("MEM.SEC", m, 8), ::testing::Each("       1"));
    EXPECT_EQ(strlib::Trimmed(Txt("MEM.TXT", m, 72)), "NONE");
    const auto cbk = Texts("MEM.CBK", m, 21);
    ASSERT_GE(cbk.size(), 5u);
    EXPECT_EQ(strlib::Trimmed(cbk[0]), "A");
    EXPECT_EQ(strlib::Trimmed(cbk[1]), "A");
    EXPECT_EQ(strlib::Trimmed(cbk[2]), "WELD");
    EXPECT_EQ(strlib::Trimmed(cbk[3]), "MANUAL");
    EXPECT_EQ(strlib::Trimmed(cbk[4]), "LENGTH-BETWEEN-JOINTS");
    EXPECT_THAT(Reals("MEM.RBK", m), ElementsAre(10, 10, 1, 1, 1, 10, 10, 1, 1, 0, 0));
    EXPECT_EQ(GetInt("MEM.CHK", m), pos[0]);
    EXPECT_EQ(GetInt("MEM.FCK", m), pos[1]);
    EXPECT_THAT(Ints("MEM.STA", m), ElementsAre(0, 0));
    EXPECT_THAT(Ints("MEM.CHO", m), ElementsAre(-1, -1));
    EXPECT_THAT(Reals("MEM.COS", m), ElementsAre(0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 0));
  }
  // The middle joint lists both members, the first slot first.
  const auto mid = Ints("JNT.MEM", joints[1], 80);
  ASSERT_EQ(mid.size(), 2u);
  EXPECT_EQ(Ints("JNT.MEM", joints[0], 80).size(), 1u);
  EXPECT_EQ(mid[0], Named("MEM.NAM", "       1"));
  EXPECT_EQ(mid[1], Named("MEM.NAM", "   UPPER"));
  EXPECT_EQ(Ints("JNT.ME2", joints[1], 80), mid);
}

TEST_F(TransferTest, ElementsThatMakeNoMember) {
  // Three-node beams only: each reported, no member.
  for (int k = 1; k <= 2; ++k) Put("GNODE", {static_cast<float>(k), static_cast<float>(k), 6, 0});
  Put("GCOORD", {1, 0, 0, 0});
  Put("GCOORD", {2, 0, 0, 1});
  Put("GELMNT1", {101, 1, 23, 0, 1, 2, 2});
  Put("GELMNT1", {102, 2, 23, 0, 1, 2, 1});
  ReadBack();
  std::int32_t st = 0;
  kolvanter::transfer::KVCMEM(st);
  EXPECT_EQ(st, 1);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "3 noded beam element      101 cannot be processed"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "3 noded beam element      102 cannot be processed"));
  EXPECT_TRUE(Has(lines, "No Elements Transferred"));
  EXPECT_EQ(Records("MEM.NAM"), 0);
}

TEST_F(TransferTest, AxesFromTheGeometryAndANodeWithoutJoint) {
  // No result points and no way to the element's axes: both members are
  // made, and the messages give the count.
  SmallModel();
  SmallModelElements(false);
  Put("GELMNT1", {3, 3, 15, 0, 3, 9});
  Put("GELREF1", {3, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  Setting("CONCEPT READ", 0);
  const auto lines = Members();
  EXPECT_TRUE(Has(lines, "Node        9 is not Joint.")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Result transformation not defined for 3 members."))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "KVCMEM: RDPOINTS missing on QIN-file."));
  EXPECT_TRUE(Has(lines, "Number of Elements Transferred........ :      3"));
  const std::int32_t m3 = Named("MEM.NAM", "       3");
  ASSERT_GT(m3, 0);
  EXPECT_EQ(Ints("MEM.JNT", m3)[1], -1);
  EXPECT_THAT(Reals("MEM.COS", m3), ::testing::Each(0.0f));
}

}  // namespace
}  // namespace trxtest

namespace trxtest {
namespace {

std::vector<std::string> Chords() {
  std::int32_t st = 9;
  kolvanter::transfer::KVCCHO(st);
  EXPECT_EQ(st, 0);
  return TransferTest::Lines();
}

TEST_F(TransferTest, StraightLegHasNoChord) {
  // The two legs continue each other at the middle joint; the end joints
  // hold one member each.
  SmallModel();
  SmallModelElements();
  Members();
  const auto lines = Chords();
  EXPECT_TRUE(Has(lines, "Superelement consists entirely of non-tubular"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "tubular connections. No assignments possible"));
  const auto joints = Chain("JNT.NAM");
  EXPECT_EQ(GetInt("JNT.TYP", joints[1]), 3);
  EXPECT_EQ(GetInt("JNT.TYP", joints[0]), 0);
  const std::int32_t m1 = Named("MEM.NAM", "       1"), m2 = Named("MEM.NAM", "       2");
  EXPECT_THAT(Ints("MEM.STA", m1), ElementsAre(-3, 0));
  EXPECT_THAT(Ints("MEM.STA", m2), ElementsAre(0, -3));
}

TEST_F(TransferTest, BraceAtTheMiddleJointMeetsTheLowerLeg) {
  SmallModel();
  SmallModelElements();
  // Node 4 at (5, 0, 10) with a tube brace to node 2, and a joint that no
  // element reaches.
  Put("GNODE", {4, 4, 6, 123456});
  Put("GCOORD", {4, 5, 0, 10});
  Put("GNODE", {5, 5, 6, 123456});
  Put("GCOORD", {5, 9, 9, 9});
  Put("GELMNT1", {3, 3, 15, 0, 4, 2});
  Put("GELREF1", {3, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  Put("RDPOINTS", {1, 3, 1, 0, 0, 10101, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0, 1});
  // A name of more than 8 characters would be cut into one that others
  // may share: the number names the member.
  Text("TDELEM", 3, "brace-at-level-10", {"Brace to the leg"});
  Members();
  EXPECT_EQ(strlib::Trimmed(Txt("MEM.TXT", Named("MEM.NAM", "       3"), 72)), "Brace to the leg");
  const auto lines = Chords();
  EXPECT_TRUE(Has(lines, "Number of joints searched ........... :      5"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Number of joint brace assignments.... :      1"));
  EXPECT_TRUE(Has(lines, "Number of \"Joints\" deleted ........... :      1"));
  EXPECT_EQ(Records("JNT.NAM"), 4);
  const std::int32_t lower = Named("MEM.NAM", "       1"), upper = Named("MEM.NAM", "       2"),
                     brace = Named("MEM.NAM", "       3");
  EXPECT_EQ(Ints("MEM.STA", lower)[1], 1);
  EXPECT_EQ(Ints("MEM.STA", upper)[0], 1);
  EXPECT_EQ(Ints("MEM.STA", brace)[1], 2);
  EXPECT_EQ(Ints("MEM.CHO", brace)[1], lower);
  const std::int32_t mid = Chain("JNT.NAM")[1];
  EXPECT_THAT(Ints("JNT.CHO", mid), ElementsAre(lower, upper));
}

}  // namespace
}  // namespace trxtest

namespace trxtest {
namespace {

TEST_F(TransferTest, PerNodeReferencesShortResultPointsAndMissingSection) {
  SmallModel();
  SmallModelElements();
  // Element 3 from node 1 to node 3: words 9 and 11 negative announce the
  // per-node geometry (words 13, 14) and eccentricities (15, 16).  Its
  // result points promise axes past the record's end, and its geometry
  // number 7 has no section.
  Put("GELMNT1", {3, 3, 15, 0, 1, 3});
  Put("GELREF1", {3, 1, 0, 0, 0, 0, 0, 0, -1, 2, -1, 0, 7, 7, 4, 5});
  Put("RDPOINTS", {1, 3, 1, 0, 0, 10101, 1, 0, 0, 1, 0});
  const auto lines = Members();
  const std::int32_t m = Named("MEM.NAM", "       3");
  ASSERT_GT(m, 0);
  EXPECT_THAT(Texts("MEM.SEC", m, 8), ::testing::Each("       7"));
  EXPECT_THAT(Ints("MEM.ECC", m), ElementsAre(4, 5));
  EXPECT_THAT(Ints("MEM.STA", m), ElementsAre(-1, -1));
  EXPECT_EQ(strlib::Trimmed(Texts("MEM.CBK", m, 21)[0]), "C");
  EXPECT_TRUE(Has(lines, "Member        3 has no section record        7"))
      << ::testing::PrintToString(lines);
  // The short record is not read past its end: the axes come from the
  // element's geometry, which this file cannot give.
  EXPECT_TRUE(Has(lines, "Result transformation not defined for the member:        3"))
      << ::testing::PrintToString(lines);
  EXPECT_THAT(Reals("MEM.COS", m), ::testing::Each(0.0f));
}

}  // namespace
}  // namespace trxtest

namespace trxtest {
namespace {

TEST_F(TransferTest, MemberFillsTheFirstHoleOfAJointList) {
  // The middle joint's list has a hole before its last entry: the first
  // member fills the hole, the entry after it stays, the second follows.
  SmallModel();
  SmallModelElements();
  ReadBack();
  Steps();
  const std::int32_t mid = Chain("JNT.NAM")[1];
  const dbx::Fld f = dbx::Resolve("JNT.MEM");
  std::vector<std::int32_t> list = {7001, -1, 7003};
  std::int32_t n = 3;
  ds::DSIA01(ds::JPUT, f.tab, mid, f.fld, list, 3, n);
  Lines();
  std::int32_t st = 9;
  kolvanter::transfer::KVCMEM(st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(Ints("JNT.MEM", mid, 80), ElementsAre(7001, Named("MEM.NAM", "       1"), 7003,
                                                    Named("MEM.NAM", "       2")));
}

// A member entered into a joint's member list: the first empty entry or
// the entry of the member it replaces, else after the last entry, and
// refused with the list unchanged once it holds the most a joint may have.
TEST(JointMemberList, EnterMember) {
  using List = std::vector<std::int32_t>;
  List full(static_cast<std::size_t>(kolvanter::session::kMaxJointMembers), 5);
  struct Case {
    const char* what;
    List list;
    std::int32_t replaced;
    bool entered;
    List want;
  };
  const Case cases[] = {
      {"empty list", {}, 0, true, {9}},
      {"first hole", {4, -1, 6, 0}, 0, true, {4, 9, 6, 0}},
      {"appended", {4, 6}, 0, true, {4, 6, 9}},
      {"replaced member", {4, 6, 7}, 6, true, {4, 9, 7}},
      {"hole before the replaced member", {4, 0, 6}, 6, true, {4, 9, 6}},
      {"full list", full, 0, false, full},
      {"full list, replaced member", full, 5, true, [&] {
         List l = full;
         l[0] = 9;
         return l;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List list = c.list;
    EXPECT_EQ(kolvanter::transfer::EnterMember(list, 9, c.replaced), c.entered);
    EXPECT_EQ(list, c.want);
  }
}

}  // namespace
}  // namespace trxtest

namespace trxtest {
namespace {

// Element references whose negative words announce per-node lists past
// the record's end: each element is reported and makes no member, and no
// joint lists it; the sound elements are transferred.
TEST_F(TransferTest, DamagedElementReferencesSkipTheElement) {
  SmallModel();
  SmallModelElements();
  const std::vector<std::vector<float>> damaged = {
      {3, 1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 7},         // geometry list cut after one node
      {4, 1, 0, 0, 0, 0, 0, 0, -1, 0, -1, 0, 7, 7, 4},  // eccentricity list cut
      {5, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1},            // transformation list missing
  };
  for (const auto& r : damaged) {
    Put("GELMNT1", {r[0], r[0], 15, 0, 1, 3});
    Put("GELREF1", r);
  }
  const auto lines = Members();
  for (const char* line : {"Element        3 has a damaged GELREF1 record",
                           "Element        4 has a damaged GELREF1 record",
                           "Element        5 has a damaged GELREF1 record"})
    EXPECT_TRUE(Has(lines, line)) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Number of Elements Transferred........ :      2"));
  EXPECT_EQ(Records("MEM.NAM"), 2);
  const auto joints = Chain("JNT.NAM");
  EXPECT_EQ(Ints("JNT.MEM", joints[0], 80).size(), 1u) << "only the lower leg at node 1";
  EXPECT_EQ(Ints("JNT.MEM", joints[2], 80).size(), 1u) << "only the upper leg at node 3";
}

}  // namespace
}  // namespace trxtest
