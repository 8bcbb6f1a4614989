// The load-and-resistance-factor yield and stability checks of channel
// sections: the twins of the I/H checks with the channel's stress points,
// its flange and web, and Fy (yield) or the strength about y (stability)
// for bending about z.  Single precision with the constants as written.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/lrfdcaps.h"
#include "kolvanter/src/checks/plate.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

constexpr std::string_view kChWebPoints[] = {"5 ", "6 ", "7 "};

// The plates of the channel at a position; the web depth less the two
// radii whatever the fabrication.
struct ChPlates {
  float hz, ty, by, tz, e, fy, h;
  explicit ChPlates(int p)
      : hz(LrSgeo(1, p)), ty(LrSgeo(2, p)), by(LrSgeo(3, p)), tz(LrSgeo(4, p)), e(LrSmat(1, p)),
        fy(LrSmat(6, p)), h(hz - 2.0f * tz - 2.0f * LrSgeo(9, p)) {}
  float wtr() const { return h / ty; }
};

// The strengths of the channel at position P and phase K (FBZ the
// strength about y), as for I/H sections.
LrfdCompressed ChPhaseStrengths(MemberRunContext& c, std::int32_t mid, const ChPlates& g, int p, int k,
                                bool stability, std::int32_t usefc, float& bfc, float& tfc) {
  const std::string_view fab = c.Mtxt(3).view();
  std::array<float, 3> wsl{}, fsl{}, lsl{};
  ClassText wclass, fclass, ltbcls;
  WEBCLS(p, k, kChWebPoints, c.resfac[7], g.fy, g.e, g.wtr(), c.limsta.view(), wsl, wclass);
  bool itens = true;
  FLCLCH(p, k, g.fy, g.e, fab, c.limsta.view(), g.by, g.tz, g.by, g.tz, bfc, tfc, fsl, fclass, itens);
  LrfdClassRow(p, fclass.view(), fsl, wclass.view(), wsl);
  float cw = 0.0f, x1 = 0.0f, x2 = 0.0f, rz = 0.0f, xlr = 0.0f, xmr = 0.0f;
  LTBLCH(p, c.Mdat(1), fab, cw, x1, x2, rz, lsl, ltbcls, xlr, xmr);
  LrfdCompressed r;
  r.cb = LrfdMomentGradient(c, mid, k);
  std::string_view kind = "STABILITY";
  if (!stability) kind = LrfdAxialForce(mid, k) < 0.0f && usefc != 0 ? "USEFC" : "YIELD";
  NSCHAN(kind, fab, p, rz, xlr, xmr, c.Mdat(1), r.cb, wclass.view(), fclass.view(), ltbcls.view(), cw, tfc,
         bfc, c.mdat, itens, x1, x2, wsl, fsl, lsl, r.fcr, r.fby);
  r.fbz = r.fby;
  return r;
}

std::int32_t ChMid(const MemberRunContext& c) {
  std::int32_t mid = 1, st = 0;
  access::CHKPOS(c.imem, 0.5f, mid, st);
  return mid;
}

}  // namespace

void YAALCH(MemberRunContext& c) {
  std::int32_t usefc = 0;
  setlb::DAGEIC("LRFD USE FC", usefc);
  const std::int32_t mid = ChMid(c);
  LrfdClassHeading(c, "Channel, yield check", " ");
  static constexpr std::string_view kChFlangePoints[] = {"1 ", "4 ", "8 ", "11"};
  float bfc = 0.0f, tfc = 0.0f;
  LrfdYieldPositions(
      c, kChWebPoints, kChFlangePoints, false,
      [&](int p) {
        const ChPlates g(p);
        bfc = g.by;
        tfc = g.tz;
        return std::pair(g.h, g.ty);
      },
      [&](int p, int k) {
        // Bending about z against Fy.
        LrfdCompressed n = ChPhaseStrengths(c, mid, ChPlates(p), p, k, false, usefc, bfc, tfc);
        n.fbz = LrSmat(6, p);
        return n;
      });
}

void SAALCH(MemberRunContext& c) {
  const std::int32_t mid = ChMid(c);
  LrfdClassHeading(c, "Channel, stability check", " ");
  float bfc = 0.0f, tfc = 0.0f;
  LrfdStabilityPositions(
      c, "6 ", {"1 ", "4 ", "8 ", "11"}, false,
      [&](int p) {
        bfc = LrSgeo(3, p);
        tfc = LrSgeo(4, p);
      },
      [&](int p, int k) { return ChPhaseStrengths(c, mid, ChPlates(p), p, k, true, 0, bfc, tfc); });
}

}  // namespace kolvanter::checks
