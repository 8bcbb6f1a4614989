// The working-stress (API-AISC-WSD) member check: the yield, stability
// and, for submerged tubes, hydrostatic checks of the member's section
// type, with the row of the governing one at each position put into the
// common member layout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/subcheck.h"
#include "kolvanter/src/runs/memrun.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// The family of section types whose sub-check rows share one layout.
enum class Family { Tube, Box, OpenI, General, Other };

// The family decides how a sub-check row is read, not which routine runs: the three OpenI types
// share a layout but have separate routines. An unlisted type becomes Other, for which no routine
// is chosen.
Family FamilyOf(std::string_view stypm) {
  if (strlib::EqualFixed(stypm, "GPIPE")) return Family::Tube;
  if (strlib::EqualFixed(stypm, "GBOX")) return Family::Box;
  if (strlib::EqualFixed(stypm, "GIORHR") || strlib::EqualFixed(stypm, "GCHANR") ||
      strlib::EqualFixed(stypm, "GUSYI"))
    return Family::OpenI;
  if (strlib::EqualFixed(stypm, "GBEAMG") || strlib::EqualFixed(stypm, "GBARM"))
    return Family::General;
  return Family::Other;
}

// The 24 slots of the member row from the governing sub-check's row V at
// one position.
void MemberRow(SubCheck sub, Family fam, const float* v, const MemberRunContext& c, float* row) {
  // Slots that a section or sub-check doesn't fill must read as zero, such as 8, 16 and 18 of a
  // stability row, and the early returns for Other rely on this too.
  std::fill_n(row, 24, 0.0f);
  const bool tube = fam == Family::Tube, open = fam == Family::OpenI;
  if (sub == SubCheck::Stability) {
    if (fam == Family::Other) return;
    row[0] = v[0];
    row[1] = v[1];
    row[2] = v[2];
    row[3] = v[3];
    row[4] = v[4];
    row[5] = v[5];
    // For channel and general sections v[6] and v[7] are Mdat(4) and Mdat(6), so this equals the
    // product the yield branch takes straight from the member data. The same holds for v[13] and
    // v[14] with Mdat(5) and Mdat(7).
    row[6] = v[6] * v[7];
    row[7] = c.Mdat(12);
    row[9] = v[8];
    row[10] = v[9];
    row[11] = v[10];
    row[12] = v[11];
    row[13] = v[12];
    row[14] = v[13] * v[14];
    row[15] = c.Mdat(13);
    row[17] = v[15];
    row[19] = v[16];
    row[20] = v[17];
    if (tube) row[21] = c.Mdat(2);
    // In a channel row v[18] is the cb actually used, entered or calculated.
    if (open) row[21] = v[18];
    row[22] = c.Mdat(11);
    // A channel stability row ends at v[18], so v[19] must not be read for it; the unsupported
    // length comes from Mdat(1) instead.
    if (open && !strlib::EqualFixed(c.stypm.view(), "GCHANR")) row[23] = v[19];
    if (strlib::EqualFixed(c.stypm.view(), "GCHANR")) row[23] = c.Mdat(1);
    return;
  }
  if (sub == SubCheck::Yield) {
    if (fam == Family::Other) return;
    // Values by heading: UsfNorm, UsfSher, fa, fby, fbz, fv, Fa, Fby, Fbz, Fv.
    float un = 0, us = 0, fa = 0, fby = 0, fbz = 0, fv = 0, al = 0, aby = 0, abz = 0, av = 0;
    // The layouts differ in where the allowables begin: v[7] for tubes, v[11] for general sections
    // and v[8] for the rest. A slot inserted in a yield routine's row has to be followed here.
    if (tube) {
      un = v[0], us = v[1], fa = v[2], fby = v[3], fbz = v[4], fv = v[5];
      al = v[7], aby = v[8], abz = v[9], av = v[10];
    } else if (fam == Family::General) {
      un = v[0], us = v[1], fa = v[3], fby = v[4], fbz = v[5], fv = v[6];
      al = v[11], aby = v[12], abz = v[13], av = v[14];
      // General sections alone carry a combined usage, its stress and its allowable, which go to
      // slots 1, 5 and 13.
      row[1] = v[2];
      row[5] = v[7];
      row[13] = v[15];
    } else {
      un = v[0], us = v[1], fa = v[2], fby = v[3], fbz = v[4], fv = v[5];
      al = v[8], aby = v[9], abz = v[10], av = v[11];
    }
    row[0] = std::max(un, us);
    row[2] = fa;
    row[3] = fby;
    row[4] = fbz;
    row[6] = c.Mdat(4) * c.Mdat(6);
    row[7] = c.Mdat(12);
    row[8] = un;
    row[10] = al;
    row[11] = aby;
    row[12] = abz;
    row[14] = c.Mdat(5) * c.Mdat(7);
    row[15] = c.Mdat(13);
    row[16] = us;
    row[19] = fv;
    row[20] = av;
    if (tube) row[21] = c.Mdat(2);
    if (open) row[21] = c.Mdat(3);
    row[22] = c.Mdat(11);
    if (open) row[23] = c.Mdat(1);
    return;
  }
  // What is left after stability and yield is the hydrostatic row, whose routine WSDCHK passes for
  // tubes only.
  if (!tube) return;
  row[0] = v[0];
  row[1] = v[1];
  row[2] = v[3];
  row[3] = v[4];
  row[4] = v[11];
  row[5] = v[5];
  row[6] = v[6];
  row[7] = v[7];
  row[9] = v[8];
  row[10] = v[10];
  row[11] = c.Mdat(12);
  row[12] = c.Mdat(13);
  row[13] = v[12];
  row[14] = v[13];
  row[15] = v[14];
  row[17] = v[15];
  row[18] = v[2];
  row[19] = v[9];
  row[21] = v[16];
  row[22] = c.Mdat(11);
  row[23] = v[17];
}

}  // namespace

// Picks the routines by family from the shared table and hands them to MemberSubChecks together
// with a callback that lays out the governing row. A routine that doesn't apply is passed as null.
void WSDCHK(MemberRunContext& c) {
  const auto& r = runs::checkRoutines;
  const std::string_view stypm = c.stypm.view();
  const Family fam = FamilyOf(stypm);
  runs::CheckRoutine yield = nullptr, stab = nullptr;
  switch (fam) {
    case Family::Tube: yield = r.YAAWPI, stab = r.SAAWPI; break;
    case Family::Box: yield = r.YAAWBX, stab = r.SAAWBX; break;
    case Family::General: yield = r.YAAWGE, stab = r.SAAWGE; break;
    // The family alone is not enough here, so the exact section type selects the pair.
    case Family::OpenI:
      if (strlib::EqualFixed(stypm, "GIORHR")) yield = r.YAAWIH, stab = r.SAAWIH;
      if (strlib::EqualFixed(stypm, "GUSYI")) yield = r.YAAWUI, stab = r.SAAWUI;
      if (strlib::EqualFixed(stypm, "GCHANR")) yield = r.YAAWCH, stab = r.SAAWCH;
      break;
    case Family::Other: break;
  }

  // The family is captured by value because the callback's arguments don't include it, and
  // MemberRow can't interpret v without it.
  MemberSubChecks(c, yield, stab, fam == Family::Tube ? r.HAAWPI : nullptr,
                  [fam](SubCheck sub, const float* v, const MemberRunContext& m, float* row) {
                    MemberRow(sub, fam, v, m, row);
                  });
}

}  // namespace kolvanter::checks
