// The load-and-resistance-factor capacities of box sections, for bending
// about y and, with the box turned, about z: the class of the compressed
// flange, the lateral-torsional buckling constants, the nominal strengths
// and the effective width of a compressed wall.  Single precision with the
// constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/lrfdcaps.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// The box at JPOS as it bends: about y its own plates, about z (WEAK)
// turned, the webs taking the flanges' place.
struct BoxBending {
  // s is the section modulus about the bending axis, s2 that about the other; tw is the thickness
  // of one of two equal webs.
  float h = 0.0f, w = 0.0f, tt = 0.0f, tb = 0.0f, tw = 0.0f, s = 0.0f, s2 = 0.0f;
  float hw() const { return h - tt - tb; }
  // The flat width is taken as the outer width less three web thicknesses: 300 with webs of 10
  // gives 270.
  float bc() const { return w - 3.0f * tw; }
};

BoxBending BoxAbout(int jpos, bool weak) {
  const float hz = LrSgeo(1, jpos), ty = LrSgeo(2, jpos), tb = LrSgeo(3, jpos);
  const float tt = LrSgeo(4, jpos), by = LrSgeo(5, jpos);
  const float sy = LrSpro(8, jpos), sz = LrSpro(9, jpos);
  // Turned, depth and width swap, and as one web thickness is held for both, flanges of 20 and 10
  // become two webs of 15.
  if (weak) return {by, hz, ty, ty, (tb + tt) / 2.0f, sz, sy};
  return {hz, by, tt, tb, ty, sy, sz};
}

}  // namespace

// The limits follow sqrt(e / fy): with 210000 and 355 they are about 27.2 for compact (15.6 in a
// seismic limit state) and 34.1 for slender. Corners 3 and 7 must stay first in the list, as the
// scan ties the first two to b1 and t1.
void FLCLBX(int jpos, int jphase, float fy, float e, std::string_view limsta, float b1, float t1,
            float b2, float t2, float& bfc, float& tfc, std::span<float> fslend, ClassText& fclass,
            bool& itens) {
  static constexpr std::string_view kCorners[] = {"3 ", "7 ", "11", "15"};
  const float sq = std::sqrt(e / fy);
  const float lp = LrfdSeismic(limsta) ? 0.64f * sq : 1.12f * sq;
  LrfdFlangeScan(jpos, jphase, kCorners, 1.0f, b1, t1, b2, t2, lp, 1.4f * sq, bfc, tfc, fslend, fclass, itens);
}

void LTBLBX(int jpos, float xlb, std::string_view axstxt, float& rz, std::span<float> lslend,
            ClassText& ltbcls, float& xlr, float& xmr) {
  const bool weak = strlib::EqualFixed(axstxt, "WEAK");
  const BoxBending b = BoxAbout(jpos, weak);
  const float e = LrSmat(1, jpos), fy = LrSmat(6, jpos);
  const float a = LrSpro(2, jpos), j = LrSpro(3, jpos);
  const float i = weak ? LrSpro(4, jpos) : LrSpro(5, jpos);
  rz = std::sqrt(i / a);
  xmr = fy * b.s;
  const float ja = std::sqrt(j * a);
  xlr = 2.0f * rz * e * ja / xmr;
  // Bending about z passes at any length, which keeps a compact turned box out of the elastic
  // buckling branch of NSBOX.
  ltbcls.assign(xlb > xlr && !weak ? "FAIL" : "PASS");
  const float hw = b.hw();
  const float zc = (b.tt * b.w * (b.h - b.tt / 2.0f) + 2.0f * b.tw * hw * (hw / 2.0f + b.tb) +
                    b.tb * b.w * b.tb / 2.0f) / a;
  // Flange areas times their arms from the centroid zc, plus the webs about their own mid-depth.
  // With h 200, w 100, flanges of 10 and webs of 5 this is 95000 + 95000 + 81000 = 271000.
  const float zs = b.w * b.tt * (hw + b.tb - zc + b.tt / 2.0f) + b.w * b.tb * (zc - b.tb / 2.0f) +
                   b.tw * hw * hw / 2.0f;
  lslend[0] = xlb / rz;
  lslend[1] = 0.13f * e * ja / (fy * zs);
  lslend[2] = xlr / rz;
}

// Picks the bending strength by the classes of web and flange, lets a slender flange lower it,
// then finds the axial strength. BxPhaseStrengths calls it twice per phase and takes fby both
// times, the second time as the strength about z, so fby must stay tied to the bending axis of the
// kind.
void NSBOX(std::string_view ckind, std::string_view fab, int jpos, int jphase, float rz, float xlr,
           float xmr, float xlb, float cb, std::string_view wclass, std::string_view fclass,
           std::string_view ltbcls, float tfc, float bfc, std::span<const float> mdat, bool itens,
           std::span<const float> wslend, std::span<const float> fslend,
           std::span<const float> lslend, float& fcr, float& fby, float& fbz) {
  const bool ufc = strlib::EqualFixed(ckind, "USEFC");
  const bool bez = strlib::EqualFixed(ckind, "STABILBEZ") || strlib::EqualFixed(ckind, "YIELDBEZ");
  const bool yield = ufc || strlib::EqualFixed(ckind, "YIELD") || strlib::EqualFixed(ckind, "YIELDBEZ");
  const float e = LrSmat(1, jpos), fy = LrSmat(6, jpos);
  const float a = LrSpro(2, jpos), j = LrSpro(3, jpos);
  const float eref = LrfdEref(), sq = std::sqrt(e / fy), ja = std::sqrt(j * a);
  const float fl = fy - (strlib::EqualFixed(fab, "ROLLED") ? 10.0f : 16.5f) * e / eref;
  const BoxBending b = BoxAbout(jpos, bez);
  const float hw = b.hw(), bc = b.bc();
  std::array<float, 22> prop{};
  BOXPRO(b.h, b.tw, b.tt, b.tb, b.w, b.w, b.w, -1.0f, -1.0f, prop);
  // The plastic moment is held to 1.5 times the yield moment, so a shape factor of 1.6 counts as
  // 1.5.
  const float mp = std::min(fy * prop[17], 1.5f * fy * b.s);
  const float mp2 = std::min(fy * prop[18], 1.5f * fy * b.s2);
  std::array<float, 6> f{};
  stress::PHSFRC(jpos, jphase, f);
  const float m = bez ? f[5] : f[4], m2 = bez ? f[4] : f[5];
  const float fa = f[0] / a, fb = m / b.s, fb2 = m2 / b.s2;
  const bool wcompact = strlib::EqualFixed(wclass, "COMPACT");
  const bool fcompact = strlib::EqualFixed(fclass, "COMPACT");

  // With no compressed flange corner (itens) a compact box in a yield check reaches its plastic
  // moment whatever its unbraced length.
  if (wcompact && fcompact && yield && itens) {
    fby = mp / b.s;
    fbz = mp2 / b.s2;
  } else {
    if (wcompact && fcompact && strlib::EqualFixed(ltbcls, "PASS")) {
      const float lp = 0.13f * rz * e * ja / mp;
      float mn = mp;
      // Linear from mp at lp down to xmr at xlr, scaled by cb and capped: mp 500, xmr 400 and a
      // length halfway give 450, but with cb 1.2 the 540 is cut to 500.
      if (xlb > lp) mn = std::min(cb * (mp - (mp - xmr) * (xlb - lp) / (xlr - lp)), mp);
      fby = mn / b.s;
      fbz = mp2 / b.s2;
    } else if (wcompact && fcompact) {
      // At xlb equal to xlr and cb 1 this is exactly xmr, so it joins the linear range without a
      // step.
      const float mcr = 2.0f * e * cb * ja / (xlb / rz);
      fby = std::min(mcr, mp) / b.s;
      fbz = mp2 / b.s2;
    } else if (!strlib::EqualFixed(wclass, "SLENDER")) {
      // The modulus with the compressed flange narrowed to its effective
      // width.
      float seff = b.s, be = 0.0f;
      // Made negative for either sign of m, because EFFWID narrows a wall only under negative
      // stress.
      const float sigma = -std::fabs(m) / b.s;
      std::array<float, 22> peff{};
      if (m > 0.0f) {
        EFFWID(bc / b.tt, sigma, e, bc, b.tt, be);
        if (be < bc) {
          BOXPRO(b.h, b.tw, b.tt, b.tb, b.w, be, b.w, -1.0f, -1.0f, peff);
          seff = peff[20];
        }
      } else {
        EFFWID(bc / b.tb, sigma, e, bc, b.tb, be);
        if (be < bc) {
          BOXPRO(b.h, b.tw, b.tt, b.tb, b.w, b.w, be, -1.0f, -1.0f, peff);
          seff = peff[21];
        }
      }
      float f1 = mp / b.s;
      const float lam = lslend[0];
      if (lam > lslend[2])
        f1 = std::min(2.0f * e * cb * ja / lam, mp) / b.s;
      else if (lam > lslend[1])
        f1 = std::min(cb * LrfdInelastic(mp, fy * seff, lslend), mp) / seff;
      const float f2 = wcompact ? mp / b.s : LrfdInelastic(mp, xmr, wslend) / b.s;
      float f3 = mp / b.s;
      if (strlib::EqualFixed(fclass, "NON COMPACT"))
        f3 = LrfdInelastic(mp, fl * seff, fslend) / seff;
      else if (strlib::EqualFixed(fclass, "SLENDER"))
        f3 = fy;
      // The lowest of lateral, web and flange buckling governs. A slender flange enters with plain
      // fy here and is cut to q * fy further down.
      fby = std::min({f1, f2, f3});
      fbz = fby;
    } else {
      // A slender web: the plate-girder rules with the compression flange
      // and a sixth of each web.
      const float tw = b.tw;
      const float it = (bfc * bfc * bfc * tfc + 2.0f * (hw / 6.0f) * tw * tw * tw) / 12.0f;
      // Radius of gyration of the compression flange with its web parts: bfc 90, tfc 10, hw 180
      // and tw 5 give it 608125, at 1200 and rt about 22.5.
      const float at = bfc * tfc + 2.0f * tw * hw / 6.0f, rt = std::sqrt(it / at);
      const float kc = 0.763f;
      const float g1 = LrfdGirderPart(xlb / rt, 1.76f * sq, 4.44f * sq, cb * 286000.0f * e / eref, cb, fy, true);
      const float g2 = LrfdGirderPart(bfc / (2.0f * tfc), 0.38f * sq, 1.35f * std::sqrt(e / (fy / kc)),
                                      kc * 26200.0f * e / eref, 1.0f, fy, true);
      const float fc = std::min(g1, g2);
      const float ar = std::min(2.0f * tw * hw / (bfc * tfc), 10.0f);
      const float rpg = LrfdGirderReduction(ar, wslend[0], e, fc);
      const float re = 1.0f;
      // A yield check drops the critical stress fc as the strength, yet its reduction rpg was
      // still taken at fc.
      fby = yield ? rpg * re * fy : rpg * re * fc;
      fbz = fby;
    }
    if (strlib::EqualFixed(fclass, "SLENDER")) {
      float be = 0.0f;
      // Subtracting the absolute bending stress gives the more compressed side for either sign of
      // the moment. If even that is not negative, be stays bfc and q is 1.
      EFFWID(fslend[0], fa - std::fabs(fb), e, bfc, tfc, be);
      const float q = std::min(be / bfc, 1.0f);
      fby = std::min(fby, q * fy);
      fbz = fby;
    }
    if (yield) fbz = wcompact && fcompact ? mp2 / b.s2 : fy;
  }

  // USEFC goes on past this point, since it pairs yield bending strengths with the column
  // strength.
  if (yield && !ufc) {
    fcr = fy;
    return;
  }
  float be1 = 0.0f, be2 = 0.0f, be3 = 0.0f, be4 = 0.0f;
  EFFWID(bc / b.tt, fa + fb, e, bc, b.tt, be1);
  EFFWID(bc / b.tb, fa - fb, e, bc, b.tb, be2);
  EFFWID(hw / b.tw, fa + fb2, e, hw, b.tw, be3);
  EFFWID(hw / b.tw, fa - fb2, e, hw, b.tw, be4);
  // Effective over full area of the four flat walls, each narrowed under its own axial and bending
  // stress; a box without narrowed walls has q 1.
  const float q = std::min((be1 * b.tt + be2 * b.tb + (be3 + be4) * b.tw) /
                               (bc * b.tt + bc * b.tb + 2.0f * hw * b.tw),
                           1.0f);
  // The slenderness becomes the column parameter: 80 with fy 355 and e 210000 gives about 1.05,
  // and with q 1 a strength near 224. The weaker axis sets fcr.
  const float lamy = (mdat[11] / numlb::kPiSingle) * std::sqrt(fy / e);
  const float lamz = (mdat[12] / numlb::kPiSingle) * std::sqrt(fy / e);
  fcr = std::min(LrfdColumnStrength(lamy, q, fy), LrfdColumnStrength(lamz, q, fy));
}

// The full width is set first and stands for zero or tensile stress, which also keeps the division
// by f from meeting zero. Under -200 with e 210000, r is about 32.4 and narrowing starts at a
// ratio of 45.4; a wall of 600 by 10 keeps about 492.
void EFFWID(float ratio, float f, float e, float b, float t, float& be) {
  be = b;
  if (!(f < 0.0f)) return;
  const float r = std::sqrt(e / std::fabs(f));
  if (ratio >= 1.4f * r) be = std::min(1.91f * t * r * (1.0f - 0.38f / ratio * r), b);
}

}  // namespace kolvanter::checks
