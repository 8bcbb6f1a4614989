// The closed-form response moments of a gamma-form spectrum against an
// independent quadrature, and the refusals that stop the program.
#include <cstdio>
#include <string>
#include <vector>

#include "kolvanter/src/fatigue/stochastic.h"
#include "startup/msg/notika.h"

namespace fattest {
namespace {

namespace fat = kolvanter::fatigue;

constexpr int kSpmomMoments = 4, kSpmomLimit = 360;

// The spectrum w^-5 exp(-w^-4) (l 5, n 4, A = B = 1) seen through the
// squared amplitudes Y over NOMG frequencies 0.2, 0.4, ...: the moments 0
// to 4 by GAMMAF, INTP (order 1) and SPCLL.
std::vector<double> SpmomMoments(int nomg, const std::vector<double>& y) {
  std::vector<double> omega(static_cast<std::size_t>(nomg + 1));
  for (int k = 1; k <= nomg; ++k) omega[static_cast<std::size_t>(k)] = 0.2 * k;
  std::vector<double> g1(5 * 4), g2(5 * 4), g3(8 * static_cast<std::size_t>(nomg)),
      c(4 * static_cast<std::size_t>(nomg + 2));
  fat::GAMMAF(kSpmomMoments, kSpmomLimit, nomg, 1, 5.0, 4.0, omega, 1.0, g1, g2, g3);
  fat::INTP(4.0, 1, nomg, kSpmomLimit, omega, y, c);
  std::vector<double> m(5);
  for (int i = 0; i <= 4; ++i)
    fat::SPCLL(m[static_cast<std::size_t>(i)], i, kSpmomMoments, 5.0, 4.0, 1, nomg, kSpmomLimit, 1.0, 1.0, c, g1,
               g2, g3);
  return m;
}

TEST(FatigueClosedFormMoments, AgreeWithQuadratureOfTheInterpolatedResponse) {
  // T rises linearly from 0 at w = 0 to Y(1), joins the Y(k) linearly up to
  // w = 2 and falls as Y(10) (2/w)^4 beyond; the moments of T(w) w^-5
  // exp(-w^-4) by composite Simpson over each interval and the tail.
  std::vector<double> ones(11, 1.0), squares(11, 0.0), zeros(11, 0.0);
  ones[0] = 0.0;
  for (int k = 1; k <= 10; ++k) squares[static_cast<std::size_t>(k)] = 0.04 * k * k;
  const struct {
    const std::vector<double>& y;
    std::vector<double> want;
  } cases[] = {
      {ones, {0.2423477, 0.2829446, 0.3608080, 0.5091472, 0.8065752}},
      {squares, {0.3522125, 0.4829688, 0.7269193, 1.2048568, 2.2106401}},
      {zeros, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const std::vector<double> m = SpmomMoments(10, c.y);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(m[i], c.want[i], 1e-7) << "moment " << i;
  }
}

TEST(FatigueClosedFormMoments, CoefficientsAreDifferencedWithAContinuousTail) {
  // Y = (0, 1, 3, 2) over 1, 2, 3 (p 2): the lines 1 w, -1 + 2 w, 5 - 1 w,
  // then the tail 2 (3/w)^2, coefficient 18; each interval but the last
  // less the next.
  const std::vector<double> omega = {0, 1, 2, 3}, y = {0, 1, 3, 2};
  std::vector<double> c(4 * 5, -7.0);
  fat::INTP(2.0, 1, 3, kSpmomLimit, omega, y, c);
  const double want[4][2] = {{1.0, -1.0}, {-6.0, 3.0}, {5.0, -1.0}, {0.0, 18.0}};
  for (int k = 1; k <= 4; ++k)
    for (int q = 0; q <= 1; ++q)
      EXPECT_DOUBLE_EQ(c[fat::CoefAt(q, k)], want[k - 1][q]) << "interval " << k << " coefficient " << q;
  // A run with two equal frequencies: their zero-width interval adds
  // nothing, so that after differencing it is the next one negated.
  fat::KvfatiResetForTest();
  fat::kvfati.sto.equalFrequencies = true;
  const std::vector<double> twice = {0, 1, 1, 3};
  fat::INTP(2.0, 1, 3, kSpmomLimit, twice, y, c);
  EXPECT_DOUBLE_EQ(c[fat::CoefAt(0, 3)], 3.5);
  EXPECT_DOUBLE_EQ(c[fat::CoefAt(1, 3)], -0.5);
  EXPECT_DOUBLE_EQ(c[fat::CoefAt(0, 2)], -3.5);
  EXPECT_DOUBLE_EQ(c[fat::CoefAt(1, 2)], 0.5);
  fat::KvfatiResetForTest();
}

void SpmomToStderr(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void SpmomStopAt(int routine, int nomg, int order) {
  int nstars = 5, mstars = 5;
  notika::MSGINI(6, nstars, mstars);
  notika::MsgSetOutput(SpmomToStderr);
  std::vector<double> omega(static_cast<std::size_t>(nomg + 1)), y(omega.size(), 1.0),
      c(4 * (omega.size() + 1)), g1(20), g2(20), g3(8 * omega.size());
  for (std::size_t k = 1; k < omega.size(); ++k) omega[k] = 0.01 * static_cast<double>(k);
  double m = 0;
  switch (routine) {
    case 0: fat::GAMMAF(kSpmomMoments, kSpmomLimit, nomg, 1, 5.0, 4.0, omega, 1.0, g1, g2, g3); break;
    case 1: fat::INTP(4.0, order, nomg, kSpmomLimit, omega, y, c); break;
    default: fat::SPCLL(m, order, kSpmomMoments, 5.0, 4.0, 1, nomg, kSpmomLimit, 1.0, 1.0, c, g1, g2, g3); break;
  }
  std::fprintf(stderr, "passed\n");
  std::exit(0);
}

using FatigueClosedFormDeathTest = ::testing::Test;

TEST_F(FatigueClosedFormDeathTest, LimitsStopTheProgramWithTheirLines) {
  const std::string blank(100, ' ');
  EXPECT_EXIT(SpmomStopAt(0, 360, 1), ::testing::ExitedWithCode(1),
              "\\*\\*\\*\\*\\* SYSTEM ERROR IN ROUTINE: GAMMAF \\*\\*\\*\\*\\*\n"
              "       TO MANY FREQUENCIES 360\n"
              "       WHILE ARRAY LIMITATION IS 359\n"
              "       REMEDY : CHANGE MXOMG IN GAMMAF\n" +
                  blank + "\n");
  EXPECT_EXIT(SpmomStopAt(0, 359, 1), ::testing::ExitedWithCode(0), "^passed\n$");
  EXPECT_EXIT(SpmomStopAt(2, 20, 5), ::testing::ExitedWithCode(1),
              "SYSTEM ERROR IN ROUTINE: SPCLL \\*\\*\\*\\*\\*\n"
              "       REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED\n"
              "       REQUESTED SPECTRAL MOMENT IS  5\n");
  const struct {
    int order;
    const char* lines;
  } orders[] = {
      {0, "IN ROUTINE: INTP \\*\\*\\*\\*\\*\n       ORDER OF INTERPOLATION  0\n       <= 0 has no meaning *\n"},
      {2, "IN ROUTINE: INTP \\*\\*\\*\\*\\*\n       QUADRATIC INTERPOLATION IS NOT INCLUDED\n"},
      {3, "IN ROUTINE: INTP \\*\\*\\*\\*\\*\n       QUBIC SPLINES IS NOT INCLUDED\n"},
      {4, "IN ROUTINE: INTP \\*\\*\\*\\*\\*\n       TO HIGH ORDER OF INTERPOLATION  4\n"
          "       WHILE   ARRAY   LIMITATION  IS  3\n       REMEDY : CHANGE MXPOL IN INTP\n"},
  };
  for (const auto& o : orders) EXPECT_EXIT(SpmomStopAt(1, 20, o.order), ::testing::ExitedWithCode(1), o.lines);
}

}  // namespace
}  // namespace fattest
