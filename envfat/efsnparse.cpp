// The SN curve of a wind damage run read, shifted and parsed (see
// efsnparse.h).
#include "envfat/efsnparse.h"

#include <algorithm>
#include <cmath>

#include "startup/text/ftext.h"

namespace sealb {

bool SnBuiltIn(std::string_view name, std::string_view type) {
  return strlib::IsTrue(EFSNLB(name)) || type.substr(0, 7) == "LIBRARY";
}

float SnShift(bool builtIn, const SnUnitRule& rule, std::span<float, kSnParams> par) {
  float r = 1.0f;  // a curve of the model's own in model units keeps its stresses
  if (builtIn || rule.units == SnUnits::Metric) {
    r = rule.modulus / kSnReferenceModulus;
    if (!builtIn) {
      const float u = rule.unitf > 0.0f ? rule.unitf : 1.0f;
      r = r / (u * u);
    }
  }
  if (!(r > 0.0f)) return r;
  par[1] *= r;
  par[5] *= r;
  if (!(par[1] > 0.0f)) return r;  // no first intersection: nothing to re-anchor
  par[3] = par[0] * std::log10(par[1]) + par[2];
  if (par[4] > 0.0f) par[7] = par[3] + (par[4] - par[0]) * std::log10(par[1]);
  return r;
}

std::int32_t SnReadCurve(std::string_view name, const SnUnitRule& rule, SnCurveRead& curve) {
  curve = SnCurveRead{};
  strlib::FText<72> type, text;
  strlib::FText<20> opt1, opt2;
  std::int32_t npar = kSnParams, st = 0;
  EFGSNC(name, type.span(), text.span(), opt1.span(), opt2.span(), curve.par, npar, curve.thi, st);
  if (st != 0) {
    curve = SnCurveRead{};
    return st;
  }
  curve.npar = std::clamp<std::int32_t>(npar, 0, kSnParams);
  std::fill(curve.par.begin() + curve.npar, curve.par.end(), 0.0f);
  curve.builtIn = SnBuiltIn(name, type.view());
  SnShift(curve.builtIn, rule, curve.par);
  return 0;
}

std::int32_t SnReadThickness(std::string_view name, const SnUnitRule& rule, float wall, SnCurveRead& curve) {
  curve.tf = 1.0f;
  curve.tfRefused = false;
  std::int32_t st = 0;
  EFTSNC("GET", name, curve.thi, st);
  if (st != 0) return st;
  // The reference and limit thickness: a built-in curve holds metres, a
  // curve of the model's own model units.
  std::array<float, kSnThick>& t = curve.thi;
  if (rule.units == SnUnits::Model && curve.builtIn && rule.unitf != 0.0f) {
    t[0] /= rule.unitf;
    t[1] /= rule.unitf;
  } else if (rule.units == SnUnits::Metric && !curve.builtIn) {
    t[0] *= rule.unitf;
    t[1] *= rule.unitf;
  }
  if (t[0] > 1.0e-4f && t[1] > 1.0e-4f) {
    float factor = 1.0f;
    std::int32_t e = 0;
    EFSNTF(t, wall, factor, e);  // a missing wall is reported there
    curve.tf = e == 0 ? factor : 1.0f;
    curve.tfRefused = e != 0;
  }
  return 0;
}

SnSegments SnCurveSegments(std::span<const float, kSnParams> par, double tf) {
  SnSegments s;
  s.tf = tf > 0.0 ? tf : 1.0;
  s.slope = {0.0, par[0], par[4], par[8]};
  s.loga = {0.0, par[3], par[7], par[9]};
  s.limit = {0.0, static_cast<double>(par[1]) / s.tf, static_cast<double>(par[5]) / s.tf};
  s.n = 3;
  for (int k = 1; k <= 2; ++k) {
    if (!(s.slope[static_cast<std::size_t>(k + 1)] < 1.0e-10)) continue;
    s.cutoff = s.limit[static_cast<std::size_t>(k)] != 0.0;
    s.n = s.cutoff ? k + 1 : k;
    break;
  }
  if (s.slope[static_cast<std::size_t>(s.n)] < 0.0)
    s.refusal = SnRefusal::Slope;
  else if (s.n >= 2 && s.limit[static_cast<std::size_t>(s.n - 1)] <= 0.0)
    s.refusal = SnRefusal::Intersection;
  return s;
}

}  // namespace sealb
