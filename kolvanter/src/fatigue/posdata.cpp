// The fatigue data of the current position (kvfsar's IPOS) for one load
// case: whether the SCFs of the position depend on the load case (a brace
// end classified by its load path), the SN curve, SCFs, thickness factor,
// hot spots and stress factors of the position set up again for a load
// case, and the hot-spot stress as the sum of its six contributions.
#include <algorithm>
#include <array>
#include <cmath>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "ds/settings/setlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

using stress::kvfsar;

// A position this close to a member end is at that end.
constexpr float kPosdataEndTolerance = 0.0001f;

// Puts IPOS back however the set-up of a position ends.
class PosdataKeepPosition {
 public:
  PosdataKeepPosition() : saved_(kvfsar.ipos) {}
  ~PosdataKeepPosition() { kvfsar.ipos = saved_; }
  PosdataKeepPosition(const PosdataKeepPosition&) = delete;
  PosdataKeepPosition& operator=(const PosdataKeepPosition&) = delete;

 private:
  std::int32_t saved_;
};

// The per-position texts of TEXTS from position P on.
ds::DsTexts PosdataFrom(ds::DsTexts texts, int p) {
  const std::size_t at = static_cast<std::size_t>(texts.len) * static_cast<std::size_t>(p - 1);
  return ds::DsTexts{texts.chars.subspan(std::min(at, texts.chars.size())), texts.len};
}

}  // namespace

bool SCFINF(std::int32_t imem, std::span<const std::int32_t, 2> ends) {
  std::int32_t method = 0;
  setlb::DAGEIC("SCF INFLUENCE METHOD", method);
  const int ipos = kvfsar.ipos;
  if (ipos < 1 || ipos > session::kMaxPositions) return false;
  const float rel = kvfsar.posrel[static_cast<std::size_t>(ipos - 1)];
  const bool atEnd1 = std::fabs(rel) < kPosdataEndTolerance, atEnd2 = std::fabs(rel - 1.0f) < kPosdataEndTolerance;
  if (!atEnd1 && !atEnd2) return false;
  const std::int32_t joint = atEnd2 ? ends[1] : ends[0];
  std::int32_t count = 0;
  std::array<std::int32_t, session::kMaxJointMembers> braces{}, chords{};
  std::array<float, session::kMaxJointMembers> braceRel{}, chordRel{};
  access::GTJBRC(joint, count, braces, braceRel, chords, chordRel);
  const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, session::kMaxJointMembers));
  const auto it = std::find(braces.begin(), braces.begin() + static_cast<std::ptrdiff_t>(n), imem);
  if (it == braces.begin() + static_cast<std::ptrdiff_t>(n)) return false;
  const std::size_t b = static_cast<std::size_t>(it - braces.begin());
  strlib::FText<8> jdf;
  std::int32_t ntyp = 0;
  std::array<char, 8 * session::kMaxJointMembers> types{};
  std::array<float, session::kMaxJointMembers> perc{};
  std::array<float, 14> gap{};
  access::CJBGAP(" ", imem, braceRel[b], jdf.span(), ntyp, ds::DsTexts{types, 8}, perc, gap);
  return jdf.trimmed() == "LOADPATH" && (ntyp >= 2 || method >= 1);
}

std::int32_t POSFAT(std::int32_t imem, std::int32_t loadCase, const ScfOutputs& scfs,
                    std::span<const float> partDamage, std::span<float> tcf) {
  const PosdataKeepPosition keep;
  const int ipos = kvfsar.ipos;
  if (ipos < 1 || ipos > session::kMaxPositions) return -1;
  const std::int32_t single = ipos + 100;

  std::int32_t npar = kSnPar, st = 0;
  SNCGET(imem, access::kvmpro.smat, npar, ds::DsTexts{kvflbs.snName, kSnNameLen}, kvflbs.snPar, kvflbs.snThi, st);
  if (st != 0) return st;

  const ds::DsTexts sectyp{kvfsar.sectyp, kSecTypeLen};
  const ScfSettings set = ScfSettingsOf(kvflbs);
  std::int32_t npos = kvfsar.npos, scratch = 0;
  st = single;
  KGTSCF(imem, npos, kvfsar.posrel, sectyp, loadCase, set.marshall, set.globalScf, set.minimumScf,
         set.braceTolerance, set.gapControl, set.minimumGap, scratch, scfs.posText, scfs.rule, scfs.symmetry,
         scfs.jointType, partDamage, scfs.rotation, scfs.jointPar, scfs.scf, scfs.snThickness, scfs.reduction, st);
  if (st != 0) return st;

  std::int32_t n = 0;
  access::GTMFCK(imem, n, kvfsar.posrel);
  kvfsar.npos = std::clamp(n, 0, session::kMaxPositions);
  access::KVMPOS(imem, kvfsar.npos, kvfsar.posrel, kvfsar.ielem, kvfsar.xi);

  // The thickness factor of this position alone, by the rule the run's own
  // preparation applies, so that a position gets the same factor whichever
  // way its SCFs were found.
  const ds::DsTexts names{kvflbs.snName, kSnNameLen};
  ThicknessFactors(ThicknessForm::kRun, 1, PosdataFrom(names, ipos),
                   std::span<float>(kvflbs.snThi).subspan(ThiAt(1, ipos)),
                   std::span<const float>(scfs.snThickness).subspan(static_cast<std::size_t>(ipos - 1)),
                   std::span<const float>(scfs.scf).subspan(ScfAt(1, 1, ipos)),
                   tcf.subspan(static_cast<std::size_t>(ipos - 1)));

  st = single;
  stress::FRCSTR(sectyp, access::kvmpro.sgeo, access::kvmpro.spro, kvfsar.npos, kvfsar.nhspos, kvfsar.hscoor,
               kvfsar.icfl, st);
  if (st != 0) return st;
  st = single;
  SCFAPL(sectyp, scfs.symmetry, kvflbs.bendingScf, scfs.scf, names, tcf, st);
  return st;
}

void HSSSUM(std::span<float> result) {
  const int n = std::clamp(kvfsar.nstrp, 0, session::kMaxHotSpots);
  for (int h = 0; h < n && static_cast<std::size_t>(h) < result.size(); ++h) {
    const auto s = std::span<const float>(kvfsar.stpnt).subspan(static_cast<std::size_t>(6 * h), 6);
    result[static_cast<std::size_t>(h)] = s[0] + s[1] + s[2] + s[3] + s[4] + s[5];
  }
}

}  // namespace kolvanter::fatigue
