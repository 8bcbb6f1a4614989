// The working-stress (API-AISC-WSD) stability check of box sections: the
// interaction of axial compression with bending about both axes at the
// four flange corners, with the column allowable of the member's
// slenderness, the Euler stresses about both axes and the moment
// reduction factors.  The walls are classed and narrowed to their
// effective widths by the rules of the box yield check.  Single precision
// with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/checks/box.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/plate.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// The stress point of name PT as CODSTR takes it (two characters).
std::string BoxStabPoint(std::string_view pt) { return pt.size() == 1 ? std::string(pt) + " " : std::string(pt); }

}  // namespace

void SAAWBX(MemberRunContext& c) {
  float eref = 0.0f;
  setlb::DAGERC("REF EMOD KSI", eref);
  const float eps = numlb::SMCONS(4);
  c.ufmax = 0.0f;
  bool euler = false;
  const bool quake = strlib::EqualFixed(c.limsta.view().substr(0, 5), "QUAKE");
  const bool manualCm = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    const BoxWalls w = BoxWallsAt(i);
    c.Pmsg(i).assign("");
    bool stored = false, nextPosition = false;
    float best = -1.0f;
    for (int p = 1; p <= c.nphase && !nextPosition; ++p) {
      bool depthCompact = !(6.0f * w.by < w.hz), tension = false;
      for (std::string_view pt : {"16", "1", "2", "8", "9", "10"}) {
        stress::CODSTR("STABILITY", i, BoxStabPoint(pt), p, s, ipnt);
        if (s[0] >= 0.0f) {
          if (!stored) TubeNote(c, i, kTubeTension, 0.0f);
          tension = true;
          break;
        }
        if (s[6] < 0.0f && w.ht > BoxWebLimit(w, s[0] / w.fy, quake)) {
          depthCompact = false;
          break;
        }
      }
      if (tension) continue;
      for (std::string_view pt : {"3", "7", "11", "15"}) {
        stress::CODSTR("STABILITY", i, BoxStabPoint(pt), p, s, ipnt);
        const float fa = s[0];
        const BoxCorner k = BoxCornerRules(c, w, i, p, pt, "STABILITY", quake, depthCompact, eref, eps, s);
        const float fby = k.fb * c.faclim, fbz = k.fb * c.faclim;
        float fac = 0.0f;
        ALCOMP(w.fy, w.e, c.Mdat(14), k.q, fac);
        const float allowA = std::min(fac, k.q * 0.6f * w.fy) * c.faclim;
        PlateStability r;
        if (!PlateStabilityAt(c, i, p, w.e, fa, k.fby, k.fbz, allowA, fby, fbz, manualCm, r)) {
          euler = true;
          nextPosition = true;
          break;
        }
        const float u = r.u;
        if (rowstore::UsageGoverns(u, c.ufmax) && !euler) {
          c.ufmax = u;
          c.iworst = i;
        }
        if (!(u > best)) continue;
        best = u;
        const float slots[18] = {u,      r.ufa, fa,    k.fby,     k.fbz,     r.fey, c.Mdat(4), c.Mdat(6), r.ufy,
                                 allowA, fby,   fbz,   r.fez,     c.Mdat(5), c.Mdat(7), r.ufz, r.cmy, r.cmz};
        PutTubeRow(c, i, p, slots, u);
        c.Pmsg(i).assign(u > 1.0f ? "**Fail**" : "");
        stored = true;
      }
    }
  }
  PutTubeFields(c, kTubeStabilityFields);
}

}  // namespace kolvanter::checks
