// Rainflow counting and fatigue damage of a stress series (rfcdam) against
// a plain four-point rainflow count with the same two-segment SN curve,
// for a seeded random sequence and a narrow-band sum of sines of 1, 10 and
// 100 million samples.  The counter "samples/s" is series samples per
// second of one core; the time per sample staying flat across the lengths
// shows that the counting is linear.  The counter "damage" gives the damage
// per second of each method for comparison (they close the residue
// differently: rfcdam as full cycles, the reference as half cycles).
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_BENCH=ON
//   cmake --build build/bench --target rainflow_bench && build/bench/bench/envfat/rainflow_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "envfat/efnum.h"

namespace {

enum Kind { kRandom = 0, kNarrow = 1 };

// The series of a kind and length, made once.
const std::vector<float>& Series(int kind, std::int64_t n) {
  static std::map<std::pair<int, std::int64_t>, std::vector<float>> made;
  auto& s = made[{kind, n}];
  if (!s.empty()) return s;
  s.resize(static_cast<std::size_t>(n));
  if (kind == kRandom) {
    std::mt19937 gen(20261215u);
    std::normal_distribution<float> d(0.0f, 3.0e7f);
    for (float& v : s) v = d(gen);
  } else {
    // Five lines around 0.1 Hz with random phases, sampled at 0.25 s.
    std::mt19937 gen(7u);
    std::uniform_real_distribution<double> ph(0.0, 2.0 * 3.141592653589793);
    std::array<double, 5> w{}, p{}, a{};
    for (int k = 0; k < 5; ++k) {
      w[static_cast<std::size_t>(k)] = 2.0 * 3.141592653589793 * (0.09 + 0.005 * k);
      p[static_cast<std::size_t>(k)] = ph(gen);
      a[static_cast<std::size_t>(k)] = 1.0e7 * (1.0 + 0.2 * k);
    }
    for (std::int64_t i = 0; i < n; ++i) {
      const double t = 0.25 * static_cast<double>(i);
      double v = 0.0;
      for (std::size_t k = 0; k < 5; ++k) v += a[k] * std::sin(w[k] * t + p[k]);
      s[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
  }
  return s;
}

// A two-segment curve in N/m^2: m 3 above 5.3E7, m 5 below, no cut-off.
const std::array<float, 9> kSeg = {12.164f + 18.0f, 3.0f, 15.606f + 30.0f, 5.0f, 5.29e7f,
                                   0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kDt = 0.25f;

double Rfcdam(const std::vector<float>& x) {
  float d = 0.0f;
  std::int32_t nc = 0, status = 0;
  sealb::rfcdam(x, static_cast<std::int32_t>(x.size()), kDt, 2, kSeg, 1.0f, d, nc, 0, {},
                status);
  return d;
}

// The plain four-point method: turning points onto a stack; while the
// inner range of the top four is no larger than both outer ranges, count
// it as a full cycle and remove its two points; the residue counts as half
// cycles.  Damage per unit time with the same curve.
double Reference(const std::vector<float>& x) {
  const double a1 = std::pow(10.0, static_cast<double>(kSeg[0]));
  const double a2 = std::pow(10.0, static_cast<double>(kSeg[2]));
  const double s1 = kSeg[4];
  auto damage = [&](double r) {
    return r > s1 ? r * r * r / a1 : r * r * r * r * r / a2;
  };
  std::vector<float> st;
  st.reserve(1024);
  double sum = 0.0;
  const std::size_t n = x.size();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const float c = x[i];
    if ((x[i - 1] - c) * (x[i + 1] - c) <= 0.0f) continue;
    st.push_back(c);
    while (st.size() >= 4) {
      const std::size_t k = st.size();
      const double inner = std::abs(st[k - 2] - st[k - 3]);
      if (inner > std::abs(st[k - 1] - st[k - 2]) || inner > std::abs(st[k - 3] - st[k - 4]))
        break;
      sum += damage(inner);
      st[k - 3] = st[k - 1];
      st.resize(k - 2);
    }
  }
  for (std::size_t k = 1; k < st.size(); ++k) sum += 0.5 * damage(std::abs(st[k] - st[k - 1]));
  return sum / (static_cast<double>(n) * kDt);
}

void Run(benchmark::State& state, double (*count)(const std::vector<float>&)) {
  const std::vector<float>& x = Series(static_cast<int>(state.range(0)), state.range(1));
  double d = 0.0;
  for (auto _ : state) {
    d = count(x);
    benchmark::DoNotOptimize(d);
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(state.range(1)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ns/sample"] = benchmark::Counter(
      static_cast<double>(state.range(1)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
  state.counters["damage"] = d;
}

void BM_rfcdam(benchmark::State& state) { Run(state, Rfcdam); }
void BM_reference(benchmark::State& state) { Run(state, Reference); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"narrow", "samples"});
  for (std::int64_t kind : {kRandom, kNarrow})
    for (std::int64_t n : {1'000'000, 10'000'000, 100'000'000}) b->Args({kind, n});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_rfcdam)->Apply(Sizes);
BENCHMARK(BM_reference)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
