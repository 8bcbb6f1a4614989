// The joint data of the punching checks on stored end forces set up in
// each test: forces at a phase, the turn into the brace plane, the
// load-path split and minimum-gap control of JNTGEO and the moment sense
// flags of BRCMOM.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "kolvanter/src/checks/jntdata.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace chktest {
namespace {

namespace checks = kolvanter::checks;
using checks::kvjbal;
using checks::kvjntf;

constexpr float kJntdataPi = 3.1415927f;

void JntdataStore(std::int32_t member, std::array<float, 6> stat, std::array<float, 6> re = {},
                  std::array<float, 6> im = {}) {
  kvjntf.members.push_back(member);
  kvjntf.stat.push_back(stat);
  kvjntf.dyn1.push_back(re);
  kvjntf.dyn2.push_back(im);
}

class JointData : public ::testing::Test {
 protected:
  void SetUp() override {
    checks::KvjntfResetForTest();
    int nstars = 3, mstars = 3;
    notika::MSGINI(6, nstars, mstars);
    kvjntf.nphase = 2;
    kvjntf.phases = {0.0f, kJntdataPi / 3.0f};
  }
  void TearDown() override { checks::KvjntfResetForTest(); }
};

// The forces kept at a joint, by member and load case: each entry is
// found again with what was put in it, through the table's growth, asked
// for in the order it was made (as a joint's braces ask), backwards and
// across, and none is found once the next joint empties the table.
TEST(JointForcesKept, EachEntryIsFoundAgainUntilTheTableIsEmptied) {
  checks::JntReadForces t;
  const auto key = [](std::int32_t m, std::int32_t c) {
    return std::uint64_t{static_cast<std::uint32_t>(m)} << 32 | static_cast<std::uint32_t>(c);
  };
  // Many cases of a few members, and members whose keys share low bits.
  for (int joint = 0; joint < 3; ++joint) {
    const int members = joint == 1 ? 2 : 7;
    for (int pass = 0; pass < 4; ++pass)
      for (std::int32_t i = 1; i <= members; ++i)
        for (std::int32_t j = 1; j <= 300; ++j) {
          // Pass 2 backwards; pass 3 by case, then member.
          const std::int32_t at = (i - 1) * 300 + j - 1;
          const std::int32_t m = pass == 2 ? members + 1 - i : pass == 3 ? at % members + 1 : i;
          const std::int32_t c = pass == 2 ? 301 - j : pass == 3 ? at / members + 1 : j;
          bool found = true;
          checks::JntMemberForces& r = t.Get(key(m * 1024, c), found);
          ASSERT_EQ(found, pass >= 1) << joint << " " << m << " " << c;
          if (!found) {
            r.read = joint;
            r.stat[0] = static_cast<float>(m * 1000 + c);
          }
          EXPECT_EQ(r.read, joint);
          EXPECT_EQ(r.stat[0], static_cast<float>(m * 1000 + c));
        }
    EXPECT_EQ(t.size(), static_cast<std::size_t>(members * 300));
    t.Clear();
    EXPECT_EQ(t.size(), 0u);
  }
}

TEST_F(JointData, RotationIntoTheBracePlane) {
  struct Case {
    float angle;
    std::array<float, 6> expected;
  };
  const Case cases[] = {
      {0.0f, {1, 2, 3, 4, 5, 6}},
      {kJntdataPi / 2.0f, {1, 3, -2, 4, 6, -5}},
      {0.3f, {1, 2.797234f, 2.274969f, 4, 6.549803f, 4.254417f}},
  };
  for (const Case& c : cases) {
    std::array<float, 6> f = {1, 2, 3, 4, 5, 6};
    checks::ROTFRC(c.angle, f);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(f[i], c.expected[i], 2e-6f) << c.angle << " " << i;
  }
}

TEST_F(JointData, EndForcesAtAPhaseByResultKind) {
  JntdataStore(7, {10, -5, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0}, {0.5f, -1, 0, 0, 0, 0});
  struct Case {
    std::int32_t kind, phase;
    std::array<float, 3> expected;
  };
  // Phase 2 is pi/3: cos 0.5, sin 0.8660254.
  const Case cases[] = {
      {0, 2, {10, -5, 0}},
      {1, 1, {1, 2, 3}},
      {1, 2, {0.0669873f, 1.8660254f, 1.5f}},
      {2, 2, {10.0669873f, -3.1339746f, 1.5f}},
      {3, 2, {11, -7, 3}},  // a static 0 takes the amplitude with +
  };
  for (const Case& c : cases) {
    kvjntf.kind = c.kind;
    std::array<float, 6> f{};
    checks::BRCPHF(7, c.phase, f);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(f[i], c.expected[i], 2e-6f) << c.kind << " " << i;
  }
  // A member not stored leaves the forces as they were.
  std::array<float, 6> f = {9, 9, 9, 9, 9, 9};
  checks::BRCPHF(8, 1, f);
  EXPECT_EQ(f[0], 9.0f);
}

// A K joint: the brace under check (N 10, at right angles to the chord), a
// near brace (N -8 at 30 degrees) and a far brace (N 6 on the other side).
struct JntdataJoint {
  std::array<std::int32_t, 3> braces = {101, 102, 103}, codes = {1, 2, 4};
  std::array<float, 3> rot = {0, 0, 0}, theta = {kJntdataPi / 2, kJntdataPi / 6, kJntdataPi / 2},
                       phi = {0, 0, kJntdataPi};
  checks::JointBraces View() const { return {3, braces, codes, rot, theta, phi}; }
};

TEST_F(JointData, JointGeometryClassifiesTheBraceByLoadPath) {
  JntdataStore(101, {10, 0, 0, 0, 5, 6});
  JntdataStore(102, {-8, 0, 0, 0, 1, 2});
  JntdataStore(103, {6, 0, 0, 0, 3, 4});
  JntdataJoint j;
  j.rot[0] = kJntdataPi / 2;
  std::array<checks::JointName, 3> names = {checks::JointName("K"), checks::JointName("X"),
                                            checks::JointName("YT")};
  std::array<float, 3> jper = {-1, -1, -1};
  std::array<float, 14> gap{};
  checks::JNTGEO(j.View(), 200, 1, 3, names, gap, "NONE", 0.0f, jper, true);
  // Without classification only the forces in the brace planes.
  EXPECT_EQ(jper[0], -1.0f);
  EXPECT_NEAR(kvjbal.inPlane[0], 6.0f, 1e-6f);
  EXPECT_NEAR(kvjbal.outPlane[0], -5.0f, 1e-6f);
  EXPECT_EQ(kvjbal.axial[1], -8.0f);

  // The near brace balances 4 of 10, the far one the other 6.
  checks::JNTGEO(j.View(), 200, 1, 3, names, gap, "NONE", 0.0f, jper, false);
  EXPECT_NEAR(jper[0], 40.0f, 1e-4f);
  EXPECT_NEAR(jper[1], 60.0f, 1e-4f);
  EXPECT_NEAR(jper[2], 0.0f, 1e-4f);
}

TEST_F(JointData, MinimumGapControlOfAKJoint) {
  JntdataStore(101, {10, 0, 0, 0, 0, 0});
  JntdataStore(102, {-8, 0, 0, 0, 0, 0});
  JntdataJoint j;
  j.codes[2] = 0;
  std::array<checks::JointName, 2> names = {checks::JointName("K"), checks::JointName("YT")};
  struct Case {
    const char* ctl;
    float mingap;
    std::array<float, 7> gap, expected;
  };
  const Case cases[] = {
      {"GAP", 0.1f, {0.05f, 0, 0, 0, 0, 0, 0}, {0.1f, 0, 0, 0, 0, 0, 0}},
      {"GAP", 0.1f, {-0.02f, 0.01f, 0.3f, 1.5f, 0.1f, 0, 1}, {-0.02f, 0.01f, 0.3f, 1.5f, 0.1f, 0, 1}},
      {"ALL", 0.05f, {-0.02f, 0.01f, 0.3f, 1.5f, 0.1f, 0, 1}, {0.05f, 0, 0, 0, 0, 0, 0}},
      // A minimum overlap: l_2 scaled by -0.03/-0.06; d' = (pi/2)/pi = 0.5,
      // c = 0.12 - 1, l_1 = 0.5 acos(-0.88).
      {"ALL", -0.03f, {-0.06f, 0.01f, 0.3f, kJntdataPi / 2, 0.1f, 0, 1},
       {-0.03f, 0.01f, 1.3233295f, kJntdataPi / 2, 0.05f, 0, 1}},
      {"NONE", 0.1f, {0.05f, 0, 0, 0, 0, 0, 0}, {0.05f, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<float, 14> gap{};
    std::copy(c.gap.begin(), c.gap.end(), gap.begin());
    std::array<float, 2> jper{};
    checks::JNTGEO(j.View(), 200, 1, 2, names, gap, c.ctl, c.mingap, jper, false);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(gap[i], c.expected[i], 2e-6f) << c.ctl << c.mingap << " " << i;
  }
  // A brace with no K share gets no gap control.
  kvjntf.stat[1][0] = 8.0f;
  std::array<float, 14> gap{};
  gap[0] = 0.05f;
  std::array<float, 2> jper{};
  checks::JNTGEO(j.View(), 200, 1, 2, names, gap, "ALL", 0.1f, jper, false);
  EXPECT_EQ(jper[0], 0.0f);
  EXPECT_EQ(gap[0], 0.05f);
}

TEST_F(JointData, MomentSenseFlagsAndSigns) {
  const std::array<std::int32_t, 5> braces = {1, 2, 3, 4, 5}, codes = {1, 2, 4, 0, 3};
  const std::array<float, 5> zero{}, relpos = {0, 1, 0, 0, 0};
  kvjbal.inPlane = {};
  kvjbal.outPlane = {};
  const std::array<float, 5> ip = {3, 2, 5, 7, -1}, op = {-4, -1, -3, 2, -2};
  std::copy(ip.begin(), ip.end(), kvjbal.inPlane.begin());
  std::copy(op.begin(), op.end(), kvjbal.outPlane.begin());
  kvjbal.ipFlag.fill('x');
  checks::BRCMOM({5, braces, codes, zero, zero, zero}, relpos, 1, 0);
  EXPECT_EQ(std::string(kvjbal.ipFlag.data(), 6), "CUBBB ");
  EXPECT_EQ(std::string(kvjbal.opFlag.data(), 6), "CBUBU ");
  EXPECT_EQ(kvjbal.ipFlag[79], ' ');
  const std::array<float, 5> ipx = {3, 2, 5, 7, -1}, opx = {4, -1, -3, 2, 2};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(kvjbal.inPlane[i], ipx[i]) << i;
    EXPECT_EQ(kvjbal.outPlane[i], opx[i]) << i;
  }
}

}  // namespace
}  // namespace chktest
