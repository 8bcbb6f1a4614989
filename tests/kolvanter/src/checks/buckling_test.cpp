// The automatic buckling lengths: the eigen analysis of a chain against
// the classical column cases, the capacity of a restraining column, the
// factors and the dump of a chain on the fixture's tube member (one
// element of 50 between its joints, uniform compression), and the
// messages of a check whose analysis fails.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/bucklen.h"
#include "kolvanter/src/checks/buckling.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

namespace checks = kolvanter::checks;

std::vector<std::string> bucklingMessages;
void BucklingCapture(int, int, std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos) bucklingMessages.emplace_back(strlib::Trimmed(text.substr(first)));
}

// ---- the eigen analysis -----------------------------------------------------------------
// N equal elements of a uniform column in uniform compression with the
// node springs given: three sub-elements per element bring the factors
// just below the classical values (1, 2 per element of two, 0.5, 2).
TEST(BucklingEigen, ClassicalColumnCases) {
  struct Case {
    std::string_view what;
    int n;
    std::vector<float> lateral, rotational;
    float k;
  };
  const Case cases[] = {
      {"pinned", 1, {1, 1}, {0, 0}, 0.99921f},
      {"pinned, two elements", 2, {1, 0, 1}, {0, 0, 0}, 1.99990f},
      {"clamped", 1, {1, 1}, {1e18f, 1e18f}, 0.4946f},
      {"cantilever", 1, {1, 0}, {1e18f, 0}, 1.99990f},
  };
  for (const Case& c : cases) {
    const std::vector<float> e(static_cast<std::size_t>(c.n), 2.1e11f), in(e.size(), 9.1054e-3f),
        len(e.size(), 7.5f), force(e.size(), -3.0e6f);
    const checks::ChainPlane plane{c.n, e, in, len, force, c.lateral, c.rotational};
    std::array<float, 2> k{-1, -1};
    EXPECT_EQ(checks::BCKEIG(plane, k), 0) << c.what;
    for (int i = 0; i < c.n; ++i)
      EXPECT_NEAR(k[static_cast<std::size_t>(i)], c.k, c.k < 0.5f ? 1e-4f : 2e-5f) << c.what << " element " << i + 1;
  }
}

// The factors depend on the forces only through their ratios: a chain in
// tension gives the factors of the same chain in compression, and an
// element in tension beside a compressed one takes |n_i|.
TEST(BucklingEigen, ForceRatiosAndTension) {
  const std::vector<float> e(2, 2.1e11f), in(2, 9.1054e-3f), len(2, 7.5f), lat = {1, 0, 1}, rot(3, 0.0f);
  std::array<float, 2> kc{}, kt{}, km{};
  const std::vector<float> comp(2, -3.0e6f), tens(2, 3.0e6f), mixed = {-3.0e6f, 1.5e6f};
  ASSERT_EQ(checks::BCKEIG({2, e, in, len, comp, lat, rot}, kc), 0);
  ASSERT_EQ(checks::BCKEIG({2, e, in, len, tens, lat, rot}, kt), 0);
  EXPECT_NEAR(kt[0], kc[0], 1e-5f);
  EXPECT_NEAR(kt[1], kc[1], 1e-5f);
  ASSERT_EQ(checks::BCKEIG({2, e, in, len, mixed, lat, rot}, km), 0);
  // The tension element restrains the compressed one: its factor is below
  // that of the uniform chain, and the other's is larger by sqrt(1/0.5).
  EXPECT_LT(km[0], kc[0]);
  EXPECT_NEAR(km[1], km[0] * std::sqrt(2.0f), 1e-4f);
}

// ---- the capacity of a restraining column -------------------------------------------------
TEST(BucklingCapacity, CharacteristicCapacity) {
  // sigma_E = pi^2 E I / (L^2 A) = 2.46447E9 for the tube of D 1, t 0.025
  // over 10; lambda = 0.379535, Phi' = 1.181751, chi = 0.958094.
  EXPECT_NEAR(checks::CHRCAP(2.1e11f, 10.0f, 9.10540e-3f, 0.0765763f, 3.55e8f), 3.40123e8f, 5e2f);
  // A very short column reaches the yield strength; no yield strength
  // gives no capacity.
  EXPECT_FLOAT_EQ(checks::CHRCAP(2.1e11f, 0.01f, 9.10540e-3f, 0.0765763f, 3.55e8f), 3.55e8f);
  EXPECT_EQ(checks::CHRCAP(2.1e11f, 10.0f, 9.10540e-3f, 0.0765763f, 0.0f), 0.0f);
}

// ---- a chain on the database ----------------------------------------------------------------
class BucklingChainRun : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    int nstars = 0, mstars = 0;
    notika::MSGINI(6, nstars, mstars);
    notika::MsgSetOutput(BucklingCapture);
    bucklingMessages.clear();
    chain.n = 1;
    chain.members[0] = mem;
    chain.nodes[0] = j1;
    chain.nodes[1] = j2;
    chain.elements[0] = 1;
    chain.lengths[0] = 50.0f;
    chain.longest = 1;
    chain.stf.fill(-1.0f);
  }
  void TearDown() override {
    DumpOff();
    notika::MsgSetOutput(nullptr);
    CheckRun::TearDown();
  }
  void DumpOn() {
    auto& u = kolvanter::session::kvunit;
    u.dump1 = strlib::kTrue;
    u.scratch2 = 89;
    ASSERT_EQ(platform::fio::OpenMemory(89, platform::fio::Form::Formatted), 0);
  }
  std::string Dump() { return platform::fio::MemoryContents(89); }
  void DumpOff() {
    auto& u = kolvanter::session::kvunit;
    if (strlib::IsTrue(u.dump1)) platform::fio::Close(89);
    u.dump1 = strlib::kFalse;
  }

  checks::BucklingChain chain;
  std::array<float, kolvanter::session::kMaxSegments> ky{}, kz{};
};

// The lateral-support method without manual values pins both ends: the
// factors of the pinned column, the stiffness and factor blocks in the
// dump; without the dump the same factors and nothing written.
TEST_F(BucklingChainRun, LateralSupportPinsTheEndsAndDumpsTheBlocks) {
  DumpOn();
  EXPECT_EQ(checks::BUCKLF(mem, lc, 1, chain, true, 345.0f, ky, kz), 0);
  EXPECT_NEAR(ky[0], 0.99921f, 2e-5f);
  EXPECT_NEAR(kz[0], 0.99921f, 2e-5f);
  EXPECT_EQ(ky[1], 0.0f);
  const std::string block = "    1.00000E+00   1.00000E+00\n";
  const std::string zeros = "    0.00000E+00   0.00000E+00\n";
  EXPECT_EQ(Dump(), " Lateral InPlane\n" + block + " Lateral OutOfPlane\n" + block + " Rotational InPlane\n" + zeros +
                        " Rotational OutOfPlane\n" + zeros + " \n  BUCKI (ky)    BUCKO (kz)\nELEMENT MEMB0001\n" +
                        "        0.999        0.999\n");
  DumpOff();
  std::array<float, kolvanter::session::kMaxSegments> ky2{}, kz2{};
  EXPECT_EQ(checks::BUCKLF(mem, lc, 1, chain, true, 345.0f, ky2, kz2), 0);
  EXPECT_EQ(ky2[0], ky[0]);
  EXPECT_EQ(kz2[0], kz[0]);
}

// Given stiffnesses are used as they are, for either method; one value not
// given makes the whole set computed.
TEST_F(BucklingChainRun, ManualStiffnessesAndOneMissingValue) {
  // Pinned in plane, clamped-free out of plane.
  const std::array<float, 8> stf = {1, 1, 1, 0, 0, 0, 1e18f, 0};
  std::copy(stf.begin(), stf.end(), chain.stf.begin());
  DumpOn();
  for (const bool latsup : {false, true}) {
    EXPECT_EQ(checks::BUCKLF(mem, lc, 1, chain, latsup, 345.0f, ky, kz), 0);
    EXPECT_NEAR(ky[0], 0.99921f, 2e-5f) << latsup;
    // The clamping spring is finite against this tube's E I / l.
    EXPECT_NEAR(kz[0], 1.99990f, 1e-4f) << latsup;
  }
  EXPECT_EQ(Dump().substr(0, 48), "Stiffnesses are manually given\n Lateral InPlane\n");
  EXPECT_NE(Dump().find(" Rotational OutOfPlane\n    1.00000E+18   0.00000E+00\n"), std::string::npos) << Dump();
  // With one value not given the lateral-support method pins the ends.
  chain.stf[7] = -1.0f;
  EXPECT_EQ(checks::BUCKLF(mem, lc, 1, chain, true, 345.0f, ky, kz), 0);
  EXPECT_NEAR(kz[0], 0.99921f, 2e-5f);
}

// A chain element that is not a tube: the message, status -10 and the
// factors at member length.
TEST_F(BucklingChainRun, ChainElementNotATube) {
  const std::int32_t box = Section("    BOX1", "GBOX", {400, 10, 20, 20, 300, 1, 1});
  const std::int32_t other = Member("MEMB0002", j1, j2, {{1, 25.0f, "    BOX1", "    MATM"}});
  static_cast<void>(box);
  chain.members[0] = other;
  chain.lengths[0] = 25.0f;
  bucklingMessages.clear();
  EXPECT_EQ(checks::BUCKLF(mem, lc, 1, chain, true, 345.0f, ky, kz), -10);
  EXPECT_FLOAT_EQ(ky[0], 2.0f);  // L / l = 50 / 25
  EXPECT_FLOAT_EQ(kz[0], 2.0f);
  EXPECT_EQ(bucklingMessages, std::vector<std::string>{"Buckling lengths. Member MEMB0002 is not a PIPE"});
}

// A chain whose analysis cannot run: every phase reports the failure with
// its number and is checked with the member's own buckling data.
TEST_F(BucklingChainRun, FailedAnalysisUsesTheMemberLengthPerPhase) {
  auto ctx = std::make_unique<rowstore::MemberRunContext>();
  rowstore::MemberRunContext& c = *ctx;
  // A member without elements has no chain.
  c.imem = Member("MEMB0003", j1, j2, {});
  c.ires = lc;
  c.nphase = 3;
  c.Mtxt(5).assign("AUTOMATIC");
  c.Mtxt(12).assign("MEMB0003");
  c.Mtxt(13).assign("LCASE001");
  c.Mdat(4) = 0.8f;
  checks::TubeLengths lengths;
  ASSERT_TRUE(lengths.Start(c, 345.0f));
  ASSERT_EQ(bucklingMessages.size(), 6u);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(bucklingMessages[static_cast<std::size_t>(2 * p - 2)],
              "Automatic buckling length calculation has failed for member");
    EXPECT_EQ(bucklingMessages[static_cast<std::size_t>(2 * p - 1)],
              "MEMB0003, loadcase LCASE001, phase no.  " + std::to_string(p) + ". Member length used.");
    EXPECT_FALSE(lengths.PhaseOk(p));
    c.Mdat(4) = 0.0f;
    lengths.Apply(c, p, 0.3f);
    EXPECT_EQ(c.Mdat(4), 0.8f);
  }
}

// The chain of the fixture's member: its joints in order, its length and
// the reference point half the length along local z.
TEST_F(BucklingChainRun, ChainOfAMember) {
  Cosines(mem, {0.6f, 0, -0.8f, 0, 1, 0, 0.8f, 0, 0.6f});
  checks::BucklingChain got;
  ASSERT_EQ(checks::BCKDAT(mem, got), 0);
  ASSERT_EQ(got.n, 1);
  // Without a results file the element has no member of its own: the
  // chain still runs between the member's end joints.
  EXPECT_EQ(got.members[0], -1);
  EXPECT_EQ(got.nodes[0], j1);
  EXPECT_EQ(got.nodes[1], j2);
  EXPECT_FLOAT_EQ(got.lengths[0], 50.0f);
  EXPECT_EQ(got.longest, 1);
  EXPECT_FLOAT_EQ(got.ref[0], 0.0f + 25.0f * 0.8f);
  EXPECT_FLOAT_EQ(got.ref[1], 0.0f);
  EXPECT_FLOAT_EQ(got.ref[2], -10.0f + 25.0f * 0.6f);
  // A member without stiffness values counts every node as not given.
  EXPECT_EQ(got.stf[0], -1.0f);
}


// ---- the lateral restraint of a node ------------------------------------------------------
// A chain of one element M from A (0,0,0) to B (10,0,0) of the fixture's
// tube, local z (0,0,1): the reference plane is the x-z plane.  Members
// meeting M at A are added per case; B has no other member.
class BucklingRestraint : public BucklingChainRun {
 protected:
  std::int32_t FrameJoint(std::string_view name, std::array<float, 3> p) { return Joint(name, p, 6); }
  std::int32_t Brace(std::string_view name, std::int32_t e, std::int32_t a, std::int32_t b) {
    return BasicMember(name, e, a, b, "   TUBET", "    MATM");
  }
  void Meeting(std::int32_t j, std::vector<std::int32_t> members) { SetInts("JNT.ME2", j, std::move(members)); }

  void SetUp() override {
    BucklingChainRun::SetUp();
    a = FrameJoint("   JA", {0, 0, 0});
    b = FrameJoint("   JB", {10, 0, 0});
    m = Brace("   M", 21, a, b);
    chain.members[0] = m;
    chain.nodes[0] = a;
    chain.nodes[1] = b;
    chain.lengths[0] = 10.0f;
    chain.ref = {0, 0, 5};
    Meeting(b, {m});
  }

  // The lateral stiffnesses at A (in, out) and at B.
  std::array<float, 4> Lateral() {
    checks::NodeSprings s;
    EXPECT_EQ(checks::LATSTF(chain, 5.0f, lc, 1, 345.0f, s), 0);
    return {s.latIn[0], s.latOut[0], s.latIn[1], s.latOut[1]};
  }

  std::int32_t a = 0, b = 0, m = 0;
};

TEST_F(BucklingRestraint, OneMemberAtTheNode) {
  struct Case {
    std::string_view what;
    std::array<float, 3> far;
    float kin, kout;
  };
  const Case cases[] = {
      {"at right angles, in the reference plane", {0, 0, 10}, 1.0f, 0.0f},
      {"at right angles to the reference plane", {0, 10, 0}, 0.0f, 1.0f},
      {"at 45 degrees to the plane", {0, 7, 7}, 1.0f, 1.0f},
      {"collinear, within 5 degrees", {-10, 0, 0.8f}, 0.0f, 0.0f},
  };
  std::int32_t e = 30;
  for (const Case& c : cases) {
    const std::int32_t far = FrameJoint("   JX" + std::to_string(e), c.far);
    const std::int32_t x = Brace("   X" + std::to_string(e), e, a, far);
    ++e;
    Meeting(far, {x});
    Meeting(a, {m, x});
    const auto k = Lateral();
    EXPECT_EQ(k[0], c.kin) << c.what;
    EXPECT_EQ(k[1], c.kout) << c.what;
    // The far node has no other member.
    EXPECT_EQ(k[2], 0.0f) << c.what;
    EXPECT_EQ(k[3], 0.0f) << c.what;
  }
}

// A diagonal crossing the node in the plane at right angles to the
// reference plane fixes the node out of plane; in plane each half adds
// 3 E I / L_s^3 of its own line (no axial force: f = 1).  The halves end
// at joints where another member branches off.
TEST_F(BucklingRestraint, CrossingDiagonal) {
  const std::int32_t p1 = FrameJoint("   JP1", {0, 10, 0}), p2 = FrameJoint("   JP2", {0, -10, 0});
  const std::int32_t q1 = FrameJoint("   JQ1", {5, 10, 0}), q2 = FrameJoint("   JQ2", {5, -10, 0});
  const std::int32_t h1 = Brace("   H1", 41, a, p1), h2 = Brace("   H2", 42, p2, a);
  const std::int32_t g1 = Brace("   G1", 43, p1, q1), g2 = Brace("   G2", 44, p2, q2);
  Meeting(a, {m, h1, h2});
  Meeting(p1, {h1, g1});
  Meeting(p2, {h2, g2});
  Meeting(q1, {g1});
  Meeting(q2, {g2});
  const auto k = Lateral();
  EXPECT_EQ(k[1], 1.0f);
  // I of the tube D 1000, t 25: 9.10540E9; E 210000.
  const float half = 3.0f * 210000.0f * 9.10540e9f / 1000.0f;
  EXPECT_NEAR(k[0], 2.0f * half, 2e-5f * 2.0f * half);
}

// ---- the rotational restraint of a node --------------------------------------------------
// M (the chord at A, D 1000, t 25: gamma 20) with one brace of D 500, t 12.5
// (beta 0.5) at 45 degrees, its far end held by a member branching off;
// no axial forces.  K = 1 / (1 / k_G + 1 / k_L) with k_G = 3.5 E I / T in
// bending, G I_T / T in torsion (G = E / 2.6, I_T = 2 I), and the local
// joint stiffnesses of the chord wall: worked by hand.
TEST_F(BucklingRestraint, RotationalRestraintOfAChordByOneBrace) {
  Tube("   TUBEB", 500.0f, 12.5f);
  struct Case {
    std::string_view what;
    std::array<float, 3> far, beyond;
    float kin, kout;
  };
  const Case cases[] = {
      {"joint plane in the reference plane", {10, 0, 10}, {20, 0, 10}, 6.53031e10f, 1.89232e10f},
      {"joint plane at right angles to it", {10, 10, 0}, {20, 10, 0}, 1.89232e10f, 6.53031e10f},
  };
  std::int32_t e = 50;
  for (const Case& c : cases) {
    const std::int32_t far = FrameJoint("   JF" + std::to_string(e), c.far);
    const std::int32_t beyond = FrameJoint("   JG" + std::to_string(e), c.beyond);
    const std::int32_t x = BasicMember("   X" + std::to_string(e), e, a, far, "   TUBEB", "    MATM");
    const std::int32_t y = Brace("   Y" + std::to_string(e), e + 1, far, beyond);
    e += 2;
    Meeting(far, {x, y});
    Meeting(beyond, {y});
    Meeting(a, {m, x});
    checks::NodeSprings s;
    ASSERT_EQ(checks::ROTSTF(chain, 5.0f, lc, 1, 345.0f, s), 0);
    EXPECT_NEAR(s.rotIn[0], c.kin, 1e-4f * c.kin) << c.what;
    EXPECT_NEAR(s.rotOut[0], c.kout, 1e-4f * c.kout) << c.what;
    // B: an end of a straight chain with no other member.
    EXPECT_EQ(s.rotIn[1], 0.0f) << c.what;
    EXPECT_EQ(s.rotOut[1], 0.0f) << c.what;
  }
}

}  // namespace
}  // namespace chktest
