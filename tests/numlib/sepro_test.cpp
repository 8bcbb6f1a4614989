// Beam section properties against closed forms worked out by hand from
// rectangles and annuli (composite areas, parallel-axis theorem).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numlib/sepro.h"

namespace {

using V = std::vector<float>;
enum : int {
  AREA, IX, IY, IZ, IYZ, WXMIN, WYMIN, WZMIN, SHARY, SHARZ, SHCENY, SHCENZ, SY, SZ, CY, CZ
};
const char* const kNames[16] = {"AREA",  "IX",    "IY",    "IZ",     "IYZ",    "WXMIN",
                                "WYMIN", "WZMIN", "SHARY", "SHARZ",  "SHCENY", "SHCENZ",
                                "SY",    "SZ",    "CY",    "CZ"};

using Routine = void (*)(std::span<const float>, std::span<float>);

V Props(Routine r, const V& geom) {
  V p(16, -999.0f);
  r(geom, p);
  return p;
}

struct Expect {
  int what;
  double value;
};

// Relative agreement to single precision (absolute near zero).
void Check(const V& p, std::initializer_list<Expect> expected, const std::string& section) {
  for (const Expect& e : expected) {
    const double tol = 2e-6 * std::max(1.0, std::fabs(e.value));
    EXPECT_NEAR(p[e.what], e.value, tol) << section << " " << kNames[e.what];
  }
}

TEST(Pipe, TubeOfDiameter2Thickness05) {
  const V p = Props(sepro::SPPIPE, V{1.0f, 2.0f, 0.5f, 1.0f, 1.0f});
  const double pi = 3.141592653589793;
  // Annulus R = 1, r = 0.5: A = pi (R^2 - r^2), I = pi (R^4 - r^4)/4, J = 2 I,
  // first moment of a half annulus 2/3 (R^3 - r^3).
  const double i = pi * (1.0 - 0.0625) / 4.0;
  const double s = 2.0 / 3.0 * (1.0 - 0.125);
  Check(p,
        {{AREA, pi * 0.75}, {IX, 2 * i}, {IY, i}, {IZ, i}, {IYZ, 0}, {WXMIN, 2 * i},
         {WYMIN, i}, {WZMIN, i}, {SY, s}, {SZ, s}, {SHCENY, 0}, {SHCENZ, 0},
         {SHARY, 0.5 * 2 * i / s}, {SHARZ, 0.5 * 2 * i / s}},
        "pipe");
  // The figures of the single-precision formulas.
  EXPECT_FLOAT_EQ(p[AREA], 2.3561945f);
  EXPECT_FLOAT_EQ(p[IX], 1.4726216f);
  EXPECT_FLOAT_EQ(p[IY], 0.7363108f);
  EXPECT_FLOAT_EQ(p[WXMIN], 1.4726216f);
  EXPECT_FLOAT_EQ(p[WYMIN], 0.7363108f);
  EXPECT_FLOAT_EQ(p[SY], 0.5833333f);
  EXPECT_FLOAT_EQ(p[SHARY], 1.2622471f);
  EXPECT_FLOAT_EQ(p[SHARZ], 1.2622471f);
  // The centroid positions are the caller's.
  EXPECT_EQ(p[CY], -999.0f);
  EXPECT_EQ(p[CZ], -999.0f);
}

TEST(ISection, SymmetricIHandWorked) {
  // HZ 10, web 0.5, flanges 6 x 1 top and bottom.
  const V p = Props(sepro::SPIORH, V{10, 0.5f, 6, 1, 6, 1, 1, 1});
  // IY: two flanges 6 x 1 at 4.5 from the axis, web 0.5 x 8.
  const double iy = 2 * (6.0 / 12 + 6 * 4.5 * 4.5) + 0.5 * 512 / 12;
  const double iz = 2 * (216.0 / 12) + 8 * 0.125 / 12;
  // First moments of the upper half about Y, of one side about Z.
  const double sy = 6 * 4.5 + 0.5 * 4 * 2;
  const double sz = 2 * (1 * 3 * 1.5) + 8 * 0.25 * 0.125;
  Check(p,
        {{AREA, 16}, {IY, iy}, {IZ, iz}, {IYZ, 0}, {WYMIN, iy / 5}, {WZMIN, iz / 3},
         {SY, sy}, {SZ, sz}, {SHCENY, 0}, {SHCENZ, 0}, {CY, 3}, {CZ, 5},
         {IX, 1.3 * (6 + 0.125 * 8 + 6) / 3}, {WXMIN, 1.3 * 13 / 3},
         {SHARY, 2 * iz / sz}, {SHARZ, 0.5 * iy / sy}},
        "I");
}

TEST(ISection, UnsymmetricFormWithCentredFlangesIsTheSymmetricI) {
  // B1 = BT/2 and B2 = BB/2: the flanges are centred on the web.
  const V u = Props(sepro::SPUSYI, V{10, 0.5f, 6, 3, 1, 6, 3, 1, 1, 1});
  const V s = Props(sepro::SPIORH, V{10, 0.5f, 6, 1, 6, 1, 1, 1});
  for (int k : {AREA, IY, IZ, WYMIN, SY, CZ}) EXPECT_NEAR(u[k], s[k], 2e-6f * s[k]) << kNames[k];
  EXPECT_EQ(u[IYZ], 0.0f);
  EXPECT_NEAR(u[SHCENY], 0.0f, 1e-6f);
  EXPECT_NEAR(u[CY], 3.0f, 1e-6f);
  // The shear centre divides the flange distance 2 hf = 9 by the flanges'
  // shares of IZ (the web's small share counts on neither side).
  const double iz = (216.0 + 0.125 * 8 + 216.0) / 12;
  EXPECT_NEAR(u[SHCENZ], -4.5 + 4.5 * 36 / iz, 1e-5);
}

TEST(ISection, UnequalFlangesMoveCentroidAndShearCentre) {
  // Top flange 8 x 1, bottom 4 x 1, web 0.5 x 8, HZ 10.
  const V p = Props(sepro::SPIORH, V{10, 0.5f, 8, 1, 4, 1, 1, 1});
  const double zc = (8 * 9.5 + 4 * 5 + 4 * 0.5) / 16.0;
  const double iy = 8.0 / 12 + 8 * (9.5 - zc) * (9.5 - zc) + 0.5 * 512 / 12 +
                    4 * (5 - zc) * (5 - zc) + 4.0 / 12 + 4 * (0.5 - zc) * (0.5 - zc);
  // Shear centre of two flanges: at the flange centres weighted by their
  // own second moments (I1 = 512/12, I2 = 64/12).
  const double zs = (512.0 * 9.5 + 64.0 * 0.5) / 576.0;
  Check(p, {{AREA, 16}, {CZ, zc}, {IY, iy}, {SHCENZ, zs - zc}}, "unequal I");
}

TEST(Box, HandWorked) {
  // HZ 10, two webs 0.5, flanges 6 x 1.
  const V p = Props(sepro::SPBOX, V{10, 0.5f, 1, 1, 6, 1, 1});
  const double iy = 6.0 * 1000 / 12 - 5.0 * 512 / 12;  // outer less the void
  const double iz = 10.0 * 216 / 12 - 8.0 * 125 / 12;
  // Bredt: 4 Am^2 / (sum of length/thickness) on the wall centre-lines.
  const double am = 9 * 5.5;
  const double ix = 4 * am * am / (2 * 9 / 0.5 + 5.5 + 5.5);
  Check(p,
        {{AREA, 20}, {IY, iy}, {IZ, iz}, {IYZ, 0}, {CZ, 5}, {CY, 3}, {IX, ix},
         {WXMIN, ix * 14.5 / 49.5}, {WYMIN, iy / 5}, {WZMIN, iz / 3},
         {SY, 4 * 4 * 0.5 + 6 * 4.5}, {SHCENY, 0}, {SHCENZ, 0}},
        "box");
}

TEST(Box, EqualFlangesPutTheCentroidAtMidHeight) {
  const V p = Props(sepro::SPBOX, V{7.3f, 0.3f, 0.45f, 0.45f, 4.1f, 1, 1});
  EXPECT_NEAR(p[CZ], 7.3f / 2, 1e-6f);
  EXPECT_NEAR(p[SHCENZ], 0.0f, 1e-6f);
  EXPECT_EQ(p[SHCENY], 0.0f);
  EXPECT_EQ(p[IYZ], 0.0f);
}

TEST(Channel, HandWorked) {
  // HZ 10, web 0.5, flanges 4 x 1; web on the left (K 0).
  const V p = Props(sepro::SPCHAN, V{10, 0.5f, 4, 1, 1, 1, 0, 0});
  const double yc = (2 * 4 * 2 + 4 * 0.25) / 12.0;
  const double iy = 4.0 * 1000 / 12 - 3.5 * 512 / 12;
  const double iz = 2 * (64.0 / 12 + 4 * (2 - yc) * (2 - yc)) + 8 * 0.125 / 12 +
                    4 * (yc - 0.25) * (yc - 0.25);
  Check(p,
        {{AREA, 12}, {CY, yc}, {CZ, 5}, {IY, iy}, {IZ, iz}, {IYZ, 0}, {WYMIN, iy / 5},
         {WZMIN, iz / (4 - yc)}, {SY, 4 * 4.5 + 0.5 * 4 * 2}, {SZ, (4 - yc) * (4 - yc)},
         {IX, 1.12 * (8 + 8 * 0.125) / 3}, {SHCENZ, 0}},
        "channel");
  EXPECT_LT(p[SHCENY], 0.0f);  // the shear centre lies behind the web
}

TEST(Channel, OrientationMirrorsOnlyTheOrientedValues) {
  const V geom{10, 0.5f, 4, 1, 1, 1, 0, 0};
  V g49 = geom, g50 = geom;
  g49[7] = 0.49f;
  g50[7] = 0.5f;
  const V a = Props(sepro::SPCHAN, g49);
  const V b = Props(sepro::SPCHAN, g50);
  for (int k : {AREA, IX, IY, IZ}) EXPECT_EQ(a[k], b[k]) << kNames[k];
  EXPECT_EQ(a[SHCENY], -b[SHCENY]);
  EXPECT_NEAR(a[CY] + b[CY], 4.0f, 1e-6f);
}

TEST(EqualThickness, SwitchesTheTorsionFormulaOnExactEquality) {
  const float t = 0.8f;
  const float t2 = std::nextafter(t, 1.0f);
  // Channel: TZ = TY.
  V ch = Props(sepro::SPCHAN, V{10, t, 4, t, 1, 1, 0, 1});
  EXPECT_FLOAT_EQ(ch[IX], t * t * t * (2 * 4 - 2.6f * t + (10 - 2 * t)) / 3);
  ch = Props(sepro::SPCHAN, V{10, t, 4, t2, 1, 1, 0, 1});
  EXPECT_NEAR(ch[IX], 1.12f * (2 * 4 * t * t * t + (10 - 2 * t) * t * t * t) / 3, 1e-5f);
  // I section: TT = TY = TB.
  V io = Props(sepro::SPIORH, V{10, t, 6, t, 5, t, 1, 1});
  EXPECT_FLOAT_EQ(io[IX], t * t * t * (6 - 1.2f * t + 5 + (10 - 2 * t)) / 3);
  io = Props(sepro::SPIORH, V{10, t, 6, t, 5, t2, 1, 1});
  EXPECT_NEAR(io[IX], 1.3f * (6 + (10 - 2 * t) + 5) * t * t * t / 3, 1e-4f);
  V us = Props(sepro::SPUSYI, V{10, t, 6, 3, t, 5, 2.5f, t, 1, 1});
  EXPECT_FLOAT_EQ(us[IX], (6 - 2.6f * t + 5 + (10 - 2 * t)) * t * t * t / 3);
}

TEST(Angle, PlainAngleHandWorked) {
  // Web 1 x 6 (HZ 6), flange 4 x 1, no fillet, K 0.
  const V p = Props(sepro::SPLSEC, V{6, 1, 4, 1, 1, 1, 0, 0});
  const double yc = (4 * 2 + 5 * 0.5) / 9.0;
  const double zc = (5 * 3.5 + 4 * 0.5) / 9.0;
  const double iy = 125.0 / 12 + 5 * (3.5 - zc) * (3.5 - zc) + 4.0 / 12 + 4 * (zc - 0.5) * (zc - 0.5);
  const double iz = 5.0 / 12 + 5 * (0.5 - yc) * (0.5 - yc) + 64.0 / 12 + 4 * (2 - yc) * (2 - yc);
  const double iyz = 5 * (0.5 - yc) * (3.5 - zc) + 4 * (2 - yc) * (0.5 - zc);
  Check(p,
        {{AREA, 9}, {CY, yc}, {CZ, zc}, {IY, iy}, {IZ, iz}, {IYZ, iyz},
         {SY, (6 - zc) * (6 - zc) / 2}, {SZ, (4 - yc) * (4 - yc) / 2},
         {SHCENY, -(yc - 0.5)}, {SHCENZ, 0.5 - zc}},
        "angle");
  // No fillet: the corner circle has D = 2 ((TZ + TY) - sqrt(2 TY TZ)).
  EXPECT_NEAR(p[IX] / p[WXMIN], 2 * (2 - std::sqrt(2.0)), 1e-6);
  // The other orientation changes the sign of the product of inertia.
  const V q = Props(sepro::SPLSEC, V{6, 1, 4, 1, 1, 1, 0.5f, 0});
  EXPECT_EQ(q[IYZ], -p[IYZ]);
  for (int k : {AREA, IX, IY, IZ}) EXPECT_EQ(q[k], p[k]) << kNames[k];
}

TEST(Angle, FilletAddsItsArea) {
  const V p = Props(sepro::SPLSEC, V{6, 1, 4, 1, 1, 1, 0, 0.5f});
  EXPECT_FLOAT_EQ(p[AREA], 9 + 0.21460181f * 0.25f);  // (1 - pi/4) r^2
}

TEST(Bar, RectangleSquareAndTrapezoid) {
  // Rectangle 2 wide, 4 high.
  V p = Props(sepro::SPBARM, V{4, 2, 2, 1, 1});
  const double c = (0.052 / 32 + 1 - 0.63 / 2) / 3;
  Check(p,
        {{AREA, 8}, {CZ, 2}, {CY, 1}, {IY, 2.0 * 64 / 12}, {IZ, 8.0 * 4 / 12}, {IYZ, 0},
         {IX, c * 4 * 8}, {SHCENZ, 0}},
        "rectangle");
  // Square: the fixed square-bar coefficients.
  p = Props(sepro::SPBARM, V{2, 2, 2, 1, 1});
  EXPECT_FLOAT_EQ(p[IX], 0.141f * 16);
  EXPECT_FLOAT_EQ(p[WXMIN], 0.208f * 8);
  // Trapezoid: bottom 4, top 2, height 3.
  p = Props(sepro::SPBARM, V{3, 4, 2, 1, 1});
  Check(p,
        {{AREA, 9}, {CZ, 3.0 * (4 + 2 * 2) / (3 * 6)}, {IY, 27.0 * (16 + 32 + 4) / (36 * 6)},
         {IZ, 3.0 * 6 * 20 / 48}, {CY, 2}},
        "trapezoid");
}

TEST(Version, SeproIdentifiesItself) {
  std::string name(10, '?'), descr(40, '?'), version(8, '?'), n1(3, '?'), n2(3, '?'),
      date(11, '?');
  sepro::VERSION_21(name, descr, version, n1, n2, date);
  EXPECT_EQ(name, "SEPRO     ");
  EXPECT_EQ(descr, "QUELM PUT/GET application routines      ");
  EXPECT_EQ(version, "7.5-03  ");
  EXPECT_EQ(n1, "   ");
  EXPECT_EQ(n2, "   ");
  EXPECT_EQ(date, "30-MAY-2011");
}

}  // namespace
