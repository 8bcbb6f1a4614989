// Generated jackets: the members and load cases asked for, a frame that
// stands on its supports, element forces that keep every beam and every
// joint in balance and carry the loads into the sea bed, and sizes outside
// what the tool makes refused with the reason.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/velkor/results/results_fixture.h"
#include "tools/jacket/jacket.h"
#include "velkor/results/results.h"

namespace velkor::test {
namespace {

using V = std::array<double, 3>;

V Sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V Cross(const V& a, const V& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double Norm(const V& a) { return std::sqrt(Dot(a, a)); }

// The model's records read by group and first reference, as a reader of
// the file would see them.
struct Frame {
  explicit Frame(const jacket::Model& m) {
    for (const jacket::Record& r : m.records) {
      ++count[r.group];
      const std::vector<float>& w = r.words;
      if (r.group == "GCOORD") node[static_cast<int>(w[1])] = {w[2], w[3], w[4]};
      if (r.group == "GELMNT1") ends[static_cast<int>(w[2])] = {static_cast<int>(w[5]), static_cast<int>(w[6])};
      if (r.group == "GELREF1") ref[static_cast<int>(w[1])] = {static_cast<int>(w[2]), static_cast<int>(w[9]), static_cast<int>(w[12])};
      if (r.group == "GUNIVEC") axis[static_cast<int>(w[1])] = {w[2], w[3], w[4]};
      if (r.group == "BNBCD") supported.insert(static_cast<int>(w[1]));
      if (r.group == "GBEAMG") area[static_cast<int>(w[1])] = w[3];
      if (r.group == "MISOSEL") density[static_cast<int>(w[1])] = w[4];
      if (r.group == "RVFORCES") forces[{static_cast<int>(w[1]), static_cast<int>(w[2])}] = std::vector<float>(w.begin() + 5, w.end());
    }
    for (const auto& [e, n] : ends) {
      const V d = Sub(node[n[1]], node[n[0]]);
      const double L = Norm(d);
      const V x{d[0] / L, d[1] / L, d[2] / L};
      const V& u = axis[ref[e][2]];
      V z = Sub(u, {Dot(u, x) * x[0], Dot(u, x) * x[1], Dot(u, x) * x[2]});
      const double zl = Norm(z);
      z = {z[0] / zl, z[1] / zl, z[2] / zl};
      axes[e] = {x, Cross(z, x), z};
      length[e] = L;
    }
  }
  std::map<std::string, int> count;
  std::map<int, V> node;
  std::map<int, std::array<int, 2>> ends;
  std::map<int, std::array<int, 3>> ref;  // material, section, axis
  std::map<int, V> axis;
  std::set<int> supported;
  std::map<int, double> area, density;
  std::map<std::pair<int, int>, std::vector<float>> forces;  // N Vy Vz T My Mz at end 1, at end 2
  std::map<int, std::array<V, 3>> axes;
  std::map<int, double> length;
};

TEST(GeneratedJacket, HasTheMembersAndCasesAskedForOnASoundFrame) {
  struct Size {
    int members, cases;
  };
  for (const Size s : {Size{36, 1}, Size{37, 2}, Size{300, 5}, Size{997, 3}, Size{2000, 2}}) {
    SCOPED_TRACE(std::to_string(s.members) + " x " + std::to_string(s.cases));
    jacket::Model m;
    std::string error;
    ASSERT_TRUE(jacket::Generate(s.members, s.cases, m, error)) << error;
    const Frame f(m);
    EXPECT_EQ(m.elements, s.members);
    EXPECT_EQ(m.cases, s.cases);
    EXPECT_EQ(f.count.at("GELMNT1"), s.members);
    EXPECT_EQ(f.count.at("GELREF1"), s.members);
    EXPECT_EQ(f.count.at("RDPOINTS"), s.members);
    EXPECT_EQ(f.count.at("RDRESREF"), s.cases);
    EXPECT_EQ(f.count.at("RVFORCES"), s.members * s.cases);
    EXPECT_EQ(f.count.at("GNODE"), m.nodes);
    EXPECT_EQ(f.count.at("MISOSEL"), 2);
    EXPECT_EQ(f.count.at("GPIPE"), 7);
    // Every node is used, none twice at one place, no beam without length.
    std::map<int, int> members;
    for (const auto& [e, n] : f.ends) {
      ++members[n[0]], ++members[n[1]];
      EXPECT_GT(f.length.at(e), 0.5) << e;
    }
    EXPECT_EQ(static_cast<int>(members.size()), m.nodes);
    std::set<std::array<long, 3>> places;
    for (const auto& [n, x] : f.node) places.insert({std::lround(x[0] * 100), std::lround(x[1] * 100), std::lround(x[2] * 100)});
    EXPECT_EQ(static_cast<int>(places.size()), m.nodes);
    for (const auto& [n, k] : members) EXPECT_LE(k, 80) << n;
    // It stands on at least four legs, fixed at the sea bed, its lowest level.
    double bottom = 0;
    for (const auto& [n, x] : f.node) bottom = std::min(bottom, x[2]);
    std::set<int> seabed;
    for (const auto& [n, x] : f.node)
      if (x[2] < bottom + 1e-3) seabed.insert(n);
    EXPECT_GE(seabed.size(), 4u);
    EXPECT_EQ(f.supported, seabed);
  }
}

// The forces of a jacket of 400 members in 14 cases: the dead load, the
// live load and storms from each of the twelve directions.
class GeneratedForces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model_ = new jacket::Model;
    std::string error;
    ASSERT_TRUE(jacket::Generate(400, 14, *model_, error)) << error;
    frame_ = new Frame(*model_);
  }
  static void TearDownTestSuite() {
    delete frame_;
    delete model_;
  }
  // The force (0) or moment (1) that element E puts on node N in case C,
  // in the global axes.
  static V OnNode(int c, int e, int n, int what) {
    const std::vector<float>& s = frame_->forces.at({c, e});
    const auto& ax = frame_->axes.at(e);
    const bool end1 = frame_->ends.at(e)[0] == n;
    const double sign = end1 ? 1.0 : -1.0;
    V g{};
    const std::size_t at = (end1 ? 0 : 6) + 3 * static_cast<std::size_t>(what);
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t a = 0; a < 3; ++a) g[k] += sign * s[at + a] * ax[a][k];
    return g;
  }
  // The largest section force of case C, for the tolerances.
  static double Largest(int c) {
    double big = 0;
    for (const auto& [key, s] : frame_->forces)
      if (key.first == c)
        for (std::size_t k = 0; k < 3; ++k) big = std::max({big, std::fabs(static_cast<double>(s[k])), std::fabs(static_cast<double>(s[6 + k]))});
    return big;
  }
  static jacket::Model* model_;
  static Frame* frame_;
};
jacket::Model* GeneratedForces::model_ = nullptr;
Frame* GeneratedForces::frame_ = nullptr;

TEST_F(GeneratedForces, EveryBeamIsInBalance) {
  for (int c = 1; c <= 14; ++c) {
    const double tol = 1e-5 * Largest(c);
    for (const auto& [e, L] : frame_->length) {
      const std::vector<float>& s = frame_->forces.at({c, e});
      for (std::size_t k = 0; k < 4; ++k) ASSERT_NEAR(s[k], s[6 + k], tol) << c << " " << e << " " << k;
      ASSERT_NEAR(s[10], s[4] + L * s[2], tol * L) << c << " " << e;
      ASSERT_NEAR(s[11], s[5] - L * s[1], tol * L) << c << " " << e;
    }
  }
}

TEST_F(GeneratedForces, JointsBalanceAndTheLoadsReachTheSeaBed) {
  std::map<int, std::vector<int>> at;
  for (const auto& [e, n] : frame_->ends) at[n[0]].push_back(e), at[n[1]].push_back(e);
  double deck = -1e9;
  for (const auto& [n, x] : frame_->node) deck = std::max(deck, x[2]);
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const auto& [n, x] : frame_->node)
    if (x[2] > deck - 1e-3) x0 = std::min(x0, x[0]), x1 = std::max(x1, x[0]), y0 = std::min(y0, x[1]), y1 = std::max(y1, x[1]);
  const double deckArea = (x1 - x0) * (y1 - y0);
  // The steel's weight, half of each beam at each end that is not held.
  double steel = 0;
  for (const auto& [e, n] : frame_->ends) {
    const auto& r = frame_->ref.at(e);
    const double w = frame_->density.at(r[0]) * 9.81 * frame_->area.at(r[1]) * frame_->length.at(e) / 2;
    for (int k : n) steel += frame_->supported.count(k) != 0 ? 0.0 : w;
  }
  for (int c = 1; c <= 14; ++c) {
    SCOPED_TRACE(c);
    const double tol = 1e-5 * Largest(c);
    V base{};
    for (const auto& [n, es] : at) {
      V force{}, moment{};
      for (int e : es) {
        const V f = OnNode(c, e, n, 0), m = OnNode(c, e, n, 1);
        for (std::size_t k = 0; k < 3; ++k) force[k] += f[k], moment[k] += m[k];
      }
      if (frame_->supported.count(n) != 0) {
        for (std::size_t k = 0; k < 3; ++k) base[k] += force[k];
        continue;
      }
      // No moments stand at the joints; below the deck only the weight
      // acts in the dead and live cases (nothing at all in the live case),
      // and above the water only the weight in the storms.
      const double z = frame_->node.at(n)[2];
      for (std::size_t k = 0; k < 3; ++k) ASSERT_NEAR(moment[k], 0.0, tol * 10) << n << " " << k;
      if (c <= 2 || (z > 0 && z < deck - 1e-3)) {
        ASSERT_NEAR(force[0], 0.0, tol) << n;
        ASSERT_NEAR(force[1], 0.0, tol) << n;
      }
      if (c == 2 && z < deck - 1e-3) {
        ASSERT_NEAR(force[2], 0.0, tol) << n;
      }
    }
    // What the legs put into the sea bed.
    const double dead = steel + 10e3 * deckArea, live = 5e3 * deckArea;
    if (c == 1) {
      EXPECT_NEAR(base[2], -dead, 1e-4 * dead);
    }
    if (c == 2) {
      EXPECT_NEAR(base[2], -live, 1e-4 * live);
    }
    if (c >= 3) {
      EXPECT_NEAR(base[2], -(dead + live), 1e-4 * dead);
      // The storm pushes the jacket along its direction.
      const double theta = 30.0 * (c - 3) * M_PI / 180;
      const double h = std::hypot(base[0], base[1]);
      EXPECT_GT(h, 1e5);
      EXPECT_NEAR(base[0] / h, std::cos(theta), 1e-4);
      EXPECT_NEAR(base[1] / h, std::sin(theta), 1e-4);
    } else {
      EXPECT_NEAR(base[0], 0.0, 1e-6 * dead);
      EXPECT_NEAR(base[1], 0.0, 1e-6 * dead);
    }
  }
}

// The sections are those of a sound design: every one works, none is
// near its yield stress under the worst case.
TEST_F(GeneratedForces, StressesStayWellBelowYield) {
  std::map<int, double> section, modulus, yield, worst;
  for (const jacket::Record& r : model_->records) {
    if (r.group == "GBEAMG") modulus[static_cast<int>(r.words[1])] = r.words[9];
    if (r.group == "MISOSEL") yield[static_cast<int>(r.words[1])] = r.words[8];
  }
  for (const auto& [key, s] : frame_->forces) {
    const auto& r = frame_->ref.at(key.second);
    for (std::size_t end : {0u, 6u}) {
      const double u = (std::fabs(s[end]) / frame_->area.at(r[1]) + std::hypot(s[end + 4], s[end + 5]) / modulus.at(r[1])) /
                       yield.at(r[0]);
      worst[r[1]] = std::max(worst[r[1]], u);
    }
  }
  ASSERT_EQ(worst.size(), 7u);
  for (const auto& [s, u] : worst) {
    EXPECT_GT(u, 0.01) << s;
    EXPECT_LT(u, 0.5) << s;
  }
}

TEST_F(GeneratedForces, CasesAreNamedAndDescribed) {
  std::vector<std::pair<std::string, std::string>> got;
  for (const jacket::TextRecord& t : model_->texts)
    if (t.group == "TDLOAD") got.emplace_back(t.name, t.lines.at(0).substr(0, t.lines.at(0).find_last_not_of(' ') + 1));
  ASSERT_EQ(got.size(), 14u);
  EXPECT_EQ(got[0].first, "DEAD    ");
  EXPECT_EQ(got[1].first, "LIVE    ");
  EXPECT_EQ(got[2], std::make_pair(std::string("S0001   "), std::string("Storm from 0 degrees, wave height 4 m, with dead and live loads")));
  EXPECT_EQ(got[13], std::make_pair(std::string("S0012   "), std::string("Storm from 330 degrees, wave height 4 m, with dead and live loads")));
}

TEST(GeneratedJacket, SizesOutsideTheToolsRangeAreRefused) {
  struct Case {
    int members, cases;
    std::string error;
  };
  const std::string members = "the number of members must be from 36 to 10000";
  const std::string cases = "the number of load cases must be from 1 to 1000";
  for (const Case& c : {Case{35, 1, members}, Case{0, 1, members}, Case{-5, 1, members}, Case{10001, 1, members},
                        Case{36, 0, cases}, Case{36, 1001, cases},
                        Case{10000, 301, "members times load cases must be at most 3000000"}}) {
    SCOPED_TRACE(std::to_string(c.members) + " x " + std::to_string(c.cases));
    jacket::Model m;
    std::string error;
    EXPECT_FALSE(jacket::Generate(c.members, c.cases, m, error));
    EXPECT_EQ(error, c.error);
  }
}

// A generated file reads back through the readers with its counts.
class GeneratedFile : public ResultsTest {};

TEST_F(GeneratedFile, ReadsBackWithItsCounts) {
  jacket::Model m;
  std::string error;
  ASSERT_TRUE(jacket::Generate(120, 4, m, error)) << error;
  Qiftol(1);
  ASSERT_EQ(jacket::WriteResults(m, "GEN", error), 0) << error;
  ASSERT_EQ(Open73(1, "GEN.QIN", "READ"), "RESULTS");
  int ref = 0, ierr = -1;
  CSEL73(ref, ierr);
  ASSERT_EQ(ierr, 0);
  struct Count {
    const char* group;
    int records;
  };
  for (const Count c : {Count{"GELMNT1", 120}, Count{"GNODE", m.nodes}, Count{"RDRESREF", 4}, Count{"RVFORCES", 480}}) {
    int nrec = 0, nref = 0;
    std::array<int, 3> iref{};
    GNRC73(c.group, nrec, iref, nref, ierr);
    EXPECT_EQ(ierr, 0) << c.group;
    EXPECT_EQ(nrec, c.records) << c.group;
  }
  std::vector<float> w(40);
  int nwg = 0;
  const std::array<int, 2> key{4, 120};
  GRES73("RVFORCES", nwg, key, 2, w, 40, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(std::vector<float>(w.begin(), w.begin() + nwg), m.records.back().words);
}

}  // namespace
}  // namespace velkor::test
