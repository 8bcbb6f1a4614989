// Generated jackets of a given size, and the linear frame analysis that
// gives their element forces.
//
// The jacket stands on a rectangular grid of nx x ny battered legs (1 in 8
// at the corners), fixed at the sea bed.  Its bays, 20 m of water each, have
// an X brace in every panel between two neighbouring legs (the four halves
// meet at a joint where the diagonals cross), and at the top of each bay a
// horizontal frame along the grid lines with an X brace in every cell of
// the plan.  The top of the jacket stands 8 m above the still water; deck
// legs rise 14 m from its leg tops to the deck, a grid of beams that
// divides each cell of the legs' plan q x q times, girders on the legs'
// grid lines.  The grid, the number of
// bays and q follow from the number of members asked for: the smallest grid
// that needs no more than eight bays for about three fifths of them, then
// the most bays and the finest deck that fit; the members still missing
// are made by cutting deck beams, spread evenly over the deck, into pieces.
//
// Load cases: the self-weight of the steel with 10 kPa of topsides on the
// deck; 5 kPa of live load on the deck; then storms: the dead and live
// loads with a wave, Morison drag on the members below the water, and wind
// on the deck, from twelve directions 30 degrees apart, the wave height
// growing by 2 m every twelve cases.  Loads stand at the nodes.
//
// The analysis: beams rigidly joined at the nodes, with the axial, torsion
// and bending stiffness of slender beams, the supported nodes held in the
// directions of their codes.  The stiffness matrix is stored by columns down
// to each column's first entry (the nodes are numbered level by level, so
// that the columns stay short), factorised once as L D L', and solved for
// every load case.  An element's section forces are its end actions in its
// own axes: at end 1 with their sign turned, at end 2 as they stand, which
// is the sign rule of the file's forces.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>

#include "startup/text/strlib.h"
#include "tools/jacket/frame.h"

namespace jacket {

namespace detail {

namespace {

std::string Int(long long v) { return *strlib::TxtFromInt(static_cast<std::int32_t>(v)); }

}  // namespace

namespace {

// ---- The generated jacket --------------------------------------------

constexpr double kBayWater = 20.0;     // water depth per bay, m
constexpr double kFreeboard = 8.0;     // top of the jacket above still water
constexpr double kDeckHeight = 14.0;   // deck legs
constexpr double kTopSpacing = 16.0;   // leg spacing at the top of the jacket
constexpr double kAirDensity = 1.225;

struct Grid {
  int nx = 2, ny = 2;
  int Legs() const { return nx * ny; }
  int Panels() const { return (nx - 1) * ny + nx * (ny - 1); }
  int Cells() const { return (nx - 1) * (ny - 1); }
  int PerBay() const { return Legs() + 5 * Panels() + 4 * Cells(); }
  int DeckBeams(int q) const {
    const int X = (nx - 1) * q + 1, Y = (ny - 1) * q + 1;
    return X * (Y - 1) + Y * (X - 1);
  }
  int Deck(int q) const { return Legs() + DeckBeams(q); }
};

struct Layout {
  Grid grid;
  int bays = 1, q = 1, extra = 0;
};

Layout Choose(int members) {
  std::vector<Grid> grids;
  for (int n = 2; n <= 12; ++n) grids.push_back({n, n}), grids.push_back({n + 1, n});
  Layout l;
  const double jacketShare = 0.6 * members;
  for (const Grid& g : grids) {
    l.grid = g;
    if (jacketShare <= 8.0 * g.PerBay()) break;
  }
  const Grid& g = l.grid;
  l.bays = std::clamp(static_cast<int>(jacketShare / g.PerBay()), 1, 8);
  while (l.bays > 1 && l.bays * g.PerBay() + g.Deck(1) > members) --l.bays;
  const int jacket = l.bays * g.PerBay();
  while (jacket + g.Deck(l.q + 1) <= members) ++l.q;
  l.extra = members - jacket - g.Deck(l.q);
  return l;
}

class Generator {
 public:
  Generator(const Layout& l, Description& d) : l_(l), d_(d) {}

  void Build(int cases) {
    Materials();
    Jacket();
    Deck();
    Loads(cases);
  }

 private:
  enum Section { kLeg = 1, kBrace, kHorizontal, kPlan, kDeckLeg, kGirder, kDeckBeam };

  void Materials() {
    d_.materials.push_back({2.1e11, 0.3, 7850, 0, 1.2e-5, 3.55e8, "S355"});
    d_.materials.push_back({2.1e11, 0.3, 7850, 0, 1.2e-5, 4.2e8, "S420"});
    d_.pipes = {{2.0, 0.060, "LEG"},   {1.0, 0.025, "BRACE"},  {0.9, 0.022, "HORIZ"},
                {0.7, 0.018, "PLAN"},  {1.8, 0.050, "DECKLEG"}, {1.4, 0.040, "GIRDER"},
                {0.6, 0.020, "DECK"}};
    d_.axes = {{1, 0, 0}, {0, 0, 1}};
  }

  int AddNode(const Vec& x, bool fixed = false) {
    Node n;
    n.x = x;
    if (fixed) {
      n.codes.fill(1);
      n.supported = true;
    }
    d_.nodes.push_back(n);
    return static_cast<int>(d_.nodes.size());
  }
  void AddElement(int n1, int n2, Section s) {
    const int k = static_cast<int>(d_.elements.size()) + 1;
    const bool upright = s == kLeg || s == kDeckLeg;
    d_.elements.push_back({k, n1, n2, s, upright ? 2 : 1, upright ? 1 : 2});
  }

  // The plan position of leg (ix, iy) at height z: the legs spread from the
  // centre, the corner legs 1 in 8.
  Vec LegAt(int ix, int iy, double z) const {
    const Grid& g = l_.grid;
    const double half = kTopSpacing * (g.nx - 1) / 2;
    const double spread = 1.0 + (kFreeboard - z) / 8.0 / std::max(half, kTopSpacing * (g.ny - 1) / 2);
    return {(ix * kTopSpacing - half) * spread, (iy * kTopSpacing - kTopSpacing * (g.ny - 1) / 2) * spread, z};
  }
  double Level(int k) const {
    const double bottom = -kBayWater * l_.bays;
    return bottom + (kFreeboard - bottom) * k / l_.bays;
  }
  int Leg(int k, int ix, int iy) const {
    return legs_[static_cast<std::size_t>(k)][static_cast<std::size_t>(iy * l_.grid.nx + ix)];
  }

  // The pairs of neighbouring legs along the grid lines, in x then in y.
  std::vector<std::array<int, 4>> Pairs() const {
    std::vector<std::array<int, 4>> p;
    const Grid& g = l_.grid;
    for (int iy = 0; iy < g.ny; ++iy)
      for (int ix = 0; ix + 1 < g.nx; ++ix) p.push_back({ix, iy, ix + 1, iy});
    for (int iy = 0; iy + 1 < g.ny; ++iy)
      for (int ix = 0; ix < g.nx; ++ix) p.push_back({ix, iy, ix, iy + 1});
    return p;
  }

  void Jacket() {
    const Grid& g = l_.grid;
    const std::vector<std::array<int, 4>> pairs = Pairs();
    legs_.assign(static_cast<std::size_t>(l_.bays + 1), {});
    std::vector<int> panels;
    for (int k = 0; k <= l_.bays; ++k) {
      const double z = Level(k);
      for (int iy = 0; iy < g.ny; ++iy)
        for (int ix = 0; ix < g.nx; ++ix) legs_[static_cast<std::size_t>(k)].push_back(AddNode(LegAt(ix, iy, z), k == 0));
      if (k > 0) {
        // The frame at the top of bay k - 1: the leg segments below, the
        // panel braces, the horizontals and the plan braces.
        for (int iy = 0; iy < g.ny; ++iy)
          for (int ix = 0; ix < g.nx; ++ix) AddElement(Leg(k - 1, ix, iy), Leg(k, ix, iy), kLeg);
        for (std::size_t p = 0; p < pairs.size(); ++p) {
          const auto& [ax, ay, bx, by] = pairs[p];
          const int c = panels[p];
          AddElement(Leg(k - 1, ax, ay), c, kBrace);
          AddElement(c, Leg(k, bx, by), kBrace);
          AddElement(Leg(k - 1, bx, by), c, kBrace);
          AddElement(c, Leg(k, ax, ay), kBrace);
        }
        for (const auto& [ax, ay, bx, by] : pairs) AddElement(Leg(k, ax, ay), Leg(k, bx, by), kHorizontal);
        for (int iy = 0; iy + 1 < g.ny; ++iy)
          for (int ix = 0; ix + 1 < g.nx; ++ix) {
            const std::array<int, 4> corner{Leg(k, ix, iy), Leg(k, ix + 1, iy), Leg(k, ix + 1, iy + 1), Leg(k, ix, iy + 1)};
            Vec centre{};
            for (int n : corner) centre = Plus(centre, Scaled(d_.nodes[static_cast<std::size_t>(n - 1)].x, 0.25));
            const int c = AddNode(centre);
            for (int n : corner) AddElement(n, c, kPlan);
          }
      }
      if (k == l_.bays) break;
      // The joints of bay k's X braces, where the diagonals of each panel
      // cross: the panel is a trapezium whose parallel sides scale with the
      // spread of the legs, so the crossing divides the height in that ratio.
      panels.clear();
      const double z0 = Level(k), z1 = Level(k + 1);
      for (const auto& [ax, ay, bx, by] : pairs) {
        const Vec a0 = LegAt(ax, ay, z0), b1 = LegAt(bx, by, z1);
        const double w0 = std::sqrt(Dot(Minus(LegAt(bx, by, z0), a0), Minus(LegAt(bx, by, z0), a0)));
        const double w1 = std::sqrt(Dot(Minus(b1, LegAt(ax, ay, z1)), Minus(b1, LegAt(ax, ay, z1))));
        panels.push_back(AddNode(Plus(a0, Scaled(Minus(b1, a0), w0 / (w0 + w1)))));
      }
    }
  }

  void Deck() {
    const Grid& g = l_.grid;
    const int q = l_.q;
    const int X = (g.nx - 1) * q + 1, Y = (g.ny - 1) * q + 1;
    const double step = kTopSpacing / q, zd = kFreeboard + kDeckHeight;
    const Vec origin = LegAt(0, 0, kFreeboard);
    const auto at = [&](int i, int j) { return Vec{origin[0] + i * step, origin[1] + j * step, zd}; };
    const long long beams = g.DeckBeams(q);
    long long beam = 0;
    // The pieces of each deck beam: the missing members spread evenly.
    const auto pieces = [&]() {
      const long long b = beam++;
      return 1 + static_cast<int>((b + 1) * l_.extra / beams - b * l_.extra / beams);
    };
    // A deck beam from node n1 to node n2 in its pieces, the nodes between
    // numbered as they come.
    const auto span = [&](int n1, int n2, int count, Section section) {
      const Vec a = d_.nodes[static_cast<std::size_t>(n1 - 1)].x, b = d_.nodes[static_cast<std::size_t>(n2 - 1)].x;
      int from = n1;
      for (int s = 1; s < count; ++s) {
        const int n = AddNode(Plus(a, Scaled(Minus(b, a), static_cast<double>(s) / count)));
        AddElement(from, n, section);
        from = n;
      }
      AddElement(from, n2, section);
    };
    std::vector<int> row, previous;
    for (int j = 0; j < Y; ++j) {
      row.clear();
      // The beams from the row before up to this row first, so that the
      // nodes between are numbered next to both rows.
      std::vector<int> up;
      for (int i = 0; i < X; ++i) up.push_back(j > 0 ? pieces() : 0);
      for (int i = 0; i < X; ++i) {
        row.push_back(AddNode(at(i, j)));
        if (j > 0) span(previous[static_cast<std::size_t>(i)], row.back(), up[static_cast<std::size_t>(i)], i % q == 0 ? kGirder : kDeckBeam);
        if (i > 0) span(row[static_cast<std::size_t>(i - 1)], row.back(), pieces(), j % q == 0 ? kGirder : kDeckBeam);
        if (i % q == 0 && j % q == 0) AddElement(Leg(l_.bays, i / q, j / q), row.back(), kDeckLeg);
      }
      previous = row;
    }
    deckNodes_.clear();
    for (std::size_t n = 0; n < d_.nodes.size(); ++n)
      if (d_.nodes[n].x[2] > zd - 1e-6) deckNodes_.push_back(static_cast<int>(n + 1));
  }

  void Loads(int cases) {
    const Grid& g = l_.grid;
    const double deckArea = std::pow(kTopSpacing, 2) * (g.nx - 1) * (g.ny - 1);
    const double perDeckNode = deckArea / static_cast<double>(deckNodes_.size());
    // The steel's weight, half of each element at each end.
    std::vector<Vec> dead(d_.nodes.size()), live(d_.nodes.size());
    std::vector<double> drag(d_.nodes.size());   // sum of D x half length below water
    for (const Element& e : d_.elements) {
      const Pipe& p = d_.pipes[static_cast<std::size_t>(e.section - 1)];
      const Vec span = Minus(d_.nodes[static_cast<std::size_t>(e.n2 - 1)].x, d_.nodes[static_cast<std::size_t>(e.n1 - 1)].x);
      const double L = std::sqrt(Dot(span, span));
      const double w = d_.materials[static_cast<std::size_t>(e.material - 1)].rho * kGravity * Constants(p).area * L / 2;
      for (int n : {e.n1, e.n2}) {
        dead[static_cast<std::size_t>(n - 1)][2] -= w;
        if (d_.nodes[static_cast<std::size_t>(n - 1)].x[2] <= 0) drag[static_cast<std::size_t>(n - 1)] += p.dy * L / 2;
      }
    }
    for (int n : deckNodes_) {
      dead[static_cast<std::size_t>(n - 1)][2] -= 10e3 * perDeckNode;
      live[static_cast<std::size_t>(n - 1)][2] -= 5e3 * perDeckNode;
    }
    // The masses that move with the frame: the steel and the topsides.
    d_.mass.resize(d_.nodes.size());
    for (std::size_t n = 0; n < dead.size(); ++n) d_.mass[n] = -dead[n][2] / kGravity;
    // A support takes its own loads straight into the sea bed: none stand there.
    const auto put = [&](int c, std::size_t n, const Vec& f) {
      if (d_.nodes[n].supported) return;
      if (f[0] != 0 || f[1] != 0 || f[2] != 0) d_.loads[{c, static_cast<int>(n + 1)}] = f;
    };
    d_.cases.push_back({"DEAD", "Steel weight with 10 kPa of topsides on the deck"});
    for (std::size_t n = 0; n < dead.size(); ++n) put(1, n, dead[n]);
    if (cases >= 2) {
      d_.cases.push_back({"LIVE", "Live load of 5 kPa on the deck"});
      for (std::size_t n = 0; n < live.size(); ++n) put(2, n, live[n]);
    }
    // Storms: Morison drag (Cd 0.7) of the deep-water wave's particle
    // speed at each node below the water, wind of 40 m/s (Cd 1.5) on 10 m
    // of deck side spread over the deck nodes.
    const double width = kTopSpacing * std::max(g.nx - 1, g.ny - 1);
    const double wind = 0.5 * kAirDensity * 40.0 * 40.0 * 1.5 * width * 10.0 / static_cast<double>(deckNodes_.size());
    for (int c = 3; c <= cases; ++c) {
      const int direction = 30 * ((c - 3) % 12);
      const int height = 4 + 2 * (((c - 3) / 12) % 10);
      const double theta = direction * std::numbers::pi / 180;
      const Vec to{std::cos(theta), std::sin(theta), 0};
      const double period = 3.5 * std::sqrt(static_cast<double>(height));
      const double k = 4 * std::numbers::pi * std::numbers::pi / (kGravity * period * period);
      const double speed = std::numbers::pi * height / period;
      d_.cases.push_back({"S" + std::string(4 - std::min<std::size_t>(4, Int(c - 2).size()), '0') + Int(c - 2),
                          "Storm from " + Int(direction) + " degrees, wave height " + Int(height) +
                              " m, with dead and live loads"});
      for (std::size_t n = 0; n < d_.nodes.size(); ++n) {
        Vec f = Plus(dead[n], live[n]);
        if (drag[n] > 0) {
          const double u = speed * std::exp(k * d_.nodes[n].x[2]);
          f = Plus(f, Scaled(to, 0.5 * kSeaDensity * 0.7 * drag[n] * u * u));
        }
        put(c, n, f);
      }
      for (int n : deckNodes_) {
        Vec& f = d_.loads[{c, n}];
        f = Plus(f, Scaled(to, wind));
      }
    }
  }

  const Layout& l_;
  Description& d_;
  std::vector<std::vector<int>> legs_;
  std::vector<int> deckNodes_;
};

}  // namespace

}  // namespace detail

bool Generate(int members, int cases, Model& model, std::string& error) {
  return Generate(members, cases, Dynamics{}, model, error);
}

namespace {

// A count of the dynamic results within FROM ... TO; ERROR names it.
bool InRange(int value, int from, int to, const char* what, std::string& error) {
  if (value >= from && value <= to) return true;
  error = std::string("the number of ") + what + " must be from " + detail::Int(from) + " to " + detail::Int(to);
  return false;
}

bool Sound(const Dynamics& dyn, std::string& error) {
  const int kinds = (dyn.frequencyDirections > 0 ? 1 : 0) + (dyn.heightDirections > 0 ? 1 : 0) +
                    (dyn.seriesDirections > 0 ? 1 : 0);
  if (kinds > 1) {
    error = "wave frequencies, wave heights and time histories go into files of their own";
    return false;
  }
  if (dyn.frequencyDirections > 0 &&
      (!InRange(dyn.frequencyDirections, 1, kMaxDirections, "wave directions", error) ||
       !InRange(dyn.frequencies, 2, kMaxFrequencies, "wave frequencies", error)))
    return false;
  if (dyn.heightDirections > 0 &&
      (!InRange(dyn.heightDirections, 1, kMaxDirections, "wave directions", error) ||
       !InRange(dyn.heights, 1, kMaxHeights, "wave heights", error) ||
       !InRange(dyn.heightSteps, 2, kMaxHeightSteps, "steps through a wave", error)))
    return false;
  // A series of ten steps or fewer is not taken for a time history.
  if (dyn.seriesDirections > 0 &&
      (!InRange(dyn.seriesDirections, 1, kMaxDirections, "wave directions", error) ||
       !InRange(dyn.seriesSteps, 11, kMaxSeriesSteps, "time steps", error)))
    return false;
  if (dyn.windDirections != 0 && !InRange(dyn.windDirections, 1, kMaxWindDirections, "wind directions", error))
    return false;
  return dyn.modes == 0 || InRange(dyn.modes, 1, kMaxModes, "eigen modes", error);
}

}  // namespace

bool detail::SoundDynamics(const Dynamics& dyn, std::string& error) { return Sound(dyn, error); }

void detail::GeneratedDescription(int members, int cases, Description& d) {
  Generator(Choose(members), d).Build(cases);
}

bool Generate(int members, int cases, const Dynamics& dynamics, Model& model, std::string& error) {
  if (members < kMinMembers || members > kMaxMembers) {
    error = "the number of members must be from " + detail::Int(kMinMembers) + " to " + detail::Int(kMaxMembers);
    return false;
  }
  if (cases < 1 || cases > kMaxCases) {
    error = "the number of load cases must be from 1 to " + detail::Int(kMaxCases);
    return false;
  }
  if (!Sound(dynamics, error)) return false;
  const long long all = static_cast<long long>(cases) + detail::DynamicCases(dynamics);
  if (static_cast<long long>(members) * all > kMaxForceRecords) {
    error = "members times load cases must be at most " + detail::Int(kMaxForceRecords);
    return false;
  }
  try {
    detail::Description d;
    detail::Generator(detail::Choose(members), d).Build(cases);
    detail::AddWaveHeightCases(dynamics, d);
    detail::AddWindCases(dynamics, d);
    detail::Frame frame;
    if (!detail::Assemble(d, frame, error)) return false;
    std::vector<detail::Forces> forces;
    detail::CaseForces(frame, d, forces);
    if (!detail::AddDynamicCases(frame, dynamics, d, forces, error)) return false;
    detail::Records(d, forces, model);
    return true;
  } catch (const std::bad_alloc&) {
    error = "not enough memory for a jacket of this size";
    return false;
  }
}

}  // namespace jacket
