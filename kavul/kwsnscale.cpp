// The shift of an SN curve to the member's modulus and the model's length
// unit (see kwsnscale.h).
#include "kavul/kwsnscale.h"

#include <cmath>

namespace kavul {

float ScaleSnCurve(std::string_view type, float e, float unitf, std::span<float, 10> par) {
  float r = e / 2.1e11f;
  if (type.substr(0, 7) != "LIBRARY") {
    const float u = unitf > 0.0f ? unitf : 1.0f;
    r = r / (u * u);
  }
  if (!(r > 0.0f)) return r;
  par[1] *= r;
  par[5] *= r;
  if (!(par[1] > 0.0f)) return r;  // no first intersection: nothing to re-anchor
  par[3] = par[0] * std::log10(par[1]) + par[2];
  if (par[4] > 0.0f) par[7] = par[3] + (par[4] - par[0]) * std::log10(par[1]);
  return r;
}

}  // namespace kavul
