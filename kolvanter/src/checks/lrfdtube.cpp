// The load-and-resistance-factor checks of tubes: yield (axial with
// bending, and shear), stability (amplified beam-column and local
// buckling interactions) and hydrostatic collapse.  Single precision
// with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

// Cells for the eleven slots of YAALPI, in the same order: the two usages come first and the shear
// strength last.
constexpr std::int32_t kLrfdYieldFields[11][2] = {{1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                   {2, 1}, {2, 4}, {2, 5}, {2, 6}, {2, 7}};
// Cells for the eighteen slots of HAALPI, matched by position.
constexpr std::int32_t kLrfdHydroFields[18][2] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 2},
    {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 2}, {3, 3}, {3, 6}};

// The cosine interaction of an axial usage X with a bending usage B; from
// X = 1 on the linear form, which meets it there.
float CosineInteraction(float x, float b) {
  // For x = 0.5 and b = 0.3 the result is 1 - 0.707 + 0.3 = 0.593.
  return x >= 1.0f ? x + b : 1.0f - std::cos(numlb::kPiSingle / 2.0f * x) + b;
}

// The compressive stress at which a tube counts as Euler-buckled: where
// the amplifier 1 - |fa|/(phi_c Fe) of the interaction reaches zero.
float EulerLimit(float fe, float phic) { return phic * fe; }

}  // namespace

// Yield check of every position and phase. Each position keeps the row of its worst phase, while
// the member maximum is raised alongside. The maximum starts at -1 so that even a usage of zero
// can count.
void YAALPI(MemberRunContext& c) {
  c.ufmax = -1.0f;
  const float phit = c.resfac[0], phic = c.resfac[1], phib = c.resfac[2], phiv = c.resfac[3];
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    c.Pmsg(i).assign("");
    float best = -1.0f;
    for (int p = 1; p <= c.nphase; ++p) {
      stress::CODSTR("YIELD", i, "MAX", p, s, ipnt);
      float fn = 0.0f, fbn = 0.0f, fvn = 0.0f, fxc = 0.0f;
      NSTUBE("YIELD", i, c.mdat, fn, fbn, fvn, fxc);
      // Tension and compression share the strength fn and differ only in the resistance factor,
      // picked by the sign of the axial stress.
      const float ufa = std::fabs(s[0]) / ((s[0] >= 0.0f ? phit : phic) * fn);
      const float ufb = std::sqrt(s[4] * s[4] + s[5] * s[5]) / (phib * fbn);
      // The cosine form lies below the axial usage when bending is small: 0.5 alone gives 0.293.
      // The maximum keeps the pure axial check in force.
      const float ufn = std::max(ufa, CosineInteraction(ufa, ufb));
      // The two transverse shears combine as a resultant, and the magnitude of s[3] is added in
      // full.
      const float fv = std::sqrt(s[1] * s[1] + s[2] * s[2]) + std::fabs(s[3]);
      const float ufv = fv / (phiv * fvn);
      const float u = std::max(ufn, ufv);
      RaiseTubeMaximum(c, u, i);
      if (!(u > best)) continue;
      best = u;
      // The bending strength appears twice because a round tube has the same one about both axes.
      const float slots[11] = {ufn, ufv, s[0], s[4], s[5], fv, 0.0f, fn, fbn, fbn, fvn};
      PutTubeRow(c, i, p, slots, u);
      c.Rtxt(7, i).assign("");
      // No clearing is needed here, as best only rises within a position: once failed, it stays
      // failed.
      if (u > 1.0f) c.Pmsg(i).assign("**Fail**");
    }
  }
  PutTubeFields(c, kLrfdYieldFields);
}

// Stability check over positions and phases. It takes the larger of a column interaction with
// amplified moments and a local buckling interaction with plain ones. A failed start of the
// lengths sets status 1 and returns before any row is written.
void SAALPI(MemberRunContext& c) {
  c.ufmax = 0.0f;
  bool euler = false;
  TubeLengths lengths;
  if (!lengths.Start(c)) {
    c.status = 1;
    return;
  }
  const float phic = c.resfac[1], phib = c.resfac[2];
  const bool manual = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  // Manual factors are read once and hold for all phases; the others are worked out anew in each
  // phase below.
  float cmy = manual ? c.Mdat(8) : 0.0f, cmz = manual ? c.Mdat(9) : 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    lengths.Locate(c, i);
    c.Pmsg(i).assign("");
    float best = -1.0f;
    c.Ufpos(i) = 0.0f;
    bool compressed = false;
    const float e = kvmpro.smat[Kvmpro::At(1, i)];
    const float r = TubeRadius(i);
    for (int p = 1; p <= c.nphase; ++p) {
      // Keep this ahead of NSTUBE and the Euler stresses: both read slendernesses from the member
      // data, which belong to the current position and phase.
      lengths.Apply(c, p, r);
      float fcn = 0.0f, fbn = 0.0f, fvn = 0.0f, fxc = 0.0f;
      NSTUBE("STABILITY", i, c.mdat, fcn, fbn, fvn, fxc);
      const float fey = numlb::kPiSingle * numlb::kPiSingle * e / (c.Mdat(12) * c.Mdat(12));
      const float fez = numlb::kPiSingle * numlb::kPiSingle * e / (c.Mdat(13) * c.Mdat(13));
      const float fe = std::min(fey, fez);
      stress::CODSTR("STABILITY", i, "MAX", p, s, ipnt);
      const float fa = s[0], fby = s[4], fbz = s[5], afa = std::fabs(fa);
      if (fa >= 0.0f) {
        // The tension note is written only while no compressed phase has given this position a
        // row, so it does not overwrite a real result.
        if (!compressed) TubeNote(c, i, kTubeTension, 0.0f);
        continue;
      }
      if (afa >= EulerLimit(fe, phic)) {
        TubeNote(c, i, rowstore::kEulerFailure, -99.0f);
        c.ufmax = -99.0f;
        euler = true;
        // Ends the phases of this position only. Later positions still get their rows, but the
        // euler flag keeps their usage from replacing -99.
        break;
      }
      const float ufa = afa / (phic * fcn), ufx = afa / (phic * fxc);
      if (!manual) {
        std::array<float, 6> f1{}, fn{};
        stress::PHSFRC(1, p, f1);
        stress::PHSFRC(c.npos, p, fn);
        CMFACL(c.Mtxt(7).view(), f1[4], fn[4], fa, fey, phic, cmy);
        CMFACL(c.Mtxt(7).view(), f1[5], fn[5], fa, fez, phic, cmz);
      }
      // Both divisors are positive because the Euler test above has already turned away any stress
      // at or beyond phic * fe for the weaker axis.
      const float ufby = std::fabs(cmy * fby / (1.0f - afa / (phic * fey))) / (phib * fbn);
      const float ufbz = std::fabs(cmz * fbz / (1.0f - afa / (phic * fez))) / (phib * fbn);
      const float ufby0 = std::fabs(fby) / (phib * fbn), ufbz0 = std::fabs(fbz) / (phib * fbn);
      const float u1 = ufa + std::sqrt(ufby * ufby + ufbz * ufbz);
      // Local buckling uses fxc without column reduction and the bending usages without cm or
      // amplifier.
      const float u2 = CosineInteraction(ufx, std::sqrt(ufby0 * ufby0 + ufbz0 * ufbz0));
      const float u = std::max(u1, u2);
      const bool local = u1 < u2;
      if (!euler) RaiseTubeMaximum(c, u, i);
      if (!(u > best)) continue;
      best = u;
      // The row shows the axial and bending usages of whichever interaction governs, so that they
      // agree with u.
      const float slots[18] = {u,          local ? ufx : ufa, fa,   fby,       fbz,
                               fey,        c.Mdat(4),         c.Mdat(6),     local ? ufby0 : ufby,
                               fcn,        fbn,               fbn,  fez,       c.Mdat(5),
                               c.Mdat(7),  local ? ufbz0 : ufbz,   cmy,       cmz};
      PutTubeRow(c, i, p, slots, u);
      c.Pmsg(i).assign(u > 1.0f ? "**Fail**" : "");
      compressed = true;
    }
  }
  PutTubeFields(c, kTubeStabilityFields);
}

// Collapse check under outside pressure. The hoop usage is fixed per position, and each phase adds
// a compression or a tension interaction, chosen by the sign of the axial stress.
void HAALPI(MemberRunContext& c) {
  c.ufmax = 0.0f;
  const float phit = c.resfac[0], phic = c.resfac[1], phib = c.resfac[2], phih = c.resfac[4];
  // Load factor on the pressure: 1.3 for the "NORMAL" limit state and 1.1 for any other.
  const float gammad = strlib::EqualFixed(c.limsta.view(), "NORMAL") ? 1.3f : 1.1f;
  const float lh = c.Mdat(2);
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    c.Pmsg(i).assign("");
    // A position above water keeps its cleared message and takes no part in the member maximum.
    if (TubeAboveWater(c, i)) continue;
    const float press = stress::kvwpre.hpres[MemberRunContext::Pos(i)];
    const float e = kvmpro.smat[Kvmpro::At(1, i)], nu = kvmpro.smat[Kvmpro::At(2, i)],
                fy = kvmpro.smat[Kvmpro::At(6, i)];
    const float d = kvmpro.sgeo[Kvmpro::At(2, i)], t = kvmpro.sgeo[Kvmpro::At(3, i)];
    float fhc = 0.0f, fhe = 0.0f, fxe = 0.0f;
    HOOPBK(lh, fy, e, d, t, fhc, fhe, fxe);
    // Hoop stress p * D / (2 t) with the load factor: a pressure of 1 on D 1000 and t 20 gives 1.3
    // * 25 = 32.5.
    const float fh = gammad * press * d / (2.0f * t);
    const float ufh = fh / (phih * fhc);
    float best = -1.0f;
    for (int p = 1; p <= c.nphase; ++p) {
      stress::CODSTR("YIELD", i, "MAX", p, s, ipnt);
      const float fa = s[0], fby = s[4], fbz = s[5];
      const float fb = std::sqrt(fby * fby + fbz * fbz);
      float u2 = 0.0f, u3 = 0.0f;
      if (fa < 0.0f) {
        // Half the hoop stress adds to compression here and is taken off the tension in the other
        // branch.
        const float fcomp = std::fabs(fa) + fb + 0.5f * fh;
        const float half = 0.5f * phih * fhe;
        // The interaction starts only once the compression passes half the factored elastic hoop
        // strength; below that the hoop usage stands alone.
        u3 = fcomp > half ? (fcomp - half) / (phic * fxe - half) + (fh / (phih * fhe)) * (fh / (phih * fhe))
                          : ufh;
      } else {
        const float a = (fa + fb - 0.5f * fh) / (phit * fy);
        const float b = fh / (phih * fhc);
        // The exponent follows the hoop strength: fhc = fy gives eta = 1, and fhc = 0.5 fy gives
        // 3.
        const float eta = 5.0f - 4.0f * fhc / fy;
        // A can turn negative when half the hoop stress exceeds fa + fb, so the cross term takes
        // its magnitude and cannot lower the usage.
        u2 = a * a + std::pow(b, 2.0f * eta) + 2.0f * nu * std::fabs(a) * b;
      }
      // Only one of u2 and u3 is set in a phase; the other stays zero and does not affect the
      // maximum.
      const float u = std::max({ufh, u2, u3});
      RaiseTubeMaximum(c, u, i);
      if (!(u > best)) continue;
      best = u;
      const float slots[18] = {u,    ufh, press, fa,   fby,  fxe, phit, phic, u2,
                               stress::kvwpre.hdepth[MemberRunContext::Pos(i)],
                               fh,   fbz, fhc,   phih, phib, u3,  gammad, lh};
      PutTubeRow(c, i, p, slots, u);
      if (u > 1.0f) c.Pmsg(i).assign("**Fail**");
    }
  }
  PutTubeFields(c, kLrfdHydroFields);
}

}  // namespace kolvanter::checks
