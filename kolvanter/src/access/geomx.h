// Small vector helpers of the joint geometry, and the direction of a
// member at one of its end joints.  Internal to the access layer.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "numlib/veklib.h"

namespace kolvanter::access {

using Vec3 = std::array<float, 3>;

inline float Dot(const Vec3& a, const Vec3& b) {
  float d = 0.0f;
  veklib::MTDOT(a, b, 3, d);
  return d;
}
inline Vec3 Unit(const Vec3& v) {
  Vec3 u{};
  veklib::MTUNIT(v, 3, u);
  return u;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  Vec3 c{};
  veklib::MTCROS(a, b, c);
  return c;
}
// Arc cosine of a dot product that round-off may push past one.
inline float Acos(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)); }

// The direction of member M at joint J, from its working point there
// towards its working point at the other end, and its eccentricity at J.
void MemberDirection(std::int32_t m, std::int32_t j, Vec3& u, Vec3& ecc);

}  // namespace kolvanter::access
