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

#include "envfat/efnum.h"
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
  return c;
}

namespace {

// What every evaluation of a sea state's damage forms first: sigma_R,
// its logarithm and the seconds of the life.
struct SeaStateTerms {
  double sigmaR, lnSigma, ts;
  SeaStateTerms(float t, float m0)
      : sigmaR(2.0 * static_cast<double>(std::sqrt(2.0f * m0))),
        lnSigma(std::log(sigmaR)),
        ts(static_cast<double>(t) * 3.1536e7) {}
  double X(double s) const { return (s / sigmaR) * (s / sigmaR); }
  double W(const NarrowBandCurve& c, std::size_t k) const { return std::exp(c.slope[k] * lnSigma - c.lnA[k]); }
  static double Alpha(const NarrowBandCurve& c, std::size_t k) { return c.slope[k] / 2.0 + 1.0; }
};

// The damage of a sea state whose incomplete gammas all lie in the
// quadrature range at slopes that EFGAMQ serves: the same sum of the
// segments from EFGAMQ's values, with the distance of each from EFGAMI's
// carried into a bound on the sum.  When every sum within the bound gives
// the same single-precision damage, that damage is the one that EFGAMI's
// values give (the products and the rounding to single precision never
// decrease with the sum), and it is taken; otherwise, and for every other
// sea state, false and nothing set.  No incomplete gamma of that range has
// code 3, so the status is 0.
bool QuadratureDamage(const NarrowBandCurve& c, const SeaStateTerms& st, float m0, float m2, float& d) {
  using Kind = NarrowBandCurve::Kind;
  if (c.kind == Kind::kA1 || c.kind == Kind::kA2) return false;
  const bool second = c.kind == Kind::kB2 || c.kind == Kind::kC;
  const std::size_t k = c.kind == Kind::kB2 ? 1 : 2;
  if (second && c.gammaCode[k] != 0) return false;
  sealb::GammaRootsAtX at12, at23;
  sealb::EFGAMR(st.X(c.s12), at12);
  if (!at12.quadrature) return false;
  const bool need23 = c.kind != Kind::kB2;
  if (need23) {
    sealb::EFGAMR(st.X(c.s23), at23);
    if (!at23.quadrature) return false;
  }
  double sum = 0.0, size = 0.0, spread = 0.0;
  double gi = 0.0, gj = 0.0, bi = 0.0, bj = 0.0;
  if (second) {
    if (!sealb::EFGAMQ(st.Alpha(c, k), c.kind == Kind::kB2 ? at12 : at23, gi, bi)) return false;
    const double wk = st.W(c, k);
    sum = wk * (c.gamma[k] - gi);
    size = wk * (c.gamma[k] + gi);
    spread = wk * bi;
  }
  if (c.kind == Kind::kB1 || c.kind == Kind::kC) {
    if (!sealb::EFGAMQ(st.Alpha(c, 1), at23, gi, bi) || !sealb::EFGAMQ(st.Alpha(c, 1), at12, gj, bj)) return false;
    const double w1 = st.W(c, 1);
    sum += w1 * (gi - gj);
    size += w1 * (gi + gj);
    spread += w1 * (bi + bj);
  }
  if (!sealb::EFGAMQ(st.Alpha(c, 0), at12, gi, bi)) return false;
  const double w0 = st.W(c, 0);
  sum += w0 * gi;
  size += w0 * gi;
  spread += w0 * bi;
  // The roundings of forming the sum from either set of values differ by
  // a few units in the last place of its largest part, far inside 1e-12.
  const double e = spread + 1e-12 * size;
  const double scale = kOneOverTwoPi * static_cast<double>(std::sqrt(m2 / m0)) * st.ts;
  if (!std::isfinite(sum) || !std::isfinite(e) || !std::isfinite(scale)) return false;
  const float low = static_cast<float>(scale * (sum - e)), high = static_cast<float>(scale * (sum + e));
  if (std::bit_cast<std::uint32_t>(low) != std::bit_cast<std::uint32_t>(high)) return false;
  d = low;
  return true;
}

// No damage (status -1) from a response too small or a curve without its
// ten values; a curve refused for its slope or intersection is reported.
bool Refused(const NarrowBandCurve& c, float m0, std::int32_t& status) {
  if (m0 <= 10.0f * numlb::kEpsSingle || !c.usable) {
    status = -1;
    return true;
  }
  if (c.refusal != 0) {
    Level2(c.refusal == 1 ? "Slope of SN-curve is negative or null"
                          : "S at intersection of SN-curve segments is negative or null");
    status = -1;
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
  const auto w = [&](std::size_t k) { return st.W(c, k); };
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
    status = -1;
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
  if (QuadratureDamage(c, st, m0, m2, d)) return;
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
  NarrowBandDamage(NarrowBandPrepare(par), t, m0, m2, d, status);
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
