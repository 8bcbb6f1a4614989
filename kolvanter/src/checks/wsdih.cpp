// The working-stress (API-AISC-WSD) yield check of I/H sections: web and
// flange classes, lateral support of the compression flange, allowable
// stresses and the normal and shear usage at the stress points.  The ksi
// rules are written as multiples of sqrt(E/Fy) and of the reference
// modulus; single precision with the constants as written.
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

void YAAWIH(MemberRunContext& c) {
  c.ufmax = 0.0f;
  float eref = 0.0f;
  setlb::DAGERC("REF EMOD KSI", eref);
  const float lb = c.Mdat(1);
  std::string fab(c.Mtxt(3).view().substr(0, 11));
  if (fab.compare(0, 4, "WELD") == 0) fab = "WELDED";
  const bool rolled = strlib::EqualFixed(fab, "ROLLED"), welded = strlib::EqualFixed(fab, "WELDED");
  const bool quake = strlib::EqualFixed(c.limsta.view().substr(0, 5), "QUAKE");
  const bool manual = strlib::EqualFixed(c.Mtxt(9).view(), "MANUAL");
  bool symmetric = false;
  if (c.npos >= 1) {
    const float bt = kvmpro.sgeo[Kvmpro::At(3, 1)], tt = kvmpro.sgeo[Kvmpro::At(4, 1)];
    const float bb = kvmpro.sgeo[Kvmpro::At(5, 1)], tb = kvmpro.sgeo[Kvmpro::At(6, 1)];
    symmetric = std::fabs(bt - bb) < bb / 1000.0f && std::fabs(tt - tb) < tb / 1000.0f;
  }
  std::int32_t mid = 1, st = 0;
  access::CHKPOS(c.imem, 0.5f, mid, st);
  // The compression-flange state carries over from point to point, and the
  // two flange areas from phase to phase and position to position.
  float afc = 0.0f, afo = 0.0f;
  float b = 0.0f, t = 0.0f, b2t = 0.0f, af = 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  std::array<float, 6> f1{}, fm{}, fn{};
  for (int p = 1; p <= c.npos; ++p) {
    const float d = kvmpro.sgeo[Kvmpro::At(1, p)], tw = kvmpro.sgeo[Kvmpro::At(2, p)];
    const float bt = kvmpro.sgeo[Kvmpro::At(3, p)], tt = kvmpro.sgeo[Kvmpro::At(4, p)];
    const float bb = kvmpro.sgeo[Kvmpro::At(5, p)], tb = kvmpro.sgeo[Kvmpro::At(6, p)];
    const float e = kvmpro.smat[Kvmpro::At(1, p)], fy = kvmpro.smat[Kvmpro::At(6, p)];
    const float h = d - (tt + tb), htw = h / tw, dtw = d / tw, aw = h * tw;
    const float sq = std::sqrt(e / fy), fyk = fy * eref / e;
    const float kc = welded && htw > 70.0f ? 4.05f / std::pow(htw, 0.46f) : 1.0f;
    float fv = 0.4f * fy;
    if (htw > 2.1774f * sq) {
      const float ah = c.Mdat(2) / h;
      const float kv = ah < 1.0f ? 4.0f + 5.34f / (ah * ah) : 5.34f + 4.0f / (ah * ah);
      float cv = 45000.0f * kv * sq * sq / (htw * htw * eref);
      if (cv > 0.8f) cv = (190.0f / htw) * std::sqrt(kv) * sq / std::sqrt(eref);
      fv = std::min(fy / 2.89f * cv, 0.4f * fy);
    }
    fv *= c.faclim;
    c.Pmsg(p).assign("");
    std::string nameNorm(8, ' '), nameShear(8, ' ');
    float best = -1.0f;
    for (int j = 1; j <= c.nphase; ++j) {
      float unMax = -1.0f, usMax = -1.0f, fvs = 0.0f;
      bool webCompact = true;
      for (std::string_view pt : {"4", "5", "6"}) {
        stress::CODSTR("YIELD", p, pt, j, s, ipnt);
        const float us = (std::fabs(s[2]) + std::fabs(s[3])) / fv;
        if (us > usMax) {
          usMax = us;
          fvs = s[2] >= 0.0f ? s[2] + std::fabs(s[3]) : s[2] - std::fabs(s[3]);
          nameShear = PlatePointName(pt);
        }
        if (s[6] < 0.0f) {
          const float lw = PlateWebLimit(s[0] / fy, sq, quake);
          if (dtw > lw) webCompact = false;
        }
      }
      bool pass = true;
      const float aftop = bt * tt, afbot = bb * tb;
      for (const auto& [fb_, ft_] : {std::pair{bt, tt}, std::pair{bb, tb}}) {
        const float a = fb_ * ft_;
        const float lc = std::min(fb_ / 2.296f * sq, 0.6566f * (a / d) * sq * sq);
        if (lb > lc) pass = false;
      }
      b = bb, t = tb, b2t = (bb / 2.0f) / tb, af = afbot;
      enum class Cls { Compact, NonCompact, Slender } flange = Cls::Compact;
      float sxx = 0.0f, sby = 0.0f, sbz = 0.0f, ra = 0.0f, rby = 0.0f, rbz = 0.0f;
      for (std::string_view pt : {"1", "3", "7", "9", "10", "11", "12", "13", "2", "8"}) {
        const bool top = pt == "1" || pt == "3" || pt == "10" || pt == "11" || pt == "2";
        float qs = 1.0f;
        stress::CODSTR("YIELD", p, pt.size() == 1 ? std::string(pt) + " " : std::string(pt), j, s, ipnt);
        const float us = (std::fabs(s[1]) + std::fabs(s[2]) + std::fabs(s[3])) / fv;
        if (us > usMax) {
          usMax = us;
          fvs = s[1] >= 0.0f ? s[1] + std::fabs(s[2]) + std::fabs(s[3])
                             : s[1] - std::fabs(s[2]) - std::fabs(s[3]);
          nameShear = PlatePointName(pt);
        }
        const float fb = s[4] + s[5];
        if (fb < 0.0f) {
          b = top ? bt : bb;
          t = top ? tt : tb;
          b2t = (b / 2.0f) / t;
          af = b * t;
          afc = af;
          afo = top ? afbot : aftop;
          if (b2t <= (quake ? 0.3f : 0.37245f) * sq)
            flange = Cls::Compact;
          else if (rolled && b2t <= 0.54434f * sq)
            flange = Cls::NonCompact;
          else if (welded && b2t <= 95.0f / std::sqrt(fyk / kc))
            flange = Cls::NonCompact;
          else
            flange = Cls::Slender;
        }
        float cb = c.Mdat(3);
        if (!manual) {
          stress::PHSFRC(1, j, f1);
          stress::PHSFRC(mid, j, fm);
          stress::PHSFRC(c.npos, j, fn);
          CBFACT(f1[4], fn[4], fm[4], cb);
        }
        float fby = 0.0f;
        if (!pass && s[4] >= 0.0f) {
          fby = 0.6f * fy;
        } else if (webCompact && flange == Cls::Compact && pass) {
          fby = 0.66f * fy;
        } else if (webCompact && flange == Cls::NonCompact && pass && rolled) {
          fby = (0.79f - 0.349f * b2t / sq) * fy;
        } else if (flange == Cls::NonCompact && pass && welded) {
          fby = (0.79f - 0.002f * b2t * std::sqrt(fyk / kc)) * fy;
        } else if (pass) {
          fby = 0.6f * fy;
        } else {
          if (flange == Cls::Slender) {
            const float kc2 = htw <= 70.0f ? 1.0f : 4.05f / std::pow(htw, 0.46f);
            const float q = std::sqrt(fyk / kc2);
            qs = b2t <= 195.0f / q ? 1.293f - 0.00309f * b2t * q
                                   : 26200.0f * kc2 / (fyk * b2t * b2t);
            qs = std::min(qs, 1.0f);
          }
          float f3 = 0.0f;
          if (afc >= afo || symmetric) f3 = (12000.0f / eref) * e * cb / (lb * d / af);
          const float l1 = std::sqrt(3.34888f * cb) * sq, l2 = std::sqrt(16.7445f * cb) * sq;
          const float it = (b * b * b * t + (h / 6.0f) * tw * tw * tw) / 12.0f;
          const float atf = af + tw * h / 6.0f;
          const float lam = lb / std::sqrt(it / atf);
          if (lam < l1)
            fby = qs * 0.6f * fy;
          else
            fby = qs * (2.0f / 3.0f - (lam * lam / cb) * 0.01991f / (sq * sq)) * fy;
          if (lam >= l2) fby = qs * (170000.0f / eref) * e * cb / (lam * lam);
          fby = std::min(std::max(fby, f3), 0.6f * fy * qs);
        }
        const float lg = 760.0f / std::sqrt(fby * eref / e);
        if (dtw > lg && fb < 0.0f) {
          const float rpg = std::min(1.0f - (aw / afc) * (dtw - lg) * 0.0005f, 1.0f);
          fby *= rpg;
        }
        b2t = top ? (bt / 2.0f) / tt : (bb / 2.0f) / tb;
        float fbz = 0.0f;
        if (!symmetric || flange == Cls::Slender)
          fbz = qs * 0.6f * fy;
        else if (flange == Cls::Compact)
          fbz = 0.75f * fy * qs;
        else
          fbz = (1.075f - 0.87261f * b2t / sq) * fy * qs;
        fby *= c.faclim;
        fbz *= c.faclim;
        const float fa = 0.6f * fy * c.faclim * qs;
        const float u = symmetric ? std::fabs(s[0]) / fa + std::fabs(s[4]) / fby + std::fabs(s[5]) / fbz
                                  : std::fabs(s[0] / fa + s[4] / fby + s[5] / fbz);
        if (u > unMax) {
          unMax = u;
          sxx = s[0], sby = s[4], sbz = s[5], ra = fa, rby = fby, rbz = fbz;
          nameNorm = PlatePointName(pt);
        }
      }
      PlateYieldRow row;
      row.un = unMax, row.us = usMax, row.fa = sxx, row.fby = sby, row.fbz = sbz, row.fv = fvs;
      row.allowA = ra, row.allowBy = rby, row.allowBz = rbz, row.allowV = fv;
      row.nameNorm = nameNorm, row.nameShear = nameShear;
      PlateYieldPhase(c, p, j, row, best);
    }
  }
  PlateYieldFields(c);
}

}  // namespace kolvanter::checks
