// The working-stress (API-AISC-WSD) allowables of tubes and columns, the
// moment reduction factor, and the WSD yield check of tubular members.
// Single precision throughout, with the constants as written: the
// ranges of D/t and the cut of the bending allowable at Fy pick branches
// that a computation in double could move.
#include <algorithm>
#include <array>
#include <bit>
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

// The print fields of the yield check's eleven slots.
constexpr std::int32_t kYieldFields[11][2] = {{1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                               {2, 1}, {2, 4}, {2, 5}, {2, 6}, {2, 7}};

// The tube allowables formed last for the yield check and for the others,
// with the bits of what they were formed from (modulus, yield stress,
// diameter, wall, limit-state factor and, beside the yield check, the
// slenderness): the positions of a member and its load cases mostly ask
// for the same again, and get what the same sums gave.
struct TubeAllowables {
  std::array<std::uint32_t, 6> from{};
  bool formed = false;
  float fa = 0.0f, fb = 0.0f, fv = 0.0f;
};
std::array<TubeAllowables, 2> tubeAllowables;

}  // namespace

void ALTUBE(std::string_view ckind, float faclim, int jpos, std::span<const float> mdat, float& fa,
            float& fb, float& fv) {
  fa = fb = fv = 0.0f;
  const float e = kvmpro.smat[Kvmpro::At(1, jpos)], fy = kvmpro.smat[Kvmpro::At(6, jpos)];
  const float d = kvmpro.sgeo[Kvmpro::At(2, jpos)], t = kvmpro.sgeo[Kvmpro::At(3, jpos)];
  const bool yield = strlib::EqualFixed(ckind, "YIELD");
  const std::array<std::uint32_t, 6> from = {std::bit_cast<std::uint32_t>(e),      std::bit_cast<std::uint32_t>(fy),
                                             std::bit_cast<std::uint32_t>(d),      std::bit_cast<std::uint32_t>(t),
                                             std::bit_cast<std::uint32_t>(faclim),
                                             std::bit_cast<std::uint32_t>(yield ? 0.0f : mdat[13])};
  TubeAllowables& kept = tubeAllowables[yield ? 0 : 1];
  if (kept.formed && kept.from == from) {
    fa = kept.fa;
    fb = kept.fb;
    fv = kept.fv;
    return;
  }
  const float ef = e / fy, dt = d / t;
  if (dt <= 0.049245f * ef)
    fb = 0.75f * fy;
  else if (dt <= 0.09849f * ef)
    fb = (0.84f - 1.74f * fy * d / (e * t)) * fy;
  else
    fb = (0.72f - 0.58f * fy * d / (e * t)) * fy;
  if (yield) {
    fa = 0.6f * fy;
    fv = 0.4f * fy;
  } else {
    const float fxe = 0.6f * e / dt;
    const float fxc = dt <= 60.0f ? fy : fy * (1.64f - 0.23f * std::sqrt(std::sqrt(dt)));
    const float fyp = std::min({fxc, fxe, fy});
    ALCOMP(fyp, e, mdat[13], 1.0f, fa);
  }
  fa *= faclim;
  fb *= faclim;
  fv *= faclim;
  if (faclim < 1.34f && fb > fy) fb = fy;
  kept = {from, true, fa, fb, fv};
}

void ALCOMP(float fye, float e, float klr, float q, float& fa) {
  const float cc = std::sqrt(2.0f * numlb::kPiSingle * numlb::kPiSingle * e / (q * fye));
  if (klr < cc) {
    const float lam = klr / cc;
    fa = q * fye * (1.0f - lam * lam / 2.0f) /
         (5.0f / 3.0f + 3.0f * lam / 8.0f - lam * lam * lam / 8.0f);
  } else {
    fa = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * klr * klr);
  }
}

void CMFACT(std::string_view cmkind, float m1, float m2, float fact, float fe, float& cm) {
  if (strlib::EqualFixed(cmkind, "API-A")) {
    cm = 0.85f;
    return;
  }
  if (strlib::EqualFixed(cmkind, "API-B")) {
    const bool second = std::fabs(m2) > std::fabs(m1);
    const float ml = second ? m2 : m1, ms = second ? m1 : m2;
    if (ml == 0.0f) {
      cm = 0.85f;
      return;
    }
    const float r = -ms / ml;
    cm = std::clamp(0.6f - 0.4f * r, 0.4f, 0.85f);
    return;
  }
  cm = std::min(1.0f - 0.4f * std::fabs(fact) / fe, 0.85f);
}

void YAAWPI(MemberRunContext& c) {
  c.ufmax = 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    c.Pmsg(i).assign("");
    float best = -1.0f;
    for (int p = 1; p <= c.nphase; ++p) {
      stress::CODSTR("YIELD", i, "MAX", p, s, ipnt);
      float fa = 0.0f, fb = 0.0f, fv = 0.0f;
      ALTUBE("YIELD", c.faclim, i, c.mdat, fa, fb, fv);
      const float fbend = std::sqrt(s[4] * s[4] + s[5] * s[5]);
      const float usfNorm = std::fabs(s[0]) / fa + fbend / fb;
      const float fshear = std::sqrt(s[1] * s[1] + s[2] * s[2]) + std::fabs(s[3]);
      const float usfSher = fshear / fv;
      const float uf = std::max(usfNorm, usfSher);
      if (rowstore::UsageGoverns(uf, c.ufmax)) {
        c.ufmax = uf;
        c.iworst = i;
      }
      if (!(uf > best)) continue;
      best = uf;
      const float slots[11] = {usfNorm, usfSher, s[0], s[4], s[5], fshear, 0.0f, fa, fb, fb, fv};
      for (int j = 1; j <= 11; ++j) c.Resv(j, i) = slots[j - 1];
      c.Rtxt(7, i).assign("");
      c.Iphase(i) = p;
      c.Nres(i) = 11;
      if (uf > 1.0f) c.Pmsg(i).assign("**Fail**");
      c.Ufpos(i) = uf;
    }
  }
  for (int j = 1; j <= 11; ++j) {
    c.Ipf(1, j) = kYieldFields[j - 1][0];
    c.Ipf(2, j) = kYieldFields[j - 1][1];
  }
}

}  // namespace kolvanter::checks
