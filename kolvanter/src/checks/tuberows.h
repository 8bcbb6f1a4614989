// Internal to the checks library: the pieces of a tube check's result
// handling that every tube check shares: the row of a position, the print
// fields, the notes of positions left unchecked and the member's maximum.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"

namespace kolvanter::checks {

// The print fields of the stability rows, WSD and LRFD alike.
inline constexpr std::int32_t kTubeStabilityFields[18][2] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 2},
    {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 2}, {3, 4}, {3, 5}};

template <int N>
void PutTubeFields(MemberRunContext& c, const std::int32_t (&fields)[N][2]) {
  for (int j = 1; j <= N; ++j) {
    c.Ipf(1, j) = fields[j - 1][0];
    c.Ipf(2, j) = fields[j - 1][1];
  }
}

// The N slots of position I from phase P, with its usage U.
template <int N>
void PutTubeRow(MemberRunContext& c, int i, int p, const float (&slots)[N], float u) {
  for (int j = 1; j <= N; ++j) c.Resv(j, i) = slots[j - 1];
  c.Iphase(i) = p;
  c.Nres(i) = N;
  c.Ufpos(i) = u;
}

// The member's maximum: U above it, or U not a number, governs at
// position I.
inline void RaiseTubeMaximum(MemberRunContext& c, float u, int i) {
  if (rowstore::UsageGoverns(u, c.ufmax)) {
    c.ufmax = u;
    c.iworst = i;
  }
}

// A position without result values, with the note TEXT and usage U.
inline void TubeNote(MemberRunContext& c, int i, std::string_view text, float u) {
  c.Pmsg(i).assign(text);
  c.Nres(i) = 0;
  c.Ufpos(i) = u;
}

// True, with the note, when position I is above the water plane.
inline bool TubeAboveWater(MemberRunContext& c, int i) {
  if (stress::kvwpre.hpres[MemberRunContext::Pos(i)] != 0.0f) return false;
  TubeNote(c, i, "Member above M.W.L - No hydrostatic check performed", 0.0f);
  return true;
}

inline constexpr std::string_view kTubeTension =
    "Member under axial tensile stress - No stability check performed";

// The print fields of the cone rows.
inline constexpr std::int32_t kConeFields[16][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                                    {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6},
                                                    {3, 1}, {3, 2}, {3, 5}, {3, 6}};

// True for a section NAME of a cone segment.
inline bool IsConeSection(std::string_view name) {
  return name.substr(0, 3) == "C1_" || name.substr(0, 3) == "C2_";
}

// Usage U on the side of junction position I: it raises that side's
// maximum SIDEMAX, carried in slot 7 (cone side) or 13 (cylinder side)
// of both rows, and the member's.
inline void RaiseConeMaxima(MemberRunContext& c, float u, int i, bool coneSide, float& sideMax) {
  if (u > sideMax) {
    sideMax = u;
    for (int q = 1; q <= 2; ++q) c.Resv(coneSide ? 7 : 13, q) = u;
  }
  RaiseTubeMaximum(c, u, i);
}

// The smaller radius of gyration of position I.
inline float TubeRadius(int i) {
  using access::Kvmpro;
  const auto& m = access::kvmpro;
  return std::sqrt(std::min(m.spro[Kvmpro::At(4, i)], m.spro[Kvmpro::At(5, i)]) / m.spro[Kvmpro::At(2, i)]);
}

}  // namespace kolvanter::checks
