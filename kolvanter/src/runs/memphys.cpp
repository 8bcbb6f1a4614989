// The refusal of a member whose material or section data no structure can
// have (a yield strength that is not positive, a pipe wall thicker than
// half its diameter, ...): such data would give usage factors with no
// meaning, most often passes, so the member is not checked and the run
// lists it as such.  The limits are those of the material and section
// commands and of the transfer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/access/physical.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

namespace {

using access::Kvmpro;
using access::kvmpro;

// The vector of position P in the shared area V.
std::span<const float> Column(std::span<const float> v, int p) {
  return v.subspan(Kvmpro::At(1, p), static_cast<std::size_t>(session::kVectorLength));
}

// The screen message and the run's list entry ("... not checked: invalid
// material S355") of the material or section (KIND) NAME of the member.
void PhyRefusal(std::int32_t irun, std::string_view memnam, std::string_view kind, std::string_view name,
                const access::PropertyFault& fault) {
  std::string_view bare = strlib::Trimmed(name);
  bare.remove_prefix(std::min(bare.find_first_not_of(' '), bare.size()));
  std::string listed = std::string(kNotCheckedInvalid) + std::string(kind) + " " + std::string(bare);
  listed[kNotCheckedInvalid.size()] = kind == "Material" ? 'm' : 's';
  notika::MSGPUT(std::string(kind) + " $$$$$$$$ of member $$$$$$$$:");
  notika::MSGFTX(name);
  notika::MSGFTX(memnam);
  notika::MSGPUT(access::FaultText(fault));
  notika::MSGPUT("No results calculated for member $$$$$$$$");
  notika::MSGFTX(memnam);
  notika::MSGUSE(2);
  PreRunMessage(irun, memnam, listed);
}

}  // namespace

void CHKPHY(std::int32_t irun, std::int32_t imem, std::int32_t npos, std::span<const float> rel,
            std::string_view memnam, std::span<const strlib::FText<8>> types, bool& skip) {
  skip = false;
  const int n = std::clamp(npos, 0, session::kMaxPositions);
  for (int p = 1; p <= n; ++p) {
    const std::size_t at = static_cast<std::size_t>(p - 1);
    const auto material = access::MaterialFault(Column(kvmpro.smat, p).first(7));
    const auto section = material ? std::nullopt : access::SectionFault(types[at].view(), Column(kvmpro.sgeo, p));
    if (!material && !section) continue;
    std::array<strlib::FText<8>, session::kMaxPositions> names{};
    std::int32_t st = 0;
    access::KGTMCV(material ? "MAT" : "SEC", imem, npos, rel,
                   ds::DsTexts{std::span<char>(names.data()->c.data(), names.size() * 8), 8}, st);
    PhyRefusal(irun, memnam, material ? "Material" : "Section", names[at].view(), material ? *material : *section);
    skip = true;
    return;
  }
}

}  // namespace kolvanter::runs
