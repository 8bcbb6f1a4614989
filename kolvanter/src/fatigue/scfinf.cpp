// Influence-function SCFs of multi-brace joints under the EFTHYMIOU rule:
// the braces sorted by class, the own SCFs and same-side rows of T/Y, X,
// K and KT joints, and their combination with the opposite and
// out-of-plane braces under the forces of the load step.
#include "kolvanter/src/fatigue/scfinf.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/session/kvunit.h"
#include "numlib/numconst.h"
#include "scf/tublib/tublib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

// Limits tested at the end of Sort. A count equal to the limit passes, so three opposite braces
// are accepted and a fourth refuses the joint.
constexpr std::size_t kMaxOpposite = 3, kMaxSameSide = 2, kMaxOutOfPlane = 15;
constexpr float kSmallForce = 1.0e-6f;

float S(float x) { return std::sin(x); }

// The braces of the joint by class, as indices into the brace list.
struct Sorted {
  // Stays -1 when no brace has code 1. Combine then reads zero forces and a zero azimuth for the
  // reference instead of indexing the lists.
  int ref = -1;
  std::vector<int> same, opposite, outOfPlane;
};

// A refused joint: the message pair at level 2.
int Refuse(std::string_view what) {
  // The returned 1 travels up as the status of the SCIF functions. SCFEFT takes any nonzero value
  // as the sign to use its equation groups.
  notika::MSGPUT(what);
  notika::MSGPUT("Efthymiou Model C will be used");
  notika::MSGUSE(2);
  return 1;
}

int Sort(const JointBraces& b, bool outOfPlane, Sorted& s) {
  // The bound covers both arrays, so code[i] and theta[i] stay in range for every index stored
  // here. A negative count gives an empty loop.
  const int n = std::clamp<int>(b.count, 0, static_cast<int>(std::min(b.code.size(), b.theta.size())));
  for (int i = 0; i < n; ++i) {
    switch (b.code[static_cast<std::size_t>(i)]) {
      case 1:
        // The first brace with code 1 is the reference. A later one enters no list and so has no
        // influence.
        if (s.ref < 0) s.ref = i;
        break;
      case 2:
      // Codes 2 and 3 share one list. SCIFKT looks at the code again to tell the neighbour from
      // the farther brace.
      case 3: s.same.push_back(i); break;
      case 4: s.opposite.push_back(i); break;
      case 0:
        // Without the flag these braces are dropped here, so they do not count towards the limit
        // of 15 either.
        if (outOfPlane) s.outOfPlane.push_back(i);
        break;
      default: break;
    }
  }
  // The tables hold at most these counts; a joint beyond them is left to
  // the equation groups rather than computed from part of its braces.
  if (s.opposite.size() > kMaxOpposite) return Refuse("Maximum 3 braces on opposite side exceeded,");
  if (s.outOfPlane.size() > kMaxOutOfPlane) return Refuse("Maximum 15 braces out of plane exceeded,");
  if (s.same.size() > kMaxSameSide) return Refuse("Maximum 2 braces on same side exceeded,");
  return 0;
}

// The brace parameters the equations take.
struct Brace {
  // Ratios to the chord: beta is brace over chord diameter, tau brace over chord wall. Theta is in
  // radians.
  float beta = 0, tau = 0, theta = 0;
};

float F3(const InfluenceJoint& j, float beta) {
  // The correction enters only for a chord with alpha (2L/D) below 12 and the short-chord flag
  // set; otherwise the factor is 1.
  return j.alpha < 12.0f && j.shortChord ? tublib::SCESCF3(beta, j.gamma, j.alpha) : 1.0f;
}

// Section modulus of a brace of ratios BETA, TAU.
float Modulus(const InfluenceJoint& j, float beta, float tau) {
  // The chord wall is recovered as D / (2 gamma). With D = 1000, gamma = 20 and beta = tau = 0.5
  // the wall is 12.5, d = 500 and di = 475, which gives a modulus of about 2.28e6. Beta must be
  // above zero, since d is a divisor.
  const float d = beta * j.D, t = tau * (j.D / (2.0f * j.gamma));
  const float di = d - 2.0f * t;
  return numlb::kPiSingle * (d * d * d * d - di * di * di * di) / (32.0f * d);
}

// Own single-brace SCFs of brace R of a T/Y joint, or of an X joint.
EqSlots Own(const InfluenceJoint& j, const Brace& r, bool x) {
  const float g = j.gamma, t = r.tau, th = r.theta, a = j.alpha;
  float b = r.beta;
  // Combine relies on this slot order: 0 to 3 follow the axial force, 5 and 7 the out-of-plane
  // moment, and 4 and 6 the in-plane moment. An X joint differs from a T/Y joint only in slots 0
  // and 2.
  EqSlots e{};
  e[0] = x ? tublib::SCEXYCS(g, t, b, th, a, j.shortChord, j.c, j.betaOpp)
           : tublib::SCETACS(g, t, b, th, a, j.shortChord, j.c, j.betaOpp);
  e[1] = tublib::SCETACC(g, t, b, th, a, j.c);
  e[2] = x ? tublib::SCEXYBS(g, t, b, th, a, j.shortChord, j.betaOpp)
           : tublib::SCETABS(g, t, b, th, a, j.shortChord, j.c, j.betaOpp);
  e[3] = tublib::SCETABC(g, t, b, a, j.c);
  e[4] = tublib::SCETICC(g, t, b, th);
  // The short-chord factor is multiplied in here because this function takes no alpha. Slot 7
  // passes alpha and the flag to its own function instead.
  e[5] = tublib::SCETOCS(g, t, b, th) * F3(j, b);
  e[6] = tublib::SCETIBC(g, t, b, th);
  e[7] = tublib::SCETOBS(g, t, b, th, a, j.shortChord);
  return e;
}

// A same-side influence row with its brace.
struct Row {
  // The values are what this brace adds to the reference brace's SCFs when its force or moment
  // equals that of the reference; Combine scales them by the actual ratio.
  int brace = -1;
  EqSlots v{};
};

// The K joint's own SCFs of brace A and the row of its neighbour B.
void OwnK(const InfluenceJoint& j, const InfluencePartners& k, EqSlots& own, EqSlots& row) {
  const Brace a{j.beta, j.tau, j.theta};
  // The T/Y values are the starting point; the lines below then adjust or replace the bending
  // slots. The rows are differences from these values, so own must be complete before they are
  // formed.
  own = Own(j, a, false);
  const float zeta = k.gAB / j.D;
  const float g = j.gamma, al = j.alpha;
  own[4] *= k.factor;
  own[5] = tublib::SCEKOCO(g, a.tau, a.beta, k.betaB, a.theta, al, zeta, j.shortChord);
  // Applies only with overlap. A beta of 0.5 gives a factor of 1.1.
  if (k.cov > 0.0f) own[6] *= 0.9f + 0.4f * a.beta;
  own[7] = tublib::SCEKOBO(g, a.tau, a.beta, k.betaB, a.theta, al, zeta, j.shortChord);
  const float bmax = std::max(a.beta, k.betaB), bmin = std::min(a.beta, k.betaB);
  const float tmax = std::max(a.theta, k.thetaB), tmin = std::min(a.theta, k.thetaB);
  const float r = S(k.thetaB) / S(a.theta);
  const float kc = tublib::SCEKACH(a.beta, a.tau, zeta, g, a.theta, tmin, tmax, bmin, bmax);
  const float kb = tublib::SCEKABR(a.beta, a.tau, zeta, g, a.theta, tmin, tmax, bmin, bmax, k.cov);
  // Ratio of the section moduli, A over B. It turns a moment ratio into a ratio of nominal bending
  // stresses, so with equal stresses in both braces own plus row gives back the K-joint value.
  const float z = Modulus(j, a.beta, a.tau) / Modulus(j, k.betaB, k.tauB);
  const float f4 = al < 12.0f && j.shortChord ? tublib::SCESCF4(a.beta, g, al) : 1.0f;
  row = {};
  // Built so that balanced axial load gives back the K-joint value kc. With own = 10, kc = 6 and
  // angles of 90 and 30 degrees, r = 0.5 and the row is 2. Balance across the chord makes the
  // force ratio -2, so the sum is 10 - 4 = 6. Slots 2 and 3 work the same way with kb.
  row[0] = r * (own[0] - kc);
  row[1] = r * (own[1] - kc);
  row[2] = r * (own[2] - kb);
  row[3] = r * (own[3] - kb);
  row[5] = (tublib::SCEKOCS(a.beta, k.betaB, a.tau, k.tauB, zeta, al, g, a.theta, k.thetaB, bmax) * f4 - own[5]) * z;
  row[7] = (tublib::SCEKOBS(a.beta, k.betaB, a.tau, k.tauB, zeta, al, j.shortChord, g, a.theta, k.thetaB, bmax) -
            own[7]) * z;
}

// The KT joint's own SCFs of the reference brace and the rows of the two
// other braces: for an outer reference A the central B and the far outer
// C, for a central reference B the outer braces A and C.
void OwnKt(const InfluenceJoint& j, bool central, const InfluencePartners& kin, Brace& ref, EqSlots& own,
           EqSlots& row1, EqSlots& row2) {
  InfluencePartners k = kin;
  const float T = j.D / (2.0f * j.gamma);
  const Brace a{j.beta, j.tau, j.theta}, b{k.betaB, k.tauB, k.thetaB}, c{k.betaC, k.tauC, k.thetaC};
  const float da = a.beta * j.D, ta = a.tau * T, db = b.beta * j.D, tb = b.tau * T, dc = c.beta * j.D,
              tc = c.tau * T;
  int cls = 0;
  float cov = 0.0f, factor = 1.0f;
  if (!central) {
    // Only a negative gap is an overlap. Otherwise cov stays 0 and the brace equations see a
    // gapped joint.
    if (k.gAB < 0.0f) tublib::OVLAP(k.option, a.theta, k.gAB, ta, tb, da, db, cls, cov, factor);
  } else {
    int c1 = 0, c2 = 0;
    float cov1 = 0.0f, cov2 = 0.0f, f1 = 1.0f, f2 = 1.0f;
    if (k.gAB < 0.0f) tublib::OVLAP(k.option, b.theta, k.gAB, tb, ta, db, da, c1, cov1, f1);
    if (k.gBC < 0.0f) tublib::OVLAP(k.option, b.theta, k.gBC, tb, tc, db, dc, c2, cov2, f2);
    // A central brace can overlap on both sides, and one result serves both rows. The higher class
    // decides, and on a tie the B to C side is taken.
    if (c1 > c2) cls = c1, cov = cov1, factor = f1;
    else cls = c2, cov = cov2, factor = f2;
  }
  const float zab = k.gAB / j.D, zbc = k.gBC / j.D;
  ref = central ? b : a;
  const Brace x1 = central ? a : b, x2 = c;
  const float g = j.gamma, al = j.alpha;
  // Ratio of brace to chord SCF for out-of-plane bending, used for own and for both rows. With tau
  // = beta = 0.5 and gamma = 20 it is about 0.95, so a chord value of 10 gives 9.5 in the brace.
  const float q = std::pow(ref.tau, -0.54f) * std::pow(g, -0.05f) *
                  (0.99f - 0.47f * ref.beta + 0.08f * ref.beta * ref.beta * ref.beta * ref.beta);
  const float bmx = std::max({a.beta, b.beta, c.beta});
  own = Own(j, ref, false);
  own[5] = central ? tublib::SCEKTCS(a.beta, b.beta, c.beta, b.tau, zab, zbc, al, j.shortChord, g, b.theta)
                   : tublib::SCEKTOS(a.beta, b.beta, c.beta, a.tau, zab, zbc, al, j.shortChord, g, a.theta);
  // Overwrites the value from Own, and must follow the KT value of slot 5 on which it is based.
  own[7] = own[5] * q;
  const float zr = Modulus(j, ref.beta, ref.tau);
  auto rowOf = [&](const Brace& x, float zeta, float cr) {
    EqSlots r{};
    const float bmax = std::max(ref.beta, x.beta), bmin = std::min(ref.beta, x.beta);
    const float tmax = std::max(ref.theta, x.theta), tmin = std::min(ref.theta, x.theta);
    const float kc = tublib::SCEKACH(ref.beta, ref.tau, zeta, g, ref.theta, tmin, tmax, bmin, bmax);
    const float kb = tublib::SCEKABR(ref.beta, ref.tau, zeta, g, ref.theta, tmin, tmax, bmin, bmax, cr);
    const float ratio = S(x.theta) / S(ref.theta);
    // Distance measure for the carry-over: 1 at zero gap and growing with the gap. With beta =
    // 0.5, gamma = 20, the largest beta 0.5 and a right angle, carry falls from about 0.35 at zeta
    // = 0 to about 0.10 at zeta = 0.5.
    const float xx = 1.0f + zeta * S(ref.theta) / ref.beta;
    const float carry = (1.0f - 0.08f * std::sqrt(ref.beta * g) * std::exp(-0.8f * xx)) * 2.05f *
                        std::sqrt(bmx) * std::exp(-1.3f * xx);
    const float xt = tublib::SCETOCS(g, x.tau, x.beta, x.theta) * F3(j, x.beta);
    r[0] = ratio * (own[0] - kc);
    r[1] = ratio * (own[1] - kc);
    r[2] = ratio * (own[2] - kb);
    r[3] = ratio * (own[3] - kb);
    // The other brace's own SCF, reduced by distance. The modulus ratio is needed because Combine
    // multiplies by moments, not stresses.
    r[5] = xt * carry * zr / Modulus(j, x.beta, x.tau);
    r[7] = r[5] * q;
    return r;
  };
  if (central) {
    row1 = rowOf(x1, zab, cov);
    row2 = rowOf(x2, zbc, cov);
  } else {
    row1 = rowOf(x1, zab, cov);
    // The far brace lies beyond B, so B's width is added to the two gaps: 0.1 + 0.1 + 0.5 gives
    // 0.7. No overlap is passed for this pair.
    row2 = rowOf(x2, zab + zbc + b.beta, 0.0f);
  }
  // The overlap factor does not enter a KT joint's SCFs.
  (void)cls;
  (void)factor;
}

std::string MemberName(std::int32_t member) {
  std::string n1(8, ' '), n2(8, ' '), n3(8, ' ');
  if (member > 0) access::GTMNAM(member, n1, n2, n3);
  return n1;
}

void Trace(std::string_view label, std::span<const float> v) { tublib::SCEPRNV(label, v); }

// A reference force close to zero: the message, and 1e-6 in its place.
void SmallForce(float& f, std::string_view what) {
  // The force is changed in place because Combine divides by it. A zero force then gives a finite
  // but possibly huge share: a row value of 2 with a force of 10 adds 2e7.
  if (std::fabs(f) >= kSmallForce) return;
  notika::MSGPUT(what);
  notika::MSGPUT("may give inaccurate influence formulation");
  notika::MSGUSE(1);
  f = kSmallForce;
}

// Own SCFs plus the influence of every other brace under the load step's
// forces; REF the parameters of the reference brace.
void Combine(const JointBraces& b, const Sorted& s, const InfluenceJoint& j, const Brace& ref,
             const EqSlots& own, const std::vector<Row>& same, EqSlots& out) {
  // Shared state: the forces of the load step must be in kvjbal before the call, in the same order
  // as the brace list.
  const checks::Kvjbal& f = checks::kvjbal;
  // An index outside the force array reads as zero, so that brace adds no influence.
  const auto at = [&](int i, const auto& arr) { return i >= 0 && static_cast<std::size_t>(i) < arr.size() ? arr[static_cast<std::size_t>(i)] : 0.0f; };
  const float g = j.gamma, t = ref.tau, th = ref.theta, a = j.alpha;
  const bool sc = j.shortChord;
  std::vector<Row> planar = same;
  if (!s.opposite.empty()) {
    float b1 = ref.beta;
    EqSlots d{};
    // Difference between the balanced X-joint SCF and the single-brace one. In an X joint with own
    // = 8 and an X value of 12, an opposite brace at the same angle adds 4 under equal force, 2
    // under half of it and nothing when unloaded.
    d[0] = tublib::SCEXACS(g, t, ref.beta, th, a, sc, j.c) - tublib::SCEXYCS(g, t, b1, th, a, sc, j.c, j.betaOpp);
    d[1] = tublib::SCEXACC(g, t, ref.beta, th) - tublib::SCETACC(g, t, ref.beta, th, a, j.c);
    d[2] = tublib::SCEXABS(g, t, ref.beta, th, a, sc, j.c) - tublib::SCEXYBS(g, t, ref.beta, th, a, sc, j.betaOpp);
    d[3] = tublib::SCEXABC(g, ref.beta) - tublib::SCETABC(g, t, ref.beta, a, j.c);
    d[5] = tublib::SCEXOCS(g, t, ref.beta, th, a, sc) - tublib::SCETOCS(g, t, ref.beta, th) * F3(j, ref.beta);
    d[7] = tublib::SCEXOBS(g, t, ref.beta, th, a, sc) - tublib::SCETOBS(g, t, ref.beta, th, a, sc);
    for (int i : s.opposite) {
      Row r{i, {}};
      const float ratio = S(b.theta[static_cast<std::size_t>(i)]) / S(th);
      for (std::size_t k = 0; k < 8; ++k) r.v[k] = ratio * d[k];
      planar.push_back(r);
    }
  }
  std::vector<Row> multi;
  if (!s.outOfPlane.empty()) {
    float b1 = ref.beta, b2 = ref.beta;
    // Divided by the reference sine here and multiplied by the other brace's sine in the loop, so
    // the force components normal to the chord are compared.
    const float m1 = (tublib::SCEXACS(g, t, ref.beta, th, a, sc, j.c) -
                      tublib::SCETACS(g, t, b1, th, a, sc, j.c, j.betaOpp)) / S(th);
    const float m2 = 0.5f * j.c * a * ref.beta * t;
    const float m3 = (tublib::SCEXABS(g, t, ref.beta, th, a, sc, j.c) -
                      tublib::SCETABS(g, t, b2, th, a, sc, j.c, j.betaOpp)) / S(th);
    const float m4 = 0.2f * j.c * a * ref.beta * t;
    const float phiRef = s.ref >= 0 ? b.azimuth[static_cast<std::size_t>(s.ref)] : 0.0f;
    for (int i : s.outOfPlane) {
      // Azimuth from the reference brace. At 90 degrees the saddle terms change sign (cos 180 =
      // -1) and the crown terms vanish; at 180 degrees the saddle terms are full and the crown
      // terms are reversed.
      const float phi = std::fabs(b.azimuth[static_cast<std::size_t>(i)] - phiRef);
      const float st = S(b.theta[static_cast<std::size_t>(i)]);
      Row r{i, {}};
      r.v[0] = m1 * std::cos(2.0f * phi) * st;
      r.v[1] = m2 * std::cos(phi) * st;
      r.v[2] = m3 * std::cos(2.0f * phi) * st;
      r.v[3] = m4 * std::cos(phi) * st;
      multi.push_back(r);
    }
  }
  float fref = at(s.ref, f.axial), mref = at(s.ref, f.outPlane);
  const float iref = at(s.ref, f.inPlane);
  const bool trace = strlib::IsTrue(session::kvunit.ldmpon);
  // Traced before the small-force replacement, so the listing shows the forces as read.
  if (trace) {
    Trace("---new load step---", {});
    Trace("Forces:", std::array<float, 3>{fref, iref, mref});
    Trace("SCF:", own);
  }
  SmallForce(fref, "Axial load in reference brace close to zero,");
  SmallForce(mref, "OPB moment in reference brace close to zero,");
  EqSlots sum{};
  if (trace && !planar.empty()) Trace("Influence planar:", {});
  for (const Row& r : planar) {
    const float fj = at(r.brace, f.axial), mj = at(r.brace, f.outPlane);
    EqSlots add{};
    for (std::size_t k = 0; k < 4; ++k) add[k] = r.v[k] * fj / fref;
    add[5] = r.v[5] * mj / mref;
    add[7] = r.v[7] * mj / mref;
    for (std::size_t k = 0; k < 8; ++k) sum[k] += add[k];
    if (trace) {
      Trace(MemberName(b.member[static_cast<std::size_t>(r.brace)]), {});
      Trace("Forces:", std::array<float, 3>{fj, at(r.brace, f.inPlane), mj});
      Trace("->", add);
    }
  }
  if (trace && !multi.empty()) Trace("Influence multiplanar:", {});
  for (const Row& r : multi) {
    const float fj = at(r.brace, f.axial);
    EqSlots add{};
    // Out-of-plane braces act through their axial force only; their moments add nothing to the
    // bending slots.
    for (std::size_t k = 0; k < 4; ++k) add[k] = r.v[k] * fj / fref;
    for (std::size_t k = 0; k < 8; ++k) sum[k] += add[k];
    if (trace) {
      Trace(MemberName(b.member[static_cast<std::size_t>(r.brace)]), {});
      Trace("Force:", std::array<float, 1>{fj});
      Trace("->", add);
    }
  }
  // The absolute value is taken after the sum, as influences may outweigh the own SCF: 4 with a
  // sum of -7 gives 3.
  for (std::size_t k = 0; k < 8; ++k) out[k] = std::fabs(own[k] + sum[k]);
  out[4] = own[4];
  out[6] = own[6];
  if (trace) Trace("SCFi:", out);
}

// The reference parameters with beta clamped to 1 once, so that every
// equation of the call sees the same value.
InfluenceJoint Clamped(const InfluenceJoint& j) {
  InfluenceJoint c = j;
  c.beta = std::min(c.beta, 1.0f);
  return c;
}

int SingleBrace(const JointBraces& braces, const InfluenceJoint& jin, bool x, EqSlots& scf) {
  const InfluenceJoint j = Clamped(jin);
  Sorted s;
  if (Sort(braces, j.outOfPlane, s) != 0) return 1;
  const Brace ref{j.beta, j.tau, j.theta};
  // The empty row list means that braces with codes 2 and 3 add nothing in T/Y and X joints. When
  // Sort refuses the joint, scf is left untouched.
  Combine(braces, s, j, ref, Own(j, ref, x), {}, scf);
  return 0;
}

}  // namespace

int SCIFTY(const JointBraces& braces, const InfluenceJoint& j, EqSlots& scf) {
  return SingleBrace(braces, j, false, scf);
}

int SCIFXJ(const JointBraces& braces, const InfluenceJoint& j, EqSlots& scf) {
  return SingleBrace(braces, j, true, scf);
}

int SCIFKJ(const JointBraces& braces, const InfluenceJoint& jin, const InfluencePartners& k, EqSlots& scf) {
  const InfluenceJoint j = Clamped(jin);
  Sorted s;
  if (Sort(braces, j.outOfPlane, s) != 0) return 1;
  EqSlots own{}, row{};
  OwnK(j, k, own, row);
  std::vector<Row> same;
  // The K equations give a single row, which goes to the first same-side brace in list order.
  if (!s.same.empty()) same.push_back({s.same.front(), row});
  Combine(braces, s, j, Brace{j.beta, j.tau, j.theta}, own, same, scf);
  return 0;
}

int SCIFKT(const JointBraces& braces, bool central, const InfluenceJoint& jin, const InfluencePartners& k,
           EqSlots& scf) {
  // The joint values describe outer brace A even when the central brace is evaluated. OwnKt picks
  // the real reference and returns it in ref, which Combine must be given.
  const InfluenceJoint j = Clamped(jin);
  Sorted s;
  if (Sort(braces, j.outOfPlane, s) != 0) return 1;
  EqSlots own{}, row1{}, row2{};
  Brace ref;
  OwnKt(j, central, k, ref, own, row1, row2);
  // Class 2 is the neighbour (row 1), class 3 the second brace on the side.
  std::vector<Row> same;
  for (int i : s.same) same.push_back({i, braces.code[static_cast<std::size_t>(i)] == 2 ? row1 : row2});
  Combine(braces, s, j, ref, own, same, scf);
  return 0;
}

void SCFZLM(bool limits, bool trace, float beta, float theta, float& zeta, std::int32_t& status) {
  if (!limits) return;
  // With beta = 0.5 and theta = 30 degrees the limit is -0.6, so a zeta of -0.8 becomes -0.6 with
  // status 11, and 1.3 becomes 1 with status 12. Inside the limits status is not reset, so a value
  // set by an earlier check survives. Theta must not be zero.
  const float lower = -0.6f * beta / std::sin(theta);
  if (zeta < lower) {
    if (trace) {
      notika::MSGPUT("ZETA = $$$$F$$$ below lower limit of $$$$F$$$ (-0.6*BETA/SIN THETA)");
      notika::MSGFRE(zeta);
      notika::MSGFRE(lower);
      notika::MSGUSE(1);
    }
    status = 11;
    zeta = lower;
  } else if (zeta > 1.0f) {
    if (trace) {
      notika::MSGPUT("ZETA = $$$$F$$$ above upper limit of $$$$F$$$");
      notika::MSGFRE(zeta);
      notika::MSGFRE(1.0f);
      notika::MSGUSE(1);
    }
    status = 12;
    zeta = 1.0f;
  }
}

}  // namespace kolvanter::fatigue
