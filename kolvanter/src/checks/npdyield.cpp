// The NPD-NS3472 yield check: the usage of the equivalent stress at the
// worst stress point of every position, for tubes and the other section
// types alike.
#include <array>
#include <cstdint>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

constexpr std::int32_t kNpdYieldFields[11][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                                 {2, 1}, {2, 5}, {2, 6}, {3, 5}, {3, 6}};

void NpdYield(MemberRunContext& c) {
  c.ufmax = 0.0f;
  const float gm = c.Mdat(15);
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int i = 1; i <= c.npos; ++i) {
    c.Pmsg(i).assign("");
    const float fy = kvmpro.smat[Kvmpro::At(6, i)];
    float best = -1.0f;
    for (int p = 1; p <= c.nphase; ++p) {
      stress::CODSTR("YIELD", i, "EQU", p, s, ipnt);
      const float u = gm * s[6] / fy;
      RaiseTubeMaximum(c, u, i);
      if (!(u > best)) continue;
      best = u;
      const float slots[11] = {u, s[6], fy, gm, s[0], s[3], static_cast<float>(ipnt[0]), s[1], s[4], s[2], s[5]};
      PutTubeRow(c, i, p, slots, u);
      if (u > 1.0f) c.Pmsg(i).assign("**Fail**");
    }
  }
  PutTubeFields(c, kNpdYieldFields);
}

}  // namespace

void YNPDPI(MemberRunContext& c) { NpdYield(c); }
void YNPDGE(MemberRunContext& c) { NpdYield(c); }

}  // namespace kolvanter::checks
