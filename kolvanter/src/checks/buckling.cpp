// The effective lengths of the tube checks: the member's own data, or for
// the automatic methods the factors of the member's finite elements from
// the buckling-length analysis of each phase.  The factor tables are fixed
// in size, so that no allocation can leave a member half checked.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/buckling.h"
#include "kolvanter/src/checks/bucklen.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"

namespace kolvanter::checks {

namespace {

// Supplies the length and slenderness slots of MDAT that a tube check reads, phase by phase. Start
// saves the member's own seven slots and, for an automatic method, fills tables of element factors
// per phase; Locate picks the element of a position, and Apply writes that element's factors,
// length and slenderness into MDAT. A phase without usable factors gets the saved slots back.
// Start has to come first, and Locate before Apply at a new position.
constexpr int kOwnSlots[7] = {4, 5, 6, 7, 12, 13, 14};

}  // namespace

bool TubeLengths::Start(MemberRunContext& c) {
  return Start(c, access::kvmpro.smat[access::Kvmpro::At(6, 1)]);
}

bool TubeLengths::PhaseOk(int p) const {
  return automatic_ && nel_ > 0 && ok_[static_cast<std::size_t>(p - 1)];
}

void TubeLengths::Restore(MemberRunContext& c) const {
  for (int k = 0; k < 7; ++k) c.Mdat(kOwnSlots[k]) = own_[static_cast<std::size_t>(k)];
}

bool TubeLengths::Start(MemberRunContext& c, float fy) {
  // Taken before Apply writes to MDAT: a second Start without a Restore between would keep the
  // applied values as the member's own.
  for (int k = 0; k < 7; ++k) own_[static_cast<std::size_t>(k)] = c.Mdat(kOwnSlots[k]);
  const std::string_view method = c.Mtxt(5).view().substr(0, 4);
  automatic_ = method == "AUTO" || method == "LATE";
  ok_.fill(false);
  nel_ = element_ = 0;
  if (!automatic_) return true;
  elements_.fill(0);
  lengths_.fill(0.0f);
  const std::size_t phases = static_cast<std::size_t>(std::clamp(c.nphase, 0, session::kMaxPhases));
  std::fill_n(ky_.begin(), phases * session::kMaxSegments, 0.0f);
  std::fill_n(kz_.begin(), phases * session::kMaxSegments, 0.0f);
  const std::string member(c.Mtxt(12).view().substr(0, 8)), lcase(c.Mtxt(13).view().substr(0, 8));
  BucklingChain chain;
  const bool chained = BCKDAT(c.imem, chain) == 0 && chain.n > 0;
  nel_ = chain.n;
  // LONGEST counts from 1, element_ from 0; the longest element stands until Locate finds a match.
  element_ = std::max(chain.longest - 1, 0);
  std::copy_n(chain.elements.begin(), nel_, elements_.begin());
  std::copy_n(chain.lengths.begin(), nel_, lengths_.begin());
  if (BucklingDumpOn()) {
    BucklingDumpLine("     ");
    BucklingDumpLine("Member " + member + " Loadcase " + lcase);
    BucklingDumpLine(std::string(63, '-'));
  }
  for (int p = 1; p <= c.nphase; ++p) {
    if (c.nphase > 1 && BucklingDumpOn()) BucklingDumpLine(" Phase no. " + strlib::IntText(p));
    const std::size_t at = static_cast<std::size_t>(p - 1) * session::kMaxSegments;
    // Without a chain each phase takes -9 and so goes through the same report and fallback as a
    // failed analysis.
    const std::int32_t st = chained ? BUCKLF(c.imem, c.ires, p, chain, method == "LATE", fy,
                                             std::span(ky_).subspan(at, session::kMaxSegments),
                                             std::span(kz_).subspan(at, session::kMaxSegments))
                                    : -9;
    if (st == -6) return false;
    // Only these codes reject a phase. CMPBCK returns -10 after filling both tables with
    // member-length factors, so that status still leaves factors to use.
    if (st != -7 && st != -8 && st != -9) {
      ok_[static_cast<std::size_t>(p - 1)] = true;
      continue;
    }
    notika::MSGPUT("Automatic buckling length calculation has failed for member");
    notika::MSGPUT(c.nphase == 1 ? "$$$$$$$$, loadcase $$$$$$$$. Member length used."
                                 : "$$$$$$$$, loadcase $$$$$$$$, phase no. $$. Member length used.");
    notika::MSGFTX(member);
    notika::MSGFTX(lcase);
    if (c.nphase > 1) notika::MSGFIN(p);
    notika::MSGUSE(1);
  }
  return true;
}

void TubeLengths::Locate(const MemberRunContext& c, int i) {
  if (!automatic_) return;
  // No match leaves the element as it was; of several matches the last one counts.
  for (int k = 0; k < nel_; ++k)
    if (elements_[static_cast<std::size_t>(k)] == c.iext[MemberRunContext::Pos(i)]) element_ = k;
}

void TubeLengths::Apply(MemberRunContext& c, int p, float r) const {
  if (!automatic_) return;
  const std::size_t ip = static_cast<std::size_t>(p - 1);
  // An earlier phase may have left its factors in MDAT, so returning without the restore would
  // check this phase with them.
  if (!PhaseOk(p)) {
    Restore(c);
    return;
  }
  const std::size_t at = ip * session::kMaxSegments + static_cast<std::size_t>(element_);
  const float ky = ky_[at], kz = kz_[at], len = lengths_[static_cast<std::size_t>(element_)];
  c.Mdat(4) = ky;
  c.Mdat(5) = kz;
  c.Mdat(6) = c.Mdat(7) = len;
  // Slenderness K L / r, with R nonzero: factors 1.2 and 0.9, length 10 and R 0.5 give 24 and 18,
  // and slot 14 takes the larger, 24.
  c.Mdat(12) = ky * len / r;
  c.Mdat(13) = kz * len / r;
  c.Mdat(14) = std::max(c.Mdat(12), c.Mdat(13));
}

}  // namespace kolvanter::checks
