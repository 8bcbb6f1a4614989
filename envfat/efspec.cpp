// Wave spectra of a sea state: the one-peak spectra (Pierson-Moskowitz,
// ISSC, JONSWAP) and the two-peak spectrum of a wind sea and a swell by
// type code, the Ochi-Hubble spectrum, and the general gamma-type form
// A omega^-l exp(-B omega^-n).
//
// The JONSWAP normalisation moments of the last shape (gamma and the two
// sigmas) are kept in EFCOMN and computed again only for another shape, so
// a scatter diagram of one JONSWAP shape integrates once.
//
// The two-peak spectrum: each component j is
//   G0 fn^-N exp(-(N/M) fn^-M) gamma^exp(-(fn - 1)^2 / (2 sigma^2)),
// fn = omega Tp_j / 2 pi.  The full form takes N and M of the sea state
// and normalises each component numerically to its height; the simplified
// form has N = M = 4 and the analytic factor Hs_j^2 Tp_j / (16 2 pi) times
// A_gamma.  In the simplified form a secondary wind sea (swell-dominated
// sea) peaks at 6.6 Hw^(1/3) and the swell of a wind-dominated sea at
// Tpf + 2 s, as in the full form.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "envfat/efnum.h"
#include "envfat/efstate.h"
#include "numlib/numconst.h"
#include "numlib/numlb.h"

namespace sealb {
namespace {

// Frequency grids enter with their sample arrays and leave as spectral ordinates, with the
// sea-state quantities that were not given filled in. EFSPEC picks the branch by code: one-peak
// shapes are written directly, the two-peak forms first build a 12-value parameter array and then
// evaluate it. EFSPTC adds one component to its output, so the callers clear the array first, and
// EFSPNZ scales sampled ordinates to a wanted height. The JONSWAP moments and EFSPT3's parameters
// live in efcomn between calls. EFSPOH, EFSPGM and EFGAMP stand apart from the code switch.
constexpr float kTwoPi = 2.0f * numlb::kPiSingle;

std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

// The usable number of points: N cut to the shorter of the two arrays and never below 0, so a
// negative N gives empty loops instead of a huge index in At.
std::int32_t Count(std::int32_t n, std::span<const float> omega, std::span<float> s) {
  return std::max<std::int32_t>(
      0, std::min<std::int32_t>({n, static_cast<std::int32_t>(omega.size()),
                                 static_cast<std::int32_t>(s.size())}));
}

// The JONSWAP peak factor exponent r(x) ln gamma.
double PeakExponent(double x, double lngamma, double sa, double sb) {
  const double sigma = x < 1.0 ? sa : sb;
  return std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * sigma * sigma)) * lngamma;
}

// The moments are those of x^-5 exp(-1.25 x^-4) times the peak factor, with x = omega / omega_p.
// They depend on the shape alone, which is why height, period and g are not part of the cache key.
// The key is stored only after both moments are complete.
void JonswapMoments(float gamma, float sigmaa, float sigmab) {
  JonswapCache& c = efcomn.jonswap;
  if (c.computed && std::abs(gamma - c.gamma) < 1e-5 && std::abs(sigmaa - c.sigmaa) < 1e-5 &&
      std::abs(sigmab - c.sigmab) < 1e-5)
    return;
  std::array<double, 60> b{}, t{}, w{};
  const std::array<double, 2> ends{};
  numlb::GAUSSQ(1, 60, 0.0, 0.0, 0, ends, b, t, w);
  const double lng = std::log(static_cast<double>(gamma));
  double s0 = 0.0, s2 = 0.0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    // Maps the nodes from -1 ... 1 to x = 0.6 ... 4.0; the factor 1.7 of the mapping is applied to
    // the sums below.
    const double x = 1.7 * t[k] + 2.3;
    const double e = w[k] * std::exp(PeakExponent(x, lng, sigmaa, sigmab) - 1.25 / (x * x * x * x));
    s0 += e / (x * x * x * x * x);
    s2 += e / (x * x * x);
  }
  // The second term is the exact integral from 4 to infinity with the peak factor taken as 1: 0.2
  // (1 - exp(-1.25 / 4^4)), where 1.25 / 256 = 0.0048828125. The constant of m2 is the matching
  // tail of x^-3 exp(-1.25 x^-4). Changing the mapping's upper end of 4 means changing both.
  c.m0 = 1.7 * s0 + 0.2 * (1.0 - std::exp(-0.0048828125));
  c.m2 = 1.7 * s2 + 0.031199211875597637;
  c.gamma = gamma;
  c.sigmaa = sigmaa;
  c.sigmab = sigmab;
  c.computed = true;
  ++c.quadratures;
}

// The code-1 form A x^-5 exp(-C x^-4), x = omega / REF, zero below 0.1 REF.
void OnePeak(std::int32_t n, std::span<const float> omega, std::span<float> s, float a, float c,
             float ref) {
  for (std::int32_t i = 0; i < n; ++i) {
    const float x = omega[At(i)] / ref;
    // With C = 1.25 the exponent at x = 0.1 is already -12500, so nothing is lost, and the
    // division by x^5 never meets a zero frequency.
    if (x < 0.1f) {
      s[At(i)] = 0.0f;
      continue;
    }
    const float x4 = x * x * x * x;
    s[At(i)] = a / (x4 * x) * std::exp(-c / x4);
  }
}

// Writes alpha g^2 omega^-5 exp(-1.25 x^-4) gamma^r, with the peak factor added in the exponent as
// r ln gamma. GAMMA must be positive for the logarithm; at 1 the term vanishes and the
// Pierson-Moskowitz shape is left.
void Jonswap(std::int32_t n, std::span<const float> omega, std::span<float> s, float alpha,
             float omegap, float gamma, float sigmaa, float sigmab, float g) {
  const float lng = std::log(gamma);
  for (std::int32_t i = 0; i < n; ++i) {
    const float w = omega[At(i)];
    const float x = w / omegap;
    if (x < 0.1f) {
      s[At(i)] = 0.0f;
      continue;
    }
    const float sigma = x < 1.0f ? sigmaa : sigmab;
    const float r = std::exp(-(x - 1.0f) * (x - 1.0f) / (2.0f * sigma * sigma));
    const float w2 = w * w;
    s[At(i)] = alpha * g * g / (w2 * w2 * w) * std::exp(r * lng - 1.25f / (x * x * x * x));
  }
}

// G0 of a component: 1 / ((1/M) Gamma((N-1)/M) (N/M)^(-(N-1)/M)).
float G0(float n, float m) {
  // For N = M = 4 this is 4 / Gamma(0.75) = 4 / 1.2254 = 3.264. N must exceed 1 to keep the
  // argument of the gamma function positive.
  const double gm = numlb::DGAMIC((n - 1.0) / m, 0.0);
  return static_cast<float>(1.0 / ((1.0 / m) * gm * std::pow(n / m, -(n - 1.0) / m)));
}

// Each component J (0 or 1) takes six consecutive slots: height, peak period, gamma, N, M, G0.
// EFSPTC reads them in this order.
void Component(std::span<float, 12> par, int j, float hs, float tp, float gamma, float n,
               float m) {
  const std::size_t o = static_cast<std::size_t>(6 * j);
  par[o] = hs;
  par[o + 1] = tp;
  par[o + 2] = gamma;
  par[o + 3] = n;
  par[o + 4] = m;
  par[o + 5] = G0(n, m);
}

// The parameters of both forms; SIMPLE gives N = M = 4 and the secondary
// wind sea's own peak period.
void TwoPeakParameters(bool simple, float hs, float tp, float g, std::span<float, 12> par) {
  const float tpf = 6.6f * std::cbrt(hs);
  const float gfac = 35.0f * (1.0f + 3.5f * std::exp(-hs));
  const float nw = simple ? 4.0f : 0.5f * std::sqrt(hs) + 3.2f;
  // At or below tpf the wind sea dominates, above it the swell. Both branches give r = 1 at tp =
  // tpf, so the split is continuous there. Heights combine by squares: hs = 8 and tp = 10 give tpf
  // = 13.2, eps = 0.424 and r = 0.846, hence 6.77 for the main part and 4.27 for the other, and
  // 6.77^2 + 4.27^2 is again 64.
  if (tp <= tpf) {
    const float den = tpf - 2.0f * std::sqrt(hs);
    const float eps = den != 0.0f ? (tpf - tp) / den : 0.0f;
    const float r = 0.3f * std::exp(-(eps / 0.5f) * (eps / 0.5f)) + 0.7f;
    const float gamma = gfac * std::pow(kTwoPi * hs * r / (g * tp * tp), 0.857f);
    Component(par, 0, hs * r, tp, gamma, nw, 4.0f);
    Component(par, 1, hs * std::sqrt(std::max(1.0f - r * r, 0.0f)), tpf + 2.0f, 1.0f, nw, 4.0f);
    return;
  }
  const float eps = (tp - tpf) / (25.0f - tpf);
  const float r = 0.4f * std::exp(-(eps / 0.3f) * (eps / 0.3f)) + 0.6f;
  const float gamma =
      gfac * std::pow(kTwoPi * hs / (g * tpf * tpf), 0.857f) * (1.0f + 6.0f * eps);
  Component(par, 0, hs * r, tp, gamma, nw, 4.0f);
  const float hw = hs * std::sqrt(std::max(1.0f - r * r, 0.0f));
  if (simple) {
    Component(par, 1, hw, 6.6f * std::cbrt(hw), 1.0f, 4.0f, 4.0f);
    return;
  }
  const float m2 = 4.0f * (1.0f - 0.7f * std::exp(-hs / 3.0f));
  const float g0 = G0(nw, m2);
  const float s4 = 0.08f * (1.0f - std::exp(-hs / 3.0f));
  // Without a secondary height the power would divide by zero; the period is then only a
  // placeholder, as FullForm skips a component of height 0.
  const float tpw = hw > 0.0f
                        ? std::pow(16.0f * s4 * std::pow(0.4f, nw) / (g0 * hw * hw), -1.0f / (nw - 1.0f))
                        : tpf;
  Component(par, 1, hw, tpw, 1.0f, nw, m2);
}

// The full form at the frequencies OMEGA: each component normalised to
// its own height, then the sum to HS.
void FullForm(std::span<const float, 12> par, std::int32_t n, std::span<const float> omega,
              std::span<float> s, float hs, float tp, float& tz) {
  std::fill(s.begin(), s.begin() + n, 0.0f);
  std::vector<float> part(At(n));
  for (int j = 0; j < 2; ++j) {
    const std::span<const float, 6> c = par.subspan(static_cast<std::size_t>(6 * j)).first<6>();
    if (c[0] <= 0.0f || c[1] <= 0.0f) continue;  // an absent component
    std::fill(part.begin(), part.end(), 0.0f);
    std::int32_t st = 0;
    float tzc = 0.0f;
    // Only the bare shape is wanted here, as the next call sets the height. The component's own
    // period tzc is not used.
    EFSPTC(false, c, n, omega, part, st);
    EFSPNZ(n, omega, c[0], c[1], part, tzc, st);
    for (std::int32_t i = 0; i < n; ++i) s[At(i)] += part[At(i)];
  }
  // The sum is scaled once more so that its height on this grid is HS, and TZ is taken from the
  // combined spectrum.
  std::int32_t st = 0;
  EFSPNZ(n, omega, hs, tp, s, tz, st);
}

}  // namespace

void EFTHP1(float hs, float tp, float g, std::span<float, 12> par, std::int32_t& status) {
  TwoPeakParameters(false, hs, tp, g, par);
  status = 0;
}

void EFTHP2(float hs, float tp, float g, std::span<float, 12> par, std::int32_t& status) {
  TwoPeakParameters(true, hs, tp, g, par);
  status = 0;
}

// Adds to S rather than overwriting it, and leaves S alone at frequencies not above 0. With SIMPLE
// false the scale is 1 and the result has no height until EFSPNZ has run.
void EFSPTC(bool simple, std::span<const float, 6> par, std::int32_t n,
            std::span<const float> omega, std::span<float> s, std::int32_t& status) {
  status = 0;
  n = std::max<std::int32_t>(0, std::min<std::int32_t>({n, static_cast<std::int32_t>(omega.size()),
                                                        static_cast<std::int32_t>(s.size())}));
  const float hs = par[0], tp = par[1], gamma = par[2], nn = par[3], m = par[4], g0 = par[5];
  float scale = 1.0f;
  if (simple) {
    // Offsets the area that the peak factor adds: 1 at gamma = 1, and about 0.715 at gamma = 3.3,
    // from (1 + 1.1 * 1.235) / 3.3.
    const float agamma =
        gamma <= 1.0f ? 1.0f / gamma
                      : (1.0f + 1.1f * std::pow(std::log(gamma), 1.19f)) / gamma;
    scale = hs * hs * tp / (16.0f * kTwoPi) * agamma;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const float f = omega[At(i)] * tp / kTwoPi;
    if (f <= 0.0f) continue;
    const float sigma = f < 1.0f ? 0.07f : 0.09f;
    const float peak = std::pow(gamma, std::exp(-(f - 1.0f) * (f - 1.0f) / (2.0f * sigma * sigma)));
    s[At(i)] += scale * g0 * std::pow(f, -nn) * std::exp(-(nn / m) * std::pow(f, -m)) * peak;
  }
}

// The moments are taken over fn = omega tp / 2 pi, so the period is tp sqrt(m0 / m2). The floors
// on m2 and hsn keep an all-zero spectrum at zero, with TZ 0, instead of dividing by zero.
void EFSPNZ(std::int32_t n, std::span<const float> omega, float hs, float tp, std::span<float> s,
            float& tz, std::int32_t& status) {
  status = 0;
  n = Count(n, omega, s);
  std::vector<float> fn(At(n));
  for (std::int32_t i = 0; i < n; ++i) fn[At(i)] = omega[At(i)] * tp / kTwoPi;
  float m0 = 0, m1 = 0, m2 = 0, m4 = 0, sig = 0, t = 0, eps = 0;
  EFMOMS(n, fn, fn, s, m0, m1, m2, m4, sig, t, eps);
  if (m2 <= 0.0f) m2 = 1e-6f;
  tz = tp * std::sqrt(std::max(m0, 0.0f) / m2);
  float hsn = 4.0f * std::sqrt(std::max(m0, 0.0f));
  if (hsn <= 0.0f) hsn = 1.0f;
  // The last divisor turns the area over fn into one over omega, because d omega = (2 pi / tp) d
  // fn; the area over omega then equals hs^2 / 16.
  const float factor = (hs / hsn) * (hs / hsn) / (kTwoPi / tp);
  for (std::int32_t i = 0; i < n; ++i) s[At(i)] *= factor;
}

// START computes the component parameters into efcomn.gridPar; later calls without it reuse them,
// so the first call for a sea state must set it. HS and TP are still needed each time for the
// normalisation, which covers only the N points of this call.
void EFSPT3(float g, bool start, std::int32_t n, float omega1, float step, std::span<float> s,
            float hs, float tp) {
  n = std::max<std::int32_t>(0, std::min<std::int32_t>(n, static_cast<std::int32_t>(s.size())));
  if (start) TwoPeakParameters(false, hs, tp, g, efcomn.gridPar);
  std::vector<float> omega(At(n));
  for (std::int32_t i = 0; i < n; ++i) omega[At(i)] = omega1 + static_cast<float>(i) * step;
  float tz = 0.0f;
  FullForm(efcomn.gridPar, n, omega, s, hs, tp, tz);
}

// Codes 1, 2, 4, 11 and 12 leave STATUS as the caller set it; the two-peak codes set 0 and an
// unknown code -1 with S untouched. Which of the reference arguments are inputs depends on the
// code: 11 derives height and period from U, 12 from ALPHA and OMEGAP.
void EFSPEC(std::int32_t code, std::int32_t n, std::span<const float> omega, std::span<float> s,
            float& hs, float& tz, float& alpha, float& omegap, float u, float gamma, float sigmaa,
            float sigmab, float g, std::int32_t& status) {
  n = Count(n, omega, s);
  switch (code) {
    case 1:
      omegap = 4.4610615f / tz;
      // The integral over omega is a omegap / (4 * 1.25), so 0.3125 / 5 = 1/16 gives hs^2 / 16.
      OnePeak(n, omega, s, 0.3125f * hs * hs / omegap, 1.25f, omegap);
      return;
    case 11: {
      omegap = 0.87716323f * g / u;
      hs = 0.10462288f * (2.0f * u * u) / g;
      alpha = 0.0081f;
      tz = 4.4610615f / omegap;
      // 0.0081 g^2 omega^-5 = (0.0081 g^2 / omega_p^5) x^-5
      const float wp5 = omegap * omegap * omegap * omegap * omegap;
      OnePeak(n, omega, s, 0.0081f * g * g / wp5, 1.25f, omegap);
      return;
    }
    case 4: {
      const float omegaz = kTwoPi / tz;
      // With these constants the zeroth and first moments over x are equal, so TZ acts here as the
      // mean period 2 pi m0 / m1.
      omegap = 0.77177143f * omegaz;
      OnePeak(n, omega, s, 0.11086766f * hs * hs / omegaz, 0.44347063f, omegaz);
      return;
    }
    case 2:
    case 12: {
      JonswapMoments(gamma, sigmaa, sigmab);
      const double m0 = efcomn.jonswap.m0, m2 = efcomn.jonswap.m2;
      if (code == 2) {
        // Solves tz = 2 pi sqrt(m0 / m2) / omegap for the peak; alpha then follows from hs^2 / 16
        // = alpha g^2 m0 / omegap^4, where 9.869605 is pi squared. Code 12 uses the same two
        // relations the other way round.
        omegap = static_cast<float>(std::sqrt(m0 / m2) * (kTwoPi / tz));
        const double q = hs * 9.869605f / (g * tz * tz);
        alpha = static_cast<float>(q * q * m0 / (m2 * m2));
      } else {
        hs = static_cast<float>(4.0 * g * std::sqrt(alpha * m0) / (omegap * omegap));
        tz = static_cast<float>(6.2831854820251465 * std::sqrt(m0 / m2) / omegap);
      }
      Jonswap(n, omega, s, alpha, omegap, gamma, sigmaa, sigmab, g);
      return;
    }
    case 3:
    case 5:
    case 6: {
      const float tp = kTwoPi / omegap;
      std::array<float, 12> par{};
      if (code == 6) {
        const float step = n > 0 ? (omega[At(n - 1)] - omega[0]) / static_cast<float>(n) : 0.0f;
        EFSPT3(g, true, n, n > 0 ? omega[0] : 0.0f, step, s, hs, tp);
      } else if (code == 3) {
        std::int32_t st = 0;
        EFTHP1(hs, tp, g, par, st);
        FullForm(par, n, omega, s, hs, tp, tz);
      } else {
        std::int32_t st = 0;
        EFTHP2(hs, tp, g, par, st);
        std::fill(s.begin(), s.begin() + n, 0.0f);
        for (int j = 0; j < 2; ++j)
          EFSPTC(true, std::span<const float, 12>(par).subspan(static_cast<std::size_t>(6 * j)).first<6>(),
                 n, omega, s, st);
      }
      if (code != 3) {
        // EFSPNZ rescales what it is given, so a copy is passed: only TZ is wanted, and S keeps
        // its ordinates.
        std::vector<float> copy(s.begin(), s.begin() + n);
        std::int32_t st = 0;
        EFSPNZ(n, omega, hs, tp, copy, tz, st);
      }
      status = 0;
      return;
    }
    default: status = -1; return;
  }
}

void EFSPOH(std::int32_t n, std::span<const float> omega, float hs1, float tp1, float lambda1,
            float hs2, float tp2, float lambda2, float& hs, float& tz, std::span<float> s) {
  n = Count(n, omega, s);
  std::fill(s.begin(), s.begin() + n, 0.0f);
  const std::array<float, 2> h = {hs1, hs2}, tp = {tp1, tp2}, lam = {lambda1, lambda2};
  double m0 = 0.0, m2 = 0.0;
  std::vector<float> x(At(n)), part(At(n));
  for (std::size_t j = 0; j < 2; ++j) {
    std::fill(part.begin(), part.end(), 0.0f);
    if (tp[j] > 0.0f && lam[j] > 0.0f) {
      const double wp = kTwoPi / tp[j];
      const double gj = numlb::DGAMIC(lam[j], 0.0);
      const double q = (4.0 * lam[j] + 1.0) / 4.0;
      // For lambda = 1, q is 1.25 and the coefficient 0.3125 h^2 / wp, the same as for code 1. A
      // component with a period or lambda not above 0 adds nothing.
      const double c = std::pow(q, static_cast<double>(lam[j])) * h[j] * h[j] / (4.0 * wp * gj);
      for (std::int32_t i = 0; i < n; ++i) {
        const double xj = omega[At(i)] / wp;
        x[At(i)] = static_cast<float>(xj);
        if (xj <= 0.0) continue;
        part[At(i)] = static_cast<float>(c * std::pow(xj, -(4.0 * lam[j] + 1.0)) *
                                         std::exp(-q / (xj * xj * xj * xj)));
      }
      float a0 = 0, a1 = 0, a2 = 0, a4 = 0, sig = 0, t = 0, eps = 0;
      EFMOMS(n, x, x, part, a0, a1, a2, a4, sig, t, eps);
      // Back from x to omega: one factor wp from d omega, and two more in m2 from omega^2. HS and
      // TZ below therefore describe the spectrum as sampled.
      m0 += a0 * wp;
      m2 += a2 * wp * wp * wp;
    }
    for (std::int32_t i = 0; i < n; ++i) s[At(i)] += part[At(i)];
  }
  hs = static_cast<float>(4.0 * std::sqrt(std::max(m0, 0.0)));
  tz = m2 > 0.0 ? static_cast<float>(kTwoPi * std::sqrt(m0 / m2)) : 0.0f;
}

// A and B follow from the area hs^2 / 16 and the zero-crossing period. For L = 5 and NEXP = 4, A
// is hs^2 wz^4 / (4 pi) and B is wz^4 / pi. L must exceed 3, or the second moment does not exist.
void EFSPGM(std::int32_t n, std::span<const float> omega, float hs, float tz, float l, float nexp,
            std::span<float> s) {
  n = Count(n, omega, s);
  const float g1 = static_cast<float>(numlb::DGAMIC((l - 1.0) / nexp, 0.0));
  const float g3 = static_cast<float>(numlb::DGAMIC((l - 3.0) / nexp, 0.0));
  const float wz = kTwoPi / tz;
  const float a = hs * hs / 16.0f * nexp * std::pow(wz, l - 1.0f) * std::pow(g1, (l - 3.0f) / 2.0f) /
                  std::pow(g3, (l - 1.0f) / 2.0f);
  const float b = std::pow(wz, nexp) * std::pow(g1 / g3, nexp / 2.0f);
  for (std::int32_t i = 0; i < n; ++i) {
    const float w = omega[At(i)];
    s[At(i)] = a * std::pow(w, -l) * std::exp(-b * std::pow(w, -nexp));
  }
}

// The same A and B as in EFSPGM but for a height of 1: the caller multiplies A by Hs^2, while B
// does not depend on it.
void EFGAMP(double tz, double l, double n, double& a, double& b) {
  const double g1 = numlb::DGAMMA((l - 1.0) / n);
  const double g3 = numlb::DGAMMA((l - 3.0) / n);
  // Logarithms keep large gamma values from overflowing in the separate powers; they need both
  // values positive.
  const double c = (g1 > 0.0 && g3 > 0.0)
                       ? n * std::exp((l - 3.0) / 2.0 * std::log(g1) - (l - 1.0) / 2.0 * std::log(g3))
                       : n * std::pow(g1, (l - 3.0) / 2.0) / std::pow(g3, (l - 1.0) / 2.0);
  const double wz = 6.283185307179586 / tz;
  a = c / 16.0 * std::pow(wz, l - 1.0);
  b = std::pow(wz, n) * std::pow(g1 / g3, n / 2.0);
}

}  // namespace sealb
