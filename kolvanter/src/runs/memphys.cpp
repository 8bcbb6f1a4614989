// The refusal of a member whose material or section data no structure can
// have (a yield strength that is not positive, a pipe wall thicker than
// half its diameter, ...): such data would give usage factors with no
// meaning, most often passes, so the member (in the joint run: the joint
// it meets) is not checked and the run lists it as such.  The limits are
// those of the material and section commands and of the transfer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/access/physical.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

namespace {

using access::Kvmpro;
using access::kvmpro;

// The vector of position P in the position-major vectors V.
std::span<const float> Column(std::span<const float> v, int p) {
  return v.subspan(Kvmpro::At(1, p), static_cast<std::size_t>(session::kVectorLength));
}

// The first position of member IMEM (of NPOS positions REL, with the
// material vectors MAT, the geometries GEO and the section types TYPES)
// whose material or section breaks the limits: "Material" or "Section",
// its name and the fault.
struct PhyFinding {
  std::string_view kind;
  strlib::FText<8> name;
  access::PropertyFault fault;
};

std::optional<PhyFinding> PhyFirstFault(std::int32_t imem, std::int32_t npos, std::span<const float> rel,
                                        std::span<const float> mat, std::span<const float> geo,
                                        std::span<const strlib::FText<8>> types) {
  const int n = std::clamp(npos, 0, session::kMaxPositions);
  for (int p = 1; p <= n; ++p) {
    const std::size_t at = static_cast<std::size_t>(p - 1);
    const auto material = access::MaterialFault(Column(mat, p).first(7));
    const auto section = material ? std::nullopt : access::SectionFault(types[at].view(), Column(geo, p));
    if (!material && !section) continue;
    std::array<strlib::FText<8>, session::kMaxPositions> names{};
    std::int32_t st = 0;
    access::KGTMCV(material ? "MAT" : "SEC", imem, n, rel,
                   ds::DsTexts{std::span<char>(names.data()->c.data(), names.size() * 8), 8}, st);
    return PhyFinding{material ? "Material" : "Section", names[at], material ? *material : *section};
  }
  return std::nullopt;
}

// What follows the name in the run's list entry: " not checked: invalid
// material S355".
std::string PhyListed(const PhyFinding& f) {
  std::string_view bare = strlib::Trimmed(f.name.view());
  bare.remove_prefix(std::min(bare.find_first_not_of(' '), bare.size()));
  std::string listed = std::string(kNotCheckedInvalid) + std::string(f.kind) + " " + std::string(bare);
  listed[kNotCheckedInvalid.size()] = f.kind == "Material" ? 'm' : 's';
  return listed;
}

}  // namespace

void CHKPHY(std::int32_t irun, std::int32_t imem, std::int32_t npos, std::span<const float> rel,
            std::string_view memnam, std::span<const strlib::FText<8>> types, bool& skip) {
  const auto f = PhyFirstFault(imem, npos, rel, kvmpro.smat, kvmpro.sgeo, types);
  skip = f.has_value();
  if (!skip) return;
  notika::MSGPUT(std::string(f->kind) + " $$$$$$$$ of member $$$$$$$$:");
  notika::MSGFTX(f->name.view());
  notika::MSGFTX(memnam);
  notika::MSGPUT(access::FaultText(f->fault));
  notika::MSGPUT("No results calculated for member $$$$$$$$");
  notika::MSGFTX(memnam);
  notika::MSGUSE(2);
  PreRunMessage(irun, memnam, PhyListed(*f));
}

void NotCheckedCurve(std::int32_t irun, std::string_view memnam, std::string_view curve) {
  PreRunMessage(irun, memnam, std::string(kNotCheckedRefused) + std::string(strlib::Trimmed(curve)));
}

void CHKJPH(std::int32_t irun, std::string_view jntnam, std::int32_t imem, float rel, bool& skip) {
  const std::array<float, 2> at = {rel, 0.5f};
  std::array<float, 2 * session::kVectorLength> mat{}, geo{};
  std::array<strlib::FText<8>, 2> types{};
  std::int32_t nout = session::kVectorLength, st = 0;
  access::KGTMRM("MAT", imem, 2, at, nout, mat, st);
  nout = session::kVectorLength;
  access::KGTMRM("GEO", imem, 2, at, nout, geo, st);
  access::KGTMCV("TYP", imem, 2, at, ds::DsTexts{std::span<char>(types.data()->c.data(), types.size() * 8), 8}, st);
  const auto f = PhyFirstFault(imem, 2, at, mat, geo, types);
  skip = f.has_value();
  if (!skip) return;
  strlib::FText<8> memnam, j1, j2;
  access::GTMNAM(imem, memnam.span(), j1.span(), j2.span());
  notika::MSGPUT(std::string(f->kind) + " $$$$$$$$ of member $$$$$$$$ in joint $$$$$$$$:");
  notika::MSGFTX(f->name.view());
  notika::MSGFTX(memnam.view());
  notika::MSGFTX(jntnam);
  notika::MSGPUT(access::FaultText(f->fault));
  notika::MSGPUT("No results calculated for joint $$$$$$$$");
  notika::MSGFTX(jntnam);
  notika::MSGUSE(2);
  RunListEntry(irun, "Joint ", jntnam, PhyListed(*f));
}

}  // namespace kolvanter::runs
