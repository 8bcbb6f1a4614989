// The sample jacket model: its description read, its records built and
// written through the results-file writers.
//
// Records (W1 the length, the words after it; integers as reals):
//   IDENT     1, 1, 0, 0                         level, type, mode
//   GNODE     ext, int, 6, 123456                by the internal node (W3)
//   GCOORD    node, x, y, z
//   GELMNT1   ext, int, 15, 0, n1, n2            by the internal element (W3)
//   GELREF1   elem, mat, 0 x 6, section, 0, 0, axis
//   GUNIVEC   axis, ux, uy, uz
//   BNBCD     node, 6, six codes
//   MISOSEL   mat, E, nu, rho, damping, alpha, 1, fy
//   GBEAMG    section, 0, area, torsion, bending and shear constants
//   GPIPE     section, DI, DY, T, 1, 1, 0, 0
//   RDRESREF  case, 0, case, kind (0 a load case, 1 an eigen mode),
//             complex (0 real, 1 complex), the number of attributes, then
//             each attribute as code, identification, value: 1 the angular
//             frequency of a mode, 2 the time of a time step, 5 the wave
//             direction (radians; its identification names a time
//             series), 6 the wave height, 7 the wave frequency; of a
//             static wind case (kind 10) 11 the first case of a wind
//             direction, 12 the mean wind speed, 13 the gust component
//             and the wind direction (radians), 14 the reference level,
//             15 the height exponent, 8 the water depth (whole metres),
//             17 the z of the sea bed
//   RDFORCES  1, 6, the codes 1 2 3 10 11 12
//   RDIELCOR  1, 0, 0, 0, -1, 1                  the two result points at the ends
//   RDPOINTS  1, elem, 1, 0, 2, 10102, 0, 0, four words per point
//   RVFORCES  case, elem, 1, 1, N Vy Vz T My Mz at end 1, the same at end 2;
//             of a complex case each value's real part, then its imaginary part
//   BELOAD1   case, 2, 0, 0, elem, 0, 0, 6, 0, the global intensity at end 1, the same at end 2
//             (a wind line load of constant intensity)
// and of the eigen modes:
//   RDNODRES  1, 6, the codes 1 ... 6 (x, y, z, rotations about x, y, z)
//   RDMLFACT  case, 1, the six modal load factors by those codes
//   RVNODDIS  case, node, 1, 0, the six displacements of the mode shape
// and the text records TDRESREF and TDLOAD (by case: name and description),
// TDSECT (by section) and TDMATER (by material), names only.
#include "tools/jacket/jacket.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "velkor/interface/qiftool.h"
#include "tools/jacket/frame.h"
#include "tools/jacket/internal.h"
#include "velkor/results/results.h"

namespace jacket {

namespace detail {

namespace {

constexpr std::size_t kNameChars = 8;
constexpr std::size_t kLineChars = 72;
// Text records of one reference value keep 64 characters of a line.
constexpr std::size_t kKeptChars = 64;
constexpr int kBeam = 15;

class Parser {
 public:
  Parser(Description& d, std::string& error) : d_(d), error_(error) {}

  bool Line(int number, std::string_view line) {
    number_ = number;
    if (const std::size_t c = line.find('%'); c != std::string_view::npos) line = line.substr(0, c);
    line_ = line;
    words_.clear();
    std::size_t at = 0;
    while (true) {
      at = line.find_first_not_of(" \t\r", at);
      if (at == std::string_view::npos) break;
      const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
      words_.push_back({line.substr(at, end - at), at});
      at = end;
    }
    if (words_.empty()) return true;
    const std::string_view key = words_[0].text;
    if (key == "NODE") return NodeLine();
    if (key == "SUPPORT") return SupportLine();
    if (key == "MATERIAL") return MaterialLine();
    if (key == "PIPE") return PipeLine();
    if (key == "AXIS") return AxisLine();
    if (key == "ELEMENT") return ElementLine();
    if (key == "CASE") return CaseLine();
    if (key == "LOAD") return LoadLine();
    if (key == "STILL-WATER") return StillWaterLine();
    return Fail("unknown keyword " + std::string(key));
  }

  bool Fail(const std::string& what) {
    error_ = "line " + *strlib::TxtFromInt(number_) + ": " + what;
    return false;
  }

 private:
  struct Word {
    std::string_view text;
    std::size_t at = 0;
  };

  bool Count(std::size_t values) {
    if (words_.size() == values + 1) return true;
    return Fail(std::string(words_[0].text) + " takes " + *strlib::TxtFromInt(static_cast<int>(values)) +
                " values");
  }
  bool Real(std::size_t k, double& v) {
    if (strlib::TxtToReal(words_[k].text, v) != 0) return true;
    return Fail("not a number: " + std::string(words_[k].text));
  }
  bool Int(std::size_t k, int& v) {
    std::int32_t i = 0;
    if (strlib::TxtToInt(words_[k].text, i) != 0) {
      v = i;
      return true;
    }
    return Fail("not a whole number: " + std::string(words_[k].text));
  }
  // A reference to item v of a list of `have` items.
  bool Ref(std::size_t k, int& v, std::size_t have, std::string_view what) {
    if (!Int(k, v)) return false;
    if (v >= 1 && static_cast<std::size_t>(v) <= have) return true;
    return Fail("no " + std::string(what) + " " + std::string(words_[k].text));
  }
  // The number of a new item: the next in order.
  bool Next(std::size_t have, std::string_view what) {
    int v = 0;
    if (!Int(1, v)) return false;
    if (static_cast<std::size_t>(v) == have + 1) return true;
    return Fail(std::string(what) + " " + std::string(words_[1].text) + " out of order: expected " +
                *strlib::TxtFromInt(static_cast<int>(have + 1)));
  }
  bool Name(std::size_t k, std::string& name) {
    if (words_[k].text.size() > kNameChars) return Fail("name longer than 8 characters: " + std::string(words_[k].text));
    name = std::string(words_[k].text);
    return true;
  }
  bool Vector(std::size_t from, Vec& v) {
    for (std::size_t i = 0; i < 3; ++i)
      if (!Real(from + i, v[i])) return false;
    return true;
  }

  bool NodeLine() {
    Node n;
    if (!Count(4) || !Next(d_.nodes.size(), "node") || !Vector(2, n.x)) return false;
    d_.nodes.push_back(n);
    return true;
  }
  bool SupportLine() {
    int n = 0;
    if (!Count(7) || !Ref(1, n, d_.nodes.size(), "node")) return false;
    Node& node = d_.nodes[static_cast<std::size_t>(n - 1)];
    if (node.supported) return Fail("node " + std::string(words_[1].text) + " supported twice");
    for (std::size_t i = 0; i < 6; ++i) {
      if (!Int(2 + i, node.codes[i])) return false;
      if (node.codes[i] != 0 && node.codes[i] != 1) return Fail("a boundary code is 0 or 1");
    }
    node.supported = true;
    return true;
  }
  bool MaterialLine() {
    Material m;
    if (!Count(8) || !Next(d_.materials.size(), "material") || !Real(2, m.E) || !Real(3, m.nu) ||
        !Real(4, m.rho) || !Real(5, m.damping) || !Real(6, m.alpha) || !Real(7, m.fy) || !Name(8, m.name))
      return false;
    if (!(m.E > 0) || !(m.fy > 0)) return Fail("the modulus and the yield stress must be positive");
    d_.materials.push_back(m);
    return true;
  }
  bool PipeLine() {
    Pipe p;
    if (!Count(4) || !Next(d_.pipes.size(), "section") || !Real(2, p.dy) || !Real(3, p.t) || !Name(4, p.name))
      return false;
    if (!(p.t > 0) || !(2 * p.t <= p.dy)) return Fail("a pipe's wall must be positive and at most half its diameter");
    d_.pipes.push_back(p);
    return true;
  }
  bool AxisLine() {
    Vec v{};
    if (!Count(4) || !Next(d_.axes.size(), "axis") || !Vector(2, v)) return false;
    const std::optional<Vec> u = Unit(v);
    if (!u) return Fail("an axis vector must not be zero");
    d_.axes.push_back(*u);
    return true;
  }
  bool ElementLine() {
    Element e;
    if (!Count(7) || !Next(d_.elements.size(), "element") || !Int(2, e.ext) ||
        !Ref(3, e.n1, d_.nodes.size(), "node") || !Ref(4, e.n2, d_.nodes.size(), "node") ||
        !Ref(5, e.section, d_.pipes.size(), "section") || !Ref(6, e.material, d_.materials.size(), "material") ||
        !Ref(7, e.axis, d_.axes.size(), "axis"))
      return false;
    if (e.ext <= 0) return Fail("an external element number must be positive");
    if (e.n1 == e.n2) return Fail("an element joins two different nodes");
    d_.elements.push_back(e);
    return true;
  }
  bool CaseLine() {
    Case c;
    if (words_.size() < 3) return Fail("CASE takes a number, a name and a description");
    if (!Next(d_.cases.size(), "case") || !Name(2, c.name)) return false;
    if (words_.size() > 3) {
      std::string_view rest = line_.substr(words_[3].at);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
      c.description = std::string(rest);
    }
    if (c.description.size() > kKeptChars) return Fail("a description holds at most 64 characters");
    d_.cases.push_back(c);
    return true;
  }
  bool LoadLine() {
    int c = 0, n = 0;
    Vec f{};
    if (!Count(5) || !Ref(1, c, d_.cases.size(), "case") || !Ref(2, n, d_.nodes.size(), "node") || !Vector(3, f))
      return false;
    if (!d_.loads.emplace(std::pair{c, n}, f).second) return Fail("a second load at the same node and case");
    return true;
  }

  bool StillWaterLine() {
    Description::StillWater w;
    if (!Count(2) || !Real(1, w.mudline) || !Int(2, w.depth)) return false;
    if (d_.stillWater) return Fail("the still water given twice");
    if (w.depth <= 0) return Fail("a water depth must be positive");
    d_.stillWater = w;
    return true;
  }

  Description& d_;
  std::string& error_;
  int number_ = 0;
  std::string_view line_;
  std::vector<Word> words_;
};

float F(double v) { return static_cast<float>(v); }
float F(int v) { return static_cast<float>(v); }

void Add(Model& m, std::string group, std::vector<float> words) {
  words.insert(words.begin(), static_cast<float>(words.size() + 1));
  m.records.push_back({std::move(group), std::move(words)});
}

std::string Padded(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// The statics of the loads.  A leg is an element from a supported node up
// to a free one, its top; a brace joins two tops, and every top meets two.
// At each top the load F is split into the part a x along the leg, which
// the leg carries as axial force, and a horizontal rest h.  The deck frame
// spreads the sum of the rests evenly over the legs: each leg carries at
// its top P = a x + S with S the mean rest, as a cantilever on its
// support.  The braces, pin-ended, take the difference S - h at each top
// in their directions.  A load case whose differences the braces cannot
// take the same at both ends is refused.
bool Statics(const Description& d, std::vector<Forces>& out, std::string& error) {
  const auto fail = [&](const std::string& what) {
    error = what;
    return false;
  };
  const auto node = [&](int n) -> const Node& { return d.nodes[static_cast<std::size_t>(n - 1)]; };
  const std::size_t ne = d.elements.size();
  std::map<int, int> legOf;                 // top -> its leg
  std::map<int, std::vector<int>> bracesAt;  // top -> the braces meeting it
  for (std::size_t k = 0; k < ne; ++k) {
    const Element& e = d.elements[k];
    if (node(e.n1).supported && !node(e.n2).supported) {
      if (!legOf.emplace(e.n2, static_cast<int>(k + 1)).second)
        return fail("node " + *strlib::TxtFromInt(e.n2) + " is the top of two legs");
    }
  }
  std::vector<Vec> x(ne), y(ne), z(ne);
  std::vector<double> length(ne);
  for (std::size_t k = 0; k < ne; ++k) {
    const Element& e = d.elements[k];
    const std::string name = "element " + *strlib::TxtFromInt(static_cast<int>(k + 1));
    if (!Axes(d, e, x[k], y[k], z[k], length[k]))
      return fail(name + ": its axis vector runs along it or its nodes coincide");
    if (legOf.count(e.n2) != 0 && legOf[e.n2] == static_cast<int>(k + 1)) {
      if (x[k][2] < 0.1) return fail(name + ": a leg must rise from its support to its top");
    } else if (legOf.count(e.n1) != 0 && legOf.count(e.n2) != 0) {
      bracesAt[e.n1].push_back(static_cast<int>(k + 1));
      bracesAt[e.n2].push_back(static_cast<int>(k + 1));
    } else {
      return fail(name + " is neither a leg from a support nor a brace between two leg tops");
    }
  }
  if (legOf.empty()) return fail("the model has no leg standing on a support");
  for (const auto& [top, leg] : legOf)
    if (bracesAt[top].size() != 2) return fail("the top of a leg, node " + *strlib::TxtFromInt(top) + ", meets two braces");
  for (const auto& [key, f] : d.loads)
    if (legOf.count(key.second) == 0)
      return fail("the load at node " + *strlib::TxtFromInt(key.second) + " is not at the top of a leg");

  out.assign(d.cases.size() * ne, Forces{});
  for (std::size_t c = 1; c <= d.cases.size(); ++c) {
    Forces* f = &out[(c - 1) * ne];
    double scale = 1.0;
    std::map<int, Vec> load, rest;
    Vec S{};
    for (const auto& [top, leg] : legOf) {
      const auto it = d.loads.find({static_cast<int>(c), top});
      load[top] = it != d.loads.end() ? it->second : Vec{};
      for (double v : load[top]) scale = std::max(scale, std::fabs(v));
      const Vec& lx = x[static_cast<std::size_t>(leg - 1)];
      rest[top] = Minus(load[top], Scaled(lx, load[top][2] / lx[2]));
      for (int i = 0; i < 3; ++i) S[static_cast<std::size_t>(i)] += rest[top][static_cast<std::size_t>(i)] / static_cast<double>(legOf.size());
    }
    std::vector<std::vector<double>> ends(ne);
    for (const auto& [top, leg] : legOf) {
      const std::size_t k = static_cast<std::size_t>(leg - 1);
      const Vec P = Minus(load[top], Minus(rest[top], S));
      const double N = Dot(P, x[k]), vy = Dot(P, y[k]), vz = Dot(P, z[k]), L = length[k];
      f[k].end1 = {N, vy, vz, 0, -L * vz, L * vy};
      f[k].end2 = {N, vy, vz, 0, 0, 0};
      // S - h in the directions of the two braces, away from the top.
      const Vec want = Minus(S, rest[top]);
      std::array<Vec, 2> u{};
      const std::vector<int>& b = bracesAt[top];
      for (std::size_t j = 0; j < 2; ++j) {
        const std::size_t kb = static_cast<std::size_t>(b[j] - 1);
        u[j] = d.elements[kb].n1 == top ? x[kb] : Scaled(x[kb], -1.0);
      }
      const double a11 = Dot(u[0], u[0]), a12 = Dot(u[0], u[1]), a22 = Dot(u[1], u[1]);
      const double det = a11 * a22 - a12 * a12;
      const double b1 = Dot(u[0], want), b2 = Dot(u[1], want);
      const std::array<double, 2> t{(a22 * b1 - a12 * b2) / det, (a11 * b2 - a12 * b1) / det};
      const Vec got = {t[0] * u[0][0] + t[1] * u[1][0], t[0] * u[0][1] + t[1] * u[1][1], t[0] * u[0][2] + t[1] * u[1][2]};
      const Vec miss = Minus(got, want);
      if (!(std::fabs(det) > 1e-9) || std::sqrt(Dot(miss, miss)) > 1e-6 * scale)
        return fail("the braces cannot balance case " + *strlib::TxtFromInt(static_cast<int>(c)) + " at node " +
                    *strlib::TxtFromInt(top));
      for (std::size_t j = 0; j < 2; ++j) ends[static_cast<std::size_t>(b[j] - 1)].push_back(t[j]);
    }
    for (std::size_t k = 0; k < ne; ++k) {
      if (ends[k].size() != 2) continue;
      if (std::fabs(ends[k][0] - ends[k][1]) > 1e-6 * scale)
        return fail("the braces cannot balance case " + *strlib::TxtFromInt(static_cast<int>(c)) + " at element " +
                    *strlib::TxtFromInt(static_cast<int>(k + 1)));
      const double T = (ends[k][0] + ends[k][1]) / 2;
      f[k].end1 = {T, 0, 0, 0, 0, 0};
      f[k].end2 = f[k].end1;
    }
  }
  return true;
}

}  // namespace

// The constants of a thin-walled round tube.
PipeConstants Constants(const Pipe& p) {
  const double ro = p.dy / 2, ri = ro - p.t;
  const double pi = std::numbers::pi;
  PipeConstants c{};
  c.area = pi * (ro * ro - ri * ri);
  c.i = pi / 4 * (ro * ro * ro * ro - ri * ri * ri * ri);
  c.ix = 2 * c.i;
  c.wx = c.ix / ro;
  c.w = c.i / ro;
  c.shear = c.area / 2;
  c.s = 2.0 / 3.0 * (ro * ro * ro - ri * ri * ri);
  return c;
}

bool Axes(const Description& d, const Element& e, Vec& x, Vec& y, Vec& z, double& length) {
  const Vec span = Minus(d.nodes[static_cast<std::size_t>(e.n2 - 1)].x, d.nodes[static_cast<std::size_t>(e.n1 - 1)].x);
  length = std::sqrt(Dot(span, span));
  const std::optional<Vec> ux = Unit(span);
  if (!ux) return false;
  const Vec& v = d.axes[static_cast<std::size_t>(e.axis - 1)];
  const std::optional<Vec> uz = Unit(Minus(v, Scaled(*ux, Dot(v, *ux))));
  if (!uz) return false;
  x = *ux;
  z = *uz;
  y = Cross(z, x);
  return true;
}

void Records(const Description& d, const std::vector<Forces>& forces, Model& m) {
  m = Model{};
  m.nodes = static_cast<int>(d.nodes.size());
  m.elements = static_cast<int>(d.elements.size());
  m.cases = static_cast<int>(d.cases.size());
  m.definitions = {{"RDRESREF", 1}, {"RDFORCES", 1}, {"RDIELCOR", 1}, {"RDPOINTS", 2}, {"RVFORCES", 2}};

  Add(m, "IDENT", {1, 1, 0, 0});
  for (int n = 1; n <= m.nodes; ++n) Add(m, "GNODE", {F(n), F(n), 6, 123456});
  for (int n = 1; n <= m.nodes; ++n) {
    const Vec& x = d.nodes[static_cast<std::size_t>(n - 1)].x;
    Add(m, "GCOORD", {F(n), F(x[0]), F(x[1]), F(x[2])});
  }
  for (int k = 1; k <= m.elements; ++k) {
    const Element& e = d.elements[static_cast<std::size_t>(k - 1)];
    Add(m, "GELMNT1", {F(e.ext), F(k), F(kBeam), 0, F(e.n1), F(e.n2)});
  }
  for (int k = 1; k <= m.elements; ++k) {
    const Element& e = d.elements[static_cast<std::size_t>(k - 1)];
    Add(m, "GELREF1", {F(k), F(e.material), 0, 0, 0, 0, 0, 0, F(e.section), 0, 0, F(e.axis)});
  }
  for (std::size_t t = 0; t < d.axes.size(); ++t) {
    const Vec& v = d.axes[t];
    Add(m, "GUNIVEC", {F(static_cast<int>(t + 1)), F(v[0]), F(v[1]), F(v[2])});
  }
  for (int n = 1; n <= m.nodes; ++n) {
    const Node& node = d.nodes[static_cast<std::size_t>(n - 1)];
    if (!node.supported) continue;
    std::vector<float> w{F(n), 6};
    for (int c : node.codes) w.push_back(F(c));
    Add(m, "BNBCD", w);
  }
  for (std::size_t k = 0; k < d.materials.size(); ++k) {
    const Material& mt = d.materials[k];
    Add(m, "MISOSEL", {F(static_cast<int>(k + 1)), F(mt.E), F(mt.nu), F(mt.rho), F(mt.damping), F(mt.alpha), 1, F(mt.fy)});
  }
  for (std::size_t g = 0; g < d.pipes.size(); ++g) {
    const PipeConstants c = Constants(d.pipes[g]);
    Add(m, "GBEAMG", {F(static_cast<int>(g + 1)), 0, F(c.area), F(c.ix), F(c.i), F(c.i), 0, F(c.wx), F(c.w), F(c.w),
                      F(c.shear), F(c.shear), 0, 0, F(c.s), F(c.s)});
  }
  for (std::size_t g = 0; g < d.pipes.size(); ++g) {
    const Pipe& p = d.pipes[g];
    Add(m, "GPIPE", {F(static_cast<int>(g + 1)), F(p.dy - 2 * p.t), F(p.dy), F(p.t), 1, 1, 0, 0});
  }
  for (int c = 1; c <= m.cases; ++c) {
    const Case& lc = d.cases[static_cast<std::size_t>(c - 1)];
    std::vector<float> w{F(c), 0, F(c), F(lc.kind), F(lc.complex), F(static_cast<int>(lc.triplets.size() / 3))};
    w.insert(w.end(), lc.triplets.begin(), lc.triplets.end());
    Add(m, "RDRESREF", w);
  }
  Add(m, "RDFORCES", {1, 6, 1, 2, 3, 10, 11, 12});
  Add(m, "RDIELCOR", {1, 0, 0, 0, -1, 1});
  for (int k = 1; k <= m.elements; ++k) Add(m, "RDPOINTS", {1, F(k), 1, 0, 2, 10102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (int c = 1; c <= m.cases; ++c)
    for (int k = 1; k <= m.elements; ++k) {
      const Forces& f = forces[static_cast<std::size_t>((c - 1) * m.elements + k - 1)];
      std::vector<float> w{F(c), F(k), 1, 1};
      if (d.cases[static_cast<std::size_t>(c - 1)].complex == 1) {
        // Each component's real part, then its imaginary part.
        for (const auto& [re, im] : {std::pair{&f.end1, &f.end1i}, std::pair{&f.end2, &f.end2i}})
          for (std::size_t j = 0; j < 6; ++j) w.push_back(F((*re)[j])), w.push_back(F((*im)[j]));
      } else {
        for (const std::array<double, 6>& end : {f.end1, f.end2})
          for (double v : end) w.push_back(F(v));
      }
      Add(m, "RVFORCES", w);
    }
  // The line loads: case, the reference count, the position flag, the
  // element, no unloaded ends, a constant intensity (kind 6) at both ends.
  for (const Description::LineLoad& l : d.lineLoads)
    Add(m, "BELOAD1", {F(l.resultCase), 2, 0, 0, F(l.element), 0, 0, 6, 0, F(l.q[0]), F(l.q[1]), F(l.q[2]),
                       F(l.q[0]), F(l.q[1]), F(l.q[2])});
  if (!d.modes.empty()) {
    // The six displacements of a node, and the modal load factors of
    // each mode by the same degrees of freedom.
    m.definitions.push_back({"RVNODDIS", 2});
    Add(m, "RDNODRES", {1, 6, 1, 2, 3, 4, 5, 6});
    for (const Mode& mode : d.modes) {
      std::vector<float> w{F(mode.resultCase), 1};
      for (double g : mode.factors) w.push_back(F(g));
      Add(m, "RDMLFACT", w);
    }
    for (const Mode& mode : d.modes)
      for (int n = 1; n <= m.nodes; ++n) {
        std::vector<float> w{F(mode.resultCase), F(n), 1, 0};
        for (double v : mode.shape[static_cast<std::size_t>(n - 1)]) w.push_back(F(v));
        Add(m, "RVNODDIS", w);
      }
  }

  for (int c = 1; c <= m.cases; ++c) {
    const Case& lc = d.cases[static_cast<std::size_t>(c - 1)];
    for (const char* group : {"TDRESREF", "TDLOAD"})
      m.texts.push_back({group, c, Padded(lc.name, kNameChars), {Padded(lc.description, kLineChars)}});
  }
  for (std::size_t g = 0; g < d.pipes.size(); ++g)
    m.texts.push_back({"TDSECT", static_cast<int>(g + 1), Padded(d.pipes[g].name, kNameChars), {}});
  for (std::size_t k = 0; k < d.materials.size(); ++k)
    m.texts.push_back({"TDMATER", static_cast<int>(k + 1), Padded(d.materials[k].name, kNameChars), {}});
}

namespace {

bool Build(Description& d, const Dynamics& dyn, Model& m, std::string& error) {
  if (d.nodes.empty() || d.elements.empty() || d.cases.empty()) {
    error = "the description needs nodes, elements and load cases";
    return false;
  }
  if (dyn.frequencyDirections > 0 || dyn.heightDirections > 0 || dyn.seriesDirections > 0) {
    error = "wave cases are made for generated jackets only";
    return false;
  }
  if (dyn.windDirections < 0 || dyn.windDirections > kMaxWindDirections || dyn.modes < 0 || dyn.modes > kMaxModes) {
    error = "the number of wind directions must be from 1 to " + *strlib::TxtFromInt(kMaxWindDirections) +
            " and of eigen modes from 1 to " + *strlib::TxtFromInt(kMaxModes);
    return false;
  }
  // The wind module takes the wind cases of a file that carry a water
  // depth as one direction at each depth.
  if (d.stillWater && dyn.windDirections > 1) {
    error = "a description with its still water takes one wind direction";
    return false;
  }
  std::vector<Forces> forces;
  if (!Statics(d, forces, error)) return false;
  if (dyn.windDirections > 0 || dyn.modes > 0) {
    // The wind cases and the modes come from the frame of the description.
    const std::size_t described = d.cases.size();
    AddWindCases(dyn, d);
    SteelMasses(d);
    Frame frame;
    if (!Assemble(d, frame, error)) return false;
    std::vector<Forces> all;
    CaseForces(frame, d, all);
    forces.insert(forces.end(), all.begin() + static_cast<std::ptrdiff_t>(described * d.elements.size()), all.end());
    Dynamics modes;
    modes.modes = dyn.modes;
    if (!AddDynamicCases(frame, modes, d, forces, error)) return false;
  }
  Records(d, forces, m);
  return true;
}

}  // namespace

}  // namespace detail

bool ReadDescription(std::string_view text, Model& model, std::string& error) {
  return ReadDescription(text, Dynamics{}, model, error);
}

bool ReadDescription(std::string_view text, const Dynamics& dynamics, Model& model, std::string& error) {
  detail::Description d;
  detail::Parser p(d, error);
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (!p.Line(++number, text.substr(at, end - at))) return false;
    at = end + 1;
  }
  return detail::Build(d, dynamics, model, error);
}

bool ReadDescriptionFile(const std::string& path, Model& model, std::string& error) {
  return ReadDescriptionFile(path, Dynamics{}, model, error);
}

bool ReadDescriptionFile(const std::string& path, const Dynamics& dynamics, Model& model, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return ReadDescription(text, dynamics, model, error);
}

int WriteModel(const Model& model, std::string& error) {
  const auto failed = [&](std::string_view writer, const std::string& group, int status) {
    error = std::string(writer) + " of " + group + " gave status " + *strlib::TxtFromInt(status);
    return status;
  };
  // A record stands when the writer says 0, or 7305: the group's table,
  // completed early to free an array of the registry, was enlarged for it
  // (which table is completed depends on the files written before in the
  // run).  7304 (cut) and 7307 (not written) leave the file without it.
  const auto written = [](int status) { return status == 0 || status == velkor::kRsOutsideTable; };
  int ierr = 0;
  for (const Definition& def : model.definitions) {
    const std::array<int, 3> sizes{-1, 0, 0};
    velkor::PTAB73(def.group, sizes, def.code, ierr);
    if (ierr < 0) return failed("PTAB73", def.group, ierr);
  }
  for (const Record& r : model.records) {
    const int n = static_cast<int>(r.words.size());
    int nrec = n;
    velkor::PRES73(r.group, n, r.words, nrec, ierr);
    if (!written(ierr)) return failed("PRES73", r.group, ierr);
  }
  for (const TextRecord& t : model.texts) {
    const std::array<int, 1> ref{t.ref};
    std::vector<std::string_view> lines(t.lines.begin(), t.lines.end());
    velkor::PTXT73(t.group, ref, 1, t.name, 1, lines, static_cast<int>(lines.size()), ierr);
    if (!written(ierr)) return failed("PTXT73", t.group, ierr);
  }
  return 0;
}

int WriteFile(const Model& model, std::string_view name, int IOUT, std::string& error) {
  int ierr = 0;
  int ncda = 20;
  const std::array<int, 2> cdUnits{10, 11};
  const std::array<int, 1> mdUnits{-12};
  velkor::QIFTOL(IOUT, -1, ncda, cdUnits, 1, mdUnits, ierr);
  if (ierr != 0) {
    error = "the interface-file toolkit did not start: status " + *strlib::TxtFromInt(ierr);
    return ierr;
  }
  return WriteResults(model, name, error);
}

int WriteResults(const Model& model, std::string_view name, std::string& error) {
  int ierr = 0;
  strlib::FText<8> status("NEW");
  velkor::OPEN73(1, "", name, ".QIN", status.span());
  if (strlib::Trimmed(status.view()) == "ERROR") {
    error = "cannot open " + std::string(name) + ".QIN";
    return -1;
  }
  // A file that could not be finished is closed all the same, so that its
  // data-group headers do not stay behind as those of the next file.
  const auto abandon = [](int st) {
    int ignored = 0;
    velkor::CLOS73(0, ignored);
    return st;
  };
  const int st = WriteModel(model, error);
  if (st != 0) return abandon(st);
  int ref = 1;
  velkor::PSEL73(ref, ierr);
  if (ierr != 0) {
    error = "PSEL73 gave status " + *strlib::TxtFromInt(ierr);
    return abandon(ierr);
  }
  velkor::CLOS73(0, ierr);
  if (ierr != 0) {
    error = "CLOS73 gave status " + *strlib::TxtFromInt(ierr);
    return ierr;
  }
  return 0;
}

}  // namespace jacket
