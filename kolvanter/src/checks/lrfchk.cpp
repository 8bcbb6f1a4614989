// The load-and-resistance-factor (API-AISC-LRFD) member check: the yield,
// stability and, for submerged tubes, hydrostatic checks of the member's
// section type, with the row of the governing one at each position put
// into the common member layout.
#include <algorithm>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/subcheck.h"
#include "kolvanter/src/runs/memrun.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// The section types of the LRFD member check by the layout of their rows.
enum class LrfdFamily { Tube, IorH, Channel, Box, General, Other };

LrfdFamily LrfdFamilyOf(std::string_view stypm) {
  if (strlib::EqualFixed(stypm, "GPIPE")) return LrfdFamily::Tube;
  if (strlib::EqualFixed(stypm, "GIORHR")) return LrfdFamily::IorH;
  if (strlib::EqualFixed(stypm, "GCHANR")) return LrfdFamily::Channel;
  if (strlib::EqualFixed(stypm, "GBOX")) return LrfdFamily::Box;
  if (strlib::EqualFixed(stypm, "GBEAMG") || strlib::EqualFixed(stypm, "GBARM")) return LrfdFamily::General;
  return LrfdFamily::Other;
}

// The 24 slots of the member row (ROW) from the governing sub-check's
// slots V (V[n - 1] its slot n) at one position.
void LrfdMemberRow(SubCheck sub, LrfdFamily fam, const float* v, const MemberRunContext& c, float* row) {
  std::fill_n(row, 24, 0.0f);
  if (fam == LrfdFamily::Other) return;
  const bool tube = fam == LrfdFamily::Tube, open = fam == LrfdFamily::IorH || fam == LrfdFamily::Channel;
  const auto y = [v](int n) { return v[n - 1]; };
  if (sub == SubCheck::Stability) {
    const int slot[] = {1, 2, 3, 4, 5, 6};
    for (int n : slot) row[n - 1] = y(n);
    row[6] = y(7) * y(8);
    row[7] = c.Mdat(12);
    row[9] = y(9);
    row[10] = y(10);
    row[11] = y(11);
    row[12] = y(12);
    row[13] = y(13);
    row[14] = y(14) * y(15);
    row[15] = c.Mdat(13);
    row[17] = y(16);
    row[19] = y(17);
    row[20] = y(18);
    row[21] = tube ? c.Mdat(2) : y(19);
    row[22] = c.Mdat(11);
    if (fam == LrfdFamily::Channel)
      row[23] = c.Mdat(1);
    else if (!tube)
      row[23] = y(20);
    return;
  }
  if (sub == SubCheck::Yield) {
    const bool general = fam == LrfdFamily::General;
    // Slots of the yield row by heading: fa, fby, fbz, Fa, Fby, Fbz, fv, Fv.
    const int fa = general ? 4 : 3;
    const int al = tube ? 8 : general ? 12 : 9;
    const int fv = general ? 7 : 6;
    const int av = tube ? 11 : general ? 15 : 12;
    row[0] = std::max(y(1), y(2));
    if (general) {
      row[1] = y(3);
      row[5] = y(8);
      row[13] = y(16);
    }
    row[2] = y(fa);
    row[3] = y(fa + 1);
    row[4] = y(fa + 2);
    row[6] = c.Mdat(4) * c.Mdat(6);
    row[7] = c.Mdat(12);
    row[8] = y(1);
    row[10] = y(al);
    row[11] = y(al + 1);
    row[12] = y(al + 2);
    row[14] = c.Mdat(5) * c.Mdat(7);
    row[15] = c.Mdat(13);
    row[16] = y(2);
    row[19] = y(fv);
    row[20] = y(av);
    if (tube) row[21] = c.Mdat(2);
    if (open) row[21] = c.Mdat(3);
    row[22] = c.Mdat(11);
    if (open) row[23] = c.Mdat(1);
    return;
  }
  if (!tube) return;
  const int from[24] = {1, 2, 4, 5, 12, 6, 7, 8, 0, 9, 11, 0, 0, 13, 14, 15, 0, 16, 3, 10, 0, 18, 0, 17};
  for (int j = 0; j < 24; ++j)
    if (from[j] != 0) row[j] = y(from[j]);
  row[11] = c.Mdat(12);
  row[12] = c.Mdat(13);
  row[22] = c.Mdat(11);
}

}  // namespace

void LRFCHK(MemberRunContext& c) {
  const auto& r = runs::checkRoutines;
  const LrfdFamily fam = LrfdFamilyOf(c.stypm.view());
  runs::CheckRoutine yield = nullptr, stab = nullptr;
  switch (fam) {
    case LrfdFamily::Tube: yield = r.YAALPI, stab = r.SAALPI; break;
    case LrfdFamily::IorH: yield = r.YAALIH, stab = r.SAALIH; break;
    case LrfdFamily::Channel: yield = r.YAALCH, stab = r.SAALCH; break;
    case LrfdFamily::Box: yield = r.YAALBX, stab = r.SAALBX; break;
    case LrfdFamily::General: yield = r.YAALGE, stab = r.SAALGE; break;
    case LrfdFamily::Other: break;
  }
  MemberSubChecks(c, yield, stab, fam == LrfdFamily::Tube ? r.HAALPI : nullptr,
                  [fam](SubCheck sub, const float* v, const MemberRunContext& m, float* row) {
                    LrfdMemberRow(sub, fam, v, m, row);
                  });
}

}  // namespace kolvanter::checks
