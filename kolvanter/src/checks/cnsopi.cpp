// The NORSOK N-004 check of a cylinder/cone junction, seen from both
// sides, each at its own position: local buckling of the cone, the cone
// under hydrostatic pressure, junction buckling under hoop compression and
// the yield of the junction, for both extreme fibres of every phase.
// Position 1 lies just before the junction, position 2 just after it; a
// position is on the cone when its section name begins "C1_" or "C2_".
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/norsok.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

// Computes the usage of a cylinder/cone junction once from each side and keeps the governing
// result per position. For each side the strengths come first, then every phase and both fibres
// run through the buckling, pressure and yield formulas, which compete for one running maximum. A
// fibre that raises it rewrites the position's row and its flag text. The maxima of the cone and
// the cylinder side are shared by both positions' rows. This table has one pair for each of the 23
// values of such a row, so the two must keep the same length.
constexpr std::int32_t kNorsokConeFields[23][2] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 1}, {2, 2}, {2, 3}, {2, 4},
    {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}};

float NorsokMaterialFactor(float ls) { return ls < 0.5f ? 1.15f : ls <= 1.0f ? 0.85f + 0.60f * ls : 1.45f; }

}  // namespace

void CNSOPI(MemberRunContext& c, const ConeJunction& junction) {
  c.ufmax = 0.0f;
  c.iworst = 0;
  // Below zero, so that even a usage of 0 is recorded as a maximum.
  float coneMax = -1.0f, cylinderMax = -1.0f;
  std::int32_t validity = 0, hydro = 1;
  setlb::DAGEIC("GEOMETRY VALIDITY", validity);
  setlb::DAGEIC("CALC HYDRO METHOD", hydro);
  const float alpha = junction.alpha;
  const float degrees = alpha * 180.0f / numlb::kPiSingle;
  const bool steep = degrees > 30.0f;
  const bool cone1 = IsConeSection(junction.secnm1), cone2 = IsConeSection(junction.secnm2);
  // True when the cylinder is the narrower side; it decides below which sign of the axial stress
  // puts the junction into hoop compression.
  const bool small = (cone2 && junction.diam1 < junction.diam2) || (cone1 && junction.diam2 < junction.diam1);
  const float dmax = std::max(junction.diam1, junction.diam2);
  const float ca = std::cos(alpha), ta = std::tan(alpha), sa = std::sin(alpha);
  const float p = stress::kvwpre.hpres[0];
  // Only a factor of 1.15 in MDAT(15) is replaced by the slenderness-dependent one, and then only
  // under pressure; other values are used as given.
  const bool factor115 = std::fabs(c.Mdat(15) - 1.15f) < 1.0e-4f;
  // A side that no position belongs to keeps 0 in its maximum's slot.
  for (int i = 1; i <= 2; ++i) c.Resv(9, i) = c.Resv(17, i) = 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= 2; ++i) {
    const bool coneSide = i == 1 ? cone1 : cone2;
    // KC is the cone's position and KT the cylinder's, whichever side is being checked: with the
    // cone at position 2, both passes give KC = 2 and KT = 1.
    const int kc = coneSide ? i : 3 - i, kt = coneSide ? 3 - i : i;
    const float dc = kvmpro.sgeo[Kvmpro::At(2, kc)], tc = kvmpro.sgeo[Kvmpro::At(3, kc)];
    const float ac = kvmpro.spro[Kvmpro::At(2, kc)], wc = kvmpro.spro[Kvmpro::At(8, kc)];
    const float fyc = kvmpro.smat[Kvmpro::At(6, kc)], ec = kvmpro.smat[Kvmpro::At(1, kc)];
    const float dt = kvmpro.sgeo[Kvmpro::At(2, kt)], tt = kvmpro.sgeo[Kvmpro::At(3, kt)];
    const float fyt = kvmpro.smat[Kvmpro::At(6, kt)], et = kvmpro.smat[Kvmpro::At(1, kt)];
    const float t = coneSide ? tc : tt, d = coneSide ? dc : dt;
    const float fy = coneSide ? fyc : fyt, e = coneSide ? ec : et;
    float gm = c.Mdat(15);

    const float de = dmax / ca;
    const float fcle = 2.0f * 0.3f * e * t / (coneSide ? de : dt);
    const float fcl = NorsokLocalBuckling(fy, fcle);
    const float fm = NorsokBending(dc, tc, wc, fyc, ec);

    // The hoop values from the pressure; a junction without a slant keeps
    // the ring spacing.
    float leff = c.Mdat(2);
    // The slant length of the cone caps the ring spacing: diameters 2.0 and 1.4 at 30 degrees give
    // 0.3 / 0.5 = 0.6. The test on SA also avoids a division by zero.
    if (sa > 0.0f) leff = std::min(leff, std::fabs(junction.diam1 - junction.diam2) / 2.0f / sa);
    const float dp = coneSide ? de : dt;
    // SP is the hoop stress of the pressure, positive in compression here, unlike the other
    // stresses; SQ is half of it, the axial stress from pressure on closed ends.
    const float sp = p * dp / (2.0f * t), sq = sp / 2.0f;
    // Below this threshold FHE and FH stay 0, so the divisions by them further down are kept
    // behind this flag.
    const bool pressure = sp >= 1.0e-4f * fy;
    float fhe = 0.0f, fh = 0.0f;
    if (pressure) {
      fhe = 2.0f * NorsokHoopCoefficient(leff, dp, t) * e * t / dp;
      fh = NorsokHoopStrength(fhe, fy);
    }

    c.Pmsg(i).assign("");
    // Both run over all phases and fibres of the side and are not reset between them.
    float umax = -1.0f, best = -1.0f;
    strlib::FText<8> label;
    for (int k = 1; k <= c.nphase; ++k) {
      // Both CODSTR calls fill the same S, so the cone's values must be taken out before the
      // cylinder's call.
      stress::CODSTR("YIELD", kc, "MAX", k, s, ipnt);
      const float sacone = s[0], smcone = std::sqrt(s[4] * s[4] + s[5] * s[5]);
      const float dj = dc - tc * ca;
      // Stress times section area, spread over the wall at the junction, whose mid-wall diameter
      // is DJ; the next line does the same with the section modulus.
      const float sac = sacone * ac / (numlb::kPiSingle * dj * tc);
      const float smc0 = smcone * wc / ((numlb::kPiSingle / 4.0f) * dj * dj * tc);
      stress::CODSTR("YIELD", kt, "MAX", k, s, ipnt);
      const float sat = s[0], smt0 = std::sqrt(s[4] * s[4] + s[5] * s[5]);
      for (int f = 1; f <= 2; ++f) {
        const float smc = f == 1 ? smc0 : -smc0, smt = f == 1 ? smt0 : -smt0;
        const float sc = sac + smc, sequ = sc / ca;
        const float kk = 0.6f * tt * std::sqrt(dt * (tt + tc));
        const float st = sat + smt;
        // Local bending from the kink in the wall. With DT 2.0, both walls 0.02 and 10 degrees, KK
        // is about 0.0034 and SMLT about 1.5 times ST.
        const float smlt = kk * st * ta / (tt * tt), smlc = kk * st * ta / (tc * tc);
        float shc = std::fabs(0.45f * std::sqrt(dt / tt) * st * ta);
        // Hoop stress turns compressive where the narrow cylinder is in axial compression or the
        // wide one in tension.
        if ((small && st < 0.0f) || (!small && st > 0.0f)) shc = -shc;
        if (pressure && factor115) {
          float ls = (std::fabs(sequ) / fcl) * std::sqrt(fy / fcle);
          if (fh > 0.0f) ls += (sp / fh) * (sp / fh) * std::sqrt(fy / fhe);
          gm = NorsokMaterialFactor(ls);
        } else {
          gm = c.Mdat(15);
        }
        const auto govern = [&](float u, std::string_view text) {
          // A tie keeps the earlier label, and a usage that is not a number never governs.
          if (!(u > umax)) return;
          umax = u;
          label.assign(text);
        };
        if (coneSide) {
          if (sc <= 0.0f) govern(std::fabs(sequ) / (fcl / gm), "LBU 6.64");
          if (pressure) {
            const float fclrd = fcl / gm, fhrd = fh / gm;
            const float eta = 5.0f - 4.0f * fh / fy;
            // The cap at 1 keeps the root's argument from going negative for a positive ETA. With
            // B = 0.5 and ETA = 1, PHI is sqrt(0.7725) - 0.15, about 0.73.
            const float b = std::min(sp / fhrd, 1.0f);
            const float phi = std::sqrt(1.0f + 0.09f * b * b - std::pow(b, 2.0f * eta)) - 0.3f * b;
            const float fmhrd = (fm / gm) * phi;
            // Method 0 adds the end-pressure stress SQ to the axial compression; otherwise SACONE
            // is used alone. Axial tension contributes nothing in either form.
            if (hydro == 0) {
              govern((sacone < 0.0f ? (-sacone + sq) / fclrd : 0.0f) + smcone / fmhrd, "C+H 6.44");
            } else {
              govern((sacone < 0.0f ? -sacone / fclrd : 0.0f) + smcone / fmhrd, "C+H 6.51");
            }
          }
        }
        const float sx = coneSide ? sequ + smlc : st + smlt;
        const float sh = pressure ? shc - sp : shc;
        float fcj = 0.0f, fhUsed = fh;
        // Hoop compression leads to the buckling formulas, otherwise yield is checked. FHUSED then
        // reports the hoop strength instead of the hoop stress.
        if (sh < 0.0f) {
          const float fhej = 0.8f * e * (tt / d) * (tt / d);
          const float fhj = NorsokHoopStrength(fhej, fy);
          const float etaj = 5.0f - 4.0f * fhj / fy;
          fcj = fcl;
          fhUsed = fhj;
          if (sx < 0.0f) {
            govern(std::fabs(sx) / (fcl / gm), "JBU 6.71");
            govern(std::fabs(sh) / (fhj / gm), "JBU 6.72");
          } else {
            const float a = std::fabs(sx) / (fy / gm), b = std::fabs(sh) / (fhj / gm);
            govern(a * a + std::pow(b, 2.0f * etaj) + 2.0f * 0.3f * a * b, "JBU 6.68");
          }
        } else if (sx < 0.0f) {
          // Same von Mises form as below, written with |SX|: SX = -100 and SH = 50 give 132, while
          // SX = +100 gives 87.
          govern(std::sqrt(sx * sx + sh * sh + sh * std::fabs(sx)) / (fy / gm), "YLD 6.67");
        } else {
          govern(std::sqrt(sx * sx + sh * sh - sh * sx) / (fy / gm), "YLD 6.66");
        }

        float& sideMax = coneSide ? coneMax : cylinderMax;
        if (umax > sideMax) {
          sideMax = umax;
          // Written at both positions, so that the row of position 1 also receives the maximum
          // found later for position 2's side.
          for (int q = 1; q <= 2; ++q) c.Resv(coneSide ? 9 : 17, q) = umax;
        }
        if (rowstore::UsageGoverns(umax, c.ufmax)) {
          c.ufmax = umax;
          c.iworst = i;
        }
        // UMAX only rises, so a fibre that adds nothing leaves the row and label of the governing
        // one in place.
        if (!(umax > best)) continue;
        best = umax;
        const float slots[23] = {umax, fy,   gm,   sequ, sac,  smc,     fcl, pressure ? sp : 0.0f,
                                 c.Resv(9, i), d, tc, sat, smlc, shc, fcj, pressure ? shc - sp : 0.0f,
                                 c.Resv(17, i), degrees, tt, smt, smlt, sx, fhUsed};
        PutTubeRow(c, i, k, slots, umax);
        strlib::FText<72>& flag = c.Pmsg(i);
        flag.assign(label.view());
        // Overwrites the first four characters and keeps the formula number: "JBU 6.71" becomes
        // "*Fai6.71". The angle mark comes after it and so replaces it.
        if (umax > 1.0f) std::copy_n("*Fai", 4, flag.c.begin());
        if (steep) {
          // Has to follow the row output, since it replaces the computed usage with 999.
          if (validity == 1) c.ufmax = c.Resv(1, i) = c.Ufpos(i) = 999.0f;
          std::copy_n("*Ang", 4, flag.c.begin());
        }
      }
    }
  }
  PutTubeFields(c, kNorsokConeFields);
}

}  // namespace kolvanter::checks
