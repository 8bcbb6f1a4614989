// Internal to the checks library: what the NPD-NS3472 checks share: the
// three positions of a member-level check, the buckling curves, the shell
// factor and the end of a check that gave no result.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"

namespace kolvanter::checks {

// The check positions nearest to the member's ends and mid-length.  A
// member without stored positions takes the first, middle and last of
// the driver's list.
struct NpdPositions {
  std::int32_t p1 = 1, pm = 1, p2 = 1;
};
NpdPositions NpdMemberPositions(const MemberRunContext& c);

// The imperfection factor of a buckling curve text: "A" 0.21, "B" 0.34,
// any other curve C.
float NpdCurveAlpha(std::string_view curve);
// The curve's letter as a result text: "   A    " for the y axis, " A      "
// when ZFORM.
std::string_view NpdCurveText(std::string_view curve, bool zform);

// The shell factor gamma_s of the slenderness LAM.
float NpdShellFactor(float lam);

// The forces F1, FM, F2 at p1, pm and p2 for phase J; the axial stress
// at pm returned.
float NpdPhase(const NpdPositions& at, int j, std::array<float, 6>& f1, std::array<float, 6>& fm,
               std::array<float, 6>& f2);

// The member's worst usage: an equal later one takes its place too.
inline void NpdRaiseMember(MemberRunContext& c, float u) {
  if (u == c.ufmax || rowstore::UsageGoverns(u, c.ufmax)) {
    c.ufmax = u;
    c.iworst = 1;
  }
}

// The member's row from phase J with usage U; the last two slots carry
// the curve texts about y and z (ZFORM the z form of the second).
template <int N>
void NpdMemberRow(MemberRunContext& c, int j, const float (&slots)[N], float u, bool zform) {
  PutTubeRow(c, 1, j, slots, u);
  c.Rtxt(N - 1, 1).assign(NpdCurveText(c.Mtxt(1).view(), false));
  c.Rtxt(N, 1).assign(NpdCurveText(c.Mtxt(2).view(), zform));
  c.Pmsg(1).assign(u > 1.0f ? "**Fail**" : "");
}

// A member-level check that ends without a result, with REASON on
// position 1.
void NpdNoResult(MemberRunContext& c, std::string_view reason);

}  // namespace kolvanter::checks
