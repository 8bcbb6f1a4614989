// Validity checks and influence SCFs of gapped K and KT joints.
//
// The SCFs of one brace are built from the base SCFs of simple T/Y joints
// (SCITYB), factors for the presence of neighbouring braces (SCIRDF),
// influence functions of loaded neighbours (SCIIFN), chord-bending terms and
// short-chord factors, and then fixed design factors.  The base vectors and
// influence vectors are in the order of SCITYB; the results in the library's
// order (LibSlot).
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "scf/tublib/tublib.h"
#include "scf/tublib/tubmath.h"
#include "startup/msg/notika.h"

namespace tublib {

void ScfLimit(std::string_view name, float& value, float lower, int statusBelow, float upper,
              int statusAbove, bool trace, int& status) {
  float bound = 0.0f;
  std::string_view where;
  // A value that is not a number, or infinite with no upper bound to hold
  // it, is outside the range too: it takes the lower bound.
  if (value < lower || std::isnan(value) || (upper < 0.0f && std::isinf(value))) {
    bound = lower;
    status = statusBelow;
    where = " below lower limit of $$$$F$$$";
  } else if (upper >= 0.0f && value > upper) {
    bound = upper;
    status = statusAbove;
    where = " above upper limit of $$$$F$$$";
  } else {
    return;
  }
  if (trace) {
    std::string text(name);
    text.append(" = $$$$F$$$").append(where);
    notika::MSGPUT(text);
    notika::MSGFRE(value);
    notika::MSGFRE(bound);
    notika::MSGUSE(1);
  }
  value = bound;
}

using detail::E;
using detail::P;
using detail::Pow25;
using detail::S;

namespace {

// ---- validity ----------------------------------------------------------------

// ---- intermediate values ---------------------------------------------------------

// Effective beta of a brace as wide as the chord.
float BetaEff(float beta, float tau, float gamma) {
  if (beta <= 0.9999f) return beta;
  return 1.0f - (tau / gamma) * P(S(0.34906587f), 0.65f);
}

struct Brace {
  float beta, tau, theta;
};

// Chord-bending terms b1, b2 and short-chord factors F1, F2, F3 of the
// brace under consideration, and its base vector.
struct Own {
  Scf8 t{};
  float b1 = 0, b2 = 0;
  float f1 = 1, f2 = 1, f3 = 1;
  float f = 1;  // F1 below a fixity of 0.7, else F2
};

void SCICBT(float beta, float gamma, float tau, float theta, float alpha, float c, float& b1,
            float& b2) {
  const float s = S(theta);
  const float cs = std::cos(theta);
  b1 = c * tau * (beta - tau / (2.0f * gamma)) * (alpha / 2.0f - beta / s) * s /
       (1.0f - 3.0f / (2.0f * gamma));
  b2 = 1.05f + 30.0f * P(tau, 1.5f) * (1.2f - beta) * (cs * cs * cs * cs + 0.15f) / gamma;
}

void SCISCF(float beta, float gamma, float alpha, float tau, float& f1, float& f2, float& f3) {
  f1 = f2 = f3 = 1.0f;
  if (alpha >= 12.0f) return;
  const float b = BetaEff(beta, tau, gamma);
  f1 = 1.0f - (0.83f * b - 0.56f * b * b - 0.02f) * P(gamma, 0.23f) *
                  E(-0.21f * P(gamma, -1.16f) * Pow25(alpha));
  f2 = 1.0f - (1.43f * b - 0.97f * b * b - 0.03f) * P(gamma, 0.04f) *
                  E(-0.71f * P(gamma, -1.38f) * Pow25(alpha));
  f3 = 1.0f - 0.55f * P(b, 1.8f) * P(gamma, 0.16f) * E(-0.49f * P(gamma, -0.89f) * P(alpha, 1.8f));
}

Own OwnTerms(const Brace& b, float gamma, float alpha, float c) {
  Own o;
  SCITYB(b.beta, gamma, b.tau, b.theta, o.t);
  SCICBT(b.beta, gamma, b.tau, b.theta, alpha, c, o.b1, o.b2);
  SCISCF(b.beta, gamma, alpha, b.tau, o.f1, o.f2, o.f3);
  o.f = c < 0.7f ? o.f1 : o.f2;
  return o;
}

struct Factors {
  float s = 1, c = 1;
};

Factors Rdf(const Brace& x, const Brace& y, float gamma, float zeta) {
  Factors f;
  SCIRDF(x.beta, y.beta, gamma, x.tau, y.tau, x.theta, y.theta, zeta, f.s, f.c);
  return f;
}

Scf8 Ifn(const Brace& x, const Brace& y, float gamma, float zeta) {
  Scf8 i{};
  SCIIFN(x.beta, y.beta, gamma, x.tau, y.tau, x.theta, y.theta, zeta, i);
  return i;
}

// Base-vector slots (0-based) in the order of SCITYB.
enum Base : int { kB1 = 0, kB2, kB3, kB4, kB5, kB6, kB7, kB8 };

// ---- trace ---------------------------------------------------------------------

void Header(bool trace, std::string_view text) {
  if (!trace) return;
  notika::MSGPUT(text);
  notika::MSGUSE(1);
}

void Vec(bool trace, std::string_view label, std::span<const float> v) {
  if (trace) SCEPRNV(label, v);
}

void Influence(bool trace, std::string_view name, const Scf8& i) {
  if (!trace) return;
  const std::string n(name);
  SCEPRNV(n + "(1-4):", std::span<const float>(i.data(), 4));
  SCEPRNV(n + "(5-8):", std::span<const float>(i.data() + 4, 4));
}

void Pair(bool trace, std::string_view label, float a, float b) {
  if (!trace) return;
  const float v[2] = {a, b};
  SCEPRNV(label, v);
}

void OwnTrace(bool trace, char brace, const Own& o) {
  if (!trace) return;
  Pair(trace, std::string("B") + brace + ":", o.b1, o.b2);
  const float f[3] = {o.f1, o.f2, o.f3};
  SCEPRNV(std::string("F") + brace + ":", f);
}

// ---- combining routines ------------------------------------------------------------

// One brace loaded alone, with its saddle factor s and crown factor c.
void SingleLoaded(const Own& o, float s, float c, Scf8& r) {
  const Scf8& t = o.t;
  r[kChAxSa] = 1.18f * t[kB1] * s * o.f;
  r[kChAxCr] = 1.13f * t[kB2] * c + o.b1 * o.b2;
  r[kBrAxSa] = 1.2f * t[kB3] * s * o.f;
  r[kBrAxCr] = 1.23f * t[kB4] * c;
  r[kChIpbCr] = 1.15f * t[kB7];
  r[kBrIpbCr] = 1.17f * t[kB8];
  r[kChOpbSa] = 1.17f * t[kB5] * s * o.f3;
  r[kBrOpbSa] = 1.18f * t[kB6] * s * o.f3;
}

// The axial and IPB results of brace X (own terms o, factors sX, cX) with
// one loaded neighbour N (base tn, factors sN, cN, influence i on X).
void AxialIpb(const Own& o, float sX, float cX, const Scf8& tn, float sN, float cN,
              const Scf8& i, Scf8& r) {
  const Scf8& t = o.t;
  r[kChAxSa] = 1.22f * (t[kB1] * sX - tn[kB1] * sN * i[kB1]) * o.f;
  r[kChAxCr] = o.b1 * o.b2 + 1.25f * (t[kB2] * cX - tn[kB2] * cN * i[kB2]);
  r[kBrAxSa] = 1.12f * (t[kB3] * sX - tn[kB3] * sN * i[kB3]) * o.f;
  r[kBrAxCr] = 1.26f * (t[kB4] * cX - tn[kB4] * cN * i[kB4]);
  r[kChIpbCr] = 1.15f * (t[kB7] + tn[kB7] * i[kB7]);
  r[kBrIpbCr] = 1.16f * (t[kB8] + tn[kB8] * i[kB8]);
}

// The OPB results of brace X with neighbours whose loaded terms are
// (base, saddle factor, influence) each.
struct Loaded {
  const Scf8* t;
  float s;
  const Scf8* i;
};
void Opb(const Own& o, float sX, std::span<const Loaded> others, Scf8& r) {
  float chord = o.t[kB5] * sX;
  float brace = o.t[kB6] * sX;
  for (const Loaded& n : others) {
    chord += (*n.t)[kB5] * n.s * (*n.i)[kB5];
    brace += (*n.t)[kB6] * n.s * (*n.i)[kB6];
  }
  r[kChOpbSa] = 1.14f * chord * o.f3;
  r[kBrOpbSa] = 1.21f * brace * o.f3;
}

}  // namespace

// ---- validity ---------------------------------------------------------------------

void SCIVAL(bool check, bool trace, float& beta, float& gamma, float& tau, float& theta,
            float& alpha, int& status) {
  if (!check) return;
  ScfLimit("BETA", beta, 0.13f, 1, 1.0f, 2, trace, status);
  ScfLimit("TAU", tau, 0.25f, 3, 1.0f, 4, trace, status);
  ScfLimit("GAMMA", gamma, 10.0f, 5, 35.0f, 6, trace, status);
  ScfLimit("ALPHA", alpha, 4.0f, 7, -1.0f, 0, trace, status);
  ScfLimit("THETA", theta, 0.5236f, 9, 1.5708f, 10, trace, status);
}

void SCIZET(bool check, bool trace, float& beta, float& theta, float& zeta, int& status) {
  (void)beta;
  (void)theta;
  if (!check) return;
  ScfLimit("ZETA", zeta, 0.0f, 11, 1.0f, 12, trace, status);
}

// ---- intermediate vectors ------------------------------------------------------------

void SCITYB(float beta, float gamma, float tau, float theta, Scf8& t) {
  const float s = S(theta);
  const float b = BetaEff(beta, tau, gamma);
  const float b5 = b * b * b * b * b;
  t[kB1] = P(gamma, 1.2f) * tau * b * (2.12f - 2.0f * b) * s * s;
  t[kB2] = P(gamma, 0.2f) * tau * (3.5f - 2.4f * beta) * P(s, 0.3f);
  t[kB3] = 1.0f + (0.76f - 0.7f * b) * P(tau, 0.6f) * P(gamma, 1.3f) * b * P(s, 2.2f);
  t[kB4] = 2.6f * P(beta, 0.65f) * P(gamma, 0.3f - 0.5f * beta);
  t[kB5] = tau * gamma * b * (1.4f - b5) * P(s, 1.7f);
  t[kB6] = 1.0f + P(tau, 0.6f) * P(gamma, 1.3f) * b * (0.27f - 0.2f * b5) * P(s, 1.7f);
  t[kB7] = 1.22f * P(tau, 0.8f) * beta * P(gamma, 1.0f - 0.68f * beta) *
           P(s, 1.0f - beta * beta * beta);
  t[kB8] = 1.0f + P(tau, 0.2f) * gamma * beta * (0.26f - 0.21f * beta) * P(s, 1.5f);
}

void SCIRDF(float betaX, float betaY, float gamma, float tauX, float tauY, float thetaX,
            float thetaY, float zeta, float& s, float& c) {
  const float bx = BetaEff(betaX, tauX, gamma);
  const float by = BetaEff(betaY, tauY, gamma);
  const float sx = S(thetaX);
  const float sy = S(thetaY);
  const float x = 1.0f + zeta * sx / betaX;
  const float xe = 1.0f + zeta * sx / bx;
  const float r = bx / by;
  s = 1.0f - 0.4f * E(-30.0f * xe * xe * r * r * sx / gamma);
  c = 1.0f + E(-2.0f * x * x / (sy * sy * std::sqrt(gamma)));
}

void SCIIFN(float betaX, float betaY, float gamma, float tauX, float tauY, float thetaX,
            float thetaY, float zeta, Scf8& i) {
  const float bx = BetaEff(betaX, tauX, gamma);
  const float by = BetaEff(betaY, tauY, gamma);
  const float sa = S(thetaX);
  const float sb = S(thetaY);
  const float x = 1.0f + zeta * sa / betaX;
  const float xe = 1.0f + zeta * sa / bx;
  const bool steeper = thetaY > thetaX;
  const float k1 = steeper ? 5.0f : 1.0f;
  const float k2 = steeper ? 4.0f : 2.0f;
  const float ratio = sa / sb;
  const float g02 = P(gamma, 0.2f);
  const float d = betaX - 0.75f;
  const float w = 1.0f + betaX;
  i[kB1] = (2.13f - 2.0f * bx) * bx * g02 * sa * P(ratio, k1) * E(-0.3f * xe);
  i[kB2] = (20.0f - 8.0f * w * w) * E(-3.0f * x);
  i[kB3] = bx * (2.0f - 1.8f * bx) * g02 * (std::min(bx, by) / std::max(bx, by)) *
           P(ratio, k2) * E(-0.5f * xe);
  i[kB4] = -1.5f * betaX * E(-x);
  i[kB5] = 0.6f * gamma * ratio * E(-3.0f * xe);
  i[kB6] = 0.14f * betaX * P(gamma, 1.5f) * ratio * E(-3.0f * xe);
  i[kB7] = 1.5f * P(tauX, -2.0f) * E(-3.0f * x);
  i[kB8] = (40.0f * d * d - 2.5f) * E(-3.0f * x);
}

// ---- entry routines ---------------------------------------------------------------------

void SCIKSB(float betaA, float betaB, float gamma, float tauA, float tauB, float thetaA,
            float thetaB, float zeta, float alpha, float c, bool trace, Scf8& scf) {
  const Brace a{betaA, tauA, thetaA}, b{betaB, tauB, thetaB};
  const Own oa = OwnTerms(a, gamma, alpha, c);
  const Factors ab = Rdf(a, b, gamma, zeta);
  SingleLoaded(oa, ab.s, ab.c, scf);
  Header(trace, "K-joint, single brace loaded");
  Vec(trace, "TA:", oa.t);
  Pair(trace, "SAB:", ab.s, ab.c);
  OwnTrace(trace, 'A', oa);
  Vec(trace, "SCFs:", scf);
}

void SCIKBB(float betaA, float betaB, float gamma, float tauA, float tauB, float thetaA,
            float thetaB, float zeta, float alpha, float c, bool trace, Scf8& scf) {
  const Brace a{betaA, tauA, thetaA}, b{betaB, tauB, thetaB};
  const Own oa = OwnTerms(a, gamma, alpha, c);
  Scf8 tb{};
  SCITYB(betaB, gamma, tauB, thetaB, tb);
  const Factors ab = Rdf(a, b, gamma, zeta);
  const Factors ba = Rdf(b, a, gamma, zeta);
  const Scf8 iab = Ifn(a, b, gamma, zeta);
  AxialIpb(oa, ab.s, ab.c, tb, ba.s, ba.c, iab, scf);
  const Loaded others[] = {{&tb, ba.s, &iab}};
  Opb(oa, ab.s, others, scf);
  Header(trace, "K-joint, both braces loaded");
  Vec(trace, "TA:", oa.t);
  Vec(trace, "TB:", tb);
  Influence(trace, "IFAB", iab);
  Pair(trace, "SAB:", ab.s, ab.c);
  Pair(trace, "SBA:", ba.s, ba.c);
  OwnTrace(trace, 'A', oa);
  Vec(trace, "SCFs:", scf);
}

namespace {

// One brace of a KT joint loaded alone, between neighbours n1 (gap z1) and
// n2 (gap z2): its saddle factor is the product of both, its crown factor
// that of n1, or the larger of both for the central brace.
struct AloneCase {
  std::string_view header, ownLabel, label1, label2;
  char brace;
  bool crownOfBoth;
};

void KtAlone(const AloneCase& k, const Brace& own, const Brace& n1, float z1, const Brace& n2,
             float z2, float gamma, float alpha, float c, bool trace, Scf8& scf) {
  const Own o = OwnTerms(own, gamma, alpha, c);
  const Factors f1 = Rdf(own, n1, gamma, z1);
  const Factors f2 = Rdf(own, n2, gamma, z2);
  SingleLoaded(o, f1.s * f2.s, k.crownOfBoth ? std::max(f1.c, f2.c) : f1.c, scf);
  Header(trace, k.header);
  Vec(trace, k.ownLabel, o.t);
  Pair(trace, k.label1, f1.s, f1.c);
  Pair(trace, k.label2, f2.s, f2.c);
  OwnTrace(trace, k.brace, o);
  Vec(trace, "SCFs:", scf);
}

}  // namespace

void SCIKTK(float betaA, float betaC, float gamma, float tauA, float tauB, float tauC,
            float thetaA, float thetaC, float zetaAB, float zetaAC, float alpha, float c,
            float betaB, float thetaB, bool trace, Scf8& scf) {
  static constexpr AloneCase k{"KT-joint, KTK brace loaded only", "TA:", "SAB:", "SAC:", 'A',
                               false};
  KtAlone(k, {betaA, tauA, thetaA}, {betaB, tauB, thetaB}, zetaAB, {betaC, tauC, thetaC},
          zetaAC, gamma, alpha, c, trace, scf);
}

void SCIKTT(float betaA, float betaC, float gamma, float tauA, float tauB, float tauC,
            float thetaA, float thetaC, float zetaAB, float zetaBC, float alpha, float c,
            float betaB, float thetaB, bool trace, Scf8& scf) {
  static constexpr AloneCase k{"KT-joint, KTT brace loaded only", "TB:", "S1AB,S2BA:",
                               "S1AC,S2BC:", 'B', true};
  KtAlone(k, {betaB, tauB, thetaB}, {betaA, tauA, thetaA}, zetaAB, {betaC, tauC, thetaC},
          zetaBC, gamma, alpha, c, trace, scf);
}

namespace {

// Saddle and crown factors of the three braces of a KT joint with all
// braces present: pairs of A and B take zetaAB, of B and C zetaBC, of the
// outer braces zetaAC.
struct KtFactors {
  Factors ab, ac, ba, bc, cb, ca;
  float sA() const { return ab.s * ac.s; }
  float sB() const { return ba.s * bc.s; }
  float sC() const { return cb.s * ca.s; }
};

KtFactors KtAll(const Brace& a, const Brace& b, const Brace& c, float gamma, float zetaAB,
                float zetaAC, float zetaBC) {
  KtFactors k;
  k.ab = Rdf(a, b, gamma, zetaAB);
  k.ac = Rdf(a, c, gamma, zetaAC);
  k.ba = Rdf(b, a, gamma, zetaAB);
  k.bc = Rdf(b, c, gamma, zetaBC);
  k.cb = Rdf(c, b, gamma, zetaBC);
  k.ca = Rdf(c, a, gamma, zetaAC);
  return k;
}

void KtTrace(bool trace, const KtFactors& k) {
  Pair(trace, "SAB:", k.ab.s, k.ab.c);
  Pair(trace, "SBA:", k.ba.s, k.ba.c);
  Pair(trace, "SAC:", k.ac.s, k.ac.c);
  Pair(trace, "SCB:", k.cb.s, k.cb.c);
  Pair(trace, "SCA:", k.ca.s, k.ca.c);
  Pair(trace, "SBC:", k.bc.s, k.bc.c);
}

}  // namespace

void SCIKTO(float betaA, float betaC, float gamma, float tauA, float tauB, float tauC,
            float thetaA, float thetaC, float zetaAB, float zetaAC, float zetaBC, float alpha,
            float c, float betaB, float thetaB, bool trace, Scf8& scf) {
  const Brace a{betaA, tauA, thetaA}, b{betaB, tauB, thetaB}, cc{betaC, tauC, thetaC};
  const Own oa = OwnTerms(a, gamma, alpha, c);
  Scf8 tb{}, tc{};
  SCITYB(betaB, gamma, tauB, thetaB, tb);
  SCITYB(betaC, gamma, tauC, thetaC, tc);
  const KtFactors k = KtAll(a, b, cc, gamma, zetaAB, zetaAC, zetaBC);
  const Scf8 iab = Ifn(a, b, gamma, zetaAB);
  const Scf8 iac = Ifn(a, cc, gamma, zetaAC);
  AxialIpb(oa, k.sA(), k.ab.c, tc, k.sC(), k.cb.c, iac, scf);
  const Loaded others[] = {{&tb, k.sB(), &iab}, {&tc, k.sC(), &iac}};
  Opb(oa, k.sA(), others, scf);
  Header(trace, "KT-joint, outer brace (KTK)");
  Vec(trace, "TA:", oa.t);
  Vec(trace, "TB:", tb);
  Vec(trace, "TC:", tc);
  Influence(trace, "IFAB", iab);
  Influence(trace, "IFAC", iac);
  KtTrace(trace, k);
  OwnTrace(trace, 'A', oa);
  Vec(trace, "SCFs:", scf);
}

void SCIKTC(float betaA, float betaC, float gamma, float tauA, float tauB, float tauC,
            float thetaA, float thetaC, float zetaAB, float zetaAC, float zetaBC, float alpha,
            float c, float betaB, float thetaB, bool trace, Scf8& scf) {
  const Brace a{betaA, tauA, thetaA}, b{betaB, tauB, thetaB}, cc{betaC, tauC, thetaC};
  const Own ob = OwnTerms(b, gamma, alpha, c);
  Scf8 ta{}, tc{};
  SCITYB(betaA, gamma, tauA, thetaA, ta);
  SCITYB(betaC, gamma, tauC, thetaC, tc);
  const KtFactors k = KtAll(a, b, cc, gamma, zetaAB, zetaAC, zetaBC);
  const Scf8 iba = Ifn(b, a, gamma, zetaAB);
  const Scf8 ibc = Ifn(b, cc, gamma, zetaBC);
  const float cB = std::max(k.ba.c, k.bc.c);
  const float cA = std::max(k.ab.c, k.ac.c);
  const float cC = std::max(k.cb.c, k.ca.c);
  // Each axial and IPB result is the larger of the A-side and the C-side
  // value; F is positive, so taking the larger before or after it is the same.
  Scf8 sideA{}, sideC{};
  AxialIpb(ob, k.sB(), cB, ta, k.sA(), cA, iba, sideA);
  AxialIpb(ob, k.sB(), cB, tc, k.sC(), cC, ibc, sideC);
  for (int slot : {kChAxSa, kChAxCr, kBrAxSa, kBrAxCr, kChIpbCr, kBrIpbCr})
    scf[slot] = std::max(sideA[slot], sideC[slot]);
  const Loaded others[] = {{&ta, k.sA(), &iba}, {&tc, k.sC(), &ibc}};
  Opb(ob, k.sB(), others, scf);
  Header(trace, "KT-joint, Central brace (KTT)");
  Vec(trace, "TA:", ta);
  Vec(trace, "TB:", ob.t);
  Vec(trace, "TC:", tc);
  Influence(trace, "IFBA", iba);
  Influence(trace, "IFBC", ibc);
  KtTrace(trace, k);
  OwnTrace(trace, 'B', ob);
  Vec(trace, "SCFs:", scf);
}

}  // namespace tublib
