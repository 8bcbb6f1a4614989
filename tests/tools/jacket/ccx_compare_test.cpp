// The frame analysis of described and generated models held to an
// independent finite-element program, CalculiX (ccx): each model is
// written as its input, every member as eight quadratic beam elements
// (B32R, which the program expands into solid elements: shear deformation
// counts on its side, not in the slender beams of ours), and the two sets
// of answers are compared within the tolerances below:
//  - displacements: every node's translation within 3 % of the largest
//    translation of its case;
//  - reactions: every support's forces within 2 % of the largest
//    reaction of the case, and so the end forces of the members that stand
//    alone on a support, which carry them;
//  - the six lowest eigenfrequencies with the same masses lumped at the
//    nodes (the steel's and, of a generated jacket, the topsides') within
//    2 %.
// The member loads (self-weight, buoyancy, waves, line loads) are handed
// to the other program as the work-equivalent forces of its beam nodes.
// The Morison force on one pile in a wave is compared with its integral
// worked out by hand.  Without the program the test is skipped, unless
// CI=true, where it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/jacket/frame.h"
#include "tools/jacket/internal.h"

namespace jacket_ccx {

namespace fs = std::filesystem;
using jacket::detail::Description;
using jacket::detail::Vec;

constexpr int kPieces = 8;  // beam elements of the other program to a member

std::string Source() {
  const char* src = std::getenv("KV_SOURCE_DIR");
  return src != nullptr ? src : ".";
}

bool HaveCcx() { return std::system("command -v ccx >/dev/null 2>&1") == 0; }

// The description block of the guide's frame example.
std::string GuideDescription() {
  std::ifstream in(Source() + "/doc/guide.md");
  std::string line, text;
  bool open = false;
  while (std::getline(in, line)) {
    if (open && line.starts_with("```")) break;
    if (open) text += line + "\n";
    if (line.starts_with("```description")) open = true;
  }
  return text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Ours: displacements and reactions of every case, the lowest
// eigenfrequencies, the end forces of every element.
struct Ours {
  std::vector<std::vector<std::array<double, 6>>> u, r;
  std::vector<double> omega;
  std::vector<jacket::detail::Forces> forces;
};

Ours Analyse(Description& d, int modes) {
  Ours o;
  jacket::detail::SteelMasses(d);
  jacket::detail::Frame f;
  std::string error;
  EXPECT_TRUE(jacket::detail::Assemble(d, f, error)) << error;
  d.nodalResults = true;
  jacket::detail::CaseForces(f, d, o.forces);
  o.u = d.displacements;
  o.r = d.reactions;
  std::vector<double> mass(static_cast<std::size_t>(f.neq), 0.0);
  for (std::size_t n = 0; n < d.nodes.size(); ++n)
    for (std::size_t j = 0; j < 3; ++j)
      if (f.eqOf[6 * n + j] >= 0) mass[static_cast<std::size_t>(f.eqOf[6 * n + j])] = d.mass[n];
  std::vector<double> omega2;
  std::vector<std::vector<double>> shapes;
  EXPECT_TRUE(jacket::detail::LowestModes(f, mass, modes, omega2, shapes, error)) << error;
  for (double w2 : omega2) o.omega.push_back(std::sqrt(w2));
  return o;
}

// The other program's input of D: the static cases as steps, or the
// frequency step alone.
class Deck {
 public:
  explicit Deck(const Description& d) : d_(d) {
    for (std::size_t n = 0; n < d.nodes.size(); ++n) Node(d.nodes[n].x);
    for (std::size_t k = 0; k < d.elements.size(); ++k) Member(k);
  }

  std::string Write(bool frequencies, int modes) const {
    std::ostringstream s;
    s.precision(12);
    s << "*HEADING\nframe held to the independent program\n*NODE, NSET=NALL\n";
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      s << i + 1 << ", " << nodes_[i][0] << ", " << nodes_[i][1] << ", " << nodes_[i][2] << "\n";
    s << "*NSET, NSET=NOURS\n";
    for (std::size_t n = 1; n <= d_.nodes.size(); ++n) s << n << (n % 8 == 0 ? "\n" : ", ");
    s << "\n";
    int id = 0;
    for (std::size_t k = 0; k < d_.elements.size(); ++k) {
      for (const Piece& p : pieces_[k]) {
        s << "*ELEMENT, TYPE=B32R, ELSET=E" << k + 1 << (p.link ? "L" : "") << "\n"
          << ++id << ", " << p.a << ", " << p.m << ", " << p.b << "\n";
      }
    }
    // The masses of the nodes.
    if (frequencies)
      for (std::size_t n = 0; n < d_.nodes.size(); ++n) {
        if (!(d_.mass[n] > 0)) continue;
        s << "*ELEMENT, TYPE=MASS, ELSET=PM" << n + 1 << "\n" << ++id << ", " << n + 1 << "\n";
        s << "*MASS, ELSET=PM" << n + 1 << "\n" << d_.mass[n] << "\n";
      }
    // Springs to the ground on the translations, and those that stand
    // for the supports' held translations, whose forces are the
    // reactions (the other program's reactions at the nodes of its
    // expanded beams take in the constraints of their rotations).
    for (std::size_t n = 0; n < d_.nodes.size(); ++n)
      for (std::size_t j = 0; j < 3; ++j) {
        const double k = Spring(n, j);
        if (k == 0) continue;
        s << "*ELEMENT, TYPE=SPRING1, ELSET=SP" << n + 1 << "_" << j + 1 << "\n" << ++id << ", " << n + 1 << "\n";
        s << "*SPRING, ELSET=SP" << n + 1 << "_" << j + 1 << "\n" << j + 1 << "\n" << std::fixed << k << std::defaultfloat << "\n";
      }
    for (std::size_t m = 0; m < d_.materials.size(); ++m) {
      const auto& mt = d_.materials[m];
      s << "*MATERIAL, NAME=M" << m + 1 << "\n*ELASTIC\n" << mt.E << ", " << mt.nu << "\n*DENSITY\n1E-9\n";
    }
    // The rigid offsets, a thousand times stiffer than steel.
    s << "*MATERIAL, NAME=RIGID\n*ELASTIC\n2.1E14, 0.3\n*DENSITY\n1E-9\n";
    for (std::size_t k = 0; k < d_.elements.size(); ++k) {
      const auto& e = d_.elements[k];
      const auto& p = d_.pipes[static_cast<std::size_t>(e.section - 1)];
      Vec x{}, y{}, z{};
      double L = 0;
      jacket::detail::Axes(d_, e, x, y, z, L);
      if (e.hinge[0] || e.hinge[1]) ADD_FAILURE() << "the other program's beams take no pinned ends";
      s << "*BEAM SECTION, ELSET=E" << k + 1 << ", MATERIAL=M" << e.material;
      using Kind = jacket::detail::SectionKind;
      if (p.kind == Kind::kTube || p.kind == Kind::kCone) {
        const double dm = p.kind == Kind::kCone ? (p.dy + p.g[0]) / 2 : p.dy;
        s << ", SECTION=PIPE\n" << dm / 2 << ", " << p.t << "\n";
      } else if (p.kind == Kind::kBox) {
        // Width along the first axis (ours y), height along the second.
        s << ", SECTION=BOX\n" << p.g[4] << ", " << p.g[0] << ", " << p.g[1] << ", " << p.g[3] << ", " << p.g[1]
          << ", " << p.g[2] << "\n";
      } else if (p.kind == Kind::kBar) {
        s << ", SECTION=RECT\n" << p.g[1] << ", " << p.g[0] << "\n";
      } else {
        ADD_FAILURE() << "no such section in the other program";
      }
      s << y[0] << ", " << y[1] << ", " << y[2] << "\n";
      if (e.ecc[0] > 0 || e.ecc[1] > 0)
        s << "*BEAM SECTION, ELSET=E" << k + 1 << "L, MATERIAL=RIGID, SECTION=RECT\n0.5, 0.5\n"
          << y[0] << ", " << y[1] << ", " << y[2] << "\n";
    }
    s << "*BOUNDARY\n";
    for (std::size_t n = 0; n < d_.nodes.size(); ++n)
      if (d_.nodes[n].supported)
        for (std::size_t j = 3; j < 6; ++j)
          if (d_.nodes[n].codes[j] != 0) s << n + 1 << ", " << j + 1 << ", " << j + 1 << "\n";
    if (frequencies) {
      s << "*STEP\n*FREQUENCY\n" << modes << "\n*END STEP\n";
      return s.str();
    }
    for (std::size_t c = 1; c <= d_.cases.size(); ++c) {
      s << "*STEP\n*STATIC\n*CLOAD, OP=NEW\n";
      for (const auto& [node, f] : Loads(static_cast<int>(c)))
        for (std::size_t j = 0; j < 6; ++j)
          if (f[j] != 0) s << node << ", " << j + 1 << ", " << f[j] << "\n";
      s << "*NODE PRINT, NSET=NOURS\nU\n*END STEP\n";
    }
    return s.str();
  }

 private:
  // The stiffness of the spring on translation J of node N: its own, or
  // a held translation's, stiff enough to be a support.
  double Spring(std::size_t n, std::size_t j) const {
    const auto& node = d_.nodes[n];
    return node.supported && node.codes[j] != 0 ? kHeld : node.springs[j];
  }

 public:
  static constexpr double kHeld = 1e14;

  // The reactions of case C from the other program's displacements U:
  // the forces of the springs that stand for the supports.
  std::map<int, Vec> Reactions(const std::map<int, Vec>& u) const {
    std::map<int, Vec> r;
    for (std::size_t n = 0; n < d_.nodes.size(); ++n) {
      if (!d_.nodes[n].supported) continue;
      const auto it = u.find(static_cast<int>(n + 1));
      if (it == u.end()) continue;
      for (std::size_t j = 0; j < 3; ++j)
        if (d_.nodes[n].codes[j] != 0) r[static_cast<int>(n + 1)][j] = -kHeld * it->second[j];
    }
    return r;
  }

 private:
  struct Piece {
    int a, m, b;
    bool link = false;
  };

  int Node(const Vec& x) {
    nodes_.push_back(x);
    return static_cast<int>(nodes_.size());
  }

  // Element K as its pieces: a rigid link from each node to its offset
  // end, then the member's own pieces; the node of each parameter point.
  void Member(std::size_t k) {
    const auto& e = d_.elements[k];
    std::vector<Piece> pieces;
    const Vec& xa = d_.nodes[static_cast<std::size_t>(e.n1 - 1)].x;
    const Vec& xb = d_.nodes[static_cast<std::size_t>(e.n2 - 1)].x;
    const auto off = [&](int ecc) { return ecc > 0 ? d_.eccentricities[static_cast<std::size_t>(ecc - 1)] : Vec{}; };
    const Vec a = jacket::detail::Plus(xa, off(e.ecc[0])), b = jacket::detail::Plus(xb, off(e.ecc[1]));
    int start = e.n1, end = e.n2;
    if (e.ecc[0] > 0) {
      const int mid = Node(jacket::detail::Scaled(jacket::detail::Plus(xa, a), 0.5));
      start = Node(a);
      pieces.push_back({e.n1, mid, start, true});
    }
    int last = -1;
    if (e.ecc[1] > 0) {
      const int mid = Node(jacket::detail::Scaled(jacket::detail::Plus(xb, b), 0.5));
      last = Node(b);
      pieces.push_back({last, mid, e.n2, true});
      end = last;
    }
    std::vector<int> along{start};
    for (int i = 1; i < 2 * kPieces; ++i)
      along.push_back(Node(jacket::detail::Plus(a, jacket::detail::Scaled(jacket::detail::Minus(b, a),
                                                                          static_cast<double>(i) / (2 * kPieces)))));
    along.push_back(end);
    for (int i = 0; i < kPieces; ++i)
      pieces.push_back({along[static_cast<std::size_t>(2 * i)], along[static_cast<std::size_t>(2 * i + 1)],
                        along[static_cast<std::size_t>(2 * i + 2)]});
    pieces_.push_back(pieces);
    along_.push_back(along);
  }

  // The forces of case C at the nodes: those of ours, and the member
  // loads as the work-equivalent forces of each piece's three nodes.
  std::map<int, std::array<double, 6>> Loads(int c) const {
    std::map<int, std::array<double, 6>> out;
    for (const auto* map : {&d_.loads, &d_.moments})
      for (auto it = map->lower_bound({c, 0}); it != map->end() && it->first.first == c; ++it)
        for (std::size_t j = 0; j < 3; ++j) out[it->first.second][j + (map == &d_.moments ? 3 : 0)] += it->second[j];
    for (const auto& l : d_.memberLoads) {
      if (l.resultCase != c) continue;
      const std::vector<int>& along = along_[static_cast<std::size_t>(l.element - 1)];
      Vec x{}, y{}, z{};
      double L = 0;
      jacket::detail::Axes(d_, d_.elements[static_cast<std::size_t>(l.element - 1)], x, y, z, L);
      const auto put = [&](double s, const Vec& f) {
        const int i = std::clamp(static_cast<int>(s * kPieces), 0, kPieces - 1);
        const double xi = 2 * (s * kPieces - i) - 1;
        const double n[3] = {xi * (xi - 1) / 2, 1 - xi * xi, xi * (xi + 1) / 2};
        for (int j = 0; j < 3; ++j)
          for (std::size_t g = 0; g < 3; ++g) out[along[static_cast<std::size_t>(2 * i + j)]][g] += n[j] * f[g];
      };
      if (l.point) {
        put(l.s1, l.q1);
        continue;
      }
      // Fine steps, each a force of the intensity there.
      constexpr int kSteps = 400;
      for (int i = 0; i < kSteps; ++i) {
        const double t = (i + 0.5) / kSteps, s = l.s1 + t * (l.s2 - l.s1);
        put(s, jacket::detail::Scaled(jacket::detail::Plus(jacket::detail::Scaled(l.q1, 1 - t),
                                                           jacket::detail::Scaled(l.q2, t)),
                                      (l.s2 - l.s1) * L / kSteps));
      }
    }
    return out;
  }

  const Description& d_;
  std::vector<Vec> nodes_;
  std::vector<std::vector<Piece>> pieces_;
  std::vector<std::vector<int>> along_;
};

// The other program's answers, read from its .dat file.
struct Theirs {
  std::vector<std::map<int, Vec>> u, rf;  // by step
  std::vector<double> omega;
};

Theirs ReadDat(const std::string& text) {
  Theirs t;
  std::istringstream in(text);
  std::string line;
  std::map<int, Vec>* into = nullptr;
  bool eigen = false;
  while (std::getline(in, line)) {
    if (line.find("displacements (vx,vy,vz)") != std::string::npos) {
      t.u.emplace_back();
      into = &t.u.back();
      continue;
    }
    if (line.find("forces (fx,fy,fz)") != std::string::npos) {
      t.rf.emplace_back();
      into = &t.rf.back();
      continue;
    }
    if (line.find("E I G E N V A L U E   O U T P U T") != std::string::npos) {
      eigen = true;
      into = nullptr;
      continue;
    }
    if (line.find("P A R T I C I P A T I O N") != std::string::npos) eigen = false;
    std::istringstream w(line);
    if (eigen) {
      int mode = 0;
      double value = 0, rad = 0;
      if (w >> mode >> value >> rad) t.omega.push_back(rad);
      continue;
    }
    if (into == nullptr) continue;
    int node = 0;
    Vec v{};
    if (w >> node >> v[0] >> v[1] >> v[2]) (*into)[node] = v;
  }
  return t;
}

Theirs RunCcx(const Deck& deck, bool frequencies, int modes, const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("kv_ccx_" + name + "_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "model.inp") << deck.Write(frequencies, modes);
  const std::string cmd = "cd '" + dir.string() + "' && ccx -i model > ccx.log 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile((dir / "ccx.log").string());
  const std::string log = ReadFile((dir / "ccx.log").string());
  EXPECT_EQ(log.find("*ERROR"), std::string::npos) << log;
  Theirs t = ReadDat(ReadFile((dir / "model.dat").string()));
  fs::remove_all(dir);
  return t;
}

void Compare(Description d, const std::string& name, int modes) {
  SCOPED_TRACE(name);
  const Ours ours = Analyse(d, modes);
  const Deck deck(d);
  const Theirs statics = RunCcx(deck, false, modes, name);
  ASSERT_EQ(statics.u.size(), d.cases.size());
  for (std::size_t c = 0; c < d.cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c + 1));
    double largest = 0, worst = 0;
    for (const auto& [n, v] : statics.u[c]) largest = std::max(largest, std::sqrt(jacket::detail::Dot(v, v)));
    ASSERT_GT(largest, 0);
    int at = 0;
    for (const auto& [n, v] : statics.u[c]) {
      const auto& mine = ours.u[c][static_cast<std::size_t>(n - 1)];
      for (std::size_t j = 0; j < 3; ++j)
        if (std::fabs(mine[j] - v[j]) / largest > worst) worst = std::fabs(mine[j] - v[j]) / largest, at = n;
    }
    EXPECT_LT(worst, 0.03) << "largest translation " << largest << ", node " << at;
    const std::map<int, Vec> rf = deck.Reactions(statics.u[c]);
    double reaction = 0;
    for (const auto& [n, v] : rf) reaction = std::max(reaction, std::sqrt(jacket::detail::Dot(v, v)));
    for (const auto& [n, v] : rf) {
      const auto& mine = ours.r[c][static_cast<std::size_t>(n - 1)];
      for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(mine[j], v[j], 0.02 * reaction) << "node " << n << " " << j;
      // A member alone on the support carries the reaction in its end
      // forces: the support's force on it is its end force turned into
      // the global axes (end 1 as the file's forces stand, end 2 turned).
      int count = 0;
      std::size_t at = 0;
      for (std::size_t k = 0; k < d.elements.size(); ++k)
        if (d.elements[k].n1 == n || d.elements[k].n2 == n) ++count, at = k;
      if (count != 1) continue;
      Vec x{}, y{}, z{};
      double L = 0;
      jacket::detail::Axes(d, d.elements[at], x, y, z, L);
      const bool first = d.elements[at].n1 == n;
      const auto& f = ours.forces[c * d.elements.size() + at];
      const auto& end = first ? f.end1 : f.end2;
      for (std::size_t j = 0; j < 3; ++j) {
        const double g = (end[0] * x[j] + end[1] * y[j] + end[2] * z[j]) * (first ? -1.0 : 1.0);
        EXPECT_NEAR(g, v[j], 0.02 * reaction) << "element " << at + 1 << " at node " << n << " " << j;
      }
    }
  }
  const Theirs dynamics = RunCcx(deck, true, modes, name + "_f");
  ASSERT_GE(dynamics.omega.size(), static_cast<std::size_t>(modes));
  ASSERT_EQ(ours.omega.size(), static_cast<std::size_t>(modes));
  for (int m = 0; m < modes; ++m)
    EXPECT_NEAR(ours.omega[static_cast<std::size_t>(m)], dynamics.omega[static_cast<std::size_t>(m)],
                0.02 * dynamics.omega[static_cast<std::size_t>(m)])
        << "mode " << m + 1;
}

class Independent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (HaveCcx()) return;
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") FAIL() << "ccx (package calculix-ccx) is not installed";
    GTEST_SKIP() << "ccx (package calculix-ccx) is not installed";
  }
};

// The sample's frame with its braces rigidly joined to the legs: the
// other program's expanded beams take no pinned end (the pins are held to
// a hand calculation in the tool's own tests).
TEST_F(Independent, TheSampleAgrees) {
  Description d;
  std::string error;
  ASSERT_TRUE(jacket::detail::ParseDescription(ReadFile(Source() + "/examples/jacket.txt"), d, error)) << error;
  for (auto& e : d.elements) e.hinge = {false, false};
  Compare(d, "sample", 6);
}

TEST_F(Independent, TheGuidesFrameAgrees) {
  Description d;
  std::string error;
  const std::string text = GuideDescription();
  ASSERT_FALSE(text.empty()) << "no description block in doc/guide.md";
  ASSERT_TRUE(jacket::detail::ParseDescription(text, d, error)) << error;
  Compare(d, "guide", 6);
}

TEST_F(Independent, AGeneratedJacketAgrees) {
  Description d;
  jacket::detail::GeneratedDescription(60, 4, d);
  Compare(d, "generated", 6);
}

// One vertical pile of diameter D from the sea bed through the still
// water, in an Airy wave: its base shear at the phase of the largest by
// the integrals of Morison's equation over the depth,
//   drag    0.5 rho Cd D (a w)^2 / sinh^2(kd) (sinh(2kd) / (4k) + d / 2) cos|cos|
//   inertia rho Cm pi D^2 / 4 a w^2 / sinh(kd) sinh(kd) / k sin
// (a the amplitude, w the angular frequency, k from w^2 = g k tanh(kd)),
// largest over the phase.
TEST(MorisonHand, ThePileTakesTheIntegralOfMorisonsEquation) {
  const double D = 1.2, d = 30, H = 6, T = 9, cd = 0.8, cm = 1.8;
  const std::string text =
      "NODE 1 3 4 -30\nNODE 2 3 4 5\nFIXED 1\nMATERIAL 1 2.1E11 0.3 7850 0 1.2E-5 3.55E8 S355\n"
      "TUBE 1 1.2 0.04 PILE\nAXIS 1 1 0 0\nMEMBER 1 1 1 2 1 1 1 20\nCASE 1 WAVE Airy wave from 30 degrees\n"
      "WATER 0 30\nMORISON 0.8 1.8\nWAVE 1 6 9 30 AIRY\n";
  Description desc;
  std::string error;
  ASSERT_TRUE(jacket::detail::ParseDescription(text, desc, error)) << error;
  Vec total{};
  for (const auto& l : desc.memberLoads) total = jacket::detail::Plus(total, l.q1);
  const double w = 2 * std::numbers::pi / T, g = 9.81, rho = 1025;
  double k = w * w / g;
  for (int i = 0; i < 200; ++i) k = w * w / (g * std::tanh(k * d));
  const double a = H / 2, sh = std::sinh(k * d);
  const double drag = 0.5 * rho * cd * D * (a * w) * (a * w) / (sh * sh) * (std::sinh(2 * k * d) / (4 * k) + d / 2);
  const double inertia = rho * cm * std::numbers::pi / 4 * D * D * a * w * w / sh * sh / k;
  double best = 0;
  for (int p = 0; p < 3600; ++p) {
    const double t = 2 * std::numbers::pi * p / 3600;
    best = std::max(best, drag * std::cos(t) * std::fabs(std::cos(t)) + inertia * std::sin(t));
  }
  // From 30 degrees: towards 210.
  const double from = 30 * std::numbers::pi / 180;
  const double along = -(total[0] * std::cos(from) + total[1] * std::sin(from));
  EXPECT_NEAR(along, best, 0.01 * best);
  EXPECT_NEAR(total[0] * std::sin(from) - total[1] * std::cos(from), 0.0, 1e-6 * best);
  EXPECT_NEAR(total[2], 0.0, 1e-6 * best);
  // The wave's phase is searched in steps of 5 degrees, the strips are a
  // metre long: the largest force is found within a percent.
  EXPECT_GT(along, 0.99 * best);
}

}  // namespace jacket_ccx
