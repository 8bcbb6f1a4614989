// The damage step of the buffeting run without a model database: the
// expected damage of Rayleigh stress ranges, the life text and summary, the
// scaling of SN curves, the modal coherence terms, the brace element lookup,
// the gust-component headings, the damage tables and lists, the lives file
// and the limits of the dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/kavul/kavul_fixture.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"
#include "kavul/kwthreads.h"
#include "envfat/efsnparse.h"

using kavul::KavulState;

namespace kavultest {
namespace {

using kavul::kavulFat;
using kavul::kavulState;

// ---- expected damage per cycle ---------------------------------------------------------------
struct RaydCase {
  const char* what;
  std::array<float, 11> p;  // 1 ... 10
  float x, tf;
  double damage;  // worked by hand from the incomplete gamma integrals
  int error;
};

class RaydTest : public KavulTest, public ::testing::WithParamInterface<RaydCase> {};

TEST_P(RaydTest, DamagePerCycle) {
  const RaydCase& c = GetParam();
  double d = -1.0;
  int e = 9;
  kavul::KWRAYD(c.p, c.x, c.tf, d, e);
  EXPECT_EQ(e, c.error) << c.what;
  if (c.damage == 0.0) EXPECT_EQ(d, 0.0) << c.what;
  else EXPECT_NEAR(d / c.damage, 1.0, 2e-5) << c.what;
}

// One segment: Gamma(2.5) (2 sqrt 2)^3 1e-12; cut at S1 = 2 sqrt 2 (y1 = 1):
// Gamma(2.5, 1) K1; a second segment of slope 5 below S1 adds
// (Gamma(3.5) - Gamma(3.5, 1)) K2 with log10 a2 = 12 + 2 log10 S1.
INSTANTIATE_TEST_SUITE_P(
    Curves, RaydTest,
    ::testing::Values(
        RaydCase{"one segment", {0, 3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, 1.0f, 1.0f, 3.00795e-11, 0},
        RaydCase{"cut-off", {0, 3, 2.828427f, 10.645365f, 12, 0, 0, 0, 0, 0, 0}, 1.0f, 1.0f, 2.55419e-11, 0},
        RaydCase{"two segments", {0, 3, 2.828427f, 10.645365f, 12, 5, 0, 0, 12.90309f, 0, 0}, 1.0f, 1.0f,
                 2.85618e-11, 0},
        // A thickness factor of 2 halves S1 and adds m log10 2 to every intercept's
        // exponent: (2 sqrt 2 * 2)^3 / 1e12 Gamma(2.5).
        RaydCase{"thickness factor", {0, 3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, 1.0f, 2.0f, 2.406363e-10, 0},
        RaydCase{"factor not positive", {0, 3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, 1.0f, -1.0f, 3.00795e-11, 0},
        RaydCase{"variance at the limit", {0, 3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, 10.0f * 1.1920929e-7f, 1.0f, 0.0, 0},
        RaydCase{"negative tail slope", {0, 3, 2.828427f, 0, 12, -1, 0, 0, 0, 0, 0}, 1.0f, 1.0f, 0.0, -1},
        RaydCase{"intersection not positive", {0, 3, -1.0f, 0, 12, 5, 0, 0, 12.9f, 0, 0}, 1.0f, 1.0f, 0.0, -1}));

TEST_F(KavulTest, RaydReportsABadCurve) {
  double d = 0.0;
  int e = 0;
  kavul::KWRAYD({0, 3, 2.828427f, 0, 12, -1, 0, 0, 0, 0, 0}, 1.0f, 1.0f, d, e);
  EXPECT_TRUE(Contains(Messages(), "Slope of SN-curve is negative or null."));
  kavul::KWRAYD({0, 3, -1.0f, 0, 12, 5, 0, 0, 12.9f, 0, 0}, 1.0f, 1.0f, d, e);
  EXPECT_TRUE(Contains(Messages(), "S at intersection of SN-curve segments is negative or null."));
}

// ---- life text and summary ----------------------------------------------------------------------
TEST_F(KavulTest, LifeTextOfAnAnnualDamage) {
  EXPECT_EQ(kavul::KwLifeText(0.25f), "           4");
  EXPECT_EQ(kavul::KwLifeText(0.0005f), "INFINITE    ");
  EXPECT_EQ(kavul::KwLifeText(0.001f), "         999");  // 1/S is 999.99994 in single precision
}

TEST_F(KavulTest, SummaryWithoutDamageAsksForTheDamageFirst) {
  kavulState.PRTMOD.assign("NO_PRINT");
  kavulState.NWSPD = 2;
  kavul::KWLIFE({});
  EXPECT_EQ(Records(15), (std::vector<std::string>{" NEED TO CALL FAT FIRST"}));
  EXPECT_EQ(Records(6), (std::vector<std::string>{" NEED TO CALL FAT FIRST"}));
  // Summed bookkeeping has no summary at all.
  for (kavul::SumMode mode : {kavul::SumMode::Summed, kavul::SumMode::Damage}) {
    kavulState.SUMMOD = mode;
    EXPECT_FALSE(kavul::KWLIFE({}));
    EXPECT_EQ(Records(15).size(), 1u) << static_cast<int>(mode);
  }
}

TEST_F(KavulTest, SummaryOverStatesAndDirections) {
  kavulState.PRTMOD.assign("PRINT");
  kavulState.NWSPD = 2;
  kavulState.WSPEED[1] = 10.0f;
  kavulState.WSPEED[2] = 20.5f;
  kavulState.WPRCUR[1] = 0.25f;
  kavulState.WPRCUR[2] = 0.125f;
  kavul::StateDamages damages{};
  damages[1] = damages[2] = 0.125f;
  kavulFat.RNDIR = 2.0f;
  kavulFat.IDIRW = 2;
  kavulFat.DMGDIR[1] = 0.5f;
  kavulFat.DMGDIR[2] = 4.0f;  // an earlier hot spot's: this one's total counts
  const std::optional<kavul::DirectionLife> life = kavul::KWLIFE(damages);
  EXPECT_EQ(Records(15), (std::vector<std::string>{
                             " WIND STATE     WIND SPEED     WIND PROB.      PROPORTION OF LIFE",
                             "                                               CONSUMED IN A YEAR",
                             "---------------------------------------------------------------",
                             "    1            10.00          0.2500            0.1250",
                             "    2            20.50          0.1250            0.1250",
                             "",
                             " PROPORTION OF LIFE CONSUMED IN ONE YEAR =  0.2500",
                             "",
                             "                          EXPECTED LIFE =           4 YEARS",
                             " TOTALS FOR ALL  2 DIRECTIONS",
                             "",
                             " PROPORTION OF LIFE CONSUMED IN ONE YEAR =  0.7500",
                             "",
                             "                          EXPECTED LIFE =           1 YEARS"}));
  ASSERT_TRUE(life);
  EXPECT_EQ(life->direction, 2);
  EXPECT_FLOAT_EQ(life->total, 0.25f);
  // The summary leaves the booked totals alone; the booking takes its total.
  EXPECT_FLOAT_EQ(kavulFat.DMGDIR[2], 4.0f);
  kavul::KwBookDirectionLife(*life);
  EXPECT_FLOAT_EQ(kavulFat.DMGDIR[2], 0.25f);
  EXPECT_FLOAT_EQ(kavulFat.DMGDIR[1], 0.5f);
}

// ---- SN-curve scaling ------------------------------------------------------------------------------
// The damage step keeps a curve at 1 ... 10 of an array of 11.
void Scale(std::string_view type, float e, float unitf, std::array<float, 11>& p) {
  sealb::SnShift(type.substr(0, 7) == "LIBRARY", {sealb::SnUnits::Metric, e, unitf}, std::span<float, 10>(p.data() + 1, 10));
}

TEST_F(KavulTest, OneScalingForLibraryAndOtherCurves) {
  // E = 1.05e11 halves the stresses; a curve of the model's own also takes
  // 1/UNITF^2 = 4 for UNITF = 0.5, so it doubles them.
  struct Case {
    const char* type;
    float s1, s2, a1, a2;
  } cases[] = {{"LIBRARY-DOE", 50.0f, 25.0f, 3.0f * std::log10(50.0f) + 6.0f,
                3.0f * std::log10(50.0f) + 6.0f + 2.0f * std::log10(50.0f)},
               {"USER", 200.0f, 100.0f, 3.0f * std::log10(200.0f) + 6.0f,
                3.0f * std::log10(200.0f) + 6.0f + 2.0f * std::log10(200.0f)}};
  for (const Case& c : cases) {
    std::array<float, 11> p{0, 3, 100, 6, 0, 5, 50, 7, 0, 0, 9};
    Scale(c.type, 1.05e11f, 0.5f, p);
    EXPECT_FLOAT_EQ(p[2], c.s1) << c.type;
    EXPECT_FLOAT_EQ(p[6], c.s2) << c.type;
    EXPECT_FLOAT_EQ(p[4], c.a1) << c.type;
    EXPECT_FLOAT_EQ(p[8], c.a2) << c.type;
    EXPECT_EQ(p[10], 9.0f) << c.type;  // the third intercept stays as read
  }
  // No modulus: the curve is left alone.
  std::array<float, 11> p{0, 3, 100, 6, 1, 0, 0, 0, 2, 0, 0};
  Scale("USER", 0.0f, 1.0f, p);
  EXPECT_EQ(p[2], 100.0f);
  EXPECT_EQ(p[4], 1.0f);
  // A length unit that is not positive counts as 1: only the intercept is
  // completed, 3 log10 100 + 6.
  Scale("USER", 2.1e11f, 0.0f, p);
  EXPECT_EQ(p[2], 100.0f);
  EXPECT_FLOAT_EQ(p[4], 12.0f);
}

// ---- modal coherence terms -------------------------------------------------------------------------
// Load components r = 1, 2 at two wind-loaded nodes, modal vectors from
// MODAMP = 1 and the rows of PHI, block lists with a coherence C between
// the nodes.
class CoherenceTermTest : public KavulTest {
 protected:
  void Nodes(std::array<std::array<float, 3>, 2> x, int nmode) {
    kavulState.NMODE = nmode;
    kavulState.NWLDOF = 2;
    kavulState.NWLCMP.allocate({2, 1, 1, 1});
    kavulState.NWLCMP(1) = kavulState.NWLCMP(2) = 1;
    kavulState.LCDOF.allocate({2, 1, 1, 1});
    kavulState.LCDOF(1) = 1;
    kavulState.LCDOF(2) = 2;
    phi.allocate({2, nmode, 1, 1});
    for (int r = 1; r <= 2; ++r)
      for (int u = 1; u <= nmode; ++u) phi(r, u) = x[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(u - 1)];
    kavulState.PHI = phi.view();
    kavulState.MODAMP.allocate({nmode, 1, 1, 1});
    for (int u = 1; u <= nmode; ++u) kavulState.MODAMP(u) = 1.0f;
    kavul::kavulGust.WSCAL2 = 1.0f;
  }
  float Term(std::vector<float> p, std::vector<float> f, float c) {
    const std::vector<std::int32_t> nr{0, 1}, size{1, 1, 1}, col{1, 1, 2};
    const std::vector<float> coh{1.0f, c, 1.0f};
    float res = 0.0f;
    kavul::KWMCQF(res, p, f, nr, coh, size, col);
    return res;
  }
  // One wind-loaded node, two speeds, one matrix, loads 1 ... 4 in slots
  // 1 ... 4 and column f's one block of coherence f / 2: the terms of
  // every mode, state, matrix and component that KWMCOH writes.
  void TwoColumns() {
    Nodes({{{1, 0}, {0, 0}}}, 1);
    kavulState.NWLDOF = 1;
    kavulState.NWSPD = 2;
    kavulState.NCOH = 1;
    kavulState.ISLC = 2;
    kavulState.MODPR.allocate({1, 1, 1, 1});
    kavulState.MODPR(1, 1) = 0.4f;
    kavulState.MODCOH.allocate({2, 1, 3, 1});
    loads.allocate({1, 4, 1, 1});
    for (int c = 1; c <= 4; ++c) loads(1, c) = static_cast<float>(c);
    kavulState.WLOADV = loads.view();
    kavul::KavulGust& g = kavul::kavulGust;
    g.NCOHR.allocate({1, 2, 1, 1});
    g.BLKCOH.allocate({1, 2, 1, 1});
    g.BLKSIZ.allocate({1, 2, 1, 1});
    g.BLKCOL.allocate({1, 2, 1, 1});
    for (int f = 1; f <= 2; ++f) {
      g.BLKCOH(1, f) = 0.5f * static_cast<float>(f);
      g.BLKSIZ(1, f) = g.BLKCOL(1, f) = 1;
    }
  }
  kavul::KArray<float> phi, loads;
};

TEST_F(CoherenceTermTest, OneNodeWithoutCoherenceKeepsItsOwnTerm) {
  Nodes({{{1, 0}, {0, 0}}}, 1);
  kavulState.NWLDOF = 1;
  const std::vector<std::int32_t> nr{0}, size{1}, col{1};
  const std::vector<float> p{0.4f}, f{2.0f}, coh{1.0f};
  float res = 0.0f;
  kavul::KWMCQF(res, p, f, nr, coh, size, col);
  EXPECT_FLOAT_EQ(res, 1.6f);  // 2 (F WSCAL2) F 0.5 P
}

TEST_F(CoherenceTermTest, TheSumIsTheSymmetricQuadraticForm) {
  // P = [0.4 0.1; 0.1 0.3], x1 = (1, 2), x2 = (0.5, -1), F = (2, 3), C = 0.5:
  // F1^2 x1.P.x1 + 2 C F1 F2 x1.P.x2 + F2^2 x2.P.x2 = 8 - 2.4 + 2.7.
  const std::vector<float> p{0.4f, 0.1f, 0.3f};
  Nodes({{{1, 2}, {0.5f, -1}}}, 2);
  EXPECT_NEAR(Term(p, {2, 3}, 0.5f), 8.3f, 1e-5f);
  // The nodes in the other order give the same term.
  Nodes({{{0.5f, -1}, {1, 2}}}, 2);
  EXPECT_NEAR(Term(p, {3, 2}, 0.5f), 8.3f, 1e-5f);
  // A load at the threshold adds no row of its own but stays a partner:
  // 2 C F1 F2 x1.P.x2 + F2^2 x2.P.x2.
  Nodes({{{1, 2}, {0.5f, -1}}}, 2);
  kavulState.EPSWF = 2.0f;
  EXPECT_NEAR(Term(p, {2, 3}, 0.5f), 0.3f, 1e-5f);
  kavulState.EPSWF = 0.5f;
  kavulState.FMAX = -4.0f;  // threshold 2 again
  EXPECT_NEAR(Term(p, {2, 3}, 0.5f), 0.3f, 1e-5f);
}

// With three modes the pairs (3, 1) and (3, 2) are held at 4 and 5 of the
// packed P: a look-up that takes a pair with its larger mode second lands
// on 3 and 4 instead, which two modes cannot show.
TEST_F(CoherenceTermTest, ThreeModesReadEveryPairOfThePackedMatrix) {
  // P = [0.4 0.1 0.2; 0.1 0.3 -0.05; 0.2 -0.05 0.5], x1 = (1, 2, -1),
  // x2 = (0.5, -1, 2), F = (2, 3), C = 0.5: x1.P.x1 = 2.3, x1.P.x2 = -1.35,
  // x2.P.x2 = 2.9, so 4 (2.3) + 2 (0.5) 6 (-1.35) + 9 (2.9) = 27.2.
  const std::vector<float> p{0.4f, 0.1f, 0.3f, 0.2f, -0.05f, 0.5f};
  Nodes({{{1, 2, -1}, {0.5f, -1, 2}}}, 3);
  EXPECT_NEAR(Term(p, {2, 3}, 0.5f), 27.2f, 1e-4f);
  // Mode amplitudes (2, 0.5, 1) scale the vectors: x1 = (2, 1, -1),
  // x2 = (1, -0.5, 2); x1.P.x1 = 2.1, x1.P.x2 = 0.125, x2.P.x2 = 3.275:
  // 8.4 + 0.75 + 29.475 = 38.625.
  kavulState.MODAMP(1) = 2.0f;
  kavulState.MODAMP(2) = 0.5f;
  EXPECT_NEAR(Term(p, {2, 3}, 0.5f), 38.625f, 1e-4f);
}

TEST_F(CoherenceTermTest, TermsOfEveryModeStateMatrixAndComponent) {
  TwoColumns();
  int ierr = 9;
  kavul::KWMCOH(ierr);
  EXPECT_EQ(ierr, 0);
  // Component g reads slot ISLC + g - 1; the term is 2 COH F^2 0.5 P.
  for (int f = 1; f <= 2; ++f)
    for (int gc = 1; gc <= 3; ++gc) {
      const float load = static_cast<float>(gc + 1);
      EXPECT_FLOAT_EQ(kavulState.MODCOH(f, 1, gc, 1), 0.5f * static_cast<float>(f) * load * load * 0.4f)
          << f << " " << gc;
    }
}

// The terms of each hot spot follow the matrix each gust component reads
// (ICOHC): the columns of the other matrix are zero, and where the
// components read the other matrix at the next hot spot, its columns are
// formed and the first matrix's are zero.
TEST_F(CoherenceTermTest, TheTermsFollowTheMatrixEachComponentReads) {
  TwoColumns();
  kavulState.NCOH = 2;
  kavulState.MODCOH.allocate({2, 2, 3, 1});
  kavul::KavulGust& g = kavul::kavulGust;
  g.NCOHR.allocate({1, 2, 2, 1});
  g.BLKCOH.allocate({1, 2, 2, 1});
  g.BLKSIZ.allocate({1, 2, 2, 1});
  g.BLKCOL.allocate({1, 2, 2, 1});
  // Matrix c's one block of column f: coherence f / (2 c).
  for (int c = 1; c <= 2; ++c)
    for (int f = 1; f <= 2; ++f) {
      g.BLKCOH(1, f, c) = 0.5f * static_cast<float>(f) / static_cast<float>(c);
      g.BLKSIZ(1, f, c) = g.BLKCOL(1, f, c) = 1;
    }
  for (const int own : {1, 2}) {
    kavulState.ICOHC = {0, own, own, own};
    int ierr = 9;
    kavul::KWMCOH(ierr);
    EXPECT_EQ(ierr, 0);
    for (int c = 1; c <= 2; ++c)
      for (int f = 1; f <= 2; ++f)
        for (int gc = 1; gc <= 3; ++gc) {
          const float load = static_cast<float>(gc + 1);
          const float term = 0.5f * static_cast<float>(f) / static_cast<float>(c) * load * load * 0.4f;
          EXPECT_FLOAT_EQ(kavulState.MODCOH(f, c, gc, 1), c == own ? term : 0.0f)
              << "components on " << own << ", matrix " << c << ", column " << f << ", component " << gc;
        }
  }
}

// The forms made before the walk, over threads, are those the first hot
// spot makes: the terms after them are the same, also for a hot spot of
// other amplitudes, and a change of load slot makes them again.
TEST_F(CoherenceTermTest, FormsMadeAheadOverThreadsAreThoseOfTheHotSpot) {
  const auto terms = [] {
    std::vector<float> v;
    for (int f = 1; f <= 2; ++f)
      for (int gc = 1; gc <= 3; ++gc) v.push_back(kavulState.MODCOH(f, 1, gc, 1));
    return v;
  };
  struct Seen {
    std::vector<float> first, other, slot;
    std::vector<std::vector<double>> forms;
  };
  const auto run = [&](int threads) {
    kavul::KavulGustResetForTest();
    TwoColumns();
    if (threads > 0) kavul::KwModalFormsMake(threads);
    Seen seen;
    int ierr = 9;
    kavul::KWMCOH(ierr);
    EXPECT_EQ(ierr, 0);
    seen.first = terms();
    seen.forms = kavul::kavulGust.MCQFRM;
    kavulState.MODAMP(1) = 3.0f;
    kavul::KWMCOH(ierr);
    seen.other = terms();
    kavulState.MODAMP(1) = 1.0f;
    kavulState.ISLC = 1;
    if (threads > 0) kavul::KwModalFormsMake(threads);
    kavul::KWMCOH(ierr);
    seen.slot = terms();
    return seen;
  };
  const Seen here = run(0);
  EXPECT_NE(here.other, here.first);
  EXPECT_NE(here.slot, here.first);
  for (const int threads : {1, 2, 4, 16}) {
    const Seen ahead = run(threads);
    EXPECT_EQ(ahead.first, here.first) << threads;
    EXPECT_EQ(ahead.other, here.other) << threads;
    EXPECT_EQ(ahead.slot, here.slot) << threads;
    EXPECT_EQ(ahead.forms, here.forms) << threads;
  }
}

// Items split over threads are each done once, whatever the count of
// threads beside the items.
TEST(InThreadsTest, EveryItemOnce) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{64}})
    for (const int threads : {0, 1, 3, 8, 100}) {
      std::vector<int> done(n, 0);
      kavul::KwInThreads(n, threads, [&](std::size_t i) { ++done[i]; });
      EXPECT_EQ(done, std::vector<int>(n, 1)) << n << " items, " << threads << " threads";
    }
}

// An item that throws, on this thread or another, is thrown to the
// caller once every thread has ended; the other threads do every other
// item.
TEST(InThreadsTest, AnItemsThrowReachesTheCaller) {
  for (const std::size_t bad : {std::size_t{0}, std::size_t{5}}) {
    constexpr std::size_t n = 16;
    std::vector<int> done(n, 0);
    EXPECT_THROW(kavul::KwInThreads(n, 4, [&](std::size_t i) {
                   if (i == bad) throw std::bad_alloc();
                   ++done[i];
                 }),
                 std::bad_alloc)
        << bad;
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(done[i], i == bad ? 0 : 1) << bad << " " << i;
  }
}

// A thread held up on one item leaves the items after it to the others:
// the first item taken waits until every other one is done, which it
// never is when the items are dealt out to the threads beforehand.
TEST(InThreadsTest, AHeldThreadLeavesTheRestToTheOthers) {
  constexpr std::size_t n = 9;
  std::atomic<int> others{0};
  std::atomic<bool> first{true}, waited{false};
  kavul::KwInThreads(n, 2, [&](std::size_t) {
    if (first.exchange(false)) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (others.load() < static_cast<int>(n) - 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      waited = others.load() == static_cast<int>(n) - 1;
      return;
    }
    ++others;
  });
  EXPECT_TRUE(waited) << others.load() << " of the other items were done while the first waited";
  EXPECT_EQ(others.load(), static_cast<int>(n) - 1);
}

// A job of the caller's own runs once, on the calling thread, while the
// other threads take items (here it waits until one of them has done
// one), and the caller then takes items too; what it throws reaches the
// caller once every item is done.
TEST(InThreadsTest, ASideJobRunsOnceOnTheCallerBesideTheItems) {
  for (const int threads : {1, 4}) {
    constexpr std::size_t n = 32;
    std::vector<int> done(n, 0);
    std::atomic<int> items{0};
    int sides = 0;
    bool sawItems = false;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id sideOn;
    kavul::KwInThreadsBeside(
        n, threads,
        [&](std::size_t i) {
          ++done[i];
          ++items;
        },
        [&] {
          ++sides;
          sideOn = std::this_thread::get_id();
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          while (threads > 1 && items.load() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          sawItems = items.load() > 0;
        });
    EXPECT_EQ(sides, 1) << threads;
    EXPECT_EQ(sideOn, caller) << threads;
    EXPECT_EQ(sawItems, threads > 1) << "items done beside the job, " << threads << " threads";
    EXPECT_EQ(done, std::vector<int>(n, 1)) << threads;
  }
  std::vector<int> done(8, 0);
  EXPECT_THROW(kavul::KwInThreadsBeside(
                   done.size(), 3, [&](std::size_t i) { ++done[i]; }, [] { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(done, std::vector<int>(8, 1)) << "the items are done though the job threw";
}

// The system's numbers of the threads that take items of a use, the
// caller's left out; each item waits (up to 5 s) until THREADS threads
// have taken one, so that every thread of the use is seen.
std::set<int> HelperThreadsOfAUse(int threads) {
  std::mutex m;
  std::set<int> seen;
  const int caller = static_cast<int>(::gettid());
  kavul::KwInThreads(4 * static_cast<std::size_t>(threads), threads, [&](std::size_t) {
    {
      std::lock_guard lock(m);
      seen.insert(static_cast<int>(::gettid()));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      {
        std::lock_guard lock(m);
        if (std::ssize(seen) >= threads || std::chrono::steady_clock::now() >= until) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  seen.erase(caller);
  return seen;
}

// The threads of this process, as the system lists them.
std::set<int> ThreadsOfThisProcess() {
  std::set<int> out;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) out.insert(std::stoi(e.path().filename()));
  return out;
}

// The threads beside the caller are kept from one use to the next, not
// started anew for each.
TEST(InThreadsTest, OneUseAfterAnotherTakesThreadsKeptFromTheFirst) {
  EXPECT_EQ(HelperThreadsOfAUse(4).size(), 3u);
  const std::set<int> before = ThreadsOfThisProcess(), second = HelperThreadsOfAUse(4);
  EXPECT_EQ(second.size(), 3u);
  for (const int t : second) EXPECT_TRUE(before.contains(t)) << "thread " << t << " started for the second use";
}

// A use inside an item of another, and a use in a process forked after
// the threads were kept, get threads of their own and do every item.
TEST(InThreadsTest, AUseInsideAnItemOrInAForkedProcessDoesEveryItem) {
  std::atomic<int> inner{0};
  std::vector<int> outer(4, 0);
  kavul::KwInThreads(outer.size(), 2, [&](std::size_t i) {
    ++outer[i];
    kavul::KwInThreads(8, 3, [&](std::size_t) { ++inner; });
  });
  EXPECT_EQ(outer, std::vector<int>(4, 1));
  EXPECT_EQ(inner.load(), 32);

  HelperThreadsOfAUse(4);
  const ::pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);  // a use that hangs ends the child
    std::vector<int> done(64, 0);
    kavul::KwInThreads(done.size(), 4, [&](std::size_t i) { ++done[i]; });
    const bool helped = HelperThreadsOfAUse(4).size() == 3;
    ::_exit(done == std::vector<int>(64, 1) && helped ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

// ---- brace element lookup ------------------------------------------------------------------------
TEST_F(KavulTest, ElementOfTheBraceByNodesAndByNumber) {
  Model({{105, {0, 0, 0}}, {201, {3, 4, 0}}, {202, {-3, 4, 0}}},
        {{21, 105, 201, 0.6f, 0.02f}, {22, 202, 105, 0.5f, 0.015f}});
  eldata(3, 2) = 0.45f;  // end 2 of element 22 (at node 105)
  eldata(4, 2) = 0.0125f;
  eldata(5, 2) = 2.0e11f;
  kavulState.JCON.allocate({5, 2, 1, 1});
  for (int c = 1; c <= 2; ++c) {
    kavulState.JCON(1, c) = 105;
    kavulState.JCON(3, c) = c;
  }
  kavulState.JCON(2, 1) = 201;
  kavulState.JCON(2, 2) = 202;
  const std::array<float, 4>& eb = kavul::kavulScf.EBDATA;
  int n1 = 105, n2 = 202, el = 0, ierr = 9;
  kavul::KWELEM(0, n1, n2, el, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(el, 22);
  EXPECT_FLOAT_EQ(eb[1], 0.0125f);  // stored reversed: the end-2 section
  EXPECT_FLOAT_EQ(eb[2], 0.45f);
  EXPECT_FLOAT_EQ(eb[3], 2.0e11f);
  EXPECT_EQ(kavulFat.EBRACE, (std::array<int, 5>{0, 105, 202, 22, 2}));
  n2 = 201;
  kavul::KWELEM(0, n1, n2, el, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(el, 21);
  EXPECT_FLOAT_EQ(eb[1], 0.02f);
  n2 = 999;
  kavul::KWELEM(0, n1, n2, el, 2, ierr);
  EXPECT_EQ(ierr, -1);
  kavul::KWELEM(0, n1, n2, el, 0, ierr);
  EXPECT_EQ(ierr, -1);

  el = 22;
  kavul::KWELEM(1, n1, n2, el, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n1, 202);
  EXPECT_EQ(n2, 105);
  EXPECT_FLOAT_EQ(eb[1], 0.015f);  // by number: the end-1 section
  el = 23;
  kavul::KWELEM(1, n1, n2, el, 0, ierr);
  EXPECT_EQ(ierr, -1);
  el = 0;
  kavul::KWELEM(1, n1, n2, el, 0, ierr);
  EXPECT_EQ(ierr, -2);

  n1 = 7;
  n2 = 8;
  el = 9;
  kavul::KWELEM(-1, n1, n2, el, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(kavulFat.EBRACE, (std::array<int, 5>{0, 7, 8, 9, 2}));
}

// ---- gust-component headings ------------------------------------------------------------------
struct HeadingCase {
  int code;
  const char* prtmod;
  std::vector<std::string> out, print, diag;
};

class HeadingTest : public KavulTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingTest, LinesOnEachUnit) {
  const HeadingCase& c = GetParam();
  kavulState.PRTMOD.assign(c.prtmod);
  kavul::KWGHDR(c.code);
  EXPECT_EQ(Records(6), c.out);
  EXPECT_EQ(Records(15), c.print);
  EXPECT_EQ(Records(16), c.diag);
}

const std::string kRule45 = " " + std::string(45, '=');
const std::string kRule44 = " " + std::string(44, '=');
const std::string kRule28 = " " + std::string(28, '=');
INSTANTIATE_TEST_SUITE_P(
    Codes, HeadingTest,
    ::testing::Values(
        HeadingCase{5, "NO_PRINT", {"", " UV': HSS INTEGRATIONS AND DAMAGE CALCULATIONS"}, {}, {}},
        HeadingCase{1,
                    "PRINT",
                    {"", " UU': STATIC AND MODAL HSS'S", kRule28},
                    {"", " UU': STATIC AND MODAL HSS'S", kRule28},
                    {"", " UU': STATIC AND MODAL HSS'S", kRule28}},
        HeadingCase{7,
                    "PRINT",
                    {"", " COMBINED UU', UV' &  UW' DAMAGE CALCULATIONS", kRule44},
                    {"", " COMBINED UU', UV' &  UW' DAMAGE CALCULATIONS", kRule44},
                    {}},
        HeadingCase{6, "PRINT", {"", " UW': HSS INTEGRATIONS AND DAMAGE CALCULATIONS", kRule45},
                    {"", " UW': HSS INTEGRATIONS AND DAMAGE CALCULATIONS", kRule45},
                    {"", " UW': HSS INTEGRATIONS AND DAMAGE CALCULATIONS", kRule45}},
        HeadingCase{8, "PRINT", {}, {}, {}}, HeadingCase{-1, "PRINT", {}, {}, {}},
        HeadingCase{0,
                    "PRINT",
                    {"", " INPUT ERROR...*DAMAGE TAKES 6 OR 8 ARGUMENTS", "", " ARG(1)     - JOINT NO",
                     " ARG(2)     - OTHER END NODE OF BRACE", "              ( = 0 => ALL IN-PLANE BRACES)",
                     " ARG(3)     - FROM JOINT NO ARG(1) TO THIS JOINT NO",
                     " ARG(4)     - POSITION AROUND WELD (FROM 1-8)", "              ( = 0 => ALL POSITIONS)",
                     " ARG(5) = 0 - ALL POSITIONS - BOTH SIDES", "        = 1 - CHORDSIDE SCF'S",
                     "        = 2 - BRACESIDE SCF'S", " ARG(6)     - NO OF MODES",
                     " ARG(7)     - START OF RANGE OF PLANES (OPTIONAL)",
                     " ARG(8)    - END OF RANGE OF PLANES (OPTIONAL)", ""},
                    {},
                    {}}));

// ---- damage tables --------------------------------------------------------------------------------
TEST_F(KavulTest, DamageRowLayout) {
  const std::array<std::int32_t, 5> jcon{105, 210, 1, 3, 2};
  std::array<float, 16> rel{};
  rel[0] = 0.5f;
  rel[1] = 0.25f;
  rel[10] = 1.0f;
  rel[15] = 0.125f;
  const std::string row = kavul::KwDamageRow(jcon, 1.2345e-3f, rel);
  EXPECT_EQ(row,
            "     105     210 1 3 2       1.2345E-03  50.0  25.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0 "
            "100.0   0.0   0.0   0.0   0.0  12.5");
  EXPECT_EQ(row.size(), 135u);
}

// Results of three connections over two directions, printed whole.
class TablesTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    kavulState.PRDLIM = 1e-10f;
    kavulState.PRDTXT.assign("1.000E-10");
    kavulState.PRDTXC.assign("1.000E-10,");
    kavulState.IWDIRF = 1;
    kavulState.IWDIRL = 2;
    kavulState.IWDIR = 2;
    kavulState.WDIRAN[2] = 45.0f;
    for (auto* a : {&kavulState.JCONW, &kavulState.JCONA}) a->allocate({5, 3, 1, 1});
    for (auto* a : {&kavulState.DAMW, &kavulState.DAMA}) a->allocate({3, 1, 1, 1});
    for (auto* a : {&kavulState.DAMHS, &kavulState.DAMHSA}) a->allocate({16, 3, 1, 1});
  }
  void Connection(int i, std::array<int, 5> jcon, float damage, int hot) {
    for (int k = 1; k <= 5; ++k) kavulState.JCONA(k, i) = kavulState.JCONW(k, i) = jcon[static_cast<std::size_t>(k - 1)];
    kavulState.DAMA(i) = kavulState.DAMW(i) = damage;
    if (hot > 0) kavulState.DAMHSA(hot, i) = kavulState.DAMHS(hot, i) = 1.0f;
    kavulState.NCEVAL = std::max(kavulState.NCEVAL, i);
  }
  // The column heading from its layout: texts at the columns it names.
  static std::vector<std::string> Columns() {
    auto at = [](std::vector<std::pair<int, std::string>> items) {
      std::string l;
      for (const auto& [col, text] : items) {
        l.resize(static_cast<std::size_t>(col - 1), ' ');
        l += text;
      }
      return l;
    };
    std::string numbers;
    for (int s = 1; s <= 2; ++s)
      for (int p = 1; p <= 8; ++p) numbers += "     " + std::to_string(p);
    return {at({{8, "N"}, {16, "N"}, {18, "P"}, {20, "P"}, {22, "S"}}),
            at({{8, "O"}, {16, "O"}, {18, "L"}, {20, "O"}, {22, "I"}, {70, " <==RELATIVE DAMAGES AROUND THE WELD ====>"}}),
            at({{8, "D"}, {16, "D"}, {18, "A"}, {20, "S"}, {22, "D"},
                {43, "| <--     Side 1: Chordside points        -->"},
                {89, "| <--     Side 2: Braceside points        --> |"}}),
            at({{8, "E"}, {16, "E"}, {18, "N"}, {20, "N"}, {22, "E"}, {43, "POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS"}}),
            at({{8, "1"}, {16, "2"}, {18, "E"}, {33, "DAMAGE" + numbers}}),
            ""};
  }
  static std::vector<std::string> NoResults() {
    return {" No results! All damages are < 1.000E-10, or braces considered are not aligned with applied analysis "
            "planes, or unable to calculate",
            " damages for the joint connections.", ""};
  }
  static std::vector<std::string> Heading(const std::string& text, char c) {
    return {"", text, std::string(text.size(), c)};
  }
  static void Add(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }
};

TEST_F(TablesTest, NoConnectionEvaluated) {
  kavulState.NCEVAL = 0;
  kavul::KWDTBL();
  kavul::KWATBL();
  kavul::KWWRST();
  std::vector<std::string> want;
  Add(want, Heading("BUFFETING DAMAGE TABLE FOR WIND DIRECTION 2, 45.0 DEG. (PRINT OF DAMAGE > 1.000E-10)", '='));
  Add(want, Columns());
  Add(want, NoResults());
  Add(want, Heading("BUFFETING DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)", '='));
  Add(want, Columns());
  Add(want, NoResults());
  Add(want, Heading("20 WORST BUFFETING DAMAGES - ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)", '='));
  Add(want, Columns());
  Add(want, NoResults());
  Add(want, Heading("BUFFETING DAMAGE EVALUATED FOR 0 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES", '-'));
  want.push_back("");
  EXPECT_EQ(Records(15), want);
  EXPECT_EQ(want[14].size(), 76u);  // the rule under the table over all directions
}

TEST_F(TablesTest, WorstListsEqualDamagesHigherIndexFirst) {
  Connection(1, {105, 210, 1, 1, 1}, 2.0e-3f, 1);
  Connection(2, {105, 211, 1, 3, 2}, 5.0e-3f, 11);
  Connection(3, {106, 212, 2, 3, 2}, 5.0e-3f, 11);
  kavul::KWWRST();
  const std::vector<std::string> lines = Records(15);
  ASSERT_GE(lines.size(), 12u);
  auto row = [](int j, int o, int p, int pos, int side, const char* d, int hot) {
    std::string r = std::string(kavul::KwDamageRow(std::array<std::int32_t, 5>{j, o, p, pos, side}, 0.0f, {}));
    std::string want = r.substr(0, 28) + d;
    for (int h = 1; h <= 16; ++h) want += h == hot ? " 100.0" : "   0.0";
    return want;
  };
  EXPECT_EQ(lines[9], row(106, 212, 2, 3, 2, " 5.0000E-03", 11));
  EXPECT_EQ(lines[10], row(105, 211, 1, 3, 2, " 5.0000E-03", 11));
  EXPECT_EQ(lines[11], row(105, 210, 1, 1, 1, " 2.0000E-03", 1));
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "BUFFETING DAMAGE EVALUATED FOR 3 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES");
  EXPECT_EQ(lines[14], std::string(75, '-'));
  // The damages are whole again after the list.
  EXPECT_FLOAT_EQ(kavulState.DAMA(1), 2.0e-3f);
  EXPECT_FLOAT_EQ(kavulState.DAMA(3), 5.0e-3f);
}

TEST_F(TablesTest, ANegativeLimitListsZeroDamagesAgain) {
  kavulState.PRDLIM = -1.0f;
  Connection(1, {105, 210, 1, 1, 1}, 0.0f, 0);
  Connection(2, {105, 211, 1, 1, 1}, 1.0e-3f, 0);
  Connection(3, {105, 212, 1, 1, 1}, 0.0f, 0);
  kavul::KWWRST();
  const std::vector<std::string> lines = Records(15);
  // The positive one first, then the later zero twice (a zero is not set
  // aside), the first zero never.
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[9].substr(0, 16), "     105     211");
  EXPECT_EQ(lines[10].substr(0, 16), "     105     212");
  EXPECT_EQ(lines[10].substr(28, 11), " 0.0000E+00");
  EXPECT_EQ(lines[11].substr(0, 16), "     105     212");
  EXPECT_EQ(lines[12], "");
}

TEST_F(TablesTest, DirectionTableRowsAboveTheLimitOnly) {
  Connection(1, {105, 210, 1, 1, 1}, 2.0e-3f, 1);
  Connection(2, {105, 211, 1, 1, 1}, 1.0e-10f, 1);
  kavul::KWDTBL();
  const std::vector<std::string> lines = Records(15);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[9].substr(0, 39), "     105     210 1 1 1       2.0000E-03");
  // A single direction: no table over all directions, and no second
  // "No results" after a table that had rows.
  kavulState.IWDIRL = 1;
  kavul::KWATBL();
  EXPECT_EQ(Records(15).size(), 10u);
}

TEST_F(KavulTest, DamageEvaluationHeading) {
  kavul::KWPDEH(105, 2, 3, 1, 1, 210);
  kavul::KWPDEH(105, 0, 0, 2, 1, 210);
  kavul::KWPDEH(105, 5, 0, 2, 1, 210);
  const std::vector<std::string> lines = Records(15);
  const std::vector<std::string> first{"",
                                       " DAMAGE EVALUATION",
                                       " =================",
                                       "",
                                       " JOINT NUMBER IS                       105",
                                       " BRACESIDE SCF'S AT POSITION             3",
                                       " NO OF MODES                             1",
                                       " PLANE                                   1",
                                       " OTHER END NODE IS                     210",
                                       ""};
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), first);
  EXPECT_EQ(lines[15], " SCF'S AT ALL POSITIONS");
  EXPECT_EQ(lines[25], " NO OF MODES                             2");  // side 5: no side line
}

// The detailed blocks of one brace: one wind state, one mode, damages on
// the chord side only.
TEST_F(KavulTest, DetailedBlocksOfOneBracePrintedWhole) {
  kavulState.NWSPD = 1;
  kavulState.NMODE = 1;
  kavulState.DSPDM.allocate({2, 1, 8, 2});
  kavulState.DSPD.allocate({1, 8, 2, 1});
  kavulFat.FRQT.allocate({2, 1, 1, 1});
  kavulFat.FRQWS.allocate({1, 1, 1, 1});
  kavulFat.FRQWS(1) = 0.05f;
  kavulFat.FRQT(2) = 0.5f;
  for (int q = 1; q <= 8; ++q) {
    kavulState.DSPDM(1, 1, q, 1) = 1.0e-5f;
    kavulState.DSPDM(2, 1, q, 1) = 2.5e-5f;
    kavulState.DSPD(1, q, 1) = 3.5e-5f;
    kavulState.DLOC[static_cast<std::size_t>(q)][1] = 3.5e-5f;
    kavulState.DLIFE[static_cast<std::size_t>(q)][1] = 28571.43f;
    kavulState.DLIFE[static_cast<std::size_t>(q)][2] = 1e20f;
  }
  kavul::KWBTBL(1);
  kavul::KWBTBL(2);
  kavul::KWBTBL(3);
  const std::string pos = "     POSN. 1     POSN. 2     POSN. 3     POSN. 4     POSN. 5     POSN. 6     POSN. 7     POSN. 8";
  auto eight = [](const char* v) {
    std::string r;
    for (int q = 0; q < 8; ++q) r += v;
    return r;
  };
  const std::string zeros = eight("  0.0000E+00");
  std::vector<std::string> want;
  for (const char* side : {"CHORDSIDE", "BRACESIDE"}) {
    const bool chord = side[0] == 'C';
    for (const std::string& l :
         {std::string(), std::string(), "  BUFFETING DAMAGE TABLE FOR WIND STATE  1  " + std::string(side),
          "  " + std::string(51, '='), "  MODE NO.    FREQ." + pos,
          "        0    STATIC" + (chord ? eight("  1.0000E-05") : zeros),
          "        1    0.5000" + (chord ? eight("  2.5000E-05") : zeros)})
      want.push_back(l);
  }
  for (const char* side : {"CHORDSIDE", "BRACESIDE"})
    for (const std::string& l :
         {std::string(), std::string(), "  TOTAL BUFFETING DAMAGE PER WIND STATE - " + std::string(side),
          "  " + std::string(49, '='), "         WIND STATE" + pos,
          "                  1" + (side[0] == 'C' ? eight("  3.5000E-05") : zeros)})
      want.push_back(l);
  for (const char* side : {"CHORDSIDE", "BRACESIDE"})
    for (const std::string& l : {std::string(), std::string(), "  TOTAL BUFFETING DAMAGE - " + std::string(side),
                                 "  " + std::string(34, '='), std::string(19, ' ') + pos,
                                 std::string(19, ' ') + (side[0] == 'C' ? eight("  3.5000E-05") : zeros)})
      want.push_back(l);
  for (const char* side : {"CHORDSIDE", "BRACESIDE"})
    for (const std::string& l :
         {std::string(), std::string(), "  TOTAL FATIGUE LIFE IN YEARS - " + std::string(side),
          "  " + std::string(39, '='), std::string("  (IGNORING THE EFFECT OF VORTEX SHEDDING)"),
          std::string(19, ' ') + pos, std::string(19, ' ') + (side[0] == 'C' ? eight("  2.8571E+04") : eight("  1.0000E+20"))})
      want.push_back(l);
  EXPECT_EQ(Records(15), want);
  EXPECT_FLOAT_EQ(kavulFat.FRQT(1), 0.05f);  // the state's zero-crossing frequency
}

TEST_F(TablesTest, OneDirectionWithoutRowsSaysSoTwice) {
  kavulState.IWDIRL = 1;
  kavul::KWDTBL();
  kavul::KWATBL();
  const std::vector<std::string> lines = Records(15);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.begin() + 12), NoResults());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.end()), NoResults());
}

// ---- lives file ------------------------------------------------------------------------------------
kavul::AssignedScf Code(int joint, int end, const char* code) {
  kavul::AssignedScf c;
  c.joint = joint;
  c.end = end;
  c.code.assign(code);
  return c;
}

TEST_F(KavulTest, LivesRecordsOfConnectionsWithAnAssignedScf) {
  fio::OpenMemory(27, fio::Form::Unformatted);
  kavulState.JCONA.allocate({5, 3, 1, 1});
  kavulState.DAMA.allocate({3, 1, 1, 1});
  kavulState.DAMHSA.allocate({16, 3, 1, 1});
  kavulState.JCONA(1, 1) = 105;
  kavulState.JCONA(2, 1) = 210;
  kavulState.DAMA(1) = 2.0f;
  kavulState.DAMHSA(11, 1) = 1.0f;
  kavulState.DAMHSA(16, 1) = 1.0f;  // equal later: the first largest wins
  kavulState.DAMHSA(8, 1) = 0.25f;
  kavulState.JCONA(1, 2) = 106;  // no assigned SCF: nothing written
  kavulState.JCONA(2, 2) = 211;
  kavulState.JCONA(1, 3) = 107;  // none either
  kavul::kavulVortex.assignedScf = {Code(106, 999, "EFT "), Code(105, 210, "EFT "), Code(105, 210, "LLO ")};
  kavul::KWWLIV(3);
  const std::string bytes = fio::MemoryContents(27);
  const unsigned char brace[] = {0x18, 0, 0, 0, 0x69, 0, 0, 0, 0xD2, 0, 0, 0, 'B', 'R', 'C', 'E', 3, 0, 0, 0,
                                 0, 0, 0, 0x3F, 'E', 'F', 'T', ' ', 0x18, 0, 0, 0};
  // Chord side: the eighth position is written as 0, value 0.25 / 2.
  const unsigned char chord[] = {0x18, 0, 0, 0, 0x69, 0, 0, 0, 0xD2, 0, 0, 0, 'C', 'H', 'R', 'D', 0, 0, 0, 0,
                                 0, 0, 0, 0x3E, 'E', 'F', 'T', ' ', 0x18, 0, 0, 0};
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(std::memcmp(bytes.data(), brace, 32), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 32, chord, 32), 0);
}

TEST_F(KavulTest, LivesOfASideWithoutDamageNameItsFirstPosition) {
  fio::OpenMemory(27, fio::Form::Unformatted);
  kavulState.JCONA.allocate({5, 1, 1, 1});
  kavulState.DAMA.allocate({1, 1, 1, 1});
  kavulState.DAMHSA.allocate({16, 1, 1, 1});
  kavulState.JCONA(1, 1) = 105;
  kavulState.JCONA(2, 1) = 210;
  kavul::kavulVortex.assignedScf = {Code(105, 210, "EFT ")};
  kavul::KWWLIV(1);
  const std::string bytes = fio::MemoryContents(27);
  ASSERT_EQ(bytes.size(), 64u);
  for (std::size_t at : {16u, 48u}) {
    std::int32_t pos = -1;
    std::memcpy(&pos, bytes.data() + at, 4);
    EXPECT_EQ(pos, 1);
  }
}

// ---- dump limits ---------------------------------------------------------------------------------
TEST_F(KavulTest, DumpStopsAboveFiveMillionLines) {
  fio::OpenMemory(37, fio::Form::Formatted);
  kavulState.LPRHSS = -1;
  kavulState.IWDIR = kavulState.IPLANE = 1;
  kavulFat.EBRACE = {0, 105, 210, 21, 1};
  kavulFat.IPJNF = kavulFat.IPJNL = 105;
  kavulFat.IPHSF = kavulFat.IPHSL = 12;
  kavulFat.NDMPLN = 5000000;
  int st = 9;
  kavul::KWDHSS(st);
  EXPECT_EQ(st, 0);
  const std::size_t written = Records(37).size();
  EXPECT_EQ(written, 23u);  // two headers of 10, three static rows, no modes
  EXPECT_EQ(kavulFat.NDMPLN, 5000000 + 23);
  kavul::KWDHSS(st);
  kavul::KWDHSS(st);
  const std::vector<std::string> lines = Records(37);
  ASSERT_EQ(lines.size(), written + 9);
  EXPECT_EQ(lines[written + 4], "THE LIMIT OF 5 MILLION LINES OF PRINT IS ECCEEDED");
  EXPECT_EQ(lines[written + 5], " PRINT TO DUMP FILE IS STOPPED");
  EXPECT_EQ(kavulFat.NDMPLN, 5000000 + 23);
}

}  // namespace
}  // namespace kavultest

namespace kavultest {
namespace {

// The dump of brace-side position 4 (hot spot 12) of a brace with one mode
// and one wind state whose band limits coincide.
class DumpTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    fio::OpenMemory(37, fio::Form::Formatted);
    KavulState& s = kavulState;
    s.LPRHSS = s.LPRSPC = -1;
    s.IWDIR = 2;
    s.IPLANE = 1;
    s.IBRIDX = 1;
    s.NMODE = s.NWSPD = 1;
    s.ISPEC = 2;
    s.WSPEED[1] = 12.5f;
    s.SCFTAB.allocate({16, 3, 6, 1});
    s.MODSTR.allocate({1, 16, 6, 1});
    for (int g = 1; g <= 3; ++g) s.SCFTAB(12, g, 1) = 1.5e6f * static_cast<float>(g);
    s.MODSTR(1, 12, 1) = 2.25e5f;
    freq.allocate({1, 1, 1, 1});
    freq(1) = 0.5f;
    s.EIGFRQ = freq.view();
    kavul::kavulGust.MODBND.allocate({3, 1, 1, 1});
    kavul::kavulGust.MODBND(1, 1) = 0.5f;
    kavul::kavulGust.MODBND(2, 1) = 0.4f;
    kavul::kavulGust.MODBND(3, 1) = 0.6f;
    kavulFat.STRES7.allocate({7, 16, 3, 1});
    kavulFat.STRESM.allocate({16, 3, 1, 1});
    for (int g = 1; g <= 3; ++g) {
      const std::array<float, 7> v{0.05f, 0.25f, 0.25f, 1.0f, 2.0f, 3.0f, 4.0f};
      for (int r = 1; r <= 7; ++r) kavulFat.STRES7(r, 12, g, 1) = v[static_cast<std::size_t>(r - 1)];
      kavulFat.STRESM(12, g, 1, 1) = 4.0f;
    }
    kavulFat.EBRACE = {0, 105, 210, 21, 1};
    kavulFat.IPJNF = 100;
    kavulFat.IPJNL = 110;
    kavulFat.IPHSF = kavulFat.IPHSL = 12;
  }
  kavul::KArray<float> freq;
};

// TEXTS placed at their columns.
std::string At(std::vector<std::pair<int, std::string>> items) {
  std::string l;
  for (const auto& [col, text] : items) {
    if (l.size() < static_cast<std::size_t>(col - 1)) l.resize(static_cast<std::size_t>(col - 1), ' ');
    l.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  }
  return l;
}

TEST_F(DumpTest, StressesAndSpectraOfOneHotSpot) {
  int st = 9;
  kavul::KWDHSS(st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> lines = Records(37);
  const std::vector<std::string> identity{"    Joint  Other_end-joint  Element  Analysis_plane WindDirection",
                                          std::string(65, '-'),
                                          At({{6, "105"}, {18, "210"}, {33, "21"}, {44, "1"}, {58, "2"}})};
  std::vector<std::string> want{"", "STATIC STRESSES OF HOTSPOTS:", std::string(28, '='), ""};
  want.insert(want.end(), identity.begin(), identity.end());
  for (const std::string& l :
       {std::string(), std::string("Side         Hotspot     Gust_dir.           Stress"), std::string(51, '-'),
        At({{1, "Brace"}, {16, "12"}, {29, "1"}, {40, "1.500000E+06"}}),
        At({{1, "Brace"}, {29, "2"}, {40, "3.000000E+06"}}), At({{1, "Brace"}, {29, "3"}, {40, "4.500000E+06"}}),
        std::string(), std::string("DYNAMIC STRESSES OF HOTSPOTS:"), std::string(29, '='), std::string()})
    want.push_back(l);
  want.insert(want.end(), identity.begin(), identity.end());
  for (const std::string& l :
       {std::string(), std::string("Side         Hotspot    Frequency            Stress"), std::string(51, '-'),
        At({{1, "Brace"}, {17, "12"}, {26, "0.5"}, {40, "2.250000E+05"}}), std::string(),
        std::string("STATIC HOTSPOT STRESS POWER SPECTRUM (HSSPS) DATA:"), std::string(50, '='), std::string()})
    want.push_back(l);
  want.insert(want.end(), identity.begin(), identity.end());
  want.push_back("");
  want.push_back("Hot- Gust          Frequency  Integration limits                             HSSPS");
  want.push_back("spot dir. Velocity StaticPeak LowerBound UpperBound        Power    1stMoment    2ndMoment    4thMoment");
  want.push_back(std::string(103, '-'));
  for (int g = 1; g <= 3; ++g) {
    want.push_back(At({{2, "12"}, {8, std::to_string(g)}, {12, "12.5"}, {21, "5.0E-02"}, {32, "0.25"}, {43, "0.25"},
                       {54, "1.00000E+00"}, {67, "2.00000E+00"}, {80, "3.00000E+00"}, {93, "4.00000E+00"}}));
    want.push_back("");
  }
  ASSERT_GE(lines.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << i;
  // Then the point values: a header of 12 lines and, per gust component,
  // 7 + 36 + 3 lines and a blank; the modal spectra: 11 lines and one row
  // and a blank per component.
  const std::size_t points = want.size();
  EXPECT_EQ(lines[points + 4], "Wind spectrum gust dir. 1, Sw = Davenport");
  EXPECT_EQ(lines[points + 9], "            Number of points  = 36");
  ASSERT_EQ(lines.size(), points + 12 + 3 * (7 + 36 + 3 + 1) + 11 + 3 * 2);
  // All 36 points lie at the one band limit 0.25 Hz.
  EXPECT_EQ(lines[points + 12 + 7].substr(0, 26), "2.50000E-01   -6.02060E-01");
  EXPECT_EQ(lines[points + 12 + 7 + 35].substr(0, 26), "2.50000E-01   -6.02060E-01");
  EXPECT_EQ(lines[points + 12 + 7 + 36], "Maximum value");
  const std::size_t modal = points + 12 + 3 * 47;
  EXPECT_EQ(lines[modal + 1], "DYNAMIC HOTSPOT STRESS POWER SPECTRUM (HSSPS) DATA:");
  // M0 = 4, M2 = 4 x 0.5^2, M4 = 4 x 0.5^4.
  EXPECT_EQ(lines[modal + 11], At({{2, "12"}, {8, "1"}, {12, "12.5"}, {21, "0.5"}, {32, "0.4"}, {43, "0.6"},
                                   {53, "4.00000E+00"}, {66, "1.00000E+00"}, {79, "2.50000E-01"}}));
  EXPECT_EQ(kavulFat.NDMPLN, 50 + static_cast<int>(lines.size()));
}

TEST_F(DumpTest, ABandWithoutPositiveLimitsIsNotSampled) {
  for (int g = 1; g <= 3; ++g) kavulFat.STRES7(2, 12, g, 1) = 0.0f;
  kavulState.LPRHSS = 0;
  int st = 9;
  kavul::KWDHSS(st);
  const std::vector<std::string> lines = Records(37);
  // Static spectra 11 + 3 x 2, point values 12 + 3 x (7 + 1), modal 11 + 3 x 2:
  // no point rows and no maximum for a lower limit of 0.
  ASSERT_EQ(lines.size(), 17u + 12u + 24u + 17u);
  for (const std::string& l : lines) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
  EXPECT_EQ(lines[17 + 12 + 6], "------------------------------------------------------------------------" "--");
  EXPECT_EQ(lines[17 + 12 + 7], "");
}

TEST_F(DumpTest, OutsideThePrintRangesNothingIsDumped) {
  for (int which = 0; which < 3; ++which) {
    DumpTest::SetUp();
    if (which == 0) kavulFat.IPWDL = 1;
    if (which == 1) kavulFat.IPJNF = 106;
    if (which == 2) kavulFat.IPPLF = 2;
    int st = 9;
    kavul::KWDHSS(st);
    EXPECT_TRUE(Records(37).empty()) << which;
    EXPECT_EQ(kavulFat.NDMPLN, 50) << which;
  }
}

TEST_F(DumpTest, ABentCanDumpsOneSideForEitherHotSpot) {
  kavulState.JTYPE.assign("BC");
  kavulState.LPRSPC = 0;
  for (int g = 1; g <= 3; ++g) kavulState.SCFTAB(4, g, 1) = 7.0e5f;
  kavulState.MODSTR(1, 4, 1) = 1.0e5f;
  int st = 9;
  kavul::KWDHSS(st);
  const std::vector<std::string> lines = Records(37);
  ASSERT_EQ(lines.size(), 10u + 3u + 10u + 1u);
  EXPECT_EQ(lines[10], At({{1, "Chord&Brace"}, {17, "4"}, {29, "1"}, {40, "7.000000E+05"}}));
  EXPECT_EQ(lines[11], At({{29, "2"}, {40, "7.000000E+05"}}));
  EXPECT_EQ(lines[23], At({{1, "Chord&Brace"}, {18, "4"}, {26, "0.5"}, {40, "1.000000E+05"}}));
}

}  // namespace
}  // namespace kavultest
