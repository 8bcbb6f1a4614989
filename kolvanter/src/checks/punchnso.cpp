// The NORSOK punching-shear check of a brace end over the phases of one
// load case: the chord-action and strength factors mixed over the joint
// types, the chord can factor, the overlap checks against the other brace
// of an overlap and the validity ranges of the joint geometry.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/joint.h"
#include "kolvanter/src/checks/punching.h"
#include "kolvanter/src/checks/punchx.h"
#include "numlib/numconst.h"

namespace kolvanter::checks {

namespace {

float NsoSq(float x) { return x * x; }

// The capacities and factors one usage is measured against.
struct NsoCapacity {
  float nrd = 0.0f, miprd = 0.0f, moprd = 0.0f;
  float quax = 0.0f, quip = 0.0f, quop = 0.0f, qfax = 0.0f, qfip = 0.0f, qfop = 0.0f;
};

// What governs the phase: the load, its capacities and its usage.
struct NsoGoverning {
  float n = 0.0f, mip = 0.0f, mop = 0.0f, a2 = 0.0f;
  NsoCapacity cap;
  float ua = 0.0f, ub = 0.0f, u = 0.0f;

  void Measure(float n1, float mip1, float mop1) {
    n = n1;
    mip = mip1;
    mop = mop1;
    ua = std::fabs(PunchRatio(n, cap.nrd));
    ub = NsoSq(PunchRatio(mip, cap.miprd)) + std::fabs(PunchRatio(mop, cap.moprd));
    u = ua + ub;
  }
  // The same load against CAP as a trial; true (taken) when it governs.
  bool TakeIfWorse(const NsoCapacity& other, float n1, float mip1, float mop1) {
    NsoGoverning trial = *this;
    trial.cap = other;
    trial.Measure(n1, mip1, mop1);
    if (!(trial.u > u)) return false;
    *this = trial;
    return true;
  }
};

// The index of the other brace of an overlap: the last near brace.
std::size_t NsoOverlapPartner(const runs::PunchCall& c, std::size_t nbr) {
  std::size_t j = nbr;
  for (std::size_t i = 0; i < nbr; ++i)
    if (c.codes[i] == 2) j = i;
  return j;
}

// The perimeter values of OVLGEO for a gap G: (l, P).
std::array<float, 2> NsoFootprint(float dc, float d1, float d2, float th1, float th2, float g) {
  std::array<float, 14> v{};
  v[0] = g;
  std::int32_t st = 0;
  access::OVLGEO(dc, d1, d2, th1, th2, v, st);
  return {v[2], v[3]};
}

// The validity text and penalty of the joint geometry; none when valid.
std::string_view NsoValidity(float beta, float gamma, float thetaDeg, float gd, float& penalty) {
  struct Range {
    bool out;
    std::string_view text;
    float penalty;
  };
  const Range ranges[] = {{beta < 0.2f, "**Bta<.2", 999.0f}, {beta > 1.0f, "**Beta>1", 998.0f},
                          {gamma < 10.0f, "**Gam<10", 997.0f}, {gamma > 50.0f, "**Gam>50", 996.0f},
                          {thetaDeg < 30.0f, "**The<30", 995.0f}, {gd < -0.6f, "**g/D**", 994.0f}};
  for (const Range& r : ranges)
    if (r.out) {
      penalty = r.penalty;
      return r.text;
    }
  penalty = 0.0f;
  return {};
}

}  // namespace

void PNSOPI(runs::PunchCall& c) {
  PunchFrame f = PunchBegin(c, "PNSOPI");
  const std::size_t nbr = static_cast<std::size_t>(f.joint.nbr);
  const float d = c.brace[0], t = c.brace[1], fyb = c.brace[2], gm = c.brace[6];
  const float dc = c.chord[0], tc = c.chord[1], fy = c.chord[2], area = c.chord[4], z = c.chord[5];
  const float fym = c.chord[10];
  const float beta0 = d / dc, gamma = dc / (2.0f * tc);
  const float theta = f.Theta(), s = std::sin(theta);
  const float phi = t * fyb / (tc * fy);
  const float rt = c.canRatio;
  const std::size_t partner = NsoOverlapPartner(c, nbr);
  const std::string_view first = f.njt > 0 ? f.names[0].trimmed() : std::string_view{};
  const bool plainType = first == "X" || first == "YT";
  const float mode = PunchModeCode(c.jdf.view(), true);

  PunchKept kept;
  float worstReported = -1.0f;
  std::array<float, 24> row{};
  for (std::int32_t p = 1; p <= c.nphase; ++p) {
    const PunchPhase ph = PunchForces(f, p, area, z);
    const float fy2 = 1.62f * fy * fy;
    const float a1 = NsoSq(ph.a[0] / fy), b1 = (NsoSq(ph.a[1]) + NsoSq(ph.a[2])) / fy2;
    const float a2 = NsoSq(ph.b[0] / fy), b2 = (NsoSq(ph.b[1]) + NsoSq(ph.b[2])) / fy2;
    std::array<float, runs::kJntTypes> qfaxt{}, quaxt{};
    NsoGoverning gov;
    NsoCapacity& cap = gov.cap;
    NSOFQF(a1, b1, a2, b2, f.njt, f.names, f.shares, beta0, cap.qfax, cap.qfip, cap.qfop, qfaxt, gov.a2);
    NSOFQU(d, dc, tc, phi, ph.n, f.njt, f.names, f.shares, f.g, cap.quax, cap.quip, cap.quop, quaxt);

    // The chord can: the free can beyond the footprint, or an overlap.
    float e = c.canLength, cf = 1.0f;
    if (e > 0.001f * dc || f.Overlap()) {
      const float lp = 2.0f * e + d / s;
      const float r = std::min(beta0 > 0.9f ? (4.0f * beta0 - 3.0f) * lp / (1.5f * dc) : lp / (2.5f * dc), 1.0f);
      cf = r + (1.0f - r) * rt * rt * fym / fy;
    } else {
      e = 0.0f;
    }
    const float base = fy * tc * tc / (s * gm);
    NSOFRN(base, cf, f.njt, f.names, f.shares, qfaxt, quaxt, cap.nrd);
    cap.miprd = cap.quip * cap.qfip * fy * d * tc * tc / (s * gm);
    cap.moprd = cap.quop * cap.qfop * fy * d * tc * tc / (s * gm);
    gov.Measure(ph.n, ph.mip, ph.mop);
    float beta = beta0;

    if (f.Overlap() && partner < nbr) {
      BRCMOM(f.joint, std::span<const float>(c.braceEnds).first(nbr), p, 1);
      const std::int32_t other = c.braces[partner];
      const float thj = c.theta[partner];
      const float between = numlb::kPiSingle - theta - thj;
      const float nj = kvjbal.axial[partner], mipj = kvjbal.inPlane[partner], mopj = kvjbal.outPlane[partner];
      std::array<float, 13> mj{};
      float area1 = 0.0f, area2 = 0.0f;
      if (c.gap[6] != 1.0f) {
        // The brace overlaps the other one: checked with it as the chord.
        PunchFlag(c, "Ooverlap");
        area1 = f.l1 * t;
        access::JNTMDA("PNSOPI", "CHORD", other, c.braceEnds[partner], mj);
        const float dj = mj[0], tj = mj[1], fyj = mj[2], aj = mj[4], zj = mj[5];
        area2 = NsoFootprint(dc, dj, dj, thj, 0.75f * numlb::kPiSingle, dj / 10.0f)[1] * tj;
        const float sa = PunchRatio(nj, aj);
        const float aa = NsoSq(sa / fyj);
        const float bb = (NsoSq(PunchRatio(mipj, zj)) + NsoSq(PunchRatio(mopj, zj))) / (1.62f * fyj * fyj);
        const float a2ax = 25.0f * aa + 11.0f * bb, a2m = 25.0f * aa + 30.0f * bb;
        const float bj = d / dj, gj = dj / (2.0f * tj), sj = std::sin(between);
        NsoCapacity cj;
        cj.qfax = 1.0f - 0.030f * a2ax;
        cj.qfip = 1.0f - 0.045f * a2m;
        cj.qfop = 1.0f - 0.021f * a2m;
        cj.quax = sa <= 0.0f ? (1.9f + 19.0f * bj) * std::sqrt(JointQbeta(bj)) : 30.0f * bj;
        cj.quip = 4.5f * bj * std::sqrt(gj);
        cj.quop = 3.2f * std::pow(gj, 0.5f * bj * bj);
        const float bj0 = fyj * tj * tj / (gm * sj);
        cj.nrd = bj0 * cj.quax * cj.qfax;
        cj.miprd = bj0 * d * cj.quip * cj.qfip;
        cj.moprd = bj0 * d * cj.quop * cj.qfop;
        if (gov.TakeIfWorse(cj, gov.n, gov.mip, gov.mop)) {
          const float sum = a2ax + a2m;
          gov.a2 = sum == 0.0f ? 0.0f : a2ax * a2ax / sum + a2m * a2m / sum;
          beta = bj;
          PunchFlag(c, "Oove Yot");
        }
      } else {
        // The through brace: its own load with the part of the other
        // brace's load carried through, then the other brace's load alone.
        PunchFlag(c, "Othrough");
        area1 = NsoFootprint(dc, d, d, theta, 0.75f * numlb::kPiSingle, d / 10.0f)[1] * t;
        access::JNTMDA("PNSOPI", "BRACE", other, c.braceEnds[partner], mj);
        const float dj = mj[0], tj = mj[1];
        const auto [lj, pj] = NsoFootprint(dc, dj, d, thj, numlb::kPiSingle - theta, f.g);
        area2 = lj * tj;
        const bool same = (ph.n < 0.0f) == (nj < 0.0f);
        const float nov =
            between < numlb::kPiSingle / 2.0f && same ? nj * std::cos(between) * PunchRatio(pj - lj, pj) : 0.0f;
        // The brace's moments as the sense flags leave them, so that the
        // other brace's moments add with their sense.
        const float mip = kvjbal.inPlane[f.k], mop = kvjbal.outPlane[f.k];
        if (gov.TakeIfWorse(gov.cap, ph.n + nov, mip + mipj, mop + mopj)) PunchFlag(c, "Othr com");
        if (gov.TakeIfWorse(gov.cap, nj, mipj, mopj)) PunchFlag(c, "Othr amo");
      }
      const float vrd = 0.5f * (area1 + area2) * fyb / (std::sqrt(3.0f) * gm);
      const float us = PunchRatio(std::fabs(gov.n * std::cos(theta) - nj * std::cos(thj)), vrd);
      if (us > gov.u) {
        gov.u = us;
        PunchFlag(c, "Ove Shea");
      }
    }
    if (gov.u > 1.0f) PunchFlag(c, "**Fail**");
    gov.u = std::min(gov.u, 1000.0f);

    float penalty = 0.0f;
    const float gd = plainType ? 0.0f : f.g / dc;
    const std::string_view invalid = NsoValidity(beta, gamma, theta * kPunchDegrees, gd, penalty);
    if (!invalid.empty()) PunchFlag(c, invalid);
    if (f.validity != 1) penalty = 0.0f;
    const float ur = std::max(gov.u, penalty);
    worstReported = std::max(worstReported, ur);
    if (!kept.Take(gov.u, p, f)) continue;
    const NsoCapacity& k = gov.cap;
    row = {ur,      gov.n,   gov.mip, gov.mop, gov.a2, k.quax, k.qfax, e,
           gov.ua,  k.nrd,   k.miprd, k.moprd, theta * kPunchDegrees, k.quip, k.qfip, cf,
           gov.ub,  mode,    fy,      gm,      f.g,    k.quop, k.qfop, beta};
  }
  if (kept.u >= 0.0f) PunchPutRow(c, row, {});
  PunchEnd(f, kept, std::max(kept.u, worstReported));
}

}  // namespace kolvanter::checks
