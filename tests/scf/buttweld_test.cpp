// The butt-weld and cone-junction SCFs against hand calculations.
#include <gtest/gtest.h>

#include <cmath>

#include "scf/buttweld.h"
#include "tests/scf/scf_fixture.h"

namespace {

using scftest::Close;

TEST(ButtWeldScf, EccentricityAndTransitionLength) {
  struct Case {
    const char* what;
    float delta, L;
    double want;
  };
  // Walls 0.05 and 0.04 on a tube of diameter 1.0: f = 1/(1 + 1.25^2.5) =
  // 0.36404, b = 1.82 L / sqrt(1.0 * 0.04) f.
  const Case cases[] = {
      // Half the step, over the mean wall: b = 0.14908.
      {"half step", 0.005f, 0.045f, 1.23522},
      // A slope of 4 over the step 0.01: L 0.04.
      {"slope 4", 0.005f, 0.04f, 1.23915},
      // Plus a fabrication tolerance of 0.002.
      {"tolerance", 0.007f, 0.04f, 1.33481},
  };
  for (const Case& c : cases) EXPECT_TRUE(Close(scf::ButtWeldScf(1.0f, 0.04f, 0.05f, c.delta, c.L), c.want)) << c.what;
  // Equal walls without eccentricity: no concentration.
  EXPECT_FLOAT_EQ(scf::ButtWeldScf(1.0f, 0.04f, 0.04f, 0.0f, 0.04f), 1.0f);
}

TEST(ButtWeldScf, ConeJunction) {
  // A cylinder of D 1.0, T 0.04 widening to D 1.2 over a length of 1.0:
  // a = atan(0.1) = 0.099669.
  const float a = std::atan(0.1f);
  // Unstiffened, A = 0.001 T^2 = 1.6e-6: k = 5501, q = 2275.0, so
  // outside 1 + 2275.54/5501 and inside |1 - 2275.54/5501|.
  const float A = 1.6e-6f;
  EXPECT_TRUE(Close(scf::ConeScf(a, 0.04f, 0.04f, 1.0f, A, true, scf::ConeFace::kMaximum), 1.41366));
  EXPECT_TRUE(Close(scf::ConeScf(a, 0.04f, 0.04f, 1.0f, A, true, scf::ConeFace::kOutside), 1.41366));
  EXPECT_TRUE(Close(scf::ConeScf(a, 0.04f, 0.04f, 1.0f, A, true, scf::ConeFace::kInside), 0.58634));
  // Stiffened with A 0.01: k 1.88, q 0.364, outside 1.48085.
  EXPECT_TRUE(Close(scf::ConeScf(a, 0.04f, 0.04f, 1.0f, 0.01f, true, scf::ConeFace::kMaximum), 1.48085));
  // Narrowing: 1 + (0.54 - q)/k = 1 + 0.176/1.88 outside, 1 - 0.0936 inside.
  EXPECT_TRUE(Close(scf::ConeScf(a, 0.04f, 0.04f, 1.0f, 0.01f, false, scf::ConeFace::kMaximum), 1.09362));
  EXPECT_TRUE(Close(scf::ConeScf(a, 0.04f, 0.04f, 1.0f, 0.01f, false, scf::ConeFace::kInside), 0.90638));
}

}  // namespace
