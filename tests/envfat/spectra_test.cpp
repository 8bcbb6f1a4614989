// Wave spectra, spectral moments, response spectra and the shares of the
// wave directions of a sea state.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "envfat/efstate.h"
#include "tests/envfat/num_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

constexpr float kPi = std::numbers::pi_v<float>;

// Equally spaced angular frequencies from LO to HI.
std::vector<float> Grid(float lo, float hi, int n) {
  std::vector<float> w(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = lo + (hi - lo) * i / (n - 1);
  return w;
}

struct Moments {
  float m0, m1, m2, m4, sig, tz, eps;
};
Moments Of(std::span<const float> w, std::span<const float> s) {
  Moments m{};
  sealb::EFMOMS(static_cast<std::int32_t>(w.size()), w, w, s, m.m0, m.m1, m.m2, m.m4, m.sig, m.tz,
                m.eps);
  return m;
}

// One call of EFSPEC with the sea-state values in and out.
struct Sea {
  float hs = 0, tz = 0, alpha = 0, omegap = 0, u = 0, gamma = 1, sa = 0.07f, sb = 0.09f,
        g = 9.81f;
  std::int32_t status = 77;
};
void Spec(std::int32_t code, std::span<const float> w, std::span<float> s, Sea& sea) {
  sealb::EFSPEC(code, static_cast<std::int32_t>(w.size()), w, s, sea.hs, sea.tz, sea.alpha,
                sea.omegap, sea.u, sea.gamma, sea.sa, sea.sb, sea.g, sea.status);
}

class EnvfatSpectra : public EnvfatNumTest {};

TEST_F(EnvfatSpectra, PiersonMoskowitzAndIsscOrdinates) {
  Sea pm{.hs = 1, .tz = 1};
  const float wp = 4.4610615f;
  const std::array<float, 4> w = {wp, 2 * wp, 0.0999f * wp, 0.1f * wp};
  std::array<float, 4> s;
  s.fill(-1.0f);
  Spec(1, w, s, pm);
  EXPECT_FLOAT_EQ(pm.omegap, wp);
  EXPECT_NEAR(s[0], 0.020069f, 1e-6f);
  EXPECT_NEAR(s[1], 0.3125f / wp * std::pow(2.0f, -5.0f) * std::exp(-1.25f / 16), 1e-8f);
  EXPECT_NEAR(s[1], 0.0020246f, 1e-7f);
  EXPECT_EQ(s[2], 0.0f);  // below 0.1 omega_p
  EXPECT_EQ(pm.status, 77);  // left as the caller set it

  Sea issc{.hs = 1, .tz = 1};
  const std::array<float, 2> wi = {4.84918f, 0.0999f * 6.2831855f};
  std::array<float, 2> si = {-1, -1};
  Spec(4, wi, si, issc);
  EXPECT_NEAR(issc.omegap, 4.84918f, 1e-5f);
  EXPECT_NEAR(si[0], 0.0184635f, 1e-6f);
  EXPECT_EQ(si[1], 0.0f);  // below 0.1 omega_z

  // The zeroth moment of a fine grid gives back Hs (code 1) and the
  // period of the spectrum's own moments Tz.
  const std::vector<float> wf = Grid(0.05f, 30.0f, 6000);
  std::vector<float> sf(wf.size());
  Sea pm2{.hs = 3, .tz = 8};
  Spec(1, wf, sf, pm2);
  const Moments m = Of(wf, sf);
  EXPECT_NEAR(m.sig, 3.0f, 3.0f * 2e-3f);
  EXPECT_NEAR(m.tz, 8.0f, 8.0f * 1e-2f);
}

TEST_F(EnvfatSpectra, PiersonMoskowitzFromTheWindSpeed) {
  // U 10 m/s: omega_p = 0.87716323 g / U, Hs = 0.10462288 (2 U^2) / g, and
  // the period that the Hs form gives omega_p from.
  Sea wind{.u = 10};
  const std::vector<float> w = Grid(0.05f, 6.0f, 400);
  std::vector<float> s(w.size(), -1.0f);
  Spec(11, w, s, wind);
  EXPECT_NEAR(wind.omegap, 0.87716323f * 9.81f / 10, 1e-6f);
  EXPECT_NEAR(wind.hs, 0.10462288f * 200 / 9.81f, 1e-5f);
  EXPECT_FLOAT_EQ(wind.alpha, 0.0081f);
  EXPECT_NEAR(wind.tz, 4.4610615f / wind.omegap, 1e-5f);
  EXPECT_EQ(wind.status, 77);
  // The same sea as the Hs form with the returned Hs and period.
  Sea pm{.hs = wind.hs, .tz = wind.tz};
  std::vector<float> sp(w.size(), -1.0f);
  Spec(1, w, sp, pm);
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] < 0.1f * wind.omegap) {
      EXPECT_EQ(s[i], 0.0f) << i;
    } else {
      ASSERT_NEAR(s[i], sp[i], 1e-4f * sp[i] + 1e-12f) << i;
    }
  }
}

TEST_F(EnvfatSpectra, UnknownCodesLeaveTheSpectrum) {
  const std::array<float, 2> w = {1, 2};
  for (std::int32_t code : {0, 7, 8, 9, 10, -1, -11}) {
    std::array<float, 2> s = {-3, -3};
    Sea sea{.hs = 1, .tz = 1};
    Spec(code, w, s, sea);
    EXPECT_EQ(sea.status, -1) << code;
    EXPECT_THAT(s, ElementsAre(-3.0f, -3.0f)) << code;
  }
}

TEST_F(EnvfatSpectra, JonswapRoundTripAndItsCache) {
  const std::vector<float> w = Grid(0.05f, 6.0f, 3000);
  std::vector<float> s(w.size());
  Sea a{.hs = 3, .tz = 7, .gamma = 3.3f, .sb = 0.125f};
  Spec(2, w, s, a);
  EXPECT_EQ(sealb::efcomn.jonswap.quadratures, 1);
  // Hs and Tz of the returned spectrum.
  const Moments m = Of(w, s);
  EXPECT_NEAR(m.sig, 3.0f, 3.0f * 5e-3f);
  EXPECT_NEAR(m.tz, 7.0f, 7.0f * 1e-2f);
  // Ordinates below 0.1 omega_p are 0.
  std::array<float, 1> low = {0.099f * a.omegap}, sl = {-1};
  Sea a1 = a;
  Spec(2, low, sl, a1);
  EXPECT_EQ(sl[0], 0.0f);

  // Code 12 with the returned alpha and omega_p gives Hs and Tz back.
  Sea b{.alpha = a.alpha, .omegap = a.omegap, .gamma = 3.3f, .sb = 0.125f};
  std::vector<float> s2(w.size());
  Spec(12, w, s2, b);
  EXPECT_NEAR(b.hs, 3.0f, 1e-5f);
  EXPECT_NEAR(b.tz, 7.0f, 1e-5f);
  EXPECT_THAT(s2, Pointwise(FloatNear(1e-6f), s));

  // The moments are computed once per shape: 1e-6 on sigma_b is the same
  // shape, 1e-5 another.  (A float near 0.125 cannot differ from it by
  // exactly 1e-5, one near 3.3 just above it, so gamma shows that step.)
  Sea c = a;
  c.sb = 0.125f + 1e-6f;
  Spec(2, w, s, c);
  EXPECT_EQ(sealb::efcomn.jonswap.quadratures, 1);
  c.sb = 0.125f + 2e-5f;
  Spec(2, w, s, c);
  EXPECT_EQ(sealb::efcomn.jonswap.quadratures, 2);
  c.gamma = 3.3f + 1e-5f;
  Spec(2, w, s, c);
  EXPECT_EQ(sealb::efcomn.jonswap.quadratures, 3);
  c.gamma = 3.3f + 2e-6f;
  Spec(2, w, s, c);
  EXPECT_EQ(sealb::efcomn.jonswap.quadratures, 3);
  // gamma = 1 is the Pierson-Moskowitz shape.
  Sea pj{.hs = 2, .tz = 6, .gamma = 1.0f};
  Sea pm{.hs = 2, .tz = 6};
  std::vector<float> sj(w.size()), sp(w.size());
  Spec(2, w, sj, pj);
  Spec(1, w, sp, pm);
  EXPECT_NEAR(pj.omegap / pm.omegap, 1.0f, 1e-3f);
  EXPECT_NEAR(Of(w, sj).sig, Of(w, sp).sig, 2e-3f);
}

TEST_F(EnvfatSpectra, TwoPeakSpectra) {
  const std::vector<float> w = Grid(0.05f, 5.0f, 2000);
  for (float tp : {6.0f, 15.0f}) {  // wind-sea and swell dominated, Hs 4 (Tpf 10.48 s)
    for (std::int32_t code : {3, 5, 6}) {
      std::vector<float> s(w.size());
      Sea sea{.hs = 4, .omegap = 2 * kPi / tp};
      Spec(code, w, s, sea);
      EXPECT_EQ(sea.status, 0) << code << " " << tp;
      const Moments m = Of(w, s);
      // The full form is normalised to Hs on the grid; the simplified form
      // and the grid form by their own factors.
      const float tol = code == 3 ? 1e-3f : 0.1f;
      EXPECT_NEAR(m.sig, 4.0f, 4.0f * tol) << code << " " << tp;
      EXPECT_GT(sea.tz, 3.0f) << code << " " << tp;
      EXPECT_LT(sea.tz, tp) << code << " " << tp;
      // The peak lies at the given period.
      const auto top = std::max_element(s.begin(), s.end()) - s.begin();
      EXPECT_NEAR(w[static_cast<std::size_t>(top)], 2 * kPi / tp, 0.1f) << code << " " << tp;
    }
  }
  std::array<float, 12> par{};
  std::int32_t st = 5;
  sealb::EFTHP1(4.0f, 6.0f, 9.81f, par, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(par[0] * par[0] + par[6] * par[6], 16.0f, 1e-4f);  // heights share Hs^2
  EXPECT_FLOAT_EQ(par[1], 6.0f);
  EXPECT_NEAR(par[7], 6.6f * std::cbrt(4.0f) + 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(par[8], 1.0f);
  sealb::EFTHP2(4.0f, 6.0f, 9.81f, par, st);
  EXPECT_NEAR(par[5], 3.2639f, 1e-3f);  // G0 of N = M = 4
}

TEST_F(EnvfatSpectra, GammaTypeSpectra) {
  double a = 0, b = 0;
  sealb::EFGAMP(1.0, 5.0, 4.0, a, b);
  EXPECT_NEAR(a, 124.0251, 1e-3);
  EXPECT_NEAR(b, 496.1004, 1e-3);

  const std::array<float, 2> w1 = {1.0f, 0.01f};
  std::array<float, 2> s1{};
  sealb::EFSPGM(2, w1, 2.0f, 8.0f, 5.0f, 4.0f, s1);
  const float ab = 0.121118f;  // A = B here
  EXPECT_NEAR(s1[0], ab * std::exp(-ab), 1e-6f);
  EXPECT_EQ(s1[1], 0.0f);  // underflow far below the peak, no cut-off rule
  // 4 sqrt(m0) = Hs and 2 pi sqrt(m0/m2) = Tz.
  const std::vector<float> w = Grid(0.05f, 20.0f, 8000);
  std::vector<float> s(w.size());
  sealb::EFSPGM(static_cast<std::int32_t>(w.size()), w, 2.0f, 8.0f, 5.0f, 4.0f, s);
  const Moments m = Of(w, s);
  EXPECT_NEAR(m.sig, 2.0f, 2e-3f);
  EXPECT_NEAR(m.tz, 8.0f, 8e-2f);

  // Ochi-Hubble with shape 1 and no second component is the
  // Pierson-Moskowitz spectrum of the same peak.
  Sea pm{.hs = 2.5f, .tz = 7};
  std::vector<float> sp(w.size()), so(w.size());
  Spec(1, w, sp, pm);
  float hs = 0, tz = 0;
  sealb::EFSPOH(static_cast<std::int32_t>(w.size()), w, 2.5f, 2 * kPi / pm.omegap, 1.0f, 0.0f,
                10.0f, 2.0f, hs, tz, so);
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] < 0.1f * pm.omegap) continue;
    ASSERT_NEAR(so[i], sp[i], 1e-9f + 1e-5f * sp[i]) << i;
  }
  EXPECT_NEAR(hs, 2.5f, 2.5f * 2e-3f);
  EXPECT_NEAR(tz, Of(w, sp).tz, 1e-2f);
}

TEST_F(EnvfatSpectra, MomentsOfATable) {
  const std::array<float, 2> x = {0, 1}, one = {1, 1};
  const Moments m = Of(x, one);
  EXPECT_FLOAT_EQ(m.m0, 1.0f);
  EXPECT_FLOAT_EQ(m.m1, 0.5f);
  EXPECT_FLOAT_EQ(m.m2, 0.5f);
  EXPECT_FLOAT_EQ(m.m4, 0.5f);
  EXPECT_FLOAT_EQ(m.sig, 4.0f);
  EXPECT_NEAR(m.tz, 8.8858f, 1e-4f);
  EXPECT_NEAR(m.eps, 0.70711f, 1e-5f);
  const Moments z = Of(std::span<const float>(x).first(1), std::span<const float>(one).first(1));
  EXPECT_EQ(z.m0 + z.m1 + z.m2 + z.m4 + z.sig + z.tz + z.eps, 0.0f);
  // Integrated over one array, weighted with another.
  const std::array<float, 2> w = {2, 2};
  Moments v{};
  sealb::EFMOMS(2, x, w, one, v.m0, v.m1, v.m2, v.m4, v.sig, v.tz, v.eps);
  EXPECT_FLOAT_EQ(v.m2, 4.0f);
  EXPECT_FLOAT_EQ(v.eps, 0.0f);  // a single line: no bandwidth
}

TEST_F(EnvfatSpectra, ResponseSpectrumOnTheWaveGrid) {
  const std::array<float, 3> t = {1, 2, 3}, h = {1, 2, 4};
  const std::array<float, 8> grid = {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f};
  std::array<float, 8> s;
  s.fill(1.0f);
  std::array<float, 8> r;
  r.fill(-1.0f);
  sealb::EFRSPS(3, t, h, 8, grid, s, r);
  // Only the last point below the transfer function takes H(1); above it 0.
  EXPECT_THAT(r, ElementsAre(0.0f, 1.0f, 1.0f, 2.25f, 4.0f, 9.0f, 16.0f, 0.0f));
  // A grid from the first to the last transfer frequency.
  const std::array<float, 3> g2 = {1, 2, 3}, s2 = {2, 3, 5};
  std::array<float, 3> r2{};
  sealb::EFRSPS(3, t, h, 3, g2, s2, r2);
  EXPECT_THAT(r2, ElementsAre(2.0f, 12.0f, 80.0f));
  // Every grid frequency below the transfer function: only the last is set.
  const std::array<float, 3> g3 = {0.1f, 0.2f, 0.3f};
  sealb::EFRSPS(3, t, h, 3, g3, s2, r2);
  EXPECT_THAT(r2, ElementsAre(0.0f, 0.0f, 5.0f));
  // A one-point grid has no step: no response rather than 0/0.
  std::array<float, 1> r1 = {-1};
  sealb::EFRSPS(3, t, h, 1, std::span<const float>(g2).first(1), s2, r1);
  EXPECT_EQ(r1[0], 0.0f);
}

TEST_F(EnvfatSpectra, CosineSpreadingWeights) {
  std::array<float, 3> rel = {-kPi / 4, 0, kPi / 4};
  std::array<float, 3> w{};
  float sum = 0;
  sealb::EFCOSW(0, rel, 3, w, sum);
  EXPECT_THAT(w, Pointwise(FloatNear(1e-6f), std::array<float, 3>{0.375f, 0.25f, 0.375f}));
  EXPECT_NEAR(sum, kPi, 1e-6f);
  sealb::EFCOSW(2, rel, 3, w, sum);
  EXPECT_GT(w[1], 0.25f);
  EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-6f);
  EXPECT_NEAR(sum, kPi / 2, 1e-6f);  // the integral of cos^2 over the half-plane
  // The middle sector of cos^2: (t/2 + sin 2t / 4) over [-pi/8, pi/8].
  EXPECT_NEAR(w[1], (kPi / 8 + std::sin(kPi / 4) / 2) / (kPi / 2), 1e-6f);
  std::array<float, 2> beyond = {0, 2.0f};
  std::array<float, 2> w2{};
  sealb::EFCOSW(1, beyond, 2, w2, sum);
  EXPECT_FLOAT_EQ(beyond[1], 1.5707964f);  // clamped in place
  EXPECT_NEAR(sum, 2.0f, 1e-6f);
}

TEST_F(EnvfatSpectra, DirectionMatching) {
  const std::array<float, 4> dirs = {0, kPi / 2, kPi, 3 * kPi / 2};
  std::array<float, 4> w;
  std::int32_t st = 5;
  // No spreading: 2 pi wraps onto 0, 3 pi/2 becomes -pi/2 and is no match.
  sealb::EFDIRM(1, 0, {}, {}, 4, dirs, 2 * kPi, 0.01f, w, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(w, ElementsAre(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(Lines().empty());

  const std::array<float, 3> close = {0, 0.001f, kPi};
  std::array<float, 3> w3;
  sealb::EFDIRM(1, 0, {}, {}, 3, close, 0.0f, 0.01f, w3, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(w3, ElementsAre(1.0f, 1.0f, 0.0f));
  EXPECT_THAT(Lines(), ElementsAre("** Error in correspondence relative and main wave directions",
                                   "Only    2 of    1 matches for main direction     0.000"));

  // Cosine spreading: nothing behind the main direction, the rest sums to 1.
  std::array<float, 8> eight{}, w8{};
  for (int i = 0; i < 8; ++i) eight[static_cast<std::size_t>(i)] = kPi / 4 * i;
  sealb::EFDIRM(0, 2, {}, {}, 8, eight, 0.0f, 0.001f, w8, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(w8[3] + w8[4] + w8[5], 0.0f);
  EXPECT_NEAR(w8[0] + w8[1] + w8[2] + w8[6] + w8[7], 1.0f, 1e-6f);
  EXPECT_NEAR(w8[1], w8[7], 1e-6f);
  EXPECT_GT(w8[0], w8[1]);
  EXPECT_GT(w8[1], w8[2]);

  // A user spreading function of three points.
  const std::array<float, 3> reldir = {-kPi / 4, 0, kPi / 4}, relw = {0.25f, 0.5f, 0.25f};
  const std::array<float, 4> d4 = {0, kPi / 4, 7 * kPi / 4, kPi};
  sealb::EFDIRM(3, 0, reldir, relw, 4, d4, 0.0f, 0.01f, w, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(w, ElementsAre(0.5f, 0.25f, 0.25f, 0.0f));
  const std::array<float, 4> d3 = {0, kPi / 4, kPi / 2, kPi};
  sealb::EFDIRM(3, 0, reldir, relw, 4, d3, 0.0f, 0.01f, w, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(w, ElementsAre(0.5f, 0.25f, 0.0f, 0.0f));
  EXPECT_THAT(Lines(), ElementsAre("** Error in correspondence relative and main wave directions",
                                   "Only    2 of    3 matches for main direction     0.000"));
}

}  // namespace
}  // namespace eftest
