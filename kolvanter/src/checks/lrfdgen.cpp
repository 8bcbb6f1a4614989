// The load-and-resistance-factor yield and stability checks of general
// beam and bar sections: stress point by stress point with the bending
// stresses reduced by the elastic over the plastic modulus (yield), and
// the amplified beam-column interaction of the extreme-fibre stresses with
// lateral-torsional buckling (stability).  Single precision with the
// constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/lrfdcaps.h"
#include "kolvanter/src/checks/plate.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// Turns the stresses of general sections into usage ratios. YAALGE walks eight stress points per
// phase, tracks the worst normal, shear and combined usage separately, and keeps the phase with
// the largest of them as the row of the position; GenLrfdShear merges the shear components at each
// point. SAALGE takes one "MAX" stress set instead, passes over phases without axial compression,
// and feeds the strengths from LTBLIM and NSGEN to LrfdCornerInteraction. Both reset c.ufmax first
// and write their fields after the last position.
constexpr std::int32_t kGenLrfdYieldFields[16][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                                      {1, 7}, {1, 8}, {2, 1}, {2, 2}, {2, 3}, {2, 4},
                                                      {2, 5}, {2, 6}, {2, 7}, {2, 8}};

// The shear stress TAU of a point by its way of adding WAY and the
// normalised shear TAUC over C; false for an unknown way (both zero).
bool GenLrfdShear(std::int32_t way, float txy, float txz, float ttx, float c, float& tau, float& tauc) {
  tau = tauc = 0.0f;
  switch (way) {
    case 1:
      tau = std::fabs(txy + txz + ttx);
      tauc = (txy + txz + ttx) / c;
      return true;
    case 2:
      // Torsion adds to txy alone and txz acts across it: tau is the larger of the two, tauc their
      // resultant over c. With txy = 3, ttx = 1 and txz = 3, tau is 4 and tauc is 5 / c.
      tau = std::max(std::fabs(txy + ttx), std::fabs(txz));
      tauc = std::sqrt((txy + ttx) * (txy + ttx) + txz * txz) / c;
      return true;
    case 3:
      tau = std::max(std::fabs(txz + ttx), std::fabs(txy));
      tauc = std::sqrt((txz + ttx) * (txz + ttx) + txy * txy) / c;
      return true;
    case 4:
      // Torsion adds by magnitude. The single components are tried too because opposite signs
      // cancel in the sum: txy = 5, txz = -3, ttx = 1 give max(3, 6, 4) = 6.
      tau = std::max({std::fabs(txy + txz) + std::fabs(ttx), std::fabs(txy) + std::fabs(ttx),
                      std::fabs(txz) + std::fabs(ttx)});
      tauc = (std::fabs(txy + txz) + std::fabs(ttx)) / c;
      return true;
    default:
      return false;
  }
}

}  // namespace

void YAALGE(MemberRunContext& c) {
  c.ufmax = 0.0f;
  // Without the settings the checks take the column strength off and the
  // combined-stress floor on.
  std::int32_t usefc = 0, sct = 1;
  setlb::DAGEIC("LRFD USE FC", usefc);
  setlb::DAGEIC("LRFD SCT H2", sct);
  const float phit = c.resfac[5], phic = c.resfac[6], phib = c.resfac[7], phiv = c.resfac[8];
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int p = 1; p <= c.npos; ++p) {
    const float fy = LrSmat(6, p);
    const float sy = LrSpro(8, p), sz = LrSpro(9, p);
    // Held between the elastic modulus and 1.5 times it, so the factor sy / zy below stays between
    // 2/3 and 1. With sy = 100, a doubled property of 112 is kept and one of 180 becomes 150.
    const float zy = std::clamp(2.0f * LrSpro(14, p), sy, 1.5f * sy);
    const float zz = std::clamp(2.0f * LrSpro(15, p), sz, 1.5f * sz);
    const float pt = phit * fy, mb = phib * fy, vn = 0.6f * phiv * fy, cv = 0.6f * phiv;
    float pc = phic * fy;
    c.Pmsg(p).assign("");
    float best = -1.0f;
    for (int k = 1; k <= c.nphase; ++k) {
      float ufn = -1.0f, ufv = -1.0f, ufc = -1.0f, u = -1.0f;
      float sa = 0.0f, sby = 0.0f, sbz = 0.0f, pn = 0.0f, taug = 0.0f, qg = 0.0f;
      std::string nn(8, ' '), nv(8, ' '), nc(8, ' ');
      for (int h = 1; h <= 8; ++h) {
        const std::string point = std::to_string(h) + " ";
        stress::CODSTR("YIELD", p, point, k, s, ipnt);
        const float a = s[0];
        float by = s[4], bz = s[5];
        if (a < 0.0f && usefc == 1) {
          float fcr = 0.0f, fbn = 0.0f;
          NSGEN("USEFC", p, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "", c.mdat, fcr, fbn);
          pc = phic * fcr;
        }
        // Points 1 to 4 have both bending stresses reduced, 5 and 7 only by, 6 and 8 only bz.
        if (h <= 4 || h == 5 || h == 7) by = by * sy / zy;
        if (h <= 4 || h == 6 || h == 8) bz = bz * sz / zz;
        const float pnh = a < 0.0f ? pc : pt;
        // The sum is signed, so bending that opposes the axial stress relieves the point; the
        // magnitude is taken only at the end.
        float un = std::fabs(a / pnh + by / mb + bz / mb);
        if (sct == 1) un = std::max(un, std::fabs(a + by + bz) / (phit * fy));
        if (un > ufn) {
          ufn = un;
          sa = a;
          sby = by;
          sbz = bz;
          pn = pnh;
          nn = PlatePointName(point);
        }
        // The table is flat with kMaxHotSpots entries per position, and p and h count from 1: p =
        // 2, h = 3 reads entry kMaxHotSpots + 2.
        const std::int32_t way =
            stress::kvfsar.iadd[static_cast<std::size_t>(session::kMaxHotSpots * (p - 1) + (h - 1))];
        float tau = 0.0f, tauc = 0.0f;
        if (!GenLrfdShear(way, s[1], s[2], s[3], cv, tau, tauc)) {
          notika::MSGPUT("YAALGE: Error in ADDWAY");
          notika::MSGUSE(2);
        }
        if (tau / vn > ufv) {
          ufv = tau / vn;
          taug = tau;
          nv = PlatePointName(point);
        }
        // Each stress is divided by its strength as a fraction of fy, so the result compares with
        // fy itself. With fy = 50 and pnh = 45, a = 18 alone counts as 20; with tauc = 15, q is 25
        // and the usage 0.5.
        const float sn = a / (pnh / fy) + (by + bz) / (mb / fy);
        const float q = std::sqrt(sn * sn + tauc * tauc);
        if (q / fy > ufc) {
          ufc = q / fy;
          qg = q;
          nc = PlatePointName(point);
        }
        u = std::max({ufn, ufv, ufc});
      }
      if (rowstore::UsageGoverns(u, c.ufmax)) {
        c.ufmax = u;
        c.iworst = p;
      }
      // Only a strictly larger usage replaces the row, so on a tie the earlier phase stays.
      // Starting best at -1 lets a phase with zero usage still write one.
      if (!(u > best)) continue;
      best = u;
      // The sixteen values run parallel to kGenLrfdYieldFields, so a change to one needs the
      // other. mb stands twice because both bending axes share one strength.
      const float slots[16] = {ufn, ufv, ufc, sa, sby, sbz, taug, qg, 0.0f, 0.0f, 0.0f, pn, mb, mb, vn, fy};
      PutTubeRow(c, p, k, slots, u);
      c.Rtxt(9, p).assign(nn);
      c.Rtxt(10, p).assign(nv);
      c.Rtxt(11, p).assign(nc);
      if (u > 1.0f) c.Pmsg(p).assign("**Fail**");
    }
  }
  PutTubeFields(c, kGenLrfdYieldFields);
}

void SAALGE(MemberRunContext& c) {
  c.ufmax = 0.0f;
  bool euler = false;
  std::int32_t sct = 1;
  setlb::DAGEIC("LRFD SCT H2", sct);
  const float lb = c.Mdat(1);
  std::int32_t mid = 1, st = 0;
  access::CHKPOS(c.imem, 0.5f, mid, st);
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int p = 1; p <= c.npos; ++p) {
    c.Pmsg(p).assign("");
    float best = -1.0f;
    bool written = false;
    for (int k = 1; k <= c.nphase; ++k) {
      stress::CODSTR("STABILITY", p, "MAX", k, s, ipnt);
      // Zero axial stress counts as tension here. The note is held back once a compressed phase
      // has written its row.
      if (s[0] >= 0.0f) {
        if (!written) TubeNote(c, p, kTubeTension, 0.0f);
        continue;
      }
      float rz = 0.0f, xlr = 0.0f, xmr = 0.0f;
      std::array<float, 3> slend{};
      ClassText ltbcls;
      LTBLIM(p, lb, rz, slend, ltbcls, xlr, xmr);
      LrfdCompressed n;
      n.cb = LrfdMomentGradient(c, mid, k);
      NSGEN("STABILITY", p, rz, xlr, xmr, lb, n.cb, ltbcls.view(), c.mdat, n.fcr, n.fby);
      n.fbz = n.fby;
      if (!LrfdCornerInteraction(c, p, k, {"MAX"}, n, sct == 1, euler, best, written)) break;
    }
  }
  LrfdStabilityFields(c);
}

}  // namespace kolvanter::checks
