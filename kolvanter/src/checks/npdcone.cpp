// The NPD-NS3472 check of a cylinder/cone junction: per side the larger of
// the ring usage (hoop stress with the bending from out-of-roundness,
// against the shell factor) and the von Mises usage, for both signs of
// the global bending stress.  Position 1 lies just before the junction,
// position 2 just after it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/npd.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

// A ring past its buckling stress gives an unbounded usage: it is kept as
// the largest float, so that it fails and still sorts and prints.
float FiniteUsage(float u) {
  return std::isfinite(u) ? u : std::numeric_limits<float>::max();
}

}  // namespace

void CNPDPI(MemberRunContext& c, const ConeJunction& junction) {
  c.ufmax = 0.0f;
  float coneMax = -1.0f, cylinderMax = -1.0f;
  // A side no position belongs to keeps 0 in its slot.
  for (int i = 1; i <= 2; ++i) c.Resv(7, i) = c.Resv(13, i) = 0.0f;
  const bool cone1 = IsConeSection(junction.secnm1), cone2 = IsConeSection(junction.secnm2);
  const bool small = (cone1 && junction.diam2 < junction.diam1) || (cone2 && junction.diam1 < junction.diam2);
  float delta = 0.0f;
  setlb::DAGERC("CONE FAB TOLER", delta);
  const float gm = c.Mdat(15);
  const float p = stress::kvwpre.hpres[0];
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= 2; ++i) {
    const bool coneSide = i == 1 ? cone1 : cone2;
    const int o = 3 - i, cyl = coneSide ? o : i;
    const float d = kvmpro.sgeo[Kvmpro::At(2, cyl)], tc = kvmpro.sgeo[Kvmpro::At(3, cyl)];
    const float tk = kvmpro.sgeo[Kvmpro::At(3, coneSide ? i : o)], t = coneSide ? tk : tc;
    const float sh = p * d / (2.0f * tc);
    c.Pmsg(i).assign("");
    const float fy = kvmpro.smat[Kvmpro::At(6, i)], e = kvmpro.smat[Kvmpro::At(1, i)];
    float best = -1.0f;
    for (int j = 1; j <= c.nphase; ++j) {
      stress::CODSTR("YIELD", cyl, "MAX", j, s, ipnt);
      const float sa = s[0], sbres = std::sqrt(s[4] * s[4] + s[5] * s[5]);
      for (const float sb : {sbres, -sbres}) {
        float sbl = 0.0f, stot = 0.0f, sth = 0.0f, sthb = 0.0f, fe = 0.0f;
        CONJNC(d, tc, tk, t, sa, sb, sh, junction.alpha, e, delta, small, sbl, stot, sth, sthb, fe);
        const float gs = NpdShellFactor(std::sqrt(fy / fe));
        const float sx = sth + sthb;
        const float u1 = std::fabs(sx) / (fy / (gm * gs));
        const float sj = std::sqrt(stot * stot + sx * sx - stot * sx);
        const float u2 = sj / (fy / gm);
        const float u = FiniteUsage(std::max(u1, u2));
        RaiseConeMaxima(c, u, i, coneSide, coneSide ? coneMax : cylinderMax);
        if (!(u > best)) continue;
        best = u;
        const float slots[16] = {u,  fy, gm, gs, sa,  sbl, c.Resv(7, i), d, tc, tk, sb, sth,
                                 c.Resv(13, i), junction.alpha * 180.0f / numlb::kPiSingle, stot, sthb};
        PutTubeRow(c, i, j, slots, u);
        if (u > 1.0f) c.Pmsg(i).assign("**Fail**");
      }
    }
  }
  PutTubeFields(c, kConeFields);
}

}  // namespace kolvanter::checks
