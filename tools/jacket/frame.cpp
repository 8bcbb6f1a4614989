// The assembly of a generated jacket's frame, the solves with it and the
// section forces of its elements under given displacements.
#include "tools/jacket/frame.h"

#include <new>

#include "startup/text/strlib.h"

namespace jacket::detail {

namespace {

// The stiffness of a slender beam in its own axes, the end displacements
// ordered u v w rx ry rz at end 1, then at end 2.
Matrix12 LocalStiffness(double E, double G, const PipeConstants& c, double L) {
  Matrix12 k{};
  const double ea = E * c.area / L, gj = G * c.ix / L;
  const double b3 = 12 * E * c.i / (L * L * L), b2 = 6 * E * c.i / (L * L), b1 = 4 * E * c.i / L, b0 = 2 * E * c.i / L;
  const auto set = [&](int i, int j, double v) {
    k[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v;
    k[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = v;
  };
  set(0, 0, ea), set(6, 6, ea), set(0, 6, -ea);
  set(3, 3, gj), set(9, 9, gj), set(3, 9, -gj);
  // Bending in the x-y plane: v and rz.
  set(1, 1, b3), set(7, 7, b3), set(1, 7, -b3);
  set(1, 5, b2), set(1, 11, b2), set(5, 7, -b2), set(7, 11, -b2);
  set(5, 5, b1), set(11, 11, b1), set(5, 11, b0);
  // Bending in the x-z plane: w and ry.
  set(2, 2, b3), set(8, 8, b3), set(2, 8, -b3);
  set(2, 4, -b2), set(2, 10, -b2), set(4, 8, b2), set(8, 10, b2);
  set(4, 4, b1), set(10, 10, b1), set(4, 10, b0);
  return k;
}

}  // namespace

bool Assemble(const Description& d, Frame& f, std::string& error) {
  const std::size_t nn = d.nodes.size(), ne = d.elements.size();
  f.eqOf.assign(6 * nn, -1);
  int neq = 0;
  for (std::size_t n = 0; n < nn; ++n)
    for (std::size_t j = 0; j < 6; ++j)
      if (!d.nodes[n].supported || d.nodes[n].codes[j] == 0) f.eqOf[6 * n + j] = neq++;
  f.neq = neq;

  f.beams.assign(ne, Beam{});
  std::vector<int> first(static_cast<std::size_t>(neq));
  for (int j = 0; j < neq; ++j) first[static_cast<std::size_t>(j)] = j;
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
    int low = neq;
    for (std::size_t j = 0; j < 12; ++j) {
      const int node = j < 6 ? e.n1 : e.n2;
      b.eq[j] = f.eqOf[6 * static_cast<std::size_t>(node - 1) + j % 6];
      if (b.eq[j] >= 0) low = std::min(low, b.eq[j]);
    }
    for (int q : b.eq)
      if (q >= 0) first[static_cast<std::size_t>(q)] = std::min(first[static_cast<std::size_t>(q)], low);
  }

  // The global stiffness of each beam, T' k T with T four blocks of the
  // beam's axes as rows.
  f.K = Skyline(std::move(first));
  const auto global = [](const Beam& b, std::size_t i, std::size_t j) {
    // (T' k T)(i, j) = sum over a, c of R(a, i%3) k(3*(i/3)+a, 3*(j/3)+c) R(c, j%3)
    double s = 0;
    for (std::size_t a = 0; a < 3; ++a)
      for (std::size_t c = 0; c < 3; ++c)
        s += b.axes[a][i % 3] * b.k[3 * (i / 3) + a][3 * (j / 3) + c] * b.axes[c][j % 3];
    return s;
  };
  for (const Beam& b : f.beams)
    for (std::size_t i = 0; i < 12; ++i)
      for (std::size_t j = 0; j < 12; ++j) {
        const int qi = b.eq[i], qj = b.eq[j];
        if (qi < 0 || qj < 0 || qi > qj) continue;
        f.K.At(qi, qj) += global(b, i, j);
      }
  f.diagonal.resize(static_cast<std::size_t>(neq));
  for (int j = 0; j < neq; ++j) f.diagonal[static_cast<std::size_t>(j)] = f.K.At(j, j);
  if (!f.K.Factor()) {
    error = "the frame cannot carry loads: it is a mechanism";
    return false;
  }
  return true;
}

void ElementForces(const Frame& f, const std::vector<double>& u, Forces* out) {
  for (std::size_t k = 0; k < f.beams.size(); ++k) {
    const Beam& b = f.beams[k];
    std::array<double, 12> local{};
    for (std::size_t blk = 0; blk < 4; ++blk)
      for (std::size_t a = 0; a < 3; ++a) {
        double s = 0;
        for (std::size_t g = 0; g < 3; ++g) {
          const int q = b.eq[3 * blk + g];
          if (q >= 0) s += b.axes[a][g] * u[static_cast<std::size_t>(q)];
        }
        local[3 * blk + a] = s;
      }
    Forces& fk = out[k];
    for (std::size_t i = 0; i < 12; ++i) {
      double s = 0;
      for (std::size_t j = 0; j < 12; ++j) s += b.k[i][j] * local[j];
      if (i < 6)
        fk.end1[i] = -s;
      else
        fk.end2[i - 6] = s;
    }
  }
}

void CaseForces(const Frame& f, const Description& d, std::vector<Forces>& out) {
  const std::size_t ne = d.elements.size(), from = out.size();
  out.resize(from + d.cases.size() * ne, Forces{});
  std::vector<double> u(static_cast<std::size_t>(f.neq));
  for (std::size_t c = 1; c <= d.cases.size(); ++c) {
    std::fill(u.begin(), u.end(), 0.0);
    for (auto load = d.loads.lower_bound({static_cast<int>(c), 0});
         load != d.loads.end() && load->first.first == static_cast<int>(c); ++load)
      for (std::size_t j = 0; j < 3; ++j) {
        const int q = f.eqOf[6 * static_cast<std::size_t>(load->first.second - 1) + j];
        if (q >= 0) u[static_cast<std::size_t>(q)] += load->second[j];
      }
    f.K.Solve(u);
    ElementForces(f, u, &out[from + (c - 1) * ne]);
  }
}

}  // namespace jacket::detail
