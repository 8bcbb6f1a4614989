// The narrow-band damage of a sea state and the damage of a hot spot over
// a sea, pinned as the bit patterns they had when every incomplete gamma
// took its own logarithms and every hot spot its own working arrays
// (this machine's libm, -ffp-contract=off): the shared logarithms, the
// prepared curve and the reused arrays must not move a single bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "envfat/efnum.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "startup/msg/notika.h"
#include "tests/startup/msg/msg_hooks.h"

namespace fattest {
namespace {

namespace fat = kolvanter::fatigue;

// One slope; one slope cut off at 52.642; two slopes; two slopes cut off at
// 20; three slopes.
const std::vector<std::vector<float>>& Curves() {
  static const std::vector<std::vector<float>> curves = {
      {3, 0, 7, 12.164f, 0, 0, 0, 0, 0, 0},
      {3, 52.642f, 7, 12.164f, 0, 0, 0, 0, 0, 0},
      {3, 52.642f, 7, 12.164f, 5, 0, 0, 15.606f, 0, 0},
      {3, 52.642f, 7, 12.164f, 5, 20, 0, 15.606f, 0, 0},
      {3, 52.642f, 7, 12.164f, 5, 20, 0, 15.606f, 7, 18.2f}};
  return curves;
}

TEST(FatigueNarrowBandBits, DamageOfOneSeaStateOnEveryCurveKind) {
  // m2 = 0.3948 m0 over 20 years.  m0 0 is no response; 1.3e-6 and 0.05
  // put the intersections where the incomplete gamma is out of range
  // (status 1); 4, 20, 62.5 and 100 take Gamma(a, x) at 52.642 in the
  // expansion, quadrature and series ranges; 62.5 = 40 x 1.25^2 and 64 =
  // 100 x 0.8^2 are thickness-corrected responses; 1e8 and 1e12 leave
  // lower parts below the last bit of the complete gamma values.
  const struct {
    std::size_t curve;
    float m0;
    std::uint32_t bits;
    std::int32_t status;
  } cases[] = {
      {0, 0.0f, 0x00000000U, -1},  // 0
      {0, 1.3e-06f, 0x2c07a5c1U, 0},  // 1.92767e-12
      {0, 0.05f, 0x3773f1e8U, 0},  // 1.45403e-05
      {0, 4.0f, 0x3c2a7632U, 0},  // 0.0104042
      {0, 20.0f, 0x3dee3a3dU, 0},  // 0.116322
      {0, 62.5f, 0x3f248111U, 0},  // 0.642594
      {0, 100.0f, 0x3fa6776eU, 0},  // 1.30052
      {0, 64.0f, 0x3f2a7632U, 0},  // 0.665866
      {0, 10000.0f, 0x44a290a1U, 0},  // 1300.52
      {1, 0.0f, 0x00000000U, -1},  // 0
      {1, 1.3e-06f, 0x00000000U, 1},  // 0
      {1, 0.05f, 0x00000000U, 1},  // 0
      {1, 4.0f, 0x0256973cU, 0},  // 1.57656e-37
      {1, 20.0f, 0x345dbf91U, 0},  // 2.06519e-07
      {1, 62.5f, 0x3d02e1beU, 0},  // 0.0319536
      {1, 100.0f, 0x3e9686f1U, 0},  // 0.293998
      {1, 64.0f, 0x3d15e86aU, 0},  // 0.0365986
      {1, 10000.0f, 0x44a28de7U, 0},  // 1300.43
      {2, 0.0f, 0x00000000U, -1},  // 0
      {2, 1.3e-06f, 0x1eab1402U, 1},  // 1.81136e-20
      {2, 0.05f, 0x31b48f58U, 1},  // 5.25499e-09
      {2, 4.0f, 0x399db66dU, 0},  // 0.000300813
      {2, 20.0f, 0x3c89c196U, 0},  // 0.0168159
      {2, 62.5f, 0x3e90eee6U, 0},  // 0.283073
      {2, 100.0f, 0x3f52e328U, 0},  // 0.823779
      {2, 64.0f, 0x3e995b09U, 0},  // 0.299523
      {2, 10000.0f, 0x44a28fd9U, 0},  // 1300.5
      {3, 0.0f, 0x00000000U, -1},  // 0
      {3, 1.3e-06f, 0x00000000U, 1},  // 0
      {3, 0.05f, 0x00000000U, 1},  // 0
      {3, 4.0f, 0x347516c3U, 0},  // 2.28257e-07
      {3, 20.0f, 0x3c35d45bU, 0},  // 0.011098
      {3, 62.5f, 0x3e8dc251U, 0},  // 0.276873
      {3, 100.0f, 0x3f51a490U, 0},  // 0.818917
      {3, 64.0f, 0x3e96363eU, 0},  // 0.293383
      {3, 10000.0f, 0x44a28fd9U, 0},  // 1300.5
      {4, 0.0f, 0x00000000U, -1},  // 0
      {4, 1.3e-06f, 0x13050a75U, 1},  // 1.67921e-27
      {4, 0.05f, 0x2da4cfd9U, 1},  // 1.87369e-11
      {4, 4.0f, 0x38b3e3ffU, 0},  // 8.57785e-05
      {4, 20.0f, 0x3c76efb7U, 0},  // 0.0150718
      {4, 62.5f, 0x3e902fe8U, 0},  // 0.281615
      {4, 100.0f, 0x3f529baeU, 0},  // 0.822688
      {4, 64.0f, 0x3e989e6dU, 0},  // 0.298084
      {4, 10000.0f, 0x44a28fd9U, 0},  // 1300.5
      {0, 1.0e08f, 0x4e9b08b6U, 0},  // 1.30052e+09
      {0, 1.0e12f, 0x5893da19U, 0},  // 1.30052e+15
      {1, 1.0e08f, 0x4e9b08b6U, 0},  // 1.30052e+09
      {1, 1.0e12f, 0x5893da19U, 0},  // 1.30052e+15
      {2, 1.0e08f, 0x4e9b08b6U, 0},  // 1.30052e+09
      {2, 1.0e12f, 0x5893da19U, 0},  // 1.30052e+15
      {3, 1.0e08f, 0x4e9b08b6U, 0},  // 1.30052e+09
      {3, 1.0e12f, 0x5893da19U, 0},  // 1.30052e+15
      {4, 1.0e08f, 0x4e9b08b6U, 0},  // 1.30052e+09
      {4, 1.0e12f, 0x5893da19U, 0},  // 1.30052e+15
  };
  for (const auto& c : cases) {
    float d = -1.0f;
    std::int32_t st = -5;
    fat::DELDAM(20.0f, c.m0, 0.0f, c.m0 * 0.3948f, Curves()[c.curve], d, st);
    EXPECT_EQ(st, c.status) << c.curve << " " << c.m0;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(d), c.bits) << c.curve << " " << c.m0 << " " << d;
  }
}

// Three directions (cos^2 spreading), four Pierson-Moskowitz pairs of the
// gamma form, Tz 5 to 9.5 s, ten sea states each of Hs 0.5 to 3.5 m, and
// twelve wave frequencies from 0.2 to 3 rad/s; CLOSED puts the pairs'
// closed-form tables in.
fat::StochasticTables Sea(bool closed) {
  constexpr int kDirs = 3, kSeas = 10, kFreqs = 12;
  fat::StochasticTables t;
  t.ndir = kDirs;
  t.nomg = kFreqs;
  t.omegaDouble.assign(1, 0.0);
  for (int i = 0; i < kFreqs; ++i) {
    t.omega.push_back(0.2f + 2.8f * static_cast<float>(i) / static_cast<float>(kFreqs - 1));
    t.omegaDouble.push_back(t.omega.back());
  }
  for (int k = 0; k < fat::kStoGrid; ++k)
    t.grid[static_cast<std::size_t>(k)] = 0.2f + 2.8f * static_cast<float>(k) / 200.0f;
  for (std::size_t d = 0; d < kDirs; ++d) {
    t.heading[d] = 6.2831855f * static_cast<float>(d) / static_cast<float>(kDirs);
    t.probability[d] = 1.0f / static_cast<float>(kDirs);
  }
  for (int j = 0; j < 4; ++j) {
    fat::PeriodPair p;
    p.tz = 5.0f + 1.5f * static_cast<float>(j);
    p.hs = 1.0f;
    p.shape = "PM";
    sealb::EFSPGM(fat::kStoGrid, t.grid, 1.0f, p.tz, 5.0f, 4.0f, p.ordinates);
    p.l = 5.0;
    p.n = 4.0;
    sealb::EFGAMP(p.tz, p.l, p.n, p.a, p.b);
    if (closed) fat::PairClosedForm(kFreqs, t.omegaDouble, p);
    t.periods.push_back(p);
  }
  for (std::size_t d = 0; d < kDirs; ++d) {
    fat::SpreadPair m;
    m.heading = t.heading[d];
    m.function = "COS2";
    std::int32_t st = 0;
    const std::vector<float> none;
    sealb::EFDIRM(0, 2, none, none, kDirs, std::span<const float>(t.heading).first(kDirs), m.heading,
                  1.7453292e-4f, m.weight, st);
    t.spreads.push_back(m);
  }
  for (int d = 0; d < kDirs; ++d)
    for (int s = 0; s < kSeas; ++s)
      t.seaStates.push_back({s % 4 + 1, d + 1, d + 1, 0.5f + 1.5f * static_cast<float>(s / 4),
                             1.0f / static_cast<float>(kSeas) / static_cast<float>(kDirs)});
  return t;
}

// The amplitudes of a damped oscillator of natural frequency WN, 8 in the
// first direction and 30 % more in each next one.
std::vector<float> Oscillator(const fat::StochasticTables& t, float wn) {
  std::vector<float> h(static_cast<std::size_t>(t.nomg * t.ndir));
  for (int d = 0; d < t.ndir; ++d)
    for (int f = 0; f < t.nomg; ++f) {
      const float w = t.omega[static_cast<std::size_t>(f)] / wn;
      h[static_cast<std::size_t>(d * t.nomg + f)] =
          8.0f * (1.0f + 0.3f * static_cast<float>(d)) /
          std::sqrt((1 - w * w) * (1 - w * w) + (0.1f * w) * (0.1f * w));
    }
  return h;
}

TEST(FatigueNarrowBandBits, DamageOfAHotSpotOverASea) {
  // Part damage 0.01 over 20 years; the curves one slope, two slopes and
  // three slopes, thickness factors 1 and 1.25, closed-form and grid
  // moments.  Each case alone, then all of them in one run of hot spots
  // that share their working arrays, in an order that changes the curve,
  // the thickness and the sea between every two hot spots.
  const struct {
    int closed;
    float wn;
    std::size_t curve;
    float thickness;
    std::uint32_t d, n;
    std::int32_t status;
  } cases[] = {
      {1, 1.1f, 0, 1.0f, 0x41336abdU, 0x4cb49ba7U, 0},  // 11.2136 9.46906e+07
      {1, 1.1f, 0, 1.25f, 0x41af22b7U, 0x4cb49ba7U, 0},  // 21.892 9.46906e+07
      {1, 1.1f, 1, 1.0f, 0x412d1a6bU, 0x4cb49ba7U, 0},  // 10.8189 9.46906e+07
      {1, 1.1f, 1, 1.25f, 0x41ac16abU, 0x4cb49ba7U, 0},  // 21.5111 9.46906e+07
      {1, 1.1f, 2, 1.0f, 0x412d15a5U, 0x4cb49ba7U, 0},  // 10.8178 9.46906e+07
      {1, 1.1f, 2, 1.25f, 0x41ac1430U, 0x4cb49ba7U, 0},  // 21.5099 9.46906e+07
      {1, 1.9f, 0, 1.0f, 0x40a404fbU, 0x4cfc7ef6U, 0},  // 5.12561 1.32381e+08
      {1, 1.9f, 0, 1.25f, 0x412005d3U, 0x4cfc7ef6U, 0},  // 10.0014 1.32381e+08
      {1, 1.9f, 1, 1.0f, 0x40936839U, 0x4cfc7ef6U, 0},  // 4.60647 1.32381e+08
      {1, 1.9f, 1, 1.25f, 0x41173a98U, 0x4cfc7ef6U, 0},  // 9.45181 1.32381e+08
      {1, 1.9f, 2, 1.0f, 0x40935ad5U, 0x4cfc7ef6U, 0},  // 4.60484 1.32381e+08
      {1, 1.9f, 2, 1.25f, 0x41173414U, 0x4cfc7ef6U, 0},  // 9.45021 1.32381e+08
      {0, 1.1f, 0, 1.0f, 0x4124ece2U, 0x4cb49a77U, 0},  // 10.3078 9.46882e+07
      {0, 1.1f, 0, 1.25f, 0x41a0fbd1U, 0x4cb49a77U, 0},  // 20.123 9.46882e+07
      {0, 1.1f, 1, 1.0f, 0x411e98deU, 0x4cb49a77U, 0},  // 9.91232 9.46882e+07
      {0, 1.1f, 1, 1.25f, 0x419deabbU, 0x4cb49a77U, 0},  // 19.7396 9.46882e+07
      {0, 1.1f, 2, 1.0f, 0x411e941eU, 0x4cb49a77U, 0},  // 9.91116 9.46882e+07
      {0, 1.1f, 2, 1.25f, 0x419de843U, 0x4cb49a77U, 0},  // 19.7384 9.46882e+07
      {0, 1.9f, 0, 1.0f, 0x40998414U, 0x4cf9ee97U, 0},  // 4.79737 1.31036e+08
      {0, 1.9f, 0, 1.25f, 0x4115c3f1U, 0x4cf9ee97U, 0},  // 9.36034 1.31036e+08
      {0, 1.9f, 1, 1.0f, 0x40891dfbU, 0x4cf9ee97U, 0},  // 4.28491 1.31036e+08
      {0, 1.9f, 1, 1.25f, 0x410d0bf5U, 0x4cf9ee97U, 0},  // 8.81542 1.31036e+08
      {0, 1.9f, 2, 1.0f, 0x408910b0U, 0x4cf9ee97U, 0},  // 4.28329 1.31036e+08
      {0, 1.9f, 2, 1.25f, 0x410d0583U, 0x4cf9ee97U, 0},  // 8.81385 1.31036e+08
  };
  const fat::StochasticTables seas[2] = {Sea(false), Sea(true)};
  const std::vector<std::vector<float>> curves = {Curves()[0], Curves()[2], Curves()[4]};
  const auto input = [&](const auto& c) {
    fat::HotSpotData in;
    in.life = 20.0f;
    in.snPar = curves[c.curve];
    in.thickness = c.thickness;
    in.partDamage = 0.01f;
    return in;
  };
  for (const auto& c : cases) {
    float d = 0.0f, n = 0.0f;
    const fat::StochasticTables& t = seas[c.closed];
    EXPECT_EQ(fat::HotSpotDamage(t, Oscillator(t, c.wn), input(c), d, n), c.status);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(d), c.d) << c.closed << " " << c.wn << " " << c.curve << " " << d;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(n), c.n) << c.closed << " " << c.wn << " " << c.curve << " " << n;
  }
  fat::HotSpotWork work;
  constexpr std::size_t kCases = std::size(cases);
  for (std::size_t i = 0; i < kCases; ++i) {
    const auto& c = cases[(i * 7) % kCases];  // 7 is prime to 24
    float d = 0.0f, n = 0.0f;
    const fat::StochasticTables& t = seas[c.closed];
    EXPECT_EQ(fat::HotSpotDamage(t, Oscillator(t, c.wn), input(c), work, d, n), c.status);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(d), c.d) << c.closed << " " << c.wn << " " << c.curve << " " << d;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(n), c.n) << c.closed << " " << c.wn << " " << c.curve << " " << n;
  }
}

TEST(FatigueNarrowBandBits, QuickDamageIsThatOfTheGammasInDoubleOverAWideTable) {
  msgtest::ResetAreas();
  int nstars = 5, mstaru = 5;
  notika::MSGINI(6, nstars, mstaru);
  msgtest::RegisterHooks();
  // Every curve kind at slopes whose quadrature terms the quick evaluation
  // forms by products and roots (whole, half and quarter powers) and at
  // slopes it leaves to the logarithms (4.4, 7.3), over responses from
  // far below to far above the intersections, 64 to a factor of ten, so
  // that every incomplete gamma range and its edges are crossed many
  // times; m2 / m0 and the life varied too.  Damage and status must be
  // those of every gamma in double precision, to the bit.
  std::vector<std::vector<float>> curves = Curves();
  for (const float m1 : {4.0f, 3.5f, 4.5f, 6.0f, 4.4f})
    for (const float m2 : {5.0f, 7.0f, 5.25f, 7.3f}) {
      curves.push_back({m1, 52.642f, 7, 12.164f, m2, 0, 0, 15.606f, 0, 0});
      curves.push_back({m1, 52.642f, 7, 12.164f, m2, 31.0f, 0, 15.606f, 0, 0});
      curves.push_back({m1, 52.642f, 7, 12.164f, m2, 31.0f, 0, 15.606f, m2 + 2.0f, 18.2f});
    }
  curves.push_back({3, 1e6f, 7, 18.2f, 5, 0, 0, 30.1f, 0, 0});  // through 1 MPa at 1E7 cycles
  // A first slope of -3 that the curve's checks let pass: its incomplete
  // gamma fails (a = -0.5) and the failure is reported.
  curves.push_back({-3, 52.642f, 7, 12.164f, 5, 0, 0, 15.606f, 0, 0});
  int compared = 0, damaging = 0;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const fat::NarrowBandCurve curve = fat::NarrowBandPrepare(curves[k]);
    const double top = k + 2 == curves.size() ? 14.0 : 5.0;
    for (int i = -12 * 64; i <= static_cast<int>(top * 64); ++i) {
      const float m0 = static_cast<float>(std::pow(10.0, i / 64.0));
      const float ratio = 0.05f + 0.9f * static_cast<float>((i * 37) % 101) / 100.0f;
      const float life = i % 3 == 0 ? 20.0f : 27.5f;
      float quick = -1.0f, plain = -1.0f;
      std::int32_t sq = -5, sp = -5;
      msgtest::record.calls.clear();
      fat::NarrowBandDamage(curve, life, m0, ratio * m0, quick, sq);
      const std::vector<msgtest::OutputCall> said = msgtest::record.calls;
      msgtest::record.calls.clear();
      fat::NarrowBandDamageInDouble(curve, life, m0, ratio * m0, plain, sp);
      ASSERT_EQ(said, msgtest::record.calls) << k << " " << m0;  // the same messages
      ASSERT_EQ(sq, sp) << k << " " << m0;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(quick), std::bit_cast<std::uint32_t>(plain))
          << k << " " << m0 << " " << quick << " " << plain;
      ++compared;
      if (plain > 0.0f) ++damaging;
    }
  }
  EXPECT_GT(damaging, compared / 4);  // not a table of refusals
  msgtest::ResetAreas();
}

}  // namespace
}  // namespace fattest
