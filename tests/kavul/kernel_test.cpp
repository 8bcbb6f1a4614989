// The buffeting kernel of one wind direction: the run's wind profile, the
// modal bands and their band integrals against quadrature worked
// independently, the coherence block lists of a small set of wind-loaded
// nodes worked by hand, the load spectra of an analysis joint, and the
// reports of a memory shortage.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/kavul/gust_fixture.h"

namespace kavultest {
namespace {

using kavul::kavulGust;
using kavul::kavulState;

constexpr double kPi = 3.14159265358979323846;

// The kernel in the run's first direction, along the wind only or with
// the cross-wind components too, with the damping ratio 0.02 and the
// coherence limit 0.01; its status.
int FirstDirectionKernel(bool crossWind = false) {
  kavulGust.DAMPR = 0.02f;
  kavulGust.EPSCOH = 0.01f;
  kavulState.IWDIR = kavulState.IWDIRF = 1;
  kavulState.IGUSTL = kavulState.IGUSTV = crossWind ? 0 : 1;
  int status = -1;
  kavul::KWBUFK(0.0f, status);
  return status;
}

struct Bands {
  const char* what;
  std::vector<float> freqs;
  int nmode;
  std::vector<std::array<float, 3>> modbnd;  // per mode: frequency, band edges (Hz)
};

class ModalBandTest : public GustTest, public ::testing::WithParamInterface<Bands> {};

TEST_P(ModalBandTest, EdgesAtTheMidPoints) {
  const Bands& c = GetParam();
  WindNodes({{0, 0, 10}}, {1}, c.freqs, c.nmode, {20.0f});
  WindCase(20, 10, 0.1f, 0, 0, 1, 1);
  ASSERT_EQ(FirstDirectionKernel(), 0);
  for (int m = 1; m <= c.nmode; ++m)
    for (int i = 1; i <= 3; ++i)
      EXPECT_NEAR(kavulGust.MODBND(i, m), c.modbnd[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(i - 1)],
                  2e-7)
          << c.what << " mode " << m << " item " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModalBandTest,
    ::testing::Values(
        Bands{"one mode, next frequency above", {0.5f, 1.0f}, 1, {{0.5f, 0.25f, 0.75f}}},
        Bands{"one mode, next frequency below", {0.5f, 0.4f}, 1, {{0.5f, 0.25f, 0.45f}}},
        Bands{"one mode, no next frequency", {0.5f}, 1, {{0.5f, 0.25f, 0.75f}}},
        Bands{"two modes, next frequency above", {0.5f, 1.0f, 1.6f}, 2, {{0.5f, 0.25f, 0.75f}, {1.0f, 0.75f, 1.3f}}},
        Bands{"two modes, next frequency below", {0.5f, 1.0f, 0.9f}, 2, {{0.5f, 0.25f, 0.75f}, {1.0f, 0.75f, 1.25f}}},
        Bands{"two modes, no next frequency", {0.5f, 1.0f}, 2, {{0.5f, 0.25f, 0.75f}, {1.0f, 0.75f, 1.25f}}}));

struct BandIntegral {
  double wlo, whi, wa, wb, value;  // value: quadrature of Re(H_a conj(H_b)) / (2 pi)
};

class BandIntegralTest : public GustTest, public ::testing::WithParamInterface<BandIntegral> {};

TEST_P(BandIntegralTest, MatchesQuadrature) {
  const BandIntegral& c = GetParam();
  kavulGust.DAMPR = 0.02f;
  const float v = kavul::KWHINT(static_cast<float>(c.wlo), static_cast<float>(c.whi), static_cast<float>(c.wa),
                                static_cast<float>(c.wb));
  EXPECT_NEAR(v, c.value, 1e-5 * std::fabs(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, BandIntegralTest,
    ::testing::Values(
        // A mode with itself over its band (0.25 to 0.75 Hz round 0.5 Hz).
        BandIntegral{kPi / 2, 3 * kPi / 2, kPi, kPi, 0.398950122},
        // Unequal modes over the band of the lower one.
        BandIntegral{kPi / 2, 3 * kPi / 2, 2 * kPi, kPi, -1.13327893e-4},
        BandIntegral{1.5 * kPi, 2.6 * kPi, 2 * kPi, kPi, -6.64384019e-4},
        BandIntegral{1.5 * kPi, 2.6 * kPi, 3.2 * kPi, 2 * kPi, -1.18770676e-4},
        BandIntegral{2.6 * kPi, 3.8 * kPi, 3.2 * kPi, 3.2 * kPi, 0.0118949800}));

TEST_F(GustTest, ModalBandIntegralsOfTheFirstDirection) {
  WindNodes({{0, 0, 10}}, {1}, {0.5f, 1.0f, 1.6f}, 2, {20.0f});
  WindCase(20, 10, 0.1f, 0, 0, 1, 1);
  ASSERT_EQ(FirstDirectionKernel(), 0);
  EXPECT_NEAR(kavulState.MODPR(1, 1), 0.398950122, 4e-6);
  EXPECT_NEAR(kavulState.MODPR(2, 2), -6.64384019e-4, 7e-9);
  // A later direction keeps them.
  kavulState.MODPR(1, 1) = 5.0f;
  kavulState.IWDIR = 2;
  int status = -1;
  kavul::KWBUFK(45.0f, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(kavulState.MODPR(1, 1), 5.0f);
}

// Three wind-loaded nodes along X at 0, 10 and 30 m (two, one and three
// load components), KAVUL coherence exp(-2 d f / U) at U 20, f 0.5:
// exp(-0.5), exp(-1) and exp(-1.5), the last below the limit 0.3.
class BlockListTest : public GustTest {
 protected:
  void Build(float epscoh) {
    WindNodes({{0, 0, 10}, {10, 0, 10}, {30, 0, 10}}, {2, 1, 3}, {0.5f}, 1, {20.0f});
    Kernel(epscoh, 0.0f);
  }
  // The kernel of the second direction at ANGLE over the wind nodes set.
  void Kernel(float epscoh, float angle) {
    WindCase(20, 10, 0.1f, 0, 0, 0, 1);
    kavulGust.DAMPR = 0.02f;
    kavulGust.CCOH = 1.0f;
    kavulGust.EPSCOH = epscoh;
    kavulState.ICOHF = 0;
    kavulState.ISPEC = 2;
    kavulState.IWDIRF = 1;
    kavulState.IWDIR = 2;
    int status = -1;
    kavul::KWBUFK(angle, status);
    ASSERT_EQ(status, 0);
  }
  static std::vector<std::array<double, 3>> Blocks() {
    std::vector<std::array<double, 3>> b;
    for (int i = 1; i <= kavulGust.NBLK(1, 1, 1); ++i)
      b.push_back({kavulGust.BLKCOH(i, 1, 1), static_cast<double>(kavulGust.BLKSIZ(i, 1, 1)),
                   static_cast<double>(kavulGust.BLKCOL(i, 1, 1))});
    return b;
  }
  static std::vector<int> Ncohr() {
    std::vector<int> n;
    for (int r = 1; r <= 6; ++r) n.push_back(kavulGust.NCOHR(r, 1, 1));
    return n;
  }
};

TEST_F(BlockListTest, CoherentPairsAndOwnBlocks) {
  Build(0.3f);
  EXPECT_EQ(kavulGust.UMEAN, 20.0f);
  EXPECT_EQ(kavulGust.GUSTF, 1.0f) << "a gust factor that is not positive is 1";
  EXPECT_NEAR(kavulGust.WSCAL2, 6.25e-6, 1e-12);
  EXPECT_EQ(Ncohr(), (std::vector<int>{0, 0, 1, 1, 1, 1}));
  const std::vector<std::array<double, 3>> b = Blocks();
  ASSERT_EQ(b.size(), 5u);
  const std::vector<std::array<double, 3>> want = {
      {1, 2, 1}, {0.606530660, 2, 1}, {1, 1, 3}, {0.367879441, 1, 3}, {1, 3, 4}};
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(b[i][k], want[i][k], 1e-6) << "block " << i + 1;
  // Retained entries of the packed lower triangle, rows 1 ... 6: 1, 2, 3,
  // 2, 3, 4.
  EXPECT_EQ(kavulGust.NBLK(2, 1, 1), 15);
  EXPECT_EQ(kavulGust.MXBLK, 5);
  EXPECT_EQ(kavulGust.MXRET, 15);
}

TEST_F(BlockListTest, NoCoherenceLeavesTheDiagonalBlocks) {
  Build(1.0f);
  EXPECT_EQ(Ncohr(), (std::vector<int>(6, 0)));
  EXPECT_EQ(kavulGust.NBLK(1, 1, 1), 3);
  EXPECT_EQ(kavulGust.NBLK(2, 1, 1), 10);
  const std::vector<std::array<double, 3>> want = {{1, 2, 1}, {1, 1, 3}, {1, 3, 4}};
  EXPECT_EQ(Blocks(), want);
}

// Every column and matrix of a run of two modes, two speeds and two
// matrices, with a node of no load components among them: the list holds,
// node by node, each earlier node whose coherence in the matrix exceeds
// 1e-15 and then the node itself, read here straight from the matrix.  A
// column that no mode and speed fills keeps coherence 1 in every cell.
class EveryColumnTest : public BlockListTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EveryColumnTest, ListsThePairsItsCoherenceHolds) {
  const bool extra = GetParam();
  const std::vector<int> comps{2, 0, 1, 3, 1};
  WindNodes({{0, 0, 10}, {4, 0, 10}, {9, 1, 12}, {20, 0, 10}, {45, 3, 15}}, comps, {0.3f, 1.7f}, 2, {8.0f, 20.0f},
            2);
  if (extra) {
    kavulState.NFRQ = 5;
    kavulState.COHMAT.allocate({kavulState.NPAIR, kavulState.NFRQ, kavulState.NCOH, 1});
  }
  std::vector<int> first;
  for (int i = 0, at = 1; i < 5; at += comps[static_cast<std::size_t>(i)], ++i) first.push_back(at);
  int coherentPairs = 0, cutPairs = 0;
  // Made over one thread and over several (a column each), and again at
  // another angle over the arrays of the lists before: every column holds
  // its blocks, and zeros past them.
  struct Made {
    const char* threads;
    float angle;
  };
  for (const Made made :
       {Made{"1", 30.0f}, Made{"4", 30.0f}, Made{"4", 30.0f}, Made{"3", 75.0f}, Made{"1", 30.0f}}) {
    // What the lists before left past their blocks goes: the arrays are
    // made again, or their cells written again.
    if (kavulGust.BLKCOH.allocated)
      for (int k = 1; k <= 2; ++k)
        for (int c = 1; c <= kavulState.NFRQ; ++c)
          for (int b = kavulGust.NBLK(1, c, k) + 1; b <= kavulGust.MXBLK; ++b) {
            kavulGust.BLKCOH(b, c, k) = -7.0f;
            kavulGust.BLKSIZ(b, c, k) = kavulGust.BLKCOL(b, c, k) = -7;
          }
    ::setenv("KOLVANTER_WORKERS", made.threads, 1);
    Kernel(0.05f, made.angle);
    ::unsetenv("KOLVANTER_WORKERS");
    if (HasFatalFailure()) return;
    // The coherence the lists were made from, formed again as the kernel
    // left the wind state: it holds it only up to its block lists.
    int again = -1;
    kavul::KWSPCO(made.angle, again);
    ASSERT_EQ(again, 0);
    for (int k = 1; k <= 2; ++k)
      for (int c = 1; c <= kavulState.NFRQ; ++c) {
        std::vector<std::array<double, 3>> want, got;
        std::vector<int> ncohr;
        for (int i = 1; i <= 5; ++i) {
          const int ni = comps[static_cast<std::size_t>(i - 1)];
          if (ni == 0) continue;
          int coherent = 0;
          for (int j = 1; j < i; ++j) {
            const float v = kavul::KwCoherenceOf(i * (i - 1) / 2 + j, c, k);
            if (comps[static_cast<std::size_t>(j - 1)] == 0) continue;
            if (!(v > 1e-15f)) {
              ++cutPairs;
              continue;
            }
            ++coherent;
            want.push_back({v, static_cast<double>(comps[static_cast<std::size_t>(j - 1)]),
                            static_cast<double>(first[static_cast<std::size_t>(j - 1)])});
          }
          coherentPairs += coherent;
          want.push_back({kavul::KwCoherenceOf(i * (i + 1) / 2, c, k), static_cast<double>(ni),
                          static_cast<double>(first[static_cast<std::size_t>(i - 1)])});
          for (int a = 0; a < ni; ++a) ncohr.push_back(i == 1 ? 0 : coherent);
        }
        ASSERT_EQ(kavulGust.NBLK(1, c, k), static_cast<int>(want.size())) << c << "," << k;
        for (int b = 1; b <= kavulGust.NBLK(1, c, k); ++b)
          got.push_back({kavulGust.BLKCOH(b, c, k), static_cast<double>(kavulGust.BLKSIZ(b, c, k)),
                         static_cast<double>(kavulGust.BLKCOL(b, c, k))});
        EXPECT_EQ(got, want) << "column " << c << ", matrix " << k << ", " << made.threads << " threads";
        for (int b = kavulGust.NBLK(1, c, k) + 1; b <= kavulGust.MXBLK; ++b)
          EXPECT_TRUE(kavulGust.BLKCOH(b, c, k) == 0.0f && kavulGust.BLKSIZ(b, c, k) == 0 &&
                      kavulGust.BLKCOL(b, c, k) == 0)
              << "column " << c << ", matrix " << k << ", block " << b;
        for (int r = 1; r <= kavulState.NMDOF; ++r)
          EXPECT_EQ(kavulGust.NCOHR(r, c, k), ncohr[static_cast<std::size_t>(r - 1)]) << r << "," << c << "," << k;
      }
  }
  // Both kinds of pair occur: some cut off at the higher mode only.
  EXPECT_GT(coherentPairs, 0);
  EXPECT_GT(cutPairs, 0);
  if (!extra) return;
  for (int k = 1; k <= 2; ++k)
    for (int p = 1; p <= kavulState.NPAIR; ++p) EXPECT_EQ(kavul::KwCoherenceOf(p, 5, k), 1.0f) << p << "," << k;
}

INSTANTIATE_TEST_SUITE_P(Columns, EveryColumnTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("WithAColumnNoneFills") : std::string("AsTheRunHasThem");
                         });

TEST_F(BlockListTest, MemoryShortageIsAFailure) {
  WindNodes({{0, 0, 10}, {10, 0, 10}}, {1, 1}, {0.5f}, 1, {20.0f});
  WindCase(20, 10, 0.1f, 0, 0, 1, 1);
  kavulGust.EPSCOH = 0.01f;
  kavulState.IWDIRF = 1;
  kavulState.IWDIR = 2;
  // Lists too large to be held.
  kavulState.NMDOF = INT_MAX;
  kavulState.NFRQ = INT_MAX;
  kavulState.NCOH = 4;
  int status = 0;
  kavul::KWBUFK(0.0f, status);
  EXPECT_EQ(status, -6);
  EXPECT_TRUE(Contains(Messages(), "/DAMAGE/ ERROR IN MEMORY ALLOCATION"));
}

// A failure of the kernel stops the buffeting run with its status.
TEST_F(GustTest, KernelFailureStopsTheRun) {
  WindNodes({{0, 0, 10}, {10, 0, 10}}, {1, 1}, {0.5f}, 1, {20.0f});
  kavulState.NWDIR = 1;
  kavulState.IWDIRF = kavulState.IWDIRL = 1;
  kavulGust.WPROF = 4.0f;
  int status = 0;
  kavul::DAMAGE(0, status);
  EXPECT_EQ(status, 1);
  const std::vector<std::string> m = Messages();
  EXPECT_TRUE(Contains(m, "/KWSPCO/ WIND PROFILE CODE 4 IS NOT 0, 1 OR 2")) << Joined(m);
  EXPECT_FALSE(Contains(m, "Processing joint"));
}

// The along-wind Davenport spectrum of a joint at 10 m (the reference
// level, VFAC 1) at U 10, XLU 1200, ROUGH 0.005: its band, moments and
// ordinates; the cross-wind components are left out.
TEST_F(GustTest, LoadSpectraOfAJoint) {
  WindNodes({{0, 0, 10}, {5, 0, 4}}, {1, 1}, {0.5f}, 1, {10.0f, 0.0f});
  WindCase(10, 10, 0.1f, 0, 0, 1, 1);
  NodeTable({{101, 1}, {102, 2}});
  Joints({101, 999});
  kavulState.DSUMJ.allocate({6, 2, 2, 1});
  kavulState.DSTAJ.allocate({7, 2, 3, 2});
  kavulState.DMODJ.allocate({1, 2, 3, 2});
  for (auto* a : {&kavulState.DSUMJ, &kavulState.DSTAJ, &kavulState.DMODJ}) std::fill(a->v.begin(), a->v.end(), -1.0f);
  kavulGust.ROUGH = 0.005f;
  kavulGust.XLU = 1200.0f;
  kavulState.ISPEC = 2;
  kavulState.ICOHF = 0;
  ASSERT_EQ(FirstDirectionKernel(), 0);
  const std::vector<double> dsum = {0.5, 120, 1, 1};
  for (int r = 1; r <= 4; ++r) EXPECT_NEAR(kavulState.DSUMJ(r, 1, 1), dsum[static_cast<std::size_t>(r - 1)], 1e-6);
  EXPECT_EQ(kavulState.DSUMJ(5, 1, 1), -1.0f) << "only NPD stores items 5 and 6";
  const std::vector<double> dsta = {5.74618246e-4, 25.6600066, 0.0144337567, 1192.43449, 1866.42470, 491601.050,
                                    26186.9673};
  for (int r = 1; r <= 7; ++r)
    EXPECT_NEAR(kavulState.DSTAJ(r, 1, 1, 1), dsta[static_cast<std::size_t>(r - 1)],
                2e-5 * dsta[static_cast<std::size_t>(r - 1)])
        << "item " << r;
  // 400 S(0.5), S = 4 A x^2 / (1 + x^2)^(4/3) / f with x = 60.
  EXPECT_NEAR(kavulState.DMODJ(1, 1, 1, 1), 104.357818, 2e-4);
  // The state of speed 0, the cross-wind components and the joint that is
  // not in the model keep their contents.
  EXPECT_EQ(kavulState.DSTAJ(1, 2, 1, 1), -1.0f);
  EXPECT_EQ(kavulState.DSTAJ(1, 1, 2, 1), -1.0f);
  EXPECT_EQ(kavulState.DSTAJ(1, 1, 3, 1), -1.0f);
  EXPECT_EQ(kavulState.DSTAJ(1, 1, 1, 2), -1.0f);
  EXPECT_EQ(kavulState.DMODJ(1, 1, 2, 1), -1.0f);
}

// A joint 5 mm above sea level has no mean wind in the NORSOK normal
// profile (0.137 ln 5e-4 + 1 - 0.047 ln 0.5 < 0, VFAC 0): its cross-wind
// band collapses to 0 and its moments and ordinates are stored as 0, not
// left from the component before.
TEST_F(GustTest, JointWithoutMeanWind) {
  WindNodes({{0, 0, 0.005f}}, {1}, {0.5f}, 1, {10.0f});
  WindCase(10, 10, 0.1f, 1, 0, 1, 0.5f);
  NodeTable({{7, 1}});
  Joints({7});
  kavulState.DSUMJ.allocate({6, 1, 1, 1});
  kavulState.DSTAJ.allocate({7, 1, 3, 1});
  kavulState.DMODJ.allocate({1, 1, 3, 1});
  std::fill(kavulState.DSTAJ.v.begin(), kavulState.DSTAJ.v.end(), -1.0f);
  kavulGust.ROUGH = 0.005f;
  kavulGust.XLU = 1200.0f;
  kavulState.ISPEC = 2;
  ASSERT_EQ(FirstDirectionKernel(), 0);
  kavulState.IGUSTL = 0;
  kavulState.IGUSTV = 1;
  int status = -1;
  kavul::KWBUFK(0.0f, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(kavulState.DSUMJ(3, 1, 1), 0.0f);
  EXPECT_EQ(kavulState.DSUMJ(4, 1, 1), 0.0f);
  EXPECT_GT(kavulState.DSTAJ(4, 1, 1, 1), 0.0f) << "the along-wind spectrum does not need the mean wind";
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(kavulState.DSTAJ(r, 1, 2, 1), 0.0f) << "item " << r;
  EXPECT_EQ(kavulState.DMODJ(1, 1, 2, 1), 0.0f);
  EXPECT_TRUE(Has(Records(6), "ILLEGAL LIMITS OF INTEGRATION   0.000     AND   0.000"));
}

// The joints of one level get their spectra once: each joint's band,
// moments and ordinates at each wind speed, and the lines their forming
// prints, are those it gets as the only joint of a run at that speed
// alone, whatever joints of its level come before it.  Joints 101 and 103
// share a level, 102 is lower, and 104 and 105 lie 5 mm above sea level,
// where the NORSOK normal profile has no mean wind and the cross-wind
// band collapses (a line printed at each).
TEST_F(GustTest, JointsOfOneLevelGetWhatEachGetsAlone) {
  // DSTAJ items 1-7 and DMODJ of two modes, by gust component, of each
  // joint and speed; and the lines of collapsed bands printed.
  struct Got {
    std::vector<std::vector<std::vector<float>>> at;  // [joint][speed]
    int illegal = 0;
  };
  const std::vector<int> all = {101, 102, 103, 104, 105};
  const std::vector<float> speeds = {10.0f, 14.0f};
  const auto run = [&](const std::vector<int>& joints, const std::vector<float>& u) {
    TearDown();
    SetUp();
    WindNodes({{0, 0, 10}, {5, 0, 4}, {20, 0, 10}, {0, 0, 0.005f}, {9, 0, 0.005f}}, {1, 1, 1, 1, 1}, {0.5f, 0.8f}, 2,
              u);
    WindCase(10, 10, 0.1f, 1, 0, 1, 0.5f);
    NodeTable({{101, 1}, {102, 2}, {103, 3}, {104, 4}, {105, 5}});
    Joints(joints);
    const int n = static_cast<int>(joints.size()), ns = static_cast<int>(u.size());
    kavulState.DSUMJ.allocate({6, ns, n, 1});
    kavulState.DSTAJ.allocate({7, ns, 3, n});
    kavulState.DMODJ.allocate({2, ns, 3, n});
    for (auto* a : {&kavulState.DSTAJ, &kavulState.DMODJ}) std::fill(a->v.begin(), a->v.end(), -1.0f);
    kavulGust.ROUGH = 0.005f;
    kavulGust.XLU = 1200.0f;
    kavulState.ISPEC = 2;
    EXPECT_EQ(FirstDirectionKernel(true), 0);
    Got got;
    for (int i = 1; i <= n; ++i) {
      got.at.emplace_back();
      for (int st = 1; st <= ns; ++st) {
        std::vector<float>& v = got.at.back().emplace_back();
        for (int c = 1; c <= 3; ++c) {
          for (int r = 1; r <= 7; ++r) v.push_back(kavulState.DSTAJ(r, st, c, i));
          for (int m = 1; m <= 2; ++m) v.push_back(kavulState.DMODJ(m, st, c, i));
        }
      }
    }
    for (const std::string& line : Records(6))
      if (line.find("ILLEGAL LIMITS OF INTEGRATION") != std::string::npos) ++got.illegal;
    return got;
  };
  const Got together = run(all, speeds);
  int alone = 0;
  for (std::size_t k = 0; k < all.size(); ++k)
    for (std::size_t st = 0; st < speeds.size(); ++st) {
      const Got one = run({all[k]}, {speeds[st]});
      alone += one.illegal;
      // Bit for bit: a copy of what another joint formed is no nearer.
      EXPECT_EQ(together.at[k][st], one.at[0][0]) << "joint " << all[k] << ", speed " << speeds[st];
    }
  EXPECT_EQ(together.at[0], together.at[2]) << "one level, the same spectra";
  EXPECT_NE(together.at[0], together.at[1]) << "another level, other spectra";
  EXPECT_NE(together.at[0][0], together.at[0][1]) << "another speed, other spectra";
  EXPECT_GT(alone, 0) << "the joints above sea level by 5 mm print";
  EXPECT_EQ(together.illegal, alone) << "each joint prints as it does alone";
}

// NPD at a joint: DSUMJ items 5 and 6, D = 320 (U/10)^2 HREL^0.45 and
// C = 172 (U/10)^-0.75 HREL^(2/3) at U 12, HREL 2.
TEST_F(GustTest, NpdParametersOfAJoint) {
  WindNodes({{0, 0, 20}}, {1}, {0.5f}, 1, {12.0f});
  WindCase(12, 10, 0.1f, 0, 0, 1, 1);
  NodeTable({{7, 1}});
  Joints({7});
  kavulState.DSUMJ.allocate({6, 1, 1, 1});
  kavulState.DSTAJ.allocate({7, 1, 3, 1});
  kavulState.DMODJ.allocate({1, 1, 3, 1});
  kavulGust.ROUGH = 0.005f;
  kavulState.ISPEC = 3;
  ASSERT_EQ(FirstDirectionKernel(), 0);
  EXPECT_NEAR(kavulState.DSUMJ(5, 1, 1), 320.0 * 1.44 * std::pow(2.0, 0.45), 2e-4);
  EXPECT_NEAR(kavulState.DSUMJ(6, 1, 1), 172.0 * std::pow(1.2, -0.75) * std::pow(2.0, 2.0 / 3.0), 2e-4);
}

// The velocity factor of a joint at HREL 2 (U 12, period ratio 0.5) by
// wind profile: 2^0.1 GUSTF (API, GUSTF 1.1), 0.137 ln 2 + 1 - 0.047 ln 0.5
// (NORSOK normal), (1 + Cs ln 2)(1 - 0.41 Is ln 0.5 2^-0.22) (NORSOK
// extreme).
class VelocityFactorTest : public GustTest, public ::testing::WithParamInterface<std::pair<float, double>> {};

TEST_P(VelocityFactorTest, OfTheJoint) {
  WindNodes({{0, 0, 20}}, {1}, {0.5f}, 1, {12.0f});
  WindCase(12, 10, 0.1f, GetParam().first, 0, 1.1f, 0.5f);
  NodeTable({{7, 1}});
  Joints({7});
  kavulState.DSUMJ.allocate({6, 1, 1, 1});
  kavulState.DSTAJ.allocate({7, 1, 3, 1});
  kavulState.DMODJ.allocate({1, 1, 3, 1});
  kavulGust.ROUGH = 0.005f;
  kavulGust.XLU = 1200.0f;
  kavulState.ISPEC = 2;
  ASSERT_EQ(FirstDirectionKernel(), 0);
  EXPECT_NEAR(kavulState.DSUMJ(3, 1, 1), GetParam().second, 2e-6);
  EXPECT_NEAR(kavulState.DSUMJ(4, 1, 1), 20.0 / (12.0 * GetParam().second), 2e-6);
}

INSTANTIATE_TEST_SUITE_P(Profiles, VelocityFactorTest,
                         ::testing::Values(std::pair{0.0f, 1.17895081}, std::pair{1.0f, 1.12753908},
                                           std::pair{2.0f, 1.08983691}));

}  // namespace
}  // namespace kavultest
