// The working-stress (API-AISC-WSD) yield and stability checks of general
// beam and bar sections: fixed fractions of the yield stress at eight
// stress points, and the column interaction from the extreme-fibre
// stresses of a position.  Single precision with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

// Entry j - 1 places slot j of the yield row, so the order must match the slots array in YAAWGE.
constexpr std::int32_t kGenYieldFields[16][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                                  {1, 7}, {1, 8}, {2, 1}, {2, 2}, {2, 3}, {2, 4},
                                                  {2, 5}, {2, 6}, {2, 7}, {2, 8}};
constexpr std::int32_t kGenStabFields[18][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                                 {1, 7}, {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 5},
                                                 {2, 6}, {2, 7}, {2, 8}, {3, 2}, {3, 4}, {3, 5}};

// The name field of stress point K: three blanks, the two-character name.
std::string PointName(int k) {
  // Point 3 becomes three blanks, the digit and four blanks. The caller cuts the two characters
  // from index 3 to get the name CODSTR takes.
  std::string name = "   " + strlib::IntText(k);
  name.resize(8, ' ');
  return name;
}

// The shear stress and the normalised shear of one point by its way of
// adding WAY; false for an unknown way (both zero).
bool AddShear(std::int32_t way, float txy, float txz, float ttx, float& tau, float& taun) {
  // tau is the stress compared with the shear allowable. taun is divided by 0.4 so that it can be
  // combined with normal stresses divided by their own fractions and the result compared with the
  // full yield stress.
  tau = taun = 0.0f;
  switch (way) {
    case 1:
      tau = std::fabs(txy + txz + ttx);
      taun = (txy + txz + ttx) / 0.4f;
      return true;
    case 2:
      // Torsion adds to txy, while txz acts at right angles. With txy = 3, ttx = 1 and txz = 3,
      // tau is the larger component, 4, but taun uses the resultant: 5 / 0.4 = 12.5.
      tau = std::max(std::fabs(txy + ttx), std::fabs(txz));
      taun = std::sqrt((txy + ttx) * (txy + ttx) + txz * txz) / 0.4f;
      return true;
    case 3:
      tau = std::max(std::fabs(txz + ttx), std::fabs(txy));
      taun = std::sqrt((txz + ttx) * (txz + ttx) + txy * txy) / 0.4f;
      return true;
    case 4:
      // The single components are tested as well because opposite shears cancel in the sum: txy =
      // 3, txz = -2 and ttx = 1 give 2, 4 and 3, so tau is 4.
      tau = std::max({std::fabs(txy + txz) + std::fabs(ttx), std::fabs(txy) + std::fabs(ttx),
                      std::fabs(txz) + std::fabs(ttx)});
      taun = (std::fabs(txy + txz) + std::fabs(ttx)) / 0.4f;
      return true;
    default:
      return false;
  }
}

}  // namespace

// At each of the eight points three usages are formed: normal, shear and combined. Each keeps its
// own maximum, stresses and point name, so one row can describe up to three points. The phase with
// the largest of the three supplies the position's row.
void YAAWGE(MemberRunContext& c) {
  c.ufmax = 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    const float fy = kvmpro.smat[Kvmpro::At(6, i)];
    const float fa = 0.6f * fy * c.faclim, fb = 0.66f * fy * c.faclim;
    const float fv = 0.4f * fy * c.faclim, fcomb = fy * c.faclim;
    c.Pmsg(i).assign("");
    float best = -1.0f;
    for (int p = 1; p <= c.nphase; ++p) {
      float un = -1.0f, us = -1.0f, uc = -1.0f, u = -1.0f;
      float sxx = 0.0f, sby = 0.0f, sbz = 0.0f, taug = 0.0f, sigc = 0.0f;
      std::string nn(8, ' '), ns(8, ' '), nc(8, ' ');
      for (int k = 1; k <= 8; ++k) {
        const std::string name = PointName(k);
        stress::CODSTR("YIELD", i, name.substr(3, 2), p, s, ipnt);
        const float n = std::fabs(s[0] / fa + s[4] / fb + s[5] / fb);
        if (n > un) {
          un = n;
          sxx = s[0];
          sby = s[4];
          sbz = s[5];
          nn = name;
        }
        // The ways of adding shear lie in one flat array with kMaxHotSpots entries per position,
        // so point 3 of position 2 is at index kMaxHotSpots + 2.
        const std::int32_t way =
            stress::kvfsar.iadd[static_cast<std::size_t>(session::kMaxHotSpots * (i - 1) + (k - 1))];
        float tau = 0.0f, taun = 0.0f;
        // For an unknown way both shears are already zero, so they add nothing to the usages
        // below.
        if (!AddShear(way, s[1], s[2], s[3], tau, taun)) {
          notika::MSGPUT("YAAWGE: Error in ADDWAY");
          notika::MSGUSE(2);
        }
        if (tau / fv > us) {
          us = tau / fv;
          taug = tau;
          ns = name;
        }
        // Dividing each stress by its own fraction leaves one limit, fy times faclim. With s[0] =
        // 12, s[4] = 13.2 and taun = 30, nsum is 20 + 20 = 40 and sc is 50, a usage of 1.0 for fy
        // = 50 and faclim = 1.
        const float nsum = s[0] / 0.6f + (s[4] + s[5]) / 0.66f;
        const float sc = std::sqrt(nsum * nsum + taun * taun);
        if (sc / fcomb > uc) {
          uc = sc / fcomb;
          sigc = sc;
          nc = name;
        }
        // The three values are running maxima, so after the last point u is the usage of the whole
        // phase.
        u = std::max({un, us, uc});
      }
      if (rowstore::UsageGoverns(u, c.ufmax)) {
        c.ufmax = u;
        c.iworst = i;
      }
      if (!(u > best)) continue;
      best = u;
      // The three zeros hold slots 9 to 11 open, whose content is the point names written as text
      // below.
      const float slots[16] = {un, us, uc, sxx, sby, sbz, taug, sigc,
                               0.0f, 0.0f, 0.0f, fa, fb, fb, fv, fcomb};
      for (int j = 1; j <= 16; ++j) c.Resv(j, i) = slots[j - 1];
      c.Rtxt(9, i).assign(nn);
      c.Rtxt(10, i).assign(ns);
      c.Rtxt(11, i).assign(nc);
      c.Iphase(i) = p;
      c.Nres(i) = 16;
      // The mark never has to be cleared within a position, because a row is replaced only by one
      // of higher usage.
      if (u > 1.0f) c.Pmsg(i).assign("**Fail**");
      c.Ufpos(i) = u;
    }
  }
  for (int j = 1; j <= 16; ++j) {
    c.Ipf(1, j) = kGenYieldFields[j - 1][0];
    c.Ipf(2, j) = kGenYieldFields[j - 1][1];
  }
}

// Unlike the channel check, this takes one set of extreme stresses per phase and not point by
// point. A tensile phase is passed over, an Euler failure ends the position, and otherwise the
// phase of highest usage gives the row.
void SAAWGE(MemberRunContext& c) {
  c.ufmax = 0.0f;
  bool euler = false;
  const bool manual = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  // Entered factors are read once and hold for the whole run; otherwise both are recalculated for
  // each compressive phase.
  float cmy = manual ? c.Mdat(8) : 0.0f, cmz = manual ? c.Mdat(9) : 0.0f;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  std::array<float, 6> f1{}, f2{};
  for (int i = 1; i <= c.npos; ++i) {
    c.Pmsg(i).assign("");
    bool row = false;
    float best = -1.0f;
    const float e = kvmpro.smat[Kvmpro::At(1, i)], fy = kvmpro.smat[Kvmpro::At(6, i)];
    for (int p = 1; p <= c.nphase; ++p) {
      stress::CODSTR("STABILITY", i, "MAX", p, s, ipnt);
      const float fa = s[0], fby = s[4], fbz = s[5];
      if (fa >= 0.0f) {
        // The note appears only until a compressive phase has stored a row, so the order of phases
        // doesn't lose a result.
        if (!row) {
          c.Pmsg(i).assign("Member under axial tensile stress - No stability check performed");
          c.Nres(i) = 0;
          c.Ufpos(i) = 0.0f;
        }
        continue;
      }
      float fac = 0.0f;
      // The 1.0 stands where the channel check passes its reduction q, so the column allowable is
      // not reduced for slender walls.
      ALCOMP(fy, e, c.Mdat(14), 1.0f, fac);
      fac *= c.faclim;
      const float fb = 0.6f * fy * c.faclim;
      // With e = 29000, Mdat(12) = 100 and faclim = 1 this gives 14.9; the stress falls with the
      // square of Mdat(12).
      const float fey = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * c.Mdat(12) * c.Mdat(12)) * c.faclim;
      const float fez = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * c.Mdat(13) * c.Mdat(13)) * c.faclim;
      // This test must come before the amplification, whose divisor 1 - |fa| / fey would be zero
      // or negative from here on. The usage -99 marks the failure, and the euler flag keeps later
      // positions from overwriting it in ufmax.
      if (std::fabs(fa) >= std::min(fey, fez)) {
        c.Pmsg(i).assign(rowstore::kEulerFailure);
        c.ufmax = -99.0f;
        euler = true;
        c.Nres(i) = 0;
        c.Ufpos(i) = -99.0f;
        break;
      }
      const float ufa = std::fabs(fa) / fac;
      if (!manual) {
        stress::PHSFRC(1, p, f1);
        stress::PHSFRC(c.npos, p, f2);
        // Each axis uses its own pair of end values, from the first and last positions, and its
        // own Euler stress.
        CMFACT(c.Mtxt(7).view(), f1[4], f2[4], fa, fey, cmy);
        CMFACT(c.Mtxt(7).view(), f1[5], f2[5], fa, fez, cmz);
      }
      // Compression enlarges the bending part: fa = -5 with fey = 20 leaves a divisor of 0.75, so
      // cmy = 0.85, fby = 9 and fb = 30 give 0.34 instead of 0.255.
      const float ufby = std::fabs(cmy * fby / (1.0f - std::fabs(fa) / fey) / fb);
      const float ufbz = std::fabs(cmz * fbz / (1.0f - std::fabs(fa) / fez) / fb);
      const float u = ufa + ufby + ufbz;
      if (rowstore::UsageGoverns(u, c.ufmax) && !euler) {
        c.ufmax = u;
        c.iworst = i;
      }
      if (!(u > best)) continue;
      best = u;
      const float slots[18] = {u,   ufa, fa,  fby, fbz, fey, c.Mdat(4), c.Mdat(6), ufby,
                               fac, fb,  fb,  fez, c.Mdat(5), c.Mdat(7), ufbz, cmy, cmz};
      // The slots follow the order that MemberRow reads by index, so moving one here also changes
      // the member row.
      for (int j = 1; j <= 18; ++j) c.Resv(j, i) = slots[j - 1];
      c.Iphase(i) = p;
      c.Nres(i) = 18;
      c.Pmsg(i).assign(u > 1.0f ? "**Fail**" : "");
      c.Ufpos(i) = u;
      row = true;
    }
  }
  for (int j = 1; j <= 18; ++j) {
    c.Ipf(1, j) = kGenStabFields[j - 1][0];
    c.Ipf(2, j) = kGenStabFields[j - 1][1];
  }
}

}  // namespace kolvanter::checks
