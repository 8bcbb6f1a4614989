// The time-history fatigue damage of a generated jacket: MEMBERS members of
// one check position with HOTSPOTS hot spots each, over one time-history
// direction of STEPS analysed steps.  The section forces of a step are
// those of a narrow-band sum of sines (five lines around 0.1 Hz at 0.25 s)
// that changes its scale and phase from member to member; each hot spot
// takes its own mix of axial force and the two bending moments, so that
// its series differs from its neighbours'.  The model database holds only
// what the member's texts are read from; the forces are made here, not
// read.
//
// Time: the wall-clock time of the members' damage (series formed from the
// forces, screened, counted and summed), as hot-spot samples per second,
// and beside it the time of the rainflow damage kernel alone on the same
// series, as samples per second: the kernel's rate inside the run and the
// share of the run that it takes.
//
//   timehistory_bench [members hotspots steps]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "envfat/efnum.h"
#include "envfat/sealb.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/stress/stress.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct ThBenchSize {
  int members = 500, hotspots = 8, steps = 100000;
};
ThBenchSize thBenchSize;

// The base series of the forces.
std::vector<float> NarrowBand(int n) {
  std::vector<float> s(static_cast<std::size_t>(n));
  const double two = 2.0 * 3.141592653589793;
  for (int i = 0; i < n; ++i) {
    const double t = 0.25 * i;
    double v = 0.0;
    for (int k = 0; k < 5; ++k) v += (1.0 + 0.2 * k) * std::sin(two * (0.09 + 0.005 * k) * t + 1.3 * k);
    s[static_cast<std::size_t>(i)] = static_cast<float>(1.0e6 * v);
  }
  return s;
}

class TimeHistoryBench : public fattest::FatigueTest {};

TEST_F(TimeHistoryBench, MembersOfOnePosition) {
  namespace fat = kolvanter::fatigue;
  using kolvanter::stress::kvfsar;
  using kolvanter::stress::safac;
  const int nm = thBenchSize.members, nh = thBenchSize.hotspots, n = thBenchSize.steps;
  const std::int32_t imem = Tube10("      M1");

  // One direction of N steps at 0.25 s, every step analysed.
  auto& f = fat::kvfati;
  f.times = {{0, 0.25f * static_cast<float>(n - 1), 0.25f, static_cast<float>(n), 1, 1, 0,
              0.25f * static_cast<float>(n - 1), 1, static_cast<float>(n), 1, 1e-4f, 0, 0, 0}};
  f.steps.assign(1, std::vector<std::int32_t>(static_cast<std::size_t>(n)));
  for (int s = 0; s < n; ++s) f.steps[0][static_cast<std::size_t>(s)] = s;
  f.stepRows = n;
  auto& t = f.th;
  t.rows = n;
  t.columns = 1;
  t.time.resize(static_cast<std::size_t>(n));
  for (int s = 0; s < n; ++s) t.time[static_cast<std::size_t>(s)] = 0.25f * static_cast<float>(s);
  t.series.assign(static_cast<std::size_t>(n), 0.0f);
  t.angle.assign(1, 0.0f);

  // The position and its hot spots: axial 1, bending cos and sin of the
  // hot spot's angle round the section.
  kvfsar.npos = 1;
  kvfsar.posrel[0] = 0.5f;
  kvfsar.nhspos[0] = nh;
  for (int h = 1; h <= nh; ++h) {
    kvfsar.icfl[kolvanter::stress::FlagAt(h, 1)] = 1;
    safac.Nparts(h, 1) = 1;
    safac.Part(1, h, 1) = 1;
    const float a = 6.2831855f * static_cast<float>(h - 1) / static_cast<float>(nh);
    safac.Hs(1, h, 1) = 1.0e-5f;
    safac.Hs(5, h, 1) = 1.0e-5f * std::cos(a);
    safac.Hs(6, h, 1) = 1.0e-5f * std::sin(a);
  }
  std::vector<float> snPar(10 * 300, 0.0f), rotation(300, 0.0f), tcf(300, 1.0f), safety(300, 1.0f),
      partDamage(24 * 300, 0.0f), damage(300), cycles(300);
  std::vector<std::int32_t> worstHot(300);
  const std::array<float, 10> curve = {3, 1.0e7f, 0, 12.164f, 5, 0, 0, 15.606f, 0, 0};
  std::copy(curve.begin(), curve.end(), snPar.begin());
  std::string posText(16 * 300, ' ');
  fat::FatigueEnvironment env;
  env.directions = 1;
  env.steps = n;
  fat::DamageInput in;
  in.imem = imem;
  in.npos = 1;
  in.member = "      M1";
  in.env = &env;
  in.posText = ds::DsTexts{posText, 16};
  in.timeOption = 2;
  in.snPar = snPar;
  in.rotation = rotation;
  in.tcf = tcf;
  in.safety = safety;
  in.partDamage = partDamage;
  const fat::DamageOutputs out{damage, cycles, worstHot};

  const std::vector<float> base = NarrowBand(n + nm);
  double total = 0.0;
  const Clock::time_point r0 = Clock::now();
  for (int m = 0; m < nm; ++m) {
    in.sequence = m + 1;
    const float scale = 0.5f + static_cast<float>(m % 17) / 16.0f;
    fat::DirectionWorst worst;
    const std::int32_t st = fat::TimeHistoryMember(
        fat::ThVariant::kLean, in, out, worst, [&](std::int32_t res, std::span<float> fr) {
          const float v = scale * base[static_cast<std::size_t>(res + m)];
          fr[0] = v;
          fr[4] = 0.6f * v;
          fr[5] = -0.3f * base[static_cast<std::size_t>(res + (m * 7) % nm)];
          return 0;
        });
    ASSERT_EQ(st, 0);
    total += damage[0];
  }
  const Clock::duration run = Clock::now() - r0;

  // The kernel alone on the series of the last member.
  std::vector<std::vector<float>> series(static_cast<std::size_t>(nh), std::vector<float>(static_cast<std::size_t>(n)));
  const int m = nm - 1;
  const float scale = 0.5f + static_cast<float>(m % 17) / 16.0f;
  for (int h = 1; h <= nh; ++h)
    for (int s = 0; s < n; ++s) {
      const float fx = scale * base[static_cast<std::size_t>(s + m)], my = 0.6f * fx,
                  mz = -0.3f * base[static_cast<std::size_t>(s + (m * 7) % nm)];
      series[static_cast<std::size_t>(h - 1)][static_cast<std::size_t>(s)] =
          safac.Hs(1, h, 1) * fx + safac.Hs(5, h, 1) * my + safac.Hs(6, h, 1) * mz;
    }
  std::array<float, sealb::kSnSegments> seg{};
  std::int32_t nseg = 0;
  sealb::EFSNSG(std::span<const float, sealb::kSnParams>(curve), seg, nseg);
  double check = 0.0;
  const Clock::time_point k0 = Clock::now();
  for (int rep = 0; rep < nm; ++rep)
    for (const std::vector<float>& x : series) {
      float d = 0.0f;
      std::int32_t nc = 0, st = 0;
      sealb::rfcdam(x, n, 0.25f, nseg, seg, 1.0f, d, nc, 0, {}, st);
      check += d;
    }
  const Clock::duration kernel = Clock::now() - k0;

  const double samples = static_cast<double>(nm) * nh * n;
  std::printf("time-history damage: %d members x %d hot spots x %d steps = %.3g hot-spot samples\n", nm, nh, n,
              samples);
  std::printf("  run     %8.2f s  %7.1f M samples/s  (%.1f members/s)\n", Seconds(run), samples / Seconds(run) / 1e6,
              nm / Seconds(run));
  std::printf("  kernel  %8.2f s  %7.1f M samples/s  (%.0f %% of the run)\n", Seconds(kernel),
              samples / Seconds(kernel) / 1e6, 100.0 * Seconds(kernel) / Seconds(run));
  std::printf("  (damage sums %.4g and %.4g)\n", total, check);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc >= 4) {
    thBenchSize.members = std::max(1, std::atoi(argv[1]));
    thBenchSize.hotspots = std::clamp(std::atoi(argv[2]), 1, 24);
    thBenchSize.steps = std::max(2, std::atoi(argv[3]));
  }
  return RUN_ALL_TESTS();
}
