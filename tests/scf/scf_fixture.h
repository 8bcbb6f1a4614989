// Set-up of the SCF tests: the message library started as the program
// starts it, every emitted line recorded, and comparison of computed SCFs
// with reference values given to four or five significant digits.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "tests/startup/msg/msg_hooks.h"

namespace scftest {

class ScfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    msgtest::ResetAreas();
    int nstars = 5, mstaru = 2;
    notika::MSGINI(6, nstars, mstaru);
    msgtest::RegisterHooks();
  }

  // The emitted lines since the last call, as the message window shows them.
  static std::vector<std::string> Lines() {
    std::vector<std::string> v;
    for (const auto& [level, text] : msgtest::record.calls)
      if (level == -1) v.push_back(text);
    msgtest::record.calls.clear();
    return v;
  }
};

// Reference values are worked out independently in double precision and
// rounded; the single-precision results agree to a relative 1e-4, or to
// half a unit of the fourth decimal for small values.
inline constexpr float kDeg = 3.1415927f / 180.0f;  // a degree in radians

inline ::testing::AssertionResult Close(float got, double want) {
  const double tol = std::max(1e-4 * std::fabs(want), 6e-5);
  if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " differs from " << want << " by more than "
                                       << tol;
}

}  // namespace scftest
