// The allocation of the wind module's arrays, their clearing and the fill
// routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/startup/msg/msg_hooks.h"
#include "startup/msg/notika.h"
#include "zephran/kwcomn.h"
#include "zephran/kworder.h"

namespace {

using namespace zephran;

class WindArraysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KwcomnResetForTest();
    msgtest::ResetAreas();
    int nstars = 5, mstaru = 2;
    notika::MSGINI(6, nstars, mstaru);
    notika::MsgSetOutput(msgtest::RecordOutput);
    WindState& w = windState;
    w.NNODE = 4;
    w.NDOF3 = 12;
    w.NDOF6 = 24;
    w.NMEMB = w.NVMEMB = 3;
    w.NBEAM = 3;
    w.NMODDM = w.NMODLS = 3;
    w.NSTAT = 3;
    w.NBRAC = 2;
    w.NJMEM = 6;
    w.NWDIRF = 1;
  }
  void TearDown() override {
    KwcomnResetForTest();
    msgtest::ResetAreas();
  }
  static std::vector<std::string> Emitted() {
    std::vector<std::string> v;
    for (const auto& [level, text] : msgtest::record.calls)
      if (level == -1) v.push_back(std::string(strlib::TrimmedLine(text)));
    return v;
  }
};

TEST_F(WindArraysTest, ModelArraysAfterAllocationHoldTheirStartValues) {
  windState.NBNDC = 0;
  windState.NBNDCD = 1;
  ASSERT_EQ(KWARR1(), 0);
  const WindState& w = windState;
  ASSERT_EQ(w.iamode.size(), 3u);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(w.iamode(k), k);
  for (const auto& t : w.iabrsn.v) EXPECT_EQ(t.view(), "    ");
  for (const auto& t : w.cabcsn.v) EXPECT_EQ(t.view(), std::string(16, ' '));
  for (const auto& t : w.cabrjt.v) EXPECT_EQ(t.view(), std::string(16, ' '));
  EXPECT_EQ(w.cabcsn.size(), 4u);
  // No boundary-condition record: one entry all the same.
  EXPECT_EQ(w.iabcnd.size(), 1u);
  EXPECT_EQ(w.iabcfx.size(), 6u);
  // Bounds: iawdof from row 0; rafsta per member and static case.
  EXPECT_TRUE(w.iawdof.holds(0, 2));
  EXPECT_FALSE(w.iawdof.holds(13, 1));
  EXPECT_EQ(w.rafsta.size(), 12u * 3u * 3u);
  EXPECT_EQ(w.rabscf.size(), 10u * 4u * 4u);
  // Room for the six run directions whatever the file listed.
  EXPECT_EQ(w.iawdlc.size(), 18u);
  EXPECT_TRUE(std::all_of(w.iajmem.v.begin(), w.iajmem.v.end(), [](int v) { return v == 0; }));
}

TEST_F(WindArraysTest, ZeroCountsGiveAllocatedEmptyArrays) {
  WindState& w = windState;
  w.NNODE = w.NDOF3 = w.NDOF6 = w.NSTAT = w.NWDIRF = 0;
  w.NBNDCD = 1;
  ASSERT_EQ(KWARR1(), 0);
  EXPECT_TRUE(w.rawslc.allocated);
  EXPECT_EQ(w.rawslc.size(), 0u);
  EXPECT_EQ(w.iawdof.size(), 2u);  // row 0 only
  ASSERT_EQ(KWARR2(0), 0);
  EXPECT_EQ(w.NCONN, 0);
  EXPECT_TRUE(w.iacon.allocated);
  EXPECT_EQ(w.iacon.size(), 0u);
  EXPECT_EQ(w.cacsnc.size(), 0u);
  ASSERT_EQ(KWARR2(-3), 0);
  EXPECT_EQ(w.NCONN, -3);
  EXPECT_EQ(w.iacbrj.size(), 0u);
}

TEST_F(WindArraysTest, SecondRunGetsFreshArraysOfItsOwnSize) {
  WindState& w = windState;
  w.NMODA = 2;
  w.NMODA1 = 3;
  w.NWSPD = 2;
  w.NPLAN = 1;
  ASSERT_EQ(KWARR2(4), 0);
  w.iacbrj(1, 4) = 7;
  w.cacsnc(4).assign("DOE-T");
  ASSERT_EQ(KWARR2(2), 0);
  EXPECT_EQ(w.NCONN, 2);
  EXPECT_EQ(w.iacbrj.size(), 6u);
  EXPECT_TRUE(std::all_of(w.iacbrj.v.begin(), w.iacbrj.v.end(), [](int v) { return v == 0; }));
  EXPECT_EQ(w.cacsnc(2).view(), std::string(16, ' '));
  EXPECT_EQ(w.ramsws.size(), 3u * 2u * 8u * 2u);
  ASSERT_EQ(KWARR3(2), 0);
  ASSERT_EQ(KWARR4(2), 0);
  ASSERT_EQ(KWARR5(2), 0);
  EXPECT_EQ(w.ravhs1.size(), 16u * 5u * 5u * 2u);
  EXPECT_EQ(w.racom2.size(), 16u * 5u * 5u * 2u);
  EXPECT_EQ(w.NCONN, 2) << "KWARR3 to KWARR5 leave the count";
}

// A failed allocation is reported, stops before the clearing, and leaves
// the array that failed and those after it in its group unallocated.
TEST_F(WindArraysTest, FailedAllocationIsReportedAndStops) {
  WindState& w = windState;
  w.NBNDCD = 1;
  w.failArray = "racord";
  EXPECT_EQ(KWARR1(), -99);
  // Two stars: an error.
  EXPECT_EQ(Emitted(), (std::vector<std::string>{"   ** /KWARR1/ ERROR IN MEMORY ALLOCATION", ""}));
  EXPECT_TRUE(w.iainod.allocated);   // the group before
  EXPECT_FALSE(w.racord.allocated);  // the one that failed
  EXPECT_FALSE(w.rawsnm.allocated);  // after it in its group
  EXPECT_FALSE(w.cabcsn.allocated);  // a later group is not reached
  EXPECT_EQ(w.iamode(2), 0) << "no clearing after a failure";
  w.failArray = "racscf";
  EXPECT_EQ(KWARR2(3), -99);
  EXPECT_TRUE(w.iacbrj.allocated);
  EXPECT_FALSE(w.racscf.allocated);
  EXPECT_FALSE(w.cacsnc.allocated);
}

TEST_F(WindArraysTest, SizesThatOverflowFailAsAnAllocation) {
  RArray a;
  EXPECT_FALSE(WAllocate(a, "big", {2147483647, 2147483647, 2147483647, 8}));
  EXPECT_FALSE(a.allocated);
  EXPECT_TRUE(WAllocate(a, "small", {-4, 3, 1, 1}));
  EXPECT_EQ(a.size(), 0u);
}

TEST_F(WindArraysTest, FillRoutinesSetTheFirstCellsOnly) {
  std::vector<std::int32_t> iv(5, 9);
  KWFILI(iv, 3, 1);
  EXPECT_EQ(iv, (std::vector<std::int32_t>{1, 1, 1, 9, 9}));
  KWFILI(iv, 0, 4);
  KWFILL(iv, -2, 4);
  EXPECT_EQ(iv, (std::vector<std::int32_t>{1, 1, 1, 9, 9}));
  KWFILL(iv, 2, -1);
  EXPECT_EQ(iv[1], -1);
  std::vector<float> rv(4, 2.5f);
  KWFILR(rv, 4, 0.0f);
  EXPECT_EQ(rv, (std::vector<float>{0, 0, 0, 0}));
  KWFILR(rv, 0, 1.0f);
  EXPECT_EQ(rv[0], 0.0f);
}

}  // namespace

// The orders of the joint and member lists, against the scans they were
// first made by (an entry starts at the greatest number and takes, in
// list order, each number above the entry before and not above its own;
// a member's scan stops at the number one above the entry before): lists
// with repeats, runs of consecutive numbers, one number throughout, one
// entry, descending and random lists.
TEST(WindOrders, JointAndMemberOrdersAreThoseOfTheRepeatedScans) {
  KwcomnResetForTest();
  // The first position of the greatest number of V.
  const auto greatest = [](const std::vector<int>& v) {
    return static_cast<int>(std::max_element(v.begin(), v.end()) - v.begin()) + 1;
  };
  const auto scanJoints = [&](const std::vector<int>& v, std::vector<std::array<int, 2>>& out) {
    const int n = static_cast<int>(v.size());
    auto num = [&](int i) { return v[static_cast<std::size_t>(i - 1)]; };
    const int top = greatest(v);
    out.assign(v.size(), {});
    for (int k = 1; k <= n; ++k) {
      auto& e = out[static_cast<std::size_t>(k - 1)];
      e = {num(top), top};
      for (int i = 1; i <= n; ++i) {
        const int x = num(i);
        if (k == 1 ? x < e[0] : x > out[static_cast<std::size_t>(k - 2)][0] && x <= e[0]) e = {x, i};
      }
    }
  };
  const auto scanMembers = [&](const std::vector<int>& v, std::vector<std::array<int, 2>>& out) {
    const int n = static_cast<int>(v.size());
    auto num = [&](int i) { return v[static_cast<std::size_t>(i - 1)]; };
    const int top = greatest(v);
    out.assign(v.size(), {});
    out.back() = {num(top), top};
    for (int k = 1; k <= n - 1; ++k) {
      auto& e = out[static_cast<std::size_t>(k - 1)];
      e = {num(top), top};
      for (int i = 1; i <= n; ++i) {
        const int x = num(i);
        const int before = k > 1 ? out[static_cast<std::size_t>(k - 2)][0] : 0;
        if (!(k == 1 ? x < e[0] : x > before && x <= e[0])) continue;
        e = {x, i};
        if (k > 1 && x == before + 1) break;
      }
    }
  };
  std::vector<std::vector<int>> lists = {{7},
                                         {5, 5, 5, 5},
                                         {3, 1, 2, 1, 3, 2},
                                         {10, 11, 12, 11, 10, 14, 12},
                                         {9, 8, 7, 6, 5},
                                         {1, 2, 3, 4, 5},
                                         {4, 9, 4, 6, 9, 5, 6, 4}};
  std::uint32_t seed = 12345;
  for (int t = 0; t < 40; ++t) {
    std::vector<int> v(static_cast<std::size_t>(1 + t * 7 % 60));
    for (int& x : v) {
      seed = seed * 1664525u + 1013904223u;
      x = 1 + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(t % 3 == 0 ? 12 : 200));
    }
    lists.push_back(v);
  }
  WindState& w = windState;
  for (const std::vector<int>& v : lists) {
    const int n = static_cast<int>(v.size());
    ASSERT_TRUE(WAllocate(w.ianode, "ianode", {n, 1, 1, 1}));
    ASSERT_TRUE(WAllocate(w.iasnod, "iasnod", {n, 2, 1, 1}));
    ASSERT_TRUE(WAllocate(w.iamemb, "iamemb", {n, 1, 1, 1}));
    ASSERT_TRUE(WAllocate(w.iasmem, "iasmem", {n, 1, 1, 1}));
    ASSERT_TRUE(WAllocate(w.iaxmem, "iaxmem", {n, 1, 1, 1}));
    for (int k = 1; k <= n; ++k) w.ianode(k) = w.iamemb(k) = v[static_cast<std::size_t>(k - 1)];
    JointOrder(n);
    MemberOrder(n);
    std::vector<std::array<int, 2>> joints, members;
    scanJoints(v, joints);
    scanMembers(v, members);
    for (int k = 1; k <= n; ++k) {
      const auto& j = joints[static_cast<std::size_t>(k - 1)];
      const auto& m = members[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(w.iasnod(k, 1), j[0]) << "list of " << n << ", joint entry " << k;
      EXPECT_EQ(w.iasnod(k, 2), j[1]) << "list of " << n << ", joint entry " << k;
      EXPECT_EQ(w.iasmem(k), m[0]) << "list of " << n << ", member entry " << k;
      EXPECT_EQ(w.iaxmem(k), m[1]) << "list of " << n << ", member entry " << k;
    }
  }
}
