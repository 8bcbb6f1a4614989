// SN-curve access: a curve by name, its thickness parameters, its segments
// and its thickness correction factor.
#include "numlib/numlb.h"
#include "tests/envfat/envfat_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;

TEST_F(EnvfatTest, CurveByName) {
  strlib::FText<72> type, text;
  strlib::FText<20> opt1, opt2;
  std::array<float, 10> par;
  par.fill(-7.0f);
  std::array<float, 3> thi{};
  std::int32_t npar = 10, st = 5;
  // npar goes in as the number of parameters asked for and is checked again after the call, so it
  // has to be set anew before a call that wants a different number.
  sealb::EFGSNC("NO-T-S", type.span(), text.span(), opt1.span(), opt2.span(), par, npar, thi, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(npar, 10);
  EXPECT_EQ(type.str(), "LIBRARY-NORSOK");
  EXPECT_EQ(opt1.str(), "Arbitrary tail");
  EXPECT_EQ(opt2.str(), "Aligned with second");
  EXPECT_FLOAT_EQ(par[0], 3.0f);
  EXPECT_THAT(thi, ElementsAre(0.032f, 0.032f, 0.25f));
  // Asked for no parameters, the array stays as it was.
  par.fill(-7.0f);
  npar = 0;
  sealb::EFGSNC("NO-T-S", type.span(), text.span(), opt1.span(), opt2.span(), par, npar, thi, st);
  EXPECT_EQ(npar, 0);
  EXPECT_EQ(par[0], -7.0f);
  // Reading the lines also empties the list, so the check below sees only what the unknown name
  // produces.
  Lines();
  // The leading blanks of the name do not reach the message, which quotes NONE without them.
  sealb::EFGSNC("  NONE", type.span(), text.span(), opt1.span(), opt2.span(), par, npar, thi, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Lines(), ElementsAre("SN-curve named NONE does not exist. Cannot get SN-curve data"));
}

TEST_F(EnvfatTest, ThicknessParametersGetAndPut) {
  std::array<float, 3> thi{};
  std::int32_t st = 0;
  sealb::EFTSNC("GET", "DOE-T", thi, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(thi, ElementsAre(0.032f, 0.032f, 0.25f));
  // A negative first value clears the whole set: the 5 and 6 beside it are not stored either, and
  // the next GET returns three zeros.
  thi = {-1.0f, 5.0f, 6.0f};
  sealb::EFTSNC("PUT", "DOE-T", thi, st);
  // Overwritten so that the zeros expected below can only come from GET.
  thi = {9, 9, 9};
  sealb::EFTSNC("GET", "DOE-T", thi, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(thi, ElementsAre(0.0f, 0.0f, 0.0f));
  thi = {0.02f, 0.01f, 0.3f};
  // A trailing blank in the action is accepted, whereas the lower-case "get" further down is
  // refused with -2 before the curve matters.
  sealb::EFTSNC("PUT ", "DOE-T", thi, st);
  thi = {};
  sealb::EFTSNC("GET", "DOE-T", thi, st);
  EXPECT_THAT(thi, ElementsAre(0.02f, 0.01f, 0.3f));
  Lines();

  sealb::EFTSNC("get", "DOE-T", thi, st);
  EXPECT_EQ(st, -2);
  // One level for three lines: they belong to a single message.
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("PROGRAMMING ERROR: Illegal ACTION in EFTSNC",
                                   "EFTSNC called with ACTION: get, SNCNAM: DOE-T",
                                   "Cannot access thickness correction for DOE-T"));
  st = 0;
  sealb::EFTSNC("GET", "NOCURVE", thi, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Lines(), ElementsAre("NOCURVE is not an SN curve",
                                   "Cannot access thickness correction for NOCURVE"));
}

TEST_F(EnvfatTest, SegmentsOfACurve) {
  auto segments = [](std::string_view name) {
    const Curve c = Read(name);
    std::array<float, 9> seg{};
    std::int32_t n = 0;
    // seg holds log a and slope of the first segment in 0 and 1, of the second in 2 and 3, the
    // stress where these two meet in 4, log a and slope of the third in 5 and 6, its upper bound
    // in 7 and the cut-off range in 8.
    sealb::EFSNSG(c.par, seg, n);
    return std::pair(n, seg);
  };
  auto [n1, s1] = segments("RYX-X");
  EXPECT_EQ(n1, 1);
  EXPECT_FLOAT_EQ(s1[8], 3.4E7f);
  EXPECT_FLOAT_EQ(s1[1], 4.1f);
  auto [n2, s2] = segments("NO-B1-S");
  EXPECT_EQ(n2, 2);
  EXPECT_FLOAT_EQ(s2[4], 1.483E8f);
  EXPECT_FLOAT_EQ(s2[3], 5.0f);
  EXPECT_EQ(s2[8], 0.0f);

  const struct {
    float m1, s1, m2;
    int nseg;
    // e9 and e8 are the expected seg[8] and seg[7]; -1 is the fill value and means the entry is
    // not written.
    float e9, e8;
  } cases[] = {{0.001f, 0, 0, 2, -1, -1},  // 0.001 is not below the threshold
               {5, 2.0E7f, 0, 2, 2.0E7f, -1},
               {5, 2.0E7f, 7, 3, -1, 2.0E7f},
               {0.0009f, 2.0E7f, 7, 1, 3.0E7f, -1},
               // A third slope equal to the second without an intersection
               // (a second segment that runs on, as earlier versions stored
               // it) is no segment: no fatigue limit; with one, it is kept.
               {5, 0, 5, 2, -1, -1},
               {5, 2.0E7f, 5, 3, -1, 2.0E7f}};
  for (const auto& c : cases) {
    // The role of s1 depends on m2. With m1 = 5 and s1 = 2.0E7, a slope m2 = 0 makes s1 the
    // cut-off in seg[8], while m2 = 7 makes it the bound to a third segment in seg[7]. With m1 =
    // 0.0009 there is one segment, and its cut-off is par[1] = 3.0E7.
    const std::array<float, 10> par = {3, 3.0E7f, 7, 29.4f, c.m1, c.s1, 8, 40.0f, c.m2, 50.0f};
    std::array<float, 9> seg;
    seg.fill(-1.0f);
    std::int32_t n = 0;
    sealb::EFSNSG(par, seg, n);
    EXPECT_EQ(n, c.nseg) << c.m1;
    EXPECT_EQ(seg[8], c.e9) << c.m1;
    EXPECT_EQ(seg[7], c.e8) << c.m1;
    if (n == 3) {
      EXPECT_EQ(seg[6], c.m2);
    }
  }
}

TEST_F(EnvfatTest, ThicknessCorrectionFactor) {
  EXPECT_EQ(numlb::SMCONS(4), 1.1920929e-7f);
  // The factors follow (max(t, thi[1]) / thi[0]) ^ thi[2]. For t = 0.05 that is 2 ^ 0.2 =
  // 1.148698; for t = 0.016 with a lower limit of 0.022 it is 0.6875 ^ 0.25 = 0.910580, so a
  // factor below 1 is possible. Three zeros mean no correction, even at zero thickness.
  const struct {
    std::array<float, 3> thi;
    float t, factor;
  } cases[] = {{{0.025f, 0.025f, 0.2f}, 0.05f, 1.148698f},
               {{0.025f, 0.025f, 0.2f}, 0.016f, 1.0f},
               {{0.032f, 0.022f, 0.25f}, 0.016f, 0.910580f},
               {{0.032f, 0.022f, 0.25f}, 0.04f, 1.057371f},
               {{0, 0, 0}, 0.0f, 1.0f},
               {{0, 0, 0}, 0.05f, 1.0f}};
  for (const auto& c : cases) {
    float f = -1.0f;
    std::int32_t st = 7;
    sealb::EFSNTF(c.thi, c.t, f, st);
    EXPECT_NEAR(f, c.factor, 2e-6f) << c.t;
    EXPECT_EQ(st, 0);
  }
  EXPECT_TRUE(Lines().empty());
  float f = -1.0f;
  std::int32_t st = 0;
  const std::array<float, 3> thi = {0.025f, 0.025f, 0.2f};
  // Here the curve does have a correction, so zero thickness gives status 1 and a message, yet the
  // factor is still set to a usable 1.
  sealb::EFSNTF(thi, 0.0f, f, st);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(st, 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("SN curve with thickness correction, but no nominal thickness"));
}

}  // namespace
}  // namespace eftest
