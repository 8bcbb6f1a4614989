// Force-to-stress recovery: the factor dispatch over a member's positions,
// the pipe and box factors, the L-section shear factors, the stresses at
// the stress points of a position with their worst point and phase, the
// stress leaves, and the beam interpolation of deflections.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace stresstest {
namespace {

namespace stress = kolvanter::stress;

// A tube of outer diameter 1.0 and wall 0.05 (inner 0.9): its properties
// worked by hand from the thin-walled ring formulas.
constexpr float kPipeD = 1.0f, kPipeT = 0.05f;
constexpr float kPipeArea = static_cast<float>(std::numbers::pi / 4.0 * (1.0 - 0.81));
constexpr float kPipeI = static_cast<float>(std::numbers::pi / 64.0 * (1.0 - 0.6561));
constexpr float kPipeW = kPipeI / 0.5f;

// The section vectors, hot-spot data and flags of a member, as the access
// layer hands them over.
struct StressMember {
  std::vector<float> sgeo = std::vector<float>(20 * 300, 0.0f);
  std::vector<float> spro = std::vector<float>(20 * 300, 0.0f);
  std::vector<float> hsc = std::vector<float>(2 * 24 * 300, 0.0f);
  std::vector<std::int32_t> icfl = std::vector<std::int32_t>(24 * 300, 0);
  std::vector<std::int32_t> nhs = std::vector<std::int32_t>(300, 0);
  std::string types;

  void Pipe(int p) {
    types += strlib::Padded("GPIPE", 8);
    const float geo[] = {0.9f, kPipeD, kPipeT};
    for (int k = 0; k < 3; ++k) sgeo[stress::SecAt(k + 1, p)] = geo[k];
    const float pro[] = {0.0f, kPipeArea, 2 * kPipeI, kPipeI, kPipeI, 0.0f, 2 * kPipeW, kPipeW, kPipeW,
                         kPipeArea / 2, kPipeArea / 2};
    for (int k = 1; k < 11; ++k) spro[stress::SecAt(k + 1, p)] = pro[k];
    nhs[static_cast<std::size_t>(p - 1)] = 24;
    for (int j = 1; j <= 24; ++j) icfl[stress::FlagAt(j, p)] = 1;
  }
  // Position 2 a box of three stress points, the third at a corner of
  // two plate parts.
  void BoxOfTwoPartCorner() {
    Other("GBOX", 3);
    const float geo[] = {1.0f, 0.01f, 0.02f, 0.02f, 0.5f};
    for (int k = 0; k < 5; ++k) sgeo[stress::SecAt(k + 1, 2)] = geo[k];
    const float pro[] = {0.0392f, 0.01f, 0.005f, 0.002f, 0, 0.01f, 0.01f, 0.004f, 0.01f, 0.01f};
    for (int k = 0; k < 10; ++k) spro[stress::SecAt(k + 2, 2)] = pro[k];
    const float points[3][2] = {{0.245f, 0.13f}, {-0.1f, 0.49f}, {0.25f, 0.5f}};
    for (int j = 1; j <= 3; ++j) {
      icfl[stress::FlagAt(j, 2)] = 1;
      hsc[stress::HscAt(1, j, 2)] = points[j - 1][0];
      hsc[stress::HscAt(2, j, 2)] = points[j - 1][1];
    }
  }
  void Other(std::string_view type, int points) {
    types += strlib::Padded(type, 8);
    nhs[types.size() / 8 - 1] = points;
  }
  std::int32_t Prepare(int npos, std::int32_t istat = 0) {
    stress::FRCSTR(ds::DsTexts{types, 8}, sgeo, spro, npos, nhs, hsc, icfl, istat);
    return istat;
  }
};

// The outputs of one STRCAL call.
struct StressResult {
  std::int32_t npnt = -1;
  std::array<float, 6> nominal{};
  std::array<float, 6 * 24> points{};
  std::array<float, 7> normal{}, equivalent{};
  std::array<float, 8> phases{};
  std::array<std::int32_t, 2> ipnt{};
};

StressResult Calc(const StressMember& m, int ipos, std::string_view selection, std::string_view kind, float phase,
                  std::array<float, 6> fstat, std::array<float, 12> fdyn = {}, std::array<float, 3> pres = {},
                  int ksign = 0, StressResult r = {}) {
  std::array<std::int32_t, 24> iadd{};
  iadd.fill(1);
  stress::STRCAL(ipos, strlib::Padded("GPIPE", 8), selection, kind, phase, pres, fstat, fdyn, iadd, m.icfl, ksign, 1,
               r.npnt, r.nominal, r.points, r.normal, r.equivalent, r.phases, r.ipnt);
  return r;
}

class Recovery : public acctest::AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    stress::StressResetForTest();
  }
};

TEST_F(Recovery, FactorsStopAtASectionWithoutTransformation) {
  StressMember m;
  m.Pipe(1);
  m.Pipe(2);
  m.Other("GRINGT", 4);
  m.Pipe(4);
  Lines();
  EXPECT_EQ(m.Prepare(4), -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Force to stress transformation is not available",
                                               "for section type GRINGT   in position  3"}));
  EXPECT_EQ(stress::safac.npossf, 4);
  EXPECT_EQ(stress::safac.Nhs(1), 24);
  EXPECT_EQ(stress::safac.Nhs(2), 24);
  EXPECT_EQ(stress::safac.Nhs(4), 0);  // after the failing position: not prepared
}

TEST_F(Recovery, FactorsOfOnePositionAlone) {
  StressMember m;
  for (int p = 1; p <= 4; ++p) m.Pipe(p);
  EXPECT_EQ(m.Prepare(4, 103), 0);
  EXPECT_EQ(stress::safac.npossf, 4);
  EXPECT_EQ(stress::safac.Nhs(3), 24);
  for (int p : {1, 2, 4}) EXPECT_EQ(stress::safac.Nhs(p), 0) << p;
}

TEST_F(Recovery, LSectionWithItsWebAtPositiveY) {
  StressMember m;
  m.Other("GLSECR", 9);
  m.sgeo[stress::SecAt(7, 1)] = 1.0f;
  Lines();
  EXPECT_EQ(m.Prepare(1), -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Force to stress transformation is not available",
                                               "for section type GLSECR   with web located in",
                                               "positive local y-direction"}));
  EXPECT_EQ(stress::safac.Nhs(1), 0);
}

TEST_F(Recovery, ACountBeyondTheHotSpotsOfAPositionIsCut) {
  // The last position of a full member claims 30 stress points.
  StressMember m;
  for (int p = 1; p < 300; ++p) m.Other("GDOBO", 0);
  m.Other("GBEAMG", 30);
  std::fill(m.icfl.begin(), m.icfl.end(), 1);
  m.spro[stress::SecAt(2, 300)] = 2.0f;
  ASSERT_EQ(m.Prepare(300, 400), 0);
  EXPECT_EQ(stress::safac.Nhs(300), 24);
  EXPECT_EQ(stress::safac.Hs(1, 24, 300), 0.5f);
}

TEST_F(Recovery, PipeFactorsAtTheQuadrantPoints) {
  StressMember m;
  m.Pipe(1);
  m.icfl[stress::FlagAt(2, 1)] = 0;  // not evaluated: no parts, no factors
  stress::safac.Nparts(2, 1) = 7;
  ASSERT_EQ(m.Prepare(1), 0);
  EXPECT_FLOAT_EQ(stress::safac.Hoop(1), -10.0f);
  EXPECT_EQ(stress::safac.Nparts(2, 1), 7);
  // Hot spot 7 lies at 90 degrees, on the local z-axis.
  const float want7[] = {1 / kPipeArea, 2 / kPipeArea, 0, 1 / (2 * kPipeW), -1 / kPipeW, 0};
  // Hot spot 13 at 180 degrees, on the negative y-axis.
  const float want13[] = {1 / kPipeArea, 0, -2 / kPipeArea, 1 / (2 * kPipeW), 0, 1 / kPipeW};
  for (int c = 1; c <= 6; ++c) {
    EXPECT_NEAR(stress::safac.Hs(c, 7, 1), want7[c - 1], 1e-3f * std::fabs(want7[c - 1]) + 1e-6f) << c;
    EXPECT_NEAR(stress::safac.Hs(c, 13, 1), want13[c - 1], 1e-3f * std::fabs(want13[c - 1]) + 1e-6f) << c;
  }
  EXPECT_EQ(stress::safac.Nparts(7, 1), 1);
  EXPECT_EQ(stress::safac.Part(1, 7, 1), 1);
  EXPECT_FLOAT_EQ(stress::safac.Ext(5, 1), 1 / kPipeW);
}

TEST_F(Recovery, BoxCornerHasTwoPartsAndNoShearAtTheOuterCorner) {
  // A box 1.0 high and 0.5 wide, webs 0.01, flanges 0.02, with its top
  // corner at +y (hot spot 3) on the outer flange surface.
  StressMember m;
  m.Other("GBOX", 3);
  const float geo[] = {1.0f, 0.01f, 0.02f, 0.02f, 0.5f};
  for (int k = 0; k < 5; ++k) m.sgeo[stress::SecAt(k + 1, 1)] = geo[k];
  const float area = 0.5f * 0.02f * 2 + 0.96f * 0.01f * 2;
  const float pro[] = {area, 0.01f, 0.005f, 0.002f, 0, 0.01f, 0.01f, 0.004f, 0.01f, 0.01f};
  for (int k = 0; k < 10; ++k) m.spro[stress::SecAt(k + 2, 1)] = pro[k];
  for (int j = 1; j <= 3; ++j) m.icfl[stress::FlagAt(j, 1)] = 1;
  m.hsc[stress::HscAt(1, 1, 1)] = 0.245f;  // web mid-line, centroid height
  m.hsc[stress::HscAt(1, 3, 1)] = 0.25f;
  m.hsc[stress::HscAt(2, 3, 1)] = 0.5f;
  ASSERT_EQ(m.Prepare(1), 0);
  EXPECT_EQ(stress::safac.Nparts(1, 1), 1);
  EXPECT_EQ(stress::safac.Nparts(3, 1), 2);
  EXPECT_EQ(stress::safac.Part(1, 3, 1), 1);
  EXPECT_EQ(stress::safac.Part(2, 3, 1), 3);
  EXPECT_NE(stress::safac.Hs(6 * 2 + 2, 3, 1), 0.0f);  // shear of the top flange at the corner
  setlb::DACHIC("EXTREME FIBRE", 1);
  ASSERT_EQ(m.Prepare(1), 0);
  for (int part : {1, 3})
    for (int c : {2, 3, 4}) EXPECT_EQ(stress::safac.Hs(6 * (part - 1) + c, 3, 1), 0.0f) << part << c;
  EXPECT_FLOAT_EQ(stress::safac.Hs(1, 3, 1), 1 / area);
}

TEST_F(Recovery, PlatePartsOfTheThinWalledSections) {
  // Each section with one point per wall, one at a corner of two walls and
  // one outside the walls (or, for the I-sections, a number without a wall).
  struct Case {
    std::string_view type;
    std::vector<float> geo;
    std::vector<std::array<float, 2>> points;
    std::vector<std::vector<int>> parts;
  } cases[] = {
      // Angle 1.0 high, web 0.1 at -y, flange 0.6 x 0.1: centroid 0.15 from
      // the back of the web and 0.35 above the flange's underside.
      {"GLSECR", {1.0f, 0.1f, 0.6f, 0.1f, 0, 0, 0},
       {{0.45f, -0.3f}, {-0.1f, 0.65f}, {-0.1f, -0.3f}, {0.3f, 0.3f}}, {{1}, {2}, {1, 2}, {}}},
      // Channel 1.0 high, web 0.1 at -y, flanges 0.5 x 0.1: the back of the
      // web 0.1611 from the centroid.
      {"GCHANR", {1.0f, 0.1f, 0.5f, 0.1f, 0, 0, 0, 0},
       {{0.3f, 0.45f}, {0.3f, -0.45f}, {-0.11f, 0.0f}, {-0.11f, 0.45f}, {0.3f, 0.0f}},
       {{1}, {2}, {3}, {1, 3}, {}}},
  };
  for (const Case& c : cases) {
    stress::StressResetForTest();
    StressMember m;
    m.Other(c.type, static_cast<int>(c.points.size()));
    for (std::size_t k = 0; k < c.geo.size(); ++k) m.sgeo[stress::SecAt(static_cast<int>(k) + 1, 1)] = c.geo[k];
    const float pro[] = {0.15f, 0.001f, 0.01f, 0.005f, 0.002f};
    for (int k = 0; k < 5; ++k) m.spro[stress::SecAt(k + 2, 1)] = pro[k];
    for (std::size_t j = 0; j < c.points.size(); ++j) {
      const int hs = static_cast<int>(j) + 1;
      m.icfl[stress::FlagAt(hs, 1)] = 1;
      m.hsc[stress::HscAt(1, hs, 1)] = c.points[j][0];
      m.hsc[stress::HscAt(2, hs, 1)] = c.points[j][1];
    }
    ASSERT_EQ(m.Prepare(1), 0) << c.type;
    for (std::size_t j = 0; j < c.points.size(); ++j) {
      const int hs = static_cast<int>(j) + 1;
      std::vector<int> got;
      for (int k = 1; k <= stress::safac.Nparts(hs, 1); ++k) got.push_back(stress::safac.Part(k, hs, 1));
      EXPECT_EQ(got, c.parts[j]) << c.type << " hot spot " << hs;
    }
  }
}

TEST_F(Recovery, IAndSolidSectionFactors) {
  // I-section 1.0 high, web 0.01, flanges 0.3 x 0.02: the first moment of
  // the area above the centroid is 0.006 * 0.49 + 0.0048 * 0.24 = 0.004092.
  StressMember m;
  m.Other("GIORHR", 13);
  m.Other("GUSYI", 10);
  m.Other("GBEAMG", 1);
  m.Other("GDOBO", 7);
  m.Other("GBARM", 3);
  const float igeo[] = {1.0f, 0.01f, 0.3f, 0.02f, 0.3f, 0.02f};
  for (int k = 0; k < 6; ++k) m.sgeo[stress::SecAt(k + 1, 1)] = igeo[k];
  const float ugeo[] = {1.0f, 0.01f, 0.3f, 0.15f, 0.02f, 0.3f, 0.15f, 0.02f};
  for (int k = 0; k < 8; ++k) m.sgeo[stress::SecAt(k + 1, 2)] = ugeo[k];
  const float bgeo[] = {1.0f, 0.2f, 0.2f};  // a bar five times as high as wide
  for (int k = 0; k < 3; ++k) m.sgeo[stress::SecAt(k + 1, 5)] = bgeo[k];
  // Area 0.0216, IY 0.0032; the general beam with a product moment.
  const float pro[] = {0.0216f, 0.01f, 0.0032f, 8.0f, 2.0f, 0.5f, 0.25f, 0.125f, 1.0f, 0.5f};
  for (int p = 1; p <= 5; ++p)
    for (int k = 0; k < 10; ++k) m.spro[stress::SecAt(k + 2, p)] = pro[k];
  m.spro[stress::SecAt(4, 3)] = 4.0f;  // IY of the general beam
  m.spro[stress::SecAt(4, 4)] = 4.0f;
  for (int p = 1; p <= 5; ++p)
    for (int j = 1; j <= 13; ++j) m.icfl[stress::FlagAt(j, p)] = 1;
  m.hsc[stress::HscAt(1, 1, 3)] = 1.0f;
  m.hsc[stress::HscAt(2, 1, 3)] = 2.0f;
  ASSERT_EQ(m.Prepare(5), 0);
  // The web at the centroid (hot spot 5, part 3): tau = Qz * Sz / (t IY).
  EXPECT_NEAR(stress::safac.Hs(6 * 2 + 3, 5, 1), 0.004092f / (0.01f * 0.0032f), 0.01f);
  EXPECT_EQ(stress::safac.Nparts(2, 1), 3);
  EXPECT_EQ(stress::safac.Nparts(8, 1), 3);
  EXPECT_EQ(stress::safac.Part(1, 10, 1), 1);
  EXPECT_EQ(stress::safac.Nparts(10, 2), 0);  // the unsymmetric I has nine points with walls
  EXPECT_EQ(stress::safac.Nparts(9, 2), 1);
  // General beam at (1, 2), IY 4, IZ 8, IYZ 2: D 28, bending -(8*2 - 2*1)/28 and
  // -(4*1 - 2*2)/28.
  EXPECT_FLOAT_EQ(stress::safac.Hs(5, 1, 3), -0.5f);
  EXPECT_FLOAT_EQ(stress::safac.Hs(6, 1, 3), 0.0f);
  EXPECT_FLOAT_EQ(stress::safac.Hs(2, 1, 3), 1.0f);
  EXPECT_FLOAT_EQ(stress::safac.Hs(3, 1, 3), 2.0f);
  // The double box carries shear along y at its middle points only.
  for (int j = 1; j <= 7; ++j) {
    EXPECT_EQ(stress::safac.Hs(2, j, 4) != 0.0f, j == 2 || j == 6) << j;
    EXPECT_EQ(stress::safac.Hs(3, j, 4) != 0.0f, j == 2 || j == 4 || j == 6) << j;
  }
  // Torsion of the slender bar: 3 (1 + 0.6 * 0.2) / 0.04 = 84 at its sides,
  // three quarters of that at the top.
  EXPECT_FLOAT_EQ(stress::safac.Hs(4, 1, 5), 84.0f);
  EXPECT_FLOAT_EQ(stress::safac.Hs(4, 3, 5), 63.0f);
}

// The bending and extreme-fibre factors of every section type at points
// off both axes, with unequal stiffnesses about y and z.  The factor of My
// at (y, z) is -z/IY and that of Mz -y/IZ (without a product moment), so
// that a positive My compresses the +z side and a positive Mz the +y side;
// the extreme-fibre factors are 1/A, 1/SHARY, 1/SHARZ, 1/WXMIN, 1/WYMIN,
// 1/WZMIN.  Every position has IX 0.006, IY 0.004, IZ 0.0025, WXMIN 0.002,
// WYMIN 0.008, WZMIN 0.005, SHARY 0.02, SHARZ 0.03 and its own area, so
// the extreme-fibre factors 2 to 6 are 50, 33.3333, 500, 125 and 200.
TEST_F(Recovery, BendingAndExtremeFibreFactorsOffBothAxes) {
  struct Point {
    int j, part;
    float y, z;
    float c5, c6;  // the factors of My and Mz, by hand
  };
  struct Case {
    std::string_view type;
    std::vector<float> geo;
    float area, iyz;
    std::vector<Point> points;
  } cases[] = {
      // -z/IY = -250 z, -y/IZ = -400 y.
      {"GBEAMG", {}, 0.05f, 0.0f, {{1, 1, 0.15f, -0.4f, 100.0f, -60.0f}}},
      {"GDOBO", {}, 0.05f, 0.0f, {{2, 1, -0.2f, 0.35f, -87.5f, 80.0f}}},
      // I 1.0 high, flanges 0.3 x 0.02, web 0.01: point 1 on the top flange
      // (part 1); the unsymmetric one's point 7 on the bottom flange (part 4).
      {"GIORHR", {1.0f, 0.01f, 0.3f, 0.02f, 0.3f, 0.02f}, 0.0216f, 0.0f,
       {{1, 1, 0.12f, 0.47f, -117.5f, -48.0f}}},
      {"GUSYI", {1.0f, 0.01f, 0.3f, 0.15f, 0.02f, 0.3f, 0.15f, 0.02f}, 0.0216f, 0.0f,
       {{7, 4, -0.11f, -0.47f, 117.5f, 44.0f}}},
      // Channel 1.0 high, flanges 0.5 x 0.1, web 0.1 (A 0.18): a point of the
      // top flange.
      {"GCHANR", {1.0f, 0.1f, 0.5f, 0.1f, 0, 0, 0, 0}, 0.18f, 0.0f, {{1, 1, 0.3f, 0.45f, -112.5f, -120.0f}}},
      // Box 1.0 x 0.5, webs 0.01, flanges 0.02 (A 0.0392, centroid at
      // mid-height): a point of the +y web.
      {"GBOX", {1.0f, 0.01f, 0.02f, 0.02f, 0.5f}, 0.0392f, 0.0f, {{1, 1, 0.245f, 0.13f, -32.5f, -98.0f}}},
      // Angle of the plate-part test (A 0.15) with IYZ 0.001: D = IY IZ -
      // IYZ^2 = 9E-6, at (0.45, -0.3) on the flange
      // -(IZ z - IYZ y)/D = 0.0012/9E-6 and -(IY y - IYZ z)/D = -0.0021/9E-6.
      {"GLSECR", {1.0f, 0.1f, 0.6f, 0.1f, 0, 0, 0}, 0.15f, 0.001f, {{1, 1, 0.45f, -0.3f, 133.33333f, -233.33333f}}},
      // Tube point 3 at 30 degrees: -sin 30 / WYMIN, -cos 30 / WZMIN.
      {"GPIPE", {0.9f, 1.0f, 0.05f}, 0.15f, 0.0f, {{3, 1, 0, 0, -62.5f, -173.20508f}}},
      // Trapezoidal bar 1.0 high, 0.2 wide at the top and 0.3 at the bottom
      // (A 0.25): centroid zc = (0.3 * 0.5 / 3 + 0.2 * 0.5 * 2/3) / 0.25 =
      // 0.466667 above the bottom; point 2 is the top corner at y = +0.1,
      // z = 0.533333, point 6 the bottom corner at y = -0.15, z = -0.466667.
      {"GBARM", {1.0f, 0.2f, 0.3f}, 0.25f, 0.0f,
       {{2, 1, 0, 0, -133.33333f, -40.0f}, {6, 1, 0, 0, 116.66667f, 60.0f}}},
  };
  StressMember m;
  int p = 0;
  for (const Case& c : cases) {
    ++p;
    int nhs = 0;
    for (const Point& q : c.points) nhs = std::max(nhs, q.j);
    m.Other(c.type, nhs);
    for (std::size_t k = 0; k < c.geo.size(); ++k) m.sgeo[stress::SecAt(static_cast<int>(k) + 1, p)] = c.geo[k];
    const float pro[] = {c.area, 0.006f, 0.004f, 0.0025f, c.iyz, 0.002f, 0.008f, 0.005f, 0.02f, 0.03f};
    for (int k = 0; k < 10; ++k) m.spro[stress::SecAt(k + 2, p)] = pro[k];
    for (const Point& q : c.points) {
      m.icfl[stress::FlagAt(q.j, p)] = 1;
      m.hsc[stress::HscAt(1, q.j, p)] = q.y;
      m.hsc[stress::HscAt(2, q.j, p)] = q.z;
    }
  }
  ASSERT_EQ(m.Prepare(p), 0);
  p = 0;
  for (const Case& c : cases) {
    ++p;
    SCOPED_TRACE(c.type);
    const float ext[] = {1.0f / c.area, 50.0f, 33.333333f, 500.0f, 125.0f, 200.0f};
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(stress::safac.Ext(k, p), ext[k - 1], 2e-6f * ext[k - 1]) << k;
    for (const Point& q : c.points) {
      ASSERT_GE(stress::safac.Nparts(q.j, p), 1) << q.j;
      EXPECT_EQ(stress::safac.Part(1, q.j, p), q.part) << q.j;
      const int b = 6 * (q.part - 1);
      EXPECT_NEAR(stress::safac.Hs(b + 5, q.j, p), q.c5, 2e-6f * std::fabs(q.c5)) << q.j;
      EXPECT_NEAR(stress::safac.Hs(b + 6, q.j, p), q.c6, 2e-6f * std::fabs(q.c6)) << q.j;
    }
  }
  // The general beam and the tube carry the shear factors of their own
  // direction: 1/SHARY for Qy, 1/SHARZ for Qz (the tube's times sin 30 and
  // cos 30), and 1/WXMIN for Mx.
  EXPECT_NEAR(stress::safac.Hs(2, 1, 1), 50.0f, 1e-4f);
  EXPECT_NEAR(stress::safac.Hs(3, 1, 1), 33.333333f, 1e-4f);
  EXPECT_NEAR(stress::safac.Hs(4, 1, 1), 500.0f, 1e-3f);
  EXPECT_NEAR(stress::safac.Hs(2, 2, 2), 50.0f, 1e-4f);
  EXPECT_NEAR(stress::safac.Hs(3, 2, 2), 33.333333f, 1e-4f);
  EXPECT_NEAR(stress::safac.Hs(2, 3, 8), 25.0f, 1e-4f);
  EXPECT_NEAR(stress::safac.Hs(3, 3, 8), 28.867513f, 1e-4f);
}

TEST_F(Recovery, GeneralBeamWithoutBendingStiffnessPair) {
  StressMember m;
  m.Other("GBEAMG", 1);
  const float pro[] = {2.0f, 1.0f, 4.0f, 9.0f, 6.0f};  // IY IZ = IYZ^2
  for (int k = 0; k < 5; ++k) m.spro[stress::SecAt(k + 2, 1)] = pro[k];
  m.icfl[stress::FlagAt(1, 1)] = 1;
  m.hsc[stress::HscAt(1, 1, 1)] = 1.0f;
  m.hsc[stress::HscAt(2, 1, 1)] = 1.0f;
  ASSERT_EQ(m.Prepare(1), 0);
  EXPECT_EQ(stress::safac.Hs(5, 1, 1), 0.0f);
  EXPECT_EQ(stress::safac.Hs(6, 1, 1), 0.0f);
  EXPECT_EQ(stress::safac.Hs(1, 1, 1), 0.5f);
}

TEST_F(Recovery, StaticPressureAloneGivesTheHoopStress) {
  StressMember m;
  m.Pipe(1);
  ASSERT_EQ(m.Prepare(1), 0);
  const StressResult r = Calc(m, 1, "EQU", "STA", 0.0f, {}, {}, {1.0f, 0, 0});
  EXPECT_EQ(r.npnt, 24);
  EXPECT_FLOAT_EQ(r.equivalent[6], 10.0f);  // sqrt(0 + 10^2 - 0 + 0)
  EXPECT_EQ(r.ipnt[0], 1);
  EXPECT_EQ(r.phases[0], 0.0f);
  EXPECT_EQ(r.phases[1], 0.0f);
  for (float v : r.points) EXPECT_EQ(v, 0.0f);
}

TEST_F(Recovery, AxialForceGivesTheSameStressAtEveryPoint) {
  StressMember m;
  m.Pipe(1);
  ASSERT_EQ(m.Prepare(1), 0);
  const float n = 1000.0f;
  const StressResult r = Calc(m, 1, "ALL", "STA", 0.0f, {n, 0, 0, 0, 0, 0});
  const float want = n / kPipeArea;
  EXPECT_FLOAT_EQ(r.nominal[0], want);
  EXPECT_FLOAT_EQ(r.normal[6], want);
  EXPECT_FLOAT_EQ(r.equivalent[6], want);
  for (int k = 0; k < 24; ++k) EXPECT_FLOAT_EQ(r.points[static_cast<std::size_t>(6 * k)], want) << k + 1;
}

TEST_F(Recovery, DynamicPhaseSearchedOrGiven) {
  StressMember m;
  m.Pipe(1);
  ASSERT_EQ(m.Prepare(1), 0);
  // N = 1 + 0.5i: sigma(phi) = (cos phi - 0.5 sin phi) / A.
  const std::array<float, 12> dyn = {1.0f, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0};
  const StressResult s = Calc(m, 1, "EQU", "DYN", 11.0f, {}, dyn);
  const double deg = s.phases[0] * 180.0 / 3.1415927;
  EXPECT_NEAR(deg, 5.0 * std::round(deg / 5.0), 1e-3);
  EXPECT_TRUE(std::round(deg) == 155.0 || std::round(deg) == 335.0) << deg;
  EXPECT_NEAR(s.equivalent[6], std::fabs(std::cos(155.0 * std::numbers::pi / 180) -
                                         0.5 * std::sin(155.0 * std::numbers::pi / 180)) /
                                   kPipeArea,
              1e-2);
  const StressResult g = Calc(m, 1, "EQU", "DYN", 0.5f, {}, dyn);
  EXPECT_EQ(g.phases[0], 0.5f);
  EXPECT_NEAR(g.equivalent[6], (std::cos(0.5) - 0.5 * std::sin(0.5)) / kPipeArea, 1e-2);
  // The equivalent components are those at the phase.
  EXPECT_NEAR(g.equivalent[0], (std::cos(0.5) - 0.5 * std::sin(0.5)) / kPipeArea, 1e-2);
}

TEST_F(Recovery, MaximumSelectionWritesOnlyTheNominalStresses) {
  StressMember m;
  m.Pipe(1);
  ASSERT_EQ(m.Prepare(1), 0);
  StressResult before;
  before.normal.fill(7.0f);
  before.equivalent.fill(7.0f);
  before.points.fill(7.0f);
  before.phases.fill(7.0f);
  before.ipnt = {7, 7};
  const std::array<float, 12> dyn = {0, 0, 0, 0, 2.0f, 0, 0, 0, 0, 0, 2.0f, 0};
  const StressResult r = Calc(m, 1, "MAX", "DYN", 11.0f, {}, dyn, {}, 0, before);
  EXPECT_NEAR(r.nominal[4], std::sqrt(8.0f) / kPipeW, 1e-2);
  EXPECT_NEAR(r.phases[6], 3.1415927f / 4, 1e-6);  // atan2(2, 2), component 5
  EXPECT_EQ(r.phases[0], 7.0f);
  EXPECT_EQ(r.phases[1], 7.0f);
  EXPECT_EQ(r.normal, before.normal);
  EXPECT_EQ(r.equivalent, before.equivalent);
  EXPECT_EQ(r.points, before.points);
  EXPECT_EQ(r.ipnt, before.ipnt);
}

TEST_F(Recovery, EqualMaximaReportTheLowerPoint) {
  StressMember m;
  m.Pipe(1);
  ASSERT_EQ(m.Prepare(1), 0);
  // My alone: the top (point 7, 90 degrees) and the bottom (point 19) carry
  // stresses of equal size and opposite sign.
  const StressResult r = Calc(m, 1, "ALL", "STA", 0.0f, {0, 0, 0, 0, 5.0f, 0});
  EXPECT_EQ(r.ipnt[0], 7);
  EXPECT_EQ(r.ipnt[1], 7);
  EXPECT_FLOAT_EQ(r.normal[6], -5.0f / kPipeW);
  EXPECT_FLOAT_EQ(r.points[6 * 18 + 4], 5.0f / kPipeW);
  // Largest compression and largest tension pick their own points.
  EXPECT_EQ(Calc(m, 1, "NOR", "STA", 0.0f, {0, 0, 0, 0, 5.0f, 0}, {}, {}, -1).ipnt[1], 7);
  EXPECT_EQ(Calc(m, 1, "NOR", "STA", 0.0f, {0, 0, 0, 0, 5.0f, 0}, {}, {}, 1).ipnt[1], 19);
}

TEST_F(Recovery, NoQualifyingPointGivesPointZero) {
  StressMember m;
  m.Pipe(1);
  ASSERT_EQ(m.Prepare(1), 0);
  StressResult before;
  before.normal.fill(7.0f);
  const StressResult r = Calc(m, 1, "NOR", "STA", 0.0f, {-100.0f, 0, 0, 0, 0, 0}, {}, {}, 1, before);
  EXPECT_EQ(r.ipnt[1], 0);
  for (float v : r.normal) EXPECT_EQ(v, 0.0f);
}

TEST_F(Recovery, UnpreparedPositionIsReported) {
  StressMember m;
  Lines();
  const StressResult r = Calc(m, 5, "ALL", "STA", 0.0f, {1, 0, 0, 0, 0, 0});
  EXPECT_EQ(r.npnt, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"STRCAL NPNT is zero. Position    5 Section GPIPE"}));
}

TEST_F(Recovery, IndexSearchesTakeTheFirstExtreme) {
  const std::vector<float> a = {3, 5, 5}, b = {-4, 4}, none;
  EXPECT_EQ(stress::IDXMAX(a, 3), 2);
  EXPECT_EQ(stress::IDXAMX(b, 2), 1);
  EXPECT_EQ(stress::IDXMIN(none, 0), 1);
  EXPECT_EQ(stress::IDXMIN(b, 2), 1);
}

TEST_F(Recovery, ShearPartsByTypeAndWayOfAdding) {
  // One part with unit factors, so that the parts are the forces.
  for (int c = 1; c <= 6; ++c) stress::safac.Hs(c, 1, 1) = 1.0f;
  const std::array<float, 6> fs = {0, 3, 4, 2, 0, 0};
  const std::array<float, 12> fd = {0, -3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    std::string_view type;
    int iadd;
    std::array<float, 6> shear;  // static group, dynamic real group
  } cases[] = {
      {"GBEAMG", 1, {3, 4, 2, -3, 1, 2}},
      {"GBEAMG", 2, {std::sqrt(41.0f), 0, 0, std::sqrt(2.0f), 0, 0}},  // sqrt((Qy+Mx)^2 + Qz^2)
      {"GBEAMG", 3, {std::sqrt(45.0f), 0, 0, std::sqrt(18.0f), 0, 0}},
      {"GBEAMG", 4, {7, 0, 2, 2, 0, 2}},
      {"GPIPE", 1, {3, 4, 2, -3, 1, 2}},
      {"GIORHR", 1, {7, 0, 2, -2, 0, -2}},  // dynamic parts keep the sign of the sum
  };
  const std::array<std::int32_t, 24> iadd{};
  for (const Case& c : cases) {
    std::array<std::int32_t, 24> add = iadd;
    add[0] = c.iadd;
    std::array<float, 3> h{};
    std::array<float, 9> n{}, s{};
    stress::STRCMP(1, 1, 1, strlib::Padded(c.type, 8), "COM", std::array<float, 3>{}, fs, fd, add, h, n, s);
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(s[static_cast<std::size_t>(k)], c.shear[static_cast<std::size_t>(k)]) << c.type << c.iadd << k;
  }
}

TEST_F(Recovery, EquivalentAndNormalStressOfTheParts) {
  const std::array<float, 3> hoop = {-10.0f, 0, 0};
  std::array<float, 9> n{}, s{};
  n = {30, 0, 0, 40, 0, 0, 0, 0, 0};
  float seq = 0, p1 = 0, p2 = 0;
  stress::STREQV("STA", 0.0f, hoop, n, s, seq, p1, p2);
  EXPECT_FLOAT_EQ(seq, std::sqrt(900.0f + 100.0f + 300.0f));
  // The dynamic part alone carries no hoop stress.
  stress::STREQV("DYN", 0.0f, hoop, n, s, seq, p1, p2);
  EXPECT_FLOAT_EQ(seq, 40.0f);
  // 9.99 is a phase; 10.0 asks for the search.
  stress::STREQV("DYN", 9.99f, hoop, n, s, seq, p1, p2);
  EXPECT_FLOAT_EQ(p1, 9.99f);
  stress::STREQV("DYN", 10.0f, hoop, n, s, seq, p1, p2);
  EXPECT_FLOAT_EQ(seq, 40.0f);
  EXPECT_EQ(p1, 0.0f);  // 0 and 180 degrees tie: the earlier angle stays
  // Normal stress 30 + (0 + 40i) e^(i phi): the amplitude reaches 70 or -10.
  n = {30, 0, 0, 0, 0, 0, 40, 0, 0};
  float v = 0;
  stress::STRNOR("COM", 11.0f, n, 1, v, p1, p2);
  EXPECT_FLOAT_EQ(v, 70.0f);
  EXPECT_NEAR(30 + 0 * std::cos(p1) - 40 * std::sin(p1), 70.0f, 1e-3);
  stress::STRNOR("COM", 11.0f, n, -1, v, p1, p2);
  EXPECT_FLOAT_EQ(v, -10.0f);
  EXPECT_NEAR(30 - 40 * std::sin(p1), -10.0f, 1e-3);
  stress::STRNOR("COM", 11.0f, n, 0, v, p1, p2);
  EXPECT_FLOAT_EQ(v, 70.0f);
  // Below round-off the dynamic part has no phase.
  n = {0, 0, 0, 1e-9f, 0, 0, 0, 0, 0};
  stress::STRNOR("DYN", 11.0f, n, 0, v, p1, p2);
  EXPECT_EQ(p1, 0.0f);
  EXPECT_EQ(p2, 0.0f);
}

// The stresses of a position are those of its hot spots' parts taken one
// by one through the stress leaves: for every kind, a given phase (0, a
// quarter turn in single precision, an angle off the axes) or the search,
// a pipe of 24 points and a box whose corner has two parts, the worst
// point's stress, its components at its phase and the normal stress agree
// bit for bit with the parts' own.
TEST_F(Recovery, PositionStressesAreThoseOfTheirPartsBitForBit) {
  StressMember m;
  m.Pipe(1);
  m.BoxOfTwoPartCorner();
  ASSERT_EQ(m.Prepare(2), 0);
  ASSERT_EQ(stress::safac.Nparts(3, 2), 2);
  const std::array<float, 6> fstat = {1.3f, -0.7f, 0.45f, 0.21f, -2.9f, 1.7f};
  const std::array<float, 12> fdyn = {0.8f, 0.31f, -0.52f, 0.17f, 1.9f, -1.1f,
                                      -0.35f, 0.62f, 0.14f, -0.09f, 0.77f, 2.3f};
  const std::array<float, 3> pres = {0.6f, 0.2f, -0.1f};
  std::array<std::int32_t, 24> iadd{};
  iadd.fill(1);
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (int ipos : {1, 2}) {
    const std::string type(m.types.substr(static_cast<std::size_t>(8 * (ipos - 1)), 8));
    for (std::string_view kind : {"STA", "DYN", "COM"}) {
      for (float phase : {0.0f, std::numbers::pi_v<float> * 0.5f, 1.3f, 10.0f}) {
        SCOPED_TRACE(type + " " + std::string(kind) + " phase " + std::to_string(phase));
        StressResult r;
        stress::STRCAL(ipos, type, "ALL", kind, phase, pres, fstat, fdyn, iadd, m.icfl, 0, 1, r.npnt, r.nominal,
                       r.points, r.normal, r.equivalent, r.phases, r.ipnt);
        float worst = 0.0f, worstNormal = 0.0f;
        for (int k = 1; k <= r.npnt; ++k) {
          float q = 0.0f, nrm = 0.0f;
          std::array<float, 6> set{};
          for (int jb = 1; jb <= stress::safac.Nparts(k, ipos); ++jb) {
            const int b = stress::safac.Part(jb, k, ipos);
            std::array<float, 3> h{};
            std::array<float, 9> sn{}, sh{};
            stress::STRCMP(ipos, k, b, type, kind, pres, fstat, fdyn, iadd, h, sn, sh);
            float e = 0.0f, phi = 0.0f, rep = 0.0f, v = 0.0f;
            stress::STREQV(kind, phase, h, sn, sh, e, phi, rep);
            stress::STRNOR(kind, phase, sn, 0, v, rep, rep);
            if (std::fabs(nrm) < std::fabs(v)) nrm = v;
            if (!(q < e)) continue;
            q = e;
            for (int c = 1; c <= 6; ++c) {
              const float f = stress::safac.Hs(6 * (b - 1) + c, k, ipos);
              float x = kind != "DYN" ? f * fstat[static_cast<std::size_t>(c - 1)] : 0.0f;
              if (kind != "STA")
                x += f * fdyn[static_cast<std::size_t>(c - 1)] * std::cos(phi) -
                     f * fdyn[static_cast<std::size_t>(c + 5)] * std::sin(phi);
              set[static_cast<std::size_t>(c - 1)] = x;
            }
          }
          for (int c = 0; c < 6; ++c)
            EXPECT_EQ(bits(r.points[static_cast<std::size_t>(6 * (k - 1) + c)]), bits(set[static_cast<std::size_t>(c)]))
                << "point " << k << " component " << c + 1;
          if (q > worst) worst = q;
          if (k == r.ipnt[1]) worstNormal = nrm;
        }
        EXPECT_EQ(bits(r.equivalent[6]), bits(worst));
        EXPECT_EQ(bits(r.normal[6]), bits(worstNormal));
        EXPECT_NE(worst, 0.0f);
      }
    }
  }
}

// The equivalent stresses of a static set asked for alone take a shorter
// way than with the normal stresses: the same worst point, stress and
// components, to the bit, for every shear family and way of adding, over
// points of one, two and three parts, a point whose flag is off, one
// without parts, two parts of one stress within a point (the first kept)
// and equal points (the lower one reported).
TEST_F(Recovery, StaticEquivalentStressesAloneAreThoseOfTheFullRecoveryBitForBit) {
  constexpr int ipos = 3, n = 7;
  std::vector<std::int32_t> icfl(24 * 300, 1);
  icfl[stress::FlagAt(4, ipos)] = 0;
  const int parts[n] = {1, 2, 3, 2, 0, 2, 1};
  stress::safac.Nhs(ipos) = n;
  stress::safac.Hoop(ipos) = -0.37f;
  float x = 0.3f;
  for (int k = 1; k <= n; ++k) {
    stress::safac.Nparts(k, ipos) = parts[k - 1];
    for (int jb = 1; jb <= parts[k - 1]; ++jb) {
      const int b = jb == 1 ? 2 : jb == 2 ? 1 : 3;  // not in order
      stress::safac.Part(jb, k, ipos) = b;
      for (int c = 1; c <= 6; ++c) {
        x = std::fmod(x * 7.13f + 0.417f, 2.0f) - 1.0f;
        stress::safac.Hs(6 * (b - 1) + c, k, ipos) = x;
      }
    }
  }
  // Point 6 has two parts of the same stress, their shear the other way;
  // point 7 is point 1 again.
  for (int c = 1; c <= 6; ++c) {
    const float sign = c >= 2 && c <= 4 ? -1.0f : 1.0f;
    stress::safac.Hs(6 * (1 - 1) + c, 6, ipos) = sign * stress::safac.Hs(6 * (2 - 1) + c, 6, ipos);
    stress::safac.Hs(6 * (2 - 1) + c, 7, ipos) = stress::safac.Hs(6 * (2 - 1) + c, 1, ipos);
  }
  std::array<float, 6> fstat = {1.3f, -0.7f, 0.45f, 0.21f, -2.9f, 1.7f};
  const std::array<float, 12> fdyn{};
  const std::array<float, 3> pres = {0.6f, 0.2f, -0.1f};
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  // Force sets enough for the order of every sum to show in the last bit.
  for (int set = 0; set < 40; ++set) {
    for (std::string_view type : {"GPIPE", "GBOX", "GIORHR", "GBEAMG"}) {
      for (std::int32_t add : {1, 2, 3, 4}) {
        SCOPED_TRACE(std::string(type) + " adding " + std::to_string(add) + " forces " + std::to_string(set));
        std::array<std::int32_t, 24> iadd{};
        iadd.fill(add);
        const std::string t = strlib::Padded(type, 8);
        StressResult alone, full;
        alone.points.fill(-5.0f);
        full.points.fill(-5.0f);
        stress::STRCAL(ipos, t, "EQU", "STA", 0.4f, pres, fstat, fdyn, iadd, icfl, 0, 1, alone.npnt, alone.nominal,
                       alone.points, alone.normal, alone.equivalent, alone.phases, alone.ipnt);
        stress::STRCAL(ipos, t, "ALL", "STA", 0.4f, pres, fstat, fdyn, iadd, icfl, 0, 1, full.npnt, full.nominal,
                       full.points, full.normal, full.equivalent, full.phases, full.ipnt);
        EXPECT_EQ(alone.npnt, n);
        EXPECT_EQ(alone.ipnt[0], full.ipnt[0]);
        EXPECT_EQ(bits(alone.phases[0]), bits(full.phases[0]));
        for (std::size_t c = 0; c < 7; ++c) EXPECT_EQ(bits(alone.equivalent[c]), bits(full.equivalent[c])) << c;
        for (std::size_t c = 0; c < alone.points.size(); ++c)
          EXPECT_EQ(bits(alone.points[c]), bits(full.points[c])) << "point " << c / 6 + 1 << " component " << c % 6 + 1;
        EXPECT_NE(alone.equivalent[6], 0.0f);
        for (std::size_t c = 6 * 3; c < 6 * 5; ++c) EXPECT_EQ(alone.points[c], 0.0f) << c;  // points 4 and 5
      }
    }
    for (float& f : fstat) f = std::fmod(f * 3.71f + 1.93f, 8.0f) - 4.0f;
  }
  // Point 7 equals point 1: with point 1 the worst, the lower is reported.
  for (int c = 1; c <= 6; ++c)
    for (int k : {1, 7}) stress::safac.Hs(6 * (2 - 1) + c, k, ipos) = c == 1 ? 50.0f : 0.0f;
  StressResult r;
  std::array<std::int32_t, 24> iadd{};
  iadd.fill(1);
  stress::STRCAL(ipos, strlib::Padded("GPIPE", 8), "EQU", "STA", 0.0f, pres, fstat, fdyn, iadd, icfl, 0, 1, r.npnt,
                 r.nominal, r.points, r.normal, r.equivalent, r.phases, r.ipnt);
  EXPECT_EQ(r.ipnt[0], 1);
  EXPECT_EQ(bits(r.points[0]), bits(r.points[6 * 6]));
}

// The fatigue run's hot-spot stresses of a dynamic set at two phases in
// one pass are, bit for bit, the sums of the stress points' components
// that STRCAL gives at each phase alone: a pipe with a point whose flag is
// off (its sum 0) and a box whose corner has two parts, at the quarter
// turn pair and at angles off the axes.  A position without stress points
// writes nothing.
TEST_F(Recovery, HotSpotPhaseSumsAreThoseOfEachPhaseBitForBit) {
  StressMember m;
  m.Pipe(1);
  m.icfl[stress::FlagAt(5, 1)] = 0;
  m.BoxOfTwoPartCorner();
  ASSERT_EQ(m.Prepare(2), 0);
  ASSERT_EQ(stress::safac.Nparts(3, 2), 2);
  const std::array<float, 6> fstat = {1.3f, -0.7f, 0.45f, 0.21f, -2.9f, 1.7f};
  const std::array<float, 3> pres = {0.6f, 0.2f, -0.1f};
  std::array<std::int32_t, 24> iadd{};
  iadd.fill(1);
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  const std::array<float, 12> sets[] = {
      {0.8f, 0.31f, -0.52f, 0.17f, 1.9f, -1.1f, -0.35f, 0.62f, 0.14f, -0.09f, 0.77f, 2.3f},
      {-41.0f, 3.5f, 0.0f, -7.25f, 980.0f, 12.5f, 66.0f, -0.004f, 2.0f, 0.0f, -310.0f, 45.0f}};
  const std::array<float, 2> phasePairs[] = {{0.0f, std::numbers::pi_v<float> * 0.5f}, {1.3f, 0.4f}};
  for (int ipos : {1, 2}) {
    const std::string type(m.types.substr(static_cast<std::size_t>(8 * (ipos - 1)), 8));
    for (const std::array<float, 12>& fdyn : sets) {
      for (const std::array<float, 2>& phases : phasePairs) {
        SCOPED_TRACE(type + " phases " + std::to_string(phases[0]) + " " + std::to_string(phases[1]) + " forces " +
                     std::to_string(fdyn[0]));
        std::array<float, 24> s1{}, s2{};
        s1.fill(-1.0f);
        s2.fill(-1.0f);
        const std::int32_t n = stress::HotSpotPhaseSums(ipos, type, fdyn, iadd, m.icfl, phases, s1, s2);
        ASSERT_EQ(n, stress::safac.Nhs(ipos));
        for (std::size_t j = 0; j < 2; ++j) {
          StressResult r;
          stress::STRCAL(ipos, type, "ALL", "DYN", phases[j], pres, fstat, fdyn, iadd, m.icfl, 0, 1, r.npnt,
                         r.nominal, r.points, r.normal, r.equivalent, r.phases, r.ipnt);
          const std::array<float, 24>& got = j == 0 ? s1 : s2;
          for (int k = 0; k < n; ++k) {
            const float* c = &r.points[static_cast<std::size_t>(6 * k)];
            const float sum = c[0] + c[1] + c[2] + c[3] + c[4] + c[5];
            EXPECT_EQ(bits(got[static_cast<std::size_t>(k)]), bits(sum)) << "phase " << j + 1 << " point " << k + 1;
          }
          for (std::size_t k = static_cast<std::size_t>(n); k < got.size(); ++k) EXPECT_EQ(got[k], -1.0f) << k;
        }
        if (ipos == 1) {
          EXPECT_EQ(s1[4], 0.0f);
        }
        EXPECT_NE(s1[0], 0.0f);
        EXPECT_NE(s2[0], 0.0f);
      }
    }
  }
  std::array<float, 24> s1{}, s2{};
  s1.fill(-1.0f);
  const std::array<float, 12> fdyn = sets[0];
  EXPECT_EQ(stress::HotSpotPhaseSums(3, m.types.substr(0, 8), fdyn, iadd, m.icfl, phasePairs[0], s1, s2), 0);
  EXPECT_EQ(s1[0], -1.0f);
}

// An L-section: height 2.5, web 0.5, flange 2.0 x 0.5 (area 2.0), unit
// second moments and no product moment, so that the neutral-axis crossing
// follows the moments directly.  By hand: ez 0.875, ey 0.625, dweb 1.625,
// dfl 1.375, ywm 0.375, zfm 0.625.
class AngleShear : public Recovery {
 protected:
  void SetUp() override {
    Recovery::SetUp();
    const float geo[] = {2.5f, 0.5f, 2.0f, 0.5f}, pro[] = {2.0f, 0.25f, 1.0f, 1.0f, 0.0f};
    for (int k = 0; k < 4; ++k) sgeo[stress::SecAt(k + 1, 1)] = geo[k];
    for (int k = 0; k < 5; ++k) spro[stress::SecAt(k + 2, 1)] = pro[k];
    for (int j : {2, 8}) {
      stress::safac.Nparts(j, 1) = 2;
      stress::safac.Part(1, j, 1) = 2;
      for (int k = 1; k <= 12; ++k) stress::safac.Hs(k, j, 1) = 99.0f;
    }
  }
  std::array<float, 6> Block(int j, int b) {
    std::array<float, 6> f{};
    for (int c = 1; c <= 6; ++c) f[static_cast<std::size_t>(c - 1)] = stress::safac.Hs(6 * (b - 1) + c, j, 1);
    return f;
  }
  std::vector<float> sgeo = std::vector<float>(20 * 300, 0.0f), spro = std::vector<float>(20 * 300, 0.0f);
};

TEST_F(AngleShear, NoMomentsPutTheCrossingsAtMidWall) {
  stress::SHRFAC(1, sgeo, spro, std::array<float, 6>{});
  // Flange: y0 = dfl/2 = 0.6875, z0 = -0.625; Qy = -0.21484375, Qz = 0.3544921875.
  EXPECT_EQ(stress::safac.Nparts(2, 1), 1);
  EXPECT_EQ(stress::safac.Part(1, 2, 1), 1);
  EXPECT_EQ(Block(2, 1), (std::array<float, 6>{0.5f, 0.708984375f, -0.4296875f, 2.0f, 0.625f, -0.6875f}));
  // Web: y0 = -0.375, z0 = dweb/2 = 0.8125; Qy = 0.4951171875, Qz = -0.15234375.
  EXPECT_EQ(stress::safac.Nparts(8, 1), 1);
  EXPECT_EQ(stress::safac.Part(1, 8, 1), 2);
  EXPECT_EQ(Block(8, 2), (std::array<float, 6>{0.5f, -0.3046875f, 0.990234375f, 2.0f, -0.8125f, 0.375f}));
}

TEST_F(AngleShear, CrossingAtOrBeyondTheFlangeTip) {
  // My 1.375, Mz 0.625: y0 = 1.375 * 0.625 / 0.625 = dfl, no shear flow left.
  stress::SHRFAC(1, sgeo, spro, std::array<float, 6>{0, 0, 0, 0, 1.375f, 0.625f});
  EXPECT_EQ(stress::safac.Part(1, 2, 1), 1);
  EXPECT_EQ(stress::safac.Hs(2, 2, 1), 0.0f);
  EXPECT_EQ(stress::safac.Hs(3, 2, 1), 0.0f);
  // My 2: y0 = 2 beyond the tip; point 2 keeps its block and factors.
  stress::safac.Part(1, 2, 1) = 2;
  stress::safac.Nparts(2, 1) = 2;
  for (int k = 1; k <= 12; ++k) stress::safac.Hs(k, 2, 1) = 99.0f;
  stress::SHRFAC(1, sgeo, spro, std::array<float, 6>{0, 0, 0, 0, 2.0f, 0.625f});
  EXPECT_EQ(stress::safac.Nparts(2, 1), 1);
  EXPECT_EQ(stress::safac.Part(1, 2, 1), 2);
  EXPECT_EQ(Block(2, 1), (std::array<float, 6>{99, 99, 99, 99, 99, 99}));
}

TEST_F(AngleShear, SectionWithoutBendingStiffnessKeepsItsFactors) {
  // Iy Iz = Iyz^2: no neutral axis; the factors stay finite and as they were.
  spro[stress::SecAt(6, 1)] = 1.0f;
  stress::SHRFAC(1, sgeo, spro, std::array<float, 6>{0, 0, 0, 0, 1.0f, 1.0f});
  EXPECT_EQ(stress::safac.Nparts(2, 1), 2);
  EXPECT_EQ(Block(2, 1), (std::array<float, 6>{99, 99, 99, 99, 99, 99}));
}

TEST_F(Recovery, BeamInterpolationFunctions) {
  std::array<float, 2> nl{};
  std::array<float, 4> dh{}, h{};
  stress::BMSHPF(0.0f, 2.0f, "TOT", nl, dh, h);
  EXPECT_EQ(h, (std::array<float, 4>{0.5f, 0.25f, 0.5f, -0.25f}));  // L/8 = 0.25
  EXPECT_EQ(dh[1], -0.25f);
  EXPECT_EQ(dh[3], -0.25f);
  stress::BMSHPF(-1.0f, 2.0f, "TOT", nl, dh, h);
  EXPECT_EQ(nl, (std::array<float, 2>{1, 0}));
  EXPECT_EQ(h, (std::array<float, 4>{1, 0, 0, 0}));
  // Rigid-body: linear, no rotations; relative: nothing at either end.
  const std::array<float, 9> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::array<float, 12> ur = {0.1f, 0.2f, 0.3f, 0.01f, 0.02f, 0.03f, 0.5f, 0.6f, 0.7f, 0.04f, 0.05f, 0.06f};
  std::array<float, 24> uc{};
  std::array<float, 6> d{};
  std::array<float, 12> dc{};
  stress::BMPDIS("GLOBAL", "RIG", 0.0f, 2.0f, unit, ur, uc, 0, d, dc);
  EXPECT_NEAR(d[1], 0.4f, 1e-6);
  EXPECT_EQ(d[4], 0.0f);
  EXPECT_EQ(d[5], 0.0f);
  for (float xi : {-1.0f, 1.0f}) {
    stress::BMPDIS("GLOBAL", "REL", xi, 2.0f, unit, ur, uc, 2, d, dc);
    for (float v : d) EXPECT_NEAR(v, 0.0f, 1e-7) << xi;
  }
  // Total at the first end: the end values, through a turned frame and back.
  const std::array<float, 9> turned = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  stress::BMPDIS("GLOBAL", "TOT", -1.0f, 2.0f, turned, ur, uc, 0, d, dc);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(d[static_cast<std::size_t>(k)], ur[static_cast<std::size_t>(k)], 1e-6) << k;
  // In local axes the first local axis is global y.
  stress::BMPDIS("LOCAL ", "TOT", -1.0f, 2.0f, turned, ur, uc, 0, d, dc);
  EXPECT_NEAR(d[0], 0.2f, 1e-6);
  EXPECT_NEAR(d[1], -0.1f, 1e-6);
  // Three points on a line have no plane.
  std::array<float, 3> nrm{};
  stress::PLNNRM(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{1, 1, 1}, std::array<float, 3>{2, 2, 2}, nrm);
  EXPECT_EQ(nrm, (std::array<float, 3>{0, 0, 0}));
  stress::PLNNRM(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{2, 0, 0}, std::array<float, 3>{0, 3, 0}, nrm);
  EXPECT_EQ(nrm, (std::array<float, 3>{0, 0, 1}));
}

}  // namespace
}  // namespace stresstest
