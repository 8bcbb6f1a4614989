// The SN curves of a member's check positions, read from table SNC of the
// common directory, library curves scaled to the position's material; the
// settings of the SCF step; the text helpers of the per-position arrays.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

std::string_view TextAt(ds::DsTexts texts, int i) {
  const std::size_t len = static_cast<std::size_t>(texts.len), at = static_cast<std::size_t>(i - 1) * len;
  if (i < 1 || at + len > texts.chars.size()) return {};
  return std::string_view(texts.chars.data() + at, len);
}

std::span<char> SlotAt(ds::DsTexts texts, int i) {
  const std::size_t len = static_cast<std::size_t>(texts.len), at = static_cast<std::size_t>(i - 1) * len;
  if (i < 1 || at + len > texts.chars.size()) return {};
  return texts.chars.subspan(at, len);
}

void FatigueScfSettings(Kvflbs& area) {
  setlb::DAGERC("BRACE TOLERANCE", area.braceTolerance);
  std::string gap(4, ' ');
  setlb::DAGETC("MIN. GAP CONTROL", gap);
  area.gapControl.assign(gap);
  setlb::DAGERC("MINIMUM GAP LENGTH", area.minimumGap);
  std::int32_t n = 3, st = 0;
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, area.globalScf, st);
  n = 3;
  setlb::DAGERA("MINIMUM SCF", 3, 1, n, area.minimumScf, st);
  n = 2;
  setlb::DAGERA("BENDING SCF FAC", 2, 1, n, area.bendingScf, st);
  setlb::DAGERC("MARSHALL FACTOR", area.marshall);
}

void FatigueResetForTest() {
  kvflbs = Kvflbs{};
  kvthsx = Kvthsx{};
}

namespace {

// The field handles of the SN-curve step.
struct SncFields {
  dbx::Cached memFck{"MEM.FCK"}, posSnc{"POS.SNC"}, memSnc{"MEM.SNC"};
  dbx::Cached sncNam{"SNC.NAM"}, sncTyp{"SNC.TYP"}, sncPar{"SNC.PAR"}, sncThi{"SNC.THI"};
};
SncFields sncFields;

// The curve names of the member's positions (through its fatigue position
// record, or from the member record of the older layout).
std::vector<std::string> CurveNames(std::int32_t imem) {
  const dbx::Fld& fck = sncFields.memFck.get();
  if (fck.ok()) {
    const std::int32_t rec = dbx::GetInt(fck, imem);
    if (rec <= 0) return {};
    return dbx::GetTexts(sncFields.posSnc.get(), rec, session::kMaxPositions, kSnNameLen);
  }
  const dbx::Fld& old = sncFields.memSnc.get();
  if (!old.ok()) return {};
  return dbx::GetTexts(old, imem, session::kMaxPositions, kSnNameLen);
}

// A library curve made for steel (E = 2.1E11) scaled to the modulus E: the
// stress values by E / 2.1E11 and the intercepts through the knees again.
// The third segment is carried along so that it still meets the second at
// S1.
void ScaleLibraryCurve(float e, std::span<float> par) {
  const float r = e / 2.1e11f;
  float& m0 = par[0];
  float& s0 = par[1];
  float& logN0 = par[2];
  float& logA0 = par[3];
  float& m1 = par[4];
  float& s1 = par[5];
  float& logA1 = par[7];
  float& m2 = par[8];
  float& logA2 = par[9];
  s0 = s0 * r;
  logA0 = logN0 + m0 * std::log10(s0);
  if (m1 > 0.0f && s0 > 0.0f) {
    s1 = s1 * r;
    logA1 = logA0 + (m1 - m0) * std::log10(s0);
    if (m2 > 0.0f && s1 > 0.0f) logA2 = logA1 + (m2 - m1) * std::log10(s1);
  }
}

}  // namespace

void SNCGET(std::int32_t imem, std::span<const float> smat, std::int32_t& npar, ds::DsTexts names,
            std::span<float> par, std::span<float> thi, std::int32_t& status) {
  status = 0;
  std::int32_t saved = 0;
  session::GETDIR(saved);
  const std::vector<std::string> curves = CurveNames(imem);
  session::SETDIR(1, status);
  if (status != 0) return;
  const std::size_t ld = static_cast<std::size_t>(std::max(npar, 0));
  std::int32_t count = npar;
  std::vector<std::string> missing;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const int i = static_cast<int>(k + 1);
    strlib::AssignPadded(SlotAt(names, i), curves[k]);
    const std::size_t at = k * ld;
    if (at + ld > par.size()) break;
    std::span<float> p = par.subspan(at, ld);
    const std::int32_t rec = dbx::FindByName(sncFields.sncNam.get(), curves[k]);
    if (rec <= 0) {
      // Each missing curve of the member once; positions without a curve
      // together.
      const std::string_view name = strlib::Trimmed(curves[k]);
      if (std::find(missing.begin(), missing.end(), name) == missing.end()) {
        missing.emplace_back(name);
        notika::MSGPUT(name.empty() ? "Cannot find SN curve: no curve is assigned to the position"
                                    : "Cannot find SN curve");
        if (!name.empty()) notika::MSGADT(1, name);
        notika::MSGUSE(2);
      }
      std::fill_n(p.begin(), std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), p.size()), 0.0f);
      continue;
    }
    const std::string type = dbx::GetText(sncFields.sncTyp.get(), rec, 72);
    const std::vector<float> stored = dbx::GetReals(sncFields.sncPar.get(), rec, kSnPar);
    std::fill(p.begin(), p.end(), 0.0f);
    std::copy_n(stored.begin(), std::min(stored.size(), p.size()), p.begin());
    count = static_cast<std::int32_t>(std::min(stored.size(), ld));
    const std::size_t m = k * session::kVectorLength;
    if (type.compare(0, 7, "LIBRARY") == 0 && p.size() >= kSnPar && m < smat.size())
      ScaleLibraryCurve(smat[m], p);
    const std::vector<float> t = dbx::GetReals(sncFields.sncThi.get(), rec, kSnThi);
    const std::size_t ta = k * kSnThi;
    for (std::size_t j = 0; j < t.size() && ta + j < thi.size(); ++j) thi[ta + j] = t[j];
  }
  npar = count;
  std::int32_t back = 0;
  session::SETDIR(saved, back);
  if (status == 0) status = back;
}

void NoCurveNoResult(std::int32_t npos, std::int32_t npar, std::span<const float> par, ds::DsTexts posText) {
  const std::size_t ld = static_cast<std::size_t>(std::max(npar, 0));
  for (int p = 1; p <= npos; ++p) {
    const std::size_t at = static_cast<std::size_t>(p - 1) * ld;
    if (ld == 0 || at + ld > par.size()) break;
    const auto curve = par.subspan(at, ld);
    if (std::all_of(curve.begin(), curve.end(), [](float v) { return v == 0.0f; }))
      strlib::AssignPadded(SlotAt(posText, p), "$NONE");
  }
}

}  // namespace kolvanter::fatigue
