// Kuang and Wordsworth joint SCF equations: equation values against values
// worked out independently, the side indicator, the minimum SCFs, the
// validity step with its reset and report messages.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scf/kuang.h"
#include "tests/scf/scf_fixture.h"

namespace {

using scftest::Close;

using scftest::kDeg;
using Routine = void (*)(int, scf::Geometry, float, float, float, bool, bool, float&, float&,
                         float&);

// Chord D 1000, T 25, length 10000; brace A (and B) d 500, t 12.5 at the
// given angle; both gaps between A and B `gap`.
std::array<float, 18> Joint(float thetaDeg, float gap = 100, float d = 500, float T = 25,
                            float L = 10000) {
  std::array<float, 18> g{};
  g[0] = 1000;
  g[1] = T;
  g[2] = L;
  g[3] = 0.7f;
  for (int b : {4, 7}) {
    g[b] = d;
    g[b + 1] = T / 2;
    g[b + 2] = thetaDeg * kDeg;
  }
  g[13] = g[14] = gap;
  return g;
}

struct Result {
  float x = 0, y = 0, z = 0;
};

Result Eval(Routine r, int iboc, const std::array<float, 18>& g, float minimum = 0,
           bool messages = true, bool reset = false) {
  Result o;
  r(iboc, g, minimum, minimum, minimum, messages, reset, o.x, o.y, o.z);
  return o;
}

class Kuang : public scftest::ScfTest {};

TEST_F(Kuang, EquationTable) {
  struct Case {
    const char* what;
    Routine routine;
    int iboc;
    float thetaDeg, minimum;
    double x, y, z;
  };
  const Case cases[] = {
      // T joint: Gamma 0.025, Beta 0.5, Tau 0.5, Alpha 0.1.  A minimum of 1
      // lets the equations show; none gives the 2.5 floor.
      {"T chord, T-1 T-11 T-15", scf::SCTYJ, 0, 90, 1, 9.0328, 2.3987, 6.6830},
      {"T brace, T-2 T-12 T-17", scf::SCTYJ, 1, 90, 1, 11.7892, 2.5906, 7.6948},
      {"T both sides", scf::SCTYJ, 2, 90, 0, 11.789, 2.5906, 7.6948},
      {"T chord, floor", scf::SCTYJ, 0, 90, 0, 9.0328, 2.5, 6.6830},
      // X joint (Wordsworth): on the brace side.
      {"X chord", scf::SCXJ, 0, 90, 0, 16.352, 3.0423, 7.5719},
      {"X brace", scf::SCXJ, 1, 90, 0, 11.302, 2.9167, 5.7703},
      {"X both sides", scf::SCXJ, 2, 90, 0, 16.352, 3.0423, 7.5719},
      // K joint, gap 100 (Gap 0.050633), 45 degrees.
      {"K chord, T-3 T-13 T-15", scf::SCKJ, 0, 45, 1, 2.5937, 2.0817, 3.8960},
      {"K brace, T-5 T-14 T-17", scf::SCKJ, 1, 45, 1, 3.1745, 2.3772, 3.8037},
      {"K both sides, floor", scf::SCKJ, 2, 45, 0, 3.1745, 2.5, 3.8960},
      // KT joint at 60 degrees, Gap 0.1: outer brace T-7, T-9 (angle class
      // 2); central brace T-7, T-10.
      {"KTK chord", scf::SCTKKJ, 0, 60, 1, 3.5107, 2.4984, 5.3420},
      {"KTK brace", scf::SCTKKJ, 1, 60, 1, 7.3770, 2.6308, 5.7438},
      {"KTT brace", scf::SCTKTJ, 1, 60, 1, 2.9221, 2.6308, 5.7438},
      {"KTT both sides", scf::SCTKTJ, 2, 60, 1, 3.5107, 2.6308, 5.7438},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Result r = Eval(k.routine, k.iboc, Joint(k.thetaDeg), k.minimum);
    EXPECT_TRUE(Close(r.x, k.x));
    EXPECT_TRUE(Close(r.y, k.y));
    EXPECT_TRUE(Close(r.z, k.z));
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Kuang, BetaAtTheClassBoundEvaluatesBothEquations) {
  // Beta 0.55: T-16 (7.5409) beats T-15 (7.2035) on the chord side, T-17
  // (8.3053) beats T-18 (8.2965) on the brace side.
  const auto g = Joint(90, 100, 550);
  EXPECT_TRUE(Close(Eval(scf::SCTYJ, 0, g).z, 7.5409));
  EXPECT_TRUE(Close(Eval(scf::SCTYJ, 1, g).z, 8.3053));
  EXPECT_TRUE(Close(Eval(scf::SCTYJ, 2, g).z, 8.3053));
}

TEST_F(Kuang, ZeroGapAndZeroDimensions) {
  // A zero gap zeroes the gap-dependent axial equations: the minimum SCF on
  // both sides, and the gap is not checked.
  const Result k = Eval(scf::SCKJ, 2, Joint(45, 0));
  EXPECT_FLOAT_EQ(k.x, 2.5f);
  EXPECT_FLOAT_EQ(Eval(scf::SCTKKJ, 1, Joint(60, 0)).x, 2.5f);
  EXPECT_FLOAT_EQ(Eval(scf::SCTKTJ, 1, Joint(60, 0)).x, 2.5f);
  EXPECT_FLOAT_EQ(Eval(scf::SCKJ, 2, Joint(45, 0), 1.7f).x, 1.7f);
  // A chord of no length: no SCFs at all, no message.
  const Result t = Eval(scf::SCTYJ, 2, Joint(90, 100, 500, 25, 0));
  EXPECT_EQ(t.x, 0.0f);
  EXPECT_EQ(t.y, 0.0f);
  EXPECT_EQ(t.z, 0.0f);
  EXPECT_EQ(Eval(scf::SCXJ, 2, Joint(90, 100, 500, 0)).x, 0.0f);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Kuang, OutOfRangeParameters) {
  // Gamma 0.07 (T 70): with reset the limit 0.06 is used and said; without
  // it the actual value is used and reported once.
  const auto thick = Joint(90, 100, 500, 70);
  const Result reset = Eval(scf::SCTYJ, 2, thick, 1, true, true);
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "    * Gamma outside validity range, reset to    0.060"});
  const Result actual = Eval(scf::SCTYJ, 2, thick, 1, true, false);
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "    * Gamma outside validity range, value is    0.070"});
  EXPECT_GT(reset.x, actual.x);  // T-2 falls with Gamma
  // Messages off: the same values, nothing said.
  const Result quiet = Eval(scf::SCTYJ, 2, thick, 1, false, false);
  EXPECT_EQ(quiet.x, actual.x);
  EXPECT_TRUE(Lines().empty());
  // The X joint's gamma is formed after the reset: 0.5/0.06.
  const Result x = Eval(scf::SCXJ, 0, thick, 1, false, true);
  const Result x06 = Eval(scf::SCXJ, 0, Joint(90, 100, 500, 60), 1, false, false);
  EXPECT_TRUE(Close(x.x, x06.x));
  // When the minimum governs every mode nothing is reported.
  Eval(scf::SCTYJ, 2, thick, 50, true, false);
  EXPECT_TRUE(Lines().empty());
  // A brace angle above 90 degrees is never reset and always reported.
  Eval(scf::SCTYJ, 0, Joint(100), 1, true, true);
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "    * Theta outside validity range, value is  100.000"});
  // Several parameters out of range: each once, in flag order.
  Eval(scf::SCKJ, 0, Joint(45, 2500, 900, 100), 1, true, false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "    * Gamma outside validity range, value is    0.100",
                         "    * Beta outside validity range, value is    0.900",
                         "    * Gap outside validity range, value is    1.316"}));
}

TEST_F(Kuang, ValidityStep) {
  struct Case {
    const char* what;
    float gamma, beta, tau, gap, alpha, theta;
    bool reset;
    int status, betaClass, angleClass;
    scf::ValidityFlags flags;
  };
  const Case cases[] = {
      {"inside", 0.03f, 0.5f, 0.5f, 0.1f, 0.1f, 30, false, 0, 1, 1, {0, 0, 0, 0, 0, 0}},
      {"bounds are inside", 0.06f, 0.55f, 0.8f, 1.0f, 0.3f, 45, false, 0, 3, 3, {}},
      {"not checked when negative", -1, 0.6f, -1, -1, -1, 90, false, 0, 2, 2, {}},
      {"tiny gap not checked", 0.03f, 0.5f, 0.5f, 1e-9f, 0.01f, 30, false, 1, 1, 1,
       {0, 0, 0, 0, 0, 1}},
      {"all out, no reset", 0.1f, 0.9f, 0.9f, 2, 0.5f, 95, false, 1, 2, 2, {1, 1, 1, 1, 1, 1}},
      {"all out, reset", 0.1f, 0.9f, 0.9f, 2, 0.5f, 95, true, 1, 2, 2, {0, 0, 0, 0, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    float g = k.gamma, b = k.beta, t = k.tau, z = k.gap, a = k.alpha;
    int bc = -1, ac = -1, st = -1;
    scf::ValidityFlags flags{};
    scf::FARATO(g, b, t, z, a, k.theta, bc, ac, st, flags, false, k.reset);
    EXPECT_EQ(st, k.status);
    EXPECT_EQ(bc, k.betaClass);
    EXPECT_EQ(ac, k.angleClass);
    EXPECT_EQ(flags, k.flags);
    if (k.reset) {
      EXPECT_EQ(g, 0.06f);
      EXPECT_EQ(b, 0.8f);
      EXPECT_EQ(t, 0.8f);
      EXPECT_EQ(z, 1.0f);
      EXPECT_EQ(a, 0.3f);
    }
  }
  // A flag already reported stays reported.
  float g = 0.1f, b = 0.5f, t = 0.5f, z = -1, a = -1;
  int bc = 0, ac = 0, st = 0;
  scf::ValidityFlags flags{2, 0, 0, 0, 0, 0};
  scf::FARATO(g, b, t, z, a, 30, bc, ac, st, flags, true, false);
  EXPECT_EQ(flags[0], 2);
  EXPECT_EQ(st, 1);
}

TEST_F(Kuang, ParametersThatAreNotNumbers) {
  // A NaN is checked whatever the guard of its parameter, is a violation
  // with or without reset, and keeps its value: there is no nearer limit.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (bool reset : {false, true}) {
    for (int which = 0; which < 5; ++which) {
      SCOPED_TRACE(std::to_string(which) + (reset ? " reset" : ""));
      float v[5] = {0.03f, 0.5f, 0.5f, 0.1f, 0.1f};  // Gamma, Beta, Tau, Gap, Alpha
      v[which] = nan;
      int bc = -1, ac = -1, st = -1;
      scf::ValidityFlags flags{};
      scf::FARATO(v[0], v[1], v[2], v[3], v[4], 30, bc, ac, st, flags, true, reset);
      EXPECT_EQ(st, 1);
      const int flag[5] = {0, 1, 2, 3, 5};
      scf::ValidityFlags want{};
      want[static_cast<std::size_t>(flag[which])] = 1;
      EXPECT_EQ(flags, want);
      EXPECT_TRUE(std::isnan(v[which]));
      EXPECT_TRUE(Lines().empty());
    }
  }
  // In an equation routine the NaN gap is reported as out of range.
  std::array<float, 18> g = Joint(45);
  g[13] = nan;
  Eval(scf::SCKJ, 0, g, 1, true, true);
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "    * Gap outside validity range, value is      NaN"});
}

TEST_F(Kuang, NegativeThicknessOrGapIsRefused) {
  struct Case {
    const char* what;
    Routine routine;
    int entry;  // 1-based geometry entry made negative
    const char* line;
  };
  const Case cases[] = {
      {"T brace wall", scf::SCTYJ, 6, "   ** Negative brace thickness, no SCFs computed"},
      {"X brace wall", scf::SCXJ, 6, "   ** Negative brace thickness, no SCFs computed"},
      {"K brace wall", scf::SCKJ, 6, "   ** Negative brace thickness, no SCFs computed"},
      {"K gap", scf::SCKJ, 14, "   ** Negative gap, no SCFs computed"},
      {"KTK gap", scf::SCTKKJ, 14, "   ** Negative gap, no SCFs computed"},
      {"KTT central brace wall", scf::SCTKTJ, 9,
       "   ** Negative brace thickness, no SCFs computed"},
      {"KTT gap", scf::SCTKTJ, 15, "   ** Negative gap, no SCFs computed"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::array<float, 18> g = Joint(60);
    g[static_cast<std::size_t>(k.entry - 1)] *= -1.0f;
    const Result r = Eval(k.routine, 2, g, 1, false, true);
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 0.0f);
    EXPECT_EQ(Lines(), std::vector<std::string>{k.line});
  }
  // A gap that the routine does not read is not refused.
  std::array<float, 18> g = Joint(60);
  g[14] = -100;
  EXPECT_GT(Eval(scf::SCKJ, 2, g, 1, false, false).x, 0.0f);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Kuang, Combination) {
  struct Case {
    float minimum, first;
    int firstStatus;
    float second;
    int secondStatus;
    float scf;
    int status;
  };
  const Case cases[] = {
      {0, 3.0f, 0, 4.0f, 1, 4.0f, 1},    // the larger governs
      {0, 3.0f, 1, 3.0f, 0, 3.0f, 1},    // on equal values the first
      {0, 2.0f, 0, 1.0f, 1, 2.5f, 2},    // no minimum: the floor 2.5
      {0, 2.0f, 1, 1.0f, 0, 2.5f, 3},    // ... status 3 after an out-of-range value
      {1.2f, 1.0f, 0, 1.1f, 0, 1.2f, 2},  // a given minimum
      {1.2f, 1.3f, 1, 1.1f, 0, 1.3f, 1},
  };
  for (const Case& k : cases) {
    float v = 0;
    int st = -1;
    scf::SCTBU(k.minimum, k.first, k.firstStatus, k.second, k.secondStatus, v, st);
    EXPECT_EQ(v, k.scf) << k.first << " " << k.second;
    EXPECT_EQ(st, k.status) << k.first << " " << k.second;
  }
}

}  // namespace
