// The working-stress (API-AISC-WSD) yield check of box sections: depth,
// flange and lateral classes, the effective section of slender plates,
// and the shear usage at ten hot spots with the normal usage at the four
// flange corners; and the box rules the stability check of box sections
// shares with it.  Single precision with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/box.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/plate.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

}  // namespace

// The factor ssq is E over the yield, so for a material whose modulus is eref the quotient ssq /
// eref is one over the yield in eref's unit. mbig must not be zero; BoxCornerRules tests it first.
// With msmall half of mbig the bracket is 1950 + 600 = 2550.
float BoxLc(float msmall, float mbig, float b, float ssq, float eref) {
  // The ratio of the end moments as the section forces give it: no sign
  // flip for the curvature and no lower bound.
  return (1950.0f + 1200.0f * msmall / mbig) * b * ssq / eref;
}

float BoxEffectiveWidth(float f, float t, float w, float e, float s, float c) {
  // Tension leaves the plate its full width; only compression reduces it.
  if (f > 0.0f) return w;
  const float low = 1.3637f * s * t;
  // No stress: the square-root term is unbounded and leaves the lower bound.
  if (f == 0.0f) return std::min(low, w);
  const float r = std::sqrt(e / std::fabs(f));
  // With t = 10, w = 600, c = 0.288, e / |f| = 900 and s = 24: r = 30, the bracket is 1 - 8.64 /
  // 60 = 0.856 and be = 372.3, above the lower bound of 327.3.
  const float be = 1.4497f * t * r * (1.0f - c * r / (w / t));
  return std::min(std::max(be, low), w);
}

BoxWalls BoxWallsAt(int i) {
  BoxWalls w;
  w.hz = kvmpro.sgeo[Kvmpro::At(1, i)], w.ty = kvmpro.sgeo[Kvmpro::At(2, i)];
  w.tb = kvmpro.sgeo[Kvmpro::At(3, i)], w.tt = kvmpro.sgeo[Kvmpro::At(4, i)];
  w.by = kvmpro.sgeo[Kvmpro::At(5, i)];
  w.wy = kvmpro.spro[Kvmpro::At(8, i)], w.wz = kvmpro.spro[Kvmpro::At(9, i)];
  w.e = kvmpro.smat[Kvmpro::At(1, i)], w.fy = kvmpro.smat[Kvmpro::At(6, i)];
  // b and h are clear widths between the walls; corner material is left out of both and has to be
  // added back where BOXPRO wants outer widths.
  w.b = w.by - 2.0f * w.ty, w.h = w.hz - w.tt - w.tb, w.ht = w.h / w.ty;
  w.sq = std::sqrt(w.e / w.fy);
  // Signed differences: a top flange thinner than the other walls counts
  // as uniform too.
  w.cw = w.tt - w.tb < w.ty / 1000.0f && w.tt - w.ty < w.ty / 1000.0f ? 0.288f : 0.254f;
  return w;
}

float BoxWebLimit(const BoxWalls& w, float r, bool quake) {
  const float ar = std::fabs(r);
  if (quake) return 0.64f * std::sqrt(w.e / w.fy);
  // The two compression branches meet at a ratio of 0.16, where 3.667 (1 - 3.74 x 0.16) = 1.473,
  // so the limit has no jump there.
  if (r < 0.0f && ar > 0.16f) return 1.473f * w.sq;
  if (r < 0.0f) return 3.667f * w.sq * (1.0f - 3.74f * ar);
  return 3.667f * w.sq;
}

// Allowable bending stress fb, area factor q and bending stresses for one corner. depthCompact
// must already cover all web points of the phase. The caller multiplies fb by faclim and applies q
// to the axial allowable.
BoxCorner BoxCornerRules(MemberRunContext& c, const BoxWalls& w, int i, int p, std::string_view pt,
                         std::string_view ckind, bool quake, bool depthCompact, float eref, float eps,
                         std::span<const float> strs) {
  const bool top = pt == "3" || pt == "7";
  const bool right = pt == "3" || pt == "15";
  const float tf = top ? w.tt : w.tb;
  BoxCorner k;
  k.fby = strs[4];
  k.fbz = strs[5];
  const float btf = w.b / tf;
  enum class Cls { Compact, NonCompact, Slender } flange = Cls::NonCompact;
  // A flange narrow enough to be compact still loses that class when both side walls together are
  // thinner than it, such as ty = 14 under tf = 30.
  if (btf <= (quake ? 0.64f * std::sqrt(w.e / w.fy) : 1.0887f * w.sq))
    flange = 2.0f * w.ty < tf ? Cls::NonCompact : Cls::Compact;
  else if (btf > 1.36374f * w.sq)
    flange = Cls::Slender;
  std::array<float, 6> f1{}, fn{};
  stress::PHSFRC(1, p, f1);
  stress::PHSFRC(c.npos, p, fn);
  // Equal end moments count the last position as the bigger.
  const bool lastBig = !(std::fabs(f1[4]) > std::fabs(fn[4]));
  const float mbig = lastBig ? fn[4] : f1[4], msmall = lastBig ? f1[4] : fn[4];
  bool pass = true;
  // Without a noticeable end moment the length test passes, which also keeps the division in BoxLc
  // away from zero.
  if (std::fabs(mbig) >= eps) pass = !(BoxLc(msmall, mbig, w.b, w.sq * w.sq, eref) < c.Mdat(1));
  k.fb = depthCompact && flange == Cls::Compact && pass ? 0.66f * w.fy : 0.60f * w.fy;
  // With neither a slender flange nor a slender web the gross section holds, and q stays as
  // BoxCorner sets it.
  if (flange != Cls::Slender && !(w.h / w.ty > 1.4497f * w.sq)) return k;

  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  std::array<float, 4> f{};
  // This order fixes the meaning of f below: top flange, bottom flange, right wall, left wall.
  const std::string_view epts[4] = {"5 ", "13", "1 ", "9 "};
  for (int n = 0; n < 4; ++n) {
    stress::CODSTR(ckind, i, epts[n], p, s, ipnt);
    f[static_cast<std::size_t>(n)] = s[6];
  }
  const float beT = BoxEffectiveWidth(f[0], w.tt, w.b, w.e, w.sq, w.cw);
  const float beB = BoxEffectiveWidth(f[1], w.tb, w.b, w.e, w.sq, w.cw);
  const float beR = BoxEffectiveWidth(f[2], w.ty, w.h, w.e, w.sq, w.cw);
  const float beL = BoxEffectiveWidth(f[3], w.ty, w.h, w.e, w.sq, w.cw);
  const float ag = w.by * (w.tt + w.tb) + 2.0f * w.h * w.ty;
  const float da = (w.b - beT) * w.tt + (w.b - beB) * w.tb + (w.h - beR) * w.ty + (w.h - beL) * w.ty;
  // For a box 620 by 620 with walls of 10, ag is 24400; a top flange effective over 372.3 of 600
  // loses 2277, so q = 0.907.
  k.q = std::min((ag - da) / ag, 1.0f);
  std::array<float, 22> prop{};
  // Only the flange this corner lies on matters, and only when it is compressed and reduced. The
  // bending stress is then scaled up from the full modulus to that of the narrowed box.
  if (top && beT < w.b && f[0] < 0.0f) {
    BOXPRO(w.hz, w.ty, w.tt, w.tb, w.by, beT + 2.0f * w.ty, w.by, -1.0f, -1.0f, prop);
    k.fby = k.fby * w.wy / prop[6];
  } else if (!top && beB < w.b && f[1] < 0.0f) {
    BOXPRO(w.hz, w.ty, w.tt, w.tb, w.by, w.by, beB + 2.0f * w.ty, -1.0f, -1.0f, prop);
    k.fby = k.fby * w.wy / prop[6];
  }
  const float bew = right ? beR : beL, fw = right ? f[2] : f[3];
  if (bew < w.h && fw < 0.0f) {
    // The box turned on its side: the webs act as its flanges.
    BOXPRO(w.by, (w.tt + w.tb) / 2.0f, w.ty, w.ty, w.hz, bew + w.tt + w.tb, w.hz, -1.0f, -1.0f, prop);
    k.fbz = k.fbz * w.wz / prop[6];
  }
  return k;
}

void YAAWBX(MemberRunContext& c) {
  float eref = 0.0f;
  setlb::DAGERC("REF EMOD KSI", eref);
  const float eps = numlb::SMCONS(4);
  c.ufmax = 0.0f;
  const bool quake = strlib::EqualFixed(c.limsta.view().substr(0, 5), "QUAKE");
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    const BoxWalls w = BoxWallsAt(i);
    const float fy = w.fy, h = w.h, ht = w.ht, sq = w.sq;
    float fv = 0.4f * fy;
    // Stocky webs keep 0.4 fy. For fy = 50 and eref = E = 29000 the limit is 52.4; a web of ht =
    // 100 with ah = 2 gets kv = 6.34, cv = 0.571 and fv = 9.87 instead of 20.
    if (ht > 2.1774f * sq) {
      const float ah = c.Mdat(2) / h;
      // Both forms give 9.34 at ah = 1. An Mdat(2) of zero makes kv infinite, and the cap of 0.4
      // fy then governs.
      const float kv = ah >= 1.0f ? 5.34f + 4.0f / (ah * ah) : 4.0f + 5.34f / (ah * ah);
      float cv = 45000.0f * kv / (ht * ht) * sq * sq / eref;
      if (cv > 0.8f) cv = (190.0f / ht) * std::sqrt(kv) * sq / std::sqrt(eref);
      fv = std::min(fy / 2.89f * cv, 0.4f * fy);
    }
    fv *= c.faclim;
    std::string nameNorm(8, ' '), nameShear(8, ' ');
    c.Pmsg(i).assign("");
    float best = -1.0f;
    for (int p = 1; p <= c.nphase; ++p) {
      // Starting below zero lets the first point set the name and stress even when its usage is
      // zero.
      float us = -1.0f, un = -1.0f, fvs = 0.0f;
      bool depthCompact = !(6.0f * w.by < w.hz);
      // This loop has to finish before the corners: a single compressed web point over the limit
      // takes the compact depth from all four of them.
      for (std::string_view pt : {"16", "1", "2", "8", "9", "10"}) {
        stress::CODSTR("YIELD", i, pt.size() == 1 ? std::string(pt) + " " : std::string(pt), p, s, ipnt);
        if (std::fabs(s[2]) / fv > us) {
          us = std::fabs(s[2]) / fv;
          fvs = s[2];
          nameShear = PlatePointName(pt);
        }
        if (s[6] < 0.0f && ht > BoxWebLimit(w, s[0] / fy, quake)) depthCompact = false;
      }
      float sxx = 0.0f, sby = 0.0f, sbz = 0.0f, ra = 0.0f, rby = 0.0f, rbz = 0.0f;
      for (std::string_view pt : {"3", "7", "11", "15"}) {
        stress::CODSTR("YIELD", i, pt.size() == 1 ? std::string(pt) + " " : std::string(pt), p, s, ipnt);
        if (std::fabs(s[1]) / fv > us) {
          us = std::fabs(s[1]) / fv;
          fvs = s[1];
          nameShear = PlatePointName(pt);
        }
        const float sxxPoint = s[0];
        const BoxCorner k = BoxCornerRules(c, w, i, p, pt, "YIELD", quake, depthCompact, eref, eps, s);
        const float fby = k.fb * c.faclim, fbz = k.fb * c.faclim;
        const float fa = 0.6f * fy * c.faclim * k.q;
        // The terms are added with their signs before the absolute value, so bending may relieve
        // the axial stress at one corner and add to it at another.
        const float u = std::fabs(sxxPoint / fa + k.fby / fby + k.fbz / fbz);
        if (u > un) {
          un = u;
          sxx = sxxPoint, sby = k.fby, sbz = k.fbz, ra = fa, rby = fby, rbz = fbz;
          nameNorm = PlatePointName(pt);
        }
      }
      PlateYieldRow row;
      row.un = un, row.us = us, row.fa = sxx, row.fby = sby, row.fbz = sbz, row.fv = fvs;
      row.allowA = ra, row.allowBy = rby, row.allowBz = rbz, row.allowV = fv;
      row.nameNorm = nameNorm, row.nameShear = nameShear;
      // best is carried through the phases of a position, so it is reset per position and not per
      // phase.
      PlateYieldPhase(c, i, p, row, best);
    }
  }
  PlateYieldFields(c);
}

}  // namespace kolvanter::checks
