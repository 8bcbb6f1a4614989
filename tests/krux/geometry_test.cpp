// Transformations, windows, viewports and the conversions between user,
// window and normalised device coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/krux/krux_fixture.h"

namespace {

using krux::krxcom;
using krux_test::Kernel;
using krux_test::Report;
namespace fio = platform::fio;

// Maps a user point through the current transformation. USRWIN returns its results in the last
// three arguments, so the tests can check what a matrix does without reading its elements.
std::array<float, 3> Window(float x, float y, float z) {
  std::array<float, 3> w{};
  krux::USRWIN(x, y, z, w[0], w[1], w[2]);
  return w;
}

void ExpectNear(const std::array<float, 3>& got, const std::array<float, 3>& want, float tol) {
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << k;
}


// With the mode at its starting value, x = 1 is scaled to 2 and then shifted to 3. In mode 1 the
// same two calls shift it to 2 first and then double it to 4.
TEST_F(Kernel, ModeDecidesWhichSideAStepComposes) {
  krux::IDEN();
  krux::XLAT3(1, 0, 0);
  krux::SCAL(2, 0);
  EXPECT_EQ(Window(1, 0, 0), (std::array<float, 3>{3, 0, 0}));  // the scaling acts first
  krux::IDEN();
  krux::MODTRN(1);
  krux::XLAT3(1, 0, 0);
  krux::SCAL(2, 0);
  EXPECT_EQ(Window(1, 0, 0), (std::array<float, 3>{4, 0, 0}));
  // Right after IDEN a step replaces M in either mode.
  krux::IDEN();
  krux::SCAL(3, 2);
  EXPECT_EQ(Window(1, 1, 1), (std::array<float, 3>{1, 3, 1}));
  EXPECT_TRUE(krxcom.trn.on);
}

TEST_F(Kernel, RotationsAndViews) {
  const struct {
    int axis;
    // A quarter turn about axis 3 takes x to y, about axis 1 y to z, and about axis 2 z to x. A
    // wrong sign on one axis would give a negative component here.
    std::array<float, 3> from, to;
  } rotations[] = {{3, {1, 0, 0}, {0, 1, 0}}, {1, {0, 1, 0}, {0, 0, 1}}, {2, {0, 0, 1}, {1, 0, 0}}};
  for (const auto& r : rotations) {
    krux::IDEN();
    krux::ROTAD(90, r.axis);
    ExpectNear(Window(r.from[0], r.from[1], r.from[2]), r.to, 1e-6f);
  }
  krux::IDEN();
  krux::AXON(0, 0, 1);
  std::array<float, 16> m{};
  krux::SAVTRN(m);
  EXPECT_EQ(m, krux::kIdentity);
  krux::IDEN();
  krux::AXON(0, 1, 0);  // along the y axis: z shows as negative screen y
  ExpectNear(Window(1, 0, 2), {1, -2, 0}, 1e-6f);
  krux::IDEN();
  krux::PERS(0, 0, 10);
  // The expected point follows from the factor 10 / (10 - 5) = 2, which takes x from 1 to 2 and z
  // from 5 to 10.
  ExpectNear(Window(1, 0, 5), {2, 0, 10}, 1e-5f);
  krux::IDEN();
  krux::SAVTRN(m);
  EXPECT_EQ(m, krux::kIdentity);
}

TEST_F(Kernel, StackSavesMatrixSwitchAndMode) {
  krux::IDEN();
  krux::BGNTRN();
  krux::MODTRN(1);
  krux::XLAT3(5, 0, 0);
  krux::BGNTRN();
  // The inner level changes the mode again, so the 1 read after ENDTRN can only have come from the
  // stack.
  krux::MODTRN(0);
  krux::ENDTRN();
  EXPECT_EQ(krxcom.trn.mode, 1);
  krux::ENDTRN();
  EXPECT_EQ(krxcom.trn.mode, 0);
  EXPECT_FALSE(krxcom.trn.on);  // begun after IDEN, ended with the switch off again
  EXPECT_EQ(Window(1, 0, 0), (std::array<float, 3>{1, 0, 0}));

  for (int i = 0; i < 10; ++i) krux::BGNTRN();
  EXPECT_EQ(Out(), "");
  krux::XLAT3(1, 0, 0);
  krux::BGNTRN();  // the eleventh
  EXPECT_EQ(Out(), krux_test::Joined(Report(16, 2, 21, 35, 0, 10)));
  // The refused call pushes nothing, so exactly ten ENDTRN calls empty the stack and the next one
  // underflows.
  EXPECT_EQ(krxcom.trn.depth, 10);
  for (int i = 0; i < 10; ++i) krux::ENDTRN();
  // A fresh unit 6 keeps the overflow report out of the next comparison.
  fio::OpenMemory(6, fio::Form::Formatted);
  krux::ENDTRN();
  EXPECT_EQ(Out(), krux_test::Joined(Report(16, 2, 32, 36, 0, 0)));
}

// The first argument of WINUSR chooses between a newly computed inverse (1) and the stored one
// (0). After the second shift the total is 11 in x: the stored inverse still gives 1 - 1 = 0,
// where a new one would give 1 - 11 = -10. The outputs start at 9 to show that they are written.
TEST_F(Kernel, WindowToUserUsesTheInverseAskedFor) {
  krux::XLAT3(1, 2, 3);
  float x = 9, y = 9, z = 9;
  krux::WINUSR(1, 1, 2, 3, x, y, z);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(z, 0.0f);
  krux::XLAT3(10, 0, 0);
  krux::WINUSR(0, 1, 2, 3, x, y, z);  // the inverse of before
  EXPECT_EQ(x, 0.0f);
  krux::WINUSR(1, 11, 2, 3, x, y, z);
  EXPECT_EQ(x, 0.0f);

  // Mode 0 before any inverse computes one rather than divide by zero.
  krux::KrxComResetForTest();
  krux::XLAT3(1, 0, 0);
  krux::WINUSR(0, 1, 0, 0, x, y, z);
  EXPECT_EQ(x, 0.0f);
  EXPECT_FALSE(std::isnan(y));
}

TEST_F(Kernel, InversionPivotsAndDetectsSingularMatrices) {
  krux::Matrix a = {2, 0, 0, 0, 1, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
  // KRXINV inverts in place, so the original is kept for the product. The status starts at 9,
  // which is neither of the results tested.
  krux::Matrix inv = a;
  int status = 9;
  krux::KRXINV(inv, status);
  ASSERT_EQ(status, 0);
  krux::Matrix product{};
  krux::KRXMUL(a, inv, product);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(product[i], krux::kIdentity[i], 1e-6f) << i;

  // The names read each group of four as a column. The tiny pivot leaves about 1.2e-7 after
  // elimination, so a test against exact zero would let it through; the dependent columns leave 4
  // - 2 * 2 = 0.
  const struct {
    const char* name;
    krux::Matrix m;
  } singular[] = {{"zero row", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0}},
                  {"zero column", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                  {"tiny pivot", {1, 1, 0, 0, 1, 1.0000001f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                  {"dependent", {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
  for (const auto& c : singular) {
    krux::Matrix m = c.m;
    krux::KRXINV(m, status);
    EXPECT_EQ(status, -1) << c.name;
  }
}

TEST_F(Kernel, WindowsAndConversions) {
  std::array<float, 6> lim{};
  krux::DATWIN(lim);
  EXPECT_EQ(lim, (std::array<float, 6>{0, 1, 0, 1, 0, 1}));
  const float w[4] = {0, 200, 0, 100};
  krux::WINDW(w);
  float u = 0, v = 0, t = 0;
  // 100 of 200 is 0.5 and 25 of 100 is 0.25; NDCWIN must undo this exactly.
  krux::WINNDC(100, 25, 0.5f, u, v, t);
  EXPECT_EQ(u, 0.5f);
  EXPECT_EQ(v, 0.25f);
  float xw = 0, yw = 0, zw = 0;
  krux::NDCWIN(0.5f, 0.25f, 0.5f, xw, yw, zw);
  EXPECT_EQ(xw, 100.0f);
  EXPECT_EQ(yw, 25.0f);
  EXPECT_EQ(krxcom.txt.width, 2.5f);  // the default character size follows
  EXPECT_EQ(krxcom.txt.height, 2.5f);
  EXPECT_EQ(krxcom.trn.tolerance, 200.0f * 1.0e-6f);

  const float unit[4] = {0, 1, 0, 1};
  krux::WINDW(unit);
  const float half[4] = {0.5f, 1, 0, 1};
  krux::VPORT(half);
  // The viewport covers the right half, so its left edge at 0.5 is window x = 0 and its right edge
  // at 1 is window x = 1.
  krux::NDCWIN(0.5f, 0, 0, xw, yw, zw);
  EXPECT_EQ(xw, 0.0f);
  krux::NDCWIN(1, 0, 0, xw, yw, zw);
  EXPECT_EQ(xw, 1.0f);
  EXPECT_EQ(krxcom.win.vpDim, 2);
  EXPECT_EQ(Window(7, 8, 9), (std::array<float, 3>{7, 8, 9}));
}

TEST_F(Kernel, NarrowWindowsAreRefusedAxisByAxis) {
  // Only y has no extent, so x still takes 0 to 10 while y keeps 0 to 1. The dimension becomes 2
  // even though an axis was refused.
  const float flat[4] = {0, 10, 5, 5};
  krux::WINDW(flat);
  EXPECT_EQ(Out(), krux_test::Joined(Report(15, 2, 1, 20, 0, 3)));
  std::array<float, 6> lim{};
  krux::DATWIN(lim);
  EXPECT_EQ(lim, (std::array<float, 6>{0, 10, 0, 1, 0, 1}));
  EXPECT_EQ(krxcom.win.dim, 2);

  fio::OpenMemory(6, fio::Form::Formatted);
  // The reversed x pair leaves the 0 to 10 of the earlier call standing. The last number reported
  // matches the place of the refused pair in the array, counted from 1: 1 here, 3 for y above.
  const float reversed[6] = {10, 0, 0, 1, 0, 1};
  krux::WINDW3(reversed);
  EXPECT_EQ(Out(), krux_test::Joined(Report(15, 2, 3, 21, 0, 1)));
  krux::DATWIN(lim);
  EXPECT_EQ(lim, (std::array<float, 6>{0, 10, 0, 1, 0, 1}));
  EXPECT_EQ(krxcom.win.dim, 3);

  const float badViewport[4] = {0, 1, 0.5f, 0.5f};
  krux::VPORT(badViewport);
  EXPECT_EQ(krxcom.win.vpDim, 0);  // the dimension is left as it was
}

using GeometryDeathTest = Kernel;

// Most cases pass an argument outside its range or a view with no direction. The last is valid in
// form but scales by 0, so no inverse exists, and its report ends with the -1 that KRXINV gives
// for a singular matrix.
TEST_F(GeometryDeathTest, MisuseStops) {
  const krux_test::StopCase cases[] = {
      {"axon", [] { krux::AXON(0, 0, 0); }, Report(11, 3, 1, 38, 0, 0)},
      {"mode", [] { krux::MODTRN(2); }, Report(11, 3, 1, 23, 1, 2)},
      {"scal", [] { krux::SCAL(2, 4); }, Report(11, 3, 1, 30, 2, 4)},
      {"rotad", [] { krux::ROTAD(2, 0); }, Report(11, 3, 1, 33, 2, 0)},
      {"clictl", [] { krux::CLICTL(2); }, Report(11, 3, 1, 22, 1, 2)},
      {"winusr", [] { float x, y, z; krux::WINUSR(2, 0, 0, 0, x, y, z); }, Report(11, 3, 1, 249, 1, 2)},
      {"singular", [] { float x, y, z; krux::SCAL(0, 1); krux::WINUSR(1, 0, 0, 0, x, y, z); },
       Report(50, 3, 2, 249, 1, -1)},
  };
  KRUX_EXPECT_STOPS(cases);
}

}  // namespace
