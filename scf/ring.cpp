// Validity limits of the Efthymiou equations and the ring-stiffener
// correction.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "scf/scfpar.h"
#include "scf/tublib/tublib.h"
#include "startup/msg/notika.h"

namespace scf {

namespace {

// Clamps joint parameters to validity ranges and corrects SCFs for internal rings at a brace.
// RNGCOR drives the correction: RNGPAR turns dimensions and ring sections into a RingParams, one
// ratio function turns that into eight ratios, and the SCFs are multiplied by them. RNGPAR has to
// run first, because it checks divisors and may clamp theta, and the ratio functions need the
// clamped angle. The X, K and KT ratios start from the T/Y ratios. Results travel through
// reference arguments, and a refusal by RNGPAR leaves the SCFs as they were.
float P(float base, float exponent) { return std::pow(base, exponent); }
float E(float u) { return std::exp(-u); }

// A value outside [lower, upper] takes the violated bound; with trace on
// "NAME = value<what> outside validity range" and "NAME = bound used".
void RingLimit(std::string_view name, std::string_view what, int ring, float& value, float lower,
               float upper, bool trace) {
  // Written as an in-range test so that a NaN fails it and is replaced too; the choice below then
  // gives it the upper bound.
  if (value >= lower && value <= upper) return;
  const float used = value < lower ? lower : upper;
  if (trace) {
    std::string head(name);
    head.append(" = $$$$F$$$").append(what).append(" outside validity range");
    notika::MSGPUT(head);
    notika::MSGFRE(value);
    // Ring 0 stands for a text without a ring number. A positive ring needs a second field in the
    // text, as in " for ring $$$$".
    if (ring > 0) notika::MSGFIN(ring);
    notika::MSGPUT(std::string(name).append(" = $$$$F$$$ used"));
    notika::MSGFRE(used);
    notika::MSGUSE(1);
  }
  value = used;
}

void GeometryLimit(std::string_view name, float& value, float lower, float upper, bool trace) {
  RingLimit(name, " (ring stiffeners)", 0, value, lower, upper, trace);
}

// Footprint length and effective spacing of the rings at angle theta.
void Footprint(float d, const RingSections& rings, int n, float theta, float& lf, float& spacing) {
  lf = d / std::sin(theta);
  // Example: s = -50 with three rings on a footprint of 1.0 gives 0.5 * 1.0 / 2 = 0.25. A single
  // ring has no gap to share out, and n - 1 would divide by zero.
  if (rings.s <= -1.0f)
    spacing = n == 1 ? 0.0f : (-rings.s / 100.0f) * lf / static_cast<float>(n - 1);
  else
    spacing = rings.s;
}

int RingCount(const RingSections& rings) { return std::clamp(rings.n, 1, kMaxRings); }

// Relative width x' = (n - 1) s' / Lf of the ring group.
float GroupWidth(float d, const RingSections& rings, float theta) {
  // For several rings with a percentage spacing the result is that percentage whatever n is: s =
  // -50 gives 0.5.
  const int n = RingCount(rings);
  float lf = 0, spacing = 0;
  Footprint(d, rings, n, theta, lf, spacing);
  return static_cast<float>(n - 1) * spacing / lf;
}

// Ring-to-wall thickness ratio and stiffness K2 of the first `m` rings
// acting with the chord wall over the footprint.
void Stiffness(const RingSections& r, int m, float T, float lf, float& rtau, float& k2) {
  // Areas, first moments and inertias are summed about the mid-thickness of the chord wall, so the
  // wall adds no first moment and starts with only its own inertia.
  float a = lf * T, q = 0, sumTw = 0, inertia = lf * T * T * T / 12.0f;
  for (int i = 0; i < m; ++i) {
    const float web = r.hw[i] * r.tw[i];
    const float flange = r.bf[i] * r.tf[i];
    const float webArm = r.hw[i] + T;
    const float flangeArm = r.hw[i] + (T + r.tf[i]) / 2.0f;
    sumTw += r.tw[i];
    a += web + flange;
    q += web * webArm / 2.0f + flange * flangeArm;
    inertia += web * webArm * webArm / 4.0f + flange * flangeArm * flangeArm +
               r.hw[i] * r.hw[i] * r.hw[i] * r.tw[i] / 12.0f +
               r.bf[i] * r.tf[i] * r.tf[i] * r.tf[i] / 12.0f;
  }
  const float e = q / a;
  // Moves the inertia from the wall's middle to the centroid of wall and rings, at distance e.
  inertia -= a * e * e;
  rtau = sumTw / T;
  // Thickness of a plain plate of width lf with the same inertia, divided by T; a wall without
  // rings would give 1. Example: T = 1, lf = 10 and one flat ring with hw = 4, tw = 1 give an
  // inertia of about 24.0 and K2 of about 3.07.
  k2 = std::cbrt(12.0f * inertia / lf) / T;
}

// The ring group factors Nre1 ... Nre7 at the relative spacing x.
std::array<float, 7> GroupFactors(int n, float x) {
  // x must not be negative because of the root. At x = 0 the first six factors equal the number of
  // rings, and they fall as the rings move apart.
  const float x02 = P(x, 0.2f), x2 = x * x, xr = std::sqrt(x);
  std::array<float, 7> f{};
  switch (n) {
    case 1:
      f = {E(0.3f * x02), E(0.2f * x02), E(0.1f * x2), E(1.4f * xr), E(0.3f * x), E(0.25f * x2), x};
      break;
    case 2:
      f = {2 * E(x02),      2 * E(0.5f * x02), 2 * E(0.25f * x2), 2 * E(1.4f * xr),
           2 * E(x),        2 * E(0.25f * x2), x};
      break;
    case 3:
      f = {1 + 2 * E(2.5f * x02), 1 + 2 * E(3.0f * x02), 1 + 2 * E(3.0f * x2),
           1 + 2 * E(3.0f * xr),  1 + 2 * E(9.0f * x),   1 + 2 * E(4.0f * x2), 2 * x};
      break;
    default:
      f = {2 * E(x02) + 2 * E(5.0f * x02),       2 * E(0.5f * x02) + 2 * E(6.0f * x02),
           2 * E(0.25f * x2) + 2 * E(30.0f * x2), 2 * E(1.4f * xr) + 2 * E(6.0f * xr),
           2 * E(x) + 2 * E(18.0f * x),          2 * E(0.25f * x2) + 2 * E(30.0f * x2),
           3 * x};
      break;
  }
  // The floor keeps this factor, a divisor in the ratios, away from zero when rings are close:
  // three rings at x = 0.2 give 0.4, raised to 0.65.
  f[6] = std::max(f[6], 0.65f);
  return f;
}

// The joint and ring dimensions that the ring parameters and ratios divide
// by are above zero, and the ring sections in use are finite.  The web
// thickness of the first two rings makes Rtaum, that of all rings Rtau.
bool Usable(float D, float d, float T, float t, const RingSections& rings, int n) {
  // The negated comparison also rejects NaN, which v <= 0 would let through.
  for (float v : {D, d, T, t})
    if (!(v > 0.0f) || !std::isfinite(v)) return false;
  if (!std::isfinite(rings.s)) return false;
  float webs = 0.0f;
  for (int i = 0; i < n; ++i) {
    // Only finiteness is asked of the sections, so a flat ring with zero flange sizes passes.
    for (float v : {rings.tw[i], rings.hw[i], rings.tf[i], rings.bf[i]})
      if (!std::isfinite(v)) return false;
    if (i < 2) webs += rings.tw[i];
  }
  return webs > 0.0f;
}

int Refuse(RingParams& p) {
  p = RingParams{};
  notika::MSGPUT("Ring stiffener or joint dimension not above zero, no ring correction");
  notika::MSGUSE(2);
  return 1;
}

}  // namespace

void SCFVAL(bool limits, bool trace, float& beta, float& gamma, float& tau, float& theta,
            float& alpha, int& status) {
  if (!limits) return;
  // The order of the checks decides which status remains: beta 0.1 with gamma 40 sets 1 first and
  // ends with 6.
  tublib::ScfLimit("BETA", beta, 0.2f, 1, 1.0f, 2, trace, status);
  tublib::ScfLimit("TAU", tau, 0.2f, 3, 1.0f, 4, trace, status);
  tublib::ScfLimit("GAMMA", gamma, 8.0f, 5, 32.0f, 6, trace, status);
  tublib::ScfLimit("ALPHA", alpha, 4.0f, 7, 40.0f, 8, trace, status);
  tublib::ScfLimit("THETA", theta, 0.3491f, 9, 1.5708f, 10, trace, status);
}

int RNGPAR(bool geometryLimits, bool parameterLimits, bool trace, float D, float d, float T,
           float t, const RingSections& rings, float& alpha, float& theta, RingParams& p) {
  if (rings.n > kMaxRings) {
    notika::MSGPUT("Only 4 ring stiffeners used");
    notika::MSGUSE(1);
  }
  const int n = RingCount(rings);
  // Has to come before the ratios below, which divide by D, T and 2T.
  if (!Usable(D, d, T, t, rings, n)) return Refuse(p);
  p.beta = d / D;
  p.tau = t / T;
  p.gamma = D / (2.0f * T);
  // Clamping precedes the footprint because lf depends on theta. Only the ratios in p are clamped;
  // D, d, T and t keep their real values in the section sums below.
  if (geometryLimits) {
    GeometryLimit("BETA", p.beta, 0.26f, 0.8f, trace);
    GeometryLimit("TAU", p.tau, 0.4f, 1.0f, trace);
    GeometryLimit("GAMMA", p.gamma, 12.0f, 33.5f, trace);
    GeometryLimit("Alfa", alpha, 5.0f, 13.3f, trace);
    GeometryLimit("Theta", theta, 0.5235f, 1.5708f, trace);
  }
  // Tested after clamping, which lifts a zero theta to 0.5235. With the limits off, a zero or NaN
  // angle is refused here before it divides d.
  if (!(std::sin(theta) > 0.0f)) return Refuse(p);
  Footprint(d, rings, n, theta, p.lf, p.spacing);
  Stiffness(rings, std::min(n, 2), T, p.lf, p.rtaum, p.k2m);
  Stiffness(rings, n, T, p.lf, p.rtau, p.k2);
  if (rings.s > -1.0f && n > 1 && rings.s * static_cast<float>(n - 1) > p.lf && trace) {
    notika::MSGPUT("Rings outside footprint length of $$$$F$$$");
    notika::MSGFRE(p.lf);
    notika::MSGPUT("Check given ring stiffener separation value");
    notika::MSGUSE(2);
  }
  // With an unclamped gamma this equals 1.56 times the root of chord radius times T. Example: T =
  // 0.02 and gamma = 25 give 0.156.
  p.le = 1.56f * T * std::sqrt(p.gamma);
  // Neighbouring rings may not claim the same strip of wall, so the width stops at the spacing.
  if (n > 1) p.le = std::min(p.le, p.spacing);
  p.k1.fill(0.0f);
  p.imod.fill(0.0f);
  for (int i = 0; i < n; ++i) {
    const float hw = rings.hw[i], tw = rings.tw[i], tf = rings.tf[i], bf = rings.bf[i];
    const float shell = p.le * T;
    // Arms in this loop run from the free face of the flange, unlike in Stiffness, so y is the
    // centroid's distance from that face and inertia / y is the section modulus there.
    const float shellArm = hw + tf + T / 2.0f;
    const float webArm = hw / 2.0f + tf;
    const float a = shell + hw * tw + bf * tf;
    const float y = (shell * shellArm + hw * tw * webArm + bf * tf * tf / 2.0f) / a;
    const float inertia = p.le * T * T * T / 12.0f + hw * tw * webArm * webArm +
                          shell * shellArm * shellArm + hw * hw * hw * tw / 12.0f +
                          bf * tf * tf * tf / 3.0f - a * y * y;
    p.k1[i] = a / (D * T);
    p.imod[i] = (inertia / y) / (T * T * D / 6.0f);
  }
  // Takes the spacing of neighbouring rings, not the group width: three rings 0.2 footprints apart
  // give 0.2 here and 0.4 in GroupWidth.
  p.nre = GroupFactors(n, p.spacing / p.lf);
  if (parameterLimits) {
    RingLimit("Rtau", " (ring stiffeners)", 0, p.rtau, 0.49f, 5.3f, trace);
    RingLimit("Rtaum", " (ring stiffeners)", 0, p.rtaum, 0.49f, 5.3f, trace);
    RingLimit("K2", " (ring stiffeners)", 0, p.k2, 1.4f, 10.91f, trace);
    RingLimit("K2m", " (ring stiffeners)", 0, p.k2m, 1.4f, 10.91f, trace);
    for (int i = 0; i < n; ++i) {
      RingLimit("K1", " for ring $$$$", i + 1, p.k1[i], 0.18f, 1.04f, trace);
      RingLimit("Imod", " for ring $$$$", i + 1, p.imod[i], 0.17f, 28.5f, trace);
    }
  }
  if (trace) {
    notika::MSGPUT("Ring stiffener data, Nre (1->7) and SCFratios (1->8)");
    notika::MSGUSE(0);
    notika::MSGPUT(" $$F$$$ $$F$$$ $$F$$$ $$F$$$ $$F$$$ $$F$$$ $$F$$$");
    for (float v : p.nre) notika::MSGFRE(v);
    notika::MSGUSE(0);
  }
  return 0;
}

void RNGRTY(float d, const RingSections& rings, const RingParams& p, float theta, Scf8& r) {
  const float b = p.beta, tau = p.tau, g = p.gamma, s = std::sin(theta);
  const auto& nre = p.nre;
  const float xw = GroupWidth(d, rings, theta);
  r[0] = 0.12f / (P(tau, 0.25f) * nre[1]) * (10.0f / p.k2 + 1.0f / p.rtau);
  r[1] = P(tau, 0.8f) * std::sqrt(g) * s * (4.0f * b - 3.0f * b * b - 0.5f);
  r[2] = nre[6] * b * g / 20.0f + 0.8f;
  // A wider group lowers the exponent: with Rtau = 2 and xw = 0.5 the term is 1 / 2^0.6, about
  // 0.66.
  r[3] = 0.36f / (P(tau * b * g, 0.3f) * std::sqrt(nre[4])) *
         (3.0f / p.k2 + 1.0f / P(p.rtau, 1.1f - xw));
  r[4] = 0.1f / (P(tau, 0.2f) * nre[0]) * (5.5f / p.k2 + 1.0f / p.rtau);
  r[5] = 1.5f * std::sqrt(b);
  r[6] = 0.1f / nre[6] * P(b * g / tau, 0.2f) * (3.7f / P(p.k2m, 0.35f) + 1.0f / p.rtaum);
  r[7] = (6.0f / p.k2 + 1.0f) / (8.0f * nre[3] * P(tau * b * g, 0.2f));
}

void RNGRXJ(float d, const RingSections& rings, const RingParams& p, float theta, Scf8& r) {
  // Fills all eight ratios first; entries 1, 2 and 5 are kept for X joints and the others are
  // overwritten below.
  RNGRTY(d, rings, p, theta, r);
  const float b = p.beta, tau = p.tau, g = p.gamma, s = std::sin(theta);
  const auto& nre = p.nre;
  const float xw = GroupWidth(d, rings, theta);
  r[0] = 0.3f * s * s * std::sqrt(s) / (P(tau, 0.25f) * nre[1]) *
         (5.0f / P(p.k2, 1.5f) + (3.0f * b * b - 3.0f * b + 1.0f) / p.rtau);
  r[3] = 2.5f * std::sqrt(s) / (P(tau, 0.3f) * std::sqrt(g) * nre[4]) *
         (1.0f / p.k2 + (2.4f * b * b - 2.7f * b + 1.0f) / P(p.rtau, 1.1f - xw));
  r[4] = 0.85f * s / (P(tau, 0.2f) * nre[0] * p.k2);
  // Only a brace steeper than about 85 degrees gets a ring effect here; otherwise the ratio 1
  // leaves the SCF alone.
  r[6] = theta > 1.483f
             ? 0.07f * P(b * g, 0.2f) / nre[6] * (8.0f / std::sqrt(p.k2m) + 1.0f / p.rtaum)
             : 1.0f;
  r[7] = 0.26f * s * s / (P(tau, 0.2f) * P(g, 0.3f) * nre[3]) *
         (4.0f / p.k2 + 1.0f / std::sqrt(p.rtau));
}

void RNGRKJ(float d, const RingSections& rings, const RingParams& p, float theta, float theta2,
            Scf8& r) {
  // Must run before the lines below, since entries 3, 6 and 7 are scaled from the T/Y values and
  // entry 2 is kept as it is.
  RNGRTY(d, rings, p, theta, r);
  const float b = p.beta, tau = p.tau, g = p.gamma, s = std::sin(theta);
  const auto& nre = p.nre;
  r[0] = 1.4f * 0.24f / nre[1] * P(b / (tau * g), 0.25f) * (7.0f / std::sqrt(p.k2) + 1.0f / p.rtau);
  r[1] = 0.5f * b * b + 0.8f;
  r[3] = r[3] * 0.75f / P(b, 0.2f);
  r[4] = 0.05f / (P(tau, 0.2f) * nre[0] * nre[0]) * (10.0f / P(p.k2, 0.35f) + 1.0f / p.rtau);
  r[5] = 1.2f * P(b, 0.3f);
  r[6] = r[6] * 1.2f;
  r[7] = r[7] * 0.8f * std::sqrt(s / std::sin(theta2));
}

void RNGRKT(float d, const RingSections& rings, float theta1, float theta2, bool useMinimum,
            const RingParams& p, float theta, Scf8& r) {
  RNGRKJ(d, rings, p, theta, useMinimum ? std::min(theta1, theta2) : theta1, r);
}

void RNGCOR(std::string_view jointType, const RingSwitches& sw, const RingBrace& brace,
            const RingSections& rings, float& alpha, float& theta, HotSpots& scf) {
  // RingCount raises a count of 0 to 1, so a brace without rings has to leave before RNGPAR.
  if (rings.n < 1) return;
  // Drops trailing blanks. For an all-blank name the search returns npos, and adding 1 wraps to 0,
  // giving an empty type that matches nothing.
  const std::string_view type = jointType.substr(0, jointType.find_last_not_of(' ') + 1);
  const bool ty = type == "YT", x = type == "X", k = type == "K";
  const bool kt = type == "KTK" || type == "KTT";
  if (!ty && !x && !k && !kt) return;
  RingParams p;
  if (RNGPAR(sw.geometryLimits, sw.parameterLimits, sw.trace, brace.D, brace.d, brace.T, brace.t,
             rings, alpha, theta, p) != 0)
    return;
  Scf8 ratios{};
  if (ty)
    RNGRTY(brace.d, rings, p, theta, ratios);
  else if (x)
    RNGRXJ(brace.d, rings, p, theta, ratios);
  else if (k)
    RNGRKJ(brace.d, rings, p, theta, brace.thetaOther, ratios);
  else
    RNGRKT(brace.d, rings, brace.theta1, brace.theta2, brace.useMinimum, p, theta, ratios);
  HotSpots f = FromRingOrder(ratios);
  // Uses the real d / D, because p.beta may have been clamped to 0.8 and could then never exceed
  // it. It precedes the trace so that the printed ratios are those applied.
  if (sw.unstiffSaddle && brace.d / brace.D > 0.8f) f.brAxSa = f.brOpbSa = f.chAxSa = f.chOpbSa = 1.0f;
  if (sw.trace) {
    notika::MSGPUT("$$F$$$ $$F$$$ $$F$$$ $$F$$$ $$F$$$ $$F$$$ $$F$$$ $$F$$$");
    for (float v : ToRingOrder(f)) notika::MSGFRE(v);
    notika::MSGUSE(0);
  }
  scf.chAxCr *= f.chAxCr;
  scf.chAxSa *= f.chAxSa;
  scf.chIpbCr *= f.chIpbCr;
  scf.chOpbSa *= f.chOpbSa;
  scf.brAxCr *= f.brAxCr;
  scf.brAxSa *= f.brAxSa;
  scf.brIpbCr *= f.brIpbCr;
  scf.brOpbSa *= f.brOpbSa;
  // The maximum is taken after multiplying. Example: SCFs 3.0 and 2.0 with ratios 0.5 and 0.9
  // become 1.5 and 1.8, so both end at 1.8.
  if (sw.saddleCrownMax) {
    scf.chAxCr = scf.chAxSa = std::max(scf.chAxCr, scf.chAxSa);
    scf.brAxCr = scf.brAxSa = std::max(scf.brAxCr, scf.brAxSa);
  }
}

HotSpots RNGMIN(bool ringStiffened, const HotSpots& m) {
  if (!ringStiffened) return m;
  HotSpots h = m;
  for (float* v : {&h.chAxCr, &h.chAxSa, &h.chIpbCr, &h.chOpbSa, &h.brIpbCr})
    *v = std::max(*v, 1.5f);
  for (float* v : {&h.brAxCr, &h.brAxSa, &h.brOpbSa}) *v = std::max(*v, 2.5f);
  return h;
}

}  // namespace scf
