// The punching-shear checks of a brace end to API-AISC (allowable stress
// and LRFD) and NPD-NS3472, over the phases of one load case; the worst
// phase gives the usage, the result row and the shares written back.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/joint.h"
#include "kolvanter/src/checks/punching.h"
#include "kolvanter/src/checks/punchx.h"
#include "numlib/numconst.h"

namespace kolvanter::checks {

namespace {

// Print positions of the LRFD row and of the NPD-NS3472 row.
constexpr std::array<int, 21> kLrfdAt = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23,
                                         24, 25, 26, 27, 28, 34, 35, 36, 37, 38};
// The entries must follow the order in which the row is filled. Value 9 of the NPD-NS3472 row goes
// to 22 and not 21, and value 16 jumps from 28 to 34.
constexpr std::array<int, 20> kNpdAt = {11, 12, 13, 14, 15, 16, 17, 18, 22, 23,
                                        24, 25, 26, 27, 28, 34, 35, 36, 37, 38};

float Sq(float x) { return x * x; }

// Looks at the names in use only and not at their shares, so an X listed with a share of 0 also
// counts.
bool HasX(const PunchFrame& f) {
  for (std::int32_t i = 0; i < f.njt; ++i)
    if (f.names[static_cast<std::size_t>(i)].trimmed() == "X") return true;
  return false;
}

// The allowable-stress (LRFD false) or LRFD check.
void ApiPunch(runs::PunchCall& c, bool lrfd) {
  PunchFrame f = PunchBegin(c, lrfd ? "PAALPI" : "PAAWPI");
  const auto& br = c.brace;
  const auto& ch = c.chord;
  const float d = br[0], t = br[1], tm = br[9], fyb = br[10];
  const float dc = ch[0], tc = ch[1], fy = ch[2], lc = ch[3], area = ch[4], z = ch[5];
  const float tn = ch[9], fym = ch[10];
  // With no tensile strength given, 1.5 fy makes the two-thirds limit below equal to fy, so the
  // yield strength is not reduced. With fu = 1.2 fy the limit gives 0.8 fy.
  const float fu = std::fabs(ch[7]) < 1e-8f ? 1.5f * fy : ch[7];
  const float fyc = std::min(fy, 2.0f * fu / 3.0f);
  const float beta = d / dc, gamma = dc / (2.0f * tc), tau = tm / tc;
  const float k = c.faclim, phiY = c.resfac[9], phiW = c.resfac[10];
  const float s = std::sin(f.Theta());
  // The allowable-stress capacities are divided by 1.7 here and multiplied by the call's factor k
  // through kk. For LRFD both are 1 and the resistance factors come in at the ratios instead.
  const float cs = (lrfd ? 1.0f : 1.7f) * s;
  const float kk = lrfd ? 1.0f : k;
  const bool canRule = HasX(f) && lc <= 2.5f * dc && beta < 0.9f;
  const float mode = PunchModeCode(c.jdf.view(), false);

  PunchKept kept;
  std::array<float, 24> row{};
  for (std::int32_t p = 1; p <= c.nphase; ++p) {
    const PunchPhase ph = PunchForces(f, p, area, z);
    const float fc = PunchChordStress(ph);
    float a = 0.0f;
    // The chord stress is made relative to yield in one of three ways. For k = 1 and fc = 100 with
    // fyc = 355 the last form gives 100 / 213 = 0.47.
    if (lrfd) a = fc / (phiY * fyc);
    else if (std::fabs(k - 1.7f) < 1e-8f) a = std::min(2.0f * fc, fym) / (fyc * k);
    else a = fc / (0.6f * fyc * k);
    const float qfax = PunchQf(0.030f, gamma, a), qfip = PunchQf(0.045f, gamma, a),
                qfop = PunchQf(0.021f, gamma, a);
    float qut = 0.0f, quc = 0.0f, quip = 0.0f, quop = 0.0f;
    // Must follow PunchForces, which in load-path mode changes the shares and the gap that are
    // used here at every phase.
    APIFQU(d, t, dc, tc, f.njt, f.names, f.shares, f.g, qut, quc, quip, quop);
    // Tension is positive, and a force of exactly 0 takes the compression factor.
    const float quax = ph.n <= 0.0f ? quc : qut;
    const float pn = quax * qfax * fyc * tn * tn / cs, pc = quax * qfax * fyc * tc * tc / cs;
    // For a short can the capacity runs linearly from that of wall tn at lc = 0 to that of wall tc
    // at lc = 2.5 dc. At lc = 1.25 dc it is their mean.
    const float pcap = (canRule ? pn + (pc - pn) * lc / (2.5f * dc) : pc) * kk;
    const float mipa = quip * qfip * fyc * 0.8f * d * tc * tc / cs * kk;
    const float mopa = quop * qfop * fyc * 0.8f * d * tc * tc / cs * kk;
    // This joint ratio does not depend on the phase. With beta = 0.5 the divisor is 11 + 3 = 14,
    // so gamma = 20, tau = 0.5, a right angle and equal yields give 10 / 14 = 0.71. It can set its
    // flag in any case, but enters the usage only when the validity setting is 1.
    float u1 = fyb * gamma * tau * s / (fyc * (11.0f + 1.5f / beta));
    if (u1 > 1.0f) PunchFlag(c, "*G-Fail*");
    float phiax = 1.0f, phiip = 1.0f, phiop = 1.0f;
    if (lrfd) APIPHI(f.njt, f.names, f.shares, ph.n, c.resfac, phiax, phiip, phiop);
    float u2 = 0.0f, u3 = 0.0f;
    if (f.Overlap()) {
      // Without a footprint circumference the weld alone carries the load.
      const float part = f.len > 0.0f ? f.l1 / f.len : 0.0f;
      // The part l1 / L of the punching capacity and the weld over l2 add up to the resistance
      // across the chord. Brace moments take no part in the overlap usage.
      const float w = lrfd ? phiax * pcap * s * part + 2.0f * phiW * fyc * f.tw * f.l2
                           : pcap * s * part + 0.8f * fyc * f.tw * f.l2 * k;
      u2 = PunchRatio(s * std::fabs(ph.n), w);
    } else if (!lrfd) {
      // The arcsine needs an argument of at most 1, so the combined term is formed only below 1.
      // Otherwise u3 stays 0 and u2 governs through the maximum taken later. An in-plane ratio of
      // 0.5 alone gives u2 = 0.25 and a bending part of 1/3; with an axial ratio of 0.4, u3 is
      // 0.73.
      u2 = Sq(PunchRatio(ph.mip, mipa)) + Sq(PunchRatio(ph.mop, mopa));
      if (u2 < 1.0f)
        u3 = std::fabs(PunchRatio(ph.n, pcap)) + 2.0f / numlb::kPiSingle * std::asin(std::sqrt(u2));
    } else {
      const float r = std::fabs(PunchRatio(ph.n, phiax * pcap));
      // The cosine form lies below r for r between 0 and 1: r = 0.5 gives 0.29. The maximum with r
      // two steps on therefore keeps a mainly axial load from being rated below its plain ratio.
      const float ar = r < 1.0f ? 1.0f - std::cos(numlb::kPiSingle * r / 2.0f) : r;
      u2 = ar + std::sqrt(Sq(PunchRatio(ph.mip, phiip * mipa)) + Sq(PunchRatio(ph.mop, phiop * mopa)));
      u2 = std::max(u2, r);
    }
    // Written after the joint flag, so it replaces that flag when both apply.
    if (u2 > 1.0f || u3 > 1.0f) PunchFlag(c, "**Fail**");
    // The caps come before the phases are compared, so of several phases at 999 the first is kept.
    u1 = std::min(u1, 999.0f);
    u2 = std::min(u2, 999.0f);
    u3 = std::min(u3, 999.0f);
    float u = lrfd ? u2 : std::max(u2, u3);
    if (f.validity == 1) u = std::max(u, u1);
    // The row is built only for a new worst phase, which keeps it in step with the phase and
    // shares held in kept.
    if (!kept.Take(u, p, f)) continue;
    const float head[16] = {u1,   ph.n,  ph.mip, ph.mop, f.Rot() * kPunchDegrees,   quax, qfax, d,
                            u2,   pcap,  mipa,   mopa,   f.Theta() * kPunchDegrees, quip, qfip, dc};
    std::copy(std::begin(head), std::end(head), row.begin());
    // The 16 common values are followed by 5 for LRFD or 8 for allowable stress, 21 or 24 in all.
    // LRFD has no u3 and leaves out the two walls.
    if (lrfd) {
      const float tail[5] = {mode, f.g, quop, qfop, beta};
      std::copy(std::begin(tail), std::end(tail), row.begin() + 16);
    } else {
      const float tail[8] = {u3, mode, tc, t, f.g, quop, qfop, beta};
      std::copy(std::begin(tail), std::end(tail), row.begin() + 16);
    }
  }
  // Without a phase the usage is still -1, and the call's row and value count stay as they were.
  if (kept.u >= 0.0f) {
    if (lrfd) PunchPutRow(c, std::span<const float>(row).first(21), kLrfdAt);
    else PunchPutRow(c, row, {});
  }
  PunchEnd(f, kept, kept.u);
}

}  // namespace

void PAAWPI(runs::PunchCall& c) { ApiPunch(c, false); }

void PAALPI(runs::PunchCall& c) { ApiPunch(c, true); }

void PNPDPI(runs::PunchCall& c) {
  PunchFrame f = PunchBegin(c, "PNPDPI");
  const float d = c.brace[0], gm = c.brace[6];
  const float dc = c.chord[0], tc = c.chord[1], fy = c.chord[2], area = c.chord[4], z = c.chord[5];
  const float beta = d / dc, gamma = dc / (2.0f * tc);
  const float s = std::sin(f.Theta());
  const float mode = PunchModeCode(c.jdf.view(), false);

  PunchKept kept;
  std::array<float, 20> row{};
  for (std::int32_t p = 1; p <= c.nphase; ++p) {
    const PunchPhase ph = PunchForces(f, p, area, z);
    const float a = PunchChordStress(ph) / (0.8f * fy);
    // Above a diameter ratio of 0.9 the chord stress does not reduce the capacity.
    const bool wide = beta > 0.9f;
    const float qfax = wide ? 1.0f : PunchQf(0.030f, gamma, a);
    const float qfip = wide ? 1.0f : PunchQf(0.045f, gamma, a);
    const float qfop = wide ? 1.0f : PunchQf(0.021f, gamma, a);
    float quax = 0.0f, quip = 0.0f, quop = 0.0f;
    NPDFQU(d, dc, tc, f.njt, f.names, f.shares, f.g, quax, quip, quop);
    // These capacities are without the factor gm. The overlap branch divides its resistances by
    // gm, while the other branch multiplies the sum of ratios by it.
    const float nk = quax * qfax * fy * tc * tc / s;
    const float mipk = quip * qfip * fy * d * tc * tc / s, mopk = quop * qfop * fy * d * tc * tc / s;
    float u = 0.0f;
    if (f.Overlap()) {
      const float part = f.len > 0.0f ? f.l1 / f.len : 0.0f;
      u = PunchRatio(s * std::fabs(ph.n),
                     nk / gm * s * part + 2.0f * fy * f.tw * f.l2 / (gm * std::sqrt(3.0f)));
    } else {
      // Only the in-plane ratio is squared. Ratios of 0.4, 0.3 and 0.2 with gm = 1.15 give 1.15
      // (0.4 + 0.09 + 0.2) = 0.79.
      u = gm * (std::fabs(PunchRatio(ph.n, nk)) + Sq(PunchRatio(ph.mip, mipk)) +
                std::fabs(PunchRatio(ph.mop, mopk)));
    }
    if (u > 1.0f) PunchFlag(c, "**Fail**");
    if (!kept.Take(u, p, f)) continue;
    row = {u,    ph.n,   ph.mip, ph.mop, f.Rot() * kPunchDegrees, quax, qfax, d,    nk,   mipk,
           mopk, f.Theta() * kPunchDegrees, quip, qfip, dc, mode, f.g, quop, qfop, beta};
  }
  if (kept.u >= 0.0f) PunchPutRow(c, row, kNpdAt);
  PunchEnd(f, kept, kept.u);
}

}  // namespace kolvanter::checks
