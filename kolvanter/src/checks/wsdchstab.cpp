// The working-stress (API-AISC-WSD) stability check of channel sections:
// the interaction of axial compression with bending at the four flange
// points, with the classes and bending allowables of the channel rules,
// the column allowable and the amplification by the Euler stresses.
// Single precision with the constants as written.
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

// Entry k - 1 places slot k of the result row. The table, the slots array, Nres and both loops
// over 19 have to change together; the last entry belongs to cb.
constexpr std::int32_t kChStabFields[19][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},
                                                {2, 8}, {3, 2}, {3, 4}, {3, 5}, {3, 6}};

}  // namespace

// Each phase first tests the web points, which can rule the phase out as tensile or make the web
// non-compact, and then runs the interaction at the four flange points. The row kept for a
// position is that of its highest usage over points and phases. An Euler failure ends the
// position, but the following positions are still checked.
void SAAWCH(MemberRunContext& c) {
  float eref = 0.0f;
  setlb::DAGERC("REF EMOD KSI", eref);
  c.ufmax = 0.0f;
  // This flag is not reset between positions: after one Euler failure, later positions still store
  // their rows but no longer change ufmax or iworst here.
  bool euler = false;
  std::int32_t mid = 1, st = 0;
  access::CHKPOS(c.imem, 0.5f, mid, st);
  const bool quake = strlib::EqualFixed(c.limsta.view().substr(0, 5), "QUAKE");
  const bool manualCb = strlib::EqualFixed(c.Mtxt(9).view(), "MANUAL");
  const bool manualCm = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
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
    c.Pmsg(i).assign("");
    bool row = false, done = false;
    float best = -1.0f;
    for (int p = 1; p <= c.nphase && !done; ++p) {
      bool webCompact = true, tension = false;
      for (std::string_view pt : {"5", "6", "7"}) {
        stress::CODSTR("STABILITY", i, std::string(pt) + " ", p, s, ipnt);
        if (s[0] >= 0.0f) {
          // The tension note is written only while no row is stored, so a tensile phase can't wipe
          // the result of an earlier compressive one. Zero axial stress counts as tension here.
          if (!row) {
            c.Pmsg(i).assign("Member under axial tensile stress - No stability check performed");
            c.Nres(i) = 0;
            c.Ufpos(i) = 0.0f;
          }
          // The break leaves just the web loop; the flag is what skips the flange points of this
          // phase.
          tension = true;
          break;
        }
        if (s[6] < 0.0f) {
          const float lw = PlateWebLimit(s[0] / fy, sq, quake);
          if (ht > lw) {
            webCompact = false;
            break;
          }
        }
      }
      if (tension) continue;
      for (std::string_view pt : {"1", "4", "8", "11"}) {
        // Reduction, class and support start afresh at each point. A point whose bending stresses
        // don't sum to compression therefore counts as compact and supported, whatever its
        // proportions.
        float q = 1.0f;
        enum class Cls { Compact, NonCompact, Slender } flange = Cls::Compact;
        bool pass = true;
        stress::CODSTR("STABILITY", i, pt.size() == 1 ? std::string(pt) + " " : std::string(pt), p, s, ipnt);
        const float fa = s[0], fby = s[4], fbz = s[5];
        if (fby + fbz < 0.0f) {
          if (bt <= (quake ? 0.3f * std::sqrt(e / fy) : 0.37245f * sq))
            flange = Cls::Compact;
          else if (bt > 0.54434f * sq)
            flange = Cls::Slender;
          else
            flange = Cls::NonCompact;
          // With sq = 30, by = 6, af = 3 and hz = 12 the lengths are 78.6 and 147.9, so a member
          // with lb = 120 is unsupported at this point.
          const float lc = std::min(by * sq / 2.291f, 0.6571429f * (af / hz) * sq * sq);
          if (lc < lb) pass = false;
        }
        float cb = c.Mdat(3);
        if (!manualCb) {
          stress::PHSFRC(1, p, f1);
          stress::PHSFRC(c.npos, p, fn);
          stress::PHSFRC(mid, p, fm);
          CBFACT(f1[4], fn[4], fm[4], cb);
        }
        float aby = 0.0f;
        // This case needs bending of opposite signs, as pass is cleared only when the sum is
        // negative: fby = 2 with fbz = -5 gives -3 and, on a long member, 0.60 fy.
        if (!pass && fby > 0.0f) {
          aby = 0.60f * fy;
        } else if (webCompact && flange == Cls::Compact && pass) {
          aby = 0.66f * fy;
        } else if (webCompact && flange == Cls::NonCompact && pass) {
          aby = (0.79f - 0.349f * bt / sq) * fy;
        } else if (pass) {
          aby = 0.60f * fy;
        } else {
          if (flange == Cls::Slender) {
            const float kc = ht <= 70.0f ? 1.0f : 4.05f / std::pow(ht, 0.46f);
            const float sk = sq * std::sqrt(kc);
            q = bt > 1.11735f * sk ? 0.8602f * kc * sq * sq / (bt * bt) : 1.293f - 0.53927f * bt / sk;
          }
          // Doubling lb halves the first term, so the 0.60 fy cap governs short lengths and the
          // length governs beyond.
          aby = std::min((12000.0f / eref) * e * cb * af / (lb * hz), 0.60f * fy);
        }
        aby = aby * q * c.faclim;
        const float abz = q * 0.6f * fy * c.faclim;
        float col = 0.0f;
        ALCOMP(fy, e, c.Mdat(14), q, col);
        // The column value is capped before faclim is applied: with fy = 50 and q = 0.9 the cap is
        // 27, so a col of 21 stands and one of 29 is cut.
        const float afa = std::min(col, q * 0.6f * fy) * c.faclim;
        PlateStability r;
        // A false result ends the whole position. The break leaves only the point loop, so done is
        // needed to stop the remaining phases.
        if (!PlateStabilityAt(c, i, p, e, fa, fby, fbz, afa, aby, abz, manualCm, r)) {
          euler = true;
          done = true;
          break;
        }
        const float fey = r.fey, fez = r.fez, cmy = r.cmy, cmz = r.cmz, ufa = r.ufa, ufby = r.ufy,
                    ufbz = r.ufz, u = r.u;
        if (rowstore::UsageGoverns(u, c.ufmax) && !euler) {
          c.ufmax = u;
          c.iworst = i;
        }
        // On equal usage the earlier point and phase keep the row.
        if (!(u > best)) continue;
        best = u;
        const float slots[19] = {u,   ufa, fa,  fby, fbz, fey, c.Mdat(4), c.Mdat(6), ufby, afa,
                                 aby, abz, fez, c.Mdat(5), c.Mdat(7), ufbz, cmy, cmz, cb};
        for (int k = 1; k <= 19; ++k) c.Resv(k, i) = slots[k - 1];
        c.Iphase(i) = p;
        c.Nres(i) = 19;
        // The empty text matters: it clears a tension note left by an earlier phase. A usage of
        // exactly 1 is not marked as failed.
        c.Pmsg(i).assign(u > 1.0f ? "**Fail**" : "");
        c.Ufpos(i) = u;
        row = true;
      }
    }
  }
  // The field positions don't depend on the results, so they are set even when no position stored
  // a row.
  for (int k = 1; k <= 19; ++k) {
    c.Ipf(1, k) = kChStabFields[k - 1][0];
    c.Ipf(2, k) = kChStabFields[k - 1][1];
  }
}

}  // namespace kolvanter::checks
