// The library's gamma functions in double precision: Gamma(x) by the
// Stirling series after an upward shift, and the upper incomplete gamma
// function by an asymptotic expansion (x > 25), a 20-point Gauss-Laguerre
// quadrature (5 < x <= 25) or the series of the lower function (x <= 5).
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "envfat/efnum.h"
#include "numlib/numlb.h"

namespace sealb {
namespace {

// The standard 20-point Gauss-Laguerre rule (weight e^-t on [0, inf)),
// formed once with the logarithms of its weights.
struct LaguerreRule {
  std::array<double, 20> nodes{}, weights{}, logWeights{};
  LaguerreRule() {
    std::array<double, 20> work{};
    const std::array<double, 2> ends{};
    numlb::GAUSSQ(6, 20, 0.0, 0.0, 0, ends, work, nodes, weights);
    for (std::size_t i = 0; i < weights.size(); ++i) logWeights[i] = std::log(weights[i]);
  }
};
const LaguerreRule& Laguerre() {
  static const LaguerreRule rule;
  return rule;
}

constexpr double kMaxExp = 85.0;
// ln(0.8856 x 2^-56) = -38.94, less a margin of 2 (a factor 7.4).
constexpr double kNegligibleLowerLog = -41.0;

}  // namespace

void EFGAMA(double x, double& value, std::int32_t& code) {
  if (x < 1e-38) {
    code = 1;
    return;
  }
  if (x > 34.0) {
    code = 2;
    return;
  }
  code = 0;
  double p = 1.0;
  while (x < 5.0) {
    p *= x;
    x += 1.0;
  }
  const double y = 1.0 / x;
  const double y2 = y * y;
  const double lng =
      (x - 0.5) * std::log(x) - x +
      y * (0.08333333333333333 -
           y2 * (0.002777777777777778 -
                 y2 * (0.0007936507936507937 - y2 * (0.0005952380952380953 - y2 / 1188.0))));
  value = std::exp(lng) / p * 2.5066282746310002;
}

void EFGAMX(double x, GammaAtX& at) {
  at.x = x;
  if (x <= 0.0) return;
  at.logX = std::log(x);
  if (x > 25.0) return;
  at.expMinusX = std::exp(-x);
  if (!(x > 5.0)) return;
  const LaguerreRule& rule = Laguerre();
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) at.logNodes[i] = std::log(rule.nodes[i] + x);
}

namespace {

// EFGAMI at a prepared x, with GAMMAA (Gamma(A) and its EFGAMA code) given
// or, when null, computed where the series needs it.
void UpperGamma(double a, const GammaAtX& at, const std::pair<double, std::int32_t>* gammaA, double& value,
                std::int32_t& code) {
  const double x = at.x;
  if (a <= 0.0) {
    code = 1;
    return;
  }
  if (x <= 0.0) {
    code = 2;
    return;
  }
  const double e = x - (a - 1.0) * at.logX;
  if (e > kMaxExp || e < -kMaxExp) {
    value = 0.0;
    code = 3;
    return;
  }
  if (x > 25.0) {
    const double b = a - 1.0;
    value = std::exp(-e) * (1.0 + b / x + b * (a - 2.0) / (x * x) +
                            b * (a - 2.0) * (a - 3.0) / (x * x * x));
    code = 0;
    return;
  }
  if (x > 5.0) {
    const LaguerreRule& rule = Laguerre();
    double sum = 0.0;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
      const double ex = (a - 1.0) * at.logNodes[i] + rule.logWeights[i];
      if (ex > kMaxExp) {
        value = 0.0;
        code = 3;
        return;
      }
      sum += std::exp(ex);
    }
    value = at.expMinusX * sum;
    code = 0;
    return;
  }
  double g = 0.0;
  std::int32_t gc = 0;
  if (gammaA != nullptr) {
    g = gammaA->first;
    gc = gammaA->second;
  } else {
    EFGAMA(a, g, gc);
  }
  if (gc != 0) {
    code = gc + 5;
    return;
  }
  // The lower part is sum x^a e^-x / a <= e^x x^a for a >= 1, and Gamma(a)
  // >= 0.8856: where its logarithm lies below that of 2^-56 Gamma(a) by a
  // margin far beyond every rounding, it is less than a quarter of the
  // spacing of the numbers at Gamma(a), and Gamma(a) less it rounds to
  // Gamma(a) itself.
  if (a >= 1.0 && a * at.logX + x < kNegligibleLowerLog) {
    value = g;
    code = 0;
    return;
  }
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 200; ++n) {
    term = term * x / (n + a);
    sum += term;
    if (std::abs(term / sum) < 0.0001 || term < 1e-35) break;
  }
  value = g - sum * std::pow(x, a) * at.expMinusX / a;
  code = 0;
}

}  // namespace

void EFGAMR(double x, GammaRootsAtX& at) {
  at.x = x;
  at.quadrature = x > 5.0 && x <= 25.0;
  at.fourthRoots = false;
  if (!at.quadrature) return;
  // The same e^-x and t_i + x as EFGAMX and the quadrature take.
  at.expMinusX = std::exp(-x);
  const LaguerreRule& rule = Laguerre();
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) at.shifted[i] = rule.nodes[i] + x;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) at.roots[i] = std::sqrt(at.shifted[i]);
}

bool EFGAMQ(double a, GammaRootsAtX& at, double& value, double& bound) {
  if (!at.quadrature) return false;
  const double quarters = 4.0 * (a - 1.0);
  if (!(quarters >= 0.0 && quarters <= 64.0) || quarters != std::floor(quarters)) return false;
  const int q = static_cast<int>(quarters);
  const int whole = q / 4;
  const bool half = (q & 2) != 0, quarter = (q & 1) != 0;
  const LaguerreRule& rule = Laguerre();
  if (quarter && !at.fourthRoots) {
    for (std::size_t i = 0; i < rule.nodes.size(); ++i) at.fourth[i] = std::sqrt(at.roots[i]);
    at.fourthRoots = true;
  }
  double sum = 0.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
    double p = rule.weights[i];
    if (half) p *= at.roots[i];
    if (quarter) p *= at.fourth[i];
    for (int k = 0; k < whole; ++k) p *= at.shifted[i];
    sum += p;
  }
  value = at.expMinusX * sum;
  // How far EFGAMI's value may lie from this one.  With h = a - 1 <= 16,
  // (t_i + x) <= 91.6 and ln w_i < 0, no exponent h ln(t_i + x) + ln w_i
  // exceeds 73 (EFGAMI's code stays 0) nor falls below -64.  Each of
  // EFGAMI's terms is exp of an exponent whose rounding (of the logarithm of
  // the node, of h times it, of the sum with ln w_i, the error of ln w_i
  // itself) is at most 4e-14, the exponential one unit in the last place
  // more; each term here has at most 21 roundings of one half unit, 2.4e-15.
  // Summing twenty positive terms adds 2.2e-15 relative to each, and the
  // product with e^-x 1.2e-16.  So the two values lie within 5e-14 of each
  // other, relative; the bound is twenty times that.
  bound = 1e-12 * value;
  return true;
}

void EFGAMK(double a, GammaOfA& g) {
  g.a = a;
  g.gamma = 0.0;
  EFGAMA(a, g.gamma, g.code);
  const double twice = 2.0 * a;
  g.halves = twice >= 2.0 && twice <= 66.0 && twice == std::floor(twice) ? static_cast<int>(twice) : -1;
  for (std::size_t n = 0; n < g.reciprocals.size(); ++n) g.reciprocals[n] = 1.0 / (static_cast<double>(n + 1) + a);
}

bool EFGAMS(const GammaOfA& g, double x, double expMinusX, double& value, double& bound) {
  const double a = g.a;
  if (!(x > 0.0 && x <= 5.0) || !(a > 0.0) || g.code != 0) return false;
  // ln x lies in [(e2 - 1) ln 2, e2 ln 2) for x = f 2^e2: EFGAMI's
  // exponent x - (a - 1) ln x must be surely inside its limits, and the
  // lower part surely not below the last bit of Gamma(a).
  constexpr double kLn2 = 0.6931471805599453;
  const int e2 = BinaryExponent(x);
  const double lnLow = (e2 - 1) * kLn2, lnHigh = e2 * kLn2, h = a - 1.0;
  const double eLow = x - std::max(h * lnLow, h * lnHigh), eHigh = x - std::min(h * lnLow, h * lnHigh);
  if (!(eLow > -kMaxExp + 1e-6 && eHigh < kMaxExp - 1e-6)) return false;
  if (a >= 1.0 && !(a * lnLow + x > kNegligibleLowerLog + 1e-6)) return false;
  // The series of the lower part with the reciprocals; EFGAMI divides by
  // n + a.  Either rounds three times a step, so that the n-th terms lie
  // within 6n half units in the last place of each other and the partial
  // sums, with the n roundings of either sum, within 2e-13 relative for n
  // up to 200: where a stop test falls within 1e-12 of its limit, EFGAMI's
  // may go the other way.
  constexpr double kNear = 1e-12;
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 200; ++n) {
    term *= x * g.reciprocals[static_cast<std::size_t>(n - 1)];
    sum += term;
    const double limit = 0.0001 * sum;
    if (term < limit * (1.0 - kNear) || term < 1e-35 * (1.0 - kNear)) break;
    if (!(term > limit * (1.0 + kNear)) || !(term > 1e-35 * (1.0 + kNear))) return false;
  }
  // x^a: the products and the root round at most a + 2 times, pow once.
  double power = 0.0;
  if (g.halves >= 0) {
    power = (g.halves & 1) != 0 ? std::sqrt(x) : 1.0;
    for (int n = 0; n < g.halves / 2; ++n) power *= x;
  } else {
    power = std::pow(x, a);
  }
  const double lower = sum * power * expMinusX / a;
  value = g.gamma - lower;
  // The lower parts lie within 2e-13 of each other, relative; the bound is
  // ten times that.
  bound = 2e-12 * std::abs(lower);
  return true;
}

void EFGAMI(double a, double x, double& value, std::int32_t& code) {
  GammaAtX at;
  EFGAMX(x, at);
  UpperGamma(a, at, nullptr, value, code);
}

void EFGAMI(double a, double x, double gammaA, std::int32_t gammaCode, double& value, std::int32_t& code) {
  GammaAtX at;
  EFGAMX(x, at);
  EFGAMI(a, at, gammaA, gammaCode, value, code);
}

void EFGAMI(double a, const GammaAtX& at, double gammaA, std::int32_t gammaCode, double& value,
            std::int32_t& code) {
  const std::pair<double, std::int32_t> known{gammaA, gammaCode};
  UpperGamma(a, at, &known, value, code);
}

}  // namespace sealb
