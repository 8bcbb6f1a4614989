// The dynamic results of generated jackets: eigen modes that are modes of
// the frame with the masses of its steel and topsides, wave cases whose
// forces keep every beam in balance and push the jacket along the wave,
// transfer functions that peak at a natural frequency that the wave
// excites, and the attributes by which a fatigue run finds its waves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/jacket/jacket.h"

// A namespace of its own: the tests of the tool are built as one unit.
namespace jacket_dynamics {

using V = std::array<double, 3>;
constexpr double kPi = 3.14159265358979323846;

double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V Cross(const V& a, const V& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

// The records of a generated model as a reader of the file sees them.
struct Read {
  explicit Read(const jacket::Model& m) {
    for (const jacket::Record& r : m.records) {
      const std::vector<float>& w = r.words;
      const auto i = [&](std::size_t k) { return static_cast<int>(std::lround(w[k])); };
      if (r.group == "GCOORD") node[i(1)] = {w[2], w[3], w[4]};
      if (r.group == "GELMNT1") ends[i(2)] = {i(5), i(6)};
      if (r.group == "GELREF1") ref[i(1)] = {i(2), i(9), i(12)};
      if (r.group == "GUNIVEC") axis[i(1)] = {w[2], w[3], w[4]};
      if (r.group == "BNBCD") supported.insert(i(1));
      if (r.group == "GBEAMG") area[i(1)] = w[3];
      if (r.group == "MISOSEL") density[i(1)] = w[4];
      if (r.group == "RDRESREF") cases[i(1)] = std::vector<float>(w.begin() + 1, w.end());
      if (r.group == "RVFORCES") forces[{i(1), i(2)}] = std::vector<float>(w.begin() + 5, w.end());
      if (r.group == "RDMLFACT") factors[i(1)] = std::vector<float>(w.begin() + 1, w.end());
      if (r.group == "RDNODRES") definition = w;
      if (r.group == "RVNODDIS") shapes[{i(1), i(2)}] = std::vector<float>(w.begin() + 5, w.end());
    }
    for (const auto& [e, n] : ends) {
      V d{};
      for (std::size_t k = 0; k < 3; ++k) d[k] = node[n[1]][k] - node[n[0]][k];
      const double L = std::sqrt(Dot(d, d));
      const V x{d[0] / L, d[1] / L, d[2] / L};
      const V& u = axis[ref[e][2]];
      V z{u[0] - Dot(u, x) * x[0], u[1] - Dot(u, x) * x[1], u[2] - Dot(u, x) * x[2]};
      const double zl = std::sqrt(Dot(z, z));
      z = {z[0] / zl, z[1] / zl, z[2] / zl};
      axes[e] = {x, Cross(z, x), z};
      length[e] = L;
    }
  }
  // The force (WHAT 0) or moment (1) that element E puts on node N, in
  // the global axes, from the six section forces at each end in S.
  V OnNode(const std::array<double, 12>& s, int e, int n, int what) const {
    const auto& ax = axes.at(e);
    const bool end1 = ends.at(e)[0] == n;
    V g{};
    const std::size_t at = (end1 ? 0 : 6) + 3 * static_cast<std::size_t>(what);
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t a = 0; a < 3; ++a) g[k] += (end1 ? 1.0 : -1.0) * s[at + a] * ax[a][k];
    return g;
  }
  // The section forces of case C, element E: real ones, or of a complex
  // case its real parts (0) or its imaginary ones (1).
  std::array<double, 12> Sections(int c, int e, int part = 0) const {
    const std::vector<float>& f = forces.at({c, e});
    std::array<double, 12> s{};
    for (std::size_t k = 0; k < 12; ++k) s[k] = f.size() == 24 ? f[2 * k + static_cast<std::size_t>(part)] : f[k];
    return s;
  }
  // The force that the frame puts into the sea bed in case C.
  V Base(int c, int part = 0) const {
    V b{};
    for (const auto& [e, n] : ends)
      for (int k : n)
        if (supported.count(k) != 0) {
          const V f = OnNode(Sections(c, e, part), e, k, 0);
          for (std::size_t j = 0; j < 3; ++j) b[j] += f[j];
        }
    return b;
  }

  std::map<int, V> node;
  std::map<int, std::array<int, 2>> ends;
  std::map<int, std::array<int, 3>> ref;
  std::map<int, V> axis;
  std::set<int> supported;
  std::map<int, double> area, density;
  std::map<int, std::vector<float>> cases, factors;  // by result case, after the length word
  std::vector<float> definition;
  std::map<std::pair<int, int>, std::vector<float>> forces, shapes;
  std::map<int, std::array<V, 3>> axes;
  std::map<int, double> length;
};

jacket::Model Made(int members, int cases, const jacket::Dynamics& dyn) {
  jacket::Model m;
  std::string error;
  EXPECT_TRUE(jacket::Generate(members, cases, dyn, m, error)) << error;
  return m;
}

// The vertical mass of each free node by the rule of the dead load: half
// of each beam's steel at each end, and the 10 kPa of topsides spread
// evenly over the deck's nodes, in kg.
std::map<int, double> VerticalMasses(const Read& r) {
  std::map<int, double> m;
  for (const auto& [e, n] : r.ends)
    for (int k : n) m[k] += r.density.at(r.ref.at(e)[0]) * r.area.at(r.ref.at(e)[1]) * r.length.at(e) / 2;
  double deck = -1e9, x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const auto& [n, x] : r.node) deck = std::max(deck, x[2]);
  std::vector<int> deckNodes;
  for (const auto& [n, x] : r.node)
    if (x[2] > deck - 1e-3) {
      deckNodes.push_back(n);
      x0 = std::min(x0, x[0]), x1 = std::max(x1, x[0]), y0 = std::min(y0, x[1]), y1 = std::max(y1, x[1]);
    }
  for (int n : deckNodes) m[n] += 10e3 * (x1 - x0) * (y1 - y0) / static_cast<double>(deckNodes.size()) / 9.81;
  return m;
}

// Four modes of a jacket of 120 members.  A mode (w, x) of K x = w^2 M x
// with x' M x = 1 shows in the file as: section forces K x whose sum at
// every free node balances the inertia w^2 m x there (vertically with the
// mass of the steel and the topsides, the water adding none; no moment,
// the rotations having no mass); sum over the nodes of x . (K x) = w^2;
// the modal load factor of z the sum of m x_z; nothing moving at the sea
// bed.
TEST(GeneratedDynamics, ModesAreModesOfTheFrameWithItsMasses) {
  const jacket::Model model = Made(120, 1, {.modes = 4});
  const Read r(model);
  const std::map<int, double> mz = VerticalMasses(r);
  ASSERT_EQ(r.definition, (std::vector<float>{9, 1, 6, 1, 2, 3, 4, 5, 6}));
  std::map<int, std::vector<int>> at;
  for (const auto& [e, n] : r.ends) at[n[0]].push_back(e), at[n[1]].push_back(e);
  double previous = 0;
  for (int c = 2; c <= 5; ++c) {
    SCOPED_TRACE(c);
    // The case: a mode (kind 1), real, one attribute: code 1, its angular frequency.
    const std::vector<float>& rc = r.cases.at(c);
    ASSERT_EQ(rc.size(), 9u);
    EXPECT_EQ(rc[3], 1.0f);
    EXPECT_EQ(rc[4], 0.0f);
    EXPECT_EQ(rc[5], 1.0f);
    EXPECT_EQ(rc[6], 1.0f);
    const double w = rc[8];
    EXPECT_GE(w, previous);
    EXPECT_GT(w, 0.5);
    previous = w;
    const std::vector<float>& g = r.factors.at(c);
    ASSERT_EQ(g.size(), 8u);
    EXPECT_EQ(g[1], 1.0f);  // its component definition
    double work = 0, gz = 0, largest = 0;
    for (const auto& [n, es] : at) {
      const std::vector<float>& x = r.shapes.at({c, n});
      ASSERT_EQ(x.size(), 6u);
      for (float v : x) largest = std::max(largest, std::fabs(static_cast<double>(v)));
      if (r.supported.count(n) != 0) {
        for (float v : x) EXPECT_EQ(v, 0.0f) << n;
        continue;
      }
      V force{}, moment{};
      for (int e : es) {
        const V f = r.OnNode(r.Sections(c, e), e, n, 0), m = r.OnNode(r.Sections(c, e), e, n, 1);
        for (std::size_t k = 0; k < 3; ++k) force[k] += f[k], moment[k] += m[k];
      }
      // K x at the node is minus what the elements put on it.
      for (std::size_t k = 0; k < 3; ++k) work -= x[k] * force[k];
      const double inertia = w * w * mz.at(n) * x[2];
      EXPECT_NEAR(-force[2], inertia, 2e-3 * w * w * mz.at(n) * largest + 1e-6) << n;
      for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(moment[k], 0.0, 1e-3 * w * w * 1e5) << n << " " << k;
      gz += mz.at(n) * x[2];
    }
    EXPECT_NEAR(work, w * w, 1e-3 * w * w);
    EXPECT_NEAR(g[4], gz, 1e-3 * std::sqrt(std::fabs(gz) * 1e6) + 1e-3 * std::fabs(gz));
  }
}

// A jacket of 120 members with three directions of eight wave frequencies
// and its first mode.  Each case is complex and named by its direction
// (code 5, radians) and frequency (code 7); the frequencies of a direction
// rise from 0.2 rad/s, one of them the first natural frequency.  The real
// and the imaginary forces keep every beam in balance, and a wave along
// the jacket's axis of symmetry pushes nothing across it.
TEST(GeneratedDynamics, WaveFrequencyCasesCarryTheTransferOfTheWaves) {
  const jacket::Model model = Made(120, 2, {.frequencyDirections = 3, .frequencies = 8, .modes = 1});
  const Read r(model);
  ASSERT_EQ(r.cases.size(), 2u + 24u + 1u);
  const double w1 = r.cases.at(27)[8];
  for (int d = 0; d < 3; ++d) {
    const double heading = 120.0 * d * kPi / 180;
    bool natural = false;
    double previous = 0;
    for (int f = 0; f < 8; ++f) {
      const int c = 3 + 8 * d + f;
      SCOPED_TRACE(c);
      const std::vector<float>& rc = r.cases.at(c);
      ASSERT_EQ(rc.size(), 12u);
      EXPECT_EQ(rc[3], 0.0f);
      EXPECT_EQ(rc[4], 1.0f);  // complex
      EXPECT_EQ(rc[5], 2.0f);
      EXPECT_EQ(rc[6], 5.0f);
      EXPECT_NEAR(rc[8], heading, 1e-6);
      EXPECT_EQ(rc[9], 7.0f);
      const double w = rc[11];
      EXPECT_GT(w, previous);
      if (f == 0) {
        EXPECT_NEAR(w, 0.2, 1e-6);
      }
      natural = natural || std::fabs(w - w1) < 1e-5 * w1;
      previous = w;
      ASSERT_EQ(r.forces.at({c, 1}).size(), 24u);
      for (int part = 0; part < 2; ++part) {
        double big = 0;
        for (const auto& [e, L] : r.length)
          for (double v : r.Sections(c, e, part)) big = std::max(big, std::fabs(v));
        for (const auto& [e, L] : r.length) {
          const std::array<double, 12> s = r.Sections(c, e, part);
          for (std::size_t k = 0; k < 4; ++k) ASSERT_NEAR(s[k], s[6 + k], 1e-5 * big) << e;
          ASSERT_NEAR(s[10], s[4] + L * s[2], 1e-5 * big * L) << e;
          ASSERT_NEAR(s[11], s[5] - L * s[1], 1e-5 * big * L) << e;
        }
        const V b = r.Base(c, part);
        const double along = b[0] * std::cos(heading) + b[1] * std::sin(heading);
        const double across = -b[0] * std::sin(heading) + b[1] * std::cos(heading);
        // The jacket is symmetric about the x axis: a wave along it pushes
        // nothing across.
        if (d == 0) {
          EXPECT_NEAR(across, 0.0, 1e-3 * std::hypot(along, across) + 1e-3);
        }
      }
    }
    EXPECT_TRUE(natural) << d;
  }
}

// The response to a wave peaks at a natural frequency that the wave
// excites: a jacket of 300 members under a wave from 0 degrees at 24
// frequencies, two of them its two lowest natural frequencies, its sways
// across y and along x; the amplitude of the horizontal force into the
// sea bed at the frequency of the sway along x is more than twice that at
// the frequencies next to it.
TEST(GeneratedDynamics, TheTransferPeaksAtTheNaturalFrequency) {
  const jacket::Model model = Made(300, 1, {.frequencyDirections = 1, .frequencies = 24, .modes = 2});
  const Read r(model);
  // The sway along x of the two: the larger modal load factor in x.
  const int sway = std::fabs(r.factors.at(26)[2]) > std::fabs(r.factors.at(27)[2]) ? 26 : 27;
  const double w1 = r.cases.at(sway)[8];
  std::vector<double> amplitude;
  int peak = -1;
  for (int c = 2; c <= 25; ++c) {
    const V re = r.Base(c, 0), im = r.Base(c, 1);
    amplitude.push_back(std::hypot(std::hypot(re[0], im[0]), std::hypot(re[1], im[1])));
    if (std::fabs(r.cases.at(c)[11] - w1) < 1e-5 * w1) peak = c - 2;
  }
  ASSERT_GT(peak, 0);
  ASSERT_LT(peak, 23);
  EXPECT_GT(amplitude[static_cast<std::size_t>(peak)], 2 * amplitude[static_cast<std::size_t>(peak - 1)]);
  EXPECT_GT(amplitude[static_cast<std::size_t>(peak)], 2 * amplitude[static_cast<std::size_t>(peak + 1)]);
}

// Deterministic waves of 20, 13.3 and 6.7 m from 0 and 180 degrees in four
// steps each, and time series of 12 steps of half a second from 0 and 180
// degrees: real cases with their attributes (direction, and height or
// time); those from 0 degrees push the jacket along the wave only.
TEST(GeneratedDynamics, WaveHeightsAndTimeHistoriesCarryTheirAttributes) {
  struct Kind {
    jacket::Dynamics dyn;
    int cases;
    float code;                // of the second attribute
    std::vector<float> value;  // of each case in turn, repeating
    std::vector<float> ids;    // identifications of the first attribute, by direction
    double step;               // degrees between directions
  };
  const Kind kinds[] = {
      {{.heightDirections = 2, .heights = 3, .heightSteps = 4}, 24, 6,
       {20, 20, 20, 20, 40.0f / 3, 40.0f / 3, 40.0f / 3, 40.0f / 3, 20.0f / 3, 20.0f / 3, 20.0f / 3, 20.0f / 3}, {0, 0}, 180},
      {{.seriesDirections = 2, .seriesSteps = 12}, 24, 2, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5}, {1, 2}, 180},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.code);
    const jacket::Model model = Made(60, 1, k.dyn);
    const Read r(model);
    ASSERT_EQ(r.cases.size(), 1u + static_cast<std::size_t>(k.cases));
    const std::size_t per = static_cast<std::size_t>(k.cases) / 2;
    double swing = 0;
    for (int c = 2; c <= 1 + k.cases; ++c) {
      SCOPED_TRACE(c);
      const std::size_t i = static_cast<std::size_t>(c - 2);
      const double heading = k.step * static_cast<double>(i / per) * kPi / 180;
      const std::vector<float>& rc = r.cases.at(c);
      ASSERT_EQ(rc.size(), 12u);
      EXPECT_EQ(rc[3], 0.0f);
      EXPECT_EQ(rc[4], 0.0f);
      EXPECT_EQ(rc[5], 2.0f);
      EXPECT_EQ(rc[6], 5.0f);
      EXPECT_EQ(rc[7], k.ids[i / per]);
      EXPECT_NEAR(rc[8], heading, 1e-6);
      EXPECT_EQ(rc[9], k.code);
      EXPECT_NEAR(rc[11], k.value[i % per], 1e-5);
      const V b = r.Base(c);
      const double along = b[0] * std::cos(heading) + b[1] * std::sin(heading);
      const double across = -b[0] * std::sin(heading) + b[1] * std::cos(heading);
      if (heading == 0) {
        EXPECT_NEAR(across, 0.0, 1e-3 * std::fabs(along) + 1.0);
      }
      swing = std::max(swing, std::fabs(along));
    }
    EXPECT_GT(swing, 1e4);
  }
}

TEST(GeneratedDynamics, CountsOutsideTheToolsRangeAreRefused) {
  struct Case {
    jacket::Dynamics dyn;
    std::string error;
  };
  const Case cases[] = {
      {{.frequencyDirections = 37, .frequencies = 10}, "the number of wave directions must be from 1 to 36"},
      {{.frequencyDirections = 4, .frequencies = 1}, "the number of wave frequencies must be from 2 to 359"},
      {{.heightDirections = 2, .heights = 11, .heightSteps = 4}, "the number of wave heights must be from 1 to 10"},
      {{.heightDirections = 2, .heights = 3, .heightSteps = 37}, "the number of steps through a wave must be from 2 to 36"},
      // A series of ten steps would not be taken for a time history.
      {{.seriesDirections = 2, .seriesSteps = 10}, "the number of time steps must be from 11 to 2000"},
      {{.modes = 51}, "the number of eigen modes must be from 1 to 50"},
      {{.frequencyDirections = 2, .frequencies = 5, .heightDirections = 2, .heights = 2, .heightSteps = 4},
       "wave frequencies, wave heights and time histories go into files of their own"},
      {{.frequencyDirections = 36, .frequencies = 359}, "members times load cases must be at most 3000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    jacket::Model m;
    std::string error;
    EXPECT_FALSE(jacket::Generate(c.error.find("members times") == 0 ? 300 : 60, 1, c.dyn, m, error));
    EXPECT_EQ(error, c.error);
  }
}


// The wind cases of a wind fatigue run: three per direction (along,
// lateral, vertical) after the static load cases and before the modes,
// each with its wind attributes; line loads on every member at or above
// the still water of 0.5 rho Cd D U(z)^2 (Cd 1.2, U = 30 (z / 10)^0.125
// at the member's middle and at least 1 m up, the lateral and vertical
// components a half and a quarter of it), and element forces that carry
// them into the sea bed.
struct LineLoads {
  explicit LineLoads(const jacket::Model& m) {
    for (const jacket::Record& r : m.records) {
      const auto i = [&](std::size_t k) { return static_cast<int>(std::lround(r.words[k])); };
      if (r.group == "GPIPE") diameter[i(1)] = r.words[3];
      if (r.group != "BELOAD1") continue;
      EXPECT_EQ(i(8), 6);
      EXPECT_EQ(std::vector<float>(r.words.begin() + 10, r.words.begin() + 13),
                std::vector<float>(r.words.begin() + 13, r.words.begin() + 16));
      q[{i(1), i(5)}] = {r.words[10], r.words[11], r.words[12]};
    }
  }
  std::map<int, double> diameter;
  std::map<std::pair<int, int>, V> q;  // by (case, element)
};

TEST(GeneratedDynamics, WindCasesLoadTheMembersAboveTheWaterAndReachTheSeaBed) {
  const jacket::Model model = Made(120, 1, {.modes = 2, .windDirections = 2});
  const Read r(model);
  const LineLoads l(model);
  ASSERT_EQ(r.cases.size(), 9u);
  for (int c = 2; c <= 7; ++c) EXPECT_EQ(r.cases.at(c)[3], 10.0f) << c;
  for (int c : {8, 9}) EXPECT_EQ(r.cases.at(c)[3], 1.0f) << c;
  // Attributes after the count in word 6: the first case of a direction
  // is marked (11), then speed, component and heading, level, exponent.
  EXPECT_EQ(std::vector<float>(r.cases.at(2).begin() + 5, r.cases.at(2).end()),
            (std::vector<float>{5, 11, 1, 0, 12, 0, 30, 13, 1, 0, 14, 0, 10, 15, 0, 0.125f}));
  EXPECT_EQ(std::vector<float>(r.cases.at(3).begin() + 5, r.cases.at(3).begin() + 9),
            (std::vector<float>{4, 12, 0, 30}));
  EXPECT_EQ(r.cases.at(5)[13], 1.0f);
  EXPECT_FLOAT_EQ(r.cases.at(5)[14], static_cast<float>(kPi));
  // Every member at or above the water, and only those, carry a load.
  std::size_t above = 0;
  for (const auto& [e, n] : r.ends) {
    const bool dry = r.node.at(n[0])[2] >= 0 && r.node.at(n[1])[2] >= 0;
    above += dry ? 1 : 0;
    EXPECT_EQ(l.q.count({2, e}), dry ? 1u : 0u) << e;
  }
  ASSERT_GT(above, 0u);
  const std::array<V, 3> to = {V{1, 0, 0}, V{0, 1, 0}, V{0, 0, 1}};
  const double share[] = {1.0, 0.5, 0.25};
  for (int g = 0; g < 3; ++g) {
    const int c = 2 + g;
    V total{};
    for (const auto& [key, q] : l.q) {
      if (key.first != c) continue;
      const int e = key.second;
      const double z = std::max(1.0, (r.node.at(r.ends.at(e)[0])[2] + r.node.at(r.ends.at(e)[1])[2]) / 2);
      const double u = 30.0 * std::pow(z / 10.0, 0.125);
      const double want = 0.5 * 1.225 * 1.2 * l.diameter.at(r.ref.at(e)[1]) * u * u * share[g];
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(q[k], want * to[static_cast<std::size_t>(g)][k], 1e-3 * want) << c << " " << e;
        total[k] += q[k] * r.length.at(e);
      }
    }
    // What the loads put on the frame goes into the sea bed.
    const V base = r.Base(c);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(base[k], total[k], 2e-3 * std::sqrt(Dot(total, total))) << c << k;
  }
  // The second direction blows from 180 degrees.
  EXPECT_LT(l.q.begin()->second[0] * l.q.at({5, l.q.begin()->first.second})[0], 0.0);
  EXPECT_EQ(r.shapes.count({8, 1}), 1u);
}

TEST(GeneratedDynamics, WindDirectionsAreCounted) {
  jacket::Model m;
  std::string error;
  EXPECT_FALSE(jacket::Generate(120, 1, {.windDirections = 7}, m, error));
  EXPECT_EQ(error, "the number of wind directions must be from 1 to 6");
}

std::string Sample() {
  const char* src = std::getenv("KV_SOURCE_DIR");
  return std::string(src != nullptr ? src : ".") + "/examples/jacket.txt";
}

TEST(SampleDynamics, TheSampleJacketTakesModesAndWindCases) {
  jacket::Model plain, windy;
  std::string error;
  ASSERT_TRUE(jacket::ReadDescriptionFile(Sample(), plain, error)) << error;
  ASSERT_TRUE(jacket::ReadDescriptionFile(Sample(), {.modes = 2, .windDirections = 1}, windy, error)) << error;
  const Read p(plain), w(windy);
  const std::size_t n = p.cases.size();
  ASSERT_EQ(w.cases.size(), n + 5);
  for (std::size_t c = n + 1; c <= n + 3; ++c) EXPECT_EQ(w.cases.at(static_cast<int>(c))[3], 10.0f);
  for (std::size_t c = n + 4; c <= n + 5; ++c) EXPECT_EQ(w.cases.at(static_cast<int>(c))[3], 1.0f);
  EXPECT_EQ(w.shapes.count({static_cast<int>(n + 4), 1}), 1u);
  EXPECT_TRUE(LineLoads(plain).q.empty());
  // The sample's still water lies 3 m below the top (the sea bed at -50 m,
  // 47 m of water): each wind case carries the depth (8) and the sea bed
  // (17) after its profile.
  EXPECT_EQ(std::vector<float>(w.cases.at(static_cast<int>(n + 1)).begin() + 5, w.cases.at(static_cast<int>(n + 1)).end()),
            (std::vector<float>{7, 11, 1, 0, 12, 0, 30, 13, 1, 0, 14, 0, 10, 15, 0, 0.125f, 8, 0, 47, 17, 0, -50}));
  EXPECT_EQ(std::vector<float>(w.cases.at(static_cast<int>(n + 3)).end() - 6, w.cases.at(static_cast<int>(n + 3)).end()),
            (std::vector<float>{8, 0, 47, 17, 0, -50}));
  // Only the braces of the top (z = 0) stand above it, the legs reach
  // into the water; the drag on a brace of 0.8 m is that of the wind 3 m
  // above the still water: 0.5 x 1.225 x 1.2 x 0.8 x (30 (0.3)^0.125)^2
  // = 391.65 N/m along the wind, half of it across, a quarter upwards.
  const LineLoads l(windy);
  const double share[] = {1.0, 0.5, 0.25};
  for (int e = 1; e <= 8; ++e)
    for (int g = 0; g < 3; ++g) {
      const int c = static_cast<int>(n) + 1 + g;
      ASSERT_EQ(l.q.count({c, e}), e >= 5 ? 1u : 0u) << e;
      if (e < 5) continue;
      const V& q = l.q.at({c, e});
      EXPECT_NEAR(q[static_cast<std::size_t>(g)], 391.65 * share[g], 0.01) << c << " " << e;
      EXPECT_NEAR(std::sqrt(Dot(q, q)), 391.65 * share[g], 0.01) << c << " " << e;
    }
  // The described cases keep their forces.
  for (const auto& [key, f] : p.forces) EXPECT_EQ(w.forces.at(key), f);
  // The wind module reads wind cases that carry a water depth as one
  // direction at each depth: the sample takes one direction.
  EXPECT_FALSE(jacket::ReadDescriptionFile(Sample(), {.modes = 2, .windDirections = 2}, windy, error));
  EXPECT_EQ(error, "a description with its still water takes one wind direction");
  // The wave cases of a described frame, as of a generated jacket, go
  // into files of their own.
  EXPECT_TRUE(jacket::ReadDescriptionFile(Sample(), {.frequencyDirections = 1, .frequencies = 4}, windy, error))
      << error;
  EXPECT_FALSE(jacket::ReadDescriptionFile(
      Sample(), {.frequencyDirections = 1, .frequencies = 4, .heightDirections = 1, .heights = 1, .heightSteps = 2},
      windy, error));
  EXPECT_EQ(error, "wave frequencies, wave heights and time histories go into files of their own");
}

}  // namespace jacket_dynamics
