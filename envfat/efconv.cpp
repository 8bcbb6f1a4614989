// Conversion of a spectrum's abscissa from angular frequency to period or
// wave length for the curve displays.
#include "envfat/efconv.h"

#include <algorithm>
#include <cmath>

#include "ds/settings/setlb.h"

namespace sealb {

void EFWNUM(float omega, float& k, float g, float h, float tolerance, std::int32_t& iterations) {
  const float tol = std::max(tolerance, 1.0e-5f);
  if (omega == 0.0f || g <= 0.0f) {
    k = 0.0f;
    iterations = 1000;
    return;
  }
  const float k0 = omega * omega / g;
  k = k0;
  iterations = 0;
  if (h <= 0.0f || k0 * h >= 20.0f) return;
  // k0/k - tanh(k h) = 0; the iterates rise from k0.
  float dk = 0.0f;
  do {
    const float t = std::tanh(k * h), r = k0 / k;
    dk = (r - t) / ((1.0f - t * t) * h + r * r / k0);
    k += dk;
    ++iterations;
  } while (dk / k > tol && iterations < 200);
}

float EFCONV(std::int32_t code, float omega, float h) {
  if (!efconv.ready) {
    setlb::DAGERC("GRAVITY", efconv.g);
    efconv.ready = true;
  }
  if (code != 2 && code != 3) return omega;
  // No period or wave length belongs to a frequency that is not positive.
  if (omega <= 0.0f) return 0.0f;
  if (code == 2) return efconv.twoPi / omega;
  float k = 0.0f;
  if (h <= 0.0f) {
    k = efconv.g > 0.0f ? omega * omega / efconv.g : 0.0f;
  } else {
    std::int32_t steps = 0;
    EFWNUM(omega, k, efconv.g, h, 1.0e-5f, steps);
  }
  return k > 0.0f ? efconv.twoPi / k : 0.0f;
}

void EFCAXS(std::int32_t code, float h, std::int32_t& n, std::span<float> x, std::span<float> y) {
  if (code != 2 && code != 3) return;
  const std::size_t m = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size()});
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m; ++i) {
    if (!(x[i] > 0.0f)) continue;
    const float v = EFCONV(code, x[i], h);
    if (!(v > 0.0f)) continue;
    x[kept] = v;
    y[kept] = y[i];
    ++kept;
  }
  std::reverse(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(kept));
  std::reverse(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(kept));
  n = static_cast<std::int32_t>(kept);
}

void EfConvResetForTest() { efconv = EfConvArea{}; }

}  // namespace sealb
