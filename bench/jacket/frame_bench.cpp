// The analysis of a described frame by the jacket tool: a tower of five by
// five legs on a 10 m grid, 25 storeys of 6 m, each storey with its leg
// segments and the girders of its floor, every second one an X brace in
// every outer panel (2,009 members), fixed at the ground; 300 load cases of forces at the
// top, the self-weight in every tenth, a line load on the floors' girders
// in every tenth after it.  The benchmark times reading the description,
// the analysis of every case and the records of the file; the description
// itself is made once.
//   bench/jacket/frame_bench [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <string>

#include "startup/text/strlib.h"
#include "tools/jacket/jacket.h"

namespace {

constexpr int kGrid = 5, kStoreys = 25, kCases = 300;

std::string Int(int v) { return *strlib::TxtFromInt(v); }

int NodeAt(int i, int j, int level) { return 1 + i + kGrid * j + kGrid * kGrid * level; }

std::string Description(int& members) {
  std::string d = "MATERIAL 1 2.1E11 0.3 7850 0 1.2E-5 3.55E8 S355\nTUBE 1 1.2 0.04 LEG\nTUBE 2 0.6 0.016 BRACE\n"
                  "BOX 3 0.6 0.016 0.02 0.02 0.4 GIRDER\nAXIS 1 1 0 0\nAXIS 2 0 0 1\n";
  for (int level = 0; level <= kStoreys; ++level)
    for (int j = 0; j < kGrid; ++j)
      for (int i = 0; i < kGrid; ++i)
        d += "NODE " + Int(NodeAt(i, j, level)) + " " + Int(10 * i) + " " + Int(10 * j) + " " + Int(6 * level) + "\n";
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) d += "FIXED " + Int(NodeAt(i, j, 0)) + "\n";
  members = 0;
  const auto member = [&](int a, int b, int section, int axis) {
    ++members;
    d += "MEMBER " + Int(members) + " " + Int(members) + " " + Int(a) + " " + Int(b) + " " + Int(section) + " 1 " +
         Int(axis) + "\n";
  };
  for (int level = 1; level <= kStoreys; ++level) {
    for (int j = 0; j < kGrid; ++j)
      for (int i = 0; i < kGrid; ++i) {
        member(NodeAt(i, j, level - 1), NodeAt(i, j, level), 1, 1);
        if (i + 1 < kGrid) member(NodeAt(i, j, level), NodeAt(i + 1, j, level), 3, 2);
        if (j + 1 < kGrid) member(NodeAt(i, j, level), NodeAt(i, j + 1, level), 3, 2);
      }
    // X braces in the panels of the four faces.
    for (int k = 0; k + 1 < kGrid; ++k)
      for (const auto& [a, b] : {std::pair{NodeAt(k, 0, 0), NodeAt(k + 1, 0, 0)},
                                 std::pair{NodeAt(k, kGrid - 1, 0), NodeAt(k + 1, kGrid - 1, 0)},
                                 std::pair{NodeAt(0, k, 0), NodeAt(0, k + 1, 0)},
                                 std::pair{NodeAt(kGrid - 1, k, 0), NodeAt(kGrid - 1, k + 1, 0)}}) {
        const int shift = kGrid * kGrid;
        if (level % 2 != 0) continue;  // every second storey braced
        member(a + shift * (level - 1), b + shift * level, 2, 2);
        member(b + shift * (level - 1), a + shift * level, 2, 2);
      }
  }
  for (int c = 1; c <= kCases; ++c) {
    d += "CASE " + Int(c) + " C" + Int(c) + " Load case " + Int(c) + "\n";
    if (c % 10 == 1) d += "GRAVITY " + Int(c) + "\n";
    if (c % 10 == 2)
      for (int m = 2; m <= 200; m += 3) d += "LINE " + Int(c) + " " + Int(m) + " GLOBAL 0 0 -5E3\n";
    for (int j = 0; j < kGrid; ++j)
      for (int i = 0; i < kGrid; ++i)
        d += "LOAD " + Int(c) + " " + Int(NodeAt(i, j, kStoreys)) + " " + Int(1000 * (c % 7)) + " " +
             Int(500 * (c % 5)) + " -1E5\n";
  }
  return d;
}

void BM_AnalyseDescribedFrame(benchmark::State& state) {
  int members = 0;
  const std::string text = Description(members);
  for (auto _ : state) {
    jacket::Model model;
    std::string error;
    if (!jacket::ReadDescription(text, model, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(model.records.data());
  }
  state.counters["members"] = members;
  state.counters["cases"] = kCases;
}
BENCHMARK(BM_AnalyseDescribedFrame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
