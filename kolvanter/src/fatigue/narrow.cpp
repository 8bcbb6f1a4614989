// Narrow-band fatigue of one sea state: the stress response is a Gaussian
// process with Rayleigh-distributed peaks, its mean zero up-crossing
// period 2 pi sqrt(m0 / m2).  The damage on an SN curve of up to three
// segments N = A_k S^-m_k is the sum over the segments of
// (sigma_R^m_k / A_k) times the part of Gamma(m_k / 2 + 1) that the
// segment's ranges cover, sigma_R = 2 sqrt(2 m0), the range distribution
// P(range > S) = exp(-(S / sigma_R)^2).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "envfat/efnum.h"
#include "envfat/sealb.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"

namespace kolvanter::fatigue {

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kOneOverTwoPi = 0.15915494309189535;

void Level2(std::string_view text) {
  notika::MSGPUT(text);
  notika::MSGUSE(2);
}

}  // namespace

NarrowBandCurve NarrowBandPrepare(std::span<const float> par) {
  NarrowBandCurve c;
  if (par.size() < 10) return c;
  c.usable = true;
  c.slope = {par[0], par[4], par[8]};
  c.s12 = par[1];
  c.s23 = par[5];
  c.lnA = {kLn10 * par[3], kLn10 * par[7], kLn10 * par[9]};
  // A third slope that only continues the second is no segment of its own.
  if (sealb::SnSecondRunsOn(par.first<sealb::kSnParams>())) {
    c.slope[2] = 0.0f;
    c.lnA[2] = 0.0;
  }
  // The curve's case: the segments that do damage, whether the last ends
  // at a cut-off, and the slope and intersection that must be sound.
  float mustSlope = 0.0f, mustCross = 1.0f;
  if (c.slope[1] < 1e-10f) {
    c.kind = c.s12 != 0.0f ? NarrowBandCurve::kA1 : NarrowBandCurve::kA2;
    mustSlope = c.kind == NarrowBandCurve::kA1 ? c.slope[1] : c.slope[0];
    mustCross = c.kind == NarrowBandCurve::kA1 ? c.s12 : 1.0f;
  } else if (c.slope[2] < 1e-10f) {
    c.kind = c.s23 != 0.0f ? NarrowBandCurve::kB1 : NarrowBandCurve::kB2;
    mustSlope = c.kind == NarrowBandCurve::kB1 ? c.slope[2] : c.slope[1];
    mustCross = c.kind == NarrowBandCurve::kB1 ? c.s23 : c.s12;
  } else {
    c.kind = NarrowBandCurve::kC;
    mustSlope = c.slope[2];
    mustCross = c.s23;
  }
  c.refusal = mustSlope < 0.0f ? 1 : mustCross <= 0.0f ? 2 : 0;
  // Gamma(m_k / 2 + 1) of every segment, as the incomplete ones need it.
  for (std::size_t k = 0; k < 3; ++k) sealb::EFGAMA(c.slope[k] / 2.0 + 1.0, c.gamma[k], c.gammaCode[k]);
  // sigma_R^m / A by products where 2m is a whole number: 1 / A once; the
  // reciprocals of the series of each a once.
  for (std::size_t k = 0; k < 3; ++k) {
    sealb::EFGAMK(c.slope[k] / 2.0 + 1.0, c.series[k]);
    const float twice = 2.0f * c.slope[k];
    c.halves[k] = twice >= 0.0f && twice <= 64.0f && twice == std::floor(twice) ? static_cast<int>(twice) : -1;
    c.inverseA[k] = std::exp(-c.lnA[k]);
    if (!(c.inverseA[k] >= std::numeric_limits<double>::min() && c.inverseA[k] <= std::numeric_limits<double>::max()))
      c.halves[k] = -1;
  }
  return c;
}

namespace {

// What every evaluation of a sea state's damage forms first: sigma_R and
// the seconds of the life.
struct SeaStateTerms {
  double sigmaR, ts;
  SeaStateTerms(float t, float m0)
      : sigmaR(2.0 * static_cast<double>(std::sqrt(2.0f * m0))), ts(static_cast<double>(t) * 3.1536e7) {}
  double X(double s) const { return (s / sigmaR) * (s / sigmaR); }
  static double Alpha(const NarrowBandCurve& c, std::size_t k) { return c.slope[k] / 2.0 + 1.0; }
};

// The damage of a sea state as DamageInDouble gives it, but with every
// incomplete gamma of the quadrature range at a slope that EFGAMQ serves
// taken by products and roots, those of the series range by EFGAMS
// where it is sure of the series, every segment's sigma_R^m / A by products
// and a root where 2m is a whole number, and Gamma(a, x) = 0 with code 3
// taken without the logarithm of x where the exponent is surely out of
// range; the other gammas and weights are those of DamageInDouble.  The
// distance of each value from that of DamageInDouble is carried into a
// bound on the sum.  When every sum within the bound gives the same
// single-precision damage, that damage is the one that DamageInDouble
// gives (the products and the rounding to single precision never
// decrease with the sum), and it is taken with DamageInDouble's status;
// otherwise, and where a gamma fails, false and nothing set.
bool QuickDamage(const NarrowBandCurve& c, const SeaStateTerms& st, float m0, float m2, float& d,
                 std::int32_t& status) {
  using Kind = NarrowBandCurve::Kind;
  const double sigmaR = st.sigmaR;
  if (!(sigmaR >= std::numeric_limits<double>::min() && sigmaR <= std::numeric_limits<double>::max())) return false;
  // sigma_R^m_k / A_k, and a bound on its distance from exp(m_k ln sigma_R
  // - ln A_k) relative to it.
  double lnSigma = 0.0;
  bool lnKnown = false;
  // |ln sigma_R| below (|e| + 1) ln 2 for sigma_R = f 2^e.
  const double lnBound = (std::abs(sealb::BinaryExponent(sigmaR)) + 1) * 0.6931471805599453;
  const auto weight = [&](std::size_t k, double& w, double& beta) {
    const int halves = c.halves[k];
    if (halves < 0) {
      if (!lnKnown) lnSigma = std::log(sigmaR);
      lnKnown = true;
      w = std::exp(c.slope[k] * lnSigma - c.lnA[k]);
      beta = 0.0;
      return std::isfinite(w);
    }
    double p = (halves & 1) != 0 ? std::sqrt(sigmaR) : 1.0;
    for (int n = 0; n < halves / 2; ++n) p *= sigmaR;
    w = p * c.inverseA[k];
    // exp(m ln sigma - ln A): the logarithm one unit in the last place off,
    // m times it and the difference rounded, the exponential one unit more;
    // here at most halves / 2 + 3 roundings and 1/A one unit off.  Twice
    // their sum.
    beta = (4.0 * c.slope[k] * lnBound + 2.0 * std::abs(c.lnA[k]) + halves + 16.0) * 0x1p-52;
    return w >= std::numeric_limits<double>::min() && w <= std::numeric_limits<double>::max();
  };
  // The incomplete gammas at each intersection share what they take from x.
  struct AtX {
    double x = 0.0, expMinusX = 0.0;
    bool roots = false, logs = false, expKnown = false;
    sealb::GammaRootsAtX r;
    sealb::GammaAtX l;
  } x12, x23;
  x12.x = st.X(c.s12);
  if (c.kind == Kind::kB1 || c.kind == Kind::kC) x23.x = st.X(c.s23);
  std::int32_t last = 0;
  // Gamma(a_k, x) and the bound on its distance from EFGAMI's value; false
  // where EFGAMI fails (DamageInDouble reports it).
  const auto upper = [&](std::size_t k, AtX& at, double& v, double& b) {
    const double a = SeaStateTerms::Alpha(c, k), x = at.x;
    b = 0.0;
    if (x > 5.0 && x <= 25.0) {
      if (!at.roots) sealb::EFGAMR(x, at.r);
      at.roots = true;
      last = 0;
      return sealb::EFGAMQ(a, at.r, v, b);
    }
    if (x > 25.0 && a > 0.0) {
      // e = x - (a - 1) ln x > 85 for certain, ln x < e2 ln 2 for x = f 2^e2;
      // EFGAMI reports an a not above 0 before it looks at e.
      const int e2 = sealb::BinaryExponent(x);
      const double h = std::max(a - 1.0, 0.0);
      if (x - h * e2 * 0.6931471805599453 > 85.0 + 1e-9 * (x + h * e2) + 1e-6) {
        v = 0.0;
        last = 3;
        return true;
      }
    }
    if (x > 0.0 && x <= 5.0) {
      if (!at.expKnown) at.expMinusX = std::exp(-x);
      at.expKnown = true;
      last = 0;
      if (sealb::EFGAMS(c.series[k], x, at.expMinusX, v, b)) return true;
    }
    if (!at.logs) sealb::EFGAMX(x, at.l);
    at.logs = true;
    sealb::EFGAMI(a, at.l, c.gamma[k], c.gammaCode[k], v, last);
    if (last == 3) v = 0.0;
    return last == 0 || last == 3;
  };
  // Adds w_k (the sum of PARTS) to the damage sum with the bound of its
  // distance: the weight's, the gammas' BOUNDS and the roundings of the sum.
  double sum = 0.0, spread = 0.0;
  const auto add = [&](std::size_t k, double part, double size, double bounds) {
    double w = 0.0, beta = 0.0;
    if (!weight(k, w, beta)) return false;
    sum += w * part;
    spread += 1.01 * w * ((beta + 1e-12) * size + bounds);
    return true;
  };
  double gi = 0.0, gj = 0.0, bi = 0.0, bj = 0.0;
  if (c.kind == Kind::kA2) {
    if (c.gammaCode[0] != 0 || !add(0, c.gamma[0], std::abs(c.gamma[0]), 0.0)) return false;
  } else {
    bool skip = false;
    if (c.kind == Kind::kB2 || c.kind == Kind::kC) {
      const std::size_t k = c.kind == Kind::kB2 ? 1 : 2;
      if (c.gammaCode[k] != 0 || !upper(k, c.kind == Kind::kB2 ? x12 : x23, gi, bi) ||
          !add(k, c.gamma[k] - gi, std::abs(c.gamma[k]) + std::abs(gi), bi))
        return false;
      skip = last == 3;
    }
    if (!skip && (c.kind == Kind::kB1 || c.kind == Kind::kC)) {
      if (!upper(1, x23, gi, bi) || !upper(1, x12, gj, bj) || !add(1, gi - gj, std::abs(gi) + std::abs(gj), bi + bj)) return false;
    }
    if (!skip && (!upper(0, x12, gi, bi) || !add(0, gi, std::abs(gi), bi))) return false;
  }
  const double scale = kOneOverTwoPi * static_cast<double>(std::sqrt(m2 / m0)) * st.ts;
  if (!std::isfinite(sum) || !std::isfinite(spread) || !std::isfinite(scale)) return false;
  const float low = static_cast<float>(scale * (sum - spread)), high = static_cast<float>(scale * (sum + spread));
  if (std::bit_cast<std::uint32_t>(low) != std::bit_cast<std::uint32_t>(high)) return false;
  d = low;
  status = last == 3 ? 1 : 0;
  return true;
}

// No damage (status -1) from a response too small or a curve without its
// ten values; kNarrowBandRefused for a curve refused for its slope or
// intersection.
bool Refused(const NarrowBandCurve& c, float m0, std::int32_t& status) {
  if (m0 <= 10.0f * numlb::kEpsSingle || !c.usable) {
    status = -1;
    return true;
  }
  if (c.refusal != 0) {
    status = kNarrowBandRefused;
    return true;
  }
  return false;
}

// The damage from EFGAMI's values of every incomplete gamma.
void DamageInDouble(const NarrowBandCurve& c, const SeaStateTerms& st, float m0, float m2, float& d,
                    std::int32_t& status) {
  const double ts = st.ts;
  const auto x = [&](double s) { return st.X(s); };
  const auto alpha = [&](std::size_t k) { return SeaStateTerms::Alpha(c, k); };
  const double lnSigma = std::log(st.sigmaR);
  const auto w = [&](std::size_t k) { return std::exp(c.slope[k] * lnSigma - c.lnA[k]); };
  using Kind = NarrowBandCurve::Kind;

  std::int32_t ierr1 = 0, ierr2 = 0, last = 0;
  // The segments that end at one intersection share what its incomplete
  // gammas take from x alone; every gamma at S23 comes before those at S12.
  sealb::GammaAtX shared;
  bool at12 = false, at23 = false;
  const auto at = [&](bool intersection12) -> const sealb::GammaAtX& {
    bool& ready = intersection12 ? at12 : at23;
    if (!ready) sealb::EFGAMX(x(intersection12 ? c.s12 : c.s23), shared);
    at12 = intersection12;
    at23 = !intersection12;
    return shared;
  };
  // One incomplete gamma Gamma(a_k, x); false when it failed.
  const auto upper = [&](std::size_t k, const sealb::GammaAtX& xv, double& v) {
    v = 0.0;
    sealb::EFGAMI(alpha(k), xv, c.gamma[k], c.gammaCode[k], v, last);
    if (last == 3) {
      v = 0.0;
      return true;
    }
    if (last == 0) return true;
    ierr2 = last;
    if (last >= 6) ierr1 = last - 5;
    return false;
  };
  const auto complete = [&](std::size_t k, double& v) {
    v = c.gamma[k];
    if (c.gammaCode[k] == 0) return true;
    ierr1 = c.gammaCode[k];
    return false;
  };
  double sum = 0.0, g = 0.0, gi = 0.0, gj = 0.0;
  bool ok = true, skip = false;
  if (c.kind == Kind::kA2) {
    ok = complete(0, g);
    sum = w(0) * g;
  } else {
    if (c.kind == Kind::kB2 || c.kind == Kind::kC) {
      const std::size_t k = c.kind == Kind::kB2 ? 1 : 2;
      ok = complete(k, g) && upper(k, at(c.kind == Kind::kB2), gi);
      sum = w(k) * (g - gi);
      skip = ok && last == 3;
    }
    if (ok && !skip && (c.kind == Kind::kB1 || c.kind == Kind::kC)) {
      ok = upper(1, at(false), gi) && upper(1, at(true), gj);
      sum += w(1) * (gi - gj);
    }
    if (ok && !skip) {
      ok = upper(0, at(true), gi);
      sum += w(0) * gi;
    }
  }
  if (!ok) {
    if (ierr2 == 1 || ierr2 == 2) {
      notika::MSGPUT("Argument in incomplete gamma function");
      notika::MSGPUT("is negative or zero");
      notika::MSGUSE(2);
    }
    notika::MSGPUT("Error in gamma function IERR1=$$$");
    notika::MSGFIN(ierr1);
    notika::MSGPUT("or in incomplete gamma IERR2=$$$");
    notika::MSGFIN(ierr2);
    notika::MSGUSE(2);
    status = kNarrowBandRefused;
    return;
  }
  const double rate = kOneOverTwoPi * static_cast<double>(std::sqrt(m2 / m0));
  d = static_cast<float>(rate * ts * sum);
  if (last == 3) status = 1;
}

}  // namespace

void NarrowBandDamage(const NarrowBandCurve& c, float t, float m0, float m2, float& d, std::int32_t& status) {
  d = 0.0f;
  status = 0;
  if (Refused(c, m0, status)) return;
  const SeaStateTerms st(t, m0);
  if (QuickDamage(c, st, m0, m2, d, status)) return;
  DamageInDouble(c, st, m0, m2, d, status);
}

void NarrowBandDamageInDouble(const NarrowBandCurve& c, float t, float m0, float m2, float& d,
                              std::int32_t& status) {
  d = 0.0f;
  status = 0;
  if (Refused(c, m0, status)) return;
  DamageInDouble(c, SeaStateTerms(t, m0), m0, m2, d, status);
}

void DELDAM(float t, float m0, float /*m1*/, float m2, std::span<const float> par, float& d,
            std::int32_t& status) {
  if (m0 <= 10.0f * numlb::kEpsSingle || par.size() < 10) {
    d = 0.0f;
    status = -1;
    return;
  }
  const NarrowBandCurve c = NarrowBandPrepare(par);
  NarrowBandDamage(c, t, m0, m2, d, status);
  if (status != kNarrowBandRefused) return;
  if (c.refusal != 0) Level2(NarrowBandRefusal(c));
  status = -1;
}

std::string_view NarrowBandRefusal(const NarrowBandCurve& c) {
  if (c.refusal == 1) return "Slope of SN-curve is negative or null";
  if (c.refusal == 2) return "S at intersection of SN-curve segments is negative or null";
  return {};
}

void RAYEXC(std::string_view option, float m0, float m2, float p, float t, std::int32_t nl,
            std::span<const float> levels, std::span<float> result, float& n) {
  if (m0 <= 1e-30f) return;
  const float sigma = std::sqrt(m0);
  const float tz = m2 > numlb::kEpsSingle ? 2.0f * numlb::kPiSingle * std::sqrt(m0 / m2) : 0.0f;
  n = tz > 1.0f ? t * kSecondsPerYear / tz * p : 0.0f;
  if (option.substr(0, 6) == "STRESS") {
    // Fewer than one cycle has no largest amplitude worth the name.
    if (!result.empty()) result[0] = n > 1.0f ? std::sqrt(2.0f * m0 * std::log(n)) : 0.0f;
  } else if (option.substr(0, 6) == "PROBEX") {
    const std::size_t k = std::min({static_cast<std::size_t>(std::max(nl, 0)), levels.size(), result.size()});
    for (std::size_t j = 0; j < k; ++j) {
      const float r = levels[j] / sigma;
      result[j] = tz <= 1e-30f || sigma <= 1e-30f ? 0.0f : n * std::exp(-0.5f * r * r);
    }
  }
}

}  // namespace kolvanter::fatigue
