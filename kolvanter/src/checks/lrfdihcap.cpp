// The load-and-resistance-factor capacities of I/H sections: the class of
// the compressed flange, the lateral-torsional buckling constants and the
// nominal axial and bending strengths.  The ksi constants enter as
// multiples of sqrt(E/Fy) and of E over the reference modulus; single
// precision with the constants as written.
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

// The plate buckling factor of a flange on a web of slenderness WTR.
float IhFlangeKc(float wtr) { return std::clamp(4.0f / std::sqrt(wtr), 0.35f, 0.763f); }

}  // namespace

void FLCLIH(int jpos, int jphase, float fy, float e, std::string_view fab, std::string_view limsta,
            float bt, float tt, float bb, float tb, float wtr, float& bfc, float& tfc,
            std::span<float> fslend, ClassText& fclass, bool& itens) {
  static constexpr std::string_view kCorners[] = {"10", "11", "12", "13"};
  // kc falls with web slenderness between its two bounds: a wtr of 49 gives 4 / 7 = 0.571, below
  // about 27.5 it stays at 0.763 and above about 130.6 at 0.35.
  const float kc = IhFlangeKc(wtr), eref = LrfdEref(), sq = std::sqrt(e / fy);
  const float lp = LrfdSeismic(limsta) ? 0.3f * sq : 0.38f * sq;
  float lr = 0.0f;
  if (strlib::EqualFixed(fab, "ROLLED")) {
    // E / fl needs a positive fl, so Fy must exceed the stress taken off. With E and eref both
    // 29000 and Fy = 50, fl is 40 and lr about 22.4, against an lp of about 9.2, or 7.2 for the
    // seismic limit.
    const float fl = fy - 10.0f * e / eref;
    lr = 0.83f * std::sqrt(e / fl);
  } else {
    const float fl = fy - 16.5f * e / eref;
    lr = 0.95f * std::sqrt(kc * e / fl);
  }
  LrfdFlangeScan(jpos, jphase, kCorners, 0.5f, bt, tt, bb, tb, lp, lr, bfc, tfc, fslend, fclass, itens);
}

void LTBLIH(int jpos, float xlb, std::string_view fab, float& cw, float& x1, float& x2, float& rz,
            std::span<float> lslend, ClassText& ltbcls, float& xlr, float& xmr) {
  const float hz = LrSgeo(1, jpos), ty = LrSgeo(2, jpos), bt = LrSgeo(3, jpos);
  const float tt = LrSgeo(4, jpos), bb = LrSgeo(5, jpos), tb = LrSgeo(6, jpos);
  const float iz = LrSpro(5, jpos);
  const float hw = hz - tt - tb;
  // Sum of width times thickness cubed over three for the plates, fillets left out. NSIORH repeats
  // the formula for its column strength, so the two must change together.
  const float j = (bt * tt * tt * tt + hw * ty * ty * ty + bb * tb * tb * tb) / 3.0f;
  const float h0 = hz - (tt + tb) / 2.0f;
  const float i1 = bt * bt * bt * tt / 12.0f, i2 = bb * bb * bb * tb / 12.0f;
  // The warping constant from the two flanges' own inertias. With i1 = i2 = 50, iz = 100 and h0 =
  // 10 it is 2500, the same as iz * h0 * h0 / 4 for equal flanges.
  cw = h0 * h0 * i1 * i2 / iz;
  LrfdLtbConstants(jpos, LrSpro(2, jpos), iz, LrSpro(8, jpos), j, cw, xlb, fab, x1, x2, rz, lslend, ltbcls,
                   xlr, xmr);
}

void NSIORH(std::string_view ckind, std::string_view fab, int jpos, float rz, float xlr, float xmr,
            float xlb, float cb, std::string_view wclass, std::string_view fclass,
            std::string_view ltbcls, float cw, float tfc, float bfc, bool isym,
            std::span<const float> mdat, bool itens, float x1, float x2,
            std::span<const float> wslend, std::span<const float> fslend,
            std::span<const float> lslend, float& fcr, float& fby, float& fbz) {
  const bool ufc = strlib::EqualFixed(ckind, "USEFC");
  // USEFC takes the yield rules for bending but goes on to the column strength at the end, where
  // plain YIELD stops at fy.
  const bool yield = ufc || strlib::EqualFixed(ckind, "YIELD");
  const bool rolled = strlib::EqualFixed(fab, "ROLLED");
  const float hz = LrSgeo(1, jpos), ty = LrSgeo(2, jpos), bt = LrSgeo(3, jpos);
  const float tt = LrSgeo(4, jpos), bb = LrSgeo(5, jpos), tb = LrSgeo(6, jpos);
  const float rt = LrSgeo(9, jpos), rb = LrSgeo(10, jpos);
  const float e = LrSmat(1, jpos), fy = LrSmat(6, jpos);
  const float a = LrSpro(2, jpos), iy = LrSpro(4, jpos), iz = LrSpro(5, jpos);
  const float sy = LrSpro(8, jpos), sz = LrSpro(9, jpos);
  const float eref = LrfdEref(), sq = std::sqrt(e / fy);
  // The web depth follows the same rule as IhPlates, so kc here agrees with the one FLCLIH derives
  // from wtr.
  const float hw = hz - tt - tb, h = rolled ? hw - rt - rb : hw;
  const float kc = IhFlangeKc(h / ty);
  const float j = (bt * tt * tt * tt + hw * ty * ty * ty + bb * tb * tb * tb) / 3.0f;
  std::array<float, 22> prop{};
  IHPROP(hz, ty, bt, tt, bb, tb, 0.0f, 0.0f, -1.0f, -1.0f, prop);
  // Strengths leave as stresses on the elastic modulus and may exceed fy. With fy = 50, sy = 100
  // and prop[17] = 112, mp is 5600 and mp / sy is 56; the cap of 1.5 * fy * sy would allow 75.
  const float mp = std::min(fy * prop[17], 1.5f * fy * sy);
  const float mpz = std::min(fy * prop[18], 1.5f * fy * sz);
  float q = 1.0f;
  // Centroid height above the outer face of the bottom flange.
  const float zc = (tt * bt * (hz - tt / 2.0f) + ty * hw * (tb + hw / 2.0f) + tb * bb * tb / 2.0f) / a;
  const float bt3 = bt * bt * bt, bb3 = bb * bb * bb;
  // Distance from the centroid to the shear centre, both measured from the mid-plane of the bottom
  // flange. It is zero for equal flanges and matters only in the unequal-flange branch below.
  const float y0 = (hz - tt / 2.0f - tb / 2.0f) * bt3 / (bt3 + bb3) - (zc - tb / 2.0f);
  const bool wcompact = strlib::EqualFixed(wclass, "COMPACT");
  const bool fcompact = strlib::EqualFixed(fclass, "COMPACT");
  const bool fslender = strlib::EqualFixed(fclass, "SLENDER");

  if (wcompact && fcompact && yield && itens) {
    fby = mp / sy;
    fbz = mpz / sz;
  } else {
    if (wcompact && fcompact) {
      const bool pass = strlib::EqualFixed(ltbcls, "PASS");
      fby = LrfdCompactMoment(pass, mp, 1.76f * rz * sq, xlb, xlr, xmr, cb, e, iz, j, cw) / sy;
      fbz = mpz / sz;
    } else if (!strlib::EqualFixed(wclass, "SLENDER")) {
      // Lateral-torsional buckling, web and flange local buckling.
      float m1 = mp;
      const float lam = lslend[0];
      if (lam >= lslend[2])
        m1 = sy * (cb * x1 * 1.4142135f / lam) * std::sqrt(1.0f + x1 * x1 * x2 / (2.0f * lam * lam));
      else if (lam >= lslend[1])
        m1 = std::min(cb * LrfdInelastic(mp, xmr, lslend), mp);
      fby = std::min(m1, LrfdLocalMoment(wcompact, fclass, mp, xmr, sy, wslend, fslend, rolled, kc, e, fy)) / sy;
      float mz = mpz;
      // Flange buckling about z: the moment falls in a straight line from mpz at fslend[1] to fy *
      // sz at lrz, then with the square of the slenderness. With mpz = 1.5 * fy * sz, halfway
      // between the limits gives 1.25 * fy * sz.
      if (!fcompact) {
        const float flz = fy - 10.0f * e / eref, lrz = 0.83f * std::sqrt(e / flz);
        const float lf = fslend[0];
        if (lf >= lrz)
          mz = std::min(sz * 0.69f * e / (lf * lf), mpz);
        else
          mz = mpz - (mpz - fy * sz) * (lf - fslend[1]) / (lrz - fslend[1]);
      }
      fbz = mz / sz;
    } else {
      // A slender web: the plate-girder rules with the compression flange
      // and a sixth of the web.
      const float iyc = (bfc * bfc * bfc * tfc + (hw / 6.0f) * ty * ty * ty) / 12.0f;
      const float ayc = bfc * tfc + ty * hw / 6.0f, rtc = std::sqrt(iyc / ayc);
      const float f1 = LrfdGirderPart(xlb / rtc, 1.76f * sq, 4.44f * sq, cb * 286000.0f * e / eref, cb, fy, false);
      const float f2 = LrfdGirderPart(bfc / (2.0f * tfc), 0.38f * sq, 1.35f * std::sqrt(e * kc / fy),
                                      kc * 26200.0f * e / eref, 1.0f, fy, false);
      // The smaller of the lateral-torsional stress f1 and the flange buckling stress f2 governs.
      // The web reduction below is worked out from it even for the yield kinds, which then apply
      // that reduction to fy.
      const float fc = std::min(f1, f2);
      const float ar = std::min(ty * hw / (bfc * tfc), 10.0f);
      const float rpg = LrfdGirderReduction(ar, wslend[0], e, fc);
      const float re = 1.0f;
      fby = yield ? rpg * re * fy : rpg * re * fc;
      fbz = fby;
    }
    // A slender flange: the reduction factor Q.
    if (fslender && LrfdSlenderFlangeQ(fslend[0], rolled, kc, e, fy, q)) {
      fby = std::min(fby, q * fy);
      fbz = fby;
    }
    // For the yield kinds this replaces whatever fbz the branches above set, so it has to come
    // after them.
    if (yield) fbz = fslender ? fy : mpz / sz;
  }

  if (yield && !ufc) {
    fcr = fy;
    return;
  }
  // Turns the slenderness ratio into the dimensionless form: a ratio of 80 with fy = 50 and E =
  // 29000 gives about 1.06.
  const float lamy = (mdat[11] / numlb::kPiSingle) * std::sqrt(fy / e);
  const float lamz = (mdat[12] / numlb::kPiSingle) * std::sqrt(fy / e);
  // Warping plus uniform torsion, where E / 2.6 is the shear modulus for a Poisson ratio of 0.3.
  const float ftors = numlb::kPiSingle * numlb::kPiSingle * e * cw / (xlb * xlb) + e * j / 2.6f;
  float fe = 0.0f;
  if (isym) {
    fe = ftors / (iy + iz);
  } else {
    const float es = numlb::kPiSingle * numlb::kPiSingle * e / (mdat[12] * mdat[12]);
    const float r02 = y0 * y0 + (iy + iz) / a;
    const float et = ftors / (a * r02);
    const float hh = 1.0f - y0 * y0 / r02;
    // Flexural buckling about z coupled with twisting, which lies below either stress alone: es =
    // et = 40 with hh = 0.9 gives about 30.4. Without an offset hh is 1 and the smaller of the two
    // comes out.
    fe = (es + et) / (2.0f * hh) * (1.0f - std::sqrt(1.0f - 4.0f * es * et * hh / ((es + et) * (es + et))));
  }
  // Expresses fe as an equivalent slenderness so that the same column curve serves all three
  // modes; fe = fy / 4 gives 2.
  const float lamt = std::sqrt(fy / fe);
  fcr = std::min({LrfdColumnStrength(lamy, q, fy), LrfdColumnStrength(lamz, q, fy),
                  LrfdColumnStrength(lamt, q, fy)});
}

}  // namespace kolvanter::checks
