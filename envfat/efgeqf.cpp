// The earthquake functions of table FUN evaluated at the angular
// frequencies of a structure's modes: response spectra (displacement,
// velocity, acceleration), interpolated logarithmically in both axes, and
// damping functions, constant or interpolated linearly.
//
// A record holds its type in FUN.TYP, in FUN.PAR(1) the constant damping or
// the number of tabulated points (a real, taken as the nearest integer),
// and the points in FUN.FRQ (ascending) and FUN.AMP.  At most kMaxPoints
// points are used.  A frequency outside the tabulated range gives 0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "envfat/efcmdint.h"
#include "envfat/sealb.h"
#include "startup/text/ftext.h"

namespace sealb {

namespace {

constexpr std::int32_t kMaxPoints = 201;

struct KindOf {
  std::string_view type, kind;
};
constexpr KindOf kKinds[] = {{"EQU-DMP-FRQ", "FREQ_DEP"},
                             {"EQU-SPC-DIS", "DISPLACEMENT"},
                             {"EQU-SPC-VEL", "VELOCITY"},
                             {"EQU-SPC-ACC", "ACCELERATION"}};

// The value at X in the interval [F0, F1] with values A0, A1.  A spectrum
// goes log-log; an interval whose logarithms do not exist (a value or
// frequency at or below 0) goes linearly, so that no NaN reaches the
// modal amplitudes.
float Between(bool loglog, float x, float f0, float f1, float a0, float a1) {
  if (loglog && f0 > 0.0f && x > 0.0f && a0 > 0.0f && a1 > 0.0f) {
    const float l0 = std::log10(a0), l1 = std::log10(a1);
    const float t = (std::log10(x) - std::log10(f0)) / (std::log10(f1) - std::log10(f0));
    return std::pow(10.0f, l0 + (l1 - l0) * t);
  }
  return a0 + (a1 - a0) * (x - f0) / (f1 - f0);
}

float EqfValue(std::string_view type, std::span<const float> f, std::span<const float> a, float x) {
  const std::size_t n = std::min(f.size(), a.size());
  if (n == 0 || x < f[0] || x > f[n - 1]) return 0.0f;
  const bool loglog = type.substr(0, std::min<std::size_t>(7, type.size())) == "EQU-SPC";
  // The first interval that holds X; an empty one (two equal frequencies)
  // never does.
  for (std::size_t k = 0; k + 1 < n; ++k)
    if (f[k] <= x && x < f[k + 1]) return Between(loglog, x, f[k], f[k + 1], a[k], a[k + 1]);
  return a[n - 1];
}

}  // namespace

void EFGEQF(std::int32_t record, std::int32_t nomega, std::span<const float> omega,
            std::span<char> kind, std::span<float> value) {
  const cmd::Fld typ = cmd::Field("FUN.TYP"), par = cmd::Field("FUN.PAR"),
                 frq = cmd::Field("FUN.FRQ"), amp = cmd::Field("FUN.AMP");
  const std::string type = cmd::GetText(typ, record, 16);
  const std::vector<float> p = cmd::GetReals(par, record, 1);
  const float p1 = p.empty() ? 0.0f : p[0];
  const std::size_t count =
      std::min({static_cast<std::size_t>(std::max(nomega, 0)), omega.size(), value.size()});
  if (strlib::EqualFixed(type, "EQU-DMP-CON")) {
    std::fill_n(value.begin(), count, p1);
    strlib::AssignPadded(kind, "CONSTANT");
    return;
  }
  const std::int32_t n = std::clamp(cmd::Nint(p1), 0, kMaxPoints);
  std::vector<float> f = cmd::GetDynReals(frq, record, n), a = cmd::GetDynReals(amp, record, n);
  const std::size_t m = std::min({f.size(), a.size(), static_cast<std::size_t>(n)});
  f.resize(m);
  a.resize(m);
  const std::string_view t = strlib::Trimmed(type);
  for (std::size_t i = 0; i < count; ++i) value[i] = EqfValue(t, f, a, omega[i]);
  for (const KindOf& k : kKinds)
    if (t == k.type) strlib::AssignPadded(kind, k.kind);
}

}  // namespace sealb
