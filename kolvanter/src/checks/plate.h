// Internal to the checks library: the result row that the stress-point
// yield checks of plated sections (I/H, unsymmetric I, channel, box) keep
// per position, and its cells in the yield table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/runs/memrun.h"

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
inline void PlateYieldPhase(runs::MemberRunContext& c, int i, int p, const PlateYieldRow& row,
                            float& best) {
  const float up = row.un > row.us ? row.un : row.us;
  if (up > c.ufmax) {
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

// The cells of the twelve slots in the yield table.
inline void PlateYieldFields(runs::MemberRunContext& c) {
  static constexpr std::int32_t kCells[12][2] = {{1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                 {2, 1}, {2, 2}, {2, 4}, {2, 5}, {2, 6}, {2, 7}};
  for (int k = 1; k <= 12; ++k) {
    c.Ipf(1, k) = kCells[k - 1][0];
    c.Ipf(2, k) = kCells[k - 1][1];
  }
}

}  // namespace kolvanter::checks
