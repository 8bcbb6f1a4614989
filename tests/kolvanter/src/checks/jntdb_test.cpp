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

// The end forces of a member read at a joint are kept for that joint's
// other braces: they are those of the member's end at the joint and of the
// load case asked for, read again at another joint and at the first call
// of a run.  Element 2 of member MEMB0002 (J0002 to J0004) carries P at
// its first node and Q at its second under case LCASE002, R all along it
// under LCASE003.
TEST_F(JointDataBase, TheEndForcesKeptAtAJointAreThoseOfItsEndAndCase) {
  const std::int32_t j4 = Joint("   J0004", {30, 0, -100});
  const std::int32_t m2 = Member("MEMB0002", j2, j4, {{2, 50.0f, "   TUBET", "    MATM"}});
  const std::int32_t lc2 = StoredCase("LCASE002", 2, 0), lc3 = StoredCase("LCASE003", 3, 0);
  const std::array<float, 6> p = {-3.5e6f, 2.25e5f, -1.75e5f, 4.5e4f, 6.25e5f, -8.75e5f};
  const std::array<float, 6> q = {-3.25e6f, 1.5e5f, -1.25e5f, 3.5e4f, -7.5e5f, 9.5e5f};
  const std::array<float, 6> r = {2.5e6f, -1.25e5f, 7.5e4f, -2.5e4f, 3.75e5f, 1.25e5f};
  const std::int32_t frc2 = Forces(2, 2, p, q);
  Forces(3, 2, r);
  const std::array<std::int32_t, 1> members = {m2};
  const auto read = [&](std::int32_t joint, std::int32_t lcase, bool first) {
    std::int32_t st = -5;
    checks::JNTPHS(joint, lcase, 1, members, first, st);
    EXPECT_EQ(st, 0);
    std::array<float, 6> f{};
    checks::BRCPHF(m2, 1, f);
    return f;
  };
  const auto expect = [](const std::array<float, 6>& got, const std::array<float, 6>& want, const char* what) {
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << what << " component " << i;
  };
  expect(read(j2, lc2, true), p, "first end, first read");
  expect(read(j2, lc3, false), r, "another case at the same joint");
  expect(read(j4, lc2, false), q, "second end at the other joint");
  expect(read(j2, lc2, false), p, "first end again");

  // Forces changed in the database after the joint's members were read:
  // the joint's other braces see what was read, the next run what is
  // stored.
  const std::array<float, 12> changed = {1.5e6f, 0, 0, 0, 0, 0, 1.5e6f, 0, 0, 0, 0, 0};
  const dbx::Fld vec = dbx::Resolve("FRC.VEC");
  std::array<float, 12> v = changed;
  std::int32_t n = 12;
  ds::DSRA01(ds::JPUT, vec.tab, frc2, vec.fld, v, n, n);
  expect(read(j2, lc3, false), r, "the other case, read last");
  expect(read(j2, lc2, false), p, "kept at the joint");
  const std::array<float, 6> now = {1.5e6f, 0, 0, 0, 0, 0};
  kolvanter::access::ResultsCacheReset();
  expect(read(j2, lc2, true), now, "the first call of a run");
}

// A K joint JOINTGAP on a horizontal chord of D 1000 with braces of
// d 500: BRACEK01 and BRACEK02 at 45 degrees on either side of the normal,
// both axes through the chord's axis, and BRACEK03 at 2.9 degrees to the
// chord.  The gap of the first two is (D/2)(1/tan 45 + 1/tan 45) -
// 2 (d/2)/sin 45 = 292.8932.
TEST_F(JointDataBase, GapOfAKJointFromItsGeometryAndItsMessage) {
  Tube("   TUBEB", 500.0f, 12.5f);
  const std::int32_t jc = Joint("JOINTGAP", {0, 0, 0}), jf = Joint("JFAR0001", {10000, 0, 0});
  const std::int32_t t1 = Joint("JTIP0001", {-5000, 0, 5000}), t2 = Joint("JTIP0002", {5000, 0, 5000});
  const std::int32_t t3 = Joint("JTIP0003", {10000, 0, 500});
  const std::int32_t chord = Member("CHORDGAP", jc, jf, {{11, 10000.0f, "   TUBET", "    MATM"}});
  const std::int32_t b1 = Member("BRACEK01", jc, t1, {{12, 7071.07f, "   TUBEB", "    MATM"}});
  const std::int32_t b2 = Member("BRACEK02", jc, t2, {{13, 7071.07f, "   TUBEB", "    MATM"}});
  const std::int32_t b3 = Member("BRACEK03", jc, t3, {{14, 10012.5f, "   TUBEB", "    MATM"}});
  jntdbLines.clear();
  // Tension in the brace under check, balanced by compression in the other.
  auto& f = checks::kvjntf;
  f.nphase = 2;
  f.kind = 0;
  f.members = {b1, b2, b3};
  f.stat = {{100, 0, 0, 0, 0, 0}, {-100, 0, 0, 0, 0, 0}, {-100, 0, 0, 0, 0, 0}};
  f.dyn1 = f.dyn2 = {{}, {}, {}};
  const std::array<checks::JointName, 2> names = {checks::JointName("K"), checks::JointName("YT")};
  const std::array<std::int32_t, 2> codes = {1, 2};
  const std::array<float, 2> rot = {0, 0}, theta = {0.7853982f, 0.7853982f}, phi = {0, 0};
  const auto geometry = [&](std::int32_t brace, std::int32_t other, float gapOption) {
    const std::array<std::int32_t, 2> braces = {brace, other};
    const checks::JointBraces jb{2, braces, codes, rot, theta, phi};
    std::array<float, 14> gap{};
    gap[5] = gapOption;
    std::array<float, 2> jper{};
    for (std::int32_t phase : {1, 2})
      checks::JNTGEO(jb, chord, phase, 2, names, gap, "NONE", 0.0f, jper, false);
    EXPECT_EQ(jper[0], 100.0f);
    return gap;
  };
  const auto valid = geometry(b1, b2, 2.0f);
  EXPECT_NEAR(valid[0], 292.8932f, 0.01f);
  EXPECT_TRUE(jntdbLines.empty()) << ::testing::PrintToString(jntdbLines);

  // BRACEK03 is too flat for the geometry: no gap, and one message for the
  // brace at its joint over both phases and a second load case.
  const std::vector<std::string> expected = {
      "* The gap for the brace BRACEK01 in joint JOINTGAP is set to specified",
      "minimum, due to violation of geometrical limitations.", "Check the geometry of the joint"};
  for (int lcase = 0; lcase < 2; ++lcase) {
    const auto flat = geometry(b1, b3, 2.0f);
    EXPECT_EQ(flat[0], 0.0f);
  }
  EXPECT_EQ(jntdbLines, expected);
  // A gap that is not computed from the geometry gives no message; another
  // brace at the joint gets its own.
  jntdbLines.clear();
  geometry(b3, b1, 0.0f);
  EXPECT_TRUE(jntdbLines.empty());
  geometry(b3, b1, 2.0f);
  ASSERT_FALSE(jntdbLines.empty());
  EXPECT_EQ(jntdbLines[0], "* The gap for the brace BRACEK03 in joint JOINTGAP is set to specified");
}

}  // namespace
}  // namespace chktest
