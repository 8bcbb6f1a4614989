// The checks of cylinder/cone junctions: the junction terms every cone
// check shares, and the working-stress and LRFD checks of one junction
// for one load case.  Position 1 lies just before the junction, position 2
// just after it; the side carrying a cone section is the cone side.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

// The check of one junction; LRFD picks the load-and-resistance-factor
// rules (pressure factor, critical hoop stress, hoop allowable by the sign
// of the hoop stress, no axial-bending usage).
void ConeCheck(MemberRunContext& c, const ConeJunction& junction, bool lrfd) {
  c.ufmax = 0.0f;
  float coneMax = -1.0f, cylinderMax = -1.0f;
  for (int i = 1; i <= 2; ++i) c.Resv(7, i) = c.Resv(13, i) = 0.0f;
  const bool cone1 = IsConeSection(junction.secnm1), cone2 = IsConeSection(junction.secnm2);
  const bool small = (cone1 && junction.diam2 < junction.diam1) || (cone2 && junction.diam1 < junction.diam2);
  const float phit = c.resfac[0], phih = c.resfac[4];
  const float gamma = strlib::EqualFixed(c.limsta.view(), "NORMAL") ? 1.3f : 1.1f;
  const float p = stress::kvwpre.hpres[0];
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    const bool coneSide = i == 1 ? cone1 : cone2;
    const int j = coneSide ? 3 - i : i, k = coneSide ? i : 3 - i;
    const float d = kvmpro.sgeo[Kvmpro::At(2, j)], t = kvmpro.sgeo[Kvmpro::At(3, j)];
    const float tc = kvmpro.sgeo[Kvmpro::At(3, k)], ts = coneSide ? tc : t;
    const float fhp = lrfd ? gamma * p * (d / std::cos(junction.alpha)) * 0.5f / t : p * d * 0.5f / t;
    c.Pmsg(i).assign("");
    const float e = kvmpro.smat[Kvmpro::At(1, i)], fy = kvmpro.smat[Kvmpro::At(6, i)],
                fu = kvmpro.smat[Kvmpro::At(7, i)];
    const float fhe = 0.4f * e * t / d;
    float fhc = fy;
    if (lrfd) {
      fhc = std::min(fhe <= 0.55f * fy ? fhe : 0.7f * fy * std::pow(fhe / fy, 0.4f), fy);
    } else if (fhe <= 0.55f * fy) {
      fhc = fhe;
    } else if (fhe <= 1.6f * fy) {
      fhc = 0.45f * fy + 0.18f * fhe;
    } else if (fhe <= 6.2f * fy) {
      fhc = 1.31f * fy / (1.15f + fy / fhe);
    }
    float best = -1.0f;
    for (int n = 1; n <= c.nphase; ++n) {
      stress::CODSTR("YIELD", j, "MAX", n, s, ipnt);
      const float fa = s[0], fbres = std::sqrt(s[4] * s[4] + s[5] * s[5]);
      for (const float fb : {fbres, -fbres}) {
        float fbm = 0.0f, ftot = 0.0f, fh = 0.0f, fdelta = 0.0f, fe = 0.0f;
        CONJNC(d, t, tc, ts, fa, fb, fhp, junction.alpha, e, 0.0f, small, fbm, ftot, fh, fdelta, fe);
        float u = std::fabs(ftot) / fu, hoop = 0.0f;
        if (lrfd) {
          hoop = fh >= 0.0f ? std::fabs(fh) / (phit * fy) : std::fabs(fh) / (phih * fhc);
        } else {
          u = std::max(u, std::fabs(fa + fb) / (0.6f * fy * c.faclim));
          const bool compressed = (fa > 0.0f && !small) || (fa < 0.0f && small);
          hoop = compressed ? std::fabs(fh) / (0.5f * fhc) : std::fabs(fh) / (0.6f * fy);
        }
        u = std::max(u, hoop);
        RaiseConeMaxima(c, u, i, coneSide, coneSide ? coneMax : cylinderMax);
        if (!(u > best)) continue;
        best = u;
        const float slots[16] = {u,  fy, fu, lrfd ? 0.0f : c.faclim, fa, fbm, c.Resv(7, i), d, t, tc, fb, fh,
                                 c.Resv(13, i), junction.alpha * 180.0f / numlb::kPiSingle, ftot, fhc};
        PutTubeRow(c, i, n, slots, u);
        if (u > 1.0f) c.Pmsg(i).assign("**Fail**");
      }
    }
  }
  PutTubeFields(c, kConeFields);
}

}  // namespace

void CONJNC(float d, float t, float tc, float ts, float fa, float fb, float fhp, float alpha, float e,
            float delta, bool small, float& fbm, float& ftot, float& fh, float& fdelta, float& fe) {
  const float ta = std::tan(alpha);
  fbm = 0.6f * t * std::sqrt(d * (t + tc)) / (ts * ts) * (fa + fb) * ta;
  ftot = fa + fb + fbm;
  const float h = std::fabs(0.45f * std::sqrt(d / t) * (fa + fb) * ta);
  fh = ((fa > 0.0f && !small) || (fa < 0.0f && small)) ? -h - fhp : h - fhp;
  const float wt = std::sqrt(d * t), wc = std::sqrt(d * tc), r = 0.5f * d;
  const float in = 0.046f * (t * t * t * wt + tc * tc * tc * wc);
  const float w = 0.092f * (t * t * wt + tc * tc * wc);
  const float a = 0.55f * (t * wt + tc * wc);
  const float b = 0.55f * (wt + wc);
  fe = 3.0f * e * in / (r * r * b * t);
  // Without a tolerance there is no ring bending; a hoop stress at or
  // beyond the ring's buckling stress leaves no finite amplification.
  if (delta == 0.0f) {
    fdelta = 0.0f;
  } else if (std::fabs(fh) >= fe) {
    fdelta = std::copysign(std::numeric_limits<float>::max(), fh);
  } else {
    fdelta = fh * a * delta * r / w / (1.0f - std::fabs(fh) / fe);
  }
}

void CAAWPI(MemberRunContext& c, const ConeJunction& junction) { ConeCheck(c, junction, false); }
void CAALPI(MemberRunContext& c, const ConeJunction& junction) { ConeCheck(c, junction, true); }

}  // namespace kolvanter::checks
