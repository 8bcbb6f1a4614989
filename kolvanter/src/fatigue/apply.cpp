// The SN thickness by section type, the thickness correction factor of each
// position's SN curve, and the SCFs applied to the hot-spot stress factors.
#include <algorithm>
#include <cmath>
#include <string>

#include "ds/settings/setlb.h"
#include "envfat/sealb.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"

namespace kolvanter::fatigue {

namespace {

bool Named(std::string_view text, std::string_view name) { return strlib::EqualFixed(text, name); }
// A text shorter than the prefix gives false, as substr then returns only what is there.
bool Begins(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Value K of position P, both from 1, in blocks of kVectorLength values: K 3 of P 2 lies at
// kVectorLength + 2. A place beyond the data reads as 0.
float Geo(std::span<const float> sgeo, int k, int p) {
  const std::size_t at = static_cast<std::size_t>(p - 1) * session::kVectorLength + static_cast<std::size_t>(k - 1);
  return at < sgeo.size() ? sgeo[at] : 0.0f;
}

// Whether the curve's thickness data are in the model's length unit: the
// built-in curves, which the library answers for, and every curve whose
// type marks it as one of the library's (their thickness data are stored in
// metres whatever the library answers).
bool LibraryThickness(std::string_view name) {
  // The library is asked first; only a curve it does not claim is looked up by name in SNC, where
  // an unknown name counts as not a library curve.
  if (strlib::IsTrue(sealb::EFSNLB(name))) return true;
  dbx::DirGuard dir;
  dir.set(1);
  static dbx::Cached nam{"SNC.NAM"}, typ{"SNC.TYP"};
  const std::int32_t rec = dbx::FindByName(nam.get(), name);
  if (rec <= 0) return false;
  return dbx::GetText(typ.get(), rec, 72).compare(0, 7, "LIBRARY") == 0;
}

}  // namespace

// A position whose section type matches no branch, such as GPIPE, keeps the thickness the caller
// put there.
void FATTHK(std::int32_t npos, std::span<const float> sgeo, ds::DsTexts sectyp,
            std::span<float> thickness) {
  for (int p = 1; p <= npos && static_cast<std::size_t>(p) <= thickness.size(); ++p) {
    const std::string_view t = TextAt(sectyp, p);
    auto g = [&](int k) { return Geo(sgeo, k, p); };
    float& out = thickness[static_cast<std::size_t>(p - 1)];
    if (Named(t, "GBOX")) out = std::max({g(2), g(3), g(4)});
    else if (Begins(t, "GIORH")) out = std::max({g(2), g(4), g(6)});
    else if (Named(t, "GUSYI")) out = std::max({g(2), g(5), g(8)});
    else if (Begins(t, "GCHAN") || Begins(t, "GLSEC")) out = std::max(g(2), g(4));
    else if (Named(t, "GBARM")) out = std::min(std::max(g(2), g(3)), g(1));
  }
}

void SCFAPL(ds::DsTexts sectyp, ds::DsTexts symmetry, std::span<const float, 2> bendingScf,
            std::span<const float> scf, ds::DsTexts snName, std::span<const float> tcf,
            std::int32_t& status) {
  // On entry status also selects the work: 103 means position 3 alone, 100 or less means all
  // positions. It is cleared at once, so the caller must set it again before each call.
  const int single = status > 100 ? status - 100 : 0;
  status = 0;
  stress::Safac& sa = stress::safac;
  const int npos = std::min(sa.npossf, session::kMaxPositions);
  // Each plate part takes six consecutive components, so component 5 of part 2 is number 11.
  auto sf = [&](int l, int k, int h, int p) -> float& { return sa.Hs(6 * (k - 1) + l, h, p); };
  for (int p = 1; p <= npos; ++p) {
    if (single > 0 && p != single) continue;
    const float t = static_cast<std::size_t>(p) <= tcf.size() ? tcf[static_cast<std::size_t>(p - 1)] : 1.0f;
    const bool thickCurve = Named(TextAt(snName, p), "NO-T-S") && std::fabs(t - 1.0f) > 1.0e-4f;
    const int nhs = std::min(sa.Nhs(p), session::kMaxHotSpots);
    for (int h = 1; h <= nhs; ++h) {
      for (int k = 1; k <= stress::kPlateParts; ++k) {
        for (int l = 1; l <= kFatComponents; ++l) {
          const std::size_t at = ScfAt(l, h, p);
          const float c = at < scf.size() ? scf[at] : 0.0f;
          float f = 1.0f;
          // The expression reduces to t to the power 0.2: for t = 2 it is 2.297 / 2, about 1.149.
          // It applies only where the SCF is above 10.
          if (thickCurve && c > 10.0f) f = std::pow(std::pow(t, 4.0f), 0.3f) / t;
          // The shared stress factors are multiplied in place, so a second call would apply the
          // SCFs again. An SCF missing from the table reads as 0 and clears the factor.
          sf(l, k, h, p) = sf(l, k, h, p) * c * f;
        }
      }
    }
    if (!Named(TextAt(sectyp, p), "GPIPE") || !Named(TextAt(symmetry, p), "CROWN-SADDLE")) continue;
    for (int h : {4, 10, 16, 22}) {
      if (h > nhs) continue;
      const int nk = std::min(sa.Nparts(h, p), stress::kPlateParts);
      for (int k = 1; k <= nk; ++k) {
        // Components 5 and 6 already carry their own SCF from the loop above; the bending SCF and
        // the square root of 2 come on top, at these four hot spots only.
        sf(5, k, h, p) = sf(5, k, h, p) * bendingScf[0] * 1.4142135f;
        sf(6, k, h, p) = sf(6, k, h, p) * bendingScf[1] * 1.4142135f;
      }
    }
  }
}

std::int32_t ThicknessFactors(ThicknessForm form, std::int32_t npos, ds::DsTexts snName,
                              std::span<float> thi, std::span<const float> snThickness,
                              std::span<const float> scf, std::span<float> tcf) {
  float unitLen = 1.0f;
  setlb::DAGERC("UNIT LEN FACTOR", unitLen);
  for (int p = 1; p <= npos; ++p) {
    const std::size_t at = ThiAt(1, p);
    if (at + kSnThi > thi.size() || static_cast<std::size_t>(p) > tcf.size()) break;
    // A view into thi, not a copy: the exponent and unit changes below remain in the caller's
    // array.
    std::span<float, kSnThi> th(thi.data() + at, kSnThi);
    const std::string_view name = TextAt(snName, p);
    if (form == ThicknessForm::kRun && Begins(name, "RYX2020_T")) {
      bool high = false;
      for (int h = 1; h <= session::kMaxHotSpots && !high; ++h)
        for (int c = 1; c <= kFatComponents && !high; ++c) {
          const std::size_t s = ScfAt(c, h, p);
          // One SCF above 10 at any hot spot or component is enough, and the search stops there.
          high = s < scf.size() && scf[s] > 10.0f;
        }
      if (high) th[2] = 0.3f;
    }
    if (LibraryThickness(name)) {
      // Only the first two values are lengths to be scaled: with a unit factor of 1000, 0.025
      // becomes 25. This must come before EFSNTF, which gets them together with t.
      th[0] = th[0] * unitLen;
      th[1] = th[1] * unitLen;
    }
    const float t = static_cast<std::size_t>(p) <= snThickness.size() ? snThickness[static_cast<std::size_t>(p - 1)]
                                                                      : 0.0f;
    std::int32_t st = 0;
    sealb::EFSNTF(th, t, tcf[static_cast<std::size_t>(p - 1)], st);
    // A missing thickness has been reported; the position keeps factor 1.
  }
  return 0;
}

}  // namespace kolvanter::fatigue
