// The chord members and stored end forces of a joint, read from the
// member check fixture's database: member MEMB0001 on element 1 (length
// 50) runs from joint J0001 (its end 1) to J0002, with the same section
// forces all along it for the static case LCASE001.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/dbx/dbx.h"
#include "startup/msg/notika.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

std::vector<std::string> jntdbLines;
void JntdbCapture(int level, int, std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (level < 0 && first != std::string_view::npos)
    jntdbLines.emplace_back(strlib::Trimmed(text.substr(first)));
}

class JointDataBase : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    checks::KvjntfResetForTest();
    notika::MsgSetOutput(JntdbCapture);
    jntdbLines.clear();
  }
  void TearDown() override {
    notika::MsgSetOutput(nullptr);
    checks::KvjntfResetForTest();
    CheckRun::TearDown();
  }
};

TEST_F(JointDataBase, TheChordMembersOfAJoint) {
  dbx::PutPair(dbx::Resolve("JNT.CHO"), j2, {mem, -1});
  std::int32_t ch1 = 0, e1 = 0, ch2 = 0, e2 = 0;
  float seg1 = 0, segsum = 0;
  checks::CJACRC(j2, ch1, e1, ch2, e2, seg1, segsum);
  EXPECT_EQ(ch1, mem);
  EXPECT_EQ(e1, 2);
  EXPECT_EQ(ch2, -1);
  EXPECT_EQ(seg1, 50.0f);
  EXPECT_EQ(segsum, 50.0f);
  EXPECT_TRUE(jntdbLines.empty());

  // A chord that does not end at the joint: no chord, with the message.
  const std::int32_t j3 = Joint("   J0003", {60, 0, -50});
  dbx::PutPair(dbx::Resolve("JNT.CHO"), j3, {mem, -1});
  checks::CJACRC(j3, ch1, e1, ch2, e2, seg1, segsum);
  EXPECT_EQ(ch1, -1);
  ASSERT_EQ(jntdbLines.size(), 1u);
  EXPECT_EQ(jntdbLines[0], "Member end data not found");
}

TEST_F(JointDataBase, TheEndForcesOfTheMembersAtAJoint) {
  bool first = true;
  std::int32_t st = -5;
  const std::array<std::int32_t, 1> members = {mem};
  checks::JNTPHS(j1, lc, 1, members, first, st);
  EXPECT_FALSE(first);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(checks::kvjntf.members.size(), 1u);
  EXPECT_EQ(checks::kvjntf.kind, 0);
  std::array<float, 6> f{};
  checks::BRCPHF(mem, 1, f);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(f[i], kTubeForces[i]) << i;

  // A member that does not end at the joint is passed over, and as the
  // last member its end test gives the status.
  const std::int32_t j3 = Joint("   J0003", {60, 0, -50});
  checks::JNTPHS(j3, lc, 1, members, first, st);
  EXPECT_NE(st, 0);
  EXPECT_TRUE(checks::kvjntf.members.empty());
}

}  // namespace
}  // namespace chktest
