// The SN curve of a wind damage run: read for a member under the two unit
// rules, and parsed into its segments.
#include <cctype>
#include <cmath>
#include <string>

#include "envfat/efsnparse.h"
#include "tests/envfat/envfat_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;

class SnParseTest : public EnvfatTest {
 protected:
  // A curve NAME of TYPE with parameters PAR and thickness data THI.
  static void Store(std::string_view name, std::string_view type, std::array<float, 10> par,
                    std::array<float, 3> thi) {
    const Snc s = SncFields();
    std::int32_t rec = -1, st = 0;
    DSRECN(s.tab, rec, st);
    ASSERT_EQ(st, 0);
    strlib::FText<16> n(name);
    strlib::FText<72> t(type);
    std::int32_t n16 = 16, n72 = 72, np = 10, nt = 3;
    DSCV01(JPUT, s.tab, rec, s.nam, n.span(), n16);
    DSCV01(JPUT, s.tab, rec, s.typ, t.span(), n72);
    DSRA01(JPUT, s.tab, rec, s.par, par, 10, np);
    DSRA01(JPUT, s.tab, rec, s.thi, thi, 3, nt);
  }
  static std::int32_t Read(std::string_view name, const sealb::SnUnitRule& rule, float wall,
                           sealb::SnCurveRead& c) {
    const std::int32_t st = sealb::SnReadCurve(name, rule, c);
    return st != 0 ? st : sealb::SnReadThickness(name, rule, wall, c);
  }
};

TEST_F(SnParseTest, OneCurveInEachRuleAndKind) {
  // One physical curve, m1 = 3 down to S1 = 20 N/mm^2 at 10^6 cycles, then
  // m2 = 5; thicknesses 25 mm, exponent 0.2, on a wall of 50 mm.  Built in
  // it is held in N/m^2 and metres; the model's own copy in N/mm^2 and
  // millimetres, the units of a millimetre model (UNITF 0.001, E 2.1e5).
  Store("LIB-T", "LIBRARY-TEST", {3, 2.0e7f, 6, 0, 5, 0, 0, 0, 0, 1.5f}, {0.025f, 0.025f, 0.2f});
  Store("OWN-T", "USER", {3, 20.0f, 6, 0, 5, 0, 0, 0, 0, 1.5f}, {25.0f, 25.0f, 0.2f});
  using sealb::SnUnits;
  struct Case {
    const char* curve;
    SnUnits units;
    float e, wall;
    bool builtIn;
    double s1, thick;  // in the rule's units
  };
  const Case cases[] = {
      // Buffeting: model units, the built-in curve shifted by E / 2.1e11
      // and its thicknesses divided by UNITF, the own curve kept.
      {"LIB-T", SnUnits::Model, 2.1e5f, 50.0f, true, 20.0, 25.0},
      {"OWN-T", SnUnits::Model, 2.1e5f, 50.0f, false, 20.0, 25.0},
      // Vortex shedding: N/m^2 and metres, the built-in curve kept at
      // 2.1e11, the own one divided by UNITF^2, its thicknesses times UNITF.
      {"LIB-T", SnUnits::Metric, 2.1e11f, 0.05f, true, 2.0e7, 0.025},
      {"OWN-T", SnUnits::Metric, 2.1e11f, 0.05f, false, 2.0e7, 0.025},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.curve) + (c.units == SnUnits::Model ? " model" : " metric");
    sealb::SnCurveRead r;
    ASSERT_EQ(Read(c.curve, {c.units, c.e, 0.001f}, c.wall, r), 0) << what;
    EXPECT_EQ(r.builtIn, c.builtIn) << what;
    EXPECT_EQ(r.npar, 10) << what;
    EXPECT_NEAR(r.par[1] / c.s1, 1.0, 1e-6) << what;
    // log10 a1 = 3 log10 S1 + 6, log10 a2 = log10 a1 + 2 log10 S1.
    const double la1 = 3.0 * std::log10(c.s1) + 6.0;
    EXPECT_NEAR(r.par[3], la1, 1e-5) << what;
    EXPECT_NEAR(r.par[7], la1 + 2.0 * std::log10(c.s1), 1e-5) << what;
    EXPECT_EQ(r.par[9], 1.5f) << what;
    EXPECT_NEAR(r.thi[0] / c.thick, 1.0, 1e-6) << what;
    EXPECT_NEAR(r.thi[1] / c.thick, 1.0, 1e-6) << what;
    EXPECT_FLOAT_EQ(r.thi[2], 0.2f) << what;
    EXPECT_NEAR(r.tf, 1.1486984, 1e-6) << what;  // 2^0.2
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(SnParseTest, ABuiltInCurveIsKnownByItsNameOrItsType) {
  // An uncertainty given to a built-in curve makes its type "STOCHASTIC";
  // its data stay in N/m^2 and metres.
  const std::int32_t rec = Find("NO-D-S");
  ASSERT_NE(rec, -1);
  const Snc s = SncFields();
  strlib::FText<72> t("STOCHASTIC");
  std::int32_t n72 = 72;
  DSCV01(JPUT, s.tab, rec, s.typ, t.span(), n72);
  EXPECT_TRUE(sealb::SnBuiltIn("NO-D-S", "STOCHASTIC"));
  EXPECT_TRUE(sealb::SnBuiltIn("MY-CURVE", "LIBRARY-ANY"));
  EXPECT_FALSE(sealb::SnBuiltIn("MY-CURVE", "USER"));
  sealb::SnCurveRead r;
  ASSERT_EQ(Read("NO-D-S", {sealb::SnUnits::Model, 2.1e5f, 0.001f}, 50.0f, r), 0);
  EXPECT_TRUE(r.builtIn);
  EXPECT_NEAR(r.par[1], 83.41f, 1e-4f);  // 8.341e7 N/m^2 in N/mm^2
  EXPECT_NEAR(r.thi[0], 25.0f, 1e-3f);   // 0.025 m in millimetres
}

TEST_F(SnParseTest, ACurveThatCannotBeRead) {
  sealb::SnCurveRead r;
  r.npar = 7;
  EXPECT_EQ(sealb::SnReadCurve("NONE", {}, r), -1);
  EXPECT_EQ(r.npar, 0);
  EXPECT_FALSE(r.builtIn);
  EXPECT_THAT(Lines(), ElementsAre("SN-curve named NONE does not exist. Cannot get SN-curve data"));
  // A curve with thickness correction and no wall: told, factor 1.
  Store("OWN-T", "USER", {3, 20.0f, 6, 0, 0, 0, 0, 0, 0, 0}, {25.0f, 25.0f, 0.2f});
  EXPECT_EQ(Read("OWN-T", {}, 0.0f, r), 0);
  EXPECT_EQ(r.tf, 1.0f);
  EXPECT_THAT(Lines(), ElementsAre("SN curve with thickness correction, but no nominal thickness"));
}

TEST(SnShift, WhatIsNotShifted) {
  using sealb::SnUnits;
  // No modulus: the curve as read.
  std::array<float, 10> p = {3, 20, 6, 0, 5, 0, 0, 0, 0, 0};
  EXPECT_EQ(sealb::SnShift(true, {SnUnits::Metric, 0.0f, 1.0f}, p), 0.0f);
  EXPECT_THAT(p, ElementsAre(3, 20, 6, 0, 5, 0, 0, 0, 0, 0));
  // No first intersection: scaled, not re-anchored; a UNITF not positive
  // counts as 1.
  p = {3, 0, 6, 12, 0, 10, 0, 9, 0, 0};
  EXPECT_EQ(sealb::SnShift(false, {SnUnits::Metric, 1.05e11f, 0.0f}, p), 0.5f);
  EXPECT_THAT(p, ElementsAre(3, 0, 6, 12, 0, 5, 0, 9, 0, 0));
}

struct SegmentCase {
  const char* what;
  std::array<float, 10> par;  // m1 S1 logN1 loga1 m2 S2 logN2 loga2 m3 loga3
  double tf;
  int n;
  bool cutoff;
  sealb::SnRefusal refusal;
  double s1, s2;  // limits after the thickness factor
};

using sealb::SnRefusal;
const SegmentCase kSegments[] = {
    {"one running on", {3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, 1, 1, false, SnRefusal::None, 0, 0},
    {"one with cut-off", {3, 20, 0, 12, 0, 0, 0, 0, 0, 0}, 1, 2, true, SnRefusal::None, 20, 0},
    {"two running on", {3, 50, 0, 12, 5, 0, 0, 15.4f, 0, 0}, 1, 2, false, SnRefusal::None, 50, 0},
    {"two with cut-off", {3, 100, 0, 12, 5, 20, 0, 14, 0, 0}, 1, 3, true, SnRefusal::None, 100, 20},
    {"three", {3, 100, 0, 12, 5, 20, 0, 14, 7, 16.6f}, 1, 3, false, SnRefusal::None, 100, 20},
    {"factor 2", {3, 100, 0, 12, 5, 20, 0, 14, 0, 0}, 2, 3, true, SnRefusal::None, 50, 10},
    {"factor 0 taken as 1", {3, 100, 0, 12, 5, 20, 0, 14, 0, 0}, 0, 3, true, SnRefusal::None, 100, 20},
    {"negative slope", {-3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, 1, 1, false, SnRefusal::Slope, 0, 0},
    {"negative slope after a cut-off", {3, 20, 0, 12, -1, 0, 0, 0, 0, 0}, 1, 2, true, SnRefusal::Slope, 20, 0},
    {"negative first intersection", {3, -5, 0, 12, 5, 0, 0, 15, 0, 0}, 1, 2, false, SnRefusal::Intersection, -5, 0},
    {"no second intersection", {3, 100, 0, 12, 5, 0, 0, 14, 7, 16}, 1, 3, false, SnRefusal::Intersection, 100, 0},
};

class SnSegmentsTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SnSegmentsTest, CountEndAndRefusal) {
  const SegmentCase& c = GetParam();
  const sealb::SnSegments s = sealb::SnCurveSegments(c.par, c.tf);
  EXPECT_EQ(s.n, c.n);
  EXPECT_EQ(s.cutoff, c.cutoff);
  EXPECT_EQ(s.refusal, c.refusal);
  EXPECT_DOUBLE_EQ(s.limit[1], c.s1);
  EXPECT_DOUBLE_EQ(s.limit[2], c.s2);
  EXPECT_DOUBLE_EQ(s.tf, c.tf > 0.0 ? c.tf : 1.0);
  EXPECT_THAT(s.slope, ElementsAre(0.0, c.par[0], c.par[4], c.par[8]));
  EXPECT_THAT(s.loga, ElementsAre(0.0, c.par[3], c.par[7], c.par[9]));
}

INSTANTIATE_TEST_SUITE_P(Curves, SnSegmentsTest, ::testing::ValuesIn(kSegments),
                         [](const ::testing::TestParamInfo<SegmentCase>& i) {
                           std::string n;
                           for (const char* p = i.param.what; *p != '\0'; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           return n;
                         });

}  // namespace
}  // namespace eftest
