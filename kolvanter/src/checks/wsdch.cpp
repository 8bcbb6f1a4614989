// The working-stress (API-AISC-WSD) yield check of channel sections: web
// and flange classes, lateral support, the allowable stresses of channels
// and the shear and normal usage at the hot spots.  Single precision with
// the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/plate.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

}  // namespace

// Each phase runs in two passes. The web points settle webCompact and the first shear maximum, and
// the flange points then use webCompact to choose the bending allowable, so the passes can't be
// swapped. Normal and shear maxima are tracked apart and may come from different points of the
// phase.
void YAAWCH(MemberRunContext& c) {
  float eref = 0.0f;
  setlb::DAGERC("REF EMOD KSI", eref);
  c.ufmax = 0.0f;
  std::int32_t mid = 1, st = 0;
  access::CHKPOS(c.imem, 0.5f, mid, st);
  const bool quake = strlib::EqualFixed(c.limsta.view().substr(0, 5), "QUAKE");
  const bool manual = strlib::EqualFixed(c.Mtxt(9).view(), "MANUAL");
  const float lb = c.Mdat(1);
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  std::array<float, 6> f1{}, fm{}, fn{};
  for (int i = 1; i <= c.npos; ++i) {
    const float hz = kvmpro.sgeo[Kvmpro::At(1, i)], ty = kvmpro.sgeo[Kvmpro::At(2, i)];
    const float by = kvmpro.sgeo[Kvmpro::At(3, i)], tz = kvmpro.sgeo[Kvmpro::At(4, i)];
    const float e = kvmpro.smat[Kvmpro::At(1, i)], fy = kvmpro.smat[Kvmpro::At(6, i)];
    const float h = hz - 2.0f * tz, ht = h / ty, sq = std::sqrt(e / fy);
    const float bt = by / tz, af = by * tz;
    float fv = 0.4f * fy;
    // Up to this web slenderness the shear allowable stays at 0.4 fy. Above it, take e = eref =
    // 29000, fy = 36, ht = 100 and ah = 2: kv is 6.34, cv is 0.79 and fv becomes 36 / 2.89 * 0.79
    // = 9.9 instead of 14.4.
    if (ht > 2.1774f * sq) {
      const float ah = c.Mdat(2) / h;
      // Both forms give 9.34 at ah = 1, so kv has no step where the branch changes.
      const float kv = ah < 1.0f ? 4.0f + 5.34f / (ah * ah) : 5.34f + 4.0f / (ah * ah);
      float cv = 45000.0f * kv / (ht * ht) * sq * sq / eref;
      // The second form replaces values above 0.8 and meets the first there, since 190 * sqrt(0.8
      // / 45000) is again about 0.8.
      if (cv > 0.8f) cv = (190.0f / ht) * std::sqrt(kv) * sq / std::sqrt(eref);
      fv = std::min(fy / 2.89f * cv, 0.4f * fy);
    }
    fv *= c.faclim;
    std::string nameNorm(8, ' '), nameShear(8, ' ');
    c.Pmsg(i).assign("");
    float best = -1.0f;
    for (int p = 1; p <= c.nphase; ++p) {
      bool webCompact = true;
      // The maxima start below zero so that a point without stress still replaces them and
      // supplies its name.
      float un = -1.0f, us = -1.0f, fvs = 0.0f;
      for (std::string_view pt : {"5", "6", "7"}) {
        stress::CODSTR("YIELD", i, std::string(pt) + " ", p, s, ipnt);
        if (std::fabs(s[2]) / fv > us) {
          us = std::fabs(s[2]) / fv;
          fvs = s[2];
          nameShear = PlatePointName(pt);
        }
        // One web point over its limit is enough: webCompact is never set back to true within the
        // phase.
        if (s[6] < 0.0f) {
          const float lw = PlateWebLimit(s[0] / fy, sq, quake);
          if (ht > lw) webCompact = false;
        }
      }
      enum class Cls { Compact, NonCompact, Slender } flange = Cls::Compact;
      // The shorter of two lengths limits the unsupported length lb, and an lb equal to lc still
      // counts as supported.
      const float lc = std::min(by * sq / 2.296f, 0.6566f * (af / hz) * sq * sq);
      const bool pass = !(lc < lb);
      float sxx = 0.0f, sby = 0.0f, sbz = 0.0f, ra = 0.0f, rby = 0.0f, rbz = 0.0f;
      for (std::string_view pt : {"1", "4", "8", "11"}) {
        float q = 1.0f;
        stress::CODSTR("YIELD", i, pt.size() == 1 ? std::string(pt) + " " : std::string(pt), p, s, ipnt);
        // The flange points continue the maximum left by the web points, but with s[1] where the
        // web used s[2].
        if (std::fabs(s[1]) / fv > us) {
          us = std::fabs(s[1]) / fv;
          fvs = s[1];
          nameShear = PlatePointName(pt);
        }
        if (s[4] + s[5] < 0.0f) {
          // With e / fy = 900, sq is 30: the flange is compact up to bt = 11.2 (9 under quake),
          // slender above 16.3 and non-compact between.
          if (bt <= (quake ? 0.3f * std::sqrt(e / fy) : 0.37245f * sq))
            flange = Cls::Compact;
          else if (bt > 0.54434f * sq)
            flange = Cls::Slender;
          else
            flange = Cls::NonCompact;
        }
        float fby = 0.0f;
        if (!pass && s[4] > 0.0f) {
          fby = 0.60f * fy;
        } else if (webCompact && flange == Cls::Compact && pass) {
          fby = 0.66f * fy;
        } else if (webCompact && flange == Cls::NonCompact && pass) {
          // The line joins its neighbours: it gives 0.66 at the compact limit bt / sq = 0.37245
          // and 0.60 at the slender limit 0.54434.
          fby = (0.79f - 0.349f * bt / sq) * fy;
        } else if (pass) {
          fby = 0.60f * fy;
        } else {
          if (flange == Cls::Slender) {
            const float kc = ht <= 70.0f ? 1.0f : 4.05f / std::pow(ht, 0.46f);
            const float sk = sq * std::sqrt(kc);
            // With kc = 1 and sq = 30, bt = 18 gives q = 1.293 - 0.324 = 0.97, and bt = 40 takes
            // the quadratic form, 0.48. The two forms nearly meet at 1.11735 sk, at about 0.69.
            q = bt > 1.11735f * sk ? 0.8602f * kc * sq * sq / (bt * bt) : 1.293f - 0.53927f * bt / sk;
          }
          float cb = c.Mdat(3);
          if (!manual) {
            stress::PHSFRC(1, p, f1);
            stress::PHSFRC(c.npos, p, fn);
            stress::PHSFRC(mid, p, fm);
            CBFACT(f1[4], fn[4], fm[4], cb);
          }
          // The allowable falls with the unsupported length. With e = eref, cb = 1, af = 6, lb =
          // 240 and hz = 12 it is 25, which stands for fy = 50 but is capped at 21.6 for fy = 36.
          fby = std::min((12000.0f / eref) * e * cb * af / (lb * hz), 0.60f * fy);
        }
        fby = fby * q * c.faclim;
        const float fbz = q * 0.6f * fy * c.faclim, fa = 0.6f * fy * c.faclim * q;
        // The ratios are added with their signs before the absolute value, so opposite stresses
        // offset each other: -0.5 + 0.2 - 0.1 gives a usage of 0.4.
        const float u = std::fabs(s[0] / fa + s[4] / fby + s[5] / fbz);
        if (u > un) {
          un = u;
          sxx = s[0], sby = s[4], sbz = s[5], ra = fa, rby = fby, rbz = fbz;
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
