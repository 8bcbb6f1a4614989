// The leaves of the load-and-resistance-factor checks: tube strengths, web
// shear and class, the strengths and lateral-torsional limits of general
// sections, the moment reduction factor, hoop buckling of tubes and the
// plate buckling factor.  None keeps state or prints.  Single precision
// with the constants as written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

float Smat(int k, int jpos) { return kvmpro.smat[Kvmpro::At(k, jpos)]; }
float Spro(int k, int jpos) { return kvmpro.spro[Kvmpro::At(k, jpos)]; }
float Sgeo(int k, int jpos) { return kvmpro.sgeo[Kvmpro::At(k, jpos)]; }

// The plastic modulus of a general section: twice the first moment of
// area, kept between Sy and 1.5 Sy.
float PlasticModulus(int jpos) {
  // The clamp needs its lower bound at or below its upper one, which holds for any Sy of zero or
  // more. With Sy 100 and a first moment of 80, the doubled value 160 is cut to 150.
  const float sy = Spro(8, jpos);
  return std::clamp(2.0f * Spro(14, jpos), sy, 1.5f * sy);
}

bool BeginsWith(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

}  // namespace

// Gives tube strengths as stresses: bending and shear for any kind, and fcn as plain yield or as a
// column strength. FXC is written on the column path only, so with "YIELD" the caller keeps
// whatever it held before.
void NSTUBE(std::string_view ckind, int jpos, std::span<const float> mdat, float& fcn, float& fbn,
            float& fvn, float& fxc) {
  fcn = fbn = fvn = 0.0f;
  const float e = Smat(1, jpos), fy = Smat(6, jpos);
  const float d = Sgeo(2, jpos), t = Sgeo(3, jpos);
  const float dt = d / t, di = d - 2.0f * t;
  const float z = (d * d * d - di * di * di) / 6.0f;
  // Z and S are the plastic and elastic moduli of the ring. Multiplying by Z / S lets fbn be
  // compared with an elastic bending stress.
  const float s = numlb::kPiSingle * (d * d * d * d - di * di * di * di) / (32.0f * d);
  const float r = e / fy;
  // The limits apply to D/t scaled by E/fy. At the first one the next formula gives 1.13 - 2.58 *
  // 0.049245 = 1.003, so the strength hardly jumps there.
  if (dt <= 0.049245f * r)
    fbn = fy * z / s;
  else if (dt <= 0.09849f * r)
    fbn = (1.13f - 2.58f * fy * d / (e * t)) * fy * z / s;
  else
    fbn = (0.94f - 0.76f * fy * d / (e * t)) * fy * z / s;
  fvn = fy / 1.7320508f;
  if (strlib::EqualFixed(ckind, "YIELD")) {
    fcn = fy;
    return;
  }
  const float fxe = 0.6f * e / dt;
  // At D/t = 60 the reduction is 1.64 - 0.23 * 2.783 = 1.00, so the curve leaves fy without a
  // step.
  fxc = dt <= 60.0f ? fy : fy * (1.64f - 0.23f * std::pow(dt, 0.25f));
  // The lower of the two local buckling stresses takes the place of yield in the column formula,
  // so a thin wall lowers both the slenderness and the strength.
  const float f = std::min(fxc, fxe);
  const float lam = (mdat[13] / numlb::kPiSingle) * std::sqrt(f / e);
  // Both forms give 0.5 f at a slenderness of the square root of 2.
  fcn = lam >= 1.4142135f ? f / (lam * lam) : (1.0f - 0.25f * lam * lam) * f;
}

void FVWEB(float a, float h, float tw, float fy, float e, float& fv, float& fvmax) {
  const float ah = a / h, lim = 260.0f / (h / tw);
  // A zero spacing means no stiffeners and must be tested first, since the other form divides by
  // (a/h) squared. For h/tw = 200 the limit is 1.3 squared = 1.69, tighter than 3; a square panel
  // that is within it gets kv = 10.
  const float kv = (a == 0.0f || ah > 3.0f || ah > lim * lim) ? 5.0f : 5.0f + 5.0f / (ah * ah);
  const float lam = h / tw, c = std::sqrt(kv * e / fy);
  if (lam <= 1.1f * c)
    fv = 0.6f * fy;
  else if (lam <= 1.37f * c)
    fv = 0.6f * fy * (1.1f * c) / lam;
  else
    fv = 0.91f * e * kv / (lam * lam);
  // Shear yield without web buckling, for stress parts that the caller does not want reduced by
  // slenderness.
  fvmax = 0.6f * fy;
}

// Classes the web by the point with the largest ratio of wtr to its compact limit. SLEND then
// holds the width ratio and both limits of that same point.
void WEBCLS(int jpos, int jphase, std::span<const std::string_view> hslist, float phib, float fy,
            float e, float wtr, std::string_view limsta, std::span<float> slend,
            strlib::FText<11>& wclass) {
  wclass.assign("COMPACT");
  std::fill_n(slend.begin(), 3, 0.0f);
  const bool quake = BeginsWith(limsta, "QUAKE"), quakeb = BeginsWith(limsta, "QUAKEB");
  float g = 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (std::string_view point : hslist) {
    stress::CODSTR("YIELD", jpos, point, jphase, s, ipnt);
    // A negative s[6] marks compression. If no point has it, the web stays COMPACT with three
    // zeros in slend.
    if (!(s[6] < 0.0f)) continue;
    // U keeps the sign of the axial stress: tension leaves the compact limit whole, compression
    // lowers it. At 0.125 the two ordinary forms give 2.468 and 2.470 times sq, so they nearly
    // meet.
    const float u = s[0] / (phib * fy), au = std::fabs(u), sq = std::sqrt(e / fy);
    float lp = 0.0f;
    if (u >= 0.0f)
      lp = quake ? 3.14f * sq : 3.76f * sq;
    else if (au <= 0.125f)
      lp = quake ? 3.14f * sq * (1.0f - 1.54f * au) : 3.76f * sq * (1.0f - 2.75f * au);
    else
      lp = quake ? 1.12f * sq * (2.33f - au) : std::max(1.12f * sq * (2.33f - au), 1.49f * sq);
    // QUAKEB also begins with QUAKE, so this must come after the general quake limits to replace
    // them.
    if (quakeb) lp = 0.64f * sq;
    const float lr = 5.7f * sq * (1.0f - 0.74f * au);
    if (wtr / lp > g) {
      g = wtr / lp;
      slend[0] = wtr;
      slend[1] = lp;
      slend[2] = lr;
      if (wtr >= lr)
        wclass.assign("SLENDER");
      else if (lp < wtr)
        wclass.assign("NON COMPACT");
    }
  }
}

// Needs rz, xlr, xmr and the class from LTBLIM. FBN is left untouched for "USEFC" and for a class
// other than PASS or FAIL; fcr is set in every case.
void NSGEN(std::string_view opt, int jpos, float rz, float xlr, float xmr, float xlb, float cb,
           std::string_view ltbcls, std::span<const float> mdat, float& fcr, float& fbn) {
  const float e = Smat(1, jpos), fy = Smat(6, jpos);
  if (!strlib::EqualFixed(opt, "USEFC")) {
    const float sy = Spro(8, jpos), ja = std::sqrt(Spro(3, jpos) * Spro(2, jpos));
    const float mp = fy * PlasticModulus(jpos);
    if (strlib::EqualFixed(ltbcls, "PASS")) {
      const float lp = 0.13f * rz * e * ja / mp;
      float mn = mp;
      // Falls linearly from mp at lp to xmr at xlr. PASS from LTBLIM means xlb is at most xlr, so
      // within this branch the divisor is positive. Cb may lift the line, but not above mp.
      if (lp < xlb) mn = std::min(cb * (mp - (mp - xmr) * (xlb - lp) / (xlr - lp)), mp);
      fbn = mn / sy;
    } else if (strlib::EqualFixed(ltbcls, "FAIL")) {
      // Elastic buckling moment. At xlb = xlr it equals cb * xmr, because LTBLIM solves xlr from
      // this same expression.
      const float mcr = 2.0f * e * cb * ja / (xlb / rz);
      fbn = std::min(mcr, mp) / sy;
    }
  }
  const auto column = [&](float klr) {
    const float lc = (klr / numlb::kPiSingle) * std::sqrt(fy / e);
    // The two forms meet at 1.5: 0.658 to the power 2.25 and 0.877 / 2.25 are both about 0.39.
    return lc <= 1.5f ? std::pow(0.658f, lc * lc) * fy : (0.877f / (lc * lc)) * fy;
  };
  fcr = std::min(column(mdat[11]), column(mdat[12]));
}

void LTBLIM(int jpos, float xlb, float& rz, std::span<float> slend, strlib::FText<11>& ltbcls,
            float& xlr, float& xmr) {
  const float e = Smat(1, jpos), fy = Smat(6, jpos), sy = Spro(8, jpos);
  const float ja = std::sqrt(Spro(3, jpos) * Spro(2, jpos));
  rz = std::sqrt(Spro(5, jpos) / Spro(2, jpos));
  xmr = fy * sy;
  xlr = 2.0f * rz * e * ja / xmr;
  // A length equal to xlr still passes, which keeps it on the linear branch of NSGEN.
  ltbcls.assign(xlr < xlb ? "FAIL" : "PASS");
  slend[0] = xlb / rz;
  // This is the lp of NSGEN divided by rz, so the three entries are all slendernesses; a change to
  // the factor 0.13 must be made in both.
  slend[1] = 0.13f * e * ja / (fy * PlasticModulus(jpos));
  slend[2] = xlr / rz;
}

void CMFACL(std::string_view cmkind, float xm1, float xm2, float fa, float fe, float phic, float& cm) {
  if (strlib::EqualFixed(cmkind, "API-A")) {
    cm = 0.85f;
    return;
  }
  if (strlib::EqualFixed(cmkind, "API-B")) {
    // Sorting by size keeps the ratio within -1 to 1 whichever end is larger. Moments 50 and 100
    // give 0.8; 50 and -100 give 0.4. Two zero moments take 0.85 and avoid the division.
    const bool firstSmaller = std::fabs(xm1) <= std::fabs(xm2);
    const float m1 = firstSmaller ? xm1 : xm2, m2 = firstSmaller ? xm2 : xm1;
    cm = m2 != 0.0f ? std::clamp(0.6f + 0.4f * m1 / m2, 0.4f, 0.85f) : 0.85f;
    return;
  }
  // Any other kind lands here. The cap of 0.85 holds until |fa| passes 0.375 of phic * fe.
  cm = std::min(1.0f - 0.4f * std::fabs(fa) / (phic * fe), 0.85f);
}

void HOOPBK(float xlh, float fy, float e, float d, float t, float& fhc, float& fhe, float& fxe) {
  const float dt = d / t, td = t / d;
  // M measures ring spacing against diameter and wall. The branches run from long to short
  // spacings, so their order matters; at 1.5 the last formula gives 0.737 / 0.921 = 0.80, the
  // constant used below it.
  const float m = (xlh / d) * std::sqrt(2.0f * d / t);
  float ch = 0.8f;
  if (m >= 1.6f * dt)
    ch = 0.44f * td;
  else if (m >= 0.825f * dt)
    ch = 0.21f * dt * dt * dt / (m * m * m * m) + 0.44f * td;
  else if (m >= 1.5f)
    ch = 0.737f / (m - 0.579f);
  fhe = 2.0f * ch * e * td;
  // The inelastic form meets the elastic one at 0.55 fy (0.7 * 0.55^0.4 = 0.551) and would pass fy
  // near fhe = 2.44 fy, hence the cap that follows.
  fhc = fhe > 0.55f * fy ? 0.7f * fy * std::pow(fhe / fy, 0.4f) : fhe;
  fhc = std::min(fhc, fy);
  fxe = 0.6f * e * td;
}

void KSIGMA(float s1, float s2, int kind, float& xksig, float& psi) {
  // Two unstressed edges count as a uniform stress.
  const auto ratio = [](float a, float b) { return b == 0.0f && a == 0.0f ? 1.0f : std::clamp(a / b, -1.0f, 1.0f); };
  // Kind 2 depends on which edge has the lower stress, so s1 and s2 may not be swapped. A division
  // by zero with a nonzero numerator becomes infinite and is clamped to 1 or -1.
  if (kind == 2) {
    if (s1 < s2) {
      psi = ratio(s2, s1);
      xksig = 0.57f - 0.21f * psi + 0.07f * psi * psi;
    } else {
      psi = ratio(s1, s2);
      xksig = psi >= 0.0f ? 0.578f / (psi + 0.34f) : 1.7f - 5.0f * psi + 17.1f * psi * psi;
    }
    return;
  }
  // For other kinds the edge order does not matter. A uniform stress gives 8.2 / 2.05 = 4.0, and
  // both forms give 7.81 at psi = 0.
  psi = ratio(std::max(s1, s2), std::min(s1, s2));
  xksig = psi >= 0.0f ? 8.2f / (psi + 1.05f) : 7.81f - 6.29f * psi + 9.78f * psi * psi;
}

}  // namespace kolvanter::checks
