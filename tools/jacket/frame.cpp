// The assembly of a generated jacket's frame, the solves with it and the
// section forces of its elements under given displacements.
#include "tools/jacket/frame.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>

#include "startup/text/strlib.h"

namespace jacket::detail {

namespace {

// The stiffness of a slender beam in its own axes, the end displacements
// ordered u v w rx ry rz at end 1, then at end 2: bending in the x-y plane
// by Iz, in the x-z plane by Iy.
Matrix12 LocalStiffness(double E, double G, const PipeConstants& c, double L) {
  Matrix12 k{};
  const double ea = E * c.area / L, gj = G * c.ix / L;
  const auto set = [&](int i, int j, double v) {
    k[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v;
    k[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = v;
  };
  set(0, 0, ea), set(6, 6, ea), set(0, 6, -ea);
  set(3, 3, gj), set(9, 9, gj), set(3, 9, -gj);
  // Bending in the x-y plane: v and rz.
  {
    const double i = c.iz;
    const double b3 = 12 * E * i / (L * L * L), b2 = 6 * E * i / (L * L), b1 = 4 * E * i / L, b0 = 2 * E * i / L;
    set(1, 1, b3), set(7, 7, b3), set(1, 7, -b3);
    set(1, 5, b2), set(1, 11, b2), set(5, 7, -b2), set(7, 11, -b2);
    set(5, 5, b1), set(11, 11, b1), set(5, 11, b0);
  }
  // Bending in the x-z plane: w and ry.
  {
    const double i = c.i;
    const double b3 = 12 * E * i / (L * L * L), b2 = 6 * E * i / (L * L), b1 = 4 * E * i / L, b0 = 2 * E * i / L;
    set(2, 2, b3), set(8, 8, b3), set(2, 8, -b3);
    set(2, 4, -b2), set(2, 10, -b2), set(4, 8, b2), set(8, 10, b2);
    set(4, 4, b1), set(10, 10, b1), set(4, 10, b0);
  }
  return k;
}

// T of a beam with axes AXES and end offsets E1, E2: an end moves with its
// node and the node's rotation about the offset, u + r x e.
Matrix12 Transformation(const std::array<Vec, 3>& axes, const Vec& e1, const Vec& e2) {
  Matrix12 t{};
  for (std::size_t end = 0; end < 2; ++end) {
    const Vec& e = end == 0 ? e1 : e2;
    // r x e = S r
    const std::array<Vec, 3> s{Vec{0, e[2], -e[1]}, Vec{-e[2], 0, e[0]}, Vec{e[1], -e[0], 0}};
    const std::size_t o = 6 * end;
    for (std::size_t a = 0; a < 3; ++a)
      for (std::size_t g = 0; g < 3; ++g) {
        t[o + a][o + g] = axes[a][g];
        t[o + 3 + a][o + 3 + g] = axes[a][g];
        double rs = 0;
        for (std::size_t m = 0; m < 3; ++m) rs += axes[a][m] * s[m][g];
        t[o + a][o + 3 + g] = rs;
      }
  }
  return t;
}

std::array<double, 12> Times(const Matrix12& a, const std::array<double, 12>& x) {
  std::array<double, 12> y{};
  for (std::size_t i = 0; i < 12; ++i) {
    double s = 0;
    for (std::size_t j = 0; j < 12; ++j) s += a[i][j] * x[j];
    y[i] = s;
  }
  return y;
}

std::array<double, 12> TransposedTimes(const Matrix12& a, const std::array<double, 12>& x) {
  std::array<double, 12> y{};
  for (std::size_t i = 0; i < 12; ++i)
    for (std::size_t j = 0; j < 12; ++j) y[j] += a[i][j] * x[i];
  return y;
}

// Eliminate the rotations of each hinged end of E from the beam's
// stiffness, so that no moment passes those ends (with both ends hinged,
// the second end's torsion has gone with the first's).
void Release(const Element& e, Beam& b) {
  for (std::size_t end = 0; end < 2; ++end) {
    if (!e.hinge[end]) continue;
    for (std::size_t r : {6 * end + 3, 6 * end + 4, 6 * end + 5}) {
      std::array<double, 12> m{};
      const double krr = b.k[r][r];
      if (!(krr > 1e-12 * (b.k[0][0] + b.k[r][r]))) continue;
      const std::array<double, 12> row = b.k[r];
      for (std::size_t i = 0; i < 12; ++i) m[i] = b.k[i][r] / krr;
      for (std::size_t i = 0; i < 12; ++i)
        for (std::size_t j = 0; j < 12; ++j) b.k[i][j] -= m[i] * row[j];
      for (std::size_t i = 0; i < 12; ++i) b.k[i][r] = b.k[r][i] = 0;
      b.freed.push_back({r, m});
    }
  }
  if (b.freed.empty()) return;
  // What the eliminations leave of a stiffness that is gone (a pinned
  // beam's across its span) is rounding: exactly none.
  double largest = 0;
  for (const auto& row : b.k)
    for (double v : row) largest = std::max(largest, std::fabs(v));
  for (auto& row : b.k)
    for (double& v : row)
      if (std::fabs(v) < 1e-12 * largest) v = 0;
}

// The end loads F of a beam's span condensed as its stiffness was.
void Condense(const Beam& b, EndLoads& f) {
  for (const auto& [r, m] : b.freed) {
    const double fr = f[r];
    for (std::size_t i = 0; i < 12; ++i) f[i] -= m[i] * fr;
    f[r] = 0;
  }
}

const char* const kFreedom[6] = {"x", "y", "z", "rotation about x", "rotation about y", "rotation about z"};

// The end displacements of beam B in its own axes under U.
std::array<double, 12> LocalDisplacements(const Beam& b, const std::vector<double>& u) {
  std::array<double, 12> g{};
  for (std::size_t j = 0; j < 12; ++j)
    if (b.eq[j] >= 0) g[j] = u[static_cast<std::size_t>(b.eq[j])];
  return Times(b.t, g);
}

// The end loads in its own axes of force P (global) at parameter S along
// beam B of length L: the shape functions of a slender beam at S.
void AddPointLoad(const Beam& b, double L, double s, const Vec& p, EndLoads& out) {
  Vec q{};
  for (std::size_t a = 0; a < 3; ++a) q[a] = Dot(b.axes[a], p);
  const double n1 = 1 - 3 * s * s + 2 * s * s * s, n2 = L * (s - 2 * s * s + s * s * s);
  const double n3 = 3 * s * s - 2 * s * s * s, n4 = L * (s * s * s - s * s);
  out[0] += (1 - s) * q[0], out[6] += s * q[0];
  out[1] += n1 * q[1], out[5] += n2 * q[1], out[7] += n3 * q[1], out[11] += n4 * q[1];
  out[2] += n1 * q[2], out[4] -= n2 * q[2], out[8] += n3 * q[2], out[10] -= n4 * q[2];
}

}  // namespace

bool Axes(const Description& d, const Element& e, Vec& x, Vec& y, Vec& z, double& length) {
  const auto end = [&](int node, int ecc) {
    const Vec& at = d.nodes[static_cast<std::size_t>(node - 1)].x;
    return ecc > 0 ? Plus(at, d.eccentricities[static_cast<std::size_t>(ecc - 1)]) : at;
  };
  const Vec span = Minus(end(e.n2, e.ecc[1]), end(e.n1, e.ecc[0]));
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

namespace {

// The nodes of D in the order their equations take: as numbered for a
// generated jacket (level by level already), else by reverse Cuthill-McKee
// over the elements, so that the columns of a described frame numbered in
// any order stay short.
std::vector<std::size_t> EquationOrder(const Description& d) {
  const std::size_t nn = d.nodes.size();
  std::vector<std::size_t> order(nn);
  for (std::size_t n = 0; n < nn; ++n) order[n] = n;
  if (!d.nodalResults) return order;
  std::vector<std::vector<std::size_t>> next(nn);
  for (const Element& e : d.elements) {
    next[static_cast<std::size_t>(e.n1 - 1)].push_back(static_cast<std::size_t>(e.n2 - 1));
    next[static_cast<std::size_t>(e.n2 - 1)].push_back(static_cast<std::size_t>(e.n1 - 1));
  }
  const auto fewer = [&](std::size_t a, std::size_t b) {
    return next[a].size() != next[b].size() ? next[a].size() < next[b].size() : a < b;
  };
  for (auto& list : next) std::sort(list.begin(), list.end(), fewer);
  std::vector<std::size_t> byDegree = order;
  std::sort(byDegree.begin(), byDegree.end(), fewer);
  std::vector<bool> placed(nn, false);
  order.clear();
  for (std::size_t start : byDegree) {
    if (placed[start]) continue;
    placed[start] = true;
    for (std::size_t at = order.size(), end = (order.push_back(start), order.size()); at < end; end = order.size())
      for (; at < end; ++at)
        for (std::size_t m : next[order[at]])
          if (!placed[m]) placed[m] = true, order.push_back(m);
  }
  std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace

bool Assemble(const Description& d, Frame& f, std::string& error) {
  const std::size_t nn = d.nodes.size(), ne = d.elements.size();
  f.eqOf.assign(6 * nn, -1);
  int neq = 0;
  for (std::size_t n : EquationOrder(d))
    for (std::size_t j = 0; j < 6; ++j)
      if (!d.nodes[n].supported || d.nodes[n].codes[j] == 0) f.eqOf[6 * n + j] = neq++;
  f.neq = neq;

  f.beams.assign(ne, Beam{});
  std::vector<int> first(static_cast<std::size_t>(neq));
  for (int j = 0; j < neq; ++j) first[static_cast<std::size_t>(j)] = j;
  const auto offset = [&](int ecc) { return ecc > 0 ? d.eccentricities[static_cast<std::size_t>(ecc - 1)] : Vec{}; };
  for (std::size_t k = 0; k < ne; ++k) {
    const Element& e = d.elements[k];
    Beam& b = f.beams[k];
    double L = 0;
    if (!Axes(d, e, b.axes[0], b.axes[1], b.axes[2], L)) {
      error = "element " + *strlib::TxtFromInt(static_cast<std::int32_t>(k + 1)) +
              ": its axis vector runs along it or its nodes coincide";
      return false;
    }
    const Material& m = d.materials[static_cast<std::size_t>(e.material - 1)];
    b.k = LocalStiffness(m.E, m.E / (2 * (1 + m.nu)), Constants(d.pipes[static_cast<std::size_t>(e.section - 1)]), L);
    b.t = Transformation(b.axes, offset(e.ecc[0]), offset(e.ecc[1]));
    Release(e, b);
    int low = neq;
    for (std::size_t j = 0; j < 12; ++j) {
      const int node = j < 6 ? e.n1 : e.n2;
      b.eq[j] = f.eqOf[6 * static_cast<std::size_t>(node - 1) + j % 6];
      if (b.eq[j] >= 0) low = std::min(low, b.eq[j]);
    }
    for (int q : b.eq)
      if (q >= 0) first[static_cast<std::size_t>(q)] = std::min(first[static_cast<std::size_t>(q)], low);
  }

  // The stiffness matrix of a frame too large for this tool is refused
  // before it is made.
  std::int64_t entries = 0;
  double work = 0;  // the multiplications of the factorisation, about
  for (int j = 0; j < neq; ++j) {
    const double h = j - first[static_cast<std::size_t>(j)] + 1;
    entries += static_cast<std::int64_t>(h);
    work += h * h / 2;
  }
  if (entries > kMaxStiffnessEntries || work > kMaxFactorWork) {
    error = "the frame is too large for this tool: its stiffness matrix would be too large to factorise";
    return false;
  }
  // The global stiffness of each beam, T' k T.
  f.K = Skyline(std::move(first));
  for (const Beam& b : f.beams) {
    Matrix12 kt{};
    for (std::size_t i = 0; i < 12; ++i)
      for (std::size_t j = 0; j < 12; ++j) {
        double s = 0;
        for (std::size_t m = 0; m < 12; ++m) s += b.k[i][m] * b.t[m][j];
        kt[i][j] = s;
      }
    for (std::size_t i = 0; i < 12; ++i)
      for (std::size_t j = 0; j < 12; ++j) {
        const int qi = b.eq[i], qj = b.eq[j];
        if (qi < 0 || qj < 0 || qi > qj) continue;
        double s = 0;
        for (std::size_t m = 0; m < 12; ++m) s += b.t[m][i] * kt[m][j];
        f.K.At(qi, qj) += s;
      }
  }
  for (std::size_t n = 0; n < nn; ++n)
    for (std::size_t j = 0; j < 6; ++j) {
      const int q = f.eqOf[6 * n + j];
      if (q >= 0) f.K.At(q, q) += d.nodes[n].springs[j];
    }
  f.diagonal.resize(static_cast<std::size_t>(neq));
  for (int j = 0; j < neq; ++j) f.diagonal[static_cast<std::size_t>(j)] = f.K.At(j, j);
  int failed = -1;
  if (!f.K.Factor(&failed)) {
    error = "the frame cannot carry loads: it is a mechanism";
    for (std::size_t q = 0; q < f.eqOf.size(); ++q)
      if (f.eqOf[q] == failed && failed >= 0)
        error += " (nothing holds node " + *strlib::TxtFromInt(static_cast<std::int32_t>(q / 6 + 1)) + " in " +
                 kFreedom[q % 6] + ")";
    return false;
  }
  return true;
}

void ElementForces(const Frame& f, const std::vector<double>& u, Forces* out, const EndLoads* span) {
  for (std::size_t k = 0; k < f.beams.size(); ++k) {
    const Beam& b = f.beams[k];
    const std::array<double, 12> local = LocalDisplacements(b, u);
    Forces& fk = out[k];
    for (std::size_t i = 0; i < 12; ++i) {
      double s = 0;
      for (std::size_t j = 0; j < 12; ++j) s += b.k[i][j] * local[j];
      if (span != nullptr) s -= span[k][i];
      if (i < 6)
        fk.end1[i] = -s;
      else
        fk.end2[i - 6] = s;
    }
  }
}

void CaseForces(const Frame& f, Description& d, std::vector<Forces>& out) {
  const std::size_t ne = d.elements.size(), nn = d.nodes.size(), from = out.size();
  out.resize(from + d.cases.size() * ne, Forces{});
  // The member loads by case.
  std::map<int, std::vector<const Description::MemberLoad*>> byCase;
  for (const Description::MemberLoad& l : d.memberLoads) byCase[l.resultCase].push_back(&l);
  if (d.nodalResults) {
    d.displacements.assign(d.cases.size(), {});
    d.reactions.assign(d.cases.size(), {});
  }
  std::vector<double> u(static_cast<std::size_t>(f.neq));
  std::vector<EndLoads> span;
  std::vector<double> nodal;  // the nodal loads of the case, six a node
  for (std::size_t c = 1; c <= d.cases.size(); ++c) {
    const int ic = static_cast<int>(c);
    std::fill(u.begin(), u.end(), 0.0);
    nodal.assign(6 * nn, 0.0);
    for (const auto* map : {&d.loads, &d.moments})
      for (auto load = map->lower_bound({ic, 0}); load != map->end() && load->first.first == ic; ++load)
        for (std::size_t j = 0; j < 3; ++j)
          nodal[6 * static_cast<std::size_t>(load->first.second - 1) + j + (map == &d.moments ? 3 : 0)] +=
              load->second[j];
    const auto found = byCase.find(ic);
    const bool spanned = found != byCase.end();
    if (spanned) {
      span.assign(ne, EndLoads{});
      // Three Gauss points integrate a linear intensity times the cubic
      // shape functions exactly.
      constexpr double kPoint = 0.7745966692414834, kOuter = 5.0 / 18.0, kMiddle = 8.0 / 18.0;
      for (const Description::MemberLoad* l : found->second) {
        const std::size_t k = static_cast<std::size_t>(l->element - 1);
        const Beam& b = f.beams[k];
        Vec x{}, y{}, z{};
        double L = 0;
        Axes(d, d.elements[k], x, y, z, L);
        if (l->point) {
          AddPointLoad(b, L, l->s1, l->q1, span[k]);
          continue;
        }
        const double run = (l->s2 - l->s1) * L;
        for (const auto& [r, w] : {std::pair{-kPoint, kOuter}, std::pair{0.0, kMiddle}, std::pair{kPoint, kOuter}}) {
          const double t = (1 + r) / 2;
          const Vec q = Plus(Scaled(l->q1, 1 - t), Scaled(l->q2, t));
          AddPointLoad(b, L, l->s1 + t * (l->s2 - l->s1), Scaled(q, w * run), span[k]);
        }
      }
      for (std::size_t k = 0; k < ne; ++k) {
        Condense(f.beams[k], span[k]);
        const std::array<double, 12> g = TransposedTimes(f.beams[k].t, span[k]);
        const Element& e = d.elements[k];
        for (std::size_t j = 0; j < 12; ++j) nodal[6 * static_cast<std::size_t>((j < 6 ? e.n1 : e.n2) - 1) + j % 6] += g[j];
      }
    }
    for (std::size_t q = 0; q < 6 * nn; ++q)
      if (f.eqOf[q] >= 0) u[static_cast<std::size_t>(f.eqOf[q])] += nodal[q];
    f.K.Solve(u);
    ElementForces(f, u, &out[from + (c - 1) * ne], spanned ? span.data() : nullptr);
    if (!d.nodalResults) continue;
    std::vector<std::array<double, 6>>& disp = d.displacements[c - 1];
    disp.assign(nn, {});
    for (std::size_t q = 0; q < 6 * nn; ++q)
      if (f.eqOf[q] >= 0) disp[q / 6][q % 6] = u[static_cast<std::size_t>(f.eqOf[q])];
    // A reaction: what the beams' stiffness takes from the node less the
    // loads on it, the end loads of the beams' spans among them.
    std::vector<std::array<double, 6>> reaction(nn);
    for (std::size_t k = 0; k < ne; ++k) {
      const Beam& b = f.beams[k];
      const std::array<double, 12> g = TransposedTimes(b.t, Times(b.k, LocalDisplacements(b, u)));
      const Element& e = d.elements[k];
      for (std::size_t j = 0; j < 12; ++j) reaction[static_cast<std::size_t>((j < 6 ? e.n1 : e.n2) - 1)][j % 6] += g[j];
    }
    for (std::size_t n = 0; n < nn; ++n) {
      const Node& node = d.nodes[n];
      std::array<double, 6> r{};
      for (std::size_t j = 0; j < 6; ++j) {
        // A free displacement without a spring holds itself.
        const bool held = node.supported && node.codes[j] != 0;
        if (held || node.springs[j] != 0) r[j] = (held ? reaction[n][j] : 0.0) - nodal[6 * n + j];
        if (!held && node.springs[j] != 0) r[j] = -node.springs[j] * disp[n][j];
      }
      d.reactions[c - 1].push_back(r);
    }
  }
}

}  // namespace jacket::detail
