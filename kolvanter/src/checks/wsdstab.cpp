// The working-stress stability check of tubes (axial compression with
// amplified bending) and their hydrostatic check (hoop buckling and its
// interaction with axial stress and bending).  Single precision with the
// constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/buckling.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

// Pair k places value k of the 18 in the HAAWPI slots array, so both must change order together.
constexpr std::int32_t kHydroFields[18][2] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 2},
    {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 2}, {3, 6}, {3, 8}};

// The safety factors of a limit state; any text but "STORM" and "QUAKE"
// takes those of "NORMAL", the largest.
struct HydroFactors {
  float sfh, sfxTension, sfxLow, sfxHigh, bendingShare;  // SFb = share*Fy/FB, or 1 for QUAKE
  bool quake;
};
HydroFactors FactorsOf(std::string_view limsta) {
  if (strlib::EqualFixed(limsta, "STORM")) return {1.5f, 1.25f, 1.25f, 1.5f, 0.75f, false};
  if (strlib::EqualFixed(limsta, "QUAKE")) return {1.2f, 1.0f, 1.0f, 1.2f, 1.0f, true};
  return {2.0f, 1.67f, 1.67f, 2.0f, 1.0f, false};
}

// The hoop buckling coefficient for the geometric parameter M and D/t.
float HoopCoefficient(float m, float dt) {
  const float td = 1.0f / dt;
  // The tests run from large M to small, so each needs only its lower bound. With D/t 50 and M 40,
  // M is below 41.25 and 0.736 / 39.364 gives 0.0187.
  if (m >= 1.6f * dt) return 0.44f * td;
  if (m >= 0.825f * dt) return 0.44f * td + 0.21f * dt * dt * dt / (m * m * m * m);
  if (m >= 3.5f) return 0.736f / (m - 0.636f);
  if (m >= 1.5f) return 0.755f / (m - 0.559f);
  return 0.8f;
}

}  // namespace

// Keeps for each position the compressed load case with the highest usage. After an Euler failure
// at any position, no later usage is allowed to raise the member's maximum.
void SAAWPI(MemberRunContext& c) {
  c.ufmax = 0.0f;
  bool euler = false;
  TubeLengths lengths;
  if (!lengths.Start(c)) {
    c.status = 1;
    return;
  }
  const bool manual = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  float cmy = manual ? c.Mdat(8) : 0.0f, cmz = manual ? c.Mdat(9) : 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    lengths.Locate(c, i);
    bool compressed = false;
    c.Pmsg(i).assign("");
    float best = -1.0f;
    c.Ufpos(i) = 0.0f;
    const float e = kvmpro.smat[Kvmpro::At(1, i)], r = TubeRadius(i);
    for (int p = 1; p <= c.nphase; ++p) {
      lengths.Apply(c, p, r);
      stress::CODSTR("STABILITY", i, "MAX", p, s, ipnt);
      const float fa = s[0], fby = s[4], fbz = s[5];
      if (fa >= 0.0f) {
        // The tension note is written only while no compressed load case has stored a row, so it
        // cannot replace a result.
        if (!compressed) TubeNote(c, i, kTubeTension, 0.0f);
        continue;
      }
      float fA = 0.0f, fB = 0.0f, fV = 0.0f;
      ALTUBE("STABILITY", c.faclim, i, c.mdat, fA, fB, fV);
      // Mdat(12) and Mdat(13) act as the slenderness about each axis: with E 29000, a ratio of 100
      // and a factor of 1 the Euler stress is 14.93.
      const float fey = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * c.Mdat(12) * c.Mdat(12)) * c.faclim;
      const float fez = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * c.Mdat(13) * c.Mdat(13)) * c.faclim;
      const float afa = std::fabs(fa);
      // Must precede the amplification: at or above the smaller Euler stress a divisor 1 - afa /
      // fey or 1 - afa / fez is zero or negative. The break keeps later load cases from storing a
      // row over the failure note.
      if (std::min(fey, fez) <= afa) {
        TubeNote(c, i, rowstore::kEulerFailure, -99.0f);
        c.ufmax = -99.0f;
        euler = true;
        break;
      }
      const float usfAx = afa / fA;
      // Computed factors can depend on the end moments and axial stress of the load case, so they
      // are formed anew for each; manual ones were read before the loops.
      if (!manual) {
        std::array<float, 6> f1{}, fn{};
        stress::PHSFRC(1, p, f1);
        stress::PHSFRC(c.npos, p, fn);
        CMFACT(c.Mtxt(7).view(), f1[4], fn[4], fa, fey, cmy);
        CMFACT(c.Mtxt(7).view(), f1[5], fn[5], fa, fez, cmz);
      }
      const float usfMy = std::fabs(cmy * fby / (1.0f - afa / fey) / fB);
      const float usfMz = std::fabs(cmz * fbz / (1.0f - afa / fez) / fB);
      const float usfTot = usfAx + std::sqrt(usfMy * usfMy + usfMz * usfMz);
      if (!euler) RaiseTubeMaximum(c, usfTot, i);
      // The negated test also skips a NaN usage. Since best starts at -1, a usage of zero still
      // stores a row.
      if (!(usfTot > best)) continue;
      best = usfTot;
      const float slots[18] = {usfTot,     usfAx,      fa,    fby,        fbz,        fey,
                               c.Mdat(4),  c.Mdat(6),  usfMy, fA,         fB,         fB,
                               fez,        c.Mdat(5),  c.Mdat(7), usfMz,  cmy,        cmz};
      PutTubeRow(c, i, p, slots, usfTot);
      c.Pmsg(i).assign(usfTot > 1.0f ? "**Fail**" : "");
      compressed = true;
    }
  }
  PutTubeFields(c, kTubeStabilityFields);
}

// Takes the largest of three usages in each load case: hoop stress alone, hoop stress with axial
// tension or compression, and the elastic interaction. Positions that TubeAboveWater reports are
// passed over.
void HAAWPI(MemberRunContext& c) {
  c.ufmax = 0.0f;
  TubeLengths lengths;
  if (!lengths.Start(c)) {
    c.status = 1;
    return;
  }
  const HydroFactors sf = FactorsOf(c.limsta.view());
  const float lh = c.Mdat(2);
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    lengths.Locate(c, i);
    c.Pmsg(i).assign("");
    if (TubeAboveWater(c, i)) continue;
    const float press = stress::kvwpre.hpres[MemberRunContext::Pos(i)];
    const float e = kvmpro.smat[Kvmpro::At(1, i)], nu = kvmpro.smat[Kvmpro::At(2, i)],
                fy = kvmpro.smat[Kvmpro::At(6, i)];
    const float d = kvmpro.sgeo[Kvmpro::At(2, i)], t = kvmpro.sgeo[Kvmpro::At(3, i)];
    const float dt = d / t, td = t / d;
    const float cc = std::sqrt(2.0f * numlb::kPiSingle * numlb::kPiSingle * e / fy);
    const float r = TubeRadius(i);
    float best = -1.0f;
    for (int p = 1; p <= c.nphase; ++p) {
      lengths.Apply(c, p, r);
      const float klr = c.Mdat(14);
      float fA = 0.0f, fB = 0.0f, fV = 0.0f;
      // A factor of 1 is passed so that the limit state enters through the safety factors alone
      // and not twice.
      ALTUBE("YIELD", 1.0f, i, c.mdat, fA, fB, fV);
      // The quotient grows from 1.667 at zero slenderness to 1.917 at cc. After the clamp it
      // therefore varies only under NORMAL, from 1.67 up; STORM gets 1.5 and QUAKE 1.2 throughout.
      float sfx = klr <= cc ? 5.0f / 3.0f + 3.0f * klr / (8.0f * cc) - klr * klr * klr / (8.0f * cc * cc * cc)
                            : 1.9166666f;
      sfx = std::clamp(sfx, sf.sfxLow, sf.sfxHigh);
      const float sfb = sf.quake ? 1.0f : sf.bendingShare * fy / fB;
      const float m = (lh / d) * std::sqrt(2.0f * d / t);
      const float ch = HoopCoefficient(m, dt);
      const float fhe = 2.0f * ch * e * td;
      // Yield is the upper end of a four-part curve. With fy 50, an fhe of 20 stays 20, 50 gives
      // 22.5 + 9 = 31.5, 200 gives 46.8, and values above 310 give 50.
      float fhc = fy;
      if (fhe <= 0.55f * fy)
        fhc = fhe;
      else if (fhe <= 1.6f * fy)
        fhc = 0.45f * fy + 0.18f * fhe;
      else if (fhe <= 6.2f * fy)
        fhc = 1.31f * fy / (1.15f + fy / fhe);
      const float fh = press * d / (2.0f * t);
      const float usf1 = fh * sf.sfh / fhc;
      if (usf1 > 1.0f) c.Pmsg(i).assign("**Fail**");
      const float fxe = 0.6f * e * td;
      float fxc = fy;
      if (dt > 60.0f && dt < 300.0f) fxc = std::min(fy * (1.64f - 0.23f * std::sqrt(std::sqrt(dt))), fxe);
      const float faa = fxe / sfx, fha = fhe / sf.sfh;
      stress::CODSTR("YIELD", i, "MAX", p, s, ipnt);
      const float fa = s[0], fby = s[4], fbz = s[5];
      const float fb = std::sqrt(fby * fby + fbz * fbz);
      // A compressed member still has a fibre in net tension when bending exceeds the axial stress
      // plus half the hoop stress; both interactions are then evaluated.
      const bool bending = fa < 0.0f && fb > std::fabs(fa) + 0.5f * fh;
      float u2t = 0.0f, u2c = 0.0f, u3 = 0.0f, usf3 = 0.0f, sfxUsed = sfx;
      if (fa >= 0.0f || bending) {
        sfxUsed = sf.sfxTension;
        const float ta = (fa + fb - 0.5f * fh) * sf.sfxTension / fy;
        const float tb = fh * sf.sfh / fhc;
        // ta can be negative, so the cross term takes its magnitude. With ta 0.434, tb 0.5 and nu
        // 0.3 the sum is 0.188 + 0.25 + 0.130, about 0.569.
        u2t = ta * ta + tb * tb + 2.0f * nu * std::fabs(ta) * tb;
        if (u2t > 1.0f) c.Pmsg(i).assign("**Fail**");
      }
      if (fa < 0.0f) {
        // Replaces the tension factor when both interactions ran, so the row of a compressed load
        // case shows the column factor.
        sfxUsed = sfx;
        u2c = (std::fabs(fa) + 0.5f * fh) * sfx / fxc + fb * sfb / fy;
        if (u2c > 1.0f) c.Pmsg(i).assign("**Fail**");
        const float fx = std::fabs(fa) + fb + 0.5f * fh;
        // Applies only above half the allowable hoop stress. With fx 20, fha 20, faa 40 and fh 5
        // the result is 10 / 30 + 0.0625 = 0.396.
        if (fx > 0.5f * fha) {
          u3 = (fx - 0.5f * fha) / (faa - 0.5f * fha) + (fh / fha) * (fh / fha);
          usf3 = u3;
          if (u3 > 1.0f) c.Pmsg(i).assign("**Fail**");
        }
      }
      const float usf2 = std::max(u2t, u2c);
      const float usfMax = std::max({usf2, usf1, u3});
      RaiseTubeMaximum(c, usfMax, i);
      if (!(usfMax > best)) continue;
      best = usfMax;
      const float slots[18] = {usfMax, usf1, press, fa,  fby, fhe, fxc, sfxUsed, usf2,
                               stress::kvwpre.hdepth[MemberRunContext::Pos(i)],
                               fh,     fbz,  fhc,   fxe, sfb, usf3, lh,  sf.sfh};
      PutTubeRow(c, i, p, slots, usfMax);
    }
  }
  PutTubeFields(c, kHydroFields);
}

}  // namespace kolvanter::checks
