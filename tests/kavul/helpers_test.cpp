// The list search, the element axes, the vector helpers and the fixity
// pattern of the analysis.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kavul/kavul.h"
#include "kavul/kwarray.h"
#include "platform/fio/pages.h"

namespace kavultest {
namespace {

struct FindCase {
  std::vector<std::int32_t> list;
  int sorted;
  int value;
  int position;
};

class KwifndTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(KwifndTest, FindsThePositionOrMinusOne) {
  const FindCase& c = GetParam();
  int p = 0;
  kavul::KWIFND(c.list, static_cast<int>(c.list.size()), c.value, c.sorted, p);
  EXPECT_EQ(p, c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, KwifndTest,
    ::testing::Values(
        // Bisection: 40 is met after steps of 3 and 1.
        FindCase{{10, 20, 30, 40, 50}, 1, 40, 4}, FindCase{{10, 20, 30, 40, 50}, 1, 35, -1},
        FindCase{{10, 20, 30, 40, 50}, 1, 5, -1}, FindCase{{10, 20, 30, 40, 50}, 1, 50, 5},
        FindCase{{10, 20, 30, 40, 50}, 1, 60, -1}, FindCase{{10, 20, 30, 40, 50}, 1, 20, 2},
        // One entry.
        FindCase{{7}, 1, 7, 1}, FindCase{{7}, 1, 6, -1}, FindCase{{7}, 1, 8, -1},
        // Unsorted: the first round probes 1, 10, 6, 7, so the 4 at
        // position 10 is met before the one at position 5.
        FindCase{{5, 8, 2, 6, 4, 9, 1, 3, 7, 4}, 0, 4, 10}, FindCase{{5, 8, 2, 6, 4, 9, 1, 3, 7, 4}, 0, 3, 8},
        FindCase{{5, 8, 2, 6, 4, 9, 1, 3, 7, 4}, 0, 11, -1}, FindCase{{}, 1, 3, -1}));

// The halving search of a sorted list as it is written in the analysis's
// own terms, each step N / 2^k rounded by the library: the search must
// land where this one does on any list, found or not.
int HalvingSearch(const std::vector<std::int32_t>& list, std::int32_t value) {
  const int n = static_cast<int>(list.size());
  const auto at = [&](int k) { return list[static_cast<std::size_t>(k - 1)]; };
  if (n < 1 || value < at(1)) return -1;
  if (value == at(1)) return 1;
  if (value == at(n)) return n;
  int p = 0, dir = 1, step = 0;
  double d = 1.0;
  do {
    d *= 2.0;
    step = static_cast<int>(std::lround(static_cast<double>(n) / d));
    p = std::clamp(p + dir * step, 1, n);
    if (at(p) == value) return p;
    dir = value > at(p) ? 1 : -1;
  } while (step > 1);
  for (int k : {p - 1, p, p + 1}) {
    const int c = std::clamp(k, 1, n);
    if (at(c) == value) return c;
  }
  return -1;
}

TEST(KwifndTest, SortedSearchLandsWhereTheHalvingSearchDoes) {
  // Ascending lists of every length to 300 with gaps of 1 to 3 (a repeat
  // now and then), each value from below the first to past the last.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  for (int n = 1; n <= 300; ++n) {
    std::vector<std::int32_t> list;
    std::int32_t v = static_cast<std::int32_t>(next() % 7);
    for (int i = 0; i < n; ++i) {
      list.push_back(v);
      v += static_cast<std::int32_t>(next() % 16 == 0 ? 0 : 1 + next() % 3);
    }
    for (std::int32_t value = list.front() - 1; value <= list.back() + 1; ++value) {
      int p = 0;
      kavul::KWIFND(list, n, value, 1, p);
      const int want = HalvingSearch(list, value);
      ASSERT_EQ(p, want) << "n " << n << " value " << value;
    }
  }
}

TEST(KwelaxTest, RowsAreTheElementAxes) {
  std::array<float, 9> t{};
  int st = 0;
  kavul::KWELAX({0, 0, 0}, {3, 4, 0}, t, st);
  EXPECT_EQ(st, 0);
  const std::array<float, 9> want = {0.6f, -0.8f, 0.0f, 0.8f, 0.6f, 0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(t[k], want[k], 1e-6f) << k;
  // T applied to global X gives its element components.
  std::array<float, 3> g{};
  kavul::KWMMUL(t, 3, 3, std::array<float, 3>{1, 0, 0}, 1, g);
  EXPECT_NEAR(g[0], 0.6f, 1e-6f);
  EXPECT_NEAR(g[1], -0.8f, 1e-6f);
  EXPECT_NEAR(g[2], 0.0f, 1e-6f);
}

TEST(KwelaxTest, AVerticalElementTakesGlobalYAsReference) {
  std::array<float, 9> t{};
  kavul::KWELAX({1.5f, -2.0f, 0.25f}, {1.5f, -2.0f, 5.25f}, t);
  // Rows x, y, z: (0,0,1), (1,0,0), (0,1,0).
  const std::array<float, 9> want = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(t[k], want[k], 1e-6f) << k;
}

TEST(KwelaxTest, CoincidentEndsGiveZeroAxesAndAnError) {
  std::array<float, 9> t{};
  t.fill(7.0f);
  int st = 0;
  kavul::KWELAX({2, 3, 4}, {2, 3, 4}, t, st);
  EXPECT_EQ(st, 1);
  for (float v : t) EXPECT_EQ(v, 0.0f);
  std::array<float, 3> c{};
  kavul::KWCRSN({1, 2, 3}, {2, 4, 6}, c, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(c, (std::array<float, 3>{0, 0, 0}));
}

TEST(VectorTest, CrossProductAndAngle) {
  std::array<float, 3> c{};
  kavul::KWCROS({1, 2, 3}, {-2, 0.5f, 4}, c);
  EXPECT_FLOAT_EQ(c[0], 2 * 4 - 3 * 0.5f);
  EXPECT_FLOAT_EQ(c[1], 3 * -2 - 1 * 4);
  EXPECT_FLOAT_EQ(c[2], 1 * 0.5f - 2 * -2);
  EXPECT_NEAR(kavul::KWVANG({1, 1, 0}, {0, 2, 0}), 0.785398f, 1e-6f);
  EXPECT_NEAR(kavul::KWVANG({1, 1, 0}, {-3, -3, 0}), 3.141593f, 1e-5f);
  // A zero vector gives the right angle.
  EXPECT_NEAR(kavul::KWVANG({0, 0, 0}, {1, 2, 3}), 1.5707964f, 1e-7f);
}

TEST(KwpattTest, OnlyTheTwoFixedFreePatternsMatch) {
  EXPECT_TRUE(kavul::KWPATT({-1, -1, 1, 1}));
  EXPECT_TRUE(kavul::KWPATT({1, 1, -1, -1}));
  EXPECT_FALSE(kavul::KWPATT({-1, 1, -1, 1}));
  EXPECT_FALSE(kavul::KWPATT({-1, -1, 1, 0.999f}));
  EXPECT_FALSE(kavul::KWPATT({0, 0, 0, 0}));
}

TEST(RecordNumbersTest, NearestIntegerRoundsHalvesAway) {
  EXPECT_EQ(kavul::Nint(7.5f), 8);
  EXPECT_EQ(kavul::Nint(-7.5f), -8);
  EXPECT_EQ(kavul::Nint(7.49f), 7);
}

// Whether a process forked now finds the cells 1 ... N of A holding 1 ...
// N; before it ends, it sets every one of them to -1.
template <class Cells>
bool ForkedProcessSeesCountAndOverwrites(kavul::KArray<float, Cells>& a, int n) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    bool same = true;
    for (int i = 1; i <= n; ++i) same = same && a(i) == static_cast<float>(i);
    for (int i = 1; i <= n; ++i) a(i) = -1.0f;
    _exit(same ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Arrays small enough for the heap and past 32 MiB (the system's memory):
// their cells start at zero, keep what is put in them, start at zero again
// after a new allocation and are gone after a release.  A forked process
// sees the parent's cells, and what it writes stays its own.
TEST(KArrayTest, CellsOfSmallAndLargeArraysAndAcrossAFork) {
  for (const int n : {10, 600000, 9000000}) {
    SCOPED_TRACE(n);
    kavul::KArray<float> a;
    ASSERT_TRUE(a.allocate({n, 1, 1, 1}));
    const auto zeros = [&a] { return std::all_of(a.v.begin(), a.v.end(), [](float x) { return x == 0.0f; }); };
    EXPECT_TRUE(zeros());
    for (int i = 1; i <= n; ++i) a(i) = static_cast<float>(i);
    EXPECT_TRUE(ForkedProcessSeesCountAndOverwrites(a, n));
    bool kept = true;
    for (int i = 1; i <= n; ++i) kept = kept && a(i) == static_cast<float>(i);
    EXPECT_TRUE(kept);
    // Taken again at the same size, where the heap hands back the memory
    // just written: zeros all the same.
    ASSERT_TRUE(a.allocate({n, 1, 1, 1}));
    EXPECT_TRUE(zeros());
    for (int i = 1; i <= n; ++i) a(i) = static_cast<float>(i);
    ASSERT_TRUE(a.allocate({n, 2, 1, 1}));
    EXPECT_EQ(a.size(), 2 * static_cast<std::size_t>(n));
    EXPECT_TRUE(zeros());
    a.release();
    EXPECT_FALSE(a.holds(1));
    EXPECT_EQ(a.size(), 0U);
  }
}

// An array A of N cells, all written, then cleared in part: the cells
// cleared read zero and the others keep their values.
template <class Cells>
void ClearSomeCells(int n, kavul::KArray<std::int32_t, Cells>& a) {
  ASSERT_TRUE(a.allocate({n, 1, 1, 1}));
  a.PartlyWritten();
  for (int i = 1; i <= n; i += 1 << 18) a(i) = 5;
  EXPECT_FALSE(platform::fio::OnLargePages(a.data(), a.size() * sizeof(std::int32_t)));
  for (int i = 1; i <= n; ++i) a(i) = i;
  const std::size_t first = 3, last = static_cast<std::size_t>(n) * 3 / 4 + 1;
  a.ClearCells(first, last);
  a.ClearCells(last, last);              // nothing
  a.ClearCells(last + 2, 4 * a.size());  // up to the end at most
  std::size_t wrong = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const bool cleared = (k >= first && k < last) || k >= last + 2;
    wrong += a.v[k] != (cleared ? 0 : static_cast<std::int32_t>(k + 1));
  }
  EXPECT_EQ(wrong, 0u);
}

// Cells cleared in an array written in part, small and past 32 MiB, of the
// heap, of the system's pages and of pages kept private or shared with the
// workers: the cleared ones read zero, whatever they held, and every other
// cell keeps its value, the cells at either end of the range included; an
// array of the system's memory keeps its cells on normal pages, so that
// writing a few cells backs only their pages.
TEST(KArrayTest, ClearedCellsReadZeroAndTheOthersKeepTheirValues) {
  for (const int n : {1000, 9000000}) {
    SCOPED_TRACE(n);
    kavul::KArray<std::int32_t> a;
    ClearSomeCells(n, a);
    for (const bool shared : {false, true}) {
      SCOPED_TRACE(shared);
      kavul::KArray<std::int32_t, kavul::KwWorkersRead<std::int32_t>> b;
      b.ShareWithWorkers(shared);
      ClearSomeCells(n, b);
    }
  }
}

// Cells the workers read: a forked process sees the parent's cells, and
// what it writes into them the parent sees where they were asked to be
// shared and lie past the heap, and nowhere else.  Asking for the other
// kind releases the array.
TEST(KArrayTest, CellsAreSharedWithAForkedProcessOnlyWhereAsked) {
  for (const int n : {10, 600000}) {
    for (const bool shared : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (shared ? " shared" : " private"));
      kavul::KArray<float, kavul::KwWorkersRead<float>> a;
      ASSERT_TRUE(a.allocate({n, 1, 1, 1}));
      a.ShareWithWorkers(shared);
      EXPECT_EQ(a.holds(1), !shared);
      ASSERT_TRUE(a.allocate({n, 1, 1, 1}));
      for (int i = 1; i <= n; ++i) a(i) = static_cast<float>(i);
      EXPECT_TRUE(ForkedProcessSeesCountAndOverwrites(a, n));
      const bool seen = shared && n * sizeof(float) >= (std::size_t{64} << 10);
      std::size_t wrong = 0;
      for (int i = 1; i <= n; ++i) wrong += a(i) != (seen ? -1.0f : static_cast<float>(i));
      EXPECT_EQ(wrong, 0u);
    }
  }
}

}  // namespace
}  // namespace kavultest
