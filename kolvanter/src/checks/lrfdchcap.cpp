// The load-and-resistance-factor capacities of channel sections: the class
// of the compressed flange, the lateral-torsional buckling constants and
// the nominal axial strength and bending strength about y, with the
// flexural-torsional buckling stress of the singly symmetric section found
// by a stepped search.  Single precision with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/lrfdcaps.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// The flexural-torsional column strength of the channel at JPOS: the
// smallest root of the buckling cubic, searched in steps of Fy/200 up to
// the smallest of the three buckling stresses; Fy when there is none.
float ChTorsionalStrength(int jpos, float cw, float xlb, float q, std::span<const float> mdat) {
  const float e = LrSmat(1, jpos), fy = LrSmat(6, jpos);
  const float a = LrSpro(2, jpos), j = LrSpro(3, jpos), iy = LrSpro(4, jpos), iz = LrSpro(5, jpos);
  const float y0 = LrSpro(12, jpos);
  const float ey = numlb::kPiSingle * numlb::kPiSingle * e / (mdat[11] * mdat[11]);
  const float ez = numlb::kPiSingle * numlb::kPiSingle * e / (mdat[12] * mdat[12]);
  const float r02 = y0 * y0 + (iy + iz) / a;
  const float et = (numlb::kPiSingle * numlb::kPiSingle * e * cw / (xlb * xlb) + j * e / 2.6f) / (a * r02);
  const float cc = y0 * y0 / r02;
  const auto g = [&](float f) { return (f - ey) * (f - ez) * (f - et) - f * f * (f - ez) * cc; };
  const float d = fy / 200.0f, fu = std::min({ey, ez, et});
  float f = d;
  const float g1 = g(d);
  // A bound the steps cannot pass (not finite, or beyond where a step still
  // moves F) ends the search as one without a root.
  while (std::isfinite(fu)) {
    if (g(f) * g1 <= 0.0f) {
      const float fe = f - d / 2.0f;
      return LrfdColumnStrength(std::sqrt(fy / fe), q, fy);
    }
    const float next = f + d;
    if (!(next > f)) break;
    f = next;
    if (f > fu) break;
  }
  return fy;
}

}  // namespace

void FLCLCH(int jpos, int jphase, float fy, float e, std::string_view /*fab*/, std::string_view limsta,
            float b1, float t1, float b2, float t2, float& bfc, float& tfc, std::span<float> fslend,
            ClassText& fclass, bool& itens) {
  static constexpr std::string_view kFlangePoints[] = {"11", "8 ", "1 ", "4 "};
  const float sq = std::sqrt(e / fy);
  const float lp = LrfdSeismic(limsta) ? 0.3f * sq : 0.38f * sq;
  const float fl = fy - 10.0f * e / LrfdEref();
  const float lr = 0.83f * std::sqrt(e / fl);
  LrfdFlangeScan(jpos, jphase, kFlangePoints, 1.0f, b1, t1, b2, t2, lp, lr, bfc, tfc, fslend, fclass, itens);
}

void LTBLCH(int jpos, float xlb, std::string_view fab, float& cw, float& x1, float& x2, float& rz,
            std::span<float> lslend, ClassText& ltbcls, float& xlr, float& xmr) {
  const float hz = LrSgeo(1, jpos), ty = LrSgeo(2, jpos), by = LrSgeo(3, jpos), tz = LrSgeo(4, jpos);
  const float h0 = hz - tz, bp = by - ty / 2.0f;
  cw = h0 * h0 * bp * bp * bp * tz * (3.0f * bp * tz + 2.0f * h0 * ty) / (12.0f * (6.0f * bp * tz + h0 * ty));
  LrfdLtbConstants(jpos, LrSpro(2, jpos), LrSpro(5, jpos), LrSpro(8, jpos), LrSpro(3, jpos), cw, xlb, fab, x1,
                   x2, rz, lslend, ltbcls, xlr, xmr);
}

void NSCHAN(std::string_view ckind, std::string_view fab, int jpos, float rz, float xlr, float xmr,
            float xlb, float cb, std::string_view wclass, std::string_view fclass,
            std::string_view ltbcls, float cw, float tfc, float bfc, std::span<const float> mdat,
            bool itens, float x1, float x2, std::span<const float> wslend,
            std::span<const float> fslend, std::span<const float> lslend, float& fcr, float& fby) {
  const bool ufc = strlib::EqualFixed(ckind, "USEFC");
  const bool yield = ufc || strlib::EqualFixed(ckind, "YIELD");
  const bool rolled = strlib::EqualFixed(fab, "ROLLED");
  const float hz = LrSgeo(1, jpos), ty = LrSgeo(2, jpos), by = LrSgeo(3, jpos), tz = LrSgeo(4, jpos);
  const float e = LrSmat(1, jpos), fy = LrSmat(6, jpos);
  const float j = LrSpro(3, jpos), iz = LrSpro(5, jpos), sy = LrSpro(8, jpos);
  const float eref = LrfdEref(), sq = std::sqrt(e / fy);
  const float hw = hz - 2.0f * tz;
  float kc = std::clamp(4.0f / std::sqrt(hw / ty), 0.35f, 0.763f);
  const float zx = 2.0f * by * tz * (hz / 2.0f - tz / 2.0f) + ty * hw * hw / 4.0f;
  const float mp = std::min(fy * zx, 1.5f * fy * sy);
  float q = 1.0f;
  const bool wcompact = strlib::EqualFixed(wclass, "COMPACT");
  const bool fcompact = strlib::EqualFixed(fclass, "COMPACT");
  const bool fslender = strlib::EqualFixed(fclass, "SLENDER");

  if (wcompact && fcompact && yield && itens) {
    fby = mp / sy;
  } else {
    if (wcompact && fcompact) {
      const bool pass = strlib::EqualFixed(ltbcls, "PASS");
      fby = LrfdCompactMoment(pass, mp, 1.76f * rz * sq, xlb, xlr, xmr, cb, e, iz, j, cw) / sy;
    } else if (!strlib::EqualFixed(wclass, "SLENDER")) {
      float m1 = mp;
      const float lam = lslend[0];
      if (lam > lslend[2])
        m1 = std::min(sy * (cb * x1 * 1.4142135f / lam) * std::sqrt(1.0f + x1 * x1 * x2 / (2.0f * lam * lam)), mp);
      else if (lam > lslend[1])
        m1 = std::min(cb * LrfdInelastic(mp, xmr, lslend), mp);
      fby = std::min(m1, LrfdLocalMoment(wcompact, fclass, mp, xmr, sy, wslend, fslend, rolled, kc, e, fy)) / sy;
    } else {
      const float iyc = (bfc * bfc * bfc * tfc + (hw / 6.0f) * ty * ty * ty) / 12.0f;
      const float ayc = bfc * tfc + ty * hw / 6.0f, rtc = std::sqrt(iyc / ayc);
      const float f1 = LrfdGirderPart(xlb / rtc, 1.76f * sq, 4.44f * sq, cb * 286000.0f * e / eref, cb, fy, true);
      const float f2 = LrfdGirderPart(bfc / (2.0f * tfc), 0.38f * sq, 1.35f * std::sqrt(e * kc / fy),
                                      kc * 26200.0f * e / eref, 1.0f, fy, true);
      const float fc = std::min(f1, f2);
      const float ar = std::min(ty * hw / (bfc * tfc), 10.0f);
      const float rpg = LrfdGirderReduction(ar, wslend[0], e, fc);
      const float re = 1.0f;
      fby = yield ? rpg * re * fy : rpg * re * fc;
    }
    // A slender flange of a channel takes the welded factor at its limit.
    kc = 0.763f;
    if (fslender && LrfdSlenderFlangeQ(fslend[0], rolled, kc, e, fy, q)) fby = std::min(fby, q * fy);
  }

  if (yield && !ufc) {
    fcr = fy;
    return;
  }
  const float lamy = (mdat[11] / numlb::kPiSingle) * std::sqrt(fy / e);
  const float lamz = (mdat[12] / numlb::kPiSingle) * std::sqrt(fy / e);
  fcr = std::min({LrfdColumnStrength(lamy, q, fy), LrfdColumnStrength(lamz, q, fy),
                  ChTorsionalStrength(jpos, cw, xlb, q, mdat)});
}

}  // namespace kolvanter::checks
