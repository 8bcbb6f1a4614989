// The section leaves of the NOR-EURO member check: the automatic buckling
// curves, the classification of web and flanges under the forces in use,
// and the design resistances with effective class-4 sections and shear
// buckling of webs.  The strength-dependent limits take the yield strength
// in MPa, scaled by the reference modulus "REF EMOD MPA".
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/eurocode.h"
#include "kolvanter/src/checks/torsion.h"
#include "numlib/numconst.h"
#include "numlib/sepro.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

float EurGeo(int k, int p) { return kvmpro.sgeo[Kvmpro::At(k, p)]; }
float EurPro(int k, int p) { return kvmpro.spro[Kvmpro::At(k, p)]; }

// The yield strength of the position in MPa, with the reference modulus
// the member's check read or, without it, the setting's.
float EurFyRef(const EurMember* m, float fy, float e) {
  float eref = 210000.0f;
  if (m != nullptr && m->refEmod) eref = *m->refEmod;
  else setlb::DAGERC("REF EMOD MPA", eref);
  return fy * eref / e;
}

float EurEps(const EurMember& m, int p) {
  return std::sqrt(235.0f / EurFyRef(&m, kvmpro.smat[Kvmpro::At(6, p)], kvmpro.smat[Kvmpro::At(1, p)]));
}

// The reduction factor of a plate of ratio C/T with buckling factor KSIG.
float EurRho(float ct, float eps, float ksig) {
  const float lp = ct / (28.4f * eps * std::sqrt(ksig));
  return lp <= 0.673f ? 1.0f : (lp - 0.22f) / (lp * lp);
}

// The class of a web (or box wall in bending) of ratio RATIO with edge
// stresses STOP and SBOT.  X is the depth the axial force takes at the
// yield strength, XLIM the depth it must stay within, ZC the centroid
// above the bottom, H the height and D the depth the compressed fraction
// is measured over.
int EurWebClass(float stop, float sbot, float ratio, float eps, float x, float xlim, float zc, float h,
                float d) {
  const float smin = std::min(stop, sbot), smax = std::max(stop, sbot);
  // No compressed edge: nothing can buckle (this also keeps psi finite).
  if (!(smin < 0.0f)) return 1;
  const float psi = smax / smin;
  const float lim3 = psi <= -1.0f ? 62.0f * eps * (1.0f - psi) * std::sqrt(-psi) : 126.0f * eps / (psi + 2.0f);
  if (ratio > lim3) return 4;
  float alpha = 1.0f;
  if (smax >= 0.0f) {
    if (std::fabs(x) <= xlim) {
      alpha = sbot <= stop ? (zc - x / 2.0f) / d : (h - zc - x / 2.0f) / d;
      alpha = std::min(alpha, 1.0f);
    }
  }
  if (alpha < 0.0f) return 1;
  const float lim1 = alpha <= 0.5f ? 36.0f * eps / alpha : 396.0f * eps / (13.0f * alpha - 1.0f);
  const float lim2 = alpha <= 0.5f ? 41.5f * eps / alpha : 456.0f * eps / (13.0f * alpha - 1.0f);
  if (ratio <= lim1) return 1;
  if (ratio <= lim2) return 2;
  return 3;
}

// The class of a box flange of ratio RATIO under the axial stress SN and
// its bending stress SB.
int EurBoxFlangeClass(float sn, float sb, float ratio, float eps) {
  if (sn + sb > 0.0f) return 1;
  const bool axial = sn <= sb;
  const float l1 = axial ? 42.0f : 33.0f, l2 = axial ? 42.0f : 38.0f;
  if (ratio <= l1 * eps) return 1;
  if (ratio <= l2 * eps) return 2;
  if (ratio <= 42.0f * eps) return 3;
  return 4;
}

// The class of an outstand flange of an I of ratio RATIO with the stress
// SF at the web and the lateral bending stress SZ at its tips.
int EurOutstandClass(float sf, float sz, float ratio, float eps, bool rolled) {
  const float t1 = sf - sz, t2 = sf + sz;
  if (t1 > 0.0f && t2 > 0.0f) return 1;
  float ksig = 0.0f, psi = 0.0f;
  KSIGMA(std::min(t1, t2), sf, 2, ksig, psi);
  if (ratio > (rolled ? 23.0f : 21.0f) * eps * std::sqrt(ksig)) return 4;
  if (ratio <= (rolled ? 10.0f : 9.0f) * eps) return 1;
  if (ratio <= (rolled ? 11.0f : 10.0f) * eps) return 2;
  return 3;
}

// The plate data of a box at P: widths of web and flange between supports
// and the centroid above the bottom.
struct EurBox {
  float h, tw, tb, tt, b, cw, cf, d, zc;
};
EurBox EurBoxData(int p, bool rolled) {
  EurBox x{EurGeo(1, p), EurGeo(2, p), EurGeo(3, p), EurGeo(4, p), EurGeo(5, p), 0, 0, 0, 0};
  x.cw = rolled ? x.h - 3.0f * x.tw : x.h - x.tt - x.tb;
  x.cf = rolled ? x.b - 3.0f * x.tt : x.b - 2.0f * x.tw;
  x.d = x.h - x.tt - x.tb;
  x.zc = (x.tt * x.b * (x.h - x.tt / 2.0f) + 2.0f * x.tw * x.d * (x.d / 2.0f + x.tb) + x.tb * x.b * x.tb / 2.0f) /
         EurPro(2, p);
  return x;
}

// The plate data of an I at P, with the area A_s of its section record.
struct EurIh {
  float h, tw, bt, tt, bb, tb, rt, rb, d, hw, ct, cb, zc;
};
EurIh EurIhData(int p) {
  EurIh x{EurGeo(1, p), EurGeo(2, p), EurGeo(3, p), EurGeo(4, p), EurGeo(5, p), EurGeo(6, p), EurGeo(9, p), EurGeo(10, p), 0, 0, 0, 0, 0};
  x.d = x.h - x.tt - x.tb - x.rt - x.rb;
  x.hw = x.h - x.tt - x.tb;
  x.ct = (x.bt / 2.0f - x.tw / 2.0f - x.rt) / x.tt;
  x.cb = (x.bb / 2.0f - x.tw / 2.0f - x.rb) / x.tb;
  x.zc = (x.tt * x.bt * (x.h - x.tt / 2.0f) + x.tw * x.hw * (x.hw / 2.0f + x.tb) + x.tb * x.bb * x.tb / 2.0f) /
         EurPro(2, p);
  return x;
}

// The shear buckling resistance of webs of depth DW and thickness TW
// (NWEB of them) into RESIST(5) when it is the smaller.
void EurShearBuckling(const EurMember& m, float dw, float tw, float d, float eps, float eta, int nweb, float fyd,
                      EurSection& s) {
  const float a = m.Rbk(2), l = m.Rbk(11);
  float lw = 0.0f;
  // A spacing of 0 means no transverse stiffener: the unstiffened web.
  if (l <= a || a <= 0.0f) {
    lw = (dw / tw) / (86.4f * eps);
  } else {
    const float r = dw / a;
    const float kt = a / d < 1.0f ? 4.0f + 5.34f * r * r : 5.34f + 4.0f * r * r;
    lw = (dw / tw) / (37.4f * eps * std::sqrt(kt));
  }
  float chi = 0.0f;
  if (lw < 0.83f / eta) chi = eta;
  else if (lw < 1.08f) chi = 0.83f / lw;
  else chi = 1.37f / (0.7f + lw);
  chi = std::min(chi, eta);
  const float vb = static_cast<float>(nweb) * fyd / std::sqrt(3.0f) * chi * tw * dw;
  s.R(5) = std::min(s.R(5), vb);
}

// The effective depth of a web in bending: KSIGMA of the distances of the
// compressed edge (CTOP from the axis, negative) and the other edge
// (CBOT), the compressed depth of DEPTH and the web ratio RATIO give the
// effective part next to the compression edge (HWT) and the ineffective
// zone below it (HWN).
void EurWebInBending(float ctop, float cbot, float depth, float ratio, float eps, float& hwt, float& hwn) {
  float ksig = 0.0f, psi = 0.0f;
  KSIGMA(ctop, cbot, 1, ksig, psi);
  const float bc = depth / (1.0f - psi);
  const float beff = EurRho(ratio, eps, ksig) * bc;
  hwt = 0.4f * beff;
  hwn = bc - beff;
}

// The resistances common to every type from A, the moduli and the
// factors of the section.
void EurResistances(float fyd, float a, float av, float wply, float wplz, float betaA, float betaWy, float betaWz,
                    EurSection& s) {
  s.R(1) = fyd * a;
  s.R(2) = betaA * fyd * a;
  s.R(3) = fyd * betaWy * wply;
  s.R(4) = fyd * betaWz * wplz;
  s.R(5) = fyd / std::sqrt(3.0f) * av;
  s.R(7) = betaA;
  s.R(8) = betaWy;
  s.R(9) = wply;
  s.R(10) = betaWz;
  s.R(11) = wplz;
}

float EurElasticRatio(int cls, float wel, float wpl) { return cls <= 2 ? 1.0f : wel / wpl; }

void EurBoxResist(int p, const EurMember& m, const EurForces& f, float gm, bool rolled, EurSection& s) {
  const EurBox x = EurBoxData(p, rolled);
  const float eps = EurEps(m, p), fyd = s.fyred / gm, a = EurPro(2, p);
  const bool web4 = s.iclass[0] == 4, fl4 = s.iclass[1] == 4;
  std::array<float, 22> g{};
  BOXPRO(x.h, x.tw, x.tt, x.tb, x.b, x.b, x.b, 0.0f, 0.0f, g);
  const float wply = g[17], wplz = g[18];
  s.tw = x.tw;
  // Uniform compression: the effective area and the shift of its centroid.
  const float rw = web4 ? EurRho(x.cw / x.tw, eps, 4.0f) : 1.0f;
  const float rt = fl4 ? EurRho(x.cf / x.tt, eps, 4.0f) : 1.0f;
  const float rb = fl4 ? EurRho(x.cf / x.tb, eps, 4.0f) : 1.0f;
  float betaA = 1.0f, betaWy = EurElasticRatio(s.iclass[2], EurPro(8, p), wply),
        betaWz = EurElasticRatio(s.iclass[2], EurPro(9, p), wplz);
  if (s.iclass[2] == 4) {
    const float aw = a - x.b * x.tt - x.b * x.tb - 2.0f * x.tw * (x.d - rw * x.d);
    betaA = std::min((aw + rt * x.b * x.tt + rb * x.b * x.tb) / a, 1.0f);
    std::array<float, 22> e{};
    BOXPRO(x.h, x.tw, x.tt, x.tb, x.b, rt * x.b, rb * x.b, rw * x.d / 2.0f, x.d - rw * x.d, e);
    s.eccen = x.zc - e[15];
    // Bending about y, the compression flange on top.
    const bool up = f[4] > 0.0f;
    const float tc = up ? x.tt : x.tb, tn = up ? x.tb : x.tt;
    const float bc = fl4 ? EurRho(x.cf / tc, eps, 4.0f) * x.b : x.b;
    BOXPRO(x.h, x.tw, tc, tn, x.b, bc, x.b, 0.0f, 0.0f, e);
    if (web4) {
      const float zc1 = e[15];
      float hwt = 0.0f, hwn = 0.0f;
      EurWebInBending(-(x.h - zc1), zc1, x.d, x.cw / x.tw, eps, hwt, hwn);
      BOXPRO(x.h, x.tw, tc, tn, x.b, bc, x.b, hwt, hwn, e);
    }
    betaWy = e[6] / wply;
    // Bending about z: the box on its side, one former web effective.
    if (web4) {
      BOXPRO(x.b, (x.tt + x.tb) / 2.0f, x.tw, x.tw, x.h, x.h, rw * x.d, 0.0f, 0.0f, e);
      betaWz = e[6] / wplz;
    }
  }
  const float av = rolled ? a * x.h / (x.h + x.b) : 2.0f * x.tw * x.h;
  EurResistances(fyd, a, av, wply, wplz, betaA, betaWy, betaWz, s);
  s.R(6) = av;
  s.R(12) = fyd * g[19];
  const float t = rolled ? (x.tt + x.tb + x.tw) / 3.0f : (x.tt + x.tb) / 2.0f;
  s.R(13) = std::min(1.0f - 2.0f * x.b * t / a, 0.5f);
  s.R(14) = std::min(1.0f - 2.0f * x.h * (rolled ? t : x.tw) / a, 0.5f);
  const float fyref = EurFyRef(&m, kvmpro.smat[Kvmpro::At(6, p)], kvmpro.smat[Kvmpro::At(1, p)]);
  EurShearBuckling(m, x.cw, x.tw, x.d, eps, fyref < 415.8f ? 1.2f : 1.05f, 2, fyd, s);
}

void EurIhResist(int p, const EurMember& m, const EurForces& f, float gm, bool rolled, EurSection& s) {
  const EurIh x = EurIhData(p);
  const float eps = EurEps(m, p), fyd = s.fyred / gm;
  const float a = x.bt * x.tt + x.bb * x.tb + x.hw * x.tw + (4.0f - numlb::kPiSingle) * x.rt * x.rt;
  const bool web4 = s.iclass[0] == 4, fl4 = s.iclass[1] == 4;
  std::array<float, 22> g{};
  IHPROP(x.h, x.tw, x.bt, x.tt, x.bb, x.tb, x.rt, x.rb, 0.0f, 0.0f, g);
  const float wply = g[17], wplz = g[18];
  s.tw = x.tw;
  const float rw = web4 ? EurRho(x.d / x.tw, eps, 4.0f) : 1.0f;
  const float rt = fl4 ? EurRho(x.ct, eps, 0.4313f) : 1.0f;
  const float rb = fl4 ? EurRho(x.cb, eps, 0.4313f) : 1.0f;
  float betaA = 1.0f, betaWy = EurElasticRatio(s.iclass[2], EurPro(8, p), wply),
        betaWz = EurElasticRatio(s.iclass[2], EurPro(9, p), wplz);
  if (s.iclass[2] == 4) {
    const float aw = a - x.bt * x.tt - x.bb * x.tb - x.tw * (x.d - rw * x.d);
    betaA = std::min((aw + rt * x.bt * x.tt + rb * x.bb * x.tb) / a, 1.0f);
    std::array<float, 22> e{};
    IHPROP(x.h, x.tw, rt * x.bt, x.tt, rb * x.bb, x.tb, x.rt, x.rb, rw * x.d / 2.0f, x.d - rw * x.d, e);
    s.eccen = x.zc - e[15];
    // Bending about y, the compression flange on top.
    const bool up = f[4] > 0.0f;
    const float bc = up ? x.bt : x.bb, tc = up ? x.tt : x.tb, bn = up ? x.bb : x.bt, tn = up ? x.tb : x.tt;
    const float bce = fl4 ? EurRho(up ? x.ct : x.cb, eps, 0.4313f) * bc : bc;
    IHPROP(x.h, x.tw, bce, tc, bn, tn, x.rt, x.rb, 0.0f, 0.0f, e);
    if (web4) {
      const float zc1 = e[15];
      float hwt = 0.0f, hwn = 0.0f;
      EurWebInBending(-(x.h - zc1), zc1, x.hw, x.d / x.tw, eps, hwt, hwn);
      IHPROP(x.h, x.tw, bce, tc, bn, tn, x.rt, x.rb, hwt, hwn, e);
    }
    betaWy = e[6] / wply;
    // Bending about z: the compressed half of each flange reduced.
    if (fl4) {
      const float half = x.tw / 2.0f;
      const float et = EurRho(x.ct, eps, 0.57f) * (x.bt / 2.0f - half) + half;
      const float eb = EurRho(x.cb, eps, 0.57f) * (x.bb / 2.0f - half) + half;
      const float hz = web4 ? rw * x.d + x.tt + x.tb : x.h;
      const float geom[10] = {hz, x.tw, x.bt / 2.0f + et, et, x.tt, x.bb / 2.0f + eb, eb, x.tb, 1.0f, 1.0f};
      std::array<float, 16> u{};
      sepro::SPUSYI(geom, u);
      betaWz = u[7] / wplz;
    }
  }
  const float av = rolled ? a - x.bt * x.tt - x.bb * x.tb + (x.tw + x.rt + x.rb) * (x.tt + x.tb) / 2.0f
                          : x.tw * x.hw;
  EurResistances(fyd, a, av, wply, wplz, betaA, betaWy, betaWz, s);
  s.R(6) = s.iclass[2] <= 2 ? std::min((a - x.bt * x.tt - x.bb * x.tb) / a, 0.5f) : av;
  s.R(12) = fyd * g[19];
  // Torsional buckling of a doubly symmetric section; a member without
  // buckling lengths has no torsional slenderness.
  const float lky = m.Rbk(4) * m.Rbk(6), lkz = m.Rbk(5) * m.Rbk(7);
  const bool lengths = lky > 0.0f && lkz > 0.0f && m.Rbk(12) > 0.0f && m.Rbk(13) > 0.0f;
  if (lengths && std::fabs(x.tt - x.tb) < 0.001f * x.tt && std::fabs(x.bt - x.bb) < 0.001f * x.bt) {
    const float e = kvmpro.smat[Kvmpro::At(1, p)], fy = kvmpro.smat[Kvmpro::At(6, p)];
    const float hs = x.h - (x.tt + x.tb) / 2.0f;
    const float i1 = x.bt * x.bt * x.bt * x.tt / 12.0f, i2 = x.bb * x.bb * x.bb * x.tb / 12.0f;
    const float iw = hs * hs * i1 * i2 / (i1 + i2);
    const float lt = std::min(lky, lkz);
    const float iy = lky / m.Rbk(12), iz = lkz / m.Rbk(13);
    const float ncr = (0.38f * e * EurPro(3, p) + numlb::kPiSingle * numlb::kPiSingle * e * iw / (lt * lt)) / (iy * iy + iz * iz);
    s.R(15) = std::sqrt(betaA * a * fy / ncr);
  }
  const float fyref = EurFyRef(&m, kvmpro.smat[Kvmpro::At(6, p)], kvmpro.smat[Kvmpro::At(1, p)]);
  EurShearBuckling(m, x.d, x.tw, x.d, eps, fyref < 386.1f ? 1.2f : 1.05f, 1, fyd, s);
}

}  // namespace

bool EurRolled(std::string_view fab) { return strlib::EqualFixed(fab.substr(0, 11), "ROLLED"); }

float EurCurveAlpha(std::string_view curve) {
  const std::string_view c = curve.substr(0, 2);
  if (strlib::EqualFixed(c, "A0")) return 0.13f;
  if (strlib::EqualFixed(c, "A")) return 0.21f;
  if (strlib::EqualFixed(c, "B")) return 0.34f;
  if (strlib::EqualFixed(c, "D")) return 0.76f;
  return 0.49f;
}

void EURBCV(int ipos, std::string_view type, float unitLen, std::string_view fab, float fy, float e,
            strlib::FText<2>& cy, strlib::FText<2>& cz) {
  const char* y = "C";
  const char* z = "C";
  const bool high = EurFyRef(nullptr, fy, e) >= 425.7f, rolled = EurRolled(fab);
  if (strlib::EqualFixed(type, "GIORHR")) {
    const float hb = EurGeo(1, ipos) / std::max(EurGeo(3, ipos), EurGeo(5, ipos));
    const float tf = std::max(EurGeo(4, ipos), EurGeo(6, ipos)) / unitLen;
    if (!rolled) {
      y = tf > 0.04f ? "C" : "B";
      z = tf > 0.04f ? "D" : "C";
    } else if (hb <= 1.2f && tf > 0.1f) {
      y = z = high ? "C" : "D";
    } else if (hb <= 1.2f || tf > 0.04f) {
      y = high ? "A" : "B";
      z = high ? "A" : "C";
    } else {
      y = high ? "A0" : "A";
      z = high ? "A0" : "B";
    }
  } else if (strlib::EqualFixed(type, "GBOX")) {
    if (rolled) {
      y = z = "A";
    } else {
      y = EurGeo(5, ipos) / std::max(EurGeo(4, ipos), EurGeo(3, ipos)) < 30.0f ? "C" : "B";
      z = EurGeo(1, ipos) / EurGeo(2, ipos) < 30.0f ? "C" : "B";
    }
  } else if (strlib::EqualFixed(type, "GPIPE")) {
    y = z = "A";
  }
  cy.assign(y);
  cz.assign(z);
}

void EURCLS(int ipos, const EurMember& m, const EurForces& f, std::string_view fab, int elast, EurSection& s) {
  const float fy = kvmpro.smat[Kvmpro::At(6, ipos)], eps = EurEps(m, ipos);
  const bool rolled = EurRolled(fab);
  s.fyred = fy;
  int web = 3, flange = 3;
  if (strlib::EqualFixed(m.type, "GPIPE")) {
    const float d = EurGeo(2, ipos), t = EurGeo(3, ipos), e2 = eps * eps, dt = d / t;
    web = dt <= 50.0f * e2 ? 1 : dt <= 70.0f * e2 ? 2 : dt <= 90.0f * e2 ? 3 : 4;
    flange = web;
    const float rm = d / 2.0f - t / 2.0f;
    s.tau = f[3] / (2.0f * numlb::kPiSingle * t * rm * rm);
    s.fyred = TorsionReducedStrength(fy, s.tau);
  } else if (strlib::EqualFixed(m.type, "GBOX")) {
    const EurBox x = EurBoxData(ipos, rolled);
    const float tm = (x.tt + x.tb) / 2.0f;
    s.tau = f[3] / (2.0f * tm * (x.h - tm) * (x.b - x.tw));
    s.fyred = TorsionReducedStrength(fy, s.tau);
    const float sn = f[0] / EurPro(2, ipos), k = f[4] / EurPro(4, ipos);
    const float stop = sn - k * (x.h - x.zc - x.tt), sbot = sn + k * (x.zc - x.tb);
    web = EurWebClass(stop, sbot, x.cw / x.tw, eps, f[0] / (2.0f * x.tw * s.fyred), x.d, x.zc, x.h, x.d);
    flange = std::max(EurBoxFlangeClass(sn, -k * (x.h - x.zc - x.tt / 2.0f), x.cf / x.tt, eps),
                      EurBoxFlangeClass(sn, k * (x.zc - x.tb / 2.0f), x.cf / x.tb, eps));
  } else if (strlib::EqualFixed(m.type, "GIORHR")) {
    const EurIh x = EurIhData(ipos);
    const float sn = f[0] / EurPro(2, ipos), k = f[4] / EurPro(4, ipos);
    const float stop = sn - k * (x.h - x.zc - x.tt), sbot = sn + k * (x.zc - x.tb);
    web = EurWebClass(stop, sbot, x.d / x.tw, eps, f[0] / (x.tw * fy), x.hw, x.zc, x.h, x.d);
    const float kz = std::fabs(f[5]) / EurPro(5, ipos);
    flange = std::max(EurOutstandClass(sn - k * (x.h - x.zc - x.tt / 2.0f), kz * x.bt / 2.0f, x.ct, eps, rolled),
                      EurOutstandClass(sn + k * (x.zc - x.tb / 2.0f), kz * x.bb / 2.0f, x.cb, eps, rolled));
  }
  if (elast == 1) {
    web = std::max(web, 3);
    flange = std::max(flange, 3);
  }
  s.iclass = {web, flange, std::max(web, flange)};
}

void EURRES(int ipos, const EurMember& m, const EurForces& f, float gm, EurSection& s) {
  s.resist.fill(0.0f);
  s.eccen = 0.0f;
  s.tw = 0.0f;
  const bool rolled = EurRolled(m.fab);
  const float fyd = s.fyred / gm, a = EurPro(2, ipos);
  if (strlib::EqualFixed(m.type, "GPIPE")) {
    const float wply = 2.0f * EurPro(14, ipos), wplz = 2.0f * EurPro(15, ipos), av = 2.0f * a / numlb::kPiSingle;
    EurResistances(fyd, a, av, wply, wplz, 1.0f, EurElasticRatio(s.iclass[2], EurPro(8, ipos), wply),
                   EurElasticRatio(s.iclass[2], EurPro(9, ipos), wplz), s);
    s.R(6) = av;
  } else if (strlib::EqualFixed(m.type, "GBOX")) {
    EurBoxResist(ipos, m, f, gm, rolled, s);
  } else if (strlib::EqualFixed(m.type, "GIORHR")) {
    EurIhResist(ipos, m, f, gm, rolled, s);
  } else if (strlib::EqualFixed(m.type, "GCHANR")) {
    const float h = EurGeo(1, ipos), tw = EurGeo(2, ipos), b = EurGeo(3, ipos), tf = EurGeo(4, ipos), r = EurGeo(9, ipos);
    const float av = rolled ? a - 2.0f * b * tf + (tw + r) * tf : tw * (h - 2.0f * tf);
    EurResistances(fyd, a, av, EurPro(8, ipos), EurPro(9, ipos), 1.0f, 1.0f, 1.0f, s);
    s.R(6) = av;
    s.tw = tw;
  } else {
    // General beams and bars: the section moduli stand for the plastic ones.
    EurResistances(fyd, a, EurPro(11, ipos), EurPro(8, ipos), EurPro(9, ipos), 1.0f, 1.0f, 1.0f, s);
    s.R(6) = fyd / std::sqrt(3.0f) * EurPro(10, ipos);
  }
}

}  // namespace kolvanter::checks
