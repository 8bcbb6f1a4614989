// Vector, matrix and geometry routines in single precision.
#include "numlib/veklib.h"

#include <cmath>
#include <cstdint>

#include "startup/text/ftext.h"

namespace veklib {

namespace {

using strlib::kFalse;
using strlib::kTrue;

// Element (i, j), 1-based, of a column-major matrix with m rows.
inline std::size_t At(std::int32_t i, std::int32_t j, std::int32_t m) {
  // Both factors are widened before the product, so a large matrix cannot overflow 32-bit
  // arithmetic. Element (2, 3) with m = 4 lies at 2 * 4 + 1 = 9.
  return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(m) +
         static_cast<std::size_t>(i - 1);
}

void Zero4(OutVec r) {
  for (int i = 0; i < 4; ++i) r[i] = 0.0f;
}

// Difference q - p of two points.
void Diff3(Vec q, Vec p, float* out) {
  for (int i = 0; i < 3; ++i) out[i] = q[i] - p[i];
}

// No test for zero here: callers compare len with a positive tolerance first.
void Scale3(float* v, float len) {
  for (int i = 0; i < 3; ++i) v[i] = v[i] / len;
}

}  // namespace

void MTDOT(Vec a, Vec b, std::int32_t n, float& d) {
  float s = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) s = s + a[i] * b[i];
  d = s;
}

float MTNORM(std::int32_t n, Vec v) {
  float d = 0.0f;
  MTDOT(v, v, n, d);
  return std::sqrt(d);
}

float MTDIST(std::int32_t n, Vec a, Vec b) {
  float s = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    const float d = a[i] - b[i];
    s = s + d * d;
  }
  return std::sqrt(s);
}

void MTUNIT(Vec v, std::int32_t n, OutVec u) {
  float d = 0.0f;
  MTDOT(v, v, n, d);
  const float len = std::sqrt(d);
  // A vector of zero length is copied unchanged instead of being divided by zero.
  for (std::int32_t i = 0; i < n; ++i) u[i] = len > 0.0f ? v[i] / len : v[i];
}

void MTCROS(Vec a, Vec b, OutVec c) {
  // All six components are read before c is written, so c may be the same array as a or b.
  const float a1 = a[0], a2 = a[1], a3 = a[2];
  const float b1 = b[0], b2 = b[1], b3 = b[2];
  c[0] = a2 * b3 - a3 * b2;
  c[1] = a3 * b1 - a1 * b3;
  c[2] = a1 * b2 - a2 * b1;
}

void MTUVEC(Vec p1, Vec p2, float tol, strlib::Logical& ok, OutVec dir) {
  float d[3];
  Diff3(p2, p1, d);
  const float len = MTNORM(3, d);
  ok = kFalse;
  Zero4(dir);
  // Written as negated comparisons so that a NaN tolerance or length is rejected too.
  if (!(tol > 0.0f) || !(len >= tol)) return;
  Scale3(d, len);
  float e = 0.0f;
  // d is already a unit vector here, so e is the position of p1 along the direction: from (1, 0,
  // 0) to (4, 0, 0) gives u = (1, 0, 0) and e = 1.
  MTDOT(d, p1, 3, e);
  for (int i = 0; i < 3; ++i) dir[i] = d[i];
  dir[3] = e;
  ok = kTrue;
}

void MTMULT(Vec a, Vec b, OutVec c, std::int32_t m, std::int32_t k, std::int32_t n) {
  if (m < 1) return;
  for (std::int32_t i = 1; i <= m; ++i) {
    // The row of c is cleared before a and b are read, so c must not share storage with either.
    // With k below 1 the result stays zero.
    for (std::int32_t j = 1; j <= n; ++j) c[At(i, j, m)] = 0.0f;
    for (std::int32_t j = 1; j <= n; ++j) {
      float s = c[At(i, j, m)];
      for (std::int32_t l = 1; l <= k; ++l) s = s + a[At(i, l, m)] * b[At(l, j, k)];
      c[At(i, j, m)] = s;
    }
  }
}

void MTTRAN(OutVec a, std::int32_t n) {
  for (std::int32_t r = 1; r <= n; ++r) {
    // Starting right of the diagonal exchanges each pair once; a full column range would swap
    // every pair back.
    for (std::int32_t c = r + 1; c <= n; ++c) {
      const float t = a[At(r, c, n)];
      a[At(r, c, n)] = a[At(c, r, n)];
      a[At(c, r, n)] = t;
    }
  }
}

void MTCOPY(Vec a, OutVec b, std::int32_t m, std::int32_t n) {
  if (m < 1 || n < 1) return;
  const std::size_t count = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < count; ++i) b[i] = a[i];
}

// Rows are never moved: ip(k) names the stored row that serves as the k-th pivot row, and MTLUBS
// must be given the same ip. For rows (0, 1) and (2, 3), ip becomes (2, 1), with pivots 2 and 1.
// On status -2 the array is left partly factored.
void MTLUDC(OutVec a, std::span<std::int32_t> ip, std::int32_t n, std::int32_t& status) {
  if (n < 1) {
    status = -1;
    return;
  }
  for (std::int32_t i = 1; i <= n; ++i) ip[i - 1] = i;
  for (std::int32_t k = 1; k <= n; ++k) {
    // Partial pivoting by the index vector; the first of equal magnitudes.
    std::int32_t piv = k;
    float big = std::fabs(a[At(ip[k - 1], k, n)]);
    for (std::int32_t i = k + 1; i <= n; ++i) {
      const float v = std::fabs(a[At(ip[i - 1], k, n)]);
      if (v > big) {
        big = v;
        piv = i;
      }
    }
    const std::int32_t t = ip[k - 1];
    ip[k - 1] = ip[piv - 1];
    ip[piv - 1] = t;
    const std::int32_t pr = ip[k - 1];
    const float pivot = a[At(pr, k, n)];
    // The pivot has the largest magnitude left in its column, so an exact zero means no remaining
    // row can eliminate it. The last column is tested as well.
    if (pivot == 0.0f) {
      status = -2;
      return;
    }
    for (std::int32_t i = k + 1; i <= n; ++i) {
      const std::int32_t r = ip[i - 1];
      const float m = a[At(r, k, n)] / pivot;
      // The multiplier takes the place of the element it eliminates. MTLUBS reads it there in the
      // forward pass and takes the unit diagonal of that factor as implied.
      a[At(r, k, n)] = m;
      for (std::int32_t j = k + 1; j <= n; ++j)
        a[At(r, j, n)] = a[At(r, j, n)] - m * a[At(pr, j, n)];
    }
  }
  status = 0;
}

void MTLUBS(Vec a, std::span<const std::int32_t> ip, std::int32_t n, OutVec x, Vec b,
            std::int32_t& status) {
  if (n < 1) {
    status = -1;
    return;
  }
  // Forward pass, in pivot order. b(r) is read just before x(r) is written and not afterwards, so
  // x may be the same array as b.
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t r = ip[i - 1];
    float s = b[r - 1];
    for (std::int32_t j = 1; j < i; ++j) s = s - x[ip[j - 1] - 1] * a[At(r, j, n)];
    x[r - 1] = s;
  }
  // Back substitution. With the factors of rows (0, 1) and (2, 3) and b = (1, 7), the forward pass
  // leaves x = (1, 7); this pass gives x(1) = 1, then x(2) = (7 - 1 * 3) / 2 = 2. As ip = (2, 1),
  // the solution is (2, 1).
  for (std::int32_t i = n; i >= 1; --i) {
    const std::int32_t r = ip[i - 1];
    float s = x[r - 1];
    for (std::int32_t j = i + 1; j <= n; ++j) s = s - x[ip[j - 1] - 1] * a[At(r, j, n)];
    const float diag = a[At(r, i, n)];
    if (diag == 0.0f) {
      status = -2;
      return;
    }
    x[r - 1] = s / diag;
  }
  status = 0;
}

void MTINV(Vec a, std::int32_t n, OutVec ainv, OutVec w, std::span<std::int32_t> ip,
           std::int32_t& status) {
  status = 0;
  MTCOPY(a, w, n, n);
  MTLUDC(w, ip, n, status);
  if (status != 0 || n < 1) return;
  const std::size_t nn = static_cast<std::size_t>(n);
  // The factors fill the first n x n words of w; the solution column and the unit right-hand side
  // follow. For n = 3 they start at offsets 9 and 12.
  OutVec x = w.subspan(nn * nn, nn);
  OutVec rhs = w.subspan(nn * (nn + 1), nn);
  for (std::int32_t k = 1; k <= n; ++k) {
    for (std::int32_t i = 1; i <= n; ++i) rhs[i - 1] = i == k ? 1.0f : 0.0f;
    MTLUBS(w, ip, n, x, rhs, status);
    if (status != 0) return;
    // MTLUBS leaves its solution in pivot-row order; ip puts the components back in their natural
    // order.
    for (std::int32_t i = 1; i <= n; ++i) ainv[At(i, k, n)] = x[ip[i - 1] - 1];
  }
}

void MTPLAN(Vec p1, Vec p2, Vec p3, float told, float tola, strlib::Logical& ok, OutVec plane) {
  ok = kFalse;
  Zero4(plane);
  if (!(told > 0.0f) || !(tola > 0.0f)) return;
  float v[3][3];
  Diff3(p3, p2, v[0]);
  Diff3(p3, p1, v[1]);
  Diff3(p2, p1, v[2]);
  float len[3];
  bool usable[3];
  for (int i = 0; i < 3; ++i) {
    len[i] = MTNORM(3, v[i]);
    usable[i] = len[i] >= told;
  }
  // len keeps the original lengths, so an edge shared by two attempts must be scaled only once; a
  // second division would spoil its unit length.
  bool normalised[3] = {false, false, false};
  // Try the pair of edges (i, j): both unit, their cross product's length
  // is the sine of the angle between them.
  auto tryPair = [&](int i, int j) {
    for (int e : {i, j}) {
      if (!normalised[e]) {
        Scale3(v[e], len[e]);
        normalised[e] = true;
      }
    }
    float w[3];
    MTCROS(v[i], v[j], w);
    const float wl = MTNORM(3, w);
    if (!(wl >= tola)) return false;
    Scale3(w, wl);
    float d = 0.0f;
    MTDOT(w, p1, 3, d);
    for (int k = 0; k < 3; ++k) plane[k] = w[k];
    plane[3] = d;
    ok = kTrue;
    return true;
  };
  // The pairs meet at p3, p2 and p1 in turn, and each gives a normal along (p3 - p1) x (p2 - p1),
  // so the orientation does not depend on which pair succeeds. With tola = 0.5 and angles of 20,
  // 20 and 140 degrees there, the first two sines (0.342) fail and the third (0.643) passes.
  if (usable[0] && usable[1]) {
    if (tryPair(0, 1)) return;
    if (!usable[2]) return;
    if (tryPair(0, 2)) return;
    tryPair(1, 2);
  } else if (usable[0] && usable[2]) {
    tryPair(0, 2);
  } else if (usable[1] && usable[2]) {
    tryPair(1, 2);
  }
}

void MTAXES(Vec p1, Vec p2, Vec p3, float tol, OutVec t, strlib::Logical& err) {
  // The first nine words of t serve as workspace, holding the axes as columns until the transpose.
  // They are overwritten even on failure, so t is meaningful only when err is false.
  float* c1 = &t[0];
  float* c2 = &t[3];
  float* c3 = &t[6];
  Diff3(p2, p1, c1);
  Diff3(p3, p1, c2);
  err = kTrue;
  if (!(tol > 0.0f)) return;
  const float l1 = MTNORM(3, std::span<const float>(c1, 3));
  if (!(l1 > tol)) return;
  const float l2 = MTNORM(3, std::span<const float>(c2, 3));
  if (!(l2 > tol)) return;
  Scale3(c1, l1);
  Scale3(c2, l2);
  MTCROS(std::span<const float>(c1, 3), std::span<const float>(c2, 3), std::span<float>(c3, 3));
  // Both edges are unit vectors, so this length is the sine of their angle: tol rejects nearly
  // collinear points here as well as short edges.
  const float l3 = MTNORM(3, std::span<const float>(c3, 3));
  if (!(l3 > tol)) return;
  Scale3(c3, l3);
  // The second edge need not be perpendicular to the first, so it is replaced by c3 x c1. Both are
  // perpendicular unit vectors, so no further scaling is needed.
  MTCROS(std::span<const float>(c3, 3), std::span<const float>(c1, 3), std::span<float>(c2, 3));
  MTTRAN(t.first(9), 3);
  MTMULT(t.first(9), p1, t.subspan(9, 3), 3, 3, 1);
  // The product R p1 is negated so that p1 maps to the local origin.
  for (int i = 9; i < 12; ++i) t[i] = -t[i];
  err = kFalse;
}

void MTPRJL(Vec p, Vec a, Vec b, std::int32_t n, OutVec foot, float& dist, float& s) {
  float q = 0.0f, r = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    const float ba = b[i] - a[i];
    q = q + ba * ba;
    r = r + ba * (p[i] - a[i]);
  }
  // s is not limited to 0..1, so the foot may lie beyond the segment: a = (0, 0), b = (4, 0), p =
  // (6, 3) gives s = 24 / 16 = 1.5, foot (6, 0) and distance 3. When a and b coincide, a is the
  // foot.
  s = q > 0.0f ? r / q : 0.0f;
  for (std::int32_t i = 0; i < n; ++i) foot[i] = s * b[i] + (1.0f - s) * a[i];
  dist = MTDIST(n, foot, p);
}

void MTPRJP(Vec p, Vec plane, std::int32_t n, OutVec foot, float& dist, float& side) {
  float q = 0.0f;
  MTDOT(plane, plane, n, q);
  if (q == 0.0f) {
    // A plane without a normal: the point is its own foot.
    for (std::int32_t i = 0; i < n; ++i) foot[i] = p[i];
    dist = 0.0f;
    side = 1.0f;
    return;
  }
  float np = 0.0f;
  MTDOT(plane, p, n, np);
  // Dividing by q lets the normal have any non-zero length. For plane (0, 0, 2, 4) and p = (1, 1,
  // 5), s = (4 - 10) / 4 = -1.5, the distance is 1.5 * 2 = 3 and the foot is (1, 1, 2). A point on
  // the plane gets side 1.
  const float s = (plane[static_cast<std::size_t>(n)] - np) / q;
  dist = std::fabs(s) * std::sqrt(q);
  for (std::int32_t i = 0; i < n; ++i) foot[i] = p[i] + s * plane[i];
  side = s <= 0.0f ? 1.0f : -1.0f;
}

void MTISRT(std::int32_t n, Vec x, std::span<std::int32_t> idx) {
  const std::int32_t m = n < 0 ? -n : n;
  for (std::int32_t k = 1; k <= m; ++k) {
    // The smallest key among the indices not yet placed; a candidate is
    // replaced only by a strictly smaller key, so the lowest index wins.
    std::int32_t best = 0;
    for (std::int32_t i = 1; i <= m; ++i) {
      bool placed = false;
      for (std::int32_t j = 1; j < k && !placed; ++j) placed = idx[j - 1] == i;
      if (placed) continue;
      if (best == 0 || x[i - 1] < x[best - 1]) best = i;
    }
    idx[k - 1] = best;
  }
  // Descending order is the ascending one reversed, so equal keys then come with the highest index
  // first: keys (5, 2, 5) give 2, 1, 3 ascending and 3, 1, 2 descending.
  if (n < 0) {
    for (std::int32_t i = 0, j = m - 1; i < j; ++i, --j) {
      const std::int32_t t = idx[i];
      idx[i] = idx[j];
      idx[j] = t;
    }
  }
}

namespace {

// One pass of the radix sort with divisor d: moves keys and companions,
// stably by hexadecimal digit, from (sk, sc) to (dk, dc).  Returns -1 on a
// negative key (when checked), otherwise 1 when this is the last pass and 0
// when more are needed.
int RadixPass(std::int32_t n, std::int64_t d, std::span<const std::int32_t> sk,
              std::span<const std::int32_t> sc, std::span<std::int32_t> dk,
              std::span<std::int32_t> dc, bool checkNegative) {
  std::int32_t start[16] = {};
  bool more = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t key = sk[i];
    // The check runs while counting, before anything is moved, so a negative key leaves all four
    // arrays untouched.
    if (checkNegative && key < 0) return -1;
    const std::int64_t q = key / d;
    if (q >= 16) more = true;
    ++start[q % 16];
  }
  // Turns the digit counts into starting positions: counts 2, 0, 3 become 0, 2, 2.
  std::int32_t pos = 0;
  for (auto& s : start) {
    const std::int32_t c = s;
    s = pos;
    pos += c;
  }
  // Walking the source in order keeps equal digits in sequence; later passes rely on this to
  // preserve the order set by lower digits.
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t digit = (sk[i] / d) % 16;
    const std::int32_t to = start[digit]++;
    dk[to] = sk[i];
    dc[to] = sc[i];
  }
  return more ? 0 : 1;
}

}  // namespace

void MTRSRT(std::int32_t n, std::span<std::int32_t> keys, std::span<std::int32_t> comp,
            std::span<std::int32_t> wkeys, std::span<std::int32_t> wcomp, std::int32_t& status) {
  status = 0;
  if (n < 1) return;
  // Each round makes two passes, out to the work arrays and back. Only an odd number of passes
  // needs the copy: a largest key of 300 takes three (quotients 300, 18, 1), so the result ends in
  // wkeys.
  for (std::int64_t d = 1;; d *= 256) {
    int r = RadixPass(n, d, keys, comp, wkeys, wcomp, true);
    if (r < 0) {
      status = -1;
      return;
    }
    if (r == 1) {
      for (std::int32_t i = 0; i < n; ++i) {
        keys[i] = wkeys[i];
        comp[i] = wcomp[i];
      }
      return;
    }
    if (RadixPass(n, 16 * d, wkeys, wcomp, keys, comp, false) == 1) return;
  }
}

void MTFILL(std::int32_t n, float value, OutVec r) {
  for (std::int32_t i = 0; i < n; ++i) r[i] = value;
}

void MTSETI(std::int32_t n, std::int32_t value, std::span<std::int32_t> ia) {
  for (std::int32_t i = 0; i < n; ++i) ia[i] = value;
}

namespace {

template <class Better>
float Extreme(std::int32_t n, Vec v, std::int32_t inc, Better better) {
  if (n < 1) return 0.0f;
  // A stride below 1 examines the first element only.
  if (inc < 1) return v[0];
  float r = v[0];
  // The 64-bit counter keeps i * inc from overflowing. v must reach element (n - 1) * inc: n = 3
  // with inc = 2 reads offsets 0, 2 and 4.
  for (std::int64_t i = 1; i < n; ++i) {
    const float x = v[static_cast<std::size_t>(i * inc)];
    if (better(x, r)) r = x;
  }
  return r;
}

}  // namespace

float MTVMIN(std::int32_t n, Vec v, std::int32_t inc) {
  return Extreme(n, v, inc, [](float a, float b) { return a < b; });
}

float MTVMAX(std::int32_t n, Vec v, std::int32_t inc) {
  return Extreme(n, v, inc, [](float a, float b) { return a > b; });
}

void VERSION_13(std::span<char> name, std::span<char> descr, std::span<char> version,
                std::span<char> note1, std::span<char> note2, std::span<char> date) {
  strlib::FillVersion({"VEKLIB", "RYXS Mathematical Library", "5.3-10", " ", " ", "30-MAY-2011"},
                      name, descr, version, note1, note2, date);
}

}  // namespace veklib
