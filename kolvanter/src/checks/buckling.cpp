// The effective lengths of the tube checks.  The buckling-length analysis
// of the member's finite elements is not part of this program yet: every
// phase of an automatic method reports that the analysis failed and is
// checked with the member's own lengths.  The factor tables are fixed in
// size, so that no allocation can leave a member half checked.
#include <algorithm>
#include <string>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/buckling.h"
#include "startup/msg/notika.h"

namespace kolvanter::checks {

namespace {

constexpr int kOwnSlots[7] = {4, 5, 6, 7, 12, 13, 14};

// The element factors of phase P of member IMEM; 0 when they were found,
// -6 out of memory (reported), -7..-9 the analysis failed.
int ElementFactors(std::int32_t /*imem*/, int /*p*/) { return -9; }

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
  static_cast<void>(fy);
  for (int k = 0; k < 7; ++k) own_[static_cast<std::size_t>(k)] = c.Mdat(kOwnSlots[k]);
  const std::string_view method = c.Mtxt(5).view().substr(0, 4);
  automatic_ = method == "AUTO" || method == "LATE";
  ok_.fill(false);
  nel_ = element_ = 0;
  if (!automatic_) return true;
  const std::string member(c.Mtxt(12).view().substr(0, 8)), lcase(c.Mtxt(13).view().substr(0, 8));
  for (int p = 1; p <= c.nphase; ++p) {
    const int st = ElementFactors(c.imem, p);
    if (st == -6) return false;
    if (st == 0) {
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
  for (int k = 0; k < nel_; ++k)
    if (elements_[static_cast<std::size_t>(k)] == c.iext[MemberRunContext::Pos(i)]) element_ = k;
}

void TubeLengths::Apply(MemberRunContext& c, int p, float r) const {
  if (!automatic_) return;
  const std::size_t ip = static_cast<std::size_t>(p - 1);
  if (!PhaseOk(p)) {
    Restore(c);
    return;
  }
  const std::size_t at = ip * kMaxElements + static_cast<std::size_t>(element_);
  const float ky = ky_[at], kz = kz_[at], len = lengths_[static_cast<std::size_t>(element_)];
  c.Mdat(4) = ky;
  c.Mdat(5) = kz;
  c.Mdat(6) = c.Mdat(7) = len;
  c.Mdat(12) = ky * len / r;
  c.Mdat(13) = kz * len / r;
  c.Mdat(14) = std::max(c.Mdat(12), c.Mdat(13));
}

}  // namespace kolvanter::checks
