// The combined buffeting and vortex-shedding damage (COMDAM): both runs'
// relative damages turned back into absolute ones, added hot spot by hot
// spot for every pair of member end fixity levels, normalised to each
// entry's largest, and reported in the combined table, the fatigue lives
// and the list of the 20 worst entries.
//
// An entry is matched to the buffeting entry of the same joint, end node
// and plane wherever it stands in the buffeting list, and an entry that
// the buffeting run evaluated but the vortex run did not keeps its
// buffeting damage: both runs walk the connections in the same order, but
// the vortex run may stop earlier at its limit.
#include <algorithm>
#include <string>

#include "platform/fio/edit.h"
#include "startup/msg/notika.h"
#include "kavul/kavul.h"
#include "kavul/kwvort.h"
#include "kavul/kwvprt.h"

namespace kavul {

namespace {

bool HoldsEntry(KArray<float>& a, int h, int n) { return a.allocated && a.holds(h, n); }

// The buffeting entry with the identity of vortex entry N, 0 when none.
int BuffetingMatch(int n, int nbuf) {
  KavulState& s = kavulState;
  KavulVortex& v = kavulVortex;
  for (int m = 1; m <= nbuf; ++m)
    if (s.JCONA(1, m) != 0 && s.JCONA(1, m) == v.IVCON(1, n) && s.JCONA(2, m) == v.IVCON(2, n) &&
        s.JCONA(3, m) == v.IVCON(3, n))
      return m;
  return 0;
}

}  // namespace

void COMDAM(int ncon, int& status) {
  KavulState& s = kavulState;
  KavulVortex& v = kavulVortex;
  status = 0;
  const int n = std::max(ncon, 0);
  if (!(v.CDAM.allocate({16, kFixLevels, kFixLevels, n}) && v.CDMAX.allocate({n, 1, 1, 1}) &&
        v.ICCON.allocate({7, n, 1, 1}) && (v.WRSTRD.allocated || v.WRSTRD.allocate({16, n, 1, 1})))) {
    notika::MSGPUT("/COMDAM/ ERROR IN MEMORY ALLOCATION");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    status = -6;
    return;
  }
  // Buffeting entries that the arrays hold; vortex entries likewise.
  const int nbuf = std::min({n, s.JCONA.allocated ? s.JCONA.ext[1] : 0, s.DAMA.allocated ? s.DAMA.ext[0] : 0,
                             s.DAMHSA.allocated ? s.DAMHSA.ext[1] : 0});
  const int nvor = std::min({n, v.IVCON.allocated ? v.IVCON.ext[1] : 0, v.VDMAX.allocated ? v.VDMAX.ext[0] : 0,
                             v.VDAM.allocated ? v.VDAM.ext[3] : 0});
  const std::array<float, 16> zero{};

  // Absolute damages and identities; the entries end at the first that
  // neither run filled.
  int nc = 0;
  for (int i = 1; i <= n; ++i) {
    const bool vortex = i <= nvor && v.IVCON(1, i) != 0, buffet = i <= nbuf && s.JCONA(1, i) != 0;
    if (!vortex && !buffet) break;
    if (buffet) KWSCAL({&s.DAMHSA(1, i), 16}, s.DAMA(i), 16);
    if (vortex) {
      KWSCAL({&v.VDAM(1, 1, 1, i), 400}, v.VDMAX(i), 400);
      for (int r = 1; r <= 3; ++r) v.ICCON(r, i) = v.IVCON(r, i);
    } else {
      for (int r = 1; r <= 3; ++r) v.ICCON(r, i) = s.JCONA(r, i);
    }
    nc = i;
  }

  for (int e = 1; e <= nc; ++e) {
    const bool vortex = e <= nvor && v.IVCON(1, e) != 0;
    const int m = vortex ? BuffetingMatch(e, nbuf) : e;
    const std::span<const float> buf = m >= 1 && HoldsEntry(s.DAMHSA, 16, m) ? std::span<const float>{&s.DAMHSA(1, m), 16}
                                                                         : std::span<const float>{zero};
    for (int k = 1; k <= kFixLevels; ++k)
      for (int j = 1; j <= kFixLevels; ++j) {
        const std::span<const float> vor =
            vortex ? std::span<const float>{&v.VDAM(1, j, k, e), 16} : std::span<const float>{zero};
        KWVADD(vor, buf, 16, {&v.CDAM(1, j, k, e), 16});
      }
    KWDMAX(v.CDMAX(e), {&v.CDAM(1, 1, 1, e), 400}, 2, {&v.ICCON(1, e), 7});
  }
  if (s.IANCAS == 1 && s.IOUTPR == 2) return;

  const std::string tail = "(PRINT OF DAMAGE > " + PrintLimitText() + ")";
  const DamageSet set = DamageSet::Of(v.ICCON, v.CDMAX, v.CDAM, nc, true);
  VortexPrint("");
  VortexPrint("TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS " + tail);
  VortexPrint(std::string(114, '='));
  DamageHeader(true, true);
  DamageTable(set, v.WRSTRD.view().flat());
  KWLIVC(n);
  VortexPrint("");
  VortexPrint("20 WORST TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGES - ALL WIND DIRECTIONS " + tail);
  VortexPrint(std::string(116, '='));
  VortexPrint("");
  DamageHeader(true, true);
  WorstList(set);
}

}  // namespace kavul
