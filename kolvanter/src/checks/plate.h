// Internal to the checks library: the result row that the stress-point
// yield checks of plated sections (I/H, unsymmetric I, channel, box) keep
// per position, and its cells in the yield table.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"

namespace kolvanter::checks {

// The values a phase of a plated yield check ends with.
struct PlateYieldRow {
  float un = -1.0f, us = -1.0f;         // normal and shear usage
  float fa = 0.0f, fby = 0.0f, fbz = 0.0f, fv = 0.0f;  // at the governing points
  float allowA = 0.0f, allowBy = 0.0f, allowBz = 0.0f, allowV = 0.0f;
  std::string nameNorm = std::string(8, ' '), nameShear = std::string(8, ' ');
};

// The name text of a stress point: three blanks, the two-character name.
inline std::string PlatePointName(std::string_view point) {
  std::string name = "   " + std::string(point);
  name.resize(8, ' ');
  return name;
}

// Phase P of position I ends with ROW: the member's and the position's
// governing usage, and the twelve slots when it is the position's largest.
inline void PlateYieldPhase(rowstore::MemberRunContext& c, int i, int p, const PlateYieldRow& row,
                            float& best) {
  const float up = row.un > row.us ? row.un : row.us;
  if (rowstore::UsageGoverns(up, c.ufmax)) {
    c.ufmax = up;
    c.iworst = i;
  }
  if (!(up > best)) return;
  best = up;
  const float slots[12] = {row.un,     row.us,      row.fa,      row.fby,    row.fbz, row.fv,
                           0.0f,       0.0f,        row.allowA,  row.allowBy, row.allowBz, row.allowV};
  for (int k = 1; k <= 12; ++k) c.Resv(k, i) = slots[k - 1];
  c.Rtxt(7, i).assign(row.nameNorm);
  c.Rtxt(8, i).assign(row.nameShear);
  c.Iphase(i) = p;
  c.Nres(i) = 12;
  if (up > 1.0f) c.Pmsg(i).assign("**Fail**");
  c.Ufpos(i) = up;
}

// The compact limit of d/tw (or h/t) of a web whose axial stress over the
// yield stress is R; S = sqrt(E/Fy), QUAKE the seismic limits.
inline float PlateWebLimit(float r, float s, bool quake) {
  const float ar = r < 0.0f ? -r : r;
  if (r < 0.0f && ar > 0.16f) return quake ? 1.12f * s * (2.33f - ar) : 1.473f * s;
  if (r < 0.0f) return quake ? 3.14f * s * (1.0f - 1.54f * ar) : 3.667f * s * (1.0f - 3.74f * ar);
  return quake ? 3.14f * s : 3.667f * s;
}

// The amplified interaction of a WSD stability check at a stress point of
// position I, phase P: the Euler stresses from MDAT(12), MDAT(13), the
// moment reduction factors (MDAT(8), MDAT(9) when MANUALCM, else CMFACT
// of MTXT(7) with the end moments), and the usages against the
// allowables AFA, ABY, ABZ (limit-state factor included).
struct PlateStability {
  float fey = 0, fez = 0, cmy = 0, cmz = 0, ufa = 0, ufy = 0, ufz = 0, u = 0;
};
// False when |FA| reaches the smaller Euler stress: position I is marked
// with the Euler failure (UFMAX -99) and has no row.
inline bool PlateStabilityAt(rowstore::MemberRunContext& c, int i, int p, float e, float fa, float fby,
                             float fbz, float afa, float aby, float abz, bool manualCm,
                             PlateStability& r) {
  r.fey = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * c.Mdat(12) * c.Mdat(12)) * c.faclim;
  r.fez = 12.0f * numlb::kPiSingle * numlb::kPiSingle * e / (23.0f * c.Mdat(13) * c.Mdat(13)) * c.faclim;
  if (std::fabs(fa) >= std::min(r.fey, r.fez)) {
    c.Pmsg(i).assign(rowstore::kEulerFailure);
    c.ufmax = -99.0f;
    c.Ufpos(i) = -99.0f;
    c.Nres(i) = 0;
    return false;
  }
  r.cmy = c.Mdat(8), r.cmz = c.Mdat(9);
  if (!manualCm) {
    std::array<float, 6> f1{}, fn{};
    stress::PHSFRC(1, p, f1);
    stress::PHSFRC(c.npos, p, fn);
    CMFACT(c.Mtxt(7).view(), f1[4], fn[4], fa, r.fey, r.cmy);
    CMFACT(c.Mtxt(7).view(), f1[5], fn[5], fa, r.fez, r.cmz);
  }
  r.ufa = std::fabs(fa) / afa;
  r.ufy = r.cmy * std::fabs(fby) / ((1.0f - std::fabs(fa) / r.fey) * aby);
  r.ufz = r.cmz * std::fabs(fbz) / ((1.0f - std::fabs(fa) / r.fez) * abz);
  r.u = r.ufa + r.ufy + r.ufz;
  return true;
}

// The cells of the twelve slots in the yield table.
inline void PlateYieldFields(rowstore::MemberRunContext& c) {
  static constexpr std::int32_t kCells[12][2] = {{1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                 {2, 1}, {2, 2}, {2, 4}, {2, 5}, {2, 6}, {2, 7}};
  for (int k = 1; k <= 12; ++k) {
    c.Ipf(1, k) = kCells[k - 1][0];
    c.Ipf(2, k) = kCells[k - 1][1];
  }
}

}  // namespace kolvanter::checks
