// The SCF and SN data of one member gathered outside a fatigue run, for the
// print of parametric SCFs and the wind-fatigue module: the SCF settings,
// the positions and section data, the SN curves, the part damages, the SCFs
// and the thickness correction factors.
#include <algorithm>
#include <array>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"

namespace kolvanter::fatigue {

// Gathers a member's SCF and SN data in a chain where each step feeds the next: positions, section
// vectors, SN curves, part damages, SCFs, thickness factors. SCFGET runs the chain through the
// shared areas kvfsar and kvmpro, so a call replaces the member data held there. SCFMEM first
// gives the caller its own positions and section texts, then runs SCFGET.
ScfSettings ScfSettingsOf(const Kvflbs& area) {
  ScfSettings set;
  set.marshall = area.marshall;
  set.globalScf = area.globalScf;
  set.minimumScf = area.minimumScf;
  set.braceTolerance = area.braceTolerance;
  set.gapControl = area.gapControl.view();
  set.minimumGap = area.minimumGap;
  return set;
}

void ReadSectionVectors(std::int32_t imem, std::int32_t npos, std::span<const float> rel) {
  for (auto [code, vec] : {std::pair{"GEO", &access::kvmpro.sgeo}, std::pair{"PRO", &access::kvmpro.spro},
                           std::pair{"MAT", &access::kvmpro.smat}}) {
    std::int32_t nout = session::kVectorLength, st = 0;
    access::KGTMRM(code, imem, npos, rel, nout, *vec, st);
  }
}

std::int32_t SCFGET(std::int32_t imem, const MemberScfData& out, bool notes) {
  // Must outlive the GetPositionScfs call, because the gap control in set is a view into this
  // local.
  Kvflbs s;
  FatigueScfSettings(s);
  stress::Kvfsar& fs = stress::kvfsar;
  std::int32_t npos = 0;
  access::GTMFCK(imem, npos, fs.posrel);
  // The count sizes the view of posrel and indexes buffers made for kMaxPositions, so it is
  // bounded before any use.
  npos = std::clamp(npos, 0, session::kMaxPositions);
  fs.npos = npos;
  if (npos > 0) access::KVMPOS(imem, npos, fs.posrel, fs.ielem, fs.xi);
  const std::span<const float> rel(fs.posrel.data(), static_cast<std::size_t>(npos));
  ReadSectionVectors(imem, npos, rel);
  std::int32_t st = 0;
  const ds::DsTexts sectyp{fs.sectyp, kSecTypeLen};
  access::KGTMCV("TYP", imem, npos, rel, sectyp, st);
  access::KGTMIV("NHS", imem, npos, rel, fs.nhspos);

  std::vector<float> par(static_cast<std::size_t>(kSnPar) * session::kMaxPositions, 0.0f),
      thi(static_cast<std::size_t>(kSnThi) * session::kMaxPositions, 0.0f);
  std::int32_t npar = kSnPar;
  // Needs the material vectors read above: library curves are scaled by the Young's modulus in
  // smat.
  SNCGET(imem, access::kvmpro.smat, npar, out.snName, par, thi, st);
  if (st != 0) return st;

  std::vector<float> damage(static_cast<std::size_t>(session::kMaxHotSpots) * session::kMaxPositions, 0.0f);
  std::int32_t dst = 0;
  access::GTMFPD(imem, -1, npos, sectyp, 1.0f, damage, dst);

  const ScfSettings set = ScfSettingsOf(s);
  std::int32_t scratch = 0;
  // Load case -1 turns load-path classification off, as no result case exists here; the single
  // position 0 is unused in these modes.
  st = GetPositionScfs(notes ? ScfMode::kNotes : ScfMode::kAll, 0, imem, npos, fs.posrel, sectyp, -1, set, scratch,
                       damage, out.scfs);
  // Leaving here skips ThicknessFactors, so out.tcf keeps its earlier contents.
  if (st != 0) return st;
  // Any scaling of thi in place stays in this local copy.
  return ThicknessFactors(ThicknessForm::kCollector, npos, out.snName, thi, out.scfs.snThickness, out.scfs.scf,
                          out.tcf);
}

void SCFMEM(std::int32_t imem, std::int32_t& npos, std::span<float> rel, const MemberScfData& out,
            ds::DsTexts secName, ds::DsTexts secType) {
  access::GTMFCK(imem, npos, rel);
  npos = std::clamp(npos, 0, session::kMaxPositions);
  const std::span<const float> r(rel.data(), std::min(rel.size(), static_cast<std::size_t>(npos)));
  ReadSectionVectors(imem, npos, r);
  std::int32_t st = 0;
  access::KGTMCV("TYP", imem, npos, r, secType, st);
  access::KGTMCV("SEC", imem, npos, r, secName, st);
  // Reads the positions again into kvfsar rather than taking r; its status is not passed on.
  SCFGET(imem, out, true);
}

}  // namespace kolvanter::fatigue
