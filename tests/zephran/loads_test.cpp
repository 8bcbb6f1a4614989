// The static wind loads of the wind model: line loads on the members
// reduced to end forces, and the total force and moment of each case.
// Every expected number is worked out by hand from the load's resultant
// and its first moment.
#include <gtest/gtest.h>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::windState;

class WindLoadsTest : public WindTest {
 protected:
  // One beam 101 from P1 to P2 (joints 1 and 2) with the BELOAD1 records
  // LOADS of static case 2; eigenvalue case 1.
  struct Intensity {
    float a, b;
    std::array<float, 6> q;
  };
  void OneBeam(std::array<float, 3> p1, std::array<float, 3> p2, const std::vector<Intensity>& loads) {
    DbJoint(1, 1, p1);
    DbJoint(2, 2, p2);
    Table("RDRESREF", {2});
    Table("RVNODDIS", {2, 2});
    Table("RDNODRES", {1});
    Ident();
    Node(1, 1, p1);
    Node(2, 2, p2);
    UnitVector();
    Pipe(1, 1.0f, 0.05f);
    Material(1, 2.1e11f);
    Beam(101, 1, 1, 2, 1, 1);
    Put("RDNODRES", {1, 6});
    Case(1, 1, {}, 6.2831855f);
    Case(2, 10, {{11, 1, 0}, {12, 0, 20}, {13, 1, 0.5f}});
    Mode(1, 1, {0, 0, 0, 0, 0, 0});
    Mode(1, 2, {0, 0, 0, 0, 0, 0});
    for (const Intensity& l : loads) Load(2, 1, l.a, l.b, l.q);
    acctest::ReadBack();
    int status = 0;
    zephran::KWFCOM("Pri+Wnd+Upd", status);
    lines_ = Lines();
  }
  std::vector<std::string> lines_;
};

TEST_F(WindLoadsTest, UniformLoadAlongTheBeam) {
  OneBeam({0, 0, 0}, {10, 0, 0}, {{0, 0, {0, 2, 0, 0, 2, 0}}});
  const auto& w = windState;
  ASSERT_EQ(w.IWLSRC, 0) << Joined(lines_);
  EXPECT_FLOAT_EQ(w.rawsnl(2, 1, 1), 10.0f);
  EXPECT_FLOAT_EQ(w.rawsnl(2, 2, 1), 10.0f);
  EXPECT_FLOAT_EQ(w.rawslp(2, 1), 20.0f);
  EXPECT_FLOAT_EQ(w.rawslp(6, 1), 100.0f);
  EXPECT_FLOAT_EQ(w.rawslp(4, 1), 0.0f);
  EXPECT_FLOAT_EQ(w.rawslp(5, 1), 0.0f);
  // Retained: Y at both joints, nothing else carries load.
  EXPECT_EQ(w.NWRET, 2);
  EXPECT_EQ(w.iawdof(0, 1), 2);
  EXPECT_EQ(w.iawdof(1, 1), 1);
  EXPECT_EQ(w.iawdof(1, 2), 2);
  EXPECT_EQ(w.iawdof(2, 1), 2);
  EXPECT_FLOAT_EQ(w.rawsdp(2, 1), 10.0f);
  EXPECT_FLOAT_EQ(w.rawsnd(1, 2), 10.0f);
  EXPECT_EQ(w.NWJRET, 2);
  EXPECT_EQ(w.iawjnt(2, 2), 1);
  EXPECT_EQ(w.iawjnt(3, 2), 2);
}

TEST_F(WindLoadsTest, TrapezoidOffTheOriginWithItsMoment) {
  // 1 -> 3 over 6: R = 12, first moment about end 1 m = 42, so end 2 takes
  // 42 / 6 = 7 and end 1 5; about the origin Mz = 2 * 12 + 42.
  OneBeam({2, 3, 0}, {8, 3, 0}, {{0, 0, {0, 1, 0, 0, 3, 0}}});
  const auto& w = windState;
  EXPECT_FLOAT_EQ(w.rawsnl(2, 1, 1), 5.0f);
  EXPECT_FLOAT_EQ(w.rawsnl(2, 2, 1), 7.0f);
  EXPECT_FLOAT_EQ(w.rawslp(2, 1), 12.0f);
  EXPECT_FLOAT_EQ(w.rawslp(6, 1), 66.0f);
}

TEST_F(WindLoadsTest, LoadAcrossTheOtherLocalAxisTurnsTheOtherWay) {
  // Global Z is the local z axis: the moment about Y is minus the first
  // moment, -50.
  OneBeam({0, 0, 0}, {10, 0, 0}, {{0, 0, {0, 0, 1, 0, 0, 1}}});
  const auto& w = windState;
  EXPECT_FLOAT_EQ(w.rawsnl(3, 1, 1), 5.0f);
  EXPECT_FLOAT_EQ(w.rawsnl(3, 2, 1), 5.0f);
  EXPECT_FLOAT_EQ(w.rawslp(5, 1), -50.0f);
  EXPECT_FLOAT_EQ(w.rawslp(6, 1), 0.0f);
}

TEST_F(WindLoadsTest, UnloadedEndLengthsShiftTheLoad) {
  // 2 over 7 from a = 1 (b = 2): R = 14 at 4.5 from end 1.
  OneBeam({0, 0, 0}, {10, 0, 0}, {{1, 2, {0, 2, 0, 0, 2, 0}}});
  const auto& w = windState;
  EXPECT_NEAR(w.rawsnl(2, 1, 1), 7.7f, 1e-5f);
  EXPECT_NEAR(w.rawsnl(2, 2, 1), 6.3f, 1e-5f);
  EXPECT_NEAR(w.rawslp(6, 1), 63.0f, 1e-4f);
}

TEST_F(WindLoadsTest, OppositeIntensitiesGiveACoupleWithoutResultant) {
  // -1 -> 1 over 6: no resultant, first moment 6: end 2 +1, end 1 -1.
  OneBeam({0, 0, 0}, {6, 0, 0}, {{0, 0, {0, -1, 0, 0, 1, 0}}});
  const auto& w = windState;
  EXPECT_FLOAT_EQ(w.rawsnl(2, 1, 1), -1.0f);
  EXPECT_FLOAT_EQ(w.rawsnl(2, 2, 1), 1.0f);
  EXPECT_FLOAT_EQ(w.rawslp(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(w.rawslp(6, 1), 6.0f);
}

TEST_F(WindLoadsTest, ZeroIntensitiesAddNothingAndSayNothing) {
  OneBeam({0, 0, 0}, {10, 0, 0}, {{0, 0, {0, 0, 0, 0, 0, 0}}});
  const auto& w = windState;
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(w.rawsnl(c, 1, 1), 0.0f);
    EXPECT_EQ(w.rawsnl(c, 2, 1), 0.0f);
  }
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(w.rawslp(c, 1), 0.0f);
  EXPECT_EQ(w.NWRET, 0);
  EXPECT_FALSE(Contains(lines_, "No wind loads (BELOAD1 card)")) << Joined(lines_);
  EXPECT_TRUE(Contains(lines_, "Reading of static wind loads from Results Interface File completed."));
}

// Two beams in line, 101 from joint 1 to 2 and 102 from 2 to 3, with a
// uniform Y load of 2 on one of them: a member without a load record is a
// member without load, whether it comes before or after the loaded one.
class TwoBeamLoadsTest : public WindTest {
 protected:
  void Read(int loaded) {
    for (int k = 1; k <= 3; ++k) DbJoint(k, k, {10.0f * static_cast<float>(k - 1), 0, 0});
    Table("RDRESREF", {2});
    Table("RVNODDIS", {2, 3});
    Table("RDNODRES", {1});
    Ident();
    for (int k = 1; k <= 3; ++k) Node(k, k, {10.0f * static_cast<float>(k - 1), 0, 0});
    UnitVector();
    Pipe(1, 1.0f, 0.05f);
    Material(1, 2.1e11f);
    Beam(101, 1, 1, 2, 1, 1);
    Beam(102, 2, 2, 3, 1, 1);
    Put("RDNODRES", {1, 6});
    Case(1, 1, {}, 6.2831855f);
    Case(2, 10, {{11, 1, 0}, {12, 0, 20}, {13, 1, 0.5f}});
    for (int k = 1; k <= 3; ++k) Mode(1, k, {0, 0, 0, 0, 0, 0});
    Load(2, loaded, 0, 0, {0, 2, 0, 0, 2, 0});
    acctest::ReadBack();
    int status = 0;
    zephran::KWFCOM("Pri+Wnd+Upd", status);
    lines_ = Lines();
  }
  // Only beam LOADED carries the load: its joints take half of it each.
  void ExpectOnly(int loaded) {
    const auto& w = windState;
    ASSERT_EQ(w.IWLSRC, 0) << Joined(lines_);
    EXPECT_FLOAT_EQ(w.rawslp(2, 1), 20.0f);
    EXPECT_FLOAT_EQ(w.rawsnl(2, loaded, 1), 10.0f);
    EXPECT_FLOAT_EQ(w.rawsnl(2, loaded + 1, 1), 10.0f);
    EXPECT_FLOAT_EQ(w.rawsnl(2, loaded == 1 ? 3 : 1, 1), 0.0f);
    EXPECT_EQ(w.NWRET, 2);
    EXPECT_FALSE(Contains(lines_, "Warning from GRES73")) << Joined(lines_);
    EXPECT_FALSE(Contains(lines_, "No wind loads (BELOAD1 card)")) << Joined(lines_);
    EXPECT_TRUE(Contains(lines_, "Reading of static wind loads from Results Interface File completed."))
        << Joined(lines_);
  }
  std::vector<std::string> lines_;
};

TEST_F(TwoBeamLoadsTest, TheFirstMemberWithoutLoad) {
  Read(2);
  ExpectOnly(2);
}

TEST_F(TwoBeamLoadsTest, ALaterMemberWithoutLoadRecord) {
  Read(1);
  ExpectOnly(1);
}

}  // namespace
}  // namespace windtest
