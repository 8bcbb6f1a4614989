// Efthymiou equations of simple T/Y, X, K and KT joints, the overlap
// classification, the trace printer and the version routine.
#include <algorithm>
#include <cmath>

#include "platform/fio/fio.h"
#include "scf/tublib/tublib.h"
#include "scf/tublib/tubmath.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace tublib {

using detail::E;
using detail::P;
using detail::Pow25;
using detail::S;

namespace {

// The test on this limit is strict: a chord with alpha of exactly 12 gets no correction, the same
// cut-off SCISCF uses for the K and KT influence routines.
constexpr float kShortChordAlpha = 12.0f;

// The sc switch must be on as well; with it off, a short chord is treated like a long one and the
// factor helpers below return 1.
bool ShortChord(bool sc, float alpha) { return sc && alpha < kShortChordAlpha; }

// F of the axial saddle equations: F1 below a fixity of 0.8, else F2.
float AxialFactor(bool sc, float beta, float gamma, float alpha, float c) {
  // SCESCF1 to SCESCF4 do not test alpha themselves, so this gate decides whether they apply. The
  // fixity switch at 0.8 belongs to these equations; OwnTerms switches at 0.7.
  if (!ShortChord(sc, alpha)) return 1.0f;
  return c < 0.8f ? SCESCF1(beta, gamma, alpha) : SCESCF2(beta, gamma, alpha);
}

// Used where the equation takes F2 whatever the fixity, as in SCEXYCS and SCEXYBS, which is why no
// c is passed.
float F2Factor(bool sc, float beta, float gamma, float alpha) {
  return ShortChord(sc, alpha) ? SCESCF2(beta, gamma, alpha) : 1.0f;
}
float F3Factor(bool sc, float beta, float gamma, float alpha) {
  return ShortChord(sc, alpha) ? SCESCF3(beta, gamma, alpha) : 1.0f;
}
float F4Factor(bool sc, float beta, float gamma, float alpha) {
  return ShortChord(sc, alpha) ? SCESCF4(beta, gamma, alpha) : 1.0f;
}

// x = 0 leaves the SCF unchanged and x = 1 lowers it to 0.74 of its value; the cube keeps the
// effect small for small x.
float OppositeBrace(float x) { return 1.0f - 0.26f * x * x * x; }

// T/Y chord saddle under axial load with the fixity term, before factors.
float TyChordSaddle(float gamma, float tau, float beta, float theta, float alpha, float c) {
  // Centred on a fixity of 0.5, where the second term of the sum vanishes: c = 0.7 gives 0.4, and
  // c below 0.5 reverses the term's sign.
  const float c1 = 2.0f * (c - 0.5f);
  const float d = beta - 0.52f;
  // The sine of the doubled angle is practically zero for a brace at right angles, so fixity then
  // has no effect on the saddle. Angles are in radians.
  const float s2 = S(2.0f * theta);
  // The square root needs beta no larger than 1, which is why SCETACS and SCEXYCS clamp beta
  // before they call this.
  return gamma * P(tau, 1.1f) * (1.11f - 3.0f * d * d) * P(S(theta), 1.6f) +
         c1 * (0.8f * alpha - 6.0f) * tau * beta * beta * std::sqrt(1.0f - beta * beta) * s2 * s2;
}

// The brace OPB factor that turns a chord OPB saddle SCF into the brace's.
float BraceOpbFactor(float gamma, float tau, float beta) {
  const float b2 = beta * beta;
  return P(tau, -0.54f) * P(gamma, -0.05f) * (0.99f - 0.47f * beta + 0.08f * b2 * b2);
}

// Reduction of an own OPB term by a neighbour of diameter ratio betaN at
// the relative distance x.
float Neighbour(float betaN, float gamma, float x) {
  // The reduction fades as x grows, so a distant neighbour leaves the factor near 1. A wider
  // neighbour or a thinner chord wall (larger gamma) deepens it.
  return 1.0f - 0.08f * std::sqrt(betaN * gamma) * E(-0.8f * x);
}

}  // namespace

// SCISCF in the influence routines repeats the F1, F2 and F3 formulas with an effective beta, so a
// changed coefficient has to be changed there too. The exponential dies out with alpha, which
// brings the factor towards 1.
float SCESCF1(float beta, float gamma, float alpha) {
  return 1.0f - (0.83f * beta - 0.56f * beta * beta - 0.02f) * P(gamma, 0.23f) *
                    E(-0.21f * P(gamma, -1.16f) * Pow25(alpha));
}

float SCESCF2(float beta, float gamma, float alpha) {
  return 1.0f - (1.43f * beta - 0.97f * beta * beta - 0.03f) * P(gamma, 0.04f) *
                    E(-0.71f * P(gamma, -1.38f) * Pow25(alpha));
}

float SCESCF3(float beta, float gamma, float alpha) {
  return 1.0f - 0.55f * P(beta, 1.8f) * P(gamma, 0.16f) *
                    E(-0.49f * P(gamma, -0.89f) * P(alpha, 1.8f));
}

float SCESCF4(float beta, float gamma, float alpha) {
  return 1.0f - 1.07f * P(beta, 1.88f) * E(-0.16f * P(gamma, -1.06f) * P(alpha, 2.4f));
}

// Returned without floor or short-chord factor; SCETABS and SCEXYBS add these. The angle exponent
// falls with chord length, for example to 2.6 at alpha = 10.
float TyBraceSaddle(float gamma, float tau, float beta, float theta, float alpha) {
  return 1.3f + gamma * P(tau, 0.52f) * P(alpha, 0.1f) *
                    (0.187f - 1.25f * P(beta, 1.1f) * (beta - 0.96f)) *
                    P(S(theta), 2.7f - 0.01f * alpha);
}

// The chord-bending part changes sign at c * alpha = 6: below that it lowers the crown SCF, above
// it raises it. The floor of 1 is left to SCETACC.
float TyChordCrown(float gamma, float tau, float beta, float theta, float alpha, float c) {
  const float d = beta - 0.65f;
  return tau * (P(gamma, 0.2f) * (2.65f + 5.0f * d * d) + beta * (0.5f * c * alpha - 3.0f) * S(theta));
}

// Crown part that does not depend on tau, theta or chord length, shared by SCETABC and SCEXABC,
// which apply the floor of 1.6.
float CrownBase(float gamma, float beta) {
  return 3.0f + P(gamma, 1.2f) * (0.12f * E(-4.0f * beta) + 0.011f * beta * beta - 0.045f);
}

// ---- T/Y -------------------------------------------------------------------

float SCETACS(float gamma, float tau, float& beta, float theta, float alpha, bool sc, float c,
              float x) {
  // beta is a reference, so the caller sees the clamped value afterwards. Without the clamp, the
  // square root in TyChordSaddle would get a negative argument.
  if (beta > 1.0f) beta = 1.0f;
  const float base = TyChordSaddle(gamma, tau, beta, theta, alpha, c);
  return std::max(1.0f, base * AxialFactor(sc, beta, gamma, alpha, c) * OppositeBrace(x));
}

float SCETACC(float gamma, float tau, float beta, float theta, float alpha, float c) {
  return std::max(1.0f, TyChordCrown(gamma, tau, beta, theta, alpha, c));
}

float SCETABS(float gamma, float tau, float beta, float theta, float alpha, bool sc, float c,
              float x) {
  const float base = TyBraceSaddle(gamma, tau, beta, theta, alpha);
  return std::max(1.6f, base * AxialFactor(sc, beta, gamma, alpha, c) * OppositeBrace(x));
}

float SCETABC(float gamma, float tau, float beta, float alpha, float c) {
  // The bending part is zero at c * alpha = 6; c = 0.7 with alpha = 10 gives 1.4 - 1.2 = 0.2,
  // still to be multiplied by beta * tau.
  return std::max(1.6f, CrownBase(gamma, beta) + beta * tau * (c * alpha / 5.0f - 1.2f));
}

// Unlike the axial and OPB routines, this one applies no lower bound, so a small beta can return a
// value below 1.
float SCETICC(float gamma, float tau, float beta, float theta) {
  return 1.45f * beta * P(tau, 0.85f) * P(gamma, 1.0f - 0.68f * beta) * P(S(theta), 0.7f);
}

float SCETIBC(float gamma, float tau, float beta, float theta) {
  // The sine exponent depends on gamma and changes sign near 19.3: it is -0.56 at gamma 10, where
  // a flatter brace raises the term, and 0.64 at gamma 30, where it lowers it.
  return 1.0f + 0.65f * beta * P(tau, 0.4f) * P(gamma, 1.09f - 0.77f * beta) *
                    P(S(theta), 0.06f * gamma - 1.16f);
}

// Takes no alpha and applies no short-chord factor. SCEKTCS and SCEKTOS multiply F3 in themselves,
// while SCEKOCS sums two of these floored values.
float SCETOCS(float gamma, float tau, float beta, float theta) {
  return std::max(1.0f, gamma * tau * beta * (1.7f - 1.05f * beta * beta * beta) *
                            P(S(theta), 1.6f));
}

float SCETOBS(float gamma, float tau, float beta, float theta, float alpha, bool sc) {
  // The chord expression is repeated instead of calling SCETOCS, because that result is already
  // raised to at least 1 and would distort small brace values.
  const float chord =
      gamma * tau * beta * (1.7f - 1.05f * beta * beta * beta) * P(S(theta), 1.6f);
  return std::max(1.6f, BraceOpbFactor(gamma, tau, beta) * chord *
                            F3Factor(sc, beta, gamma, alpha));
}

// ---- X ---------------------------------------------------------------------

float SCEXACS(float gamma, float tau, float beta, float theta, float alpha, bool sc, float c) {
  const float base = 3.87f * gamma * tau * beta * (1.10f - P(beta, 1.8f)) * P(S(theta), 1.7f);
  return std::max(1.0f, base * AxialFactor(sc, beta, gamma, alpha, c));
}

float SCEXYCS(float gamma, float tau, float& beta, float theta, float alpha, bool sc, float c,
              float x) {
  if (beta > 1.0f) beta = 1.0f;
  const float base = TyChordSaddle(gamma, tau, beta, theta, alpha, c);
  // F2 is used at any fixity here; c still acts through the fixity term of TyChordSaddle.
  return std::max(1.0f, base * F2Factor(sc, beta, gamma, alpha) * OppositeBrace(x));
}

float SCEXACC(float gamma, float tau, float beta, float theta) {
  const float d = beta - 0.65f;
  // This is the T/Y crown expression with the c * alpha part left out, the same as TyChordCrown
  // with c = 0.
  return std::max(1.0f,
                  tau * (P(gamma, 0.2f) * (2.65f + 5.0f * d * d) - 3.0f * beta * S(theta)));
}

float SCEXABS(float gamma, float tau, float beta, float theta, float alpha, bool sc, float c) {
  const float base = 1.0f + 1.9f * gamma * P(tau, 0.5f) * P(beta, 0.9f) *
                                (1.09f - P(beta, 1.7f)) * P(S(theta), 2.5f);
  return std::max(1.6f, base * AxialFactor(sc, beta, gamma, alpha, c));
}

float SCEXYBS(float gamma, float tau, float beta, float theta, float alpha, bool sc, float x) {
  const float base = TyBraceSaddle(gamma, tau, beta, theta, alpha);
  return std::max(1.6f, base * F2Factor(sc, beta, gamma, alpha) * OppositeBrace(x));
}

float SCEXABC(float gamma, float beta) { return std::max(1.6f, CrownBase(gamma, beta)); }

namespace {
// Unfloored, so that the chord and brace routines can each apply their own factors first and their
// own minimum, 1.0 or 1.6, last.
float XChordOpb(float gamma, float tau, float beta, float theta) {
  const float b2 = beta * beta;
  return gamma * tau * beta * (1.56f - 1.34f * b2 * b2) * P(S(theta), 1.6f);
}
}  // namespace

float SCEXOCS(float gamma, float tau, float beta, float theta, float alpha, bool sc) {
  return std::max(1.0f, XChordOpb(gamma, tau, beta, theta) * F3Factor(sc, beta, gamma, alpha));
}

float SCEXOBS(float gamma, float tau, float beta, float theta, float alpha, bool sc) {
  return std::max(1.6f, BraceOpbFactor(gamma, tau, beta) * XChordOpb(gamma, tau, beta, theta) *
                            F3Factor(sc, beta, gamma, alpha));
}

// ---- K ---------------------------------------------------------------------

float SCEKACH(float beta, float tau, float zeta, float gamma, float theta, float thetaMin,
              float thetaMax, float betaMin, float betaMax) {
  // The min and max arguments describe the pair of braces, while beta, tau and theta belong to the
  // brace being evaluated. At zeta = 0 the arctangent vanishes and the last bracket is 1.64.
  const float v = P(tau, 0.9f) * P(gamma, 0.5f) * (0.67f - beta * beta + 1.16f * beta) *
                  S(theta) * P(S(thetaMax) / S(thetaMin), 0.3f) * P(betaMax / betaMin, 0.3f) *
                  (1.64f + 0.29f * P(beta, -0.38f) * std::atan(8.0f * zeta));
  return std::max(1.0f, v);
}

float SCEKABR(float beta, float tau, float zeta, float gamma, float theta, float thetaMin,
              float thetaMax, float betaMin, float betaMax, float cov) {
  // The chord value enters with its floor of 1 already applied, so the brace result builds on at
  // least that. cov scales only the last term, and 0 would remove it.
  const float chord =
      SCEKACH(beta, tau, zeta, gamma, theta, thetaMin, thetaMax, betaMin, betaMax);
  // The sine of the angle sum is taken by its magnitude: braces whose angles
  // add up to more than 180 degrees would otherwise raise a negative base to
  // a fractional power.
  const float v = 1.0f +
                  (1.97f - 1.57f * P(beta, 0.25f)) * P(tau, -0.14f) * P(S(theta), 0.7f) * chord +
                  cov * P(beta, 1.5f) * P(gamma, 0.5f) * P(tau, -1.22f) *
                      P(std::fabs(S(thetaMin + thetaMax)), 1.8f) *
                      (0.131f - 0.084f * std::atan(14.0f * zeta + 4.2f * beta));
  return std::max(1.6f, v);
}

float SCEKOCO(float gamma, float tauA, float betaA, float betaB, float thetaA, float alpha,
              float zeta, bool sc) {
  // x is 1 at zero gap and grows with the gap measured against brace A's footprint: zeta = 0.2,
  // betaA = 0.5 at a right angle gives 1.4.
  const float x = 1.0f + zeta * S(thetaA) / betaA;
  return gamma * tauA * betaA * (1.7f - 1.05f * betaA * betaA * betaA) * P(S(thetaA), 1.6f) *
         Neighbour(betaB, gamma, x) * F3Factor(sc, betaA, gamma, alpha);
}

float SCEKOBO(float gamma, float tauA, float betaA, float betaB, float thetaA, float alpha,
              float zeta, bool sc) {
  // The short-chord factor F3 is already inside SCEKOCO and must not be applied again. Neither
  // routine sets a lower bound.
  return BraceOpbFactor(gamma, tauA, betaA) *
         SCEKOCO(gamma, tauA, betaA, betaB, thetaA, alpha, zeta, sc);
}

float SCEKOCS(float betaA, float betaB, float tauA, float tauB, float zeta, float alpha,
              float gamma, float thetaA, float thetaB, float betaMax) {
  (void)alpha;
  const float x = 1.0f + zeta * S(thetaA) / betaA;
  // Each brace's own term is reduced by the other's diameter ratio, then B's share is carried over
  // to A with a decaying weight. At x = 1 and betaMax = 1 that weight is about 0.56. No
  // short-chord factor is included.
  return SCETOCS(gamma, tauA, betaA, thetaA) * Neighbour(betaB, gamma, x) +
         SCETOCS(gamma, tauB, betaB, thetaB) * Neighbour(betaA, gamma, x) * 2.05f *
             std::sqrt(betaMax) * E(-1.3f * x);
}

float SCEKOBS(float betaA, float betaB, float tauA, float tauB, float zeta, float alpha, bool sc,
              float gamma, float thetaA, float thetaB, float betaMax) {
  // F4 is applied here only, since the chord value from SCEKOCS comes without a short-chord
  // correction.
  return BraceOpbFactor(gamma, tauA, betaA) *
         SCEKOCS(betaA, betaB, tauA, tauB, zeta, alpha, gamma, thetaA, thetaB, betaMax) *
         F4Factor(sc, betaA, gamma, alpha);
}

// ---- KT --------------------------------------------------------------------

float SCEKTCS(float betaA, float betaB, float betaC, float tauB, float zetaAB, float zetaBC,
              float alpha, bool sc, float gamma, float thetaB) {
  const float xAB = 1.0f + zetaAB * S(thetaB) / betaB;
  const float xBC = 1.0f + zetaBC * S(thetaB) / betaB;
  // The squared diameter ratio is the exponent of the neighbour's reduction: an equal brace counts
  // in full, while 0.4 against 0.8 gives 0.25 and hardly reduces B's term.
  const float pA = (betaA / betaB) * (betaA / betaB);
  const float pC = (betaC / betaB) * (betaC / betaB);
  return SCETOCS(gamma, tauB, betaB, thetaB) * P(Neighbour(betaA, gamma, xAB), pA) *
         P(Neighbour(betaC, gamma, xBC), pC) * F3Factor(sc, betaB, gamma, alpha);
}

float SCEKTOS(float betaA, float betaB, float betaC, float tauA, float zetaAB, float zetaBC,
              float alpha, bool sc, float gamma, float thetaA) {
  const float xAB = 1.0f + zetaAB * S(thetaA) / betaA;
  // The distance from A to C spans both gaps and the central brace between them: gaps of 0.1 and
  // betaB = 0.5 add up to 0.7.
  const float xAC = 1.0f + (zetaAB + betaB + zetaBC) * S(thetaA) / betaA;
  return SCETOCS(gamma, tauA, betaA, thetaA) * Neighbour(betaB, gamma, xAB) *
         Neighbour(betaC, gamma, xAC) * F3Factor(sc, betaA, gamma, alpha);
}

// ---- overlap, trace, version -------------------------------------------------

void OVLAP(int option, float theta, float g, float t1, float t2, float d1, float d2,
           int& overlapClass, float& cov, float& factor) {
  bool through = false;
  switch (option) {
    // Options 1 and 2 fix the outcome regardless of thickness and diameter; only option 0 compares
    // the braces.
    case 1:
      break;
    case 2:
      through = true;
      break;
    case 0: {
      // The thicker brace runs through; within the tolerance band of the
      // thickness ratio the larger diameter does, and equal braces count as
      // through braces (the larger overlap coefficient).
      const float ratio = t1 / t2;
      if (ratio > 1.01f)
        through = true;
      else if (ratio < 0.99f)
        through = false;
      else
        through = d1 >= d2;
      break;
    }
    // If MSGSYS returns, an unknown option continues as an overlapping brace, with class 1 and cov
    // 0.5.
    default:
      platform::fio::WriteLine(6, " /OVLAP/ SERIOUS ERROR: CONTACT SUPPORT");
      notika::MSGSYS("OVLAP");
  }
  overlapClass = through ? 2 : 1;
  cov = through ? 1.0f : 0.5f;
  // factor is written only past the threshold, so the caller has to set it beforehand. An overlap
  // has negative g: g = -0.5 * d1 at 45 degrees gives about 0.35 and sets 1.2.
  if (-(g / d1) * std::cos(theta) > 0.3f) factor = 1.2f;
}

// Prints unconditionally, so callers test their trace flag first, as Vec and Pair do. Label and
// values share one 80-character line, which is put before MSGUSE issues it.
void SCEPRNV(std::string_view label, std::span<const float> values) {
  strlib::FText<80> line(label);
  for (float v : values) strlib::TXTAPR(line.span(), 1, v);
  notika::MSGPUT(line.view());
  notika::MSGUSE(1);
}

void VERSION_23(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  // The six texts stand in the order of the six output spans; update and fifth are given blanks.
  strlib::FillVersion(
      {"TUBLIB", "Parametric SCFs for tubular joints", "1.0-02", " ", " ", "30-MAY-2011"},
      module, subtitle, version, update, fifth, date);
}

}  // namespace tublib
