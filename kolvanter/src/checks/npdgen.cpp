// The NPD-NS3472 stability check of I, H, box, channel and general
// sections: flexural (and flexural-torsional) buckling strengths, the
// lateral buckling resistance of the compression flange, and the two
// interaction sums of the member, in one row.  Single precision with the
// constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/npd.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

constexpr std::int32_t kNpdGeneralFields[20][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                   {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},
                                                   {2, 8}, {3, 2}, {3, 5}, {3, 6}, {3, 7}, {3, 8}};

float Geo(int k, int i) { return kvmpro.sgeo[Kvmpro::At(k, i)]; }
float Pro(int k, int i) { return kvmpro.spro[Kvmpro::At(k, i)]; }
float Mat(int k, int i) { return kvmpro.smat[Kvmpro::At(k, i)]; }

// The warping constant of a channel h, tw, b, tf.
float ChannelWarping(float h, float tw, float b, float tf) {
  const float hp = h - tf, bp = b - tw / 2.0f;
  return hp * hp * bp * bp * bp * tf * (3.0f * bp * tf + 2.0f * hp * tw) / (12.0f * (6.0f * bp * tf + hp * tw));
}

// Flexural buckling strengths FKY, FKZ of the section at position K, with
// the flexural-torsional reduction of mono-symmetric I and channel
// sections.
void FLXBUC(MemberRunContext& c, int k, float& fky, float& fkz) {
  const std::string_view type = c.Mtxt(14).view();
  const float e = Mat(1, k), fy = Mat(6, k);
  const float a = Pro(2, k), iy = Pro(4, k), iz = Pro(5, k), git = e * Pro(3, k) / 2.6f;
  const float lky = c.Mdat(4) * c.Mdat(6), lkz = c.Mdat(5) * c.Mdat(7), lb = c.Mdat(1);
  const float alphaY = NpdCurveAlpha(c.Mtxt(1).view()), alphaZ = NpdCurveAlpha(c.Mtxt(2).view());
  float chiT = 1.0f;
  bool torsional = false;
  float ecc = 0.0f, ip = 0.0f, iw = 0.0f, sigE = 0.0f;
  if (strlib::EqualFixed(type, "GIORHR")) {
    const float h = Geo(1, k), tw = Geo(2, k), bt = Geo(3, k), tt = Geo(4, k), bb = Geo(5, k), tb = Geo(6, k);
    if (!(std::fabs(bt - bb) < 0.001f * bt && std::fabs(tt - tb) < 0.001f * tt)) {
      const float zt = h - tt / 2.0f, hw = h - tt - tb, zw = hw / 2.0f + tb, zb = tb / 2.0f, hf = zt - zb;
      const float ap = tt * bt + tw * hw + tb * bb;
      const float zc = (tt * bt * zt + tw * hw * zw + tb * bb * zb) / ap;
      const float bt3 = bt * bt * bt, bb3 = bb * bb * bb;
      const float zs = hf * tt * bt3 / (tb * bb3 + tt * bt3) + tb / 2.0f;
      ecc = zc - zs;
      const float i1 = bt3 * tt / 12.0f, i2 = bb3 * tb / 12.0f;
      iw = hf * hf * i1 * i2 / iz;
      ip = iy + iz;
      sigE = numlb::kPiSingle * numlb::kPiSingle * e * iz / (a * lkz * lkz);
      torsional = true;
    }
  } else if (strlib::EqualFixed(type, "GCHANR")) {
    const float h = Geo(1, k), tw = Geo(2, k), b = Geo(3, k), tf = Geo(4, k);
    const float hp = h - tf, hw = h - 2.0f * tf, ap = 2.0f * tf * b + hw * tw;
    const float yc = (2.0f * tf * b * b + hw * tw * tw) / (2.0f * ap), bp = b - tw / 2.0f;
    ecc = -(yc - tw / 2.0f) - bp / (2.0f * (1.0f + tw * hp / (6.0f * tf * bp)));
    ip = iy + iz;
    iw = ChannelWarping(h, tw, b, tf);
    sigE = numlb::kPiSingle * numlb::kPiSingle * e * iy / (a * lky * lky);
    torsional = true;
  }
  if (torsional) {
    const float sigT = (git + numlb::kPiSingle * numlb::kPiSingle * e * iw / (lb * lb)) / ip;
    const float beta = 1.0f - ecc * ecc * a / ip;
    const float sum = sigE + sigT;
    const float sigTF = (sum - std::sqrt(sum * sum - 4.0f * beta * sigE * sigT)) / (2.0f * beta);
    const float lamT = std::sqrt(fy / sigTF);
    if (lamT >= 0.2f) chiT = BucklingChi(std::max(alphaY, alphaZ), lamT);
  }
  const float root = std::sqrt(fy / e) / numlb::kPiSingle;
  float chiY = BucklingChi(alphaY, lky / std::sqrt(iy / a) * root);
  float chiZ = BucklingChi(alphaZ, lkz / std::sqrt(iz / a) * root);
  if (strlib::EqualFixed(type, "GIORHR") || strlib::EqualFixed(type, "GUSYI")) chiZ = std::min(chiZ, chiT);
  if (strlib::EqualFixed(type, "GCHANR")) chiY = std::min(chiY, chiT);
  fky = chiY * fy;
  fkz = chiZ * fy;
}

// The lateral buckling resistance SIGV of the section at position K for
// the governing moment M about y.
void LATBUC(MemberRunContext& c, int k, float m, float& sigv) {
  const std::string_view type = c.Mtxt(14).view();
  const float e = Mat(1, k), fy = Mat(6, k);
  const float iz = Pro(5, k), git = e * Pro(3, k) / 2.6f, wy = Pro(8, k);
  const float kappa = numlb::kPiSingle / c.Mdat(1), cb = c.Mdat(3);
  float a = 0.0f, b = 1.0f;
  if (strlib::EqualFixed(type, "GIORHR")) {
    const float h = Geo(1, k), bt = Geo(3, k), tt = Geo(4, k), bb = Geo(5, k), tb = Geo(6, k);
    const float hs = h - (tt + tb) / 2.0f;
    const float i1 = bt * bt * bt * tt / 12.0f, i2 = bb * bb * bb * tb / 12.0f;
    const float iw = hs * hs * i1 * i2 / iz;
    float di = i1 - i2;
    if (m < 0.0f) di = -di;
    a = kappa * h * di * std::sqrt(e * iz / git) / (2.0f * iz);
    b = std::sqrt(1.0f + kappa * kappa * e * iw * (1.0f + h * h * di * di / (4.0f * iw * iz)) / git);
  } else if (strlib::EqualFixed(type, "GCHANR")) {
    const float iw = ChannelWarping(Geo(1, k), Geo(2, k), Geo(3, k), Geo(4, k));
    b = std::sqrt(1.0f + kappa * kappa * e * iw / git);
  }
  const float sigE = cb * kappa * std::sqrt(e * iz * git) * (b + a) / wy;
  const float lam2 = fy / sigE;
  if (strlib::EqualFixed(c.Mtxt(3).view(), "ROLLED"))
    sigv = fy / std::sqrt(1.0f + lam2 * lam2);
  else
    sigv = fy / std::pow(1.0f + lam2 * std::sqrt(lam2), 0.6667f);
}

// EQVMOM of force component K at p1, pm and p2.
void MemberMoment(const std::array<float, 6>& f1, const std::array<float, 6>& fm, const std::array<float, 6>& f2,
                  int k, float& meq, float& mmax) {
  const std::size_t q = static_cast<std::size_t>(k);
  const std::array<float, 3> m = {f1[q], fm[q], f2[q]};
  EQVMOM(m, meq, mmax);
}

}  // namespace

void SNPDGE(MemberRunContext& c) {
  c.ufmax = 0.0f;
  c.Pmsg(1).assign("");
  const NpdPositions at = NpdMemberPositions(c);
  const int pm = at.pm;
  // The leaves read the member's second position; a member of one
  // position has no second, and takes its middle one.
  const int kb = c.npos >= 2 ? 2 : pm;
  const std::string_view type = c.Mtxt(14).view();
  const float e = Mat(1, pm), fy = Mat(6, pm);
  const float area = Pro(2, pm), iy = Pro(4, pm), iz = Pro(5, pm), wy = Pro(8, pm), wz = Pro(9, pm);
  const float lb = c.Mdat(1), cb = c.Mdat(3), gm = c.Mdat(15);
  const float lky = c.Mdat(4) * c.Mdat(6), lkz = c.Mdat(5) * c.Mdat(7);
  const float cmy = c.Mdat(8), cmz = c.Mdat(9);
  const bool manual = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  const float ney = numlb::kPiSingle * numlb::kPiSingle * e * iy / (lky * lky * gm);
  const float nez = numlb::kPiSingle * numlb::kPiSingle * e * iz / (lkz * lkz * gm);
  const bool lateral = (strlib::EqualFixed(type, "GBEAMG") || strlib::EqualFixed(type, "GIORHR") ||
                        strlib::EqualFixed(type, "GCHANR")) &&
                       iz < iy && cb >= 1.0e-5f && lb >= 1.0e-5f;
  float best = -1.0f, sk = 0.0f, sv = 0.0f;
  bool row = false;
  std::array<float, 6> f1{}, fm{}, f2{};
  for (int j = 1; j <= c.nphase; ++j) {
    const float sa = NpdPhase(at, j, f1, fm, f2);
    float u = 0.0f, ua = 0.0f, umy = 0.0f, umz = 0.0f, myeq = 0.0f, mzeq = 0.0f, meq = 0.0f, mmax = 0.0f;
    bool checked = false;
    if (sa < 0.0f) {
      float fky = 0.0f, fkz = 0.0f;
      FLXBUC(c, kb, fky, fkz);
      const float uay = gm * std::fabs(sa) / fky, uaz = gm * std::fabs(sa) / fkz;
      MemberMoment(f1, fm, f2, 5, meq, mmax);
      mzeq = std::fabs(manual ? cmz * mmax : meq);
      const float n = std::fabs(sa) * area;
      if (n / ney >= 1.0f || n / nez >= 1.0f) {
        NpdNoResult(c, rowstore::kEulerFailure);
        break;
      }
      const float ny = n / ney, nz = n / nez;
      const float kyy = 1.0f / (1.0f - ny * fky / fy), kzz = 1.0f / (1.0f - nz * fkz / fy);
      const float kzy = ((1.0f - ny) / (1.0f - nz)) / (1.0f - ny * fky / fy);
      const float kyz = ((1.0f - nz) / (1.0f - ny)) / (1.0f - nz * fkz / fy);
      const float umzy = gm * kzy * mzeq / (fy * wz), umzz = gm * kzz * mzeq / (fy * wz);
      float umyy = 0.0f, umyz = 0.0f;
      MemberMoment(f1, fm, f2, 4, meq, mmax);
      if (!lateral) {
        myeq = std::fabs(manual ? cmy * mmax : meq);
        umyy = gm * kyy * myeq / (fy * wy);
        umyz = gm * kyz * myeq / (fy * wy);
      } else {
        if (manual) mmax *= cmy;
        myeq = std::fabs(mmax);
        LATBUC(c, kb, mmax, sv);
        umyy = gm * kyy * std::fabs(mmax) / (sv * wy);
        umyz = gm * kyz * std::fabs(mmax) / (sv * wy);
      }
      const float uy = uay + umyy + umzy, uz = uaz + umyz + umzz;
      if (uy <= uz) {
        u = uz;
        ua = uaz;
        umy = umyz;
        umz = umzz;
      } else {
        u = uy;
        ua = uay;
        umy = umyy;
        umz = umzy;
      }
      sk = std::min(fky, fkz);
      checked = true;
    } else if (lateral) {
      MemberMoment(f1, fm, f2, 4, meq, mmax);
      if (manual) mmax *= cmy;
      myeq = std::fabs(mmax);
      float wc = wy;
      if (strlib::EqualFixed(type, "GIORHR")) {
        const float h = Geo(1, pm), bt = Geo(3, pm), tt = Geo(4, pm), bb = Geo(5, pm), tb = Geo(6, pm);
        const float wo = iy / (h - iy / std::fabs(wy));
        const bool swap = bb * tb < bt * tt;
        const float top = swap ? wo : wy, bottom = swap ? wy : wo;
        wc = mmax >= 0.0f ? top : bottom;
      }
      if (myeq / wc - sa > 0.0f) {
        LATBUC(c, kb, mmax, sv);
        ua = 0.0f;
        umy = (std::fabs(mmax) / std::fabs(wc) - sa) * gm / sv;
        MemberMoment(f1, fm, f2, 5, meq, mmax);
        mzeq = std::fabs(mmax);
        umz = gm * mzeq / (fy * wz);
        u = ua + umy + umz;
        checked = true;
      }
    }
    if (!checked) {
      if (!row) TubeNote(c, 1, kTubeTension, 0.0f);
      continue;
    }
    NpdRaiseMember(c, u);
    if (!(u > best)) continue;
    best = u;
    const float slots[20] = {u,   ua,        sa,        myeq, sk,  ney,       c.Mdat(4), c.Mdat(6), umy, fy,
                             mzeq, sv,       nez,       c.Mdat(5), c.Mdat(7), umz, lb, cb, 0.0f, 0.0f};
    NpdMemberRow(c, j, slots, u, false);
    row = true;
  }
  PutTubeFields(c, kNpdGeneralFields);
  c.npos = 1;
}

}  // namespace kolvanter::checks
