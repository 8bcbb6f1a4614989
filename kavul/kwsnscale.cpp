// The shift of an SN curve to the member's modulus and the model's length
// unit (see kwsnscale.h): the curve library's rule for stresses in N/m^2.
#include "kavul/kwsnscale.h"

#include "envfat/efsnparse.h"

namespace kavul {

float ScaleSnCurve(std::string_view type, float e, float unitf, std::span<float, 10> par) {
  return sealb::SnShift(type.substr(0, 7) == "LIBRARY", {sealb::SnUnits::Metric, e, unitf}, par);
}

}  // namespace kavul
