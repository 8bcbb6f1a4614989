// The end restraints of a member's buckling chain: at every node the
// lateral and the rotational stiffness with which the members meeting at
// the node's joint hold the chain element, in and out of the member's
// reference plane.
//
// Lateral: a member at an angle to the chain element fixes the node in the
// plane it shares with the element (within the angle tolerance A of the
// reference plane, in plane; within A of its normal, out of plane; any
// other direction both).  A member that does not fix the node contributes
// only when it crosses the node and goes on beyond it: 3 E I / L_s^3 of
// its own restraining line, changed by the axial force of the crossing.
//
// Rotational: the joint is a tubular joint of a chord (the stiffest member)
// and braces; a restraining member contributes its bending and torsional
// stiffness over its true length, reduced for compression, in series with
// the local flexibility of the chord wall where a brace meets the chord.
//
// A restraining line is a member and those that continue it straight
// (within A) up to the nearest joints where another member branches off.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/bucklen.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"

namespace kolvanter::checks {

namespace {

using Vec3 = std::array<float, 3>;

constexpr std::size_t kLineRoom = 152;  // members of one restraining line

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }

// The angle of the cosine C in degrees, 0 and 180 at the clamps.
float ClampedAngle(float c, float degPerRad) {
  if (c > 0.9999999f) return 0.0f;
  if (c < -0.9999999f) return 180.0f;
  return std::acos(c) * degPerRad;
}

std::array<std::int32_t, 2> GTMJNT(std::int32_t imem) { return dbx::GetPair(dbx::Resolve("MEM.JNT"), imem, 0); }

Vec3 GTJXYZ(std::int32_t jnt) {
  const auto v = dbx::GetReals(dbx::Resolve("JNT.XYZ"), jnt, 3);
  Vec3 x{};
  std::copy_n(v.begin(), std::min<std::size_t>(3, v.size()), x.begin());
  return x;
}

std::vector<std::int32_t> GTJMEM(std::int32_t jnt) {
  return dbx::GetInts(dbx::Resolve("JNT.ME2"), jnt, session::kMaxJointMembers);
}

std::int32_t OtherJoint(std::int32_t imem, std::int32_t jnt) {
  const auto ab = GTMJNT(imem);
  return ab[0] == jnt ? ab[1] : ab[0];
}

// The member from joint J towards its other end, eccentricities included.
Vec3 MemberVector(std::int32_t jnt, std::int32_t imem) {
  const auto ab = GTMJNT(imem);
  std::array<float, 6> ecc{};
  std::int32_t st = 0;
  access::GTMECC(imem, ecc, st);
  Vec3 xa = GTJXYZ(ab[0]), xb = GTJXYZ(ab[1]);
  for (std::size_t k = 0; k < 3; ++k) {
    xa[k] += ecc[k];
    xb[k] += ecc[k + 3];
  }
  return ab[0] == jnt ? Sub(xb, xa) : Sub(xa, xb);
}

Vec3 MEMDIR(std::int32_t jnt, std::int32_t imem) {
  const Vec3 v = MemberVector(jnt, imem);
  const float n = Norm(v);
  return {v[0] / n, v[1] / n, v[2] / n};
}

float MEMANG(std::int32_t jnt, std::int32_t a, std::int32_t b) {
  const Vec3 va = MemberVector(jnt, a), vb = MemberVector(jnt, b);
  return ClampedAngle(Dot(va, vb) / (Norm(va) * Norm(vb)), 180.0f / numlb::kPiSingle);
}

float PLNANG(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  const Vec3 d = Sub(p1, p0);
  const Vec3 p = Cross(d, Sub(p2, p0)), q = Cross(d, Sub(p3, p0));
  return ClampedAngle(Dot(p, q) / (Norm(p) * Norm(q)), 57.295776f);
}

bool LINEND(std::int32_t c, std::int32_t jnt, float angtol) {
  for (const std::int32_t x : GTJMEM(jnt))
    if (x != c && MEMANG(jnt, c, x) < 180.0f - angtol) return true;
  return false;
}

// The members of LIST on b's side of a at J, within ANGTOL of b's half
// plane; b itself among them.
std::vector<std::int32_t> SAMPLN(std::int32_t jnt, std::int32_t a, std::int32_t b, float angtol,
                                 const std::vector<std::int32_t>& list) {
  const Vec3 u = MEMDIR(jnt, a), v = MEMDIR(jnt, b), n = Cross(v, u);
  const float limit = std::cos(angtol * numlb::kPiSingle / 180.0f);
  std::vector<std::int32_t> out;
  for (const std::int32_t y : list) {
    const Vec3 p = Cross(MEMDIR(jnt, y), u);
    if (y == b || Dot(n, p) / (Norm(n) * Norm(p)) > limit) out.push_back(y);
  }
  return out;
}

// The restraining line of S: its true length (0 when a walk runs out at a
// free end) and the members that continue S.
struct Line {
  float length = 0.0f;
  std::vector<std::int32_t> members;
};

Line TRULEN(std::int32_t s, float angtol) {
  Line line;
  bool closed = true;
  const auto ab = GTMJNT(s);
  for (const std::int32_t start : {ab[1], ab[0]}) {
    std::int32_t c = s, j = start;
    while (!LINEND(c, j, angtol)) {
      std::int32_t next = -1;
      for (const std::int32_t x : GTJMEM(j)) {
        if (x != c) {
          next = x;
          break;
        }
      }
      // A walk that runs out, or a line longer than any frame holds.
      if (next < 0 || line.members.size() >= kLineRoom) {
        closed = false;
        break;
      }
      line.members.push_back(next);
      c = next;
      j = OtherJoint(next, j);
    }
  }
  if (!closed) return line;
  access::GTMLEN(s, line.length);
  for (const std::int32_t x : line.members) {
    float l = 0.0f;
    access::GTMLEN(x, l);
    line.length += l;
  }
  return line;
}

float ENDAXF(std::int32_t jnt, std::int32_t imem, std::int32_t ires, int iphase) {
  return AXFPHS(imem, GTMJNT(imem)[0] == jnt ? 0.0f : 1.0f, ires, iphase);
}

float TubeInertia(float d, float t) {
  const float di = d - 2.0f * t;
  return numlb::kPiSingle / 64.0f * (d * d * d * d - di * di * di * di);
}
float TubeArea(float d, float t) {
  const float di = d - 2.0f * t;
  return numlb::kPiSingle / 4.0f * (d * d - di * di);
}

// The length-weighted tube properties over the members of a line (then
// the member itself); false, with the record NAME + TAIL in the dump,
// when one of them is not tubular.
struct LineProps {
  float l = 0.0f, i = 0.0f, a = 0.0f;
};

bool SumLine(const std::vector<std::int32_t>& line, std::int32_t self, std::string_view lineTail,
             std::string_view selfTail, LineProps& p) {
  float il = 0.0f, al = 0.0f, l = 0.0f;
  std::vector<std::int32_t> all = line;
  all.push_back(self);
  for (std::size_t k = 0; k < all.size(); ++k) {
    float d = 0.0f, t = 0.0f, len = 0.0f;
    if (GTPIPE(all[k], d, t) != 0) {
      if (BucklingDumpOn()) BucklingDumpLine(GTMNML(all[k]) + std::string(k + 1 < all.size() ? lineTail : selfTail));
      return false;
    }
    access::GTMLEN(all[k], len);
    il += TubeInertia(d, t) * len;
    al += TubeArea(d, t) * len;
    l += len;
  }
  p.l = l;
  p.i = il / l;
  p.a = al / l;
  return true;
}

void NotHollow(std::int32_t imem) {
  if (BucklingDumpOn()) BucklingDumpLine("### WARNING: MEMBER " + GTMNML(imem) + " IS NOT HOLLOW ");
}

// The continuation of S through J among CAND, not in EXCL: its line's
// properties and axial force at J.
struct Continuation {
  bool found = false;
  LineProps p;
  float n = 0.0f;
};

std::int32_t PSOPEC(std::int32_t jnt, std::int32_t s, float angtol, const std::vector<std::int32_t>& cand,
                    const std::vector<std::int32_t>& excl, std::int32_t ires, int iphase, Continuation& out) {
  out = Continuation{};
  for (const std::int32_t y : cand) {
    if (y == s || std::find(excl.begin(), excl.end(), y) != excl.end()) continue;
    if (!(MEMANG(jnt, y, s) > 180.0f - angtol)) continue;
    const Line line = TRULEN(y, angtol);
    if (!(line.length > 1.0e-6f)) continue;
    LineProps p;
    if (!SumLine(line.members, y, "/PSOPEC/1 NOT HOLLOW", "/PSOPEC/2 NOT HOLLOW", p)) return -9;
    out.found = true;
    out.p = p;
    out.n = ENDAXF(jnt, y, ires, iphase);
  }
  return 0;
}

// The lateral stiffness that candidate S of LIST gives chain element M
// at J; -9 when a restraining member is not tubular.
std::int32_t LateralContribution(std::int32_t m, std::int32_t jnt, std::int32_t s, float angtol,
                                 const std::vector<std::int32_t>& list, std::int32_t ires, int iphase, float fy,
                                 float& k) {
  k = 0.0f;
  const Line line = TRULEN(s, angtol);
  LineProps own;
  if (!SumLine(line.members, s, " NOT HOLLOW", " NOT HOLLOW", own)) return -9;
  const float es = GTMMAT(s)[0];
  if (!(line.length > 1.0e-6f)) return 0;
  const std::vector<std::int32_t> same = SAMPLN(jnt, m, s, angtol, list);
  if (same.size() >= list.size()) return 0;
  Continuation cont;
  if (PSOPEC(jnt, s, angtol, list, same, ires, iphase, cont) == -9) return -9;
  if (!cont.found) return 0;
  const float in = (own.i + cont.p.i) / 2.0f, a = (own.a + cont.p.a) / 2.0f;
  const float n = (ENDAXF(jnt, s, ires, iphase) + cont.n) / 2.0f;
  const float l = cont.p.l + own.l;
  float f = 0.0f;
  if (n <= 0.0f) {
    // A crossing line without capacity (no yield strength) holds nothing.
    const float cap = CHRCAP(es, l, in, a, fy);
    f = cap > 0.0f ? (cap + n / a) / cap : 0.0f;
  } else {
    const float se = numlb::kPiSingle * numlb::kPiSingle * es * in / (l * l * a);
    f = (se + n / a) / se;
  }
  k = 3.0f * es * in / (own.l * own.l * own.l) * f;
  return 0;
}

std::int32_t LATRST(std::int32_t m, std::int32_t jnt, const Vec3& ref, float angtol, std::int32_t ires,
                    int iphase, float fy, float& kin, float& kout) {
  kin = kout = 0.0f;
  float d = 0.0f, t = 0.0f;
  if (GTPIPE(m, d, t) != 0) {
    NotHollow(m);
    return -10;
  }
  const Vec3 xj = GTJXYZ(jnt), xm = GTJXYZ(OtherJoint(m, jnt));
  bool fin = false, fout = false;
  std::vector<std::int32_t> inList, outList;
  for (const std::int32_t x : GTJMEM(jnt)) {
    if (x == m) continue;
    const float ang = MEMANG(jnt, x, m);
    if (ang < angtol || ang > 180.0f - angtol) continue;
    const float delta = PLNANG(xj, xm, GTJXYZ(OtherJoint(x, jnt)), ref);
    if (delta < 90.0f - angtol || delta > 90.0f + angtol) fin = true;
    if (delta > angtol && delta < 180.0f - angtol) fout = true;
    if (!fin) inList.push_back(x);
    if (!fout) outList.push_back(x);
  }
  const auto sum = [&](bool fixed, const std::vector<std::int32_t>& list, float& k) -> std::int32_t {
    if (fixed) {
      k = 1.0f;
      return 0;
    }
    for (const std::int32_t s : list) {
      float c = 0.0f;
      if (LateralContribution(m, jnt, s, angtol, list, ires, iphase, fy, c) == -9) return -9;
      k += c;
    }
    return 0;
  };
  if (sum(fin, inList, kin) == -9) return -9;
  return sum(fout, outList, kout);
}

// ---- rotational restraint ----------------------------------------------------------

// The eight section properties of the member's first section: area, shear
// areas y and z, torsional constant, I_y, I_z, W_y, W_z.
std::array<float, 8> GTMPRO(std::int32_t imem) {
  const auto names = dbx::GetTexts(dbx::Resolve("MEM.SEC"), imem, 1, 8);
  std::int32_t idir = 0, iadr = -1, ires = 0, n = 0;
  access::KGCADR("SEC", names.empty() ? std::string(8, ' ') : names.front(), idir, iadr, ires);
  std::array<float, 20> v{};
  std::string type(8, ' ');
  if (iadr > 0) access::GTSARR("PRO", iadr, idir, type, v, n);
  return {v[1], v[9], v[10], v[2], v[3], v[4], v[7], v[8]};
}

// The chord C1 of joint J (the greatest E max(I_y, I_z), the first on
// ties) and its continuation C2 (0 when none).
void JCHORD(std::int32_t jnt, float limit, std::int32_t& c1, std::int32_t& c2) {
  float best = -1.0f;
  c1 = c2 = 0;
  const auto list = GTJMEM(jnt);
  for (const std::int32_t x : list) {
    const auto p = GTMPRO(x);
    const float s = std::max(p[4], p[5]) * GTMMAT(x)[0];
    if (s > best) {
      best = s;
      c1 = x;
    }
  }
  for (const std::int32_t x : list)
    if (MEMANG(jnt, c1, x) > limit) c2 = x;
}

// The in-plane and out-of-plane parts of a stiffness pair (KA, KB) in a
// plane at PHI to the reference plane.
std::array<float, 2> PlaneParts(float ka, float kb, float phi) {
  const float c = std::cos(phi) * std::cos(phi), q = 1.0f - c;
  return {ka * c + kb * q, ka * q + kb * c};
}

// The local joint stiffness of a brace of radius R (modulus E) at a chord
// of radius RC, wall TC: in and out of plane.
std::array<float, 2> LocalJointStiffness(float e, float r, float rc, float tc) {
  const float gamma = rc / tc;
  const float tau = (gamma >= 10.0f ? tc : rc / 10.0f) / rc;
  const float b = r / rc, rc3 = rc * rc * rc;
  const float kin = 0.43f * e * rc3 * std::pow(tau - 0.01f, 2.35f - 1.5f * b);
  const float kout = 0.216f * e * rc3 * (1.59f - b) * std::pow(tau - 0.02f, 2.45f - 1.6f * b);
  return {kin, kout};
}

std::int32_t ROTRST(std::int32_t m, std::int32_t jnt, const Vec3& ref, float angtol, std::int32_t ires,
                    int iphase, float fy, float& kin, float& kout) {
  kin = kout = 0.0f;
  float sin = 0.0f, sout = 0.0f;
  const Vec3 xj = GTJXYZ(jnt), xm = GTJXYZ(OtherJoint(m, jnt));
  std::int32_t c1 = 0, c2 = 0;
  JCHORD(jnt, 180.0f - angtol, c1, c2);
  float dc = 0.0f, tc = 0.0f;
  if (GTPIPE(c1, dc, tc) != 0) {
    NotHollow(c1);
    return 0;
  }
  const float rc = dc / 2.0f, gamma = rc / tc;
  const Vec3 xc = GTJXYZ(OtherJoint(c1, jnt));
  const bool chordMember = m == c1 || m == c2;
  const float toRad = numlb::kPiSingle / 180.0f;
  float phi = 0.0f;
  if (!chordMember) {
    const float theta = MEMANG(jnt, m, c1);
    phi = theta < angtol || theta > 180.0f - angtol ? 0.0f : PLNANG(xj, xm, xc, ref) * toRad;
  }
  const bool wallValid = gamma < 30.0f && tc / rc - 0.02f > 0.0f;
  for (const std::int32_t x : GTJMEM(jnt)) {
    if (x == m) continue;
    const bool chord = x == c1 || x == c2;
    const Vec3 xx = GTJXYZ(OtherJoint(x, jnt));
    float psi = 0.0f;
    const float axm = MEMANG(jnt, x, m);
    if (!chord && !chordMember && axm >= angtol && axm <= 180.0f - angtol) psi = PLNANG(xj, xm, xc, xx);
    if (!(psi < angtol || psi > 180.0f - angtol)) continue;
    const Line line = TRULEN(x, angtol);
    if (!(line.length >= 1.0e-7f)) continue;
    // The line's properties; the member itself may be no tube, it is
    // then passed over below.
    float il = 0.0f, al = 0.0f, l = 0.0f;
    std::vector<std::int32_t> all = line.members;
    all.push_back(x);
    for (std::size_t k = 0; k < all.size(); ++k) {
      float d = 0.0f, t = 0.0f, len = 0.0f;
      if (GTPIPE(all[k], d, t) != 0) {
        if (k + 1 == all.size()) break;
        if (BucklingDumpOn()) BucklingDumpLine(GTMNML(all[k]) + " NOT HOLLOW");
        return -9;
      }
      access::GTMLEN(all[k], len);
      il += TubeInertia(d, t) * len;
      al += TubeArea(d, t) * len;
      l += len;
    }
    const float iline = il / l, itline = 2.0f * il / l, aline = al / l;
    const float ang = access::VECANG(xj, xm, xx);
    if (ang < angtol || ang > 180.0f - angtol) continue;
    phi = PLNANG(xj, xm, xx, ref) * toRad;
    float dx = 0.0f, tx = 0.0f;
    if (GTPIPE(x, dx, tx) != 0) {
      NotHollow(x);
      continue;
    }
    const float rx = dx / 2.0f;
    const auto mat = GTMMAT(x);
    const float ex = mat[0], gx = ex / (2.0f * (1.0f + mat[3]));
    const float betax = rx / rc;
    const float cap = CHRCAP(ex, line.length, iline, aline, fy);
    const float sigma = std::max(-ENDAXF(jnt, x, ires, iphase) / aline, 0.0f);
    // Without capacity (no yield strength) an unloaded member keeps its
    // whole stiffness; a compressed one exceeds the capacity below.
    const float alpha = cap > 0.0f ? (cap - sigma) / cap : 1.0f;
    if (cap <= sigma && sigma > 0.0f) {
      if (BucklingDumpOn()) {
        BucklingDumpLine("### WARNING: THE AXIAL STRESS IN MEMBER " + GTMNML(x) + " FOR LOADCASE " + GTRNAM(ires));
        BucklingDumpLine("###          EXCEEDS THE CHARACTERISTIC CAPACITY.");
        BucklingDumpLine("###          NO ROTATIONAL SPRING STIFFNESSES CAN BE CALCULATED.");
      }
      kin = kout = 0.0f;
      return 0;
    }
    const auto global = PlaneParts(3.5f * ex * iline * alpha / line.length, gx * itline * alpha / line.length, phi);
    if (chord) {
      float dm = 0.0f, tm = 0.0f;
      if (GTPIPE(m, dm, tm) != 0) {
        NotHollow(m);
        return 0;
      }
      const float beta = (dm / 2.0f) / rx;
      if (beta > 0.33f && beta < 0.8f) {
        sin += global[0];
        sout += global[1];
      }
      continue;
    }
    if (betax > 0.33f && betax < 0.8f && wallValid) {
      const auto kl = LocalJointStiffness(ex, rx, rc, tc);
      const auto local = PlaneParts(kl[0], kl[1], phi);
      sin += 1.0f / (1.0f / global[0] + 1.0f / local[0]);
      sout += 1.0f / (1.0f / global[1] + 1.0f / local[1]);
    }
  }
  if (chordMember) {
    kin = sin;
    kout = sout;
    return 0;
  }
  float dm = 0.0f, tm = 0.0f;
  if (GTPIPE(m, dm, tm) != 0) {
    NotHollow(m);
    return 0;
  }
  const float rm = dm / 2.0f;
  auto kl = LocalJointStiffness(GTMMAT(m)[0], rm, rc, tc);
  if (tc / rc - 0.01f <= 0.0f) kl[0] = 0.0f;
  if (tc / rc - 0.02f <= 0.0f) kl[1] = 0.0f;
  const auto local = PlaneParts(kl[0], kl[1], phi);
  if (rm / rc > 0.33f && rm / rc < 0.8f && wallValid) {
    kin = sin > 1.0e-6f ? 1.0f / (1.0f / sin + 1.0f / local[0]) : 0.0f;
    kout = sout > 1.0e-6f ? 1.0f / (1.0f / sout + 1.0f / local[1]) : 0.0f;
  }
  return 0;
}

using NodeRestraint = std::int32_t (*)(std::int32_t, std::int32_t, const Vec3&, float, std::int32_t, int, float,
                                       float&, float&);

// The node loop of one kind of restraint: node I with chain element I,
// the last node with the last element.  A chain element that is not
// tubular leaves 0 at its node.
std::int32_t NodeLoop(NodeRestraint rst, const BucklingChain& chain, float angtol, std::int32_t ires, int iphase,
                      float fy, std::span<float> in, std::span<float> out) {
  for (int i = 0; i <= chain.n; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    const std::int32_t m = chain.members[std::min(u, static_cast<std::size_t>(chain.n - 1))];
    float a = 0.0f, b = 0.0f;
    const std::int32_t st = rst(m, chain.nodes[u], chain.ref, angtol, ires, iphase, fy, a, b);
    if (st == -9) return -9;
    in[u] = st == -10 ? 0.0f : a;
    out[u] = st == -10 ? 0.0f : b;
  }
  return 0;
}

}  // namespace

std::int32_t LATSTF(const BucklingChain& chain, float angtol, std::int32_t ires, int iphase, float fy,
                    NodeSprings& s) {
  return NodeLoop(LATRST, chain, angtol, ires, iphase, fy, s.latIn, s.latOut);
}

std::int32_t ROTSTF(const BucklingChain& chain, float angtol, std::int32_t ires, int iphase, float fy,
                    NodeSprings& s) {
  return NodeLoop(ROTRST, chain, angtol, ires, iphase, fy, s.rotIn, s.rotOut);
}

}  // namespace kolvanter::checks
