// The small helpers of the analysis: list search, vector and element-axis
// helpers, node coordinates, the echo and diagnostics lines, the fill of a
// real array, and the reset of the state for tests.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>

#include "kolvanter/src/session/kvunit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "kavul/kavul.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;

// Supplies the analysis with list search, small vector and matrix arithmetic, node coordinates and
// text output, working on the arguments or on the shared kavulState. KWNCRD joins several of them:
// it takes the node list from ModelNodeNumbers, finds the row with KWIFND and reads the
// coordinates through that row. The axis and angle routines build on KWCROS and KWMMUL, and
// matrices are column-major. Positions from the search count from 1, with -1 for a miss.
void KavulResetForTest() {
  // The echo counter lies outside both state objects and keeps its count over a reset, so a test
  // has to compare differences.
  kavulState = KavulState{};
  kavulPrivate = KavulPrivate{};
  KavulGustResetForTest();
  KavulFatResetForTest();
  KavulVortexResetForTest();
}

int Nint(float x) { return static_cast<int>(std::lround(x)); }

void KWFILR(std::span<float> x, int n, float v) {
  if (n < 1) return;
  std::fill_n(x.begin(), std::min<std::size_t>(static_cast<std::size_t>(n), x.size()), v);
}

void KWIFND(std::span<const std::int32_t> list, int n, std::int32_t value, int sorted, int& position) {
  position = -1;
  n = std::min(n, static_cast<int>(list.size()));
  if (n < 1) return;
  auto at = [&](int k) { return list[static_cast<std::size_t>(k - 1)]; };
  // An unsorted list is first probed from both ends and from the middle. With duplicates the first
  // one probed is returned, which need not be the lowest position.
  if (sorted != 1 && n >= 2) {
    const int h = n / 2;
    for (int i = 1; i <= h; ++i) {
      for (int k : {i, n - i + 1, n - h - i + 2, n - h + i + 1}) {
        if (k < 1 || k > n) continue;
        if (at(k) == value) {
          position = k;
          return;
        }
      }
    }
  }
  if (value < at(1)) return;
  if (value == at(1)) {
    position = 1;
    return;
  }
  if (value == at(n)) {
    position = n;
    return;
  }
  // Bisection with rounded, shrinking steps. For n = 10 the steps are 5, 3, 1: a value at position
  // 6 is approached by 5, 8, 7, and the neighbour check after the loop then finds it at 7 - 1.
  int p = 0, dir = 1, step = 0;
  int halvings = 0;
  do {
    // N / 2^halvings to the nearest whole number, halves up: the quotient
    // is exact, so the shift gives what rounding it would.
    ++halvings;
    step = static_cast<int>(((std::int64_t{n} << 1) + (std::int64_t{1} << halvings)) >> (halvings + 1));
    p = std::clamp(p + dir * step, 1, n);
    if (at(p) == value) {
      position = p;
      return;
    }
    dir = value > at(p) ? 1 : -1;
  } while (step > 1);
  // The rounded steps can stop one place beside the value, so both neighbours are tried before it
  // counts as missing.
  for (int k : {p - 1, p, p + 1}) {
    const int c = std::clamp(k, 1, n);
    if (at(c) == value) {
      position = c;
      return;
    }
  }
}

void KWCROS(const std::array<float, 3>& a, const std::array<float, 3>& b, std::array<float, 3>& c) {
  // The product is complete before c is written, so c may be the same array as a or b.
  const std::array<float, 3> r = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  c = r;
}

void KWCRSN(const std::array<float, 3>& a, const std::array<float, 3>& b, std::array<float, 3>& c, int& status) {
  status = 0;
  std::array<float, 3> x{};
  KWCROS(a, b, x);
  const float len = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  // Written as a negated comparison so that a NaN length also takes the error path.
  if (!(len > 0.0f)) {
    c = {0.0f, 0.0f, 0.0f};
    status = 1;
    return;
  }
  c = {x[0] / len, x[1] / len, x[2] / len};
}

void KWCRSN(const std::array<float, 3>& a, const std::array<float, 3>& b, std::array<float, 3>& c) {
  int status = 0;
  KWCRSN(a, b, c, status);
}

void KWELAX(const std::array<float, 3>& end1, const std::array<float, 3>& end2, std::array<float, 9>& t,
            int& status) {
  status = 0;
  t.fill(0.0f);
  const std::array<float, 3> d = {end2[0] - end1[0], end2[1] - end1[1], end2[2] - end1[2]};
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(len > 0.0f)) {
    // Coincident ends have no axis: zero axes and an error.
    status = 1;
    return;
  }
  const std::array<float, 3> x = {d[0] / len, d[1] / len, d[2] / len};
  // A vertical element is parallel to the global z axis, and the cross product with it would
  // vanish, so global y becomes the reference. The tolerance applies to the raw end differences in
  // model units, not to the unit vector.
  const bool vertical = std::fabs(d[0]) < 1e-5f && std::fabs(d[1]) < 1e-5f;
  const std::array<float, 3> r = vertical ? std::array<float, 3>{0.0f, 1.0f, 0.0f} : std::array<float, 3>{0.0f, 0.0f, 1.0f};
  std::array<float, 3> y{}, z{};
  KWCRSN(r, x, y);
  KWCRSN(x, y, z);
  // Rows x, y, z of a column-major matrix.
  for (std::size_t c = 0; c < 3; ++c) {
    t[3 * c] = x[c];
    t[3 * c + 1] = y[c];
    t[3 * c + 2] = z[c];
  }
}

void KWELAX(const std::array<float, 3>& end1, const std::array<float, 3>& end2, std::array<float, 9>& t) {
  int status = 0;
  KWELAX(end1, end2, t, status);
}

void KWMMUL(std::span<const float> a, int m, int k, std::span<const float> b, int n, std::span<float> c) {
  // The result is cleared before a and b are read, so c must not overlap either of them.
  KWFILR(c, m * n, 0.0f);
  if (m <= 0 || k <= 0) return;
  for (int j = 0; j < n; ++j)
    for (int l = 0; l < k; ++l) {
      const float blj = b[static_cast<std::size_t>(l + k * j)];
      for (int i = 0; i < m; ++i)
        c[static_cast<std::size_t>(i + m * j)] += a[static_cast<std::size_t>(i + m * l)] * blj;
    }
}

float KWVANG(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  const float la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const float lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  std::array<float, 1> dot{};
  KWMMUL(a, 1, 3, b, 1, dot);
  float c = 0.0f;
  // A vector of zero length leaves the cosine at 0, which returns a right angle.
  if (la * lb != 0.0f) c = dot[0] / (la * lb);
  // Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN.
  if (std::fabs(c) > 1.0f) c = c > 0.0f ? 1.0f : -1.0f;
  return std::acos(c);
}

std::span<const std::int32_t> ModelNodeNumbers() {
  const KavulState& s = kavulState;
  if (s.NODTAB.p == nullptr) return {};
  return s.NODTAB.flat().first(static_cast<std::size_t>(std::clamp(s.NNODT, 0, s.NODTAB.extent(0))));
}

bool KWNCRD(int node, std::array<float, 3>& xyz) {
  const KavulState& s = kavulState;
  xyz = {0.0f, 0.0f, 0.0f};
  int p = -1;
  const auto nodes = ModelNodeNumbers();
  // The flag 1 selects bisection alone, so the node numbers must be in ascending order.
  KWIFND(nodes, static_cast<int>(nodes.size()), node, 1, p);
  const int c = p >= 1 ? s.NODTAB(p, 2) : 0;
  if (p < 1 || !s.COORD.holds(3, c)) {
    notika::MSGPUT("Node");
    notika::MSGADI(1, node);
    notika::MSGADT(1, "is not a node of the wind model. It has no coordinates.");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return false;
  }
  xyz = {s.COORD(1, c), s.COORD(2, c), s.COORD(3, c)};
  return true;
}

namespace {
std::atomic<std::uint64_t> echoes{0};
}  // namespace

void KWECHO(std::string_view text) {
  // Relaxed order is enough because the counter guards no other data.
  echoes.fetch_add(1, std::memory_order_relaxed);
  KwBoth(" " + std::string(text));
}

std::uint64_t KwEchoCount() { return echoes.load(std::memory_order_relaxed); }

void KWDIAG(std::string_view text) {
  if (fio::IsOpen(kavulState.IUDIAG)) fio::WriteLine(kavulState.IUDIAG, text);
}

}  // namespace kavul
