// The working-stress (API-AISC-WSD) stability check of unsymmetric I
// sections: the I/H stability interaction at the four flange tips, with
// the flange outstands in place of the half widths.  Single precision with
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
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "numlib/numlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

// Pair k places value k of the row that SAAWUI stores, so the two lists must keep the same order
// and length.
constexpr std::int32_t kUiStabFields[20][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},
                                                {2, 8}, {3, 2}, {3, 4}, {3, 5}, {3, 6}, {3, 8}};

}  // namespace

// In each load case the web points first decide whether the member is compressed and its web
// compact; then the four tips are checked in turn and the worst is stored. Allowables are formed
// anew at every tip because the compressed flange can change.
void SAAWUI(MemberRunContext& c) {
  c.ufmax = 0.0f;
  bool euler = false;
  float eref = 0.0f;
  // Serves the constants written in ksi: fy * eref / e restates a stress in ksi, so 345 with E
  // 200000 and eref 29000 becomes 50.
  setlb::DAGERC("REF EMOD KSI", eref);
  const float lb = c.Mdat(1);
  std::string fab(c.Mtxt(3).view().substr(0, 11));
  if (fab.compare(0, 4, "WELD") == 0) fab = "WELDED";
  // Any other text leaves both flags false, and a compressed flange beyond the compact limit is
  // then classed as slender.
  const bool rolled = strlib::EqualFixed(fab, "ROLLED"), welded = strlib::EqualFixed(fab, "WELDED");
  const bool quake = strlib::EqualFixed(c.limsta.view().substr(0, 5), "QUAKE");
  const bool manualCb = strlib::EqualFixed(c.Mtxt(9).view(), "MANUAL");
  const bool manualCm = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  bool symmetric = false;
  if (c.npos >= 1) {
    const float eps = numlb::SMCONS(4);
    const float bt = kvmpro.sgeo[Kvmpro::At(3, 1)], b1 = kvmpro.sgeo[Kvmpro::At(4, 1)];
    const float tt = kvmpro.sgeo[Kvmpro::At(5, 1)], bb = kvmpro.sgeo[Kvmpro::At(6, 1)];
    const float b2 = kvmpro.sgeo[Kvmpro::At(7, 1)], tb = kvmpro.sgeo[Kvmpro::At(8, 1)];
    const bool alike = (bt == bb && b1 == b2) ||
                       (std::fabs(bt / 2.0f - b1) <= eps && std::fabs(bb / 2.0f - b2) <= eps);
    // Decided from position 1 for the whole member; it affects only the allowable fbz.
    symmetric = alike && bt == bb && tt == tb;
  }
  std::int32_t mid = 1, st = 0;
  access::CHKPOS(c.imem, 0.5f, mid, st);
  float afc = 0.0f, afo = 0.0f;
  // These outlive a tip because one without bending compression works on with values left by an
  // earlier tip. The order 1, 3, 7, 9 therefore matters.
  float b = 0.0f, t = 0.0f, b2t = 0.0f, af = 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  std::array<float, 6> f1{}, fm{}, fn{};
  for (int p = 1; p <= c.npos; ++p) {
    const float d = kvmpro.sgeo[Kvmpro::At(1, p)], tw = kvmpro.sgeo[Kvmpro::At(2, p)];
    const float bt = kvmpro.sgeo[Kvmpro::At(3, p)], b1 = kvmpro.sgeo[Kvmpro::At(4, p)];
    const float tt = kvmpro.sgeo[Kvmpro::At(5, p)], bb = kvmpro.sgeo[Kvmpro::At(6, p)];
    const float b2 = kvmpro.sgeo[Kvmpro::At(7, p)], tb = kvmpro.sgeo[Kvmpro::At(8, p)];
    const float e = kvmpro.smat[Kvmpro::At(1, p)], fy = kvmpro.smat[Kvmpro::At(6, p)];
    const float h = d - (tt + tb), htw = h / tw, dtw = d / tw, aw = h * tw;
    const float sq = std::sqrt(e / fy), fyk = fy * eref / e;
    const float kc = welded && htw > 70.0f ? 4.05f / std::pow(htw, 0.46f) : 1.0f;
    c.Pmsg(p).assign("");
    float best = -1.0f;
    bool stored = false, nextPosition = false;
    for (int j = 1; j <= c.nphase && !nextPosition; ++j) {
      bool webCompact = true, tension = false;
      for (std::string_view pt : {"4", "5", "6"}) {
        stress::CODSTR("STABILITY", p, pt, j, s, ipnt);
        if (s[0] >= 0.0f) {
          // An earlier load case may have stored a row, which the tension note must not replace.
          if (!stored) {
            c.Pmsg(p).assign("Member under axial tensile stress - No stability check performed");
            c.Nres(p) = 0;
            c.Ufpos(p) = 0.0f;
          }
          tension = true;
          break;
        }
        if (s[6] < 0.0f) {
          const float lw = PlateWebLimit(s[0] / fy, sq, quake);
          if (dtw > lw) {
            webCompact = false;
            break;
          }
        }
      }
      if (tension) continue;
      bool pass = true;
      const float aftop = bt * tt, afbot = bb * tb;
      // Both flanges must meet the limit on lb. With sq 24.08, width 10, area 10 and depth 20 the
      // two bounds are 104.9 and 190.6, so an lb of 110 makes pass false.
      for (const auto& [fb_, ft_] : {std::pair{bt, tt}, std::pair{bb, tb}}) {
        const float a = fb_ * ft_;
        const float lc = std::min(fb_ / 2.296f * sq, 0.6571429f * (a / d) * sq * sq);
        if (lb > lc) pass = false;
      }
      b = bb, t = tb, af = afbot;
      enum class Cls { Compact, NonCompact, Slender } flange = Cls::Compact;
      for (std::string_view pt : {"1", "3", "7", "9"}) {
        const bool top = pt == "1" || pt == "3";
        const bool plus = pt == "1" || pt == "7";
        // The outstand runs from the web to this tip: width 12, b1 5 and thickness 1 give 5 at
        // point 1 and 7 at point 3.
        const float out = (top ? (plus ? b1 : bt - b1) : (plus ? b2 : bb - b2)) / (top ? tt : tb);
        stress::CODSTR("STABILITY", p, std::string(pt) + " ", j, s, ipnt);
        float qs = 1.0f;
        const float fb = s[4] + s[5];
        if (fb < 0.0f) {
          b = top ? bt : bb;
          t = top ? tt : tb;
          b2t = out;
          af = b * t;
          afc = af;
          afo = top ? afbot : aftop;
          // With sq 24.08 the compact limit is 8.97, or 7.22 for QUAKE, and a rolled flange is
          // non-compact up to 13.1.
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
        if (!manualCb) {
          stress::PHSFRC(1, j, f1);
          stress::PHSFRC(mid, j, fm);
          stress::PHSFRC(c.npos, j, fn);
          CBFACT(f1[4], fn[4], fm[4], cb);
        }
        float fby = 0.0f;
        // Comes first because a tip in tension from this bending needs no lateral buckling
        // reduction, even when lb is too long.
        if (!pass && s[4] > 0.0f) {
          fby = 0.6f * fy;
        } else if (webCompact && flange == Cls::Compact && pass) {
          fby = 0.66f * fy;
        } else if (webCompact && flange == Cls::NonCompact && pass && rolled) {
          // Meets its neighbours at both ends: b2t / sq of 0.37245 gives 0.66, and 0.54434 gives
          // 0.6.
          fby = (0.79f - 0.349f * b2t / sq) * fy;
        } else if (flange == Cls::NonCompact && pass && welded) {
          fby = (0.79f - 0.002f * b2t * std::sqrt(fyk / kc)) * fy;
        } else if (pass) {
          fby = 0.6f * fy;
        } else {
          if (flange == Cls::Slender) {
            const float kc2 = htw <= 70.0f ? 1.0f : 4.05f / std::pow(htw, 0.46f);
            const float q = std::sqrt(fyk / kc2);
            // With fyk 50 and kc2 1, an outstand of 20 gives 1.293 - 0.437 = 0.856; beyond 27.6
            // the second form takes over.
            qs = b2t <= 195.0f / q ? 1.293f - 0.00309f * b2t * q
                                   : 26200.0f * kc2 / (fyk * b2t * b2t);
            qs = std::min(qs, 1.0f);
          }
          float f3 = 0.0f;
          if (afc >= afo) f3 = (12000.0f / eref) * e * cb / (lb * d / af);
          const float l1 = std::sqrt(3.34888f * cb) * sq, l2 = std::sqrt(16.7445f * cb) * sq;
          // The flange with a sixth of the web height, taken about the web plane, supplies the
          // radius of gyration for lam.
          const float it = (b * b * b * t + (h / 6.0f) * tw * tw * tw) / 12.0f;
          const float atf = af + tw * h / 6.0f;
          const float lam = lb / std::sqrt(it / atf);
          // With cb 1, sq 24.08 and e equal to eref, l1 is 44.1 and l2 98.5. A lam of 70 gives
          // 0.4985 fy; for a lam of 120 the l2 test replaces the value with 11.8.
          if (lam < l1)
            fby = qs * 0.6f * fy;
          else
            fby = qs * (2.0f / 3.0f - (lam * lam / cb) * 0.01991f / (sq * sq)) * fy;
          if (lam >= l2) fby = qs * (170000.0f / eref) * e * cb / (lam * lam);
          fby = std::min(std::max(fby, f3), 0.6f * fy * qs);
        }
        const float lg = 760.0f / std::sqrt(fby * eref / e);
        // A negative fb means afc was set from this tip's own flange. With lg 138.8, dtw 180 and
        // aw / afc 2 the factor is 0.959.
        if (dtw > lg && fb < 0.0f) fby *= std::min(1.0f - (aw / afc) * (dtw - lg) * 0.0005f, 1.0f);
        // This point's outstand and flange stay the current flange data.
        b2t = out;
        b = top ? bt : bb;
        t = top ? tt : tb;
        af = b * t;
        float fbz = 0.0f;
        // b2t already belongs to this tip here. The non-compact line falls from 0.75 at the
        // compact limit to 0.6 at the rolled limit.
        if (!symmetric || flange == Cls::Slender)
          fbz = qs * 0.6f * fy;
        else if (flange == Cls::Compact)
          fbz = 0.75f * fy * qs;
        else
          fbz = (1.075f - 0.87261f * b2t / sq) * fy * qs;
        // Applied only now, since lg is formed from the allowable without the limit-state factor.
        fby *= c.faclim;
        fbz *= c.faclim;
        float fa = 0.0f;
        ALCOMP(fy, e, c.Mdat(14), qs, fa);
        fa *= c.faclim;
        const float fey = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * c.Mdat(12) * c.Mdat(12)) * c.faclim;
        const float fez = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * c.Mdat(13) * c.Mdat(13)) * c.faclim;
        // Keeps the divisors below positive and drops any row of an earlier load case. The break
        // leaves only the loop over tips, so nextPosition is needed to end the load cases.
        if (std::min(fey, fez) <= std::fabs(s[0])) {
          c.Pmsg(p).assign(rowstore::kEulerFailure);
          c.ufmax = -99.0f;
          euler = true;
          c.Ufpos(p) = -99.0f;
          c.Nres(p) = 0;
          nextPosition = true;
          break;
        }
        float cmy = c.Mdat(8), cmz = c.Mdat(9);
        if (!manualCm) {
          stress::PHSFRC(1, j, f1);
          stress::PHSFRC(c.npos, j, fn);
          CMFACT(c.Mtxt(7).view(), f1[4], fn[4], s[0], fey, cmy);
          CMFACT(c.Mtxt(7).view(), f1[5], fn[5], s[0], fez, cmz);
        }
        const float ufa = std::fabs(s[0]) / fa;
        const float ufy = cmy * std::fabs(s[4]) / ((1.0f - std::fabs(s[0]) / fey) * fby);
        const float ufz = cmz * std::fabs(s[5]) / ((1.0f - std::fabs(s[0]) / fez) * fbz);
        // The bending terms add directly, whereas the tube check combines them as a root of
        // squares.
        const float u = ufa + ufy + ufz;
        if (u > c.ufmax && !euler) {
          c.ufmax = u;
          c.iworst = p;
        }
        if (!(u > best)) continue;
        best = u;
        const float slots[20] = {u,   ufa, s[0], s[4], s[5], fey,       c.Mdat(4),
                                 c.Mdat(6), ufy, fa, fby,  fbz,  fez,  c.Mdat(5), c.Mdat(7),
                                 ufz, cmy, cmz, cb, lb};
        for (int k = 1; k <= 20; ++k) c.Resv(k, p) = slots[k - 1];
        c.Iphase(p) = j;
        c.Nres(p) = 20;
        // The message follows the tip just stored, which also removes a tension note of an earlier
        // load case.
        c.Pmsg(p).assign(u > 1.0f ? "**Fail**" : "");
        c.Ufpos(p) = u;
        stored = true;
      }
    }
  }
  for (int k = 1; k <= 20; ++k) {
    c.Ipf(1, k) = kUiStabFields[k - 1][0];
    c.Ipf(2, k) = kUiStabFields[k - 1][1];
  }
}

}  // namespace kolvanter::checks
