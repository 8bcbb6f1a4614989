// The wave number of the linear dispersion relation and the conversion of
// a spectrum's abscissa to period or wave length, against hand
// calculations: omega**2 = g k tanh(k h), period 2 pi / omega, length
// 2 pi / k.
#include <cmath>
#include <vector>

#include "envfat/efconv.h"
#include "tests/envfat/envfat_fixture.h"

namespace eftest {
namespace {

class EnvfatConversionTest : public EnvfatTest {
 protected:
  void SetUp() override {
    EnvfatTest::SetUp();
    sealb::EfConvResetForTest();
  }
  void TearDown() override {
    sealb::EfConvResetForTest();
    EnvfatTest::TearDown();
  }
  bool WithLibrary() const override { return false; }
};

TEST_F(EnvfatConversionTest, WaveNumberByDepth) {
  struct Case {
    float omega, g, h;
    float k;
    std::int32_t steps;
  };
  // h 10, omega 1: k0 = 1/9.81 = 0.101937, and k = 0.121582 solves
  // 1 = 9.81 k tanh(10 k) (wave length 51.678 m).  omega 3: k0 h = 9.17,
  // tanh is 1 to single precision after one step.  h 300: k0 h = 30.6 is
  // deep water.  No solution without a frequency or a gravity.
  const Case cases[] = {
      {1.0f, 9.81f, 10.0f, 0.121582f, 4},  {3.0f, 9.81f, 10.0f, 0.917431f, 1},
      {1.0f, 9.81f, 300.0f, 0.101937f, 0}, {1.0f, 9.81f, 0.0f, 0.101937f, 0},
      {0.0f, 9.81f, 10.0f, 0.0f, 1000},    {1.0f, 0.0f, 10.0f, 0.0f, 1000},
      {1.0f, -9.81f, 10.0f, 0.0f, 1000},
  };
  for (const Case& c : cases) {
    float k = -1.0f;
    std::int32_t steps = -1;
    sealb::EFWNUM(c.omega, k, c.g, c.h, 0.0f, steps);
    EXPECT_NEAR(k, c.k, 2e-6f) << c.omega << " " << c.g << " " << c.h;
    EXPECT_EQ(steps, c.steps) << c.omega << " " << c.g << " " << c.h;
    if (c.steps > 0 && c.steps < 1000) {
      EXPECT_NEAR(c.g * k * std::tanh(k * c.h), c.omega * c.omega, 1e-4f * c.omega * c.omega);
    }
  }
  float k = 0.0f;
  std::int32_t steps = 0;
  sealb::EFWNUM(1.0f, k, 9.81f, 10.0f, 0.0f, steps);
  EXPECT_NEAR(6.2831855f / k, 51.678f, 1e-3f);
}

TEST_F(EnvfatConversionTest, PeriodAndWaveLength) {
  EXPECT_NEAR(sealb::EFCONV(2, 0.5f, 0.0f), 12.566371f, 1e-5f);
  EXPECT_NEAR(sealb::EFCONV(3, 1.0f, 0.0f), 61.638f, 1e-3f);
  EXPECT_NEAR(sealb::EFCONV(3, 1.0f, 10.0f), 51.678f, 1e-3f);
  EXPECT_EQ(sealb::EFCONV(1, 0.75f, 10.0f), 0.75f);
  EXPECT_EQ(sealb::EFCONV(2, 0.0f, 0.0f), 0.0f);
  // The gravity of the first conversion is kept for the session.
  setlb::DACHRC("GRAVITY", 1.0f);
  EXPECT_NEAR(sealb::EFCONV(3, 1.0f, 0.0f), 61.638f, 1e-3f);
  sealb::EfConvResetForTest();
  EXPECT_NEAR(sealb::EFCONV(3, 1.0f, 0.0f), 6.2831855f, 1e-5f);
}

TEST_F(EnvfatConversionTest, AbscissaeConvertedAndReversed) {
  // Five frequencies: the periods 2 pi / omega come out ascending, the
  // ordinates with them, the middle one converted in place.
  std::vector<float> x = {0.5f, 1.0f, 2.0f, 4.0f, 8.0f}, y = {1, 2, 3, 4, 5};
  std::int32_t n = 5;
  sealb::EFCAXS(2, 0.0f, n, x, y);
  ASSERT_EQ(n, 5);
  const float periods[] = {0.785398f, 1.570796f, 3.141593f, 6.283185f, 12.566371f};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(x[i], periods[i], 1e-5f) << i;
  EXPECT_EQ(y, (std::vector<float>{5, 4, 3, 2, 1}));
  // A spectrum value at frequency 0 has no wave length: it is left out
  // rather than divided by.
  x = {0.0f, 1.0f, 2.0f};
  y = {7, 8, 9};
  n = 3;
  sealb::EFCAXS(3, 0.0f, n, x, y);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(x[0], 61.638f / 4.0f, 1e-3f);
  EXPECT_NEAR(x[1], 61.638f, 1e-3f);
  EXPECT_EQ(y[0], 9.0f);
  EXPECT_EQ(y[1], 8.0f);
  // Angular frequency: nothing changes.
  x = {2.0f, 1.0f};
  n = 2;
  sealb::EFCAXS(1, 0.0f, n, x, y);
  EXPECT_EQ(x, (std::vector<float>{2.0f, 1.0f}));
}

}  // namespace
}  // namespace eftest
