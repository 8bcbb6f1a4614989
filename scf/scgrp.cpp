// Parametric SCF equation groups: the Efthymiou equations of simple T/Y, X,
// K and KT joints and the groups that combine them with the short-chord
// factors.
#include <algorithm>
#include <cmath>

#include "scf/scgrp.h"
#include "scf/tublib/tublib.h"

namespace scf {

namespace {

// Evaluates the SCF equations of simple tubular joints from dimensionless geometry. The SCG groups
// are the entry points: they work out coefficients and a short-chord factor, call the SCQ
// equations and return hot-spot values through references. Within a group the chord value often
// has to come first, because the brace saddle under OPB and the K brace under axial load are
// computed from it. Nothing is stored between calls, so the results depend only on the arguments.
float P(float base, float exponent) { return std::pow(base, exponent); }
float S(float angle) { return std::sin(angle); }

// With alpha = 2L/D this is a chord six diameters long. The bound itself already counts as long.
constexpr float kLongChord = 12.0f;

// F of the axial groups.
float AxialFactor(bool ring, float beta, float gamma, float alpha, float c) {
  // The ring case returns first, so the library factor is not evaluated for a stiffened joint. A
  // fixity of exactly 0.8 takes F2.
  if (ring) return 1.0f;
  return c < 0.8f ? SCQF1(beta, gamma, alpha) : SCQF2(beta, gamma, alpha);
}

// Reduction of an own OPB term by a neighbour of diameter ratio betaN at the
// relative distance x, and the carry-over factor of a loaded neighbour.
float Near(float betaN, float gamma, float x) {
  // Tends to 1 as the neighbour moves away. Example: betaN * gamma = 9 at x = 1 gives 1 - 0.24 *
  // 0.449, about 0.89.
  return 1.0f - 0.08f * std::sqrt(betaN * gamma) * std::exp(-0.8f * x);
}
float CarryOver(float betaMax, float x) { return 2.05f * std::sqrt(betaMax) * std::exp(-1.3f * x); }

}  // namespace

// ---- short-chord factors -----------------------------------------------------------

// The factors of the equation library, 1 for a long chord.
float SCQF1(float beta, float gamma, float alpha) {
  return alpha >= kLongChord ? 1.0f : tublib::SCESCF1(beta, gamma, alpha);
}
float SCQF2(float beta, float gamma, float alpha) {
  return alpha >= kLongChord ? 1.0f : tublib::SCESCF2(beta, gamma, alpha);
}
float SCQF3(float beta, float gamma, float alpha) {
  return alpha >= kLongChord ? 1.0f : tublib::SCESCF3(beta, gamma, alpha);
}
float SCQF4(float beta, float gamma, float alpha) {
  return alpha >= kLongChord ? 1.0f : tublib::SCESCF4(beta, gamma, alpha);
}

// ---- single-brace equations ------------------------------------------------------------

float SCQTCS(float beta, float gamma, float tau, float theta) {
  // The beta term peaks at 1.11 for beta = 0.52 and falls off on both sides, to about 0.87 at beta
  // = 0.8.
  const float d = beta - 0.52f;
  return gamma * P(tau, 1.1f) * (1.11f - 3.0f * d * d) * P(S(theta), 1.6f);
}

float SCQTCF(float beta, float tau, float theta, float alpha, float c1, float base) {
  const float s2 = S(2.0f * theta);
  // A brace wider than its chord (possible with the validity limits off)
  // has no fixity term, as at beta = 1, rather than the root of a negative
  // number: the library's equations limit beta to 1 the same way.
  const float root = beta < 1.0f ? std::sqrt(1.0f - beta * beta) : 0.0f;
  // The added term vanishes for c1 = 0 and for a brace at 90 degrees, where sin(2 theta) is 0, and
  // it turns negative for alpha below 7.5. Example: c1 = 1, alpha = 20, tau = 0.5, beta = 0.6 and
  // theta = 45 degrees add 10 * 0.5 * 0.36 * 0.8 = 1.44 to base.
  return base + c1 * (0.8f * alpha - 6.0f) * tau * beta * beta * root * s2 * s2;
}

float SCQTCC(float beta, float gamma, float tau, float theta, float alpha, float c2) {
  const float d = beta - 0.65f;
  return P(gamma, 0.2f) * tau * (2.65f + 5.0f * d * d) +
         tau * beta * (c2 * alpha - 3.0f) * S(theta);
}

float SCQTBS(float beta, float gamma, float tau, float theta, float alpha) {
  // The chord length enters twice: as a weak power and in the exponent of the sine, which is 2.5
  // for alpha = 20.
  return 1.3f + gamma * P(tau, 0.52f) * P(alpha, 0.1f) *
                    (0.187f - 1.25f * P(beta, 1.1f) * (beta - 0.96f)) *
                    P(S(theta), 2.7f - 0.01f * alpha);
}

float SCQTBC(float beta, float gamma, float tau, float alpha, float c3) {
  // Builds on the X-joint brace crown, so a change to SCQXBC also moves the T/Y results. Example:
  // beta = tau = 0.5, c3 = 0.2 and alpha = 20 add 0.25 * 2.8 = 0.7.
  return SCQXBC(beta, gamma) + beta * tau * (c3 * alpha - 1.2f);
}

// The IPB crown equations carry no floor in the equation library either.
float SCQICC(float beta, float gamma, float tau, float theta) {
  // The library takes gamma, tau, beta, whereas the functions here take beta, gamma, tau. All are
  // floats, so a mix-up would compile without complaint.
  return tublib::SCETICC(gamma, tau, beta, theta);
}

float SCQIBC(float beta, float gamma, float tau, float theta) {
  return tublib::SCETIBC(gamma, tau, beta, theta);
}

float SCQTOC(float beta, float gamma, float tau, float theta) {
  return gamma * tau * beta * (1.7f - 1.05f * beta * beta * beta) * P(S(theta), 1.6f);
}

float SCQOBS(float beta, float gamma, float tau, float x) {
  const float b2 = beta * beta;
  // The result is proportional to x, so a short-chord factor or carry-over already in the chord
  // value passes on to the brace. tau must be above zero because of its negative power.
  return P(tau, -0.54f) * P(gamma, -0.05f) * (0.99f - 0.47f * beta + 0.08f * b2 * b2) * x;
}

float SCQXCS(float beta, float gamma, float tau, float theta) {
  return 3.87f * gamma * tau * beta * (1.10f - P(beta, 1.8f)) * P(S(theta), 1.7f);
}

float SCQXCC(float beta, float gamma, float tau, float theta) {
  const float d = beta - 0.65f;
  // Same as SCQTCC with c2 = 0: the part that grows with chord length drops out.
  return P(gamma, 0.2f) * tau * (2.65f + 5.0f * d * d) - 3.0f * tau * beta * S(theta);
}

float SCQXBS(float beta, float gamma, float tau, float theta) {
  return 1.0f + 1.9f * gamma * std::sqrt(tau) * P(beta, 0.9f) * (1.09f - P(beta, 1.7f)) *
                    P(S(theta), 2.5f);
}

float SCQXBC(float beta, float gamma) {
  // The bracket can be negative, which takes the result below 3. Example: beta = 0.5 and gamma =
  // 16 give about 3 - 27.9 * 0.026 = 2.28.
  return 3.0f + P(gamma, 1.2f) * (0.12f * std::exp(-4.0f * beta) + 0.011f * beta * beta - 0.045f);
}

float SCQXOC(float beta, float gamma, float tau, float theta) {
  const float b2 = beta * beta;
  return gamma * tau * beta * (1.56f - 1.34f * b2 * b2) * P(S(theta), 1.6f);
}

// ---- K and KT equations --------------------------------------------------------------

float SCQKCA(float betaA, float betaB, float gamma, float tauA, float thetaA, float thetaB,
             float zeta) {
  // Larger over smaller keeps both quotients at 1 or more whichever brace is A, so unequal braces
  // raise the SCF: betas of 0.6 and 0.3 give 2^0.3, about 1.23. The other terms use brace A's own
  // values.
  const float sMax = S(std::max(thetaA, thetaB)), sMin = S(std::min(thetaA, thetaB));
  const float bMax = std::max(betaA, betaB), bMin = std::min(betaA, betaB);
  return P(tauA, 0.9f) * std::sqrt(gamma) * (0.67f - betaA * betaA + 1.16f * betaA) * S(thetaA) *
         P(sMax / sMin, 0.3f) * P(bMax / bMin, 0.3f) *
         (1.64f + 0.29f * P(betaA, -0.38f) * std::atan(8.0f * zeta));
}

float SCQKBA(float betaA, float gamma, float tauA, float thetaA, float thetaB, float zeta,
             float chord, float cov) {
  // chord is the finished SCQKCA value for the same brace. cov = 0 removes the overlap part. The
  // absolute value is needed because the sine is negative when the angles add up to more than 180
  // degrees, and a negative base with a fractional power gives NaN.
  return 1.0f + (1.97f - 1.57f * P(betaA, 0.25f)) * P(tauA, -0.14f) * P(S(thetaA), 0.7f) * chord +
         cov * P(betaA, 1.5f) * std::sqrt(gamma) * P(tauA, -1.22f) *
             P(std::fabs(S(thetaA + thetaB)), 1.8f) *
             (0.131f - 0.084f * std::atan(14.0f * zeta + 4.2f * betaA));
}

float SCQKOC(float betaA, float betaB, float gamma, float thetaA, float zeta, float xA,
             float xB) {
  // One plus the gap measured in footprint lengths of brace A: beta = 0.5, zeta = 0.1 and 90
  // degrees give 1.2. An overlap gives less than 1.
  const float x = 1.0f + zeta * S(thetaA) / betaA;
  // Each brace's own term is reduced by the presence of the other, hence the crossed betas; the
  // share of B is then also scaled by the carry-over.
  return xA * Near(betaB, gamma, x) +
         xB * Near(betaA, gamma, x) * CarryOver(std::max(betaA, betaB), x);
}

float SCQKTA(float betaA, float betaB, float betaC, float gamma, float thetaA, float thetaB,
             float zetaAB, float zetaBC, float xA, float xB, float xC) {
  const float sA = S(thetaA);
  const float xAB = 1.0f + zetaAB * sA / betaA;
  // Brace B stands between A and C, so its footprint, betaB / sin(thetaB) in chord diameters, is
  // added to the two gaps. Example: gaps of 0.1 and betaB = 0.5 at 90 degrees make 0.7.
  const float xAC = 1.0f + (zetaAB + zetaBC + betaB / S(thetaB)) * sA / betaA;
  const float bMax = std::max({betaA, betaB, betaC});
  return xA * Near(betaB, gamma, xAB) * Near(betaC, gamma, xAC) +
         xB * Near(betaA, gamma, xAB) * CarryOver(bMax, xAB) +
         xC * Near(betaA, gamma, xAC) * CarryOver(bMax, xAC);
}

float SCQKTB(float betaA, float betaB, float betaC, float gamma, float thetaB, float zetaAB,
             float zetaBC, float xA, float xB, float xC) {
  const float sB = S(thetaB);
  const float xAB = 1.0f + zetaAB * sB / betaB;
  const float xBC = 1.0f + zetaBC * sB / betaB;
  // These exponents weaken the reduction by a neighbour slimmer than B: at half the diameter the
  // exponent is 0.25, so a factor of 0.9 becomes about 0.97.
  const float p1 = (betaA / betaB) * (betaA / betaB);
  const float p2 = (betaC / betaB) * (betaC / betaB);
  const float bMax = std::max({betaA, betaB, betaC});
  return xB * P(Near(betaA, gamma, xAB), p1) * P(Near(betaC, gamma, xBC), p2) +
         xA * Near(betaB, gamma, xAB) * CarryOver(bMax, xAB) +
         xC * Near(betaB, gamma, xBC) * CarryOver(bMax, xBC);
}

// ---- groups -------------------------------------------------------------------------------

void SCGTYA(float beta, float gamma, float tau, float theta, float alpha, float c, bool ring,
            float& chordSaddle, float& chordCrown, float& braceSaddle, float& braceCrown) {
  const float f = AxialFactor(ring, beta, gamma, alpha, c);
  // The fixity range 0.5 to 1 maps to c1 from 0 to 1, c2 from 0.25 to 0.5 and c3 from 0.1 to 0.2.
  const float c1 = 2.0f * (c - 0.5f), c2 = c / 2.0f, c3 = c / 5.0f;
  // The factor covers the sum of fixed-end value and fixity term. Only the two saddles take it;
  // the crowns do not.
  chordSaddle = f * SCQTCF(beta, tau, theta, alpha, c1, SCQTCS(beta, gamma, tau, theta));
  chordCrown = SCQTCC(beta, gamma, tau, theta, alpha, c2);
  braceSaddle = f * SCQTBS(beta, gamma, tau, theta, alpha);
  braceCrown = SCQTBC(beta, gamma, tau, alpha, c3);
}

void SCGTYI(float beta, float gamma, float tau, float theta, float& chordCrown,
            float& braceCrown) {
  chordCrown = SCQICC(beta, gamma, tau, theta);
  braceCrown = SCQIBC(beta, gamma, tau, theta);
}

void SCGTYO(float beta, float gamma, float tau, float theta, float alpha, bool ring,
            float& chordSaddle, float& braceSaddle) {
  const float f3 = ring ? 1.0f : SCQF3(beta, gamma, alpha);
  chordSaddle = f3 * SCQTOC(beta, gamma, tau, theta);
  // Uses the chord saddle that already contains f3, so applying the factor again here would count
  // it twice.
  braceSaddle = SCQOBS(beta, gamma, tau, chordSaddle);
}

void SCGXJA(float beta, float gamma, float tau, float theta, float alpha, float c, bool ring,
            float& chordSaddle, float& chordCrown, float& braceSaddle, float& braceCrown) {
  const float f = AxialFactor(ring, beta, gamma, alpha, c);
  chordSaddle = f * SCQXCS(beta, gamma, tau, theta);
  chordCrown = SCQXCC(beta, gamma, tau, theta);
  braceSaddle = f * SCQXBS(beta, gamma, tau, theta);
  braceCrown = SCQXBC(beta, gamma);
}

void SCGXJO(float beta, float gamma, float tau, float theta, float alpha, bool ring,
            float& chordSaddle, float& braceSaddle) {
  const float f3 = ring ? 1.0f : SCQF3(beta, gamma, alpha);
  chordSaddle = f3 * SCQXOC(beta, gamma, tau, theta);
  braceSaddle = SCQOBS(beta, gamma, tau, chordSaddle);
}

void SCGKJA(float betaA, float betaB, float gamma, float tauA, float thetaA, float thetaB,
            float zeta, float cov, float& chordSaddle, float& chordCrown, float& braceSaddle,
            float& braceCrown) {
  chordSaddle = chordCrown = SCQKCA(betaA, betaB, gamma, tauA, thetaA, thetaB, zeta);
  // Has to follow the chord line, whose result it takes as input. Saddle and crown share one value
  // in both members.
  braceSaddle = braceCrown = SCQKBA(betaA, gamma, tauA, thetaA, thetaB, zeta, chordSaddle, cov);
}

void SCGKJI(float betaA, float betaB, float gamma, float tauA, float thetaA, float thetaB,
            float zeta, float& chordCrown, float& braceCrown) {
  chordCrown = SCQICC(betaA, gamma, tauA, thetaA);
  // Only an overlap deeper than 0.3 of a footprint raises the chord crown: with the larger beta
  // 0.5 and the larger angle 90 degrees the limit is -0.15, so zeta = -0.2 gets the 1.2.
  if (zeta < -0.3f * std::max(betaA, betaB) / S(std::max(thetaA, thetaB))) chordCrown *= 1.2f;
  braceCrown = SCQIBC(betaA, gamma, tauA, thetaA);
  // Applies to overlaps of any depth. The factor is 1 at betaA = 0.25, below 1 for slimmer braces
  // and 1.1 at betaA = 0.5.
  if (zeta < 0.0f) braceCrown *= 0.9f + 0.4f * betaA;
}

void SCGKJO(float betaA, float betaB, float gamma, float tauA, float tauB, float thetaA,
            float thetaB, float alpha, float zeta, bool ring, float& chordSaddle,
            float& braceSaddle) {
  const float f4 = ring ? 1.0f : SCQF4(betaA, gamma, alpha);
  // Both inputs are taken without a short-chord factor; f4 is applied once to the combined value.
  const float xA = SCQTOC(betaA, gamma, tauA, thetaA);
  const float xB = SCQTOC(betaB, gamma, tauB, thetaB);
  chordSaddle = f4 * SCQKOC(betaA, betaB, gamma, thetaA, zeta, xA, xB);
  braceSaddle = SCQOBS(betaA, gamma, tauA, chordSaddle);
}

namespace {

// The T/Y chord OPB SCFs of the three braces of a KT joint.
struct KtOwn {
  float xA, xB, xC;
};
// Shared by both KT groups, which need all three loaded braces whichever one they evaluate.
KtOwn KtChordOpb(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB,
                 float tauC, float thetaA, float thetaB, float thetaC) {
  return {SCQTOC(betaA, gamma, tauA, thetaA), SCQTOC(betaB, gamma, tauB, thetaB),
          SCQTOC(betaC, gamma, tauC, thetaC)};
}

}  // namespace

void SCGKTO(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB,
            float tauC, float thetaA, float thetaB, float thetaC, float alpha, float zetaAB,
            float zetaBC, bool ring, float& chordSaddle, float& braceSaddle) {
  const float f4 = ring ? 1.0f : SCQF4(betaA, gamma, alpha);
  const KtOwn x = KtChordOpb(betaA, betaB, betaC, gamma, tauA, tauB, tauC, thetaA, thetaB, thetaC);
  chordSaddle =
      f4 * SCQKTA(betaA, betaB, betaC, gamma, thetaA, thetaB, zetaAB, zetaBC, x.xA, x.xB, x.xC);
  braceSaddle = SCQOBS(betaA, gamma, tauA, chordSaddle);
}

void SCGKTC(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB,
            float tauC, float thetaA, float thetaB, float thetaC, float alpha, float zetaAB,
            float zetaBC, bool ring, float& chordSaddle, float& braceSaddle) {
  // Factor and brace equation use the beta and tau of brace B here, where SCGKTO uses those of A;
  // the argument order is the same in both.
  const float f4 = ring ? 1.0f : SCQF4(betaB, gamma, alpha);
  const KtOwn x = KtChordOpb(betaA, betaB, betaC, gamma, tauA, tauB, tauC, thetaA, thetaB, thetaC);
  chordSaddle =
      f4 * SCQKTB(betaA, betaB, betaC, gamma, thetaB, zetaAB, zetaBC, x.xA, x.xB, x.xC);
  braceSaddle = SCQOBS(betaB, gamma, tauB, chordSaddle);
}

}  // namespace scf
