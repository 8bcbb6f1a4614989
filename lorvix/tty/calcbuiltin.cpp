// Programming mode: the constants, the builtin functions and procedure, the
// power routine behind "**" and the random generator.
//
// A builtin never fails loudly: it leaves one of the codes of CalcBuiltinError
// in calc.builtinError and returns positive infinity on an error; the machine
// turns the code into a message with the builtin's name.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/sys/sys.h"
#include "lorvix/tty/calc.h"

namespace lorvix {
namespace {

// The code in calc.builtinError, not this value, marks a failure: exp(1000) yields the same
// infinity and leaves the code untouched.
constexpr double kOverflow = std::numeric_limits<double>::infinity();

// Returns a double so that a routine can record its code and leave in one return statement. No
// routine here sets the code back to kCalcOk.
double Fail(int code) {
  calc.builtinError = code;
  return kOverflow;
}

// Must come before the first read of an argument: a false result makes the caller return early, so
// v[0] is not taken from a span that is too short.
bool Arity(int count, int wanted) {
  if (count == wanted) return true;
  calc.builtinError = kCalcArgCount;
  return false;
}

// ---- numerical methods ---------------------------------------------------------------

// Gamma function by the eight-term polynomial on [1, 2], reached by the
// recurrence gamma(x) = (x - 1) gamma(x - 1) above 2 and gamma(x + 1) / x
// below 1.  The recurrence runs as a loop that ends as soon as the product
// overflows, so a large argument costs at most a few hundred steps.
double Gamma(double x) {
  if (!std::isfinite(x) || x < 0.0) return Fail(kCalcArgValue);
  // Zero is a pole, reported as having no result rather than as a bad argument, and caught before
  // 1 / x is formed.
  if (x == 0.0) return Fail(kCalcNoResult);
  static constexpr double b[8] = {-0.577191652, 0.988205891, -0.897056937, 0.918206857,
                                  -0.756706078, 0.482199394, -0.193527818, 0.035868343};
  double factor = 1.0;
  // One step up is enough, since x in (0, 1) lands in (1, 2). For 0.5 the factor is 2 and the
  // polynomial is taken at 1.5.
  if (x < 1.0) {
    factor = 1.0 / x;
    x += 1.0;
  }
  // Each pass moves one factor out of the function: 5 gives 4 * 3 * 2 = 24 and stops at x = 2. The
  // overflow test also ends the loop for arguments so large that subtracting 1 no longer changes
  // them.
  while (x > 2.0) {
    factor *= x - 1.0;
    x -= 1.0;
    if (!std::isfinite(factor)) return Fail(kCalcNoResult);
  }
  const double z = x - 1.0;
  double poly = 0.0;
  // Horner's scheme from the highest coefficient down. Multiplying by z after each addition gives
  // b[0] the first power of z, so the constant term 1 is added separately below.
  for (int k = 7; k >= 0; --k) poly = (poly + b[k]) * z;
  const double g = factor * (1.0 + poly);
  if (!std::isfinite(g)) return Fail(kCalcNoResult);
  return g;
}

// Upper incomplete gamma function by its continued fraction, evaluated
// forward through the convergents (rescaled so that they stay finite).
double IncompleteGamma(double a, double x) {
  if (a < 0.0 || x < 0.0) return Fail(kCalcArgValue);
  // The first convergent is 1 / x, so an x at or next to zero goes to the complete function
  // instead; ingamma(a,0) equals gamma(a) through this line, including its error codes.
  if (std::fabs(x) < 1e-100) return Gamma(a);
  const double r = std::exp(-x);
  const double p = std::pow(x, a);
  if (!std::isfinite(p)) return Fail(kCalcNoResult);
  // f = b0 + a1/(b1 + a2/(b2 + ...)): numerators 1, 1-a, 1, 2-a, 2, 3-a,
  // ...; denominators 0, x, 1, x, 1, ...
  double aPrev = 1.0, aCur = 0.0;  // A(-1), A(0)
  double bPrev = 0.0, bCur = 1.0;  // B(-1), B(0)
  double f = 0.0;
  // Each pass adds one level of the fraction. With a = 1 the first convergent is 1 / x, the second
  // numerator 1 - a is zero and leaves it unchanged, so the loop stops at n = 2 and the result is
  // exp(-x).
  for (int n = 1; n <= 100; ++n) {
    const int k = n / 2;
    const double num = n == 1 ? 1.0 : (n % 2 == 0 ? k - a : static_cast<double>(k));
    const double den = n % 2 == 1 ? x : 1.0;
    const double aNext = den * aCur + num * aPrev;
    const double bNext = den * bCur + num * bPrev;
    aPrev = aCur;
    aCur = aNext;
    bPrev = bCur;
    bCur = bNext;
    const double scale = std::fabs(bCur);
    // The recurrence is linear in these four values, so dividing them all by the same scale leaves
    // every later quotient unchanged. Scaling only some of them would alter the result. A zero
    // bCur is left out because it cannot be divided by.
    if (scale > 1e100 || (scale < 1e-100 && scale > 0.0)) {
      aPrev /= scale;
      aCur /= scale;
      bPrev /= scale;
      bCur /= scale;
    }
    // A convergent may have a zero denominator although the fraction goes on: a = 3, x = 2 gives 2
    // + (1 - 3) = 0 at n = 2. The recurrence continues, and f keeps the last usable value.
    if (bCur == 0.0) continue;
    const double next = aCur / bCur;
    // The test is relative to the new value, and n = 1 is excluded because f then holds only its
    // starting zero.
    const bool done = n > 1 && std::fabs(next - f) <= 1e-8 * std::fabs(next);
    f = next;
    if (done) break;
  }
  const double g = r * p * f;
  if (!std::isfinite(g)) return Fail(kCalcNoResult);
  return g;
}

double StdNormalDensity(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI); }

// Five-term polynomial approximation of the normal distribution.
double StdNormalDistribution(double x) {
  if (x == 0.0) return 0.5;
  const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
  const double q =
      t * StdNormalDensity(x) *
      (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
  return x < 0.0 ? q : 1.0 - q;
}

// Rational approximation of the normal fractile; p strictly inside (0, 1).
double StdNormalFractile(double p) {
  if (p == 0.5) return 0.0;
  const double s = std::sqrt(-2.0 * std::log(p > 0.5 ? 1.0 - p : p));
  const double v = s - (2.515517 + s * (0.802853 + s * 0.010328)) /
                           (1.0 + s * (1.432788 + s * (0.189269 + s * 0.001308)));
  return p > 0.5 ? v : -v;
}

// ---- the builtins ---------------------------------------------------------------------

using Args = std::span<const double>;
using Name = std::string_view;

double Abs(Args v, int n, Name) { return Arity(n, 1) ? std::fabs(v[0]) : kOverflow; }
double Acos(Args v, int n, Name) {
  if (!Arity(n, 1)) return kOverflow;
  if (v[0] < -1.0 || v[0] > 1.0) return Fail(kCalcArgValue);
  return std::acos(v[0]);
}
double Asin(Args v, int n, Name) {
  if (!Arity(n, 1)) return kOverflow;
  if (v[0] < -1.0 || v[0] > 1.0) return Fail(kCalcArgValue);
  return std::asin(v[0]);
}
double Atan(Args v, int n, Name) { return Arity(n, 1) ? std::atan(v[0]) : kOverflow; }
double Cos(Args v, int n, Name) { return Arity(n, 1) ? std::cos(v[0]) : kOverflow; }
double Exp(Args v, int n, Name) { return Arity(n, 1) ? std::exp(v[0]) : kOverflow; }
// floor rounds down, so a negative argument gives a non-negative fraction: frac(-1.25) is -1.25 +
// 2 = 0.75.
double Frac(Args v, int n, Name) { return Arity(n, 1) ? v[0] - std::floor(v[0]) : kOverflow; }
double GammaFn(Args v, int n, Name) { return Arity(n, 1) ? Gamma(v[0]) : kOverflow; }
double InGamma(Args v, int n, Name) { return Arity(n, 2) ? IncompleteGamma(v[0], v[1]) : kOverflow; }
double Int(Args v, int n, Name) { return Arity(n, 1) ? std::trunc(v[0]) : kOverflow; }
// The limit is truncated first: irnd(6.9) draws from 1 to 6, and a draw of 0.5 gives floor(3.0) +
// 1 = 4. Because the draw stays below 1, the limit itself is the largest result. A limit below 1
// returns -1 without an error code and without advancing the generator.
double Irnd(Args v, int n, Name) {
  if (!Arity(n, 1)) return kOverflow;
  const double top = std::trunc(v[0]);
  if (top < 1.0) return -1.0;
  return std::floor(LxCalcRandom() * top) + 1.0;
}
double Log(Args v, int n, Name) {
  if (!Arity(n, 1)) return kOverflow;
  if (v[0] <= 0.0) return Fail(kCalcArgValue);
  return std::log(v[0]);
}
double Log10(Args v, int n, Name) {
  if (!Arity(n, 1)) return kOverflow;
  if (v[0] <= 0.0) return Fail(kCalcArgValue);
  return std::log10(v[0]);
}
// Takes any positive number of arguments, so it tests the count itself instead of calling Arity;
// an empty list has no v[0] to start from.
double Max(Args v, int n, Name) {
  if (n < 1) return Fail(kCalcArgCount);
  double m = v[0];
  for (int i = 1; i < n; ++i) m = std::max(m, v[static_cast<std::size_t>(i)]);
  return m;
}
double Min(Args v, int n, Name) {
  if (n < 1) return Fail(kCalcArgCount);
  double m = v[0];
  for (int i = 1; i < n; ++i) m = std::min(m, v[static_cast<std::size_t>(i)]);
  return m;
}
// The quotient is truncated toward zero, so the result takes the sign of the first argument:
// mod(-7,3) is -7 + 2 * 3 = -1.
double Mod(Args v, int n, Name) {
  if (!Arity(n, 2)) return kOverflow;
  if (v[1] == 0.0) return Fail(kCalcArgValue);
  return v[0] - std::trunc(v[0] / v[1]) * v[1];
}
double NormalDens(Args v, int n, Name) {
  if (!Arity(n, 3)) return kOverflow;
  if (v[2] <= 0.0) return Fail(kCalcArgValue);
  // The second division by the deviation keeps the area under the scaled curve at 1.
  return StdNormalDensity((v[0] - v[1]) / v[2]) / v[2];
}
double NormalDist(Args v, int n, Name) {
  if (!Arity(n, 3)) return kOverflow;
  if (v[2] <= 0.0) return Fail(kCalcArgValue);
  return StdNormalDistribution((v[0] - v[1]) / v[2]);
}
double NormalInv(Args v, int n, Name) {
  if (!Arity(n, 3)) return kOverflow;
  // The probability test is written as a negated range so that a NaN is refused too.
  if (v[2] <= 0.0 || !(v[0] > 0.0 && v[0] < 1.0)) return Fail(kCalcArgValue);
  return v[1] + v[2] * StdNormalFractile(v[0]);
}
double Rand(Args, int n, Name) { return Arity(n, 0) ? LxCalcRandom() : kOverflow; }
double Sin(Args v, int n, Name) { return Arity(n, 1) ? std::sin(v[0]) : kOverflow; }
double StdNormDens(Args v, int n, Name) { return Arity(n, 1) ? StdNormalDensity(v[0]) : kOverflow; }
double StdNormDist(Args v, int n, Name) {
  return Arity(n, 1) ? StdNormalDistribution(v[0]) : kOverflow;
}
double StdNormInv(Args v, int n, Name) {
  if (!Arity(n, 1)) return kOverflow;
  if (!(v[0] > 0.0 && v[0] < 1.0)) return Fail(kCalcArgValue);
  return StdNormalFractile(v[0]);
}
double Sqrt(Args v, int n, Name) {
  if (!Arity(n, 1)) return kOverflow;
  if (v[0] < 0.0) return Fail(kCalcArgValue);
  return std::sqrt(v[0]);
}
double Tan(Args v, int n, Name) { return Arity(n, 1) ? std::tan(v[0]) : kOverflow; }

// The seed is x truncated toward zero, taken modulo 2**32.
int SetSeed(Args v, int n, Name) {
  if (!Arity(n, 1)) return 0;
  double t = std::fmod(std::trunc(v[0]), 4294967296.0);
  if (t < 0.0) t += 4294967296.0;
  LxCalcSeed(static_cast<std::uint32_t>(t));
  return 0;
}

constexpr CalcConstantDef kConstants[] = {
    {"pi", 3.141592653589793, nullptr},
    {"e", 2.718281828459045, nullptr},
    {"deg", 57.29577951308232, "Radians*deg = Degrees"},
    {"goldr", 1.618033988749895, "Golden ratio"},
};

// Each entry fills exactly one of the two pointers, matching its kind. New functions belong before
// setseed, since LxCalcBuiltins promises functions first.
constexpr CalcBuiltinDef kBuiltins[] = {
    {"abs", Abs, nullptr, "abs(x) : absolute value of x"},
    {"acos", Acos, nullptr, "acos(x) : arccosinus function for x in [-1,1], returning radians"},
    {"asin", Asin, nullptr, "asin(x) : arcsinus function for x in [-1,1], returning radians"},
    {"atan", Atan, nullptr, "atan(x) : arctangens function, returning radians"},
    {"cos", Cos, nullptr, "cos(x) : cosinus function at x radians"},
    {"exp", Exp, nullptr, "exp(x) : exponential function (or use e^x)"},
    {"frac", Frac, nullptr, "frac(x) : decimal fraction"},
    {"gamma", GammaFn, nullptr, "gamma(x) : Gamma function"},
    {"ingamma", InGamma, nullptr,
     "ingamma(a,x) : Complem. incomplete gamma fct.. gamma(a) = ingamma(a,0)"},
    {"int", Int, nullptr, "int(x) : integer part"},
    {"irnd", Irnd, nullptr, "irnd(x) : random integer from 1 to (integer) x"},
    {"log", Log, nullptr, "log(x) : natural logarithm"},
    {"log10", Log10, nullptr, "log10(x) : logarithm with base 10"},
    {"max", Max, nullptr, "max(x1,x2,...) : the maximum of one or more values"},
    {"min", Min, nullptr, "min(x1,x2,...) : the minimum of one or more values"},
    {"mod", Mod, nullptr, "mod(x1,x2) : x1 modulus x2 = x1 - int(x1/x2) * x2"},
    {"normaldens", NormalDens, nullptr,
     "normaldens(x,mean,stdv) : Density function for Normal distribution"},
    {"normaldist", NormalDist, nullptr,
     "normaldist(x,mean,stdv) : Distribution function for Normal distribution"},
    {"normalinv", NormalInv, nullptr, "normalinv(prob,mean,stdv) : Fractile in normal distribution"},
    {"rand", Rand, nullptr, "rand() : random number between 0 and 1"},
    {"sin", Sin, nullptr, "sin(x) : sinus function at x radians"},
    {"stdnormdens", StdNormDens, nullptr, "stdnormdens(x) : Standard normal density function"},
    {"stdnormdist", StdNormDist, nullptr, "stdnormdist(x) : Standard normal distribution function"},
    {"stdnorminv", StdNormInv, nullptr, "stdnorminv(prob) : Fractile in standard normal distribution"},
    {"sqrt", Sqrt, nullptr, "sqrt(x) : square root"},
    {"tan", Tan, nullptr, "tan(x) : tangens function at x radians"},
    {"setseed", nullptr, SetSeed, "setseed(x) : set seed for random generator to x"},
};

// The pseudo-random source that seeds the generator: a linear congruential
// sequence of 15-bit outputs.
std::uint32_t SourceNext() {
  calc.source = calc.source * 214013u + 2531011u;
  return (calc.source >> 16) & 0x7FFFu;
}

}  // namespace

std::span<const CalcConstantDef> LxCalcConstants() { return kConstants; }
std::span<const CalcBuiltinDef> LxCalcBuiltins() { return kBuiltins; }

// x**y; a negative x takes only whole exponents.
double LxCalcPower(double x, double y) {
  const double t = std::trunc(y);
  double p = 0.0;
  if (x < 0.0) {
    if (y != t) return Fail(kCalcArgValue);
    p = std::pow(-x, y);
    if (std::fmod(t, 2.0) != 0.0) p = -p;
  } else if (x == 0.0 && y == 0.0) {
    p = 1.0;
  } else {
    p = std::pow(x, y);
  }
  if (!std::isfinite(p)) return Fail(kCalcNoResult);
  return p;
}

// The three draws fill the state in a fixed order, so a given nonzero seed always starts the same
// sequence; reordering them would change it. The clock is cut to whole seconds, so two seedings
// from the same reading also start alike.
void LxCalcSeed(std::uint32_t seed) {
  if (seed == 0) {
    seed = static_cast<std::uint32_t>(
        std::fmod(std::floor(platform::sys::WallSeconds()), 4294967296.0));
  }
  calc.source = seed;
  calc.s0 = SourceNext();
  calc.s1 = SourceNext();
  calc.s2 = SourceNext();
}

// A multiplicative congruential sequence combined with an additive
// lagged sum modulo 2**32 - 99; the result lies in [0, 1).
double LxCalcRandom() {
  calc.s2 = calc.s2 * 129u + 907633385u;
  constexpr std::uint64_t kModulus = 4294967296ull - 99ull;
  const std::uint32_t w =
      static_cast<std::uint32_t>((std::uint64_t{calc.s0} + std::uint64_t{calc.s1}) % kModulus);
  calc.s0 = calc.s1;
  calc.s1 = w;
  return static_cast<double>(calc.s2 ^ w) * (1.0 / 4294967296.0);
}

}  // namespace lorvix
