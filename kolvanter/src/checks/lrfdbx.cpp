// The load-and-resistance-factor yield and stability checks of box
// sections: webs and flanges classified for bending about y and, with the
// box turned, about z, the nominal strengths of both, then shear and the
// axial-and-bending interaction at the wall points (yield) or the
// amplified beam-column interaction at the corners (stability).  A
// seismic limit state classifies the webs by their seismic limit.  Single
// precision with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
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

constexpr std::string_view kBxWebPointsY[] = {"16", "1 ", "2 ", "8 ", "9 ", "10"};
constexpr std::string_view kBxWebPointsZ[] = {"4 ", "5 ", "6 ", "12", "13", "14"};

// The plates of the box at a position.
struct BxPlates {
  float hz, ty, tb, tt, by, e, fy;
  explicit BxPlates(int p)
      : hz(LrSgeo(1, p)), ty(LrSgeo(2, p)), tb(LrSgeo(3, p)), tt(LrSgeo(4, p)), by(LrSgeo(5, p)),
        e(LrSmat(1, p)), fy(LrSmat(6, p)) {}
  float hw() const { return hz - tt - tb; }
  float bc() const { return by - 3.0f * ty; }
};

// What one call keeps: the limit state as the classes read it ("QUAKEB"
// for a seismic one), the settings and the position nearest mid-length.
struct BxCall {
  std::string limsta;
  std::int32_t usefc = 0, sct = 0, mid = 1;
  explicit BxCall(const MemberRunContext& c) : limsta(c.limsta.view()) {
    if (LrfdSeismic(limsta)) {
      limsta.resize(6, ' ');
      limsta[5] = 'B';
    }
    setlb::DAGEIC("LRFD USE FC", usefc);
    setlb::DAGEIC("LRFD SCT H2", sct);
    std::int32_t st = 0;
    access::CHKPOS(c.imem, 0.5f, mid, st);
  }
};

// The compression flanges carried from phase to phase: about y the
// flange of smaller area until a corner is compressed, about z a web.
struct BxFlanges {
  float bfc = 0.0f, tfc = 0.0f, bfcz = 0.0f, tfcz = 0.0f;
  explicit BxFlanges(const BxPlates& g)
      : bfc(g.bc()), tfc(std::min(g.tt, g.tb)), bfcz(g.hw()), tfcz(g.ty) {}
};

// The strengths about y and z at position P and phase K: FCR and FBY of
// the kind KIND ("YIELD", "USEFC" or "STABILITY"), FBZ that of the turned
// box.
LrfdCompressed BxPhaseStrengths(MemberRunContext& c, const BxCall& call, const BxPlates& g, int p, int k,
                                std::string_view kind, std::string_view kindz, BxFlanges& fl) {
  const std::string_view fab = c.Mtxt(3).view();
  const float phib = c.resfac[7];
  std::array<float, 3> wsl{}, fsl{}, lsl{};
  ClassText wclass, fclass, ltbcls;
  bool itens = true;
  WEBCLS(p, k, kBxWebPointsY, phib, g.fy, g.e, g.hw() / g.ty, call.limsta, wsl, wclass);
  FLCLBX(p, k, g.fy, g.e, call.limsta, g.bc(), g.tt, g.bc(), g.tb, fl.bfc, fl.tfc, fsl, fclass, itens);
  LrfdClassRow(p, fclass.view(), fsl, wclass.view(), wsl);
  float rz = 0.0f, xlr = 0.0f, xmr = 0.0f, fbz = 0.0f;
  LTBLBX(p, c.Mdat(1), "STRONG", rz, lsl, ltbcls, xlr, xmr);
  LrfdCompressed r;
  r.cb = LrfdMomentGradient(c, call.mid, k);
  NSBOX(kind, fab, p, k, rz, xlr, xmr, c.Mdat(1), r.cb, wclass.view(), fclass.view(), ltbcls.view(), fl.tfc,
        fl.bfc, c.mdat, itens, wsl, fsl, lsl, r.fcr, r.fby, fbz);
  // Bending about z: the box turned.
  WEBCLS(p, k, kBxWebPointsZ, phib, g.fy, g.e, (g.by - 2.0f * g.ty) / std::min(g.tt, g.tb), call.limsta, wsl,
         wclass);
  FLCLBX(p, k, g.fy, g.e, call.limsta, g.hw(), g.ty, g.hw(), g.ty, fl.bfcz, fl.tfcz, fsl, fclass, itens);
  LrfdClassRow(p, fclass.view(), fsl, wclass.view(), wsl);
  LTBLBX(p, c.Mdat(4) * c.Mdat(6), "WEAK", rz, lsl, ltbcls, xlr, xmr);
  float fcrz = 0.0f;
  NSBOX(kindz, fab, p, k, rz, xlr, xmr, c.Mdat(1), 2.3f, wclass.view(), fclass.view(), ltbcls.view(), fl.tfcz,
        fl.bfcz, c.mdat, itens, wsl, fsl, lsl, fcrz, r.fbz, fbz);
  return r;
}

}  // namespace

void YAALBX(MemberRunContext& c) {
  const BxCall call(c);
  LrfdClassHeading(c, "Box, yield check", "     ");
  static constexpr std::string_view kBxFlangePoints[] = {"3 ", "4 ", "5 ", "6 ", "7 ",
                                                         "11", "12", "13", "14", "15"};
  BxFlanges fl(BxPlates(1));
  LrfdYieldPositions(
      c, kBxWebPointsY, kBxFlangePoints, call.sct != 0,
      [&](int i) {
        const BxPlates g(i);
        fl = BxFlanges(g);
        return std::pair(g.hw(), g.ty);
      },
      [&](int i, int n) {
        const std::string_view kind = LrfdAxialForce(call.mid, n) < 0.0f && call.usefc != 0 ? "USEFC" : "YIELD";
        return BxPhaseStrengths(c, call, BxPlates(i), i, n, kind, "YIELDBEZ", fl);
      });
}

void SAALBX(MemberRunContext& c) {
  const BxCall call(c);
  LrfdClassHeading(c, "Box, stability check", "     ");
  BxFlanges fl(BxPlates(1));
  LrfdStabilityPositions(
      c, "1 ", {"3 ", "7 ", "11", "15"}, call.sct != 0, [&](int i) { fl = BxFlanges(BxPlates(i)); },
      [&](int i, int n) { return BxPhaseStrengths(c, call, BxPlates(i), i, n, "STABILITY", "STABILBEZ", fl); });
}

}  // namespace kolvanter::checks
