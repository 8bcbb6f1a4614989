// The formula leaves of the NOR-EURO member check: the interaction of
// axial force and biaxial bending of a cross-section, the equivalent
// uniform moment factor and the elastic critical moment of lateral-
// torsional buckling.  They keep nothing between calls.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/eurocode.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

// A plastic reduction ratio: at most 1, a negative one 0.01.
float EurRatio(float r) { return r < 0.0f ? 0.01f : std::min(r, 1.0f); }

// The label of TENSION form T, compression form C.
void EurLabel(strlib::FText<8>& label, bool compression, std::string_view t, std::string_view c) {
  label.assign(compression ? c : t);
}

// The end moments of larger (MA, M1 on a tie) and smaller magnitude and
// their ratio.  Ends without moment take 1.0E-10 with the sign of the
// middle moment MM, so that a member loaded in span only gets the same
// factor whichever way it bends.
void EurEnds(float m0, float mm, float m1, float& ma, float& mb, float& psi) {
  // Both values keep their sign; only the magnitudes are compared.
  ma = std::fabs(m0) > std::fabs(m1) ? m0 : m1;
  mb = std::fabs(m0) > std::fabs(m1) ? m1 : m0;
  if (std::fabs(ma) < 1.0e-10f) ma = mm < 0.0f ? -1.0e-10f : 1.0e-10f;
  // The ratio stays within -1 and 1, because the replacement above can only raise the magnitude of
  // ma. Ends without moment give 0.
  psi = mb / ma;
}

void EurPlastic(std::string_view type, const EurForces& f, EurSection& s, std::array<float, 6>& usec,
                strlib::FText<8>& label) {
  const bool comp = f[0] < 0.0f, box = strlib::EqualFixed(type, "GBOX");
  const float n = std::fabs(f[0] / s.R(1)), my = std::fabs(f[4] / s.R(3)), mz = std::fabs(f[5] / s.R(4));
  float ry = 0.0f, rz = 0.0f, al = 0.0f, be = 0.0f;
  if (box) {
    ry = (1.0f - n) / (1.0f - 0.5f * s.R(13));
    rz = (1.0f - n) / (1.0f - 0.5f * s.R(14));
    al = be = std::clamp(1.66f / (1.0f - 1.13f * n * n), 1.0f, 6.0f);
  } else {
    const float a = s.R(6);
    ry = (1.0f - n) / (1.0f - 0.5f * a);
    const float q = (n - a) / (1.0f - a);
    // Axial force up to the ratio a costs no z resistance. With a = 0.4 and n = 0.7, q is 0.5 and
    // rz 0.75, while ry is 0.3 / 0.8 = 0.375.
    rz = n <= a ? 1.0f : 1.0f - q * q;
    al = 2.0f;
    be = std::max(5.0f * n, 1.0f);
  }
  // Above n = 1 the ratio turns negative and becomes 0.01, which keeps the pow arguments below
  // non-negative.
  ry = EurRatio(ry);
  rz = EurRatio(rz);
  // Slots 2 and 3 keep the plain moment ratios; slots 4 and 5 hold the terms that make up the
  // total.
  usec = {0.0f, 0.0f, my, mz, std::pow(my / ry, al), std::pow(mz / rz, be)};
  usec[0] = usec[4] + usec[5];
  EurLabel(label, comp, "    M+Ax", "    M-Ax");
  if (n > usec[0]) {
    usec[0] = usec[1] = n;
    usec[4] = usec[5] = 0.0f;
    EurLabel(label, comp, "    AxLd", "    -AxL");
  } else if (usec[0] > 1000.0f || n > 1.0f) {
    // The power terms are no usable measure here, so the total becomes the linear sum.
    usec[0] = n + my + mz;
    usec[1] = n;
    usec[4] = my;
    usec[5] = mz;
  } else if (n * n + my > usec[0]) {
    // With a = 0.5, n = 0.5, my = 0.6 and mz = 0, ry is 0.667 and the power formula gives 0.81, so
    // 0.25 + 0.6 = 0.85 governs.
    usec[0] = n * n + my;
    usec[1] = n * n;
    usec[4] = my;
    usec[5] = 0.0f;
    EurLabel(label, comp, "    My+A", "    My-A");
  } else if (n * n + mz > usec[0]) {
    usec[0] = n * n + mz;
    usec[1] = n * n;
    usec[4] = 0.0f;
    usec[5] = mz;
    EurLabel(label, comp, "    Mz+A", "    Mz-A");
  }
  const float v = std::fabs(f[2]) / s.R(5);
  if (v > 0.5f) {
    const float mn = s.R(3) * ry, w = 2.0f * v - 1.0f;
    // The y resistance falls from mn at v = 0.5 to R(12) at v = 1; at v = 0.75, three quarters of
    // the difference remain.
    const float mv = s.R(12) + (mn - s.R(12)) * (1.0f - w * w);
    const float tz = std::pow(mz / rz, be);
    const float t = std::fabs(f[4]) / mv + tz;
    if (t > usec[0]) {
      usec[0] = t;
      usec[4] = std::fabs(f[4]) / mv;
      usec[5] = tz;
      EurLabel(label, comp, "    MS+A", "    MS-A");
    }
  }
}

}  // namespace

// Reads classes and resistances from s, so EURCLS and then EURRES must have run for the same
// position and forces.
void EURINT(std::string_view type, const EurForces& f, EurSection& s, std::array<float, 6>& usec,
            strlib::FText<8>& label) {
  usec.fill(0.0f);
  const bool comp = f[0] < 0.0f;
  const bool plated = strlib::EqualFixed(type, "GIORHR") || strlib::EqualFixed(type, "GBOX");
  if (!plated && !strlib::EqualFixed(type, "GCHANR")) {
    usec[1] = std::fabs(f[0] / s.R(1));
    usec[2] = std::fabs(f[4] / s.R(3));
    usec[3] = std::fabs(f[5] / s.R(4));
    usec[0] = usec[1] + usec[2] + usec[3];
    EurLabel(label, comp, "    M+Ax", "    M-Ax");
    return;
  }
  if (plated && s.iclass[2] <= 2) {
    EurPlastic(type, f, s, usec, label);
    return;
  }
  const float v = std::fabs(f[2]) / s.R(5);
  const bool shear = v > 0.5f;
  if (shear) {
    const float rho = (2.0f * v - 1.0f) * (2.0f * v - 1.0f);
    const float fv = std::clamp(1.0f - rho * s.R(6) * s.R(6) / (4.0f * s.tw * s.R(8) * s.R(9)), 0.01f, 1.0f);
    // This overwrites the resistance in s. A second call without a new EURRES would reduce it
    // again.
    s.R(3) = fv * s.R(3);
  }
  // Channels come here too, since EURCLS leaves their classes at 3.
  if (s.iclass[2] == 3) {
    usec[1] = std::fabs(f[0] / s.R(1));
    usec[2] = std::fabs(f[4] / s.R(3));
  } else {
    usec[1] = std::fabs(f[0] / (comp ? s.R(2) : s.R(1)));
    // The shift moment is added with its sign before the absolute value, so it can raise or
    // relieve My.
    usec[2] = std::fabs((f[4] + f[0] * s.eccen) / s.R(3));
  }
  usec[3] = std::fabs(f[5] / s.R(4));
  usec[0] = usec[1] + usec[2] + usec[3];
  if (shear) EurLabel(label, comp, "    RM+A", "    RM-A");
  else EurLabel(label, comp, "    M+Ax", "    M-Ax");
}

// Moves from the end-moment factor bpsi towards 1.3 as mq / dm grows. With no end moments and mm =
// 50, mq and dm are both 50 and the result is 1.3.
void EURBTM(float m0, float mm, float m1, float& betam) {
  float ma = 0.0f, mb = 0.0f, psi = 0.0f;
  EurEnds(m0, mm, m1, ma, mb, psi);
  const float ml = (ma + mb) / 2.0f, bpsi = 1.8f - 0.7f * psi, bq = 1.3f;
  float mq = 0.0f, dm = 0.0f;
  if (ma * mb > 0.0f && ml * mm > 0.0f) {
    mq = std::fabs(ml - mm);
    // With equal signs, |ml| + mq equals |mm| once the middle exceeds the mean, so dm is the
    // largest moment. Moments 100, 50, 60 give mq = 30, dm = 100, and 1.38 - 0.3 * 0.08 = 1.356.
    dm = std::fabs(mm) <= std::fabs(ml) ? std::fabs(ma) : std::max(std::fabs(ml) + mq, std::fabs(ma));
  } else if (ma * mb > 0.0f) {
    mq = std::fabs(ml) + std::fabs(mm);
    dm = std::fabs(ma) + std::fabs(mm);
  } else {
    mq = std::fabs(ml) + std::fabs(mm);
    dm = std::fabs(ma) + std::fabs(mb);
    // The spread between opposite ends widens when the middle moment exceeds the end on its own
    // side.
    if (mm * mb > 0.0f && std::fabs(mb) < std::fabs(mm)) dm = std::fabs(ma) + std::fabs(mm);
    if (mm * ma > 0.0f && std::fabs(ma) < std::fabs(mm)) dm = std::fabs(mb) + std::fabs(mm);
  }
  betam = bpsi + (mq / dm) * (bq - bpsi);
}

void EURMCR(float m0, float mm, float m1, int ipos, const EurMember& m, bool manualC1, float& c1, float& mcr) {
  if (manualC1) {
    c1 = m.Rbk(3);
  } else {
    float ma = 0.0f, mb = 0.0f, psi = 0.0f;
    EurEnds(m0, mm, m1, ma, mb, psi);
    // Equal end moments give 1.0 and a zero smaller end 1.88; psi = -1 would give 3.8 and is
    // capped at 2.7.
    c1 = std::min(1.88f - 1.4f * psi + 0.52f * psi * psi, 2.7f);
  }
  const auto geo = [ipos](int k) { return kvmpro.sgeo[Kvmpro::At(k, ipos)]; };
  const float it = kvmpro.spro[Kvmpro::At(3, ipos)], iz = kvmpro.spro[Kvmpro::At(5, ipos)];
  const float e = kvmpro.smat[Kvmpro::At(1, ipos)];
  // Types without a branch below keep 0, leaving only the torsion term in mcr.
  float iw = 0.0f;
  if (strlib::EqualFixed(m.type, "GIORHR")) {
    const float h = geo(1), bt = geo(3), tt = geo(4), bb = geo(5), tb = geo(6);
    const float hs = h - (tt + tb) / 2.0f;
    const float i1 = bt * bt * bt * tt / 12.0f, i2 = bb * bb * bb * tb / 12.0f;
    // Flanges equal within 0.1 percent use their own dimensions alone; otherwise iz of the section
    // record enters.
    if (std::fabs(tt - tb) < 0.001f * tt && std::fabs(bt - bb) < 0.001f * bt) {
      iw = hs * hs * i1 * i2 / (i1 + i2);
    } else {
      const float bf = (mm > 0.0f ? i1 : i2) / (i1 + i2);
      iw = bf * (1.0f - bf) * iz * hs * hs;
    }
  } else if (strlib::EqualFixed(m.type, "GCHANR")) {
    const float h = geo(1), tw = geo(2), b = geo(3), tf = geo(4);
    const float hs = h - tf, bp = b - tw / 2.0f;
    iw = (hs * hs * bp * bp * bp * tf / 12.0f) * (3.0f * bp * tf + 2.0f * hs * tw) / (6.0f * bp * tf + hs * tw);
  } else if (strlib::EqualFixed(m.type, "GBOX")) {
    // The closed box of thin walls: webs b_s apart, the mean flange.
    const float h = geo(1), tw = geo(2), b = geo(5), tf = (geo(3) + geo(4)) / 2.0f, bs = b - tw;
    // When both products are equal, r is 0 and the warping term vanishes.
    const float r = (bs * bs * tw - h * b * tf) / (bs * bs * tw + h * b * tf);
    iw = (h * h / 24.0f) * (bs * bs * h * tw + b * b * b * tf) * (r * r);
  }
  // The length RBK(1) and iz are divisors here and must not be zero.
  const float l = m.Rbk(1), pl = numlb::kPiSingle / l, lp = l / numlb::kPiSingle;
  mcr = c1 * pl * pl * e * iz * std::sqrt(iw / iz + lp * lp * 0.38f * it / iz);
}

}  // namespace kolvanter::checks
