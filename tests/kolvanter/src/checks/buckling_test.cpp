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
#include "kolvanter/src/runs/memrun.h"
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
  std::array<float, checks::kChainElements> ky{}, kz{};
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
  std::array<float, checks::kChainElements> ky2{}, kz2{};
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
  auto ctx = std::make_unique<runs::MemberRunContext>();
  runs::MemberRunContext& c = *ctx;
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

}  // namespace
}  // namespace chktest
