// RSG against LAPACK's dsygv on random symmetric-definite pairs of order
// 50, 200 and 500, eigenvalues and eigenvectors both.  After the timings
// one table gives, per order, the time ratio RSG / dsygv and the largest
// relative difference of the eigenvalues.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_BENCH=ON
//   cmake --build build/bench --target rsg_bench && build/bench/bench/numlib/rsg_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "numlib/numlb.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n,
                       double* a, const int* lda, double* b, const int* ldb, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);

namespace {

struct Pair {
  int n;
  std::vector<double> a, b;
};

// A symmetric with entries in [-1, 1]; B = M M' + n I, positive definite.
Pair RandomPair(int n) {
  std::mt19937_64 gen(12345 + n);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Pair p{n, std::vector<double>(n * n), std::vector<double>(n * n)};
  std::vector<double> m(n * n);
  for (double& v : m) v = u(gen);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) {
      const double v = u(gen);
      p.a[j * n + i] = p.a[i * n + j] = v;
      double s = i == j ? n : 0.0;
      for (int k = 0; k < n; ++k) s += m[k * n + i] * m[k * n + j];
      p.b[j * n + i] = p.b[i * n + j] = s;
    }
  return p;
}

std::vector<double> SolveRsg(const Pair& p) {
  std::vector<double> a = p.a, b = p.b, w(p.n), z(p.n * p.n), fv1(p.n), fv2(p.n);
  int ierr = 0;
  numlb::RSG(p.n, p.n, a, b, w, 1, z, fv1, fv2, ierr);
  if (ierr != 0) w.assign(p.n, NAN);
  return w;
}

std::vector<double> SolveDsygv(const Pair& p) {
  std::vector<double> a = p.a, b = p.b, w(p.n);
  const int itype = 1, n = p.n;
  int info = 0, lwork = -1;
  double query = 0.0;
  dsygv_(&itype, "V", "U", &n, a.data(), &n, b.data(), &n, w.data(), &query, &lwork, &info, 1, 1);
  lwork = static_cast<int>(query);
  std::vector<double> work(lwork);
  dsygv_(&itype, "V", "U", &n, a.data(), &n, b.data(), &n, w.data(), work.data(), &lwork, &info,
         1, 1);
  if (info != 0) w.assign(p.n, NAN);
  return w;
}

const int kOrders[] = {50, 200, 500};
std::map<int, Pair> pairs;
std::map<std::string, double> seconds;  // mean time per solution, by run name

void Run(benchmark::State& state, bool rsg) {
  const Pair& p = pairs.at(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rsg ? SolveRsg(p) : SolveDsygv(p));
}

// The name Google Benchmark gives a run with one argument.
std::string RunName(const char* base, int n) {
  std::string s = base;
  s += '/';
  s += std::to_string(n);
  return s;
}

class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0)
        seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int n : kOrders) pairs.emplace(n, RandomPair(n));
  for (int n : kOrders) {
    benchmark::RegisterBenchmark("RSG", [](benchmark::State& s) { Run(s, true); })
        ->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("dsygv", [](benchmark::State& s) { Run(s, false); })
        ->Arg(n)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  using platform::fio::EditE;
  using platform::fio::EditF;
  using platform::fio::EditI;
  platform::fio::WriteLine(6, "");
  platform::fio::WriteLine(6, "    n   RSG ms  dsygv ms  RSG/dsygv  max rel diff of eigenvalues");
  for (int n : kOrders) {
    const std::vector<double> w1 = SolveRsg(pairs.at(n));
    const std::vector<double> w2 = SolveDsygv(pairs.at(n));
    double diff = 0.0;
    for (int i = 0; i < n; ++i) diff = std::max(diff, std::fabs(w1[i] - w2[i]) / std::fabs(w2[i]));
    const double t1 = seconds[RunName("RSG", n)], t2 = seconds[RunName("dsygv", n)];
    platform::fio::WriteLine(6, EditI(n, 5) + EditF(t1 * 1e3, 9, 2) + EditF(t2 * 1e3, 10, 2) +
                                    EditF(t2 > 0 ? t1 / t2 : 0.0, 11, 2) +
                                    EditE(diff, 12, 3, 0, 1));
  }
  platform::fio::CloseAll();
  return 0;
}
