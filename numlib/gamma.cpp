// Gamma, log-gamma and the complementary incomplete gamma function, double
// precision.
//
// Chebyshev series on a reduced interval (GAMCS: gamma(1+y) - 0.9375 for
// 0 <= y < 1), Stirling's formula with a Chebyshev correction (ALGMCS) for
// large arguments, and series and continued fractions for the incomplete
// function.  The coefficient tables are the published ones of the public
// special-function collection.  Each routine derives its limits once, on
// its first call, from the machine constants of DMCONS.  Every error goes
// through SETERR and ends the program.
//
// A NaN argument is handed back as the result: none of the limits or
// series can be applied to it, and the integer parts that the routines take
// must not be formed from it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numlib/internal.h"
#include "numlib/numlb.h"

namespace numlb {

namespace {

using detail::Fail;
using detail::Sign;

constexpr double kSq2pil = 0.9189385332046728;    // log(sqrt(2 pi))
constexpr double kSqpi2l = 0.22579135264472744;   // log(sqrt(pi/2))
constexpr double kPi = 3.141592653589793;
constexpr double kEuler = 0.5772156649015329;

constexpr double kGamcs[42] = {
    +.8571195590989331421920062399942e-2,  +.4415381324841006757191315771652e-2,
    +.5685043681599363378632664588789e-1,  -.4219835396418560501012500186624e-2,
    +.1326808181212460220584006796352e-2,  -.1893024529798880432523947023886e-3,
    +.3606925327441245256578082217225e-4,  -.6056761904460864218485548290365e-5,
    +.1055829546302283344731823509093e-5,  -.1811967365542384048291855891166e-6,
    +.3117724964715322277790254593169e-7,  -.5354219639019687140874081024347e-8,
    +.9193275519859588946887786825940e-9,  -.1577941280288339761767423273953e-9,
    +.2707980622934954543266540433089e-10, -.4646818653825730144081661058933e-11,
    +.7973350192007419656460767175359e-12, -.1368078209830916025799499172309e-12,
    +.2347319486563800657233471771688e-13, -.4027432614949066932766570534699e-14,
    +.6910051747372100912138336975257e-15, -.1185584500221992907052387126192e-15,
    +.2034148542496373955201026051932e-16, -.3490054341717405849274012949108e-17,
    +.5987993856485305567135051066026e-18, -.1027378057872228074490069778431e-18,
    +.1762702816060529824942759660748e-19, -.3024320653735306260958772112042e-20,
    +.5188914660218397839717833550506e-21, -.8902770842456576692449251601066e-22,
    +.1527474068493342602274596891306e-22, -.2620731256187362900257328332799e-23,
    +.4496464047830538670331046570666e-24, -.7714712731336877911703901525333e-25,
    +.1323635453126044036486572714666e-25, -.2270999412942928816702313813333e-26,
    +.3896418998003991449320816639999e-27, -.6685198115125953327792127999999e-28,
    +.1146998663140024384347613866666e-28, -.1967938586345134677295103999999e-29,
    +.3376448816585338090334890666666e-30, -.5793070335782135784625493333333e-31};

constexpr double kAlgmcs[15] = {
    +.1666389480451863247205729650822e+0,  -.1384948176067563840732986059135e-4,
    +.9810825646924729426157171547487e-8,  -.1809129475572494194263306266719e-10,
    +.6221098041892605227126015543416e-13, -.3399615005417721944303330599666e-15,
    +.2683181998482698748957538846666e-17, -.2868042435334643284144622399999e-19,
    +.3962837061046434803679306666666e-21, -.6831888753985766870111999999999e-23,
    +.1429227355942498147573333333333e-24, -.3547598158101070547199999999999e-26,
    +.1025680058010470912000000000000e-27, -.3401102254316748799999999999999e-29,
    +.1276642195630062933333333333333e-30};

// Terms of the harmonic sum 1 + 1/2 + ... + 1/m added one by one to g;
// beyond them its asymptotic expansion is exact to the last digit.
constexpr double kHarmonicTerms = 1.0e6;

// Adds 1 + 1/2 + ... + 1/m to g for a whole m held as a double. The conversion to a 32-bit integer
// happens only up to kHarmonicTerms, so a huge m cannot overflow it; above that the logarithmic
// expansion takes over and the cost no longer grows with m.
void AddHarmonic(double& g, double m) {
  if (m <= kHarmonicTerms) {
    for (std::int32_t k = 1; k <= static_cast<std::int32_t>(m); ++k) g = g + 1.0 / k;
    return;
  }
  const double r = 1.0 / (m * m);
  g = g + (std::log(m) + kEuler + 0.5 / m - r * (1.0 / 12.0 - r / 120.0));
}

struct GammaLimits {
  std::int32_t ngam;
  double xmin, xmax, dxrel;
};

// The limits DGAMMA works within: series length, the arguments between which the result neither
// underflows nor overflows, and dxrel, the relative distance to a negative integer below which
// half the digits are lost.
const GammaLimits& DgammaLimits() {
  static const GammaLimits lim = [] {
    GammaLimits l{};
    l.ngam = INITDS(kGamcs, 42, 0.1f * static_cast<float>(DMCONS(3)));
    D9GAML(l.xmin, l.xmax);
    l.dxrel = std::sqrt(DMCONS(4));
    return l;
  }();
  return lim;
}

}  // namespace

std::span<const double> GamcsTable() { return kGamcs; }
std::span<const double> AlgmcsTable() { return kAlgmcs; }

// Sums a Chebyshev series by Clenshaw's recurrence, from the last coefficient used down to the
// first. The first coefficient counts half: with n = 2 the result is a[0]/2 + a[1]*x. Tables
// passed in must follow that convention.
double DCSEVL(double x, std::span<const double> a, std::int32_t n) {
  if (n < 1) Fail("DCSEVL  NUMBER OF TERMS LE 0", 2, 2);
  if (n > 1000) Fail("DCSEVL  NUMBER OF TERMS GT 1000", 3, 2);
  // The check leaves a margin of 0.1 beyond the interval, so an argument that rounding pushed
  // slightly past 1 still passes.
  if (x < -1.1 || x > 1.1) Fail("DCSEVL  X OUTSIDE (-1,+1)", 1, 1);
  double b0 = 0.0, b1 = 0.0, b2 = 0.0;
  const double twox = 2.0 * x;
  for (std::int32_t i = n; i >= 1; --i) {
    b2 = b1;
    b1 = b0;
    b0 = twox * b1 - b2 + a[i - 1];
  }
  return 0.5 * (b0 - b2);
}

// Finds how many leading terms are enough by adding magnitudes from the tail until they pass eta;
// the terms left out then sum to at most eta. For 0.5, 0.01, 0.001 and eta 0.005 the sum passes at
// the second coefficient, so the answer is 2.
std::int32_t INITDS(std::span<const double> os, std::int32_t nos, float eta) {
  if (nos < 1) Fail("INITDS  NUMBER OF COEFFICIENTS LT 1", 2, 2);
  float err = 0.0f;
  std::int32_t i = 1;
  for (std::int32_t ii = 1; ii <= nos; ++ii) {
    i = nos + 1 - ii;
    err = err + std::fabs(static_cast<float>(os[i - 1]));
    if (err > eta) break;
  }
  // Stopping at the very last coefficient means that the whole table is too short for the accuracy
  // asked.
  if (i == nos) Fail("INITDS  ETA MAY BE TOO SMALL", 1, 2);
  return i;
}

// Finds the range of DGAMMA by Newton's method on the logarithm of Stirling's formula, once for
// the smallest and once for the largest result. Each step divides by the derivative, with both
// parts multiplied by x, and the search ends when x moves by less than 0.005.
void D9GAML(double& xmin, double& xmax) {
  const double alnsml = std::log(DMCONS(1));
  xmin = -alnsml;
  bool found = false;
  for (int i = 1; i <= 10 && !found; ++i) {
    const double xold = xmin;
    const double xln = std::log(xmin);
    xmin = xmin - xmin * ((xmin + 0.5) * xln - xmin - 0.2258 + alnsml) / (xmin * xln + 0.5);
    found = std::fabs(xmin - xold) < 0.005;
  }
  if (!found) Fail("D9GAML  UNABLE TO FIND XMIN", 1, 2);
  // The search ran on the positive distance from 0, so the sign is turned here; the 0.01 moves the
  // limit inward to cover the error left by the stopping rule.
  xmin = -xmin + 0.01;

  const double alnbig = std::log(DMCONS(2));
  xmax = alnbig;
  found = false;
  for (int i = 1; i <= 20 && !found; ++i) {
    const double xold = xmax;
    const double xln = std::log(xmax);
    xmax = xmax - xmax * ((xmax - 0.5) * xln - xmax + 0.9189 - alnbig) / (xmax * xln - 0.5);
    found = std::fabs(xmax - xold) < 0.005;
  }
  if (!found) Fail("D9GAML  UNABLE TO FIND XMAX", 2, 2);
  xmax = xmax - 0.01;
  // For a negative x DGAMMA first forms gamma(|x|), so xmin must also keep |x| below xmax, or that
  // intermediate value would overflow.
  xmin = std::max(xmin, -xmax + 1.0);
}

// The amount by which log gamma(x) exceeds (x - 0.5) log x - x + log(sqrt(2 pi)), for x of at
// least 10. DGAMMA and DLNGAM add it to that formula.
double D9LGMC(double x) {
  struct Limits {
    std::int32_t nalgm;
    double xbig, xmax;
  };
  static const Limits lim = [] {
    Limits l{};
    l.nalgm = INITDS(kAlgmcs, 15, static_cast<float>(DMCONS(3)));
    l.xbig = 1.0 / std::sqrt(DMCONS(3));
    l.xmax = std::exp(std::min(std::log(DMCONS(2) / 12.0), -std::log(12.0 * DMCONS(1))));
    return l;
  }();
  if (std::isnan(x)) return x;
  if (x < 10.0) Fail("D9LGMC  X MUST BE GE 10", 1, 2);
  if (x >= lim.xmax) {
    Fail("D9LGMC  X SO BIG D9LGMC UNDERFLOWS", 2, 1);
    return 0.0;
  }
  if (x < lim.xbig) {
    const double r = 10.0 / x;
    // The series runs in (10/x) squared, mapped from 0..1 to -1..1: x = 10 gives 1 and x = 20
    // gives -0.5. From xbig on, the leading term 1/(12x) alone is accurate enough.
    return DCSEVL(2.0 * r * r - 1.0, kAlgmcs, lim.nalgm) / x;
  }
  return 1.0 / (12.0 * x);
}

double DGAMMA(double x) {
  const GammaLimits& lim = DgammaLimits();
  if (std::isnan(x)) return x;
  double y = std::fabs(x);
  if (y <= 10.0) {
    // Gamma(x) for -10 <= x <= 10: reduce to gamma(1+y), 0 <= y < 1.
    std::int32_t n = static_cast<std::int32_t>(x);
    // The conversion cuts toward zero, so a negative x needs one less: -2.5 gives n = -3 and y =
    // 0.5. A negative integer ends with y = 1, which the series still accepts.
    if (x < 0.0) n = n - 1;
    y = x - static_cast<double>(static_cast<float>(n));
    n = n - 1;
    double g = 0.9375 + DCSEVL(2.0 * y - 1.0, kGamcs, lim.ngam);
    if (n == 0) return g;
    if (n > 0) {
      for (std::int32_t i = 1; i <= n; ++i) g = g * (y + i);
      return g;
    }
    n = -n;
    if (x == 0.0) Fail("DGAMMA  X IS 0", 4, 2);
    // For x = -3 the steps above leave n = 5, and -3 + 3 is exactly 0. The test has to come before
    // the division loop, which would otherwise divide by zero.
    if (x < 0.0 && x + static_cast<double>(n - 2) == 0.0)
      Fail("DGAMMA  X IS A NEGATIVE INTEGER", 4, 2);
    // The truncation gives the integer nearest to a negative x: -2.001 gives -2, a distance of
    // 0.001, which is then taken relative to x.
    if (x < -0.5 && std::fabs((x - std::trunc(x - 0.5)) / x) < lim.dxrel)
      Fail("DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1, 1);
    // Steps down from gamma(1+y) by gamma(x) = gamma(x+1)/x. For x = -2.5 the divisors are -2.5,
    // -1.5, -0.5 and 0.5.
    for (std::int32_t i = 1; i <= n; ++i) g = g / (x + static_cast<double>(i - 1));
    // Next to 0 the quotient can pass the largest number.
    if (std::isinf(g)) Fail("DGAMMA  X SO BIG GAMMA OVERFLOWS", 3, 2);
    return g;
  }
  // |x| > 10: Stirling's formula with its correction, and reflection.
  if (x > lim.xmax) Fail("DGAMMA  X SO BIG GAMMA OVERFLOWS", 3, 2);
  if (x < lim.xmin) {
    Fail("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 2, 1);
    return 0.0;
  }
  const double g = std::exp((y - 0.5) * std::log(y) - y + kSq2pil + D9LGMC(y));
  if (x > 0.0) return g;
  if (std::fabs((x - std::trunc(x - 0.5)) / x) < lim.dxrel)
    Fail("DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER", 1, 1);
  const double sinpiy = std::sin(kPi * y);
  if (sinpiy == 0.0) Fail("DGAMMA  X IS A NEGATIVE INTEGER", 4, 2);
  // Reflection: g holds gamma(y) for y = -x, and the sine supplies the sign that alternates
  // between successive negative integers.
  return -kPi / (y * sinpiy * g);
}

// Log of |gamma(x)|; the sign is lost and DLGAMS recovers it. Past |x| = 10 it stays in logarithms
// throughout, so it works far outside the range where gamma itself can be represented.
double DLNGAM(double x) {
  static const double xmax = DMCONS(2) / std::log(DMCONS(2));
  static const double dxrel = std::sqrt(DMCONS(4));
  if (std::isnan(x)) return x;
  const double y = std::fabs(x);
  if (y <= 10.0) return std::log(std::fabs(DGAMMA(x)));
  if (y > xmax) Fail("DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS", 2, 2);
  if (x > 0.0) return kSq2pil + (x - 0.5) * std::log(x) - x + D9LGMC(y);
  const double sinpiy = std::fabs(std::sin(kPi * y));
  if (sinpiy == 0.0) Fail("DLNGAM  X IS A NEGATIVE INTEGER", 3, 2);
  // The logarithm of the reflection formula used in DGAMMA, with log(sqrt(pi/2)) gathering its
  // constants. The correction is subtracted because gamma(|x|) stands in the denominator.
  const double r = kSqpi2l + (x - 0.5) * std::log(y) - x - std::log(sinpiy) - D9LGMC(y);
  if (std::fabs((x - std::trunc(x - 0.5)) * r / x) < dxrel)
    Fail("DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1, 1);
  return r;
}

void DLGAMS(double x, double& dlgam, double& sgngam) {
  dlgam = DLNGAM(x);
  sgngam = 1.0;
  if (x > 0.0) return;
  // Gamma is negative between -1 and 0, positive between -2 and -1, and so on, so the parity of
  // the integer part decides: -2.5 gives remainder 0 and sign -1, -1.5 gives remainder 1 and sign
  // +1.
  const double rem = std::fmod(-std::trunc(x), 2.0) + 0.1;
  if (std::trunc(rem) == 0.0) sgngam = -1.0;
}

// Log of the complementary function for x above a. The continued fraction is summed as a series in
// which each term is the previous one times r, and r follows from its own last value. Returning
// the logarithm lets a * log x and x cancel before anything is exponentiated.
double D9LGIC(double a, double x, double alx) {
  static const double eps = 0.5 * DMCONS(3);
  const double xpa = x + 1.0 - a;
  const double xma = x - 1.0 - a;
  double r = 0.0, p = 1.0, s = p;
  bool converged = false;
  for (int k = 1; k <= 300; ++k) {
    const double fk = k;
    const double t = fk * (a - fk) * (1.0 + r);
    r = -t / ((xma + 2.0 * fk) * (xpa + 2.0 * fk) + t);
    p = r * p;
    s = s + p;
    if (std::fabs(p) < eps * s) {
      converged = true;
      break;
    }
  }
  if (!converged) Fail("D9LGIC  NO CONVERGENCE IN 300 TERMS OF CONTINUED FRACTION", 1, 2);
  return a * alx - x + std::log(s / xpa);
}

// Log of Tricomi's incomplete gamma function, which is x**(-a) times the regularized lower
// function, for 0 < x <= a. algap1 must be log gamma(a + 1).
double D9LGIT(double a, double x, double algap1) {
  static const double eps = 0.5 * DMCONS(3);
  static const double sqeps = std::sqrt(DMCONS(4));
  if (x <= 0.0 || a < x) Fail("D9LGIT  X SHOULD BE GT 0.0 AND LE A", 2, 2);
  const double ax = a + x;
  const double a1x = ax + 1.0;
  double r = 0.0, p = 1.0, s = p;
  bool converged = false;
  for (int k = 1; k <= 200; ++k) {
    const double fk = k;
    const double t = (a + fk) * x * (1.0 + r);
    r = t / ((ax + fk) * (a1x + fk) - t);
    p = r * p;
    s = s + p;
    if (std::fabs(p) < eps * s) {
      converged = true;
      break;
    }
  }
  if (!converged) Fail("D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 3, 2);
  // This subtraction cancels digits as the summed fraction nears 1, hence the check on the size of
  // what remains.
  const double hstar = 1.0 - x * s / a1x;
  if (hstar < sqeps) Fail("D9LGIT  RESULT LESS THAN HALF PRECISION", 1, 1);
  return -x - algap1 - std::log(hstar);
}

// Tricomi's incomplete gamma function itself, by Taylor series; DGAMIC calls it for x below 1.
// algap1 and sgngam are the logarithm and sign of gamma(a + 1).
double D9GMIT(double a, double x, double algap1, double sgngam, double /*alx*/) {
  static const double eps = 0.5 * DMCONS(3);
  static const double bot = std::log(DMCONS(1));
  if (x <= 0.0) Fail("D9GMIT  X SHOULD BE GT 0", 1, 2);
  // The nearest integer is kept as a double: it can lie beyond every
  // integer type.
  const double ma = a < 0.0 ? std::trunc(a - 0.5) : std::trunc(a + 0.5);
  const double aeps = a - ma;
  // Below -0.5 the first series runs on the offset from the nearest integer, since a + k could
  // come close to 0 and spoil a term. The second sum then leads from that offset back to a.
  const double ae = a < -0.5 ? aeps : a;
  double t = 1.0, te = ae, s = t;
  bool converged = false;
  for (int k = 1; k <= 200; ++k) {
    const double fk = k;
    te = -x * te / fk;
    t = te / (ae + fk);
    s = s + t;
    if (std::fabs(t) < eps * std::fabs(s)) {
      converged = true;
      break;
    }
  }
  if (!converged) Fail("D9GMIT  NO CONVERGENCE IN 200 TERMS OF TAYLOR-S SERIES", 2, 2);
  if (a >= -0.5) return std::exp(-algap1 + std::log(s));

  double algs = -DLNGAM(1.0 + aeps) + std::log(s);
  s = 1.0;
  // Number of terms of the finite sum. For a = -2.3 the nearest integer is -2, aeps is -0.3 and m
  // is 1, so there is one term, x / (aeps - 1).
  const double m = -ma - 1.0;
  t = 1.0;
  // The terms shrink at once when m is large; the series stops long before.
  for (double k = 1.0; k <= m; k += 1.0) {
    t = x * t / (aeps - (m + 1.0 - k));
    s = s + t;
    if (std::fabs(t) < eps * std::fabs(s)) break;
  }
  algs = algs - ma * std::log(x);
  // The second part carries the factor 1/gamma(a + 1), which is zero when a is a negative integer,
  // so the first part is the whole result.
  if (s == 0.0 || aeps == 0.0) return std::exp(algs);
  double result = 0.0;
  const double sgng2 = sgngam * Sign(1.0, s);
  const double alg2 = -x - algap1 + std::log(std::fabs(s));
  // A part whose logarithm lies below bot would underflow, so it is left out and counts as 0.
  if (alg2 > bot) result = sgng2 * std::exp(alg2);
  if (algs > bot) result = result + std::exp(algs);
  return result;
}

// The complementary function for a at, or extremely close to, 0 or a negative integer -fm, where
// the general route would subtract nearly equal large values. It computes the value at the integer
// itself, so the caller must first make sure that the difference is negligible.
double D9GMIC(double a, double x, double alx) {
  static const double eps = 0.5 * DMCONS(3);
  static const double bot = std::log(DMCONS(1));
  if (a > 0.0) Fail("D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER", 2, 2);
  if (x <= 0.0) Fail("D9GMIC  X MUST BE GT ZERO", 3, 2);
  // M is kept as a double: for A below every integer type it is still the
  // distance to the next negative integer.
  const double fm = -std::trunc(a - 0.5);
  double te = 1.0, t = 1.0, s = t;
  bool converged = false;
  for (int k = 1; k <= 200; ++k) {
    const double fkp1 = k + 1;
    te = -x * te / (fm + fkp1);
    t = te / fkp1;
    s = s + t;
    if (std::fabs(t) < eps * s) {
      converged = true;
      break;
    }
  }
  if (!converged) Fail("D9GMIC  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 4, 2);
  // For fm = 0 this is the exponential integral E1(x), already the answer. For fm = 1 the
  // recurrence in a gives the result directly; larger fm needs the finite sum below.
  double g = -alx - kEuler + x * s / (fm + 1.0);
  if (fm == 0.0) return g;
  if (fm == 1.0) return -g - 1.0 + 1.0 / x;

  te = fm;
  t = 1.0;
  s = t;
  for (double fk = 1.0; fk <= fm - 1.0; fk += 1.0) {
    te = -x * te / fk;
    t = te / (fm - fk);
    s = s + t;
    if (std::fabs(t) < eps * std::fabs(s)) break;
  }
  // Together with the -kEuler already in g, the harmonic sum gives the digamma value at fm + 1
  // that belongs to the logarithmic part.
  AddHarmonic(g, fm);
  const double sgng = std::fmod(fm, 2.0) == 1.0 ? -1.0 : 1.0;
  const double alng = std::log(g) - DLNGAM(fm + 1.0);
  double result = 0.0;
  if (alng > bot) result = sgng * std::exp(alng);
  // The finite sum is scaled by x**(-fm)/fm through logarithms, as that power can be huge for
  // small x.
  if (s != 0.0) result = result + Sign(std::exp(-fm * alx + std::log(std::fabs(s) / fm)), s);
  if (result == 0.0 && s == 0.0) Fail("D9GMIC  RESULT UNDERFLOWS", 1, 1);
  if (std::isinf(result)) Fail("D9GMIC  RESULT OVERFLOWS", 5, 2);
  return result;
}

// The integral of t**(a-1) * exp(-t) from x to infinity. For x >= 1 and a < x the continued
// fraction gives it directly, and near-integer a <= 0.5 with x < 1 goes to D9GMIC. The rest find
// the regularized lower part P and return gamma(a) * (1 - P), kept in logarithms with separate
// signs.
double DGAMIC(double a, double x) {
  static const double eps = 0.5 * DMCONS(3);
  static const double sqeps = std::sqrt(DMCONS(4));
  static const double alneps = -std::log(DMCONS(3));
  static const double bot = std::log(DMCONS(1));
  if (std::isnan(a) || std::isnan(x)) return a + x;
  if (x < 0.0) Fail("DGAMIC  X IS NEGATIVE", 2, 2);
  // Nothing is left of the integral beyond an infinite X.
  if (std::isinf(x)) return 0.0;
  if (x == 0.0) {
    if (a <= 0.0) Fail("DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED", 3, 2);
    // At x = 0 the integral is the complete gamma(a), written as gamma(a + 1)/a.
    return std::exp(DLNGAM(a + 1.0) - std::log(a));
  }
  const double alx = std::log(x);
  const double sga = a != 0.0 ? Sign(1.0, a) : 1.0;
  const double ma = std::trunc(a + 0.5 * sga);
  const double aeps = a - ma;

  bool izero = false;
  double algap1 = 0.0, sgngam = 1.0, alngs = 0.0, sgngs = 1.0;
  if (x < 1.0) {
    if (a <= 0.5 && std::fabs(aeps) <= 0.001) {
      const double fm = -ma;
      double e = 2.0;
      // e estimates how strongly the result reacts to a small shift of a. The condition on fm
      // keeps the divisor fm * fm - 1 from being 0 at fm = 1; fm = 2 gives 8/3.
      if (fm > 1.0) e = 2.0 * (fm + 2.0) / (fm * fm - 1.0);
      e = e - alx * std::pow(x, -0.001);
      if (e * std::fabs(aeps) <= eps) return D9GMIC(a, x, alx);
    }
    DLGAMS(a + 1.0, algap1, sgngam);
    const double gstar = D9GMIT(a, x, algap1, sgngam, alx);
    if (gstar == 0.0) {
      izero = true;
    } else {
      alngs = std::log(std::fabs(gstar));
      sgngs = Sign(1.0, gstar);
    }
  } else {
    if (a < x) return std::exp(D9LGIC(a, x, alx));
    sgngam = 1.0;
    // Here a >= x >= 1, so gamma(a + 1) is positive and both signs are 1.
    algap1 = DLNGAM(a + 1.0);
    sgngs = 1.0;
    alngs = D9LGIT(a, x, algap1);
  }

  double h = 1.0;
  if (!izero) {
    double t = a * alx + alngs;
    // t is log |P|. Above alneps the 1 in 1 - P is lost in rounding, so the result is -P *
    // gamma(a); below -alneps P is lost instead and h stays 1.
    if (t > alneps) {
      const double sgng = -sgngs * sga * sgngam;
      t = t + algap1 - std::log(std::fabs(a));
      if (t < bot) ERROFF();
      return sgng * std::exp(t);
    }
    if (t > -alneps) h = 1.0 - sgngs * std::exp(t);
    if (std::fabs(h) < sqeps) {
      ERROFF();
      Fail("DGAMIC  RESULT LT HALF PRECISION", 1, 1);
    }
  }
  const double sgng = Sign(1.0, h) * sga * sgngam;
  // gamma(a) is taken as gamma(a + 1)/a, hence the subtracted log |a| and the factor sga in the
  // sign. a is not 0 here: that value has already left through D9GMIC or D9LGIC.
  const double t = std::log(std::fabs(h)) + algap1 - std::log(std::fabs(a));
  if (t < bot) ERROFF();
  return sgng * std::exp(t);
}

}  // namespace numlb
