// The parametric SCF equations of the wind analysis: Efthymiou's equations
// of T/Y, X, K and KT joints with the module's parameter limits and chord-end
// fixity values, and the LLOYDS and ORIG equations with their validity check
// and the repeat with limited parameters that keeps the larger result.  The
// short-chord factors and the in-plane bending crown equations are those of
// the SCF equation library.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "scf/tublib/tublib.h"
#include "startup/text/txtfix.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;

namespace {

// With float arguments std::pow works in single precision, which the last digits of the results
// depend on. A negative base with a fractional exponent gives NaN.
float P(float b, float e) { return std::pow(b, e); }
float Sn(float a) { return std::sin(a); }

// Limited to A..B: lowered to B first, then raised to A.
float Lim(float x, float a, float b) {
  // The order matters if A were above B: A would win. A NaN passes both comparisons and comes back
  // unchanged. Example: 1.3 limited to 0.2..1 gives 1.
  if (x >= b) x = b;
  if (x <= a) x = a;
  return x;
}
// Values equal to a limit count as in range, so a parameter sitting on its limit does not start a
// repeat.
bool Out(float x, float a, float b) { return x < a || x > b; }

float Rad(float deg) { return static_cast<float>(std::numbers::pi * static_cast<double>(deg) / 180.0); }
// The product is formed in double and rounded once. A right angle held as a float therefore comes
// back as exactly 90 and is not flagged against an upper limit of 90 degrees.
float Deg(float rad) { return static_cast<float>(180.0 * static_cast<double>(rad) / std::numbers::pi); }

// A trace line of the equations on the diagnostics file.
bool Tracing(int level) { return level <= 1 && KwScfPrinting() && fio::IsOpen(kavulState.IUDIAG); }
// The caller builds the items before this test, so a trace costs its values and string conversions
// even when nothing is written.
void Trace(int level, std::string_view format, const std::vector<fio::OutValue>& items) {
  if (Tracing(level)) fio::WriteFormatted(kavulState.IUDIAG, format, items);
}
// The star in a repeat line stands before a parameter that was out of range.
std::string_view Mark(bool out) { return out ? std::string_view("*") : std::string_view(" "); }

// Alpha of the LLOYDS and ORIG equations.
float LloydsAlpha() { return kavulScf.CHDRAT > 0.0f ? 2.0f * kavulScf.CHDRAT : 8.0f; }

// The LLOYDS crown formulae of a T brace (also the ORIG T set), B = min(beta, 1).
float TeeAxial(float b, float gamma, float tau, float alpha, float theta) {
  // Needs a nonzero sine and a gamma other than 1.5, since both stand in denominators. The span
  // part alpha/2 - b/s is the only place where alpha enters, so a longer chord raises this term
  // and leaves the second one alone.
  const float s = Sn(theta), co = std::cos(theta);
  return (2.0f * gamma * b - tau) * tau * (alpha / 2.0f - b / s) * s / (2.0f * gamma - 3.0f) *
             (1.05f + 30.0f * (1.2f - b) * P(tau, 1.5f) * (co * co * co * co + 0.15f) / gamma) +
         (0.7f + 1.37f * tau * (1.0f - b) * P(gamma, 0.5f)) * (2.0f * P(s, 0.5f) - s * s * s);
}
float TeeBending(float b, float gamma, float tau, float theta) {
  // The exponent of the sine changes sign at b = 0.9375. At b = 1 it is -0.1, so for wide braces a
  // flatter angle raises the result slightly instead of lowering it.
  return 0.75f * P(gamma, 0.6f) * P(tau, 0.8f) * (1.6f * P(b, 0.25f) - 0.7f * b * b) * P(Sn(theta), 1.5f - 1.6f * b);
}

// The crown set of a T brace under LLOYDS or ORIG: the raw parameters, the
// check, and the repeat with limited ones keeping the larger values.
void TeeCrown(float d, float t, float theta, float& s1, float& s2, float& s3, float& s4, int node, int level,
              std::string_view title) {
  // The brace sizes must be in the units of CHDIA and CHTHK, as only ratios go on from here.
  const float beta = d / kavulState.CHDIA, gamma = kavulState.CHDIA / (2.0f * kavulState.CHTHK),
              tau = t / kavulState.CHTHK, alpha = LloydsAlpha(), deg = Deg(theta);
  const float b = std::min(beta, 1.0f);
  // The upper beta limit of 1000 keeps a beta above 1 from being flagged; the formulae already get
  // it cut to 1 through b.
  const bool oa = Out(alpha, 8.0f, 40.0f), ob = Out(beta, 0.13f, 1000.0f), og = Out(gamma, 12.0f, 32.0f),
             ot = Out(tau, 0.25f, 1.0f), oth = Out(deg, 30.0f, 90.0f);
  Trace(level, "(I8,1X,6G12.5,2F8.4,A,I3,2X,A)",
        {std::int64_t{node}, alpha, beta, b, gamma, tau, theta, Sn(theta), std::cos(theta),
         std::string_view("     -      "), std::int64_t{0}, title});
  s1 = TeeAxial(b, gamma, tau, alpha, theta);
  s3 = TeeBending(b, gamma, tau, theta);
  if (oa || ob || og || ot || oth) {
    const float la = Lim(alpha, 8.0f, 40.0f), lbeta = Lim(beta, 0.13f, 1.0f), lg = Lim(gamma, 12.0f, 32.0f),
                lt = Lim(tau, 0.25f, 1.0f);
    // The limits are tested in degrees, but an angle within them goes on as the radian value
    // given, without a round trip that could change its last bit. A brace at 20 degrees is
    // repeated with 30.
    const float lth = deg < 30.0f ? Rad(30.0f) : deg > 90.0f ? Rad(90.0f) : theta;
    const float lb = std::min(lbeta, 1.0f);
    Trace(level, "(I8,1X,6(A1,G11.5),2(A1,F7.3),A,I3,2X,A)",
          {std::int64_t{node}, Mark(oa), la, Mark(ob), lbeta, Mark(false), lb, Mark(og), lg, Mark(ot), lt,
           Mark(oth), lth, Mark(false), Sn(lth), Mark(false), std::cos(lth), std::string_view("     -      "),
           std::int64_t{0}, title.substr(0, 2) == "I-" ? std::string_view("I-T REPEAT") : title});
    // Limiting can raise or lower a formula, so the larger value is taken for axial and bending
    // separately. The result is not below that of the raw parameters.
    s1 = std::max(s1, TeeAxial(lb, lg, lt, la, lth));
    s3 = std::max(s3, TeeBending(lb, lg, lt, lth));
  }
  // The brace values follow from the chord values, so they must come after the maximum. A chord
  // SCF of 4 gives 1 + 0.63 x 4 = 3.52.
  s2 = 1.0f + 0.63f * s1;
  s4 = 1.0f + 0.63f * s3;
}

// The LLOYDS set of a K or KT brace: the check against the K and KT ranges,
// the first pass with the raw parameters and, when one is out of range, the
// repeat with limited ones; each SCF the larger of both.  SET(beta, gamma,
// tau, zeta, theta, r) fills r with S1..S4.
template <class Set>
void LloydsK(float d, float t, float theta, float g, int node, int level, int flag, std::string_view first,
             std::string_view repeat, Set set, float& s1, float& s2, float& s3, float& s4) {
  const float D = kavulState.CHDIA, T = kavulState.CHTHK;
  // Alpha is checked and traced but not handed to the equations. If it alone is out of range, the
  // repeat returns the same four values.
  const float alpha = LloydsAlpha(), beta = d / D, gamma = D / (2.0f * T), tau = t / T, zeta = g / D,
              deg = Deg(theta);
  const bool oa = Out(alpha, 6.667f, 40.0f), ob = Out(beta, 0.3f, 0.8f), og = Out(gamma, 8.33f, 33.3f),
             oz = Out(zeta, 0.01f, 1.0f), ot = Out(tau, 0.2f, 0.8f), oth = Out(deg, 0.0f, 90.0f);
  Trace(level, "(I8,1X,6G12.5,2F8.4,G12.5,I3,2X,A)",
        {std::int64_t{node}, alpha, beta, beta, gamma, tau, theta, Sn(theta), std::cos(theta), g, std::int64_t{flag},
         first});
  // The callable fills all four entries in the order chord axial, brace axial, chord in-plane,
  // brace in-plane; the copies at the end rely on that order.
  std::array<float, 4> r{};
  set(beta, gamma, tau, zeta, theta, r);
  if (oa || ob || og || oz || ot || oth) {
    const float la = Lim(alpha, 6.667f, 40.0f), lb = Lim(beta, 0.3f, 0.8f), lg = Lim(gamma, 8.33f, 33.3f),
                lz = Lim(zeta, 0.01f, 1.0f), lt = Lim(tau, 0.2f, 0.8f);
    const float lth = deg < 0.0f ? 0.0f : deg > 90.0f ? Rad(90.0f) : theta;
    Trace(level, "(I8,1X,6(A1,G11.5),2(A1,F7.3),A1,G11.5,I3,2X,A)",
          {std::int64_t{node}, Mark(oa), la, Mark(ob), lb, Mark(ob), lb, Mark(og), lg, Mark(ot), lt, Mark(oth),
           theta, Mark(false), Sn(lth), Mark(false), std::cos(lth), Mark(oz), g, std::int64_t{flag}, repeat});
    std::array<float, 4> q{};
    set(lb, lg, lt, lz, lth, q);
    // The four maxima are independent, so S1 may come from the raw pass and S2 from the limited
    // one.
    for (std::size_t j = 0; j < 4; ++j) r[j] = std::max(r[j], q[j]);
  }
  s1 = r[0];
  s2 = r[1];
  s3 = r[2];
  s4 = r[3];
}

// The ORIG set of a K or KT brace: the check against the ORIG K and KT
// ranges and the repeat, the chord SCFs the larger of both passes and the
// brace SCFs formed from them.  AXIAL(beta, gamma, tau, zeta, alpha, theta)
// gives the chord axial SCF.
template <class Axial>
void OrigK(float d, float t, float theta, float g, int node, int level, int flag, std::string_view first,
           std::string_view repeat, Axial axial, float& s1, float& s2, float& s3, float& s4) {
  // Differs from LloydsK in its ranges and in the brace values, which have no equations of their
  // own here. Axial comes from the callable, and bending is the T formula for K and KT braces
  // alike.
  const float D = kavulState.CHDIA, T = kavulState.CHTHK;
  const float alpha = LloydsAlpha(), beta = d / D, gamma = D / (2.0f * T), tau = t / T, zeta = g / D,
              deg = Deg(theta);
  const bool oa = Out(alpha, 8.0f, 40.0f), ob = Out(beta, 0.13f, 1.0f), og = Out(gamma, 12.0f, 32.0f),
             oz = Out(zeta, 0.01f, 1.0f), ot = Out(tau, 0.25f, 1.0f), oth = Out(deg, 30.0f, 90.0f);
  Trace(level, "(I8,1X,6G12.5,2F8.4,G12.5,I3,2X,A)",
        {std::int64_t{node}, alpha, beta, std::min(0.98f, beta), gamma, tau, theta, Sn(theta), std::cos(theta), g,
         std::int64_t{flag}, first});
  s1 = axial(beta, gamma, tau, zeta, alpha, theta);
  s3 = TeeBending(beta, gamma, tau, theta);
  if (oa || ob || og || oz || ot || oth) {
    const float la = Lim(alpha, 8.0f, 40.0f), lb = Lim(beta, 0.13f, 1.0f), lg = Lim(gamma, 12.0f, 32.0f),
                lz = Lim(zeta, 0.01f, 1.0f), lt = Lim(tau, 0.25f, 1.0f);
    // The limited angle goes to both formulae of the repeat; the trace line below still shows the
    // angle as given.
    const float lth = deg < 30.0f ? Rad(30.0f) : deg > 90.0f ? Rad(90.0f) : theta;
    Trace(level, "(I8,1X,6(A1,G11.5),2(A1,F7.3),A1,G11.5,I3,2X,A)",
          {std::int64_t{node}, Mark(oa), la, Mark(ob), lb, Mark(ob), std::min(0.98f, lb), Mark(og), lg, Mark(ot),
           lt, Mark(oth), theta, Mark(false), Sn(lth), Mark(false), std::cos(lth), Mark(oz), g, std::int64_t{flag},
           repeat});
    s1 = std::max(s1, axial(lb, lg, lt, lz, la, lth));
    s3 = std::max(s3, TeeBending(lb, lg, lt, lth));
  }
  // Formed after both passes, so that each brace value belongs to the chord value that was kept.
  s2 = 1.0f + 0.63f * s1;
  s4 = 1.0f + 0.63f * s3;
}

// The ORIG chord axial SCF of an outer (K) brace, between the angles given.
float OrigKAxial(float b, float gm, float tu, float z, float thetaMax, float thetaMin) {
  // The cap at 0.98 applies in the raw pass too. The gap factor is a power of 2z, so it is 1 at z
  // = 0.5, below 1 for closer braces and above 1 for wider gaps.
  const float bb = std::min(0.98f, b);
  return 1.1f * tu * Sn(thetaMax) / P(Sn(thetaMin), 0.5f) * (1.5f * P(bb, 0.25f) - bb * bb) * P(gm, 0.65f) *
         P(2.0f * z, 0.05f / bb);
}

// The Efthymiou T/Y parameters, limited.
struct TeeParams {
  // EfthymiouTee fills these by position, and all four are floats. Changing their order here would
  // swap parameters without any message from the compiler.
  float alpha, beta, tau, gamma;
};
TeeParams EfthymiouTee(float d, float t, float& theta) {
  // The limited angle is written back to the caller, whose later calls then work with it. The
  // limits are about 20 degrees and just under 90.
  theta = Lim(theta, 0.349f, 1.57f);
  // These equations run once with limited parameters, with no raw pass to compare. A chord of
  // diameter 1000 and thickness 25 has gamma 20; a brace of 500 by 12.5 on it has beta 0.5 and tau
  // 0.5, all within limits.
  return {Lim(2.0f * kavulState.CHLEN / kavulState.CHDIA, 4.0f, 40.0f), Lim(d / kavulState.CHDIA, 0.2f, 1.0f),
          Lim(t / kavulState.CHTHK, 0.2f, 1.0f), Lim(0.5f * kavulState.CHDIA / kavulState.CHTHK, 8.0f, 32.0f)};
}

// The X(beta, tau, theta) term of the out-of-plane carry-over.
float OpbX(float beta, float tau, float theta, float gamma) {
  // The unreduced chord saddle value of one brace alone. The bracket falls from 1.7 for a thin
  // brace to 0.65 at beta 1.
  return gamma * tau * beta * (1.7f - 1.05f * beta * beta * beta) * P(Sn(theta), 1.6f);
}
// The share of a brace's value left beside a neighbour, where x grows with the gap. With beta x
// gamma = 16 and x = 1 it is 1 - 0.08 x 4 x 0.449 = 0.856; it nears 1 as the neighbour moves away.
float Reduce(float beta, float gamma, float x) { return 1.0f - 0.08f * P(beta * gamma, 0.5f) * std::exp(-0.8f * x); }
// Proportional to the chord value, so a short-chord factor or load share must already be in it. At
// beta 1 the bracket is 0.99 - 0.47 + 0.08 = 0.60.
float OpbBrace(float tau, float gamma, float beta, float chord) {
  return P(tau, -0.54f) * P(gamma, -0.05f) * (0.99f - 0.47f * beta + 0.08f * beta * beta * beta * beta) * chord;
}

}  // namespace

// ---- equation leaves --------------------------------------------------------------------

void KWEIPB(float beta, float gamma, float tau, float theta, float& chord, float& brace) {
  // The library takes gamma, tau, beta, whereas the functions here take beta, gamma, tau. All are
  // floats, so a wrong order would compile.
  chord = tublib::SCETICC(gamma, tau, beta, theta);
  brace = tublib::SCETIBC(gamma, tau, beta, theta);
}

void KWETAX(float beta, float gamma, float tau, float alpha, float theta, float c, float& chordSaddle,
            float& chordCrown, float& braceSaddle, float& braceCrown) {
  // The short-chord factor applies up to alpha 12 and is chosen by the fixity c; the callers here
  // pass 0.7 and so get SCESCF1. It multiplies the two saddle values and leaves the crown values
  // alone.
  float f = 1.0f;
  if (alpha <= 12.0f)
    f = c < 0.8f ? tublib::SCESCF1(beta, gamma, alpha) : tublib::SCESCF2(beta, gamma, alpha);
  // The chord saddle stays here: its root of 1 - beta^2 is taken as a
  // power, which differs from the library's square root in the last bit.
  const float s = Sn(theta), s2 = Sn(2.0f * theta), db = beta - 0.52f;
  // The second term carries the sine of twice the angle and so all but vanishes for a
  // perpendicular brace. Its root needs beta at most 1, which the limits in EfthymiouTee ensure
  // for the T sets.
  chordSaddle = f * (gamma * P(tau, 1.1f) * (1.11f - 3.0f * db * db) * P(s, 1.6f) +
                     2.0f * (c - 0.5f) * (0.8f * alpha - 6.0f) * tau * beta * beta *
                         P(1.0f - beta * beta, 0.5f) * s2 * s2);
  chordCrown = tublib::TyChordCrown(gamma, tau, beta, theta, alpha, c);
  braceSaddle = f * tublib::TyBraceSaddle(gamma, tau, beta, theta, alpha);
  // The added term grows with chord length. With c = 0.7 it is 0.14 alpha - 1.2: at alpha 20 it
  // adds 1.6 beta tau, and below an alpha of about 8.6 it takes something off.
  braceCrown = tublib::CrownBase(gamma, beta) + beta * tau * (0.2f * c * alpha - 1.2f);
}

void KWETOP(float beta, float gamma, float tau, float theta, float alpha, float& f3, float& chordSaddle,
            float& braceSaddle) {
  // The factor is also handed back through f3. It goes into the chord value first and reaches the
  // brace value from there, so it must not be applied to the brace again.
  f3 = alpha <= 12.0f ? tublib::SCESCF3(beta, gamma, alpha) : 1.0f;
  chordSaddle = gamma * tau * beta * (1.7f - 1.05f * beta * beta * beta) * P(Sn(theta), 1.6f) * f3;
  braceSaddle = OpbBrace(tau, gamma, beta, chordSaddle);
}

void KWEXAX(float beta, float gamma, float tau, float theta, float alpha, float c, float& chordSaddle,
            float& chordCrown, float& braceSaddle, float& braceCrown) {
  float f = 1.0f;
  if (alpha <= 12.0f)
    f = c < 0.8f ? tublib::SCESCF1(beta, gamma, alpha) : tublib::SCESCF2(beta, gamma, alpha);
  const float s = Sn(theta), dc = beta - 0.65f;
  chordSaddle = 3.87f * gamma * tau * beta * (1.10f - P(beta, 1.8f)) * P(s, 1.7f) * f;
  // Unlike the T crown, this one depends on neither alpha nor c. It can fall below 1 for a wide,
  // thin brace, which KWXEFT catches with its lower bounds.
  chordCrown = tau * (P(gamma, 0.2f) * (2.65f + 5.0f * dc * dc) - 3.0f * beta * s);
  braceSaddle = f * (1.0f + 1.9f * gamma * P(tau, 0.5f) * P(beta, 0.9f) * (1.09f - P(beta, 1.7f)) * P(s, 2.5f));
  braceCrown = tublib::CrownBase(gamma, beta);
}

void KWEXOP(float beta, float gamma, float tau, float theta, float alpha, float& f3, float& chordSaddle,
            float& braceSaddle) {
  f3 = alpha <= 12.0f ? tublib::SCESCF3(beta, gamma, alpha) : 1.0f;
  // The same build as in KWETOP with another beta bracket, which drops to 1.56 - 1.34 = 0.22 at
  // beta 1.
  chordSaddle = gamma * tau * beta * (1.56f - 1.34f * beta * beta * beta * beta) * P(Sn(theta), 1.6f) * f3;
  braceSaddle = OpbBrace(tau, gamma, beta, chordSaddle);
}

void KWEKAX(float beta, float betaOther, float gamma, float tau, float zeta, float theta, float thetaOther, float c,
            float& chord1, float& chord2, float& brace1, float& brace2) {
  // The ratios are taken larger over smaller, so they do not depend on which brace is considered,
  // and two equal braces make both factors 1. The smaller angle and the smaller beta must not be
  // zero.
  const float tmax = std::max(theta, thetaOther), tmin = std::min(theta, thetaOther);
  const float bmax = std::max(beta, betaOther), bmin = std::min(beta, betaOther);
  const float s = Sn(theta);
  // With no gap the arctangent is zero and the last bracket is 1.64; it grows with the gap towards
  // a bound set by beta.
  const float chord = P(tau, 0.9f) * P(gamma, 0.5f) * (0.67f - beta * beta + 1.16f * beta) * s *
                      P(Sn(tmax) / Sn(tmin), 0.3f) * P(bmax / bmin, 0.3f) *
                      (1.64f + 0.29f * P(beta, -0.38f) * std::atan(8.0f * zeta));
  const float sp = Sn(theta + thetaOther);
  // Built on the chord value above. The callers here pass c = 0, which switches off the second
  // part.
  const float brace = 1.0f + (1.97f - 1.57f * P(beta, 0.25f)) * P(tau, -0.14f) * P(s, 0.7f) * chord +
                      c * P(beta, 1.5f) * P(gamma, 0.5f) * P(tau, -1.22f) * P(sp, 1.8f) *
                          (0.131f - 0.084f * std::atan(14.0f * zeta + 4.2f * beta));
  // One value serves crown and saddle; the doubled outputs let a caller take either.
  chord1 = chord2 = chord;
  brace1 = brace2 = brace;
}

void KWEKIP(float beta, float betaOther, float gamma, float tau, float zeta, float theta, float thetaOther,
            float& chordOverlap, float& braceOverlap, float& chord, float& brace) {
  KWEIPB(beta, gamma, tau, theta, chord, brace);
  const float bmax = std::max(beta, betaOther), tmax = std::max(theta, thetaOther);
  // The chord is raised only by a deep overlap. With the larger beta 0.5 at 90 degrees the bound
  // is -0.15, so zeta -0.2 gives 1.2 times the plain value and -0.1 leaves it.
  chordOverlap = zeta < -0.3f * bmax / Sn(tmax) ? 1.2f * chord : chord;
  // For the brace any overlap counts: beta 0.5 gives a factor of 0.9 + 0.2 = 1.1.
  braceOverlap = zeta < 0.0f ? (0.9f + 0.4f * beta) * brace : brace;
}

void KWEKOP(float betaA, float betaB, float gamma, float tauA, float tauB, float alpha, float zeta, float thetaA,
            float thetaB, float wA, float wB, float& chord, float& brace) {
  // x is 1 for touching braces and grows with the gap measured against the footprint of brace A.
  const float x = 1.0f + zeta * Sn(thetaA) / betaA;
  const float xaa = OpbX(betaA, tauA, thetaA, gamma), xab = OpbX(betaB, tauB, thetaB, gamma);
  const float bmax = std::max(betaA, betaB);
  // The brace's own value, reduced by the neighbour, plus the neighbour's value carried over and
  // fading with the gap. At x = 1 the carried part is multiplied by 2.05 x 0.273 = 0.56 times the
  // root of the larger beta. wA and wB scale the load of each brace.
  chord = wA * xaa * Reduce(betaB, gamma, x) +
          wB * xab * Reduce(betaA, gamma, x) * 2.05f * P(bmax, 0.5f) * std::exp(-1.3f * x);
  // Applied before the brace value is formed, so that it carries over to it.
  if (alpha <= 12.0f) chord *= tublib::SCESCF4(betaA, gamma, alpha);
  brace = OpbBrace(tauA, gamma, betaA, chord);
}

// For the middle brace B between A and C. The distances to both neighbours are measured against
// B's own footprint.
void KWEQOB(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB, float tauC, float zetaAB,
            float zetaBC, float thetaA, float thetaB, float thetaC, float alpha, float wA, float wB, float wC,
            float& chord, float& brace) {
  const float xba = 1.0f + zetaAB * Sn(thetaB) / betaB, xbc = 1.0f + zetaBC * Sn(thetaB) / betaB;
  const float bmax = std::max({betaA, betaB, betaC});
  const float ra = betaA / betaB, rc = betaC / betaB;
  // The reductions of B's own value are raised to the square of the diameter ratio. A neighbour as
  // wide as B counts in full, while one half as wide gets the power 0.25 and reduces far less.
  chord = 2.05f * P(bmax, 0.5f) *
              (wA * OpbX(betaA, tauA, thetaA, gamma) * Reduce(betaB, gamma, xba) * std::exp(-1.3f * xba) +
               wC * OpbX(betaC, tauC, thetaC, gamma) * Reduce(betaB, gamma, xbc) * std::exp(-1.3f * xbc)) +
          wB * OpbX(betaB, tauB, thetaB, gamma) * P(Reduce(betaA, gamma, xba), ra * ra) *
              P(Reduce(betaC, gamma, xbc), rc * rc);
  if (alpha <= 12.0f) chord *= tublib::SCESCF4(betaB, gamma, alpha);
  brace = OpbBrace(tauB, gamma, betaB, chord);
}

void KWEQOA(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB, float tauC, float zetaAB,
            float zetaBC, float thetaA, float thetaB, float thetaC, float alpha, float wA, float wB, float wC,
            float& chord, float& brace) {
  const float xab = 1.0f + zetaAB * Sn(thetaA) / betaA;
  // From outer brace A to the far brace C the distance includes both gaps and the footprint of B
  // between them. Gaps of 0.1 each and a perpendicular B of beta 0.5 make 0.7.
  const float xac = 1.0f + (zetaAB + zetaBC + betaB / Sn(thetaB)) * Sn(thetaA) / betaA;
  const float bmax = std::max({betaA, betaB, betaC});
  // Both other braces carry over to A, and both reductions act on A's own value in full, without
  // the diameter powers of KWEQOB.
  chord = 2.05f * P(bmax, 0.5f) *
              (wB * OpbX(betaB, tauB, thetaB, gamma) * Reduce(betaA, gamma, xab) * std::exp(-1.3f * xab) +
               wC * OpbX(betaC, tauC, thetaC, gamma) * Reduce(betaA, gamma, xac) * std::exp(-1.3f * xac)) +
          wA * OpbX(betaA, tauA, thetaA, gamma) * Reduce(betaB, gamma, xab) * Reduce(betaC, gamma, xac);
  if (alpha <= 12.0f) chord *= tublib::SCESCF4(betaA, gamma, alpha);
  brace = OpbBrace(tauA, gamma, betaA, chord);
}

float KWLOPC(float beta, float tau, float gamma) {
  return gamma * tau * beta * (1.6f - 1.15f * beta * beta * beta * beta * beta);
}
float KWLSNP(float theta, float beta) { return P(Sn(theta), beta * beta + 1.35f); }
float KWLCOV(float thetaI, float thetaJ, float betaJ, float zeta, float gamma) {
  // The ratio is that of the angles themselves, not of their sines, so thetaJ must not be zero.
  // While 0.016 gamma betaJ is below 1, a larger gap raises the exponent and lowers the
  // carry-over.
  return P(thetaI / thetaJ, 0.3f) * P(0.016f * gamma * betaJ, 0.45f + zeta);
}
float KWLGAP(float z1, float z2) {
  // Grows towards 1 with the gaps. With both at zero f is 0.9 and the result 0.81; with a sum of
  // 0.5 f is 0.99 and the result 0.9801.
  const float f = 1.0f - P(0.1f, 2.0f * (z1 + z2) + 1.0f);
  return f * f;
}

// ---- T and Y joints ---------------------------------------------------------------------------

void KWTEFC(float d, float t, float& theta, float& s1, float& s2, float& s3, float& s4, int node, int level) {
  const TeeParams p = EfthymiouTee(d, t, theta);
  float cs = 0.0f, bs = 0.0f;
  // KWETAX returns saddle before crown, for the chord and then the brace. The crown values go to
  // s1 and s2 and the saddle ones are dropped; KWTEFS makes the same call and keeps the others.
  KWETAX(p.beta, p.gamma, p.tau, p.alpha, theta, 0.7f, cs, s1, bs, s2);
  KWEIPB(p.beta, p.gamma, p.tau, theta, s3, s4);
  Trace(level, "(I6,5G12.5,A)",
        {std::int64_t{node}, p.alpha, p.beta, p.gamma, p.tau, theta, std::string_view("I-T SCFTYP =EFTHYMIOU")});
  Trace(level, "(4G12.5,A)", {s1, s2, s3, s4, std::string_view("S1 S2 S3 S4")});
}

void KWTEFS(float d, float t, float& theta, float& s5, float& s6, float& s7, float& s8, int node, int level) {
  const TeeParams p = EfthymiouTee(d, t, theta);
  float cc = 0.0f, bc = 0.0f, f3 = 0.0f;
  KWETAX(p.beta, p.gamma, p.tau, p.alpha, theta, 0.7f, s5, cc, s6, bc);
  KWETOP(p.beta, p.gamma, p.tau, theta, p.alpha, f3, s7, s8);
  Trace(level, "(I6,5G12.5,A)",
        {std::int64_t{node}, p.alpha, p.beta, p.gamma, p.tau, theta, std::string_view("I-T SCFTYP =EFTHYMIOU")});
  Trace(level, "(4G12.5,A)", {s5, s6, s7, s8, std::string_view("S5 S6 S7 S8")});
}

void KWTLLI(float d, float t, float theta, float& s1, float& s2, float& s3, float& s4, int node, int level) {
  TeeCrown(d, t, theta, s1, s2, s3, s4, node, level, "I-T SCFTYP =LLOYDS");
}

void KWTORI(float d, float t, float theta, float& s1, float& s2, float& s3, float& s4, int node, int level) {
  // The ORIG crown set of a T brace is the LLOYDS one; just the title in the trace differs.
  TeeCrown(d, t, theta, s1, s2, s3, s4, node, level, "I-T SCFTYP =ORIG");
}

void KWTLLO(float d, float t, float theta, float g, float& s5, float& s6, float& s7, float& s8, int node,
            int level) {
  const float beta = d / kavulState.CHDIA, gamma = kavulState.CHDIA / (2.0f * kavulState.CHTHK),
              tau = t / kavulState.CHTHK, alpha = LloydsAlpha(), zeta = g / kavulState.CHDIA, deg = Deg(theta);
  // Alpha and zeta take part in the check but in neither saddle formula, so they can start the
  // repeat without changing a value themselves.
  const bool oa = Out(alpha, 8.0f, 40.0f), ob = Out(beta, 0.13f, 1000.0f), og = Out(gamma, 12.0f, 32.0f),
             oz = Out(zeta, -0.01f, 1.0f), ot = Out(tau, 0.25f, 1.0f), oth = Out(deg, 0.0f, 90.0f);
  // c5 is the axial and c7 the out-of-plane chord value. Beta must come in capped, which both
  // calls do at 0.98.
  auto saddle = [](float b, float gm, float tu, float th, float& c5, float& c7) {
    c5 = gm * tu * b * (6.78f - 6.42f * P(b, 0.5f)) * P(Sn(th), 1.7f + 0.7f * b * b * b);
    c7 = KWLOPC(b, tu, gm) * KWLSNP(th, b);
  };
  const float b = std::min(beta, 0.98f);
  Trace(level, "(I8,1X,6G12.5,2F8.4,A,I3,2X,A)",
        {std::int64_t{node}, alpha, beta, b, gamma, tau, theta, Sn(theta), std::cos(theta),
         std::string_view("     -      "), std::int64_t{0}, std::string_view("O-T SCFTYP =LLOYDS")});
  saddle(b, gamma, tau, theta, s5, s7);
  s6 = 1.0f + 0.63f * s5;
  s8 = 1.0f + 0.63f * s7;
  // In range, the raw pass stands as the result.
  if (!(oa || ob || og || oz || ot || oth)) return;
  const float la = Lim(alpha, 8.0f, 40.0f), lg = Lim(gamma, 12.0f, 32.0f), lt = Lim(tau, 0.25f, 1.0f),
              lb = Lim(beta, 0.13f, 0.98f);
  const float lth = deg < 30.0f ? Rad(30.0f) : deg > 90.0f ? Rad(90.0f) : theta;
  Trace(level, "(I8,1X,6(A1,G11.5),2(A1,F7.3),A,I3,2X,A)",
        {std::int64_t{node}, Mark(oa), la, Mark(ob), lb, Mark(false), lb, Mark(og), lg, Mark(ot), lt, Mark(oth),
         lth, Mark(false), Sn(lth), Mark(false), std::cos(lth),
         oz ? std::string_view("*           ") : std::string_view("     -      "), std::int64_t{0},
         std::string_view("O-T REPEAT")});
  float r5 = 0.0f, r7 = 0.0f;
  saddle(lb, lg, lt, lth, r5, r7);
  s5 = std::max(s5, r5);
  s6 = std::max(s6, 1.0f + 0.63f * r5);
  s7 = std::max(s7, r7);
  s8 = std::max(s8, 1.0f + 0.63f * r7);
}

// ---- X and K joints, Efthymiou ---------------------------------------------------------------------

void KWXEFT(int k, std::span<const float> dia, std::span<const float> thk, std::span<const float> ang,
            std::array<float, 9>& s, int node, int level) {
  // The spans count from 1 with slot 0 unused, so they need at least three entries. A k other than
  // 1 selects brace 2.
  const std::size_t i = k == 1 ? 1 : 2;
  const float D = kavulState.CHDIA, T = kavulState.CHTHK;
  const float alpha = Lim(2.0f * kavulState.CHLEN / D, 4.0f, 40.0f), theta = Lim(ang[i], 0.349f, 1.57f),
              gamma = Lim(0.5f * D / T, 8.0f, 32.0f), beta = Lim(dia[i] / D, 0.2f, 1.0f),
              tau = Lim(thk[i] / T, 0.2f, 1.0f);
  float f3 = 0.0f;
  // The outputs come back as chord saddle, chord crown, brace saddle, brace crown, hence the index
  // order 5, 1, 6, 2.
  KWEXAX(beta, gamma, tau, theta, alpha, 0.7f, s[5], s[1], s[6], s[2]);
  KWEIPB(beta, gamma, tau, theta, s[3], s[4]);
  KWEXOP(beta, gamma, tau, theta, alpha, f3, s[7], s[8]);
  // Odd entries are chord values with a floor of 1.0, even ones brace values with a floor of 1.6.
  // With beta 1, gamma 8, tau 0.2 and an angle near 90 degrees the chord crown comes out at about
  // 0.39 and is raised to 1.
  for (std::size_t j = 1; j <= 8; ++j) s[j] = std::max(s[j], j % 2 == 1 ? 1.0f : 1.6f);
  Trace(level, "(I8,5E12.5,A)",
        {std::int64_t{node}, alpha, beta, gamma, theta, tau, std::string_view("I-X SCFTYP =EFTHYMIOU")});
  Trace(level, "(8E10.3)", {s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]});
}

void KWKEFC(int k, std::span<const float> dia, std::span<const float> thk, std::span<const float> ang, float g,
            float& s1, float& s2, float& s3, float& s4, int node, int level) {
  const std::size_t i = k == 1 ? 1 : 2, o = k == 1 ? 2 : 1;
  const float D = kavulState.CHDIA, T = kavulState.CHTHK;
  // Only the brace considered is limited; the angle and beta of the other go in as given. The
  // lower limit of zeta is 0, so overlapping braces are worked as touching ones.
  const float theta = Lim(ang[i], 0.349f, 1.57f), thetaO = ang[o], beta = Lim(dia[i] / D, 0.2f, 1.0f),
              betaO = dia[o] / D, zeta = Lim(g / D, 0.0f, 1.0f), gamma = Lim(0.5f * D / T, 8.0f, 32.0f),
              tau = Lim(thk[i] / T, 0.2f, 1.0f);
  float c2 = 0.0f, b2 = 0.0f, cp = 0.0f, bp = 0.0f;
  KWEKAX(beta, betaO, gamma, tau, zeta, theta, thetaO, 0.0f, s1, c2, s2, b2);
  // The values with the overlap factors go to s3 and s4, and the plain ones are dropped.
  KWEKIP(beta, betaO, gamma, tau, zeta, theta, thetaO, s3, s4, cp, bp);
  const float alpha = Lim(2.0f * kavulState.CHLEN / D, 4.0f, 40.0f);
  Trace(level, "(I8,5E12.5,A)",
        {std::int64_t{node}, alpha, beta, gamma, theta, tau, std::string_view("I-K SCFTYP =EFTHYMIOU")});
  Trace(level, "(4E12.5,A)", {s1, s2, s3, s4, std::string_view("S1 S2 S3 S4")});
}

void KWKEFS(std::array<float, 2> dia, std::array<float, 2> thk, std::array<float, 2>& ang, float g, int n,
            float& s5, float& s6, float& s7, float& s8, int node, int level) {
  const float D = kavulState.CHDIA, T = kavulState.CHTHK;
  const float zeta = g / D, gamma = Lim(D / (2.0f * T), 8.0f, 32.0f),
              alpha = Lim(2.0f * kavulState.CHLEN / D, 4.0f, 40.0f);
  std::array<float, 2> tau{}, beta{};
  for (std::size_t j = 0; j < 2 && static_cast<int>(j) < n; ++j) {
    tau[j] = Lim(thk[j] / T, 0.2f, 1.0f);
    beta[j] = Lim(dia[j] / D, 0.2f, 1.0f);
  }
  // With two braces the second goes back to its raw ratios, so limits act just on the brace
  // considered, at index 0.
  if (n >= 2) {
    tau[1] = thk[1] / T;
    beta[1] = dia[1] / D;
  }
  if (n > 0) {
    const double th = ang[0];
    // The upper bound folds an obtuse angle back: 120 degrees becomes 180 - 120 = 60, while 60
    // stays. The result is written to the caller's array.
    ang[0] = static_cast<float>(std::min(std::max(th, 0.349), std::numbers::pi - th));
  }
  float c2 = 0.0f, b2 = 0.0f;
  KWEKAX(beta[0], beta[1], gamma, tau[0], zeta, ang[0], ang[1], 0.0f, s5, c2, s6, b2);
  // Both load shares are 1, so the two braces count as fully loaded in the same sense.
  KWEKOP(beta[0], beta[1], gamma, tau[0], tau[1], alpha, zeta, ang[0], ang[1], 1.0f, 1.0f, s7, s8);
  Trace(level, "(I8,4E12.5,A)", {std::int64_t{node}, s5, s6, s7, s8, std::string_view("NODE S5 S6 S7 S8")});
}

// ---- K joints, LLOYDS and ORIG ------------------------------------------------------------------

void KWKLLI(float d, float t, float theta, float g, float& s1, float& s2, float& s3, float& s4, int node,
            int level) {
  // The brace values have equations of their own here, not the 1 + 0.63 x chord rule of the T
  // sets. The gap enters the two axial values only.
  LloydsK(d, t, theta, g, node, level, 0, "I-K SCFTYP =LLOYDS", "I-K REPEAT",
          [](float b, float gm, float tu, float z, float th, std::array<float, 4>& r) {
            const float s = Sn(th);
            r[0] = 1.506f * P(gm, 0.666f) * P(tu, 1.104f) * P(b, -0.059f) * P(z, 0.067f) * P(s, 1.521f);
            r[1] = 0.92f * P(gm, 0.157f) * P(tu, 0.56f) * P(b, -0.441f) * P(z, 0.058f) * std::exp(1.448f * s);
            r[2] = 1.822f * P(gm, 0.38f) * P(tu, 0.94f) * P(b, 0.06f) * P(s, 0.9f);
            r[3] = 2.827f * P(tu, 0.35f) * P(b, -0.35f) * P(s, 0.5f);
          },
          s1, s2, s3, s4);
}

void KWKORI(float d, float t, float theta, float thetaMax, float thetaMin, float g, float& s1, float& s2,
            float& s3, float& s4, int node, int level) {
  // The two angles are bound from the arguments, so the repeat limits beta, gamma, tau and the gap
  // in the axial formula but keeps these angles.
  OrigK(d, t, theta, g, node, level, 0, "I-K SCFTYP =ORIG", "I-K REPEAT",
        [&](float b, float gm, float tu, float z, float, float) { return OrigKAxial(b, gm, tu, z, thetaMax, thetaMin); },
        s1, s2, s3, s4);
}

namespace {

// The out-of-plane pass of the LLOYDS K and KT saddle sets, with a line per
// brace before it.  N braces at 0..N-1; CHORD from the caller's formula.
struct OpbBraces {
  // Index 0 is the brace considered. The flags describe the raw parameters and stay as they are
  // when OpbLimit changes the values, so the repeat line can still mark what was out of range.
  std::array<float, 3> beta{}, tau{}, ang{}, gap{};
  float gamma = 0.0f;
  std::array<bool, 3> ob{}, ot{}, oth{};
  bool og = false;
};

void OpbLines(const OpbBraces& b, int n, bool repeat, int node, int level, std::string_view prefix,
              int centralFlag) {
  // Leaves before the titles are put together, as this work serves the trace alone.
  if (!Tracing(level)) return;
  for (int j = 0; j < n; ++j) {
    const auto u = static_cast<std::size_t>(j);
    const float deg = Deg(b.ang[u]);
    float s = Sn(b.ang[u]);
    const std::string num = strlib::IntText(j + 1);
    if (repeat) {
      if (deg < 30.0f) s = 0.5f;
      if (deg > 90.0f) s = 1.0f;
      const std::string title = std::string(prefix) + num + " REPEAT";
      Trace(level, "(I8,1X,A,A,G11.5,A,3(A,G11.5),A,F7.3,A,A,G11.5,I3,2X,A)",
            {std::int64_t{node}, std::string_view("    -       "), Mark(b.ob[u]), b.beta[u],
             std::string_view("     -      "), Mark(b.og), b.gamma, Mark(b.ot[u]), b.tau[u], Mark(b.oth[u]),
             b.ang[u], std::string_view(" "), s, std::string_view("   -    "), std::string_view(" "), b.gap[u],
             std::int64_t{0}, std::string_view(title)});
    } else {
      const std::string title = std::string(prefix) + num + " SCFTYP =LLOYDS";
      const std::string format = n == 3 && j == 2 ? "(I6,1X,A,G12.5,A,3G12.5,F8.4,A,G12.5,I3,2X,A)"
                                                  : "(I8,1X,A,G12.5,A,3G12.5,F8.4,A,G12.5,I3,2X,A)";
      Trace(level, format,
            {std::int64_t{node}, std::string_view("    -       "), b.beta[u], std::string_view("     -      "),
             b.gamma, b.tau[u], b.ang[u], s, std::string_view("   -    "), b.gap[u],
             std::int64_t{j == 0 ? centralFlag : 0}, std::string_view(title)});
    }
  }
}

// Flags and the beta rule of the LLOYDS out-of-plane sets.
OpbBraces OpbSetUp(const float* d, const float* t, const float* a, const float* gap, int n) {
  // The pointers must offer n entries, and n may be at most 3, the size of the arrays.
  const float D = kavulState.CHDIA, T = kavulState.CHTHK;
  OpbBraces b;
  b.gamma = D / (2.0f * T);
  b.og = Out(b.gamma, 12.0f, 32.0f);
  for (int j = 0; j < n; ++j) {
    const auto u = static_cast<std::size_t>(j);
    b.beta[u] = d[u] / D;
    b.tau[u] = t[u] / T;
    b.ang[u] = a[u];
    b.gap[u] = gap[u];
    b.ob[u] = Out(b.beta[u], 0.13f, 1.0f);
    b.ot[u] = Out(b.tau[u], 0.25f, 1.0f);
    b.oth[u] = Out(Deg(a[u]), 30.0f, 90.0f);
    // Comes after the range flags, which must see the true beta. 0.99 becomes 0.98, while exactly
    // 1 goes on unchanged; a beta above 1 has been flagged and comes down to 0.98 in OpbLimit.
    if (b.beta[u] > 0.98f && b.beta[u] < 1.0f) b.beta[u] = 0.98f;
  }
  return b;
}
bool AnyOut(const OpbBraces& b, int n) {
  // One parameter out of range on one brace is enough to repeat the whole set, as the braces share
  // a single chord formula.
  bool any = b.og;
  for (std::size_t u = 0; u < static_cast<std::size_t>(n); ++u) any = any || b.ob[u] || b.ot[u] || b.oth[u];
  return any;
}
// Changes the set in place, so the raw pass has to be finished before this call. Gaps and angles
// are left as they are.
void OpbLimit(OpbBraces& b, int n) {
  b.gamma = Lim(b.gamma, 12.0f, 32.0f);
  for (std::size_t u = 0; u < static_cast<std::size_t>(n); ++u) {
    b.tau[u] = Lim(b.tau[u], 0.25f, 1.0f);
    if (b.beta[u] < 0.13f) b.beta[u] = 0.13f;
    if (b.beta[u] > 1.0f) b.beta[u] = 0.98f;
  }
}

}  // namespace

void KWKLLO(std::array<float, 2> dia, std::array<float, 2> thk, std::array<float, 2> ang, float g, int n,
            float& s5, float& s6, float& s7, float& s8, int node, int level) {
  // Keeps the index within the arrays of two, and brace 0 is worked even for a count of zero.
  n = std::clamp(n, 1, 2);
  const std::array<float, 2> gaps{g, g};
  OpbBraces b = OpbSetUp(dia.data(), thk.data(), ang.data(), gaps.data(), n);
  // Delivers the axial values s5 and s6. It also fills s7 and s8 with its in-plane values, which
  // serve as scratch and are overwritten below, so this call must stay ahead of the out-of-plane
  // pass.
  KWKLLI(dia[0], thk[0], ang[0], g, s5, s6, s7, s8, node, level);
  const float zeta = g / kavulState.CHDIA;
  // The brace's own sine term plus that of the second brace, weighted by the carry-over. The root
  // undoes the square in KWLGAP, so touching braces get a factor of 0.9. The gap is captured here
  // and is the same in both passes.
  auto chord = [&](const OpbBraces& c) {
    float sum = KWLSNP(c.ang[0], c.beta[0]);
    if (n >= 2) sum += KWLSNP(c.ang[1], c.beta[1]) * KWLCOV(c.ang[0], c.ang[1], c.beta[1], zeta, c.gamma);
    return KWLOPC(c.beta[0], c.tau[0], c.gamma) * sum * P(KWLGAP(zeta, zeta), 0.5f);
  };
  OpbLines(b, n, false, node, level, "O-K", 0);
  s7 = chord(b);
  s8 = 1.0f + 0.63f * s7;
  if (!AnyOut(b, n)) return;
  OpbLimit(b, n);
  OpbLines(b, n, true, node, level, "O-K", 0);
  const float r7 = chord(b);
  // s7 and s8 still hold the raw pass, so this keeps the larger of the two.
  s7 = std::max(s7, r7);
  s8 = std::max(s8, 1.0f + 0.63f * r7);
}

// ---- KT joints, Efthymiou ------------------------------------------------------------------------

namespace {

// b is the brace with the largest angle, c the other brace with the larger node number and e the
// one left. zeta1 belongs to the gap between e and b, zeta2 to the one between b and c. The arrays
// count from 1.
struct KtRoles {
  int b = 0, c = 0, e = 0;
  float zeta1 = 0.0f, zeta2 = 0.0f, gamma = 0.0f, alpha = 0.0f;
  std::array<float, 4> beta{}, tau{};
};

// Parameters and roles of the KT equations; brace K's angle is limited in ANG.
KtRoles KtSetUp(int k, std::span<const int> nodes, std::span<const float> dia, std::span<const float> thk,
                std::span<float> ang, float g1, float g2) {
  const float D = kavulState.CHDIA, T = kavulState.CHTHK;
  KtRoles r;
  r.zeta1 = g1 / D;
  r.zeta2 = g2 / D;
  r.gamma = Lim(D / (2.0f * T), 8.0f, 32.0f);
  r.alpha = Lim(2.0f * kavulState.CHLEN / D, 4.0f, 40.0f);
  for (std::size_t j = 1; j <= 3; ++j) {
    r.beta[j] = dia[j] / D;
    r.tau[j] = thk[j] / T;
  }
  // Just the brace considered is limited, and before the roles are chosen, so its limited angle
  // takes part in the search for the largest one.
  if (k >= 1 && k <= 3) {
    const auto u = static_cast<std::size_t>(k);
    r.beta[u] = Lim(r.beta[u], 0.2f, 1.0f);
    r.tau[u] = Lim(r.tau[u], 0.2f, 1.0f);
    ang[u] = Lim(ang[u], 0.349f, 1.57f);
  }
  // The start value lies below real angles, so some brace is found. The comparison is strict: of
  // equal angles the lowest index wins.
  float top = -10.0f;
  for (int j = 1; j <= 3; ++j)
    if (ang[static_cast<std::size_t>(j)] > top) {
      top = ang[static_cast<std::size_t>(j)];
      r.b = j;
    }
  int c = kavulScfPrivate.ktOuterC, best = 0;
  bool found = false;
  for (int j = 1; j <= 3; ++j) {
    if (j == r.b) continue;
    const int nd = nodes[static_cast<std::size_t>(j)];
    // Node numbers of zero or less do not count. If neither outer brace has a node, c keeps the
    // index remembered from an earlier call.
    if (nd > 0 && nd > best) {
      best = nd;
      c = j;
      found = true;
    }
  }
  if (found) {
    kavulScfPrivate.ktOuterC = c;
    ++kavulScfPrivate.ktOuterSet;
  } else {
    ++kavulScfPrivate.ktOuterKept;
  }
  r.c = c;
  // The indices 1, 2 and 3 add up to 6, which gives the remaining one: b = 2 and c = 3 leave e =
  // 1.
  r.e = 6 - r.b - r.c;
  return r;
}

// The K-joint axial SCFs of brace K of a KT joint (chord and brace).
void KtAxial(const KtRoles& r, int k, std::span<const float> ang, float g1, float g2, float& chord, float& brace) {
  const auto u = [](int j) { return static_cast<std::size_t>(j); };
  // The distance between the two outer braces: both gaps and the footprint of the middle brace
  // along the chord.
  const float across = r.zeta1 + r.zeta2 + r.beta[u(r.b)] / Sn(ang[u(r.b)]);
  int other = 0;
  float zeta = 0.0f;
  if (k == r.b) {
    // The middle brace is paired with the neighbour across the larger gap. The small allowance
    // sends equal gaps to the first one, whatever the rounding.
    if (g1 + 0.0001f > g2) {
      other = r.e;
      zeta = r.zeta1;
    } else {
      other = r.c;
      zeta = r.zeta2;
    }
  } else if (k == r.c) {
    other = r.e;
    zeta = across;
  } else if (k == r.e) {
    other = r.c;
    zeta = across;
  } else {
    // The outputs keep what the caller had in them.
    return;
  }
  float c2 = 0.0f, b2 = 0.0f;
  KWEKAX(r.beta[u(k)], r.beta[u(other)], r.gamma, r.tau[u(k)], zeta, ang[u(k)], ang[u(other)], 0.0f, chord, c2,
         brace, b2);
}

}  // namespace

void KWQEFC(int node, int k, std::span<const int> nodes, std::span<const float> dia, std::span<const float> thk,
            std::span<float> ang, float g1, float g2, float& s1, float& s2, float& s3, float& s4, int level) {
  const KtRoles r = KtSetUp(k, nodes, dia, thk, ang, g1, g2);
  // A brace without a role leaves the four outputs untouched and writes no trace.
  if (k != r.b && k != r.c && k != r.e) return;
  // KtSetUp must have run first, as it limits this brace's angle in the array that is read here
  // and by KWEIPB.
  KtAxial(r, k, ang, g1, g2, s1, s2);
  const auto u = static_cast<std::size_t>(k);
  KWEIPB(r.beta[u], r.gamma, r.tau[u], ang[u], s3, s4);
  Trace(level, "(I8,4G12.5,A)", {std::int64_t{node}, s1, s2, s3, s4, std::string_view("NODE S1 S2 S3 S4")});
}

void KWQEFS(int node, int k, std::span<const int> nodes, std::span<const float> dia, std::span<const float> thk,
            std::span<float> ang, float g1, float g2, float& s5, float& s6, float& s7, float& s8, int level) {
  const KtRoles r = KtSetUp(k, nodes, dia, thk, ang, g1, g2);
  if (k != r.b && k != r.c && k != r.e) return;
  KtAxial(r, k, ang, g1, g2, s5, s6);
  const auto u = [](int j) { return static_cast<std::size_t>(j); };
  // Lets one list of roles serve both equations, which share their signature. The load shares are
  // all 1.
  auto call = [&](auto fn, int a, int b, int c, float zab, float zbc) {
    fn(r.beta[u(a)], r.beta[u(b)], r.beta[u(c)], r.gamma, r.tau[u(a)], r.tau[u(b)], r.tau[u(c)], zab, zbc,
       ang[u(a)], ang[u(b)], ang[u(c)], r.alpha, 1.0f, 1.0f, 1.0f, s7, s8);
  };
  // The middle brace takes KWEQOB, the outer ones KWEQOA with themselves first. For c the order is
  // mirrored, so the gaps change places as well.
  if (k == r.b)
    call(KWEQOB, r.e, k, r.c, r.zeta1, r.zeta2);
  else if (k == r.e)
    call(KWEQOA, r.e, r.b, r.c, r.zeta1, r.zeta2);
  else
    call(KWEQOA, r.c, r.b, r.e, r.zeta2, r.zeta1);
  Trace(level, "(I8,4G12.5,A)", {std::int64_t{node}, s5, s6, s7, s8, std::string_view("NODE S5 S6 S7 S8")});
}

// ---- KT joints, LLOYDS and ORIG ----------------------------------------------------------------------

void KWQLLI(float d, float t, float theta, float thetaA, float thetaB, float g, float& s1, float& s2, float& s3,
            float& s4, int node, int level) {
  // Central means a strictly larger angle than both others; on a tie the brace counts as an outer
  // one.
  const bool central = std::fabs(theta) > std::fabs(thetaA) && std::fabs(theta) > std::fabs(thetaB);
  const bool steep = Deg(theta) >= 45.0f;  // chosen once, from the angle as given
  LloydsK(d, t, theta, g, node, level, central ? 1 : 0, "I-KT SCFTYP =LLOYDS", "I-KT REPEAT",
          [&](float b, float gm, float tu, float z, float th, std::array<float, 4>& r) {
            const float s = Sn(th);
            r[0] = 1.83f * P(gm, 0.54f) * P(tu, 1.068f) * P(b, 0.12f) * s;
            // Three forms of the brace axial value: central, outer below 45 degrees and outer from
            // 45 on. The two outer ones nearly meet there: 6.06 x 0.841 = 5.10 against 13.8 x
            // 0.369 = 5.09.
            if (central)
              r[1] = 4.89f * P(gm, 0.123f) * P(tu, 0.672f) * P(b, -0.396f) * P(z, 0.159f) * P(s, 2.267f);
            else if (!steep)
              r[1] = 6.06f * P(gm, 0.1f) * P(tu, 0.68f) * P(b, -0.36f) * P(z, 0.126f) * P(s, 0.5f);
            else
              r[1] = 13.8f * P(gm, 0.1f) * P(tu, 0.68f) * P(b, -0.36f) * P(z, 0.126f) * P(s, 2.88f);
            r[2] = 1.822f * P(gm, 0.38f) * P(tu, 0.94f) * P(b, 0.06f) * P(s, 0.9f);
            r[3] = 2.827f * P(tu, 0.35f) * P(b, -0.35f) * P(s, 0.5f);
          },
          s1, s2, s3, s4);
}

void KWQORI(float d, float t, float theta, float thetaA, float thetaB, float g, float& s1, float& s2, float& s3,
            float& s4, int node, int level) {
  const bool central = std::fabs(theta) > std::fabs(thetaA) && std::fabs(theta) > std::fabs(thetaB);
  OrigK(d, t, theta, g, node, level, central ? 1 : 0, "I-KT SCFTYP =ORIG", "I-KT REPEAT",
        [&](float b, float gm, float tu, float z, float al, float th) {
          // The central brace takes the T formula, with beta capped at 0.98 and no gap in it.
          if (central) return TeeAxial(std::min(0.98f, b), gm, tu, al, th);
          // thetaA goes in as the larger angle and thetaB as the smaller one. Nothing is sorted
          // here, so the caller's order counts.
          return OrigKAxial(b, gm, tu, z, thetaA, thetaB);
        },
        s1, s2, s3, s4);
}

void KWQORD(std::array<float, 3>& od, std::array<float, 3>& ot, std::array<float, 3>& oa, std::array<float, 3>& og,
            int k, int b, int p, int q, std::span<const float> thk, std::span<const float> dia,
            std::span<const float> ang, float g1, float g2) {
  std::array<int, 3> order{};
  // From one outer brace to the other across brace b, as a length. A diameter of 500 with gaps of
  // 50 and 70 gives 620.
  const float across = dia[static_cast<std::size_t>(b)] + g1 + g2;
  if (k == b) {
    order = {b, p, q};
    og = {across, g1, g2};
  } else if (k == p) {
    order = {p, b, q};
    og = {g1, across, g2};
  } else if (k == q) {
    order = {q, b, p};
    og = {g2, across, g1};
  } else {
    // A brace that is none of the three leaves the output arrays as they were.
    return;
  }
  for (std::size_t j = 0; j < 3; ++j) {
    const auto u = static_cast<std::size_t>(order[j]);
    od[j] = dia[u];
    ot[j] = thk[u];
    oa[j] = ang[u];
  }
}

void KWQLLO(const std::array<float, 3>& od, const std::array<float, 3>& ot, const std::array<float, 3>& oa,
            const std::array<float, 3>& og, int n, float& s5, float& s6, float& s7, float& s8, int node, int level) {
  (void)n;
  // Works on three braces whatever n is. The arrays are expected in the order of KWQORD, with the
  // brace considered first.
  OpbBraces b = OpbSetUp(od.data(), ot.data(), oa.data(), og.data(), 3);
  const auto A = [&](int j) { return std::fabs(oa[static_cast<std::size_t>(j)]); };
  // On a tie for the largest angle the third brace is taken as central.
  const int central = A(0) > A(1) && A(0) > A(2) ? 1 : A(1) > A(0) && A(1) > A(2) ? 2 : 3;
  // The sum of the entries that do not belong to the central brace. With entries 50, 620 and 70
  // and brace 2 central this is 120.
  const float gap = central == 1 ? og[1] + og[2] : central == 2 ? og[0] + og[2] : og[0] + og[1];
  // As in KWKLLO, the s7 and s8 filled here are scratch, so the call must come before the
  // out-of-plane values.
  KWQLLI(od[0], ot[0], oa[0], oa[1], oa[2], gap, s5, s6, s7, s8, node, level);
  const float D = kavulState.CHDIA;
  // Distances from the first brace to the second and third. With entries 50, 620 and 70, brace 2
  // central and a chord diameter of 1000, z12 is 0.05 and z13 is 0.62, the way across the middle
  // brace.
  const float z12 = (central == 1 ? og[1] : central == 2 ? og[0] : og[2]) / D;
  const float z13 = (central == 1 ? og[2] : central == 2 ? og[1] : og[0]) / D;
  auto chord = [&](const OpbBraces& c) {
    const float sum = KWLSNP(c.ang[0], c.beta[0]) +
                      KWLSNP(c.ang[1], c.beta[1]) * KWLCOV(c.ang[0], c.ang[1], c.beta[1], z12, c.gamma) +
                      KWLSNP(c.ang[2], c.beta[2]) * KWLCOV(c.ang[0], c.ang[2], c.beta[2], z13, c.gamma);
    // The central brace has a gap on both sides, and one factor takes their sum. For an outer
    // brace each distance gives a factor of its own, and the two are multiplied.
    const float gapf = central == 1 ? KWLGAP(z12, z13) : KWLGAP(z12, z12) * KWLGAP(z13, z13);
    return KWLOPC(c.beta[0], c.tau[0], c.gamma) * sum * gapf;
  };
  OpbLines(b, 3, false, node, level, "O-KT", central == 1 ? 1 : 0);
  s7 = chord(b);
  s8 = 1.0f + 0.63f * s7;
  if (!AnyOut(b, 3)) return;
  // The set is overwritten with limited values, so the chord call below is the repeat and the one
  // above had to come first. z12 and z13 stay the same.
  OpbLimit(b, 3);
  OpbLines(b, 3, true, node, level, "O-KT", 0);
  const float r7 = chord(b);
  // The repeat can raise the raw values but not lower them.
  s7 = std::max(s7, r7);
  s8 = std::max(s8, 1.0f + 0.63f * r7);
}

}  // namespace kavul
