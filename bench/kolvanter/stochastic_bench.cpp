// The spectral fatigue damage of a generated jacket's hot spots: MEMBERS
// members of POSITIONS check positions with HOTSPOTS hot spots each, over a
// sea of DIRECTIONS wave directions (cos^2 spreading) sharing one scatter
// diagram of SEAS sea states (ten zero-crossing periods, Pierson-Moskowitz
// in the gamma form), with FREQS wave frequencies.  The environment tables
// are built in memory as the run's set-up builds them, and the transfer
// amplitudes of a hot spot are those of a damped single-degree oscillator
// that varies from hot spot to hot spot.
//
// Time: the wall-clock time over the hot spots, as positions per second,
// split into the transfer amplitudes (made here, not read), the response
// moments of every period pair and direction, and the sea-state
// combination with its damage (the rest of the hot spot's work).  The
// figures of the default case, step by step, are in README.md.
//
//   stochastic_bench [members positions hotspots directions seas freqs closed scale]
//
// SCALE (default 1e6) is the amplitude of the oscillators at rest: the
// default drives every sea state's incomplete gammas into their series
// range, a scale near 10 puts most of them in the quadrature range.
//
// CLOSED 0 takes every pair's moments from its response spectrum on the
// grid, as a run with the rainflow option does; by default the gamma-form
// pairs take them in closed form, as a run without it does.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "envfat/efnum.h"
#include "kolvanter/src/fatigue/stochastic.h"

namespace {

namespace fat = kolvanter::fatigue;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BuildSea(fat::StochasticTables& t, int ndir, int nsea, int nomg, bool closedForm) {
  t.ndir = ndir;
  t.nomg = nomg;
  for (int i = 0; i < nomg; ++i) t.omega.push_back(0.2f + 2.8f * static_cast<float>(i) / static_cast<float>(nomg - 1));
  t.omegaDouble.assign(1, 0.0);
  for (float w : t.omega) t.omegaDouble.push_back(w);
  for (int k = 0; k < fat::kStoGrid; ++k) t.grid[static_cast<std::size_t>(k)] = 0.2f + 2.8f * static_cast<float>(k) / 200.0f;
  for (int d = 0; d < ndir; ++d) {
    t.heading[static_cast<std::size_t>(d)] = 6.2831855f * static_cast<float>(d) / static_cast<float>(ndir);
    t.probability[static_cast<std::size_t>(d)] = 1.0f / static_cast<float>(ndir);
  }
  for (int j = 0; j < 10; ++j) {
    fat::PeriodPair p;
    p.tz = 4.0f + static_cast<float>(j);
    p.hs = 1.0f;
    p.shape = "PM";
    sealb::EFSPGM(fat::kStoGrid, t.grid, 1.0f, p.tz, 5.0f, 4.0f, p.ordinates);
    p.l = 5.0;
    p.n = 4.0;
    sealb::EFGAMP(p.tz, p.l, p.n, p.a, p.b);
    if (closedForm) fat::PairClosedForm(nomg, t.omegaDouble, p);
    t.periods.push_back(p);
  }
  for (int d = 0; d < ndir; ++d) {
    fat::SpreadPair m;
    m.heading = t.heading[static_cast<std::size_t>(d)];
    m.function = "COS2";
    std::int32_t st = 0;
    const std::vector<float> none;
    sealb::EFDIRM(0, 2, none, none, ndir, std::span<const float>(t.heading).first(static_cast<std::size_t>(ndir)),
                  m.heading, 1.7453292e-4f, m.weight, st);
    t.spreads.push_back(m);
  }
  for (int d = 0; d < ndir; ++d)
    for (int s = 0; s < nsea; ++s)
      t.seaStates.push_back({s % 10 + 1, d + 1, d + 1, 0.5f + 0.5f * static_cast<float>(s / 10),
                             1.0f / static_cast<float>(nsea) / static_cast<float>(ndir)});
}

}  // namespace

int main(int argc, char** argv) {
  const auto arg = [&](int i, int def) { return argc > i ? std::atoi(argv[i]) : def; };
  const int members = arg(1, 2000), positions = arg(2, 8), hotspots = arg(3, 8), ndir = arg(4, 12),
            nsea = arg(5, 50), nomg = arg(6, 30);
  fat::StochasticTables t;
  const bool closedForm = arg(7, 1) != 0;
  const float scale = argc > 8 ? std::strtof(argv[8], nullptr) : 1.0e6f;
  BuildSea(t, ndir, nsea, nomg, closedForm);
  const std::vector<float> curve = {3, 52.642f, 7, 12.164f, 5, 0, 0, 15.606f, 0, 0};
  fat::HotSpotData in;
  in.life = 20.0f;
  in.snPar = curve;
  std::vector<float> h(static_cast<std::size_t>(nomg * ndir));
  fat::StochasticTables moments = t;
  moments.seaStates.clear();
  double tTransfer = 0, tMoments = 0, tTotal = 0, sum = 0;
  // Held over the hot spots, as the run holds it over a member's.
  fat::HotSpotWork work;
  for (int m = 0; m < members; ++m) {
    for (int p = 0; p < positions; ++p) {
      for (int k = 0; k < hotspots; ++k) {
        const auto a = Clock::now();
        const float wn = 1.5f + 0.001f * static_cast<float>((m * 7 + p * 3 + k) % 500), zeta = 0.05f;
        for (int d = 0; d < ndir; ++d)
          for (int f = 0; f < nomg; ++f) {
            const float w = t.omega[static_cast<std::size_t>(f)] / wn;
            h[static_cast<std::size_t>(d * nomg + f)] =
                scale * (1.0f + 0.1f * static_cast<float>(d)) /
                std::sqrt((1 - w * w) * (1 - w * w) + (2 * zeta * w) * (2 * zeta * w));
          }
        const auto b = Clock::now();
        // The moments alone: the same hot spot over a sea without sea states.
        float dmg = 0, n = 0;
        fat::HotSpotDamage(moments, h, in, work, dmg, n);
        const auto c = Clock::now();
        fat::HotSpotDamage(t, h, in, work, dmg, n);
        const auto e = Clock::now();
        sum += dmg;
        tTransfer += Seconds(a, b);
        tMoments += Seconds(b, c);
        tTotal += Seconds(a, b) + Seconds(c, e);
      }
    }
  }
  const double npos = static_cast<double>(members) * positions;
  std::printf("%d members x %d positions x %d hot spots, %d directions x %d sea states, %d frequencies\n", members,
              positions, hotspots, ndir, nsea, nomg);
  std::printf("time %.2f s, %.0f positions/s\n", tTotal, npos / tTotal);
  std::printf("transfer amplitudes %.1f %%, moments %.1f %%, sea states and damage %.1f %%\n",
              100 * tTransfer / tTotal, 100 * tMoments / tTotal, 100 * (tTotal - tTransfer - tMoments) / tTotal);
  std::printf("database writes 0.0 %% (the sea and the amplitudes are in memory; nothing is stored)\n");
  std::printf("(checksum %g)\n", sum);
  return 0;
}
