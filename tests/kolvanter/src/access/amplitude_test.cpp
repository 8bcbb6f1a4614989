// Design forces of a static part with a dynamic amplitude, and the span
// and plane helpers of the element geometry.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "kolvanter/src/access/access.h"

namespace acctest {
namespace {

TEST(StaticPlusDynamic, ExtremeOnTheSideOfTheStaticPart) {
  struct Case {
    std::string_view alt;
    std::int32_t kind;
    float s, d, r;
  } cases[] = {
      {"STABILITY", 3, 100, 30, 70},   {"STABILITY", 3, 100, 0, -100},  {"STABILITY", 1, 100, 0, 100},
      {"STABILITY", 3, 100, -30, 70},  {"YIELD", 3, -100, 30, -130},    {"YIELD", 3, 0, 30, 30},
      {"YIELD", 3, -0.0f, 30, 30},     {"Onephase", 3, 100, 0, 100},
  };
  for (const Case& c : cases) {
    std::array<float, 6> s, d, r{};
    s.fill(c.s);
    d.fill(c.d);
    kolvanter::access::STADYN(c.alt, c.kind, s, d, r);
    EXPECT_EQ(r[0], c.r) << c.alt << " " << c.s << " " << c.d;
    // The other components take s + d or s - d by the sign of s alone.
    const float other = c.s >= 0.0f ? c.s + c.d : c.s - c.d;
    for (std::size_t k = 1; k < 6; ++k) EXPECT_EQ(r[k], other) << c.alt << " " << k;
  }
}

TEST(SpanAndPlane, LinearValueAndSignedDistance) {
  struct Lin {
    float a, b, l, e, want;
  } lins[] = {{2, 4, 10, 5, 3}, {4, 2, 10, 5, 3}, {-2, 4, 10, 5, 1}, {3, 3, 10, 5, 3}, {2, 4, 10, 0, 2}};
  for (const Lin& c : lins) {
    float b = c.b;
    kolvanter::access::LINVAL(c.a, b, c.l, c.e);
    EXPECT_FLOAT_EQ(b, c.want) << c.a << " " << c.b;
  }
  const std::array<float, 4> plane = {0, 0, 1, 1};
  struct Dist {
    std::array<float, 3> p;
    float want;
  } dists[] = {{{0, 0, 0}, -1}, {{5, 5, 3}, 2}, {{0, 0, 1}, 0}};
  for (const Dist& c : dists) {
    float d = 9;
    kolvanter::access::SGNDST(c.p, plane, d);
    EXPECT_FLOAT_EQ(d, c.want) << c.p[2];
  }
}

}  // namespace
}  // namespace acctest
