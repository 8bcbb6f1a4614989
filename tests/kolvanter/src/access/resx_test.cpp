// The integer a results-file word stands for is the one lround gives, at
// the halves and next to them, near the powers of two where the floats
// stop holding halves and fractions, and for what is no number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kolvanter/src/access/resx.h"

namespace {

TEST(ResultsWords, TheIntegerOfAWordIsLroundsToTheBit) {
  std::vector<float> values = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::denorm_min(), 1.0e9f, -2.1e9f, 3.0e9f};
  for (int k = -3000; k <= 3000; ++k) {
    const float x = static_cast<float>(k);
    for (const float v : {x, x + 0.5f, x - 0.5f, x + 0.25f})
      values.insert(values.end(), {v, std::nextafter(v, 1e30f), std::nextafter(v, -1e30f)});
  }
  for (int e = 20; e <= 31; ++e) {
    const float p = std::ldexp(1.0f, e);
    for (const float v : {p, -p, p - 0.5f, -p + 0.5f, p + 1.0f, std::nextafter(p, 0.0f), std::nextafter(-p, 0.0f),
                          std::nextafter(p, 1e30f)})
      values.push_back(v);
  }
  for (const float v : values)
    EXPECT_EQ(kolvanter::access::Nint(v), static_cast<int>(std::lround(v))) << std::hexfloat << v;
}

}  // namespace
