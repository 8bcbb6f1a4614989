// The working-stress (API-AISC-WSD) yield check of box sections: depth,
// flange and lateral classes, the effective section of slender plates,
// and the shear usage at ten hot spots with the normal usage at the four
// flange corners.  Single precision with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/plate.h"
#include "numlib/numlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

}  // namespace

float BoxLc(float msmall, float mbig, float b, float ssq, float eref) {
  // The ratio of the end moments as the section forces give it: no sign
  // flip for the curvature and no lower bound.
  return (1950.0f + 1200.0f * msmall / mbig) * b * ssq / eref;
}

float BoxEffectiveWidth(float f, float t, float w, float e, float s, float c) {
  if (f > 0.0f) return w;
  const float low = 1.3637f * s * t;
  // No stress: the square-root term is unbounded and leaves the lower bound.
  if (f == 0.0f) return std::min(low, w);
  const float r = std::sqrt(e / std::fabs(f));
  const float be = 1.4497f * t * r * (1.0f - c * r / (w / t));
  return std::min(std::max(be, low), w);
}

void YAAWBX(MemberRunContext& c) {
  float eref = 0.0f;
  setlb::DAGERC("REF EMOD KSI", eref);
  const float eps = numlb::SMCONS(4);
  c.ufmax = 0.0f;
  const bool quake = strlib::EqualFixed(c.limsta.view().substr(0, 5), "QUAKE");
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  std::array<float, 6> f1{}, fn{};
  std::array<float, 22> prop{};
  for (int i = 1; i <= c.npos; ++i) {
    const float hz = kvmpro.sgeo[Kvmpro::At(1, i)], ty = kvmpro.sgeo[Kvmpro::At(2, i)];
    const float tb = kvmpro.sgeo[Kvmpro::At(3, i)], tt = kvmpro.sgeo[Kvmpro::At(4, i)];
    const float by = kvmpro.sgeo[Kvmpro::At(5, i)];
    const float wy = kvmpro.spro[Kvmpro::At(8, i)], wz = kvmpro.spro[Kvmpro::At(9, i)];
    const float e = kvmpro.smat[Kvmpro::At(1, i)], fy = kvmpro.smat[Kvmpro::At(6, i)];
    const float b = by - 2.0f * ty, h = hz - tt - tb, ht = h / ty, sq = std::sqrt(e / fy);
    const float cw = tt - tb < ty / 1000.0f && tt - ty < ty / 1000.0f ? 0.288f : 0.254f;
    float fv = 0.4f * fy;
    if (ht > 2.1774f * sq) {
      const float ah = c.Mdat(2) / h;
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
      float us = -1.0f, un = -1.0f, fvs = 0.0f;
      bool depthCompact = !(6.0f * by < hz);
      for (std::string_view pt : {"16", "1", "2", "8", "9", "10"}) {
        CODSTR("YIELD", i, pt.size() == 1 ? std::string(pt) + " " : std::string(pt), p, s, ipnt);
        if (std::fabs(s[2]) / fv > us) {
          us = std::fabs(s[2]) / fv;
          fvs = s[2];
          nameShear = PlatePointName(pt);
        }
        if (s[6] < 0.0f) {
          const float r = s[0] / fy, ar = std::fabs(r);
          float lw = 0.0f;
          if (quake)
            lw = 0.64f * std::sqrt(e / fy);
          else if (r < 0.0f && ar > 0.16f)
            lw = 1.473f * sq;
          else if (r < 0.0f)
            lw = 3.667f * sq * (1.0f - 3.74f * ar);
          else
            lw = 3.667f * sq;
          if (ht > lw) depthCompact = false;
        }
      }
      float sxx = 0.0f, sby = 0.0f, sbz = 0.0f, ra = 0.0f, rby = 0.0f, rbz = 0.0f;
      for (std::string_view pt : {"3", "7", "11", "15"}) {
        const bool top = pt == "3" || pt == "7";
        const bool right = pt == "3" || pt == "15";
        const float tf = top ? tt : tb;
        float q = 1.0f;
        CODSTR("YIELD", i, pt.size() == 1 ? std::string(pt) + " " : std::string(pt), p, s, ipnt);
        if (std::fabs(s[1]) / fv > us) {
          us = std::fabs(s[1]) / fv;
          fvs = s[1];
          nameShear = PlatePointName(pt);
        }
        const float btf = b / tf;
        enum class Cls { Compact, NonCompact, Slender } flange = Cls::NonCompact;
        if (btf <= (quake ? 0.64f * std::sqrt(e / fy) : 1.0887f * sq))
          flange = 2.0f * ty < tf ? Cls::NonCompact : Cls::Compact;
        else if (btf > 1.36374f * sq)
          flange = Cls::Slender;
        PHSFRC(1, p, f1);
        PHSFRC(c.npos, p, fn);
        const bool lastBig = !(std::fabs(f1[4]) > std::fabs(fn[4]));
        const float mbig = lastBig ? fn[4] : f1[4], msmall = lastBig ? f1[4] : fn[4];
        bool pass = true;
        if (std::fabs(mbig) >= eps) pass = !(BoxLc(msmall, mbig, b, sq * sq, eref) < c.Mdat(1));
        float fby = depthCompact && flange == Cls::Compact && pass ? 0.66f * fy : 0.60f * fy;
        float fbz = fby;
        float sy = s[4], sz = s[5];
        const float sxxPoint = s[0];
        if (flange == Cls::Slender || h / ty > 1.4497f * sq) {
          std::array<float, 4> f{};
          const std::string_view epts[4] = {"5 ", "13", "1 ", "9 "};
          for (int k = 0; k < 4; ++k) {
            CODSTR("YIELD", i, epts[k], p, s, ipnt);
            f[static_cast<std::size_t>(k)] = s[6];
          }
          const float beT = BoxEffectiveWidth(f[0], tt, b, e, sq, cw);
          const float beB = BoxEffectiveWidth(f[1], tb, b, e, sq, cw);
          const float beR = BoxEffectiveWidth(f[2], ty, h, e, sq, cw);
          const float beL = BoxEffectiveWidth(f[3], ty, h, e, sq, cw);
          const float ag = by * (tt + tb) + 2.0f * h * ty;
          const float da = (b - beT) * tt + (b - beB) * tb + (h - beR) * ty + (h - beL) * ty;
          q = std::min((ag - da) / ag, 1.0f);
          if (top && beT < b && f[0] < 0.0f) {
            BOXPRO(hz, ty, tt, tb, by, beT + 2.0f * ty, by, -1.0f, -1.0f, prop);
            sy = sy * wy / prop[6];
          } else if (!top && beB < b && f[1] < 0.0f) {
            BOXPRO(hz, ty, tt, tb, by, by, beB + 2.0f * ty, -1.0f, -1.0f, prop);
            sy = sy * wy / prop[6];
          }
          const float bew = right ? beR : beL, fw = right ? f[2] : f[3];
          if (bew < h && fw < 0.0f) {
            BOXPRO(by, (tt + tb) / 2.0f, ty, ty, hz, bew + tt + tb, hz, -1.0f, -1.0f, prop);
            sz = sz * wz / prop[6];
          }
        }
        fby *= c.faclim;
        fbz *= c.faclim;
        const float fa = 0.6f * fy * c.faclim * q;
        const float u = std::fabs(sxxPoint / fa + sy / fby + sz / fbz);
        if (u > un) {
          un = u;
          sxx = sxxPoint, sby = sy, sbz = sz, ra = fa, rby = fby, rbz = fbz;
          nameNorm = PlatePointName(pt);
        }
      }
      PlateYieldRow row;
      row.un = un, row.us = us, row.fa = sxx, row.fby = sby, row.fbz = sbz, row.fv = fvs;
      row.allowA = ra, row.allowBy = rby, row.allowBz = rbz, row.allowV = fv;
      row.nameNorm = nameNorm, row.nameShear = nameShear;
      PlateYieldPhase(c, i, p, row, best);
    }
  }
  PlateYieldFields(c);
}

}  // namespace kolvanter::checks
