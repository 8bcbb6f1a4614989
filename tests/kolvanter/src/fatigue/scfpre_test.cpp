// The joint pre-step of a brace end on the member check fixture's
// database: the chord MEMB0001 ends at joint J0002, where two braces of
// their own elements carry stored end forces for the static case
// LCASE001.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/fatigue/scfrules.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

namespace fat = kolvanter::fatigue;

class ScfPreStep : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    checks::KvjntfResetForTest();
    checks::kvjbal = {};
    b1 = Member("  BRACE1", j2, Joint("   J0003", {40, 0, -40}), {{2, 14.142136f, "   TUBET", "    MATM"}});
    b2 = Member("  BRACE2", j2, Joint("   J0004", {20, 0, -40}), {{3, 14.142136f, "   TUBET", "    MATM"}});
    // Brace 1 pulls, brace 2 pushes as hard: a balanced K joint.
    const std::array<float, 6> f1 = {-100, 0, 0, 0, 5, 7}, f2 = {100, 0, 0, 0, 2, -3};
    Forces(1, 2, f1);
    Forces(1, 3, f2);
    Lines();
  }
  void TearDown() override {
    checks::KvjntfResetForTest();
    checks::kvjbal = {};
    CheckRun::TearDown();
  }
  // The pre-step of brace 1 with brace 2 beside it, both at 45 degrees;
  // brace 1's axes turned by 0.5 rad.
  void PreStep(fat::JointTypes& types, std::array<float, 7>& gap) {
    const std::array<std::int32_t, 2> members = {b1, b2}, codes = {1, 2};
    const std::array<float, 2> theta = {0.7853982f, 0.7853982f}, phi = {0, 0}, rot = {0.5f, 0}, rel = {0, 0};
    const fat::JointBraces b{2, members, codes, theta, phi, rot, rel};
    fat::SCFPRE(j2, lc, b1, b, types, gap, "NONE", 0.0f, false);
  }
  std::int32_t b1 = 0, b2 = 0;
};

fat::JointTypes KAndYt() {
  fat::JointTypes t;
  t.count = 2;
  t.type[0] = {'K', ' ', ' '};
  t.type[1] = {'Y', 'T', ' '};
  t.share = {50, 50, 0, 0, 0};
  return t;
}

TEST_F(ScfPreStep, ForcesSharesAndMomentsOfTheBraces) {
  dbx::PutPair(dbx::Resolve("JNT.CHO"), j2, {mem, -1});
  fat::JointTypes types = KAndYt();
  std::array<float, 7> gap = {0.3f, 0, 0, 0, 0, 1, 0};
  PreStep(types, gap);
  // The braces, then the chord.
  EXPECT_EQ(checks::kvjntf.members, (std::vector<std::int32_t>{b1, b2, mem}));
  // Axial forces as stored; moments in each brace's plane: brace 1 turned
  // by 0.5 rad gives 5 cos 0.5 + 7 sin 0.5 in plane and -5 sin 0.5 + 7 cos
  // 0.5 out of it, taken positive as the reference; brace 2 keeps its
  // in-plane moment of the same sense and its out-of-plane one of the
  // opposite sense.
  EXPECT_FLOAT_EQ(checks::kvjbal.axial[0], -100.0f);
  EXPECT_FLOAT_EQ(checks::kvjbal.axial[1], 100.0f);
  EXPECT_NEAR(checks::kvjbal.inPlane[0], 7.74391f, 1e-4f);
  EXPECT_NEAR(checks::kvjbal.outPlane[0], 3.74592f, 1e-4f);
  EXPECT_FLOAT_EQ(checks::kvjbal.inPlane[1], 2.0f);
  EXPECT_FLOAT_EQ(checks::kvjbal.outPlane[1], -3.0f);
  EXPECT_EQ(checks::kvjbal.ipFlag[0], 'C');
  EXPECT_EQ(checks::kvjbal.ipFlag[1], 'U');
  EXPECT_EQ(checks::kvjbal.opFlag[1], 'B');
  // The near brace balances the whole force: all K.
  EXPECT_FLOAT_EQ(types.share[0], 100.0f);
  EXPECT_FLOAT_EQ(types.share[1], 0.0f);
  EXPECT_FLOAT_EQ(gap[0], 0.3f);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ScfPreStep, JointWithoutChordOrForces) {
  // No chord member: the braces' forces are read and nothing more.
  fat::JointTypes types = KAndYt();
  std::array<float, 7> gap = {0.3f, 0, 0, 0, 0, 1, 0};
  PreStep(types, gap);
  EXPECT_EQ(checks::kvjntf.members, (std::vector<std::int32_t>{b1, b2}));
  EXPECT_EQ(types.share[0], 50.0f);
  EXPECT_EQ(checks::kvjbal.ipFlag[0], '\0');
  EXPECT_EQ(checks::kvjbal.axial[0], 0.0f);
  // A failed force read ends the pre-step: a load case without forces.
  dbx::PutPair(dbx::Resolve("JNT.CHO"), j2, {mem, -1});
  const std::int32_t empty = StoredCase("LCASE002", 2, 0);
  const std::array<std::int32_t, 2> members = {b1, b2}, codes = {1, 2};
  const std::array<float, 2> theta = {0.7853982f, 0.7853982f}, zero = {0, 0};
  fat::SCFPRE(j2, empty, b1, fat::JointBraces{2, members, codes, theta, zero, zero, zero}, types, gap, "NONE",
              0.0f, false);
  EXPECT_EQ(types.share[0], 50.0f);
  EXPECT_EQ(checks::kvjbal.ipFlag[0], '\0');
  Lines();
}

}  // namespace
}  // namespace chktest
