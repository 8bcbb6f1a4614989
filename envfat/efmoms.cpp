// Spectral moments, the response spectrum of a stress transfer function,
// and the shares of the wave directions of a sea state under its
// spreading function.
//
// EFRSPS accepts any ascending grid: the grid step only sets the tolerance
// of its frequency comparisons, taken from the first and last grid point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "envfat/efnum.h"
#include "envfat/sealb.h"
#include "numlib/numconst.h"
#include "numlib/numlb.h"
#include "startup/msg/notika.h"

namespace sealb {
namespace {

// Angles here are in radians; the half circle from -pi/2 to pi/2 about the main direction is the
// range that cosine spreading fills.
constexpr float kHalfPi = 0.5f * numlb::kPiSingle;
constexpr float kThreeHalfPi = 1.5f * numlb::kPiSingle;
constexpr float kTwoPi = 2.0f * numlb::kPiSingle;

std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

}  // namespace

// Integrates over x but takes the powers from w, so the two may be different scales. With x = w =
// {1, 3} and s = {2, 2}, m0 = 4, m2 = 20 and m4 = 164, giving sig = 8, tz = 2.81 and eps = 0.62.
void EFMOMS(std::int32_t n, std::span<const float> x, std::span<const float> w,
            std::span<const float> s, float& m0, float& m1, float& m2, float& m4, float& sig,
            float& tz, float& eps) {
  m0 = m1 = m2 = m4 = 0.0f;
  sig = tz = eps = 0.0f;
  n = std::min<std::int32_t>({n, static_cast<std::int32_t>(x.size()),
                              static_cast<std::int32_t>(w.size()),
                              static_cast<std::int32_t>(s.size())});
  if (n <= 1) return;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    // Half the interval width, as the trapezoid sums below leave out the 1/2; the absolute value
    // lets x descend as well.
    const float h = std::abs(x[At(i + 1)] - x[At(i)]) / 2.0f;
    const float sa = s[At(i)], sb = s[At(i + 1)];
    const float wa = w[At(i)], wb = w[At(i + 1)];
    const float wa2 = wa * wa, wb2 = wb * wb;
    m0 += (sa + sb) * h;
    m1 += (sa * wa + sb * wb) * h;
    m2 += (sa * wa2 + sb * wb2) * h;
    m4 += (sa * wa2 * wa2 + sb * wb2 * wb2) * h;
  }
  // Leaves sig, tz and eps at zero even where m0 is positive, while the moments keep their sums.
  if (m2 < 1e-15f && m4 < 1e-15f) return;
  sig = m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0);
  const float ratio = m0 / m2;
  tz = ratio < 0.0f || !std::isfinite(ratio) ? 0.0f : kTwoPi * std::sqrt(ratio);
  // Rounding can push this just below zero for a very narrow spectrum, and a zero m0 or m4 makes
  // it non-finite; eps is 0 in both cases.
  const float rad = 1.0f - m2 * m2 / (m0 * m4);
  eps = rad < 0.0f || !std::isfinite(rad) ? 0.0f : std::sqrt(rad);
}

void EFRSPS(std::int32_t nt, std::span<const float> tfreq, std::span<const float> h,
            std::int32_t nw, std::span<const float> grid, std::span<const float> s,
            std::span<float> r) {
  nw = std::min<std::int32_t>({nw, static_cast<std::int32_t>(grid.size()),
                               static_cast<std::int32_t>(s.size()),
                               static_cast<std::int32_t>(r.size())});
  nt = std::min<std::int32_t>(
      {nt, static_cast<std::int32_t>(tfreq.size()), static_cast<std::int32_t>(h.size())});
  for (std::int32_t g = 0; g < nw; ++g) r[At(g)] = 0.0f;
  // A grid of fewer than two points has no step: no response.
  if (nw < 2 || nt < 1) return;
  const float delta = (grid[At(nw - 1)] - grid[0]) / static_cast<float>(nw - 1);
  const float eps = numlb::SMCONS(4);
  // a <= b with a slack of eps / delta, so a grid point that misses an end of the transfer
  // function by rounding still counts as inside.
  auto le = [&](float a, float b) { return (a - b) * delta <= eps; };
  const float t1 = tfreq[0], tn = tfreq[At(nt - 1)];
  // k only moves forward across the grid loop, which is why both frequency lists must ascend. It
  // stops at nt - 2 to keep k + 1 valid.
  std::int32_t lastBelow = -1, k = 0;
  for (std::int32_t g = 0; g < nw; ++g) {
    const float f = grid[At(g)];
    if (!le(t1, f)) {
      lastBelow = g;
      continue;
    }
    if (!le(f, tn)) break;  // the rest lies above the transfer function
    while (k + 1 < nt - 1 && !le(f, tfreq[At(k + 1)])) ++k;
    float hv = h[At(k)];
    if (k + 1 < nt) {
      const float ta = tfreq[At(k)], tb = tfreq[At(k + 1)];
      // Repeated transfer frequencies would divide by zero; the ordinate at k is used instead.
      if (tb > ta) hv = h[At(k)] + (h[At(k + 1)] - h[At(k)]) * (f - ta) / (tb - ta);
    }
    r[At(g)] = s[At(g)] * hv * hv;
  }
  // The last grid point below the transfer function takes its first ordinate. With grid 0.2, 0.4,
  // 0.6 and t1 = 0.5, the response at 0.4 uses h[0] and the one at 0.2 stays zero.
  if (lastBelow >= 0) r[At(lastBelow)] = s[At(lastBelow)] * h[0] * h[0];
}

void EFCOSW(std::int32_t power, std::span<float> rel, std::int32_t k, std::span<float> w,
            float& sum) {
  sum = 0.0f;
  k = std::min<std::int32_t>(
      {k, static_cast<std::int32_t>(rel.size()), static_cast<std::int32_t>(w.size())});
  if (k < 1) return;
  for (std::int32_t i = 0; i < k; ++i) rel[At(i)] = std::clamp(rel[At(i)], -kHalfPi, kHalfPi);
  // The integral of cos^n from 0 to t.
  const std::int32_t n = std::max(power, 0);
  // Reduction formula I(n) = (n-1)/n I(n-2) + cos^(n-1) sin / n, started from I(0) = t for even n
  // or I(1) = sin t for odd n.
  auto integral = [n](float t) {
    const float c = std::cos(t), sn = std::sin(t);
    float f = (n % 2 == 0) ? t : sn;
    for (std::int32_t j = (n % 2 == 0) ? 2 : 3; j <= n; j += 2)
      f = (static_cast<float>(j - 1) / static_cast<float>(j)) * f +
          std::pow(c, static_cast<float>(j - 1)) * sn / static_cast<float>(j);
    return f;
  };
  for (std::int32_t i = 0; i < k; ++i) {
    // Each direction owns the cell between the midpoints to its neighbours, and the end cells
    // reach to -pi/2 and pi/2. For n = 2 and directions -pi/4, 0, pi/4 the scaled weights are
    // about 0.26, 0.48, 0.26.
    const float lo = i == 0 ? -kHalfPi : (rel[At(i - 1)] + rel[At(i)]) / 2.0f;
    const float hi = i == k - 1 ? kHalfPi : (rel[At(i)] + rel[At(i + 1)]) / 2.0f;
    w[At(i)] = std::abs(integral(hi) - integral(lo));
    sum += w[At(i)];
  }
  if (sum > 0.0f)
    for (std::int32_t i = 0; i < k; ++i) w[At(i)] /= sum;
}

void EFDIRM(std::int32_t nspr, std::int32_t power, std::span<const float> reldir,
            std::span<const float> relwgt, std::int32_t nd, std::span<const float> dirs, float main,
            float tol, std::span<float> w, std::int32_t& status) {
  status = 0;
  nd = std::min<std::int32_t>(
      {nd, static_cast<std::int32_t>(dirs.size()), static_cast<std::int32_t>(w.size())});
  if (nspr > 1)
    nspr = std::min<std::int32_t>({nspr, static_cast<std::int32_t>(reldir.size()),
                                   static_cast<std::int32_t>(relwgt.size())});
  if (nd < 1) return;
  std::vector<float> rel(At(nd));
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < nd; ++i) {
    float r = dirs[At(i)] - main;
    // Folds the difference by one turn at most, so dirs and main should lie less than 2 pi apart.
    // A main direction of 350 degrees and a wave direction of 10 give -340, then 20.
    if (r > kThreeHalfPi - tol) r -= kTwoPi;
    if (r < -kHalfPi - tol) r += kTwoPi;
    rel[At(i)] = r;
    // Counts the directions in the front half circle; once sorted ascending they are the first k.
    if (r < kHalfPi + tol) ++k;
  }
  std::int32_t matches = 0;
  // Sets the status but does not stop the work: the shares found so far are still written to w.
  auto report = [&](std::int32_t wanted) {
    notika::MSGPUT("Error in correspondence relative and main wave directions");
    notika::MSGPUT("Only $$$$ of $$$$ matches for main direction $$$$$F$$$");
    notika::MSGFIN(matches);
    notika::MSGFIN(wanted);
    notika::MSGFRE(main * 57.295776f);
    notika::MSGUSE(2);
    status = -1;
  };
  if (nspr == 1) {
    for (std::int32_t i = 0; i < nd; ++i) {
      const bool hit = std::abs(rel[At(i)]) < tol;
      w[At(i)] = hit ? 1.0f : 0.0f;
      if (hit) ++matches;
    }
    if (matches != 1) report(1);
    return;
  }
  std::vector<std::int32_t> idx(At(nd));
  EFSRTI(1, nd, rel, idx);
  // Directions behind the front half circle, or without a user point, keep this zero share.
  std::vector<float> work(At(nd), 0.0f);
  if (nspr == 0) {
    float sum = 0.0f;
    EFCOSW(power, rel, k, work, sum);
  } else {
    for (std::int32_t i = 0; i < nd; ++i) {
      for (std::int32_t j = 0; j < nspr; ++j) {
        if (std::abs(rel[At(i)] - reldir[At(j)]) < tol) {
          work[At(i)] = relwgt[At(j)];
          ++matches;
        }
      }
    }
    if (matches != nspr) report(nspr);
  }
  // Puts the shares back in the caller's order; idx holds positions counted from 1.
  for (std::int32_t i = 0; i < nd; ++i) w[At(idx[At(i)] - 1)] = work[At(i)];
}

}  // namespace sealb
