// The load-and-resistance-factor yield and stability checks of I/H
// sections: web and flange classes, lateral-torsional buckling and the
// nominal strengths per position and phase, then shear and the axial-and-
// bending interaction at the stress points (yield) or the amplified
// beam-column interaction at the flange corners (stability).  Single
// precision with the constants as written.
#include <algorithm>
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

constexpr std::string_view kIhWebPoints[] = {"4 ", "5 ", "6 "};

// The plates of the I/H section at a position with its web depth, rolled
// sections less the radii.
struct IhPlates {
  float hz, ty, bt, tt, bb, tb, e, fy, h;
  explicit IhPlates(int p, bool rolled)
      : hz(LrSgeo(1, p)), ty(LrSgeo(2, p)), bt(LrSgeo(3, p)), tt(LrSgeo(4, p)), bb(LrSgeo(5, p)),
        tb(LrSgeo(6, p)), e(LrSmat(1, p)), fy(LrSmat(6, p)),
        h(hz - tt - tb - (rolled ? LrSgeo(9, p) + LrSgeo(10, p) : 0.0f)) {}
  float wtr() const { return h / ty; }
};

// What the checks of one call share: the fabrication, the equal-flange
// test at the first position and the position nearest mid-length.
struct IhCall {
  std::string_view fab;
  bool rolled = false, isym = false;
  std::int32_t mid = 1;
  explicit IhCall(MemberRunContext& c) : fab(c.Mtxt(3).view()) {
    rolled = strlib::EqualFixed(fab, "ROLLED");
    if (c.npos >= 1) {
      const float bt = LrSgeo(3, 1), tt = LrSgeo(4, 1), bb = LrSgeo(5, 1), tb = LrSgeo(6, 1);
      isym = std::fabs(bt - bb) < 0.0001f * bb && std::fabs(tt - tb) < 0.0001f * tt;
    }
    std::int32_t st = 0;
    access::CHKPOS(c.imem, 0.5f, mid, st);
  }
};

// The strengths of the section at position P and phase K from its
// classes; STABILITY the stability kind, otherwise a yield kind that takes
// the column strength when USEFC and the member is compressed at
// mid-length.  BFC, TFC the compression flange carried from phase to phase.
LrfdCompressed IhPhaseStrengths(MemberRunContext& c, const IhCall& call, const IhPlates& g, int p, int k,
                             bool stability, std::int32_t usefc, float& bfc, float& tfc) {
  const float phib = c.resfac[7];
  std::array<float, 3> wsl{}, fsl{}, lsl{};
  ClassText wclass, fclass, ltbcls;
  WEBCLS(p, k, kIhWebPoints, phib, g.fy, g.e, g.wtr(), c.limsta.view(), wsl, wclass);
  bool itens = true;
  FLCLIH(p, k, g.fy, g.e, call.fab, c.limsta.view(), g.bt, g.tt, g.bb, g.tb, g.wtr(), bfc, tfc, fsl,
         fclass, itens);
  LrfdClassRow(p, fclass.view(), fsl, wclass.view(), wsl);
  float cw = 0.0f, x1 = 0.0f, x2 = 0.0f, rz = 0.0f, xlr = 0.0f, xmr = 0.0f;
  LTBLIH(p, c.Mdat(1), call.fab, cw, x1, x2, rz, lsl, ltbcls, xlr, xmr);
  LrfdCompressed r;
  r.cb = LrfdMomentGradient(c, call.mid, k);
  std::string_view kind = "STABILITY";
  if (!stability) kind = LrfdAxialForce(call.mid, k) < 0.0f && usefc != 0 ? "USEFC" : "YIELD";
  NSIORH(kind, call.fab, p, rz, xlr, xmr, c.Mdat(1), r.cb, wclass.view(), fclass.view(), ltbcls.view(), cw,
         tfc, bfc, call.isym, c.mdat, itens, x1, x2, wsl, fsl, lsl, r.fcr, r.fby, r.fbz);
  return r;
}

// Before the first compressed corner the compression flange is the one of
// smaller area.
void IhSmallerFlange(const IhPlates& g, float& bfc, float& tfc) {
  const bool top = g.bt * g.tt <= g.bb * g.tb;
  bfc = top ? g.bt : g.bb;
  tfc = top ? g.tt : g.tb;
}

}  // namespace

void YAALIH(MemberRunContext& c) {
  std::int32_t usefc = 0;
  setlb::DAGEIC("LRFD USE FC", usefc);
  const IhCall call(c);
  LrfdClassHeading(c, "I/H, yield check", " ");
  static constexpr std::string_view kIhFlangePoints[] = {"1 ", "3 ", "7 ", "9 ", "10",
                                                         "11", "12", "13", "2 ", "8 "};
  float bfc = 0.0f, tfc = 0.0f;
  LrfdYieldPositions(
      c, kIhWebPoints, kIhFlangePoints, false,
      [&](int p) {
        const IhPlates g(p, call.rolled);
        IhSmallerFlange(g, bfc, tfc);
        return std::pair(g.h, g.ty);
      },
      [&](int p, int k) { return IhPhaseStrengths(c, call, IhPlates(p, call.rolled), p, k, false, usefc, bfc, tfc); });
}

void SAALIH(MemberRunContext& c) {
  const IhCall call(c);
  LrfdClassHeading(c, "I/H, stability check", " ");
  float bfc = 0.0f, tfc = 0.0f;
  LrfdStabilityPositions(
      c, "5 ", {"10", "11", "12", "13"}, false,
      [&](int p) { IhSmallerFlange(IhPlates(p, call.rolled), bfc, tfc); },
      [&](int p, int k) { return IhPhaseStrengths(c, call, IhPlates(p, call.rolled), p, k, true, 0, bfc, tfc); });
}

}  // namespace kolvanter::checks
